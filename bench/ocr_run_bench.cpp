// ocr_run_bench [DIGITS_FOLDER|-] [PAGES] [SERVER|-] [ROUNDS]: time per page of a whole reading run on one core.
// PAGES generated A4 pages at 300 dpi (corner marks, 100 mark boxes, 20 held-out handwritten digits in framed
// boxes, skew up to 2 degrees, speckle noise) lie in the folder of the folder-fed scanner; one continuous read
// takes them all (acquisition, preparation, recognition, checks, writing into the embedded database, or into the
// PostgreSQL server SERVER ("127.0.0.1,PORT") when given, logs) with the real recognition engine. Then the page
// pipeline alone (preparation and recognition of the sheet, from the page in memory as the run takes it from
// the scanner) runs on the same pages. No floor outside the engine does this work: the figures stand against
// the goals' times, the pipeline beside the run to show the run's own share. Each round starts from a fresh
// work folder, database, logs and tray with the same pages, and is checked: the run ended with a row a page,
// the digits in the rows those drawn on their pages, at least 80 % of them and the rest flagged '?' but 1 % at
// most (a read at a wrong resolution gives junk),
// and every row the first round's, value by value; else FAILED. Medians of ROUNDS rounds (at least five) with
// min, max and the load, processor time beside wall; each round's own line too ("time per page, whole run"),
// and ROUNDS 1 runs one round for a caller that takes its own medians (user_clock_bench).
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "bench/ocr_bench_page.h"
#include "bench/ocr_bench_run.h"
#include "common/msg.h"
#include "db/db.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_page.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_state.h"
#include <windows.h>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 && strcmp(argv[1], "-") != 0 ? argv[1] : MNIST_DIR, digits, store) ||
        !OcrBenchStart())
        return 1;
    int pages = argc > 2 ? atoi(argv[2]) : 100;
    const char *server = argc > 3 && strcmp(argv[3], "-") != 0 ? argv[3] : "";
    int asked = argc > 4 ? atoi(argv[4]) : BENCH_ROUNDS;
    int rounds = asked == 1 ? 1 : std::max(BENCH_ROUNDS, asked);
    if (pages < 1) {
        fprintf(stderr, "usage: ocr_run_bench [DIGITS_FOLDER] [PAGES] [127.0.0.1,PORT|-] [ROUNDS]\n");
        return 2;
    }
    int kind = server[0] ? DB_KIND_SERVER : DB_KIND_JET;
    MsgSetHook(OcrBenchPrintBox);
    char program[MAX_PATH];
    GetCurrentDirectoryA(sizeof program, program);
    std::string work = std::string(program) + "\\ocr_run_bench_work",
                kept = std::string(program) + "\\ocr_run_bench_pages";
    CreateDirectoryA(kept.c_str(), nullptr);
    OcrBenchDeleteFiles(kept);
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> drawn;
    if (!OcrBenchWritePages(kept, pages, digits, names, &drawn))
        return 1;
    printf("A4 pages at 300 dpi: %d (corner marks, 100 marks, 20 handwritten digits in framed boxes, skew up to 2 "
           "degrees, 3000 specks), fed by the folder scanner into the %s database\n",
           pages, kind == DB_KIND_SERVER ? "server's" : "embedded");
    BenchPrintLoad("at the start");
    BenchRounds run, runCpu, pipeline, share;
    BenchVerdict check;
    std::vector<std::vector<std::string>> first;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        std::string at = "round " + std::to_string(round + 1) + ": ";
        OcrBenchForgetRun(work);
        bool ready = OcrBenchWorkFolder(program, work, TESKDATA_SPC, kind, server);
        if (ready && kind == DB_KIND_SERVER)
            OcrBenchDropServerTables();
        if (!ready || !OcrBenchMakeSheet()) {
            check.Fail(at + "the benchmark's sheet, kit or database could not be made");
            break;
        }
        for (const std::string &name : names)
            CopyFileA(name.c_str(), (work + "\\tray" + name.substr(name.rfind('\\'))).c_str(), FALSE);
        // The whole run: a continuous scanning read of the tray.
        g_ocrRun.readKind = 2;
        g_ocrRun.subMode = 1;
        if (OcrNextCode() != 0) {
            check.Fail(at + "no key to number the sheets");
            break;
        }
        double c0 = OcrBenchCpuSeconds(), t0 = BenchNow();
        int result = OcrReadRun(0);
        double runTime = BenchNow() - t0, cpu = OcrBenchCpuSeconds() - c0;
        std::vector<std::vector<std::string>> rows;
        if (result != 0 || !OcrBenchRowValues(rows, true))
            check.Fail(at + "the run " + (result != 0 ? "stopped" : "wrote no rows that can be read back"));
        else if (rows.size() != (size_t)pages)
            check.Fail(at + std::to_string(rows.size()) + " rows of " + std::to_string(pages) + " pages");
        // A digit in doubt is written as '?' for the operator to correct: right or flagged, never silently wrong.
        long right = 0, flagged = 0;
        for (size_t p = 0; check.Ok() && p < rows.size(); p++)
            for (int r = 0; r < 2; r++)
                for (int i = 0; i < 10 && rows[p][r].size() == 10; i++) {
                    right += rows[p][r][i] == drawn[p][r][i];
                    flagged += rows[p][r][i] == '?';
                }
        std::string why =
            check.Ok() ? BenchCheckShare("digits written right or flagged", right + flagged, 20L * pages, 99) : "";
        if (why.empty() && check.Ok())
            why = BenchCheckShare("digits written right", right, 20L * pages, 80);
        if (why.empty() && check.Ok() && round > 0)
            why = BenchCompareRows(rows, first,
                                   {"D1", "D2", "M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10"});
        if (!why.empty())
            check.Fail(at + why);
        if (round == 0)
            first = rows;
        // The page pipeline alone on the same pages, each loaded as the scanner hands it over: preparation and
        // the sheet's recognition.
        std::string doneFolder = work + "\\tray\\done";
        std::string scan = work + "\\image\\SCAN_BENCH.BMP", conv = work + "\\image\\CONV_BENCH.BMP";
        double alone = 0;
        g_ocrRun.readKind = 1;
        g_ocrRun.subMode = 2;
        for (const std::string &name : names) {
            std::string taken = doneFolder + name.substr(name.rfind('\\'));
            IKIMAGE page = ImgLoad(taken.c_str());
            if (!page) {
                check.Fail(at + taken + " was not where the run puts what it read");
                break;
            }
            double p0 = BenchNow();
            if (OcrPrepareScannedPage(page, scan.c_str(), conv.c_str()) == 0)
                OcrRecognizeSheet();
            alone += BenchNow() - p0;
            OcrFreePage();
            ImgFreeName(taken.c_str());
        }
        ScnTerminate();
        ImgTerm();
        ScrFreeImageKit();
        db_term();
        printf("time per page, whole run (acquisition, preparation, recognition, checks, write, logs): %.4f s "
               "(processor %.4f s), round %d\n",
               runTime / pages, cpu / pages, round + 1);
        fflush(stdout);
        run.Add(runTime / pages);
        runCpu.Add(cpu / pages);
        pipeline.Add(alone / pages);
        share.Add(runTime > 0 ? (runTime - alone) / runTime : 0);
    }
    OcrEngineEnd();
    if (rounds > 1) {
        BenchFigure("time per page, whole run, wall clock", check, run, nullptr, "");
        BenchFigure("  in processor seconds", check, runCpu, nullptr, "");
        BenchFigure("time per page, page pipeline alone (preparation and recognition)", check, pipeline, nullptr, "");
        if (check.Ok())
            printf("the run's own share (files, logs, write): median %.1f %% of the page time (min %.1f, max %.1f)\n",
                   100 * share.Median(), 100 * share.Min(), 100 * share.Max());
    } else if (!check.Ok()) {
        printf("FAILED: %s\n", check.failure.c_str());
    }
    BenchPrintLoad("at the end");
    OcrBenchDeleteFiles(work + "\\tray\\done");
    OcrBenchDeleteFiles(work + "\\tray");
    OcrBenchDeleteFiles(work + "\\image");
    OcrBenchDeleteFiles(kept);
    RemoveDirectoryA(kept.c_str());
    return check.Ok() ? 0 : 1;
}
