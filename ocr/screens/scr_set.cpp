// The input-screen settings window ScrSet, opened between the reading window's screen commands and the
// generated list or card screen; the check that keeps a stored screen in step with its sheet, the rebuild
// with its questions, the field-order list and its column helpers.
#include "ocr/screens/scr_set.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/run/sht_output.h"
#include "ocr/screens/sht_screens.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace
{
// CMD_REBUILD_BOX is the check box's own command: the window procedure only commits the edit for
// it. The other three close the window.
constexpr int CMD_CANCEL = 100, CMD_RUN = 112, CMD_ORDER = 113, CMD_REBUILD_BOX = 201;
constexpr int ORDER_LIST_KEY = '8';
// Upper limit on the customer item names taken from the sheet's comma-separated text; further
// names are not read.
constexpr int CUSTOMER_ITEMS = 4;
constexpr int CHECK_HEIGHT = 16; // pixels: the box's item is clicked within a character of its middle

// One instance serves the window and the sheet checks. ShtSyncInputScreen and ShtCheckInputScreen
// take the screen from kind (1 list, 2 card) rather than from a parameter, so kind must be set
// before they are called.
struct ScrSetState {
    int kind = 1;
    int slot = -1;
    // Decides what ScrSetClose does once the window is gone; 0 and CMD_CANCEL both end without a
    // further step.
    int lastCommand = 0;
    int rebuild = 0;
    bool hadFields = false;
    // The window that was active at opening. It stays disabled while the settings are open, so
    // each way out after that has to enable it again.
    HWND disabled = nullptr;
    int previousSlot = -1;
    std::string productItem;
    int listTitleKind = 0;
    std::vector<std::string> customerItems;
};
ScrSetState s_set;

std::string ScreenCode(int kind)
{
    // Kind 1 gives "101" and kind 2 gives "201", the SCRCODE values used in S_SCREEN and S_FIELD.
    char code[8];
    snprintf(code, sizeof code, "%d%02d", kind, 1);
    return code;
}

bool IsImageRow(const char *name, const char *edit)
{
    // Both tests must hold: a row with edit BMAP under another name still counts as an ordinary
    // field.
    return strncmp(name, "IMG", 3) == 0 && strcmp(edit, "BMAP") == 0;
}

// Keys of the sheet that are no read items: entered at reading time, so they need the run dialog.
int KeysOffSheet(bool exceptLast)
{
    std::vector<ShtKeyItem> keys;
    std::vector<ShtGenItem> items;
    // When either list cannot be loaded the count is 0, the same as when every key is on the
    // sheet.
    if (ShtLoadKeyItems(keys) < 0 || ShtLoadGenItems(items) < 0)
        return 0;
    int count = 0;
    // With exceptLast the last key is passed over: of three keys only the first two are looked up.
    // Adding 1 to k instead of subtracting it from the unsigned size keeps an empty list from
    // wrapping round.
    for (size_t k = 0; k + (exceptLast ? 1 : 0) < keys.size(); k++)
        if (std::none_of(items.begin(), items.end(), [&](const ShtGenItem &g) { return g.name == keys[k].name; }))
            count++;
    return count;
}

} // namespace

int StrSplitDbRef(char *database, size_t dbSize, char *rest, size_t restSize, const char *candidate)
{
    // Both results are emptied first, so the caller has valid empty strings even when -1 is
    // returned.
    database[0] = rest[0] = '\0';
    if (!candidate || !candidate[0])
        return -1;
    // The first character is skipped unseen, so the caller must have checked that it is '#'.
    // "#DB1#T1" gives "DB1" and "T1"; "#DB1" gives "DB1" and an empty rest.
    const char *p = candidate + 1;
    const char *end = p;
    // Two-byte characters are stepped over whole. The test of end[1] keeps a lone lead byte at the
    // end of the text from carrying the pointer past the terminator.
    while (*end && *end != '#')
        end += StrIsLead((unsigned char)*end) && end[1] ? 2 : 1;
    std::string db(p, end);
    StrCopy(database, dbSize, db.c_str());
    StrCopy(rest, restSize, *end ? end + 1 : "");
    return 0;
}

// Gives a figure comparable with the item count of ShtSyncInputScreen(0): rows without the image
// rows, less the keys entered at reading time. Twelve rows with two image rows and one such key,
// not the last, give 9. The table's position is moved, so a caller must fetch again before reading
// rows.
int ShtCountScreenFields(int table)
{
    int rows = 0;
    for (int found = db_fetch(table, 2); found == 0; found = db_nread(table))
        if (!IsImageRow(db_getstr(table, "FLDNAME"), db_getstr(table, "FLDEDT")))
            rows++;
    return rows - KeysOffSheet(true);
}

