// The sheet definition checks: the read items of the open sheet screen, the names of both pages, the key
// item field created when missing, and the handwriting face of text items.
#include "ocr/sheet/sht_check.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "framework/controls/ctl.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_fld.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Checks a sheet definition for faults that would spoil reading, stopping at the first one and
// telling the user about it. The whole-sheet check works on the controls of the open sheet screen
// in two passes: the first only tests, the second also changes items in place. The check across
// both pages and the handwriting font check query TESK_FLD instead, because a screen shows one
// page. The key item name and the index widths come from shared sheet state, which ShtCheckSheet
// reloads before its passes. Creating the key field writes a TESK_FLD row and then rebuilds the
// screen from the table.
constexpr int SHT_READ_ITEMS_MAX = 255;
constexpr int SHT_MARK_THRESHOLD_MIN = 20; // a filled mark printed in black needs at least this threshold
static const char *const HAND_FACE = "NALOTESK";

int ShtSheetSlot()
{
    HWND sheet = ScrWindow(SCRW_OCR);
    return sheet ? ScrSlotOfWindow(sheet) : -1;
}

// The read items of the slot: entry and check fields "0001" to "0999".
static std::vector<CtlEntry *> ShtReadItems(int slot)
{
    // The pointers lead into the control table itself, so changes made through them reach the
    // screen's controls. ShtRebuildScreen clears those controls, so a list must not be used after
    // a rebuild.
    std::vector<CtlEntry *> items;
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return items;
    for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++) {
        CtlEntry *e = CtlAt(i);
        // The first character alone decides: codes starting with T or B are left out, and so are
        // the standard controls of the window.
        if (e && e->fldCode[0] == '0' && e->kind != CTL_KIND_STANDARD)
            items.push_back(e);
    }
    return items;
}

static bool ShtReservedName(const char *name)
{
    char upper[SHT_NAME_SIZE + 8];
    StrCopy(upper, sizeof upper, name);
    StrUpper(upper);
    // The whole name is compared, so "Date" is refused while "DATE1" passes.
    return strcmp(upper, "DATE") == 0 || strcmp(upper, "TIME") == 0 || strcmp(upper, "IMAGE") == 0;
}

// The refusing rules of item names (forbidden characters, reserved words); 0, or -1 after the message.
int ShtRefuseItemName(const char *name, const char *code)
{
    if (StrHasForbiddenChar(name) != 0) {
        MsgInfo("", "「項目名」に“半角カッコ”および“記号”は使用できません。\n　[%s] [%s]", code, name);
        return -1;
    }
    if (ShtReservedName(name)) {
        MsgInfo("", "「項目名」に“%s”は使用できません。\n　[%s]", name, code);
        return -1;
    }
    return 0;
}

int ShtCheckItemName(const char *name, const char *code)
{
    if (!name[0]) {
        MsgInfo("", "「%s」の「項目名」は空白です。", code);
        return -1;
    }
    // A name with forbidden characters goes straight to its refusal, so the user does not get the
    // leading-digit warning first.
    if (StrHasForbiddenChar(name) != 0)
        return ShtRefuseItemName(name, code);
    const unsigned char *u = (const unsigned char *)name;
    // The second half recognises full-width digits in Shift-JIS: "１" is the bytes 82 50, inside 82
    // 4F to 82 58. Reading u[1] stays within the string, because a first byte of 0x82 means at
    // least the terminator follows.
    bool digitFirst = (u[0] >= '0' && u[0] <= '9') || (u[0] == 0x82 && u[1] >= 0x4F && u[1] <= 0x58);
    if (digitFirst)
        MsgInfo("",
                "数字で始まる「項目名」は、推奨されません。[%s]\nAccess から 直接、テーブルにアクセスする際に"
                "エラーになる場合があります。",
                name);
    return ShtRefuseItemName(name, code);
}

