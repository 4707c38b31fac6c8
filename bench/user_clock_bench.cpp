// The user's clock: what a user waits for in NaloTerb's windows, timed on the real program, started as a process
// on a copy of the program folder and driven by clicks and keys of the input queue alone. NaloTerb's start to its
// start menu (the first start after the copy, then warm starts); "シート読取" to the reading window shown and
// its tools painted (first and second opening); [読取] of one page, of one page again and of PAGES pages, each from the
// run dialog's [実 行] to the statistics line (the run's end file written and the line's band of the window changed on
// the display); "調査項目" to the survey items list (whose [転送入力] takes the sheet's items over); "集計表" to the
// count table's preview over the rows read; the list's [集計表編集] to RELVAN's list on a count table. Each window
// is timed to its showing and to its client area painted and still, at its first and second opening. The
// definition file holds the reading benchmarks' sheet, its answers in the embedded database or, with SERVER
// ("127.0.0.1,PORT"), in the database CLOCK of that PostgreSQL server; the pages are those `ocr_run_bench` reads,
// which runs after each read of PAGES pages on the same pages (the two take turns, ROUNDS times, at least five):
// the floor of the read, its rows the control. The program's copy holds "USER.INI" with the pages' 300 dpi, as
// an office's scanner folder would. Every row read through the windows is compared by its values with the
// control's row of the same page (a wrong read prints FAILED in place of the figures). Each figure the median of
// its rounds with min, max and the machine's load, against its goal; screenshots in .\bench_data\clock_shots.
//
// Usage: user_clock_bench [PAGES] [SERVER|-] [DIGITS_FOLDER|-] [ROUNDS]   (under Wine from the program folder,
// build/<width>/bin; PAGES 20 and ROUNDS 5 unless given)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "bench/ocr_bench_run.h"
#include "common/msg.h"
#include "db/db.h"
#include "framework/screen/sht_view.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/support/test_input.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_windows.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// On the server: the settings of the copy name it, and its database "CLOCK" holds the answer table OUTT, made
// afresh with the columns of the sheet's items.
bool MakeServerTable(const std::string &work, const std::string &server)
{
    for (const auto &file : {std::make_pair("OCR.INI", "SQL=MSSQL\nSERVER=" + server + "\n"),
                             std::make_pair("server.dat", "2,\"" + server + "\"\n")}) {
        FILE *f = fopen((work + "\\" + file.first).c_str(), "w");
        bool written = f && fputs(file.second.c_str(), f) >= 0;
        if (!f || fclose(f) != 0 || !written)
            return false;
    }
    db_setserver(DB_KIND_SERVER, 7, server.c_str());
    char quoted[DB_QUOTED_SIZE];
    int h = db_connect("", "postgres", "T", DB_KIND_SERVER);
    bool sound = h > 0 && DbQuoteIdent(quoted, sizeof quoted, DB_KIND_SERVER, "CLOCK") == 0 &&
                 db_runsql(h, (std::string("drop database if exists ") + quoted + " with (force)").c_str(), 1) == 0 &&
                 db_runsql(h, (std::string("create database ") + quoted).c_str(), 1) == 0;
    if (h > 0)
        db_disconn(h);
    std::string columns = "ID varchar(10) primary key, D1 varchar(20), D2 varchar(20)";
    for (int r = 1; r <= 10; r++)
        columns += ", M" + std::string(r < 10 ? "0" : "") + std::to_string(r) + " varchar(40)";
    h = sound ? db_connect("", "CLOCK", "T", DB_KIND_SERVER) : -1;
    sound = h > 0 && db_runsql(h, ("create table OUTT (" + columns + ")").c_str(), 1) == 0;
    if (h > 0)
        db_disconn(h);
    if (!sound)
        fprintf(stderr, "the server's database CLOCK could not be made on %s\n", server.c_str());
    return sound;
}

