// The generated scanned page of the OCR benchmarks: an A4 page at 300 dpi with its four corner marks, 100
// mark boxes (about a third marked with a pencil stroke), 20 held-out handwritten digits in two rows of
// boxes (their printed frames, as a scanner half drops them, when asked), turned by up to 2 degrees and
// sprinkled with 3000 specks.
#pragma once
#include "platform/tesk32/tesk_api.h"
#include <random>
#include <utility>
#include <vector>

constexpr int OCR_BENCH_WIDTH = 2480, OCR_BENCH_HEIGHT = 3508, OCR_BENCH_MARGIN = 60, OCR_BENCH_MARK = 26;

// Where the boxes stand, in pixels: mark boxes 10 x 10, digit boxes 2 rows of 10.
struct OcrBenchLayout {
    int markLeft, markTop, markPitchX, markPitchY, markBox;
    int digitLeft, digitTop, digitPitch, digitBox;
    bool frames; // the digit boxes' printed frames
};

struct OcrBenchPage {
    std::vector<unsigned char> pixels;
    OcrImage image;
    bool marked[100];
    int truth[20];
};

// Draws a new page with the random numbers given (the same numbers, the same page).
void OcrBenchMakePage(OcrBenchPage &page, const OcrBenchLayout &layout,
                      const std::vector<std::pair<const float *, int>> &digits, std::mt19937 &rng);
// Moves the page's content by dx, dy pixels, as a scanner's feed leaves it; what comes in at the edges is white.
void OcrBenchShiftPage(OcrImage &page, int dx, int dy);
