// The list window: opening a list built in code, the grid layout (headings, cells, function-key bar,
// block scroll bar), the window procedure with its commands and function keys, and closing with its
// notices and refusals. Owns g_lst, the state of the open list.
#include "entry/list/lst_wnd.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "entry/list/lst_csv.h"
#include "entry/list/lst_doc.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_marks.h"
#include "framework/screen/scr_hooks.h"
#include "entry/list/lst_job.h"
#include "entry/records/lst_page.h"
#include "entry/records/lst_table.h"
#include "entry/records/rec.h"
#include "entry/list/sch.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_keys.h"
#include "framework/input/ctl_mouse.h"
#include "framework/screen/fkey.h"
#include "framework/controls/fld.h"
#include "framework/screen/fld_build.h"
#include "framework/controls/lin.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/input/scr_bar.h"
#include "framework/edit/scr_edit.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include <cstdio>
#include <cstring>

// Command codes of the list (the function-key bar's return codes).
enum : int {
    LST_ENTER = 13,
    LST_TAB = 9,
    LST_BLOCK_RIGHT = '!',
    LST_BLOCK_LEFT = '"',
    LST_CLOSE = 'd',
    LST_PREV_PAGE = 'p',
    LST_NEXT_PAGE = 'q',
    LST_FIRST_PAGE = 'r',
    LST_LAST_PAGE = 's',
    LST_COPY_ROW = 't',
    LST_INSERT_ROW = 'u',
    LST_DELETE_ROW = 'v',
    LST_CODE_SEARCH = 'w',
    LST_CSV_BUTTON = '}',
    LST_PRINT_BUTTON = '~',
    LST_ROW_UP = 138,
    LST_ROW_DOWN = 140,
};

int LstRows() { return g_lst.rows; }
int LstSlot() { return g_lst.slot; }
int LstTableOpen() { return g_lst.tableOpen; }

static ScrSlot *LstSlotState() { return ScrSlotAt(g_lst.slot); }
static HWND LstOwner()
{
    ScrSlot *s = LstSlotState();
    return s ? s->ownerWindow : nullptr;
}
static int LstKey()
{
    ScrSlot *s = LstSlotState();
    return s ? s->callerKey : 0;
}
static void LstTell(UINT message) { LstNotify(LstOwner(), message, LstKey()); }
// A refusable notification: 1 when the owner asked the list to skip its own action.
static int LstAsk(UINT message)
{
    LstClearHandled();
    LstTell(message);
    return LstWasHandled();
}

// ---- Grid ----

// The list's pattern and menu: "digits[,menu text...]".
static void LstSplitPattern(const char *pattern, char *digits, size_t size)
{
    g_lst.menuText[0] = '\0';
    StrCopy(digits, size, pattern ? pattern : "");
    if (!pattern || !strchr(pattern, ','))
        return;
    CsvScanner scan;
    char field[101];
    int rc = CsvNextFieldOn(scan, field, 20, pattern);
    StrCopy(digits, size, field);
    while (rc > 0) {
        rc = CsvNextFieldOn(scan, field, 100, pattern);
        size_t used = strlen(g_lst.menuText);
        snprintf(g_lst.menuText + used, sizeof g_lst.menuText - used, "%s", field);
    }
}

// x of each grid column in characters; the grid's width.
static int LstColumnX(int *x, int left)
{
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    bool block = count > 0 && shown < count;
    int at = left;
    for (int g = 0; g < LstGridColumnCount(); g++) {
        const LstColumn *c = LstVisibleAt(g);
        if (block && (g == first || g == first + shown))
            at += 1;
        at += c->xShift;
        x[g] = at;
        at += c->displayWidth + 2;
    }
    return at - left;
}

// Whether the screen being built has a popup or push button whose candidates are rows of a table ('#'):
// the list then shows nothing until a row is chosen with it.
static bool LstHasTableChoiceButton()
{
    for (int i = CtlTotal() - CtlOpenCount(); i < CtlTotal(); i++) {
        const CtlEntry *e = CtlAt(i);
        if (e && CtlIsButton(e->type) && e->list[0] == '#')
            return true;
    }
    return false;
}

static int LstAddHeading(int g, int x, int row, int yOffset, int height)
{
    const LstColumn *c = LstVisibleAt(g);
    const char *name = LstCellName(g);
    int size = LstGridColumnSize(g);
    int index;
    if (g_lst.headingKind == 1) {
        char edit = g_lst.reader > 1 ? 'v' : 'S';
        index = CtlAdd("", name, x, row, yOffset, c->displayWidth, size, 0, 'B', 0, 8, LST_HEADING_BUTTON + g, edit, 0,
                       0, CTL_KIND_HEADING, g_lst.reader > 1 ? g_lst.port : 0, 0, "", "");
    } else {
        index = CtlAdd("", name, x, row, yOffset, c->displayWidth, size, 0, 'K', 0, 1, 0, 'S', CTL_DISABLED, 0,
                       CTL_KIND_HEADING, 0, 0, "", "");
        if (CtlEntry *e = CtlAt(index))
            e->returnCode = 'a' + g;
    }
    if (CtlEntry *e = CtlAt(index))
        e->height = height; // a button takes its height from the size argument: the heading's is set here
    return index < 0 ? -1 : 0;
}

