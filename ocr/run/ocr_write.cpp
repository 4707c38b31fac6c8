// Validation and writing of a read sheet page.
//   OcrLoadMasterList / OcrOpenMasters   the masters of the screen definitions and "全国住所"
//   OcrCheckItem                         conversion, master look-ups, key, required, range, decimals
//   OcrWriteSheet                        one row inserted or overwritten in the output table
//   OcrWriteSnippets / OcrWriteCutOuts   item snippets and cut-out images named by the key value
// Every value that enters a condition is escaped, every name from the sheet quoted; the key value names
// files and is checked as one file-name component before anything is written.
#include "ocr/run/ocr_write.h"
#include "ocr/run/def.h"
#include "ocr/run/ocr_doubt.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_text.h"
#include "ocr/sheet/sht_state.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/snd.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "framework/controls/fld.h"
#include "framework/paint/img.h"
#include "framework/screen/scr.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns the items read from one sheet page into one record of the output table and cuts the images
// that go with it. OcrWriteSheet drives the work: the key item chooses between a new and a stored
// row, OcrCheckItem converts, checks and stores each item's value in the open record, master
// columns and image paths follow, and run.writeState decides how the record is written. The steps
// share g_ocrRun, g_ocrSheet and this master list, whose tables OcrOpenMasters must open
// beforehand. The image functions build their file names from run.keyValue, so they need the key
// settled first.
OcrMasterList g_ocrMasters = {0, {}, -1};

namespace
{

// Remembers how far the current line has been read between calls of ShtCsvNextField, so one line
// at a time can be scanned with it and a new line needs ShtCsvReset first.
CsvScanner s_shtCsv;
std::string s_condition;         // the run's condition buffer
std::vector<int> s_blankCutOuts; // cut-out numbers deleted as blank on this sheet
// The values the sheet's items set into the output row since it was cleared or positioned, in order, so
// that a row positioned afresh just before its write gets them again.
std::vector<std::pair<std::string, std::string>> s_rowValues;
// Where the key item of page "0001" takes the key lock and is checked against the stored rows: at the item
// (KEY_AT_ITEM); or, for a row written by the lock's holder just after, the item checked before the lock
// (KEY_BEFORE_LOCK, a read key, checked again under it) or numbered under it (KEY_AT_WRITE).
enum KeyStep { KEY_AT_ITEM, KEY_BEFORE_LOCK, KEY_AT_WRITE };
// OcrWriteSheet and SettleKey change this just around their call of OcrCheckItem and put
// KEY_AT_ITEM back at once, so any other caller gets the full check at the item.
KeyStep s_keyStep = KEY_AT_ITEM;

const char *const CANCELLED = "　書込みをキャンセルしました。\n";
const char *const MASTER_MISSING = "記入欄“%s”の参照マスターに定義されているテーブル“%s”は作成されていません。";
const char *const ADDRESS_TABLE = "全国住所";

// The half-width form of each character that has one; others (kanji, "＊") stay as they are.
std::string Narrow(const std::string &value)
{
    std::string out;
    for (size_t i = 0; i < value.size();) {
        // A lead byte is taken together with its trail byte, so a trail byte is not mistaken for a
        // character of its own. A lead byte that ends the text has no partner and is copied alone.
        if (StrIsLead((unsigned char)value[i]) && i + 1 < value.size()) {
            std::string wide = value.substr(i, 2);
            const char *half = StrToHalfChar(wide.c_str());
            out += strcmp(half, "*") == 0 ? wide : std::string(half);
            i += 2;
        } else {
            out += value[i++];
        }
    }
    return out;
}

std::string Widen(const std::string &value)
{
    // Each single byte may grow to two, and the terminator needs one more: "12" needs up to 5
    // bytes.
    std::vector<char> out(value.size() * 2 + 1);
    StrToFull(out.data(), out.size(), value.c_str());
    return out.data();
}

std::string Quote(int table, const char *name)
{
    char quoted[DB_QUOTED_SIZE];
    DbQuoteIdent(quoted, sizeof quoted, db_slotkind(table), name);
    return quoted;
}

std::string Escape(const std::string &value)
{
    // Room for every byte to be doubled, plus the terminator. When escaping fails the condition
    // gets an empty text, so the raw value does not reach the statement.
    std::vector<char> out(value.size() * 2 + 1);
    if (DbEscapeLiteral(out.data(), out.size(), value.c_str()) != 0)
        return std::string();
    return out.data();
}

// Positions the table on the row where column equals value: 0 found, -1 not.
int SearchEqual(int table, const char *column, const std::string &value)
{
    // The quoted name serves twice, as the left side of the condition and as the sort order of the
    // search.
    std::string quoted = Quote(table, column);
    std::string condition = quoted + "='" + Escape(value) + "'";
    return db_wsearch(table, condition.c_str(), quoted.c_str());
}

bool IsNumericType(int type) { return type == DB_SHORT || type == DB_LONG || type == DB_DOUBLE; }

// Stores a value in a column of a record by the column's type. The column must exist and a text must fit
// its width: else the reason goes to the ERR log and the item fails (-1).
int PutColumn(int table, const char *column, const std::string &value)
{
    OcrRun &run = g_ocrRun;
    // Checked before the type is asked for. A failure here names the column in failingItem but
    // leaves runError as it was, unlike Cancel.
    if (db_fldidxq(table, column) < 0) {
        char name[DB_NAME_SIZE] = "";
        db_tblname(table, name);
        OcrErrLog("出力テーブル“%s”に、項目“%s”がありません。\n%s", name, column, CANCELLED);
        MsgReadInfo("", "出力テーブル“%s”に、項目“%s”がありません。", name, column);
        StrCopy(run.failingItem, sizeof run.failingItem, column);
        return -1;
    }
    int type = db_fldtype(table, column);
    // The numeric conversions take the leading digits and give 0 for a text without any, so an
    // empty value is stored as 0 and "12A" as 12. They do not understand full-width digits, which
    // is why OcrCheckItem narrows the value for a numeric column.
    switch (type) {
    case DB_SHORT:
        db_setint(table, column, atoi(value.c_str()));
        return 0;
    case DB_LONG:
        db_setlong(table, column, atol(value.c_str()));
        return 0;
    case DB_DOUBLE:
        db_setdbl(table, column, atof(value.c_str()));
        return 0;
    default:
        break;
    }
    int width = db_fldlen(table, column);
    // The comparison is in bytes: a value of three double-byte characters needs a width of 6. A
    // width of 0 or less means no limit is applied.
    if (width > 0 && (int)value.size() > width) {
        OcrErrLog("“%s”の値“%s”は、項目の桁数(%d)を越えています。\n%s", column, value.c_str(), width, CANCELLED);
        MsgReadInfo("", "“%s”の値“%s”は、項目の桁数(%d)を越えています。", column, value.c_str(), width);
        StrCopy(run.failingItem, sizeof run.failingItem, column);
        StrCopy(run.failingValue, sizeof run.failingValue, value.c_str());
        return -1;
    }
    db_setstr(table, column, value.c_str());
    return 0;
}

// PutColumn, the value kept for the output row.
int SetColumn(int table, const char *column, const std::string &value)
{
    if (PutColumn(table, column, value) != 0)
        return -1;
    // Values put into other tables are not kept. A column set twice is kept twice, and because
    // SettleKey replays the list in order, the later value wins again.
    if (table == g_ocrRun.outputTable)
        s_rowValues.emplace_back(column, value);
    return 0;
}

// Copies a master's column into the output column by the output column's type; shows it in the item.
int CopyFromMaster(int master, const char *from, const char *to)
{
    std::string value = db_fldtype(master, from) == DB_DOUBLE ? db_tostr(master, from) : db_getstr(master, from);
    // The item, the screen field and the record get the same text. For a write column,
    // OcrCheckItem skips the target item (WrittenByOther), so what was read there does not replace
    // the master's value afterwards.
    OcrReadItem *shown = OcrItemNamed(to);
    if (shown)
        shown->value = value;
    FldSetText(to, value.c_str());
    return SetColumn(g_ocrRun.outputTable, to, value);
}

// The comparison is exact, including case, and the first entry wins if a table is listed twice.
// The pointer leads into g_ocrMasters itself, so a handle set through it stays set.
OcrMaster *MasterOf(const char *table)
{
    for (int i = 0; i < g_ocrMasters.count; i++)
        if (strcmp(g_ocrMasters.masters[i].table, table) == 0)
            return &g_ocrMasters.masters[i];
    return nullptr;
}

// Without a configured key name no item is the key, not even one whose own name is empty.
bool IsKey(const OcrReadItem &item) { return g_ocrRun.keyName[0] && strcmp(item.name, g_ocrRun.keyName) == 0; }
// The tenth flag marks a postal code; the length is tested first so that a shorter text is not
// read past its end. "0000000001" is postal, "1000000000" is not.
bool IsPostal(const OcrReadItem &item) { return strlen(item.validChars) >= 10 && item.validChars[9] == '1'; }
// An item with a master table but no key column is not handled by LookUpMaster. OcrWriteSheet
// passes it to OcrFillFromMaster, which searches the master by the item's own name.
bool HasMasterKey(const OcrReadItem &item) { return item.refTable[0] && item.keyField[0]; }

// True when another item's master or postal look-up writes this item's column.
bool WrittenByOther(const OcrReadItem &item)
{
    // The pages are not compared, so an item on the other page counts as a writer too.
    // OcrCheckItem returns at once for an item found here: its own conversion, required and range
    // checks do not run.
    for (int i = 0; i < g_ocrSheet.count; i++) {
        const OcrReadItem &other = g_ocrSheet.items[i];
        if (&other == &item || strcmp(other.writeField, item.name) != 0)
            continue;
        if (other.refTable[0] || IsPostal(other))
            return true;
    }
    return false;
}

bool OnPage(const OcrReadItem &item) { return strcmp(item.page, g_ocrRun.page) == 0; }

// Stops the write: the ERR log's cancel line, the run error and the failing item.
int Cancel(int error, const OcrReadItem &item)
{
    // The result is -1 whatever the error number, so callers can return it directly. An error of 0
    // stops the write just the same.
    OcrErrLog("%s", CANCELLED);
    g_ocrRun.runError = error;
    StrCopy(g_ocrRun.failingItem, sizeof g_ocrRun.failingItem, item.name);
    StrCopy(g_ocrRun.failingValue, sizeof g_ocrRun.failingValue, item.value.c_str());
    return -1;
}

// Only the first of the ten flags is set. Limits are then compared as numbers even when the column
// holds text.
bool DigitsOnly(const OcrReadItem &item) { return strcmp(item.validChars, "1000000000") == 0; }

// Master look-up of an item whose master has a key column (step of OcrCheckItem): 0, 1 or -1.
int LookUpMaster(OcrReadItem &item)
{
    OcrMaster *m = MasterOf(item.refTable);
    // A master can be listed without being open, because OcrOpenMasters opens just the ones the
    // sheet's items refer to.
    if (!m || m->handle < 0) {
        MsgReadInfo("", MASTER_MISSING, item.name, item.refTable);
        OcrErrLog(MASTER_MISSING, item.name, item.refTable);
        OcrErrLog("\n");
        return Cancel(0, item);
    }
    std::string narrowed = Narrow(item.value);
    // An empty value is not searched for and counts as not found; OcrMasterMissing then decides
    // whether that stops the write.
    bool found = !narrowed.empty() && SearchEqual(m->handle, item.keyField, narrowed) == 0;
    if (found && item.fetchField[0] && item.writeField[0]) {
        if (db_fldidxq(m->handle, item.fetchField) < 0) {
            MsgReadInfo("",
                        "マスターファイル“%s”に、項目“%s”は存在しません。\n記入欄“%"
                        "s”の「参照マスター定義」を確認してください。",
                        item.refTable, item.fetchField, item.name);
            return Cancel(0, item);
        }
        return CopyFromMaster(m->handle, item.fetchField, item.writeField);
    }
    // With no column to fetch or to write, the look-up is a pure check that the value is
    // registered.
    if (found)
        return 0;
    int missing = OcrMasterMissing(item, item.refTable);
    if (missing != 0)
        return missing;
    // The value is not registered but the run goes on. The write column still needs a value, and
    // OcrCheckItem skips its item, so what was read in that item is stored from here.
    const OcrReadItem *writeItem = OcrItemNamed(item.writeField);
    if (writeItem && item.writeField[0] && SetColumn(g_ocrRun.outputTable, item.writeField, writeItem->value) != 0)
        return -1;
    return 0;
}

std::string ConvertValue(const OcrReadItem &item, const std::string &value)
{
    std::vector<char> field(item.convert.size() + 1);
    // A scanner of its own starts at the head of the table on each call and leaves a scan running
    // on s_shtCsv undisturbed.
    CsvScanner scanner;
    for (;;) {
        int r = CsvNextFieldOn(scanner, field.data(), 200, item.convert.c_str());
        char k[256], v[256];
        StrSplitNameValue(field.data(), k, sizeof k, v, sizeof v);
        // Compared before the end of the table is tested, so that the last pair is tried as well.
        // With "1=男,2=女" the value "2" gives "女", and "3", which has no pair, gives an empty text.
        if (strcmp(k, value.c_str()) == 0)
            return v;
        if (r < 0)
            return "";
    }
}

} // namespace

