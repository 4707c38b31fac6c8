// Prepared statements of callers: a statement text with '?' for each value, prepared once on a slot's
// connection and run many times with its values bound (never put into the SQL text). Owns the table of
// prepared statements; a slot's statements go with its connection.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// One bound value. Its buffers keep their addresses while bound; a text that outgrows its buffer binds anew.
struct DbParam {
    int type = 0;  // DbFieldType of the value set, 0 before the first
    int bound = 0; // the type the parameter is bound as, 0 when unbound
    std::vector<wchar_t> wide;
    std::vector<char> utf8; // the text as the file driver's own UTF-8 bytes, ended by a zero
    int16_t shortValue = 0;
    int32_t longValue = 0;
    double doubleValue = 0;
    SQLLEN length = 0;
};

struct DbPrep {
    int handle = 0; // the slot whose connection runs it; 0 when the entry is free
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    std::string sql;
    std::vector<DbParam> params;
    SQLLEN rows = -1; // rows changed by the last run
    // The file driver takes text as its UTF-8 bytes: no conversion and allocation per value in the driver.
    bool utf8 = false;
    // A write the file driver keeps compiled (see db_keptform); it counts no changed rows for it, so they are
    // read from the engine by this query after each run.
    SQLHSTMT changes = SQL_NULL_HSTMT;
};
} // namespace

static DbPrep s_prep[DB_PREP_COUNT + 1]; // entry 0 unused

// Text buffers start at this many characters; a longer value grows its buffer.
constexpr size_t DB_PARAM_TEXT = 256;

static DbPrep *db_prepentry(int statement, const char *operation)
{
    if (statement >= 1 && statement <= DB_PREP_COUNT && s_prep[statement].handle)
        return &s_prep[statement];
    MsgInfo("DATA-BASE", "%s: 準備されていない文です。(No.%d)", operation, statement);
    return nullptr;
}

static void db_dropprep(DbPrep &p)
{
    if (p.stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, p.stmt);
    if (p.changes)
        SQLFreeHandle(SQL_HANDLE_STMT, p.changes);
    p = DbPrep();
}

// The file driver compiles a statement that writes again at every run (it keeps only queries compiled, which
// for a statement of many rows costs more than the writing): a write goes to it behind an empty WITH clause,
// which it takes for a query. The statement's meaning is unchanged. Other statements as they are; "" for none.
static std::string db_keptform(const char *sql)
{
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n')
        sql++;
    for (const char *verb : {"insert", "update", "delete"}) {
        size_t n = strlen(verb);
        if (_strnicmp(sql, verb, n) == 0 && (sql[n] == ' ' || sql[n] == '\t' || sql[n] == '\r' || sql[n] == '\n'))
            return std::string("with \"db_kept\" as (select null) ") + sql;
    }
    return "";
}

void DbPrepFree(int handle)
{
    for (int i = 1; i <= DB_PREP_COUNT; i++)
        if (s_prep[i].handle == handle)
            db_dropprep(s_prep[i]);
}

// Reports the diagnostic already read, and the statement after a failure the funnel showed; -1. A failure the
// funnel passes over silently (a missing table) or ignores is still a statement that did nothing: it is shown.
static int db_prepreport(const DbPrep &p, const char *operation)
{
    if (DbDecideRead(p.handle, operation) == 0 || g_dbStatus.tableMissing) {
        char caption[DB_NAME_SIZE * 2];
        snprintf(caption, sizeof caption, "%s [%s]", operation, g_dbSlots[p.handle].table);
        MsgInfo(caption, "%s %s (%ld)\n\n[%s]", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native, p.sql.c_str());
    } else if (!g_dbStatus.tableInUse) {
        MsgInfo("DATA-BASE", "[%s]", p.sql.c_str());
    }
    return -1;
}

static int db_prepfailed(const DbPrep &p, SQLHSTMT stmt, const char *operation)
{
    DbReadDiag(SQL_HANDLE_STMT, stmt);
    return db_prepreport(p, operation);
}

