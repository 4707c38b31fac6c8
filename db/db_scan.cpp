// One forward pass over the rows of a caller's SELECT on a slot's connection, each column handed over as text:
// for readers that take many rows once (counting) and need no record buffer, row identity or positioning.
#include "db/db.h"
#include "common/str.h"
#include "db/db_int.h"
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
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
    char form; // 't' UTF-16 text, 'u' UTF-8 text, 'w' whole number, 'r' real number
    // SCAN_BLOCK values of DB_SCAN_VALUE_SIZE characters, or of SCAN_UTF8_SIZE bytes: left uncleared, as a
    // result of a few rows touches little of them
    std::unique_ptr<wchar_t[]> text;
    std::unique_ptr<char[]> utf8;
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

namespace
{
// The reader of a pass: its names and rows, with or without the values' lengths.
struct ScanReader {
    DbScanNames names;
    DbScanRow row;
    DbScanRowSized sized;
    void *context;
};
} // namespace

static int DbScan(int handle, const char *select, bool many, const ScanReader &reader);

int db_scanrows(int handle, const char *select, DbScanRow row, void *context)
{
    return DbScan(handle, select, false, {nullptr, row, nullptr, context});
}

int db_scanmany(int handle, const char *select, DbScanRow row, void *context)
{
    return DbScan(handle, select, true, {nullptr, row, nullptr, context});
}

int db_scanmanysized(int handle, const char *select, DbScanRowSized row, void *context)
{
    return DbScan(handle, select, true, {nullptr, nullptr, row, context});
}

int db_scannamed(int handle, const char *select, DbScanNames names, DbScanRow row, void *context)
{
    return DbScan(handle, select, false, {names, row, nullptr, context});
}

// A pass over many rows takes its text columns packed into one value a row, built by the database: the
// drivers spend most of a read on each value they hand over (a call into the engine, an allocation and
// copies), so that a row of 50 answers costs one value in place of 50; numbers stay columns of their own,
// before the packed one. A file database packs SQL literals joined by commas ('it''s', NULL as NULL), in
// groups (its printf takes at most 100 values); the server packs the row's own text form, whose output is
// built in one step: (a,,"","x,y","say ""hi""") - a NULL nothing, a value quoted when it is empty or holds a
// comma, parenthesis, quote, backslash or space, its quotes and backslashes doubled.
int DbPackedSelect(std::string &sql, int kind, const char *select, const std::vector<std::string> &names,
                   const std::vector<char> &packed)
{
    constexpr int GROUP = 90;
    bool server = kind == DB_KIND_SERVER;
    if (!server && !DbRowsKind(kind))
        return -1;
    std::string numbers, texts, group, format;
    int inGroup = 0;
    auto close = [&]() {
        if (!inGroup)
            return;
        texts += (texts.empty() ? "" : "||','||") + ("printf('" + format + "'" + group + ")");
        group.clear(), format.clear(), inGroup = 0;
    };
    char quoted[DB_QUOTED_SIZE];
    for (size_t c = 0; c < names.size(); c++) {
        if (DbQuoteIdent(quoted, sizeof quoted, kind, names[c].c_str()) != 0)
            return -1;
        for (size_t d = 0; d < c; d++) // a name given twice could not be told apart
            if (_stricmp(names[d].c_str(), names[c].c_str()) == 0)
                return -1;
        if (!packed[c]) {
            numbers += std::string(quoted) + ",";
            continue;
        }
        if (server) {
            texts += (texts.empty() ? "row(" : ",") + std::string(quoted);
            continue;
        }
        group += std::string(",") + quoted;
        format += inGroup ? ",%Q" : "%Q";
        if (++inGroup == GROUP)
            close();
    }
    if (server && !texts.empty())
        texts += ")::text";
    close();
    if (texts.empty())
        return -1;
    sql = "select " + numbers + texts + " from (" + select + ") scan_rows";
    return 0;
}