// Mode 0 only counts the sheet items that need a screen field. Any other mode also compares them
// with the stored rows of the screen in s_set.kind and rewrites rows that differ, altering the
// output table's columns where needed. Returns the item count, or -1 when the screen cannot be
// brought into step.
int ShtSyncInputScreen(int mode)
{
    ShtSheetInfo info;
    std::vector<ShtGenItem> items;
    if (ShtReadSheetInfo(info) != 0 || ShtLoadGenItems(items) < 0)
        return -1;
    if (items.empty()) {
        MsgInfo("", "“%s”の読み取り項目は定義されていません。", info.table.c_str());
        return -1;
    }
    // Unnamed items and check items with threshold -1 get no field and are left out. The pointers
    // refer into items, which must therefore stay unchanged while walked is in use.
    std::vector<const ShtGenItem *> walked;
    for (const ShtGenItem &g : items)
        if (!g.name.empty() && !(g.IsCheck() && g.threshold == -1))
            walked.push_back(&g);
    if (mode == 0)
        return (int)walked.size();

    bool card = s_set.kind == 2;
    std::string code = ScreenCode(s_set.kind);
    int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='%s'", code.c_str());
    if (field < 0)
        return -1;
    // The names are collected in a pass of their own, so that a missing field is found before a
    // row or column has been changed.
    std::set<std::string> names;
    for (int found = db_fetch(field, 2); found == 0; found = db_nread(field))
        names.insert(db_getstr(field, "FLDNAME"));
    for (const ShtGenItem *g : walked)
        if (!names.count(g->name)) {
            // Closed before the message, so the table is not held open while the user reads it.
            db_close(field);
            MsgInfo("",
                    "“%"
                    "s”は、入力画面に存在しません。\n「シートフォーマットをもとに再構築」にチェックして〔実行〕を押して"
                    "ください。",
                    g->name.c_str());
            return -1;
        }
    // The output table may fail to open. The column changes are then skipped by the tests on
    // output, and the field rows are still updated.
    int output = ShtOpenOutputTable();
    std::vector<ShtKeyItem> keyItems;
    (void)ShtLoadKeyItems(keyItems);
    // Doubles as the loop's stop flag: a negative value ends the walk and becomes the return
    // value.
    int result = (int)walked.size();
    for (int found = db_fetch(field, 2); found == 0 && result >= 0; found = db_nread(field)) {
        std::string name = db_getstr(field, "FLDNAME");
        // Screen rows without a matching sheet item, such as keys entered at reading time, are
        // left as they are.
        auto it = std::find_if(walked.begin(), walked.end(), [&](const ShtGenItem *g) { return g->name == name; });
        if (it == walked.end())
            continue;
        const ShtGenItem &g = **it;
        ShtItemColumn c = ShtColumnOfItem(g);
        bool changed = false;
        if (db_getint(field, "FLDDEC") != c.decimals) {
            db_setint(field, "FLDDEC", c.decimals);
            changed = true;
        }
        // Compared as numbers, so "0", "0.00" and an empty text are equal and cause no rewrite.
        if (atof(db_getstr(field, "FLDMIN")) != atof(g.minText.c_str()) ||
            atof(db_getstr(field, "FLDMAX")) != atof(g.maxText.c_str())) {
            db_setstr(field, "FLDMIN", g.minText.c_str());
            db_setstr(field, "FLDMAX", g.maxText.c_str());
            changed = true;
        }
        // The last key item is treated apart: its length may change, with a message, but its type
        // and alignment are not touched below.
        bool ownKey = !keyItems.empty() && keyItems.back().name == name;
        // The input length the generation gives: numbers by their digits, texts by the output column.
        int width = !g.IsNumeric() ? c.width : g.IsCheck() ? g.decimals : g.chars + (g.decimals > 0 ? 1 : 0);
        // For a numeric item of 5 characters with 2 decimals the new width is 6, one more for the
        // decimal point; without decimals it stays 5.
        int oldWidth = db_getint(field, "FLDRMSU");
        if (oldWidth != width && g.edit != "BMAP") {
            db_setint(field, "FLDRMSU", width);
            // The display width is only ever widened: a stored 10 stays 10 when the input length
            // becomes 8, which keeps a width the user has chosen.
            if (db_getint(field, "FLDSMSU") < width)
                db_setint(field, "FLDSMSU", width);
            changed = true;
            // The text column has to follow the new length before the row is stored. If altering
            // it fails, the walk stops without rewriting this row, while rows handled earlier keep
            // their changes.
            if (output > 0 && db_fldtype(output, name.c_str()) == DB_TEXT &&
                db_altertext(output, name.c_str(), c.width) != 0) {
                result = -1;
                break;
            }
            if (ownKey)
                MsgInfo("", "%sのキー項目“%s”の文字数を“%d”から“%d”に変更しました。",
                        card ? "カード形式画面" : "一覧表形式画面", name.c_str(), oldWidth, width);
        }
        if (!ownKey && g.edit != "BMAP") {
            // Either sign marks the stored row as numeric, the type or right alignment. It is read
            // before both fields are replaced further down.
            bool wasNumeric =
                strcmp(db_getstr(field, "FLDTYPE"), "数字") == 0 || strcmp(db_getstr(field, "FLDEDT"), "右詰") == 0;
            int oldType = wasNumeric ? NumColumnType(atof(db_getstr(field, "FLDMIN")), atof(db_getstr(field, "FLDMAX")),
                                                     db_getint(field, "FLDDEC"))
                                     : DB_TEXT;
            bool numeric = c.type != DB_TEXT;
            // A column is altered only if the output table has it, its type differs from the
            // wanted one, and the item has changed between text and number or between numeric
            // types.
            if (output > 0 && db_fldtype(output, name.c_str()) >= 0 && db_fldtype(output, name.c_str()) != c.type &&
                (numeric != wasNumeric || (numeric && oldType != c.type))) {
                db_setstr(field, "FLDEDT", numeric ? "右詰" : "左詰");
                changed = true;
                if (db_altercol(output, name.c_str(), c.type, c.width) != 0) {
                    result = -1;
                    break;
                }
            }
            // The order of the cases matters: a zero-padded numeric item becomes ZERO, not
            // right-aligned. For other texts the sheet's own edit is used, and an empty one leaves
            // the stored value alone.
            std::string edit = g.edit == "０埋" ? "ZERO"
                               : g.IsCheck()    ? (g.IsNumeric() ? "右詰" : "左詰")
                               : g.IsNumeric()  ? "右詰"
                                                : g.edit;
            if (!edit.empty() && edit != db_getstr(field, "FLDEDT")) {
                db_setstr(field, "FLDEDT", edit.c_str());
                changed = true;
            }
            // Flags are tested first, because they become a check box (GCHK) on the card screen
            // but plain half-width text on the list screen.
            std::string type = g.IsFlag()             ? (card ? "GCHK" : "半角")
                               : g.fullHalf == "全角" ? "全角"
                               : g.IsNumeric()        ? "数字"
                                                      : "半角";
            std::string stored = db_getstr(field, "FLDTYPE");
            if (type != stored) {
                // A change to or from a check box is not made in place: the user is told to
                // rebuild, and the result is -1.
                if (type == "GCHK" || stored == "GCHK") {
                    MsgInfo("",
                            "チェック欄“%"
                            "s”の内容が変更されています。\n「シートフォーマットをもとに再構築」にチェックして〔実行〕を"
                            "押してください。",
                            name.c_str());
                    result = -1;
                    break;
                }
                db_setstr(field, "FLDTYPE", type.c_str());
                changed = true;
            }
        }
        // Unchanged rows are not written. A failed rewrite sets the result to -1, which ends the
        // loop at its condition.
        if (changed && db_rewrite(field) != 0)
            result = -1;
    }
    if (output > 0)
        db_close(output);
    db_close(field);
    return result;
}

