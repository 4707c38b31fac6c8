// One forward pass over the rows of a caller's SELECT on a slot's connection, each column handed over as text:
// for readers that take many rows once (counting) and need no record buffer, row identity or positioning.
#include "db/db.h"
#include "common/str.h"
#include "db/db_int.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Rows fetched per call: each ODBC call crosses to the driver, so a pass over many rows takes them in blocks.
constexpr int SCAN_BLOCK = 128;

// Bytes of a UTF-8 value of DB_SCAN_VALUE_SIZE - 1 characters and its end.
constexpr int SCAN_UTF8_SIZE = 3 * (DB_SCAN_VALUE_SIZE - 1) + 1;

// One result column, bound for a block of rows: as UTF-16 text, as the file driver's own UTF-8 text, or as a
// number that keeps the text form the system prints.
struct ScanColumn {
    SQLSMALLINT type;
    char form;                 // 't' UTF-16 text, 'u' UTF-8 text, 'w' whole number, 'r' real number
    std::vector<wchar_t> text; // SCAN_BLOCK values of DB_SCAN_VALUE_SIZE characters
    std::vector<char> utf8;    // SCAN_BLOCK values of SCAN_UTF8_SIZE bytes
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

// UTF-8 to Shift-JIS, cut at DB_SCAN_VALUE_SIZE - 1 characters as the UTF-16 form is; length: the bytes of
// the whole value. Plain ASCII stays where the driver put it (most answers are codes); else out holds it.
const char *ScanUtf8(char *out, size_t size, char *text, SQLLEN length)
{
    // Longer than the buffer, or of a length not told: what the buffer holds.
    SQLLEN kept = length < 0 || length > SCAN_UTF8_SIZE - 1 ? (SQLLEN)strlen(text) : length;
    SQLLEN i = 0;
    while (i < kept && (unsigned char)text[i] < 0x80)
        i++;
    if (i == kept && kept <= DB_SCAN_VALUE_SIZE - 1) {
        text[kept] = '\0';
        return text;
    }
    // The buffer holds 255 whole characters of three bytes at most before a cut, so the cap at 255 characters
    // also drops a character the cut went through.
    wchar_t wide[DB_SCAN_VALUE_SIZE];
    int n = MultiByteToWideChar(CP_UTF8, 0, text, (int)kept, wide, DB_SCAN_VALUE_SIZE);
    if (n == 0 && kept > 0) { // longer in UTF-16 than the value may be: its first characters
        std::vector<wchar_t> whole(kept);
        n = std::min(MultiByteToWideChar(CP_UTF8, 0, text, (int)kept, whole.data(), (int)kept), DB_SCAN_VALUE_SIZE - 1);
        std::copy(whole.begin(), whole.begin() + n, wide);
    }
    wide[std::min(n, DB_SCAN_VALUE_SIZE - 1)] = L'\0';
    out[WideCharToMultiByte(932, 0, wide, -1, out, (int)size - 1, nullptr, nullptr)] = '\0';
    return out;
}

// The drivers read a whole result into memory when its statement runs, unless their connection is made to
// take the rows as they are fetched: the file driver stepping through them (for a forward read outside a
// transaction), the server's driver fetching blocks through a cursor. A whole result of many rows costs
// an allocation per value, and the server's several times the reading of it. Passes outside the slot's
// transaction read through such a connection to the same database: on a file database made at the first
// pass and closed with the slot's own; on the server taken from the kept connections and given back after
// the pass, which leaves no cursor or transaction open. Inside its transaction, whose writes only it sees,
// or when the other cannot be made, the slot's own connection serves; on the server only a pass over many
// rows (db_scanmany) takes another connection, as a small one would wait longer for it than it reads.
constexpr const char *SCAN_SERVER_FETCH = "4096"; // rows per block a server cursor fetches

struct ScanLink {
    SQLHDBC hdbc = SQL_NULL_HDBC;
    std::string keep; // a server connection's string: the connection is kept for reuse after the pass
    ScanLink() = default;
    ScanLink(const ScanLink &) = delete;
    ScanLink &operator=(const ScanLink &) = delete;
    ~ScanLink()
    {
        if (!keep.empty())
            DbPoolKeep(hdbc, keep.c_str());
    }
};

void ScanConnection(DbSlot &slot, bool many, ScanLink &link)
{
    link.hdbc = slot.hdbc;
    bool server = slot.kind == DB_KIND_SERVER && many;
    if ((!DbRowsKind(slot.kind) && !server) || slot.inTran || !slot.connect[0])
        return;
    if (slot.scanHdbc) {
        link.hdbc = slot.scanHdbc;
        return;
    }
    char connect[DB_CONNSTR_SIZE];
    if (StrCopy(connect, sizeof connect, slot.connect) != 0)
        return;
    if (server ? DbConnPlain(connect, sizeof connect, "UseDeclareFetch", "1") != 0 ||
                     DbConnPlain(connect, sizeof connect, "Fetch", SCAN_SERVER_FETCH) != 0
               : DbConnPlain(connect, sizeof connect, "StepAPI", "1") != 0)
        return;
    SQLHDBC hdbc = server ? DbPoolTake(connect) : SQL_NULL_HDBC;
    if (!hdbc) {
        if (SQLAllocConnect(g_dbEnv, &hdbc) != SQL_SUCCESS)
            return;
        if (!SQL_SUCCEEDED(DbDriverConnect(hdbc, nullptr, connect, !server))) {
            SQLFreeConnect(hdbc);
            return;
        }
    }
    link.hdbc = hdbc;
    if (server)
        link.keep = connect;
    else
        slot.scanHdbc = hdbc;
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

static int DbScan(int handle, const char *select, bool many, DbScanNames names, DbScanRow row, void *context);

int db_scanrows(int handle, const char *select, DbScanRow row, void *context)
{
    return DbScan(handle, select, false, nullptr, row, context);
}

int db_scanmany(int handle, const char *select, DbScanRow row, void *context)
{
    return DbScan(handle, select, true, nullptr, row, context);
}

int db_scannamed(int handle, const char *select, DbScanNames names, DbScanRow row, void *context)
{
    return DbScan(handle, select, false, names, row, context);
}

static int DbScan(int handle, const char *select, bool many, DbScanNames names, DbScanRow row, void *context)
{
    // A connected slot (phase 2) serves as well as one with its own SELECT.
    if (!DbValid(handle) || g_dbSlots[handle].phase < 2)
        return db_isopen(handle), -1;
    DbSlot &slot = g_dbSlots[handle];
    ScanLink link;
    ScanConnection(slot, many, link);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQLAllocStmt(link.hdbc, &stmt) != SQL_SUCCESS)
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
    // The file driver hands text over as its UTF-8 bytes when asked for narrow text, saving a conversion
    // and an allocation per value; the server's driver would convert to the host's own character set.
    bool utf8 = DbRowsKind(slot.kind);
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
        col.form = IsWhole(col.type) ? 'w' : IsReal(col.type) ? 'r' : utf8 ? 'u' : 't';
        if (col.form == 'w') {
            col.whole.resize(block);
            SQLBindCol(stmt, c + 1, SQL_C_SLONG, col.whole.data(), sizeof(long), col.length.data());
        } else if (col.form == 'r') {
            col.real.resize(block);
            SQLBindCol(stmt, c + 1, SQL_C_DOUBLE, col.real.data(), sizeof(double), col.length.data());
        } else if (col.form == 'u') {
            col.utf8.resize((size_t)block * SCAN_UTF8_SIZE);
            SQLBindCol(stmt, c + 1, SQL_C_CHAR, col.utf8.data(), SCAN_UTF8_SIZE, col.length.data());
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
                else if (col.form == 'u')
                    values[c] = ScanUtf8(out, size, &col.utf8[r * SCAN_UTF8_SIZE], col.length[r]);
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
