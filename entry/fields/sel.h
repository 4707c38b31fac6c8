// The candidate window Sel: the choices of a field shown as a small list beside it (a fixed list, rows of a
// master table, or a dialog chosen by the text), the choice written back into the field or fields and
// reported to the screen; also a plain popup list at the pointer.
#pragma once
#include <cstddef>
#include <windows.h>

LRESULT CALLBACK SelWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Opens the candidates of a control of the current screen from its candidate text; 0 opened or handled,
// -1 when the text is empty, a dialog was cancelled, or the master table does not exist.
int SelOpenCandidates(int index);
// A comma list shown as a popup at the pointer; its choice goes to the screen as SCRM_POPUPCHOICE with the
// menu number its caller set. 0, or -1 for an empty text.
int SelOpenPopupList(const char *text, int rows, int menu = 0);
// The popup list and rows last asked for (read by tests).
const char *SelLastPopupText();
int SelLastPopupRows();
// The control the candidate window was last asked for, -1 none.
int SelLastRequest();
// The condition a master table's candidate list selects by ("where ..."), registered per table (10 tables).
void SelSetWhere(const char *table, const char *format, ...) __attribute__((format(printf, 2, 3)));
void SelGetWhere(const char *table, char *buffer, size_t size);
// The number of display columns the last choice wrote back (1 for a plain list).
int SelColumnCount();
// The master table positioned on the first row whose key field is the value or greater; the number of rows
// walked, 0 for an empty value or when none is, -1 when the table has no row.
int SelSeekValue(const char *value);
// The nearest control below the current one at the same x (buttons, choices and hidden controls skipped).
int SelNearestBelow();
// The rows of the open list (tokens or master rows) and the first and highlighted one (read by tests).
int SelRowCount();
int SelVisibleRows();
const char *SelRowText(int row); // the token, or the first display value of a shown master row (from 1)
