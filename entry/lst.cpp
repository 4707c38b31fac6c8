// The list window's binding: owns its LstBinding, its 230-column tables, initial values, where pairs and
// key tables, and the shared F9 menu and hand-over texts. The window itself is registered in
// entry_classes.cpp.
#include "entry/lst.h"
#include "db/db.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/ctl.h"
#include "framework/fkey.h"
#include "framework/fld_build.h"
#include "framework/scr.h"
#include "framework/scr_slot.h"
#include "framework/scrm.h"
#include <cstdio>
#include <cstring>

// Holds the state from which one list is set up and turned into controls. LstBind starts a list by
// emptying both column tables and storing the binding; the column, layout and scroll calls then
// fill the tables, and LstBuildGrid turns the visible ones into heading and cell controls. Initial
// values are kept by name and become conditions when LstUseInitialValue copies them into the
// binding, from which LstBuildWhere writes the text. All of it is file-level state shared by the
// calls, so the binding must come first and the grid last.
char FkeyMenuText[FKEY_MENU_SIZE];
char LstHandOverText[SCR_WORK_TEXT_SIZE];
int LstKeyTable[10];
int LstMenuTable[5];
int LstVFlag;
int LstReorderMode;

static LstBinding s_binding;
// Tells a stored binding from an empty one; once set, LstSetBinding refuses until LstClearBinding
// runs.
static bool s_bound;
static LstColumn s_columns[SCR_LIST_COLUMNS];
// Indexed by position on the screen, while s_columns is indexed by data column, so the same index
// in the two tables need not mean the same column.
static LstColumn s_visible[SCR_LIST_COLUMNS];
// One more than the column set last, not the highest one: setting column 5 and then column 2
// leaves 3.
static int s_columnCount;
static int s_scrollFirst, s_scrollCount, s_scrollShown, s_scrollPos;
static char s_initialName[LST_INITIAL_VALUES][LST_INITIAL_SIZE];
static char s_initialValue[LST_INITIAL_VALUES][LST_INITIAL_SIZE];
// Neither LstBind nor LstClearBinding resets this, so initial values given before a bind are still
// there after it.
static int s_initialCount;
static bool s_builderActive;
static int s_readOnly, s_inputMode = 1, s_firstColumnFlag, s_rows, s_subKind;
static char s_where[LST_WHERE_SIZE];

const LstBinding &LstGetBinding() { return s_binding; }
const char *LstWhereText() { return s_where; }
void LstSetBuilderActive(bool active) { s_builderActive = active; }
int LstColumnCount() { return s_columnCount; }
int LstReadOnly() { return s_readOnly; }
void LstSetReadOnly(int readOnly) { s_readOnly = readOnly; }
void LstSetInputMode(int mode) { s_inputMode = mode; }
int LstInputMode() { return s_inputMode; }
int LstFirstColumnFlag() { return s_firstColumnFlag; }
int LstRows() { return s_rows; }
// The pointer leads into the table itself, so a write through it changes the list; the next
// LstBind zeroes what it points to.
LstColumn *LstColumnAt(int column) { return column >= 0 && column < SCR_LIST_COLUMNS ? &s_columns[column] : nullptr; }
LstColumn *LstVisibleAt(int visible)
{
    return visible >= 0 && visible < SCR_LIST_COLUMNS ? &s_visible[visible] : nullptr;
}
void LstGetScrollColumns(int *first, int *count, int *shown)
{
    *first = s_scrollFirst;
    *count = s_scrollCount;
    *shown = s_scrollShown;
}

// Only the binding goes, along with its where pairs; the columns stay until the next LstBind.
void LstClearBinding()
{
    memset(&s_binding, 0, sizeof s_binding);
    s_bound = false;
}

int LstSetBinding(const LstBinding &from)
{
    if (s_bound) {
        MsgInfo("", "オープン済みです。[%s][%s]", s_binding.database, s_binding.table);
        return -1;
    }
    // The whole structure is copied, including the where pairs, so pairs added earlier by
    // LstUseInitialValue are replaced.
    s_binding = from;
    s_bound = true;
    return 0;
}

