// The focus state of the program (one current control, always of the current slot): control lookup by name
// and cursor command, the edit box placed on the focused control, display formatting, keyboard navigation
// and the help line. Reads and writes CtlEntry values and the slot's remembered control.
#include "framework/input/ctl_focus.h"
#include "common/num.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/drw.h"
#include "framework/input/ctl_keys.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_row.h"
#include "framework/edit/scr_edit.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/input/scr_cbar.h"
#include "framework/input/ime.h"
#include "framework/input/hlp.h"
#include "framework/input/scr_keys.h"
#include <array>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>

constexpr int CTL_CAND_MAX_HEIGHT = 36; // a taller candidate button is drawn 24 x 36
constexpr int CTL_FAR = 9999;           // start of the nearest-control scans

static std::array<int, SCR_SLOTS> NoOwners()
{
    std::array<int, SCR_SLOTS> owners;
    owners.fill(-1);
    return owners;
}

struct CtlFocusState {
    int current = -1; // the control that owns the input
    int target = -1;  // the control chosen by the last navigation
    int leaving = -1;
    int changed = 0;
    char entryValue[SCR_WORK_TEXT_SIZE] = "";
    int typedCount = 0;
    int key = 0;
    int shift = 0, ctrl = 0;
    int refX = 0, refY = 0, refColumn = 0, refRow = 0;
    int pressed = 0;
    int navPending = 0;
    int lastFieldCode = 0;
    HFONT editFont = nullptr;
    int choiceClick = 0;
    int pointerControl = -1;
    int imeOpen = 0;
    std::array<int, SCR_SLOTS> editOwner = NoOwners(); // per slot: the control whose text its edit box holds
};
static CtlFocusState s_focus;

static int &Current() { return s_focus.current; }
static int &Target() { return s_focus.target; }

static bool InSlot(const ScrSlot &s, int index)
{
    return index >= s.firstControl && index < s.firstControl + s.controlCount;
}
bool CtlCandidateOpen()
{
    // The candidate window is created as a visible child of size 0: it is open only while it has a size, or
    // every click in a shown main window would go to closing it.
    HWND sel = ScrWindow(SCRW_SEL);
    RECT r;
    return sel && IsWindowVisible(sel) && GetWindowRect(sel, &r) && r.right > r.left && r.bottom > r.top;
}
static bool CandidateWindowOpen() { return CtlCandidateOpen(); }

int CtlIsChanged() { return s_focus.changed; }
void CtlSetChanged(int changed) { s_focus.changed = changed; }
void CtlMarkChanged() { s_focus.changed = 1; }
int CtlGetCurrent() { return Current(); }
void CtlSetCurrent(int index) { Current() = index; }
int CtlGetTarget() { return Target(); }
int CtlGetLeaving() { return s_focus.leaving; }
void CtlSetLeaving(int index) { s_focus.leaving = index; }
void CtlSetKey(int key) { s_focus.key = key; }
int CtlGetKey() { return s_focus.key; }
void CtlSetModifiers(int shift, int ctrl)
{
    s_focus.shift = shift;
    s_focus.ctrl = ctrl;
}
void CtlSetNavPending(int pending) { s_focus.navPending = pending; }
int CtlGetNavPending() { return s_focus.navPending; }
int CtlIsPressed() { return s_focus.pressed; }
void CtlSetPressed(int pressed) { s_focus.pressed = pressed; }
void CtlSetChoiceClick(int active) { s_focus.choiceClick = active; }
void CtlSetPointerControl(int index) { s_focus.pointerControl = index; }
int CtlLastFieldCode() { return s_focus.lastFieldCode; }
const char *CtlEntryValue() { return s_focus.entryValue; }
void CtlSetEntryValue(const char *value) { StrCopy(s_focus.entryValue, sizeof s_focus.entryValue, value); }

void CtlCaretAfterText(HWND box)
{
    int end = GetWindowTextLengthA(box);
    SendMessageA(box, EM_SETSEL, 0, 0);
    SendMessageA(box, EM_SETSEL, end, end);
}
int CtlGetTypedCount() { return s_focus.typedCount; }
void CtlSetTypedCount(int count) { s_focus.typedCount = count; }
void CtlSetImeOpen(int open) { s_focus.imeOpen = open; }
int CtlGetImeOpen() { return s_focus.imeOpen; }
int CtlGetShift() { return s_focus.shift; }
int CtlGetCtrl() { return s_focus.ctrl; }

