// ocr_desks_bench SERVER [PAGES] [DIGITS_FOLDER]: pages per second of 1, 2, 4 and 8 desks reading at once
// into one output table on the PostgreSQL server SERVER ("127.0.0.1,PORT"), beside one desk on the
// embedded database. Each desk is a process of its own (this program with "--desk"), reading PAGES
// generated 300 dpi pages (the same for every desk) from a tray of its own through the folder-fed scanner
// with the real engine, the key numbered by the program; all desks start together once every one is ready,
// so that their start-up is not counted. Prints the pages per second in all and per desk, over the whole run
// and while the desks read (the rows from a tenth of the total to nine tenths, counted every 50 ms), with the
// machine's load beside each line, the rows written, how many desks wait on a lock on the server on average,
// the four desks' rate against one desk's (goal: at least 3 times on 8 cores), and what committing each
// sheet costs on the server against a batch of many (goal: under 10 % of a page).
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "bench/ocr_bench_page.h"
#include "bench/ocr_bench_run.h"
#include "db/db.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/scn.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

// One desk: ready once its engine, kit and sheet are loaded, then its read at the common start.
int Desk(const char *work, int kind, const char *server, const char *ready, const char *go)
{
    if (!OcrBenchStart())
        return 1;
    MsgSetHook(OcrBenchPrintBox);
    if (!OcrBenchWorkFolder(ProgramFolder(), work, TESKDATA_SPC, kind, server) || !OcrBenchLoadSheet()) {
        fprintf(stderr, "desk %s: the kit or the sheet could not be loaded\n", work);
        return 1;
    }
    g_ocrRun.readKind = 2;
    g_ocrRun.subMode = 1;
    if (OcrNextCode() != 0)
        return 1;
    HANDLE readyHandle = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, ready);
    HANDLE goHandle = OpenEventA(SYNCHRONIZE, FALSE, go);
    if (!readyHandle || !goHandle)
        return 1;
    ReleaseSemaphore(readyHandle, 1, nullptr);
    WaitForSingleObject(goHandle, 600000);
    int result = OcrReadRun(0);
    OcrEngineEnd();
    ScnTerminate();
    return result == 0 ? 0 : 1;
}

// The machine's load over the last minute, as the host tells it ("?" where it cannot be read).
std::string HostLoad()
{
    char text[64] = "";
    if (FILE *f = fopen("Z:\\proc\\loadavg", "rb")) {
        size_t n = fread(text, 1, sizeof text - 1, f);
        text[n] = '\0';
        fclose(f);
    }
    char *space = strchr(text, ' ');
    if (!space)
        return "?";
    *space = '\0';
    return text;
}

struct Figures {
    double seconds; // from the common start until the last desk ended
    double steady;  // pages a second while the desks read: rows from a tenth of the total to nine tenths
    int rows;
    double waiting; // desks waiting on a lock on the server, on average over the samples (-1 on a file)
};

void TakeCount(void *context, const char *const *values, int count)
{
    if (count >= 1)
        *(int *)context = atoi(values[0]);
}

// The server's sessions of the bench's database that wait on a lock (a desk on the key lock); -1 unknown.
int WaitingDesks(int h)
{
    int waiting = -1;
    if (h <= 0 || db_scanrows(h,
                              "select count(*) from pg_stat_activity where wait_event_type='Lock' and "
                              "datname=current_database()",
                              TakeCount, &waiting) != 0)
        return -1;
    return waiting;
}

// Waits for the desks, counting the rows every 50 ms; the steady rate is the rows between a tenth and nine
// tenths of the expected total over the time between, so that neither the first sheets nor the last desk's
// tail counts.
bool WaitAndSample(const std::vector<HANDLE> &processes, int expected, double t0, int watch, Figures &figures)
{
    double low = -1, high = -1;
    int lowRows = 0, highRows = 0, samples = 0, waiting = 0;
    size_t ended = 0;
    while (ended < processes.size()) {
        DWORD r = WaitForMultipleObjects((DWORD)(processes.size() - ended), processes.data() + ended, TRUE, 50);
        if (r == WAIT_OBJECT_0 || (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + processes.size()))
            ended = processes.size();
        else if (r == WAIT_FAILED || BenchNow() - t0 > 1800)
            return false;
        int rows = OcrBenchCountRows();
        double now = BenchNow();
        int w = WaitingDesks(watch);
        if (w >= 0 && rows < expected) {
            samples++;
            waiting += w;
        }
        if (rows >= expected / 10 && low < 0) {
            low = now;
            lowRows = rows;
        }
        if (rows >= expected * 9 / 10 && high < 0) {
            high = now;
            highRows = rows;
        }
    }
    figures.steady = high > low && low >= 0 ? (highRows - lowRows) / (high - low) : 0;
    figures.waiting = samples > 0 ? (double)waiting / samples : -1;
    return true;
}

