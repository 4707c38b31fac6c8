// The candidate window: reads a control's candidate text into tokens, shows them (or rows of a master
// table) as a list beside the control, and on a choice writes the value back and tells the screen. One
// window, created at start-up as a child of size 0; it is shown by moving it into place.
#include "entry/fields/sel.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_keys.h"
#include "framework/input/scr_row.h"
#include "framework/screen/cal.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <commdlg.h>
#include <shlobj.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Runs one reusable list window that offers values for a control. An opening call splits the
// candidate text into tokens, which start a file or folder dialog, open a master table or become
// the rows themselves; the list is then sized, placed and given the focus. Keys, wheel and mouse
// change the highlighted row or the first shown row, and a choice or a cancel ends in SelClose,
// which writes values back before it notifies the screen. All of this works on the single s_sel,
// so only one list can be open at a time. In master mode the table's read position must stand on
// the first shown row between calls, since paging and scrolling step from there.
constexpr int SEL_TOKENS = 300;
constexpr int SEL_TOKEN_SIZE = 401; // 400 bytes
constexpr int SEL_COLUMNS = 10;
constexpr int SEL_MAX_VISIBLE = 100;

namespace
{
// Token rows and shown rows count from 1, but first counts from 0, so first + highlight is the
// chosen row's number in the whole list.
struct SelState {
    char tokens[SEL_TOKENS + 1][SEL_TOKEN_SIZE]; // rows from 1 (plain mode) or the master's tokens
    int codes[SEL_TOKENS + 1];                   // a button's command code of each row, -1 none
    int count = 0;                               // candidate rows
    int control = -1;                            // -1 for a popup list
    int slot = -1;
    int visible = 0, rowHeight = 0, charWidth = 0;
    int first = 0, highlight = 1; // first shown row (from 0), highlighted visible row (from 1)
    // open lasts from placing the list until SelHide; shown turns true at the end of the first
    // paint, and until then neither arrow keys nor a choice are accepted.
    bool noWrite = false, shown = false, open = false;
    // 0 means closed without a choice.
    int chosen = 0;
    int menu = 0; // the popup list's menu number
    // Master mode.
    int master = -1, masterKey = 0;
    char keyField[DB_NAME_SIZE] = "";
    char columns[SEL_COLUMNS][DB_NAME_SIZE];
    // One entry more than the columns: the last one is the right edge of the last column and so
    // the width of the list.
    int columnX[SEL_COLUMNS + 1];
    int columnCount = 0, writeCount = 0;
    char mode = '0';
    char values[SEL_MAX_VISIBLE + 1][SEL_COLUMNS][SEL_TOKEN_SIZE]; // the shown rows' display values
    // Set when the table ran out inside the shown page. A page that the last rows fill exactly
    // leaves it false, which is why SelLineDown also compares with count.
    bool atEnd = false;
};
SelState s_sel;
} // namespace

static int s_lastRequest = -1;
// How many values the last choice wrote, at least 1; SelReset puts it back to 1 for each new list.
static int s_columnCount = 1;
static char s_linkCode[SCR_SLOTS][DB_NAME_SIZE]; // per screen slot: the row a table-choice button last chose

int SelLastRequest() { return s_lastRequest; }
int SelColumnCount() { return s_columnCount; }
int SelRowCount() { return s_sel.count; }
int SelVisibleRows() { return s_sel.visible; }
const char *SelRowText(int row)
{
    if (row < 1 || row > SEL_MAX_VISIBLE)
        return "";
    if (s_sel.master > 0)
        return s_sel.values[row][0];
    // With first 20, row 3 is token 23.
    int index = s_sel.first + row;
    return index >= 1 && index <= s_sel.count ? s_sel.tokens[index] : "";
}

// ---- The where registry of master tables ----

constexpr int SEL_WHERE_TABLES = 10;
static char s_whereTable[SEL_WHERE_TABLES][41];
// Room for "where " (6 bytes) and the 255 characters and terminator that the condition buffer in
// SelSetWhere can hold: 262.
static char s_whereText[SEL_WHERE_TABLES][262];

// Replaces the condition of a table already registered, else takes the first free entry. With all
// entries taken by other tables, or with an empty table name, the call has no effect. The format
// gives the condition without the word "where".
void SelSetWhere(const char *table, const char *format, ...)
{
    int slot = -1;
    for (int i = 0; i < SEL_WHERE_TABLES && slot < 0; i++)
        if (strcmp(s_whereTable[i], table) == 0)
            slot = i;
    for (int i = 0; i < SEL_WHERE_TABLES && slot < 0; i++)
        if (!s_whereTable[i][0])
            slot = i;
    if (slot < 0 || !table[0])
        return;
    char condition[256];
    va_list args;
    va_start(args, format);
    vsnprintf(condition, sizeof condition, format, args);
    va_end(args);
    StrCopy(s_whereTable[slot], sizeof s_whereTable[slot], table);
    snprintf(s_whereText[slot], sizeof s_whereText[slot], "where %s", condition);
}

// The buffer is left empty when the table has no condition, which SelOpenMaster reads as "no
// filter".
void SelGetWhere(const char *table, char *buffer, size_t size)
{
    StrCopy(buffer, size, "");
    for (int i = 0; i < SEL_WHERE_TABLES; i++)
        if (s_whereTable[i][0] && strcmp(s_whereTable[i], table) == 0)
            StrCopy(buffer, size, s_whereText[i]);
}

// ---- Helpers ----

static HWND SelWindow() { return ScrWindow(SCRW_SEL); }

static bool SelIsButton(char type) { return type == 'M' || type == 'B'; }

