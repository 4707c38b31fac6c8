// The frame list, the order lists, the move lists with the move of items to the other page and the
// renumbering of their codes, and the printed list of the read items.
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_view.h"
#include "ocr/sheet/sht_state.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "output/rpt.h"
#include "ocr/design/sht_list_cols.h"
#include "ocr/design/sht_frames.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Codes are one family character and three digits, so 999 is the highest number a family can hold
// on one page. Both the next code and the room left for a move are worked out against it.
constexpr int FAMILY_LAST = 999;
// Set by ShtOpenOrderList once its type is accepted and read back through ShtOrderListType; 0
// until an order list has been asked for.
int s_orderType = 0;

bool BindFld(int listMode)
{
    return LstBind(ShtDataFolder(), ShtDataDb(), "TESK_FLD", ShtDataKind(), "TESKDATA", "TESK_FLD", 0, listMode) == 0;
}

// Opens a TESK_FLD list narrowed to the shown page. BindFld and ShtSetListColumns must have run
// before it. A negative slot means the open failed, and the controls prepared for the list are
// dropped here, so callers need no cleanup of their own.
int OpenFld(int key, const char *title, int editMode, int topRow, const char *pattern, const std::string &condition)
{
    // The condition goes in as an argument of "%s", not as the format, because it may hold an item
    // name with a percent sign in it.
    LstSetCondition("%s", condition.c_str());
    LstAddWhere("ＯＣＲコード", ShtCurrentCode());
    LstOpenArgs a = {nullptr, key, 2, topRow, -1, -1, 20, 8, editMode, 1, 1, 0, pattern, title, 0, 0};
    int slot = LstOpen(a);
    if (slot < 0)
        CtlDropOpen();
    return slot;
}

// The page code as a quoted literal's content.
std::string Literal(const char *value)
{
    // Twice the text size leaves room for a value in which every byte has to be doubled by
    // escaping. When the escaping fails the result is empty, never a half-escaped literal.
    char escaped[2 * SHT_TEXT_SIZE + 2] = "";
    return DbEscapeLiteral(escaped, sizeof escaped, value) == 0 ? escaped : "";
}

// There are just two pages: "0001" gives "0002", and any other current code gives "0001".
const char *OtherPage() { return strcmp(ShtCurrentCode(), "0001") == 0 ? "0002" : "0001"; }

void FocusSheet()
{
    HWND sheet = ScrWindow(SCRW_OCR);
    if (sheet && IsWindowVisible(sheet))
        SetFocus(sheet);
}
} // namespace

int ShtOrderListType() { return s_orderType; }

void ShtOpenFrameList()
{
    if (!BindFld(0))
        return;
    // The kind is set before the list opens, since the reading window reads it while a key '6'
    // list is open.
    ShtSetListKind(6);
    CtlAddLabel("囲 み 枠", "囲み枠", 8, 0, 3, 0, 8, 0);
    CtlAddLabel("配 列（繰り返し）", "配列", 40, 0, 3, 0, 8, 0);
    static const ShtListColumn COLUMNS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"タイトル枠", "線種", DB_TEXT, 2, 4, 'K', 0, 'S', 0, "", "無,実,点"},
        {"横幅", "横幅", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"高さ", "高さ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｘ座標", "Ｘ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"Ｙ座標", "Ｙ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"配列開始", "開始", DB_SHORT, 3, 4, 'N', 0, 'R', 0, "行枠の開始番号", ""},
        {"配列個数", "行数", DB_SHORT, 3, 4, 'N', 0, 'R', 0, "行枠の数", ""},
        {"配列行間", "行間", DB_SHORT, 3, 4, 'N', 0, 'R', 0, "行枠と行枠の間隔", ""},
        {"しきい値", "印字位置", DB_SHORT, 4, 8, 'N', 0, 'S', 0, "番号を印字する位置", "1=枠の左,2=枠内の中心"},
    };
    // Frames share the T001 to T999 codes with the text items. What makes a row a frame here is
    // the condition below: a width and a height of at least 1, so a T row with either at 0 is not
    // listed.
    ShtSetListColumns(COLUMNS, sizeof COLUMNS / sizeof COLUMNS[0]);
    (void)OpenFld('6', "囲み枠一覧", 4, 4, "2222211212000000,範囲指定入力(205)",
                  "領域コード>='T001' and 領域コード<='T999' and 横幅>=1 and 高さ>=1");
}

