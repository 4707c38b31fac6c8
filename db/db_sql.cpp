// SQL text pieces: the keyword scanner, the one identifier quoter and the one literal escaper.
// Owns no table; the server's case folding of names is decided here and nowhere else.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

int DbAppend(char *dest, size_t size, const char *format, ...)
{
    size_t used = strlen(dest);
    if (used >= size)
        return -1;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(dest + used, size - used, format, args);
    va_end(args);
    if (n < 0 || (size_t)n >= size - used) {
        dest[used] = '\0'; // nothing half-appended
        return -1;
    }
    return 0;
}

// The server (kind 2) folds unquoted names to lower case. Quoting the folded name keeps the names that
// callers write unquoted in their own SQL and the names the layer quotes the same table and column.
int DbQuoteIdent(char *dest, size_t size, int kind, const char *name)
{
    bool bad = !name[0];
    for (int i = 0; name[i] && !bad; i++) {
        bad = (unsigned char)name[i] < 0x20 || name[i] == 0x7f;
        // A lead byte without its trail would take the next byte (a quote among them) into a character.
        if (!bad && StrIsLead((unsigned char)name[i]))
            bad = !StrIsTrail((unsigned char)name[++i]);
    }
    if (bad) {
        if (size)
            dest[0] = '\0';
        return -1;
    }
    size_t n = 0;
    auto put = [&](char c) {
        if (n + 1 < size)
            dest[n] = c;
        n++;
    };
    put('"');
    for (int i = 0; name[i]; i++) {
        unsigned char c = (unsigned char)name[i];
        if (StrIsLead(c)) {
            put(name[i]);
            put(name[++i]);
            continue;
        }
        if (c == '"')
            put('"');
        put(kind == DB_KIND_SERVER && c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : (char)c);
    }
    put('"');
    if (n + 1 > size) {
        if (size)
            dest[0] = '\0';
        return -1;
    }
    dest[n] = '\0';
    return 0;
}

void DbColumnName(char *name, int kind)
{
    if (kind == DB_KIND_SERVER)
        StrUpper(name);
}

size_t DbServerBytes(const char *name)
{
    std::wstring wide = StrToWide(name);
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    return n > 0 ? (size_t)n : 0;
}

int DbServerName(int kind, const char *name)
{
    if (kind != DB_KIND_SERVER || DbServerBytes(name) <= DB_SERVER_NAME_BYTES)
        return 0;
    MsgInfo("DATA-BASE", "名前“%s”は長すぎます。\n\nサーバーの名前は %d バイト（UTF-8）までです。", name,
            (int)DB_SERVER_NAME_BYTES);
    return -1;
}

int DbEscapeLiteral(char *dest, size_t size, const char *value)
{
    size_t n = 0;
    for (int i = 0; value[i]; i++) {
        bool pair = StrIsLead((unsigned char)value[i]);
        // A lead byte without its trail is no character: kept, it would take the next byte (a quote among
        // them) into one and end the literal early. It is left out.
        if (pair && !StrIsTrail((unsigned char)value[i + 1]))
            continue;
        size_t need = pair ? 2 : value[i] == '\'' ? 2 : 1;
        if (n + need + 1 > size) {
            if (size)
                dest[0] = '\0';
            return -1;
        }
        if (pair) {
            dest[n++] = value[i++];
            dest[n++] = value[i];
        } else {
            if (value[i] == '\'')
                dest[n++] = '\'';
            dest[n++] = value[i];
        }
    }
    dest[n] = '\0';
    return 0;
}

int DbKeyCondition(char *dest, size_t size, int kind, const char *column, const char *value)
{
    return DbTableKeyCondition(dest, size, kind, nullptr, column, value);
}

int DbTableKeyCondition(char *dest, size_t size, int kind, const char *table, const char *column, const char *value)
{
    char quoted[DB_QUOTED_SIZE], qualifier[DB_QUOTED_SIZE + 1] = "";
    std::string literal(2 * strlen(value) + 1, '\0');
    if (DbQuoteIdent(quoted, sizeof quoted, kind, column) != 0 ||
        (table && DbQuoteIdent(qualifier, sizeof qualifier - 1, kind, table) != 0) ||
        DbEscapeLiteral(&literal[0], literal.size(), value) != 0) {
        if (size)
            dest[0] = '\0';
        return -1;
    }
    if (table)
        strcat(qualifier, ".");
    int n = snprintf(dest, size, "%s%s='%s'", qualifier, quoted, literal.c_str());
    if (n < 0 || (size_t)n >= size) {
        if (size)
            dest[0] = '\0';
        return -1;
    }
    return 0;
}

// Words are keywords in all-lower or all-upper case only.
int db_sqlkeyword(const char *sql, int blank)
{
    static const struct {
        const char *lower, *upper;
        int code;
    } words[] = {{"from ", "FROM ", 1}, {"where ", "WHERE ", 2}, {"order ", "ORDER ", 3},
                 {"join ", "JOIN ", 4}, {"left ", "LEFT ", 4},   {"inner ", "INNER ", 4}};
    const char *p = sql + blank + 1;
    for (const auto &w : words) {
        size_t n = strlen(w.lower);
        if (strncmp(p, w.lower, n) == 0 || strncmp(p, w.upper, n) == 0)
            return w.code;
    }
    return 0;
}

int DbOrderCut(const char *sql, bool *hasWhere, int *fromCommas)
{
    bool where = false, from = false;
    int commas = 0, i = 0;
    for (; sql[i] && i < DB_SQL_SIZE; i++) {
        if (!from && sql[i] == ',')
            commas++;
        if (sql[i] != ' ')
            continue;
        int word = db_sqlkeyword(sql, i);
        if (word == 1)
            from = true;
        else if (word == 2)
            where = true;
        else if (word == 3)
            break;
    }
    if (hasWhere)
        *hasWhere = where;
    if (fromCommas)
        *fromCommas = commas;
    return i;
}
