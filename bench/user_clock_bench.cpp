// The user's clock: what a user waits for in NaloTerb's windows, timed on the real program, started as a process
// on a copy of the program folder and driven by clicks and keys of the input queue alone. NaloTerb's start to its
// start menu (the first start after the copy, then warm starts); "シート読取" to the reading window shown and
// its tools painted (first and second opening); [読取] of one page, of one page again and of PAGES pages, each from the
// run dialog's [実 行] to the statistics line (the run's end file written and the line's band of the window changed on
// the display). The definition file holds the reading benchmarks' sheet, its answers in the embedded database or,
// with SERVER ("127.0.0.1,PORT"), in the database CLOCK of that PostgreSQL server; the pages are those `ocr_run_bench`
// reads, which runs afterwards on the same count for the ratio. Each figure printed against its goal; screenshots in
// .\bench_data\clock_shots.
//
// Usage: user_clock_bench [PAGES] [SERVER|-] [DIGITS_FOLDER]   (under Wine from the program folder, build/<width>/bin)
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "bench/ocr_bench_run.h"
#include "common/msg.h"
#include "db/db.h"
#include "framework/screen/sht_view.h"
#include "ocr/sht_tables.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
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

const char *const MAIN_CLASS = "集計表印刷";
const COLORREF SHEET_BUTTON = RGB(102, 153, 0); // the start menu's sheet buttons ("緑")

struct Found {
    DWORD pid;
    const char *cls;
    HWND window;
};

