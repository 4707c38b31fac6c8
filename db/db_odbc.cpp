// The ODBC boundary: every text crosses here between Shift-JIS and UTF-16 (the wide SQL...W functions),
// diagnostics are read and their driver-specific SQLSTATEs mapped, host paths and connection values built.
// Reads the slot and field tables; owns nothing.
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>
#include <string>

SQLRETURN DbExecDirect(SQLHSTMT stmt, const char *sql)
{
    if (DbDropsDatabase(sql))
        DbPoolCloseAll(); // kept connections would keep the database in use
    std::wstring wide = StrToWide(sql);
    return SQLExecDirectW(stmt, (SQLWCHAR *)wide.c_str(), SQL_NTS);
}

SQLRETURN DbPrepare(SQLHSTMT stmt, const char *sql)
{
    std::wstring wide = StrToWide(sql);
    return SQLPrepareW(stmt, (SQLWCHAR *)wide.c_str(), SQL_NTS);
}

void DbBindValue(SQLHSTMT stmt, SQLUSMALLINT n, DbField &f)
{
    switch (f.type) {
    case DB_TEXT:
    case DB_CHAR: {
        SQLULEN width = f.type == DB_TEXT ? (SQLULEN)f.width : 1;
        SQLLEN bytes = (SQLLEN)(DbValueSize(f.type, f.width) + 1) * sizeof(wchar_t);
        SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, width, 0, f.wide, bytes, &f.length);
        break;
    }
    case DB_SHORT:
        SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0, f.value, 0, &f.length);
        break;
    case DB_LONG:
        SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, f.value, 0, &f.length);
        break;
    case DB_DOUBLE:
        SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, f.value, 0, &f.length);
        break;
    }
}

SQLRETURN DbDescribe(SQLHSTMT stmt, int column, char *name, size_t size, SQLSMALLINT *type, SQLULEN *colSize)
{
    // The file driver fills the buffer with the name's UTF-8 bytes before it widens them, counting its length
    // in bytes: a Shift-JIS byte (half-width katakana) takes three, so a smaller buffer cut such names short.
    constexpr int NAME_ROOM = 3 * (DB_COLNAME_SIZE - 1) + 1;
    SQLWCHAR wide[NAME_ROOM] = {0};
    SQLSMALLINT length = 0, digits = 0, nullable = 0;
    *type = 0;
    *colSize = 0;
    SQLRETURN rc =
        SQLDescribeColW(stmt, (SQLUSMALLINT)column, wide, NAME_ROOM, &length, type, colSize, &digits, &nullable);
    std::string narrow = StrFromWide((const wchar_t *)wide);
    StrCopy(name, size < DB_COLNAME_SIZE ? size : DB_COLNAME_SIZE, narrow.c_str());
    return rc;
}

SQLRETURN DbDriverConnect(SQLHDBC dbc, HWND owner, const char *connect, bool utf8)
{
    SQLSMALLINT outLength = 0;
    if (utf8) {
        // The file driver's wide connect keeps only the low byte of each character, so a Japanese path
        // would name another file: its connection string goes as UTF-8 bytes through the narrow call.
        std::wstring wide = StrToWide(connect);
        int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string bytes(n > 0 ? n : 1, '\0');
        if (n > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &bytes[0], n, nullptr, nullptr);
        return SQLDriverConnect(dbc, owner, (SQLCHAR *)bytes.c_str(), SQL_NTS, nullptr, 0, &outLength,
                                SQL_DRIVER_NOPROMPT);
    }
    std::wstring wide = StrToWide(connect);
    return SQLDriverConnectW(dbc, owner, (SQLWCHAR *)wide.c_str(), SQL_NTS, nullptr, 0, &outLength,
                             SQL_DRIVER_NOPROMPT);
}

bool DbReadDiag(SQLSMALLINT handleType, SQLHANDLE handle)
{
    SQLWCHAR state[6] = {0};
    static SQLWCHAR message[DB_DRVMSG_SIZE];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    g_dbStatus.message[0] = '\0';
    message[0] = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, 1, state, &native, message, DB_DRVMSG_SIZE - 1, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        // No diagnostic at all: decide as a general error, never by the previous call's state.
        StrCopy(g_dbStatus.state, sizeof g_dbStatus.state, "HY000");
        g_dbStatus.native = 0;
        return false;
    }
    StrCopy(g_dbStatus.state, sizeof g_dbStatus.state, StrFromWide((const wchar_t *)state).c_str());
    StrCopy(g_dbStatus.message, sizeof g_dbStatus.message, StrFromWide((const wchar_t *)message).c_str());
    StrCutWhole(g_dbStatus.message);
    g_dbStatus.native = native;
    return true;
}