void ShtOpenOrderList(int type)
{
    // Any other type returns before the focus, the stored type or the list binding is touched.
    if (type != 1 && type != 2)
        return;
    FocusSheet();
    s_orderType = type;
    if (!BindFld(4))
        return;
    static const ShtListColumn FIELDS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"領域名", "項　目　名", DB_TEXT, 30, 20, 'K', 0, 'L', 0, "", ""},
        {"タイトル", "タ イ ト ル (質 問 項 目)", DB_TEXT, 200, 90, 'K', 0, 'L', 0, "", ""},
        {"文字色", "文字色", DB_TEXT, 2, 6, 'X', 0, 'S', 0, "", "黒,青,赤,紫,緑,水,黄"},
    };
    static const ShtListColumn TEXTS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"重ね文字", "テ　キ　ス　ト", DB_TEXT, 255, 120, 'K', 0, 'L', 0, "", ""},
        {"タイトル", "タイトル", DB_TEXT, 200, 20, 'K', 0, 'L', 0, "", ""},
        {"サイズ", "ｻｲｽﾞ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"文字数", "文字数", DB_SHORT, 6, 6, 'N', 0, 'R', 0, "", ""},
        {"横幅", "横幅", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"高さ", "高さ", DB_SHORT, 4, 4, 'N', 0, 'R', 0, "", ""},
        {"文字色", "文字色", DB_TEXT, 2, 6, 'X', 0, 'S', 0, "", "黒,青,赤,紫,緑,水,黄"},
    };
    // The column table must be in place before OpenFld runs. The two types differ in columns,
    // title and code family, while both lists open under key '7'.
    if (type == 1)
        ShtSetListColumns(FIELDS, sizeof FIELDS / sizeof FIELDS[0]);
    else
        ShtSetListColumns(TEXTS, sizeof TEXTS / sizeof TEXTS[0]);
    int slot = type == 1 ? OpenFld('7', "記入欄並び順変更", 3, 4, "2222200000003000",
                                   "((領域コード>='0001' and 領域コード<='0999') or 領域コード='$$$$')")
                         : OpenFld('7', "テキスト項目並び順変更", 3, 4, "2222200000003000",
                                   "((領域コード>='T001' and 領域コード<='T999') or 領域コード='$$$$')");
    // OpenFld returns a negative slot on failure; there is then no list whose first row could be
    // marked.
    if (slot >= 0)
        ShtMarkFirstRowMovable(slot);
}

const char *ShtMoveMessage()
{
    // The wording depends on two things: twoSheet chooses between sheet numbers and front/back,
    // and the shown page chooses the direction. With twoSheet set and page "0001" shown, the text
    // names the second sheet; without it, the same page names the back.
    bool first = strcmp(ShtCurrentCode(), "0001") == 0;
    if (g_reading.twoSheet)
        return first ? "「移動」欄にチェックされた項目を「２枚目」に移動します"
                     : "「移動」欄にチェックされた項目を「１枚目」に移動します";
    return first ? "「移動」欄にチェックされた項目を「裏面」に移動します"
                 : "「移動」欄にチェックされた項目を「表面」に移動します";
}

