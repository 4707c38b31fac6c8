// The output table of a sheet: its definition file "<table>.spc" written from the key and read items, the
// table opened or created from it; the sheet's items as the generation reads them.
#include "ocr/run/sht_output.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_tables.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

namespace
{
// Limit handed to the CSV scanner for one token. The buffers in this file are declared one byte
// longer, which leaves room for the terminator.
constexpr int CSV_TOKEN = 255;
constexpr int IMAGE_COLUMN_WIDTH = 100;

// Definition files and tables of the system itself: an output table of that name would overwrite them.
const char *const RESERVED_NAMES[] = {"TESKDATA", "TESKINIT", "FSCRTBL2", "FSCRTBL3",     "調査定義", "調査項目",
                                      "TESK_PAP", "TESK_FLD", "TESK_LIN", "TESK_LST",     "TESK_SMN", "TESK_HMK",
                                      "TESK_TMK", "TESK_IDX", "TESK_ORG", "TESK_SET",     "TESK_MEM", "質問内容",
                                      "S_SCREEN", "S_FIELD",  "S_FIELD2", "S_FIELD_WORK", "S_LINE",   "GCOLOR"};

bool s_keepEdits = false;
int s_headingRows = 1, s_headingDirection = 0;

// A row of ShtRows read by column name; a column the table lacks reads as "" and 0.
struct RowReader {
    // Held by reference, so a RowReader must not outlive the rows it reads. The row index is not
    // checked: TakeInfo tests for an empty result before it builds a reader on row 0.
    const ShtRows &rows;
    size_t row;
    std::string Text(const char *column) const
    {
        int c = rows.Column(column);
        return c < 0 ? std::string() : rows.rows[row][c];
    }
    // As the layer reads a number from any column: its text taken as a number, cut to a whole one.
    int Int(const char *column) const { return (int)atof(Text(column).c_str()); }
};

// A text cut to size - 1 bytes (as the readers' buffers took it), blanks trimmed.
std::string Trimmed(const std::string &text, size_t size = SHT_TEXT_SIZE)
{
    char trimmed[SHT_TEXT_SIZE];
    // The size asked for is capped at the local buffer, so a caller passing a larger one still
    // gets at most SHT_TEXT_SIZE - 1 bytes.
    StrCopy(trimmed, size < sizeof trimmed ? size : sizeof trimmed, text.c_str());
    StrTrim(trimmed, 0);
    return trimmed;
}

std::string Upper(const char *name)
{
    // Both the column order and the reserved-name check work on this folded copy, so they compare
    // at most DB_NAME_SIZE - 1 bytes of a name.
    char upper[DB_NAME_SIZE];
    StrCopy(upper, sizeof upper, name);
    StrUpper(upper);
    return upper;
}

// A token of a .spc field line: texts in double quotes, numbers bare.
std::string Quoted(const std::string &text) { return "\"" + text + "\""; }
} // namespace

void ShtSetKeepEdits(bool keep) { s_keepEdits = keep; }
bool ShtKeepEdits() { return s_keepEdits; }
void ShtSetHeadingSettings(int rows, int direction)
{
    // A count of 0 or less becomes 1, so ShtHeadingRows() can be used as a row count without a
    // test. The direction is stored unchecked.
    s_headingRows = rows < 1 ? 1 : rows;
    s_headingDirection = direction;
}
int ShtHeadingRows() { return s_headingRows; }
int ShtHeadingDirection() { return s_headingDirection; }

// Until a run names its output database, the output goes where a run would put it: the database named like the
// sheet's, of the default kind.
const char *ShtOutputDb() { return g_ocrRun.outputDb[0] ? g_ocrRun.outputDb : ShtDataDb(); }
// Uses the same test as ShtOutputDb(), so the name and the kind come from the same source. A kind
// set in the run without a database name is ignored.
int ShtOutputKind() { return g_ocrRun.outputDb[0] ? g_ocrRun.outputKind : db_getdefkind(); }
const char *ShtAddressDb() { return g_ocrRun.addressDb; }

