// Operations on sheet item rows that go with the item editor: a new row for the panel or a dropped file,
// deleting and duplicating an item, the print start number, double-byte tests.
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/lin.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_fld.h"
#include "ocr/design/pln.h"
#include "ocr/design/pln_int.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns a pointer target and the kept panel kind into changes of TESK_FLD rows. PlnSetTarget
// stores the target in g_pln; PlnTargetItem later decides whether it names an existing item or
// asks for a new one, and preparing, deleting and duplicating all branch on that answer. Preparing
// hands an open table to its caller, while deleting and duplicating close theirs before they
// rebuild the sheet screen. Area codes carry the family in their first character, which picks
// defaults, labels and copy distance.
PlnState g_pln;

constexpr int PLN_FIRST_LINE_MAX = 200; // bytes of a dropped text file's first line

// Must run before each operation that should act on a different spot, because the target stays set
// until it is replaced or a deletion resets it to -1.
void PlnSetTarget(int control, int x, int y)
{
    g_pln.target = control;
    g_pln.pointX = x;
    g_pln.pointY = y;
}

// The slot's controls form the half-open run from firstControl to firstControl + controlCount, so
// a target one past the end gives nullptr, as -1 does. A control without an area code, or of the
// standard kind, has no item row behind it and is refused too.
CtlEntry *PlnTargetItem(int sheetSlot)
{
    ScrSlot *s = ScrSlotAt(sheetSlot);
    if (!s || g_pln.target < s->firstControl || g_pln.target >= s->firstControl + s->controlCount)
        return nullptr;
    CtlEntry *e = CtlAt(g_pln.target);
    return e && e->fldCode[0] && e->kind != CTL_KIND_STANDARD ? e : nullptr;
}

// Accepts a handle that was never opened (0 or negative) and does nothing. The sheet layer forgets
// the handle before it is closed, so it does not keep one that is no longer valid.
void PlnCloseTable(int table)
{
    if (table <= 0)
        return;
    ShtForgetFldTable(table);
    db_close(table);
}

// Only the first character of first counts: "T001" and "T500" both search the family 'T'.
int PlnNextFreeCode(const char *first, char *code) { return ShtNextAreaCode(ShtCurrentCode(), first[0], code); }

// ---- Texts ----

int StrIsAllDoubleByte(const char *text)
{
    const unsigned char *u = (const unsigned char *)text;
    // The step of two keeps the test on character boundaries. The check of u[i + 1] against zero
    // ends the loop at a lone last byte, before the step could jump over the terminator.
    for (size_t i = 0; u[i]; i += 2)
        if (!StrIsLead(u[i]) || !u[i + 1] || !StrIsTrail(u[i + 1]))
            return -1; // a single byte, or a lead byte without its trail (also at the end)
    return 0;
}

int StrHasNoDoubleByte(const char *text)
{
    for (const unsigned char *u = (const unsigned char *)text; *u; u++)
        if (StrIsLead(*u) && StrIsTrail(*u))
            return -1;
    return 0;
}

// One lead byte is enough; its trail is not looked at, so a text cut in the middle of a character
// also gives 1.
int StrHasDoubleByte(const char *text)
{
    for (const unsigned char *u = (const unsigned char *)text; *u; u++)
        if (StrIsLead(*u))
            return 1;
    return 0;
}

// 1 when every lead byte has its trail byte.
static bool StrIsShiftJis(const char *text)
{
    const unsigned char *u = (const unsigned char *)text;
    for (size_t i = 0; u[i]; i++) {
        if (!StrIsLead(u[i]))
            continue;
        if (!u[i + 1] || !StrIsTrail(u[i + 1]))
            return false;
        // Skips the trail byte: its value may lie in the lead range too, and it would then be
        // taken for the start of another character.
        i++;
    }
    return true;
}

// "C:\DATA\A.BMP" becomes "\DATA\A.BMP". The backslash stays, and a path without a drive, or one
// such as "C:A.BMP", is left as it is. Source and destination overlap, hence memmove; the + 1
// carries the terminator along.
void PlnStripDrive(char *path)
{
    if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' && path[2] == '\\')
        memmove(path, path + 2, strlen(path + 2) + 1);
}

// "A" gives 1065 and "12" gives 12. Only the first character decides, so "A5" is 1065 as well, and
// an empty text gives 0.
int PlnReadStartNumber(const char *text)
{
    unsigned char c = (unsigned char)text[0];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return 1000 + c;
    return atoi(text);
}

