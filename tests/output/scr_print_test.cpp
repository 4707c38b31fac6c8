// Screens printed through the framework: the controls' titles, frames and values and the ruled lines of an
// opened screen put onto a printer that is a metafile.
#include "framework/controls/ctl.h"
#include "framework/screen/scr_open.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "output/out_ctl.h"
#include "tests/output/out_fixture.h"
#include "tests/support/test_files.h"
#include "ocr/windows/ocr_classes.h"
#include <algorithm>

// Runs the framework on a real main window, so that a test can open a screen of PAINT, alter its
// control entries in place and print it onto the metafile. TearDown undoes SetUp in reverse: the
// framework shuts down while its main window still exists, and the fixture folder is left before
// the base class cleans up.
class ScrPrintTest : public OutTest
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    void SetUp() override
    {
        OutTest::SetUp();
        ASSERT_EQ(fixture.Open("scr_print_run", SCREEN_DIR, {"PAINT.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}), "");
        main = CreateWindowA("STATIC", "main", WS_POPUP | WS_VISIBLE, 1260, 1000, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        JobFrom(-1);
    }
    void TearDown() override
    {
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
        OutTest::TearDown();
    }
    // Returns the slot of the opened screen, or -1 when opening fails; callers assert on it before
    // using the slot.
    int Open(const char *screen)
    {
        if (ScrOpenByName("", "PAINT", screen, -1, -1, "") != 0)
            return -1;
        return ScrSlotOfWindow(ScrWindow(SCRW_MEN));
    }
    // The name must exist on the slot's screen, as the entry is dereferenced at once.
    CtlEntry &Control(int slot, const char *name) { return *CtlAt(CtlIndexInSlot(slot, name)); }
};

// One string per text record, in drawing order.
static std::vector<std::string> Texts(const std::vector<EmfRecord> &records)
{
    std::vector<std::string> texts;
    for (const EmfRecord &r : EmfOfType(records, EMR_EXTTEXTOUTW))
        texts.push_back(r.text);
    return texts;
}

// Compares whole records, so a value drawn in two pieces would not be found.
static bool Has(const std::vector<std::string> &texts, const std::string &text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ScrPrintTest, ControlsPrintTheirTitlesAndValuesWhenTheyHaveAPrintFlag)
{
    int slot = Open("ALLCTL");
    ASSERT_GE(slot, 0) << Boxes();
    ScrSlot &s = *ScrSlotAt(slot);
    // Flag 0 lets a control print, so this clears whatever the screen file set; KANA's 255 below
    // is then the only exception.
    for (int n = 0; n < s.controlCount; n++)
        CtlAt(s.firstControl + n)->printFlag = 0;
    snprintf(Control(slot, "NAME").value, CTL_VALUE_SIZE, "%s", "山田太郎");
    snprintf(Control(slot, "ZIP").value, CTL_VALUE_SIZE, "%s", "100-0001");
    Control(slot, "KANA").printFlag = 255; // not printed, title included
    snprintf(Control(slot, "KANA").value, CTL_VALUE_SIZE, "%s", "ヤマダ");
    // The type is switched in memory; a 'c' control with value "2" is expected on paper as ◎.
    Control(slot, "CYC").type = 'c';
    snprintf(Control(slot, "CYC").value, CTL_VALUE_SIZE, "%s", "2");
    s.frameFlag = 1;
    ASSERT_NE(OpenPrinter("L"), 0);
    ScrPrint(slot, 0, 0);
    auto records = EndAndRead();
    auto texts = Texts(records);
    EXPECT_TRUE(Has(texts, "山田太郎"));
    EXPECT_TRUE(Has(texts, "氏名"));
    // The postal mark is added in printing; the value holds only the number.
    EXPECT_TRUE(Has(texts, "〒100-0001"));
    EXPECT_TRUE(Has(texts, "◎"));
    EXPECT_FALSE(Has(texts, "ヤマダ"));
    EXPECT_FALSE(Has(texts, "全角"));
    EXPECT_GT(EmfOfType(records, EMR_LINETO).size(), 20u); // frames and title boxes
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPrintTest, SheetItemsAreHandedToTheSheetPrinting)
{
    int slot = Open("ALLCTL");
    ASSERT_GE(slot, 0) << Boxes();
    ScrSlot &s = *ScrSlotAt(slot);
    // With the others hidden, the text and lines found below can be put down to NAME.
    for (int n = 0; n < s.controlCount; n++)
        CtlAt(s.firstControl + n)->state = CTL_HIDDEN;
    CtlEntry &item = Control(slot, "NAME"); // one entry item of three boxes with its printed contents
    item.state = 0;
    item.frameKind = CTL_FRAME_SHEET;
    item.printFlag = 1;
    item.edit = 'S';
    item.length = 3;
    item.x = item.y = 400;
    // Three boxes of 40 with two gaps of 8 between them: 136.
    item.width = 3 * 40 + 2 * 8;
    item.height = 40;
    item.widthUnits = item.heightUnits = 10;
    item.boxSize = 2;
    snprintf(item.fldCode, sizeof item.fldCode, "%s", "001");
    snprintf(item.linkTarget, sizeof item.linkTarget, "%s", "7");
    ASSERT_NE(OpenPrinter("O"), 0);
    ScrPrint(slot, 0, 0);
    auto records = EndAndRead();
    // "7" was put into linkTarget, not into the value.
    EXPECT_TRUE(Has(Texts(records), "7"));
    EXPECT_GE(EmfOfType(records, EMR_LINETO).size(), 12u); // the three boxes
}

TEST_F(ScrPrintTest, RuledLinesPrintButKeptAndCutOutLinesDoNot)
{
    int slot = Open("RULED");
    ASSERT_GE(slot, 0) << Boxes();
    ScrSlot &s = *ScrSlotAt(slot);
    for (int n = 0; n < s.controlCount; n++)
        CtlAt(s.firstControl + n)->state = CTL_HIDDEN; // the lines alone
    ASSERT_NE(OpenPrinter("O"), 0);
    ScrPrint(slot, 0, 0);
    // A rule is one LINETO and a box four, so the count is 2 + 2 x 4 + 1 = 11.
    auto records = EndAndRead();
    // Two rules, two boxes and the dotted rule; not the cut-out frame, the kept line or the line at x 0.
    EXPECT_EQ(EmfOfType(records, EMR_LINETO).size(), 11u);
    // Pens come in creation order, so the first two widths also show that the size 2 line is drawn
    // before the size 1 line.
    auto pens = EmfOfType(records, EMR_CREATEPEN);
    ASSERT_GE(pens.size(), 2u);
    EXPECT_EQ(pens[0].params[2], 32); // size 2
    EXPECT_EQ(pens[1].params[2], 14); // size 1
}

TEST_F(ScrPrintTest, AShrinkingTextNeverGoesBelowHeightOne)
{
    int slot = Open("ALLCTL");
    ASSERT_GE(slot, 0) << Boxes();
    CtlEntry &e = Control(slot, "NAME");
    e.printFlag = 0;
    e.edit = 'S';
    // No text fits a width of 1, so shrinking runs down to its lower limit.
    e.width = 1;
    char text[CTL_VALUE_SIZE] = "とても長い氏名の値";
    ASSERT_NE(OpenPrinter("L"), 0);
    OutCtlText(CtlIndexInSlot(slot, "NAME"), text, 0, 0);
    // The limit is a font height of 1, and the text is still drawn once rather than dropped.
    EXPECT_EQ(g_out.fontHeight, 1);
    EXPECT_EQ(Texts(EndAndRead()).size(), 1u);
}
