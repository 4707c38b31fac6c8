// The survey's definition file: the file dialog that chooses it and the path file that remembers it.
#pragma once

// Writes "folder,database" of the definition file into the path file of the work folder; nothing when it
// cannot be created.
void TabWritePathFile();
// The file dialog; 0, 1 when the chosen file names no answer database yet, -1 when cancelled or refused.
int TabChooseDefinitionFile();
// Takes a chosen file as the definition file (path file, title, message); a name with no file yet is made
// into a new definition file after the user's yes (TabCreateDefinitionFile). 0, 1 as above, or -1 after the
// message of a name refused or a file not made, or when the user said no.
int TabTakeDefinitionFile(const char *path);
// A new definition file "folder\name.mdb" after the user's yes: the sheet tables, the sheet record "0001"
// and its key item. 0; -1 when the file exists, the user said no, or it could not be made (after the
// message; a half-made file is removed).
int TabCreateDefinitionFile(const char *folder, const char *name);
