// Question texts of the check fields: out to the question-text list and back, laid out in lines of a
// fixed number of full-width characters, and pasted from the clipboard through the window Clip, one line a
// field.
#include "ocr/design/clip.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst_page.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/sheet/sht_check.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Moves the question texts of the sheet's check fields between TESK_FLD, a list table and an
// editing window filled from the clipboard. Export strips the line breaks "|" and import or paste
// puts them back through ShtFormatQuestion, which also pads short texts. ClipOpen reads the
// clipboard, splits it into lines and opens the window; edits go into s_clip, and ClipOnClose
// writes them to the fields when the last command was paste. s_clip.slot is -1 while the window is
// closed, and the message handling depends on it.
constexpr int TITLE_LIMIT = 200;  // a formatted line length of at most 200 bytes
constexpr int TITLE_COLUMN = 255; // タイトル of TESK_FLD
constexpr int SHOWN = 20;         // lines the window shows
constexpr int PITCH = 23, CHAR_WIDTH = 8;
enum { CMD_CANCEL = 100, CMD_PASTE = 112, CMD_ENTER = 13, CMD_UP = 138, CMD_DOWN = 140 };

// The padding and cutting below count this character as exactly two bytes.
const char DOT[] = "・";

// The check fields that are read, in sheet order; pages "0001" and "0002" with both.
int OpenCheckFields(bool bothPages)
{
    // Twice the size of a code, because escaping can lengthen the text.
    char page[SHT_CODE_SIZE * 2 + 2];
    if (DbEscapeLiteral(page, sizeof page, ShtCurrentCode()) != 0)
        return -1;
    int t = bothPages ? ShtOpenTable("TESK_FLD", "select * from TESK_FLD where \"ＯＣＲコード\" in ('0001','0002') "
                                                 "and \"編集\"='ﾁｪｯｸ' and \"しきい値\"<>-1")
                      : ShtOpenTable("TESK_FLD",
                                     "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"編集\"='ﾁｪｯｸ' "
                                     "and \"しきい値\"<>-1",
                                     page);
    return t;
}

// Takes out the line breaks but copies double-byte characters as pairs, because the second byte of
// a Shift-JIS character can have the same value as '|'.
std::string WithoutBars(const char *title)
{
    std::string out;
    for (const char *p = title; *p; p++) {
        bool lead = StrIsLead((unsigned char)*p) && p[1];
        if (!lead && *p == '|')
            continue;
        out += *p;
        if (lead)
            out += *++p;
    }
    return out;
}

// The text cut to at most size bytes on a whole character.
std::string CutWhole(const std::string &text, size_t size)
{
    // Steps character by character and stops before the one that would pass the limit: three
    // double-byte characters cut to 5 bytes keep two, which is 4 bytes.
    size_t i = 0;
    while (i < text.size()) {
        size_t step = StrIsLead((unsigned char)text[i]) && i + 1 < text.size() ? 2 : 1;
        if (i + step > size)
            break;
        i += step;
    }
    return text.substr(0, i);
}

// The one state of the window, kept after it closes so that the paste can still read the lines.
// Lines are numbered from 1 and lines[0] stays unused; count is the number of the last line that
// belongs to the text.
struct ClipState {
    char text[CLIP_TEXT_SIZE] = "";
    char lines[CLIP_LINES + 1][CLIP_LINE_SIZE] = {};
    int count = 0;
    int first = 0; // lines scrolled off above
    // Bytes of the longest line after trimming, from which the window takes its width.
    int longest = 0;
    int slot = -1;
    // Read on closing: only CMD_PASTE here makes ClipOnClose write to the fields.
    int lastCommand = 0;
    // The window disabled while this one is open; it must be enabled again on closing or when
    // opening fails.
    HWND reenable = nullptr;
};
ClipState s_clip;
} // namespace

// Gives the byte offset of the first break: 2 for "ab|cd". A result of 0 means no break or one at
// the very start, and ShtExportQuestions treats both as no first line to measure.
int StrFirstBarPos(const char *text)
{
    for (int i = 0; text[i]; i++) {
        if (StrIsLead((unsigned char)text[i]) && text[i + 1]) {
            i++;
            continue;
        }
        if (text[i] == '|')
            return i;
    }
    return 0;
}