static int LstAddCell(int g, int x, int row, int r, int yOffset)
{
    const LstColumn *c = LstVisibleAt(g);
    char name[LST_COLNAME_SIZE + 4];
    snprintf(name, sizeof name, r < 100 ? "%s%02d" : "%s%03d", LstCellName(g), r);
    bool codeLocked = g == 0 && g_lst.editMode != 1;
    int textColour = codeLocked ? 1 : c->textColour == 255 ? 0 : c->textColour;
    int index = CtlAdd("", name, x, row, yOffset, c->displayWidth, LstGridColumnSize(g), 0, c->type,
                       (signed char)c->decimals, codeLocked ? 1 : 0, c->fieldCode, c->edit, (unsigned char)c->state,
                       textColour, CTL_KIND_CELL, c->minValue, c->maxValue, c->help, c->candidate);
    CtlEntry *e = CtlAt(index);
    if (!e)
        return -1;
    e->returnCode = LST_CELL_CODE + g;
    // The two light greys: RELVAN's palette numbers them 82 and 81 (its 110 and 111 are black).
    e->backColour = ScrIsRelvan() ? (r % 2 ? 82 : 81) : (r % 2 ? 111 : 110);
    return 0;
}

int LstBuildGrid(HWND window, int slot, int leftColumn, int topRow, int rows, int editMode, int *outWidth, int reader,
                 int port)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1;
    bool screenDefined = !g_lst.openedByCode;
    if (screenDefined)
        editMode = LstInputMode();
    g_lst.slot = slot;
    g_lst.leftColumn = leftColumn;
    g_lst.rows = rows < 1 ? 1 : rows;
    g_lst.editMode = editMode;
    g_lst.reader = reader;
    g_lst.port = port;
    if (screenDefined)
        g_lst.headingKind = s->borateFlag;
    int band = topRow == -1;
    g_lst.topRow = band ? 0 : topRow;
    if (LstColumnCount() > SCR_LIST_COLUMNS || LstGridColumnCount() > SCR_LIST_COLUMNS) {
        MsgInfo("", "項目の並び数が“%d”を越えました。", SCR_LIST_COLUMNS);
        return -1;
    }
    if (LstGridColumnCount() == 0) {
        MsgInfo("", "“%s”をオープンできません。", LstGetBinding().table);
        return -1;
    }
    LstReorderMode = s->listSubKind == 4 ? 0 : s->listSubKind;
    if (screenDefined && FldBuildForm(slot, 2, -1) != 0) // the screen's other fields
        return -1;
    g_lst.waitingChoice = screenDefined && LstHasTableChoiceButton();
    // Heading height and how far the rows stand below it.
    int headingOffset = 0, headingHeight = s->rowPitch - 2;
    g_lst.rowOffset = 0;
    if (reader > 0) {
        headingHeight = (2 * reader + 2) * s->charWidth + 6;
        g_lst.rowOffset = headingHeight + 2 - s->rowPitch;
    } else if (band) {
        headingOffset = 80;
        headingHeight = 30;
        g_lst.rowOffset = 112 - s->rowPitch;
    }
    int x[SCR_LIST_COLUMNS];
    g_lst.gridWidth = LstColumnX(x, leftColumn);
    for (int g = 0; g < LstGridColumnCount(); g++) {
        if (LstAddHeading(g, x[g], g_lst.topRow, headingOffset, headingHeight) != 0)
            return -1;
        for (int r = 1; r <= g_lst.rows; r++)
            if (LstAddCell(g, x[g], g_lst.topRow + r, r, g_lst.rowOffset) != 0)
                return -1;
    }
    int refusals = CtlRefusals();
    int bar = ScrBuildFkeyBar(slot, 2);
    if (CtlRefusals() != refusals)
        return -1;
    if (s->listSubKind == 4 && strlen(s->fkeys) > 12) {
        LstReorderMode = s->fkeys[12] == '2' ? 0 : 4;
        LstSetSerialNumbering(s->fkeys[12] != '1' && s->fkeys[7] == '2');
        if (s->fkeys[12] == '3')
            s->fkeys[12] = '2';
    }
    if (screenDefined)
        SendMessageA(ScrMainWindow(), SCRM_FKEYBAR, (WPARAM)s->callerKey, bar);
    int chars = 2 * leftColumn + g_lst.gridWidth + 2;
    if (bar + 2 > chars)
        chars = bar + 2;
    if (outWidth)
        *outWidth = chars * s->charWidth + 2;
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    if (g_lst.blockBar)
        DestroyWindow(g_lst.blockBar);
    g_lst.blockBar = nullptr;
    if (count > 0 && shown < count) {
        g_lst.blockBar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, window,
                                         (HMENU)(INT_PTR)LST_BLOCKBAR_ID, GetModuleHandleA(nullptr), nullptr);
        SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1, (UINT)shown, 0, 0};
        SetScrollInfo(g_lst.blockBar, SB_CTL, &info, FALSE);
    }
    return 0;
}

