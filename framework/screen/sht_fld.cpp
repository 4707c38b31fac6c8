// Sheet items as field rows: opens TESK_FLD of the current sheet's data database and reads its rows into
// g_fldDef, repairing old rows first. Owns the TESK_FLD slot it opened last.
#include "framework/screen/sht_fld.h"
#include "framework/screen/scr_def.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static int s_sheetTable = -1; // the TESK_FLD slot ShtReadFldRow reads: the one ShtOpenFld opened last

int ShtFldTable() { return s_sheetTable; }

void ShtForgetFldTable(int table)
{
    if (table == s_sheetTable)
        s_sheetTable = -1;
}

// Opens TESK_FLD of the current data database on the rows the condition selects. Columns that older
// tables lack are added first; a table that does not exist yet is created whole by the open.
static int ShtOpenFldWhere(const char *condition)
{
    int connection = db_connect(ShtDataFolder(), ShtDataDb(), "TESK_FLD", ShtDataKind());
    if (connection > 0) {
        if (db_colpos(connection, "ＯＣＲコード") > 0) {
            // Each step stops at a failure, which has shown its message; the open below reports the rest.
            if (db_colpos(connection, "認識不可スコア") < 0)
                (void)(db_addcol(connection, DB_SHORT, "認識不可スコア", 0) == 0 &&
                       db_addcol(connection, DB_SHORT, "文字単位出力", 0) == 0 &&
                       db_addcol(connection, DB_TEXT, "認識不可マーク", 30) == 0);
            if (db_colpos(connection, "表面裏面") < 0)
                (void)(db_addcol(connection, DB_SHORT, "表面裏面", 0) == 0 &&
                       db_altertext(connection, "タイトル", 255) == 0 &&
                       db_altertext(connection, "アイコン", 255) == 0);
        }
        db_disconn(connection);
    }
    int table = db_open(ShtDataFolder(), ShtDataDb(), "TESK_FLD", ShtDataKind(), "TESKDATA", "TESK_FLD",
                        "select * from TESK_FLD where %s", condition);
    if (table < 0)
        MsgInfo("", "フォーマット定義ファイルをオープンできません。");
    s_sheetTable = table;
    return table;
}

int ShtOpenFld()
{
    char condition[DB_QUOTED_SIZE + 2 * SHT_CODE_SIZE + 4];
    if (DbKeyCondition(condition, sizeof condition, DB_KIND_JET, "ＯＣＲコード", ShtCurrentCode()) != 0) {
        MsgInfo("", "フォーマット定義ファイルをオープンできません。");
        return -1;
    }
    return ShtOpenFldWhere(condition);
}

int ShtOpenFldBoth() { return ShtOpenFldWhere("\"ＯＣＲコード\" in ('0001','0002')"); }