// The master table's display values of the current row into the shown row.
static void SelMasterRowText(int row)
{
    for (int c = 0; c < s_sel.columnCount; c++) {
        StrCopy(s_sel.values[row][c], SEL_TOKEN_SIZE, db_getdisp(s_sel.master, s_sel.columns[c]));
        StrTrim(s_sel.values[row][c], 2);
    }
}

// Reads the shown master rows from the current row (the first shown) and goes back to it.
static void SelReadMasterPage()
{
    int read = 0;
    s_sel.atEnd = false;
    for (int row = 1; row <= s_sel.visible; row++) {
        if (row > 1 && db_nread(s_sel.master) != 0) {
            s_sel.atEnd = true;
            for (int r = row; r <= s_sel.visible; r++)
                for (int c = 0; c < SEL_COLUMNS; c++)
                    s_sel.values[r][c][0] = '\0';
            break;
        }
        if (row > 1)
            read++;
        SelMasterRowText(row);
    }
    for (int i = 0; i < read; i++)
        db_pread(s_sel.master);
}

// Walks from the first row in key order to the first key not below the value and returns the steps
// taken, which the caller uses as first. With keys A01, A03, A05 the value A02 gives 1 and leaves
// the table on A03. When every key is below the value it returns to the top and gives 0; -1 means
// no table or no first row.
int SelSeekValue(const char *value)
{
    int m = s_sel.master;
    if (m <= 0 || db_toppos(m, s_sel.keyField) != 0)
        return -1;
    if (!value || !value[0])
        return 0;
    for (int walked = 0;; walked++) {
        if (strcmp(db_tostr(m, s_sel.keyField), value) >= 0)
            return walked;
        if (db_nread(m) != 0) {
            db_toppos(m, s_sel.keyField);
            return 0;
        }
    }
}

// Finds the control with exactly the same x and the smallest distance further down, for write-back
// mode '2'. Buttons, types R and C and controls of state 2 do not count; among controls at equal
// distance the later one wins. -1 when there is none.
int SelNearestBelow()
{
    int current = CtlGetCurrent();
    const CtlEntry *cur = CtlAt(current);
    ScrSlot *s = ScrSlotAt(ScrCurrentSlot());
    if (!cur || !s)
        return -1;
    int best = -1, distance = 0;
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++) {
        const CtlEntry *e = CtlAt(i);
        if (!e || i == current || e->x != cur->x || e->y <= cur->y || e->state == 2 || SelIsButton(e->type) ||
            e->type == 'R' || e->type == 'C')
            continue;
        int d = e->y - cur->y;
        if (best < 0 || d <= distance) {
            best = i;
            distance = d;
        }
    }
    return best;
}

// ---- Opening ----

// The candidate text into tokens; a link token ends the list and goes to the control. The number of tokens.
static int SelReadTokens(int index, const char *text, char raw[][SEL_TOKEN_SIZE])
{
    CsvScanner scan;
    int n = 0, rc = 1;
    while (rc > 0 && n < SEL_TOKENS) {
        // Read whole (a candidate text is at most CTL_LIST_SIZE bytes), then cut at 400 bytes.
        char token[CTL_LIST_SIZE + 1];
        rc = CsvNextFieldOn(scan, token, CTL_LIST_SIZE, text);
        if (strlen(token) > SEL_TOKEN_SIZE - 1) {
            token[SEL_TOKEN_SIZE - 1] = '\0';
            StrCutWhole(token);
        }
        // A token starting with "*." is kept as ordinary text, because a file dialog's filter such
        // as "*.mdb" looks like that.
        if (token[0] == '*' && strlen(token) > 1 && token[1] != '.') {
            if (index >= 0)
                CtlSplitLink(index, token);
            break;
        }
        StrCopy(raw[++n], SEL_TOKEN_SIZE, token);
    }
    return n;
}

// The length limits tell settings from candidates: "(10)" sets the row count and "{1}" the flag,
// while "(100)" has 5 bytes and stays a candidate.
static bool SelRowsToken(const char *t) { return t[0] == '(' && strlen(t) <= 4; }
static bool SelFlagToken(const char *t) { return t[0] == '{' && strlen(t) <= 3; }

// The chosen path of a dialog into the focused field.
static void SelDialogResult(int index, const char *path)
{
    CtlEntry *e = CtlAt(index);
    ScrSlot *s = ScrSlotAt(ScrCurrentSlot());
    if (!e || !s)
        return;
    // A path longer than the field would be cut to another file's name: refused, the field kept.
    int room = e->digits > 0 && e->digits < CTL_VALUE_SIZE ? e->digits : CTL_VALUE_SIZE - 1;
    // room is the field's digits when they are set and fit, otherwise the longest text a value
    // buffer holds.
    if ((int)strlen(path) > room) {
        MsgInfo("", "“%s”は長すぎます（%d バイト）。この欄には %d バイトまでのパスが入ります。", path,
                (int)strlen(path), room);
        return;
    }
    FldSetText(e->name, path);
    CtlMarkChanged();
    SendMessageA(s->window, SCRM_CHANGED, (WPARAM)e->returnCode, 1);
}

