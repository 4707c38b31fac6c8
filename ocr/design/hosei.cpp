// The correction-mark setting: the margins of the marks printed on the sheet and the areas the reading run
// searches for them, in the sheet record of page "0001" (0 means the standard value).
#include "common/msg.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/design/medit.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cstdio>
#include <cstdlib>
#include <string>

// Lets the user set two margins and two search-area sizes for the correction marks and keeps them
// in the first record of the sheet table. HoseiOpen borrows or opens that table and builds the
// controls; SCRM_OPEN then brings the slot and HoseiLoad fills the fields. Command 100 runs
// HoseiSave, which writes the record, updates g_reading and closes the window. s_hosei ties these
// steps together: its table must be set before the screen opens, and slot -1 means closed. The
// reading and sheet windows are disabled meanwhile.
constexpr int HOSEI_AREA_X = 25, HOSEI_AREA_Y = 18; // standard search areas, mm
constexpr int HOSEI_LABEL_COLOUR = 7;
static const char *const MARGINS = " 5, 6, 7, 8, 9,10,(5)";

namespace
{
// A closing or a failed opening assigns a fresh HoseiState(); a table with own set must be closed
// before that, because its handle is lost with the state.
struct HoseiState {
    int slot = -1;
    int table = -1;   // the sheet record
    bool own = false; // opened here, because the reading window holds none
};
HoseiState s_hosei;
} // namespace

int HoseiSlot() { return s_hosei.slot; }

static void HoseiAddField(const char *name, int column, int row, const char *list)
{
    CtlAdd("", name, column, row, 0, 3, 2, 7, CTL_TYPE_INTEGER, 0, 0, 0, 'R', CTL_ENABLED, 0, CTL_KIND_NO_TITLE, 0, 99,
           "", list);
}

// Switches whichever of the two windows exists. The FALSE in HoseiOpen needs its TRUE on the
// failure path after it and in HoseiClose, or those windows would take no more input.
static void HoseiEnableOwners(BOOL enable)
{
    for (ScrWindowId id : {SCRW_DOVI_READ, SCRW_OCR})
        if (HWND w = ScrWindow(id))
            EnableWindow(w, enable);
}

