// The item list editors over the shown page's TESK_FLD rows and the question table, opened on the list
// window from the reading window's tools, and the reading window's side of them: its tool commands and
// what it does when these lists open, notify, ask to close and close.
#include "ocr/design/sht_lists.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/screen/fkey.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/design/clip.h"
#include "ocr/design/pln.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/screens/scr_set.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_print.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/design/sht_check_list.h"
#include "ocr/design/sht_frames.h"
#include "ocr/design/sht_list_cols.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Set by command 121, returned by ShtMoveListType and passed to ShtMoveFieldsToOtherSide as the
// side's item type. Closing the move list does not clear it, so it keeps the last value until the
// next command 121.
int s_moveType = 0;    // the row of command 121 while its move list is open
// Tells the SCRM_CLOSED branch whether a move was asked for. Unless it holds CMD_MOVE, the sheet
// is not rebuilt when the move list closes.
int s_moveCommand = 0; // the move list's last command

// Values that ScrLastKey returns in the notify handlers. CMD_SPACING is also the command given to
// the 行間設定 button, so the button and the SCRM_NOTIFY test must keep the same number.
enum { CMD_SPACING = 24, CMD_MOVE = 21 };
constexpr int HEADER_ROW = 4; // the header fields stand between the key bar and the grid (top row 6)

// The drop-out colours of the mark list's choice "黒,赤,青" against 印字カラー (1 black, 2 red, 4 blue).
int ColourChoice(int colour) { return colour == 1 ? 1 : colour == 2 ? 2 : colour == 4 ? 3 : 0; }
// The inverse of ColourChoice: a stored 4 is shown as choice 3 and comes back as 4. A stored 3 has
// no choice, is shown as 0 and comes back as 0, which the caller takes as "do not write".
int ChoiceColour(int choice) { return choice == 1 ? 1 : choice == 2 ? 2 : choice == 3 ? 4 : 0; }

// The name is the key by which FldSetTextOn, FldGetText and the like find the field later. The
// locked flag is 1 for fields that are only shown and 0 for the two the mark list stores on
// closing.
void HeaderField(const char *caption, const char *name, int column, int length, int digits, char type, int locked,
                 const char *help = "", const char *list = "")
{
    (void)CtlAdd(caption, name, column, HEADER_ROW, 0, length, digits, 0, type, 0, (unsigned char)locked, 0, 'L', 0, 0,
                 CTL_KIND_ABOVE, 0, 0, help, list);
}

// The sheet record's header of 記入欄一覧 and テキスト項目一覧: display only.
void SheetHeader(int tableWidth)
{
    // Apart from the number, these control names equal the column names of TESK_PAP, so
    // OnListOpened can use one string for both the field and the column. Renaming one here would
    // leave it unfilled.
    HeaderField("No.", "ＯＣＲコード", 2, 4, 4, CTL_TYPE_HALF, 1);
    HeaderField("ＯＣＲシート名", "ＯＣＲ用紙名", 8, 40, 60, CTL_TYPE_FULL, 1);
    HeaderField("サイズ", "用紙サイズ", 50, 6, 4, CTL_TYPE_FULL, 1, "", "Ａ４,Ａ５,Ｂ４,Ｂ５,Ｂ６,葉書");
    HeaderField("向き", "用紙方向", 58, 4, 2, CTL_TYPE_FULL, 1, "", "縦,横");
    HeaderField("横", "横間隔", 64, 4, 2, CTL_TYPE_DIGITS, 1, "", " 1, 2, 3, 4, 5, 6, 7, 8, 9,10,(10)");
    HeaderField("縦", "縦間隔", 70, 4, 2, CTL_TYPE_DIGITS, 1, "", " 1, 2, 3, 4, 5, 6, 7, 8, 9,10,(10)");
    HeaderField("テーブル名", "テーブル", 76, 20, tableWidth, CTL_TYPE_HALF, 1);
}

// Kind is 1 fields, 2 texts, 3 marks, 4 notes, 5 questions. The handlers for the opened, notify,
// query-close and closed messages branch on it through ShtListKind, since the lists share the
// caller key '6'.
bool Bind(const char *table, const char *section, int kind, int listMode)
{
    ShtSetListKind(kind);
    return LstBind(ShtDataFolder(), ShtDataDb(), table, ShtDataKind(), "TESKDATA", section, 0, listMode) == 0;
}

