// RELVAN's command line, its OCR.INI look-up and the table's definition file.
#include "relvan/rel.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "entry/records/lst.h"
#include "framework/screen/scr.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char *const REL_CLASS = "RELVAN";
RelState g_rel;

void RelResetState()
{
    memset(&g_rel, 0, sizeof g_rel);
    g_rel.kind = DB_KIND_JET;
}

const char *RelProgramFolder()
{
    static char current[MAX_PATH];
    if (ScrProgramFolder()[0])
        return ScrProgramFolder();
    if (!GetCurrentDirectoryA(sizeof current, current))
        current[0] = '\0';
    return current;
}

// The words of the command line: a blank ends a word, so two blanks give an empty word. A word is cut at
// its last whole character that fits.
static void RelSplitWords(const char *line)
{
    std::string word;
    int n = 0;
    auto store = [&] {
        if (n < REL_WORDS)
            StrCopy(g_rel.words[n], REL_WORD_SIZE, word.c_str());
        word.clear();
        n++;
    };
    for (const char *p = line; *p && n < REL_WORDS; p++) {
        if (*p == ' ') {
            store();
            continue;
        }
        if (word.size() < 2 * REL_WORD_SIZE) // the rest of an over-long word is not kept
            word += *p;
    }
    if (n < REL_WORDS)
        store();
}

void RelCutAtSecondHash(char *dest, size_t size, const char *text)
{
    std::string out;
    int hashes = 0;
    for (const char *p = text; *p; p++) {
        if (StrIsLead((unsigned char)*p) && p[1]) {
            out.append(p, 2);
            p++;
            continue;
        }
        if (*p == '#') {
            if (++hashes == 2)
                break;
            continue;
        }
        out += *p;
    }
    StrCopy(dest, size, out.c_str());
}

int RelIniLookup(char *dest, size_t size, const char *key)
{
    if (size)
        dest[0] = '\0';
    size_t keyLength = key ? strlen(key) : 0;
    if (keyLength == 0) // every line would begin with an empty key
        return 0;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\OCR.INI", RelProgramFolder());
    FILE *ini = fopen(path, "r");
    if (!ini)
        return 0;
    char line[256];
    while (FilReadLine(ini, line, sizeof line)) {
        if (strncmp(line, key, keyLength) != 0)
            continue;
        // The value starts one character after the key, the separator.
        const char *value = strlen(line) > keyLength ? line + keyLength + 1 : "";
        StrCopy(dest, size, value);
    }
    fclose(ini);
    return 0;
}

void RelParseCommandLine(const char *commandLine)
{
    memset(g_rel.words, 0, sizeof g_rel.words);
    g_rel.table[0] = g_rel.database[0] = g_rel.folder[0] = '\0';
    RelSplitWords(commandLine ? commandLine : "");

    // Word 1: its first comma-separated value names the database part and the table.
    CsvScanner scanner;
    char first[121] = "";
    CsvNextFieldOn(scanner, first, 120, g_rel.words[0]);
    CsvResetOn(scanner);
    StrCutWhole(first); // a value cut at 120 bytes ends on a whole character
    char part[REL_NAME_SIZE] = "";
    FilPathSegment(part, first);
    FilTitle(g_rel.table, first);
    StrCopy(g_rel.folder, sizeof g_rel.folder, g_rel.words[1]);

    StrCopy(g_rel.database, sizeof g_rel.database, part);
    if (strcmp(part, g_rel.words[2]) == 0)
        StrCopy(g_rel.database, sizeof g_rel.database, g_rel.words[3]);
    if (!g_rel.database[0]) {
        RelCutAtSecondHash(g_rel.words[2], REL_WORD_SIZE, commandLine ? commandLine : "");
        RelIniLookup(g_rel.database, sizeof g_rel.database, g_rel.words[2]);
    }
    db_setdir(g_rel.folder);
    db_setdbmap(g_rel.words[2], g_rel.database);
    // The table is reached with the database kind of the settings, the kind NaloTerb made it with: a server
    // keeps its settings; a file kind is used with no server.
    int kind = db_getdefkind();
    g_rel.kind = kind == DB_KIND_SERVER || kind == DB_KIND_ANYWHERE ? kind : DB_KIND_JET;
    if (g_rel.kind != DB_KIND_SERVER)
        db_setserver(g_rel.kind, 0, "");
}

int RelValueType(const char *typeWord)
{
    static const struct {
        const char *word;
        int type;
    } types[] = {{"char*", DB_TEXT}, {"char", DB_CHAR}, {"int", DB_SHORT}, {"long", DB_LONG}, {"double", DB_DOUBLE}};
    for (const auto &t : types)
        if (strcmp(typeWord, t.word) == 0)
            return t.type;
    return 0;
}

// One field line: caption, type word, column name, size, three values not used, display width. A line
// without a known type word and a column name describes no field.
static bool RelReadFieldLine(const char *line, RelField &f)
{
    char values[8][257] = {};
    CsvScanner scanner;
    scanner.limit = 20;
    for (int i = 0; i < 20; i++) {
        static char value[1025];
        value[0] = '\0';
        int rc = CsvNextFieldOn(scanner, value, 1024, line);
        StrTrim(value, 0);
        if (i < 8)
            StrCopy(values[i], sizeof values[i], value); // up to 256 bytes, cut on a whole character
        if (rc < 0)
            break;
    }
    CsvResetOn(scanner);
    if (!RelValueType(values[1]) || !values[2][0])
        return false;
    memset(&f, 0, sizeof f);
    StrCopy(f.caption, sizeof f.caption, values[0]);
    StrCopy(f.typeWord, sizeof f.typeWord, values[1]);
    StrCopy(f.column, sizeof f.column, values[2]);
    f.size = atoi(values[3]);
    f.displayWidth = atoi(values[7]);
    return true;
}

int RelReadSpec(const char *table)
{
    g_rel.fieldCount = 0;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s.SPC", RelProgramFolder(), table);
    FILE *file = fopen(path, "r");
    if (!file)
        return 0;
    static char line[1025];
    bool inFields = false;
    while (g_rel.fieldCount < REL_FIELDS && FilReadLine(file, line, sizeof line)) {
        if (!inFields) {
            inFields = strncmp(line, "FIELD", 5) == 0;
            continue;
        }
        if (strncmp(line, "INDEX", 5) == 0 || strncmp(line, "END", 3) == 0)
            break;
        if (RelReadFieldLine(line, g_rel.fields[g_rel.fieldCount]))
            g_rel.fieldCount++;
    }
    fclose(file);
    return 0;
}

int RelCheckTableName(const char *table)
{
    // A name longer than a list binding holds would be cut there into the name of another table.
    if (strlen(table) >= LST_NAME_SIZE) {
        MsgInfo("", "テーブル名“%s”は長すぎます。（%dバイトまで）", table, LST_NAME_SIZE - 1);
        return -1;
    }
    return FldCheckTableName(table, "テーブル名");
}
