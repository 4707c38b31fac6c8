// Reading speed of the database layer: db_toppos + db_nread over a 100,000-row table on the file database,
// beside the floor: a bare loop of the ODBC driver's own calls (its own connection; SQLExecDirect of the same
// SELECT, the same columns bound by SQLBindCol, SQLFetch to the end). Before any time is taken both reads are
// compared with the rows the table was filled with, every value of every row; each timed round checks its row
// count and the sum of the numbers it read. A wrong value prints FAILED. The two take turns `rounds` times (at
// least five): medians with min, max and the load.
// Usage: db_bench [rows] [rounds]   (run under Wine from the build folder; it works in .\bench_data)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/str.h"
#include "db/db.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// What a read gives back: its row count and the sum of QTY and BIG, checked in every timed round.
struct Digest {
    long rows = 0;
    long long sum = 0;
    bool operator==(const Digest &o) const { return rows == o.rows && sum == o.sum; }
};

// The layer: positioned on the first row by CODE, then read on to the end; each row's values kept when asked.
static Digest LayerRead(int h, std::vector<BenchRow> *rows)
{
    Digest d;
    for (int rc = db_toppos(h, "CODE"); rc == 0; rc = db_nread(h)) {
        int qty = db_getint(h, "QTY");
        long big = db_getlong(h, "BIG");
        d.sum += qty + big;
        d.rows++;
        if (rows) {
            char rate[32];
            snprintf(rate, sizeof rate, "%.1f", db_getdbl(h, "RATE"));
            rows->push_back(
                {db_getstr(h, "CODE"), db_getstr(h, "NAME"), std::to_string(qty), std::to_string(big), rate});
        }
    }
    return d;
}

int main(int argc, char **argv)
{
    long want = argc > 1 ? atol(argv[1]) : 100000;
    int rounds = argc > 2 ? std::max(BENCH_ROUNDS, atoi(argv[2])) : BENCH_ROUNDS;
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
    BenchPrintLoad("at the start");

    // Every value of both reads against the rows the table was filled with.
    BenchVerdict check;
    std::vector<BenchRow> control, layerRows, bareRows;
    Digest expected;
    for (long x = 1; x <= want; x++) {
        control.push_back(BenchControlRow(x));
        expected.rows++;
        expected.sum += x % 1000 + x;
    }
    const std::vector<std::string> columns = {"CODE", "NAME", "QTY", "BIG", "RATE"};
    Digest d;
    LayerRead(h, &layerRows);
    if (!BenchBareRead(connect, &d.rows, &d.sum, &bareRows))
        check.Fail("the bare read did not run");
    std::string why = BenchCompareRows(layerRows, control, columns);
    if (!why.empty())
        check.Fail("layer: " + why);
    why = BenchCompareRows(bareRows, control, columns);
    if (!why.empty())
        check.Fail("bare read: " + why);
    control.clear(), layerRows.clear(), bareRows.clear();

    BenchRounds layer, bare;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        double start = BenchNow();
        Digest l = LayerRead(h, nullptr);
        layer.Add(BenchNow() - start);
        Digest b;
        start = BenchNow();
        bool ran = BenchBareRead(connect, &b.rows, &b.sum, nullptr);
        bare.Add(BenchNow() - start);
        if (!(l == expected))
            check.Fail("layer round " + std::to_string(round + 1) + ": " + std::to_string(l.rows) + " rows, sum " +
                       std::to_string(l.sum) + " where the table holds " + std::to_string(expected.sum));
        if (!ran || !(b == expected))
            check.Fail("bare round " + std::to_string(round + 1) + " read other rows");
    }
    db_close(h);
    db_term();
    char what[96];
    snprintf(what, sizeof what, "%ld rows read by db_toppos + db_nread", want);
    BenchFigure(what, check, layer, &bare, "");
    if (check.Ok() && layer.Count() > 0)
        printf("  rows a second: layer %.0f, bare %.0f (medians)\n", want / layer.Median(), want / bare.Median());
    BenchPrintLoad("at the end");
    return check.Ok() ? 0 : 1;
}
