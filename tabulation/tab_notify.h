// The main window's survey commands (definition file, survey items, answer entry) and the notifications of
// their screens: "101" (key 92), "KOMK-INP" (key 33) and "KOMK-CHG" (key 34).
#pragma once
#include <windows.h>

// 1 when the command is one of these (run), else 0.
int TabRunSurveyCommand(HWND window, int command);
// 1 when the notification came from one of these screens (handled), else 0.
int TabOnSurveyNotice(HWND window, UINT message, int key);
// The axis flag (1 or 2) set on the current row's question is cleared on every other row of the list's table
// of 調査項目; the list then shows its first row again.
void TabClearOtherAxisFlags(int key, int axis);
