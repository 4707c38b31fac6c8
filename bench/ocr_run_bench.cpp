// ocr_run_bench [DIGITS_FOLDER|-] [PAGES] [SERVER|-] [ROUNDS] [shift,tiff,unfiltered]: time per page of a whole
// reading run on one core (ROUNDS and the form's words may stand in either order). PAGES generated A4 pages at
// 300 dpi (corner marks, 100 mark boxes, 20 held-out handwritten digits in framed boxes, skew up to 2 degrees,
// speckle noise; with "shift" each moved by up to 3 mm down and 1 mm sideways, with "tiff" fed as multi-page
// TIFF files of ten pages; with "unfiltered" read without the sheet's speck filter) lie in the folder of the
// folder-fed scanner; one continuous read takes them all (acquisition, preparation, recognition, checks,
// writing into the embedded database, or into the PostgreSQL server SERVER ("127.0.0.1,PORT") when given,
// logs) with the real recognition engine. Then the page pipeline alone (preparation and recognition of the
// sheet, from the page in memory as the run takes it from the scanner) runs on the same pages. No floor
// outside the engine does this work: the figures stand against the goals' times, the pipeline beside the run
// to show the run's own share. Each round starts from a fresh work folder, database, logs and tray with the
// same pages, and is checked before its time counts: the run ended with a row a page, every digit of the rows
// against the digit drawn on its page and the doubt table (at least 70 % stored right without a doubt, at most
// 2 % wrong in silence: a read at a wrong resolution stores junk), and every row the first round's, value by
// value; else FAILED. Medians of ROUNDS rounds (at least five) with min, max and the load, the process's
// processor time beside the wall clock (on the server the server's own work is not in it); each round's own
// line too ("time per page, whole run"), and ROUNDS 1 runs one round for a caller that takes its own medians
// (user_clock_bench). Then the held-out digits as stored: right without a doubt, in doubt and wrong in silence
// at the default 認識不可スコア, with the same reads at lower limits.
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "bench/ocr_bench_page.h"
#include "bench/ocr_bench_run.h"
#include "db/db.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_page.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_state.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The held-out digits as stored, and what lower doubt limits would have made of the same reads: a digit in
// doubt under the limit stays flagged, one at or over it is stored as read, wrong when the first reading was.
void PrintDigits(const OcrBenchDigitCount &count)
{
    int all = count.All();
    if (all == 0)
        return;
    printf("held-out digits (samples training never read) at the default 認識不可スコア %d: %d of %d stored right "
           "without a doubt (%.2f %%), %d in doubt (%.2f %%), %d wrong in silence\n",
           OCR_DEFAULT_DOUBT_SCORE, count.right, all, 100.0 * count.right / all, count.doubted,
           100.0 * count.doubted / all, count.silent);
    int firstRight = 0;
    for (const OcrBenchDoubt &d : count.doubts)
        firstRight += d.firstRight;
    printf("  of the %d in doubt the first reading was right for %d; at lower limits:", count.doubted, firstRight);
    for (int limit : {50, 60, 70, 75, 80, 85})
        if (limit < OCR_DEFAULT_DOUBT_SCORE) {
            int flagged = count.doubted - (int)count.doubts.size(), silent = count.silent;
            for (const OcrBenchDoubt &d : count.doubts) {
                flagged += d.confidence < limit;
                silent += d.confidence >= limit && !d.firstRight;
            }
            printf(" %d: %.2f %% flagged, %d silent;", limit, 100.0 * flagged / all, silent);
        }
    printf("\n");
}

