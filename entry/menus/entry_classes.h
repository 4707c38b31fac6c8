// The data-entry windows' classes, each registered with its one window at start-up.
#pragma once
#include <windows.h>

HWND MenRegisterClass(HWND main);
HWND SelRegisterClass(HWND main);
HWND SupRegisterClass(HWND main);
HWND CtrRegisterClass(HWND main);
HWND JobRegisterClass(HWND main);
HWND SchRegisterClass(HWND main);
HWND CadRegisterClass(HWND main);

// Registers the data-entry windows and the framework's reaches into them (the candidate window, the list's
// rows, the hand-over of list, card and single-record screens), and first the output layer they stand on.
// Called before ScrStartup.
void EntryRegister();
// The steps of the hand-over of list, card and single-record screens (part of EntryRegister).
void EntryRegisterSteps();
