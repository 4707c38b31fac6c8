// Sheet printing: the PrnSheet window and the print runs of blank, numbered and merged sheets.
#pragma once
#include <windows.h>

// mode 5 numbered sheets, 0 blank or merged sheets. 0, or -1 when mode 5 finds the handwriting face
// missing (after the message).
int PrnSheetOpen(int mode);

LRESULT CALLBACK PrnSheetWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
