// Reading speed of the database layer: rows per second of db_toppos + db_nread over a 100,000-row table
// on the file database, beside a bare ODBC fetch loop over the same table in the same run.
// Usage: db_bench [rows]   (run under Wine from the build folder; it works in .\bench_data)
#include "bench/bench_common.h"
#include "common/str.h"
#include "db/db.h"
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The layer: position on the first row by CODE, then read on to the end.
static double LayerRead(int h, long *rows)
{
    double start = BenchNow();
    long n = 0, sum = 0;
    for (int rc = db_toppos(h, "CODE"); rc == 0; rc = db_nread(h)) {
        sum += db_getlong(h, "BIG");
        n++;
    }
    *rows = n;
    return BenchNow() - start + (sum == -1 ? 1 : 0);
}

// Bare ODBC: the same SELECT, the same columns bound (text as UTF-16), a forward-only fetch loop.
static double BareRead(const char *connect, long *rows)
{
    BenchConnection bare;
    if (!BenchConnect(bare, connect))
        return -1;
    SQLHSTMT stmt = (SQLHSTMT)bare.stmt;
    double start = BenchNow();
    BenchExec(stmt, "select * from BENCH order by CODE");
    wchar_t code[8], name[21];
    short qty;
    int big;
    double rate;
    SQLLEN len[5];
    SQLBindCol(stmt, 1, SQL_C_WCHAR, code, sizeof code, &len[0]);
    SQLBindCol(stmt, 2, SQL_C_WCHAR, name, sizeof name, &len[1]);
    SQLBindCol(stmt, 3, SQL_C_SSHORT, &qty, 2, &len[2]);
    SQLBindCol(stmt, 4, SQL_C_SLONG, &big, 4, &len[3]);
    SQLBindCol(stmt, 5, SQL_C_DOUBLE, &rate, 8, &len[4]);
    long n = 0, sum = 0;
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        sum += big;
        n++;
    }
    double elapsed = BenchNow() - start + (sum == -1 ? 1 : 0);
    BenchDisconnect(bare);
    *rows = n;
    return elapsed;
}

int main(int argc, char **argv)
{
    long want = argc > 1 ? atol(argv[1]) : 100000;
    char connect[MAX_PATH * 3];
    int h = BenchOpen("BENCH", connect, sizeof connect);
    if (h < 0)
        return 1;
    char fill[512];
    snprintf(fill, sizeof fill,
             "insert into BENCH with recursive c(x) as (select 1 union all select x+1 from c where x<%ld) "
             "select printf('%%06d',x), '名前'||x, x%%1000, x, x*0.5 from c",
             want);
    if (db_runsql(h, fill, 0) != 0) {
        fprintf(stderr, "fill failed\n");
        return 1;
    }

    long layerRows = 0, bareRows = 0;
    double layer = 1e9, bare = 1e9;
    for (int run = 0; run < 3; run++) { // best of three: the first run also warms the file cache
        double t = LayerRead(h, &layerRows);
        if (t < layer)
            layer = t;
        t = BareRead(connect, &bareRows);
        if (t >= 0 && t < bare)
            bare = t;
    }
    db_close(h);
    db_term();
    printf("rows: layer %ld, bare %ld\n", layerRows, bareRows);
    printf("db_toppos + db_nread : %10.0f rows/s (%.3f s)\n", layerRows / layer, layer);
    printf("bare ODBC SQLFetch   : %10.0f rows/s (%.3f s)\n", bareRows / bare, bare);
    printf("ratio layer / bare   : %10.3f\n", (layerRows / layer) / (bareRows / bare));
    return 0;
}
