// Record editing of the open list (see rec.h). Statements name the table and its columns quoted for the
// database kind and every value escaped; the assignments of an UPDATE name their columns unqualified, as
// both engines require. After a write the page is shown again from its first row's code, since a
// statement or a positioned write leaves the table's cursor elsewhere.
#include "entry/records/rec.h"
#include "entry/records/rec_tran.h"
#include "common/csv.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_marks.h"
#include "entry/records/lst_page.h"
#include "entry/records/lst_table.h"
#include "entry/fields/sel.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_keys.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The owner's notifications before a row is written and before a row is added.
constexpr UINT REC_ROWCHANGE = SCRM_LISTCHECKED;
constexpr UINT REC_ROWINSERT = SCRM_LISTROWCHECK;

static bool s_leftByClick;
void RecSetLeftByClick(bool click) { s_leftByClick = click; }
static bool s_keptNewCode;
bool RecKeptNewCode() { return s_keptNewCode; }

// What every operation needs of the open list.
struct RecList {
    int h = -1, kind = 0;
    bool sql = false; // SQL-text mode
    char qtable[DB_QUOTED_SIZE] = "";
    char qcode[DB_QUOTED_SIZE] = "";
    const LstColumn *code = nullptr; // the data column of visible column 0
    const char *title = "";          // column 0's title
    int width = 0;                   // digits of a code
    int keyGrid = 0;                 // the grid column of the key field: 0 or 1
    std::string where;               // the list's " where ..." or ""
};

static bool RecContext(RecList &c)
{
    c.h = LstHandle();
    c.code = LstColumnAt(LstMapGridColumn(0));
    const LstColumn *shown = LstVisibleAt(0);
    char table[DB_NAME_SIZE];
    if (c.h <= 0 || !c.code || !shown || db_tblname(c.h, table) != 0)
        return false;
    c.kind = db_slotkind(c.h);
    c.sql = LstJoined() || c.kind == DB_KIND_DBLIB;
    if (DbQuoteIdent(c.qtable, sizeof c.qtable, c.kind, table) != 0 ||
        DbQuoteIdent(c.qcode, sizeof c.qcode, c.kind, c.code->name) != 0)
        return false;
    c.title = shown->title;
    c.width = c.code->size > 0 ? c.code->size : LstGridColumnSize(0);
    const char *key = LstSlotKeyField(g_lst.slot);
    c.keyGrid = LstGridColumnCount() > 1 && key[0] && strcmp(LstCellName(1), key) == 0 ? 1 : 0;
    c.where = LstWhereClause();
    return true;
}

static std::string RecQuote(const char *value)
{
    std::vector<char> out(2 * strlen(value) + 1);
    if (DbEscapeLiteral(out.data(), out.size(), value) != 0)
        out[0] = '\0';
    return std::string("'") + out.data() + "'";
}

static std::string RecIdent(const RecList &c, const char *name)
{
    char quoted[DB_QUOTED_SIZE];
    if (DbQuoteIdent(quoted, sizeof quoted, c.kind, name) != 0)
        quoted[0] = '\0';
    return quoted;
}

// " where T.CODE='x'", or the list's condition " and T.CODE='x'".
static std::string RecCodeCondition(const RecList &c, const char *code)
{
    std::string test = std::string(c.qtable) + "." + c.qcode + "=" + RecQuote(code);
    return c.where.empty() ? " where " + test : c.where + " and " + test;
}

static bool RecExec(const RecList &c, const std::string &sql) { return db_exec(c.h, sql.c_str()) == 0; }

static void RecCode(int row, char *code, size_t size)
{
    FldGetTextN(LstCellName(0), row, code, size);
    StrTrim(code, 0); // a code of blanks only counts as empty
}

static const LstColumn *RecData(int g) { return LstColumnAt(LstMapGridColumn(g)); }

// Joined and display-only columns are shown, never written.
static bool RecWritable(int g)
{
    const LstColumn *shown = LstVisibleAt(g);
    return shown && RecData(g) && !shown->join[0] && !shown->displayOnly;
}

// The cell as an SQL value of its column's type.
static std::string RecValueText(int g, int row)
{
    const LstColumn *d = RecData(g);
    const char *cell = LstCellName(g);
    char text[CTL_VALUE_SIZE];
    switch (d ? d->valueType : DB_TEXT) {
    case DB_CHAR: {
        char ch[2] = {FldGetCharN(cell, row), '\0'};
        return RecQuote(ch);
    }
    case DB_SHORT:
        snprintf(text, sizeof text, "%d", FldGetIntN(cell, row));
        return text;
    case DB_LONG:
        snprintf(text, sizeof text, "%ld", FldGetLongN(cell, row));
        return text;
    case DB_DOUBLE:
        snprintf(text, sizeof text, "%f", FldGetDoubleN(cell, row));
        return text;
    default:
        FldGetTextN(cell, row, text, sizeof text);
        return RecQuote(text);
    }
}

