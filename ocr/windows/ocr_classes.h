// The OCR sheet design and reading windows' classes, each registered with its one window at start-up.
#pragma once
#include <windows.h>

HWND OcrReadRegisterClass(HWND main);
HWND OcrRegisterClass(HWND main);
HWND DefRegisterClass(HWND main);
HWND ScrSetRegisterClass(HWND main);
HWND PrnSheetRegisterClass(HWND main);
HWND WithFrameRegisterClass(HWND main);
HWND WithImageRegisterClass(HWND main);
HWND MeditRegisterClass(HWND main);
HWND HoseiRegisterClass(HWND main);
HWND PlnRegisterClass(HWND main);

// Registers the sheet and reading windows, and first the data-entry windows and the output layer they
// stand on. Called before ScrStartup.
void OcrRegister();
