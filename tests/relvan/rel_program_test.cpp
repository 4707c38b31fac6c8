// RELVAN.exe started as a process the way NaloTerb starts it: by its full path, with the work folder as the
// current folder and the words "<item> <folder>  <database>". The work folder holds the screen database,
// the settings files and the count table's definition file; the count table is made by this test on the
// file database kinds 1 and 4 and on the test server (kind 2). Message boxes of RELVAN are real dialogs,
// answered here by their buttons. Every wait has a limit; a program that does not end is killed.
#include "db/db.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_survey.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_input.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_windows.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

static const char *const DB = "ansdb";
static const char *COUNT_SPC = "FIELD\n"
                               "\"ｺｰﾄﾞ\",\"char*\",\"CODE\",2,0,0,\"\",4\n"
                               "\"選　択　肢\",\"char*\",\"DATA\",40,0,0,\"\",40\n"
                               "INDEX\n"
                               "\"CODE\",\"\"\n"
                               "END\n";

// Until the test holds or the time is up, this program's messages dispatched meanwhile.
static bool WaitFor(const std::function<bool()> &test, DWORD ms) { return PumpUntil(test, (int)ms); }

struct WindowCount {
    const char *cls;
    bool visibleOnly;
    int n;
};

static BOOL CALLBACK CountOne(HWND window, LPARAM data)
{
    WindowCount &c = *(WindowCount *)data;
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, c.cls) == 0 && (!c.visibleOnly || IsWindowVisible(window)))
        c.n++;
    return TRUE;
}

// Top-level windows of the class: the visible ones, or all (RELVAN's main window is never shown).
static int CountOf(const char *cls, bool visibleOnly = true)
{
    WindowCount c = {cls, visibleOnly, 0};
    EnumWindows(CountOne, (LPARAM)&c);
    return c.n;
}

struct Relvan {
    PROCESS_INFORMATION pi = {};
    std::vector<std::string> boxes; // the texts of the boxes answered
    bool Start(const std::string &program, const std::string &words, const std::string &workFolder)
    {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        std::string command = program + " " + words;
        return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, workFolder.c_str(), &si, &pi);
    }
    bool Running() { return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
    HWND List() { return TestWindowOf(pi.dwProcessId, "Lst"); }
    // Waits for a message box of the process and presses the button; false when none came.
    bool Answer(int button, DWORD ms = 15000)
    {
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = TestWindowOf(pi.dwProcessId, "#32770")) != nullptr; }, ms))
            return false;
        boxes.push_back(TestBoxText(box));
        PostMessageA(box, WM_COMMAND, button, 0);
        WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
        return true;
    }
    // Answers every box with OK until the process ends; true when it ended.
    bool EndAnsweringOk(DWORD ms)
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0)
                return true;
            Answer(IDOK, 100);
        }
        return false;
    }
    bool WaitEnd(DWORD ms) { return pi.hProcess && WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0; }
    ~Relvan()
    {
        if (!pi.hProcess)
            return;
        if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
};

// The centre of the pixels of the colour in the window's client area; false when it has none.
static bool FindColour(HWND window, COLORREF colour, POINT *centre)
{
    TestPicture picture(window);
    DWORD want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            if ((picture.pixels[(size_t)y * picture.width + x] & 0xFFFFFF) == want)
                sx += x, sy += y, n++;
    if (n == 0)
        return false;
    centre->x = sx / n;
    centre->y = sy / n;
    return true;
}

