// The benchmarks' clock, the database benchmarks' table and the printing benchmarks' wait for the PDF. The one
// bench file that knows how the layer connects (driver, host path), so that a bare connection reaches the same file.
#include "bench/bench_common.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

// Gives the benchmarks their clocks, a fresh database table to work on, and bare ODBC and GDI
// counterparts to measure the layer against. BenchOpen creates the file and returns both the
// layer's handle and the connection string with which BenchConnect reaches the same file. The bare
// statement from BenchConnect then serves BenchExec, BenchPrepare and BenchBareRows until
// BenchDisconnect, while BenchBareRead goes through that whole cycle by itself. BenchBareJob
// starts a print job in its constructor and needs End() to send it; otherwise its destructor
// aborts the job.
double BenchNow()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)frequency.QuadPart;
}

double BenchCpu()
{
    FILETIME created, ended, system, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &system, &user))
        return 0;
    // Process times are durations in units of 100 ns, so they are divided by 1e7 for seconds. If
    // they cannot be read, the function returns 0.
    auto seconds = [](const FILETIME &t) {
        return (double)(((ULONGLONG)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(system) + seconds(user);
}

// Moves the process into bench_data for good, so relative paths used after this call start there.
int BenchOpen(const char *database, char *connect, size_t connectSize)
{
    CreateDirectoryA("bench_data", nullptr);
    SetCurrentDirectoryA("bench_data");
    char file[MAX_PATH * 2];
    snprintf(file, sizeof file, "%s.mdb", database);
    // A file left by an earlier run is deleted, so that each run starts with a new database.
    DeleteFileA(file);
    FILE *spc = fopen("BENCH.SPC", "w");
    if (!spc) {
        fprintf(stderr, "cannot write BENCH.SPC\n");
        return -1;
    }
    // Describes the five columns, with an index on CODE. BenchBareRead selects the same names and
    // sizes its buffers by these widths, so a change here must be made there too.
    fputs("FIELD\n\"c\",\"char*\",\"CODE\",6,0,0,\"\",6\n\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
          "\"q\",\"int\",\"QTY\",0,0,0,\"\",5\n\"b\",\"long\",\"BIG\",0,0,0,\"\",9\n"
          "\"r\",\"double\",\"RATE\",0,0,0,\"\",8\nINDEX\n\"CODE\",\"\"\nEND\n",
          spc);
    fclose(spc);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_init();
    db_setdir(folder);
    int h = db_open("", database, "BENCH", DB_KIND_JET, "", "", "");
    if (h < 0) {
        fprintf(stderr, "open failed\n");
        return -1;
    }
    snprintf(connect, connectSize, "%s", BenchFileConnect(folder, database).c_str());
    return h;
}

std::string BenchFileConnect(const char *folder, const char *database)
{
    char file[MAX_PATH * 2], host[MAX_PATH * 2];
    snprintf(file, sizeof file, "%s\\%s.mdb", folder, database);
    DbHostPath(host, sizeof host, file);
    return std::string("Driver={") + DB_FILE_DRIVER + "};Database=" + host + ";";
}

// Row 1234 is "001234", "名前1234", "234", "1234" and "617.0". The zeros in front make the text
// order of CODE the same as the number order, up to 999999, the most its six characters hold.
std::vector<std::string> BenchControlRow(long x)
{
    char code[16], rate[32];
    snprintf(code, sizeof code, "%06ld", x);
    snprintf(rate, sizeof rate, "%.1f", x * 0.5);
    return {code, "名前" + std::to_string(x), std::to_string(x % 1000), std::to_string(x), rate};
}

// When the connection fails, *count and *sum are left untouched. Rows are appended to whatever the
// caller's vector already holds.
bool BenchBareRead(const char *connect, long *count, long long *sum, std::vector<std::vector<std::string>> *rows)
{
    BenchConnection bare;
    if (!BenchConnect(bare, connect))
        return false;
    SQLHSTMT stmt = (SQLHSTMT)bare.stmt;
    bool ok = SQL_SUCCEEDED(BenchExec(stmt, "select CODE, NAME, QTY, BIG, RATE from BENCH order by CODE"));
    // Each text buffer has room for the column's characters and the closing null: at least 7 for
    // CODE and 21 for NAME.
    wchar_t code[8], name[21];
    short qty;
    int big;
    double rate;
    SQLLEN len[5];
    // The buffers are bound once, and each SQLFetch then overwrites them, so a row's values must
    // be used before the next fetch.
    SQLBindCol(stmt, 1, SQL_C_WCHAR, code, sizeof code, &len[0]);
    SQLBindCol(stmt, 2, SQL_C_WCHAR, name, sizeof name, &len[1]);
    SQLBindCol(stmt, 3, SQL_C_SSHORT, &qty, 2, &len[2]);
    SQLBindCol(stmt, 4, SQL_C_SLONG, &big, 4, &len[3]);
    SQLBindCol(stmt, 5, SQL_C_DOUBLE, &rate, 8, &len[4]);
    *count = 0;
    *sum = 0;
    while (ok && SQL_SUCCEEDED(SQLFetch(stmt))) {
        *sum += qty + big;
        (*count)++;
        if (rows) {
            char r[32];
            // One decimal, as in BenchControlRow, so that the two can be compared as text.
            snprintf(r, sizeof r, "%.1f", rate);
            rows->push_back({StrFromWide(code), StrFromWide(name), std::to_string(qty), std::to_string(big), r});
        }
    }
    BenchDisconnect(bare);
    return ok;
}

// On failure the handles are freed here and c is not filled in, so BenchDisconnect is only for a
// connection that succeeded.
bool BenchConnect(BenchConnection &c, const char *connect)
{
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocEnv(&env);
    SQLAllocConnect(env, &dbc);
    if (!SQL_SUCCEEDED(DbDriverConnect(dbc, nullptr, connect, true))) {
        fprintf(stderr, "bare connect failed\n");
        SQLFreeConnect(dbc);
        SQLFreeEnv(env);
        return false;
    }
    SQLAllocStmt(dbc, &stmt);
    c = {env, dbc, stmt};
    return true;
}

// Converts from code page 932 in two calls, the first for the length. That length includes the
// closing null; a text that cannot be converted becomes an empty string.
static std::wstring BenchWide(const char *sql)
{
    int n = MultiByteToWideChar(932, 0, sql, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(932, 0, sql, -1, &wide[0], n);
    return wide;
}

short BenchExec(void *stmt, const char *sql)
{
    std::wstring wide = BenchWide(sql);
    return SQLExecDirectW((SQLHSTMT)stmt, (SQLWCHAR *)wide.c_str(), SQL_NTS);
}

short BenchPrepare(void *stmt, const char *sql)
{
    std::wstring wide = BenchWide(sql);
    return SQLPrepareW((SQLHSTMT)stmt, (SQLWCHAR *)wide.c_str(), SQL_NTS);
}

bool BenchBareRows(void *stmt, const char *sql, std::vector<std::vector<std::string>> &rows)
{
    rows.clear();
    SQLHSTMT h = (SQLHSTMT)stmt;
    if (!SQL_SUCCEEDED(BenchExec(h, sql)))
        return false;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(h, &columns);
    while (SQL_SUCCEEDED(SQLFetch(h))) {
        std::vector<std::string> row;
        for (SQLUSMALLINT c = 1; c <= columns; c++) {
            // A value longer than 511 characters is cut: the driver reports success with
            // information, which passes as success here.
            wchar_t text[512] = L"";
            SQLLEN length = 0;
            SQLRETURN rc = SQLGetData(h, c, SQL_C_WCHAR, text, sizeof text, &length);
            row.push_back(!SQL_SUCCEEDED(rc) || length == SQL_NULL_DATA ? "(null)" : StrFromWide(text));
        }
        rows.push_back(row);
    }
    // Closes the cursor but keeps the statement, so the same handle can run the next query.
    SQLFreeStmt(h, SQL_CLOSE);
    return true;
}

// The handles go from the inside out: ODBC does not free a connection that is still open, nor an
// environment that still has connections.
void BenchDisconnect(BenchConnection &c)
{
    SQLFreeStmt((SQLHSTMT)c.stmt, SQL_DROP);
    SQLDisconnect((SQLHDBC)c.dbc);
    SQLFreeConnect((SQLHDBC)c.dbc);
    SQLFreeEnv((SQLHENV)c.env);
}

// The default printer's name from WIN.INI's "name,driver,port"; "" for none.
static std::string DefaultPrinter()
{
    char device[256] = "";
    GetProfileStringA("windows", "device", "", device, sizeof device);
    char *comma = strchr(device, ',');
    if (comma)
        *comma = '\0';
    return device;
}

// Must come right after the failed call, since the next ODBC call on the same handle clears its
// diagnostics.
std::string BenchDiagnostic(void *stmt)
{
    SQLWCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, (SQLHSTMT)stmt, 1, state, &native, text, 512, &length)))
        return "(no diagnostic)";
    char narrow[1024] = "";
    WideCharToMultiByte(932, 0, (const wchar_t *)text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

BenchBareJob::BenchBareJob(double fontMm, bool landscape)
{
    std::string name = DefaultPrinter();
    if (name.empty())
        return;
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmPaperSize = DMPAPER_A4;
    // Without landscape no mode is passed, so the printer's own default paper and orientation
    // apply.
    HDC dc = CreateDCA("WINSPOOL", name.c_str(), nullptr, landscape ? &mode : nullptr);
    if (!dc)
        return;
    dc_ = dc;
    dpi_ = GetDeviceCaps(dc, LOGPIXELSX);
    // Mm needs dpi_, which is why the resolution is read first. At 600 dpi, 4 mm becomes 94
    // pixels; the minus sign asks for that character height without the internal leading.
    font_ = CreateFontA(-Mm(fontMm), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "ＭＳ 明朝");
    old_ = SelectObject(dc, (HFONT)font_);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = "Bare";
    ok_ = StartDocA(dc, &info) > 0;
    // A job that never started counts as ended, so neither End() nor the destructor touches it.
    ended_ = !ok_;
}

bool BenchBareJob::End()
{
    if (!ended_) {
        ended_ = true;
        // EndDoc stands first so that it is called whatever ok_ holds. Further calls of End() only
        // return the stored result.
        ok_ = EndDoc((HDC)dc_) > 0 && ok_;
    }
    return ok_;
}

BenchBareJob::~BenchBareJob()
{
    if (!dc_)
        return;
    if (!ended_)
        AbortDoc((HDC)dc_);
    // The old font goes back before the deletion, because a font still selected into a device
    // context must not be deleted.
    SelectObject((HDC)dc_, (HGDIOBJ)old_);
    DeleteObject((HFONT)font_);
    DeleteDC((HDC)dc_);
}
