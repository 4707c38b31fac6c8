// The list screen "101" and the card screen "201" generated from a sheet: the S_SCREEN row and the S_FIELD
// rows, the user's edits kept through S_FIELD2, repeated items regrouped.
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/screen/scr_slot.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/sht_output.h"
#include "ocr/screens/sht_screens.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <windows.h>

namespace
{
// Highest number of rows a list screen gets. WriteFieldRow compares it with the running counter,
// so row 230 is accepted and row 231 stops the rebuild; card screens are not limited by it.
constexpr int LIST_COLUMNS_MAX = 230;
// Controls set aside for the list screen itself when ShtFitLineCount works out how many lines
// still fit.
constexpr int LIST_OWN_CONTROLS = 30;
constexpr int DEFAULT_LINES = 20;
// Goes into SCRCSIZ and FLDCSIZ and is also the width per title byte by which WriteFieldRow moves
// a card field to the right, so the two uses must stay equal.
constexpr int CARD_CHAR_SIZE = 7;
constexpr int DB_BITMAP = 100; // value kind of a bitmap row (no column type of its own)

int s_windowMode = 1;
// Starting line pitch for a new card screen. ShtBuildScreenRecord replaces it with the SCRLPCH of
// an existing card row when that is above 0.
int s_cardLinePitch = 22;

// Columns whose edited values survive a rebuild of the list. Every name here must also stand in
// CARD_KEPT, because SaveFieldAttrs walks CARD_KEPT and picks the list's columns out of it;
// ColumnList and TakeSaved both rely on the order.
const char *const LIST_KEPT[] = {"FLDTITLE", "FLDSMSU", "FLDLOCK", "FLDTFLG"};
const char *const CARD_KEPT[] = {"FLDTITLE", "FLDSMSU", "FLDLOCK", "FLDTFLG", "FLDTTL", "FLDCSIZ",
                                 "FLDUNQ",   "FLDX",    "FLDXSFT", "FLDY",    "FLDYSFT"};

// The kind followed by a two-digit 1: kind 1 gives "101", kind 2 gives "201". The result is the
// SCRCODE that ties the S_SCREEN, S_FIELD and S_FIELD2 rows together.
std::string ScreenCode(int kind)
{
    char code[8];
    snprintf(code, sizeof code, "%d%02d", kind, 1);
    return code;
}

std::string TrimWideBlanks(std::string text)
{
    // The trimming functions edit a terminated buffer in place, hence the copy with its own '\0'.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    StrTrimRightWide(buffer.data());
    StrTrim(buffer.data(), 2);
    return buffer.data();
}

// Removes single-byte '|' from a title.
std::string WithoutBars(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        // A double-byte character is copied as a pair, because in a code page such as Shift-JIS
        // its second byte can have the value of '|' (0x7C) and dropping it would break the
        // character.
        if (StrIsLead(c) && i + 1 < text.size()) {
            out += text.substr(i++, 2);
            continue;
        }
        if (c != '|')
            out += (char)c;
    }
    return out;
}

} // namespace

// Width in bytes a heading needs when it may take the given number of rows. Rows below 1 count as
// 1, and a single row or an empty title gives the plain byte length.
int ShtHeadingWidth(const char *title, int rows, int direction)
{
    if (rows < 1)
        rows = 1;
    int t = (int)strlen(title);
    if (rows == 1 || t == 0)
        return t;
    if (direction == 1) { // columns of full-width characters, rows characters each
        char full[1024];
        StrToFullKana(full, sizeof full, title);
        int characters = (int)strlen(full) / 2;
        // Rounds up to whole columns of two bytes: 5 characters in 2 rows give (5 + 1) / 2 = 3
        // columns, so 6 bytes. An empty conversion still gives one column.
        return std::max((characters + rows - 1) / rows, 1) * 2;
    }
    // Lines wrapped at the column's width in bytes, a double-byte character never split: the narrowest width
    // whose lines are no more than the heading's rows.
    char piece[1024];
    // Widths are tried from 1 upwards, so the first that fits is the narrowest: 10 single-byte
    // characters in 2 rows need 3 lines at width 4 and 2 lines at width 5, giving 5.
    // StrLinePieceEnd refers to the preceding StrNextLinePiece call, so nothing may come between
    // them.
    for (int width = 1; width < t; width++) {
        int lines = 1;
        for (int start = 0; !StrNextLinePiece(start, width, piece, title) && lines <= rows; lines++)
            start = StrLinePieceEnd();
        if (lines <= rows)
            return width;
    }
    return t;
}

void ShtSetWindowMode(int mode) { s_windowMode = mode; }
int ShtWindowMode() { return s_windowMode; }
int ShtCardLinePitch() { return s_cardLinePitch; }

// Replaces the value when the column is there already, ignoring case, and appends it otherwise.
// WriteFieldRow depends on this: later calls for the same column override earlier defaults.
void ShtFieldRow::Set(const char *column, const std::string &value)
{
    for (auto &v : values)
        if (_stricmp(v.first.c_str(), column) == 0) {
            v.second = value;
            return;
        }
    values.emplace_back(column, value);
}

