// The control-creation wrappers and the function-key bar: fills the key tables of the list, card and
// single-record windows (entry/) from the slot's SCRFKEY digits. Adds controls through CtlAdd only.
#include "framework/screen/fkey.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/scr_hooks.h"
#include "framework/screen/scr_slot.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

// Adds ready-made kinds of controls to the control table and builds the bar of function-key
// buttons from a string of digits, one per position: '0' gives no button, '1' a disabled one and
// '2' a usable one. ScrBuildFkeyBar pads the slot's digits, narrows them by the state of the
// screen, passes them to the window's key table and then adds the buttons from left to right. The
// running cell number p goes through all the steps and ends as the width of the bar. The count
// here replaces the keyboard's own when it is above 0.
static int s_keyboardKeys;
// The digits of the last bar built, after narrowing; the index is the key position, and 0 is the
// close button.
static char s_narrowed[SCR_FKEYS + 1];

// A count of 0 or less goes back to asking Windows for the keyboard's number of function keys.
void FkeySetKeyboardKeys(int keys) { s_keyboardKeys = keys; }
const char *FkeyNarrowed() { return s_narrowed; }

// Radio and check controls differ in the type letter alone. CtlAdd has no parameter for the join
// text, so it is copied into the entry afterwards, a null one as empty. The index is handed on as
// it came, so that the caller can see a refusal.
static int CtlAddChoice(char type, const char *caption, const char *name, int column, int row, int yOffset, int length,
                        int digits, int size, int fieldCode, int state, const char *help, const char *list,
                        const char *join)
{
    int index = CtlAdd(caption, name, column, row, yOffset, length, digits, size, type, 0, 1, fieldCode, 'S',
                       (unsigned char)state, 0, 6, 0, 0, help, list);
    if (CtlEntry *e = CtlAt(index))
        StrCopy(e->join, sizeof e->join, join ? join : "");
    return index;
}

int CtlAddRadio(const char *caption, const char *name, int column, int row, int yOffset, int length, int digits,
                int size, int fieldCode, int state, const char *help, const char *list, const char *join)
{
    return CtlAddChoice('R', caption, name, column, row, yOffset, length, digits, size, fieldCode, state, help, list,
                        join);
}

int CtlAddCheck(const char *caption, const char *name, int column, int row, int yOffset, int length, int digits,
                int size, int fieldCode, int state, const char *help, const char *list, const char *join)
{
    return CtlAddChoice('C', caption, name, column, row, yOffset, length, digits, size, fieldCode, state, help, list,
                        join);
}

int CtlAddLabel(const char *text, const char *name, int column, int xOffset, int row, int yOffset, int size,
                int textColour)
{
    // strlen below needs a string, so a null text becomes an empty label.
    text = text ? text : "";
    // The label's text goes in as the help argument and the caption stays empty. Its length is
    // counted in bytes, so a character of two bytes counts twice.
    int index = CtlAdd("", name, column, row, yOffset, (int)strlen(text), 0, size, 'X', 0, 1, '0', 'L', CTL_DISABLED,
                       textColour, 7, 0, 0, text, "");
    if (CtlEntry *e = CtlAt(index)) {
        e->frameKind = CTL_FRAME_NONE;
        e->xOffset = xOffset;
    }
    return index;
}

// The bitmap's file name is kept in the entry's join text. The row is fixed at 0; the pixel
// offsets do the fine placing, and xOffset has to be set on the entry because CtlAdd takes none.
int CtlAddBmpButtonKey(const char *caption, const char *name, int column, int xOffset, int yOffset, int returnCode,
                       int state, int keyButton, const char *bitmap, const char *help, const char *list)
{
    int index = CtlAdd(caption, name, column, 0, yOffset, 0, 0, 7, 'B', 1, 8, returnCode, 'I', (unsigned char)state, 1,
                       4, 0, 0, help, list);
    if (CtlEntry *e = CtlAt(index)) {
        e->xOffset = xOffset;
        StrCopy(e->join, sizeof e->join, bitmap ? bitmap : "");
        e->frameKind = CTL_FRAME_ICON;
        e->keyButton = (unsigned char)keyButton;
    }
    return index;
}

// The usual picture button, with the key button value 1; the layout tools call the longer form to
// pass 9.
int CtlAddBmpButton(const char *caption, const char *name, int column, int xOffset, int yOffset, int returnCode,
                    int state, const char *bitmap, const char *help, const char *list)
{
    return CtlAddBmpButtonKey(caption, name, column, xOffset, yOffset, returnCode, state, 1, bitmap, help, list);
}

