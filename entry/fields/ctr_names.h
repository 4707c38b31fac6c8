// Checks of the names users type that become field or column names, and the first line of a text.
#pragma once
#include <cstddef>

// The text up to the first LF, without CR bytes.
void StrFirstLine(char *out, size_t size, const char *text);
// -1 when a single-byte character of the name is a sign, a half-width bracket or a blank; double-byte
// characters are passed over whole. Else 0.
int StrHasForbiddenChar(const char *name);
// A name that names a table: not empty, whole double-byte characters, no control bytes and nothing that
// StrHasForbiddenChar refuses (blanks included). 0, or -1 after the message naming what (e.g. "テーブル名").
int FldCheckTableName(const char *name, const char *what);
// The name typed into the field: no signs or blanks, no leading digit, and with reservedWords 1 none of
// DATE, TIME, IMAGE. 0, or -1 after the message naming the label.
int FldCheckName(const char *field, const char *label, int reservedWords);
// A name that becomes a table column: as FldCheckName with the reserved words, a leading digit only warns,
// and the names of image cut-out columns (IMG followed by text ending in two digits) are refused.
int FldCheckColumnName(const char *field, const char *label);
