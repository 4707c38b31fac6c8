// Record writing: adds by a prepared INSERT, updates and deletes of the row read (positioned on the server's
// cursor, by row id on the file databases), statements of the caller, range deletes. Writes through the
// slot's statement and record buffer.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The server's driver takes a positioned update or delete on row 1 of the one-row rowset.
static const SQLUSMALLINT WRITE_ROW = 1;

static const char *const EMPTY_TEXT_HINT =
    "Access側で作成されたテーブル、または、Access側でフィールドの属性が変更された場合、\n\n"
    "「空文字列の許可」が“いいえ”の項目がある場合に、書き込みエラーが発生します。\n\n"
    "Access側で、主キー以外の項目の「空文字列の許可」を“はい”に設定してください。";

// A positioned operation on the slot's cursor; 0, or -1 after the driver's diagnostic.
static int db_setpos(int handle, SQLUSMALLINT operation, const char *text)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    // An add on the server is the file databases' prepared INSERT too: the driver's positioned add ran the
    // slot's SELECT again (all the table's rows) whenever a statement had closed its cursor, then read the
    // added row back, each a round trip.
    if (DbRowsKind(slot.kind) || (operation == SQL_ADD && slot.kind == DB_KIND_SERVER)) {
        DbGuardWrite(handle, 0);
        int rc = DbRowsWrite(handle, operation, text);
        DbGuardWrite(handle, rc == 0 ? 1 : -1); // on the server undoes the failed write; marks a bulk transaction
        return rc;
    }
    if (operation != SQL_DELETE)
        DbRecordToWide(handle);
    DbGuardWrite(handle, 0);
    SQLRETURN rc = SQLSetPos(slot.hstmt, WRITE_ROW, operation, SQL_LOCK_NO_CHANGE);
    g_dbStatus.lastRc = rc;
    if (rc == SQL_SUCCESS)
        return DbGuardWrite(handle, 1);
    DbReadDiag(SQL_HANDLE_STMT, slot.hstmt);
    DbGuardWrite(handle, -1);
    // Anything but success is -1 whatever the funnel decides; a diagnostic it ignores is still shown,
    // so that no failed write goes without a word.
    if (DbDecideRead(handle, text) == 0) {
        char caption[DB_NAME_SIZE * 2];
        snprintf(caption, sizeof caption, "%s [%s]", text, slot.table);
        MsgInfo(caption, "%s %s (%ld)", g_dbStatus.message, g_dbStatus.state, g_dbStatus.native);
    }
    return -1;
}

int db_qwrite(int handle) { return db_setpos(handle, SQL_ADD, "SQLSetPos() [SQL_ADD]"); }

int db_qrewrite(int handle) { return db_setpos(handle, SQL_UPDATE, "MOD SQLSetPos()"); }

int db_qrewrite2(int handle) { return db_qrewrite(handle); }

// The write message, and on the file database the hint about text columns that refuse empty strings.
static int db_writefailed(int handle, const char *format)
{
    const char *table = DbValid(handle) ? g_dbSlots[handle].table : "";
    MsgInfo("", format, table);
    if (DbValid(handle) && g_dbSlots[handle].kind == DB_KIND_JET && g_dbStatus.warning == 89)
        MsgInfo("", "%s", EMPTY_TEXT_HINT);
    return -1;
}

int db_write(int handle)
{
    g_dbStatus.warning = 0;
    if (db_qwrite(handle) == 0)
        return 0;
    return db_writefailed(handle, "“%s”に登録できません。");
}

int db_rewrite(int handle)
{
    g_dbStatus.warning = 0;
    if (db_qrewrite(handle) == 0)
        return 0;
    return db_writefailed(handle, db_isrelvan() ? "%s に登録できません。" : "テーブル“%s”への書き込みができません。");
}

int db_delete(int handle)
{
    if (db_setpos(handle, SQL_DELETE, "SQLSetPos()") != 0)
        return -1;
    db_clear(handle);
    return 0;
}

int db_exec(int handle, const char *sql)
{
    // A connected slot without a SELECT (a view's slot) runs statements too.
    if (db_openstate(handle) != 2 && db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind != DB_KIND_DBLIB && slot.hstmt)
        SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    int rc = db_runsql(handle, sql, 0);
    // A statement that failed with a diagnostic the funnel ignores (1) did not do what the caller asked:
    // it fails too, with the statement shown.
    if (rc == 1)
        MsgInfo("DATA-BASE", "[%s]", sql);
    return rc == 0 ? 0 : -1;
}

int db_rdelete(int handle, const char *low, const char *high, const char *ignored)
{
    (void)ignored;
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    char field[DB_KEYFLD_SIZE], table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE];
    db_lastitem(field, slot.keyflds);
    if (!field[0]) {
        MsgInfo("DATA-BASE", "ｲﾝﾃﾞｯｸｽｷｰNo.%d は定義されていません。", 0);
        return -1;
    }
    static char lowText[DB_SQL_SIZE], highText[DB_SQL_SIZE];
    int rc = DbQuoteIdent(table, sizeof table, slot.kind, slot.table) |
             DbQuoteIdent(column, sizeof column, slot.kind, field) | DbEscapeLiteral(lowText, sizeof lowText, low) |
             DbEscapeLiteral(highText, sizeof highText, high);
    g_dbScratch[0] = '\0';
    rc |= DbAppend(g_dbScratch, DB_SQL_SIZE, "delete from %s where %s>='%s' and %s<='%s'", table, column, lowText,
                   column, highText);
    if (rc != 0) {
        MsgInfo("DATA-BASE", "[%s]", g_dbScratch);
        return -1;
    }
    if (slot.kind != DB_KIND_DBLIB && slot.hstmt)
        SQLFreeStmt(slot.hstmt, SQL_CLOSE);
    return db_runsql(handle, g_dbScratch, 0) == 0 ? 0 : -1;
}

int db_holdrow(int handle, const char *field, const char *value)
{
    if (db_isopen(handle) != 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    if (slot.kind == DB_KIND_DBLIB)
        return 0;
    char table[DB_QUOTED_SIZE], column[DB_QUOTED_SIZE];
    std::vector<char> literal(2 * strlen(value) + 1);
    if (DbQuoteIdent(table, sizeof table, slot.kind, slot.table) != 0 ||
        DbQuoteIdent(column, sizeof column, slot.kind, field) != 0 ||
        DbEscapeLiteral(literal.data(), literal.size(), value) != 0) {
        MsgInfo("DATA-BASE", "[%s.%s='%s']", slot.table, field, value);
        return -1;
    }
    std::string sql = std::string("update ") + table + " set " + column + "=" + column + " where " + column + "='" +
                      literal.data() + "'";
    return db_exec(handle, sql.c_str());
}
