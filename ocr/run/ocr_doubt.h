// The doubtful readings kept beside the output table, in the table TESK_DBT of its database: a row per
// item read in doubt (output table, key column, key, item, reason), written with the sheet's row, shown
// on the input screens and gone when the value is corrected there or the sheet is read again.
#pragma once
#include <string>

// Records the doubts of the items just written to the output table (its record buffer holds the row):
// those read on the page (and on the front of a pair written with its back). 0, or -1 after the message.
int OcrSaveDoubts();
// While kept (a run's start to its end), the doubt table is looked for (and made) at the first save only;
// each call forgets the table found (a batch rolled back takes a table made in it along).
void OcrKeepDoubtTable(bool keep);

// The key of the record buffer's row as the doubt table keeps it: a whole number "%ld", other numbers
// "%.15g", a text without its trailing blanks.
std::string OcrDoubtKey(int handle, const char *keyColumn);

// The doubts of a table read on the connection of the handle: item name by key. 0, or -1 after the
// message (none kept yet is no failure).
int OcrReadDoubts(int handle, const char *table);
// The reason of the item of the key read last by OcrReadDoubts; nullptr when the item is not in doubt.
const char *OcrDoubtReason(const std::string &key, const char *item);

// Registers the doubts as the marks of the list and card screens.
void OcrRegisterDoubtMarks();
