// The field-definition editor (see ctr.h). The form's fields are named after the S_FIELD columns they show;
// its radio groups store words of the tables below. Closing compares the form with the row it showed and
// writes only when something changed; a change of the field's array or a new or deleted field opens the
// screen again from its rows.
#include "entry/fields/ctr.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// A radio group: its column, its heading, its choices and the words stored for them (choice n = word n).
struct CtrGroup {
    // The words array ends at its first null. An empty string is a stored word like the others, so
    // "" in FLDARHOK means choice 1. A group may hold more words than it has choices: FLDTYPE
    // lists 15 choices but 17 words, so a stored FLAG still gives 16.
    const char *column, *heading, *choices;
    const char *words[18];
    int firstWord; // the word of choice 1 (FLDDECR counts from 0, FLDPFLG stores choice less 2)
};
const CtrGroup GROUPS[] = {
    {"FLDARHOK", "【並びの方向】", "単独項目,右方向(→),下方向(↓)", {"", "→", "↓"}, 0},
    {"FLDTYPE",
     "【項目の種類】",
     "半角,全角,ｶﾀｶﾅ,数字,正数,数字＆ﾊｲﾌｫﾝ,点数,順位,平均,ﾌﾟｯｼｭﾎﾞﾀﾝ,右側ﾎﾟｯﾌﾟｱｯﾌﾟ,ﾁｪｯｸﾎﾞｯｸｽ,ﾗｼﾞｵﾎﾞﾀﾝ,ｸﾞﾙｰﾌﾟﾁｪｯｸ,"
     "出力専用",
     {"半角", "全角", "カナ", "数字", "正数", "数Ｈ", "点数", "順位", "平均", "PBUT", "RPOP", "CBOX", "RBUT", "GCHK",
      "出力", "FLAG", "OMRF"},
     0},
    {"FLDTTL",
     "【ﾀｲﾄﾙの種類】",
     "左側(←),右側(→),上側(↑),下側(↓),表示しない,ﾀｲﾄﾙ欄表示,ﾒｯｾｰｼﾞ欄表示,配列番号,ﾀｲﾄﾙ+配列番号,枠なし",
     {"←", "→", "↑", "↓", "×", "FT", "FM", "HN", "TN", "□", "TO"},
     0},
    {"FLDCCOL",
     "【文字の色】",
     "黒,青,赤,紫,緑,水,黄,白,灰",
     {"黒", "青", "赤", "紫", "緑", "水", "黄", "白", "灰", "グ", "凹", "凸", "BM"},
     0},
    {"FLDBCOL",
     "【文字の背景】",
     "黒,青,赤,紫,緑,水,黄,白,灰,グ,凹,凸,BMPｻｲｽﾞ,なし",
     {"黒", "青", "赤", "紫", "緑", "水", "黄", "白", "灰", "グ", "凹", "凸", "BM", ""},
     0},
    {"FLDEDT",
     "【編集の方法】",
     "左詰,右詰,中央,縦書,ゼロ埋,ﾋﾞｯﾄﾏｯﾌﾟ,斜線,〒ﾏｰｸ表示",
     {"左詰", "右詰", "中央", "縦書", "ZERO", "BMAP", "SLAS", "郵便", "BALL", "PASS", "金額"},
     0},
    {"FLDLOCK", "【入力の有無】", "許可(ｱﾝﾛｯｸ),不可(ﾛｯｸ)", {"○", "×"}, 0},
    {"FLDDECR", "【背景の飾り】", "枠なし,細い枠,太い枠", {"枠無", "細枠", "太枠", "ｱｲｺﾝ", "凹"}, 0},
    {"FLDPFLG", "【印字の有無】", "印字なし,印字あり", {}, -2},
};

