// The string search window Sch and its search: a text looked for in one column of the open list (from the
// focused row up or down) or of the card (from the shown record to the previous or next ones), to the first
// record that matches. The text and direction are kept in "SEARCH.TXT" of the working folder between runs.
#pragma once
#include <windows.h>

constexpr int SCH_TEXT_SIZE = 256; // the search text: up to 255 bytes

// Whether a stored value matches the search text for a column of that DbFieldType: integers and doubles by
// number; text: an empty text matches only an empty value, one character matches it as a single-byte
// character (never inside a double-byte one), a longer text matches a value that contains it as whole
// characters.
bool SchMatches(int type, const char *value, const char *text);

// Opens the search window for a column of the open list (key below 1 the focused column, above 300 the
// column of the heading button key less 301) or, from the card, for the field before the push button whose
// return code is the key. 0, or -1 when no window is active or neither the list nor the card is current.
int SchOpen(int table, int key);
// Searches the column chosen in the search window (else the focused one), direction 1 up or previous, 2 down
// or next: a list from its focused row, showing the page from the matching record; a card from its shown
// record, showing the match. 0, or -1 when nothing matches (the list stays as it was; the card keeps its
// record, or shows the last or a new one when its code is not stored).
int SchRun(int table, const char *text, int direction);
// The search window's procedure.
LRESULT CALLBACK SchWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