// The extra condition and the shown page, then the list opened; a refused open drops its controls.
int Open(const char *title, int rows, int charWidth, int editMode, int topRow, const char *pattern,
         const char *condition, bool page)
{
    // The condition goes in as an argument to "%s", not as the format itself, so a percent sign in
    // it would not be read as a conversion.
    LstSetCondition("%s", condition);
    // The TESK_FLD lists are narrowed to the shown page here. The question list passes false,
    // because it works on a table of its own that is filled after opening.
    if (page)
        LstAddWhere("ＯＣＲコード", ShtCurrentCode());
    // The '6' is the caller key: ShtListOwnerMessage recognises the list's messages by it and
    // LstTableByKey('6') finds its table. Both must change together with it.
    LstOpenArgs a = {nullptr, '6', 2, topRow, -1, -1, rows, charWidth, editMode, 1, 1, 0, pattern, title, 0, 0};
    int slot = LstOpen(a);
    if (slot < 0)
        CtlDropOpen();
    return slot;
}

// The TESK_PAP row of page "0001" on an open table; -1 when missing (the layer told why on a failure).
int OpenSheetRecord()
{
    int t = ShtOpenTable("TESK_PAP", "");
    if (t < 0)
        return -1;
    if (db_search(t, "0001", "ＯＣＲコード") != 0) {
        db_close(t);
        return -1;
    }
    // The table stays open and positioned on the found row, so the caller can read, set and
    // rewrite columns at once. The caller must close it with db_close on every path.
    return t;
}

void FocusSheet()
{
    HWND sheet = ScrWindow(SCRW_OCR);
    // A missing or hidden sheet window is left alone, so the focus stays where it is.
    if (sheet && IsWindowVisible(sheet))
        SetFocus(sheet);
}
} // namespace

int ShtMoveListType() { return s_moveType; }

