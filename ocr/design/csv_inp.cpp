// The window CsvInp, reused for its three modes: it takes a file name (modes 0 and 2, remembered in
// TESK_MEM) or the fill settings of the question texts (mode 1), asks before the work, and runs the import or
// the fill when it closes; in mode 2 it only tells the main window, which writes the file.
#include "ocr/design/csv_inp.h"
#include "common/msg.h"
#include "common/sys_limits.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int CHAR_WIDTH = 8;
// "TXTFILE" holds a whole path: at 80 bytes a file dropped from a deep folder was cut and not found.
constexpr int FILE_SIZE = SYS_PATH_SIZE;
enum { CMD_CANCEL = 100, CMD_RUN = 112, CMD_ENTER = 13, CMD_UMEDEL = 201, CODE_ENTER = 90 };

struct CsvInpWindow {
    int mode = 0;
    int a = 0, b = 0;
    int slot = -1;
    HWND reenable = nullptr;
    int memTable = -1;
    char memCode[16] = "";
    char file[FILE_SIZE] = "";
    int lastCommand = 0;
    int answer = IDNO;
    CsvInpFill fill = {};
};
CsvInpWindow s_ci;
} // namespace

const char *CsvInpFileName() { return s_ci.file; }
void CsvInpSetFileName(const char *path) { StrCopy(s_ci.file, sizeof s_ci.file, path ? path : ""); }
const CsvInpFill &CsvInpFillSettings() { return s_ci.fill; }

HWND CsvInpRegisterClass(HWND main)
{
    return ScrRegisterWindow(
        {"CsvInp", 0, LTGRAY_BRUSH, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, false, CsvInpWndProc}, main);
}

static void CsvInpAddField(const char *caption, const char *name, int column, int row, int width, int input, char type,
                           int code, const char *help, const char *list)
{
    (void)CtlAdd(caption, name, column, row, 0, width, input, CHAR_WIDTH, type, 0, 0, code, 'L', 0, 0, CTL_KIND_ABOVE,
                 0, 0, help, list);
}

static void CsvInpAddLabel(const char *name, int column, int row, int width)
{
    (void)CtlAdd("", name, column, row, 0, width, width, CHAR_WIDTH, CTL_TYPE_HALF, 0, 1, 0, 'L', 0, 0,
                 CTL_KIND_MESSAGE, 0, 0, "", "");
}

int CsvInpOpen(int mode, int a, int b)
{
    HWND window = ScrWindow(SCRW_CSVINP);
    if (!window || s_ci.slot >= 0 || mode < 0 || mode > 2)
        return -1;
    s_ci.mode = mode, s_ci.a = a, s_ci.b = b;
    s_ci.lastCommand = 0;
    s_ci.answer = IDNO;
    int slot = ScrFreeSlot();
    if (slot < 0) {
        MsgError("Control", "画面をこれ以上開けません。(%d)", SCR_SLOTS);
        return -1;
    }
    CtlBeginOpen();
    int refusals = CtlRefusals();
    int width = 340, height = mode == 1 ? 310 : 260;
    int panel = width / CHAR_WIDTH;
    int buttonRow = mode == 1 ? 9 : 7;
    (void)CtlAddKeyButton("キャンセル", "ESC", 2, 0, 0, 10, 3 * CHAR_WIDTH, CMD_CANCEL, 0, "", "");
    (void)CtlAddKeyButton("　実　行　", "F01", panel - 14, 0, 0, 10, 3 * CHAR_WIDTH, CMD_RUN, 0, "", "");
    if (mode != 1) {
        // The button of the file dialog stands right of the box, inside the window.
        CsvInpAddField("ＣＳＶファイル名", "TXTFILE", 2, 3, panel - 8, FILE_SIZE - 1, CTL_TYPE_HALF, CODE_ENTER, "",
                       "FILEDLG,ＣＳＶファイル選択,*.csv");
    } else {
        (void)CtlAdd("後部余白(文字)を削除", "UMEDEL", 2, 2, 0, -1, 3 * CHAR_WIDTH, CHAR_WIDTH, CTL_TYPE_RADIO, 0, 1,
                     CMD_UMEDEL, 'S', 0, 0, CTL_KIND_FT, 0, 0, "後部余白(文字)を削除する場合にチェック", "");
        CsvInpAddField("開始番号", "SNO", 2, 4, 8, 3, CTL_TYPE_HALF, 0, "", "");
        CsvInpAddField("終了番号", "ENO", 14, 4, 8, 3, CTL_TYPE_HALF, 0, "", "");
        CsvInpAddField("文字数", "LEN", 26, 4, 6, 3, CTL_TYPE_DIGITS, 0, "質問の最大長を全角文字数で設定", "");
        CsvInpAddLabel("UMEMSG1", 2, 6, 18);
        CsvInpAddField("", "UME", 21, 6, 4, 2, CTL_TYPE_FULL, CODE_ENTER, "", "　＝全角空白,・＝全角中黒");
        CsvInpAddLabel("UMEMSG2", 26, 6, 10);
    }
    (void)buttonRow;
    if (CtlRefusals() != refusals)
        return -1; // the control table is full: told once, nothing kept
    ScrSetCharWidth(slot, CHAR_WIDTH);
    ScrSetPitch(slot, 3 * CHAR_WIDTH + 1);
    s_ci.reenable = GetActiveWindow();
    if (s_ci.reenable)
        EnableWindow(s_ci.reenable, FALSE);
    // Centred on the screen.
    int x = std::max(0, (ScrScreenWidth() - width) / 2), y = std::max(0, (ScrScreenHeight() - height) / 2);
    const char *title = mode == 0 ? "ＣＳＶファイル入力" : mode == 2 ? "ＣＳＶファイル出力" : "";
    ScrOpenArgs args = {window, x, y, width, height, 0, mode == 2 ? a : 99, 1, 1, 0, title};
    if (ScrOpen(args) != 0) {
        if (s_ci.reenable)
            EnableWindow(s_ci.reenable, TRUE);
        s_ci.reenable = nullptr;
        s_ci.slot = -1;
        return -1;
    }
    return 0;
}