struct CtrField {
    const char *column, *label;
    int width; // bytes; 0 for a number
};
// The order matters: CtrClose takes entry 1 as the field's name, and the remembered texts are
// numbered through this table first and GROUPS after it.
const CtrField FIELDS[] = {
    {"FLDCODE", "No.", 4},           {"FLDNAME", "項 目 名", 40},    {"FLDTITLE", "タイトル", 200},
    {"FLDKOHO", "入力候補  ", 1024}, {"FLDGMSG", "メッセージ", 200}, {"FLDSMSU", "入力文字数", 0},
    {"FLDRMSU", "ﾌｨｰﾙﾄﾞ桁数", 0},    {"FLDCSIZ", "文字のｻｲｽﾞ", 0},   {"FLDHIG", "項目の高さ", 0},
    {"FLDX", "Ｘ  座  標", 0},       {"FLDXSFT", "Ｘシフト値", 0},   {"FLDY", "Ｙ  座  標", 0},
    {"FLDYSFT", "Ｙシフト値", 0},    {"FLDRCD", "返  り  値", 0},    {"FLDARSTT", "配列開始No", 0},
    {"FLDARCNT", "配  列  数", 0},
};

// The state of the one editor that can be open. The table handle is set by FldEditOpen and the
// form slot later, when the form's window opens; assigning CtrState() marks the editor as closed
// again.
struct CtrState {
    int editSlot = -1, formSlot = -1, table = -1, control = -1;
    bool isNew = false, deleted = false;
    HWND owner = nullptr;
    std::string shown[sizeof FIELDS / sizeof FIELDS[0] + sizeof GROUPS / sizeof GROUPS[0]];
};
CtrState s_ctr;
} // namespace

int CtrFormSlot() { return s_ctr.formSlot; }

// A column of the row as text.
static std::string CtrColumn(const char *column)
{
    // A column the table does not have reads as empty.
    return db_fldtypeq(s_ctr.table, column) < 0 ? "" : db_tostr(s_ctr.table, column);
}

static void CtrSetColumn(const char *column, const std::string &text)
{
    // The text is converted to the column's own type, with text that is no number stored as 0. A
    // missing column or another type is passed over silently.
    switch (db_fldtypeq(s_ctr.table, column)) {
    case DB_TEXT:
        db_setstr(s_ctr.table, column, text.c_str());
        break;
    case DB_CHAR:
        db_setchr(s_ctr.table, column, text.empty() ? 0 : text[0]);
        break;
    case DB_SHORT:
        db_setint(s_ctr.table, column, atoi(text.c_str()));
        break;
    case DB_LONG:
        db_setlong(s_ctr.table, column, atol(text.c_str()));
        break;
    case DB_DOUBLE:
        db_setdbl(s_ctr.table, column, atof(text.c_str()));
        break;
    default:
        break;
    }
}

// The choice of a stored word (0 when it is none of the group's).
static int CtrChoiceOf(const CtrGroup &g, const std::string &word)
{
    // The printing flag is a number, not a word: -1 is choice 1 and 0 is choice 2. An empty column
    // counts as 0 and so shows as choice 2.
    if (g.firstWord == -2)
        return atoi(word.c_str()) + 2;
    // This word is a second spelling of choice 5. Saving any change stores it as the table's word
    // for that choice.
    if (strcmp(g.column, "FLDTYPE") == 0 && word == "整数")
        return 5;
    for (int i = 0; i < 18 && g.words[i]; i++)
        if (word == g.words[i])
            return i + 1;
    return 0;
}

static std::string CtrWordOf(const CtrGroup &g, int choice)
{
    // Reverses CtrChoiceOf: choice 2 of the printing flag gives "0", and in the other groups a
    // choice without a word gives an empty text.
    if (g.firstWord == -2)
        return std::to_string(choice - 2);
    return choice >= 1 && choice <= 18 && g.words[choice - 1] ? g.words[choice - 1] : "";
}

static std::string CtrFormText(const char *name)
{
    char text[CTL_VALUE_SIZE];
    text[0] = '\0';
    CtlGetText(s_ctr.formSlot, name, text, sizeof text);
    return text;
}

// ---- Opening ----

