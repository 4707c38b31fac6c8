// NaloTerb's command-line switches and its start-up files: the path file and "server.dat".
#pragma once

// Scans the command line: a blank ends switch mode, "/" starts it; in switch mode "S" sets program mode 1,
// "L" sets program mode 1 and the label sub-mode to the next character's code minus '0' (case-blind).
// mode and labelMode start at 2 and 0.
void TabScanSwitches(const char *commandLine, int *mode, int *labelMode);

// The path file and start menu screen for the switches (destinations of TAB_NAME_SIZE bytes).
void TabChooseStart(int mode, int labelMode, int sibling, char *pathFile, char *startScreen);

// Reads folder and database from a path file: every line "folder,database" overwrites them, a line without
// a comma sets the folder and ends the reading, a line with a field over 127 bytes is skipped. In label
// sub-mode the first field is a database file: its folder part and its name without extension.
// Destinations of TAB_PATH_SIZE bytes, cleared first. 0, or -1 when the file cannot be read (no message:
// a missing path file means no definition file).
int TabParsePathFile(const char *path, int labelMode, char *folder, char *database);

// Reads kind and server name from "server.dat": the last line "kind,server" counts; the kind is one digit,
// the server at most 40 bytes. A missing file or a kind that is no digit gives kind 1; kind 3 gives 2.
// Result the kind; server (TAB_SERVER_SIZE bytes) is cleared first.
int TabParseServerFile(const char *path, char *server);

// 1 when the folder holds a single-byte blank, else 0.
int TabPathHasBlank(const char *folder);

// "server.dat" of the program folder into the state and the database layer's default kind. Always 0.
int TabReadServerFile();
