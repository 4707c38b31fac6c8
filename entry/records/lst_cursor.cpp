// The list's cursor in key order. The table slot is opened with a row window (db_setwindow), so each
// positioning reads at most LST_WINDOW rows: a window runs forwards from a key ("key > k order by key")
// or backwards ("key < k order by key desc"), and a move past its edge opens the next window from the
// current row's key. Showing a page therefore never reads the whole table, whatever its size.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst_int.h"
#include <cstdio>
#include <cstring>
#include <string>

static int s_dir = 1; // 1: the window runs in key order, -1: against it
static int s_index;   // position of the current row in the window's result
static int s_off;     // 0 on a row; 1 past the last row; -1 before the first
static bool s_onRow;  // a window stands on a row (false for an empty selection)

// The key fields of the binding's key, each quoted and qualified by the table ("T"."F").
static int LstKeyColumns(int h, char names[][DB_KEYFLD_SIZE], std::string *qualified, int most)
{
    char fields[DB_KEYFLD_SIZE], all[DB_QKEYFLD_SIZE], name[DB_NAME_SIZE];
    if (db_keyfields(h, LstKeyNumber() + 1, fields, all) != 0 || db_tblname(h, name) != 0)
        return 0;
    int kind = db_slotkind(h);
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE];
    DbQuoteIdent(table, sizeof table, kind, name);
    int n = 0, length = (int)strlen(fields);
    for (int start = 0; start < length && n < most;) {
        int end = start;
        while (end < length && !(fields[end] == ',' && StrByteKind(fields, end + 1) == 0))
            end++;
        snprintf(names[n], DB_KEYFLD_SIZE, "%.*s", end - start, fields + start);
        DbQuoteIdent(column, sizeof column, kind, names[n]);
        qualified[n] = std::string(table) + "." + column;
        n++;
        start = end + 1;
    }
    return n;
}

// The ORDER part of a window: the key fields, descending for a backward window.
static std::string LstKeyOrder(int dir)
{
    int h = LstHandle();
    char names[DB_MAX_KEYS][DB_KEYFLD_SIZE];
    std::string qualified[DB_MAX_KEYS];
    int n = LstKeyColumns(h, names, qualified, DB_MAX_KEYS);
    std::string order;
    for (int i = 0; i < n; i++)
        order += (i ? "," : "") + qualified[i] + (dir < 0 ? " desc" : "");
    return order;
}

// A value of the record buffer as an SQL literal of its own type.
static std::string LstLiteral(int h, const char *name)
{
    char text[64];
    switch (db_fldtype(h, name)) {
    case DB_SHORT:
    case DB_LONG:
        snprintf(text, sizeof text, "%ld", db_getlong(h, name));
        return text;
    case DB_DOUBLE:
        snprintf(text, sizeof text, "%.17g", db_getdbl(h, name));
        return text;
    default: {
        static char literal[2 * DB_FIELDTEXT_SIZE + 1];
        if (DbEscapeLiteral(literal, sizeof literal, db_getstr(h, name)) != 0)
            literal[0] = '\0';
        return std::string("'") + literal + "'";
    }
    }
}

// The key of the current row compared with op: "(k1,k2) op (v1,v2)", or "k1 op v1" for one field.
static std::string LstKeyCondition(const char *op)
{
    int h = LstHandle();
    char names[DB_MAX_KEYS][DB_KEYFLD_SIZE];
    std::string qualified[DB_MAX_KEYS];
    int n = LstKeyColumns(h, names, qualified, DB_MAX_KEYS);
    std::string left, right;
    for (int i = 0; i < n; i++) {
        left += (i ? "," : "") + qualified[i];
        right += (i ? "," : "") + LstLiteral(h, names[i]);
    }
    if (n > 1)
        return "(" + left + ") " + op + " (" + right + ")";
    return left + " " + op + " " + right;
}

// Opens a window; 0 on its first row.
static int LstWindow(const std::string &condition, int dir)
{
    int h = LstHandle();
    std::string order = LstKeyOrder(dir);
    s_onRow = false;
    if (h <= 0 || order.empty())
        return -1;
    if (db_wsearch(h, condition.c_str(), order.c_str()) != 0)
        return -1;
    s_onRow = true;
    s_dir = dir;
    s_index = 0;
    s_off = 0;
    return 0;
}

bool LstCurOnRow() { return s_onRow; }

void LstCurReset()
{
    s_onRow = false;
    s_dir = 1;
    s_index = 0;
    s_off = 0;
}

int LstCurFirst() { return LstWindow("", 1); }
int LstCurLast() { return LstWindow("", -1); }

int LstCurSeek(const char *code, bool exact)
{
    int h = LstHandle();
    const char *field = LstSlotKeyField(g_lst.slot);
    if (h <= 0 || !field[0])
        return -1;
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE], name[DB_NAME_SIZE];
    static char literal[2 * LST_CODE_SIZE + 1];
    if (db_tblname(h, name) != 0 || DbQuoteIdent(table, sizeof table, db_slotkind(h), name) != 0 ||
        DbQuoteIdent(column, sizeof column, db_slotkind(h), field) != 0 ||
        DbEscapeLiteral(literal, sizeof literal, code) != 0)
        return -1;
    std::string value = db_fldtype(h, field) == DB_TEXT || db_fldtype(h, field) == DB_CHAR
                            ? std::string("'") + literal + "'"
                            : std::to_string(atol(code));
    // An exact seek still opens a window in key order from the code, so that the rows after it follow.
    if (LstWindow(std::string(table) + "." + column + " >= " + value, 1) != 0)
        return -1;
    if (exact && strcmp(LstCurCode(), code) != 0) {
        s_onRow = false;
        return -1;
    }
    return 0;
}

// Past the window's edge: the next window from the current row's key. When the table ends there, the
// window is opened again on the current row, which the next move back returns.
static int LstNextWindow(int dir)
{
    std::string beyond = LstKeyCondition(dir > 0 ? ">" : "<");
    std::string here = LstKeyCondition(dir > 0 ? ">=" : "<=");
    if (LstWindow(beyond, dir) == 0)
        return 0;
    LstWindow(here, dir);
    s_off = dir;
    return -1;
}

// One row in direction dir (1 on, -1 back).
static int LstCurMove(int dir)
{
    int h = LstHandle();
    if (!s_onRow || s_off == dir)
        return -1;
    if (s_off == -dir) { // the row kept by the failed move the other way
        s_off = 0;
        return 0;
    }
    if (s_dir == dir) { // along the window: its far end may be the table's
        if (db_nread(h) == 0) {
            s_index++;
            return 0;
        }
        if (s_index + 1 < LST_WINDOW) { // a short window ends where the table does
            db_pread(h);
            s_off = dir;
            return -1;
        }
        return LstNextWindow(dir);
    }
    if (s_index > 0 && db_pread(h) == 0) { // back towards the window's start, which is its key
        s_index--;
        return 0;
    }
    return LstNextWindow(dir);
}

int LstCurNext() { return LstCurMove(1); }
int LstCurPrev() { return LstCurMove(-1); }

const char *LstCurCode()
{
    int h = LstHandle();
    const char *field = LstSlotKeyField(g_lst.slot);
    if (h <= 0 || !field[0] || db_fldtypeq(h, field) < 0)
        return "";
    return db_tostr(h, field);
}
