// The list binding and column model: owns the bindings of the five screen slots, the 230-column tables,
// the where pairs and conditions, the initial values, the list's modes and flags, the per-slot tables and
// key fields, and the shared F9 menu and hand-over texts.
#include "entry/records/lst.h"
#include "entry/records/lst_int.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/fld.h"
#include "framework/controls/ctl.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Holds the state of a list window from the moment a caller binds it, mostly in static variables
// shared by all lists. LstBind wipes the column model and the selection, takes the free screen
// slot and remembers it in s_bindingSlot; the column, layout and where calls that follow then fill
// that single shared model. Bindings, table handles and key fields are kept per slot instead, so
// they outlast the building of another list. Three notions of "the slot" occur: s_bindingSlot for
// the list bound last, ScrActiveSlot() for the setters that change the active screen, and
// g_lst.slot for the handle and key number that the cursor reads.
char LstHandOverText[SCR_WORK_TEXT_SIZE];
int LstKeyTable[10];
int LstMenuTable[5];
int LstVFlag;
int LstReorderMode;

static LstBinding s_bindings[SCR_SLOTS];
static int s_bindingSlot; // the slot of the list being built or open
// DbHandle per slot. The zero of static storage means no table, so readers test for > 0.
static int s_tables[SCR_SLOTS];
static char s_keyFields[SCR_SLOTS][LST_KEYFLD_SIZE];

static LstColumn s_columns[SCR_LIST_COLUMNS]; // data columns
static LstColumn s_grid[SCR_LIST_COLUMNS];    // grid columns
static int s_columnCount, s_gridCount, s_firstSize;
// The sideways block: its first column, how many data columns it holds, how many of them show at
// once, and how far it is scrolled. Columns before the block have the same index in data and grid;
// those after it are shifted by count - shown.
static int s_blockFirst, s_blockCount, s_blockShown, s_blockOffset;

static char s_whereColumn[LST_WHERE_PAIRS][LST_PAIR_SIZE];
static char s_whereValue[LST_WHERE_PAIRS][LST_PAIR_SIZE];
static int s_whereCount;
static char s_where[LST_WHERE_SIZE];
static char s_chosen[LST_CHOSEN_SIZE];
static char s_condition[LST_CONDITION_SIZE];
static char s_codeBefore[LST_CODE_SIZE]; // LstSetCodeBefore
static char s_initialName[LST_INITIAL_VALUES][LST_INITIAL_SIZE];
static char s_initialValue[LST_INITIAL_VALUES][LST_INITIAL_SIZE];
// LstBind does not reset this count, so initial values stay set from one list to the next until
// the same name is given a new value.
static int s_initialCount;

static bool s_builderActive;
static int s_readOnly, s_inputMode = 1, s_firstColumnFlag;
// LstBind sets only the mode and the numbering of this group. The changed, handled and locked
// flags and the mode key carry over from the previous list until their own setters are called.
static int s_listMode, s_serial, s_changed, s_handled, s_locked, s_modeKey = '{';
// Both survive LstBind; a list in mode 3 depends on that to open at the code found last.
static char s_found[LST_CODE_SIZE], s_chosenValue[LST_CODE_SIZE];
static char s_spreadsheet[MAX_PATH];

// ---- Binding ----

static int LstBindSlot()
{
    int slot = ScrFreeSlot();
    if (slot < 0)
        MsgError("Control", "画面をこれ以上開けません。(%d)", SCR_SLOTS);
    return slot;
}

// The reference points into the static array, so it shows later changes to that slot.
// s_bindingSlot moves only when LstSetBinding succeeds; a refused binding leaves the previous
// list's binding here.
const LstBinding &LstGetBinding() { return s_bindings[s_bindingSlot]; }
// Answers nullptr for a slot outside the array, so the result of ScrActiveSlot() can be passed in
// unchecked and only the pointer needs testing.
LstBinding *LstBindingAt(int slot) { return slot >= 0 && slot < SCR_SLOTS ? &s_bindings[slot] : nullptr; }

void LstClearBinding()
{
    int slot = ScrFreeSlot();
    if (slot >= 0)
        memset(&s_bindings[slot], 0, sizeof s_bindings[slot]);
}

