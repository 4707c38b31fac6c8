// The survey tables of a definition file: items taken over from a sheet's TESK_FLD rows, the question text
// clean-up and the choice columns, the widening upgrades (real and once), the answer table's .spc from screen
// "101", and the checks of the definition file and the answer source.
#include "common/str.h"
#include "framework/screen/scr.h"
#include "ocr/sheet/sht_tables.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_deffile.h"
#include "tabulation/tab_survey.h"
#include "tabulation/tab_transfer.h"
#include "tests/db/db_test_util.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <windows.h>
#include <cstdio>

class TabSurveyTest : public DbTest
{
  protected:
    void SetUp() override
    {
        char home[MAX_PATH]; // the program folder is named from the folder the tests start in
        GetCurrentDirectoryA(sizeof home, home);
        DbTest::SetUp();
        for (const char *spc : {"TESKDATA.SPC", "FSCRTBL3.SPC", "調査項目.SPC", "調査定義.SPC"})
            ASSERT_TRUE(CopyFileA((std::string(home) + "\\" + NT_BIN_DIR + "\\" + spc).c_str(),
                                  (folder + "\\" + spc).c_str(), FALSE))
                << spc;
        db_setserver(DB_KIND_JET, 7, "");
        ScrSetProgName("NaloKorve"); // a program that works in its current folder: this test's own
        ScrPrepareWorkFolder();
        TabResetState();
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder.c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "SURVEY");
        StrCopy(g_tab.sheetCode, sizeof g_tab.sheetCode, "0001");
        g_tab.progMode = 1;
    }
    void TearDown() override
    {
        if (g_survey.transferSource > 0)
            db_close(g_survey.transferSource);
        DbTest::TearDown();
    }
    int Open(const char *table, const char *section, const char *spc = "TESKDATA")
    {
        int h = db_open(folder.c_str(), "SURVEY", table, DB_KIND_JET, spc, section, "");
        EXPECT_GT(h, 0) << DbBoxes();
        return h;
    }
    // The 調査項目 rows read back on a connection of their own: "code name codes|choices|question" lines.
    std::string Items()
    {
        int h = db_openx(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
        std::string out;
        for (int rc = h > 0 ? db_toppos(h, "\"質問コード\"") : -1; rc == 0; rc = db_nread(h))
            out += std::string(db_getstr(h, "質問コード")) + " " + db_getstr(h, "項目名") + " " +
                   db_getstr(h, "カウントデータ") + "|" + db_getstr(h, "選択肢") + "|" + db_getstr(h, "質問内容") +
                   "\n";
        if (h > 0)
            db_close(h);
        return out;
    }
};

struct SheetRow {
    const char *area, *name, *edit, *title, *overlay, *conversion, *kinds;
    int start, count;
    const char *background = "";
};

// The sheet: what is taken over, what is skipped, and a last item whose overlay field is too long.
static const std::vector<SheetRow> SHEET = {
    {"0001", "NAME", "ﾁｪｯｸ", "性別|　 は", "男,女", "", "", 1, 3},
    {"0002", "LOGO", "BMAP", "ロゴ", "", "", "", -1, 0},
    {"0003", "ID", "半角", "番号", "", "", "", -1, 0},
    {"0004", "FREE", "全角", "自由記述", "", "", "0000100000", -1, 0},
    {"0005", "SKIP", "ﾁｪｯｸ", "満足度・・", "A,^B,C", "", "", -1, 0},
    {"0006", "CONV", "ﾁｪｯｸ", "ポタ", "x,y", "1=A,2=B", "", -1, 0},
    {"0007", "MARK", "ﾁｪｯｸ", "はい", "はい", "", "", -1, 0, "Ｍ"},
    {"0008", "LONG", "ﾁｪｯｸ", "長い", "", "", "", -1, 0},
    {"T001", "TEXT", "全角", "見出し", "", "", "", -1, 0},
};

