// The drawing context, the colour numbers and the shape primitives. Every primitive selects what it
// creates, draws, selects the previous object back and frees what it created; stock objects are never freed.
#include "framework/paint/drw.h"
#include "common/scoped.h"
#include "framework/controls/ctl.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include <cstdio>
#include <cstring>

// Keeps one global drawing context that the primitives read instead of taking a device context,
// pen style and fill as arguments. A Begin function opens the DC and calls DrwSetupDC, which
// resets the styles and moves the origin by the scroll offsets; the primitives then draw, and the
// matching End function frees the font and closes the DC. DrwEndPaint belongs to the two
// BeginPaint variants and DrwEndDC to DrwBeginDC. As the state is single, one drawing must end
// before the next begins.
DrwContext g_drw = {nullptr, nullptr, {}, -1, PS_SOLID, -1, 0, -2, -2, -2, nullptr, nullptr};

struct DrwColour {
    int number;
    unsigned char r, g, b;
};
// 38, the panel behind captions, is dark enough for their yellow text (5.5 : 1).
static const DrwColour COLOURS[] = {
    {1, 0, 0, 255},       {2, 255, 0, 0},       {3, 255, 0, 255},     {4, 0, 255, 0},       {5, 0, 255, 255},
    {6, 255, 255, 0},     {7, 255, 255, 255},   {8, 192, 192, 192},   {9, 130, 130, 130},   {15, 130, 130, 130},
    {16, 20, 20, 150},    {17, 200, 200, 255},  {19, 200, 160, 130},  {20, 255, 102, 102},  {21, 0, 0, 200},
    {22, 230, 100, 130},  {23, 130, 0, 130},    {24, 102, 153, 0},    {25, 100, 130, 230},  {26, 155, 155, 0},
    {28, 192, 192, 192},  {29, 130, 130, 130},  {35, 130, 130, 130},  {38, 100, 100, 100},  {39, 140, 140, 140},
    {40, 102, 102, 102},  {41, 0, 170, 255},    {42, 0, 210, 255},    {43, 150, 255, 255},  {44, 255, 20, 0},
    {45, 255, 80, 0},     {46, 255, 150, 200},  {47, 140, 255, 128},  {48, 150, 255, 150},  {49, 200, 250, 160},
    {101, 0, 0, 255},     {102, 255, 0, 0},     {103, 255, 0, 255},   {104, 0, 255, 0},     {105, 0, 255, 255},
    {106, 255, 255, 0},   {107, 85, 85, 85},    {108, 0, 128, 255},   {109, 255, 64, 64},   {110, 210, 210, 210},
    {111, 230, 230, 230}, {112, 128, 255, 255}, {113, 255, 255, 128}, {114, 136, 136, 136}, {115, 21, 201, 255},
    {116, 255, 192, 192}, {117, 255, 192, 255}, {118, 192, 255, 224}, {119, 192, 255, 255}, {120, 255, 255, 192},
    {121, 255, 255, 255},
};
// RELVAN's palette: its own light greys, a darker 24, a lighter 39, and no graph colours.
static const DrwColour RELVAN_COLOURS[] = {
    {81, 210, 210, 210}, {82, 230, 230, 230}, {24, 0, 140, 0}, {39, 150, 150, 150}};

// Both references are written before the test, so after false either of them may be null.
bool DrwPaintTarget(int index, CtlEntry *&entry, ScrSlot *&slot)
{
    entry = CtlAt(index);
    slot = ScrSlotAt(g_drw.paintSlot);
    return entry && slot && g_drw.dc;
}

// A first match wins, so RELVAN's own table is searched before the shared one. Number 24 is (0,
// 140, 0) there and (102, 153, 0) elsewhere, while 81 is black outside RELVAN because only its
// table has it.
COLORREF DrwColorRgb(int colour)
{
    if (ScrIsRelvan()) {
        for (const DrwColour &c : RELVAN_COLOURS)
            if (c.number == colour)
                return RGB(c.r, c.g, c.b);
        // These numbers are in the shared table too, so without this test RELVAN would get their
        // colours instead of black.
        if (colour == 38 || colour >= 101)
            return RGB(0, 0, 0);
    }
    for (const DrwColour &c : COLOURS)
        if (c.number == colour)
            return RGB(c.r, c.g, c.b);
    return RGB(0, 0, 0);
}

