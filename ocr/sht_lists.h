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
// Reads the clipboard and opens the Clip window.
void ClipOpen();

// What the reading window hands to the lists: its tool commands 121, 123, 133 and 134 (row from the tool's
// choice; editing 1 in the editing state) and 135, and the owner messages of the screens it opened with the
// caller keys '6' (the list editors) and ':' (the move list). 1 when handled, 0 when not the lists'.
int ShtListCommand(int command, int row, int editing);
int ShtListOwnerMessage(int key, UINT message, WPARAM wparam, LPARAM lparam);
