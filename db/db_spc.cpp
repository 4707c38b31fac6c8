// Table definition files (.SPC, .IDX): definition slots with their fields, key lists and database kinds.
// Fills slots of state 1 and the key lists of every slot; has its own comma tokenizer instance.
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>

static CsvScanner s_scanner; // the layer's own tokenizer: callers may be scanning
static char s_line[DB_LINE_SIZE];
static char s_tokens[DB_SPC_TOKENS][DB_TOKEN_SIZE];
static const char *const MARK_OPEN = "▽";  // the field continues a key of several fields
static const char *const MARK_CLOSE = "△"; // the field ends it

// One line without its line end; a line longer than the buffer is cut and its rest skipped.
static bool db_readline(FILE *file) { return FilReadLine(file, s_line, sizeof s_line); }

static bool db_startswith(const char *word) { return strncmp(s_line, word, strlen(word)) == 0; }

// Skips up to and including the section line (when given), then the line starting with the keyword.
static bool db_skipto(FILE *file, const char *section, const char *keyword)
{
    if (section && section[0]) {
        while (true) {
            if (!db_readline(file))
                return false;
            if (db_startswith(section))
                break;
        }
    }
    while (db_readline(file))
        if (db_startswith(keyword))
            return true;
    return false;
}

// Splits s_line into at most limit trimmed tokens; returns how many.
static int db_tokens(int limit)
{
    CsvResetOn(s_scanner);
    int count = 0;
    while (count < limit) {
        int rc = CsvNextFieldOn(s_scanner, s_tokens[count], DB_TOKEN_SIZE - 1, s_line);
        StrTrim(s_tokens[count], 0);
        count++;
        if (rc < 0)
            break;
    }
    CsvResetOn(s_scanner);
    for (int i = count; i < limit; i++)
        s_tokens[i][0] = '\0';
    return count;
}

// "%s\%s.SPC", or "%s\%s" when the name carries its own extension.
static void db_spcpath(char *dest, size_t size, const char *folder, const char *name)
{
    size_t n = strlen(name);
    bool ownExt = n >= 4 && name[n - 4] == '.';
    snprintf(dest, size, ownExt ? "%s\\%s" : "%s\\%s.SPC", folder, name);
}

static int db_typeword(const char *word)
{
    static const struct {
        const char *word;
        int type;
    } types[] = {{"char*", DB_TEXT}, {"char", DB_CHAR},     {"int", DB_SHORT},
                 {"long", DB_LONG},  {"double", DB_DOUBLE}, {"float", DB_DOUBLE}};
    for (const auto &t : types)
        if (strcmp(word, t.word) == 0)
            return t.type;
    return 0;
}

// Adds the fields of one field line; -1 when the field table is full, -2 (after its message) for a type
// word the layer does not know.
static int db_fieldline(int handle, const char *path)
{
    DbSlot &slot = g_dbSlots[handle];
    db_tokens(DB_SPC_TOKENS);
    char name[DB_TOKEN_SIZE];
    StrCopy(name, sizeof name, s_tokens[2]);
    int type = db_typeword(s_tokens[1]);
    // A blank or cut line names no usable field: it adds nothing.
    if (!name[0] || !s_tokens[1][0])
        return 0;
    // A field of a type the layer cannot store would be left out of the table without a word.
    if (!type) {
        MsgInfo("DATA-BASE", "%s の項目“%s”の型“%s”は使用できません。", path, name, s_tokens[1]);
        return -2;
    }
    if (name[0] == '*') {
        MsgInfo("", "未使用項目 [%s:%s]", slot.alias, name);
        name[0] = 'd';
    }
    int width = atoi(s_tokens[3]);
    if (type == DB_TEXT && width < 1)
        width = 1;
    int repeat = atoi(s_tokens[4]);
    int count = repeat >= 1 && repeat <= DB_REPEAT_MAX ? repeat : 1;
    for (int i = 0; i < count; i++) {
        char element[DB_TOKEN_SIZE + 4];
        if (repeat >= 1)
            snprintf(element, sizeof element, "%s%02d", name, i);
        else
            snprintf(element, sizeof element, "%s", name);
        int entry = slot.first == 0 ? DbNextFieldEntry() : slot.last + 1;
        if (entry >= DB_FIELD_COUNT) {
            MsgError("DATA-BASE", "ﾌｨｰﾙﾄﾞの最大数 (%d) を越えました。", DB_FIELD_COUNT);
            return -1;
        }
        if (DbNewField(handle, entry, element, type, width) != 0)
            return -1;
        DbField &f = g_dbFields[entry];
        f.numattr = atoi(s_tokens[5]);
        f.flag = s_tokens[6][0];
        f.dispwidth = atoi(s_tokens[7]);
    }
    return 0;
}

