// Field lookup by name and the typed getters of the record buffer. Reads the field table.
#include "common/msg.h"
#include "db/db_int.h"
#include <cstdio>
#include <cstring>

int db_fldidxq(int handle, const char *name)
{
    if (!DbValid(handle))
        return -1;
    DbSlot &slot = g_dbSlots[handle];
    char full[DB_TOKEN_SIZE + 8];
    snprintf(full, sizeof full, "%02d%s", handle, name);
    for (int e = slot.first; e >= 1 && e <= slot.last; e++)
        if (strcmp(g_dbFields[e].name, full) == 0)
            return e;
    return -1;
}

int db_fldidx(int handle, const char *name)
{
    int entry = db_fldidxq(handle, name);
    if (entry < 0)
        MsgInfo("DATA-BASE", "フィールド“%s”は、テーブル“%s”に存在しません。", name,
                DbValid(handle) ? g_dbSlots[handle].table : "");
    return entry;
}

int db_fldcount(int handle)
{
    if (!DbValid(handle) || g_dbSlots[handle].first == 0)
        return 0;
    return g_dbSlots[handle].last - g_dbSlots[handle].first + 1;
}

const char *db_getstr(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    return e < 0 ? "" : (const char *)g_dbFields[e].value;
}

int db_getchr(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    return e < 0 ? 0 : (unsigned char)((const char *)g_dbFields[e].value)[0];
}

int db_getint(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    if (e < 0)
        return 0;
    return g_dbFields[e].type == DB_LONG ? *(const int *)g_dbFields[e].value : *(const short *)g_dbFields[e].value;
}

long db_getlong(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    return e < 0 ? 0 : *(const int *)g_dbFields[e].value;
}

double db_getdbl(int handle, const char *name)
{
    int e = db_fldidx(handle, name);
    return e < 0 ? 0.0 : *(const double *)g_dbFields[e].value;
}
