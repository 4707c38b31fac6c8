// Row identity on the file databases (kinds 1 and 4): the cursor holds the engine's row ids of the SELECT's
// rows in its order; each read fetches the row by its id, so that it has its current values and a deleted
// row is passed over; every rewrite and delete names exactly that id. Owns the row statements of the slots
// (the server's slots keep their INSERT here too).
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// How a slot's rows are named: not yet known, by the table-qualified id, by the bare id (a FROM that names the
// table under another name), or not at all (a view or a table without ids: read only, as the server reads views).
// The file driver hands doubles over as text of 15 digits: each double also comes as the engine's own exact
// text (its quote()), unless the SELECT's columns cannot be named so (the forms without EXACT).
enum { DB_ROWS_UNKNOWN, DB_ROWS_QUALIFIED_EXACT, DB_ROWS_QUALIFIED, DB_ROWS_BARE_EXACT, DB_ROWS_BARE, DB_ROWS_NONE };
// The exact text of a double: at most 20 digits, sign, point and exponent.
constexpr int DB_EXACT_SIZE = 40;
enum { DB_ROWS_INSERT, DB_ROWS_UPDATE, DB_ROWS_DELETE, DB_ROWS_WRITES };

struct DbRows {
    int form;                       // learned at the first cursor of the slot's SELECT
    int cursorForm;                 // the form of the cursor that runs
    SQLHSTMT row;                   // the SELECT's columns of the row whose id is `id`
    std::string rowSql;             // the text prepared on `row`
    SQLHSTMT write[DB_ROWS_WRITES]; // prepared at the first write of each kind
    SQLBIGINT id;                   // the id of the row in the record buffer (parameter of every statement)
    SQLLEN idLength;
    bool haveRow;  // a row was read since the slot's SELECT was set
    unsigned seen; // the count of writes when the cursor ran
    int doubles;   // the slot's double fields: their entries and exact texts, bound after the id
    int doubleEntry[DB_MAX_COLUMNS];
    char exact[DB_MAX_COLUMNS][DB_EXACT_SIZE];
    SQLLEN exactLength[DB_MAX_COLUMNS];
};
static DbRows s_rows[DB_SLOT_COUNT + 1];

unsigned g_dbChanges = 0;

bool DbRowsKind(int kind) { return kind == DB_KIND_JET || kind == DB_KIND_ANYWHERE; }

