// DatTodayText: today's date in western and era forms; the era comes from the caller's era table.
#include "common/dat.h"
#include "common/str.h"
#include "db/db.h"
#include <windows.h>
#include <cstdio>

int DatTodayText(int table, int type, char *dest)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char western[48], era[DAT_DISPLAY_SIZE / 2];
    snprintf(western, sizeof western, "%04d年%2d月%2d日", now.wYear, now.wMonth, now.wDay);

    char eraName[32] = "";
    int eraYear = 0;
    if (type != 1 && table >= 0) {
        char year[8];
        snprintf(year, sizeof year, "%d", now.wYear);
        if (db_search(table, year, "SEIREKI") == 0) {
            StrCopy(eraName, sizeof eraName, db_getstr(table, "GENGO"));
            eraYear = db_getint(table, "WAREKI");
        }
    }
    snprintf(era, sizeof era, "%s%2d年%2d月%2d日", eraName, eraYear, now.wMonth, now.wDay);

    switch (type) {
    case 1:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s", western);
        break;
    case 2:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s", era);
        break;
    case 3:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s (%s)", western, era);
        break;
    case 4:
        snprintf(dest, DAT_DISPLAY_SIZE, "%s (%s)", era, western);
        break;
    default:
        snprintf(dest, DAT_DISPLAY_SIZE, "%04d/%2d/%2d", now.wYear, now.wMonth, now.wDay);
        break;
    }
    return 0;
}
