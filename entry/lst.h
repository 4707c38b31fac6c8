// The list window's table binding, columns and key tables: the least the screen opener and the field
// builders need of it.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

struct LstBinding {
    char folder[SCR_PATH_SIZE];
    char database[SCR_TABLE_SIZE];
    char table[SCR_TABLE_SIZE];
    int kind;
    char specFile[SCR_TABLE_SIZE];
    char specSection[SCR_TABLE_SIZE];
    int key;
    int whereCount;
    char whereName[LST_WHERE_PAIRS][LST_INITIAL_SIZE];
    char whereValue[LST_WHERE_PAIRS][LST_INITIAL_SIZE];
};

struct LstColumn {
    char name[LST_COLNAME_SIZE];
    char title[LST_COLTITLE_SIZE];
    int valueType, size;
    // Per visible column.
    int displayWidth, decimals, state;
    char type, edit;
    double minValue, maxValue;
    int backColour, textColour, xShift, returnCode, listFlag;
    char join[CTL_JOIN_SIZE];
    char minText[13], maxText[13];
    char help[FLD_HELP_SIZE];
    char candidate[FLD_KOHO_SIZE];
};

// The F9 menu text of a FKEY09 definition row, and the text handed over to the list and card bindings.
extern char FkeyMenuText[FKEY_MENU_SIZE];
extern char LstHandOverText[SCR_WORK_TEXT_SIZE];
// The list window's keys F12, F1-F5, F7, F6, F8, F9 (0 disabled) and its menu commands 201-205.
extern int LstKeyTable[10];
extern int LstMenuTable[5];
// The table of the list screen carried the V mark (its last two characters were dropped).
extern int LstVFlag;
// 4 while the list is in reorder mode, 0 in input mode; set from the sub-kind when the grid is built.
extern int LstReorderMode;

int LstBind(const char *folder, const char *database, const char *table, int kind, const char *specFile,
            const char *specSection, int key, int subKind);
// Stores the binding of the slot being opened; -1 after "オープン済みです。[%s][%s]" when it is bound already.
int LstSetBinding(const LstBinding &from);
// Forgets the binding of the list window (the slot closed or the open gave up).
void LstClearBinding();
const LstBinding &LstGetBinding();
void LstBuildWhere(int slot);
const char *LstWhereText();
int LstBuildGrid(HWND window, int slot, int column, int row, int rows, int blockRows, int *outWidth, int *outHeight,
                 int reader, int comPort);

void LstSetColumn(int column, const char *name, const char *title, int valueType, const char *value, int size);
void LstSetColumnLayout(int visible, int displayWidth, char type, int decimals, char edit, int state, double minValue,
                        double maxValue, const char *help, const char *candidate);
void LstSetScrollColumns(int first, int count, int shown);
void LstSetInitialValue(const char *name, const char *value);
int LstUseInitialValue(const char *name);
// While a field builder is active the column layout leaves help and candidate texts to it.
void LstSetBuilderActive(bool active);
LstColumn *LstColumnAt(int column);   // data column, nullptr outside 0..229
LstColumn *LstVisibleAt(int visible); // visible column, nullptr outside 0..229
int LstColumnCount();
void LstGetScrollColumns(int *first, int *count, int *shown);
int LstReadOnly();
void LstSetReadOnly(int readOnly);
void LstSetInputMode(int mode);
int LstInputMode();
int LstFirstColumnFlag();
int LstRows();
