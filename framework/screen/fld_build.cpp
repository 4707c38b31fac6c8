// Field builders: turn the rows of the open field table (g_fldDef) into controls (CtlAdd) or into the
// list window's columns (entry/records/lst.h); keep the builders' per-screen state (field and candidate counts,
// KAMOKU, array-row override). The card and single-record data go to entry/records/cad.h and entry/menus/sup.h.
#include "framework/screen/fld_build.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr_hooks.h"
#include "framework/screen/sht_fld.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Builds controls or list columns by walking the open field table row by row. Each row lands in
// the shared g_fldDef, its Japanese words are decoded to codes through small Word tables, and the
// row expands into one element or a numbered array. The list builder hands columns to the hooked
// entry steps, while the form builder creates control table entries and then completes them.
// Screen input word, condition and array-row override are file-level state, so set them before the
// build that reads them. The last functions go the other way and write names, attributes or
// positions back to definition rows.
struct Word {
    const char *word;
    int code;
};

// Screen-wide input word, read by FldDecodeLock and FldEntryFirst, so it must be in place before
// either builder runs.
static char s_scrinp[FLD_TEXT_SIZE];
static int s_candidates;
static int s_kamoku;
// One-shot override: the next list build that opens an array block uses it if positive and then
// clears it to 0.
static int s_arrayRowsOverride;
static int s_entryColumn, s_entryRow, s_entryBlockRows, s_entryColumns;
static bool s_conditionGiven;

// Exact match, first hit wins. A null word is compared as an empty string, so a table holding ""
// gives null and empty the same code; without such an entry both fall to the default.
template <size_t N> static int FldLookup(const Word (&words)[N], const char *word, int otherwise)
{
    for (const Word &w : words)
        if (strcmp(word ? word : "", w.word) == 0)
            return w.code;
    return otherwise;
}

// RELVAN's decoders know fewer words: one of these decodes as an unknown word there.
static bool FldRelvanLacks(const char *word, std::initializer_list<const char *> words)
{
    // Each caller answers a hit here with the same value its own lookup gives for an unknown word.
    // Keep the two in step when changing a decoder's default.
    if (!ScrIsRelvan() || !word)
        return false;
    for (const char *w : words)
        if (strcmp(word, w) == 0)
            return true;
    return false;
}

char FldDecodeType(const char *word)
{
    if (FldRelvanLacks(word, {"一括", "全長", "ﾁｪｯｸ", "ＺＢ"}))
        return 'X';
    static const Word words[] = {
        {"一括", 'F'}, {"全長", 'Z'}, {"ﾁｪｯｸ", 'c'}, {"整数", 's'}, {"年令", 'A'}, {"年齢", 'A'}, {"生年", 'S'},
        {"日付", 'D'}, {"ＺＢ", 'b'}, {"半角", 'X'}, {"全角", 'K'}, {"カナ", 'H'}, {"数字", 'N'}, {"正数", 's'},
        {"数Ｈ", 'T'}, {"点数", 't'}, {"順位", 'j'}, {"平均", 'h'}, {"PBUT", 'B'}, {"RPOP", 'M'}, {"CBOX", 'c'},
        {"RBUT", 'R'}, {"GCHK", 'C'}, {"出力", 'P'}, {"FLAG", 'f'}, {"OMRF", 'o'}};
    return (char)FldLookup(words, word, 'X');
}

char FldDecodeEdit(const char *word)
{
    if (FldRelvanLacks(word, {"複行"}))
        return 'L';
    static const Word words[] = {{"／", '/'},   {"複行", 'F'}, {"Gｶﾗｰ", 'G'}, {"左詰", 'L'}, {"右詰", 'R'},
                                 {"中央", 'S'}, {"縦書", 'V'}, {"ZERO", 'Z'}, {"BMAP", 'I'}, {"SLAS", '/'},
                                 {"郵便", 'z'}, {"BALL", 'B'}, {"PASS", 'P'}, {"金額", 'K'}};
    return (char)FldLookup(words, word, 'L');
}

char FldDecodeConv(const char *word)
{
    static const Word words[] = {{"左詰", 'L'}, {"０埋", 'Z'}, {"Ｂ除", 'D'},
                                 {"右詰", 'R'}, {"ﾁｪｯｸ", 'C'}, {"BMAP", 'I'}};
    return (char)FldLookup(words, word, ' ');
}

// Null and empty words both give 13, the same as "×", while an unknown word gives -1. FldBuildForm
// relies on that difference to replace unknown text colours.
int FldDecodeColour(const char *word)
{
    if (FldRelvanLacks(word, {"F1", "F2", "LT", "×"}))
        return -1;
    static const Word words[] = {{"F1", 110}, {"F2", 111}, {"LT", 38}, {"×", 13},  {"NF", 21}, {"黒", 0}, {"青", 1},
                                 {"赤", 2},   {"紫", 3},   {"緑", 4},  {"水", 5},  {"黄", 6},  {"白", 7}, {"灰", 8},
                                 {"グ", 9},   {"凹", 10},  {"凸", 11}, {"BM", 12}, {"", 13}};
    return FldLookup(words, word, -1);
}

