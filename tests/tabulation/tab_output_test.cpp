// Count tables as CSV files on every database kind: the bytes of each kind, print-item pattern and display
// mode against golden files (the same bytes from every engine), fields with commas read back into their
// columns, and the files that a bad name, a read-only file or an empty answer table leave as they were.
#include "common/csv.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tabulation/tab_output_int.h"
#include "tests/tabulation/tab_output_fixture.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

static std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string("(missing)");
}

static void WriteAll(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The fields of one CSV line as a reader splits it (quotes protect commas and are dropped).
static std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    CsvScanner scanner;
    char field[512];
    for (;;) {
        int rc = CsvNextFieldOn(scanner, field, sizeof field - 1, line.c_str());
        fields.push_back(field);
        if (rc < 0)
            return fields;
    }
}

static std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

class TabCsvTest : public TabOutputTest
{
  protected:
    std::string CsvPath(const char *name) { return (base.empty() ? folder : base) + "\\" + name; }
    // The CSV output of a kind; the file's bytes, or "(missing)".
    std::string Output(int kind, const std::string &path, int expected = 0)
    {
        TabSetCsvFile(path.c_str());
        EXPECT_EQ(TabOutput(TAB_OUT_CSV, kind), expected) << DbBoxes();
        return ReadAll(path);
    }
};

// Numbers are written as the C library rounds them: halves (exact or only near one in binary), values
// just off a half, fractions of thirds and sevenths, and large counts.
TEST(TabCsvNumberTest, WritesWhatTheLibraryWrites)
{
    std::vector<double> values = {0.04,  0.05,  0.15,  0.25, 0.35,    1.45,        2.5,      3.5,
                                  12.25, 12.35, 99.95, 100,  1e9 / 3, 12345678.25, 1e15 + 1, 4503599627370497.0};
    for (int n = 1; n <= 3000; n++)
        values.push_back(n * 100.0 / 7), values.push_back(n * 100.0 / 3), values.push_back(n / 20.0);
    for (double value : values)
        for (bool percent : {false, true}) {
            char expected[64], written[64];
            snprintf(expected, sizeof expected, percent ? "%.1f" : "%.0f", value);
            TabCsvNumber(written, sizeof written, value, percent);
            EXPECT_STREQ(written, expected) << value << (percent ? " as a percentage" : " as a count");
        }
}

TEST_P(TabCsvTest, TablesMatchTheirGoldenFiles)
{
    Survey();
    struct Case {
        const char *name;
        int kind;
        const char *items, *counts;
        int percent;
    } cases[] = {
        {"simple_all_both", 1, "111111", "11", 0},       // every column, count and "％" rows
        {"simple_none_counts", 1, "000000", "10", 0},    // choices only
        {"axis1_totals_percents", 2, "110011", "01", 2}, // percentages over the sum of hits
        {"axes_all_both", 3, "111111", "11", 3},         {"axes_codes_counts", 3, "011100", "10", 0},
    };
    const char *write = getenv("TAB_GOLDEN_WRITE"); // set to refresh the files from the embedded database
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings(c.items, c.counts, c.percent);
        std::string path = CsvPath("out.csv");
        std::string got = Output(c.kind, path);
        std::string golden = TestHostPath(std::string(TAB_GOLDEN_DIR) + "/" + c.name + ".csv");
        if (write && kind() == DB_KIND_JET)
            WriteAll(golden, got);
        EXPECT_EQ(got, ReadAll(golden));
        ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
        EXPECT_EQ(RecorderBoxes()[0].text, "ＣＳＶファイル“" + path + "”に出力しました。");
        RecorderClear();
    }
}

TEST_P(TabCsvTest, FieldsWithCommasReadBackIntoTheirColumns)
{
    Survey();
    Settings("000000", "10", 0);
    std::vector<std::string> lines = Lines(Output(1, CsvPath("simple.csv")));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Fields(lines[0]), (std::vector<std::string>{"満足度は, いかがですか", ""}));
    EXPECT_EQ(Fields(lines[1]), (std::vector<std::string>{"はい", "いいえ", "不明"}));
    // The axis-2 label "高,年" stays one column; the axis-1 label stands on a group's first row only.
    lines = Lines(Output(3, CsvPath("axes.csv")));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(Fields(lines[2]), (std::vector<std::string>{"男", "若年", "2", "0", "1"}));
    EXPECT_EQ(Fields(lines[3]), (std::vector<std::string>{"", "高,年", "2", "1", "0"}));
}

