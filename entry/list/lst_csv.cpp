// Import of CSV and text files into the list's table, and output of a code range as CSV, preview or print.
#include "entry/list/lst_csv.h"
#include "common/csv.h"
#include "common/dat.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "entry/records/lst.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_table.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_view.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <cstring>

int LstCsvRecord(const char *text, size_t length, size_t *at, std::vector<std::string> &fields)
{
    size_t i = *at, n = 0;
    if (i >= length) {
        fields.clear();
        return 0;
    }
    // The strings of the last record are reused: a large file is read without an allocation per field.
    auto next = [&]() -> std::string & {
        if (n == fields.size())
            fields.emplace_back();
        std::string &field = fields[n++];
        field.clear();
        return field;
    };
    std::string *field = &next();
    bool quoted = false;
    // Bytes up to the next one that means something are taken as one run (no Shift-JIS trail byte is a
    // quote, a comma or a line end).
    while (i < length) {
        size_t run = i;
        if (quoted) {
            const char *quote = static_cast<const char *>(memchr(text + i, '"', length - i));
            run = quote ? (size_t)(quote - text) : length;
        } else {
            while (run < length && text[run] != '"' && text[run] != ',' && text[run] != '\r' && text[run] != '\n')
                run++;
        }
        field->append(text + i, run - i);
        if ((i = run) >= length)
            break;
        char c = text[i];
        if (quoted) {
            if (i + 1 < length && text[i + 1] == '"') {
                *field += '"';
                i += 2;
            } else {
                quoted = false;
                i++;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            i++;
        } else if (c == ',') {
            field = &next();
            i++;
        } else if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
            i += 2;
            break;
        } else {
            i++;
            break;
        }
    }
    fields.resize(n);
    *at = i;
    return quoted ? -1 : 1; // a quote still open at the end of the text: the record is damaged
}

// ---- Import ----

namespace
{
// A text file mapped for reading and held open without sharing while it is read: its bytes are read where the
// system keeps the file's pages, with no copy of a large file into a buffer of its own.
class LstTextFile
{
  public:
    LstTextFile() = default;
    ~LstTextFile()
    {
        if (m_view)
            UnmapViewOfFile(m_view);
        if (m_map)
            CloseHandle(m_map);
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    LstTextFile(const LstTextFile &) = delete;
    LstTextFile &operator=(const LstTextFile &) = delete;
    // 0, or -1 after the message (missing, locked, or not a Shift-JIS text).
    int Open(const char *name);
    const char *data() const { return m_view ? static_cast<const char *>(m_view) : ""; }
    size_t size() const { return m_size; }

  private:
    HANDLE m_file = INVALID_HANDLE_VALUE, m_map = nullptr;
    void *m_view = nullptr;
    size_t m_size = 0;
};
} // namespace

int LstTextFile::Open(const char *name)
{
    DWORD attributes = GetFileAttributesA(name);
    if (!name[0] || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”はありません。", name);
        return -1;
    }
    m_file = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”をオープンできません。", name);
        return -1;
    }
    DWORD high = 0, size = GetFileSize(m_file, &high);
    bool ok = high == 0 && size != INVALID_FILE_SIZE;
    if (ok && size > 0) {
        m_map = CreateFileMappingA(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        m_view = m_map ? MapViewOfFile(m_map, FILE_MAP_READ, 0, 0, 0) : nullptr;
        ok = m_view != nullptr;
    }
    m_size = ok ? size : 0;
    const unsigned char *text = reinterpret_cast<const unsigned char *>(data());
    // A UTF-8 mark, a zero byte (no text file holds one) or bytes that are no Shift-JIS would store garbage.
    bool sjis = ok && !(m_size >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF);
    // Every byte a single-byte character or the lead of a pair with its trail (a byte-wise check: the code
    // page's own test of a large file takes longer than the import's writing).
    for (size_t i = 0; sjis && i < m_size; i++) {
        unsigned char b = text[i];
        if (b >= 0x01 && b < 0x80)
            continue;
        if (StrIsLead(b))
            sjis = ++i < m_size && StrIsTrail(text[i]);
        else
            sjis = b >= 0xA1 && b <= 0xDF;
    }
    if (!sjis) { // not readable as a text file here
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”をオープンできません。", name);
        return -1;
    }
    return 0;
}

// Statements an import keeps prepared at once (lines of different field counts need their own).
constexpr size_t LST_IMPORT_STATEMENTS = 6;
// Added rows go to the database this many at a time (fewer when they would pass LST_IMPORT_VALUES values):
// each statement run costs a call through the driver, and on the server a round trip.
constexpr size_t LST_IMPORT_BATCH = 100;
constexpr size_t LST_IMPORT_VALUES = 900;

namespace
{
// Where a statement's value comes from: field k of the line (k >= 0), the code, a fixed where pair, or none.
enum { SRC_CODE = -1, SRC_NONE = -2, SRC_WHERE = -3 }; // SRC_WHERE - i: where pair i

struct ImportParam {
    int type, source;
};

// A statement prepared for the lines of one shape, run once a line.
struct ImportStatement {
    int number = 0; // 0: nothing to write
    std::vector<ImportParam> params;
    // An add: "insert into T (...) values " and its "(?,...)", for the statement of several rows.
    std::string head, group;
    int batch = 0, batchRows = 1; // that statement, prepared at the first full batch, and its rows
};

// An add waiting for its batch: its statement's values and its code.
struct ImportRow {
    std::vector<std::string> values;
    std::string code;
};

// The codes of the list's selection and of the lines written, by open addressing: the slots hold where each
// code lies in one text of codes ended by zeros, so a large file costs no allocation per line and the table
// stays small enough to be probed in the processor's cache.
class ImportCodes
{
  public:
    // Room for this many codes in all without the table being rebuilt.
    void reserve(size_t codes)
    {
        if (codes * 2 > m_slots.size())
            rehash(codes * 2);
    }
    bool contains(const std::string &code) const { return !m_slots.empty() && m_slots[slot(code)] >= FIRST; }
    void insert(const std::string &code)
    {
        if ((m_taken + 1) * 2 > m_slots.size())
            rehash(std::max<size_t>(64, m_used * 4));
        size_t at = slot(code);
        if (m_slots[at] >= FIRST)
            return;
        m_taken += m_slots[at] == EMPTY ? 1 : 0;
        m_slots[at] = (uint32_t)m_text.size() + FIRST;
        m_text.append(code.c_str(), code.size() + 1);
        m_used++;
    }
    void erase(const std::string &code)
    {
        if (m_slots.empty())
            return;
        size_t at = slot(code);
        if (m_slots[at] >= FIRST) {
            m_slots[at] = GONE; // still taken: the codes probed past it stay found
            m_used--;
        }
    }
    size_t size() const { return m_used; }

