// The output table of a sheet: its definition file "<table>.spc" written from the key and read items, the
// table opened or created from it; the sheet's items as the generation reads them.
#include "ocr/sht_output.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/ctr_names.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/ocr_sheet.h"
#include "ocr/sht_tables.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

namespace
{
// The longest CSV token in bytes without its terminator, so the token buffers below are one byte
// larger.
constexpr int CSV_TOKEN = 255;
constexpr int IMAGE_COLUMN_WIDTH = 100;

// Definition files and tables of the system itself: an output table of that name would overwrite them.
const char *const RESERVED_NAMES[] = {"TESKDATA", "TESKINIT", "FSCRTBL2", "FSCRTBL3",     "調査定義", "調査項目",
                                      "TESK_PAP", "TESK_FLD", "TESK_LIN", "TESK_LST",     "TESK_SMN", "TESK_HMK",
                                      "TESK_TMK", "TESK_IDX", "TESK_ORG", "TESK_SET",     "TESK_MEM", "質問内容",
                                      "S_SCREEN", "S_FIELD",  "S_FIELD2", "S_FIELD_WORK", "S_LINE",   "GCOLOR"};

bool s_keepEdits = false;
// Heading rows of the generated list, at least 1 because ShtSetHeadingSettings raises anything
// smaller, and the direction, which is kept as given.
int s_headingRows = 1, s_headingDirection = 0;

// A column the table lacks reads as an empty text here and as 0 in Int, so a sheet table without
// one of the columns still loads.
std::string Text(int table, const char *column)
{
    return db_fldidxq(table, column) >= 0 ? db_getstr(table, column) : "";
}
int Int(int table, const char *column) { return db_fldidxq(table, column) >= 0 ? db_getint(table, column) : 0; }

// The capitals are for the comparison with RESERVED_NAMES, whose Latin names are all in capitals.
std::string Upper(const char *name)
{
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
    s_headingRows = rows < 1 ? 1 : rows;
    s_headingDirection = direction;
}
int ShtHeadingRows() { return s_headingRows; }
int ShtHeadingDirection() { return s_headingDirection; }

// Until a run names its output database, the output goes where a run would put it: the database named like the
// sheet's, of the default kind.
const char *ShtOutputDb() { return g_ocrRun.outputDb[0] ? g_ocrRun.outputDb : ShtDataDb(); }
// The kind hangs on the same test as the name in ShtOutputDb, so a run's database name is not
// paired with the default kind, or the other way round.
int ShtOutputKind() { return g_ocrRun.outputDb[0] ? g_ocrRun.outputKind : db_getdefkind(); }
const char *ShtAddressDb() { return g_ocrRun.addressDb; }

// Reads the row of the first page, "0001", which stands for the whole sheet. Returns 0 with info
// filled, or -1 with info untouched when the table cannot be opened or holds no such row; only the
// missing row is reported here.
int ShtReadSheetInfo(ShtSheetInfo &info)
{
    int t = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
    if (t < 0)
        return -1;
    int found = db_toppos(t, "\"ＯＣＲコード\"");
    if (found == 0) {
        info.name = Text(t, "ＯＣＲ用紙名");
        info.table = Text(t, "テーブル");
        info.tableCreation = Int(t, "テーブル作成");
        // Decides whether ShtLoadCutOuts takes the frames of both pages or those of page "0001"
        // alone.
        info.twoSided = Int(t, "予備１") == 4;
        info.inputMode = Int(t, "予備３");
        info.listTitleKind = Int(t, "一覧表項目種別");
        info.productItem = Text(t, "商品番号項目");
        info.customerItems = Text(t, "顧客番号項目");
        // The table name becomes a file name, a layout name and a table name, so blanks around it
        // must not survive.
        for (std::string *s : {&info.name, &info.table}) {
            char trimmed[SHT_TEXT_SIZE];
            StrCopy(trimmed, sizeof trimmed, s->c_str());
            StrTrim(trimmed, 0);
            *s = trimmed;
        }
    }
    // Closed before the message, so the table is not held open while the box waits for the user.
    db_close(t);
    if (found != 0) {
        MsgInfo("", "シートの定義“%s”がありません。", "0001");
        return -1;
    }
    return 0;
}

// Gives the number of read items, 0 when the sheet has none and -1 when the table cannot be
// opened. The codes are compared as texts: '0001' to '0999' takes in the read items and leaves out
// the codes beginning with 'T' or 'B'. The order, page first and then code, becomes the column
// order of the output table.
int ShtLoadGenItems(std::vector<ShtGenItem> &items)
{
    items.clear();
    int t = ShtOpenTable("TESK_FLD",
                         "select * from TESK_FLD where \"領域コード\">='0001' and \"領域コード\"<='0999' order by "
                         "\"ＯＣＲコード\",\"領域コード\"");
    if (t < 0)
        return -1;
    for (int found = db_fetch(t, 2); found == 0; found = db_nread(t)) {
        ShtGenItem g;
        g.page = Text(t, "ＯＣＲコード");
        g.code = Text(t, "領域コード");
        g.name = Text(t, "領域名");
        g.title = Text(t, "タイトル");
        g.titlePos = Text(t, "タイトル位置");
        g.charType = Text(t, "文字型");
        g.fullHalf = Text(t, "全半角");
        g.edit = Text(t, "編集");
        g.minText = Text(t, "最小値");
        g.maxText = Text(t, "最大値");
        g.convert = ShtGetSplitText(t, "変換条件");
        g.overlay = ShtGetSplitText(t, "重ね文字");
        g.validChars = Text(t, "有効文字種");
        g.refTable = Text(t, "参照テーブル");
        g.keyField = Text(t, "キー項目名");
        g.fetchField = Text(t, "取得項目名");
        g.writeField = Text(t, "書込項目名");
        g.icon = Text(t, "アイコン");
        g.chars = Int(t, "文字数");
        g.decimals = Int(t, "少数部桁数");
        g.threshold = Int(t, "しきい値");
        g.x = Int(t, "Ｘ座標");
        g.y = Int(t, "Ｙ座標");
        g.width = Int(t, "横幅");
        g.bsize = Int(t, "Ｂサイズ");
        g.arrayStart = Int(t, "配列開始");
        g.arrayCount = Int(t, "配列個数");
        // These texts are compared whole ("全角", "文字", "ﾁｪｯｸ") or used as table and column names,
        // where a stray blank would make them differ. Titles, limits and conversion texts stay as
        // stored.
        for (std::string *s :
             {&g.name, &g.edit, &g.charType, &g.fullHalf, &g.refTable, &g.keyField, &g.fetchField, &g.writeField}) {
            char trimmed[SHT_TEXT_SIZE];
            StrCopy(trimmed, sizeof trimmed, s->c_str());
            StrTrim(trimmed, 0);
            *s = trimmed;
        }
        items.push_back(g);
    }
    db_close(t);
    return (int)items.size();
}

int ShtLoadKeyItems(std::vector<ShtKeyItem> &keys)
{
    keys.clear();
    int t = ShtOpenTable("TESK_IDX", "select * from TESK_IDX where \"ＯＣＲコード\"='0001' order by \"ＩＤＸコード\"");
    if (t < 0)
        return -1;
    // In the order of their codes, whatever order the rows come in (a server returns a rewritten row last):
    // the last is the key item, the output table's INDEX and the list's code follow it.
    std::vector<std::pair<std::string, ShtKeyItem>> coded;
    for (int found = db_fetch(t, 2); found == 0; found = db_nread(t)) {
        char name[SHT_NAME_SIZE];
        StrCopy(name, sizeof name, Text(t, "項目名").c_str());
        StrTrim(name, 0);
        // An index row without an item name makes no key, so the count returned can be lower than
        // the number of rows.
        if (!name[0])
            continue;
        std::string title = Text(t, "タイトル");
        // The code travels with the item only for the sort below; an item without a title shows
        // its name instead.
        coded.push_back({Text(t, "ＩＤＸコード"), {name, title.empty() ? name : title, Int(t, "文字数")}});
    }
    db_close(t);
    // Stable, so rows sharing a code keep the order in which they were fetched.
    std::stable_sort(coded.begin(), coded.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &c : coded)
        keys.push_back(c.second);
    return (int)keys.size();
}

namespace
{
struct CutOutRows {
    std::vector<ShtCutOutRegion> *out;
};
// Called by db_scanrows for a row of the SELECT in ShtLoadCutOuts. The values come in the order of
// its columns: page, then X1, Y1, X2, Y2. A change to that column list must be made here too.
void TakeCutOutRow(void *context, const char *const *values, int count)
{
    if (count < 5)
        return;
    static_cast<CutOutRows *>(context)->out->push_back(
        {values[0], atoi(values[1]), atoi(values[2]), atoi(values[3]), atoi(values[4])});
}
} // namespace

// Collects the ruled lines stored with LINSIZE 99, the cut-out frames, and returns their number or
// -1. Their order by page and line code matters: SpcText numbers the image columns IMG01, IMG02
// and so on by position in this list.
int ShtLoadCutOuts(std::vector<ShtCutOutRegion> &regions, bool twoSided)
{
    regions.clear();
    // Opened with no condition of its own; the handle serves the scan below, which brings its own
    // SELECT.
    int t = ShtOpenTable("TESK_LIN", "");
    if (t < 0)
        return -1;
    char select[320];
    // For a one-sided sheet the page condition is put in front, with its own "and"; for a
    // two-sided one that place stays empty and both pages are read.
    snprintf(select, sizeof select,
             "select \"ＯＣＲコード\", LINX1, LINY1, LINX2, LINY2 from TESK_LIN where %s LINSIZE=99 and LINX1>0 and "
             "LINY1>0 order by \"ＯＣＲコード\", LINCODE",
             twoSided ? "" : "\"ＯＣＲコード\"='0001' and");
    CutOutRows rows{&regions};
    int rc = db_scanrows(t, select, TakeCutOutRow, &rows);
    db_close(t);
    return rc == 0 ? (int)regions.size() : -1;
}

// The byte length of the longest token: "AB,C,DEF" gives 3. The token is measured before rc is
// tested again, so the one delivered by the last call counts too.
int CsvMaxFieldLen(const char *list)
{
    CsvScanner scanner;
    char token[CSV_TOKEN + 1];
    int longest = 0;
    for (int rc = 1; rc > 0;) {
        rc = CsvNextFieldOn(scanner, token, CSV_TOKEN, list);
        longest = std::max(longest, (int)strlen(token));
    }
    return longest;
}

// Rebuilds the list without the empty tokens, those starting with a double-byte character and
// those starting with '^', and returns the longest length kept. "1,^2,AB" gives "1,AB" and 2.
int CsvChoiceList(const char *list, std::string &out)
{
    out.clear();
    CsvScanner scanner;
    char token[CSV_TOKEN + 1];
    int longest = 0;
    for (int rc = 1; rc > 0;) {
        rc = CsvNextFieldOn(scanner, token, CSV_TOKEN, list);
        unsigned char first = (unsigned char)token[0];
        if (!first || StrIsLead(first) || first == '^')
            continue;
        if (!out.empty())
            out += ",";
        out += token;
        longest = std::max(longest, (int)strlen(token));
    }
    return longest;
}

// Keeps the value halves of a list of name=value pairs. "1=A,2=BC" gives "A,BC", with 2 as the
// longest value and 3 as the sum. The sum is returned for a check field of two or more boxes,
// making room for all values together without separators; otherwise the longest is.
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
        StrSplitNameValue(token, name, sizeof name, value, sizeof value);
        if (!out.empty())
            out += ",";
        out += value;
        int n = (int)strlen(value);
        longest = std::max(longest, n);
        sum += n;
    }
    return strcmp(edit, "ﾁｪｯｸ") == 0 && count >= 2 ? sum : longest;
}

