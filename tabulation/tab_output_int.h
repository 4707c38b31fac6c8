// What the output driver and the count-table rows share during one output.
#pragma once
#include <string>

enum { TAB_ITEM_SUM = 1, TAB_ITEM_TOTALS, TAB_ITEM_CODES, TAB_ITEM_RESPONDENTS, TAB_ITEM_NOANSWER, TAB_ITEM_INVALID };

struct TabTableLayout {
    bool csv;             // rows go to text, not the report writer
    std::string text;     // the CSV text written so far
    char items[8];        // 印字項目: digit n '1' = item n on
    int extras;           // extra columns on
    int axisWidth[3];     // entries 1 and 2: the axis columns, in characters
    bool axisLabel;       // kind 3: the axis-1 label is still to come on the group's first CSV row
    std::string label[3]; // entries 1 and 2: the label of the current category of each axis
};
extern TabTableLayout g_tabTable;

bool TabItemOn(int item);
// A CSV field: quoted with doubled quotes when it holds a comma, a quote or a line break, else as it is.
void TabCsvField(std::string &out, const char *text);
// A count ("%.0f") or percentage ("%.1f") as the C library writes it, without its cost for most values.
void TabCsvNumber(char *text, size_t size, double value, bool percent);
