// Program starts as a user meets them: RELVAN from a work folder on a count table of 1,000 rows (start to
// its list shown), NaloTerb from its folder (start to its menu window with its title), DOVIMELK "/E /Q"
// against a stand-in reading window of this program (start to its last command handled). Each is started
// `runs` times (at least six): the first start is printed apart (bench/relvan_bench.sh runs this program in a
// fresh Wine session for it: a cold start, timed from the process's creation, so that neither Wine's session
// start, this program's own nor its table's building counts), the later ones as warm starts: their median, min,
// max and the machine's load. RELVAN's count table lies in the embedded database or, with SERVER, on that
// PostgreSQL server; it is read back before the starts (its 1,000 rows, the first and last by value), and each
// start is counted only when RELVAN's list names the count table; else FAILED.
// Usage: relvan_bench.exe relvan|naloterb|dovimelk [runs] [SERVER]   (from the program folder)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/msg.h"
#include "db/db.h"
#include "tests/support/test_windows.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

static std::string s_bin;
static int s_commands;

// A visible, titled top-level window of the class in the process.
static HWND VisibleOf(DWORD pid, const char *cls)
{
    HWND window = TestWindowOf(pid, cls);
    return window && !TestWindowText(window).empty() ? window : nullptr;
}

static int AnswerYes(MsgKind, HWND, const char *, const char *text, UINT)
{
    fprintf(stderr, "message: %s\n", text);
    return IDYES;
}

