// The run dialog Def.
//   DefOpen            the dialog built for its mode and the reading mode
//   DefWndProc         loading the stored values, commands, closing (storing, running)
//   OcrNextCode        the first key number after the output table's last row
//   OcrReadEndCode     the same from the last key of the previous continuous read
#include "ocr/run/def.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_write.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/sht_output.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstring>
#include <string>

// Runs one dialog whose state lives in s_def from DefOpen to the end of DefClose. DefOpen works
// out from the mode and the reading mode which inputs and checks apply, adds those controls,
// disables the owner windows and opens the screen; DefLoad then fills the controls when SCRM_OPEN
// arrives. DefCommand turns keys into actions, and an execute passes DefTakeValues before
// SCRM_CLOSE is sent. DefClose does the lasting work after the window is gone: it stores the typed
// values and starts the read or opens the input screen. The numbering functions at the end share
// g_ocrRun and also work without a dialog.
int g_ocrDialogMode;
// Names both the S_FIELD rows that DefSaveFieldDefaults changes and the screen that mode 3 then
// opens, so the two stay in step.
char g_defInputScreen[SHT_CODE_SIZE] = "201";

namespace
{

// Command codes compared with the wparam of SCRM_COMMAND; DEF_PRINT is also the field code of the
// print check, so DefCommand recognises it by either.
constexpr int DEF_CANCEL = 100, DEF_EXECUTE = 112, DEF_AUTO = 113, DEF_PRINT = 201;
constexpr int DEF_VALUE_SIZE = 51;     // a typed value: 50 bytes
constexpr int DEF_WINDOW_WIDTH = 344;  // room for the widest line, the repeat check's text
constexpr UINT_PTR DEF_WARM_TIMER = 2; // once, after the dialog is painted (the screens' own timer is 1)

struct DefItem {
    char name[SHT_NAME_SIZE];
    char title[SHT_TITLE_SIZE];
    int width;
    char value[DEF_VALUE_SIZE];
};

// A default-constructed state means no dialog. DefOpen resets it before building and on its
// failures, DefClose as its last step.
struct DefState {
    // -1 until SCRM_OPEN delivers the slot, and again from the moment DefClose starts closing; the
    // message handlers act only while it is 0 or above.
    int slot = -1;
    int mode = 0;
    HWND active = nullptr;
    bool indexInputs = false, orgInputs = false, numberInput = false, printCheck = false, repeatCheck = false;
    int lastInputCode = 0; // return code of the last input field (Enter there executes)
    int lastCommand = 0;
    int indexCount = 0;
    DefItem index[SHT_INDEX_ITEMS];
    // Counts the last verification row too, which gets no input: loops over the inputs run to
    // orgCount - 1.
    int orgCount = 0;
    DefItem org[SHT_INDEX_ITEMS];
};
DefState s_def;

bool TestRead() { return g_reading.readingMode == 1; }
// The print, first-number and repeat controls are not for a test read from the read tool or mode 3.
bool RunControls() { return !(s_def.mode == 1 && TestRead()) && s_def.mode != 3; }
// Within RunControls this leaves the print check to a normal read (mode 1) and to mode 2 under a
// test reading mode; mode 2 otherwise has none.
bool PrintControls() { return (s_def.mode == 2 && TestRead()) || (s_def.mode == 1 && !TestRead()); }
// The first number is shown in CNT_CODE and can be typed over; with keyNumbering 2 and another
// numberInput, DefTakeValues computes it without asking.
bool NumberedByProgram() { return g_reading.keyNumbering == 2 && g_reading.numberInput == 1; }

void EnableOwners(BOOL enable)
{
    // Disabling the owners makes the dialog behave as modal, so each exit after
    // EnableOwners(FALSE) must enable them again. A window that does not exist is skipped.
    for (ScrWindowId id : {SCRW_DOVI_READ, SCRW_OCR})
        if (HWND w = ScrWindow(id))
            EnableWindow(w, enable);
}

// The verification items of TESK_ORG (page "0001") in their order.
int LoadOrgItems()
{
    // Reset first, so a table that cannot be opened leaves no items. Rows come in ＯＲＧコード order,
    // and reading stops once the array holds SHT_INDEX_ITEMS.
    s_def.orgCount = 0;
    int t = ShtOpenTable("TESK_ORG", "select * from TESK_ORG where \"ＯＣＲコード\"='0001'");
    if (t < 0)
        return -1;
    for (int rc = db_toppos(t, "\"ＯＲＧコード\""); rc == 0 && s_def.orgCount < SHT_INDEX_ITEMS; rc = db_nread(t)) {
        std::string name = db_getstr(t, "項目名");
        // A row without a name takes no place in the array, as the name is what later finds both
        // its control and its table row.
        if (name.empty())
            continue;
        DefItem &item = s_def.org[s_def.orgCount++];
        item = DefItem{};
        StrCopy(item.name, sizeof item.name, name.c_str());
        std::string title = db_getstr(t, "タイトル");
        StrCopy(item.title, sizeof item.title, title.empty() ? item.name : title.c_str());
        item.width = db_getint(t, "文字数");
    }
    db_close(t);
    return 0;
}

// Takes the starting length as an argument so that calls can be chained over two lists: a list
// whose longest title has 8 bytes, started with 12, gives 12. A count of 0 or below returns the
// start unchanged.
int Longest(const DefItem *items, int count, int longest)
{
    for (int i = 0; i < count; i++)
        longest = std::max(longest, (int)strlen(items[i].title));
    return longest;
}

int AddInput(const char *title, int longest, const char *name, int row, int width, int code)
{
    char caption[SHT_TITLE_SIZE + 64];
    // The title is padded to the longest one so that the inputs line up: with longest 12, a title
    // of 8 bytes gets 4 spaces, and the input stands at column 19.
    snprintf(caption, sizeof caption, "%-*s", longest, title);
    // Keeps the input within DefItem::value: width 80 becomes 50, width 6 stays 6, and an item
    // without a width gets 10.
    int length = width > 0 ? std::min(width, DEF_VALUE_SIZE - 1) : 10;
    return CtlAdd(caption, name, longest + 7, row, 0, length, length, 7, CTL_TYPE_HALF, 0, 0, code, 'L', CTL_ENABLED, 0,
                  CTL_KIND_LEFT, 0, 0, "", "");
}

int AddCheck(const char *caption, const char *name, int column, int row, int code, const char *help)
{
    // A check group's digits are its height in pixels: one row of the dialog's pitch, clear of the next row.
    return CtlAdd("", name, column, row, 0, (int)strlen(caption) + 6, 24, 7, CTL_TYPE_CHECK, 0, 0, code, 'L',
                  CTL_ENABLED, 0, CTL_KIND_NO_TITLE, 0, 0, help, caption);
}

// The buffer starts empty, so a check that yields no text counts as off.
bool Checked(const char *name)
{
    char text[16] = "";
    CtlGetText(s_def.slot, name, text, sizeof text);
    return text[0] == '1';
}

void SetCheck(const char *name, bool on) { CtlPutText(s_def.slot, name, on ? "1" : "0"); }

// The key item: the last index item, with its width.
const ShtIndexItem *KeyItem()
{
    // Null when the sheet has no index items; callers then fall back to the run's key name, an
    // empty title or a default width.
    const ShtIndexItems &x = ShtIndex();
    return x.count > 0 ? &x.items[x.count - 1] : nullptr;
}

// A stored value of the sheet record "0001" written; 0 or -1.
int WriteSheetInt(const char *column, int value)
{
    int t = ShtOpenTable("TESK_PAP", "");
    if (t < 0)
        return -1;
    // Stays -1 unless the record is found and rewritten, so a missing record \"0001\" counts as a
    // failure.
    int result = -1;
    if (db_search(t, "0001", "ＯＣＲコード") == 0) {
        db_setint(t, column, value);
        result = db_rewrite(t) == 0 ? 0 : -1;
    }
    db_close(t);
    return result;
}

int ReadSheetInt(const char *column)
{
    int t = ShtOpenTable("TESK_PAP", "");
    if (t < 0)
        return 0;
    // A missing table or record reads as 0, which DefLoad shows as an unticked check.
    int value = db_search(t, "0001", "ＯＣＲコード") == 0 ? db_getint(t, column) : 0;
    db_close(t);
    return value;
}

// 初期値 of the rows of a table (TESK_IDX or TESK_ORG) by 項目名: loaded into or stored from the items.
int DefaultsOf(const char *section, DefItem *items, int count, bool store)
{
    int t = ShtOpenTable(section, "");
    if (t < 0)
        return -1;
    int result = 0;
    for (int i = 0; i < count; i++) {
        // An item without a row is passed over and does not count as a failure, on loading as on
        // storing.
        if (db_search(t, items[i].name, "項目名") != 0)
            continue;
        if (!store) {
            // Cut to the 50 bytes a typed value may have.
            StrCopy(items[i].value, sizeof items[i].value, db_getstr(t, "初期値"));
            continue;
        }
        // Rows are rewritten one at a time, so those before a failed one keep their new value.
        db_setstr(t, "初期値", items[i].value);
        if (db_rewrite(t) != 0) {
            result = -1; // the database layer reported it; the rest are not stored
            break;
        }
    }
    db_close(t);
    return result;
}

void DefShowMargins()
{
    int t = ShtOpenTable("TESK_PAP", "");
    if (t < 0)
        return;
    if (db_search(t, "0001", "ＯＣＲコード") == 0) {
        // ＰＤＦ出力 = 1 selects the columns ending in ２, any other value those ending in １; all three
        // figures must come from the same set. Without the record the line on the dialog is left
        // as it was.
        bool pdf = db_getint(t, "ＰＤＦ出力") == 1;
        char text[128];
        snprintf(text, sizeof text, "%s出力 左側:%d 上部:%d 割合:%d％", pdf ? "ＰＤＦ" : "プリンタ",
                 db_getint(t, pdf ? "左側余白２" : "左側余白１"), db_getint(t, pdf ? "上部余白２" : "上部余白１"),
                 db_getint(t, pdf ? "割合２" : "割合１"));
        CtlPutText(s_def.slot, "NIMSG", text);
    }
    db_close(t);
}

void DefLoad(int slot)
{
    // Set before anything else because SetCheck and DefShowMargins write through s_def.slot.
    s_def.slot = slot;
    if (s_def.indexInputs && DefaultsOf("TESK_IDX", s_def.index, s_def.indexCount, false) == 0)
        for (int i = 0; i < s_def.indexCount; i++)
            CtlPutText(slot, s_def.index[i].name, s_def.index[i].value);
    // The stored values are loaded for all rows, but the last one has no control to receive its
    // value.
    if (s_def.orgInputs && DefaultsOf("TESK_ORG", s_def.org, s_def.orgCount, false) == 0)
        for (int i = 0; i + 1 < s_def.orgCount; i++)
            CtlPutText(slot, s_def.org[i].name, s_def.org[i].value);
    if (RunControls()) {
        if (s_def.printCheck) {
            bool print = ReadSheetInt("内容印刷") == 1;
            SetCheck("内容印刷", print);
            if (print)
                DefShowMargins();
        }
        if (s_def.repeatCheck)
            SetCheck("画面を閉じる", ReadSheetInt("起動時の処理") == 1);
        // The number is filled in at once only when there are no index inputs. With them the last
        // code depends on values the user has yet to confirm, so it waits for the button or for
        // typing.
        if (s_def.numberInput && s_def.indexCount == 0 && OcrNextCode() == 0)
            CtlPutText(slot, "CNT_CODE", g_ocrRun.nextNumber);
    }
    // Outside the RunControls block because a test read shows this check as well.
    if (s_def.mode == 1)
        SetCheck("スキャナ設定画面", g_reading.scannerSettingsMode == 1);
}

// The typed verification values and the key range of the verification table; 0 or -1.
int DefGetOrgValues()
{
    if (!s_def.orgInputs)
        return 0;
    for (int i = 0; i + 1 < s_def.orgCount; i++) {
        DefItem &item = s_def.org[i];
        CtlGetText(s_def.slot, item.name, item.value, sizeof item.value);
        // Stops at the first empty input and puts the focus there; the dialog stays open because
        // DefTakeValues passes the failure on.
        if (!item.value[0]) {
            MsgInfo("", "“%s”が入力されていません。", item.title);
            FldSetFocus(item.name);
            return -1;
        }
    }
    return 0;
}

// Execute: the values taken and checked; 0 when the dialog may close.
int DefTakeValues()
{
    // The index values go first: they reach g_ocrRun.index here, and OcrNextCode below looks up
    // the last key in the output table they narrow.
    if (OcrGetIndexValues() != 0 || DefGetOrgValues() != 0)
        return -1;
    // Leaves g_ocrRun.nextNumber filled for the run, either from the typed code or from the output
    // table. Without keyNumbering 2 it is not touched.
    if (RunControls() && g_reading.keyNumbering == 2) {
        if (g_reading.numberInput == 1) {
            char code[CTL_VALUE_SIZE] = "";
            CtlGetText(s_def.slot, "CNT_CODE", code, sizeof code);
            if (!code[0]) {
                const ShtIndexItem *key = KeyItem();
                MsgInfo("", "“%s”の先頭番号が入力されていません。", key ? key->name : "");
                return -1;
            }
            StrCopy(g_ocrRun.nextNumber, sizeof g_ocrRun.nextNumber, code);
        } else if (OcrNextCode() != 0) {
            return -1;
        }
    }
    return 0;
}

// Writes a flag only when its check was built; otherwise a dialog without that check would
// overwrite the stored choice with 0. A failed write does not hold up the run.
void DefStoreFlags()
{
    if (!RunControls())
        return;
    if (s_def.printCheck)
        (void)WriteSheetInt("内容印刷", Checked("内容印刷") ? 1 : 0);
    if (s_def.repeatCheck)
        (void)WriteSheetInt("起動時の処理", Checked("画面を閉じる") ? 1 : 0);
}

// FLDDEFLT of the input screen's index fields.
int DefSaveFieldDefaults()
{
    int t = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='%s'", g_defInputScreen);
    if (t < 0)
        return -1;
    int result = 0;
    // Fields missing from the screen are passed over, while the first failed rewrite ends the loop
    // and makes the result -1, which keeps DefClose from opening the screen.
    for (int i = 0; i < s_def.indexCount && result == 0; i++) {
        if (db_search(t, s_def.index[i].name, "FLDNAME") != 0)
            continue;
        db_setstr(t, "FLDDEFLT", s_def.index[i].value);
        result = db_rewrite(t) == 0 ? 0 : -1;
    }
    db_close(t);
    return result;
}

void DefClose()
{
    // Slot, mode and check states are copied out before ScrClose, since Checked needs the dialog's
    // controls.
    int slot = s_def.slot;
    int mode = s_def.mode;
    bool cancelled = s_def.lastCommand == DEF_CANCEL;
    bool repeat = s_def.repeatCheck && Checked("画面を閉じる");
    bool settingsDialog = mode == 1 && Checked("スキャナ設定画面");
    // The owners are enabled before the dialog closes; with both still disabled, Windows could
    // hand activation to another program's window.
    EnableOwners(TRUE);
    s_def.slot = -1;
    ScrClose(slot);
    // Makes the read window's slot current again for the run and for the field calls below, which
    // name no slot.
    if (HWND read = ScrWindow(SCRW_DOVI_READ)) {
        int readSlot = ScrSlotOfWindow(read);
        if (readSlot >= 0)
            ScrSetCurrentSlot(readSlot);
    }
    if (!cancelled) {
        // The typed values are still in s_def although the controls are gone. They become the
        // defaults of the next dialog; the verification values are stored only after the index
        // values succeed.
        if (DefaultsOf("TESK_IDX", s_def.index, s_def.indexCount, true) == 0 && s_def.orgInputs)
            (void)DefaultsOf("TESK_ORG", s_def.org, s_def.orgCount - 1, true);
        if (mode == 3) {
            // The defaults must be in S_FIELD before the input screen is opened.
            if (DefSaveFieldDefaults() == 0)
                (void)ScrOpenByName(ShtDataFolder(), ShtDataDb(), g_defInputScreen, TestRead() ? '[' : '\\', -8, "");
        } else {
            // Cleared so that the count and the start time belong to this run only.
            g_ocrCounts = OcrRunCounts{};
            unsigned long start = OcrRunClock();
            int result = OcrReadRun(1);
            int count = g_ocrCounts.sheets;
            if (!TestRead() && result == 0 && g_ocrRun.runError == 0) {
                // With this scanner type two counted sheets make one, rounded down: 7 gives 3, and
                // 1 gives 0, which shows no statistics.
                if (g_reading.scannerType == 3)
                    count /= 2;
                // The start time noted during the run is preferred; the time taken before the call
                // serves only when the run left it at 0.
                if (count > 0)
                    OcrShowRunStats(count, g_ocrCounts.start ? g_ocrCounts.start : start, OcrRunClock());
            }
            // Repeats only after a run without any error, so a failed batch does not bring the
            // dialog straight back. Posted, not sent: a dialog opened from inside this function
            // would lose its state to the reset at the end.
            if (!TestRead() && mode == 1 && repeat && result == 0 && g_ocrRun.runError == 0)
                if (HWND read = ScrWindow(SCRW_DOVI_READ))
                    PostMessageA(read, SCRM_COMMAND, 113, 0); // the dialog again for the next batch
        }
    }
    if (mode == 1) {
        // Stored as 1 or 2, not 1 or 0, the same pair DefCommand writes to the sheet record.
        g_reading.scannerSettingsMode = settingsDialog ? 1 : 2;
        if (g_reading.scannerSettingsMode == 1) {
            FldSetState("BRIGHT", FLD_STATE_HIDDEN);
            // Column 0 with length 21 and column 6 with length 15 end at the same place, so only
            // the left edge of the field moves.
            FldSetColumnLength("SCNTYPE", 0, 21);
        } else {
            FldSetState("BRIGHT", FLD_STATE_ENABLED);
            ScnShowBrightness(g_reading.brightness);
            FldSetColumnLength("SCNTYPE", 6, 15);
        }
    }
    // Last, because the values above are read from s_def until here.
    s_def = DefState{};
}

void DefCommand(HWND window, int key)
{
    const CtlEntry *current = CtlAt(CtlGetCurrent());
    int code = current ? current->fieldCode : 0;
    bool shift = CtlGetShift() != 0;
    // DefClose decides by this whether to store and run, so it is set before any close message can
    // be sent.
    s_def.lastCommand = key;
    if (key == DEF_PRINT || code == DEF_PRINT) {
        if (Checked("内容印刷"))
            DefShowMargins();
        else
            CtlPutText(s_def.slot, "NIMSG", "");
        return;
    }
    if (NumberedByProgram() && key == DEF_AUTO) {
        // The index values are taken first because they choose the rows among which the last code
        // is sought; an empty one is reported and no number is fetched.
        if (OcrGetIndexValues() == 0 && OcrNextCode() == 0)
            CtlPutText(s_def.slot, "CNT_CODE", g_ocrRun.nextNumber);
        return;
    }
    // Enter executes only in the last input: with two index inputs and two verification inputs the
    // codes run '1' to '4', and Enter in '4' executes. The test against 0 matters for a dialog
    // without such inputs, where controls with code 0 would match.
    bool enter = key == VK_RETURN && !shift && code == s_def.lastInputCode && s_def.lastInputCode != 0;
    if (key == DEF_CANCEL || key == DEF_EXECUTE || enter) {
        // The edit in progress is committed before DefTakeValues reads the controls.
        CtlCommitEdit();
        if (key != DEF_CANCEL) {
            // Enter becomes an execute here, so that DefClose sees only one form of it.
            s_def.lastCommand = DEF_EXECUTE;
            if (DefTakeValues() != 0)
                return;
            DefStoreFlags();
            if (s_def.mode == 1)
                (void)WriteSheetInt("スキャナ設定画面", Checked("スキャナ設定画面") ? 1 : 2);
        }
        // Sent as SCRM_CLOSE, which keeps lastCommand; WM_CLOSE would turn an execute into a
        // cancel.
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    CtlCommitEdit();
}

} // namespace

// -1 also during the run that DefClose starts, as the dialog is already closed by then.
int DefSlot() { return s_def.slot; }

int DefOpen(int mode)
{
    // Refuses a second dialog while one is open, as both would share s_def.
    if (s_def.slot >= 0 || mode < 1 || mode > 3)
        return -1;
    HWND window = ScrWindow(SCRW_DEF);
    if (!window) {
        MsgError("", "ウィンドウ“%s”がありません。", "Def");
        return -1;
    }
    s_def = DefState{};
    s_def.mode = mode;
    g_ocrDialogMode = mode;
    // Every dialog carries a title: the conversion and list runs are named by the buttons that open them.
    const char *title =
        mode == 1   ? (TestRead() ? "テスト読み取り（スキャニングのみ）" : "シート読み取り（スキャニング＋文字認識）")
        : mode == 2 ? "変換"
                    : "一覧";
    s_def.active = GetActiveWindow();
    const ShtIndexItems &x = ShtIndex();
    for (int i = 0; i < x.initialCount; i++) {
        DefItem &item = s_def.index[s_def.indexCount++];
        item = DefItem{};
        StrCopy(item.name, sizeof item.name, x.initial[i].name);
        StrCopy(item.title, sizeof item.title, x.initial[i].title);
        item.width = x.initial[i].width;
    }
    // A test read in mode 1 asks for no index values. The count is then cleared too, so that the
    // loops, the row layout and the number prefill treat the sheet as having none.
    s_def.indexInputs = s_def.indexCount > 0 && !(mode == 1 && TestRead());
    if (!s_def.indexInputs)
        s_def.indexCount = 0;
    // At least two rows are needed, since the last one is not an input and a single row would
    // leave a heading with nothing below it.
    if (((mode == 1 && !TestRead()) || mode == 2) && LoadOrgItems() == 0)
        s_def.orgInputs = s_def.orgCount >= 2;
    // Checked before any control is added, so a refusal leaves nothing to undo. At one entry per
    // control the fullest dialog adds ten fixed ones, the index inputs and orgCount - 1
    // verification inputs, that is indexCount + orgCount + 9; the test with 8 and >= leaves room
    // for exactly that.
    if (CtlTotal() + 8 + s_def.indexCount + s_def.orgCount >= SCR_CONTROLS) {
        MsgError("Control", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        s_def = DefState{};
        return -1;
    }
    CtlBeginOpen();
    CtlAddBmpButton("ｷｬﾝｾﾙ", "DEF00", 2, 0, 0, DEF_CANCEL, CTL_ENABLED, mode == 1 ? "SCNESC.BMP" : "QUIT_S.BMP", "",
                    "");
    CtlAddBmpButton("実 行", "DEF01", mode == 1 ? 10 : 8, 0, 0, DEF_EXECUTE, CTL_ENABLED,
                    mode == 1 ? "SCNPF1.BMP" : "DBPUT_O.BMP", "", "");
    int row = s_def.indexInputs ? 4 : 3, code = 0;
    // One length for both lists, so index and verification inputs share a column. With no
    // verification rows the count passed is -1, which Longest takes as empty.
    int longest = Longest(s_def.index, s_def.indexCount, Longest(s_def.org, s_def.orgCount - 1, 0));
    // Codes count up from '1' through both lists without a gap, which makes the last one the input
    // where Enter executes.
    for (int i = 0; i < s_def.indexCount; i++)
        AddInput(s_def.index[i].title, longest, s_def.index[i].name, row++, s_def.index[i].width, '0' + ++code);
    if (s_def.orgInputs) {
        CtlAddLabel("【照合テーブル】", "照合テーブル", 2, 0, row++, 0, 7, 0);
        for (int i = 0; i + 1 < s_def.orgCount; i++)
            AddInput(s_def.org[i].title, longest, s_def.org[i].name, row++, s_def.org[i].width, '0' + ++code);
    }
    s_def.lastInputCode = code ? '0' + code : 0;
    if (RunControls()) {
        if (NumberedByProgram()) {
            const ShtIndexItem *key = KeyItem();
            char caption[SHT_TITLE_SIZE + 32];
            snprintf(caption, sizeof caption, "%s（先頭番号）", key ? key->title : "");
            // Four digits when the key item is missing or has no width.
            int width = key && key->width > 0 ? key->width : 4;
            s_def.numberInput = true;
            CtlAdd(caption, "CNT_CODE", (int)strlen(caption) + 3, row++, 0, width, width, 7, CTL_TYPE_HALF, 0, 0, 0,
                   'L', CTL_ENABLED, 0, CTL_KIND_LEFT, 0, 0, "", "");
            // The button is needed only when index values decide the last code; without them
            // DefLoad has already filled the number.
            if (s_def.indexCount > 0) {
                int b = CtlAdd("最終コード＋１を取得する", "AUTOBUTT", 2, row++, 0, 26, 0, 7, CTL_TYPE_BUTTON, 0, 8,
                               DEF_AUTO, 'S', CTL_ENABLED, 0, CTL_KIND_FT, 0, 0, "", "");
                if (CtlEntry *e = CtlAt(b))
                    e->returnCode = DEF_AUTO;
            }
        }
        if (PrintControls()) {
            s_def.printCheck = true;
            AddCheck("内容の印刷", "内容印刷", 2, row++, DEF_PRINT, "読み取り内容の印刷");
            CtlAdd("", "NIMSG", 4, row++, 0, 40, 40, 7, CTL_TYPE_OUTPUT, 0, 1, 0, 'L', CTL_ENABLED, 0,
                   CTL_KIND_NO_TITLE, 0, 0, "", "");
        }
        if (mode == 1 && !TestRead()) {
            s_def.repeatCheck = true;
            AddCheck("読み取り終了後に､この画面を閉じない", "画面を閉じる", 2, row++, 205, "");
            CtlAddLabel("(給紙を繰り返す場合にチェック)", "給紙", 4, 0, row++, 0, 7, 0);
        }
    }
    if (mode == 1) {
        // A test read leaves row 1 unused and has the check beside the buttons on row 0.
        int check = AddCheck("設定画面", "スキャナ設定画面", 21, TestRead() ? 0 : 1, 204, "スキャナの設定画面を表示");
        // For non-standard paper the check is shown but cannot be changed.
        if (g_reading.paper.nonStandard)
            if (CtlEntry *e = CtlAt(check))
                e->state = CTL_DISABLED;
    }
    EnableOwners(FALSE);
    // The height follows the rows used, 24 pixels each plus 72: a test read ends at row 3 and gets
    // 144.
    ScrOpenArgs args = {window, 10, 10, DEF_WINDOW_WIDTH, row * 24 + 72, 0, 'b', 1, 1, 0, title};
    if (ScrOpen(args) != 0) {
        // Without this a failed opening would leave the owner windows disabled with no dialog to
        // close.
        EnableOwners(TRUE);
        s_def = DefState{};
        return -1;
    }
    return 0;
}

// Returns 0 without touching the run's index values when the dialog has no index inputs or none is
// open. The run's list is rebuilt only after all inputs proved filled, so a refusal keeps the
// earlier list whole.
int OcrGetIndexValues()
{
    OcrRun &run = g_ocrRun;
    if (!s_def.indexInputs)
        return 0;
    for (int i = 0; i < s_def.indexCount; i++) {
        DefItem &item = s_def.index[i];
        CtlGetText(s_def.slot, item.name, item.value, sizeof item.value);
        if (!item.value[0]) {
            MsgInfo("", "“%s”が入力されていません。", item.title);
            FldSetFocus(item.name);
            return -1;
        }
    }
    // The values narrow the run's output table as the index values of the rows it writes.
    run.indexCount = 0;
    for (int i = 0; i < s_def.indexCount && run.indexCount < SHT_INDEX_ITEMS; i++) {
        auto &target = run.index[run.indexCount++];
        StrCopy(target.name, sizeof target.name, s_def.index[i].name);
        StrCopy(target.value, sizeof target.value, s_def.index[i].value);
    }
    return 0;
}

namespace
{
// The code one above the value at the key width: 0, or -1 after the message when it would not fit or the
// value is no number.
int NextOf(const char *last, const char *keyTitle, int width, char *dest, size_t size)
{
    char padded[CTL_VALUE_SIZE];
    size_t n = strlen(last);
    // Pads to the key width before counting: \"41\" at width 4 becomes \"0041\" and then \"0042\",
    // and \"99\" becomes \"0099\", which still has room to grow.
    snprintf(padded, sizeof padded, "%0*d%s", width > (int)n ? width - (int)n : 0, 0, last);
    // Even at width 0 the format prints one \"0\", so a value that already fills the width is
    // copied again without it.
    if (width <= (int)n)
        StrCopy(padded, sizeof padded, last);
    last = padded;
    n = strlen(last);
    bool digits = n > 0 && strspn(last, "0123456789") == n;
    if (!digits) {
        MsgInfo("", "“%s”の最終コード“%s”は数字ではありませんので、次の番号を求められません。", keyTitle, last);
        return -1;
    }
    // All nines would need one more digit: \"9999\" at width 4 is refused. Without a key width the
    // value's own length is the limit, so \"99\" is refused then. A value longer than the key,
    // such as \"00041\" at width 4, is refused as well.
    if (strspn(last, "9") == n || (width > 0 && (int)n > width)) {
        MsgInfo("", "“%s”の次の番号は、%d桁に収まりません。", keyTitle, width > 0 ? width : (int)n);
        return -1;
    }
    char next[CTL_VALUE_SIZE];
    StrCopy(next, sizeof next, last);
    StrIncDigits(next);
    StrCopy(dest, size, next);
    return 0;
}

// Width 4 gives \"0001\"; without a width it is \"1\".
void FirstCode(int width, char *dest, size_t size) { snprintf(dest, size, "%0*d", width > 0 ? width : 1, 1); }
} // namespace

int OcrNextCode()
{
    OcrRun &run = g_ocrRun;
    const ShtIndexItem *key = KeyItem();
    // Without index items the key name already in the run is used, and the width is unknown (0).
    const char *keyName = key ? key->name : run.keyName;
    const char *keyTitle = key ? key->title : run.keyName;
    int width = key ? key->width : 0;
    StrCopy(run.keyName, sizeof run.keyName, keyName);
    // No key name means no table is opened, which leads to the first code below.
    int t = keyName[0] ? OcrOpenOutputTable() : -1;
    std::string last;
    int result = 0;
    // A table that cannot be opened, a failed lookup and an empty table all start the numbering at
    // the first code; only NextOf makes this function fail.
    if (t < 0 || OcrLastKey(t, last) != 0 || last.empty()) {
        FirstCode(width, run.nextNumber, sizeof run.nextNumber);
    } else {
        // A test read of a set's second sheet keeps the code of the first.
        if (TestRead() && strcmp(ShtCurrentCode(), "0002") == 0)
            StrCopy(run.nextNumber, sizeof run.nextNumber, last.c_str());
        else
            result = NextOf(last.c_str(), keyTitle, width, run.nextNumber, sizeof run.nextNumber);
    }
    if (t >= 0)
        db_close(t);
    // Keeps an open dialog's number field equal to the run's number; on failure the field keeps
    // what it showed.
    if (result == 0 && s_def.numberInput && s_def.slot >= 0)
        CtlPutText(s_def.slot, "CNT_CODE", run.nextNumber);
    return result;
}

// Applies the same key width and limits as the run's numbering, but writes to the caller's buffer
// and leaves g_ocrRun unchanged.
int OcrCodeAfter(const char *last, char *dest, size_t size)
{
    const ShtIndexItem *key = KeyItem();
    return NextOf(last, key ? key->title : g_ocrRun.keyName, key ? key->width : 0, dest, size);
}

int OcrReadEndCode()
{
    OcrRun &run = g_ocrRun;
    const ShtIndexItem *key = KeyItem();
    int width = key ? key->width : 0;
    char file[MAX_PATH];
    if (g_reading.endCodeFile[0])
        StrCopy(file, sizeof file, g_reading.endCodeFile);
    else
        snprintf(file, sizeof file, "%s\\ENDCODE.TXT", ScrLogFolder());
    FILE *f = fopen(file, "rb");
    // No file, like an empty first line below, means there is no earlier read to continue, so
    // numbering starts at the first code.
    if (!f) {
        FirstCode(width, run.nextNumber, sizeof run.nextNumber);
        return 0;
    }
    // One byte more than a key holds: a longer code is refused, never cut to one that fits.
    char line[sizeof run.nextNumber + 1] = "";
    bool read = FilReadLine(f, line, sizeof line);
    fclose(f);
    if (!read || !line[0]) {
        FirstCode(width, run.nextNumber, sizeof run.nextNumber);
        return 0;
    }
    if (strlen(line) >= sizeof run.nextNumber) {
        MsgInfo("", "“%s”の次の番号は、%d桁に収まりません。", key ? key->title : run.keyName,
                width > 0 ? width : (int)sizeof run.nextNumber - 1);
        return -1;
    }
    // The file holds the last code used, so the run goes on one above it: \"0120\" at width 4
    // gives \"0121\".
    return NextOf(line, key ? key->title : run.keyName, width, run.nextNumber, sizeof run.nextNumber);
}

// Handles a message itself only while s_def shows a dialog being opened or open; the rest goes to
// the general screen procedure.
LRESULT CALLBACK DefWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        if (s_def.mode) {
            DefLoad((int)wparam);
            // A timer comes after the dialog's painting: the output database's server login is made while
            // the user reads the dialog, not after [実 行].
            SetTimer(window, DEF_WARM_TIMER, 1, nullptr);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wparam == DEF_WARM_TIMER) {
            // A Windows timer repeats until killed, and the connection is to be prepared once.
            KillTimer(window, DEF_WARM_TIMER);
            // The dialog may have closed before the timer fired. The result is ignored because the
            // connection is only made early here.
            if (s_def.slot >= 0 && g_reading.outputTable[0])
                (void)db_warmconn(ShtDataDb(), g_reading.outputTable, ShtOutputKind());
            return 0;
        }
        break;
    case SCRM_COMMAND:
        if (s_def.slot >= 0) {
            DefCommand(window, (int)wparam);
            return 0;
        }
        break;
    case SCRM_CLOSE:
    case WM_CLOSE:
        if (s_def.slot >= 0) {
            if (message == WM_CLOSE)
                s_def.lastCommand = DEF_CANCEL; // the close box stores nothing
            DefClose();
            return 0;
        }
        break;
    case SCRM_CHANGED:
        return 0;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