const std::string &ShtFieldRow::Get(const char *column) const
{
    // Static because a reference is returned: a column that was not set reads as an empty text
    // that outlives the call.
    static const std::string empty;
    // Column names as the driver gives them (a server folds them to lower case).
    for (const auto &v : values)
        if (_stricmp(v.first.c_str(), column) == 0)
            return v.second;
    return empty;
}

// The number in the last two or three digits of a name: "AB12" gives 12, "AB012" gives 12,
// "AB1234" gives 234. Names shorter than three characters or with fewer than two closing digits
// give -1; "AB00" gives 0.
int StrLastDigits(const char *name)
{
    size_t n = strlen(name);
    auto digit = [&](size_t i) { return name[i] >= '0' && name[i] <= '9'; };
    if (n < 3 || !digit(n - 1) || !digit(n - 2))
        return -1;
    if (digit(n - 3))
        return atoi(name + n - 3);
    return atoi(name + n - 2);
}

// Puts repeated items together by repetition: A01, A02, B01, B02 become A01, B01, A02, B02.
// Returns false and leaves the rows untouched when there is no suffix of 1 or more, or when the
// largest exceeds 99.
bool ShtRegroupArrayFields(std::vector<ShtFieldRow> &rows)
{
    int largest = 0;
    // Matches the names AddImageRows makes, such as "IMG01". Without this test their numbers would
    // be taken for repetition suffixes.
    auto isImage = [](const std::string &name) { return name.size() == 5 && name.compare(0, 3, "IMG") == 0; };
    for (const ShtFieldRow &r : rows)
        if (!isImage(r.Get("FLDNAME")))
            largest = std::max(largest, StrLastDigits(r.Get("FLDNAME").c_str()));
    if (largest < 1 || largest > 99)
        return false;
    std::vector<ShtFieldRow> ordered;
    // Rows without a suffix, image rows and names ending in zeros keep their places in front.
    for (const ShtFieldRow &r : rows) {
        int suffix = StrLastDigits(r.Get("FLDNAME").c_str());
        if (suffix < 1 || isImage(r.Get("FLDNAME")))
            ordered.push_back(r);
    }
    // One pass for each suffix keeps the earlier order within a group. Together with the pass
    // above, every row is taken exactly once.
    for (int s = 1; s <= largest; s++)
        for (const ShtFieldRow &r : rows)
            if (!isImage(r.Get("FLDNAME")) && StrLastDigits(r.Get("FLDNAME").c_str()) == s)
                ordered.push_back(r);
    // The codes were given in the old order, so they are numbered again from "001" to match the
    // new one.
    for (size_t i = 0; i < ordered.size(); i++) {
        char code[8];
        snprintf(code, sizeof code, "%03d", (int)i + 1);
        ordered[i].Set("FLDCODE", code);
    }
    rows.swap(ordered);
    return true;
}

// Lowers the line count until the controls fit. On entry *lines may be 0 for the default; on
// success it holds the fitted count, and on failure it is left as it was.
int ShtFitLineCount(int items, int *lines)
{
    int work = *lines > 0 ? *lines : DEFAULT_LINES;
    int lastControl = 0;
    // The list's controls are counted on top of those of the sheet's slot, so the index of that
    // slot's last control is the starting point. Without a slot the count starts from 0.
    if (ScrSlot *s = ScrSlotAt(ShtSheetSlot()))
        lastControl = s->firstControl + s->controlCount - 1;
    int fitted = work;
    // A screen of n lines takes items * (n + 1) controls: 10 items on 20 lines need 210, plus the
    // 30 reserved and the sheet's own.
    while (fitted >= 1 && lastControl + LIST_OWN_CONTROLS + items * (fitted + 1) > SCR_CONTROLS - 1)
        fitted--;
    if (fitted < 1) {
        MsgInfo("", "項目数が最大数の限界を超えました。");
        return -1;
    }
    // The message appears only for a count that was passed in; a default that had to shrink is
    // changed silently.
    if (*lines > 0 && fitted != work)
        MsgInfo("", "設定されている行数(%d)では項目数の制限を超えるため“%d行”に変更しました。", work, fitted);
    *lines = fitted;
    return 0;
}

