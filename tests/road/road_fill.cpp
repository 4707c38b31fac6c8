// Step 3 of the road: the answer key made from the seed, and the printed sheets filled in as a hand fills
// them (pencil marks, held-out handwritten digits inside their printed frames) and spoiled as a scanner
// gives them (shifted, turned, specks, two of them upside down), saved as 1-bit BMP and multi-page TIFF
// files in the folder scanner's source folder in the sheets' order. The second run's bad pages (a blank
// key, a page without corner marks) are kept aside.
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "db/db_int.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tools/ocrdic/digit_render.h"
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int kDpi = 300;
constexpr double kPxPerMm = kDpi / 25.4;
constexpr double kPi = 3.14159265358979323846;
// Sheets (from 1) whose pages go into one multi-page TIFF file each; the rest are BMP files.
constexpr int kTiffFirst[] = {11, 26}, kTiffLast[] = {15, 27};

int Px(double mm) { return (int)std::lround(mm * kPxPerMm); }

// A rendered page at 300 dpi: rows top-down, a set bit is black, rows padded to 4 bytes as the readers
// hold them.
struct Page {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> bits;

    void Create(int w, int h)
    {
        width = w;
        height = h;
        stride = (w + 31) / 32 * 4;
        bits.assign((size_t)stride * h, 0);
    }
    bool Get(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && (bits[(size_t)y * stride + x / 8] & (0x80 >> (x % 8)));
    }
    void Set(int x, int y, bool black = true)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        unsigned char &b = bits[(size_t)y * stride + x / 8];
        unsigned char bit = (unsigned char)(0x80 >> (x % 8));
        b = black ? (unsigned char)(b | bit) : (unsigned char)(b & ~bit);
    }
    void Fill(int x, int y, int w, int h, bool black)
    {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                Set(i, j, black);
    }
    OcrImage Image(int dpi = kDpi)
    {
        return {(short)(stride * 8), (short)height, 1, (short)stride, (short)dpi, 1, bits.data()};
    }
};

struct Rect {
    int x, y, w, h;
};

// A PBM (P4) file as a page; false when it is not one.
bool ReadPbm(const std::string &file, Page &page)
{
    FILE *f = fopen(file.c_str(), "rb");
    if (!f)
        return false;
    auto number = [f]() {
        int c = fgetc(f);
        while (c == '#' || isspace(c)) {
            if (c == '#')
                while (c != '\n' && c != EOF)
                    c = fgetc(f);
            c = fgetc(f);
        }
        long n = 0;
        if (!isdigit(c))
            return -1L;
        for (; isdigit(c) && n < 100000; c = fgetc(f))
            n = n * 10 + (c - '0');
        return n; // the one white-space character after the number is taken
    };
    bool ok = fgetc(f) == 'P' && fgetc(f) == '4';
    long w = ok ? number() : -1, h = ok ? number() : -1;
    ok = w > 0 && h > 0 && w <= 32000 && h <= 32000;
    if (ok) {
        page.Create((int)w, (int)h);
        size_t row = (size_t)(w + 7) / 8;
        for (long y = 0; ok && y < h; y++)
            ok = fread(&page.bits[(size_t)y * page.stride], 1, row, f) == row;
    }
    fclose(f);
    return ok;
}

void Put16(std::string &out, unsigned v)
{
    out += (char)(v & 0xFF);
    out += (char)(v >> 8 & 0xFF);
}
void Put32(std::string &out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A multi-page TIFF of 1-bit pages as a scanner's feeder writes it: uncompressed strips, 1 is black
// (white is zero), 300 dpi.
bool WriteTiff(const std::string &file, const std::vector<Page> &pages)
{
    std::string out = "II*";
    out += '\0';
    Put32(out, 0); // the first directory's offset, set below
    size_t link = 4;
    for (const Page &p : pages) {
        size_t row = (size_t)(p.width + 7) / 8, data = out.size();
        for (int y = 0; y < p.height; y++)
            out.append((const char *)&p.bits[(size_t)y * p.stride], row);
        if (out.size() % 2)
            out += '\0';
        size_t resolution = out.size();
        Put32(out, kDpi);
        Put32(out, 1);
        size_t directory = out.size();
        for (int i = 0; i < 4; i++)
            out[link + i] = (char)(directory >> (8 * i) & 0xFF);
        const unsigned tags[][3] = {
            {256, 4, (unsigned)p.width},
            {257, 4, (unsigned)p.height},
            {258, 3, 1},
            {259, 3, 1},
            {262, 3, 0},
            {273, 4, (unsigned)data},
            {277, 3, 1},
            {278, 4, (unsigned)p.height},
            {279, 4, (unsigned)(row * p.height)},
            {282, 5, (unsigned)resolution},
            {283, 5, (unsigned)resolution},
            {296, 3, 2},
        };
        Put16(out, sizeof tags / sizeof tags[0]);
        for (const auto &t : tags) {
            Put16(out, t[0]);
            Put16(out, t[1]);
            Put32(out, 1);
            if (t[1] == 3) {
                Put16(out, t[2]);
                Put16(out, 0);
            } else
                Put32(out, t[2]);
        }
        link = out.size();
        Put32(out, 0);
    }
    FILE *f = fopen(file.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    return fclose(f) == 0 && ok;
}

bool WriteBmp(const std::string &file, Page &page, int dpi = kDpi)
{
    OcrImage image = page.Image(dpi);
    return OcrWriteBmp(file.c_str(), &image) == 1;
}

bool Exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A fresh folder: made, or emptied of the files a run before left.
bool FreshFolder(const std::string &folder)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const std::string &name : TestFilesOf(folder, "*"))
        DeleteFileA((folder + "\\" + name).c_str());
    return Exists(folder) && TestFilesOf(folder, "*").empty();
}

