// Paging speed of the list window on the file database: opening a list and showing its first page (the
// window's creation included), showing the first page again, jumping to the last page and paging down 100 times, over
// tables of 10,000 and 100,000 rows, beside the floor: the same page of rows read by the driver's own calls (its own
// connection, SQLExecDirect of a SELECT of 20 rows, SQLFetch). A list that read the whole table to show a page would
// take ten times as long on the larger table. Each page shown is compared with the floor's rows by value (code and
// name; after 100 pages down, the first row's code): a wrong row prints FAILED. Every figure the median of `rounds`
// rounds (at least five) with min, max and the load. Usage: lst_bench [rounds]   (run under Wine from the program
// folder, build/<width>/bin; it works in .\bench_data)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

constexpr int ROWS = 20; // rows of the list's page

struct Figures {
    BenchRounds open, first, last, pages, bareFirst, bareLast;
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

// The first or the last page of rows (CODE, NAME) through the driver's own calls, in the list's order.
static double BarePage(const char *connect, bool last, std::vector<BenchRow> &rows)
{
    BenchConnection bare;
    if (!BenchConnect(bare, connect))
        return -1;
    SQLHSTMT stmt = (SQLHSTMT)bare.stmt;
    char sql[128];
    snprintf(sql, sizeof sql, "select CODE, NAME from BENCH order by CODE%s limit %d", last ? " desc" : "", ROWS);
    rows.clear();
    double start = BenchNow();
    bool ok = SQL_SUCCEEDED(BenchExec(stmt, sql));
    wchar_t code[8], name[21];
    SQLLEN length[2];
    SQLBindCol(stmt, 1, SQL_C_WCHAR, code, sizeof code, &length[0]);
    SQLBindCol(stmt, 2, SQL_C_WCHAR, name, sizeof name, &length[1]);
    std::vector<std::pair<std::wstring, std::wstring>> page;
    while (ok && SQL_SUCCEEDED(SQLFetch(stmt)))
        page.emplace_back(code, name);
    double elapsed = BenchNow() - start;
    BenchDisconnect(bare);
    for (const auto &r : page)
        rows.push_back({StrFromWide(r.first.c_str()), StrFromWide(r.second.c_str())});
    if (last)
        std::reverse(rows.begin(), rows.end());
    return ok && rows.size() == (size_t)ROWS ? elapsed : -1;
}

// The list's rows shown (CODE, NAME), up to the first empty one.
static std::vector<BenchRow> Shown()
{
    std::vector<BenchRow> rows;
    for (int row = 1; row <= ROWS; row++) {
        char code[64], name[64];
        FldGetTextN("CODE", row, code, sizeof code);
        FldGetTextN("NAME", row, name, sizeof name);
        if (!code[0])
            break;
        rows.push_back({code, name});
    }
    return rows;
}

// The page shown against the bare page: alike, or (the last page) its rows the bare page's last ones.
static void CheckPage(BenchVerdict &check, const char *what, const std::vector<BenchRow> &bare, bool tail)
{
    std::vector<BenchRow> shown = Shown(), want = bare;
    if (tail && shown.size() < want.size())
        want.erase(want.begin(), want.end() - (long)shown.size());
    std::string why = shown.empty() ? "no row shown" : BenchCompareRows(shown, want, {"CODE", "NAME"});
    if (!why.empty())
        check.Fail(std::string(what) + ": " + why);
}

static Figures Measure(const char *database, const char *folder, int rounds, BenchVerdict &check)
{
    Figures f;
    std::string connectText = BenchFileConnect(folder, database);
    const char *connect = connectText.c_str();
    HWND list = ScrWindow(SCRW_LST);
    std::string label = database;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        std::vector<BenchRow> firstPage, lastPage;
        double t = BarePage(connect, false, firstPage);
        if (t < 0) {
            check.Fail(label + ": the bare read of the first page failed");
            break;
        }
        f.bareFirst.Add(t);
        t = BarePage(connect, true, lastPage);
        if (t < 0) {
            check.Fail(label + ": the bare read of the last page failed");
            break;
        }
        f.bareLast.Add(t);
        double start = BenchNow();
        if (OpenList(database) < 0) {
            check.Fail(label + ": the list did not open");
            break;
        }
        f.open.Add(BenchNow() - start);
        CheckPage(check, (label + " opened").c_str(), firstPage, false);
        start = BenchNow();
        LstRefresh();
        f.first.Add(BenchNow() - start);
        CheckPage(check, (label + " first page").c_str(), firstPage, false);
        start = BenchNow();
        LstLastPage();
        f.last.Add(BenchNow() - start);
        CheckPage(check, (label + " last page").c_str(), lastPage, true);
        LstRefresh();
        start = BenchNow();
        for (int i = 0; i < 100; i++)
            LstNextPage();
        f.pages.Add(BenchNow() - start);
        std::vector<BenchRow> shown = Shown();
        char code[16];
        snprintf(code, sizeof code, "%06d", 100 * ROWS + 1);
        if (shown.empty() || shown[0][0] != code)
            check.Fail(label + ": after 100 pages down the first row is \"" + (shown.empty() ? "" : shown[0][0]) +
                       "\" where " + code + " was due");
        SendMessageA(list, SCRM_CLOSE, 0, 0);
    }
    return f;
}

int main(int argc, char **argv)
{
    int rounds = argc > 1 ? std::max(BENCH_ROUNDS, atoi(argv[1])) : BENCH_ROUNDS;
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
    BenchPrintLoad("at the start");
    BenchVerdict check;
    for (auto &s : sizes) {
        if (Fill(s.database, s.rows) != 0)
            return 1;
        s.f = Measure(s.database, folder, rounds, check);
    }
    for (auto &s : sizes) {
        char what[96];
        snprintf(what, sizeof what, "%ld rows: list opened with its first page", s.rows);
        BenchFigure(what, check, s.f.open, &s.f.bareFirst, "");
        snprintf(what, sizeof what, "%ld rows: first page again", s.rows);
        BenchFigure(what, check, s.f.first, &s.f.bareFirst, "");
        snprintf(what, sizeof what, "%ld rows: last page", s.rows);
        BenchFigure(what, check, s.f.last, &s.f.bareLast, "");
        snprintf(what, sizeof what, "%ld rows: 100 pages down", s.rows);
        BenchFigure(what, check, s.f.pages, nullptr, "");
    }
    if (check.Ok())
        printf(
            "ratio of medians 100,000 / 10,000 rows (near 1 when a page reads only its rows): open+first %.2f, first "
            "page %.2f, last page %.2f, 100 pages down %.2f\n",
            sizes[1].f.open.Median() / sizes[0].f.open.Median(), sizes[1].f.first.Median() / sizes[0].f.first.Median(),
            sizes[1].f.last.Median() / sizes[0].f.last.Median(), sizes[1].f.pages.Median() / sizes[0].f.pages.Median());
    BenchPrintLoad("at the end");
    ScrShutdown();
    DestroyWindow(main);
    return check.Ok() ? 0 : 1;
}
