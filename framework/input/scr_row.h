// Row selection: screens that show rows switch their slot into a mode in which a frame marks the current
// row, Up and Down move it, and Enter or a click chooses it.
#pragma once

// Mode 1, 2 or 4 takes the rows from the list (1 and 4 framed, 2 a marker left of them); other modes end
// the rows. Answers the mode.
int ScrSetRowMode(int mode);
// Sets the mode without rows (keys only); ignored in layout-edit mode. Answers the slot's mode.
int ScrSetRowModeBare(int mode);
// Sets only the mode; in layout-edit mode it refuses with "スクリーン編集モードです。". Answers the slot's mode.
int ScrSetRowModeChecked(int mode);
// Up and Down move the current row and report 138 / 140 to the screen. 0.
int ScrRowKey(int key);
// The row under the pointer becomes current: its number, or 0 (modes 1 and 4 only).
int ScrRowPick();
// When the pointer is on a row, SCRM_COMMAND 13 with that row goes to the screen.
void ScrRowChoose();
// F5, F6, F7 and F11 are disabled while rows are selected.
void ScrRowKeysState();
int ScrCurrentRow();
int ScrLastRow();
void ScrSetLastRow(int row);
int ScrRowCount();
// The highlight of the current row (for the painter): 0 when there is none.
int ScrRowHighlight(int *left, int *top, int *right, int *bottom);
