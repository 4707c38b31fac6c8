// The count table of one survey item: its definition file in the work folder and RELVAN started on it.
#pragma once

// Checks the code width (the count-data text, 1 to 30) and, for a table not made yet, the choice text;
// writes the definition file and starts RELVAN. 0, or -1 after the message (or a refused question).
int TabEditCountTable(const char *itemName, const char *countData, const char *choices);
// "%s\%s.spc" of the work folder for the item's table: CODE of the code width, DATA of 40. 0 or -1.
int TabWriteCountSpc(const char *itemName, int codeWidth);
// Starts "RELVAN.EXE" of the program folder by its full path in the work folder, with the words
// "<item> <folder>  <database>"; does not wait. 0, or -1 after the message.
int TabStartRelvan(const char *itemName, const char *folder, const char *database);
// The reading window's hook for its command 119; nothing to do here. Always 0.
int TabExtraCommand(int value);