static COLORREF DrwShadowGrey() { return ScrIsRelvan() ? RGB(80, 80, 80) : RGB(100, 100, 100); }

// A pen or brush selected into the drawing context for one primitive, given back and freed when it ends.
struct DrwSelected : ScopedSelect {
    // Takes the DC from g_drw at construction, so it must go out of scope before the End function
    // clears that DC. Pass owned as false for stock objects.
    DrwSelected(HGDIOBJ object, bool owned) : ScopedSelect(g_drw.dc, object, owned) {}
};

static HPEN DrwPen(int style, int width, COLORREF colour) { return CreatePen(style, width, colour); }

// The brush of a fill style 0-6 in a colour; nullptr for other styles.
static HBRUSH DrwFillBrush(int style, COLORREF colour)
{
    // The styles 0 to 5 are passed on unchanged as the Windows hatch constants, HS_HORIZONTAL to
    // HS_DIAGCROSS.
    if (style >= 0 && style <= 5)
        return CreateHatchBrush(style, colour);
    if (style == 6)
        return CreateSolidBrush(colour);
    return nullptr;
}

// Needs g_drw.dc to be open already. Pen style and fill go back to their defaults, so settings
// made for an earlier DC do not carry over.
void DrwSetupDC(HWND window, int scrollX, int scrollY)
{
    g_drw.window = window;
    g_drw.penStyle = PS_SOLID;
    g_drw.fillStyle = -1;
    g_drw.fontFace = g_drw.fontHeight = g_drw.fontWeight = -2;
    // The handles are dropped without being deleted; DrwFreeFont must have run for the previous
    // DC, or its font would be lost.
    g_drw.createdFont = g_drw.previousFont = nullptr;
    SetMapMode(g_drw.dc, MM_TEXT);
    SetViewportOrgEx(g_drw.dc, -scrollX, -scrollY, nullptr);
    SelectObject(g_drw.dc, GetStockObject(SYSTEM_FIXED_FONT));
    DrwSetFont(0, 2 * ScrBaseCharWidth());
}

HDC DrwBeginPaint(HWND window, int slot)
{
    g_drw.dc = BeginPaint(window, &g_drw.paint);
    g_drw.paintSlot = slot;
    ScrSlot *s = slot >= 0 ? ScrSlotAt(slot) : nullptr;
    if (s) {
        // The offsets used for this paint are kept in the slot, so code that converts between
        // window and content pixels agrees with what was painted.
        s->drawX = s->scrollX;
        s->drawY = s->scrollY;
    }
    DrwSetupDC(window, s ? s->drawX : 0, s ? s->drawY : 0);
    return g_drw.dc;
}

// Unlike DrwBeginPaint it takes the offsets from the caller, and paintSlot keeps its old value
// when the slot does not exist.
HDC DrwBeginPaintScroll(HWND window, int slot, int scrollX, int scrollY)
{
    g_drw.dc = BeginPaint(window, &g_drw.paint);
    ScrSlot *s = slot >= 0 ? ScrSlotAt(slot) : nullptr;
    if (s) {
        g_drw.paintSlot = slot;
        s->drawX = scrollX;
        s->drawY = scrollY;
    }
    DrwSetupDC(window, scrollX, scrollY);
    return g_drw.dc;
}

// Draws outside a paint message. The slot's drawX and drawY are not updated here, so the caller
// passes the offsets that fit what is on the screen.
HDC DrwBeginDC(HWND window, int slot, int scrollX, int scrollY)
{
    g_drw.dc = GetDC(window);
    g_drw.paintSlot = slot;
    DrwSetupDC(window, scrollX, scrollY);
    return g_drw.dc;
}