// For buttons that need no fine placing: no horizontal offset and a vertical one of 8.
int CtlAddBmpButtonFixed(const char *caption, const char *name, int column, int returnCode, int state,
                         const char *bitmap, const char *help, const char *list)
{
    return CtlAddBmpButtonKey(caption, name, column, 0, 8, returnCode, state, 1, bitmap, help, list);
}

// Unlike the picture buttons it takes a length and a size from the caller and stores no bitmap
// name, so the caption has to tell what it does.
int CtlAddKeyButton(const char *caption, const char *name, int column, int unused, int yOffset, int length, int digits,
                    int returnCode, int state, const char *help, const char *list)
{
    int index = CtlAdd(caption, name, column, 0, yOffset, length, digits, 7, 'B', -9, 110, returnCode, 'S',
                       (unsigned char)state, 0, 6, 0, 0, help, list);
    if (CtlEntry *e = CtlAt(index)) {
        e->frameKind = CTL_FRAME_ICON;
        e->keyButton = 1;
    }
    return index;
}

// When not empty, it replaces the F9 menu of list and card screens, whatever their open mode.
// Nothing in this code empties it, so it holds for later bars too until it is written again.
char FkeyMenuText[FKEY_MENU_SIZE];

// The state bits the window of the screen's kind shows the bar (ScrEntryState); 0 without a window.
static int FkeyEntryState(int screenType)
{
    // A kind of screen without registered steps, or without this one, counts as having no bit set,
    // and the callers need no test of their own.
    const ScrEntrySteps *steps = ScrHookedEntry(screenType);
    return steps && steps->barState ? steps->barState() : 0;
}

// Help texts of the bar by position, for lists, cards and the other screens; nullptr: no help.
static const char *FkeyHelp(int position, int screenType)
{
    // Indexed by key position, so the order must stay and the position must lie in 0 to 12. Empty
    // places are handled by the switch or have no help; for position 9 the caller takes the text
    // of FkeyMenu.
    static const char *const common[13] = {"画面を閉じます",
                                           "前頁を表示します",
                                           "次頁を表示します",
                                           "先頭頁を表示します",
                                           "最終頁を表示します",
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           "コード番号で検索します",
                                           nullptr,
                                           nullptr,
                                           "候補ウインドウを表示します",
                                           "入力モードを切換えます"};
    bool list = screenType == SCR_KIND_LIST, card = screenType == SCR_KIND_CARD;
    switch (position) {
    // On a card that stands at a new record the key for the last page announces the new entry
    // instead; the state is asked for at each build.
    case 4:
        if (card && (FkeyEntryState(screenType) & SCR_ENTRY_NEW_RECORD))
            return "新規登録モードに移行します";
        return list || card ? common[4] : nullptr;
    case 5:
        return list ? "上行を複写します" : "直前の表示頁を複写します";
    case 6:
        if (!list)
            return nullptr;
        return ScrIsRelvan() ? "カーソル行に１行挿入します" : "カーソル(キャレット)行に１行挿入します";
    case 7:
        if (!list)
            return "表示頁を削除します";
        return ScrIsRelvan() ? "カーソル行を削除します" : "カーソル(キャレット)行を削除します";
    case 10:
        return nullptr;
    default:
        return common[position];
    }
}

