// NaloTerb's WinMain: one instance, the start-up of tab_main.cpp (the switches, the hidden main window, the
// framework, the start menu screen of "NALOTERB") and the message loop.
#include "common/msg.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_main.h"

static void TabRunMessageLoop()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    ScrSetProgName("NaloTerb");
    if (FindWindowA(TAB_TITLE, nullptr)) {
        MsgInfo("", "%s は稼働中です。", TAB_TITLE);
        return 0;
    }
    MSG pending;
    if (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&pending);
    if (previous)
        return 0;
    if (TabStartProgram(instance, commandLine))
        TabRunMessageLoop();
    ScrShutdown();
    return 0;
}