namespace
{
// Reads the record of page "0001" alone. The settings for both sides of a two-sided sheet come
// from this one row.
const char SELECT_RECORD[] = "select * from TESK_PAP where \"ＯＣＲコード\"='0001' order by \"ＯＣＲコード\"";
// Page first, then region: this order becomes the order of the item columns in the .spc file. The
// codes are compared as text, which works with four-digit codes filled with zeros.
const char SELECT_ITEMS[] = "select * from TESK_FLD where \"領域コード\">='0001' and \"領域コード\"<='0999' order by "
                            "\"ＯＣＲコード\",\"領域コード\"";
const char SELECT_KEYS[] = "select * from TESK_IDX where \"ＯＣＲコード\"='0001' order by \"ＩＤＸコード\"";
// TakeCutOuts reads these columns by position (page, left pair, right pair), so the select list
// and that function must change together. The row order decides which region becomes IMG01, IMG02
// and so on.
const char SELECT_CUT_OUTS[] = "select \"ＯＣＲコード\", LINX1, LINY1, LINX2, LINY2 from TESK_LIN where LINSIZE=99 and "
                               "LINX1>0 and LINY1>0 order by \"ＯＣＲコード\", LINCODE";

int TakeInfo(const ShtRows &rows, ShtSheetInfo &info)
{
    // Without a record there is no table name to work with, so the caller gets -1 and the user is
    // told here; callers need not show a second message.
    if (rows.rows.empty()) {
        MsgInfo("", "シートの定義“%s”がありません。", "0001");
        return -1;
    }
    RowReader r{rows, 0};
    info.name = Trimmed(r.Text("ＯＣＲ用紙名"));
    // Trimmed because the name serves as the table name, as the file name of the .spc and as part
    // of the key under which columns are held.
    info.table = Trimmed(r.Text("テーブル"));
    info.tableCreation = r.Int("テーブル作成");
    info.twoSided = r.Int("予備１") == 4;
    info.inputMode = r.Int("予備３");
    info.listTitleKind = r.Int("一覧表項目種別");
    info.productItem = r.Text("商品番号項目");
    info.customerItems = r.Text("顧客番号項目");
    return 0;
}

void TakeItems(const ShtRows &rows, std::vector<ShtGenItem> &items)
{
    items.clear();
    items.reserve(rows.rows.size());
    // One item is made for each row, even when its name is blank. SpcText and the name check in
    // ShtCreateOutputTableOf both pass over the nameless ones, while the count returned by
    // ShtLoadGenItems includes them.
    for (size_t row = 0; row < rows.rows.size(); row++) {
        RowReader r{rows, row};
        ShtGenItem g;
        g.page = r.Text("ＯＣＲコード");
        g.code = r.Text("領域コード");
        g.name = Trimmed(r.Text("領域名"));
        g.title = r.Text("タイトル");
        g.titlePos = r.Text("タイトル位置");
        g.charType = Trimmed(r.Text("文字型"));
        g.fullHalf = Trimmed(r.Text("全半角"));
        g.edit = Trimmed(r.Text("編集"));
        g.minText = r.Text("最小値");
        g.maxText = r.Text("最大値");
        g.convert = ShtRowSplitText(rows, row, "変換条件");
        g.overlay = ShtRowSplitText(rows, row, "重ね文字");
        g.validChars = r.Text("有効文字種");
        g.refTable = Trimmed(r.Text("参照テーブル"));
        g.keyField = Trimmed(r.Text("キー項目名"));
        g.fetchField = Trimmed(r.Text("取得項目名"));
        g.writeField = Trimmed(r.Text("書込項目名"));
        g.icon = r.Text("アイコン");
        g.chars = r.Int("文字数");
        g.decimals = r.Int("少数部桁数");
        g.threshold = r.Int("しきい値");
        g.x = r.Int("Ｘ座標");
        g.y = r.Int("Ｙ座標");
        g.width = r.Int("横幅");
        g.bsize = r.Int("Ｂサイズ");
        g.arrayStart = r.Int("配列開始");
        g.arrayCount = r.Int("配列個数");
        items.push_back(g);
    }
}

void TakeKeys(const ShtRows &rows, std::vector<ShtKeyItem> &keys)
{
    keys.clear();
    // In the order of their codes, whatever order the rows come in (a server returns a rewritten row last):
    // the last is the key item, the output table's INDEX and the list's code follow it.
    std::vector<std::pair<std::string, ShtKeyItem>> coded;
    for (size_t row = 0; row < rows.rows.size(); row++) {
        RowReader r{rows, row};
        std::string name = Trimmed(r.Text("項目名"), SHT_NAME_SIZE);
        // A row without a name cannot become a column or an index entry, so it is dropped before
        // sorting and does not count as first or last key.
        if (name.empty())
            continue;
        std::string title = r.Text("タイトル");
        // The code is carried along just for the sort below. A key without a title takes its name
        // as title.
        coded.push_back({r.Text("ＩＤＸコード"), {name, title.empty() ? name : title, r.Int("文字数")}});
    }
    // Stable, so rows that share a code stay in the order in which they were read.
    std::stable_sort(coded.begin(), coded.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &c : coded)
        keys.push_back(c.second);
}

// The regions of both pages of a two-sided sheet, else of page "0001".
void TakeCutOuts(const ShtRows &rows, bool twoSided, std::vector<ShtCutOutRegion> &regions)
{
    regions.clear();
    for (const std::vector<std::string> &v : rows.rows)
        if (v.size() >= 5 && (twoSided || v[0] == "0001"))
            regions.push_back({v[0], atoi(v[1].c_str()), atoi(v[2].c_str()), atoi(v[3].c_str()), atoi(v[4].c_str())});
}

// One table read and handed to take, whose result is returned; -1 after the message.
template <typename Take> int ReadTaking(const char *section, const char *select, Take take)
{
    // The rows live only during this call, so take must copy what it wants to keep. Its result
    // passes straight through: a count from the list loaders, 0 or -1 from TakeInfo.
    ShtRows rows;
    return ShtReadRows({{section, select, &rows}}) != 0 ? -1 : take(rows);
}

// What the live generation scopes hold.
struct HeldGeneration {
    // A count and not a flag, because scopes may nest: an inner scope that ends must not drop what
    // the outer one still uses.
    int scopes = 0;
    bool sheetRead = false;
    ShtSheetData sheet;
    // Tells "checked, and there were 0 read items" apart from "not checked yet", which the count
    // alone could not.
    bool readItemsChecked = false;
    int readItemCount = 0;
    std::string columnsOf; // the output table whose columns are held ("" none)
    ShtOutputColumns columns;
};
HeldGeneration s_held;

// The output table as a place: database, kind and name.
std::string OutputPlace(const std::string &table)
{
    // For example database "DATA", kind 2 and table "ORDERS" give "DATA|2|ORDERS". Since the
    // database and kind are part of the key, columns held for one output database are not taken
    // for those of another when the run changes it.
    return std::string(ShtOutputDb()) + "|" + std::to_string(ShtOutputKind()) + "|" + table;
}

} // namespace

