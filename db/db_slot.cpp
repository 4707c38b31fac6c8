// Table slots: opening (connect, SELECT, field run, cursor), closing and the small accessors.
// Owns the slot states and phases and the field runs of the global field table.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

static char s_openSelect[DB_SELECT_SIZE]; // the formatted SELECT of the db_open family
static int s_nextWindow;                  // the row window of the next db_opensel
static char s_windowed[DB_SQL_SIZE + 16]; // a statement with its slot's row limit

void db_setwindow(int rows) { s_nextWindow = rows > 0 ? rows : 0; }

// The statement as the slot's cursor runs it: limited to its row window when it has one.
static const char *DbWindowed(int handle, const char *sql)
{
    int window = g_dbSlots[handle].window;
    if (window <= 0)
        return sql;
    snprintf(s_windowed, sizeof s_windowed, "%s limit %d", sql, window);
    return s_windowed;
}

void DbWorkDir(char *dest, size_t size)
{
    if (!GetCurrentDirectoryA((DWORD)size, dest))
        dest[0] = '\0';
}

int DbNextFieldEntry()
{
    int highest = 0;
    for (int h = 1; h <= DB_SLOT_COUNT; h++)
        if (g_dbSlots[h].last > highest)
            highest = g_dbSlots[h].last;
    return highest + 1;
}

void DbFreeFields(int handle)
{
    DbSlot &slot = g_dbSlots[handle];
    for (int e = slot.first; e >= 1 && e <= slot.last && e < DB_FIELD_COUNT; e++) {
        DbField &f = g_dbFields[e];
        DbFree(f.name);
        DbFree(f.value);
        DbFree(f.wide);
        memset(&f, 0, sizeof f);
    }
    slot.first = slot.last = 0;
}

int DbNewField(int handle, int entry, const char *name, int type, int width)
{
    DbField &f = g_dbFields[entry];
    memset(&f, 0, sizeof f);
    size_t valueSize = DbValueSize(type, width);
    size_t nameSize = strlen(name) + 3;
    f.name = (char *)DbAlloc(nameSize);
    f.value = DbAlloc(valueSize);
    if (type == DB_TEXT || type == DB_CHAR)
        f.wide = (wchar_t *)DbAlloc((valueSize + 1) * sizeof(wchar_t));
    if (!f.name || !f.value || ((type == DB_TEXT || type == DB_CHAR) && !f.wide)) {
        DbFree(f.name);
        DbFree(f.value);
        DbFree(f.wide);
        memset(&f, 0, sizeof f);
        return -1;
    }
    snprintf(f.name, nameSize, "%02d%s", handle, name);
    f.type = type;
    f.width = type == DB_TEXT ? width : 0;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.first == 0)
        slot.first = entry;
    slot.last = entry;
    return 0;
}

int DbFreeSlot()
{
    for (int handle = 1; handle <= DB_SLOT_COUNT; handle++)
        if (g_dbSlots[handle].state == -9)
            return handle;
    MsgError("DATA-BASE", "%d を越えるﾃｰﾌﾞﾙはｵｰﾌﾟﾝできません。", DB_SLOT_COUNT);
    return -1;
}

int db_connect(const char *folder, const char *database, const char *table, int kind)
{
    if (kind == -1)
        kind = g_dbSet.defkind;
    int handle = DbFreeSlot();
    if (handle < 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    DbDropConnection(handle); // a slot freed by db_freesel alone still held its connection
    slot.state = 2;
    slot.window = 0;
    // A slot's previous table must not choose the kind of this one: the table's own definition is
    // read after the open.
    slot.speckind = 0;
    slot.keys[0] = '\0';
    slot.keycount = 0;
    if (db_attach(handle, folder, database, table, kind) != 0) {
        DbDropConnection(handle);
        slot.state = -9;
        slot.phase = 0;
        slot.tablecopy[0] = '\0';
        return -1;
    }
    slot.phase = 2;
    return handle;
}

int db_addfield(int handle, int column, int sqlType, const char *name, int size)
{
    DbSlot &slot = g_dbSlots[handle];
    int entry = slot.first == 0 ? DbNextFieldEntry() : slot.last + 1;
    if (entry >= DB_FIELD_COUNT) {
        MsgInfo("DATA-BASE", "ﾌｨｰﾙﾄﾞの最大数 (%d) を越えました。", DB_FIELD_COUNT);
        return -1;
    }
    int type, width = 0;
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR: // the servers here describe their text columns as wide text
    case SQL_WVARCHAR:
        type = DB_TEXT;
        width = size > 0 && size < DB_SQL_SIZE ? size : DB_LONGTEXT_WIDTH;
        break;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        type = DB_TEXT;
        width = DB_LONGTEXT_WIDTH;
        break;
    case SQL_INTEGER:
        type = DB_LONG;
        break;
    case SQL_SMALLINT:
        type = DB_SHORT;
        break;
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        type = DB_DOUBLE;
        break;
    default:
        return 1;
    }
    if (DbNewField(handle, entry, name, type, width) != 0)
        return -1;
    g_dbFields[entry].column = column;
    return 0;
}

