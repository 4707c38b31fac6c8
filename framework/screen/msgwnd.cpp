// The message window's class and its one window.
#include "framework/msgwnd.h"
#include "framework/scr_win.h"

HWND MsgWndRegisterClass(HWND main)
{
    return ScrRegisterWindow(
        {"Messgwnd", 0, LTGRAY_BRUSH, WS_EX_TOPMOST, WS_POPUPWINDOW, nullptr, false, ScrScreenWndProc}, main);
}
