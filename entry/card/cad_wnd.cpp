// The card window's procedure: opening on a first or a new record, the commands and function keys with the
// save before them, the lock, the print and job commands, the window size of OCR cards, and closing with
// the optional dropping of the table.
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad_int.h"
#include "entry/card/cad_wnd.h"
#include "db/dat_era.h"
#include "entry/list/job.h"
#include "entry/list/sch.h"
#include "entry/records/lst.h"
#include "entry/fields/ctr.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/fld.h"
#include "framework/controls/lin.h"
#include "framework/edit/scr_edit.h"
#include "framework/edit/scr_menu.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_row.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "output/prn_wnd.h"
#include <cstdio>
#include <cstring>

enum : int {
    CAD_CLOSE = 100,
    CAD_SCREEN_EDIT = 124,
    CAD_CSV_BUTTON = 125,
    CAD_PRINT_BUTTON = 126,
    CAD_WIDER = 156,
    CAD_NARROWER = 157,
    CAD_TALLER = 158,
    CAD_LOWER = 159,
    CAD_SEARCH_BUTTON = 300, // codes above it are search buttons
};

static bool s_designMenu; // the layout-edit menu of an OCR card is open

static ScrSlot *CadSlot() { return ScrSlotAt(g_cad.slot); }
static bool CadOcrKey(const ScrSlot &s) { return s.callerKey == '\\' || s.callerKey == '['; }

void CadSetLocked(int locked)
{
    g_cad.locked = locked ? 1 : 0;
    (void)ScrSetRowModeBare(g_cad.locked ? 5 : 0);
}

// The function keys, paging keys and Esc, before which a changed card is saved.
static bool CadSavingKey(int key)
{
    return (key >= VK_F1 && key <= VK_F16) || key == VK_PRIOR || key == VK_NEXT || key == CAD_CLOSE;
}

// The window title without a trailing "(...)" part.
static void CadPlainTitle(char *title, size_t size)
{
    title[0] = '\0';
    if (g_cad.window)
        GetWindowTextA(g_cad.window, title, (int)size);
    size_t length = strlen(title);
    char *open = strrchr(title, '(');
    if (length > 0 && title[length - 1] == ')' && open)
        *open = '\0';
    StrTrim(title, 2);
}

int CadOpenJob(const char *title, int job)
{
    return JobOpen(g_cad.window, title, g_cad.jobName, g_cad.codeDigits, g_job.from, g_job.to, job);
}

void CadCloseJob() { JobClose(); }

// The card's function keys: paging, copy and delete, the number search and the lock.
int CadFunctionKey(int key)
{
    switch (key) {
    case VK_F1:
    case VK_PRIOR:
        return CadPrevious();
    case VK_F2:
    case VK_NEXT:
        return CadNext();
    case VK_F3:
        return CadFirst();
    case VK_F4:
        return CadLastOrNew();
    case VK_F5:
    case VK_F7:
        if (g_cad.locked) {
            MsgInfo("", "入力画面がロックされています。");
            return -1;
        }
        return key == VK_F5 ? CadCopy() : CadDelete();
    case VK_F8:
        return CadOpenJob("番号検索", 207);
    case VK_F12:
        CadSetLocked(!g_cad.locked);
        return 0;
    default:
        return 0;
    }
}

// ---- Opening ----

static void CadStartRecord(const ScrSlot &s)
{
    if (g_cad.entryMode == 3) {
        CadShowCurrent();
        return;
    }
    if (s.ocrCardMode) {
        if (CadLast() != 0)
            CadLastOrNew();
        return;
    }
    if (g_cad.entryMode == 0)
        (void)CadFirst();
    else
        (void)CadLastOrNew();
}

