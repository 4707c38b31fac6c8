// The sheet tables: TESK_PAP, TESK_FLD, TESK_LIN, TESK_LST, the question table "質問内容" (layout TESK_SMN),
// TESK_HMK, TESK_TMK, TESK_IDX and TESK_ORG in the sheet database, TESK_SET and TESK_MEM in the settings
// database "TESKINIT" of the working folder. Layouts come from "TESKDATA.SPC", one section per table.
#pragma once
#include "framework/screen/sht_view.h"
#include <cstddef>
#include <string>
#include <vector>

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

// The rows of a SELECT on a sheet table read in one pass and held as texts (numbers as the layer prints them),
// their columns found by name: a reader that takes every row once crosses to the server once, not per row.
struct ShtRows {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
    // The column's number in the rows, -1 when the SELECT gave none of that name.
    int Column(const char *name) const;
};
// A SELECT on a sheet table of the sheet database and the rows it gives.
struct ShtQuery {
    const char *section;
    std::string select;
    ShtRows *rows;
};
// Runs the queries in turn on one connection; a table missing is made from its layout, as ShtOpenTable
// makes it. 0, or -1 after the message.
int ShtReadRows(const std::vector<ShtQuery> &queries);
// X, X２ and X３ of a row joined back; columns the SELECT lacks count as empty.
std::string ShtRowSplitText(const ShtRows &rows, size_t row, const char *column);
