// The reading window DOVI_READ: opening over a sheet, closing, the tool commands and the owner handling of
// the screens it opens. Commands from other processes (the relay program) are limited to 100 and 130.
#include "ocr/windows/ocr_read.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_row.h"
#include "framework/paint/drw.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_fld.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/sheet/ocr_ruler.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/windows/ocr_view.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/screens/prn_sheet.h"
#include "ocr/run/scn.h"
#include "ocr/screens/scr_set.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/design/sht_lists.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "ocr/windows/with_frame.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Runs the reading window from opening to closing and turns its tool commands into scanning,
// printing, layout editing and log handling. OcrReadOpen loads the sheet's settings, opens the
// tool screen and then the sheet view over it; SCRM_OPEN leads to OcrReadOnOpen, SCRM_COMMAND to
// OcrReadCommand and a close to OcrReadClose. The state of one opening is in s_read, while tables,
// settings and file names are in g_reading. The framework works on a current slot, so code here
// selects the reading or the sheet slot again after calls that may have moved it. Dialogs and
// message boxes run between OcrReadStepBegin and OcrReadStepEnd, which hold back a close request
// from outside until they are done.
constexpr int READ_CLOSE = 100, READ_RELAY = 130;
constexpr int READ_EXTRA_HOOK = 38;

// State of one opening, put back to these defaults as a whole by OcrReadOnOpen and OcrReadClose. A
// slot of -1 means the window is not open, and the close, command and open paths test it before
// they do anything. A new field therefore needs a default that is right for a closed window.
struct ReadWindow {
    int slot = -1;
    int key = 0;
    HWND owner = nullptr;
    int steps = 0; // steps of the window running (run, print, message box, dialog)
    // Set when a close command from outside arrives during a step; OcrReadStepEnd carries it out
    // once the count is back at 0.
    bool closePending = false;
    bool postedOutside = false; // the command being handled was posted to the window
    int setupForm = 1;          // the input screen whose settings screen is open: 1 list, 2 card
    HHOOK postHook = nullptr;
};
ReadWindow s_read;
// Kept outside ReadWindow so that the hook outlives the reset of s_read at each opening and
// closing.
int (*s_extraCommand)(int) = nullptr;

HWND Reading() { return ScrWindow(SCRW_DOVI_READ); }

void SelectReading()
{
    if (s_read.slot >= 0)
        ScrSetCurrentSlot(s_read.slot);
}

void TellOwner(UINT message)
{
    // The low 16 bits of the key tell the owner which of its screens is speaking. SendMessageA
    // returns only after the owner has handled the message, so the current slot may be another one
    // afterwards.
    if (s_read.owner)
        SendMessageA(s_read.owner, message, (WPARAM)(s_read.key & 0xffff), 0);
}

// The sheet view takes the focus (after it the current slot is the sheet's).
void FocusSheet()
{
    HWND sheet = ScrWindow(SCRW_OCR);
    if (sheet && IsWindowVisible(sheet))
        SetFocus(sheet);
    // The slot is selected even when the view is hidden and took no focus, because the sheet calls
    // that follow depend on it.
    int slot = ShtSheetSlot();
    if (slot >= 0)
        ScrSetCurrentSlot(slot);
}

// The message line emptied (an output field takes no empty text through the field calls).
void ClearMessageLine()
{
    int index = CtlIndexInSlot(s_read.slot, "OCRMSG");
    // The value is emptied in the control entry itself and then drawn; a tool screen without an
    // OCRMSG field is passed over.
    if (CtlEntry *e = CtlAt(index)) {
        e->value[0] = '\0';
        CtlDrawValue(s_read.slot, index);
    }
}

bool HasPageAndName() { return ShtCurrentCode()[0] && g_reading.sheetName[0]; }

void AskForSheetName()
{
    MsgInfo("", "メインメニューの「ＯＣＲシート定義」で、「ＯＣＲシート名」を設定してください。");
}

int YesNo(const char *text)
{
    // The question counts as a step: a close command from outside that arrives while the box is up
    // waits until it is answered.
    OcrReadStepBegin();
    int yes = MsgYesNo("", "%s", text) == IDYES;
    OcrReadStepEnd();
    return yes;
}

// A viewer window showing the error log is asked to close, as its own close box would.
void CloseLogViewer()
{
    // The viewer is found by its exact title, built in NameRunFiles. The message is posted rather
    // than sent, so a viewer that does not respond cannot block this window.
    if (HWND viewer = FindWindowA(nullptr, g_reading.viewerTitle))
        PostMessageA(viewer, WM_CLOSE, 0, 0);
}

