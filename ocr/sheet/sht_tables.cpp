// The sheet tables: their creation, the area-code families of TESK_FLD and the texts that continue over
// three columns. Where each table lives and its opening are part of the sheet view.
#include "ocr/sheet/sht_tables.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "ocr/sheet/sht_state.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int ShtCreateTables()
{
    static const char *const SECTIONS[] = {"TESK_PAP", "TESK_FLD", "TESK_LIN", "TESK_LST", "TESK_SMN", "TESK_HMK",
                                           "TESK_TMK", "TESK_IDX", "TESK_ORG", "TESK_SET", "TESK_MEM"};
    for (const char *section : SECTIONS) {
        int table = ShtOpenTable(section, "");
        if (table < 0)
            return -1;
        db_close(table);
    }
    return 0;
}

// ---- Area codes ----

// The number of a family's code ("T012" gives 12); -1 for a code outside the family's form.
static int ShtCodeNumber(const char *code, char family)
{
    if (code[0] != family || strlen(code) != 4)
        return -1;
    for (int i = 1; i < 4; i++)
        if (code[i] < '0' || code[i] > '9')
            return -1;
    return atoi(code + 1);
}

int ShtNextAreaCode(const char *page, char family, char *code)
{
    code[0] = '\0';
    char literal[2 * SHT_CODE_SIZE + 1];
    if (!strchr("0TB", family) || !family || DbEscapeLiteral(literal, sizeof literal, page) != 0) {
        MsgInfo("", "ＯＣＲコード“%s”は正しくありません。", page);
        return -1;
    }
    int table =
        ShtOpenTable("TESK_FLD", "select * from TESK_FLD where \"ＯＣＲコード\"='%s' and \"領域コード\" like '%c%%'",
                     literal, family);
    if (table < 0)
        return -1;
    // The codes read in ascending order: a code equal to the candidate moves it on; the first greater
    // code leaves a gap, which the candidate takes.
    int candidate = 1;
    for (int rc = db_toppos(table, "\"領域コード\""); rc == 0; rc = db_nread(table)) {
        int number = ShtCodeNumber(db_getstr(table, "領域コード"), family);
        if (number > candidate)
            break;
        if (number == candidate)
            candidate++;
    }
    db_close(table);
    if (candidate > SHT_FAMILY_LAST) {
        MsgError("", "領域コードが上限の“%c%03d”に達しています。\nこれ以上、項目を追加できません。", family,
                 SHT_FAMILY_LAST);
        return -1;
    }
    snprintf(code, SHT_CODE_SIZE, "%c%03d", family, candidate);
    return 0;
}

// ---- Texts over three columns ----

void ShtSplitText(const char *text, std::string pieces[3])
{
    for (int i = 0; i < 3; i++)
        pieces[i].clear();
    size_t length = strlen(text), start = 0;
    for (int i = 0; i < 3 && start < length; i++) {
        // Walk whole characters: a double-byte character that would end past the piece starts the next.
        size_t end = start;
        while (end < length) {
            size_t step = StrIsLead((unsigned char)text[end]) && end + 1 < length ? 2 : 1;
            if (end + step - start > (size_t)SHT_SPLIT_PIECE)
                break;
            end += step;
        }
        pieces[i].assign(text + start, end - start);
        start = end;
    }
}

// The names X２ and X３ of a column X.
static std::string ShtContinuation(const char *column, int n) { return std::string(column) + (n == 2 ? "２" : "３"); }

void ShtSetSplitText(int table, const char *column, const char *text)
{
    std::string pieces[3];
    ShtSplitText(text, pieces);
    db_setstr(table, column, pieces[0].c_str());
    db_setstr(table, ShtContinuation(column, 2).c_str(), pieces[1].c_str());
    db_setstr(table, ShtContinuation(column, 3).c_str(), pieces[2].c_str());
}

std::string ShtGetSplitText(int table, const char *column)
{
    std::string text = db_getstr(table, column);
    text += db_getstr(table, ShtContinuation(column, 2).c_str());
    text += db_getstr(table, ShtContinuation(column, 3).c_str());
    return text;
}

// ---- Rows read in one pass ----

int ShtRows::Column(const char *name) const
{
    for (size_t c = 0; c < names.size(); c++)
        if (names[c] == name)
            return (int)c;
    return -1;
}

static void ShtTakeNames(void *context, const char *const *names, int count)
{
    static_cast<ShtRows *>(context)->names.assign(names, names + count);
}

static void ShtTakeRow(void *context, const char *const *values, int count)
{
    static_cast<ShtRows *>(context)->rows.emplace_back(values, values + count);
}

// A slot on the sheet database through the table of section, opened on a SELECT of no rows: the open makes
// the table when it is missing, and a pass reads only what its own SELECT asks.
static int ShtOpenEmpty(const char *section)
{
    return ShtOpenTable(section, "select * from %s where 1=0", ShtTableOf(section));
}

int ShtReadRows(const std::vector<ShtQuery> &queries)
{
    if (queries.empty())
        return 0;
    int table = ShtOpenEmpty(queries[0].section);
    if (table < 0)
        return -1;
    int rc = 0;
    for (const ShtQuery &q : queries) {
        *q.rows = ShtRows();
        if (db_scannamed(table, q.select.c_str(), ShtTakeNames, ShtTakeRow, q.rows) == 0)
            continue;
        // A table that is missing fails without a word: it is made, as an open of its own would, and read.
        *q.rows = ShtRows();
        int own = ShtOpenEmpty(q.section);
        rc = own < 0 ? -1 : db_scannamed(own, q.select.c_str(), ShtTakeNames, ShtTakeRow, q.rows);
        if (own >= 0)
            db_close(own);
        if (rc != 0)
            break;
    }
    db_close(table);
    return rc == 0 ? 0 : -1;
}

std::string ShtRowSplitText(const ShtRows &rows, size_t row, const char *column)
{
    std::string text;
    for (int n = 1; n <= 3; n++) {
        int c = rows.Column(n == 1 ? column : ShtContinuation(column, n).c_str());
        if (c >= 0)
            text += rows.rows[row][c];
    }
    return text;
}
