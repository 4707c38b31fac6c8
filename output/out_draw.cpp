// Lines, boxes, guide frames, marks, ruled lines and corner marks on the output device. Each primitive
// creates its pen or brush, selects it, draws, selects the previous object back and deletes its own.
// Reads g_out and the report margins; owns the pen style, sheet mode and mark shift of g_out.
#include "common/scoped.h"
#include "output/out_draw.h"
#include "framework/paint/drw.h"
#include "framework/screen/sht_view.h"
#include "output/out_dev.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>

constexpr int OUT_DASH_WIDTH = 10;

// An object selected into the output DC for one primitive.
struct OutSelect : ScopedSelect {
    explicit OutSelect(HGDIOBJ object, bool owned = true) : ScopedSelect(g_out.dc, object, owned) {}
};

static bool OutPrinting() { return g_out.mode == OUT_PRINTER; }
static int OutU() { return g_out.factor > 0 ? g_out.factor : 1; }
static int OutMarginX() { return g_rpt.leftMargin * OUT_UNITS_PER_MM - g_out.xShift; }
static int OutMarginY() { return g_rpt.topMargin * OUT_UNITS_PER_MM; }
static HPEN OutPen(int style, int width, int colour) { return CreatePen(style, width, DrwColorRgb(colour)); }

// A geometric pen of a user dash.
static HPEN OutDashPen(int width, int colour, DWORD on, DWORD off)
{
    LOGBRUSH brush = {BS_SOLID, DrwColorRgb(colour), 0};
    DWORD dash[2] = {on, off};
    return ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, width, &brush, 2, dash);
}

static void OutSegment(int x1, int y1, int x2, int y2)
{
    MoveToEx(g_out.dc, x1, y1, nullptr);
    LineTo(g_out.dc, x2, y2);
}

// A device-unit point with the scaled margins added and the y sign applied.
static POINT OutScaled(int x, int y) { return {x + OutMarginX() * OutU(), (y + OutMarginY() * OutU()) * g_out.ySign}; }

POINT OutScaledPoint(int x, int y) { return OutScaled(x, y); }

// A layout-unit point with the margins added: times u and the y sign on the printer, plus extra in preview.
static POINT OutLayout(int x, int y, int extra)
{
    x += OutMarginX(), y += OutMarginY();
    if (OutPrinting())
        return {x * OutU(), y * OutU() * g_out.ySign};
    return {x + extra, y + extra};
}

void OutSetPenStyle(int style) { g_out.penStyle = style; }
void OutSetSheetMode(int mode) { g_out.sheetMode = mode; }
void OutSetMarkShift(int xShift, int yShift)
{
    g_out.markShiftX = xShift;
    g_out.markShiftY = yShift;
}

void OutRectLines(int x1, int y1, int x2, int y2)
{
    if (!g_out.dc)
        return;
    OutSegment(x1, y1, x2, y1);
    OutSegment(x2, y1, x2, y2);
    OutSegment(x2, y2, x1, y2);
    OutSegment(x1, y2, x1, y1);
}

void OutOpenCornerRect(int x1, int y1, int x2, int y2)
{
    if (!g_out.dc)
        return;
    OutSegment(x1 + 50, y1, x2 - 30, y1);
    OutSegment(x1 + 50, y2, x2 - 30, y2);
    OutSegment(x1, y1 - 70, x1, y2 + 70);
    OutSegment(x2, y1 - 70, x2, y2 + 70);
}

// The dashed guide of plain sheets between two drawn points: a vertical line, or sides short of the corners.
static void OutDashedGuide(POINT a, POINT b, int colour)
{
    OutSelect pen(OutDashPen(OUT_DASH_WIDTH, colour, 20, 60));
    if (!OutPrinting())
        return; // the preview shows no guides
    if (a.x == b.x)
        OutSegment(a.x, a.y, b.x, b.y);
    else
        OutOpenCornerRect(a.x, a.y, b.x, b.y);
}

void OutGuideFrameUnits(int x1, int y1, int x2, int y2, int colour)
{
    if (!ShtPlainColour(colour)) {
        OutFrame(x1, y1, x2, y2, 1, colour);
        return;
    }
    OutDashedGuide(OutLayout(x1, y1, 0), OutLayout(x2, y2, 0), colour);
}

void OutGuideFrame(int x1, int y1, int x2, int y2, int width, int colour)
{
    if (!ShtPlainColour(colour)) {
        OutSetPenStyle(0);
        OutSolidBox(x1, y1, x2, y2, width, colour);
        return;
    }
    OutDashedGuide(OutScaled(x1, y1), OutScaled(x2, y2), colour);
}