TEST_F(TabSurveyTest, SheetItemsAreTakenOverAsTheSheetDefinesThem)
{
    int fields = Open("TESK_FLD", "TESK_FLD");
    for (const SheetRow &r : SHEET) {
        db_clear(fields);
        db_setstr(fields, "ＯＣＲコード", "0001");
        db_setstr(fields, "領域コード", r.area);
        db_setstr(fields, "領域名", r.name);
        db_setstr(fields, "編集", r.edit);
        db_setstr(fields, "タイトル", r.title);
        ShtSetSplitText(fields, "重ね文字",
                        strcmp(r.name, "LONG") == 0 ? (std::string(256, 'x') + ",y").c_str() : r.overlay);
        db_setstr(fields, "変換条件", r.conversion);
        db_setstr(fields, "有効文字種", r.kinds);
        db_setstr(fields, "背景色", r.background);
        db_setint(fields, "配列開始", r.start);
        db_setint(fields, "配列個数", r.count);
        db_setint(fields, "少数部桁数", 1);
        ASSERT_EQ(db_write(fields), 0) << DbBoxes();
    }
    db_close(fields);
    int index = Open("TESK_IDX", "TESK_IDX");
    db_clear(index);
    db_setstr(index, "ＯＣＲコード", "0001");
    db_setstr(index, "ＩＤＸコード", "0001");
    db_setstr(index, "項目名", "ID");
    ASSERT_EQ(db_write(index), 0);
    db_close(index);

    int items = Open("調査項目", "調査項目", "調査項目");
    g_survey.transferSource = db_openx(folder.c_str(), "SURVEY", "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD",
                                       "select * from TESK_FLD where ＯＣＲコード in ('0001','0002')");
    StrCopy(g_survey.fillText, sizeof g_survey.fillText, "・");
    g_survey.fillFlag = 1;
    RecorderScriptAnswer(IDYES);
    ASSERT_EQ(TabTransferSheetRows(items), 0) << DbBoxes();
    db_close(items);
    EXPECT_EQ(Items(), "001 NAME01 12|男,女|性別は\n"
                       "002 NAME02 12|男,女|性別は\n"
                       "003 NAME03 12|男,女|性別は\n"
                       "004 SKIP 13|A,C|満足度\n"     // "^B" left out with its code; the fill removed
                       "005 CONV A,B|x,y|ポタ\n"      // trail bytes 0x7C and 0x5E kept
                       "006 MARK はい|は,い|はい\n"); // commas between characters
    ASSERT_EQ(RecorderBoxes().size(), 3u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[1].text,
              "下記のような“255”バイトを超える「選択肢」は転送できません。\n" + std::string(255, 'x'));
    EXPECT_EQ(RecorderBoxes()[2].text,
              "6件の質問項目を転送入力しました。\n集計対象外の質問項目は、画面上部の[×]のボタンで削除してください。");

    // Again: the rows there are counted and replaced only when the user agrees.
    RecorderClear();
    items = Open("調査項目", "調査項目", "調査項目");
    RecorderScriptAnswer(IDYES);
    RecorderScriptAnswer(IDNO);
    EXPECT_EQ(TabTransferSheetRows(items), -1);
    db_close(items);
    ASSERT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[1].text,
              "6 件のデータが既に登録されています。\n登録データを全て削除して入力を行いますか？");
    EXPECT_NE(Items().find("006 MARK"), std::string::npos);
}

