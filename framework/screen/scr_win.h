// The framework windows: one window of each class, registered and created once at start-up and reused;
// the common message routine that window procedures hand the framework's messages to.
#pragma once
#include <windows.h>

// The framework windows, in the order start-up creates them.
enum ScrWindowId {
    SCRW_MEN,
    SCRW_SEL,
    SCRW_LST,
    SCRW_PRN,
    SCRW_FOM,
    SCRW_SUP,
    SCRW_CTR,
    SCRW_JOBWIN,
    SCRW_SCH,
    SCRW_DOVI_READ,
    SCRW_OCR,
    SCRW_DEF,
    SCRW_SCRSET,
    SCRW_PRNSHEET,
    SCRW_WITHFRAME,
    SCRW_WITHIMAGE,
    SCRW_CSVINP,
    SCRW_MEDIT,
    SCRW_HOSEI,
    SCRW_PLN,
    SCRW_MESSGWND,
    SCRW_CLIP,
    SCRW_CAD,
    SCRW_COUNT
};

// How a class is registered and its one window created.
struct ScrWindowClass {
    const char *name;
    UINT classStyle;
    int background; // stock brush: LTGRAY_BRUSH or WHITE_BRUSH
    DWORD exStyle;
    DWORD style;
    const char *title;
    bool onMain; // a child (WS_CHILD) or an owned popup of the main window
    WNDPROC proc;
};

// Registers the class and creates its window at 0, 0 with size 0; the window, or nullptr when the class
// cannot be registered or the window not created.
HWND ScrRegisterWindow(const ScrWindowClass &windowClass, HWND main);

// The window start-up created for the id; nullptr before start-up, after shutdown or when it failed.
HWND ScrWindow(ScrWindowId id);
void ScrSetWindow(ScrWindowId id, HWND window);

// The common part of a window procedure for windows that do not call the handlers one by one.
LRESULT ScrCommonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The procedure of a framework window whose own handling is not built yet: it closes its screen on
// WM_CLOSE and SCRM_CLOSE, follows the focus, and hands everything else to DefWindowProc.
LRESULT CALLBACK ScrScreenWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
