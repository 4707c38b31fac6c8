// Pointer input of the screens and the activation of buttons and popups (by a release over them, a function
// key or Enter on a button): choice clicks, click cycles, focus by click, return codes to the screen,
// candidate windows, notified command numbers and links. Owns the pointer state; reads CtlEntry and slots.
#include "framework/input/ctl_mouse.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/controls/lin.h"
#include "framework/edit/scr_edit.h"
#include "framework/screen/scr_open.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/input/scr_cbar.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr_hooks.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

static void CtlSendCode(const CtlEntry &e)
{
    SendMessageA(ScrCurSlot().commandWindow, SCRM_COMMAND, (WPARAM)(e.returnCode & 0xFFFF), 0);
}

static bool CandidateWindowOpen() { return CtlCandidateOpen(); }

// Starts a program by its full path with a quoted command line; nothing is looked up by the search path
// from the working folder. A failure is not reported.
static void CtlStart(const char *program, const char *file)
{
    char line[MAX_PATH * 2 + CTL_LINK_SIZE];
    if (file)
        snprintf(line, sizeof line, "\"%s\" \"%s\"", program, file);
    else
        snprintf(line, sizeof line, "\"%s\"", program);
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};
    if (CreateProcessA(program, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &info)) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

// A viewer of the system: the file in the Windows folder (winhlp32) or in its system folder (notepad).
static void CtlStartViewer(const char *exe, bool windowsFolder, const char *file)
{
    char folder[MAX_PATH], path[MAX_PATH + 32];
    UINT n = windowsFolder ? GetWindowsDirectoryA(folder, sizeof folder) : GetSystemDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder)
        return;
    snprintf(path, sizeof path, "%s\\%s", folder, exe);
    CtlStart(path, file);
}

// A program link is run only when it names a full path (drive or UNC) to an existing file.
static void CtlStartProgram(const char *target)
{
    bool full = (target[0] && target[1] == ':' && target[2] == '\\') || (target[0] == '\\' && target[1] == '\\');
    if (full && GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES)
        CtlStart(target, nullptr);
}

// The link of a button, after its code was sent: a file by its kind, else a screen of another database.
static void CtlFollowLink(const CtlEntry &e)
{
    if (e.frameKind == CTL_FRAME_PLAN && strcmp(e.linkDb, "EXE") == 0)
        CtlStartProgram(e.linkTarget);
    else if (e.frameKind == CTL_FRAME_PLAN && (strcmp(e.linkDb, "TXT") == 0 || strcmp(e.linkDb, "DOC") == 0))
        CtlStartViewer("NOTEPAD.EXE", false, e.linkTarget);
    else if (e.frameKind == CTL_FRAME_PLAN && strcmp(e.linkDb, "HLP") == 0)
        CtlStartViewer("WINHLP32.EXE", true, e.linkTarget);
    else
        (void)ScrOpenByName("", e.linkDb, e.linkTarget, -1, -1, "");
}

// Steps 10 to 14: what a button or popup does outside layout-edit mode.
static int CtlActivateRun(int index, CtlEntry &e)
{
    ScrSlot &s = ScrCurSlot();
    CtlEntry *cur = CtlAt(CtlGetCurrent());
    int last = ScrLastKey();
    bool modifiers = CtlGetShift() || CtlGetCtrl();
    if (cur && strncmp(cur->list, "SENDMESSAGE", 11) == 0 && (index == s.cbbox || last == VK_F11)) {
        ScrSetLastKey(StrNumberBetween(cur->list, '(', ')'));
        SendMessageA(ScrMainWindow(), SCRM_NOTIFY, (WPARAM)s.callerKey, 0);
        return 0;
    }
    if (modifiers) {
        CtlSendCode(e);
        return 0;
    }
    if ((cur && cur->list[0] && s.inputMode == 2) || index == s.cbbox || last == VK_F11) {
        if (!s.rowSelectMode)
            (void)ScrHookOpenCandidates(CtlGetCurrent());
        return 0;
    }
    if (e.list[0]) {
        (void)ScrHookOpenCandidates(index);
        return 0;
    }
    CtlSendCode(e);
    if (e.linkTarget[0])
        CtlFollowLink(e);
    return 0;
}

