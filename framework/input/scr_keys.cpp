// Keys as screen commands: the dispatch of a key or button code to the current screen, the last code
// dispatched, and the key state that screens read. Owns the last code.
#include "framework/input/scr_keys.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/edit/scr_edit.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_hooks.h"

static int s_lastKey;

int ScrLastKey() { return s_lastKey; }
void ScrSetLastKey(int code) { s_lastKey = code; }

// F11: the layout-edit switch with Shift and Ctrl, the grid switch in layout-edit mode, else candidates.
// 1 when dispatch ends here.
static int ScrF11(ScrSlot &s)
{
    if (CtlGetShift() && CtlGetCtrl()) {
        SendMessageA(s.commandWindow, SCRM_COMMAND, VK_F11, 0);
        ScrToggleEdit();
        return 1;
    }
    if (s.layoutEdit) {
        if (s.kind != SCR_KIND_SHEET) {
            ScrGridSnap = ScrGridSnap == 1 ? 0 : 1;
            ScrRepaint();
        }
        return 1;
    }
    CtlEntry *cur = CtlAt(CtlGetCurrent());
    if (!s.rowSelectMode && cur && cur->list[0])
        (void)ScrHookOpenCandidates(CtlGetCurrent());
    return 0;
}

void ScrKeyDispatch(int code)
{
    ScrSlot &s = ScrCurSlot();
    if (code == VK_ESCAPE)
        code = CTL_ESC_CODE;
    s_lastKey = code;
    if (code == CTL_ESC_CODE && s.layoutEdit)
        return;
    if (code == VK_F11 && ScrF11(s))
        return;
    if (s.layoutEdit)
        return;
    if (code != CTL_ESC_CODE) {
        CtlEntry *e = CtlAt(CtlFindByCode(code));
        if ((!e || e->state != CTL_ENABLED) && s.kind != SCR_KIND_MENU)
            return;
    }
    SendMessageA(s.commandWindow, SCRM_COMMAND, (WPARAM)code, 0);
}

int ScrCurrentKey() { return CtlGetKey(); }
int ScrShiftHeld() { return CtlGetShift(); }
int ScrCtrlHeld() { return CtlGetCtrl(); }
