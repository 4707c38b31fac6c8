// ocr_page_bench [DIGITS_FOLDER|-] [PAGES] [ROUNDS]: time per page of the reading steps on one core: a generated A4
// page at 300 dpi (corner marks, 100 mark boxes, a third of them marked, 20 held-out handwritten digits in
// boxes, skewed by up to 2 degrees, speckle noise) is read from its scanned file, cleaned, its marks found,
// turned upright and written as the converted file (OcrPreparePage), then its digits and marks are read
// (OcrRecognizeField). The pages are made and written once; each round reads them all. Every round's readings
// are checked against what was drawn: at least 99 % of the marks and 95 % of the digits right (a page read at a
// wrong resolution or with its marks missed falls far below), and the same readings as the first round; else
// FAILED. No floor: nothing outside the engine does this work; the figures are against the goals' times.
// Medians of ROUNDS rounds (at least five) with min, max and the load, processor time beside wall.
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "bench/ocr_bench_page.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/engine/ocr_page.h"
#include "ocr/sheet/sht_state.h"
#include <windows.h>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <random>

namespace
{

constexpr int kMarkLeft = 300, kMarkTop = 500, kMarkPitch = 160, kMarkBox = 60;       // 10 x 10 mark boxes
constexpr int kDigitLeft = 300, kDigitTop = 2400, kDigitPitch = 140, kDigitBox = 100; // 2 rows of 10
constexpr int kMargin = OCR_BENCH_MARGIN;

std::string ScanName(int n) { return "SCAN_BENCH_" + std::to_string(n) + ".BMP"; }

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 && strcmp(argv[1], "-") != 0 ? argv[1] : MNIST_DIR, digits, store) ||
        !OcrBenchStart())
        return 1;
    int pages = argc > 2 ? atoi(argv[2]) : 20;
    int rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    g_ocrPage = {1, 2, 0, 0, 0}; // correction marks, noise level 2 (9 pixels at 300 dpi)
    ShtSetScanDpi(300);
    std::mt19937 rng(7);
    std::vector<std::vector<bool>> marked(pages);
    std::vector<std::vector<int>> truth(pages);
    for (int n = 0; n < pages; n++) {
        OcrBenchPage made;
        OcrBenchMakePage(made,
                         {kMarkLeft, kMarkTop, kMarkPitch, kMarkPitch, kMarkBox, kDigitLeft, kDigitTop, kDigitPitch,
                          kDigitBox, false},
                         digits, rng);
        marked[n].assign(made.marked, made.marked + 100);
        truth[n].assign(made.truth, made.truth + 20);
        if (OcrWriteBmp(ScanName(n).c_str(), &made.image) != 1) {
            fprintf(stderr, "cannot write %s\n", ScanName(n).c_str());
            return 1;
        }
    }
    BenchPrintLoad("at the start");
    BenchRounds perPage, prepare, recognise, cpu, worst;
    BenchVerdict check;
    std::vector<BenchRow> firstReadings;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        double prepared = 0, recognised = 0, slowest = 0, c0 = BenchCpu();
        long digitsRight = 0, digitsRead = 0, marksRight = 0, marksRead = 0;
        std::vector<BenchRow> readings;
        for (int n = 0; n < pages; n++) {
            double t0 = BenchNow();
            if (OcrPreparePage(ScanName(n).c_str(), "CONV_BENCH.BMP") != 0) {
                check.Fail("page " + std::to_string(n + 1) + " was not prepared");
                break;
            }
            double t1 = BenchNow();
            // Items move with the top-left mark (the correction of item positions by the marks).
            int dx = g_ocrMarks.topLeftX >= 0 ? g_ocrMarks.topLeftX - kMargin : 0;
            int dy = g_ocrMarks.topLeftY >= 0 ? g_ocrMarks.topLeftY - kMargin : 0;
            std::string text, values;
            int score;
            BenchRow page;
            for (int row = 0; row < 10; row++) {
                OcrRecognizeField(text, &score, 10, kMarkLeft + dx, kMarkTop + row * kMarkPitch + dy + 4, kMarkBox,
                                  kMarkBox - 8, 10, kMarkPitch - kMarkBox, 0, 0, 0, 3, 0, 1, values);
                for (int i = 0; i < 10; i++)
                    marksRight += (i < (int)text.size() && text[i] == '1') == marked[n][row * 10 + i];
                marksRead += 10;
                page.push_back(text);
            }
            for (int row = 0; row < 2; row++) {
                OcrRecognizeField(text, &score, 10, kDigitLeft + dx, kDigitTop + row * kDigitPitch + dy + 4, kDigitBox,
                                  kDigitBox - 8, 10, kDigitPitch - kDigitBox, 0, 0, 0, 0, 1, 1, values);
                for (int i = 0; i < 10; i++)
                    digitsRight += text.size() >= (size_t)(2 * i + 2) &&
                                   text.substr(2 * i, 2) == OcrBenchDigitText(truth[n][row * 10 + i]);
                digitsRead += 10;
                page.push_back(text);
            }
            double t2 = BenchNow();
            OcrFreePage();
            readings.push_back(page);
            prepared += t1 - t0;
            recognised += t2 - t1;
            slowest = std::max(slowest, t2 - t0);
        }
        if (!check.Ok())
            break;
        cpu.Add((BenchCpu() - c0) / pages);
        perPage.Add((prepared + recognised) / pages);
        prepare.Add(prepared / pages);
        recognise.Add(recognised / pages);
        worst.Add(slowest);
        std::string why = BenchCheckShare("marks", marksRight, marksRead, 99);
        if (why.empty())
            why = BenchCheckShare("digits", digitsRight, digitsRead, 95);
        if (why.empty() && round > 0)
            why = BenchCompareRows(readings, firstReadings, {});
        if (!why.empty())
            check.Fail("round " + std::to_string(round + 1) + ": " + why);
        if (round == 0) {
            firstReadings = readings;
            printf("marks read right: %ld of %ld; held-out digits (samples training never read) read right: %ld of %ld "
                   "(%.1f %%)\n",
                   marksRight, marksRead, digitsRight, digitsRead, 100.0 * digitsRight / digitsRead);
        }
    }
    OcrEngineEnd();
    for (int n = 0; n < pages; n++)
        DeleteFileA(ScanName(n).c_str());
    DeleteFileA("CONV_BENCH.BMP");
    printf("A4 pages at 300 dpi: %d a round, skew up to 2 degrees, 3000 specks, 100 marks and 20 digits each\n", pages);
    BenchFigure("time per page", check, perPage, nullptr, "");
    BenchFigure("  preparation (read, noise, marks, turn, write, grid)", check, prepare, nullptr, "");
    BenchFigure("  recognition", check, recognise, nullptr, "");
    BenchFigure("  processor time per page", check, cpu, nullptr, "");
    BenchFigure("  the slowest page of a round", check, worst, nullptr, "");
    BenchPrintLoad("at the end");
    return check.Ok() ? 0 : 1;
}
