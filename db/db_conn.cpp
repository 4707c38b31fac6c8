// Connections: logical database names, data source entries, connection strings per kind, creation of a
// missing server database. Fills a slot's names, kind and connection; reads the settings.
#include <winsock2.h> // before windows.h, which db_int.h brings
#include <ws2tcpip.h>
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>

// Drops the slot's statement and connection without a message (a failed open leaves nothing behind).
static void db_dropconn(DbSlot &slot)
{
    DbScanFree(slot);
    DbDropTran(slot);
    if (slot.hstmt) {
        SQLFreeStmt(slot.hstmt, SQL_DROP);
        slot.hstmt = SQL_NULL_HSTMT;
    }
    if (slot.hdbc) {
        if (slot.connected)
            SQLDisconnect(slot.hdbc);
        SQLFreeConnect(slot.hdbc);
        slot.hdbc = SQL_NULL_HDBC;
    }
    slot.connected = 0;
    slot.connect[0] = '\0';
}

static void db_mapname(char *dest, size_t size, const char *database, const char *table);

int db_attach(int handle, const char *folder, const char *database, const char *table, int kind)
{
    DbSlot &slot = DbSlotOf(handle);
    slot.select[0] = '\0';
    slot.word1 = slot.word2 = 0;
    slot.kind = slot.speckind > 0 ? slot.speckind : kind;
    StrCopy(slot.table, sizeof slot.table, table);
    StrCopy(slot.tablecopy, sizeof slot.tablecopy, table);
    db_mapname(slot.database, sizeof slot.database, database, table);
    if (DbServerName(slot.kind, table) != 0 || DbServerName(slot.kind, slot.database) != 0)
        return -1;

    if (slot.kind == DB_KIND_DBLIB)
        return db_drvconnect(handle, folder);
    return db_drvconnect(handle, folder[0] ? folder : g_dbSet.dir);
}

// The database name after the logical names of OCR.INI (the table's name when it is empty).
static void db_mapname(char *dest, size_t size, const char *database, const char *table)
{
    char name[DB_NAME_SIZE];
    StrCopy(name, sizeof name, database);
    StrRemoveChar(name, '\\');
    StrRemoveChar(name, '#');
    const struct {
        const char *upper, *lower, *setting;
    } logical[] = {{"RUDDBS", "ruddbs", g_dbSet.ruddbs},
                   {"SFADBS", "sfadbs", g_dbSet.sfadbs},
                   {"PLNDBS", "plndbs", g_dbSet.plndbs},
                   {"OMRDBS", "omrdbs", g_dbSet.omrdbs}};
    bool mapped = false;
    for (const auto &l : logical) {
        if (l.setting[0] && (strcmp(name, l.upper) == 0 || strcmp(name, l.lower) == 0)) {
            StrCopy(name, sizeof name, l.setting);
            mapped = true;
            break;
        }
    }
    if (!mapped && g_dbSet.mapName[0] && strcmp(name, g_dbSet.mapName) == 0)
        StrCopy(name, sizeof name, g_dbSet.mapTo);
    StrCopy(dest, size, name[0] ? name : table);
}

// The path of a database in a folder, without its extension.
static void db_dbpath(char *dest, size_t size, const char *folder, const char *database)
{
    if (strcmp(folder, "\\") == 0)
        snprintf(dest, size, "\\%s", database);
    else if (folder[0])
        snprintf(dest, size, "%s\\%s", folder, database);
    else
        snprintf(dest, size, "%s", database);
}

// The file of a file database: the path and the kind's extension.
static void db_dbfile(char *dest, size_t size, const char *path, int kind)
{
    snprintf(dest, size, "%s.%s", path, kind == DB_KIND_ANYWHERE ? "db" : "mdb");
}

int db_dbexists(const char *folder, const char *database, int kind)
{
    if (kind == -1)
        kind = g_dbSet.defkind;
    if (kind != DB_KIND_JET && kind != DB_KIND_ANYWHERE)
        return 0;
    char name[DB_NAME_SIZE], path[DB_NAME_SIZE * 2], file[DB_NAME_SIZE * 2 + 8];
    db_mapname(name, sizeof name, database, "");
    if (!name[0])
        return -1;
    db_dbpath(path, sizeof path, folder[0] ? folder : g_dbSet.dir, name);
    db_dbfile(file, sizeof file, path, kind);
    DWORD attributes = GetFileAttributesA(file);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : -1;
}

