// The print settings window and the preview page window, each created once at start-up.
#pragma once
#include <windows.h>

HWND PrnCreateWindow();
HWND PrnCreatePreview(HWND parent);