int FldDecodeTitlePos(const char *word)
{
    if (FldRelvanLacks(word, {"Ｍ", "Ｃ"}))
        return 1;
    static const Word words[] = {{"Ｍ", 23}, {"Ｃ", 24}, {"←", 1},  {"→", 2},  {"↑", 3},  {"↓", 4},   {"×", 5},
                                 {"FT", 6},  {"FM", 7},  {"HN", 8}, {"TN", 9}, {"□", 10}, {"TO", 11}, {"PF", 12}};
    return FldLookup(words, word, 1);
}

// Gives 0 for open, 1 or 2 for the listed words. A word outside the table, such as "○", takes the
// screen's input word into account: with "×" there the field becomes 1, otherwise 0.
int FldDecodeLock(const char *word)
{
    static const Word words[] = {{"×", 1}, {"＃", 2}, {"Ｄ", 1}, {"－", 2}, {"Ｓ", 2}};
    return FldLookup(words, word, strcmp(s_scrinp, "×") == 0 ? 1 : 0);
}

// An empty word is a valid frame, 0, while an unknown one gives -1, which is why FldFillEntry
// stores the result through a signed type.
int FldDecodeFrame(const char *word)
{
    static const Word words[] = {{"", 0},     {"枠無", 1}, {"細枠", 2}, {"太枠", 3},
                                 {"ｱｲｺﾝ", 4}, {"凹", 5},   {"PLAN", 6}, {"TESK", 7}};
    return FldLookup(words, word, -1);
}

int FldDecodeFont(const char *word)
{
    static const Word words[] = {{"Ｇ", 1}, {"PM", 2}, {"PG", 3}};
    return FldLookup(words, word, 0);
}

void FldSetScreenInput(const char *word) { StrCopy(s_scrinp, sizeof s_scrinp, word ? word : ""); }
// Only the presence of a condition text is kept, not the text; it decides the lock value of the
// card title buttons.
void FldSetCondition(const char *condition) { s_conditionGiven = condition && condition[0]; }
int FldEntryColumnCount() { return s_entryColumns; }
int FldCandidateCount() { return s_candidates; }
// The count runs on across builds, since neither builder clears it; call this before counting a
// new screen.
void FldResetCandidates() { s_candidates = 0; }
int FldKamokuLast() { return s_kamoku; }
void FldSetArrayRows(int n) { s_arrayRowsOverride = n; }
void FldEntryLayout(int *column, int *row, int *blockRows)
{
    *column = s_entryColumn;
    *row = s_entryRow;
    *blockRows = s_entryBlockRows;
}

// "NAME(n)" leaves NAME and gives n (the database layer splits it); "(?)" gives the slot's open mode when
// that is 0 or more, else 0; -1 without parentheses.
static int FldSplitLen(char *name, int openMode)
{
    // The split shortens the name in place, so callers must do it before they test, print or
    // compose names from it.
    int n = db_splitlen(name);
    if (n == -2)
        return openMode >= 0 ? openMode : 0;
    return n;
}

// FLDLOCK "Ｄ": the field's initial value must exist; 0, or -1 after the list window's message.
static int FldInitialValue(const ScrSlot &s, const FldDef &f, bool form)
{
    // The row's own initial value has to reach the hook before ScrHookUseInitialValue asks for it
    // by name below.
    if (s.openMode == SCR_OPEN_OCR_CARD && f.initial[0])
        ScrHookSetInitialValue(f.name, f.initial);
    if (form && s.openMode == SCR_OPEN_NO_TABLE) // forms opened in mode -7 need none
        return 0;
    return ScrHookUseInitialValue(f.name);
}

// The first list column sets the list's input mode and its top-left cell.
static void FldEntryFirst(const ScrEntrySteps &list, const FldDef &f)
{
    bool n3 = strcmp(s_scrinp, "Ｎ") == 0 || strcmp(s_scrinp, "N") == 0;
    bool readOnly = strcmp(s_scrinp, "△") == 0;
    // "△" passes 2 and 1, either form of N passes 3 and 0, and other words pass 1 and 0.
    if (list.setInput)
        list.setInput(readOnly ? 2 : n3 ? 3 : 1, readOnly ? 1 : 0);
    s_entryColumn = f.x > 0 ? f.x : 1;
    // A hand-over text fixes the start row at 5 whatever the definition says. Otherwise -1 is kept
    // as a special value, and 0 or a lower number becomes 3.
    int y = ScrHookHandOverText()[0] ? 5 : f.y;
    s_entryRow = y == -1 ? -1 : y <= 0 ? 3 : y;
}

