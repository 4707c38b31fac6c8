// The print settings window Prn: fills the settings screen of a job from g_prn when it opens, applies what the
// user changes (field by field code, one table), keeps the preview current by asking the opener, forwards
// the print buttons and requests, and saves the settings when it closes. Owns g_prnWnd; writes g_prn,
// g_prnFlags and the report's live margins, font size and line pitch.
#include "output/prn_wnd.h"
#include "common/msg.h"
#include "common/str.h"
#include "common/dat.h"
#include "db/dat_era.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_bar.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/hlp_manual.h"
#include "framework/input/scr_keys.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include <cstddef>
#include <cstdio>
#include <cstring>

// Messages reach PrnWndProc, which passes opening, commands, changes, scrolling and closing to one
// handler each. PRN_SCREEN_FIELDS joins a screen field to its member of g_prn, so filling the
// screen and reading an edit both go through that table. An accepted edit goes from the field into
// g_prn, on to the report values or page geometry where it affects them, and then to the preview
// and the opener. PrnOnOpen sets only the slot and the change count here, so the job name, start
// page and fixed image must be in place before SCRM_OPEN arrives.
PrnWindowState g_prnWnd = {"", -1, PRN_SCREEN_JOB, "", 1, 0, "", 0, ""};

// A settings field: its name on the screens, its field code, and the record field it shows (a number, or a
// text at an offset of that size).
struct PrnField {
    const char *name;
    // Zero for PSORT and PRFIELD: PrnFieldChanged ignores codes of 0 or less, so these two are
    // read by PrnOnChoice instead.
    char code;
    // Null marks a text field; the offset and size below count only then.
    int PrnSettings::*number;
    size_t textOffset, textSize;
};
#define PRN_NUMBER(name, code, member)                                                                                 \
    {                                                                                                                  \
        name, code, &PrnSettings::member, 0, 0                                                                         \
    }
#define PRN_TEXT(name, code, member)                                                                                   \
    {                                                                                                                  \
        name, code, nullptr, offsetof(PrnSettings, member), sizeof(PrnSettings::member)                                \
    }
// Codes are case-sensitive ('c' is rspc, 'C' is gspc) and the nonzero ones must stay unique, as
// PrnFieldChanged finds a row by code alone. Two names may share one member: SNO and IMGNO both
// show sno, IMGPATH and KEIS both show imgpath.
static const PrnField PRN_SCREEN_FIELDS[] = {
    PRN_TEXT("SNO", 'S', sno),         PRN_TEXT("ENO", 'E', eno),         PRN_TEXT("IMGNO", 'i', sno),
    PRN_TEXT("YOSI", 'Y', yosi),       PRN_NUMBER("TMGN", 'T', tmgn),     PRN_NUMBER("LMGN", 'L', lmgn),
    PRN_NUMBER("INJI", 'I', inji),     PRN_NUMBER("LPCH", 'K', lpch),     PRN_NUMBER("LINE", 'G', line),
    PRN_NUMBER("LWID", 'w', lwid),     PRN_NUMBER("LHIG", 'h', lhig),     PRN_NUMBER("RCNT", 'r', rcnt),
    PRN_NUMBER("LCNT", 'l', lcnt),     PRN_NUMBER("RSPC", 'c', rspc),     PRN_NUMBER("GSPC", 'C', gspc),
    PRN_NUMBER("YMGN", 'y', ymgn),     PRN_NUMBER("XMGN", 'x', xmgn),     PRN_NUMBER("WPRN", 'p', wprn),
    PRN_NUMBER("NOTCH", 'b', notch),   PRN_NUMBER("TMAX", 'X', tmax),     PRN_NUMBER("TMIN", 'N', tmin),
    PRN_NUMBER("SAIDAI", 'R', saidai), PRN_TEXT("IMGPATH", 'F', imgpath), PRN_TEXT("KEIS", 'k', imgpath),
    PRN_NUMBER("NOPUT", 'n', noput),   PRN_NUMBER("LABSTT", 's', labstt), PRN_NUMBER("PSORT", 0, psort),
    PRN_TEXT("PRFIELD", 0, prfield),
};
#undef PRN_NUMBER
#undef PRN_TEXT

