// Writing speed of the database layer: rows per second added by db_clear + set fields + db_write on the
// file database, beside a prepared INSERT loop through bare ODBC on the same table in the same run. Both
// commit every row, as the layer does.
// Usage: db_write_bench [rows]   (run under Wine from the build folder; it works in .\bench_data)
#include "bench/bench_common.h"
#include "common/str.h"
#include "db/db.h"
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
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
            fprintf(stderr, "bare insert failed at %ld\n", i);
            return -1;
        }
    }
    double elapsed = BenchNow() - start;
    BenchDisconnect(bare);
    return elapsed;
}

int main(int argc, char **argv)
{
    long rows = argc > 1 ? atol(argv[1]) : 5000;
    char connect[MAX_PATH * 3];
    int h = BenchOpen("WBENCH", connect, sizeof connect);
    if (h < 0)
        return 1;

    double layer = 1e9, bare = 1e9;
    for (int run = 0; run < 3; run++) { // best of three, each on an emptied table
        if (db_exec(h, "delete from BENCH") != 0)
            return 1;
        double t = LayerWrite(h, rows, 0);
        if (t >= 0 && t < layer)
            layer = t;
        if (db_exec(h, "delete from BENCH") != 0)
            return 1;
        t = BareWrite(connect, rows, 0);
        if (t >= 0 && t < bare)
            bare = t;
    }
    db_close(h);
    db_term();
    printf("rows per run: %ld (each committed on its own)\n", rows);
    printf("db_clear + set + db_write : %10.0f rows/s (%.3f s)\n", rows / layer, layer);
    printf("bare ODBC prepared INSERT : %10.0f rows/s (%.3f s)\n", rows / bare, bare);
    printf("ratio layer / bare        : %10.3f\n", (rows / layer) / (rows / bare));
    return 0;
}