void ShtOpenFieldList()
{
    if (!Bind("TESK_FLD", "TESK_FLD", 1, 4))
        return;
    SheetHeader(30);
    // The first string is the database column and the second the heading shown, and they often
    // differ: 少数部桁数 appears as 最大数, 網掛け as 外枠, 背景色 as 位置. Other lists show the same column under
    // yet another heading. The array is static, so the pointer handed on stays valid after this
    // function returns.
    static const ShtListColumn COLUMNS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"領域名", "項　目　名", DB_TEXT, 30, 20, 'K', 0, 'L', 0, "書き込みを行う項目(フィールド)の名前", ""},
        {"タイトル", "タイトル（質問）", DB_TEXT, 200, 30, 'K', 0, 'L', 0, "", ""},
        {"タイトル位置", "位置", DB_TEXT, 4, 4, 'X', 0, 'S', 0, "",
         "←=左側に表示,↑=上側に表示,→=右側に表示,↓=下側に表示,×=表示しない"},
        // The column is text: the toggle shows and writes "有" or "無", never a number.
        {"タイトル枠", "枠", DB_TEXT, 4, 2, 'X', 0, 'S', 0, "", "無,有"},
        {"サイズ", "ｻｲｽﾞ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"全半角", "文字種", DB_TEXT, 4, 6, 'K', 0, 'S', 0, "", "全角,半角"},
        {"文字数", "文字数", DB_SHORT, 6, 6, 'N', 0, 'R', 0, "", ""},
        {"文字型", "型", DB_TEXT, 4, 4, 'K', 0, 'S', 0, "データの型", "文字,数値"},
        {"編集", "編集", DB_TEXT, 4, 4, 'X', 0, 'L', 0, "", "左詰,０埋,Ｂ除,右詰,ﾁｪｯｸ,BMAP"},
        {"タイプ", "認識", DB_TEXT, 4, 4, 'X', 0, 'L', 0, "", "一括"},
        {"横幅", "横幅", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"高さ", "高さ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｂサイズ", "空き", DB_SHORT, 3, 4, 'N', 0, 'R', 0, "", ""},
        {"少数部桁数", "最大数", DB_SHORT, 3, 6, 'N', 0, 'R', 0,
         "いくつまでのチェックを許すかを設定 (複数チェック不可＝1)", ""},
        {"空白不可", "記入漏れ", DB_SHORT, 1, 8, 'N', 0, 'R', 0, "記入漏れチェック", "1=空白許可,2=空白不可"},
        {"マーク型", "形式", DB_SHORT, 1, 4, 'c', 18, 'C', 0, "", ""},
        {"しきい値", "しきい値", DB_SHORT, 4, 8, 'N', 0, 'R', 0,
         "チェック(マーク)の濃度のしきい値を設定（値が小さいほど認識しやすい 1～100）", ""},
        {"Ｘ座標", "Ｘ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｙ座標", "Ｙ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"配列開始", "配列開始", DB_SHORT, 3, 8, 'N', 0, 'R', 0, "", ""},
        {"配列個数", "配列個数", DB_SHORT, 3, 8, 'N', 0, 'R', 0, "", ""},
        {"配列行間", "配列行間", DB_SHORT, 3, 8, 'N', 0, 'R', 0, "", ""},
        {"配列番号", "配列番号", DB_SHORT, 3, 8, 'N', 0, 'R', 0, "", ""},
        {"最小値", "最　小　値", DB_TEXT, 20, 10, 'X', 0, 'L', 0, "書き込みを許す最小の値", ""},
        {"最大値", "最　大　値", DB_TEXT, 20, 10, 'X', 0, 'L', 0, "書き込みを許す最大の値", ""},
        {"変換条件", "変 換 の 条 件", DB_TEXT, 255, 20, 'K', 0, 'L', 0,
         "読み取ったデータを変換して書き込む場合の条件（例：1=男,2=女)", ""},
        {"重ね文字", "選 択 肢 の 内 容", DB_TEXT, 255, 60, 'X', 0, 'L', 0, "", ""},
        {"選択肢フォント", "ﾌｫﾝﾄ", DB_TEXT, 2, 4, 'X', 0, 'L', 0, "", "Ｍ=明朝,Ｇ=ゴシック,PM=Ｐ明朝,PG=Ｐゴシック"},
        {"網掛け", "外枠", DB_SHORT, 1, 4, 'c', 12, 'C', 0, "", ""},
        {"背景色", "位置", DB_TEXT, 2, 4, 'X', 0, 'S', 0, "選択肢を印字する位置（マーク内に印字する場合は“Ｍ”）",
         "↑=上側に印字,→=右側に印字,←=左側に印字,↓=下側に印字,Ｃ=中央に印字(ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ用),Ｍ=マーク型　("
         "ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ用),"
         "×=印字しない,(7)"},
        {"有効文字種", "認識対象文字種", DB_TEXT, 12, 14, 'X', 0, 'L', 0, "", ""},
        {"参照テーブル", "参照テーブル", DB_TEXT, 40, 10, 'X', 0, 'L', 0, "", ""},
        {"キー項目名", "キー項目名", DB_TEXT, 40, 10, 'X', 0, 'L', 0, "", ""},
        {"取得項目名", "取得項目名", DB_TEXT, 40, 10, 'X', 0, 'L', 0, "", ""},
        {"書込項目名", "書込項目名", DB_TEXT, 40, 10, 'X', 0, 'L', 0, "", ""},
        {"アイコン", "アイコン", DB_TEXT, 100, 10, 'X', 0, 'L', 0, "", ""},
        {"種別", "種別", DB_TEXT, 4, 4, 'X', 0, 'L', 0, "", ""},
        {"入力許可", "入力", DB_TEXT, 2, 4, 'X', 0, 'L', 0, "", ""},
        {"重複", "重複", DB_TEXT, 1, 4, 'X', 0, 'L', 0, "", ""},
        {"文字種別", "文字種別", DB_TEXT, 8, 10, 'X', 0, 'L', 0, "", "Ｍ=明朝,Ｇ=ゴシック"},
        {"文字太", "：", DB_SHORT, 2, 2, 'N', 0, 'R', 0, "", ""},
        {"文字色", "文字色", DB_TEXT, 2, 6, 'X', 0, 'S', 0, "", "黒,青,赤,紫,緑,水,黄,白"},
        {"行文字数", "文字数／行", DB_SHORT, 4, 10, 'N', 0, 'R', 0, "", ""},
    };
    ShtSetListColumns(COLUMNS, sizeof COLUMNS / sizeof COLUMNS[0]);
    // Codes are compared as text, which works because they have a fixed width of four: '0001' to
    // '0999' sort in number order and 'T001' falls outside. The outer parentheses keep the "or"
    // together beside the page condition that Open adds; without them '$$$$' rows of other pages
    // could come in.
    int slot = Open("記入欄一覧", 30, 7, 3, 6, "2222223212003000",
                    "((領域コード>='0001' and 領域コード<='0999') or 領域コード='$$$$')", true);
    // The slot is negative when the open was refused, and then there is no list to mark.
    if (slot >= 0)
        ShtMarkFirstRowMovable(slot);
}

