// Several desks reading into one output table at once, each a process of its own (this program, running
// the test Desk) with a tray of its own and one sheet design, all started together. Afterwards the table,
// read through a connection of the test's own, holds each sheet fed once: keys numbered by the program
// never collide and leave no gap, and the same sheet fed at two desks gives one row, the second desk
// refused (its page left in its tray) or overwriting as the sheet's 既存データ says. A run whose server
// stops half-way stops with the message, keeps what it committed and reads the rest once resumed. Two
// correcting desks, list windows of processes of their own, correct the rows as they come in: no
// correction is lost to a run's write or to the other desk's correction.
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "entry/records/rec.h"
#include "framework/controls/fld.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_state.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_host.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// The keys the correcting desks correct: the first rows the reading desks commit.
constexpr int CORRECTED_KEYS = 4;

class OcrDesksTest : public OcrDbTest
{
  protected:
    RunKit kit;
    struct Desk {
        std::string folder;
        int first, pages; // feeding numbers first..first+pages-1
        DWORD code = 1;
        std::string result, messages;
        int left = -1, done = -1, aside = -1;
    };
    std::vector<Desk> desks;
    int made = 0;       // desk folders made, each run's desks in folders of their own
    int correctors = 0; // correcting desks beside the reading ones

    // A desk keeps the sheet design that the test stored for all desks.
    bool KeepsSheet() const override { return !Env("OCR_DESK_FOLDER").empty() || !Env("OCR_CORRECTOR").empty(); }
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

