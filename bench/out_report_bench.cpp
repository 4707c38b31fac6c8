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

static int CountPdfs(const std::string &folder)
{
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*.pdf").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
        count++;
    while (FindNextFileA(find, &found));
    FindClose(find);
    return count;
}

int main(int argc, char **argv)
{
    int rows = argc > 1 ? atoi(argv[1]) : 1000;
    std::string folder = argc > 2 ? argv[2] : "";
    int before = folder.empty() ? 0 : CountPdfs(folder);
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
        while (CountPdfs(folder) <= before && BenchNow() - start < 600)
            Sleep(50);
        printf("  PDF arrived after %.2f s\n", BenchNow() - start);
    }
    return 0;
}
