// The single-record window Sup: owns its binding (an LstBinding of its slot), SupKeyTable, its table
// handle and the column types of its fields; reads the slot's controls, which the screen opener built.
// A field shows the column of its definition name; a field whose column the table lacks (buttons among
// them) is neither shown nor written.
#include "entry/menus/sup.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/controls/lin.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_keys.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

int SupKeyTable[1];
char SupCondition[SCR_WORK_TEXT_SIZE];

// Row-selection mode 5 keeps the record read-only: the edit box is hidden.
constexpr int SUP_LOCKED = 5;

static char s_keyField[CTL_NAME_SIZE];
static int s_fieldCount;
static char s_nextStart[SUP_CODE_SIZE];

// The open window: its slot, table, start code, code digits, the column type of each field (-1 none).
static struct {
    int slot = -1;
    int table = -1;
    char start[SUP_CODE_SIZE];
    int digits;
    int types[FLD_FORM_FIELDS + 1];
    bool shift, ctrl;
} s_sup;

// ---- Binding ----

int SupBind(const char *folder, const char *database, const char *table, int key)
{
    return LstSetBinding(folder, database, table, -1, "", "", key);
}

void SupClearBinding() { LstClearBinding(); }
void SupSetKeyField(const char *name) { StrCopy(s_keyField, sizeof s_keyField, name); }
const char *SupKeyField() { return s_keyField; }
void SupSetFieldCount(int count) { s_fieldCount = count; }
int SupFieldCount() { return s_fieldCount; }
void SupSetStartCode(const char *code) { StrCopy(s_nextStart, sizeof s_nextStart, code ? code : ""); }
int SupTable() { return s_sup.table; }

// ---- The record ----

static ScrSlot *SupSlotState() { return ScrSlotAt(s_sup.slot); }
static const LstBinding *SupBinding() { return LstBindingAt(s_sup.slot); }

// The fields of the open screen: the first controls of its run, as many as the form builder counted.
static int SupFields()
{
    ScrSlot *s = SupSlotState();
    if (!s)
        return 0;
    int n = s_fieldCount < s->controlCount ? s_fieldCount : s->controlCount;
    return n < FLD_FORM_FIELDS + 1 ? n : FLD_FORM_FIELDS + 1;
}
static const CtlEntry *SupFieldAt(int n) { return CtlAt(CtlAbsIndex(s_sup.slot, n)); }

int SupOpenTable()
{
    const LstBinding *b = SupBinding();
    if (!b)
        return -1;
    int h = db_open(b->folder, b->database, b->table, b->kind, b->specFile, b->specSection, "");
    if (h < 0)
        return -1;
    // Without the code column no record can be found or created: refused before anything is written.
    if (db_fldidx(h, s_keyField) < 0) {
        db_close(h);
        return -1;
    }
    for (int n = 0; n < SupFields(); n++) {
        const CtlEntry *e = SupFieldAt(n);
        s_sup.types[n] = e && e->defName[0] ? db_fldtype(h, e->defName) : -1;
    }
    (void)db_tfind(h, b->key); // an empty table has no first record: the open creates it
    return h;
}

// Radio groups and 16-bit columns hold integers.
static bool SupIsInt(const CtlEntry &e, int type) { return e.type == CTL_TYPE_RADIO || type == DB_SHORT; }

void SupShow(int mode)
{
    int h = s_sup.table;
    if (h < 0)
        return;
    for (int n = 0; n < SupFields(); n++) {
        const CtlEntry *e = SupFieldAt(n);
        int type = s_sup.types[n];
        if (!e || (e->defName[0] && type < 0))
            continue;
        if (!e->defName[0] || mode != 1) {
            FldSetTextOn(s_sup.slot, e->name, "");
            continue;
        }
        const char *column = e->defName;
        if (SupIsInt(*e, type))
            FldSetIntOn(s_sup.slot, e->name, db_getint(h, column));
        else if (type == DB_CHAR)
            FldSetCharOn(s_sup.slot, e->name, (char)db_getchr(h, column));
        else if (type == DB_LONG)
            FldSetLongOn(s_sup.slot, e->name, db_getlong(h, column));
        else if (type == DB_DOUBLE)
            FldSetDoubleOn(s_sup.slot, e->name, db_getdbl(h, column));
        else
            FldSetTextOn(s_sup.slot, e->name, db_getstr(h, column));
    }
}

