// The list's table access: builds the SELECT (merge scripts become left joins), opens the table with a
// row window, fills the grid's rows from the key-ordered cursor, and keeps the record scroll bar and the
// column block in step with it. Owns the SELECT text, the join list and flag and the two scroll bars.
#include "entry/records/lst_table.h"
#include "entry/records/cad.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_marks.h"
#include "entry/records/lst_page.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_bar.h"
#include "framework/paint/drw.h"
#include "framework/paint/drw_ctl.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include <cstdio>
#include <cstring>
#include <string>

// One SELECT and join flag for lists (kind 1) and one for cards (kind 2).
static char s_select[2][DB_SELECT_SIZE];
static char s_joinTable[LST_JOINS][LST_NAME_SIZE];
static char s_joinScript[LST_JOINS][CTL_JOIN_SIZE];
static int s_joinCount;
static int s_joined[2];

static int LstKindIndex(int kind) { return kind == 2 ? 1 : 0; }
const char *LstSelectText() { return s_select[0]; }
int LstJoined() { return s_joined[0]; }
int LstCardJoined() { return s_joined[1]; }

int LstJoinTableOf(char *table, size_t size, const char *script)
{
    table[0] = '\0';
    const char *equals = strchr(script, '=');
    const char *point = equals ? strchr(equals + 1, '.') : nullptr;
    if (!equals || !point || point == equals + 1)
        return -1;
    snprintf(table, size, "%.*s", (int)(point - equals - 1), equals + 1);
    return 0;
}

// The columns of the SELECT: a list's data columns, or a card's fields.
static int LstSelectColumns(int kind) { return kind == 2 ? CadFieldCount() : LstColumnCount(); }

static const char *LstSelectName(int kind, int column)
{
    return kind == 2 ? CadFieldColumn(column) : LstColumnAt(column)->name;
}

// The merge script of a column: a list's data column takes that of the grid column showing it; a card's
// field its own (a look-up expression is none).
static const char *LstScriptOf(int kind, int column)
{
    if (kind == 2)
        return CadIsMergeScript(column) ? CadJoinAt(column) : "";
    const LstColumn *c = LstVisibleAt(LstGridOfColumn(column));
    return c ? c->join : "";
}

// A card's SELECT leaves out buttons, title kinds 6 and 7 and looked-up fields (their columns live in the
// look-up tables).
static bool LstSelectSkips(int kind, int column)
{
    if (kind != 2)
        return false;
    int title = CadFieldKind(column);
    return !CadFieldColumn(column)[0] || title == 6 || title == 7 ||
           (CadJoinAt(column)[0] && !CadIsMergeScript(column));
}

const char *LstColumnTableOf(int kind, int slot, int column)
{
    static char table[LST_NAME_SIZE];
    const char *script = LstScriptOf(kind, column);
    if (!script[0]) {
        const LstBinding *b = LstBindingAt(slot);
        return b ? b->table : "";
    }
    if (LstJoinTableOf(table, sizeof table, script) != 0) {
        MsgInfo("", "マージスクリプトが間違っています。(%s)", script);
        table[0] = '\0';
    }
    return table;
}

// The distinct merge scripts in column order; -1 after the message at the tenth.
static int LstCollectJoins(int kind)
{
    s_joinCount = 0;
    for (int d = 0; d < LstSelectColumns(kind); d++) {
        const char *script = LstScriptOf(kind, d);
        bool known = !script[0];
        for (int j = 0; j < s_joinCount && !known; j++)
            known = strcmp(s_joinScript[j], script) == 0;
        if (known)
            continue;
        if (s_joinCount == LST_JOINS - 1) {
            MsgInfo("", "%d以上のテーブルは、結合できません。", LST_JOINS);
            return -1;
        }
        LstJoinTableOf(s_joinTable[s_joinCount], LST_NAME_SIZE, script);
        StrCopy(s_joinScript[s_joinCount], CTL_JOIN_SIZE, script);
        s_joinCount++;
    }
    return 0;
}