// The first pass: position, name rules, duplicates, black-print thresholds. 0 or -1 after the message.
static int ShtCheckItemsFirst(const std::vector<CtlEntry *> &items)
{
    const ReadingState &r = g_reading;
    // ShtLoadPrintColour gives 0 for black and 40 for pale black; both count as black printing
    // here.
    bool black = ShtPrintColour() == 0 || ShtPrintColour() == 40;
    for (size_t i = 0; i < items.size(); i++) {
        const CtlEntry &e = *items[i];
        // Positions count in quarter millimetres: on paper 210 mm wide the limit is 840, so column
        // 839 passes and 840 is refused. Only the item's column and row are compared, not its
        // width or height.
        if (e.column >= r.paper.widthMm * 4 || e.row >= r.paper.heightMm * 4) {
            MsgInfo("", "フィールド名“%s”は、用紙サイズ外に作成されています。", e.name);
            return -1;
        }
        if (!e.name[0]) {
            MsgInfo("", "No.%sのフィールド名が空白です。", e.fldCode);
            return -1;
        }
        if (StrHasChar(e.name, ' ')) {
            MsgInfo("", "フィールド名に空白は使えません。\nNo.%sの“%s”の名前を変更してください。", e.fldCode, e.name);
            return -1;
        }
        if (ShtRefuseItemName(e.name, e.fldCode) != 0)
            return -1;
        // Each name is compared with all others, case-sensitively. Blank names cannot match here,
        // since e.name was found non-empty above.
        for (size_t j = 0; j < items.size(); j++)
            if (j != i && strcmp(items[j]->name, e.name) == 0) {
                MsgInfo("", "フィールド名“%s”は、重複しています。〔%s＝%s〕", e.name, e.fldCode, items[j]->fldCode);
                return -1;
            }
        // A threshold of 19 is refused and 20 passes. The value -1 is exempt, although it is below
        // the minimum.
        if (black && e.edit == 'C' && e.markType == 1 && e.shading != 0 && e.threshold < SHT_MARK_THRESHOLD_MIN &&
            e.threshold != -1) {
            MsgInfo("",
                    "項目の形式が“マーク”で、モノクロ印刷を行う場合は、「しきい値」は、“20”以上の値を設定してくださ"
                    "い。(%s)",
                    e.name);
            return -1;
        }
    }
    return 0;
}

// A numeric item's conversion condition: the values after '=' up to ',' hold only digits and signs.
static bool ShtNumericCondition(const char *condition)
{
    // "A=1,B=-2.5" passes because the text before each '=' is not tested; "1=X" fails at X. Going
    // byte by byte is enough: the second byte of a Shift-JIS character is 0x40 or higher, so it
    // cannot be taken for '=' or ','.
    bool inValue = false;
    for (const unsigned char *p = (const unsigned char *)condition; *p; p++) {
        if (*p == ' ')
            continue;
        if (*p == '=') {
            inValue = true;
            continue;
        }
        if (*p == ',') {
            inValue = false;
            continue;
        }
        if (inValue && !((*p >= '0' && *p <= '9') || *p == '+' || *p == '-' || *p == '.'))
            return false;
    }
    // A condition without '=' also ends here and passes.
    return true;
}

// The entry of the index item that is the key item, -1 when none.
static int ShtKeyIndexEntry()
{
    // Searching from the end makes the last entry win when several carry the key item's name.
    // Callers make sure the key item name is not empty first.
    for (int i = ShtIndex().count - 1; i >= 0; i--)
        if (strcmp(ShtIndex().items[i].name, ShtKeyItemName()) == 0)
            return i;
    return -1;
}

