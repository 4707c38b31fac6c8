// The reading window DOVI_READ: the frame in which one sheet is read and edited. Its tool screen (the
// screen "R01" of the program's screen database), its rulers and the sheet view Ocr below them.
#pragma once
#include <windows.h>

// Opens the reading window over the sheet of the sheet database set in the sheet view (ShtSetDataFolder,
// ShtSetDataDb): the sheet record "0001" is loaded, the tool screen "R01" built from the screen database
// toolDb and the sheet screen sheetScreen of sheetDb shown in the sheet view, in reading mode 1 (test
// read) or 2 (sheet read). key is the caller key the owner hears. 0, or -1 after the message.
int OcrReadOpen(const char *toolDb, const char *sheetDb, const char *sheetScreen, int readingMode, int key);
// The program's hook for the reset tool (command 119), called with 38; none by default.
void OcrReadSetExtraCommand(int (*hook)(int value));

// The window procedure of DOVI_READ.
LRESULT CALLBACK OcrReadWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// "A step of the window is running": set around a reading run, a print job, a message box or a dialog of
// the window. A close command (100) from another process that arrives meanwhile is kept and carried out
// when the step ends (OcrReadStepEnd). Steps nest.
void OcrReadStepBegin();
void OcrReadStepEnd();
int OcrReadStepRunning();

// The index and verification tables of the shown page (TESK_IDX with its columns タイトル and 初期値 added
// when missing, TESK_ORG), held in the reading state. 0, or -1 after the database layer's message.
int OcrOpenIndexTables();

// Mark positions (command 128): row 1 registers the marks of the converted image, row 2 erases them.
// 0, or -1 when nothing was stored (after its message).
int OcrRegisterMarks(int row);
// Shifts (151-154) and image ratios (156-159) of the shown page: stored in TESK_PAP, shown, warned.
void OcrShiftImage(int command);
void OcrChangeRatio(int command);
// The mark-position template TESK_TMK moved into TESK_HMK as page "0001" (once; the template dropped only
// when every row was copied). The number of rows copied, or -1 after the message.
int OcrMigrateMarkTemplate();

// The duplicate-number check of the list input screen of sheet reading over its output table (a DbHandle):
// the sheet database (folder, name) gives the ID item; each run of equal IDs is logged once in
// "%s_ID.LOG" of the log folder and, after the user's yes, the log is shown. 1 when duplicates were found
// and the list stays open, 0 otherwise (also when the check does not apply), -1 after a message.
int OcrCheckDuplicateIds(int table, const char *folder, const char *database);

// The converted page image of the shown side in the image folder ("%s\CONV%d_%d.BMP" for two-sided sheets,
// else "%s\CONV_%d.BMP"); 0, or -1 when the name does not fit.
int OcrConvertedImagePath(char *dest, size_t size);

// The owner handling of the input-screen settings screen (caller key '8') of the list (form 1) or card
// (form 2) input screen: its layout read from S_SCREEN and the sheet record, and written back on closing.
void OcrReadSetupNotice(UINT message, int form);

// Starts "NOTEPAD.EXE" with the path in double quotes as a separate process: 0, or -1 (no message).
int OcrStartViewer(const char *path);
// The program the viewer is (NOTEPAD.EXE; another for a stand-in, nullptr restores it).
void OcrSetViewerProgram(const char *program);
// The command line of the last viewer started, for the log of what was run.
const char *OcrLastViewerCommand();
