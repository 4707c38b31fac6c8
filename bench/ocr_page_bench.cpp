// ocr_page_bench [DIGITS_FOLDER] [PAGES]: time per page of the reading steps on one core: a generated A4
// page at 300 dpi (corner marks, 100 mark boxes, a third of them marked, 20 held-out handwritten digits in
// boxes, skewed by up to 2 degrees, speckle noise) is read from its scanned file, cleaned, its marks found,
// turned upright and written as the converted file (OcrPreparePage), then its digits and marks are read
// (OcrRecognizeField). Prints the time per page, per step, and what was read right.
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
#include <cstdlib>
#include <random>

namespace
{

constexpr int kMarkLeft = 300, kMarkTop = 500, kMarkPitch = 160, kMarkBox = 60;       // 10 x 10 mark boxes
constexpr int kDigitLeft = 300, kDigitTop = 2400, kDigitPitch = 140, kDigitBox = 100; // 2 rows of 10
constexpr int kMargin = OCR_BENCH_MARGIN;

// Processor time of this program so far, user and system.
double CpuSeconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto seconds = [](FILETIME t) { return (((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 ? argv[1] : MNIST_DIR, digits, store) || !OcrBenchStart())
        return 1;
    int pages = argc > 2 ? atoi(argv[2]) : 20;
    g_ocrPage = {1, 2, 0, 0, 0}; // correction marks, noise level 2 (9 pixels at 300 dpi)
    ShtSetScanDpi(300);
    std::mt19937 rng(7);
    double prepare = 0, recognise = 0, worst = 0, cpu = 0;
    int digitsRight = 0, digitsRead = 0, marksRight = 0, marksRead = 0;
    for (int n = 0; n < pages; n++) {
        OcrBenchPage made;
        OcrBenchMakePage(made,
                         {kMarkLeft, kMarkTop, kMarkPitch, kMarkPitch, kMarkBox, kDigitLeft, kDigitTop, kDigitPitch,
                          kDigitBox, false},
                         digits, rng);
        const bool *marked = made.marked;
        const int *truth = made.truth;
        if (OcrWriteBmp("SCAN_BENCH.BMP", &made.image) != 1) {
            fprintf(stderr, "cannot write SCAN_BENCH.BMP\n");
            return 1;
        }

        double c0 = CpuSeconds(), t0 = BenchNow();
        if (OcrPreparePage("SCAN_BENCH.BMP", "CONV_BENCH.BMP") != 0) {
            fprintf(stderr, "page %d was not prepared\n", n);
            return 1;
        }
        double t1 = BenchNow();
        // Items move with the top-left mark (the correction of item positions by the marks).
        int dx = g_ocrMarks.topLeftX >= 0 ? g_ocrMarks.topLeftX - kMargin : 0;
        int dy = g_ocrMarks.topLeftY >= 0 ? g_ocrMarks.topLeftY - kMargin : 0;
        std::string text, values;
        int score;
        for (int row = 0; row < 10; row++) {
            OcrRecognizeField(text, &score, 10, kMarkLeft + dx, kMarkTop + row * kMarkPitch + dy + 4, kMarkBox,
                              kMarkBox - 8, 10, kMarkPitch - kMarkBox, 0, 0, 0, 3, 0, 1, values);
            for (int i = 0; i < 10 && i < (int)text.size(); i++)
                marksRight += (text[i] == '1') == marked[row * 10 + i];
            marksRead += 10;
        }
        for (int row = 0; row < 2; row++) {
            OcrRecognizeField(text, &score, 10, kDigitLeft + dx, kDigitTop + row * kDigitPitch + dy + 4, kDigitBox,
                              kDigitBox - 8, 10, kDigitPitch - kDigitBox, 0, 0, 0, 0, 1, 1, values);
            for (int i = 0; i < 10; i++)
                digitsRight += text.size() >= (size_t)(2 * i + 2) &&
                               text.substr(2 * i, 2) == OcrBenchDigitText(truth[row * 10 + i]);
            digitsRead += 10;
        }
        double t2 = BenchNow();
        cpu += CpuSeconds() - c0;
        OcrFreePage();
        prepare += t1 - t0;
        recognise += t2 - t1;
        worst = std::max(worst, t2 - t0);
    }
    OcrEngineEnd();
    DeleteFileA("SCAN_BENCH.BMP");
    DeleteFileA("CONV_BENCH.BMP");
    printf("A4 pages at 300 dpi: %d, skew up to 2 degrees, 3000 specks, 100 marks and 20 digits each\n", pages);
    printf("time per page: %.4f s (worst %.4f s): preparation %.4f s (read, noise, marks, turn, write, grid), "
           "recognition %.4f s\n",
           (prepare + recognise) / pages, worst, prepare / pages, recognise / pages);
    printf("processor time per page: %.4f s (the program's own, whatever else the machine runs)\n", cpu / pages);
    printf("marks read right: %d of %d; held-out digits (samples training never read) read right: %d of %d (%.1f %%)\n",
           marksRight, marksRead, digitsRight, digitsRead, 100.0 * digitsRight / digitsRead);
    return 0;
}
