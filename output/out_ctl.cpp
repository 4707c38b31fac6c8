// Printing of screen and form controls: titles, frames and values through the output device. Reads the
// control table (and its title rectangles), g_out and the report margins; loads pictures through the
// image cache in preview.
#include "output/out_ctl.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/controls/lin.h"
#include "framework/paint/drw.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "output/out_sheet.h"
#include "output/rpt.h"
#include <cstdio>
#include <cstring>

// Prints the controls and ruled lines of a screen slot onto the device context in g_out, which
// must already be open. OutPrintScreen walks the slot's controls, drawing title, frame and value
// in that order, and draws the lines last. Positions are worked out in layout units and become
// device points only in OutCtlPoint. Fonts are scaled by OutU and measured widths divided by it
// again, so the same placement arithmetic serves printer and preview.
static bool OutPrinting() { return g_out.mode == OUT_PRINTER; }
// Never returns less than 1, so callers can divide by it.
static int OutU() { return OutPrinting() && g_out.factor > 0 ? g_out.factor : 1; }

// A layout point of a control with the margins and preview offset added, as drawn.
static POINT OutCtlPoint(int x, int y)
{
    x += g_rpt.leftMargin * OUT_UNITS_PER_MM - g_out.xShift;
    y += g_rpt.topMargin * OUT_UNITS_PER_MM;
    // With zero margins, xShift 9, factor 2 and ySign -1, the point (109, 50) prints at (200,
    // -100); in preview it lands at (110, 60).
    if (OutPrinting())
        return {x * OutU(), y * OutU() * g_out.ySign};
    return {x + 10, y + 10};
}

static void OutSegment(POINT a, POINT b)
{
    MoveToEx(g_out.dc, a.x, a.y, nullptr);
    LineTo(g_out.dc, b.x, b.y);
}

void OutBox(int x1, int y1, int x2, int y2)
{
    if (!g_out.dc)
        return;
    HGDIOBJ previous = SelectObject(g_out.dc, GetStockObject(BLACK_PEN));
    POINT topLeft = OutCtlPoint(x1, y1), bottomRight = OutCtlPoint(x2, y2);
    // The other two corners come from converted points, so the box closes whichever way y runs.
    POINT bottomLeft = {topLeft.x, bottomRight.y}, topRight = {bottomRight.x, topLeft.y};
    OutSegment(bottomLeft, topLeft);
    OutSegment(topLeft, topRight);
    OutSegment(bottomLeft, bottomRight);
    OutSegment(bottomRight, topRight);
    SelectObject(g_out.dc, previous);
}

static void OutCtlDrawText(POINT at, const char *text)
{
    // Opaque text would fill its background and cover the frame drawn just before it.
    SetBkMode(g_out.dc, TRANSPARENT);
    TextOutA(g_out.dc, at.x, at.y, text, (int)strlen(text));
}

void OutCtlCaption(int index, const char *title, int dx, int dy)
{
    CtlEntry *e = CtlAt(index);
    if (!e || e->printFlag == 255 || !g_out.dc || !title)
        return;
    int left, top, right, bottom;
    CtlTitleRect(index, &left, &top, &right, &bottom, nullptr);
    // With a character size of 0 the title is measured and drawn in the font already selected.
    if (e->charSize > 0)
        OutSetFont(0, 2 * e->charSize * OutU());
    int width = OutTextWidth(title) / OutU();
    // Centres both ways, taking the text height as twice the character size. For a rectangle from
    // 100 to 200 and a width of 60, x is 120; from 20 to 50 with size 8, y is 27.
    int x = left + (right - left - width) / 2, y = top + (bottom - top - 2 * e->charSize) / 2;
    OutCtlDrawText(OutCtlPoint(x + dx, y + dy), title);
}

void OutCtlFrame(int index, int dx, int dy)
{
    CtlEntry *e = CtlAt(index);
    if (!e || e->printFlag == 255 || e->frameKind == 1 || e->kind == 10 || e->type == 'R' || e->type == 'C')
        return;
    // One less than the size keeps the far edge inside the control: x 10 and width 100 give edges
    // at 10 and 109.
    int width = e->width - 1, height = e->height - 1;
    if (e->edit == 'V') // vertical writing stands its box on end
        width = e->height - 2, height = e->width - 1;
    int x = e->x + dx, y = e->y + dy;
    OutBox(x, y, x + width, y + height);
    if (e->frameKind == 3)
        OutBox(x, y, x + width, y + height);
}