// The definition file teigi\CLOCK.mdb with the reading benchmarks' sheet, its answers in its own table OUTT,
// and the path files of both start modes naming it.
bool MakeDefinition(const std::string &work, const std::string &server)
{
    std::string teigi = work + "\\teigi", file = teigi + "\\CLOCK.mdb";
    SetCurrentDirectoryA(work.c_str());
    db_init();
    db_setdir(work.c_str());
    if (!server.empty() && !MakeServerTable(work, server)) {
        db_term();
        return false;
    }
    ShtSetDataFolder(teigi.c_str());
    ShtSetDataDb("CLOCK");
    ShtSetDataKind(DB_KIND_JET);
    ShtSetCurrentCode("0001");
    bool sound = OcrBenchMakeSheet();
    int paper = sound ? ShtOpenTable("TESK_PAP", "") : -1;
    sound = paper > 0 && db_search(paper, "0001", "ＯＣＲコード") == 0;
    if (sound) {
        db_setstr(paper, "ＯＣＲ用紙名", "CLOCK");
        db_setstr(paper, "データベースＪ", file.c_str());
        sound = db_rewrite(paper) == 0;
    }
    if (paper > 0)
        db_close(paper);
    // The run dialog wants the key's width in the index as on the sheet (its ten boxes).
    int index = sound ? ShtOpenTable("TESK_IDX", "") : -1;
    sound = index > 0 && db_exec(index, "update TESK_IDX set \"文字数\"=10") == 0;
    if (index > 0)
        db_close(index);
    db_term();
    for (const char *name : {"ocrpath.dat", "grppath1.dat"}) {
        FILE *f = fopen((work + "\\" + name).c_str(), "w");
        sound = sound && f && fprintf(f, "%s,CLOCK\n", teigi.c_str()) > 0;
        if (f)
            sound = fclose(f) == 0 && sound;
    }
    return sound;
}

// The columns the reading writes, in the order compared.
const char *const ANSWER_SELECT = "select ID, D1, D2, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10 from OUTT";
const std::vector<std::string> ANSWER_COLUMNS = {"ID",  "D1",  "D2",  "M01", "M02", "M03", "M04",
                                                 "M05", "M06", "M07", "M08", "M09", "M10"};

void KeepRow(void *context, const char *const *values, int count)
{
    BenchRow row(values, values + count);
    row[0] = std::to_string(atol(row[0].c_str())); // keys compared by number: the widths differ
    ((std::vector<BenchRow> *)context)->push_back(row);
}

// The rows of table OUTT of a database (the folder's file, or the server's when kind says so) in key order, read
// on a connection of this program; false when it cannot be read.
bool AnswerValues(const std::string &folder, const char *database, int kind, const std::string &server,
                  std::vector<BenchRow> &rows)
{
    SetCurrentDirectoryA(folder.empty() ? "." : folder.c_str());
    db_init();
    if (kind == DB_KIND_SERVER)
        db_setserver(DB_KIND_SERVER, 7, server.c_str());
    int t = db_openx(folder.c_str(), database, "OUTT", kind, "OUTT", "", "select * from OUTT");
    bool read = t > 0 && db_scanrows(t, (std::string(ANSWER_SELECT) + " order by ID").c_str(), KeepRow, &rows) == 0;
    if (t > 0)
        db_close(t);
    db_term();
    return read;
}

// Waits until the band of rows (to the client's bottom for -1) shows something drawn other than `before` and
// holds it for 100 ms; `changed`, when it last changed (BenchNow). false after a minute.
bool Settled(HWND window, int top, int bottom, const std::vector<DWORD> &before, double &changed)
{
    std::vector<DWORD> last = before;
    return PumpUntil(
        [&] {
            TestPicture now(window, top, bottom);
            if (now.pixels == before || now.Plain())
                return false;
            if (now.pixels != last) {
                last = now.pixels;
                changed = BenchNow();
                return false;
            }
            return BenchNow() - changed >= 0.1;
        },
        60000);
}

// The reading window's statistics line and record count, below its two rows of tools.
const int STATS_TOP = 52, STATS_BOTTOM = 76;
// The survey items list's buttons and the cells of its third row (the first mark item, M01), from its frame's
// top-left corner, where the list lays them out.
const POINT TRANSFER_BUTTON = {58, 567}, COUNT_TABLE_BUTTON = {58, 589}, COUNT_DATA_CELL = {197, 171},
            CHOICES_CELL = {520, 171};