    // Fresh tables and the sheet design stored for the desks.
    void FreshSheet()
    {
        FreshTables();
        ASSERT_TRUE(kit.Open(folder));
        ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
        kit.Close();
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

    // A process of this program running one test of this kind (a desk or a correcting desk).
    HANDLE StartTest(const char *test)
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string filter =
            std::string("--gtest_filter=Kinds/OcrDesksTest.") + test + "/" + name.substr(name.find('/') + 1);
        char program[MAX_PATH];
        GetModuleFileNameA(nullptr, program, sizeof program);
        std::string command = std::string("\"") + program + "\" " + filter;
        STARTUPINFOA start = {};
        start.cb = sizeof start;
        PROCESS_INFORMATION process = {};
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        std::string home = folder + "\\..";
        if (!CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, home.c_str(), &start, &process))
            return nullptr;
        CloseHandle(process.hThread);
        return process.hProcess;
    }

    // The desks of a run, started and not yet waited for.
    struct Started {
        HANDLE go = nullptr, done = nullptr;
        std::vector<HANDLE> processes, correcting;
        DWORD at = 0;
    } started;

    // All desks started, released together, waited for; the figures of the run printed. The correcting desks
    // correct from the common start until every reading desk has finished.
    void RunDesks(bool numbered, int rule)
    {
        StartDesks(numbered, rule);
        WaitDesks();
    }
    void StartDesks(bool numbered, int rule)
    {
        std::string goName = "OcrDesksGo" + std::to_string(GetCurrentProcessId());
        std::string doneName = "OcrDesksDone" + std::to_string(GetCurrentProcessId());
        HANDLE &go = started.go, &done = started.done;
        go = CreateEventA(nullptr, TRUE, FALSE, goName.c_str());
        done = CreateEventA(nullptr, TRUE, FALSE, doneName.c_str());
        ASSERT_NE(go, nullptr);
        ASSERT_NE(done, nullptr);
        SetEnvironmentVariableA("OCR_DESK_DATA", folder.c_str());
        SetEnvironmentVariableA("OCR_DESK_GO", goName.c_str());
        SetEnvironmentVariableA("OCR_DESK_DONE", doneName.c_str());
        SetEnvironmentVariableA("OCR_DESK_NUMBERED", numbered ? "1" : "0");
        SetEnvironmentVariableA("OCR_DESK_RULE", std::to_string(rule).c_str());
        std::vector<HANDLE> &processes = started.processes, &correcting = started.correcting;
        processes.clear();
        correcting.clear();
        for (Desk &d : desks) {
            SetEnvironmentVariableA("OCR_DESK_FOLDER", d.folder.c_str());
            processes.push_back(StartTest("Desk"));
            ASSERT_NE(processes.back(), nullptr);
        }
        SetEnvironmentVariableA("OCR_DESK_FOLDER", nullptr);
        for (int i = 1; i <= correctors; i++) {
            SetEnvironmentVariableA("OCR_CORRECTOR", std::to_string(i).c_str());
            correcting.push_back(StartTest("Corrector"));
            ASSERT_NE(correcting.back(), nullptr);
        }
        SetEnvironmentVariableA("OCR_CORRECTOR", nullptr);
        // Each desk signals nothing back: its start-up (about two seconds) passes before the common start.
        Sleep(4000);
        started.at = GetTickCount();
        SetEvent(go);
    }
    void WaitDesks()
    {
        std::vector<HANDLE> &processes = started.processes, &correcting = started.correcting;
        for (size_t i = 0; i < processes.size(); i++) {
            EXPECT_EQ(WaitForSingleObject(processes[i], 600000), WAIT_OBJECT_0) << "desk " << i + 1;
            GetExitCodeProcess(processes[i], &desks[i].code);
            CloseHandle(processes[i]);
        }
        DWORD elapsed = GetTickCount() - started.at;
        SetEvent(started.done);
        for (size_t i = 0; i < correcting.size(); i++) {
            EXPECT_EQ(WaitForSingleObject(correcting[i], 600000), WAIT_OBJECT_0) << "correcting desk " << i + 1;
            DWORD code = 1;
            GetExitCodeProcess(correcting[i], &code);
            EXPECT_EQ(code, 0u) << "correcting desk " << i + 1;
            CloseHandle(correcting[i]);
        }
        CloseHandle(started.go);
        CloseHandle(started.done);
        started = Started{};
        int pages = 0;
        for (Desk &d : desks) {
            d.result = TestReadFile(d.folder + "\\result.txt");
            d.messages = TestReadFile(d.folder + "\\messages.txt");
            ASSERT_TRUE(kit.Open(d.folder));
            d.left = kit.TrayLeft();
            d.done = kit.Done();
            d.aside = kit.Aside();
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

// One correcting desk, as its user corrects the read rows in the list window: from the common start until
// the reading desks have finished (and 30 tries at least), a row among the first keys is sought, its value cell
// entered, a moment passes, and a value of this desk's own is typed and taken as Enter takes it. Each try is logged:
// the key, the value the cell showed, the value typed, the result, the value the cell shows afterwards, the messages.
TEST_P(OcrDesksTest, Corrector)
{
    std::string id = Env("OCR_CORRECTOR");
    if (id.empty())
        GTEST_SKIP() << "a correcting desk started by a test of several desks";
    std::string data = Env("OCR_DESK_DATA");
    HWND main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    OcrRegister();
    ASSERT_EQ(ScrStartup(main), 0);
    FkeySetKeyboardKeys(12);
    UseServer(); // the start-up read the installation's settings again
    DefaultKind();
    // The output table's layout with its key, as the list finds it beside the table.
    ASSERT_TRUE(TestWriteFile(folder + "\\OUTT.SPC", "FIELD\n\"i\",\"char*\",\"ID\",10,0,0,\"\",10\n"
                                                     "\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                                                     "INDEX\n\"ID\",\"\"\nEND\n"));
    db_setdir(folder.c_str());
    ASSERT_EQ(LstBind("", db, "OUTT", kind(), "OUTT", "", 0, 0), 0) << RecorderBoxesText();
    LstSetColumn(0, "ID", "ＩＤ", DB_TEXT, "", 4);
    LstSetColumn(1, "NAME", "値", DB_TEXT, "", 20);
    LstSetColumnLayout(0, 4, 'X', 0, 'Z', 0, 0, 0, "", "");
    LstSetColumnLayout(1, 20, 'K', 0, 'L', 0, 0, 0, "", "");
    LstOpenArgs a = {nullptr, 'R', 2, 3, -1, -1, 8, 8, 1, 1, 1, 0, "2222222200000000", "読取結果", 0, 0};
    ASSERT_GE(LstOpen(a), 0) << RecorderBoxesText();
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, Env("OCR_DESK_GO").c_str());
    HANDLE done = OpenEventA(SYNCHRONIZE, FALSE, Env("OCR_DESK_DONE").c_str());
    ASSERT_NE(go, nullptr);
    ASSERT_NE(done, nullptr);
    WaitForSingleObject(go, 60000);
    CloseHandle(go);
    auto cell = [](const char *column) {
        char text[CTL_VALUE_SIZE];
        FldGetTextN(column, 1, text, sizeof text);
        return std::string(text);
    };
    auto pause = [](DWORD ms) {
        DWORD until = GetTickCount() + ms;
        MSG m;
        do {
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&m);
            Sleep(2);
        } while ((int)(until - GetTickCount()) > 0);
    };
    srand(atoi(id.c_str()) * 7919);
    std::string log;
    bool finished = false;
    int tries = 0;
    for (int n = 1; n <= 1000 && !(finished && tries >= 30); n++) {
        finished = finished || WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
        char code[8];
        snprintf(code, sizeof code, "%04d", 1 + rand() % CORRECTED_KEYS);
        LstSeek(code);
        if (cell("ID") != code) {
            pause(20); // not read yet
            continue;
        }
        FldSetFocus("NAME01");
        std::string seen = cell("NAME");
        pause(rand() % 150);
        tries++;
        std::string typed = "C" + id + "-" + std::to_string(n);
        FldSetText("/CUR", typed.c_str());
        RecorderClear();
        int rc = RecCommitCell(1);
        std::string boxes = RecorderBoxesText();
        std::replace(boxes.begin(), boxes.end(), '\n', ' ');
        std::replace(boxes.begin(), boxes.end(), '\t', ' ');
        log += std::string(code) + "\t" + seen + "\t" + typed + "\t" + std::to_string(rc) + "\t" + cell("NAME") + "\t" +
               boxes + "\n";
    }
    CloseHandle(done);
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    ScrShutdown();
    DestroyWindow(main);
    ASSERT_TRUE(TestWriteFile(data + "\\corrector" + id + ".txt", log));
}

