// Screen definition tables: owns the S_SCREEN and S_FIELD table slots of the screen being opened, the
// definitions kept from earlier openings, the field-definition record g_fldDef, the marked field and the
// rename table. Reads the slot's open mode.
#include "framework/screen/scr_def.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_fld.h"
#include "framework/screen/sht_view.h"
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

FldDef g_fldDef;

namespace
{
// A screen's definition as read from its screen database, kept for the next opening while the database
// file stays the same: its S_SCREEN row and its S_FIELD rows in FLDCODE order, as read before the opening's
// renames and marks (a sheet's items are TESK_FLD rows of its definition file, read at each opening).
struct ScrDefKept {
    std::string file, key; // the screen database's file; the key column, a blank and the screen
    std::string folder, database;
    FilStamp stamp;
    bool valid = false, sheet = false; // sheet: read for a sheet, without field rows
    unsigned long used = 0;            // when last taken, to replace the longest unused
    ScrDef def;
    std::vector<FldDef> fields;
    std::string missingColumn, missingTable; // the first column the reading found missing, said again
};
constexpr int SCR_DEF_KEPT = 16;
ScrDefKept s_kept[SCR_DEF_KEPT];
unsigned long s_takes;
int s_current = -1; // the kept definition of the screen being opened, -1 outside an opening
size_t s_fieldRow;  // the field row FldReadRow takes
} // namespace

static int s_screenTable = -1;
static int s_fieldTable = -1;
static char s_code[SCR_CODE_SIZE];
static char s_marked[FLD_TEXT_SIZE];
static char s_renames[FLD_RENAMES][2][FLD_RENAME_SIZE]; // new name, old name
static int s_renameCount;
// A damaged definition table lacks a column on every row it has: the first missing column is reported
// once per reading of a screen's definition, and missing columns read as empty or 0.
static bool s_missingReported;
static std::string s_missingColumn, s_missingTable;
static char s_tableOverride[SCR_TABLE_SIZE];

const char *ScrDefCode() { return s_code; }
const char *FldMarkedField() { return s_marked; }
void ScrSetDefTable(const char *text) { StrCopy(s_tableOverride, sizeof s_tableOverride, text ? text : ""); }
const char *ScrDefTableOverride() { return s_tableOverride; }
void ScrClearDefTableOverride() { s_tableOverride[0] = '\0'; }

void FldClearRenames() { s_renameCount = 0; }

void FldAddRename(const char *newName, const char *oldName)
{
    if (s_renameCount >= FLD_RENAMES)
        return; // an eleventh pair is ignored
    StrCopy(s_renames[s_renameCount][0], FLD_RENAME_SIZE, newName ? newName : "");
    StrCopy(s_renames[s_renameCount][1], FLD_RENAME_SIZE, oldName ? oldName : "");
    s_renameCount++;
}

int ScrOpenFieldRows(const char *folder, const char *database, const char *code)
{
    char condition[DB_QUOTED_SIZE + 2 * SCR_CODE_SIZE + 4];
    int handle = -1;
    if (DbKeyCondition(condition, sizeof condition, DB_KIND_JET, "SCRCODE", code) == 0)
        handle = db_open(folder, database, "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL",
                         "select * from %s where %s", "S_FIELD", condition);
    if (handle < 0)
        MsgError("", "フィールド定義ファイル“%s”をオープンできません。", "S_FIELD");
    return handle;
}

static void ScrReadDefFrom(int t, ScrDef &d);
static void FldReadRaw(int t, FldDef &f);

// The field rows of the open field table, in FLDCODE order, as read before an opening's renames.
static void ScrReadFields(std::vector<FldDef> &fields)
{
    fields.clear();
    if (db_toppos(s_fieldTable, "FLDCODE") != 0)
        return;
    do {
        fields.emplace_back();
        FldReadRaw(s_fieldTable, fields.back());
    } while (db_nread(s_fieldTable) == 0);
}

