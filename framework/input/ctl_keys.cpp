// The edit box procedure of every slot: function keys and buttons in two phases (pressed on key-down,
// activated on key-up), navigation keys, typed characters filtered by the field's type and digits, and the
// input check on leaving a field. Reads CtlEntry and the focus state; writes the current control's value.
#include "framework/input/ctl_keys.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/edit/scr_edit.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include "framework/input/ime.h"
#include "framework/input/scr_keys.h"
#include <cstdlib>
#include <cstring>
#include <imm.h>
#include <string>

constexpr int KEY_ARROW_SHIFT = 100; // arrows reach the screen as 137 to 140

static unsigned char s_lead; // the lead byte of a double-byte character, waiting for its trail byte

static bool IsArrow(int key) { return key >= VK_LEFT && key <= VK_DOWN; }

// Function keys, Esc, PgUp and PgDn act through buttons; with the input method open Esc and F6 to F10
// belong to it (outside row selection).
static bool IsButtonKey(int key)
{
    bool fkey = key >= VK_F1 && key <= VK_F15;
    if (!fkey && key != VK_ESCAPE && key != VK_PRIOR && key != VK_NEXT)
        return false;
    bool imeKey = key == VK_ESCAPE || (key >= VK_F6 && key <= VK_F10);
    return !(CtlGetImeOpen() == 1 && !ScrCurSlot().rowSelectMode && imeKey);
}

// The number a field holds; thousands separators are dropped so that "1,234" is checked as 1234.
static double KeyNumber(const char *value)
{
    char work[CTL_VALUE_SIZE];
    StrCopy(work, sizeof work, value);
    StrRemoveChar(work, ',');
    return strtod(work, nullptr);
}

// The refusal: a beep, the message, the value reset to the limit, the field marked changed.
static int CtlRefuse(const CtlEntry &e, const char *text, double limit, bool letters)
{
    MessageBeep(MB_OK);
    MsgInfo("", "%s", text);
    // A letter field refused is emptied: a zero written into it would itself be refused. A number gets the
    // limit at its own decimals, which zero-filled fields would otherwise show with six.
    char value[64] = "";
    if (!letters)
        snprintf(value, sizeof value, "%.*f", e.decimals > 0 ? e.decimals : 0, limit);
    FldSetText("/CUR", value);
    CtlMarkChanged();
    CtlSetTypedCount(0);
    return -1;
}

int CtlCheckInput()
{
    int index = CtlGetCurrent();
    CtlEntry *p = CtlAt(index);
    if (index < 0 || !p)
        return 0;
    int key = CtlGetKey();
    CtlEntry &e = *p;
    CtlReadEdit(index, e.value, sizeof e.value);
    char cls = CtlInputClass(index);
    char text[SCR_WORK_TEXT_SIZE + 64];
    int result = 0;
    if ((cls == 'N' || cls == 's') && (e.minValue != 0 || e.maxValue != 0)) {
        int symbol = NumParseCell(e.type, e.value);
        const char *shown = e.value;
        char number[32];
        if (symbol != NUM_NO_SYMBOL) {
            snprintf(number, sizeof number, "%.0f", (double)symbol);
            shown = number;
        }
        double v = KeyNumber(e.value);
        if (v < e.minValue && v != 0) {
            snprintf(text, sizeof text, "“%.0f”未満の値は入力できません。[%s]", e.minValue, shown);
            result = CtlRefuse(e, text, e.minValue, false);
        } else if (v > e.maxValue) {
            snprintf(text, sizeof text, "“%.0f”を越える値は入力できません。[%s]", e.maxValue, shown);
            result = CtlRefuse(e, text, e.maxValue, false);
        }
    } else if (e.type == CTL_TYPE_LETTER) {
        char c = e.value[0];
        if (c && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            snprintf(text, sizeof text, "“%s”は入力できません。( A ～ Z )", e.value);
            result = CtlRefuse(e, text, 0, true);
        }
    }
    CtlSetKey(key);
    return result;
}

// Key-down of a button key: the button is drawn pressed (in button mode it takes the focus first).
static void CtlPressButtonKey(int key)
{
    int index = CtlFindByCode(key);
    CtlEntry *e = CtlAt(index);
    if (!e || CtlIsPressed() || !CtlIsButton(e->type) || e->state != CTL_ENABLED)
        return;
    if (ScrCurSlot().inputMode == 2) {
        int left = CtlGetCurrent();
        CtlSetCurrent(index);
        FldSetFocus("/CUR");
        CtlDrawUnfocused(left);
    }
    CtlDrawButtonState(index, 3);
}