// The open-file dialog of a candidate text "FILEDLG,title,initial file,filter,initial folder,drop drive": the
// initial file "/CF" is the field's own file name; the filter a pattern such as "*.mdb", shown by itself;
// "1" in the sixth token drops the drive from the chosen path. The imaging kit's dialog is the same dialog
// here, with its title alone.
static int SelFileDialog(int index, char raw[][SEL_TOKEN_SIZE], int n, char *path, size_t size)
{
    bool kit = strcmp(raw[1], "IKOpenFileDlg") == 0;
    // Missing tokens must read as empty: raw is a static buffer of the caller, and entries above n
    // still hold text from an earlier list.
    auto token = [&](int i) -> const char * { return !kit && n >= i ? raw[i] : ""; };
    const char *title = n >= 2 ? raw[2] : "", *initial = token(3), *pattern = token(4), *folder = token(5);
    const CtlEntry *e = CtlAt(index);
    if (strcmp(initial, "/CF") == 0)
        (void)FilName(path, size, e ? e->value : "");
    else
        StrCopy(path, size, initial);
    std::string filter;
    // The dialog expects pairs of display text and pattern, each ended by a NUL, so "*.mdb" goes
    // in twice.
    if (pattern[0])
        filter = std::string(pattern) + '\0' + pattern + '\0';
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str(); // the string's own end closes the list
    ofn.nFilterIndex = 1;
    // path is both input and output: the dialog starts with the name in it and overwrites it with
    // the chosen one.
    ofn.lpstrFile = path;
    ofn.nMaxFile = (DWORD)size;
    ofn.lpstrInitialDir = folder[0] ? folder : nullptr;
    ofn.lpstrTitle = title[0] ? title : nullptr;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&ofn))
        return -1;
    // "C:\data\a.mdb" becomes "\data\a.mdb"; the + 1 moves the terminator along. A network path
    // has no colon in second place and stays whole.
    if (strcmp(token(6), "1") == 0 && path[0] && path[1] == ':')
        memmove(path, path + 2, strlen(path + 2) + 1);
    return 0;
}

// -1 when the dialog is cancelled or yields no path, with the field untouched. 0 only says that a
// path was picked; SelDialogResult may still refuse it for its length.
static int SelRunDialog(int index, char raw[][SEL_TOKEN_SIZE], int n)
{
    char path[MAX_PATH] = "";
    if (strcmp(raw[1], "FOLDERDLG") == 0) {
        BROWSEINFOA info = {};
        info.hwndOwner = GetActiveWindow();
        info.lpszTitle = n >= 2 ? raw[2] : "";
        info.ulFlags = BIF_RETURNONLYFSDIRS;
        LPITEMIDLIST item = SHBrowseForFolderA(&info);
        if (!item)
            return -1;
        BOOL ok = SHGetPathFromIDListA(item, path);
        // The item list belongs to the caller of SHBrowseForFolderA, so it is freed before the
        // result is tested and both ways out release it.
        CoTaskMemFree(item);
        if (!ok)
            return -1;
    } else if (SelFileDialog(index, raw, n, path, sizeof path) != 0) {
        return -1;
    }
    SelDialogResult(index, path);
    return 0;
}