// Returns 0 when all rows are taken, or -1 after a failure. Columns already handed to takeField
// are not withdrawn on failure. Without a hooked entry the rows are still checked and counted, as
// each hook is tested before use.
int FldBuildEntry(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    int table = ScrDefFieldTable();
    static const ScrEntrySteps none = {};
    const ScrEntrySteps *hooked = ScrHookedEntry(SCR_KIND_LIST);
    const ScrEntrySteps &list = hooked ? *hooked : none;
    if (list.beginFields)
        list.beginFields();
    // The defaults are set before the table is tested, so FldEntryLayout and FldEntryColumnCount
    // return fresh values even when the build fails at once.
    s_entryColumn = 1;
    s_entryRow = 3;
    s_entryBlockRows = 0;
    s_entryColumns = 0;
    if (!s || db_toppos(table, "FLDCODE") != 0) {
        MsgInfo("", "スクリーンフィールドは定義されていません。");
        return -1;
    }
    int fields = 0, visible = 0;
    int blockFirst = -1, blockLength = 0, blockShown = 999;
    bool relvan = ScrIsRelvan(); // RELVAN's lists are smaller and do not check the array count
    int visibleLimit = relvan ? RELVAN_LIST_VISIBLE : FLD_LIST_FIELDS;
    int fieldLimit = relvan ? RELVAN_LIST_FIELDS : FLD_LIST_FIELDS;
    bool blockRow = false, first = true;
    do {
        FldReadRow();
        FldDef &f = g_fldDef;
        char type = FldDecodeType(f.type);
        int n = FldSplitLen(f.name, s->openMode);
        // In the print and output modes, an unselected row is given the "－" lock so that the skip
        // test below drops it.
        if ((s->openMode == SCR_OPEN_LIST_PRINT && f.printNo == 0) ||
            (s->openMode == SCR_OPEN_LIST_OUTPUT && f.listFlag == 0))
            StrCopy(f.lock, sizeof f.lock, "－");
        // In this do-while loop, continue jumps to the db_nread condition, so a skipped row still
        // moves the table forward.
        if (!f.name[0] || strcmp(f.listMark, "○") != 0 || strcmp(f.lock, "＃") == 0 || strcmp(f.lock, "－") == 0)
            continue;
        // The initial value is fetched even for a "非表" row: the row then produces no column, but a
        // missing value still stops the whole list.
        if (strcmp(f.lock, "Ｄ") == 0) {
            if (FldInitialValue(*s, f, false) != 0)
                return -1;
            if (strcmp(f.type, "非表") == 0)
                continue;
        }
        char edit = FldDecodeEdit(f.edit);
        int lock = FldDecodeLock(f.lock);
        if (f.boxLength == 0)
            f.boxLength = 10;
        if (first) {
            first = false;
            FldEntryFirst(list, f);
        }
        bool arrayRow = f.columnCount >= 1 || n >= 0;
        if (!relvan && arrayRow && f.columnCount >= 2 && f.arrayCount <= 1) {
            MsgError("", "%sの[配列数] にレコードの配列数を設定してください。", f.name);
            return -1;
        }
        // A plain field runs once and NAME(4) runs only for element 4. An array without a number
        // runs from 1 to the record's array count less one: a count of 6 gives elements 1 to 5.
        int from = 1, to = 1;
        if ((f.columnCount < 1 && n < 0) || f.arrayCount < 1)
            from = to = 1;
        else if (n >= 0)
            from = to = n;
        else
            to = f.arrayCount - 1;
        int width = f.inputWidth >= 1 ? f.inputWidth : f.boxLength;
        int kind = FldDecodeTitlePos(f.titlePos);
        blockRow = false;
        for (int i = from; i <= to; i++) {
            // Two limits are checked before each column: the visible ones and all of them. Hidden
            // array elements use up only the second.
            if (visible >= visibleLimit) {
                MsgInfo("", "スクリーンの項目数が“%d”を越えました。", visibleLimit);
                return -1;
            }
            if (fields >= fieldLimit) {
                MsgInfo("", "項目数が“%d”を越えました。", fieldLimit);
                return -1;
            }
            char name[LST_COLNAME_SIZE], title[LST_COLTITLE_SIZE];
            if (arrayRow) {
                if (to < f.columnCount) {
                    MsgError("", "定義内容が矛盾します。[ﾚｺｰﾄﾞ配列=%d／ｽｸﾘｰﾝ配列=%d]", to, f.columnCount);
                    return -1;
                }
                // Only one block can scroll, so later multi-element arrays leave blockRow false
                // and show all their elements. With elements 1 to 5, a column count of 3 and two
                // columns before it, the block starts at 2, has length 5 and shows 3.
                if (blockFirst < 0 && to > from) { // the first multi-element array opens the block
                    blockFirst = fields;
                    blockLength = to;
                    blockShown = f.columnCount;
                    s_entryBlockRows = s_arrayRowsOverride > 0 ? s_arrayRowsOverride : to;
                    s_arrayRowsOverride = 0;
                    blockRow = true;
                }
                snprintf(name, sizeof name, "%s%02d", f.name, i);
                if (kind == CTL_KIND_HN)
                    snprintf(title, sizeof title, "%d", i);
                else if (kind == CTL_KIND_TN)
                    snprintf(title, sizeof title, "%s%02d", f.title, i);
                else
                    StrCopy(title, sizeof title, f.title);
            } else {
                StrCopy(name, sizeof name, f.name);
                StrCopy(title, sizeof title, f.title);
            }
            // In the block row above, elements 1 to 3 are shown, while 4 and 5 are still handed
            // over, with -1 as their visible position, and add no candidates.
            bool shown = !(blockRow && i > blockShown);
            if (shown && f.koho[0])
                s_candidates++;
            if (list.takeField)
                list.takeField({fields, shown ? visible : -1, &f, name, title, type, edit, lock, 0, width});
            visible += shown ? 1 : 0;
            s_entryColumns = ++fields;
        }
    } while (db_nread(table) == 0);
    // Called after the last row, and only if a block was opened; a list without one makes no
    // scroll call.
    if (blockFirst >= 0 && list.setScrollColumns)
        list.setScrollColumns(blockFirst, blockLength, blockShown);
    return 0;
}