// Derives the column's type first and its width after. A conversion list takes precedence over the
// full-width and check rules, so a full-width item with a conversion is not doubled, and the type
// found for a numeric item stays.
ShtItemColumn ShtColumnOfItem(const ShtGenItem &g)
{
    ShtItemColumn c{DB_TEXT, g.chars, 0};
    if (g.IsNumeric()) {
        // A check field is a short whatever its limits; other numbers get a type from their
        // smallest and largest value and their decimals.
        c.type = g.IsCheck() ? DB_SHORT : NumColumnType(atof(g.minText.c_str()), atof(g.maxText.c_str()), g.decimals);
        if (!g.IsCheck())
            c.decimals = g.decimals;
    }
    const char *convert = g.convert.c_str(), *overlay = g.overlay.c_str();
    if (!g.convert.empty()) {
        if (g.IsCheck() && g.IsFlag())
            ; // a flag check field keeps its box count
        else if (StrHasChar(convert, '=')) {
            // Only the width is wanted here; the joined values are dropped.
            std::string values;
            // The pairs decide the width, and for check fields the member decimals is passed as
            // the number of boxes.
            c.width = CsvConvValues(g.edit.c_str(), g.decimals, convert, values);
        } else if (StrHasChar(overlay, ',') && StrHasChar(convert, ','))
            c.width = CsvMaxFieldLen(convert);
        else if (StrHasChar(overlay, ',') && g.convert == "〃")
            c.width = CsvMaxFieldLen(overlay);
        else
            c.width = g.decimals;
    } else if (g.fullHalf == "全角") {
        // Two bytes a character, so 10 characters need 20. The type goes back to text even for an
        // item that counted as numeric above.
        c.width = g.chars * 2;
        c.type = DB_TEXT;
        c.decimals = 0;
    } else if (g.IsCheck())
        c.width = g.IsFlag() ? g.chars : g.decimals;
    else if (g.charType == "文字" && g.decimals > 0)
        c.width = g.chars + 1;
    // A text column of width 0 could hold nothing; numeric columns keep whatever width they have.
    if (c.type == DB_TEXT && c.width < 1)
        c.width = 1;
    return c;
}