// The F9 menu and help texts of the screen.
static void FkeyMenu(const ScrSlot &s, int screenType, const char **menu, const char **help)
{
    // The pointers handed back are literals or FkeyMenuText itself, so the caller frees nothing.
    // Each menu item is a label with its command code in brackets, and commas part the items. In a
    // help text with '|' the first piece belongs to the button and the others follow the menu
    // items in order: five items, five pieces after the first.
    static const char *const generic = "メニューを表示します";
    bool key9x = s.callerKey == 91 || s.callerKey == 92;
    *menu = "";
    *help = generic;
    if (screenType == SCR_KIND_LIST) {
        // The open mode is tested before the caller key, so an output list opened with key 91
        // still gets the output menu.
        if (s.openMode == SCR_OPEN_LIST_PRINT || s.openMode == SCR_OPEN_LIST_MAIN) {
            *menu = "CSVﾌｧｲﾙ 入力(201),CSVﾌｧｲﾙ 出力(202),印        刷(203),範囲指定削除(204),範囲指定入力(205),"
                    "文字列サーチ(208),(6)";
        } else if (s.openMode == SCR_OPEN_LIST_OUTPUT) {
            *menu = "CSVﾌｧｲﾙ 出力(202),印        刷(203),文字列サーチ(208)";
        } else if (key9x) {
            *menu = "CSVﾌｧｲﾙ 入力(201),CSVﾌｧｲﾙ 出力(202),範囲指定削除(204),範囲指定入力(205)";
            *help = "メニューを表示します|○CSVﾌｧｲﾙ 入力|○CSVﾌｧｲﾙ 出力|○範囲指定削除|○範囲指定入力";
        } else {
            *menu = "CSVﾌｧｲﾙ 入力(201),CSVﾌｧｲﾙ 出力(202),印        刷(203),範囲指定削除(204),範囲指定入力(205)";
            *help = "メニューを表示します|○CSVﾌｧｲﾙ 入力|○CSVﾌｧｲﾙ 出力|○印        刷|○範囲指定削除|○範囲指定入力";
        }
    } else if (screenType == SCR_KIND_CARD && !ScrIsRelvan()) { // RELVAN's cards have no menu of their own
        // The label state goes before the caller key: a card with labels offers label printing
        // even under key 91 or 92.
        if (FkeyEntryState(screenType) & SCR_ENTRY_LABELS) {
            *menu = "ラベル 印 刷(212),名  刺 印 刷(213),範囲指定削除(204),範囲指定入力(205)";
        } else if (key9x) {
            *menu = "範囲指定削除(204),範囲指定入力(205),CSVﾌｧｲﾙ 出力(202)";
            *help = "メニューを表示します|○範囲指定削除|○範囲指定入力|○CSVﾌｧｲﾙ 出力";
        } else {
            *menu = "帳  票 印 刷(211),範囲指定削除(204),範囲指定入力(205),CSVﾌｧｲﾙ 出力(202)";
            *help = "メニューを表示します|○帳  票 印 刷|○範囲指定削除|○範囲指定入力|○CSVﾌｧｲﾙ 出力";
        }
    }
    // Single-record and form screens get an empty menu rather than whatever a list or card left.
    if ((screenType == SCR_KIND_LIST || screenType == SCR_KIND_CARD) && FkeyMenuText[0]) {
        *menu = FkeyMenuText;
        *help = generic;
    }
}

// Narrows the pattern as the screen's state says.
static void FkeyNarrow(const ScrSlot &s, char *digits, int screenType)
{
    // One usable key among these six turns all six to '1', even those that were '0' and had no
    // button. With '2' at position 1 and '0' at the other five, six disabled buttons appear; with
    // no '2' among them nothing changes.
    if (s.lscrlFlag) {
        bool any = false;
        for (int p : {1, 2, 3, 4, 6, 8})
            any = any || digits[p] == '2';
        if (any)
            for (int p : {1, 2, 3, 4, 6, 8})
                digits[p] = '1';
    }
    // For other kinds of screens the bits are 0, so the two list rules below do not apply to them.
    int list = screenType == SCR_KIND_LIST ? FkeyEntryState(screenType) : 0;
    bool readOnly = list & SCR_ENTRY_READ_ONLY;
    if (digits[5] == '2' && readOnly)
        digits[5] = '1';
    // Position 6 has one more reason to be disabled than position 5: the first-column state of the
    // list.
    if (digits[6] == '2' && (readOnly || (list & SCR_ENTRY_FIRST_COLUMN)))
        digits[6] = '1';
    // Holds for every kind of screen: without candidates the key for the candidate window has
    // nothing to open. Like the rules above it lowers a '2' to '1' and leaves '0' and '1' alone.
    if (digits[11] == '2' && FldCandidateCount() == 0)
        digits[11] = '1';
}

// The window's key table from the narrowed digits.
static void FkeyFillTables(int screenType, const char *digits)
{
    // The step is optional; a window that registered none keeps no table through this path.
    const ScrEntrySteps *steps = ScrHookedEntry(screenType);
    if (steps && steps->fillKeys)
        steps->fillKeys(digits);
}

