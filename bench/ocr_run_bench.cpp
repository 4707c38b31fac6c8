// ocr_run_bench [DIGITS_FOLDER] [PAGES] [SERVER|-] [shift,tiff]: time per page of a whole reading run on one
// core. PAGES generated A4 pages at 300 dpi (corner marks, 100 mark boxes, 20 held-out handwritten digits in
// framed boxes, skew up to 2 degrees, speckle noise; with "shift" each moved by up to 3 mm down and 1 mm sideways, with
// "tiff" fed as multi-page TIFF files of ten pages) lie in the folder of the folder-fed scanner; one continuous
// read takes them all (acquisition, preparation, recognition, checks, writing into the embedded database, or
// into the PostgreSQL server SERVER ("127.0.0.1,PORT") when given, logs) with the real recognition engine. Then
// the page pipeline alone (preparation and recognition of the sheet, from the page in memory as the run takes
// it from the scanner) runs on the same pages. Prints both times per page and the run's own share; checks the
// rows written; counts the handwritten digits stored right without a doubt, those in doubt (the doubt mark in
// the value or the doubt table naming the character) and those stored wrong in silence, at the default
// 認識不可スコア. Each run starts from a fresh database, logs and tray.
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
#include "ocr/run/ocr_doubt.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/ocr_tools.h"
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

// A character a doubt reason names ("3文字目“７”78％"): its position from 1, the engine's first reading
// (0 to 9, -1 for another character) and its confidence.
struct Doubted {
    int position, reading, confidence;
};

std::vector<Doubted> DoubtedCharacters(const char *reason)
{
    std::vector<Doubted> at;
    const char *word = "文字目“";
    for (const char *p = reason ? strstr(reason, word) : nullptr; p; p = strstr(p + 1, word)) {
        const char *q = p;
        while (q > reason && q[-1] >= '0' && q[-1] <= '9')
            q--;
        const unsigned char *read = (const unsigned char *)p + strlen(word);
        if (q == p || !read[0] || !read[1])
            continue;
        int digit = read[0] == 0x82 && read[1] >= 0x4F && read[1] <= 0x58 ? read[1] - 0x4F : -1;
        const char *close = strstr((const char *)read + 2, "”");
        at.push_back({atoi(q), digit, close ? atoi(close + strlen("”")) : 0});
    }
    return at;
}

// The characters of a Shift-JIS value, one string a character.
std::vector<std::string> Characters(const std::string &value)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < value.size();) {
        unsigned char c = (unsigned char)value[i];
        size_t n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < value.size() ? 2 : 1;
        out.push_back(value.substr(i, n));
        i += n;
    }
    return out;
}

struct DigitCount {
    int right = 0, doubted = 0, silent = 0;
    std::vector<Doubted> doubts; // each digit in doubt, its reading 1 when the first reading was right, else 0
};