int ShtCheckTableName(const char *name, const char *what) { return ShtCheckSqlName(name, what, true); }

// Applies the general name rules first, then refuses path and statement signs, and for tables the
// system's own names too. Returns 0, or -1 after a message; what is the word for the name in that
// message.
int ShtCheckSqlName(const char *name, const char *what, bool table)
{
    if (FldCheckTableName(name, what) != 0)
        return -1;
    // Beyond the signs the name rules refuse: nothing that changes a path or a statement.
    for (const unsigned char *p = (const unsigned char *)name; *p; p++) {
        // The second byte of a double-byte character can equal '\' or '|' (in Shift-JIS "表" ends
        // in 0x5C), so the pair is skipped whole. Testing p[1] keeps the step from passing the
        // terminator when a lead byte stands last.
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
    if (!table)
        return 0;
    std::string upper = Upper(name);
    for (const char *reserved : RESERVED_NAMES)
        if (upper == reserved) {
            MsgInfo("", "%s“%s”は、システムの定義ファイルと同じ名前のため使用できません。", what, name);
            return -1;
        }
    return 0;
}

// Drive and folder prefixes are tested before the general rules so that the user gets the more
// exact message.
int ShtCheckOutputTableName(const char *name)
{
    // Must come first: the tests below read name[1], which lies past the terminator of an empty
    // name.
    if (!name[0]) {
        MsgInfo("", "出力を行うテーブル名が設定されていません。");
        return -1;
    }
    if (name[1] == ':') {
        MsgInfo("", "出力テーブル名“%s”にドライブ名が含まれています。", name);
        return -1;
    }
    if (name[0] == '\\') {
        MsgInfo("", "出力テーブル名“%s”にフォルダ名が含まれています。", name);
        return -1;
    }
    return ShtCheckTableName(name, "出力テーブル名");
}

// Takes an optional SELECT as a printf format with its arguments; null or empty opens the table
// without one. Returns what db_open gives, or -1 when the statement does not fit.
int ShtOpenScreenTable(const char *table, const char *format, ...)
{
    char select[DB_SELECT_SIZE] = "";
    if (format && format[0]) {
        va_list args;
        va_start(args, format);
        int n = vsnprintf(select, sizeof select, format, args);
        va_end(args);
        // A statement cut short could still run and select other rows, so it is refused and shown.
        if (n < 0 || (size_t)n >= sizeof select) {
            MsgInfo("DATA-BASE", "[%s]", select);
            return -1;
        }
    }
    // Screen definitions are file databases whatever kind holds the sheet: the screen opener reads them so.
    bool screen = strcmp(table, "S_SCREEN") == 0;
    // The finished statement goes through "%s" so that a percent sign in it, as in a LIKE pattern,
    // is not formatted a second time.
    return db_open(ShtDataFolder(), ShtDataDb(), table, DB_KIND_JET, ScrLayoutFile(), screen ? "SCRTBL" : "FLDTBL",
                   "%s", select);
}

// Opens the output table without making it, so it fails until ShtCreateOutputTable has run. The
// caller closes the handle.
int ShtOpenOutputTable()
{
    ShtSheetInfo info;
    if (ShtReadSheetInfo(info) != 0 || info.table.empty())
        return -1;
    return db_openx("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
}

namespace
{
// The .spc text of the output table; "" after the message when the sheet gives none.
std::string SpcText(const ShtSheetInfo &info, const std::vector<ShtKeyItem> &keys, const std::vector<ShtGenItem> &items,
                    const std::vector<ShtCutOutRegion> &regions)
{
    // The text has a FIELD part, one line a column, then an INDEX part and END. Columns come in
    // the order keys, read items, cut-out images.
    std::string spc = "FIELD\r\n";
    std::vector<std::string> written;
    // A text key NAME of width 10 gives: "","char*","NAME",10,0,0,"",10. The width stands twice,
    // and the name is noted for the duplicate test below.
    auto line = [&](const char *type, const std::string &name, int width, int decimals) {
        spc += "\"\"," + Quoted(type) + "," + Quoted(name) + "," + std::to_string(width) + ",0," +
               std::to_string(decimals) + ",\"\"," + std::to_string(width) + "\r\n";
        written.push_back(name);
    };
    for (const ShtKeyItem &k : keys)
        line("char*", k.name, k.width, 0);
    for (const ShtGenItem &g : items) {
        // A read item named like a key, or like an item already written from the other page,
        // shares that column, as a table cannot hold two of one name.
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
        snprintf(name, sizeof name, "IMG%02d", (int)i + 1);
        line("char*", name, IMAGE_COLUMN_WIDTH, 0);
    }
    spc += "INDEX\r\n";
    int named = 0;
    for (size_t i = 0; i < keys.size(); i++) {
        // Three keys get ▽, nothing and △; two get ▽ and △; a single key gets no mark.
        const char *mark = keys.size() < 2 ? "" : i == 0 ? "▽" : i + 1 == keys.size() ? "△" : "";
        spc += Quoted(keys[i].name) + "," + Quoted(mark) + "\r\n";
        named++;
    }
    // Without a key there is no index to define; the empty text tells the caller to stop before it
    // writes a file.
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
    bool ok = f != INVALID_HANDLE_VALUE && WriteFile(f, text.data(), (DWORD)text.size(), &done, nullptr) &&
              done == text.size();
    // A failing close counts as a failed write, so such a scratch file does not replace the old
    // definition.
    if (f != INVALID_HANDLE_VALUE)
        ok = CloseHandle(f) && ok;
    if (ok && MoveFileExA(scratch.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 0;
    // Reached on any failure, so no scratch file is left behind and the old definition stays as it
    // was.
    DeleteFileA(scratch.c_str());
    MsgInfo("", "“%s”をオープンできません。", path.c_str());
    return -1;
}
} // namespace

// Runs in a fixed order: read the sheet, check all names, write the definition file, then open the
// table. The names end up in the file and in the table's columns, so a bad one stops the run
// before anything is written. The file is rewritten even when the table exists already, and the
// existing table is left as it is.
int ShtCreateOutputTable()
{
    ShtSheetInfo info;
    if (ShtReadSheetInfo(info) != 0 || ShtCheckOutputTableName(info.table.c_str()) != 0)
        return -1;
    std::vector<ShtGenItem> items;
    int count = ShtLoadGenItems(items);
    if (count < 0)
        return -1;
    if (count == 0) {
        MsgInfo("", "“%s”の読み取り項目は定義されていません。", info.table.c_str());
        return -1;
    }
    std::vector<ShtKeyItem> keys;
    std::vector<ShtCutOutRegion> regions;
    if (ShtLoadKeyItems(keys) < 0 || ShtLoadCutOuts(regions, info.twoSided) < 0)
        return -1;
    // Items without a name are passed over, as SpcText gives them no column.
    for (const ShtGenItem &g : items)
        if (!g.name.empty() && ShtCheckSqlName(g.name.c_str(), "項目名", false) != 0)
            return -1;
    for (const ShtKeyItem &k : keys)
        if (ShtCheckSqlName(k.name.c_str(), "キー項目名", false) != 0)
            return -1;
    std::string spc = SpcText(info, keys, items, regions);
    if (spc.empty())
        return -1;
    char folder[MAX_PATH];
    if (!GetCurrentDirectoryA(sizeof folder, folder))
        folder[0] = '\0';
    std::string path = std::string(folder) + "\\" + info.table + ".spc";
    if (WriteWhole(path, spc) != 0)
        return -1;

    // From here on both outcomes go through result to the end, so that the cursor is put back.
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // First tried without creating, to tell an existing table from a missing one.
    int table = db_openx("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
    int result = 0;
    if (table > 0)
        db_close(table);
    else if (info.tableCreation == 2) {
        // Setting 2 forbids creating tables automatically; an existing table is used even then.
        MsgInfo(
            "",
            "データベース“%s”に、テーブル“%s”は作成されていません。\nテーブルの自動作成が“禁止”に設定されていますので、"
            "処理を中断します。",
            ShtOutputDb(), info.table.c_str());
        result = -1;
    } else {
        // Makes the table from the definition just written, which is found by the table's name, so
        // the file must be in place by now. The handle is closed at once, as only the table's
        // existence is wanted.
        table = db_open("", ShtOutputDb(), info.table.c_str(), ShtOutputKind(), info.table.c_str(), "", "");
        if (table > 0)
            db_close(table);
        else {
            MsgInfo("", "テーブル“%s”を作成できません。", info.table.c_str());
            result = -1;
        }
    }
    SetCursor(previous);
    return result;
}