// The ink of a window of the page summed down its columns and along its rows, so that the ink of any
// vertical or horizontal run in it takes two look-ups. Outside the window counts as white.
class InkRuns
{
  public:
    InkRuns(const Page &p, int x0, int y0, int w, int h)
        : x0(x0), y0(y0), w(w), h(h), down((size_t)w * (h + 1)), across((size_t)(w + 1) * h)
    {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int ink = p.Get(x0 + x, y0 + y);
                down[(size_t)(y + 1) * w + x] = down[(size_t)y * w + x] + ink;
                across[(size_t)y * (w + 1) + x + 1] = across[(size_t)y * (w + 1) + x] + ink;
            }
    }
    // Black pixels of column x from row y, n rows down (page coordinates).
    int Column(int x, int y, int n) const
    {
        x -= x0;
        if (x < 0 || x >= w)
            return 0;
        int a = std::clamp(y - y0, 0, h), b = std::clamp(y - y0 + n, 0, h);
        return down[(size_t)b * w + x] - down[(size_t)a * w + x];
    }
    // Black pixels of row y from column x, n columns across (page coordinates).
    int Row(int x, int y, int n) const
    {
        y -= y0;
        if (y < 0 || y >= h)
            return 0;
        int a = std::clamp(x - x0, 0, w), b = std::clamp(x - x0 + n, 0, w);
        return across[(size_t)y * (w + 1) + b] - across[(size_t)y * (w + 1) + a];
    }

  private:
    int x0, y0, w, h;
    std::vector<int> down, across;
};

// The ink on the four sides of a frame whose lines stand at x and x + w, y and y + h, each side counted
// over a band of lines either side of it: a thin line a pixel off its place still counts.
struct FrameInk {
    int left = 0, right = 0, top = 0, bottom = 0;

    FrameInk(const InkRuns &ink, int x, int y, int w, int h, int band)
    {
        for (int k = -band; k <= band; k++) {
            left += ink.Column(x + k, y, h + 1);
            right += ink.Column(x + w + k, y, h + 1);
            top += ink.Row(x, y + k, w + 1);
            bottom += ink.Row(x, y + h + k, w + 1);
        }
    }
    int Sum() const { return left + right + top + bottom; }
    // Each side inked along a tenth of its length at least: a whole frame, a dashed one or its corners
    // alone, as the print draws them; two sides of a larger frame around it are not.
    bool Framed(int w, int h) const { return 10 * std::min(left, right) >= h && 10 * std::min(top, bottom) >= w; }
};

// Where the box stands on the rendered page: its printed frame looked for within a millimetre of the
// place given (the middle of the best fits); the place given when no frame is printed there.
Rect LocateBox(const Page &p, const RoadBox &b, bool *framed)
{
    Rect r = {Px(b.x), Px(b.y), Px(b.w), Px(b.h)};
    const int reach = Px(1.0), band = 1, span = 2 * reach + 1, margin = reach + band;
    InkRuns ink(p, r.x - margin, r.y - margin, r.w + 2 * margin + 1, r.h + 2 * margin + 1);
    std::vector<int> score((size_t)span * span, -1);
    int best = -1;
    for (int dy = -reach; dy <= reach; dy++)
        for (int dx = -reach; dx <= reach; dx++) {
            FrameInk f(ink, r.x + dx, r.y + dy, r.w, r.h, band);
            if (!f.Framed(r.w, r.h))
                continue;
            score[(size_t)(dy + reach) * span + dx + reach] = f.Sum();
            best = std::max(best, f.Sum());
        }
    *framed = best > 0;
    if (!*framed)
        return r;
    double sx = 0, sy = 0;
    int n = 0;
    for (int dy = -reach; dy <= reach; dy++)
        for (int dx = -reach; dx <= reach; dx++)
            if (score[(size_t)(dy + reach) * span + dx + reach] * 20 >= best * 19) {
                sx += dx;
                sy += dy;
                n++;
            }
    r.x += (int)std::lround(sx / n);
    r.y += (int)std::lround(sy / n);
    return r;
}