class RelvanProgramTest : public ::testing::TestWithParam<int>
{
  protected:
    std::string home, work, answers, program, server;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        char current[MAX_PATH], full[MAX_PATH];
        GetCurrentDirectoryA(sizeof current, current);
        home = current;
        ASSERT_EQ(CountOf("RELVAN", false), 0) << "a RELVAN runs already";
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char &c : name)
            if (c == '/')
                c = '_';
        GetFullPathNameA(TestFolder(("w_" + name).c_str()).c_str(), sizeof full, full, nullptr);
        work = full;
        answers = work + "\\ans";
        ASSERT_TRUE(CreateDirectoryA(answers.c_str(), nullptr));
        ASSERT_GT(GetFullPathNameA(RV_BIN_DIR, sizeof full, full, nullptr), 0u);
        std::string bin = full;
        program = "\"" + bin + "\\RELVAN.exe\"";
        for (const char *file : {"RELVAN.mdb", "FSCRTBL3.SPC", "FSCRTBL2.SPC", "IK7COM.DLL", "IK7FILE.DLL",
                                 "IK7PRINT.DLL", "IK7EFFECT.DLL"})
            ASSERT_TRUE(CopyFileA((bin + "\\" + file).c_str(), (work + "\\" + file).c_str(), FALSE)) << file;
        // NaloTerb's settings and RELVAN's, the same.
        std::string ini = kind() == DB_KIND_SERVER     ? std::string("SQL=MSSQL\nSERVER=127.0.0.1,") + port + "\n"
                          : kind() == DB_KIND_ANYWHERE ? "SQL=SBANY\nSERVER=LOCAL\n"
                                                       : "SQL=ACCESS\nSERVER=LOCAL\n";
        ASSERT_TRUE(TestWriteFile(work + "\\OCR.INI", ini));
        ASSERT_TRUE(TestWriteFile(work + "\\PRJ.INI", ini));
        ASSERT_TRUE(TestWriteFile(work + "\\Q01.spc", COUNT_SPC));
        SetCurrentDirectoryA(work.c_str());
        RecorderClear();
        db_init();
        db_setdir(answers.c_str());
        StrCopyTo(g_survey.answerFolder, answers);
        StrCopyTo(g_survey.answerDatabase, DB);
        if (kind() == DB_KIND_SERVER) {
            RecorderScriptAnswer(IDYES); // the first run creates the database
            Sql("drop table if exists Q01");
        }
        int h = db_open(answers.c_str(), DB, "Q01", kind(), "Q01", "", "");
        ASSERT_GT(h, 0) << RecorderBoxesText();
        db_close(h);
        Sql("insert into Q01 (CODE, DATA) values ('01', 'はい'), ('02', 'いいえ')");
        RecorderClear();
    }
    void TearDown() override
    {
        db_term();
        SetCurrentDirectoryA(home.c_str());
    }
    template <size_t N> static void StrCopyTo(char (&dest)[N], const std::string &text)
    {
        snprintf(dest, N, "%s", text.c_str());
    }
    int Sql(const std::string &sql)
    {
        int h = db_connect(answers.c_str(), DB, "Q01", kind());
        if (h < 0)
            return -2;
        int rc = db_runsql(h, sql.c_str(), 1);
        db_disconn(h);
        return rc;
    }
    bool TableExists() { return Sql("select count(*) from Q01") == 0; }
    // NaloTerb's words: item, folder, an empty third word, database.
    std::string Words(const char *item = "Q01") { return std::string(item) + " " + answers + "  " + DB; }
    // The codes and choices NaloTerb's next question load reads from the count table.
    std::string Loaded()
    {
        std::string codes;
        char choices[TAB_CHOICES_SIZE] = "";
        TabLoadCodesFromItemTable("Q01", codes, choices);
        return codes + "|" + choices;
    }
};

TEST_P(RelvanProgramTest, ShowsTheCountTableAndARowTypedThereIsLoadedByNaloTerb)
{
    Relvan r;
    ASSERT_TRUE(r.Start(program, Words(), work));
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (list = r.List()) != nullptr; }, 30000)) << "no list window";
    char title[256] = "";
    WaitFor([&] { return GetWindowTextA(list, title, sizeof title) > 0; }, 5000);
    EXPECT_EQ(std::string(title), std::string("集計表の編集：Q01（") + DB + "）"); // the table by name, no path
    EXPECT_EQ(TestWindowOf(r.pi.dwProcessId, "#32770"), nullptr);
    Sleep(500); // painted
    std::string shot = "relvan_list_" + std::to_string(kind()) + ".bmp";
    EXPECT_TRUE(TestShootWindow(list, shot.c_str()));
    POINT button;
    EXPECT_TRUE(FindColour(list, RGB(100, 130, 230), &button)) << "no drop button";

    // A third row typed below the two: code, Enter, choice, Enter.
    HWND edit = FindWindowExA(list, nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
    // The code typed key by key; the choice put in as the input method hands over its characters.
    for (const char *p = "03"; *p; p++)
        SendMessageA(edit, WM_CHAR, (WPARAM)*p, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(edit, WM_CHAR, 'x', 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_REPLACESEL, TRUE, (LPARAM) "さん");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
    PostMessageA(list, WM_CLOSE, 0, 0);
    EXPECT_TRUE(r.WaitEnd(15000) || r.EndAnsweringOk(15000)) << "RELVAN did not end when its list closed";
    EXPECT_EQ(CountOf("RELVAN", false), 0);
    EXPECT_EQ(Loaded(), "01,02,03|はい,いいえ,さん");
}

// The first row of an empty table typed and clicked through the input queue: the code "1", a click on its
// 選択肢 cell, "yes", a click on the next row. A code left by a click is not taken: the user is told, the
// code stays in its cell, and Enter takes it; a click into the filled cell and a key add to its text; the row
// is then read back by NaloTerb's own load.
TEST_P(RelvanProgramTest, ARowTypedAndClickedIntoAnEmptyTableIsKept)
{
    ASSERT_EQ(Sql("delete from Q01"), 0);
    Relvan r;
    ASSERT_TRUE(r.Start(program, Words(), work));
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (list = r.List()) != nullptr; }, 30000)) << "no list window";
    Sleep(500);
    HWND edit = FindWindowExA(list, nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    RECT code;
    GetWindowRect(edit, &code); // the first row's code cell has the focus
    const int pitch = 25;       // the list's row pitch
    POINT choice = {code.right + 40, (code.top + code.bottom) / 2};
    POINT nextRow = {choice.x, choice.y + pitch};
    SetForegroundWindow(list);
    Pump(300);
    Type("1");
    ClickScreen(choice);
    ASSERT_TRUE(r.Answer(IDOK)) << "the code left by the click went without a word";
    EXPECT_EQ(r.boxes[0], "ｺｰﾄﾞ“1”は、まだ登録されていません。\nEnterキーを押すと登録されます。");
    std::string shot = "relvan_kept_code_" + std::to_string(kind()) + ".bmp";
    EXPECT_TRUE(TestShootWindow(list, shot.c_str()));
    Pump(300); // the box's closing gave the list back the focus
    Keys({VK_RETURN});
    Pump(500);
    ClickScreen(choice);
    Pump(300);
    Type("yes");
    ClickScreen(nextRow);
    Pump(500);
    EXPECT_FALSE(r.Answer(IDOK, 1000)) << r.boxes.back();
    shot = "relvan_typed_row_" + std::to_string(kind()) + ".bmp";
    EXPECT_TRUE(TestShootWindow(list, shot.c_str()));
    // A cell clicked again takes what is typed after its text (it went before the old text).
    ClickScreen(choice);
    Pump(300);
    Type("z");
    ClickScreen(nextRow);
    Pump(500);
    EXPECT_FALSE(r.Answer(IDOK, 1000)) << r.boxes.back();
    PostMessageA(list, WM_CLOSE, 0, 0);
    EXPECT_TRUE(r.WaitEnd(15000) || r.EndAnsweringOk(15000)) << "RELVAN did not end when its list closed";
    EXPECT_EQ(Loaded(), "1|yesz");
}

