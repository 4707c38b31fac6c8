// The list's table: the SELECT built from the binding, columns, merge scripts and conditions, the table
// opened with it, the page filled from the table cursor, the record scroll bar and the column block.
#pragma once
#include <windows.h>

// Builds the SELECT of the current list, opens the table and creates the record scroll bar; the
// DbHandle, or -1.
int LstOpenSelect();
// kind 1 the list's, kind 2 the card's (its fields and their merge scripts); 0 or -1 after the messages.
int LstBuildSelect(int kind, int slot);
int LstOpenTable(int kind, int slot);
// The SELECT the list's table was last opened with, and whether it joins other tables.
const char *LstSelectText();
int LstJoined();
int LstCardJoined();
// The WHERE part of the list's SELECT (" where ..." from its where pairs and conditions), or "".
const char *LstWhereClause();
// The table a data column is read from ("" after the malformed-script message).
const char *LstColumnTableOf(int kind, int slot, int column);
// The joined table of a merge script "column=table.field"; 0, or -1 when '=' or '.' is missing.
int LstJoinTableOf(char *table, size_t size, const char *script);
// First and last code of the table in key order; 0, or -1 after "データは登録されていません。".
int LstCodeRange(char *first, char *last, size_t size);
void LstCreateVScroll(HWND window);
// Counts the selection's records for the record scroll bar when it is first needed (its range, position);
// a page is shown without counting, since the count reads the whole selection.
void LstCountRecords();
void LstDestroyScrollBars();
// Moves the table cursor by the record scroll bar's code (SB_LINEUP ... SB_THUMBPOSITION) and refills.
void LstScrollRecords(WPARAM code);
// direction 1 page left, 2 page right, 3 one left, 4 one right.
void LstScrollBlock(int direction);
// The block's shown columns from that offset (kept between 0 and total less shown).
void LstScrollBlockTo(int offset);
void LstShowHeadings();
void LstFillPage();
int LstCheckMore();
void LstClearPage();
