// The drawing primitives on a printer that is a metafile: where ruled lines, corner marks, guide frames,
// marks, labels and page decorations land, and what the preview leaves out.
#include "ocr/sheet/sht_print.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "tests/output/out_fixture.h"
#include <algorithm>

// A rectangle record (the recorder keeps it inclusive and top-down) against the corners drawn.
static void ExpectBox(const EmfRecord &r, LONG x1, LONG y1, LONG x2, LONG y2)
{
    // On the printer y grows upwards, so corners drawn down the page have falling, negative y
    // values; sorting them matches the record. The tolerance of 1 below covers the inclusive right
    // and bottom edges.
    LONG left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    EXPECT_EQ(r.params[0], left);
    EXPECT_EQ(r.params[1], top);
    EXPECT_NEAR(r.params[2], right, 1);
    EXPECT_NEAR(r.params[3], bottom, 1);
}

class OutDrawTest : public OutTest
{
  protected:
    void SetUp() override
    {
        OutTest::SetUp();
        JobFrom(-1);
        ShtSetPrintColour(0);
    }
    // Print colour, mark shift, sheet mode and pen style are not reset by the base fixture, so a
    // value changed here would reach the next test.
    void TearDown() override
    {
        ShtSetPrintColour(0);
        OutSetMarkShift(0, 0);
        OutSetSheetMode(1);
        OutSetPenStyle(0);
        OutTest::TearDown();
    }
};

TEST_F(OutDrawTest, RuledLinesAndCornerMarksOfASheetLandInMillimetres)
{
    ASSERT_NE(OpenPrinter("O"), 0);
    // Lines are given at 4 pixels a millimetre and corner marks in millimetres; both move 5 mm
    // towards the origin. 40 pixels are 10 mm, so 1000 - 500 = 500, and 200 pixels give 5000 - 500
    // = 4500. The mark shifted by 20 mm starts at 500 + 2000 = 2500.
    OutRuledLine(40, 40, 40, 200, 1, 0);
    OutCornerMark(10, 10, 5);
    OutSetMarkShift(80, 40); // 20 mm and 10 mm of sheet pixels
    OutCornerMark(10, 10, 5);
    auto records = EndAndRead();
    auto lines = EmfLines(records);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::vector<LONG>{500, -500, 500, -4500}));
    auto squares = EmfOfType(records, EMR_RECTANGLE);
    ASSERT_EQ(squares.size(), 2u);
    ExpectBox(squares[0], 500, -500, 1000, -1000);
    ExpectBox(squares[1], 2500, -1500, 3000, -2000);
    auto pens = EmfOfType(records, EMR_CREATEPEN);
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens[0].params[2], 14); // type 1: 0.14 mm
}

TEST_F(OutDrawTest, ACornerMarkOutsideTheSheetScaleStillDraws)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    ASSERT_EQ(g_out.gridDivisor, 0);
    OutSetMarkShift(80, 40);
    OutCornerMark(10, 10, 5);
    auto squares = EmfOfType(EndAndRead(), EMR_RECTANGLE);
    ASSERT_EQ(squares.size(), 1u);
    // 10 mm are 100 tenths, and 5 mm less leaves 50: with a grid divisor of 0 the mark shift of 80
    // is left out.
    EXPECT_EQ(squares[0].params[0], 50);
}

TEST_F(OutDrawTest, GuideFramesAreDashedOnPlainSheetsAndSolidOnColouredOnes)
{
    ASSERT_NE(OpenPrinter("O"), 0);
    OutGuideFrame(1000, 1000, 3000, 2000, 2, 41);
    auto records = EndAndRead();
    auto pens = EmfOfType(records, EMR_CREATEPEN);
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].params[2], 20); // 10 x width
    auto lines = EmfLines(records);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<LONG>{1000, -1000, 3000, -1000}));

    ASSERT_NE(OpenPrinter("O"), 0);
    // With 0 as the last argument the top side runs from 1000 + 50 to 3000 - 30 and the left side
    // from 1000 + 70 to 2000 - 70, where 41 drew the top from corner to corner.
    OutGuideFrame(1000, 1000, 3000, 2000, 2, 0);
    records = EndAndRead();
    lines = EmfLines(records);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<LONG>{1050, -1000, 2970, -1000})); // the sides stop short of the corners
    EXPECT_EQ(lines[2], (std::vector<LONG>{1000, -1070, 1000, -1930}));
}