// The control whose value the current slot's edit box was last filled with: typed text belongs to it.
static int &EditOwner() { return s_focus.editOwner[ScrCurrentSlot() >= 0 ? ScrCurrentSlot() : 0]; }

void CtlResetFocus(int index)
{
    Current() = Target() = s_focus.leaving = index;
    EditOwner() = -1; // a new screen's edit box holds no field's text yet
}

int CtlGetRect(int index, int *x, int *y, int *width, int *height)
{
    CtlEntry *e = CtlAt(index);
    if (e) {
        *x = e->x, *y = e->y, *width = e->width, *height = e->height;
    }
    return index;
}

// "/HOME": on lists the first enabled cell that is no cycle control; else the first enabled control of
// the input mode that is no radio, check or cycle control.
static int CtlFindHome(const ScrSlot &s)
{
    int last = s.firstControl + s.controlCount;
    if (s.kind == SCR_KIND_LIST)
        for (int i = s.firstControl; i < last; i++) {
            const CtlEntry &e = *CtlAt(i);
            if (e.kind == CTL_KIND_CELL && e.type != CTL_TYPE_CYCLE && e.state == CTL_ENABLED)
                return i;
        }
    for (int i = s.firstControl; i < last; i++) {
        const CtlEntry &e = *CtlAt(i);
        if ((s.inputMode == 2 && !CtlIsButton(e.type)) || (s.inputMode == 1 && CtlIsButton(e.type)))
            continue;
        if (!CtlIsGroup(e.type) && e.type != CTL_TYPE_CYCLE && e.state == CTL_ENABLED)
            return i;
    }
    return -1;
}

static int CtlFindTopOfLine(const ScrSlot &s)
{
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        const CtlEntry &e = *CtlAt(i);
        if (e.row == s_focus.refRow && e.column < s_focus.refColumn && e.state == CTL_ENABLED)
            return i;
    }
    return Current();
}

int CtlFind(int slot, const char *name)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !name || (s->kind != SCR_KIND_SHEET && s->controlCount < 1))
        return -1;
    if (strcmp(name, "/CUR") == 0)
        return Current();
    if (strcmp(name, "/MPOS") == 0)
        return s_focus.pointerControl;
    if (strcmp(name, "/NEXT") == 0) {
        s_focus.key = VK_RETURN;
        CtlNavigate();
        return Target();
    }
    if (strcmp(name, "/PREV") == 0)
        return Current() = s->lastControl;
    if (strcmp(name, "/HOME") == 0)
        return CtlFindHome(*s);
    if (strcmp(name, "/TOPOFLINE") == 0)
        return CtlFindTopOfLine(*s);
    if (name[0] && (name[1] == '+' || name[1] == '-')) {
        int n = atoi(name + 2);
        return name[1] == '+' ? Current() + n : Current() - n;
    }
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++)
        if (strcmp(CtlAt(i)->name, name) == 0)
            return i;
    return -1;
}

char CtlInputClass(int index)
{
    CtlEntry *e = CtlAt(index);
    if (!e)
        return 0;
    // Every number class formats as digits but the integer letter, which keeps its own class.
    if (CtlTypeClass(e->type) == CTL_CLASS_NUMBER && e->type != CTL_TYPE_INTEGER)
        return CTL_TYPE_DIGITS;
    return e->type;
}

// The number of a typed text; thousands separators are dropped first, so "1,234" is 1234 and not 1.
static double CtlNumber(const char *text)
{
    char work[SCR_WORK_TEXT_SIZE];
    StrCopy(work, sizeof work, text);
    StrRemoveChar(work, ',');
    return atof(work);
}