// The data source section of a database path: C:\Prjdbs\SAMPLE gives C_Prjdbs_SAMPLE.
static void db_dsnname(char *dest, size_t size, const char *path)
{
    StrCopy(dest, size, path);
    StrRemoveChar(dest, ':');
    for (int i = 0; dest[i]; i++) {
        if (StrIsLead((unsigned char)dest[i]) && dest[i + 1])
            i++;
        else if (dest[i] == '\\')
            dest[i] = '_';
    }
}

void db_chkdsn(int handle, const char *folder, const char *path)
{
    char section[DB_NAME_SIZE * 2], driver[DB_NAME_SIZE];
    db_dsnname(section, sizeof section, path);
    GetPrivateProfileStringA(section, "Driver32", "not", driver, sizeof driver, "ODBC.INI");
    if (strcmp(driver, "not") != 0)
        return;
    // The installer library is optional: without it the entry is simply not written.
    typedef BOOL(WINAPI * WriteDsn)(LPCSTR, LPCSTR);
    HMODULE installer = LoadLibraryA("odbccp32.dll");
    WriteDsn write = installer ? (WriteDsn)(void *)GetProcAddress(installer, "SQLWriteDSNToIni") : nullptr;
    const char *name = DbSlotOf(handle).kind == DB_KIND_SERVER ? DB_SERVER_DRIVER : DB_FILE_DRIVER;
    g_dbStatus.lastRc = write ? write(section, name) : 0;
}

// Kind 2: the server named "host" or "host,port" (empty: this machine), the database folded as the
// server folds unquoted names, so that what the layer creates and what it opens are the same.
static int db_serverstring(char *out, size_t size, const char *database)
{
    char host[DB_NAME_SIZE] = "127.0.0.1";
    int port = DB_SERVER_PORT;
    if (g_dbSet.server[0]) {
        StrCopy(host, sizeof host, g_dbSet.server);
        char *comma = strchr(host, ',');
        if (comma) {
            *comma = '\0';
            port = atoi(comma + 1);
        }
    }
    char db[DB_NAME_SIZE], portText[16];
    StrCopy(db, sizeof db, database);
    for (char *p = db; *p; p++) {
        if (StrIsLead((unsigned char)*p) && p[1])
            p++;
        else if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p - 'A' + 'a');
    }
    snprintf(portText, sizeof portText, "%d", port);
    out[0] = '\0';
    int rc = DbConnValue(out, size, "Driver", DB_SERVER_DRIVER) | DbConnPlain(out, size, "Server", host) |
             DbConnPlain(out, size, "Port", portText) | DbConnPlain(out, size, "Database", db) |
             DbConnPlain(out, size, "UID", g_dbSet.mssqluid) | DbConnPlain(out, size, "Protocol", DB_SERVER_PROTOCOL);
    if (g_dbSet.mssqlpwd[0])
        rc |= DbConnPlain(out, size, "PWD", g_dbSet.mssqlpwd);
    // A login by client certificate needs TLS, which the driver leaves off unless it is asked for.
    if (g_dbSet.mssqlssl[0])
        rc |= DbConnPlain(out, size, "SSLmode", g_dbSet.mssqlssl);
    return rc;
}

