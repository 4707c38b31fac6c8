// Writing speed of the database layer: rows added by db_clear + set fields + db_write on the file database,
// beside the floor: a loop of the ODBC driver's own calls (its own connection; SQLPrepare of one INSERT,
// SQLBindParameter once, SQLExecute a row). Both commit every row, as the layer does. After every round the table
// is read back through the driver's own calls and compared with the rows meant, every value of every row: a
// wrong or missing value prints FAILED. The two take turns `rounds` times (at least five), each on an emptied
// table: medians with min, max and the load.
// Usage: db_write_bench [rows] [rounds]   (run under Wine from the build folder; it works in .\bench_data)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/str.h"
#include "db/db.h"
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

static double LayerWrite(int h, long rows, long base)
{
    double start = BenchNow();
    for (long i = 0; i < rows; i++) {
        char code[16], name[32];
        snprintf(code, sizeof code, "%06ld", base + i);
        snprintf(name, sizeof name, "名前%ld", base + i);
        db_clear(h);
        db_setstr(h, "CODE", code);
        db_setstr(h, "NAME", name);
        db_setint(h, "QTY", (int)(i % 1000));
        db_setlong(h, "BIG", i);
        db_setdbl(h, "RATE", i * 0.5);
        if (db_write(h) != 0) {
            fprintf(stderr, "layer write failed at %ld\n", i);
            return -1;
        }
    }
    return BenchNow() - start;
}

// Bare ODBC: one prepared INSERT, its parameters bound once (text as UTF-16), executed per row.
static double BareWrite(const char *connect, long rows, long base)
{
    BenchConnection bare;
    if (!BenchConnect(bare, connect))
        return -1;
    SQLHSTMT stmt = (SQLHSTMT)bare.stmt;
    std::wstring sql = StrToWide("insert into BENCH (CODE,NAME,QTY,BIG,RATE) values (?,?,?,?,?)");
    SQLPrepareW(stmt, (SQLWCHAR *)sql.c_str(), SQL_NTS);
    wchar_t code[8], name[21];
    short qty;
    int big;
    double rate;
    SQLLEN nts = SQL_NTS, fixed = 0;
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 6, 0, code, sizeof code, &nts);
    SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 20, 0, name, sizeof name, &nts);
    SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0, &qty, 0, &fixed);
    SQLBindParameter(stmt, 4, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &big, 0, &fixed);
    SQLBindParameter(stmt, 5, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &rate, 0, &fixed);
    double start = BenchNow();
    for (long i = 0; i < rows; i++) {
        char text[32];
        snprintf(text, sizeof text, "%06ld", base + i);
        wcsncpy(code, StrToWide(text).c_str(), 7);
        code[7] = 0;
        snprintf(text, sizeof text, "名前%ld", base + i);
        wcsncpy(name, StrToWide(text).c_str(), 20);
        name[20] = 0;
        qty = (short)(i % 1000);
        big = (int)i;
        rate = i * 0.5;
        if (!SQL_SUCCEEDED(SQLExecute(stmt))) {
            fprintf(stderr, "bare insert failed at %ld: %s\n", i, BenchDiagnostic(stmt).c_str());
            BenchDisconnect(bare);
            return -1;
        }
    }
    double elapsed = BenchNow() - start;
    BenchDisconnect(bare);
    return elapsed;
}

// The table read back by the driver's own calls against the rows 0 .. rows-1 written: "" when alike.
static std::string ReadBack(const char *connect, long rows)
{
    std::vector<BenchRow> got, want;
    long count = 0;
    long long sum = 0;
    if (!BenchBareRead(connect, &count, &sum, &got))
        return "the table could not be read back";
    for (long x = 0; x < rows; x++)
        want.push_back(BenchControlRow(x));
    return BenchCompareRows(got, want, {"CODE", "NAME", "QTY", "BIG", "RATE"});
}

int main(int argc, char **argv)
{
    long rows = argc > 1 ? atol(argv[1]) : 5000;
    int rounds = argc > 2 ? std::max(BENCH_ROUNDS, atoi(argv[2])) : BENCH_ROUNDS;
    char connect[MAX_PATH * 3];
    int h = BenchOpen("WBENCH", connect, sizeof connect);
    if (h < 0)
        return 1;
    BenchPrintLoad("at the start");
    BenchRounds layer, bare;
    BenchVerdict check;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        for (bool floor : {false, true}) {
            if (db_exec(h, "delete from BENCH") != 0) {
                check.Fail("the table could not be emptied");
                break;
            }
            double t = floor ? BareWrite(connect, rows, 0) : LayerWrite(h, rows, 0);
            if (t < 0) {
                check.Fail(floor ? "bare insert failed" : "layer write failed");
                break;
            }
            (floor ? bare : layer).Add(t);
            std::string why = ReadBack(connect, rows);
            if (!why.empty())
                check.Fail((floor ? "bare insert, round " : "layer, round ") + std::to_string(round + 1) + ": " + why);
        }
    }
    db_close(h);
    db_term();
    char what[96];
    snprintf(what, sizeof what, "%ld rows written by db_clear + set + db_write, each committed", rows);
    BenchFigure(what, check, layer, &bare, "");
    if (check.Ok() && layer.Count() > 0)
        printf("  rows a second: layer %.0f, bare %.0f (medians)\n", rows / layer.Median(), rows / bare.Median());
    BenchPrintLoad("at the end");
    return check.Ok() ? 0 : 1;
}