void StrCutTrailingDots(char *text)
{
    size_t length = strlen(text);
    // Only a "・" that stands on a character boundary is removed.
    for (;;) {
        // Walks from the start on each round, since in double-byte text a character's start cannot
        // be told reliably from the end. "A・・" loses one dot a round and ends as "A"; a text of
        // dots alone ends empty.
        size_t boundary = 0, last = 0;
        for (size_t i = 0; i < length;) {
            last = i;
            i += StrIsLead((unsigned char)text[i]) && i + 1 < length ? 2 : 1;
            boundary = i;
        }
        if (boundary != length || length < 2 || length - last != 2 || memcmp(text + last, DOT, 2) != 0)
            return;
        length = last;
        text[length] = '\0';
    }
}

// Lays a text out in lines of length full-width characters, that is 2 * length bytes. With length
// 3 a line has 6 bytes: "ABCDEFGH" becomes "ABCDEF|GH", and "ABC" is filled to "ABC ・". A length
// of 0 or less leaves the text without breaks or fill, cut only to the column's size.
std::string ShtFormatQuestion(const char *question, int length)
{
    int n = std::min(2 * std::max(length, 0), TITLE_LIMIT);
    int size = (int)strlen(question);
    if (n == 0 || size == n)
        return CutWhole(question, TITLE_COLUMN);
    // An empty question stays empty and does not become a line of dots.
    if (size == 0)
        return "";
    std::string out;
    if (size > n) {
        int count = 0;
        for (int i = 0; i < size;) {
            int step = StrIsLead((unsigned char)question[i]) && i + 1 < size ? 2 : 1;
            out.append(question + i, step);
            i += step;
            count += step;
            // Uses >= because mixed widths can step over the limit: with n = 6, five half-width
            // characters and one double-byte character make a line of 7 bytes. The character stays
            // whole and the next line counts from 0.
            if (count >= n) {
                out += '|';
                count = 0;
            }
        }
        if (!out.empty() && out.back() == '|')
            out.pop_back();
        out = CutWhole(out, TITLE_COLUMN);
        // The added breaks can push the text past the column, and the cut may then end on a break.
        // It is dropped unless the byte before it is a lead byte, when '|' may be the second half
        // of a character.
        if (!out.empty() && out.back() == '|' && (out.size() < 2 || !StrIsLead((unsigned char)out[out.size() - 2])))
            out.pop_back();
        return out;
    }
    out = question;
    // One blank takes up an odd byte, since the dots fill two bytes each.
    if ((n - size) % 2)
        out += ' ';
    for (int i = 0; i < (n - size) / 2; i++)
        out += DOT;
    return out;
}

// Writes one list row for each read check field of the current code, in 領域コード order. The table
// belongs to the caller and stays open. 項目名 carries the field's name, by which ShtImportQuestions
// finds the field again.
int ShtExportQuestions(int table)
{
    int fields = OpenCheckFields(false);
    if (fields < 0)
        return -1;
    int rc = db_toppos(fields, "\"領域コード\"");
    if (rc != 0) {
        db_close(fields);
        return -1;
    }
    char code[8] = "0001";
    for (; rc == 0; rc = db_nread(fields)) {
        std::string title = db_getstr(fields, "タイトル");
        std::string plain = WithoutBars(title.c_str());
        int length = db_getint(fields, "行文字数");
        if (length == 0) {
            // Estimated from the first line: the position of its break, or the length of a filled title.
            int p = StrFirstBarPos(title.c_str());
            // "ABCDEF|GH" has its break at 6, so the length is 3. Without a break, a title that
            // ends in a fill dot is one full line, so "ABC ・" with its 6 bytes also gives 3. Any
            // other title gives 0, which means no layout.
            if (p == 0 && plain.size() >= 2 && plain.compare(plain.size() - 2, 2, DOT) == 0)
                p = (int)plain.size();
            length = p / 2; // bytes to full-width characters, as the list and the import count
        }
        db_clear(table);
        db_setstr(table, "質問コード", code);
        db_setstr(table, "項目名", db_getstr(fields, "領域名"));
        // The list holds the text without breaks; the import builds them anew from 行文字数, so
        // changing that number there changes the layout.
        db_setstr(table, "質問内容", CutWhole(plain, TITLE_LIMIT).c_str());
        db_setint(table, "行文字数", length);
        if (db_write(table) != 0)
            break;
        StrIncDigits(code);
    }
    db_close(fields);
    LstRefresh();
    return 0;
}