// Step 1 of the display format: number classes are right-aligned to their digits, or stars when too long.
static void CtlFormatNumber(const CtlEntry &e, const char *text, char *out, size_t size)
{
    if (!text[0]) {
        snprintf(out, size, "%*s", e.digits, "");
    } else if (e.edit == 'Z') {
        StrCopy(out, size, text);
    } else if (e.edit == 'K') {
        char digits[SCR_WORK_TEXT_SIZE];
        double value = StrNumericPart(digits, text);
        snprintf(out, size, "%*s", e.digits, NumThousands(value));
        if ((int)strlen(out) > e.digits) {
            int n = e.length < (int)size - 1 ? e.length : (int)size - 1;
            memset(out, '*', n > 0 ? n : 0);
            out[n > 0 ? n : 0] = '\0';
        }
    } else if (NumParseCell(e.type, text) != NUM_NO_SYMBOL) {
        StrCopy(out, size, text);
    } else {
        if (e.decimals < 1)
            snprintf(out, size, "%.0f", CtlNumber(text));
        else
            snprintf(out, size, "%*.*f", e.digits, e.decimals, CtlNumber(text));
        if ((int)strlen(out) > e.digits)
            snprintf(out, size, "%*s", e.digits, "*");
    }
}

// Step 3: the type letter may replace the value of a non-empty text.
static void CtlFormatByType(CtlEntry &e, const char *text)
{
    char t[SCR_WORK_TEXT_SIZE];
    StrCopy(t, sizeof t, text);
    StrTrim(t, 0);
    double number = CtlNumber(t);
    switch (e.type) {
    case CTL_TYPE_SCORE:
        if (NumSymbolCode(t) == NUM_NO_SYMBOL)
            StrCopy(e.value, sizeof e.value, NumCodeText((short)atoi(t), e.digits));
        break;
    case CTL_TYPE_PLACING:
        if (strcmp(t, "－") != 0)
            StrCopy(e.value, sizeof e.value, NumIntText(atoi(t), e.digits));
        break;
    case CTL_TYPE_AVERAGE:
        if (strcmp(t, "－") == 0 || strcmp(t, "＊") == 0)
            break;
        if (number == -2 || number == -1)
            snprintf(e.value, sizeof e.value, "%*s", e.digits, number == -2 ? "－" : "＊");
        else
            snprintf(e.value, sizeof e.value, "%*.*f", e.digits, e.decimals, NumRound(number, e.decimals));
        break;
    case CTL_TYPE_DASH:
        if (number == 0 && strcmp(t, "－") != 0)
            StrCopy(e.value, sizeof e.value, "－");
        break;
    case CTL_TYPE_ZB:
        if (number == 0)
            e.value[0] = '\0';
        break;
    case CTL_TYPE_FLAG:
        if (strcmp(t, "○") != 0 && strcmp(t, "×") != 0 && (atoi(t) == 0 || atoi(t) == -1))
            StrCopy(e.value, sizeof e.value, atoi(t) == 0 ? "○" : "×");
        break;
    case CTL_TYPE_STATUS:
        e.textColour = strcmp(t, "*") == 0 ? 3 : strcmp(t, "$") == 0 ? 5 : 0;
        break;
    case CTL_TYPE_LETTER:
        if (e.value[0] >= 'a' && e.value[0] <= 'z')
            e.value[0] = (char)(e.value[0] - 'a' + 'A');
        break;
    }
}

void CtlFormatValue(int index, const char *text)
{
    CtlEntry *p = CtlAt(index);
    if (!p || !text)
        return;
    CtlEntry &e = *p;
    char source[SCR_WORK_TEXT_SIZE], out[SCR_WORK_TEXT_SIZE];
    StrCopy(source, sizeof source, text); // the text may be the control's own value
    char cls = CtlInputClass(index);
    if (cls == 'N' || cls == 's')
        CtlFormatNumber(e, source, out, sizeof out);
    else
        StrCopy(out, sizeof out, source);
    StrTrim(out, 2);
    if (e.displayWidth > 0)
        StrMid(e.value, out, 1, e.displayWidth < (int)sizeof e.value - 1 ? e.displayWidth : (int)sizeof e.value - 1);
    else
        StrCopy(e.value, sizeof e.value, out);
    if (e.value[0])
        CtlFormatByType(e, e.value);
}