int LstBind(const char *folder, const char *database, const char *table, int kind, const char *specFile,
            const char *specSection, int key, int subKind)
{
    // A field builder has to set its flag after the bind, because this switches it off.
    s_builderActive = false;
    s_readOnly = 0;
    s_inputMode = 1;
    s_firstColumnFlag = 0;
    s_columnCount = 0;
    s_scrollFirst = s_scrollCount = s_scrollShown = s_scrollPos = 0;
    memset(s_columns, 0, sizeof s_columns);
    memset(s_visible, 0, sizeof s_visible);
    FkeyMenuText[0] = '\0';
    // Zeroed first, so the new binding starts with no where pairs.
    LstBinding b = {};
    StrCopy(b.folder, sizeof b.folder, folder);
    StrCopy(b.database, sizeof b.database, database);
    StrCopy(b.table, sizeof b.table, table);
    b.kind = kind;
    StrCopy(b.specFile, sizeof b.specFile, specFile);
    StrCopy(b.specSection, sizeof b.specSection, specSection);
    b.key = key;
    int rc = LstSetBinding(b);
    s_subKind = subKind; // the slot keeps it too, as its list binding mode
    return rc;
}

void LstSetColumn(int column, const char *name, const char *title, int valueType, const char *value, int size)
{
    LstColumn *c = LstColumnAt(column);
    if (!c)
        return;
    StrCopy(c->name, sizeof c->name, name);
    StrCopy(c->title, sizeof c->title, title);
    c->valueType = valueType;
    c->size = size;
    s_columnCount = column + 1;
    // Column 0 marks the start of a new column set and drops the scroll range, so
    // LstSetScrollColumns has to be called after column 0 is set.
    if (column == 0) {
        s_firstColumnFlag = 1;
        s_scrollFirst = s_scrollCount = s_scrollShown = s_scrollPos = 0;
    }
}

void LstSetColumnLayout(int visible, int displayWidth, char type, int decimals, char edit, int state, double minValue,
                        double maxValue, const char *help, const char *candidate)
{
    LstColumn *c = LstVisibleAt(visible);
    if (!c)
        return;
    // A width of 0 ends the visible columns for LstBuildGrid, so positions must be filled from 0
    // without gaps.
    c->displayWidth = displayWidth;
    c->type = type;
    c->decimals = decimals;
    c->edit = edit;
    c->state = state;
    c->minValue = minValue;
    c->maxValue = maxValue;
    c->backColour = c->textColour = 255;
    if (!s_builderActive) {
        StrCopy(c->help, sizeof c->help, help ? help : "");
        StrCopy(c->candidate, sizeof c->candidate, candidate ? candidate : "");
    }
}

void LstSetScrollColumns(int first, int count, int shown)
{
    s_scrollFirst = first;
    s_scrollCount = count;
    s_scrollShown = shown;
    s_scrollPos = 0;
}

void LstSetInitialValue(const char *name, const char *value)
{
    // A name already present gets its value replaced in place, so each name has one entry and a
    // full table still accepts updates; a new name is ignored once the table is full.
    for (int i = 0; i < s_initialCount; i++) {
        if (strcmp(s_initialName[i], name) == 0) {
            StrCopy(s_initialValue[i], LST_INITIAL_SIZE, value);
            return;
        }
    }
    if (s_initialCount >= LST_INITIAL_VALUES)
        return;
    StrCopy(s_initialName[s_initialCount], LST_INITIAL_SIZE, name);
    StrCopy(s_initialValue[s_initialCount], LST_INITIAL_SIZE, value);
    s_initialCount++;
}

