// The sheet tables: TESK_PAP, TESK_FLD, TESK_LIN, TESK_LST, the question table "質問内容" (layout TESK_SMN),
// TESK_HMK, TESK_TMK, TESK_IDX and TESK_ORG in the sheet database, TESK_SET and TESK_MEM in the settings
// database "TESKINIT" of the working folder. Layouts come from "TESKDATA.SPC", one section per table.
#pragma once
#include "framework/screen/sht_view.h"
#include <cstddef>
#include <string>

// Every table of the sheet database and the settings database exists afterwards; 0, or -1 when one could
// not be opened or made (its message shown).
int ShtCreateTables();

// The first free area code of a family ('0' read items, 'T' text items and frames, 'B' bitmaps) on a page
// of TESK_FLD, into code (at least SHT_CODE_SIZE bytes). 0; -1 when the family holds its 999 codes already
// ("領域コード..." message; no code is ever used twice or wrapped) or the table could not be read.
int ShtNextAreaCode(const char *page, char family, char *code);

// A text over three columns X, X２, X３ of 255 bytes: pieces cut never after a lead byte, anything past
// the third piece dropped. ShtSplitText gives the pieces (three, the unused ones empty).
void ShtSplitText(const char *text, std::string pieces[3]);
// Sets X, X２ and X３ of the table's record buffer.
void ShtSetSplitText(int table, const char *column, const char *text);
// X, X２ and X３ joined back.
std::string ShtGetSplitText(int table, const char *column);