int FldReopenScreen(int slot, bool windowCloses)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || !s->window)
        return -1;
    // Everything the new opening needs is copied now, because the slot is given up before the
    // screen is opened again.
    std::string folder = s->defFolder, database = s->defDatabase, screen = s->screenName;
    int key = s->callerKey, mode = s->openMode;
    HWND window = s->window, owner = s->ownerWindow;
    RECT at;
    GetWindowRect(window, &at);
    // With windowCloses the window runs its own closing, as the card window does to release its
    // table. SendMessage returns after that has finished, so a window that still has a slot has
    // refused to close.
    if (windowCloses) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        if (ScrSlotOfWindow(window) >= 0)
            return -1; // the window stayed open
    } else {
        ScrClose(slot);
    }
    if (ScrOpenByNameAt(folder.c_str(), database.c_str(), screen.c_str(), key, mode, "", 0, 0, owner) != 0)
        return -1;
    // The screen may come back in another slot, so the current one is asked for instead of reusing
    // the old number.
    ScrSlot *again = ScrSlotAt(ScrCurrentSlot());
    if (again && again->window) // the place and the size the user saw
        SetWindowPos(again->window, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_NOZORDER);
    FldSetFocus("/HOME");
    return 0;
}

// The form's buttons, fields and radio groups. On a launcher screen the message field holds the program its
// field starts, and is labelled so (the editor refuses launcher screens when opened, so no form shows it yet).
static void CtrAddForm(int pageCode)
{
    CtlEntry *e;
    // The two buttons carry the codes 100 and 'p', which CtrWndProc tests for as commands.
    int end =
        CtlAdd("終 了", "C00", 2, 1, 0, 8, 0, 6, CTL_TYPE_BUTTON, 0, 0, 100, 'S', 0, 0, CTL_KIND_LEFT, 0, 0, "", "");
    int del =
        CtlAdd("削 除", "C01", 12, 1, 0, 8, 0, 6, CTL_TYPE_BUTTON, 0, 0, 'p', 'S', 0, 0, CTL_KIND_LEFT, 0, 0, "", "");
    for (int index : {end, del})
        if ((e = CtlAt(index)))
            e->returnCode = e->fieldCode;
    int row = 3;
    for (const CtrField &f : FIELDS) {
        // The box is cut to 60 while the full width is passed beside it: FLDTITLE gets 60 and 200,
        // a number gets 6 and 6.
        int length = f.width == 0 ? 6 : f.width > 60 ? 60 : f.width;
        const char *label = pageCode == SCR_PAGE_EXEC && strcmp(f.column, "FLDGMSG") == 0 ? "実行ﾌｧｲﾙ名" : f.label;
        CtlAdd(label, f.column, 14, row++, 0, length, f.width == 0 ? 6 : f.width, 6,
               f.width == 0 ? CTL_TYPE_INTEGER : CTL_TYPE_FULL, 0, strcmp(f.column, "FLDCODE") == 0 ? 1 : 0, 0, 'L', 0,
               0, CTL_KIND_LEFT, 0, 0, "", "");
    }
    for (const CtrGroup &g : GROUPS) {
        // The 16 fields take rows 3 to 18. Each group then takes three rows, so the headings stand
        // at rows 20, 23, 26 and so on.
        CtlAdd(g.heading, g.column, 14, ++row, 0, 0, 0, 6, CTL_TYPE_RADIO, 0, 0, 0, 'L', 0, 0, 3, 0, 0, "", g.choices);
        row += 2;
    }
}