// The inside of a located box, clear of its frame lines.
Rect Inside(const Rect &r)
{
    int inset = Px(0.5);
    return {r.x + inset, r.y + inset, std::max(1, r.w - 2 * inset), std::max(1, r.h - 2 * inset)};
}

// A round pencil point pressed at (x, y).
void Dot(Page &p, double x, double y, double radius)
{
    for (int j = (int)(y - radius); j <= (int)(y + radius) + 1; j++)
        for (int i = (int)(x - radius); i <= (int)(x + radius) + 1; i++)
            if ((i - x) * (i - x) + (j - y) * (j - y) <= radius * radius)
                p.Set(i, j);
}

// The box filled as a pencil fills it: strokes back and forth across it, each a little aslant, their ends
// short of the edge or a little over it.
void Pencil(Page &p, const Rect &inside, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    double radius = 3 + u(rng) * 1.5;
    int strokes = std::max(2, (int)std::ceil(inside.h / (radius * 1.6)));
    for (int s = 0; s < strokes; s++) {
        double y = inside.y + (s + 0.5) * inside.h / strokes;
        // The inside starts half a millimetre within the frame: up to 9 pixels out reaches over its edge.
        double x0 = inside.x - 9 + u(rng) * 12, x1 = inside.x + inside.w + 9 - u(rng) * 12;
        double y0 = y + (u(rng) - 0.5) * 4, y1 = y + (u(rng) - 0.5) * 4;
        double length = std::max(1.0, x1 - x0);
        for (double t = 0; t <= length; t += 1)
            Dot(p, x0 + t, y0 + (y1 - y0) * t / length, radius);
    }
}

// Pieces of black in the cells (touching at a side or a corner).
int Pieces(const std::vector<unsigned char> &cells, int side)
{
    std::vector<unsigned char> seen(cells.size(), 0);
    std::vector<int> stack;
    int pieces = 0;
    for (int start = 0; start < (int)cells.size(); start++) {
        if (!cells[start] || seen[start])
            continue;
        pieces++;
        seen[start] = 1;
        stack.assign(1, start);
        while (!stack.empty()) {
            int at = stack.back(), x = at % side, y = at / side;
            stack.pop_back();
            for (int j = std::max(0, y - 1); j <= std::min(side - 1, y + 1); j++)
                for (int i = std::max(0, x - 1); i <= std::min(side - 1, x + 1); i++)
                    if (cells[(size_t)j * side + i] && !seen[(size_t)j * side + i]) {
                        seen[(size_t)j * side + i] = 1;
                        stack.push_back(j * side + i);
                    }
        }
    }
    return pieces;
}

// The digit drawn in black and white as a pencil lays it: the grey edge of a faint stroke is ink where
// leaving it white would break the digit into more pieces than its strokes make (a thin loop of a "4" cut
// off its stem reads as a "1"). The highest threshold that keeps the digit as whole as its faintest ink.
void DrawWhole(const std::vector<float> &grey, DigitStyle style, std::vector<unsigned char> &cells, int &side)
{
    static const double thresholds[] = {0.5, 0.4, 0.3, 0.2};
    style.threshold = thresholds[3];
    DrawDigit(grey.data(), style, cells, side);
    int whole = Pieces(cells, side);
    for (double t : thresholds) {
        style.threshold = t;
        DrawDigit(grey.data(), style, cells, side);
        if (Pieces(cells, side) <= whole)
            return;
    }
}

