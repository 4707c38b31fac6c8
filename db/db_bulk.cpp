// Bulk inserts: many rows a statement, each value bound. On the server the rows of texts travel as one value,
// an array of the table's own row type in its text form, which the server splits in C: its driver and the
// server then take one value a statement in place of one for each column of each row, which cost most of a
// write of many short texts. Elsewhere, and for columns of other types, a statement of many rows of values.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Rows of values a statement: each statement costs a call through the driver, and on the server a round trip.
// The file database gains nothing from larger statements (its driver binds each value alike) and keeps under
// its oldest limit of 999 values. The server's driver refused a statement of about 8,000 values (4,000
// passed); past 2,000 nothing was gained.
constexpr size_t FILE_INSERT_ROWS = 100, FILE_INSERT_VALUES = 900;
constexpr size_t SERVER_INSERT_ROWS = 1000, SERVER_INSERT_VALUES = 2000;
// Rows a statement of the server's row form. Measured on 10,000 rows of 151 short texts: 300 rows a statement
// inserted them in 0.43-0.49 s, 100 rows in 0.48-0.78 s, 1,000 rows in 0.58 s, 3,000 rows in 0.62-0.69 s.
constexpr size_t SERVER_ROW_FORM_ROWS = 300;

static size_t db_valuerows(int kind, size_t width)
{
    bool server = kind == DB_KIND_SERVER;
    size_t rows = server ? SERVER_INSERT_ROWS : FILE_INSERT_ROWS;
    size_t values = server ? SERVER_INSERT_VALUES : FILE_INSERT_VALUES;
    return std::max<size_t>(1, std::min(rows, values / std::max<size_t>(1, width)));
}

size_t db_bulkrows(int kind, size_t width)
{
    return kind == DB_KIND_SERVER ? SERVER_ROW_FORM_ROWS : db_valuerows(kind, width);
}

namespace
{
struct BulkInsert {
    int handle;
    const char *const *columns;
    const int *types;
    size_t width, count;
    DbBulkValue value;
    void *context;
    std::string table, names; // quoted: the table, its columns joined by commas
};
} // namespace

// Statements of many rows of values.
static int db_insertvalues(const BulkInsert &b)
{
    std::string head = "insert into " + b.table + " (" + b.names + ") values ", group = "(";
    for (size_t c = 0; c < b.width; c++)
        group += c ? ",?" : "?";
    group += ")";
    size_t batch = db_valuerows(db_slotkind(b.handle), b.width);
    int statement = -1;
    size_t prepared = 0; // rows of the statement prepared
    int rc = 0;
    for (size_t first = 0; first < b.count && rc == 0; first += batch) {
        size_t n = std::min(batch, b.count - first);
        if (n != prepared) { // the full batch once, and the rows left at the end
            if (statement > 0)
                db_freeprep(statement);
            std::string sql = head + group;
            for (size_t r = 1; r < n; r++)
                sql += "," + group;
            statement = db_prepare(b.handle, sql.c_str());
            if (statement < 0)
                return -1;
            prepared = n;
        }
        for (size_t r = 0; r < n && rc == 0; r++)
            for (size_t c = 0; c < b.width && rc == 0; c++)
                rc = db_setparam(statement, (int)(r * b.width + c + 1), b.types[c], b.value(b.context, first + r, c));
        if (rc == 0)
            rc = db_runprep(statement);
    }
    db_freeprep(statement);
    return rc;
}

// A name with an ASCII capital (the second bytes of double-byte characters are no letters).
static bool db_hasupper(const char *name)
{
    for (size_t i = 0; name[i]; i++) {
        if (StrIsLead((unsigned char)name[i]) && name[i + 1])
            i++;
        else if (name[i] >= 'A' && name[i] <= 'Z')
            return true;
    }
    return false;
}

// The fields of the table's row type in their order, each the caller's column that fills it (-1: none, a
// NULL the insert does not name). 1, 0 when some column is not among them (or two fields share a name), -1
// after the message.
static int db_rowfields(const BulkInsert &b, std::vector<int> &fields)
{
    std::string sql = "select * from unnest(cast(null as " + b.table + "[]))";
    // Inside a caller's transaction the server undoes a failed statement only back to a savepoint.
    DbGuardWrite(b.handle, 0);
    int statement = db_prepare(b.handle, sql.c_str());
    std::vector<std::string> described;
    int rc = statement > 0 && DbPrepColumns(statement, described) == 0 ? 1 : -1;
    DbGuardWrite(b.handle, rc);
    if (statement > 0)
        db_freeprep(statement);
    if (rc < 0)
        return -1;
    int kind = db_slotkind(b.handle);
    std::vector<std::string> quoted(b.width);
    char name[DB_QUOTED_SIZE];
    for (size_t c = 0; c < b.width; c++) {
        if (DbQuoteIdent(name, sizeof name, kind, b.columns[c]) != 0)
            return 0;
        quoted[c] = name;
    }
    fields.assign(described.size(), -1);
    std::vector<char> found(b.width);
    for (size_t f = 0; f < described.size(); f++) {
        // The server's own name, letters of either case, against the caller's, folded as the quoter folds it.
        if (DbQuoteIdent(name, sizeof name, kind, described[f].c_str()) != 0)
            return 0;
        for (size_t c = 0; c < b.width; c++) {
            if (quoted[c] != name)
                continue;
            if (found[c] || db_hasupper(described[f].c_str()))
                return 0;
            fields[f] = (int)c;
            found[c] = 1;
        }
    }
    return std::all_of(found.begin(), found.end(), [](char f) { return f; }) ? 1 : 0;
}