void OutFrameBox(int x1, int y1, int x2, int y2, int style, int colour)
{
    if (style == 2) {
        OutSetPenStyle(0);
        OutSolidBox(x1, y1, x2, y2, 1, colour);
        return;
    }
    OutGuideFrame(x1, y1, x2, y2, 1, colour);
}

void OutSolidBox(int x1, int y1, int x2, int y2, int width, int colour)
{
    OutSelect pen(OutPen(g_out.penStyle, OUT_DASH_WIDTH * width, colour));
    POINT a = OutScaled(x1, y1), b = OutScaled(x2, y2);
    OutRectLines(a.x, a.y, b.x, b.y);
}

void OutFrame(int x1, int y1, int x2, int y2, int type, int colour)
{
    POINT a = OutLayout(x1, y1, 10), b = OutLayout(x2, y2, 10);
    if (OutPrinting()) {
        OutSelect pen(OutPen(g_out.penStyle, g_out.penStyle == 2 ? 0 : type, colour));
        OutRectLines(a.x, a.y, b.x, b.y);
        return;
    }
    OutSelect pen(OutPen(g_out.penStyle, 1, colour));
    if (type > 0)
        OutRectLines(a.x, a.y, b.x, b.y);
    if (type > 1)
        OutRectLines(a.x - 1, a.y - 1, b.x - 1, b.y - 1);
    if (type > 2)
        OutRectLines(a.x + 1, a.y + 1, b.x + 1, b.y + 1);
}

void OutFillRect(int x1, int y1, int x2, int y2, int corner, int penStyle, int colour, int hatch, int fill)
{
    if (!g_out.dc)
        return;
    OutSelect pen(OutPen(penStyle, 1, colour));
    HBRUSH brush = nullptr;
    if (hatch >= 0 && hatch <= 5)
        brush = CreateHatchBrush(hatch, DrwColorRgb(fill));
    else if (hatch == 6)
        brush = CreateSolidBrush(DrwColorRgb(fill));
    OutSelect fillBrush(brush);
    POINT a = OutScaled(x1, y1), b = OutScaled(x2, y2);
    if (corner > 0)
        RoundRect(g_out.dc, a.x, a.y, b.x, b.y, corner, corner);
    else
        Rectangle(g_out.dc, a.x, a.y, b.x, b.y);
}

// A sheet pixel with the margin offset, in device units: (value + offset) x u / grid unit - 5 mm.
static int OutSheetUnits(int value, int offset)
{
    int grid = ShtGridUnit() > 0 ? ShtGridUnit() : 4;
    double scaled = (double)(value + offset) * OutU() / grid;
    return (int)(scaled < 0 ? scaled - 0.5 : scaled + 0.5) - OUT_UNITS_PER_MM * OutU();
}

void OutRuledLine(int x1, int y1, int x2, int y2, int type, int colour)
{
    if (!g_out.dc)
        return;
    int width = type >= 2 ? 32 : 14; // 0.14 mm and 0.32 mm in the sheet scale; thicker lines as type 2
    HPEN pen = g_out.penStyle == 2 ? OutDashPen(width, colour, 30, 50) : OutPen(g_out.penStyle, width, colour);
    OutSelect selected(pen);
    int ax = OutSheetUnits(x1, OutMarginX()), bx = OutSheetUnits(x2, OutMarginX());
    int ay = OutSheetUnits(y1, OutMarginY()) * g_out.ySign, by = OutSheetUnits(y2, OutMarginY()) * g_out.ySign;
    if (ax == bx || ay == by)
        OutSegment(ax, ay, bx, by);
    else
        OutRectLines(ax, ay, bx, by);
}

// A sheet offset in millimetres: the shift over the grid divisor minus 5, or -5 without a shift. The sheet
// grid stands in for a divisor of 0 (outside the O scale).
static int OutSheetShift(int shift)
{
    int grid = g_out.gridDivisor > 0 ? g_out.gridDivisor : 4;
    return shift ? shift / grid - 5 : -5;
}

void OutCornerMark(int x, int y, int side)
{
    if (!g_out.dc)
        return;
    int u = OutU();
    int left = (x + OutSheetShift(g_out.markShiftX)) * u, top = (y + OutSheetShift(g_out.markShiftY)) * u;
    OutSelect pen(GetStockObject(NULL_PEN), false);
    OutSelect brush(GetStockObject(BLACK_BRUSH), false);
    Rectangle(g_out.dc, left, top * g_out.ySign, left + side * u, (top + side * u) * g_out.ySign);
}

