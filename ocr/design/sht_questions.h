// The work behind the CsvInp window on the check-field list: questions imported from a CSV file, the question
// texts filled up to a common length or freed of that fill, and the text helpers they share.
#pragma once
#include <string>
#include <vector>

// The fill settings of the CsvInp window's mode 1.
struct CsvInpFill {
    char from[8], to[8]; // 一覧コード range
    char text[4];        // the fill text: one full-width or one half-width character
    int length;          // full-width characters
    int remove;          // 1: remove the fill
};
// The question file's common field count (1 to 3) over its non-empty lines; -1 after the message naming the
// first line that differs or holds more than three fields.
int CsvCountColumns(const std::vector<std::string> &lines);
// The byte length of the longest item of a comma list (a comma inside a double-byte character is none).
int CsvLongestItem(const char *list);
// The text again in pieces of n bytes joined by "|", no double-byte character split.
std::string StrWrapAt(const char *text, int n);

// The work of the CsvInp window's modes 0 and 1 on the check-field list (key '9'): the questions of a CSV
// file imported, the question texts filled or freed of the fill; 0 or -1 after the message.
int ShtImportQuestionCsv(const char *path);
int ShtFillQuestions(const CsvInpFill &fill);
int ShtClearQuestionFill(const CsvInpFill &fill);