// The held-out digit written in the box as a hand writes it: its size and place varying inside the frame,
// a little turned.
void Write(Page &p, const Rect &inside, const std::vector<float> &grey, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    DigitStyle style;
    double angle = (u(rng) - 0.5) * 0.2;
    style.m[0] = std::cos(angle);
    style.m[1] = -std::sin(angle);
    style.m[2] = std::sin(angle);
    style.m[3] = std::cos(angle);
    // The digits' ink fills about 20 of their 28 cells.
    style.scale = (0.6 + u(rng) * 0.25) * inside.h / 20.0;
    std::vector<unsigned char> cells, ink;
    int side, w = 0, h = 0;
    for (int tries = 0; tries < 8; tries++, style.scale *= 0.9) {
        DrawWhole(grey, style, cells, side);
        if (!CropToBlack(cells, side, side, ink, w, h))
            return;
        if (w <= inside.w - 4 && h <= inside.h - 4)
            break;
    }
    int left = inside.x + 2 + (int)(u(rng) * std::max(0, inside.w - 4 - w));
    int top = inside.y + 2 + (int)(u(rng) * std::max(0, inside.h - 4 - h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (ink[(size_t)y * w + x])
                p.Set(left + x, top + y);
}

// The page as the scanner gives it: shifted and turned around its centre (and by 180 degrees when fed upside
// down), with specks. The shift is held back where it would push a corner mark off the paper.
Page Spoil(const Page &src, const OcrCornerMarks &marks, bool upsideDown, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    double degrees = (u(rng) * 2 - 1) * 2 + (upsideDown ? 180 : 0);
    double dx = (u(rng) * 2 - 1) * 3 * kPxPerMm, dy = (u(rng) * 2 - 1) * 3 * kPxPerMm;
    double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    double cx = src.width / 2.0, cy = src.height / 2.0;
    const int d = Px(2.5), keep = 16;
    double corners[4][2] = {{(double)marks.topLeftX, (double)marks.topLeftY},
                            {(double)marks.topLeftX + d, (double)marks.topLeftY + d},
                            {(double)marks.topRightX, (double)marks.topRightY},
                            {(double)marks.topRightX - d, (double)marks.topRightY + d}};
    for (auto &pt : corners) {
        double x = c * (pt[0] - cx) - s * (pt[1] - cy) + cx + dx, y = s * (pt[0] - cx) + c * (pt[1] - cy) + cy + dy;
        dx += std::max(0.0, keep - x) - std::max(0.0, x - (src.width - 1 - keep));
        dy += std::max(0.0, keep - y) - std::max(0.0, y - (src.height - 1 - keep));
    }
    Page out;
    out.Create(src.width, src.height);
    for (int y = 0; y < out.height; y++) {
        // The source of (x, y): the inverse turn of its place less the shift.
        double ry = y + 0.5 - cy - dy, rx = 0.5 - cx - dx;
        double sx = c * rx + s * ry + cx, sy = -s * rx + c * ry + cy;
        for (int x = 0; x < out.width; x++, sx += c, sy -= s)
            if (src.Get((int)std::floor(sx), (int)std::floor(sy)))
                out.bits[(size_t)y * out.stride + x / 8] |= (unsigned char)(0x80 >> (x % 8));
    }
    std::uniform_int_distribution<int> px(0, out.width - 1), py(0, out.height - 1), size(1, 3);
    for (int i = 0; i < 3000; i++) {
        int side = size(rng);
        out.Fill(px(rng), py(rng), side, side, true);
    }
    return out;
}

// Erases the ink inside the box that does not touch its frame: the printed number, the frame kept.
int EraseInside(Page &p, const Rect &r)
{
    const int ring = 3;
    int x0 = r.x - ring, y0 = r.y - ring, w = r.w + 2 * ring, h = r.h + 2 * ring;
    std::vector<int> label((size_t)w * h, 0);
    int erased = 0;
    std::vector<std::pair<int, int>> stack, part;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (label[(size_t)y * w + x] || !p.Get(x0 + x, y0 + y))
                continue;
            bool frame = false;
            part.clear();
            stack.assign(1, {x, y});
            label[(size_t)y * w + x] = 1;
            while (!stack.empty()) {
                auto [i, j] = stack.back();
                stack.pop_back();
                part.push_back({i, j});
                frame |= i < 2 * ring || j < 2 * ring || i >= w - 2 * ring || j >= h - 2 * ring;
                for (int k = 0; k < 4; k++) {
                    int a = i + (k == 0) - (k == 1), b = j + (k == 2) - (k == 3);
                    if (a >= 0 && b >= 0 && a < w && b < h && !label[(size_t)b * w + a] && p.Get(x0 + a, y0 + b)) {
                        label[(size_t)b * w + a] = 1;
                        stack.push_back({a, b});
                    }
                }
            }
            if (frame)
                continue;
            for (auto [i, j] : part)
                p.Set(x0 + i, y0 + j, false);
            erased += (int)part.size();
        }
    return erased;
}

struct Filler {
    RoadContext &ctx;
    std::string folder, staging, aside; // the step's work, the pages made, the bad pages
    std::vector<std::vector<float>> digits[10];
    std::vector<std::string> rendered; // the PDF's pages as PBM files
    int pagesPerSheet = 1;
    int boxes = 0, framed = 0;
    std::string error;

    explicit Filler(RoadContext &c) : ctx(c) {}

    bool Fail(const std::string &why)
    {
        error = why;
        return false;
    }

    bool Check()
    {
        if (ctx.work.empty() || !Exists(ctx.work))
            return Fail("the working folder \"" + ctx.work + "\" does not exist");
        if (ctx.sheetPdf.empty() || !Exists(ctx.sheetPdf))
            return Fail("the sheet PDF \"" + ctx.sheetPdf + "\" does not exist");
        for (const std::string &path : {ctx.sheetPdf, ctx.work, ctx.artefacts})
            if (path.find('\'') != std::string::npos)
                return Fail("the path \"" + path + "\" holds a quote, which the host commands cannot take");
        for (int d = 0; d < 10; d++) {
            std::string file = ctx.digitsFolder + "/" + std::to_string(d) + ".json";
            if (!ReadDigitFile(file, digits[d]) || digits[d].size() <= (size_t)TESK_HELD_OUT)
                return Fail("the handwritten digits \"" + file + "\" cannot be read");
        }
        auto sound = [](const RoadBox &b) { return b.w > 0 && b.h > 0 && b.x >= 0 && b.y >= 0 && b.page >= 1; };
        bool boxesSound = sound(ctx.keyBox);
        for (auto &q : ctx.markBoxes)
            for (const RoadBox &b : q)
                boxesSound &= sound(b);
        for (auto &e : ctx.digitBoxes)
            for (const RoadBox &b : e)
                boxesSound &= sound(b);
        if (!boxesSound)
            return Fail("the sheet's boxes are not all given (a box without a size or a page)");
        if (ctx.scannerFolder.empty())
            ctx.scannerFolder = ctx.work + "\\scanner";
        CreateDirectoryA(ctx.scannerFolder.c_str(), nullptr);
        if (!Exists(ctx.scannerFolder))
            return Fail("the scanner's source folder \"" + ctx.scannerFolder + "\" cannot be made");
        if (!TestFilesOf(ctx.scannerFolder, "*.bmp").empty() || !TestFilesOf(ctx.scannerFolder, "*.tif*").empty())
            return Fail("the scanner's source folder \"" + ctx.scannerFolder + "\" already holds pages");
        folder = ctx.work + "\\fill";
        staging = folder + "\\pages";
        aside = ctx.work + "\\aside";
        CreateDirectoryA(folder.c_str(), nullptr);
        if (ctx.artefacts.empty())
            ctx.artefacts = ctx.work + "\\artefacts";
        CreateDirectoryA(ctx.artefacts.c_str(), nullptr);
        if (!FreshFolder(folder) || !FreshFolder(staging) || !FreshFolder(aside) || !Exists(ctx.artefacts))
            return Fail("the step's folders under \"" + ctx.work + "\" cannot be made");
        return true;
    }

    // The answer key: per sheet its key, one choice per question, the held-out digits' values, and two
    // sheets fed upside down (one in a BMP file, one in a TIFF file).
    void MakeAnswers(std::mt19937 &rng)
    {
        ctx.answers.assign(ROAD_SHEETS, RoadAnswer());
        std::uniform_int_distribution<int> choice(1, ROAD_CHOICES), digit(0, 9);
        for (int s = 0; s < ROAD_SHEETS; s++) {
            RoadAnswer &a = ctx.answers[s];
            char key[8];
            snprintf(key, sizeof key, "%04d", s + 1);
            a.key = key;
            for (int &c : a.choice)
                c = choice(rng);
            for (auto &e : a.digits)
                for (int &d : e)
                    d = digit(rng);
        }
        int inTiff = std::uniform_int_distribution<int>(kTiffFirst[0], kTiffLast[0])(rng);
        int inBmp = std::uniform_int_distribution<int>(1, kTiffFirst[0] - 1)(rng);
        ctx.answers[inTiff - 1].upsideDown = ctx.answers[inBmp - 1].upsideDown = true;
    }

    bool Render()
    {
        std::string out = RoadUnixPath(folder);
        std::string command =
            "pdftoppm -r 300 -mono " + TestShellWord(RoadUnixPath(ctx.sheetPdf)) + " " + TestShellWord(out + "/R");
        if (!TestRunHost(command, out))
            return Fail("pdftoppm did not end: " + command);
        rendered = TestFilesOf(folder, "R-*.pbm");
        if (rendered.empty())
            return Fail("pdftoppm rendered no page of \"" + ctx.sheetPdf + "\"");
        if (rendered.size() % ROAD_SHEETS != 0)
            return Fail("the sheet PDF has " + std::to_string(rendered.size()) +
                        " pages, no whole number of pages for " + std::to_string(ROAD_SHEETS) + " sheets");
        pagesPerSheet = (int)rendered.size() / ROAD_SHEETS;
        int highest = ctx.keyBox.page;
        for (auto &q : ctx.markBoxes)
            for (const RoadBox &b : q)
                highest = std::max(highest, b.page);
        for (auto &e : ctx.digitBoxes)
            for (const RoadBox &b : e)
                highest = std::max(highest, b.page);
        if (highest > pagesPerSheet)
            return Fail("a box stands on page " + std::to_string(highest) + " of a sheet printed on " +
                        std::to_string(pagesPerSheet) + " page(s)");
        return true;
    }

    // One printed sheet left unfilled and scanned straight, as an office scans it once to register the
    // sheet's corner marks before its first run.
    bool Blank()
    {
        Page printed;
        OcrCornerMarks marks;
        if (!Load(0, 1, printed, marks))
            return false;
        ctx.blankPage = folder + "\\BLANK.BMP";
        if (!WriteBmp(ctx.blankPage, printed))
            return Fail("the blank page cannot be written in \"" + folder + "\"");
        return true;
    }

    // The rendered page (of the sheet, from 0; its page from 1) with its corner marks found.
    bool Load(int sheet, int page, Page &p, OcrCornerMarks &marks)
    {
        const std::string &name = rendered[(size_t)sheet * pagesPerSheet + page - 1];
        if (!ReadPbm(folder + "\\" + name, p))
            return Fail("the rendered page " + name + " cannot be read");
        if (p.width < Px(100) || p.height < Px(100))
            return Fail("the rendered page " + name + " is too small for a sheet");
        OcrImage image = p.Image();
        if (OcrAnalysePage(&image, 2) != 0 || g_ocrMarks.topLeftX < 0 || g_ocrMarks.topRightX < 0)
            return Fail("the rendered page " + name + " has no corner marks at its top");
        marks = g_ocrMarks;
        return true;
    }

    Rect Locate(const Page &p, const RoadBox &b)
    {
        bool found = false;
        Rect r = LocateBox(p, b, &found);
        boxes++;
        framed += found;
        return r;
    }

    // Marks and digits of the answer written on the sheet's page.
    void FillIn(Page &p, int page, const RoadAnswer &a, std::mt19937 &rng)
    {
        for (int q = 0; q < ROAD_QUESTIONS; q++) {
            const RoadBox &b = ctx.markBoxes[q][a.choice[q] - 1];
            if (b.page == page)
                Pencil(p, Inside(Locate(p, b)), rng);
        }
        std::uniform_int_distribution<int> sample(0, TESK_HELD_OUT - 1);
        for (int e = 0; e < ROAD_ENTRIES; e++)
            for (int k = 0; k < ROAD_DIGITS; k++) {
                const RoadBox &b = ctx.digitBoxes[e][k];
                const std::vector<std::vector<float>> &file = digits[a.digits[e][k]];
                // Only the last TESK_HELD_OUT digits of a file are written: training never read them.
                const std::vector<float> &grey = file[file.size() - TESK_HELD_OUT + sample(rng)];
                if (b.page == page)
                    Write(p, Inside(Locate(p, b)), grey, rng);
            }
    }

    // A copy of the filled page to look at, as a 1-bit BMP in the artefacts folder.
    bool Keep(Page &p, const std::string &name)
    {
        if (!WriteBmp(ctx.artefacts + "\\" + name + ".bmp", p))
            return Fail("the copy of " + name + " cannot be written in \"" + ctx.artefacts + "\"");
        return true;
    }

    bool Sheets(std::mt19937 &rng)
    {
        int number = 1; // pages in the scanner's order
        std::vector<Page> tiff;
        std::string tiffName;
        for (int s = 0; s < ROAD_SHEETS; s++) {
            const RoadAnswer &a = ctx.answers[s];
            bool inTiff = false;
            for (size_t t = 0; t < sizeof kTiffFirst / sizeof kTiffFirst[0]; t++)
                inTiff |= s + 1 >= kTiffFirst[t] && s + 1 <= kTiffLast[t];
            for (int page = 1; page <= pagesPerSheet; page++, number++) {
                Page printed;
                OcrCornerMarks marks;
                if (!Load(s, page, printed, marks))
                    return false;
                FillIn(printed, page, a, rng);
                Page scan = Spoil(printed, marks, a.upsideDown, rng);
                char name[32];
                snprintf(name, sizeof name, "fill_%s_%d", a.key.c_str(), page);
                if (!Keep(scan, pagesPerSheet == 1 ? "fill_" + a.key : name))
                    return false;
                snprintf(name, sizeof name, "P%03d", number);
                if (inTiff) {
                    if (tiff.empty())
                        tiffName = std::string(name) + ".TIF";
                    tiff.push_back(std::move(scan));
                } else if (!WriteBmp(staging + "\\" + name + ".BMP", scan))
                    return Fail(std::string("the page ") + name + ".BMP cannot be written in \"" + staging + "\"");
            }
            bool lastOfTiff = false;
            for (int last : kTiffLast)
                lastOfTiff |= s + 1 == last;
            if (lastOfTiff) {
                if (!WriteTiff(staging + "\\" + tiffName, tiff))
                    return Fail("the page file " + tiffName + " cannot be written in \"" + staging + "\"");
                tiff.clear();
            }
        }
        return true;
    }

    // The second run's pages, kept aside: a filled page whose printed key is erased, and a page of another
    // sheet, one printed without corner marks.
    bool BadPages(std::mt19937 &rng)
    {
        RoadAnswer filled = ctx.answers[0];
        Page blank;
        OcrCornerMarks marks;
        if (!Load(0, ctx.keyBox.page, blank, marks))
            return false;
        if (EraseInside(blank, Locate(blank, ctx.keyBox)) == 0)
            return Fail("no printed key was found in the key box of the first sheet to erase");
        FillIn(blank, ctx.keyBox.page, filled, rng);
        Page scan = Spoil(blank, marks, false, rng);
        if (!WriteBmp(aside + "\\B01.BMP", scan) || !Keep(scan, "bad_blank_key"))
            return Fail("the blank-key page cannot be written in \"" + aside + "\"");
        ctx.badPages.push_back({"B01.BMP", "blank key", aside + "\\B01.BMP"});

        Page other;
        if (!Load(1, 1, other, marks))
            return false;
        const int around = Px(3);
        other.Fill(marks.topLeftX - around, marks.topLeftY - around, 2 * around + Px(2), 2 * around + Px(2), false);
        other.Fill(marks.topRightX - around - Px(2), marks.topRightY - around, 2 * around + Px(2), 2 * around + Px(2),
                   false);
        OcrImage image = other.Image();
        OcrAnalysePage(&image, 2);
        if (g_ocrMarks.topLeftX >= 0 || g_ocrMarks.topRightX >= 0 || g_ocrMarks.bottomRightX >= 0)
            return Fail("the corner marks of the page without marks could not be erased");
        FillIn(other, 1, ctx.answers[1], rng);
        scan = Spoil(other, marks, false, rng);
        if (!WriteBmp(aside + "\\B02.BMP", scan) || !Keep(scan, "bad_no_marks"))
            return Fail("the page without marks cannot be written in \"" + aside + "\"");
        ctx.badPages.push_back({"B02.BMP", "another sheet without marks", aside + "\\B02.BMP"});
        return true;
    }

    // The pages made go into the scanner's source folder only once all of them are whole.
    bool Deliver(int *bmps, int *tiffs)
    {
        std::vector<std::string> names = TestFilesOf(staging, "P*.*");
        *bmps = *tiffs = 0;
        for (const std::string &name : names) {
            if (!MoveFileExA((staging + "\\" + name).c_str(), (ctx.scannerFolder + "\\" + name).c_str(),
                             MOVEFILE_COPY_ALLOWED))
                return Fail("the page " + name + " cannot be moved into \"" + ctx.scannerFolder + "\"");
            (name.find(".TIF") != std::string::npos ? *tiffs : *bmps) += 1;
        }
        return true;
    }
};

} // namespace