static void RecWhereIntoBuffer(int h)
{
    for (int i = 0; i < LstWhereCount(); i++)
        db_setstr(h, LstWhereColumn(i), LstWhereValue(i));
}

void RecBuildSql(int row, int first, int last, std::string &columns, std::string &values, int mode)
{
    RecList c;
    columns.clear();
    values.clear();
    if (!RecContext(c))
        return;
    if (mode == 0) {
        for (int i = 0; i < LstWhereCount(); i++) {
            columns += RecIdent(c, LstWhereColumn(i)) + ",";
            values += RecQuote(LstWhereValue(i)) + ",";
        }
        RecWhereIntoBuffer(c.h);
    }
    for (int g = first; g <= last && g < LstGridColumnCount(); g++) {
        if (g < 0)
            continue;
        LstCellToRecord(row, g);
        if (!RecWritable(g))
            continue;
        std::string name = RecIdent(c, RecData(g)->name), value = RecValueText(g, row);
        if (mode == 0) {
            columns += name + ",";
            values += value + ",";
        } else {
            columns += name + "=" + value + ",";
        }
    }
    if (!columns.empty())
        columns.pop_back();
    if (!values.empty())
        values.pop_back();
}

// Every writable cell of the row into the record buffer (cursor mode).
static void RecRowIntoBuffer(int row, int first)
{
    for (int g = first; g < LstGridColumnCount(); g++)
        if (RecWritable(g))
            LstCellToRecord(row, g);
}

int RecLocateCode(const char *code)
{
    if (!code || !code[0])
        return -1;
    // Always positioned afresh: a write or statement since the last move leaves the table's cursor elsewhere.
    return LstCurSeek(code, true);
}

// The page again from row 1's code (the first page when row 1 is empty).
static void RecShowFrom(const char *topCode)
{
    if (topCode[0])
        LstSeek(topCode);
    else
        LstRefresh();
}

static void RecTopCode(char *code, size_t size) { RecCode(1, code, size); }

// The next code; a code of nines only has none at its width and is refused.
static int RecNextCode(const RecList &c, char *code)
{
    bool nines = code[0] != '\0';
    for (const char *p = code; *p; p++)
        nines = nines && *p == '9';
    if (nines) {
        MsgInfo("", "%s“%s”の次のコードは、%d桁では付けられません。", c.title, code, (int)strlen(code));
        return -1;
    }
    StrIncDigits(code);
    return 0;
}

// A new code: the last code in key order plus one, or in an empty list the one after the list's code
// before its first (1 at the code width by default).
static int RecNewCode(const RecList &c, char *code, size_t size)
{
    if (LstCurLast() == 0)
        StrCopy(code, size, LstCurCode());
    else if (LstCodeBefore()[0])
        StrCopy(code, size, LstCodeBefore());
    else
        snprintf(code, size, "%0*d", c.width, 0);
    return RecNextCode(c, code);
}

// The code of one record changed, by statement or through the buffer; 0 or -1.
static int RecSetCode(const RecList &c, const char *from, const char *to)
{
    if (c.sql)
        return RecExec(c, std::string("update ") + c.qtable + " set " + c.qcode + "=" + RecQuote(to) +
                              RecCodeCondition(c, from))
                   ? 0
                   : -1;
    if (RecLocateCode(from) != 0)
        return -1;
    db_setstr(c.h, c.code->name, to);
    return db_rewrite(c.h);
}

// The codes of the records from `from` on in key order (from excluded when `after`), while they are at most
// `to` (no bound when empty).
static std::vector<std::string> RecCodesFrom(const char *from, bool after, const char *to)
{
    std::vector<std::string> codes;
    int rc = from[0] ? LstCurSeek(from, false) : LstCurFirst();
    for (; rc == 0; rc = LstCurNext()) {
        const char *code = LstCurCode();
        if (after && strcmp(code, from) == 0)
            continue;
        if (to[0] && strcmp(code, to) > 0)
            break;
        codes.push_back(code);
    }
    return codes;
}

// Whether the list keeps one transaction open for its whole session, which the list's own ones join.
static bool RecSessionOpen()
{
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    return s && s->scrtrnFlag;
}

void RecTellChangedElsewhere(const char *codeTitle, const char *code, const char *field, const char *other,
                             const char *typed)
{
    MsgInfo("", "%s“%s”の「%s」は、他の端末で“%s”に修正されています。\n入力された“%s”は書き込みませんでした。",
            codeTitle, code, field, other, typed);
}

// ---- Checks ----