int ShtCsvNextField(char *dest, int maximum, const char *line) { return CsvNextFieldOn(s_shtCsv, dest, maximum, line); }
int ShtCsvReset() { return CsvResetOn(s_shtCsv); }

int OcrNameIsSound(const char *name)
{
    // A name as long as CTL_MASTER_SIZE is refused too, since a buffer of that size needs a byte
    // for the terminator.
    if (!name || !name[0] || strlen(name) >= CTL_MASTER_SIZE)
        return 0;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++)
        if (*p < 0x20 || *p == 0x7F)
            return 0;
    // A name must not begin with a half-width digit: "F2" can pass where "2F" is refused.
    return StrHasForbiddenChar(name) == 0 && !(name[0] >= '0' && name[0] <= '9') ? 1 : 0;
}

int OcrKeyNamesFile(const char *value)
{
    // An empty value fails, which lets the image functions use this same test to notice that no
    // key was settled. Two dots in a row are refused anywhere in the text, so the name cannot
    // climb to a parent folder.
    if (!value || !value[0] || strstr(value, ".."))
        return 0;
    for (const unsigned char *p = (const unsigned char *)value; *p; p++) {
        // A double-byte character is stepped over as a pair. In Shift-JIS a trail byte can equal a
        // backslash ("表" is 95 5C), and without this step such a key would be refused.
        if (StrIsLead(*p) && p[1]) {
            p++;
            continue;
        }
        if (*p < 0x20 || strchr("\\/:*?\"<>|", *p))
            return 0;
    }
    return 1;
}

int OcrAddMaster(const char *table, const char *columns)
{
    if (g_ocrMasters.count >= OCR_MASTERS) {
        MsgInfo("", "参照マスターの数が%dを越えています。“%s”以降は参照できません。", OCR_MASTERS, table);
        return -1;
    }
    // The entry is taken into the count and then filled. The handle of -1 marks it as not yet
    // open.
    OcrMaster &m = g_ocrMasters.masters[g_ocrMasters.count++];
    StrCopy(m.table, sizeof m.table, table);
    m.columns = columns;
    m.handle = -1;
    return 0;
}

