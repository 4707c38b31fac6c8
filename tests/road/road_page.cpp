// A printed PDF read back through pdfinfo, pdftotext and pdftoppm on the host.
#include "tests/road/road_page.h"
#include "framework/paint/drw_sheet.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>
#include <winspool.h>

// Makes a printed PDF measurable: it yields the page count, text, word positions and 1-bit
// bitmaps, and works out where a sheet's box should land on the paper. RoadPdf runs each host tool
// when first asked and keeps what it got, so the PDF must not change during the object's life.
// Render hands a bitmap file to RoadPage::Load, and the ink tests then read its pixels through
// Black. The scratch file names are fixed, so two RoadPdf objects sharing a folder overwrite each
// other's files.
bool RoadPage::Load(const std::string &bytes)
{
    int w = 0, h = 0, consumed = 0;
    if (sscanf(bytes.c_str(), "P4 %d %d%n", &w, &h, &consumed) != 2 || w < 1 || h < 1)
        return false;
    // Rows are padded to whole bytes, so 2481 pixels take 311. The pixels begin after the single
    // whitespace byte that ends the header.
    size_t row = (size_t)(w + 7) / 8, at = (size_t)consumed + 1;
    if (bytes.size() < at + row * h)
        return false;
    // Set only after all checks, so a failed load keeps the previous page.
    width = w, height = h, rowBytes = row;
    bits.assign(bytes.begin() + at, bytes.begin() + at + row * h);
    return true;
}

bool RoadPage::Black(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // The leftmost pixel is the highest bit: x = 10 is byte 1, shifted right by 5.
    return (bits[rowBytes * y + x / 8] >> (7 - x % 8)) & 1;
}

bool RoadPage::InkCentre(double xMm, double yMm, double half, double &cx, double &cy) const
{
    const double px = DPI / 25.4;
    long n = 0;
    double sx = 0, sy = 0;
    for (int y = (int)((yMm - half) * px); y < (int)((yMm + half) * px); y++)
        for (int x = (int)((xMm - half) * px); x < (int)((xMm + half) * px); x++)
            if (Black(x, y)) {
                n++;
                sx += x;
                sy += y;
            }
    // One square millimetre is about 139.5 pixels at 300 dpi, so 140 black ones are needed. On
    // false, cx and cy stay untouched.
    if (n < px * px)
        return false;
    cx = sx / n / px;
    cy = sy / n / px;
    return true;
}

bool RoadPage::InkInRect(double x1, double y1, double x2, double y2) const
{
    const double px = DPI / 25.4;
    // Both ends are included, so a strip thinner than a pixel still tests one row or column.
    for (int y = (int)(y1 * px); y <= (int)(y2 * px); y++)
        for (int x = (int)(x1 * px); x <= (int)(x2 * px); x++)
            if (Black(x, y))
                return true;
    return false;
}

bool RoadPage::FrameAt(const RoadBox &b, double t, bool empty) const
{
    // A dashed frame has its ink somewhere along each edge, not always in its middle.
    bool left = InkInRect(b.x - t, b.y + t, b.x + t, b.y + b.h - t);
    // Each strip stops t short of the corners, so the ink of a neighbouring edge cannot pass for
    // this one.
    bool right = InkInRect(b.x + b.w - t, b.y + t, b.x + b.w + t, b.y + b.h - t);
    bool top = InkInRect(b.x + t, b.y - t, b.x + b.w - t, b.y + t);
    bool bottom = InkInRect(b.x + t, b.y + b.h - t, b.x + b.w - t, b.y + b.h + t);
    bool inside = empty && InkInRect(b.x + b.w / 4, b.y + b.h / 4, b.x + 3 * b.w / 4, b.y + 3 * b.h / 4);
    return left && right && top && bottom && !inside;
}

int RoadPdf::Pages()
{
    if (pages != -2)
        return pages;
    // -2 means not asked yet. Setting -1 first makes a failure final: later calls return it
    // without running pdfinfo again.
    pages = -1;
    std::string info = scratch + "/road_pdfinfo.txt";
    if (!TestRunHost("pdfinfo " + TestShellWord(pdf) + " > " + TestShellWord(info), scratch))
        return pages;
    std::string text = TestReadFile(TestHostPath(info));
    size_t at = text.find("Pages:");
    if (at != std::string::npos)
        pages = atoi(text.c_str() + at + 6);
    return pages;
}

std::string RoadPdf::Text(int page)
{
    if (texts.empty()) {
        std::string out = scratch + "/road_pdftext.txt";
        if (!TestRunHost("pdftotext " + TestShellWord(pdf) + " " + TestShellWord(out), scratch))
            return "";
        std::string all = TestReadFile(TestHostPath(out)), current;
        for (char c : all) {
            // A form feed ends each page. An empty page is stored too, which keeps texts[page - 1]
            // on the right page.
            if (c == '\f') {
                texts.push_back(current);
                current.clear();
            } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                current += c;
        }
        if (!current.empty())
            texts.push_back(current);
    }
    return page >= 1 && page <= (int)texts.size() ? texts[page - 1] : "";
}

