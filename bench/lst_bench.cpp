// Paging speed of the list window on the file database: opening a list and showing its first page (the
// window's creation included), showing the first page again, jumping to the last page and paging down 100 times, over
// tables of 10,000 and 100,000 rows, beside a bare ODBC loop that reads the same page of rows. A list that read the
// whole table to show a page would take ten times as long on the larger table. Usage: lst_bench   (run under Wine from
// the program folder, build/<width>/bin; it works in .\bench_data)
#include "bench/bench_common.h"
#include "db/db.h"
#include "db/db_int.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include <windows.h>
#include <cstdio>
#include <string>

constexpr int ROWS = 20; // rows of the list's page

struct Figures {
    double open = 1e9, first = 1e9, last = 1e9, pages = 1e9, bareFirst = 1e9, bareLast = 1e9;
};

// The table BENCH of a new database with that many rows; 0 or -1 after a line on stderr.
static int Fill(const char *database, long rows)
{
    char file[MAX_PATH];
    snprintf(file, sizeof file, "%s.mdb", database);
    DeleteFileA(file);
    int h = db_open("", database, "BENCH", DB_KIND_JET, "BENCH", "", "");
    if (h < 0) {
        fprintf(stderr, "open of %s failed\n", database);
        return -1;
    }
    char fill[512];
    snprintf(fill, sizeof fill,
             "insert into BENCH with recursive c(x) as (select 1 union all select x+1 from c where x<%ld) "
             "select printf('%%06d',x), '名前'||x, x%%1000, x, x*0.5 from c",
             rows);
    int rc = db_runsql(h, fill, 0);
    db_close(h);
    if (rc != 0)
        fprintf(stderr, "fill of %s failed\n", database);
    return rc == 0 ? 0 : -1;
}

static int OpenList(const char *database)
{
    if (LstBind("", database, "BENCH", DB_KIND_JET, "BENCH", "", 0, 0) != 0)
        return -1;
    const char *names[] = {"CODE", "NAME", "QTY", "BIG", "RATE"};
    const int widths[] = {6, 20, 5, 9, 8};
    for (int c = 0; c < 5; c++)
        LstSetColumn(c, names[c], names[c], DB_TEXT, "", widths[c]);
    for (int c = 0; c < 5; c++)
        LstSetColumnLayout(c, widths[c], c < 2 ? 'X' : 'N', 0, 'L', 0, 0, 0, "", "");
    LstOpenArgs a = {nullptr, 'B', 2, 3, -1, -1, ROWS, 8, 1, 1, 1, 0, "2222222200000000", "bench", 0, 0};
    return LstOpen(a);
}

// The first or the last page of rows through a bare ODBC statement.
static double BarePage(const char *connect, bool last)
{
    BenchConnection bare;
    if (!BenchConnect(bare, connect))
        return -1;
    SQLHSTMT stmt = (SQLHSTMT)bare.stmt;
    char sql[128];
    snprintf(sql, sizeof sql, "select * from BENCH order by CODE%s limit %d", last ? " desc" : "", ROWS);
    double start = BenchNow();
    DbExecDirect(stmt, sql);
    wchar_t code[8], name[21];
    SQLLEN length[2];
    SQLBindCol(stmt, 1, SQL_C_WCHAR, code, sizeof code, &length[0]);
    SQLBindCol(stmt, 2, SQL_C_WCHAR, name, sizeof name, &length[1]);
    int n = 0;
    while (SQL_SUCCEEDED(SQLFetch(stmt)))
        n++;
    double elapsed = BenchNow() - start;
    BenchDisconnect(bare);
    return n == ROWS ? elapsed : -1;
}

static Figures Measure(const char *database, const char *folder)
{
    Figures f;
    char file[MAX_PATH * 2], host[MAX_PATH * 2], connect[MAX_PATH * 3];
    snprintf(file, sizeof file, "%s\\%s.mdb", folder, database);
    DbHostPath(host, sizeof host, file);
    snprintf(connect, sizeof connect, "Driver={%s};Database=%s;", DB_FILE_DRIVER, host);
    HWND list = ScrWindow(SCRW_LST);
    for (int run = 0; run < 3; run++) { // best of three: the first run also warms the file cache
        double start = BenchNow();
        if (OpenList(database) < 0) {
            fprintf(stderr, "list of %s did not open\n", database);
            return f;
        }
        double t = BenchNow() - start;
        f.open = t < f.open ? t : f.open;
        start = BenchNow();
        LstRefresh();
        t = BenchNow() - start;
        f.first = t < f.first ? t : f.first;
        start = BenchNow();
        LstLastPage();
        t = BenchNow() - start;
        f.last = t < f.last ? t : f.last;
        LstRefresh();
        start = BenchNow();
        for (int i = 0; i < 100; i++)
            LstNextPage();
        t = BenchNow() - start;
        f.pages = t < f.pages ? t : f.pages;
        SendMessageA(list, SCRM_CLOSE, 0, 0);
        t = BarePage(connect, false);
        f.bareFirst = t >= 0 && t < f.bareFirst ? t : f.bareFirst;
        t = BarePage(connect, true);
        f.bareLast = t >= 0 && t < f.bareLast ? t : f.bareLast;
    }
    return f;
}

int main()
{
    HWND main = CreateWindowA("STATIC", "lst_bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    OcrRegister(); // the windows and reaches of the subsystems above the framework
    if (ScrStartup(main) != 0) {
        fprintf(stderr, "start-up failed\n");
        return 1;
    }
    CreateDirectoryA("bench_data", nullptr);
    SetCurrentDirectoryA("bench_data");
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_setdir(folder);
    FILE *spc = fopen("BENCH.SPC", "w");
    if (!spc) {
        fprintf(stderr, "cannot write BENCH.SPC\n");
        return 1;
    }
    fputs("FIELD\n\"c\",\"char*\",\"CODE\",6,0,0,\"\",6\n\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
          "\"q\",\"int\",\"QTY\",0,0,0,\"\",5\n\"b\",\"long\",\"BIG\",0,0,0,\"\",9\n"
          "\"r\",\"double\",\"RATE\",0,0,0,\"\",8\nINDEX\n\"CODE\",\"\"\nEND\n",
          spc);
    fclose(spc);
    struct {
        const char *database;
        long rows;
        Figures f;
    } sizes[] = {{"LST10K", 10000, {}}, {"LST100K", 100000, {}}};
    for (auto &s : sizes) {
        if (Fill(s.database, s.rows) != 0)
            return 1;
        s.f = Measure(s.database, folder);
    }
    printf("%-8s %12s %12s %12s %14s %12s %12s\n", "rows", "open+first", "first page", "last page", "100 page-down",
           "bare first", "bare last");
    for (auto &s : sizes)
        printf("%-8ld %9.1f ms %9.1f ms %9.1f ms %11.1f ms %9.2f ms %9.2f ms\n", s.rows, s.f.open * 1000,
               s.f.first * 1000, s.f.last * 1000, s.f.pages * 1000, s.f.bareFirst * 1000, s.f.bareLast * 1000);
    printf("ratio 100,000 / 10,000: open+first %.2f, first page %.2f, last page %.2f, 100 page-down %.2f\n",
           sizes[1].f.open / sizes[0].f.open, sizes[1].f.first / sizes[0].f.first, sizes[1].f.last / sizes[0].f.last,
           sizes[1].f.pages / sizes[0].f.pages);
    ScrShutdown();
    DestroyWindow(main);
    return 0;
}