// Each form of what a check field takes is taken over as the reading stores it, and the answers so stored
// are counted: the box's number, one character a choice, a comma list, the choice's own text ("〃", over a
// comma list and over characters printed one a box), pairs, and a question answered twice a row.
TEST_F(TabSurveyTest, EveryFormOfWhatACheckTakesIsTakenOverAndCountedAsRead)
{
    struct Case {
        const char *overlay, *convert;
        int boxes, most;
        const char *codes, *choices;
        const char *answers[3]; // as the reading stores them
        const char *hits;       // hits of each code
    } cases[] = {
        {"A,B,C,D", "", 4, 1, "1234", "A,B,C,D", {"2", "1", "2"}, "1 2 0 0"},
        {"abc", "", 3, 1, "abc", "a,b,c", {"b", "b", "c"}, "0 2 1"},
        {"A,B,C,D", "abcd", 4, 2, "abcd", "A,B,C,D", {"ac", "b", ""}, "1 1 1 0"},
        {"A,B,C,D", "1,2,3,4", 4, 1, "1,2,3,4", "A,B,C,D", {"2", "4", "2"}, "0 2 0 1"},
        {"M,F", "男性,女性", 2, 1, "男性,女性", "M,F", {"女性", "男性", "女性"}, "1 2"},
        {"男,女", "〃", 2, 1, "男,女", "男,女", {"男", "女", "女"}, "1 2"},
        {"ABC", "〃", 3, 1, "ABC", "A,B,C", {"C", "A", "C"}, "1 0 2"},
        {"A,B", "1=男,2=女", 2, 1, "男,女", "A,B", {"女", "女", "男"}, "1 2"},
    };
    int fields = Open("TESK_FLD", "TESK_FLD");
    std::vector<std::string> columns;
    int n = 0;
    for (const Case &c : cases) {
        char area[8], name[8];
        snprintf(area, sizeof area, "%04d", ++n);
        snprintf(name, sizeof name, "Q%d", n);
        columns.push_back(name);
        db_clear(fields);
        db_setstr(fields, "ＯＣＲコード", "0001");
        db_setstr(fields, "領域コード", area);
        db_setstr(fields, "領域名", name);
        db_setstr(fields, "編集", "ﾁｪｯｸ");
        db_setstr(fields, "タイトル", name);
        ShtSetSplitText(fields, "重ね文字", c.overlay);
        ShtSetSplitText(fields, "変換条件", c.convert);
        db_setstr(fields, "背景色", "→");
        db_setint(fields, "文字数", c.boxes);
        db_setint(fields, "配列開始", -1);
        db_setint(fields, "少数部桁数", c.most);
        ASSERT_EQ(db_write(fields), 0) << DbBoxes();
    }
    db_close(fields);
    int items = Open("調査項目", "調査項目", "調査項目");
    g_survey.transferSource = db_openx(folder.c_str(), "SURVEY", "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD",
                                       "select * from TESK_FLD where ＯＣＲコード in ('0001','0002')");
    RecorderScriptAnswer(IDYES);
    ASSERT_EQ(TabTransferSheetRows(items), 0) << DbBoxes();
    db_close(items);
    std::string taken = Items();
    n = 0;
    for (const Case &c : cases) {
        char line[128];
        snprintf(line, sizeof line, "%03d Q%d %s|%s|Q%d\n", n + 1, n + 1, c.codes, c.choices, n + 1);
        EXPECT_NE(taken.find(line), std::string::npos) << line << taken;
        n++;
    }

    std::vector<std::vector<std::string>> rows(3);
    for (int r = 0; r < 3; r++) {
        for (const Case &c : cases)
            rows[r].push_back(c.answers[r]);
    }
    StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, folder.c_str());
    StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, "SURVEY");
    ASSERT_EQ(TabWriteAnswers(folder.c_str(), "SURVEY", DB_KIND_JET, "ANS", columns, rows), 0) << DbBoxes();
    TabSetAnswerTable(folder.c_str(), "SURVEY", "ANS");
    TabSetOutputKind(1);
    TabSetCountColumns(0, 0);
    RecorderClear();
    ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
    ASSERT_EQ(TabPositionAnswers(0, 0), 0) << DbBoxes();
    n = 0;
    for (const Case &c : cases) {
        ASSERT_EQ(TabCount(++n), 0);
        const TabCountSet &set = TabCountSetAt(TAB_SET_CELL);
        std::string hits;
        for (int i = 1; i <= TabQuestionAt(n)->choiceCount; i++)
            hits += (i > 1 ? " " : "") + std::to_string((int)set.hits[n][i]);
        EXPECT_EQ(hits, c.hits) << c.overlay << " / " << c.convert;
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_F(TabSurveyTest, TextsAndChoicesKeepWholeCharacters)
{
    g_survey.fillFlag = 0;
    char text[256];
    StrCopy(text, sizeof text, "ポイント|　 は|タ");
    TabCleanQuestionText(text);
    EXPECT_STREQ(text, "ポイントはタ");

    int items = Open("調査項目", "調査項目", "調査項目");
    std::string wide;
    while (wide.size() < 800)
        wide += "あ";
    struct Case {
        std::string text;
        size_t first, second, third;
    } cases[] = {
        {std::string(255, 'a'), 255, 0, 0},
        {std::string(254, 'a') + "あ", 254, 2, 0},                  // 256 bytes: the character is not cut at 255
        {std::string(1, 'a') + wide.substr(0, 764), 255, 254, 254}, // 765 bytes: the last character dropped
        {std::string(1, 'a') + wide, 255, 254, 254},                // past 765 bytes: cut
    };
    for (const Case &c : cases) {
        TabSetChoiceColumns(items, c.text.c_str());
        EXPECT_EQ(strlen(db_getstr(items, "選択肢")), c.first);
        EXPECT_EQ(strlen(db_getstr(items, "選択肢２")), c.second);
        EXPECT_EQ(strlen(db_getstr(items, "選択肢３")), c.third);
    }
    db_close(items);
}

// A new survey: the upgrade before the items list opens makes 調査項目 with every column, and the survey
// settings open on their first row, without a message.
TEST_F(TabSurveyTest, ANewSurveysTablesAreMadeWhenFirstUsed)
{
    ASSERT_EQ(TabUpgradeItemTable(), 0) << DbBoxes();
    ASSERT_EQ(TabOpenSurveyDef(), 0) << DbBoxes();
    TabCloseSurveyDef();
    int def = db_openx(folder.c_str(), "SURVEY", "調査定義", DB_KIND_JET, "", "", "");
    ASSERT_GT(def, 0) << DbBoxes();
    ASSERT_EQ(db_toppos(def, "\"調査コード\""), 0);
    EXPECT_STREQ(db_getstr(def, "調査コード"), "01");
    db_close(def);
    int t = db_openx(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "", "", "");
    ASSERT_GT(t, 0) << DbBoxes();
    EXPECT_GT(db_colpos(t, "改頁14"), 0);
    EXPECT_GT(db_colpos(t, "選択肢３"), 0);
    db_close(t);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_F(TabSurveyTest, WideningsChangeTheTableOnceAndKeepItsRows)
{
    int h = db_connect(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET);
    ASSERT_EQ(db_runsql(h,
                        "create table \"調査項目\" (\"質問コード\" varchar(3) primary key, \"項目名\" varchar(30), "
                        "\"カウントデータ\" varchar(200), \"改頁01\" smallint)",
                        1),
              0);
    ASSERT_EQ(db_runsql(h, "insert into \"調査項目\" values ('001', 'Q1', '123', 0)", 1), 0);
    ASSERT_EQ(db_runsql(h,
                        "create table \"調査定義\" (\"調査コード\" varchar(2) primary key, \"集計テーブル名\" "
                        "varchar(60), \"調査名\" varchar(50), \"チェック04\" smallint, \"チェック06\" smallint)",
                        1),
              0);
    db_disconn(h);
    ASSERT_EQ(TabUpgradeItemTable(), 0) << DbBoxes();
    ASSERT_EQ(TabWidenCountData(), 0) << DbBoxes();
    ASSERT_EQ(TabWidenSurveyName(), 0) << DbBoxes();
    // Read back on fresh connections: the columns widened and added, the row kept.
    auto width = [&](const char *table, const char *column) {
        int t = db_openx(folder.c_str(), "SURVEY", table, DB_KIND_JET, "", "", "");
        int w = t > 0 ? db_fldlen(t, column) : -1;
        if (t > 0)
            db_close(t);
        return w;
    };
    EXPECT_EQ(width("調査項目", "カウントデータ"), 255);
    EXPECT_EQ(width("調査定義", "調査名"), 255);
    int t = db_openx(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "", "", "");
    ASSERT_GT(t, 0);
    EXPECT_GT(db_colpos(t, "印字14"), 0);
    EXPECT_GT(db_colpos(t, "選択肢３"), 0);
    ASSERT_EQ(db_toppos(t, "\"質問コード\""), 0);
    EXPECT_STREQ(db_getstr(t, "カウントデータ"), "123");
    db_close(t);
    // The next start finds the wide column and leaves the table as it is.
    ASSERT_EQ(TabWidenCountData(), 0);
    ASSERT_EQ(TabUpgradeItemTable(), 0);
    EXPECT_EQ(width("調査項目", "カウントデータ"), 255);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_F(TabSurveyTest, DefinitionFileAndAnswerSourceAreCheckedFirst)
{
    // No file, a file that is no database, a database without TESK_PAP's sheet row.
    g_tab.defDatabase[0] = '\0';
    g_tab.progMode = 2;
    EXPECT_EQ(TabCheckSurveyFile(), -1);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "NOFILE");
    EXPECT_EQ(TabCheckSurveyFile(), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    // Each names the button that chooses or makes a definition file.
    EXPECT_EQ(
        RecorderBoxes()[0].text,
        "処理を行う定義ファイルが選択されていません。\n「定義ファイル選択」ボタンを押して、ファイルを選択してください。"
        "\n（新しく作る場合は「ファイル名」に名前を入力して［開く］を押します）");
    EXPECT_EQ(RecorderBoxes()[1].text,
              "フォルダ“" + folder +
                  "”に“NOFILE.mdb”は、存在しません。\n移動、または、削除された可能性があります。\n"
                  "「定義ファイル選択」ボタンで選び直すか、新しい名前を入力して作成してください。");
    RecorderClear();
    g_tab.progMode = 1;
    Write("BROKEN.mdb", "this is no database");
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "BROKEN");
    EXPECT_EQ(TabCheckSurveyFile(), 0);
    EXPECT_EQ(TabCheckAnswerSource(), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes().back().text,
              "「BROKEN」は、シートの定義がされていません。\n"
              "「定義ファイル選択」で新しい名前を入力すると、シートの定義を持つ定義ファイルが作成されます。");
    RecorderClear();

    // The sheet row names the answers; a bare database name goes into the program's data folder.
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "SURVEY");
    int paper = Open("TESK_PAP", "TESK_PAP");
    db_clear(paper);
    db_setstr(paper, "ＯＣＲコード", "0001");
    db_setstr(paper, "データベースＪ", (folder + "\\ANSWERS.MDB").c_str());
    db_setstr(paper, "テーブル", "回答");
    ASSERT_EQ(db_write(paper), 0);
    db_close(paper);
    ASSERT_EQ(TabCheckAnswerSource(), 0) << DbBoxes();
    EXPECT_EQ(std::string(g_survey.answerFolder), folder);
    EXPECT_STREQ(g_survey.answerDatabase, "ANSWERS");
    EXPECT_STREQ(g_survey.answerTable, "回答");

    // An answer table name that cannot be one is refused before any SQL or file uses it.
    paper = db_openx(folder.c_str(), "SURVEY", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    ASSERT_EQ(db_toppos(paper, "\"ＯＣＲコード\""), 0);
    db_setstr(paper, "テーブル", "a\"; drop");
    ASSERT_EQ(db_rewrite(paper), 0);
    db_setstr(paper, "データベースＪ", "");
    char path[MAX_PATH];
    EXPECT_EQ(TabDefaultJoinDbPath(paper, path), 1);
    EXPECT_EQ(std::string(path), std::string(ScrProgramFolder()) + "\\data\\JOINDBS.MDB");
    db_close(paper);
    EXPECT_EQ(TabCheckAnswerSource(), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "テーブル“a\"; drop”は、テーブル名・項目名に使用できません。\n"
                                       "“半角カッコ”および“記号”“空白”は使用できません。");
}

TEST_F(TabSurveyTest, AnswerSpcComesFromTheEntryScreenRows)
{
    int fields = Open("S_FIELD", "FLDTBL", "FSCRTBL3");
    const char *names[][2] = {{"0001", "ID"}, {"0002", "性別"}, {"0003", "満足度"}};
    for (auto &n : names) {
        db_clear(fields);
        db_setstr(fields, "SCRCODE", "101");
        db_setstr(fields, "FLDCODE", n[0]);
        db_setstr(fields, "FLDNAME", n[1]);
        db_setint(fields, "FLDRMSU", 6);
        ASSERT_EQ(db_write(fields), 0) << DbBoxes();
    }
    db_close(fields);
    StrCopy(g_survey.answerTable, sizeof g_survey.answerTable, "回答");
    ASSERT_EQ(TabWriteAnswerSpc(), 0) << DbBoxes();
    FILE *file = fopen((folder + "\\回答.spc").c_str(), "rb"); // this test's folder is the work folder
    ASSERT_TRUE(file);
    char buffer[1024];
    std::string text(buffer, fread(buffer, 1, sizeof buffer, file));
    fclose(file);
    EXPECT_EQ(text, "FIELD\n\"\",\"char*\",\"ID\",6,0,0,\"\",6\n\"\",\"char*\",\"性別\",6,0,0,\"\",6\n"
                    "\"\",\"char*\",\"満足度\",6,0,0,\"\",6\nINDEX\n\"ID\",\"\"\nEND\n");
}
