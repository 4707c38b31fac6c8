// The message window's class, its one window and its state (slot, shown flag, text, character width).
#include "framework/screen/msgwnd.h"
#include "common/str.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/hlp.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <cstring>
#include <string>

// Shows a short text of one or more lines in one reusable popup that is opened and closed as a
// framework screen. The show call stores text and character width here, then opens the screen, or
// only repaints if it is already up. The window procedure records the slot when SCRM_OPEN arrives
// and gives it back on close, and painting reads the stored text. The window must be registered
// before the first show.
static struct {
    HWND window;
    int slot;
    int shown;
    int charWidth;
    char text[MSGWND_TEXT_SIZE];
} s_msg = {nullptr, -1, 0, 8, ""};

HWND MsgWndRegisterClass(HWND main)
{
    s_msg.window = ScrRegisterWindow({"Messgwnd", CS_HREDRAW | CS_VREDRAW, WHITE_BRUSH, WS_EX_TOPMOST,
                                      WS_POPUP | WS_DLGFRAME, nullptr, false, MsgWndProc},
                                     main);
    s_msg.slot = -1;
    s_msg.shown = 0;
    return s_msg.window;
}

int MsgWinShown() { return s_msg.shown; }

int MsgWinShow(const char *text, int charWidth, int x, int y)
{
    s_msg.charWidth = charWidth > 0 ? charWidth : 8;
    StrCopy(s_msg.text, sizeof s_msg.text, text ? text : "");
    HWND window = ScrWindow(SCRW_MESSGWND);
    // A shown window keeps its size and place, so a longer text than the one it was opened with is
    // cut off at its edges.
    if (s_msg.shown && window) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        return 0;
    }
    int w = s_msg.charWidth, lines = 0;
    int longest = HlpBalloonText(nullptr, s_msg.text, w, &lines);
    // Leaves 8 pixels on each side and 4 between lines, matching MsgWinPaintText: width 8 with two
    // lines, the longer 20 characters, gives 176 by 52.
    int width = w * longest + 16, height = lines * 2 * w + (lines - 1) * 4 + 16;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    if (x == -2)
        x = (screenW - width) / 2;
    else if (x == -3)
        x = screenW - width - 2;
    if (y == -2)
        y = (screenH - height) / 2;
    else if (y == -4)
        y = screenH - height - 2;
    ScrOpenArgs args = {window, x, y, width, height, 2 * w, 99, 2, 1, -1, ""};
    return ScrOpen(args) == 0 ? 0 : -1;
}

void MsgWinClose()
{
    // SendMessageA returns only after MsgWndProc has handled the close, so the state is already
    // reset here.
    if (s_msg.shown && ScrWindow(SCRW_MESSGWND))
        SendMessageA(ScrWindow(SCRW_MESSGWND), SCRM_CLOSE, 0, 0);
}

void MsgWinPaintText(const char *text)
{
    int w = s_msg.charWidth;
    DrwSetFont(0, 2 * w);
    // For "ab|cd" the pieces are 0 to 2 and 3 to 5; an empty text still makes one pass.
    for (int line = 0, start = 0, end;; line++, start = end + 1) {
        end = StrBarLineEnd(text, start);
        std::string piece(text + start, (size_t)(end - start));
        DrwText(8, 8 + line * (2 * w + 4), piece.c_str(), 1);
        if (!text[end])
            break;
    }
}

LRESULT CALLBACK MsgWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_MOVE:
        UpdateWindow(window);
        return 0;
    case WM_SETFOCUS:
        ScrOnSetFocus();
        return 0;
    case WM_PAINT:
        DrwBeginPaint(window, s_msg.slot);
        MsgWinPaintText(s_msg.text);
        DrwEndPaint();
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        // The slot must be released before it is reset to -1. Returning 0 keeps DefWindowProcA
        // from destroying the window on WM_CLOSE.
        ScrClose(s_msg.slot);
        s_msg.slot = -1;
        s_msg.shown = 0;
        return 0;
    case WM_MOUSEMOVE:
        ScrOnMouseMove(window, lparam);
        return 0;
    case WM_LBUTTONDOWN:
        ScrOnLButtonDown(window, lparam);
        return 0;
    case WM_LBUTTONUP:
        ScrOnLButtonUp(window, lparam);
        return 0;
    case SCRM_OPEN:
        s_msg.slot = (int)wparam;
        s_msg.shown = 1;
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
