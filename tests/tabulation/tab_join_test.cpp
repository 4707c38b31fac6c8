// Join mode on every database kind: a time series stacked with its identifiers, a multi-sheet join by key,
// a failed run that leaves the previous survey whole, and the refusals of the source check. Everything
// written is read back on connections of the test's own.
#include "common/str.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_join.h"
#include "tabulation/tab_survey.h"
#include "tests/db/db_test_util.h"
#include "tests/support/test_files.h"
#include "tests/tabulation/tab_join_fixture.h"
#include <windows.h>
#include <functional>

class TabJoinTest : public DbKindTest
{
  protected:
    void SetUp() override
    {
        char home[MAX_PATH];
        GetCurrentDirectoryA(sizeof home, home);
        DbTest::SetUp();
        // The sources' paths go into the definition file's 120-byte column: the test works in a short
        // folder, wherever the build folder lies.
        folder = TestShortFolder(folder.substr(folder.rfind('\\') + 1).c_str());
        SetCurrentDirectoryA(folder.c_str());
        db_setdir(folder.c_str());
        for (const char *spc : {"TESKDATA.SPC", "FSCRTBL3.SPC", "調査項目.SPC", "調査定義.SPC"})
            ASSERT_TRUE(CopyFileA((std::string(home) + "\\" + NT_BIN_DIR + "\\" + spc).c_str(),
                                  (folder + "\\" + spc).c_str(), FALSE))
                << spc;
        if (kind() == DB_KIND_SERVER) {
            if (!UseServer())
                GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        }
        char server[DB_NAME_SIZE], user[DB_NAME_SIZE], password[DB_NAME_SIZE];
        db_getlogin(server, user, password);
        db_setserver(kind(), 7, server);
        ScrSetProgName("NaloKorve");
        ScrPrepareWorkFolder();
        TabResetState();
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder.c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "SURVEY");
        StrCopy(g_tab.sheetCode, sizeof g_tab.sheetCode, "0001");
        g_tab.progMode = 2;
        TabSetJoinKeyItem("");
        if (kind() == DB_KIND_SERVER) // earlier runs' tables on the shared server
            for (const char *db : {"tjoin_ans", "tjoin_d1", "tjoin_d2", "SURVEY"}) {
                RecorderScriptAnswer(IDYES); // a database made on the first run
                int h = db_connect("", db, "x", DB_KIND_SERVER);
                ASSERT_GT(h, 0) << DbBoxes();
                for (const char *t : {"回答", "回答_NEW", "OUT1", "OUT2", "調査項目"})
                    db_runsql(h, ("drop table if exists " + TabIdent(kind(), t)).c_str(), 1);
                db_disconn(h);
            }
        RecorderClear();
        if (kind() == DB_KIND_SERVER)
            for (int i = 0; i < 8; i++)
                RecorderScriptAnswer(IDYES); // new server databases are created on request
    }
    std::string DataFolder() const { return kind() == DB_KIND_SERVER ? "" : folder; }

    // The definition file: join kind, answer database "tjoin_ans" and table "回答", unit "年度", the sources.
    void Survey(int joinKind, const std::vector<std::string> &sources, const std::vector<std::string> &idents = {})
    {
        int def = db_open(folder.c_str(), "SURVEY", "調査定義", DB_KIND_JET, "調査定義", "調査定義", "");
        ASSERT_GT(def, 0) << DbBoxes();
        JoinClear(def, "調査定義");
        ASSERT_EQ(JoinWriteRow(def, {{"調査コード", "01"}, {"チェック06", std::to_string(joinKind)}}), 0);
        db_close(def);
        int paper = db_open(folder.c_str(), "SURVEY", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
        JoinClear(paper, "TESK_PAP");
        ASSERT_EQ(JoinWriteRow(paper, {{"ＯＣＲコード", "0001"},
                                       {"データベースＪ", folder + "\\tjoin_ans.MDB"},
                                       {"テーブル", "回答"},
                                       {"備考", "年度"}}),
                  0);
        db_close(paper);
        int forms = db_open(folder.c_str(), "SURVEY", "FORM_SET", DB_KIND_JET, "TESKDATA", "FORM_SET", "");
        JoinClear(forms, "FORM_SET");
        for (size_t i = 0; i < sources.size(); i++) {
            char code[4]; // two characters: a 100th row sorts last as "ZZ"
            snprintf(code, sizeof code, i < 99 ? "%02d" : "ZZ", (int)i + 1);
            ASSERT_EQ(JoinWriteRow(forms, {{"FORMCODE", code},
                                           {"FORMNAME", folder + "\\" + sources[i] + ".mdb"},
                                           {"SIKIBETU", i < idents.size() ? idents[i] : ""}}),
                      0);
        }
        db_close(forms);
    }
    void Source(const JoinSourceSpec &s)
    {
        ASSERT_EQ(JoinWriteSource(folder, DataFolder(), kind(), s), 0) << DbBoxes();
    }

    // Rows of a statement read by the test's own connection to a database: values joined by "," and rows by ";".
    std::string Read(const char *database, const std::string &sql, bool jet = false)
    {
        int h = jet ? db_connect(folder.c_str(), database, "x", DB_KIND_JET)
                    : db_connect(DataFolder().c_str(), database, "x", kind());
        std::string out;
        struct Sink {
            static void Row(void *c, const char *const *v, int n)
            {
                std::string &o = *(std::string *)c;
                for (int i = 0; i < n; i++)
                    o += std::string(i ? "," : "") + v[i];
                o += ";";
            }
        };
        if (h < 0 || db_scanrows(h, sql.c_str(), Sink::Row, &out) != 0)
            out = "error";
        if (h > 0)
            db_disconn(h);
        return out;
    }
    // Quoted as the layer quotes it (a server's names folded to lower case, double-byte characters whole).
    std::string Ident(const char *name)
    {
        char quoted[128];
        return DbQuoteIdent(quoted, sizeof quoted, kind(), name) == 0 ? quoted : "";
    }
    std::string Answers(const std::string &columns)
    {
        return Read("tjoin_ans", "select " + columns + " from " + Ident("回答") + " order by " + Ident("ID"));
    }
    std::string Fields()
    {
        return Read("SURVEY", "select FLDNAME, FLDX, FLDY from S_FIELD where SCRCODE='101' order by FLDCODE", true);
    }
    int Generate()
    {
        RecorderScriptAnswer(IDYES);
        return TabGenerateJoined(33);
    }
    // A survey of two respondents generated: its answers and screen fields, which a failed run must leave.
    void FirstSurvey(std::string &answers, std::string &fields);
};