// Posted messages never come from the programs' own code: a posted command for the reading window is
// marked as coming from outside before the loop dispatches it; other commands than the relay's are
// dropped here.
LRESULT CALLBACK PostedCommandHook(int code, WPARAM wparam, LPARAM lparam)
{
    MSG *m = (MSG *)lparam;
    // Only PM_REMOVE counts, since a message that is merely peeked at passes the hook again later.
    // The test of m->hwnd keeps thread messages, which have no window, from matching a null
    // Reading().
    if (code >= 0 && wparam == PM_REMOVE && m && m->message == SCRM_COMMAND && m->hwnd && m->hwnd == Reading()) {
        if (m->wParam == READ_CLOSE || m->wParam == READ_RELAY)
            s_read.postedOutside = true;
        else
            m->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// 1 when the command comes from another thread or process (sent across, or posted).
bool FromOutside()
{
    // Reading the mark also clears it, so this may be called only once for each command; a second
    // call would take a posted command for one of the program's own.
    bool posted = s_read.postedOutside;
    s_read.postedOutside = false;
    return posted || (InSendMessageEx(nullptr) & ISMEX_SEND) != 0;
}

void CloseFiles()
{
    ReadingState &r = g_reading;
    for (int *t : {&r.papTable, &r.setTable, &r.idxTable, &r.orgTable, &r.hmkTable}) {
        // Handles above 0 are open tables. Setting -1 afterwards keeps a second call from closing
        // a table twice.
        if (*t > 0)
            db_close(*t);
        *t = -1;
    }
}

void DeleteConvertedImages()
{
    const char *folder = ScrImageFolder();
    // These are the names OcrConvertedImagePath builds at 200 dpi: front, back and one-sided. A
    // path that does not fit the buffer is skipped, and FilExists gives 0 when the file is there.
    for (const char *name : {"CONV1_200.BMP", "CONV2_200.BMP", "CONV_200.BMP"}) {
        char path[MAX_PATH];
        if (snprintf(path, sizeof path, "%s\\%s", folder, name) < (int)sizeof path && FilExists(path) == 0)
            FilDelete(path);
    }
}

// Closing: the sheet view, the scanner, the tables, the page files; the main window shown and
// the owner enabled on every path.
void OcrReadClose(HWND window)
{
    // A second close finds slot -1 and does nothing; s_read is reset below, before the messages
    // that could lead back here.
    if (s_read.slot < 0)
        return;
    // The sheet view and the frame window close first, while the tables and the state they were
    // opened over still exist.
    HWND sheet = ScrWindow(SCRW_OCR);
    if (sheet && ScrSlotOfWindow(sheet) >= 0)
        SendMessageA(sheet, SCRM_CLOSE, 0, 0);
    if (HWND frame = ScrWindow(SCRW_WITHFRAME); frame && ScrSlotOfWindow(frame) >= 0)
        SendMessageA(frame, SCRM_CLOSE, 0, 0);
    ShtSetCurrentCode("0001");
    ScnTerminate(); // the engine stays for the next opening
    if (g_ocrRun.putLog || g_ocrRun.errLog)
        OcrCloseLogs();
    CloseFiles();
    DeleteConvertedImages();
    MsgWinClose();
    // The hook handle is known only to s_read, so it must be released before the reset below.
    if (s_read.postHook)
        UnhookWindowsHookEx(s_read.postHook);
    // Owner, slot and key are copied out because the reset wipes them, yet the last steps still
    // need them.
    HWND owner = s_read.owner;
    int slot = s_read.slot, key = s_read.key;
    s_read = ReadWindow();
    g_reading.editing = 0;
    if (HWND main = ScrMainWindow())
        ShowWindow(main, SW_SHOW);
    // The owner is enabled before this window is hidden. Windows does not activate a disabled
    // window, so in the other order the focus could go to another program.
    if (owner)
        EnableWindow(owner, TRUE);
    ScrClose(slot);
    ShowWindow(window, SW_HIDE);
    // Sent last, when the slot is free and the window hidden, so that the owner can open another
    // screen while handling it.
    if (owner)
        SendMessageA(owner, SCRM_CLOSED, (WPARAM)(key & 0xffff), 0);
}

// The sheet's database title: its name without folder and extension.
void SheetTitle(char *title, size_t size)
{
    // When no title can be cut out, the whole database name serves, so the file names built from
    // it never start with an empty title.
    if (FilTitle(title, size, ShtDataDb()) != 0 || !title[0])
        StrCopy(title, size, ShtDataDb());
}

void NameRunFiles()
{
    ReadingState &r = g_reading;
    char title[MAX_PATH];
    SheetTitle(title, sizeof title);
    const char *logs = ScrLogFolder();
    char hosLog[MAX_PATH];
    snprintf(hosLog, sizeof hosLog, "%s\\%s_HOS.LOG", logs, title);
    // For a sheet database titled A1 this gives A1_PUT.LOG in the log folder, below A1_ERR.LOG,
    // and a viewer title that begins with A1_ERR.LOG. CloseLogViewer needs that title to match the
    // viewer's exactly.
    snprintf(r.putLog, sizeof r.putLog, "%s\\%s_PUT.LOG", logs, title);
    char errName[MAX_PATH];
    snprintf(errName, sizeof errName, "%s_ERR.LOG", title);
    snprintf(r.errLog, sizeof r.errLog, "%s\\%s", logs, errName);
    snprintf(r.viewerTitle, sizeof r.viewerTitle, "%s - ﾒﾓ帳", errName);
    OcrViewerCommand(r.viewerCommand, sizeof r.viewerCommand, r.errLog);
    snprintf(r.endCodeFile, sizeof r.endCodeFile, "%s\\ENDCODE.TXT", logs);
    snprintf(r.readEndFile, sizeof r.readEndFile, "%s\\READEND.TXT", logs);
}

// Opening (the window's screen slot given): tables, settings, engine and scanner, the tools filled.
void OcrReadOnOpen(HWND window, int slot)
{
    ReadingState &r = g_reading;
    ScrSlot *s = ScrSlotAt(slot);
    s_read = ReadWindow();
    s_read.slot = slot;
    s_read.key = s ? s->callerKey : 0;
    s_read.owner = s ? s->ownerWindow : nullptr;
    // A window named as its own owner would disable itself just below and send its notices to
    // itself.
    if (s_read.owner == window)
        s_read.owner = nullptr;
    // The hook covers this thread only, the one whose message loop serves the window; OcrReadClose
    // removes it.
    s_read.postHook = SetWindowsHookExA(WH_GETMESSAGE, PostedCommandHook, nullptr, GetCurrentThreadId());
    if (s_read.owner)
        EnableWindow(s_read.owner, FALSE);
    if (HWND main = ScrMainWindow(); main && main != window)
        ShowWindow(main, SW_HIDE);
    ScrSetRowModeChecked(0);
    TellOwner(SCRM_OPENED);

    r.papTable = ShtOpenTable("TESK_PAP", "");
    // The search makes the page's row the current one, and the later db_getint calls read from it.
    // A page without a row falls back to the front page's.
    if (r.papTable > 0 && db_search(r.papTable, ShtCurrentCode(), "ＯＣＲコード") != 0)
        (void)db_search(r.papTable, "0001", "ＯＣＲコード");
    r.setTable = ShtOpenTable("TESK_SET", "");
    if (r.setTable > 0)
        (void)db_search(r.setTable, "1", "設定コード");
    (void)OcrMigrateMarkTemplate();
    r.hmkTable = ShtOpenTable("TESK_HMK", "");

    r.resolutionCode = 1;
    // The saved scanner number is what ChooseScanner wrote last; without the settings table it is
    // 0 and the name comes from g_scn.source.
    r.scannerNo = r.setTable > 0 ? db_getint(r.setTable, "スキャナＮｏ") : 0;
    r.imageDisplay = 0;
    r.charChange[0] = r.cutImagePath[0] = '\0';
    r.lineEditing = 0;
    int ruledLines = r.lineEditing;
    (void)OcrReadUserIni();
    // The page's column alone decides about ruled-line editing: 1 turns it on, and another value
    // leaves it at 0 whatever OcrReadUserIni put into lineEditing.
    if (r.papTable > 0 && db_getint(r.papTable, "罫線") == 1)
        ruledLines = 1;
    r.lineEditing = ruledLines;
    NameRunFiles();

    OcrSetShownPageImage(0);
    SelectReading();
    (void)OcrLoadRatioShift(r.resolutionCode);
    FldSetInt("スナップ", 1);
    // The field was just set to 1, so snapping is switched only if it is off; an unconditional
    // toggle would make the field and the real state disagree.
    if (!ScrSheetSnap())
        ScrToggleSnap();

    (void)OcrOpenIndexTables();
    (void)OcrLoadMasterList(ShtDataFolder(), ShtDataDb());
    (void)OcrEngineKeep();
    (void)ScnInitScanners();
    // The field calls name no slot and work on the current one, so the reading slot is selected
    // again after the engine and scanner calls.
    SelectReading();
    (void)ScnLoadScannerList();
    SelectReading();
    // The scanner chosen last time, else the one scans go to.
    const char *scanner = ScnSourceName(r.scannerNo);
    StrCopy(r.scannerName, sizeof r.scannerName, scanner[0] ? scanner : g_scn.source);
    FldSetCaptionNow("SCANER", r.scannerName);
    ScnShowSideControls(); // a one-sided type hides the side choice
    SelectReading();
    // A two-sided type starts on the front page and needs a row for the back page. If TESK_PAP has
    // no row 0002, an empty one with just its code is written, and the table is then put back on
    // row 0001.
    if (r.scannerType == 3) {
        ShtSetCurrentCode("0001");
        FldSetInt("RYOUMEN", 1);
        if (r.papTable > 0 && db_search(r.papTable, "0002", "ＯＣＲコード") != 0) {
            db_clear(r.papTable);
            db_setstr(r.papTable, "ＯＣＲコード", "0002");
            (void)db_write(r.papTable);
        }
        if (r.papTable > 0)
            (void)db_search(r.papTable, "0001", "ＯＣＲコード");
    }
    // Only a hint in the message line; the opening goes on with the settings as they are.
    if (r.noiseSize <= 3 && r.frameLineSize == 2)
        FldSetText("OCRMSG", "【記入欄罫線】が“太い”に設定されていますので、【除去するノイズサイズ】は“0.8mm”以上に"
                             "設定してください。");
    if (r.scannerType >= 1 && r.scannerType <= 3)
        ScnShowScannerType(r.twoSheet ? 4 : r.scannerType);
    if (r.scannerSettingsMode == 2)
        ScnShowBrightness(r.brightness);
    FldSetState("OCRFORM", r.markMode != 0 ? FLD_STATE_ENABLED : FLD_STATE_DISABLED);
    r.rulerOffsetY = 0;
    OcrShowRecordCount();
    SelectReading();
    ShtSetMarkSize();
}

// Command 120: the sheet's layout-edit mode switched; the tools follow.
void ToggleEditing()
{
    if (!ShtCurrentCode()[0])
        return;
    int sheet = ShtSheetSlot();
    if (sheet < 0)
        return;
    // ScrToggleEdit acts on the current slot, so the sheet's must be selected first; with the
    // reading slot the tools would go into layout edit.
    ScrSetCurrentSlot(sheet);
    OcrClearValues();
    ScrToggleEdit();
    ScrSlot *s = ScrSlotAt(sheet);
    if (s && s->layoutEdit) {
        ShtEnterEditMode();
        SelectReading();
        FldSetText("EDITMSG1", "[Shift]＋[矢印キー]で");
        FldSetText("EDITMSG2", "シート全体を１mm単位でシフト");
        // Marks the start of this edit session: on leaving, the input screens are checked only if
        // the mark was set again meanwhile.
        ShtSetItemsChanged(0);
        (void)ShtAddKeyField();
        g_reading.editing = 1;
        return;
    }
    ShtLeaveEditMode();
    g_reading.editing = 0;
    if (ShtItemsChanged()) {
        (void)ShtCheckInputScreen(2, 0);
        (void)ShtCheckInputScreen(0, 0);
    }
    SelectReading();
}

bool Editing()
{
    int sheet = ShtSheetSlot();
    ScrSlot *s = ScrSlotAt(sheet);
    return s && s->layoutEdit;
}

void RunDialog(int mode)
{
    OcrReadStepBegin();
    (void)DefOpen(mode);
    OcrReadStepEnd();
}

// Command 113.
void ReadRun()
{
    ReadingState &r = g_reading;
    if (!r.sheetName[0]) {
        AskForSheetName();
        return;
    }
    CloseLogViewer();
    if (r.scannerType == 0) {
        MsgInfo("", "画面右上のボタンで、「スキャナのタイプ」を選択してください。");
        return;
    }
    if (!ShtCurrentCode()[0])
        return;
    // In readingMode 2 a two-sided sheet is read from its front, so a shown back page is switched
    // to 0001 before the sheet is checked.
    if (r.readingMode == 2 && r.scannerType == 3 && strcmp(ShtCurrentCode(), "0002") == 0) {
        ShtSetCurrentCode("0001");
        (void)OcrShowSide("0001");
        SelectReading();
        FldSetInt("RYOUMEN", 1);
    }
    if (ShtCheckSheet() != 0)
        return;
    if (r.readingMode == 2 && r.scannerType == 3 && !r.twoSheet) {
        int both = ShtOpenFldBoth();
        bool back = false;
        // A table that cannot be opened counts as a missing back page, and the run stops with the
        // same message. With twoSheet set the back page is not required.
        if (both > 0) {
            back = db_search(both, "0002", "ＯＣＲコード") == 0;
            db_close(both);
        }
        if (!back) {
            MsgInfo("", "シートの裏面が作成されていません。\n片面シートの場合は、画面右上のボタンで“ＡＤＦ”を選択して"
                        "ください。");
            return;
        }
    }
    RunDialog(1);
}

// Command 115: the error log shown, or deleted with its companions.
void ErrorLog(int row)
{
    ReadingState &r = g_reading;
    if (!HasPageAndName())
        return;
    if (row == 1) {
        (void)OcrToggleViewer(r.viewerCommand, r.viewerTitle, r.errLog);
        return;
    }
    if (row != 2)
        return;
    CloseLogViewer();
    if (!YesNo("エラーログファイルを削除してもよろしいですか？"))
        return;
    char title[MAX_PATH], hosLog[MAX_PATH];
    SheetTitle(title, sizeof title);
    snprintf(hosLog, sizeof hosLog, "%s\\%s_HOS.LOG", ScrLogFolder(), title);
    // The answer covers all three logs; those that do not exist are passed over without a message.
    for (const char *log : {(const char *)r.errLog, (const char *)r.putLog, (const char *)hosLog})
        if (FilExists(log) == 0)
            FilDelete(log);
}

// Commands 116 and 117: the input-screen setup, then the generated screen or the run dialog.
void InputScreen(int form)
{
    ReadingState &r = g_reading;
    // Neither setup nor screen opens for a sheet that fails ShtCheckSheet, which comes last
    // because it is reached only with a page and a name.
    if (!HasPageAndName() || ShtCheckSheet() != 0)
        return;
    // Remembered because the setup screen's notices carry only its key '8', from which
    // OcrReadOwnerMessage could not tell list from card.
    s_read.setupForm = form;
    OcrReadStepBegin();
    int result = ShtOpenScreenSetup(r.readingMode, form);
    OcrReadStepEnd();
    // A result below 1 ends the command here, with no input screen opened.
    if (result < 1)
        return;
    const char *screen = form == 2 ? "201" : "101";
    // With initial values in the index the run dialog comes first and gets the screen's name
    // through g_defInputScreen. Otherwise the screen opens at once, with key '[' in readingMode 1
    // and '\\' in mode 2; a close with '\\' refreshes the record count.
    if (ShtIndex().initialCount > 0) {
        StrCopy(g_defInputScreen, sizeof g_defInputScreen, screen); // the screen the dialog opens
        RunDialog(3);
        return;
    }
    (void)ScrOpenByName(ShtDataFolder(), ShtDataDb(), screen, r.readingMode == 1 ? '[' : '\\', SCR_OPEN_NORMAL, "");
}

void PrintSheets()
{
    ReadingState &r = g_reading;
    // A two-sided sheet prints what was chosen from the tool's list (1 one side, 2 both); others the page shown.
    int sides = r.scannerType == 3 ? ScrLastRow() : 0;
    if (!ShtCurrentCode()[0] || ShtCheckSheet() != 0 || ShtCheckHandFont() != 0)
        return;
    // With preprint at 1, printing both sides or showing page 0001 opens the print window with 5.
    // Page 0002 shown with sides at 0 gives 0, as does preprint at another value.
    bool numbered = r.preprint == 1 && (sides == 2 || strcmp(ShtCurrentCode(), "0001") == 0);
    PrnSheetSettings().sheetMode = sides == 1 || sides == 2 ? sides : 0;
    OcrReadStepBegin();
    (void)PrnSheetOpen(numbered ? 5 : 0);
    OcrReadStepEnd();
}

void ChooseScanner(int row)
{
    ReadingState &r = g_reading;
    if (row < 1)
        return;
    r.scannerNo = row;
    StrCopy(r.scannerName, sizeof r.scannerName, ScnSourceName(row));
    // The choice holds for this opening even when it cannot be saved; the saved number is what the
    // next OcrReadOnOpen starts from.
    if (r.setTable > 0 && db_search(r.setTable, "1", "設定コード") == 0) {
        db_setint(r.setTable, "スキャナＮｏ", row);
        (void)db_rewrite(r.setTable);
    }
    FldSetCaptionNow("SCANER", r.scannerName); // the choice button shows its caption
}

void ChooseScannerType(int row)
{
    ReadingState &r = g_reading;
    if (row < 1 || row > 4)
        return;
    // Choice 4 is kept as the two-sided type 3 plus twoSheet, so tests for scannerType 3 cover
    // both. For example, row 4 gives type 3 and twoSheet 1, and row 3 gives type 3 and twoSheet 0.
    r.twoSheet = row == 4 ? 1 : 0;
    r.scannerType = row == 4 ? 3 : row;
    (void)ScnSetScannerType(row);
    SelectReading();
    ScnShowSideControls();
    // The shown side goes back to the front, since the new type may have no back page.
    ShtSetCurrentCode("0001");
    (void)OcrShowSide("0001");
    SelectReading();
}

// Clicks on the check and radio fields: image display, shown side, snapping.
void ChoiceClick(int command)
{
    ReadingState &r = g_reading;
    if (command == 202) {
        r.imageDisplay = FldGetInt("IMGDISP");
        if (int held = OcrShownPageImage())
            (void)ImgFree(held); // a failed free has said so; the view lets go of it either way
        // The view is left without an image until a new one is loaded. With the display off or no
        // converted file it stays at 0, and the repaint below then shows the bare sheet.
        OcrSetShownPageImage(0);
        if (r.imageDisplay == 1) {
            char path[MAX_PATH];
            if (OcrConvertedImagePath(path, sizeof path) == 0) {
                ImgFreeName(path);
                OcrSetShownPageImage(FilExists(path) == 0 ? ImgLoad(path) : 0);
            }
        }
        if (HWND sheet = ScrWindow(SCRW_OCR))
            InvalidateRect(sheet, nullptr, TRUE);
    } else if (command == 204) {
        int side = FldGetInt("RYOUMEN");
        const char *code = side == 2 ? "0002" : "0001";
        // Values other than 1 and 2, and the side already shown, change nothing.
        if ((side != 1 && side != 2) || strcmp(code, ShtCurrentCode()) == 0)
            return;
        FocusSheet();
        ShtSetCurrentCode(code);
        (void)OcrShowSide(code);
        // FocusSheet gave the focus to the sheet for the switch. It returns to the tools, except
        // in layout edit, where the sheet keeps it.
        if (!Editing() && Reading())
            SetFocus(Reading());
        SelectReading();
    } else if (command == 205 && Editing()) {
        ScrToggleSnap();
    }
}

void OcrReadCommand(HWND window, int command)
{
    // Asked before anything else is done, because the answer belongs to the message now being
    // handled and the posted mark is cleared by asking.
    bool outside = FromOutside();
    if (outside && command != READ_CLOSE && command != READ_RELAY)
        return; // only the relay's commands are taken from other processes
    // Closing in the middle of a step would take the slot and the tables away from the code still
    // running it, so the request is only noted.
    if (outside && command == READ_CLOSE && s_read.steps > 0) {
        s_read.closePending = true;
        return;
    }
    TellOwner(SCRM_NOTIFY);
    SelectReading();
    // Command 113 leaves the text in the message line; the others start with an empty one.
    if (command != 113)
        ClearMessageLine();
    // A click on a check or radio field ends here in each case, so its number never reaches the
    // tool commands below.
    if (CtlInChoiceClick()) {
        if (command == 202 || command == 204 || command == 205)
            ChoiceClick(command);
        return;
    }
    int row = ScrLastRow();
    bool editing = Editing();
    switch (command) {
    case READ_CLOSE:
        // During layout edit the close command only leaves the edit mode, through command 120; a
        // further one closes the window.
        if (editing)
            SendMessageA(window, SCRM_COMMAND, 120, 0);
        else
            SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    case 112:
        PrintSheets();
        return;
    case 113:
        ReadRun();
        return;
    case 114:
        if (!g_reading.sheetName[0])
            AskForSheetName();
        else if (ShtCurrentCode()[0] && ShtCheckSheet() == 0)
            RunDialog(2);
        return;
    case 115:
        ErrorLog(row);
        return;
    case 116:
    case 117:
        InputScreen(command == 116 ? 2 : 1);
        return;
    case 119:
        if (s_extraCommand)
            (void)s_extraCommand(READ_EXTRA_HOOK);
        return;
    case 120:
        ToggleEditing();
        return;
    case 125:
        ChooseScanner(row);
        return;
    case 127:
        ChooseScannerType(row);
        return;
    case 128:
        (void)OcrRegisterMarks(row);
        return;
    case 131:
        if (row >= 1 && row <= 10) {
            g_reading.brightness = row;
            (void)ScnSetBrightness(row);
        }
        return;
    // Outside layout edit this opens the frame window. During it the command goes on to the list
    // editors below.
    case 133:
        if (!editing) {
            (void)WithFrameOpen();
            return;
        }
        break;
    case 151:
    case 152:
    case 153:
    case 154:
        OcrShiftImage(command);
        return;
    case 156:
    case 157:
    case 158:
    case 159:
        OcrChangeRatio(command);
        return;
    default:
        break;
    }
    // The list editors' tools; until they take a command it commits the edit as unknown commands do.
    bool lists = command == 121 || command == 123 || command == 133 || command == 134 || command == 135;
    // A result of 1 means the list editors took the command; otherwise the open edit is committed
    // below.
    if (lists && ShtListCommand(command, row, editing ? 1 : 0) == 1)
        return;
    CtlCommitEdit();
}

// The input-screen settings screen (key '8') needs the list layout written back when it closes; the
// list editors (key '6') and the move list (':') are the lists' own.
LRESULT OcrReadOwnerMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The key given when the screen was opened comes back in wparam and tells which screen is
    // speaking.
    int key = (int)wparam;
    // The closed screen had a slot of its own, so the reading slot is made current before the
    // field calls that follow.
    if (message == SCRM_CLOSED)
        SelectReading();
    if (key == '8') {
        OcrReadSetupNotice(message, s_read.setupForm);
        return 0;
    }
    if (key == '6' || key == ':' || key == SHT_FIELD_PRINT_JOB) {
        (void)ShtListOwnerMessage(key, message, wparam, lparam);
        return 0;
    }
    if ((key == '\\' || key == '&') && message == SCRM_CLOSED) {
        OcrShowRecordCount();
        return 0;
    }
    return 0;
}

void OcrReadOnPaint(HWND window)
{
    int slot = ScrSlotOfWindow(window);
    DrwBeginPaint(window, slot);
    RECT client;
    GetClientRect(window, &client);
    // The frame encloses the tool area and ends 37 pixels above the sheet's top edge. It and the
    // rulers are drawn even without a slot; the fields need one.
    Drw3DFrame(4, 4, client.right - 4, OCR_SHEET_TOP - 37, 1);
    OcrDrawHorzRuler(window);
    OcrDrawVertRuler(window);
    if (slot >= 0)
        ScrPaint(window, slot);
    DrwEndPaint();
}
} // namespace

