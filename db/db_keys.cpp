// Key scans (walk the rows in key order until the key field compares as asked) and master look-ups.
// Owns the last-lookup status; moves a slot's cursor through the positioning calls.
#include "db/db_int.h"
#include "common/str.h"
#include <cstring>
#include <cwchar>

static int s_lastLookup = 0;

// Keys compare as the databases sort text: by code point, which Shift-JIS byte order is not (half-width
// katakana sort last there, and kanji levels differ), the same on every kind.
static int db_keycompare(const char *a, const char *b) { return wcscmp(StrToWide(a).c_str(), StrToWide(b).c_str()); }

int db_keyscan(int mode, int handle, const char *value, int key)
{
    bool forward = mode == 1 || mode == 3 || mode == 5;
    // The positioning call shows its own message, if any.
    if ((forward ? db_tfind(handle, key) : db_efind(handle, key)) != 0)
        return -1;
    char field[DB_KEYFLD_SIZE];
    db_lastitem(field, g_dbSlots[handle].keyflds);
    while (true) {
        int cmp = db_keycompare(value, db_getstr(handle, field)); // value against field
        bool found = cmp == 0  ? (mode == 1 || mode == 4 || mode == 5)
                     : cmp < 0 ? (mode == 3 || mode == 5) // the field is above the value
                               : (mode == 2 || mode == 4);
        if (found)
            return 0;
        if ((forward ? db_nread(handle) : db_pread(handle)) != 0) {
            db_clear(handle);
            return -1;
        }
    }
}

int db_keyeq(int handle, const char *value, int key) { return db_keyscan(1, handle, value, key); }
int db_keylt(int handle, const char *value, int key) { return db_keyscan(2, handle, value, key); }
int db_keygt(int handle, const char *value, int key) { return db_keyscan(3, handle, value, key); }

int db_keyle(int handle, const char *value, int key)
{
    return db_keyscan(1, handle, value, key) == 0 ? 0 : db_keyscan(2, handle, value, key);
}

int db_keyge(int handle, const char *value, int key)
{
    return db_keyscan(1, handle, value, key) == 0 ? 0 : db_keyscan(3, handle, value, key);
}

int db_lookup(int handleA, int key, int handleB, const char *name)
{
    char value[DB_LOOKUP_SIZE];
    StrCopy(value, sizeof value, db_getstr(handleB, name));
    s_lastLookup = db_ksearch(handleA, value, key);
    return s_lastLookup;
}

int db_lastlookup() { return s_lastLookup; }
