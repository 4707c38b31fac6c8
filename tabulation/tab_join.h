// Join mode: the file-join settings list over FORM_SET and the generation of the survey items, screen
// "101", the answer table's .spc and the answer rows from the source definition files it lists.
#pragma once
#include <windows.h>

constexpr int TAB_JOIN_MAX_SOURCES = 99;
constexpr int TAB_JOIN_MAX_FIELDS = 256;

// The key item of a multi-sheet join ("KEYFIELD"); empty: the index item of each source.
void TabSetJoinKeyItem(const char *keyItem);

// Opens the file-join settings list (key 14) over FORM_SET of the definition file.
void TabOpenJoinSettings(HWND owner);
// The notifications of that list: 1 when the key was 14 (handled), else 0.
int TabOnJoinSettingsNotice(UINT message, int key);

// Reads FORM_SET (the first 99 rows) and checks every source: file, sheet row, output table, key width,
// shared item names. 1, or -1 after the message (2 is never given: the shared names are refused here).
int TabCheckSources();
// Items, screen "101", the answer table's .spc and its rows, all from the sources; the old ones are replaced
// only when every step succeeded. 0, or -1 after the message or a refused question.
int TabGenerateJoined(int key);
// The answer rows alone, into the table of the current screen "101". 0 or -1 as above.
int TabRegenerateAnswers();
// The names of the first source's items that are no check items become the choices of "KEYFIELD".
int TabLoadKeyChoices();
