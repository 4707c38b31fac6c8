// The sheet's item lists: the list editors over TESK_FLD and 質問内容, the frame, order and move lists,
// the field-list print and the clipboard window, opened from the reading window's tools.
#pragma once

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
// Reads the clipboard and opens the Clip window.
void ClipOpen();
