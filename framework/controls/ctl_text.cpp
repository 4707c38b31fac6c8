// Values of controls by name: formatting on the way in, the program's form on the way out. Reads and writes
// CtlEntry values and the text of the slot's edit box.
#include "framework/controls/ctl_text.h"
#include "common/num.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr_slot.h"
#include <cstdlib>
#include <cstring>

// The control of the slot, or -1 when the name finds none inside its run.
static int CtlInRun(int slot, const char *name)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !name || !name[0])
        return -1;
    int index = CtlFind(slot, name);
    return index >= s->firstControl && index < s->firstControl + s->controlCount ? index : -1;
}

static bool IsEditedHere(int index, const CtlEntry &e)
{
    return index == CtlGetCurrent() && e.state == CTL_ENABLED && e.type != CTL_TYPE_CYCLE;
}

void CtlPutText(int slot, const char *name, const char *text)
{
    int index = CtlInRun(slot, name);
    CtlEntry *e = CtlAt(index);
    if (!e || !text || (e->type == CTL_TYPE_OUTPUT && !text[0]))
        return;
    CtlFormatValue(index, text);
    ScrSlot *s = ScrSlotAt(slot);
    if (IsEditedHere(index, *e) && !CtlIsButton(e->type) && s->editBox)
        SetWindowTextA(s->editBox, e->value);
    CtlDrawValue(slot, index);
}

// The typed text of the current field goes into its value first, so a getter sees what is on screen.
static CtlEntry *CtlReadValue(int slot, const char *name, int *index)
{
    *index = CtlInRun(slot, name);
    CtlEntry *e = CtlAt(*index);
    if (e && IsEditedHere(*index, *e) && slot == ScrCurrentSlot())
        CtlReadEdit(*index, e->value, sizeof e->value);
    return e;
}

void CtlGetText(int slot, const char *name, char *dest, size_t size)
{
    int index;
    CtlEntry *e = CtlReadValue(slot, name, &index);
    if (!e || !dest || size == 0)
        return;
    int symbol = NumParseCell(e->type, e->value);
    if (symbol != NUM_NO_SYMBOL)
        snprintf(e->value, sizeof e->value, "%.0f", (double)symbol);
    char out[SCR_WORK_TEXT_SIZE];
    int n = (int)strlen(e->value);
    if (e->edit == 'Z' && n > 0 && n < e->digits && e->digits < (int)sizeof out) {
        memset(out, '0', e->digits - n);
        StrCopy(out + (e->digits - n), sizeof out - (e->digits - n), e->value);
    } else if ((e->type == CTL_TYPE_HALF || e->type == CTL_TYPE_FULL || e->type == CTL_TYPE_INTEGER) &&
               e->edit == 'R') {
        snprintf(out, sizeof out, "%*s", e->digits, e->value);
    } else if (e->edit == 'K') {
        StrNumericPart(out, e->value);
    } else {
        StrCopy(out, sizeof out, e->value);
    }
    StrTrim(out, 2);
    StrCopy(dest, size, out);
}

void CtlGetRawText(int slot, const char *name, char *dest, size_t size)
{
    int index;
    CtlEntry *e = CtlReadValue(slot, name, &index);
    if (!e || !dest || size == 0)
        return;
    StrCopy(dest, size, e->value);
    StrTrim(dest, 2);
}