// Fills the binding of the slot that ScrFreeSlot() offers, without claiming it: bound is only read
// here. A null text is stored as empty.
int LstSetBinding(const char *folder, const char *database, const char *table, int kind, const char *specFile,
                  const char *specSection, int key)
{
    int slot = LstBindSlot();
    if (slot < 0)
        return -1;
    LstBinding &b = s_bindings[slot];
    // The screen slot can be free while its binding still belongs to an open list window; writing
    // on would change the table under that window.
    if (b.bound) {
        MsgInfo("", "オープン済みです。[%s][%s]", b.database, b.table);
        return -1;
    }
    StrCopy(b.folder, sizeof b.folder, folder ? folder : "");
    StrCopy(b.database, sizeof b.database, database ? database : "");
    StrCopy(b.table, sizeof b.table, table ? table : "");
    b.kind = kind;
    StrCopy(b.specFile, sizeof b.specFile, specFile ? specFile : "");
    StrCopy(b.specSection, sizeof b.specSection, specSection ? specSection : "");
    b.key = key;
    // Set only after every refusal has been passed, because LstBind and the mode functions use it
    // to find the slot's ScrSlot.
    s_bindingSlot = slot;
    return 0;
}

// The old column model, where pairs and conditions are cleared before the binding is tried, so
// they are gone even when -1 is returned. Columns and where pairs must therefore be set after this
// call.
int LstBind(const char *folder, const char *database, const char *table, int kind, const char *specFile,
            const char *specSection, int key, int listMode)
{
    s_builderActive = false;
    s_readOnly = 0;
    s_inputMode = 1;
    s_firstColumnFlag = 0;
    s_columnCount = s_gridCount = s_firstSize = 0;
    s_blockFirst = s_blockCount = s_blockShown = s_blockOffset = 0;
    memset(s_columns, 0, sizeof s_columns);
    memset(s_grid, 0, sizeof s_grid);
    s_whereCount = 0;
    s_where[0] = s_chosen[0] = s_condition[0] = s_codeBefore[0] = '\0';
    FkeyMenuText[0] = '\0';
    if (LstSetBinding(folder, database, table, kind, specFile, specSection, key) != 0)
        return -1;
    // The slot's no-row-scroll setting is the screen opener's (SCRLSCRL); LstOpen clears it for lists built in code.
    ScrSlotAt(s_bindingSlot)->listSubKind = listMode;
    s_listMode = listMode;
    // Serial numbering starts on for modes 0 to 3 and off for mode 4, where rows are dragged.
    // LstSetSerialNumbering can override it afterwards.
    s_serial = listMode != 4;
    return 0;
}

// Uses the active screen, which need not be the slot bound last. The setters built on it do
// nothing when no valid slot is active.
static LstBinding *LstActiveBinding() { return LstBindingAt(ScrActiveSlot()); }

void LstSetTable(const char *database, const char *table, const char *specFile)
{
    if (LstBinding *b = LstActiveBinding()) {
        StrCopy(b->database, sizeof b->database, database);
        StrCopy(b->table, sizeof b->table, table);
        StrCopy(b->specFile, sizeof b->specFile, specFile);
    }
}

void LstSetFolder(const char *folder)
{
    if (LstBinding *b = LstActiveBinding())
        StrCopy(b->folder, sizeof b->folder, folder);
}

// Returns the active slot whether or not a binding was changed, so an index outside the slots
// tells the caller that nothing was stored.
int LstSetKind(int kind)
{
    int slot = ScrActiveSlot();
    if (LstBinding *b = LstBindingAt(slot))
        b->kind = kind;
    return slot;
}

// ---- Columns ----

void LstSetBuilderActive(bool active) { s_builderActive = active; }
int LstColumnCount() { return s_columnCount; }
int LstGridColumnCount() { return s_gridCount; }
void LstSetGridColumns(int count) { s_gridCount = count; }
int LstFirstColumnSize() { return s_firstSize; }
LstColumn *LstColumnAt(int column) { return column >= 0 && column < SCR_LIST_COLUMNS ? &s_columns[column] : nullptr; }
LstColumn *LstVisibleAt(int grid) { return grid >= 0 && grid < SCR_LIST_COLUMNS ? &s_grid[grid] : nullptr; }

