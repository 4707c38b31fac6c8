// The preview page window Fom and the page title and number. The window keeps no state of its own: its
// scroll position is the preview origin of g_out, its ranges and page size are the page geometry's.
#include "output/fom.h"
#include "framework/paint/drw.h"
#include "framework/input/scr_bar.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "output/out_dev.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include <cstdio>
#include <cstring>

// Paints and scrolls the preview page and writes the centred page title and number. A scroll
// stores the new origin in g_out, repaints the empty page, then sends SCRM_PREVIEW so that the
// notify window draws its content on top. The title and number go to whatever device context g_out
// holds, so a device must be open first. Both leave the report's own font size selected for the
// text that follows.
PrnGeometry g_prnGeometry;

constexpr int OUT_PAPER_POSTCARD = 8;

HWND PrnCreatePreview(HWND parent)
{
    DWORD style = WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    return ScrRegisterWindow({"Fom", CS_HREDRAW | CS_VREDRAW, WHITE_BRUSH, 0, style, "", true, FomWndProc}, parent);
}

static void FomOnPaint(HWND window)
{
    DrwBeginPaintScroll(window, -1, g_out.previewX, g_out.previewY);
    DrwSetPenStyle(PS_DOT);
    const PrnGeometry &g = g_prnGeometry;
    if (g_out.paper != OUT_PAPER_POSTCARD)
        DrwFrame(g.margin, g.margin, g.margin + g.innerWidth, g.margin + g.innerHeight, 1, 2);
    DrwEndPaint();
}

// A scroll of either axis: when the position moved, the page is redrawn and its opener draws the preview.
static void FomOnScroll(HWND window, int axis, WPARAM wparam, bool focus)
{
    // A reference, so the assignment below moves the origin in g_out that the next paint reads.
    int &position = axis == 0 ? g_out.previewX : g_out.previewY;
    int now = axis == 0 ? ScrBarOnHScroll(window, -1, SB_HORZ, wparam, g_prnGeometry.hRange, 10, 1, 0, position)
                        : ScrBarOnVScroll(window, -1, SB_VERT, wparam, g_prnGeometry.vRange, 10, 1, 0, position);
    if (now != position) {
        position = now;
        InvalidateRect(window, nullptr, TRUE);
        // Forces the erase and repaint now; a WM_PAINT left pending would wipe out what the notify
        // window draws next.
        UpdateWindow(window);
        if (g_out.notifyWindow)
            SendMessageA(g_out.notifyWindow, SCRM_PREVIEW, (WPARAM)g_out.notifyCode, 0);
    }
    if (focus)
        ScrFocusCurCtl();
}

LRESULT CALLBACK FomWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT:
        FomOnPaint(window);
        return 0;
    case WM_HSCROLL:
        FomOnScroll(window, 0, wparam, true);
        return 0;
    case WM_VSCROLL:
        FomOnScroll(window, 1, wparam, true);
        return 0;
    case WM_MOUSEWHEEL:
        // The cast to short brings back the sign of the wheel delta. Only the sign counts: one
        // message scrolls one line, however large the delta.
        FomOnScroll(window, 1, (short)HIWORD(wparam) < 0 ? SB_LINEDOWN : SB_LINEUP, false);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static int OutFactor() { return g_out.factor > 0 ? g_out.factor : 1; }

static void OutPageText(int x, int y, const char *text)
{
    SetBkMode(g_out.dc, TRANSPARENT);
    TextOutA(g_out.dc, x, y, text, (int)strlen(text));
}

void OutPageTitle(const char *text)
{
    if (!g_out.dc || !text)
        return;
    int f = OutFactor();
    bool printer = g_out.mode == OUT_PRINTER;
    OutSetFont(0, 26 * f);
    int width = OutTextWidth(text);
    // The font is f times larger on the printer, so the measured width is brought back to page
    // units before centring.
    if (printer)
        width /= f;
    int x = (OutPageWidth() - width) / 2, y = printer ? 15 : 40;
    // With factor 2, page width 700, text width 200 and ySign -1, x is (250 - 25) * 2 = 450 and y
    // is 15 * 2 * -1 = -30.
    if (printer)
        x = (x - 25) * f, y = y * f * g_out.ySign;
    OutPageText(x, y, text);
    OutSetFont(0, g_rpt.fontSize * 2 * f);
}

void OutPageNumber(int page, int on, int position)
{
    if (on != 1 || !g_out.dc)
        return;
    char text[16];
    snprintf(text, sizeof text, "%d", page);
    RptSetFont(0, 10);
    int f = OutFactor();
    bool printer = g_out.mode == OUT_PRINTER;
    int width = OutTextWidth(text);
    if (printer)
        width /= f;
    int distance = printer ? (position == 1 ? 60 : 64) : 50;
    int x = (OutPageWidth() - width) / 2, y = OutPageHeight() - distance;
    // With factor 2, page height 1100, position 1 and ySign -1, y is (1100 - 60) * 2 * -1 = -2080.
    if (printer)
        x = x * f, y = y * f * g_out.ySign;
    OutPageText(x, y, text);
    OutSetFont(0, g_rpt.fontSize * 2 * f);
}
