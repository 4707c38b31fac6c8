// NaloTerb's main window: its class, its procedure and the start-up checks it runs when its menu opens.
#pragma once
#include <windows.h>

// The class name and window title of the main window, and the version shown in the title.
#define TAB_TITLE "集計表印刷"
#define TAB_VERSION "2.6"

// Registers the main window class with this procedure; 0 or -1 (no message of its own).
int TabRegisterMainClass(HINSTANCE instance);
// Creates the hidden main window of size 0; the framework places and shows it with the menu screen.
HWND TabCreateMainWindow(HINSTANCE instance);
HWND TabMainWindow();

// NaloTerb's start-up after the one-instance check: the switches of the command line, the hidden main
// window, the windows of the subsystems above the framework, the framework and the start menu screen.
// The main window, or null when the class, the window or the start menu failed (the framework is shut
// down again when it was started).
HWND TabStartProgram(HINSTANCE instance, const char *commandLine);

// The windows of the subsystems below (OcrRegister) and the tabulation's reaches into them: the reading
// window's command 119 and the question table the print settings window reads. Before ScrStartup.
void TabRegister();

LRESULT CALLBACK TabMainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Reads the path file of the work folder into the definition folder and database and sets the active
// window's title from them. Always 0.
int TabReadPathFile();