// The value against the limits of grid column g.
static int RecCheckRangeOf(int g, const char *given)
{
    const LstColumn *shown = LstVisibleAt(g);
    const LstColumn *d = RecData(g);
    if (!shown || !d)
        return 0;
    char value[CTL_VALUE_SIZE];
    StrCopy(value, sizeof value, given);
    int type = d->valueType;
    if (type == DB_TEXT)
        StrTrim(value, 1);
    auto below = [&](const char *limit) {
        switch (type) {
        case DB_TEXT:
            return value[0] && strcmp(value, limit) < 0;
        case DB_CHAR:
            return (unsigned char)value[0] < (unsigned char)limit[0];
        case DB_SHORT:
        case DB_LONG:
        case DB_DOUBLE:
            return atof(value) < atof(limit);
        default:
            return false;
        }
    };
    auto above = [&](const char *limit) {
        switch (type) {
        case DB_TEXT:
            return strcmp(value, limit) > 0;
        case DB_CHAR:
            return (unsigned char)value[0] > (unsigned char)limit[0];
        case DB_SHORT:
        case DB_LONG:
        case DB_DOUBLE:
            return atof(value) > atof(limit);
        default:
            return false;
        }
    };
    if (shown->minText[0] && below(shown->minText)) {
        MsgInfo("", "“%s”は、%s未満の値は入力できません。[%s]", shown->title, shown->minText, given);
        return -1;
    }
    if (shown->maxText[0] && above(shown->maxText)) {
        MsgInfo("", "“%s”は、%sを超える値は入力できません。[%s]", shown->title, shown->maxText, given);
        return -1;
    }
    if (type == DB_TEXT && RecRefuseOverlong(LstHandle(), d->name, shown->title, value) != 0)
        return -1;
    // A column that takes only certain values (a check question's choices) refuses the others.
    const LstBinding *b = LstBindingAt(g_lst.slot);
    return b ? LstRefuseValue(LstHandle(), b->table, d->name, value) : 0;
}

int RecRefuseOverlong(int handle, const char *column, const char *title, const char *text)
{
    int width = handle > 0 && db_fldtype(handle, column) == DB_TEXT ? db_fldlen(handle, column) : 0;
    return CtlRefuseOverlong(title, width, (int)strlen(text));
}

static int RecFocusGrid() { return LstFocusGrid(); }

int RecCheckRange(const char *value) { return RecCheckRangeOf(RecFocusGrid(), value); }

int RecCheckMaster(int column)
{
    const LstColumn *shown = LstVisibleAt(column);
    char value[CTL_VALUE_SIZE];
    FldGetText("/CUR", value, sizeof value);
    if (!shown || shown->returnCode == -1 || !value[0] || shown->candidate[0] != '#')
        return 0;
    // Token 1 names the master ("#database#table"), token 2 its key <n> or field {name}; "(" and a token
    // beginning with 1 from the fourth token on turn the check off.
    CsvScanner scan;
    static char tokens[4][401];
    char token[401], previous[401] = "";
    int n = 0, rc = 1;
    while (rc > 0 && n < 300) {
        rc = CsvNextFieldOn(scan, token, 400, shown->candidate);
        n++;
        if (n <= 2)
            StrCopy(tokens[n], sizeof tokens[n], token);
        if (n >= 5 && previous[0] == '(' && token[0] == '1')
            return 0;
        StrCopy(previous, sizeof previous, token);
    }
    const char *master = tokens[1], *key = tokens[2];
    if (n < 2 || (key[0] != '<' && key[0] != '{'))
        return 0;
    char database[DB_NAME_SIZE], table[DB_NAME_SIZE], where[300];
    FilPathSegment(database, master);
    FilTitle(table, master);
    SelGetWhere(table, where, sizeof where);
    int m =
        where[0] ? db_opendflt(database, table, "select * from %s %s", table, where) : db_opendflt(database, table, "");
    if (m <= 0)
        return -1; // the layer said why
    int found;
    if (key[0] == '<') {
        found = db_ksearch(m, value, atoi(key + 1));
    } else {
        char field[401];
        StrCopy(field, sizeof field, key + 1);
        if (char *end = strchr(field, '}'))
            *end = '\0';
        found = db_search(m, value, field);
    }
    db_close(m);
    if (found == 0)
        return 0;
    MsgInfo("", "コード“%s”は登録されていません。", value);
    FldClear("/CUR");
    return g_lst.editMode == 1 ? -1 : 0;
}

// ---- Taking a cell into the table ----

static int RecWriteSql(const RecList &c, int mode, int commitMode, int row, int g, const char *code)
{
    int first = g, last = g;
    if (commitMode == 2)
        last = g + (SelColumnCount() > 1 ? SelColumnCount() : 1) - 1;
    else if (mode == 0 && c.keyGrid != 0 && g > 0)
        first = g - 1;
    bool codeGiven = mode == 0 && g_lst.editMode != 1;
    if (codeGiven && first == 0)
        first = 1; // the code goes in as the prefix
    std::string columns, values;
    RecBuildSql(row, first, last, columns, values, mode);
    if (mode == 1) {
        if (columns.empty())
            return 0;
        return RecExec(c, std::string("update ") + c.qtable + " set " + columns + RecCodeCondition(c, code)) ? 0 : -1;
    }
    std::string prefixColumns, prefixValues;
    if (codeGiven) {
        prefixColumns = std::string(c.qcode) + (columns.empty() ? "" : ",");
        prefixValues = RecQuote(code) + (values.empty() ? "" : ",");
    }
    return RecExec(c, std::string("insert into ") + c.qtable + " (" + prefixColumns + columns + ") values (" +
                          prefixValues + values + ")")
               ? 0
               : -1;
}