// A value as a field of the row text inside the array's text: bare when it needs no quotes, else quoted for
// the row ("" for a quote, \\ for a backslash) and its quotes and backslashes escaped again for the array.
static void db_rowfield(std::vector<wchar_t> &out, std::vector<wchar_t> &wide, const char *text)
{
    size_t bytes = strlen(text);
    if (wide.size() < bytes + 1)
        wide.resize(bytes + 1);
    size_t chars = DbWiden(text, bytes, wide.data());
    bool quote = chars == 0;
    for (size_t i = 0; i < chars && !quote; i++) {
        wchar_t ch = wide[i];
        quote = ch <= L' ' || ch == L'"' || ch == L'\\' || ch == L'(' || ch == L')' || ch == L',' || ch == 0x7f;
    }
    if (!quote) {
        out.insert(out.end(), wide.data(), wide.data() + chars);
        return;
    }
    out.push_back(L'\\'), out.push_back(L'"');
    for (size_t i = 0; i < chars; i++) {
        wchar_t ch = wide[i];
        if (ch == L'"' || ch == L'\\') {
            out.insert(out.end(), {L'\\', ch, L'\\', ch});
            continue;
        }
        out.push_back(ch);
    }
    out.push_back(L'\\'), out.push_back(L'"');
}

// Statements of the server's row form: insert into T (a,b) select a,b from unnest(cast(? as T[])), the value
// {"(1,x)","(2,\"y z\")"}.
static int db_insertrowform(const BulkInsert &b, const std::vector<int> &fields)
{
    std::string sql = "insert into " + b.table + " (" + b.names + ") select " + b.names + " from unnest(cast(? as " +
                      b.table + "[]))";
    int statement = db_prepare(b.handle, sql.c_str());
    if (statement < 0)
        return -1;
    std::vector<wchar_t> text, wide;
    int rc = 0;
    for (size_t first = 0; first < b.count && rc == 0; first += SERVER_ROW_FORM_ROWS) {
        size_t n = std::min(SERVER_ROW_FORM_ROWS, b.count - first);
        text.clear();
        text.push_back(L'{');
        for (size_t r = 0; r < n; r++) {
            if (r)
                text.push_back(L',');
            text.push_back(L'"'), text.push_back(L'(');
            for (size_t f = 0; f < fields.size(); f++) {
                if (f)
                    text.push_back(L',');
                if (fields[f] >= 0)
                    db_rowfield(text, wide, b.value(b.context, first + r, (size_t)fields[f]));
            }
            text.push_back(L')'), text.push_back(L'"');
        }
        text.push_back(L'}'), text.push_back(L'\0');
        rc = DbSetParamWide(statement, 1, text);
        if (rc == 0)
            rc = db_runprep(statement);
    }
    db_freeprep(statement);
    return rc;
}

int db_insertmany(int handle, const char *table, const char *const *columns, const int *types, size_t width,
                  size_t count, DbBulkValue value, void *context)
{
    if (db_openstate(handle) < 2) {
        MsgError("DATA-BASE", "オープン・エラーです。");
        return -1;
    }
    if (count == 0)
        return 0;
    BulkInsert b{handle, columns, types, width, count, value, context, "", ""};
    int kind = db_slotkind(handle);
    char quoted[DB_QUOTED_SIZE];
    bool named = width > 0 && DbQuoteIdent(quoted, sizeof quoted, kind, table) == 0;
    b.table = quoted;
    for (size_t c = 0; c < width && named; c++) {
        named = DbQuoteIdent(quoted, sizeof quoted, kind, columns[c]) == 0;
        b.names += (c ? "," : "") + std::string(quoted);
    }
    if (!named) {
        MsgInfo("DATA-BASE", "テーブル“%s”には、この項目名では書き込めません。", table);
        return -1;
    }
    if (kind == DB_KIND_SERVER && std::all_of(types, types + width, [](int t) { return t == DB_TEXT; })) {
        std::vector<int> fields;
        int form = db_rowfields(b, fields);
        if (form < 0)
            return -1;
        if (form > 0)
            return db_insertrowform(b, fields);
    }
    return db_insertvalues(b);
}
