// The list window's table binding and column model: which table of which database a list shows, its
// data columns and grid columns (with the sideways column block), the rows it selects (where pairs, the
// chosen and the extra condition), the initial values of new rows, and the notifications to its owner.
// A caller builds one list at a time: LstBind, LstSetColumn for columns 0, 1, ..., LstSetColumnLayout for
// the same positions, any where pairs and conditions, then LstOpen (lst_wnd.h).
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

constexpr int LST_FOLDER_SIZE = SYS_PATH_SIZE; // folder and database of a binding: a whole path
constexpr int LST_NAME_SIZE = 41;              // table, spec file and section: up to 40 bytes
constexpr int LST_PAIR_SIZE = 51;              // column and value of a where pair: up to 50 bytes
constexpr int LST_CHOSEN_SIZE = 102;           // the chosen condition "%s='%s'": up to 101 bytes
constexpr int LST_CONDITION_SIZE = 801;        // the extra condition: up to 800 bytes
constexpr int LST_KEYFLD_SIZE = 61;            // the key field name of a list slot: up to 60 bytes
constexpr int LST_CODE_SIZE = 61;              // a code found or remembered by a list
constexpr int LST_MAX_ROWS = 50;               // record rows of a list

struct LstBinding {
    char folder[LST_FOLDER_SIZE];
    char database[LST_FOLDER_SIZE];
    char table[LST_NAME_SIZE];
    int kind;
    char specFile[LST_NAME_SIZE];
    char specSection[LST_NAME_SIZE];
    int key;
    int bound; // set while the list window of the slot is open
};

// One column: the data part (LstSetColumn) and the grid part (LstSetColumnLayout, and the screen builder).
struct LstColumn {
    char name[LST_COLNAME_SIZE];
    char title[LST_COLTITLE_SIZE];
    int valueType, size;
    // Per grid column.
    int displayWidth, decimals, state;
    char type, edit;
    double minValue, maxValue;
    int backColour, textColour, xShift, returnCode, listFlag;
    char join[CTL_JOIN_SIZE]; // merge script "column=table.field"
    char minText[13], maxText[13];
    int displayOnly; // shown, never written
    int fieldCode;   // FLDCD of its row, the field code of its cells
    char help[FLD_HELP_SIZE];
    char candidate[FLD_KOHO_SIZE];
};

// The text handed over to the list and card bindings.
extern char LstHandOverText[SCR_WORK_TEXT_SIZE];
// The list window's keys F12, F1-F5, F7, F6, F8, F9 (0 disabled) and its menu commands 201-205.
extern int LstKeyTable[10];
extern int LstMenuTable[5];
// Clears one key (112-120, 123) of the list window's key table.
void LstDisableKey(int key);
// The table of the list screen carried the V mark: range deletions are left to the owner.
extern int LstVFlag;
// 4 while the list is in drag (reorder) mode, 0 in input mode.
extern int LstReorderMode;

// ---- Binding ----
// Clears the column model and the selection state, stores the binding of the free screen slot and sets
// the list mode (0 cells edited, 1 rows chosen, 2 as 1 with a left marker, 3 as 1 opening at the last
// found code, 4 rows dragged). 0, or -1 when the binding is refused.
int LstBind(const char *folder, const char *database, const char *table, int kind, const char *specFile,
            const char *specSection, int key, int listMode);
// The binding of the free slot; -1 after "オープン済みです。[%s][%s]" when it is still bound, or after a
// message when every screen slot is in use.
int LstSetBinding(const char *folder, const char *database, const char *table, int kind, const char *specFile,
                  const char *specSection, int key);
// Forgets the binding of the free slot (the screen opener gave up the open).
void LstClearBinding();
// The binding of the list slot (the open list's, or the one being built).
const LstBinding &LstGetBinding();
LstBinding *LstBindingAt(int slot);
void LstSetTable(const char *database, const char *table, const char *specFile);
void LstSetFolder(const char *folder);
int LstSetKind(int kind);

// ---- Grid (the screen opener builds a list screen's grid itself) ----
// The heading, the cells, the function-key bar and the block's scroll bar of the slot's list; 0 or -1.
// A screen-defined list takes its edit mode from the field builder (the screen opener's sixth value is its
// block row count).
int LstBuildGrid(HWND window, int slot, int leftColumn, int topRow, int rows, int editMode, int *outWidth, int reader,
                 int port);

// ---- Columns ----
void LstSetColumn(int column, const char *name, const char *title, int valueType, const char *value, int size);
// Help and candidate texts are copied (a screen-defined list's builder writes its own copies).
void LstSetColumnLayout(int grid, int displayWidth, char type, int style, char edit, int lock, double minValue,
                        double maxValue, const char *help, const char *candidate);