void CtlDrawValue(int slot, int index)
{
    ScrSlot *s = ScrSlotAt(slot);
    CtlEntry *p = CtlAt(index);
    if (!s || !p || !s->window)
        return;
    const CtlEntry &e = *p;
    bool choice = CtlIsGroup(e.type);
    if (((e.kind == CTL_KIND_FT || e.kind == CTL_KIND_FM) && !choice && !e.value[0]) ||
        (!choice && e.fldCode[0] == 'T') || (e.kind == CTL_KIND_STANDARD && !e.value[0]) || e.state == CTL_HIDDEN)
        return;
    char text[CTL_VALUE_SIZE];
    bool cut = !choice && !CtlIsButton(e.type) && e.edit != 'S' && e.edit != 'I' && e.edit != 'v' &&
               e.kind != CTL_KIND_HEADING;
    int width = e.edit == 'R' ? e.digits : e.length;
    if (cut && width >= 0 && width < (int)sizeof text)
        StrMid(text, e.value, 1, width);
    else
        StrCopy(text, sizeof text, e.value);
    DrwBeginDC(s->window, slot, s->drawX, s->drawY);
    DrwControl(index, text);
    DrwEndDC();
}

void CtlDrawButtonState(int index, int state)
{
    if (index < 0 || !CtlAt(index))
        return;
    if (state == 3) {
        s_focus.pressed = 1;
        ScrHideCursorBars();
    } else {
        s_focus.pressed = 0;
    }
    ScrSlot &s = ScrCurSlot();
    if (!s.window)
        return;
    DrwBeginDC(s.window, ScrCurrentSlot(), s.drawX, s.drawY);
    DrwCtlFrame(index, state);
    DrwEndDC();
}

void CtlPlaceDraw(int index, int x, int y, int width, int height)
{
    CtlEntry *e = CtlAt(index);
    if (!e)
        return;
    e->x = x, e->y = y, e->width = width, e->height = height;
    if (width <= 0 || height <= 0) {
        e->state = CTL_HIDDEN;
        return;
    }
    e->state = CTL_ENABLED;
    ScrSlot &s = ScrCurSlot();
    if (!s.window)
        return;
    DrwBeginDC(s.window, ScrCurrentSlot(), s.drawX, s.drawY);
    DrwCtlFrame(index, 2);
    DrwControl(index, e->caption);
    DrwEndDC();
}

void CtlShowCandButton(int show, int index)
{
    CtlEntry *p = CtlAt(index);
    ScrSlot &s = ScrCurSlot();
    if (!p || !p->list[0] || s.cbbox < 0)
        return;
    const CtlEntry &e = *p;
    int h = e.height - 2, w = 2 * e.charSize;
    if (h > CTL_CAND_MAX_HEIGHT) {
        h = CTL_CAND_MAX_HEIGHT;
        w = 24;
    }
    if (show) {
        CtlPlaceDraw(s.cbbox, e.x + e.width, e.y + 1, w, h);
        return;
    }
    CtlPlaceDraw(s.cbbox, -50, -50, 0, 0);
    if (s.kind == SCR_KIND_MENU)
        ScrRepaint();
    else
        ScrInvalidate(e.x + e.width - 5, e.y - 4, e.x + e.width + w + 5, e.y + h + 6, 1);
}

// The password star is set only on screens that have a password field.
static bool SlotHasPassword(const ScrSlot &s)
{
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++)
        if (CtlAt(i)->edit == 'P')
            return true;
    return false;
}

void CtlDrawUnfocused(int index)
{
    ScrSlot &s = ScrCurSlot();
    CtlEntry *e = CtlAt(index);
    if (!e || !InSlot(s, index))
        return;
    if (CtlIsButton(e->type) && s.inputMode == 2) {
        CtlDrawButtonState(index, 2);
        if (!s.window)
            return;
        // The body again, as the screen paint draws it: its face and rings cover the focus frame.
        char text[CTL_VALUE_SIZE];
        CtlDisplayText(index, text, sizeof text);
        DrwBeginDC(s.window, ScrCurrentSlot(), s.drawX, s.drawY);
        DrwControl(index, text);
        DrwEndDC();
    } else if (!s.rowSelectMode) {
        if (e->list[0])
            CtlShowCandButton(0, index);
        CtlFormatValue(index, e->value);
        CtlDrawValue(ScrCurrentSlot(), index);
    }
}

// A control whose value is typed into the edit box.
static bool CtlIsTyped(const CtlEntry &e)
{
    return e.type && e.type != CTL_TYPE_CYCLE && !CtlIsButton(e.type) && !CtlIsGroup(e.type);
}

