// SQL error reporting: the one funnel that reads a diagnostic, decides whether it counts and shows the
// message; db_runsql for every statement run once. Owns the status words (g_dbStatus).
#include "common/msg.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>

int db_laststat() { return g_dbStatus.lastStat; }

// Decides on the diagnostic already read into g_dbStatus.
static int db_decide(int handle, const char *operation)
{
    DbSlot &slot = DbSlotOf(DbValid(handle) ? handle : 0);
    const char *state = g_dbStatus.state;
    long native = g_dbStatus.native;
    auto is = [&](const char *s) { return strcmp(state, s) == 0; };

    // An integrity violation (a key that exists) is not ignored: the statement wrote nothing, and taking it
    // as done would lose the caller's values without a word.
    if (is("S0001") || is("42000"))
        return 0;
    if (is("S0002")) {
        g_dbStatus.tableMissing = -1;
        return -1;
    }
    if (is("S1002"))
        return 0;
    if (is("S0021")) {
        MsgInfo("DATA-BASE",
                "データベース“%s.MDB”にテーブルが作成できません。\n\n項目名が重複している可能性があります。",
                slot.database);
        return -1;
    }
    if (is("01S01")) {
        g_dbStatus.warning = (int)native;
        return 0;
    }
    if (is("00000"))
        return 0;
    if (is("07001") && native == -3010) {
        g_dbStatus.unknownField = -1;
        return 0;
    }
    if (is("37000") && native == -3553) {
        MsgInfo("DATA-BASE",
                "フィールド定義構文エラーです。\n\n「項目名」に、“半角カッコ”または“記号”、“予約語(SQLｷｰﾜｰﾄﾞ等)"
                "”が使用されている可能性があります。\n\n定義されている項目名をチェックしてください。");
        return -1;
    }
    if (is("37000") && native == -3551) {
        MsgInfo("DATA-BASE",
                "テーブル定義構文エラーです。\n\n「テーブル名」に、“半角カッコ”または“記号”や“空白”、“予約語("
                "SQLｷｰﾜｰﾄﾞ等)”が使用されている可能性があります。\n\n定義されているテーブル名をチェックしてください。");
        return -1;
    }
    if (is("S1000")) {
        g_dbStatus.tableInUse = -1;
        MsgInfo("DATA-BASE", "テーブル“%s”は、他のプログラムで使用されていますので、処理を続行できません。",
                slot.table);
        return -1;
    }
    char caption[DB_NAME_SIZE * 2];
    snprintf(caption, sizeof caption, "%s [%s]", operation, slot.table);
    MsgInfo(caption, "%s %s (%ld)", g_dbStatus.message, state, native);
    return -1;
}

int DbDecideRead(int handle, const char *operation)
{
    DbNormalizeState(DbSlotOf(DbValid(handle) ? handle : 0).kind);
    return db_decide(handle, operation);
}

int db_sqlerror(int handle, const char *operation)
{
    DbSlot &slot = DbSlotOf(DbValid(handle) ? handle : 0);
    DbReadDiag(SQL_HANDLE_STMT, slot.hstmt);
    DbNormalizeState(slot.kind);
    return db_decide(handle, operation);
}

// A SELECT (or PRAGMA) changes no row.
static bool db_isquery(const char *sql)
{
    while (*sql == ' ')
        sql++;
    return _strnicmp(sql, "select ", 7) == 0 || _strnicmp(sql, "pragma ", 7) == 0;
}

int db_runsql(int handle, const char *sql, int mode)
{
    g_dbStatus.unknownField = 0;
    g_dbStatus.tableInUse = 0; // a lock is gone once released: it silences one statement's echo only
    DbSlot &slot = DbSlotOf(handle);
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    // A statement run once fills no field: its columns would land in the record buffer (or a row id).
    SQLFreeStmt(slot.hstmt, SQL_UNBIND);
    DbGuardWrite(handle, 0);
    SQLRETURN rc = DbExecDirect(slot.hstmt, sql);
    g_dbStatus.lastRc = rc;
    if (!db_isquery(sql))
        g_dbChanges++;
    DbGuardWrite(handle, SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA ? 1 : -1);
    if (rc == SQL_SUCCESS)
        return 0;
    // A statement that ran and only returned no rows is done (an UPDATE or DELETE that matched nothing).
    if (rc == SQL_NO_DATA)
        return 0;
    bool diagnostic = DbReadDiag(SQL_HANDLE_STMT, slot.hstmt);
    DbNormalizeState(slot.kind);
    // The servers here report notices with their statements; a plain warning (or none) means it ran.
    if (rc == SQL_SUCCESS_WITH_INFO &&
        (!diagnostic || strcmp(g_dbStatus.state, "00000") == 0 ||
         (strncmp(g_dbStatus.state, "01", 2) == 0 && strcmp(g_dbStatus.state, "01S01") != 0)))
        return 0;
    if (mode == 1)
        return -1;
    if (db_decide(handle, "SQLExecDirect()") == 0) {
        if (!g_dbStatus.unknownField)
            return 1;
        MsgInfo("DATA-BASE", "テーブルに存在しないフィールドにアクセスしようとしました。〔%s〕\n\n%s", slot.table, sql);
        return -1;
    }
    if (!g_dbStatus.tableMissing && !g_dbStatus.tableInUse)
        MsgInfo("DATA-BASE", "[%s]", sql);
    return -1;
}