// The LINSIZE a line-size button sets (LTYPE1 1, LTYPE2 2, LTYPE3 5, LTYPE4 7, LTYPE5 99); 0 for others.
static int LineButtonSize(const ScrSlot &s, int index)
{
    static const int sizes[] = {1, 2, 5, 7, 99};
    for (int i = 0; i < 5; i++)
        if (s.ltype[i] >= 0 && s.ltype[i] == index)
            return sizes[i];
    return 0;
}

int CtlActivate(int index)
{
    ScrHookClearHandOver();
    CtlEntry *p = CtlAt(index);
    if (!p)
        return -1;
    CtlEntry &e = *p;
    if (e.state != CTL_ENABLED)
        return -3;
    ScrSlot &s = ScrCurSlot();
    CtlDrawButtonState(index, 2);
    ScrSetLastKey(e.returnCode);
    ScrSetLastRow(0);
    CtlSetNavPending(0);
    if (s.layoutEdit && e.keyButton != 9) {
        int size = LineButtonSize(s, index);
        if (size == 0) {
            ScrKeyDispatch(ScrLastKey());
            return 0;
        }
        LinEntry *line = LinAt(ScrCurrentSlot(), LinPicked(ScrCurrentSlot()));
        if (!line)
            return -1;
        line->size = (signed char)size;
        g_scrDrag.linesChanged = 1;
        LinHideSizeButtons();
        return 0;
    }
    if (CandidateWindowOpen()) {
        SendMessageA(ScrWindow(SCRW_SEL), SCRM_CLOSE, 0, 0);
        return -1;
    }
    if (e.type == CTL_TYPE_POPUP && e.list[0]) {
        if (CtlGetShift() || CtlGetCtrl())
            CtlSendCode(e);
        else
            (void)ScrHookOpenCandidates(index);
        return 0;
    }
    if (!CtlIsButton(e.type))
        return 0;
    if (ScrLastKey() == VK_F11 && CtlGetShift() && CtlGetCtrl()) {
        CtlSendCode(e);
        ScrToggleEdit();
        return 0;
    }
    if (ScrLastKey() == 100 && s.layoutEdit) {
        ScrToggleEdit();
        return 0;
    }
    return CtlActivateRun(index, e);
}

// The pointer state of the program.
struct ScrPointerState {
    int x = 0, y = 0; // content point of the last press or release
    int clientX = 0, clientY = 0;
    int slot = -1;
    int hitIndex = -1;
    int choiceClick = 0;
    POINT release[SCR_SLOTS] = {};
};
static ScrPointerState s_pointer;

constexpr int CTL_CYCLE_COMMAND = 150; // what a click-cycle step reports

int CtlInChoiceClick() { return s_pointer.choiceClick; }
void ScrNop() {}

void ScrSetPointer(HWND window, int clientX, int clientY)
{
    int slot = ScrSlotOfWindow(window);
    ScrSlot *s = ScrSlotAt(slot >= 0 ? slot : ScrCurrentSlot());
    s_pointer.clientX = clientX, s_pointer.clientY = clientY;
    s_pointer.x = clientX + s->drawX;
    s_pointer.y = clientY + s->drawY;
}

void ScrCursorPos(int *x, int *y)
{
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(ScrCurSlot().window, &p);
    *x = p.x, *y = p.y;
}

void ScrCursorWinPos(int *x, int *y)
{
    ScrCursorPos(x, y);
    POINT origin = {0, 0};
    ClientToScreen(ScrCurSlot().window, &origin);
    *x += origin.x, *y += origin.y;
}

// The hit index starts past the slot's last control.
static void ScrPointerStart()
{
    ScrSlot &s = ScrCurSlot();
    s_pointer.slot = ScrCurrentSlot();
    s_pointer.hitIndex = s.firstControl + s.controlCount;
}

