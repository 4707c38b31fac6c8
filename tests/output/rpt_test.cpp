// The report cell writer: where cells stand in preview and on the printer, their widths and frames, wrapped
// cells, the CSV side written to a text file, and the text pieces.
#include "common/str.h"
#include "output/prn.h"
#include "tests/output/out_fixture.h"
#include "tests/output/sample_report.h"
#include "tests/support/test_files.h"

class RptTest : public OutTest
{
  protected:
    void SetUp() override
    {
        OutTest::SetUp();
        RptBegin(owner, 2, 1, 6, 10, 20);
        g_rpt.linePitch = 8; // rows of 8 + 6 x 2 = 20 units
    }
};

// The reference point of each text drawn.
static std::vector<std::pair<LONG, LONG>> TextPoints(const std::vector<EmfRecord> &records)
{
    std::vector<std::pair<LONG, LONG>> points;
    for (const EmfRecord &r : EmfOfType(records, EMR_EXTTEXTOUTW))
        points.push_back({r.params[7], r.params[8]});
    return points;
}

TEST_F(RptTest, TheFirstCellStandsAtTheMarginsInPreviewAndShiftedOnThePrinter)
{
    OpenRecordedPreview();
    RptPrintf("%s", "AB");
    EXPECT_EQ(RptLastTop(), 100);
    auto points = TextPoints(EndRecordedPreview());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].first, 50);
    EXPECT_EQ(points[0].second, 100 + (20 - 12) / 2 + 1); // the text drop of font size 6 in a row of 20

    ASSERT_NE(OpenPrinter("L"), 0);
    RptPrintf("%s", "AB");
    EXPECT_EQ(RptLastTop(), 75); // 150 device units of factor 2
    points = TextPoints(EndAndRead());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].first, 40);
    EXPECT_EQ(points[0].second, -(150 + (40 - 24) / 2 + 1));
}

TEST_F(RptTest, CellsAreAsWideAsTheirBytesInDigitsAndFramedByTheStyle)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    RptSetPadding(3);
    int digit = OutDigitWidth(), eight = OutTextWidth("00000000");
    RptSetFrameRows(3);
    RptPrintf(" %*s ", 6, "合　計");
    EXPECT_EQ(g_rpt.xCursor, eight + 6);
    RptPrintf("%d", 7);
    EXPECT_EQ(g_rpt.xCursor, eight + 6 + digit + 6);
    RptSetFrameStyle(2);
    RptPrintf("%d", 8);
    RptSetFrameStyle(0);
    RptPrintf("%d", 9);
    auto records = EndAndRead();
    // Two boxes of four sides (the first three rows deep, the second one row) and an underline, a box
    // whose top and bottom are one.
    std::vector<LONG> bottoms;
    for (auto &r : EmfOfType(records, EMR_LINETO))
        bottoms.push_back(r.params[1]);
    ASSERT_EQ(bottoms.size(), 12u);
    int top = 150, row = 40;
    EXPECT_EQ(bottoms[0], -top);             // the first box's left side up to its top
    EXPECT_EQ(bottoms[3], -top);             // its right side up to its top
    EXPECT_EQ(bottoms[2], -(top + 3 * row)); // its bottom side, three rows down
    EXPECT_EQ(bottoms[6], -(top + row));     // the second box is one row deep
    for (int i = 8; i < 12; i++)
        EXPECT_EQ(bottoms[i], bottoms[8]);
    EXPECT_EQ(EmfOfType(records, EMR_EXTTEXTOUTW).size(), 4u);
}

TEST_F(RptTest, TrailingBlanksOfACellAreNotSentButStillTakeTheirWidth)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    RptPrintf("%-6s", "AB");
    int afterFirst = g_rpt.xCursor;
    RptPrintf("%4s", "");
    int afterBlank = g_rpt.xCursor;
    RptPrintf("%3d", 7);
    EXPECT_EQ(afterFirst, OutTextWidth("000000"));
    EXPECT_EQ(afterBlank, afterFirst + OutTextWidth("0000"));
    auto records = EndAndRead();
    auto texts = EmfOfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 2u); // the blank cell draws nothing
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_EQ(texts[1].text, "  7"); // leading blanks kept: the driver places the digit after them
    EXPECT_EQ(TextPoints(records)[0].first, 40);
    EXPECT_EQ(TextPoints(records)[1].first, 40 + afterBlank);
}

TEST_F(RptTest, AWrappedCellSpansItsRows)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    EXPECT_EQ(RptWrapCell(10, 25, "%s", "ABCDEFGHIJKL"), 3);
    auto texts = EmfOfType(EndAndRead(), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 2u); // trailing blanks are not sent, and the third row holds nothing else
    EXPECT_EQ(texts[0].text, " ABCDEFGHIJ");
    EXPECT_EQ(texts[1].text, " KL");

    ASSERT_NE(OpenPrinter("L"), 0);
    EXPECT_EQ(RptWrapCell(10, 25, "%s", ""), 3);
    auto records = EndAndRead();
    EXPECT_TRUE(EmfOfType(records, EMR_EXTTEXTOUTW).empty());
    EXPECT_EQ(EmfOfType(records, EMR_LINETO).size(), 4u); // the frame alone
}

