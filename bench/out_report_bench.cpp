// Report speed: a list report of 1,000 rows of five framed cells laid out by the report cell writer with page
// breaks and printed on the default printer (the PDF printer here), timed from the job's start to the last byte
// of its PDF file (counted only once its size holds, its end marker is written and it reads back with every page,
// the round's stamp on its first row and the last row's cells on its last page). The floor, outside the report
// writer and the output device: the same cells framed and written by bare GDI calls (Rectangle, TextOut with the
// same face) in a job of their own on the same printer, timed and checked the same way; the two take turns
// `rounds` times (at least five): medians with min, max and the load.
// Usage: out_report_bench [rows] 'Z:\PDF-FOLDER' [rounds]   (run under Wine after scripts/printer.sh)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "output/out_dev.h"
#include "output/rpt.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

constexpr int PER_PAGE = 60; // 16 units a row: 60 rows fill an A4 page between its margins

// The five cells of a row; the first row's name cell holds the round's stamp.
static void RowCells(int row, const std::string &stamp, std::string cells[5])
{
    char text[64];
    snprintf(text, sizeof text, "%6d", row + 1);
    cells[0] = text;
    cells[1] = row == 0 ? stamp : "氏名の欄の値";
    snprintf(text, sizeof text, "%10.2f", row * 1.25);
    cells[2] = text;
    cells[3] = "2026/12/15";
    snprintf(text, sizeof text, "%8d", row * 7);
    cells[4] = text;
}

static int Pages(int rows) { return (rows + PER_PAGE - 1) / PER_PAGE; }

// The report as one job through the report writer; false when the device did not open.
static bool PrintReport(int rows, const std::string &stamp)
{
    RptBegin(nullptr, 2, 1, 5, 15, 15);
    g_rpt.linePitch = 6;
    if (!OutOpen(OUT_PRINTER, "L", 0, 0, -1))
        return false;
    for (int row = 0; row < rows; row++) {
        if (row > 0 && row % PER_PAGE == 0) {
            OutEndPage();
            OutStartPage();
        }
        std::string c[5];
        RowCells(row, stamp, c);
        RptPrintf("%s", c[0].c_str());
        RptPrintf(" %-20s ", c[1].c_str());
        RptPrintf("%s", c[2].c_str());
        RptPrintf(" %s ", c[3].c_str());
        RptPrintf("%s", c[4].c_str());
        RptNextRow(1);
    }
    OutEndPage();
    OutEnd();
    return true;
}

// The floor: the same cells framed and written by bare GDI calls, A4 upright, a row 4.4 mm high.
static bool BareReport(int rows, const std::string &stamp)
{
    BenchBareJob job(3, false);
    HDC dc = (HDC)job.Dc();
    bool ok = job.Ok();
    const double widths[5] = {14, 46, 22, 26, 18}; // mm
    for (int row = 0; ok && row < rows; row++) {
        if (row % PER_PAGE == 0)
            ok = (row == 0 || EndPage(dc) > 0) && StartPage(dc) > 0;
        std::string c[5];
        RowCells(row, stamp, c);
        double x = 15, y = 15 + (row % PER_PAGE) * 4.4;
        for (int i = 0; i < 5; i++) {
            Rectangle(dc, job.Mm(x), job.Mm(y), job.Mm(x + widths[i]), job.Mm(y + 4.4));
            TextOutA(dc, job.Mm(x + 0.5), job.Mm(y + 0.5), c[i].c_str(), (int)c[i].size());
            x += widths[i];
        }
    }
    ok = ok && EndPage(dc) > 0;
    return job.End() && ok;
}

int main(int argc, char **argv)
{
    int rows = argc > 1 ? atoi(argv[1]) : 1000;
    std::string folder = argc > 2 ? BenchHostPath(argv[2]) : "";
    int rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    if (rows < 1 || folder.empty()) {
        fprintf(stderr, "usage: out_report_bench [rows] 'Z:\\PDF-FOLDER' [rounds]\n");
        return 2;
    }
    g_out.abortState = -1;
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    BenchPrintLoad("at the start");
    BenchRounds printed, bare;
    BenchVerdict check;
    std::string last[5];
    RowCells(rows - 1, "", last);
    for (int round = 0; round < rounds && check.Ok(); round++) {
        for (bool floor : {false, true}) {
            std::string stamp =
                "R" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(round) + (floor ? "b" : "p");
            auto before = BenchPdfFiles(folder);
            double start = BenchWallClock(), lastByte = 0;
            if (!(floor ? BareReport(rows, stamp) : PrintReport(rows, stamp))) {
                check.Fail("no printer");
                break;
            }
            std::string why =
                BenchAwaitPdf(folder, before, 300, Pages(rows), {last[0], last[2], last[4]}, &lastByte, stamp);
            if (!why.empty()) {
                check.Fail((floor ? "bare report: " : "report: ") + why);
                break;
            }
            (floor ? bare : printed).Add(lastByte - start);
        }
    }
    char what[96];
    snprintf(what, sizeof what, "list report of %d rows, %d pages, printed to the PDF's last byte", rows, Pages(rows));
    BenchFigure(what, check, printed, &bare, "");
    if (check.Ok() && printed.Count() > 0)
        printf("  rows a second: median %.0f\n", rows / printed.Median());
    BenchPrintLoad("at the end");
    return check.Ok() ? 0 : 1;
}
