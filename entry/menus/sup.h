// The single-record window Sup: one record of a settings table shown in a screen's fields, created when
// missing, written back when a dialog changes a field and when the window closes.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

constexpr int SUP_CODE_SIZE = 51; // the start code: up to 50 bytes

extern int SupKeyTable[1]; // F12
extern char SupCondition[SCR_WORK_TEXT_SIZE];

// ---- Binding (the screen opener and the form builder) ----
// Stores the binding of the free slot (LstSetBinding, default kind, no spec file); -1 after
// "オープン済みです。[%s][%s]" when that slot is bound already, else 0.
int SupBind(const char *folder, const char *database, const char *table, int key);
// Forgets the binding of the free slot (no screen shows the window).
void SupClearBinding();
void SupSetKeyField(const char *name);
const char *SupKeyField();
void SupSetFieldCount(int count);
int SupFieldCount();
// The start code of the next single-record screen (cut at 50 bytes); empty = its first record. Used once:
// the next open takes it, or else the condition text its opener gave.
void SupSetStartCode(const char *code);

// ---- The record (slot of the open window) ----
// Opens the bound table with its default SELECT, takes each field's column type and puts the cursor on
// the first record; the handle, or -1 (the database layer's message, or "フィールド“%s”は、テーブル“%s”
// に存在しません。" for a table without the code field's column, which is then closed again).
int SupOpenTable();
// The open table, -1 when the window shows no table.
int SupTable();
// Mode 1 shows the current record in the fields, mode 2 empties them; nothing without a table.
void SupShow(int mode);
// Puts every field that has a column into the record buffer.
void SupTakeFields();
// Rewrites the record of the code field's value from the fields: 0, or -1 after "%sを検索できません。"
// (nothing written) or after the layer's message for a failed rewrite (the fields keep their values).
int SupSave();
// Adds the record of the start code, or of 1 at the code field's digits, and positions on it; 0 or -1.
int SupCreateRecord();

LRESULT CALLBACK SupWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
