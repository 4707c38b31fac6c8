// Building a screen's controls (forms, cards, single-record screens, menus) and a list's columns from the
// field rows of the open definition tables, and the decoders of the definition words.
#pragma once

char FldDecodeType(const char *word);
char FldDecodeEdit(const char *word);
char FldDecodeConv(const char *word);
int FldDecodeColour(const char *word);
int FldDecodeTitlePos(const char *word);
// Uses the SCRINP word of the screen being built (FldSetScreenInput).
int FldDecodeLock(const char *word);
int FldDecodeFrame(const char *word);
int FldDecodeFont(const char *word);

// The SCRINP word of the screen being built.
void FldSetScreenInput(const char *word);
// The condition handed to the screen being built (a card's title buttons are disabled under one).
void FldSetCondition(const char *condition);
// The list columns of a list screen; 0, or -1 after its message.
[[nodiscard]] int FldBuildEntry(int slot);
// The controls of the screen from its field rows; the build stops after a message where it must. -1 when
// it stopped because the control table was full (its entries of this open are given up), else 0.
[[nodiscard]] int FldBuildForm(int slot, int screenType, int first);
// Top-left cell and array-block rows that FldBuildEntry computed for the grid.
void FldEntryLayout(int *column, int *row, int *blockRows);
// The list columns FldBuildEntry defined (shown or not).
int FldEntryColumnCount();
// Fields with candidate text since the last reset (the opener resets it for each screen).
int FldCandidateCount();
void FldResetCandidates();
int FldKamokuLast();
void FldSetArrayRows(int n);
// Rows of the open field table, first row whose FLDNAME begins with the prefix: rename it, or change its
// lock and sizes (what 1), column count (2) or position (3); 0, -1 when no row matches, 0 without rows.
int FldRenameByPrefix(const char *prefix, const char *newName);
int FldUpdateByPrefix(const char *prefix, int what, int value, int a, int b);
// Writes the control's position into the row the table stands on: 0, or -1 after the write's message.
[[nodiscard]] int FldSavePos(int table, int slot, int index);
