// The small window CsvInp: 0 the CSV file of questions to import into the check-field list, 1 the fill of
// the question texts to a common length (or its removal), 2 the CSV file of a count table of the tabulation.
#pragma once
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
struct CsvInpFill {
    char from[8], to[8]; // 一覧コード range
    char text[4];        // the fill text: one full-width or one half-width character
    int length;          // full-width characters
    int remove;          // 1: remove the fill
};
const CsvInpFill &CsvInpFillSettings();

// The question file's common field count (1 to 3) over its non-empty lines; -1 after the message naming the
// first line that differs or holds more than three fields.
#include <string>
#include <vector>
int CsvCountColumns(const std::vector<std::string> &lines);
// The byte length of the longest item of a comma list (a comma inside a double-byte character is none).
int CsvLongestItem(const char *list);
// The text again in pieces of n bytes joined by "|", no double-byte character split.
std::string StrWrapAt(const char *text, int n);

// The work of modes 0 and 1 on the check-field list (key '9'); 0 or -1 after the message.
int ShtImportQuestionCsv();
int ShtFillQuestions();
int ShtClearQuestionFill();
