// Field values as text (layer-wide buffers), range checks, and record copies between slots.
// Reads and writes the value buffers of the field table; adds rows through db_write.
#include "common/msg.h"
#include "common/str.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

static char s_text[DB_FIELDTEXT_SIZE]; // db_tostr and db_getdisp

const char *db_tostr(int handle, const char *name)
{
    s_text[0] = '\0';
    int e = db_fldidx(handle, name);
    if (e < 0)
        return s_text;
    const DbField &f = g_dbFields[e];
    switch (f.type) {
    case DB_SHORT:
        snprintf(s_text, sizeof s_text, "%d", *(const short *)f.value);
        break;
    case DB_DOUBLE:
        snprintf(s_text, sizeof s_text, "%f", *(const double *)f.value);
        break;
    case DB_LONG:
        snprintf(s_text, sizeof s_text, "%d", *(const int *)f.value);
        break;
    default:
        StrCopy(s_text, sizeof s_text, (const char *)f.value);
        break;
    }
    return s_text;
}

int db_fromstr(int handle, const char *name, const char *text)
{
    int e = db_fldidx(handle, name);
    if (e < 0)
        return -1;
    DbFieldStoreText(g_dbFields[e], text);
    return 0;
}

const char *db_getdisp(int handle, const char *name)
{
    s_text[0] = '\0';
    int e = db_fldidx(handle, name);
    if (e < 0)
        return s_text;
    const DbField &f = g_dbFields[e];
    // Only text fields have a width; the others are written as wide as they are.
    int width = f.type == DB_TEXT && f.width < DB_FIELDTEXT_SIZE ? f.width : 0;
    switch (f.type) {
    case DB_SHORT:
        snprintf(s_text, sizeof s_text, "%*d", width, *(const short *)f.value);
        break;
    case DB_CHAR:
        snprintf(s_text, sizeof s_text, "%*.1s", width, (const char *)f.value);
        break;
    case DB_DOUBLE:
        snprintf(s_text, sizeof s_text, "%*.*f", width, 0, *(const double *)f.value);
        break;
    case DB_LONG:
        snprintf(s_text, sizeof s_text, "%*d", width, *(const int *)f.value);
        break;
    default:
        snprintf(s_text, sizeof s_text, "%-*.*s", width, width, (const char *)f.value);
        break;
    }
    return s_text;
}

int db_chkrange(int handle, const char *name, const char *value, const char *minimum, const char *maximum)
{
    int e = db_fldidx(handle, name);
    if (e < 0)
        return -3;
    // <0 below, >0 above the limit, by the field's type.
    auto compare = [&](const char *limit) -> int {
        switch (g_dbFields[e].type) {
        case DB_TEXT:
        case DB_CHAR:
            return strcmp(value, limit);
        case DB_SHORT:
            return (atoi(value) > atoi(limit)) - (atoi(value) < atoi(limit));
        case DB_LONG:
            return (atol(value) > atol(limit)) - (atol(value) < atol(limit));
        case DB_DOUBLE:
            return (atof(value) > atof(limit)) - (atof(value) < atof(limit));
        }
        return 0;
    };
    if (minimum[0] && compare(minimum) < 0)
        return -1;
    if (maximum[0] && compare(maximum) > 0)
        return -2;
    return 0;
}

// ---- Record copies ----

// One field's value into another, by the target's type (the source read by its own type).
static void db_copyfield(DbField &to, const DbField &from)
{
    if (from.type == DB_TEXT || from.type == DB_CHAR)
        DbFieldStoreText(to, (const char *)from.value);
    else if (to.type == DB_TEXT || to.type == DB_CHAR) {
        char text[64];
        if (from.type == DB_DOUBLE)
            snprintf(text, sizeof text, "%f", *(const double *)from.value);
        else
            snprintf(text, sizeof text, "%ld", (long)DbFieldNumber(from));
        DbFieldStoreText(to, text);
    } else
        DbFieldStoreNumber(to, DbFieldNumber(from), (long)DbFieldNumber(from));
}

// By position: the k-th target field from the k-th source field. A 16-bit target takes the low 16 bits
// of a 32-bit source in both (the store cuts it so).
static void db_copybypos(int target, int source)
{
    if (!DbValid(target) || !DbValid(source))
        return;
    int n = db_fldcount(target) < db_fldcount(source) ? db_fldcount(target) : db_fldcount(source);
    for (int k = 0; k < n; k++)
        db_copyfield(g_dbFields[g_dbSlots[target].first + k], g_dbFields[g_dbSlots[source].first + k]);
}

void db_copypos(int target, int source) { db_copybypos(target, source); }

void db_copyrec(int target, int source) { db_copybypos(target, source); }

void db_copyname(int target, int source)
{
    if (!DbValid(target) || !DbValid(source))
        return;
    for (int e = g_dbSlots[source].first; e >= 1 && e <= g_dbSlots[source].last; e++) {
        const DbField &from = g_dbFields[e];
        int t = db_fldidxq(target, from.name + 2);
        if (t >= 0 && g_dbFields[t].type == from.type)
            db_copyfield(g_dbFields[t], from);
    }
}

int db_copytbl(int source, int target)
{
    if (!DbValid(source) || !DbValid(target))
        return -1;
    static int map[DB_COPY_FIELDS][2]; // source entry, target entry
    int mapped = 0;
    for (int e = g_dbSlots[source].first; e >= 1 && e <= g_dbSlots[source].last && mapped < DB_COPY_FIELDS; e++) {
        int t = db_fldidxq(target, g_dbFields[e].name + 2);
        if (t >= 0 && g_dbFields[t].type == g_dbFields[e].type) {
            map[mapped][0] = e;
            map[mapped][1] = t;
            mapped++;
        }
    }
    for (int rc = db_tfind(source, 0); rc == 0; rc = db_nread(source)) {
        for (int i = 0; i < mapped; i++)
            db_copyfield(g_dbFields[map[i][1]], g_dbFields[map[i][0]]);
        // A failed write has shown its messages; the caller learns that not every row arrived.
        if (db_write(target) != 0)
            return -1;
    }
    return 0;
}
