// Server connections kept after their table closes, for the next open of the same database: a new one
// costs the server's login, the driver's own set-up queries and the layer's lock wait, each a round trip.
// A kept connection holds no statement and no transaction; it is checked by one statement when taken
// again, closed after DB_POOL_IDLE_MS unused, when the layer ends, and before any database is dropped
// (the server refuses to drop a database in use, or ends the connections that use it).
#include "common/str.h"
#include "db/db_int.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Join mode takes turns over about 11 connections (each source's table and its pass's cursor connection, the
// answer and survey databases): with fewer entries each keep pushed out the one wanted next.
constexpr int DB_POOL_SIZE = 12;
constexpr DWORD DB_POOL_IDLE_MS = 10000;

struct DbPooled {
    SQLHDBC hdbc = SQL_NULL_HDBC;
    std::string connect; // the connection string it was made with: only the same one takes it
    DWORD since = 0;
};
DbPooled s_pool[DB_POOL_SIZE];

void DbPoolClose(DbPooled &entry)
{
    if (!entry.hdbc)
        return;
    SQLDisconnect(entry.hdbc);
    SQLFreeConnect(entry.hdbc);
    entry.hdbc = SQL_NULL_HDBC;
    entry.connect.clear();
}

void DbPoolCloseIdle()
{
    DWORD now = GetTickCount();
    for (DbPooled &entry : s_pool)
        if (entry.hdbc && now - entry.since > DB_POOL_IDLE_MS)
            DbPoolClose(entry);
}
} // namespace

SQLHDBC DbPoolTake(const char *connect)
{
    DbPoolCloseIdle();
    for (DbPooled &entry : s_pool) {
        if (!entry.hdbc || entry.connect != connect)
            continue;
        SQLHDBC hdbc = entry.hdbc;
        entry.hdbc = SQL_NULL_HDBC;
        entry.connect.clear();
        // The check is the lock wait the layer sets on each server connection: a connection the server
        // has ended since fails it and is replaced by a new one.
        if (DbSetLockWait(hdbc))
            return hdbc;
        SQLDisconnect(hdbc);
        SQLFreeConnect(hdbc);
    }
    return SQL_NULL_HDBC;
}

bool DbPoolHolds(const char *connect)
{
    for (const DbPooled &entry : s_pool)
        if (entry.hdbc && entry.connect == connect)
            return true;
    return false;
}

bool DbSetLockWait(SQLHDBC hdbc)
{
    char sql[64];
    snprintf(sql, sizeof sql, "set lock_timeout = %s", DB_FILE_BUSY_WAIT);
    DbStmt stmt(hdbc);
    return stmt && SQL_SUCCEEDED(DbExecDirect(stmt.get(), sql));
}

void DbPoolKeep(SQLHDBC hdbc, const char *connect)
{
    DbPoolCloseIdle();
    // Kept as a new one is made: nothing left open by a caller that switched its commits off.
    SQLTransact(g_dbEnv, hdbc, SQL_ROLLBACK);
    SQLSetConnectOption(hdbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
    DbPooled *slot = &s_pool[0];
    for (DbPooled &entry : s_pool) {
        if (!entry.hdbc) {
            slot = &entry;
            break;
        }
        if ((LONG)(entry.since - slot->since) < 0) // the longest unused gives way
            slot = &entry;
    }
    DbPoolClose(*slot);
    slot->hdbc = hdbc;
    slot->connect = connect;
    slot->since = GetTickCount();
}

void DbPoolCloseAll()
{
    for (DbPooled &entry : s_pool)
        DbPoolClose(entry);
}

int DbPoolCount()
{
    int n = 0;
    for (const DbPooled &entry : s_pool)
        n += entry.hdbc ? 1 : 0;
    return n;
}

bool DbDropsDatabase(const char *sql)
{
    static const char *const words[] = {"drop", "database"};
    const char *p = sql;
    for (const char *word : words) {
        while (isspace((unsigned char)*p))
            p++;
        size_t n = strlen(word);
        if (_strnicmp(p, word, n) != 0 || (p[n] && !isspace((unsigned char)p[n])))
            return false;
        p += n;
    }
    return true;
}
