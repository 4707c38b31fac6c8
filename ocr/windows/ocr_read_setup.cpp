// The reading window as owner of the input-screen settings screen (caller key '8'): the layout of the
// generated list or card screen read from S_SCREEN and the sheet record, and written back when it closes.
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/screens/scr_set.h"
#include "ocr/run/sht_output.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cstdio>
#include <string>

namespace
{
// Moves the layout of a generated list or card screen between the database and the settings screen
// that edits it. The opened notice opens S_SCREEN and the sheet record, keeps both handles in
// s_setup and fills the fields. Key notices act at once, and the close command writes the fields
// back through those handles, relying on the row found at opening. The closed notice releases what
// is still open; the write-back may already have closed the sheet record, which is why its handle
// goes back to -1.
enum { FORM_LIST = 1, FORM_CARD = 2 };
constexpr int CMD_COPY_NAMES = 1, CMD_CLOSE = 100, CMD_COMPARE = 212, CMD_CHANGED = 3;
constexpr int DIMMED = 9;

struct SetupState {
    int screen = -1; // S_SCREEN of the sheet's database, on the screen's row
    int pap = -1;    // the sheet record
    // Counts the change notices; above 0 it makes the list close refit the column widths.
    int changes = 0;
};
SetupState s_setup;

void ClosePap()
{
    if (s_setup.pap > 0)
        db_close(s_setup.pap);
    s_setup.pap = -1;
}

void ShowCompare(int on)
{
    int state = on ? FLD_STATE_ENABLED : FLD_STATE_DISABLED;
    FldSetState("ｲﾒｰｼﾞｻｲｽﾞ", state);
    FldSetState("比較イメージパス", state);
    FldSetTextColor("PATHMSG", on ? 0 : DIMMED);
    FldSetTextColor("比較イメージフォルダ", on ? 0 : DIMMED);
}

void Opened(int form)
{
    s_setup = SetupState();
    const char *code = form == FORM_CARD ? "201" : "101";
    s_setup.screen = db_open(ShtDataFolder(), ShtDataDb(), "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
    // The search also sets the row that the write-back later rewrites. When it fails the screen
    // still opens, after the message.
    if (s_setup.screen > 0 && db_search(s_setup.screen, code, "SCRCODE") != 0)
        MsgInfo("", "スクリーン定義“%s”がありません。", code);
    int screen = s_setup.screen;
    int pitch = screen > 0 ? db_getint(screen, "SCRLPCH") : 0;
    s_setup.pap = ShtOpenTable("TESK_PAP", "");
    if (form == FORM_LIST) {
        // A stored 0 is shown as 24 here, a heading height of 0 as 1 further down, and a card
        // image size below 1 as 73. Closing the screen stores the shown figure.
        FldSetInt("行送り", pitch == 0 ? 24 : pitch);
        FldSetInt("行数", screen > 0 ? db_getint(screen, "LINCNT") : 0);
        FldSetInt("タイトル向き", screen > 0 ? db_getint(screen, "COMPORT") : 0);
        int reader = screen > 0 ? db_getint(screen, "READER") : 0;
        FldSetInt("タイトル高さ", reader == 0 ? 1 : reader);
        if (s_setup.pap > 0 && db_search(s_setup.pap, "0001", "ＯＣＲコード") == 0) {
            FldSetText("商品番号項目", db_getstr(s_setup.pap, "商品番号項目"));
            FldSetText("顧客番号項目", db_getstr(s_setup.pap, "顧客番号項目"));
            FldSetInt("一覧表項目種別", db_getint(s_setup.pap, "一覧表項目種別"));
        }
    } else {
        int compare = 0;
        if (s_setup.pap > 0 && db_search(s_setup.pap, ShtCurrentCode(), "ＯＣＲコード") == 0) {
            compare = db_getint(s_setup.pap, "画面の形式");
            // A stored 2 is shown as 0 and so leaves the comparison fields disabled.
            compare = compare == 2 ? 0 : compare;
            FldSetInt("ｲﾒｰｼﾞ比較修正", compare);
            FldSetInt("比較イメージパス", db_getint(s_setup.pap, "比較イメージパス"));
        }
        FldSetText("比較イメージフォルダ", g_reading.outputFolder);
        int size = screen > 0 ? db_getint(screen, "LINCNT") : 0;
        FldSetInt("ｲﾒｰｼﾞｻｲｽﾞ", size < 1 ? 73 : size);
        ShowCompare(compare);
        FldSetInt("行送り", pitch);
    }
}

// The list layout written back: 0, or 1 when column widths were adjusted and the screen stays open.
int CloseList(int fields)
{
    int screen = s_setup.screen;
    if (screen <= 0)
        return 0;
    db_setint(screen, "SCRLPCH", FldGetInt("行送り"));
    db_setint(screen, "LINCNT", FldGetInt("行数"));
    (void)db_rewrite(screen);
    int direction = FldGetInt("タイトル向き"), height = FldGetInt("タイトル高さ");
    int storedHeight = db_getint(screen, "READER");
    int adjusted = 0;
    // The height is compared with 0 read as 1 on both sides, so a stored 0 that was shown as 1
    // does not count as a change.
    if (direction != db_getint(screen, "COMPORT") ||
        (height == 0 ? 1 : height) != (storedHeight == 0 ? 1 : storedHeight) || s_setup.changes > 0) {
        db_setint(screen, "COMPORT", direction);
        db_setint(screen, "READER", height);
        (void)db_rewrite(screen);
        ShtSetHeadingSettings(height < 1 ? 1 : height, direction); // the widths are fitted to the new headings
        adjusted = fields > 0 ? ShtFitColumnWidths(fields) : 0;
    } else if (fields > 0) {
        (void)db_exec(fields, "update S_FIELD set FLDSMSU=2 where SCRCODE='101' and FLDSMSU<=1");
    }
    // Leaves before the sheet record is written and closed. The next close command passes through
    // here again and stores the item names once no width needs adjusting.
    if (adjusted > 0) {
        LstSetHandled();
        (void)LstRefresh();
        MsgInfo("",
                "「横幅」(列幅)の調整を行いました。\n画面を閉じる場合は、もう一度、終了ボタンをクリックしてください。");
        return 1;
    }
    if (s_setup.pap > 0 && db_search(s_setup.pap, "0001", "ＯＣＲコード") == 0) {
        // One buffer serves both names, so the first read is held to SHT_NAME_SIZE and the second
        // may use all of it.
        char text[SHT_CUSTOMER_ITEMS_SIZE];
        FldGetText("商品番号項目", text, SHT_NAME_SIZE);
        db_setstr(s_setup.pap, "商品番号項目", text);
        FldGetText("顧客番号項目", text, sizeof text);
        db_setstr(s_setup.pap, "顧客番号項目", text);
        db_setint(s_setup.pap, "一覧表項目種別", FldGetInt("一覧表項目種別"));
        (void)db_rewrite(s_setup.pap);
    }
    ClosePap();
    return 0;
}

void CloseCard()
{
    // The card settings belong to the shown page's record, whereas the list settings are kept in
    // that of page "0001".
    if (s_setup.pap > 0 && db_search(s_setup.pap, ShtCurrentCode(), "ＯＣＲコード") == 0) {
        db_setint(s_setup.pap, "画面の形式", FldGetInt("ｲﾒｰｼﾞ比較修正"));
        db_setint(s_setup.pap, "比較イメージパス", FldGetInt("比較イメージパス"));
        (void)db_rewrite(s_setup.pap);
    }
    ClosePap();
    if (s_setup.screen > 0) {
        db_setint(s_setup.screen, "LINCNT", FldGetInt("ｲﾒｰｼﾞｻｲｽﾞ"));
        db_setint(s_setup.screen, "SCRLPCH", FldGetInt("行送り"));
        (void)db_rewrite(s_setup.screen);
    }
}

void Notified(int form)
{
    int command = ScrLastKey();
    int fields = LstTableByKey('8');
    if (command == CMD_COMPARE) {
        ShowCompare(FldGetInt("ｲﾒｰｼﾞ比較修正"));
    } else if (command == CMD_CHANGED) {
        s_setup.changes++;
    } else if (command == CMD_COPY_NAMES && fields > 0) {
        (void)ShtCopyColumn(fields, "FLDTITLE", "FLDNAME", 0);
    } else if (command == CMD_CLOSE) {
        // Rows without a name are removed before the layout is written, so the width fitting works
        // on named columns only.
        if (fields > 0)
            (void)db_exec(fields, form == FORM_CARD
                                      ? "delete from S_FIELD where SCRCODE='201' and (FLDNAME is null or FLDNAME='')"
                                      : "delete from S_FIELD where SCRCODE='101' and (FLDNAME is null or FLDNAME='')");
        if (form == FORM_LIST)
            (void)CloseList(fields);
        else
            CloseCard();
    }
}
} // namespace

void OcrReadSetupNotice(UINT message, int form)
{
    switch (message) {
    case SCRM_OPENED:
        Opened(form);
        break;
    case SCRM_NOTIFY:
        Notified(form);
        break;
    case SCRM_CLOSED:
        // Does nothing when the close command has already released the record; it matters when the
        // screen closes without that command.
        ClosePap();
        if (s_setup.screen > 0)
            db_close(s_setup.screen);
        s_setup = SetupState();
        break;
    default:
        break;
    }
}