// Where element k (1-based) of a form row goes; xShift accumulates over the elements. Sheet items stand
// in sheet pixels: their copies go down by the box height and the row gap.
static void FldElementPosition(const ScrSlot &s, FldDef &f, char type, char edit, int elements, int k, int startRow,
                               bool sheet, int &column, int &row, int &xShift)
{
    // Horizontal rows step by the box length plus a gap of 2: x 10 and box length 8 put element 3
    // at 10 + 10 * 2 = 30. Text blocks have no gap, so there it would be 26.
    if (elements > 1 && strcmp(f.arrayDir, "→") == 0) {
        if (edit == 'V' && f.charSize <= 0)
            f.charSize = s.charWidth;
        // Vertical text with a height keeps all elements in the same column and spreads them
        // through xShift: height 20 adds 0, 20, 40. A column shift below is added on top.
        if (edit == 'V' && f.height >= 1) {
            column = f.x;
            if (k >= 2)
                xShift += f.height;
        } else if (edit == 'V') {
            column = f.x + 3 * (k - 1);
        } else if (type == CTL_TYPE_TEXT_BLOCK) {
            column = f.x + f.boxLength * (k - 1);
        } else {
            column = f.x + (f.boxLength + 2) * (k - 1);
        }
        row = startRow;
        // xShift is carried from call to call, so the function must run once per element, in
        // order; a second call for the same element would shift the rest of the row.
        if (k >= 2 && f.columnShift >= 1)
            xShift += f.columnShift;
    } else if (elements > 1) {
        column = f.x;
        row = sheet ? startRow + (f.heightUnits + f.rowGap) * ShtGridUnit() * (k - 1) : startRow + k - 1;
    } else {
        column = f.x;
        row = f.y;
    }
}

// The fields of the new entry that CtlAdd does not set.
static void FldFillEntry(int index, const FldDef &f, int screenType, bool arrayRow, int elements, int k, int e,
                         int xShift, const char *name)
{
    CtlEntry *c = CtlAt(index);
    StrCopy(c->fldCode, sizeof c->fldCode, f.code);
    StrCopy(c->minText, sizeof c->minText, f.minText);
    StrCopy(c->maxText, sizeof c->maxText, f.maxText);
    // Card screens get the sub-field in any case, through the copy further down.
    if (ScrLayoutFlag() == 1)
        StrCopy(c->subField, sizeof c->subField, f.subField);
    StrCopy(c->join, sizeof c->join, f.join);
    c->backColour = (unsigned char)FldDecodeColour(f.backColour);
    c->frameKind = (signed char)FldDecodeFrame(f.decr);
    if (arrayRow) {
        // The first element carries the size of the row and the others carry -1, so the head of an
        // array can be told from its followers.
        c->arrayCount = k == 1 ? elements : -1;
        // Keeps the last KAMOKU element number: a start of 3 with 4 elements gives 3 + 4 - 1 = 6.
        if (k == 1 && strncmp(f.name, "KAMOKU", 6) == 0)
            s_kamoku = f.arrayStart + elements - 1;
        c->elementNo = e;
        c->elementIndex = k;
    }
    c->xOffset = xShift;
    c->printFlag = (unsigned char)f.printFlag;
    // Text blocks keep their index mark in returnCode, so the key-button test below sees that mark
    // and not the row's return code.
    if (c->type == CTL_TYPE_TEXT_BLOCK) {
        c->returnCode = f.indexMark;
        c->decimals = f.decimals;
    } else {
        c->returnCode = f.returnCode;
    }
    c->height = f.height;
    int lastKey = ScrIsRelvan() ? RELVAN_KEY_BUTTON_LAST : 135;
    // Depends on returnCode being set above. Codes from 100 to the last key, both included, mark a
    // function-key button, except on menus.
    c->keyButton = screenType != SCR_KIND_MENU && c->returnCode >= 100 && c->returnCode <= lastKey ? 1 : 0;
    StrCopy(c->defName, sizeof c->defName, name);
    if (screenType == SCR_KIND_CARD || screenType == SCR_KIND_SINGLE)
        StrCopy(c->jump, sizeof c->jump, f.jump); // where Enter moves the focus
    if (screenType == SCR_KIND_CARD) {
        StrCopy(c->subField, sizeof c->subField, f.subField);
        // "→" gives 2, "×" gives -1, and any other word gives 0.
        c->uniqueMode = strcmp(f.unique, "→") == 0 ? 2 : strcmp(f.unique, "×") == 0 ? -1 : 0;
    }
}