// Writes the list's texts and line lengths back to the fields of the current code in one
// transaction, so a failed rewrite undoes the earlier ones too. Rows with an empty name or a name
// no field has are passed over.
int ShtImportQuestions(int table)
{
    if (table <= 0)
        return -1;
    int fields = OpenCheckFields(false);
    if (fields < 0)
        return -1;
    int result = db_begintran(fields) == 0 ? 0 : -1;
    // When the transaction did not begin, rc starts at -1, the loop is skipped and the function
    // still reaches the rollback and the close.
    for (int rc = result == 0 ? db_toppos(table, "質問コード") : -1; rc == 0; rc = db_nread(table)) {
        std::string name = db_getstr(table, "項目名");
        int length = db_getint(table, "行文字数");
        char text[TITLE_COLUMN + 1];
        StrCopy(text, sizeof text, db_getstr(table, "質問内容"));
        // The old fill must go before the new layout, or dots meant for a longer line would count
        // as text and be broken into lines.
        StrCutTrailingDots(text);
        // The search also places the table on the field that db_rewrite then changes.
        if (name.empty() || db_search(fields, name.c_str(), "領域名") != 0)
            continue;
        db_setstr(fields, "タイトル", ShtFormatQuestion(text, length).c_str());
        db_setint(fields, "行文字数", length);
        if (db_rewrite(fields) != 0) {
            result = -1;
            break;
        }
    }
    if (result == 0)
        result = db_commit(fields) == 0 ? 0 : -1;
    else
        (void)db_rollback(fields);
    db_close(fields);
    return result;
}

// ---- The clipboard window ----

const char *ClipText() { return s_clip.text; }
int ClipLineCount() { return s_clip.count; }
// A number outside the table gives an empty text, never null.
const char *ClipLine(int n) { return n >= 1 && n <= CLIP_LINES ? s_clip.lines[n] : ""; }

// Empties the text first, so a busy clipboard, missing text or unwanted control bytes all leave it
// empty. The result is 0 in each case; callers judge by the text.
int ClipReadClipboard()
{
    s_clip.text[0] = '\0';
    if (!OpenClipboard(nullptr))
        return 0;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char *text = data ? (const char *)GlobalLock(data) : nullptr;
    if (text) {
        SIZE_T size = GlobalSize(data);
        // The clipboard block's size limits the search for the terminator, so the read does not
        // run on if there is none.
        size_t length = strnlen(text, size ? size : CLIP_TEXT_SIZE * 4);
        // Copied before the unlock, because the block belongs to the clipboard and its pointer
        // must not be used afterwards.
        std::string taken = CutWhole(std::string(text, length), CLIP_TEXT_SIZE - 1);
        GlobalUnlock(data);
        // Control bytes other than line ends and tabs: not text, nothing to paste.
        bool plain = std::none_of(taken.begin(), taken.end(), [](char c) {
            unsigned char b = (unsigned char)c;
            return (b < 0x20 && b != '\r' && b != '\n' && b != '\t') || b == 0x7F;
        });
        if (plain)
            StrCopy(s_clip.text, sizeof s_clip.text, taken.c_str());
    }
    CloseClipboard();
    return 0;
}