int RoadFill(RoadContext &ctx)
{
    RoadBeginStep(ctx, "fill");
    Filler fill(ctx);
    ctx.answers.clear();
    ctx.badPages.clear();
    std::mt19937 rng(ctx.seed);
    int bmps = 0, tiffs = 0;
    bool ok = fill.Check();
    if (ok)
        fill.MakeAnswers(rng);
    ok = ok && fill.Render() && fill.Blank() && fill.Sheets(rng) && fill.BadPages(rng) && fill.Deliver(&bmps, &tiffs);
    if (!ok)
        return RoadEndStep(ctx, false, fill.error);
    std::string upside;
    for (const RoadAnswer &a : ctx.answers)
        if (a.upsideDown)
            upside += (upside.empty() ? "" : " and ") + a.key;
    char result[512];
    snprintf(result, sizeof result,
             "%d sheets on %d pages: %d BMP and %d TIFF files; upside down %s; %d of %d boxes found at their printed "
             "frames (the rest written where the sheet says); %d bad pages kept aside",
             ROAD_SHEETS, ROAD_SHEETS * fill.pagesPerSheet, bmps, tiffs, upside.c_str(), fill.framed, fill.boxes,
             (int)ctx.badPages.size());
    return RoadEndStep(ctx, true, result);
}

