// Screen definition tables: owns the S_SCREEN and S_FIELD table slots of the screen being opened, the
// field-definition record g_fldDef, the marked field and the rename table. Reads the slot's open mode.
#include "framework/scr_def.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "framework/scr.h"
#include "framework/scr_slot.h"
#include "ocr/sht_state.h"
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

int ScrOpenDefTables(int slot, const char *folder, const char *database, const char *screen)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1;
    StrCopy(s->defFolder, sizeof s->defFolder, folder && folder[0] ? folder : ScrProgramFolder());
    StrCopy(s->defDatabase, sizeof s->defDatabase, database);
    StrCopy(s->screenName, sizeof s->screenName, screen);
    const char *keyColumn = s->openMode == -2 ? "SCRCODE" : "SCRNAME";

    s_screenTable = db_open(s->defFolder, database, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
    if (s_screenTable < 0) {
        MsgInfo("", "スクリーン定義ファイル“%s”をオープンできません。", "S_SCREEN");
        return -1;
    }
    if (db_search(s_screenTable, screen, keyColumn) != 0) {
        MsgInfo("", "“%s”にスクリーン定義情報“%s”がありません。", database, screen);
        return -1;
    }
    StrCopy(s_code, sizeof s_code, db_getstr(s_screenTable, "SCRCODE"));
    if (s->openMode == -10) { // an OCR sheet: its items are the rows of TESK_FLD (RELVAN has none)
        if (ScrIsRelvan())
            return 0;
        s_fieldTable = ShtOpenFld();
        return s_fieldTable < 0 ? -1 : 0;
    }
    char literal[2 * SCR_CODE_SIZE + 1];
    if (DbEscapeLiteral(literal, sizeof literal, s_code) == 0)
        s_fieldTable = db_open(s->defFolder, database, "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL",
                               "select * from %s where SCRCODE='%s'", "S_FIELD", literal);
    if (s_fieldTable < 0) {
        MsgError("", "フィールド定義ファイル“%s”をオープンできません。", "S_FIELD");
        return -1;
    }
    return 0;
}

static int s_sheetTable = -1; // the TESK_FLD slot ShtReadFldRow reads: the one ShtOpenFld opened last

int ShtFldTable() { return s_sheetTable; }

void ScrCloseDefTables()
{
    if (s_fieldTable > 0 && s_fieldTable == s_sheetTable)
        s_sheetTable = -1;
    if (s_fieldTable > 0)
        db_close(s_fieldTable);
    if (s_screenTable > 0)
        db_close(s_screenTable);
    s_fieldTable = s_screenTable = -1;
}

static void Get(char *dest, size_t size, int table, const char *column)
{
    StrCopy(dest, size, db_getstr(table, column));
}

void ScrReadDef(ScrDef &d)
{
    int t = s_screenTable;
    memset(&d, 0, sizeof d);
    Get(d.code, sizeof d.code, t, "SCRCODE");
    Get(d.name, sizeof d.name, t, "SCRNAME");
    Get(d.type, sizeof d.type, t, "SCRTYPE");
    Get(d.table, sizeof d.table, t, "SCRTBL");
    Get(d.database, sizeof d.database, t, "SCRDBS");
    Get(d.editWord, sizeof d.editWord, t, "SCREDT");
    Get(d.form, sizeof d.form, t, "PFORM");
    Get(d.inputWord, sizeof d.inputWord, t, "SCRINP");
    Get(d.cursorWord, sizeof d.cursorWord, t, "CURMOV");
    Get(d.frameWord, sizeof d.frameWord, t, "SCRFRM");
    Get(d.positionWord, sizeof d.positionWord, t, "SCRPOS");
    Get(d.paperWord, sizeof d.paperWord, t, "PAPSIZE");
    Get(d.title, sizeof d.title, t, "SCRTITLE");
    Get(d.keyField, sizeof d.keyField, t, "SCRKEYFLD");
    for (int i = 0; i < SCR_FKEYS; i++) {
        int digit = db_getchrn(t, "SCRFKEY", i);
        if (digit <= ' ')
            break; // the pattern ends at its first empty column
        d.fkeys[i] = (char)digit;
    }
    d.charSize = db_getint(t, "SCRCSIZ");
    d.linePitch = db_getint(t, "SCRLPCH");
    d.width = db_getint(t, "SCRWID");
    d.height = db_getint(t, "SCRHIG");
    d.x = db_getint(t, "SCRX");
    d.y = db_getint(t, "SCRY");
    d.index = db_getint(t, "SCRIDX");
    d.lineCount = db_getint(t, "LINCNT");
    d.number = db_getint(t, "SCRNO");
    d.trans = (char)db_getchr(t, "SCRTRN");
    d.borate = db_getint(t, "BORATE");
    d.reader = db_getint(t, "READER");
    d.comPort = db_getint(t, "COMPORT");
    d.lscrl = (char)db_getchr(t, "SCRLSCRL");
}