// Fills the lines from 1 and returns their count. Each read passes the same text pointer, so
// StrReadLine keeps the position itself and the null call has to come first. Blank lines in the
// middle are kept, as each line stands for one field; text beyond CLIP_LINES lines is dropped.
int ClipSplitLines(const char *text)
{
    memset(s_clip.lines, 0, sizeof s_clip.lines);
    s_clip.count = 0;
    s_clip.longest = 0;
    if (!text[0])
        return 0;
    (void)StrReadLine(nullptr, -1, text);
    char line[CLIP_LINE_SIZE];
    for (int n = 1; n <= CLIP_LINES; n++) {
        int rc = StrReadLine(line, CLIP_LINE_SIZE - 1, text);
        std::string kept = CutWhole(line, CLIP_LINE_SIZE - 1);
        StrCopy(s_clip.lines[n], CLIP_LINE_SIZE, kept.c_str());
        StrTrim(s_clip.lines[n], 1);
        s_clip.count = n;
        s_clip.longest = std::max(s_clip.longest, (int)strlen(s_clip.lines[n]));
        // Tested after the line is stored, so the text of the final read is kept too.
        if (rc == -1 || rc == -2)
            break;
    }
    // A text ending in a line feed leaves no empty last line.
    if (s_clip.count > 0 && !s_clip.lines[s_clip.count][0] && text[strlen(text) - 1] == '\n')
        s_clip.count--;
    return s_clip.count;
}

// Gives line k to the k-th read check field over both pages. All these fields are overwritten:
// with 2 lines and 5 fields, fields 3 to 5 get an empty title, while surplus lines are ignored.
// One transaction covers the run, so a failure changes no field.
int ClipPasteQuestions()
{
    int fields = OpenCheckFields(true);
    if (fields < 0)
        return -1;
    int result = db_begintran(fields) == 0 ? 0 : -1;
    int k = 1;
    for (int rc = result == 0 ? db_toppos(fields, "\"ＯＣＲコード\",\"領域コード\"") : -1; rc == 0;
         rc = db_nread(fields), k++) {
        const char *line = k <= s_clip.count ? s_clip.lines[k] : "";
        db_setstr(fields, "タイトル", ShtFormatQuestion(line, db_getint(fields, "行文字数")).c_str());
        if (db_rewrite(fields) != 0) {
            result = -1;
            break;
        }
    }
    if (result == 0)
        result = db_commit(fields) == 0 ? 0 : -1;
    else
        (void)db_rollback(fields);
    db_close(fields);
    // Only after the commit and the close, so that the rebuilt sheet can read the stored titles.
    if (result == 0 && ShtSheetSlot() >= 0)
        (void)ShtRebuildScreen(ShtSheetSlot(), 1);
    return result;
}

HWND ClipRegisterClass(HWND main)
{
    return ScrRegisterWindow(
        {"Clip", 0, LTGRAY_BRUSH, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, false, ClipWndProc}, main);
}

static void ClipShowLines(int first)
{
    s_clip.first = std::max(0, first);
    for (int k = 1; k <= SHOWN; k++) {
        int n = s_clip.first + k;
        FldSetTextOnN(s_clip.slot, "DATA", k, n <= CLIP_LINES ? s_clip.lines[n] : "");
    }
}

// The line at a row on screen (1 .. 20) below the first line shown; 0 when outside the table.
static int ClipLineAt(int row, int first)
{
    int n = first + row;
    return row >= 1 && row <= SHOWN && first >= 0 && n <= CLIP_LINES ? n : 0;
}

int ClipDeleteLine(int row, int first)
{
    int n = ClipLineAt(row, first);
    if (n == 0 || n > s_clip.count)
        return -1;
    if (MsgYesNo("", "“%s”を削除してもよろしいですか？", s_clip.lines[n]) != IDYES)
        return -1;
    for (int k = n; k < s_clip.count; k++)
        StrCopy(s_clip.lines[k], CLIP_LINE_SIZE, s_clip.lines[k + 1]);
    s_clip.lines[s_clip.count][0] = 0;
    s_clip.count--;
    if (s_clip.slot >= 0)
        ClipShowLines(s_clip.first);
    return 0;
}

