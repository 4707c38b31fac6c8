// The output of count tables and graphs: TabOutput walks the questions of the loaded question table, counts
// them per category and writes count tables through the report writer, graphs through the graph calls, or
// count tables as lines of a CSV file; it cuts pages at the page-break flags between the start and end page.
#pragma once

// Output modes.
enum { TAB_OUT_CSV = -1, TAB_OUT_PREVIEW = 0, TAB_OUT_PRINTER = 1 };

// Table modes of the row writers: simple, by axis 1, by both axes.
enum { TAB_MODE_SIMPLE = 0, TAB_MODE_AXIS1 = 1, TAB_MODE_AXES = 2 };

// One output of kind 1..12 in a mode. 0, or -1 when the CSV file cannot be written, the output device cannot
// begin, or the answer table has no row in a kind per question (the output then ended). Kinds 2 and 3 (and
// graphs by category) without their axes give 0 with no output.
int TabOutput(int mode, int kind);

// The CSV file of the next CSV output, a full path (the main window resolves it).
void TabSetCsvFile(const char *path);
const char *TabCsvFile();

// The running state of the last output, for the window and its tests: the page counter, the last page
// that received its number, and the questions whose table or graphs were output, in order.
struct TabOutputRun {
    int kind;
    int page;
    int numberedPage;
    int display; // 0 counts, 1 percentages, 2 both
    int questions[256];
    int questionCount;
};
const TabOutputRun &TabLastOutput();

// ---- Count-table rows (print and preview through the report writer, or CSV lines) ----
void TabWriteHead(int mode, int question);
void TabWriteHeadBlanks(int mode);
void TabWriteCodeRowExtras(int question);
void TabWriteExtraHeads(int question);
void TabWriteRow(int mode, int question, int category, int display);
void TabWritePercentRow(int mode, int question, int category);
void TabWriteGroupRow(int mode, int question, int display);
void TabWriteGroupPercentRow(int mode, int question);
void TabWriteGrandRow(int mode, int question, int display);
void TabWriteGrandPercentRow(int mode, int question);
// The value cells of one question from a count set.
void TabWriteCellCounts(int question);
void TabWriteCellPercents(int question);
void TabWriteGroupCounts(int question);
void TabWriteGroupPercents(int question);
void TabWriteGrandCounts(int question);
void TabWriteGrandPercents(int question);
