// RELVAN's WinMain: one instance, the hidden main window, the framework with the data-entry windows, the
// command line, the hidden start screen and the table screen, the message loop.
#include "relvan/rel.h"
#include "common/msg.h"
#include "db/db.h"
#include "entry/menus/entry_classes.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scrm.h"
#include <cstring>

// Starts the program, or hands over to a copy that is already running. If a window of the main
// class exists, RelShowRunning finds that process's visible list, brings it forward, tells the
// user and WinMain leaves. Otherwise the class is registered and the main window created without a
// size, and the state is reset before the command line is parsed. The start screen is opened
// before the build command is sent, and messages are pumped until the quit message. RelFound
// carries the wanted process into the window enumeration and the window found back out.
struct RelFound {
    DWORD process;
    HWND window;
};

static BOOL CALLBACK RelFindList(HWND window, LPARAM data)
{
    RelFound &f = *(RelFound *)data;
    DWORD process = 0;
    char cls[16] = "";
    GetWindowThreadProcessId(window, &process);
    GetClassNameA(window, cls, sizeof cls);
    // The process id keeps a window of the same class in another program from matching; a hidden
    // list is passed over.
    if (process == f.process && strcmp(cls, "Lst") == 0 && IsWindowVisible(window)) {
        f.window = window;
        // FALSE ends the enumeration at the first match; with no match window stays null and
        // nothing is raised.
        return FALSE;
    }
    return TRUE;
}

// A second start: the running RELVAN's list comes forward and the user is told.
static void RelShowRunning(HWND running)
{
    RelFound found = {0, nullptr};
    GetWindowThreadProcessId(running, &found.process);
    EnumWindows(RelFindList, (LPARAM)&found);
    if (found.window)
        SetForegroundWindow(found.window);
    MsgInfo("", "%s は稼働中です。", REL_CLASS);
    // Repeated because the message in between may have taken the foreground from the list.
    if (found.window)
        SetForegroundWindow(found.window);
}

static int RelRegisterClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = RelMainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = REL_CLASS;
    wc.lpszClassName = REL_CLASS;
    return RegisterClassA(&wc) ? 0 : -1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    ScrSetProgName(REL_CLASS);
    ScrSetRelvan(true);
    if (HWND running = FindWindowA(REL_CLASS, nullptr)) {
        RelShowRunning(running);
        return 0;
    }
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    if (previous || RelRegisterClass(instance) != 0)
        return 0;
    HWND main =
        CreateWindowA(REL_CLASS, REL_CLASS, WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!main)
        return 0;
    RelResetState();
    EntryRegister();
    db_setinifile("PRJ.INI"); // RELVAN's database settings
    db_setrelvan(true);
    ScrStartup(main);
    if (commandLine && commandLine[0])
        RelParseCommandLine(commandLine);
    int opened = ScrOpenByName("", "RELVAN", "ORPE-MENU", -1, -9, "");
    // Sent, so the table screen is built before the loop starts; when building fails, RelEnd has
    // posted its close, which waits in the queue for the loop.
    SendMessageA(main, SCRM_COMMAND, REL_CMD_BUILD, 0);
    if (opened == 0) {
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    ScrShutdown();
    return 0;
}