// Splits a file database's packed value in place into count values, each ended by a zero where its closing
// quote was, with its length and whether it is plain ASCII; false when the value holds another count. *end
// must be writable (the driver's ending zero): it stops the scans for a while.
static bool ScanUnpack(char *text, char *end, int count, char **values, size_t *lengths, char *plain)
{
    char saved = *end;
    *end = '\'';
    char *r = text;
    bool whole = true;
    for (int n = 0; n < count && whole; n++) {
        if (n > 0 && (r >= end || *r++ != ',')) {
            whole = false;
            break;
        }
        if (end - r >= 4 && r[0] == 'N' && r[1] == 'U' && r[2] == 'L' && r[3] == 'L') {
            *r = 0;
            values[n] = r, lengths[n] = 0, plain[n] = 1;
            r += 4;
            continue;
        }
        if (r >= end || *r != '\'') {
            whole = false;
            break;
        }
        char *value = ++r;
        char *w = nullptr; // after a doubled quote the characters move left by one each
        unsigned high = 0;
        while (true) {
            if (!w && end - r >= 8) { // most values are short: their closing quote found in one word
                uint64_t word;
                memcpy(&word, r, sizeof word);
                uint64_t quotes = word ^ 0x2727272727272727ull;
                uint64_t found = (quotes - 0x0101010101010101ull) & ~quotes & 0x8080808080808080ull;
                if (found) {
                    int before = __builtin_ctzll(found) >> 3; // bytes before the first quote
                    high |= (word & ((1ull << (8 * before)) - 1) & 0x8080808080808080ull) ? 0x80u : 0u;
                    r += before;
                }
            }
            if (!w) // up to the closing quote, nothing moved
                while (*r != '\'')
                    high |= (unsigned)*r++;
            if (r >= end) {
                whole = false;
                break;
            }
            if (*r == '\'') {
                if (r + 1 >= end || r[1] != '\'')
                    break;
                if (!w)
                    w = r;
                *w++ = *r;
                r += 2;
                continue;
            }
            high |= (unsigned)*r;
            *w++ = *r++;
        }
        if (!whole)
            break;
        char *stop = w ? w : r;
        *stop = 0;
        values[n] = value, lengths[n] = (size_t)(stop - value), plain[n] = high < 0x80;
        r++;
    }
    *end = saved;
    return whole && r == end;
}

// The same for the server's row text: each value ended by a zero where its comma, closing parenthesis or
// closing quote was.
static bool ScanUnpackRow(wchar_t *text, wchar_t *end, int count, wchar_t **values, size_t *lengths, char *plain)
{
    if (end - text < 2 || text[0] != '(' || end[-1] != ')')
        return false;
    wchar_t *last = end - 1; // the closing parenthesis: no unquoted value goes past it
    wchar_t *r = text + 1;
    for (int n = 0; n < count; n++) {
        wchar_t *value = r, *stop;
        unsigned high = 0;
        if (*r == '"') {
            value = ++r;
            wchar_t *w = r;
            while (true) {
                if (r >= last)
                    return false;
                wchar_t ch = *r;
                if (ch == '"' || ch == '\\') {
                    if (r + 1 < last && r[1] == ch) {
                        *w++ = ch, r += 2;
                        continue;
                    }
                    if (ch == '\\') // every backslash comes doubled
                        return false;
                    r++;
                    break;
                }
                high |= (unsigned)ch;
                *w++ = ch, r++;
            }
            stop = w;
        } else {
            while (*r != ',' && *r != ')')
                high |= (unsigned)*r++;
            stop = r;
        }
        if (n + 1 < count ? r >= last || *r != ',' : r != last)
            return false;
        *stop = 0;
        values[n] = value, lengths[n] = (size_t)(stop - value), plain[n] = high < 0x80;
        r++;
    }
    return true;
}

bool DbUnpack(char *text, char *end, int count, char **values, size_t *lengths, char *plain)
{
    return ScanUnpack(text, end, count, values, lengths, plain);
}

bool DbUnpack(wchar_t *text, wchar_t *end, int count, wchar_t **values, size_t *lengths, char *plain)
{
    return ScanUnpackRow(text, end, count, values, lengths, plain);
}

// Reads the packed value of the row fetched last into buffer from position from on, in pieces of at most
// SCAN_PIECE characters (the driver's time grows with the room it is given), the buffer grown when the value
// outgrows it: its length in characters (bytes of UTF-8, or UTF-16 units), or -1 after a failure (its
// diagnostic left on the statement).
constexpr size_t SCAN_PIECE = 4096;

