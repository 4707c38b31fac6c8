// The check-field list チェック欄一覧: the page's check fields copied into the work table TESK_LST and shown
// on the list window (key '9'), and its "初 期 化".
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_view.h"
#include "ocr/design/csv_inp.h"
#include "ocr/design/sht_list_cols.h"
#include "ocr/design/sht_check_list.h"
#include <cstdio>
#include <string>

namespace
{
constexpr int CHAR_WIDTH = 8;
constexpr int BUTTON_ROW = 11; // the grid's heading in row 3 and its 7 rows end in row 10

// マーク型 and しきい値 came later to TESK_LST: an older table gets them before it is opened.
void AddLateColumns()
{
    int connection = ShtConnectTable("TESK_LST");
    if (connection <= 0)
        return;
    if (db_colpos(connection, "一覧コード") > 0 && db_colpos(connection, "マーク型") < 0)
        (void)(db_addcol(connection, DB_SHORT, "マーク型", 0) == 0 &&
               db_addcol(connection, DB_SHORT, "しきい値", 0) == 0);
    db_disconn(connection);
}

// The check fields of the page copied into the emptied TESK_LST, in one transaction. true when done; long
// choices (重ね文字２ in use) are reported through longChoices.
bool FillWorkTable(int fields, bool &longChoices)
{
    int list = ShtOpenTable("TESK_LST", "");
    if (list < 0)
        return false;
    bool ok = db_begintran(list) == 0 && db_exec(list, "delete from TESK_LST") == 0;
    char code[8] = "001";
    for (int rc = ok ? db_toppos(fields, "\"領域コード\"") : -1; rc == 0 && ok; rc = db_nread(fields)) {
        db_clear(list);
        db_setstr(list, "一覧コード", code);
        for (const char *column : {"領域名", "タイトル", "重ね文字", "領域コード"})
            db_setstr(list, column, db_getstr(fields, column));
        for (const char *column : {"横幅", "高さ", "Ｂサイズ", "マーク型"})
            db_setint(list, column, db_getint(fields, column));
        db_setint(list, "最大数", db_getint(fields, "少数部桁数"));
        int threshold = db_getint(fields, "しきい値");
        db_setint(list, "しきい値", threshold == 0 ? 10 : threshold);
        longChoices = longChoices || db_getstr(fields, "重ね文字２")[0];
        ok = db_write(list) == 0;
        StrIncDigits(code);
    }
    if (ok)
        ok = db_commit(list) == 0;
    else
        (void)db_rollback(list);
    db_close(list);
    return ok;
}

void Button(const char *caption, const char *name, int column, int row, int width, int code, const char *help)
{
    // A grey face with the caption on it.
    int index = CtlAdd(caption, name, column, row, 0, width, 0, CHAR_WIDTH, CTL_TYPE_BUTTON, 0, 8, code, 'S',
                       CTL_ENABLED, 0, CTL_KIND_FT, 0, 0, help, "");
    if (CtlEntry *e = CtlAt(index))
        e->returnCode = code;
}

// A number of three digits at a column and pixels past it.
void Number(const char *name, int column, int xOffset, int row)
{
    int index = CtlAdd("", name, column, row, 0, 3, 3, CHAR_WIDTH, CTL_TYPE_DIGITS, 0, 0, 0, 'R', 0, 0,
                       CTL_KIND_NO_TITLE, 0, 0, "", "");
    if (CtlEntry *e = CtlAt(index))
        e->xOffset = xOffset;
}
} // namespace