void LstSetColumn(int column, const char *name, const char *title, int valueType, const char *value, int size)
{
    (void)value; // the cells carry the values
    LstColumn *c = LstColumnAt(column);
    if (!c)
        return;
    StrCopy(c->name, sizeof c->name, name ? name : "");
    StrCopy(c->title, sizeof c->title, title ? title : "");
    c->valueType = valueType;
    c->size = size;
    // The count follows the latest call instead of the highest index, so columns must be set in
    // ascending order. Setting 0, 1, 2 and then 1 again would leave a count of 2 and hide column 2
    // from LstFindColumn.
    s_columnCount = column + 1;
    if (column == 0) {
        s_firstColumnFlag = 1;
        s_firstSize = size;
        // Column 0 starts a new column set and drops the sideways block, so LstSetScrollColumns
        // has to come after it.
        s_blockFirst = s_blockCount = s_blockShown = s_blockOffset = 0;
    }
}

// Stores style as the column's decimals and lock as its state. Without an active builder the name
// and title are copied from the data column at the same index, so LstSetColumn must have run for
// it first; later title changes there do not reach this copy.
void LstSetColumnLayout(int grid, int displayWidth, char type, int style, char edit, int lock, double minValue,
                        double maxValue, const char *help, const char *candidate)
{
    LstColumn *c = LstVisibleAt(grid);
    if (!c)
        return;
    c->displayWidth = displayWidth;
    c->type = type;
    c->decimals = style;
    c->edit = edit;
    c->state = lock;
    c->minValue = minValue;
    c->maxValue = maxValue;
    c->backColour = c->textColour = 255;
    c->xShift = 0;
    if (!s_builderActive) {
        StrCopy(c->name, sizeof c->name, s_columns[grid].name);
        StrCopy(c->title, sizeof c->title, s_columns[grid].title);
        StrCopy(c->help, sizeof c->help, help ? help : "");
        StrCopy(c->candidate, sizeof c->candidate, candidate ? candidate : "");
    }
    // The count only grows here, so layouts may arrive in any order. Only LstBind and
    // LstSetGridColumns can lower it.
    if (grid + 1 > s_gridCount)
        s_gridCount = grid + 1;
}

void LstSetScrollColumns(int first, int count, int shown)
{
    s_blockFirst = first;
    s_blockCount = count;
    s_blockShown = shown;
    s_blockOffset = 0;
}

void LstGetScrollColumns(int *first, int *count, int *shown)
{
    *first = s_blockFirst;
    *count = s_blockCount;
    *shown = s_blockShown;
}

int LstBlockOffset() { return s_blockOffset; }
// Stored unchecked. The offset has to stay within 0 and count - shown: with 10 columns of which 4
// show, an offset above 6 would map the last block cells onto data columns behind the block.
void LstSetBlockOffset(int offset) { s_blockOffset = offset; }

static bool LstHasBlock() { return s_blockCount > 0 && s_blockShown > 0; }

// With first 2, count 10, shown 4 and offset 3, grid column 1 stays 1, grid column 3 lies in the
// block and gives data column 6, and grid column 6, the first behind the block, gives 6 + 10 - 4 =
// 12.
int LstMapGridColumn(int g)
{
    if (!LstHasBlock() || g < s_blockFirst)
        return g;
    if (g < s_blockFirst + s_blockShown)
        return g + s_blockOffset;
    return g + s_blockCount - s_blockShown;
}

// With first 2, count 10 and shown 4, data column 12 gives 12 - 10 + 4 = 6. Each data column of
// the block, 2 to 11, gives the block's first grid column 2, whatever the offset.
int LstGridOfColumn(int d)
{
    if (!LstHasBlock() || d < s_blockFirst)
        return d;
    if (d < s_blockFirst + s_blockCount)
        return s_blockFirst;
    return d - s_blockCount + s_blockShown;
}

const char *LstCellName(int g)
{
    // The offset is left out on purpose of the mapping: a cell keeps its name while the block
    // scrolls under it. With first 2, count 10, shown 4 and offset 3, grid column 3 is still named
    // after data column 3 although it shows data column 6; grid column 6 is named after data
    // column 12.
    int d = !LstHasBlock() || g < s_blockFirst + s_blockShown ? g : g + s_blockCount - s_blockShown;
    const LstColumn *c = LstColumnAt(d);
    return c ? c->name : "";
}

int LstFindColumn(const char *name)
{
    for (int i = 0; i < s_columnCount; i++)
        if (strcmp(s_columns[i].name, name) == 0)
            return i;
    return -1;
}

