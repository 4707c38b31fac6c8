// Paging of the open list: first, last, previous and next page, a row up or down, seek to a code and the
// refresh after a change behind the list, with the record scroll bar following; and the values carried
// between a row of cells and the record buffer. Owns nothing: the page state lives in g_lst.
#include "entry/records/lst_page.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_table.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_bar.h"
#include "framework/screen/scr_slot.h"
#include <cstring>

// Moves the open list through its table and carries values between its cells and the record
// buffer. A relative move first finds the shared cursor's place again from the code in a key cell,
// steps it, then refills the page with LstFillPage or shifts the cells by one row, leaving the
// cursor on the record of row 1. The zero-based topIndex, startFlag and the bar position in g_lst
// have to follow these steps. LstTopIndex counts the records first, because after a jump to the
// end topIndex stays relative to the last page until the count is known.
int LstTopIndex()
{
    LstCountRecords();
    return g_lst.topIndex;
}
int LstStartFlag() { return g_lst.startFlag; }

// The record scroll bar by code (0 line up, 1 line down, 2 page up, 3 page down, 7 end, 11 start).
static void LstBarScroll(int code)
{
    if (!g_lst.recordBar || g_lst.barMaxTop <= 0) // uncounted: the count places the bar by topIndex
        return;
    g_lst.barPos =
        ScrBarScrollV(g_lst.recordBar, -1, SB_CTL, code, g_lst.barMaxTop, g_lst.barMaxTop, g_lst.rows, g_lst.barPos);
    SetScrollPos(g_lst.recordBar, SB_CTL, g_lst.barPos, TRUE);
    // Kept equal to the bar position, since LstScrollRecords takes the difference between the two
    // as the number of records to step.
    g_lst.recordOffset = g_lst.barPos;
}

static bool LstRowMode()
{
    // Row mode keeps the page full at the end of the table; otherwise the last record may stand in
    // row 1 with empty rows below it.
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    return s && s->rowSelectMode != 0;
}

// The grid column whose cells are named like the key field; the code column when none is.
static int LstKeyGrid()
{
    const char *field = LstSlotKeyField(g_lst.slot);
    for (int g = 0; field[0] && g < LstGridColumnCount(); g++)
        if (strcmp(LstCellName(g), field) == 0)
            return g;
    return 0;
}

static void LstKeyCell(int row, char *code, size_t size) { FldGetTextN(LstCellName(LstKeyGrid()), row, code, size); }

// Steps the cursor until its code equals the one in the row's key cell. -1 means only that the
// cell is empty; when the steps run out of records, the cursor goes to the edge record and the
// result is still 0.
static int LstSyncRow(int row, int (*step)(), int (*edge)())
{
    char code[LST_CODE_SIZE] = "";
    LstKeyCell(row, code, sizeof code);
    if (!code[0])
        return -1;
    if (strcmp(code, LstCurCode()) == 0)
        return 0;
    // Row 1 and the last row lie rows - 1 records apart, so a cursor standing within the page gets
    // there within this bound.
    for (int i = 0; i < g_lst.rows; i++) {
        if (step() != 0) {
            edge();
            return 0;
        }
        if (strcmp(code, LstCurCode()) == 0)
            return 0;
    }
    return 0;
}

// Seeks by code instead of stepping, because the cursor's own place is lost once another statement
// has run. Without a code, or when its record is gone, the cursor is reset.
void LstRestoreTop()
{
    char code[LST_CODE_SIZE] = "";
    LstKeyCell(1, code, sizeof code);
    if (!code[0] || LstCurSeek(code, true) != 0)
        LstCurReset();
}

// Stepping backward suits a cursor on or below row 1; LstSyncBottom steps forward for the same
// reason.
int LstSyncTop() { return LstSyncRow(1, LstCurPrev, LstCurFirst); }
int LstSyncBottom() { return LstSyncRow(g_lst.rows, LstCurNext, LstCurLast); }

void LstFocusTopRow()
{
    if (LstRowMode() || FldGetKind("/CUR") != CTL_KIND_CELL)
        return;
    char name[LST_COLNAME_SIZE + 4];
    FldGetName("/CUR", name, sizeof name);
    size_t length = strlen(name);
    if (length < 2)
        return;
    // Only the row digits change, so the focus stays in its column: a name ending in 07 becomes
    // one ending in 01.
    memcpy(name + length - 2, "01", 2);
    FldSetFocus(name);
}

int LstRefresh()
{
    // The page is filled even when this fails: with the cursor on no row, LstFillPage empties the
    // cells of an empty table.
    int rc = LstCurFirst();
    LstFillPage();
    LstFocusTopRow();
    g_lst.topIndex = 0;
    g_lst.topFromEnd = false;
    LstBarScroll(11);
    return rc;
}

int LstReopenTable()
{
    int h = LstHandle();
    if (h > 0)
        db_close(h);
    // The slot gives up the closed handle before the opening, so a failed opening leaves no stale
    // handle behind. The opening uses the SELECT text built last.
    LstSetSlotTable(g_lst.slot, 0);
    return LstOpenTable(1, g_lst.slot);
}

