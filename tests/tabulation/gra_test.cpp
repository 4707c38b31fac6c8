// The graphs' arithmetic as pure functions (bars, bands, pie labels, radar rings), and GCOLOR on every
// database kind: the default rows, codes read back, damaged rows, and the values that feed a graph.
#include "common/str.h"
#include "db/db.h"
#include "output/prn.h"
#include "tabulation/gra.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"
#include "tests/db/db_test_util.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <cmath>
#include <string>
#include <vector>

TEST(GraGeometryTest, BarsBandsPiesAndRadarsFollowTheirRules)
{
    // Bars: u x percentage rounded; a bar that rounds to 0, or a negative or undefined percentage, is none.
    EXPECT_EQ(GraBarLength(7, 50.0), 350);
    EXPECT_EQ(GraBarLength(7, 0.07), 0);
    EXPECT_EQ(GraBarLength(7, 0.08), 1);
    EXPECT_EQ(GraBarLength(7, -3.0), 0);
    EXPECT_EQ(GraBarLength(7, NAN), 0);

    // Bands: the percentages scaled to the sum; nothing over a sum of 0.
    double band[] = {0, 25.0, 25.0, 0.0, 50.0};
    int widths[5] = {};
    GraBandWidths(9, band, 4, 100.0, widths);
    EXPECT_EQ(std::vector<int>(widths + 1, widths + 5), (std::vector<int>{225, 225, 0, 450}));
    double over[] = {0, 60.0, 60.0}; // several answers: shares of 120
    GraBandWidths(9, over, 2, 120.0, widths);
    EXPECT_EQ(widths[1], 450);
    GraBandWidths(9, band, 4, 0.0, widths);
    EXPECT_EQ(std::vector<int>(widths + 1, widths + 5), (std::vector<int>{0, 0, 0, 0}));

    // Pies: drawn from 0.2 %, labelled from 0.1 %.
    struct Slice {
        double percent;
        bool drawn, labelled;
    } slices[] = {{0.15, false, true}, {0.05, false, false}, {0.2, true, true}, {0.1, false, true}};
    for (const Slice &s : slices) {
        EXPECT_EQ(GraPieDrawn(s.percent), s.drawn) << s.percent;
        EXPECT_EQ(GraPieLabelled(s.percent), s.labelled) << s.percent;
    }
    struct Labels {
        std::vector<double> percent;
        std::vector<int> quarters;
    } labels[] = {
        {{85, 4, 5, 6}, {3, 3, 4, 3}},       // small neighbours after a large slice alternate
        {{5, 80, 3, 4, 8}, {3, 3, 3, 4, 2}}, // the last slice takes 2q when the first is small
        {{50, 0.05, 49.95}, {3, 0, 3}},      // an unlabelled slice
        {{40, 2, 3, 4, 5, 46}, {3, 3, 4, 3, 4, 3}},
    };
    for (const Labels &l : labels) {
        std::vector<double> p = {0};
        p.insert(p.end(), l.percent.begin(), l.percent.end());
        std::vector<int> q(p.size(), -1);
        GraPieLabelQuarters(p.data(), (int)l.percent.size(), q.data());
        EXPECT_EQ(std::vector<int>(q.begin() + 1, q.end()), l.quarters) << l.percent.size();
    }

    // Radars: 最大値％ 50 gives five rings, all labelled, 50 % at the rim; 0, negative and 1000 act as 100.
    int radius[10];
    bool labelled[10];
    EXPECT_DOUBLE_EQ(GraRadarScale(50), 0.5);
    ASSERT_EQ(GraRadarRings(230, GraRadarScale(50), radius, labelled), 5);
    EXPECT_EQ(std::vector<int>(radius, radius + 5), (std::vector<int>{46, 92, 138, 184, 230}));
    for (int m = 0; m < 5; m++)
        EXPECT_TRUE(labelled[m]) << m;
    EXPECT_EQ(GraRadarRadius(230, 50.0, 0.5), 230);
    EXPECT_EQ(GraRadarRadius(230, 80.0, 0.5), 230); // beyond the scale: at the rim, not off the page
    for (int maximum : {0, -5, 1000, 100}) {
        double scale = GraRadarScale(maximum);
        EXPECT_DOUBLE_EQ(scale, 1.0) << maximum;
        ASSERT_EQ(GraRadarRings(230, scale, radius, labelled), 10) << maximum;
        for (int m = 0; m < 10; m++)
            EXPECT_EQ(labelled[m], (m + 1) % 2 == 0) << m;
        EXPECT_EQ(radius[9], 230);
    }
    EXPECT_EQ(GraRadarRings(230, GraRadarScale(30), radius, labelled), 3);

    // Titles narrowed: "、" and "・" become single-byte.
    char title[] = "性別・年代、地域";
    EXPECT_EQ(GraNarrowPunctuation(title), 2);
    EXPECT_STREQ(title, "性別･年代､地域");
    char plain[] = "満足度";
    EXPECT_EQ(GraNarrowPunctuation(plain), 0);
    EXPECT_STREQ(plain, "満足度");
}