// The definition read afresh through the tables into a kept entry (the one unused longest); its index, or -1
// after the message. The tables stay open for the opening.
static int ScrReadKept(const char *file, const std::string &key, const ScrSlot &s, const char *keyColumn)
{
    FilStamp stamp;
    bool stamped = FilStampOf(file, stamp); // before the reading: a write meanwhile is read again next time
    s_screenTable = db_open(s.defFolder, s.defDatabase, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
    if (s_screenTable < 0) {
        MsgInfo("", "スクリーン定義ファイル“%s”をオープンできません。", "S_SCREEN");
        return -1;
    }
    if (db_search(s_screenTable, s.screenName, keyColumn) != 0) {
        MsgInfo("", "“%s”にスクリーン定義情報“%s”がありません。", s.defDatabase, s.screenName);
        return -1;
    }
    int slot = 0;
    for (int i = 1; i < SCR_DEF_KEPT; i++)
        if (s_kept[i].used < s_kept[slot].used)
            slot = i;
    ScrDefKept &k = s_kept[slot];
    k.valid = false;
    ScrReadDefFrom(s_screenTable, k.def);
    k.fields.clear();
    k.sheet = s.openMode == SCR_OPEN_SHEET;
    if (!k.sheet) {
        s_fieldTable = ScrOpenFieldRows(s.defFolder, s.defDatabase, k.def.code);
        if (s_fieldTable < 0)
            return -1;
        ScrReadFields(k.fields);
    }
    k.file = file;
    k.key = key;
    k.folder = s.defFolder;
    k.database = s.defDatabase;
    k.stamp = stamp;
    k.missingColumn = s_missingColumn;
    k.missingTable = s_missingTable;
    k.valid = stamped;
    return slot;
}

int ScrOpenDefTables(int slot, const char *folder, const char *database, const char *screen)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1;
    StrCopy(s->defFolder, sizeof s->defFolder, folder && folder[0] ? folder : ScrProgramFolder());
    StrCopy(s->defDatabase, sizeof s->defDatabase, database);
    StrCopy(s->screenName, sizeof s->screenName, screen);
    s_missingReported = false;
    s_missingColumn.clear();
    s_current = -1;
    s_fieldRow = 0;
    const char *keyColumn = s->openMode == SCR_OPEN_BY_CODE ? "SCRCODE" : "SCRNAME";

    // The screen database is never made here: opening a missing one would leave an empty file behind.
    char file[DB_NAME_SIZE * 2 + 8];
    if (db_dbexists(s->defFolder, database, DB_KIND_JET) != 0 ||
        db_dbfilepath(file, sizeof file, s->defFolder, database, DB_KIND_JET) != 0) {
        MsgInfo("", "スクリーン定義ファイル“%s”をオープンできません。", "S_SCREEN");
        return -1;
    }
    std::string key = std::string(keyColumn) + " " + screen;
    bool sheet = s->openMode == SCR_OPEN_SHEET;
    FilStamp now;
    for (int i = 0; i < SCR_DEF_KEPT && s_current < 0; i++) {
        const ScrDefKept &k = s_kept[i];
        if (k.valid && k.key == key && k.file == file && k.sheet == sheet && FilStampOf(file, now) && now == k.stamp)
            s_current = i;
    }
    if (s_current < 0 && (s_current = ScrReadKept(file, key, *s, keyColumn)) < 0)
        return -1;
    ScrDefKept &k = s_kept[s_current];
    if (s_missingColumn.empty() && !k.missingColumn.empty()) { // taken as kept: said as when it was read
        s_missingReported = true;
        db_fldmissing(k.missingColumn.c_str(), k.missingTable.c_str());
    }
    k.used = ++s_takes;
    StrCopy(s_code, sizeof s_code, k.def.code);
    if (sheet) { // an OCR sheet: its items are the rows of TESK_FLD (RELVAN has none)
        if (ScrIsRelvan())
            return 0;
        s_fieldTable = ShtOpenFld();
        return s_fieldTable < 0 ? -1 : 0;
    }
    return 0;
}

