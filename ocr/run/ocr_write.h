// Validation, master look-ups and record writing of a read sheet page, with its item snippets and
// cut-out images. The run state is g_ocrRun (ocr_sheet.h).
#pragma once
#include "common/sys_limits.h"
#include "platform/imagekit7/ik7_api.h"
#include <cstddef>
#include <string>

struct OcrReadItem;

constexpr int OCR_MASTERS = 250;

// The master tables of the screen definitions, with their column lists and the run's table handles.
struct OcrMaster {
    char table[CTL_MASTER_SIZE];
    std::string columns; // joined by ","
    int handle;          // -1 when not open
};
struct OcrMasterList {
    int count;
    OcrMaster masters[OCR_MASTERS];
    int addressTable; // "全国住所", -1 when not open
};
extern OcrMasterList g_ocrMasters;

// The comma tokenizer of the masters' column lists: a scanner of its own.
int ShtCsvNextField(char *dest, int maximum, const char *line);
int ShtCsvReset();

// Adds a master (table, columns joined by ","): 0, or -1 after the message when the list is full.
int OcrAddMaster(const char *table, const char *columns);
// Reads the masters of the screen database (S_SCREEN codes beginning "0", their S_FIELD names). 0, or -1.
int OcrLoadMasterList(const char *folder, const char *database);
// Checks the master names of every read item and opens the masters and the address table: 0, or -1 after
// the message naming the item and the table.
int OcrOpenMasters();
void OcrCloseMasters();
int OcrCheckMasterOutputs();

// 1 when the text is a sound SQL name of the sheet (not empty, no signs, blanks or control characters).
int OcrNameIsSound(const char *name);
// 1 when the key value can name one file: not empty, none of \ / : * ? " < > | and no "..".
int OcrKeyNamesFile(const char *value);

// The row's condition of the index items and the key, quoted and escaped, into the run's buffer: 0 or -1.
int OcrKeyCondition(const char *key);
const char *OcrKeyConditionText();
// The output table's last key (the run's key column, of the run's fixed index values) into last, empty
// when it has no keyed row. 0, or -1 after the message.
int OcrLastKey(int table, std::string &last);
// A key numbered by the program: the run's next number raised past the output table's last key (of the
// run's fixed index values), as committed by any desk, read in the row's transaction. 0, or -1 after the
// message.
int OcrTakeNextKey();
// Whether key a comes after key b: longer, or as long and greater.
bool OcrKeyAfter(const char *a, const char *b);
int OcrCheckDuplicate(int table, const char *keyName, const char *keyValue, OcrReadItem *item);
int OcrCheckItem(OcrReadItem &item);
// What the row of a check field stores for its boxes marked so ("1" marked, " " not), as OcrCheckItem stores
// an allowed number of marks: the value narrowed, converted and the choice's text taken as the field says.
std::string OcrStoredCheckValue(const OcrReadItem &item, const std::string &boxes);
int OcrMasterMissing(OcrReadItem &item, const char *master);
int OcrFillFromMaster(OcrReadItem &item);
int OcrWriteSheet();
// Whether the last OcrWriteSheet began a row's line in the PUT log.
bool OcrRowLineBegun();

// value with "." before its last d characters, padded with "0" when shorter ("5", 2 -> "0.05"); a value
// that holds "." is copied unchanged (-1). 0, or -1.
int OcrInsertPoint(char *dest, size_t size, const char *value, int d);

// The folder of the item snippets and of the cut-outs.
std::string OcrCompareFolder();
std::string OcrCutOutFolder();
int OcrWriteSnippets(IKIMAGE page, int mode);
int OcrWriteCutOuts(IKIMAGE page);
int OcrSetCutOutColumns();
int OcrCountCutOuts();
// The cut-out regions are read again from TESK_LIN at their next use (a sheet loaded or its lines saved).
void OcrForgetCutOuts();
// Reads the cut-out regions of both pages now (a run reads them before its rows hold the database).
void OcrLoadCutOuts();
int OcrIsBlankCutOut(const char *file);