// Moves the edit box by the control's type; 1 when it was placed on the field itself.
static int CtlPlaceEditBox(ScrSlot &s, const CtlEntry &e)
{
    HWND edit = s.editBox;
    if (e.type == CTL_TYPE_CYCLE || CtlIsButton(e.type)) {
        MoveWindow(edit, 0, -50, 0, 0, TRUE);
        if (s.inputMode == 2 && CtlIsButton(e.type))
            CtlDrawButtonState(Current(), 2);
        return 0;
    }
    if (CtlIsGroup(e.type))
        return 0;
    if (e.kind == CTL_KIND_STANDARD) {
        MoveWindow(edit, e.x + e.charSize / 2, e.y + 1, e.width - e.charSize + 2, e.height - 1, TRUE);
        InvalidateRect(edit, nullptr, TRUE);
        return 0;
    }
    int x = e.x - s.drawX + 1, y = e.y - s.drawY + 1;
    if (y < s.topBand) {
        MoveWindow(edit, 0, 0, 0, 0, TRUE);
        InvalidateRect(edit, nullptr, TRUE);
        return 0;
    }
    if (SlotHasPassword(s))
        SendMessageA(edit, EM_SETPASSWORDCHAR, e.edit == 'P' ? '*' : 0, 0);
    MoveWindow(edit, x, y + 1, e.width - 3, e.height - 3, TRUE);
    if (!IsWindowVisible(edit) && !s.rowSelectMode)
        ShowWindow(edit, SW_SHOW);
    InvalidateRect(edit, nullptr, TRUE);
    return 1;
}

void CtlFocus()
{
    ScrSlot &s = ScrCurSlot();
    s_focus.changed = s_focus.typedCount = 0;
    CtlForgetRefusal();
    s.lastControl = Target() = Current();
    ScrSetLastRow(0);
    CtlEntry *p = CtlAt(Current());
    if (Current() < 0 || !p)
        return;
    CtlEntry &e = *p;
    CtlFormatValue(Current(), e.value);
    if (s.editBox) {
        SetWindowTextA(s.editBox, e.value);
        EditOwner() = Current();
    }
    StrCopy(s_focus.entryValue, sizeof s_focus.entryValue, e.value);
    CtlDrawUnfocused(s_focus.leaving);
    if (!CtlIsButton(e.type) && s.editBox) {
        HFONT font = DrwCreateFont(0, 2 * e.charSize, FW_NORMAL);
        SendMessageA(s.editBox, WM_SETFONT, (WPARAM)font, TRUE);
        if (s_focus.editFont)
            DeleteObject(s_focus.editFont);
        s_focus.editFont = font;
    }
    if (!s.editBox)
        return;
    // The edit box takes no more characters than the field has bytes; the typed keys are counted in bytes (two
    // for a full-width character) and refused with a message past them, which the box's own limit would not
    // say.
    int limit = CtlIsTyped(e) && e.digits > 0 ? e.digits : 0;
    SendMessageA(s.editBox, EM_LIMITTEXT, (WPARAM)limit, 0);
    if (CtlPlaceEditBox(s, e) == 1 && s.cbbox >= 0 && !s.rowSelectMode && e.list[0])
        CtlShowCandButton(1, Current());
    // The caret after the text, so that what is typed follows it (at the start it went before the old text). Set
    // once the box has its size, from the start: set in a box of no width it scrolled the whole text out of
    // sight, and a list's first cell looked empty.
    CtlCaretAfterText(s.editBox);
    if (s.rowSelectMode)
        return;
    if (!CandidateWindowOpen() && !CtlIsButton(e.type))
        CtlFieldHelp(Current(), e.help, 0);
    ImeApply(s.editBox, e.type == CTL_TYPE_FULL ? 1 : 0);
}

void CtlReadEdit(int index, char *dest, size_t size)
{
    CtlEntry *e = CtlAt(index);
    ScrSlot &s = ScrCurSlot();
    if (!e || !dest || size == 0 || e->type == CTL_TYPE_CYCLE || CtlIsGroup(e->type) || !s.editBox)
        return;
    char text[SCR_WORK_TEXT_SIZE];
    GetWindowTextA(s.editBox, text, sizeof text);
    int keep = e->digits < (int)sizeof text - 1 ? (e->digits > 0 ? e->digits : 0) : (int)sizeof text - 1;
    if ((int)strlen(text) > keep) {
        // A double-byte character cut at its lead byte is dropped whole.
        if (keep > 0 && StrByteKind(text, keep) == 1)
            keep--;
        text[keep] = '\0';
    }
    StrCopy(dest, size, text);
}