void ShtOpenTextList()
{
    if (!Bind("TESK_FLD", "TESK_FLD", 2, 4))
        return;
    LstSetCodeBefore("T000"); // text items share the table with the read items "0001".."0999"
    SheetHeader(20);
    // The same table as the field list, read with other meanings: 重ね文字 is the text itself here,
    // 文字太 is headed ﾌｫﾝﾄ and マーク型 is headed 塗込. A change to such a column's type or width must be
    // weighed against both lists.
    static const ShtListColumn COLUMNS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"重ね文字", "テ　キ　ス　ト", DB_TEXT, 255, 60, 'K', 0, 'L', 0, "", ""},
        {"タイトル", "タイトル", DB_TEXT, 200, 20, 'K', 0, 'L', 0, "", ""},
        {"タイトル位置", "位置", DB_TEXT, 4, 4, 'X', 0, 'S', 0, "",
         "←=左側に表示,↑=上側に表示,→=右側に表示,↓=下側に表示,×=表示しない"},
        {"タイトル枠", "枠", DB_TEXT, 2, 2, 'K', 0, 'R', 0, "", "無,実,点"},
        {"サイズ", "ｻｲｽﾞ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"文字数", "文字数", DB_SHORT, 6, 6, 'N', 0, 'R', 0, "", ""},
        {"横幅", "横幅", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"高さ", "高さ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｘ座標", "Ｘ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｙ座標", "Ｙ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"種別", "種別", DB_TEXT, 4, 4, 'X', 0, 'L', 0, "", ""},
        {"文字太", "ﾌｫﾝﾄ", DB_SHORT, 2, 4, 'N', 0, 'R', 0, "", ""},
        {"入力許可", "入力", DB_TEXT, 2, 4, 'X', 0, 'L', 0, "", ""},
        {"マーク型", "塗込", DB_SHORT, 1, 4, 'N', 0, 'R', 0, "", ""},
        {"配列開始", "配列開始", DB_SHORT, 3, 8, 'N', 0, 'R', 0, "", ""},
        {"配列個数", "配列個数", DB_SHORT, 3, 8, 'N', 0, 'R', 0, "", ""},
        {"配列行間", "配列行間", DB_SHORT, 3, 8, 'N', 0, 'R', 0, "", ""},
        {"文字色", "文字色", DB_TEXT, 2, 6, 'X', 0, 'S', 0, "", "黒,青,赤,紫,緑,水,黄,白"},
    };
    ShtSetListColumns(COLUMNS, sizeof COLUMNS / sizeof COLUMNS[0]);
    (void)Open("テキスト項目一覧", 30, 7, 3, 6, "2222222212003000",
               "((領域コード>='T001' and 領域コード<='T999') or 領域コード='$$$$')", true);
}

void ShtOpenMarkList()
{
    // The print colour state follows the sheet record before the list shows its colour.
    int pap = OpenSheetRecord();
    // Without a sheet record the colour state is left as it was and the list still opens.
    if (pap > 0) {
        // Reset first, so that a colour left from before does not survive if the record supplies
        // none.
        ShtSetPrintColour(0);
        (void)ShtLoadPrintColour(pap);
        db_close(pap);
    }
    if (!Bind("TESK_FLD", "TESK_FLD", 3, 0))
        return;
    // The fixed text of the format takes 61 bytes at two bytes for a Japanese character, so the 80
    // extra bytes hold it and the terminator beside a folder of up to MAX_PATH. snprintf cuts
    // anything longer.
    char candidate[MAX_PATH + 80];
    snprintf(candidate, sizeof candidate, "FILEDLG,読み取ったデータを出力するデータベース名,,*.mdb,%s\\data",
             ScrWorkFolder());
    HeaderField("No.", "ＯＣＲコード", 2, 4, 4, CTL_TYPE_HALF, 1);
    // Unlocked, unlike the number before it: what is typed here and in 出力テーブル名 goes into the sheet
    // record in OnMarkListQueryClose.
    HeaderField("出力データベース名", "データベース", 8, 40, 100, CTL_TYPE_HALF, 0,
                "読み取った内容を出力するデータベース名（フォルダ名も含む）", candidate);
    // Right of the database's file button, which its field shows with the focus.
    HeaderField("出力テーブル名", "テーブル", 52, 19, 30, CTL_TYPE_HALF, 0, "読み取った内容を出力するテーブル名");
    // The drop-out colour's three choices stand one under another, as tall as the caption and field rows
    // together: the group begins on the caption row, its label beside it, and ends above the grid's headings.
    CtlAddLabel("ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ", "COLORMSG", 74, 0, HEADER_ROW - 1, 0, 8, 0);
    (void)CtlAdd("", "ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ", 88, HEADER_ROW - 1, 0, 13, 66, 7, CTL_TYPE_RADIO, 1, 0, 0, 'S', 0, 0, CTL_KIND_FT,
                 0, 0, "マークシートは“赤”か“青”を選んでください。", "黒,赤,青");
    // The button exists only when db_ctredt returns nonzero. Pressing it comes back as SCRM_NOTIFY
    // with CMD_SPACING and runs ShtAdjustQuestionY on this list's table.
    if (db_ctredt())
        (void)CtlAdd("行間設定", "GYOKAN", 102, HEADER_ROW, 0, 10, 0, 0, CTL_TYPE_BUTTON, 0, 0, CMD_SPACING, 'S', 0, 0,
                     CTL_KIND_STANDARD, 0, 0, "", "");
    static const ShtListColumn COLUMNS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"領域名", "項 目 名", DB_TEXT, 30, 20, 'K', 0, 'L', 1, "書き込みを行う項目(フィールド)の名前", ""},
        {"文字数", "ﾏｰｸ数", DB_SHORT, 4, 6, 'N', 0, 'R', 0, "選択肢(マーク)の数", ""},
        {"Ｂサイズ", "空き", DB_SHORT, 3, 4, 'N', 0, 'S', 0, "マーク(チェック)欄とマーク(チェック)欄の間隔〔単位：㎜〕",
         " 3, 4, 5, 6, 7, 8, 9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,(8)"},
        {"少数部桁数", "最大数", DB_SHORT, 3, 6, 'N', 0, 'R', 0,
         "いくつまでのマーク(チェック)を許すかを設定 (複数マーク不可＝1)", ""},
        {"空白不可", "記入漏れ", DB_SHORT, 1, 8, 'N', 0, 'R', 0, "記入が必須の欄は“2”", "1=空白許可,2=空白不可"},
        {"しきい値", "しきい値", DB_SHORT, 4, 8, 'N', 0, 'R', 0,
         "マーク(チェック)の濃度のしきい値を設定（値が小さいほど認識しやすい 1～100）", ""},
        {"重ね文字", "選 択 肢 の 内 容", DB_TEXT, 255, 60, 'X', 0, 'L', 0, "", ""},
        {"背景色", "位置", DB_TEXT, 2, 4, 'X', 0, 'S', 0, "選択肢を印字する位置（マーク内に印字する場合は“Ｍ”）",
         "Ｍ=マーク型(ドロップアウトカラー用),↑=上側に印字,→=右側に印字,←=左側に印字,×=印字しない,(5)"},
        {"サイズ", "文字ｻｲｽﾞ", DB_SHORT, 4, 8, 'N', 0, 'R', 0, "", ""},
        {"文字色", "文字色", DB_TEXT, 2, 6, 'X', 0, 'S', 0, "選択肢や質問の文字の色", "黒,青,赤,紫,緑,水,黄"},
        {"Ｘ座標", "Ｘ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｙ座標", "Ｙ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
    };
    // The condition below takes only rows whose 編集 is 'ﾁｪｯｸ', and leaves out check rows whose しきい値
    // is -1. Those rows still appear in the field list, which does not test either column.
    ShtSetListColumns(COLUMNS, sizeof COLUMNS / sizeof COLUMNS[0]);
    (void)Open("マーク欄一覧", 20, 8, 4, 6, "2222211212000000,範囲指定入力(205)",
               "領域コード>='0001' and 領域コード<='0999' and 編集='ﾁｪｯｸ' and しきい値<>-1", true);
}

