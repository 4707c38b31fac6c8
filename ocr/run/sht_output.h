// The output table of a sheet and what the generation of its input screens shares with the reading.
#pragma once
#include <map>
#include <string>
#include <vector>

// Writes "%s\%s.spc" (working folder, output table) from the sheet's key and read items and opens the
// output table, creating it from that file when it is missing. 0, or -1 after the message.
int ShtCreateOutputTable();

// ---- Shared by the generation, the screen checks and the sheet printing ----

// The sheet record of page "0001" as the generation reads it.
struct ShtSheetInfo {
    std::string name;                       // ＯＣＲ用紙名
    std::string table;                      // テーブル: the output table
    int tableCreation;                      // テーブル作成: 2 forbids creating the output table
    int twoSided;                           // 予備１ 4
    int inputMode;                          // 予備３
    int listTitleKind;                      // 一覧表項目種別
    std::string productItem, customerItems; // 商品番号項目, 顧客番号項目
};
// 0, or -1 after the message when the sheet record is missing or cannot be read.
int ShtReadSheetInfo(ShtSheetInfo &info);

// A read item of the sheet (TESK_FLD "0001".."0999" of both pages) with the columns the generation uses.
struct ShtGenItem {
    std::string page, code, name, title, titlePos, charType, fullHalf, edit, minText, maxText, convert, overlay,
        validChars, refTable, keyField, fetchField, writeField, icon;
    int chars, decimals, threshold, x, y, width, bsize, arrayStart, arrayCount;
    bool IsCheck() const { return edit == "ﾁｪｯｸ"; }
    bool IsFlag() const { return charType == "ﾌﾗｸﾞ"; }
    bool IsNumeric() const { return charType == "数値"; }
    bool IsPostal() const { return validChars.size() >= 10 && validChars[9] == '1'; }
};
// The read items of both pages in "ＯＣＲコード,領域コード" order: their number, or -1 after the table's message.
int ShtLoadGenItems(std::vector<ShtGenItem> &items);

// A key item (TESK_IDX of page "0001" with a name, in ＩＤＸコード order); the last is the sheet's own key.
struct ShtKeyItem {
    std::string name, title;
    int width;
};
int ShtLoadKeyItems(std::vector<ShtKeyItem> &keys);

// A cut-out region of the sheet (ruled lines of style 99), sheet units.
struct ShtCutOutRegion {
    std::string page;
    int x1, y1, x2, y2;
};

// What the generation reads of a sheet, in one pass over its tables on one connection; the cut-out regions
// of both pages for a two-sided sheet, else of page "0001".
struct ShtSheetData {
    ShtSheetInfo info;
    std::vector<ShtGenItem> items;
    std::vector<ShtKeyItem> keys;
    std::vector<ShtCutOutRegion> regions;
};
// 0, or -1 after the message (a missing sheet record included). Inside a ShtGenerationScope the sheet is read
// at the first call and the later ones get the copy held.
int ShtLoadSheetData(ShtSheetData &sheet);
// ShtCreateOutputTable from a sheet read already.
int ShtCreateOutputTableOf(const ShtSheetData &sheet);

// A column of the output table: DbFieldType and width, by column name.
struct ShtOutputColumn {
    int type, width;
};
// Column names compared as the databases compare them: letters of either case alike (a server reports its
// columns in capitals, the sheet names its items as the user typed them).
struct ShtColumnNameLess {
    bool operator()(const std::string &a, const std::string &b) const;
};
using ShtOutputColumns = std::map<std::string, ShtOutputColumn, ShtColumnNameLess>;
// The output table's columns as it stands; false when it cannot be opened. Inside a ShtGenerationScope the
// columns seen when the output table was made or opened last are taken without opening it again.
bool ShtReadOutputColumns(const ShtSheetInfo &info, ShtOutputColumns &columns);

// While one lives, the generation's steps (ShtBuildScreenRecord, ShtRebuildScreenFields, ShtCreateOutputTable)
// share what they read: the sheet's tables, the checked read items of both pages and the output table's
// columns are read once, not by every step. A caller that runs several steps together holds one for them;
// without one every step reads afresh. What is held goes with the last scope.
class ShtGenerationScope
{
  public:
    ShtGenerationScope();
    ~ShtGenerationScope();
    ShtGenerationScope(const ShtGenerationScope &) = delete;
    ShtGenerationScope &operator=(const ShtGenerationScope &) = delete;
};
// The number of read fields counted when the read items were loaded and checked inside the live scope
// (into count, true), or false when they are to be loaded; ShtHoldReadItems keeps a count for the scope.
bool ShtHeldReadItems(int *count);
void ShtHoldReadItems(int count);

// The output column of a read item: DbFieldType, width and decimals.
struct ShtItemColumn {
    int type, width, decimals;
};
ShtItemColumn ShtColumnOfItem(const ShtGenItem &item);

// A name that becomes a file and a table of the data database (the output table, a master): a plain
// identifier, no path signs, quotes or control bytes, none of the system's own definition files. 0, or -1
// after the message; what names the kind of name in the message.
int ShtCheckTableName(const char *name, const char *what);
// The same rules for a column name (table false: the system's own names are no concern).
int ShtCheckSqlName(const char *name, const char *what, bool table);
// The output table's name checks of the generation (drive, folder and the rules above): 0, or -1.
int ShtCheckOutputTableName(const char *name);

// The comma-list helpers of the candidate texts (tokens up to 255 bytes).
int CsvMaxFieldLen(const char *list);
int CsvChoiceList(const char *list, std::string &out);
int CsvConvValues(const char *edit, int count, const char *list, std::string &out);

// The current data database (where the output table and the masters live), its kind and the address
// master's database. The data lives in the installation's default kind (a server when "OCR.INI" names one),
// while the sheet's own tables stay in its definition file.
const char *ShtOutputDb();
int ShtOutputKind();
const char *ShtAddressDb();

// Opens the screen table S_SCREEN, S_FIELD or S_FIELD2 beside the sheet database: the file database of its
// folder and name, where the screen opener reads screens (created when missing); the SELECT is printf-style.
// Its handle, or -1 after the message.
int ShtOpenScreenTable(const char *table, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The output table opened without creating it; -1 (no message) when missing.
int ShtOpenOutputTable();

// Values kept between the generation and the settings window: keep the user's edits on the next rebuild,
// the heading rows and direction of the list screen.
void ShtSetKeepEdits(bool keep);
bool ShtKeepEdits();
void ShtSetHeadingSettings(int rows, int direction);
int ShtHeadingRows();
int ShtHeadingDirection();