// Describes the executed statement's columns into the slot's field run.
static int db_describe(int handle, int columns)
{
    DbSlot &slot = g_dbSlots[handle];
    // The file driver fails on a column past the last one: never ask beyond what the result has.
    SQLSMALLINT have = 0;
    if (SQLNumResultCols(slot.hstmt, &have) == SQL_SUCCESS && have < columns)
        columns = have;
    for (int c = 1; c <= columns; c++) {
        char name[DB_COLNAME_SIZE];
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLRETURN rc = DbDescribe(slot.hstmt, c, name, sizeof name, &type, &size);
        g_dbStatus.lastRc = rc;
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
            if (db_sqlerror(handle, "SQLDescribeCol()") != 0)
                return -1;
            break;
        }
        if (type == 0)
            break;
        DbColumnName(name, slot.kind);
        if (db_addfield(handle, c, type, name, size > 0x7fffffff ? 0 : (int)size) < 0)
            return -1;
    }
    return 0;
}

int db_select(int handle, const char *select)
{
    DbSlot &slot = g_dbSlots[handle];
    if (slot.phase != 2) {
        MsgError("DATA-BASE", "テーブル %s はオープンされていません。(No.%d)", slot.table, handle);
        return -1;
    }
    g_dbStatus.tableMissing = 0;
    DbRowsFree(handle); // the row statements name the fields of the SELECT before
    StrCopy(slot.select, sizeof slot.select, select);
    int commas = 0;
    int cut = DbOrderCut(slot.select, nullptr, &commas);
    snprintf(g_dbSql, DB_SQL_SIZE, "%.*s", cut, slot.select);
    int columns = strlen(slot.select) > 7 && slot.select[7] == '*' ? DB_STAR_COLUMNS : commas + 1;
    if (slot.kind == DB_KIND_DBLIB) {
        slot.phase = 3;
        return db_bindexec(handle);
    }
    if (!slot.hstmt && SQLAllocStmt(slot.hdbc, &slot.hstmt) != SQL_SUCCESS) {
        slot.hstmt = SQL_NULL_HSTMT;
        return -1;
    }
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    int run = db_runsql(handle, DbWindowed(handle, g_dbSql), 0);
    if (run == 1)
        MsgInfo("DATA-BASE", "[%s]", g_dbSql); // a diagnostic the funnel passes over: the SELECT still failed
    if (run != 0 || db_describe(handle, columns) != 0) {
        DbFreeFields(handle);
        return -1;
    }
    // The cursor gets a fresh statement: its cursor options are set before its first execution.
    SQLHSTMT fresh = SQL_NULL_HSTMT;
    if (SQLAllocStmt(slot.hdbc, &fresh) != SQL_SUCCESS) {
        DbFreeFields(handle);
        return -1;
    }
    SQLFreeStmt(slot.hstmt, SQL_DROP);
    slot.hstmt = fresh;
    slot.phase = 3;
    return db_bindexec(handle);
}

void db_clear(int handle)
{
    if (!DbValid(handle))
        return;
    DbSlot &slot = g_dbSlots[handle];
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        DbField &f = g_dbFields[e];
        switch (f.type) {
        case DB_TEXT:
        case DB_CHAR:
            ((char *)f.value)[0] = '\0';
            break;
        case DB_SHORT:
            *(short *)f.value = 0;
            break;
        case DB_LONG:
            *(int *)f.value = 0;
            break;
        case DB_DOUBLE:
            *(double *)f.value = 0.0;
            break;
        }
    }
}