// Creates or updates the S_SCREEN row of the kind. Returns 0 when it is written, 1 when the screen
// does not exist and window mode 2 forbids making it, and -1 on error. The output table is created
// before the row that names it.
int ShtBuildScreenRecord(int kind)
{
    ShtSheetData sheet;
    if (ShtLoadSheetData(sheet) != 0)
        return -1;
    const ShtSheetInfo &info = sheet.info;
    const std::vector<ShtGenItem> &items = sheet.items;
    // The read items of both pages loaded and checked once for the scope: another screen made in it finds
    // them so.
    int count = 0;
    if (!ShtHeldReadItems(&count)) {
        if (info.twoSided) {
            // For a two-sided sheet the count comes from the check of both sides; otherwise the
            // items of page "0001" are counted. This count later decides how many list lines fit.
            count = ShtCheckBothSides();
            if (count < 0)
                return -1;
        } else
            for (const ShtGenItem &g : items)
                count += g.page == "0001";
        OcrForgetReadItems();
        // Page "0002" is loaded only for a two-sided sheet. The items are marked as held after
        // loading and checking have succeeded, so a failure here does not leave them marked by
        // this call.
        if (OcrLoadReadItems("0001") != 0 || (info.twoSided && OcrLoadReadItems("0002") != 0) ||
            OcrCheckMasterOutputs() != 0)
            return -1;
        ShtHoldReadItems(count);
    }
    if (ShtCreateOutputTableOf(sheet) != 0)
        return -1;
    // Key names in sheet order, joined by commas without a leading one, for SCRKEYFLD.
    std::string keyNames;
    for (const ShtKeyItem &k : sheet.keys)
        keyNames += (keyNames.empty() ? "" : ",") + k.name;

    int t = ShtOpenScreenTable("S_SCREEN", "select * from S_SCREEN");
    if (t < 0)
        return -1;
    // A SCRDBS column of 40 or less is widened to 120 before the database reference is stored. The
    // table is then closed and opened again, so t may be a different slot from here on.
    if (db_fldlen(t, "SCRDBS") <= 40) {
        if (db_altertext(t, "SCRDBS", 120) != 0) {
            db_close(t);
            return -1;
        }
        db_close(t);
        if ((t = ShtOpenScreenTable("S_SCREEN", "select * from S_SCREEN")) < 0)
            return -1;
    }
    std::string code = ScreenCode(kind);
    char condition[64];
    if (DbKeyCondition(condition, sizeof condition, db_slotkind(t), "SCRCODE", code.c_str()) != 0) {
        db_close(t);
        return -1;
    }
    // The search also places the table on the row found: the db_getint calls below read it and
    // db_rewrite updates it, so no other search may come between.
    bool present = db_wsearch(t, condition, "SCRCODE") == 0;
    bool list = kind == 1;
    if (!present && s_windowMode == 2) {
        db_close(t);
        // The step that makes it: the sheet's design, its editing ended, the same button.
        MsgInfo(
            "",
            list ? "“%s”の一覧表型入力画面は作成されていません。\n"
                   "スタートメニューの［シート設計］で、［編集］を押して編集を終えてから［一覧］を押すと作成されます。"
                 : "“%s”のカード型入力画面は作成されていません。\n"
                   "スタートメニューの［シート設計］で、［編集］を押して編集を終えてから［ｶｰﾄﾞ］を押すと作成されます。",
            info.name.c_str());
        return 1;
    }
    // 0 for a new screen makes ShtFitLineCount start from its default of 20; an existing list
    // starts from its stored LINCNT.
    int lines = present && list ? db_getint(t, "LINCNT") : 0;
    if (list && ShtFitLineCount(count, &lines) != 0) {
        db_close(t);
        return -1;
    }
    // A new row gets its full set of defaults. For an existing row the branches below change just
    // the columns they name, so other settings in it survive.
    if (!present) {
        db_clear(t);
        db_setstr(t, "SCRCODE", code.c_str());
        db_setstr(t, "SCRNAME", code.c_str());
        db_setint(t, "SCRNO", 51);
        db_setstr(t, "CURMOV", "R");
        db_setstr(t, "SCREDT", "EDIT");
        db_setint(t, "SCRIDX", 0);
        db_setstr(t, "SCRPOS", "最大");
        db_setint(t, "LINCNT", list ? lines : 0);
        if (list) {
            db_setint(t, "SCRLPCH", 24);
            db_setstr(t, "SCRTYPE", "ﾘｽﾄI");
            db_setint(t, "BORATE", 1);
            db_setint(t, "READER", 1);
            db_setint(t, "COMPORT", 0);
            ShtSetHeadingSettings(1, 0);
        } else {
            db_setint(t, "SCRLPCH", s_cardLinePitch);
            db_setint(t, "SCRCSIZ", CARD_CHAR_SIZE);
            db_setstr(t, "SCRTYPE", "OCRｶｰﾄﾞ");
        }
    } else if (list) {
        // Stored again because ShtFitLineCount may have lowered it since the row was last written.
        db_setint(t, "LINCNT", lines);
        db_setint(t, "BORATE", 1);
        // READER and COMPORT carry the two heading settings of the list. A READER that is not
        // positive counts as unset, and both go back to 1 and 0.
        if (db_getint(t, "READER") > 0)
            ShtSetHeadingSettings(db_getint(t, "READER"), db_getint(t, "COMPORT"));
        else {
            db_setint(t, "READER", 1);
            db_setint(t, "COMPORT", 0);
            ShtSetHeadingSettings(1, 0);
        }
    } else {
        // A row with this code but another type is turned into a card screen, with its position
        // and size reset.
        if (strcmp(db_getstr(t, "SCRTYPE"), "OCRｶｰﾄﾞ") != 0) {
            db_setstr(t, "SCRTYPE", "OCRｶｰﾄﾞ");
            db_setstr(t, "SCRPOS", "最大");
            db_setint(t, "SCRWID", 0);
            db_setint(t, "SCRHIG", 0);
        }
        if (db_getint(t, "SCRLPCH") > 0)
            s_cardLinePitch = db_getint(t, "SCRLPCH");
    }
    db_setstr(t, "SCRINP", info.inputMode == 2 ? "Ｎ" : "○");
    // The window's title: the sheet, which of its screens, and the table it corrects.
    char title[81];
    snprintf(title, sizeof title, "%s - %s〔%s〕", info.name.c_str(), list ? "一覧表型入力" : "カード型入力",
             info.table.c_str());
    // snprintf may stop at 80 bytes in the middle of a double-byte character, so the title is cut
    // back to whole characters afterwards.
    StrCutWhole(title);
    db_setstr(t, "SCRTITLE", title);
    // These columns are set for new and existing rows alike, so a changed output table or key
    // reaches a screen made earlier.
    db_setstr(t, "SCRDBS", ShtOutputDb());
    db_setstr(t, "SCRTBL", info.table.c_str());
    db_setstr(t, "SCRKEYFLD", keyNames.c_str());
    int rc = present ? db_rewrite(t) : db_write(t);
    db_close(t);
    return rc == 0 ? 0 : -1;
}

