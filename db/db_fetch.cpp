// Positioning and reading: ORDER BY rewrites, searches, one-row fetches, counting.
// Builds the current SQL (g_dbSql) and moves a slot's cursor; reads the key lists.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Rewrites a slot's stored SELECT into an ordered or narrowed statement, runs it and moves the
// cursor one row at a time. Positioning goes from the db_isopen check through a rewrite into
// g_dbSql to db_position, which executes it and calls db_fetch; db_nread and db_pread skip the
// rewrite and step from where an earlier call left the cursor. db_setorder and db_setwhere change
// slot.select itself, so their effect lasts into later calls, while the searches and db_keysort
// leave it as it was. db_count runs its own statement on the slot's statement handle.
static char s_function[32] = ""; // the positioning or reading function named in fetch errors

// A statement that does not fit its buffer is never run cut: it is shown as the failed statement.
static int db_toolong(const char *sql)
{
    MsgInfo("DATA-BASE", "[%s]", sql);
    return -1;
}

// Replaces the ORDER part of slot.select in place. With key -1 the order is the text in fields,
// taken as written; with another key, fields is not read and the key's qualified columns are used.
int db_setorder(int handle, const char *fields, int key)
{
    DbSlot &slot = g_dbSlots[handle];
    int cut = DbOrderCut(slot.select, nullptr, nullptr);
    slot.select[cut] = '\0';
    int rc = DbAppend(slot.select, sizeof slot.select, " order by ");
    if (key != -1) {
        // Keys count from 0 for callers and from 1 for db_keyfields, hence key + 1. The lookup
        // also leaves the key's names in slot.keyflds, where db_lastkeyorder reads them.
        if (db_keyfields(handle, key + 1, slot.keyflds, slot.qkeyflds) != 0) {
            MsgInfo("", "%d番のキーは定義されていません。", key);
            return -1;
        }
        rc |= DbAppend(slot.select, sizeof slot.select, "%s", slot.qkeyflds);
    } else {
        rc |= DbAppend(slot.select, sizeof slot.select, "%s", fields);
    }
    if (rc != 0)
        return db_toolong(slot.select);
    StrCopy(g_dbSql, DB_SQL_SIZE, slot.select);
    return 0;
}

// Returns 0 when a row was read and -1 both at the end of the rows and on failure; only a failure
// goes on to the error report. A DB_KIND_DBLIB slot returns 0 without fetching.
int db_fetch(int handle, int direction)
{
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    char operation[64];
    // The caller sets s_function first: after db_toppos the text reads "SQLExtendedFetch()
    // db_toppos()".
    snprintf(operation, sizeof operation, "SQLExtendedFetch() %s", s_function);
    if (DbRowsKind(slot.kind))
        return DbRowsFetch(handle, direction, operation);
    // status has room for one row, so the statement's rowset size must stay at 1, the ODBC
    // default; a larger rowset would write past the array.
    SQLULEN rows = 0;
    SQLUSMALLINT status[1] = {0};
    // FETCH_NEXT 1, FIRST 2, LAST 3, PRIOR 4: the directions are the ODBC codes.
    SQLRETURN rc = SQLExtendedFetch(slot.hstmt, (SQLUSMALLINT)direction, 1, &rows, status);
    g_dbStatus.lastRc = rc;
    if (rc == SQL_NO_DATA_FOUND)
        return -1;
    // Only a failed fetch is an error, on every kind: a warning (a value cut to its field) still moved the
    // cursor and filled the row.
    if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) {
        // The result is not used: even when db_sqlerror decides to ignore the diagnostic, no row
        // arrived, so the fetch still fails.
        db_sqlerror(handle, operation);
        return -1;
    }
    DbWideToRecord(handle);
    return 0;
}

// Re-executes the current SQL and fetches one row in the given direction.
static int db_position(int handle, const char *function, int direction)
{
    if (db_bindexec(handle) != 0)
        return -1;
    StrCopy(s_function, sizeof s_function, function);
    return db_fetch(handle, direction);
}