void ScrDragStart()
{
    int x, y;
    ScrCursorPos(&x, &y);
    ScrSetPointer(ScrCurSlot().window, x, y);
    ScrPointerStart();
}

void ScrDragStartSheet()
{
    ScrSlot &s = ScrCurSlot();
    POINT p = s_pointer.release[ScrCurrentSlot()];
    s_pointer.x = p.x, s_pointer.y = p.y;
    s_pointer.clientX = p.x - s.drawX, s_pointer.clientY = p.y - s.drawY;
    ScrPointerStart();
}

// Whether the point lies on the control, edges included; fixed controls are tested at the client point.
static bool CtlUnderPointer(const ScrSlot &s, int index, const CtlEntry &e)
{
    bool fixed = index == s.ruler || e.keyButton != 0 || e.kind == CTL_KIND_MESSAGE;
    int x = fixed ? s_pointer.clientX : s_pointer.x, y = fixed ? s_pointer.clientY : s_pointer.y;
    int w = e.edit == 'V' ? e.height : e.width, h = e.edit == 'V' ? e.width : e.height;
    return x >= e.x && x <= e.x + w && y >= e.y && y <= e.y + h;
}

static bool IsLineButton(const ScrSlot &s, int index)
{
    for (int t : s.ltype)
        if (t >= 0 && t == index)
            return true;
    return false;
}

// The item of a radio or check group under the pointer, 1-based; 0 none. On sheets the item's band is
// measured from its offset and the x position is not tested.
static int CtlChoiceItem(const CtlEntry &e, bool sheet)
{
    int n = e.decimals;
    if (n < 1)
        return 1;
    bool caption = e.caption[0] != '\0';
    // A lone tick without a caption is one item: a click anywhere on it sets or clears it, as on its box (a click
    // on the blank left of the box was lost).
    if (!sheet && n == 1 && !caption)
        return 1;
    int p = e.height / (caption ? n + 2 : n + 1);
    if (p <= 0)
        return 0;
    int o = p / 2 + 4 + (caption ? p : 0);
    int k = (s_pointer.y - (e.y + o)) / p;
    if (k < 0 || k > n - 1)
        return 0;
    if (sheet)
        return s_pointer.y - e.y >= o && s_pointer.y - (e.y + o) - k * p < 2 * e.charSize + 2 ? k + 1 : 0;
    if (s_pointer.x < e.x + 2 * e.charSize)
        return 0;
    int low = caption ? e.y + o + k * p : e.y + (k + 1) * p - e.charSize;
    int high = caption ? low + 2 * e.charSize : e.y + (k + 1) * p + e.charSize;
    return s_pointer.y >= low && s_pointer.y <= high ? k + 1 : 0;
}

// A click on a radio or check group: the chosen item is set or toggled and reported. -1 for a disabled
// item ("^" in the join text, not on sheets), else 0.
static int CtlChoiceClick(int index, CtlEntry &e, bool sheet)
{
    int i = CtlChoiceItem(e, sheet);
    if (i == 0)
        return 0;
    if (!sheet && (int)strlen(e.join) >= i && e.join[i - 1] == '^')
        return -1;
    if (e.decimals < 1) {
        StrCopy(e.value, sizeof e.value, strcmp(e.value, "1") == 0 ? "0" : "1");
    } else if (e.type == CTL_TYPE_RADIO) {
        snprintf(e.value, sizeof e.value, "%d", i);
    } else {
        int n = e.decimals < (int)sizeof e.value - 1 ? e.decimals : (int)sizeof e.value - 1;
        for (int c = (int)strlen(e.value); c < n; c++)
            e.value[c] = '0';
        e.value[n] = '\0';
        e.value[i - 1] = e.value[i - 1] == '1' ? '0' : '1';
    }
    CtlFormatValue(index, e.value);
    CtlDrawValue(ScrCurrentSlot(), index);
    s_pointer.choiceClick = 1;
    CtlSetChoiceClick(1);
    ScrSetLastKey(e.returnCode);
    SendMessageA(ScrCurSlot().commandWindow, SCRM_COMMAND, (WPARAM)(e.returnCode & 0xFFFF), 0);
    s_pointer.choiceClick = 0;
    CtlSetChoiceClick(0);
    return 0;
}

