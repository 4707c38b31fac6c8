// Import of CSV and text files into the list's table, and output of a code range as CSV, preview or print.
#include "entry/lst_csv.h"
#include "common/csv.h"
#include "common/dat.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/job.h"
#include "entry/lst.h"
#include "entry/lst_int.h"
#include "entry/lst_table.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "ocr/sht_state.h"
#include "ocr/sht_tables.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <set>
#include <cstring>

// Reads CSV or text into the list's table and writes a range of records as CSV, preview or print.
// For an import, LstImportText fills one ImportContext, loads and checks the file, asks the user,
// collects the stored codes and passes each record from LstCsvRecord to LstImportRecord, which
// builds an insert or update. For an output, LstOutputRange finds the first code and walks the
// table page by page between OutBegin and OutEnd. Both take their options from g_job and work on
// the list's own handle, so they finish by clearing the record buffer and resetting the list
// cursor.
bool LstCsvRecord(const char *text, size_t length, size_t *at, std::vector<std::string> &fields)
{
    fields.clear();
    size_t i = *at;
    // A line break at the very end of the text gives no extra empty record, because the next call
    // stops here.
    if (i >= length)
        return false;
    std::string field;
    bool quoted = false;
    for (;;) {
        // The end of the text closes the last field even without a line break or a closing quote.
        if (i >= length) {
            fields.push_back(field);
            break;
        }
        char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote: "a""b" gives a"b. This test must
            // come before the one for a closing quote.
            if (c == '"' && i + 1 < length && text[i + 1] == '"') {
                field += '"';
                i += 2;
            } else if (c == '"') {
                quoted = false;
                i++;
            } else {
                field += c;
                i++;
            }
            continue;
        }
        // A quote opens quoted mode at any position of a field, so ab"c,d" gives abc,d. Commas and
        // line breaks inside quotes belong to the value.
        if (c == '"') {
            quoted = true;
            i++;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
            i++;
        } else if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
            fields.push_back(field);
            // Both bytes go together; a remaining line feed would be read as a blank record of its
            // own.
            i += 2;
            break;
        } else if (c == '\n' || c == '\r') {
            fields.push_back(field);
            i++;
            break;
        } else {
            // Going byte by byte does not split Shift-JIS characters: their trail bytes start at
            // 0x40, above the comma, the quote and the line breaks.
            field += c;
            i++;
        }
    }
    *at = i;
    return true;
}

// ---- Import ----

// The whole file; 0, or -1 after the message (missing, locked, not a Shift-JIS text).
static int LstReadTextFile(const char *name, std::string &text)
{
    DWORD attributes = GetFileAttributesA(name);
    if (!name[0] || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”はありません。", name);
        return -1;
    }
    // Share mode 0 makes the open fail while another program holds the file open.
    HANDLE file = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”をオープンできません。", name);
        return -1;
    }
    DWORD high = 0, size = GetFileSize(file, &high);
    // The size must fit in the low DWORD, so a file of 4 GB or more is refused.
    bool ok = high == 0 && size != INVALID_FILE_SIZE;
    if (ok) {
        text.resize(size);
        DWORD got = 0;
        // An empty file counts as read and leaves the text empty; LstImportText reports that case
        // itself.
        ok = size == 0 || (ReadFile(file, &text[0], size, &got, nullptr) && got == size);
    }
    CloseHandle(file);
    // A text file holds no zero bytes; a UTF-8 mark or bytes that are no Shift-JIS would store garbage.
    bool text_ok = ok && text.find('\0') == std::string::npos;
    bool sjis = text_ok && !(text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
                             (unsigned char)text[2] == 0xBF);
    // MultiByteToWideChar returns 0 for a length of zero as well as for an error, so an empty text
    // must not reach it.
    if (sjis && !text.empty())
        sjis = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data(), (int)text.size(), nullptr, 0) > 0;
    if (!text_ok) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”をオープンできません。", name);
        return -1;
    }
    if (!sjis) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”はシフトJISのテキストではありません。", name);
        return -1;
    }
    return 0;
}

