// Hidden main windows for tests.
#include "tests/support/test_window.h"

// Creates the window without WS_VISIBLE, which keeps it hidden; the result of the registration is
// not looked at, so CreateWindowA alone decides success.
HWND TestMainWindow(const char *className, WNDPROC proc)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowA(className, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance,
                         nullptr);
}