// " where ..." of the where text, the chosen and the extra condition. The extra condition is a free
// condition of the caller: it is bracketed, so that an "or" in it cannot widen the other conditions.
static std::string LstWherePart()
{
    std::string where;
    const char *pairs = LstWhereText(), *chosen = LstChosenCondition(), *extra = LstCondition();
    if (pairs[0]) {
        where = std::string(" where ") + pairs;
        if (chosen[0])
            where += std::string(" and ") + chosen;
    } else if (chosen[0]) {
        where = std::string(" where ") + chosen;
    }
    if (extra[0])
        where += (where.empty() ? " where (" : " and (") + std::string(extra) + ")";
    return where;
}

const char *LstWhereClause()
{
    static std::string where;
    where = LstWherePart();
    return where.c_str();
}

int LstBuildSelect(int kind, int slot)
{
    const LstBinding *b = LstBindingAt(slot);
    if (!b)
        return -1;
    int k = LstKindIndex(kind);
    if (LstCollectJoins(kind) != 0)
        return -1;
    bool card = kind == 2;
    std::string sql;
    if (s_joinCount == 0) {
        sql = "select *";
        s_joined[k] = 0;
    } else {
        s_joined[k] = 1;
        sql = "select ";
        bool first = true;
        for (int i = 0; i < LstWhereCount() && !card; i++, first = false) // a card has no fixed where pairs
            sql += std::string(first ? "" : ",") + b->table + "." + LstWhereColumn(i);
        for (int d = 0; d < LstSelectColumns(kind); d++) {
            if (LstSelectSkips(kind, d))
                continue;
            const char *table = LstColumnTableOf(kind, slot, d);
            if (!table[0])
                break; // a malformed script ends the column list: the table cannot be opened
            sql += std::string(first ? "" : ",") + table + "." + LstSelectName(kind, d);
            first = false;
        }
    }
    sql += std::string(" from ") + b->table;
    const char *join = db_getdefkind() == DB_KIND_JET ? " left join " : " left outer join ";
    for (int j = 0; j < s_joinCount; j++)
        sql += join + std::string(s_joinTable[j]) + " on " + s_joinScript[j];
    if (!card) // a card's conditions are cleared when it is bound
        sql += LstWherePart();
    if (sql.size() >= sizeof s_select[k]) {
        MsgInfo("", "“%s”をオープンできません。", b->table);
        return -1;
    }
    StrCopy(s_select[k], sizeof s_select[k], sql.c_str());
    return LstOpenTable(kind, slot);
}

int LstOpenTable(int kind, int slot)
{
    const LstBinding *b = LstBindingAt(slot);
    if (!b)
        return -1;
    const char *select = s_select[LstKindIndex(kind)];
    db_setwindow(LST_WINDOW);
    int h = db_open(b->folder, b->database, b->table, b->kind, b->specFile, b->specSection, "%s", select);
    if (h <= 0) {
        db_setwindow(0);
        if (db_debuglevel() == 1)
            MsgInfo("", "“%s”をオープンできません。\n\n%s", b->table, select);
        else
            MsgInfo("", "“%s”をオープンできません。", b->table);
        return -1;
    }
    LstSetSlotTable(slot, h);
    char key[DB_KEYFLD_SIZE];
    LstSetSlotKeyField(slot, db_keyfld(h, key, b->key));
    if (kind == 2)
        return 0; // the card takes its fields' types itself
    for (int d = 0; d < LstColumnCount(); d++)
        LstColumnAt(d)->valueType = db_fldtype(h, LstColumnAt(d)->name);
    LstCurReset();
    return 0;
}

int LstOpenSelect()
{
    if (LstBuildSelect(1, g_lst.slot) != 0)
        return -1;
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    LstCreateVScroll(s ? s->window : nullptr);
    return LstHandle();
}

int LstCodeRange(char *first, char *last, size_t size)
{
    first[0] = last[0] = '\0';
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    int rc = LstCurFirst();
    if (rc != 0) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        MsgInfo("", "データは登録されていません。");
        return -1;
    }
    StrCopy(first, size, LstCurCode());
    if (LstCurLast() == 0)
        StrCopy(last, size, LstCurCode());
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return 0;
}

// ---- Scroll bars ----

void LstDestroyScrollBars()
{
    if (g_lst.recordBar)
        DestroyWindow(g_lst.recordBar);
    if (g_lst.blockBar)
        DestroyWindow(g_lst.blockBar);
    g_lst.recordBar = g_lst.blockBar = nullptr;
}