// The sheet attributes of a new sheet item from its TESK_FLD row; e is the element number, k its position.
static void FldFillSheetItem(int index, const FldDef &f, bool arrayRow, int elements, int k, int e)
{
    CtlEntry *c = CtlAt(index);
    bool textItem = f.code[0] == 'T';
    c->titleFrame = strcmp(f.titleFrame, "有") == 0 || strcmp(f.titleFrame, "点") == 0 ? 1
                    : strcmp(f.titleFrame, "実") == 0                                  ? 2
                                                                                       : 0;
    c->widthUnits = f.widthUnits;
    c->heightUnits = f.heightUnits;
    c->rowGap = f.rowGap;
    c->gothic = strcmp(f.fontWord, "Ｇ") == 0 ? 1 : 0;
    c->choiceFont = c->markType = c->threshold = 0;
    if (c->edit == 'C') {
        c->choiceFont = FldDecodeFont(f.choiceFont);
        c->markType = f.markType;
        // A threshold of 0 in the row counts as not given and becomes 10.
        c->threshold = f.threshold == 0 ? 10 : f.threshold;
    } else if (textItem) {
        c->markType = f.markType;
    }
    c->widthKind = f.widthClass;
    c->arrayNo = f.arrayNo;
    c->duplicate = f.duplicate;
    c->printStart = f.printStart;
    // Replaces the position FldFillEntry stored, so this function must run after it. With a print
    // start of 3, element 2 gets index 4.
    if (f.printStart > 0)
        c->elementIndex = f.printStart + k - 1;
    // For items whose code begins with T, an unset 0 becomes 2; other items keep the row's value.
    c->tableOut = textItem && f.tableOut == 0 ? 2 : f.tableOut;
    c->arrayRole = arrayRow ? (k == 1 ? 1 : 2) : 0;
    // Uses the returnCode and length already in the entry. The number per line is capped by the
    // length: an array count of 5 with length 3 gives 3.
    if (!arrayRow && c->returnCode >= 2 && f.arrayCount >= 1) { // check boxes over several rows
        c->perLine = f.arrayCount < c->length ? f.arrayCount : c->length;
        c->arrayNo = 0;
    }
    c->bold = f.bold;
    c->blankNotAllowed = f.blankNotAllowed;
    c->shading = f.shading;
    c->charClass = strcmp(f.charClass, "数値") == 0 ? 2 : strcmp(f.charClass, "ﾌﾗｸﾞ") == 0 ? 3 : 1;
    StrCopy(c->validChars, sizeof c->validChars, f.validChars);
    StrCopy(c->refTable, sizeof c->refTable, f.refTable);
    StrCopy(c->keyField, sizeof c->keyField, f.keyField);
    StrCopy(c->fetchField, sizeof c->fetchField, f.fetchField);
    c->masterError = f.masterError;
    if (arrayRow && f.writeField[0])
        snprintf(c->writeField, sizeof c->writeField, "%s%02d", f.writeField, e);
    else
        StrCopy(c->writeField, sizeof c->writeField, f.writeField);
    StrCopy(c->overlay, sizeof c->overlay, f.overlay);
    // On sheets the row's decimals column holds the box size; the real number of decimals comes
    // from sheetDecimals below.
    c->boxSize = f.decimals;
    if (c->edit == 'C') {
        c->checkBack = FldDecodeTitlePos(f.checkBack);
        if (c->checkBack == 3 && elements > 1 && k > 1) // choice texts above: printed over the first copy only
            c->overlay[0] = '\0';
        c->checkDecimals = f.sheetDecimals;
        c->decimals = 0;
    } else {
        c->checkBack = c->checkDecimals = 0;
        c->decimals = f.sheetDecimals;
    }
    // Must follow the branch above, which would otherwise overwrite the 1 for bitmap items.
    if (c->edit == 'I')
        c->decimals = 1;
    // Stays last, when the sheet attributes set above are in the entry.
    CtlLayoutForm(index);
}