// The mark a click-cycle value prints as.
static void OutCycleMark(char *text)
{
    // Only these exact strings are replaced; any other value, an empty one included, prints as it
    // stands.
    const char *mark = strcmp(text, "0") == 0   ? "×"
                       : strcmp(text, "1") == 0 ? "○"
                       : strcmp(text, "2") == 0 ? "◎"
                                                : nullptr;
    if (mark)
        StrCopy(text, CTL_VALUE_SIZE, mark);
}

// A picture field: the file at the box's top-left in its natural size (through the cache in preview).
static void OutCtlPicture(CtlEntry &e, const char *file, int dx, int dy)
{
    POINT at = OutCtlPoint(e.x + dx, e.y + dy);
    if (OutPrinting()) {
        OutImageFile(file, at.x, at.y, -1, -1);
        return;
    }
    // The handle is kept in the control entry; a failed load leaves it zero and draws nothing.
    e.imageHandle = ImgLoad(file);
    if (e.imageHandle)
        ImgDraw(g_out.dc, e.imageHandle, at.x, at.y, 0, 0);
}

// The diagonal of a struck-out field, from its right top to its left bottom.
static void OutCtlDiagonal(const CtlEntry &e, int dx, int dy)
{
    HPEN pen = CreatePen(PS_SOLID, 1, DrwColorRgb(0));
    HGDIOBJ previous = SelectObject(g_out.dc, pen);
    // Ends one unit inside the frame: for x 10, y 20, width 100 and height 30 it runs from (108,
    // 21) to (11, 48).
    OutSegment(OutCtlPoint(e.x + e.width - 2 + dx, e.y + 1 + dy), OutCtlPoint(e.x + 1 + dx, e.y + e.height - 2 + dy));
    SelectObject(g_out.dc, previous);
    // The pen has to be deselected before it is deleted, hence the restore first.
    DeleteObject(pen);
}

void OutCtlText(int index, char *text, int dx, int dy)
{
    CtlEntry *p = CtlAt(index);
    if (!p || p->printFlag == 255 || !g_out.dc || !text || (p->type == 'P' && !text[0]))
        return;
    CtlEntry &e = *p;
    // Must come before the text is copied into shown, or the raw digit would be printed.
    if (e.type == 'c')
        OutCycleMark(text);
    // Here the text is a picture's file name, so the function returns even when the picture is not
    // drawn.
    if (e.edit == 'I') {
        if (e.backColour == 12 || e.decimals == 1)
            OutCtlPicture(e, text, dx, dy);
        return;
    }
    if (e.edit == '/' || e.type == 'L') {
        OutCtlDiagonal(e, dx, dy);
        return;
    }
    // The extra bytes make room for the postal mark put in front of a full-length value.
    char shown[CTL_VALUE_SIZE + 4];
    snprintf(shown, sizeof shown, e.edit == 'z' && text[0] ? "〒%s" : "%s", text);
    int u = OutU(), r = 2 * e.charSize, height = r * u;
    OutSetFont(0, height);
    bool shrink = (e.edit == 'S' && e.kind != 15) || e.kind == 6 || e.kind == 7 || e.edit == 'W';
    // Lowers the font one device unit at a time until the text fits, stopping at height 1. With
    // factor 2 and width 100, a measured 220 counts as 110 and shrinks on; 199 counts as 99 and
    // fits.
    while (shrink && height > 1 && OutTextWidth(shown) / u > e.width - 1)
        OutSetFont(0, --height);
    int width = OutTextWidth(shown) / u;
    if (e.edit == 'V') {
        // The column is centred across e.height, since vertical fields have their sides swapped,
        // and is one full-width character wide so that word breaking stacks the characters. Length
        // 10 and size 8 give a column 16 wide and 5 * 16 = 80 high.
        POINT a = OutCtlPoint(e.x + (int)((e.height - r) / 2.0 + 0.5) + dx, e.y + e.charSize - 1 + dy);
        POINT b =
            OutCtlPoint(e.x + (int)((e.height - r) / 2.0 + 0.5) + r + dx, e.y + e.charSize - 1 + e.length / 2 * r + dy);
        RECT box = {a.x, a.y, b.x, b.y};
        SetBkMode(g_out.dc, TRANSPARENT);
        DrawTextA(g_out.dc, shown, -1, &box, DT_WORDBREAK);
        return;
    }
    // Uses the unshrunk height r, so a shrunk text keeps the same top.
    int y = e.y + (e.height - r) / 2, x;
    if (e.kind == 15 || e.edit == 'S' || e.edit == 'Z')
        x = e.x + (e.width - width) / 2 - 1;
    else if (e.edit == 'R')
        x = e.x + (e.length - (int)strlen(shown) + 1) * e.charSize - 1;
    else
        x = e.x + e.charSize - 1;
    OutCtlDrawText(OutCtlPoint(x + dx, y + dy), shown);
}

