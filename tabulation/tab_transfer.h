// Survey items taken over into 調査項目: from the sheet's check fields and entry boxes (TESK_FLD) in survey
// mode, or from a label table in label sub-mode.
#pragma once

// Each 0, or -1 after its message (or a refused confirmation, without one). Rows written before a failure stay.
int TabTransferSheetItems(int key);
int TabTransferLabelItems(int key);
// One 調査項目 row from the current row of the transfer source; index -1 for an item that is no array element.
int TabAddItemFromSheet(int itemTable, int index);
// The same row left in the record buffer of itemTable, unwritten, the counter unchanged; 0 or -1.
int TabFillItemFromSheet(int itemTable, int index);
// A row of the source that is no survey item: text items, frames, bitmaps and the index item.
bool TabSkipSourceRow(int source);
// Drops each "|" with the blanks after it, then trailing copies of the fill text (when the fill flag is 1).
void TabCleanQuestionText(char *text);
// 選択肢, 選択肢２, 選択肢３ of the record buffer from the choice text, 255 bytes each, whole characters.
void TabSetChoiceColumns(int itemTable, const char *choices);
// The transfer from the sheet into an open 調査項目 (the list's table): confirmation, old rows replaced, the
// count message. 0 or -1.
int TabTransferSheetRows(int itemTable);
