// Screen definition tables: owns the S_SCREEN and S_FIELD table slots of the screen being opened, the
// field-definition record g_fldDef, the marked field and the rename table. Reads the slot's open mode.
#include "framework/screen/scr_def.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_fld.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

FldDef g_fldDef;

static int s_screenTable = -1;
static int s_fieldTable = -1;
static char s_code[SCR_CODE_SIZE];
static char s_marked[FLD_TEXT_SIZE];
static char s_renames[FLD_RENAMES][2][FLD_RENAME_SIZE]; // new name, old name
static int s_renameCount;
// A damaged definition table lacks a column on every row it has: the first missing column is reported
// once per open of a screen, and missing columns read as empty or 0.
static bool s_missingReported;
static char s_tableOverride[SCR_TABLE_SIZE];

int ScrDefScreenTable() { return s_screenTable; }
int ScrDefFieldTable() { return s_fieldTable; }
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

int ScrOpenDefTables(int slot, const char *folder, const char *database, const char *screen)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1;
    StrCopy(s->defFolder, sizeof s->defFolder, folder && folder[0] ? folder : ScrProgramFolder());
    StrCopy(s->defDatabase, sizeof s->defDatabase, database);
    StrCopy(s->screenName, sizeof s->screenName, screen);
    s_missingReported = false;
    const char *keyColumn = s->openMode == SCR_OPEN_BY_CODE ? "SCRCODE" : "SCRNAME";

    // The screen database is never made here: opening a missing one would leave an empty file behind.
    s_screenTable = db_dbexists(s->defFolder, database, DB_KIND_JET) != 0
                        ? -1
                        : db_open(s->defFolder, database, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
    if (s_screenTable < 0) {
        MsgInfo("", "スクリーン定義ファイル“%s”をオープンできません。", "S_SCREEN");
        return -1;
    }
    if (db_search(s_screenTable, screen, keyColumn) != 0) {
        MsgInfo("", "“%s”にスクリーン定義情報“%s”がありません。", database, screen);
        return -1;
    }
    StrCopy(s_code, sizeof s_code, db_getstr(s_screenTable, "SCRCODE"));
    if (s->openMode == SCR_OPEN_SHEET) { // an OCR sheet: its items are the rows of TESK_FLD (RELVAN has none)
        if (ScrIsRelvan())
            return 0;
        s_fieldTable = ShtOpenFld();
        return s_fieldTable < 0 ? -1 : 0;
    }
    s_fieldTable = ScrOpenFieldRows(s->defFolder, database, s_code);
    if (s_fieldTable < 0)
        return -1;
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
}

static bool ScrDefHas(int table, const char *column)
{
    if (db_fldidxq(table, column) >= 0)
        return true;
    if (!s_missingReported) {
        s_missingReported = true;
        (void)db_fldidx(table, column); // shows the layer's message for the column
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
    int t = s_screenTable;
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

void FldReadRow()
{
    int t = s_fieldTable;
    FldDef &f = g_fldDef;
    f.duplicate = 0; // S_FIELD rows have no 重複 column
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
    if (ScrLayoutFlag() == 1) { // the older layout has neither column: they keep their previous values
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

    if (f.name[0] == '*') {
        StrRemoveChar(f.name, '*');
        StrCopy(s_marked, sizeof s_marked, f.name);
    }
    char preset[FLD_TEXT_SIZE];
    GetOptional(preset, sizeof preset, t, "SCRNAME");
    FldApplyPreset(f, preset);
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

void ScrWriteKeyDigits(const char *digits)
{
    if (s_screenTable < 0)
        return;
    char set[SCR_FKEYS * 24] = "";
    size_t length = strlen(digits), used = 0;
    for (int i = 0; i < SCR_FKEYS; i++) {
        char digit[2] = {(size_t)i < length ? digits[i] : ' ', '\0'}, literal[4];
        if (DbEscapeLiteral(literal, sizeof literal, digit) != 0)
            return;
        used += (size_t)snprintf(set + used, sizeof set - used, "%sSCRFKEY%02d='%s'", i ? "," : "", i, literal);
    }
    (void)ScrDefUpdate(s_screenTable, "S_SCREEN", set, s_code, "");
}

int FldUpdateRow(int table, const char *screenCode, const char *fldCode, const char *set)
{
    if (table < 0)
        return -1;
    return ScrDefUpdate(table, "S_FIELD", set, screenCode, fldCode);
}
