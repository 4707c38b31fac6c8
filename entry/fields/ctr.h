// The field-definition editor Ctr: one S_FIELD row of the current screen shown as a property form, changed
// or deleted there and written back, the screen's control taking the change (or the screen rebuilt).
#pragma once
#include <windows.h>

LRESULT CALLBACK CtrWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Opens the form for the field under the pointer (a new field where there is none); 0, or -1.
int FldEditOpen();
// The screen of the slot built again from its rows: closed (by its window's own close when windowCloses, so
// that the window lets go of its table) and opened by name in the same place and size for the same owner; 0 or -1.
int FldReopenScreen(int slot, bool windowCloses);
// The candidate text of all screens ("name=title,...,(rows)"), their codes remembered in the same order; 0.
int FldScreenList();
// The text FldScreenList built, and the code of its n-th screen (from 1).
const char *FldScreenListText();
const char *FldScreenListCode(int n);
// The form's slot while it is open, -1 otherwise (read by tests).
int CtrFormSlot();
