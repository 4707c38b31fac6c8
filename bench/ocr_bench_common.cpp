// Shared parts of the OCR benchmarks.
#include "bench/ocr_bench_common.h"
#include "bench/bench_common.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

// Supplies the material for single-box reading tests: grey glyphs from digit files or a font,
// their black pixels on a one-bit page, and a timed reading of the box they stand in. OcrBenchDraw
// turns grey cells into page bits, noise may be added on top, and OcrBenchReadBox hands the page
// to the engine through the global g_ocrCurrentPage. OcrBenchStart has to succeed before a
// reading, since it sets the current folder and brings up the engine with its dictionary. The
// digit list holds bare pointers into the caller's store, which must outlive it unchanged.
bool OcrBenchHeldOut(const char *folder, std::vector<std::pair<const float *, int>> &digits,
                     std::vector<std::vector<float>> (&store)[10])
{
    for (int d = 0; d < 10; d++) {
        std::string path = std::string(folder) + "/" + std::to_string(d) + ".json";
        // The size is unsigned, so with fewer entries than TESK_HELD_OUT the subtraction below
        // would wrap to a huge start and the digit would be left out unnoticed.
        if (!ReadDigitFile(path, store[d]) || store[d].size() < (size_t)TESK_HELD_OUT) {
            fprintf(stderr, "cannot read %s (fetch the digits with scripts/fetch-mnist.sh)\n", path.c_str());
            return false;
        }
        for (size_t i = store[d].size() - TESK_HELD_OUT; i < store[d].size(); i++)
            digits.push_back({store[d][i].data(), d});
    }
    return true;
}

int OcrBenchDraw(OcrImage &page, const float *grey, int x, int y, const DigitStyle &style, int gside, int morph)
{
    std::vector<unsigned char> cells;
    int side;
    DrawDigit(grey, style, cells, side, gside);
    if (morph)
        Morph(cells, side, morph);
    for (int v = 0; v < side; v++)
        for (int u = 0; u < side; u++) {
            int px = x + u, py = y + v;
            if (!cells[(size_t)v * side + u] || px < 0 || py < 0 || px >= page.width || py >= page.height)
                continue;
            unsigned char &b = page.pixels[(size_t)py * page.bytesPerRow + px / 8];
            // The leftmost pixel is the highest bit: px 10 falls in byte 1 under mask 0x80 >> 2 =
            // 0x20. With polarity set ink is a 1 bit, otherwise a 0 bit.
            unsigned char bit = (unsigned char)(0x80 >> (px % 8));
            b = page.polarity ? (unsigned char)(b | bit) : (unsigned char)(b & ~bit);
        }
    return side;
}

bool OcrBenchStart(const char *dictionaryFolder)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    *strrchr(path, '\\') = 0;
    if (dictionaryFolder)
        snprintf(path, sizeof path, "%s", dictionaryFolder);
    // The folder becomes current before the engine starts, because pattern.dic is looked for
    // there.
    if (!SetCurrentDirectoryA(path)) {
        fprintf(stderr, "the folder %s cannot be had\n", path);
        return false;
    }
    if (OcrEngineStart() != 0 || g_ocrEngine.dictState != 0) {
        fprintf(stderr, "the engine or its dictionary pattern.dic in %s cannot be had\n", path);
        return false;
    }
    return true;
}

bool OcrBenchStrokes(const char *folder, unsigned short unicode, PenCharacter &strokes)
{
    // The file is named by the character itself: opened by its wide name, which Wine gives the host in UTF-8.
    std::wstring path;
    // Each byte is widened by itself, so the folder name has to be plain ASCII; the cast through
    // unsigned char prevents sign extension.
    for (const char *p = folder; *p; p++)
        path += (wchar_t)(unsigned char)*p;
    path += L"/";
    path += (wchar_t)unicode;
    path += L".json";
    FILE *f = _wfopen(path.c_str(), L"rb");
    std::string text;
    if (!f || !ReadAllAndClose(f, text))
        return false;
    return ParseStrokes(text, strokes);
}

std::vector<CharClass> OcrBenchKanji()
{
    std::vector<CharClass> kanji = KanjiClasses();
    for (CharClass &c : kanji) {
        char code[2] = {(char)(c.sjis >> 8), (char)c.sjis};
        wchar_t wide[2] = {};
        // Exactly one wide character must come back. The second place in wide lets a pair that
        // decodes as two characters return 2 and be refused; such an entry keeps the code
        // KanjiClasses gave it.
        if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, code, 2, wide, 2) == 1)
            c.unicode = (unsigned short)wide[0];
    }
    return kanji;
}

// Relies on the literal being held in Shift-JIS, two bytes a digit, so 3 starts at byte 6. The
// digit must be 0 to 9.
std::string OcrBenchDigitText(int digit) { return std::string("０１２３４５６７８９" + 2 * digit, 2); }