// A card title button for a field without a title; -1 when the table is full.
static int FldAddTitleButton(const ScrSlot &s, const FldDef &f, const CtlEntry &field, int j)
{
    char name[CTL_NAME_SIZE];
    snprintf(name, sizeof name, "%sB", field.name);
    int titleLength = (int)strlen(f.title);
    // Places the button left of its field, with widths counted in bytes of the title. An 8-byte
    // title before column 30 starts at 30 - 7 - 2 = 21 and is 7 wide. A given condition passes
    // lock value 1.
    int index = CtlAdd(f.title, name, field.column - (titleLength - 1) - 2, field.row, -5, titleLength - 1,
                       field.height, f.charSize, 'B', 1, 9, 300 + j, 'S', s_conditionGiven ? 1 : 0, 6, 6, 0, 0, "", "");
    if (CtlEntry *c = CtlAt(index)) {
        c->frameKind = CTL_FRAME_ICON;
        c->returnCode = 300 + j;
    }
    return index;
}

// Name and caption of element e of an array row, or of a single row (numbered when its name carried one).
static void FldElementName(const FldDef &f, bool arrayRow, int n, int e, char *name, char *title)
{
    if (arrayRow) {
        // The buffers must hold CTL_NAME_SIZE and CTL_CAPTION_SIZE bytes. Element 3 of TEN becomes
        // TEN03.
        snprintf(name, CTL_NAME_SIZE, "%s%02d", f.name, e);
        if (f.title[0] == '?')
            StrBlankChar(title, f.title, '?');
        else
            StrCopy(title, CTL_CAPTION_SIZE, f.title);
        return;
    }
    if (n >= 0)
        snprintf(name, CTL_NAME_SIZE, "%s%02d", f.name, n);
    else
        StrCopy(name, CTL_NAME_SIZE, f.name);
    StrCopy(title, CTL_CAPTION_SIZE, f.title);
}

// The first field of a screen other than a list is its key field; the field code it gets.
static int FldKeyField(int screenType, int fields, int code)
{
    // Applies only when the row gives no code of its own. The count passed in is of controls
    // already made, so skipped rows do not use up the key position.
    if (screenType != SCR_KIND_LIST && fields == 0 && (code == 0 || code == ' '))
        code = '?';
    return code == 0 ? ' ' : code;
}

// The title kind of a row; RELVAN takes an empty word on a button row as FT.
static int FldTitleKind(const FldDef &f, char type)
{
    if (ScrIsRelvan() && !f.titlePos[0] && (CtlIsButton(type)))
        return 6;
    return FldDecodeTitlePos(f.titlePos);
}