// Passing null takes the hook out again, since command 119 tests it before calling.
void OcrReadSetExtraCommand(int (*hook)(int value)) { s_extraCommand = hook; }

// Steps are counted rather than flagged so that they may nest: a message box inside a dialog goes
// from 1 to 2 and back to 1, and a waiting close stays put until 0. Every begin needs its end on
// each path.
void OcrReadStepBegin() { s_read.steps++; }

void OcrReadStepEnd()
{
    // A close resets the count to 0 while a step may still be unwinding; its late end must not
    // take it to -1.
    if (s_read.steps > 0)
        s_read.steps--;
    if (s_read.steps == 0 && s_read.closePending) {
        // Cleared before the messages go out, so that a step ending inside them does not start the
        // close a second time.
        s_read.closePending = false;
        if (HWND reading = Reading(); reading && s_read.slot >= 0) {
            // Edit mode is left first, so that ToggleEditing's checks of the input screens run
            // before the sheet view closes.
            if (Editing())
                SendMessageA(reading, SCRM_COMMAND, 120, 0);
            SendMessageA(reading, SCRM_CLOSE, 0, 0);
        }
    }
}

int OcrReadStepRunning() { return s_read.steps > 0 ? 1 : 0; }

int OcrConvertedImagePath(char *dest, size_t size)
{
    const ReadingState &r = g_reading;
    int page = strcmp(ShtCurrentCode(), "0002") == 0 ? 2 : 1;
    // With the two-sided type, page 0002 at 200 dpi gives CONV2_200.BMP; with the other types the
    // name has no page number, as in CONV_200.BMP. A path that does not fit returns -1 and must
    // not be used.
    int n = r.scannerType == 3 ? snprintf(dest, size, "%s\\CONV%d_%d.BMP", ScrImageFolder(), page, ShtScanDpi())
                               : snprintf(dest, size, "%s\\CONV_%d.BMP", ScrImageFolder(), ShtScanDpi());
    return n >= 0 && (size_t)n < size ? 0 : -1;
}