// The second pass: maximums, master keys made text, conversion conditions. Keys found, or -1.
static int ShtCheckItemsSecond(const std::vector<CtlEntry *> &items)
{
    int keys = 0;
    for (CtlEntry *item : items) {
        CtlEntry &e = *item;
        bool check = e.edit == 'C';
        if (check && e.checkDecimals <= 0) {
            MsgInfo("", "“%s”のチェックマークの「最大数」を設定してください。", e.name);
            return -1;
        }
        bool key = ShtKeyItemName()[0] && strcmp(e.name, ShtKeyItemName()) == 0;
        // An item counts as a master key only when both its reference table and its key field are
        // set.
        if (key || (e.refTable[0] && e.keyField[0])) {
            // Keys are compared as half-width text.
            if (e.widthKind == 1)
                e.widthKind = 2;
            else if (e.charClass == 2)
                e.charClass = 1;
            if (key) {
                keys++;
                if (!check)
                    e.type = CTL_TYPE_BULK;
                // The entry can be -1 when no index item has the key's name; then there is neither
                // a width limit nor a width to adjust.
                int entry = ShtKeyIndexEntry();
                // For a check field the maximum number of marks takes the place of the character
                // count.
                int width = check ? e.checkDecimals : e.length;
                // The output table's key column is as wide as the definition says: a wider key item would
                // fail every sheet at reading.
                int defined = entry >= 0 ? ShtIndex().items[entry].width : 0;
                if (defined > 0 && width > defined) {
                    MsgInfo("",
                            "キー項目“%s”の桁数(%d)が、シート定義の「キー項目」の桁数(%d)を越えています。\n"
                            "「キー項目欄」を右クリックして、「記入欄編集」で桁数を%d以下にしてください。",
                            e.name, width, defined, defined);
                    return -1;
                }
                // A wider key has already been refused, so this narrows the entry or fills in a
                // missing width: with 8 defined and 6 boxes on the sheet, the entry becomes 6. The
                // change is made on a copy and handed back through ShtSetIndex.
                if (entry >= 0 && ShtIndex().items[entry].width != width) {
                    ShtIndexItems index = ShtIndex();
                    index.items[entry].width = width;
                    ShtSetIndex(index);
                }
                if (e.edit == 'L')
                    e.edit = 'Z';
            }
            // Key items skip the maximum and condition checks below, which concern numeric items.
            continue;
        }
        if (e.charClass == 2 && !check && !e.maxText[0]) {
            MsgInfo("",
                    "“%s”の「最大値」の値を設定してください。\n数値型のサイズ（整数型、長整数型等）は、「最大値」の値"
                    "により決められます。",
                    e.name);
            return -1;
        }
        if (e.list[0] && e.charClass == 2 && !ShtNumericCondition(e.list)) {
            MsgInfo("",
                    "記入欄“%s”の「項目の型」は“文字”に設定してください。\n「変換の条件」で“%s”が定義されています。",
                    e.name, e.list);
            return -1;
        }
    }
    // On page "0001" the caller needs a count above 0, so 0 is a valid result here but not yet a
    // usable sheet.
    return keys;
}

int ShtCheckSheet()
{
    // This must come first: both the key item name and the index widths used by the second pass
    // are loaded here.
    if (ShtLoadIndexItems() != 0)
        return -1;
    std::vector<CtlEntry *> items = ShtReadItems(ShtSheetSlot());
    if (ShtCheckItemsFirst(items) != 0)
        return -1;
    int count = (int)items.size();
    // 255 items pass and 256 are refused. Array elements count one by one, as each has its own
    // control.
    if (count > SHT_READ_ITEMS_MAX) {
        if (g_reading.scannerType == 3)
            MsgInfo("", "記入欄(チェック欄)の数が「255」を超えました。\n(表示面の項目数：%d)", count);
        else
            MsgInfo("", "記入欄(チェック欄)の数が「255」を超えました。(項目数：%d)", count);
        return -1;
    }
    int keys = ShtCheckItemsSecond(items);
    if (keys < 0)
        return -1;
    // Only page "0001" must hold the key item; other pages pass without one.
    if (strcmp(ShtCurrentCode(), "0001") != 0 || keys > 0) {
        // Both pages are compared only for a sheet read on a two-sided scanner, since only then do
        // their names end up together.
        if (g_reading.readingMode == 2 && g_reading.scannerType == 3 && ShtCheckBothSides() < 0)
            return -1;
        return 0;
    }
    // With no key item name there is nothing to ask the user to place, so the check fails without
    // a message.
    if (ShtKeyItemName()[0])
        ShtAskKeyItem();
    return -1;
}