// Master mode: the table named by token 1 with its key, display columns, rows and mode. 0, -1 when the
// tokens do not ask for one, -2 when the table does not exist.
static int SelOpenMaster(int index, char raw[][SEL_TOKEN_SIZE], int n, int &rows)
{
    const char *t1 = raw[1], *t2 = n >= 2 ? raw[2] : "";
    bool named = t1[0] == '#' || t1[0] == '\\';
    // A first token that starts with a backslash is not taken as a table when the third does too,
    // and without "<" or "{" in token 2 the text is a plain list.
    if (!named || (t1[0] == '\\' && n >= 3 && raw[3][0] == '\\') || (t2[0] != '<' && t2[0] != '{'))
        return -1;
    char database[DB_NAME_SIZE], table[DB_NAME_SIZE], where[300];
    FilPathSegment(database, t1);
    FilTitle(table, t1);
    SelGetWhere(table, where, sizeof where);
    char select[DB_SELECT_SIZE] = "";
    if (where[0]) {
        char quoted[DB_QUOTED_SIZE];
        DbQuoteIdent(quoted, sizeof quoted, db_getdefkind(), table);
        snprintf(select, sizeof select, "select * from %s %s", quoted, where);
    }
    int m = db_opensel("", database, table, db_getdefkind(), table, "", select, 0);
    if (m <= 0) {
        MsgInfo("", "テーブル“%s”は、作成されていません。", table);
        return -2;
    }
    s_sel.master = m;
    // "<n" picks a key by number, "{field}" names the ordering field itself. masterKey -1 marks
    // the second form, and SelFindChosenMaster then searches by column value instead of by key.
    if (t2[0] == '<') {
        s_sel.masterKey = atoi(t2 + 1);
        char key[DB_KEYFLD_SIZE];
        StrCopy(s_sel.keyField, sizeof s_sel.keyField, db_keyfld(m, key, s_sel.masterKey));
    } else {
        s_sel.masterKey = -1;
        StrCopy(s_sel.keyField, sizeof s_sel.keyField, t2 + 1);
        if (char *end = strchr(s_sel.keyField, '}'))
            *end = '\0';
    }
    int i = 3;
    s_sel.columnCount = 0;
    for (; i <= n && raw[i][0] != '(' && s_sel.columnCount < SEL_COLUMNS; i++)
        StrCopy(s_sel.columns[s_sel.columnCount++], DB_NAME_SIZE, raw[i]);
    if (i <= n && raw[i][0] == '(')
        rows = atoi(raw[i++] + 1);
    s_sel.writeCount = 0;
    s_sel.mode = '0';
    // A write count and a mode exclude each other, so writeCount is above 0 only while mode is
    // '0'.
    if (i <= n && raw[i][0] == '(')
        s_sel.writeCount = atoi(raw[i] + 1);
    else if (i <= n && raw[i][0])
        s_sel.mode = raw[i][0];
    if (s_sel.columnCount == 0)
        StrCopy(s_sel.columns[s_sel.columnCount++], DB_NAME_SIZE, s_sel.keyField);
    // Column positions: numbers 10 characters wide, any other column its width + 2.
    int x = 0;
    for (int c = 0; c < s_sel.columnCount; c++) {
        s_sel.columnX[c] = x;
        int type = db_fldtype(m, s_sel.columns[c]);
        // With charWidth 8, a numeric column followed by a text column of length 20 gives widths
        // 80 and 176, so columnX becomes 0, 80, 256.
        int width = type == DB_SHORT || type == DB_LONG || type == DB_DOUBLE ? 10 : db_fldlen(m, s_sel.columns[c]) + 2;
        x += width * s_sel.charWidth;
    }
    s_sel.columnX[s_sel.columnCount] = x;
    // Where the list starts: the current value of an input field, or the first row.
    const CtlEntry *e = CtlAt(index);
    char current[CTL_VALUE_SIZE] = "";
    if (s_sel.mode != '1' && e && !SelIsButton(e->type))
        FldGetText("/CUR", current, sizeof current);
    else if (e && SelIsButton(e->type) && s_sel.slot >= 0 && s_sel.slot < SCR_SLOTS)
        StrCopy(current, sizeof current, s_linkCode[s_sel.slot]); // a button starts at its last choice
    // The compared lengths are bytes, two for each double-byte character.
    bool address = strncmp(table, "住所", 4) == 0 || strncmp(table, "全国住所", 8) == 0;
    int found;
    if (current[0] && address) {
        // The addresses from the value to its first two bytes followed by Z up to the column's width.
        char column[DB_QUOTED_SIZE], low[2 * CTL_VALUE_SIZE + 1], high[2 * CTL_VALUE_SIZE + 1];
        // With the value "1234" and a column width of 7, top becomes "12ZZZZZ" and the list runs
        // from "1234" to that text.
        std::string top(current, strlen(current) < 2 ? strlen(current) : 2);
        int width = db_fldlen(m, s_sel.columns[0]);
        top.append(width > (int)top.size() ? width - top.size() : 0, 'Z');
        DbQuoteIdent(column, sizeof column, db_slotkind(m), s_sel.columns[0]);
        // If either bound cannot be escaped both are emptied, so no partly escaped text enters the
        // condition.
        if (DbEscapeLiteral(low, sizeof low, current) != 0 || DbEscapeLiteral(high, sizeof high, top.c_str()) != 0)
            low[0] = high[0] = '\0';
        db_setwhere(m, "where %s>='%s' AND %s<='%s'", column, low, column, high);
        // Counted after the condition is set, because the scroll range and the last page depend on
        // the filtered number of rows.
        s_sel.count = db_count(m);
        // The range begins at the value itself, so no seek is needed and the list starts at its
        // first row.
        found = db_toppos(m, s_sel.keyField) == 0 ? 0 : -1;
    } else {
        if (where[0])
            db_setwhere(m, "%s", where);
        s_sel.count = db_count(m);
        found = SelSeekValue(current);
    }
    if (s_sel.count <= 0 || found < 0) {
        s_sel.count = 0;
        return 0;
    }
    s_sel.first = found > 0 ? found : 0;
    return 0;
}

// Setting master to -1 lets this be called repeatedly, and it also switches the row functions back
// to plain tokens.
static void SelCloseMaster()
{
    if (s_sel.master > 0)
        db_close(s_sel.master);
    s_sel.master = -1;
}

// The window is shrunk to nothing, not destroyed, as the next list uses it again. Clearing open
// makes a further SelClose return at once.
static void SelHide()
{
    HWND w = SelWindow();
    if (w)
        MoveWindow(w, 0, 0, 0, 0, TRUE);
    s_sel.open = false;
}