void ScrCloseDefTables()
{
    if (s_fieldTable > 0)
        ShtForgetFldTable(s_fieldTable);
    if (s_fieldTable > 0)
        db_close(s_fieldTable);
    if (s_screenTable > 0)
        db_close(s_screenTable);
    s_fieldTable = s_screenTable = -1;
    s_current = -1;
}

void ScrForgetDefs()
{
    ScrCloseDefTables();
    for (ScrDefKept &k : s_kept)
        k = ScrDefKept();
}

int ScrDefFirstField()
{
    s_fieldRow = 0;
    return s_current >= 0 && !s_kept[s_current].fields.empty() ? 0 : -1;
}

int ScrDefNextField()
{
    if (s_current < 0 || s_fieldRow + 1 >= s_kept[s_current].fields.size())
        return -1;
    s_fieldRow++;
    return 0;
}

const FldDef *ScrDefFieldRow(size_t n)
{
    return s_current >= 0 && n < s_kept[s_current].fields.size() ? &s_kept[s_current].fields[n] : nullptr;
}

static bool ScrDefHas(int table, const char *column)
{
    if (db_fldidxq(table, column) >= 0)
        return true;
    if (!s_missingReported) {
        s_missingReported = true;
        char name[DB_NAME_SIZE] = "";
        db_tblname(table, name);
        s_missingColumn = column;
        s_missingTable = name;
        db_fldmissing(column, name);
    }
    return false;
}

void ScrDefGet(char *dest, size_t size, int table, const char *column)
{
    StrCopy(dest, size, ScrDefHas(table, column) ? db_getstr(table, column) : "");
}

int ScrDefInt(int table, const char *column) { return ScrDefHas(table, column) ? db_getint(table, column) : 0; }

int ScrDefChr(int table, const char *column) { return ScrDefHas(table, column) ? db_getchr(table, column) : 0; }