void SupTakeFields()
{
    int h = s_sup.table;
    if (h < 0)
        return;
    for (int n = 0; n < SupFields(); n++) {
        const CtlEntry *e = SupFieldAt(n);
        int type = s_sup.types[n];
        if (!e || !e->defName[0] || type < 0)
            continue;
        char text[SCR_WORK_TEXT_SIZE];
        CtlGetText(s_sup.slot, e->name, text, sizeof text);
        const char *column = e->defName;
        if (SupIsInt(*e, type))
            db_setint(h, column, atoi(text));
        else if (type == DB_CHAR)
            db_setchr(h, column, (unsigned char)text[0]);
        else if (type == DB_LONG)
            db_setlong(h, column, atol(text));
        else if (type == DB_DOUBLE)
            db_setdbl(h, column, atof(text));
        else
            db_setstr(h, column, text);
    }
}

int SupSave()
{
    int h = s_sup.table;
    const LstBinding *b = SupBinding();
    if (h < 0 || !b)
        return -1;
    char code[SCR_WORK_TEXT_SIZE];
    CtlGetText(s_sup.slot, s_keyField, code, sizeof code);
    if (db_ksearch(h, code, b->key) != 0) {
        MsgInfo("", "%sを検索できません。", code);
        return -1;
    }
    SupTakeFields();
    return db_rewrite(h) == 0 ? 0 : -1;
}

int SupCreateRecord()
{
    int h = s_sup.table;
    const LstBinding *b = SupBinding();
    if (h < 0 || !b)
        return -1;
    char code[SUP_CODE_SIZE];
    if (s_sup.start[0])
        StrCopy(code, sizeof code, s_sup.start);
    else
        snprintf(code, sizeof code, "%0*d", s_sup.digits > 0 && s_sup.digits < SUP_CODE_SIZE ? s_sup.digits : 1, 1);
    FldSetTextOn(s_sup.slot, s_keyField, code);
    db_clear(h);
    db_setstr(h, s_keyField, code);
    if (db_write(h) != 0)
        return -1;
    if (db_ksearch(h, code, b->key) != 0 && db_tfind(h, b->key) != 0)
        return -1;
    return 0;
}

// ---- The window ----

static HWND SupOwner()
{
    ScrSlot *s = SupSlotState();
    return s ? s->ownerWindow : nullptr;
}
static int SupKey()
{
    ScrSlot *s = SupSlotState();
    return s ? s->callerKey : 0;
}
static void SupTell(UINT message) { LstNotify(SupOwner(), message, SupKey()); }
// A refusable notification: 1 when the owner asked the window to skip its own action.
static int SupAsk(UINT message)
{
    LstClearHandled();
    SupTell(message);
    return LstWasHandled();
}

// The table closed, the owner enabled, the slot given back and SCRM_CLOSED to the owner.
static void SupFinishClose()
{
    ScrSlot *s = SupSlotState();
    if (s_sup.table >= 0)
        db_close(s_sup.table);
    s_sup.table = -1;
    HWND owner = s ? s->ownerWindow : nullptr;
    int key = SupKey(), slot = s_sup.slot;
    if (owner)
        EnableWindow(owner, TRUE);
    if (LstBinding *b = LstBindingAt(slot))
        b->bound = 0;
    if (s)
        ScrClose(slot);
    s_sup.slot = -1;
    LstNotify(owner, SCRM_CLOSED, key);
}

// The record of the start code, or the first one; created when there is none or its code is empty.
static void SupPositionOrCreate()
{
    int h = s_sup.table, key = SupBinding()->key;
    int found = s_sup.start[0] ? db_ksearch(h, s_sup.start, key) : db_tfind(h, key);
    if (found != 0 || !db_getstr(h, s_keyField)[0])
        (void)SupCreateRecord(); // a failed write has shown its message; the fields stay empty
}

