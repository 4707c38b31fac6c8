// The print settings window and the preview page window (fom.h), each created once at start-up.
#pragma once
#include <windows.h>

HWND PrnCreateWindow();
#include "output/fom.h"
