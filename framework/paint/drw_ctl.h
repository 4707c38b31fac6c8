// Painting one control of the control table into the open drawing context: its body (DrwControl), its
// frame and caption, radio and check groups, the marks of click-cycle controls and button icons.
// All of them paint controls of the drawing context's paint slot and return nothing.
#pragma once
#include "framework/paint/img.h"
#include <windows.h>

// Paints the control's face, its text (the given formatted value or caption) or picture, its marks and its
// button frame.
void DrwControl(int index, const char *text);
// Selects the control's own font (the one its text is painted in before any shrinking to fit) into the
// drawing context; its height, 0 when nothing is selected. *room: the width that text keeps within.
int DrwControlOwnFont(int index, int *room);
// The colours of a button's label, its text and its solid face; -1 when it has no solid face or is greyed.
int DrwLabelColours(int index, COLORREF *text, COLORREF *back);

// ctl_caption.cpp
// buttonState: the 3D frame kind of an ordinary control (0 sunken, 1 raised); for B and M buttons 2
// released or 3 pressed.
void DrwCtlFrame(int index, int buttonState);
void DrwCtlCaption(int index, const char *title);
// Selects the font a control's caption is painted in (beside the control, or inside a key button, with its
// character spacing) into the drawing context; its height, 0 when nothing is selected.
int DrwCaptionFont(int index);
// The colours of a caption painted on its panel, its text and the panel; -1 when it has no panel.
int DrwCaptionColours(int index, COLORREF *text, COLORREF *back);
// A radio or check group; value is the control's value (a check group's empty value is filled with '0's).
void DrwChoiceGroup(int index, char *value, size_t size);
// A cached image at its own size when width or height is below 1.
void DrwImage(IKIMAGE image, int x, int y, int width, int height);

// ctl_marks.cpp
// The mark of a click-cycle control (type 'c') for its value, in the inner rectangle.
void DrwClickMark(int index, const char *value, const RECT &inner, int fs);
// The drawn pictures of buttons: CBBOX, LTYPE1-LTYPE5, kind 12, arrow buttons, key-button icons and labels.
void DrwButtonMarks(int index, const RECT &inner, int fs);
// "×" / "○" (or the first two items of the control's list) centred in the rectangle; variant 1 swaps them.
void DrwCheckMarkText(int index, const char *value, int left, int right, int top, int bottom, int variant);
// The label of a key button in blue under the button, centred on centreX; greyed for a disabled key.
void DrwKeyLabel(int height, int centreX, int bottom, const char *text, bool greyed);