void ShtOpenMoveList(int type)
{
    if (type != 1 && type != 2)
        return;
    // Marks left by a move list that was closed without moving would move those items too.
    int t = ShtOpenTable("TESK_FLD", "");
    if (t < 0)
        return;
    // Only rows of the shown page that still carry a mark are written; the other page is left
    // alone. If the update fails the list is not opened, as old marks could then be moved together
    // with the new ones.
    int rc = db_exec(t, ("update TESK_FLD set \"表面裏面\"=0 where \"ＯＣＲコード\"='" + Literal(ShtCurrentCode()) +
                         "' and \"表面裏面\"<>0")
                            .c_str());
    // Closed before the result is looked at, so the handle is released on both paths.
    db_close(t);
    if (rc != 0)
        return;
    if (!BindFld(0))
        return;
    // The picture button that starts the move, above the grid.
    int button = CtlAdd("", "IDOU", 3, 3, 0, 0, 0, 7, CTL_TYPE_BUTTON, 1, 8, 21, 'I', 0, 1, 4, 0, 0, "", "");
    if (CtlEntry *e = CtlAt(button)) {
        StrCopy(e->join, sizeof e->join, "RESPECT.BMP");
        e->frameKind = CTL_FRAME_ICON;
    }
    CtlAddLabel(ShtMoveMessage(), "MSG1", 8, 0, 3, 0, 8, 0);
    // The mark column is the only one with lock 0. The code, name and title are there to recognise
    // the item and cannot be edited, and the same holds for the text columns below.
    static const ShtListColumn FIELDS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"表面裏面", "移動", DB_SHORT, 1, 4, 'c', 0, 'C', 0, "", "●,×"},
        {"領域名", "項　目　名", DB_TEXT, 30, 20, 'K', 0, 'L', 1, "", ""},
        {"タイトル", "タ イ ト ル", DB_TEXT, 200, 62, 'K', 0, 'L', 1, "", ""},
    };
    static const ShtListColumn TEXTS[] = {
        {"領域コード", "No.", DB_TEXT, 4, 4, 'X', 0, 'L', 1, "", ""},
        {"表面裏面", "移動", DB_SHORT, 1, 4, 'c', 0, 'C', 0, "", "●,×"},
        {"重ね文字", "メ ッ セ ー ジ", DB_TEXT, 255, 62, 'K', 0, 'L', 1, "", ""},
        {"タイトル", "タ イ ト ル", DB_TEXT, 200, 20, 'K', 0, 'L', 1, "", ""},
    };
    // Type 1 lists the '0' family and type 2 the 'T' family, the same split
    // ShtMoveFieldsToOtherSide makes when it collects the marked rows.
    if (type == 1) {
        ShtSetListColumns(FIELDS, sizeof FIELDS / sizeof FIELDS[0]);
        // The key item stays on its page: never listed, whatever its name holds.
        std::string key = Literal(ShtKeyItemName());
        (void)OpenFld(':', "記入欄・チェック欄移動", 4, 5, "2222200000000000",
                      "((領域コード>='0001' and 領域コード<='0999' and 領域名<>'" + key + "') or 領域コード='$$$$')");
    } else {
        ShtSetListColumns(TEXTS, sizeof TEXTS / sizeof TEXTS[0]);
        (void)OpenFld(':', "テキスト項目移動", 4, 5, "2222200000000000",
                      "((領域コード>='T001' and 領域コード<='T999') or 領域コード='$$$$')");
    }
}

// Finds the last row of the family in code order and counts one up from it; gaps further down are
// not reused. With 0001, 0002 and 0012 on the page the code becomes "0013". On success the handle
// stays open and the caller must close it, also when the code comes back empty.
int ShtNextCodeOnPage(const char *page, char *code, char family)
{
    code[0] = '\0';
    int t = ShtOpenTable("TESK_FLD",
                         "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\">='%c001' and "
                         "\"領域コード\"<='%c999'",
                         Literal(page).c_str(), family, family);
    if (t < 0)
        return -1;
    // No last row to stand on means the family has no codes on this page yet, so numbering starts
    // at 001.
    if (db_endpos(t, "\"領域コード\"") != 0) {
        snprintf(code, SHT_CODE_SIZE, "%c001", family);
        return t;
    }
    char last[SHT_CODE_SIZE];
    StrCopy(last, sizeof last, db_getstr(t, "領域コード"));
    // The family character is skipped before the conversion, so "T999" and "0999" both give 999.
    // The code stays empty then, which ShtMoveFieldsToOtherSide reads as no room at all.
    if (atoi(last + 1) >= FAMILY_LAST)
        return t; // full: no code
    StrIncDigits(last);
    StrCopy(code, SHT_CODE_SIZE, last);
    return t;
}

