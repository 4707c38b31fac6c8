// NaloTerb's program-wide state: switches, start choice, survey files and server, kept by the main window
// for the program's lifetime.
#pragma once
#include "common/sys_limits.h"

// Folder and database names of a path file: a whole path.
constexpr int TAB_PATH_SIZE = SYS_PATH_SIZE;
// The server name of "server.dat": 40 bytes and the zero.
constexpr int TAB_SERVER_SIZE = 41;
// Short names: path file, screen names, sheet code.
constexpr int TAB_NAME_SIZE = 32;

struct TabState {
    int progMode;                    // 2 join mode (default), 1 survey mode
    int labelMode;                   // 0, or the character after "L" minus '0'
    int sibling;                     // 1 when NALOKORVE.EXE lies in the program folder
    char pathFile[TAB_NAME_SIZE];    // the path file chosen at start
    char startScreen[TAB_NAME_SIZE]; // the menu screen opened at start
    char screenDb[TAB_NAME_SIZE];    // NaloTerb's own screens
    char defFolder[TAB_PATH_SIZE];   // the survey's definition file: folder
    char defDatabase[TAB_PATH_SIZE]; // and database name
    char sheetCode[TAB_NAME_SIZE];   // the sheet whose TESK_PAP rows are used
    int serverKind;                  // from "server.dat" after the 3 -> 2 mapping
    char serverName[TAB_SERVER_SIZE];
    int mainSlot; // the screen slot the main window shows, -1 before it opened
};

extern TabState g_tab;

// Program mode 2, label sub-mode 0, no files, no slot.
void TabResetState();