// The block bar under the block's shown cells of the last row, once the layout placed them.
static void LstPlaceBlockBar()
{
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    ScrSlot *s = LstSlotState();
    if (!g_lst.blockBar || !s)
        return;
    char name[LST_COLNAME_SIZE + 4];
    snprintf(name, sizeof name, "%s%02d", LstCellName(first), g_lst.rows);
    CtlEntry *e = CtlAt(CtlIndexInSlot(g_lst.slot, name));
    if (!e)
        return;
    int width = (LstVisibleAt(first)->displayWidth + 2) * shown * s->charWidth;
    MoveWindow(g_lst.blockBar, e->x - s->drawX, e->y + e->height + s->topMargin - s->drawY + 2, width, 15, TRUE);
}

// ---- Opening ----

int LstOpen(const LstOpenArgs &a)
{
    int slot = ScrFreeSlot();
    if (slot < 0) {
        MsgError("Control", "画面をこれ以上開けません。(%d)", SCR_SLOTS);
        CtlDropOpen(); // the caller's controls go with the refused open
        return -1;
    }
    if (ScrSlotOfWindow(ScrWindow(SCRW_LST)) >= 0) {
        MsgError("Control", "ウインドウはオープン済みです。(%d)", slot);
        CtlDropOpen(); // the caller's controls go with the refused open
        return -1;
    }
    if (a.rows < 1 || a.rows > LST_MAX_ROWS) {
        MsgInfo("", "ﾎﾞｯｸｽｶｰｿﾙの最大数(%d)を越えました。", LST_MAX_ROWS);
        CtlDropOpen(); // the caller's controls go with the refused open
        return -1;
    }
    char digits[64];
    LstSplitPattern(a.pattern, digits, sizeof digits);
    g_lst.openedByCode = 1;
    ScrSlot &s = *ScrSlotAt(slot);
    s.openMode = 0;
    s.borateFlag = a.headingKind;
    s.callerKey = a.key;
    s.ownerWindow = GetActiveWindow();
    s.kind = SCR_KIND_LIST;
    s.background = 0;
    s.pageCode = 0;
    s.fromDefinition = 0;
    s.screenColumns = s.screenRows = 0;
    s.scrtrnFlag = 0;
    s.lscrlFlag = 0;
    memset(s.fkeys, 0, sizeof s.fkeys);
    StrCopy(s.fkeys, sizeof s.fkeys, digits);
    g_lst.headingKind = a.headingKind;
    LstBuildWhere(slot);
    if (a.charWidth >= 1) {
        s.charWidth = a.charWidth;
        s.textHeight = 3 * a.charWidth - 1;
        s.rowPitch = s.textHeight + 2;
    }
    int editMode = a.editMode;
    if (editMode == 4) {
        LstSetSerialNumbering(0);
        editMode = 2;
    }
    FkeyMenuText[0] = '\0';
    if (g_lst.menuText[0])
        StrCopy(FkeyMenuText, sizeof FkeyMenuText, g_lst.menuText);
    int width = 0;
    if (LstBuildGrid(ScrWindow(SCRW_LST), slot, a.leftColumn, a.topRow, a.rows, editMode, &width, a.reader, a.port) !=
        0) {
        CtlDropOpen();
        g_lst.openedByCode = 0;
        return -1;
    }
    bool sized = a.width == SCR_FULL || a.width == SCR_ZERO || a.width == SCR_CASCADE;
    ScrOpenArgs open = {ScrWindow(SCRW_LST), a.width == -1 ? (ScrIsRelvan() ? SCR_RIGHT_EDGE : SCR_CENTRE) : a.width,
                        a.height == -1 ? 0 : a.width, a.width >= 1 || sized ? a.width : width,
                        // Else the controls size the window: the grid's rows stand below the key bar.
                        a.height >= 1 || a.height == SCR_FULL || a.height == SCR_ZERO ? a.height : 0, 0, a.key,
                        a.inputMode, a.cursorMode, 0, a.title ? a.title : ""};
    s.rowSelectMode = 0;
    int rc = ScrOpen(open);
    g_lst.openedByCode = 0;
    LstBinding *b = LstBindingAt(slot);
    if (rc != 0 || !b || !b->bound)
        return -1; // refused, or the list closed itself (its table could not be opened)
    return slot;
}

// The row-selection mode the list starts in.
static int LstStartRowMode(const ScrSlot &s)
{
    if (s.callerKey == '\\' || s.callerKey == '[' || s.openMode == -15)
        return 0;
    int mode = LstListMode();
    if (mode == 3)
        return 1;
    if (mode == 4)
        return LstReorderMode;
    return mode;
}