// Walks the family in code order beside a counter and rewrites each row whose code differs: 0001,
// 0003, 0004 become 0001, 0002, 0003. An empty family is left as it is and gives 0.
int ShtRenumberFamily(char family)
{
    int t = ShtOpenTable("TESK_FLD",
                         "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\">='%c001' and "
                         "\"領域コード\"<='%c999'",
                         Literal(ShtCurrentCode()).c_str(), family, family);
    if (t < 0)
        return -1;
    char counter[SHT_CODE_SIZE];
    snprintf(counter, sizeof counter, "%c001", family);
    int result = 0;
    // The ascending order matters. With distinct codes the counter never runs ahead of the row
    // being read, so a new code cannot collide with one that a later row still holds.
    for (int rc = db_toppos(t, "\"領域コード\""); rc == 0; rc = db_nread(t)) {
        // Rows that already have the right code are not written, so a family without gaps causes
        // no updates.
        if (strcmp(db_getstr(t, "領域コード"), counter) != 0) {
            db_setstr(t, "領域コード", counter);
            if (db_rewrite(t) != 0) {
                result = -1;
                break;
            }
        }
        StrIncDigits(counter);
    }
    db_close(t);
    return result;
}

// The INSERT that copies one row of the shown page to the other page under a new code, every column by
// name from the table's own columns; "%1" and "%2" stand for the new and the old code.
static std::string CopyStatement(int table, const std::string &shown)
{
    // Both the table name and the column names are quoted for the kind of database in use. If
    // quoting fails the statement comes back empty, and the move treats that as a failure before
    // it starts a transaction.
    int kind = ShtDataKind();
    char quoted[DB_QUOTED_SIZE], name[DB_QUOTED_SIZE];
    if (DbQuoteIdent(name, sizeof name, kind, "TESK_FLD") != 0)
        return "";
    std::string columns, values;
    // Field numbers start at 1. Taking the columns from the table itself means that a column added
    // to TESK_FLD is copied without a change here.
    for (int n = 1; n <= db_fldcount(table); n++) {
        const char *column = db_fldname(table, n);
        if (DbQuoteIdent(quoted, sizeof quoted, kind, column) != 0)
            return "";
        columns += (n > 1 ? "," : "") + std::string(quoted);
        // A column normally selects itself. Three are replaced: the page becomes the other page,
        // the item code becomes the placeholder for the new code, and the mark becomes 0 so that
        // the copy does not arrive marked for another move.
        std::string value = quoted;
        if (strcmp(column, "ＯＣＲコード") == 0)
            value = "'" + Literal(OtherPage()) + "'";
        else if (strcmp(column, "領域コード") == 0)
            value = "'%1'";
        else if (strcmp(column, "表面裏面") == 0)
            value = "0";
        values += (n > 1 ? "," : "") + value;
    }
    return std::string("insert into ") + name + " (" + columns + ") select " + values + " from " + name +
           " where \"ＯＣＲコード\"='" + Literal(shown.c_str()) + "' and \"領域コード\"='%2'";
}

// Takes the template by value, so the caller can fill the same statement again for the next row.
// Both placeholders must be present: replace throws when find has no match, so an empty statement
// must not be passed in.
static std::string WithCodes(std::string sql, const char *next, const std::string &old)
{
    sql.replace(sql.find("%1"), 2, next);
    sql.replace(sql.find("%2"), 2, Literal(old.c_str()));
    return sql;
}

