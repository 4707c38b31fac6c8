// A continuous read of 90 pages killed again and again, on every database kind: each run is a process of
// its own (this program, running the test Child), ended by TerminateProcess from this process at a step
// that a seeded schedule picks in turn: a page's preparation, its recognition, its row written, a batch's
// commit, a page's move and an end file's write. Half the kills fall while the run waits at the step,
// the others a seeded delay after it, wherever the run has got to; the last run is not killed. The run is
// started again each time on the same tray and table. In the end the table, read through a connection of
// the test's own, holds each page's row once with the values an unkilled run gives, and every page is in
// "done".
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_state.h"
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

// Pages enough that a clock batch committed ahead of a kill under load leaves the later steps their kills.
constexpr int PAGES = 90, KILLS = 36, STEPS = OCR_STEP_END_FILE + 1;
const char *const STEP_NAMES[STEPS] = {"preparation", "recognition", "row written", "commit", "move", "end file"};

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

// What the child is told: the step to signal at (-1 none), its occurrence in the run (from 1), whether it
// waits there for the kill, and whether each sheet commits alone (else by the real clock, as at a desk).
struct KillPoint {
    int step = -1, at = 1;
    bool hold = false, sheetBatches = false;
};

int s_step, s_at, s_seen;
bool s_hold;
HANDLE s_signal;

void AtStep(int step)
{
    if (step != s_step || ++s_seen != s_at || !s_signal)
        return;
    SetEvent(s_signal);
    if (s_hold)
        Sleep(INFINITE); // the kill falls here
}

// One run, as the desk starts it, in the folder of the test that starts it, signalling the named event at
// the step it is told.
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
    if (Env("OCR_KILL_BATCH") != "1")
        OcrSetRunClock(nullptr); // the kit's clock makes each sheet's batch due
    s_step = atoi(Env("OCR_KILL_STEP").c_str());
    s_at = atoi(Env("OCR_KILL_AT").c_str());
    s_hold = Env("OCR_KILL_HOLD") == "1";
    s_seen = 0;
    s_signal = OpenEventA(EVENT_MODIFY_STATE, FALSE, Env("OCR_KILL_EVENT").c_str());
    OcrSetStepHook(AtStep);
    int result = OcrReadRun(0);
    if (Env("OCR_KILL_EMPTY_TRAY") != "1") {
        EXPECT_EQ(result, 0) << RecorderBoxesText();
    }
    OcrSetStepHook(nullptr);
    kit.Close();
    if (s_signal)
        CloseHandle(s_signal);
}

