// Hidden top-level windows that stand in for a program's main window in tests.
#pragma once
#include <windows.h>

// A hidden 100 x 100 window of the class, registered with the procedure at the first call (later
// registrations of the same class fail harmlessly); null when it could not be created.
HWND TestMainWindow(const char *className, WNDPROC proc);
