// The output commands of NaloTerb's main window: the count-table and graph jobs of the menu, the print and
// preview requests of the print settings window, the print-format screens (key 37) and the CSV output window
// (key 44).
#pragma once
#include <windows.h>

// The pre-check of an output job: 調査定義 and the answer table open, the question table and axes loaded.
// 0, or -1 after its message with both closed.
int TabPrepareOutput();
// The answer table held open by TabPrepareOutput, or -1.
int TabAnswerTable();
void TabCloseOutputTables();

// The job whose settings window is open (1..12), 0 before any.
int TabCurrentJob();

// Commands 1 to 11; 1 when the command is one of them (run), else 0.
int TabRunOutputCommand(HWND window, int command);
// SCRM_PRINT, SCRM_PREVIEW, SCRM_PRINTCLOSED, SCRM_PRINTREQ and SCRM_BUILD; 1 when handled.
int TabOnOutputMessage(HWND window, UINT message, WPARAM wparam);
// The notifications of keys 37 and 44; 1 when the key is one of them.
int TabOnOutputNotice(HWND window, UINT message, int key);

// Seams for tests: the settings window's opener and the output run (null restores the real ones).
typedef int (*TabSettingsOpener)(HWND notify, int kind, int job, const char *title, const char *jobName,
                                 const char *first, const char *second, int folderOption);
typedef int (*TabOutputRunner)(int mode, int kind);
void TabSetOutputSeams(TabSettingsOpener opener, TabOutputRunner runner);