static void LstOnOpen(HWND window, int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    LstBinding *b = LstBindingAt(slot);
    if (!s || !b)
        return;
    b->bound = 1;
    LstClearChanged();
    g_lst.slot = slot;
    g_lst.topIndex = g_lst.startFlag = 0;
    g_lst.tableOpen = 0;
    LstResetMarkedRows();
    SetCursor(ScrCursor(0));
    s->scrollX = s->drawX = 0;
    // A list over a definition file names no table until its caller sets one: it waits like a table choice.
    bool awaiting = g_lst.waitingChoice || !b->table[0];
    if (LstColumnCount() > 0 && !awaiting && LstOpenSelect() < 0) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        SetFocus(window);
        SetCursor(ScrCursor(1));
        return;
    }
    (void)LinLoad(slot); // -1: the list stores no lines
    if (s->ownerWindow)
        EnableWindow(s->ownerWindow, FALSE);
    snprintf(g_lst.jobName, sizeof g_lst.jobName, "L%05d", s->callerKey);
    ScrSetRowMode(LstStartRowMode(*s));
    LstPlaceBlockBar();
    LstShowHeadings();
    if (!awaiting) {
        g_lst.tableOpen = 1;
        if (LstColumnCount() > 0) {
            if (s->scrtrnFlag)
                (void)db_begintran(LstHandle()); // a failure is shown; each write is then kept when made
            if (LstListMode() == 3) {
                char found[LST_CODE_SIZE];
                LstGetFoundKey(found, sizeof found);
                LstSeek(found);
            } else {
                LstRefresh();
            }
        }
    }
    LstTell(SCRM_OPENED);
    if (LstListMode() == 4) {
        RECT band = {0, 0, s->clientWidth, s->topMargin + 5 * s->charWidth};
        InvalidateRect(window, &band, FALSE);
    }
    SetCursor(ScrCursor(1));
}

// ---- Table choice ----

// The candidate window wrote the chosen row into the field after a table-choice button (return code given):
// the list shows the rows of that value from now on, its table opened again with the chosen condition.
static void LstOnTableChoice(HWND window, int returnCode)
{
    ScrSlot *s = LstSlotState();
    if (!s || s->window != window || LstIsLocked())
        return;
    InvalidateRect(window, nullptr, FALSE);
    int field = -1;
    for (int n = 0; n + 1 < s->controlCount && field < 0; n++) {
        const CtlEntry *e = CtlAt(s->firstControl + n);
        if (e && CtlIsButton(e->type) && e->returnCode == returnCode)
            field = s->firstControl + n + 1;
    }
    const CtlEntry *f = CtlAt(field);
    if (!f)
        return;
    char value[LST_CODE_SIZE] = "";
    CtlGetText(g_lst.slot, f->name, value, sizeof value);
    const LstBinding *b = LstBindingAt(g_lst.slot);
    int kind = b && b->kind > 0 ? b->kind : db_getdefkind();
    LstSetChosenCondition(kind, f->name, value);
    LstSetWhereValue(f->name, value);
    LstSetChosenValue(value);
    int h = LstHandle();
    if (g_lst.tableOpen && h > 0) {
        if (s->scrtrnFlag)
            (void)db_commit(h); // a failure is shown; the rows written so far stay
        db_close(h);
        LstSetSlotTable(g_lst.slot, 0);
    }
    g_lst.tableOpen = 0;
    LstTell(SCRM_TABLECHOICE);
    LstBuildWhere(g_lst.slot);
    if (LstOpenSelect() < 0) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    if (s->scrtrnFlag)
        (void)db_begintran(LstHandle());
    g_lst.tableOpen = 1;
    g_lst.waitingChoice = 0;
    LstRefresh();
    FldSetFocus("/HOME");
    if (kind == DB_KIND_JET)
        LstTell(SCRM_LISTJET);
}

// ---- Closing ----

static void LstOnClose(HWND window)
{
    ScrSlot *s = LstSlotState();
    if (!s || s->window != window || LstIsLocked())
        return;
    if (LstAsk(SCRM_QUERYCLOSE))
        return;
    LstBinding *b = LstBindingAt(g_lst.slot);
    int h = LstHandle();
    if (g_lst.tableOpen && LstColumnCount() > 0 && h > 0) {
        // A list that began a transaction ends it: the table's connection closes with it.
        if (s->scrtrnFlag) {
            bool discard =
                g_lst.shift && LstIsChanged() &&
                MsgYesNo("", "今回の処理で変更した内容を破棄しますか？\n　変更前の状態に戻す場合は、〔はい〕") == IDYES;
            discard ? db_rollback(h) : db_commit(h);
        }
        db_close(h);
        LstSetSlotTable(g_lst.slot, 0);
        bool drop = g_lst.ctrl && g_lst.shift && (GetKeyState(VK_MENU) & 0x8000);
        if (drop && b) {
            int answer =
                b->folder[0]
                    ? MsgYesNo("", "テーブル“%s-%s-%s”を削除してもよろしいですか？", b->folder, b->database, b->table)
                    : MsgYesNo("", "テーブル“%s-%s”を削除してもよろしいですか？", b->database, b->table);
            if (answer == IDYES)
                (void)db_droptbl(b->folder, b->database, b->table); // a failure shows its message
        }
    }
    LstSetSlotTable(g_lst.slot, 0);
    LstDestroyScrollBars();
    HWND owner = s->ownerWindow;
    int key = s->callerKey;
    if (owner)
        EnableWindow(owner, TRUE);
    int slot = g_lst.slot;
    ScrClose(slot);
    if (b)
        b->bound = 0;
    g_lst.tableOpen = 0;
    g_lst.slot = -1;
    LstResetMarkedRows();
    LstNotify(owner, SCRM_CLOSED, key);
}

