// Record editing of the open list: a typed cell taken into the table (a row added or changed), the checks
// before a write (code present and new, code unchanged, value within its range, code known to its master),
// copying, deleting, inserting and moving rows with codes renumbered, and the range jobs. A list whose
// SELECT joins other tables, or whose table is of kind 3, writes by SQL text; any other through the
// positioned record buffer. Renumbering runs inside a transaction of its own, so a failure half-way leaves
// the table as it was (a list that keeps a transaction open for its whole session leaves it to that one).
#pragma once
#include <string>

// The focused cell taken into the table. mode 1: the focus leaves the cell; 2: a candidate choice filled
// cells. 1 added, 2 updated, 0 nothing to write, -1 refused or failed (after the message).
int RecCommitCell(int mode);
// A candidate choice changed the focused cell: RecCommitCell(2) and the columns it filled into the buffer.
int RecCommitChanged();
// Set while the focus leaves a cell by a mouse click: a new code typed is accepted only when left by a key.
void RecSetLeftByClick(bool click);
// After RecCommitCell: a new code left by a click was kept in its cell, unwritten, after a message.
bool RecKeptNewCode();
// Every cell of the focused row written over its record, held from its fresh read to the write: a cell
// changed elsewhere since it was shown keeps the other value, unless the focused cell was changed both here
// and elsewhere, which refuses the row after the message. 0 or -1.
int RecUpdateRow();
// The row above copied into the focused row; 1 copied, 0 nothing to copy, -1 refused.
int RecCopyRow();
// The focused row's record deleted after the question (edit mode 3 renumbers the codes after it); 1, else 0.
int RecDeleteRow();
// Edit mode 1: an empty row opened at the focused row (nothing written); 0.
int RecInsertEmptyRow();
// Edit mode 3: the codes from the focused row's code on raised by one and a record added under it; 1 or -1.
int RecInsertShift();
// The record of one code moved to another, the codes between shifted by one; 0 or -1.
int RecMoveRow(const char *from, const char *to);
// The value written into grid column `column` of every record whose code lies in from..to; 0 or -1.
int RecRangeUpdate(const char *from, const char *to, const char *value, int column);
// Every record whose code lies in from..to deleted (edit mode 3 renumbers the rest); 0 or -1.
int RecRangeDelete(const char *from, const char *to);

// The column and value lists of grid columns first..last of the row (mode 0 insert: "A,B" and "'a',1",
// with the fixed where pairs first; mode 1 update: "A='a',B=1" in columns). Joined and display-only
// columns are left out; every cell also goes into the record buffer.
void RecBuildSql(int row, int first, int last, std::string &columns, std::string &values, int mode);
// The table positioned on the record of the code; 0, or -1 when no record has it.
int RecLocateCode(const char *code);
// The value against the focused column's minimum and maximum; 0, or -1 after the message.
int RecCheckRange(const char *value);
// A text longer than the handle's text column holds is refused, never cut, by the list and the card alike:
// 0, or -1 after the message naming the field by its title.
int RecRefuseOverlong(int handle, const char *column, const char *title, const char *text);
// The focused cell's value looked up in the master its candidate text names; 0, or -1 after the message.
int RecCheckMaster(int column);
