// Registration of the output layer with the framework: its two windows and the printing of a screen.
#include "output/output_classes.h"
#include "framework/screen/scr_hooks.h"
#include "framework/screen/scr_win.h"
#include "output/out_ctl.h"

void OutRegister()
{
    ScrHookWindow(SCRW_PRN, [](HWND) { return PrnCreateWindow(); });
    ScrHookWindow(SCRW_FOM, PrnCreatePreview);
    g_scrHooks.printScreen = OutPrintScreen;
}
