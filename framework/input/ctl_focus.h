// The current control of the program: lookup by name and cursor command, the edit box that follows the
// focus, display formatting of single values, keyboard navigation and the dispatch of button codes.
#pragma once
#include <cstddef>
#include <windows.h>

// The changed flag: 1 once the user changed the current control's value since it took the focus.
int CtlIsChanged();
void CtlSetChanged(int changed);
void CtlMarkChanged();

// The control of the slot with that name or cursor command ("/CUR", "/MPOS", "/NEXT", "/PREV", "/HOME",
// "/TOPOFLINE", "/+n", "/-n"); -1 when none. A relative command is not range-tested.
int CtlFind(int slot, const char *name);
// 'N' for the number types t, h, j, -, b, f; 's' for s; any other type letter is its own class.
char CtlInputClass(int index);
// Formats the text for display and stores it as the control's value.
void CtlFormatValue(int index, const char *text);
// Redraws one control's value on the slot's window (nothing for empty messages, sheet texts, hidden ones).
void CtlDrawValue(int slot, int index);
// Sets the pixel rectangle; width or height <= 0 hides the control, else it is enabled and drawn.
void CtlPlaceDraw(int index, int x, int y, int width, int height);
// Shows (1) or hides (0) the slot's candidate button beside a control that has a candidate text.
void CtlShowCandButton(int show, int index);
// Redraws a control that has lost the focus: a button of button input raised and whole, without its focus
// frame; a field with its formatted value. Nothing for a control of another slot.
void CtlDrawUnfocused(int index);
// Places the edit box on the current control and redraws the control that left.
void CtlFocus();
// The edit box text cut to the control's digits, never ending on half a character (c, R, C skipped).
void CtlReadEdit(int index, char *dest, size_t size);
// Default handling of SCRM_COMMAND: stores the typed text into the field the edit box was placed on (the
// leaving control of a navigation key) and focuses the target.
void CtlCommitEdit();
// 1 when the edit box holds an edit its field has not taken: the changed flag, or text that reached the edit
// box without a key (a paste from its menu, text set by another program), which then sets the changed flag.
int CtlEditPending();
// The edit box text committed to the field it was typed in (the current control, when the edit box was
// placed on it) after that field's input check: 0 stored or nothing to commit, -1 refused (the check showed
// its message and the focus stays).
[[nodiscard]] int CtlCommitTyped();
// A click about to move the focus to `index` leaves the current field as Tab does (CtlCommitTyped); 0 when
// the focus may move.
[[nodiscard]] int CtlLeaveByPointer(int index);
// 0 when the control may take the focus from the keyboard, else -1.
int CtlCanTakeFocus(int index);
// Set the focus target: across (1 right, 2 left) or down (1 down, 2 up). 0.
int CtlNearestAcross(int direction);
int CtlNearestDown(int direction);
// The next eligible control in the order the controls were added (direction 1), or the one before (2), around
// the end; the focus target, which stays the current control when no other can take the focus.
int CtlNextInOrder(int direction);
// Computes the focus target for the current key and checks the leaving control: 1 moved, 0 not.
int CtlNavigate();
int CtlGetCurrent();
// true while the candidate window shows candidates.
bool CtlCandidateOpen();
// x, y, width and height of the control; returns the index.
int CtlGetRect(int index, int *x, int *y, int *width, int *height);
// Redraws a button's frame raised (2) or pressed (3, which sets the pressed flag); nothing for index < 0.
void CtlDrawButtonState(int index, int state);

// The focus state shared with the field, key and pointer layers.
void CtlSetCurrent(int index);
int CtlGetTarget();
int CtlGetLeaving();
void CtlSetLeaving(int index);
// The key being handled and the modifier keys sampled with it.
void CtlSetKey(int key);
int CtlGetKey();
void CtlSetModifiers(int shift, int ctrl);
void CtlSetNavPending(int pending);
int CtlGetNavPending();
int CtlIsPressed();
void CtlSetPressed(int pressed);
// Set while a check, radio or cycle click is reported, so that the commit leaves the focus alone.
void CtlSetChoiceClick(int active);
// The control under the pointer at the last click ("/MPOS").
void CtlSetPointerControl(int index);
int CtlLastFieldCode();
// The current control's formatted value taken when it took the focus.
const char *CtlEntryValue();
// Sets that value again: after a message box, whose closing focuses the control anew, the control still
// counts as entered with the value it had before the typing.
void CtlSetEntryValue(const char *value);
// The caret after the edit box's text, its start scrolled into sight first, so that what is typed follows it.
void CtlCaretAfterText(HWND box);
// Characters accepted in a numeric field since it took the focus.
int CtlGetTypedCount();
void CtlSetTypedCount(int count);
// Input method open (sampled by the edit box procedure at every message).
void CtlSetImeOpen(int open);
int CtlGetImeOpen();
int CtlGetShift();
int CtlGetCtrl();
// Resets the focus state to the control given (a screen opening: current, target and leaving).
void CtlResetFocus(int index);

// The help line: the text in the slot's second balloon, under the control (placement 1) or under the top
// band; an empty text, or an open candidate window, hides it. "|" starts a new line.
void CtlFieldHelp(int index, const char *text, int placement);
// Where CtlFieldHelp shows a text for a control of the current slot (client coordinates, the right and bottom
// edges excluded): under the top band, or under the control for placement 1 and on a screen without a key bar,
// whose top row holds its own buttons; false when the text is empty.
bool CtlFieldHelpRect(int index, const char *text, int placement, RECT *rect);