namespace
{
// One context serves both scans: the screens are collected in full first, then fields is emptied
// and refilled for each screen in turn.
struct ScreenRows {
    std::vector<std::pair<std::string, std::string>> screens; // code, table
    std::vector<std::string> fields;
};
void TakeScreen(void *context, const char *const *values, int count)
{
    // A screen without a table name is passed over, and so is one whose code does not begin with
    // "0".
    if (count >= 2 && values[0][0] == '0' && values[1][0])
        ((ScreenRows *)context)->screens.emplace_back(values[0], values[1]);
}
void TakeField(void *context, const char *const *values, int count)
{
    if (count >= 1 && values[0][0])
        ((ScreenRows *)context)->fields.emplace_back(values[0]);
}
} // namespace

int OcrLoadMasterList(const char *folder, const char *database)
{
    // The open handles have to be closed before the count is set to 0, because OcrCloseMasters
    // finds them by that count.
    OcrCloseMasters();
    g_ocrMasters.count = 0;
    int screen = db_open(folder, database, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
    if (screen < 0)
        return -1;
    ScreenRows rows;
    int result = db_scanrows(screen, "select SCRCODE, SCRTBL from S_SCREEN order by SCRCODE", TakeScreen, &rows);
    for (size_t i = 0; result == 0 && i < rows.screens.size(); i++) {
        rows.fields.clear();
        std::string select =
            "select FLDNAME from S_FIELD where SCRCODE='" + Escape(rows.screens[i].first) + "' order by FLDCODE";
        result = db_scanrows(screen, select.c_str(), TakeField, &rows);
        std::string columns;
        // The column names are joined as "A,B,C", the form OcrFillFromMaster takes apart again.
        // Columns beyond OCR_MASTERS are left out.
        for (size_t f = 0; f < rows.fields.size() && f < (size_t)OCR_MASTERS; f++)
            columns += (f ? "," : "") + rows.fields[f];
        if (result == 0 && OcrAddMaster(rows.screens[i].second.c_str(), columns.c_str()) != 0)
            result = -1;
    }
    // Reached after a failed scan or a full list as well, so the definition table is closed on
    // each path once it was opened. The masters added before a failure stay listed.
    db_close(screen);
    return result;
}

int OcrOpenMasters()
{
    OcrCloseMasters();
    OcrRun &run = g_ocrRun;
    bool address = false;
    for (int i = 0; i < g_ocrSheet.count; i++) {
        OcrReadItem &item = g_ocrSheet.items[i];
        const char *names[] = {item.name, item.refTable, item.keyField, item.fetchField, item.writeField};
        // The item's own name is always checked. The other four matter when a master table is set,
        // and the write column (index 4) also for a postal item, which uses it without a master.
        for (int n = 0; n < 5; n++)
            if ((n == 0 || item.refTable[0] || (n == 4 && IsPostal(item))) && names[n][0] &&
                !OcrNameIsSound(names[n])) {
                MsgInfo("", "記入欄“%s”に定義されている名前“%s”には、記号・空白は使用できません。", item.name,
                        names[n]);
                return -1;
            }
        if (IsPostal(item) && item.writeField[0])
            address = true;
        if (!item.refTable[0])
            continue;
        OcrMaster *m = MasterOf(item.refTable);
        // A table missing from the screen definitions has no known columns, and OcrFillFromMaster
        // cannot work without them. With a key column the look-up names its columns itself, so
        // such a table is added below with an empty column list.
        if (!m && !HasMasterKey(item)) {
            MsgInfo("", MASTER_MISSING, item.name, item.refTable);
            return -1;
        }
        if (!m) {
            if (OcrAddMaster(item.refTable, "") != 0)
                return -1;
            m = MasterOf(item.refTable);
        }
        // Items sharing a master share its handle: the first one opens it. Handles opened before a
        // later failure stay in the list until OcrCloseMasters.
        if (m->handle < 0)
            m->handle = db_openx("", run.outputDb, m->table, run.outputKind, m->table, "", "");
        if (m->handle < 0) {
            MsgInfo("", MASTER_MISSING, item.name, item.refTable);
            return -1;
        }
    }
    if (address) {
        g_ocrMasters.addressTable = db_openx("", run.addressDb, ADDRESS_TABLE, run.addressKind, ADDRESS_TABLE, "", "");
        if (g_ocrMasters.addressTable < 0) {
            for (int i = 0; i < g_ocrSheet.count; i++)
                if (IsPostal(g_ocrSheet.items[i]) && g_ocrSheet.items[i].writeField[0]) {
                    MsgInfo("", MASTER_MISSING, g_ocrSheet.items[i].name, ADDRESS_TABLE);
                    break;
                }
            return -1;
        }
    }
    return 0;
}

void OcrCloseMasters()
{
    // Just the handles are given up; the tables and their columns stay listed, so OcrOpenMasters
    // can open them again without a new load. Calling this twice does no harm because each closed
    // handle is set to -1.
    for (int i = 0; i < g_ocrMasters.count; i++) {
        OcrMaster &m = g_ocrMasters.masters[i];
        if (m.handle >= 0)
            db_close(m.handle);
        m.handle = -1;
    }
    if (g_ocrMasters.addressTable >= 0)
        db_close(g_ocrMasters.addressTable);
    g_ocrMasters.addressTable = -1;
}

int OcrCheckMasterOutputs()
{
    for (int i = 0; i < g_ocrSheet.count; i++) {
        const OcrReadItem &item = g_ocrSheet.items[i];
        // Applies only when the default database kind is Jet: the column a master look-up writes
        // must also be an item of the sheet. The postal check in the next loop applies to every
        // kind.
        if (db_getdefkind() == DB_KIND_JET && item.refTable[0] && item.keyField[0] && item.fetchField[0] &&
            item.writeField[0] && !OcrItemNamed(item.writeField)) {
            MsgInfo("", "マスターファイル“%s”の“%s”を出力するフィールド“%s”がありません。", item.refTable,
                    item.fetchField, item.writeField);
            return -1;
        }
    }
    for (int i = 0; i < g_ocrSheet.count; i++) {
        const OcrReadItem &item = g_ocrSheet.items[i];
        if (!IsPostal(item))
            continue;
        if (!item.writeField[0]) {
            MsgInfo("",
                    "“全国住所データ”を参照する場合は、記入欄“%"
                    "s”の「参照マスター定義」で「書込データ項目」に、住所を出力する項目名を"
                    "入力してください。",
                    item.name);
            return -1;
        }
        if (!OcrItemNamed(item.writeField)) {
            MsgInfo("", "住所を出力するフィールド“%s”がありません。", item.writeField);
            return -1;
        }
    }
    return 0;
}

int OcrKeyCondition(const char *key)
{
    OcrRun &run = g_ocrRun;
    s_condition.clear();
    int table = run.outputTable;
    // Index columns with a value narrow the search and empty ones are left out. The key column is
    // skipped here because its value comes from the argument. With an index 年度 of 2024 and the key
    // 番号 of 15 the condition reads 年度='2024' and 番号='15', with the names quoted.
    for (int i = 0; i < run.indexCount; i++) {
        if (!run.index[i].value[0] || strcmp(run.index[i].name, run.keyName) == 0)
            continue;
        s_condition += Quote(table, run.index[i].name) + "='" + Escape(run.index[i].value) + "' and ";
    }
    s_condition += Quote(table, run.keyName) + "='" + Escape(key) + "'";
    return 0;
}

// The pointer belongs to the shared buffer and is good until OcrKeyCondition is next called, which
// the duplicate check and KeyRowStored also do.
const char *OcrKeyConditionText() { return s_condition.c_str(); }

static bool s_rowLineBegun = false; // the sheet being written began its row's PUT log line

// Clears the record and sets the index columns and the key for a new row; logs them in the PUT log.
static int StartNewRow(const char *keyName, const char *keyValue, bool log)
{
    OcrRun &run = g_ocrRun;
    // The record and the list of kept values are emptied together, so that the list again
    // describes exactly what the sheet put into the record.
    db_clear(run.outputTable);
    s_rowValues.clear();
    if (log) {
        OcrPutLog("◎ ");
        s_rowLineBegun = true;
    }
    for (int i = 0; i < run.indexCount; i++) {
        if (!run.index[i].value[0] || strcmp(run.index[i].name, keyName) == 0)
            continue;
        if (log)
            OcrPutLog("[%s] ", run.index[i].value);
        if (SetColumn(run.outputTable, run.index[i].name, run.index[i].value) != 0)
            return -1;
    }
    return SetColumn(run.outputTable, keyName, keyValue);
}

// OcrCheckDuplicate; a new row's PUT log line begun when `log`.
static int CheckDuplicate(int table, const char *keyName, const char *keyValue, OcrReadItem *item, bool log)
{
    OcrRun &run = g_ocrRun;
    OcrKeyCondition(keyValue);
    std::string order = Quote(table, keyName);
    // The search does more than test for the key: on success the record is the stored row, and the
    // values set afterwards change that row. On failure a cleared record is begun, to be inserted.
    if (db_wsearch(table, s_condition.c_str(), order.c_str()) != 0) {
        run.writeState = 1;
        return StartNewRow(keyName, keyValue, log);
    }
    s_rowValues.clear();
    // Rule 1 refuses a key that is already stored, and runError -1 tells this stop from the
    // others. Any other rule lets the sheet overwrite the row.
    if (run.duplicateRule == 1) {
        OcrErrLog("“%s”は、すでに登録されています。\n%s", keyValue, CANCELLED);
        char text[CTL_VALUE_SIZE + 128];
        // The status line holds 57 bytes: the words stay short enough to leave room for the key.
        snprintf(text, sizeof text, "“%s”は登録済み(書込みをキャンセルしました)", keyValue);
        FldSetText("OCRMSG", text);
        run.lastSound = "pipipi.wav";
        char sound[MAX_PATH];
        snprintf(sound, sizeof sound, "%s\\pipipi.wav", ScrProgramFolder());
        SndPlayWave(nullptr, sound); // MCI plays without waiting; no device, no sound
        run.runError = -1;
        StrCopy(run.failingItem, sizeof run.failingItem, item ? item->name : keyName);
        StrCopy(run.failingValue, sizeof run.failingValue, keyValue);
        return -1;
    }
    run.writeState = 0;
    // Kept beside writeState because writeState is reset for each side. The second side of a
    // two-sided sheet learns from pairFound that its row is already stored.
    run.pairFound = 1;
    return 0;
}

int OcrCheckDuplicate(int table, const char *keyName, const char *keyValue, OcrReadItem *item)
{
    return CheckDuplicate(table, keyName, keyValue, item, true);
}

namespace
{
void TakeFirstValue(void *context, const char *const *values, int count)
{
    std::string &last = *(std::string *)context;
    if (count >= 1 && last.empty())
        last = values[0];
}

// Whether the output table holds the row of the run's key, as the row's transaction sees it: 1, 0, or -1
// after the layer's message.
int KeyRowStored()
{
    int table = g_ocrRun.outputTable;
    char name[DB_NAME_SIZE] = "";
    db_tblname(table, name);
    OcrKeyCondition(g_ocrRun.keyValue);
    // Selecting the constant 1 gives a non-empty text for any row found, whatever its columns
    // hold. An empty result therefore means that there is no such row.
    std::string select = "select 1 from " + Quote(table, name) + " where " + s_condition + " limit 1", found;
    if (db_scanrows(table, select.c_str(), TakeFirstValue, &found) != 0)
        return -1;
    return found.empty() ? 0 : 1;
}
} // namespace

bool OcrKeyAfter(const char *a, const char *b)
{
    size_t la = strlen(a), lb = strlen(b);
    // The longer key counts as later and equal lengths are compared as text, so "10" comes after
    // "9", which a plain text comparison would reverse. Leading zeros count towards the length:
    // "009" comes after "10".
    return la != lb ? la > lb : strcmp(a, b) > 0;
}

int OcrLastKey(int table, std::string &last)
{
    OcrRun &run = g_ocrRun;
    last.clear();
    std::string key = Quote(table, run.keyName);
    // A row without a key (typed on a list screen) is no number: the server would sort it first.
    std::string where = " where " + key + " is not null";
    // The numbering runs separately for each set of index values: only rows agreeing with the
    // run's index columns are considered. When none is found, last stays empty and the result is
    // still that of the scan.
    for (int i = 0; i < run.indexCount; i++)
        if (run.index[i].value[0] && strcmp(run.index[i].name, run.keyName) != 0)
            where += " and " + Quote(table, run.index[i].name) + "='" + Escape(run.index[i].value) + "'";
    char name[DB_NAME_SIZE] = "";
    db_tblname(table, name);
    std::string select = "select " + key + " from " + Quote(table, name) + where + " order by " + key + " desc limit 1";
    return db_scanrows(table, select.c_str(), TakeFirstValue, &last);
}

int OcrTakeNextKey()
{
    OcrRun &run = g_ocrRun;
    int table = run.outputTable;
    if (table < 0 || !run.keyName[0])
        return 0;
    std::string last;
    if (OcrLastKey(table, last) != 0)
        return -1;
    // With no numbered row stored yet, the run keeps the number it was set to start with.
    if (last.empty())
        return 0;
    char after[sizeof run.nextNumber];
    if (OcrCodeAfter(last.c_str(), after, sizeof after) != 0)
        return -1;
    // The next number is only ever raised. If the code after the last stored key is "0121", a next
    // number of "0118" becomes "0121", while "0130" stays.
    if (OcrKeyAfter(after, run.nextNumber))
        StrCopy(run.nextNumber, sizeof run.nextNumber, after);
    return 0;
}

int OcrMasterMissing(OcrReadItem &item, const char *master)
{
    OcrRun &run = g_ocrRun;
    // Two rules apply. For a value that is filled in but not registered, masterError 1 stops the
    // write; for an empty value, continueOnError decides. Sub-mode 2 stops for neither. In every
    // case the item is flagged.
    if (!item.value.empty()) {
        OcrErrLog("“%s”の“%s”は、マスターファイル“%s”に登録されていません。\n", item.name, item.value.c_str(), master);
        item.errorText = std::string("Err：マスターファイル“") + master + "”に未登録";
        item.errorFlag = 1;
        if (run.subMode != 2 && item.masterError == 1) {
            StrCopy(run.failingMaster, sizeof run.failingMaster, master);
            return Cancel(-9, item);
        }
    } else {
        item.errorFlag = 1;
        if (run.subMode != 2 && run.continueOnError != 2) {
            StrCopy(run.failingMaster, sizeof run.failingMaster, master);
            return Cancel(-9, item);
        }
    }
    run.runError = 0;
    return 0;
}

int OcrFillFromMaster(OcrReadItem &item)
{
    OcrMaster *m = MasterOf(item.refTable);
    if (!m || m->handle < 0) {
        MsgReadInfo("", MASTER_MISSING, item.name, item.refTable);
        return -1;
    }
    std::vector<std::string> columns;
    // The scanner is shared, so it is reset before the scan and again after it for the next user.
    ShtCsvReset();
    char field[CTL_MASTER_SIZE];
    // A result above 0 means more columns follow. The field is added before that is tested, so the
    // last column is not lost.
    for (int r = 1; r > 0 && !m->columns.empty();) {
        r = ShtCsvNextField(field, CTL_MASTER_SIZE - 1, m->columns.c_str());
        columns.emplace_back(field);
    }
    ShtCsvReset();
    bool listed = false;
    for (const std::string &c : columns)
        listed = listed || c == item.name;
    if (!listed) {
        MsgReadInfo(
            "",
            "マスターファイル“%s”に、項目“%s”は存在しません。\n記入欄“%s”の「参照マスター定義」を確認してください。",
            item.refTable, item.name, item.name);
        return -1;
    }
    // A value not found in the master fills nothing and is no error here, unlike in LookUpMaster.
    if (SearchEqual(m->handle, item.name, Narrow(item.value)) != 0)
        return 0;
    // A column is copied only if the sheet has an item of that name and the opened table really
    // has the column. The item's own column is the search value and is left alone.
    for (const std::string &c : columns)
        if (c != item.name && OcrItemNamed(c.c_str()) && db_fldidxq(m->handle, c.c_str()) >= 0 &&
            CopyFromMaster(m->handle, c.c_str(), c.c_str()) != 0)
            return -1;
    return 0;
}

int OcrInsertPoint(char *dest, size_t size, const char *value, int d)
{
    if (!dest || size == 0)
        return -1;
    // A value that already has a point is copied unchanged but reported as -1. Without a point and
    // with d of 0 or less, the copy alone decides the result.
    if (strchr(value, '.') || d <= 0)
        return StrCopy(dest, size, value) == 0 && strchr(value, '.') == nullptr ? 0 : -1;
    std::string v = value;
    bool negative = !v.empty() && v[0] == '-';
    if (negative)
        v.erase(0, 1);
    // Pads with zeros until one digit stands before the point. With d = 2, "12345" becomes
    // "123.45"; "5" gets two zeros, "005", and becomes "0.05"; "-5" has its sign set aside first
    // and becomes "-0.05".
    if ((int)v.size() <= d)
        v.insert(0, (size_t)(d - (int)v.size() + 1), '0');
    v.insert(v.size() - (size_t)d, ".");
    if (negative)
        v.insert(0, "-");
    return StrCopy(dest, size, v.c_str());
}

std::string OcrStoredCheckValue(const OcrReadItem &checked, const std::string &boxes)
{
    // Works on a copy, so the caller's item keeps its value and marks. The steps follow those of
    // OcrCheckItem for a check field (narrowing, conversion, choice text), and a change to either
    // must be made in both to keep the results equal.
    OcrReadItem item = checked;
    OcrCheckValue(item, boxes);
    if (!item.fullWidth)
        item.value = Narrow(item.value);
    if (item.charKind != 3 && StrHasEqualSign(item.convert.c_str())) {
        std::string joined, narrowed = Narrow(item.value);
        // For a check field decimals is the number of marks allowed. When several are allowed each
        // mark is converted by itself: with "1=A,2=B,3=C" the value "13" becomes "AC". Looked up
        // whole, "13" would find no pair and come out empty.
        if (item.decimals > 1) {
            for (char c : narrowed)
                joined += ConvertValue(item, std::string(1, c));
        } else {
            joined = ConvertValue(item, narrowed);
        }
        item.value = joined;
    }
    if (OcrTakesChoiceText(item))
        item.value = OcrChosenText(item);
    return item.value;
}

int OcrCheckItem(OcrReadItem &item)
{
    OcrRun &run = g_ocrRun;
    int out = run.outputTable;
    if (WrittenByOther(item))
        return 0;
    // A column the table lacks is treated as text for now; SetColumn reports it when the value is
    // stored.
    int type = db_fldidxq(out, item.name) >= 0 ? db_fldtype(out, item.name) : DB_TEXT;
    bool key = IsKey(item);
    if (!item.fullWidth || IsNumericType(type))
        item.value = Narrow(item.value);
    // Postal code: the address of the code into the write column.
    if (IsPostal(item) && item.writeField[0]) {
        item.value = Narrow(item.value);
        // A value of three blanks and a hyphen is treated like an empty one and is not looked up.
        if (g_ocrMasters.addressTable >= 0 && item.value != "   -" && !item.value.empty() &&
            SearchEqual(g_ocrMasters.addressTable, "ZIPCODE", item.value) == 0) {
            std::string address = db_getstr(g_ocrMasters.addressTable, "ADDRESS");
            OcrReadItem *shown = OcrItemNamed(item.writeField);
            if (shown)
                shown->value = address;
            FldSetText(item.writeField, address.c_str());
        }
        // Stored whether or not the code was found. Without a hit the target still holds what was
        // read in it, and its own OcrCheckItem call stores nothing because this item writes it.
        const OcrReadItem *target = OcrItemNamed(item.writeField);
        if (target && SetColumn(out, item.writeField, target->value) != 0)
            return -1;
    }
    // The key is left out, so the value searched, stored and used in file names is the one that
    // was read.
    if (!key && item.charKind != 3 && StrHasEqualSign(item.convert.c_str())) {
        if (item.edit == 'C' && item.decimals > 1) {
            std::string joined, narrowed = Narrow(item.value);
            for (char c : narrowed)
                joined += ConvertValue(item, std::string(1, c));
            item.value = joined;
        } else {
            item.value = ConvertValue(item, Narrow(item.value));
        }
    }
    if (!key && HasMasterKey(item)) {
        int r = LookUpMaster(item);
        if (r != 0)
            return r;
    }
    if (key) {
        bool checked = run.page[0] && strcmp(run.page, "0001") == 0;
        // The key lock is taken before the key is numbered or searched for, so that the answer
        // still holds when the row is written. In the step KEY_BEFORE_LOCK, SettleKey takes the
        // lock later and checks again.
        if (checked && s_keyStep != KEY_BEFORE_LOCK && OcrLockKeys() != 0)
            return Cancel(0, item);
        // OcrTakeNextKey first moves the number past the last stored key. The number is used here
        // but not advanced; OcrWriteSheet does that after the write, so a sheet that stops before
        // then does not use it up.
        if (run.keyNumbering == 2) {
            if (OcrTakeNextKey() != 0)
                return Cancel(0, item);
            item.value = Widen(run.nextNumber);
        }
        item.value = Narrow(item.value);
        StrCopy(run.keyValue, sizeof run.keyValue, item.value.c_str());
        OcrErrLog("〔%s：%s〕\n", run.keyName, item.value.c_str());
        if (item.value.empty()) {
            OcrErrLog("　キー項目欄“%s”には、何も記入されていません。\n", item.name);
            return Cancel(-2, item);
        }
        if (!OcrKeyNamesFile(item.value.c_str())) {
            // The key names the row's image files: one that cannot name a file counts as unread.
            OcrErrLog("　キー項目欄“%s”の“%s”は、ファイル名に使えない文字を含んでいます。\n", item.name,
                      item.value.c_str());
            // With the key emptied, OcrKeyNamesFile refuses it again later, so no image is written
            // under this name.
            run.keyValue[0] = '\0';
            return Cancel(-2, item);
        }
        // Page "0001" alone chooses the row here. In the step KEY_AT_WRITE the search is left to
        // SettleKey, which compares with the stored rows once this call returns.
        if (checked && s_keyStep != KEY_AT_WRITE && OcrCheckDuplicate(out, item.name, item.value.c_str(), &item))
            return -1;
        // Must come after the duplicate check, because that clears the record or reads a stored
        // row into it, and the columns copied from the master would be lost.
        if (HasMasterKey(item)) {
            int r = LookUpMaster(item);
            if (r != 0)
                return r;
        }
    }
    if (item.required == 2 && item.value.empty()) {
        OcrErrLog("“%s”には、何も記入されていません。\n", item.name);
        item.errorText = "Err：記入必須欄が空白";
        item.errorFlag = 1;
        if (run.continueOnError != 2)
            return Cancel(-5, item);
    }
    if (!item.doubt.empty()) {
        // Stored as read (a doubtful character as its doubt mark), named here for correction.
        OcrErrLog("“%s”の“%s”は、読み取りが不確かです。（%s）\n", item.name, item.value.c_str(), item.doubt.c_str());
        item.errorText = "Err：読み取りが不確か（" + item.doubt + "）";
        item.errorFlag = 1;
    }
    if (item.edit == 'C') {
        // The boxes marked, as the reading recorded them ("*" and a 1 for each); a value of whole-width
        // characters holds two bytes for each.
        std::string narrowed = Narrow(item.value);
        // The recorded marks are the best count, and their leading "*" is not a box. Without them
        // a value of kind 3 has a "1" for each marked box, and any other value one character for
        // each: marks of "*101" count 2, and so does the value "13".
        int marked = !item.marks.empty()  ? (int)std::count(item.marks.begin() + 1, item.marks.end(), '1')
                     : item.charKind == 3 ? (int)std::count(narrowed.begin(), narrowed.end(), '1')
                                          : (int)narrowed.size();
        // Too many boxes marked: in doubt like a doubtful character, so that the list and the card mark it.
        std::string over;
        if (item.decimals > 0 && marked > item.decimals) {
            // A numeric column cannot hold "*", so there the value stays as read and just the
            // error flag and the doubt tell of it.
            if (!IsNumericType(type))
                item.value = "*";
            OcrErrLog("“%s”のチェック数が“%d”を越えました。\n", item.name, item.decimals);
            item.errorText = "Err：チェック数エラー";
            item.errorFlag = 1;
            over =
                "マークが多すぎます（" + std::to_string(marked) + "個、最大" + std::to_string(item.decimals) + "個）";
        } else if (Narrow(item.value) == "*") {
            over = "マークが多すぎます（選べるのは１つ）";
        }
        // The doubt was tested further up, so the reason added here does not replace the error
        // text of the count; it goes in front of any doubt the characters already had.
        if (!over.empty())
            item.doubt = item.doubt.empty() ? over : over + "、" + item.doubt;
    } else if (item.decimals > 0 && !item.value.empty()) {
        char pointed[CTL_VALUE_SIZE];
        // The point is put in before the limits are tested, so they apply to the real value:
        // "1234" with 2 decimals is tested and stored as "12.34".
        OcrInsertPoint(pointed, sizeof pointed, item.value.c_str(), item.decimals);
        item.value = pointed;
    }
    struct Limit {
        const char *text;
        int sign, error;
        const char *log, *shown;
    } limits[] = {
        {item.minText, -1, -3, "“%s”に“%s”に満たない値“%s”が記入されています。\n", "Err：“%s”に満たない値が記入"},
        {item.maxText, 1, -4, "“%s”に“%s”を越える値“%s”が記入されています。\n", "Err：“%s”を越える値が記入"}};
    for (const Limit &l : limits) {
        // An empty value is not tested unless the item is required; a required one is still tested
        // when the run goes on despite errors.
        if (!l.text[0] || (item.value.empty() && item.required != 2))
            continue;
        double compared;
        // As numbers, "9" lies below a minimum of "10" (the difference is -1). As texts, strcmp
        // puts "9" above "10", so text limits suit values of equal length. A value equal to its
        // limit passes both ways.
        if (IsNumericType(type) || DigitsOnly(item))
            compared = atof(Narrow(item.value).c_str()) - atof(l.text);
        else
            compared = strcmp(item.value.c_str(), l.text);
        if ((l.sign < 0 && compared >= 0) || (l.sign > 0 && compared <= 0))
            continue;
        OcrErrLog(l.log, item.name, l.text, item.value.c_str());
        char shown[128];
        snprintf(shown, sizeof shown, l.shown, l.text);
        item.errorText = shown;
        item.errorFlag = 1;
        if (run.continueOnError != 2) {
            StrCopy(run.failingLimit, sizeof run.failingLimit, l.text);
            return Cancel(l.error, item);
        }
        if (!IsNumericType(type))
            item.value = "*";
    }
    // Logged before the choice text replaces it, so the PUT log shows what the boxes gave, while
    // the column gets the text.
    OcrPutLog("%s ", item.value.c_str());
    if (OcrTakesChoiceText(item))
        item.value = OcrChosenText(item);
    if (SetColumn(out, item.name, item.value) != 0)
        return -1;
    return 0;
}

namespace
{
// The key item of a one-sided sheet settled under the key lock, just before its row's write: a key numbered
// by the program numbered now (its log lines put before the other items'), and the key checked again against
// what other desks committed since its item was checked. A row that came or went meanwhile, or one to be
// overwritten, is read afresh (held from the read to the write) and gets the sheet's values again. 0, or -1
// as OcrCheckItem.
int SettleKey(OcrReadItem &key)
{
    OcrRun &run = g_ocrRun;
    if (OcrLockKeys() != 0)
        return Cancel(0, key);
    if (run.keyNumbering == 2) {
        std::string put, err;
        // Takes the other items' lines out of the logs so that the key's lines are written first;
        // they are put back after the check, even when it failed.
        OcrTakeKeptLines(put, err);
        s_keyStep = KEY_AT_WRITE;
        int r = OcrCheckItem(key);
        s_keyStep = KEY_AT_ITEM;
        OcrErrLog("%s", err.c_str());
        OcrPutLog("%s", put.c_str());
        if (r != 0)
            return r;
    }
    int out = run.outputTable, stored = KeyRowStored();
    if (stored < 0)
        return -1;
    // The record was begun as a new row and no such row is stored, so it can be written as it
    // stands.
    if (stored == 0 && run.writeState == 1)
        return 0;
    std::vector<std::pair<std::string, std::string>> values;
    // Moved out before CheckDuplicate, which empties s_rowValues. SetColumn fills the list again
    // during the replay.
    values.swap(s_rowValues);
    if (stored == 1 && db_holdrow(out, run.keyName, run.keyValue) != 0)
        return -1;
    // Rule 1 can still refuse the sheet here when another desk stored the key in the meantime.
    // Logging is off because the sheet's PUT line has already been begun.
    if (CheckDuplicate(out, key.name, run.keyValue, &key, false) != 0)
        return -1;
    for (const auto &value : values)
        if (SetColumn(out, value.first.c_str(), value.second) != 0)
            return -1;
    return 0;
}

// The lines a sheet's logs kept for its numbered key, written however the sheet ends.
struct KeptLinesWritten {
    ~KeptLinesWritten()
    {
        std::string put, err;
        OcrTakeKeptLines(put, err);
        // Passed as an argument of "%s", so that a percent sign in a read value is not taken as a
        // format.
        OcrErrLog("%s", err.c_str());
        OcrPutLog("%s", put.c_str());
    }
};
} // namespace

bool OcrRowLineBegun() { return s_rowLineBegun; }

int OcrWriteSheet()
{
    OcrRun &run = g_ocrRun;
    bool twoSided = run.sides == 3 || run.sides == 4;
    bool continuous = run.readKind == 2;
    // The values used are -1 for no row chosen yet, 0 to overwrite the stored row, 1 to insert a
    // new one, and 2 for a front side whose record waits for its back.
    run.writeState = -1;
    run.failingItem[0] = run.failingValue[0] = '\0';
    s_rowLineBegun = false;
    if (twoSided && run.side == 1)
        run.pairFound = 0;
    if (run.outputTable < 0)
        return -1;
    bool secondPage = strcmp(run.page, "0002") == 0;
    if (secondPage && !continuous) {
        // The second page belongs to the row of the first. On a two-sided sheet the front does not
        // advance the number, so nextNumber is still the key its back has to use.
        if (run.keyNumbering == 2)
            StrCopy(run.keyValue, sizeof run.keyValue, run.nextNumber);
        if (!run.keyValue[0]) {
            run.runError = -12;
            return -1;
        }
        OcrKeyCondition(run.keyValue);
        std::string order = Quote(run.outputTable, run.keyName);
        if (db_wsearch(run.outputTable, s_condition.c_str(), order.c_str()) == 0) {
            run.writeState = 0;
        } else {
            run.writeState = 1;
            if (StartNewRow(run.keyName, run.keyValue, false) != 0)
                return -1;
        }
    }
    const char *sideText = "";
    if (twoSided && run.side >= 1)
        sideText = run.sides == 4 ? (run.side == 1 ? "１枚目" : "２枚目") : (run.side == 1 ? "表面" : "裏面");
    OcrPutLog("〔%s〕%s \n", run.sequence, sideText);
    OcrErrLog("〔%s〕%s \n", run.sequence, sideText);
    if (run.subMode == 6 || run.subMode == 7)
        OcrErrLog("%s\n", run.pageMessage);
    // The key item first, then the others in their order.
    OcrReadItem *keyItem = nullptr;
    for (int i = 0; i < g_ocrSheet.count; i++)
        if (OnPage(g_ocrSheet.items[i]) && IsKey(g_ocrSheet.items[i]))
            keyItem = &g_ocrSheet.items[i];
    // A continuous read takes the key lock for a one-sided sheet only just before its row's write, so that
    // desks writing one table wait on one another for no more than a write and its commit: a read key is
    // checked at its item and again under the lock, a key numbered by the program is numbered under it. A key
    // looked up in a master (which fills other items) or written by another item is settled at its item.
    bool settledAtWrite = keyItem && continuous && !twoSided && strcmp(run.page, "0001") == 0 &&
                          !HasMasterKey(*keyItem) && !WrittenByOther(*keyItem);
    KeptLinesWritten kept;
    if (keyItem) {
        int r;
        // The row is begun with an empty key, and the log lines of the following items are held
        // back until SettleKey knows the number. Its OcrCheckItem call then sets the key column.
        if (settledAtWrite && run.keyNumbering == 2) {
            run.writeState = 1;
            run.keyValue[0] = '\0';
            r = StartNewRow(run.keyName, "", true);
            OcrKeepLogLines();
        } else {
            s_keyStep = settledAtWrite ? KEY_BEFORE_LOCK : KEY_AT_ITEM;
            r = OcrCheckItem(*keyItem);
            s_keyStep = KEY_AT_ITEM;
        }
        if (r != 0) {
            OcrPutLog("\n");
            return r;
        }
    }
    for (int i = 0; i < g_ocrSheet.count; i++) {
        OcrReadItem &item = g_ocrSheet.items[i];
        if (!OnPage(item) || &item == keyItem)
            continue;
        int r = OcrCheckItem(item);
        if (r != 0) {
            OcrPutLog("\n");
            return r;
        }
    }
    // Runs after every item of the page has been checked, so a master's values replace what was
    // read in the items they fill.
    for (int i = 0; i < g_ocrSheet.count; i++) {
        OcrReadItem &item = g_ocrSheet.items[i];
        if (OnPage(item) && item.refTable[0] && !item.keyField[0] && OcrFillFromMaster(item) != 0)
            return -1;
    }
    if (settledAtWrite) {
        int r = SettleKey(*keyItem);
        if (r != 0) {
            OcrPutLog("\n");
            return r;
        }
    }
    // Has to follow the settling of the key, because the paths stored here contain run.keyValue.
    if (OcrSetCutOutColumns() != 0)
        return -1;
    // In a continuous read the front writes nothing and its values stay in the record. The back
    // then writes both sides at once, as an overwrite or a new row, depending on what the front's
    // key check found.
    if (continuous && twoSided)
        run.writeState = run.side == 1 ? 2 : run.pairFound ? 0 : 1;
    int table = run.outputTable;
    if (run.writeState == 1) {
        if (db_write(table) != 0)
            return -1;
    } else if (run.writeState == 0) {
        // One transaction: a failed overwrite leaves the stored row whole (inside a run's batch the failed
        // statement alone is undone).
        bool own = !OcrRunBatchOpen();
        if (own && db_begintran(table) != 0)
            return -1;
        if (db_rewrite(table) != 0) {
            if (own)
                (void)db_rollback(table);
            return -1;
        }
        if (own && db_commit(table) != 0)
            return -1;
        OcrErrLog(" 「%s」“%s”は、上書き修正しました。\n", run.keyName, run.keyValue);
    } else if (run.writeState != 2) {
        // No key item on this side chose between a new row and an overwrite.
        OcrErrLog("　キー項目“%s”が読み取られていませんので、書き込めません。\n%s", run.keyName, CANCELLED);
        return -1;
    }
    if (run.writeState != 2 && OcrSaveDoubts() != 0)
        return -1;
    // Advanced once the row is written. The front of a two-sided sheet leaves the number for its
    // back.
    if (run.keyNumbering == 2 && !(twoSided && run.side == 1))
        StrIncDigits(run.nextNumber);
    OcrPutLog("\n");
    return 0;
}

// ---- Images ----

std::string OcrCompareFolder()
{
    if (g_ocrRun.compareInData)
        return ShtDataFolder()[0] ? ShtDataFolder() : db_getdir();
    return ScrImageFolder();
}

std::string OcrCutOutFolder()
{
    // A configured folder takes precedence, then the data folder, then the database's.
    // OcrSetCutOutColumns and OcrWriteCutOuts both ask here, so the path in the row and the file
    // on disk agree.
    if (g_reading.cutImagePath[0])
        return g_reading.cutImagePath;
    return ShtDataFolder()[0] ? ShtDataFolder() : db_getdir();
}

namespace
{
struct CutOut {
    long x1, y1, x2, y2;
};
void TakeCutOut(void *context, const char *const *values, int count)
{
    if (count >= 4)
        ((std::vector<CutOut> *)context)
            ->push_back({atol(values[0]), atol(values[1]), atol(values[2]), atol(values[3])});
}
// The cut-out regions of a page in line order, read once for the items loaded.
std::vector<CutOut> s_cutOuts[2];
bool s_cutOutsRead[2];
std::vector<CutOut> CutOuts(const char *page)
{
    // Slot 1 is for page "0002"; any other page uses slot 0.
    int p = strcmp(page, "0002") == 0 ? 1 : 0;
    if (s_cutOutsRead[p])
        return s_cutOuts[p];
    std::vector<CutOut> &out = s_cutOuts[p];
    out.clear();
    int t = ShtOpenTable("TESK_LIN", "");
    if (t < 0)
        return out;
    char select[256];
    snprintf(select, sizeof select,
             "select LINX1, LINY1, LINX2, LINY2 from TESK_LIN where \"ＯＣＲコード\"='%s' and LINSIZE=99 and LINX1>0 "
             "and LINY1>0 order by LINCODE",
             page);
    // The list counts as read only after a successful scan, so a failed one is tried again at the
    // next call. OcrForgetCutOuts must be called when other items are loaded, or the old regions
    // would still be used.
    s_cutOutsRead[p] = db_scanrows(t, select, TakeCutOut, &out) == 0;
    db_close(t);
    return out;
}
// The second page continues the numbering of the first: with three regions on page "0001", the
// first on page "0002" is IMG04.
int CutOutNumberBase() { return strcmp(g_ocrRun.page, "0002") == 0 ? OcrCountCutOuts() : 0; }
} // namespace

void OcrForgetCutOuts() { s_cutOutsRead[0] = s_cutOutsRead[1] = false; }

void OcrLoadCutOuts()
{
    CutOuts("0001");
    CutOuts("0002");
}

int OcrCountCutOuts() { return (int)CutOuts("0001").size(); }

int OcrIsBlankCutOut(const char *file)
{
    // The width from the BMP's header (offset 18), the limit of the count.
    FILE *f = fopen(file, "rb");
    unsigned char header[26] = {};
    size_t n = f ? fread(header, 1, sizeof header, f) : 0;
    if (f)
        fclose(f);
    // A file that cannot be read or is no BMP counts as not blank, so it is not deleted.
    if (n < sizeof header || header[0] != 'B' || header[1] != 'M')
        return 0;
    // The width is stored with its lowest byte first: the bytes 80 02 00 00 give 640.
    int width = (int)(header[18] | header[19] << 8 | header[20] << 16 | (unsigned)header[21] << 24);
    long black = OcrCountBlackPixels(file, width);
    // Up to 120 black pixels still count as blank, which leaves room for specks. A negative count
    // is not taken as blank.
    return black >= 0 && black <= 120 ? -1 : 0;
}

int OcrSetCutOutColumns()
{
    OcrRun &run = g_ocrRun;
    std::vector<CutOut> cuts = CutOuts(run.page);
    int base = CutOutNumberBase();
    for (size_t i = 0; i < cuts.size(); i++) {
        char column[16], file[MAX_PATH];
        snprintf(column, sizeof column, "IMG%02d", base + (int)i + 1);
        if (db_fldidxq(run.outputTable, column) < 0) {
            MsgReadInfo("", "出力テーブル作成後に「イメージ切り取り」が定義されています。\nカード形式入力画面表示で、"
                            "「ｼｰﾄﾌｫｰﾏｯﾄをもとに再構築」にチェックして、〔実行〕を押してください。");
            return -1;
        }
        // The name must be built exactly as in OcrWriteCutOuts, which creates the file: the first
        // region of key 15 gives IMG_15_01.BMP.
        snprintf(file, sizeof file, "%s\\%s_%s_%02d.BMP", OcrCutOutFolder().c_str(), "IMG", run.keyValue,
                 base + (int)i + 1);
        if (SetColumn(run.outputTable, column, file) != 0)
            return -1;
    }
    return 0;
}

int OcrWriteCutOuts(IKIMAGE page)
{
    OcrRun &run = g_ocrRun;
    if (!OcrKeyNamesFile(run.keyValue))
        return -1;
    const OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    std::vector<CutOut> cuts = CutOuts(run.page);
    int base = CutOutNumberBase();
    s_blankCutOuts.clear();
    int result = 0;
    for (size_t i = 0; i < cuts.size(); i++) {
        int number = base + (int)i + 1;
        // Turns a layout position into a pixel of the scanned page: the sheet's shift is taken
        // off, the rest scaled and rounded, and the page's shift added. With v = 100, a sheet
        // shift of 10, 2 dots, a ratio of 1 and a page shift of 5 the result is 185.
        auto px = [&](long v) { return (int)((v - c.sheetShiftX) * c.dotsX * c.widthRatio + 0.5) + c.shiftX; };
        auto py = [&](long v) { return (int)((v - c.sheetShiftY) * c.dotsY * c.heightRatio + 0.5) + c.shiftY; };
        int x1 = px(cuts[i].x1), x2 = px(cuts[i].x2), y1 = py(cuts[i].y1), y2 = py(cuts[i].y2);
        char file[MAX_PATH];
        snprintf(file, sizeof file, "%s\\IMG_%s_%02d.BMP", OcrCutOutFolder().c_str(), run.keyValue, number);
        // A region that cannot be saved makes the final result -1, but the remaining regions are
        // still cut.
        if (ImgCutSave(page, x1, y1, x2 - x1, y2 - y1, file) != 0) {
            result = -1;
            continue;
        }
        ImgForget(file);
        if (run.dropBlankCutOuts == 1 && OcrIsBlankCutOut(file) == -1) {
            FilDelete(file);
            // The row already holds the path of the deleted file, so the number is remembered and
            // the column emptied below.
            s_blankCutOuts.push_back(number);
        }
    }
    bool twoSidedFront = (run.sides == 3 || run.sides == 4) && run.side == 1;
    bool firstOfSingle = run.readKind == 1 && strcmp(run.page, "0001") == 0 && (run.sides == 3 || run.sides == 4);
    if (s_blankCutOuts.empty() || twoSidedFront || firstOfSingle)
        return result;
    OcrKeyCondition(run.keyValue);
    int table = run.outputTable;
    std::string order = Quote(table, run.keyName);
    // The row is looked up again by its key, so that the rewrite changes the row this sheet
    // belongs to.
    if (db_wsearch(table, s_condition.c_str(), order.c_str()) != 0)
        return result;
    for (int number : s_blankCutOuts) {
        char column[16];
        snprintf(column, sizeof column, "IMG%02d", number);
        if (db_fldidxq(table, column) >= 0)
            db_setstr(table, column, "");
    }
    if (db_rewrite(table) != 0)
        return -1;
    return result;
}

int OcrWriteSnippets(IKIMAGE page, int mode)
{
    OcrRun &run = g_ocrRun;
    if (run.screenForm != 1 || mode != 1)
        return 0;
    if (!OcrKeyNamesFile(run.keyValue))
        return -1;
    const OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    int dpi = ShtScanDpi();
    // The margin and the spread grow with the scan resolution, so that the frame stays about
    // equally wide on paper. With a widen of 3 the base is 4 pixels, which makes a spread of 6 at
    // 300 dpi and 8 at 400.
    int margin = dpi == 300 ? 4 : dpi == 400 ? 6 : 3;
    int widen = g_ocrPage.widen >= 2 ? (g_ocrPage.widen - 1) * 2 : 0;
    int spread = dpi == 300 ? widen / 2 * 3 : dpi == 400 ? 2 * widen : widen;
    std::string folder = OcrCompareFolder();
    int result = 0;
    for (int i = 0; i < g_ocrSheet.count; i++) {
        const OcrReadItem &item = g_ocrSheet.items[i];
        // A key numbered by the program was not read from the sheet, so it gets no snippet.
        if (!OnPage(item) || (run.keyNumbering == 2 && IsKey(item)))
            continue;
        OcrItemGeometry g;
        if (!OcrItemRect(item, g, false) && item.edit != 'C')
            continue;
        double width;
        if (item.edit == 'C') {
            // The boxes in a row are rounded up: 7 boxes in 2 rows give 4. The width covers the
            // boxes and the gaps between them, so 4 boxes of 20 with gaps of 5 make 95. A negative
            // gap counts as 0.
            int perRow = item.arrayRows >= 1 && item.arrayOrder >= 2
                             ? std::max(1, (item.boxes + item.arrayRows - 1) / item.arrayRows)
                             : item.boxes;
            width = perRow * g.width + (perRow - 1) * std::max(0.0, g.gap);
        } else if (item.type == 'Z') {
            width = g.width;
        } else {
            width = item.boxes * g.width + (item.boxes - 1) * std::max(0.0, g.gap);
        }
        double y = g.y, height = g.height;
        // The margin is added above and below only; check fields keep their exact height.
        if (item.edit != 'C') {
            y -= margin;
            height += 2 * margin;
        }
        double x = g.x;
        if (spread && (item.type == 'F' || item.type == 'Z' || item.gap < 0)) {
            x -= spread;
            y -= spread;
            width += 2 * spread;
            height += 2 * spread;
        }
        char file[MAX_PATH];
        // The name is the key and the item's name, so reading the same key again replaces its
        // snippets.
        snprintf(file, sizeof file, "%s\\%s_%s.BMP", folder.c_str(), run.keyValue, item.name);
        if (ImgCutSave(page, (int)(x + 0.5), (int)(y + 0.5), (int)(width + 0.5), (int)(height + 0.5), file) != 0)
            result = -1;
        ImgForget(file);
    }
    (void)c;
    return result;
}