static void DrwFreeFont()
{
    if (!g_drw.createdFont)
        return;
    // The font must leave the DC before it is deleted, and this has to happen while the DC is
    // still open.
    SelectObject(g_drw.dc, g_drw.previousFont);
    DeleteObject(g_drw.createdFont);
    g_drw.createdFont = g_drw.previousFont = nullptr;
}

void DrwEndPaint()
{
    DrwFreeFont();
    EndPaint(g_drw.window, &g_drw.paint);
    // A null dc makes DrwPaintTarget answer false and a new DrwGreyed do nothing until the next
    // Begin call.
    g_drw.dc = nullptr;
}

void DrwEndDC()
{
    DrwFreeFont();
    ReleaseDC(g_drw.window, g_drw.dc);
    g_drw.dc = nullptr;
}

void DrwSetPenStyle(int style) { g_drw.penStyle = style; }

// The number is resolved to RGB at once, and the fill stays in force until it is set again or
// DrwSetupDC resets it.
void DrwSetFill(int fillStyle, int colour)
{
    g_drw.fillStyle = fillStyle;
    g_drw.fillColour = DrwColorRgb(colour);
}

void DrwLine(int x1, int y1, int x2, int y2, int penWidth, int colour)
{
    {
        DrwSelected pen(DrwPen(g_drw.penStyle, penWidth, DrwColorRgb(colour)), true);
        MoveToEx(g_drw.dc, x1, y1, nullptr);
        LineTo(g_drw.dc, x2, y2);
    }
    // LineTo leaves out its end point: a line from 10 to 20 paints 10 to 19, and pixel 20 is
    // copied from the start.
    SetPixel(g_drw.dc, x2, y2, GetPixel(g_drw.dc, x1, y1)); // both end points painted
}

// Draws with the pen the caller has selected. Since LineTo omits the last pixel, the top stroke
// misses its right corner and the right stroke's start paints it.
void DrwBoxLines(int left, int top, int right, int bottom)
{
    const POINT strokes[4][2] = {{{left, top}, {right, top}},
                                 {{left, bottom}, {right, bottom}},
                                 {{left, top}, {left, bottom}},
                                 {{right, top}, {right, bottom}}};
    for (const auto &stroke : strokes) {
        MoveToEx(g_drw.dc, stroke[0].x, stroke[0].y, nullptr);
        LineTo(g_drw.dc, stroke[1].x, stroke[1].y);
    }
}

// The extra boxes are shifted whole, not nested: around 10, 10, 50, 30 a count of 2 adds 9, 9, 49,
// 29 and 3 also adds 11, 11, 51, 31. Higher counts draw the same as 3.
void DrwFrame(int left, int top, int right, int bottom, int count, int colour)
{
    if (count <= 0)
        return;
    DrwSelected pen(DrwPen(g_drw.penStyle, 1, DrwColorRgb(colour)), true);
    DrwBoxLines(left, top, right, bottom);
    if (count >= 2)
        DrwBoxLines(left - 1, top - 1, right - 1, bottom - 1);
    if (count >= 3)
        DrwBoxLines(left + 1, top + 1, right + 1, bottom + 1);
}

// Rectangle and RoundRect leave out the right and bottom coordinates, so the outline ends at right
// - 1 and bottom - 1. The corner value is the full width and height of the rounding ellipse, not
// its radius.
static void DrwRectWith(int left, int top, int right, int bottom, int corner, int penStyle, COLORREF outline,
                        int fillStyle, COLORREF fill)
{
    DrwSelected pen(DrwPen(penStyle, 1, outline), true);
    DrwSelected brush(DrwFillBrush(fillStyle, fill), true); // none: the brush the DC holds
    if (corner == 0)
        Rectangle(g_drw.dc, left, top, right, bottom);
    else
        RoundRect(g_drw.dc, left, top, right, bottom, corner, corner);
}

void DrwRect(int left, int top, int right, int bottom, int corner, int colour)
{
    DrwRectWith(left, top, right, bottom, corner, g_drw.penStyle, DrwColorRgb(colour), g_drw.fillStyle,
                g_drw.fillColour);
}