// Allocates and connects the slot's connection; the message of a failure names the database only.
static int db_connectwith(int handle, const char *connect, const char *section, SQLRETURN *result)
{
    DbSlot &slot = DbSlotOf(handle);
    StrCopy(slot.connect, sizeof slot.connect, connect);
    if (slot.kind == DB_KIND_SERVER) {
        slot.hdbc = DbPoolTake(connect);
        if (slot.hdbc) { // set up already
            *result = SQL_SUCCESS;
            slot.connected = 1;
            if (SQLAllocStmt(slot.hdbc, &slot.hstmt) == SQL_SUCCESS)
                return 0;
            slot.hstmt = SQL_NULL_HSTMT;
            db_dropconn(slot);
            return -1;
        }
    }
    SQLRETURN rc = SQLAllocConnect(g_dbEnv, &slot.hdbc);
    g_dbStatus.lastRc = rc;
    if (rc != SQL_SUCCESS) {
        MsgInfo("DATA-BASE", "SQLAllocConnect(henv,&hdbc) rc=(%d)(%d)(%d)", rc, (int)(INT_PTR)g_dbEnv,
                (int)(INT_PTR)slot.hdbc);
        slot.hdbc = SQL_NULL_HDBC;
        return -1;
    }
    if (!slot.hdbc)
        return -1;
    // A server that is down answers at once on loopback; a remote one gets a bounded wait.
    SQLSetConnectOption(slot.hdbc, SQL_LOGIN_TIMEOUT, 15);
    rc = DbDriverConnect(slot.hdbc, GetActiveWindow(), connect, slot.kind != DB_KIND_SERVER);
    g_dbStatus.lastRc = rc;
    *result = rc;
    if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) {
        DbReadDiag(SQL_HANDLE_DBC, slot.hdbc);
        SQLFreeConnect(slot.hdbc);
        slot.hdbc = SQL_NULL_HDBC;
        return -1;
    }
    slot.connected = 1;
    if (SQLAllocStmt(slot.hdbc, &slot.hstmt) != SQL_SUCCESS) {
        slot.hstmt = SQL_NULL_HSTMT;
        db_dropconn(slot);
        return -1;
    }
    if (slot.kind == DB_KIND_SERVER)
        DbSetLockWait(slot.hdbc);
    return 0;
}

bool db_warmconn(const char *database, const char *table, int kind)
{
    if (kind == -1)
        kind = g_dbSet.defkind;
    char name[DB_NAME_SIZE], connect[DB_CONNSTR_SIZE];
    db_mapname(name, sizeof name, database, table);
    if (kind != DB_KIND_SERVER || !name[0] || DbServerBytes(name) > DB_SERVER_NAME_BYTES ||
        db_serverstring(connect, sizeof connect, name) != 0)
        return false;
    if (DbPoolHolds(connect))
        return true;
    SQLHDBC hdbc = SQL_NULL_HDBC;
    if (SQLAllocConnect(g_dbEnv, &hdbc) != SQL_SUCCESS)
        return false;
    // Made while the user reads a window: a server that cannot be reached holds it up only briefly, and
    // the open that follows waits and reports as it always does.
    SQLSetConnectOption(hdbc, SQL_LOGIN_TIMEOUT, DB_WARM_LOGIN_WAIT);
    if (!SQL_SUCCEEDED(DbDriverConnect(hdbc, nullptr, connect, false))) {
        SQLFreeConnect(hdbc);
        return false;
    }
    if (!DbSetLockWait(hdbc)) {
        SQLDisconnect(hdbc);
        SQLFreeConnect(hdbc);
        return false;
    }
    DbPoolKeep(hdbc, connect);
    return true;
}

// Why a server connect failed. The server's driver reports every failed connect alike (state 08001,
// native 101) and words its text as the server and the resolver give it, so the cause is found by asking:
// the server's own database with the same login tells a missing database (its catalogue, by a bound name)
// from a refused one; when that connect fails too, a plain TCP connect to the server's address tells a
// refused login from a server that cannot be reached.
static bool db_serverreachable()
{
    char host[DB_NAME_SIZE] = "127.0.0.1", port[16] = "";
    snprintf(port, sizeof port, "%d", DB_SERVER_PORT);
    if (g_dbSet.server[0]) {
        StrCopy(host, sizeof host, g_dbSet.server);
        char *comma = strchr(host, ',');
        if (comma) {
            *comma = '\0';
            snprintf(port, sizeof port, "%d", atoi(comma + 1));
        }
    }
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return false;
    bool reached = false;
    addrinfo hints = {}, *list = nullptr;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host, port, &hints, &list) == 0) {
        // Every address the name resolves to is tried, as the driver does: IPv6 first or not.
        for (addrinfo *a = list; a && !reached; a = a->ai_next) {
            SOCKET sock = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
            if (sock == INVALID_SOCKET)
                continue;
            reached = connect(sock, a->ai_addr, (int)a->ai_addrlen) == 0;
            closesocket(sock);
        }
        freeaddrinfo(list);
    }
    WSACleanup();
    return reached;
}