static void db_dropstmt(SQLHSTMT &stmt)
{
    if (stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    stmt = SQL_NULL_HSTMT;
}

void DbRowsFree(int handle)
{
    DbRows &r = s_rows[handle];
    db_dropstmt(r.row);
    for (SQLHSTMT &stmt : r.write)
        db_dropstmt(stmt);
    r.rowSql.clear();
    r.form = DB_ROWS_UNKNOWN;
    r.haveRow = false;
    r.id = 0;
}

// The columns added to the SELECT's own: the id as the FROM names the table, then the exact doubles.
static std::string db_extracolumns(int handle, int form, std::string *id)
{
    const DbSlot &slot = g_dbSlots[handle];
    DbRows &r = s_rows[handle];
    bool bare = form == DB_ROWS_BARE || form == DB_ROWS_BARE_EXACT;
    char table[DB_QUOTED_SIZE] = "";
    if (!bare && DbQuoteIdent(table, sizeof table, slot.kind, slot.table) == 0)
        strcat(table, ".");
    *id = std::string(table) + "rowid";
    std::string extra = "," + *id;
    r.doubles = 0;
    if (form != DB_ROWS_QUALIFIED_EXACT && form != DB_ROWS_BARE_EXACT)
        return extra;
    for (int e = slot.first; e >= 1 && e <= slot.last && r.doubles < DB_MAX_COLUMNS; e++) {
        if (g_dbFields[e].type != DB_DOUBLE)
            continue;
        char column[DB_QUOTED_SIZE];
        DbQuoteIdent(column, sizeof column, slot.kind, g_dbFields[e].name + 2);
        extra += std::string(",quote(") + table + column + ")";
        r.doubleEntry[r.doubles++] = e;
    }
    return extra;
}

// Binds the fields and the added columns (the last ones of the statement's result).
static void db_bindrow(int handle, SQLHSTMT stmt)
{
    DbRows &r = s_rows[handle];
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    DbBindFields(handle, stmt);
    SQLUSMALLINT c = (SQLUSMALLINT)(columns - r.doubles);
    SQLBindCol(stmt, c, SQL_C_SBIGINT, &r.id, sizeof r.id, &r.idLength);
    for (int i = 0; i < r.doubles; i++)
        SQLBindCol(stmt, ++c, SQL_C_CHAR, r.exact[i], DB_EXACT_SIZE, &r.exactLength[i]);
}

// The doubles of the row just read, from their exact texts (a value that is no number keeps the driver's).
static void db_exactdoubles(int handle)
{
    DbRows &r = s_rows[handle];
    for (int i = 0; i < r.doubles; i++) {
        if (r.exactLength[i] <= 0 || r.exactLength[i] >= DB_EXACT_SIZE)
            continue;
        char *end = nullptr;
        double value = strtod(r.exact[i], &end);
        if (end && *end == '\0' && end != r.exact[i])
            *(double *)g_dbFields[r.doubleEntry[i]].value = value;
    }
}

// Where the SELECT's list ends (the blank before its first FROM) and where its FROM part ends (the blank
// before WHERE, or the ORDER part, or the end); false for a SELECT without FROM.
static bool db_selectparts(const char *sql, size_t *from, size_t *fromEnd)
{
    int cut = DbOrderCut(sql, nullptr, nullptr);
    *from = *fromEnd = 0;
    for (int i = 0; i < cut; i++) {
        if (sql[i] != ' ')
            continue;
        int word = db_sqlkeyword(sql, i);
        if (word == 1 && !*from)
            *from = (size_t)i;
        else if (word == 2 && *from) {
            *fromEnd = (size_t)i;
            return true;
        }
    }
    *fromEnd = (size_t)cut;
    // Without WHERE or ORDER a row window's " limit n" (db_setwindow) ends the FROM part.
    const char *limit = strstr(sql, " limit ");
    if (*from && limit && (size_t)(limit - sql) > *from && (size_t)(limit - sql) < *fromEnd)
        *fromEnd = (size_t)(limit - sql);
    return *from != 0;
}

// A failure that another form of the statements cannot mend: a lock, a missing table, a damaged file.
static bool db_ownfailure() { return strcmp(g_dbStatus.state, "S1000") == 0 || strcmp(g_dbStatus.state, "S0002") == 0; }

static int db_rowsreport(int handle, SQLHSTMT stmt, const char *operation)
{
    DbReadDiag(SQL_HANDLE_STMT, stmt);
    if (DbDecideRead(handle, operation) == 0) {
        char caption[DB_NAME_SIZE * 2];
        snprintf(caption, sizeof caption, "%s [%s]", operation, g_dbSlots[handle].table);
        MsgInfo(caption, "%s %s (%ld)", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native);
    }
    return -1;
}

// Prepares the row statement for the SELECT: its list and FROM part, narrowed to one id. 0 or -1 (diagnostic
// read and normalized, nothing shown).
static int db_preparerow(int handle, const char *sql, size_t from, size_t fromEnd, const std::string &extra,
                         const std::string &id)
{
    DbSlot &slot = g_dbSlots[handle];
    DbRows &r = s_rows[handle];
    std::string text = std::string(sql, from) + extra + std::string(sql + from, fromEnd - from) + " where " + id + "=?";
    if (r.row && text == r.rowSql)
        return 0;
    if (!r.row && SQLAllocHandle(SQL_HANDLE_STMT, slot.hdbc, &r.row) != SQL_SUCCESS) {
        r.row = SQL_NULL_HSTMT;
        return -1;
    }
    r.rowSql.clear();
    SQLFreeStmt(r.row, SQL_UNBIND);
    SQLFreeStmt(r.row, SQL_RESET_PARAMS);
    if (!SQL_SUCCEEDED(DbPrepare(r.row, text.c_str()))) {
        DbReadDiag(SQL_HANDLE_STMT, r.row);
        DbNormalizeState(slot.kind);
        return -1;
    }
    SQLBindParameter(r.row, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &r.id, 0, nullptr);
    db_bindrow(handle, r.row);
    r.rowSql = text;
    return 0;
}

// Runs the cursor for the SELECT with the id after its columns; 0, 1 when the form does not fit the SELECT,
// or -2 after a failure of its own (nothing shown). The SELECT is the current SQL, perhaps with the slot's row
// window after it, which the row statement leaves out.
static int db_runids(int handle, const char *sql, int form)
{
    DbSlot &slot = g_dbSlots[handle];
    size_t from, fromEnd;
    if (strncmp(sql, g_dbSql, strlen(g_dbSql)) != 0 || !db_selectparts(g_dbSql, &from, &fromEnd))
        return 1;
    std::string id;
    std::string extra = db_extracolumns(handle, form, &id);
    if (db_preparerow(handle, g_dbSql, from, fromEnd, extra, id) != 0)
        return db_ownfailure() ? -2 : 1;
    std::string cursor = std::string(sql, from) + extra + std::string(sql + from);
    if (db_runsql(handle, cursor.c_str(), 1) != 0)
        return db_ownfailure() ? -2 : 1;
    db_bindrow(handle, slot.hstmt);
    return 0;
}

int DbRowsExecute(int handle, const char *sql)
{
    DbSlot &slot = g_dbSlots[handle];
    DbRows &r = s_rows[handle];
    r.haveRow = false;
    SQLFreeStmt(slot.hstmt, SQL_UNBIND);
    int first = r.form == DB_ROWS_UNKNOWN ? DB_ROWS_QUALIFIED_EXACT : r.form;
    for (int form = first; form != DB_ROWS_NONE; form++) {
        int rc = db_runids(handle, sql, form);
        if (rc == 0) {
            r.form = r.cursorForm = form;
            r.seen = g_dbChanges;
            return 0;
        }
        if (rc == -2)
            break; // reported as the plain SELECT meets it
        if (form == DB_ROWS_BARE)
            r.form = DB_ROWS_NONE; // no form fits this SELECT
    }
    // Rows without ids are read as the SELECT gives them, and cannot be written back.
    if (db_runsql(handle, sql, 0) != 0)
        return -1;
    r.cursorForm = DB_ROWS_NONE;
    r.doubles = 0;
    DbBindFields(handle, slot.hstmt);
    return 0;
}

// The record buffer's bytes, kept while a fetch may pass over deleted rows (the cursor writes each into it).
static std::string db_saverecord(int handle)
{
    const DbSlot &slot = g_dbSlots[handle];
    std::string saved;
    for (int e = slot.first; e >= 1 && e <= slot.last; e++)
        saved.append((const char *)g_dbFields[e].value, DbValueSize(g_dbFields[e].type, g_dbFields[e].width));
    return saved;
}

static void db_restorerecord(int handle, const std::string &saved)
{
    const DbSlot &slot = g_dbSlots[handle];
    size_t at = 0;
    for (int e = slot.first; e >= 1 && e <= slot.last && at < saved.size(); e++) {
        size_t n = DbValueSize(g_dbFields[e].type, g_dbFields[e].width);
        memcpy(g_dbFields[e].value, saved.data() + at, n);
        at += n;
    }
}

int DbRowsFetch(int handle, int direction, const char *operation)
{
    DbSlot &slot = g_dbSlots[handle];
    DbRows &r = s_rows[handle];
    // While nothing was written since the cursor ran, its rows are the current ones; after a write each row is
    // read again by its id.
    bool current = r.cursorForm == DB_ROWS_NONE || r.seen == g_dbChanges;
    std::string saved = current ? std::string() : db_saverecord(handle);
    SQLBIGINT before = r.id;
    SQLUSMALLINT move = (SQLUSMALLINT)direction;
    while (true) {
        SQLULEN rows = 0;
        SQLUSMALLINT status[1] = {0};
        SQLRETURN rc = SQLExtendedFetch(slot.hstmt, move, 1, &rows, status);
        g_dbStatus.lastRc = rc;
        if (rc == SQL_NO_DATA_FOUND) {
            r.id = before; // the record buffer keeps the row it holds
            if (!current)
                db_restorerecord(handle, saved);
            return -1;
        }
        if (!SQL_SUCCEEDED(rc)) {
            db_sqlerror(handle, operation);
            return -1;
        }
        if (!current) {
            rc = SQLExecute(r.row);
            SQLRETURN fetched = SQL_SUCCEEDED(rc) ? SQLFetch(r.row) : rc;
            if (!SQL_SUCCEEDED(fetched) && fetched != SQL_NO_DATA) {
                db_rowsreport(handle, r.row, operation);
                SQLFreeStmt(r.row, SQL_CLOSE);
                return -1;
            }
            SQLFreeStmt(r.row, SQL_CLOSE); // no read lock stays on the file between reads
            if (fetched == SQL_NO_DATA) {
                // Deleted since the cursor ran: passed over in the same direction.
                move = move == SQL_FETCH_FIRST || move == SQL_FETCH_NEXT ? SQL_FETCH_NEXT : SQL_FETCH_PRIOR;
                continue;
            }
        }
        DbWideToRecord(handle);
        db_exactdoubles(handle);
        r.haveRow = r.cursorForm != DB_ROWS_NONE;
        return 0;
    }
}

// A write that cannot name its row: shown as the driver's diagnostics are.
static int db_norow(int handle, const char *operation, const char *why)
{
    StrCopy(g_dbStatus.state, sizeof g_dbStatus.state, "HY109");
    if (why != g_dbStatus.message)
        StrCopy(g_dbStatus.message, sizeof g_dbStatus.message, why);
    g_dbStatus.native = 0;
    char caption[DB_NAME_SIZE * 2];
    snprintf(caption, sizeof caption, "%s [%s]", operation, g_dbSlots[handle].table);
    MsgInfo(caption, "%s %s (%ld)", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native);
    return -1;
}

// The statement of a write, prepared at its first use with the slot's fields as parameters.
static SQLHSTMT db_writestmt(int handle, int which)
{
    DbSlot &slot = g_dbSlots[handle];
    DbRows &r = s_rows[handle];
    if (r.write[which])
        return r.write[which];
    char table[DB_QUOTED_SIZE];
    if (DbQuoteIdent(table, sizeof table, slot.kind, slot.table) != 0) {
        db_norow(handle, "SQLPrepare()", slot.table);
        return SQL_NULL_HSTMT;
    }
    std::string columns, marks, sets;
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        char column[DB_QUOTED_SIZE];
        DbQuoteIdent(column, sizeof column, slot.kind, g_dbFields[e].name + 2);
        columns += std::string(columns.empty() ? "" : ",") + column;
        marks += marks.empty() ? "?" : ",?";
        sets += std::string(sets.empty() ? "" : ",") + column + "=?";
    }
    std::string sql = which == DB_ROWS_INSERT
                          ? std::string("insert into ") + table + " (" + columns + ") values (" + marks + ")"
                      : which == DB_ROWS_UPDATE ? std::string("update ") + table + " set " + sets + " where rowid=?"
                                                : std::string("delete from ") + table + " where rowid=?";
    DbStmt stmt(slot.hdbc);
    if (!stmt) {
        DbReadDiag(SQL_HANDLE_DBC, slot.hdbc);
        db_norow(handle, "SQLAllocHandle()", g_dbStatus.message);
        return SQL_NULL_HSTMT;
    }
    if (!SQL_SUCCEEDED(DbPrepare(stmt.get(), sql.c_str()))) {
        db_rowsreport(handle, stmt.get(), "SQLPrepare()");
        return SQL_NULL_HSTMT;
    }
    SQLUSMALLINT n = 0;
    if (which != DB_ROWS_DELETE)
        for (int e = slot.first; e >= 1 && e <= slot.last; e++)
            DbBindValue(stmt.get(), ++n, g_dbFields[e]);
    if (which != DB_ROWS_INSERT)
        SQLBindParameter(stmt.get(), ++n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &r.id, 0, nullptr);
    r.write[which] = stmt.release();
    return r.write[which];
}

