// What every item list sets up: its column table, the editor kind the reading window reads, and the first
// row's move.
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
// The editor kind of the open key '6' list: 1 記入欄一覧, 2 テキスト項目一覧, 3 マーク欄一覧, 4 説明文等一覧,
// 5 質問内容一覧, 6 囲み枠一覧; 0 before any.
int ShtListKind();
// The list of the slot may move its first row too.
void ShtMarkFirstRowMovable(int slot);