// Copies the value as it is now into the binding's where pairs; a later LstSetInitialValue does
// not change the pair. It needs a stored binding, and LstBuildWhere must run afterwards for the
// pair to appear in the text.
int LstUseInitialValue(const char *name)
{
    for (int i = 0; i < s_initialCount; i++) {
        if (strcmp(s_initialName[i], name) != 0)
            continue;
        if (s_binding.whereCount < LST_WHERE_PAIRS) {
            int w = s_binding.whereCount++;
            StrCopy(s_binding.whereName[w], LST_INITIAL_SIZE, name);
            StrCopy(s_binding.whereValue[w], LST_INITIAL_SIZE, s_initialValue[i]);
        }
        return 0;
    }
    MsgInfo("", "フィールド“%s”の初期値は設定されていません。", name);
    return -1;
}

void LstBuildWhere(int slot)
{
    s_where[0] = '\0';
    size_t used = 0;
    for (int i = 0; i < s_binding.whereCount; i++) {
        // Leaves room for every character of the value to double when escaped, plus the
        // terminator.
        char literal[2 * LST_INITIAL_SIZE + 1];
        if (DbEscapeLiteral(literal, sizeof literal, s_binding.whereValue[i]) != 0)
            continue;
        // With table T and the pairs A=1 and B=2 the text becomes T.A='1' and T.B='2'.
        int n = snprintf(s_where + used, sizeof s_where - used, "%s%s.%s='%s'", i ? " and " : "", s_binding.table,
                         s_binding.whereName[i], literal);
        // snprintf returns the length the full text would need, so a result reaching the space
        // left means the pair did not fit.
        if (n < 0 || used + (size_t)n >= sizeof s_where)
            break;
        // Counts without the terminator, so the next pair is written over it.
        used += (size_t)n;
    }
}

// The heading row and rows x visible columns of cells, then the function-key bar.
int LstBuildGrid(HWND window, int slot, int column, int row, int rows, int blockRows, int *outWidth, int *outHeight,
                 int reader, int comPort)
{
    int visible = 0;
    // Stops at the first width of 0: widths 10, 5, 0, 8 give two visible columns.
    for (int i = 0; i < SCR_LIST_COLUMNS && s_visible[i].displayWidth > 0; i++)
        visible++;
    if (s_columnCount > SCR_LIST_COLUMNS) {
        MsgInfo("", "項目の並び数が“%d”を越えました。", SCR_LIST_COLUMNS);
        return -1;
    }
    s_rows = rows;
    LstReorderMode = s_subKind == 4 ? 0 : s_subKind;
    if (FldBuildForm(slot, 2, -1) != 0) // the header fields: the rows that are not list columns
        return -1;
    int x = column;
    for (int v = 0; v < visible; v++) {
        const LstColumn &c = s_visible[v];
        // The heading sits one row above the first cell row, so row must leave space for it.
        if (CtlAdd(c.name, c.name, x, row - 1, 0, c.displayWidth, c.displayWidth, 0, 'X', 0, 1, 0, 'S', CTL_DISABLED, 0,
                   CTL_KIND_HEADING, 0, 0, "", "") < 0)
            return -1;
        // All cells of a column carry the column's name and differ only in their row.
        for (int r = 0; r < rows; r++)
            if (CtlAdd("", c.name, x, row + r, 0, c.displayWidth, c.displayWidth, 0, c.type, (signed char)c.decimals, 0,
                       0, c.edit, (unsigned char)c.state, 0, CTL_KIND_CELL, c.minValue, c.maxValue, c.help,
                       c.candidate) < 0)
                return -1;
        // One character stays free between columns: starting at 2 with widths 10 and 5, the
        // columns begin at 2 and 13 and x ends at 19.
        x += c.displayWidth + 1;
    }
    if (outWidth)
        *outWidth = x;
    // The first row below the cells: row 3 with 10 rows fills 3 to 12 and gives 13.
    if (outHeight)
        *outHeight = row + rows;
    // The bar's return value is passed on to the main window, so a control refused while building
    // it is noticed by comparing the refusal count before and after.
    int refusals = CtlRefusals();
    int bar = ScrBuildFkeyBar(slot, 2);
    if (CtlRefusals() != refusals)
        return -1;
    SendMessageA(ScrMainWindow(), SCRM_FKEYBAR, (WPARAM)ScrSlotAt(slot)->callerKey, bar);
    return 0;
}