void OutDot(int x, int y) { OutSegment(x - 1, y, x, y); }

void OutDotMark(int x, int y1, int y2, int small, int colour)
{
    if (!OutPrinting() || g_out.sheetMode == 2)
        return;
    OutSelect pen(OutPen(g_out.penStyle, small ? 30 : 22, colour));
    x += OutMarginX();
    int s = g_out.ySign;
    for (int y : {y1 + OutMarginY(), y2 + OutMarginY()}) {
        if (small) {
            OutDot(x, y * s);
            continue;
        }
        OutDot(x, (y - 30) * s);
        OutDot(x + 30, y * s);
        OutDot(x, (y + 30) * s);
        OutDot(x - 30, y * s);
    }
}

static void OutHollowEllipse(int x1, int y1, int x2, int y2)
{
    OutSelect brush(GetStockObject(NULL_BRUSH), false);
    Ellipse(g_out.dc, x1, y1, x2, y2);
}

void OutDoubleEllipse(int x1, int y1, int x2, int y2, int colour)
{
    if (!g_out.dc)
        return;
    OutSelect pen(OutPen(PS_SOLID, 1, colour));
    int s = g_out.ySign;
    OutHollowEllipse(x1, y1 * s, x2, y2 * s);
    OutHollowEllipse(x1 + 3, (y1 + 3) * s, x2 - 3, (y2 - 3) * s);
}

// The pale shade of a sheet colour in which the writing guides print.
static int OutGuideShade(int colour)
{
    if (colour == 41 || colour == 42)
        return 43;
    if (colour == 44 || colour == 45)
        return 46;
    if (colour == 47 || colour == 48)
        return 49;
    return 0;
}

void OutGuideMarks(int x1, int y1, int x2, int y2, int style, int colour)
{
    if (!g_out.dc)
        return;
    int shade = OutGuideShade(colour), u = OutU();
    OutSetPenStyle(0);
    int centre = (x1 + x2 + 1) / 2, top = y1 + u, bottom = y2 - u;
    int diameter = (bottom - top) / 2;
    if (style != 1) {
        OutDoubleEllipse(centre - diameter / 2, top, centre + diameter / 2, top + diameter, shade);
        OutDoubleEllipse(centre - diameter / 2, top + diameter, centre + diameter / 2, top + 2 * diameter, shade);
    }
    RptColorRect(centre - 2, top, centre + 2, bottom, shade);
}

void OutMarkOval(int x1, int y1, int x2, int y2, int colour)
{
    if (!g_out.dc)
        return;
    int u = OutU(), short3 = 3 * u;
    x1 += OutMarginX(), x2 += OutMarginX(), y1 += OutMarginY(), y2 += OutMarginY();
    if (x2 - x1 >= y2 - y1) {
        int centre = (y1 + y2) / 2;
        y1 = centre - short3 / 2, y2 = y1 + short3;
    } else {
        int centre = (x1 + x2) / 2;
        x1 = centre - short3 / 2, x2 = x1 + short3;
    }
    int s = g_out.ySign;
    if (colour == 100) {
        OutSelect pen(OutPen(PS_SOLID, 1, 0));
        OutSelect brush(GetStockObject(BLACK_BRUSH), false);
        int corner = short3 - 62;
        RoundRect(g_out.dc, x1 + 31, (y1 + 31) * s, x2 - 31, (y2 - 31) * s, corner, corner);
        return;
    }
    OutSelect pen(OutPen(PS_SOLID, 1, colour));
    OutSelect brush(GetStockObject(NULL_BRUSH), false);
    RoundRect(g_out.dc, x1, y1 * s, x2, y2 * s, short3, short3);
    RoundRect(g_out.dc, x1 + 12, (y1 + 12) * s, x2 - 12, (y2 - 12) * s, short3 - 24, short3 - 24);
}

void OutEllipseMark(int x1, int y1, int x2, int y2, int colour)
{
    if (!g_out.dc)
        return;
    bool plain = ShtPlainColour(ShtPrintColour());
    OutSelect pen(OutPen(plain ? PS_DOT : PS_SOLID, 1, colour));
    OutSelect brush(GetStockObject(colour == 100 ? BLACK_BRUSH : NULL_BRUSH), false);
    x1 += OutMarginX(), x2 += OutMarginX(), y1 += OutMarginY(), y2 += OutMarginY();
    int s = g_out.ySign;
    Ellipse(g_out.dc, x1, y1 * s, x2, y2 * s);
    if (!plain)
        Ellipse(g_out.dc, x1 + 16, (y1 + 16) * s, x2 - 16, (y2 - 16) * s);
}

