// Paging of the open list over its table in key order, and the values carried between a row of cells and
// the table's record buffer. The table cursor stands on the record of row 1 between operations.
#pragma once

// First page; the result of positioning on the first record (-1 for an empty table).
int LstRefresh();
// Access (kind 1) tables are opened again with the list's SELECT first; then LstRefresh.
int LstReopen();
int LstReopenTable();
// The page from the record of that code, or else the next greater one; an empty code is LstRefresh.
int LstSeek(const char *code);
int LstReselectSeek(const char *code);
int LstLastPage();
int LstPrevPage();
int LstNextPage();
int LstNextRow();
int LstPrevRow();
// The cursor back on the record of row 1 (of the last row); -1 when that row's key cell is empty.
int LstSyncTop();
// The cursor positioned again on the record of row 1, after another statement ran on the table's slot.
void LstRestoreTop();
int LstSyncBottom();
int LstResortByKey();
void LstFocusTopRow();
void LstClearRow(int row);
void LstFillRow(int row);
void LstFillCycleCells(int row);
void LstCellToRecord(int row, int column);
// The grid column of the focused cell, -1 when the focus is not on a cell.
int LstFocusGrid();
void LstCurCellToRecord();
// The key-order position of row 1, and the start flag (-1 after a backward move ran into the start).
int LstTopIndex();
int LstStartFlag();
