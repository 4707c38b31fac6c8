// ocr_run_bench [DIGITS_FOLDER] [PAGES] [SERVER]: time per page of a whole reading run on one core. PAGES
// generated A4 pages at 300 dpi (corner marks, 100 mark boxes, 20 held-out handwritten digits in framed boxes,
// skew up to 2 degrees, speckle noise) lie in the folder of the folder-fed scanner; one continuous read takes
// them all (acquisition, preparation, recognition, checks, writing into the embedded database, or into the
// PostgreSQL server SERVER ("127.0.0.1,PORT") when given, logs) with the real recognition engine. Then the
// page pipeline alone (preparation and recognition of the sheet, from the page in memory as the run takes it
// from the scanner) runs on the same pages. Prints both times per page and the run's own share; checks the
// rows written. Each run starts from a fresh database, logs and tray.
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
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 ? argv[1] : MNIST_DIR, digits, store) || !OcrBenchStart())
        return 1;
    int pages = argc > 2 ? atoi(argv[2]) : 100;
    const char *server = argc > 3 ? argv[3] : "";
    int kind = server[0] ? DB_KIND_SERVER : DB_KIND_JET;
    MsgSetHook(OcrBenchPrintBox);
    char program[MAX_PATH];
    GetCurrentDirectoryA(sizeof program, program);
    std::string work = std::string(program) + "\\ocr_run_bench_work";
    OcrBenchForgetRun(work);
    bool ready = OcrBenchWorkFolder(program, work, TESKDATA_SPC, kind, server);
    if (ready && kind == DB_KIND_SERVER)
        OcrBenchDropServerTables();
    if (!ready || !OcrBenchMakeSheet()) {
        fprintf(stderr, "the benchmark's sheet, kit or database could not be made\n");
        return 1;
    }
    std::vector<std::string> names;
    if (!OcrBenchWritePages(work + "\\tray", pages, digits, names))
        return 1;
    // The whole run: a continuous scanning read of the tray.
    g_ocrRun.readKind = 2;
    g_ocrRun.subMode = 1;
    if (OcrNextCode() != 0)
        return 1;
    double c0 = OcrBenchCpuSeconds(), t0 = BenchNow();
    int result = OcrReadRun(0);
    double runTime = BenchNow() - t0, runCpu = OcrBenchCpuSeconds() - c0;
    int sheets = g_ocrCounts.sheets;
    int rows = OcrBenchCountRows();
    // The page pipeline alone on the same pages, each loaded as the scanner hands it over: preparation and
    // the sheet's recognition.
    std::string doneFolder = work + "\\tray\\done";
    std::string scan = work + "\\image\\SCAN_BENCH.BMP", conv = work + "\\image\\CONV_BENCH.BMP";
    double pipeline = 0;
    g_ocrRun.readKind = 1;
    g_ocrRun.subMode = 2;
    for (const std::string &name : names) {
        std::string taken = doneFolder + name.substr(name.rfind('\\'));
        IKIMAGE page = ImgLoad(taken.c_str());
        if (!page)
            continue;
        double p0 = BenchNow();
        if (OcrPrepareScannedPage(page, scan.c_str(), conv.c_str()) == 0)
            OcrRecognizeSheet();
        pipeline += BenchNow() - p0;
        OcrFreePage();
        ImgFreeName(taken.c_str());
    }
    OcrEngineEnd();
    ScnTerminate();
    printf("A4 pages at 300 dpi: %d (corner marks, 100 marks, 20 handwritten digits in framed boxes, skew up to 2 "
           "degrees, 3000 specks), fed by the folder scanner\n",
           pages);
    printf("whole run: %s, %d sheets, %d rows in the %s database\n", result == 0 ? "ended" : "stopped", sheets, rows,
           kind == DB_KIND_SERVER ? "server's" : "embedded");
    printf("time per page, whole run (acquisition, preparation, recognition, checks, write, logs): %.4f s "
           "(processor %.4f s)\n",
           runTime / pages, runCpu / pages);
    printf("time per page, page pipeline alone (preparation and recognition): %.4f s\n", pipeline / pages);
    printf("the run's own share (files, logs, write): %.4f s a page, %.1f %% of the page time\n",
           (runTime - pipeline) / pages, 100.0 * (runTime - pipeline) / runTime);
    OcrBenchDeleteFiles(doneFolder);
    OcrBenchDeleteFiles(work + "\\tray");
    OcrBenchDeleteFiles(work + "\\image");
    return result == 0 && rows == pages ? 0 : 1;
}
