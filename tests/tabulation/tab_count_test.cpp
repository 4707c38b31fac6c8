// Counting a survey on every database kind: the rules of single-byte codes, comma lists and 最大回答数, empty
// and "*" answers, print flags, the category filter of an axis, the percentage bases; loading 調査項目 with its
// limits and the count tables of items; bad item names, missing answer columns and over-long code strings.
#include "common/str.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_survey.h"
#include "tests/db/db_test_util.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <cstdlib>

class TabCountTest : public DbKindTest
{
  protected:
    void SetUp() override
    {
        SetUpOwnDatabase("tab_count");
        if (IsSkipped())
            return;
        TabResetState();
        base = kind() == DB_KIND_SERVER ? "" : folder;
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, base.c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, db);
        StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, base.c_str());
        StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, db);
        TabSetAnswerTable(base.c_str(), db, "ANS");
        TabSetOutputKind(1);
        TabSetCountColumns(0, 0);
        TabSetPercentSetting(0);
    }
    void Items(const std::vector<TabItemRow> &rows)
    {
        ASSERT_EQ(TabWriteItems(base.c_str(), db, kind(), rows), 0) << DbBoxes();
    }
    void Answers(const std::vector<std::string> &columns, const std::vector<std::vector<std::string>> &rows)
    {
        ASSERT_EQ(TabWriteAnswers(base.c_str(), db, kind(), "ANS", columns, rows), 0) << DbBoxes();
        RecorderClear();
    }
    // "h0 h1 h2 h3 | respondents noAnswer invalid" of a question in a set.
    static std::string Counts(int q, int set = TAB_SET_CELL)
    {
        const TabCountSet &s = TabCountSetAt(set);
        char text[128];
        snprintf(text, sizeof text, "%g %g %g %g | %g %g %g", s.hits[q][0], s.hits[q][1], s.hits[q][2], s.hits[q][3],
                 s.respondents[q], s.noAnswer[q], s.invalid[q]);
        return text;
    }
    std::string base;
};

// Q1..Q6 and the axis AX; rows 1 to 5.
static const std::vector<std::string> COLUMNS = {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "AX"};
static const std::vector<std::vector<std::string>> ROWS = {
    {"31", "0302", "1", "", "*9", "1", "10"}, {"11", "01", "12", "1", "", "2", "21"},
    {"", "", "2", "", "1", "1", "a%b"},       {"2", "03", "", "2", "*", "", "A_b"},
    {"3", "02", "1", "", "2", "1", "x'y"},
};

static std::vector<TabItemRow> Survey()
{
    std::vector<TabItemRow> items(7);
    items[0] = {"Q1", "123", "はい,いいえ,不明"};
    items[1] = {"Q2", "01,02,03", "A,B,C", 3};
    items[2] = {"Q3", "1,2", "A,B", 1};
    items[3] = {"Q4", "12", "A,B"};
    items[3].check05 = 1;
    items[4] = {"Q5", "12", "A,B"};
    items[5] = {"Q6", "12", "A,B"};
    items[5].print1 = 1;
    items[6] = {"AX", "", "", 1};
    items[6].axis1 = 1;
    return items;
}