// Four desks of 15 sheets each, keys numbered by the program: 60 rows, keys 0001-0060 each once, every
// sheet's value once, every page in its desk's "done".
TEST_P(OcrDesksTest, NumberedKeysNeverCollide)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "desks share a table on the server; a file database serves one desk";
    FreshSheet();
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

// Four desks of 15 sheets each reading, keys numbered by the program, while two correcting desks correct
// the first rows in their list windows, often the same cell at once. Row by row: each sheet once, and for
// each corrected cell the written corrections form one chain from the value read (each written over the
// value it was shown), ending in the stored value; a desk shown a value that another desk had changed
// since is refused with the message naming the stored value, which its cell then shows.
TEST_P(OcrDesksTest, CorrectionsWhileDesksRead)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "desks share a table on the server; a file database serves one desk";
    FreshSheet();
    for (int d = 0; d < 4; d++)
        AddDesk(1 + d * 15, 15);
    correctors = 2;
    RunDesks(true, 0);
    for (const Desk &d : desks) {
        EXPECT_EQ(d.result, "0") << d.messages;
        EXPECT_EQ(d.done, 15);
    }
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 60u);
    std::map<std::string, std::string> stored;
    for (const std::string &row : rows)
        stored[row.substr(0, 4)] = row.substr(5);
    struct Try {
        std::string code, seen, typed, after, boxes;
        int rc;
    };
    std::map<std::string, std::vector<Try>> tries;
    int written = 0, refused = 0;
    for (int i = 1; i <= 2; i++) {
        std::string log = TestReadFile(folder + "\\corrector" + std::to_string(i) + ".txt");
        for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
            std::vector<std::string> f;
            std::string line = log.substr(at, end - at);
            for (size_t p = 0, tab; p <= line.size(); p = tab + 1) {
                tab = line.find('\t', p);
                if (tab == std::string::npos)
                    tab = line.size();
                f.push_back(line.substr(p, tab - p));
            }
            ASSERT_EQ(f.size(), 6u) << line;
            Try t = {f[0], f[1], f[2], f[4], f[5], atoi(f[3].c_str())};
            ASSERT_TRUE(t.rc == 2 || t.rc == -1) << line;
            (t.rc == 2 ? written : refused)++;
            tries[t.code].push_back(t);
        }
    }
    printf("corrections: %d written, %d refused over %d keys\n", written, refused, (int)tries.size());
    EXPECT_GT(written, 10);
    if (refused == 0) // a race: on a quiet machine the two correctors may never meet on one cell
        printf("the desks never corrected one cell at once in this run: no refusal to check\n");
    // The values read: the stored value of each uncorrected row, the first shown value of each corrected one.
    std::vector<int> read;
    for (const auto &row : stored) {
        auto it = tries.find(row.first);
        std::set<std::string> typed, seenWritten;
        std::map<std::string, std::string> next; // value shown -> value written over it
        for (const Try &t : it == tries.end() ? std::vector<Try>() : it->second)
            if (t.rc == 2) {
                typed.insert(t.typed);
                EXPECT_TRUE(next.emplace(t.seen, t.typed).second)
                    << row.first << ": two corrections written over “" << t.seen << "”, one of them lost";
            }
        std::string first = row.second; // the value read, where no correction was written
        for (const auto &link : next)
            if (!typed.count(link.first))
                first = link.first;
        read.push_back(atoi(first.c_str()));
        std::string last = first;
        for (size_t steps = 0; next.count(last) && steps <= next.size(); steps++)
            last = next[last];
        EXPECT_EQ(row.second, last) << row.first << ": the stored value ends the chain of written corrections";
        for (const Try &t : it == tries.end() ? std::vector<Try>() : it->second) {
            if (t.rc == 2)
                continue;
            EXPECT_TRUE(t.after == first || typed.count(t.after))
                << row.first << ": refused, shows “" << t.after << "”";
            EXPECT_NE(t.boxes.find("他の端末で“" + t.after + "”に修正されています。"), std::string::npos)
                << row.first << ": " << t.boxes;
        }
    }
    std::sort(read.begin(), read.end());
    for (int n = 1; n <= 60; n++)
        EXPECT_EQ(read[n - 1], n * 7) << "each sheet once, as read";
}