// Size, place and show the list under (or beside) the control.
static void SelPlace(HWND owner, const CtlEntry *e, int width)
{
    HWND w = SelWindow();
    ScrSlot *s = ScrSlotAt(s_sel.slot);
    // Ten rows of 28 pixels give 284.
    int height = s_sel.visible * s_sel.rowHeight + 4;
    bool scroll = s_sel.visible < s_sel.count;
    width += scroll ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    width += 4;
    RECT client = {0, 0, 0, 0};
    GetClientRect(owner, &client);
    int x = 0, y = 0;
    if (e && s) {
        // A control with keyButton 1 does not move with the drawing offset or the top offset
        // drawY, so the scroll position is not subtracted for it.
        bool fixed = e->keyButton == 1;
        int cx = e->x - (fixed ? 0 : s->drawX), cy = e->y + s->topMargin - (fixed ? 0 : s->drawY);
        if (e->type == 'M') {
            x = cx + e->width;
            y = cy;
            if (x + width > client.right)
                x = cx - width;
        } else {
            x = cx;
            y = cy + e->height;
            // With the control at 400, 24 high, a list of 284 and rows of 28, y is 104: the list
            // ends at 388, 12 pixels above the control.
            if (y + height > client.bottom)
                y = cy + e->height - height - s_sel.rowHeight - 8;
        }
    } else {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(owner, &p);
        x = p.x;
        y = p.y;
    }
    // The right edge is corrected first and the left edge last, so a list wider than the window
    // starts at 0 and is cut on the right.
    if (x + width > client.right - 6)
        x = client.right - 6 - width;
    x = x < 0 ? 0 : x;
    y = y < 4 ? 4 : y;
    // The window moves from screen to screen. This must come before MoveWindow, whose coordinates
    // are relative to the current parent.
    if (GetParent(w) != owner)
        SetParent(w, owner);
    // With a range up to count - 1 and a page of visible rows, the thumb stops at count - visible,
    // the same limit SelScrollTo uses: 40 for 50 rows of which 10 show.
    SCROLLINFO info = {sizeof info,
                       SIF_RANGE | SIF_PAGE | SIF_POS,
                       0,
                       scroll ? s_sel.count - 1 : 0,
                       (UINT)(scroll ? s_sel.visible : 0),
                       s_sel.first,
                       0};
    SetScrollInfo(w, SB_VERT, &info, FALSE);
    ShowScrollBar(w, SB_VERT, scroll);
    MoveWindow(w, x, y, width, height, TRUE);
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Closes a table that an earlier list left open before its handle is overwritten. slot, menu and
// visible are not reset here; the opening functions set those they need.
static void SelReset(int control)
{
    SelCloseMaster();
    s_sel.count = 0;
    s_sel.control = control;
    s_sel.first = 0;
    s_sel.highlight = 1;
    s_sel.noWrite = s_sel.shown = false;
    s_sel.chosen = 0;
    s_sel.columnCount = s_sel.writeCount = 0;
    s_sel.mode = '0';
    s_columnCount = 1;
}

// Row height is two character widths plus a margin, at most 30. Size 8 gives 28, or 22 where
// ScrIsRelvan holds; size 12 gives 36, which becomes 30 with charWidth 10, so that the text still
// fits its row.
static void SelMetrics(int size)
{
    if (size < 1)
        size = 8;
    s_sel.rowHeight = 2 * size + (ScrIsRelvan() ? 6 : 12);
    s_sel.charWidth = size;
    if (s_sel.rowHeight > 30) {
        s_sel.rowHeight = 30;
        s_sel.charWidth = 10;
    }
}

// Returns 0 when a list, calendar or dialog did its work, -1 otherwise. The order of the tests
// matters: the calendar needs no tokens, dialogs are recognised by their first token, and only
// then is a master table tried before the tokens are taken as plain rows.
int SelOpenCandidates(int index)
{
    const CtlEntry *e = CtlAt(index);
    if (!e || !e->list[0])
        return -1;
    s_lastRequest = index;
    if (strcmp(e->list, "CALENDAR") == 0) // a date field gets the month calendar
        return CalOpen(CAL_MODE_FIELD) == 0 ? 0 : -1;
    HWND w = SelWindow();
    ScrSlot *s = ScrSlotAt(ScrCurrentSlot());
    if (!w || !s)
        return -1;
    SelReset(index);
    s_sel.slot = ScrCurrentSlot();
    ScrSlot *slot = ScrSlotAt(s_sel.slot);
    SelMetrics(e->charSize > 0 ? e->charSize : slot->charWidth);
    // Static because it takes about 120 KB (301 times 401 bytes), too much to put on the stack for
    // each opening. It is not cleared, so entries above n are stale.
    static char raw[SEL_TOKENS + 1][SEL_TOKEN_SIZE];
    int n = SelReadTokens(index, e->list, raw);
    if (n == 0 || (n == 1 && !raw[1][0])) {
        MessageBeep(MB_ICONASTERISK);
        return -1;
    }
    if (strcmp(raw[1], "FILEDLG") == 0 || strcmp(raw[1], "FOLDERDLG") == 0 || strcmp(raw[1], "IKOpenFileDlg") == 0)
        return SelRunDialog(index, raw, n);
    int rows = 10;
    int master = SelOpenMaster(index, raw, n, rows);
    if (master == -2)
        return -1;
    int widest = 0;
    bool focused = index == CtlGetCurrent();
    if (master != 0) {
        for (int i = 1; i <= n; i++) {
            if (SelRowsToken(raw[i])) {
                rows = atoi(raw[i] + 1);
                continue;
            }
            if (SelFlagToken(raw[i])) {
                s_sel.noWrite = s_sel.noWrite || atoi(raw[i] + 1) == 1;
                continue;
            }
            int k = ++s_sel.count;
            StrCopy(s_sel.tokens[k], SEL_TOKEN_SIZE, raw[i]);
            s_sel.codes[k] = -1;
            if (!focused) { // a menu button's row carries its command code: name(201)
                int code = db_splitlen(s_sel.tokens[k]);
                s_sel.codes[k] = code >= 0 ? code : -1;
            }
            // Measured after the command code was split off: a row of 10 bytes at charWidth 8 asks
            // for 96 pixels.
            int width = ((int)strlen(s_sel.tokens[k]) + 2) * s_sel.charWidth;
            widest = width > widest ? width : widest;
        }
        widest += 1;
    } else {
        widest = s_sel.columnX[s_sel.columnCount];
    }
    // Keeps visible below 100, which the values array of SEL_MAX_VISIBLE + 1 rows relies on.
    if (rows <= 0 || rows >= 100)
        rows = 10;
    s_sel.visible = rows < s_sel.count ? rows : s_sel.count;
    // The table is closed here because the list never becomes open, so SelClose would return
    // before reaching its own close.
    if (master == 0 && s_sel.count == 0) {
        SelCloseMaster();
        MsgInfo("", "候補ウインドウに表示するデータはありません。");
        SelHide();
        return -1;
    }
    if (master == 0) {
        if (s_sel.first > s_sel.count - s_sel.visible) { // the last page ends with the table's last row
            // Table position and first move back together. With 50 rows, 10 visible and first 47,
            // seven steps back give 40; if a step fails, first still matches the position reached.
            for (int i = s_sel.first; i > s_sel.count - s_sel.visible && db_pread(s_sel.master) == 0; i--)
                s_sel.first--;
        }
        SelReadMasterPage();
    }
    SelPlace(slot->window, e, widest);
    s_sel.open = true;
    // SCRM_OPEN clears the choice and moves the keyboard focus to the list.
    SendMessageA(w, SCRM_OPEN, 0, 0);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return 0;
}

static char s_popupText[CTL_LIST_SIZE];
static int s_popupRows;
const char *SelLastPopupText() { return s_popupText; }
int SelLastPopupRows() { return s_popupRows; }

// Every token becomes a row here; "(n)" and "{n}" have no special meaning, as the row count is a
// parameter. The choice is not written to a control but sent to the screen together with the menu
// number.
int SelOpenPopupList(const char *text, int rows, int menu)
{
    // Recorded before the checks, so SelLastPopupText and SelLastPopupRows also report a request
    // that could not be opened.
    StrCopy(s_popupText, sizeof s_popupText, text ? text : "");
    s_popupRows = rows;
    HWND w = SelWindow();
    ScrSlot *s = ScrSlotAt(ScrCurrentSlot());
    if (!text || !text[0] || !w || !s)
        return -1;
    SelReset(-1);
    s_sel.slot = ScrCurrentSlot();
    s_sel.menu = menu;
    SelMetrics(s->charWidth);
    static char raw[SEL_TOKENS + 1][SEL_TOKEN_SIZE];
    int n = SelReadTokens(-1, text, raw);
    int widest = 0;
    for (int i = 1; i <= n; i++) {
        StrCopy(s_sel.tokens[++s_sel.count], SEL_TOKEN_SIZE, raw[i]);
        s_sel.codes[s_sel.count] = -1;
        int width = ((int)strlen(raw[i]) + 2) * s_sel.charWidth;
        widest = width > widest ? width : widest;
    }
    if (rows <= 0 || rows >= 100)
        rows = 10;
    s_sel.visible = rows < s_sel.count ? rows : s_sel.count;
    SelPlace(s->window, nullptr, widest + 1);
    s_sel.open = true;
    SendMessageA(w, SCRM_OPEN, 0, 0);
    return 0;
}

// ---- Moving ----

static void SelRedraw()
{
    HWND w = SelWindow();
    SetScrollPos(w, SB_VERT, s_sel.first, TRUE);
    InvalidateRect(w, nullptr, TRUE);
}

static void SelLineDown()
{
    if (s_sel.highlight < s_sel.visible) {
        s_sel.highlight++;
    } else if (s_sel.master > 0) {
        // The limits are tested before db_nread, so the table does not move when the last page is
        // already showing.
        if (s_sel.atEnd || s_sel.first + s_sel.visible >= s_sel.count || db_nread(s_sel.master) != 0)
            return;
        s_sel.first++;
        SelReadMasterPage();
    } else if (s_sel.first + s_sel.visible < s_sel.count) {
        s_sel.first++;
    }
    SelRedraw();
}

static void SelLineUp()
{
    if (s_sel.highlight > 1) {
        s_sel.highlight--;
    } else if (s_sel.first > 0) {
        if (s_sel.master > 0) {
            // If the step back fails, both the table and first are set to the top, which keeps the
            // two in agreement.
            if (db_pread(s_sel.master) != 0) {
                db_toppos(s_sel.master, s_sel.keyField);
                s_sel.first = 0;
            } else {
                s_sel.first--;
            }
            SelReadMasterPage();
        } else {
            s_sel.first--;
        }
    }
    SelRedraw();
}

// The highlight keeps its place in the window while the rows move under it. A master table has no
// direct positioning here, so going from first 5 to 8 takes three db_nread calls, and first counts
// only the steps that succeeded.
static void SelScrollTo(int position)
{
    int most = s_sel.count - s_sel.visible;
    position = position < 0 ? 0 : position > most ? most : position;
    int delta = position - s_sel.first;
    if (s_sel.master > 0) {
        for (; delta > 0 && db_nread(s_sel.master) == 0; delta--)
            s_sel.first++;
        for (; delta < 0 && db_pread(s_sel.master) == 0; delta++)
            s_sel.first--;
        SelReadMasterPage();
    } else {
        s_sel.first = position;
    }
    SelRedraw();
}

// ---- Closing and writing back ----

// The text a plain row writes: up to " (" or up to '=' (not at its first byte).
static void SelWriteText(const char *token, char *out, size_t size)
{
    StrCopy(out, size, token);
    if (char *open = strstr(out, " ("))
        *open = '\0';
    for (int i = 1; out[i]; i++) {
        if (StrByteKind(out, i + 1) == 0 && out[i] == '=') {
            out[i] = '\0';
            break;
        }
    }
}

// One value of the master row into a control, trimmed on the right and cut to its width.
static void SelPutValue(int target, const char *column)
{
    const CtlEntry *t = CtlAt(target);
    if (!t)
        return;
    char value[CTL_VALUE_SIZE];
    StrCopy(value, sizeof value, db_getstr(s_sel.master, column));
    StrTrim(value, 2);
    if (t->digits > 0 && t->digits < (int)sizeof value) {
        value[t->digits] = '\0';
        StrCutWhole(value);
    }
    FldSetText(t->name, value);
}

// The control `places` after the control in screen order, -1 past the slot's last.
static int SelAfter(int index, int places)
{
    ScrSlot *s = ScrSlotAt(s_sel.slot);
    int k = index + places;
    return s && k >= s->firstControl && k < s->firstControl + s->controlCount ? k : -1;
}

// Puts the table on the chosen row, needed because it stands on the first shown row, not the
// highlighted one. The row is looked up by the text shown in its first column: through the column
// named like the button in mode 'f', through the first column when the key was given as a field,
// otherwise through the numbered key. False means nothing may be written.
static bool SelFindChosenMaster(const CtlEntry *e)
{
    const char *first = s_sel.values[s_sel.highlight][0];
    char column[DB_QUOTED_SIZE], literal[2 * SEL_TOKEN_SIZE + 1];
    if (DbEscapeLiteral(literal, sizeof literal, first) != 0)
        return false;
    int rc;
    if (s_sel.mode == 'f' && e && SelIsButton(e->type)) {
        DbQuoteIdent(column, sizeof column, db_slotkind(s_sel.master), e->name);
        rc = db_wsearch(s_sel.master, (std::string(column) + "='" + literal + "'").c_str(), column);
    } else if (s_sel.masterKey < 0) {
        DbQuoteIdent(column, sizeof column, db_slotkind(s_sel.master), s_sel.columns[0]);
        rc = db_wsearch(s_sel.master, (std::string(column) + "='" + literal + "'").c_str(), column);
    } else {
        rc = db_ksearch(s_sel.master, first, s_sel.masterKey);
    }
    if (rc == 0)
        return true;
    if (s_sel.masterKey < 0)
        MsgInfo("", "“%s”を検索できません。[ｷｰﾌｨｰﾙﾄﾞ:%s]", first, s_sel.keyField);
    else
        MsgInfo("", "“%s”を検索できません。[ｷｰNo.%d]", first, s_sel.masterKey);
    return false;
}

static void SelWriteMaster(int index, const CtlEntry *e)
{
    if (!SelFindChosenMaster(e))
        return;
    // From a button the first column goes to the control right after it, which must not be a
    // button, R or C. The other columns go to controls of the same name, and those the screen
    // lacks are skipped.
    if (SelIsButton(e->type)) {
        int next = SelAfter(index, 1);
        const CtlEntry *n = CtlAt(next);
        if (!n || SelIsButton(n->type) || n->type == 'R' || n->type == 'C')
            return;
        SelPutValue(next, s_sel.columns[0]);
        for (int c = 1; c < s_sel.columnCount; c++)
            if (CtlFind(s_sel.slot, s_sel.columns[c]) >= 0)
                FldSetText(s_sel.columns[c], db_getstr(s_sel.master, s_sel.columns[c]));
        // The choice is remembered only for a list long enough to scroll; for a short one the
        // entry is emptied and the next opening starts at the first row.
        if (s_sel.slot >= 0 && s_sel.slot < SCR_SLOTS)
            StrCopy(s_linkCode[s_sel.slot], sizeof s_linkCode[s_sel.slot],
                    s_sel.count > s_sel.visible ? db_getstr(s_sel.master, s_sel.keyField) : "");
        s_columnCount = s_sel.columnCount;
        return;
    }
    if (index != CtlGetCurrent())
        return;
    int written = 0;
    for (int c = 0; c < s_sel.columnCount; c++) {
        int target = -1;
        switch (s_sel.mode) {
        // Mode '1' shows the first column but does not write it: with CODE and NAME, NAME goes
        // into the control itself.
        case '1':
            if (c == 0)
                continue;
            target = SelAfter(index, c - 1);
            break;
        // Mode '2' writes the first column to the control and any other to the nearest one below,
        // falling back to the control itself.
        case '2':
            target = c == 0 ? index : SelNearestBelow();
            if (target < 0)
                target = index;
            break;
        case '3':
            target = c == 0 ? index : -1;
            break;
        default: {
            target = SelAfter(index, c);
            const CtlEntry *t = CtlAt(target);
            if (t && SelIsButton(t->type))
                target = SelAfter(index, c + 1);
            break;
        }
        }
        // Outside the switch, so this break ends the loop over the columns.
        if (s_sel.writeCount > 0 && c >= s_sel.writeCount)
            break;
        if (target < 0)
            continue;
        SelPutValue(target, s_sel.columns[c]);
        written++;
    }
    s_columnCount = written > 0 ? written : 1;
    CtlMarkChanged();
}

// The order is fixed: hide the list, give the focus back, write the values while the master table
// is still open, close the table, and only then tell the screen. Whether the control has the focus
// is tested after the focus was given back, as it decides both what is written and which message
// is sent.
static void SelClose()
{
    if (!s_sel.open)
        return;
    SelHide();
    ScrSlot *s = ScrSlotAt(s_sel.slot);
    int index = s_sel.control;
    const CtlEntry *e = CtlAt(index);
    if (s && ScrCurrentSlot() == s_sel.slot)
        ScrFocusLastCtl();
    int chosen = s_sel.chosen;
    bool focused = e && index == CtlGetCurrent();
    // Remembered because SelCloseMaster resets s_sel.master before the messages below are chosen.
    bool master = s_sel.master > 0;
    if (chosen > 0 && e) {
        if (!master) {
            char text[SEL_TOKEN_SIZE];
            SelWriteText(s_sel.tokens[chosen], text, sizeof text);
            // The text is withheld from type 'M', from a button whose edit is 'I' and when the
            // list carried "{1}"; the screen still gets its message in those cases.
            if (focused && e->type != 'M' && !(SelIsButton(e->type) && e->edit == 'I') && !s_sel.noWrite) {
                FldSetText(e->name, text);
                CtlMarkChanged();
            }
            s_columnCount = 1;
        } else {
            SelWriteMaster(index, e);
        }
    }
    SelCloseMaster();
    if (chosen <= 0 || !s)
        return;
    // Set before the messages, so that their handlers can already ask for the chosen row.
    ScrSetLastRow(chosen);
    HWND window = s->window;
    if (index < 0) {
        SendMessageA(window, SCRM_POPUPCHOICE, (WPARAM)s->callerKey, s_sel.menu);
    } else if (focused && SelIsButton(e->type)) {
        SendMessageA(window, SCRM_COMMAND, (WPARAM)e->returnCode, CtlIsChanged());
        if (e->linkTarget[0])
            (void)ScrOpenByName("", e->linkDb[0] ? e->linkDb : s->defDatabase, e->linkTarget, -1, -1,
                                ""); // a screen that cannot open has said why
    } else if (focused) {
        ScrSetLastKey(151);
        SendMessageA(window, SCRM_CHANGED, (WPARAM)e->returnCode, CtlIsChanged());
    } else if (!master) {
        // A row without its own code is numbered from the control's minValue: with minValue 201
        // the third row sends 203.
        int code = s_sel.codes[chosen] >= 0 ? s_sel.codes[chosen] : (int)e->minValue - 1 + chosen;
        SendMessageA(window, SCRM_FKEYCMD, (WPARAM)code, 0);
    } else {
        SendMessageA(window, SCRM_TABLECHOICE, (WPARAM)e->returnCode, 0);
    }
}

static void SelChoose()
{
    if (!s_sel.shown) {
        MsgInfo("", "候補ウインドウが表示される前に選択されました。");
        return;
    }
    // With first 20 and highlight 3 the choice is row 23, the index of its token in plain mode.
    s_sel.chosen = s_sel.first + s_sel.highlight;
    SelClose();
}

// ---- Painting ----

static void SelPaint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // The font is twice charWidth high, so a half-width character of this fixed-pitch face is
    // charWidth wide and the column positions fit the text.
    HFONT font = CreateFontA(2 * s_sel.charWidth, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, FIXED_PITCH,
                             "ＭＳ ゴシック");
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT client;
    GetClientRect(window, &client);
    // Centres the text in its row: 28 high with charWidth 8 leaves 6 pixels above.
    int offset = (s_sel.rowHeight - 2 * s_sel.charWidth) / 2;
    for (int row = 1; row <= s_sel.visible; row++) {
        RECT band = {0, (row - 1) * s_sel.rowHeight, client.right, row * s_sel.rowHeight};
        bool lit = row == s_sel.highlight;
        FillRect(dc, &band, (HBRUSH)GetStockObject(lit ? DKGRAY_BRUSH : LTGRAY_BRUSH));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
        if (s_sel.master > 0) {
            for (int c = 0; c < s_sel.columnCount; c++) {
                RECT cell = {s_sel.columnX[c], band.top, s_sel.columnX[c + 1], band.bottom};
                DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT);
                const char *text = s_sel.values[row][c];
                TextOutA(dc, cell.left + 3, cell.top + offset, text, (int)strlen(text));
            }
        } else {
            DrawEdge(dc, &band, EDGE_RAISED, BF_RECT);
            const char *text = SelRowText(row);
            RECT cut = {band.left + 3, band.top + offset, band.right - 2, band.bottom};
            DrawTextA(dc, text, -1, &cut, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    // A font still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndPaint(window, &ps);
    s_sel.shown = true;
}

LRESULT CALLBACK SelWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        s_sel.chosen = 0;
        SetFocus(window);
        return 0;
    case WM_PAINT:
        // Without an open list the message goes to DefWindowProcA, which validates the area and so
        // ends the paint requests.
        if (!s_sel.open)
            break;
        SelPaint(window);
        return 0;
    case WM_KEYDOWN:
        if (!s_sel.shown)
            return 0;
        if (wparam == VK_DOWN)
            SelLineDown();
        else if (wparam == VK_UP)
            SelLineUp();
        return 0;
    // Enter and Escape act on release: closing hands the focus back, and acting on the press would
    // deliver the release to the control.
    case WM_KEYUP:
        if (wparam == VK_RETURN) {
            SelChoose();
        } else if (wparam == VK_ESCAPE) {
            s_sel.chosen = 0;
            SelClose();
        }
        return 0;
    case WM_LBUTTONDOWN: {
        // Row height 28 and y 60 give row 3. The divisor falls back to 1 because rowHeight is 0
        // until a first list has been opened.
        int row = (short)HIWORD(lparam) / (s_sel.rowHeight > 0 ? s_sel.rowHeight : 1) + 1;
        if (row >= 1 && row <= s_sel.visible) {
            s_sel.highlight = row;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    // Takes the row highlighted by the press, wherever the button is released.
    case WM_LBUTTONUP:
        SelChoose();
        return 0;
    case WM_MOUSEWHEEL:
        (short)HIWORD(wparam) < 0 ? SelLineDown() : SelLineUp();
        return 0;
    case WM_VSCROLL:
        switch (LOWORD(wparam)) {
        case SB_LINEDOWN:
            SelScrollTo(s_sel.first + 1);
            break;
        case SB_LINEUP:
            SelScrollTo(s_sel.first - 1);
            break;
        case SB_PAGEDOWN:
            SelScrollTo(s_sel.first + s_sel.visible);
            break;
        case SB_PAGEUP:
            SelScrollTo(s_sel.first - s_sel.visible);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            SelScrollTo((short)HIWORD(wparam));
            break;
        default:
            break;
        }
        return 0;
    case SCRM_CLOSE:
    // Handled here and not by DefWindowProcA, which would destroy the window that later lists
    // need.
    case WM_CLOSE:
        SelClose();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
