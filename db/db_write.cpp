// Record writing: positioned add, update and delete through a slot's cursor, statements of the caller,
// range deletes. Writes through the slot's statement and record buffer.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Both drivers here take a positioned write on row 1 of the one-row rowset; the file driver refuses
// row 0 for an add.
static const SQLUSMALLINT WRITE_ROW = 1;

static const char *const EMPTY_TEXT_HINT =
    "Access側で作成されたテーブル、または、Access側でフィールドの属性が変更された場合、\n\n"
    "「空文字列の許可」が“いいえ”の項目がある場合に、書き込みエラーが発生します。\n\n"
    "Access側で、主キー以外の項目の「空文字列の許可」を“はい”に設定してください。";

// The driver manager takes a positioned write only on a cursor that has fetched since it was executed.
static bool db_nocursor()
{
    const char *state = g_dbStatus.state;
    return strcmp(state, "24000") == 0 || strcmp(state, "HY010") == 0 || strcmp(state, "S1010") == 0;
}

// An add on a cursor that has not fetched yet (just opened, or closed by a statement): the cursor is
// executed again and moved to its first row, then the caller's values go back into the record buffer,
// which the fetch overwrote, and the add is made.
static size_t db_valuesize(const DbField &f) { return DbValueSize(f.type, f.width); }

static SQLRETURN db_addagain(int handle)
{
    DbSlot &slot = g_dbSlots[handle];
    std::vector<std::string> saved;
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        const DbField &f = g_dbFields[e];
        saved.emplace_back((const char *)f.value, db_valuesize(f));
    }
    // The current SQL may be another slot's by now: this slot's own SELECT runs.
    StrCopy(g_dbSql, DB_SQL_SIZE, slot.select);
    if (db_bindexec(handle) != 0)
        return SQL_ERROR;
    SQLULEN rows = 0;
    SQLUSMALLINT status[1] = {0};
    SQLExtendedFetch(slot.hstmt, SQL_FETCH_FIRST, 1, &rows, status);
    for (int e = slot.first, i = 0; e >= 1 && e <= slot.last; e++, i++)
        memcpy(g_dbFields[e].value, saved[i].data(), saved[i].size());
    DbRecordToWide(handle);
    return SQLSetPos(slot.hstmt, WRITE_ROW, SQL_ADD, SQL_LOCK_NO_CHANGE);
}

// The file driver corrupts its own heap on a positioned write of a row of more than about twenty columns
// (the screen definition rows have more): there a row is added by an INSERT and changed or deleted by a
// statement that names it by the values its key had when it was read.
static std::string s_readRow[DB_SLOT_COUNT + 1]; // the record buffer's bytes at the last read

static bool db_bystatement(const DbSlot &slot) { return slot.kind == DB_KIND_JET || slot.kind == DB_KIND_ANYWHERE; }

// A value of the field's type as an SQL literal.
static std::string db_literal(int type, const void *value)
{
    char text[64];
    switch (type) {
    case DB_SHORT:
        snprintf(text, sizeof text, "%d", *(const short *)value);
        return text;
    case DB_LONG:
        snprintf(text, sizeof text, "%d", *(const int *)value);
        return text;
    case DB_DOUBLE:
        snprintf(text, sizeof text, "%.17g", *(const double *)value);
        return text;
    default: {
        std::string escaped(2 * strlen((const char *)value) + 1, '\0');
        (void)DbEscapeLiteral(&escaped[0], escaped.size(), (const char *)value); // sized for every byte doubled
        return "'" + std::string(escaped.c_str()) + "'";
    }
    }
}

static std::string db_literal(const DbField &f) { return db_literal(f.type, f.value); }

static std::string db_column(const DbSlot &slot, const DbField &f)
{
    char quoted[DB_QUOTED_SIZE];
    DbQuoteIdent(quoted, sizeof quoted, slot.kind, f.name + 2);
    return quoted;
}

// Only the bytes are kept (reading stays fast); literals are made when a write needs them.
void DbRememberRow(int handle)
{
    const DbSlot &slot = g_dbSlots[handle];
    std::string &row = s_readRow[handle];
    row.clear();
    if (!db_bystatement(slot))
        return;
    for (int e = slot.first; e >= 1 && e <= slot.last; e++)
        row.append((const char *)g_dbFields[e].value, db_valuesize(g_dbFields[e]));
}