// Returns -1 when a control cannot be created, and 0 otherwise, including for an empty table or an
// early stop. Controls already added stay in the table in each case.
int FldBuildForm(int slot, int screenType, int first)
{
    ScrSlot *s = ScrSlotAt(slot);
    // Sheets (not in RELVAN, which has no sheet items) build from the TESK_FLD rows.
    bool sheet = screenType == SCR_KIND_SHEET && !ScrIsRelvan();
    int table = sheet ? ShtFldTable() : ScrDefFieldTable();
    s_kamoku = 0;
    int fields = 0, autoRow = 3, titleButtons = 0;
    // No field table (RELVAN opens none for a sheet): nothing to build.
    if (!s || table < 0 || db_toppos(table, sheet ? "\"領域コード\"" : "FLDCODE") != 0)
        return 0;
    int debug = db_debuglevel();
    bool titleButtonsAllowed = screenType == SCR_KIND_CARD && s->borateFlag && !ScrIsRelvan();
    // Cards and single records take their fields; a list's sub-form, a menu or a sheet none.
    const ScrEntrySteps *entry = screenType == SCR_KIND_LIST ? nullptr : ScrHookedEntry(screenType);
    do {
        if (sheet)
            ShtReadFldRow();
        else
            FldReadRow();
        FldDef &f = g_fldDef;
        // This row makes no control; its candidate text is saved for the function-key menu. It is
        // only set here, never emptied.
        if (strcmp(f.name, "FKEY09") == 0) {
            StrCopy(FkeyMenuText, sizeof FkeyMenuText, f.koho);
            continue;
        }
        if (strcmp(f.listMark, "○") == 0 || strcmp(f.lock, "＃") == 0 || strcmp(f.lock, "－") == 0)
            continue;
        int n = FldSplitLen(f.name, s->openMode);
        if (strcmp(f.lock, "Ｄ") == 0) {
            // Unlike the list builder, a missing initial value ends the form with 0, so the caller
            // cannot tell it from a full build by the result.
            if (FldInitialValue(*s, f, true) != 0)
                return 0;
            if (strcmp(f.type, "非表") == 0)
                continue;
        }
        bool arrayRow = f.arrayStart >= 0 && f.arrayCount >= 1;
        int elements = 1, startRow = f.y;
        // Several elements need a start number, a count of at least 2 and a direction. An array
        // row without a direction still gets a numbered name, but makes one element.
        if (f.arrayStart >= 0 && f.arrayCount >= 2 && f.arrayDir[0]) {
            elements = f.arrayCount;
            if (f.x <= 0 && f.y <= 0) {
                f.x = 10;
                startRow = autoRow;
            }
        } else if (!sheet && f.x <= 0 && f.y <= 0) {
            // Single fields without a position are stacked at column 10 on rows 6, 8, 10 and so
            // on, as autoRow starts at 3 and is doubled.
            f.x = 10;
            f.y = 2 * autoRow;
            autoRow++;
            startRow = f.y;
        }
        // Restarted from the row's own shift for each row, then increased by FldElementPosition
        // from element to element.
        int xShift = f.xShift;
        for (int k = 1; k <= elements; k++) {
            char type = FldDecodeType(f.type);
            // The edit word of a sheet has its own table, so the same word can mean something
            // else: "ﾁｪｯｸ" gives 'C' on a sheet.
            char edit = sheet ? FldDecodeConv(f.edit) : FldDecodeEdit(f.edit);
            int kind = FldTitleKind(f, type);
            int lock = FldDecodeLock(f.lock);
            // Buttons with decimals of -1 are created only at debug levels 1 and 2. They are
            // skipped before anything is counted.
            if (CtlIsButton(type) && f.decimals == -1 && debug != 1 && debug != 2)
                continue;
            char name[CTL_NAME_SIZE], title[CTL_CAPTION_SIZE];
            // Element numbers follow the array start: start 3 and k = 2 give number 4.
            int e = f.arrayStart + k - 1;
            FldElementName(f, arrayRow, n, e, name, title);
            // With the title above a downward row, or left of a rightward one, later copies drop
            // it so that it does not fall on the element before. A duplicate value of 1 keeps it.
            if (k > 1 && f.duplicate != 1 &&
                ((kind == CTL_KIND_ABOVE && strcmp(f.arrayDir, "↓") == 0) ||
                 (kind == CTL_KIND_LEFT && strcmp(f.arrayDir, "→") == 0)))
                kind = CTL_KIND_NO_TITLE;
            int column, row;
            FldElementPosition(*s, f, type, edit, elements, k, startRow, sheet, column, row, xShift);
            int code = FldKeyField(screenType, fields, f.kindCode);
            if (f.koho[0] && !CtlIsButton(type))
                s_candidates++;
            int textColour = FldDecodeColour(f.textColour);
            // Sheets keep -1 for an unknown colour, while other screens fall back to 0.
            if (textColour == -1 && !sheet)
                textColour = 0;
            int index = CtlAdd(title, name, column, row, f.yShift, f.boxLength, f.inputWidth, f.charSize, type,
                               (signed char)f.decimals, lock == 1 ? 1 : 0, code, edit, (unsigned char)lock, textColour,
                               kind, f.minValue, f.maxValue, f.help, f.koho);
            if (index < 0) {
                MsgError("", "%s (%s)を作成できません。", title, name);
                return -1;
            }
            FldFillEntry(index, f, screenType, arrayRow, elements, k, e, xShift, name);
            if (sheet)
                FldFillSheetItem(index, f, arrayRow, elements, k, e);
            if (entry && entry->takeField)
                entry->takeField({fields, -1, &f, name, title, type, edit, lock, code, 0});
            fields++;
            // Checked after the control is made and handed over, so the one that crosses the limit
            // stays. The build then stops and returns 0, not -1.
            if (!sheet && fields > FLD_FORM_FIELDS) {
                MsgInfo("", "フィールド数が %d を超えました。", FLD_FORM_FIELDS);
                return 0;
            }
            if (titleButtonsAllowed && kind == CTL_KIND_NO_TITLE && lock == 0 && type != CTL_TYPE_RADIO) {
                if (FldAddTitleButton(*s, f, *CtlAt(index), ++titleButtons) < 0)
                    return -1;
                fields++;
            }
            // Reported after each field, with title buttons included, so the receiver's count can
            // be higher than the number of fields it has taken.
            if (entry && entry->setFieldCount)
                entry->setFieldCount(fields);
        }
    } while (db_nread(table) == 0);
    return 0;
}

