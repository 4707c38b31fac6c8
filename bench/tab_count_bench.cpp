// Counting speed of a survey: a generated answer table of 100,000 rows and 50 questions (single-byte codes,
// comma lists of several answers, empty and "*" answers) and an axis of 10 categories. Times loading the
// questions and counting every question, and a cross table by the axis, beside a bare ODBC loop reading the
// same columns of the same rows in the same run (as columns, and packed into one value a row as the database
// layer's passes read them). The bare reads and the count take turns `rounds` times; the best
// of each is printed, in wall-clock seconds and in the process's processor seconds (which a shared machine's
// load moves far less), and the median of the packed read and of the count.
// Usage: tab_count_bench [rows] [server "host,port"] [rounds]   (under Wine from the build folder; works in
// .\bench_data; with a server the survey lies in its database "tabbench", else in the file database)
#include "bench/bench_common.h"
#include "bench/tab_bench_survey.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_survey.h"
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The stepping connection of the bare reads, made once and kept between rounds as the layer keeps its
// server connections (a server's new session reads slower at first).
static SQLHDBC s_stepping = SQL_NULL_HDBC;

// Bare ODBC on a connection of the layer's: the same columns bound as UTF-16 text, a forward-only fetch loop.
// stepping: on a file database, through a connection made as the layer's passes over rows make theirs
// (the driver steps through the rows in place of reading the whole result when the statement runs).
static double BareRead(const char *folder, const char *database, int kind, bool stepping, bool packed, long *rows,
                       double *cpu)
{
    int h = db_connect(folder, database, "ans", kind);
    if (h < 0)
        return -1;
    SQLHDBC hdbc = g_dbSlots[h].hdbc;
    if (stepping && !s_stepping) {
        std::string connect = std::string(g_dbSlots[h].connect) +
                              (kind == DB_KIND_SERVER ? "UseDeclareFetch=1;Fetch=4096;" : "StepAPI=1;");
        if (SQLAllocConnect(g_dbEnv, &s_stepping) != SQL_SUCCESS ||
            !SQL_SUCCEEDED(DbDriverConnect(s_stepping, nullptr, connect.c_str(), true)))
            return -1;
    }
    if (stepping)
        hdbc = s_stepping;
    SQLHSTMT stmt;
    SQLAllocStmt(hdbc, &stmt);
    double start = BenchNow(), startCpu = BenchCpu();
    std::string select = "select ";
    for (int q = 1; q <= TAB_BENCH_QUESTIONS + 1; q++)
        select += (q > 1 ? ", q" : "q") + std::to_string(q);
    select += " from ans";
    long n = 0, sum = 0;
    if (packed) {
        // The columns packed into one value a row by the database, as the layer's passes read them: one
        // value read a row, in the driver's own form (UTF-8 bytes of the file driver, else UTF-16).
        std::vector<std::string> names;
        for (int q = 1; q <= TAB_BENCH_QUESTIONS + 1; q++)
            names.push_back("q" + std::to_string(q));
        std::string sql;
        if (DbPackedSelect(sql, kind, select.c_str(), names, std::vector<char>(names.size(), 1)) != 0)
            return -1;
        DbExecDirect(stmt, sql.c_str());
        bool utf8 = kind != DB_KIND_SERVER;
        // Room for 4,096 characters of the driver's form, as the layer's pass gives (the file driver's time
        // grows with the room it is given).
        static wchar_t value[4096];
        SQLLEN room = utf8 ? 4096 : (SQLLEN)sizeof value, length;
        while (SQL_SUCCEEDED(SQLFetch(stmt)) &&
               SQL_SUCCEEDED(SQLGetData(stmt, 1, utf8 ? SQL_C_CHAR : SQL_C_WCHAR, value, room, &length))) {
            sum += value[0];
            n++;
        }
    } else {
        DbExecDirect(stmt, select.c_str());
        static wchar_t values[TAB_BENCH_QUESTIONS + 1][11];
        static SQLLEN lengths[TAB_BENCH_QUESTIONS + 1];
        for (int c = 0; c <= TAB_BENCH_QUESTIONS; c++)
            SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), SQL_C_WCHAR, values[c], sizeof values[c], &lengths[c]);
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
            sum += values[0][0];
            n++;
        }
    }
    double elapsed = BenchNow() - start + (sum == -1 ? 1 : 0);
    *cpu = BenchCpu() - startCpu;
    SQLFreeStmt(stmt, SQL_DROP);
    db_disconn(h);
    *rows = n;
    return elapsed;
}

// The layer's pass over the same columns with a callback that only counts the rows: the scan without keeping.
static void CountRow(void *context, const char *const *, const size_t *, int) { ++*(long *)context; }

static double LayerPass(const char *folder, const char *database, long *rows, double *cpu)
{
    int h = db_connect(folder, database, "ans", -1);
    if (h < 0)
        return -1;
    std::string select = "select ";
    for (int q = 1; q <= TAB_BENCH_QUESTIONS + 1; q++)
        select += (q > 1 ? ", q" : "q") + std::to_string(q);
    double start = BenchNow(), startCpu = BenchCpu();
    *rows = 0;
    int rc = db_scanmanysized(h, (select + " from ans").c_str(), CountRow, rows);
    double elapsed = BenchNow() - start;
    *cpu = BenchCpu() - startCpu;
    db_disconn(h);
    return rc == 0 ? elapsed : -1;
}

// Messages go to stderr; the question whether to create the server's database is answered yes.
static int BenchMessage(MsgKind kind, HWND owner, const char *caption, const char *text, UINT style)
{
    fprintf(stderr, "message: %s\n", text);
    return IDYES;
}