// Opens the editor for the field under the pointer, or for a new field where there is none. It
// leaves the table standing on the row to edit, and CtrWndProc fills the form when the window
// reports its opening. The table stays open until CtrClose; each failure after opening it closes
// it and resets the state. Returns 0, or -1 when refused or failed.
int FldEditOpen()
{
    int slot = ScrCurrentSlot();
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || s_ctr.formSlot >= 0 || ScrShiftHeld())
        return -1;
    int control = CtlFind(slot, "/MPOS");
    const CtlEntry *e = CtlAt(control);
    int x = 0, y = 0;
    ScrCursorPos(&x, &y);
    // Full-screen launcher screens (their fields name the programs they start) are not edited here.
    if ((e && e->kind == 11) || s->pageCode == SCR_PAGE_EXEC || y < s->topMargin)
        return -1;
    int h = ScrOpenFieldRows(s->defFolder, s->defDatabase, s->screenCode);
    if (h < 0)
        return -1;
    s_ctr = CtrState();
    // The handle must be in place before ScrOpen, since CtrWndProc fills the form on SCRM_OPEN
    // just when it finds a table here.
    s_ctr.table = h;
    s_ctr.editSlot = slot;
    s_ctr.control = e ? control : -1;
    if (!e) {
        // A new field where the pointer is: the next code after the last, and the defaults of a field.
        char code[16] = "000";
        if (db_endpos(h, "FLDCODE") == 0)
            StrCopy(code, sizeof code, db_tostr(h, "FLDCODE"));
        StrIncDigits(code);
        // The last row's code has been copied out before the record is cleared, and the defaults
        // are set after it.
        db_clear(h);
        CtrSetColumn("FLDCODE", code);
        CtrSetColumn("SCRCODE", s->screenCode);
        CtrSetColumn("FLDPFLG", "0");
        CtrSetColumn("FLDTYPE", "半角");
        CtrSetColumn("FLDEDT", "左詰");
        CtrSetColumn("FLDLOCK", "○");
        CtrSetColumn("FLDTTL", "←");
        int pitch = s->rowPitch > 0 ? s->rowPitch : 1;
        // Pointer pixels become characters and rows. With a character width of 6, x = 65 gives
        // column 10; with a top margin of 24 and a pitch of 19, y = 100 gives row 4. Points above
        // the margin were refused earlier, so the row is not negative.
        CtrSetColumn("FLDX", std::to_string(x / (s->charWidth > 0 ? s->charWidth : 1)));
        CtrSetColumn("FLDY", std::to_string((y - s->topMargin) / pitch));
        s_ctr.isNew = true;
    } else if (db_search(h, e->fldCode, "FLDCODE") != 0) {
        MsgInfo("", "スクリーン“%s”の定義は存在しません。", s->screenCode);
        db_close(h);
        s_ctr = CtrState();
        return -1;
    }
    if (CtlTotal() > SCR_CONTROLS - 24) {
        MsgInfo("", "ｺﾝﾄﾛｰﾙの最大数 (%d) を越えました。", SCR_CONTROLS);
        db_close(h);
        s_ctr = CtrState();
        return -1;
    }
    // The active window is disabled while the form is up. It has to be enabled again on every way
    // out, here when ScrOpen fails and otherwise in CtrClose.
    s_ctr.owner = GetActiveWindow();
    if (s_ctr.owner)
        EnableWindow(s_ctr.owner, FALSE);
    int formSlot = ScrFreeSlot();
    // The form's character width and row pitch are set before CtrAddForm places its controls.
    ScrSetCharWidth(formSlot, 6);
    ScrSetPitch(formSlot, 19);
    CtrAddForm(s->pageCode);
    char title[32];
    snprintf(title, sizeof title, " (%s)", CtrColumn("FLDCODE").c_str());
    ScrOpenArgs args = {ScrWindow(SCRW_CTR), SCR_CENTRE, 20, 0, 0, 0, 'c', 1, 1, 0, title};
    if (ScrOpen(args) != 0) {
        if (s_ctr.owner)
            EnableWindow(s_ctr.owner, TRUE);
        db_close(h);
        s_ctr = CtrState();
        return -1;
    }
    return 0;
}

