// Transactions on a slot's connection: the caller's (db_begintran or db_beginbulk, db_commit, db_rollback)
// and the layer's own over several statements (DbBeginWork, DbEndWork), which inside the caller's become a
// savepoint.
// Owns the slots' transaction flags.
#include "common/msg.h"
#include "db/db_int.h"
#include <cstdio>

static SQLRETURN db_autocommit(DbSlot &slot, bool on)
{
    return SQLSetConnectOption(slot.hdbc, SQL_AUTOCOMMIT, on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
}

// The diagnostic of a failed call on the slot's connection, shown as the error funnel shows any other.
static int db_connfailed(int handle, const char *operation)
{
    DbSlot &slot = g_dbSlots[handle];
    DbReadDiag(SQL_HANDLE_DBC, slot.hdbc);
    char caption[DB_NAME_SIZE * 2];
    snprintf(caption, sizeof caption, "%s [%s]", operation, slot.table);
    MsgInfo(caption, "%s %s (%ld)", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native);
    return -1;
}

// A connected slot (phase 2 or 3); -1 after the message otherwise.
static int db_tranready(int handle)
{
    if (DbValid(handle) && g_dbSlots[handle].phase >= 2 && g_dbSlots[handle].hdbc)
        return 0;
    MsgError("DATA-BASE", "オープン・エラーです。");
    return -1;
}

static int db_begin(int handle, bool bulk)
{
    if (DbValid(handle) && g_dbSlots[handle].kind == DB_KIND_DBLIB)
        return 0; // kind 3 takes every write without effect
    if (db_tranready(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.inTran) {
        MsgInfo("DATA-BASE", "テーブル“%s”のトランザクションは既に開始されています。", slot.table);
        return -1;
    }
    if (!SQL_SUCCEEDED(db_autocommit(slot, false)))
        return db_connfailed(handle, "SQLSetConnectOption()");
    slot.inTran = 1;
    slot.tranWhole = bulk ? 1 : 0;
    slot.writeMark = 0;
    return 0;
}

int db_begintran(int handle) { return db_begin(handle, false); }
int db_beginbulk(int handle) { return db_begin(handle, true); }

// Commits or rolls back the caller's transaction and goes back to committing each write. A commit that
// fails leaves the transaction open, so that nothing is lost: the caller may commit again or roll back.
static int db_endtran(int handle, bool commit)
{
    if (DbValid(handle) && g_dbSlots[handle].kind == DB_KIND_DBLIB)
        return 0;
    if (db_tranready(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (!slot.inTran) {
        if (commit)
            return 0; // every write was committed when it was made
        MsgInfo("DATA-BASE", "テーブル“%s”のトランザクションは開始されていません。", slot.table);
        return -1;
    }
    if (slot.hstmt)
        SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    // A bulk transaction with a failed write is never committed in part (the server would end it undone
    // without a word): it is rolled back; the failed write has given its message.
    bool spoiled = commit && slot.tranWhole == 2;
    if (!SQL_SUCCEEDED(SQLTransact(g_dbEnv, slot.hdbc, commit && !spoiled ? SQL_COMMIT : SQL_ROLLBACK)))
        return db_connfailed(handle, "SQLTransact()");
    slot.inTran = 0;
    slot.tranWhole = 0;
    slot.writeMark = 0;
    if (!SQL_SUCCEEDED(db_autocommit(slot, true)))
        return db_connfailed(handle, "SQLSetConnectOption()");
    return spoiled ? -1 : 0;
}

int db_commit(int handle) { return db_endtran(handle, true); }
int db_rollback(int handle) { return db_endtran(handle, false); }

void DbDropTran(DbSlot &slot)
{
    if (!slot.inTran)
        return;
    slot.inTran = 0;
    slot.tranWhole = 0;
    slot.writeMark = 0;
    if (slot.hdbc) {
        SQLTransact(g_dbEnv, slot.hdbc, SQL_ROLLBACK);
        db_autocommit(slot, true);
    }
}

// Runs a statement of the transaction on its own statement handle, so that the slot's cursor stays open.
static void db_transtmt(DbSlot &slot, const char *sql)
{
    DbStmt stmt(slot.hdbc);
    if (stmt)
        DbExecDirect(stmt.get(), sql);
}

// On the server a failed statement spoils the whole transaction: each write of the caller's transaction
// goes under a savepoint, undone alone when it fails. A write's savepoint is released only with the next
// write's, in the one statement that sets that one (the commit releases the last): a round trip less a write.
int DbGuardWrite(int handle, int step)
{
    DbSlot &slot = g_dbSlots[handle];
    if (!slot.inTran)
        return 0;
    if (slot.tranWhole) {
        if (step < 0)
            slot.tranWhole = 2;
        return 0;
    }
    if (slot.kind != DB_KIND_SERVER)
        return 0;
    if (step == 0) {
        db_transtmt(slot, slot.writeMark ? "release savepoint db_write;savepoint db_write" : "savepoint db_write");
        slot.writeMark = 0;
        return 0;
    }
    if (step < 0)
        db_transtmt(slot, "rollback to savepoint db_write;release savepoint db_write");
    else
        slot.writeMark = 1;
    return 0;
}

// ---- The layer's own work of several statements ----

static const char *const WORK_SAVEPOINT = "db_work";

void DbBeginWork(int handle)
{
    DbSlot &slot = g_dbSlots[handle];
    if (slot.inTran) {
        // A write's savepoint still waiting goes first: released later, it would take the work's with it.
        char sql[96];
        snprintf(sql, sizeof sql, "%ssavepoint %s", slot.writeMark ? "release savepoint db_write;" : "",
                 WORK_SAVEPOINT);
        db_transtmt(slot, sql);
        slot.writeMark = 0;
        return;
    }
    db_autocommit(slot, false);
}

int DbEndWork(int handle, bool commit)
{
    DbSlot &slot = g_dbSlots[handle];
    SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    if (slot.inTran) {
        // Inside the caller's transaction the work is undone back to its savepoint; the caller's commit
        // or rollback decides the rest.
        char sql[64];
        if (!commit) {
            snprintf(sql, sizeof sql, "rollback to savepoint %s", WORK_SAVEPOINT);
            db_transtmt(slot, sql);
        }
        snprintf(sql, sizeof sql, "release savepoint %s", WORK_SAVEPOINT);
        db_transtmt(slot, sql);
        slot.writeMark = 0; // the writes' savepoints inside the work went with it
        return 0;
    }
    SQLRETURN rc = SQLTransact(g_dbEnv, slot.hdbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    if (commit && !SQL_SUCCEEDED(rc)) {
        db_connfailed(handle, "SQLTransact()");
        SQLTransact(g_dbEnv, slot.hdbc, SQL_ROLLBACK);
        db_autocommit(slot, true);
        return -1;
    }
    db_autocommit(slot, true);
    return 0;
}