TEST(GraGeometryTest, ColourCodesParseWithFallbacksAndEntriesCycle)
{
    struct Case {
        int type, entry;
        const char *code;
        int colour, hatch;
    } cases[] = {
        {1, 1, "05-03", 105, 2}, {1, 1, "05-00", 105, -1}, {1, 2, "05", 105, -1},   {4, 4, "-2", 98, -1},
        {4, 5, "00", 100, -1},   {1, 3, "", 103, 5},       {1, 3, "x9-zz", 103, 5}, {1, 3, "-7-03", 103, 2},
        {1, 3, "99-03", 103, 2}, {1, 3, "05-09", 105, 5},  {1, 3, "5", 103, 5},     {1, 21, " 07-02 ", 107, 1},
    };
    for (const Case &c : cases) {
        int colour = 0, hatch = 0;
        GraParseCode(c.type, c.entry, c.code, &colour, &hatch);
        EXPECT_EQ(colour, c.colour) << c.code;
        EXPECT_EQ(hatch, c.hatch) << c.code;
    }
    // Entries beyond the 30 of a row take the colours of the 30 again.
    EXPECT_EQ(GraColour(3, 31), GraColour(3, 1));
    EXPECT_EQ(GraColour(3, 128), GraColour(3, 8));
    EXPECT_EQ(GraHatch(1, 60), GraHatch(1, 30));
    EXPECT_EQ(GraLabelEntry("無回答", 7), GRA_NO_ANSWER_ENTRY);
    EXPECT_EQ(GraLabelEntry("ｵｰﾊﾞｰ", 8), GRA_INVALID_ENTRY);
    EXPECT_EQ(GraLabelEntry("はい", 1), 1);
}

class GraColourTest : public DbKindTest
{
  protected:
    void SetUp() override
    {
        SetUpOwnDatabase("tab_graph");
        if (IsSkipped())
            return;
        std::string spc = home + "\\" SCREEN_DIR "\\FSCRTBL3.SPC";
        ASSERT_TRUE(CopyFileA(spc.c_str(), (folder + "\\FSCRTBL3.SPC").c_str(), FALSE)) << spc;
        base = kind() == DB_KIND_SERVER ? "" : folder;
        if (kind() == DB_KIND_SERVER)
            Sql("drop table if exists gcolor");
        RecorderClear();
    }
    // The columns of a GCOLOR row read through a fresh slot, joined by blanks; "<none>" without the row.
    std::string Row(const char *code)
    {
        int table = db_open(base.c_str(), db, "GCOLOR", -1, "FSCRTBL3", "GCOLOR", "");
        EXPECT_GE(table, 0) << DbBoxes();
        std::string row = "<none>";
        if (table >= 0 && db_search(table, code, "CODE") == 0) {
            row.clear();
            for (int e = 1; e <= GRA_ENTRIES; e++) {
                char column[16], value[16];
                snprintf(column, sizeof column, "GCOL%02d", e);
                StrCopy(value, sizeof value, db_getstr(table, column));
                StrTrim(value, 0);
                row += (e > 1 ? " " : "") + std::string(value);
            }
        }
        db_close(table);
        return row;
    }
    void Store(const char *code, const std::vector<std::pair<int, std::string>> &columns)
    {
        int table = db_open(base.c_str(), db, "GCOLOR", -1, "FSCRTBL3", "GCOLOR", "");
        ASSERT_GE(table, 0) << DbBoxes();
        bool found = db_search(table, code, "CODE") == 0;
        if (!found) {
            db_clear(table);
            db_setstr(table, "CODE", code);
        }
        for (auto &c : columns) {
            char column[16];
            snprintf(column, sizeof column, "GCOL%02d", c.first);
            db_setstr(table, column, c.second.c_str());
        }
        EXPECT_EQ(found ? db_rewrite(table) : db_write(table), 0) << DbBoxes();
        db_close(table);
    }
    std::string base;
};

static std::string Expected(std::initializer_list<std::pair<int, int>> runs, const char *hatch)
{
    std::string row;
    for (auto run : runs)
        for (int c = run.first; c <= run.second; c++) {
            char text[16];
            snprintf(text, sizeof text, "%02d%s", c, hatch);
            row += (row.empty() ? "" : " ") + std::string(text);
        }
    return row;
}

