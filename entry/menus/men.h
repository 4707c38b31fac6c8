// The menu window Men: shows menu screens and passes every command on to the window that opened them.
#pragma once
#include <windows.h>

LRESULT CALLBACK MenWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
