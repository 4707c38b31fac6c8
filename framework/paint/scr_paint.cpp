// Screen painting: the WM_PAINT of the framework windows paints the slot's background picture, paper
// outline, layout grid, ruled lines, controls and the frame of the selected row in that order. Reads the
// slot, the line table, the control table and the row geometry; writes the values of buttons and headings
// (CtlDisplayText).
#include "framework/paint/scr_paint.h"
#include "common/num.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/drw.h"
#include "framework/controls/lin.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_view.h"
#include "framework/screen/scr_hooks.h"
#include <cstring>

int ScrGridSnap = 1;

constexpr int LIN_CUT_FRAME = 99; // the cut-out frame of a sheet: shown, never printed

// Bytes of the caption before its first single-byte '|' (a left title of a sheet item shows its first line).
static int CaptionFirstLine(const char *caption)
{
    int i = 0;
    for (; caption[i] && caption[i] != '|'; i++)
        if (StrIsLead((unsigned char)caption[i]) && caption[i + 1])
            i++;
    return i;
}

// The title of a sheet item stands outside its box, which is widened by the sheet unit u on every side:
// not at all for text items, only sideways for check items (by half the box gap for mark ovals and choices
// in the boxes). A title above rises by u, or for ovals and boxed choices by u for each row beyond two.
// Titles above and below are g high.
static void SheetTitleRect(const CtlEntry &e, int g, int &l, int &t, int &r, int &b, int &f)
{
    int u = ShtGridUnit(), s = e.charSize, length = CaptionFirstLine(e.caption);
    bool text = e.fldCode[0] == 'T', check = e.edit == 'C', inBox = e.checkBack == 23 || e.checkBack == 24;
    int side = text ? 0 : check && inBox ? u * e.boxSize / 2 : u;
    int below = text || check ? 0 : u;
    int rows = e.perLine < 1 ? 3 : e.perLine;
    int rise = inBox ? u * (rows - 2) : u;
    int boxLeft = e.x - side, boxRight = e.x + e.width + side;
    if (e.kind == CTL_KIND_ABOVE || e.kind == CTL_KIND_CELL || e.kind == CTL_KIND_HEADING) {
        l = boxLeft, t = e.y - rise - g, r = boxRight - 1, b = t + g, f = 2;
    } else if (e.kind == CTL_KIND_BELOW) {
        l = boxLeft, t = e.y + e.height + below, r = boxRight - 1, b = t + g, f = 2;
    } else if (e.kind == CTL_KIND_RIGHT) {
        l = boxRight + (e.titleFrame ? u : 0), t = e.y, r = l + (length + 2) * s, b = t + g - 1, f = 1;
    } else {
        l = boxLeft - (length + 2) * s, t = e.y, r = boxLeft, b = t + g - 1, f = 1;
    }
}

int CtlTitleRect(int index, int *left, int *top, int *right, int *bottom, int *form)
{
    int l = 0, t = 0, r = 0, b = 0, f = 0, result = 0;
    CtlEntry *e = CtlAt(index);
    if (e && e->caption[0] && e->kind != CTL_KIND_NO_TITLE && e->kind != CTL_KIND_FT && e->kind != CTL_KIND_FM &&
        e->kind != CTL_KIND_STANDARD && e->kind != CTL_KIND_MESSAGE) {
        int length = (int)strlen(e->caption), x = e->x, y = e->y, w = e->width, h = e->height, s = e->charSize;
        int g = (e->kind == CTL_KIND_ABOVE || e->kind == CTL_KIND_BELOW)
                    ? 2 * s + (e->frameKind == CTL_FRAME_SHEET ? 10 : 8)
                    : h;
        int star = -1; // the first '*' from the third byte on starts an inline title
        for (int i = 0; e->caption[i]; i++) {
            if (StrIsLead((unsigned char)e->caption[i]) && e->caption[i + 1]) {
                i++;
                continue;
            }
            if (e->caption[i] == '*' && i >= 2) {
                star = i;
                break;
            }
        }
        result = length;
        if (e->frameKind == CTL_FRAME_SHEET) {
            SheetTitleRect(*e, g, l, t, r, b, f);
        } else {
            if (e->kind == CTL_KIND_ABOVE || e->kind == CTL_KIND_CELL || e->kind == CTL_KIND_HEADING) {
                l = x, t = y - g, r = x + w - 1, f = 2;
            } else if (e->kind == CTL_KIND_BELOW) {
                l = x, t = y + h, r = x + w - 1, f = 2;
            } else if (e->kind == CTL_KIND_RIGHT) {
                l = x + w, t = y, r = x + w + (length + 1) * s - 2, f = 1;
            } else if (star < 0) {
                l = x - (length + 1) * s, t = y, r = x - 3, f = 1;
            } else {
                l = x + s / 2 - (star - 1) * s - 5, t = y, r = l + length * s, f = 3;
                result = star - 1;
            }
            b = t + g - 1;
        }
    }
    if (left)
        *left = l;
    if (top)
        *top = t;
    if (right)
        *right = r;
    if (bottom)
        *bottom = b;
    if (form)
        *form = f;
    return result;
}