template <typename Char>
static SQLLEN ScanGetPacked(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, std::vector<Char> &buffer,
                            size_t from = 0)
{
    SQLLEN got = 0;
    while (true) {
        SQLLEN indicator = 0;
        size_t at = from + (size_t)got;
        if (buffer.size() < at + 2)
            buffer.resize(std::max(buffer.size() * 2, at + SCAN_PIECE));
        SQLLEN room = (SQLLEN)std::min(buffer.size() - at, SCAN_PIECE);
        SQLRETURN rc = SQLGetData(stmt, column, type, buffer.data() + at, room * (SQLLEN)sizeof(Char), &indicator);
        if (rc == SQL_NO_DATA)
            return got;
        if (!SQL_SUCCEEDED(rc))
            return -1;
        if (indicator == SQL_NULL_DATA)
            return 0;
        SQLLEN whole = indicator == SQL_NO_TOTAL ? -1 : indicator / (SQLLEN)sizeof(Char);
        if (rc == SQL_SUCCESS || (whole >= 0 && whole < room))
            return got + whole;
        got += room - 1; // the piece ends in its zero
        size_t need = from + (size_t)got + (whole > 0 ? (size_t)whole : 0) + 1;
        if (buffer.size() < need)
            buffer.resize(std::max(buffer.size() * 2, need));
    }
}

namespace
{
// Packed rows handed over behind the fetching: the caller's thread fetches the packed values of a block of
// rows (as any pass does, the only one to call the driver) while a thread of the pass splits the blocks
// fetched before and hands their rows to the reader, so that the driver's work and the reader's overlap.
constexpr int BEHIND_ROWS = 256;
constexpr int BEHIND_BLOCKS = 8;
constexpr ULONGLONG BEHIND_PATIENCE_MS = 50; // a wait for a block longer than this sleeps

template <typename Char> struct PackedBlock {
    // The rows' values one after another, each followed by its zero and DB_SCAN_VALUE_READ spare units; grown
    // to the rows' size.
    std::vector<Char> text = std::vector<Char>(SCAN_PIECE * 4);
    std::vector<size_t> starts = std::vector<size_t>(BEHIND_ROWS), lengths = std::vector<size_t>(BEHIND_ROWS);
    int rows = 0;

    // Fetches up to a block of rows of a statement whose only column is the packed value: true while rows
    // may follow; at the end of the rows or after a failure false, with the call's result in rc.
    bool Fill(SQLHSTMT stmt, SQLSMALLINT type, SQLRETURN &rc)
    {
        rows = 0;
        size_t used = 0;
        while (rows < BEHIND_ROWS) {
            rc = SQLFetch(stmt);
            if (!SQL_SUCCEEDED(rc))
                return false;
            SQLLEN length = ScanGetPacked(stmt, 1, type, text, used);
            if (length < 0) {
                rc = SQL_ERROR;
                return false;
            }
            if (text.size() - used < (size_t)length + 1 + DB_SCAN_VALUE_READ + SCAN_PIECE)
                text.resize(std::max(text.size() * 2, used + (size_t)length + 1 + DB_SCAN_VALUE_READ + SCAN_PIECE));
            starts[rows] = used, lengths[rows] = (size_t)length;
            rows++;
            used += (size_t)length + 1 + DB_SCAN_VALUE_READ;
        }
        return true;
    }
};

// The blocks between the fetching (this thread) and the thread that hands them over. hand(block) hands a
// block's rows over and is false when a row's value was not whole: nothing after it is handed over.
template <typename Char, typename Hand> class ScanBehind
{
  public:
    explicit ScanBehind(Hand &hand) : hand_(hand)
    {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::exception &) { // no thread to be had: each block is handed over when fetched
        }
    }
    ScanBehind(const ScanBehind &) = delete;
    ScanBehind &operator=(const ScanBehind &) = delete;
    ~ScanBehind() { Finish(); }
    // A block to fill: waits while every block waits to be handed over; nullptr once a row was refused.
    PackedBlock<Char> *Free()
    {
        if (thread_.joinable() && filled_ - taken_ >= BEHIND_BLOCKS)
            Sleep(fetchWaits_, [this] { return refused_ || filled_ - taken_ < BEHIND_BLOCKS; });
        return refused_ ? nullptr : &blocks_[filled_ % BEHIND_BLOCKS];
    }
    // The block Free gave is filled: handed over behind, or here without a thread.
    void Filled()
    {
        if (!thread_.joinable()) {
            refused_ = refused_ || !hand_(blocks_[filled_ % BEHIND_BLOCKS]);
            filled_++;
            return;
        }
        filled_++;
        Wake(handWaits_);
    }
    // Waits until every block filled is handed over (or a row refused); true when every row was handed over.
    bool Finish()
    {
        if (thread_.joinable()) {
            ended_ = true;
            Wake(handWaits_);
            thread_.join();
        }
        return !refused_;
    }

