// Screenshots of test windows, written as .bmp files to be looked at.
#pragma once
#include <windows.h>

// What the window's client area shows on the display (child windows and cursor bars included), written
// to path as a 24-bit .bmp file; false when it could not be written.
bool TestShootWindow(HWND window, const char *path);
// What the display shows in a rectangle of screen coordinates (another program's window as it stands, with
// no repaint asked of it), written like TestShootWindow.
bool TestShootScreen(const RECT &area, const char *path);