void CtlDisplayText(int index, char *text, size_t size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    CtlEntry *p = CtlAt(index);
    if (!p)
        return;
    CtlEntry &e = *p;
    bool button = CtlIsButton(e.type);
    if (!CtlIsGroup(e.type)) {
        if (button && e.join[0] && e.edit != 'G')
            StrCopy(e.value, sizeof e.value, e.join);
        else if (e.kind == CTL_KIND_FT || e.kind == CTL_KIND_STANDARD)
            StrCopy(e.value, sizeof e.value, e.caption);
        else if (e.kind == CTL_KIND_FM)
            StrCopy(e.value, sizeof e.value, e.help);
        else if (e.edit == 'I' && e.caption[0])
            StrCopy(e.value, sizeof e.value, e.caption);
    }
    bool whole = CtlIsGroup(e.type) || button || e.edit == 'S' || e.edit == 'I' || e.edit == 'v' ||
                 e.kind == CTL_KIND_FT || e.kind == CTL_KIND_FM || e.kind == CTL_KIND_STANDARD ||
                 e.kind == CTL_KIND_HEADING;
    int width = e.edit == 'R' ? e.displayWidth : e.length;
    if (whole || width < 0 || width >= (int)size) {
        StrCopy(text, size, e.value);
        return;
    }
    StrMid(text, e.value, 1, width);
}

// The title of a control beside, above or below it, with its raised box.
static void DrawTitle(int index, const CtlEntry &e, const ScrSlot &s)
{
    int l, t, r, b, form;
    int result = CtlTitleRect(index, &l, &t, &r, &b, &form);
    if (result <= 0 && e.frameKind != CTL_FRAME_PLAN)
        return;
    const char *title = e.caption;
    if (form == 3)
        CtlCaptionMark(index, &title);
    if (e.keyButton || e.kind == CTL_KIND_MESSAGE) {
        l += s.drawX, r += s.drawX, t += s.drawY, b += s.drawY;
    }
    bool boxed = !(e.kind == CTL_KIND_BOX || e.frameKind == CTL_FRAME_NONE || e.frameKind == CTL_FRAME_ICON ||
                   e.frameKind == CTL_FRAME_PLAN || e.frameKind == CTL_FRAME_SHEET || CtlIsGroup(e.type));
    if (boxed) {
        Drw3DFrame(l, t, r, b, 1);
        if (e.frameKind == CTL_FRAME_THICK)
            Drw3DFrame(l - 1, t - 1, r + 1, b + 1, 1);
    }
    DrwCtlCaption(index, title);
}

// The picture the card window gives a field of an OCR card screen, beside or below the field, scaled from
// the scan resolution to the screen by the screen's picture zoom; not in layout-edit mode, and not for a
// field scrolled off to the left or under the top band.
static void PaintFieldPicture(const CtlEntry &e, const ScrSlot &s)
{
    if (!s.ocrCardMode || s.layoutEdit || !e.snippetImage || e.snippetSide == -1 || ShtScanDpi() <= 0)
        return;
    if (e.x <= s.drawX || e.y + e.height <= s.topBand + s.drawY)
        return;
    int width, height;
    ImgSize(e.snippetImage, &width, &height);
    double scale = (s.imageScale / 100.0) / (ShtScanDpi() / 100.0);
    int w = (int)NumRound(width * scale, 0), h = (int)NumRound(height * scale, 0);
    if (w < 1 || h < 1)
        return;
    if (e.snippetSide == 2)
        DrwImage(e.snippetImage, e.x + e.width + 1, e.y, w, h);
    else
        DrwImage(e.snippetImage, e.x, e.y + e.height + 1, w, h);
}