// An end file is there whole or not at all: four digits and its line end.
bool WholeEndFile(const std::string &file)
{
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    std::string text = TestReadFile(file);
    return text.size() == 5 && text[4] == '\n' && text.find_first_not_of("0123456789") == 4;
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

    // One reading run in a process of its own, killed where the point says (a delay late when it does not hold
    // there); its exit code, or -1 when it could not start.
    auto Run = [&](const KillPoint &point, DWORD delay, bool &killed) {
        SetEnvironmentVariableA("OCR_KILL_STEP", std::to_string(point.step).c_str());
        SetEnvironmentVariableA("OCR_KILL_AT", std::to_string(point.at).c_str());
        SetEnvironmentVariableA("OCR_KILL_HOLD", point.hold ? "1" : "0");
        SetEnvironmentVariableA("OCR_KILL_BATCH", point.sheetBatches ? "1" : "0");
        ResetEvent(signal);
        STARTUPINFOA start = {};
        start.cb = sizeof start;
        PROCESS_INFORMATION process = {};
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        std::string home = folder + "\\.."; // where the test program started, as its runs start
        if (!CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, home.c_str(), &start, &process))
            return (DWORD)-1;
        HANDLE both[2] = {signal, process.hProcess};
        DWORD woke = WaitForMultipleObjects(2, both, FALSE, 300000);
        if (woke == WAIT_OBJECT_0) {
            if (!point.hold)
                Sleep(delay);
            killed = TerminateProcess(process.hProcess, 9) != 0;
        }
        EXPECT_NE(woke, (DWORD)WAIT_TIMEOUT) << "a reading run neither signalled nor ended";
        WaitForSingleObject(process.hProcess, 60000);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    };

    std::mt19937 seeded(60 + kind());
    int kills = 0, runs = 0, killsAt[STEPS] = {};
    while (kit.TrayLeft() > 0 && runs < 2 * KILLS) {
        runs++;
        // The steps in turn. A page's preparation, recognition and row fall in one of the first three
        // sheets, before a batch by the clock commits (the server commits each sheet); the first kills at
        // the commit, the move and the end file meet batches of up to ten sheets, the later ones (and every
        // kill a seeded delay late at the commit) batches of one, so that the tray lasts for every kill. A
        // move falls before the batch's first or second page leaves.
        KillPoint point;
        if (kills < KILLS) {
            point.step = kills % STEPS;
            point.hold = kills / STEPS % 2 == 0;
            bool committing = point.step >= OCR_STEP_COMMIT;
            point.sheetBatches = committing && (kills >= STEPS || (point.step == OCR_STEP_COMMIT && !point.hold));
            point.at = !committing                   ? 1 + (int)(seeded() % 3)
                       : point.step == OCR_STEP_MOVE ? 1 + (int)(seeded() % 2)
                                                     : 1;
            // Short of pages for the kills still to make, the kill falls at the first page's preparation,
            // before anything is committed.
            if (kit.TrayLeft() < KILLS - kills + 5)
                point = KillPoint{OCR_STEP_PREPARE, 1, true, false};
        }
        DWORD delay = seeded() % 40;
        bool killed = false;
        DWORD code = Run(point, delay, killed);
        ASSERT_NE(code, (DWORD)-1) << "run " << runs << ": the reading run did not start";
        if (killed && code == 9) {
            kills++;
            killsAt[point.step]++;
        } else {
            EXPECT_EQ(code, 0u) << "run " << runs << ": not killed, it ends as it should";
        }
        EXPECT_TRUE(WholeEndFile(endCode)) << "run " << runs << ": " << TestReadFile(endCode);
    }
    EXPECT_EQ(TestReadFile(endCode), "00" + std::to_string(PAGES) + "\n");

    // Runs that only skip stored pages. Five more pages read a sheet a batch by a run killed as it closes the
    // end file's temporary file for the last: the last row committed, its page still in the tray, the end
    // file naming the key before it and its successor beside it, here torn (as a kill while it was written
    // leaves it).
    auto run = [&](const KillPoint &point, const char *what) {
        bool killed = false;
        DWORD code = Run(point, 0, killed);
        runs++;
        EXPECT_TRUE(WholeEndFile(endCode)) << what << ": " << TestReadFile(endCode);
        return code;
    };
    const int MORE = 5, LAST = PAGES + MORE;
    const std::string lastKey = "00" + std::to_string(LAST) + "\n";
    kit.FeedFrom(PAGES + 1);
    for (int i = 0; i < MORE; i++)
        kit.Feed("more", RunKit::SPECKED);
    EXPECT_EQ(run(KillPoint{OCR_STEP_END_FILE, MORE, true, true}, "five pages read"), 9u);
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_EQ(TestReadFile(endCode), "00" + std::to_string(LAST - 1) + "\n");
    EXPECT_EQ(TestReadFile(endCode + ".tmp"), lastKey);
    ASSERT_TRUE(TestWriteFile(endCode + ".tmp", "00"));
    // The run that skips them, killed as it closes the temporary file that names their last key: the pages
    // stay in the tray with their records until the end file names it.
    EXPECT_EQ(run(KillPoint{OCR_STEP_END_FILE, 1, true, false}, "only skipping"), 9u);
    EXPECT_EQ(kit.TrayLeft(), 1) << "a page moved before the end file named its key";
    EXPECT_EQ(run(KillPoint{}, "skipping again"), 0u);
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(TestReadFile(endCode), lastKey);
    // A stale end file with its whole successor beside it, as a run before this one left it, is mended by a
    // run on the empty tray.
    ASSERT_TRUE(TestWriteFile(endCode, "0093\n"));
    ASSERT_TRUE(TestWriteFile(endCode + ".tmp", lastKey));
    SetEnvironmentVariableA("OCR_KILL_EMPTY_TRAY", "1");
    run(KillPoint{}, "the empty tray");
    EXPECT_EQ(TestReadFile(endCode), lastKey);
    EXPECT_EQ(GetFileAttributesA((endCode + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);

    CloseHandle(signal);
    for (const char *variable :
         {"OCR_KILL_FOLDER", "OCR_KILL_STEP", "OCR_KILL_AT", "OCR_KILL_HOLD", "OCR_KILL_BATCH", "OCR_KILL_EMPTY_TRAY"})
        SetEnvironmentVariableA(variable, nullptr);
    printf("kill test: %d kills over %d runs;", kills, runs);
    for (int step = 0; step < STEPS; step++)
        printf(" %s %d%s", STEP_NAMES[step], killsAt[step], step + 1 < STEPS ? "," : "\n");
    RecordProperty("kills", kills);
    EXPECT_GE(kills, 30);
    for (int step = 0; step < STEPS; step++)
        EXPECT_GE(killsAt[step], 3) << STEP_NAMES[step];
    EXPECT_EQ(Raw("select ID, NAME from OUTT order by ID"), RunKit::PageAnswers(LAST));
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), LAST);
    EXPECT_EQ(GetFileAttributesA((endCode + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES) << "no end file left half-made";
    // Every run's header stands on a line of its own; a row is logged as written once at most, and a row
    // that a kill kept out of the log (between its commit and its lines) is logged as skipped.
    std::string log = TestReadFile(putLog);
    EXPECT_EQ(CountLines(log, '='), runs);
    for (int n = 1; n <= LAST; n++) {
        char row[32], skipped[48];
        snprintf(row, sizeof row, "◎ %04d %d ", n, n * 7);
        snprintf(skipped, sizeof skipped, "〔%04d〕は登録済みです。", n);
        size_t first = log.find(row);
        EXPECT_TRUE(first != std::string::npos || log.find(skipped) != std::string::npos) << row;
        if (first != std::string::npos) {
            EXPECT_EQ(log.find(row, first + 1), std::string::npos) << row << " logged twice";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrKillTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