int LstSetColumnTitle(const char *name, const char *title)
{
    int i = LstFindColumn(name);
    if (i < 0)
        return -1;
    StrCopy(s_columns[i].title, sizeof s_columns[i].title, title);
    return 0;
}

int LstSetColumnTitleN(const char *name, int number, const char *title)
{
    char full[LST_COLNAME_SIZE + 4];
    // Two digits at least, three from 100 on: "QTY" with 7 gives "QTY07", with 123 "QTY123". The
    // extra 4 bytes of the buffer hold these digits.
    snprintf(full, sizeof full, number < 100 ? "%s%02d" : "%s%03d", name, number);
    return LstSetColumnTitle(full, title);
}

// The title comes from the data column now scrolled into view, or from its name when the title is
// empty. For a column out of range neither buffer is written, so the caller should preset them.
void LstColumnLabel(int grid, char *name, size_t nameSize, char *title, size_t titleSize)
{
    if (grid < 0)
        return;
    const LstColumn *own = LstColumnAt(grid), *shown = LstColumnAt(LstMapGridColumn(grid));
    if (!own || !shown)
        return;
    StrCopy(name, nameSize, own->name);
    StrCopy(title, titleSize, shown->title[0] ? shown->title : shown->name);
}

int LstGridColumnSize(int grid)
{
    const LstColumn *c = grid < 0 ? nullptr : LstColumnAt(LstMapGridColumn(grid));
    return c ? c->size : 0;
}

int LstGridColumnWidth(int grid)
{
    const LstColumn *c = grid < 0 ? nullptr : LstVisibleAt(grid);
    return c ? c->displayWidth : 0;
}

// ---- Selection ----

void LstAddWhere(const char *column, const char *value)
{
    if (s_whereCount >= LST_WHERE_PAIRS)
        return;
    StrCopy(s_whereColumn[s_whereCount], LST_PAIR_SIZE, column);
    StrCopy(s_whereValue[s_whereCount], LST_PAIR_SIZE, value);
    s_whereCount++;
}

// Replaces the value of the first pair with that column, so repeated calls do not pile up
// contradictory conditions as LstAddWhere would.
void LstSetWhereValue(const char *column, const char *value)
{
    for (int i = 0; i < s_whereCount; i++) {
        if (strcmp(s_whereColumn[i], column) == 0) {
            StrCopy(s_whereValue[i], LST_PAIR_SIZE, value);
            return;
        }
    }
    LstAddWhere(column, value);
}

int LstWhereCount() { return s_whereCount; }
const char *LstWhereColumn(int pair) { return pair >= 0 && pair < s_whereCount ? s_whereColumn[pair] : ""; }
const char *LstWhereValue(int pair) { return pair >= 0 && pair < s_whereCount ? s_whereValue[pair] : ""; }