// Takes its styles from the arguments and leaves the context's pen and fill alone. The shift by
// one means 10, 10, 50, 30 is outlined from 11 to 50 across and 11 to 30 down.
void DrwRectStyled(int left, int top, int right, int bottom, int corner, int penStyle, int outline, int fillStyle,
                   int fillColour)
{
    DrwRectWith(left + 1, top + 1, right + 1, bottom + 1, corner, penStyle, DrwColorRgb(outline), fillStyle,
                DrwColorRgb(fillColour));
}

void DrwTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour)
{
    const POINT points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    SetPolyFillMode(g_drw.dc, WINDING);
    DrwSelected pen(DrwPen(g_drw.penStyle, 1, DrwColorRgb(colour)), true);
    // The stock brush is not given back, so a later DrwRect without a fill of its own draws hollow
    // as well.
    if (g_drw.fillStyle == -1)
        SelectObject(g_drw.dc, GetStockObject(HOLLOW_BRUSH)); // stays selected
    DrwSelected brush(DrwFillBrush(g_drw.fillStyle, g_drw.fillColour), true);
    Polygon(g_drw.dc, points, 3);
}

void DrwCircle(int cx, int cy, int radius, int colour) { DrwCircleWidth(cx, cy, radius, 1, colour); }

void DrwCircleWidth(int cx, int cy, int radius, int penWidth, int colour)
{
    DrwSelected pen(DrwPen(g_drw.penStyle, penWidth, DrwColorRgb(colour)), true);
    // Here -2 leaves the inside untouched and -1 fills it light grey, whereas DrwTriangle treats
    // -1 as hollow.
    if (g_drw.fillStyle == -2)
        SelectObject(g_drw.dc, GetStockObject(HOLLOW_BRUSH)); // stock brushes stay selected
    else if (g_drw.fillStyle == -1)
        SelectObject(g_drw.dc, GetStockObject(LTGRAY_BRUSH));
    DrwSelected brush(DrwFillBrush(g_drw.fillStyle, g_drw.fillColour), true);
    // Ellipse omits the right and bottom edge, so the added 1 centres the figure: radius 5 around
    // 100 covers 96 to 104.
    Ellipse(g_drw.dc, cx - radius + 1, cy - radius + 1, cx + radius, cy + radius);
}

void DrwEllipse(int left, int top, int right, int bottom, int colour)
{
    DrwSelected pen(DrwPen(PS_SOLID, 1, DrwColorRgb(colour)), true);
    // Either negative style is hollow here, and the outline is solid whatever pen style the
    // context holds.
    if (g_drw.fillStyle < 0)
        SelectObject(g_drw.dc, GetStockObject(HOLLOW_BRUSH));
    DrwSelected brush(DrwFillBrush(g_drw.fillStyle, g_drw.fillColour), true);
    Ellipse(g_drw.dc, left, top + 1, right, bottom);
}

// The shorter side becomes a span of 2 x radius around its middle.
void DrwMarkOval(int left, int top, int right, int bottom, int radius, int colour)
{
    int width = right - left, height = bottom - top;
    if (height <= width) {
        // With top 10, bottom 30 and radius 8 the middle is 20 and the oval runs from 12 to 28;
        // the longer side keeps its length. An odd height rounds the middle down the page.
        int middle = top + (height + 1) / 2;
        top = middle - radius;
        bottom = middle + radius;
    } else {
        int middle = left + (width + 1) / 2;
        left = middle - radius;
        right = middle + radius;
    }
    // Number 100 is handled before any colour lookup; it is in neither table and would only give a
    // black outline.
    if (colour == 100) { // a filled black mark
        DrwSelected pen(GetStockObject(BLACK_PEN), false);
        DrwSelected brush(GetStockObject(BLACK_BRUSH), false);
        int inset = ScrIsRelvan() ? 0 : 1;
        Ellipse(g_drw.dc, left + inset, top + inset, right - inset, bottom - inset);
        return;
    }
    DrwSelected pen(DrwPen(PS_SOLID, 1, DrwColorRgb(colour)), true);
    DrwSelected brush(GetStockObject(HOLLOW_BRUSH), false);
    Ellipse(g_drw.dc, left, top, right, bottom);
}

