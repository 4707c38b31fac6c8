// Shared parts of the OCR benchmarks.
#include "bench/ocr_bench_common.h"
#include "ocr/ocr_eng.h"
#include "tools/ocrdic/digit_render.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

bool OcrBenchHeldOut(const char *folder, std::vector<std::pair<const float *, int>> &digits,
                     std::vector<std::vector<float>> (&store)[10])
{
    for (int d = 0; d < 10; d++) {
        std::string path = std::string(folder) + "/" + std::to_string(d) + ".json";
        if (!ReadDigitFile(path, store[d]) || store[d].size() < (size_t)TESK_HELD_OUT) {
            fprintf(stderr, "cannot read %s (fetch the digits with scripts/fetch-mnist.sh)\n", path.c_str());
            return false;
        }
        for (size_t i = store[d].size() - TESK_HELD_OUT; i < store[d].size(); i++)
            digits.push_back({store[d][i].data(), d});
    }
    return true;
}

int OcrBenchDraw(OcrImage &page, const float *grey, int x, int y)
{
    std::vector<unsigned char> cells;
    int side;
    DrawDigit(grey, DigitStyle(), cells, side);
    for (int v = 0; v < side; v++)
        for (int u = 0; u < side; u++) {
            int px = x + u, py = y + v;
            if (!cells[(size_t)v * side + u] || px < 0 || py < 0 || px >= page.width || py >= page.height)
                continue;
            unsigned char &b = page.pixels[(size_t)py * page.bytesPerRow + px / 8];
            unsigned char bit = (unsigned char)(0x80 >> (px % 8));
            b = page.polarity ? (unsigned char)(b | bit) : (unsigned char)(b & ~bit);
        }
    return side;
}

bool OcrBenchStart()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    *strrchr(path, '\\') = 0;
    SetCurrentDirectoryA(path);
    if (OcrEngineStart() != 0 || g_ocrEngine.dictState != 0) {
        fprintf(stderr, "the engine or its dictionary pattern.dic in %s cannot be had\n", path);
        return false;
    }
    return true;
}

std::string OcrBenchDigitText(int digit) { return std::string("０１２３４５６７８９" + 2 * digit, 2); }