// Notes share the codes T001 to T999 with the text items and are told apart by size: a row belongs
// here when both 横幅 and 高さ are zero or less. Giving a note a width or height elsewhere takes it
// out of this list, while the text list shows it either way.
void ShtOpenNoteList()
{
    if (!Bind("TESK_FLD", "TESK_FLD", 4, 0))
        return;
    static const ShtListColumn COLUMNS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"重ね文字", "説　明　文", DB_TEXT, 255, 86, 'K', 0, 'L', 0, "", ""},
        {"サイズ", "文字ｻｲｽﾞ", DB_SHORT, 2, 8, 'N', 0, 'R', 0, "", ""},
        {"文字数", "文字数／行", DB_SHORT, 4, 10, 'N', 0, 'R', 0,
         "シートの説明文の幅(１行の文字数)を半角の文字数で設定してください。", ""},
        {"文字色", "文字色", DB_TEXT, 2, 6, 'X', 0, 'S', 0, "説明文の文字の色", "黒,青,赤,紫,緑,水,黄"},
        {"Ｘ座標", "Ｘ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｙ座標", "Ｙ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
    };
    ShtSetListColumns(COLUMNS, sizeof COLUMNS / sizeof COLUMNS[0]);
    (void)Open("説明文等一覧", 20, 8, 4, 4, "2222211212000000,範囲指定入力(205)",
               "領域コード>='T001' and 領域コード<='T999' and 横幅<=0 and 高さ<=0", true);
}