int SqlTblSet(const char *section, const char *name)
{
    if (!g_dbSlots)
        return -1;
    int handle = DbFreeSlot();
    if (handle < 0)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    StrCopy(slot.alias, sizeof slot.alias, section);
    slot.state = 1;
    slot.first = slot.last = 0;

    char folder[MAX_PATH], path[MAX_PATH * 2];
    DbWorkDir(folder, sizeof folder);
    db_spcpath(path, sizeof path, folder, name);
    FILE *file = fopen(path, "r");
    if (!file) {
        MsgInfo("SqlTblSet()", "%s はありません。", path);
        db_freeslot(handle);
        return -1;
    }
    bool full = false;
    if (db_skipto(file, section, "FIELD")) {
        while (db_readline(file)) {
            if (db_startswith("INDEX") || db_startswith("DATABASE") || db_startswith("END"))
                break;
            int rc = db_fieldline(handle, path);
            if (rc == -2) {
                fclose(file);
                db_freeslot(handle);
                return -1;
            }
            if (rc != 0) {
                full = true; // the definition stays usable with the fields read so far
                break;
            }
        }
    }
    fclose(file);
    if (full && slot.first)
        return handle;
    if (slot.first == 0) {
        MsgInfo("", "%s にﾚｺｰﾄﾞﾌｨｰﾙﾄﾞはありません。", path);
        db_freeslot(handle);
        return -1;
    }
    db_loadkeys(handle, "", section, name);
    return handle;
}

int db_tblsetfile(int ignored, const char *path)
{
    char title[MAX_PATH];
    if (FilTitle(title, path) != 0) { // no file has so long a name
        MsgInfo("SqlTblSet()", "%s はありません。", path);
        return -1;
    }
    return SqlTblSet("", title);
}

// Appends one key line's field to the slot's key list by the marks rule.
static void db_keyline(DbSlot &slot, const char *mark, bool *open)
{
    const char *sep;
    if (strcmp(mark, MARK_OPEN) == 0) {
        sep = ",";
        *open = true;
    } else if (strcmp(mark, MARK_CLOSE) == 0 && *open) {
        sep = "|";
        *open = false;
        slot.keycount++;
    } else if (!mark[0] && *open) {
        sep = ",";
    } else {
        sep = "|";
        slot.keycount++;
    }
    DbAppend(slot.keys, sizeof slot.keys, "%s%s", s_tokens[0], sep);
}

