// Registration of the print settings window (Prn). Until it gets its own procedure, it runs the framework's
// screen one.
#include "output/output_classes.h"
#include "framework/screen/scr_win.h"

HWND PrnCreateWindow()
{
    return ScrRegisterWindow({"Prn", CS_HREDRAW | CS_VREDRAW, LTGRAY_BRUSH, 0, WS_POPUPWINDOW | WS_DLGFRAME, "印刷設定",
                              false, ScrScreenWndProc},
                             nullptr);
}