int db_bindexec(int handle)
{
    db_clear(handle);
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    // The drivers may grant another cursor or concurrency (SQL_SUCCESS_WITH_INFO): the cursor still moves
    // both ways and positioned writes still work.
    SQLSetStmtOption(slot.hstmt, SQL_ROWSET_SIZE, 1);
    SQLSetStmtOption(slot.hstmt, SQL_CURSOR_TYPE, SQL_CURSOR_KEYSET_DRIVEN);
    SQLSetStmtOption(slot.hstmt, SQL_CONCURRENCY, SQL_CONCUR_LOCK);
    const char *sql = DbWindowed(handle, g_dbSql);
    if (DbRowsKind(slot.kind))
        return DbRowsExecute(handle, sql);
    if (db_runsql(handle, sql, slot.kind == DB_KIND_SERVER ? 1 : 0) != 0) {
        if (slot.kind != DB_KIND_SERVER)
            return -1;
        // The server driver's keyset cursor keys rows by their row address, which a view has not: a view
        // is read with a static cursor (and cannot be written through). Any other failure runs again to
        // be reported.
        if (strstr(g_dbStatus.message, "\"ctid\"")) {
            SQLFreeStmt(slot.hstmt, SQL_CLOSE);
            SQLSetStmtOption(slot.hstmt, SQL_CURSOR_TYPE, SQL_CURSOR_STATIC);
            SQLSetStmtOption(slot.hstmt, SQL_CONCURRENCY, SQL_CONCUR_READ_ONLY);
        }
        if (db_runsql(handle, sql, 0) != 0)
            return -1;
    }
    DbBindFields(handle, slot.hstmt);
    return 0;
}

void DbBindFields(int handle, SQLHSTMT stmt)
{
    DbSlot &slot = g_dbSlots[handle];
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        DbField &f = g_dbFields[e];
        SQLUSMALLINT column = (SQLUSMALLINT)f.column;
        switch (f.type) {
        case DB_TEXT:
            SQLBindCol(stmt, column, SQL_C_WCHAR, f.wide, (f.width + 1) * sizeof(wchar_t), &f.length);
            break;
        case DB_CHAR:
            SQLBindCol(stmt, column, SQL_C_WCHAR, f.wide, 2 * sizeof(wchar_t), &f.length);
            break;
        case DB_SHORT:
            SQLBindCol(stmt, column, SQL_C_SSHORT, f.value, 2, &f.length);
            break;
        case DB_LONG:
            SQLBindCol(stmt, column, SQL_C_SLONG, f.value, 4, &f.length);
            break;
        case DB_DOUBLE:
            SQLBindCol(stmt, column, SQL_C_DOUBLE, f.value, 8, &f.length);
            break;
        }
    }
}

int db_opensel(const char *folder, const char *database, const char *table, int kind, const char *spc,
               const char *section, const char *select, int mode)
{
    int window = s_nextWindow;
    s_nextWindow = 0;
    int handle = db_connect(folder, database, table, kind);
    if (handle < 0)
        return -1;
    g_dbSlots[handle].window = window;
    char sql[DB_SELECT_SIZE];
    if (select[0]) {
        StrCopy(sql, sizeof sql, select);
    } else {
        char quoted[DB_QUOTED_SIZE];
        DbQuoteIdent(quoted, sizeof quoted, g_dbSlots[handle].kind, table);
        snprintf(sql, sizeof sql, "select * from %s", quoted);
    }
    if (db_select(handle, sql) != 0) {
        int kindUsed = g_dbSlots[handle].kind;
        bool missing = g_dbStatus.tableMissing != 0;
        db_disconn(handle);
        if (mode == 0 || mode == 3)
            return -1;
        // Created only when the driver said the table is missing (which has shown no message so far); any
        // other failure (a damaged file, a lock) has been reported as it is.
        if (!missing)
            return -1;
        if (db_createspc(folder, database, table, kindUsed, spc[0] ? spc : table, section) != 0)
            return -1;
        handle = db_connect(folder, database, table, kindUsed);
        if (handle < 0)
            return -1;
        g_dbSlots[handle].window = window;
        if (db_select(handle, sql) != 0) {
            db_disconn(handle);
            MsgInfo("", "テーブル“%s-%s”は作成できません。", database, table);
            return -1;
        }
    }
    db_loadkeys(handle, folder, section, spc);
    return handle;
}

// The db_open family: formats the SELECT, takes the default kind, and reads the keys again from the
// working folder.
static int db_openv(const char *folder, const char *database, const char *table, int kind, const char *spc,
                    const char *section, int mode, const char *format, va_list args)
{
    if (!g_dbSlots)
        return -1;
    s_openSelect[0] = '\0';
    if (format && format[0])
        vsnprintf(s_openSelect, sizeof s_openSelect, format, args);
    if (kind == -1 || kind == -2)
        kind = g_dbSet.defkind;
    int handle = db_opensel(folder, database, table, kind, spc, section, s_openSelect, mode);
    if (handle > 0)
        db_loadkeys(handle, "", section, spc);
    return handle;
}

int db_open(const char *folder, const char *database, const char *table, int kind, const char *spc, const char *section,
            const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int handle = db_openv(folder, database, table, kind, spc, section, 1, format, args);
    va_end(args);
    return handle;
}