int LstReopen()
{
    const LstBinding *b = LstBindingAt(g_lst.slot);
    // A binding of kind -1, or none at all, takes the default kind.
    int kind = b && b->kind != -1 ? b->kind : db_getdefkind();
    if (kind == DB_KIND_JET && LstReopenTable() != 0)
        return -1;
    return LstRefresh();
}

int LstSeek(const char *code)
{
    if (!code || !code[0])
        return LstRefresh();
    // The result is not needed: a code beyond the last record leaves the cursor on no row, and the
    // page is then filled with empty rows.
    LstCurSeek(code, false);
    LstFillPage();
    return 0;
}

int LstReselectSeek(const char *code)
{
    int h = LstHandle();
    if (h > 0)
        db_close(h);
    LstSetSlotTable(g_lst.slot, 0);
    // Builds the SELECT anew, so conditions changed since the last opening take effect, and opens
    // the table itself.
    if (LstBuildSelect(1, g_lst.slot) != 0)
        return -1;
    return LstSeek(code);
}

int LstLastPage()
{
    if (LstCurLast() != 0)
        return 0;
    if (LstRowMode()) {
        // Puts the last record into the last row: with 10 rows the cursor goes back 9 records. If
        // the table has fewer records than rows, a step fails and the first page is shown instead.
        for (int i = 0; i < g_lst.rows - 1; i++) {
            if (LstCurPrev() != 0) {
                LstRefresh();
                return 0;
            }
        }
    }
    g_lst.startFlag = 0;
    LstFillPage();
    g_lst.topIndex = 0;
    // Until the records are counted, topIndex is an offset from the last page's top;
    // LstCountRecords adds that top later.
    g_lst.topFromEnd = true;
    if (g_lst.recordBar && g_lst.barRange >= 0) {
        LstBarScroll(7);
        g_lst.topFromEnd = false;
        // With 95 records and 10 rows, row 1 holds position 85 in row mode, otherwise 94.
        int top = LstRowMode() ? g_lst.barRange - g_lst.rows : g_lst.barRange - 1;
        g_lst.topIndex = top > 0 ? top : 0;
    }
    LstFocusTopRow();
    return 0;
}

int LstPrevPage()
{
    // Once a backward move has met the first record, further ones are refused until another move
    // clears the flag.
    if (g_lst.startFlag == -1 || LstSyncTop() != 0)
        return -1;
    for (int i = 0; i < g_lst.rows; i++) {
        // A short way back ends on the first record: from position 4 with 10 rows, four steps
        // succeed, the fifth fails and the page starts at 0.
        if (LstCurPrev() != 0) {
            g_lst.startFlag = -1;
            LstCurFirst();
            g_lst.topIndex = 0;
            break;
        }
        if (g_lst.topIndex > 0)
            g_lst.topIndex--;
    }
    LstFillPage();
    LstBarScroll(2);
    FldSetFocus("/CUR");
    return 0;
}

int LstNextPage()
{
    g_lst.startFlag = 0;
    if (LstSyncTop() != 0)
        return -1;
    int before = g_lst.topIndex;
    for (int i = 0; i < g_lst.rows; i++) {
        // The page turns only if a record exists a full page further on. From position 20 with 10
        // rows and 27 records the seventh step fails; the remaining records are already on the
        // page, so cursor and topIndex go back and the page stays.
        if (LstCurNext() != 0) {
            LstSyncTop();
            g_lst.topIndex = before;
            CtlSetChanged(0);
            return -1;
        }
        g_lst.topIndex++;
    }
    LstFillPage();
    LstBarScroll(3);
    FldSetFocus("/CUR");
    return 0;
}

// Every grid column's cells shifted by one row (up: the record buffer enters the last row; down: row 1).
static void LstShiftRows(bool up, bool clear)
{
    int h = LstHandle();
    for (int g = 0; g < LstGridColumnCount(); g++) {
        const LstColumn *c = LstColumnAt(LstMapGridColumn(g));
        const char *cell = LstCellName(g);
        int rows = g_lst.rows;
        // Used to scroll a blank row in when no record is left to enter.
        if (clear) {
            up ? FldSeriesUpClear(cell, 1, rows) : FldSeriesDownClear(cell, 1, rows);
            continue;
        }
        switch (c ? c->valueType : 0) {
        case DB_TEXT:
            up ? FldSeriesUpText(cell, 1, rows, db_getstr(h, c->name))
               : FldSeriesDownText(cell, 1, rows, db_getstr(h, c->name));
            break;
        case DB_CHAR:
            up ? FldSeriesUpChar(cell, 1, rows, (char)db_getchr(h, c->name))
               : FldSeriesDownChar(cell, 1, rows, (char)db_getchr(h, c->name));
            break;
        case DB_SHORT:
            up ? FldSeriesUpInt(cell, 1, rows, db_getint(h, c->name))
               : FldSeriesDownInt(cell, 1, rows, db_getint(h, c->name));
            break;
        case DB_LONG:
            up ? FldSeriesUpLong(cell, 1, rows, db_getlong(h, c->name))
               : FldSeriesDownLong(cell, 1, rows, db_getlong(h, c->name));
            break;
        case DB_DOUBLE:
            up ? FldSeriesUpDouble(cell, 1, rows, db_getdbl(h, c->name))
               : FldSeriesDownDouble(cell, 1, rows, db_getdbl(h, c->name));
            break;
        default:
            // Other types shift too, with a blank entering, so that the column's cells stay in
            // line with their records.
            up ? FldSeriesUpClear(cell, 1, rows) : FldSeriesDownClear(cell, 1, rows);
            break;
        }
    }
}