// After a write in the key column: a record written before the last one shows its page from it.
static bool RecAfterWrite(const RecList &c, int g, const char *code)
{
    if (g != c.keyGrid || LstCurLast() != 0 || strcmp(LstCurCode(), code) <= 0)
        return false;
    LstSeek(code);
    char name[LST_COLNAME_SIZE + 4];
    snprintf(name, sizeof name, "%s01", LstCellName(g));
    FldSetFocus(name);
    return true;
}

static void RecNotify(UINT message)
{
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    LstNotify(s ? s->ownerWindow : nullptr, message, s ? s->callerKey : 0);
}

// A stored row's cell, shown as `shown` and now holding `typed`, whose stored value was changed elsewhere
// (another desk, another window) since it was shown: the stored value is put into the cell and returned in
// `other`, so that no correction is lost without a word. The row is positioned on its stored values.
static bool RecChangedElsewhere(int g, int row, const char *shown, const char *typed, std::string &other)
{
    if (g == 0 || !LstVisibleAt(g))
        return false;
    const char *cell = LstCellName(g);
    char stored[CTL_VALUE_SIZE];
    LstPutCell(LstHandle(), g, row);
    FldGetTextN(cell, row, stored, sizeof stored);
    if (strcmp(stored, shown) == 0 || strcmp(stored, typed) == 0) {
        FldSetTextN(cell, row, typed);
        return false;
    }
    other = stored;
    return true;
}

