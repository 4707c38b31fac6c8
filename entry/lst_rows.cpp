// The row geometry of the list window read from the cells of its slot; the list window's own scroll bar
// comes with the window itself, so placing it does nothing yet.
#include "entry/lst_rows.h"
#include "common/msg.h"
#include "common/sys_limits.h"
#include "entry/lst.h"
#include "framework/ctl.h"
#include "framework/scr_slot.h"
#include "framework/scr_win.h"

int LstGetCellGeometry(int *left, int *top, int *right, int *bottom, int *rows)
{
    *left = *top = *right = *bottom = 0;
    *rows = LstRows();
    ScrSlot *s = ScrSlotAt(ScrSlotOfWindow(ScrWindow(SCRW_LST)));
    bool first = true;
    for (int i = s ? s->firstControl : 0; s && i < s->firstControl + s->controlCount; i++) {
        const CtlEntry &e = *CtlAt(i);
        if (e.kind != CTL_KIND_CELL)
            continue;
        if (first || e.y < *top + s->topMargin) {
            *top = e.y - s->topMargin;
            *bottom = *top + e.height;
        }
        if (first || e.x < *left)
            *left = e.x;
        if (first || e.x + e.width > *right)
            *right = e.x + e.width;
        first = false;
    }
    if (*rows > SCR_ROWSEL_ROWS)
        MsgInfo("", "ﾎﾞｯｸｽｶｰｿﾙの最大数(%d)を越えました。", SCR_ROWSEL_ROWS);
    return LstColumnCount();
}

void LstPlaceScrollBar() {}
void LstHideScrollBar() {}
