// Counting speed of a survey: a generated answer table of 100,000 rows and 50 questions (single-byte codes,
// comma lists of several answers, empty and "*" answers) and an axis of 10 categories. Times loading the
// questions, reading the answers and counting every question, and a cross table by the axis, beside the floor:
// the same columns of the same rows read by a bare loop of the driver's own calls (SQLExecDirect, SQLBindCol,
// SQLFetch; on its own connection, and on one that steps through the rows, on the server fetching blocks
// through a cursor: the faster is the floor) and their codes counted by a plain loop. Every count is checked
// against the floor's (each question's hits of each choice, over all rows and per category of the axis): a
// wrong count prints FAILED. The count reads on a thread of its pass while the next rows are fetched: the
// processor seconds (the process's, and on a local server its cluster's too) stand beside the wall clock.
// The floor and the count take turns `rounds` times (at least five): medians with min, max and the load.
// Usage: tab_count_bench [rows] [server "host,port"|-] [rounds]   (under Wine from the build folder; works in
// .\bench_data; with a server the survey lies in its database "tabbench", else in the file database)
#include "bench/bench_check.h"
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
#include <cstring>
#include <string>
#include <vector>

// The stepping connection of the bare reads, made once and kept between rounds as the layer keeps its
// server connections (a server's new session reads slower at first).
static SQLHDBC s_stepping = SQL_NULL_HDBC;

// The floor's counts: hits[category][question][choice], category 0 all rows, 1-10 the axis's categories.
using BareCounts = std::vector<std::vector<std::vector<long>>>;

// The floor: the columns read by the driver's own calls on a connection of the file (or server) made with the
// layer's connection string, stepping through the rows when asked; the codes counted. Wall seconds, or -1;
// the process's processor seconds in *cpu.
static double BareRead(const char *folder, const char *database, int kind, bool stepping, BareCounts &counts,
                       long *rows, double *cpu)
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
    counts.assign(11, std::vector<std::vector<long>>(TAB_BENCH_QUESTIONS + 1, std::vector<long>(6, 0)));
    double start = BenchNow(), startCpu = BenchCpu();
    std::string select = "select ";
    for (int q = 1; q <= TAB_BENCH_QUESTIONS + 1; q++)
        select += (q > 1 ? ", q" : "q") + std::to_string(q);
    select += " from ans";
    long n = 0;
    bool ran = SQL_SUCCEEDED(BenchExec(stmt, select.c_str()));
    static char values[TAB_BENCH_QUESTIONS + 1][16];
    static SQLLEN lengths[TAB_BENCH_QUESTIONS + 1];
    for (int c = 0; ran && c <= TAB_BENCH_QUESTIONS; c++)
        SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), SQL_C_CHAR, values[c], sizeof values[c], &lengths[c]);
    while (ran && SQL_SUCCEEDED(SQLFetch(stmt))) {
        for (int c = 0; c <= TAB_BENCH_QUESTIONS; c++)
            if (lengths[c] == SQL_NULL_DATA)
                values[c][0] = '\0';
        int category = atoi(values[TAB_BENCH_QUESTIONS]);
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++) {
            TabBenchHits(q, values[q - 1], counts[0][q].data());
            if (category >= 1 && category <= 10)
                TabBenchHits(q, values[q - 1], counts[category][q].data());
        }
        n++;
    }
    double elapsed = BenchNow() - start;
    *cpu = BenchCpu() - startCpu;
    SQLFreeStmt(stmt, SQL_DROP);
    db_disconn(h);
    *rows = n;
    return ran ? elapsed : -1;
}

// The counts of one set beside the floor's of a category: "" when alike, else the first that differs.
static std::string CompareCounts(int set, const std::vector<std::vector<long>> &want, const char *where)
{
    const TabCountSet &s = TabCountSetAt(set);
    for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
        for (int i = 1; i <= (q % 2 ? 5 : 4); i++)
            if ((long)s.hits[q][i] != want[q][i])
                return std::string(where) + ", question " + std::to_string(q) + ", choice " + std::to_string(i) + ": " +
                       std::to_string((long)s.hits[q][i]) + " where the bare count is " + std::to_string(want[q][i]);
    return "";
}

