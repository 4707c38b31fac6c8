// The survey's definition file: the file dialog that chooses it and the path file that remembers it.
#pragma once

// Writes "folder,database" of the definition file into the path file of the work folder; nothing when it
// cannot be created.
void TabWritePathFile();
// The file dialog; 0, 1 when the chosen file names no answer database yet, -1 when cancelled or refused.
int TabChooseDefinitionFile();
// Takes a chosen file as the definition file (path file, title, message); 0, 1 as above, or -1 after the
// message of a path that the path file cannot hold.
int TabTakeDefinitionFile(const char *path);