int ShtOpenCheckList()
{
    HWND sheet = ScrWindow(SCRW_OCR);
    if (sheet && IsWindowVisible(sheet))
        SetFocus(sheet);
    char page[2 * SHT_CODE_SIZE + 2];
    if (DbEscapeLiteral(page, sizeof page, ShtCurrentCode()) != 0)
        return -1;
    int fields = ShtOpenTable("TESK_FLD",
                              "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\">='0001' and "
                              "\"領域コード\"<='0999' and \"編集\"='ﾁｪｯｸ'",
                              page);
    if (fields < 0)
        return -1;
    AddLateColumns();
    bool longChoices = false;
    bool filled = FillWorkTable(fields, longChoices);
    db_close(fields);
    if (!filled)
        return -1;
    if (LstBind(ShtDataFolder(), ShtDataDb(), "TESK_LST", ShtDataKind(), "TESKDATA", "TESK_LST", 0, 0) != 0)
        return -1;
    // The buttons stand in the row under the grid: the function-key bar covers the rows above it. A button
    // is two columns wider than its length: each starts two columns past the one before.
    Button("保存して終了", "HOZON", 2, BUTTON_ROW, 14, 24,
           "変更された内容を保存して画面を閉じます（変更内容は、シート設計画面に反映されます）");
    Button("キャンセル", "CANSEL", 18, BUTTON_ROW, 12, 100,
           "変更された内容を破棄して画面を閉じます（変更内容は、シート設計画面に反映されません）");
    Button("CSVから入力", "TXTINP", 32, BUTTON_ROW, 12, 21, "ＣＳＶファイルからの入力を行います");
    Button("初 期 化", "RECDDEL", 46, BUTTON_ROW, 10, 23, "一覧表示されているすべての質問を削除します");
    Button("質問の長さを揃える", "SETUMON", 58, BUTTON_ROW, 18, 22, "");
    // The numbers stand in the blanks of their captions, before the units: a label's text begins a column
    // right of its own, and its blanks are 7 pixels each.
    CtlAddLabel("＜先頭のチェック欄の開始位置＞", "POSMSG1", 2, 0, 13, 0, 8, 0);
    CtlAddLabel("上から      mm　／　左から      mm", "POSMSG2", 2, 0, 14, 0, 8, 0);
    Number("Ｙ座標", 8, 3, 14);
    Number("Ｘ座標", 26, 1, 14);
    CtlAddLabel("＜質問と質問の間隔＞", "POSMSG3", 2, 0, 15, 0, 8, 0);
    CtlAddLabel("行送り      mm", "POSMSG4", 2, 0, 16, 0, 8, 0);
    Number("行送り", 8, 3, 16);
    CtlAddLabel("チ ェ ッ ク 欄", "CHKTTL", 40, 0, 13, 0, 8, 0);
    static const struct {
        const char *name, *text;
    } HELP[] = {
        {"MSG01", "＜ＣＳＶファイルからの入力＞"},
        {"MSG02", "表計算ソフトで作成した質問を“ＣＳＶ（カンマ区切り）”形式で保存するか、"},
        {"MSG03", "テキストエディタで次のように１行に１つの質問を入力してください。"},
        {"MSG04", ""},
        {"MSG05", "例）性別,あなたの性別は？,\"男,女\""},
        {"MSG06", "　　年齢,あなたの年齢は？,\"１０代,２０代,３０代,４０代以上\""},
        {"MSG07", ""},
        {"MSG08", "　　項目名,質問,選択肢（\"で囲む）,改行"},
        {"MSG09", "項目名を省いて「質問,選択肢」の２つでも入力できます。"},
    };
    int row = 14;
    for (const auto &line : HELP)
        CtlAddLabel(line.text, line.name, 40, 0, row++, 0, 8, 0);
    static const ShtListColumn COLUMNS[] = {
        {"一覧コード", "No.", DB_TEXT, 3, 3, 'X', 0, 'L', 1, "", ""},
        // Cells narrower than their texts scroll as typed: the grid stays within a 1024 x 768 screen.
        {"領域名", "項　目　名", DB_TEXT, 30, 12, 'K', 0, 'L', 0, "", ""},
        {"タイトル", "質　問　項　目", DB_TEXT, 200, 38, 'K', 0, 'L', 0, "", ""},
        {"重ね文字", "選　択　肢", DB_TEXT, 255, 19, 'X', 0, 'L', 0, "", ""},
        {"横幅", "横幅", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "チェック欄ひとつの横幅〔単位：㎜〕", ""},
        {"高さ", "高さ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "チェック欄ひとつの高さ〔単位：㎜〕", ""},
        {"Ｂサイズ", "空き", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "チェック欄とチェック欄の間隔〔単位：㎜〕", ""},
        {"最大数", "最大数", DB_SHORT, 6, 6, 'N', 0, 'R', 0,
         "いくつまでのチェックを許可するかを設定 (複数チェック不可＝1)", ""},
        {"マーク型", "形式", DB_SHORT, 1, 4, 'c', 18, 'C', 0, "", ""},
        {"しきい値", "ｼｷｲ値", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
    };
    ShtSetListColumns(COLUMNS, sizeof COLUMNS / sizeof COLUMNS[0]);
    LstOpenArgs a = {nullptr,          '9', 2, 3, 1016, -1, 7, CHAR_WIDTH, 2, 1, 1, 0, "0222211200000000",
                     "チェック欄一覧", 0,   0};
    if (LstOpen(a) < 0) {
        CtlDropOpen();
        return -1;
    }
    for (HWND window : {sheet, ScrWindow(SCRW_DOVI_READ)})
        if (window)
            EnableWindow(window, FALSE);
    if (longChoices)
        MsgInfo("", "ここでは、「選択肢」は、255バイトまでしか表示されませんので、ご注意ください。");
    FldSetFocus("領域名01");
    return 0;
}

int ShtOpenCheckListWithCsv(const char *path)
{
    if (ShtOpenCheckList() != 0)
        return -1;
    CsvInpSetFileName(path);
    return ShtImportQuestionCsv(CsvInpFileName());
}

int ShtDeleteAllQuestions()
{
    int table = LstTableByKey('9');
    if (table <= 0) {
        MsgInfo("", "チェック欄一覧が開かれていません。");
        return -1;
    }
    long count = 0;
    for (int rc = db_toppos(table, "一覧コード"); rc == 0; rc = db_nread(table))
        count++;
    if (count == 0) {
        MsgInfo("", "削除する質問は登録されていません。");
        return -1;
    }
    if (MsgYesNo("", "%ld件の質問のすべてを削除してもよろしいですか？", count) != IDYES)
        return -1;
    int result = 0;
    while (result == 0 && db_toppos(table, "一覧コード") == 0)
        result = db_delete(table);
    LstRefresh();
    LstMarkChanged();
    if (result == 0)
        MsgInfo("", "すべての質問を削除しました。");
    return result;
}