int ShtCheckBothSides()
{
    int table = ShtOpenTable("TESK_FLD", "select * from TESK_FLD where \"ＯＣＲコード\" in ('0001','0002') and "
                                         "\"領域コード\">='0001' and \"領域コード\"<='0999'");
    if (table < 0)
        return -1;
    std::vector<std::string> names;
    // Reading stops at 256 names, one above the limit, which is enough to prove the overflow. The
    // message below therefore shows 256 at most.
    for (int rc = db_toppos(table, "\"ＯＣＲコード\",\"領域コード\""); rc == 0 && names.size() < 256;
         rc = db_nread(table)) {
        std::string name = db_getstr(table, "領域名");
        int start = db_getint(table, "配列開始"), count = db_getint(table, "配列個数");
        // An array row stands for several names: "A" with start 1 and count 3 gives A01, A02 and
        // A03. These expanded names can clash with a plain item called A02.
        if (start >= 0 && count >= 1) {
            for (int k = 1; k <= count && names.size() < 256; k++) {
                char element[SHT_NAME_SIZE + 16];
                snprintf(element, sizeof element, "%s%02d", name.c_str(), start + k - 1);
                names.push_back(element);
            }
        } else {
            names.push_back(name);
        }
    }
    db_close(table);
    if (names.empty()) {
        MsgInfo("",
                "“%s”の読み取り項目が定義されていません。\n"
                "スタートメニューの［シート設計］で、シートの空いた所を右クリックして記入欄を配置してください。",
                g_reading.sheetName);
        return -1;
    }
    // Unnamed rows are not reported as duplicates of each other, but they still count towards the
    // limit.
    for (size_t i = 0; i < names.size(); i++)
        for (size_t j = i + 1; j < names.size(); j++)
            if (!names[i].empty() && names[i] == names[j]) {
                MsgInfo("", "フィールド名“%s”は、重複しています。", names[i].c_str());
                return -1;
            }
    if (names.size() > SHT_READ_ITEMS_MAX) {
        MsgInfo("", "記入欄(チェック欄)の数が「255」を超えました。\n(両面の項目数：%d)", (int)names.size());
        return -1;
    }
    return (int)names.size();
}

// ---- The handwriting face ----

static int (*s_fontProbe)(const char *face) = nullptr;

void ShtSetFontProbe(int (*probe)(const char *face)) { s_fontProbe = probe; }

static int CALLBACK FontEnumProc(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM found)
{
    *(int *)found = 1;
    // Returning 0 ends the enumeration, as one match is enough.
    return 0;
}

int SysFontInstalled(const char *face)
{
    if (s_fontProbe)
        return s_fontProbe(face);
    LOGFONTA font = {};
    // DEFAULT_CHARSET together with a face name lists that face in all character sets, so the
    // match does not depend on the font's own character set.
    font.lfCharSet = DEFAULT_CHARSET;
    StrCopy(font.lfFaceName, sizeof font.lfFaceName, face);
    int found = 0;
    HDC dc = GetDC(nullptr);
    // Without a screen DC the face is reported as missing, the same result as a search that finds
    // nothing.
    if (!dc)
        return -1;
    EnumFontFamiliesExA(dc, &font, FontEnumProc, (LPARAM)&found, 0);
    ReleaseDC(nullptr, dc);
    return found ? 0 : -1;
}

int ShtCheckHandFontInstalled()
{
    int version = SysWinVersion();
    if (SysFontInstalled(HAND_FACE) == 0)
        return 0;
    // The version only picks the wording: installing through the Control Panel, or by
    // right-clicking the font file.
    if (version >= 1 && version <= 7)
        MsgInfo("",
                "「手書き風フォント」がインストールされていません。\n\n「コントロールパネル」→「デスクトップのカスタマ"
                "イズ」→\n「フォント」で、「ファイル」→「新しいフォントのインストール」をクリックしてください。\n“%s"
                "\\fonts”の“NALOTESK.ttf”を選択し、インストールしてください。",
                ScrWorkFolder());
    else
        MsgInfo("",
                "「手書き風フォント」がインストールされていません。\n\n“%s\\fonts”の“NALOTESK.ttf”を右クリックし"
                "て、「インストール」を選択してください。",
                ScrWorkFolder());
    return -1;
}

int ShtCheckHandFont()
{
    int table = ShtOpenTable("TESK_FLD", "select * from TESK_FLD where \"ＯＣＲコード\" in ('0001','0002') and "
                                         "\"領域コード\">='T001' and \"領域コード\"<='T999' and \"文字太\"=3");
    if (table < 0)
        return -1;
    // One matching row is enough, so nothing beyond the first is read.
    bool used = db_toppos(table, "\"ＯＣＲコード\",\"領域コード\"") == 0;
    db_close(table);
    // The font is looked up only when a text item uses it, so sheets without handwriting text pass
    // on machines that lack the font.
    return used && ShtCheckHandFontInstalled() != 0 ? -1 : 0;
}