namespace
{
// Where a set of boxes stands on the page: the shift (pixels) of the whole set within reach of the place
// given that puts the most ink on the boxes' sides (a printed frame, or only its corners, lies there). The
// first pass steps 6 pixels with a band wide enough to meet a thin line between its steps.
void LocateSet(const Page &p, const std::vector<RoadPen> &pens, int reach, int &bestX, int &bestY)
{
    const int fine = 6, margin = reach + fine + 3;
    std::vector<InkRuns> inks;
    for (const RoadPen &pen : pens)
        inks.emplace_back(p, Px(pen.box.x) - margin, Px(pen.box.y) - margin, Px(pen.box.w) + 2 * margin + 1,
                          Px(pen.box.h) + 2 * margin + 1);
    bestX = bestY = 0;
    for (int step : {fine, 1}) {
        int fromX = bestX, fromY = bestY, span = step == fine ? reach : fine, band = step == fine ? 3 : 1;
        long best = -1;
        for (int dy = -span; dy <= span; dy += step)
            for (int dx = -span; dx <= span; dx += step) {
                long ink = 0;
                for (size_t i = 0; i < pens.size(); i++) {
                    const RoadBox &b = pens[i].box;
                    ink += FrameInk(inks[i], Px(b.x) + fromX + dx, Px(b.y) + fromY + dy, Px(b.w), Px(b.h), band).Sum();
                }
                if (ink > best) {
                    best = ink;
                    bestX = fromX + dx;
                    bestY = fromY + dy;
                }
            }
    }
}
} // namespace