// 1 when the key is swallowed.
static int CtlOnKeyDown(HWND window, int key)
{
    ScrSlot &s = ScrCurSlot();
    if (key == VK_DELETE && !s.rowSelectMode)
        CtlMarkChanged();
    if (key == VK_DELETE && s.layoutEdit)
        LinDeletePicked();
    if (IsButtonKey(key))
        CtlPressButtonKey(key);
    CtlEntry *cur = CtlAt(CtlGetCurrent());
    if (key == VK_RETURN && s.rowSelectMode == 1 && ScrRowCount() >= 1 && !CtlIsPressed()) {
        CtlSetPressed(1); // the row is chosen on the release
        return 1;
    }
    if (key == VK_RETURN && s.inputMode == 2 && !CtlIsPressed() && cur && CtlIsButton(cur->type)) {
        if (cur->state == CTL_ENABLED)
            CtlDrawButtonState(CtlGetCurrent(), 3);
        return 1;
    }
    if (s.rowSelectMode) {
        ScrRowKey(key);
        return 0;
    }
    if (CtlNavigate() == 1) {
        CtlSetNavPending(1);
        WPARAM code = (WPARAM)(IsArrow(key) ? key + KEY_ARROW_SHIFT : key);
        SendMessageA(s.commandWindow, SCRM_COMMAND, code, CtlIsChanged());
        if (CtlGetLeaving() == CtlGetTarget())
            SendMessageA(window, WM_SETFOCUS, (WPARAM)key, 0);
    }
    if (s.layoutEdit && ScrIsRelvan() && (CtlGetShift() || CtlGetCtrl()) && IsArrow(key)) {
        // RELVAN: Shift moves the ruled lines, Ctrl the fields.
        int way = key == VK_RIGHT ? 1 : key == VK_LEFT ? 2 : key == VK_DOWN ? 3 : 4;
        (void)ScrShiftLayout(CtlGetShift() ? 1 : 0, way); // a failure showed its message
    } else if (s.layoutEdit && CtlGetShift() && IsArrow(key)) {
        // The whole layout moves: fields (items) first, then the ruled lines, which stay when the fields
        // could not move (the failure showed its message).
        int way = key == VK_RIGHT ? 1 : key == VK_LEFT ? 2 : key == VK_DOWN ? 3 : 4;
        auto shift = s.kind == SCR_KIND_SHEET ? ShtShiftLayout : ScrShiftLayout;
        if (shift(0, way) == 0)
            (void)shift(1, way);
    }
    return 0;
}

static bool s_escapeUp;

int CtlEscapeKeyUp() { return s_escapeUp ? 1 : 0; }

// 1 when the key is swallowed.
static int CtlOnKeyUp(int key)
{
    ScrSlot &s = ScrCurSlot();
    if (IsButtonKey(key)) {
        s_escapeUp = key == VK_ESCAPE;
        int index = CtlFindByCode(key);
        CtlEntry *e = CtlAt(index);
        if (e && CtlIsButton(e->type)) {
            if (CtlIsPressed())
                (void)CtlActivate(index);
            else
                ScrKeyDispatch(key);
        } else if (key == VK_NEXT || key == VK_PRIOR) {
            SendMessageA(s.commandWindow, SCRM_COMMAND, (WPARAM)key, 0);
        } else {
            ScrKeyDispatch(key);
        }
        s_escapeUp = false;
        return 0;
    }
    CtlEntry *cur = CtlAt(CtlGetCurrent());
    if (key == VK_RETURN && s.rowSelectMode == 1 && ScrRowCount() >= 1 && CtlIsPressed()) {
        ScrSetLastKey(VK_RETURN);
        SendMessageA(s.commandWindow, SCRM_COMMAND, VK_RETURN, ScrCurrentRow());
        CtlSetPressed(0);
        return 1;
    }
    if (key == VK_RETURN && s.inputMode == 2 && CtlIsPressed() && cur && CtlIsButton(cur->type)) {
        (void)CtlActivate(CtlGetCurrent());
        return 1;
    }
    return 0;
}

// A refused character: a beep, and the character is dropped.
static int CtlRefuseChar()
{
    MessageBeep(MB_OK);
    return 1;
}

int CtlRefuseOverlong(const char *title, int width, int length)
{
    if (width <= 0 || length <= width)
        return 0;
    MsgInfo("", "“%s”は%dバイトまでです。（%d バイト）", title, width, length);
    return -1;
}

