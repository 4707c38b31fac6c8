// The designers' context menus and their popup context (one for the program), the per-slot click
// positions and the program kind. Reads the control table and the slots; shows lists through entry/sel.
#include "framework/edit/scr_menu.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_focus.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/scr_hooks.h"
#include <windows.h>
#include <string>

// Both menu entry points, the designer's and the sheet's, start with one hit search that takes the
// pointer position, stores it in the shared popup context and walks the current slot's controls.
// They then turn the result into an area and, for an item, a control, and choose the
// comma-separated rows to offer. The area has to be set before the list is opened, because it is
// passed along with the rows. The sheet menu can run the search twice, so that entry and check
// items win over text and bitmap items.
static ScrPopupContext s_popup = {SCR_POPUP_NONE, 0, -1, -1, 0, 0, 0};
static std::string s_sheetExtraRow;
// Content coordinates, kept per slot, whereas s_popup is overwritten by the next click on
// whichever slot is current.
static POINT s_clicks[SCR_SLOTS];
static bool s_clicked[SCR_SLOTS];

const ScrPopupContext &ScrPopup() { return s_popup; }

bool ScrPopupClickOf(int slot, int *x, int *y)
{
    // The range test comes first because it guards the array index; on false, x and y are left
    // untouched.
    if (slot < 0 || slot >= SCR_SLOTS || !s_clicked[slot])
        return false;
    *x = s_clicks[slot].x;
    *y = s_clicks[slot].y;
    return true;
}

void SelCloseIfOpen()
{
    if (CtlCandidateOpen())
        SendMessageA(ScrWindow(SCRW_SEL), SCRM_CLOSE, 0, 0);
}

namespace
{
enum MenuOwner { BY_SHEET, BY_DESIGNER };
struct Hit {
    int result; // -1 a list was closed; 0 band or empty part; 1 a control was found
    int index;
};
} // namespace

