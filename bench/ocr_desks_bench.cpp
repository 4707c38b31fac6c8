// ocr_desks_bench SERVER [PAGES|-] [DIGITS_FOLDER|-] [ROUNDS]: pages per second of 1, 2, 4 and 8 desks reading at
// once into one output table on the PostgreSQL server SERVER ("127.0.0.1,PORT"), beside one desk on the
// embedded database. Each desk is a process of its own (this program with "--desk"), reading PAGES
// generated 300 dpi pages (the same for every desk, copied into a tray of its own before the desks start)
// through the folder-fed scanner with the real engine, the key numbered by the program; all desks start
// together once every one is ready, so that their start-up is not counted. Without PAGES a probe desk on the
// server reads 30 pages twice first, and a desk gets the pages it reads in fifteen times its second start-up
// (50 to 1,000).
// Prints the pages per second in all and per desk, over the whole run and while the desks read (the rows from
// a tenth of the total to nine tenths, counted every 50 ms), the processor seconds a page of the desks'
// processes and of a local server's cluster beside the wall clock, how many desks wait on a lock on the server
// on average, the four desks' rate against one desk's (goal: at least 3 times on 8 cores), and what
// committing each sheet costs on the server against a batch of many (goal: under 10 % of a page), with the
// machine's load. A line of more desks than the machine has cores is left out, saying so. Each line runs ROUNDS
// times (at least five): the medians with min and max. A one-desk run is the baseline of the others: it must
// last ten times a desk's start-up (its process created until it is ready to read) and ten times the 50 ms
// the rows are counted at, or the line says FAILED (give more PAGES). The rows are checked by value: one
// desk's read on the embedded database (the control) against the digits drawn on the pages (at least 70 %
// stored right without a doubt, at most 2 % wrong in silence), and every line's rows as many as the desks
// read, each desk's the control's. FAILED only then, or when a desk stops.
#include "bench/bench_check.h"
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
#include <algorithm>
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
    double cpu = OcrBenchCpuSeconds();
    int result = OcrReadRun(0);
    // The read's processor seconds, for the benchmark to add up (another process's times are not to be had
    // here).
    if (FILE *f = fopen((std::string(work) + "\\cpu.txt").c_str(), "w")) {
        fprintf(f, "%.4f\n", OcrBenchCpuSeconds() - cpu);
        fclose(f);
    }
    OcrEngineEnd();
    ScnTerminate();
    return result == 0 ? 0 : 1;
}

struct Figures {
    double startup; // from the first desk's process created until every desk was ready
    double seconds; // from the common start until the last desk ended
    double steady;  // pages a second while the desks read: rows from a tenth of the total to nine tenths
    int rows;
    double waiting;   // desks waiting on a lock on the server, on average over the samples (-1 on a file)
    double deskCpu;   // processor seconds of the desks' reads, as each desk measured its own
    double serverCpu; // processor seconds of the local server's cluster from the common start on; -1 unknown
};