// The row as last read: its key's columns (the first key), or every column but the doubles when the table
// has no key. Empty when nothing was read.
static std::string db_rowcondition(int handle)
{
    const DbSlot &slot = g_dbSlots[handle];
    const std::string &row = s_readRow[handle];
    size_t total = 0;
    for (int e = slot.first; e >= 1 && e <= slot.last; e++)
        total += db_valuesize(g_dbFields[e]);
    if (slot.first < 1 || row.empty() || row.size() != total)
        return "";
    std::string key = slot.keys;
    key = "," + key.substr(0, key.find('|')) + ",";
    std::string where;
    size_t at = 0;
    for (int e = slot.first; e <= slot.last; e++) {
        const DbField &f = g_dbFields[e];
        const char *value = row.data() + at;
        at += db_valuesize(f);
        bool inKey =
            key.size() > 2 ? key.find("," + std::string(f.name + 2) + ",") != std::string::npos : f.type != DB_DOUBLE;
        if (!inKey)
            continue;
        std::string column = db_column(slot, f);
        std::string literal = db_literal(f.type, value);
        std::string test = column + " = " + literal;
        if (literal == "''") // an empty text may have been read from a NULL
            test = "(" + test + " or " + column + " is null)";
        where += (where.empty() ? "" : " and ") + test;
    }
    return where;
}

// Runs a statement of the layer's own on a statement of the slot's connection, leaving the cursor alone.
// 0, or -1 after the driver's diagnostic; a change that found no row is -1 too.
static int db_runown(int handle, const std::string &sql, const char *operation, bool mustChange)
{
    DbSlot &slot = g_dbSlots[handle];
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQLAllocHandle(SQL_HANDLE_STMT, slot.hdbc, &stmt) != SQL_SUCCESS)
        return -1;
    SQLRETURN rc = DbExecDirect(stmt, sql.c_str());
    g_dbStatus.lastRc = rc;
    SQLLEN changed = 1;
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        if (mustChange)
            SQLRowCount(stmt, &changed);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return changed > 0 ? 0 : -1;
    }
    DbReadDiag(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (DbDecideRead(handle, operation) == 0)
        MsgInfo(operation, "%s %s (%ld)", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native);
    return -1;
}

static int db_writebystatement(int handle, SQLUSMALLINT operation, const char *text)
{
    DbSlot &slot = g_dbSlots[handle];
    char table[DB_QUOTED_SIZE];
    if (DbQuoteIdent(table, sizeof table, slot.kind, slot.table) != 0)
        return -1;
    std::string sql;
    if (operation == SQL_ADD) {
        std::string columns, values;
        for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
            columns += (columns.empty() ? "" : ",") + db_column(slot, g_dbFields[e]);
            values += (values.empty() ? "" : ",") + db_literal(g_dbFields[e]);
        }
        sql = std::string("insert into ") + table + " (" + columns + ") values (" + values + ")";
        return db_runown(handle, sql, text, false);
    }
    std::string where = db_rowcondition(handle);
    if (where.empty())
        return -1; // no row was read: there is nothing to change
    if (operation == SQL_DELETE) {
        sql = std::string("delete from ") + table + " where " + where;
        return db_runown(handle, sql, text, true);
    }
    std::string sets;
    for (int e = slot.first; e >= 1 && e <= slot.last; e++)
        sets += (sets.empty() ? "" : ",") + db_column(slot, g_dbFields[e]) + " = " + db_literal(g_dbFields[e]);
    sql = std::string("update ") + table + " set " + sets + " where " + where;
    if (db_runown(handle, sql, text, true) != 0)
        return -1;
    DbRememberRow(handle); // the row is now known by its new values
    return 0;
}

