// One forward pass over the rows of a caller's SELECT on a slot's connection, each column handed over as text:
// for readers that take many rows once (counting) and need no record buffer, row identity or positioning.
#include "db/db.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Rows fetched per call: each ODBC call crosses to the driver, so a pass over many rows takes them in blocks.
constexpr int SCAN_BLOCK = 128;

// One result column, bound for a block of rows: as UTF-16 text, or as a number that keeps the text form the
// system prints.
struct ScanColumn {
    SQLSMALLINT type;
    char form;                 // 't' text, 'w' whole number, 'r' real number
    std::vector<wchar_t> text; // SCAN_BLOCK values of DB_SCAN_VALUE_SIZE characters
    std::vector<long> whole;
    std::vector<double> real;
    std::vector<SQLLEN> length;
};

bool IsWhole(SQLSMALLINT t) { return t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_TINYINT || t == SQL_BIT; }
bool IsReal(SQLSMALLINT t)
{
    return t == SQL_REAL || t == SQL_FLOAT || t == SQL_DOUBLE || t == SQL_NUMERIC || t == SQL_DECIMAL ||
           t == SQL_BIGINT;
}

// UTF-16 to Shift-JIS; plain ASCII is copied as it is (most answers are codes).
void ScanText(char *out, size_t size, const wchar_t *text)
{
    size_t i = 0;
    while (text[i] && text[i] < 0x80 && i + 1 < size) {
        out[i] = (char)text[i];
        i++;
    }
    if (!text[i]) {
        out[i] = '\0';
        return;
    }
    out[WideCharToMultiByte(932, 0, text, -1, out, (int)size - 1, nullptr, nullptr)] = '\0';
}

// The file driver reads a whole result into memory when its statement runs, unless its connection is
// made to step through the rows as they are fetched (which it does for a forward read outside a
// transaction only). Passes on a file database read through such a connection of the slot's, to the same
// file, made at the first pass and closed with the slot's own; the slot's own connection serves inside
// its transaction, whose writes only it sees, or when the other cannot be made.
SQLHDBC ScanConnection(DbSlot &slot)
{
    if (!DbRowsKind(slot.kind) || slot.inTran || !slot.connect[0])
        return slot.hdbc;
    if (slot.scanHdbc)
        return slot.scanHdbc;
    char connect[DB_CONNSTR_SIZE];
    SQLHDBC hdbc = SQL_NULL_HDBC;
    if (StrCopy(connect, sizeof connect, slot.connect) != 0 ||
        DbConnPlain(connect, sizeof connect, "StepAPI", "1") != 0 || SQLAllocConnect(g_dbEnv, &hdbc) != SQL_SUCCESS)
        return slot.hdbc;
    if (!SQL_SUCCEEDED(DbDriverConnect(hdbc, nullptr, connect, true))) {
        SQLFreeConnect(hdbc);
        return slot.hdbc;
    }
    slot.scanHdbc = hdbc;
    return hdbc;
}
} // namespace

void DbScanFree(DbSlot &slot)
{
    if (!slot.scanHdbc)
        return;
    SQLDisconnect(slot.scanHdbc);
    SQLFreeConnect(slot.scanHdbc);
    slot.scanHdbc = SQL_NULL_HDBC;
}

int db_scanrows(int handle, const char *select, DbScanRow row, void *context)
{
    return db_scannamed(handle, select, nullptr, row, context);
}

int db_scannamed(int handle, const char *select, DbScanNames names, DbScanRow row, void *context)
{
    // A connected slot (phase 2) serves as well as one with its own SELECT.
    if (!DbValid(handle) || g_dbSlots[handle].phase < 2)
        return db_isopen(handle), -1;
    DbSlot &slot = g_dbSlots[handle];
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQLAllocStmt(ScanConnection(slot), &stmt) != SQL_SUCCESS)
        return -1;
    SQLRETURN rc = DbExecDirect(stmt, select);
    SQLSMALLINT count = 0;
    if (SQL_SUCCEEDED(rc))
        rc = SQLNumResultCols(stmt, &count);
    if (!SQL_SUCCEEDED(rc)) {
        DbReadDiag(SQL_HANDLE_STMT, stmt);
        SQLFreeStmt(stmt, SQL_DROP);
        DbDecideRead(handle, "db_scanrows()");
        return -1;
    }
    SQLULEN fetched = 0;
    int block = SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)SCAN_BLOCK, 0)) &&
                        SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0))
                    ? SCAN_BLOCK
                    : 1;
    if (block == 1)
        fetched = 1;
    std::vector<ScanColumn> columns(count);
    std::vector<std::string> named(count);
    for (SQLSMALLINT c = 0; c < count; c++) {
        ScanColumn &col = columns[c];
        char name[DB_COLNAME_SIZE];
        SQLULEN size = 0;
        DbDescribe(stmt, c + 1, name, sizeof name, &col.type, &size);
        DbColumnName(name, slot.kind);
        named[c] = name;
        col.length.resize(block);
        col.form = IsWhole(col.type) ? 'w' : IsReal(col.type) ? 'r' : 't';
        if (col.form == 'w') {
            col.whole.resize(block);
            SQLBindCol(stmt, c + 1, SQL_C_SLONG, col.whole.data(), sizeof(long), col.length.data());
        } else if (col.form == 'r') {
            col.real.resize(block);
            SQLBindCol(stmt, c + 1, SQL_C_DOUBLE, col.real.data(), sizeof(double), col.length.data());
        } else {
            col.text.resize((size_t)block * DB_SCAN_VALUE_SIZE);
            SQLBindCol(stmt, c + 1, SQL_C_WCHAR, col.text.data(), DB_SCAN_VALUE_SIZE * sizeof(wchar_t),
                       col.length.data());
        }
    }
    std::vector<std::vector<char>> texts(count, std::vector<char>(2 * DB_SCAN_VALUE_SIZE + 1));
    std::vector<const char *> values(count);
    if (names) {
        for (SQLSMALLINT c = 0; c < count; c++)
            values[c] = named[c].c_str();
        names(context, values.data(), count);
    }
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt))) {
        for (SQLULEN r = 0; r < fetched; r++) {
            for (SQLSMALLINT c = 0; c < count; c++) {
                ScanColumn &col = columns[c];
                char *out = texts[c].data();
                size_t size = texts[c].size();
                values[c] = out;
                if (col.length[r] == SQL_NULL_DATA)
                    out[0] = '\0';
                else if (col.form == 't')
                    ScanText(out, size, &col.text[r * DB_SCAN_VALUE_SIZE]);
                else if (col.form == 'w')
                    snprintf(out, size, "%ld", col.whole[r]);
                else
                    snprintf(out, size, "%.15g", col.real[r]); // whole values without decimals, fractions kept
            }
            row(context, values.data(), count);
        }
    }
    bool failed = rc != SQL_NO_DATA;
    if (failed)
        DbReadDiag(SQL_HANDLE_STMT, stmt);
    SQLFreeStmt(stmt, SQL_DROP);
    if (failed)
        DbDecideRead(handle, "db_scanrows()");
    return failed ? -1 : 0;
}