void OutFlatEllipse(int x1, int x2, int y, int colour)
{
    if (!g_out.dc)
        return;
    OutSelect pen(OutPen(g_out.penStyle, 1, colour));
    OutSelect brush(GetStockObject(NULL_BRUSH), false);
    x1 += OutMarginX(), x2 += OutMarginX(), y += OutMarginY();
    if (OutPrinting()) {
        int u = OutU(), middle = y * u * g_out.ySign;
        Ellipse(g_out.dc, x1 * u, middle + 15, x2 * u, middle - 15);
    } else {
        Ellipse(g_out.dc, x1, y, x2, y);
    }
}

// A point of the helpers in layout units times 5: on the printer (value x 5 - shift) x u, y times the y sign.
static POINT OutFifths(int x, int y, int shift)
{
    x *= OUT_UNITS_PER_MM, y *= OUT_UNITS_PER_MM;
    if (!OutPrinting())
        return {x, y};
    return {(x - shift) * OutU(), (y - shift) * OutU() * g_out.ySign};
}

// A box drawn 1 to 3 times: the box, then 1 unit up-left, then 1 unit down-right; a positive number in
// colour 1 at 10 x u right of and below its corner.
static void OutBoxTimes(POINT a, POINT b, int times, int number)
{
    if (times > 0)
        OutRectLines(a.x, a.y, b.x, b.y);
    if (times > 1)
        OutRectLines(a.x - 1, a.y - 1, b.x - 1, b.y - 1);
    if (times > 2)
        OutRectLines(a.x + 1, a.y + 1, b.x + 1, b.y + 1);
    if (number <= 0 || !g_out.dc)
        return;
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    int gap = 10 * OutU();
    SetBkMode(g_out.dc, TRANSPARENT);
    SetTextColor(g_out.dc, DrwColorRgb(1));
    TextOutA(g_out.dc, a.x + gap, a.y + gap * g_out.ySign, text, (int)strlen(text));
    SetTextColor(g_out.dc, DrwColorRgb(0));
}

void OutNumberedBox(int x, int y, int w, int h, int times, int colour, int number)
{
    OutSelect pen(OutPen(PS_SOLID, 1, colour));
    OutBoxTimes(OutFifths(x, y, 0), OutFifths(x + w, y + h, 0), times, number);
}

void OutDottedNumberedBox(int x, int y, int w, int h, int times, int colour, int number)
{
    DWORD dash = (DWORD)(2 * OutU());
    OutSelect pen(OutDashPen(1, colour, dash, dash));
    OutBoxTimes(OutFifths(x, y, 25), OutFifths(x + w, y + h, 25), times, number);
}

void OutDottedRect(int x, int y, int w, int h, int colour)
{
    OutSelect pen(OutPen(PS_DOT, 1, colour));
    POINT a = OutFifths(x, y, 25), b = OutFifths(x + w, y + h, 25);
    OutRectLines(a.x, a.y, b.x, b.y);
}

void OutPostalBoxes(int x, int y, int colour, const char *digits, int sizeType, int kind)
{
    if (!g_out.dc)
        return;
    bool large = sizeType != 2;
    int w = large ? 30 : 20, h = large ? 40 : 30, gap = large ? 5 : 0, wide = large ? 10 : 5;
    int height = large ? 25 : 15, u = OutPrinting() ? OutU() : 1, s = g_out.ySign;
    if (OutPrinting())
        x -= 25, y -= 25;
    OutSelect pen(OutPen(PS_DOT, 1, colour));
    if (kind == 1) {
        for (int box = 0, left = x; box < 7; box++) {
            OutRectLines(left * u, y * u * s, (left + w) * u, (y + h) * u * s);
            left += w + (box == 2 ? wide : gap);
        }
        return;
    }
    if (kind != 2 || !digits)
        return;
    OutSetFont(1, height * u);
    int left = x;
    for (int i = 0, box = 0; digits[i] && box < 7; i++) {
        if (digits[i] == '-')
            continue; // takes no box
        char one[2] = {digits[i], '\0'};
        OutTextInCell(left * u, y * u * s, w * u, h * u, one, 1);
        box++;
        // The wider gap follows the third character of the text.
        left += w + (i == 2 ? wide : gap);
    }
}
