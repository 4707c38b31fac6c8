// Control layout in pixels.
#pragma once
#include <windows.h>

// Pixel rectangle of a screen control (nothing for sheet items, frame kind 7); again 0 when column and row
// hold definition values, 1 for a repeated layout.
void CtlLayout(int slot, int index, int again);
// Pixel rectangle of an OCR sheet item (frame kind 7 only), from its position in sheet pixels.
void CtlLayoutForm(int index);
// The control's inner rectangle: x + 1, y + 1, x + width - 2, y + height - 2 (width and height change places
// for vertical text 'V').
void CtlRect(int index, RECT &inner);
// The input mask shown in layout-edit mode for an empty control: one mask character a position by type.
void CtlInputMask(int index, char *buffer, size_t size);
// Invalidates the control's rectangle with a margin in the current slot's window; 0 when there is none.
int CtlInvalidate(int index);