int OcrOpenIndexTables()
{
    ReadingState &r = g_reading;
    // Tables from an earlier call are closed first, so this can run again when the shown page
    // changes; the queries below are tied to the page of the moment.
    for (int *t : {&r.idxTable, &r.orgTable})
        if (*t > 0)
            db_close(*t);
    r.idxTable = r.orgTable = -1;
    int columns = ShtConnectTable("TESK_IDX");
    if (columns < 0)
        return -1;
    // A table without the title column gets both text columns before the query below opens it, so
    // that its result includes them.
    if (db_colpos(columns, "タイトル") < 0) {
        (void)db_addcolx(columns, DB_TEXT, "タイトル", 50);
        (void)db_addcolx(columns, DB_TEXT, "初期値", 50);
    }
    db_close(columns);
    // Escaping can double every character of the code, hence twice its size plus the end mark.
    char page[2 * SHT_CODE_SIZE + 1];
    if (DbEscapeLiteral(page, sizeof page, ShtCurrentCode()) != 0)
        return -1;
    r.idxTable = ShtOpenTable("TESK_IDX", "select * from TESK_IDX where \"ＯＣＲコード\"='%s'", page);
    if (r.idxTable > 0)
        (void)db_toppos(r.idxTable, "\"ＩＤＸコード\"");
    r.orgTable = ShtOpenTable("TESK_ORG", "select * from TESK_ORG where \"ＯＣＲコード\"='%s'", page);
    if (r.orgTable > 0)
        (void)db_toppos(r.orgTable, "\"ＯＲＧコード\"");
    return r.idxTable > 0 && r.orgTable > 0 ? 0 : -1;
}

