// Framework window registration and the common message handling; owns the table of framework windows.
#include "framework/screen/scr_win.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/hlp.h"
#include "framework/input/scr_bar.h"
#include "framework/edit/scr_edit.h"
#include "framework/controls/lin.h"
#include "framework/screen/scr.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"

// Holds the handle of each framework window, so other modules reach a window by id.
// ScrRegisterWindow creates a window but does not enter it here; start-up does that with
// ScrSetWindow. From then on input arrives either through ScrCommonProc, called by a window's own
// procedure, or through ScrScreenWndProc, a complete procedure. Both pass mouse, focus and timer
// messages to the same handlers.
static HWND s_windows[SCRW_COUNT];

HWND ScrWindow(ScrWindowId id) { return (id >= 0 && id < SCRW_COUNT) ? s_windows[id] : nullptr; }
// Replaces the entry without destroying the window it held; shutdown calls DestroyWindow first and
// then stores nullptr.
void ScrSetWindow(ScrWindowId id, HWND window)
{
    if (id >= 0 && id < SCRW_COUNT)
        s_windows[id] = window;
}

HWND ScrRegisterWindow(const ScrWindowClass &c, HWND main)
{
    HINSTANCE instance = ScrInstance();
    WNDCLASSA wc = {};
    wc.style = c.classStyle;
    wc.lpfnWndProc = c.proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(c.background);
    wc.lpszClassName = c.name;
    // A class left from an earlier registration is accepted and used as it stands, including its
    // procedure.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    HWND parent = c.onMain ? main : nullptr;
    // The procedure already receives its creation messages inside this call, when ScrWindow still
    // has no handle for the window.
    return CreateWindowExA(c.exStyle, c.name, c.title ? c.title : "", c.style, 0, 0, 0, 0, parent, nullptr, instance,
                           nullptr);
}

// The slot timers tick in every open screen: only the current screen's, where the pointer is tracked,
// counts for the hover balloon.
static void ScrOnTimer(HWND window, WPARAM id)
{
    if (id == SCR_TIMER_ID && window == ScrCurSlot().window)
        CtlHoverHelp();
}

// Returns 0 for handled and unhandled messages alike and never calls DefWindowProc, so the calling
// procedure must decide which messages still need default handling.
LRESULT ScrCommonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
        // Paints any invalid area at once instead of waiting for the queue to run empty.
        UpdateWindow(window);
        break;
    case WM_SETFOCUS:
        ScrOnSetFocus();
        break;
    case WM_LBUTTONDOWN:
        ScrOnLButtonDown(window, lparam);
        break;
    case WM_LBUTTONUP:
        ScrOnLButtonUp(window, lparam);
        break;
    case WM_MOUSEMOVE:
        ScrOnMouseMove(window, lparam);
        break;
    case WM_MOUSELEAVE:
        ScrOnMouseLeave(window);
        break;
    case WM_TIMER:
        ScrOnTimer(window, wparam);
        break;
    }
    return 0;
}

// A screen's own bars scroll it by tenths of its range and pages of the whole; a bar control only moves its
// thumb, by tenths of its own range.
static void ScrOnScroll(HWND window, int bar, WPARAM wparam, LPARAM lparam)
{
    // lparam is the bar control's handle, or null when the window's own bar was used.
    HWND control = (HWND)lparam;
    int slot = ScrSlotOfWindow(window), extent = -1, position = 0;
    if (control) {
        int low = 0;
        GetScrollRange(control, SB_CTL, &low, &extent);
        position = GetScrollPos(control, SB_CTL);
        // From here the control stands in for the window: with range 0 to 200 and thumb at 40, it
        // passes slot -1, extent 200 and position 40.
        window = control, slot = -1, bar = SB_CTL;
    }
    // SB_CTL no longer tells the direction, so a control's style decides; SBS_HORZ is 0, hence the
    // test for a missing SBS_VERT.
    if (bar == SB_HORZ || (control && (GetWindowLongA(control, GWL_STYLE) & SBS_VERT) == 0))
        ScrBarOnHScroll(window, slot, bar, wparam, extent, 10, 1, 0, position);
    else
        ScrBarOnVScroll(window, slot, bar, wparam, extent, 10, 1, 0, position);
}

LRESULT CALLBACK ScrScreenWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CLOSE:
    case SCRM_CLOSE:
        ScrCloseWindow(window);
        // Returning here keeps DefWindowProc from destroying the window on WM_CLOSE, since it is
        // created once and reused.
        return 0;
    case SCRM_OPEN:
        (void)LinLoad((int)wparam); // -1: the screen stores no lines
        return 0;
    case SCRM_COMMAND:
        CtlCommitEdit();
        return 0;
    case WM_LBUTTONDOWN:
        ScrOnLButtonDown(window, lparam);
        return 0;
    case WM_LBUTTONUP:
        ScrOnLButtonUp(window, lparam);
        return 0;
    case WM_MOUSEMOVE:
        ScrOnMouseMove(window, lparam);
        return 0;
    case WM_MOUSELEAVE:
        ScrOnMouseLeave(window);
        return 0;
    case WM_HSCROLL:
        ScrOnScroll(window, SB_HORZ, wparam, lparam);
        return 0;
    case WM_VSCROLL:
        ScrOnScroll(window, SB_VERT, wparam, lparam);
        return 0;
    case WM_PAINT:
        ScrOnPaint(window);
        return 0;
    case WM_SETFOCUS:
        ScrOnSetFocus();
        return 0;
    case WM_TIMER:
        ScrOnTimer(window, wparam);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
