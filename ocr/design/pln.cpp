// The sheet item editor's panel: the fields of one TESK_FLD row by panel kind (tables below), filled when
// the screen opens, checked when it closes and written back, after which the sheet screen is rebuilt.
// Whether anything changed is found by comparing the fields with what they showed after loading.
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/edit/scr_menu.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/hlp.h"
#include "framework/paint/drw_sheet.h"
#include "framework/screen/fkey.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/design/medit.h"
#include "ocr/design/pln.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/design/pln_int.h"
#include "ocr/run/ocr_text.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

// Lets the user edit one sheet item in a panel and stores the result. PlnOpen settles the panel
// kind, gets the record and builds the controls from the field tables; the SCRM_OPEN message then
// reaches PlnWndProc, where PlnLoad fills the controls and keeps a snapshot. While the panel is
// up, PlnOnCommand keeps dependent fields in step with the choices made. Closing goes through
// PlnClose, which validates, compares with the snapshot, writes the row and tears the panel down
// before the rebuild. The state sits in the single s_panel beside the shared g_pln, and the field
// helpers work on a panel only once PlnLoad has set its slot.
void PlnCloseTable(int table);

namespace
{
// Input kinds of the panel's fields.
enum PlnInput : char {
    IN_HEADING = 'H', // a locked label
    IN_TEXT = 'K',    // any characters
    IN_HALF = 'X',    // single-byte text
    IN_DIGITS = 'N',  // a number in low..high
    IN_RADIO = 'R',   // one choice, value 1..n
    IN_CHECKS = 'C',  // one '0'/'1' per choice
    IN_TOGGLE = 'c',  // cycles through its symbols when clicked
    IN_TOGGLE3 = 't', // the three-state toggle 0, 1, 2
    IN_BUTTON = 'B',  // a push button
    IN_LOCKED = 'L',  // shown, not typed
};

// One row describes one control, and AddField reads its members according to input. Groups take
// their choice lines from list and pass code on to the control, as the button does. For typed
// fields and toggles code is not passed, so a command code given there would have no effect.
struct PlnField {
    const char *name, *caption;
    char input;
    int column, row, length; // length: bytes of a text, characters shown of a number
    int low, high;
    const char *list, *help;
    int code; // return code of a radio group or button
};

constexpr const char *SIZES = " 6, 7, 8, 9,10,11,12,13,14,15,16,17,18,19,20,21,(8)";
constexpr const char *COUNTS = " 1, 2, 3, 4, 5, 6, 7, 8, 9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,(8)";
constexpr const char *WIDTHS = " 3, 4, 5, 6, 7, 8, 9,10,11,12,13,14,15,16,17,18,(8)";
constexpr const char *FONTS = "Ｍ=明　朝,Ｇ=ゴシック";
// Shared by the entry and check panels. The order matters: the radio value is the position, so あり
// is 2, the same number PlnLoadCommon looks for in the column 空白不可 and PlnWriteRow stores.
constexpr const char *BLANKS = "なし(空白許可),あり(空白不可)";
constexpr const char *CLASS_HELP = "出力を行うテーブルの項目(フィールド)の型";

// A field name is also the name of the column in most rows, but not in every one: 字間 is loaded
// from and stored in Ｂサイズ. Renaming a field therefore means checking its Get, Put and Col calls,
// which find it by this string.
const PlnField ENTRY_FIELDS[] = {
    {"TITL_T", "タ  イ  ト  ル", IN_HEADING, 2, 2, 0, 0, 0, "", "", 0},
    {"タイトル", "タイトル", IN_TEXT, 14, 3, 200, 0, 0, "", "", 0},
    {"サイズ", "サイズ", IN_DIGITS, 14, 4, 3, 0, 99, SIZES, "タイトルの文字サイズ", 0},
    {"タイトル位置", "位　置", IN_HALF, 28, 4, 2, 0, 0,
     "←=左側に表示,↑=上側に表示,→=右側に表示,↓=下側に表示,×=表示しない", "タイトルの印字位置", 0},
    {"文字種別", "ﾌｫﾝﾄ", IN_HALF, 40, 4, 2, 0, 0, FONTS, "", 0},
    {"タイトル枠", "枠", IN_TOGGLE, 50, 4, 2, 0, 0, "●,×", "", 0},
    {"YOMI_T", "記　入　欄 （読 み 取 り 領 域）", IN_HEADING, 2, 6, 0, 0, 0, "", "", 0},
    {"領域名", "項目名(ﾌｨｰﾙﾄﾞ名)", IN_TEXT, 20, 7, 30, 0, 0, "", "出力するテーブルの項目名(フィールド名)", 0},
    {"文字数", "文字数", IN_DIGITS, 10, 8, 3, 0, 100, COUNTS, "記入欄の文字数(桁数)", 0},
    {"横幅", "横幅", IN_DIGITS, 22, 8, 3, 2, 999, WIDTHS,
     "記入欄１文字分の横幅〔単位：㎜〕（【認識の単位】が“全長指定”の場合は、記入欄の全長を設定）", 0},
    {"高さ", "高さ", IN_DIGITS, 34, 8, 3, 2, 99, WIDTHS, "記入欄(１文字)の高さ〔単位：㎜〕（４㎜以上を推奨）", 0},
    {"網掛け", "外枠", IN_TOGGLE, 46, 8, 2, 0, 0, "×,●", "", 0},
    {"文字太", "：", IN_TOGGLE, 53, 8, 2, 0, 0, "●,×", "", 0},
    {"字間", "字間", IN_DIGITS, 62, 8, 3, -1, 99, "-1=仕切なし, 0, 1, 2, 3, 4, 5, 6,(8)",
     "文字と文字の間隔〔単位：㎜〕", 0},
    {"最小値", "最  小  値", IN_HALF, 14, 9, 18, 0, 0, "",
     "入力を許す最小の値 ／「項目の型」が“数値型”の場合は、必ず入力してください", 0},
    {"最大値", "最  大  値", IN_HALF, 46, 9, 18, 0, 0, "",
     "入力を許す最大の値 ／「項目の型」が“数値型”の場合は、必ず入力してください", 0},
    {"少数部桁数", "小数", IN_DIGITS, 72, 9, 2, 0, 9, "", "小数点以下の桁数", 0},
    {"変換条件", "変　換　の　条　件", IN_HALF, 20, 10, 200, 0, 0, "",
     "読み取った内容を置き換える条件〔例：1=男,2=女〕／“番号(ｱﾙﾌｧﾍﾞｯﾄ)”や“=”“,”は半角文字", 0},
    {"重ね文字", "重  ね  文  字", IN_HALF, 20, 11, 255, 0, 0,
     "    /  /  =日付 [9999/99/99],  /  /  =日付 [99/99/99],  :  =時間 [99:99]", "記入欄にあらかじめ印字しておく文字",
     0},
    {"タイプ", "【認識の単位】", IN_RADIO, 2, 13, 0, 0, 0, "文字枠,記入欄,  〃,",
     "文字枠＝文字枠単位で認識、記入欄＝記入欄一括で認識", 0},
    {"文字型", "【項目の型】", IN_RADIO, 40, 13, 0, 0, 0, "文字型,数値型", CLASS_HELP, PLN_CMD_CLASS},
    {"全半角", "【出力文字種】", IN_RADIO, 2, 18, 0, 0, 0, "全　角,半　角",
     "テーブルへの出力時の文字の種類 ／「変換の条件」を設定した場合は無効", 0},
    {"編集", "【文字編集】", IN_RADIO, 40, 18, 0, 0, 0, "な　し,空白のゼロ埋め,左側空白削除,右詰め",
     "テーブルへの出力時の文字の編集処理", 0},
    {"空白不可", "【記入漏れﾁｪｯｸ】", IN_RADIO, 2, 23, 0, 0, 0, BLANKS, "記入漏れのチェックの有無", 0},
    {"有効文字種", "【認 識 対 象 文 字 種】", IN_CHECKS, 30, 23, 0, 0, 0,
     "数　　字　〔０１２３４５６７８９〕,数字記号　〔＋－〕,大文字英字〔ＡＢＣＤＥＦＧＨＩＪＫＬ～Ｚ〕",
     "チェックを最小に止めることで、文字認識率を高めることができます", PLN_CMD_VALID},
};

// Some fields here borrow columns that mean something else in the entry panel: 空き lives in Ｂサイズ,
// 最大数 in 少数部桁数, and 複数行指定 in タイプ as "", "Ｘ" or "Ｙ". PlnLoad and PlnWriteCheck must keep the same
// pairing.
const PlnField CHECK_FIELDS[] = {
    {"TITL_T", "タ  イ  ト  ル", IN_HEADING, 2, 2, 0, 0, 0, "", "", 0},
    {"タイトル", "タイトル（質問）", IN_TEXT, 18, 3, 200, 0, 0, "", "", 0},
    {"サイズ", "サイズ", IN_DIGITS, 14, 4, 3, 0, 99, SIZES, "タイトルの文字サイズ", 0},
    {"タイトル位置", "位　置", IN_HALF, 28, 4, 2, 0, 0, "←=左側に表示,↑=上側に表示,×=表示しない", "タイトルの印字位置",
     0},
    {"文字種別", "ﾌｫﾝﾄ", IN_HALF, 40, 4, 2, 0, 0, FONTS, "", 0},
    {"タイトル枠", "枠", IN_TOGGLE3, 50, 4, 2, 0, 0, "", "", 0},
    {"YOMI_T", "チェック欄 （読 み 取 り 領 域）", IN_HEADING, 2, 6, 0, 0, 0, "", "", 0},
    {"領域名", "項目名 (フィールド名)", IN_TEXT, 22, 7, 30, 0, 0, "", "出力するテーブルの項目名(フィールド名)", 0},
    {"文字数", "ﾁｪｯｸ数", IN_DIGITS, 10, 8, 3, 0, 765, COUNTS, "選択肢の数", 0},
    {"横幅", "横幅", IN_DIGITS, 22, 8, 3, 1, 99, WIDTHS, "チェック欄ひとつの横幅〔単位：㎜〕", 0},
    {"高さ", "高さ", IN_DIGITS, 34, 8, 3, 1, 99, WIDTHS, "チェック欄ひとつの高さ〔単位：㎜〕", 0},
    {"空き", "空き", IN_DIGITS, 46, 8, 3, 0, 999,
     " 3, 4, 5, 6, 7, 8, 9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,(8)",
     "チェック欄とチェック欄の間隔〔単位：㎜〕", 0},
    {"網掛け", "外枠", IN_TOGGLE, 58, 8, 2, 0, 0, "", "", 0},
    {"最大数", "最大", IN_DIGITS, 67, 8, 3, 0, 108, "", "いくつまでのチェックを許すかを設定 (複数チェック不可＝1)", 0},
    {"マーク型", "形式", IN_TOGGLE, 10, 9, 2, 0, 0, "", "", 0},
    {"しきい値", "しきい値", IN_DIGITS, 24, 9, 3, -1, 100,
     "-1=認識対象外, 1, 2, 3, 4, 5, 6, 7, 8, 9,10=標準,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,"
     "31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,(15)",
     "チェック(マーク)の濃度のしきい値を設定（値が小さいほど認識しやすい 1～100）", 0},
    {"選択肢フォント", "ﾌｫﾝﾄ", IN_HALF, 46, 10, 2, 0, 0, "Ｍ=明朝,Ｇ=ゴシック,PM=Ｐ明朝,PG=Ｐゴシック",
     "選択肢のフォント", 0},
    {"背景色", "位置", IN_HALF, 60, 10, 2, 0, 0,
     "↑=上側に印字,→=右側に印字,←=左側に印字,↓=下側に印字,Ｃ=中央に印字(ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ用),Ｍ=マーク型　"
     "(ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ用),×=印字しない,(7)",
     "選択肢の内容の印字位置", 0},
    {"重ね文字", "選 択 肢 の 内 容 (印字する内容)", IN_HALF, 34, 11, 765, 0, 0, "",
     "選択肢の区切りは半角のカンマ“,”を入力（「位置」が“Ｍ”以外）", 0},
    {"変換条件", "取 得 す る 内 容", IN_HALF, 34, 13, 765, 0, 0, "〃=選択肢の内容を取得",
     "置き換える条件（例 [男,女]）", 0},
    {"文字型", "【項目の型】", IN_RADIO, 2, 15, 0, 0, 0, "文字型,数値型,文字型（ﾌﾗｸﾞ）", CLASS_HELP, PLN_CMD_CLASS},
    {"空白不可", "【記入漏れﾁｪｯｸ】", IN_RADIO, 30, 15, 0, 0, 0, BLANKS, "記入漏れのチェックの有無", 0},
    {"複数行指定", "【選択肢複数行指定】　　　", IN_RADIO, 2, 19, 0, 0, 0, "な　し,横向き（→）,縦向き（↓）",
     "選択肢(チェック欄)を改行して複数行にする場合に設定", PLN_CMD_ROWS},
    {"配列個数", "行数", IN_DIGITS, 41, 20, 3, 0, 99, "", "", 0},
    {"配列行間", "行間", IN_DIGITS, 53, 20, 3, 0, 99, "", "", 0},
    {"マーク欄編集", "編集", IN_BUTTON, 63, 20, 6, 0, 0, "", "", PLN_CMD_CHOICES},
};
// The key item's panel shows 既存データ in place of 文字型 and 空白不可.
const PlnField KEY_FIELD = {
    "既存データ",
    "【書き込み時に同じ番号が登録されていた場合】",
    IN_RADIO,
    2,
    15,
    0,
    0,
    0,
    "書き込まずに元のデータを残す（処理を中断する）,元のデータに無条件に上書き（処理は中断しない）",
    "書き込みの際に同じコード番号が存在した場合の処理",
    0};

// Three fields differ from the column they stand for: 配列ﾀｲﾄﾙ is kept as a digit character in 重複,
// 番号印字位置 goes to テーブル出力, and 配列番号 is stored one lower than its radio value.
const PlnField REPEAT_FIELDS[] = {
    {"AROW_T", "繰 り 返 し 項 目 設 定", IN_HEADING, 2, 2, 0, 0, 0, "", "", 0},
    {"領域名", "項   目   名", IN_LOCKED, 14, 3, 30, 0, 0, "", "", 0},
    {"配列開始", "開始番号", IN_DIGITS, 14, 4, 3, 0, 999, "", "", 0},
    {"配列個数", "個数", IN_DIGITS, 28, 4, 3, 0, 999, "", "", 0},
    {"配列行間", "行間", IN_DIGITS, 42, 4, 3, 0, 99, "", "", 0},
    {"配列ﾀｲﾄﾙ", "", IN_RADIO, 2, 6, 0, 0, 0, "２行目以降の項目にタイトルを印字する", "", 0},
    {"配列番号", "【項目(欄)番号】", IN_RADIO, 2, 8, 0, 0, 0, "表示(印字)しない,開始番号～,１～,任意設定       ～", "",
     PLN_CMD_VALID},
    {"印字開始番号", "", IN_HALF, 34, 12, 3, 0, 0, "", "", 0},
    {"番号印字位置", "【番号印字位置】", IN_RADIO, 2, 14, 0, 0, 0, "枠の左,枠内の中心", "", 0},
    {"AROW_M", "(設定の内容は､編集モード終了後に反映されます)", IN_HEADING, 2, 18, 0, 0, 0, "", "", 0},
};

// タイトル枠 is a radio group here and so counts from 1 (none, dotted, solid), while the toggle of the
// check panel counts the same three from 0. PlnLoad and PlnWriteText hold the conversion for this
// panel.
const PlnField TEXT_FIELDS[] = {
    {"MSG_T", "メッセージ（タイトル・説明文）", IN_HEADING, 2, 2, 0, 0, 0, "", "", 0},
    {"重ね文字", "内　　容", IN_TEXT, 12, 3, 255, 0, 0, "", "", 0},
    {"サイズ", "サイズ", IN_DIGITS, 12, 4, 3, 0, 99, " 6, 7, 8, 9,10,11,12,13,14,15,16,17,18,19,20",
     "文字のサイズを指定", 0},
    {"文字数", "文字数", IN_DIGITS, 30, 4, 3, 0, 255, "", "複数行にわたる場合に全角の文字数で指定〔１行の場合は“0”〕",
     0},
    {"TITL_T", "囲　み　枠", IN_HEADING, 2, 6, 0, 0, 0, "", "", 0},
    {"タイトル", "枠のタイトル", IN_TEXT, 14, 7, 200, 0, 0, "", "", 0},
    {"タイトル位置", "位　置", IN_HALF, 14, 8, 2, 0, 0,
     "←=左側に表示,↑=上側に表示,→=右側に表示,↓=下側に表示,×=表示しない", "枠に対するタイトルの印字位置", 0},
    {"横幅", "横　幅", IN_DIGITS, 30, 8, 3, 0, 999, "", "枠の横幅〔単位：㎜〕", 0},
    {"高さ", "高　さ", IN_DIGITS, 44, 8, 3, 0, 999, "", "枠の高さ〔単位：㎜〕", 0},
    {"タイトル枠", "【枠の種類】", IN_RADIO, 2, 10, 0, 0, 0, "な  し,点  線,実  線", "", 0},
    {"文字太", "【メッセージのフォント】", IN_RADIO, 2, 15, 0, 0, 0, "ＭＳ明朝,ＭＳゴシック,手書き風(記入例)", "", 0},
    {"マーク型", "", IN_RADIO, 40, 15, 0, 0, 0, "塗込み", "", 0},
};

// Help lines under the fields.
const char *const ENTRY_HELP[] = {
    "※　｢タイトル｣を複数行にする場合は、改行する箇所に半角の“|”([Shift]＋[\\])を付けてください。",
    "※“コード番号”のように、キー(ｲﾝﾃﾞｯｸｽ)になる項目は、必ず、数字のみで構成するようにしてください。",
    "※“コード番号”にあたる項目の場合は、【項目の型】は、必ず“文字型”にチェックしてください。",
    "※【認識の単位】を“記入欄”にチェックした場合、枠内の文字を一括で処理するため、文字間のラインをは",
    "　み出した文字も正しく認識できるようになります。ただし、この場合、空白は読み飛ばされます。",
};
// AddPanelFields passes the number of lines as a literal, 4 here and 5 for the entry panel. A line
// added to either array is not shown until that number is raised as well.
const char *const CHECK_HELP[] = {
    "※　｢形式｣が“レ”で並び番号を取得する場合は、｢取得する内容｣は空白にしてください。",
    "※　｢タイトル｣を複数行にする場合は、改行する箇所に半角の“|”を付けてください。",
    "※“文字型（ﾌﾗｸﾞ）”は、選択肢ごとのチェックの有無を１／０で取得する場合に",
    "　設定してください。(通常のアンケート処理ではこの型は使用しません)",
};

template <size_t N> constexpr int Count(const PlnField (&)[N]) { return (int)N; }

// PlnOpen starts from a fresh copy and PlnReset returns to one. slot stays -1 until PlnLoad runs,
// and both PlnOpen and PlnWndProc take slot >= 0 to mean that a panel is loaded.
struct PlnPanel {
    int table = -1;    // TESK_FLD on the item's row (or a cleared record of a new item)
    int papTable = -1; // the sheet record "0001", for the key item
    int slot = -1;     // the panel's slot
    int sheetSlot = -1;
    bool keyItem = false, wasCheck = false, changedByEditor = false;
    std::map<std::string, std::string> shown; // the fields as loaded
    HWND disabled[2] = {};
};
PlnPanel s_panel;
} // namespace