// Orders by the given fields and reads the first row (direction 2). An empty result gives -1, the
// same as an error.
int db_toppos(int handle, const char *fields)
{
    if (db_isopen(handle) != 0 || db_setorder(handle, fields, -1) != 0)
        return -1;
    return db_position(handle, "db_toppos()", 2);
}

int db_tfind(int handle, int key)
{
    if (db_isopen(handle) != 0 || db_setorder(handle, "", key) != 0)
        return -1;
    return db_position(handle, "db_tfind()", 2);
}

// Keeps the order as given and jumps to the last row (direction 3), so no descending sort is
// needed.
int db_endpos(int handle, const char *fields)
{
    if (db_isopen(handle) != 0 || db_setorder(handle, fields, -1) != 0)
        return -1;
    return db_position(handle, "db_endpos()", 3);
}

int db_efind(int handle, int key)
{
    if (db_isopen(handle) != 0 || db_setorder(handle, "", key) != 0)
        return -1;
    return db_position(handle, "db_efind()", 3);
}

// Finds the first row whose field equals value. With table T, field F and value 7, a SELECT that
// already has a WHERE gains "and T.F='7' order by T.F", the names quoted for the slot's kind;
// without one it gains "where" instead.
int db_search(int handle, const char *value, const char *field)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    bool hasWhere = false;
    int cut = DbOrderCut(slot.select, &hasWhere, nullptr);
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE];
    static char literal[DB_SQL_SIZE];
    snprintf(g_dbSql, DB_SQL_SIZE, "%.*s", cut, slot.select);
    // The single | makes all three calls run, so each buffer is filled before the text is joined,
    // and one failure is enough to make rc nonzero.
    int rc = DbQuoteIdent(table, sizeof table, slot.kind, slot.table) |
             DbQuoteIdent(column, sizeof column, slot.kind, field) | DbEscapeLiteral(literal, sizeof literal, value);
    rc |= DbAppend(g_dbSql, DB_SQL_SIZE, " %s %s.%s='%s' order by %s.%s", hasWhere ? "and" : "where", table, column,
                   literal, table, column);
    if (rc != 0)
        return db_toolong(g_dbSql);
    return db_position(handle, "db_search()", 2);
}

// Only the last field of the key is compared: for a key on A,B the value is looked for in B.
int db_ksearch(int handle, const char *value, int key)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (db_keyfields(handle, key + 1, slot.keyflds, slot.qkeyflds) != 0) {
        MsgInfo("", "%d番のキーは定義されていません。", key);
        return -1;
    }
    char field[DB_KEYFLD_SIZE];
    db_lastitem(field, slot.keyflds);
    return db_search(handle, value, field);
}

// condition and fields go into the statement as written, so the caller quotes names and values. An
// empty condition only changes the order; fields may not be empty, because "order by" is added in
// both cases.
int db_wsearch(int handle, const char *condition, const char *fields)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    bool hasWhere = false;
    int cut = DbOrderCut(slot.select, &hasWhere, nullptr);
    snprintf(g_dbSql, DB_SQL_SIZE, "%.*s", cut, slot.select);
    int rc;
    if (!condition[0])
        rc = DbAppend(g_dbSql, DB_SQL_SIZE, " order by %s", fields);
    else
        rc = DbAppend(g_dbSql, DB_SQL_SIZE, " %s %s order by %s", hasWhere ? "and" : "where", condition, fields);
    if (rc != 0)
        return db_toolong(g_dbSql);
    return db_position(handle, "db_search()", 2);
}

int db_nread(int handle)
{
    if (db_isopen(handle) != 0)
        return -1;
    StrCopy(s_function, sizeof s_function, "db_nread()");
    if (db_fetch(handle, SQL_FETCH_NEXT) != 0)
        return -1;
    // Set only after a row was read. The values are 1 for forward and 2 for backward, not the ODBC
    // codes (prior is 4 there).
    g_dbLastDir = 1;
    return 0;
}

int db_pread(int handle)
{
    if (db_isopen(handle) != 0)
        return -1;
    StrCopy(s_function, sizeof s_function, "db_pread()");
    if (db_fetch(handle, SQL_FETCH_PRIOR) != 0)
        return -1;
    g_dbLastDir = 2;
    return 0;
}