void LstCreateVScroll(HWND window)
{
    if (g_lst.recordBar)
        DestroyWindow(g_lst.recordBar);
    g_lst.recordBar = nullptr;
    if (!window)
        return;
    g_lst.recordBar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_VERT, 0, 0, 0,
                                      0, window, (HMENU)(INT_PTR)LST_SCROLLBAR_ID, GetModuleHandleA(nullptr), nullptr);
    g_lst.barRange = -1;
    g_lst.barMaxTop = g_lst.barPos = g_lst.recordOffset = 0;
    g_lst.topFromEnd = false;
}

void LstCountRecords()
{
    if (g_lst.barRange >= 0 || !g_lst.recordBar)
        return;
    int count = db_count(LstHandle());
    LstRestoreTop(); // the count ran on the cursor's statement
    g_lst.barRange = count > 0 ? count : 0;
    g_lst.barMaxTop = ScrBarSetV(g_lst.recordBar, -1, SB_CTL, g_lst.barRange, g_lst.rows);
    if (g_lst.topFromEnd) { // the last page was shown: its top from the end of the selection
        ScrSlot *s = ScrSlotAt(g_lst.slot);
        int end = s && s->rowSelectMode ? g_lst.barRange - g_lst.rows : g_lst.barRange - 1;
        g_lst.topIndex += end > 0 ? end : 0;
        g_lst.topFromEnd = false;
    }
    if (g_lst.topIndex < 0)
        g_lst.topIndex = 0;
    g_lst.barPos = g_lst.topIndex < g_lst.barMaxTop ? g_lst.topIndex : g_lst.barMaxTop;
    g_lst.recordOffset = g_lst.barPos;
    SetScrollPos(g_lst.recordBar, SB_CTL, g_lst.barPos, TRUE);
}

void LstScrollRecords(WPARAM code)
{
    int h = LstHandle();
    if (!g_lst.tableOpen || h <= 0 || !g_lst.recordBar || LstSyncTop() != 0)
        return;
    LstCountRecords();
    int before = g_lst.barPos;
    if (g_lst.barMaxTop > 0)
        g_lst.barPos = ScrBarOnVScroll(g_lst.recordBar, -1, SB_CTL, code, g_lst.barMaxTop, g_lst.barMaxTop, 0,
                                       g_lst.rows, g_lst.barPos);
    // The bar counts records: its position is the record offset of row 1.
    int previous = g_lst.recordOffset;
    g_lst.recordOffset = g_lst.barPos;
    int delta = g_lst.recordOffset - previous;
    if (LOWORD(code) <= SB_THUMBPOSITION) {
        for (int i = 0; i < delta; i++)
            if (LstCurNext() != 0)
                break;
        for (int i = 0; i < -delta; i++) {
            if (LstCurPrev() != 0) {
                g_lst.startFlag = -1;
                LstCurFirst();
                break;
            }
        }
        g_lst.topIndex += delta;
        if (g_lst.topIndex < 0)
            g_lst.topIndex = 0;
    }
    if (g_lst.barPos != before)
        LstFillPage();
    FldSetFocus("/CUR");
}

void LstScrollBlockTo(int offset)
{
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    int most = count - shown;
    offset = offset < 0 ? 0 : offset > most ? most : offset;
    if (shown >= count || offset == LstBlockOffset())
        return;
    LstSetBlockOffset(offset);
    if (g_lst.blockBar)
        SetScrollPos(g_lst.blockBar, SB_CTL, offset, TRUE);
    char code[LST_CODE_SIZE];
    FldGetTextN(LstCellName(0), 1, code, sizeof code);
    if (code[0] && LstCurSeek(code, true) == 0) {
        g_lst.blockOnly = true;
        LstFillPage();
        g_lst.blockOnly = false;
    } else {
        LstShowHeadings();
    }
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    LstNotify(s ? s->ownerWindow : nullptr, SCRM_LISTREREAD, s ? s->callerKey : 0);
}

void LstScrollBlock(int direction)
{
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    int offset = LstBlockOffset(), most = count - shown;
    bool left = direction == 1 || direction == 3;
    if (shown >= count || (left && offset <= 0) || (!left && offset >= most)) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    int step = direction <= 2 ? shown : 1;
    LstScrollBlockTo(left ? offset - step : offset + step);
}

// ---- Headings and page ----