// The TESK_MEM row of the mode, written when missing; its file name shown.
static void CsvInpOpenMemory()
{
    if (s_ci.mode == 0)
        snprintf(s_ci.memCode, sizeof s_ci.memCode, "CG%02d%02d", 0, 0);
    else
        snprintf(s_ci.memCode, sizeof s_ci.memCode, "CP%02d%02d", s_ci.a, s_ci.b);
    s_ci.memTable = ShtOpenTable("TESK_MEM", "");
    s_ci.file[0] = '\0';
    if (s_ci.memTable < 0)
        return; // the layer told why; the name is typed afresh
    if (db_search(s_ci.memTable, s_ci.memCode, "MEMCODE") != 0) {
        db_clear(s_ci.memTable);
        db_setstr(s_ci.memTable, "MEMCODE", s_ci.memCode);
        db_setstr(s_ci.memTable, "CSVFILE", "");
        (void)db_write(s_ci.memTable);
    }
    if (db_search(s_ci.memTable, s_ci.memCode, "MEMCODE") == 0)
        StrCopy(s_ci.file, sizeof s_ci.file, db_getstr(s_ci.memTable, "CSVFILE"));
    FldSetTextOn(s_ci.slot, "TXTFILE", s_ci.file);
    // The name kept from the last time is selected whole once the focus has placed the edit box, so that a
    // name typed replaces it rather than being put in front of it.
    if (ScrSlot *s = ScrSlotAt(s_ci.slot); s && s->editBox)
        PostMessageA(s->editBox, EM_SETSEL, 0, -1);
}

static void CsvInpShowRemove(bool remove)
{
    if (remove)
        FldDisable("LEN");
    else
        FldEnable("LEN");
    FldSetTextOn(s_ci.slot, "UMEMSG1", remove ? "  質問の後部余白" : "質問の後部余白を");
    FldSetTextOn(s_ci.slot, "UMEMSG2", remove ? "を削除" : "で埋める");
}

static void CsvInpOnOpen(int slot)
{
    s_ci.slot = slot;
    if (s_ci.mode != 1) {
        CsvInpOpenMemory();
        return;
    }
    CsvInpFill &f = s_ci.fill;
    f.from[0] = f.to[0] = '\0';
    f.remove = 0;
    int list = LstTableByKey('9');
    if (list > 0 && db_toppos(list, "一覧コード") == 0) {
        StrCopy(f.from, sizeof f.from, db_getstr(list, "一覧コード"));
        if (db_endpos(list, "一覧コード") == 0)
            StrCopy(f.to, sizeof f.to, db_getstr(list, "一覧コード"));
    } else {
        MsgInfo("", "処理を行うデータが登録されていません。");
    }
    FldSetTextOn(slot, "SNO", f.from);
    FldSetTextOn(slot, "ENO", f.to);
    FldSetTextOn(slot, "UME", "・");
    FldSetIntOn(slot, "UMEDEL", 0);
    CsvInpShowRemove(false);
}