int PlnKind() { return g_pln.kind; }
void PlnSetKind(int kind) { g_pln.kind = kind; }
int PlnPanelSlot() { return s_panel.slot; }
// Makes PlnChanged report a change even when the fields match the snapshot. PlnLoad clears the
// mark, so it has to be set after the panel has loaded.
void PlnSetChanged() { s_panel.changedByEditor = true; }

// ---- Field access ----

static std::string Get(const char *name)
{
    char text[CTL_VALUE_SIZE] = "";
    CtlGetText(s_panel.slot, name, text, sizeof text);
    return text;
}
// atoi gives 0 for an empty field, so a blank and a typed 0 look the same to callers. The checks
// on 文字数 count on this: count <= 0 covers the blank field too.
static int GetInt(const char *name) { return atoi(Get(name).c_str()); }
static void Put(const char *name, const std::string &text) { CtlPutText(s_panel.slot, name, text.c_str()); }
static void PutInt(const char *name, int value) { Put(name, std::to_string(value)); }
// The column text is copied into a std::string, so callers can hold it across later writes to the
// record. PlnWriteCheck does so with the old タイプ.
static std::string Col(const char *column) { return db_getstr(s_panel.table, column); }
static int ColInt(const char *column) { return db_getint(s_panel.table, column); }
// A field enabled or disabled (CTL_ENABLED, CTL_DISABLED): the control call takes the field states.
static void SetState(const char *name, int state)
{
    // A name that is not on the current panel is passed over silently.
    int index = CtlIndexInSlot(s_panel.slot, name);
    if (index >= 0)
        CtlSetState(index, state == CTL_ENABLED ? FLD_STATE_ENABLED : FLD_STATE_DISABLED);
}

