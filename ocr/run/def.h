// The run dialog Def: index and verification values, the first key number and the run's flags, before a
// reading run (modes 1 and 2) or a generated input screen (mode 3).
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

// The dialog mode of the last DefOpen: 1 run from the read tool, 2 run from the convert tool, 3 initial
// values before an input screen (the table of the four mode notions is in ocr_run.h).
extern int g_ocrDialogMode;
// The generated input screen mode 3 opens: "101" the list, "201" the card (the reading window sets it).
extern char g_defInputScreen[SHT_CODE_SIZE];

// Builds and opens the dialog in mode (1, 2 or 3); 0, or -1 after the message when it cannot open.
int DefOpen(int mode);
// The dialog's slot, -1 when closed.
int DefSlot();
// The typed index values; -1 when one is empty.
int OcrGetIndexValues();
// The next key code after the last row of the output table into the run's next number (and CNT_CODE);
// 0, or -1 after the message when the next number does not fit the key width or the last is no number.
int OcrNextCode();
// The code one above last at the key item's width into dest; 0, or -1 after the message (as OcrNextCode).
int OcrCodeAfter(const char *last, char *dest, size_t size);
// The next code from "%s\ENDCODE.TXT"; 0 or -1.
int OcrReadEndCode();

LRESULT CALLBACK DefWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