// The reverse of PlnReadStartNumber: 1065 shows as "A" and 12 as "12". Everything from 1000 up is
// taken for a letter.
void PlnShowStartNumber(int value, char *out, size_t size)
{
    if (value < 1000)
        snprintf(out, size, "%d", value);
    else
        snprintf(out, size, "%c", (char)(value - 1000));
}

// ---- A dropped file ----

enum { PLN_FILE_NONE, PLN_FILE_PICTURE, PLN_FILE_TEXT };

// Checks a dropped file before anything is written: a picture must start as a BMP or JPEG file does, a
// text file's first line must be Shift-JIS of at most 200 bytes (into firstLine). The kind, or -1 after
// the message.
static int PlnCheckFile(const char *path, std::string &firstLine)
{
    char ext[16];
    FilExtUpper(ext, path);
    bool picture = strcmp(ext, "BMP") == 0 || strcmp(ext, "JPG") == 0, text = strcmp(ext, "TXT") == 0;
    if (!picture && !text) {
        MsgInfo("", "“%s”は項目にできません。\n（BMP、JPG、TXTのファイルを指定してください）", path);
        return -1;
    }
    FILE *file = fopen(path, "rb");
    if (!file) {
        MsgInfo("", "ファイル“%s”が見つかりません。", path);
        return -1;
    }
    // Room for up to 203 bytes, more than the limit, so that a line of 201 bytes can be told from
    // one of exactly 200 without reading the rest of the file.
    char head[PLN_FIRST_LINE_MAX + 4] = "";
    size_t got = fread(head, 1, sizeof head - 1, file);
    fclose(file);
    head[got] = '\0';
    if (picture) {
        const unsigned char *u = (const unsigned char *)head;
        // 54 bytes are the BMP file header (14) plus the usual info header (40). Only the start is
        // tested; the picture itself is not decoded here.
        bool bmp = got >= 54 && u[0] == 'B' && u[1] == 'M', jpg = got >= 4 && u[0] == 0xFF && u[1] == 0xD8;
        if (strcmp(ext, "BMP") == 0 ? !bmp : !jpg) {
            MsgInfo("", "画像ファイル“%s”を読み込めません。", path);
            return -1;
        }
        return PLN_FILE_PICTURE;
    }
    size_t end = 0;
    // A zero byte ends the line as a line break does. An empty file gives an empty first line and
    // still counts as a text file.
    while (end < got && head[end] != '\r' && head[end] != '\n' && head[end] != '\0')
        end++;
    // Comes before the Shift-JIS test, since a longer line may have been cut inside a character by
    // the read and would get the wrong message.
    if (end > (size_t)PLN_FIRST_LINE_MAX) {
        MsgInfo("", "テキストファイル“%s”の１行目が%dバイトを超えています。", path, PLN_FIRST_LINE_MAX);
        return -1;
    }
    firstLine.assign(head, end);
    if (!StrIsShiftJis(firstLine.c_str())) {
        MsgInfo("", "テキストファイル“%s”の１行目はシフトJISの文字ではありません。", path);
        return -1;
    }
    return PLN_FILE_TEXT;
}

// ---- Preparing a row ----

static void PlnSetNewDefaults(int table, const char *code, const char *name, int size)
{
    db_clear(table);
    db_setstr(table, "ＯＣＲコード", ShtCurrentCode());
    db_setstr(table, "領域名", name);
    db_setstr(table, "タイトル", name);
    db_setstr(table, "領域コード", code);
    db_setstr(table, "入力許可", "×");
    db_setstr(table, "種別", "TESK");
    db_setstr(table, "文字色", "");
    db_setstr(table, "背景色", "");
    db_setint(table, "サイズ", size);
    db_setint(table, "Ｘ座標", g_pln.pointX);
    db_setint(table, "Ｙ座標", g_pln.pointY);
    db_setint(table, "空白不可", 1);
    db_setstr(table, "編集", "左詰");
    bool check = g_pln.kind == PLN_CHECK;
    // For a check field this column holds the highest number of marks allowed, which the
    // check-field list shows as 最大数; 1 means a single choice.
    db_setint(table, "少数部桁数", check ? 1 : 0);
    db_setint(table, "網掛け", check ? 1 : 0);
    if (check) {
        db_setstr(table, "背景色", "→");
        db_setint(table, "Ｂサイズ", PLN_CHECK_GAP); // a choice's letter beside its box, clear of the next
    }
}