bool ShtColumnNameLess::operator()(const std::string &a, const std::string &b) const
{
    // Makes the column map ignore case: "Name" and "NAME" find the same entry, whichever spelling
    // the database returns.
    return Upper(a.c_str()) < Upper(b.c_str());
}

namespace
{
// Columns held by the live scope for the output table, or nullptr.
const ShtOutputColumns *HeldColumns(const std::string &table)
{
    // The pointer leads into s_held and is good until the next TakeColumns or the end of the last
    // scope. Callers copy the columns or just test for nullptr.
    return s_held.scopes > 0 && !s_held.columnsOf.empty() && s_held.columnsOf == OutputPlace(table) ? &s_held.columns
                                                                                                    : nullptr;
}

// The columns of the open output table, kept for the live scope.
void TakeColumns(int handle, const std::string &table, ShtOutputColumns &columns)
{
    columns.clear();
    // Field numbers of the database layer start at 1. The handle must be open, and closing it
    // stays with the caller.
    for (int i = 1; i <= db_fldcount(handle); i++)
        columns[db_fldname(handle, i)] = {db_fldtypen(handle, i), db_fldwidthn(handle, i)};
    if (s_held.scopes > 0) {
        s_held.columns = columns;
        s_held.columnsOf = OutputPlace(table);
    }
}

int ReadSheetData(ShtSheetData &sheet)
{
    ShtRows record, items, keys, lines;
    // All four tables are asked for in a single call, and one failure fails the whole sheet.
    // TakeInfo runs in the same condition, so a missing record stops the work before any list is
    // filled.
    if (ShtReadRows({{"TESK_FLD", SELECT_ITEMS, &items},
                     {"TESK_PAP", SELECT_RECORD, &record},
                     {"TESK_IDX", SELECT_KEYS, &keys},
                     {"TESK_LIN", SELECT_CUT_OUTS, &lines}}) != 0 ||
        TakeInfo(record, sheet.info) != 0)
        return -1;
    TakeItems(items, sheet.items);
    TakeKeys(keys, sheet.keys);
    // Needs info.twoSided, so it has to come after TakeInfo. With the flag off, the regions of
    // other pages than "0001" are left out.
    TakeCutOuts(lines, sheet.info.twoSided, sheet.regions);
    return 0;
}
} // namespace