// ---- Commands ----

static bool LstRowModeOn()
{
    ScrSlot *s = LstSlotState();
    return s && s->rowSelectMode != 0;
}

// The focused control is a list cell whose value the user changed.
static bool LstCellChanged()
{
    ScrSlot *s = LstSlotState();
    return s && !s->rowSelectMode && g_lst.tableOpen && CtlIsChanged() && FldGetKind("/CUR") == CTL_KIND_CELL;
}

static char s_dragFrom[LST_CODE_SIZE];

// The code of the row under the pointer in drag mode, "" when none.
static void LstDragCode(char *code, size_t size)
{
    int row = ScrRowPick();
    code[0] = '\0';
    if (row > 0)
        FldGetTextN(LstCellName(0), row, code, size);
}

// While the job or print settings window is the current screen, the list's cells are read and filled
// through the list's own slot; the other window is current again afterwards while it is still open.
class LstOwnSlot
{
  public:
    LstOwnSlot() : saved(ScrCurrentSlot()) { ScrSetCurrentSlot(g_lst.slot); }
    ~LstOwnSlot()
    {
        ScrSlot *s = ScrSlotAt(saved);
        if (s && s->window)
            ScrSetCurrentSlot(saved);
    }
    LstOwnSlot(const LstOwnSlot &) = delete;
    LstOwnSlot &operator=(const LstOwnSlot &) = delete;

  private:
    int saved;
};

// The data screens of read sheets (key chars '\\' and '[').
static bool LstDataScreen()
{
    int key = LstKey();
    return key == '\\' || key == '[';
}

// The job window on the table's first and last code (nothing but the message on an empty table).
static void LstOpenRangeJob(HWND window, const char *title, int job)
{
    char first[JOB_CODE_SIZE], last[JOB_CODE_SIZE];
    int rc = LstCodeRange(first, last, sizeof first);
    LstRestoreTop(); // the range look-up moved the table's cursor off row 1
    if (rc == 0)
        (void)JobOpen(window, title, g_lst.jobName, -1, first, last, job);
}

// Menu commands 201-208: the job window, the print settings window or the search window.
static void LstOnMenuCommand(HWND window, int command)
{
    if (LstIsLocked())
        return;
    if (!g_lst.tableOpen) {
        MsgInfo("", "処理を行うデータが選択されていません。");
        return;
    }
    switch (command) {
    case JOB_CSVIN:
        (void)JobOpen(window, "ＣＳＶファイル入力", g_lst.jobName, -1, "", "", JOB_CSVIN);
        return;
    case JOB_CSVOUT:
        LstOpenRangeJob(window, "ＣＳＶファイル出力", JOB_CSVOUT);
        return;
    case JOB_PRINT: {
        char first[PRN_RANGE_SIZE], last[PRN_RANGE_SIZE], title[256] = "";
        int rc = LstCodeRange(first, last, sizeof first);
        LstRestoreTop();
        if (rc != 0)
            return;
        GetWindowTextA(window, title, sizeof title);
        if (PrnOpenJobSettings(window, 1, 1, title, g_lst.jobName, first, last, 0) == 0)
            EnableWindow(window, FALSE); // until SCRM_PRINTCLOSED
        return;
    }
    case JOB_RANGEDEL:
        LstOpenRangeJob(window, "範囲指定削除", JOB_RANGEDEL);
        return;
    case JOB_RANGEIN:
        if (!LstRowModeOn() && FldGetKind("/CUR") == CTL_KIND_CELL)
            LstOpenRangeJob(window, "範囲指定入力", JOB_RANGEIN);
        return;
    case JOB_TEXTSEARCH:
        (void)SchOpen(LstHandle(), 0);
        return;
    default:
        LstTell(SCRM_NOTIFY);
        return;
    }
}

// Print (mode 1) or preview (mode 0) of the print settings window's range.
static void LstPrintRange(int mode)
{
    if (!g_lst.tableOpen)
        return;
    StrCopy(g_job.from, sizeof g_job.from, g_prn.sno);
    StrCopy(g_job.to, sizeof g_job.to, g_prn.eno);
    (void)LstOutputRange(mode); // a start code that is not stored is reported
    LstRestoreTop();
}

