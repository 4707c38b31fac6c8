// The sheet's item lists: the list editors over TESK_FLD and 質問内容, opened from the reading window's
// tools, and the reading window's side of every item list (its tool commands and owner messages).
#pragma once
#include <windows.h>

// The list editors; each opens its list window (nothing opens when the binding is refused).
void ShtOpenFieldList();
void ShtOpenTextList();
void ShtOpenMarkList();
void ShtOpenNoteList();
void ShtOpenQuestionList();

// What the reading window hands to the lists: its tool commands 121, 123, 133 and 134 (row from the tool's
// choice; editing 1 in the editing state) and 135, and the owner messages of the screens it opened with the
// caller keys '6' (the list editors) and ':' (the move list), and SCRM_PRINT, SCRM_PREVIEW and
// SCRM_PRINTCLOSED of the field-list print (wparam, the key, 3). 1 when handled, 0 when not the lists'.
// The job code of the field-list print (job "OK0003"), the key of its owner messages.
constexpr int SHT_FIELD_PRINT_JOB = 3;
int ShtListCommand(int command, int row, int editing);
int ShtListOwnerMessage(int key, UINT message, WPARAM wparam, LPARAM lparam);

// Spaces the rows of the mark list's table whose name begins with "質問" by 8 x 縦間隔 from the first one,
// in one transaction; 0, or -1 when the user declines or a write failed (after the message naming the row).
int ShtAdjustQuestionY(int table);
// The row of command 121 the open move list was opened for (1 entry and check fields, 2 text items).
int ShtMoveListType();
