// The single-record window's binding: the least the screen opener, the form builder and the bar need.
#pragma once
#include "common/sys_limits.h"

extern int SupKeyTable[1]; // F12
extern char SupCondition[SCR_WORK_TEXT_SIZE];

// -1 after "オープン済みです。[%s][%s]" when the window is bound already, else 0.
int SupBind(const char *folder, const char *database, const char *table, int key);
void SupClearBinding();
void SupSetKeyField(const char *name);
const char *SupKeyField();
void SupSetFieldCount(int count);
int SupFieldCount();