// A size or place read from a definition, taken as the nearest value within what a screen can show.
static int ScrDefWithin(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void ScrReadDef(ScrDef &d)
{
    if (s_current >= 0)
        d = s_kept[s_current].def;
    else
        memset(&d, 0, sizeof d);
}

static void ScrReadDefFrom(int t, ScrDef &d)
{
    memset(&d, 0, sizeof d);
    ScrDefGet(d.code, sizeof d.code, t, "SCRCODE");
    ScrDefGet(d.name, sizeof d.name, t, "SCRNAME");
    ScrDefGet(d.type, sizeof d.type, t, "SCRTYPE");
    ScrDefGet(d.table, sizeof d.table, t, "SCRTBL");
    ScrDefGet(d.database, sizeof d.database, t, "SCRDBS");
    ScrDefGet(d.editWord, sizeof d.editWord, t, "SCREDT");
    ScrDefGet(d.form, sizeof d.form, t, "PFORM");
    ScrDefGet(d.inputWord, sizeof d.inputWord, t, "SCRINP");
    ScrDefGet(d.cursorWord, sizeof d.cursorWord, t, "CURMOV");
    ScrDefGet(d.frameWord, sizeof d.frameWord, t, "SCRFRM");
    ScrDefGet(d.positionWord, sizeof d.positionWord, t, "SCRPOS");
    ScrDefGet(d.paperWord, sizeof d.paperWord, t, "PAPSIZE");
    ScrDefGet(d.title, sizeof d.title, t, "SCRTITLE");
    ScrDefGet(d.keyField, sizeof d.keyField, t, "SCRKEYFLD");
    for (int i = 0; i < SCR_FKEYS; i++) {
        char column[16];
        snprintf(column, sizeof column, "SCRFKEY%02d", i);
        int digit = ScrDefChr(t, column);
        if (digit <= ' ')
            break; // the pattern ends at its first empty column
        d.fkeys[i] = (char)digit;
    }
    d.charSize = ScrDefInt(t, "SCRCSIZ");
    d.linePitch = ScrDefInt(t, "SCRLPCH");
    d.width = ScrDefInt(t, "SCRWID");
    d.height = ScrDefInt(t, "SCRHIG");
    d.x = ScrDefInt(t, "SCRX");
    d.y = ScrDefInt(t, "SCRY");
    d.index = ScrDefInt(t, "SCRIDX");
    d.lineCount = ScrDefInt(t, "LINCNT");
    d.number = ScrDefInt(t, "SCRNO");
    d.trans = (char)ScrDefChr(t, "SCRTRN");
    d.borate = ScrDefInt(t, "BORATE");
    d.reader = ScrDefInt(t, "READER");
    d.comPort = ScrDefInt(t, "COMPORT");
    d.lscrl = (char)ScrDefChr(t, "SCRLSCRL");
    // 0 or less asks for the default size and pitch; a height of -1 for the rows the window holds.
    d.charSize = ScrDefWithin(d.charSize, 0, SCR_CHARSIZE_MAX);
    d.linePitch = ScrDefWithin(d.linePitch, 0, SCR_PITCH_MAX);
    d.width = ScrDefWithin(d.width, 0, SCR_GRID_MAX);
    d.height = ScrDefWithin(d.height, -1, SCR_GRID_MAX);
    d.x = ScrDefWithin(d.x, -SCR_GRID_MAX, SCR_GRID_MAX);
    d.y = ScrDefWithin(d.y, -SCR_GRID_MAX, SCR_GRID_MAX);
}

// Columns that older field tables may lack read as empty or 0 without a message.
static void GetOptional(char *dest, size_t size, int table, const char *column)
{
    dest[0] = '\0';
    if (db_fldidxq(table, column) >= 0)
        ScrDefGet(dest, size, table, column);
}

static int GetOptionalInt(int table, const char *column)
{
    return db_fldidxq(table, column) >= 0 ? db_getint(table, column) : 0;
}

// Button presets by the row's SCRNAME word.
static void FldApplyPreset(FldDef &f, const char *word)
{
    static const struct {
        const char *word;
        int decimals;
        bool centred;
    } presets[] = {{"開封", 21, false}, {"ﾁｪｯｸ", 24, true}, {"無効", 26, true}, {"ﾗﾍﾞﾙ", 28, true}, {"送信", 30, true}};
    for (const auto &p : presets) {
        if (strcmp(word, p.word) != 0)
            continue;
        f.decimals = p.decimals;
        if (p.centred)
            StrCopy(f.edit, sizeof f.edit, "中央");
    }
}

void FldKeepGeometry(FldDef &f)
{
    f.charSize = ScrDefWithin(f.charSize, 0, SCR_CHARSIZE_MAX);
    f.boxLength = ScrDefWithin(f.boxLength, -SCR_GRID_MAX, SCR_GRID_MAX);
    f.inputWidth = ScrDefWithin(f.inputWidth, -SCR_GRID_MAX, SCR_GRID_MAX);
    f.x = ScrDefWithin(f.x, -SCR_GRID_MAX, SCR_GRID_MAX);
    f.y = ScrDefWithin(f.y, -SCR_GRID_MAX, SCR_GRID_MAX);
    f.height = ScrDefWithin(f.height, -SCR_PIXEL_MAX, SCR_PIXEL_MAX);
    f.xShift = ScrDefWithin(f.xShift, -SCR_PIXEL_MAX, SCR_PIXEL_MAX);
    f.yShift = ScrDefWithin(f.yShift, -SCR_PIXEL_MAX, SCR_PIXEL_MAX);
}

// The values of the field table's current row, with the button preset of its SCRNAME word.
static void FldReadRaw(int t, FldDef &f)
{
    ScrDefGet(f.code, sizeof f.code, t, "FLDCODE");
    ScrDefGet(f.name, sizeof f.name, t, "FLDNAME");
    ScrDefGet(f.title, sizeof f.title, t, "FLDTITLE");
    ScrDefGet(f.lock, sizeof f.lock, t, "FLDLOCK");
    ScrDefGet(f.join, sizeof f.join, t, "FLDJOIN");
    ScrDefGet(f.help, sizeof f.help, t, "FLDGMSG");
    ScrDefGet(f.koho, sizeof f.koho, t, "FLDKOHO");
    ScrDefGet(f.decr, sizeof f.decr, t, "FLDDECR");
    ScrDefGet(f.edit, sizeof f.edit, t, "FLDEDT");
    ScrDefGet(f.titlePos, sizeof f.titlePos, t, "FLDTTL");
    ScrDefGet(f.type, sizeof f.type, t, "FLDTYPE");
    ScrDefGet(f.textColour, sizeof f.textColour, t, "FLDCCOL");
    ScrDefGet(f.backColour, sizeof f.backColour, t, "FLDBCOL");
    if (ScrLayoutFlag() == 1) {
        ScrDefGet(f.exec, sizeof f.exec, t, "FLDEXEC");
        ScrDefGet(f.subField, sizeof f.subField, t, "FLDSFLD");
    }
    ScrDefGet(f.listMark, sizeof f.listMark, t, "FLDLST");
    f.columnCount = ScrDefInt(t, "FLDCLCNT");
    f.arrayStart = ScrDefInt(t, "FLDARSTT");
    f.arrayCount = ScrDefInt(t, "FLDARCNT");
    ScrDefGet(f.arrayDir, sizeof f.arrayDir, t, "FLDARHOK");
    f.boxLength = ScrDefInt(t, "FLDSMSU");
    f.inputWidth = ScrDefInt(t, "FLDRMSU");
    f.charSize = ScrDefInt(t, "FLDCSIZ");
    f.height = ScrDefInt(t, "FLDHIG");
    f.x = ScrDefInt(t, "FLDX");
    f.y = ScrDefInt(t, "FLDY");
    f.xShift = ScrDefInt(t, "FLDXSFT");
    f.yShift = ScrDefInt(t, "FLDYSFT");
    f.decimals = ScrDefInt(t, "FLDDEC");
    f.kindCode = ScrDefChr(t, "FLDCD");
    f.printFlag = ScrDefInt(t, "FLDPFLG");
    f.returnCode = ScrDefInt(t, "FLDRCD");
    f.indexMark = ScrDefChr(t, "FLDIDX");
    ScrDefGet(f.minText, sizeof f.minText, t, "FLDMIN");
    ScrDefGet(f.maxText, sizeof f.maxText, t, "FLDMAX");
    f.minValue = atof(f.minText);
    f.maxValue = atof(f.maxText);
    GetOptional(f.jump, sizeof f.jump, t, "FLDJUMP");
    GetOptional(f.unique, sizeof f.unique, t, "FLDUNQ");
    GetOptional(f.initial, sizeof f.initial, t, "FLDDEFLT");
    f.listFlag = GetOptionalInt(t, "FLDTFLG");
    f.printNo = GetOptionalInt(t, "FLDPNO");
    f.columnShift = GetOptionalInt(t, "FLDTNO");
    char preset[FLD_TEXT_SIZE];
    GetOptional(preset, sizeof preset, t, "SCRNAME");
    FldApplyPreset(f, preset);
}

void FldReadRow()
{
    const FldDef *row = ScrDefFieldRow(s_fieldRow);
    if (!row)
        return;
    FldDef &f = g_fldDef;
    // A field row sets the values before the sheet items' own, which keep theirs; the older layout has
    // neither FLDEXEC nor FLDSFLD: they keep their previous values too.
    char exec[FLD_TEXT_SIZE], subField[FLD_TEXT_SIZE];
    StrCopy(exec, sizeof exec, f.exec);
    StrCopy(subField, sizeof subField, f.subField);
    memcpy(&f, row, offsetof(FldDef, widthClass));
    if (ScrLayoutFlag() != 1) {
        StrCopy(f.exec, sizeof f.exec, exec);
        StrCopy(f.subField, sizeof f.subField, subField);
    }
    f.duplicate = 0; // S_FIELD rows have no 重複 column
    if (f.name[0] == '*') {
        StrRemoveChar(f.name, '*');
        StrCopy(s_marked, sizeof s_marked, f.name);
    }
    for (int i = 0; i < s_renameCount; i++) // in table order, so chained renames apply
        if (strcmp(f.name, s_renames[i][1]) == 0)
            StrCopy(f.name, sizeof f.name, s_renames[i][0]);
    FldKeepGeometry(f);
    if (f.inputWidth <= 0)
        f.inputWidth = f.boxLength;
    if (f.koho[0] == '$') {
        char join[FLD_JOIN_KEEP + 1];
        StrCopy(join, sizeof join, f.koho + 1);
        StrCopy(f.join, sizeof f.join, join);
        f.koho[0] = '\0';
    }
}

void FldClearMarked() { s_marked[0] = '\0'; }

// Rows are changed by a keyed UPDATE through the layer rather than a positioned one: the file database's
// driver corrupts its heap on positioned updates of rows this wide. The cursor is positioned again by
// the next read. 0, or -1 after the layer's message.
static int ScrDefUpdate(int table, const char *tableName, const char *set, const char *screenCode, const char *fldCode)
{
    char code[DB_QUOTED_SIZE + 2 * SCR_CODE_SIZE + 4], field[DB_QUOTED_SIZE + 2 * FLD_TEXT_SIZE + 4], sql[2048];
    if (DbKeyCondition(code, sizeof code, DB_KIND_JET, "SCRCODE", screenCode) != 0 ||
        DbKeyCondition(field, sizeof field, DB_KIND_JET, "FLDCODE", fldCode) != 0)
        return -1;
    int n = fldCode[0] ? snprintf(sql, sizeof sql, "update %s set %s where %s and %s", tableName, set, code, field)
                       : snprintf(sql, sizeof sql, "update %s set %s where %s", tableName, set, code);
    if (n < 0 || n >= (int)sizeof sql)
        return -1;
    return db_exec(table, sql);
}

// The table of the kept definition's screen database opened for a write when the opening read it from the
// kept entry; the table handle, or -1 after its message.
static int ScrDefWriteTable(int &table, const char *name)
{
    if (table > 0 || s_current < 0)
        return s_current < 0 ? -1 : table;
    const ScrDefKept &k = s_kept[s_current];
    table = strcmp(name, "S_SCREEN") == 0
                ? db_open(k.folder.c_str(), k.database.c_str(), "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "")
                : ScrOpenFieldRows(k.folder.c_str(), k.database.c_str(), s_code);
    return table;
}

void ScrWriteKeyDigits(const char *digits)
{
    if (s_current < 0)
        return;
    char set[SCR_FKEYS * 24] = "";
    size_t length = strlen(digits), used = 0;
    for (int i = 0; i < SCR_FKEYS; i++) {
        char digit[2] = {(size_t)i < length ? digits[i] : ' ', '\0'}, literal[4];
        if (DbEscapeLiteral(literal, sizeof literal, digit) != 0)
            return;
        used += (size_t)snprintf(set + used, sizeof set - used, "%sSCRFKEY%02d='%s'", i ? "," : "", i, literal);
    }
    if (ScrDefWriteTable(s_screenTable, "S_SCREEN") < 0)
        return;
    (void)ScrDefUpdate(s_screenTable, "S_SCREEN", set, s_code, "");
    s_kept[s_current].valid = false; // the next opening reads the row as written
}

int FldUpdateRow(int table, const char *screenCode, const char *fldCode, const char *set)
{
    if (table < 0)
        return -1;
    return ScrDefUpdate(table, "S_FIELD", set, screenCode, fldCode);
}

int ScrDefUpdateField(const char *fldCode, const char *set)
{
    if (s_current < 0 || s_kept[s_current].fields.empty() || ScrDefWriteTable(s_fieldTable, "S_FIELD") < 0)
        return -1;
    ScrDefKept &k = s_kept[s_current];
    int rc = FldUpdateRow(s_fieldTable, s_code, fldCode, set);
    // The opening builds from the rows as they now stand, read again.
    k.valid = rc == 0 && FilStampOf(k.file.c_str(), k.stamp);
    ScrReadFields(k.fields);
    return rc;
}