static LRESULT CALLBACK ReaderProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_USER + 101) {
        s_commands++;
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// One start: seconds from CreateProcess to the moment `done` holds (pumping this program's messages), or -1.
template <typename F> static double TimeStart(const std::string &command, const std::string &folder, F done)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string line = command;
    double start = BenchNow();
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return -1;
    double took = -1;
    while (BenchNow() - start < 60) {
        if (done(pi.dwProcessId)) {
            took = BenchNow() - start;
            break;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    // Ended by its own window's close (its list, its menu), or by itself.
    for (const char *cls : {"Lst", "集計表印刷"})
        if (HWND w = VisibleOf(pi.dwProcessId, cls))
            PostMessageA(w, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return took;
}

static void KeepRow(void *context, const char *const *values, int count)
{
    ((std::vector<BenchRow> *)context)->emplace_back(values, values + count);
}

// The work folder of RELVAN: the screen database and kit beside the settings and the count table's
// definition; the count table of 1,000 rows in the database "ansdb" of its "ans" folder or, with a server
// ("127.0.0.1,PORT"), of that PostgreSQL server.
static bool PrepareRelvan(std::string &work, const std::string &server)
{
    char full[MAX_PATH];
    CreateDirectoryA("bench_data", nullptr);
    GetFullPathNameA("bench_data\\relvan", sizeof full, full, nullptr);
    work = full;
    CreateDirectoryA(work.c_str(), nullptr);
    CreateDirectoryA((work + "\\ans").c_str(), nullptr);
    for (const char *file :
         {"RELVAN.mdb", "FSCRTBL3.SPC", "FSCRTBL2.SPC", "IK7COM.DLL", "IK7FILE.DLL", "IK7PRINT.DLL", "IK7EFFECT.DLL"})
        if (!CopyFileA((s_bin + "\\" + file).c_str(), (work + "\\" + file).c_str(), FALSE))
            return false;
    auto write = [&](const char *name, const char *text) {
        FILE *f = fopen((work + "\\" + name).c_str(), "w");
        return f && fputs(text, f) >= 0 && fclose(f) == 0;
    };
    std::string ini = server.empty() ? "SQL=ACCESS\nSERVER=LOCAL\n" : "SQL=MSSQL\nSERVER=" + server + "\n";
    if (!write("OCR.INI", ini.c_str()) || !write("PRJ.INI", ini.c_str()) ||
        !write("Q01.spc",
               "FIELD\n\"ｺｰﾄﾞ\",\"char*\",\"CODE\",4,0,0,\"\",4\n\"選　択　肢\",\"char*\",\"DATA\",40,0,0,\"\","
               "40\nINDEX\n\"CODE\",\"\"\nEND\n"))
        return false;
    SetCurrentDirectoryA(work.c_str());
    MsgSetHook(AnswerYes); // the server's database made on the first run
    db_init();
    std::string answers = work + "\\ans";
    int kind = server.empty() ? DB_KIND_JET : DB_KIND_SERVER;
    DeleteFileA((answers + "\\ansdb.mdb").c_str());
    if (!server.empty()) {
        int c = db_connect(answers.c_str(), "ansdb", "Q01", kind);
        if (c > 0) {
            (void)db_runsql(c, "drop table if exists Q01", 1);
            db_disconn(c);
        }
    }
    int h = db_open(answers.c_str(), "ansdb", "Q01", kind, "Q01", "", "");
    bool ok = h > 0;
    if (ok) {
        db_close(h);
        int c = db_connect(answers.c_str(), "ansdb", "Q01", kind);
        std::string sql = "insert into Q01 (CODE, DATA) values ";
        for (int i = 1; i <= 1000; i++) {
            char row[64];
            snprintf(row, sizeof row, "%s('%04d', '選択肢%d')", i > 1 ? "," : "", i, i);
            sql += row;
        }
        ok = c > 0 && db_runsql(c, sql.c_str(), 0) == 0;
        std::vector<BenchRow> rows;
        ok = ok && db_scanrows(c, "select CODE, DATA from Q01 order by CODE", KeepRow, &rows) == 0;
        if (ok && (rows.size() != 1000 || rows[0] != BenchRow{"0001", "選択肢1"} ||
                   rows[999] != BenchRow{"1000", "選択肢1000"})) {
            fprintf(stderr, "relvan_bench: the count table does not read back as written\n");
            ok = false;
        }
        if (c > 0)
            db_disconn(c);
    }
    db_term();
    SetCurrentDirectoryA(s_bin.c_str());
    return ok;
}

int main(int argc, char **argv)
{
    std::string what = argc > 1 ? argv[1] : "relvan";
    int runs = argc > 2 ? std::max(BENCH_ROUNDS + 1, atoi(argv[2])) : BENCH_ROUNDS + 1;
    std::string server = argc > 3 ? argv[3] : "";
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    s_bin = folder;
    std::string command, work = s_bin;
    HWND reader = nullptr;
    if (what == "relvan") {
        if (!PrepareRelvan(work, server)) {
            fprintf(stderr, "relvan_bench: the work folder or the count table could not be made\n");
            return 1;
        }
        command = "\"" + s_bin + "\\RELVAN.exe\" Q01 " + work + "\\ans  ansdb";
    } else if (what == "naloterb") {
        command = "\"" + s_bin + "\\NaloTerb.exe\"";
    } else if (what == "dovimelk") {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ReaderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DOVI_READ";
        RegisterClassA(&wc);
        reader = CreateWindowA("DOVI_READ", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        command = "\"" + s_bin + "\\DOVIMELK.exe\" /E /Q";
    } else {
        fprintf(stderr, "usage: relvan_bench.exe relvan|naloterb|dovimelk [runs] [SERVER]\n");
        return 2;
    }
    std::string label = what + (server.empty() ? "" : " on the server");
    BenchRounds warm;
    BenchVerdict check;
    for (int run = 0; run < runs && check.Ok(); run++) {
        s_commands = 0;
        std::string title;
        double took = TimeStart(command, work, [&](DWORD pid) {
            if (what == "relvan") {
                HWND list = VisibleOf(pid, "Lst");
                title = list ? TestWindowText(list) : "";
                return list != nullptr;
            }
            if (what == "naloterb")
                return VisibleOf(pid, "集計表印刷") != nullptr;
            return s_commands == 2;
        });
        if (took < 0)
            check.Fail(what + " did not get there within a minute");
        else if (what == "relvan" && title.find("Q01") == std::string::npos)
            check.Fail("RELVAN's list is not on the count table Q01: \"" + title + "\"");
        else if (run == 0)
            printf("%s first start: %.3f s\n", label.c_str(), took);
        else
            warm.Add(took);
    }
    BenchFigure((label + " warm starts").c_str(), check, warm, nullptr, what == "dovimelk" ? "-" : "under 1.5 s");
    if (reader)
        DestroyWindow(reader);
    return check.Ok() ? 0 : 1;
}