// Seconds to a window shown and to its client area painted, or -1 each.
struct Opening {
    double shown = -1, painted = -1;
};

struct NaloTerb {
    PROCESS_INFORMATION pi = {};
    std::string folder, shots;
    HWND main = nullptr, reading = nullptr, items = nullptr;
    std::string failure;

    // Seconds from the process's creation to its start menu titled with the version, or -1.
    double Start()
    {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        std::string command = "\"" + folder + "\\NaloTerb.exe\" /S";
        double start = BenchNow();
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
            return -1;
        bool shown = PumpUntil(
            [&] {
                main = TestWindowOf(pi.dwProcessId, TEST_NALOTERB_CLASS);
                return main && TestWindowText(main).rfind("集計表印刷 2.6", 0) == 0;
            },
            60000);
        return shown ? BenchNow() - start : -1;
    }
    // The program ended by its start menu's close; false when it stayed.
    bool End()
    {
        if (!pi.hProcess)
            return true;
        if (main && IsWindow(main))
            PostMessageA(main, WM_CLOSE, 0, 0);
        bool ended = WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
        if (!ended) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 5000);
        }
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        pi = {};
        return ended;
    }
    ~NaloTerb() { End(); }
    HWND Box() { return TestWindowOf(pi.dwProcessId, "#32770"); }
    std::string BoxText() { return TestBoxText(Box()); }
    void Shoot(HWND window, const char *name)
    {
        RECT r;
        GetWindowRect(window, &r);
        (void)TestShootScreen(r, (shots + "\\" + name + ".bmp").c_str());
    }
    bool Fail(const std::string &why)
    {
        failure = why + (Box() ? ": " + BoxText() : "");
        return false;
    }
    // Waits for the window the test finds, then for its client area painted: seconds from `start` to each.
    bool Await(const std::function<HWND()> &find, double start, Opening &o, HWND &window)
    {
        if (!PumpUntil([&] { return (window = find()) != nullptr || Box(); }, 60000) || !window)
            return false;
        o.shown = BenchNow() - start;
        double at = 0;
        if (!Settled(window, 0, -1, std::vector<DWORD>(), at))
            return false;
        o.painted = at - start;
        return true;
    }
    // "シート読取" (the second sheet button) to the reading window shown and its first row of tools painted.
    bool OpenReading(Opening &o)
    {
        if (!TestClickFace(main, TEST_MENU_SHEET, 1))
            return Fail("no sheet buttons on the start menu");
        double start = BenchNow();
        if (!PumpUntil([&] { return (reading = TestWindowOf(pi.dwProcessId, "DOVI_READ")) != nullptr || Box(); },
                       60000) ||
            !reading)
            return Fail("no reading window");
        o.shown = BenchNow() - start;
        double at = 0;
        if (!Settled(reading, 8, 24, std::vector<DWORD>(), at))
            return Fail("the reading window's tools were not painted");
        o.painted = at - start;
        return !Box() || Fail("a message on opening");
    }
    bool Close(HWND window)
    {
        SetForegroundWindow(window);
        Pump(200);
        INPUT in[4] = {KeyInput(VK_MENU, false), KeyInput(VK_F4, false), KeyInput(VK_F4, true),
                       KeyInput(VK_MENU, true)};
        SendInput(4, in, sizeof(INPUT));
        return PumpUntil([&] { return !IsWindowVisible(window); }, 15000);
    }
    // One continuous read of the scanner's pages: [読取], then the dialog's [実 行] (its key F1); seconds from
    // [実 行] to the statistics line shown, or -1.
    double Read(const std::string &endFile)
    {
        DeleteFileA(endFile.c_str());
        SetForegroundWindow(reading);
        Pump(300);
        ClickClient(reading, {15 * 7 + 1 + (6 * 7 - 2) / 2, 8 + 8}); // 読取: column 15, four wide
        HWND dialog = nullptr;
        if (!PumpUntil([&] { return (dialog = TestWindowOf(pi.dwProcessId, "Def")) != nullptr || Box(); }, 20000) ||
            !dialog) {
            Fail("no run dialog");
            return -1;
        }
        SetForegroundWindow(dialog);
        Pump(300);
        Shoot(dialog, "run_dialog");
        std::vector<DWORD> before = TestPicture(reading, STATS_TOP, STATS_BOTTOM).pixels;
        double start = BenchNow();
        Keys({VK_F1});
        bool ended =
            PumpUntil([&] { return GetFileAttributesA(endFile.c_str()) != INVALID_FILE_ATTRIBUTES || Box(); }, 600000);
        double changed = 0;
        if (!ended || Box())
            Fail("the run did not end");
        else if (!Settled(reading, STATS_TOP, STATS_BOTTOM, before, changed))
            Fail("no statistics line after the run");
        else
            return changed - start;
        return -1;
    }
    // "調査項目" to the survey items list shown and painted.
    bool OpenItems(Opening &o)
    {
        if (!TestClickFace(main, TEST_MENU_SURVEY, 0))
            return Fail("no survey buttons on the start menu");
        double start = BenchNow();
        if (!Await([&] { return TestWindowOf(pi.dwProcessId, "Lst"); }, start, o, items) || Box())
            return Fail("no survey items list");
        return true;
    }
    void ClickItems(POINT at)
    {
        RECT frame;
        GetWindowRect(items, &frame);
        SetForegroundWindow(items);
        Pump(300);
        ClickScreen({frame.left + at.x, frame.top + at.y});
        Pump(100);
    }
    // The sheet's items taken over as survey items by the list's [転送入力] and its two messages.
    bool Transfer(Opening &o)
    {
        if (!OpenItems(o))
            return false;
        ClickItems(TRANSFER_BUTTON);
        std::string asked = TestAnswerBox(pi.dwProcessId, IDYES), told = TestAnswerBox(pi.dwProcessId, IDOK);
        if (told.find("件の質問項目を転送入力しました") == std::string::npos)
            return Fail("the items were not taken over: " + asked + " | " + told);
        Shoot(items, "survey_items");
        return Close(items) || Fail("the survey items list stayed");
    }
    // "集計表" to its preview window shown and its page painted; the preview closed by its exit button.
    bool Preview(Opening &o)
    {
        if (!TestClickFace(main, TEST_MENU_OUTPUT, 0))
            return Fail("no output buttons on the start menu");
        double start = BenchNow();
        HWND preview = nullptr;
        if (!Await([] { return TestWindowTitled("集計表"); }, start, o, preview)) {
            Shoot(GetDesktopWindow(), "no_count_table");
            return Fail(preview ? "the count table preview was not painted" : "no count table preview");
        }
        if (Box())
            return Fail("a message on the preview");
        Shoot(preview, "count_table");
        RECT frame;
        GetWindowRect(preview, &frame);
        SetForegroundWindow(preview);
        Pump(300);
        ClickScreen({frame.left + 38, frame.top + 50});
        return PumpUntil([&] { return !IsWindow(preview) || !IsWindowVisible(preview); }, 15000) ||
               Fail("the preview stayed");
    }
    // The first mark item's count data made two digits wide with its choices left to the count table, then
    // [集計表編集] to RELVAN's list on that table shown and painted (from the last click, on the button or on
    // the question's [はい]); RELVAN closed afterwards.
    bool Relvan(Opening &o, bool first)
    {
        if (first) {
            ClickItems(COUNT_DATA_CELL); // the first click takes the list's focus, the second the cell
            ClickItems(COUNT_DATA_CELL);
            Keys({VK_END});
            for (int i = 0; i < 40; i++) // the codes of its ten marks, "1234567890"
                Keys({VK_BACK});
            Type("2");
            ClickItems(CHOICES_CELL);
            Keys({VK_END});
            for (int i = 0; i < 40; i++)
                Keys({VK_BACK});
        }
        if (first)
            Shoot(items, "count_data");
        const char *title = "集計表の編集：M01（CLOCK）";
        ClickItems(COUNT_TABLE_BUTTON);
        double start = BenchNow();
        HWND relvan = nullptr;
        if (!PumpUntil([&] { return (relvan = TestWindowTitled(title)) != nullptr || Box(); }, 60000))
            return Fail("RELVAN did not open");
        if (!relvan) { // the question before the count table is opened
            HWND box = Box();
            if (!TestPressButton(box, IDYES))
                return Fail("the question stayed");
            start = BenchNow();
        }
        if (!Await([&] { return TestWindowTitled(title); }, start, o, relvan)) {
            Shoot(GetDesktopWindow(), "no_relvan");
            return Fail(relvan ? "RELVAN's list was not painted" : "RELVAN did not open");
        }
        Shoot(relvan, first ? "relvan" : "relvan_again");
        DWORD pid = 0;
        GetWindowThreadProcessId(relvan, &pid);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        PostMessageA(relvan, WM_CLOSE, 0, 0);
        bool ended = process && WaitForSingleObject(process, 15000) == WAIT_OBJECT_0;
        if (process)
            CloseHandle(process);
        return ended || Fail("RELVAN did not end when its list closed");
    }
};