void LstSetInitialValue(const char *name, const char *value)
{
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

const char *LstInitialValue(const char *name)
{
    for (int i = 0; i < s_initialCount; i++)
        if (strcmp(s_initialName[i], name) == 0)
            return s_initialValue[i];
    return nullptr;
}

// Turns a stored initial value into a where pair, so the list selects by the same value that was
// set for its new rows. It appends and does not replace, so a second call for the same name adds a
// second pair.
int LstUseInitialValue(const char *name)
{
    if (const char *value = LstInitialValue(name)) {
        LstAddWhere(name, value);
        return 0;
    }
    MsgInfo("", "フィールド“%s”の初期値は設定されていません。", name);
    return -1;
}

void LstSetCondition(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // Text beyond the buffer is cut off. The result of LstCondition() must not be passed as an
    // argument, since vsnprintf may not read from the buffer it writes.
    vsnprintf(s_condition, sizeof s_condition, format, args);
    va_end(args);
}

const char *LstCondition() { return s_condition; }

void LstSetCodeBefore(const char *code) { StrCopy(s_codeBefore, sizeof s_codeBefore, code); }
const char *LstCodeBefore() { return s_codeBefore; }

void LstSetChosenCondition(int kind, const char *column, const char *value)
{
    // The column quoted as the table's database writes names, the value as a literal.
    char quoted[DB_QUOTED_SIZE], literal[2 * LST_CODE_SIZE + 1];
    // A kind of 0 or below stands for the default database kind; quoting depends on it.
    DbQuoteIdent(quoted, sizeof quoted, kind > 0 ? kind : db_getdefkind(), column);
    if (DbEscapeLiteral(literal, sizeof literal, value) != 0)
        literal[0] = '\0';
    snprintf(s_chosen, sizeof s_chosen, "%s='%s'", quoted, literal);
}

const char *LstChosenCondition() { return s_chosen; }

// Writes the text that LstWhereText returns. It is a snapshot: pairs added or changed later show
// up only after another call. A slot without a binding leaves it empty.
void LstBuildWhere(int slot)
{
    const LstBinding *b = LstBindingAt(slot);
    s_where[0] = '\0';
    size_t used = 0;
    int kind = b && b->kind > 0 ? b->kind : db_getdefkind();
    for (int i = 0; b && i < s_whereCount; i++) {
        char condition[DB_QUOTED_SIZE * 2 + 2 * LST_PAIR_SIZE + 8];
        if (DbTableKeyCondition(condition, sizeof condition, kind, b->table, s_whereColumn[i], s_whereValue[i]) != 0)
            continue;
        int n = snprintf(s_where + used, sizeof s_where - used, "%s%s", i ? " and " : "", condition);
        if (n < 0 || used + (size_t)n >= sizeof s_where)
            break;
        used += (size_t)n;
    }
}

const char *LstWhereText() { return s_where; }

// ---- Modes and flags ----

void LstDisableKey(int key)
{
    for (int &k : LstKeyTable)
        if (k == key)
            k = 0;
}

int LstReadOnly() { return s_readOnly; }
void LstSetReadOnly(int readOnly) { s_readOnly = readOnly; }
void LstSetInputMode(int mode) { s_inputMode = mode; }
int LstInputMode() { return s_inputMode; }
int LstFirstColumnFlag() { return s_firstColumnFlag; }
int LstListMode() { return s_listMode; }
int LstSerialNumbering() { return s_serial; }
void LstSetSerialNumbering(int on) { s_serial = on; }
void LstMarkChanged() { s_changed = 1; }
int LstIsChanged() { return s_changed; }
void LstClearChanged() { s_changed = 0; }
void LstSetLocked(int locked) { s_locked = locked; }
int LstIsLocked() { return s_locked; }
void LstGetFoundKey(char *buffer, size_t size) { StrCopy(buffer, size, s_found); }
void LstSetFoundKey(const char *code) { StrCopy(s_found, sizeof s_found, code); }
void LstGetChosenValue(char *buffer, size_t size) { StrCopy(buffer, size, s_chosenValue); }
void LstSetChosenValue(const char *value) { StrCopy(s_chosenValue, sizeof s_chosenValue, value); }
void LstSetModeKey(int code) { s_modeKey = code; }
int LstModeKey() { return s_modeKey; }
void LstSetSpreadsheet(const char *path) { StrCopy(s_spreadsheet, sizeof s_spreadsheet, path ? path : ""); }
const char *LstSpreadsheet() { return s_spreadsheet; }

// Reads the slot's own rowSelectMode, which LstBind does not set; only LstSetListMode brings it in
// line with LstListMode.
int LstGetRowMode()
{
    ScrSlot *s = ScrSlotAt(s_bindingSlot);
    return s ? s->rowSelectMode : 0;
}

// Keeps three copies in step: the static mode and the two fields of the screen slot. Serial
// numbering stays as it was, so a switch to or from mode 4 has to set it separately.
void LstSetListMode(int mode)
{
    s_listMode = mode;
    if (ScrSlot *s = ScrSlotAt(s_bindingSlot)) {
        s->listSubKind = mode;
        s->rowSelectMode = mode;
    }
}

// ---- Tables of open lists ----

void LstSetSlotTable(int slot, int handle)
{
    if (slot >= 0 && slot < SCR_SLOTS)
        s_tables[slot] = handle;
}

int LstSlotTable(int slot) { return slot >= 0 && slot < SCR_SLOTS ? s_tables[slot] : 0; }

const char *LstSlotKeyField(int slot) { return slot >= 0 && slot < SCR_SLOTS ? s_keyFields[slot] : ""; }

void LstSetSlotKeyField(int slot, const char *name)
{
    if (slot >= 0 && slot < SCR_SLOTS)
        StrCopy(s_keyFields[slot], LST_KEYFLD_SIZE, name);
}

int LstTableByKey(int key)
{
    for (int slot = 0; slot < SCR_SLOTS; slot++) {
        ScrSlot *s = ScrSlotAt(slot);
        // A free slot may still hold the key and handle of a closed screen, hence the state test.
        // When several screens share the key, the lowest slot wins.
        if (s->state != SCR_SLOT_FREE && s->callerKey == key && s_tables[slot] > 0)
            return s_tables[slot];
    }
    return -1;
}

// Reports a missing table as -1, where LstSlotTable gives 0.
int LstCurrentTable() { return s_tables[s_bindingSlot] > 0 ? s_tables[s_bindingSlot] : -1; }

// ---- Notifications ----

void LstNotify(HWND window, UINT message, int key)
{
    // Only the low 16 bits of the key travel, so a key of -1 arrives as 65535.
    WPARAM wparam = (WPARAM)(key & 0xffff);
    // SendMessageA returns only after the receiver has handled the message. That is why answers
    // such as LstSetHandled or LstRefuseEdit can be read right after LstNotify returns.
    if (window)
        SendMessageA(window, message, wparam, 0);
    HWND main = ScrMainWindow();
    if (main && main != window)
        SendMessageA(main, message, wparam, 0);
}

// The flag stays set until it is cleared, so a sender has to call LstClearHandled before
// notifying, or it would read the answer to an earlier message.
void LstSetHandled() { s_handled = 1; }
void LstClearHandled() { s_handled = 0; }
int LstWasHandled() { return s_handled; }

static int s_editRefused, s_insertSkipped;
void LstRefuseEdit() { s_editRefused = 1; }
void LstSkipInsert(int skip) { s_insertSkipped = skip; }
int LstEditRefused() { return s_editRefused; }
int LstInsertSkipped() { return s_insertSkipped; }
void LstClearRowAnswers() { s_editRefused = s_insertSkipped = 0; }

// ---- Column helpers on the open list's cells ----

// Every row's cell of a column: name + "%02d" of the row.
template <typename F> static void LstEachCell(const char *name, F f)
{
    // Runs through all LST_MAX_ROWS rows, however many are filled. The name buffer lives for one
    // pass only, so f must not keep the pointer.
    for (int row = 1; row <= LST_MAX_ROWS; row++) {
        char cell[LST_COLNAME_SIZE + 4];
        snprintf(cell, sizeof cell, row < 100 ? "%s%02d" : "%s%03d", name, row);
        f(cell, row);
    }
}

void LstLockColumn(const char *name, int lock)
{
    // The field functions take the base name and the row and not the finished cell name. The cast
    // gives both branches the type void, which the conditional operator requires.
    LstEachCell(name, [&](const char *, int row) { lock ? (void)FldDisableN(name, row) : FldEnableN(name, row); });
}

void LstSetColumnList(const char *name, const char *text)
{
    LstEachCell(name, [&](const char *cell, int) { CtlSetListByName(cell, text); });
}

void LstSetColumnHelp(const char *name, const char *text)
{
    LstEachCell(name, [&](const char *cell, int) { CtlSetHelpByName(cell, text); });
}

void LstSetWindowTitle(const char *text)
{
    if (ScrSlot *s = ScrSlotAt(ScrActiveSlot()))
        SetWindowTextA(s->window, text);
}

void LstAppendWindowTitle(const char *text)
{
    ScrSlot *s = ScrSlotAt(ScrActiveSlot());
    if (!s)
        return;
    char title[SCR_TITLE_SIZE];
    GetWindowTextA(s->window, title, sizeof title);
    size_t used = strlen(title);
    // The old title takes at most sizeof title - 1 bytes, so there is room for the terminator at
    // least; a long addition is cut off.
    snprintf(title + used, sizeof title - used, " %s", text);
    SetWindowTextA(s->window, title);
}

int LstCheckParentCode(const char *text)
{
    if (text && text[0])
        return 0;
    MsgInfo("", "親ｺｰﾄﾞが空白です。");
    return -1;
}

// ---- The open list ----

LstOpenState g_lst;

// Gives 0 when the open list's slot has no table; the cursor treats 0 and below as no table and
// refuses to open a window.
int LstHandle() { return LstSlotTable(g_lst.slot); }
// Counts from 0, while the cursor passes this number + 1 to db_keyfields: a binding with key 0
// runs in the order of key 1.
int LstKeyNumber()
{
    const LstBinding *b = LstBindingAt(g_lst.slot);
    return b ? b->key : 0;
}