void ShtOpenQuestionList()
{
    // Rows left from an earlier opening go: the table is made empty from its layout when the list opens.
    (void)db_droptbl(ShtDataFolder(), ShtDataDb(), ShtTableOf("TESK_SMN"));
    // The table name goes through ShtTableOf, as in the drop above, while the layout section keeps
    // the plain name. The rows are put in by ShtExportQuestions once the list is open and taken
    // back by ShtImportQuestions when it asks to close.
    if (!Bind(ShtTableOf("TESK_SMN"), "TESK_SMN", 5, 0))
        return;
    static const ShtListColumn COLUMNS[] = {
        {"質問コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"項目名", "項 目 名", DB_TEXT, 30, 20, 'K', 0, 'L', 1, "", ""},
        {"質問内容", "質　問　内　容", DB_TEXT, 200, 100, 'K', 0, 'L', 0, "", ""},
        {"行文字数", "文字数／行", DB_SHORT, 4, 10, 'N', 0, 'R', 0,
         "シートの質問の幅(１行の文字数)を全角の文字数で設定してください。", ""},
    };
    ShtSetListColumns(COLUMNS, sizeof COLUMNS / sizeof COLUMNS[0]);
    (void)Open("質問内容一覧", 20, 8, 4, 4, "2222211112000000,範囲指定入力(205)", "", false);
}

int ShtAdjustQuestionY(int table)
{
    // Asked before the transaction begins, so no transaction stays open while the user decides.
    if (MsgYesNo("", "Ｙ座標の調整を行います。") != IDYES)
        return -1;
    // With a spacing of 5 the step is 40. If the first question then stands at Y 100, the second
    // goes to 140 and the third to 180.
    int step = 8 * ShtGuideSpacing().down;
    int rows = 0, y0 = 0;
    // Nothing has been changed yet, so this exit needs neither a rollback nor a refresh.
    if (db_begintran(table) != 0)
        return -1;
    std::string failed;
    // The order of 領域コード decides which question is first and how the others follow, whatever their
    // present Y positions.
    for (int rc = db_toppos(table, "領域コード"); rc == 0; rc = db_nread(table)) {
        // Four bytes are the two characters 質問 in Shift-JIS, so 質問1 and 質問２ both match. Other rows
        // are skipped and take up no step.
        if (strncmp(db_getstr(table, "領域名"), "質問", 4) != 0)
            continue;
        // The first match only supplies the base position and is not rewritten. The increment has
        // already happened, so at the second match rows is 2 and the offset is one step.
        if (rows++ == 0) {
            y0 = db_getint(table, "Ｙ座標");
            continue;
        }
        db_setint(table, "Ｙ座標", y0 + (rows - 1) * step);
        if (db_rewrite(table) != 0) {
            // The code is taken before the rollback, while the table still stands on the failing
            // row. The string also serves as the failure flag after the loop.
            failed = db_getstr(table, "領域コード");
            break;
        }
    }
    // One failed row undoes the rows already moved. The rollback comes before the message, so the
    // transaction does not wait for the user to close the box.
    if (!failed.empty()) {
        (void)db_rollback(table);
        MsgInfo("", "Ｙ座標の調整を中止しました。領域コード“%s”を書き込めません。", failed.c_str());
        LstRefresh();
        return -1;
    }
    if (db_commit(table) != 0) {
        LstRefresh();
        return -1;
    }
    LstRefresh();
    return 0;
}

// ---- The reading window's side ----

int ShtListCommand(int command, int row, int editing)
{
    switch (command) {
    case 121:
        if (!editing || (row != 1 && row != 2))
            return 0;
        s_moveType = row;
        // Cleared before the list opens, so that a command from an earlier move list cannot cause
        // a rebuild when this one closes.
        s_moveCommand = 0;
        ShtOpenMoveList(row);
        return 1;
    case 123:
        if (!editing || (row != 1 && row != 2))
            return 0;
        row == 1 ? ShtOpenFieldList() : ShtOpenTextList();
        return 1;
    case 133:
        if (!editing || (row != 1 && row != 2))
            return 0;
        ShtOpenOrderList(row);
        return 1;
    case 134:
        // While editing, the row is ignored and the check list opens. Outside editing the row
        // picks one of five tools, and an unknown row returns 0 as not handled.
        if (editing) {
            (void)ShtOpenCheckList(); // a failure has told why
            return 1;
        }
        switch (row) {
        case 1:
            ShtOpenMarkList();
            return 1;
        case 2:
            ShtOpenQuestionList();
            return 1;
        case 3:
            ShtOpenNoteList();
            return 1;
        case 4:
            ShtOpenFrameList();
            return 1;
        case 5:
            ClipOpen();
            return 1;
        default:
            return 0;
        }
    case 135:
        if (!editing)
            return 0;
        (void)ShtOpenFieldPrint(ScrWindow(SCRW_DOVI_READ));
        return 1;
    default:
        return 0;
    }
}

namespace
{
void OnListOpened()
{
    FocusSheet();
    int slot = LstSlot();
    // This is the fixed code of the sheet record, the one OpenSheetRecord looks up, and not the
    // code of the page whose rows are listed.
    FldSetTextOn(slot, "ＯＣＲコード", "0001");
    // The question list has no sheet header to fill. Its emptied table gets its rows here, which
    // has to wait until the list is open and LstTableByKey can find the table.
    if (ShtListKind() == 5) {
        (void)ShtExportQuestions(LstTableByKey('6'));
        return;
    }
    int pap = OpenSheetRecord();
    if (pap < 0)
        return;
    if (ShtListKind() == 1 || ShtListKind() == 2) {
        for (const char *name : {"ＯＣＲ用紙名", "用紙サイズ", "用紙方向", "テーブル"})
            FldSetTextOn(slot, name, db_getstr(pap, name));
        FldSetIntOn(slot, "縦間隔", db_getint(pap, "縦間隔"));
        FldSetIntOn(slot, "横間隔", db_getint(pap, "横間隔"));
    } else if (ShtListKind() == 3) {
        // The control is named データベース but the column is データベースＪ, so this pair cannot go through a
        // loop over shared names. OnMarkListQueryClose writes back with the same pairing.
        FldSetTextOn(slot, "データベース", db_getstr(pap, "データベースＪ"));
        FldSetTextOn(slot, "テーブル", db_getstr(pap, "テーブル"));
        FldSetIntOn(slot, "ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ", ColourChoice(db_getint(pap, "印字カラー")));
    }
    db_close(pap);
}

// The mark list's header into the sheet record and the reading state; the close is refused when it cannot
// be stored.
void OnMarkListQueryClose()
{
    char database[SCR_PATH_SIZE] = "", table[SHT_TEXT_SIZE] = "";
    FldGetText("データベース", database, sizeof database);
    FldGetText("テーブル", table, sizeof table);
    // Trimmed before the test, so a table name made of blanks counts as empty. An empty name skips
    // the name check and is stored as it is.
    StrTrim(database, 0), StrTrim(table, 0);
    if (table[0] && FldCheckTableName(table, "出力テーブル名") != 0) {
        // Of the exits here, this one alone marks the message as handled to keep the list open. A
        // missing sheet record or a failed rewrite returns without it.
        LstSetHandled();
        return;
    }
    int pap = OpenSheetRecord();
    if (pap < 0) {
        MsgInfo("", "シートの設定が登録されていないため、出力先を保存できません。");
        return;
    }
    int colour = ChoiceColour(FldGetInt("ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ"));
    if (colour)
        db_setint(pap, "印字カラー", colour); // 緑, which the choice lacks, stays as stored
    db_setstr(pap, "データベースＪ", database);
    db_setstr(pap, "テーブル", table);
    if (db_rewrite(pap) != 0) {
        db_close(pap); // the layer told why; the list closes all the same
        return;
    }
    // Read back from the record just written, so the colour in use matches the stored one. It must
    // come before db_close, since it reads through the open table.
    ShtSetPrintColour(0);
    (void)ShtLoadPrintColour(pap);
    db_close(pap);
    // The reading state changes only after the rewrite has succeeded, so it does not run ahead of
    // the sheet record.
    StrCopy(g_reading.outputTable, sizeof g_reading.outputTable, table);
    // Splits the path into folder and bare name: C:\out\result.mdb gives C:\out and result. A name
    // without a separator leaves the folder empty, and OnListClosed then skips the input screen.
    std::string path = database, folder, name = path;
    size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos)
        folder = path.substr(0, slash), name = path.substr(slash + 1);
    // Searched after the folder has been cut off, so a dot in a folder name does no harm. Only the
    // last extension goes: a.b.mdb becomes a.b.
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    StrCopy(g_reading.outputDb, sizeof g_reading.outputDb, name.c_str());
    StrCopy(g_reading.outputFolder, sizeof g_reading.outputFolder, folder.c_str());
}

void OnListClosed()
{
    // Rows added in the field or text list become whole items before the sheet shows them.
    if (ShtListKind() == 1 || ShtListKind() == 2)
        (void)PlnCompleteListRows(ShtListKind() == 1 ? '0' : 'T');
    (void)ShtRebuildScreen(ShtSheetSlot(), 1);
    // The input screen depends on the output folder, database and table that OnMarkListQueryClose
    // stored just before. If one of them is empty there is nothing to check against, and the step
    // is left out.
    if (ShtListKind() == 3 && g_reading.outputFolder[0] && g_reading.outputDb[0] && g_reading.outputTable[0]) {
        // The rebuild runs only when the check returns nonzero, and the message appears only when
        // the rebuild returns 1.
        if (ShtCheckInputScreen(2, 2) != 0 && ShtRebuildInputScreen(1) == 1)
            MsgInfo("", "「一覧表形式画面」の更新を中止しました。");
    }
    // Done last, because the rebuild and the message box above may move the focus.
    FocusSheet();
}

// The names of columns 32 to 35 become SQL identifiers of the master look-up: checked when typed.
void CheckReferenceCell()
{
    // Of the lists here, only the field list has these four columns.
    if (ShtListKind() != 1)
        return;
    char name[LST_COLNAME_SIZE + 8] = "";
    FldGetName("/CUR", name, sizeof name);
    static const struct {
        const char *column, *label;
    } NAMES[] = {{"参照テーブル", "参照テーブル"},
                 {"キー項目名", "キー項目名"},
                 {"取得項目名", "取得項目名"},
                 {"書込項目名", "書込項目名"}};
    for (const auto &n : NAMES) {
        size_t length = strlen(n.column);
        // The current cell's name is expected to be the column name followed by digits, such as
        // キー項目名12. Requiring a digit after the name keeps a longer column name with the same
        // beginning from matching.
        if (strncmp(name, n.column, length) != 0 || !isdigit((unsigned char)name[length]))
            continue;
        char value[CTL_VALUE_SIZE] = "";
        FldGetText("/CUR", value, sizeof value);
        StrTrim(value, 0);
        // An empty cell is accepted, so a look-up name can be cleared.
        if (!value[0])
            return;
        if (FldCheckTableName(value, n.label) != 0)
            LstRefuseEdit();
        return;
    }
}

int OnMoveListNotify()
{
    // Recorded before the checks below, so a move that is declined or finds nothing marked still
    // leaves CMD_MOVE here. Closing the list then rebuilds the sheet, unless another command has
    // replaced it.
    s_moveCommand = ScrLastKey();
    if (s_moveCommand != CMD_MOVE)
        return 1;
    int table = LstTableByKey(':');
    int marked = 0;
    // Rows with 表面裏面 equal to 1 are the ones marked for moving. If the table is not open the loop
    // does not run, and the count of 0 leads to the same message as an unmarked list.
    for (int rc = table > 0 ? db_toppos(table, "領域コード") : -1; rc == 0; rc = db_nread(table))
        marked += db_getint(table, "表面裏面") == 1 ? 1 : 0;
    if (marked == 0) {
        MsgInfo("", "移動する項目が設定されていません");
        return 1;
    }
    if (MsgYesNo("", "%s", ShtMoveMessage()) != IDYES)
        return 1;
    // The close is posted, not sent, so it is handled after this notification has returned and not
    // in the middle of it. If the move fails, the list stays open.
    if (ShtMoveFieldsToOtherSide(table, s_moveType) == 0)
        PostMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    return 1;
}
} // namespace