static void CadOnOpen(HWND window, int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    LstBinding *b = LstBindingAt(slot);
    if (!s || !b)
        return;
    SetCursor(ScrCursor(0));
    char start[CAD_CODE_SIZE];
    StrCopy(start, sizeof start, g_cad.startCode);
    CadReset();
    g_cad.slot = slot;
    g_cad.window = window;
    g_cad.entryMode = CadInputMode;
    g_cad.printOnly = s->openMode == SCR_OPEN_CARD_KEY11 || s->openMode == SCR_OPEN_CARD_PRINT;
    bool table = s->openMode != SCR_OPEN_NO_TABLE;
    if (table) {
        if (CadOpenTable() < 0) {
            SendMessageA(window, SCRM_CLOSE, 0, 0);
            SetCursor(ScrCursor(1));
            return;
        }
        b->bound = 1;
    }
    (void)LinLoad(slot); // -1: the screen stores no lines
    if (s->ownerWindow)
        EnableWindow(s->ownerWindow, FALSE);
    if (CadOcrKey(*s))
        StrCopy(g_cad.jobName, sizeof g_cad.jobName, "C00091");
    else
        snprintf(g_cad.jobName, sizeof g_cad.jobName, "C%05d", s->callerKey % 100000);
    if (const CtlEntry *code = CadField(0)) {
        g_cad.codeLength = code->length;
        g_cad.codeDigits = code->digits > 0 ? code->digits : code->length;
        g_cad.codeReturn = code->returnCode;
    }
    if (table) {
        if (CadBindLookups() != 0) {
            SendMessageA(window, SCRM_CLOSE, 0, 0);
            SetCursor(ScrCursor(1));
            return;
        }
        CadTell(SCRM_CARDTITLED);
        if (start[0] && db_ksearch(g_cad.handle, start, CadKeyNumber()) == 0) {
            StrCopy(g_cad.startCode, sizeof g_cad.startCode, start);
            g_cad.entryMode = 3;
        } else {
            (void)db_tfind(g_cad.handle, CadKeyNumber());
        }
        if (!g_cad.printOnly)
            CadStartRecord(*s);
    }
    CadSetLocked(!CadOcrKey(*s) && s->openMode != SCR_OPEN_SETTINGS);
    CadTell(SCRM_OPENED);
    SetCursor(ScrCursor(1));
}

// ---- Closing ----

