// Synthetic 1-bit pages for the OCR tests: blank pages of a size and resolution, black blocks, corner
// marks of the resolution's size, and raw BMP bytes with chosen header values.
#pragma once
#include "platform/tesk32/tesk_api.h"
#include <string>
#include <vector>

struct TestPage {
    OcrImage image{};
    std::vector<unsigned char> bytes;
    // A white page of width pixels, its rows padded (white) to a multiple of 32 as the readers hold it.
    TestPage(int width, int height, int dpi, int polarity = 0);
    TestPage(const TestPage &) = delete;
    TestPage &operator=(const TestPage &) = delete;
    void Set(int x, int y, bool black = true);
    bool Get(int x, int y) const;
    void Fill(int x, int y, int w, int h, bool black = true);
    // The four corner marks, solid blocks of d + extra x d + 1 + extra, inset from the corners by margin.
    void Marks(int margin, int extra = 0);
    int Black() const; // black pixels of the page
};

// Raw BMP file bytes: the headers as given, a two-entry palette (entry 0 black unless whiteFirst) and
// rows of zero bytes (so every pixel takes palette entry 0).
std::string RawBmp(int width, int height, int bits = 1, int colours = 2, bool whiteFirst = false, int offset = 62,
                   int rowsWritten = -1);
// The mark size d of a resolution.
int MarkSize(int dpi);
// The full-width digits ０..９, two bytes each.
const char *const kFullDigits = "０１２３４５６７８９";
