// Real input for window tests: keystrokes and clicks through the system's input queue (SendInput), with
// the test's messages dispatched meanwhile, as a program's message loop does.
#pragma once
#include <windows.h>
#include <functional>
#include <initializer_list>

// Dispatches messages until the condition holds (true) or the time is up (false).
bool PumpUntil(const std::function<bool()> &done, int ms = 5000);
// Dispatches messages for a while.
void Pump(int ms);
// One key event for SendInput.
INPUT KeyInput(WORD vk, bool up);
// Each key pressed and released through the input queue.
void Keys(std::initializer_list<WORD> keys);
// Characters typed as keys: digits, lower-case letters and '.'.
void Type(const char *text);
// ASCII characters typed as unicode key events, whatever key the keyboard layout gives them (symbols such as
// \ : | < that lie on other keys from one layout to the next).
void TypeChars(const char *text);
// Any characters typed as unicode key events, as a keyboard or an input method of the X session gives them: a
// program's ANSI window gets a double-byte one as its lead and trail bytes.
void TypeText(const wchar_t *text);
// A click of the left or right button at a point of the screen (the messages are not yet dispatched).
void ClickScreen(POINT p, bool right = false);
// A drag with the left button from one point of the screen to another in a few moves, dispatched as it goes.
void DragScreen(POINT from, POINT to);
// The clipboard emptied and given the text as CF_TEXT (nothing for an empty text); false when it cannot be
// opened.
bool SetClipboardText(const char *text);
// A click at a point of a window's client area, dispatched for a while afterwards.
void ClickClient(HWND window, POINT p, bool right = false);