// An extra button of the bar (CSV output, print); p advances past it.
static void FkeyExtra(const char *name, int code, char edit, int yOffset, const char *help, const char *bitmap, int h,
                      int cw, int &p)
{
    // p counts cells of cw pixels. One cell is left free and the button takes five: from p 69 it
    // starts at cell 70, which is pixel 560 with cw 8, and p ends at 75. p advances even if the
    // control was refused.
    p += 1;
    int index = CtlAdd("", name, 0, 0, yOffset, 3, h, cw, 'B', 1, 8, code, edit, 0, cw, 6, 0, 0, help, "");
    if (CtlEntry *e = CtlAt(index)) {
        e->frameKind = CTL_FRAME_ICON;
        e->xOffset = p * cw;
        e->keyButton = 1;
        if (bitmap)
            StrCopy(e->join, sizeof e->join, bitmap);
    }
    p += 5;
}

// The list's button that shows its rows holding a doubtful reading alone, and all rows again.
static void FkeyMarkedRows(int h, int cw, int &p)
{
    // Together with the free cell of FkeyExtra this makes a gap of two cells and sets the button
    // apart from the output buttons.
    p += 1;
    FkeyExtra("MARKROWS", SCR_MARKED_ROWS_CODE, 'S', -2,
              "読み取りが不確かな欄のある行だけを表示します。もう一度押すと全行を表示します。", nullptr, h, cw, p);
}

// The layout tools of an OCR card screen opened for layout (caller key 91).
static void FkeyLayoutTools(int cw, int &p)
{
    // The controls added here all get the key button value 9, the same as the close button of the
    // bar.
    p += 1;
    int index = CtlAdd("", "SCREDT", 0, 0, -1, 0, 0, 0, 'B', 1, 8, 124, 'I', 0, cw, 6, 0, 0,
                       "画面編集モードの切り換えを行います", "");
    // The wide picture belongs to a character width of 8 or more, the other one to narrower
    // screens.
    if (CtlEntry *e = CtlAt(index)) {
        StrCopy(e->join, sizeof e->join, cw >= 8 ? "SCREDT8.BMP" : "SCREDT_O.BMP");
        e->frameKind = CTL_FRAME_ICON;
        e->xOffset = p * cw;
        e->keyButton = 9;
    }
    p += 5 - 2;
    int label = CtlAddLabel("画面サイズ調整", "SCRSIZ", p + 3, cw >= 8 ? -7 : 4, 0, 29, cw >= 8 ? 6 : 5, 1);
    if (CtlEntry *e = CtlAt(label))
        e->keyButton = 9;
    static const struct {
        const char *name;
        int code;
        const char *bitmap, *help;
    } tools[] = {{"MAGNI1", 156, "MAGNI1.BMP", "画面を横方向に拡大します"},
                 {"REDUCT1", 157, "REDUCT1.BMP", "画面を横方向に縮小します"},
                 {"MAGNI2", 158, "MAGNI2.BMP", "画面を縦方向に拡大します"},
                 {"REDUCT2", 159, "REDUCT2.BMP", "画面を縦方向に縮小します"}};
    // The four tools share one column and are spread by pixel offsets of 22, 44, 66 and 88, so
    // their spacing does not change with the character width.
    for (int i = 0; i < 4; i++)
        CtlAddBmpButtonKey("", tools[i].name, p, 22 * (i + 1), 0, tools[i].code, 0, 9, tools[i].bitmap, tools[i].help,
                           "");
    p += 13;
    // Close after the tools, so that the whole line lies within a 1024-pixel-wide screen.
    int message = CtlAddLabel("〔編集〕を押して､各項目を配置してください｡", "CMSG1", p + 3, 4, 0, 0, cw, 1);
    if (CtlEntry *e = CtlAt(message))
        e->keyButton = 9;
}

