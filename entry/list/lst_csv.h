// CSV and text files of the open list: importing a file into the list's table, and writing the records of
// a code range as a CSV file, a preview page or printed pages. Both take the file, range and options from
// the job state (entry/list/job.h).
#pragma once
#include <string>
#include <vector>
#include <cstddef>

// Imports g_job.file into the list's table after the user's yes; the number of lines written, or -1.
// An over-long field, a line with more fields than columns, a quote that never closes or a failing record
// write stops the import at that line; the lines before it stay written. On a list with joins a failing statement skips
// its line only.
int LstImportText();
// mode 0 preview (one page), 1 printer, 2 CSV file g_job.file; the records g_job.from..g_job.to. 0, or -1
// when the start code is not stored or the output cannot be opened. The records written in *count.
int LstOutputRange(int mode, int *count = nullptr);
// One value as a print cell of the column in the width.
void LstPrintCell(int column, const char *value, int width);
// The next record of a CSV text from *at: fields split at commas outside double quotes, a doubled quote
// inside quotes is one quote, line breaks inside quotes belong to the field. 1 a record, 0 at the end of the
// text, -1 a damaged record: a quote that never closes (it runs to the end of the text).
int LstCsvRecord(const char *text, size_t length, size_t *at, std::vector<std::string> &fields);
