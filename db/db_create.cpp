// Creating a missing table from its definition slot: CREATE TABLE, one index per key, and the release
// of definition slots. Reads definition slots; runs statements through db_runsql.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>
#include <string>

// A 32-bit FNV-1a hash of a name.
static unsigned db_namehash(const char *name)
{
    unsigned hash = 2166136261u;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++)
        hash = (hash ^ *p) * 16777619u;
    return hash;
}

int DbIndexName(char *dest, size_t size, int kind, const char *table, int key)
{
    char name[DB_NAME_SIZE + 32];
    snprintf(name, sizeof name, "%s_idx%d", table, key);
    if (kind == DB_KIND_SERVER && DbServerBytes(name) > DB_SERVER_NAME_BYTES) {
        // The server would cut the name, and two tables of one beginning would share their indexes' names:
        // the table's beginning (whole characters) and a hash of all of it.
        char tail[32];
        snprintf(tail, sizeof tail, "_%08x_idx%d", db_namehash(table), key);
        std::string prefix;
        for (int i = 0; table[i];) {
            int n = StrIsLead((unsigned char)table[i]) && table[i + 1] ? 2 : 1;
            std::string longer = prefix + std::string(table + i, n);
            if (DbServerBytes((longer + tail).c_str()) > DB_SERVER_NAME_BYTES)
                break;
            prefix = longer;
            i += n;
        }
        snprintf(name, sizeof name, "%s%s", prefix.c_str(), tail);
    }
    return DbQuoteIdent(dest, size, kind, name);
}

// The column text of one field. The file databases here keep the declared width only for varchar, so
// text columns are varchar on every kind; numbers keep the kind's own words.
int DbColumnType(char *dest, size_t size, int kind, int type, int width)
{
    const bool jet = kind == DB_KIND_JET || kind == DB_KIND_ANYWHERE;
    switch (type) {
    case DB_TEXT:
        return DbAppend(dest, size, "varchar(%d)", width > 0 ? width : 1);
    case DB_CHAR:
        return DbAppend(dest, size, "varchar(1)");
    case DB_SHORT:
        return DbAppend(dest, size, "smallint");
    case DB_DOUBLE:
        return DbAppend(dest, size, "%s", jet ? "double" : "float");
    case DB_LONG:
        return DbAppend(dest, size, "int");
    }
    return -1;
}

int DbColumnText(char *dest, size_t size, int kind, const char *name, int type, int width)
{
    char column[DB_QUOTED_SIZE];
    if (DbQuoteIdent(column, sizeof column, kind, name) != 0 || DbAppend(dest, size, "%s ", column) != 0)
        return -1;
    return DbColumnType(dest, size, kind, type, width);
}

static int db_coltext(char *dest, size_t size, int kind, const DbField &f)
{
    return DbColumnText(dest, size, kind, f.name + 2, f.type, f.width); // without the slot prefix
}

// Appends a key's comma-separated fields to the scratch SQL as quoted columns: 0, or nonzero when a name
// cannot be quoted or the statement does not fit.
static int db_keycolumns(int kind, const char *fields)
{
    int rc = 0;
    for (int start = 0, n = (int)strlen(fields); start < n;) {
        int end = start;
        while (end < n && fields[end] != ',')
            end++;
        char field[DB_KEYFLD_SIZE], column[DB_QUOTED_SIZE];
        snprintf(field, sizeof field, "%.*s", end - start, fields + start);
        rc |= DbQuoteIdent(column, sizeof column, kind, field);
        rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, "%s%s", start ? "," : "", column);
        start = end + 1;
    }
    return rc;
}

static int db_indexsql(int handle, int key);