int RecCommitCell(int mode)
{
    s_keptNewCode = false;
    LstClearRowAnswers();
    RecList c;
    int g = RecFocusGrid(), row = FldNameNumber("/CUR");
    if (!RecContext(c) || g < 0 || g >= LstGridColumnCount() || row < 1 || LstReadOnly())
        return -1;
    bool leftByClick = s_leftByClick;
    s_leftByClick = false;
    const char *cell = LstCellName(g);
    char entry[CTL_VALUE_SIZE] = "", value[CTL_VALUE_SIZE], code[LST_CODE_SIZE], top[LST_CODE_SIZE];
    if (g == 0) {
        FldGetEntryValue(entry, sizeof entry);
        StrTrim(entry, 0);
    }
    RecTopCode(top, sizeof top);
    RecCode(row, code, sizeof code);
    FldGetTextN(cell, row, value, sizeof value);
    if (!LstSerialNumbering() && !code[0]) {
        MessageBeep(MB_OK);
        FldClearN(cell, row);
        return -1;
    }
    char known[CTL_VALUE_SIZE]; // what the cell showed before the typing
    FldGetEntryValue(known, sizeof known);
    if (RecCheckRangeOf(g, value) != 0) {
        // The cell shows again what it held before the typing, and still counts as entered with it: the box's
        // closing focused it anew, and a value known at this desk must not look changed elsewhere.
        FldSetTextN(cell, row, known);
        CtlSetEntryValue(known);
        if (HWND box = ScrCurSlot().editBox)
            CtlCaretAfterText(box); // as when the cell takes the focus
        return -1;
    }
    RecNotify(REC_ROWCHANGE);
    if (LstEditRefused())
        return -1;
    bool given = false, isKey = g == c.keyGrid;
    if (g_lst.editMode != 1 && !code[0]) {
        if (RecNewCode(c, code, sizeof code) != 0) {
            LstRestoreTop();
            FldClearN(cell, row);
            return -1;
        }
        FldSetTextN(LstCellName(0), row, code);
        given = isKey = true;
    }
    if (!code[0]) {
        MessageBeep(MB_OK);
        FldSetTextN(cell, row, entry);
        return -1;
    }
    if (g == 0 && entry[0] && strcmp(entry, code) == 0)
        return 0; // the code was typed again as it was
    if (g == 0 || (isKey && (given || RecLocateCode(code) != 0))) {
        // A new row, or its code being typed.
        if (c.code->edit == 'Z' || LstVisibleAt(0)->edit == 'Z') {
            int length = (int)strlen(code);
            if (length < c.width && c.width < LST_CODE_SIZE) {
                std::string padded = std::string(c.width - length, '0') + code;
                StrCopy(code, sizeof code, padded.c_str());
            }
            FldSetTextN(LstCellName(0), row, code);
        }
        if (mode == 1 && leftByClick && !given) {
            if (entry[0]) {
                FldClearN(cell, row);
                return -1;
            }
            // A new code is taken only when its cell is left by a key: it stays in its cell, and the user is
            // told, so that the row is not lost without a word.
            MsgInfo("", "%s“%s”は、まだ登録されていません。\nEnterキーを押すと登録されます。", c.title, code);
            CtlSetEntryValue(entry); // the box's closing focused the cell anew: it is still a typed new code
            CtlMarkChanged();
            s_keptNewCode = true;
            return -1;
        }
        if (c.keyGrid != 0 && g == 0)
            return -1;
        if (entry[0]) {
            if (mode == 2 && RecLocateCode(entry) == 0)
                LstFillRow(row);
            MsgInfo("", "%sの変更はできません。(%s)", c.title, entry);
            FldSetTextN(LstCellName(0), row, entry);
            LstRestoreTop();
            return -1;
        }
        if (!given && RecLocateCode(code) == 0) {
            MsgInfo("", "%s“%s”はすでに登録されています。", c.title, code);
            LstClearRow(row);
            LstRestoreTop();
            return -1;
        }
        LstClearRowAnswers();
        RecNotify(REC_ROWINSERT);
        if (mode == 1 && LstVisibleAt(g)->candidate[0] && RecCheckMaster(g) != 0) {
            LstRestoreTop();
            return -1;
        }
        if (LstInsertSkipped()) {
            LstClearRow(row);
            LstRestoreTop();
            return -1;
        }
        db_clear(c.h);
        int rc;
        if (c.sql) {
            rc = RecWriteSql(c, 0, mode, row, g, code);
        } else {
            db_setstr(c.h, c.code->name, code);
            LstCellToRecord(row, g);
            RecWhereIntoBuffer(c.h);
            rc = db_write(c.h);
        }
        if (rc != 0) {
            LstRestoreTop();
            return -1;
        }
        LstMarkChanged();
        if (!RecAfterWrite(c, g, code))
            RecShowFrom(row == 1 ? code : top);
        return 1;
    }
    if (mode == 1 && LstVisibleAt(g)->candidate[0] && RecCheckMaster(g) != 0) {
        LstRestoreTop();
        return -1;
    }
    // The row is held from its fresh read to the write, so that another desk's write cannot fall between
    // the check below and this one; the hold ends before any message.
    RecTransaction held(c.h, RecSessionOpen());
    if (!held.Began() || db_holdrow(c.h, c.code->name, code) != 0) {
        held.End(false);
        LstRestoreTop();
        return -1;
    }
    if (RecLocateCode(code) != 0) {
        held.End(false);
        MsgInfo("", "%s“%s”を検索できません。", c.title, code);
        LstRestoreTop();
        return -1;
    }
    std::string other;
    char entered[CTL_VALUE_SIZE];
    FldGetEntryValue(entered, sizeof entered);
    if (RecChangedElsewhere(g, row, entered, value, other)) {
        held.End(false);
        RecTellChangedElsewhere(c.title, code, LstVisibleAt(g)->title, other.c_str(), value);
        return -1;
    }
    int rc;
    if (c.sql) {
        rc = RecWriteSql(c, 1, mode, row, g, code);
    } else {
        if (!RecWritable(g)) {
            LstRestoreTop();
            return 0;
        }
        LstCellToRecord(row, g);
        rc = db_rewrite(c.h);
    }
    if (held.End(rc == 0) != 0) {
        LstRestoreTop();
        return -1;
    }
    LstMarkChanged();
    CtlSetEntryValue(value); // the value saved here is the cell's known one, should the focus stay on it
    if (const LstColumn *data = RecData(g))
        LstMarkCorrected(c.h, data->name); // the value typed over a doubtful reading stands
    if (!RecAfterWrite(c, g, code))
        RecShowFrom(top);
    return 2;
}

int RecCommitChanged()
{
    int g = RecFocusGrid(), row = FldNameNumber("/CUR");
    int rc = RecCommitCell(2);
    if (g == 0)
        FldSetFocus("/NEXT");
    int count = SelColumnCount() > 1 ? SelColumnCount() : 1;
    for (int k = g; k < g + count && k < LstGridColumnCount(); k++) {
        const LstColumn *shown = LstVisibleAt(k);
        if (shown && !shown->state)
            LstCellToRecord(row, k);
    }
    return rc;
}

