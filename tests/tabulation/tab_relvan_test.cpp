// Count tables of one item on every database kind: the code width refused outside 1 to 30, the definition
// file against its expected text, the question for a table not made yet, and RELVAN started by its full
// path in the work folder with the words it reads (a stand-in program records them).
#include "common/str.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_relvan.h"
#include "tabulation/tab_survey.h"
#include "tests/db/db_test_util.h"
#include "tests/support/test_window.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <windows.h>

class TabRelvanTest : public DbKindTest
{
  protected:
    void SetUp() override
    {
        GetCurrentDirectoryA(sizeof home, home);
        // The program folder (where RELVAN is looked for) is the test program's own, as for NaloTerb's.
        ASSERT_EQ(ScrStartup(TestMainWindow("TabRelvanTestMain", DefWindowProcA)), 0);
        ASSERT_STRNE(ScrProgramFolder(), "");
        DbTest::SetUp();
        if (kind() == DB_KIND_SERVER && !UseServer())
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        char server[DB_NAME_SIZE], user[DB_NAME_SIZE], password[DB_NAME_SIZE];
        db_getlogin(server, user, password);
        db_setserver(kind(), 7, server);
        ScrSetProgName("NaloKorve");
        ScrPrepareWorkFolder();
        TabResetState();
        StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder,
                kind() == DB_KIND_SERVER ? "C:\\x" : folder.c_str());
        StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, "trelvan");
        RecorderClear();
        if (kind() == DB_KIND_SERVER) {  // the count table of an earlier run on the shared server
            RecorderScriptAnswer(IDYES); // the database is made on the first run
            int h = db_connect("", "trelvan", "性別", kind());
            ASSERT_GT(h, 0) << DbBoxes();
            db_runsql(h, ("drop table if exists " + TabIdent(kind(), "性別")).c_str(), 1);
            db_disconn(h);
            RecorderClear();
        }
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(folder.c_str());
        DeleteFileA(relvan.c_str());
        DbTest::TearDown();
    }
    std::string ReadFile(const std::string &name)
    {
        FILE *file = fopen((folder + "\\" + name).c_str(), "rb");
        if (!file)
            return "(none)";
        char buffer[2048];
        std::string text(buffer, fread(buffer, 1, sizeof buffer, file));
        fclose(file);
        return text;
    }
    void InstallFakeRelvan()
    {
        relvan = std::string(ScrProgramFolder()) + "\\RELVAN.EXE";
        ASSERT_TRUE(CopyFileA((std::string(home) + "\\fake_relvan.exe").c_str(), relvan.c_str(), FALSE)) << relvan;
    }
    // The call the stand-in recorded, waited for up to 20 s.
    std::string RelvanCall()
    {
        for (int i = 0; i < 200 && ReadFile("RELVAN_CALL.TXT") == "(none)"; i++)
            Sleep(100);
        return ReadFile("RELVAN_CALL.TXT");
    }
    char home[MAX_PATH];
    std::string relvan;
};

TEST_P(TabRelvanTest, CountSpcCarriesTheCodeWidth)
{
    struct Case {
        int width, display;
    };
    for (Case c : {Case{1, 4}, Case{2, 4}, Case{3, 3}, Case{30, 30}}) {
        SCOPED_TRACE(c.width);
        ASSERT_EQ(TabWriteCountSpc("性別", c.width), 0);
        char expected[512];
        snprintf(expected, sizeof expected,
                 "FIELD\n\"ｺｰﾄﾞ\",\"char*\",\"CODE\",%d,0,0,\"\",%d\n\"選　択　肢\",\"char*\",\"DATA\",40,0,0,\"\",40\n"
                 "INDEX\n\"CODE\",\"\"\nEND\n",
                 c.width, c.display);
        EXPECT_EQ(ReadFile("性別.spc"), expected);
    }
}

TEST_P(TabRelvanTest, WidthsOutsideOneToThirtyAndFilledChoicesAreRefused)
{
    InstallFakeRelvan();
    for (const char *width : {"0", "31", "", "x"}) {
        RecorderClear();
        EXPECT_EQ(TabEditCountTable("性別", width, ""), -1) << width;
        ASSERT_EQ(RecorderBoxes().size(), 1u);
        EXPECT_NE(RecorderBoxes()[0].text.find("「カウントデータ」の桁数(1～30)"), std::string::npos);
    }
    // No table yet: filled choices are refused, empty ones asked about; "no" writes nothing.
    RecorderClear();
    EXPECT_EQ(TabEditCountTable("性別", "2", "男,女"), -1);
    EXPECT_NE(RecorderBoxes().back().text.find("「選択肢」の欄は空白にしてください。"), std::string::npos);
    RecorderScriptAnswer(IDNO);
    EXPECT_EQ(TabEditCountTable("性別", "2", ""), -1);
    EXPECT_EQ(ReadFile("性別.spc"), "(none)");
    EXPECT_EQ(ReadFile("RELVAN_CALL.TXT"), "(none)");
    // Names RELVAN cannot take as one word: refused before anything is written.
    for (const char *name : {"性 別", "a\"b", "..\\x", "a:b"}) {
        RecorderClear();
        EXPECT_EQ(TabEditCountTable(name, "2", ""), -1) << name;
        EXPECT_EQ(RecorderBoxes().size(), 1u) << name;
    }
    EXPECT_EQ(TabStartRelvan("性別", "C:\\my folder", "db"), -1);
    EXPECT_EQ(ReadFile("RELVAN_CALL.TXT"), "(none)");
}

TEST_P(TabRelvanTest, RelvanStartsInTheWorkFolderWithItsWords)
{
    InstallFakeRelvan();
    // An existing table is edited again without the question, even with filled choices.
    int h = db_connect(kind() == DB_KIND_SERVER ? "" : folder.c_str(), "trelvan", "性別", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(
        db_runsql(h, ("create table " + TabIdent(kind(), "性別") + " (CODE varchar(2), DATA varchar(40))").c_str(), 0),
        0);
    db_disconn(h);
    SetCurrentDirectoryA(home); // the work folder is not the current folder: RELVAN is started in it anyway
    RecorderClear();
    ASSERT_EQ(TabEditCountTable("性別", "2", "男,女"), 0) << DbBoxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(RelvanCall(), std::string("性別 ") + g_survey.answerFolder + "  trelvan\n" + folder + "\n");
    EXPECT_EQ(ReadFile("性別.spc").rfind("FIELD\n\"ｺｰﾄﾞ\",\"char*\",\"CODE\",2,0,0,\"\",4\n", 0), 0u);

    // Without the program: its message, and the definition file stays.
    DeleteFileA(relvan.c_str());
    RecorderClear();
    EXPECT_EQ(TabStartRelvan("性別", folder.c_str(), "trelvan"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    // The program named, with the folder it was looked for in.
    std::string where = std::string("“RELVAN.EXE”がプログラムのフォルダ“") + ScrProgramFolder() + "”にありません。";
    EXPECT_EQ(RecorderBoxes()[0].text, "起動するプログラムが設定されていません。\n" + where);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TabRelvanTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