// The next value of a click-cycle control by its cycle kind (decimals); sheets know fewer kinds.
static void CtlCycleValue(const CtlEntry &e, char *out, size_t size, bool sheet)
{
    const char *v = e.value;
    bool zero = !v[0] || strcmp(v, "0") == 0;
    int kind = e.decimals;
    if (sheet && kind != 11 && kind != 3 && kind != 13 && kind != 22 && kind != 24)
        kind = 0;
    switch (kind) {
    case 11:
        snprintf(out, size, "%d", atoi(v) + 1 > 7 ? 0 : atoi(v) + 1);
        return;
    case 3:
    case 13:
    case 16:
    case 19:
    case 22:
    case 31:
        StrCopy(out, size, zero ? "1" : strcmp(v, "1") == 0 ? "2" : "0");
        return;
    case 24:
        StrCopy(out, size, zero ? "1" : strcmp(v, "1") == 0 ? "2" : strcmp(v, "2") == 0 ? "3" : "0");
        return;
    case 20:
        StrCopy(out, size, zero ? "2" : strcmp(v, "2") == 0 ? "1" : "0");
        return;
    default:
        StrCopy(out, size, strcmp(v, "1") == 0 ? "0" : "1");
        return;
    }
}

static void CtlClickCycle(bool sheet)
{
    int index = CtlGetCurrent();
    CtlEntry *e = CtlAt(index);
    if (!e)
        return;
    char next[16];
    CtlCycleValue(*e, next, sizeof next, sheet);
    CtlMarkChanged();
    CtlFormatValue(index, next);
    CtlDrawValue(ScrCurrentSlot(), index);
    ScrSetLastKey(0);
    SendMessageA(ScrCurSlot().commandWindow, SCRM_COMMAND, CTL_CYCLE_COMMAND, 0);
}

// A run-mode hit on the control: the focus, a choice, a cycle step or a pressed button.
static int CtlPressHit(ScrSlot &s, int index, CtlEntry &e, bool sheet)
{
    bool button = CtlIsButton(e.type);
    if (!button && !CtlIsGroup(e.type))
        s.inputMode = 1;
    else if (button && s.kind == SCR_KIND_MENU)
        s.inputMode = 2;
    CtlSetPointerControl(index);
    if (CandidateWindowOpen() && !button)
        SendMessageA(ScrWindow(SCRW_SEL), SCRM_CLOSE, 0, 0);
    if (!(button && s.inputMode == 1) && e.kind != CTL_KIND_STANDARD) {
        if (CtlIsGroup(e.type)) {
            if (CtlChoiceClick(index, e, sheet) != 0)
                return -1;
        } else {
            if (CtlLeaveByPointer(index) != 0)
                return -1;
            FldSetFocus("/MPOS");
        }
    }
    if (!s.rowSelectMode && e.type == CTL_TYPE_CYCLE)
        CtlClickCycle(sheet);
    if (button)
        CtlDrawButtonState(index, 3);
    s_pointer.hitIndex = -1;
    return index;
}