// Gives the last cell the bar takes, or 0 when there is none: no such slot, a menu or sheet
// screen, or a full control table. The slot's character width must be set before, as every size
// and position comes from it.
int ScrBuildFkeyBar(int slot, int screenType)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || screenType == SCR_KIND_MENU || screenType == SCR_KIND_SHEET)
        return 0;
    int cw = s->charWidth;
    // Height and offset follow the character width: with cw 8 the height is 4 + 32 = 36 and the
    // offset (48 - 36) / 2 - 8 = -2; with cw 5 they are 22 and -1.
    int h = cw / 2 + 4 * cw;
    int g = ((4 * cw + 16) - h) / 2 - 8;
    int p = 1;
    char digits[SCR_FKEYS + 1];
    // The slot's pattern may be shorter than SCR_FKEYS; the places it lacks stay '0' and get no
    // button. strnlen also bounds the copy when the pattern fills its array without a terminator.
    memset(digits, '0', SCR_FKEYS);
    digits[SCR_FKEYS] = '\0';
    memcpy(digits, s->fkeys, strnlen(s->fkeys, SCR_FKEYS));
    // Other screens keep the digits they were given; neither their state nor the candidates count
    // for them.
    if (s->fromDefinition) {
        char before[SCR_FKEYS + 1];
        memcpy(before, digits, sizeof before);
        FkeyNarrow(*s, digits, screenType);
        // Compared with the copy taken before, so that an unchanged pattern causes no write.
        if (memcmp(before, digits, SCR_FKEYS) != 0)
            ScrWriteKeyDigits(digits); // the next open starts from the narrowed pattern
    }
    StrCopy(s_narrowed, sizeof s_narrowed, digits);
    // GetKeyboardType(2) gives the number of function keys; here it merely decides where the bar
    // has its gaps.
    int keys = s_keyboardKeys > 0 ? s_keyboardKeys : GetKeyboardType(2);
    const char *menu, *menuHelp;
    FkeyMenu(*s, screenType, &menu, &menuHelp);
    // The window's key table and the buttons come from the same narrowed digits, so a key that is
    // shown disabled is also '1' in the table.
    FkeyFillTables(screenType, digits);

    for (int position = 0; position <= 12; position++) {
        char digit = digits[position];
        // A missing key takes no cell and drops the gap that would follow it; the buttons after it
        // move to the left.
        if (digit == '0')
            continue;
        bool disabled = digit == '1';
        // A disabled button gets an empty help text; the menu's help goes to position 9 alone.
        const char *help = disabled ? "" : position == 9 ? menuHelp : FkeyHelp(position, screenType);
        char name[8];
        snprintf(name, sizeof name, "FKEY%02d", position);
        // Position 0 has the close code 100; the others follow from 112, so position 1 gives 112,
        // position 9 gives 120 and position 12 gives 123.
        int code = position == 0 ? 100 : 111 + position;
        int index = CtlAdd("", name, 0, 0, g, 3, h, cw, 'B', 0, 8, code, 'S', disabled ? 1 : 0, cw, 6,
                           position == 9 ? 200 : 0, 0, help ? help : "", position == 9 ? menu : "");
        if (index < 0)
            return 0; // the table is full: one message is enough, the open gives up
        if (CtlEntry *e = CtlAt(index)) {
            e->frameKind = CTL_FRAME_ICON;
            e->xOffset = p * cw;
            e->printFlag = 255;
            // The close button keeps 9 even when disabled; the other positions get 2 when disabled
            // and 1 when usable.
            e->keyButton = position == 0 ? 9 : disabled ? 2 : 1;
            // F10 does nothing on any screen: its disabled button, with neither icon nor label, would stand as a
            // blank; it keeps its place in the bar unseen.
            if (position == 10 && disabled)
                e->state = CTL_HIDDEN;
        }
        // The gaps follow the key groups: after 4 and 8, or after 5 and 10 on a keyboard of 15.
        // With all thirteen buttons and groups of four, position 1 starts at cell 7, position 5 at
        // 28 and position 9 at 49, and p ends at 69.
        bool gap = position == 0 || (keys == 15 ? position == 5 || position == 10 : position == 4 || position == 8);
        if (gap)
            p += 1;
        p += 5;
    }
    if (ScrIsRelvan())
        return p - 1; // RELVAN's bar has no output or layout buttons
    bool key9x = s->callerKey == 91 || s->callerKey == 92;
    // Cards get the CSV button under caller key 91 or 92; lists also get it under other keys when
    // digit 14 is '2'. The print button below has no such digit.
    if ((screenType == SCR_KIND_CARD && key9x) || (screenType == SCR_KIND_LIST && (key9x || digits[14] == '2')))
        FkeyExtra("CSVOPUT", 125, 'S', -2, "ＣＳＶファイルに出力します", nullptr, h, cw, p);
    if ((screenType == SCR_KIND_CARD || screenType == SCR_KIND_LIST) && key9x)
        FkeyExtra("PRNPUT", 126, 'I', -1, "プリンタに出力します", "CADPRINT.BMP", h, cw, p);
    if (screenType == SCR_KIND_LIST && (FkeyEntryState(screenType) & SCR_ENTRY_MARKED_ROWS))
        FkeyMarkedRows(h, cw, p);
    if (screenType == SCR_KIND_CARD && s->ocrCardMode == 2)
        FkeyLayoutTools(cw, p);
    // p is the next free cell, so the last one taken is one less: 68 for a full bar without extra
    // buttons.
    return p - 1;
}