int db_prepare(int handle, const char *sql)
{
    if (db_openstate(handle) < 2 || !g_dbSlots[handle].hdbc) {
        MsgError("DATA-BASE", "オープン・エラーです。");
        return -1;
    }
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB) {
        MsgInfo("DATA-BASE", "テーブル“%s”では、準備された文は使えません。", slot.table);
        return -1;
    }
    int free = 0;
    for (int i = 1; i <= DB_PREP_COUNT && !free; i++)
        if (!s_prep[i].handle)
            free = i;
    if (!free) {
        MsgInfo("DATA-BASE", "準備された文が%d個を越えました。", DB_PREP_COUNT);
        return -1;
    }
    DbPrep &p = s_prep[free];
    p.handle = handle;
    p.sql = sql;
    DbStmt stmt(slot.hdbc);
    if (!stmt) {
        DbReadDiag(SQL_HANDLE_DBC, slot.hdbc);
        MsgInfo("SQLAllocHandle()", "%s %s (%ld)", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native);
        p = DbPrep();
        return -1;
    }
    p.utf8 = DbRowsKind(slot.kind);
    std::string kept = p.utf8 ? db_keptform(sql) : "";
    DbStmt changes(kept.empty() ? SQL_NULL_HDBC : slot.hdbc);
    if (!kept.empty() && (!changes || !SQL_SUCCEEDED(DbPrepare(changes.get(), "select changes()")))) {
        db_prepfailed(p, changes.get(), "SQLPrepare()");
        p = DbPrep();
        return -1;
    }
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(DbPrepare(stmt.get(), kept.empty() ? sql : kept.c_str())) ||
        !SQL_SUCCEEDED(SQLNumParams(stmt.get(), &count))) {
        db_prepfailed(p, stmt.get(), "SQLPrepare()");
        p = DbPrep();
        return -1;
    }
    p.params.resize(count);
    p.stmt = stmt.release();
    p.changes = changes.release();
    return free;
}

int DbPrepColumns(int statement, std::vector<std::string> &names)
{
    DbPrep *p = db_prepentry(statement, "DbPrepColumns");
    if (!p)
        return -1;
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(p->stmt, &count)))
        return db_prepfailed(*p, p->stmt, "SQLNumResultCols()");
    names.clear();
    for (SQLSMALLINT c = 1; c <= count; c++) {
        char name[DB_COLNAME_SIZE];
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(DbDescribe(p->stmt, c, name, sizeof name, &type, &size)))
            return db_prepfailed(*p, p->stmt, "SQLDescribeCol()");
        names.push_back(name);
    }
    return 0;
}

// Binds a parameter as its value's type needs, from its own buffers.
static SQLRETURN db_bindparam(DbPrep &p, int n)
{
    DbParam &v = p.params[n - 1];
    SQLUSMALLINT number = (SQLUSMALLINT)n;
    SQLRETURN rc;
    switch (v.type) {
    case DB_SHORT:
        rc = SQLBindParameter(p.stmt, number, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0, &v.shortValue, 0,
                              &v.length);
        break;
    case DB_LONG:
        rc = SQLBindParameter(p.stmt, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &v.longValue, 0,
                              &v.length);
        break;
    case DB_DOUBLE:
        rc = SQLBindParameter(p.stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &v.doubleValue, 0,
                              &v.length);
        break;
    default:
        if (p.utf8) {
            rc = SQLBindParameter(p.stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, v.utf8.size() - 1, 0,
                                  v.utf8.data(), (SQLLEN)v.utf8.size(), &v.length);
            break;
        }
        rc = SQLBindParameter(p.stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, v.wide.size() - 1, 0,
                              v.wide.data(), (SQLLEN)(v.wide.size() * sizeof(wchar_t)), &v.length);
    }
    v.bound = SQL_SUCCEEDED(rc) ? v.type : 0;
    return rc;
}

