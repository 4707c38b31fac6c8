// Keyboard input of the screens: the edit box procedure and the input check made when the focus leaves.
#pragma once
#include <windows.h>

// The window procedure of every slot's edit box.
LRESULT CALLBACK CtlEditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Checks the current control's typed value against its limits and type: 0 accepted; -1 refused after the
// message, the value reset to the limit, the focus kept.
[[nodiscard]] int CtlCheckInput();

// The field whose overlong text was told is forgotten: the focus arrived anew, and the next refusal is told.
void CtlForgetRefusal();
// 1 while the release of the Esc key is being dispatched (a screen tells it from a click on its close button).
int CtlEscapeKeyUp();

// A text of `length` bytes for a field that holds `width`: refused with the message naming the field by its
// title, for every screen alike (typing, pasting, a list's cell, a card's field): -1 after the message, or 0.
int CtlRefuseOverlong(const char *title, int width, int length);