TEST_F(RptTest, TextFileModeWritesCsvLines)
{
    std::string name = TestFolder("rpt_csv") + "\\out.csv";
    ASSERT_EQ(OutOpen(OUT_TEXTFILE, name.c_str(), 0, 0, -1), 1);
    RptPrintf(" %*s ", 6, "ABC");
    RptPrintf("%d", 5);
    RptNextRow(1);
    RptNextRow(1); // an empty line writes nothing
    RptPrintf("%s", "50% \"off\"");
    RptCsvPrintf(0, "%s", "plain");
    RptCsvPrintf(0, "%s", "a,b"); // quoted even unasked: a reader would split it
    RptWrapCellCsv(2, 4, "%s", "合計");
    RptCenterCell(4, "%s", "not in files");
    RptNextRow(1);
    OutEnd();
    EXPECT_EQ(TestReadFile(name), "\"ABC\",5\r\n\"50% \"\"off\"\"\",plain,\"a,b\",\"合計\"\r\n");
    EXPECT_EQ(g_rpt.rowIndex, 3);
}

TEST(RptPieces, CutsFieldsAndFormats)
{
    char out[64];
    // Three letters and two half-width katakana before double-byte characters: an odd count of printable
    // single bytes makes the piece one byte shorter, so no character is split.
    const char *text = "ABCｱｲ漢字漢字漢字";
    EXPECT_EQ(RptCutPiece(0, 10, out, text), 9);
    EXPECT_STREQ(out, "ABCｱｲ漢字");
    EXPECT_EQ(RptCutPiece(9, 10, out, text), 17);
    EXPECT_STREQ(out, "漢字漢字");
    EXPECT_EQ(RptCutLine(0, 4, out, "AB漢字"), 0);
    EXPECT_STREQ(out, "AB漢");
    EXPECT_EQ(RptCutLine(4, 4, out, "AB漢字"), 1);
    EXPECT_STREQ(out, "字");
    EXPECT_EQ(RptCutLineNext(0, 3, out, "AB漢字"), 2); // the third byte is a lead byte
    struct {
        int n;
        const char *field;
    } fields[] = {{3, "c"}, {1, "a"}, {0, "a"}, {5, ""}};
    for (auto &f : fields)
        EXPECT_STREQ(RptNthField(f.n, "a,b,c"), f.field) << f.n;
    EXPECT_EQ(RptFormatHasText("%-10s"), 1);
    EXPECT_EQ(RptFormatHasText("%*.*s"), 1);
    EXPECT_EQ(RptFormatHasText("%5d"), 0);
    EXPECT_EQ(RptFormatHasText("%"), 0);
    EXPECT_DOUBLE_EQ(RptSizeScale(6), 1.0);
    EXPECT_DOUBLE_EQ(RptSizeScale(14), 2.5);
    EXPECT_DOUBLE_EQ(RptSizeScale(15), 0.0);
}

TEST_F(RptTest, MovesFollowTheScaleLetter)
{
    struct {
        const char *letter;
        int down, right;
    } cases[] = {{"L", 20, 20}, {"T", 60, 60}, {"P", 10, 0}};
    for (auto &c : cases) {
        ASSERT_NE(OpenPrinter(c.letter), 0);
        RptMoveDown(10);
        RptMoveRight(10);
        EXPECT_EQ(g_rpt.yOffset, c.down) << c.letter;
        EXPECT_EQ(g_rpt.xOffset, c.right) << c.letter;
        EXPECT_EQ(RptPageFull(), 0);
        EndAndRead();
    }
}

TEST_F(RptTest, TheSampleReportLandsWhereItsCellsSay)
{
    SampleReportBegin();
    StrCopy(g_prn.yosi, sizeof g_prn.yosi, "Ａ４縦");
    g_prn.zoom = 1.0;
    PrnPageGeometry();
    ASSERT_NE(OpenPrinter("L", 2), 0);
    SampleReport("", 2);
    OutEnd();
    auto records = EmfClose(emf);
    emf = nullptr;
    EXPECT_EQ(g_outDocCalls.endPage, 2);
    std::vector<EmfRecord> texts = EmfOfType(records, EMR_EXTTEXTOUTW);
    auto find = [&](const std::string &text, int nth = 0) -> const EmfRecord * {
        for (const EmfRecord &r : texts)
            if (r.text == text && nth-- == 0)
                return &r;
        return nullptr;
    };
    ASSERT_NE(find(SAMPLE_TITLE, 1), nullptr); // once a page
    // The wrapped cell: its first piece stops before the double-byte character, the rest one line lower
    // at the same x, in the column after the number.
    const EmfRecord *first = find(" ABCDEFGHI"), *rest = find(" 漢字の説明"), *number = find("  0001");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(first->params[7], rest->params[7]);
    EXPECT_LT(rest->params[8], first->params[8]); // lower on the page: y counts upwards
    EXPECT_GT(first->params[7], number->params[7]);
    // Rows after the wrapped one start two rows lower; the second page starts at the top again.
    const EmfRecord *second = find("  0002"), *seventh = find("  0007");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(number->params[8] - second->params[8], 2 * g_rpt.rowHeight * 2);
    EXPECT_EQ(seventh->params[8], number->params[8]);
    EXPECT_EQ(seventh->params[7], number->params[7]);
    // Page numbers near the bottom, below every row.
    const EmfRecord *one = find("1"), *two = find("2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_LT(one->params[8], find("  0006")->params[8]);
    EXPECT_EQ(one->params[8], two->params[8]);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}