int LstNextRow()
{
    if (FldGetKind("/CUR") != CTL_KIND_CELL)
        return -1;
    char code[LST_CODE_SIZE];
    LstKeyCell(g_lst.rows, code, sizeof code);
    // An empty last row means the end is already in view, so nothing moves and this counts as
    // success.
    if (!code[0])
        return 0;
    // From the last row's record, the next step lands on the record that is to enter, and
    // LstShiftRows takes its values from the record buffer.
    if (LstSyncBottom() != 0)
        return -1;
    if (LstCurNext() == 0) {
        g_lst.startFlag = 0;
        LstShiftRows(true, false);
        g_lst.topIndex++;
        LstBarScroll(1);
    } else if (!LstRowMode()) {
        // Past the last record one blank row enters; the next call finds the last key cell empty
        // and stops there.
        LstShiftRows(true, true);
        g_lst.topIndex++;
        g_lst.startFlag = 0;
    }
    FldSetFocus("/CUR");
    // The cursor stands near the bottom here and must return to the record of the new row 1, where
    // the other moves expect it.
    LstSyncTop();
    return 0;
}

int LstPrevRow()
{
    if (FldGetKind("/CUR") != CTL_KIND_CELL || LstSyncTop() != 0)
        return -1;
    // After a successful step the cursor is already on the record entering row 1, so no further
    // positioning is needed. A failed step leaves the cells as they are.
    if (LstCurPrev() != 0) {
        LstCurFirst();
        g_lst.startFlag = -1;
    } else {
        LstShiftRows(false, false);
        if (g_lst.topIndex > 0)
            g_lst.topIndex--;
        LstBarScroll(0);
    }
    FldSetFocus("/CUR");
    return 0;
}

int LstResortByKey()
{
    int h = LstHandle();
    return h > 0 ? db_keyorder(h, db_getpos(h), LstKeyNumber()) : -1;
}

void LstClearRow(int row)
{
    for (int g = 0; g < LstGridColumnCount(); g++)
        FldSetTextN(LstCellName(g), row, "");
}

// The record buffer into the row's cells of grid columns 1 to last, those of type letter only when given.
static void LstFillRowOf(int row, char only)
{
    int h = LstHandle();
    for (int g = 1; g < LstGridColumnCount(); g++) {
        const LstColumn *layout = LstVisibleAt(g);
        // Without a letter every column is filled; with one, a column without a layout entry is
        // passed over.
        if (!only || (layout && layout->type == only))
            LstPutCell(h, g, row);
    }
}

void LstFillRow(int row) { LstFillRowOf(row, 0); }
void LstFillCycleCells(int row) { LstFillRowOf(row, 'c'); }

// The reverse of LstPutCell, by the same value types. It changes the record buffer only; nothing
// is written to the table here, and a type outside the cases leaves the buffer as it is.
void LstCellToRecord(int row, int column)
{
    int h = LstHandle();
    const LstColumn *c = LstColumnAt(LstMapGridColumn(column));
    if (h <= 0 || !c)
        return;
    const char *cell = LstCellName(column);
    switch (c->valueType) {
    case DB_TEXT: {
        char text[CTL_VALUE_SIZE];
        FldGetTextN(cell, row, text, sizeof text);
        db_setstr(h, c->name, text);
        break;
    }
    case DB_CHAR:
        db_setchr(h, c->name, FldGetCharN(cell, row));
        break;
    case DB_SHORT:
        db_setint(h, c->name, FldGetIntN(cell, row));
        break;
    case DB_LONG:
        db_setlong(h, c->name, FldGetLongN(cell, row));
        break;
    case DB_DOUBLE:
        db_setdbl(h, c->name, FldGetDoubleN(cell, row));
        break;
    default:
        break;
    }
}

// Cells return their grid column from '1' on.
int LstFocusGrid()
{
    const CtlEntry *e = CtlAt(CtlGetCurrent());
    // A return code of '3' (51) gives 51 - 49 = 2, the third grid column.
    return e && e->kind == CTL_KIND_CELL ? e->returnCode - LST_CELL_CODE : -1;
}

void LstCurCellToRecord() { LstCellToRecord(FldNameNumber("/CUR"), LstFocusGrid()); }