// The layout pick of a control in layout-edit mode: 0 picked (the drag of the layout editor begins), -3 a
// fixed control, -1 the pointer in the top band, 1 the control is not under the pointer.
static int CtlLayoutPick(const ScrSlot &s, int index, const CtlEntry &e, bool sheet)
{
    if (e.state == CTL_HIDDEN || (e.arrayCount == -1 && StrTailNumber(e.name) >= 1))
        return 1;
    bool fixed = index == s.ruler || e.keyButton != 0 || e.kind == CTL_KIND_MESSAGE;
    int x = fixed ? s_pointer.clientX : s_pointer.x, y = fixed ? s_pointer.clientY : s_pointer.y;
    int l, t, r, b;
    CtlHitRect(index, &l, &t, &r, &b);
    if (x < l || x > r || y < t || y > b)
        return 1;
    RECT box = {l, t, r, b};
    if (e.kind == CTL_KIND_MESSAGE || e.keyButton != 0)
        return -3;
    if (s_pointer.clientY <= s.topBand)
        return -1;
    if (e.edit == 'C')
        box.top = e.y - e.height;
    if (sheet)
        box.top = e.y - 20;
    bool window = e.kind == CTL_KIND_STANDARD; // placed in window coordinates
    g_scrDrag.kind = SCR_DRAG_CONTROL;
    SetCapture(s.window); // the drag ends where the button is let go, also outside the window
    g_scrDrag.control = index;
    g_scrDrag.moved = 0;
    g_scrDrag.lastX = window ? s_pointer.clientX : s_pointer.x;
    g_scrDrag.lastY = window ? s_pointer.clientY : s_pointer.y;
    g_scrDrag.box = g_scrDrag.title = box;
    if (!window)
        ScrShowPosition(index, box.left, box.bottom, e.x, e.y);
    s_pointer.hitIndex = index;
    return 0;
}

// Which part of a painted line lies within a pixel of the point: 1 x1, 2 y1, 3 x2, 4 y2 edge; 0 none.
static int LinHitMark(const LinEntry &l, int x, int y)
{
    if (abs(l.x1 - x) <= 1 && l.y1 <= y && y <= l.y2)
        return 1;
    if (abs(l.y1 - y) <= 1 && l.x1 <= x && x <= l.x2)
        return 2;
    if (abs(l.x2 - x) <= 1 && l.y1 <= y && y <= l.y2)
        return 3;
    if (abs(l.y2 - y) <= 1 && l.x1 <= x && x <= l.x2)
        return 4;
    return 0;
}

// The ruled-line pick of layout-edit mode: a line edge within a pixel of the pointer is picked, else a
// new line starts at the pointer. Only the slot's own run is searched and changed: a free entry of it is
// used again, else one is added at the end of the run.
static void LinPickAt(ScrSlot &s)
{
    int slot = ScrCurrentSlot();
    if (s.ltype[0] < 0)
        return;
    int x = s_pointer.x, y = s_pointer.y, hit = -1, freeEntry = -1, mark = 0;
    g_scrDrag.lineEnd = 0;
    for (int n = s.lineCount - 1; n >= 0 && hit < 0; n--) {
        const LinEntry *l = LinAt(slot, n);
        if (!l)
            continue;
        if (l->style == 0)
            freeEntry = n;
        else if (l->style == 'L' && (mark = LinHitMark(*l, x, y)) != 0)
            hit = n;
    }
    if (s_pointer.clientY <= s.topBand)
        return;
    int picked = hit;
    if (hit < 0) {
        picked = freeEntry >= 0 ? freeEntry : LinAppend(slot);
        LinEntry *l = LinAt(slot, picked);
        if (!l)
            return; // the line table is full
        *l = {'L', 1, x, y, x, y};
    } else {
        g_scrDrag.lineEnd = mark;
    }
    g_scrDrag.kind = SCR_DRAG_LINE;
    SetCapture(s.window);
    g_scrDrag.moved = 0;
    g_scrDrag.lastX = x, g_scrDrag.lastY = y;
    if (LinPicked(slot) >= 0)
        LinHideSizeButtons();
    LinSetPicked(slot, picked);
    const LinEntry &l = *LinAt(slot, picked);
    g_scrDrag.box = g_scrDrag.title = {l.x1 - 4, l.y1 - 4, l.x2 + 4, l.y2 + 4};
    ScrInvalidate(l.x1 - 4, l.y1 - 4, l.x2 + 4, l.y2 + 4, 1);
}

int LinPick()
{
    LinPickAt(ScrCurSlot());
    return -1;
}

