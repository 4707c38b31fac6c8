// The input-screen settings window ScrSet, opened before a generated list or card screen, and the checks
// that keep the generated screens in step with the sheet.
#pragma once
#include <cstddef>
#include <windows.h>

// windowMode 1 design, 2 operation; kind 1 list, 2 card. 0 the ScrSet window was opened; 1 the fields were
// built now, open the screen; 2 the screen exists and the window mode is 2, open the screen; -1 error or
// nothing to open.
int ShtOpenScreenSetup(int windowMode, int kind);
// choice 2 advice to rebuild both screens, 1 advice to tick the rebuild box and run, 0 no message; mode 2
// silent and always compare. 0, or -1 when the screen must be rebuilt.
int ShtCheckInputScreen(int choice, int mode);
// mode 0 counts the sheet's read items, 1 updates the matching S_FIELD rows and output columns; the number,
// or -1.
int ShtSyncInputScreen(int mode);
// Empties and recreates the output table after confirmation and rebuilds the fields of kind. 0, 1 cancelled
// by the user, -1 error.
int ShtRebuildInputScreen(int kind);
// 顧客番号項目 of the sheet record: up to four comma-separated names, 128 bytes.
constexpr int SHT_CUSTOMER_ITEMS_SIZE = 129;
// The field-order list of the screen of kind with its settings above, owned by the active window.
int ShtOpenFieldOrderList(int kind);
// Copies the source column into the target column of every row of the list's table (after the question);
// with flag 1 the widths are refitted. 0, or -1 when the user says no or there are no rows.
int ShtCopyColumn(int table, const char *target, const char *source, int flag);
// Widens FLDSMSU of every S_FIELD row so that its heading fits; the number of rows changed.
int ShtFitColumnWidths(int table);

LRESULT CALLBACK ScrSetWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The number of S_FIELD rows of the open table that are not image rows, less the key items entered at
// reading time (the rows that do not come from read items).
int ShtCountScreenFields(int table);
// Splits "#database#rest" into its database and the rest; -1 for an empty text.
int StrSplitDbRef(char *database, size_t dbSize, char *rest, size_t restSize, const char *candidate);
// The ScrSet window's slot, -1 when closed.
int ScrSetSlot();