// The page as a scanner set to a lower resolution gives it: a pixel is black where at least two of the
// page's pixels it covers are.
Page Resample(const Page &src, int dpi)
{
    if (dpi >= kDpi)
        return src;
    double f = (double)kDpi / dpi;
    Page out;
    out.Create((int)(src.width / f), (int)(src.height / f));
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++) {
            int ink = 0, x0 = (int)(x * f), y0 = (int)(y * f), x1 = (int)((x + 1) * f - 0.01),
                y1 = (int)((y + 1) * f - 0.01);
            for (int j = y0; j <= y1; j++)
                for (int i = x0; i <= x1; i++)
                    ink += src.Get(i, j);
            if (ink >= 2)
                out.Set(x, y);
        }
    return out;
}

int RoadFillPage(const std::string &pbm, const std::vector<RoadPen> &pens, const std::string &digitsFolder,
                 unsigned seed, int dpi, const std::string &bmp, std::string &why)
{
    static std::vector<std::vector<float>> digits[10]; // read once: the files are large
    for (int d = 0; d < 10; d++) {
        std::string file = digitsFolder + "/" + std::to_string(d) + ".json";
        if (digits[d].empty() && (!ReadDigitFile(file, digits[d]) || digits[d].size() <= (size_t)TESK_HELD_OUT)) {
            digits[d].clear();
            why = "the handwritten digits \"" + file + "\" cannot be read";
            return -1;
        }
    }
    Page page;
    if (!ReadPbm(pbm, page) || page.width < Px(100) || page.height < Px(100)) {
        why = "the rendered page " + pbm + " cannot be read as a sheet";
        return -1;
    }
    OcrImage image = page.Image();
    if (OcrAnalysePage(&image, 2) != 0 || g_ocrMarks.topLeftX < 0 || g_ocrMarks.topRightX < 0) {
        why = "the rendered page " + pbm + " has no corner marks at its top";
        return -1;
    }
    OcrCornerMarks marks = g_ocrMarks;
    int shiftX = 0, shiftY = 0;
    LocateSet(page, pens, Px(3), shiftX, shiftY);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> sample(0, TESK_HELD_OUT - 1);
    for (const RoadPen &pen : pens) {
        RoadBox at = pen.box;
        at.x += shiftX / kPxPerMm;
        at.y += shiftY / kPxPerMm;
        bool framed = false;
        Rect inside = Inside(LocateBox(page, at, &framed));
        if (pen.digit < 0) {
            Pencil(page, inside, rng);
        } else {
            const std::vector<std::vector<float>> &file = digits[pen.digit % 10];
            Write(page, inside, file[file.size() - TESK_HELD_OUT + sample(rng)], rng);
        }
    }
    Page scan = Resample(pens.empty() ? page : Spoil(page, marks, false, rng), dpi); // a blank one straight
    if (!WriteBmp(bmp, scan, std::min(dpi, kDpi))) {
        why = "the page " + bmp + " cannot be written";
        return -1;
    }
    return 0;
}