// The same eight sheets fed at two desks at once, keys read from the sheets: one row each. Under
// 既存データ 1 the desk that comes second is refused at its first sheet with the message, sets that page
// aside and keeps the others; under 0 it overwrites the rows with the same values and both desks finish.
TEST_P(OcrDesksTest, SameSheetsAtTwoDesks)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "desks share a table on the server; a file database serves one desk";
    for (int rule : {1, 0}) {
        SCOPED_TRACE(rule);
        desks.clear();
        FreshSheet();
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
            EXPECT_EQ(d.left, 7) << "the refused desk keeps its other pages";
            EXPECT_EQ(d.aside, 1) << "the page that stopped it is set aside";
        }
        EXPECT_EQ(refused, rule == 1 ? 1 : 0);
        for (Desk &d : desks)
            for (const char *f : {"\\result.txt", "\\messages.txt"})
                DeleteFileA((d.folder + f).c_str());
    }
}

// A row of the first sheet's key committed at another desk while this desk, its sheet checked, waits for the
// key lock: the desk checks the key again under the lock. Under 既存データ 1 it is refused with the message,
// that page set aside, its others kept in its tray and the other row left as it was; under 0 it overwrites that row
// with what it read, the row's column that the sheet does not read kept.
TEST_P(OcrDesksTest, ARowCommittedWhileADeskWaitsForTheKeyLock)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "desks share a table on the server; a file database serves one desk";
    for (int rule : {1, 0}) {
        SCOPED_TRACE(rule);
        desks.clear();
        FreshSheet();
        ASSERT_EQ(Sql("alter table OUTT add column NOTE varchar(20)", 0), 0) << DbBoxes();
        // The lock row made as a desk makes it, and held by the other desk.
        ASSERT_EQ(Sql("create table OCRKEYS (OUTTABLE varchar(128) not null, SCOPE varchar(128) not null, TAKEN "
                      "integer, primary key (OUTTABLE, SCOPE))",
                      0),
                  0);
        ASSERT_EQ(Sql("insert into OCRKEYS (OUTTABLE, SCOPE, TAKEN) values ('OUTT', '', 0)", 0), 0);
        int other = db_connect("", db, "OCRKEYS", kind());
        ASSERT_GT(other, 0);
        ASSERT_EQ(db_begintran(other), 0);
        ASSERT_EQ(db_scanrows(
                      other, "select TAKEN from OCRKEYS for update", [](void *, const char *const *, int) {}, nullptr),
                  0)
            << DbBoxes();
        AddDesk(1, 3);
        StartDesks(false, rule);
        std::string waiting;
        for (int i = 0; i < 600 && waiting != "1,;"; i++, Sleep(100))
            waiting = Raw("select count(*) from pg_stat_activity where wait_event_type='Lock' and query like "
                          "'update OCRKEYS%'");
        EXPECT_EQ(waiting, "1,;") << "the desk waits for the key lock";
        EXPECT_EQ(db_runsql(other, "insert into OUTT (ID, NAME, NOTE) values ('0001', '他端末', '備考')", 0), 0)
            << DbBoxes();
        EXPECT_EQ(db_commit(other), 0);
        db_disconn(other);
        WaitDesks();
        const Desk &d = desks[0];
        if (rule == 1) {
            EXPECT_NE(d.result, "0");
            EXPECT_NE(d.messages.find("“0001”はすでに登録されていますので"), std::string::npos) << d.messages;
            EXPECT_EQ(d.left, 2) << "the refused desk keeps its other pages";
            EXPECT_EQ(d.aside, 1) << "the page that stopped it is set aside";
            EXPECT_EQ(Raw("select ID, NAME, NOTE from OUTT order by ID"), "0001,他端末,備考,;");
        } else {
            EXPECT_EQ(d.result, "0") << d.messages;
            EXPECT_EQ(d.done, 3);
            EXPECT_EQ(Raw("select ID, NAME, NOTE from OUTT order by ID"), "0001,7,備考,;0002,14,,;0003,21,,;");
        }
        for (const char *f : {"\\result.txt", "\\messages.txt"})
            DeleteFileA((d.folder + f).c_str());
    }
}