// The press on the current slot; sheetMode 0 for screens, 1 or 2 for the sheet window (which items pass).
static int ScrPress(int sheetMode)
{
    ScrSlot &s = ScrCurSlot();
    bool sheet = sheetMode > 0;
    s_pointer.choiceClick = 0;
    if (s.kind != SCR_KIND_SHEET && s.controlCount < 1) {
        MessageBeep(MB_ICONHAND);
        return -2;
    }
    ScrPointerStart();
    for (int i = s.firstControl + s.controlCount - 1; i >= s.firstControl; i--) {
        CtlEntry &e = *CtlAt(i);
        bool lineButton = IsLineButton(s, i);
        if (!s.layoutEdit && (i == s.ruler || lineButton || e.type == CTL_TYPE_TEXT_BLOCK))
            continue;
        if (s.layoutEdit && !lineButton && e.keyButton != 9) {
            if (sheet && s.kind == SCR_KIND_SHEET &&
                ((sheetMode == 1 && e.fldCode[0] == 'T') || (sheetMode == 2 && e.fldCode[0] == '0')))
                continue;
            int rc = CtlLayoutPick(s, i, e, sheet);
            if (rc != 1)
                return rc;
            continue;
        }
        if (e.state == CTL_HIDDEN || !CtlUnderPointer(s, i, e))
            continue;
        if (e.state == CTL_DISABLED)
            return -3;
        return CtlPressHit(s, i, e, sheet);
    }
    if (s.layoutEdit && !sheet && s.pageCode != SCR_PAGE_FORM && !s.ocrCardMode)
        LinPickAt(s);
    if (CandidateWindowOpen())
        SendMessageA(ScrWindow(SCRW_SEL), SCRM_CLOSE, 0, 0);
    return -1;
}

int ScrLButtonDown() { return ScrPress(0); }
int ScrLButtonDownSheet(int mode) { return ScrPress(mode == 2 ? 2 : 1); }

int ScrLButtonUp()
{
    ScrSlot &s = ScrCurSlot();
    s_pointer.release[ScrCurrentSlot()] = {s_pointer.x, s_pointer.y};
    if (s.layoutEdit && g_scrDrag.kind != SCR_DRAG_NONE) {
        ScrDragEnd();
        return -1;
    }
    if (s.kind != SCR_KIND_SHEET && s.controlCount < 1) {
        MessageBeep(MB_ICONHAND);
        return -2;
    }
    for (int i = s.firstControl + s.controlCount - 1; i >= s.firstControl; i--) {
        CtlEntry &e = *CtlAt(i);
        if (e.state == CTL_HIDDEN || e.kind == CTL_KIND_MESSAGE ||
            (!s.layoutEdit && (i == s.ruler || IsLineButton(s, i))) || !CtlUnderPointer(s, i, e))
            continue;
        if (s.layoutEdit && e.keyButton != 9 && s_pointer.clientY <= s.topBand)
            return -1;
        if (!CtlIsButton(e.type))
            return -1;
        return CtlActivate(i);
    }
    return -1;
}

int CtlPointerOnButton()
{
    ScrSlot &s = ScrCurSlot();
    int x, y;
    ScrCursorPos(&x, &y);
    ScrSetPointer(s.window, x, y);
    for (int i = s.firstControl + s.controlCount - 1; i >= s.firstControl; i--) {
        const CtlEntry &e = *CtlAt(i);
        if (i == s.ruler || IsLineButton(s, i) || e.state == CTL_HIDDEN || !CtlUnderPointer(s, i, e))
            continue;
        return e.state == CTL_DISABLED || CtlIsButton(e.type) ? -1 : 0;
    }
    return 0;
}

void ScrOnLButtonDown(HWND window, LPARAM lparam)
{
    ScrSetPointer(window, (short)LOWORD(lparam), (short)HIWORD(lparam));
    (void)ScrLButtonDown();
}

void ScrOnLButtonUp(HWND window, LPARAM lparam)
{
    ScrSetPointer(window, (short)LOWORD(lparam), (short)HIWORD(lparam));
    (void)ScrLButtonUp();
}