static int db_classifyfailure(int handle)
{
    const char *state = g_dbStatus.state;
    if (strcmp(state, "3D000") == 0)
        return DB_CONN_NO_DATABASE;
    if (strcmp(state, "28000") == 0 || strcmp(state, "28P01") == 0)
        return DB_CONN_REFUSED;
    if (strncmp(state, "08", 2) != 0)
        return DB_CONN_OTHER;
    DbSlot &slot = DbSlotOf(handle);
    DbStatus failure = g_dbStatus; // the probes' own diagnostics must not replace the connect's
    char connect[DB_CONNSTR_SIZE];
    SQLRETURN rc;
    int cause = DB_CONN_UNREACHABLE;
    if (db_serverstring(connect, sizeof connect, "postgres") == 0 && db_connectwith(handle, connect, "", &rc) == 0) {
        char name[DB_NAME_SIZE];
        StrCopy(name, sizeof name, slot.database);
        for (char *p = name; *p; p++) // the server names its databases as the connect does: in lower case
            if (StrIsLead((unsigned char)*p) && p[1])
                p++;
            else if (*p >= 'A' && *p <= 'Z')
                *p = (char)(*p - 'A' + 'a');
        std::wstring wide = StrToWide(name);
        SQLLEN length = SQL_NTS;
        SQLINTEGER found = 0;
        SQLLEN foundLength = 0;
        DbStmt stmt(slot.hdbc);
        bool asked =
            stmt.get() &&
            SQL_SUCCEEDED(SQLBindParameter(stmt.get(), 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, DB_NAME_SIZE, 0,
                                           (SQLPOINTER)wide.c_str(), 0, &length)) &&
            SQL_SUCCEEDED(SQLExecDirectW(
                stmt.get(), (SQLWCHAR *)StrToWide("select count(*) from pg_database where datname = ?").c_str(),
                SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(stmt.get())) &&
            SQL_SUCCEEDED(SQLGetData(stmt.get(), 1, SQL_C_SLONG, &found, 0, &foundLength));
        cause = asked && found == 0 ? DB_CONN_NO_DATABASE : DB_CONN_REFUSED;
        db_dropconn(slot);
    } else {
        cause = db_serverreachable() ? DB_CONN_REFUSED : DB_CONN_UNREACHABLE;
    }
    g_dbStatus = failure;
    return cause;
}

int db_connfailure() { return g_dbStatus.connFailure; }

// A connection that failed: the database and the data source section (RELVAN says it on one line).
static void DbAccessFailed(const char *database, const char *section)
{
    if (db_isrelvan())
        MsgInfo("DATA-BASE", "データベース“%s” にアクセスできません。(%s)", database, section);
    else
        MsgInfo("DATA-BASE", "データベース“%s” にアクセスできません。\n(%s)", database, section);
}

int db_drvconnect(int handle, const char *folder)
{
    DbSlot &slot = DbSlotOf(handle);
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    slot.connected = 0;
    if (slot.kind == DB_KIND_ANYWHERE) {
        StrCopy(g_dbSet.loguser, DB_NAME_SIZE, g_dbSet.sbanyuid);
        StrCopy(g_dbSet.logpass, DB_NAME_SIZE, g_dbSet.sbanypwd);
    }
    char path[DB_NAME_SIZE * 2];
    db_dbpath(path, sizeof path, folder, slot.database);
    db_chkdsn(handle, folder, path);
    char section[DB_NAME_SIZE * 2];
    db_dsnname(section, sizeof section, path);

    static char connect[DB_CONNSTR_SIZE];
    connect[0] = '\0';
    int built = -1;
    if (slot.kind == DB_KIND_SERVER) {
        built = db_serverstring(connect, sizeof connect, slot.database);
    } else if (slot.kind == DB_KIND_JET || slot.kind == DB_KIND_ANYWHERE) {
        // The file driver creates a missing database file when it connects; it has no login, so no user
        // or password goes into its string.
        char file[DB_NAME_SIZE * 2 + 8], host[MAX_PATH * 2];
        db_dbfile(file, sizeof file, path, slot.kind);
        // The file driver fails only at the first statement when it cannot make the file: a folder that
        // does not exist is refused here, as the connect would have been.
        DWORD attributes = folder[0] ? GetFileAttributesA(folder) : FILE_ATTRIBUTE_DIRECTORY;
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            built = -1;
        else
            built = DbHostPath(host, sizeof host, file) |
                    DbConnValue(connect, sizeof connect, "Driver", DB_FILE_DRIVER) |
                    DbConnPlain(connect, sizeof connect, "Database", host) |
                    DbConnPlain(connect, sizeof connect, "Timeout", DB_FILE_BUSY_WAIT);
    }
    SQLRETURN rc = SQL_ERROR;
    g_dbStatus.connFailure = DB_CONN_OK;
    if (built != 0 || db_connectwith(handle, connect, section, &rc) != 0) {
        g_dbStatus.connFailure = DB_CONN_OTHER;
        if (slot.kind == DB_KIND_SERVER && built == 0) {
            g_dbStatus.connFailure = db_classifyfailure(handle);
            if (g_dbStatus.connFailure == DB_CONN_NO_DATABASE)
                return db_mkdatabase(handle);
            // The detail says which of the two it was, in place of the file kinds' driver section.
            if (g_dbStatus.connFailure == DB_CONN_UNREACHABLE)
                snprintf(section, sizeof section, "サーバー“%s”に接続できません", g_dbSet.server);
            else if (g_dbStatus.connFailure == DB_CONN_REFUSED)
                snprintf(section, sizeof section, "サーバー“%s”がログイン“%s”を受け付けません", g_dbSet.server,
                         g_dbSet.mssqluid);
        }
        DbAccessFailed(slot.database, section);
        return -1;
    }
    return 0;
}

int db_mkdatabase(int handle)
{
    DbSlot &slot = DbSlotOf(handle);
    int size = strcmp(slot.database, "ADDDBS") == 0 || strcmp(slot.database, "adddbs") == 0 ? 20 : 3;
    char name[DB_QUOTED_SIZE];
    DbQuoteIdent(name, sizeof name, slot.kind, slot.database);
    int answer;
    if (g_dbSet.version == 7) {
        answer = MsgYesNo("", "データベース“%s”を作成しますか？ 〔サーバー：%s〕", slot.database, g_dbSet.server);
        snprintf(g_dbScratch, DB_SQL_SIZE, "create database %s", name);
    } else {
        answer = MsgYesNo(
            "",
            "データベース“%s”を作成しますか？ "
            "〔サーバー：%s〕\n\n（データサイズ：%dMB／ログサイズ：%dMB）\n\n〔ﾃﾞｰﾀﾍﾞｰｽ･ﾃﾞﾊﾞｲｽ=%s／ﾛｸﾞﾃﾞﾊﾞｲｽ=%s〕",
            slot.database, g_dbSet.server, size, size / 2, g_dbSet.dbsdev, g_dbSet.logdev);
        snprintf(g_dbScratch, DB_SQL_SIZE, "create database %s on %s=%d log on %s=%d", name, g_dbSet.dbsdev, size,
                 g_dbSet.logdev, size / 2);
    }
    if (answer != IDYES)
        return -1;
    // The statement runs on the server's own database; then the slot connects to the new one.
    char connect[DB_CONNSTR_SIZE];
    SQLRETURN rc;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (db_serverstring(connect, sizeof connect, "postgres") == 0 && db_connectwith(handle, connect, "", &rc) == 0) {
        db_runsql(handle, g_dbScratch, 1);
        db_dropconn(slot);
    }
    SetCursor(previous);
    if (db_serverstring(connect, sizeof connect, slot.database) != 0 || db_connectwith(handle, connect, "", &rc) != 0) {
        DbAccessFailed(slot.database, slot.database);
        return -1;
    }
    return 0;
}

// Releases what a connect made, silently; used when an open fails after connecting.
void DbDropConnection(int handle)
{
    DbRowsFree(handle);
    DbPrepFree(handle);
    db_dropconn(DbSlotOf(handle));
}
