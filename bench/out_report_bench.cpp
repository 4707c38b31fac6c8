// Report speed: a list report of 1,000 rows of five framed cells laid out by the report cell writer with
// page breaks, printed on the default printer (the PDF printer here); the time to lay out and spool it and
// the time until its PDF has arrived, beside the same report recorded into an enhanced metafile (the
// preview's recording, the floor of any printer).
// Usage: out_report_bench [rows] [pdf folder as Z:\...]   (run under Wine after scripts/printer.sh)
#include "bench/bench_common.h"
#include "output/out_dev.h"
#include "output/rpt.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The report as one job: its page count, or 0 when the device did not open.
static int PrintReport(int rows)
{
    RptBegin(nullptr, 2, 1, 5, 15, 15);
    g_rpt.linePitch = 6;
    if (!OutOpen(OUT_PRINTER, "L", 0, 0, -1))
        return 0;
    const int perPage = 60; // 16 units a row: 60 rows fill an A4 page between its margins
    int pages = 1;
    for (int row = 0; row < rows; row++) {
        if (row > 0 && row % perPage == 0) {
            OutEndPage();
            OutStartPage();
            pages++;
        }
        RptPrintf("%6d", row + 1);
        RptPrintf(" %-20s ", "氏名の欄の値");
        RptPrintf("%10.2f", row * 1.25);
        RptPrintf(" %s ", "2026/12/15");
        RptPrintf("%8d", row * 7);
        RptNextRow(1);
    }
    OutEndPage();
    OutEnd();
    return pages;
}

int main(int argc, char **argv)
{
    int rows = argc > 1 ? atoi(argv[1]) : 1000;
    std::string folder = argc > 2 ? argv[2] : "";
    int before = BenchCountPdfs(folder.c_str());

    // The floor: the same report recorded into a metafile made for the printer.
    HDC metafile = (HDC)BenchPrinterMetafile();
    OutSetPrinterSource(OUT_PRINTER_GIVEN, metafile, nullptr);
    double start = BenchNow();
    PrintReport(rows);
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
    double recorded = BenchNow() - start;
    printf("list report of %d rows recorded into a metafile in %.3f s\n", rows, recorded);

    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    start = BenchNow();
    int pages = PrintReport(rows);
    if (!pages) {
        fprintf(stderr, "no printer\n");
        return 1;
    }
    double spooled = BenchNow() - start;
    printf("list report of %d rows, %d pages: laid out and spooled in %.2f s (%.0f rows/s, %.0f times the metafile)\n",
           rows, pages, spooled, rows / spooled, spooled / recorded);
    if (!folder.empty()) {
        double arrived = BenchWaitForPdf(folder.c_str(), before, start, 600);
        if (arrived < 0)
            printf("  no PDF arrived within 600 s\n");
        else
            printf("  PDF arrived after %.2f s (%.0f times the metafile)\n", arrived, arrived / recorded);
    }
    return 0;
}