// Works on the DC passed in, which need not be the context's, but takes the pen style from the
// context. With which at 0 both diagonals are drawn, 1 the one from the top left, 2 the one from
// the top right.
void DrwCross(HDC dc, int left, int top, int right, int bottom, int which, int colour)
{
    ScopedSelect pen(dc, DrwPen(g_drw.penStyle, 1, DrwColorRgb(colour)), true);
    if (which == 0 || which == 1) {
        MoveToEx(dc, left, top, nullptr);
        // One pixel past the corner, because LineTo does not paint its end point.
        LineTo(dc, right + 1, bottom + 1);
    }
    if (which == 0 || which == 2) {
        MoveToEx(dc, right, top, nullptr);
        LineTo(dc, left - 1, bottom + 1);
    }
}

// Draws with a solid fill of the colour for one call; the context's fill is kept.
static void DrwSolidDisc(int cx, int cy, int radius, int colour)
{
    // Both fields are saved directly because the context holds an RGB value, which DrwSetFill
    // could not take back.
    int style = g_drw.fillStyle;
    COLORREF fill = g_drw.fillColour;
    DrwSetFill(6, colour);
    DrwCircle(cx, cy, radius, colour);
    g_drw.fillStyle = style;
    g_drw.fillColour = fill;
}

void DrwSlashedDisc(int cx, int cy, int radius, int colour)
{
    DrwSolidDisc(cx, cy, radius, colour);
    DrwSelected pen(DrwPen(g_drw.penStyle, 2, RGB(0, 0, 0)), true);
    // The stroke joins two corners of the square around the disc, so it reaches beyond the circle
    // at both ends.
    MoveToEx(g_drw.dc, cx - radius, cy - radius, nullptr);
    LineTo(g_drw.dc, cx + radius, cy + radius);
}

void DrwRadioDot(int cx, int cy, int radius, int colour, int shadow)
{
    // Radius 8 gives a quarter of 2: the shadow is a black disc of radius 7 moved 2 right and
    // down, and the white glint sits 2 left and up. The order matters, as each disc covers part of
    // the one before.
    int quarter = radius / 4;
    if (shadow == 2)
        DrwSolidDisc(cx + quarter, cy + quarter, radius - quarter / 2, 0);
    DrwSolidDisc(cx, cy, radius, colour);
    DrwSolidDisc(cx - quarter, cy - quarter, 2, 7);
}

static void DrwFramePolylines(int left, int top, int right, int bottom, COLORREF topLeft, COLORREF bottomRight)
{
    const POINT upper[3] = {{left, bottom}, {left, top}, {right + 1, top}};
    // Drawn second, so the bottom left and top right corners, which both lines touch, end in the
    // bottomRight colour. The ends lie one pixel further because Polyline omits its last point.
    const POINT lower[3] = {{left, bottom}, {right, bottom}, {right, top - 1}};
    {
        DrwSelected pen(DrwPen(PS_SOLID, 1, topLeft), true);
        Polyline(g_drw.dc, upper, 3);
    }
    DrwSelected pen(DrwPen(PS_SOLID, 1, bottomRight), true);
    Polyline(g_drw.dc, lower, 3);
}

// kind 0 and 3 sunken, 4 raised soft, others raised; dark: black in place of the shadow grey.
static void Drw3DFrameIn(int left, int top, int right, int bottom, int kind, COLORREF shadow)
{
    // Light is taken to come from the top left: raised frames have white there, sunken ones the
    // shadow. Kind 4 ignores the shadow passed in, so Drw3DFrame and Drw3DFrameDark draw it alike.
    COLORREF white = RGB(255, 255, 255);
    if (kind == 0 || kind == 3)
        DrwFramePolylines(left, top, right, bottom, shadow, white);
    else if (kind == 4)
        DrwFramePolylines(left, top, right, bottom, white, DrwColorRgb(9));
    else
        DrwFramePolylines(left, top, right, bottom, white, shadow);
}