int main(int argc, char **argv)
{
    MsgSetHook(BenchMessage);
    long want = argc > 1 ? atol(argv[1]) : 100000;
    const char *server = argc > 2 ? argv[2] : "";
    int kind = server[0] ? DB_KIND_SERVER : DB_KIND_JET;
    CreateDirectoryA("bench_data", nullptr);
    SetCurrentDirectoryA("bench_data");
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_init();
    db_setdir(folder);
    db_setserver(kind, 7, server);
    const char *database = server[0] ? "tabbench" : "TABBENCH";
    const char *where = server[0] ? "" : folder;
    if (!server[0])
        DeleteFileA("TABBENCH.mdb");
    double start = BenchNow();
    if (!TabBenchGenerate(where, database, kind, want, false))
        return 1;
    printf("kind %d: generated %ld rows of %d questions and an axis in %.1f s\n", kind, want, TAB_BENCH_QUESTIONS,
           BenchNow() - start);

    long bareRows = 0, steppedRows = 0, packedRows = 0;
    double cpu;
    double whole = BareRead(where, database, kind, false, false, &bareRows, &cpu);
    int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    double pass = 1e9, passCpu = 1e9, stepped = 1e9, steppedCpu = 1e9, packed = 1e9, packedCpu = 1e9, simple = 1e9,
           simpleCpu = 1e9, loaded = 1e9, read = 1e9, counted = 1e9;
    double hits = 0;
    std::vector<double> packedRounds, simpleRounds;
    TabResetState();
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, where);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, database);
    StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, where);
    StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, database);
    TabSetAnswerTable(where, database, "ans");
    TabSetOutputKind(1);
    TabSetCountColumns(1, 1);
    for (int round = 0; round < rounds; round++) {
        double seconds = BareRead(where, database, kind, true, false, &steppedRows, &cpu);
        stepped = std::min(stepped, seconds), steppedCpu = std::min(steppedCpu, cpu);
        seconds = BareRead(where, database, kind, true, true, &packedRows, &cpu);
        packed = std::min(packed, seconds), packedCpu = std::min(packedCpu, cpu);
        packedRounds.push_back(seconds);
        long passRows = 0;
        seconds = LayerPass(where, database, &passRows, &cpu);
        pass = std::min(pass, seconds), passCpu = std::min(passCpu, cpu);

        start = BenchNow();
        double startCpu = BenchCpu();
        if (TabLoadQuestions() != 0 || TabLoadAxes() != 1) {
            fprintf(stderr, "loading failed\n");
            return 1;
        }
        double load = BenchNow() - start;
        if (TabPositionAnswers(0, 0) != 0) {
            fprintf(stderr, "reading the answers failed\n");
            return 1;
        }
        double answers = BenchNow() - start - load;
        TabClearGrandSet();
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
            TabCount(q);
        double all = BenchNow() - start;
        simpleCpu = std::min(simpleCpu, BenchCpu() - startCpu);
        simpleRounds.push_back(all);
        if (all < simple)
            simple = all, loaded = load, read = answers, counted = all - load - answers;
        hits = TabCountSetAt(TAB_SET_GRAND).hits[1][0];
    }
    // The fastest bare way is the floor.
    double bare = std::min({whole, stepped, packed});
    double bareCpu = std::min(steppedCpu, packedCpu);

    start = BenchNow();
    const TabAxis *axis = TabAxisAt(1);
    char value[TAB_CODE_SIZE];
    int categories = 0;
    for (int c = 1; c <= axis->count; c++) {
        StrMid(value, axis->categories, 1 + (c - 1) * 3, 2);
        if (TabFilterAnswers(0, value, "", 1) != 0)
            continue;
        categories++;
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
            TabCount(q);
    }
    double cross = BenchNow() - start;

    printf("rows read: bare %ld, counted %d\n", bareRows, TabAnswerRowCount());
    printf("best of %d rounds, wall clock (processor seconds of the process in brackets)\n", rounds);
    printf("bare ODBC read of the %d columns:              %.3f s\n", TAB_BENCH_QUESTIONS + 1, whole);
    printf("  the same, the driver %s:  %.3f s  (%.3f s)\n",
           server[0] ? "fetching blocks by a cursor" : "stepping through rows", stepped, steppedCpu);
    printf("  the same, packed into one value a row by the database:  %.3f s  (%.3f s)  (%ld rows)\n", packed,
           packedCpu, packedRows);
    printf("the database layer's pass alone (values as text):  %.3f s  (%.3f s)\n", pass, passCpu);
    printf("load questions + read answers + count all %d:  %.3f s  (%.3f s)  (%.2f x the fastest bare read, %.2f x "
           "in processor time; goal < 1 s and <= 1.2 x)\n",
           TAB_BENCH_QUESTIONS, simple, simpleCpu, simple / bare, simpleCpu / bareCpu);
    printf("  of which: questions and axes %.3f s, answers read %.3f s, counting %.3f s\n", loaded, read, counted);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    printf("median of %d rounds: packed read %.3f s, count %.3f s (%.2f x)\n", rounds, median(packedRounds),
           median(simpleRounds), median(simpleRounds) / median(packedRounds));
    printf("cross table by the axis (%d categories):       %.3f s  (goal < 3 s)\n", categories, cross);
    printf("check: question 1 hits %.0f\n", hits);
    SQLDisconnect(s_stepping);
    SQLFreeConnect(s_stepping);
    db_term();
    return 0;
}
