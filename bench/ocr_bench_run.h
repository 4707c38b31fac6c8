// What the reading-run benchmarks share: a work folder with the imaging kit (its folder scanner's tray
// below it) and the sheet database of a kind, the benchmark's sheet (key numbered by the program, two digit
// rows, ten mark rows; output table OUTT), and the clean-up of an earlier run's files.
#pragma once
#include "common/msg.h"
#include "bench/ocr_bench_page.h"
#include <windows.h>
#include <string>
#include <utility>
#include <vector>

// The page layout of the reading-run benchmarks.
extern const OcrBenchLayout kOcrRunLayout;

// Nobody answers boxes in a benchmark: each is printed, a question answered yes (a database is made).
int OcrBenchPrintBox(MsgKind kind, HWND owner, const char *caption, const char *text, UINT style);
double OcrBenchCpuSeconds();
// The work folder made, with the kit copied from the program folder and the layout file; the folder made
// current, the kit bound, the layer started on the sheet database "BENCH" of the kind (the work folder's
// file, or the server given as "127.0.0.1,PORT") and the scanners listed. false after a line on stderr.
bool OcrBenchWorkFolder(const std::string &program, const std::string &work, const char *layout, int kind,
                        const char *server);
// The sheet tables made and the benchmark's sheet and output table stored, then read; false after a line.
// noiseSize: the sheet's ノイズサイズ, the page's speck filter run before reading (0: none).
bool OcrBenchMakeSheet(int noiseSize = 2);
// The stored sheet read into the reading state; false when it cannot be.
bool OcrBenchLoadSheet();
void OcrBenchDeleteFiles(const std::string &folder);
// How the pages come to the tray: by default BMP files as drawn. With tiff, TIFF files of ten pages each
// (CCITT G4, FOLDER\P0001.TIF holding pages 1 to 10), the pages' BMP files kept in pagesFolder; with shift,
// each page moved down by up to that many pixels and sideways by up to a third of it, as a scanner's feed
// leaves it.
struct OcrBenchTray {
    bool tiff = false;
    int shift = 0;
    std::string pagesFolder;
};
// Pages of the run layout made from the digits (seed 7) and written as FOLDER\P0001.BMP and on, their names
// kept in order (the BMP files), the 20 digits of each page in truth when given; false after a line on stderr.
bool OcrBenchWritePages(const std::string &folder, int pages, const std::vector<std::pair<const float *, int>> &digits,
                        std::vector<std::string> &names, const OcrBenchTray &tray = OcrBenchTray(),
                        std::vector<int> *truth = nullptr);
// The files an earlier run left in the work folder: its database, logs, pages and kit.
void OcrBenchForgetRun(const std::string &work);
// The tables an earlier run left in the server's BENCH database dropped (the server set by db_setserver).
void OcrBenchDropServerTables();
// The rows of the output table OUTT in the sheet database of the run's kind; -1 when it cannot be opened.
int OcrBenchCountRows();
// The values of those rows but their keys (D1, D2, M01..M10), sorted: what several desks read, compared with
// one desk's read of the same pages. false when they cannot be read.
bool OcrBenchRowValues(std::vector<std::vector<std::string>> &rows);
// The key and digit rows of OUTT (ID, D1, D2) in key order; false when they cannot be read.
bool OcrBenchDigitRows(std::vector<std::vector<std::string>> &rows);

// A digit stored in doubt: its position in its item from 1, whether the engine's first reading (which the
// doubt reason names) was the digit drawn, and its confidence.
struct OcrBenchDoubt {
    int position;
    bool firstRight;
    int confidence;
};
// The held-out digits as stored: right without a doubt, in doubt (the doubt mark in the value or the doubt
// table naming the character) and wrong in silence.
struct OcrBenchDigitCount {
    int right = 0, doubted = 0, silent = 0;
    std::vector<OcrBenchDoubt> doubts; // those of the doubted that the doubt table names
    int All() const { return right + doubted + silent; }
};
// Every digit of OUTT's rows (ID, D1, D2 in key order, as rows gets them) counted against the pages' digits
// (truth, 20 a page) and the doubt table: "" when counted, else why not (a row or a value missing or cut).
std::string OcrBenchCountDigits(std::vector<std::vector<std::string>> &rows, const std::vector<int> &truth,
                                OcrBenchDigitCount &count);
// "" when the count is what a sound read of these pages gives (at least 70 % of the digits stored right
// without a doubt, at most 2 % wrong in silence), else why not: a read at a wrong resolution or of the wrong
// boxes stores junk far below that.
std::string OcrBenchCheckDigits(const OcrBenchDigitCount &count);
