// Printing speed of the output device: pages per second of a 20-page document of boxes and text printed on
// the default printer (the PDF printer here), counted until the spooler has the job and until its PDF file
// has arrived; beside it the same pages drawn into an enhanced metafile (the preview's recording, the
// floor of any printer), and the time of one preview repaint of such a page in the preview page window.
// Usage: out_print_bench [pages] [pdf folder as Z:\...]   (run under Wine; scripts/printer.sh sets up the
// printer and prints the PDF folder)
#include "bench/bench_common.h"
#include "framework/screen/scr_win.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// One page: a grid of 12 x 30 framed cells with their numbers, and a title.
static void DrawPage(int page)
{
    OutSetFont(0, 2 * g_rpt.fontSize * g_out.factor);
    for (int row = 0; row < 30; row++) {
        for (int column = 0; column < 12; column++) {
            int x = 20 + column * 80, y = 60 + row * 40;
            OutFrame(x, y, x + 80, y + 40, 1, 0);
            char text[32];
            snprintf(text, sizeof text, "%d-%d", page, row * 12 + column);
            int u = g_out.factor, s = g_out.ySign;
            OutTextInCell((x + 5) * u, (y + 5) * u * s, 70 * u, 30 * u, text, 3);
        }
    }
    OutTextAt(20, 5, 8, 1, -1, "集計表 ベンチマーク");
}

// The document's pages as one job; false when the device did not open.
static bool PrintPages(int pages)
{
    if (!OutOpen(OUT_PRINTER, "L", 0, 0, -1))
        return false;
    for (int page = 1; page <= pages; page++) {
        if (page > 1)
            OutStartPage();
        DrawPage(page);
        OutEndPage();
    }
    OutEnd();
    return true;
}

int main(int argc, char **argv)
{
    int pages = argc > 1 ? atoi(argv[1]) : 20;
    std::string folder = argc > 2 ? argv[2] : "";
    int before = BenchCountPdfs(folder.c_str());
    g_rpt.fontSize = 5;
    g_out.paper = 2;
    g_out.orientation = 1;
    g_out.abortState = -1;

    // The floor: the same pages recorded into a metafile made for the printer.
    HDC metafile = (HDC)BenchPrinterMetafile();
    OutSetPrinterSource(OUT_PRINTER_GIVEN, metafile, nullptr);
    double start = BenchNow();
    PrintPages(pages);
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
    double recorded = BenchNow() - start;
    printf("metafile of %d pages: %.3f s, %.1f ms a page\n", pages, recorded, recorded * 1000 / pages);

    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    start = BenchNow();
    if (!PrintPages(pages)) {
        fprintf(stderr, "no printer\n");
        return 1;
    }
    double spooled = BenchNow() - start;
    printf("printing %d pages: %.2f s spooled, %.1f pages/s, %.3f s a page (%.0f times the metafile)\n", pages, spooled,
           pages / spooled, spooled / pages, spooled / recorded);
    if (!folder.empty()) {
        double arrived = BenchWaitForPdf(folder.c_str(), before, start, 300);
        if (arrived < 0)
            printf("  no PDF arrived within 300 s\n");
        else
            printf("  PDF arrived after %.2f s: %.1f pages/s, %.3f s a page (%.0f times the metafile)\n", arrived,
                   pages / arrived, arrived / pages, arrived / recorded);
    }

    HWND fom = PrnCreatePreview(nullptr);
    ScrSetWindow(SCRW_FOM, fom);
    SetWindowPos(fom, nullptr, 0, 0, 800, 1000, SWP_NOZORDER | SWP_SHOWWINDOW);
    const int repaints = 20;
    start = BenchNow();
    for (int i = 0; i < repaints; i++) {
        InvalidateRect(fom, nullptr, TRUE);
        UpdateWindow(fom);
        OutOpen(OUT_PREVIEW, "", 0, 0, -1);
        DrawPage(1);
        OutEnd();
        GdiFlush();
    }
    printf("preview repaint of one page: %.1f ms\n", (BenchNow() - start) * 1000 / repaints);
    DestroyWindow(fom);
    return 0;
}
