// The card window's binding and the card data kept from the form builder: the least the screen opener,
// the field builder and the function-key bar need of it.
#pragma once
#include "common/sys_limits.h"

// Keys F1-F5, F7, F8, F9, F12 (0 disabled) and the command table 0, 202, 211, 212, 213, 204, 205.
extern int CadKeyTable[9];
extern int CadCommandTable[7];
// The command of the card bar's eleventh key (211 form print unless the bar changes it).
extern int CadFkeyCommand;
extern int CadRegMode;   // registration mode 0, 1 or 2
extern int CadInputMode; // from SCRINP: "△" 0, "Ｎ" 2, else 1
extern int CadSubKind;
extern int CadVFlag;
extern int CadPendingCommand;
extern int CadImageScale; // percent, OCR card screens
extern char CadCondition[SCR_WORK_TEXT_SIZE];

int CadBind(const char *folder, const char *database, const char *table, int key);
// Card data from the form builder.
void CadResetFields();
void CadSetKeyField(int code, const char *name);
void CadSetJoin(int field, const char *join);
void CadSetBirthField(const char *name);
void CadSetAgeField(const char *name);
void CadSetFieldFlag(int field, int flag);
void CadSetFieldCount(int count);
int CadFieldCount();
const char *CadKeyFieldName();
const char *CadJoinAt(int field);
