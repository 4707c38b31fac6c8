// OCR sheet items printed in the O scale on a metafile printer: contents in their boxes and faces, disabled
// choices, array numbers, items without a print flag, and the marks of a read sheet.
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "ocr/sht_print.h"
#include "output/out_draw.h"
#include "output/out_sheet.h"
#include "tests/output/out_fixture.h"
#include <map>

class OutSheetTest : public OutTest
{
  protected:
    void SetUp() override
    {
        OutTest::SetUp();
        JobFrom(-1);
        ASSERT_EQ(CtlInit(), 0);
        CtlBeginOpen();
        g_shtPrintColour = 0;
        g_shtPrintFace[0] = '\0';
        OutSetSheetMode(1);
    }
    void TearDown() override
    {
        OutSetSheetMode(1);
        CtlTerm();
        OutTest::TearDown();
    }
    // An item of three boxes 10 mm square, 2 mm apart, at sheet pixel (400, 400): 95 mm, 95 mm in.
    int Item(const char *name, char edit, const char *text, const char *overlay)
    {
        int index = CtlAdd("", name, 1, 1, 0, 3, 3, 5, 'X', 0, 0, 0, edit, 0, 0, 5, 0, 0, "", "");
        CtlEntry *e = CtlAt(index);
        e->frameKind = 7;
        e->printFlag = 1;
        e->x = e->y = 400;
        e->width = 3 * 40 + 2 * 8;
        e->height = 40;
        e->widthUnits = e->heightUnits = 10;
        e->boxSize = 2;
        StrCopy(e->fldCode, sizeof e->fldCode, "001");
        StrCopy(e->linkTarget, sizeof e->linkTarget, text);
        StrCopy(e->overlay, sizeof e->overlay, overlay);
        return index;
    }
};

// Each text drawn with the face of the font selected when it was drawn.
static std::vector<std::pair<std::string, std::wstring>> FacedTexts(const std::vector<EmfRecord> &records)
{
    std::map<LONG, std::wstring> fonts;
    std::wstring current;
    std::vector<std::pair<std::string, std::wstring>> texts;
    for (const EmfRecord &r : records) {
        if (r.type == EMR_EXTCREATEFONTINDIRECTW)
            fonts[r.params[0]] = ((const LOGFONTW *)&r.params[1])->lfFaceName;
        else if (r.type == EMR_SELECTOBJECT && fonts.count(r.params[0]))
            current = fonts[r.params[0]];
        else if (r.type == EMR_EXTTEXTOUTW)
            texts.push_back({r.text, current});
    }
    return texts;
}

TEST_F(OutSheetTest, ContentsStandInTheirBoxesInTheirFaces)
{
    int item = Item("F01", 'S', "1漢", "");
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    auto records = EndAndRead();
    auto texts = FacedTexts(records);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, "1");
    EXPECT_EQ(texts[0].second, L"NALOTESK");
    EXPECT_EQ(texts[1].first, "漢");
    EXPECT_EQ(texts[1].second, std::wstring(L"ＭＳ ゴシック"));
    auto raw = EmfOfType(records, EMR_EXTTEXTOUTW);
    // Box 1 from 95 mm (100 units a millimetre), box 2 one pitch of 12 mm further.
    EXPECT_GT(raw[0].params[7], 9500);
    EXPECT_LT(raw[0].params[7], 10500);
    EXPECT_GT(raw[1].params[7], 10700);
    EXPECT_LT(raw[1].params[7], 11700);
    EXPECT_LT(raw[0].params[8], -9500); // y counts upwards on the printer
}

TEST_F(OutSheetTest, DisabledChoicesNumbersAndUnprintedItems)
{
    int check = Item("C01", 'C', "", "A,^B,C");
    CtlAt(check)->elementNo = 1001; // the character of code 1
    CtlAt(check)->elementIndex = 1;
    CtlAt(check)->arrayNo = 1;
    int hidden = Item("F02", 'S', "123", "");
    CtlAt(hidden)->printFlag = 255;
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(check, 0, 0);
    OutSheetField(hidden, 0, 0);
    std::vector<std::string> texts;
    for (auto &t : FacedTexts(EndAndRead()))
        texts.push_back(t.first);
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "C", " \x01"})); // the number after the boxes
}

TEST_F(OutSheetTest, AReadSheetShowsTheDarknessOfAMarkedChoice)
{
    int check = Item("C01", 'C', "", "A,B,C");
    CtlAt(check)->threshold = 10;
    StrCopy(CtlAt(check)->readLong, sizeof CtlAt(check)->readLong, "0,30,5");
    OutSetSheetMode(2);
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(check, 0, 0);
    auto records = EndAndRead();
    std::vector<std::string> texts;
    for (auto &t : FacedTexts(records))
        texts.push_back(t.first);
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "レ", "C"}));
    bool grey = false;
    for (const EmfRecord &r : EmfOfType(records, EMR_SETTEXTCOLOR))
        grey = grey || (COLORREF)r.params[0] == RGB(160, 160, 160); // 200 - 4 x (30 - 10) / 2
    EXPECT_TRUE(grey);
}

TEST_F(OutSheetTest, ALeftTitleOfSeveralLinesEndsBeforeTheItem)
{
    int item = Item("F01", 'S', "", "");
    StrCopy(CtlAt(item)->caption, sizeof CtlAt(item)->caption, "氏名|カナ|番号表");
    CtlAt(item)->kind = 1;
    CtlAt(item)->charSize = 16;
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    auto texts = EmfOfType(EndAndRead(), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "氏名");
    EXPECT_EQ(texts[2].text, "番号表");
    // Right-aligned on the first line, 2 mm and the frame's millimetre before the item at 95 mm.
    EXPECT_LT(texts[0].params[7], 9500 - 300);
    EXPECT_EQ(texts[0].params[7], texts[1].params[7]);
    EXPECT_GT(texts[0].params[8], texts[1].params[8]); // stacked downwards: y counts upwards
    EXPECT_GT(texts[1].params[8], texts[2].params[8]);
}