namespace
{
// The settings of one import run. LstImportContext fills them before the question is asked; after
// that only the set of stored codes changes.
struct ImportContext {
    int h = -1, kind = 0, key = 0;
    // codesInFile means that the first field of each record is its code; otherwise the codes are
    // counted up from a start value. ownTran means that the import begins and commits the
    // transaction itself.
    bool sql = false, serial = true, codesInFile = true, ownTran = false;
    const LstColumn *code = nullptr;
    int codeWidth = 0;
    char codeEdit = 0;
    char qtable[DB_QUOTED_SIZE] = "";
    // Empty, or a clause that already carries its own "where", since the update joins its code
    // test with "and" in that case.
    std::string where;
    std::vector<int> columns;     // data columns that take a field, in file order after the code
    std::set<std::string> stored; // codes of the list's selection, read once and kept up to date
};
} // namespace

static std::string LstQuote(const char *value)
{
    // Room for every byte doubled plus the terminator.
    std::vector<char> out(2 * strlen(value) + 1);
    if (DbEscapeLiteral(out.data(), out.size(), value) != 0)
        out[0] = '\0';
    return std::string("'") + out.data() + "'";
}

static std::string LstIdent(const ImportContext &c, const char *name)
{
    char quoted[DB_QUOTED_SIZE];
    if (DbQuoteIdent(quoted, sizeof quoted, c.kind, name) != 0)
        quoted[0] = '\0';
    return quoted;
}

// The grid part (edit letter, join, display-only) of a data column, or the column itself when not shown.
static const LstColumn *LstShownPart(int column)
{
    int g = LstGridOfColumn(column);
    const LstColumn *shown = g >= 0 ? LstVisibleAt(g) : nullptr;
    return shown ? shown : LstColumnAt(column);
}

static int LstFieldWidth(const LstColumn *d, int column)
{
    // The declared size wins, then the display width, then 20. A column with size 0 and display
    // width 8 takes 8 bytes.
    if (d->size > 0)
        return d->size;
    const LstColumn *shown = LstShownPart(column);
    return shown->displayWidth > 0 ? shown->displayWidth : 20;
}

static void LstPadField(std::string &value, char edit, int width)
{
    // An empty value stays empty instead of turning into a row of zeros or blanks.
    if (value.empty() || (int)value.size() >= width)
        return;
    // With width 5, "12" becomes "   12" for 'R' and "00012" for 'Z'.
    if (edit == 'R')
        value.insert(0, width - value.size(), ' ');
    else if (edit == 'Z')
        value.insert(0, width - value.size(), '0');
}

// The value as an SQL literal of the column's type.
static std::string LstSqlValue(int type, const std::string &value)
{
    char text[64];
    switch (type) {
    case DB_SHORT:
    case DB_LONG:
        // Parsing and printing again lets only a number into the statement: "12abc" gives 12, and
        // an empty field gives 0.
        snprintf(text, sizeof text, "%ld", atol(value.c_str()));
        return text;
    case DB_DOUBLE:
        // Fifteen significant digits keep a decimal as it was typed: 0.1 stays 0.1, where 17
        // digits would show the binary remainder.
        snprintf(text, sizeof text, "%.15g", atof(value.c_str()));
        return text;
    case DB_CHAR:
        return LstQuote(value.substr(0, 1).c_str());
    default:
        return LstQuote(value.c_str());
    }
}

static void LstValueIntoBuffer(int h, const LstColumn *d, const std::string &value)
{
    switch (d->valueType) {
    case DB_SHORT:
        db_setint(h, d->name, atoi(value.c_str()));
        break;
    case DB_LONG:
        db_setlong(h, d->name, atol(value.c_str()));
        break;
    case DB_DOUBLE:
        db_setdbl(h, d->name, atof(value.c_str()));
        break;
    case DB_CHAR:
        db_setchr(h, d->name, value.empty() ? ' ' : value[0]);
        break;
    default:
        db_setstr(h, d->name, value.c_str());
    }
}