int db_create(int handle, const char *table)
{
    DbSlot &slot = g_dbSlots[handle];
    for (int e = slot.first; e >= 1 && e <= slot.last; e++)
        if (DbServerName(slot.kind, g_dbFields[e].name + 2) != 0)
            return -1;
    char quoted[DB_QUOTED_SIZE];
    DbQuoteIdent(quoted, sizeof quoted, slot.kind, table);
    snprintf(g_dbScratch, DB_SQL_SIZE, "create table %s (", quoted);
    int rc = 0;
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        rc |= db_coltext(g_dbScratch, DB_SQL_SIZE, slot.kind, g_dbFields[e]);
        if (e < slot.last)
            rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, ",");
    }
    // Key 0 is the primary key on every kind: positioned updates and deletes need one here. A
    // definition without keys gets no primary key rather than an empty one.
    char fields[DB_KEYFLD_SIZE], qualified[DB_QKEYFLD_SIZE];
    if (db_keyfields(handle, 1, fields, qualified) == 0) {
        rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, " , primary key (");
        rc |= db_keycolumns(slot.kind, fields);
        rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, ")");
    }
    rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, ")");
    if (rc != 0) {
        MsgInfo("DATA-BASE", "[%s]", g_dbScratch);
        return -1;
    }
    // The table and its indexes are made together or not at all: a table left without its indexes
    // would never be made again.
    DbBeginWork(handle);
    int result = DbStep(handle, 1, g_dbScratch, true);
    if (result != 0) {
        DbEndWork(handle, false);
        return result == 1 ? 0 : -1; // 1: the table exists, and no index is made either
    }
    for (int k = 0; k < slot.keycount; k++) {
        if (db_indexsql(handle, k) < 0 || (g_dbScratch[0] && DbStep(handle, k + 2, g_dbScratch, false) != 0)) {
            DbEndWork(handle, false);
            return -1;
        }
    }
    return DbEndWork(handle, true);
}

// Builds the statement of key k's index into the scratch SQL (empty for key 0, the primary key).
// 0, or -1 after the message for a key that does not exist or a statement that does not fit.
static int db_indexsql(int handle, int key)
{
    DbSlot &slot = g_dbSlots[handle];
    g_dbScratch[0] = '\0';
    char fields[DB_KEYFLD_SIZE], qualified[DB_QKEYFLD_SIZE];
    if (db_keyfields(handle, key + 1, fields, qualified) != 0) {
        MsgInfo("DATA-BASE", "%d 番のｲﾝﾃﾞｯｸｽは存在しません。", key);
        return -1;
    }
    if (key == 0)
        return 0; // key 0 is the table's primary key
    char table[DB_QUOTED_SIZE], index[DB_QUOTED_SIZE + 16];
    int rc = DbQuoteIdent(table, sizeof table, slot.kind, slot.table) |
             DbIndexName(index, sizeof index, slot.kind, slot.table, key);
    rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, "create index %s on %s(", index, table);
    rc |= db_keycolumns(slot.kind, fields);
    rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, ")");
    if (rc != 0) {
        MsgInfo("DATA-BASE", "[%s]", g_dbScratch);
        return -1;
    }
    return 0;
}

int db_mkindex(int handle, int key)
{
    if (db_indexsql(handle, key) != 0)
        return -1;
    if (!g_dbScratch[0])
        return 0;
    return db_runsql(handle, g_dbScratch, 0) == -1 ? -1 : 0; // 1: the index is there already
}

int db_relcreated(int handle)
{
    if (!DbValid(handle) || g_dbSlots[handle].state == -9)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.state != 1)
        return 0;
    if (slot.phase == 0)
        return -1;
    int result = 0;
    // The statements made on the connection go before it, as with a closed table: none is left to the slot's
    // next table.
    DbRowsFree(handle);
    DbPrepFree(handle);
    if (slot.kind != DB_KIND_DBLIB) {
        DbScanFree(slot);
        DbDropTran(slot);
        if (slot.hstmt && SQLFreeStmt(slot.hstmt, SQL_DROP) != SQL_SUCCESS && db_sqlerror(handle, "SQLFreeStmt()"))
            result = -1;
        slot.hstmt = SQL_NULL_HSTMT;
        if (slot.connected && SQLDisconnect(slot.hdbc) != SQL_SUCCESS && db_sqlerror(handle, "SQLDisconnect()"))
            result = -1;
        if (slot.hdbc && SQLFreeConnect(slot.hdbc) != SQL_SUCCESS && db_sqlerror(handle, "SQLFreeConnect()"))
            result = -1;
        slot.hdbc = SQL_NULL_HDBC;
        slot.connected = 0;
    }
    slot.phase = 0;
    return result;
}

int db_freeslot(int handle)
{
    if (!DbValid(handle))
        return handle;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.state == 1 || slot.state == 2) {
        DbFreeFields(handle);
        slot.alias[0] = '\0';
    }
    slot.state = -9;
    return handle;
}

int db_createspc(const char *folder, const char *database, const char *table, int kind, const char *spc,
                 const char *section)
{
    int handle = SqlTblSet(section, spc[0] ? spc : table);
    if (handle < 0)
        return -1;
    int result = -1;
    if (db_attach(handle, folder, database, table, kind) == 0 && db_create(handle, table) == 0)
        result = 0;
    // Released the same way whether it worked or not: nothing stays connected.
    g_dbSlots[handle].phase = 1;
    db_relcreated(handle);
    DbDropConnection(handle);
    db_freeslot(handle);
    return result;
}