// A page file copied into a desk's tray: a copy of its own, as a link to one file would have the desks'
// scanners refuse the page that another desk holds open.
bool PutInTray(const std::string &page, const std::string &tray)
{
    return CopyFileA(page.c_str(), (tray + page.substr(page.rfind('\\'))).c_str(), FALSE) != 0;
}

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
    std::vector<std::string> works;
    for (int d = 0; d < desks; d++) {
        std::string work = kind == DB_KIND_SERVER ? base + "\\desk" + std::to_string(d + 1) : setup;
        if (kind == DB_KIND_SERVER) {
            OcrBenchForgetRun(work);
            CreateDirectoryA(work.c_str(), nullptr);
        }
        CreateDirectoryA((work + "\\tray").c_str(), nullptr);
        for (const std::string &page : pages)
            if (!PutInTray(page, work + "\\tray")) {
                fprintf(stderr, "cannot put %s into the tray of %s\n", page.c_str(), work.c_str());
                return false;
            }
        works.push_back(work);
    }
    double started = BenchNow();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    for (const std::string &work : works) {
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
    figures.startup = t0 - started;
    SetEvent(go);
    int watch = kind == DB_KIND_SERVER ? db_connect("", "BENCH", "T", DB_KIND_SERVER) : -1;
    int backend = 0;
    if (watch > 0)
        (void)db_scanrows(watch, "select pg_backend_pid()", TakeCount, &backend);
    double cluster0 = backend > 0 ? BenchClusterCpu(backend) : -1;
    bool ended = WaitAndSample(processes, desks * (int)pages.size(), t0, watch, figures);
    double cluster1 = backend > 0 ? BenchClusterCpu(backend) : -1;
    figures.serverCpu = cluster0 >= 0 && cluster1 >= 0 ? cluster1 - cluster0 : -1;
    if (watch > 0)
        db_disconn(watch);
    for (HANDLE p : processes) {
        DWORD code = 1;
        ended = GetExitCodeProcess(p, &code) && code == 0 && ended;
        CloseHandle(p);
    }
    figures.deskCpu = 0;
    for (const std::string &work : works) {
        bool read = false;
        std::string cpu = BenchReadFile(work + "\\cpu.txt", &read);
        ended = read && ended;
        figures.deskCpu += atof(cpu.c_str());
        DeleteFileA((work + "\\cpu.txt").c_str());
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
    db_runsql(h, "drop table if exists COMMIT_PROBE", 1);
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

// What the desks of a line took out of their trays (a megabyte a page) and their files, removed.
void ForgetLine(const std::string &folder)
{
    OcrBenchForgetRun(folder + "\\sheet");
    for (int d = 1; d <= 8; d++)
        OcrBenchForgetRun(folder + "\\desk" + std::to_string(d));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 7 && strcmp(argv[1], "--desk") == 0)
        return Desk(argv[2], atoi(argv[3]), argv[4], argv[5], argv[6]);
    if (argc < 2) {
        fprintf(stderr, "usage: ocr_desks_bench 127.0.0.1,PORT [PAGES|-] [DIGITS_FOLDER|-] [ROUNDS]\n");
        return 2;
    }
    const char *server = argv[1];
    int pages = argc > 2 && strcmp(argv[2], "-") != 0 ? atoi(argv[2]) : 0;
    int rounds = argc > 4 ? std::max(BENCH_ROUNDS, atoi(argv[4])) : BENCH_ROUNDS;
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 3 && strcmp(argv[3], "-") != 0 ? argv[3] : MNIST_DIR, digits, store))
        return 1;
    MsgSetHook(OcrBenchPrintBox);
    std::string base = ProgramFolder() + "\\ocr_desks_bench_work";
    CreateDirectoryA(base.c_str(), nullptr);
    CreateDirectoryA((base + "\\pages").c_str(), nullptr);
    OcrBenchDeleteFiles(base + "\\pages");
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    int cores = (int)system.dwNumberOfProcessors;
    BenchPrintLoad("at the start");
    std::vector<std::string> names;
    std::vector<int> truth;
    if (pages <= 0) {
        // The pages a desk chosen from a probe: one desk on the server reading PROBE pages twice (the first start
        // is a cold one), the second's start-up and its rate while it reads; one desk then reads for fifteen
        // times its start-up.
        constexpr int PROBE = 30;
        Figures f = {0, 0, 0, 0, -1, 0, -1};
        bool probed = OcrBenchWritePages(base + "\\pages", PROBE, digits, names);
        for (int run = 0; run < 2 && probed; run++) {
            db_init();
            probed = RunDesks(base + "\\probe", DB_KIND_SERVER, server, 1, names, f) && f.seconds > 0;
            db_term();
        }
        ForgetLine(base + "\\probe");
        if (!probed) {
            printf("FAILED: the probe desk did not read its %d pages\n", PROBE);
            return 1;
        }
        double perPage = f.steady > 0 ? 1 / f.steady : f.seconds / PROBE;
        pages = std::min(1000, std::max(50, (int)(15 * f.startup / perPage) + 1));
        printf("pages a desk: %d, so that one desk reads for fifteen times its start-up (a probe desk of %d pages, "
               "started a second time: start-up %.2f s, %.3f s a page)\n",
               pages, PROBE, f.startup, perPage);
        names.clear();
    }
    if (!OcrBenchWritePages(base + "\\pages", pages, digits, names, OcrBenchTray(), &truth))
        return 1;
    printf("A4 pages at 300 dpi, %d a desk (each desk the same pages, its own tray), the real engine, keys numbered "
           "by the program; desks released together after their start-up; %d rounds a line; %d cores\n",
           pages, rounds, cores);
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
    std::vector<std::vector<std::string>> control; // one desk's rows on the embedded database
    for (const Line &l : lines) {
        // Desks beyond the cores would share them: the line would measure the sharing, not the desks.
        if (l.desks > cores) {
            printf("%s, %d desks: left out, the machine has %d cores (a desk reads on a core of its own)\n", l.name,
                   l.desks, cores);
            continue;
        }
        BenchRounds seconds, steady, startup, waiting, deskCpu, serverCpu;
        BenchVerdict check;
        for (int round = 0; round < rounds && check.Ok(); round++) {
            db_init();
            Figures f = {0, 0, 0, 0, -1, 0, -1};
            std::string folder = base + "\\" + l.name + std::to_string(l.desks);
            if (!RunDesks(folder, l.kind, server, l.desks, names, f))
                check.Fail("a desk failed");
            std::vector<std::vector<std::string>> rows, want;
            if (check.Ok() && !OcrBenchRowValues(rows))
                check.Fail("the rows cannot be read back");
            // The control, one desk's read on the embedded database, against the digits drawn on the pages.
            if (check.Ok() && control.empty()) {
                std::vector<std::vector<std::string>> digitRows;
                OcrBenchDigitCount count;
                std::string why = OcrBenchCountDigits(digitRows, truth, count);
                if (why.empty())
                    why = OcrBenchCheckDigits(count);
                if (!why.empty())
                    check.Fail("one desk's rows against the pages: " + why);
                control = rows;
            }
            for (int d = 0; d < l.desks; d++)
                want.insert(want.end(), control.begin(), control.end());
            std::sort(want.begin(), want.end());
            if (check.Ok() && (int)control.size() != pages)
                check.Fail(std::to_string(control.size()) + " rows of one desk's " + std::to_string(pages) + " pages");
            else if (std::string why = check.Ok() ? BenchCompareRows(rows, want, {}) : ""; !why.empty())
                check.Fail("the rows differ from one desk's read: " + why);
            seconds.Add(f.seconds), steady.Add(f.steady), startup.Add(f.startup);
            deskCpu.Add(f.deskCpu / (l.desks * pages));
            if (f.serverCpu >= 0)
                serverCpu.Add(f.serverCpu / (l.desks * pages));
            if (f.waiting >= 0)
                waiting.Add(f.waiting);
            db_term();
        }
        // A baseline long against what it cannot measure: the start-up and the 50 ms the rows are counted at.
        if (check.Ok() && l.desks == 1 && seconds.Median() < 10 * std::max(startup.Median(), 0.05))
            check.Fail("the run of one desk, " + std::to_string(seconds.Median()) +
                       " s, is shorter than ten times "
                       "its start-up (" +
                       std::to_string(startup.Median()) + " s): give more pages");
        char what[96];
        snprintf(what, sizeof what, "%s, %d desk%s, seconds from the common start to the last desk's end", l.name,
                 l.desks, l.desks == 1 ? "" : "s");
        BenchFigure(what, check, seconds, nullptr, "-");
        double rate = check.Ok() ? l.desks * pages / seconds.Median() : 0;
        if (check.Ok()) {
            printf("  pages a second: whole run %.2f in all (%.2f a desk), while reading %.2f (%.2f a desk); a desk's "
                   "start-up %.2f s\n",
                   rate, rate / l.desks, steady.Median(), steady.Median() / l.desks, startup.Median());
            printf("  processor seconds a page (medians): the desks' processes %.4f", deskCpu.Median());
            if (serverCpu.Count() > 0)
                printf(", the server's cluster %.4f", serverCpu.Median());
            printf(", against %.4f s of wall clock a page a desk\n", seconds.Median() / pages);
            if (waiting.Count() > 0)
                printf("  desks waiting on a lock while they read: %.2f on average\n", waiting.Median());
        }
        fflush(stdout);
        if (l.kind == DB_KIND_SERVER && l.desks == 1) {
            serverOne = rate;
            serverOneSteady = steady.Median();
        }
        if (l.kind == DB_KIND_SERVER && l.desks == 4) {
            serverFour = rate;
            serverFourSteady = steady.Median();
        }
        sound = sound && check.Ok();
        ForgetLine(base + "\\" + l.name + std::to_string(l.desks));
    }
    if (serverOne > 0 && serverFour > 0)
        printf("4 desks against 1 on the server (medians): %.2f times over the whole run, %.2f times while reading "
               "(goal: at least 3 on 8 cores)\n",
               serverFour / serverOne, serverOneSteady > 0 ? serverFourSteady / serverOneSteady : 0.0);
    db_init();
    db_setserver(DB_KIND_SERVER, 7, server);
    BenchRounds commitCost;
    BenchVerdict committed;
    for (int round = 0; round < rounds && committed.Ok(); round++) {
        double alone = 0, batched = 0;
        if (!CommitCost(alone, batched))
            committed.Fail("the probe's rows could not be committed");
        commitCost.Add((alone - batched) / 1000);
    }
    BenchFigure("a sheet's commit with its key lock beyond a batch's, a row", committed, commitCost, nullptr,
                "under 10 % of a page");
    if (committed.Ok() && serverOne > 0)
        printf("  %.1f %% of a page (%.0f ms)\n", 100 * commitCost.Median() * serverOne, 1000 / serverOne);
    db_term();
    // The pages leave the work folder (a megabyte a page).
    OcrBenchDeleteFiles(base + "\\pages");
    BenchPrintLoad("at the end");
    return sound ? 0 : 1;
}