static bool LstImportContext(ImportContext &c)
{
    c.h = LstHandle();
    c.key = LstKeyNumber();
    // The code is whichever data column stands behind the first grid column.
    c.code = LstColumnAt(LstMapGridColumn(0));
    char table[DB_NAME_SIZE];
    if (c.h <= 0 || !c.code || db_tblname(c.h, table) != 0)
        return false;
    c.kind = db_slotkind(c.h);
    // Statements rather than the positioned buffer: the list's row windows go stale as lines are added.
    c.sql = true;
    if (DbQuoteIdent(c.qtable, sizeof c.qtable, c.kind, table) != 0)
        return false;
    c.where = LstWhereClause();
    c.codeWidth = c.code->size > 0 ? c.code->size : LstGridColumnSize(0);
    const LstColumn *shown = LstVisibleAt(0);
    c.codeEdit = shown ? shown->edit : 0;
    c.serial = LstSerialNumbering() != 0;
    // Codes are generated only for a table with serial numbering, when g_job.codes is not 1 and
    // the edit mode is not 1. Without serial numbering the file must supply them.
    c.codesInFile = !c.serial || g_job.codes == 1 || g_lst.editMode == 1;
    for (int i = 0; i < LstColumnCount(); i++)
        if (LstColumnAt(i) != c.code)
            c.columns.push_back(i);
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    // When scrtrnFlag is set on the list's slot, the import neither begins nor commits a
    // transaction. A missing slot counts as not set.
    c.ownTran = !(s && s->scrtrnFlag);
    return true;
}

// The question before the import; the first generated code in `next`. true on the user's yes.
static bool LstImportQuestion(const ImportContext &c, char *next, size_t size)
{
    next[0] = '\0';
    // Without serial numbering the import only updates; LstImportRecord skips records whose code
    // is not stored.
    if (!c.serial)
        return MsgYesNo("", "このテーブルにはデータの追加登録はできません。\n対応するコード番号のデータのみ入力(修正)"
                            "します。") == IDYES;
    if (c.codesInFile)
        return MsgYesNo("", "対応するコード番号のデータが存在する場合は修正登録、\n存在しない場合は追加登録します。") ==
               IDYES;
    if (LstCurLast() != 0) {
        // No last record means an empty list, so numbering starts at 1 over the full code width.
        // For width 4 this prints 0 as "000" and appends "1", giving "0001".
        snprintf(next, size, "%0*d1", c.codeWidth > 1 ? c.codeWidth - 1 : 0, 0);
        // With width 1 the format above would still print its zero and give "01", one digit too
        // many.
        if (c.codeWidth <= 1)
            StrCopy(next, size, "1");
        return MsgYesNo("", "入力を開始しますか？　先頭コード“%s”", next) == IDYES;
    }
    StrCopy(next, size, LstCurCode());
    // A code such as "9999" has no successor of the same length. An empty code also meets this
    // test, as both lengths are 0.
    if (strspn(next, "9") == strlen(next)) {
        MsgInfo("", "%s“%s”の次のコードは、%d桁では付けられません。", c.code->title, next, (int)strlen(next));
        return false;
    }
    StrIncDigits(next);
    return MsgYesNo("", "すでにデータが存在します。追加登録しますか？\n　追加する先頭コード“%s”", next) == IDYES;
}