TEST_P(TabCountTest, EachRuleCountsAsTheQuestionSays)
{
    Items(Survey());
    Answers(COLUMNS, ROWS);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabLoadAxes(), 1) << DbBoxes();
    ASSERT_EQ(TabPositionAnswers(0, 0), 0) << DbBoxes();
    TabClearGrandSet();
    TabClearGroupSet();
    struct Case {
        int q;
        const char *counts;
    } cases[] = {
        {1, "6 3 1 2 | 4 1 0"}, // "31" one each of 1 and 3, "11" two of 1
        {2, "5 1 2 2 | 4 1 0"}, // "0302" cut into 03, 02 and an empty third piece
        {3, "3 2 1 0 | 4 1 0"}, // "12" is no code of a one-answer list: a respondent without a hit
        {4, "2 1 1 0 | 5 0 0"}, // チェック05: an empty answer is a respondent, not a no-answer
        {5, "2 1 1 0 | 2 1 2"}, // "*9" and "*" invalid
        {6, "0 0 0 0 | 0 0 0"}, // print flag 1 of kind 1
    };
    for (const Case &c : cases) {
        ASSERT_EQ(TabCount(c.q), 0);
        EXPECT_EQ(Counts(c.q), c.counts) << "Q" << c.q;
        EXPECT_EQ(Counts(c.q, TAB_SET_GRAND), c.counts) << "Q" << c.q;
    }
    // The no-answer and invalid columns make those answers respondents with a hit.
    TabSetCountColumns(1, 1);
    TabCount(5);
    EXPECT_EQ(Counts(5), "5 1 1 0 | 5 1 2");
    EXPECT_EQ(Counts(5, TAB_SET_GROUP), "7 2 2 0 | 7 2 4"); // added to the sums of the first count
    TabSetOutputKind(2);
    TabCount(6);
    EXPECT_EQ(Counts(6), "5 3 1 0 | 5 1 0"); // the no-answer column still on

    // Percentage bases: respondents (0, 1), hits (2), hits only for questions with チェック06 (3).
    TabSetPercentSetting(0);
    EXPECT_EQ(TabPercentBase(TAB_SET_CELL, 1), 4);
    TabSetPercentSetting(2);
    EXPECT_EQ(TabPercentBase(TAB_SET_CELL, 1), 6);
    TabSetPercentSetting(3);
    EXPECT_EQ(TabPercentBase(TAB_SET_CELL, 1), 4);
    EXPECT_DOUBLE_EQ(TabPercent(1, 3), 33.3);
    EXPECT_DOUBLE_EQ(TabPercent(2, 0), 0.0);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(TabCountTest, CategoriesSelectRowsHoldingTheirValueLiterally)
{
    Items(Survey());
    Answers(COLUMNS, ROWS);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabLoadAxes(), 1) << DbBoxes();
    EXPECT_STREQ(TabAxisAt(1)->categories, "10,21,A_b,a%b,x'y"); // no codes: the answers, in code order
    EXPECT_EQ(TabAxisAt(1)->count, 5);
    EXPECT_STREQ(TabAxisChoiceList(), "単純集計,AX");
    struct Case {
        const char *value;
        int rc;
        const char *q1;
    } cases[] = {
        {"1", 0, "4 3 0 1 | 2 0 0"},   // "10" and "21" hold a 1
        {"%", 0, "0 0 0 0 | 0 1 0"},   // only "a%b": no wildcard
        {"_", 0, "1 0 1 0 | 1 0 0"},   // only "A_b"
        {"'", 0, "1 0 0 1 | 1 0 0"},   // the quote of "x'y"
        {"a_B", 0, "1 0 1 0 | 1 0 0"}, // ASCII case ignored on every engine
        {"zz", -1, "0 0 0 0 | 0 0 0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TabFilterAnswers(0, c.value, "", 1), c.rc) << c.value;
        TabCount(1);
        EXPECT_EQ(Counts(1), c.q1) << c.value;
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// A generated table: every single-code question's counts equal the database's own count per value.
TEST_P(TabCountTest, SingleCodeCountsEqualTheDatabaseCounts)
{
    std::vector<TabItemRow> items;
    std::vector<std::string> columns;
    for (int q = 1; q <= 4; q++) {
        items.push_back({"S" + std::to_string(q), "12345", "a,b,c,d,e"});
        columns.push_back("S" + std::to_string(q));
    }
    Items(items);
    std::vector<std::vector<std::string>> rows;
    srand(7);
    for (int r = 0; r < 1500; r++) {
        std::vector<std::string> row;
        for (int q = 0; q < 4; q++) {
            int v = rand() % 7; // 0 empty, 6 invalid
            row.push_back(v == 0 ? "" : v == 6 ? "*" : std::string(1, (char)('0' + v)));
        }
        rows.push_back(row);
    }
    Answers(columns, rows);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabPositionAnswers(0, 0), 0);
    for (int q = 1; q <= 4; q++) {
        TabCount(q);
        std::string column = TabIdent(kind(), "S" + std::to_string(q));
        std::string raw = Raw("select " + column + ", count(*) from " + TabIdent(kind(), "ANS") + " group by " +
                              column + " order by 1");
        const TabCountSet &s = TabCountSetAt(TAB_SET_CELL);
        char piece[64];
        snprintf(piece, sizeof piece, ",%g,;*,%g,;", s.noAnswer[q], s.invalid[q]); // "" and "*" sort first
        std::string expected = piece;
        for (int i = 1; i <= 5; i++) {
            snprintf(piece, sizeof piece, "%d,%g,;", i, s.hits[q][i]);
            expected += piece;
        }
        EXPECT_EQ(raw, expected) << "S" << q;
    }
}

// The cell set's counts of question 1 (codes 1 to 5) as a group by reads through Raw: "value,count,;" for
// each value counted, the empty and "*" answers first.
static std::string CellCountsOfFirst()
{
    const TabCountSet &s = TabCountSetAt(TAB_SET_CELL);
    std::string counted;
    char piece[64];
    if (s.noAnswer[1] > 0)
        counted += (snprintf(piece, sizeof piece, ",%g,;", s.noAnswer[1]), piece);
    if (s.invalid[1] > 0)
        counted += (snprintf(piece, sizeof piece, "*,%g,;", s.invalid[1]), piece);
    for (int i = 1; i <= 5; i++)
        if (s.hits[1][i] > 0)
            counted += (snprintf(piece, sizeof piece, "%d,%g,;", i, s.hits[1][i]), piece);
    return counted;
}

// An axis of free answers with more distinct values than a small copy column holds (300), read from rows
// that repeat them: its categories and each category's counts equal the database's.
TEST_P(TabCountTest, ManyDistinctAnswersCountAsTheDatabaseDoes)
{
    std::vector<TabItemRow> items = {{"S1", "12345", "a,b,c,d,e"}, {"AX", "", "", 1}};
    items[1].axis1 = 1;
    Items(items);
    std::vector<std::vector<std::string>> rows;
    srand(11);
    for (int r = 0; r < 1500; r++) {
        char axis[8];
        snprintf(axis, sizeof axis, "v%03d", r * 7 % 300);
        int v = rand() % 7;
        rows.push_back({v == 0 ? "" : v == 6 ? "*" : std::string(1, (char)('0' + v)), axis});
    }
    Answers({"S1", "AX"}, rows);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabLoadAxes(), 1) << DbBoxes();
    EXPECT_EQ(TabAxisAt(1)->count, 300);
    EXPECT_EQ(std::string(TabAxisAt(1)->categories).substr(0, 15), "v000,v001,v002,");
    for (const char *category : {"v000", "v257", "v299"}) {
        ASSERT_EQ(TabFilterAnswers(0, category, "", 1), 0) << category;
        TabCount(1);
        std::string raw = Raw("select " + TabIdent(kind(), "S1") + ", count(*) from " + TabIdent(kind(), "ANS") +
                              " where " + TabIdent(kind(), "AX") + " = '" + category + "' group by 1 order by 1");
        EXPECT_EQ(CellCountsOfFirst(), raw) << category;
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// Short and long answers mixed in one column, repeated row after row and past 256 distinct values: every
// category's counts equal the database's.
TEST_P(TabCountTest, ShortAndLongAnswersInOneColumnCountAsTheDatabaseDoes)
{
    std::vector<TabItemRow> items = {{"S1", "12345", "a,b,c,d,e"}, {"AX", "", "", 1}};
    items[1].axis1 = 1;
    Items(items);
    std::vector<std::vector<std::string>> rows;
    srand(13);
    for (int r = 0; r < 1600; r++) {
        char axis[32];
        int n = r / 4 % 100; // a short value twice in a row, a long one and a short one
        snprintf(axis, sizeof axis, r % 4 < 2 ? "s%03d" : r % 4 == 2 ? "answer %03d" : "%03d", n);
        int v = rand() % 7;
        rows.push_back({v == 0 ? "" : v == 6 ? "*" : std::string(1, (char)('0' + v)), axis});
    }
    Answers({"S1", "AX"}, rows);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabLoadAxes(), 1) << DbBoxes();
    EXPECT_EQ(TabAxisAt(1)->count, 300);
    EXPECT_EQ(Raw("select count(distinct " + TabIdent(kind(), "AX") + ") from " + TabIdent(kind(), "ANS")), "300,;");
    for (const char *category : {"s000", "s099", "answer 000", "answer 057", "answer 099"}) {
        ASSERT_EQ(TabFilterAnswers(0, category, "", 1), 0) << category;
        TabCount(1);
        std::string raw = Raw("select " + TabIdent(kind(), "S1") + ", count(*) from " + TabIdent(kind(), "ANS") +
                              " where " + TabIdent(kind(), "AX") + " = '" + category + "' group by 1 order by 1");
        EXPECT_EQ(CellCountsOfFirst(), raw) << category;
    }
}

TEST_P(TabCountTest, LoadingKeepsItsLimits)
{
    // No survey items: the system's message, then the button that makes them.
    Items({});
    EXPECT_EQ(TabLoadQuestions(), -1);
    EXPECT_EQ(RecorderBoxesText(),
              "|“調査項目”（質問や選択肢等）が登録されていません。\n"
              "「調査項目」ボタンで開く画面の［転送入力］で、シートの項目を調査項目に取り込んでください。\n");
    RecorderClear();
    // 201 rows: one message, 200 questions.
    std::vector<TabItemRow> many(201, TabItemRow{"", "12", "A,B"});
    for (int i = 0; i < 201; i++)
        many[i].name = "N" + std::to_string(i + 1);
    Items(many);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    EXPECT_EQ(TabQuestionCount(), 200);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text,
              "回答数（ｶｳﾝﾄ対象の項目数）が“200”を越えています。〔調査項目〕の内容を確認してください。");
    RecorderClear();

    // 桁数 0 becomes 4, then the widest label, at least 6; a choice width wins over both.
    std::vector<TabItemRow> digits = {{"D1", "12", "A,B"}, {"D2", "12", "ABCDEFGHIJ,B"}, {"D3", "12", "A,B"}};
    digits[2].digits = 8;
    Items(digits);
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    EXPECT_EQ(TabQuestionAt(1)->digits, 6);
    EXPECT_EQ(TabQuestionAt(2)->digits, 10);
    EXPECT_EQ(TabQuestionAt(3)->digits, 8);
    g_survey.choiceWidth = 4;
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    EXPECT_EQ(TabQuestionAt(2)->digits, 4);
    EXPECT_EQ(TabQuestionAt(2)->labelRows, 3);
    g_survey.choiceWidth = 0;

    // Empty codes and choices come from the item's count table; labels of 6001 bytes are refused.
    Items({{"T1", "", ""}, {"T2", "", ""}, {"T3", "", ""}});
    auto countTable = [&](const char *name, int rows, int labelSize) {
        std::vector<std::vector<std::string>> data;
        for (int r = 1; r <= rows; r++)
            data.push_back({std::to_string(r), std::string(labelSize, 'x')});
        ASSERT_EQ(TabWriteAnswers(base.c_str(), db, kind(), name, {"CODE", "DATA"}, data), 0) << DbBoxes();
    };
    countTable("T1", 3, 2);
    countTable("T2", 600, 9);  // 600 labels of 9 bytes and a comma: 5999 bytes
    countTable("T3", 30, 200); // 6029 bytes
    RecorderClear();
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    EXPECT_STREQ(TabQuestionAt(1)->codes, "1,2,3");
    EXPECT_STREQ(TabQuestionAt(1)->choices, "xx,xx,xx");
    EXPECT_EQ(TabQuestionAt(2)->choiceCount, 512); // 600 codes cut at a whole code
    EXPECT_EQ(TabQuestionAt(3)->codes[0], '\0');
    ASSERT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text,
              "“T2”のカウントデータは、2047バイト・512個を超えています。\n超えた分は集計しません。");
    EXPECT_EQ(RecorderBoxes()[1].text, "選択肢は、6000バイト以内で設定してください。");
}