int DbRowsWrite(int handle, SQLUSMALLINT operation, const char *text)
{
    DbRows &r = s_rows[handle];
    int which = operation == SQL_ADD ? DB_ROWS_INSERT : operation == SQL_UPDATE ? DB_ROWS_UPDATE : DB_ROWS_DELETE;
    if (which != DB_ROWS_INSERT) {
        if (r.cursorForm == DB_ROWS_NONE)
            return db_norow(handle, text, "この行は書き換えできません。");
        if (!r.haveRow)
            return db_norow(handle, text, "現在の行がありません。");
    }
    SQLHSTMT stmt = db_writestmt(handle, which);
    if (!stmt)
        return -1;
    if (which != DB_ROWS_DELETE)
        DbRecordToWide(handle);
    SQLRETURN rc = SQLExecute(stmt);
    g_dbStatus.lastRc = rc;
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        db_rowsreport(handle, stmt, text);
        SQLFreeStmt(stmt, SQL_CLOSE);
        return -1;
    }
    SQLLEN changed = 1;
    if (which != DB_ROWS_INSERT && SQL_SUCCEEDED(rc))
        SQLRowCount(stmt, &changed);
    SQLFreeStmt(stmt, SQL_CLOSE);
    g_dbChanges++;
    if (which != DB_ROWS_INSERT && (rc == SQL_NO_DATA || changed < 1))
        return db_norow(handle, text, "行は削除されています。");
    return 0;
}
