// The tool controls of the reading window in its reading and editing states, the index items of the
// sheet that decide the card and list input tools.
#pragma once
#include <windows.h>

// States of the tool controls for t = 1 (reading) or 3 (editing), on the current slot.
void ShtSetToolStates(int t);
// Into the editing state: IMGDISP enabled, the tools for editing, the snap help text, the tool area repainted.
void ShtEnterEditMode();
// Back to the reading state: the index items reloaded, the input tools set, IMGDISP hidden, the tools for
// reading, the tool area repainted.
void ShtLeaveEditMode();
// CARDINP and LISTINP: hidden when more than one index item on the sheet lacks its master reference.
void ShtSetInputButtons();
void ShtRefreshInputButtons();
// Reloads the index items of TESK_IDX for the shown page ("0001"; nothing on page 2): the key item name,
// the items on the sheet and those that need initial values. 0, or -1 when TESK_IDX has no row.
int ShtLoadIndexItems();
// The values of the index items that need one, taken from the list window's initial values by item name
// and stored as their 初期値, which the reading run uses. 0; -1 after "“%s”に値が設定されていません。" when a
// name has no value or an empty one (nothing is stored then), or after the database layer's message.
int OcrIndexValuesFromList();