size_t DbWiden(const char *text, size_t bytes, wchar_t *out)
{
    // A Shift-JIS byte gives at most one UTF-16 unit: one conversion into a buffer of the text's bytes, none
    // for ASCII (most values of a bulk write), which stands as it is.
    size_t chars = 0;
    while (chars < bytes && (unsigned char)text[chars] < 0x80) {
        out[chars] = (wchar_t)text[chars];
        chars++;
    }
    if (chars < bytes) {
        int n = MultiByteToWideChar(932, 0, text, (int)bytes, out, (int)bytes);
        chars = n > 0 ? (size_t)n : 0;
    }
    return chars;
}

// Sets a Shift-JIS text as UTF-8 bytes (ASCII as it stands); true when the buffer had to grow. A Shift-JIS
// byte gives at most one UTF-16 unit and a unit at most three UTF-8 bytes: the buffers are sized from the
// text's bytes, so each conversion runs once.
static bool db_setutf8(DbParam &v, const char *text, int bytes)
{
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; i++)
        ascii = (unsigned char)text[i] < 0x80;
    size_t most = ascii ? (size_t)bytes : 3 * (size_t)bytes;
    bool grown = v.utf8.size() < most + 1;
    if (grown)
        v.utf8.assign(std::max(3 * DB_PARAM_TEXT, most + 1), '\0');
    int size = bytes;
    if (ascii) {
        memcpy(v.utf8.data(), text, bytes);
    } else {
        if (v.wide.size() < (size_t)bytes + 1)
            v.wide.assign(std::max(DB_PARAM_TEXT, (size_t)bytes + 1), L'\0');
        int chars = MultiByteToWideChar(932, 0, text, bytes, v.wide.data(), bytes);
        size = chars > 0
                   ? WideCharToMultiByte(CP_UTF8, 0, v.wide.data(), chars, v.utf8.data(), (int)most, nullptr, nullptr)
                   : 0;
    }
    v.utf8[size] = '\0';
    // Given by its zero: the file driver reads it where it stands (a length would have it copied first).
    v.length = SQL_NTS;
    return grown;
}

int db_setparam(int statement, int n, int type, const char *text)
{
    DbPrep *p = db_prepentry(statement, "db_setparam");
    if (!p)
        return -1;
    if (n < 1 || n > (int)p->params.size() ||
        (type != DB_TEXT && type != DB_CHAR && type != DB_SHORT && type != DB_LONG && type != DB_DOUBLE)) {
        MsgInfo("DATA-BASE", "値%d（型%d）は、文にありません。\n[%s]", n, type, p->sql.c_str());
        return -1;
    }
    DbParam &v = p->params[n - 1];
    bool rebind = v.bound != type;
    v.type = type;
    switch (type) {
    case DB_SHORT:
        v.shortValue = (int16_t)atoi(text);
        v.length = sizeof v.shortValue;
        break;
    case DB_LONG:
        v.longValue = (int32_t)atol(text);
        v.length = sizeof v.longValue;
        break;
    case DB_DOUBLE:
        v.doubleValue = atof(text);
        v.length = sizeof v.doubleValue;
        break;
    default: {
        // One character is the text's first byte, as the record buffer keeps it.
        int bytes = type == DB_CHAR ? (text[0] ? 1 : 0) : (int)strlen(text);
        if (p->utf8) {
            if (db_setutf8(v, text, bytes))
                rebind = true;
            break;
        }
        if (v.wide.size() < (size_t)bytes + 1) {
            v.wide.assign(std::max(DB_PARAM_TEXT, (size_t)bytes + 1), L'\0');
            rebind = true;
        }
        size_t chars = DbWiden(text, (size_t)bytes, v.wide.data());
        v.wide[chars] = L'\0';
        v.length = (SQLLEN)(chars * sizeof(wchar_t));
    }
    }
    if (rebind && !SQL_SUCCEEDED(db_bindparam(*p, n)))
        return db_prepfailed(*p, p->stmt, "SQLBindParameter()");
    return 0;
}