// Pads a changed zero-fill value on the left with '0' to its digits.
static void CtlZeroFill(CtlEntry &e)
{
    int n = (int)strlen(e.value);
    if (n >= e.digits || e.digits >= (int)sizeof e.value)
        return;
    memmove(e.value + (e.digits - n), e.value, n + 1);
    memset(e.value, '0', e.digits - n);
}

// The edit box text stored into the control that leaves it; a changed zero-fill value is padded.
static void CtlStoreTyped(int index)
{
    CtlEntry &e = *CtlAt(index);
    CtlReadEdit(index, e.value, sizeof e.value);
    if (e.value[0] && s_focus.changed && e.edit == 'Z')
        CtlZeroFill(e);
}

int CtlEditPending()
{
    if (s_focus.changed)
        return 1;
    ScrSlot &s = ScrCurSlot();
    int cur = Current();
    const CtlEntry *e = CtlAt(cur);
    if (!e || !s.editBox || cur != EditOwner() || !InSlot(s, cur) || !CtlIsTyped(*e))
        return 0;
    char text[SCR_WORK_TEXT_SIZE];
    GetWindowTextA(s.editBox, text, sizeof text);
    if (strcmp(text, e->value) == 0)
        return 0;
    s_focus.changed = 1; // pasted or set without a key: a change all the same
    return 1;
}

int CtlCommitTyped()
{
    ScrSlot &s = ScrCurSlot();
    int cur = Current();
    const CtlEntry *e = CtlAt(cur);
    if (!e || cur != EditOwner() || !InSlot(s, cur) || s.rowSelectMode || s.layoutEdit || !CtlIsTyped(*e) ||
        e->state != CTL_ENABLED || e->frameKind == CTL_FRAME_SHEET)
        return 0;
    if (CtlCheckInput() != 0)
        return -1;
    CtlStoreTyped(cur);
    return 0;
}

int CtlLeaveByPointer(int index) { return index == Current() ? 0 : CtlCommitTyped(); }

void CtlCommitEdit()
{
    ScrSlot &s = ScrCurSlot();
    CtlEntry *cur = CtlAt(Current());
    // A target chosen on a screen that has closed since (its controls released) is no place to go.
    if (s.rowSelectMode || !InSlot(s, Current()) || !InSlot(s, s_focus.leaving) || !InSlot(s, Target()) ||
        !s_focus.navPending || s_focus.choiceClick || !cur || (cur->kind == CTL_KIND_CELL && Current() == Target()) ||
        cur->frameKind == CTL_FRAME_SHEET)
        return;
    Current() = Target();
    CtlEntry &now = *CtlAt(Current());
    // The typed text goes to the field the edit box was placed on: after a navigation key that is the
    // leaving control, but a commit that a click or a stale pending navigation reaches must not put it
    // into a field the focus left earlier.
    int owner = EditOwner();
    if (now.type != CTL_TYPE_CYCLE && InSlot(s, owner) && CtlIsTyped(*CtlAt(owner)))
        CtlStoreTyped(owner);
    s_focus.lastFieldCode = now.fieldCode;
    if (CandidateWindowOpen())
        SendMessageA(ScrWindow(SCRW_SEL), SCRM_CLOSE, 0, 0);
    CtlFocus();
}

int CtlCanTakeFocus(int index)
{
    ScrSlot &s = ScrCurSlot();
    CtlEntry *p = CtlAt(index);
    if (!p || index == Current())
        return -1;
    const CtlEntry &e = *p;
    if (e.state == CTL_DISABLED || e.state == CTL_HIDDEN || (s.inputMode == 2 && !CtlIsButton(e.type)) ||
        (s.inputMode == 1 && CtlIsButton(e.type)) || e.type == CTL_TYPE_CYCLE || CtlIsGroup(e.type) ||
        e.kind == CTL_KIND_STANDARD || (s.layoutEdit && e.keyButton == 1))
        return -1;
    return 0;
}

