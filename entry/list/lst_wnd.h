// The list window Lst: one window, created hidden at start-up and reused for every list. A list built in
// code opens through LstOpen after LstBind and the column calls; the screen opener builds a list screen's
// grid through LstBuildGrid and opens it itself. The window tells its owner and the main window what
// happens (SCRM_OPENED, SCRM_NOTIFY, SCRM_KEYFOUND, SCRM_QUERYCLOSE, SCRM_CLOSED ...).
#pragma once
#include <windows.h>

// Registers the class "Lst" with this procedure (at start-up, by EntryRegister).
HWND LstRegisterClass(HWND main);
LRESULT CALLBACK LstWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

struct LstOpenArgs {
    HWND owner; // not used: the owner is the window active at the call
    int key;    // the list's key char, wparam of its notifications
    int leftColumn, topRow;
    int width, height; // pixels; -1 computed from the grid
    int rows;          // 1 to 50
    int charWidth;     // pixels; below 1 keeps the slot's
    int editMode;      // 1, 2, 3; 4 is 2 without serial numbering
    int inputMode, cursorMode;
    int headingKind;     // 1 heading buttons
    const char *pattern; // 16 function-key digits, optionally followed by ",menu text"
    const char *title;
    int reader, port;
};
// Opens the bound list; its slot, or -1 after the messages (nothing stays open). Controls the caller added
// (CtlAdd) since the last open are the list's own fixed controls; a refused open drops them.
int LstOpen(const LstOpenArgs &args);
// The fields of a screen of the definition database in the folder (null: the program folder) as a list of key
// ';' whose rows are dragged into a new order; mode 0 adds the column 使用, in which ○ keeps a field on its
// screen and ＃ leaves it off. 0, or -1 after the message.
int LstOpenFieldList(const char *folder, const char *database, const char *screen, int mode);
int LstSlot();
// Record rows of the list being built or open.
int LstRows();
int LstTableOpen();
