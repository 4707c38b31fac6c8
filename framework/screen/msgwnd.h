// The message window: a small topmost popup that shows a notice beside the work going on.
#pragma once
#include <windows.h>

// Registers "Messgwnd" and creates its window hidden; nullptr when registration fails.
HWND MsgWndRegisterClass(HWND main);