// Messages are sorted by key first: 3 for the field print, ':' for the move list, '6' for the list
// editors. The print key is the number 3, not the character, so it cannot collide with '6' (54) or
// ':' (58).
int ShtListOwnerMessage(int key, UINT message, WPARAM wparam, LPARAM lparam)
{
    (void)wparam, (void)lparam;
    // The print settings of the field list (job code 3) report to the window that opened them.
    if (key == SHT_FIELD_PRINT_JOB && (message == SCRM_PRINT || message == SCRM_PREVIEW)) {
        (void)ShtPrintFieldListPage(message == SCRM_PRINT ? 1 : 0);
        return 1;
    }
    if (key == SHT_FIELD_PRINT_JOB && message == SCRM_PRINTCLOSED) {
        ShtEndFieldPrint();
        return 1;
    }
    if (key == ':') {
        switch (message) {
        case SCRM_NOTIFY:
            return OnMoveListNotify();
        case SCRM_CLOSED:
            // The sheet needs redrawing only if a move was asked for; a list that was just looked
            // at closes without a rebuild.
            if (s_moveCommand == CMD_MOVE) {
                (void)ShtRebuildScreen(ShtSheetSlot(), 1);
                if (g_reading.editing)
                    FocusSheet();
            }
            s_moveCommand = 0;
            return 1;
        case SCRM_OPENED:
        case SCRM_QUERYCLOSE:
            return 1;
        default:
            return 0;
        }
    }
    if (key != '6')
        return 0;
    switch (message) {
    case SCRM_OPENED:
        OnListOpened();
        return 1;
    case SCRM_NOTIFY:
        if (ShtListKind() == 3 && ScrLastKey() == CMD_SPACING)
            (void)ShtAdjustQuestionY(LstTableByKey('6'));
        return 1;
    case SCRM_LISTCHECKED:
        CheckReferenceCell();
        return 1;
    // The header fields and the question table are saved at this point, not at SCRM_CLOSED,
    // because both are read through the list while it is still open. The other kinds need no step
    // here.
    case SCRM_QUERYCLOSE:
        if (ShtListKind() == 3)
            OnMarkListQueryClose();
        else if (ShtListKind() == 5)
            (void)ShtImportQuestions(LstTableByKey('6'));
        return 1;
    case SCRM_CLOSED:
        OnListClosed();
        return 1;
    default:
        return 0;
    }
}