static const JoinItem KEY = {"ID", "半角", "", 4};

static JoinSourceSpec Sheet(int n, std::vector<std::vector<std::string>> rows)
{
    JoinSourceSpec s;
    s.file = "SRC" + std::to_string(n);
    s.dataDb = "tjoin_d" + std::to_string(n);
    s.table = "OUT" + std::to_string(n);
    s.items = {KEY, {n == 1 ? "A1" : "B1", "ﾁｪｯｸ", "はい,いいえ", 1}};
    s.rows = rows;
    return s;
}

void TabJoinTest::FirstSurvey(std::string &answers, std::string &fields)
{
    Source(Sheet(1, {{"0001", "1"}, {"0002", "2"}}));
    Source(Sheet(2, {{"0001", "2"}}));
    Survey(1, {"SRC1", "SRC2"});
    ASSERT_EQ(Generate(), 0) << DbBoxes();
    answers = Answers("*");
    fields = Fields();
    ASSERT_EQ(answers, "0001,1,2;0002,2,;");
}

TEST_P(TabJoinTest, TimeSeriesStacksSources)
{
    JoinSourceSpec first = Sheet(1, {{"0001", "1"}, {"0002", "2"}, {"0003", "1"}});
    JoinSourceSpec second = Sheet(2, {{"0001", "2"}, {"0002", "2"}, {"0003", "1"}});
    second.items[1].name = "A1"; // the same sheet in another period
    Source(first);
    Source(second);
    Survey(2, {"SRC1", "SRC2"}, {"2023", "2024"});
    ASSERT_EQ(Generate(), 0) << DbBoxes();
    EXPECT_EQ(Answers(Ident("ID") + "," + Ident("A1") + "," + Ident("年度")),
              "0001,1,2023;0002,2,2023;0003,1,2023;0004,2,2024;0005,2,2024;0006,1,2024;")
        << DbBoxes();
    std::string items = Read("SURVEY", "select " + Ident("項目名") + "," + Ident("カウントデータ") + "," +
                                           Ident("選択肢") + "," + Ident("チェック01") + "," + Ident("桁数") +
                                           " from " + Ident("調査項目") + " order by " + Ident("質問コード"));
    EXPECT_EQ(items, "A1,12,はい,いいえ,0,20;年度,2023,2024,2023年度,2024年度,1,6;");
    EXPECT_EQ(Fields(), "ID,2,5;A1,0,0;年度,0,0;DATTENSO,3,2;");
    EXPECT_EQ(Read("SURVEY", "select SCRDBS, SCRTBL from S_SCREEN where SCRCODE='101'", true), "tjoin_ans,回答;");
}