int RecUpdateRow()
{
    RecList c;
    int row = FldNameNumber("/CUR");
    char code[LST_CODE_SIZE], top[LST_CODE_SIZE];
    if (!RecContext(c) || row < 1)
        return -1;
    RecCode(row, code, sizeof code);
    RecTopCode(top, sizeof top);
    if (!code[0])
        return -1;
    // As a cell's write: the row held from its fresh read to the write. A cell changed elsewhere since it was
    // shown keeps the other value when it was left alone here (the focused cell is the one changed); changed
    // here too, the row is refused with the cell's message.
    RecTransaction held(c.h, RecSessionOpen());
    if (!held.Began() || db_holdrow(c.h, c.code->name, code) != 0 || RecLocateCode(code) != 0) {
        held.End(false);
        return -1;
    }
    struct Refusal {
        int g;
        std::string other, typed;
    };
    std::vector<Refusal> refused;
    int focus = RecFocusGrid();
    for (int g = 1; g < LstGridColumnCount(); g++) {
        if (!RecWritable(g))
            continue;
        char typed[CTL_VALUE_SIZE], shown[CTL_VALUE_SIZE];
        FldGetTextN(LstCellName(g), row, typed, sizeof typed);
        if (g == focus)
            FldGetEntryValue(shown, sizeof shown);
        else
            StrCopy(shown, sizeof shown, typed);
        std::string other;
        if (RecChangedElsewhere(g, row, shown, typed, other) && strcmp(typed, shown) != 0)
            refused.push_back({g, other, typed});
    }
    if (!refused.empty()) {
        held.End(false);
        for (const Refusal &r : refused) {
            if (r.g == focus)
                CtlSetEntryValue(r.other.c_str()); // shown now: typed over, it is written
            RecTellChangedElsewhere(c.title, code, LstVisibleAt(r.g)->title, r.other.c_str(), r.typed.c_str());
        }
        return -1;
    }
    int rc;
    if (c.sql) {
        std::string columns, values;
        RecBuildSql(row, 0, LstGridColumnCount() - 1, columns, values, 1);
        rc = RecExec(c, std::string("update ") + c.qtable + " set " + columns + RecCodeCondition(c, code)) ? 0 : -1;
    } else {
        RecRowIntoBuffer(row, 0);
        RecWhereIntoBuffer(c.h);
        rc = db_rewrite(c.h);
    }
    if (held.End(rc == 0) != 0)
        rc = -1;
    if (rc == 0)
        LstMarkChanged();
    RecShowFrom(top);
    return rc;
}

// ---- Rows ----

// The code a copy adds below the source code; -1 after the message.
static int RecCopyCode(const RecList &c, char *code)
{
    size_t length = strlen(code);
    if (length == 1) {
        if (code[0] > 'y') {
            MsgInfo("", "コード“z”以上の文字は複写できません。");
            return -1;
        }
        code[0] = code[0] == '9' ? 'A' : code[0] == 'Z' ? 'a' : (char)(code[0] + 1);
        return 0;
    }
    if (length == 2 && strcmp(code, "99") >= 0) {
        MsgInfo("", "コード“99”以上の文字は複写できません。");
        return -1;
    }
    return RecNextCode(c, code);
}

int RecCopyRow()
{
    RecList c;
    int row = FldNameNumber("/CUR"), g = RecFocusGrid();
    if (!RecContext(c) || row <= 1)
        return 0;
    char target[LST_CODE_SIZE], source[LST_CODE_SIZE], top[LST_CODE_SIZE];
    RecCode(row, target, sizeof target);
    RecCode(row - 1, source, sizeof source);
    RecTopCode(top, sizeof top);
    if (!source[0])
        return 0;
    bool add = !(target[0] && RecLocateCode(target) == 0);
    if (!add) {
        if (MsgYesNo("", "%s“%s”を複写します。", c.title, source) != IDYES) {
            LstRestoreTop();
            return -1;
        }
    } else {
        // A row without a stored record takes the code after the source's.
        StrCopy(target, sizeof target, source);
        if (RecCopyCode(c, target) != 0) {
            LstRestoreTop();
            return -1;
        }
        if (RecLocateCode(target) == 0) {
            MsgInfo("", "%s“%s”はすでに登録されています。", c.title, target);
            LstRestoreTop();
            return -1;
        }
        FldSetTextN(LstCellName(0), row, target);
    }
    for (int k = 1; k < LstGridColumnCount(); k++)
        FldCopyN(LstCellName(k), row, LstCellName(k), row - 1);
    int rc;
    if (c.sql) {
        std::string columns, values;
        if (add) {
            db_clear(c.h);
            RecBuildSql(row, 0, LstGridColumnCount() - 1, columns, values, 0);
            rc = RecExec(c, std::string("insert into ") + c.qtable + " (" + columns + ") values (" + values + ")");
        } else {
            RecBuildSql(row, 1, LstGridColumnCount() - 1, columns, values, 1);
            rc = columns.empty() ||
                 RecExec(c, std::string("update ") + c.qtable + " set " + columns + RecCodeCondition(c, target));
        }
        rc = rc ? 0 : -1;
    } else {
        // An update keeps the record's other columns: the buffer holds the stored record.
        if (add)
            db_clear(c.h);
        else if (RecLocateCode(target) != 0)
            return -1;
        RecRowIntoBuffer(row, 0);
        RecWhereIntoBuffer(c.h);
        rc = add ? db_write(c.h) : db_rewrite(c.h);
    }
    if (rc != 0) {
        RecShowFrom(top);
        return -1;
    }
    LstMarkChanged();
    RecShowFrom(top);
    if (g == 0)
        FldSetFocus("/+1");
    return 1;
}