// The position of a word among the words (1-based), 0 when it is none of them.
static int WordChoice(const std::string &word, std::initializer_list<const char *> words)
{
    // For example "Ｂ除" among {"左詰", "０埋", "Ｂ除", "右詰"} gives 3, the radio value of the third
    // choice. The word lists must therefore stand in the order of the choices in the field table.
    int n = 1;
    for (const char *w : words) {
        if (word == w)
            return n;
        n++;
    }
    return 0;
}
// The reverse of WordChoice: choice 2 of {"", "一括", "全長"} gives "一括". A number outside the list,
// such as the 0 of an unset radio, falls back to the first word. The pointer stays valid after the
// list is gone because the callers pass string literals.
static const char *ChoiceWord(int choice, std::initializer_list<const char *> words)
{
    int n = 1;
    for (const char *w : words)
        if (n++ == choice)
            return w;
    return *words.begin();
}

// ---- Building the panel ----

static int AddField(const PlnField &f)
{
    int index = -1;
    switch (f.input) {
    // The label takes its text from caption and its control name from name; the remaining members
    // of the row are not used for a heading.
    case IN_HEADING:
        index = CtlAddLabel(f.caption, f.name, f.column, 0, f.row, 0, 7, 7);
        break;
    case IN_RADIO:
    case IN_CHECKS: {
        // A framed group: the caption inside at the top, one choice a line.
        int choices = 1, longest = (int)strlen(f.caption), start = 0;
        // Counts the choices and finds the longest one in bytes, starting from the length of the
        // caption so that the frame is wide enough for both. A trailing comma counts as one more,
        // empty choice: "文字枠,記入欄,  〃," gives 4. Scanning bytes works because a comma never occurs
        // inside a multi-byte character in Shift_JIS or UTF-8.
        for (int i = 0;; i++) {
            if (f.list[i] == ',' || !f.list[i]) {
                longest = i - start > longest ? i - start : longest;
                start = i + 1;
                if (!f.list[i])
                    break;
                choices++;
            }
        }
        char type = f.input == IN_RADIO ? (char)CTL_TYPE_RADIO : (char)CTL_TYPE_CHECK;
        // The height is 18 for each line plus 8, with one line more when there is a caption. 全半角
        // has a caption and 2 choices, so (2 + 1) * 18 + 8 = 62; 配列ﾀｲﾄﾙ has no caption and 1
        // choice, so 18 + 8 = 26.
        index = CtlAdd(f.caption, f.name, f.column, f.row, 0, longest + 6, (choices + (f.caption[0] ? 1 : 0)) * 18 + 8,
                       7, type, 0, 0, f.code, 'L', CTL_ENABLED, 0, CTL_KIND_NO_TITLE, 0, 0, f.help, f.list);
        break;
    }
    case IN_BUTTON:
        index = CtlAdd(f.caption, f.name, f.column, f.row, 0, f.length, 0, 7, CTL_TYPE_BUTTON, 0, 8, f.code, 'S',
                       CTL_ENABLED, 0, CTL_KIND_FT, 0, 0, f.help, ""); // grey face, the caption on it
        if (CtlEntry *e = CtlAt(index))
            e->returnCode = f.code;
        break;
    case IN_TOGGLE:
    case IN_TOGGLE3:
        // Both toggles are the same control type; the 3 passed for IN_TOGGLE3 is what sets the
        // three-state one apart.
        index = CtlAdd(f.caption, f.name, f.column, f.row, 0, 2, 2, 7, CTL_TYPE_CYCLE, f.input == IN_TOGGLE3 ? 3 : 0, 0,
                       0, 'L', CTL_ENABLED, 0, CTL_KIND_LEFT, 0, 0, f.help, f.list);
        break;
    default: {
        // Numbers become integer controls and IN_TEXT the full type. IN_HALF and IN_LOCKED share
        // the half type, the locked one being created disabled.
        char type = f.input == IN_DIGITS ? CTL_TYPE_INTEGER : f.input == IN_TEXT ? CTL_TYPE_FULL : CTL_TYPE_HALF;
        // The visible width stops at 40 while the full length is still passed on: a タイトル of 200
        // bytes shows 40 at a time.
        int shown = f.length > 40 ? 40 : f.length;
        int digits = f.input == IN_DIGITS ? f.length : f.length;
        index = CtlAdd(f.caption, f.name, f.column, f.row, 0, shown, digits, 7, type, 0, f.input == IN_LOCKED ? 1 : 0,
                       0, f.input == IN_DIGITS ? 'R' : 'L', f.input == IN_LOCKED ? CTL_DISABLED : CTL_ENABLED, 0,
                       f.caption[0] ? CTL_KIND_LEFT : CTL_KIND_NO_TITLE, f.low, f.high, f.help, f.list);
        break;
    }
    }
    return index;
}

static void AddHelpLines(const char *const *lines, int count, int row)
{
    for (int i = 0; i < count; i++) {
        char name[16];
        // The numbered names GMSG01, GMSG02 and so on keep the lines distinct within the panel.
        snprintf(name, sizeof name, "GMSG%02d", i + 1);
        CtlAddLabel(lines[i], name, 2, 0, row + i, 0, 7, 7);
    }
}