  private:
    enum : uint32_t { EMPTY, GONE, FIRST }; // a slot: empty, emptied, or FIRST + the code's place in m_text
    std::vector<uint32_t> m_slots;
    std::string m_text;
    size_t m_used = 0, m_taken = 0; // codes held; slots full or gone

    static size_t hash(const char *code, size_t length)
    {
        uint64_t h = 14695981039346656037ull;
        for (size_t i = 0; i < length; i++)
            h = (h ^ (unsigned char)code[i]) * 1099511628211ull;
        return (size_t)(h ^ (h >> 32));
    }
    bool holds(uint32_t full, const std::string &code) const
    {
        const char *stored = m_text.data() + (full - FIRST);
        return memcmp(stored, code.data(), code.size()) == 0 && stored[code.size()] == '\0';
    }
    // The slot holding the code, else the first gone or empty one on its way (the table is never full).
    size_t slot(const std::string &code) const
    {
        size_t mask = m_slots.size() - 1, at = hash(code.data(), code.size()) & mask, free = SIZE_MAX;
        for (;; at = (at + 1) & mask) {
            uint32_t full = m_slots[at];
            if (full == EMPTY)
                return free != SIZE_MAX ? free : at;
            if (full == GONE) {
                if (free == SIZE_MAX)
                    free = at;
            } else if (holds(full, code)) {
                return at;
            }
        }
    }
    void rehash(size_t wanted)
    {
        size_t size = 64;
        while (size < wanted)
            size *= 2;
        std::vector<uint32_t> slots(size, EMPTY);
        std::string text;
        m_slots.swap(slots);
        m_text.swap(text);
        m_used = m_taken = 0;
        for (uint32_t full : slots)
            if (full >= FIRST)
                insert(text.c_str() + (full - FIRST));
    }
};

struct ImportContext {
    int h = -1, kind = 0;
    bool sql = false, serial = true, codesInFile = true, ownTran = false;
    const LstColumn *code = nullptr;
    int codeWidth = 0;
    char codeEdit = 0;
    char qtable[DB_QUOTED_SIZE] = "";
    std::string where;
    std::vector<int> columns; // data columns that take a field, in file order after the code
    int keepBefore = 0;       // stored rows keep the data columns before this one (view-marked lists)
    ImportCodes stored;       // codes of the list's selection, read once and kept up to date
    // By (update, fields on the line): the statements prepared so far.
    std::map<std::pair<bool, size_t>, ImportStatement> statements;
    // Adds of one statement wait here and go as one statement of several rows.
    ImportStatement *pending = nullptr;
    std::vector<ImportRow> rows;
    size_t waiting = 0;
    int written = 0;
};
} // namespace

static std::string LstIdent(const ImportContext &c, const char *name)
{
    char quoted[DB_QUOTED_SIZE];
    if (DbQuoteIdent(quoted, sizeof quoted, c.kind, name) != 0)
        quoted[0] = '\0';
    return quoted;
}

// The grid part (edit letter, join, display-only) of a data column, or the column itself when not shown.
static const LstColumn *LstShownPart(int column)
{
    int g = LstGridOfColumn(column);
    const LstColumn *shown = g >= 0 ? LstVisibleAt(g) : nullptr;
    return shown ? shown : LstColumnAt(column);
}

static int LstFieldWidth(const LstColumn *d, int column)
{
    if (d->size > 0)
        return d->size;
    const LstColumn *shown = LstShownPart(column);
    return shown->displayWidth > 0 ? shown->displayWidth : 20;
}

static void LstPadField(std::string &value, char edit, int width)
{
    if (value.empty() || (int)value.size() >= width)
        return;
    if (edit == 'R')
        value.insert(0, width - value.size(), ' ');
    else if (edit == 'Z')
        value.insert(0, width - value.size(), '0');
}

// Joined and display-only columns take their field and are never written.
static bool LstImportWritable(int column)
{
    const LstColumn *shown = LstShownPart(column);
    return !shown->displayOnly && !shown->join[0];
}

// The first data column that a view-marked list lets an import overwrite: that of its first unlocked visible
// column (0 for other lists).
static int LstFirstWritable()
{
    if (!LstVFlag)
        return 0;
    for (int g = 0; g < LstGridColumnCount(); g++) {
        const LstColumn *shown = LstVisibleAt(g);
        bool codeLocked = g == 0 && g_lst.editMode != 1; // as the grid locks its code cells
        if (shown && !shown->state && !codeLocked)
            return LstMapGridColumn(g);
    }
    return LstColumnCount();
}

static int LstFieldTypeOf(const ImportContext &c, const char *name)
{
    int type = db_fldtype(c.h, name);
    return type > 0 ? type : DB_TEXT;
}

static bool LstImportContext(ImportContext &c)
{
    c.h = LstHandle();
    c.code = LstColumnAt(LstMapGridColumn(0));
    char table[DB_NAME_SIZE];
    if (c.h <= 0 || !c.code || db_tblname(c.h, table) != 0)
        return false;
    c.kind = db_slotkind(c.h);
    // A SELECT with joins writes by statements of its own table's columns; any other through the record.
    c.sql = LstJoined() || c.kind == DB_KIND_DBLIB;
    if (DbQuoteIdent(c.qtable, sizeof c.qtable, c.kind, table) != 0)
        return false;
    c.where = LstWhereClause();
    c.codeWidth = c.code->size > 0 ? c.code->size : LstGridColumnSize(0);
    const LstColumn *shown = LstVisibleAt(0);
    c.codeEdit = shown ? shown->edit : 0;
    c.serial = LstSerialNumbering() != 0;
    if (!c.serial)
        g_job.codes = 1; // a table that takes no adds is matched by the codes in the file
    c.codesInFile = !c.serial || g_job.codes == 1 || g_lst.editMode == 1;
    // Every data column in order takes a field: the block's columns are those its records carry.
    for (int i = 0; i < LstColumnCount(); i++)
        if (LstColumnAt(i) != c.code)
            c.columns.push_back(i);
    c.keepBefore = LstFirstWritable();
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    c.ownTran = !(s && s->scrtrnFlag);
    return true;
}

// The statements' key of a line: a record add takes the whole record whatever the line gives.
static std::pair<bool, size_t> LstImportKey(const ImportContext &c, bool update, size_t fields)
{
    return std::make_pair(update, !update && !c.sql ? (size_t)0 : fields);
}

static void LstImportFreeStatements(ImportContext &c)
{
    for (auto &s : c.statements) {
        db_freeprep(s.second.number);
        db_freeprep(s.second.batch);
    }
    c.statements.clear();
}

// The statement for the lines of a shape: an update of a stored code or an add, with `fields` data fields.
// Cursor mode adds the whole record (the columns the line leaves out empty); statements name only what the
// line gives. nullptr after the message when it cannot be prepared.
static ImportStatement *LstImportStatement(ImportContext &c, bool update, size_t fields)
{
    auto key = LstImportKey(c, update, fields);
    auto found = c.statements.find(key);
    if (found != c.statements.end())
        return &found->second;
    if (c.statements.size() >= LST_IMPORT_STATEMENTS)
        LstImportFreeStatements(c); // the adds waiting went out before a line of another shape
    ImportStatement s;
    std::string names, marks;
    auto add = [&](const char *name, int type, int source) {
        names += (names.empty() ? "" : ",") + LstIdent(c, name) + (update ? "=?" : "");
        marks += marks.empty() ? "?" : ",?";
        s.params.push_back({type, source});
    };
    if (!update && !c.sql) {
        for (int n = 1; n <= db_fldcount(c.h); n++) {
            std::string name = db_fldname(c.h, n);
            int source = name == c.code->name ? SRC_CODE : SRC_NONE;
            for (int i = 0; i < LstWhereCount() && source == SRC_NONE; i++)
                if (name == LstWhereColumn(i))
                    source = SRC_WHERE - i;
            for (size_t k = 0; k < c.columns.size() && source == SRC_NONE; k++)
                if (name == LstColumnAt(c.columns[k])->name && LstImportWritable(c.columns[k]))
                    source = (int)k;
            add(name.c_str(), db_fldtypen(c.h, n), source);
        }
    } else {
        if (!update) {
            for (int i = 0; i < LstWhereCount(); i++)
                add(LstWhereColumn(i), LstFieldTypeOf(c, LstWhereColumn(i)), SRC_WHERE - i);
            add(c.code->name, c.code->valueType, SRC_CODE);
        }
        for (size_t k = 0; k < fields && k < c.columns.size(); k++) {
            int column = c.columns[k];
            if (LstImportWritable(column) && !(update && column < c.keepBefore))
                add(LstColumnAt(column)->name, LstColumnAt(column)->valueType, (int)k);
        }
    }
    std::string sql;
    if (update && !names.empty()) {
        // SQLite takes no qualified target in the assignments.
        sql = std::string("update ") + c.qtable + " set " + names + (c.where.empty() ? " where " : c.where + " and ") +
              c.qtable + "." + LstIdent(c, c.code->name) + "=?";
        s.params.push_back({c.code->valueType, SRC_CODE});
    } else if (!update) {
        s.head = std::string("insert into ") + c.qtable + " (" + names + ") values ";
        s.group = "(" + marks + ")";
        s.batchRows = (int)std::max<size_t>(1, std::min(LST_IMPORT_BATCH, LST_IMPORT_VALUES / s.params.size()));
        sql = s.head + s.group;
    }
    if (!sql.empty()) {
        s.number = db_prepare(c.h, sql.c_str());
        if (s.number < 0)
            return nullptr;
    }
    return &(c.statements[key] = s);
}

// The question before the import; the first generated code in `next`. true on the user's yes.
static bool LstImportQuestion(const ImportContext &c, char *next, size_t size)
{
    next[0] = '\0';
    if (!c.serial)
        return MsgYesNo("", "このテーブルにはデータの追加登録はできません。\n対応するコード番号のデータのみ入力(修正)"
                            "します。") == IDYES;
    if (c.codesInFile)
        return MsgYesNo("", "対応するコード番号のデータが存在する場合は修正登録、\n存在しない場合は追加登録します。") ==
               IDYES;
    if (LstCurLast() != 0) {
        snprintf(next, size, "%0*d1", c.codeWidth > 1 ? c.codeWidth - 1 : 0, 0);
        if (c.codeWidth <= 1)
            StrCopy(next, size, "1");
        return MsgYesNo("", "入力を開始しますか？　先頭コード“%s”", next) == IDYES;
    }
    StrCopy(next, size, LstCurCode());
    if (strspn(next, "9") == strlen(next)) {
        MsgInfo("", "%s“%s”の次のコードは、%d桁では付けられません。", c.code->title, next, (int)strlen(next));
        return false;
    }
    StrIncDigits(next);
    return MsgYesNo("", "すでにデータが存在します。追加登録しますか？\n　追加する先頭コード“%s”", next) == IDYES;
}

// The line of the record for messages: the raw text up to its end, without the line break.
static std::string LstLineText(const char *text, size_t start, size_t end)
{
    std::string line(text + start, end - start);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The statement's values for a line: its fields (the first `given` of them from `first`), code and where pairs.
static void LstImportValues(const ImportStatement &s, const std::vector<std::string> &fields, size_t first,
                            size_t given, const std::string &code, std::vector<std::string> &values)
{
    // Assigned in place: the strings keep their buffers from row to row (a copy per value costs the heap
    // an allocation and a release for every field of a large file).
    values.resize(s.params.size());
    for (size_t n = 0; n < s.params.size(); n++) {
        int source = s.params[n].source;
        if (source >= 0 && (size_t)source < given)
            values[n].assign(fields[first + source]);
        else if (source == SRC_CODE)
            values[n].assign(code);
        else if (source >= 0 || source == SRC_NONE)
            values[n].clear();
        else
            values[n].assign(LstWhereValue(SRC_WHERE - source));
    }
}

// Sets the values of a row as the values from `offset` + 1 of a statement; 0 or -1.
static int LstImportBind(const ImportStatement &s, int statement, size_t offset, const std::vector<std::string> &values)
{
    for (size_t n = 0; n < s.params.size(); n++)
        if (db_setparam(statement, (int)(offset + n + 1), s.params[n].type, values[n].c_str()) != 0)
            return -1;
    return 0;
}

// One row by the statement of one row: 1 written, 0 skipped after a failing statement, -1 stop (a failing
// record write).
static int LstImportRun(ImportContext &c, const ImportStatement &s, const std::vector<std::string> &values,
                        const std::string &code)
{
    if (LstImportBind(s, s.number, 0, values) != 0)
        return -1;
    if (db_runprep(s.number) != 0) {
        c.stored.erase(code);
        return c.sql ? 0 : -1;
    }
    c.stored.insert(code);
    c.written++;
    return 1;
}

// Writes the adds waiting: as one statement when the batch is full, else (and when that statement fails, to
// find the failing row) one by one, so that what comes before a failing row is written as it would be line by
// line. 0, or -1 when a failing record write stops the import.
static int LstImportFlush(ImportContext &c)
{
    ImportStatement *s = c.pending;
    size_t rows = c.waiting;
    c.pending = nullptr;
    c.waiting = 0;
    if (!s || !rows)
        return 0;
    if ((int)rows == s->batchRows && rows > 1) {
        if (!s->batch) {
            std::string sql = s->head + s->group;
            for (size_t r = 1; r < rows; r++)
                sql += "," + s->group;
            s->batch = db_prepare(c.h, sql.c_str());
            if (s->batch < 0) {
                s->batch = 0;
                return -1;
            }
        }
        bool bound = true;
        for (size_t r = 0; r < rows && bound; r++)
            bound = LstImportBind(*s, s->batch, r * s->params.size(), c.rows[r].values) == 0;
        if (!bound)
            return -1;
        if (db_runprepq(s->batch) == 0) {
            c.written += (int)rows;
            return 0;
        }
    }
    for (size_t r = 0; r < rows; r++)
        if (LstImportRun(c, *s, c.rows[r].values, c.rows[r].code) < 0)
            return -1;
    return 0;
}

// One record: written, or waiting among the adds of its statement. 0 go on (also after a skipped line), -1 stop.
static int LstImportRecord(ImportContext &c, std::vector<std::string> &fields, char *next, const char *text,
                           size_t start, size_t end)
{
    size_t f = 0;
    std::string code;
    if (c.codesInFile) {
        code = fields[f++];
        StrTrim(&code[0], 0);
        code = code.c_str();
        if (code.empty())
            return 0;
        if ((int)code.size() > c.codeWidth) {
            MsgInfo("", "“%s”の桁数が%dを越えました。(%s)\n\n%s", c.code->name, c.codeWidth, code.c_str(),
                    LstLineText(text, start, end).c_str());
            return -1;
        }
        if (c.codeEdit == 'Z')
            LstPadField(code, 'Z', c.codeWidth);
    } else {
        code = next;
    }
    JobShowProgress(code.c_str());
    size_t given = fields.size() - f;
    if (given > c.columns.size()) {
        MsgInfo("", "項目の数が%d個を越えました。\n\n%s", (int)(c.columns.size() + (c.codesInFile ? 1 : 0)),
                LstLineText(text, start, end).c_str());
        return -1;
    }
    bool exists = c.codesInFile && c.stored.contains(code);
    // A code added earlier in the file may be among the adds waiting: they go first, and the code counts as
    // stored only when its add went through.
    if (exists && c.waiting) {
        if (LstImportFlush(c) != 0)
            return -1;
        exists = c.stored.contains(code);
    }
    if (!exists && !c.serial)
        return 0; // no adding to a table without serial numbering
    // The line's data fields in place: checked against their widths and aligned.
    for (size_t k = 0; k < given; k++) {
        int column = c.columns[k];
        const LstColumn *d = LstColumnAt(column);
        std::string &value = fields[f + k];
        int width = LstFieldWidth(d, column);
        if ((int)value.size() > width) {
            MsgInfo("", "“%s”の桁数が%dを越えました。(%s)\n\n%s", d->name, width, value.c_str(),
                    LstLineText(text, start, end).c_str());
            return -1;
        }
        if (d->valueType == DB_TEXT)
            LstPadField(value, LstShownPart(column)->edit, width);
    }
    if (!c.codesInFile)
        StrIncDigits(next);
    auto known = c.statements.find(LstImportKey(c, exists, given));
    if (c.waiting && (exists || known == c.statements.end() || &known->second != c.pending) && LstImportFlush(c) != 0)
        return -1;
    ImportStatement *s = LstImportStatement(c, exists, given);
    if (!s)
        return -1;
    if (!s->number) {
        c.written++;
        return 0; // a stored row of which the line changes no written column
    }
    if (exists) {
        std::vector<std::string> values;
        LstImportValues(*s, fields, f, given, code, values);
        return LstImportRun(c, *s, values, code) < 0 ? -1 : 0;
    }
    if (c.rows.size() <= c.waiting)
        c.rows.resize(c.waiting + 1);
    ImportRow &row = c.rows[c.waiting++];
    LstImportValues(*s, fields, f, given, code, row.values);
    row.code = code;
    c.pending = s;
    c.stored.insert(code);
    return (int)c.waiting == s->batchRows ? LstImportFlush(c) : 0;
}

int LstImportText()
{
    ImportContext c;
    if (!LstImportContext(c))
        return -1;
    LstTextFile text;
    if (text.Open(g_job.file) != 0)
        return -1;
    if (!text.size()) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”にはデータがありません。", g_job.file);
        return 0;
    }
    char next[LST_CODE_SIZE];
    if (!LstImportQuestion(c, next, sizeof next))
        return -1;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // One pass over the stored codes rather than a look-up per line.
    for (int rc = c.codesInFile ? LstCurFirst() : -1; rc == 0; rc = LstCurNext())
        c.stored.insert(std::string(LstCurCode()));
    // Room for a code a line: the set is not rebuilt as the file's codes join it.
    c.stored.reserve(c.stored.size() + std::count(text.data(), text.data() + text.size(), '\n') + 1);
    bool began = !c.ownTran || db_begintran(c.h) == 0;
    std::vector<std::string> fields;
    bool stopped = false;
    for (size_t at = 0, start = 0; began && !stopped; start = at) {
        int record = LstCsvRecord(text.data(), text.size(), &at, fields);
        if (record == 0)
            break;
        if (record < 0) { // the rest of the file inside one quote: nothing of it is taken
            const char *line = text.data() + start, *end = (const char *)memchr(line, '\n', at - start);
            MsgInfo("", "ダブルクォーテーションが閉じていません。\n\n%s",
                    LstLineText(text.data(), start, end ? end - text.data() : at).c_str());
            stopped = true;
            break;
        }
        if (fields.size() == 1 && fields[0].empty())
            continue; // a blank line
        stopped = LstImportRecord(c, fields, next, text.data(), start, at) != 0;
    }
    // The adds before a stop are written too: a stop keeps every line before it.
    if (began)
        LstImportFlush(c);
    LstImportFreeStatements(c);
    if (c.ownTran && began)
        began = db_commit(c.h) == 0; // what was written before a stop stays
    db_clear(c.h);
    LstCurReset();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return began ? c.written : -1;
}

// ---- Output of a code range ----

void LstPrintCell(int column, const char *value, int width)
{
    const LstColumn *d = LstColumnAt(column);
    const LstColumn *shown = d ? LstShownPart(column) : nullptr;
    char edit = shown ? shown->edit : 0, type = shown ? shown->type : 0;
    if (edit == 'I') {
        RptCellImage(value, width + 2);
        return;
    }
    std::vector<char> cut(strlen(value) + 1);
    StrMid(cut.data(), value, 1, width);
    std::string text;
    char buffer[RPT_TEXT_SIZE];
    if (type == 'j') {
        text = NumIntText(atoi(cut.data()), width);
    } else if (type == 't') {
        text = NumCodeText((short)atoi(cut.data()), width);
    } else if (type == 'h') {
        double v = atof(cut.data());
        if (v == -2)
            snprintf(buffer, sizeof buffer, "%*s", width, "－");
        else
            snprintf(buffer, sizeof buffer, "%*.*f", width, shown->decimals, NumRound(v, shown->decimals));
        text = buffer;
    } else if (edit == 'S') {
        std::vector<char> centred(width + 3 + cut.size());
        StrCenter(centred.data(), cut.data(), width + 2);
        text = centred.data();
    } else {
        snprintf(buffer, sizeof buffer, edit == 'R' ? "%*s" : "%-*s", width, cut.data());
        text = buffer;
    }
    if (edit == 'S')
        RptPrintf("%-*s", width + 2, text.c_str());
    else
        RptPrintf(" %s ", text.c_str());
}

// The value of a data column in the record buffer as text.
static std::string LstValueText(int h, const LstColumn *d, int decimals)
{
    char text[64];
    switch (d->valueType) {
    case DB_CHAR:
        text[0] = (char)db_getchr(h, d->name), text[1] = '\0';
        return text;
    case DB_SHORT:
        snprintf(text, sizeof text, "%d", db_getint(h, d->name));
        return text;
    case DB_LONG:
        snprintf(text, sizeof text, "%ld", db_getlong(h, d->name));
        return text;
    case DB_DOUBLE:
        snprintf(text, sizeof text, "%.*f", decimals, db_getdbl(h, d->name));
        return text;
    default:
        return db_getstr(h, d->name);
    }
}

// The customer-number items of the sheet whose output table the list shows (the sheet record's
// 商品番号項目 and up to four names of 顧客番号項目); none when no sheet stands behind the list.
struct LstCustomerItems {
    std::string product;
    std::vector<std::string> customers;
    std::vector<int> columns; // the data column of each customer name, -1 when the list shows none
};

// Table names compare without case only when they are all ASCII (a trail byte is no letter).
static bool LstSameTableName(const char *a, const char *b)
{
    if (strcmp(a, b) == 0)
        return true;
    for (const char *p : {a, b})
        for (; *p; p++)
            if ((unsigned char)*p >= 0x80)
                return false;
    return _stricmp(a, b) == 0;
}

static LstCustomerItems LstSheetCustomerItems()
{
    LstCustomerItems items;
    char table[DB_NAME_SIZE] = "";
    if (!ShtDataDb()[0] || db_tblname(LstHandle(), table) != 0)
        return items;
    int pap = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
    if (pap <= 0)
        return items;
    if (db_toppos(pap, "\"ＯＣＲコード\"") == 0 && LstSameTableName(db_getstr(pap, "テーブル"), table)) {
        char product[SHT_TEXT_SIZE], list[SHT_TEXT_SIZE], name[51];
        StrCopy(product, sizeof product, db_getstr(pap, "商品番号項目"));
        StrCopy(list, sizeof list, db_getstr(pap, "顧客番号項目"));
        StrTrim(product, 0);
        CsvScanner scanner;
        for (int rc = list[0] ? 1 : -1; rc > 0 && items.customers.size() < 4;) {
            rc = CsvNextFieldOn(scanner, name, sizeof name - 1, list);
            StrTrim(name, 0);
            if (name[0])
                items.customers.push_back(name);
        }
        if (product[0] && !items.customers.empty())
            items.product = product;
        else
            items.customers.clear();
    }
    db_close(pap);
    for (const std::string &name : items.customers)
        items.columns.push_back(LstFindColumn(name.c_str()));
    return items;
}

// Whether the column's name without its trailing digits is the product-number item.
static bool LstIsProductColumn(const LstCustomerItems &items, const char *name)
{
    if (items.product.empty())
        return false;
    size_t n = strlen(name);
    while (n > 0 && name[n - 1] >= '0' && name[n - 1] <= '9')
        n--;
    return items.product.size() == n && strncmp(name, items.product.c_str(), n) == 0;
}

static int LstCellWidth(int column)
{
    const LstColumn *d = LstColumnAt(column);
    const LstColumn *shown = LstShownPart(column);
    if (shown->edit == 'I')
        return shown->displayWidth;
    int width = std::max(shown->displayWidth, d->size);
    if (g_lst.reader > 1)
        width = std::max(width, (int)strlen(shown->title));
    return width;
}

int LstOutputRange(int mode, int *count)
{
    int written = 0;
    if (count)
        *count = 0;
    int h = LstHandle();
    const LstColumn *code = LstColumnAt(LstMapGridColumn(0));
    if (h <= 0 || !code)
        return -1;
    int key = LstKeyNumber();
    if (db_keyeq(h, g_job.from, key) != 0) {
        const LstColumn *shown = LstVisibleAt(0);
        MsgInfo("", "%s“%s”は登録されていません。", shown ? shown->title : code->title, g_job.from);
        return -1;
    }
    int columns = std::min(db_fldcount(h), LstColumnCount());
    if (OutBegin(mode, mode == OUT_TEXTFILE ? g_job.file : "L") == 0)
        return -1;
    char today[32] = "";
    DatToday(today);
    bool csv = mode == OUT_TEXTFILE;
    bool skipCode = csv && g_lst.editMode != 1 && g_job.codes == 0;
    // RELVAN's lists stand behind no sheet, quote every CSV value and print check columns as stored.
    bool relvan = ScrIsRelvan();
    LstCustomerItems customer = csv && !relvan ? LstSheetCustomerItems() : LstCustomerItems();
    int lines = g_prn.line > 0 ? g_prn.line : 50;
    bool done = false;
    char title[256] = "";
    if (ScrWindow(SCRW_LST))
        GetWindowTextA(ScrWindow(SCRW_LST), title, sizeof title);
    for (int page = 0; !done && OutAbortIfCancelled() == 0; page++) {
        if (!csv || (page == 0 && g_job.titles == 1)) {
            if (!csv && title[0]) {
                RptSetFrameStyle(0);
                RptPrintf("【%s】", title);
                RptPrintf(" %s", today);
                RptNextRow(1);
                RptMoveDown(2);
                RptSetFrameStyle(1);
            }
            for (int i = 0; i < columns; i++) {
                const LstColumn *d = LstColumnAt(i);
                const LstColumn *shown = LstShownPart(i);
                if (shown->listFlag == 1 || (skipCode && d == code))
                    continue;
                if (LstIsProductColumn(customer, d->name))
                    for (size_t k = 0; k < customer.customers.size(); k++) { // the customer values' headings
                        const LstColumn *cd = LstColumnAt(customer.columns[k]);
                        RptCsvPrintf(1, " %s ", cd && cd->title[0] ? cd->title : customer.customers[k].c_str());
                    }
                int width = LstCellWidth(i);
                const char *heading = shown->title[0] ? shown->title : d->title[0] ? d->title : d->name;
                std::vector<char> cut(strlen(heading) + 1), centred(width + 3 + cut.size());
                StrMid(cut.data(), heading, 1, csv ? (int)strlen(heading) : width); // a file keeps whole names
                StrCenter(centred.data(), cut.data(), width + 2);
                RptPrintf("%-*s", width + 2, centred.data());
            }
            RptNextRow(1);
            RptMoveDown(2);
        }
        for (int n = 0; n < lines && !done; n++) {
            // The record's customer values, whichever column comes first.
            std::vector<std::string> remembered;
            for (size_t k = 0; k < customer.customers.size(); k++) {
                const LstColumn *cd = LstColumnAt(customer.columns[k]);
                const char *name = customer.customers[k].c_str();
                remembered.push_back(cd ? LstValueText(h, cd, LstShownPart(customer.columns[k])->decimals)
                                     : db_fldtypeq(h, name) >= 0 ? db_tostr(h, name)
                                                                 : "");
            }
            for (int i = 0; i < columns; i++) {
                const LstColumn *d = LstColumnAt(i);
                const LstColumn *shown = LstShownPart(i);
                if (shown->listFlag == 1 || (skipCode && d == code))
                    continue;
                std::string value = LstValueText(h, d, shown->decimals);
                if (csv && LstIsProductColumn(customer, d->name))
                    for (const std::string &r : remembered)
                        RptCsvPrintf(1, " %s ", r.c_str());
                if (csv) {
                    bool text = d->valueType == DB_TEXT || d->valueType == DB_CHAR;
                    RptCsvPrintf(relvan || (text && g_job.quotes == 1) ? 1 : 0, " %s ", value.c_str());
                    if (shown->listFlag == 2)
                        RptNextRow(0);
                    continue;
                }
                if (!relvan && (shown->type == 'c' || shown->type == 'C')) {
                    int v = atoi(value.c_str());
                    value = v == 2 ? "●" : v == 1 ? (shown->decimals == 3 ? "○" : "●") : "×";
                }
                LstPrintCell(i, value.c_str(), LstCellWidth(i));
            }
            RptNextRow(1);
            if ((n + 1) % 10 == 0)
                RptMoveDown(1);
            JobShowProgress(db_getstr(h, code->name));
            written++;
            done = db_nread(h) != 0 || strcmp(db_getstr(h, code->name), g_job.to) > 0;
        }
        OutEndPage();
        if (mode == OUT_PREVIEW)
            break;
    }
    OutEnd();
    db_clear(h);
    LstCurReset();
    if (count)
        *count = written;
    return 0;
}
