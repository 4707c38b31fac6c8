// The row geometry of the list window, read from the cells of its slot as the layout placed them, and
// the place of its record scroll bar beside the rows in row-selection mode.
#include "entry/list/lst_rows.h"
#include "common/msg.h"
#include "common/sys_limits.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_table.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"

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
    return LstGridColumnCount();
}

void LstPlaceScrollBar()
{
    ScrSlot *s = ScrSlotAt(LstSlot());
    if (!g_lst.recordBar || !s)
        return;
    LstCountRecords();
    int left, top, right, bottom, rows;
    LstGetCellGeometry(&left, &top, &right, &bottom, &rows);
    MoveWindow(g_lst.recordBar, right + 1 - s->drawX, top + s->topMargin - s->drawY, GetSystemMetrics(SM_CXVSCROLL) - 2,
               rows * s->rowPitch, TRUE);
}

void LstHideScrollBar()
{
    if (g_lst.recordBar)
        MoveWindow(g_lst.recordBar, 0, 0, 0, 0, TRUE);
}
