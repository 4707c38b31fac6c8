// Putting and getting a control's text by name or cursor command, with display formatting.
#pragma once
#include <cstddef>

// Formats the text into the control's value; the edit box follows when it is the current field, and the
// control is redrawn. An empty name or a control outside the slot changes nothing.
void CtlPutText(int slot, const char *name, const char *text);
// The control's value as the program wants it (typed text committed, symbols as numbers, zero fill,
// alignment); the destination is untouched for a control outside the slot.
void CtlGetText(int slot, const char *name, char *dest, size_t size);
// The stored value with typed text committed and trailing blanks removed.
void CtlGetRawText(int slot, const char *name, char *dest, size_t size);