// Copies the first `count` generated pages into the scanner's tray, its "done" emptied of the earlier ones.
bool Feed(const std::vector<std::string> &pages, size_t count, const std::string &tray)
{
    OcrBenchDeleteFiles(tray + "\\done");
    for (size_t i = 0; i < count; i++) {
        if (i >= pages.size())
            return false;
        std::string name = pages[i].substr(pages[i].rfind('\\'));
        if (!CopyFileA(pages[i].c_str(), (tray + name).c_str(), FALSE))
            return false;
    }
    return true;
}

// ocr_run_bench on the same count of pages, its output printed; its whole run per page in seconds, or -1.
double RunBenchPerPage(const std::string &bin, const char *digits, int pages)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0))
        return -1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    char count[16];
    snprintf(count, sizeof count, "%d", pages);
    // One round: this benchmark takes the medians of its own rounds.
    std::string command = "\"" + bin + "\\ocr_run_bench.exe\" \"" + digits + "\" " + count + " - 1";
    bool started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, bin.c_str(), &si, &pi) != 0;
    CloseHandle(writeEnd);
    std::string out;
    char chunk[4096];
    DWORD got = 0;
    while (started && ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        out.append(chunk, got);
    CloseHandle(readEnd);
    if (!started)
        return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    printf("  ocr_run_bench %d pages:\n", pages);
    size_t at = 0;
    double perPage = -1;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        printf("    %s\n", line.c_str());
        size_t figure = line.find("): ");
        if (perPage < 0 && line.rfind("time per page, whole run", 0) == 0 && figure != std::string::npos)
            perPage = atof(line.c_str() + figure + 3);
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return perPage;
}

