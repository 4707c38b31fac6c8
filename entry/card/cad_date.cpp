// The card's date field handlers on the focused field: era input to Western dates, the era form and age.
#include "common/dat.h"
#include "common/msg.h"
#include "common/str.h"
#include "entry/records/cad.h"
#include "entry/card/cad_wnd.h"
#include "db/dat_era.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr_slot.h"
#include <windows.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reads the focused field through the name "/CUR" and keeps nothing between calls.
// CadDateNormalize puts the Western form back into the field; CadEraShow and CadAgeShow take their
// date from there and write to another field, so they belong after a successful normalize. An
// empty date passes the normalize untouched.
int CadDateNormalize()
{
    char text[CTL_VALUE_SIZE];
    FldGetText("/CUR", text, sizeof text);
    if (!text[0])
        return 0;
    char western[DAT_TEXT_SIZE];
    int rc;
    // A leading letter selects the era conversion; other input is split into year, month and day.
    // The cast is needed because Shift-JIS lead bytes are negative as plain char, which isalpha
    // does not accept.
    if (isalpha((unsigned char)text[0])) {
        rc = DatEraToWestern(western, text);
    } else {
        char year[DAT_PART_SIZE], month[DAT_PART_SIZE], day[DAT_PART_SIZE];
        DatSplitDate(year, month, day, text);
        rc = DatRealDayText(western, year, month, day);
    }
    if (rc != 0) { // no real day: said, and the typed text kept for the user to put right
        MessageBeep(MB_OK);
        MsgInfo("", "“%s”は入力できません。", text);
        return -1;
    }
    if (strcmp(text, western) != 0)
        FldSetText("/CUR", western);
    return 0;
}

void CadEraShow()
{
    const CtlEntry *e = CtlAt(CtlGetCurrent());
    if (!e || !e->subField[0])
        return;
    char text[CTL_VALUE_SIZE], era[DAT_ERA_SIZE];
    FldGetText("/CUR", text, sizeof text);
    // A text that does not convert blanks the era field, so that the era of an earlier date does
    // not stay beside it.
    if (DatWesternToEra(era, sizeof era, text) != 0)
        era[0] = '\0';
    FldSetText(e->subField, era);
}

void CadAgeShow()
{
    char text[CTL_VALUE_SIZE];
    FldGetText("/CUR", text, sizeof text);
    if (!text[0])
        return;
    const ScrSlot &s = ScrCurSlot();
    // Only the current screen's controls are searched, and the first age field alone is filled:
    // with firstControl 10 and controlCount 5, indexes 10 to 14.
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        const CtlEntry *e = CtlAt(i);
        if (e && e->type == CTL_TYPE_AGE) {
            FldSetInt(e->name, DatAge(DatPart(text, 1), DatPart(text, 2), DatPart(text, 3), 0));
            return;
        }
    }
}
