// The titles of message boxes shown without a caption of their own: the program and the window the box is
// about ("NaloTerb - シート読取"), so that no box stands with an empty title bar.
#pragma once
#include <cstddef>
#include <windows.h>

// The program's name in those titles; the executable's name until it is set.
void MsgSetProgramName(const char *name);
// The title a box of the caption and owner shows (the caption itself when it has one), into title.
const char *MsgTitle(const char *caption, HWND owner, char *title, size_t size);
