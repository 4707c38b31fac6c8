// Painting a whole screen on WM_PAINT: background picture, paper outline, layout grid, ruled lines and the
// controls of the slot; the title rectangle and display text of a control, which painting and printing share.
#pragma once
#include <windows.h>

// The layout grid's switch: 1 (grid colour 2, dropped controls snap) at every open, toggled by F11.
extern int ScrGridSnap;

// Paints the slot's screen inside a begun paint.
void ScrPaint(HWND window, int slot);
// Paints the slot's controls of pass 1 (all but the message controls and key buttons) or pass 2 (those).
void ScrDrawCtls(int slot, int pass);
// The title rectangle of a control and its form (1 beside, 2 above or below, 3 inline); the caption's
// length in bytes, the inline position, or 0 when the control has no title (all four then 0).
int CtlTitleRect(int index, int *left, int *top, int *right, int *bottom, int *form);
// Fills the value of buttons and headings from their texts and copies the display text into text.
void CtlDisplayText(int index, char *text, size_t size);
// Prints the slot's controls and ruled lines on the open output device at the offset (layout units).
void ScrPrint(int slot, int dx, int dy);
// The WM_PAINT handler of the framework windows: begin, paint the window's slot, end.
void ScrOnPaint(HWND window);

// Invalidates a content rectangle of the current slot and updates its window at once.
void ScrInvalidate(int x1, int y1, int x2, int y2, int erase);