BOOL CALLBACK FindOf(HWND window, LPARAM data)
{
    Found &f = *(Found *)data;
    DWORD owner = 0;
    char cls[64] = "";
    GetWindowThreadProcessId(window, &owner);
    GetClassNameA(window, cls, sizeof cls);
    if (owner == f.pid && strcmp(cls, f.cls) == 0 && IsWindowVisible(window)) {
        f.window = window;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the class in the process.
HWND WindowOf(DWORD pid, const char *cls)
{
    Found f = {pid, cls, nullptr};
    EnumWindows(FindOf, (LPARAM)&f);
    return f.window;
}

BOOL CALLBACK AddText(HWND child, LPARAM data)
{
    char text[1024] = "";
    if (GetWindowTextA(child, text, sizeof text) > 0)
        *(std::string *)data += std::string(text) + " ";
    return TRUE;
}

std::string TitleOf(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The copy of the program folder: its files, its standard folders and its fonts; the path files empty.
bool Install(const std::string &bin, const std::string &target)
{
    CreateDirectoryA(target.c_str(), nullptr);
    for (const char *sub : {"\\teigi", "\\join", "\\fonts", "\\SCANIN", "\\SCANIN\\done"})
        CreateDirectoryA((target + sub).c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((bin + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool sound = true;
    do {
        std::string name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        size_t n = name.size();
        bool pathFile = n > 4 && _stricmp(name.c_str() + n - 4, ".dat") == 0 && name != "server.dat";
        bool bench = n > 10 && _stricmp(name.c_str() + n - 10, "_bench.exe") == 0;
        bool test = n > 9 && _stricmp(name.c_str() + n - 9, "_test.exe") == 0;
        if (bench || test)
            continue;
        if (pathFile) {
            FILE *f = fopen((target + "\\" + name).c_str(), "w");
            sound = sound && f && fclose(f) == 0;
        } else if (!CopyFileA((bin + "\\" + name).c_str(), (target + "\\" + name).c_str(), FALSE)) {
            fprintf(stderr, "cannot copy %s\n", name.c_str());
            sound = false;
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    HANDLE fonts = FindFirstFileA((bin + "\\fonts\\*.*").c_str(), &found);
    if (fonts != INVALID_HANDLE_VALUE) {
        do
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                CopyFileA((bin + "\\fonts\\" + found.cFileName).c_str(),
                          (target + "\\fonts\\" + found.cFileName).c_str(), FALSE);
        while (FindNextFileA(fonts, &found));
        FindClose(fonts);
    }
    return sound;
}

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

// Rows of the answer table, read on a connection of this program.
long AnswerRows(const std::string &work, const std::string &server)
{
    SetCurrentDirectoryA(work.c_str());
    db_init();
    int kind = server.empty() ? DB_KIND_JET : DB_KIND_SERVER;
    if (!server.empty())
        db_setserver(DB_KIND_SERVER, 7, server.c_str());
    std::string folder = server.empty() ? work + "\\teigi" : "";
    int t = db_openx(folder.c_str(), "CLOCK", "OUTT", kind, "OUTT", "", "select * from OUTT");
    long rows = t > 0 ? db_count(t) : -1;
    if (t > 0)
        db_close(t);
    db_term();
    return rows;
}

// The pixels of a band of a window's client area as the display shows them (0x00RRGGBB).
std::vector<DWORD> BandOf(HWND window, int top, int bottom)
{
    RECT r;
    GetClientRect(window, &r);
    POINT origin = {0, top};
    ClientToScreen(window, &origin);
    int width = r.right, height = bottom - top;
    std::vector<DWORD> pixels((size_t)width * height);
    HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, height, pixels.data(), (BITMAPINFO *)&info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Waits until the band shows something drawn other than `before` and holds it for 100 ms; `changed`, when it
// last changed (BenchNow). false after a minute.
bool Settled(HWND window, int top, int bottom, const std::vector<DWORD> &before, double &changed)
{
    std::vector<DWORD> last = before;
    return PumpUntil(
        [&] {
            std::vector<DWORD> now = BandOf(window, top, bottom);
            bool plain = std::all_of(now.begin(), now.end(), [&](DWORD p) { return p == now[0]; });
            if (now == before || plain)
                return false;
            if (now != last) {
                last = now;
                changed = BenchNow();
                return false;
            }
            return BenchNow() - changed >= 0.1;
        },
        60000);
}

// The reading window's statistics line and record count, below its two rows of tools.
const int STATS_TOP = 52, STATS_BOTTOM = 76;

struct NaloTerb {
    PROCESS_INFORMATION pi = {};
    std::string folder, shots;
    HWND main = nullptr, reading = nullptr;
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
                main = WindowOf(pi.dwProcessId, MAIN_CLASS);
                return main && TitleOf(main).rfind("集計表印刷 2.6", 0) == 0;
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
    HWND Box() { return WindowOf(pi.dwProcessId, "#32770"); }
    std::string BoxText()
    {
        std::string text;
        if (HWND box = Box())
            EnumChildWindows(box, AddText, (LPARAM)&text);
        return text;
    }
    void Shoot(HWND window, const char *name)
    {
        RECT r;
        GetWindowRect(window, &r);
        (void)TestShootScreen(r, (shots + "\\" + name + ".bmp").c_str());
    }
    // The start menu's second sheet button ("シート読取", below "シート設計"), found by its face's colour.
    bool ClickReadButton(double &clicked)
    {
        SetForegroundWindow(main);
        Pump(300);
        RECT r;
        GetClientRect(main, &r);
        POINT origin = {0, 0};
        ClientToScreen(main, &origin);
        HDC screen = GetDC(nullptr);
        // The first column of the colour from the right half; its runs of rows are the two sheet buttons.
        std::vector<std::pair<int, int>> runs;
        for (int x = r.right / 2; x < r.right && runs.empty(); x += 4) {
            int from = -1;
            for (int y = 0; y <= r.bottom; y++) {
                COLORREF c = y < r.bottom ? GetPixel(screen, origin.x + x, origin.y + y) : CLR_INVALID;
                bool in = c == SHEET_BUTTON;
                if (in && from < 0)
                    from = y;
                if (!in && from >= 0) {
                    if (y - from >= 10)
                        runs.push_back({from, y});
                    from = -1;
                }
            }
            if (runs.size() >= 2) {
                int y = (runs[1].first + runs[1].second) / 2;
                ReleaseDC(nullptr, screen);
                ClickScreen({origin.x + x + 40, origin.y + y});
                clicked = BenchNow();
                return true;
            }
            runs.clear();
        }
        ReleaseDC(nullptr, screen);
        return false;
    }
    // "シート読取" to the reading window shown, then to its tools painted: both in seconds, or false.
    bool OpenReading(double &shown, double &painted)
    {
        double start = 0;
        if (!ClickReadButton(start)) {
            failure = "no sheet buttons on the start menu";
            return false;
        }
        if (!PumpUntil([&] { return (reading = WindowOf(pi.dwProcessId, "DOVI_READ")) != nullptr || Box(); }, 60000) ||
            !reading) {
            failure = "no reading window: " + BoxText();
            return false;
        }
        shown = BenchNow() - start;
        // Painted: its first row of tools drawn and held.
        double at = 0;
        if (!Settled(reading, 8, 24, std::vector<DWORD>(), at)) {
            failure = "the reading window's tools were not painted";
            return false;
        }
        painted = at - start;
        if (Box()) {
            failure = "a message on opening: " + BoxText();
            return false;
        }
        return true;
    }
    bool CloseReading()
    {
        SetForegroundWindow(reading);
        Pump(200);
        INPUT in[4] = {KeyInput(VK_MENU, false), KeyInput(VK_F4, false), KeyInput(VK_F4, true),
                       KeyInput(VK_MENU, true)};
        SendInput(4, in, sizeof(INPUT));
        return PumpUntil([&] { return !IsWindowVisible(reading); }, 15000);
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
        if (!PumpUntil([&] { return (dialog = WindowOf(pi.dwProcessId, "Def")) != nullptr || Box(); }, 20000) ||
            !dialog) {
            failure = "no run dialog: " + BoxText();
            return -1;
        }
        SetForegroundWindow(dialog);
        Pump(300);
        Shoot(dialog, "run_dialog");
        std::vector<DWORD> before = BandOf(reading, STATS_TOP, STATS_BOTTOM);
        double start = BenchNow();
        Keys({VK_F1});
        bool ended =
            PumpUntil([&] { return GetFileAttributesA(endFile.c_str()) != INVALID_FILE_ATTRIBUTES || Box(); }, 600000);
        if (!ended || Box()) {
            failure = "the run did not end: " + BoxText();
            return -1;
        }
        double changed = 0;
        if (!Settled(reading, STATS_TOP, STATS_BOTTOM, before, changed)) {
            failure = "no statistics line after the run: " + BoxText();
            return -1;
        }
        return changed - start;
    }
};

// The folder and all below it removed; true when it is gone.
bool RemoveTree(const std::string &folder)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName, path = folder + "\\" + name;
            if (name == "." || name == "..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
    return GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Moves the next count of pages from the generated ones into the scanner's tray.
bool Feed(const std::vector<std::string> &pages, size_t &next, size_t count, const std::string &tray)
{
    for (size_t i = 0; i < count; i++, next++) {
        if (next >= pages.size())
            return false;
        std::string name = pages[next].substr(pages[next].rfind('\\'));
        if (!MoveFileA(pages[next].c_str(), (tray + name).c_str()))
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
    std::string command = "\"" + bin + "\\ocr_run_bench.exe\" \"" + digits + "\" " + count;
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
        printf("%-44s   failed          (goal: %s)\n", what, goal);
    else
        printf("%-44s %8.3f s        (goal: %s)\n", what, seconds, goal);
}

} // namespace

int main(int argc, char **argv)
{
    int pages = argc > 1 ? atoi(argv[1]) : 100;
    std::string server = argc > 2 && strcmp(argv[2], "-") != 0 ? argv[2] : "";
    const char *digitsFolder = argc > 3 ? argv[3] : MNIST_DIR;
    if (pages < 1) {
        fprintf(stderr, "usage: user_clock_bench [PAGES] [SERVER|-] [DIGITS_FOLDER]\n");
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
    if (!RemoveTree(work)) {
        fprintf(stderr, "cannot remove the earlier copy %s\n", work.c_str());
        return 1;
    }
    std::vector<std::string> names;
    std::string generated = work + "\\pages";
    if (!Install(bin, work) || !MakeDefinition(work, server) || !CreateDirectoryA(generated.c_str(), nullptr) ||
        !OcrBenchWritePages(generated, pages + 2, digits, names)) {
        fprintf(stderr, "the program's copy, its definition file or the pages could not be made\n");
        return 1;
    }
    SetCurrentDirectoryA(bin.c_str());
    NaloTerb nt;
    nt.folder = work;
    nt.shots = data + "\\clock_shots";
    CreateDirectoryA(nt.shots.c_str(), nullptr);
    if (FindWindowA(MAIN_CLASS, nullptr)) {
        fprintf(stderr, "a NaloTerb runs already on this display\n");
        return 1;
    }
    // Starts: the first in the fresh folder, then warm ones.
    double first = nt.Start();
    if (first < 0 || !nt.End()) {
        fprintf(stderr, "NaloTerb did not start or end: %s\n", nt.BoxText().c_str());
        return 1;
    }
    std::vector<double> warm;
    for (int i = 0; i < 3; i++) {
        double took = nt.Start();
        if (took < 0) {
            fprintf(stderr, "NaloTerb did not start: %s\n", nt.BoxText().c_str());
            return 1;
        }
        warm.push_back(took);
        if (i < 2 && !nt.End())
            return 1;
    }
    nt.Shoot(nt.main, "start_menu");
    std::sort(warm.begin(), warm.end());
    // The reading window opened twice; the reads in the second.
    double shown[2] = {-1, -1}, painted[2] = {-1, -1};
    bool sound = nt.OpenReading(shown[0], painted[0]) && nt.CloseReading() && nt.OpenReading(shown[1], painted[1]);
    std::string tray = work + "\\SCANIN", endFile = work + "\\log\\READEND.TXT";
    size_t next = 0;
    double one = -1, again = -1, many = -1;
    if (sound) {
        nt.Shoot(nt.reading, "reading_window");
        sound = Feed(names, next, 1, tray) && (one = nt.Read(endFile)) >= 0;
    }
    if (sound)
        sound = Feed(names, next, 1, tray) && (again = nt.Read(endFile)) >= 0;
    if (sound) {
        sound = Feed(names, next, (size_t)pages, tray) && (many = nt.Read(endFile)) >= 0;
        nt.Shoot(nt.reading, "after_read");
    }
    if (!sound)
        fprintf(stderr, "stopped: %s\n", nt.failure.c_str());
    bool ended = nt.End();
    long rows = AnswerRows(work, server);
    SetCurrentDirectoryA(bin.c_str());
    if (!RemoveTree(work)) // the copy and its pages, a hundred megabytes
        fprintf(stderr, "the copy %s could not be removed\n", work.c_str());

    std::string where = server.empty() ? "in the embedded database" : "on the server " + server;
    printf("NaloTerb driven through its windows, %d pages of the reading benchmarks' sheet, answers %s\n", pages,
           where.c_str());
    Figure("start to the start menu, first in its folder", first, "-");
    Figure("start to the start menu, warm (best of 3)", warm[0], "under 1.5 s");
    Figure("reading window shown, first opening", shown[0], "under 1 s");
    Figure("reading window painted, first opening", painted[0], "under 1 s");
    Figure("reading window shown, second opening", shown[1], "under 1 s");
    Figure("reading window painted, second opening", painted[1], "under 1 s");
    Figure("read of 1 page, first in the program", one, "at most 1 s over a later one");
    Figure("read of 1 page, a later one", again, "-");
    if (one >= 0 && again >= 0)
        printf("  first read over a later one: %+.3f s\n", one - again);
    Figure("read of all pages to the statistics line", many, "1.5 times ocr_run_bench");
    if (many >= 0)
        printf("  per page: %.3f s\n", many / pages);
    printf("answer rows read back: %ld (of %d pages read)\n", rows, pages + 2);
    if (!ended)
        printf("NaloTerb did not end by its close\n");
    if (many >= 0) {
        double bench = RunBenchPerPage(bin, digitsFolder, pages);
        if (bench > 0)
            printf("through the windows per page %.3f s = %.2f times ocr_run_bench's %.3f s (goal: at most 1.5)\n",
                   many / pages, many / pages / bench, bench);
    }
    return sound && ended ? 0 : 1;
}
