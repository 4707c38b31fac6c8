// What every benchmark does before and while it prints a figure: its rounds summed up as a median with their
// spread and the machine's load, and the checks of its work (rows by their values, a CSV file by its cells, a
// printed PDF whole with its last page read back). A benchmark whose check failed prints FAILED and the first
// difference in place of its figure.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The least number of rounds behind a figure.
constexpr int BENCH_ROUNDS = 5;

// The times of one measure over its rounds.
struct BenchRounds {
    std::vector<double> seconds;
    void Add(double s) { seconds.push_back(s); }
    double Median() const;
    double Min() const;
    double Max() const;
    size_t Count() const { return seconds.size(); }
};

// The machine's load average over the last minute (the host's /proc/loadavg), or -1 when it cannot be read.
double BenchLoad();
// Processor seconds of a local PostgreSQL cluster, found by one of its backends' process id: every live
// process of the cluster and what its server process reaped of those that ended (the host's /proc). -1 when
// it cannot be read (a server on another machine).
double BenchClusterCpu(long backendPid);
// "median 1.234 s (min 1.200, max 1.300, 5 rounds)", in the unit's scale (1 for seconds, 1000 for ms).
std::string BenchSpread(const BenchRounds &r, double scale = 1, const char *unit = "s");

// The outcome of a benchmark's check: empty while the work is right, else the first thing found wrong.
struct BenchVerdict {
    std::string failure;
    bool Ok() const { return failure.empty(); }
    // Keeps the first failure; returns false so that a check can end with it.
    bool Fail(const std::string &why);
};

// One figure: the measure beside its floor (median over median, with both spreads) against the goal, and the
// load; or "FAILED: why" when the check failed or a measure has fewer than BENCH_ROUNDS rounds. floor may be
// null for a figure without one. Returns the text printed (the test reads it).
std::string BenchFigure(const char *what, const BenchVerdict &check, const BenchRounds &measured,
                        const BenchRounds *floor, const char *goal);
// The load line every benchmark prints with its figures.
void BenchPrintLoad(const char *when);

// Rows compared by their values, in order: "" when alike, else the first difference, named by the row's
// first value and the column's name.
using BenchRow = std::vector<std::string>;
std::string BenchCompareRows(const std::vector<BenchRow> &got, const std::vector<BenchRow> &want,
                             const std::vector<std::string> &columns);
// A share of readings checked against what was drawn (the digits and marks of generated pages): "" when `right`
// of `total` is at least `least` percent, else "what: R of T right (P %), below L %". A read that went wrong
// as a whole (a wrong resolution, a page not found) falls far below the least share a sound read reaches.
std::string BenchCheckShare(const char *what, long right, long total, double least);
// A CSV text split into its rows of cells (quoted cells with doubled quotes; CR LF or LF line ends).
std::vector<BenchRow> BenchCsvCells(const std::string &text);
// Two CSV texts compared cell by cell: "" when alike, else the first differing cell.
std::string BenchCompareCsv(const std::string &got, const std::string &want);
// A count table's CSV beside counts made apart from it: its blocks begin at each line whose one non-empty
// cell is `blockHead` (a question's text line); each row of want[b] (whole numbers) must stand in block b as the first
// whole-number cells of a line (after its label cells), each line matched once, and the blocks be as many as
// want. "" when so, else the first row not found.
std::string BenchFindCounts(const std::string &csv, const std::string &blockHead,
                            const std::vector<std::vector<BenchRow>> &want);
// A whole file's bytes, or "" (with *read false) when it cannot be read.
std::string BenchReadFile(const std::string &path, bool *read = nullptr);

// The PDF files of a host folder (a Unix path) by name, with their size and last write (FILETIME ticks).
struct BenchPdfState {
    unsigned long long size = 0, written = 0;
};
std::map<std::string, BenchPdfState> BenchPdfFiles(const std::string &hostFolder);
// Waits, at most `limit` seconds, for the job printed after `before` was taken: a PDF of the host folder new
// or written since, whose size stays the same for a second and which ends with its end marker; then reads it
// back on the host (pdfinfo, pdftotext) and wants `pages` pages, its last one holding each of `lastPageTexts`
// (spaces ignored; UTF-8) and, on any page, `stamp` (none when empty). "" when so, with *lastByte the file's last
// write in seconds of BenchWallClock; else why not.
std::string BenchAwaitPdf(const std::string &hostFolder, const std::map<std::string, BenchPdfState> &before,
                          double limit, int pages, const std::vector<std::string> &lastPageTexts, double *lastByte,
                          const std::string &stamp = "");
// The PDF file checked as BenchAwaitPdf checks the one it found: "" when whole with `pages` pages and the last
// page's texts, else why not.
std::string BenchCheckPdf(const std::string &hostPath, int pages, const std::vector<std::string> &lastPageTexts,
                          const std::string &stamp = "");
// Seconds of the system's wall clock (comparable with a file's last write).
double BenchWallClock();
// A host (Unix) path from a Windows one on drive Z: ("Z:\root\PDF" -> "/root/PDF"); other paths unchanged.
std::string BenchHostPath(const std::string &windowsPath);