std::string OcrBenchReadBox(OcrImage &page, unsigned long mask, double &busy, int kind)
{
    g_ocrCurrentPage = page;
    std::string text, marks;
    int score;
    // Only the engine call is timed, and busy adds up over calls, so the caller sets it to zero
    // first.
    double start = BenchNow();
    int result = OcrRecognizeField(text, &score, 10, 15, 15, 94, 94, 1, 0, 0, 0, 0, kind, mask, 0, marks);
    busy += BenchNow() - start;
    return result == 0 ? text : "";
}

int OcrBenchReadDigit(OcrImage &page, double &busy, int kind)
{
    std::string text = OcrBenchReadBox(page, TESK_TYPE_DIGIT, busy, kind);
    for (int d = 0; d < 10; d++)
        if (text == OcrBenchDigitText(d))
            return d;
    return -1;
}

// Clears the bit whatever the page's polarity, so it suits pages whose white is 1. The bounds test
// lets specks overhang: one of side 3 at 127 reaches 129 on a 128-pixel page.
static void SetBlack(OcrImage &page, int x, int y)
{
    if (x >= 0 && y >= 0 && x < page.width && y < page.height)
        page.pixels[(size_t)y * page.bytesPerRow + x / 8] &= (unsigned char)~(0x80 >> (x % 8));
}

void OcrBenchFrameAndSpecks(OcrImage &page, const BoxFrame &frame, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> where(0, 127), size(1, 3);
    DrawBoxFrame(frame, 15, 15, 94, 94, rng, [&](int x, int y) { SetBlack(page, x, y); });
    for (int n = 0; n < 6; n++) {
        int x = where(rng), y = where(rng), side = size(rng);
        for (int j = 0; j < side; j++)
            for (int i = 0; i < side; i++)
                SetBlack(page, x + i, y + j);
    }
}

bool OcrBenchHeldOutFont(const char *list, std::string &face)
{
    FILE *f = fopen(list, "r");
    char line[1024], path[1024], name[256];
    bool found = false;
    // Both fields end at white space, so neither may contain a blank. The widths leave room for
    // the closing zero in path and name.
    while (f && !found && fgets(line, sizeof line, f))
        found = sscanf(line, "heldout %1023s %255s", path, name) == 2;
    if (f)
        fclose(f);
    if (!found) {
        fprintf(stderr, "%s names no held-out font\n", list);
        return false;
    }
    std::string windows = std::string("Z:") + path; // the host's file through Wine's drive of the root
    for (char &c : windows)
        c = c == '/' ? '\\' : c;
    if (AddFontResourceExA(windows.c_str(), FR_PRIVATE, nullptr) == 0) {
        fprintf(stderr, "cannot load the font %s (scripts/setup.sh installs it)\n", path);
        return false;
    }
    face = name;
    return true;
}

bool OcrBenchGlyph(const std::string &face, unsigned short unicode, std::vector<float> &grey, int gside, int box)
{
    // Drawn in black and white at four times the size, then averaged 4 x 4 into grey ink: an em of 48 cells
    // for the box of 40, in proportion for a larger one.
    const int fine = 4, em = 48 * box / GLYPH_BOX * fine, side = 64 * box / GLYPH_BOX * fine;
    BITMAPINFO info = {};
    // The negative height puts the top row first, and 32-bit pixels leave no row padding, so pixel
    // (x, y) is simply px[y * side + x].
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HFONT font = CreateFontA(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0,
                             NONANTIALIASED_QUALITY, 0, face.c_str());
    bool ok = dc && bitmap && font;
    if (ok) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap), oldFont = SelectObject(dc, font);
        RECT all = {0, 0, side, side};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        wchar_t text[2] = {(wchar_t)unicode, 0};
        TextOutW(dc, 8 * fine, 4 * fine, text, 1);
        // GDI may batch its drawing; without the flush the bits could be read before the character
        // is in them.
        GdiFlush();
        std::vector<unsigned char> ink((size_t)(side / fine) * (side / fine));
        const DWORD *px = (const DWORD *)bits;
        for (int y = 0; y < side / fine; y++)
            for (int x = 0; x < side / fine; x++) {
                int black = 0;
                for (int j = 0; j < fine; j++)
                    for (int i = 0; i < fine; i++)
                        black += (px[(size_t)(y * fine + j) * side + x * fine + i] & 0xFF) < 128;
                // black runs from 0 to 16, so a fully inked cell gives 255 and one with 4 black
                // pixels gives 4 * 255 / 16 = 63.
                ink[(size_t)y * (side / fine) + x] = (unsigned char)(black * 255 / (fine * fine));
            }
        ok = FitGlyph(ink.data(), side / fine, side / fine, side / fine, grey, gside, box);
        // The old objects go back first, because a bitmap or font still selected into a device
        // context must not be deleted.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (font)
        DeleteObject(font);
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    return ok;
}