// Runs after PlnSetNewDefaults on the same record. A numeric column type gets 10 characters
// whatever length says; other types take length. A text item starts with width and height 0, which
// means no frame: PlnItemLabel names a frame only when both are at least 1.
static void PlnSetPlainDefaults(int table, char family, int valueType, int length, int size)
{
    bool number = valueType == DB_SHORT || valueType == DB_LONG || valueType == DB_DOUBLE;
    db_setstr(table, "文字型", number ? "数値" : "文字");
    db_setint(table, "文字数", number ? 10 : length);
    db_setstr(table, "有効文字種", "1000000000");
    bool text = family == 'T';
    db_setint(table, "横幅", text ? 0 : 8);
    db_setint(table, "高さ", text ? 0 : 9);
    db_setint(table, "文字太", text ? 1 : 0);
    db_setstr(table, "タイトル位置", text ? "×" : "←");
    db_setstr(table, "全半角", text ? "" : "半角");
    db_setstr(table, "タイプ", g_pln.kind == PLN_CHECK ? "" : "一括");
    db_setstr(table, "タイトル枠", "無");
    db_setint(table, "サイズ", size);
}

int PlnCompleteListRows(char family)
{
    // Twice the code size, because escaping can double each character of the page code.
    char page[2 * SHT_CODE_SIZE + 1];
    if (DbEscapeLiteral(page, sizeof page, ShtCurrentCode()) != 0)
        return -1;
    bool text = family == 'T';
    int table = ShtOpenTable("TESK_FLD",
                             "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\">='%s' and "
                             "\"領域コード\"<='%s' and coalesce(\"種別\",'')=''",
                             page, text ? "T001" : "0001", text ? "T999" : "0999");
    if (table < 0)
        return -1;
    // The area codes are collected before any row is changed: each rewrite fills 種別, the very
    // column the query selects on, and the searches move the table's position.
    std::vector<std::string> codes;
    for (int rc = db_toppos(table, "\"領域コード\""); rc == 0; rc = db_nread(table))
        codes.push_back(db_getstr(table, "領域コード"));
    int result = 0;
    for (const std::string &code : codes) {
        if (db_search(table, code.c_str(), "領域コード") != 0)
            continue;
        // Only what the row leaves empty takes the default: what was typed stays.
        auto setText = [table](const char *column, const char *value) {
            if (!db_getstr(table, column)[0])
                db_setstr(table, column, value);
        };
        // Zero counts as empty for numbers, so a typed 0 is replaced by the default as well.
        auto setInt = [table](const char *column, int value) {
            if (db_getint(table, column) == 0)
                db_setint(table, column, value);
        };
        setText("種別", "TESK");
        setText("入力許可", "×");
        setText("タイトル枠", "無");
        setText("タイトル", db_getstr(table, text ? "重ね文字" : "領域名"));
        setInt("サイズ", text ? 8 : 7);
        // Only a row with both coordinates 0 is moved; one at X 0 and Y 50 counts as placed.
        if (db_getint(table, "Ｘ座標") == 0 && db_getint(table, "Ｙ座標") == 0) {
            db_setint(table, "Ｘ座標", PLN_LIST_ROW_X);
            db_setint(table, "Ｙ座標", PLN_LIST_ROW_Y);
        }
        if (text) {
            setInt("文字太", 1);
            setText("タイトル位置", "×");
        } else {
            // Check fields are told apart by their 編集 value, since both kinds share the code range
            // 0001 to 0999. They get boxes of 5 by 5 instead of 8 by 9.
            bool check = strcmp(db_getstr(table, "編集"), "ﾁｪｯｸ") == 0;
            setText("編集", "左詰");
            setText("文字型", "文字");
            setText("全半角", "半角");
            setText("タイトル位置", "←");
            setText("有効文字種", check ? "1100000000" : "1000000000");
            setText("タイプ", check ? "" : "一括");
            setInt("空白不可", 1);
            setInt("文字数", 1);
            setInt("横幅", check ? 5 : 8);
            setInt("高さ", check ? 5 : 9);
            if (check)
                setInt("少数部桁数", 1);
        }
        if (db_rewrite(table) != 0)
            result = -1; // the layer told why; the other rows are still completed
    }
    ShtForgetFldTable(table);
    db_close(table);
    return result;
}