int ShtReadSheetInfo(ShtSheetInfo &info)
{
    // The held sheet is there once ShtLoadSheetData has succeeded within a live scope. Reading the
    // record by itself below does not fill it, since the items, keys and regions would be missing.
    if (s_held.scopes > 0 && s_held.sheetRead) {
        info = s_held.sheet.info;
        return 0;
    }
    return ReadTaking("TESK_PAP", SELECT_RECORD, [&](const ShtRows &rows) { return TakeInfo(rows, info); });
}

int ShtLoadGenItems(std::vector<ShtGenItem> &items)
{
    items.clear();
    // Returns the number of items, or -1 on a failed read, so 0 means a sheet without items. It
    // goes to the table each time, even inside a generation scope.
    return ReadTaking("TESK_FLD", SELECT_ITEMS, [&](const ShtRows &rows) {
        TakeItems(rows, items);
        return (int)items.size();
    });
}

int ShtLoadKeyItems(std::vector<ShtKeyItem> &keys)
{
    keys.clear();
    return ReadTaking("TESK_IDX", SELECT_KEYS, [&](const ShtRows &rows) {
        TakeKeys(rows, keys);
        return (int)keys.size();
    });
}

ShtGenerationScope::ShtGenerationScope() { s_held.scopes++; }
ShtGenerationScope::~ShtGenerationScope()
{
    // The last scope to end resets the whole state, so the next generation reads the sheet and the
    // output columns afresh and sees changes made in between.
    if (--s_held.scopes == 0)
        s_held = HeldGeneration();
}

bool ShtHeldReadItems(int *count)
{
    // On false the count is left untouched, and the caller has to do the check itself and may pass
    // the result to ShtHoldReadItems.
    if (s_held.scopes == 0 || !s_held.readItemsChecked)
        return false;
    *count = s_held.readItemCount;
    return true;
}

void ShtHoldReadItems(int count)
{
    // Without a scope nothing would ever clear the value, so it is not kept.
    if (s_held.scopes == 0)
        return;
    s_held.readItemsChecked = true;
    s_held.readItemCount = count;
}

int ShtLoadSheetData(ShtSheetData &sheet)
{
    if (s_held.scopes > 0 && s_held.sheetRead) {
        sheet = s_held.sheet;
        return 0;
    }
    if (ReadSheetData(sheet) != 0)
        return -1;
    // Reached only after a complete read. A failed one leaves nothing held, and the next call
    // tries the database again.
    if (s_held.scopes > 0) {
        s_held.sheet = sheet;
        s_held.sheetRead = true;
    }
    return 0;
}

