// The small window CsvInp: 0 the CSV file of questions to import into the check-field list, 1 the fill of
// the question texts to a common length (or its removal), 2 the CSV file of a count table of the tabulation.
#pragma once
#include "ocr/design/sht_questions.h"
#include <windows.h>

// Opens the window in a mode; a and b name the remembered file of mode 2 ("CP%02d%02d"), and a is the key
// of mode 2's notices to the main window. 0, or -1 when it cannot open (after its message).
int CsvInpOpen(int mode, int a, int b);
LRESULT CALLBACK CsvInpWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
HWND CsvInpRegisterClass(HWND main);

// The file name typed in modes 0 and 2 (trimmed), and the fill settings of mode 1.
const char *CsvInpFileName();
// The file a dropped CSV names, imported without the window.
void CsvInpSetFileName(const char *path);
const CsvInpFill &CsvInpFillSettings();