namespace
{
// What one rebuild reads before it writes.
struct Generation {
    int kind = 1;
    bool list = true;
    std::string code;
    ShtSheetData sheet;
    // This and the two references below point into the object's own sheet. A copied Generation
    // would still refer to the sheet of the original, so it is passed by reference.
    ShtSheetInfo &info = sheet.info;
    std::vector<ShtGenItem> &items = sheet.items;
    std::vector<ShtKeyItem> &keys = sheet.keys;
    ShtOutputColumns columns; // the output table's, empty when it cannot be opened
    bool outputOpen = false;
    std::map<std::string, ShtFieldRow> saved; // S_FIELD2 by FLDNAME
    int headingRows = 1, headingDirection = 0;
    // Names that already have a row; the main loop consults it so that a key written first does
    // not appear a second time as a read item.
    std::vector<std::string> written;
    std::vector<ShtFieldRow> rows;
    // Number of the next row, starting at 1; it becomes FLDCODE, so it goes up only when a row is
    // really added.
    int counter = 1;

    bool Written(const std::string &name) const
    {
        return std::find(written.begin(), written.end(), name) != written.end();
    }
    const ShtKeyItem *Key(const std::string &name) const
    {
        for (const ShtKeyItem &k : keys)
            if (k.name == name)
                return &k;
        return nullptr;
    }
    const ShtGenItem *Item(const std::string &name) const
    {
        for (const ShtGenItem &g : items)
            if (g.name == name)
                return &g;
        return nullptr;
    }
};

bool IsNumericType(int type) { return type == DB_SHORT || type == DB_LONG || type == DB_DOUBLE; }

// One S_FIELD row: letter 'N' or 'D'; item the read item (nullptr none); name empty = all from the item.
// 0 written (or skipped), -1 when the rebuild must stop.
int WriteFieldRow(Generation &gen, char letter, const ShtGenItem *item, const std::string &givenName, int length,
                  const std::string &candidate)
{
    if (gen.list && gen.counter > LIST_COLUMNS_MAX) {
        MsgInfo("", "一覧表形式入力画面では“%d”を越える列は作成できません。", LIST_COLUMNS_MAX);
        return -1;
    }
    // With an empty givenName the name comes from the item, so item must not be null in that case.
    const std::string &name = givenName.empty() ? item->name : givenName;
    std::string title;
    int valueKind = DB_TEXT, decimals = 0;
    bool fullWidth = false, zeroFill = false;
    ShtFieldRow row;
    auto column = gen.columns.find(name);
    if (!givenName.empty()) {
        const ShtKeyItem *key = gen.Key(name);
        title = key ? key->title : name;
        // A key with no column in the output table stops the rebuild for letter 'D'. For other
        // letters it is a warning, and the row is made as text.
        if (column == gen.columns.end()) {
            if (letter == 'D') {
                MsgInfo("", "キー項目“%s”は、テーブル“%s”に存在しません。", name.c_str(), gen.info.table.c_str());
                return -1;
            }
            MsgInfo("", "警告：フィールド“%s”は、テーブル“%s”に存在しません。(%c)", name.c_str(),
                    gen.info.table.c_str(), letter);
        } else
            valueKind = column->second.type;
        // -1 asks for a length from the output column: 10 for a numeric type, the column's width
        // otherwise, and 0 when there is no column.
        if (length == -1)
            length = column == gen.columns.end() ? 0 : IsNumericType(valueKind) ? 10 : column->second.width;
    } else {
        // A read item without an output column is skipped without a message. It counts as success,
        // and neither the counter nor the written names change.
        if (column == gen.columns.end())
            return 0;
        title = TrimWideBlanks(item->title);
        if (item->titlePos == "←")
            title = WithoutBars(title);
        if (item->IsPostal())
            row.Set("FLDRCD", -1);
        if (item->IsNumeric()) {
            int given = length;
            if (item->IsCheck()) {
                length = item->decimals;
                valueKind = DB_SHORT;
            } else {
                decimals = item->decimals;
                // One more place for the decimal point: 6 characters with 2 decimals give a length
                // of 7, without decimals 6.
                length = item->chars + (decimals > 0 ? 1 : 0);
                valueKind = NumColumnType(atof(item->minText.c_str()), atof(item->maxText.c_str()), decimals);
            }
            // Candidate values may be longer than the number itself: a given length of 10 replaces
            // 7. A given length of -1 has no effect.
            if (!candidate.empty() && given > length)
                length = given;
        } else if (item->edit == "BMAP") {
            decimals = item->bsize;
            valueKind = DB_BITMAP;
            length = column->second.width;
        } else {
            // An item that is neither numeric nor a bitmap cannot go into a numeric column; the
            // user is told and the rebuild stops.
            if (IsNumericType(column->second.type)) {
                MsgInfo("", "記入欄“%s”の“項目の型”が、出力先テーブル“%s”のフィールド“%s”の“データ型”と異なります。",
                        item->code.c_str(), gen.info.table.c_str(), name.c_str());
                return -1;
            }
            valueKind = column->second.type;
            length = column->second.width;
        }
        fullWidth = item->fullHalf == "全角";
        zeroFill = item->edit == "０埋";
    }
    // The last key is the sheet's own. If it is stored as text it is filled with zeros, whatever
    // the item's edit setting says.
    if (!gen.keys.empty() && name == gen.keys.back().name)
        zeroFill = true;

    row.Set("SCRCODE", gen.code);
    char code[8];
    snprintf(code, sizeof code, "%03d", gen.counter);
    row.Set("FLDCODE", code);
    row.Set("FLDNAME", name);
    row.Set("FLDTITLE", gen.list && gen.info.listTitleKind == 2 ? name : title);
    // A row made from a key name alone still takes position and limits from the read item of that
    // name, if there is one.
    const ShtGenItem *placed = item ? item : gen.Item(name);
    std::string ttl;
    if (gen.list) {
        row.Set("FLDX", 2);
        row.Set("FLDY", 3);
        row.Set("FLDYSFT", 12);
        row.Set("FLDLST", "○");
    } else {
        row.Set("FLDX", placed && placed->page == "0002" ? 50 : 0);
        row.Set("FLDY", placed ? (int)NumRound(placed->y / 30.0, 0) + 2 : 2);
        row.Set("FLDYSFT", 0);
        // Fields narrower than 7 are spread out horizontally: width 5 gives a factor of 1.2, so x
        // = 100 becomes 120. From width 7 on, x is unchanged.
        double f = placed && placed->width < 7 ? (17 - placed->width) / 10.0 : 1.0;
        int x = placed ? (int)NumRound(placed->x * f, 0) : 0;
        if (item) {
            ttl = item->titlePos.empty() || item->titlePos == "×" ? "←" : item->titlePos;
            row.Set("FLDTTL", ttl);
            // A title left of its field on the first page: the field moves right until the title fits.
            if (ttl == "←" && !(placed && placed->page == "0002"))
                x = std::max(x, ((int)title.size() + 1) * CARD_CHAR_SIZE);
        }
        row.Set("FLDXSFT", x);
        row.Set("FLDCSIZ", CARD_CHAR_SIZE);
        row.Set("FLDLST", "×");
    }
    int shown = length;
    if (gen.list) // wide enough for the heading the list shows (the name, when the headings are names)
        shown = std::max(length, ShtHeadingWidth(row.Get("FLDTITLE").c_str(), gen.headingRows, gen.headingDirection));
    else if (ttl == "↑" || ttl == "↓")
        shown = std::max(length, (int)title.size());
    row.Set("FLDRMSU", length);
    row.Set("FLDSMSU", shown);
    row.Set("FLDDEC", decimals);
    row.Set("FLDKOHO", candidate);
    if (placed) {
        row.Set("FLDMIN", placed->minText);
        row.Set("FLDMAX", placed->maxText);
    }
    // Letter 'D' has its own mark; otherwise a candidate text starting with '$' gives "×" and
    // anything else "○".
    row.Set("FLDLOCK", letter == 'D' ? "Ｄ" : !candidate.empty() && candidate[0] == '$' ? "×" : "○");
    if (valueKind == DB_TEXT) {
        row.Set("FLDEDT", zeroFill ? "ZERO" : "左詰");
        row.Set("FLDTYPE", fullWidth ? "全角" : "半角");
    } else if (valueKind == DB_CHAR) {
        row.Set("FLDEDT", "中央");
        row.Set("FLDTYPE", "半角");
    } else if (IsNumericType(valueKind)) {
        row.Set("FLDEDT", "右詰");
        row.Set("FLDTYPE", "数字");
    } else if (valueKind == DB_BITMAP) {
        row.Set("FLDJOIN", item ? item->icon : "");
        row.Set("FLDEDT", "BMAP");
        row.Set("FLDTYPE", "PBUT");
        row.Set("FLDDECR", "枠無");
    }
    // Must follow the choice by value kind above, which has already put another FLDTYPE into the
    // row.
    if (letter == 'D')
        row.Set("FLDTYPE", "非表");
    if (!gen.list && item && item->IsFlag()) {
        row.Set("FLDTYPE", "GCHK");
        row.Set("FLDTTL", "×");
        row.Set("FLDBCOL", "青");
        row.Set("FLDKOHO", item->overlay);
        // Height follows the number of choices: "A,B,C" has 2 commas, giving (2 + 3) * 20 = 100.
        row.Set("FLDHIG", (StrCountChar(item->overlay.c_str(), ',') + 3) * 20);
        row.Set("FLDSMSU", 20);
    }
    gen.written.push_back(name);
    // The kept edits go in last so that they override every generated value, including the title
    // and the width. The map is empty when edits are not kept.
    auto saved = gen.saved.find(name);
    if (saved != gen.saved.end())
        for (const auto &v : saved->second.values)
            row.Set(v.first.c_str(), v.second);
    gen.rows.push_back(row);
    gen.counter++;
    return 0;
}

// Adds a picture row for each cut-out region, continuing the numbering of the field rows. They
// take no saved edits and are not entered among the written names.
void AddImageRows(Generation &gen, const std::vector<ShtCutOutRegion> &regions)
{
    for (size_t i = 0; i < regions.size(); i++) {
        const ShtCutOutRegion &r = regions[i];
        ShtFieldRow row;
        char code[8], name[8];
        snprintf(code, sizeof code, "%03d", gen.counter++);
        snprintf(name, sizeof name, "IMG%02d", (int)i + 1);
        row.Set("SCRCODE", gen.code);
        row.Set("FLDCODE", code);
        row.Set("FLDNAME", name);
        row.Set("FLDHIG", r.y2 - r.y1);
        row.Set("FLDSMSU", r.x2 - r.x1);
        row.Set("FLDX", 0);
        row.Set("FLDXSFT", 10);
        row.Set("FLDY", r.y1 / 30);
        row.Set("FLDYSFT", r.y1 % 30);
        row.Set("FLDEDT", "BMAP");
        row.Set("FLDDEC", 2);
        row.Set("FLDTYPE", "PBUT");
        row.Set("FLDDECR", "ｱｲｺﾝ");
        row.Set("FLDKOHO", "");
        row.Set("FLDLST", "×");
        row.Set("FLDLOCK", "×");
        gen.rows.push_back(row);
    }
}

// The candidate text and length of a read item; next set when the following item is written plainly.
std::string Candidate(const ShtGenItem &g, int &length, bool &next)
{
    std::string out;
    // -1 means the candidate has no length of its own, and WriteFieldRow then uses the length of
    // the item or column.
    length = -1;
    next = false;
    const char *convert = g.convert.c_str(), *overlay = g.overlay.c_str();
    char buffer[1024];
    if (!g.convert.empty()) {
        // Commas without '=' are a plain choice list. The mark "〃" takes the list from the overlay
        // text instead, and other texts go through CsvConvValues.
        if (StrHasChar(convert, ',') && !StrHasChar(convert, '='))
            length = CsvChoiceList(convert, out);
        else if (g.convert == "〃") {
            if (StrHasChar(overlay, ','))
                length = CsvChoiceList(overlay, out);
            else
                length = g.decimals;
        } else
            length = CsvConvValues(g.edit.c_str(), g.decimals, convert, out);
    } else if (g.IsPostal()) {
        snprintf(buffer, sizeof buffer, "#%s#全国住所,{ZIPCODE},ZIPCODE,ADDRESS,(10)", ShtAddressDb());
        out = buffer;
        next = true;
    } else if (!g.refTable.empty() && !g.keyField.empty() && !g.fetchField.empty()) {
        // With table T, key K and fetched column F the text after the database part is
        // "T,{K},K,F,(10)". All three names must be present, otherwise no candidate is made.
        snprintf(buffer, sizeof buffer, "#%s#%s,{%s},%s,%s,(10)", ShtOutputDb(), g.refTable.c_str(), g.keyField.c_str(),
                 g.keyField.c_str(), g.fetchField.c_str());
        out = buffer;
        // A result written back to the item itself is marked by ",1". Another target field sets
        // next, so that the following item is written without a candidate.
        if (g.writeField == g.name)
            out += ",1";
        else if (!g.writeField.empty())
            next = true;
    }
    // Drops a length worked out for a text that turned out empty.
    if (out.empty())
        length = -1;
    return out;
}

struct SavedRows {
    std::map<std::string, ShtFieldRow> *saved;
    bool card;
};
// Receives one S_FIELD2 row: values[0] is FLDNAME and the kept columns follow in the order
// ColumnList selects them. Rows with too few values are ignored, and for a repeated name the last
// one wins.
void TakeSaved(void *context, const char *const *values, int count)
{
    SavedRows *s = static_cast<SavedRows *>(context);
    const auto &kept = s->card ? CARD_KEPT : LIST_KEPT;
    int n = s->card ? (int)(sizeof CARD_KEPT / sizeof *CARD_KEPT) : (int)(sizeof LIST_KEPT / sizeof *LIST_KEPT);
    if (count < n + 1)
        return;
    ShtFieldRow row;
    for (int i = 0; i < n; i++)
        row.Set(kept[i], values[i + 1]);
    (*s->saved)[values[0]] = row;
}

// Builds the select list with FLDNAME first. TakeSaved reads by position, so this order must not
// change on its own.
std::string ColumnList(int table, bool card)
{
    int kind = db_slotkind(table);
    std::string list;
    char quoted[DB_QUOTED_SIZE];
    DbQuoteIdent(quoted, sizeof quoted, kind, "FLDNAME");
    list = quoted;
    for (const char *c : card ? std::vector<const char *>(std::begin(CARD_KEPT), std::end(CARD_KEPT))
                              : std::vector<const char *>(std::begin(LIST_KEPT), std::end(LIST_KEPT))) {
        DbQuoteIdent(quoted, sizeof quoted, kind, c);
        list += std::string(",") + quoted;
    }
    return list;
}

// Copies the screen's rows into S_FIELD2 (its earlier rows of the screen replaced) and reads them back.
int SaveFieldAttrs(Generation &gen)
{
    int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='%s'", gen.code.c_str());
    if (field < 0)
        return -1;
    // The current rows are read into memory and S_FIELD is closed before S_FIELD2 is opened for
    // writing.
    std::vector<ShtFieldRow> current;
    for (int found = db_fetch(field, 2); found == 0; found = db_nread(field)) {
        ShtFieldRow row;
        for (const char *c : {"SCRCODE", "FLDCODE", "FLDNAME"})
            row.Set(c, db_tostr(field, c));
        for (const char *c : CARD_KEPT)
            if (!gen.list ||
                std::find(std::begin(LIST_KEPT), std::end(LIST_KEPT), std::string(c)) != std::end(LIST_KEPT))
                row.Set(c, db_tostr(field, c));
        current.push_back(row);
    }
    db_close(field);
    int saved = ShtOpenScreenTable("S_FIELD2", "select * from S_FIELD2 where SCRCODE='%s'", gen.code.c_str());
    if (saved < 0)
        return -1;
    // Delete and inserts share one transaction, so a failure midway leaves the earlier S_FIELD2
    // rows in place.
    int rc = db_begintran(saved);
    char sql[128];
    snprintf(sql, sizeof sql, "delete from S_FIELD2 where SCRCODE='%s'", gen.code.c_str());
    if (rc == 0)
        rc = db_exec(saved, sql);
    for (size_t i = 0; rc == 0 && i < current.size(); i++) {
        db_clear(saved);
        for (const auto &v : current[i].values)
            db_fromstr(saved, v.first.c_str(), v.second.c_str());
        rc = db_write(saved);
    }
    if (rc == 0)
        rc = db_commit(saved);
    else
        (void)db_rollback(saved);
    // gen.saved is filled after the commit, from the stored rows; if the commit fails it stays
    // empty and the error is returned.
    if (rc == 0) {
        SavedRows rows{&gen.saved, !gen.list};
        std::string select =
            "select " + ColumnList(saved, !gen.list) + " from S_FIELD2 where SCRCODE='" + gen.code + "'";
        rc = db_scanrows(saved, select.c_str(), TakeSaved, &rows);
    }
    db_close(saved);
    return rc;
}

// Replaces the screen's rows by the generated ones in one transaction: any failure keeps the old rows.
int ReplaceRows(const Generation &gen)
{
    int t = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='%s'", gen.code.c_str());
    if (t < 0)
        return -1;
    // Makes room for long titles before any row is touched; a failure here returns with the old
    // rows intact.
    if (db_fldlen(t, "FLDTITLE") < 61 && db_altertext(t, "FLDTITLE", 200) != 0) {
        db_close(t);
        return -1;
    }
    int kind = db_slotkind(t);
    std::string columns, marks;
    std::vector<std::pair<std::string, int>> fields;
    char quoted[DB_QUOTED_SIZE];
    for (int i = 1; i <= db_fldcount(t); i++) {
        std::string name = db_fldname(t, i);
        // A column name reported twice is taken once, since an insert may not name the same column
        // twice.
        if (std::find_if(fields.begin(), fields.end(), [&](const auto &f) { return f.first == name; }) != fields.end())
            continue;
        fields.emplace_back(name, db_fldtypen(t, i));
        DbQuoteIdent(quoted, sizeof quoted, kind, name.c_str());
        columns += (columns.empty() ? "" : ",") + std::string(quoted);
        marks += marks.empty() ? "?" : ",?";
    }
    // quoted is reused for the table name and serves both the insert and the delete, so this must
    // come after the column loop.
    DbQuoteIdent(quoted, sizeof quoted, kind, "S_FIELD");
    std::string insert = std::string("insert into ") + quoted + " (" + columns + ") values (" + marks + ")";
    char remove[128];
    snprintf(remove, sizeof remove, "delete from %s where SCRCODE='%s'", quoted, gen.code.c_str());
    int rc = db_begintran(t);
    if (rc == 0)
        rc = db_exec(t, remove);
    int statement = rc == 0 ? db_prepare(t, insert.c_str()) : -1;
    if (statement < 0)
        rc = -1;
    for (size_t r = 0; rc == 0 && r < gen.rows.size(); r++) {
        for (size_t f = 0; rc == 0 && f < fields.size(); f++) {
            const std::string &value = gen.rows[r].Get(fields[f].first.c_str());
            int type = fields[f].second;
            // Parameters count from 1 in the order of fields, matching the marks. A column the
            // generated row does not set is stored as an empty text, or as "0" where the type is
            // numeric.
            rc = db_setparam(statement, (int)f + 1, type, value.empty() && IsNumericType(type) ? "0" : value.c_str());
        }
        if (rc == 0)
            rc = db_runprep(statement);
    }
    if (statement >= 0)
        db_freeprep(statement);
    if (rc == 0)
        rc = db_commit(t);
    else
        (void)db_rollback(t);
    db_close(t);
    return rc == 0 ? 0 : -1;
}
} // namespace

