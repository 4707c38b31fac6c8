// The run dialog Def: index and verification values, the first key number and the run's flags, before a
// reading run (modes 1 and 2) or a generated input screen (mode 3).
#pragma once
#include <windows.h>

// Builds and opens the dialog in mode (1, 2 or 3); 0.
int DefOpen(int mode);
// The typed index values; -1 when one is empty.
int OcrGetIndexValues();
// The next key code after the last row of the output table; 0, or -1 after the message.
int OcrNextCode();
// The next code from "%s\ENDCODE.TXT"; 0 or -1.
int OcrReadEndCode();

LRESULT CALLBACK DefWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