// Enter, Tab, row keys and paging; returns after the first action that ran.
static void LstFkeyDispatch(int code)
{
    ScrSlot *s = LstSlotState();
    int column = LstFocusGrid();
    int row = LstRowModeOn() ? ScrLastRow() : FldNameNumber("/CUR");
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    bool onCell = FldGetKind("/CUR") == CTL_KIND_CELL;
    if ((code == LST_ENTER || code == LST_TAB) && s->cursorMode == 1 && count > 0 && shown < count && onCell &&
        column == first + shown - 1) {
        LstScrollBlock(2);
        char name[LST_COLNAME_SIZE + 4];
        FldGetName("/CUR", name, sizeof name);
        size_t length = strlen(name);
        if (length >= 4) {
            memcpy(name + length - 4, "01", 2);
            FldSetFocus(name);
        }
        return;
    }
    if (code == LST_BLOCK_RIGHT || code == LST_BLOCK_LEFT) {
        LstScrollBlock(code == LST_BLOCK_RIGHT ? 2 : 1);
        return;
    }
    bool lastRow = onCell && row == g_lst.rows, firstRow = onCell && row == 1;
    bool lastColumn = column == LstGridColumnCount() - 1;
    if (!s->lscrlFlag) {
        int rc = 1;
        if ((code == LST_ROW_DOWN && lastRow) || (code == LST_ENTER && lastRow && s->cursorMode == 2 && !g_lst.shift)) {
            rc = LstNextRow();
        } else if (code == LST_ENTER && lastRow && s->cursorMode == 3) {
            rc = LstNextPage();
            LstFocusTopRow();
        } else if (code == LST_ENTER && lastRow && lastColumn && !g_lst.shift) {
            rc = LstNextRow();
            if (s->cursorMode == 1)
                FldSetFocus("/TOPOFLINE");
        } else if (code == LST_ROW_UP && firstRow) {
            rc = LstPrevRow();
        }
        if (rc == 0)
            return;
    }
    if (code == LST_COPY_ROW || code == LST_INSERT_ROW || code == LST_DELETE_ROW) {
        if (LstRowModeOn()) {
            MessageBeep(MB_ICONHAND);
        } else if (onCell && code == LST_COPY_ROW) {
            if (row > 1)
                RecCopyRow();
        } else if (onCell && code == LST_DELETE_ROW) {
            RecDeleteRow();
        } else if (onCell && code == LST_INSERT_ROW) {
            if (g_lst.editMode == 1)
                RecInsertEmptyRow();
            else if (g_lst.editMode == 3)
                RecInsertShift();
        }
        return;
    }
    switch (code) {
    case LST_CODE_SEARCH:
        (void)JobOpen(s->window, "番号検索", g_lst.jobName, -1, "", "", JOB_CODESEARCH);
        break;
    case LST_CSV_BUTTON:
        if (!ScrIsRelvan() && (LstDataScreen() || (strlen(s->fkeys) > 14 && s->fkeys[14] == '2')))
            LstOpenRangeJob(s->window, "ＣＳＶファイル出力", JOB_CSVOUT);
        break;
    case LST_PRINT_BUTTON:
        if (!ScrIsRelvan() && LstDataScreen())
            SendMessageA(s->window, SCRM_FKEYCMD, JOB_PRINT, 0);
        break;
    case LST_PREV_PAGE:
        LstPrevPage();
        break;
    case LST_NEXT_PAGE:
        LstNextPage();
        break;
    case LST_FIRST_PAGE:
        LstRefresh();
        break;
    case LST_LAST_PAGE:
        LstLastPage();
        break;
    case SCR_MARKED_ROWS_CODE:
        (void)LstToggleMarkedRows();
        break;
    default:
        if (code == LstModeKey()) {
            int mode = LstListMode() == 3 ? 1 : LstListMode() == 0 ? 1 : LstListMode();
            ScrSetRowMode(LstRowModeOn() ? 0 : mode);
            if (LstListMode() == 4) {
                LstReorderMode = LstRowModeOn() ? 4 : 0;
                InvalidateRect(s->window, nullptr, FALSE);
            }
        } else if (code == 'z' && g_lst.ctrl && g_lst.shift && !LstRowModeOn()) {
            ScrSetRowMode(LstListMode() ? LstListMode() : 1);
        }
        break;
    }
}

// Enter on a row in row-selection mode 1: the row's code looked up and reported.
static void LstChooseRow(HWND window, int row)
{
    ScrSlot *s = LstSlotState();
    char code[LST_CODE_SIZE];
    FldGetTextN(LstCellName(0), row, code, sizeof code);
    const LstColumn *c = LstColumnAt(0);
    if (!code[0] || !c || db_search(LstHandle(), code, c->name) != 0) {
        LstSyncTop();
        return;
    }
    LstSetFoundKey(code);
    if (LstAsk(SCRM_KEYFOUND)) {
        LstRefresh();
        return;
    }
    if (s->openMode != -5)
        SendMessageA(window, SCRM_CLOSE, 0, 0);
}