static void AddPanelFields(int kind)
{
    CtlAddBmpButton("", "C00", 2, 0, 0, PLN_CMD_CLOSE, CTL_ENABLED, "QUIT_S.BMP", "画面を閉じます", "");
    // These three stand on row 0 whatever the kind. A bitmap item has no branch below, so its
    // panel consists of the close button and these fields.
    const PlnField top[] = {{"領域コード", "No.", IN_LOCKED, 50, 0, 4, 0, 0, "", "", 0},
                            {"Ｘ座標", "Ｘ", IN_LOCKED, 60, 0, 4, 0, 0, "", "", 0},
                            {"Ｙ座標", "Ｙ", IN_LOCKED, 69, 0, 4, 0, 0, "", "", 0}};
    for (const PlnField &f : top)
        AddField(f);
    if (kind == PLN_ENTRY) {
        for (const PlnField &f : ENTRY_FIELDS) {
            int index = AddField(f);
            // The control is looked up by the index AddField has just returned, and only for タイプ;
            // for the other rows e stays null and nothing is adjusted.
            CtlEntry *e = strcmp(f.name, "タイプ") == 0 ? CtlAt(index) : nullptr;
            if (!e)
                continue;
            // 【認識の単位】: the fourth choice is an empty place that cannot be chosen; the third, "  〃", is
            // the whole-length unit, named beside it.
            StrCopy(e->join, sizeof e->join, "   ^");
            CtlAddLabel("(全長指定)", "全長指定", f.column, 67, f.row, 58, 7, 0);
        }
        AddHelpLines(ENTRY_HELP, 5, 28);
    } else if (kind == PLN_CHECK) {
        for (const PlnField &f : CHECK_FIELDS) {
            // Despite its name, keyOnly marks the two fields that a key item does not get.
            // KEY_FIELD takes their place below, on the same row.
            bool keyOnly = strcmp(f.name, "文字型") == 0 || strcmp(f.name, "空白不可") == 0;
            if (!keyOnly || !s_panel.keyItem)
                AddField(f);
        }
        // Since a key item has no 空白不可 field, PlnWriteRow must not rely on reading it and stores 2
        // for key items by itself.
        if (s_panel.keyItem)
            AddField(KEY_FIELD);
        AddHelpLines(CHECK_HELP, 4, 24);
    } else if (kind == PLN_REPEAT) {
        for (const PlnField &f : REPEAT_FIELDS)
            AddField(f);
    } else if (kind == PLN_TEXT) {
        for (const PlnField &f : TEXT_FIELDS)
            AddField(f);
    }
}

static void PlnEnableOwners(bool enable)
{
    // The handles are remembered when disabling, and enabling works on that remembered pair. A
    // window that was not open gives a null handle and is skipped, and enabling without an earlier
    // disabling does nothing.
    if (!enable) {
        s_panel.disabled[0] = ScrWindow(SCRW_OCR);
        s_panel.disabled[1] = ScrWindow(SCRW_DOVI_READ);
    }
    for (HWND w : s_panel.disabled)
        if (w)
            EnableWindow(w, enable ? TRUE : FALSE);
}

static void PlnReset()
{
    // Run this after the owner windows are enabled again: the assignment at the end wipes the
    // remembered handles together with the table numbers and the slot.
    PlnCloseTable(s_panel.table);
    if (s_panel.papTable > 0)
        db_close(s_panel.papTable);
    s_panel = PlnPanel();
}

