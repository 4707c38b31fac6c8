// What the item list files share: the column tables of the lists, the move list's state and the field-list
// print opener.
#pragma once
#include <windows.h>

// One list column: LstSetColumn's name, title, value type and size, then LstSetColumnLayout's cell width,
// input letter, style, edit letter and lock, help and choices.
struct ShtListColumn {
    const char *name, *title;
    int type, size;
    int cell;
    char input;
    int style;
    char edit;
    int locked;
    const char *help, *choices;
};
void ShtSetListColumns(const ShtListColumn *columns, int count);
// The editor kind the reading window reads while a key '6' list is open.
void ShtSetListKind(int kind);
// The list of the slot may move its first row too.
void ShtMarkFirstRowMovable(int slot);
// The row of command 121 the open move list was opened for (1 entry and check fields, 2 text items).
int ShtMoveListType();
// The question of the move: which page the marked items go to.
const char *ShtMoveMessage();
// Command 135: the field-list print table prepared and the print settings opened, notices to the window.
// 0, or -1 when the sheet has no read items.
int ShtOpenFieldPrint(HWND notify);