static void SupOnOpen(HWND window, int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    LstBinding *b = LstBindingAt(slot);
    if (!s || !b)
        return;
    if (s_sup.table >= 0) // a slot closed around the window left its table open
        db_close(s_sup.table);
    b->bound = 1;
    s_sup.slot = slot;
    s_sup.table = -1;
    StrCopy(s_sup.start, sizeof s_sup.start, s_nextStart[0] ? s_nextStart : SupCondition);
    s_nextStart[0] = '\0';
    bool table = s->openMode != SCR_OPEN_NO_TABLE && b->table[0];
    if (table && (s_sup.table = SupOpenTable()) < 0) {
        SupFinishClose();
        return;
    }
    (void)LinLoad(slot); // -1: the screen stores no lines
    if (s->ownerWindow)
        EnableWindow(s->ownerWindow, FALSE);
    const CtlEntry *code = CtlAt(CtlIndexInSlot(slot, s_keyField));
    s_sup.digits = code ? code->digits : 0;
    SetWindowTextA(window, ScrCurTitle());
    if (s_sup.table >= 0) {
        SupPositionOrCreate();
        ScrSetRowModeBare(s->openMode == SCR_OPEN_SETTINGS ? 0 : SUP_LOCKED);
        SupShow(1);
    }
    SupTell(SCRM_OPENED);
}

static void SupOnClose()
{
    if (!ScrIsRelvan() && SupAsk(SCRM_QUERYCLOSE))
        return;
    if (s_sup.table >= 0)
        (void)SupSave(); // a failure has shown its message; the window still closes
    SupFinishClose();
}

// Enter on a field with a jump target moves there; 0 when the key did something else.
static int SupJump(int key)
{
    if (key != VK_RETURN || s_sup.shift)
        return 0;
    const CtlEntry *e = CtlAt(CtlGetCurrent());
    ScrSlot *s = SupSlotState();
    if (!e || !s || !e->jump[0] || CtlGetCurrent() < s->firstControl ||
        CtlGetCurrent() >= s->firstControl + s->controlCount)
        return 0;
    FldSetFocus(e->jump);
    return 1;
}

static void SupOnCommand(HWND window, int key)
{
    ScrSlot *s = SupSlotState();
    s_sup.shift = ScrShiftHeld() != 0;
    s_sup.ctrl = ScrCtrlHeld() != 0;
    if (SupAsk(SCRM_NOTIFY))
        return;
    if (key == CTL_ESC_CODE) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
    } else if (key == VK_F12 && SupKeyTable[0]) {
        ScrSetRowModeBare(s->rowSelectMode == SUP_LOCKED ? 0 : SUP_LOCKED);
    } else if (key == VK_F11 && s_sup.shift && s_sup.ctrl) {
        ScrSetRowModeBare(SUP_LOCKED);
    } else if (!SupJump(key)) {
        CtlCommitEdit();
    }
}

// A dialog or the candidate window set a field: the record is written at once.
static void SupOnChanged()
{
    if (s_sup.table >= 0)
        (void)SupSave();
    SupTell(SCRM_NOTIFY);
}

// A changed edit is committed to its own field with that field's check before the click is handled; a
// refused value keeps the focus and the click does nothing more.
static void SupOnLButtonDown(HWND window, LPARAM lparam)
{
    if (CtlEditPending() && CtlCommitTyped() != 0)
        return;
    ScrOnLButtonDown(window, lparam);
}

LRESULT CALLBACK SupWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_OPEN) {
        ScrSlot *opened = ScrSlotAt((int)wparam);
        if (!opened || opened->kind != SCR_KIND_SINGLE) // another kind of screen placed in the window
            return ScrScreenWndProc(window, message, wparam, lparam);
        SupOnOpen(window, (int)wparam);
        return 0;
    }
    ScrSlot *s = SupSlotState();
    if (!s || s->window != window)
        return ScrScreenWndProc(window, message, wparam, lparam);
    switch (message) {
    case WM_CLOSE:
    case SCRM_CLOSE:
        SupOnClose();
        return 0;
    case SCRM_COMMAND:
        SupOnCommand(window, (int)wparam);
        return 0;
    case SCRM_CHANGED:
        SupOnChanged();
        return 0;
    case WM_LBUTTONDOWN:
        SupOnLButtonDown(window, lparam);
        return 0;
    case WM_LBUTTONDBLCLK:
        ScrNop();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrScreenWndProc(window, message, wparam, lparam);
        ScrFocusLastCtl();
        return 0;
    default:
        return ScrScreenWndProc(window, message, wparam, lparam);
    }
}