int HoseiOpen()
{
    if (s_hosei.slot >= 0)
        return -1;
    int slot = ScrFreeSlot();
    // Tested before anything is added or opened, so a refusal has nothing to undo. The 14 add
    // calls below lie within the 23 entries asked for.
    if (slot < 0 || CtlTotal() + 23 >= SCR_CONTROLS) {
        MsgError("Control", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        return -1;
    }
    s_hosei = HoseiState();
    // A table borrowed from the reading state is left open on every path; only one opened here,
    // with own set, is closed here.
    s_hosei.table = g_reading.papTable;
    if (s_hosei.table <= 0) {
        s_hosei.table = ShtOpenTable("TESK_PAP", "");
        s_hosei.own = true;
        if (s_hosei.table < 0) {
            s_hosei = HoseiState();
            return -1;
        }
    }
    if (db_toppos(s_hosei.table, "\"ＯＣＲコード\"") != 0) {
        MsgInfo("", "シートの定義“%s”がありません。", "0001");
        if (s_hosei.own)
            db_close(s_hosei.table);
        s_hosei = HoseiState();
        return -1;
    }
    CtlBeginOpen();
    CtlAddBmpButton("", "SCRQUIT", 2, 0, 0, 100, CTL_ENABLED, "QUIT_S.BMP", "画面を閉じます", "");
    int picture = CtlAdd("", "SHEET", 1, 2, 0, 8, 6, 7, CTL_TYPE_OUTPUT, 0, 1, 0, 'I', CTL_DISABLED, 0,
                         CTL_KIND_NO_TITLE, 0, 0, "", "");
    if (CtlEntry *e = CtlAt(picture))
        snprintf(e->join, sizeof e->join, "%s", "HOSISET.BMP");
    CtlAddLabel("上部の余白(単位:mm)", "YMGN", 10, 0, 1, 0, 7, HOSEI_LABEL_COLOUR);
    HoseiAddField("補正Ｙ余白", 10, 2, MARGINS);
    CtlAddLabel("左右の余白(単位:mm)", "XMGN", 3, 0, 4, 0, 7, HOSEI_LABEL_COLOUR);
    HoseiAddField("補正Ｘ余白", 3, 5, MARGINS);
    CtlAddLabel("＜補正マーク認識エリア(赤い点線)＞", "HERA", 2, 0, 7, 0, 7, HOSEI_LABEL_COLOUR);
    CtlAddLabel("左から", "XLBL", 6, 0, 8, 0, 7, HOSEI_LABEL_COLOUR);
    HoseiAddField("補正Ｘエリア", 13, 8, "");
    CtlAddLabel("上から", "YLBL", 18, 0, 8, 0, 7, HOSEI_LABEL_COLOUR);
    HoseiAddField("補正Ｙエリア", 25, 8, "");
    char standard[32];
    snprintf(standard, sizeof standard, "(標準：%d)", HOSEI_AREA_X);
    CtlAddLabel(standard, "XMSG", 13, 0, 9, 0, 7, HOSEI_LABEL_COLOUR);
    snprintf(standard, sizeof standard, "(標準：%d)", HOSEI_AREA_Y);
    CtlAddLabel(standard, "YMSG", 25, 0, 9, 0, 7, HOSEI_LABEL_COLOUR);
    CtlAddLabel("([0]の場合は標準値)", "MGNMSG", 13, 0, 10, 0, 7, HOSEI_LABEL_COLOUR);
    HoseiEnableOwners(FALSE);
    // Enter goes through the fields in the order they were added: the margins, then the areas.
    ScrOpenArgs args = {ScrWindow(SCRW_HOSEI), 0, 0, 300, 320, 0, 99, 1, 4, -1, "補正マーク位置設定"};
    if (ScrOpen(args) != 0) {
        HoseiEnableOwners(TRUE);
        if (s_hosei.own)
            db_close(s_hosei.table);
        s_hosei = HoseiState();
        return -1;
    }
    return 0;
}

// atoi skips leading blanks, so " 5" gives 5; an empty field or text not starting with a number
// gives 0, the standard value.
static int Value(const char *name)
{
    char text[32] = "";
    CtlGetText(s_hosei.slot, name, text, sizeof text);
    return atoi(text);
}

static void HoseiLoad(int slot)
{
    s_hosei.slot = slot;
    int t = s_hosei.table;
    (void)db_toppos(t, "\"ＯＣＲコード\"");
    // Pairs of screen field and table column: the area fields lack the "１" that ends their column
    // names. HoseiSave writes the same four columns back.
    for (auto [field, column] : {std::pair<const char *, const char *>{"補正Ｘ余白", "補正Ｘ余白"},
                                 {"補正Ｙ余白", "補正Ｙ余白"},
                                 {"補正Ｘエリア", "補正Ｘエリア１"},
                                 {"補正Ｙエリア", "補正Ｙエリア１"}})
        CtlPutText(slot, field, std::to_string(db_getint(t, column)).c_str());
}

static void HoseiClose()
{
    // The slot is copied out and the state reset before ScrClose, so a close message arriving
    // during it finds slot -1 and is not handled twice.
    int slot = s_hosei.slot;
    if (s_hosei.own)
        db_close(s_hosei.table);
    s_hosei = HoseiState();
    HoseiEnableOwners(TRUE);
    ScrClose(slot);
    if (HWND sheet = ScrWindow(SCRW_OCR))
        InvalidateRect(sheet, nullptr, TRUE);
}

// The close button: margins on both sides or neither, the record rewritten, the working values set.
static void HoseiSave()
{
    int marginX = Value("補正Ｘ余白"), marginY = Value("補正Ｙ余白");
    int areaX = Value("補正Ｘエリア"), areaY = Value("補正Ｙエリア");
    // A zero margin means standard for both directions together, so 5 with 0 is refused while 0
    // with 0 or 5 with 6 passes.
    if (marginX >= 1 && marginY == 0) {
        MsgInfo("", "「上部の余白」に値を入力してください。\n初期値に戻す場合は、｢上部｣｢左右｣とも“0”にしてください。");
        return;
    }
    if (marginY >= 1 && marginX == 0) {
        MsgInfo("", "「左右の余白」に値を入力してください。\n初期値に戻す場合は、｢上部｣｢左右｣とも“0”にしてください。");
        return;
    }
    int t = s_hosei.table;
    // No search comes first: the record HoseiLoad positioned on is the one rewritten, so the
    // table's position must not move while the window is open.
    db_setint(t, "補正Ｘ余白", marginX);
    db_setint(t, "補正Ｙ余白", marginY);
    db_setint(t, "補正Ｘエリア１", areaX);
    db_setint(t, "補正Ｙエリア１", areaY);
    if (db_rewrite(t) != 0)
        return; // the database layer reported it; the window stays open with the entries
    ReadingState &r = g_reading;
    // The record keeps the margin as typed; the working offset is 2 more, so 5 becomes 7, while 0
    // stays 0.
    r.markOffsetX = marginX == 0 ? 0 : marginX + 2;
    r.markOffsetY = marginY == 0 ? 0 : marginY + 2;
    // Here 0 is replaced by the standard before the scaling by 8: 25 gives 200 and 18 gives 144.
    // The record still holds 0.
    r.markAreaWidth = (areaX == 0 ? HOSEI_AREA_X : areaX) * 8;
    r.markAreaHeight = (areaY == 0 ? HOSEI_AREA_Y : areaY) * 8;
    HoseiClose();
}

LRESULT CALLBACK HoseiWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        if (s_hosei.table > 0) {
            HoseiLoad((int)wparam);
            return 0;
        }
        break;
    case SCRM_COMMAND:
        if (s_hosei.slot < 0)
            break;
        // Commits the edit in progress first, so that HoseiSave reads the last value typed.
        CtlCommitEdit();
        if (wparam == 100)
            HoseiSave();
        return 0;
    case SCRM_CLOSE:
    case WM_CLOSE:
        if (s_hosei.slot >= 0) {
            HoseiClose(); // the close box does not save
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