void ScrDrawCtls(int slot, int pass)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !g_drw.dc)
        return;
    for (int n = 0; n < s->controlCount; n++) {
        int index = s->firstControl + n;
        CtlEntry *e = CtlAt(index);
        if (!e || e->state == CTL_HIDDEN)
            continue;
        PaintFieldPicture(*e, *s);
        if (s->layoutEdit && (e->kind == CTL_KIND_MESSAGE || (e->arrayCount == -1 && StrTailNumber(e->name) >= 1)))
            continue;
        bool second = e->kind == CTL_KIND_MESSAGE || e->keyButton;
        if ((pass == 1) == second)
            continue;
        DrawTitle(index, *e, *s);
        char text[CTL_VALUE_SIZE];
        CtlDisplayText(index, text, sizeof text);
        int state = (CtlIsButton(e->type)) ? 2 : (e->backColour == 1 || s->frameFlag) ? 1 : 0;
        DrwCtlFrame(index, state);
        DrwControl(index, text);
    }
}

struct ScrPaper {
    int width, height, pages;
};

static ScrPaper ScrPaperOf(const ScrSlot &s)
{
    static const ScrPaper papers[] = {{0, 0, 0},      {1425, 2016, 1}, {1008, 1425, 2}, {1008, 1425, 1},
                                      {712, 1008, 2}, {1233, 1747, 1}, {873, 1233, 2},  {873, 1233, 1},
                                      {616, 873, 2},  {264, 436, 1},   {436, 264, 1}};
    if (s.pageCode >= 1 && s.pageCode <= 10)
        return papers[s.pageCode];
    if (s.pageCode == SCR_PAGE_FORM || s.pageCode == SCR_PAGE_PICTURE)
        return {s.contentWidth - 2 * s.leftMargin, s.contentHeight, 1};
    return {0, 0, 0};
}

// Paper outline, then the grid of layout-edit mode or the rows of a form; the paper's bottom.
static void PaintPaper(const ScrSlot &s, int left, int top)
{
    ScrPaper p = ScrPaperOf(s);
    if (p.pages == 0)
        return;
    DrwSetPenStyle(PS_SOLID);
    if (s.pageCode == SCR_PAGE_FORM) {
        DrwSetFill(6, 7);
        DrwRect(left, top, left + p.width, top + p.height, 0, 7);
        DrwFrame(left, top, left + p.width, top + p.height, 1, 0);
    } else {
        for (int page = 0; page < p.pages; page++)
            Drw3DFrame(left + page * p.width, top, left + (page + 1) * p.width, top + p.height, 1);
    }
    int bottom = top + p.height, pitch = s.rowPitch > 0 ? s.rowPitch : 1;
    if (s.layoutEdit && s.kind != SCR_KIND_SHEET) {
        DrwSetPenStyle(PS_DOT);
        int colour = ScrGridSnap == 1 ? 2 : 5;
        int from = s.pageCode == SCR_PAGE_FORM ? top : s.topMargin;
        for (int y = from; y < bottom; y += pitch)
            if (y > top)
                DrwLine(left, y, left + p.pages * p.width, y, 1, colour);
        for (int page = 0; page < p.pages; page++) {
            int x = left + page * p.width + p.width / 2;
            DrwLine(x, top, x, bottom, 1, colour);
        }
        DrwSetPenStyle(PS_SOLID);
    } else if (s.pageCode == SCR_PAGE_FORM) {
        for (int y = top + pitch; y < bottom; y += pitch)
            DrwLine(left + 1, y, left + p.width - 1, y, 1, 6);
    }
}