bool IsNumber(const char *text) { return *text && strspn(text, "0123456789") == strlen(text); }

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 && strcmp(argv[1], "-") != 0 ? argv[1] : MNIST_DIR, digits, store) ||
        !OcrBenchStart())
        return 1;
    int pages = argc > 2 ? atoi(argv[2]) : 100;
    const char *server = argc > 3 && strcmp(argv[3], "-") != 0 ? argv[3] : "";
    int asked = BENCH_ROUNDS;
    const char *form = "";
    for (int a = 4; a < argc && a < 6; a++)
        if (IsNumber(argv[a]))
            asked = atoi(argv[a]);
        else
            form = argv[a];
    int rounds = asked == 1 ? 1 : std::max(BENCH_ROUNDS, asked);
    if (pages < 1) {
        fprintf(stderr, "usage: ocr_run_bench [DIGITS_FOLDER|-] [PAGES] [127.0.0.1,PORT|-] [ROUNDS] "
                        "[shift,tiff,unfiltered]\n");
        return 2;
    }
    int kind = server[0] ? DB_KIND_SERVER : DB_KIND_JET;
    bool unfiltered = strstr(form, "unfiltered") != nullptr;
    OcrBenchTray tray;
    tray.tiff = strstr(form, "tiff") != nullptr;
    tray.shift = strstr(form, "shift") ? 35 : 0; // 3 mm at 300 dpi
    MsgSetHook(OcrBenchPrintBox);
    char program[MAX_PATH];
    GetCurrentDirectoryA(sizeof program, program);
    // The pages are drawn once and kept outside the work folder, which each round makes afresh.
    std::string work = std::string(program) + "\\ocr_run_bench_work",
                kept = std::string(program) + "\\ocr_run_bench_pages";
    tray.pagesFolder = kept + "\\bmp";
    for (const std::string &f : {kept, tray.pagesFolder}) {
        CreateDirectoryA(f.c_str(), nullptr);
        OcrBenchDeleteFiles(f);
    }
    std::vector<std::string> names, fed; // the pages' BMP files; the files the scanner is fed
    std::vector<int> truth;
    printf("A4 pages at 300 dpi: %d (corner marks, 100 marks, 20 held-out handwritten digits in framed boxes, skew "
           "up to 2 degrees, 3000 specks%s), fed by the folder scanner as %s, %s, into the %s database\n",
           pages, tray.shift ? ", shifted up to 3 mm down and 1 mm sideways" : "",
           tray.tiff ? "TIFF files of ten pages" : "BMP files",
           unfiltered ? "read without the speck filter (ノイズサイズ 0)"
                      : "the specks filtered before reading (ノイズサイズ 2)",
           kind == DB_KIND_SERVER ? "server's" : "embedded");
    BenchPrintLoad("at the start");
    BenchRounds run, runCpu, pipeline, share;
    BenchVerdict check;
    std::vector<std::vector<std::string>> firstDigits, firstValues;
    OcrBenchDigitCount firstCount;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        std::string at = "round " + std::to_string(round + 1) + ": ";
        OcrBenchForgetRun(work);
        bool ready = OcrBenchWorkFolder(program, work, TESKDATA_SPC, kind, server);
        if (ready && kind == DB_KIND_SERVER)
            OcrBenchDropServerTables();
        if (!ready || !OcrBenchMakeSheet(unfiltered ? 0 : 2)) {
            check.Fail(at + "the benchmark's sheet, kit or database could not be made");
            break;
        }
        // The pages are written once the kit is bound (it writes the TIFF files).
        if (round == 0) {
            if (!OcrBenchWritePages(kept, pages, digits, names, tray, &truth)) {
                check.Fail("the pages could not be written");
                break;
            }
            for (int n = 0; n < pages; n++) {
                char name[MAX_PATH];
                snprintf(name, sizeof name, "%s\\P%04d.TIF", kept.c_str(), n + 1);
                if (!tray.tiff)
                    fed.push_back(names[n]);
                else if (n % 10 == 0)
                    fed.push_back(name);
            }
        }
        for (const std::string &name : fed)
            if (!CopyFileA(name.c_str(), (work + "\\tray" + name.substr(name.rfind('\\'))).c_str(), FALSE))
                check.Fail(at + name + " could not be put into the scanner's folder");
        if (!check.Ok())
            break;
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
        // The rows against the pages' digits, then against the first round's, value by value.
        std::vector<std::vector<std::string>> digitRows, values;
        OcrBenchDigitCount count;
        std::string why = result != 0 ? "the run stopped" : OcrBenchCountDigits(digitRows, truth, count);
        if (why.empty())
            why = OcrBenchCheckDigits(count);
        if (why.empty() && !OcrBenchRowValues(values))
            why = "the rows' marks could not be read back";
        if (why.empty() && round > 0) {
            why = BenchCompareRows(digitRows, firstDigits, {"ID", "D1", "D2"});
            if (why.empty())
                why = BenchCompareRows(
                    values, firstValues,
                    {"D1", "D2", "M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10"});
            if (!why.empty())
                why = "not the first round's rows: " + why;
        }
        if (!why.empty())
            check.Fail(at + why);
        if (round == 0) {
            firstDigits = digitRows;
            firstValues = values;
            firstCount = count;
        }
        // The page pipeline alone on the same pages, each loaded as the scanner hands it over: preparation and
        // the sheet's recognition.
        std::string doneFolder = work + "\\tray\\done";
        std::string scan = work + "\\image\\SCAN_BENCH.BMP", conv = work + "\\image\\CONV_BENCH.BMP";
        double alone = 0;
        g_ocrRun.readKind = 1;
        g_ocrRun.subMode = 2;
        for (size_t n = 0; check.Ok() && n < names.size(); n++) {
            const std::string &name = names[n];
            std::string taken = tray.tiff ? name : doneFolder + name.substr(name.rfind('\\'));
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
        if (!check.Ok())
            break;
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
        BenchFigure("  in processor seconds of this process", check, runCpu, nullptr, "");
        BenchFigure("time per page, page pipeline alone (preparation and recognition)", check, pipeline, nullptr, "");
        if (check.Ok())
            printf("the run's own share (files, logs, write): median %.1f %% of the page time (min %.1f, max %.1f)\n",
                   100 * share.Median(), 100 * share.Min(), 100 * share.Max());
    } else if (!check.Ok()) {
        printf("FAILED: %s\n", check.failure.c_str());
    }
    if (check.Ok())
        PrintDigits(firstCount);
    BenchPrintLoad("at the end");
    OcrBenchDeleteFiles(work + "\\tray\\done");
    OcrBenchDeleteFiles(work + "\\tray");
    OcrBenchDeleteFiles(work + "\\image");
    OcrBenchDeleteFiles(tray.pagesFolder);
    RemoveDirectoryA(tray.pagesFolder.c_str());
    OcrBenchDeleteFiles(kept);
    RemoveDirectoryA(kept.c_str());
    return check.Ok() ? 0 : 1;
}
