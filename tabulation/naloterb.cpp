// NaloTerb's WinMain: one instance, the switches, the hidden main window, the framework, the start menu
// screen of "NALOTERB" and the message loop. Reads and sets the state of tab_main.cpp.
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "tabulation/gcol.h"
#include "tabulation/tab_files.h"
#include "tabulation/tab_main.h"
#include "tabulation/tab_state.h"
#include "ocr/ocr_classes.h"
#include "ocr/ocr_read.h"
#include "tabulation/tab_relvan.h"
#include <cstdio>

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
    TabResetState();
    TabScanSwitches(commandLine, &g_tab.progMode, &g_tab.labelMode);
    if (previous)
        return 0;
    if (TabRegisterMainClass(instance) != 0)
        return 0;
    HWND main = TabCreateMainWindow(instance);
    if (!main)
        return 0;
    ScrProgKind = 2;
    OcrRegister(); // the sheet, data-entry and output windows, before the framework creates them
    OcrReadSetExtraCommand(TabExtraCommand); // the reading window's command 119
    ScrStartup(main);
    (void)GcolRegisterClass(); // without it the colour screens cannot open the window, and say nothing
    StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
    char sibling[MAX_PATH];
    snprintf(sibling, sizeof sibling, "%s\\NALOKORVE.EXE", ScrProgramFolder());
    g_tab.sibling = FilExists(sibling) == 0 ? 1 : 0;
    TabChooseStart(g_tab.progMode, g_tab.labelMode, g_tab.sibling, g_tab.pathFile, g_tab.startScreen);
    if (ScrOpenByName("", g_tab.screenDb, g_tab.startScreen, -1, -1, "") == 0)
        TabRunMessageLoop();
    ScrShutdown();
    return 0;
}
