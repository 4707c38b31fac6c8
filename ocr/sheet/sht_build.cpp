// The sheet screen built from the page's TESK_FLD rows, and the flag of changed items.
#include "ocr/sheet/sht_build.h"
#include "common/msg.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/lin.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_fld.h"

namespace
{
constexpr int SHT_CONTROL_MARGIN = 23; // controls kept free beyond a screen's own
int s_itemsChanged;

// Controls the rows of the open table make (array rows one per element).
int ControlsOfRows(int table)
{
    int count = 0;
    for (int rc = db_toppos(table, "\"領域コード\""); rc == 0; rc = db_nread(table)) {
        int start = db_getint(table, "配列開始"), elements = db_getint(table, "配列個数");
        count += start >= 0 && elements >= 2 ? elements : 1;
    }
    return count;
}

void CloseFldTable(int table)
{
    if (table <= 0)
        return;
    ShtForgetFldTable(table);
    db_close(table);
}
} // namespace

int ShtItemsChanged() { return s_itemsChanged; }
void ShtSetItemsChanged(int changed) { s_itemsChanged = changed; }

int ShtRebuildScreen(int slot, int repaint)
{
    if (slot == -1)
        slot = ScrCurrentSlot();
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !s->window)
        return -1;
    int table = ShtOpenFld();
    if (table < 0)
        return -1;
    // A sheet that would not fit the control table keeps the screen it has.
    int needed = ControlsOfRows(table) + SHT_CONTROL_MARGIN;
    if (CtlTotal() - s->controlCount + needed > SCR_CONTROLS) {
        MsgError("Control", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        CloseFldTable(table);
        return -1;
    }
    ScrClearCtls(slot);
    CtlBeginOpen();
    int built = FldBuildForm(slot, SCR_KIND_SHEET, -1);
    ScrAddStdCtls(s->window, slot, 0);
    CloseFldTable(table);
    (void)LinLoad(slot);
    if (repaint == 1)
        InvalidateRect(s->window, nullptr, TRUE);
    return built == 0 ? 0 : -1;
}

int ShtAddItemControl(int slot) { return ShtRebuildScreen(slot, 0); }

int ShtShowNewItem(int slot) { return ShtRebuildScreen(slot, 1); }