// A key twice in one source is written once; a key missing from a source leaves its columns empty. (Test
// names stay short: the sources' paths, under a short folder named after the test, go into a 120-byte column.)
TEST_P(TabJoinTest, MultiSheetJoinTakesEachKeyOnce)
{
    JoinSourceSpec first = Sheet(1, {{"0001", "1", "x"}, {"0001", "2", "y"}, {"0002", "2", "z"}, {"0003", "1", "w"}});
    first.extraFields = {"MEMO"};
    JoinSourceSpec second = Sheet(2, {{"0003", "2", "m"}, {"0001", "1", "n"}});
    second.extraFields = {"MEMO"}; // a screen field in both sources: taken once, from the first
    Source(first);
    Source(second);
    Survey(1, {"SRC1", "SRC2"});
    ASSERT_EQ(Generate(), 0) << DbBoxes();
    EXPECT_EQ(Answers(Ident("ID") + "," + Ident("A1") + "," + Ident("MEMO") + "," + Ident("B1")),
              "0001,1,n,1;0002,2,z,;0003,1,m,2;"); // columns of equal name come from every source
    EXPECT_EQ(Fields(), "ID,2,5;A1,0,0;MEMO,0,0;B1,0,0;DATTENSO,3,2;");

    // The transfer button of "101" makes the answers again from changed sources.
    second.rows = {{"0002", "1", "q"}};
    Source(second);
    RecorderScriptAnswer(IDYES);
    ASSERT_EQ(TabRegenerateAnswers(), 0) << DbBoxes();
    EXPECT_EQ(Answers(Ident("ID") + "," + Ident("B1")), "0001,;0002,1;0003,;");
}

// Hundreds of respondents go to the answer table several rows a statement: every row whole across the
// statements' bounds and the rows left at the end.
TEST_P(TabJoinTest, ManyRowsWhole)
{
    std::vector<std::vector<std::string>> first, second;
    std::string expected;
    for (int r = 1; r <= 250; r++) {
        char id[8];
        snprintf(id, sizeof id, "%04d", r);
        std::string a = std::to_string(r % 2 + 1), b = r % 3 ? std::to_string(r / 3 % 2 + 1) : "";
        first.push_back({id, a});
        if (!b.empty())
            second.push_back({id, b});
        expected += std::string(id) + "," + a + "," + b + ";";
    }
    Source(Sheet(1, first));
    Source(Sheet(2, second));
    Survey(1, {"SRC1", "SRC2"});
    ASSERT_EQ(Generate(), 0) << DbBoxes();
    EXPECT_EQ(Answers(Ident("ID") + "," + Ident("A1") + "," + Ident("B1")), expected);
}