int db_loadkeys(int handle, const char *folder, const char *section, const char *name)
{
    if (!g_dbSlots)
        return -1;
    if (handle == -1) {
        if (!name[0])
            return -1;
        handle = 0;
    }
    DbSlot &slot = g_dbSlots[handle];
    char dir[MAX_PATH], path[MAX_PATH * 2];
    if (folder[0])
        StrCopy(dir, sizeof dir, folder);
    else
        DbWorkDir(dir, sizeof dir);
    db_spcpath(path, sizeof path, dir, name[0] ? name : slot.table);
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        snprintf(path, sizeof path, "%s\\%s.IDX", dir, slot.table);
    slot.keys[0] = '\0';
    slot.keycount = 0;

    FILE *file = fopen(path, "r");
    if (!file)
        return 0;
    if (db_skipto(file, section, "INDEX")) {
        bool open = false;
        char previous[DB_TOKEN_SIZE] = "";
        while (slot.keycount < DB_MAX_KEYS && db_readline(file)) {
            if (db_startswith("FIELD") || db_startswith("DATABASE") || db_startswith("END"))
                break;
            int count = db_tokens(DB_KEY_TOKENS);
            if (!s_tokens[0][0])
                break;
            char mark[DB_TOKEN_SIZE] = "";
            for (int i = 1; i < count; i++)
                if (strcmp(s_tokens[i], MARK_OPEN) == 0 || strcmp(s_tokens[i], MARK_CLOSE) == 0)
                    StrCopy(mark, sizeof mark, s_tokens[i]);
            if (!mark[0])
                StrCopy(mark, sizeof mark, previous); // a line without a mark repeats the one before
            StrCopy(previous, sizeof previous, mark);
            db_keyline(slot, mark, &open);
        }
        size_t n = strlen(slot.keys);
        if (n > 0)
            slot.keys[n - 1] = '\0';
    }
    fseek(file, 0, SEEK_SET);
    slot.speckind = 0;
    if (db_skipto(file, section, "DATABASE")) {
        while (db_readline(file) && !db_startswith("END")) {
            if (db_startswith("MSJET"))
                slot.speckind = DB_KIND_JET;
            else if (db_startswith("MSSQL"))
                slot.speckind = DB_KIND_SERVER;
            else if (db_startswith("SBANY"))
                slot.speckind = DB_KIND_ANYWHERE;
        }
    }
    fclose(file);
    return 0;
}

int db_keyfields(int handle, int key, char *fields, char *qualified)
{
    if (handle == -1)
        handle = 0;
    fields[0] = qualified[0] = '\0';
    if (!g_dbSlots || handle < 0 || handle > DB_SLOT_COUNT || key < 1)
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    const char *keys = slot.keys;
    if (!keys[0])
        return -1; // no key list: no key is defined
    int i = 0;
    for (int found = 1; found < key; i++) {
        if (!keys[i] || i >= DB_KEYLIST_SIZE - 1)
            return -1;
        if (keys[i] == '|' && StrByteKind(keys, i + 1) == 0)
            found++;
    }
    int n = 0;
    while (keys[i] && !(keys[i] == '|' && StrByteKind(keys, i + 1) == 0) && n < DB_KEYFLD_SIZE - 1)
        fields[n++] = keys[i++];
    fields[n] = '\0';
    if (!n)
        return -1;

    // T.f1,T.f2, each name quoted.
    char table[DB_QUOTED_SIZE], field[DB_KEYFLD_SIZE], column[DB_QUOTED_SIZE];
    DbQuoteIdent(table, sizeof table, slot.kind, slot.table);
    for (int start = 0; start < n;) {
        int end = start;
        while (end < n && !(fields[end] == ',' && StrByteKind(fields, end + 1) == 0))
            end++;
        snprintf(field, sizeof field, "%.*s", end - start, fields + start);
        DbQuoteIdent(column, sizeof column, slot.kind, field);
        DbAppend(qualified, DB_QKEYFLD_SIZE, "%s%s.%s", start ? "," : "", table, column);
        start = end + 1;
    }
    return 0;
}

const char *db_keyfld(int handle, char *name, int key)
{
    name[0] = '\0';
    if (!DbValid(handle))
        return name;
    DbSlot &slot = g_dbSlots[handle];
    if (db_keyfields(handle, key + 1, slot.keyflds, slot.qkeyflds) == 0)
        db_lastitem(name, slot.keyflds);
    return name;
}

void db_lastitem(char *dest, const char *list)
{
    const char *last = list;
    for (int i = 0; list[i]; i++)
        if (list[i] == ',' && StrByteKind(list, i + 1) == 0)
            last = list + i + 1;
    StrCopy(dest, DB_KEYFLD_SIZE, last);
}