TEST_P(GraColourTest, AMissingRowIsWrittenWithTheDefaultsAndReadBack)
{
    EXPECT_EQ(GraLoadColours(base.c_str(), db, 1), -1);
    EXPECT_EQ(Row("01"), Expected({{1, 20}, {1, 10}}, "-06"));
    EXPECT_EQ(GraColour(1, 1), 101);
    EXPECT_EQ(GraColour(1, 21), 101);
    EXPECT_EQ(GraHatch(1, 5), 5); // diagonal cross hatching
    EXPECT_EQ(GraLoadColours(base.c_str(), db, 4), -1);
    EXPECT_EQ(Row("04"), "01 02 03 " + Expected({{1, 17}}, "") + " -2 -1 " + Expected({{0, 7}}, ""));
    // Read again: the rows exist now, and the radar's own codes come back as written.
    EXPECT_EQ(GraLoadColours(base.c_str(), db, 4), 0);
    EXPECT_EQ(GraColour(4, 21), 98);
    EXPECT_EQ(GraColour(4, 23), 100);
    EXPECT_EQ(GraHatch(4, 1), -1);
    EXPECT_EQ(Row("02"), "<none>");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(GraColourTest, DamagedCodesFallBackToTheEntrysDefault)
{
    Store("03", {{1, "07-02"}, {2, "zz-01"}, {3, ""}, {4, "-9-04"}, {5, "12"}, {6, "12-77"}});
    EXPECT_EQ(GraLoadColours(base.c_str(), db, 3), 0);
    struct Case {
        int entry, colour, hatch;
    } cases[] = {{1, 107, 1}, {2, 102, 0}, {3, 103, 5}, {4, 104, 3}, {5, 112, -1}, {6, 112, 5}};
    for (const Case &c : cases) {
        EXPECT_EQ(GraColour(3, c.entry), c.colour) << c.entry;
        EXPECT_EQ(GraHatch(3, c.entry), c.hatch) << c.entry;
    }
    EXPECT_EQ(GraLoadColours(base.c_str(), db, 0), -1); // no such type: nothing written
    EXPECT_EQ(GraLoadColours(base.c_str(), db, 5), -1);
    EXPECT_EQ(Row("00"), "<none>");
    EXPECT_EQ(Row("05"), "<none>");
}

// The values of a graph: choices, then the no-answer and invalid entries when their columns are on.
TEST_P(GraColourTest, GraphValuesTakeTheCellSetAndTheExtraEntries)
{
    TabResetState();
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, base.c_str());
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, db);
    std::vector<TabItemRow> items = {{"Q1", "123", "はい,いいえ,不明"}, {"Q2", "12", "A,B"}};
    items[1].check05 = 1;
    ASSERT_EQ(TabWriteItems(base.c_str(), db, kind(), items), 0) << DbBoxes();
    ASSERT_EQ(TabWriteAnswers(base.c_str(), db, kind(), "ANS", {"Q1", "Q2"},
                              {{"1", "1"}, {"2", ""}, {"", "2"}, {"*", "1"}, {"12", "*"}}),
              0)
        << DbBoxes();
    TabSetAnswerTable(base.c_str(), db, "ANS");
    TabSetOutputKind(8);
    TabSetPercentSetting(0);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "000011");
    TabSetCountColumns(1, 1);
    ASSERT_EQ(TabPositionAnswers(0, 0), 0) << DbBoxes();
    ASSERT_EQ(TabCount(1), 0);
    ASSERT_EQ(TabCount(2), 0);
    static GraValues v;
    ASSERT_EQ(GraGraphValues(1, v, true), 5);
    const char *labels[] = {"", "はい", "いいえ", "不明", "無回答", "ｵｰﾊﾞｰ"};
    double values[] = {0, 2, 2, 0, 1, 1};
    for (int i = 1; i <= 5; i++) {
        EXPECT_STREQ(v.label[i], labels[i]) << i;
        EXPECT_DOUBLE_EQ(v.value[i], values[i]) << i;
    }
    EXPECT_DOUBLE_EQ(v.value[0], 6);
    EXPECT_DOUBLE_EQ(v.percent[1], TabPercent(2, TabPercentBase(TAB_SET_CELL, 1)));
    // チェック05: no no-answer entry; the items off: choices only.
    EXPECT_EQ(GraGraphValues(2, v, true), 3);
    EXPECT_STREQ(v.label[3], "ｵｰﾊﾞｰ");
    StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "000000");
    EXPECT_EQ(GraGraphValues(1, v, false), 3);
    EXPECT_STREQ(v.label[1], "");
    EXPECT_EQ(GraGraphValues(99, v, true), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GraColourTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