TEST_P(TabCountTest, BadNamesAndMissingColumnsCountNothing)
{
    Items({{"Q1", "12", "A,B"}, {"Q2", "12", "A,B"}});
    Answers({"Q1"}, {{"1"}, {"2"}});
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    // Q2 is no column of the answers: reported, and no other column counted in its place.
    EXPECT_EQ(TabPositionAnswers(0, 0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "フィールド“Q2”は、テーブル“ANS”に存在しません。");
    TabCount(1);
    EXPECT_EQ(Counts(1), "0 0 0 0 | 0 0 0");
    RecorderClear();

    // A name with a quote, a blank or a sign is refused before any SQL; the loaded questions stay.
    for (const char *bad : {"Q\"1", "Q 1", "Q1;--"}) {
        Items({{"Q1", "12", "A,B"}, {bad, "12", "A,B"}});
        EXPECT_EQ(TabLoadQuestions(), -1) << bad;
        ASSERT_EQ(RecorderBoxes().size(), 1u) << bad << DbBoxes();
        EXPECT_EQ(RecorderBoxes()[0].text,
                  std::string("項目名“") + bad +
                      "”は、テーブル名・項目名に使用できません。\n“半角カッコ”および“記号”“空白”は使用できません。");
        EXPECT_STREQ(TabQuestionAt(2)->name, "Q2");
        RecorderClear();
    }
    // A name whose trail byte is 0x5C ("ソ", "表") is a name like any other.
    Items({{"ソ表", "12", "A,B"}});
    Answers({"ソ表"}, {{"1"}, {"\x01\x02"}, {"2"}});
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabPositionAnswers(0, 0), 0) << DbBoxes();
    TabCount(1);
    EXPECT_EQ(Counts(1), "2 1 1 0 | 3 0 0"); // binary bytes: a respondent without a hit
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// Answers of many rows (handed over in blocks while the next are fetched) count as the database counts them;
// answers whose read fails part-way (a view whose row filter fails at row 5500 of 6000) are reported and
// nothing of them is counted.
TEST_P(TabCountTest, ManyRowsCountAsTheDatabaseDoesAndAReadFailingPartWayCountsNothing)
{
    Items({{"S1", "12345", "a,b,c,d,e"}, {"S2", "12", "A,B"}});
    std::vector<std::vector<std::string>> rows;
    srand(5);
    for (int r = 1; r <= 6000; r++) {
        int v = rand() % 7;
        rows.push_back({v == 0 ? "" : v == 6 ? "*" : std::string(1, (char)('0' + v)), r % 3 ? "1" : "2"});
    }
    Answers({"S1", "S2"}, rows); // ID "000001" on
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabPositionAnswers(0, 0), 0) << DbBoxes();
    EXPECT_EQ(TabAnswerRowCount(), 6000);
    TabCount(1);
    std::string s1 = TabIdent(kind(), "S1"), id = TabIdent(kind(), "ID"), answers = TabIdent(kind(), "ANS");
    EXPECT_EQ(CellCountsOfFirst(), Raw("select " + s1 + ", count(*) from " + answers + " group by 1 order by 1"));
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();

    std::string failing = kind() == DB_KIND_SERVER ? "case when " + id + " = '005500' then 1 / (cast(" + id +
                                                         " as int) - 5500) = 0 else true end"
                                                   : "case when " + id + " = '005500' then abs(cast(" + id +
                                                         " as integer) - 5500 - 9223372036854775807 - 1) "
                                                         "else 1 end";
    ASSERT_EQ(Raw("create view " + TabIdent(kind(), "ANSBAD") + " as select * from " + answers + " where " + failing),
              "");
    TabSetAnswerTable(base.c_str(), db, "ANSBAD");
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    EXPECT_EQ(TabPositionAnswers(0, 0), -1);
    EXPECT_FALSE(RecorderBoxes().empty()) << "the failed read is reported";
    EXPECT_EQ(TabAnswerRowCount(), -1);
    TabClearCellSet();
    TabCount(1);
    EXPECT_EQ(Counts(1), "0 0 0 0 | 0 0 0");
    Raw("drop view " + TabIdent(kind(), "ANSBAD"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TabCountTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