int ShtMoveFieldsToOtherSide(int table, int type)
{
    // An unchanged list has no new marks, so there is nothing to do and this counts as success.
    if (!LstIsChanged() || table <= 0)
        return 0;
    char family = type == 2 ? 'T' : '0';
    // The page code is copied once, so the select, the copy statement and the delete all work on
    // the same page.
    std::string shown = ShtCurrentCode();
    // The marked rows of the family, read from the table itself before anything is written: the list's own
    // table holds only the rows it pages through, and the delete below takes every marked row.
    std::vector<std::string> codes;
    int marked = ShtOpenTable("TESK_FLD",
                              "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"表面裏面\"=1 and "
                              "\"領域コード\">='%c001' and \"領域コード\"<='%c999'",
                              Literal(shown.c_str()).c_str(), family, family);
    if (marked < 0)
        return -1;
    for (int rc = db_toppos(marked, "\"領域コード\""); rc == 0; rc = db_nread(marked))
        codes.push_back(db_getstr(marked, "領域コード"));
    db_close(marked);
    // A changed list with no marked row of this family is also a success, and neither page is
    // touched.
    if (codes.empty())
        return 0;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    char next[SHT_CODE_SIZE];
    int target = ShtNextCodeOnPage(OtherPage(), next, family);
    if (target < 0) {
        SetCursor(previous);
        return -1;
    }
    // The free codes from next up to 999, both included: next "0998" gives 999 - 998 + 1 = 2, for
    // 0998 and 0999. An empty next means the family is full, so the room is 0.
    int room = next[0] ? FAMILY_LAST - atoi(next + 1) + 1 : 0;
    // Checked before the transaction begins, so a move that does not fit is refused whole instead
    // of stopping halfway.
    if ((int)codes.size() > room) {
        db_close(target);
        SetCursor(previous);
        MsgInfo("", "移動先の項目が%d個を超えるため、移動できません。（移動できる項目：%d個）", FAMILY_LAST, room);
        return -1;
    }
    // Copies and the delete in one transaction on one connection: a failure leaves both pages as they were.
    std::string copy = CopyStatement(target, shown);
    // An empty copy statement fails here without starting a transaction. The copies, the delete
    // and the commit all use target, because they must share one connection to succeed or fail
    // together.
    int result = !copy.empty() && db_begintran(target) == 0 ? 0 : -1;
    // The codes were collected in ascending order and next rises by one for each copy, so the
    // moved items keep their relative order. With next "0013", the marked 0002 and 0005 become
    // 0013 and 0014.
    for (size_t i = 0; i < codes.size() && result == 0; i++) {
        result = db_exec(target, WithCodes(copy, next, codes[i]).c_str()) == 0 ? 0 : -1;
        StrIncDigits(next);
    }
    // Only the marked rows of this page and family go.
    if (result == 0) {
        std::string sql = "delete from TESK_FLD where \"ＯＣＲコード\"='" + Literal(shown.c_str()) +
                          "' and \"表面裏面\"=1 and \"領域コード\">='" + family + "001' and \"領域コード\"<='" +
                          family + "999'";
        // The delete comes after all the copies, as each copy reads its source row from the shown
        // page. It selects by page, mark and family, the same conditions that filled codes.
        result = db_exec(target, sql.c_str()) == 0 ? 0 : -1;
    }
    if (result == 0)
        result = db_commit(target) == 0 ? 0 : -1;
    else
        (void)db_rollback(target);
    db_close(target);
    if (result != 0)
        MsgInfo("", "項目の移動を中止しました。両面とも移動前の状態のままです。");
    (void)db_toppos(table, "\"領域コード\"");
    // Run only after the commit, on a handle of its own. The other page needs no renumbering,
    // since the new rows were added after its last code; only the shown page has gaps to close.
    if (result == 0)
        result = ShtRenumberFamily(family);
    SetCursor(previous);
    return result;
}

// ---- The printed field list ----