TEST_P(TabCsvTest, BadTargetsLeaveNothingHalfWritten)
{
    Survey();
    Settings("111111", "11", 0);
    // A folder that does not exist: the message, no file.
    std::string missing = CsvPath("nofolder\\out.csv");
    EXPECT_EQ(Output(1, missing, -1), "(missing)");
    EXPECT_EQ(RecorderBoxesText(), "|“" + missing + "”をオープンできません。\n");
    RecorderClear();
    // A read-only file keeps its bytes, and no work file is left beside it.
    std::string kept = CsvPath("kept.csv");
    WriteAll(kept, "old\r\n");
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Output(1, kept, -1), "old\r\n");
    EXPECT_NE(RecorderBoxesText().find("をオープンできません。"), std::string::npos);
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadAll(kept + ".$$$"), "(missing)");
    RecorderClear();
    // An existing file is replaced whole.
    WriteAll(kept, std::string(100000, 'x'));
    std::string table = Output(1, kept);
    EXPECT_EQ(table.substr(0, 5), "\"満足");
    EXPECT_EQ(table.find("xxxx"), std::string::npos);
}

TEST_P(TabCsvTest, AnEmptyAnswerTableWritesNothing)
{
    Survey(false);
    Settings("111111", "10", 0);
    std::string path = CsvPath("empty.csv");
    WriteAll(path, "old\r\n");
    g_tab.progMode = 1;                        // the survey mode: its answers are read or typed
    EXPECT_EQ(Output(1, path, -1), "old\r\n"); // the simple table needs the answers positioned
    // The system's message, then the buttons that make what it found missing.
    EXPECT_NE(RecorderBoxesText().find("回答データが登録されていません。"), std::string::npos) << DbBoxes();
    EXPECT_NE(RecorderBoxesText().find("]\n［シート読取］で読み取るか、［回答データ入力］で入力してください。"),
              std::string::npos)
        << DbBoxes();
    EXPECT_EQ(ReadAll(path + ".$$$"), "(missing)");
    // By category an empty table is a table of zeros.
    std::string cross = Output(2, path);
    EXPECT_NE(cross.find("男,0,0,0"), std::string::npos) << cross;
}

// Nothing to count is said with its cause before anything is begun: no file (an old one kept), no blank
// page; a table of the axis is refused while no axis is set.
TEST_P(TabCsvTest, NothingToCountSaysWhyAndMakesNoOutput)
{
    std::vector<TabItemRow> items = {{"Q1", "", "1,2,3,4"}, {"Q2", "", ""}};
    ASSERT_EQ(TabWriteItems(base.c_str(), db, kind(), items), 0) << DbBoxes();
    ASSERT_EQ(TabWriteAnswers(base.c_str(), db, kind(), "ANS", {"Q1", "Q2"}, {{"1", "2"}, {"1", ""}}), 0) << DbBoxes();
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    TabLoadAxes();
    Settings("111111", "11", 0);
    struct Case {
        int mode, kind;
        const char *cause;
    } cases[] = {
        {TAB_OUT_CSV, 1, "集計する「カウントデータ」がありません"},
        {TAB_OUT_PREVIEW, 1, "集計する「カウントデータ」がありません"},
        {TAB_OUT_PREVIEW, 4, "集計する「カウントデータ」がありません"}, // a bar graph a question
        {TAB_OUT_CSV, 2, "集計軸１"},
        {TAB_OUT_CSV, 3, "集計軸１"},
    };
    std::string path = CsvPath("nothing.csv");
    WriteAll(path, "old\r\n");
    for (const Case &c : cases) {
        RecorderClear();
        TabSetCsvFile(path.c_str());
        EXPECT_EQ(TabOutput(c.mode, c.kind), -1) << c.kind;
        EXPECT_NE(RecorderBoxesText().find(c.cause), std::string::npos) << c.kind << RecorderBoxesText();
        EXPECT_EQ(RecorderBoxesText().find("出力しました"), std::string::npos);
        EXPECT_EQ(ReadAll(path), "old\r\n");
    }
    EXPECT_EQ(ReadAll(path + ".$$$"), "(missing)");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TabCsvTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER), DbKindName);
