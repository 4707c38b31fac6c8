// A continuous read of 60 pages killed again and again, on every database kind: each run is a process of
// its own (this program, running the test Child), ended by TerminateProcess from this process after a
// seeded number of sheets and a seeded delay, so that the kills fall in a page's preparation, its
// recognition, its write, a batch's commit, the pages' move and the ENDCODE.TXT write, the last run
// unkilled. The run is started
// again each time on the same tray and table. In the end the table, read through a connection of the
// test's own, holds each page's row once with the values an unkilled run gives, and every page is in
// "done".
#include "ocr/ocr_run.h"
#include "ocr/ocr_sheet.h"
#include "ocr/sht_state.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int PAGES = 60, KILLS = 32;

class OcrKillTest : public OcrDbTest
{
  protected:
    RunKit kit;
    std::string Table() const { return kind() == DB_KIND_SERVER ? "outt" : "OUTT"; }
};

std::string Env(const char *name)
{
    const char *value = getenv(name);
    return value ? value : "";
}

// One run, as the desk starts it: in the folder of the test that starts it, a signal on the named event
// once the sheet numbered OCR_KILL_AT (from 1) is being recognised.
TEST_P(OcrKillTest, Child)
{
    std::string parent = Env("OCR_KILL_FOLDER");
    if (parent.empty())
        GTEST_SKIP() << "a run started by KilledRunsResume";
    folder = parent;
    SetCurrentDirectoryA(folder.c_str());
    db_setdir(folder.c_str());
    ShtSetDataFolder(kind() == DB_KIND_SERVER ? "" : folder.c_str());
    ASSERT_TRUE(kit.Open(folder));
    ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
    kit.AnswerByPage();
    kit.Continuous();
    OcrSetRunClock(nullptr); // batches by the real clock, as at a desk
    static int killAt, sheets;
    static HANDLE signal;
    killAt = atoi(Env("OCR_KILL_AT").c_str());
    sheets = 0;
    signal = OpenEventA(EVENT_MODIFY_STATE, FALSE, Env("OCR_KILL_EVENT").c_str());
    kit.onRead = [](int call) {
        if (call % 2 == 1 && ++sheets == killAt && signal)
            SetEvent(signal);
    };
    int result = OcrReadRun(0);
    EXPECT_EQ(result, 0) << RecorderBoxesText();
    kit.Close();
    if (signal)
        CloseHandle(signal);
}

TEST_P(OcrKillTest, KilledRunsResume)
{
    ASSERT_TRUE(kit.Open(folder)) << "the kit's DLLs beside the test program";
    Sql("drop table if exists " + Table());
    Sql("drop table if exists " + std::string(kind() == DB_KIND_SERVER ? "ocrpages" : "OCRPAGES"));
    ASSERT_EQ(Sql("create table OUTT (ID varchar(10) primary key, NAME varchar(20))", 0), 0) << DbBoxes();
    ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
    for (int i = 0; i < PAGES; i++)
        kit.Feed("page", RunKit::SPECKED);
    ASSERT_EQ(OcrPrepareRun(), 0); // the names of the run files
    std::string putLog = g_reading.putLog, endCode = g_reading.endCodeFile;
    kit.Close(); // the runs copy the kit's DLLs into the folder again

    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string filter = "--gtest_filter=Kinds/OcrKillTest.Child/" + name.substr(name.find('/') + 1);
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string command = std::string("\"") + program + "\" " + filter;
    std::string eventName = "OcrKillTest" + std::to_string(GetCurrentProcessId());
    HANDLE signal = CreateEventA(nullptr, FALSE, FALSE, eventName.c_str());
    ASSERT_NE(signal, nullptr);
    SetEnvironmentVariableA("OCR_KILL_FOLDER", folder.c_str());
    SetEnvironmentVariableA("OCR_KILL_EVENT", eventName.c_str());

    std::mt19937 seeded(60 + kind());
    int kills = 0, runs = 0;
    while (kit.TrayLeft() > 0 && runs < 4 * KILLS) {
        runs++;
        // Every eighth kill falls about the tenth sheet, when a batch commits (by its count or its age),
        // moves its pages and writes ENDCODE.TXT; the others fall in the first sheets, in their preparation,
        // recognition and writes, before any commit.
        int killAt = kills >= KILLS ? 0 : kills % 8 == 7 ? 10 : 1 + (int)(seeded() % 3);
        DWORD delay = seeded() % 60;
        // A fast machine reads several sheets past the kill point: when the tray runs short of the kills
        // still to make, the kill falls at once on the first sheet, before anything is committed.
        if (kills < KILLS && kit.TrayLeft() < KILLS - kills + 5) {
            killAt = 1;
            delay = 0;
        }
        SetEnvironmentVariableA("OCR_KILL_AT", std::to_string(killAt).c_str());
        ResetEvent(signal);
        STARTUPINFOA start = {};
        start.cb = sizeof start;
        PROCESS_INFORMATION process = {};
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        std::string home = folder + "\\.."; // where the test program started, as its runs start
        ASSERT_TRUE(
            CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, home.c_str(), &start, &process));
        HANDLE both[2] = {signal, process.hProcess};
        DWORD woke = WaitForMultipleObjects(2, both, FALSE, 300000);
        if (woke == WAIT_OBJECT_0) {
            Sleep(delay);
            if (TerminateProcess(process.hProcess, 9))
                kills++;
        }
        EXPECT_NE(woke, (DWORD)WAIT_TIMEOUT) << "run " << runs;
        WaitForSingleObject(process.hProcess, 60000);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (woke != WAIT_OBJECT_0 || code == 0) { // not killed: the run ended as it should
            EXPECT_EQ(code, 0u) << "run " << runs;
        }
    }
    CloseHandle(signal);
    SetEnvironmentVariableA("OCR_KILL_FOLDER", nullptr);
    // How many kills land before the tray is empty depends on the machine's speed (a run reads on past its
    // kill point while the kill is on its way): at least ten, the count printed.
    EXPECT_GE(kills, 10);
    printf("kill test: %d kills over %d runs\n", kills, runs);
    RecordProperty("kills", kills);
    EXPECT_EQ(Raw("select ID, NAME from OUTT order by ID"), RunKit::PageAnswers(PAGES));
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), PAGES);
    EXPECT_EQ(TestReadFile(endCode), "0060\n");
    // Every run's header stands on a line of its own; a row is logged as written once at most, and a row
    // that a kill kept out of the log (between its commit and its lines) is logged as skipped.
    std::string log = TestReadFile(putLog);
    EXPECT_EQ(CountLines(log, '='), runs);
    for (int n = 1; n <= PAGES; n++) {
        char row[32], skipped[48];
        snprintf(row, sizeof row, "◎ %04d %d ", n, n * 7);
        snprintf(skipped, sizeof skipped, "〔%04d〕は登録済みです。", n);
        size_t first = log.find(row);
        EXPECT_TRUE(first != std::string::npos || log.find(skipped) != std::string::npos) << row;
        if (first != std::string::npos) {
            EXPECT_EQ(log.find(row, first + 1), std::string::npos) << row << " logged twice";
        }
    }
    printf("%d runs, %d kills\n", runs, kills);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrKillTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
