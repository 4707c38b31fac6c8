// Schema changes: dropping tables and indexes, looking up, adding, changing and dropping columns, the
// structure check and views. Runs statements on a slot's statement; every change that takes more than
// one statement runs in one transaction, so a failure leaves the table as it was.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

int g_dbFailStep = 0;

void DbPlainStatement(int handle)
{
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB || !slot.hstmt)
        return;
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    SQLSetStmtOption(slot.hstmt, SQL_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY);
    SQLSetStmtOption(slot.hstmt, SQL_CONCURRENCY, SQL_CONCUR_READ_ONLY);
}

// A slot that may run a schema statement: connected, with a statement.
static bool db_ready(int handle)
{
    if (!DbValid(handle) || g_dbSlots[handle].phase < 2) {
        MsgError("DATA-BASE", "オープン・エラーです。");
        return false;
    }
    return true;
}

// A table name that cannot be quoted (empty, a control character, too long) never reaches a statement.
static int db_badname()
{
    MsgInfo("DATA-BASE",
            "テーブル定義構文エラーです。\n\n「テーブル名」に、“半角カッコ”または“記号”や“空白”、“予約語(SQLｷｰﾜｰﾄﾞ等)"
            "”が使用されている可能性があります。\n\n定義されているテーブル名をチェックしてください。");
    return -1;
}

// The slot's table quoted; -1 after the message when the name cannot be quoted.
static int db_quotedtable(int handle, char *dest, size_t size)
{
    DbSlot &slot = g_dbSlots[handle];
    return DbQuoteIdent(dest, size, slot.kind, slot.table) == 0 ? 0 : db_badname();
}

// A column name that cannot be quoted.
static int db_badcolumn()
{
    MsgInfo("DATA-BASE",
            "フィールド定義構文エラーです。\n\n「項目名」に、“半角カッコ”または“記号”、“予約語(SQLｷｰﾜｰﾄﾞ等)"
            "”が使用されている可能性があります。\n\n定義されている項目名をチェックしてください。");
    return -1;
}

// Runs one built statement; 0 or -1 (a diagnostic the funnel ignores is a failure here, with its echo).
static int db_run(int handle, const char *sql)
{
    int rc = db_runsql(handle, sql, 0);
    if (rc == 1)
        MsgInfo("DATA-BASE", "[%s]", sql);
    return rc == 0 ? 0 : -1;
}

// ---- Steps of the layer's own transactions (db_tran.cpp) ----

int DbStep(int handle, int step, const char *sql, bool ignoreExisting)
{
    if (g_dbFailStep == step) {
        MsgInfo("DATA-BASE", "[%s]", sql);
        return -1;
    }
    if (ignoreExisting)
        return db_runsql(handle, sql, 0);
    return db_run(handle, sql);
}

// Runs the statements (each ended by '\0', the list by an empty one) in one transaction.
static int db_runall(int handle, const char *statements)
{
    DbBeginWork(handle);
    int step = 1;
    for (const char *sql = statements; *sql; sql += strlen(sql) + 1, step++) {
        if (DbStep(handle, step, sql, false) != 0) {
            DbEndWork(handle, false);
            return -1;
        }
    }
    return DbEndWork(handle, true);
}

// Appends one statement to a list for db_runall; -1 when the list is full.
static int db_addstmt(char *list, size_t size, size_t *used, const char *format, ...)
{
    if (*used + 1 >= size)
        return -1;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(list + *used, size - *used - 1, format, args);
    va_end(args);
    if (n < 0 || (size_t)n + 1 >= size - *used - 1)
        return -1;
    *used += (size_t)n + 1;
    list[*used] = '\0';
    return 0;
}

// ---- Tables and indexes ----

