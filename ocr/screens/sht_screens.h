// The list and card input screens generated from a sheet's read items and its output table.
#pragma once
#include "ocr/run/sht_output.h"
#include <string>
#include <utility>
#include <vector>

// Checks the read fields, makes the output table and inserts or updates the S_SCREEN row of kind (1 list
// "101", 2 card "201"). 0 done, 1 the screen does not exist and may not be created (after the message), -1.
int ShtBuildScreenRecord(int kind);
// Rebuilds the S_FIELD rows of the screen of kind from the sheet, in one transaction. 0, or -1 (the old rows
// kept).
int ShtRebuildScreenFields(int kind);

// Lowers the list screen's line count until items x (lines + 1) controls fit the control table; the new
// count into *lines, 0, or -1 after the message when no line fits (*lines is left as it was).
int ShtFitLineCount(int items, int *lines);

// The width in bytes a list column needs for its heading title on rows heading rows: one row holds the title
// on one line; several rows wrap it in lines of the column's width (direction 0) or stand it in columns of
// full-width characters (direction 1), as the list paints them.
int ShtHeadingWidth(const char *title, int rows, int direction);

// The reading window's mode for the generation: 1 design, 2 operation (a missing screen is not created).
void ShtSetWindowMode(int mode);
int ShtWindowMode();
// The card's line pitch kept for the program's run (22, or a stored card screen's SCRLPCH above 0).
int ShtCardLinePitch();

// One S_FIELD row as column texts; rows of a screen written in one transaction through a prepared statement.
struct ShtFieldRow {
    std::vector<std::pair<std::string, std::string>> values;
    void Set(const char *column, const std::string &value);
    void Set(const char *column, int value) { Set(column, std::to_string(value)); }
    const std::string &Get(const char *column) const;
};
// The value of a name's last three characters when all are digits, else of its last two; -1 when the name
// is shorter than three characters or does not end in two digits.
int StrLastDigits(const char *name);
// Orders the rows of a screen by name suffix (rows without one and image rows first, then suffix 1, 2, ...)
// and numbers FLDCODE again; false (rows unchanged) unless the largest suffix is 1..99.
bool ShtRegroupArrayFields(std::vector<ShtFieldRow> &rows);