int db_openx(const char *folder, const char *database, const char *table, int kind, const char *spc,
             const char *section, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int handle = db_openv(folder, database, table, kind, spc, section, 0, format, args);
    va_end(args);
    return handle;
}

int db_opendflt(const char *database, const char *table, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int handle = db_openv("", database, table, -1, table, "", 2, format, args);
    va_end(args);
    return handle;
}

int db_opendfltx(const char *database, const char *table, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int handle = db_openv("", database, table, -1, table, "", 0, format, args);
    va_end(args);
    return handle;
}

int db_freesel(int handle)
{
    if (!DbValid(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.state != 2)
        return 0;
    int result = 0;
    DbRowsFree(handle);
    if (slot.kind != DB_KIND_DBLIB && slot.hstmt) {
        if (SQLFreeStmt(slot.hstmt, SQL_DROP) != SQL_SUCCESS && db_sqlerror(handle, "SQLFreeStmt()") != 0)
            result = -1;
        slot.hstmt = SQL_NULL_HSTMT;
    }
    slot.phase = 2;
    DbFreeFields(handle);
    slot.state = -9;
    return result;
}

// Releases everything even when a step reports an error: a closed slot never keeps a connection.
int db_disconn(int handle)
{
    if (!DbValid(handle) || g_dbSlots[handle].phase <= 1)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.phase == 3)
        db_freesel(handle);
    slot.state = -9;
    slot.tablecopy[0] = '\0';
    DbFreeFields(handle);
    int result = 0;
    DbRowsFree(handle);
    DbPrepFree(handle);
    if (slot.kind != DB_KIND_DBLIB) {
        DbScanFree(slot);
        DbDropTran(slot);
        if (slot.hstmt) {
            SQLFreeStmt(slot.hstmt, SQL_DROP);
            slot.hstmt = SQL_NULL_HSTMT;
        }
        if (slot.connected && slot.kind == DB_KIND_SERVER && slot.connect[0]) {
            DbPoolKeep(slot.hdbc, slot.connect); // idle now: the next open of the database takes it
        } else {
            if (slot.connected && SQLDisconnect(slot.hdbc) != SQL_SUCCESS &&
                db_sqlerror(handle, "SQLDisconnect()") != 0)
                result = -1;
            if (slot.hdbc && SQLFreeConnect(slot.hdbc) != SQL_SUCCESS && db_sqlerror(handle, "SQLFreeConnect()") != 0)
                result = -1;
        }
    }
    slot.hdbc = SQL_NULL_HDBC;
    slot.connected = 0;
    slot.connect[0] = '\0';
    slot.phase = 0;
    return result;
}

int db_close(int handle)
{
    db_freesel(handle);
    return db_disconn(handle);
}

// ---- Small accessors ----

int db_openstate(int handle) { return DbValid(handle) ? g_dbSlots[handle].phase : -1; }

int db_chkopen(int handle)
{
    if (DbValid(handle) && g_dbSlots[handle].phase != 0)
        return 0;
    MsgError("DATA-BASE", "%s (No.%d) はｵｰﾌﾟﾝされていません。", DbValid(handle) ? g_dbSlots[handle].alias : "", handle);
    return -1;
}

int db_isopen(int handle)
{
    if (!DbValid(handle)) {
        MsgError("DATA-BASE", "オープン・エラーです。");
        return -1;
    }
    if (g_dbSlots[handle].phase != 3) {
        MsgError("DATA-BASE", "テーブル「%s」はオープンされていません。(No.%d)", g_dbSlots[handle].table, handle);
        return -1;
    }
    return 0;
}

int db_lastdir() { return g_dbLastDir; }

int db_slotbyalias(const char *alias)
{
    for (int h = 1; g_dbSlots && h <= DB_SLOT_COUNT; h++)
        if (strcmp(g_dbSlots[h].alias, alias) == 0)
            return g_dbSlots[h].state == -9 ? -1 : h;
    return -1;
}

int db_tblname(int handle, char *name)
{
    if (!DbValid(handle) || g_dbSlots[handle].state == -9)
        return -1;
    StrCopy(name, DB_NAME_SIZE, g_dbSlots[handle].table);
    return 0;
}

int db_tblname2(int handle, char *name)
{
    if (db_tblname(handle, name) != 0)
        return -1;
    return name[0] ? 0 : -1;
}

void db_setslotflag(int handle, int value)
{
    if (DbValid(handle))
        g_dbSlots[handle].word1 = value;
}

void db_setslotword(int handle, int value)
{
    if (DbValid(handle))
        g_dbSlots[handle].word2 = value;
}