// The title a field is known by: its caption, else the heading of its column (a list cell "NAME01" stands
// under the heading "NAME"), else its name.
static std::string CtlFieldTitle(const CtlEntry &e)
{
    if (e.caption[0])
        return e.caption;
    std::string base = e.name;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9')
        base.pop_back();
    const CtlEntry *heading =
        base.empty() || base == e.name ? nullptr : CtlAt(CtlIndexInSlot(ScrCurrentSlot(), base.c_str()));
    if (heading && heading->help[0]) // a heading cut to its column keeps the whole title in its balloon
        return heading->help;
    if (heading && heading->value[0])
        return heading->value;
    return e.name;
}

static int s_toldIndex = -1; // the field and text whose refusal was last told
static std::string s_toldText;

void CtlForgetRefusal()
{
    s_toldIndex = -1;
    s_toldText.clear();
}

// A text that would grow past the field's bytes is refused with its message once, the box left as it was;
// more keys on the same text only beep.
static int CtlRefuseLonger(HWND window, const CtlEntry &e, int index, const char *text, int length)
{
    if (index == s_toldIndex && s_toldText == text)
        return CtlRefuseChar();
    std::string title = CtlFieldTitle(e);
    // The message box takes the focus; when it comes back the field is focused afresh, which puts its stored
    // value in the box and forgets the refusal. The text typed so far, its caret and the refusal are kept.
    std::string typed = text;
    DWORD start = 0, end = 0;
    SendMessageA(window, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    int typedCount = CtlGetTypedCount(), changed = CtlIsChanged();
    CtlRefuseOverlong(title.c_str(), e.digits, length);
    if (CtlGetCurrent() == index && IsWindow(window)) {
        SetWindowTextA(window, typed.c_str());
        SendMessageA(window, EM_SETSEL, start, end);
        CtlSetTypedCount(typedCount);
        CtlSetChanged(changed);
    }
    s_toldIndex = index;
    s_toldText = typed;
    return 1;
}

// Numbers: digits, one sign typed first, one point where decimals exist; the first character replaces a
// value shown right-aligned.
static int CtlOnNumberChar(HWND window, const CtlEntry &e, char cls, int ch, const char *text)
{
    int typed = CtlGetTypedCount();
    if (ch == VK_BACK) {
        CtlSetTypedCount(typed > 0 ? typed - 1 : 0);
        return 0;
    }
    bool sign = ch == '-' || ch == '+';
    if (!(ch >= '0' && ch <= '9') && !sign && ch != '.')
        return CtlRefuseChar();
    if (sign && ((typed >= 1 && text[0]) || cls == 's'))
        return CtlRefuseChar();
    if (ch == '.' && (e.decimals == 0 || strchr(text, '.')))
        return CtlRefuseChar();
    if (typed == 0 && (e.edit == 'R' || e.edit == 'K'))
        SetWindowTextA(window, "");
    CtlSetTypedCount(typed + 1);
    return 0;
}

// The bytes the box would hold after a character of `bytes` bytes replaced its selection. The box counts
// its positions in characters; a double-byte character takes two of the field's bytes.
static int CtlBytesAfterTyping(HWND window, const char *text, int bytes)
{
    DWORD start = 0, end = 0;
    SendMessageA(window, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    std::wstring wide = StrToWide(text);
    if (end > wide.size())
        end = (DWORD)wide.size();
    int selected = start < end ? (int)StrFromWide(wide.c_str() + start, (int)(end - start)).size() : 0;
    return (int)strlen(text) - selected + bytes;
}

// 1 when the character is swallowed. An ANSI box gets a double-byte character as two WM_CHAR messages, lead
// byte then trail byte (or as one WM_IME_CHAR): the two are joined and go into the box as one character, so
// that neither the box nor the byte count ever holds half of one.
static int CtlOnChar(HWND window, WPARAM wparam)
{
    unsigned code = (unsigned)(wparam & 0xFFFF);
    if (s_lead && code <= 0xFF && StrIsTrail((unsigned char)code))
        code = (unsigned)s_lead << 8 | code;
    s_lead = 0;
    if (code <= 0xFF && StrIsLead((unsigned char)code)) {
        s_lead = (unsigned char)code;
        return 1;
    }
    int ch = code > 0xFF ? 0 : (int)code; // 0: a double-byte character
    if (ch == VK_RETURN || ch == VK_TAB || ch == VK_ESCAPE || ScrCurSlot().rowSelectMode)
        return 1;
    int index = CtlGetCurrent();
    CtlEntry *p = CtlAt(index);
    if (!p)
        return 0;
    const CtlEntry &e = *p;
    char cls = CtlInputClass(index);
    bool number = cls == 'N' || cls == 's';
    char text[SCR_WORK_TEXT_SIZE];
    GetWindowTextA(window, text, sizeof text);
    // What the field's type refuses goes first: it only beeps, whatever the length.
    bool numberChar = (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == '.' || ch == VK_BACK;
    if ((number && !numberChar) || (!ch && e.type == CTL_TYPE_HYPHENATED))
        return CtlRefuseChar();
    if (ch != VK_BACK) {
        int bytes = ch ? 1 : 2;
        // A field of one character typed over takes the new one in place of the old.
        if (!number && e.digits == bytes && text[0])
            SendMessageA(window, EM_SETSEL, 0, -1);
        int after = number ? CtlGetTypedCount() + bytes : CtlBytesAfterTyping(window, text, bytes);
        if (after > e.digits)
            return CtlRefuseLonger(window, e, index, text, after);
    }
    CtlMarkChanged();
    if (number)
        return CtlOnNumberChar(window, e, cls, ch, text);
    if (e.type == CTL_TYPE_HYPHENATED && !(ch >= '0' && ch <= '9') && ch != '-' && ch != VK_BACK)
        return CtlRefuseChar();
    if (!ch) {
        const char joined[3] = {(char)(code >> 8), (char)(code & 0xFF), '\0'};
        SendMessageA(window, EM_REPLACESEL, TRUE, (LPARAM)joined);
        return 1;
    }
    return 0;
}

// A paste that would leave more bytes than the field holds is refused whole: the box counts characters, and a
// double-byte character takes two of the field's bytes.
static LRESULT CtlOnPaste(HWND window, WNDPROC previous)
{
    const CtlEntry *e = CtlAt(CtlGetCurrent());
    if (!e || e->digits <= 0 || ScrCurSlot().rowSelectMode)
        return CallWindowProcA(previous, window, WM_PASTE, 0, 0);
    char before[SCR_WORK_TEXT_SIZE];
    GetWindowTextA(window, before, sizeof before);
    DWORD start = 0, end = 0;
    SendMessageA(window, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // The box's own limit would cut the paste without a word: it is measured whole, then refused or kept.
    UINT limit = (UINT)SendMessageA(window, EM_GETLIMITTEXT, 0, 0);
    SendMessageA(window, EM_LIMITTEXT, SCR_WORK_TEXT_SIZE - 1, 0);
    LRESULT result = CallWindowProcA(previous, window, WM_PASTE, 0, 0);
    SendMessageA(window, EM_LIMITTEXT, limit, 0);
    char after[SCR_WORK_TEXT_SIZE];
    GetWindowTextA(window, after, sizeof after);
    if ((int)strlen(after) > e->digits) {
        SetWindowTextA(window, before);
        SendMessageA(window, EM_SETSEL, start, end);
        CtlRefuseOverlong(CtlFieldTitle(*e).c_str(), e->digits, (int)strlen(after));
        return 0;
    }
    if (strcmp(before, after) != 0)
        CtlMarkChanged();
    return result;
}

static void CtlSampleState(HWND window, WPARAM wparam)
{
    CtlSetKey((int)wparam);
    CtlSetModifiers((GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0);
    CtlSetImeOpen(ImeSaveState(window));
}

LRESULT CALLBACK CtlEditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC previous = nullptr;
    for (int slot = 0; slot < SCR_SLOTS && !previous; slot++)
        if (ScrSlotAt(slot)->editBox == window)
            previous = ScrSlotAt(slot)->editPrevProc;
    if (!previous)
        return DefWindowProcA(window, message, wparam, lparam);
    CtlSampleState(window, wparam);
    int swallowed = 0;
    switch (message) {
    case WM_RBUTTONUP:
        CtlMarkChanged();
        break;
    case WM_LBUTTONDOWN:
        if (!CtlCandidateOpen() && !ScrCurSlot().rowSelectMode)
            if (const CtlEntry *e = CtlAt(CtlGetCurrent()))
                CtlFieldHelp(CtlGetCurrent(), e->help, 0);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        swallowed = CtlOnKeyDown(window, (int)wparam);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        swallowed = CtlOnKeyUp((int)wparam);
        break;
    case WM_CHAR:
    case WM_IME_CHAR:
        swallowed = CtlOnChar(window, wparam);
        break;
    case WM_KILLFOCUS:
        s_lead = 0;
        break;
    case WM_PASTE:
        return CtlOnPaste(window, previous);
    }
    return swallowed ? 0 : CallWindowProcA(previous, window, message, wparam, lparam);
}