// Columns that older field tables may lack read as empty or 0 without a message.
static void GetOptional(char *dest, size_t size, int table, const char *column)
{
    dest[0] = '\0';
    if (db_fldidxq(table, column) >= 0)
        Get(dest, size, table, column);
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

void FldReadRow()
{
    int t = s_fieldTable;
    FldDef &f = g_fldDef;
    f.duplicate = 0; // S_FIELD rows have no 重複 column
    Get(f.code, sizeof f.code, t, "FLDCODE");
    Get(f.name, sizeof f.name, t, "FLDNAME");
    Get(f.title, sizeof f.title, t, "FLDTITLE");
    Get(f.lock, sizeof f.lock, t, "FLDLOCK");
    Get(f.join, sizeof f.join, t, "FLDJOIN");
    Get(f.help, sizeof f.help, t, "FLDGMSG");
    Get(f.koho, sizeof f.koho, t, "FLDKOHO");
    Get(f.decr, sizeof f.decr, t, "FLDDECR");
    Get(f.edit, sizeof f.edit, t, "FLDEDT");
    Get(f.titlePos, sizeof f.titlePos, t, "FLDTTL");
    Get(f.type, sizeof f.type, t, "FLDTYPE");
    Get(f.textColour, sizeof f.textColour, t, "FLDCCOL");
    Get(f.backColour, sizeof f.backColour, t, "FLDBCOL");
    if (ScrLayoutFlag() == 1) { // the older layout has neither column: they keep their previous values
        Get(f.exec, sizeof f.exec, t, "FLDEXEC");
        Get(f.subField, sizeof f.subField, t, "FLDSFLD");
    }
    Get(f.listMark, sizeof f.listMark, t, "FLDLST");
    f.columnCount = db_getint(t, "FLDCLCNT");
    f.arrayStart = db_getint(t, "FLDARSTT");
    f.arrayCount = db_getint(t, "FLDARCNT");
    Get(f.arrayDir, sizeof f.arrayDir, t, "FLDARHOK");
    f.boxLength = db_getint(t, "FLDSMSU");
    f.inputWidth = db_getint(t, "FLDRMSU");
    f.charSize = db_getint(t, "FLDCSIZ");
    f.height = db_getint(t, "FLDHIG");
    f.x = db_getint(t, "FLDX");
    f.y = db_getint(t, "FLDY");
    f.xShift = db_getint(t, "FLDXSFT");
    f.yShift = db_getint(t, "FLDYSFT");
    f.decimals = db_getint(t, "FLDDEC");
    f.kindCode = db_getchr(t, "FLDCD");
    f.printFlag = db_getint(t, "FLDPFLG");
    f.returnCode = db_getint(t, "FLDRCD");
    f.indexMark = db_getchr(t, "FLDIDX");
    Get(f.minText, sizeof f.minText, t, "FLDMIN");
    Get(f.maxText, sizeof f.maxText, t, "FLDMAX");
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
    char code[2 * SCR_CODE_SIZE + 1], field[2 * FLD_TEXT_SIZE + 1], sql[2048];
    if (DbEscapeLiteral(code, sizeof code, screenCode) != 0 || DbEscapeLiteral(field, sizeof field, fldCode) != 0)
        return -1;
    int n = fldCode[0] ? snprintf(sql, sizeof sql, "update %s set %s where SCRCODE='%s' and FLDCODE='%s'", tableName,
                                  set, code, field)
                       : snprintf(sql, sizeof sql, "update %s set %s where SCRCODE='%s'", tableName, set, code);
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

// ---- Sheet items (TESK_FLD) ----

// Opens TESK_FLD of the current data database on the rows the condition selects. Columns that older
// tables lack are added first; a table that does not exist yet is created whole by the open.
static int ShtOpenFldWhere(const char *condition)
{
    int connection = db_connect(g_shtDataFolder, g_shtDataDb, "TESK_FLD", DB_KIND_JET);
    if (connection > 0) {
        if (db_colpos(connection, "ＯＣＲコード") > 0) {
            if (db_colpos(connection, "認識不可スコア") < 0) {
                db_addcol(connection, DB_SHORT, "認識不可スコア", 0);
                db_addcol(connection, DB_SHORT, "文字単位出力", 0);
                db_addcol(connection, DB_TEXT, "認識不可マーク", 30);
            }
            if (db_colpos(connection, "表面裏面") < 0) {
                db_addcol(connection, DB_SHORT, "表面裏面", 0);
                db_altertext(connection, "タイトル", 255);
                db_altertext(connection, "アイコン", 255);
            }
        }
        db_disconn(connection);
    }
    int table = db_open(g_shtDataFolder, g_shtDataDb, "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD",
                        "select * from TESK_FLD where %s", condition);
    if (table < 0)
        MsgInfo("", "フォーマット定義ファイルをオープンできません。");
    s_sheetTable = table;
    return table;
}

int ShtOpenFld()
{
    char literal[2 * SHT_CODE_SIZE + 1], condition[64];
    if (DbEscapeLiteral(literal, sizeof literal, g_shtCurrentCode) != 0) {
        MsgInfo("", "フォーマット定義ファイルをオープンできません。");
        return -1;
    }
    snprintf(condition, sizeof condition, "\"ＯＣＲコード\"='%s'", literal);
    return ShtOpenFldWhere(condition);
}

int ShtOpenFldBoth() { return ShtOpenFldWhere("\"ＯＣＲコード\" in ('0001','0002')"); }

// The repairs of an old row, made in the record buffer; true when the row changed.
static bool ShtRepairRow(int t, bool &oldTextItem)
{
    bool changed = false;
    oldTextItem = false;
    char edit[FLD_TEXT_SIZE], back[FLD_TEXT_SIZE], frame[FLD_TEXT_SIZE];
    Get(edit, sizeof edit, t, "編集");
    Get(back, sizeof back, t, "背景色");
    Get(frame, sizeof frame, t, "タイトル枠");
    // A picture whose file went missing: the copy in the program's teigi folder, when there is one.
    char icon[DB_TEXT_SIZE];
    Get(icon, sizeof icon, t, "アイコン");
    if (strcmp(edit, "BMAP") == 0 && icon[0] && FilExists(icon) != 0) {
        char title[DB_TEXT_SIZE], path[MAX_PATH];
        FilTitle(title, icon);
        snprintf(path, sizeof path, "%s\\teigi\\%s.bmp", ScrProgramFolder(), title);
        if (FilExists(path) == 0) {
            db_setstr(t, "アイコン", path);
            changed = true;
        }
    }
    if (strcmp(back, "Ｍ") == 0 && db_getint(t, "マーク型") == 0) { // mark-type fields are filled marks
        db_setint(t, "マーク型", 1);
        changed = true;
    }
    if (strcmp(edit, "ﾁｪｯｸ") == 0 && strcmp(back, "Ｍ") == 0 && strcmp(frame, "有") == 0) {
        if (db_getint(t, "網掛け") == 0)
            db_setint(t, "網掛け", 2);
        db_setstr(t, "タイトル枠", "実");
        changed = true;
    }
    char titlePos[FLD_TEXT_SIZE];
    Get(titlePos, sizeof titlePos, t, "タイトル位置");
    if (strcmp(titlePos, "TX") == 0) { // an old text item
        oldTextItem = true;
        db_setstr(t, "タイトル位置", "");
        db_setint(t, "横幅", 0);
        db_setint(t, "高さ", 0);
        changed = true;
    }
    // 有効文字種: nine flags are the older layout without the second flag; more than eleven are cut.
    char valid[DB_TEXT_SIZE];
    Get(valid, sizeof valid, t, "有効文字種");
    size_t length = strlen(valid);
    if (length == SHT_VALIDCHARS_LENGTH - 1) {
        memmove(valid + 2, valid + 1, length); // the terminator moves too
        valid[1] = '0';
        db_setstr(t, "有効文字種", valid);
        changed = true;
    } else if (length > SHT_VALIDCHARS_LENGTH + 1) {
        valid[SHT_VALIDCHARS_LENGTH + 1] = '\0';
        db_setstr(t, "有効文字種", valid);
        changed = true;
    }
    return changed;
}

// A text of three columns joined: the first, and the next two when the second is not empty.
static void ShtJoinColumns(char *dest, size_t size, int t, const char *first, const char *second, const char *third)
{
    std::string text = db_getstr(t, first);
    std::string more = db_getstr(t, second);
    if (!more.empty()) {
        text += more;
        text += db_getstr(t, third);
    }
    StrCopy(dest, size, text.c_str());
}

void ShtReadFldRow()
{
    int t = s_sheetTable;
    FldDef &f = g_fldDef;
    bool oldTextItem;
    if (ShtRepairRow(t, oldTextItem))
        db_rewrite(t); // the next read finds the row repaired
    Get(f.code, sizeof f.code, t, "領域コード");
    Get(f.name, sizeof f.name, t, "領域名");
    Get(f.title, sizeof f.title, t, "タイトル");
    StrCopy(f.lock, sizeof f.lock, "×");
    Get(f.join, sizeof f.join, t, "アイコン");
    StrCopy(f.textColour, sizeof f.textColour, "黒");
    StrCopy(f.backColour, sizeof f.backColour, "白");
    Get(f.titlePos, sizeof f.titlePos, t, "タイトル位置");
    if (oldTextItem)
        StrCopy(f.titlePos, sizeof f.titlePos, "TX"); // this read still sees the old word
    Get(f.validChars, sizeof f.validChars, t, "有効文字種");
    f.boxLength = db_getint(t, "文字数");
    f.inputWidth = f.boxLength;
    f.charSize = db_getint(t, "サイズ");
    f.x = db_getint(t, "Ｘ座標");
    f.y = db_getint(t, "Ｙ座標");
    f.xShift = f.yShift = 0;
    Get(f.type, sizeof f.type, t, "タイプ");
    Get(f.decr, sizeof f.decr, t, "種別");
    Get(f.edit, sizeof f.edit, t, "編集");
    f.decimals = db_getint(t, "Ｂサイズ");
    ShtJoinColumns(f.koho, sizeof f.koho, t, "変換条件", "変換条件２", "変換条件３");
    f.help[0] = '\0';
    char width[FLD_TEXT_SIZE];
    Get(width, sizeof width, t, "全半角");
    f.widthClass = strncmp(width, "全", strlen("全")) == 0 ? 1 : 2;
    int duplicate = db_getchr(t, "重複");
    f.duplicate = duplicate >= '0' && duplicate <= '9' ? duplicate - '0' : 0;
    f.rowGap = db_getint(t, "配列行間");
    f.arrayStart = db_getint(t, "配列開始");
    f.arrayCount = db_getint(t, "配列個数");
    StrCopy(f.arrayDir, sizeof f.arrayDir, f.arrayCount > 1 ? "↓" : "");
    f.listMark[0] = '\0';
    f.columnCount = f.returnCode = f.kindCode = f.indexMark = 0;
    if (strcmp(f.type, "Ｘ") == 0 || strcmp(f.type, "Ｙ") == 0) { // check items over several rows
        f.returnCode = strcmp(f.type, "Ｘ") == 0 ? 2 : 3;
        f.arrayStart = -1;
    }
    // Columns of S_FIELD that a sheet row has not: none of an earlier screen's values may stay.
    f.height = f.printFlag = 0;
    f.subField[0] = f.exec[0] = f.jump[0] = f.unique[0] = f.initial[0] = '\0';
    f.listFlag = f.printNo = f.columnShift = 0;
    Get(f.minText, sizeof f.minText, t, "最小値");
    Get(f.maxText, sizeof f.maxText, t, "最大値");
    f.minValue = atof(f.minText);
    f.maxValue = atof(f.maxText);
    // The sheet attributes.
    Get(f.titleFrame, sizeof f.titleFrame, t, "タイトル枠");
    f.widthUnits = db_getint(t, "横幅");
    f.heightUnits = db_getint(t, "高さ");
    Get(f.fontWord, sizeof f.fontWord, t, "文字種別");
    Get(f.choiceFont, sizeof f.choiceFont, t, "選択肢フォント");
    f.markType = db_getint(t, "マーク型");
    f.threshold = db_getint(t, "しきい値");
    f.arrayNo = db_getint(t, "配列番号");
    f.printStart = db_getint(t, "印字開始番号");
    f.tableOut = db_getint(t, "テーブル出力");
    f.blankNotAllowed = db_getint(t, "空白不可");
    f.shading = db_getint(t, "網掛け");
    f.bold = db_getint(t, "文字太");
    f.masterError = db_getint(t, "マスターエラー");
    f.sheetDecimals = db_getint(t, "少数部桁数");
    Get(f.charClass, sizeof f.charClass, t, "文字型");
    Get(f.refTable, sizeof f.refTable, t, "参照テーブル");
    Get(f.keyField, sizeof f.keyField, t, "キー項目名");
    Get(f.fetchField, sizeof f.fetchField, t, "取得項目名");
    Get(f.writeField, sizeof f.writeField, t, "書込項目名");
    ShtJoinColumns(f.overlay, sizeof f.overlay, t, "重ね文字", "重ね文字２", "重ね文字３");
    Get(f.checkBack, sizeof f.checkBack, t, "背景色");
}