// The help line stands in a band of its own under the last row, where it covers no field (under its field it
// covered the row below: 最小値 and 最大値 under 横幅); the window grows by the band, within the work area.
static void PlnPlaceHelpBand(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !s->window)
        return;
    int bottom = 0;
    // Finds the lowest edge among the visible controls. Hidden ones and those of the standard kind
    // are left out, as they would push the band too far down.
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++) {
        const CtlEntry *e = CtlAt(i);
        if (e && e->state != CTL_HIDDEN && e->kind != CTL_KIND_STANDARD && e->y + e->height > bottom)
            bottom = e->y + e->height;
    }
    // With the character width of 7 that PlnOpen sets, the band is 14 + 4 + 4 = 22 plus twice
    // HLP_MARGIN.
    int band = 2 * s->charWidth + 4 + 2 * HLP_MARGIN + 4;
    s->helpTop = bottom + 2;
    RECT r, work;
    GetWindowRect(s->window, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int height = r.bottom - r.top + band, top = r.top;
    // A window that would run past the bottom of the work area is moved up, but not above its top.
    // With a work area of 0 to 1040, a height of 900 at top 200 moves to 140, while a height of
    // 1100 starts at 0 and overruns below.
    if (top + height > work.bottom)
        top = work.bottom - height > work.top ? work.bottom - height : work.top;
    SetWindowPos(s->window, nullptr, r.left, top, r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The client height is read back after the resize, since the slot's old value does not include
    // the band. A client rectangle starts at 0, so bottom is the height.
    RECT client;
    GetClientRect(s->window, &client);
    s->clientHeight = client.bottom;
}

// Returns the panel's slot, or -1 when nothing was opened. The argument is its own numbering, not
// the PLN_ kind: 0 takes the kind from the item under the pointer, 1, 2 and 5 ask for an entry,
// text or check field, and 4 asks for the repeat settings of an existing item.
int PlnOpen(int kind)
{
    if (s_panel.slot >= 0)
        return -1; // one panel at a time
    int sheetSlot = ShtSheetSlot();
    ScrSlot *sheet = ScrSlotAt(sheetSlot);
    if (!sheet)
        return -1;
    const CtlEntry *under = CtlAt(g_pln.target);
    if (under && under->kind == CTL_KIND_STANDARD)
        return -1;
    if (g_pln.pointY - sheet->scrollY <= sheet->topBand && !PlnTargetItem(sheetSlot))
        return -1; // the ruler band
    const CtlEntry *item = PlnTargetItem(sheetSlot);
    switch (kind) {
    case 0:
        if (!item)
            return -1;
        // The order of the tests decides. A code starting with 'T' makes a text item whatever its
        // edit letter is; then 'I' means a bitmap and 'C' a check field, and the rest are entry
        // fields.
        g_pln.kind = item->fldCode[0] == 'T' ? PLN_TEXT
                     : item->edit == 'I'     ? PLN_BITMAP
                     : item->edit == 'C'     ? PLN_CHECK
                                             : PLN_ENTRY;
        break;
    case 1:
        g_pln.kind = PLN_ENTRY;
        break;
    case 2:
        g_pln.kind = PLN_TEXT;
        break;
    case 4:
        if (!item)
            return -1;
        g_pln.kind = PLN_REPEAT;
        break;
    case 5:
        g_pln.kind = PLN_CHECK;
        break;
    default:
        return -1;
    }
    // The free slot is looked for before the record is fetched, so this failure has no table to
    // close.
    int panelSlot = ScrFreeSlot();
    if (panelSlot < 0) {
        MsgError("Control", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        return -1;
    }
    int table = PlnPrepareItem(0, "", "", 0, 0);
    if (table < 0)
        return -1;
    // Controls in use plus the panel's own must fit the table; checked before any control is added.
    if (CtlTotal() + 23 >= SCR_CONTROLS) {
        MsgError("Control", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        PlnCloseTable(table);
        return -1;
    }
    // From here on the table belongs to s_panel, and PlnReset closes it. The failures above have
    // to close it themselves or come before it exists.
    s_panel = PlnPanel();
    s_panel.table = table;
    s_panel.sheetSlot = sheetSlot;
    // "ﾁｪｯｸ" is the word PlnWriteCheck stores in 編集, so this tells whether the item was already a
    // check field before the panel opened. PlnLoad and PlnClose use it to notice a key item that
    // is being converted.
    s_panel.wasCheck = strcmp(db_getstr(table, "編集"), "ﾁｪｯｸ") == 0;
    // The test for a non-empty key name comes first: without it, a new item whose 領域名 is still
    // empty would match a sheet that has no key item.
    s_panel.keyItem =
        g_pln.kind == PLN_CHECK && ShtKeyItemName()[0] && strcmp(db_getstr(table, "領域名"), ShtKeyItemName()) == 0;
    if (s_panel.keyItem) {
        s_panel.papTable = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
        // When no row "0001" is found, the record is cleared. Its ＯＣＲコード is then empty, which is
        // how PlnWriteKeyRecord knows that there is no row to rewrite.
        if (s_panel.papTable > 0 && db_toppos(s_panel.papTable, "\"ＯＣＲコード\"") != 0)
            db_clear(s_panel.papTable);
    }
    // The owners are disabled after the last of the early returns, so those leave them usable. The
    // one failure that can still follow, in ScrOpen, enables them again.
    PlnEnableOwners(false);
    ScrSetCharWidth(panelSlot, 7);
    ScrSetCtlHeight(panelSlot, 20);
    ScrSetPitch(panelSlot, 22);
    CtlBeginOpen();
    AddPanelFields(g_pln.kind);
    // Indexed by the PLN_ kind. Kinds without a title of their own have an empty string, which
    // keeps the later entries in their places.
    static const char *const TITLES[] = {"", "記入欄", "テキスト項目", "", "", "繰り返し項目", "チェック欄"};
    // Enter and Tab go through the fields in the order of their tables, which is the order they read in.
    ScrOpenArgs args = {ScrWindow(SCRW_PLN), SCR_CENTRE, 0, 0, 0, 0, 99, 1, 4, -1, TITLES[g_pln.kind]};
    if (ScrOpen(args) != 0) {
        PlnEnableOwners(true);
        PlnReset();
        return -1;
    }
    // s_panel.slot is assigned in PlnLoad and nowhere else, so this line relies on SCRM_OPEN
    // having been handled during ScrOpen. Storing the panel's slot earlier would let commands
    // through before the fields are loaded.
    PlnPlaceHelpBand(s_panel.slot);
    return s_panel.slot;
}

// ---- Loading ----

static void PlnRemember()
{
    // The values are read back through Get, the same way PlnChanged reads them later. If a control
    // shows a value differently from what was put into it, that difference alone does not count as
    // a change.
    s_panel.shown.clear();
    ScrSlot *s = ScrSlotAt(s_panel.slot);
    for (int i = s->firstControl; s && i < s->firstControl + s->controlCount; i++) {
        const CtlEntry *e = CtlAt(i);
        if (e && e->kind != CTL_KIND_STANDARD && e->name[0])
            s_panel.shown[e->name] = Get(e->name);
    }
}

static bool PlnChanged()
{
    // A new item always counts as changed, even with untouched fields, because its row has yet to
    // be written.
    if (s_panel.changedByEditor || g_pln.isNew)
        return true;
    for (const auto &field : s_panel.shown)
        if (Get(field.first.c_str()) != field.second)
            return true;
    return false;
}

static void PlnLoadRows()
{
    // Values 2 and 3 are the horizontal and vertical layouts. For a single row the two fields are
    // emptied and locked, while the columns behind them keep what they hold.
    int rows = GetInt("複数行指定");
    bool several = rows == 2 || rows == 3;
    SetState("配列個数", several ? CTL_ENABLED : CTL_DISABLED);
    SetState("配列行間", several ? CTL_ENABLED : CTL_DISABLED);
    Put("配列個数", several ? Col("配列個数") : "");
    Put("配列行間", several ? Col("配列行間") : "");
}

static void PlnLoadCommon(int kind)
{
    PutInt("文字数", ColInt("文字数"));
    PutInt("サイズ", ColInt("サイズ"));
    Put("タイトル", Col("タイトル"));
    std::string frame = Col("タイトル枠");
    // The entry panel knows a frame or none. The check panel has three states, and an older "有"
    // found there is shown as the dotted one; when the row is next written it is stored as "点".
    if (kind == PLN_ENTRY)
        PutInt("タイトル枠", frame == "有" ? 1 : 0);
    else
        PutInt("タイトル枠", frame == "有" || frame == "点" ? 1 : frame == "実" ? 2 : 0);
    Put("文字種別", Col("文字種別").empty() ? "Ｍ" : Col("文字種別"));
    Put("領域名", Col("領域名"));
    PutInt("高さ", ColInt("高さ"));
    PutInt("横幅", ColInt("横幅"));
    // Stored as the reading takes it: 2 must be filled, anything else may be blank (radio 1 and 2 alike).
    PutInt("空白不可", ColInt("空白不可") == 2 ? 2 : 1);
    PutInt("網掛け", ColInt("網掛け"));
    Put("タイトル位置", Col("タイトル位置"));
}

static void PlnLoad(int slot)
{
    // The slot is set first because Put, PutInt and SetState address the panel through it.
    s_panel.slot = slot;
    s_panel.changedByEditor = false;
    int kind = g_pln.kind;
    Put("領域コード", Col("領域コード"));
    PutInt("Ｘ座標", ColInt("Ｘ座標"));
    PutInt("Ｙ座標", ColInt("Ｙ座標"));
    if (kind == PLN_CHECK && s_panel.keyItem && !s_panel.wasCheck) {
        // The key item becomes a check field: the mark defaults first.
        db_setstr(s_panel.table, "背景色", "Ｍ");
        // マーク型 has to be 1 along with the "Ｍ" above, since PlnCheckCheckField does not accept that
        // position with 0. The defaults go into the record rather than the fields, so the normal
        // loading below shows them and PlnRemember takes them as the starting values.
        db_setint(s_panel.table, "マーク型", 1);
        db_setint(s_panel.table, "高さ", 3);
        db_setint(s_panel.table, "Ｂサイズ", 4);
        db_setstr(s_panel.table, "タイプ", "");
    }
    if (kind == PLN_ENTRY || kind == PLN_CHECK)
        PlnLoadCommon(kind);
    if (kind == PLN_ENTRY) {
        Put("最小値", Col("最小値"));
        Put("最大値", Col("最大値"));
        PutInt("文字太", ColInt("文字太"));
        // 字間 and the check panel's 空き share the column Ｂサイズ, as an item is one or the other.
        PutInt("字間", ColInt("Ｂサイズ"));
        PutInt("少数部桁数", ColInt("少数部桁数"));
        // The operator ?: without a middle part is a GNU extension: it gives the left side unless
        // that is 0. A word WordChoice does not know thus selects the first choice.
        PutInt("文字型", WordChoice(Col("文字型"), {"文字", "数値", "文Ｂ"}) ?: 1);
        PutInt("編集", WordChoice(Col("編集"), {"左詰", "０埋", "Ｂ除", "右詰"}) ?: 1);
        std::string width = Col("全半角");
        PutInt("全半角", width == "全角" ? 1 : 2);
        std::string type = Col("タイプ");
        // The first choice has no word of its own: PlnWriteEntry stores it as an empty string, and
        // anything other than "一括" or "全長" is shown as choice 1.
        PutInt("タイプ", type == "一括" ? 2 : type == "全長" ? 3 : 1);
        Put("変換条件", Col("変換条件"));
        Put("重ね文字", Col("重ね文字"));
        // The column holds ten flags but the panel has three boxes, so the first three are shown.
        // With an empty column the boxes are left as they are.
        std::string valid = Col("有効文字種");
        if (!valid.empty())
            Put("有効文字種", valid.substr(0, 3));
    } else if (kind == PLN_CHECK) {
        // These two texts must go through ShtGetSplitText here and ShtSetSplitText on writing, not
        // through Col and SetStr like the plain columns.
        Put("重ね文字", ShtGetSplitText(s_panel.table, "重ね文字"));
        Put("変換条件", ShtGetSplitText(s_panel.table, "変換条件"));
        Put("選択肢フォント", Col("選択肢フォント").empty() ? "Ｍ" : Col("選択肢フォント"));
        Put("背景色", Col("背景色"));
        PutInt("空き", ColInt("Ｂサイズ"));
        PutInt("最大数", ColInt("少数部桁数"));
        // The record's 1 is the second radio choice, overwriting. Anything else, or no sheet
        // record, selects the first choice, keeping the old data. PlnWriteKeyRecord turns the
        // value back.
        if (s_panel.keyItem)
            PutInt("既存データ", s_panel.papTable > 0 ? (db_getint(s_panel.papTable, "既存データ") == 1 ? 2 : 1) : 1);
        else
            PutInt("文字型", WordChoice(Col("文字型"), {"文字", "数値", "ﾌﾗｸﾞ"}) ?: 1);
        std::string rows = Col("タイプ");
        PutInt("複数行指定", rows == "Ｘ" ? 2 : rows == "Ｙ" ? 3 : 1);
        PutInt("マーク型", ColInt("マーク型"));
        // 0 means that no threshold was stored and is shown as 10, the value the list marks 標準.
        // PlnWriteCheck does the same with a 0 left in the field, while -1 passes through in both
        // directions.
        int threshold = ColInt("しきい値");
        PutInt("しきい値", threshold == 0 ? 10 : threshold);
        PlnLoadRows();
    } else if (kind == PLN_TEXT) {
        Put("タイトル", Col("タイトル"));
        Put("タイトル位置", Col("タイトル位置"));
        std::string frame = Col("タイトル枠");
        // The radio counts from 1: "実" gives 3, "点" gives 2 and anything else 1, meaning no frame.
        PutInt("タイトル枠", frame == "実" ? 3 : frame == "点" ? 2 : 1);
        PutInt("高さ", ColInt("高さ"));
        PutInt("横幅", ColInt("横幅"));
        PutInt("文字数", ColInt("文字数"));
        PutInt("サイズ", ColInt("サイズ"));
        int font = ColInt("文字太");
        // A stored font outside 1 to 3 would leave the group without a choice, so it is shown as
        // 1.
        PutInt("文字太", font >= 1 && font <= 3 ? font : 1);
        Put("重ね文字", ShtGetSplitText(s_panel.table, "重ね文字"));
        PutInt("マーク型", ColInt("マーク型"));
    } else if (kind == PLN_REPEAT) {
        Put("領域名", Col("領域名"));
        PutInt("配列開始", ColInt("配列開始"));
        PutInt("配列個数", ColInt("配列個数"));
        PutInt("配列行間", ColInt("配列行間"));
        // 重複 is a character column: '1' becomes 1 by subtracting '0', and a character that is not
        // a digit counts as 0. PlnWriteRepeat adds '0' again.
        int dup = db_getchr(s_panel.table, "重複");
        PutInt("配列ﾀｲﾄﾙ", dup >= '0' && dup <= '9' ? dup - '0' : 0);
        // Stored as 0 to 3, shown as radio 1 to 4. The stored 3 is 任意設定, the one choice that opens
        // 印字開始番号 for typing.
        int numbering = ColInt("配列番号");
        PutInt("配列番号", numbering + 1);
        char start[16];
        PlnShowStartNumber(ColInt("印字開始番号"), start, sizeof start);
        Put("印字開始番号", numbering == 3 ? start : "");
        SetState("印字開始番号", numbering == 3 ? CTL_ENABLED : CTL_DISABLED);
        PutInt("番号印字位置", ColInt("テーブル出力"));
        bool numbered = numbering != 0 && Col("領域コード")[0] != '0';
        SetState("番号印字位置", numbered ? CTL_ENABLED : CTL_DISABLED);
    }
    // This must stay the last step. A value put into a field after the snapshot would look like an
    // edit by the user and cause the row to be written on closing.
    PlnRemember();
}

// ---- Reacting to the fields ----

// The candidates of 変換条件 after the choices were typed: one character per choice in order ('^' for a
// hidden choice, which takes none), then the choices' own texts.
std::string PlnConversionCandidates(const char *choices)
{
    static const char ORDER[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
    std::string entry;
    size_t next = 0;
    CsvScanner scanner;
    char choice[CTL_LIST_SIZE];
    // For "男,女" the entry becomes "12"; for "^,男,女" it becomes "^12", the hidden choice using up
    // no character. An empty text skips the loop, and choices beyond the end of ORDER add nothing.
    for (int rc = 1; choices[0] && rc > 0;) {
        rc = CsvNextFieldOn(scanner, choice, sizeof choice - 1, choices);
        if (choice[0] == '^')
            entry += '^';
        else if (next < sizeof ORDER - 1)
            entry += ORDER[next++];
    }
    // With no choices the joined list would begin with a comma, that is, with an empty candidate,
    // so the first character is dropped.
    std::string list = entry + ",〃=(選択肢の内容を取得)";
    return entry.empty() ? list.substr(1) : list;
}

static void PlnOfferConversions()
{
    // Replaces the candidate list of the control itself; the text already typed into 変換条件 is not
    // touched.
    CtlEntry *e = CtlAt(CtlIndexInSlot(s_panel.slot, "変換条件"));
    if (e)
        StrCopy(e->list, sizeof e->list, PlnConversionCandidates(Get("重ね文字").c_str()).c_str());
}

// The code alone does not settle the action: PLN_CMD_VALID comes from the check boxes of the entry
// panel and from the numbering radio of the repeat panel, so the kind is tested with it. A code
// that meets none of the conditions, such as PLN_CMD_CLASS with a choice other than 2, ends in the
// last branch and commits the edit.
static void PlnOnCommand(int code)
{
    int kind = g_pln.kind;
    if (kind == PLN_ENTRY && code == PLN_CMD_CLASS && GetInt("文字型") == 2)
        MsgInfo("", "【項目の型】は、データベースのフィールドの型です。\n（認識する文字の種類ではありませんので、ご注意"
                    "ください）\n通常の処理では、“数値型”に設定する必要はありません。");
    else if (kind == PLN_CHECK && code == PLN_CMD_CLASS && GetInt("文字型") == 2)
        MsgInfo("", "注意：“数値型”にチェックした場合は、記入エラー時に、“*”マークを出力できません。\n【項目の型】は、"
                    "データベースのフィールドの型です。\nチェック内容を番号(数字)で取得する場合も、通常は“文字型”にチ"
                    "ェックしてください。");
    else if (kind == PLN_CHECK && code == PLN_CMD_ROWS) {
        bool several = GetInt("複数行指定") != 1;
        SetState("配列個数", several ? CTL_ENABLED : CTL_DISABLED);
        SetState("配列行間", several ? CTL_ENABLED : CTL_DISABLED);
        // The stored numbers are brought back only into empty fields, so switching between the two
        // directions keeps what the user has typed.
        if (several) {
            if (Get("配列個数").empty())
                Put("配列個数", Col("配列個数"));
            if (Get("配列行間").empty())
                Put("配列行間", Col("配列行間"));
            FldSetFocus("配列個数");
        }
    } else if (kind == PLN_CHECK && code == PLN_CMD_CHOICES) {
        (void)MeditOpen();
    } else if (kind == PLN_REPEAT && code == PLN_CMD_VALID) {
        bool chosen = GetInt("配列番号") == 4;
        SetState("印字開始番号", chosen ? CTL_ENABLED : CTL_DISABLED);
        if (chosen) {
            char start[16];
            // Choosing 任意設定 again starts from the number in the record, not from one typed before
            // the user switched away, because the other branch empties the field.
            PlnShowStartNumber(ColInt("印字開始番号"), start, sizeof start);
            Put("印字開始番号", start);
        } else {
            Put("印字開始番号", "");
        }
        SetState("番号印字位置", GetInt("配列番号") != 1 ? CTL_ENABLED : CTL_DISABLED);
    } else {
        CtlEntry *left = CtlAt(CtlGetLeaving());
        // The candidates are renewed when Enter is pressed on 重ね文字. The commit comes before
        // PlnOfferConversions, which reads that field through Get and needs the text just typed.
        bool choices = kind == PLN_CHECK && code == VK_RETURN && left && strcmp(left->name, "重ね文字") == 0;
        CtlCommitEdit();
        if (choices)
            PlnOfferConversions();
    }
}

// ---- Validation ----

enum { PLN_KEEP_OPEN = -1, PLN_DROP = 1, PLN_WRITE = 0 };

// A new item left without what makes it an item: the user says whether it is dropped or edited on, the
// field that is missing taking the focus.
static int PlnAskDropNew(const char *field, const char *caption)
{
    static const char *const ITEMS[] = {"", "記入欄", "テキスト項目", "", "", "", "チェック欄"};
    // The range and the empty string are both tested, so a kind without a name here is called 項目
    // in the question.
    const char *item = g_pln.kind >= 0 && g_pln.kind <= 6 && ITEMS[g_pln.kind][0] ? ITEMS[g_pln.kind] : "項目";
    if (MsgYesNo("",
                 "「%s」が設定されていないため、新しい%sは追加されません。\n編集を終了してもよろしいですか？\n"
                 "（［いいえ］で編集に戻ります）",
                 caption, item) == IDYES)
        return PLN_DROP;
    // FldSetFocus takes a field name but no slot, so the panel is made the current screen first.
    ScrSetCurrentSlot(s_panel.slot);
    FldSetFocus(field);
    return PLN_KEEP_OPEN;
}

// 領域名 becomes an output column: the column-name rules on the panel's field.
static int PlnCheckName()
{
    ScrSetCurrentSlot(s_panel.slot);
    return FldCheckColumnName("領域名", "項目名");
}

// The checks run from what makes the item exist to finer rules, and the first failure ends them.
// The column name is tested last, when the remaining settings already fit together.
static int PlnCheckEntry()
{
    int count = GetInt("文字数");
    std::string name = Get("領域名"), overlay = Get("重ね文字");
    if (name.empty() && count > 0) {
        MsgInfo("", "「項目名」が設定されていません。");
        return PLN_KEEP_OPEN;
    }
    // A new item leads to the question whether to drop it. For an existing one the edits are
    // discarded and the stored row stays as it was; the message appears only when a name or title
    // would be lost.
    if (count <= 0) {
        if (g_pln.isNew)
            return PlnAskDropNew("文字数", "文字数");
        if (!name.empty() || !Get("タイトル").empty())
            MsgInfo("", "「文字数」が設定されていません。編集内容は、無効とします。");
        return PLN_DROP;
    }
    bool number = GetInt("文字型") == 2;
    // A numeric item is checked as half width whatever the radio says, because PlnWriteEntry
    // stores "半角" for it.
    int width = number ? 2 : GetInt("全半角");
    if (width == 1 && StrIsAllDoubleByte(overlay.c_str()) != 0) {
        MsgInfo("", "「重ね文字」に半角文字が含まれています。\n\n「出力文字種」の設定に合わせて、全ての文字を“全角”で入"
                    "力してください。");
        return PLN_KEEP_OPEN;
    }
    if (width == 2 && StrHasNoDoubleByte(overlay.c_str()) != 0) {
        MsgInfo("", "「重ね文字」に全角文字が含まれています。\n\n「出力文字種」の設定に合わせて、全ての文字を“半角”で入"
                    "力してください。");
        return PLN_KEEP_OPEN;
    }
    // An overlay of two blanks and a colon with 5 characters is the time pattern 99:99, and the
    // three rules below apply to it alone.
    if (overlay == "  :" && count == 5) {
        std::string valid = Get("有効文字種");
        // The second flag is the box for number signs. The size is tested first, as the text can
        // be shorter than two characters.
        if (valid.size() >= 2 && valid[1] == '1') {
            MsgInfo("", "時間項目の「認識対象文字種」は“数値”のみに設定してください。");
            return PLN_KEEP_OPEN;
        }
        if (number) {
            MsgInfo("", "時間項目の「項目の型」は“文字型”に設定してください。");
            return PLN_KEEP_OPEN;
        }
        if (GetInt("編集") != 4 && GetInt("タイプ") == 2) {
            MsgInfo("", "時間項目で「認識の単位」が“記入欄”の場合は、「文字編集」は“右詰め”に設定してください。");
            return PLN_KEEP_OPEN;
        }
    }
    if (PlnCheckName() != 0)
        return PLN_KEEP_OPEN;
    return PLN_WRITE;
}

static int PlnCheckCheckField()
{
    int count = GetInt("文字数"), most = GetInt("最大数");
    std::string name = Get("領域名"), overlay = Get("重ね文字"), get = Get("変換条件");
    if (name.empty() && count > 0) {
        MsgInfo("", "「項目名」が設定されていません。");
        return PLN_KEEP_OPEN;
    }
    if (count <= 0) {
        if (g_pln.isNew)
            return PlnAskDropNew("文字数", "ﾁｪｯｸ数");
        if (!name.empty() || !Get("タイトル").empty())
            MsgInfo("", "「文字数」が設定されていません。編集内容は、無効とします。");
        return PLN_DROP;
    }
    // Every row needs at least one box: 4 choices can stand in up to 4 rows, and 5 rows are
    // refused. For a single row 配列個数 is not looked at.
    if (GetInt("複数行指定") != 1 && GetInt("配列個数") > count) {
        FldSetFocus("配列個数");
        MsgInfo("", "「行数」が「チェック数」を越えています。");
        return PLN_KEEP_OPEN;
    }
    // The field is corrected here, but the panel stays open so that the user sees the new setting.
    // On the next closing the value is 1 and this test passes.
    if (GetInt("マーク型") == 0 && Get("背景色") == "Ｍ") {
        MsgInfo("", "「選択肢の内容」の「位置」が“Ｍ”(ﾏｰｸ型)の場合は、「形式」は自動的に(●)になります。");
        PutInt("マーク型", 1);
        FldSetFocus("しきい値");
        return PLN_KEEP_OPEN;
    }
    if (get == "〃" && most > 1 && StrHasChar(overlay.c_str(), ',')) {
        MsgInfo("",
                "｢取得する内容｣が“〃”で、｢最大｣が“%d”に設定されています。\n複数の回答を許可する場合は、｢取得する内"
                "容｣に、取得する文字を、１選択肢あたり１文字で設定してください。\n(カンマは付けないでください)\n並び番"
                "号を取得する場合は、｢取得する内容｣を空白にしてください。\n文字列データとして取得(カンマ区切りに)する"
                "場合は｢最大｣を“1”にしてください。",
                most);
        return PLN_KEEP_OPEN;
    }
    if (!get.empty() && most > 1 && StrHasChar(get.c_str(), ',')) {
        // The text without commas serves as an example in the message; the field itself is left
        // for the user to change. For instance "A,B,C" is shown as [ABC].
        char joined[CTL_VALUE_SIZE];
        StrCopy(joined, sizeof joined, get.c_str());
        StrRemoveChar(joined, ',');
        MsgInfo("",
                "｢最大｣が“%d”に設定されています。\n複数の回答を許可する場合は、下記のように、｢取得する内容｣のカンマは"
                "除いてください。\n[%s]\n\n文字列データとして取得(カンマ区切りに)する場合は｢最大｣を“1”にしてくださ"
                "い。",
                most, joined);
        return PLN_KEEP_OPEN;
    }
    // What the reading cannot use is refused here, never stored (a flag field takes its own pairs).
    std::string problem = s_panel.keyItem || GetInt("文字型") != 3 ? OcrTakeProblem(get, overlay, count) : "";
    if (!problem.empty()) {
        FldSetFocus("変換条件");
        MsgInfo("", "%s", problem.c_str());
        return PLN_KEEP_OPEN;
    }
    if (PlnCheckName() != 0)
        return PLN_KEEP_OPEN;
    return PLN_WRITE;
}

static int PlnValidate()
{
    switch (g_pln.kind) {
    case PLN_ENTRY:
        return PlnCheckEntry();
    case PLN_CHECK:
        return PlnCheckCheckField();
    case PLN_TEXT:
        // A new text item is questioned only if it has no text, no title, no size and no character
        // count. A frame without any text is therefore a valid item.
        if (g_pln.isNew && Get("重ね文字").empty() && Get("タイトル").empty() && GetInt("高さ") == 0 &&
            GetInt("横幅") == 0 && GetInt("文字数") == 0)
            return PlnAskDropNew("重ね文字", "内容");
        return PLN_WRITE;
    case PLN_REPEAT:
        // A count of 1 would repeat nothing and is refused, while 0 passes.
        if (GetInt("配列個数") == 1) {
            MsgInfo("", "「個数」は、２以上の値を入力してください。");
            FldSetFocus("配列個数");
            return PLN_KEEP_OPEN;
        }
        return PLN_WRITE;
    default:
        return PLN_WRITE;
    }
}

// ---- Writing back ----

static void SetStr(const char *column, const std::string &text) { db_setstr(s_panel.table, column, text.c_str()); }
static void SetInt(const char *column, int value) { db_setint(s_panel.table, column, value); }

static void PlnWriteEntry()
{
    bool number = GetInt("文字型") == 2;
    SetStr("文字型", number ? "数値" : "文字");
    int unit = GetInt("タイプ");
    // This comes before the numeric case on purpose: unit is already 2 when that case tests it, so
    // an item that meets both conditions brings up one message instead of two.
    if (unit == 1 && GetInt("字間") == -1) {
        MsgInfo("", "「字間」が“仕切なし”の場合は、自動的に「認識の単位」は“記入欄”に設定されます。");
        unit = 2;
    }
    // For numbers the three settings are fixed and the user's radios are not read.
    if (number) {
        if (unit == 1)
            MsgInfo("", "「項目の型」が“数値型”の場合は、自動的に「認識の単位」は“記入欄”に設定されます。");
        SetStr("全半角", "半角");
        SetStr("編集", "右詰");
        SetStr("タイプ", "一括");
    } else {
        SetStr("全半角", GetInt("全半角") == 1 ? "全角" : "半角");
        SetStr("編集", ChoiceWord(GetInt("編集"), {"左詰", "０埋", "Ｂ除", "右詰"}));
        SetStr("タイプ", ChoiceWord(unit, {"", "一括", "全長"}));
    }
    SetStr("変換条件", Get("変換条件"));
    SetStr("重ね文字", Get("重ね文字"));
    std::string flags = Get("有効文字種");
    // Brings the flags to exactly three characters, so the stored text always has ten: "11"
    // becomes "110" and then "1100000000".
    flags.resize(3, '0');
    SetStr("有効文字種", flags + "0000000");
    SetStr("最小値", Get("最小値"));
    SetStr("最大値", Get("最大値"));
    SetInt("Ｂサイズ", GetInt("字間"));
    SetInt("文字太", GetInt("文字太"));
    SetInt("少数部桁数", GetInt("少数部桁数"));
}

// The gap between the boxes of a new check field: the one shown, raised so that each choice text beside its box
// stands clear of the next box, unless the user typed a gap of their own.
static int PlnCheckGap()
{
    int gap = GetInt("空き");
    auto shown = s_panel.shown.find("空き");
    // The user's own gap is recognised by comparing with the snapshot. If 5 was shown and 3 is
    // there now, 3 is stored even when the texts need more; if 5 is still there and 9 is needed, 9
    // is stored. Items that already exist keep their gap.
    if (!g_pln.isNew || (shown != s_panel.shown.end() && shown->second != Get("空き")))
        return gap;
    // A scratch entry that is never added to the control table: it carries the members set here to
    // the measuring function and is freed on return.
    auto item = std::make_unique<CtlEntry>();
    item->edit = 'C';
    item->checkBack = FldDecodeTitlePos(Get("背景色").c_str());
    item->charSize = GetInt("サイズ");
    item->choiceFont = FldDecodeFont(Get("選択肢フォント").c_str());
    item->length = GetInt("文字数");
    StrCopy(item->overlay, sizeof item->overlay, Get("重ね文字").c_str());
    // A grid unit that is not set, 0 or less, is replaced by 4.
    int needed = DrwSheetChoiceGapNeeded(*item, ShtGridUnit() > 0 ? ShtGridUnit() : 4);
    return needed > gap ? needed : gap;
}

// Kind 6; true when the layout of the rows changed.
static bool PlnWriteCheck()
{
    if (s_panel.keyItem)
        SetStr("文字型", "文字");
    else
        SetStr("文字型", ChoiceWord(GetInt("文字型"), {"文字", "数値", "ﾌﾗｸﾞ"}));
    SetStr("編集", "ﾁｪｯｸ");
    ShtSetSplitText(s_panel.table, "重ね文字", Get("重ね文字").c_str());
    ShtSetSplitText(s_panel.table, "変換条件", Get("変換条件").c_str());
    SetStr("選択肢フォント", Get("選択肢フォント"));
    SetStr("全半角", "半角");
    SetStr("有効文字種", "1100000000");
    SetInt("Ｂサイズ", PlnCheckGap());
    // An empty position is stored as "×", the choice for not printing the texts.
    SetStr("背景色", Get("背景色").empty() ? "×" : Get("背景色"));
    SetInt("少数部桁数", GetInt("最大数"));
    SetInt("マーク型", GetInt("マーク型"));
    SetInt("しきい値", GetInt("しきい値") == 0 ? 10 : GetInt("しきい値"));
    int rows = GetInt("複数行指定");
    // The old layout must be read before the next line overwrites the column, as the return value
    // compares the two.
    std::string before = Col("タイプ");
    SetStr("タイプ", ChoiceWord(rows, {"", "Ｘ", "Ｙ"}));
    // For a single row the three columns are left alone, so numbers stored earlier stay in the
    // record.
    if (rows == 2 || rows == 3) {
        SetInt("配列個数", GetInt("配列個数"));
        SetInt("配列行間", GetInt("配列行間"));
        SetInt("配列開始", -1);
    }
    return before != Col("タイプ");
}

static void PlnWriteText()
{
    // Turns the 1-based radio back into the words PlnLoad reads: 1 gives "無", 2 "点" and 3 "実".
    int frame = GetInt("タイトル枠");
    SetStr("タイトル枠", frame == 2 ? "点" : frame == 3 ? "実" : "無");
    ShtSetSplitText(s_panel.table, "重ね文字", Get("重ね文字").c_str());
    SetInt("Ｂサイズ", 0);
    SetInt("文字太", GetInt("文字太"));
    SetInt("マーク型", GetInt("マーク型"));
}

static void PlnWriteRepeat()
{
    SetInt("配列開始", GetInt("配列開始"));
    SetInt("配列個数", GetInt("配列個数"));
    SetInt("配列行間", GetInt("配列行間"));
    SetInt("配列番号", GetInt("配列番号") - 1);
    db_setchr(s_panel.table, "重複", '0' + GetInt("配列ﾀｲﾄﾙ"));
    SetInt("印字開始番号", PlnReadStartNumber(Get("印字開始番号").c_str()));
    SetInt("テーブル出力", GetInt("番号印字位置"));
}

// The panel's values into the record and the row written; 0, or -1 after the database layer's message.
static int PlnWriteRow()
{
    // A bitmap item matches none of the branches below, so its row is rewritten without any value
    // taken from the panel.
    int kind = g_pln.kind;
    if (kind == PLN_ENTRY || kind == PLN_CHECK || kind == PLN_TEXT) {
        // The coordinates come from the record, not from the locked fields, and a negative one is
        // raised to 1.
        SetInt("Ｘ座標", ColInt("Ｘ座標") < 0 ? 1 : ColInt("Ｘ座標"));
        SetInt("Ｙ座標", ColInt("Ｙ座標") < 0 ? 1 : ColInt("Ｙ座標"));
        SetInt("文字数", GetInt("文字数"));
        SetStr("タイトル", Get("タイトル"));
        SetInt("高さ", GetInt("高さ"));
        SetInt("横幅", GetInt("横幅"));
    }
    if (kind == PLN_ENTRY || kind == PLN_CHECK) {
        SetStr("領域名", Get("領域名"));
        int frame = GetInt("タイトル枠");
        // The same field carries different words by kind: value 1 is "有" for an entry field and
        // "点" for a check field.
        if (kind == PLN_ENTRY)
            SetStr("タイトル枠", frame == 1 ? "有" : "無");
        else
            SetStr("タイトル枠", frame == 1 ? "点" : frame == 2 ? "実" : "無");
        SetStr("文字種別", Get("文字種別"));
        // A key item is always stored as one that must be filled, since its panel has no such
        // field to read.
        SetInt("空白不可", s_panel.keyItem || GetInt("空白不可") == 2 ? 2 : 1);
        SetInt("網掛け", GetInt("網掛け"));
    }
    if (kind == PLN_ENTRY)
        PlnWriteEntry();
    else if (kind == PLN_CHECK)
        (void)PlnWriteCheck();
    else if (kind == PLN_TEXT)
        PlnWriteText();
    else if (kind == PLN_REPEAT)
        PlnWriteRepeat();
    if (kind == PLN_ENTRY || kind == PLN_CHECK || kind == PLN_TEXT) {
        SetStr("タイトル位置", Get("タイトル位置"));
        SetInt("サイズ", GetInt("サイズ"));
        SetStr("種別", "TESK");
    }
    // A new item is added as a row of its own; an existing one is rewritten in place.
    return g_pln.isNew ? db_write(s_panel.table) : db_rewrite(s_panel.table);
}

// The key item's sheet record: 既存データ and 予備３ = 1 (the key drawn as a check field).
static void PlnWriteKeyRecord()
{
    int t = s_panel.papTable;
    // Nothing is written when the sheet record could not be opened, or when PlnOpen cleared it for
    // want of a row.
    if (t <= 0 || !db_getstr(t, "ＯＣＲコード")[0])
        return;
    db_setint(t, "既存データ", GetInt("既存データ") == 2 ? 1 : 0);
    if (db_getint(t, "予備３") != 1)
        db_setint(t, "予備３", 1);
    // The value in memory follows only after a successful rewrite, so it does not run ahead of the
    // table.
    if (db_rewrite(t) == 0)
        g_reading.spare3 = 1;
}

// Closing: the checks, the question for the key item, the write and the rebuild. 0 when the panel closed.
static int PlnClose()
{
    int verdict = PlnValidate();
    if (verdict == PLN_KEEP_OPEN)
        return -1;
    // PlnValidate comes first, as it may correct a field or refuse to close. A verdict of PLN_DROP
    // leaves changed false, which skips the write but still closes the panel.
    bool changed = verdict == PLN_WRITE && PlnChanged();
    if (changed && s_panel.keyItem && !s_panel.wasCheck &&
        MsgYesNo("", "「キー項目欄」“%s”の形式を、「記入欄」から「チェック欄」に変更してもよろしいですか？",
                 Get("領域名").c_str()) != IDYES)
        changed = false;
    bool written = changed && PlnWriteRow() == 0;
    if (written && s_panel.keyItem)
        PlnWriteKeyRecord();
    // Whatever is needed after the teardown is copied first: Get works through s_panel.slot, and
    // PlnReset clears both slot numbers.
    bool handFont = written && g_pln.kind == PLN_TEXT && GetInt("文字太") == 3;
    int panelSlot = s_panel.slot, sheetSlot = s_panel.sheetSlot;
    bool wasNew = g_pln.isNew;
    // The owners are enabled while their handles are still in s_panel and before the panel goes
    // away, because Windows does not activate a disabled window.
    PlnEnableOwners(true);
    PlnReset();
    // The slot in s_panel is already -1 here, so a close message arriving during ScrClose goes to
    // the default handling instead of entering PlnClose a second time.
    ScrClose(panelSlot);
    if (written) {
        ShtSetItemsChanged(1);
        ShtRebuildScreen(sheetSlot, 1);
        if (wasNew) {
            // The rebuild has replaced the sheet's controls, so a screen with a new item gets its
            // current slot and focus set afresh.
            ScrSetCurrentSlot(sheetSlot);
            FldSetFocus("/HOME");
        }
        if (handFont)
            (void)ShtCheckHandFont();
    }
    return 0;
}

LRESULT CALLBACK PlnWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        // The record must be in place before loading; without it the message goes on to the
        // general screen procedure. wparam is the slot of the screen being opened.
        if (s_panel.table > 0) {
            PlnLoad((int)wparam);
            return 0;
        }
        break;
    case SCRM_COMMAND:
        // Commands that arrive before PlnLoad or after PlnReset find no panel and are left to the
        // general procedure.
        if (s_panel.slot < 0)
            break;
        if (wparam == PLN_CMD_CLOSE) {
            // Commits the field being typed in, so that its text takes part in the checks and the
            // comparison.
            CtlCommitEdit();
            (void)PlnClose();
            return 0;
        }
        PlnOnCommand((int)wparam);
        return 0;
    case SCRM_CLOSE:
    case WM_CLOSE:
        // The message counts as handled even if PlnClose refuses, and that keeps the window open
        // for further editing.
        if (s_panel.slot >= 0) {
            (void)PlnClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