// The desks of one line: the sheet stored afresh, each desk's tray filled with the pages, the desks started,
// released together and waited for.
bool RunDesks(const std::string &base, int kind, const char *server, int desks, const std::vector<std::string> &pages,
              Figures &figures)
{
    std::string program = ProgramFolder();
    std::string setup = base + "\\sheet";
    CreateDirectoryA(base.c_str(), nullptr);
    OcrBenchForgetRun(setup);
    if (kind == DB_KIND_SERVER)
        db_setserver(DB_KIND_SERVER, 7, server);
    if (kind == DB_KIND_SERVER)
        OcrBenchDropServerTables();
    // One desk on the embedded database reads the file that the sheet's folder holds.
    if (!OcrBenchWorkFolder(program, setup, TESKDATA_SPC, kind, server) || !OcrBenchMakeSheet()) {
        fprintf(stderr, "the sheet could not be stored\n");
        return false;
    }
    ScnTerminate();
    ImgTerm();
    ScrFreeImageKit();
    std::string tag = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(desks) + "_" + std::to_string(kind);
    std::string readyName = "OcrDesksReady" + tag, goName = "OcrDesksGo" + tag;
    HANDLE ready = CreateSemaphoreA(nullptr, 0, desks, readyName.c_str());
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, goName.c_str());
    std::vector<HANDLE> processes;
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    for (int d = 0; d < desks; d++) {
        std::string work = kind == DB_KIND_SERVER ? base + "\\desk" + std::to_string(d + 1) : setup;
        if (kind == DB_KIND_SERVER) {
            OcrBenchForgetRun(work);
            CreateDirectoryA(work.c_str(), nullptr);
        }
        CreateDirectoryA((work + "\\tray").c_str(), nullptr);
        for (const std::string &page : pages)
            CopyFileA(page.c_str(), (work + "\\tray" + page.substr(page.rfind('\\'))).c_str(), FALSE);
        std::string line = std::string("\"") + self + "\" --desk \"" + work + "\" " + std::to_string(kind) + " \"" +
                           server + "\" " + readyName + " " + goName;
        STARTUPINFOA start = {};
        start.cb = sizeof start;
        PROCESS_INFORMATION process = {};
        std::vector<char> text(line.begin(), line.end());
        text.push_back('\0');
        if (!CreateProcessA(self, text.data(), nullptr, nullptr, FALSE, 0, nullptr, program.c_str(), &start,
                            &process)) {
            fprintf(stderr, "cannot start a desk\n");
            return false;
        }
        CloseHandle(process.hThread);
        processes.push_back(process.hProcess);
    }
    bool allReady = true;
    for (int d = 0; d < desks; d++)
        allReady = WaitForSingleObject(ready, 300000) == WAIT_OBJECT_0 && allReady;
    double t0 = BenchNow();
    SetEvent(go);
    int watch = kind == DB_KIND_SERVER ? db_connect("", "BENCH", "T", DB_KIND_SERVER) : -1;
    bool ended = WaitAndSample(processes, desks * (int)pages.size(), t0, watch, figures);
    if (watch > 0)
        db_disconn(watch);
    for (HANDLE p : processes) {
        DWORD code = 1;
        ended = GetExitCodeProcess(p, &code) && code == 0 && ended;
        CloseHandle(p);
    }
    figures.seconds = BenchNow() - t0;
    CloseHandle(ready);
    CloseHandle(go);
    figures.rows = OcrBenchCountRows();
    if (!allReady || !ended)
        fprintf(stderr, "%d desks: a desk %s\n", desks, allReady ? "stopped with an error" : "was not ready");
    return allReady && ended;
}