int OcrReadOpen(const char *toolDb, const char *sheetDb, const char *sheetScreen, int readingMode, int key)
{
    HWND reading = Reading();
    if (!reading)
        return -1;
    // There is one window and one s_read, so a second opening is refused instead of overwriting
    // the first one's state.
    if (s_read.slot >= 0) {
        MsgInfo("", "ＯＣＲシート読取の画面は開いています。");
        return -1;
    }
    int pap = ShtOpenTable("TESK_PAP", "");
    if (pap < 0)
        return -1;
    if (db_search(pap, "0001", "ＯＣＲコード") != 0) {
        MsgInfo("", "シートの定義“%s”がありません。", "0001");
        db_close(pap);
        return -1;
    }
    (void)ShtLoadSettings(pap);
    db_close(pap);
    g_reading.readingMode = readingMode == 2 ? 2 : 1;
    // Set before ScrOpen, because OcrReadOnOpen looks up the page's row by the current code.
    ShtSetCurrentCode("0001");
    // ScrOpenByName returns only success or failure, so the slot it will fill is noted beforehand;
    // kind and page code are then adjusted before ScrOpen uses it.
    int slot = ScrFreeSlot();
    if (slot < 0 || ScrOpenByName("", toolDb, "R01", key, SCR_OPEN_BY_CODE, "") != 0)
        return -1;
    ScrSlotAt(slot)->kind = SCR_KIND_MENU;
    ScrSlotAt(slot)->pageCode = 0;
    // The window fits the smallest screen the system supports; the sheet view scrolls inside it.
    int width = std::min(GetSystemMetrics(SM_CXSCREEN), OCR_READ_MAX_WIDTH);
    int height = std::min(GetSystemMetrics(SM_CYSCREEN), OCR_READ_MAX_HEIGHT);
    ScrOpenArgs tools = {reading, 0, 0, width, height, 0, key, 1, 2, -1, "ＯＣＲシート読取"};
    if (ScrOpen(tools) != 0)
        return -1;
    ShowWindow(reading, SW_SHOWNORMAL);
    RECT client;
    GetClientRect(reading, &client);
    ShtSetSheetPosition(OCR_SHEET_LEFT, OCR_SHEET_TOP);
    // The sheet view adds a scroll bar to the page it shows along each side its content overruns: the
    // page leaves the bar room in the window.
    int contentWidth = g_reading.paper.widthMm * 4, contentHeight = g_reading.paper.heightMm * 4;
    int pageWidth = client.right - OCR_SHEET_LEFT, pageHeight = client.bottom - OCR_SHEET_TOP;
    // The order matters, as the vertical bar narrows the page. At 4 pixels per mm an A4 sheet is
    // 840 by 1188: on a page of 850 by 700 with 17-pixel bars the width drops to 833, so 840 no
    // longer fits and the height drops to 683.
    if (contentHeight > pageHeight)
        pageWidth -= GetSystemMetrics(SM_CXVSCROLL);
    if (contentWidth > pageWidth)
        pageHeight -= GetSystemMetrics(SM_CYHSCROLL);
    ShtSetPageSize(pageWidth, pageHeight);
    ShtSetContentSize(contentWidth, contentHeight);
    ShtSetSheetMetrics(20, 8);
    // By now the owner is disabled and the main window hidden. If the sheet fails to open, the
    // close message undoes both and releases the tables and the hook.
    if (ScrOpenByNameAt("", sheetDb, sheetScreen, -1, SCR_OPEN_SHEET, "", 0, 0, reading) != 0) {
        SendMessageA(reading, SCRM_CLOSE, 0, 0);
        return -1;
    }
    ShtLeaveEditMode();
    SelectReading();
    return 0;
}