namespace
{
// What one scan of the fields finds out for the printed list: which optional columns are needed
// and how wide the text columns must be. The widths start at minimums and only grow. A table of -1
// means nothing is prepared.
struct FieldPrint {
    int table = -1;
    char first[SHT_CODE_SIZE] = "", last[SHT_CODE_SIZE] = "";
    bool classes[3] = {}, anyClass = false, minimum = false, maximum = false, repeat = false, repeatStart = false;
    int nameWidth = 8, conversionWidth = 14, choicesWidth = 20;
};
// Filled by ShtPrepareFieldPrint and read by the heading, the rows and the page loop. The table in
// it stays open between the print settings and the printing, until ShtEndFieldPrint.
FieldPrint s_print;
const char *const CLASS_LABELS[3] = {"数　　字", "数字記号", "大文字英"};

std::string SheetHeading()
{
    // The heading is taken from the row of page "0001" even when the list also prints items of the
    // other page. Without that row it stays empty and the list is printed all the same.
    int pap = ShtOpenTable("TESK_PAP", "");
    std::string heading;
    if (pap > 0 && db_search(pap, "0001", "ＯＣＲコード") == 0) {
        char line[600];
        snprintf(line, sizeof line, "【%s】 %s%s 〔%s-%s〕", db_getstr(pap, "ＯＣＲ用紙名"),
                 db_getstr(pap, "用紙サイズ"), db_getstr(pap, "用紙方向"), db_getstr(pap, "データベースＪ"),
                 db_getstr(pap, "テーブル"));
        heading = line;
    }
    if (pap > 0)
        db_close(pap);
    return heading;
}

struct PrintColumns {
    bool conversion, choices;
};

// Prints the sheet line and the column titles. ItemRow must test the same flags in the same order
// with the same widths, or the cells no longer stand under their titles; change the two together.
void HeadingRow(const std::string &sheet, const PrintColumns &shown)
{
    RptSetFrameStyle(0);
    RptPrintf("%s", sheet.c_str());
    RptNextRow(1);
    RptMoveDown(6);
    RptSetFrameStyle(1);
    char centred[300];
    RptPrintf("%s", "No. ");
    StrCenter(centred, "記入欄名", s_print.nameWidth);
    RptPrintf(" %s ", centred);
    RptMoveRight(2);
    if (s_print.anyClass) {
        for (int c = 0; c < 3; c++)
            if (s_print.classes[c])
                RptWrapCellCsv(4, 2, "%s", CLASS_LABELS[c]);
        RptMoveRight(2);
    }
    for (const char *title : {"桁数", "種別", " 型 ", "編集"})
        RptPrintf("%s", title);
    // The minimum and maximum columns appear only together with the character class columns, and
    // ItemRow repeats this nesting.
    if (s_print.anyClass) {
        if (s_print.minimum)
            RptPrintf("%s", "   最小値   ");
        if (s_print.maximum)
            RptPrintf("%s", "   最大値   ");
    }
    RptMoveRight(2);
    RptPrintf("%s", " Ｘ ");
    RptPrintf("%s", " Ｙ ");
    if (s_print.repeat) {
        RptMoveRight(2);
        if (s_print.repeatStart)
            RptPrintf("%s", "開始");
        RptPrintf("%s", "個数");
        RptPrintf("%s", "行間");
    }
    if (shown.conversion) {
        RptMoveRight(2);
        StrCenter(centred, "変 換 の 条 件", s_print.conversionWidth);
        RptPrintf(" %s ", centred);
    }
    if (shown.choices) {
        RptMoveRight(2);
        StrCenter(centred, "選 択 肢 (重ね文字)", s_print.choicesWidth);
        RptPrintf(" %s ", centred);
    }
    RptNextRow(4);
    RptMoveDown(2);
}

bool IsCheck(int t) { return strcmp(db_getstr(t, "編集"), "ﾁｪｯｸ") == 0; }

// One row of the list; empty cells of the same widths when t is -1.
void ItemRow(int t, const PrintColumns &shown)
{
    bool row = t > 0;
    // Gives an empty string for a filler row, so one set of formats serves both kinds of row and
    // the cell widths stay equal.
    auto text = [&](const char *column) { return row ? db_getstr(t, column) : ""; };
    RptPrintf(" %4s ", text("領域コード"));
    RptPrintf(" %-*s ", s_print.nameWidth, text("領域名"));
    RptMoveRight(2);
    if (s_print.anyClass) {
        const char *flags = text("有効文字種");
        for (int c = 0; c < 3; c++) {
            if (!s_print.classes[c])
                continue;
            // Check fields have no character classes to show, so their cell is blank instead of
            // carrying the "not allowed" sign.
            if (!row || IsCheck(t))
                RptPrintf("%s", "    ");
            else
                RptPrintf("%s", (int)strlen(flags) > c && flags[c] == '1' ? " ● " : " － ");
        }
        RptMoveRight(2);
    }
    // A filler row needs a string format here, since a number would print a 0 in the empty line.
    if (row)
        RptPrintf(" %4d ", db_getint(t, "文字数"));
    else
        RptPrintf(" %4s ", "");
    RptPrintf(" %-4s ", text("全半角"));
    RptPrintf(" %-4s ", text("文字型"));
    RptPrintf(" %-4s ", text("編集"));
    if (s_print.anyClass) {
        if (s_print.minimum)
            RptPrintf(" %-12s ", text("最小値"));
        if (s_print.maximum)
            RptPrintf(" %-12s ", text("最大値"));
    }
    RptMoveRight(2);
    if (row) {
        RptPrintf(" %4d ", db_getint(t, "Ｘ座標"));
        RptPrintf(" %4d ", db_getint(t, "Ｙ座標"));
    } else {
        RptPrintf(" %4s ", "");
        RptPrintf(" %4s ", "");
    }
    if (s_print.repeat) {
        RptMoveRight(2);
        if (s_print.repeatStart)
            RptPrintCountCell(row ? db_getint(t, "配列開始") : 0);
        RptPrintCountCell(row ? db_getint(t, "配列個数") : 0);
        RptPrintCountCell(row ? db_getint(t, "配列行間") : 0);
    }
    if (shown.conversion) {
        RptMoveRight(2);
        RptPrintf(" %-*s ", s_print.conversionWidth, text("変換条件"));
    }
    if (shown.choices) {
        RptMoveRight(2);
        RptPrintf(" %-*s ", s_print.choicesWidth, text("重ね文字"));
    }
    RptNextRow(1);
}
} // namespace