int DbSetParamWide(int statement, int n, std::vector<wchar_t> &text)
{
    DbPrep *p = db_prepentry(statement, "db_setparam");
    if (!p)
        return -1;
    if (n < 1 || n > (int)p->params.size() || text.empty() || text.back() != L'\0') {
        MsgInfo("DATA-BASE", "値%dは、文にありません。\n[%s]", n, p->sql.c_str());
        return -1;
    }
    if (p->utf8) { // the file drivers take their texts as UTF-8 here
        MsgInfo("DATA-BASE", "値%dは、UTF-16では渡せません。\n[%s]", n, p->sql.c_str());
        return -1;
    }
    DbParam &v = p->params[n - 1];
    v.wide.swap(text);
    v.type = DB_TEXT;
    v.length = (SQLLEN)((v.wide.size() - 1) * sizeof(wchar_t));
    // Another buffer: bound anew.
    if (!SQL_SUCCEEDED(db_bindparam(*p, n)))
        return db_prepfailed(*p, p->stmt, "SQLBindParameter()");
    return 0;
}

// The rows the connection's last write changed, by the engine's count; -1 when it cannot be read.
static SQLLEN db_changedrows(SQLHSTMT changes)
{
    SQLINTEGER rows = -1;
    SQLLEN length = 0;
    bool read = SQL_SUCCEEDED(SQLExecute(changes)) && SQL_SUCCEEDED(SQLFetch(changes)) &&
                SQL_SUCCEEDED(SQLGetData(changes, 1, SQL_C_SLONG, &rows, 0, &length)) && length != SQL_NULL_DATA;
    SQLFreeStmt(changes, SQL_CLOSE);
    return read ? rows : -1;
}

static int db_runprepmode(int statement, bool quiet)
{
    DbPrep *p = db_prepentry(statement, "db_runprep");
    if (!p)
        return -1;
    for (size_t i = 0; i < p->params.size(); i++)
        if (!p->params[i].bound) {
            MsgInfo("DATA-BASE", "値%dが設定されていません。\n[%s]", (int)i + 1, p->sql.c_str());
            return -1;
        }
    p->rows = -1;
    DbGuardWrite(p->handle, 0);
    SQLRETURN rc = SQLExecute(p->stmt);
    g_dbStatus.lastRc = rc;
    g_dbChanges++;
    bool ran = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    if (rc == SQL_SUCCESS_WITH_INFO) {
        // The servers here report notices with their statements; a plain warning (or none) means it ran.
        bool diagnostic = DbReadDiag(SQL_HANDLE_STMT, p->stmt);
        DbNormalizeState(g_dbSlots[p->handle].kind);
        ran = !diagnostic || strcmp(g_dbStatus.state, "00000") == 0 ||
              (strncmp(g_dbStatus.state, "01", 2) == 0 && strcmp(g_dbStatus.state, "01S01") != 0);
    }
    if (!ran) {
        if (rc != SQL_SUCCESS_WITH_INFO)
            DbReadDiag(SQL_HANDLE_STMT, p->stmt);
        DbGuardWrite(p->handle, -1);
        SQLFreeStmt(p->stmt, SQL_CLOSE);
        if (quiet) {
            DbNormalizeState(g_dbSlots[p->handle].kind);
            return -1;
        }
        return db_prepreport(*p, "SQLExecute()");
    }
    DbGuardWrite(p->handle, 1);
    SQLLEN rows = 0;
    p->rows = rc == SQL_NO_DATA ? 0 : SQL_SUCCEEDED(SQLRowCount(p->stmt, &rows)) ? rows : -1;
    SQLFreeStmt(p->stmt, SQL_CLOSE);
    if (p->changes)
        p->rows = db_changedrows(p->changes);
    return 0;
}

int db_runprep(int statement) { return db_runprepmode(statement, false); }
int db_runprepq(int statement) { return db_runprepmode(statement, true); }

int db_preprows(int statement)
{
    return statement >= 1 && statement <= DB_PREP_COUNT && s_prep[statement].handle ? (int)s_prep[statement].rows : -1;
}

int db_freeprep(int statement)
{
    if (statement < 1 || statement > DB_PREP_COUNT || !s_prep[statement].handle)
        return -1;
    db_dropprep(s_prep[statement]);
    return 0;
}