  private:
    // Each side sleeps only after saying so, and the other wakes it only then: no call to the system while
    // both are busy. The flag is set and the condition checked under the lock, the other side changes the
    // condition before it reads the flag (both in sequential order), so no wake is lost.
    template <typename Ready> void Sleep(std::atomic<bool> &waits, Ready ready)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waits = true;
        changed_.wait(lock, ready);
        waits = false;
    }
    void Wake(std::atomic<bool> &waits)
    {
        if (!waits)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
        }
        changed_.notify_all();
    }
    void Run()
    {
        while (true) {
            // The next block comes within a block's fetching: this thread waits spinning, as a sleep and its
            // wake (calls to the system each block) cost the fetching more than the wait; it sleeps only when
            // a block is long in coming (a slow server).
            ULONGLONG start = GetTickCount64();
            for (int spin = 1; filled_ == taken_ && !ended_; spin++) {
                YieldProcessor();
                if (spin % 1024 == 0 && GetTickCount64() - start >= BEHIND_PATIENCE_MS)
                    break;
            }
            if (filled_ == taken_ && !ended_)
                Sleep(handWaits_, [this] { return filled_ > taken_ || ended_; });
            if (filled_ == taken_) // ended, every block handed over
                return;
            if (!hand_(blocks_[taken_ % BEHIND_BLOCKS])) {
                refused_ = true;
                Wake(fetchWaits_);
                return;
            }
            taken_++;
            Wake(fetchWaits_);
        }
    }

    Hand &hand_;
    std::vector<PackedBlock<Char>> blocks_ = std::vector<PackedBlock<Char>>(BEHIND_BLOCKS);
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<long> filled_{0}, taken_{0}; // blocks filled and handed over since the start
    std::atomic<bool> ended_{false}, refused_{false}, fetchWaits_{false}, handWaits_{false};
};

// Reads every row of a statement whose only column is the packed value, handing them over behind the
// fetching; handRow(text, length) splits and hands one row over, false when its value is not whole.
// SQL_NO_DATA after the last row, SQL_SUCCESS when a row was refused, else the failed call's result.
template <typename Char, typename HandRow> SQLRETURN ScanPackedBehind(SQLHSTMT stmt, SQLSMALLINT type, HandRow handRow)
{
    auto hand = [&handRow](PackedBlock<Char> &block) {
        for (int r = 0; r < block.rows; r++)
            if (!handRow(block.text.data() + block.starts[r], (SQLLEN)block.lengths[r]))
                return false;
        return true;
    };
    ScanBehind<Char, decltype(hand)> behind(hand);
    SQLRETURN rc = SQL_NO_DATA;
    for (bool more = true; more;) {
        PackedBlock<Char> *block = behind.Free();
        if (!block)
            break;
        more = block->Fill(stmt, type, rc);
        behind.Filled();
    }
    return behind.Finish() ? rc : SQL_SUCCESS;
}
} // namespace

// The message of a packed value that does not hold the values the SELECT named.
static void ScanRefused()
{
    StrCopy(g_dbStatus.state, sizeof g_dbStatus.state, "HY000");
    StrCopy(g_dbStatus.message, sizeof g_dbStatus.message, "行の値の数が列の数と合いません。");
    g_dbStatus.native = 0;
}

static bool IsText(SQLSMALLINT t)
{
    return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_LONGVARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR ||
           t == SQL_WLONGVARCHAR;
}