// The row into the form, and what it showed remembered for the comparison at closing.
static void CtrShowRow(int formSlot)
{
    // From here on the editor counts as open, and CtrFormText reads from this slot.
    s_ctr.formSlot = formSlot;
    int k = 0;
    for (const CtrField &f : FIELDS) {
        std::string value = CtrColumn(f.column);
        CtlPutText(formSlot, f.column, value.c_str());
        // The text is read back from the form, not taken from the row, so a value the form shows
        // in another shape does not count as a change at closing.
        s_ctr.shown[k++] = CtrFormText(f.column);
    }
    for (const CtrGroup &g : GROUPS) {
        CtlPutText(formSlot, g.column, std::to_string(CtrChoiceOf(g, CtrColumn(g.column))).c_str());
        s_ctr.shown[k++] = CtrFormText(g.column);
    }
}

// ---- Closing ----

// The edited control takes the new attributes without a rebuild.
static void CtrApplyToControl()
{
    CtlEntry *e = CtlAt(s_ctr.control);
    if (!e)
        return;
    // The values come from the record just written, so this has to run before CtrClose closes the
    // table and resets the state.
    StrCopy(e->name, sizeof e->name, CtrColumn("FLDNAME").c_str());
    StrCopy(e->caption, sizeof e->caption, CtrColumn("FLDTITLE").c_str());
    StrCopy(e->help, sizeof e->help, CtrColumn("FLDGMSG").c_str());
    StrCopy(e->list, sizeof e->list, CtrColumn("FLDKOHO").c_str());
    e->returnCode = atoi(CtrColumn("FLDRCD").c_str());
    e->length = atoi(CtrColumn("FLDSMSU").c_str());
    e->digits = atoi(CtrColumn("FLDRMSU").c_str());
    e->column = atoi(CtrColumn("FLDX").c_str());
    e->row = atoi(CtrColumn("FLDY").c_str());
    e->inputLocked = CtrColumn("FLDLOCK") == "×" ? 1 : 0;
    CtlLayout(s_ctr.editSlot, s_ctr.control, 1);
}

// Ends the editor on all its ways out: it compares, writes, releases the table and the form, then
// refreshes the edited screen. A failed write still closes the form but leaves the screen as it
// was.
static void CtrClose()
{
    if (s_ctr.formSlot < 0)
        return;
    int k = 0;
    // A new or deleted field counts as changed even when no text on the form was touched.
    bool changed = s_ctr.deleted || s_ctr.isNew, rebuild = s_ctr.deleted || s_ctr.isNew;
    std::string values[sizeof s_ctr.shown / sizeof s_ctr.shown[0]];
    for (const CtrField &f : FIELDS) {
        values[k] = CtrFormText(f.column);
        changed = changed || values[k] != s_ctr.shown[k];
        k++;
    }
    for (const CtrGroup &g : GROUPS) {
        values[k] = CtrFormText(g.column);
        bool differs = values[k] != s_ctr.shown[k];
        changed = changed || differs;
        rebuild = rebuild || (differs && strcmp(g.column, "FLDARHOK") == 0);
        k++;
    }
    for (int i = 0; i < (int)(sizeof FIELDS / sizeof FIELDS[0]); i++)
        if ((strcmp(FIELDS[i].column, "FLDARSTT") == 0 || strcmp(FIELDS[i].column, "FLDARCNT") == 0) &&
            values[i] != s_ctr.shown[i])
            rebuild = true;
    bool written = false;
    // Entry 1 is the field's name. With an empty name nothing is written, so a new field left
    // unnamed is dropped.
    if (changed && !values[1].empty()) {
        k = 0;
        for (const CtrField &f : FIELDS) {
            // The code identifies the row and keeps its stored value whatever the form holds.
            if (strcmp(f.column, "FLDCODE") != 0)
                CtrSetColumn(f.column, values[k]);
            k++;
        }
        for (const CtrGroup &g : GROUPS) {
            int choice = atoi(values[k++].c_str());
            // Choice 0 means the stored word is not in the group's table; the column then keeps
            // that word.
            if (choice > 0 || g.firstWord == -2)
                CtrSetColumn(g.column, CtrWordOf(g, choice));
        }
        // Deleting keeps the row and marks it in the lock column. This must follow the loop above,
        // which writes the same column from the form.
        if (s_ctr.deleted)
            CtrSetColumn("FLDLOCK", "＃");
        written = (s_ctr.isNew ? db_write(s_ctr.table) : db_rewrite(s_ctr.table)) == 0;
    }
    int editSlot = s_ctr.editSlot, formSlot = s_ctr.formSlot;
    if (written && !rebuild)
        CtrApplyToControl();
    // The owner is enabled before the form goes away, so that Windows can make it active again.
    if (s_ctr.owner)
        EnableWindow(s_ctr.owner, TRUE);
    db_close(s_ctr.table);
    // The state is reset before the form closes, so a close message arriving from now on goes to
    // the general screen procedure and does not save twice.
    s_ctr = CtrState();
    ScrClose(formSlot);
    ScrSlot *s = ScrSlotAt(editSlot);
    // The table is already closed here, and the reopened screen reads the rows as they were just
    // written.
    if (written && rebuild && s && s->window) {
        (void)FldReopenScreen(editSlot, false);
        return;
    }
    if (written && s && s->window)
        InvalidateRect(s->window, nullptr, TRUE);
}

