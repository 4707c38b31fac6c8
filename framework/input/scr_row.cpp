// Row selection of the current slot: the mode switches, the row geometry taken from the list, the row keys
// and the row pick by pointer. Owns the row geometry (one set for the program) and each slot's row count.
#include "framework/input/scr_row.h"
#include "common/msg.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include "framework/input/ime.h"
#include "framework/input/scr_keys.h"
#include "framework/paint/scr_paint.h"
#include "framework/controls/ctl_layout.h"
#include "framework/screen/scr_hooks.h"

// Turns the rows of a list into something the keys and the pointer can choose. ScrSetRowMode reads
// the first row's box from the list, works out the other rows and stores the count for the current
// slot; ScrRowKey and ScrRowPick then move the highlight, which ScrRowHighlight reports. The
// geometry is shared by the slots while the count is per slot, and a count of zero turns keys,
// picking and highlight off. The top follows the highlighted row but bottom stays at row 1, so the
// lower edge is taken as top + rowHeight.
struct ScrRowState {
    int left = 0, right = 0, top = 0, bottom = 0;
    int rowHeight = 0;
    // Rows are numbered from 1, so index 0 stays unused and the arrays are one longer than the row
    // limit.
    int tops[SCR_ROWSEL_ROWS + 1] = {}, bottoms[SCR_ROWSEL_ROWS + 1] = {}, numbers[SCR_ROWSEL_ROWS + 1] = {};
    RECT previous = {};
    int current = 0;
    int lastChosen = 0;
};
static ScrRowState s_rows;
static int s_rowCount[SCR_SLOTS];

// Returns a reference, so callers assign through it as well as read; the current slot must be a
// valid index into s_rowCount.
static int &Count() { return s_rowCount[ScrCurrentSlot()]; }

int ScrCurrentRow() { return s_rows.current; }
int ScrLastRow() { return s_rows.lastChosen; }
void ScrSetLastRow(int row) { s_rows.lastChosen = row; }
int ScrRowCount() { return Count(); }

int ScrRowHighlight(int *left, int *top, int *right, int *bottom)
{
    ScrSlot &s = ScrCurSlot();
    if ((s.rowSelectMode != 1 && s.rowSelectMode != 4) || Count() < 1)
        return 0;
    *left = s_rows.left, *top = s_rows.top, *right = s_rows.right, *bottom = s_rows.top + s_rows.rowHeight;
    return 1;
}

// The keys a row mode disabled are enabled again when it ends; one the screen itself disabled stays so.
// The mark lives in the entry, so it moves with the run and a new control starts without it.

void ScrRowKeysState()
{
    ScrSlot &s = ScrCurSlot();
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        CtlEntry &e = *CtlAt(i);
        int code = e.returnCode;
        if ((code != VK_F5 && code != VK_F6 && code != VK_F7 && code != VK_F11) || e.keyButton == 2)
            continue;
        // Only an enabled control is marked, which is how one that was already disabled stays
        // disabled when the mode ends. The slot's mode must be set before this runs.
        if (s.rowSelectMode && e.state == CTL_ENABLED) {
            e.state = CTL_DISABLED;
            e.rowKeyOff = 1;
        } else if (!s.rowSelectMode && e.rowKeyOff) {
            e.state = CTL_ENABLED;
            e.rowKeyOff = 0;
        }
        CtlInvalidate(i);
    }
}

static void ScrRepaintBelowBand(bool erase)
{
    ScrSlot &s = ScrCurSlot();
    if (!s.window)
        return;
    RECT r;
    GetClientRect(s.window, &r);
    r.top = s.topBand;
    InvalidateRect(s.window, &r, erase ? TRUE : FALSE);
    UpdateWindow(s.window);
}

// Rows from the list's geometry; the highlight starts on row 1.
static void ScrRowsFromList(ScrSlot &s, int mode)
{
    if (s.cbbox >= 0)
        CtlPlaceDraw(s.cbbox, -50, -50, 0, 0);
    if (s.editBox)
        ShowWindow(s.editBox, SW_HIDE);
    int rows = 0;
    ScrHookListRowGeometry(&s_rows.left, &s_rows.top, &s_rows.right, &s_rows.bottom, &rows);
    s_rows.rowHeight = s_rows.bottom - s_rows.top;
    s_rows.top += s.topMargin;
    s_rows.bottom += s.topMargin;
    // Mode 2 shrinks the box to a strip two pixels wide beside the rows: a list left of 10 gives 8
    // to 10.
    if (mode == 2) {
        s_rows.right = s_rows.left;
        s_rows.left -= 2;
    }
    Count() = rows < SCR_ROWSEL_ROWS ? rows : SCR_ROWSEL_ROWS; // the first 50 rows take part
    for (int i = 1; i <= Count(); i++) {
        // With a pitch of 20 and a first top of 100, row 3 starts at 140. These tops stay fixed
        // while s_rows.top moves.
        s_rows.tops[i] = (i - 1) * s.rowPitch + s_rows.top;
        s_rows.bottoms[i] = s_rows.tops[i] + s_rows.rowHeight;
        s_rows.numbers[i] = i;
    }
    s_rows.current = 1;
    ScrHookPlaceListScrollBar();
    if (s.editBox)
        ImeApply(s.editBox, 0);
}