void Figure(const char *what, double seconds, const char *goal)
{
    if (seconds < 0)
        printf("%s: FAILED (goal: %s)\n", what, goal);
    else
        printf("%s: %.3f s, one only (goal: %s)\n", what, seconds, goal);
}

// A window's openings after its first, shown and painted.
struct Openings {
    BenchRounds shown, painted;
    void Add(const Opening &o) { shown.Add(o.shown), painted.Add(o.painted); }
};

void Opened(const char *what, const Opening &first, const Openings &later, const BenchVerdict &check, const char *goal)
{
    Figure((std::string(what) + " shown, first").c_str(), first.shown, "-");
    Figure((std::string(what) + " painted, first").c_str(), first.painted, "-");
    BenchFigure((std::string(what) + " shown, later").c_str(), check, later.shown, nullptr, goal);
    BenchFigure((std::string(what) + " painted, later").c_str(), check, later.painted, nullptr, goal);
}

} // namespace

int main(int argc, char **argv)
{
    int pages = argc > 1 ? atoi(argv[1]) : 20;
    std::string server = argc > 2 && strcmp(argv[2], "-") != 0 ? argv[2] : "";
    const char *digitsFolder = argc > 3 && strcmp(argv[3], "-") != 0 ? argv[3] : MNIST_DIR;
    int rounds = argc > 4 ? std::max(BENCH_ROUNDS, atoi(argv[4])) : BENCH_ROUNDS;
    if (pages < 1) {
        fprintf(stderr, "usage: user_clock_bench [PAGES] [SERVER|-] [DIGITS_FOLDER] [ROUNDS]\n");
        return 2;
    }
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    std::string bin = folder, data = bin + "\\bench_data", work = data + "\\clock";
    CreateDirectoryA(data.c_str(), nullptr);
    MsgSetHook(OcrBenchPrintBox);
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(digitsFolder, digits, store))
        return 1;
    // A fresh copy each time: the first start is the program's first in its folder.
    if (!TestRemoveTree(work)) {
        fprintf(stderr, "cannot remove the earlier copy %s\n", work.c_str());
        return 1;
    }
    std::vector<std::string> names;
    std::string generated = work + "\\pages";
    std::string installed = TestInstallProgram(bin, work);
    if (!installed.empty())
        fprintf(stderr, "%s\n", installed.c_str());
    // The pages are scanned at 300 dpi: the reading takes the resolution from USER.INI of the program folder.
    FILE *ini = installed.empty() ? fopen((work + "\\USER.INI").c_str(), "w") : nullptr;
    bool iniWritten = ini && fputs("DPI=300\r\n", ini) >= 0;
    if (ini)
        iniWritten = fclose(ini) == 0 && iniWritten;
    if (!installed.empty() || !iniWritten || !MakeDefinition(work, server) ||
        !CreateDirectoryA(generated.c_str(), nullptr) || !OcrBenchWritePages(generated, pages, digits, names)) {
        fprintf(stderr, "the program's copy, its USER.INI, its definition file or the pages could not be made\n");
        return 1;
    }
    SetCurrentDirectoryA(bin.c_str());
    NaloTerb nt;
    nt.folder = work;
    nt.shots = data + "\\clock_shots";
    CreateDirectoryA(nt.shots.c_str(), nullptr);
    if (FindWindowA(TEST_NALOTERB_CLASS, nullptr)) {
        fprintf(stderr, "a NaloTerb runs already on this display\n");
        return 1;
    }
    BenchPrintLoad("at the start");
    // Starts: the first in the fresh folder, then warm ones.
    double first = nt.Start();
    if (first < 0 || !nt.End()) {
        fprintf(stderr, "NaloTerb did not start or end: %s\n", nt.BoxText().c_str());
        return 1;
    }
    BenchRounds warm;
    for (int i = 0; i < rounds; i++) {
        double took = nt.Start();
        if (took < 0) {
            fprintf(stderr, "NaloTerb did not start: %s\n", nt.BoxText().c_str());
            return 1;
        }
        warm.Add(took);
        if (i < rounds - 1 && !nt.End())
            return 1;
    }
    nt.Shoot(nt.main, "start_menu");
    // The reading window opened, then again `rounds` times; the reads in the last.
    Opening reading, list, preview, relvan, o;
    Openings readings, lists, previews, relvans;
    bool sound = nt.OpenReading(reading);
    for (int i = 0; sound && i < rounds; i++) {
        sound = nt.Close(nt.reading) && nt.OpenReading(o);
        readings.Add(o);
    }
    std::string tray = work + "\\SCANIN", endFile = work + "\\log\\READEND.TXT";
    CreateDirectoryA(tray.c_str(), nullptr);
    CreateDirectoryA((tray + "\\done").c_str(), nullptr);
    // The first read of a page, then in each round a later one and a read of all pages, after which
    // ocr_run_bench reads the same pages (the floor, and the control of the rows).
    double one = -1;
    BenchRounds later, perPage, control;
    if (sound) {
        nt.Shoot(nt.reading, "reading_window");
        sound = Feed(names, 1, tray) && (one = nt.Read(endFile)) >= 0;
    }
    for (int r = 0; sound && r < rounds; r++) {
        double took = -1;
        sound = Feed(names, 1, tray) && (took = nt.Read(endFile)) >= 0;
        later.Add(took);
        sound = sound && Feed(names, (size_t)pages, tray) && (took = nt.Read(endFile)) >= 0;
        perPage.Add(took / pages);
        double bench = sound ? RunBenchPerPage(bin, digitsFolder, pages) : -1;
        if (bench <= 0 && sound)
            sound = nt.Fail("ocr_run_bench did not read the pages");
        control.Add(bench);
    }
    if (sound) {
        nt.Shoot(nt.reading, "after_read");
        sound = nt.Close(nt.reading);
    }
    // The survey items taken over (the list's first opening), the count table previewed over the rows read,
    // the list opened again, then RELVAN started from it.
    sound = sound && nt.Transfer(list) && nt.Preview(preview);
    for (int i = 0; sound && i < rounds; i++) {
        sound = nt.Preview(o);
        previews.Add(o);
    }
    for (int i = 0; sound && i < rounds; i++) {
        sound = nt.OpenItems(o) && (i == rounds - 1 || nt.Close(nt.items));
        lists.Add(o);
    }
    sound = sound && nt.Relvan(relvan, true);
    for (int i = 0; sound && i < rounds; i++) {
        sound = nt.Relvan(o, false);
        relvans.Add(o);
    }
    sound = sound && nt.Close(nt.items);
    BenchVerdict check;
    if (!sound)
        check.Fail(nt.failure.empty() ? "the pages could not be put into the scanner's folder" : nt.failure);
    if (!nt.End())
        check.Fail("NaloTerb did not end by its close");
    // Every row read through the windows beside the control's row of its page: the first page, then in each
    // round the first page again and all pages.
    std::vector<BenchRow> got, controlRows, want;
    if (!AnswerValues(server.empty() ? work + "\\teigi" : "", "CLOCK", server.empty() ? DB_KIND_JET : DB_KIND_SERVER,
                      server, got))
        check.Fail("the answer table could not be read back");
    if (check.Ok() && !AnswerValues(bin + "\\ocr_run_bench_work", "BENCH", DB_KIND_JET, "", controlRows))
        check.Fail("ocr_run_bench's rows could not be read back");
    if (check.Ok() && controlRows.size() != (size_t)pages)
        check.Fail("ocr_run_bench wrote " + std::to_string(controlRows.size()) + " rows of " + std::to_string(pages));
    for (int r = -1; check.Ok() && r < rounds; r++)
        for (int p = 0; p < (r < 0 ? 1 : pages + 1); p++) {
            want.push_back(controlRows[r < 0 || p == 0 ? 0 : p - 1]);
            want.back()[0] = std::to_string(want.size());
        }
    if (check.Ok()) {
        std::string differs = BenchCompareRows(got, want, ANSWER_COLUMNS);
        if (!differs.empty())
            check.Fail("the rows read through the windows differ from ocr_run_bench's: " + differs);
    }
    SetCurrentDirectoryA(bin.c_str());
    if (!TestRemoveTree(work)) // the copy and its pages
        fprintf(stderr, "the copy %s could not be removed\n", work.c_str());

    std::string where = server.empty() ? "in the embedded database" : "on the server " + server;
    printf("NaloTerb driven through its windows, %d pages of the reading benchmarks' sheet at 300 dpi, answers %s, "
           "%d rounds; %zu rows read back and compared by value with ocr_run_bench's\n",
           pages, where.c_str(), rounds, got.size());
    Figure("start to the start menu, first in its folder", first, "-");
    BenchFigure("start to the start menu, warm", check, warm, nullptr, "under 1.5 s");
    Opened("reading window", reading, readings, check, "under 1 s");
    Figure("read of 1 page, first in the program", check.Ok() ? one : -1, "at most 1 s over a later one");
    BenchFigure("read of 1 page, a later one", check, later, nullptr, "-");
    if (check.Ok() && later.Count() > 0)
        printf("  first read over the later ones' median: %+.3f s\n", one - later.Median());
    BenchFigure("read of all pages, per page, beside ocr_run_bench's whole run per page", check, perPage, &control,
                "ratio at most 1.5");
    Opened("survey items list", list, lists, check, "-");
    Opened("count table preview", preview, previews, check, "-");
    Opened("RELVAN's count table list", relvan, relvans, check, "under 1.5 s warm");
    BenchPrintLoad("at the end");
    return check.Ok() ? 0 : 1;
}