// Codes after the deleted one lowered by one, in key order; 0 or -1 at the first failure.
static int RecRenumberAfterDelete(const RecList &c, const char *deleted)
{
    for (const std::string &code : RecCodesFrom(deleted, true, "")) {
        char lower[LST_CODE_SIZE];
        StrCopy(lower, sizeof lower, code.c_str());
        StrDecDigits(lower);
        if (RecSetCode(c, code.c_str(), lower) != 0)
            return -1;
    }
    return 0;
}

static void RecRowColour(int row, bool marked)
{
    for (int g = 0; g < LstGridColumnCount(); g++)
        FldSetTextColorN(LstCellName(g), row, marked ? 2 : g == 0 && g_lst.editMode != 1 ? 1 : 0);
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    if (s && s->window)
        UpdateWindow(s->window);
}

int RecDeleteRow()
{
    RecList c;
    int row = FldNameNumber("/CUR");
    if (!RecContext(c) || row < 1)
        return 0;
    char code[LST_CODE_SIZE], top[LST_CODE_SIZE];
    RecCode(row, code, sizeof code);
    RecTopCode(top, sizeof top);
    if (!code[0] || RecLocateCode(code) != 0) {
        LstRestoreTop();
        return 0;
    }
    RecRowColour(row, true);
    int deleted = 0;
    if (MsgYesNo("", "%s“%s”を削除してもよろしいですか？", c.title, code) == IDYES) {
        RecTransaction tran(c.h, RecSessionOpen());
        bool ok = tran.Began();
        if (ok && c.sql)
            ok = RecExec(c, std::string("delete from ") + c.qtable + RecCodeCondition(c, code));
        else if (ok)
            ok = RecLocateCode(code) == 0 && db_delete(c.h) == 0;
        if (ok && g_lst.editMode == 3)
            ok = RecRenumberAfterDelete(c, code) == 0;
        tran.End(ok);
        if (ok) {
            LstClearRow(row);
            LstMarkChanged();
            deleted = 1;
        }
    }
    RecRowColour(row, false);
    RecShowFrom(strcmp(top, code) == 0 ? "" : top);
    if (deleted && top[0] && strcmp(top, code) == 0)
        LstSeek(code); // the first row was deleted: the page from the next code
    return deleted;
}

int RecInsertEmptyRow()
{
    int row = FldNameNumber("/CUR");
    if (row < 1)
        return 0;
    for (int g = 0; g < LstGridColumnCount(); g++)
        FldSeriesDownClear(LstCellName(g), row, g_lst.rows);
    LstMarkChanged();
    return 0;
}

// A record holding only the code and the fixed where pairs.
static int RecAddCodeOnly(const RecList &c, const char *code)
{
    if (c.sql) {
        std::string columns = c.qcode, values = RecQuote(code);
        for (int i = 0; i < LstWhereCount(); i++) {
            columns += "," + RecIdent(c, LstWhereColumn(i));
            values += "," + RecQuote(LstWhereValue(i));
        }
        return RecExec(c, std::string("insert into ") + c.qtable + " (" + columns + ") values (" + values + ")") ? 0
                                                                                                                 : -1;
    }
    db_clear(c.h);
    db_setstr(c.h, c.code->name, code);
    RecWhereIntoBuffer(c.h);
    return db_write(c.h);
}

int RecInsertShift()
{
    RecList c;
    int row = FldNameNumber("/CUR");
    char code[LST_CODE_SIZE], top[LST_CODE_SIZE];
    if (!RecContext(c) || row < 1)
        return -1;
    RecCode(row, code, sizeof code);
    RecTopCode(top, sizeof top);
    if (!code[0])
        return -1;
    std::vector<std::string> codes = RecCodesFrom(code, false, "");
    RecTransaction tran(c.h, RecSessionOpen());
    bool ok = tran.Began();
    for (size_t i = codes.size(); ok && i-- > 0;) {
        char higher[LST_CODE_SIZE];
        StrCopy(higher, sizeof higher, codes[i].c_str());
        ok = RecNextCode(c, higher) == 0;
        if (ok && RecSetCode(c, codes[i].c_str(), higher) != 0) {
            MsgError("", "修正できません。(%d)", db_laststat());
            ok = false;
        }
    }
    ok = ok && RecAddCodeOnly(c, code) == 0;
    tran.End(ok);
    RecShowFrom(top);
    if (!ok)
        return -1;
    LstMarkChanged();
    return 1;
}