TEST_F(OutDrawTest, MarksTakeTheirShapes)
{
    ASSERT_NE(OpenPrinter("O"), 0);
    // The box is 80 high about a centre of 1040; a height of 300 makes that 890 to 1190. The two
    // calls give three shapes, the last being the black one.
    OutMarkOval(1000, 1000, 1300, 1080, 0);
    OutMarkOval(1000, 1000, 1300, 1080, 100);
    OutDotMark(500, 500, 900, 1, 0);
    auto records = EndAndRead();
    auto ovals = EmfOfType(records, EMR_ROUNDRECT);
    ASSERT_EQ(ovals.size(), 3u);
    ExpectBox(ovals[0], 1000, -890, 1300, -1190); // the width kept, 3 x u high about the centre
    ExpectBox(ovals[2], 1031, -921, 1269, -1159); // black, 31 inside
    EXPECT_EQ(EmfLines(records).size(), 2u);      // two dots

    // The preview and a read sheet get no entry dots.
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSetSheetMode(2);
    OutDotMark(500, 500, 900, 0, 0);
    EXPECT_TRUE(EmfLines(EndAndRead()).empty());
}

TEST_F(OutDrawTest, TextsStandOnThePage)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    // Columns and rows are 5 units, less a margin of 25, times factor 2: x = (100 - 25) * 2 = 150
    // and y = -(150 - 25) * 2 = -250.
    OutTextAt(20, 30, 10, 0, 2, "本文");
    OutStatusLabel("氏名", 1, 1);
    OutStatusLabel("住所", 2, 0);
    // A score of -1 draws nothing, so five calls give four texts; 85 is padded to three places.
    OutScoreLabel(-1, 10, 10);
    OutScoreLabel(85, 10, 10);
    auto texts = EmfOfType(EndAndRead(), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "本文");
    // EMREXTTEXTOUTW: bounds (4), mode, scales (2), then the reference point.
    EXPECT_EQ(texts[0].params[7], (20 * 5 - 25) * 2);
    EXPECT_EQ(texts[0].params[8], -(30 * 5 - 25) * 2); // on the page: the printer counts y upwards
    EXPECT_EQ(texts[1].text, "氏名 新規 (×)");
    EXPECT_EQ(texts[2].text, "住所");
    EXPECT_EQ(texts[3].text, " 85 点");
}

TEST_F(OutDrawTest, PageTitleAndNumberAreCentred)
{
    g_out.pageWidth = 1000;
    g_out.pageHeight = 1400;
    ASSERT_NE(OpenPrinter("L"), 0);
    OutSetFont(0, 26 * 2);
    // Measured while the title's font is selected and the DC is open. Dividing by factor 2 turns
    // the width into page units.
    int titleWidth = OutTextWidth("集計表") / 2;
    OutPageTitle("集計表");
    // With both flags 0 no number is drawn, so the second text comes from the call with 1, 1.
    OutPageNumber(12, 0, 0);
    RptSetFont(0, 10);
    int numberWidth = OutTextWidth("12") / 2;
    OutPageNumber(12, 1, 1);
    auto texts = EmfOfType(EndAndRead(), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].params[7], ((1000 - titleWidth) / 2 - 25) * 2);
    EXPECT_EQ(texts[0].params[8], -30);
    EXPECT_EQ(texts[1].text, "12");
    EXPECT_EQ(texts[1].params[7], (1000 - numberWidth) / 2 * 2);
    EXPECT_EQ(texts[1].params[8], -(1400 - 60) * 2);
}

TEST(OutCount, PartsAndVerticalCells)
{
    // An empty text is one part with no cells, and separators take a cell: 上|中|下 is 3 + 2 = 5. In
    // \x83\x7c the second byte equals '|' but belongs to a two-byte character of code page 932, so
    // only the final '|' separates.
    struct {
        const char *text;
        int parts, cells;
    } cases[] = {{"", 1, 0}, {"上|中|下", 3, 5}, {"\x83\x7c|", 2, 2}, {"AB  C", 1, 4}, {"ｱｲ", 1, 2}};
    for (auto &c : cases) {
        EXPECT_EQ(OutCountParts(c.text, '|'), c.parts) << c.text;
        EXPECT_EQ(OutVerticalCount(c.text), c.cells) << c.text;
    }
}