// The error table decides by the states and native codes of the file database the system was made for.
// The drivers here report the same conditions with ODBC 3 states, their server's own states, or (the
// file driver) a general error whose text names the condition; they are mapped to those states here.
void DbNormalizeState(int kind)
{
    static const struct {
        const char *state; // reported state, or "" to match the text only
        const char *text;  // part of the driver message, or "" for any
        const char *mapped;
        long native;
    } map[] = {
        // A view that no longer reads (a table rebuilt under it) names a missing table, but is no missing
        // table of the statement: the general error it is.
        {"", "error in view", "HY000", 0},
        {"42S02", "", "S0002", 0},
        {"42P01", "", "S0002", 0},
        {"", "no such table", "S0002", 0},
        {"42S01", "", "S0001", 0},
        {"42P07", "", "S0001", 0},
        {"", "already exists", "S0001", 0},
        {"42S22", "", "07001", -3010},
        {"42703", "", "07001", -3010},
        {"", "no such column", "07001", -3010},
        {"", "has no column named", "07001", -3010},
        {"07009", "", "S1002", 0}, // a column past the last one
        {"", "database is locked", "S1000", 0},
        {"55P03", "", "S1000", 0},
    };
    char *state = g_dbStatus.state;
    // The texts are the file driver's, and only ever come with its general error.
    bool general = strcmp(state, "HY000") == 0 || strcmp(state, "S1000") == 0;
    for (const auto &m : map) {
        if (m.state[0] ? strcmp(state, m.state) != 0 : !general)
            continue;
        if (m.text[0] && !strstr(g_dbStatus.message, m.text))
            continue;
        StrCopy(state, sizeof g_dbStatus.state, m.mapped);
        if (m.native)
            g_dbStatus.native = m.native;
        return;
    }
    // Any other general error is no lock: it must not be taken for a table in use.
    if (strcmp(state, "S1000") == 0 || strcmp(state, "HY000") == 0)
        StrCopy(state, sizeof g_dbStatus.state, "HY000");
}

void DbWideToRecord(int handle)
{
    static char work[2 * DB_SQL_SIZE + 2];
    DbSlot &slot = DbSlotOf(handle);
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        DbField &f = g_dbFields[e];
        bool isNull = f.length == SQL_NULL_DATA;
        switch (f.type) {
        case DB_TEXT:
        case DB_CHAR: {
            char *value = (char *)f.value;
            size_t size = DbValueSize(f.type, f.width);
            if (isNull || !f.wide[0]) {
                value[0] = '\0';
                break;
            }
            int n = WideCharToMultiByte(932, 0, f.wide, -1, work, sizeof work, nullptr, nullptr);
            if (n <= 0)
                work[0] = '\0';
            StrCopy(value, size, work);
            break;
        }
        case DB_SHORT:
            if (isNull)
                *(short *)f.value = 0;
            break;
        case DB_LONG:
            if (isNull)
                *(int *)f.value = 0;
            break;
        case DB_DOUBLE:
            if (isNull)
                *(double *)f.value = 0.0;
            break;
        }
    }
}

void DbRecordToWide(int handle)
{
    DbSlot &slot = DbSlotOf(handle);
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        DbField &f = g_dbFields[e];
        switch (f.type) {
        case DB_TEXT:
        case DB_CHAR: {
            // The wide buffer holds width + 2 characters: a Shift-JIS text never needs more than its bytes.
            int capacity = (int)DbValueSize(f.type, f.width) + 1;
            int n = MultiByteToWideChar(932, 0, (const char *)f.value, -1, f.wide, capacity);
            if (n <= 0) {
                f.wide[0] = L'\0';
                n = 1;
            }
            f.length = (n - 1) * sizeof(wchar_t);
            break;
        }
        case DB_SHORT:
            f.length = 2;
            break;
        case DB_LONG:
            f.length = 4;
            break;
        case DB_DOUBLE:
            f.length = 8;
            break;
        }
    }
}

int DbConnValue(char *dest, size_t size, const char *key, const char *value)
{
    if (DbAppend(dest, size, "%s={", key) != 0)
        return -1;
    for (int i = 0; value[i]; i++) {
        bool pair = StrIsLead((unsigned char)value[i]) && value[i + 1];
        int rc = pair              ? DbAppend(dest, size, "%c%c", value[i], value[i + 1])
                 : value[i] == '}' ? DbAppend(dest, size, "}}")
                                   : DbAppend(dest, size, "%c", value[i]);
        if (rc != 0)
            return -1;
        if (pair)
            i++;
    }
    return DbAppend(dest, size, "};");
}

int DbConnPlain(char *dest, size_t size, const char *key, const char *value)
{
    // Character by character: the second byte of a double-byte character (本, 図) may be a brace.
    for (int i = 0; value[i]; i++) {
        if (StrIsLead((unsigned char)value[i]) && value[i + 1])
            i++;
        else if (strchr(";{}", value[i]))
            return -1;
    }
    return DbAppend(dest, size, "%s=%s;", key, value);
}

int DbHostPath(char *dest, size_t size, const char *path)
{
    typedef char *(CDECL * UnixName)(LPCWSTR);
    static UnixName unixName =
        (UnixName)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    if (!unixName)
        return StrCopy(dest, size, path);
    std::wstring wide = StrToWide(path);
    char *host = unixName(wide.c_str());
    if (!host)
        return StrCopy(dest, size, path);
    // The Unix name is UTF-8; the connection string is Shift-JIS until it crosses the ODBC boundary.
    int n = MultiByteToWideChar(CP_UTF8, 0, host, -1, nullptr, 0);
    std::wstring hostWide(n > 0 ? n : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, host, -1, &hostWide[0], n);
    HeapFree(GetProcessHeap(), 0, host);
    return StrCopy(dest, size, StrFromWide(hostWide.c_str()).c_str());
}