static bool PointIn(int x, int y, int left, int top, int right, int bottom)
{
    // All four edges count as inside: with left 10 and right 20, both x = 10 and x = 20 hit.
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Whether the click lies on the control: its hit rectangle (sheets) or pixel rectangle, or its title.
static bool Hits(const ScrSlot &s, int index, const CtlEntry &e, int x, int y, MenuOwner owner)
{
    bool fixed = index == s.ruler || e.keyButton || e.kind == CTL_KIND_MESSAGE;
    // The click arrives in content coordinates, so the scroll is taken off again: at scrollY 300 a
    // click at y 310 is tested as y 10. The title test below uses the shifted point too.
    if (fixed) // tested in window coordinates
        x -= s.scrollX, y -= s.scrollY;
    int l, t, r, b, form;
    if (owner == BY_SHEET) {
        CtlHitRect(index, &l, &t, &r, &b);
        if (PointIn(x, y, l, t, r, b))
            return true;
    } else {
        // Edit 'V' swaps the sides: width 20 and height 200 are tested as 200 wide and 20 high.
        bool vertical = e.edit == 'V';
        int w = vertical ? e.height : e.width, h = vertical ? e.width : e.height;
        if (PointIn(x, y, e.x, e.y, e.x + w, e.y + h))
            return true;
    }
    return CtlTitleRect(index, &l, &t, &r, &b, &form) > 0 && PointIn(x, y, l, t, r, b);
}

static bool IsStandard(const ScrSlot &s, int index)
{
    if (index == s.cbbox || index == s.ruler)
        return true;
    for (int t : s.ltype)
        if (t == index)
            return true;
    return false;
}

// The steps every menu starts with: close an open list, note the click, find the control under it.
static Hit ScrMenuHit(MenuOwner owner, int pass)
{
    // With a list open the click only closes it; the context and the slot's kept click stay as
    // they were.
    if (CtlCandidateOpen()) {
        SelCloseIfOpen();
        return {-1, -1};
    }
    int slot = ScrCurrentSlot();
    ScrSlot &s = ScrCurSlot();
    // Cleared first, since the callers test for SCR_POPUP_BAND afterwards and would otherwise act
    // on the band of an earlier click.
    s_popup.area = SCR_POPUP_NONE;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(s.window, &p);
    s_popup.x = p.x + s.scrollX;
    s_popup.y = p.y + s.scrollY;
    s_clicks[slot] = {s_popup.x, s_popup.y};
    s_clicked[slot] = true;
    s_popup.slot = slot;
    // One past the end until a caller stores a hit: first control 20 and count 5 give 25.
    s_popup.control = s.firstControl + s.controlCount;
    if (s_popup.y - s.scrollY < s.topBand) {
        s_popup.area = SCR_POPUP_BAND;
        // The band opens no list here; the message goes to the window at once and the callers
        // return on the area.
        SendMessageA(s.window, SCRM_POPUPCHOICE, (WPARAM)s.callerKey, 0);
        return {0, -1};
    }
    bool sheet = s.kind == SCR_KIND_SHEET;
    // Backwards, so where controls overlap the one with the higher index is found.
    for (int i = s.firstControl + s.controlCount - 1; i >= s.firstControl; i--) {
        const CtlEntry *e = CtlAt(i);
        if (!e || e->state == CTL_HIDDEN || e->arrayRole == 2 || e->elementNo > 1)
            continue;
        // Layout editing considers standard controls as well. Outside it they are skipped, and the
        // sheet menu considers nothing on a sheet, so a click there counts as the empty part.
        bool considered = s.layoutEdit || (!IsStandard(s, i) && !(owner == BY_SHEET && sheet));
        if (!considered)
            continue;
        if (owner == BY_SHEET && ((pass == 1 && e->fldCode[0] == 'T') || (pass == 2 && e->fldCode[0] == '0')))
            continue; // entry and check items are found before the text and bitmap items over them
        if (Hits(s, i, *e, s_popup.x, s_popup.y, owner))
            return {1, i};
    }
    return {0, -1};
}

// The choice arrives with the kind of place the menu is about (SCR_POPUP_ITEM or SCR_POPUP_EMPTY).
static void Popup(const char *text, int rows)
{
    s_popup.rows = rows;
    (void)ScrHookOpenPopupList(text, rows, s_popup.area);
}

// The item menu of a sheet item, by its kind.
static void SheetItemMenu(const CtlEntry &e)
{
    if (e.edit == 'I') {
        s_popup.itemKind = SCR_ITEM_MENU_BITMAP;
        Popup("ビットマップ削除", 1);
    } else if (e.fldCode[0] == 'T') {
        s_popup.itemKind = SCR_ITEM_MENU_TEXT;
        Popup("テキスト項目編集,繰り返し項目定義,テキスト項目削除,テキスト項目複製", 4);
    } else if (e.edit == 'C') {
        s_popup.itemKind = SCR_ITEM_MENU_ENTRY;
        // Lines used, rounded up: length 10 at 4 per line gives 13 / 4 = 3, length 4 gives 7 / 4 =
        // 1. A perLine of 0 gives 0 without dividing. From two lines on, the repeat row is not
        // offered.
        int perLine = e.perLine > 0 ? (e.length + e.perLine - 1) / e.perLine : 0;
        if (perLine < 2)
            Popup("チェック欄編集,繰り返し項目定義,チェック欄削除,チェック欄複製", 4);
        else
            Popup("チェック欄編集,チェック欄削除,チェック欄複製", 3);
    } else {
        s_popup.itemKind = SCR_ITEM_MENU_ENTRY;
        // The row numbers shift with the menu: the second row is the repeat definition here but
        // the reference master in the five-row list, while itemKind is the same for both.
        if (ScrProgKind == 2)
            Popup("記 入 欄 編 集,繰り返し項目定義,記 入 欄 削 除,記 入 欄 複 製", 4);
        else
            Popup("記 入 欄 編 集,参照マスター定義,繰り返し項目定義,記 入 欄 削 除,記 入 欄 複 製", 5);
    }
}

// The card designer's item menu on a sheet.
static void DesignItemMenu(const CtlEntry &e)
{
    if (e.edit == 'I') {
        s_popup.itemKind = SCR_ITEM_MENU_BITMAP;
        Popup("ビットマップ削除", 1);
    } else if (e.fldCode[0] == 'T') {
        s_popup.itemKind = SCR_ITEM_MENU_TEXT;
        Popup("テキスト項目編集,テキスト項目削除", 2);
    } else {
        s_popup.itemKind = SCR_ITEM_MENU_ENTRY;
        Popup("記 入 欄 編 集,参照マスター定義,繰り返し項目定義,記 入 欄 削 除", 4);
    }
}

// A combination of type and screen kind that is not listed opens no list.
static void DesignEmptyMenu(const ScrSlot &s, int type)
{
    bool edit = s.layoutEdit;
    if (type == 2 && s.kind == SCR_KIND_MENU)
        Popup(edit ? "スクリーン,ボタン配置終了,ボタン作成" : "スクリーン,ボタン配置開始,ボタン作成", 3);
    else if (type == 2 && s.kind == SCR_KIND_CARD)
        Popup(edit ? "フォーム編集終了" : "フォーム編集開始", 1);
    else if (type == 1 && s.kind == SCR_KIND_LIST)
        Popup("スクリーン", 1);
    else if (type == 1 && s.kind == SCR_KIND_CARD)
        Popup(edit ? "スクリーン,フィールド配置終了" : "スクリーン,フィールド配置開始", 2);
}

int ScrDesignMenu(int type)
{
    Hit hit = ScrMenuHit(BY_DESIGNER, 0);
    if (hit.result < 0 || s_popup.area == SCR_POPUP_BAND)
        return hit.result;
    ScrSlot &s = ScrCurSlot();
    if (hit.index < 0) {
        s_popup.area = SCR_POPUP_EMPTY;
        DesignEmptyMenu(s, type);
        return type == 1 ? -1 : 0;
    }
    const CtlEntry &e = *CtlAt(hit.index);
    if (e.kind == CTL_KIND_MESSAGE || e.keyButton)
        return -3;
    s_popup.control = hit.index;
    // Where plain char is signed, a stored 255 reads back as -1, so the comparison needs the cast.
    if ((unsigned char)e.type == 255)
        return 0;
    s_popup.area = SCR_POPUP_ITEM;
    if (s.kind == SCR_KIND_SHEET)
        DesignItemMenu(e);
    return 0;
}

int ShtItemMenu(int pass)
{
    Hit hit = ScrMenuHit(BY_SHEET, pass);
    if (hit.result < 0 || s_popup.area == SCR_POPUP_BAND)
        return hit.result;
    ScrSlot &s = ScrCurSlot();
    if (hit.index < 0) {
        s_popup.area = SCR_POPUP_EMPTY;
        if (pass == 2 || s.kind != SCR_KIND_SHEET) { // the first pass leaves the empty part to the second
            std::string rows = "記  入  欄 作 成,チェック欄 作 成,テキスト項目作成,フォーム編集終了";
            bool extra = s.layoutEdit && !s_sheetExtraRow.empty();
            if (extra)
                rows += "," + s_sheetExtraRow;
            // The count must match the comma-separated rows: four while editing, five with the
            // extra row, one outside editing.
            Popup(s.layoutEdit ? rows.c_str() : "フォーム編集開始", s.layoutEdit ? (extra ? 5 : 4) : 1);
        }
        return 0;
    }
    const CtlEntry &e = *CtlAt(hit.index);
    if (e.kind == CTL_KIND_MESSAGE || e.keyButton)
        return -3;
    s_popup.control = hit.index;
    if ((unsigned char)e.type == 255)
        return hit.index;
    s_popup.area = SCR_POPUP_ITEM;
    if (s.kind == SCR_KIND_SHEET)
        SheetItemMenu(e);
    return hit.index;
}

// The text is copied, so the caller's buffer need not outlive the call; null removes the row.
void ShtSetMenuExtraRow(const char *text) { s_sheetExtraRow = text ? text : ""; }

int ShtContextMenu()
{
    int found = ShtItemMenu(1);
    // After -1 the second pass must not run: the list has just been closed, so it would open a new
    // menu from the same click.
    if (found <= 0 && found != -1)
        found = ShtItemMenu(2);
    return found > 0 ? found : 0;
}
