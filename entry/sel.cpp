// The candidate window's binding: until the window itself is built it only notes the control asked for.
#include "entry/sel.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/screen/cal.h"
#include <cstring>
#include <windows.h>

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

static char s_popupText[CTL_LIST_SIZE];
static int s_popupRows;

int SelOpenPopupList(const char *text, int rows)
{
    if (!text || !text[0])
        return -1;
    StrCopy(s_popupText, sizeof s_popupText, text);
    s_popupRows = rows;
    return 0;
}

const char *SelLastPopupText() { return s_popupText; }
int SelLastPopupRows() { return s_popupRows; }
