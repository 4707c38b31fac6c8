// The doubtful readings kept beside the output table and shown as marks on its input screens. Owns the
// doubts read last (one table at a time) and the key column they were read for.
#include "ocr/run/ocr_doubt.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst_marks.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_state.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace
{
const char *const CREATE_DOUBTS = "create table if not exists TESK_DBT (TBLNAME varchar(64), KEYCOL varchar(64), "
                                  "KEYVAL varchar(255), COLNAME varchar(64), REASON varchar(255))";
constexpr size_t REASON_BYTES = 254; // a reason cut at a character's end within the column

std::string s_table;                                              // the table whose doubts were read last
std::string s_keyColumn;                                          // its key column
std::map<std::string, std::map<std::string, std::string>> s_rows; // reason by item by key
bool s_keepTable = false;                                         // in a run: the doubt table found once stays
int s_tableOn = -1; // the output handle the doubt table was found or made on in this run, -1 when not yet
// In a run, the statements on s_tableOn by their SQL, prepared once: on the server a statement freed is a
// round trip of its own for every sheet.
std::map<std::string, int> s_kept;

void FreeKept()
{
    for (const auto &kept : s_kept)
        db_freeprep(kept.second);
    s_kept.clear();
}

// A statement prepared on the handle's connection (kept in a run), run with its values (and freed when not
// kept). 0, or -1 after the message.
int RunPrepared(int handle, const char *sql, const std::vector<std::string> &values)
{
    bool keep = s_keepTable && s_tableOn == handle;
    auto found = keep ? s_kept.find(sql) : s_kept.end();
    int statement = found != s_kept.end() ? found->second : db_prepare(handle, sql);
    if (statement < 0)
        return -1;
    if (keep)
        s_kept[sql] = statement;
    int rc = 0;
    for (size_t i = 0; i < values.size() && rc == 0; i++)
        rc = db_setparam(statement, (int)i + 1, DB_TEXT, values[i].c_str());
    if (rc == 0)
        rc = db_runprep(statement);
    if (!keep)
        db_freeprep(statement);
    return rc;
}

// The doubt table made in the handle's database when it is not there yet, on a statement of its own (the
// slot's cursor stays open). Made quietly, as a server notes one made before as a failure: the statements
// that follow report a table that is not there. 0, or -1 after the message.
int HaveDoubtTable(int handle)
{
    int statement = db_prepare(handle, CREATE_DOUBTS);
    if (statement < 0)
        return -1;
    (void)db_runprepq(statement);
    db_freeprep(statement);
    return 0;
}

std::string CutReason(const std::string &reason)
{
    if (reason.size() <= REASON_BYTES)
        return reason;
    size_t end = 0;
    for (size_t i = 0; i < reason.size();) {
        size_t next = i + (StrIsLead((unsigned char)reason[i]) ? 2 : 1);
        if (next > REASON_BYTES)
            break;
        end = i = next;
    }
    return reason.substr(0, end);
}

std::string Quoted(int handle, const char *name)
{
    char quoted[DB_QUOTED_SIZE];
    DbQuoteIdent(quoted, sizeof quoted, db_slotkind(handle), name);
    return quoted;
}

std::string Literal(const std::string &value)
{
    std::vector<char> out(value.size() * 2 + 3);
    if (DbEscapeLiteral(out.data(), out.size(), value.c_str()) != 0)
        return "''";
    return "'" + std::string(out.data()) + "'";
}

void TakeDoubt(void *, const char *const *values, int count)
{
    if (count < 4)
        return;
    s_keyColumn = values[0];
    s_rows[values[1]][values[2]] = values[3];
}

// ---- The marks of the input screens ----

// The output table the sheet record of the sheet database names, read there: a list or card over it knows its
// sheet however it was opened (from the start menu, over the definition file, as from the reading window,
// whose state holds the record once it has read it). Empty without a sheet database or a record; asked about
// every list, it says nothing and makes no table where there is none.
std::string SheetRecordTable()
{
    if (!ShtDataDb()[0] || db_dbexists(ShtDataFolder(), ShtDataDb(), ShtDataKind()) != 0)
        return "";
    int t = db_openx(ShtDataFolder(), ShtDataDb(), "TESK_PAP", ShtDataKind(), "TESKDATA", "TESK_PAP",
                     "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
    if (t < 0)
        return "";
    std::string table = db_toppos(t, "\"ＯＣＲコード\"") == 0 ? db_getstr(t, "テーブル") : "";
    db_close(t);
    table.erase(table.find_last_not_of(' ') + 1);
    return table;
}

bool Keeps(const char *, const char *table)
{
    if (!table || !table[0])
        return false;
    if (g_reading.outputTable[0] && _stricmp(table, g_reading.outputTable) == 0)
        return true;
    std::string named = SheetRecordTable();
    return !named.empty() && _stricmp(table, named.c_str()) == 0;
}

// The values each check question's column of the output table takes, read from the sheet when first asked
// after the list's marks were read (a sheet changed meanwhile is read again).
struct CheckColumn {
    std::string title;
    std::vector<std::string> choices; // what one mark in each box stores
    int most = 1;
};
std::string s_checkTable;
std::map<std::string, CheckColumn> s_checks; // by upper-cased column name

std::string Upper(const char *text)
{
    std::string out = text;
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return out;
}

void LoadChecks(const char *table)
{
    s_checkTable = table;
    s_checks.clear();
    std::vector<OcrReadItem> items;
    if (OcrLoadCheckItems(items) != 0)
        return;
    for (const OcrReadItem &item : items) {
        if (item.edit != 'C' || item.charKind == 3 || item.threshold == -1 || item.boxes < 1)
            continue;
        CheckColumn c;
        c.title = item.name;
        c.most = item.decimals > 1 ? item.decimals : 1;
        for (int b = 0; b < item.boxes; b++) {
            std::string boxes((size_t)item.boxes, ' ');
            boxes[(size_t)b] = '1';
            std::string value = OcrStoredCheckValue(item, boxes);
            if (!value.empty() && std::find(c.choices.begin(), c.choices.end(), value) == c.choices.end())
                c.choices.push_back(value);
        }
        if (!c.choices.empty())
            s_checks[Upper(item.name)] = c;
    }
}

// Whether the value is what marks of the column give: one choice, or with several marks allowed, choices of
// one character each in a row, each once.
bool Takes(const CheckColumn &c, const std::string &value)
{
    if (value.empty() || value == "*" || std::find(c.choices.begin(), c.choices.end(), value) != c.choices.end())
        return true;
    if (c.most < 2 || (int)value.size() > c.most)
        return false;
    for (size_t i = 0; i < value.size(); i++) {
        std::string one(1, value[i]);
        if (std::find(c.choices.begin(), c.choices.end(), one) == c.choices.end() || value.find(value[i]) != i)
            return false;
    }
    return true;
}

bool Load(int handle, const char *table)
{
    s_checkTable.clear();
    return OcrReadDoubts(handle, table) == 0 && !s_rows.empty();
}

const char *Refused(int, const char *table, const char *column, const char *value)
{
    if (!Keeps(nullptr, table))
        return nullptr;
    if (s_checkTable != table)
        LoadChecks(table);
    auto found = s_checks.find(Upper(column));
    if (found == s_checks.end())
        return nullptr;
    std::string typed = value;
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    const CheckColumn &c = found->second;
    if (Takes(c, typed))
        return nullptr;
    std::string choices;
    for (const std::string &choice : c.choices)
        choices += (choices.empty() ? "" : ",") + choice;
    static std::string message;
    message = "“" + c.title + "”には、選択肢の値（" + choices + "）" +
              (c.most > 1 ? "を" + std::to_string(c.most) + "つまで並べたもの" : "") + "のほかは入力できません。[" +
              typed + "]";
    return message.c_str();
}

const char *Reason(int handle, const char *column)
{
    if (s_keyColumn.empty() || db_fldidxq(handle, s_keyColumn.c_str()) < 0)
        return nullptr;
    return OcrDoubtReason(OcrDoubtKey(handle, s_keyColumn.c_str()), column);
}

std::string RowsCondition(int handle, const char *table)
{
    if (s_keyColumn.empty() || s_table != table)
        return "";
    // The key compared as text: a number column's key is kept as its number's text.
    return "cast(" + Quoted(handle, table) + "." + Quoted(handle, s_keyColumn.c_str()) + " as varchar(255)) in " +
           "(select KEYVAL from TESK_DBT where TBLNAME=" + Literal(table) + ")";
}

int Corrected(int handle, const char *table, const char *column)
{
    if (s_keyColumn.empty() || s_table != table)
        return 0;
    std::string key = OcrDoubtKey(handle, s_keyColumn.c_str());
    auto row = s_rows.find(key);
    if (row == s_rows.end() || row->second.erase(column) == 0)
        return 0;
    if (row->second.empty())
        s_rows.erase(row); // the row holds no doubt any more
    return RunPrepared(handle, "delete from TESK_DBT where TBLNAME=? and KEYVAL=? and COLNAME=?", {table, key, column});
}

int MarkedRows(const char *table)
{
    if (s_table != table)
        return -1;
    int rows = 0;
    for (const auto &row : s_rows)
        rows += row.second.empty() ? 0 : 1;
    return rows;
}

const LstMarkSource DOUBT_MARKS = {Keeps, Load, Reason, RowsCondition, Corrected, MarkedRows, Refused};
} // namespace

std::string OcrDoubtKey(int handle, const char *keyColumn)
{
    char text[64];
    switch (db_fldtype(handle, keyColumn)) {
    case DB_SHORT:
    case DB_LONG:
        snprintf(text, sizeof text, "%ld", db_getlong(handle, keyColumn));
        return text;
    case DB_DOUBLE:
        snprintf(text, sizeof text, "%.15g", db_getdbl(handle, keyColumn));
        return text;
    default:
        break;
    }
    std::string key = db_getstr(handle, keyColumn);
    key.erase(key.find_last_not_of(' ') + 1);
    return key;
}

int OcrSaveDoubts()
{
    OcrRun &run = g_ocrRun;
    int out = run.outputTable;
    if (out < 0)
        return -1;
    if (!run.keyName[0])
        return 0; // no key names the row: its doubts stay in the ERR log alone
    char named[DB_NAME_SIZE] = "";
    if (!g_reading.outputTable[0])
        db_tblname(out, named);
    const char *table = g_reading.outputTable[0] ? g_reading.outputTable : named;
    // Asked once a run: on the server the question is a round trip made while the key lock is held.
    if (!s_keepTable || s_tableOn != out) {
        FreeKept(); // statements kept are on the table found before
        if (HaveDoubtTable(out) != 0)
            return -1;
        s_tableOn = s_keepTable ? out : -1;
    }
    std::string key = OcrDoubtKey(out, run.keyName);
    bool twoSided = run.sides == 3 || run.sides == 4;
    bool withFront = run.readKind == 2 && twoSided && run.side == 2; // the front's items are written now
    // The row's earlier doubts go: all of them when every item of the sheet was read now, else those of
    // the items of this page.
    bool whole = !twoSided || withFront;
    if (whole && RunPrepared(out, "delete from TESK_DBT where TBLNAME=? and KEYVAL=?", {table, key}) != 0)
        return -1;
    for (int i = 0; i < g_ocrSheet.count; i++) {
        const OcrReadItem &item = g_ocrSheet.items[i];
        bool written = strcmp(item.page, run.page) == 0 || (withFront && strcmp(item.page, "0001") == 0);
        if (!written || !item.name[0])
            continue;
        if (!whole && RunPrepared(out, "delete from TESK_DBT where TBLNAME=? and KEYVAL=? and COLNAME=?",
                                  {table, key, item.name}) != 0)
            return -1;
        if (!item.doubt.empty() &&
            RunPrepared(out, "insert into TESK_DBT (TBLNAME, KEYCOL, KEYVAL, COLNAME, REASON) values (?,?,?,?,?)",
                        {table, run.keyName, key, item.name, CutReason(item.doubt)}) != 0)
            return -1;
    }
    return 0;
}

void OcrKeepDoubtTable(bool keep)
{
    FreeKept();
    s_keepTable = keep;
    s_tableOn = -1;
}

int OcrReadDoubts(int handle, const char *table)
{
    s_table = table;
    s_keyColumn.clear();
    s_rows.clear();
    if (HaveDoubtTable(handle) != 0)
        return -1;
    std::string select = "select KEYCOL, KEYVAL, COLNAME, REASON from TESK_DBT where TBLNAME=" + Literal(table);
    return db_scanrows(handle, select.c_str(), TakeDoubt, nullptr);
}

const char *OcrDoubtReason(const std::string &key, const char *item)
{
    auto row = s_rows.find(key);
    if (row == s_rows.end())
        return nullptr;
    auto found = row->second.find(item);
    return found == row->second.end() ? nullptr : found->second.c_str();
}

void OcrRegisterDoubtMarks() { LstSetMarkSource(&DOUBT_MARKS); }