LRESULT CALLBACK OcrReadWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The framework sees each message first and its result is not used; the switch decides what is
    // returned.
    ScrCommonProc(window, message, wparam, lparam);
    switch (message) {
    case WM_PAINT:
        OcrReadOnPaint(window);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        if (s_read.slot >= 0)
            OcrReadClose(window);
        else
            ScrCloseWindow(window);
        return 0;
    case WM_QUERYOPEN:
        // The sheet view is a window of its own, so it is shown again when the minimized reading
        // window is restored. Returning 1 allows the restore.
        if (HWND sheet = ScrWindow(SCRW_OCR); sheet && ScrSlotOfWindow(sheet) >= 0)
            ShowWindow(sheet, SW_SHOW);
        return 1;
    case WM_RBUTTONDOWN:
        if (HWND main = ScrMainWindow())
            SendMessageA(main, SCRM_RBUTTON, s_read.key, 0);
        return 0;
    case SCRM_COMMAND:
        // Without an open screen a command only commits the edit, and not when it was sent from
        // another thread or process.
        if (s_read.slot < 0) {
            if (!(InSendMessageEx(nullptr) & ISMEX_SEND))
                CtlCommitEdit();
            return 0;
        }
        OcrReadCommand(window, (int)wparam);
        return 0;
    case SCRM_OPEN:
        OcrReadOnOpen(window, (int)wparam);
        return 0;
    case SCRM_CHANGED:
        TellOwner(SCRM_NOTIFY);
        return 0;
    case SCRM_NOTIFY:
    case SCRM_OPENED:
    case SCRM_CLOSED:
    case SCRM_QUERYCLOSE:
        return OcrReadOwnerMessage(message, wparam, lparam);
    case SCRM_PRINT:
    case SCRM_PREVIEW:
    case SCRM_PRINTCLOSED:
        if (wparam == 3)
            (void)ShtListOwnerMessage('6', message, wparam, lparam);
        return 0;
    case SCRM_POPUPCHOICE:
        if (HWND main = ScrMainWindow())
            SendMessageA(main, SCRM_POPUPCHOICE, s_read.key, lparam);
        return 0;
    // ScrCommonProc has already had these; returning 0 keeps DefWindowProcA from acting on them as
    // well.
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_RBUTTONUP:
    case WM_MOVE:
    case WM_SETFOCUS:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_TIMER:
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