TEST_P(TabJoinTest, AFailedRunLeavesThePreviousSurveyWhole)
{
    std::string answers, fields;
    ASSERT_NO_FATAL_FAILURE(FirstSurvey(answers, fields));

    // The second source's output table is gone: the run stops after the items and the screen were built.
    int paper = db_open(folder.c_str(), "SRC2", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    ASSERT_EQ(db_toppos(paper, "\"ＯＣＲコード\""), 0);
    db_setstr(paper, "データベースＪ", (folder + "\\tjoin_d2.MDB").c_str());
    db_setstr(paper, "テーブル", "NOTABLE");
    ASSERT_EQ(db_rewrite(paper), 0);
    db_close(paper);
    RecorderClear();
    EXPECT_EQ(Generate(), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(Answers("*"), answers);
    EXPECT_EQ(Fields(), fields);
    EXPECT_TRUE(DbAllSlotsFree());
}

// On the server the answers go in statements of many rows in one transaction: a row the answer table refuses
// (a value past its column's width) in the second statement leaves the previous survey whole, and no work table.
TEST_P(TabJoinTest, ARefusedRowLeavesThePreviousSurveyWhole)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "the file databases take a text past its column's width";
    std::string answers, fields;
    ASSERT_NO_FATAL_FAILURE(FirstSurvey(answers, fields));

    std::vector<std::vector<std::string>> first, second;
    size_t rows = db_bulkrows(kind(), 3) + 100;
    for (size_t r = 1; r <= rows; r++) {
        char id[8];
        snprintf(id, sizeof id, "%04d", (int)r);
        first.push_back({id, "1"});
        second.push_back({id, r == rows - 50 ? "12" : "2"}); // B1 is one character wide
    }
    Source(Sheet(1, first));
    Source(Sheet(2, second));
    RecorderClear();
    EXPECT_EQ(Generate(), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_NE(RecorderBoxes().back().text.find("元のデータはそのまま残っています。"), std::string::npos) << DbBoxes();
    EXPECT_EQ(Answers("*"), answers);
    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Read("tjoin_ans", "select count(*) from information_schema.tables where lower(table_name)='回答_new'"),
              "0;");
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_P(TabJoinTest, SourceCheckRefusals)
{
    struct Case {
        const char *what;
        int joinKind;
        std::function<void(JoinSourceSpec &)> change;
        bool missing;
        const char *message; // the start of the last message
    };
    const Case cases[] = {
        {"missing file", 1, nullptr, true, "フォーマット定義ファイル“"},
        {"empty output database", 1, [](JoinSourceSpec &s) { s.dataDb = ""; }, false, "転送元「"},
        {"key widths differ", 1, [](JoinSourceSpec &s) { s.items[0].chars = 6; }, false, "「"},
        {"answer table is a source's", 1,
         [](JoinSourceSpec &s) {
             s.dataDb = "tjoin_ans";
             s.table = "回答";
         },
         false, "出力テーブル“回答”は、転送元「"},
        {"shared item name", 1, [](JoinSourceSpec &s) { s.items[1].name = "A1"; }, false,
         "下記のテーブルに重複する「項目名」"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Source(Sheet(1, {{"0001", "1"}}));
        JoinSourceSpec second = Sheet(2, {{"0001", "1"}});
        if (c.change)
            c.change(second);
        Source(second);
        Survey(c.joinKind, {"SRC1", c.missing ? "NONE" : "SRC2"});
        RecorderClear();
        EXPECT_EQ(TabCheckSources(), -1);
        ASSERT_FALSE(RecorderBoxes().empty());
        EXPECT_EQ(RecorderBoxes().back().text.rfind(c.message, 0), 0u) << RecorderBoxes().back().text;
    }

    // 100 rows: the 100th names no file and is never read.
    std::vector<std::string> sources(99, "SRC1");
    sources.push_back("NONE");
    Survey(2, sources);
    RecorderClear();
    EXPECT_EQ(TabCheckSources(), 1) << DbBoxes();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TabJoinTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
