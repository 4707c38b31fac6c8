// Keyboard input of the screens: the edit box procedure and the input check made when the focus leaves.
#pragma once
#include <windows.h>

// The window procedure of every slot's edit box.
LRESULT CALLBACK CtlEditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Checks the current control's typed value against its limits and type: 0 accepted; -1 refused after the
// message, the value reset to the limit, the focus kept.
[[nodiscard]] int CtlCheckInput();
