// PURV32: speckle removal on 1-bit page images, in place.
//   PurvEraseNoise  erase black specks no larger than a size
//   PurvGetError    the error of the last failed call
// Method: scan the rectangle row by row in 32-bit words, skipping words without black, and cut each row
// into runs of black pixels; join runs that touch a run of the row above (8-connected) with union-find, so
// every connected component is a set of runs with its bounding box; then whiten the runs of every
// component whose box is at most the size wide and high. Strokes and marks, larger than the size, stay.
#include "platform/purv32/purv_api.h"
#include <cstring>
#include <new>
#include <vector>

namespace
{

long s_lastError = PURV_ERR_NONE;

struct Run {
    int y, x0, x1; // inclusive columns
    int parent;
};

int Root(std::vector<Run> &runs, int i)
{
    while (runs[i].parent != i) {
        runs[i].parent = runs[runs[i].parent].parent;
        i = runs[i].parent;
    }
    return i;
}

void Join(std::vector<Run> &runs, int a, int b)
{
    a = Root(runs, a);
    b = Root(runs, b);
    if (a != b)
        runs[a > b ? a : b].parent = a < b ? a : b;
}

// The 32 pixels from column x (a multiple of 32) as a word, black = 1, first pixel in the top bit.
unsigned BlackWord(const unsigned char *row, int x, int polarity)
{
    const unsigned char *p = row + x / 8;
    unsigned w = (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
    return polarity ? w : ~w;
}

// Appends the black runs of one row between columns left and right (inclusive).
void RowRuns(const OcrImage &image, int y, int left, int right, std::vector<Run> &runs)
{
    const unsigned char *row = image.pixels + (size_t)y * image.bytesPerRow;
    int open = -1; // start of a run still open at the end of the last word
    for (int x = left & ~31; x <= right; x += 32) {
        unsigned w = BlackWord(row, x, image.polarity);
        if (x < left)
            w &= 0xFFFFFFFFu >> (left - x);
        if (x + 31 > right)
            w &= ~(0xFFFFFFFFu >> (right - x + 1));
        if (w == 0) {
            if (open >= 0) {
                runs.push_back({y, open, x - 1, (int)runs.size()});
                open = -1;
            }
            continue;
        }
        int bit = 0;
        while (bit < 32) {
            unsigned rest = w << bit;
            if (rest == 0) {
                if (open >= 0) {
                    runs.push_back({y, open, x + bit - 1, (int)runs.size()});
                    open = -1;
                }
                break;
            }
            if (open < 0) {
                bit += __builtin_clz(rest); // skip white up to the next black pixel
                open = x + bit;
                rest = w << bit;
            }
            unsigned white = ~rest;
            int length = white == 0 ? 32 - bit : __builtin_clz(white);
            bit += length;
            if (bit < 32) {
                runs.push_back({y, open, x + bit - 1, (int)runs.size()});
                open = -1;
            }
        }
    }
    if (open >= 0)
        runs.push_back({y, open, right, (int)runs.size()});
}

void WhitenRun(OcrImage &image, const Run &run)
{
    unsigned char *row = image.pixels + (size_t)run.y * image.bytesPerRow;
    for (int x = run.x0; x <= run.x1; x++) {
        unsigned char bit = (unsigned char)(0x80 >> (x & 7));
        if (image.polarity)
            row[x >> 3] &= (unsigned char)~bit;
        else
            row[x >> 3] |= bit;
    }
}

short Fail(long error)
{
    s_lastError = error;
    return PURV_FAIL;
}

} // namespace

extern "C" __declspec(dllexport) short WINAPI PurvEraseNoise(OcrImage *image, const OcrRect *rect, const short *size)
{
    if (!image || !rect || !size || !image->pixels || image->bitsPerPixel != 1 || *size < 1 || image->width < 1 ||
        image->height < 1 || image->bytesPerRow < 4 || image->bytesPerRow % 4 != 0 ||
        image->width > image->bytesPerRow * 8)
        return Fail(PURV_ERR_ARGUMENT);
    int left = rect->left < 0 ? 0 : rect->left;
    int top = rect->top < 0 ? 0 : rect->top;
    int right = rect->right >= image->width ? image->width - 1 : rect->right;
    int bottom = rect->bottom >= image->height ? image->height - 1 : rect->bottom;
    if (left > right || top > bottom) {
        s_lastError = PURV_ERR_NONE;
        return 0;
    }
    try {
        std::vector<Run> runs;
        runs.reserve(4096);
        size_t above = 0, aboveEnd = 0; // the runs of the row above
        for (int y = top; y <= bottom; y++) {
            size_t first = runs.size();
            RowRuns(*image, y, left, right, runs);
            // Join with touching runs of the row above; both lists are sorted by column.
            size_t a = above;
            for (size_t b = first; b < runs.size(); b++) {
                while (a < aboveEnd && runs[a].x1 + 1 < runs[b].x0)
                    a++;
                for (size_t k = a; k < aboveEnd && runs[k].x0 <= runs[b].x1 + 1; k++)
                    Join(runs, (int)k, (int)b);
            }
            above = first;
            aboveEnd = runs.size();
        }
        struct Box {
            int x0, y0, x1, y1;
        };
        std::vector<Box> boxes(runs.size());
        std::vector<int> roots(runs.size());
        for (size_t i = 0; i < runs.size(); i++) {
            int r = roots[i] = Root(runs, (int)i);
            Box &box = boxes[r];
            if ((size_t)r == i)
                box = {runs[i].x0, runs[i].y, runs[i].x1, runs[i].y};
            else {
                if (runs[i].x0 < box.x0)
                    box.x0 = runs[i].x0;
                if (runs[i].x1 > box.x1)
                    box.x1 = runs[i].x1;
                if (runs[i].y > box.y1)
                    box.y1 = runs[i].y;
            }
        }
        for (size_t i = 0; i < runs.size(); i++) {
            const Box &box = boxes[roots[i]];
            if (box.x1 - box.x0 < *size && box.y1 - box.y0 < *size)
                WhitenRun(*image, runs[i]);
        }
    } catch (const std::bad_alloc &) {
        return Fail(PURV_ERR_MEMORY);
    }
    s_lastError = PURV_ERR_NONE;
    return 0;
}

extern "C" __declspec(dllexport) short WINAPI PurvGetError(void *buffer, short kind)
{
    if (!buffer)
        return PURV_FAIL;
    long error = s_lastError;
    memcpy(buffer, &error, 4);
    return 0;
}