void LstSetScrollColumns(int first, int count, int shown);
void LstGetScrollColumns(int *first, int *count, int *shown);
// While a field builder is active the column layout leaves help and candidate texts to it.
void LstSetBuilderActive(bool active);
LstColumn *LstColumnAt(int column); // data column, nullptr outside 0..229
LstColumn *LstVisibleAt(int grid);  // grid column, nullptr outside 0..229
int LstColumnCount();
int LstGridColumnCount();
void LstSetGridColumns(int count);
int LstFindColumn(const char *name);
int LstSetColumnTitle(const char *name, const char *title);
int LstSetColumnTitleN(const char *name, int number, const char *title);
void LstColumnLabel(int grid, char *name, size_t nameSize, char *title, size_t titleSize);
int LstGridColumnSize(int grid);
int LstGridColumnWidth(int grid);
// Data column shown by a grid column, and the grid column showing a data column.
int LstMapGridColumn(int grid);
int LstGridOfColumn(int column);
int LstBlockOffset();
void LstSetBlockOffset(int offset);
// The name of the cells of a grid column: data column g before the block's end, else g + n - s.
const char *LstCellName(int grid);

// ---- Selection ----
void LstAddWhere(const char *column, const char *value);
void LstSetWhereValue(const char *column, const char *value);
int LstWhereCount();
const char *LstWhereColumn(int pair);
const char *LstWhereValue(int pair);
void LstSetInitialValue(const char *name, const char *value);
// The initial value stored under the name; nullptr when none is.
const char *LstInitialValue(const char *name);
int LstUseInitialValue(const char *name);
void LstSetCondition(const char *format, ...) __attribute__((format(printf, 1, 2)));
const char *LstCondition();
// The code that the first new row of an empty list follows, when its codes do not begin at zeros (a list
// over one family of codes of a shared table); empty by default, reset by each binding.
void LstSetCodeBefore(const char *code);
const char *LstCodeBefore();
// The chosen condition of a table choice: the column (quoted for the database kind) equal to the value.
void LstSetChosenCondition(int kind, const char *column, const char *value);
const char *LstChosenCondition();
// The where pairs as "%s.%s='%s'" joined by " and ", each value escaped.
void LstBuildWhere(int slot);
const char *LstWhereText();

// ---- Modes and flags of the list being built or open ----
int LstReadOnly();
void LstSetReadOnly(int readOnly);
void LstSetInputMode(int mode);
int LstInputMode();
int LstFirstColumnFlag();
int LstFirstColumnSize();
int LstListMode();
int LstGetRowMode();
void LstSetListMode(int mode);
int LstSerialNumbering();
void LstSetSerialNumbering(int on);
void LstMarkChanged();
int LstIsChanged();
void LstClearChanged();
void LstSetLocked(int locked);
int LstIsLocked();
void LstGetFoundKey(char *buffer, size_t size);
void LstSetFoundKey(const char *code);
void LstGetChosenValue(char *buffer, size_t size);
void LstSetChosenValue(const char *value);
void LstSetModeKey(int code);
int LstModeKey();
void LstSetSpreadsheet(const char *path);
const char *LstSpreadsheet();

// ---- Tables of open lists ----
// The DbHandle of the list or card screen opened with that key; -1 when none.
int LstTableByKey(int key);
int LstCurrentTable();
void LstSetSlotTable(int slot, int handle);
int LstSlotTable(int slot);
const char *LstSlotKeyField(int slot);
void LstSetSlotKeyField(int slot, const char *name);

// ---- Notifications ----
// Sends the message (wparam = the key, lparam 0) to the window and, when it is not the main window, to the
// main window too.
void LstNotify(HWND window, UINT message, int key);
// A receiver that wants the list to skip its own action calls this while it handles the notification.
void LstSetHandled();
void LstClearHandled();
int LstWasHandled();
// The owner's answers to the row notifications (SCRM_ROWCHANGE refused, SCRM_ROWINSERT skipped), given
// while the list sends them; the record editing clears them before it asks.
void LstRefuseEdit();
void LstSkipInsert(int skip);
int LstEditRefused();
int LstInsertSkipped();
void LstClearRowAnswers();

// ---- Column helpers on the open list's cells ----
void LstLockColumn(const char *name, int lock);
void LstSetColumnList(const char *name, const char *text);
void LstSetColumnHelp(const char *name, const char *text);
void LstSetWindowTitle(const char *text);
void LstAppendWindowTitle(const char *text);
int LstCheckParentCode(const char *text);
