// The field-by-name layer over the shared control table: every name goes through CtlFind, so the cursor
// commands work wherever a field name does. Keeps the last open status of the input method.
#include "framework/fld.h"
#include "framework/ctl.h"
#include "framework/ctl_focus.h"
#include "framework/scr_slot.h"
#include <imm.h>

constexpr int FLD_ESC_CODE = 100;

static int s_imeOpen;

int CtlFindByCode(int key)
{
    ScrSlot *s = ScrSlotAt(ScrCurrentSlot());
    if (key == VK_ESCAPE)
        key = FLD_ESC_CODE;
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++)
        if (CtlAt(i)->returnCode == key)
            return i;
    return -1;
}

void FldSetFocus(const char *name)
{
    ScrSlot &s = *ScrSlotAt(ScrCurrentSlot());
    int index = CtlFind(ScrCurrentSlot(), name);
    bool reachable = index >= s.firstControl && index < s.firstControl + s.controlCount;
    if (!reachable)
        index = s.controlCount > 0 ? s.firstControl : -1;
    CtlSetLeaving(CtlGetCurrent());
    CtlSetCurrent(index);
    CtlSetChanged(0);
    CtlEntry *e = CtlAt(index);
    if (s.layoutEdit || !reachable || !e || e->state == CTL_DISABLED) {
        if (s.editBox)
            ShowWindow(s.editBox, SW_HIDE);
    } else {
        CtlFocus();
    }
    if (s.editBox)
        SetFocus(s.editBox);
}

int ImeSaveState(HWND window)
{
    HIMC context = ImmGetContext(window);
    s_imeOpen = context ? ImmGetOpenStatus(context) : 0;
    if (context)
        ImmReleaseContext(window, context);
    return s_imeOpen;
}

// The context is taken from the window at each call: edit boxes come and go with their screens.
void ImeApply(HWND window, int entering)
{
    HIMC context = ImmGetContext(window);
    if (!context)
        return;
    s_imeOpen = ImmGetOpenStatus(context);
    if (entering == 1 && !s_imeOpen)
        ImmSetOpenStatus(context, TRUE);
    else if (entering == 0 && s_imeOpen)
        ImmSetOpenStatus(context, FALSE);
    else if (entering != 0 && entering != 1)
        ImmSetOpenStatus(context, !s_imeOpen);
    s_imeOpen = ImmGetOpenStatus(context);
    ImmReleaseContext(window, context);
}
