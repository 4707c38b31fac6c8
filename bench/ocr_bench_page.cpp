// The generated scanned page of the OCR benchmarks.
#include "bench/ocr_bench_page.h"
#include "bench/ocr_bench_common.h"
#include "ocr/engine/ocr_img.h"
#include "tools/ocrdic/box_frame.h"
#include <cstring>

namespace
{
// Draws a synthetic one-bit scan in which ink is a cleared bit, and can shift its content
// afterwards. OcrBenchMakePage lays down corner marks, pencil strokes and digits, records in
// marked and truth what a reader should find, then turns the page and adds specks. Everything
// drawn through Fill is clipped to the page, so callers may pass positions beyond the edges.
void Fill(OcrImage &page, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (i >= 0 && j >= 0 && i < page.width && j < page.height)
                page.pixels[(size_t)j * page.bytesPerRow + i / 8] &= (unsigned char)~(0x80 >> (i % 8));
}
} // namespace

void OcrBenchMakePage(OcrBenchPage &page, const OcrBenchLayout &l,
                      const std::vector<std::pair<const float *, int>> &digits, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> unit(0, 1);
    // Rows are padded to 32 bits: 2480 pixels take 312 bytes, and the image width becomes the
    // padded 2496, from which the right-hand marks are placed.
    int bytesPerRow = (OCR_BENCH_WIDTH + 31) / 32 * 4;
    page.pixels.assign((size_t)bytesPerRow * OCR_BENCH_HEIGHT, 0xFF);
    page.image = {(short)(bytesPerRow * 8), OCR_BENCH_HEIGHT, 1, (short)bytesPerRow, 300, 0, page.pixels.data()};
    OcrImage &p = page.image;
    const int m = OCR_BENCH_MARGIN, d = OCR_BENCH_MARK;
    Fill(p, m, m, d, d + 1);
    Fill(p, p.width - m - d, m, d, d + 1);
    Fill(p, m, OCR_BENCH_HEIGHT - m - d - 1, d, d + 1);
    Fill(p, p.width - m - d, OCR_BENCH_HEIGHT - m - d - 1, d, d + 1);
    for (int i = 0; i < 100; i++) {
        page.marked[i] = unit(rng) < 0.33;
        if (page.marked[i]) // a pencil stroke across the box
            Fill(p, l.markLeft + (i % 10) * l.markPitchX + 12, l.markTop + (i / 10) * l.markPitchY + 20, 36, 18);
    }
    for (int i = 0; i < 20; i++) {
        // The remainder keeps the index inside the list should the product round up to its size.
        // The list must not be empty.
        auto &digit = digits[(size_t)(unit(rng) * digits.size()) % digits.size()];
        page.truth[i] = digit.second;
        int left = l.digitLeft + (i % 10) * l.digitPitch, top = l.digitTop + (i / 10) * l.digitPitch;
        OcrBenchDraw(p, digit.first, left + 8 + (int)(unit(rng) * 6), top + 8 + (int)(unit(rng) * 6));
        if (l.frames)
            DrawBoxFrame(RandomDroppedFrame(rng), left, top, l.digitBox, l.digitBox, rng,
                         [&](int x, int y) { Fill(p, x, y, 1, 1); });
    }
    double skew = unit(rng) * 4 - 2;
    // Turning before the specks are added makes marks, boxes and digits lean together, while the
    // specks stay square to the page.
    OcrRotateImage(&p, skew);
    for (int i = 0; i < 3000; i++) {
        int s = 1 + (int)(unit(rng) * 3);
        Fill(p, (int)(unit(rng) * OCR_BENCH_WIDTH), (int)(unit(rng) * OCR_BENCH_HEIGHT), s, s);
    }
}

void OcrBenchShiftPage(OcrImage &page, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // A separate white buffer is needed because source and target overlap. Each target pixel looks
    // back by the shift: with dx 5, pixel 5 takes pixel 0.
    std::vector<unsigned char> moved((size_t)page.bytesPerRow * page.height, 0xFF);
    for (int y = 0; y < page.height; y++) {
        int from = y - dy;
        if (from < 0 || from >= page.height)
            continue;
        const unsigned char *src = page.pixels + (size_t)from * page.bytesPerRow;
        unsigned char *dst = moved.data() + (size_t)y * page.bytesPerRow;
        for (int x = 0; x < page.width; x++) {
            int fx = x - dx;
            if (fx >= 0 && fx < page.width && !(src[fx / 8] & (0x80 >> (fx % 8))))
                dst[x / 8] &= (unsigned char)~(0x80 >> (x % 8));
        }
    }
    memcpy(page.pixels, moved.data(), moved.size());
}