static int DbScan(int handle, const char *select, bool many, const ScanReader &reader)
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
    // A pass over many rows learns its columns' types before it runs, to pack the texts. On the server a
    // failed statement would spoil a transaction, so only a connection of the pass's own packs there.
    bool pack = many && (slot.kind != DB_KIND_SERVER || !link.keep.empty());
    SQLRETURN rc = pack ? DbPrepare(stmt, select) : DbExecDirect(stmt, select);
    SQLSMALLINT count = 0;
    if (SQL_SUCCEEDED(rc))
        rc = SQLNumResultCols(stmt, &count);
    if (!SQL_SUCCEEDED(rc)) {
        DbReadDiag(SQL_HANDLE_STMT, stmt);
        SQLFreeStmt(stmt, SQL_DROP);
        DbDecideRead(handle, "db_scanrows()");
        return -1;
    }
    // The file driver hands text over as its UTF-8 bytes when asked for narrow text, saving a conversion
    // and an allocation per value; the server's driver would convert to the host's own character set.
    bool utf8 = DbRowsKind(slot.kind);
    std::vector<ScanColumn> columns(count);
    std::vector<std::string> named(count), described(count);
    std::vector<char> packed(count);
    int texts = 0;
    for (SQLSMALLINT c = 0; c < count; c++) {
        char name[DB_COLNAME_SIZE];
        SQLULEN size = 0;
        DbDescribe(stmt, c + 1, name, sizeof name, &columns[c].type, &size);
        described[c] = name;
        DbColumnName(name, slot.kind);
        named[c] = name;
        packed[c] = IsText(columns[c].type);
        texts += packed[c];
    }
    if (pack) {
        std::string sql;
        SQLFreeStmt(stmt, SQL_CLOSE);
        pack = texts > 1 && DbPackedSelect(sql, slot.kind, select, described, packed) == 0 &&
               SQL_SUCCEEDED(DbExecDirect(stmt, sql.c_str()));
        rc = pack ? SQL_SUCCESS : DbExecDirect(stmt, select);
        if (!SQL_SUCCEEDED(rc)) {
            DbReadDiag(SQL_HANDLE_STMT, stmt);
            SQLFreeStmt(stmt, SQL_DROP);
            DbDecideRead(handle, "db_scanrows()");
            return -1;
        }
    }
    if (!pack)
        std::fill(packed.begin(), packed.end(), 0);
    // Packed rows are fetched one at a time (their value read by pieces); else in blocks.
    SQLULEN fetched = 0;
    int block =
        !pack && SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)SCAN_BLOCK, 0)) &&
                SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0))
            ? SCAN_BLOCK
            : 1;
    if (block == 1)
        fetched = 1;
    SQLUSMALLINT bound = 0;
    for (SQLSMALLINT c = 0; c < count; c++) {
        ScanColumn &col = columns[c];
        if (packed[c])
            continue;
        col.length.resize(block);
        col.form = IsWhole(col.type) ? 'w' : IsReal(col.type) ? 'r' : utf8 ? 'u' : 't';
        ++bound;
        if (col.form == 'w') {
            col.whole.resize(block);
            SQLBindCol(stmt, bound, SQL_C_SLONG, col.whole.data(), sizeof(long), col.length.data());
        } else if (col.form == 'r') {
            col.real.resize(block);
            SQLBindCol(stmt, bound, SQL_C_DOUBLE, col.real.data(), sizeof(double), col.length.data());
        } else if (col.form == 'u') {
            col.utf8.reset(new char[(size_t)block * SCAN_UTF8_SIZE]);
            SQLBindCol(stmt, bound, SQL_C_CHAR, col.utf8.get(), SCAN_UTF8_SIZE, col.length.data());
        } else {
            col.text.reset(new wchar_t[(size_t)block * DB_SCAN_VALUE_SIZE]);
            SQLBindCol(stmt, bound, SQL_C_WCHAR, col.text.get(), DB_SCAN_VALUE_SIZE * sizeof(wchar_t),
                       col.length.data());
        }
    }
    std::vector<std::vector<char>> outs(count, std::vector<char>(2 * DB_SCAN_VALUE_SIZE + DB_SCAN_VALUE_READ));
    std::vector<const char *> values(count);
    std::vector<size_t> sizes(count);
    if (reader.names) {
        for (SQLSMALLINT c = 0; c < count; c++)
            values[c] = named[c].c_str();
        reader.names(reader.context, values.data(), count);
    }
    std::vector<char> packedUtf8(pack && utf8 ? 4096 : 0);
    std::vector<wchar_t> packedWide(pack && !utf8 ? 4096 : 0);
    std::vector<char *> pieces(utf8 ? texts : 0);
    std::vector<wchar_t *> widePieces(utf8 ? 0 : texts);
    std::vector<size_t> lengths(texts);
    std::vector<char> plain(texts);
    // Splits a packed value: each text takes its piece in turn. false when the value is not the values the
    // SELECT named: nothing of the row is handed over.
    auto split = [&](auto *text, SQLLEN length) {
        bool whole;
        if constexpr (std::is_same_v<decltype(text), char *>)
            whole = DbUnpack(text, text + length, texts, pieces.data(), lengths.data(), plain.data());
        else
            whole = DbUnpack(text, text + length, texts, widePieces.data(), lengths.data(), plain.data());
        return whole;
    };
    // Hands row r of the block fetched (or the row whose packed value was split last) over.
    auto hand = [&](SQLULEN r) {
        if (pack && utf8 && reader.sized && texts == count &&
            std::all_of(plain.begin(), plain.end(), [](char p) { return p; })) {
            // Every column packed and plain: its pieces are the values (cut at 255 when longer).
            for (int p = 0; p < texts; p++)
                if (lengths[p] > DB_SCAN_VALUE_SIZE - 1)
                    pieces[p][DB_SCAN_VALUE_SIZE - 1] = '\0', lengths[p] = DB_SCAN_VALUE_SIZE - 1;
            reader.sized(reader.context, pieces.data(), lengths.data(), count);
            return;
        }
        int piece = 0;
        for (SQLSMALLINT c = 0; c < count; c++) {
            ScanColumn &col = columns[c];
            char *out = outs[c].data();
            size_t size = 2 * DB_SCAN_VALUE_SIZE + 1;
            values[c] = out;
            if (packed[c] && utf8) {
                int p = piece++;
                if (plain[p] && lengths[p] < DB_SCAN_VALUE_SIZE) {
                    values[c] = pieces[p], sizes[c] = lengths[p];
                    continue;
                }
                values[c] = ScanUtf8(out, size, pieces[p], (SQLLEN)lengths[p]);
            } else if (packed[c]) {
                int p = piece++;
                if (lengths[p] > DB_SCAN_VALUE_SIZE - 1)
                    widePieces[p][DB_SCAN_VALUE_SIZE - 1] = L'\0'; // cut at 255 characters as a bound column is
                ScanText(out, size, widePieces[p]);
            } else if (col.length[r] == SQL_NULL_DATA)
                out[0] = '\0';
            else if (col.form == 'u')
                values[c] = ScanUtf8(out, size, &col.utf8[r * SCAN_UTF8_SIZE], col.length[r]);
            else if (col.form == 't')
                ScanText(out, size, &col.text[r * DB_SCAN_VALUE_SIZE]);
            else if (col.form == 'w')
                snprintf(out, size, "%ld", col.whole[r]);
            else
                snprintf(out, size, "%.15g", col.real[r]); // whole values without decimals, fractions kept
            if (reader.sized)
                sizes[c] = strlen(values[c]);
        }
        if (reader.sized)
            reader.sized(reader.context, values.data(), sizes.data(), count);
        else
            reader.row(reader.context, values.data(), count);
    };
    bool failed = false;
    if (pack && texts == count && reader.sized) {
        // Every column packed, for a reader that only keeps values: the rows are handed over on a thread of
        // the pass while the next are fetched.
        auto handRow = [&](auto *text, SQLLEN length) {
            if (!split(text, length))
                return false;
            hand(0);
            return true;
        };
        rc = utf8 ? ScanPackedBehind<char>(stmt, SQL_C_CHAR, handRow)
                  : ScanPackedBehind<wchar_t>(stmt, SQL_C_WCHAR, handRow);
        failed = rc == SQL_SUCCESS;
        if (failed)
            ScanRefused();
    } else {
        while (!failed && SQL_SUCCEEDED(rc = SQLFetch(stmt))) {
            if (pack) {
                // The packed value is the row's last column, after the numbers.
                SQLLEN length = utf8 ? ScanGetPacked(stmt, bound + 1, SQL_C_CHAR, packedUtf8)
                                     : ScanGetPacked(stmt, bound + 1, SQL_C_WCHAR, packedWide);
                if (length < 0) {
                    rc = SQL_ERROR;
                    break;
                }
                if (utf8 && packedUtf8.size() < (size_t)length + 1 + DB_SCAN_VALUE_READ)
                    packedUtf8.resize((size_t)length + 1 + DB_SCAN_VALUE_READ); // a key read past a value's end
                if (!(utf8 ? split(packedUtf8.data(), length) : split(packedWide.data(), length))) {
                    ScanRefused();
                    failed = true;
                    break;
                }
            }
            for (SQLULEN r = 0; r < fetched; r++)
                hand(r);
        }
    }
    failed = failed || rc != SQL_NO_DATA;
    if (failed && rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        DbReadDiag(SQL_HANDLE_STMT, stmt);
    SQLFreeStmt(stmt, SQL_DROP);
    if (failed)
        DbDecideRead(handle, "db_scanrows()");
    return failed ? -1 : 0;
}