// The first row of the open field table whose FLDNAME begins with the prefix; 0 on it, 1 when the table
// has no rows, -1 when no row matches.
static int FldFindByPrefix(int table, const char *prefix)
{
    if (table < 0 || db_toppos(table, "FLDCODE") != 0)
        return 1;
    // Leaves the table standing on the matching row, which the callers need to read FLDCODE. An
    // empty prefix matches the first row.
    size_t length = strlen(prefix);
    do {
        if (strncmp(db_getstr(table, "FLDNAME"), prefix, length) == 0)
            return 0;
    } while (db_nread(table) == 0);
    return -1;
}

// A missing or empty field table counts as nothing to do and gives 0; only a table without a match
// gives -1.
int FldRenameByPrefix(const char *prefix, const char *newName)
{
    int table = ScrDefFieldTable();
    int found = FldFindByPrefix(table, prefix ? prefix : "");
    if (found != 0)
        return found == 1 ? 0 : -1;
    char code[FLD_TEXT_SIZE], literal[2 * CTL_NAME_SIZE + 1], set[2 * CTL_NAME_SIZE + 16];
    StrCopy(code, sizeof code, db_getstr(table, "FLDCODE"));
    // The name is escaped before it goes into the quoted SQL text, and the buffer allows for every
    // character being doubled. If escaping fails, nothing is written.
    if (DbEscapeLiteral(literal, sizeof literal, newName ? newName : "") != 0)
        return -1;
    snprintf(set, sizeof set, "FLDNAME='%s'", literal);
    return FldUpdateRow(table, ScrDefCode(), code, set);
}

// Changes the first matching row only. What 1 sets lock and the two size columns, 2 the column
// count, 3 the position; other values change nothing and return 0.
int FldUpdateByPrefix(const char *prefix, int what, int value, int a, int b)
{
    int table = ScrDefFieldTable();
    int found = FldFindByPrefix(table, prefix ? prefix : "");
    if (found != 0)
        return found == 1 ? 0 : -1;
    char code[FLD_TEXT_SIZE], set[128] = "";
    StrCopy(code, sizeof code, db_getstr(table, "FLDCODE"));
    size_t used = 0;
    // Puts a comma before every assignment but the first. What 1, value 2, a 5, b -1 gives
    // FLDLOCK='×',FLDSMSU=5.
    auto add = [&](const char *format, auto value) {
        used += (size_t)snprintf(set + used, sizeof set - used, used ? "," : "");
        used += (size_t)snprintf(set + used, sizeof set - used, format, value);
    };
    if (what == 1) {
        static const char *const locks[] = {"○", "×", "＃", "Ｄ"}; // values 1 to 4
        // A value outside 1 to 4 leaves the lock alone, and a negative a or b leaves its column
        // alone, so a caller can change just one of them.
        if (value >= 1 && value <= 4)
            add("FLDLOCK='%s'", locks[value - 1]);
        if (a >= 0)
            add("FLDSMSU=%d", a);
        if (b >= 0)
            add("FLDRMSU=%d", b);
    } else if (what == 2) {
        // No range test here, so a negative value is written as it is.
        add("FLDCLCNT=%d", value);
    } else if (what == 3) {
        if (a >= 0)
            add("FLDX=%d", a);
        if (b >= 0)
            add("FLDY=%d", b);
    }
    return set[0] ? FldUpdateRow(table, ScrDefCode(), code, set) : 0;
}

// The table must stand on the row of this control: the form case reads FLDRMSU from it and the
// sheet case rewrites it. An unknown slot or control gives 0 with nothing saved.
int FldSavePos(int table, int slot, int index)
{
    ScrSlot *s = ScrSlotAt(slot);
    const CtlEntry *e = CtlAt(index);
    if (!s || !e)
        return 0;
    int x = e->column, y = e->row;
    if (s->pageCode == SCR_PAGE_FORM) { // undo the text-block transform of form screens
        // Column 24 gives (24 - 4) / 2 = 10. With 40 screen rows, row 13 and FLDRMSU 2, the next
        // line gives 30 + 2 - 2 = 30.
        x = (e->column - 4) / 2;
        y = abs(e->row - s->screenRows - 3) + 2 - db_getint(table, "FLDRMSU");
    }
    // Sheet rows are changed in place through the open table and saved without offsets, while
    // other screens are updated by screen code and field code.
    if (s->kind == SCR_KIND_SHEET) {
        db_setint(table, "Ｘ座標", x);
        db_setint(table, "Ｙ座標", y);
        return db_rewrite(table) == 0 ? 0 : -1;
    }
    char set[96];
    snprintf(set, sizeof set, "FLDX=%d,FLDY=%d,FLDXSFT=%d,FLDYSFT=%d", x, y, e->xOffset, e->yOffset);
    return FldUpdateRow(table, s->screenCode, e->fldCode, set);
}
