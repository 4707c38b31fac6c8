// Pointer input of the screens and the activation of buttons and popups.
#pragma once
#include <windows.h>

// Activates a button or popup: 0 handled, -3 disabled, -1 refused (the candidate window was open).
int CtlActivate(int index);
// The left button on a screen, at the client point of the message. Down: the control's index for a run-mode
// hit, -3 on a disabled control, -1 nothing hit or a refused choice, -2 a slot without controls.
int ScrLButtonDown();
// The press on the sheet window: in layout-edit mode, mode 1 passes over text items ("T..."), mode 2 over
// entry and check items ("0..."); no ruled-line pick (the sheet window calls LinPick itself).
int ScrLButtonDownSheet(int mode);
// The ruled-line pick at the pointer (layout-edit mode): a line end is picked or a new line started. -1.
int LinPick();
// Up: the result of activating the button under the pointer, -1 when no button, -2 without controls.
int ScrLButtonUp();
// Keeps the client point of a button message of the window as the pointer (its content point).
void ScrSetPointer(HWND window, int clientX, int clientY);
// -1 when the pointer is over a shown control that is disabled, a button or a popup, else 0.
int CtlPointerOnButton();
int CtlInChoiceClick();
// The pointer in the current slot's client coordinates, and with the window's screen origin added.
void ScrCursorPos(int *x, int *y);
void ScrCursorWinPos(int *x, int *y);
// Takes the pointer from the cursor: its content point, the current slot, the hit index past the last control.
void ScrDragStart();
// The same from the slot's last release point.
void ScrDragStartSheet();
void ScrNop();
// The handlers of WM_LBUTTONDOWN and WM_LBUTTONUP of every framework window.
void ScrOnLButtonDown(HWND window, LPARAM lparam);
void ScrOnLButtonUp(HWND window, LPARAM lparam);