int ClipInsertLine(int row, int first)
{
    int n = ClipLineAt(row, first);
    if (n == 0)
        return -1;
    if (n > s_clip.count) // past the last line everything is empty already
        return 0;
    if (s_clip.count >= CLIP_LINES) { // the last line would fall off the table
        MsgInfo("", "これ以上行を挿入できません。(%d)", CLIP_LINES);
        return -1;
    }
    // Runs from the bottom up so that no line is overwritten before it is copied: inserting at 2
    // of 4 copies 4 to 5, 3 to 4, then 2 to 3. The check above keeps k + 1 within the table.
    for (int k = s_clip.count; k >= n; k--)
        StrCopy(s_clip.lines[k + 1], CLIP_LINE_SIZE, s_clip.lines[k]);
    s_clip.lines[n][0] = 0;
    s_clip.count++;
    if (s_clip.slot >= 0)
        ClipShowLines(s_clip.first);
    return 0;
}

// Builds the controls, disables the active window and opens this one near the pointer. Does
// nothing when the window is already open; the slot is recorded only in ClipOnOpen.
static void ClipOpenWindow(int longest)
{
    HWND window = ScrWindow(SCRW_CLIP);
    if (!window || s_clip.slot >= 0)
        return;
    int slot = ScrFreeSlot();
    if (slot < 0) {
        MsgError("Control", "画面をこれ以上開けません。(%d)", SCR_SLOTS);
        return;
    }
    int w = std::max(longest, 60);
    CtlBeginOpen();
    int refusals = CtlRefusals();
    CtlAddLabel("クリップボードの内容", "TXTTITLE", 2, 0, 3, 0, CHAR_WIDTH, 0);
    for (int k = 1; k <= SHOWN; k++) {
        char name[16];
        snprintf(name, sizeof name, "DATA%02d", k);
        (void)CtlAdd("", name, 2, 3 + k, 0, w, CLIP_LINE_SIZE - 1, CHAR_WIDTH, CTL_TYPE_HALF, 0, 0, '0' + k, 'L', 0, 0,
                     CTL_KIND_NO_TITLE, 0, 0, "", "");
    }
    (void)CtlAddKeyButton("ｷｬﾝｾﾙ", "ESC", 2, 0, 0, 6, 3 * CHAR_WIDTH, CMD_CANCEL, 0, "画面を閉じます", "");
    (void)CtlAddKeyButton("シートに貼り付け", "F01", 10, 0, 0, 16, 3 * CHAR_WIDTH, CMD_PASTE, 0,
                          "表示の内容をシートに貼り付けます", "");
    // Results of the single additions are ignored; a changed refusal count shows that one failed,
    // and then the whole set is dropped so that no partial window opens.
    if (CtlRefusals() != refusals) {
        CtlDropOpen();
        return;
    }
    ScrSetCharWidth(slot, CHAR_WIDTH);
    ScrSetPitch(slot, PITCH);
    s_clip.reenable = GetActiveWindow();
    if (s_clip.reenable)
        EnableWindow(s_clip.reenable, FALSE);
    POINT at = {};
    GetCursorPos(&at);
    // At the least width of 60 this gives 66 * 8 = 528 by 26 * 23 = 598 pixels.
    int width = (w + 6) * CHAR_WIDTH, height = (3 + 3 + SHOWN) * PITCH;
    // Beside the pointer, kept on the screen.
    int x = std::max(0, std::min((int)at.x - 60, ScrScreenWidth() - width));
    int y = std::max(0, std::min((int)at.y - 60, ScrScreenHeight() - height));
    ScrOpenArgs args = {window, x, y, width, height, 0, 99, 1, 1, 0, "クリップボード"};
    if (ScrOpen(args) != 0) {
        // Without this the window disabled above would stay dead to input.
        if (s_clip.reenable)
            EnableWindow(s_clip.reenable, TRUE);
        s_clip.reenable = nullptr;
        s_clip.slot = -1;
    }
}

void ClipOpen()
{
    (void)ClipReadClipboard();
    (void)ClipSplitLines(s_clip.text);
    // Comes after the split, which works out the longest line.
    ClipOpenWindow(s_clip.longest);
}

static void ClipOnOpen(int slot)
{
    s_clip.slot = slot;
    s_clip.lastCommand = 0;
    if (!s_clip.text[0] || s_clip.count == 0) {
        FldHide("F01");
        StrCopy(s_clip.lines[1], CLIP_LINE_SIZE, "クリップボードにデータはコピーされていません。");
        s_clip.count = 0;
    }
    ClipShowLines(0);
}

