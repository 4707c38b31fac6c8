// The candidate window's binding: until the window itself is built it only notes the control asked for.
#include "entry/sel.h"
#include "framework/controls/ctl.h"
#include "common/str.h"
#include "framework/screen/cal.h"
#include <windows.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

static int s_lastRequest = -1;

int SelOpenCandidates(int index)
{
    const CtlEntry *e = CtlAt(index);
    if (!e || !e->list[0])
        return -1;
    if (strcmp(e->list, "CALENDAR") == 0) // a date field gets the month calendar
        return CalOpen(CAL_MODE_FIELD) == 0 ? 0 : -1;
    if (e->list[0] == ',') { // an empty first item
        MessageBeep(MB_ICONINFORMATION);
        return -1;
    }
    s_lastRequest = index;
    return 0;
}

int SelLastRequest() { return s_lastRequest; }

// ---- The where registry of master tables ----

constexpr int SEL_WHERE_TABLES = 10;
static char s_whereTable[SEL_WHERE_TABLES][41];
static char s_whereText[SEL_WHERE_TABLES][262];
static int s_columnCount = 1;

void SelSetWhere(const char *table, const char *format, ...)
{
    int slot = -1;
    for (int i = 0; i < SEL_WHERE_TABLES && slot < 0; i++)
        if (strcmp(s_whereTable[i], table) == 0)
            slot = i;
    for (int i = 0; i < SEL_WHERE_TABLES && slot < 0; i++)
        if (!s_whereTable[i][0])
            slot = i;
    if (slot < 0 || !table[0])
        return;
    char condition[256];
    va_list args;
    va_start(args, format);
    vsnprintf(condition, sizeof condition, format, args);
    va_end(args);
    StrCopy(s_whereTable[slot], sizeof s_whereTable[slot], table);
    snprintf(s_whereText[slot], sizeof s_whereText[slot], "where %s", condition);
}

void SelGetWhere(const char *table, char *buffer, size_t size)
{
    StrCopy(buffer, size, "");
    for (int i = 0; i < SEL_WHERE_TABLES; i++)
        if (s_whereTable[i][0] && strcmp(s_whereTable[i], table) == 0)
            StrCopy(buffer, size, s_whereText[i]);
}

int SelColumnCount() { return s_columnCount; }