// Returns 0 when the screen may be opened and -1 when it is out of step with the sheet. choice
// picks the closing message, 1 for this screen and 2 for both, other values giving none. Mode 2
// suppresses that message and also compares a screen without rows, which otherwise passes.
int ShtCheckInputScreen(int choice, int mode)
{
    std::string code = ScreenCode(s_set.kind);
    int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='%s'", code.c_str());
    if (field < 0)
        return 0;
    int n = ShtCountScreenFields(field);
    int rows = 0;
    // Counted separately, since n leaves out image rows and subtracts keys, and so cannot tell
    // whether the screen is empty.
    for (int found = db_fetch(field, 2); found == 0; found = db_nread(field))
        rows++;
    db_close(field);
    if (rows < 1 && mode != 2)
        return 0;
    // Equal counts are only the first test. A renamed item leaves the count unchanged and is
    // caught by the second call, which compares names and updates the rows.
    if (ShtSyncInputScreen(0) == n)
        return ShtSyncInputScreen(1) < 0 ? -1 : 0;
    if (mode != 2) {
        if (choice == 2)
            MsgInfo("", "ＯＣＲシートの内容が変更されています。\n「カード形式画面」および「一覧表形式画面」の再構築を行"
                        "ってください。");
        else if (choice == 1)
            MsgInfo("", "ＯＣＲシートの内容が変更されています。\n「シートフォーマットをもとに再構築」にチェックして〔実"
                        "行〕を押してください。");
    }
    return -1;
}