// The server stopped while a run reads its twelfth sheet (a cluster of the test's own, stopped at once as a
// machine that goes away), once in its recognition and once at its commit: the run stops with the message
// naming the server, the eleven rows committed stay, the pages from the twelfth on stay in the tray and
// ENDCODE.TXT names the key to resume from; a row the commit lost is named in the PUT log as not stored.
// With the server back, the same read again reads the rest: thirty rows, each once.
std::string s_stop;
int s_commits;

TEST_P(OcrDesksTest, AServerThatStopsHalfWay)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "the server's own case";
    std::string cluster = std::string(BUILD_DIR_UNIX) + "/ocr_stop_cluster";
    std::string script = "bash " + TestShellWord(SOURCE_DIR_UNIX "/tests/ocr/pg_stop_start.sh") + " ";
    ASSERT_TRUE(TestRunHost(
        script + "drop " + TestShellWord(cluster) + "; " + script + "start " + TestShellWord(cluster), BUILD_DIR_UNIX));
    std::string port = TestReadFile(TestHostPath(cluster + "/port"));
    while (!port.empty() && (port.back() == '\n' || port.back() == '\r'))
        port.pop_back();
    ASSERT_FALSE(port.empty());
    Restart();
    db_setserver(DB_KIND_SERVER, 7, ("127.0.0.1," + port).c_str());
    RecorderScriptAnswer(IDYES); // the database is created at its first use
    s_stop = script + "stop " + TestShellWord(cluster);
    for (bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "stopped at the commit" : "stopped in the recognition");
        FreshTables();
        ASSERT_TRUE(kit.Open(folder));
        ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
        kit.EmptyTray();
        for (int i = 0; i < 30; i++)
            kit.Feed("page", RunKit::SPECKED);
        kit.AnswerByPage();
        kit.Continuous();
        ASSERT_EQ(OcrPrepareRun(), 0); // the names of the run files
        size_t logBefore = TestReadFile(g_reading.putLog).size();
        s_commits = 0;
        if (atCommit)
            OcrSetStepHook([](int step) {
                if (step == OCR_STEP_COMMIT && ++s_commits == 12) // the server commits each sheet
                    TestRunHost(s_stop, BUILD_DIR_UNIX);
            });
        else
            kit.onRead = [](int call) {
                if (call == 2 * 11 + 1)
                    TestRunHost(s_stop, BUILD_DIR_UNIX);
            };
        RecorderClear();
        EXPECT_EQ(OcrReadRun(0), -1);
        kit.onRead = nullptr;
        OcrSetStepHook(nullptr);
        std::string shown = RecorderBoxesText();
        printf("shown when the server stopped:\n%s\n", shown.c_str());
        EXPECT_NE(shown.find("登録済みの最後のキーは“0011”です。"), std::string::npos) << shown;
        EXPECT_EQ(kit.TrayLeft(), 19);
        EXPECT_EQ(kit.Done(), 11);
        EXPECT_EQ(TestReadFile(g_reading.endCodeFile), "0011\n");
        std::string log = TestReadFile(g_reading.putLog).substr(logBefore);
        // The row's line, begun before the server went, is followed by the line that says it is not stored.
        size_t row = log.find("◎ 0012 ");
        EXPECT_NE(log.find("次の行は、登録されていません。（0012）", row == std::string::npos ? 0 : row),
                  std::string::npos)
            << log;
        ASSERT_TRUE(TestRunHost(script + "start " + TestShellWord(cluster), BUILD_DIR_UNIX));
        EXPECT_EQ(Raw("select ID, NAME from OUTT order by ID"), RunKit::PageAnswers(11));
        RecorderClear();
        kit.AnswerByPage();
        EXPECT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
        EXPECT_EQ(Raw("select ID, NAME from OUTT order by ID"), RunKit::PageAnswers(30));
        EXPECT_EQ(kit.TrayLeft(), 0);
        EXPECT_EQ(kit.Done(), 30);
        kit.Close();
    }
    Restart();
    TestRunHost(script + "drop " + TestShellWord(cluster), BUILD_DIR_UNIX);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrDesksTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