// Every digit of the rows (ID, D1, D2 in page order) against the pages' digits and the doubt table; false
// when a row or value is missing.
bool CountDigits(const std::vector<std::vector<std::string>> &rows, const std::vector<int> &truth, DigitCount &count)
{
    int out = db_openx(ShtDataFolder(), "BENCH", "OUTT", ShtDataKind(), "OUTT", "", "select * from OUTT");
    bool read = out >= 0 && OcrReadDoubts(out, "OUTT") == 0;
    if (out >= 0)
        db_close(out);
    if (!read || rows.size() * 20 != truth.size())
        return false;
    for (size_t r = 0; r < rows.size(); r++)
        for (int item = 0; item < 2; item++) {
            std::vector<std::string> chars = Characters(rows[r][1 + item]);
            if (chars.size() != 10)
                return false;
            std::vector<Doubted> doubted = DoubtedCharacters(OcrDoubtReason(rows[r][0], item ? "D2" : "D1"));
            for (int i = 0; i < 10; i++) {
                int wanted = truth[r * 20 + item * 10 + i];
                bool right = chars[i] == std::string(1, (char)('0' + wanted));
                auto named =
                    std::find_if(doubted.begin(), doubted.end(), [i](const Doubted &d) { return d.position == i + 1; });
                bool digit = chars[i].size() == 1 && chars[i][0] >= '0' && chars[i][0] <= '9';
                if (named != doubted.end() || !digit) {
                    count.doubted++;
                    if (named != doubted.end())
                        count.doubts.push_back({i + 1, named->reading == wanted, named->confidence});
                } else if (right) {
                    count.right++;
                } else {
                    count.silent++;
                }
            }
        }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 ? argv[1] : MNIST_DIR, digits, store) || !OcrBenchStart())
        return 1;
    int pages = argc > 2 ? atoi(argv[2]) : 100;
    const char *server = argc > 3 && strcmp(argv[3], "-") != 0 ? argv[3] : "";
    int kind = server[0] ? DB_KIND_SERVER : DB_KIND_JET;
    const char *form = argc > 4 ? argv[4] : "";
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
    std::vector<int> truth;
    OcrBenchTray tray;
    tray.tiff = strstr(form, "tiff") != nullptr;
    tray.shift = strstr(form, "shift") ? 35 : 0; // 3 mm at 300 dpi
    tray.pagesFolder = work + "\\pages";
    if (!OcrBenchWritePages(work + "\\tray", pages, digits, names, tray, &truth))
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
    std::vector<std::vector<std::string>> digitRows;
    DigitCount count;
    bool counted = OcrBenchDigitRows(digitRows) && CountDigits(digitRows, truth, count);
    // The page pipeline alone on the same pages, each loaded as the scanner hands it over: preparation and
    // the sheet's recognition.
    std::string doneFolder = work + "\\tray\\done";
    std::string scan = work + "\\image\\SCAN_BENCH.BMP", conv = work + "\\image\\CONV_BENCH.BMP";
    double pipeline = 0;
    g_ocrRun.readKind = 1;
    g_ocrRun.subMode = 2;
    for (const std::string &name : names) {
        std::string taken = tray.tiff ? name : doneFolder + name.substr(name.rfind('\\'));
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
    printf("A4 pages at 300 dpi: %d (corner marks, 100 marks, 20 held-out handwritten digits in framed boxes, skew "
           "up to 2 degrees, 3000 specks%s), fed by the folder scanner as %s\n",
           pages, tray.shift ? ", shifted up to 3 mm down and 1 mm sideways" : "",
           tray.tiff ? "TIFF files of ten pages" : "BMP files");
    printf("whole run: %s, %d sheets, %d rows in the %s database\n", result == 0 ? "ended" : "stopped", sheets, rows,
           kind == DB_KIND_SERVER ? "server's" : "embedded");
    int all = count.right + count.doubted + count.silent;
    if (counted && all > 0)
        printf("held-out digits (samples training never read) at the default 認識不可スコア %d: %d of %d stored right "
               "without a doubt (%.2f %%), %d in doubt (%.2f %%), %d wrong in silence\n",
               OCR_DEFAULT_DOUBT_SCORE, count.right, all, 100.0 * count.right / all, count.doubted,
               100.0 * count.doubted / all, count.silent);
    else
        printf("held-out digits: FAILED, the stored rows could not be compared with the pages\n");
    // Lower limits from the same reads: a digit in doubt under the limit stays flagged, one at or over it is
    // stored as read, wrong when the first reading was.
    if (counted && all > 0) {
        int firstRight = 0;
        for (const Doubted &d : count.doubts)
            firstRight += d.reading;
        printf("  of the %d in doubt the first reading was right for %d; at lower limits:", count.doubted, firstRight);
        for (int limit : {50, 60, 70, 75, 80, 85})
            if (limit < OCR_DEFAULT_DOUBT_SCORE) {
                int flagged = count.doubted - (int)count.doubts.size(), silent = count.silent;
                for (const Doubted &d : count.doubts) {
                    flagged += d.confidence < limit;
                    silent += d.confidence >= limit && !d.reading;
                }
                printf(" %d: %.2f %% flagged, %d silent;", limit, 100.0 * flagged / all, silent);
            }
        printf("\n");
    }
    printf("time per page, whole run (acquisition, preparation, recognition, checks, write, logs): %.4f s "
           "(processor %.4f s)\n",
           runTime / pages, runCpu / pages);
    printf("time per page, page pipeline alone (preparation and recognition): %.4f s\n", pipeline / pages);
    printf("the run's own share (files, logs, write): %.4f s a page, %.1f %% of the page time\n",
           (runTime - pipeline) / pages, 100.0 * (runTime - pipeline) / runTime);
    OcrBenchDeleteFiles(doneFolder);
    OcrBenchDeleteFiles(work + "\\tray");
    OcrBenchDeleteFiles(work + "\\image");
    OcrBenchDeleteFiles(work + "\\pages");
    return result == 0 && rows == pages && counted ? 0 : 1;
}