// Generates the S_FIELD rows in memory and replaces the stored ones at the end. Keys come first,
// then the remaining read items, then the images of a card; repeated items are regrouped before
// writing. Returns 0 or -1.
int ShtRebuildScreenFields(int kind)
{
    Generation gen;
    gen.kind = kind;
    gen.list = kind == 1;
    gen.code = ScreenCode(kind);
    gen.headingRows = ShtHeadingRows();
    gen.headingDirection = ShtHeadingDirection();
    if (ShtLoadSheetData(gen.sheet) != 0)
        return -1;
    // Must run before ReplaceRows, which deletes the rows the user's edits are read from.
    if (ShtKeepEdits() && SaveFieldAttrs(gen) != 0)
        return -1;
    if (gen.items.empty()) {
        MsgInfo("", "“%s”の読み取り項目が定義されていません。", gen.info.name.c_str());
        return -1;
    }
    // From here on errors travel through rc instead of returning, so that the previous cursor is
    // restored at the end.
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    gen.outputOpen = ShtReadOutputColumns(gen.info, gen.columns);
    int rc = 0;
    // Index items before the sheet's own key.
    for (size_t k = 0; rc == 0 && k + 1 < gen.keys.size(); k++) {
        const ShtKeyItem &key = gen.keys[k];
        const ShtGenItem *item = gen.Item(key.name);
        if (!item)
            rc = WriteFieldRow(gen, 'D', nullptr, key.name, key.width, "");
        else if (item->refTable.empty() || item->keyField.empty() || item->fetchField.empty())
            rc = WriteFieldRow(gen, 'N', nullptr, key.name, key.width, "");
    }
    if (rc == 0 && !gen.keys.empty())
        if (const ShtGenItem *item = gen.Item(gen.keys.back().name))
            rc = WriteFieldRow(gen, 'N', item, "", -1, "");
    bool repeated = false;
    for (size_t i = 0; rc == 0 && i < gen.items.size(); i++) {
        const ShtGenItem &g = gen.items[i];
        // Noted before the skips below, so an item that gets no row of its own still causes the
        // regrouping.
        repeated = repeated || g.arrayCount >= 1;
        // Skipped are nameless items, those already written as keys or as the partner of an
        // earlier item, and check items with a threshold of -1.
        if (g.name.empty() || gen.Written(g.name) || (g.IsCheck() && g.threshold == -1))
            continue;
        // Names copied into the candidate text name a table and its columns: the same rules as the output's.
        if ((!g.refTable.empty() && ShtCheckTableName(g.refTable.c_str(), "参照テーブル") != 0) ||
            (!g.keyField.empty() && ShtCheckSqlName(g.keyField.c_str(), "キー項目名", false) != 0) ||
            (!g.fetchField.empty() && ShtCheckSqlName(g.fetchField.c_str(), "取得項目名", false) != 0)) {
            rc = -1;
            break;
        }
        int length;
        bool next;
        std::string candidate = Candidate(g, length, next);
        rc = WriteFieldRow(gen, 'N', &g, "", length, candidate);
        // The partner of a lookup is written at once without a candidate, and i moves past it. If
        // it has no name or is already written, it is just passed over.
        if (rc == 0 && next && i + 1 < gen.items.size() && !gen.items[i + 1].name.empty() &&
            !gen.Written(gen.items[i + 1].name))
            rc = WriteFieldRow(gen, 'N', &gen.items[++i], "", -1, "");
        else if (next)
            i++;
    }
    // Images are added before the regrouping, which moves them in front of the numbered items and
    // renumbers everything.
    if (rc == 0 && !gen.list)
        AddImageRows(gen, gen.sheet.regions);
    if (rc == 0 && repeated)
        ShtRegroupArrayFields(gen.rows);
    // Reached with rc 0 only when every row could be generated; until then the stored S_FIELD rows
    // have not been changed.
    if (rc == 0)
        rc = ReplaceRows(gen);
    SetCursor(previous);
    return rc;
}
