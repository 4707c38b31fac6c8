// The start menu's sheet commands: the sheet of the chosen definition file designed or read in the
// reading window.
#pragma once
#include <windows.h>

enum { TAB_CMD_SHEET_DESIGN = 61, TAB_CMD_SHEET_READ = 62 };

// Runs the menu command when it is one of the sheet commands: 1 (done, or refused after its message), else
// 0 for another command.
int TabRunSheetCommand(HWND window, int command);
// The chosen definition file becomes the sheet database, so that the screens over its sheet's output table (the
// answer list opened from the start menu too) know the sheet: its check questions and doubtful readings.
void TabUseDefinitionSheet();