void RptPrintCountCell(int number)
{
    // All three cases fill a cell of the same width, so the columns after it stay aligned.
    if (number == 0)
        RptPrintf(" %4s ", "");
    else if (number == -1)
        RptPrintf(" %4s ", "－");
    else
        RptPrintf(" %4d ", number);
}

void ShtEndFieldPrint()
{
    // Does nothing when no table is open, so it can be called again at any time.
    if (s_print.table > 0)
        db_close(s_print.table);
    s_print.table = -1;
}

int ShtPrepareFieldPrint()
{
    // The earlier table has to be closed before s_print is reset, since the reset overwrites the
    // only copy of its handle.
    ShtEndFieldPrint();
    s_print = FieldPrint();
    int t = ShtOpenTable("TESK_FLD", "select * from TESK_FLD where \"領域コード\">='0001' and \"領域コード\"<='0999' "
                                     "and \"ＯＣＲコード\" in ('0001','0002')");
    if (t < 0)
        return -1;
    if (db_toppos(t, "\"ＯＣＲコード\",\"領域コード\"") != 0) {
        db_close(t);
        return -1;
    }
    StrCopy(s_print.first, sizeof s_print.first, db_getstr(t, "領域コード"));
    const char *key = ShtKeyItemName();
    // db_toppos already stands on the first row, so the loop starts with rc 0 and handles that row
    // before it reads the next.
    for (int rc = 0; rc == 0; rc = db_nread(t)) {
        if (db_getint(t, "配列個数") > 0)
            s_print.repeat = true;
        // Skipped fields do not switch on the class, minimum, maximum or start columns. They are
        // still printed, so their texts count towards the widths below, and a repeat count was
        // already noted above.
        bool skip = IsCheck(t) || (g_reading.spare3 == 2 && key[0] && strcmp(db_getstr(t, "領域名"), key) == 0);
        if (!skip) {
            const char *flags = db_getstr(t, "有効文字種");
            // Stops at the end of a short flag string. Flags "101" switch on the first and third
            // class columns, and anyClass with them.
            for (int c = 0; c < 3 && flags[c]; c++)
                if (flags[c] == '1')
                    s_print.classes[c] = s_print.anyClass = true;
            s_print.minimum = s_print.minimum || db_getstr(t, "最小値")[0];
            s_print.maximum = s_print.maximum || db_getstr(t, "最大値")[0];
            s_print.repeatStart = s_print.repeatStart || db_getint(t, "配列開始") > 0;
        }
        // Widths are counted in bytes, which is also how the "%-*s" cells of ItemRow are padded.
        s_print.nameWidth = std::max(s_print.nameWidth, (int)strlen(db_getstr(t, "領域名")));
        s_print.conversionWidth = std::max(s_print.conversionWidth, (int)strlen(db_getstr(t, "変換条件")));
        s_print.choicesWidth = std::max(s_print.choicesWidth, (int)strlen(db_getstr(t, "重ね文字")));
    }
    // Ordered by the item code alone, so this is the highest code of both pages. It moves the
    // table's position and therefore has to follow the scan.
    if (db_endpos(t, "\"領域コード\"") == 0)
        StrCopy(s_print.last, sizeof s_print.last, db_getstr(t, "領域コード"));
    s_print.table = t;
    return 0;
}

