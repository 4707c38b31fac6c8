// What the benchmarks share: a clock; for the database benchmarks the BENCH table of a fresh file database in
// .\bench_data, opened through the layer, with the connection string a bare ODBC loop uses for the same file;
// for the printing benchmarks the wait for the PDF printer's file.
#pragma once
#include <cstddef>
#include <string>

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
// The driver's first diagnostic of a statement handle, for a failure's line.
std::string BenchDiagnostic(void *stmt);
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

// An enhanced metafile recording for the default printer (made on the screen when there is none).
void *BenchPrinterMetafile();
// The PDF files in the folder (an empty folder name counts none).
int BenchCountPdfs(const char *folder);
// Waits until the folder holds more PDF files than `before`, at most `limit` seconds after `start`
// (BenchNow); the seconds since start when it did, or -1.
double BenchWaitForPdf(const char *folder, int before, double start, double limit);