void Drw3DFrame(int left, int top, int right, int bottom, int kind)
{
    Drw3DFrameIn(left, top, right, bottom, kind, DrwShadowGrey());
}

void Drw3DFrameDark(int left, int top, int right, int bottom, int kind)
{
    Drw3DFrameIn(left, top, right, bottom, kind, RGB(0, 0, 0));
}

void DrwPanel(int left, int top, int right, int bottom, int kind)
{
    {
        DrwSelected brush(GetStockObject(LTGRAY_BRUSH), false);
        Rectangle(g_drw.dc, left, top, right, bottom);
    }
    // The frame comes last, since the rectangle's own outline would otherwise cover its left and
    // top lines.
    Drw3DFrame(left, top, right, bottom, kind);
}

// A shade of -1 is light grey and other values are dark grey. FillRect leaves out the right and
// bottom edge, so 10 to 20 fills ten pixels.
void DrwGrayFill(int left, int top, int right, int bottom, int shade)
{
    RECT r = {left, top, right, bottom};
    FillRect(g_drw.dc, &r, (HBRUSH)GetStockObject(shade == -1 ? LTGRAY_BRUSH : DKGRAY_BRUSH));
}

// A 32-bit top-down bitmap of width x height selected into a memory context; its pixels in *bits.
static HBITMAP DrwPixelBitmap(HDC like, int width, int height, DWORD **bits)
{
    // The negative height puts the top row first, and 32-bit pixels need no row padding, so pixel
    // x, y is at y * width + x. The caller owns the bitmap; on failure the result is null.
    BITMAPINFOHEADER header = {sizeof header, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(like, (BITMAPINFO *)&header, DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = (DWORD *)pixels;
    return bitmap;
}

DrwGreyed::DrwGreyed(bool on, int left, int top, int right, int bottom)
{
    // On this return and the failure below m_dc stays null, which tells the destructor that there
    // is nothing to grey or free.
    if (!on || !g_drw.dc || right <= left || bottom <= top)
        return;
    m_memory = CreateCompatibleDC(g_drw.dc);
    m_bitmap = m_memory ? DrwPixelBitmap(g_drw.dc, right - left, bottom - top, &m_before) : nullptr;
    if (!m_bitmap) {
        if (m_memory)
            DeleteDC(m_memory);
        m_memory = nullptr;
        return;
    }
    m_previous = SelectObject(m_memory, m_bitmap);
    m_dc = g_drw.dc;
    m_left = left, m_top = top, m_width = right - left, m_height = bottom - top;
    // Copies the rectangle as it looks before the caller draws, for the destructor to compare
    // with.
    BitBlt(m_memory, 0, 0, m_width, m_height, m_dc, m_left, m_top, SRCCOPY);
    // GDI may batch its calls; the flush makes sure the copy is finished before the pixels are
    // read through the pointer.
    GdiFlush();
}

// Copies the rectangle again, greys the pixels that differ from the first copy and puts the result
// back. It uses the DC kept at construction, so the object must end before DrwEndPaint or
// DrwEndDC.
DrwGreyed::~DrwGreyed()
{
    if (!m_dc)
        return;
    DWORD *after = nullptr;
    HDC memory = CreateCompatibleDC(m_dc);
    HBITMAP bitmap = memory ? DrwPixelBitmap(m_dc, m_width, m_height, &after) : nullptr;
    // If the second bitmap cannot be made, the drawing stays in its own colours and only the first
    // copy is freed.
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, m_width, m_height, m_dc, m_left, m_top, SRCCOPY);
        GdiFlush();
        for (int i = 0; i < m_width * m_height; i++) {
            // The top byte carries no colour and is masked off on both sides. A pixel drawn in the
            // colour it already had counts as unchanged.
            DWORD now = after[i] & 0xFFFFFF;
            if (now == (m_before[i] & 0xFFFFFF))
                continue;
            // Brightness 0-255 taken into 96-223: black ink a mid grey, white still light.
            int luma =
                (2126 * (int)((now >> 16) & 0xFF) + 7152 * (int)((now >> 8) & 0xFF) + 722 * (int)(now & 0xFF)) / 10000;
            // Pure red has a brightness of 54 and becomes 96 + 27 = 123; white becomes 96 + 127 =
            // 223.
            DWORD grey = (DWORD)(96 + luma / 2);
            after[i] = grey << 16 | grey << 8 | grey;
        }
        BitBlt(m_dc, m_left, m_top, m_width, m_height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    if (memory)
        DeleteDC(memory);
    // The bitmap is taken out of its memory DC first, because GDI does not delete one that is
    // still selected.
    SelectObject(m_memory, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
}

void DrwClearRect(int slot, int left, int top, int right, int bottom)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (ScrCurrentSlot() >= 0 && s) {
        // The arguments are window pixels. Adding the offsets cancels the viewport shift: with
        // drawY 480, a top of 20 becomes 500 and is painted at 20 again.
        left += s->drawX;
        right += s->drawX;
        top += s->drawY;
        bottom += s->drawY;
    }
    DrwGrayFill(left, top, right, bottom, -1);
}

void DrwSunkenFrame(int slot, int left, int top, int right, int bottom)
{
    ScrSlot *s = ScrSlotAt(slot);
    int dx = s ? s->drawX : 0, dy = s ? s->drawY : 0;
    left += dx;
    // A top of 0 is moved down to 3, which leaves the first rows of the window free; other tops
    // are used as given.
    top = top == 0 ? dy + 3 : top + dy;
    Drw3DFrame(left + 3, top, right - 3, bottom - 3, 0);
    // The grey strips end just beside the frame: this one covers left to left + 2 and the frame
    // line stands at left + 3.
    DrwGrayFill(left, top, left + 3, bottom, -1);
    DrwGrayFill(right - 2, top, right, bottom, -1);
    DrwGrayFill(left, bottom - 2, right, bottom, -1);
}

void DrwRuler(int left, int top, int right, int bottom, int step, int colour)
{
    DrwGrayFill(left - 1, top - 1, right, bottom + 1, -1);
    Drw3DFrame(left - 1, top - 1, right + 1, bottom + 1, 2);
    // The ruler leaves the context with a solid pen and its own font, so callers set theirs again
    // afterwards.
    g_drw.penStyle = PS_SOLID;
    DrwSetFont(1, (bottom - top) / 2);
    // Stops at the right edge or after 300 steps; a step of zero or less draws no ticks.
    for (int i = 1; i <= 300 && step > 0; i++) {
        int x = left - 2 + i * step;
        if (x >= right)
            break;
        int tick = (i % 5 == 0) ? 10 : 5;
        DrwLine(x - 1, bottom - tick, x - 1, bottom, 1, colour);
        // The white line two pixels right of the coloured one makes the tick look engraved; at
        // each hundredth the gap between them is filled too.
        DrwLine(x + 1, bottom - tick, x + 1, bottom, 1, 7);
        if (i % 100 == 0)
            DrwLine(x, bottom - tick, x, bottom, 1, colour);
        if (i % 10 == 0) {
            char number[8];
            int digits = snprintf(number, sizeof number, "%d", i);
            // Centres the number on its tick, counting one step per digit: "100" with a step of 8
            // starts about 12 pixels to the left. The white copy goes first, so the black one lies
            // over it with a light edge.
            DrwText(x - digits * step / 2 + 2, top + 2, number, 7);
            DrwText(x - digits * step / 2 + 1, top + 1, number, 0);
        }
    }
}

void DrwRing(int left, int top, int right, int bottom)
{
    DrwSelected pen(DrwPen(PS_SOLID, 1, DrwColorRgb(42)), true);
    // The hollow brush keeps what lies inside the ring, which the two ellipses would otherwise
    // fill.
    DrwSelected brush(GetStockObject(HOLLOW_BRUSH), false);
    Ellipse(g_drw.dc, left, top, right, bottom);
    Ellipse(g_drw.dc, left + 2, top + 2, right - 2, bottom - 2);
}
