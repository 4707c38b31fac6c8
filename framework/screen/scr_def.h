// The screen definition tables: one S_SCREEN row (ScrDef) and the field rows (FldDef) of the screen being
// opened, the two table slots they are read through, and the rename table.
#pragma once
#include "common/sys_limits.h"
#include <cstddef>

struct ScrDef {
    char code[SCR_CODE_SIZE];
    char name[SCR_NAME_SIZE];
    char type[FLD_TEXT_SIZE];
    char table[SCR_TABLE_SIZE];
    char database[SCR_TABLE_SIZE];
    char editWord[FLD_TEXT_SIZE];
    char form[SCR_FORMFILE_SIZE];
    char inputWord[FLD_TEXT_SIZE];
    char cursorWord[FLD_TEXT_SIZE];
    char frameWord[FLD_TEXT_SIZE];
    char positionWord[FLD_TEXT_SIZE];
    char paperWord[FLD_TEXT_SIZE];
    char title[SCR_TITLE_SIZE];
    char keyField[SCR_KEYFLD_SIZE];
    char fkeys[SCR_FKEYS + 1]; // the digits up to the first blank column
    int charSize, linePitch, width, height, x, y, index, lineCount, number;
    char trans;
    int borate, reader, comPort;
    char lscrl;
};

struct FldDef {
    char code[FLD_TEXT_SIZE];
    char name[FLD_TEXT_SIZE];
    char title[CTL_CAPTION_SIZE];
    char lock[FLD_TEXT_SIZE];
    char join[CTL_JOIN_SIZE];
    char help[FLD_HELP_SIZE];
    char koho[FLD_KOHO_SIZE];
    char decr[FLD_TEXT_SIZE];
    char edit[FLD_TEXT_SIZE];
    char titlePos[FLD_TEXT_SIZE];
    char type[FLD_TEXT_SIZE];
    char textColour[FLD_TEXT_SIZE];
    char backColour[FLD_TEXT_SIZE];
    char exec[FLD_TEXT_SIZE];
    char subField[FLD_TEXT_SIZE];
    char listMark[FLD_TEXT_SIZE];
    int columnCount, arrayStart, arrayCount;
    char arrayDir[FLD_TEXT_SIZE];
    int boxLength, inputWidth, charSize, height, x, y, xShift, yShift, decimals;
    int kindCode; // FLDCD, a character
    int printFlag, returnCode;
    int indexMark; // FLDIDX, a character
    char minText[CTL_SHORT_SIZE], maxText[CTL_SHORT_SIZE];
    double minValue, maxValue;
    // Columns the builders read besides: card jumps and uniqueness, list flags, initial values.
    char jump[CTL_JOIN_SIZE];
    char unique[FLD_TEXT_SIZE];
    int listFlag, printNo, columnShift;
    char initial[FLD_TEXT_SIZE];
    // Sheet items only (TESK_FLD rows read by ShtReadFldRow): the three values no S_FIELD row has, and
    // the columns the builder turns into the sheet attributes of the control.
    int widthClass;                 // 全半角: 1 full width ("全..."), else 2
    int duplicate;                  // 重複 digit
    int rowGap;                     // 配列行間
    char titleFrame[FLD_TEXT_SIZE]; // タイトル枠
    int widthUnits, heightUnits;    // 横幅, 高さ
    char fontWord[FLD_TEXT_SIZE];   // 文字種別
    char choiceFont[FLD_TEXT_SIZE]; // 選択肢フォント
    int markType, threshold, arrayNo, printStart, tableOut, blankNotAllowed, shading, bold, masterError;
    int sheetDecimals;             // 少数部桁数
    char charClass[FLD_TEXT_SIZE]; // 文字型
    char validChars[CTL_VALIDCHARS_SIZE];
    char refTable[CTL_MASTER_SIZE], keyField[CTL_MASTER_SIZE], fetchField[CTL_MASTER_SIZE], writeField[CTL_MASTER_SIZE];
    char overlay[CTL_OVERLAY_SIZE]; // 重ね文字 with 重ね文字２ and 重ね文字３
    char checkBack[FLD_TEXT_SIZE];  // 背景色
};

// The row read last by FldReadRow.
extern FldDef g_fldDef;

// Opens S_SCREEN positioned on the screen's row (by SCRCODE in open mode -2, else SCRNAME) and the
// screen's S_FIELD rows. 0, or -1 after its message; the caller then calls ScrCloseDefTables.
[[nodiscard]] int ScrOpenDefTables(int slot, const char *folder, const char *database, const char *screen);
void ScrCloseDefTables();
int ScrDefScreenTable();  // table handle of S_SCREEN, -1 when closed
int ScrDefFieldTable();   // table handle of the field rows, -1 when closed
const char *ScrDefCode(); // SCRCODE of the screen opened last

// A column of the definition table's current row: text cut to size, a number, a character. A missing
// column reads empty or 0; the first one is reported once per opening of a screen.
void ScrDefGet(char *dest, size_t size, int table, const char *column);
int ScrDefInt(int table, const char *column);
int ScrDefChr(int table, const char *column);
// S_FIELD of the screen database on the rows of the screen code; -1 after "フィールド定義ファイル“%s”を
// オープンできません。".
[[nodiscard]] int ScrOpenFieldRows(const char *folder, const char *database, const char *code);
// Reads the S_SCREEN row the screen table stands on.
void ScrReadDef(ScrDef &def);
// Reads the current S_FIELD row into g_fldDef, with its presets, renames and defaults.
void FldReadRow();
// Character size, lengths, place and pixel sizes of a field row taken within what a screen can show.
void FldKeepGeometry(FldDef &f);
// The last field name that carried a '*' (the card's key field); empty when none.
const char *FldMarkedField();

void FldClearRenames();
void FldAddRename(const char *newName, const char *oldName);
void ScrSetDefTable(const char *text);
// The text ScrSetDefTable set for the screen being opened (empty when none); cleared by the opener.
const char *ScrDefTableOverride();
void ScrClearDefTableOverride();
void FldClearMarked();
// Writes the sixteen key digits into the S_SCREEN row the screen table stands on (a missing digit as a
// blank); nothing when the table is not open.
void ScrWriteKeyDigits(const char *digits);
// Changes the S_FIELD row of the screen code and FLDCODE through the open field table: set is the SET part
// of the statement, its values escaped by the caller. 0, or -1 after the layer's message.
[[nodiscard]] int FldUpdateRow(int table, const char *screenCode, const char *fldCode, const char *set);
