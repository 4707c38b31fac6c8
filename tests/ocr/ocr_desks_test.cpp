// Several desks reading into one output table at once, each a process of its own (this program, running
// the test Desk) with a tray of its own and one sheet design, all started together. Afterwards the table,
// read through a connection of the test's own, holds each sheet fed once: keys numbered by the program
// never collide and leave no gap, and the same sheet fed at two desks gives one row, the second desk
// refused (its page left in its tray) or overwriting as the sheet's 既存データ says. A run whose server
// stops half-way stops with the message, keeps what it committed and reads the rest once resumed.
#include "ocr/ocr_run.h"
#include "ocr/ocr_sheet.h"
#include "ocr/sht_state.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_host.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

class OcrDesksTest : public OcrDbTest
{
  protected:
    RunKit kit;
    struct Desk {
        std::string folder;
        int first, pages; // feeding numbers first..first+pages-1
        DWORD code = 1;
        std::string result, messages;
        int left = -1, done = -1;
    };
    std::vector<Desk> desks;
    int made = 0; // desk folders made, each run's desks in folders of their own

    // A desk keeps the sheet design that the test stored for all desks.
    bool KeepsSheet() const override { return !Env("OCR_DESK_FOLDER").empty(); }
    static std::string Env(const char *name)
    {
        const char *value = getenv(name);
        return value ? value : "";
    }

    void FreshTables()
    {
        for (const char *t : {"OUTT", "OCRPAGES", "OCRKEYS"}) {
            std::string name = t;
            if (kind() == DB_KIND_SERVER)
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            Sql("drop table if exists " + name);
        }
        ASSERT_EQ(Sql("create table OUTT (ID varchar(10) primary key, NAME varchar(20))", 0), 0) << DbBoxes();
    }

    // Each desk's folder with its tray fed.
    void AddDesk(int first, int pages)
    {
        Desk d;
        d.folder = folder + "\\desk" + std::to_string(++made);
        d.first = first;
        d.pages = pages;
        CreateDirectoryA(d.folder.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA((folder + "\\TESKDATA.SPC").c_str(), (d.folder + "\\TESKDATA.SPC").c_str(), FALSE));
        ASSERT_TRUE(kit.Open(d.folder));
        kit.FeedFrom(first);
        for (int i = 0; i < pages; i++)
            kit.Feed("page", RunKit::SPECKED);
        kit.Close();
        desks.push_back(d);
    }

    // All desks started, released together, waited for; the figures of the run printed.
    void RunDesks(bool numbered, int rule)
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string filter = "--gtest_filter=Kinds/OcrDesksTest.Desk/" + name.substr(name.find('/') + 1);
        char program[MAX_PATH];
        GetModuleFileNameA(nullptr, program, sizeof program);
        std::string command = std::string("\"") + program + "\" " + filter;
        std::string goName = "OcrDesksGo" + std::to_string(GetCurrentProcessId());
        HANDLE go = CreateEventA(nullptr, TRUE, FALSE, goName.c_str());
        ASSERT_NE(go, nullptr);
        SetEnvironmentVariableA("OCR_DESK_DATA", folder.c_str());
        SetEnvironmentVariableA("OCR_DESK_GO", goName.c_str());
        SetEnvironmentVariableA("OCR_DESK_NUMBERED", numbered ? "1" : "0");
        SetEnvironmentVariableA("OCR_DESK_RULE", std::to_string(rule).c_str());
        std::vector<HANDLE> processes;
        for (Desk &d : desks) {
            SetEnvironmentVariableA("OCR_DESK_FOLDER", d.folder.c_str());
            STARTUPINFOA start = {};
            start.cb = sizeof start;
            PROCESS_INFORMATION process = {};
            std::vector<char> line(command.begin(), command.end());
            line.push_back('\0');
            std::string home = folder + "\\..";
            ASSERT_TRUE(CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, home.c_str(), &start,
                                       &process));
            CloseHandle(process.hThread);
            processes.push_back(process.hProcess);
        }
        // Each desk signals nothing back: its start-up (about two seconds) passes before the common start.
        Sleep(4000);
        DWORD started = GetTickCount();
        SetEvent(go);
        for (size_t i = 0; i < processes.size(); i++) {
            EXPECT_EQ(WaitForSingleObject(processes[i], 600000), WAIT_OBJECT_0) << "desk " << i + 1;
            GetExitCodeProcess(processes[i], &desks[i].code);
            CloseHandle(processes[i]);
        }
        DWORD elapsed = GetTickCount() - started;
        CloseHandle(go);
        SetEnvironmentVariableA("OCR_DESK_FOLDER", nullptr);
        int pages = 0;
        for (Desk &d : desks) {
            d.result = TestReadFile(d.folder + "\\result.txt");
            d.messages = TestReadFile(d.folder + "\\messages.txt");
            ASSERT_TRUE(kit.Open(d.folder));
            d.left = kit.TrayLeft();
            d.done = kit.Done();
            kit.Close();
            pages += d.done;
        }
        printf("%d desks: %d pages in %.1f s, %.1f pages a second (each desk's start-up not counted)\n",
               (int)desks.size(), pages, elapsed / 1000.0, elapsed ? pages * 1000.0 / elapsed : 0.0);
    }

    // The rows as "ID,NAME" sorted by NAME's number.
    std::vector<std::string> Rows() { return Split(Raw("select ID, NAME from OUTT order by ID")); }
    static std::vector<std::string> Split(const std::string &raw)
    {
        std::vector<std::string> rows;
        for (size_t at = 0, end; (end = raw.find(",;", at)) != std::string::npos; at = end + 2)
            rows.push_back(raw.substr(at, end - at));
        return rows;
    }
};

