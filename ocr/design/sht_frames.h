// The frame, order and move lists of the sheet's items, the move between pages and the field-list print.
#pragma once
#include <windows.h>

// 囲み枠一覧.
void ShtOpenFrameList();
// type 1 entry and check fields, 2 text items.
void ShtOpenOrderList(int type);
void ShtOpenMoveList(int type);
// Prepares the field-list print; 0, or -1 when the sheet has no read items.
int ShtPrepareFieldPrint();
// Moves the rows of the move list's table marked 表面裏面 1 to the other page (type 1 family '0', 2 'T'),
// numbered after the target's last code, then closes the gaps on the shown page. Copy and delete run in one
// transaction. 0 (also when the list was not changed), or -1 after the message (both pages as they were).
int ShtMoveFieldsToOtherSide(int table, int type);
// Opens the rows of a family on a page and puts the code after its last one (or "%c001") into code (at least
// SHT_CODE_SIZE bytes); the open DbHandle, or -1 (the code is empty when the family holds 999 codes).
int ShtNextCodeOnPage(const char *page, char *code, char family);
// Renumbers the family on the shown page from "%c001" without gaps, in the old order; 0 or -1.
int ShtRenumberFamily(char family);
// Prints the prepared field list: mode 0 preview (first page), 1 printer. 0 or -1.
int ShtPrintFieldListPage(int mode);
// Closes the table ShtPrepareFieldPrint opened.
void ShtEndFieldPrint();
// One report cell " %4d ": blank for 0, "－" for -1.
void RptPrintCountCell(int number);
// The question of the move: which page the marked items go to.
const char *ShtMoveMessage();
// Command 135: the field-list print table prepared and the print settings opened, notices to the window.
// 0, or -1 when the sheet has no read items.
int ShtOpenFieldPrint(HWND notify);