// Stores the key's order in slot.select and runs the statement without fetching a row. The
// parameter ignored is not read.
int db_keyorder(int handle, int ignored, int key)
{
    if (db_isopen(handle) != 0 || db_setorder(handle, "", key) != 0)
        return -1;
    db_bindexec(handle);
    return 0;
}

int db_getpos(int handle) { return 0; }

// "SELECT order by T.f": the slot's SELECT without its own ORDER part, ordered by the last field of the
// key last looked up.
static int db_lastkeyorder(int handle)
{
    DbSlot &slot = g_dbSlots[handle];
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE], field[DB_KEYFLD_SIZE];
    db_lastitem(field, slot.keyflds);
    DbQuoteIdent(table, sizeof table, slot.kind, slot.table);
    DbQuoteIdent(column, sizeof column, slot.kind, field);
    if (slot.select[0]) {
        int cut = DbOrderCut(slot.select, nullptr, nullptr);
        snprintf(g_dbSql, DB_SQL_SIZE, "%.*s", cut, slot.select);
    } else {
        snprintf(g_dbSql, DB_SQL_SIZE, "select * from %s", table);
    }
    if (DbAppend(g_dbSql, DB_SQL_SIZE, " order by %s.%s", table, column) != 0)
        return db_toolong(g_dbSql);
    return 0;
}

// Unlike db_keyorder, sorts by the last field of the key alone and leaves slot.select unchanged. A
// key with an empty field list is refused, since the sort needs a column name.
int db_keysort(int handle, int key)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (db_keyfields(handle, key + 1, slot.keyflds, slot.qkeyflds) != 0 || !slot.keyflds[0]) {
        MsgInfo("", "ｲﾝﾃﾞｯｸｽｷｰNo.%d は定義されていません。", key);
        return -1;
    }
    if (db_lastkeyorder(handle) != 0)
        return -1;
    db_bindexec(handle);
    return 0;
}

// Starts slot.select afresh, dropping any earlier condition and order; nothing runs until a later
// call. format is a printf format, so a percent sign meant for LIKE is written twice.
int db_setwhere(int handle, const char *format, ...)
{
    if (!DbValid(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    char table[DB_QUOTED_SIZE];
    DbQuoteIdent(table, sizeof table, slot.kind, slot.table);
    snprintf(slot.select, sizeof slot.select, "select * from %s ", table);
    size_t used = strlen(slot.select);
    va_list args;
    va_start(args, format);
    vsnprintf(slot.select + used, sizeof slot.select - used, format, args);
    va_end(args);
    return 0;
}

int db_count(int handle)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    // Only the WHERE or JOIN part of the SELECT narrows the count; its ORDER part does not matter.
    const char *select = slot.select;
    int cut = DbOrderCut(select, nullptr, nullptr);
    // Starting at cut makes the copied length 0 when neither word is found, so the whole table is
    // counted.
    int from = cut;
    for (int i = 0; i < cut; i++) {
        // Stopping at the space before the first such word keeps everything up to the ORDER part:
        // "select * from T where A=1 order by B" is counted as "select count(*) from T where A=1".
        int word = select[i] == ' ' ? db_sqlkeyword(select, i) : 0;
        if (word == 2 || word == 4) {
            from = i;
            break;
        }
    }
    char table[DB_QUOTED_SIZE];
    DbQuoteIdent(table, sizeof table, slot.kind, slot.table);
    snprintf(g_dbScratch, DB_SQL_SIZE, "select count(*) from %s%.*s", table, cut - from, select + from);
    // A statement handle with an open cursor cannot execute again. A read position held on this
    // handle is lost, so the caller must position again after counting.
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    // A result of 1, an ignored diagnostic, also counts as failure here.
    if (db_runsql(handle, g_dbScratch, 0) != 0)
        return -1;
    SQLINTEGER value = 0, last = 0;
    SQLLEN length = 0;
    while (SQL_SUCCEEDED(SQLFetch(slot.hstmt))) {
        if (SQL_SUCCEEDED(SQLGetData(slot.hstmt, 1, SQL_C_SLONG, &value, sizeof value, &length)))
            last = value;
    }
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    return (int)last;
}