bool ShtReadOutputColumns(const ShtSheetInfo &info, ShtOutputColumns &columns)
{
    if (const ShtOutputColumns *held = HeldColumns(info.table)) {
        columns = *held;
        return true;
    }
    // An open attempt without creation: ShtCreateOutputTableOf turns to db_open when this call
    // finds no table. A result of 0 or less means not open, and columns is then left as the caller
    // passed it.
    int t = db_openx("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
    if (t <= 0)
        return false;
    TakeColumns(t, info.table, columns);
    db_close(t);
    return true;
}

int CsvMaxFieldLen(const char *list)
{
    CsvScanner scanner;
    char token[CSV_TOKEN + 1];
    int longest = 0;
    // The token is measured before rc is tested again, so the field that arrives with the final
    // result still counts. "A,BCD" gives 3. Lengths are in bytes, so a double-byte character
    // counts as 2.
    for (int rc = 1; rc > 0;) {
        rc = CsvNextFieldOn(scanner, token, CSV_TOKEN, list);
        longest = std::max(longest, (int)strlen(token));
    }
    return longest;
}

int CsvChoiceList(const char *list, std::string &out)
{
    out.clear();
    CsvScanner scanner;
    char token[CSV_TOKEN + 1];
    int longest = 0;
    for (int rc = 1; rc > 0;) {
        rc = CsvNextFieldOn(scanner, token, CSV_TOKEN, list);
        unsigned char first = (unsigned char)token[0];
        // Passes over empty fields, fields that begin with a double-byte character and fields that
        // begin with '^'. The list "1,^9,23" becomes "1,23" with a longest length of 2.
        if (!first || StrIsLead(first) || first == '^')
            continue;
        if (!out.empty())
            out += ",";
        out += token;
        longest = std::max(longest, (int)strlen(token));
    }
    return longest;
}

int CsvConvValues(const char *edit, int count, const char *list, std::string &out)
{
    out.clear();
    CsvScanner scanner;
    char token[CSV_TOKEN + 1], name[CSV_TOKEN + 1], value[CSV_TOKEN + 1];
    int longest = 0, sum = 0;
    for (int rc = 1; rc > 0;) {
        rc = CsvNextFieldOn(scanner, token, CSV_TOKEN, list);
        if (!token[0])
            continue;
        // Only the part after the sign goes into out. "1=AB,2=CDE" gives "AB,CDE", with longest 3
        // and sum 5.
        StrSplitNameValue(token, name, sizeof name, value, sizeof value);
        if (!out.empty())
            out += ",";
        out += value;
        int n = (int)strlen(value);
        longest = std::max(longest, n);
        sum += n;
    }
    // A check item with two or more boxes can have several marked at once, so its column must hold
    // all the values together: 5 in the example above. Otherwise one value is stored and the
    // longest, 3, is enough.
    return strcmp(edit, "ﾁｪｯｸ") == 0 && count >= 2 ? sum : longest;
}

ShtItemColumn ShtColumnOfItem(const ShtGenItem &g)
{
    // Starts as text of the item's character count; the cases below override type and width. A
    // conversion goes before the full-width case, and that before check items. Plain text items
    // with a decimals value get one byte more, so 6 characters become a width of 7.
    ShtItemColumn c{DB_TEXT, g.chars, 0};
    if (g.IsNumeric()) {
        // A check item always gets the short type when numeric. Other numbers get their type from
        // the range and the decimals, so changing an item's minimum or maximum can change its
        // column type.
        c.type = g.IsCheck() ? DB_SHORT : NumColumnType(atof(g.minText.c_str()), atof(g.maxText.c_str()), g.decimals);
        if (!g.IsCheck())
            c.decimals = g.decimals;
    }
    const char *convert = g.convert.c_str(), *overlay = g.overlay.c_str();
    if (!g.convert.empty()) {
        // The order of these cases matters, since a list like "1=A,2=B" holds both '=' and ',' and
        // must be measured by its values. For "〃" the overlay is measured when it has a comma or
        // its length differs from the character count: with 3 characters, "A,BC" gives 2, while
        // "ABC" falls through to the decimals value. The type set above is kept throughout.
        if (g.IsCheck() && g.IsFlag())
            ; // a flag check field keeps its box count
        else if (StrHasChar(convert, '=')) {
            std::string values;
            c.width = CsvConvValues(g.edit.c_str(), g.decimals, convert, values);
        } else if (StrHasChar(convert, ','))
            c.width = CsvMaxFieldLen(convert); // a comma list: one of its texts
        else if (g.convert == "〃" && (StrHasChar(overlay, ',') || (int)g.overlay.size() != g.chars))
            c.width = CsvMaxFieldLen(overlay); // the chosen choice's text
        else
            c.width = g.decimals;
    } else if (g.fullHalf == "全角") {
        // A full-width character takes two bytes, so 10 characters need a width of 20. The type
        // goes back to text even if the item was numeric, because full-width digits are stored as
        // characters.
        c.width = g.chars * 2;
        c.type = DB_TEXT;
        c.decimals = 0;
    } else if (g.IsCheck())
        c.width = g.IsFlag() ? g.chars : g.decimals;
    else if (g.charType == "文字" && g.decimals > 0)
        c.width = g.chars + 1;
    // A text column needs at least one byte; an item with a count of 0 would otherwise yield a
    // width the table cannot be created with.
    if (c.type == DB_TEXT && c.width < 1)
        c.width = 1;
    return c;
}

int ShtCheckTableName(const char *name, const char *what) { return ShtCheckSqlName(name, what, true); }

int ShtCheckSqlName(const char *name, const char *what, bool table)
{
    if (FldCheckTableName(name, what) != 0)
        return -1;
    // Beyond the signs the name rules refuse: nothing that changes a path or a statement.
    for (const unsigned char *p = (const unsigned char *)name; *p; p++) {
        // The second byte of a double-byte character can have the value of a refused sign: in
        // Shift_JIS "表" ends in 0x5C, the backslash. Both bytes are stepped over together. The
        // test of p[1] keeps a lone lead byte at the end from carrying the loop past the
        // terminator.
        if (StrIsLead(*p) && p[1]) {
            p++;
            continue;
        }
        if (*p == '|' || *p == '`' || *p == '/' || *p == '\\' || *p == '.') {
            MsgInfo("",
                    "%s“%s”は、テーブル名・項目名に使用できません。\n“半角カッコ”および“記号”“空白”は使用できません。",
                    what, name);
            return -1;
        }
    }
    // Column names stop here, since they do not become file names and cannot collide with a
    // definition file.
    if (!table)
        return 0;
    // Compared in upper case, so "teskdata" is refused like "TESKDATA".
    std::string upper = Upper(name);
    for (const char *reserved : RESERVED_NAMES)
        if (upper == reserved) {
            MsgInfo("", "%s“%s”は、システムの定義ファイルと同じ名前のため使用できません。", what, name);
            return -1;
        }
    return 0;
}

int ShtCheckOutputTableName(const char *name)
{
    // Has to come first: the drive test below reads name[1], which exists only when the name is
    // not empty.
    if (!name[0]) {
        MsgInfo("", "出力を行うテーブル名が設定されていません。");
        return -1;
    }
    if (name[1] == ':') {
        MsgInfo("", "出力テーブル名“%s”にドライブ名が含まれています。", name);
        return -1;
    }
    // Gives a leading backslash its own message. One further inside the name is refused by the
    // sign check of ShtCheckSqlName.
    if (name[0] == '\\') {
        MsgInfo("", "出力テーブル名“%s”にフォルダ名が含まれています。", name);
        return -1;
    }
    return ShtCheckTableName(name, "出力テーブル名");
}

int ShtOpenScreenTable(const char *table, const char *format, ...)
{
    char select[DB_SELECT_SIZE] = "";
    if (format && format[0]) {
        va_list args;
        va_start(args, format);
        int n = vsnprintf(select, sizeof select, format, args);
        va_end(args);
        // A result as long as the buffer or longer means the statement was cut. A cut condition
        // could select other rows, so the text is shown and nothing is opened.
        if (n < 0 || (size_t)n >= sizeof select) {
            MsgInfo("DATA-BASE", "[%s]", select);
            return -1;
        }
    }
    // Screen definitions are file databases whatever kind holds the sheet: the screen opener reads them so.
    bool screen = strcmp(table, "S_SCREEN") == 0;
    // The finished statement goes through "%s" so that percent signs in it, as in a like pattern,
    // are not taken as format marks again. A null or empty format leaves it empty.
    return db_open(ShtDataFolder(), ShtDataDb(), table, DB_KIND_JET, ScrLayoutFile(), screen ? "SCRTBL" : "FLDTBL",
                   "%s", select);
}

int ShtOpenOutputTable()
{
    ShtSheetInfo info;
    if (ShtReadSheetInfo(info) != 0 || info.table.empty())
        return -1;
    // A positive result is an open handle that the caller must close. An absent table is not
    // created here.
    return db_openx("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
}

namespace
{
// The .spc text of the output table; "" after the message when the sheet gives none.
std::string SpcText(const ShtSheetInfo &info, const std::vector<ShtKeyItem> &keys, const std::vector<ShtGenItem> &items,
                    const std::vector<ShtCutOutRegion> &regions)
{
    std::string spc = "FIELD\r\n";
    std::vector<std::string> written;
    auto line = [&](const char *type, const std::string &name, int width, int decimals) {
        // One field line, with the width written twice. A key "NO" of width 8 gives
        // "","char*","NO",8,0,0,"",8.
        spc += "\"\"," + Quoted(type) + "," + Quoted(name) + "," + std::to_string(width) + ",0," +
               std::to_string(decimals) + ",\"\"," + std::to_string(width) + "\r\n";
        written.push_back(name);
    };
    // Keys come first and their names are recorded, so a read item named like a key adds no second
    // column and the key's width and text type win.
    for (const ShtKeyItem &k : keys)
        line("char*", k.name, k.width, 0);
    for (const ShtGenItem &g : items) {
        // Of several items with the same name, the first one in page and region order defines the
        // column.
        if (g.name.empty() || std::find(written.begin(), written.end(), g.name) != written.end())
            continue;
        ShtItemColumn c = ShtColumnOfItem(g);
        const char *type = c.type == DB_SHORT    ? "int"
                           : c.type == DB_LONG   ? "long"
                           : c.type == DB_DOUBLE ? "double"
                                                 : "char*";
        line(type, g.name, c.width, c.decimals);
    }
    for (size_t i = 0; i < regions.size(); i++) {
        char name[8];
        // Numbered from 1 with two digits: the first region is IMG01, the tenth IMG10. The names
        // follow the region order, so a region added in the middle shifts the later ones.
        snprintf(name, sizeof name, "IMG%02d", (int)i + 1);
        line("char*", name, IMAGE_COLUMN_WIDTH, 0);
    }
    spc += "INDEX\r\n";
    int named = 0;
    for (size_t i = 0; i < keys.size(); i++) {
        // A single key gets no mark. Two keys get "▽" and "△"; with three, the middle one stays
        // unmarked. This relies on the code order made by TakeKeys.
        const char *mark = keys.size() < 2 ? "" : i == 0 ? "▽" : i + 1 == keys.size() ? "△" : "";
        spc += Quoted(keys[i].name) + "," + Quoted(mark) + "\r\n";
        named++;
    }
    // Without a key the text gathered so far is thrown away, and the empty result tells the caller
    // to stop before writing a file.
    if (!named) {
        MsgInfo("", "“%s”のインデックス定義情報がありません。", info.table.c_str());
        return "";
    }
    return spc + "END\r\n";
}

// Writes the file whole: a scratch file beside it, renamed over the old one only when complete.
int WriteWhole(const std::string &path, const std::string &text)
{
    std::string scratch = path + ".new";
    HANDLE f = CreateFileA(scratch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    // The byte count is compared too, because a write can report success and still be short, for
    // instance on a full disk.
    bool ok = f != INVALID_HANDLE_VALUE && WriteFile(f, text.data(), (DWORD)text.size(), &done, nullptr) &&
              done == text.size();
    // The handle is closed even after a failed write, and a failing close counts as a failure. It
    // must be closed before the rename, which could not move a file held open without sharing.
    if (f != INVALID_HANDLE_VALUE)
        ok = CloseHandle(f) && ok;
    if (ok && MoveFileExA(scratch.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 0;
    // Reached when either the write or the rename failed. The scratch file goes, and an earlier
    // definition file stays as it was.
    DeleteFileA(scratch.c_str());
    MsgInfo("", "“%s”をオープンできません。", path.c_str());
    return -1;
}
} // namespace

int ShtCreateOutputTable()
{
    ShtSheetData sheet;
    return ShtLoadSheetData(sheet) != 0 ? -1 : ShtCreateOutputTableOf(sheet);
}

int ShtCreateOutputTableOf(const ShtSheetData &sheet)
{
    const ShtSheetInfo &info = sheet.info;
    const std::vector<ShtGenItem> &items = sheet.items;
    const std::vector<ShtKeyItem> &keys = sheet.keys;
    // All checks run before anything is written, so a refused name leaves both the old .spc and
    // the table untouched. The table name has to pass first because the file path below is built
    // from it.
    if (ShtCheckOutputTableName(info.table.c_str()) != 0)
        return -1;
    if (items.empty()) {
        MsgInfo("", "“%s”の読み取り項目は定義されていません。", info.table.c_str());
        return -1;
    }
    for (const ShtGenItem &g : items)
        if (!g.name.empty() && ShtCheckSqlName(g.name.c_str(), "項目名", false) != 0)
            return -1;
    for (const ShtKeyItem &k : keys)
        if (ShtCheckSqlName(k.name.c_str(), "キー項目名", false) != 0)
            return -1;
    std::string spc = SpcText(info, keys, items, sheet.regions);
    if (spc.empty())
        return -1;
    char folder[MAX_PATH];
    if (!GetCurrentDirectoryA(sizeof folder, folder))
        folder[0] = '\0';
    std::string path = std::string(folder) + "\\" + info.table + ".spc";
    // Written on every call, even when the table exists already, and before db_open, which needs
    // the definition to create the table.
    if (WriteWhole(path, spc) != 0)
        return -1;
    // An earlier step of the live scope made or opened the table from the same sheet: it stands.
    if (HeldColumns(info.table))
        return 0;

    // From here to the end there is no early return; failures go through result, so the cursor is
    // restored on every path.
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Tries for an existing table first. Only if there is none does the sheet's creation setting
    // matter: 2 forbids it and ends with -1, any other value goes on to db_open.
    int table = db_openx("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
    int result = 0;
    ShtOutputColumns columns;
    if (table > 0) {
        TakeColumns(table, info.table, columns);
        db_close(table);
    } else if (info.tableCreation == 2) {
        MsgInfo(
            "",
            "データベース“%s”に、テーブル“%s”は作成されていません。\nテーブルの自動作成が“禁止”に設定されていますので、"
            "処理を中断します。",
            ShtOutputDb(), info.table.c_str());
        result = -1;
    } else {
        table = db_open("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
        if (table > 0) {
            // The columns are taken from the table as it was really made, and within a scope this
            // spares later steps from opening it again.
            TakeColumns(table, info.table, columns);
            db_close(table);
        } else {
            MsgInfo("", "テーブル“%s”を作成できません。", info.table.c_str());
            result = -1;
        }
    }
    SetCursor(previous);
    return result;
}