// One desk, as its user starts a continuous read: the sheet design of the common database, its own tray,
// the key numbered by the program from "0001" or read, the duplicate rule given.
TEST_P(OcrDesksTest, Desk)
{
    std::string own = Env("OCR_DESK_FOLDER");
    if (own.empty())
        GTEST_SKIP() << "a desk started by a test of several desks";
    std::string data = Env("OCR_DESK_DATA");
    folder = own;
    SetCurrentDirectoryA(own.c_str());
    db_setdir(data.c_str());
    ShtSetDataFolder(kind() == DB_KIND_SERVER ? "" : data.c_str());
    ASSERT_TRUE(kit.Open(own));
    ASSERT_EQ(kit.LoadSheet(), 0) << DbBoxes();
    bool numbered = Env("OCR_DESK_NUMBERED") == "1";
    g_reading.keyNumbering = numbered ? 2 : 0;
    g_reading.duplicateRule = atoi(Env("OCR_DESK_RULE").c_str());
    StrCopy(g_ocrRun.nextNumber, sizeof g_ocrRun.nextNumber, "0001");
    kit.AnswerByPage(!numbered);
    kit.Continuous();
    OcrSetRunClock(nullptr);
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, Env("OCR_DESK_GO").c_str());
    ASSERT_NE(go, nullptr);
    WaitForSingleObject(go, 60000);
    CloseHandle(go);
    int result = OcrReadRun(0);
    kit.Close();
    TestWriteFile(own + "\\result.txt", std::to_string(result));
    TestWriteFile(own + "\\messages.txt", RecorderBoxesText());
}

// Four desks of 15 sheets each, keys numbered by the program: 60 rows, keys 0001-0060 each once, every
// sheet's value once, every page in its desk's "done".
TEST_P(OcrDesksTest, NumberedKeysNeverCollide)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "desks share a table on the server; a file database serves one desk";
    FreshTables();
    ASSERT_TRUE(kit.Open(folder));
    ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
    kit.Close();
    for (int d = 0; d < 4; d++)
        AddDesk(1 + d * 15, 15);
    RunDesks(true, 0);
    std::vector<std::string> rows = Rows(), names;
    ASSERT_EQ(rows.size(), 60u);
    for (int n = 1; n <= 60; n++) {
        char id[8];
        snprintf(id, sizeof id, "%04d", n);
        EXPECT_EQ(rows[n - 1].substr(0, 5), std::string(id) + ",") << "no gap, no key twice";
        names.push_back(rows[n - 1].substr(5));
    }
    std::vector<int> values;
    for (const std::string &name : names)
        values.push_back(atoi(name.c_str()));
    std::sort(values.begin(), values.end());
    for (int n = 1; n <= 60; n++)
        EXPECT_EQ(values[n - 1], n * 7) << "each sheet once";
    for (const Desk &d : desks) {
        EXPECT_EQ(d.result, "0") << d.messages;
        EXPECT_EQ(d.left, 0);
        EXPECT_EQ(d.done, 15);
    }
}

