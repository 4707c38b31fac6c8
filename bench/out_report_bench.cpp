// Report speed: a list report of 1,000 rows of five framed cells laid out by the report cell writer with
// page breaks, printed on the default printer (the PDF printer here); the time to lay out and spool it and
// the time until its PDF has arrived.
// Usage: out_report_bench [rows] [pdf folder as Z:\...]   (run under Wine after scripts/printer.sh)
#include "bench/bench_common.h"
#include "output/out_dev.h"
#include "output/rpt.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    int rows = argc > 1 ? atoi(argv[1]) : 1000;
    std::string folder = argc > 2 ? argv[2] : "";
    int before = BenchCountPdfs(folder.c_str());
    RptBegin(nullptr, 2, 1, 5, 15, 15);
    g_rpt.linePitch = 6;
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    double start = BenchNow();
    if (!OutOpen(OUT_PRINTER, "L", 0, 0, -1)) {
        fprintf(stderr, "no printer\n");
        return 1;
    }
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
    double spooled = BenchNow() - start;
    printf("list report of %d rows, %d pages: laid out and spooled in %.2f s (%.0f rows/s)\n", rows, pages, spooled,
           rows / spooled);
    if (!folder.empty()) {
        double arrived = BenchWaitForPdf(folder.c_str(), before, start, 600);
        if (arrived < 0)
            printf("  no PDF arrived within 600 s\n");
        else
            printf("  PDF arrived after %.2f s\n", arrived);
    }
    return 0;
}