// ---- A whole screen: what the framework's ScrPrint hands over ----

constexpr int LIN_CUT_FRAME = 99; // the cut-out frame of a sheet: shown, never printed
constexpr int LIN_DOTTED = 5;

// The title of a control with its box when the slot boxes titles.
static void OutScreenTitle(int index, const CtlEntry &e, const ScrSlot &s, int dx, int dy)
{
    int l, t, r, b, form;
    // A control without a title area is skipped, except for frame kind 6.
    if (CtlTitleRect(index, &l, &t, &r, &b, &form) <= 0 && e.frameKind != 6)
        return;
    const char *title = e.caption;
    if (form == 3)
        CtlCaptionMark(index, &title);
    bool boxed = !(e.kind == 10 || e.frameKind == 1 || e.frameKind == 4 || e.frameKind == 6 || e.frameKind == 7);
    if (boxed && s.frameFlag == 1 && e.printFlag != 255) {
        OutBox(l + dx, t + dy, r + dx, b + dy);
        // A second outline one unit further out makes the title's border thick.
        if (e.frameKind == 3)
            OutBox(l - 1 + dx, t - 1 + dy, r + 1 + dx, b + 1 + dy);
    }
    OutCtlCaption(index, title, dx, dy);
}

static void OutScreenLines(int slot, const ScrSlot &s, int dx, int dy)
{
    int colour = s.kind == SCR_KIND_SHEET ? ShtPrintColour() : 0;
    // The slot's lines end at the first index for which LinAt returns null.
    for (int n = 0; LinAt(slot, n); n++) {
        const LinEntry &e = *LinAt(slot, n);
        if (e.style != 'L' || e.x1 <= 0 || e.y1 <= 0 || e.size == LIN_CUT_FRAME)
            continue;
        bool dotted = e.size == LIN_DOTTED;
        OutSetPenStyle(dotted ? PS_DOT : PS_SOLID);
        // Size 5 marks a dotted line and is not a thickness, so width 1 is passed instead.
        OutRuledLine(e.x1 + dx, e.y1 + dy, e.x2 + dx, e.y2 + dy, dotted ? 1 : e.size, colour);
    }
    // Puts the solid style back so that later drawing does not come out dotted.
    OutSetPenStyle(PS_SOLID);
}

void OutPrintScreen(int slot, int dx, int dy)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return;
    // Moves everything up by the slot's top band, lines included: with a band of 40 and dy 0, a
    // control at y 100 prints as if at 60.
    dy -= s->topBand;
    for (int n = 0; n < s->controlCount; n++) {
        int index = s->firstControl + n;
        CtlEntry *e = CtlAt(index);
        if (!e || e->state == CTL_HIDDEN || e->kind == CTL_KIND_MESSAGE)
            continue;
        if (e->frameKind == CTL_FRAME_SHEET) {
            OutSheetField(index, dx, dy); // an OCR sheet item is printed whole by the sheet printing
            continue;
        }
        OutScreenTitle(index, *e, *s, dx, dy);
        // Must hold CTL_VALUE_SIZE bytes, because OutCtlText may write a mark back into it; it is
        // filled afresh for each control.
        char text[CTL_VALUE_SIZE];
        CtlDisplayText(index, text, sizeof text);
        if (s->frameFlag == 1)
            OutCtlFrame(index, dx, dy);
        OutCtlText(index, text, dx, dy);
    }
    OutScreenLines(slot, *s, dx, dy);
}
