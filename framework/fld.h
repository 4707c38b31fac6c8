// Field-by-name access to the controls of the current screen: values, states, captions, colours, the focus,
// numbered series and record fills; the input method of the edit box.
#pragma once
#include <windows.h>

// The first control of the current slot whose return code is the key (Esc finds 100); -1 when none.
int CtlFindByCode(int key);
// Moves the focus to the control (a name or cursor command); an unknown name takes the slot's first control
// and hides the edit box.
void FldSetFocus(const char *name);

// Keeps the window's input context and its open status; returns the status.
int ImeSaveState(HWND window);
// entering 1 opens the input method, 0 closes it, any other value switches it over.
void ImeApply(HWND window, int entering);