// ---- The key item ----

void ShtAskKeyItem()
{
    // Room for every character of the code doubled by escaping, plus the terminator.
    char literal[2 * SHT_CODE_SIZE + 1];
    if (DbEscapeLiteral(literal, sizeof literal, ShtCurrentCode()) != 0)
        return;
    int table = ShtOpenTable("TESK_FLD",
                             "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\">='0001' and "
                             "\"領域コード\"<='0999'",
                             literal);
    if (table < 0)
        return;
    // An empty page gets the general hint about switching to the editing mode; a page with items
    // is told which key item to place.
    bool none = db_toppos(table, "\"領域コード\"") != 0;
    db_close(table);
    if (none)
        MsgInfo("", "シートの設計を行う場合は、画面上部のアイコン[編集]を押して、\n「編集モード」に切り替えてくださ"
                    "い。");
    else
        MsgInfo("", "「編集モード」に切り替えて、シート・フォーマット上にキー項目“%s”を定義してください。",
                ShtKeyItemName());
}

int ShtAddKeyField()
{
    if (strcmp(ShtCurrentCode(), "0001") != 0)
        return 0;
    if (!ShtKeyItemName()[0]) {
        MsgInfo("",
                "“%s”の「キー項目名」が定義されていません。\nメインメニューの〔シート定義〕で「キー項目名」を設定して"
                "ください。",
                g_reading.outputTable);
        return -1;
    }
    // A key item already on the sheet makes this a successful no-op, so repeated calls do not add
    // a second field.
    for (CtlEntry *e : ShtReadItems(ShtSheetSlot()))
        if (strcmp(e->name, ShtKeyItemName()) == 0)
            return 0;
    char code[SHT_CODE_SIZE];
    // Takes the lowest free code: with 0001, 0002 and 0004 in use, the new field becomes 0003.
    if (ShtNextAreaCode("0001", '0', code) != 0)
        return -1;
    int table = ShtOpenFld();
    if (table < 0)
        return -1;
    db_clear(table);
    db_setstr(table, "ＯＣＲコード", "0001");
    db_setstr(table, "領域コード", code);
    db_setstr(table, "領域名", ShtKeyItemName());
    db_setstr(table, "タイトル", ShtKeyItemName());
    db_setstr(table, "文字型", "文字");
    db_setstr(table, "全半角", "半角");
    db_setint(table, "空白不可", 1);
    db_setint(table, "サイズ", 7);
    db_setint(table, "網掛け", 1);
    db_setstr(table, "種別", "TESK");
    db_setstr(table, "タイプ", "一括");
    db_setstr(table, "タイトル枠", "無");
    // As many boxes as the definition gives the key; 6 when it gives none.
    int entry = ShtKeyIndexEntry();
    // A defined width of 8 gives 8 boxes, so the new field matches the definition and passes the
    // width check of ShtCheckSheet.
    int boxes = entry >= 0 && ShtIndex().items[entry].width > 0 ? ShtIndex().items[entry].width : 6;
    db_setint(table, "文字数", boxes);
    db_setint(table, "Ｂサイズ", 0);
    db_setint(table, "横幅", 4);
    db_setint(table, "高さ", 5);
    db_setstr(table, "タイトル位置", "×");
    db_setstr(table, "有効文字種", "1000000000");
    db_setstr(table, "編集", "０埋");
    db_setint(table, "Ｘ座標", 60);
    db_setint(table, "Ｙ座標", 40);
    int rc = db_write(table);
    // The table is released before the result is tested, so a failed write does not leave it open.
    ShtForgetFldTable(table);
    db_close(table);
    if (rc != 0)
        return -1;
    // The rebuild opens TESK_FLD again and reads the new row from it, so it has to follow the
    // write and the close.
    ShtRebuildScreen(ShtSheetSlot(), 1);
    MsgInfo("",
            "画面左上部に「キー項目欄」“%s”を作成しました。\n桁数やサイズを変更する場合は、作成された「キー項目欄」を"
            "右クリックして、「記入欄編集」を選択してください。",
            ShtKeyItemName());
    return 0;
}