// Refusals of the file, the name or a full family come before the table is opened, so those
// returns have nothing to close. For an existing item the row is only located: name, path and the
// defaults are not applied to it. With write other than 1 a new row exists just in the record
// buffer, and the caller has to write it.
int PlnPrepareItem(int write, const char *name, const char *path, int valueType, int length)
{
    name = name ? name : "";
    path = path ? path : "";
    std::string firstLine;
    int fileKind = PLN_FILE_NONE;
    if (path[0] && (fileKind = PlnCheckFile(path, firstLine)) < 0)
        return -1;
    if (name[0] && ShtRefuseItemName(name, "") != 0)
        return -1; // the name becomes an output column
    // A dropped file outranks the panel kind: a TXT file makes a text item even when the kept kind
    // is an entry box. Check fields share '0' with entry boxes.
    char family = fileKind == PLN_FILE_TEXT      ? 'T'
                  : fileKind == PLN_FILE_PICTURE ? 'B'
                  : g_pln.kind == PLN_TEXT       ? 'T'
                                                 : '0';
    int size = family == 'T' ? 8 : 7;
    CtlEntry *item = PlnTargetItem(ShtSheetSlot());
    char code[SHT_CODE_SIZE] = "";
    if (!item) {
        char first[SHT_CODE_SIZE];
        snprintf(first, sizeof first, "%c001", family);
        if (PlnNextFreeCode(first, code) != 0)
            return -1;
    }
    int table = ShtOpenFld();
    if (table < 0)
        return -1;
    if (item) {
        if (db_search(table, item->fldCode, "領域コード") != 0) {
            MsgInfo("", "記入欄“%s”は存在しません。", item->fldCode);
            PlnCloseTable(table);
            return -1;
        }
        g_pln.isNew = false;
        return table;
    }
    g_pln.isNew = true;
    PlnSetNewDefaults(table, code, name, size);
    PlnSetPlainDefaults(table, family, valueType, length, size);
    if (fileKind == PLN_FILE_PICTURE) {
        char stripped[MAX_PATH];
        StrCopy(stripped, sizeof stripped, path);
        PlnStripDrive(stripped);
        db_setstr(table, "編集", "BMAP");
        db_setint(table, "Ｂサイズ", 1);
        db_setstr(table, "アイコン", stripped);
        db_setstr(table, "タイプ", "PBUT");
    } else if (fileKind == PLN_FILE_TEXT) {
        // The file's first line replaces the name as title, and 文字数 counts its bytes, not its
        // characters: three double-byte characters give 6.
        db_setstr(table, "タイトル", firstLine.c_str());
        db_setstr(table, "文字型", "文字");
        db_setint(table, "文字数", (int)firstLine.size());
        db_setstr(table, "全半角", "");
        db_setstr(table, "タイトル位置", "×");
        db_setint(table, "横幅", 0);
        db_setint(table, "高さ", 0);
        db_setint(table, "文字太", 1);
        db_setstr(table, "タイプ", "");
        db_setstr(table, "タイトル枠", "無");
        db_setint(table, "サイズ", 8);
    }
    // The search after the write puts the table on the row just added, so the caller gets the same
    // state as for an existing item.
    if (write == 1 && (db_write(table) != 0 || db_search(table, code, "領域コード") != 0)) {
        PlnCloseTable(table);
        return -1;
    }
    return table;
}

// ---- Deleting and duplicating ----

// The sheet screen takes the focus.
static void PlnFocusSheet(int sheetSlot)
{
    ScrSlot *s = ScrSlotAt(sheetSlot);
    if (!s)
        return;
    ScrSetCurrentSlot(sheetSlot);
    if (s->window && IsWindowVisible(s->window))
        SetFocus(s->window);
}

// The item's row found in TESK_FLD of the page: the table, or -1 after the message.
static int PlnOpenItemRow(const CtlEntry &item)
{
    int table = ShtOpenFld();
    if (table < 0)
        return -1;
    if (db_search(table, item.fldCode, "領域コード") != 0) {
        MsgInfo("", "記入欄“%s”は存在しません。", item.fldCode);
        PlnCloseTable(table);
        return -1;
    }
    return table;
}