int ShtOpenFieldPrint(HWND notify)
{
    if (ShtPrepareFieldPrint() != 0)
        return -1;
    // The first and last codes found are handed over as the range of the job. If the settings do
    // not open, the prepared table is closed at once; otherwise it stays open for the printing.
    if (PrnOpenJobSettings(notify, 32, 3, "記入欄一覧表印刷", "OK0003", s_print.first, s_print.last, 0) != 0) {
        ShtEndFieldPrint();
        return -1;
    }
    return 0;
}

// Needs a successful ShtPrepareFieldPrint first. It prints from that table and leaves it open, so
// the caller still has to call ShtEndFieldPrint.
int ShtPrintFieldListPage(int mode)
{
    int t = s_print.table;
    if (t <= 0)
        return -1;
    // Two characters switch the optional columns: "10" shows the conversion conditions without the
    // choices, "01" the reverse. With any other length both are left out.
    PrintColumns shown = {strlen(g_prn.prfield) == 2 && g_prn.prfield[0] == '1',
                          strlen(g_prn.prfield) == 2 && g_prn.prfield[1] == '1'};
    int lines = g_prn.line > 0 ? g_prn.line : 20;
    std::string from = Literal(g_prn.sno), to = Literal(g_prn.eno);
    // The chosen range is combined with the fixed 0001 to 0999, so a wider entry cannot bring text
    // items into the list.
    int rc = db_setwhere(t,
                         "where \"ＯＣＲコード\" in ('0001','0002') and \"領域コード\">='%s' and \"領域コード\"<='%s' "
                         "and \"領域コード\">='0001' and \"領域コード\"<='0999'",
                         from.c_str(), to.c_str());
    if (rc != 0 || OutBegin(mode, "") == 0)
        return -1;
    std::string sheet = SheetHeading();
    rc = db_toppos(t, "\"ＯＣＲコード\",\"領域コード\"");
    // One pass per page while rows remain, with cancelling checked before each one. rc carries
    // over from the row loop, so a range without rows prints no page.
    for (int page = 0; rc == 0 && OutAbortIfCancelled() == 0; page++) {
        if (page > 0 && mode == OUT_PRINTER && OutSetupPage() != 0)
            break; // the printer refused the page: the job ends with what it has
        HeadingRow(sheet, shown);
        int n = 0;
        for (; n < lines && rc == 0; n++, rc = db_nread(t)) {
            ItemRow(t, shown);
            // A small gap after every tenth line makes the list easier to follow; the filler loop
            // below continues the same count.
            if ((n + 1) % 10 == 0)
                RptMoveDown(1);
        }
        // Fills the last page with empty rows to the full line count: 25 items at 20 lines give a
        // second page with 5 items and 15 empty rows.
        for (; n < lines; n++) {
            ItemRow(-1, shown);
            if ((n + 1) % 10 == 0)
                RptMoveDown(1);
        }
        OutEndPage();
        // The preview shows only the first page, even when more rows follow.
        if (mode == OUT_PREVIEW)
            break;
    }
    // Reached on every way out of the loop, also after a cancel or a refused page, so each
    // OutBegin that succeeded is matched. The result is 0 in those cases too.
    OutEnd();
    return 0;
}
