// The benchmarks' clock, the database benchmarks' table and the printing benchmarks' wait for the PDF. The one
// bench file that knows how the layer connects (driver, host path), so that a bare connection reaches the same file.
#include "bench/bench_common.h"
#include "db/db.h"
#include "db/db_int.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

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
    auto seconds = [](const FILETIME &t) {
        return (double)(((ULONGLONG)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(system) + seconds(user);
}

int BenchOpen(const char *database, char *connect, size_t connectSize)
{
    CreateDirectoryA("bench_data", nullptr);
    SetCurrentDirectoryA("bench_data");
    char file[MAX_PATH * 2];
    snprintf(file, sizeof file, "%s.mdb", database);
    DeleteFileA(file);
    FILE *spc = fopen("BENCH.SPC", "w");
    if (!spc) {
        fprintf(stderr, "cannot write BENCH.SPC\n");
        return -1;
    }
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
    char host[MAX_PATH * 2];
    snprintf(file, sizeof file, "%s\\%s.mdb", folder, database);
    DbHostPath(host, sizeof host, file);
    snprintf(connect, connectSize, "Driver={%s};Database=%s;", DB_FILE_DRIVER, host);
    return h;
}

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

void BenchDisconnect(BenchConnection &c)
{
    SQLFreeStmt((SQLHSTMT)c.stmt, SQL_DROP);
    SQLDisconnect((SQLHDBC)c.dbc);
    SQLFreeConnect((SQLHDBC)c.dbc);
    SQLFreeEnv((SQLHENV)c.env);
}

int BenchCountPdfs(const char *folder)
{
    if (!folder || !folder[0])
        return 0;
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((std::string(folder) + "\\*.pdf").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
        count++;
    while (FindNextFileA(find, &found));
    FindClose(find);
    return count;
}

double BenchWaitForPdf(const char *folder, int before, double start, double limit)
{
    while (BenchCountPdfs(folder) <= before) {
        if (BenchNow() - start >= limit)
            return -1;
        Sleep(50);
    }
    return BenchNow() - start;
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

void *BenchPrinterMetafile()
{
    std::string device = DefaultPrinter();
    HDC reference = !device.empty() ? CreateDCA("WINSPOOL", device.c_str(), nullptr, nullptr) : nullptr;
    HDC metafile = CreateEnhMetaFileA(reference, nullptr, nullptr, nullptr);
    if (reference)
        DeleteDC(reference);
    return metafile;
}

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
    HDC dc = CreateDCA("WINSPOOL", name.c_str(), nullptr, landscape ? &mode : nullptr);
    if (!dc)
        return;
    dc_ = dc;
    dpi_ = GetDeviceCaps(dc, LOGPIXELSX);
    font_ = CreateFontA(-Mm(fontMm), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "ＭＳ 明朝");
    old_ = SelectObject(dc, (HFONT)font_);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = "Bare";
    ok_ = StartDocA(dc, &info) > 0;
    ended_ = !ok_;
}

bool BenchBareJob::End()
{
    if (!ended_) {
        ended_ = true;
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
    SelectObject((HDC)dc_, (HGDIOBJ)old_);
    DeleteObject((HFONT)font_);
    DeleteDC((HDC)dc_);
}
