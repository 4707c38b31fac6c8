// The sheet's item lists: the list editors over TESK_FLD and 質問内容, the frame, order and move lists,
// the field-list print and the clipboard window, opened from the reading window's tools.
#pragma once
#include <windows.h>

// The list editors; each opens its list window (nothing opens when the binding is refused).
void ShtOpenFieldList();
void ShtOpenTextList();
void ShtOpenMarkList();
void ShtOpenNoteList();
void ShtOpenQuestionList();
// 囲み枠一覧.
void ShtOpenFrameList();
// type 1 entry and check fields, 2 text items.
void ShtOpenOrderList(int type);
void ShtOpenMoveList(int type);
// Prepares the field-list print; 0, or -1 when the sheet has no read items.
int ShtPrepareFieldPrint();
// チェック欄一覧 over TESK_LST; 0, or -1 when the page's check fields cannot be read.
int ShtOpenCheckList();
// A CSV file dropped on the sheet window: the check-field list opened and the file imported at once; 0 or -1.
int ShtOpenCheckListWithCsv(const char *path);
// Reads the clipboard and opens the Clip window.
void ClipOpen();

// What the reading window hands to the lists: its tool commands 121, 123, 133 and 134 (row from the tool's
// choice; editing 1 in the editing state) and 135, and the owner messages of the screens it opened with the
// caller keys '6' (the list editors) and ':' (the move list), and SCRM_PRINT, SCRM_PREVIEW and
// SCRM_PRINTCLOSED of the field-list print (wparam, the key, 3). 1 when handled, 0 when not the lists'.
// The job code of the field-list print (job "OK0003"), the key of its owner messages.
constexpr int SHT_FIELD_PRINT_JOB = 3;
int ShtListCommand(int command, int row, int editing);
int ShtListOwnerMessage(int key, UINT message, WPARAM wparam, LPARAM lparam);

// The editor kind of the open key '6' list: 1 記入欄一覧, 2 テキスト項目一覧, 3 マーク欄一覧, 4 説明文等一覧,
// 5 質問内容一覧, 6 囲み枠一覧; 0 before any.
int ShtListKind();
// Spaces the rows of the mark list's table whose name begins with "質問" by 8 x 縦間隔 from the first one,
// in one transaction; 0, or -1 when the user declines or a write failed (after the message naming the row).
int ShtAdjustQuestionY(int table);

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

// The check-field list's "初 期 化": every row of TESK_LST deleted after the question; 0, or -1.
int ShtDeleteAllQuestions();