static void PaintLines(int slot, const ScrSlot &s, int top)
{
    HWND window = s.window;
    if (window && (window == ScrWindow(SCRW_PRN) || window == ScrWindow(SCRW_DOVI_READ)))
        return;
    int picked = s.layoutEdit ? LinPicked(slot) : -1;
    for (int n = 0; LinAt(slot, n); n++) {
        const LinEntry &e = *LinAt(slot, n);
        if (e.style != 'L' || e.x1 < 1 || e.y1 < 1)
            continue;
        int y1 = e.y1 - s.drawY <= top ? top : e.y1;
        int count = e.size == 5 ? 1 : e.size == LIN_CUT_FRAME ? 2 : e.size;
        DrwSetPenStyle(e.size == 5 ? PS_DOT : PS_SOLID);
        if (e.size == LIN_CUT_FRAME) {
            DrwSetFontWeight(3, 12, 500);
            const char *cut = "切り取り枠";
            DrwText(e.x2 - DrwTextWidth(cut) - 2, e.y2 - 14, cut, 0);
        }
        if (n == picked) {
            DrwFrame(e.x1, y1, e.x2, e.y2, 1, 2); // the line the layout editor works on: once, in red
        } else if (e.size == 7) {
            DrwFrame(e.x1 - 1, y1 - 1, e.x2 - 1, e.y2 - 1, 1, 0);
            DrwFrame(e.x1, y1, e.x2, e.y2, 1, 7);
        } else if (e.size == 8) {
            Drw3DFrame(e.x1, y1, e.x2, e.y2, 0);
        } else {
            DrwFrame(e.x1, y1, e.x2, e.y2, count, e.size == LIN_CUT_FRAME ? 4 : 0);
        }
    }
    DrwSetPenStyle(PS_SOLID);
}

// The frame of the selected row in row-selection modes 1 (red) and 4 (blue), unless the row has scrolled
// under the top band. The row geometry is one set for the program; the mode and row count are the painted
// slot's, which row selection reads from the current slot.
static void PaintSelectedRow(int slot, const ScrSlot &s)
{
    if (s.rowSelectMode != 1 && s.rowSelectMode != 4)
        return;
    int current = ScrCurrentSlot(), left, top, right, bottom;
    ScrSetCurrentSlot(slot);
    int shown = ScrRowHighlight(&left, &top, &right, &bottom);
    ScrSetCurrentSlot(current);
    if (!shown || top - s.drawY <= s.topBand)
        return;
    DrwSetPenStyle(PS_SOLID);
    DrwFrame(left, top, right, bottom, 2, s.rowSelectMode == 4 ? 1 : 2);
}

void ScrPaint(HWND window, int slot)
{
    ScrSlot *sp = ScrSlotAt(slot);
    if (!sp || !g_drw.dc)
        return;
    const ScrSlot &s = *sp;
    int left = s.leftMargin;
    int top = s.topBand + (s.pageCode == SCR_PAGE_FORM ? s.rowPitch : s.topMargin);
    if (s.background)
        DrwImage(s.background, 0, s.topBand, 0, 0);
    PaintPaper(s, left, top);
    PaintLines(slot, s, top);
    ScrDrawCtls(slot, 1);

    RECT client = {};
    GetClientRect(window, &client);
    int right = s.contentWidth > ScrScreenWidth() ? s.contentWidth + client.right - ScrScreenWidth() : client.right;
    int bottom =
        s.contentHeight > ScrScreenHeight() ? s.contentHeight + client.bottom - ScrScreenHeight() : client.bottom;
    bool banded = s.kind == SCR_KIND_LIST || s.kind == SCR_KIND_CARD || s.kind == SCR_KIND_SINGLE;
    if (banded || s.kind == SCR_KIND_FORM)
        DrwSunkenFrame(slot, 0, s.topBand, right, bottom);
    else if (s.kind != SCR_KIND_SHEET)
        DrwSunkenFrame(slot, 0, 0, right, bottom);
    if (banded)
        DrwClearRect(slot, 0, 0, right, s.topBand);
    if (s.kind != SCR_KIND_FORM && s.kind != SCR_KIND_SHEET)
        ScrDrawCtls(slot, 2);
    PaintSelectedRow(slot, s);
}

void ScrOnPaint(HWND window)
{
    int slot = ScrSlotOfWindow(window);
    DrwBeginPaint(window, slot);
    if (slot >= 0)
        ScrPaint(window, slot);
    DrwEndPaint();
}

void ScrInvalidate(int x1, int y1, int x2, int y2, int erase)
{
    ScrSlot &s = ScrCurSlot();
    if (!s.window)
        return;
    RECT r = {x1 - s.drawX, y1 - s.drawY, x2 - s.drawX, y2 - s.drawY};
    InvalidateRect(s.window, &r, erase ? TRUE : FALSE);
    UpdateWindow(s.window);
}