static void LstOnCommand(HWND window, int code, LPARAM row)
{
    ScrSlot *s = LstSlotState();
    if (!s)
        return;
    g_lst.command = code;
    g_lst.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    g_lst.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (LstIsLocked() && code != LST_ENTER)
        return;
    if (!g_lst.tableOpen && code != LST_CLOSE && code != '{')
        return;
    if (LstCellChanged() && code == LST_CLOSE && CtlEscapeKeyUp()) {
        // Esc in a cell being edited takes back the edit: the cell shows its stored value again, nothing is
        // saved, and the list stays open (a second Esc closes it).
        char entry[CTL_VALUE_SIZE] = "";
        FldGetEntryValue(entry, sizeof entry);
        FldSetText("/CUR", entry);
        CtlSetChanged(0);
        return;
    }
    if (LstCellChanged()) {
        int rc = RecCommitCell(1);
        CtlSetChanged(0); // taken (or refused and restored): not again at the next command
        if (rc == -1)
            return; // refused: the focus stays on the cell
    }
    if (code == '{' && g_lst.ctrl && g_lst.tableOpen && db_debuglevel() == 1) {
        (void)LstWriteTableDoc(); // a failure has shown its message
        return;
    }
    LstTell(SCRM_LISTCLICK);
    if (code >= 'p' && code <= '{' && !g_lst.tableOpen) {
        MsgInfo("", "処理を行うデータが選択されていません。");
        return;
    }
    LstFkeyDispatch(code);
    bool choosing = code == LST_ENTER && (s->rowSelectMode == 1 || s->rowSelectMode == 4);
    if (!choosing && LstAsk(SCRM_NOTIFY))
        return;
    if (code == LST_CLOSE) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    if (code == LST_ENTER && s->rowSelectMode == 1 && LstListMode() != 0) {
        LstChooseRow(window, (int)row);
        return;
    }
    bool listCode = (code >= 'p' && code <= '~') || code == LST_BLOCK_RIGHT || code == LST_BLOCK_LEFT ||
                    code == SCR_MARKED_ROWS_CODE;
    bool heading = code >= LST_HEADING_BUTTON && code < LST_HEADING_BUTTON + LstGridColumnCount();
    if (heading && !CtlInChoiceClick())
        (void)SchOpen(LstHandle(), code); // the search window on that heading's column
    else if (!listCode && !heading)
        CtlCommitEdit();
}

// The block bar moved: the block's cells show the columns at its new offset.
static void LstOnBlockBar(WPARAM wparam)
{
    switch (LOWORD(wparam)) {
    case SB_LINELEFT:
        LstScrollBlock(3);
        return;
    case SB_LINERIGHT:
        LstScrollBlock(4);
        return;
    case SB_PAGELEFT:
        LstScrollBlock(1);
        return;
    case SB_PAGERIGHT:
        LstScrollBlock(2);
        return;
    case SB_THUMBPOSITION:
        LstScrollBlockTo((short)HIWORD(wparam));
        return;
    default:
        return;
    }
}