// What a commit costs on the server: a row with its key lock, committed each alone, against the same rows
// committed as one batch; milliseconds a row for each.
bool CommitCost(double &eachAlone, double &inBatch)
{
    constexpr int ROWS = 200;
    int h = db_connect("", "BENCH", "T", DB_KIND_SERVER);
    if (h <= 0)
        return false;
    bool sound = db_runsql(h, "create table COMMIT_PROBE (ID integer)", 1) == 0;
    int lock = db_prepare(h, "update OCRKEYS set TAKEN=TAKEN where OUTTABLE='OUTT'");
    int insert = db_prepare(h, "insert into COMMIT_PROBE (ID) values (?)");
    sound = sound && lock >= 0 && insert >= 0;
    auto row = [&](int n) {
        return db_runprep(lock) == 0 && db_setparam(insert, 1, DB_LONG, std::to_string(n).c_str()) == 0 &&
               db_runprep(insert) == 0;
    };
    double t0 = BenchNow();
    for (int n = 0; sound && n < ROWS; n++)
        sound = db_begintran(h) == 0 && row(n) && db_commit(h) == 0;
    eachAlone = (BenchNow() - t0) * 1000 / ROWS;
    t0 = BenchNow();
    sound = sound && db_begintran(h) == 0;
    for (int n = 0; sound && n < ROWS; n++)
        sound = row(n);
    sound = sound && db_commit(h) == 0;
    inBatch = (BenchNow() - t0) * 1000 / ROWS;
    db_disconn(h);
    return sound;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 7 && strcmp(argv[1], "--desk") == 0)
        return Desk(argv[2], atoi(argv[3]), argv[4], argv[5], argv[6]);
    if (argc < 2) {
        fprintf(stderr, "usage: ocr_desks_bench 127.0.0.1,PORT [PAGES] [DIGITS_FOLDER]\n");
        return 2;
    }
    const char *server = argv[1];
    int pages = argc > 2 ? atoi(argv[2]) : 20;
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 3 ? argv[3] : MNIST_DIR, digits, store))
        return 1;
    MsgSetHook(OcrBenchPrintBox);
    std::string base = ProgramFolder() + "\\ocr_desks_bench_work";
    CreateDirectoryA(base.c_str(), nullptr);
    CreateDirectoryA((base + "\\pages").c_str(), nullptr);
    std::vector<std::string> names;
    if (!OcrBenchWritePages(base + "\\pages", pages, digits, names))
        return 1;
    printf("A4 pages at 300 dpi, %d a desk (each desk the same pages, its own tray), the real engine, keys numbered "
           "by the program; desks released together after their start-up\n",
           pages);
    struct Line {
        int kind, desks;
        const char *name;
    } lines[] = {{DB_KIND_JET, 1, "embedded"},
                 {DB_KIND_SERVER, 1, "server"},
                 {DB_KIND_SERVER, 2, "server"},
                 {DB_KIND_SERVER, 4, "server"},
                 {DB_KIND_SERVER, 8, "server"}};
    double serverOne = 0, serverFour = 0, serverOneSteady = 0, serverFourSteady = 0;
    bool sound = true;
    for (const Line &l : lines) {
        db_init();
        Figures f = {0, 0, 0, -1};
        std::string folder = base + "\\" + l.name + std::to_string(l.desks);
        bool ran = RunDesks(folder, l.kind, server, l.desks, names, f);
        double rate = f.seconds > 0 ? l.desks * pages / f.seconds : 0;
        printf("%-8s %d desk%s: %6.2f s, whole run %6.2f pages a second in all (%5.2f a desk), while reading %6.2f "
               "(%5.2f a desk), %d of %d rows, load %s%s\n",
               l.name, l.desks, l.desks == 1 ? " " : "s", f.seconds, rate, rate / l.desks, f.steady, f.steady / l.desks,
               f.rows, l.desks * pages, HostLoad().c_str(), ran ? "" : " (a desk failed)");
        if (f.waiting >= 0)
            printf("         desks waiting on a lock while they read: %.2f on average\n", f.waiting);
        fflush(stdout);
        if (l.kind == DB_KIND_SERVER && l.desks == 1) {
            serverOne = rate;
            serverOneSteady = f.steady;
        }
        if (l.kind == DB_KIND_SERVER && l.desks == 4) {
            serverFour = rate;
            serverFourSteady = f.steady;
        }
        sound = sound && ran && f.rows == l.desks * pages;
        db_term();
    }
    if (serverOne > 0)
        printf("4 desks against 1 on the server: %.2f times over the whole run, %.2f times while reading (goal: at "
               "least 3 on 8 cores)\n",
               serverFour / serverOne, serverOneSteady > 0 ? serverFourSteady / serverOneSteady : 0.0);
    db_init();
    db_setserver(DB_KIND_SERVER, 7, server);
    double alone = 0, batched = 0;
    if (CommitCost(alone, batched) && serverOne > 0) {
        double page = 1000 / serverOne;
        printf(
            "a sheet committed alone with its key lock: %.2f ms a row, in a batch %.2f ms: the commit costs %.2f ms, "
            "%.1f %% of a page (%.0f ms) (goal: under 10 %%)\n",
            alone, batched, alone - batched, 100 * (alone - batched) / page, page);
    }
    db_term();
    return sound ? 0 : 1;
}
