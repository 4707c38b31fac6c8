// The report drawing helpers and the small box and text helpers on a metafile printer and a recorded
// preview: lines with their end point, frames, circles, text blocks, boxes in cells, postal boxes, vertical
// text, and the image numbers of a folder.
#include "framework/paint/drw.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "output/rpt_draw.h"
#include "tests/output/out_fixture.h"
#include "tests/support/test_files.h"

class RptDrawTest : public OutTest
{
  protected:
    void SetUp() override
    {
        OutTest::SetUp();
        RptBegin(owner, 2, 1, 6, 10, 20);
        g_rpt.linePitch = 8;
    }
};

static std::vector<std::string> Texts(const std::vector<EmfRecord> &records)
{
    std::vector<std::string> texts;
    for (const EmfRecord &r : EmfOfType(records, EMR_EXTTEXTOUTW))
        texts.push_back(r.text);
    return texts;
}

TEST_F(RptDrawTest, ALineEndsWithItsEndPointInItsOwnColour)
{
    ASSERT_NE(OpenPrinter("L", 2), 0);
    OutLineScaled(10, 20, 110, 20, 3, 2);
    auto records = EndAndRead();
    auto lines = EmfLines(records);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::vector<LONG>{20, -40, 220, -40})); // times the factor, y upwards
    auto pixels = EmfOfType(records, EMR_SETPIXELV);
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0].params[0], 220);
    EXPECT_EQ(pixels[0].params[1], -40);
    EXPECT_EQ((COLORREF)pixels[0].params[2], DrwColorRgb(2));
    auto pens = EmfOfType(records, EMR_CREATEPEN);
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].params[2], 3); // the width as given; the wide form scales it
}

TEST_F(RptDrawTest, FramesAndBoxesOfCells)
{
    OpenRecordedPreview();
    RptFrameRect(10, 20, 110, 70, 2, 3);
    auto lines = EmfLines(EndRecordedPreview());
    // Left side bottom to top, the top, then bottom and right side from the bottom-left corner.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<LONG>{10, 70, 10, 20}));
    EXPECT_EQ(lines[1], (std::vector<LONG>{10, 20, 110, 20}));
    EXPECT_EQ(lines[2], (std::vector<LONG>{10, 70, 110, 70}));
    EXPECT_EQ(lines[3], (std::vector<LONG>{110, 70, 110, 20}));

    // A box of 4 characters by 2 rows from column 3, 10 units down: font size 6, rows of 20, margins 10/20.
    OpenRecordedPreview();
    RptBoxCell(3, 10, 4, 2, "AB");
    auto records = EndRecordedPreview();
    lines = EmfLines(records);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], (std::vector<LONG>{68, 110, 92, 110}));
    EXPECT_EQ(lines[2], (std::vector<LONG>{68, 150, 92, 150}));
    auto texts = EmfOfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].params[8], 110 + (40 - 12) / 2);
}

TEST_F(RptDrawTest, CirclesAreThreeUnitsWideOnThePrinterAndHollowWithoutAFill)
{
    ASSERT_NE(OpenPrinter("L", 2), 0);
    RptCircle(100, -100, 10, 1, -1);
    auto records = EndAndRead();
    auto ellipses = EmfOfType(records, EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 3u);
    EXPECT_EQ(ellipses[0].params[0], 91);
    EXPECT_EQ(ellipses[1].params[0], 92);
    EXPECT_EQ(ellipses[2].params[0], 90);
    EXPECT_TRUE(EmfOfType(records, EMR_CREATEBRUSHINDIRECT).empty());

    OpenRecordedPreview();
    RptCircle(100, 100, 10, 1, 4);
    records = EndRecordedPreview();
    EXPECT_EQ(EmfOfType(records, EMR_ELLIPSE).size(), 1u);
    EXPECT_EQ(EmfOfType(records, EMR_CREATEBRUSHINDIRECT).size(), 1u);
}

TEST_F(RptDrawTest, TextBlocksBreakOnlyPastTheirWidth)
{
    struct Case {
        const char *text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ABCDEF", {"ABCDEF"}},
        {"ABCDEFG", {"ABCDEF", "G"}},
        {"ABCDE漢", {"ABCDE", "漢"}}, // never half a double-byte character
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        OpenRecordedPreview();
        RptTextBlock(2, 6, 30, 10, 40, c.text);
        auto records = EndRecordedPreview();
        EXPECT_EQ(Texts(records), c.lines);
        auto texts = EmfOfType(records, EMR_EXTTEXTOUTW);
        if (texts.size() == 2) {
            EXPECT_EQ(texts[1].params[8] - texts[0].params[8], 30);
        }
    }
    // The On form on the printer: pieces a step apart, y upwards.
    ASSERT_NE(OpenPrinter("L", 2), 0);
    RptTextBlockOn(2, 4, 30, 10, 40, "ABCDEFGHI");
    auto texts = EmfOfType(EndAndRead(), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, "I");
    EXPECT_EQ(texts[2].params[8], -100);
}

