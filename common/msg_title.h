// The titles of message boxes shown without a caption of their own: the program and the window the box is
// about ("NaloTerb - シート読取"), so that no box stands with an empty title bar.
#pragma once
#include <cstddef>
#include <windows.h>

// The program's name in those titles; the executable's name until it is set.
void MsgSetProgramName(const char *name);
// The title a box of the caption and owner shows (the caption itself when it has one), into title.
const char *MsgTitle(const char *caption, HWND owner, char *title, size_t size);
// The window widened about its centre, within the work area, until its title fits its title bar, as a box is
// as wide as its title needs; its child windows keep their places but buttons, which move to stay centred when
// centred is true. The pixels it grew (0 when it was wide enough).
int MsgFitTitle(HWND window, bool centred);
// A message box shown as MessageBoxA shows it, as wide as its title needs.
int MsgBoxFitted(HWND owner, const char *text, const char *title, UINT style);