int CtlNearestDown(int direction)
{
    ScrSlot &s = ScrCurSlot();
    CtlEntry *cur = CtlAt(Current());
    Target() = Current();
    if (!cur)
        return 0;
    int x0 = cur->x, y0 = cur->y, bestDy = CTL_FAR, bestDx = CTL_FAR;
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        if (CtlCanTakeFocus(i) != 0)
            continue;
        const CtlEntry &e = *CtlAt(i);
        int dx = abs(x0 - e.x), dy = abs(y0 - e.y);
        bool side = direction == 1 ? e.y > y0 : e.y < y0;
        if (!side || dy > bestDy)
            continue;
        bestDy = dy;
        if (dx <= bestDx) {
            Target() = i;
            bestDx = dx;
        }
    }
    return 0;
}

// Steps 1 and 2 of the move across: the same line first, then the nearest row on the moving side.
static void CtlAcrossSameRow(const ScrSlot &s, int direction, int x0, int y0)
{
    bool sameLine = false, sameColumn = false;
    int last = s.firstControl + s.controlCount;
    for (int i = s.firstControl; i < last && !sameLine; i++) {
        if (CtlCanTakeFocus(i) != 0)
            continue;
        const CtlEntry &e = *CtlAt(i);
        if (direction == 1 ? e.x < x0 : e.x > x0)
            continue;
        if (e.y == y0)
            sameLine = true;
        else if (e.x == x0)
            sameColumn = true;
    }
    int bestDy = CTL_FAR, bestDx = CTL_FAR;
    for (int i = s.firstControl; i < last; i++) {
        if (CtlCanTakeFocus(i) != 0)
            continue;
        const CtlEntry &e = *CtlAt(i);
        int dx = abs(x0 - e.x), dy = abs(y0 - e.y);
        if (sameLine && dy != 0)
            continue;
        if ((direction == 1 ? e.y < y0 : e.y > y0) || dy > bestDy)
            continue;
        bestDy = dy;
        if (!sameLine && sameColumn && dx != 0)
            continue;
        if ((direction == 1 ? e.x > x0 : e.x < x0) && dx <= bestDx) {
            Target() = i;
            bestDx = dx;
        }
    }
}

int CtlNearestAcross(int direction)
{
    ScrSlot &s = ScrCurSlot();
    CtlEntry *cur = CtlAt(Current());
    Target() = Current();
    if (!cur)
        return 0;
    int x0 = cur->x, y0 = cur->y, last = s.firstControl + s.controlCount;
    CtlAcrossSameRow(s, direction, x0, y0);
    if (Target() == Current()) { // wrap to the nearest row below (leftmost) or above
        int bestDy = CTL_FAR, bestDx = direction == 1 ? -CTL_FAR : CTL_FAR;
        for (int i = s.firstControl; i < last; i++) {
            if (CtlCanTakeFocus(i) != 0)
                continue;
            const CtlEntry &e = *CtlAt(i);
            int dx = abs(x0 - e.x), dy = abs(y0 - e.y);
            bool counts = direction == 1 ? (e.y > y0 && e.x <= x0 && dx >= bestDx) : (e.y < y0 && e.x >= x0);
            if (!counts)
                continue;
            if (direction == 1)
                bestDx = dx;
            if (dy <= bestDy) {
                Target() = i;
                bestDy = dy;
            }
        }
    }
    if (Target() == Current()) { // the nearest control on the moving side in any row
        int bestDy = CTL_FAR, bestDx = CTL_FAR;
        for (int i = s.firstControl; i < last; i++) {
            if (CtlCanTakeFocus(i) != 0)
                continue;
            const CtlEntry &e = *CtlAt(i);
            int dx = abs(x0 - e.x), dy = abs(y0 - e.y);
            if ((direction == 1 ? e.x >= x0 : e.x <= x0) && dx < bestDx) {
                bestDx = dx;
                if (dy < bestDy) {
                    Target() = i;
                    bestDy = dy;
                }
            }
        }
    }
    return 0;
}

int CtlNextInOrder(int direction)
{
    ScrSlot &s = ScrCurSlot();
    Target() = Current();
    int n = s.controlCount;
    if (n <= 0 || !InSlot(s, Current()))
        return 0;
    for (int step = 1; step < n; step++) {
        int offset = Current() - s.firstControl + (direction == 1 ? step : n - step);
        int i = s.firstControl + offset % n;
        if (CtlCanTakeFocus(i) == 0) {
            Target() = i;
            break;
        }
    }
    return 0;
}

