// The input method of the edit boxes.
#pragma once
#include <windows.h>

// Keeps the window's input-method open status; returns it.
int ImeSaveState(HWND window);
// entering 1 opens the input method, 0 closes it, any other value switches it over.
void ImeApply(HWND window, int entering);