LRESULT CALLBACK LstWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_OPEN) {
        ScrSlot *opened = ScrSlotAt((int)wparam);
        if (!opened || opened->kind != SCR_KIND_LIST) // another kind of screen placed in the window
            return ScrScreenWndProc(window, message, wparam, lparam);
        LstOnOpen(window, (int)wparam);
        return 0;
    }
    ScrSlot *s = LstSlotState();
    if (!s || s->window != window)
        return ScrScreenWndProc(window, message, wparam, lparam);
    switch (message) {
    case WM_CLOSE:
        g_lst.command = LST_CLOSE;
        // The cell typed last is taken, with its check, as a command takes it before the window closes.
        if (LstCellChanged()) {
            int rc = RecCommitCell(1);
            CtlSetChanged(0);
            if (rc == -1)
                return 0;
        }
        LstOnClose(window);
        return 0;
    case SCRM_CLOSE:
        LstOnClose(window);
        return 0;
    case SCRM_COMMAND:
        LstOnCommand(window, (int)wparam, lparam);
        return 0;
    case SCRM_JOBRUN: {
        LstOwnSlot own;
        LstRunJob((int)wparam);
        return 0;
    }
    case SCRM_FKEYCMD:
        LstOnMenuCommand(window, (int)wparam);
        return 0;
    case SCRM_TABLECHOICE: {
        LstOwnSlot own;
        LstOnTableChoice(window, (int)wparam);
        return 0;
    }
    case SCRM_PRINT:
    case SCRM_PREVIEW:
        if (wparam == 1) {
            LstOwnSlot own;
            LstPrintRange(message == SCRM_PRINT ? OUT_PRINTER : OUT_PREVIEW);
        }
        return 0;
    case SCRM_PRINTCLOSED: {
        LstOwnSlot own;
        EnableWindow(window, TRUE);
        if (g_lst.tableOpen)
            LstRefresh();
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (LstIsLocked())
            return 0;
        ScrSetPointer(window, (short)LOWORD(lparam), (short)HIWORD(lparam));
        if (LstCellChanged() && CtlPointerOnButton() == 0) {
            RecSetLeftByClick(true);
            int rc = RecCommitCell(1);
            if (rc == -1 && RecKeptNewCode())
                return 0; // the focus stays on the code, still to be taken by Enter
            CtlSetChanged(0);
        }
        LstTell(SCRM_LISTCLICK);
        if (LstReorderMode == 4 && s->rowSelectMode != 0)
            LstDragCode(s_dragFrom, sizeof s_dragFrom);
        ScrOnLButtonDown(window, lparam);
        return 0;
    case WM_LBUTTONUP:
        ScrOnLButtonUp(window, lparam);
        if (LstReorderMode == 4 && s->rowSelectMode != 0 && (g_lst.editMode == 2 || g_lst.editMode == 3)) {
            char to[LST_CODE_SIZE];
            LstDragCode(to, sizeof to);
            if (s_dragFrom[0] && to[0] && strcmp(s_dragFrom, to) != 0)
                RecMoveRow(s_dragFrom, to);
            s_dragFrom[0] = '\0';
        } else if (s->rowSelectMode != 0) {
            ScrRowChoose();
        }
        return 0;
    case SCRM_CHANGED:
        if (FldGetKind("/CUR") == CTL_KIND_CELL && g_lst.tableOpen) {
            RecCommitChanged();
            CtlMarkChanged();
            LstTell(SCRM_NOTIFY);
            return 0;
        }
        break;
    case SCRM_DATESET:
        if (FldGetKind("/CUR") == CTL_KIND_CELL && g_lst.tableOpen) {
            RecUpdateRow();
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        SendMessageA(ScrMainWindow(), SCRM_RBUTTON, (WPARAM)s->callerKey, 0);
        return 0;
    case SCRM_POPUPCHOICE:
        SendMessageA(ScrMainWindow(), SCRM_POPUPCHOICE, (WPARAM)s->callerKey, lparam);
        return 0;
    case WM_MOUSEMOVE:
        ScrOnMouseMove(window, lparam);
        if (LstReorderMode == 4)
            ScrRowPick();
        return 0;
    case WM_HSCROLL:
        if (g_lst.blockBar && (HWND)lparam == g_lst.blockBar) {
            if (g_lst.tableOpen)
                LstOnBlockBar(wparam);
            return 0;
        }
        break;
    case WM_VSCROLL:
        if (g_lst.recordBar && (HWND)lparam == g_lst.recordBar) {
            LstScrollRecords(wparam);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        LstScrollRecords((short)HIWORD(wparam) < 0 ? SB_LINEDOWN : SB_LINEUP);
        return 0;
    case WM_SIZE:
        if ((s->openMode == -11 || s->openMode == -12) && wparam == SIZE_MINIMIZED)
            ShowWindow(ScrMainWindow(), SW_MINIMIZE);
        UpdateWindow(window);
        return 0;
    case WM_MOVE:
        UpdateWindow(window);
        return 0;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}

HWND LstRegisterClass(HWND main)
{
    return ScrRegisterWindow({"Lst", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LTGRAY_BRUSH, 0,
                              WS_POPUPWINDOW | WS_DLGFRAME, nullptr, false, LstWndProc},
                             main);
}

// ---- The field list of a screen ----

int LstOpenFieldList(const char *folder, const char *database, const char *screen, int mode)
{
    const char *where = folder ? folder : ScrProgramFolder();
    int h = db_openx(where, database, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
    if (h <= 0) {
        MsgInfo("", "スクリーン定義ファイル“%s”をオープンできません。", "S_SCREEN");
        return -1;
    }
    char code[LST_CODE_SIZE] = "";
    if (db_search(h, screen, "SCRNAME") == 0)
        StrCopy(code, sizeof code, db_tostr(h, "SCRCODE"));
    db_close(h);
    if (!code[0]) {
        MsgInfo("", "“%s”にスクリーン定義情報“%s”がありません。", database, screen);
        return -1;
    }
    if (LstBind(where, database, "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL", 0, 4) != 0)
        return -1;
    // The field codes are four digits wide: the number column shows them whole.
    LstSetColumn(0, "FLDCODE", "No.", DB_TEXT, "", 4);
    LstSetColumn(1, "FLDTITLE", "項目名", DB_TEXT, "", 30);
    LstSetColumnLayout(0, 4, 'X', 0, 'L', 1, 0, 0, "", "");
    LstSetColumnLayout(1, 30, 'K', 0, 'L', 0, 0, 0, "", "");
    if (mode == 0) {
        LstSetColumn(2, "FLDLOCK", "使用", DB_TEXT, "", 2);
        LstSetColumnLayout(2, 4, 'X', 0, 'S', 0, 0, 0, "", "○=有効,＃=無効");
    }
    LstSetCondition("FLDNAME<>'FKEY09' and FLDTYPE<>'PBUT'");
    LstAddWhere("SCRCODE", code);
    LstOpenArgs a = {nullptr, ';', 2, 4, mode == 0 ? 520 : 650, -1, 20, 8, 3, 1, 1, 0, "2222200000003000", "", 0, 0};
    return LstOpen(a) < 0 ? -1 : 0;
}