// Which scan the key asks for: 'R', 'L', 'D', 'U', 'N' and 'P' (next and previous in order) or 0 (no move).
static char CtlMoveOfKey(const ScrSlot &s, int key)
{
    if (s.inputMode == 2)
        return key == VK_RIGHT ? 'R' : key == VK_LEFT ? 'L' : key == VK_DOWN ? 'D' : key == VK_UP ? 'U' : 0;
    if (s.cursorMode == 4 && (key == VK_RETURN || key == VK_TAB))
        return s_focus.shift ? 'P' : 'N';
    if ((key == VK_RETURN || key == VK_TAB) && s_focus.shift)
        return 'L';
    if ((key == VK_RETURN && s.cursorMode == 1) || key == VK_TAB)
        return 'R';
    if ((key == VK_RETURN && (s.cursorMode == 2 || s.cursorMode == 3)) || key == VK_DOWN)
        return 'D';
    return key == VK_UP ? 'U' : 0;
}

int CtlNavigate()
{
    ScrSlot &s = ScrCurSlot();
    Target() = s_focus.leaving = Current();
    if (CtlEntry *cur = CtlAt(Current())) {
        s_focus.refX = cur->x, s_focus.refY = cur->y;
        s_focus.refColumn = cur->column, s_focus.refRow = cur->row;
    }
    char move = CtlMoveOfKey(s, s_focus.key);
    switch (move) {
    case 'R':
        CtlNearestAcross(1);
        break;
    case 'L':
        CtlNearestAcross(2);
        break;
    case 'D':
        CtlNearestDown(1);
        break;
    case 'U':
        CtlNearestDown(2);
        break;
    case 'N':
        CtlNextInOrder(1);
        break;
    case 'P':
        CtlNextInOrder(2);
        break;
    }
    if (move)
        ScrSetLastKey(s_focus.key);
    if (!InSlot(s, Current()))
        return 0;
    if (move && CtlCheckInput() != 0)
        return 0;
    bool arrow = s_focus.key == VK_LEFT || s_focus.key == VK_RIGHT || s_focus.key == VK_UP || s_focus.key == VK_DOWN;
    if (arrow && (s_focus.shift || s_focus.ctrl))
        return 0;
    return move ? 1 : 0;
}

// ---- The help line ----

bool CtlFieldHelpRect(int index, const char *text, int placement, RECT *rect)
{
    ScrSlot &s = ScrCurSlot();
    if (!text || !text[0])
        return false;
    int c = s.charWidth > 0 ? s.charWidth : 8, lines = 0;
    int width = (HlpBalloonText(nullptr, text, c, &lines) + 2) * c;
    int height = lines * (2 * c + 4) + 2 * HLP_MARGIN;
    RECT client = {};
    GetClientRect(s.window, &client);
    const CtlEntry *e = CtlAt(index);
    int x = 10, y = s.topBand + 6;
    // A list's cell shows its line under itself (above it at the window's foot): at the top it would cover the
    // column headings.
    bool cell = e && e->kind == CTL_KIND_CELL;
    if (s.helpTop > 0 && !cell) {
        y = s.helpTop - s.drawY;
    } else if ((placement == 1 || s.topBand <= 0 || cell) && e) {
        x = e->x - s.drawX;
        y = e->y + e->height - s.drawY;
        if (x + width > client.right)
            x = client.right - width - 4;
        if (cell && y + height > client.bottom && e->y - s.drawY - height >= s.topBand)
            y = e->y - s.drawY - height;
    }
    *rect = {x, y, x + width - 2, y + height};
    return true;
}

void CtlFieldHelp(int index, const char *text, int placement)
{
    ScrSlot &s = ScrCurSlot();
    HWND bar = s.cursorBars[1];
    if (s.pageCode == SCR_PAGE_EXEC || !bar)
        return;
    RECT r = {};
    if (CandidateWindowOpen() || !CtlFieldHelpRect(index, text, placement, &r)) {
        MoveWindow(bar, 0, 0, 0, 0, TRUE);
        return;
    }
    RECT client = {};
    GetClientRect(s.window, &client);
    RECT band = {0, r.top, client.right, r.bottom};
    InvalidateRect(s.window, &band, TRUE);
    UpdateWindow(s.window);
    ScrBarShow(1, r.left, r.top, r.right - r.left, r.bottom - r.top, text, 1);
}