// A heading (button or label) narrower than its title shows as much of the title as fits, in its own font,
// and the whole title in its help balloon; a title that fits has no balloon.
static void LstFitHeading(const char *heading, const char *title)
{
    int index = CtlIndexInSlot(g_lst.slot, heading);
    CtlEntry *e = CtlAt(index);
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    if (!e || !s || !s->window || e->edit != 'S')
        return;
    if (!DrwBeginDC(s->window, g_lst.slot, 0, 0))
        return;
    int room = 0;
    std::string shown = title;
    if (DrwControlOwnFont(index, &room) > 0 && DrwTextWidth(title) > room) {
        while (!shown.empty() && DrwTextWidth(shown.c_str()) > room) {
            size_t last = 0; // start of the last character
            for (size_t i = 0; i < shown.size(); i++) {
                last = i;
                if (StrIsLead((unsigned char)shown[i]) && i + 1 < shown.size())
                    i++;
            }
            shown.erase(last);
        }
    }
    DrwEndDC();
    bool cut = shown != title;
    StrCopy(e->help, sizeof e->help, cut ? title : "");
    if (cut)
        FldSetTextOn(g_lst.slot, heading, shown.c_str());
}

void LstShowHeadings()
{
    int h = LstHandle();
    for (int g = 0; g < LstGridColumnCount(); g++) {
        const LstColumn *shown = LstColumnAt(LstMapGridColumn(g));
        if (!shown)
            continue;
        const char *heading = LstCellName(g);
        FldSetTextOn(g_lst.slot, heading, shown->title);
        LstFitHeading(heading, shown->title);
        if (g_lst.tableOpen && h > 0 && db_fldtype(h, shown->name) < 0)
            FldSetTextColorOn(g_lst.slot, heading, 7);
    }
}

// Whether grid column g is filled in this fill (only the block's shown columns while block-only).
static bool LstFillsColumn(int g)
{
    if (!g_lst.blockOnly)
        return true;
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    return g >= first && g < first + shown;
}

void LstPutCell(int h, int g, int row)
{
    const LstColumn *c = LstColumnAt(LstMapGridColumn(g));
    if (!c)
        return;
    const char *cell = LstCellName(g);
    switch (c->valueType) {
    case DB_TEXT:
        FldSetTextN(cell, row, db_getstr(h, c->name));
        break;
    case DB_CHAR:
        FldSetCharN(cell, row, (char)db_getchr(h, c->name));
        break;
    case DB_SHORT:
        FldSetIntN(cell, row, db_getint(h, c->name));
        break;
    case DB_LONG:
        FldSetLongN(cell, row, db_getlong(h, c->name));
        break;
    case DB_DOUBLE:
        FldSetDoubleN(cell, row, db_getdbl(h, c->name));
        break;
    default:
        break;
    }
    LstMarkCell(h, g, row);
}

void LstFillPage()
{
    LstShowHeadings();
    LstLoadMarks();
    int h = LstHandle();
    int filled = 0, readOn = 0;
    bool more = h > 0 && LstCurOnRow();
    for (int row = 1; row <= g_lst.rows && more; row++) {
        for (int g = 0; g < LstGridColumnCount(); g++)
            if (LstFillsColumn(g))
                LstPutCell(h, g, row);
        filled = row;
        if (LstCurNext() != 0)
            more = false;
        else
            readOn++;
    }
    g_lst.endFlag = h > 0 ? LstCheckMore() : -1;
    for (int i = 0; i < readOn; i++)
        LstCurPrev();
    for (int row = filled + 1; row <= g_lst.rows; row++)
        for (int g = 0; g < LstGridColumnCount(); g++)
            if (LstFillsColumn(g)) {
                FldClearN(LstCellName(g), row);
                LstMarkCell(0, g, row);
            }
    if (filled < g_lst.rows)
        g_lst.startFlag = 0;
}

int LstCheckMore()
{
    if (!LstCurOnRow())
        return -1;
    if (LstCurNext() == 0) {
        LstCurPrev();
        return 0;
    }
    LstCurLast();
    return -1;
}

void LstClearPage()
{
    for (int row = 1; row <= g_lst.rows; row++)
        for (int g = 0; g < LstGridColumnCount(); g++) {
            FldClearN(LstCellName(g), row);
            LstMarkCell(0, g, row);
        }
}