int RecMoveRow(const char *from, const char *to)
{
    RecList c;
    if (!from || !to || !from[0] || !to[0] || !RecContext(c))
        return -1;
    ScrSlot *s = ScrSlotAt(g_lst.slot);
    if (!(s && s->listCFlag) && (atol(from) == 1 || atol(to) == 1)) {
        MsgInfo("", "先頭の項目（キー項目）は、移動できません。");
        return -1;
    }
    if (strcmp(from, to) == 0)
        return -1;
    char top[LST_CODE_SIZE];
    RecTopCode(top, sizeof top);
    if (RecLocateCode(from) != 0) {
        RecShowFrom(top);
        return -1;
    }
    bool up = strcmp(from, to) > 0;
    // The records between, in the order they are renumbered: away from the moved one.
    std::vector<std::string> between = up ? RecCodesFrom(to, false, from) : RecCodesFrom(from, true, to);
    if (up) {
        if (!between.empty() && between.back() == from)
            between.pop_back();
        std::vector<std::string> reversed(between.rbegin(), between.rend());
        between.swap(reversed);
    }
    std::string temporary(c.width > 0 ? c.width : strlen(from), '$');
    RecTransaction tran(c.h, RecSessionOpen());
    bool ok = tran.Began() && RecSetCode(c, from, temporary.c_str()) == 0;
    for (size_t i = 0; ok && i < between.size(); i++) {
        char next[LST_CODE_SIZE];
        StrCopy(next, sizeof next, between[i].c_str());
        if (up)
            ok = RecNextCode(c, next) == 0;
        else
            StrDecDigits(next);
        ok = ok && RecSetCode(c, between[i].c_str(), next) == 0;
    }
    ok = ok && RecSetCode(c, temporary.c_str(), to) == 0;
    tran.End(ok);
    LstSeek(top);
    if (!ok)
        return -1;
    LstMarkChanged();
    return 0;
}

// ---- Range jobs ----

int RecRangeUpdate(const char *from, const char *to, const char *value, int column)
{
    RecList c;
    if (!RecContext(c) || column < 0 || column >= LstGridColumnCount())
        return -1;
    if (column == 0) {
        MsgInfo("", "%sの範囲指定入力はできません。", c.title);
        return -1;
    }
    if (RecCheckRangeOf(column, value) != 0 || !RecWritable(column))
        return -1;
    const LstColumn *d = RecData(column);
    std::string set = RecIdent(c, d->name) + "=";
    char number[64];
    switch (d->valueType) {
    case DB_CHAR: {
        char ch[2] = {value[0], '\0'};
        set += RecQuote(ch);
        break;
    }
    case DB_SHORT:
    case DB_LONG:
        snprintf(number, sizeof number, "%d", atoi(value));
        set += number;
        break;
    case DB_DOUBLE:
        snprintf(number, sizeof number, "%f", atof(value));
        set += number;
        break;
    default:
        set += RecQuote(value);
        break;
    }
    std::string range = std::string(c.qtable) + "." + c.qcode + ">=" + RecQuote(from) + " and " + c.qtable + "." +
                        c.qcode + "<=" + RecQuote(to);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool ok = RecExec(c, std::string("update ") + c.qtable + " set " + set +
                             (c.where.empty() ? " where " : c.where + " and ") + range);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return ok ? 0 : -1;
}

// Codes from the record after `code` (from the first record when empty) made consecutive.
static int RecRenumberFrom(const RecList &c, const char *code)
{
    char next[LST_CODE_SIZE];
    if (code[0])
        StrCopy(next, sizeof next, code);
    else
        snprintf(next, sizeof next, "%0*d", c.width, 0);
    for (const std::string &old : RecCodesFrom(code, true, "")) {
        if (RecNextCode(c, next) != 0)
            return -1;
        if (old != next && RecSetCode(c, old.c_str(), next) != 0)
            return -1;
    }
    return 0;
}

int RecRangeDelete(const char *from, const char *to)
{
    RecList c;
    if (!RecContext(c))
        return -1;
    char before[LST_CODE_SIZE] = "";
    if (g_lst.editMode == 3 && LstCurSeek(from, false) == 0 && LstCurPrev() == 0)
        StrCopy(before, sizeof before, LstCurCode());
    else if (g_lst.editMode == 3 && LstCurSeek(from, false) != 0 && LstCurLast() == 0 && strcmp(LstCurCode(), from) < 0)
        StrCopy(before, sizeof before, LstCurCode());
    const char *keyField = LstSlotKeyField(g_lst.slot);
    std::string key = RecIdent(c, keyField[0] ? keyField : c.code->name);
    std::string range = key + ">=" + RecQuote(from) + " and " + key + "<=" + RecQuote(to);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    RecTransaction tran(c.h, RecSessionOpen());
    bool ok = tran.Began() && RecExec(c, std::string("delete from ") + c.qtable +
                                             (c.where.empty() ? " where " : c.where + " and ") + range);
    if (ok && g_lst.editMode == 3)
        ok = RecRenumberFrom(c, before) == 0;
    tran.End(ok);
    db_clear(c.h);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return ok ? 0 : -1;
}