// An OCR card opened with '[' keeps its window size, in characters and rows, in its screen row: the
// size the next open makes the window, frame and caption included.
static void CadStoreWindowSize(const ScrSlot &s)
{
    int h = db_open(s.defFolder, s.defDatabase, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
    if (h <= 0)
        return;
    if (db_search(h, s.screenCode, "SCRCODE") == 0) {
        RECT frame;
        GetWindowRect(s.window, &frame);
        int charWidth = s.charWidth > 0 ? s.charWidth : 1, pitch = s.rowPitch > 0 ? s.rowPitch : 1;
        db_setstr(h, "SCRPOS", "左上");
        db_setint(h, "SCRWID", (frame.right - frame.left) / charWidth);
        db_setint(h, "SCRHIG", (frame.bottom - frame.top - ScrCaptionAllowance()) / pitch);
        (void)db_rewrite(h); // a failure shows its message; the card closes all the same
    }
    db_close(h);
}

static void CadOnClose(HWND window)
{
    ScrSlot *s = CadSlot();
    if (!s || s->window != window)
        return;
    LstBinding *b = LstBindingAt(g_cad.slot);
    if (s->openMode != SCR_OPEN_NO_TABLE) {
        if (g_cad.handle > 0)
            db_close(g_cad.handle);
        g_cad.handle = 0;
        LstSetSlotTable(g_cad.slot, 0);
        CadFreeLookups();
        if (s->ocrCardMode == 2)
            CadStoreWindowSize(*s);
        if (s->ocrCardMode)
            CadFreeImages();
        bool drop = g_cad.ctrl && g_cad.shift && (GetKeyState(VK_MENU) & 0x8000);
        if (drop && b && MsgYesNo("", "テーブル“%s-%s”を削除してもよろしいですか？", b->database, b->table) == IDYES)
            (void)db_droptbl(b->folder, b->database, b->table); // a failure shows its message
    }
    HWND owner = s->ownerWindow;
    int key = s->callerKey;
    if (owner)
        EnableWindow(owner, TRUE);
    int slot = g_cad.slot;
    g_cad.slot = -1;
    g_cad.window = nullptr;
    ScrClose(slot);
    if (b)
        b->bound = 0;
    LstNotify(owner, SCRM_CLOSED, key);
}

// ---- Commands ----

// The date, era and age handlers on a changed date or birth-date field, and a text field's '*' colour.
// -1 when the date was refused: the typed text stays for the user to put right.
static int CadFieldHandlers()
{
    const CtlEntry *e = CtlAt(CtlGetCurrent());
    if (!e)
        return 0;
    if (e->type == CTL_TYPE_DATE || e->type == CTL_TYPE_BIRTH_YEAR) {
        if (CadDateNormalize() != 0)
            return -1;
        CadEraShow();
        if (e->type == CTL_TYPE_BIRTH_YEAR)
            CadAgeShow();
        return 0;
    }
    if (CtlTypeClass(e->type) == CTL_CLASS_TEXT) {
        char text[CTL_VALUE_SIZE];
        FldGetText("/CUR", text, sizeof text);
        (void)FldSetTextColor("/CUR", strchr(text, '*') ? 2 : 0);
    }
    return 0;
}

// OCR cards opened with '[': the screen one character wider or narrower, or one row taller or lower.
static void CadResize(const ScrSlot &s, int command)
{
    RECT r;
    GetWindowRect(s.window, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (command == CAD_WIDER || command == CAD_NARROWER)
        width += command == CAD_WIDER ? s.charWidth : -s.charWidth;
    else
        height += command == CAD_TALLER ? s.rowPitch : -s.rowPitch;
    int fullWidth = ScrScreenWidth(), fullHeight = ScrClientHeight();
    if (s.contentWidth > fullWidth || s.contentHeight > fullHeight) { // room for the scroll bars
        fullWidth -= GetSystemMetrics(SM_CXVSCROLL);
        fullHeight -= GetSystemMetrics(SM_CYHSCROLL);
    }
    width = width < s.charWidth ? s.charWidth : width > fullWidth ? fullWidth : width;
    height = height < s.rowPitch ? s.rowPitch : height > fullHeight ? fullHeight : height;
    MoveWindow(s.window, r.left, r.top, width, height, TRUE);
}

static void CadOcrCommand(HWND window, const ScrSlot &s, int command)
{
    if (command == CAD_CSV_BUTTON || command == CAD_PRINT_BUTTON) {
        SendMessageA(window, SCRM_FKEYCMD, command == CAD_CSV_BUTTON ? JOB_CSVOUT : 211, 0);
        return;
    }
    if (s.ocrCardMode != 2)
        return;
    if (command >= CAD_WIDER && command <= CAD_LOWER)
        CadResize(s, command);
    else if (command == CAD_SCREEN_EDIT)
        ScrToggleEdit();
}

static void CadOnCommand(HWND window, int command, LPARAM lparam)
{
    (void)lparam;
    ScrSlot *s = CadSlot();
    if (!s)
        return;
    g_cad.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    g_cad.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool fieldChanged = CtlIsChanged() != 0;
    if (g_cad.handle > 0 && CadCheckOnLeave() != 0)
        return; // a stored code typed: the focus stays on the code field
    if (CtlInChoiceClick())
        g_cad.changed++;
    if (g_cad.changed > 0) {
        if (fieldChanged && CadFieldHandlers() != 0)
            return; // a refused date keeps the focus and is not saved
        if (CadSavingKey(command) && CadSave() != 0)
            return; // the typed values stay for the user to put right
    }
    CtlSetChanged(0);
    bool fkey = (command >= VK_F1 && command <= VK_F16) || command == VK_PRIOR || command == VK_NEXT;
    if (g_cad.handle > 0 && fkey)
        (void)CadFunctionKey(command);
    if (command == VK_F11 && g_cad.ctrl && g_cad.shift)
        CadSetLocked(1);
    if (s->ocrCardMode && command >= CAD_SCREEN_EDIT && command <= CAD_LOWER)
        CadOcrCommand(window, *s, command);
    if (s->borateFlag == 1 && command > CAD_SEARCH_BUTTON && g_cad.handle > 0)
        (void)SchOpen(g_cad.handle, command);
    ScrSlot *now = CadSlot();
    if (!now)
        return;
    CadTell(SCRM_NOTIFY);
    if (command == CAD_CLOSE) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    if (!fkey)
        CtlCommitEdit();
}

// The range of a job: the whole table, or for card printing only the shown record.
static int CadJobRange(int job)
{
    if (CadCodeRange() != 0)
        return -1;
    if (job == 213) {
        StrCopy(g_job.from, sizeof g_job.from, g_cad.shownCode);
        StrCopy(g_job.to, sizeof g_job.to, g_cad.shownCode);
    }
    return 0;
}

static void CadOnFkeyCommand(HWND window, int job)
{
    if (g_cad.changed > 0 && CadSave() != 0)
        return;
    char title[256];
    CadPlainTitle(title, sizeof title);
    switch (job) {
    case 211:
    case 212:
    case 213: {
        if (g_cad.handle <= 0 || CadJobRange(job) != 0)
            return;
        int kind = job == 211 ? 3 : 4, code = job - 210;
        (void)PrnOpenJobSettings(window, kind, code, title, g_cad.jobName, g_job.from, g_job.to, g_cad.codeDigits);
        EnableWindow(window, FALSE);
        return;
    }
    case JOB_CSVOUT:
    case JOB_RANGEDEL:
    case JOB_RANGEIN: {
        if (job == JOB_RANGEIN && g_cad.locked) {
            MsgInfo("", "入力画面がロックされています。");
            return;
        }
        if (g_cad.handle <= 0 || CadJobRange(job) != 0)
            return;
        g_cad.jobField =
            job == JOB_RANGEIN ? CadFieldOf(CtlAt(CtlGetCurrent()) ? CtlAt(CtlGetCurrent())->name : "") : -1;
        const char *name = job == JOB_CSVOUT     ? "ＣＳＶファイル出力"
                           : job == JOB_RANGEDEL ? "範囲指定削除"
                                                 : "範囲指定入力";
        (void)CadOpenJob(name, job);
        return;
    }
    default:
        CadTell(SCRM_NOTIFY);
        return;
    }
}

// Shows the remembered code again, or a new record when it is gone.
static void CadShowRemembered()
{
    if (g_cad.shownCode[0] && db_keyeq(g_cad.handle, g_cad.shownCode, CadKeyNumber()) == 0)
        CadShowCurrent();
    else
        (void)CadLastOrNew();
}

int CadRunJob(int job)
{
    if (g_cad.handle <= 0)
        return -1;
    switch (job) {
    case JOB_CODESEARCH:
        if (db_keyge(g_cad.handle, g_job.code, CadKeyNumber()) != 0) {
            char code[CAD_CODE_SIZE];
            CadCodeText(code, sizeof code);
            if (code[0])
                (void)db_keyeq(g_cad.handle, code, CadKeyNumber());
            return -1; // the job window stays for another code
        }
        CadCloseJob();
        CadShowCurrent();
        return 0;
    case JOB_RANGEDEL: {
        if (MsgYesNo("", "コード番号 %s～%s を削除します。", g_job.from, g_job.to) != IDYES)
            return -1;
        int rc = CadRangeDelete();
        CadCloseJob();
        if (CadLast() != 0)
            (void)CadLastOrNew();
        return rc;
    }
    case JOB_RANGEIN: {
        if (MsgYesNo("", "%s～%sに“%s”を書き込みます。", g_job.from, g_job.to, g_job.value) != IDYES)
            return -1;
        int rc = CadRangeInput();
        CadCloseJob();
        CadShowRemembered();
        return rc < 0 ? -1 : 0;
    }
    case JOB_CSVOUT:
        if (!JobCsvExtension(g_job.file)) {
            MsgInfo("", "出力するファイルの拡張子は、“CSV”または“TXT”にしてください。（%s）", g_job.file);
            return -1;
        }
        return CadCsvOutput(g_job.file);
    default:
        return -1;
    }
}

static void CadOnPrintClosed(HWND window)
{
    EnableWindow(window, TRUE);
    if (g_cad.printOnly) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    if (g_cad.handle > 0)
        CadShowRemembered();
}

// A changed edit is committed to its own field with that field's checks and handlers before the click is
// handled; a refused value keeps the focus and the click does nothing more.
static void CadOnLButtonDown(HWND window, LPARAM lparam)
{
    bool fieldChanged = CtlEditPending() != 0;
    if (g_cad.handle > 0 && CadCheckOnLeave() != 0)
        return;
    if (fieldChanged && (CtlCommitTyped() != 0 || CadFieldHandlers() != 0))
        return;
    ScrOnLButtonDown(window, lparam);
}

LRESULT CALLBACK CadWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_OPEN) {
        ScrSlot *opened = ScrSlotAt((int)wparam);
        if (!opened || opened->kind != SCR_KIND_CARD)
            return ScrScreenWndProc(window, message, wparam, lparam);
        CadOnOpen(window, (int)wparam);
        return 0;
    }
    ScrSlot *s = CadSlot();
    if (!s || s->window != window)
        return ScrScreenWndProc(window, message, wparam, lparam);
    switch (message) {
    case WM_CLOSE:
    case SCRM_CLOSE:
        CadOnClose(window);
        return 0;
    case SCRM_COMMAND:
        CadOnCommand(window, (int)wparam, lparam);
        return 0;
    case SCRM_CHANGED:
        if (CtlIsChanged() || lparam)
            g_cad.changed++;
        if (g_cad.changed > 0)
            (void)CadSave();
        CadTell(SCRM_NOTIFY);
        return 0;
    case SCRM_FKEYCMD:
        CadOnFkeyCommand(window, (int)wparam);
        return 0;
    case SCRM_JOBRUN:
        (void)CadRunJob((int)wparam);
        return 0;
    case SCRM_PRINT:
    case SCRM_PREVIEW:
        if (wparam >= 1 && wparam <= 3)
            (void)CadPrintRange(message == SCRM_PRINT ? 1 : 0);
        return 0;
    case SCRM_PRINTCLOSED:
        CadOnPrintClosed(window);
        return 0;
    case WM_LBUTTONDOWN:
        CadOnLButtonDown(window, lparam);
        return 0;
    case WM_RBUTTONDOWN:
        SendMessageA(ScrMainWindow(), SCRM_RBUTTON, (WPARAM)s->callerKey, 0);
        if (s->ocrCardMode == 2) {
            int shown = ScrDesignMenu(1);
            s_designMenu = shown == 0 || (shown == -1 && ScrPopup().area == SCR_POPUP_EMPTY);
        }
        return 0;
    case SCRM_POPUPCHOICE:
        SendMessageA(ScrMainWindow(), SCRM_POPUPCHOICE, (WPARAM)s->callerKey, lparam);
        // The menu of the card's empty part: "スクリーン" lists the card's fields, the second row starts or
        // ends the placing of its fields.
        if (s_designMenu && lparam == SCR_POPUP_EMPTY && ScrLastRow() == 1)
            (void)LstOpenFieldList(s->defFolder, s->defDatabase, s->screenName, 0);
        else if (s_designMenu && lparam == SCR_POPUP_EMPTY && ScrLastRow() == 2)
            ScrToggleEdit();
        s_designMenu = false;
        return 0;
    case SCRM_CLOSED:
        // The card's field list closed after a change: the card is built again from its rows, on its record.
        if (wparam == ';' && LstIsChanged()) {
            const CtlEntry *code = CadField(0);
            CadSetStartCode(code ? code->value : "");
            (void)FldReopenScreen(g_cad.slot, true);
        }
        return 0;
    case WM_MOUSEWHEEL:
        ScrScreenWndProc(window, WM_VSCROLL, (short)HIWORD(wparam) < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        ScrFocusCurCtl();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        ScrScreenWndProc(window, message, wparam, lparam);
        ScrFocusCurCtl();
        return 0;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