// The same eight sheets fed at two desks at once, keys read from the sheets: one row each. Under
// 既存データ 1 the desk that comes second is refused at its first sheet with the message and keeps its
// pages; under 0 it overwrites the rows with the same values and both desks finish.
TEST_P(OcrDesksTest, SameSheetsAtTwoDesks)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "desks share a table on the server; a file database serves one desk";
    for (int rule : {1, 0}) {
        SCOPED_TRACE(rule);
        desks.clear();
        FreshTables();
        ASSERT_TRUE(kit.Open(folder));
        ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
        kit.Close();
        AddDesk(1, 8);
        AddDesk(1, 8);
        RunDesks(false, rule);
        EXPECT_EQ(Raw("select ID, NAME from OUTT order by ID"), RunKit::PageAnswers(8));
        int refused = 0;
        for (const Desk &d : desks) {
            if (d.result == "0") {
                EXPECT_EQ(d.done, 8);
                continue;
            }
            refused++;
            EXPECT_NE(d.messages.find("“0001”はすでに登録されていますので"), std::string::npos) << d.messages;
            EXPECT_EQ(d.left, 8) << "the refused desk keeps its pages";
        }
        EXPECT_EQ(refused, rule == 1 ? 1 : 0);
        for (Desk &d : desks)
            for (const char *f : {"\\result.txt", "\\messages.txt"})
                DeleteFileA((d.folder + f).c_str());
    }
}

// The server stopped while a run reads its twelfth sheet (a cluster of the test's own, stopped at once as a
// machine that goes away): the run stops with the message naming the server, the eleven rows committed stay,
// the pages from the twelfth on stay in the tray and ENDCODE.TXT names the key to resume from. With the
// server back, the same read again reads the rest: thirty rows, each once.
TEST_P(OcrDesksTest, AServerThatStopsHalfWay)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "the server's own case";
    std::string cluster = std::string(BUILD_DIR_UNIX) + "/ocr_stop_cluster";
    std::string script = "bash " SOURCE_DIR_UNIX "/tests/ocr/pg_stop_start.sh ";
    ASSERT_TRUE(TestRunHost(script + "drop " + cluster + "; " + script + "start " + cluster, BUILD_DIR_UNIX));
    std::string port = TestReadFile(TestHostPath(cluster + "/port"));
    while (!port.empty() && (port.back() == '\n' || port.back() == '\r'))
        port.pop_back();
    ASSERT_FALSE(port.empty());
    Restart();
    db_setserver(DB_KIND_SERVER, 7, ("127.0.0.1," + port).c_str());
    RecorderScriptAnswer(IDYES); // the database is created at its first use
    FreshTables();
    ASSERT_TRUE(kit.Open(folder));
    ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
    for (int i = 0; i < 30; i++)
        kit.Feed("page", RunKit::SPECKED);
    kit.AnswerByPage();
    kit.Continuous();
    static std::string stop;
    stop = script + "stop " + cluster;
    kit.onRead = [](int call) {
        if (call == 2 * 11 + 1)
            TestRunHost(stop, BUILD_DIR_UNIX);
    };
    RecorderClear();
    EXPECT_EQ(OcrReadRun(0), -1);
    std::string shown = RecorderBoxesText();
    printf("shown when the server stopped:\n%s\n", shown.c_str());
    EXPECT_NE(shown.find("0011"), std::string::npos) << shown;
    kit.onRead = nullptr;
    EXPECT_EQ(kit.TrayLeft(), 19);
    EXPECT_EQ(kit.Done(), 11);
    EXPECT_EQ(TestReadFile(g_reading.endCodeFile), "0011\n");
    ASSERT_TRUE(TestRunHost(script + "start " + cluster, BUILD_DIR_UNIX));
    EXPECT_EQ(Raw("select ID, NAME from OUTT order by ID"), RunKit::PageAnswers(11));
    RecorderClear();
    kit.AnswerByPage();
    EXPECT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Raw("select ID, NAME from OUTT order by ID"), RunKit::PageAnswers(30));
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), 30);
    kit.Close();
    Restart();
    TestRunHost(script + "drop " + cluster, BUILD_DIR_UNIX);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrDesksTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