// The backend of a bare connection to the server, for its cluster's processor time; 0 on a file database.
static long ServerBackend(const char *database, int kind)
{
    if (kind != DB_KIND_SERVER)
        return 0;
    int h = db_connect("", database, "ans", kind);
    if (h < 0)
        return 0;
    SQLHSTMT stmt;
    SQLAllocStmt(g_dbSlots[h].hdbc, &stmt);
    SQLINTEGER pid = 0;
    SQLLEN length = 0;
    if (SQL_SUCCEEDED(BenchExec(stmt, "select pg_backend_pid()")) && SQL_SUCCEEDED(SQLFetch(stmt)))
        SQLGetData(stmt, 1, SQL_C_SLONG, &pid, 0, &length);
    SQLFreeStmt(stmt, SQL_DROP);
    db_disconn(h);
    return pid;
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
    const char *server = argc > 2 && strcmp(argv[2], "-") != 0 ? argv[2] : "";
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

    int rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    long serverPid = ServerBackend(database, kind);
    double clusterStart = serverPid ? BenchClusterCpu(serverPid) : -1;
    bool clusterCounted = clusterStart >= 0;
    // The cluster's processor seconds so far (0 when not counted).
    auto cluster = [&] { return clusterCounted ? BenchClusterCpu(serverPid) : 0.0; };
    TabResetState();
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, where);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, database);
    StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, where);
    StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, database);
    TabSetAnswerTable(where, database, "ans");
    TabSetOutputKind(1);
    TabSetCountColumns(1, 1);
    BenchPrintLoad("at the start");
    BenchRounds floorWall, floorCpu, countWall, countCpu, crossWall, passWall, passCpu;
    BenchVerdict check;
    BareCounts counts;
    long bareRows = 0;
    int categories = 0;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        // The floor: the faster of the two bare reads of this round.
        double cpu = 0, stepCpu = 0, c0 = cluster();
        double whole = BareRead(where, database, kind, false, counts, &bareRows, &cpu);
        double c1 = cluster();
        double stepped = BareRead(where, database, kind, true, counts, &bareRows, &stepCpu);
        double c2 = cluster();
        if (whole < 0 || stepped < 0) {
            check.Fail("the bare read failed");
            break;
        }
        bool steppedFaster = stepped < whole;
        floorWall.Add(steppedFaster ? stepped : whole);
        floorCpu.Add(steppedFaster ? stepCpu + (c2 - c1) : cpu + (c1 - c0));
        long passRows = 0;
        double passSeconds = LayerPass(where, database, &passRows, &cpu);
        passWall.Add(passSeconds);
        passCpu.Add(cpu);

        double clusterBefore = cluster();
        double start = BenchNow(), startCpu = BenchCpu();
        if (TabLoadQuestions() != 0 || TabLoadAxes() != 1 || TabPositionAnswers(0, 0) != 0) {
            check.Fail("loading the questions, the axis or the answers failed");
            break;
        }
        TabClearGrandSet();
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
            TabCount(q);
        countWall.Add(BenchNow() - start);
        countCpu.Add(BenchCpu() - startCpu + cluster() - clusterBefore);
        if (TabAnswerRowCount() != bareRows)
            check.Fail(std::to_string(TabAnswerRowCount()) + " rows counted where the bare read read " +
                       std::to_string(bareRows));
        else if (std::string why = CompareCounts(TAB_SET_GRAND, counts[0], "all rows"); !why.empty())
            check.Fail(why);

        // The cross table by the axis: every question per category, each category's counts checked.
        start = BenchNow();
        const TabAxis *axis = TabAxisAt(1);
        char value[TAB_CODE_SIZE];
        categories = 0;
        for (int c = 1; c <= axis->count; c++) {
            StrMid(value, axis->categories, 1 + (c - 1) * 3, 2);
            if (TabFilterAnswers(0, value, "", 1) != 0)
                continue;
            categories++;
            for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
                TabCount(q);
            std::string where = "category " + std::string(value);
            if (std::string why = CompareCounts(TAB_SET_CELL, counts[atoi(value)], where.c_str()); !why.empty())
                check.Fail(why);
        }
        crossWall.Add(BenchNow() - start);
        if (categories != 10)
            check.Fail(std::to_string(categories) + " categories of the axis counted of 10");
    }
    printf("kind %d, %ld rows; the floor: a bare ODBC read and count of the same %d columns (the faster of a "
           "plain and a %s connection)\n",
           kind, bareRows, TAB_BENCH_QUESTIONS + 1, server[0] ? "cursor-fetching" : "row-stepping");
    if (kind == DB_KIND_SERVER)
        printf("processor seconds %s the server cluster's own\n",
               clusterCounted ? "include" : "leave out (its processes cannot be read here)");
    BenchFigure("load questions + read answers + count all 50, wall clock", check, countWall, &floorWall,
                "under 1 s, at most 1.2");
    BenchFigure("the same in processor seconds", check, countCpu, &floorCpu, "at most 1.2");
    BenchFigure("the database layer's pass alone (values as text), wall clock", check, passWall, &floorWall, "-");
    BenchFigure("  in processor seconds of the process", check, passCpu, nullptr, "-");
    BenchFigure("cross table by the axis (10 categories), counting alone", check, crossWall, nullptr, "under 3 s");
    BenchPrintLoad("at the end");
    SQLDisconnect(s_stepping);
    SQLFreeConnect(s_stepping);
    db_term();
    return check.Ok() ? 0 : 1;
}
