// Ruled lines: the shared table of 300 lines, each screen slot owning one contiguous run of it, and the
// three stores of a screen's lines (the line file, S_LINE of the screen database, TESK_LIN of sheets).
#pragma once

// Style letters: 'L' painted and printed, 'C' kept but neither painted nor printed, 0 a free entry.
struct LinEntry {
    char style;
    signed char size; // 1, 2 ... pixels; 5 dotted; 7 double; 8 sunken; 99 cut-out frame
    int x1, y1, x2, y2;
};

// The n-th line (0-based) of the slot's run; nullptr outside the run, so no caller reads a freed entry or
// another screen's line.
LinEntry *LinAt(int slot, int n);
// Lines of all slots together.
int LinTotal();

// Loads the slot's lines from its line file or its screen database (a sheet's from TESK_LIN of the current
// data database, by the current OCR code), after giving up any run it had. The run is placed after the
// runs of the other slots and stops at the end of the table. 0, or -1 when the slot has neither a form
// file name nor a screen database.
[[nodiscard]] int LinLoad(int slot);
// Saves the current slot's lines worth keeping (style L or C, corners from 1, at least a character width
// long), replacing what was stored: the line file, else the screen's rows of S_LINE (a sheet's rows of
// TESK_LIN) numbered "001" upward. 0, or -1 when the slot has neither store, after
// "ﾌｫｰﾏｯﾄﾌｧｲﾙ“%s”をｵｰﾌﾟﾝできません。" when the file cannot be written, or after the database layer's message
// (the rows written so far stay).
[[nodiscard]] int LinSave();
// Frees the slot's run; the runs after it move down. Safe to call twice.
void LinRelease(int slot);
// Adds one empty entry at the end of the slot's run (the runs after it move up); its number n in the run,
// or -1 when the table is full.
int LinAppend(int slot);
// Gives up the last entry of the slot's run (the runs after it move down).
void LinDropLast(int slot);

// The ruled line picked in layout-edit mode: its slot and number in that slot's run (-1 none). Kept by
// number in the run, so a run that moves keeps its pick; a closed run drops it.
void LinSetPicked(int slot, int n);
// The picked line of the slot (its number in the run), -1 when the slot has none.
int LinPicked(int slot);