// The repairs of an old row, made in the record buffer; true when the row changed.
static bool ShtRepairRow(int t, bool &oldTextItem)
{
    bool changed = false;
    oldTextItem = false;
    char edit[FLD_TEXT_SIZE], back[FLD_TEXT_SIZE], frame[FLD_TEXT_SIZE];
    ScrDefGet(edit, sizeof edit, t, "編集");
    ScrDefGet(back, sizeof back, t, "背景色");
    ScrDefGet(frame, sizeof frame, t, "タイトル枠");
    // A picture whose file went missing: the copy in the program's teigi folder, when there is one.
    char icon[DB_TEXT_SIZE];
    ScrDefGet(icon, sizeof icon, t, "アイコン");
    if (strcmp(edit, "BMAP") == 0 && icon[0] && FilExists(icon) != 0) {
        char title[DB_TEXT_SIZE], path[MAX_PATH];
        FilTitle(title, icon);
        snprintf(path, sizeof path, "%s\\teigi\\%s.bmp", ScrProgramFolder(), title);
        if (FilExists(path) == 0) {
            db_setstr(t, "アイコン", path);
            changed = true;
        }
    }
    if (strcmp(back, "Ｍ") == 0 && ScrDefInt(t, "マーク型") == 0) { // mark-type fields are filled marks
        db_setint(t, "マーク型", 1);
        changed = true;
    }
    if (strcmp(edit, "ﾁｪｯｸ") == 0 && strcmp(back, "Ｍ") == 0 && strcmp(frame, "有") == 0) {
        if (ScrDefInt(t, "網掛け") == 0)
            db_setint(t, "網掛け", 2);
        db_setstr(t, "タイトル枠", "実");
        changed = true;
    }
    char titlePos[FLD_TEXT_SIZE];
    ScrDefGet(titlePos, sizeof titlePos, t, "タイトル位置");
    if (strcmp(titlePos, "TX") == 0) { // an old text item
        oldTextItem = true;
        db_setstr(t, "タイトル位置", "");
        db_setint(t, "横幅", 0);
        db_setint(t, "高さ", 0);
        changed = true;
    }
    // 有効文字種: nine flags are the older layout without the second flag; more than eleven are cut.
    char valid[DB_TEXT_SIZE];
    ScrDefGet(valid, sizeof valid, t, "有効文字種");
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
        (void)db_rewrite(t); // the next read finds the row repaired; a failure showed its message
    ScrDefGet(f.code, sizeof f.code, t, "領域コード");
    ScrDefGet(f.name, sizeof f.name, t, "領域名");
    ScrDefGet(f.title, sizeof f.title, t, "タイトル");
    StrCopy(f.lock, sizeof f.lock, "×");
    ScrDefGet(f.join, sizeof f.join, t, "アイコン");
    StrCopy(f.textColour, sizeof f.textColour, "黒");
    StrCopy(f.backColour, sizeof f.backColour, "白");
    ScrDefGet(f.titlePos, sizeof f.titlePos, t, "タイトル位置");
    if (oldTextItem)
        StrCopy(f.titlePos, sizeof f.titlePos, "TX"); // this read still sees the old word
    ScrDefGet(f.validChars, sizeof f.validChars, t, "有効文字種");
    f.boxLength = ScrDefInt(t, "文字数");
    f.inputWidth = f.boxLength;
    f.charSize = ScrDefInt(t, "サイズ");
    f.x = ScrDefInt(t, "Ｘ座標");
    f.y = ScrDefInt(t, "Ｙ座標");
    f.xShift = f.yShift = 0;
    FldKeepGeometry(f);
    ScrDefGet(f.type, sizeof f.type, t, "タイプ");
    ScrDefGet(f.decr, sizeof f.decr, t, "種別");
    ScrDefGet(f.edit, sizeof f.edit, t, "編集");
    f.decimals = ScrDefInt(t, "Ｂサイズ");
    ShtJoinColumns(f.koho, sizeof f.koho, t, "変換条件", "変換条件２", "変換条件３");
    f.help[0] = '\0';
    char width[FLD_TEXT_SIZE];
    ScrDefGet(width, sizeof width, t, "全半角");
    f.widthClass = strncmp(width, "全", strlen("全")) == 0 ? 1 : 2;
    int duplicate = ScrDefChr(t, "重複");
    f.duplicate = duplicate >= '0' && duplicate <= '9' ? duplicate - '0' : 0;
    f.rowGap = ScrDefInt(t, "配列行間");
    f.arrayStart = ScrDefInt(t, "配列開始");
    f.arrayCount = ScrDefInt(t, "配列個数");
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
    ScrDefGet(f.minText, sizeof f.minText, t, "最小値");
    ScrDefGet(f.maxText, sizeof f.maxText, t, "最大値");
    f.minValue = atof(f.minText);
    f.maxValue = atof(f.maxText);
    // The sheet attributes.
    ScrDefGet(f.titleFrame, sizeof f.titleFrame, t, "タイトル枠");
    f.widthUnits = ScrDefInt(t, "横幅");
    f.heightUnits = ScrDefInt(t, "高さ");
    ScrDefGet(f.fontWord, sizeof f.fontWord, t, "文字種別");
    ScrDefGet(f.choiceFont, sizeof f.choiceFont, t, "選択肢フォント");
    f.markType = ScrDefInt(t, "マーク型");
    f.threshold = ScrDefInt(t, "しきい値");
    f.arrayNo = ScrDefInt(t, "配列番号");
    f.printStart = ScrDefInt(t, "印字開始番号");
    f.tableOut = ScrDefInt(t, "テーブル出力");
    f.blankNotAllowed = ScrDefInt(t, "空白不可");
    f.shading = ScrDefInt(t, "網掛け");
    f.bold = ScrDefInt(t, "文字太");
    f.masterError = ScrDefInt(t, "マスターエラー");
    f.sheetDecimals = ScrDefInt(t, "少数部桁数");
    ScrDefGet(f.charClass, sizeof f.charClass, t, "文字型");
    ScrDefGet(f.refTable, sizeof f.refTable, t, "参照テーブル");
    ScrDefGet(f.keyField, sizeof f.keyField, t, "キー項目名");
    ScrDefGet(f.fetchField, sizeof f.fetchField, t, "取得項目名");
    ScrDefGet(f.writeField, sizeof f.writeField, t, "書込項目名");
    ShtJoinColumns(f.overlay, sizeof f.overlay, t, "重ね文字", "重ね文字２", "重ね文字３");
    ScrDefGet(f.checkBack, sizeof f.checkBack, t, "背景色");
}