// The line of the record for messages: the raw text up to its end, without the line break.
static std::string LstLineText(const std::string &text, size_t start, size_t end)
{
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// One record written; 1 written, 0 skipped, -1 stop.
static int LstImportRecord(ImportContext &c, const std::vector<std::string> &fields, char *next,
                           const std::string &line)
{
    size_t f = 0;
    std::string code;
    if (c.codesInFile) {
        // f moves past the code, so the remaining fields line up with c.columns from its first
        // entry.
        code = fields[f++];
        StrTrim(&code[0], 0);
        // StrTrim works on the characters in place and cannot change the string's length;
        // assigning from c_str() cuts it at the new terminator. Without this the size check and
        // the look-up would still see the old length.
        code = code.c_str();
        if (code.empty())
            return 0;
        // The width is counted in bytes after trimming. A code that is too long stops the whole
        // import, while an empty one only skips its line.
        if ((int)code.size() > c.codeWidth) {
            MsgInfo("", "“%s”の桁数が%dを越えました。(%s)\n\n%s", c.code->name, c.codeWidth, code.c_str(),
                    line.c_str());
            return -1;
        }
        // Padding must come before the look-up in c.stored: with width 4, "12" in the file has to
        // find the stored "0012".
        if (c.codeEdit == 'Z')
            LstPadField(code, 'Z', c.codeWidth);
    } else {
        code = next;
    }
    JobShowProgress(code.c_str());
    // This check keeps c.columns[k] in range in the loop below. Fewer fields are allowed; the
    // columns left over do not appear in the statement.
    if (fields.size() - f > c.columns.size()) {
        MsgInfo("", "項目の数が%d個を越えました。\n\n%s", (int)(c.columns.size() + (c.codesInFile ? 1 : 0)),
                line.c_str());
        return -1;
    }
    // A generated code is not looked up and leads to an insert.
    bool exists = c.codesInFile && c.stored.count(code) > 0;
    if (!exists && !c.serial)
        return 0; // no adding to a table without serial numbering
    if (!exists) {
        db_clear(c.h);
        for (int i = 0; i < LstWhereCount(); i++)
            db_setstr(c.h, LstWhereColumn(i), LstWhereValue(i));
        db_setstr(c.h, c.code->name, code.c_str());
    }
    // For an insert, names and values are parallel lists. For an update, names holds whole
    // "column=value" pairs and values stays empty. Each entry ends in a comma, and the last one is
    // removed before the statement is put together.
    std::string names, values;
    if (!exists) {
        // A new row takes the fixed values of the list's selection, so it belongs to the rows the
        // list shows.
        for (int i = 0; i < LstWhereCount(); i++) {
            names += LstIdent(c, LstWhereColumn(i)) + ",";
            values += LstQuote(LstWhereValue(i)) + ",";
        }
        names += LstIdent(c, c.code->name) + ",";
        values += LstQuote(code.c_str()) + ",";
    }
    for (size_t k = 0; f < fields.size(); k++, f++) {
        int column = c.columns[k];
        const LstColumn *d = LstColumnAt(column);
        const LstColumn *shown = LstShownPart(column);
        std::string value = fields[f];
        int width = LstFieldWidth(d, column);
        // The width is checked before display-only columns are passed over, so an overlong value
        // stops the import there too.
        if ((int)value.size() > width) {
            MsgInfo("", "“%s”の桁数が%dを越えました。(%s)\n\n%s", d->name, width, value.c_str(), line.c_str());
            return -1;
        }
        // Display-only and joined columns are not written, but their field is still used up, so
        // the following fields keep their columns.
        if (shown->displayOnly || shown->join[0])
            continue;
        // Only text is padded; numbers are parsed again when the literal is built.
        if (d->valueType == DB_TEXT)
            LstPadField(value, shown->edit, width);
        if (!c.sql) {
            LstValueIntoBuffer(c.h, d, value);
        } else if (exists) {
            names +=
                LstIdent(c, d->name) + "=" + LstSqlValue(d->valueType, value) + ","; // SQLite takes no qualified target
        } else {
            names += LstIdent(c, d->name) + ",";
            values += LstSqlValue(d->valueType, value) + ",";
        }
    }
    // The code counts as used before the statement runs, so a line whose insert fails leaves a gap
    // in the numbering.
    if (!c.codesInFile)
        StrIncDigits(next);
    if (!c.sql)
        return (exists ? db_rewrite(c.h) : db_write(c.h)) == 0 ? 1 : -1;
    // Only an update can get here with nothing to set, for example a line that holds just a stored
    // code. It counts as written without a statement.
    if (names.empty())
        return 1;
    names.pop_back();
    if (!values.empty())
        values.pop_back();
    std::string sql;
    if (exists) {
        std::string test = std::string(c.qtable) + "." + LstIdent(c, c.code->name) + "=" + LstQuote(code.c_str());
        sql = std::string("update ") + c.qtable + " set " + names + (c.where.empty() ? " where " : c.where + " and ") +
              test;
    } else {
        sql = std::string("insert into ") + c.qtable + " (" + names + ") values (" + values + ")";
    }
    if (db_exec(c.h, sql.c_str()) != 0)
        return 0; // a failing statement skips the line
    // If the same code comes again later in the file, that line becomes an update rather than a
    // second insert.
    c.stored.insert(code);
    return 1;
}

// Returns the number of records written, 0 for an empty file, or -1 when the import is refused or
// cannot start. A stop in the middle still returns the count so far, so the caller knows that the
// table changed.
int LstImportText()
{
    ImportContext c;
    if (!LstImportContext(c))
        return -1;
    std::string text;
    if (LstReadTextFile(g_job.file, text) != 0)
        return -1;
    if (text.empty()) {
        MsgInfo("", "ﾃｷｽﾄﾌｧｲﾙ“%s”にはデータがありません。", g_job.file);
        return 0;
    }
    char next[LST_CODE_SIZE];
    if (!LstImportQuestion(c, next, sizeof next))
        return -1;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // One pass over the stored codes rather than a look-up per line.
    for (int rc = c.codesInFile ? LstCurFirst() : -1; rc == 0; rc = LstCurNext())
        c.stored.insert(LstCurCode());
    // When the transaction belongs to someone else this is true at once. If the import's own one
    // cannot be started, the loop does not run and the result is -1.
    bool began = !c.ownTran || db_begintran(c.h) == 0;
    int count = 0;
    std::vector<std::string> fields;
    // start moves in the loop header, so it also advances past blank lines and the range from
    // start to at is the raw text of the current record.
    for (size_t at = 0, start = 0; began && LstCsvRecord(text.data(), text.size(), &at, fields); start = at) {
        if (fields.size() == 1 && fields[0].empty())
            continue; // a blank line
        std::string line = LstLineText(text, start, at);
        int rc = LstImportRecord(c, fields, next, line);
        if (rc < 0)
            break;
        count += rc;
    }
    if (c.ownTran && began)
        db_commit(c.h); // what was written before a stop stays
    db_clear(c.h);
    LstCurReset();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return began ? count : -1;
}

// ---- Output of a code range ----

void LstPrintCell(int column, const char *value, int width)
{
    const LstColumn *d = LstColumnAt(column);
    const LstColumn *shown = d ? LstShownPart(column) : nullptr;
    char edit = shown ? shown->edit : 0, type = shown ? shown->type : 0;
    if (edit == 'I') {
        // The two extra columns match the blank printed on either side of a text cell, so images
        // line up with the other columns.
        RptCellImage(value, width + 2);
        return;
    }
    std::vector<char> cut(strlen(value) + 1);
    StrMid(cut.data(), value, 1, width);
    std::string text;
    char buffer[RPT_TEXT_SIZE];
    if (type == 'j') {
        text = NumIntText(atoi(cut.data()), width);
    } else if (type == 't') {
        text = NumCodeText((short)atoi(cut.data()), width);
    } else if (type == 'h') {
        double v = atof(cut.data());
        // The value -2 is a marker and prints as a dash instead of a number.
        if (v == -2)
            snprintf(buffer, sizeof buffer, "%*s", width, "－");
        else
            snprintf(buffer, sizeof buffer, "%*.*f", width, shown->decimals, NumRound(v, shown->decimals));
        text = buffer;
    } else if (edit == 'S') {
        // Centring covers the cell with its two margin columns, hence width + 2 and a terminator.
        // The final print for 'S' therefore adds no blanks of its own.
        std::vector<char> centred(width + 3 + cut.size());
        StrCenter(centred.data(), cut.data(), width + 2);
        text = centred.data();
    } else {
        snprintf(buffer, sizeof buffer, edit == 'R' ? "%*s" : "%-*s", width, cut.data());
        text = buffer;
    }
    if (edit == 'S')
        RptPrintf("%-*s", width + 2, text.c_str());
    else
        RptPrintf(" %s ", text.c_str());
}

// The value of a data column in the record buffer as text.
static std::string LstValueText(int h, const LstColumn *d, int decimals)
{
    char text[64];
    switch (d->valueType) {
    case DB_CHAR:
        text[0] = (char)db_getchr(h, d->name), text[1] = '\0';
        return text;
    case DB_SHORT:
        snprintf(text, sizeof text, "%d", db_getint(h, d->name));
        return text;
    case DB_LONG:
        snprintf(text, sizeof text, "%ld", db_getlong(h, d->name));
        return text;
    case DB_DOUBLE:
        snprintf(text, sizeof text, "%.*f", decimals, db_getdbl(h, d->name));
        return text;
    default:
        return db_getstr(h, d->name);
    }
}

// The customer-number items of the sheet whose output table the list shows (the sheet record's
// 商品番号項目 and up to four names of 顧客番号項目); none when no sheet stands behind the list.
struct LstCustomerItems {
    std::string product;
    std::vector<std::string> customers;
    std::vector<int> columns; // the data column of each customer name, -1 when the list shows none
};

// Table names compare without case only when they are all ASCII (a trail byte is no letter).
static bool LstSameTableName(const char *a, const char *b)
{
    if (strcmp(a, b) == 0)
        return true;
    for (const char *p : {a, b})
        for (; *p; p++)
            if ((unsigned char)*p >= 0x80)
                return false;
    return _stricmp(a, b) == 0;
}

static LstCustomerItems LstSheetCustomerItems()
{
    LstCustomerItems items;
    char table[DB_NAME_SIZE] = "";
    if (!g_shtDataDb[0] || db_tblname(LstHandle(), table) != 0)
        return items;
    int pap = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
    if (pap <= 0)
        return items;
    if (db_toppos(pap, "\"ＯＣＲコード\"") == 0 && LstSameTableName(db_getstr(pap, "テーブル"), table)) {
        char product[SHT_TEXT_SIZE], list[SHT_TEXT_SIZE], name[51];
        StrCopy(product, sizeof product, db_getstr(pap, "商品番号項目"));
        StrCopy(list, sizeof list, db_getstr(pap, "顧客番号項目"));
        StrTrim(product, 0);
        CsvScanner scanner;
        // An empty list skips the loop, and at most four names are taken. Since rc is tested only
        // in the loop header, the field read by the last call is still used.
        for (int rc = list[0] ? 1 : -1; rc > 0 && items.customers.size() < 4;) {
            rc = CsvNextFieldOn(scanner, name, sizeof name - 1, list);
            StrTrim(name, 0);
            if (name[0])
                items.customers.push_back(name);
        }
        // The items count only as a pair. An empty product therefore means that there are none,
        // which is what LstIsProductColumn tests.
        if (product[0] && !items.customers.empty())
            items.product = product;
        else
            items.customers.clear();
    }
    db_close(pap);
    // One entry per customer name in the same order, because the output indexes both vectors with
    // the same k.
    for (const std::string &name : items.customers)
        items.columns.push_back(LstFindColumn(name.c_str()));
    return items;
}

// Whether the column's name without its trailing digits is the product-number item.
static bool LstIsProductColumn(const LstCustomerItems &items, const char *name)
{
    if (items.product.empty())
        return false;
    // An item P matches the columns P, P1 and P12, but not P1A. A digit byte cannot be the second
    // half of a Shift-JIS character, so no character is cut apart.
    size_t n = strlen(name);
    while (n > 0 && name[n - 1] >= '0' && name[n - 1] <= '9')
        n--;
    return items.product.size() == n && strncmp(name, items.product.c_str(), n) == 0;
}

static int LstCellWidth(int column)
{
    const LstColumn *d = LstColumnAt(column);
    const LstColumn *shown = LstShownPart(column);
    if (shown->edit == 'I')
        return shown->displayWidth;
    // With display width 4, size 6 and a title of 10 bytes the cell is 6 wide, or 10 when
    // g_lst.reader is above 1.
    int width = std::max(shown->displayWidth, d->size);
    if (g_lst.reader > 1)
        width = std::max(width, (int)strlen(shown->title));
    return width;
}

int LstOutputRange(int mode, int *count)
{
    int written = 0;
    if (count)
        *count = 0;
    int h = LstHandle();
    const LstColumn *code = LstColumnAt(LstMapGridColumn(0));
    if (h <= 0 || !code)
        return -1;
    int key = LstKeyNumber();
    // The first code must exist, as this look-up also loads the first record of the output. The
    // last code only serves as a limit and need not be stored.
    if (db_keyeq(h, g_job.from, key) != 0) {
        const LstColumn *shown = LstVisibleAt(0);
        MsgInfo("", "%s“%s”は登録されていません。", shown ? shown->title : code->title, g_job.from);
        return -1;
    }
    // The smaller count keeps the index valid for both the record's fields and the list's columns.
    int columns = std::min(db_fldcount(h), LstColumnCount());
    // There is no return between a successful OutBegin and OutEnd; any new exit has to keep the
    // two paired.
    if (OutBegin(mode, mode == OUT_TEXTFILE ? g_job.file : "L") == 0)
        return -1;
    char today[32] = "";
    DatToday(today);
    bool csv = mode == OUT_TEXTFILE;
    // Only a file can leave out the code column; preview and print show it.
    bool skipCode = csv && g_lst.editMode != 1 && g_job.codes == 0;
    LstCustomerItems customer = csv ? LstSheetCustomerItems() : LstCustomerItems();
    int lines = g_prn.line > 0 ? g_prn.line : 50;
    bool done = false;
    char title[256] = "";
    if (ScrWindow(SCRW_LST))
        GetWindowTextA(ScrWindow(SCRW_LST), title, sizeof title);
    // Cancelling is checked once before each page, so a page that was started is finished. A file
    // is written in pages too.
    for (int page = 0; !done && OutAbortIfCancelled() == 0; page++) {
        // Preview and print repeat the headings on each page; a file gets them once at the top,
        // and only on request.
        if (!csv || (page == 0 && g_job.titles == 1)) {
            if (!csv && title[0]) {
                RptSetFrameStyle(0);
                RptPrintf("【%s】", title);
                RptPrintf(" %s", today);
                RptNextRow(1);
                RptMoveDown(2);
                RptSetFrameStyle(1);
            }
            for (int i = 0; i < columns; i++) {
                const LstColumn *d = LstColumnAt(i);
                const LstColumn *shown = LstShownPart(i);
                // The record loop below uses the same test. Both must agree, or the headings no
                // longer stand over their values.
                if (shown->listFlag == 1 || (skipCode && d == code))
                    continue;
                // The customer columns come directly before each product column, here and in the
                // record loop.
                if (LstIsProductColumn(customer, d->name))
                    for (size_t k = 0; k < customer.customers.size(); k++) { // the customer values' headings
                        const LstColumn *cd = LstColumnAt(customer.columns[k]);
                        RptCsvPrintf(1, " %s ", cd && cd->title[0] ? cd->title : customer.customers[k].c_str());
                    }
                int width = LstCellWidth(i);
                const char *heading = shown->title[0] ? shown->title : d->title[0] ? d->title : d->name;
                std::vector<char> cut(strlen(heading) + 1), centred(width + 3 + cut.size());
                StrMid(cut.data(), heading, 1, csv ? (int)strlen(heading) : width); // a file keeps whole names
                StrCenter(centred.data(), cut.data(), width + 2);
                RptPrintf("%-*s", width + 2, centred.data());
            }
            RptNextRow(1);
            RptMoveDown(2);
        }
        for (int n = 0; n < lines && !done; n++) {
            // The record's customer values, whichever column comes first.
            std::vector<std::string> remembered;
            for (size_t k = 0; k < customer.customers.size(); k++) {
                const LstColumn *cd = LstColumnAt(customer.columns[k]);
                const char *name = customer.customers[k].c_str();
                // A customer item that the list does not show is read from the record if the table
                // has such a field. Otherwise an empty value holds its place under the heading.
                remembered.push_back(cd ? LstValueText(h, cd, LstShownPart(customer.columns[k])->decimals)
                                     : db_fldtypeq(h, name) >= 0 ? db_tostr(h, name)
                                                                 : "");
            }
            for (int i = 0; i < columns; i++) {
                const LstColumn *d = LstColumnAt(i);
                const LstColumn *shown = LstShownPart(i);
                if (shown->listFlag == 1 || (skipCode && d == code))
                    continue;
                std::string value = LstValueText(h, d, shown->decimals);
                if (csv && LstIsProductColumn(customer, d->name))
                    for (const std::string &r : remembered)
                        RptCsvPrintf(1, " %s ", r.c_str());
                if (csv) {
                    bool text = d->valueType == DB_TEXT || d->valueType == DB_CHAR;
                    RptCsvPrintf(text && g_job.quotes == 1 ? 1 : 0, " %s ", value.c_str());
                    if (shown->listFlag == 2)
                        RptNextRow(0);
                    continue;
                }
                // For check columns decimals selects the mark: 1 prints as a circle when decimals
                // is 3 and as a dot otherwise. 2 is a dot, and other values are a cross.
                if (shown->type == 'c' || shown->type == 'C') {
                    int v = atoi(value.c_str());
                    value = v == 2 ? "●" : v == 1 ? (shown->decimals == 3 ? "○" : "●") : "×";
                }
                LstPrintCell(i, value.c_str(), LstCellWidth(i));
            }
            RptNextRow(1);
            // Leaves a gap after every tenth line of the page.
            if ((n + 1) % 10 == 0)
                RptMoveDown(1);
            // The progress call must come before the next read, which replaces the record in the
            // buffer.
            JobShowProgress(db_getstr(h, code->name));
            written++;
            // The last code itself is included. strcmp compares bytes, so the range relies on
            // codes of equal length: "10" sorts before "9".
            done = db_nread(h) != 0 || strcmp(db_getstr(h, code->name), g_job.to) > 0;
        }
        OutEndPage();
        // A preview ends after its first page.
        if (mode == OUT_PREVIEW)
            break;
    }
    // A cancelled output also ends here and returns 0, with the records written so far in count.
    OutEnd();
    db_clear(h);
    LstCurReset();
    if (count)
        *count = written;
    return 0;
}