int ScrSetRowMode(int mode)
{
    ScrSlot &s = ScrCurSlot();
    s.rowSelectMode = mode;
    if (mode == 1 || mode == 2 || mode == 4) {
        ScrRowsFromList(s, mode);
    } else {
        // The old highlight is invalidated before the geometry is zeroed, since its place is
        // unknown afterwards.
        if (Count() > 0)
            ScrInvalidate(s_rows.left - 2, s_rows.top - 2, s_rows.right + 2, s_rows.top + s_rows.rowHeight + 2, 1);
        s_rows.previous = {s_rows.left, s_rows.top, s_rows.right, s_rows.bottom};
        s_rows.left = s_rows.right = s_rows.top = s_rows.bottom = s_rows.rowHeight = 0;
        Count() = 0;
        ScrHookHideListScrollBar();
    }
    ScrRowKeysState();
    ScrRepaintBelowBand(true);
    if (mode == 0) {
        ScrOnSetFocus();
        if (s.editBox)
            ShowWindow(s.editBox, SW_SHOW);
    }
    return mode;
}

// Clears the count but leaves the shared geometry alone, so ScrRowKey and ScrRowHighlight answer 0
// whatever the mode.
int ScrSetRowModeBare(int mode)
{
    ScrSlot &s = ScrCurSlot();
    if (s.layoutEdit)
        return s.rowSelectMode;
    s.rowSelectMode = mode;
    Count() = 0;
    ScrRowKeysState();
    ScrRepaintBelowBand(false);
    if (mode != 0) {
        if (s.cbbox >= 0)
            CtlPlaceDraw(s.cbbox, -50, -50, 0, 0);
        if (s.editBox) {
            ShowWindow(s.editBox, SW_HIDE);
            ImeApply(s.editBox, 0);
        }
    } else {
        if (s.editBox)
            ShowWindow(s.editBox, SW_SHOW);
        FldSetFocus("/HOME");
    }
    return s.rowSelectMode;
}

int ScrSetRowModeChecked(int mode)
{
    ScrSlot &s = ScrCurSlot();
    if (s.layoutEdit) {
        MsgInfo("", "スクリーン編集モードです。");
        return s.rowSelectMode;
    }
    s.rowSelectMode = mode;
    return mode;
}

int ScrRowKey(int key)
{
    ScrSlot &s = ScrCurSlot();
    if (Count() < 1 || CtlGetShift() || CtlGetCtrl())
        return 0;
    s_rows.previous = {s_rows.left, s_rows.top, s_rows.right, s_rows.top + s_rows.rowHeight};
    if (key == VK_RETURN || key == VK_UP || key == VK_DOWN)
        ScrSetLastKey(key);
    if (key == VK_DOWN) {
        // The row being left is remembered even when the highlight cannot move, as on the last
        // row.
        s_rows.lastChosen = s_rows.current;
        if (s_rows.current < Count()) {
            int old = s_rows.top;
            s_rows.top += s.rowPitch;
            s_rows.current++;
            if (s_rows.top - s.drawY > s.topBand)
                ScrInvalidate(s_rows.left - 2, old - 2, s_rows.right + 2, s_rows.top + s_rows.rowHeight + 2, 1);
        }
    } else if (key == VK_UP) {
        s_rows.lastChosen = s_rows.current;
        int up = s_rows.top - s.rowPitch;
        // Up stops at row 1 and also where the row would slide under the top band: with a band of
        // 60, no scroll, a top of 80 and a pitch of 20, the new top 60 is not below the band and
        // the row stays.
        if (s_rows.current > 1 && up - s.drawY > s.topBand) {
            s_rows.top = up;
            s_rows.current--;
            ScrInvalidate(s_rows.left - 2, up - 2, s_rows.right + 2, up + s.rowPitch + s_rows.rowHeight + 2, 1);
        }
    }
    // VK_UP is 38 and VK_DOWN 40, hence 138 and 140. The message goes out even when the row did
    // not move, and SendMessageA returns only after the screen has handled it.
    if (key == VK_DOWN || key == VK_UP)
        SendMessageA(s.commandWindow, SCRM_COMMAND, (WPARAM)(key + 100), CtlIsChanged());
    return 0;
}

int ScrRowPick()
{
    ScrSlot &s = ScrCurSlot();
    if (s.rowSelectMode != 1 && s.rowSelectMode != 4)
        return 0;
    int x, y;
    ScrCursorPos(&x, &y);
    for (int i = 1; i <= Count(); i++) {
        // Both edges count as inside, so where two rows touch the upper one wins.
        if (y < s_rows.tops[i] || y > s_rows.bottoms[i] || x < s_rows.left || x > s_rows.right)
            continue;
        int oldTop = s_rows.top;
        s_rows.previous = {s_rows.left, s_rows.top, s_rows.right, s_rows.top + s_rows.rowHeight};
        s_rows.top = s_rows.tops[i];
        s_rows.current = s_rows.numbers[i];
        // One rectangle covers the old and the new row: going from top 100 to 140 repaints from 98
        // down to 142 plus the row height.
        int low = oldTop < s_rows.top ? oldTop : s_rows.top, high = oldTop > s_rows.top ? oldTop : s_rows.top;
        ScrInvalidate(s_rows.left - 2, low - 2, s_rows.right + 2, high + s_rows.rowHeight + 2, 1);
        // A pick by pointer clears the Up, Down or Return that an earlier ScrRowKey stored.
        ScrSetLastKey(0);
        return s_rows.current;
    }
    return 0;
}

// The pick runs first because it sets s_rows.current, which the message then carries.
void ScrRowChoose()
{
    if (ScrRowPick() > 0)
        SendMessageA(ScrCurSlot().commandWindow, SCRM_COMMAND, VK_RETURN, s_rows.current);
}