int db_rmindex(int handle, int key)
{
    if (!db_ready(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    if (key == 0)
        return 0; // key 0 is the table's primary key: there is no index of its own
    char index[DB_QUOTED_SIZE + 16];
    if (DbIndexName(index, sizeof index, slot.kind, slot.table, key) != 0)
        return db_badname();
    DbPlainStatement(handle);
    snprintf(g_dbScratch, DB_SQL_SIZE, "drop index %s", index);
    return db_run(handle, g_dbScratch);
}

int db_dropsql(int handle, const char *table)
{
    if (!db_ready(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    char quoted[DB_QUOTED_SIZE];
    if (DbQuoteIdent(quoted, sizeof quoted, slot.kind, table) != 0)
        return db_badname();
    DbPlainStatement(handle);
    snprintf(g_dbScratch, DB_SQL_SIZE, "drop table %s", quoted);
    return db_run(handle, g_dbScratch);
}

int db_droptblk(const char *folder, const char *database, const char *table, int kind)
{
    int handle = db_connect(folder, database, table, kind);
    if (handle < 0)
        return -1;
    int rc = db_dropsql(handle, table);
    db_disconn(handle);
    return rc;
}

int db_droptbl(const char *folder, const char *database, const char *table)
{
    return db_droptblk(folder, database, table, -1);
}

// ---- Columns ----

int db_colpos(int handle, const char *name)
{
    if (!db_ready(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    char table[DB_QUOTED_SIZE];
    if (slot.kind == DB_KIND_DBLIB || db_quotedtable(handle, table, sizeof table) != 0)
        return -1;
    DbPlainStatement(handle);
    // No row is needed to describe the columns.
    snprintf(g_dbScratch, DB_SQL_SIZE, "select * from %s where 1=0", table);
    if (db_run(handle, g_dbScratch) != 0)
        return -1;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(slot.hstmt, &columns);
    int found = -1;
    char sought[DB_COLNAME_SIZE];
    StrCopy(sought, sizeof sought, name);
    DbColumnName(sought, slot.kind);
    for (int c = 1; c <= columns && c <= DB_MAX_COLUMNS && found < 0; c++) {
        char column[DB_COLNAME_SIZE];
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(DbDescribe(slot.hstmt, c, column, sizeof column, &type, &size)) || type == 0)
            break;
        DbColumnName(column, slot.kind);
        if (strcmp(column, sought) == 0)
            found = c;
    }
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    return found;
}

// The file databases here cannot change or drop a column in place: the table is built again without
// (or with the changed) column, its rows copied, its indexes made again, all in one transaction.
struct DbColumn {
    char name[DB_COLNAME_SIZE];
    char decl[DB_NAME_SIZE]; // the declared type
    int pk;                  // position in the primary key, 0 when not in it
};
static DbColumn s_columns[DB_MAX_COLUMNS];
static int s_columnCount;

// Reads the table's columns as the file database declares them; -1 after a message.
static int db_filecolumns(int handle, const char *table, const char *name)
{
    DbSlot &slot = g_dbSlots[handle];
    s_columnCount = 0;
    bool found = false;
    DbPlainStatement(handle);
    snprintf(g_dbScratch, DB_SQL_SIZE, "pragma table_info(%s)", table);
    if (db_run(handle, g_dbScratch) != 0)
        return -1;
    SQLLEN length;
    while (s_columnCount < DB_MAX_COLUMNS && SQL_SUCCEEDED(SQLFetch(slot.hstmt))) {
        DbColumn &c = s_columns[s_columnCount++];
        SQLWCHAR text[DB_NAME_SIZE];
        SQLINTEGER pk = 0;
        text[0] = 0;
        SQLGetData(slot.hstmt, 2, SQL_C_WCHAR, text, sizeof text, &length);
        StrCopy(c.name, sizeof c.name, StrFromWide((const wchar_t *)text).c_str());
        text[0] = 0;
        SQLGetData(slot.hstmt, 3, SQL_C_WCHAR, text, sizeof text, &length);
        StrCopy(c.decl, sizeof c.decl, StrFromWide((const wchar_t *)text).c_str());
        SQLGetData(slot.hstmt, 6, SQL_C_SLONG, &pk, sizeof pk, &length);
        c.pk = (int)pk;
        found = found || strcmp(c.name, name) == 0;
    }
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    if (!found) {
        MsgInfo("DATA-BASE", "フィールド“%s”は、テーブル“%s”に存在しません。", name, slot.table);
        return -1;
    }
    return 0;
}

// Appends the new table's CREATE and the copy of the rows to the statement list; -1 when they do not fit
// or no column would be left.
static int db_rebuildsql(int handle, char *list, size_t size, size_t *used, const char *table, const char *work,
                         const char *name, int type, int width, bool drop)
{
    DbSlot &slot = g_dbSlots[handle];
    static char create[DB_SQL_SIZE], names[DB_SQL_SIZE], key[DB_SQL_SIZE];
    snprintf(create, sizeof create, "create table %s (", work);
    names[0] = key[0] = '\0';
    int rc = 0, kept = 0;
    char quoted[DB_QUOTED_SIZE];
    for (int pos = 1; pos <= s_columnCount; pos++) // the primary key in its own order
        for (int i = 0; i < s_columnCount; i++)
            if (s_columns[i].pk == pos && !(drop && strcmp(s_columns[i].name, name) == 0)) {
                rc |= DbQuoteIdent(quoted, sizeof quoted, slot.kind, s_columns[i].name);
                rc |= DbAppend(key, sizeof key, "%s%s", key[0] ? "," : "", quoted);
            }
    for (int i = 0; i < s_columnCount; i++) {
        const DbColumn &c = s_columns[i];
        bool target = strcmp(c.name, name) == 0;
        if (target && drop)
            continue;
        rc |= DbQuoteIdent(quoted, sizeof quoted, slot.kind, c.name);
        rc |= DbAppend(create, sizeof create, "%s", kept ? "," : "");
        if (target)
            rc |= DbColumnText(create, sizeof create, slot.kind, c.name, type, width);
        else
            rc |= DbAppend(create, sizeof create, "%s %s", quoted, c.decl);
        rc |= DbAppend(names, sizeof names, "%s%s", kept ? "," : "", quoted);
        kept++;
    }
    if (key[0])
        rc |= DbAppend(create, sizeof create, " , primary key (%s)", key);
    rc |= DbAppend(create, sizeof create, ")");
    rc |= db_addstmt(list, size, used, "%s", create);
    rc |= db_addstmt(list, size, used, "insert into %s (%s) select %s from %s", work, names, names, table);
    if (rc != 0 || kept == 0) {
        MsgInfo("DATA-BASE", "[%s]", create);
        return -1;
    }
    return 0;
}

// Appends the statements of the table's indexes (those on a dropped column go with it); -1 after a
// message.
static int db_indexstmts(int handle, char *list, size_t size, size_t *used, const char *name, bool drop)
{
    DbSlot &slot = g_dbSlots[handle];
    char literal[DB_QUOTED_SIZE], quoted[DB_QUOTED_SIZE];
    if (DbEscapeLiteral(literal, sizeof literal, slot.table) != 0 ||
        DbQuoteIdent(quoted, sizeof quoted, slot.kind, name) != 0)
        return db_badcolumn();
    snprintf(g_dbScratch, DB_SQL_SIZE,
             "select sql from sqlite_master where type='index' and tbl_name='%s' and sql is not null", literal);
    if (db_run(handle, g_dbScratch) != 0)
        return -1;
    int rc = 0;
    SQLLEN length;
    static SQLWCHAR text[DB_SQL_SIZE];
    while (rc == 0 && SQL_SUCCEEDED(SQLFetch(slot.hstmt))) {
        text[0] = 0;
        SQLGetData(slot.hstmt, 1, SQL_C_WCHAR, text, sizeof text, &length);
        std::string sql = StrFromWide((const wchar_t *)text);
        if (drop && sql.find(quoted) != std::string::npos)
            continue;
        if (db_addstmt(list, size, used, "%s", sql.c_str()) != 0) {
            MsgInfo("DATA-BASE", "[%s]", sql.c_str());
            rc = -1;
        }
    }
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    return rc;
}

static int db_rebuild(int handle, const char *name, int type, int width, bool drop)
{
    DbSlot &slot = g_dbSlots[handle];
    char table[DB_QUOTED_SIZE], work[DB_QUOTED_SIZE + 8], workName[DB_NAME_SIZE + 16];
    snprintf(workName, sizeof workName, "%s_work", slot.table);
    if (db_quotedtable(handle, table, sizeof table) != 0 || DbQuoteIdent(work, sizeof work, slot.kind, workName) != 0)
        return db_badname();
    if (db_filecolumns(handle, table, name) != 0)
        return -1;
    static char list[DB_SQL_SIZE * 4], indexes[DB_SQL_SIZE * 2];
    size_t used = 0, indexUsed = 0;
    list[0] = indexes[0] = '\0';
    if (db_rebuildsql(handle, list, sizeof list, &used, table, work, name, type, width, drop) != 0 ||
        db_indexstmts(handle, indexes, sizeof indexes, &indexUsed, name, drop) != 0)
        return -1;
    int rc = db_addstmt(list, sizeof list, &used, "drop table %s", table);
    rc |= db_addstmt(list, sizeof list, &used, "alter table %s rename to %s", work, table);
    for (const char *sql = indexes; *sql; sql += strlen(sql) + 1)
        rc |= db_addstmt(list, sizeof list, &used, "%s", sql);
    if (rc != 0) {
        MsgInfo("DATA-BASE", "[%s]", list);
        return -1;
    }
    return db_runall(handle, list);
}

static bool db_filekind(int kind) { return kind == DB_KIND_JET || kind == DB_KIND_ANYWHERE; }

int db_altercol(int handle, const char *name, int type, int width)
{
    if (!db_ready(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    if (db_filekind(slot.kind))
        return db_rebuild(handle, name, type, width, false);
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE], typeWords[32] = "";
    if (db_quotedtable(handle, table, sizeof table) != 0)
        return -1;
    if (DbQuoteIdent(column, sizeof column, slot.kind, name) != 0 ||
        DbColumnType(typeWords, sizeof typeWords, slot.kind, type, width) != 0)
        return db_badcolumn();
    DbPlainStatement(handle);
    // A text target takes the values as they are (a value too long fails the change); a number target
    // converts the text by an explicit cast.
    if (type == DB_TEXT || type == DB_CHAR)
        snprintf(g_dbScratch, DB_SQL_SIZE, "alter table %s alter column %s type %s", table, column, typeWords);
    else
        snprintf(g_dbScratch, DB_SQL_SIZE, "alter table %s alter column %s type %s using %s::%s", table, column,
                 typeWords, column, typeWords);
    return db_run(handle, g_dbScratch);
}

int db_altertext(int handle, const char *name, int width) { return db_altercol(handle, name, DB_TEXT, width); }

int db_addcol(int handle, int type, const char *name, int width)
{
    if (!db_ready(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE], decl[DB_QUOTED_SIZE + 32] = "";
    if (db_quotedtable(handle, table, sizeof table) != 0 || DbServerName(slot.kind, name) != 0)
        return -1;
    if (DbQuoteIdent(column, sizeof column, slot.kind, name) != 0 ||
        DbColumnText(decl, sizeof decl, slot.kind, name, type, width) != 0)
        return db_badcolumn();
    static char list[DB_SQL_SIZE * 2];
    size_t used = 0;
    list[0] = '\0';
    int rc = db_addstmt(list, sizeof list, &used, "alter table %s add %s", table, decl);
    // Rows that exist get an empty text or zero, not NULL.
    if (db_filekind(slot.kind))
        rc |= db_addstmt(list, sizeof list, &used,
                         type == DB_TEXT || type == DB_CHAR ? "update %s set %s=''" : "update %s set %s=0", table,
                         column);
    if (rc != 0)
        return -1;
    DbPlainStatement(handle);
    return db_runall(handle, list);
}

int db_addcolx(int handle, int type, const char *name, int width)
{
    if (db_colpos(handle, name) > 0)
        return -1;
    return db_addcol(handle, type, name, width);
}

int db_dropcol(int handle, const char *name)
{
    if (!db_ready(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    if (db_filekind(slot.kind))
        return db_rebuild(handle, name, 0, 0, true);
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE];
    if (db_quotedtable(handle, table, sizeof table) != 0)
        return -1;
    if (DbQuoteIdent(column, sizeof column, slot.kind, name) != 0)
        return db_badcolumn();
    DbPlainStatement(handle);
    snprintf(g_dbScratch, DB_SQL_SIZE, "alter table %s drop %s", table, column);
    return db_run(handle, g_dbScratch);
}

// ---- Structure check and views ----

int db_verify(int handle)
{
    if (!db_ready(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    char table[DB_QUOTED_SIZE];
    if (db_quotedtable(handle, table, sizeof table) != 0)
        return -1;
    DbPlainStatement(handle);
    // The first row of key 0 is read, not only described: a connection that has not yet seen another's
    // change of the table learns it only when a statement runs.
    char fields[DB_KEYFLD_SIZE], qualified[DB_QKEYFLD_SIZE], last[DB_KEYFLD_SIZE], column[DB_QUOTED_SIZE];
    snprintf(g_dbScratch, DB_SQL_SIZE, "select * from %s", table);
    if (db_keyfields(handle, 1, fields, qualified) == 0) {
        db_lastitem(last, fields);
        DbQuoteIdent(column, sizeof column, slot.kind, last);
        DbAppend(g_dbScratch, DB_SQL_SIZE, " where %s=(select min(%s) from %s) order by %s", column, column, table,
                 qualified);
    }
    int rc = db_runsql(handle, g_dbScratch, 1);
    if (rc == 0)
        SQLFetch(slot.hstmt);
    int present = 0, missing = 0;
    if (rc == 0) {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(slot.hstmt, &columns);
        for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
            bool have = false;
            for (int c = 1; c <= columns && !have; c++) {
                char name[DB_COLNAME_SIZE];
                SQLSMALLINT type = 0;
                SQLULEN size = 0;
                if (SQL_SUCCEEDED(DbDescribe(slot.hstmt, c, name, sizeof name, &type, &size))) {
                    DbColumnName(name, slot.kind);
                    have = strcmp(name, g_dbFields[e].name + 2) == 0;
                }
            }
            have ? present++ : missing++;
        }
        SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    }
    if (present == 0) {
        MsgInfo("", "ﾃｰﾌﾞﾙ“%s”は作成されていません。", slot.table);
        return -1;
    }
    if (missing) {
        MsgInfo("", "ﾃｰﾌﾞﾙ“%s”の構造が変更されています。", slot.table);
        return -1;
    }
    return 0;
}

// The view's name: the word after the first "view " or "VIEW ", up to a blank or "(".
static int db_viewname(char *dest, size_t size, const char *sql)
{
    const char *p = strstr(sql, "view ");
    const char *upper = strstr(sql, "VIEW ");
    if (!p || (upper && upper < p))
        p = upper;
    if (!p)
        return -1;
    p += 5;
    while (*p == ' ')
        p++;
    size_t n = strcspn(p, " (\t\r\n");
    if (n == 0 || n >= size)
        return -1;
    snprintf(dest, size, "%.*s", (int)n, p);
    return 0;
}

int db_mkview(const char *database, int drop, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(g_dbScratch, DB_SQL_SIZE, format, args);
    va_end(args);
    static char sql[DB_SQL_SIZE];
    StrCopy(sql, sizeof sql, g_dbScratch);
    char view[DB_NAME_SIZE];
    if (db_viewname(view, sizeof view, sql) != 0)
        return -1;
    int handle = db_connect("", database, view, -1);
    if (handle < 0)
        return -1;
    if (drop == 1) {
        char quoted[DB_QUOTED_SIZE], statement[DB_QUOTED_SIZE + 16];
        if (DbQuoteIdent(quoted, sizeof quoted, g_dbSlots[handle].kind, view) == 0) {
            snprintf(statement, sizeof statement, "drop view %s", quoted);
            db_runsql(handle, statement, 1); // a view that is not there is fine
        }
    }
    int rc = db_exec(handle, sql);
    db_disconn(handle);
    return rc;
}