LRESULT CALLBACK CtrWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        if (s_ctr.table > 0) {
            CtrShowRow((int)wparam);
            return 0;
        }
        break;
    case SCRM_COMMAND:
        if (s_ctr.formSlot < 0)
            break;
        if (wparam == 100) {
            s_ctr.deleted = false;
            CtrClose();
            return 0;
        }
        // The question names the field as stored, not as typed. Any answer but yes leaves the form
        // open with its texts.
        if (wparam == 'p') {
            if (MsgYesNo("", "“%s”を削除してもよろしいですか？", CtrColumn("FLDNAME").c_str()) == IDYES) {
                s_ctr.deleted = true;
                CtrClose();
            }
            return 0;
        }
        CtlCommitEdit();
        return 0;
    // Closing the window saves just as the end button does; there is no way out that discards
    // changes.
    case SCRM_CLOSE:
    case WM_CLOSE:
        if (s_ctr.formSlot >= 0) {
            CtrClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}

// ---- The list of screens ----

static std::string s_screenList;
constexpr int CTR_SCREENS = 1000; // screens FldScreenList remembers
static std::string s_screenCodes[CTR_SCREENS];

// This text and the codes below belong to the last FldScreenList call, and the pointers hold until
// the next one.
const char *FldScreenListText() { return s_screenList.c_str(); }
// Positions count from 1, and one outside the range gives an empty text.
const char *FldScreenListCode(int n) { return n >= 1 && n <= CTR_SCREENS ? s_screenCodes[n - 1].c_str() : ""; }

int FldScreenList()
{
    // The list is built as "name=title," for each screen in code order, with a closing count.
    // Without a current screen or a table it is just "(0)", and the result is 0 all the same.
    s_screenList.clear();
    ScrSlot *s = ScrSlotAt(ScrCurrentSlot());
    int h = s ? db_open(s->defFolder, s->defDatabase, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL",
                        "select * from S_SCREEN where SCRCODE>='001' order by SCRCODE")
              : -1;
    int n = 0;
    if (h > 0) {
        for (int rc = db_toppos(h, "SCRCODE"); rc == 0; rc = db_nread(h)) {
            s_screenList += std::string(db_tostr(h, "SCRNAME")) + "=" + db_tostr(h, "SCRTITLE") + ",";
            // Screens past the limit still appear in the text, but no code is kept for them.
            if (n < CTR_SCREENS)
                s_screenCodes[n] = db_tostr(h, "SCRCODE");
            n++;
        }
        db_close(h);
    }
    // The closing number is capped at 10: 3 screens end in "(3)", 25 screens in "(10)".
    s_screenList += "(" + std::to_string(n < 10 ? n : 10) + ")";
    return 0;
}
