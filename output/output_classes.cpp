// Registration of the print settings window (Prn) and the preview page (Fom). Until each gets its own
// procedure, it runs the framework's screen one.
#include "output/output_classes.h"
#include "framework/scr_win.h"

HWND PrnCreateWindow()
{
    return ScrRegisterWindow({"Prn", CS_HREDRAW | CS_VREDRAW, LTGRAY_BRUSH, 0, WS_POPUPWINDOW | WS_DLGFRAME, "印刷設定",
                              false, ScrScreenWndProc},
                             nullptr);
}

HWND PrnCreatePreview(HWND parent)
{
    DWORD style = WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    return ScrRegisterWindow({"Fom", CS_HREDRAW | CS_VREDRAW, WHITE_BRUSH, 0, style, "", true, ScrScreenWndProc},
                             parent);
}
