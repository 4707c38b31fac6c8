// The message window Messgwnd: a small topmost popup that shows a notice of one or more lines ("|" starts a
// new line) beside the work going on; a framework screen while shown, created hidden at start-up and reused.
#pragma once
#include <windows.h>

constexpr int MSGWND_TEXT_SIZE = 1024; // the shown text, terminator included

// Registers "Messgwnd" and creates its window hidden; nullptr when registration fails.
HWND MsgWndRegisterClass(HWND main);
// Shows the text at character width w; x -2 centres, -3 is 2 pixels from the right edge; y -2 centres, -4
// is 2 pixels above the bottom; other values are pixels. A shown window only takes the new text. 0, or -1
// when the screen cannot be opened (after its message).
int MsgWinShow(const char *text, int charWidth, int x, int y);
// Closes the window when it is shown.
void MsgWinClose();
// 1 while the window is shown.
int MsgWinShown();
// The lines of the text drawn into the open drawing context.
void MsgWinPaintText(const char *text);
LRESULT CALLBACK MsgWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