std::string RoadPdf::TextIn(int page, const RoadBox &box)
{
    if (words.empty()) {
        std::string out = scratch + "/road_pdfwords.html";
        if (!TestRunHost("pdftotext -bbox " + TestShellWord(pdf) + " " + TestShellWord(out), scratch))
            return "";
        // <page ...> starts a page; <word xMin=".." yMin=".." xMax=".." yMax="..">text</word> in points.
        std::string all = TestReadFile(TestHostPath(out));
        for (size_t at = 0; (at = all.find('<', at)) != std::string::npos; at++) {
            if (all.compare(at, 6, "<page ") == 0)
                words.emplace_back();
            else if (all.compare(at, 6, "<word ") == 0 && !words.empty()) {
                double x1, y1, x2, y2;
                size_t open = all.find('>', at), close = all.find("</word>", at);
                if (open == std::string::npos || close == std::string::npos ||
                    sscanf(all.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x1, &y1, &x2,
                           &y2) != 4)
                    continue;
                // A point is 1/72 inch: a word from 72 to 144 points has its middle at 108, or
                // 38.1 mm.
                const double mm = 25.4 / 72;
                words.back().push_back(
                    {(x1 + x2) / 2 * mm, (y1 + y2) / 2 * mm, all.substr(open + 1, close - open - 1)});
            }
        }
    }
    if (page < 1 || page > (int)words.size())
        return "";
    std::vector<Word> inside;
    for (const Word &w : words[page - 1])
        if (w.x >= box.x - 1 && w.x <= box.x + box.w + 1 && w.y >= box.y - 1 && w.y <= box.y + box.h + 1)
            inside.push_back(w);
    // Only x decides the order, so words on different lines within the box are mixed together.
    std::sort(inside.begin(), inside.end(), [](const Word &a, const Word &b) { return a.x < b.x; });
    std::string text;
    for (const Word &w : inside)
        text += w.text;
    return text;
}

bool RoadPdf::Render(int page, RoadPage &out)
{
    std::string prefix = scratch + "/road_page";
    // One run renders all pages, and later calls only load their file. A failed run is tried
    // again.
    if (!rendered) {
        rendered = TestRunHost("pdftoppm -r 300 -mono " + TestShellWord(pdf) + " " + TestShellWord(prefix), scratch);
        if (!rendered)
            return false;
    }
    // pdftoppm numbers the pages with as many digits as the last page number has.
    int count = std::max(Pages(), page), digits = 1;
    // With 12 pages, page 3 is in "-03.pbm". Taking the larger of count and page covers a Pages()
    // of -1.
    for (int n = count; n >= 10; n /= 10)
        digits++;
    char file[32];
    snprintf(file, sizeof file, "-%0*d.pbm", digits, page);
    return out.Load(TestReadFile(TestHostPath(prefix + file)));
}

bool PrinterOffset(double &x, double &y)
{
    char printer[256];
    DWORD size = sizeof printer;
    if (!GetDefaultPrinterA(printer, &size))
        return false;
    HDC dc = CreateDCA("WINSPOOL", printer, nullptr, nullptr);
    if (!dc)
        return false;
    // The offset comes in device pixels: 100 at 600 dpi is 4.23 mm.
    x = GetDeviceCaps(dc, PHYSICALOFFSETX) * 25.4 / GetDeviceCaps(dc, LOGPIXELSX);
    y = GetDeviceCaps(dc, PHYSICALOFFSETY) * 25.4 / GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    return true;
}

RoadBox PrintedBox(const CtlEntry &e, int n, const RoadPrintPlace &place)
{
    int row = 0, column = 0;
    DrwSheetBoxCell(e, n, &row, &column);
    double gap = e.boxSize > 0 ? e.boxSize : 0;
    // For type 'Z' the width spans the whole row of boxes: 32 units with 3 boxes and a gap of 1
    // give (32 - 2) / 3 = 10 each, starting 11 apart.
    double width = e.type == 'Z' && e.length > 0 ? (e.widthUnits - (e.length - 1) * gap) / e.length : e.widthUnits;
    double left = e.x / 4.0 + column * (width + gap), top = e.y / 4.0 + row * (e.heightUnits + e.rowGap);
    RoadBox box;
    // The shift is scaled but the printer's offset is not: left 20, shift 5, scale 50 and offset 4
    // give 16.5.
    box.x = place.offsetX + (left + place.shiftX) * place.scale / 100.0;
    box.y = place.offsetY + (top + place.shiftY) * place.scale / 100.0;
    box.w = width * place.scale / 100.0;
    box.h = e.heightUnits * place.scale / 100.0;
    return box;
}