// Returns 0 when rebuilt, 1 when the user declines to delete the stored data, -1 on failure.
// ScrSetClose stops only on a negative value, so after 1 it goes on to open the screen as it
// stands.
int ShtRebuildInputScreen(int kind)
{
    s_set.kind = kind;
    ShtSheetInfo info;
    if (ShtReadSheetInfo(info) != 0 || ShtCreateOutputTable() != 0)
        return -1;
    int output = ShtOpenOutputTable();
    if (output > 0) {
        long rows = 0;
        // The rows are counted for the question alone; an empty output table is dropped without
        // asking.
        for (int found = db_fetch(output, 2); found == 0; found = db_nread(output))
            rows++;
        db_close(output);
        if (rows > 0 && MsgYesNo("", "“%ld”件のデータが登録されていますが、削除してもよろしいですか？", rows) != IDYES)
            return 1;
        if (db_droptblk("", ShtOutputDb(), info.table.c_str(), ShtOutputKind()) != 0)
            return -1;
        // The table must open again after the drop before the screen's definition is touched;
        // otherwise the rebuild ends here.
        output = db_open("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
        if (output <= 0)
            return -1;
        db_close(output);
    }
    std::string code = ScreenCode(kind);
    int screen = ShtOpenScreenTable("S_SCREEN", "select * from S_SCREEN where SCRCODE='%s'", code.c_str());
    if (screen < 0)
        return -1;
    // An existing record goes back to the maximised position with no size of its own and takes
    // over the current heading settings. Without a record, the heading settings are set to 1 and 0
    // instead.
    if (db_fetch(screen, 2) == 0) {
        db_setstr(screen, "SCRPOS", "最大");
        db_setint(screen, "SCRWID", 0);
        db_setint(screen, "SCRHIG", 0);
        // COMPORT and READER hold the heading direction and the number of heading rows in this
        // record, whatever their names suggest.
        db_setint(screen, "COMPORT", ShtHeadingDirection());
        db_setint(screen, "READER", ShtHeadingRows());
        if (db_rewrite(screen) != 0) {
            db_close(screen);
            return -1;
        }
    } else
        ShtSetHeadingSettings(1, 0);
    db_close(screen);
    return ShtRebuildScreenFields(kind) != 0 ? -1 : 0;
}

// Widens columns to fit their headings and never narrows one. Returns how many rows were
// rewritten; a failed rewrite ends the walk with the count so far.
int ShtFitColumnWidths(int table)
{
    int changed = 0;
    for (int found = db_toppos(table, "FLDCODE"); found == 0; found = db_nread(table)) {
        int width = db_getint(table, "FLDSMSU");
        // Width 0 with a heading of 8 becomes 8, width 12 with the same heading stays 12, and an
        // empty column gets at least 2.
        int fitted = std::max(
            {width, ShtHeadingWidth(db_getstr(table, "FLDTITLE"), ShtHeadingRows(), ShtHeadingDirection()), 2});
        if (fitted == width)
            continue;
        db_setint(table, "FLDSMSU", fitted);
        if (db_rewrite(table) != 0)
            break;
        changed++;
    }
    return changed;
}

int ShtCopyColumn(int table, const char *target, const char *source, int flag)
{
    if (MsgYesNo("", "｢項目名｣の列を｢見出し｣にコピーします。\n現在の｢見出し｣の内容は上書き消去されます。") != IDYES)
        return -1;
    int found = db_toppos(table, "FLDCODE");
    if (found != 0)
        return -1;
    for (; found == 0; found = db_nread(table)) {
        std::string value = db_getstr(table, source);
        db_setstr(table, target, value.c_str());
        // ShtFitColumnWidths only widens, so the old width must go to 0 first for a column to
        // shrink to a shorter heading.
        if (flag == 1)
            db_setint(table, "FLDSMSU", 0);
        if (db_rewrite(table) != 0)
            return -1;
    }
    if (flag == 1)
        ShtFitColumnWidths(table);
    // Refreshed last, so that the list shows the copied headings together with their fitted
    // widths.
    LstRefresh();
    return 0;
}

namespace
{
constexpr int CMD_COPY_NAMES = 1, CMD_COMPARE = 212;
constexpr int SETUP_CHAR = 7;
constexpr int SETTINGS_TOP = 3;  // the first row below the function keys
constexpr int FOLDER_WIDTH = 60; // the comparison image folder and the usual one, in bytes

// A number input with its caption on the left and the numbers first to last as its choices.
void NumberChoice(const char *caption, const char *name, int column, int row, int first, int last, int highest)
{
    // Builds the comma-separated choices: first 1 and last 3 give "1,2,3". highest is the input's
    // upper limit and may lie above the last choice offered.
    std::string choices;
    for (int n = first; n <= last; n++)
        choices += (n > first ? "," : "") + std::to_string(n);
    (void)CtlAdd(caption, name, column, row, 0, 3, 2, SETUP_CHAR, CTL_TYPE_INTEGER, 0, 0, 0, 'R', CTL_ENABLED, 0,
                 CTL_KIND_LEFT, first, highest, "", choices.c_str());
}

void CheckBox(const char *name, int column, int row, int width, int code, const char *text, const char *help)
{
    int box = CtlAdd("", name, column, row, 0, width, CHECK_HEIGHT, SETUP_CHAR, CTL_TYPE_CHECK, 0, 1, code, 'S',
                     CTL_ENABLED, 0, CTL_KIND_NO_TITLE, 0, 0, help, text);
    // CtlAt is tested for null, so a control that could not be added is simply left without its
    // frame setting.
    if (CtlEntry *e = CtlAt(box))
        e->frameKind = CTL_FRAME_NONE;
}

void CopyNamesButton(int column, int row)
{
    int button = CtlAdd("項目名を見出しに複写", "KOMCOPY", column, row, 0, 22, 20, SETUP_CHAR, CTL_TYPE_BUTTON, -9, 110,
                        CMD_COPY_NAMES, 'S', CTL_ENABLED, 0, CTL_KIND_FT, 0, 0, "項目名を見出しに複写します", "");
    if (CtlEntry *e = CtlAt(button))
        e->frameKind = CTL_FRAME_ICON;
}

// The guidance line under the settings, in a smaller face so that it fits the list's width.
void Guide(const char *text, int row) { CtlAddLabel(text, "GUIDE", 2, 0, row, 0, SETUP_CHAR - 1, 0); }

// The settings above the list screen's field list, below the function keys: CSV output items, headings and
// rows; the row the grid starts at.
int AddListSettings()
{
    const int top = SETTINGS_TOP;
    CtlAddLabel("ＣＳＶファイル出力の際に", "CSVMSG1", 2, 0, top, 0, SETUP_CHAR, 0);
    // The gaps in this text leave room for the two inputs at columns 7 and 31; a change of wording
    // has to move them too.
    CtlAddLabel("項目                    の前に                    を追加する", "CSVMSG2", 2, 0, top + 1, 0, SETUP_CHAR,
                0);
    (void)CtlAdd("", "商品番号項目", 7, top + 1, 0, 16, SHT_NAME_SIZE - 1, SETUP_CHAR, CTL_TYPE_HALF, 0, 0, 0, 'L',
                 CTL_ENABLED, 0, CTL_KIND_NO_TITLE, 0, 0, "項目名を設定", "");
    (void)CtlAdd("", "顧客番号項目", 31, top + 1, 0, 15, SHT_CUSTOMER_ITEMS_SIZE - 1, SETUP_CHAR, CTL_TYPE_HALF, 0, 0,
                 0, 'L', CTL_ENABLED, 0, CTL_KIND_NO_TITLE, 0, 0, "項目名を設定", "");
    // Two choices stacked over three rows, right of the CSV items.
    (void)CtlAdd("", "一覧表項目種別", 63, top, 0, 28, 66, SETUP_CHAR, CTL_TYPE_RADIO, 2, 0, 0, 'S', CTL_ENABLED, 0,
                 CTL_KIND_FT, 0, 0, "", "｢タイトル｣を｢見出し｣に転送,｢項目名｣を｢見出し｣に転送");
    CtlAddLabel("見出し方向", "DIRMSG", 2, 0, top + 3, 0, SETUP_CHAR, 0);
    CheckBox("タイトル向き", 13, top + 3, 2, 0, "", "");
    NumberChoice("行数(高さ)", "タイトル高さ", 28, top + 3, 1, 30, 30);
    NumberChoice("表示行数", "行数", 43, top + 3, 10, 39, 39);
    // Offers 20 to 49 as choices but accepts typed values up to 99.
    NumberChoice("行送り", "行送り", 56, top + 3, 20, 49, 99);
    CopyNamesButton(62, top + 3);
    Guide("ここでは､｢一覧表形式入力画面｣の様式に関する設定を行ってください。(ここでの設定は､シートの様式には影響しま"
          "せん)",
          top + 4);
    // With the settings starting at row 3 the guidance stands on row 7 and the grid starts at row
    // 9. A row added above must raise this value as well.
    return top + 6;
}

// The settings above the card screen's field list: line pitch, comparison images and their folder.
int AddCardSettings()
{
    const int top = SETTINGS_TOP;
    NumberChoice("行送り", "行送り", 9, top, 20, 49, 49);
    CopyNamesButton(62, top);
    CheckBox("ｲﾒｰｼﾞ比較修正", 2, top + 1, 58, CMD_COMPARE, "｢カード形式入力画面｣に､比較修正用のイメージを表示する", "");
    CtlAddLabel("(各項目のイメージ表示位置は｢ｲﾒｰｼﾞ｣欄で設定してください)", "COMPMSG", 5, 0, top + 2, 0, SETUP_CHAR, 0);
    (void)CtlAdd("ｲﾒｰｼﾞｻｲｽﾞ", "ｲﾒｰｼﾞｻｲｽﾞ", 16, top + 3, 0, 3, 3, SETUP_CHAR, CTL_TYPE_INTEGER, 0, 0, 0, 'R',
                 CTL_ENABLED, 0, CTL_KIND_LEFT, 0, 200, "", "");
    CheckBox("比較イメージパス", 5, top + 4, 67, 0, "比較修正用イメージの出力先を下記のデータベース・フォルダにする",
             "複数のシートフォーマット使用時の上書きを防止する際にチェック");
    (void)CtlAdd("", "比較イメージフォルダ", 8, top + 5, 0, FOLDER_WIDTH, SCR_PATH_SIZE - 1, SETUP_CHAR,
                 CTL_TYPE_OUTPUT, 0, 1, 0, 'L', CTL_DISABLED, 0, CTL_KIND_NO_TITLE, 0, 0, "", "");
    // The usual folder under the field, shortened to the field's width: a deep folder ran past the window.
    char folder[SCR_PATH_SIZE], usual[SCR_PATH_SIZE + 16];
    (void)FilShortPath(folder, sizeof folder, ScrImageFolder(), FOLDER_WIDTH);
    snprintf(usual, sizeof usual, "(通常は“%s”)", folder);
    CtlAddLabel(usual, "PATHMSG", 8, 0, top + 6, 0, SETUP_CHAR, 0);
    Guide("ここでは､｢カード形式入力画面｣の様式に関する設定を行ってください。(ここでの設定は､シートの様式には影響し"
          "ません)",
          top + 7);
    // The card settings take three rows more than the list's, so the grid starts at row 12.
    return top + 9;
}
} // namespace

// The order of calls matters: the list is bound first, so a failure there leaves no controls
// behind, then the settings are added because they determine the grid's row, then the columns, and
// LstOpen comes last.
int ShtOpenFieldOrderList(int kind)
{
    bool card = kind == 2;
    if (LstBind(ShtDataFolder(), ShtDataDb(), "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL", 0, 0) != 0)
        return -1;
    int gridRow = card ? AddCardSettings() : AddListSettings();
    // The list is limited to this screen's rows, and the condition after it keeps image rows out,
    // so they cannot be reordered or edited here.
    LstAddWhere("SCRCODE", ScreenCode(kind).c_str());
    LstSetCondition("not FLDEDT='BMAP'");
    // The index is advanced in each layout call, after LstSetColumn has used it. This keeps the
    // columns contiguous in both forms: 6 for the list screen, 9 with the card's extra ones.
    int c = 0;
    LstSetColumn(c, "FLDCODE", "No.", DB_TEXT, "", 3);
    LstSetColumnLayout(c++, 3, 'X', 0, 'S', 1, 0, 0, "", "");
    LstSetColumn(c, "FLDNAME", "項  目  名", DB_TEXT, "", 30);
    LstSetColumnLayout(c++, 30, 'X', 0, 'S', 1, 0, 0, "", "");
    LstSetColumn(c, "FLDTITLE", "見 出 し (質 問 項 目)", DB_TEXT, "", 200);
    LstSetColumnLayout(c++, 200, 'K', 0, 'L', 0, 0, 0, "", "");
    if (card) {
        LstSetColumn(c, "FLDTTL", "位置", DB_TEXT, "", 2);
        LstSetColumnLayout(c++, 2, 'K', 0, 'L', 0, 0, 0, "タイトル表示位置", "←,→,↑,↓,×");
    }
    LstSetColumn(c, "FLDSMSU", card ? "横幅" : "横幅(列幅)", DB_SHORT, "", 3);
    LstSetColumnLayout(c++, 3, 's', 0, 'R', 0, 0, 200, "", "");
    if (card) {
        LstSetColumn(c, "FLDCSIZ", "文字", DB_SHORT, "", 2);
        LstSetColumnLayout(c++, 2, 's', 0, 'R', 0, 4, 20, "文字サイズ", " 6, 7, 8, 9,10,11,12,13,14");
    }
    LstSetColumn(c, "FLDLOCK", "入力", DB_TEXT, "", 2);
    LstSetColumnLayout(c++, 2, 'K', 0, 'L', 0, 0, 0, "入力許可の有無", "○=許可,×=不可,＃=非表示");
    if (card) {
        LstSetColumn(c, "FLDUNQ", "ｲﾒｰｼﾞ", DB_TEXT, "", 4);
        LstSetColumnLayout(c++, 4, 'K', 0, 'L', 0, 0, 0,
                           "イメージの表示位置（“→”＝入力欄の右側 ／“↓”＝入力欄の下側 ／“×”＝非表示）", "↓,→,×");
    }
    LstSetColumn(c, "FLDTFLG", "CSV", DB_SHORT, "", 2);
    LstSetColumnLayout(c++, 2, 'C', 0, 'S', 0, 0, 0, "改行する項目にチェック", "");
    LstOpenArgs args = {nullptr,
                        ORDER_LIST_KEY,
                        2,
                        gridRow,
                        740,
                        -1,
                        8,
                        0,
                        1,
                        1,
                        1,
                        0,
                        "2222211212112000,範囲指定入力(205)",
                        card ? "項目並び順変更・画面様式設定〔カード形式入力画面〕"
                             : "項目並び順変更・画面様式設定〔一覧表形式入力画面〕",
                        ShtHeadingRows(),
                        ShtHeadingDirection()};
    if (LstOpen(args) < 0) {
        // The settings controls were already added for this opening and have to be dropped when
        // the list does not open.
        CtlDropOpen();
        return -1;
    }
    return 0;
}

namespace
{
// Master references of the screen's candidate texts pointed at the current data database; whether the
// screen has fields (-1 when its rows cannot be read).
int RepointMasters(const std::string &code)
{
    int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='%s'", code.c_str());
    if (field < 0)
        return -1;
    int rows = 0;
    for (int found = db_fetch(field, 2); found == 0; found = db_nread(field)) {
        // Counted before the tests below, so rows without a master reference count too. Callers
        // use only the sign and whether it is zero, so a walk cut short by a failed rewrite still
        // reports fields.
        rows++;
        std::string candidate = db_getstr(field, "FLDKOHO");
        if (candidate.empty() || candidate[0] != '#')
            continue;
        char database[CTL_VALUE_SIZE], rest[CTL_VALUE_SIZE];
        StrSplitDbRef(database, sizeof database, rest, sizeof rest, candidate.c_str());
        // References to the address database or the current output database stay as they are;
        // anything else is taken to name an earlier data database.
        if (strcmp(database, ShtAddressDb()) == 0 || strcmp(database, ShtOutputDb()) == 0)
            continue;
        // Only the database part changes: "#OLD#T1" becomes '#', the current database's name and
        // "#T1".
        std::string repointed = std::string("#") + ShtOutputDb() + "#" + rest;
        db_setstr(field, "FLDKOHO", repointed.c_str());
        if (db_rewrite(field) != 0)
            break;
    }
    db_close(field);
    return rows;
}

void ScrSetAddControls(int kind)
{
    // Controls added from here on belong to the window about to open; if ScrOpen fails, the caller
    // discards them with CtlDropOpen.
    CtlBeginOpen();
    CtlAddBmpButton("ｷｬﾝｾﾙ", "SCRQUIT", 2, 0, 10, CMD_CANCEL, CTL_ENABLED, "QUIT_S.BMP", "", "");
    CtlAddBmpButton("実 行", "SCRDISP", 8, 0, 10, CMD_RUN, CTL_ENABLED, kind == 2 ? "CARD_O.BMP" : "LIST_O.BMP", "",
                    "");
    if (s_set.hadFields) {
        int box = CtlAdd("", "更新", 14, 0, 6, 27, CHECK_HEIGHT, 7, CTL_TYPE_CHECK, 0, 1, CMD_REBUILD_BOX, 'S',
                         CTL_ENABLED, 0, CTL_KIND_NO_TITLE, 0, 0, "", "ｼｰﾄﾌｫｰﾏｯﾄをもとに再構築");
        if (CtlEntry *e = CtlAt(box))
            e->frameKind = CTL_FRAME_NONE;
        // A button of one line of its caption (a button's height is given where others give their digits),
        // as wide as the caption needs.
        int order = CtlAdd("項目並び順変更・画面様式設定", "並び変更", 15, 1, 14, 24, 24, 7, CTL_TYPE_BUTTON, -9, 110,
                           CMD_ORDER, 'S', CTL_ENABLED, 0, CTL_KIND_FT, 0, 0, "", "");
        if (CtlEntry *e = CtlAt(order)) {
            e->frameKind = CTL_FRAME_ICON;
            e->keyButton = 1;
        }
    }
}

void ScrSetOpenScreen()
{
    std::string code = ScreenCode(s_set.kind);
    // The last key counts here as well: a single key that is not read from the sheet is enough to
    // go through the run dialog instead of opening the screen directly.
    if (KeysOffSheet(false) > 0) {
        StrCopy(g_defInputScreen, sizeof g_defInputScreen, code.c_str()); // the screen the dialog opens
        (void)DefOpen(3);
        return;
    }
    int key = ShtWindowMode() == 1 ? '[' : 0;
    (void)ScrOpenByName(ShtDataFolder(), ShtDataDb(), code.c_str(), key, SCR_OPEN_NORMAL, "");
}

// Closes the window first and then carries out the command that closed it, so questions, the
// generated screen and the order list appear after the settings are gone. Only s_set is used from
// then on.
void ScrSetClose()
{
    if (s_set.slot < 0)
        return;
    int slot = s_set.slot;
    // Cleared before ScrClose, so that a close message arriving during the closing finds no open
    // slot and does not run this a second time.
    s_set.slot = -1;
    // Enabled before the settings window goes, since Windows cannot hand the activation back to a
    // disabled window.
    if (s_set.disabled)
        EnableWindow(s_set.disabled, TRUE);
    ScrClose(slot);
    if (s_set.previousSlot >= 0)
        ScrSetCurrentSlot(s_set.previousSlot);
    bool list = s_set.kind == 1;
    switch (s_set.lastCommand) {
    case CMD_RUN:
        if (s_set.rebuild) {
            if (MsgYesNo(
                    "",
                    list ? "ＯＣＲシートフォーマットの定義内容から、一覧表形式入力画面を自動生成しますか？\nこの処理は"
                           "、ＯＣＲシートに「項目」を追加したり、「項目名」を変更した場合に実行してください。\n\n＜注"
                           "　意＞\n保存されているデータは、全て消去されます。\n(テーブル構造を更新します)"
                         : "ＯＣＲシートフォーマットの定義内容から、カード形式入力画面を自動生成しますか？\nこの処理は"
                           "、ＯＣＲシートに「項目」を追加したり、「項目名」を変更した場合に実行してください。\n\n＜注"
                           "　意＞\n保存されているデータは、全て消去されます。\n(テーブル構造を更新します)") != IDYES)
                return;
            int discard = MsgYesNo(
                "", list ? "以前の入力画面の編集内容を廃棄してもよろしいですか？\n〔項目並び順変更・画面様式設定〕で「"
                           "見出し(質問項目)」の変更などを行っている場合は、〔いいえ〕を押してください。"
                         : "以前の入力画面の編集内容を廃棄してもよろしいですか？\nカード形式画面で、項目の配置を行って"
                           "いる場合や、〔項目並び順変更・画面様式設定〕で「見出し(質問項目)"
                           "」の変更などを行っている場合は、〔いいえ〕を押してください。");
            // Any answer but Yes keeps the edits. This must be set before the rebuild below.
            ShtSetKeepEdits(discard != IDYES);
            if (ShtRebuildInputScreen(s_set.kind) < 0)
                return;
        }
        ScrSetOpenScreen();
        break;
    case CMD_ORDER:
        // The list belongs to the window that opened the settings, whichever window took the activation.
        if (s_set.disabled)
            SetActiveWindow(s_set.disabled);
        (void)ShtOpenFieldOrderList(s_set.kind);
        break;
    default:
        break;
    }
}

// The screen record made, the masters repointed and a screen without fields given them, from one reading of
// the sheet: 0 when the window is to open, else what ShtOpenScreenSetup returns.
int PrepareScreen(int windowMode, int kind)
{
    // The scope lasts until this function returns, so it covers the screen record, the sheet
    // information and the field rebuild, but not the opening of the window.
    ShtGenerationScope generation;
    int built = ShtBuildScreenRecord(kind);
    if (built != 0)
        return -1;
    ShtSheetInfo info;
    if (ShtReadSheetInfo(info) != 0)
        return -1;
    s_set.productItem = info.productItem;
    s_set.listTitleKind = info.listTitleKind;
    s_set.customerItems.clear();
    CsvScanner scanner;
    char name[51];
    // The name is examined after each call, so a field delivered together with the final return
    // code is still taken. Empty fields are passed over: "A,,B" gives A and B.
    for (int rc = 1; rc > 0 && (int)s_set.customerItems.size() < CUSTOMER_ITEMS;) {
        rc = CsvNextFieldOn(scanner, name, 50, info.customerItems.c_str());
        if (name[0])
            s_set.customerItems.push_back(name);
    }
    std::string code = ScreenCode(kind);
    int rows = RepointMasters(code);
    if (rows < 0)
        return -1;
    s_set.hadFields = rows > 0;
    // Mode 2 never opens the window: a screen that already has fields returns 2 here, and one
    // without goes on to be generated.
    if (windowMode == 2 && s_set.hadFields)
        return 2;
    // A screen without fields is generated at once and returns 1, as there is nothing yet to
    // rebuild or reorder.
    if (!s_set.hadFields)
        return ShtRebuildScreenFields(kind) != 0 ? -1 : 1;
    return 0;
}
} // namespace

// Returns 0 with the window open, 1 when the fields have just been generated, 2 when mode 2 finds
// fields present, and -1 on failure. The window is open only after 0.
int ShtOpenScreenSetup(int windowMode, int kind)
{
    s_set.kind = kind;
    ShtSetWindowMode(windowMode);
    if (int prepared = PrepareScreen(windowMode, kind); prepared != 0)
        return prepared;
    if (s_set.slot >= 0 || ScrFreeSlot() < 0)
        return -1;
    // The current slot and the active window are noted before ScrOpen, because the opening can
    // change both.
    s_set.previousSlot = ScrCurrentSlot();
    s_set.disabled = GetActiveWindow();
    // Cleared so that a close without a command does not repeat the command of the previous
    // opening.
    s_set.lastCommand = 0;
    s_set.rebuild = 0;
    ScrSetAddControls(kind);
    int x = kind == 1 ? 160 : 156;
    if (windowMode == 1) {
        int px = 0, py = 0;
        ScrCursorPos(&px, &py);
        // In window mode 1 the window follows the cursor: a cursor at 500 puts the left edge at
        // 420. Other modes use the fixed position.
        x = px - 80;
    }
    if (s_set.disabled)
        EnableWindow(s_set.disabled, FALSE);
    ScrOpenArgs args = {ScrWindow(SCRW_SCRSET),
                        x,
                        5,
                        336, // room for the order button beside the run buttons
                        110,
                        0,
                        99,
                        1,
                        1,
                        -1,
                        kind == 2 ? "カード形式入力画面表示" : "一覧表形式入力画面表示"};
    // ScrSetClose will not run for a window that never opened, so the controls and the disabled
    // window are put right here.
    if (ScrOpen(args) != 0) {
        CtlDropOpen();
        if (s_set.disabled)
            EnableWindow(s_set.disabled, TRUE);
        return -1;
    }
    return 0;
}

int ScrSetSlot() { return s_set.slot; }

// Takes the slot at opening, turns the commands into s_set.lastCommand and leaves the work to
// ScrSetClose. Messages not finished here go on to the common screen procedure.
LRESULT CALLBACK ScrSetWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        // From here on the window counts as open. The rebuild box starts unticked at each opening,
        // in step with s_set.rebuild.
        s_set.slot = (int)wparam;
        FldSetIntOn(s_set.slot, "更新", 0);
        break;
    case SCRM_COMMAND: {
        if (s_set.slot < 0)
            break;
        int command = (int)wparam;
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        // Other commands, such as a click on the rebuild box, only commit the edit, so that the
        // box's value can be read when a closing command follows.
        if (command != CMD_RUN && command != CMD_ORDER && command != CMD_CANCEL) {
            CtlCommitEdit();
            break;
        }
        s_set.lastCommand = command;
        if (command == CMD_RUN || command == CMD_ORDER) {
            // Read while the window is still open: ScrSetClose gives up the slot before it looks
            // at rebuild.
            char value[8] = "";
            CtlGetText(s_set.slot, "更新", value, sizeof value);
            s_set.rebuild = atoi(value);
        }
        // Running without a rebuild needs a screen in step with the sheet. Otherwise the window
        // stays open, so the user can tick the box and run again. Holding Ctrl skips this check.
        if (command == CMD_RUN && !s_set.rebuild && !ctrl && ShtCheckInputScreen(1, 0) != 0)
            return 0;
        ScrSetClose();
        return 0;
    }
    case SCRM_CLOSE:
    case WM_CLOSE:
        if (s_set.slot >= 0) {
            // Closing from the window frame counts as cancel, whatever command was noted before.
            // SCRM_CLOSE keeps the noted command.
            if (message == WM_CLOSE)
                s_set.lastCommand = CMD_CANCEL;
            ScrSetClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