TEST_F(RptDrawTest, PostalBoxesStandInTwoGroupsAndTakeTheirDigits)
{
    OpenRecordedPreview();
    OutPostalBoxes(100, 50, 0, "", 1, 1);
    auto lines = EmfLines(EndRecordedPreview());
    ASSERT_EQ(lines.size(), 28u);              // seven boxes
    EXPECT_EQ(lines[0][0], 100);               // box 1
    EXPECT_EQ(lines[8][0], 100 + 2 * 35);      // box 3 after gaps of 5
    EXPECT_EQ(lines[12][0], 100 + 3 * 35 + 5); // box 4 after the wider gap of 10
    EXPECT_EQ(lines[1][3], 90);                // 40 high

    OpenRecordedPreview();
    OutPostalBoxes(100, 50, 0, "123-4567", 2, 2);
    auto records = EndRecordedPreview();
    EXPECT_EQ(Texts(records), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    auto texts = EmfOfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[3].params[7] - texts[2].params[7], 20 + 5); // the wider gap of size type 2
    EXPECT_EQ(texts[4].params[7] - texts[3].params[7], 20);     // no gap
}

TEST_F(RptDrawTest, VerticalTextWritesACellPerLine)
{
    OpenRecordedPreview();
    OutVerticalText(10, 10, 20, 6, "ｶﾞA  ｰ", 1, 1);
    auto records = EndRecordedPreview();
    EXPECT_EQ(Texts(records), (std::vector<std::string>{"ガ", "Ａ", "　", "ー"}));
    auto texts = EmfOfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 4u);
    // Five cells by count ("ｶﾞ" counts two): bottom-aligned on line 6, the text starts on line 2.
    EXPECT_EQ(texts[0].params[8], 50 + 1 * 20);
    EXPECT_EQ(texts[0].params[7], 50);
    EXPECT_EQ(texts[3].params[7], 50 + 20); // the long-vowel mark one cell right, turned
    bool turned = false;
    for (const EmfRecord &r : EmfOfType(records, EMR_EXTCREATEFONTINDIRECTW))
        turned = turned || ((const LOGFONTW *)&r.params[1])->lfEscapement == 2700;
    EXPECT_TRUE(turned);

    // Small kana keep their size class; voiced and semi-voiced pairs join, a lone mark stands alone.
    OpenRecordedPreview();
    OutVerticalText(10, 10, 20, 9, "ｯｮｩﾊﾟﾎﾞｳﾞﾊﾞﾟ", 1, 0);
    EXPECT_EQ(Texts(EndRecordedPreview()), (std::vector<std::string>{"ッ", "ョ", "ゥ", "パ", "ボ", "ヴ", "バ", "゜"}));

    OpenRecordedPreview();
    OutVerticalText(10, 10, 20, 6, "ｶﾞ", 0, 0);
    EXPECT_EQ(Texts(EndRecordedPreview()), (std::vector<std::string>{"ｶ", "ﾞ"}));
}

TEST_F(RptDrawTest, DottedAndNumberedBoxesOnThePrinter)
{
    ASSERT_NE(OpenPrinter("L", 2), 0);
    OutDottedRect(10, 20, 4, 6, 0);
    OutNumberedBox(10, 20, 4, 6, 2, 0, 7);
    auto records = EndAndRead();
    auto lines = EmfLines(records);
    ASSERT_EQ(lines.size(), 12u);
    // Dotted: (value x 5 - 25) x u, y upwards.
    EXPECT_EQ(lines[0], (std::vector<LONG>{50, -150, 90, -150}));
    EXPECT_EQ(lines[1][3], -210);
    // Numbered: value x 5 x u, drawn twice, the number 10 x u inside the corner.
    EXPECT_EQ(lines[4], (std::vector<LONG>{100, -200, 140, -200}));
    EXPECT_EQ(lines[8][0], 99);
    auto texts = EmfOfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "7");
    EXPECT_EQ(texts[0].params[7], 120);
    EXPECT_EQ(texts[0].params[8], -220);
}

TEST_F(RptDrawTest, APreviewAfterASheetPrintUsesTheReportShift)
{
    ASSERT_NE(OpenPrinter("O"), 0);
    EXPECT_EQ(g_out.xShift, 0);
    EndAndRead();
    OutOpen(OUT_PREVIEW, "", 0, 0, -1);
    EXPECT_EQ(g_out.xShift, 9);
    EXPECT_EQ(g_out.gridDivisor, 0);
    OutEnd();
}

TEST(ImgNumbers, ListsTheNumbersUpToTheFirstGap)
{
    struct Case {
        std::vector<const char *> files;
        const char *list;
    };
    const Case cases[] = {
        {{"IMG_A_01.BMP", "IMG_B_02.TIF", "IMG_C_04.BMP"}, "01,02"},
        {{"IMG_A_02.BMP"}, ""},
        {{"OTHER_01.BMP", "IMG01.BMP"}, ""},
        {{}, ""},
    };
    for (const Case &c : cases) {
        std::string folder = TestFolder("img_numbers");
        for (const char *name : c.files)
            ASSERT_TRUE(TestWriteFile(folder + "\\" + name, "x"));
        EXPECT_EQ(ImgListNumbers(folder.c_str()), 0);
        EXPECT_STREQ(ImgNumberList(), c.list);
    }
    std::string folder = TestFolder("img_numbers");
    for (int n = 1; n <= 99; n++) {
        char name[32];
        snprintf(name, sizeof name, "\\IMG_X_%02d.TIF", n);
        ASSERT_TRUE(TestWriteFile(folder + name, "x"));
    }
    ImgListNumbers(folder.c_str());
    EXPECT_EQ(strlen(ImgNumberList()), 99u * 3 - 1);
    EXPECT_EQ(ImgFindNumbered(99, folder.c_str()), 0);
    EXPECT_EQ(ImgFindNumbered(5, "Z:\\no\\such\\folder"), -1);
}