// What the delete question names: a text item's text or its frame, a bitmap's file, else the item name.
static std::string PlnItemLabel(int table)
{
    const char *code = db_getstr(table, "領域コード");
    if (code[0] == 'T') {
        std::string text = ShtGetSplitText(table, "重ね文字");
        int width = db_getint(table, "横幅"), height = db_getint(table, "高さ");
        // A text item without text but with both sides at least 1 is named by its size, for
        // example "罫線枠(40×20)".
        if (text.empty() && width >= 1 && height >= 1) {
            char frame[64];
            snprintf(frame, sizeof frame, "罫線枠(%d×%d)", width, height);
            return frame;
        }
        return text;
    }
    if (strcmp(db_getstr(table, "編集"), "BMAP") == 0)
        return db_getstr(table, "アイコン");
    return db_getstr(table, "領域名");
}

// The label is read while the row is still open. A "no" to the question returns -1 just as a
// failed deletion does, and the screen is not rebuilt in either case.
int PlnDeleteItem()
{
    int sheetSlot = ShtSheetSlot();
    CtlEntry *item = PlnTargetItem(sheetSlot);
    if (!item)
        return -1;
    char code[SHT_CODE_SIZE];
    StrCopy(code, sizeof code, item->fldCode);
    int table = PlnOpenItemRow(*item);
    if (table < 0)
        return -1;
    std::string label = PlnItemLabel(table);
    if (MsgYesNoQuiet("", "“%s”を削除してもよろしいですか？", label.c_str()) != IDYES) {
        PlnCloseTable(table);
        return -1;
    }
    PlnFocusSheet(sheetSlot);
    int rc = db_delete(table);
    PlnCloseTable(table);
    if (rc != 0)
        return -1;
    // The target is a control index, and the rebuild lays out the controls anew; kept, it could
    // make the next operation hit another item.
    g_pln.target = -1;
    ShtSetItemsChanged(1);
    ShtRebuildScreen(sheetSlot, 1);
    PlnFocusSheet(sheetSlot);
    return 0;
}

// Where a copy goes: right of the item, moved back inside the page when it would cross its edge.
static int PlnCopyX(const CtlEntry &item, int table)
{
    int x = db_getint(table, "Ｘ座標"), width = item.width > 0 ? item.width : 0;
    int step;
    if (item.fldCode[0] == 'T') {
        step = width + 20;
    } else {
        int gap = db_getint(table, "Ｂサイズ");
        int boxes = db_getint(table, "文字数") + (gap > 0 ? gap : 0);
        int scale = ShtGridUnit() > 0 ? ShtGridUnit() : 4;
        step = boxes * db_getint(table, "横幅") * scale;
        if (strcmp(db_getstr(table, "タイトル位置"), "←") == 0)
            step += ((int)strlen(db_getstr(table, "タイトル")) / 2 + 2) * db_getint(table, "サイズ");
        if (step < width)
            step = width; // never on top of the item itself
    }
    // Sheet units are 4 to the millimetre: a page 210 wide has 840. A copy at 838 with width 120
    // would end at 958, so it moves back by 118 to 720. This comes last, so near the edge a copy
    // can overlap its item. An item wider than the page goes to 0.
    int copyX = x + step, pageWidth = g_reading.paper.widthMm * 4;
    if (pageWidth > 0 && copyX + width > pageWidth)
        copyX -= copyX + width - pageWidth;
    return copyX < 0 ? 0 : copyX;
}

int PlnDuplicateItem()
{
    int sheetSlot = ShtSheetSlot();
    CtlEntry *item = PlnTargetItem(sheetSlot);
    if (!item)
        return -1;
    PlnFocusSheet(sheetSlot);
    // A copy stays in its item's family: text items 'T', bitmaps 'B', read items '0'.
    char first[SHT_CODE_SIZE], code[SHT_CODE_SIZE];
    snprintf(first, sizeof first, "%c001", item->fldCode[0] == 'T' || item->fldCode[0] == 'B' ? item->fldCode[0] : '0');
    if (PlnNextFreeCode(first, code) != 0)
        return -1;
    int table = PlnOpenItemRow(*item);
    if (table < 0)
        return -1;
    // Has to be worked out before the record is changed, as it reads the original's position from
    // it.
    int copyX = PlnCopyX(*item, table);
    db_setstr(table, "領域コード", code);
    db_setint(table, "Ｘ座標", copyX);
    // The loaded record is added as a new row under the free code. Every column but the code and
    // the X position is carried over, the item name included.
    int rc = db_write(table);
    PlnCloseTable(table);
    if (rc != 0)
        return -1;
    ShtSetItemsChanged(1);
    ShtRebuildScreen(sheetSlot, 1);
    PlnFocusSheet(sheetSlot);
    return 0;
}
