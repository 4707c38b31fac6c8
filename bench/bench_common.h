// What the benchmarks share: a clock; for the database benchmarks the BENCH table of a fresh file database in
// .\bench_data, opened through the layer, with the connection string a bare ODBC loop uses for the same file;
// for the printing benchmarks a bare job of GDI calls on the default printer.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

double BenchNow(); // seconds
double BenchCpu(); // the process's processor seconds (user and system): a figure the machine's load barely moves
// A bare ODBC connection to the benchmark's file, beside the layer: its statement, or null after a line on stderr.
struct BenchConnection {
    void *env, *dbc, *stmt;
};
bool BenchConnect(BenchConnection &c, const char *connect);
void BenchDisconnect(BenchConnection &c);
// Runs or prepares a statement (Shift-JIS) on a bare statement by the driver's wide call (the ANSI ones are not
// all there under Wine), nothing of the layer between.
short BenchExec(void *stmt, const char *sql);
short BenchPrepare(void *stmt, const char *sql);
// The rows of a SELECT (Shift-JIS) run on a bare statement by the driver's own calls, every column as text
// (Shift-JIS; "(null)" for NULL); false with no rows when it did not run.
bool BenchBareRows(void *stmt, const char *sql, std::vector<std::vector<std::string>> &rows);
// The driver's first diagnostic of a statement handle, for a failure's line.
std::string BenchDiagnostic(void *stmt);
// The values of row x of table BENCH as the database benchmarks fill it: CODE, NAME, QTY, BIG, RATE (one decimal).
std::vector<std::string> BenchControlRow(long x);
// The floor of the database benchmarks: table BENCH read in CODE order by the driver's own calls alone (its own
// connection, SQLExecDirect, SQLBindCol of the five columns, SQLFetch to the end): its rows counted and their QTY
// and BIG summed, each row's values kept when rows is given. false when the read did not run.
bool BenchBareRead(const char *connect, long *count, long long *sum, std::vector<std::vector<std::string>> *rows);
// The connection string a bare connection uses for the file database `database` of a folder.
std::string BenchFileConnect(const char *folder, const char *database);
// Opens table BENCH (CODE, NAME, QTY, BIG, RATE) of a new database; its handle, or -1 after a line on stderr.
int BenchOpen(const char *database, char *connect, size_t connectSize);

// A job of bare GDI calls on the default printer, the floor of the printing benchmarks: a device context at the
// printer's own pixels (A4 across when asked), the fixed-pitch Japanese face of the given height selected and
// no brush; Ok() false without a printer or when the job could not start. End() ends the job: true when every
// page went.
class BenchBareJob
{
  public:
    BenchBareJob(double fontMm, bool landscape);
    ~BenchBareJob();
    BenchBareJob(const BenchBareJob &) = delete;
    BenchBareJob &operator=(const BenchBareJob &) = delete;
    bool Ok() const { return ok_; }
    void *Dc() const { return dc_; }
    int Mm(double v) const { return (int)(v * dpi_ / 25.4); }
    bool End();

  private:
    void *dc_ = nullptr, *font_ = nullptr, *old_ = nullptr;
    int dpi_ = 0;
    bool ok_ = false, ended_ = false;
};
