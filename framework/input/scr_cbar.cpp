// The cursor bars of each slot: the position readout of layout-edit mode (bar 0) and the help balloon
// (bar 1), small windows that paint what they were last given. Owns what each bar shows.
#include "common/scoped.h"
#include "framework/input/scr_cbar.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/paint/drw.h"
#include "framework/input/hlp.h"
#include "framework/edit/scr_edit.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstring>

// Keeps the text and look of two small windows per slot and paints them from that record whenever
// Windows asks. ScrBarShow fills the record, hooks the window's procedure if needed, then moves
// and repaints the window. ScrBarProc finds the record again by window handle and passes on
// everything except painting. ScrShowPosition composes the readout and hands it to ScrBarShow,
// after Positive has kept its divisors at 1 or more.
static int Positive(int value) { return value > 0 ? value : 1; }

// What each slot's two cursor bars show, painted again whenever a bar repaints: the position readout (a
// framed white box, text at 2, 2) or a balloon (a raised panel, lines from 8, 7).
struct ScrBarContent {
    char text[CTL_HELP_SIZE];
    // This flag picks the look, not the bar number: CtlHoverHelp puts its balloon in bar 0, the
    // readout's window.
    int balloon;
    int charWidth;
};
static ScrBarContent s_bars[SCR_SLOTS][2];
// One saved procedure serves all bars, so they must all have had the same one before the hook.
static WNDPROC s_barProc;

static ScrBarContent *BarContent(HWND bar)
{
    // Every slot index must yield a slot here, as the result is used unchecked. A window that is
    // no cursor bar gives null and keeps its former painting.
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        for (int i = 0; i < 2; i++)
            if (ScrSlotAt(slot)->cursorBars[i] == bar)
                return &s_bars[slot][i];
    return nullptr;
}

static void PaintBar(HWND bar, HDC dc, const ScrBarContent &c)
{
    RECT r;
    GetClientRect(bar, &r);
    if (c.balloon) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    } else {
        FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
        FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
    ScopedSelect font(dc, DrwCreateFont(0, 2 * c.charWidth, FW_NORMAL), true);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, DrwColorRgb(1));
    if (c.balloon)
        HlpBalloonText(dc, c.text, c.charWidth, nullptr);
    else
        TextOutA(dc, 2, 2, c.text, (int)strlen(c.text));
}

static LRESULT CALLBACK ScrBarProc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam)
{
    const ScrBarContent *c = BarContent(bar);
    if (message == WM_PAINT && c) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(bar, &paint);
        PaintBar(bar, dc, *c);
        EndPaint(bar, &paint);
        return 0;
    }
    return CallWindowProcA(s_barProc, bar, message, wparam, lparam);
}

void ScrBarShow(int which, int x, int y, int width, int height, const char *text, int balloon)
{
    ScrSlot &s = ScrCurSlot();
    HWND bar = which == 0 || which == 1 ? s.cursorBars[which] : nullptr;
    if (!bar)
        return;
    // Filled before the window is moved, since moving it can already trigger a paint from this
    // record.
    ScrBarContent &c = s_bars[ScrCurrentSlot()][which];
    StrCopy(c.text, sizeof c.text, text);
    c.balloon = balloon;
    c.charWidth = Positive(s.charWidth);
    // Hooks a window only once; saving ScrBarProc as the former procedure would make it call
    // itself without end.
    if ((WNDPROC)GetWindowLongPtrA(bar, GWLP_WNDPROC) != ScrBarProc)
        s_barProc = (WNDPROC)SetWindowLongPtrA(bar, GWLP_WNDPROC, (LONG_PTR)ScrBarProc);
    MoveWindow(bar, x, y, width, height, TRUE);
    // New text at an unchanged place and size would otherwise not be painted.
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
}

void ScrShowPosition(int index, int barX, int barY, int x, int y)
{
    ScrSlot &s = ScrCurSlot();
    const CtlEntry *p = CtlAt(index);
    if (!p)
        return;
    const CtlEntry &e = *p;
    int c = Positive(s.charWidth), column = x / c, row;
    if (e.type == CTL_TYPE_TEXT_BLOCK) {
        // With characters 8 wide, x 96 is column 12, which becomes (12 - 4) / 2 = 4.
        column = (column - 4) / 2;
        row = CtlTextBlockRow(index, y);
    } else {
        row = (y - s.topMargin) / Positive(s.rowPitch);
    }
    char text[CTL_CAPTION_SIZE + CTL_NAME_SIZE + 32];
    if (s.kind == SCR_KIND_SHEET) {
        int unit = Positive(ShtGridUnit());
        snprintf(text, sizeof text, "%s [%3d:%3d] [%3d:%3d]", e.name, x / unit, y / unit, x, y);
    } else {
        snprintf(text, sizeof text, "%s(%s) [%3d:%3d]", e.caption, e.name, column, row);
    }
    int width = ((int)strlen(text) + 1) * c - 2, height = 2 * c + 6;
    // Turns the content point into a client point, 6 pixels lower.
    int left = barX - s.drawX, top = barY - s.drawY + 6;
    // A readout 166 wide at 500 in content 600 wide moves back to 434.
    if (s.contentWidth > 0 && left + width > s.contentWidth)
        left = s.contentWidth - width;
    ScrBarShow(0, left, top, width, height, text, 0);
    RECT corner = {3, 3, 10, 10};
    InvalidateRect(s.window, &corner, FALSE);
}

void ScrHideCursorBars()
{
    // Shrinking to nothing hides the bar without changing its visible state, so the MoveWindow in
    // ScrBarShow is enough to bring it back.
    for (HWND bar : ScrCurSlot().cursorBars)
        if (bar)
            MoveWindow(bar, 0, 0, 0, 0, TRUE);
}
