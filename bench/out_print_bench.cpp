// Printing speed of the output device: pages per second of a 20-page document of boxes and text printed on
// the default printer (the PDF printer here), timed from the job's start to the last byte of its PDF file (the
// file counted only once its size stays the same, its end marker is written and it reads back with every page,
// its last page showing that round's stamp: never an earlier job). The floor, outside the output device: the
// same boxes and texts drawn by bare GDI calls (Rectangle, TextOut with the same face) into a job of their own on
// the same printer, timed to its PDF's last byte the same way; the two take turns. Beside them the time of one
// preview repaint of such a page. Each figure the median of at least five rounds, with min, max and the load.
// Usage: out_print_bench [pages] [pdf folder as Z:\...] [rounds]   (run under Wine; scripts/printer.sh sets up
// the printer and prints the PDF folder)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "framework/screen/scr_win.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include <windows.h>
#include <winspool.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// The text of a cell; the last cell of the last page is what the read-back looks for.
static std::string CellText(int page, int cell) { return std::to_string(page) + "-" + std::to_string(cell); }

// One page: a grid of 12 x 30 framed cells with their numbers, and a title with the round's stamp.
static void DrawPage(int page, const std::string &stamp)
{
    OutSetFont(0, 2 * g_rpt.fontSize * g_out.factor);
    for (int row = 0; row < 30; row++) {
        for (int column = 0; column < 12; column++) {
            int x = 20 + column * 80, y = 60 + row * 40;
            OutFrame(x, y, x + 80, y + 40, 1, 0);
            int u = g_out.factor, s = g_out.ySign;
            OutTextInCell((x + 5) * u, (y + 5) * u * s, 70 * u, 30 * u, CellText(page, row * 12 + column).c_str(), 3);
        }
    }
    OutTextAt(20, 5, 8, 1, -1, ("集計表 ベンチマーク " + stamp).c_str());
}

// The document's pages as one job through the output device; false when the device did not open.
static bool PrintPages(int pages, const std::string &stamp)
{
    if (!OutOpen(OUT_PRINTER, "L", 0, 0, -1))
        return false;
    for (int page = 1; page <= pages; page++) {
        if (page > 1)
            OutStartPage();
        DrawPage(page, stamp);
        OutEndPage();
    }
    OutEnd();
    return true;
}

// The floor: the same grid and texts drawn by bare GDI calls on the default printer, A4 across, at the
// printer's own pixels (a cell of 8 mm x 4 mm); false without a printer.
static bool BarePrint(int pages, const std::string &stamp)
{
    BenchBareJob job(3, true);
    HDC dc = (HDC)job.Dc();
    bool ok = job.Ok();
    auto mm = [&job](double v) { return job.Mm(v); };
    for (int page = 1; ok && page <= pages; page++) {
        ok = StartPage(dc) > 0;
        for (int row = 0; ok && row < 30; row++)
            for (int column = 0; column < 12; column++) {
                int x = mm(2 + column * 8), y = mm(15 + row * 4);
                Rectangle(dc, x, y, x + mm(8), y + mm(4));
                std::string text = CellText(page, row * 12 + column);
                TextOutA(dc, x + mm(0.5), y + mm(0.5), text.c_str(), (int)text.size());
            }
        std::string title = "集計表 ベンチマーク " + stamp;
        TextOutA(dc, mm(2), mm(5), title.c_str(), (int)title.size());
        ok = ok && EndPage(dc) > 0;
    }
    return job.End() && ok;
}

int main(int argc, char **argv)
{
    int pages = argc > 1 ? atoi(argv[1]) : 20;
    std::string folder = argc > 2 ? BenchHostPath(argv[2]) : "";
    int rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    if (pages < 1 || folder.empty()) {
        fprintf(stderr, "usage: out_print_bench [pages] 'Z:\\PDF-FOLDER' [rounds]\n");
        return 2;
    }
    g_rpt.fontSize = 5;
    g_out.paper = 2;
    g_out.orientation = 1;
    g_out.abortState = -1;
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    BenchPrintLoad("at the start");

    // The printed document and its floor take turns, each to its PDF's last byte, checked.
    BenchRounds printed, bare;
    BenchVerdict check;
    std::string last = CellText(pages, 359);
    for (int round = 0; round < rounds && check.Ok(); round++) {
        for (bool floor : {false, true}) {
            std::string stamp =
                std::to_string(GetCurrentProcessId()) + "-" + std::to_string(round) + (floor ? "b" : "p");
            auto before = BenchPdfFiles(folder);
            double start = BenchWallClock(), lastByte = 0;
            if (!(floor ? BarePrint(pages, stamp) : PrintPages(pages, stamp))) {
                check.Fail("no printer");
                break;
            }
            // The stamp heads every page; the last cell ends the last page.
            std::string why = BenchAwaitPdf(folder, before, 300, pages, {stamp, last}, &lastByte);
            if (!why.empty()) {
                check.Fail((floor ? "bare print: " : "print: ") + why);
                break;
            }
            (floor ? bare : printed).Add(lastByte - start);
        }
    }
    BenchRounds perPage;
    for (double s : printed.seconds)
        perPage.Add(s / pages);
    char what[96];
    snprintf(what, sizeof what, "%d pages printed to the PDF's last byte", pages);
    BenchFigure(what, check, printed, &bare, "");
    if (check.Ok() && printed.Count() >= (size_t)BENCH_ROUNDS)
        printf("  pages a second: median %.1f (min %.1f, max %.1f)\n", pages / printed.Median(), pages / printed.Max(),
               pages / printed.Min());

    HWND fom = PrnCreatePreview(nullptr);
    ScrSetWindow(SCRW_FOM, fom);
    SetWindowPos(fom, nullptr, 0, 0, 800, 1000, SWP_NOZORDER | SWP_SHOWWINDOW);
    const int repaints = 20;
    BenchRounds repaint;
    for (int round = 0; round < rounds; round++) {
        double start = BenchNow();
        for (int i = 0; i < repaints; i++) {
            InvalidateRect(fom, nullptr, TRUE);
            UpdateWindow(fom);
            OutOpen(OUT_PREVIEW, "", 0, 0, -1);
            DrawPage(1, "preview");
            OutEnd();
            GdiFlush();
        }
        repaint.Add((BenchNow() - start) / repaints);
    }
    printf("preview repaint of one page: %s\n", BenchSpread(repaint, 1000, "ms").c_str());
    DestroyWindow(fom);
    BenchPrintLoad("at the end");
    return check.Ok() ? 0 : 1;
}