// Valid for text rows only; a number row has offset 0 and would give the start of g_prn.
static char *PrnText(const PrnField &f) { return (char *)&g_prn + f.textOffset; }
static bool PrnTableKind(int kind) { return kind >= 25 && kind <= 30; }

static void PrnShowField(const PrnField &f)
{
    if (f.number)
        FldSetInt(f.name, g_prn.*f.number);
    else
        FldSetText(f.name, PrnText(f));
}

static void PrnReadField(const PrnField &f)
{
    if (f.number) {
        g_prn.*f.number = FldGetInt(f.name);
        return;
    }
    // Read at path size and trimmed first, then cut to the size of the member, which may be
    // smaller.
    char text[PRN_PATH_SIZE];
    FldGetText(f.name, text, sizeof text);
    StrTrim(text, 0);
    StrCopy(PrnText(f), f.textSize, text);
}

static const PrnField *PrnFieldNamed(const char *name)
{
    for (const PrnField &f : PRN_SCREEN_FIELDS)
        if (strcmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

static void PrnShow(const char *name)
{
    if (const PrnField *f = PrnFieldNamed(name))
        PrnShowField(*f);
}

// SendMessageA returns only after the opener has handled the message, so its work is done before
// the caller goes on. Without an opener nothing is sent.
static void PrnNotify(UINT message, WPARAM wparam)
{
    if (g_out.notifyWindow)
        SendMessageA(g_out.notifyWindow, message, wparam, 0);
}

void PrnRefreshPreview()
{
    if (HWND fom = ScrWindow(SCRW_FOM)) {
        // Invalidating alone would leave the paint for later; UpdateWindow paints the page now,
        // before the opener is asked to draw.
        InvalidateRect(fom, nullptr, TRUE);
        UpdateWindow(fom);
    }
    PrnNotify(SCRM_PREVIEW, (WPARAM)g_out.notifyCode);
}

// The report writer takes the margins, font size and line pitch of the settings.
static void PrnToReport()
{
    // The line pitch is not copied here: PrnOnOpen, field code 'K' and a layout switch of kinds 25
    // to 27 set it themselves.
    g_rpt.topMargin = g_prn.tmgn;
    g_rpt.leftMargin = g_prn.lmgn;
    g_rpt.fontSize = g_prn.inji;
}

// Does nothing unless the current field was changed and has a positive code. The value is checked,
// stored in g_prn, passed to the report or geometry if it matters there, and the preview is
// redrawn last. A refused value leaves early, without a redraw.
void PrnFieldChanged()
{
    int code = FldGetCode("/CUR");
    // The code test must come before strchr below, which would find code 0 at the string's
    // terminator.
    if (!CtlIsChanged() || code <= 0)
        return;
    bool relvan = ScrIsRelvan();
    if (relvan && strchr("CcFin", code))
        return; // RELVAN keeps no gaps, image folder, image number or page-number switch
    const PrnField *field = nullptr;
    for (const PrnField &f : PRN_SCREEN_FIELDS)
        if (f.code == code)
            field = &f;
    if (!field)
        return;
    // Only texts can hold the refused quote character, so numbers skip this check.
    if (!field->number) {
        char typed[PRN_PATH_SIZE];
        FldGetText(field->name, typed, sizeof typed);
        if (!PrnTextKept(typed)) { // the settings file could not give it back
            MsgInfo("", "文字“\"”は、印刷設定に使用できません。");
            FldRestoreEntryValue();
            // Reads the restored entry back, so that g_prn and the screen agree again.
            PrnReadField(*field);
            FldSetFocus(field->name);
            return;
        }
    }
    // The old end code is kept because the range can be compared only after the new one is in
    // g_prn.
    char before[PRN_RANGE_SIZE];
    StrCopy(before, sizeof before, g_prn.eno);
    PrnReadField(*field);
    // Compared as text, not as numbers: start "0010" with end "0005" is refused, but so is start
    // "9" with end "10". Codes therefore need equal lengths to order like numbers.
    if (code == 'E' && strcmp(g_prn.sno, g_prn.eno) > 0) {
        MsgInfo("", "コード番号の設定(%s～%s)が間違っています。", g_prn.sno, g_prn.eno);
        StrCopy(g_prn.eno, sizeof g_prn.eno, before);
        FldRestoreEntryValue();
        FldSetFocus("ENO");
        return;
    }
    if (code == 'T' || code == 'L' || code == 'I')
        PrnToReport();
    else if (code == 'K')
        g_rpt.linePitch = g_prn.lpch;
    // Another paper changes the page size, so the scroll position returns to the origin and the
    // geometry is made anew before the redraw.
    if (code == 'Y') {
        g_out.previewX = g_out.previewY = 0;
        PrnPageGeometry();
    }
    PrnRefreshPreview();
}

namespace
{
int s_endPage;                     // PrnEndPage
PrnQuestionLoader s_loadQuestions; // registered by the tabulation
} // namespace

int PrnEndPage() { return s_endPage; }
void PrnSetEndPage(int page) { s_endPage = page; }
void PrnSetQuestionLoader(PrnQuestionLoader load) { s_loadQuestions = load; }

// Needs a size of at least 1. End page 3 gives " 1, 2, 3,(10)".
void PrnEndPageText(char *text, size_t size)
{
    size_t used = 0;
    text[0] = '\0';
    int last = PrnEndPage() < PRN_END_PAGES_MAX ? PrnEndPage() : PRN_END_PAGES_MAX;
    // snprintf returns the length it wanted to write, so used can pass size when the text is cut.
    // The test before each call keeps size - used from wrapping round.
    for (int i = 1; i <= last && used < size; i++)
        used += snprintf(text + used, size - used, i > 1 ? ",%2d" : "%2d", i);
    if (used < size)
        snprintf(text + used, size - used, ",(10)");
}

void PrnSetEndPageList()
{
    char text[PRN_END_PAGE_LIST_SIZE];
    PrnEndPageText(text, sizeof text);
    FldSetList("ENDPAGE", text);
}

// The settings into the screen's fields: every field of the table that the screen has, then what a kind
// shows in its own way.
static void PrnFillScreen(int kind)
{
    for (const PrnField &f : PRN_SCREEN_FIELDS) {
        // IMGNO shares sno with SNO and is filled further down, for kind 30 only.
        if (CtlFind(g_prnWnd.slot, f.name) < 0 || strcmp(f.name, "IMGNO") == 0)
            continue;
        if ((strcmp(f.name, "SNO") == 0 || strcmp(f.name, "ENO") == 0) && (PrnTableKind(kind) || kind == 35))
            continue;
        PrnShowField(f);
    }
    if (kind == 14) {
        char today[DAT_DISPLAY_SIZE];
        DatTodayText(-1, 0, today);
        FldSetText("PRDATE", today);
    }
    if (kind == 25) {
        FldSetText("印字項目", g_prnFlags.items);
        FldSetText("件数％印字", g_prnFlags.counts);
        FldSetInt("百分率計算", g_prnFlags.percent);
        // PrnCountFlags needs the earlier flags to tell which one was just switched off.
        StrCopy(g_prnWnd.previousCounts, sizeof g_prnWnd.previousCounts, g_prnFlags.counts);
    } else if (kind >= 26 && kind <= 29) {
        // Kinds 26 to 29 show only the fifth and sixth item flags: "000010" appears as "10".
        // PrnOnChoice puts the four leading zeros back.
        char items[4];
        StrMid(items, g_prnFlags.items, 5, 2);
        FldSetText("印字項目", items);
        if (kind != 26)
            FldSetText("件数％印字", g_prnFlags.counts);
    }
    if (kind == 30) {
        // A fixed image number replaces the stored one and locks the field; otherwise the choice
        // starts at "01".
        if (g_prnWnd.fixedImage[0]) {
            StrCopy(g_prn.sno, sizeof g_prn.sno, g_prnWnd.fixedImage);
            FldDisable("IMGNO");
        } else {
            StrCopy(g_prn.sno, sizeof g_prn.sno, "01");
        }
        FldSetText("IMGNO", g_prn.sno);
    }
    if (kind >= 25 && kind <= 29) {
        FldSetInt("クロス設定", 1);
        FldSetInt("NOPUT", g_prn.noput);
        FldSetInt("STTPAGE", g_prnWnd.startPage);
        FldSetInt("ENDPAGE", PrnEndPage());
    }
}

static void PrnOnOpen(HWND window, int slot)
{
    // Set before PrnFillScreen, which looks for the fields in this slot.
    g_prnWnd.slot = slot;
    g_out.previewX = g_out.previewY = 0;
    PrnToReport();
    g_rpt.linePitch = g_prn.lpch;
    g_prnWnd.changeCount = 0;
    PrnPageGeometry();
    PrnFillScreen(PrnJobKind());
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    PrnNotify(SCRM_PREVIEW, (WPARAM)g_out.notifyCode);
}

// Saves while the job name still identifies the settings, then closes, and tells the opener last.
// Kinds 25 to 30 save to the layout and flag tables; other kinds, and RELVAN for any kind, use
// PrnSaveSettings.
static void PrnOnClose(HWND window)
{
    int kind = PrnJobKind();
    // A failed save has shown its message; the window closes all the same.
    if (PrnTableKind(kind) && !ScrIsRelvan()) {
        (void)PrnSaveLayout(g_prnWnd.jobName);
        (void)PrnSaveFlags();
    } else {
        (void)PrnSaveSettings(g_prnWnd.jobName);
    }
    if (g_prnWnd.slot >= 0)
        ScrClose(g_prnWnd.slot);
    else
        ScrCloseWindow(window);
    // Cleared before the opener is told, so that it finds no screen marked as open.
    g_prnWnd.slot = -1;
    PrnNotify(SCRM_PRINTCLOSED, (WPARAM)g_out.notifyCode);
}

// The count and percentage flags: one of the first two always stays on.
static void PrnCountFlags()
{
    char flags[PRN_FLAGS_SIZE];
    FldGetText("件数％印字", flags, sizeof flags);
    // Switching off the last flag switches on the other: from "10" the user's click gives "00",
    // the earlier first flag was '1', and the result is "01".
    if (flags[0] == '0' && flags[1] == '0') {
        bool countsWereOn = g_prnWnd.previousCounts[0] == '1';
        flags[0] = countsWereOn ? '0' : '1';
        flags[1] = countsWereOn ? '1' : '0';
    }
    // Kind 28 keeps three flags, the other kinds two.
    flags[PrnJobKind() == 28 ? 3 : 2] = '\0';
    FldSetText("件数％印字", flags);
    StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, flags);
    StrCopy(g_prnWnd.previousCounts, sizeof g_prnWnd.previousCounts, flags);
}

// The layout choice of a table or graph screen: the edited layout saved, the chosen one loaded and shown.
static void PrnSwitchLayout()
{
    // Added to the choice, these give one running layout number over the kinds: choice 2 of kind
    // 27 is 2 + 5 = 7, layout key "EQPG07".
    static const int OFFSETS[] = {0, 3, 5, 7, 9}; // kinds 25 to 29
    int kind = PrnJobKind();
    if (kind < 25 || kind > 29)
        return;
    // Must run before the job name is replaced below, or the edits would be saved under the newly
    // chosen layout.
    if (g_prnWnd.changeCount >= 1) {
        (void)PrnSaveLayout(g_prnWnd.jobName);
        g_prnWnd.changeCount = 0;
    }
    g_out.notifyCode = FldGetInt("クロス設定") + OFFSETS[kind - 25];
    snprintf(g_prnWnd.jobName, sizeof g_prnWnd.jobName, "EQPG%02d", g_out.notifyCode);
    PrnLoadLayout(g_prnWnd.jobName);
    PrnToReport();
    for (const char *name : {"TMGN", "LMGN", "INJI", "YOSI"})
        PrnShow(name);
    // A negative switch from the table is shown as 0.
    if (g_prn.noput < 0)
        g_prn.noput = 0;
    PrnShow("NOPUT");
    if (kind <= 27) {
        g_rpt.linePitch = g_prn.lpch;
        PrnShow("LPCH");
        PrnShow("GSPC");
    }
    if (kind == 26 || kind == 27)
        PrnShow("NOTCH"), PrnShow("LHIG");
    if (kind == 28 || kind == 29)
        PrnShow("RCNT"), PrnShow("NOTCH"), PrnShow("RSPC"), PrnShow("GSPC");
    if (kind == 29) {
        PrnShow("SAIDAI");
        // Number 12 is choice 3 of kind 29 (3 + 9); the count flags cannot be set for it.
        if (g_out.notifyCode == 12)
            FldDisable("件数％印字");
        else
            FldEnable("件数％印字");
    }
    g_out.previewX = g_out.previewY = 0;
    PrnPageGeometry();
    // The tabulation reads its question table and sets the end page when the questions could be read.
    if (s_loadQuestions)
        (void)s_loadQuestions(g_out.notifyCode);
    // The page reached in the old layout may not exist in the new one. The end page is shown only
    // now because the loader above may have changed it.
    g_prnWnd.startPage = 1;
    FldSetInt("STTPAGE", 1);
    FldSetInt("ENDPAGE", PrnEndPage());
    PrnSetEndPageList();
}

// A click on a choice control (command 201 and up).
static void PrnOnChoice(int command)
{
    // Reads the clicked control into its setting. Whatever the command, the preview is redrawn at
    // the end.
    int kind = PrnJobKind();
    switch (command) {
    case 201:
        g_out.previewX = g_out.previewY = 0;
        g_prn.psort = FldGetInt("PSORT");
        break;
    case 203:
        g_prn.tmin = FldGetInt("TMIN");
        g_out.previewX = g_out.previewY = 0;
        PrnPageGeometry();
        break;
    case 204:
        PrnSwitchLayout();
        break;
    case 205:
        if (kind == 25) {
            FldGetText("印字項目", g_prnFlags.items, sizeof g_prnFlags.items);
        } else if (kind >= 26 && kind <= 29) {
            char two[4];
            FldGetText("印字項目", two, sizeof two);
            // "10" becomes "000010", the six-flag form that PrnFillScreen cuts up again.
            snprintf(g_prnFlags.items, sizeof g_prnFlags.items, "0000%2s", two);
        }
        break;
    case 206:
        PrnCountFlags();
        break;
    case 207:
        g_prnFlags.percent = FldGetInt("百分率計算");
        break;
    case 209:
        FldGetText("PRFIELD", g_prn.prfield, sizeof g_prn.prfield);
        break;
    }
    PrnRefreshPreview();
}

// The page buttons of a table or graph preview: 0 previous, 1 next, 2 first, 3 last.
static void PrnTurnPage(int button)
{
    // Pages stay between 1 and the end page; a button that cannot move returns without a redraw.
    int page = g_prnWnd.startPage;
    if (button == 0 && page > 1)
        page--;
    else if (button == 1 && page < PrnEndPage())
        page++;
    else if (button == 2 && page > 1)
        page = 1;
    else if (button == 3)
        page = PrnEndPage();
    else
        return;
    g_prnWnd.startPage = page;
    FldSetInt("STTPAGE", page);
    PrnRefreshPreview();
}

static void PrnPrint()
{
    // A scrolled preview is put back to the origin, with its geometry, before the opener prints.
    if (g_out.previewX != 0 || g_out.previewY != 0) {
        g_out.previewX = g_out.previewY = 0;
        PrnPageGeometry();
        PrnRefreshPreview();
    }
    PrnNotify(SCRM_PRINT, (WPARAM)g_out.notifyCode);
}

static void PrnRequest(int request)
{
    // The message carries the request number in place of the job code, so the job code is kept
    // here for the opener.
    g_prnWnd.requestCode = g_out.notifyCode;
    PrnNotify(SCRM_PRINTREQ, (WPARAM)request);
}

// The manual of the percentage setting; with Ctrl held the user chooses the reader first.
static void PrnOpenManual()
{
    if (ScrCtrlHeld())
        (void)HlpChooseReader();
    else
        (void)HlpOpenManual("百分率算出.PDF");
}

static void PrnOnCommand(HWND window, int command)
{
    int kind = PrnJobKind();
    bool relvan = ScrIsRelvan();
    int code = FldGetCode("/CUR");
    // Counted before the edit is handled, so that a layout switch made by this very command saves
    // the old layout first.
    if (CtlIsChanged()) {
        // Code 'D' has no row in the field table, so the print date is read here.
        if (kind == 14 && code == 'D')
            FldGetText("PRDATE", g_prnWnd.printDate, sizeof g_prnWnd.printDate);
        g_prnWnd.changeCount++;
    }
    // A choice click goes to PrnOnChoice alone. RELVAN accepts only the sort, minimum and PRFIELD
    // choices.
    if (CtlInChoiceClick()) {
        if (command >= 201 && (!relvan || command == 201 || command == 203 || command == 209))
            PrnOnChoice(command);
    } else {
        PrnFieldChanged();
    }
    // Decides what command 112 means: the previous-page button on a table screen, the print button
    // elsewhere.
    bool table = g_prnWnd.screenMode == PRN_SCREEN_TABLE && !relvan;
    if (command == 100)
        SendMessageA(window, SCRM_CLOSE, 0, 0);
    else if (command >= 112 && command <= 115 && table) {
        // On a kind 30 screen these commands end here without effect. For the others 113 - 112 = 1
        // turns to the next page.
        if (kind >= 25 && kind <= 29)
            PrnTurnPage(command - 112);
    } else if (command == 112)
        PrnNotify(SCRM_PRINT, (WPARAM)g_out.notifyCode);
    else if (command == 116 && !relvan)
        PrnPrint();
    else if (command == 117 && !relvan)
        PrnRequest(1);
    else if (command == 118 && !relvan)
        PrnRequest(kind == 25 ? 2 : 3);
    else if (command == 119 && !relvan)
        PrnOpenManual();
    else
        CtlCommitEdit();
}

static void PrnOnChanged()
{
    int code = FldGetCode("/CUR");
    if (code == 'U') {
        // The entered end page at once becomes the limit for PrnTurnPage; the preview is not
        // redrawn.
        PrnSetEndPage(FldGetInt("ENDPAGE"));
    } else if (code == 'i') {
        FldGetText("IMGNO", g_prn.sno, sizeof g_prn.sno);
        PrnRefreshPreview();
    } else if (code == 'F' && PrnFolderOption() == 1) {
        FldGetText("IMGPATH", g_prn.imgpath, sizeof g_prn.imgpath);
        PrnRefreshPreview();
    }
}

static void PrnOnScroll(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The screen scrolls first, so the opener then draws for the new position.
    ScrScreenWndProc(window, message, wparam, lparam);
    FldSetFocus("/CUR");
    if (!ScrIsRelvan())
        PrnNotify(SCRM_PREVIEW, (WPARAM)g_out.notifyCode);
}

HWND PrnCreateWindow()
{
    return ScrRegisterWindow(
        {"Prn", CS_HREDRAW | CS_VREDRAW, LTGRAY_BRUSH, 0, WS_POPUPWINDOW | WS_DLGFRAME, "印刷設定", false, PrnWndProc},
        nullptr);
}

LRESULT CALLBACK PrnWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // An edit left by a click counts as a change too, so that a layout switch saves it.
        if (CtlIsChanged())
            g_prnWnd.changeCount++;
        // PrnFieldChanged returns at once when the changed mark is clear, so the mark is reset
        // only after it. The click itself is handled last, once the old field's value is stored.
        PrnFieldChanged();
        CtlSetChanged(0);
        return ScrScreenWndProc(window, message, wparam, lparam);
    case SCRM_OPEN:
        PrnOnOpen(window, (int)wparam);
        return 0;
    case SCRM_COMMAND:
        PrnOnCommand(window, (int)wparam);
        return 0;
    case SCRM_CHANGED:
        if (!ScrIsRelvan())
            PrnOnChanged();
        return 0;
    // The close button and the system's close both come here, so either way the settings are
    // saved.
    case SCRM_CLOSE:
    case WM_CLOSE:
        PrnOnClose(window);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        PrnOnScroll(window, message, wparam, lparam);
        return 0;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
