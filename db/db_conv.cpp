// Table-to-table conversion with a field map and a log file: fixed values, renamed fields, rows updated
// or added by key. Owns the conversion pairs; reads and writes through the slots' record buffers.
#include "common/str.h"
#include "db/db_int.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Pairs are held in parallel arrays: index i of the name array belongs to index i of the value or
// source array, and only entries below the count are valid. They are shared by the whole layer
// rather than kept per handle, so one conversion is prepared at a time.
static char s_fixName[DB_CONV_FIXED][DB_CONV_NAME_SIZE], s_fixValue[DB_CONV_FIXED][DB_CONV_NAME_SIZE];
static int s_fixCount = 0;
static char s_renTarget[DB_CONV_RENAMES][DB_CONV_NAME_SIZE], s_renSource[DB_CONV_RENAMES][DB_CONV_NAME_SIZE];
static int s_renCount = 0;

int db_openconv(const char *folder, const char *database, const char *table, int kind, const char *spc,
                const char *format, ...)
{
    char select[DB_SELECT_SIZE] = "";
    // A null or empty format leaves the selection empty; a longer result is cut to the buffer's
    // size.
    if (format && format[0]) {
        va_list args;
        va_start(args, format);
        vsnprintf(select, sizeof select, format, args);
        va_end(args);
    }
    // Opening discards the pairs of an earlier conversion, so db_convfix and db_convren have to be
    // called after this and before db_convert.
    s_fixCount = s_renCount = 0;
    int handle = db_opensel(folder, database, table, kind == -1 ? db_getdefkind() : kind, spc, "", select, 3);
    if (handle > 0)
        db_loadkeys(handle, "", "", spc);
    return handle;
}

void db_convfix(const char *name, const char *value)
{
    // A pair beyond the table's capacity is dropped without a message or a return value.
    if (s_fixCount >= DB_CONV_FIXED)
        return;
    StrCopy(s_fixName[s_fixCount], DB_CONV_NAME_SIZE, name);
    StrCopy(s_fixValue[s_fixCount], DB_CONV_NAME_SIZE, value);
    s_fixCount++;
}

void db_convren(const char *target, const char *source)
{
    if (s_renCount >= DB_CONV_RENAMES)
        return;
    StrCopy(s_renTarget[s_renCount], DB_CONV_NAME_SIZE, target);
    StrCopy(s_renSource[s_renCount], DB_CONV_NAME_SIZE, source);
    s_renCount++;
}

// Copies one source field into its target field by the source field's type; a few source fields carry
// their own rules.
static void db_convfield(int target, const char *to, const DbField &from)
{
    // Names in the field table carry two leading characters that the rules, the renames and the
    // target lookup leave out.
    const char *name = from.name + 2;
    switch (from.type) {
    case DB_CHAR:
        db_setchr(target, to, ((const char *)from.value)[0]);
        break;
    case DB_TEXT: {
        const char *text = (const char *)from.value;
        if (strcmp(name, "NEN") == 0)
            text += strspn(text, " ");
        db_setstr(target, to, text);
        break;
    }
    case DB_SHORT: {
        int value = *(const short *)from.value;
        if (strcmp(name, "CNEN") == 0) {
            char text[16];
            snprintf(text, sizeof text, "%d", value);
            db_setstr(target, to, text);
        } else if (strcmp(name, "SYUKEI") == 0) {
            // 48 is the character code of '0', so 3 is stored as '3'; only 0 to 9 give a digit.
            db_setchr(target, to, value + 48);
        } else {
            db_setint(target, to, value);
        }
        break;
    }
    case DB_DOUBLE:
        db_setdbl(target, to, *(const double *)from.value);
        break;
    }
}

int db_convert(int target, const char *targetKey, int source, const char *sourceKey)
{
    // A nonzero result ends the conversion before the log is opened, so an existing .cnv file
    // stays as it was.
    if (db_toppos(source, sourceKey) != 0)
        return 0;
    char path[DB_NAME_SIZE + 8];
    snprintf(path, sizeof path, "%s.cnv", g_dbSlots[source].table);
    FILE *log = fopen(path, "w");
    if (!log)
        return -1;
    fprintf(log, "[%s]→[%s]\n", g_dbSlots[source].table, g_dbSlots[target].table);

    // The map: source entry, target name, mark.
    static int fromEntry[DB_COPY_FIELDS];
    static char toName[DB_COPY_FIELDS][DB_COLNAME_SIZE];
    static char mark[DB_COPY_FIELDS];
    int mapped = 0;
    // The map is settled once, before the first row, and applies to them all; source fields beyond
    // DB_COPY_FIELDS are left out.
    for (int e = g_dbSlots[source].first; e >= 1 && e <= g_dbSlots[source].last && mapped < DB_COPY_FIELDS; e++) {
        const char *name = g_dbFields[e].name + 2;
        int rename = -1;
        // The first matching rename wins, so a second one for the same source field has no effect.
        for (int r = 0; r < s_renCount && rename < 0; r++)
            if (strcmp(s_renSource[r], name) == 0)
                rename = r;
        // A renamed field enters the map without a look at the target's type; one that keeps its
        // name needs a target field of the same name and type, or it is skipped.
        if (rename >= 0) {
            StrCopy(toName[mapped], DB_COLNAME_SIZE, s_renTarget[rename]);
            mark[mapped] = '*';
        } else {
            int t = db_fldidxq(target, name);
            if (t < 0 || g_dbFields[t].type != g_dbFields[e].type)
                continue;
            StrCopy(toName[mapped], DB_COLNAME_SIZE, name);
            mark[mapped] = ' ';
        }
        fromEntry[mapped++] = e;
    }

    int result = 0;
    for (int row = 0; result == 0; row++) {
        char key[DB_FIELDTEXT_SIZE];
        StrCopy(key, sizeof key, db_getstr(source, sourceKey));
        bool found = db_search(target, key, targetKey) == 0;
        // Clearing keeps the previous row's values out of a new record, in the fields that neither
        // the map nor a fixed value fills.
        if (!found)
            db_clear(target);
        for (int i = 0; i < mapped; i++) {
            const DbField &from = g_dbFields[fromEntry[i]];
            if (from.type == DB_LONG)
                continue; // 32-bit fields are not converted
            db_convfield(target, toName[i], from);
            if (row == 1)
                fprintf(log, "%c %-10s→%-10s\n", mark[i], from.name + 2, toName[i]);
        }
        // Fixed values come after the mapped fields, so they win where both name the same target
        // field.
        for (int f = 0; f < s_fixCount; f++) {
            db_setstr(target, s_fixName[f], s_fixValue[f]);
            if (row == 1)
                fprintf(log, "* %-10s  %-10s＝%s\n", "", s_fixName[f], s_fixValue[f]);
        }
        // A failed write stops the loop with -1 and later source rows are not read; running out of
        // rows leaves the result at 0.
        if ((found ? db_rewrite(target) : db_write(target)) != 0)
            result = -1;
        else if (db_nread(source) != 0)
            break;
    }
    fclose(log);
    return result;
}