// The row's text (1 .. 20) back into its line.
static void ClipStoreRow(int k)
{
    int n = s_clip.first + k;
    if (k < 1 || k > SHOWN || n > CLIP_LINES)
        return;
    char text[CLIP_LINE_SIZE] = "";
    FldGetTextN("DATA", k, text, sizeof text);
    StrCopy(s_clip.lines[n], CLIP_LINE_SIZE, text);
    // Typing below the last line extends the text to that row, and skipped lines count as empty
    // ones. Clearing a row does not shorten it.
    if (text[0] && n > s_clip.count)
        s_clip.count = n;
}

static void ClipOnCommand(HWND window, int command)
{
    // Each row was added with the code '0' + k, so taking '0' off gives the row: row 20 has 48 +
    // 20 = 68, which comes back as 20.
    int k = (FldGetCode("/CUR") & 0xFF) - '0';
    // Stored before any command is handled, because scrolling refills the rows and the paste reads
    // s_clip, not the controls.
    if (k >= 1 && k <= SHOWN && CtlIsChanged())
        ClipStoreRow(k);
    s_clip.lastCommand = command;
    if ((command == CMD_DOWN || command == CMD_ENTER) && k >= SHOWN) {
        ClipStoreRow(k);
        // Scrolls only while lines remain below: with 25 lines the last step leaves first at 5,
        // showing 6 to 25.
        if (s_clip.first + SHOWN < s_clip.count)
            ClipShowLines(s_clip.first + 1);
        if (command == CMD_ENTER)
            FldSetFocus("DATA20");
        return;
    }
    if (command == CMD_UP && k == 1 && s_clip.first > 0) {
        ClipShowLines(s_clip.first - 1);
        FldSetFocus("DATA01");
        return;
    }
    if (command == CMD_PASTE) {
        if (MsgYesNo(
                "", "クリップボードの内容を取り込んでもよろしいですか？\n現シートの質問内容は、全て新しいデータで上書き"
                    "されます。") != IDYES) {
            // Forgets the declined paste; otherwise closing the window later by its title bar
            // would still carry it out.
            s_clip.lastCommand = 0;
            return;
        }
        // Only closes here; ClipOnClose sees the command and does the paste.
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    if (command == CMD_CANCEL) {
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        return;
    }
    CtlCommitEdit();
}

static void ClipOnClose()
{
    int slot = s_clip.slot;
    // Cleared before ScrClose, so that a message arriving during the close finds the window
    // already closed and does not enter here again.
    s_clip.slot = -1;
    if (s_clip.reenable)
        EnableWindow(s_clip.reenable, TRUE);
    s_clip.reenable = nullptr;
    ScrClose(slot);
    // Runs last, when the window is gone and its owner is enabled, as the paste may rebuild the
    // sheet screen.
    if (s_clip.lastCommand == CMD_PASTE)
        (void)ClipPasteQuestions(); // the layer reports a failure
}

// Handles the window's own messages while a slot is open; before the opening and after the close
// they go on to ScrScreenWndProc.
LRESULT CALLBACK ClipWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        ClipOnOpen((int)wparam);
        return 0;
    case WM_MOUSEWHEEL:
        if (s_clip.slot < 0)
            break;
        // The cast keeps the sign of the wheel step, and each message moves one line whatever its
        // size. The wheel can go on until the last line is at the top: with 25 lines first reaches
        // 24, where the Down key stops at 5.
        if ((short)HIWORD(wparam) < 0 && s_clip.first < s_clip.count - 1)
            ClipShowLines(s_clip.first + 1);
        else if ((short)HIWORD(wparam) > 0 && s_clip.first > 0)
            ClipShowLines(s_clip.first - 1);
        return 0;
    case SCRM_COMMAND:
        if (s_clip.slot < 0)
            break;
        ClipOnCommand(window, (int)wparam);
        return 0;
    case WM_CLOSE:
    case SCRM_CLOSE:
        if (s_clip.slot >= 0) {
            ClipOnClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