static void CsvInpStoreFile()
{
    FldGetText("TXTFILE", s_ci.file, sizeof s_ci.file);
    StrTrim(s_ci.file, 0);
    if (s_ci.memTable > 0 && db_search(s_ci.memTable, s_ci.memCode, "MEMCODE") == 0) {
        db_setstr(s_ci.memTable, "CSVFILE", s_ci.file);
        (void)db_rewrite(s_ci.memTable); // a failed write has told why; the name is used all the same
    }
}

// 実行 (or Enter on the last field): true when the window closes with the answer yes.
static bool CsvInpRun()
{
    if (s_ci.mode == 0) {
        if (!s_ci.file[0]) {
            MsgInfo("", "転送元の「ＣＳＶファイル名」を設定してください。");
            return false;
        }
        return MsgYesNo("", "“%s”から入力を行います。", s_ci.file) == IDYES;
    }
    CsvInpFill &f = s_ci.fill;
    FldGetText("SNO", f.from, sizeof f.from);
    FldGetText("ENO", f.to, sizeof f.to);
    FldGetText("UME", f.text, sizeof f.text);
    StrTrim(f.from, 0), StrTrim(f.to, 0);
    if (!f.text[0])
        StrCopy(f.text, sizeof f.text, "　");
    if (f.remove)
        return MsgYesNo("", "質問の後部余白(文字)“%s”を削除します。", f.text) == IDYES;
    f.length = FldGetInt("LEN");
    if (f.length <= 0) {
        MsgInfo("", "質問の最大長(全角文字数)を設定してください。");
        return false;
    }
    return MsgYesNo("", "質問の後部余白を“%s”で埋めて、長さを%d文字で揃えます。", f.text, f.length) == IDYES;
}

static void CsvInpOnCommand(HWND window, int command)
{
    if (s_ci.mode == 1 && command == CMD_UMEDEL) {
        s_ci.fill.remove = FldGetInt("UMEDEL") == 1 ? 1 : 0;
        CsvInpShowRemove(s_ci.fill.remove == 1);
        return;
    }
    bool enter = command == CMD_ENTER && (FldGetCode("/CUR") & 0xFF) == CODE_ENTER;
    if (command != CMD_CANCEL && command != CMD_RUN && !enter) {
        CtlCommitEdit();
        return;
    }
    s_ci.lastCommand = command;
    if (s_ci.mode != 1)
        CsvInpStoreFile();
    if (command == CMD_CANCEL) {
        s_ci.answer = IDNO;
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    if (s_ci.mode == 2) {
        if (HWND main = ScrMainWindow())
            SendMessageA(main, SCRM_NOTIFY, (WPARAM)s_ci.a, 0); // the main window writes and closes us
        return;
    }
    if (!CsvInpRun())
        return;
    s_ci.answer = IDYES;
    SendMessageA(window, SCRM_CLOSE, 0, 0);
}

static void CsvInpOnClose(bool byCommand)
{
    if (s_ci.slot < 0)
        return;
    int slot = s_ci.slot;
    s_ci.slot = -1;
    if (s_ci.reenable)
        EnableWindow(s_ci.reenable, TRUE);
    s_ci.reenable = nullptr;
    ScrClose(slot);
    if (s_ci.memTable > 0)
        db_close(s_ci.memTable);
    s_ci.memTable = -1;
    if (s_ci.mode == 2) {
        if (HWND main = ScrMainWindow())
            SendMessageA(main, SCRM_CLOSED, (WPARAM)s_ci.a, 0);
        return;
    }
    if (!byCommand || s_ci.lastCommand == CMD_CANCEL || s_ci.answer != IDYES)
        return;
    if (s_ci.mode == 0)
        (void)ShtImportQuestionCsv(s_ci.file);
    else if (s_ci.fill.remove)
        (void)ShtClearQuestionFill(s_ci.fill);
    else
        (void)ShtFillQuestions(s_ci.fill);
}

LRESULT CALLBACK CsvInpWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        CsvInpOnOpen((int)wparam);
        return 0;
    case SCRM_COMMAND:
        if (s_ci.slot < 0)
            break;
        CsvInpOnCommand(window, (int)wparam);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        if (s_ci.slot >= 0) {
            CsvInpOnClose(message == SCRM_CLOSE);
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
