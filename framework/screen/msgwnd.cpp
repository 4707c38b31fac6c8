// The message window's class and its one window.
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr_win.h"

HWND MsgWndRegisterClass(HWND main)
{
    return ScrRegisterWindow(
        {"Messgwnd", 0, LTGRAY_BRUSH, WS_EX_TOPMOST, WS_POPUPWINDOW, nullptr, false, ScrScreenWndProc}, main);
}