TEST_P(RelvanProgramTest, DropAsksAndYesRemovesTheTableAndEndsTheProgram)
{
    for (int answer : {IDNO, IDYES}) {
        Relvan r;
        ASSERT_TRUE(r.Start(program, Words(), work));
        HWND list = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (list = r.List()) != nullptr; }, 30000));
        Sleep(500);
        POINT button;
        ASSERT_TRUE(FindColour(list, RGB(100, 130, 230), &button));
        PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
        PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
        ASSERT_TRUE(r.Answer(answer)) << "no question";
        EXPECT_EQ(
            r.boxes[0],
            "テーブル“Q01”を削除して、ウインドウを閉じます。\n（ここに登録されている全てのデータは削除されます）");
        if (answer == IDNO) {
            Sleep(500);
            EXPECT_TRUE(r.Running());
            EXPECT_TRUE(TableExists());
            EXPECT_EQ(Loaded(), "01,02|はい,いいえ");
            PostMessageA(r.List(), WM_CLOSE, 0, 0);
            EXPECT_TRUE(r.WaitEnd(15000) || r.EndAnsweringOk(15000));
        } else {
            EXPECT_TRUE(r.WaitEnd(15000)) << "RELVAN did not end after the drop";
            EXPECT_FALSE(TableExists());
        }
    }
}

TEST_P(RelvanProgramTest, ATableThatCannotBeShownEndsTheProgram)
{
    struct Case {
        std::string words;
    } cases[] = {
        {"Q;01 " + answers + "  " + DB},                       // refused by the name rule
        {"Q01 " + work + "\\nofolder  " + DB},                 // the database cannot be reached
        {"NOSUCH " + answers + "  " + DB},                     // no definition file: no columns
        {std::string(10000, 'x') + " " + answers + "  " + DB}, // a 10,000-byte line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.substr(0, 40));
        if (kind() == DB_KIND_SERVER && c.words.find("nofolder") != std::string::npos)
            continue; // the server has no database folder
        Relvan r;
        ASSERT_TRUE(r.Start(program, c.words, work));
        EXPECT_TRUE(r.EndAnsweringOk(30000)) << "RELVAN left running";
        EXPECT_FALSE(r.boxes.empty()) << "ended without a word";
        EXPECT_EQ(CountOf("RELVAN", false), 0);
    }
    EXPECT_TRUE(TableExists()); // nothing dropped that was not asked for
}

TEST_P(RelvanProgramTest, ASecondStartLeavesOneRelvan)
{
    Relvan first;
    ASSERT_TRUE(first.Start(program, Words(), work));
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (list = first.List()) != nullptr; }, 30000));
    Relvan second;
    ASSERT_TRUE(second.Start(program, Words(), work));
    ASSERT_TRUE(second.Answer(IDOK));
    EXPECT_EQ(second.boxes[0], "RELVAN は稼働中です。");
    EXPECT_TRUE(second.WaitEnd(10000));
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(CountOf("Lst"), 1);
    EXPECT_EQ(CountOf("RELVAN", false), 1);
    PostMessageA(list, WM_CLOSE, 0, 0);
    EXPECT_TRUE(first.WaitEnd(15000) || first.EndAnsweringOk(15000));
}

static std::string KindName(const ::testing::TestParamInfo<int> &info)
{
    return info.param == DB_KIND_SERVER ? "Server" : info.param == DB_KIND_ANYWHERE ? "Anywhere" : "File";
}
INSTANTIATE_TEST_SUITE_P(Kinds, RelvanProgramTest, ::testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         KindName);
