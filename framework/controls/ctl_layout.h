// Control layout in pixels, the standard controls of every screen and the slot's one edit box.
#pragma once
#include <windows.h>

// Pixel rectangle of a screen control (nothing for sheet items, frame kind 7); again 0 when column and row
// hold definition values, 1 for a repeated layout.
void CtlLayout(int slot, int index, int again);
// Pixel rectangle of an OCR sheet item (frame kind 7 only), from its position in sheet pixels.
void CtlLayoutForm(int index);
// Adds the standard controls, closes the slot's run, lays it out, measures it and creates the edit box;
// makes the slot current. 0.
int ScrAddStdCtls(HWND window, int slot, int stdMode);
// Destroys the slot's edit box and releases its run of controls. Safe to call twice.
void ScrClearCtls(int slot);