// A positioned operation on the slot's cursor; 0, or -1 after the driver's diagnostic.
static int db_setpos(int handle, SQLUSMALLINT operation, const char *text)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    if (db_bystatement(slot))
        return db_writebystatement(handle, operation, text);
    if (operation != SQL_DELETE)
        DbRecordToWide(handle);
    DbGuardWrite(handle, 0);
    SQLRETURN rc = SQLSetPos(slot.hstmt, WRITE_ROW, operation, SQL_LOCK_NO_CHANGE);
    g_dbStatus.lastRc = rc;
    if (rc == SQL_SUCCESS)
        return DbGuardWrite(handle, 1);
    DbReadDiag(SQL_HANDLE_STMT, slot.hstmt);
    if (operation == SQL_ADD && db_nocursor()) {
        rc = db_addagain(handle);
        g_dbStatus.lastRc = rc;
        if (rc == SQL_SUCCESS)
            return DbGuardWrite(handle, 1);
        DbReadDiag(SQL_HANDLE_STMT, slot.hstmt);
    }
    DbGuardWrite(handle, -1);
    // Anything but success is -1 whatever the funnel decides; a diagnostic it ignores is still shown,
    // so that no failed write goes without a word.
    if (DbDecideRead(handle, text) == 0) {
        char caption[DB_NAME_SIZE * 2];
        snprintf(caption, sizeof caption, "%s [%s]", text, slot.table);
        MsgInfo(caption, "%s %s (%ld)", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native);
    }
    return -1;
}

int db_qwrite(int handle) { return db_setpos(handle, SQL_ADD, "SQLSetPos() [SQL_ADD]"); }

int db_qrewrite(int handle) { return db_setpos(handle, SQL_UPDATE, "MOD SQLSetPos()"); }

int db_qrewrite2(int handle) { return db_qrewrite(handle); }

// The write message, and on the file database the hint about text columns that refuse empty strings.
static int db_writefailed(int handle, const char *format)
{
    const char *table = DbValid(handle) ? g_dbSlots[handle].table : "";
    MsgInfo("", format, table);
    if (DbValid(handle) && g_dbSlots[handle].kind == DB_KIND_JET && g_dbStatus.warning == 89)
        MsgInfo("", "%s", EMPTY_TEXT_HINT);
    return -1;
}

int db_write(int handle)
{
    g_dbStatus.warning = 0;
    if (db_qwrite(handle) == 0)
        return 0;
    return db_writefailed(handle, "“%s”に登録できません。");
}

int db_rewrite(int handle)
{
    g_dbStatus.warning = 0;
    if (db_qrewrite(handle) == 0)
        return 0;
    return db_writefailed(handle, "テーブル“%s”への書き込みができません。");
}

int db_delete(int handle)
{
    if (db_setpos(handle, SQL_DELETE, "SQLSetPos()") != 0)
        return -1;
    db_clear(handle);
    return 0;
}

int db_exec(int handle, const char *sql)
{
    // A connected slot without a SELECT (a view's slot) runs statements too.
    if (db_openstate(handle) != 2 && db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind != DB_KIND_DBLIB && slot.hstmt)
        SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    int rc = db_runsql(handle, sql, 0);
    // A statement that failed with a diagnostic the funnel ignores (1) did not do what the caller asked:
    // it fails too, with the statement shown.
    if (rc == 1)
        MsgInfo("DATA-BASE", "[%s]", sql);
    return rc == 0 ? 0 : -1;
}

int db_rdelete(int handle, const char *low, const char *high, const char *ignored)
{
    (void)ignored;
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    char field[DB_KEYFLD_SIZE], table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE];
    db_lastitem(field, slot.keyflds);
    if (!field[0]) {
        MsgInfo("DATA-BASE", "ｲﾝﾃﾞｯｸｽｷｰNo.%d は定義されていません。", 0);
        return -1;
    }
    static char lowText[DB_SQL_SIZE], highText[DB_SQL_SIZE];
    int rc = DbQuoteIdent(table, sizeof table, slot.kind, slot.table) |
             DbQuoteIdent(column, sizeof column, slot.kind, field) | DbEscapeLiteral(lowText, sizeof lowText, low) |
             DbEscapeLiteral(highText, sizeof highText, high);
    g_dbScratch[0] = '\0';
    rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, "delete from %s where %s>='%s' and %s<='%s'", table, column, lowText,
                   column, highText);
    if (rc != 0) {
        MsgInfo("DATA-BASE", "[%s]", g_dbScratch);
        return -1;
    }
    if (slot.kind != DB_KIND_DBLIB && slot.hstmt)
        SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    return db_runsql(handle, g_dbScratch, 0) == 0 ? 0 : -1;
}
