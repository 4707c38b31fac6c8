// The reading run: the read command, one sheet through the pipeline, the run's files and logs, and its
// statistics.
//
// Four notions of mode steer a run; each is set by the tool named here and read by the run.
// - Read kind (g_ocrRun.readKind): 1 single read, 2 continuous read. Set by the reading window: 1 for its read
//   and correction tools, 2 for a run through Def.
// - Sub-mode (g_ocrRun.subMode): 1 scan and correct only, 2 read, recognise and write, 6 correction check,
//   7 correction figures. Set by the reading window's tools (scan 1, read 2, mark check 6, mark figures 7);
//   Def runs use 2, or 1 in a test read.
// - Reading mode (g_reading.readingMode): 1 test read (scanning only), 2 sheet read (scanning and
//   recognition). Set by the reading window when it opens a sheet.
// - Dialog mode (g_ocrDialogMode, def.h): 1 run from the read tool, 2 run from the convert tool, 3 initial
//   values before an input screen. Set by DefOpen: read tool 1, convert tool 2, input screens 3.
//
// A Def run (dialog modes 1 and 2) reads continuously (read kind 2): sub-mode 1 in a test read, else 2.
#pragma once
#include "platform/imagekit7/ik7_api.h"
#include <windows.h>
#include <cstddef>
#include <string>
#include <vector>

// The read command; 0, or -1 when the run did not start or its reason was reported. command: 1 from the
// run dialog (the settings of the dialog and the sheet), 0 from a reading window tool (g_ocrRun as set).
int OcrReadRun(int command);
// The current sheet page through the pipeline; 0, or -1 to stop the run.
int OcrConvertSheet();
// The scanned page that OcrConvertSheet takes from memory in place of the scan file (0: the file).
void OcrSetScannedPage(IKIMAGE page);
// Open and close the verification table, the logs and the output table.
int OcrOpenRunFiles();
void OcrCloseLogs();
// A continuous read writes its rows a batch at a time: true while a batch is open on the output table.
bool OcrRunBatchOpen();
// Inside a continuous read's batch: takes the output table's key lock for the sheet being written (once a
// batch), so that desks writing the same table check and number keys one at a time. 0, or -1 after the
// message (the run stops).
int OcrLockKeys();
// Commits the open batch with the record of its pages, then lets the pages leave the scanner's source and
// names the last key in "ENDCODE.TXT"; 0, or -1 after the message (a batch that failed is rolled back, its
// pages stay in the source, and the PUT log names the rows left out).
int OcrCommitRunRows();
// The pages of a continuous scanning read: each page taken (its number in the scan and its print) belongs
// to the sheet being read and is recorded with its row. A page already recorded under a committed row is
// skipped instead, with a line in the PUT log, and leaves the source: true when skipped.
void OcrTakePage(long page, const char *print);
bool OcrSkipStoredPage(long page, const char *print);
// Start and end of a run over dropped image files; the end gives 0 when errors are continued or the run
// error is not negative, else -1.
int OcrBeginFileRun();
int OcrEndFileRun();
// The printer margins and ratio of the sheet (printer or PDF set), for printing after reading; 0, or -1
// without the sheet record.
int OcrLoadPrintOffsets();
// The run statistics: count, start and end clock in milliseconds.
void OcrShowRunStats(int count, unsigned long start, unsigned long end);
// The statistics line: seconds rounded half up, seconds per sheet to one decimal.
void OcrRunStatsText(char *dest, size_t size, int count, unsigned long start, unsigned long end);
// Shows the number of rows of the output table.
void OcrShowRecordCount();

// The registered marks, image ratios and shifts of the page (both pages of a two-sided sheet with both).
int OcrLoadMarkRefs(int both);
// Makes the current side's page ("0001" or "0002") current for reading; 0 or -1.
int OcrSwitchSide();
// After a run: page "0001" shown again, or page "0002" made current.
void OcrShowPage1();
void OcrShowPage2();
// A column of the output table: name, DbFieldType and width.
struct OcrOutputField {
    std::string name;
    int type, width;
};
// The output table's columns in table order; their number, -1 without a table name, -2 when the table
// cannot be opened.
int OcrOutputFields(std::vector<OcrOutputField> &fields);
// The output table's column names joined by "," plus ",(10)" into dest; their number, -1 without a table
// name, -2 when the table cannot be opened.
int OcrOutputFieldList(char *dest, size_t size);
// The verification table (ORGTABLE) narrowed by the initial values of the index items; 0 or -1.
int OcrOpenVerification();
// The index items of the output table (TESK_IDX) into the run: names, and the fixed values of those the
// sheet does not read. Their number, or -1 when the table cannot be read.
int OcrLoadIndexItems();
// The correction figures of a single read in the field "OCRMSG".
void OcrShowCorrection();
// Focus to the sheet view when the sheet is the current screen, its changed ruled lines saved first.
void OcrFocusSheet();

// The run's settings from the reading state: sides, key, index items, duplicate rule, flags. 0 or -1.
int OcrPrepareRun();
// The scanned and converted work files of the sheet being read.
struct OcrRunFiles {
    char scanFile[MAX_PATH], convFile[MAX_PATH];
};
extern OcrRunFiles g_ocrFiles;
// Names the work files of a side (0 one side, 1 front, 2 back) in the image folder; 0 or -1.
int OcrSetSideFiles(int side);
// The run's own counts and clock: sheets and pages processed, the clock at the first page.
struct OcrRunCounts {
    int sheets, pages;
    unsigned long start;
    int printing; // 1 while the read sheets are printed
    int failed;   // 1 once a sheet stopped the scan
    int done;     // 1 once the run ended
};
extern OcrRunCounts g_ocrCounts;
// The run clock in milliseconds; tests set their own (nullptr: GetTickCount).
unsigned long OcrRunClock();
void OcrSetRunClock(unsigned long (*clock)());
// The steps of a sheet in a continuous read that a stop can fall in: the page's preparation, its
// recognition, the row just written (not committed), the batch's commit, a page's move out of the source,
// an end file written beside its name (not yet renamed over it).
enum OcrRunStep {
    OCR_STEP_PREPARE,
    OCR_STEP_RECOGNISE,
    OCR_STEP_WRITTEN,
    OCR_STEP_COMMIT,
    OCR_STEP_MOVE,
    OCR_STEP_END_FILE
};
// Called as the run reaches each step; tests stop the process there (nullptr: none).
void OcrSetStepHook(void (*hook)(int step));
// The output table narrowed by the fixed index values (the run's SELECT), never created: its handle, or
// -1 (no message) when it cannot be opened.
int OcrOpenOutputTable();
// The one message of the run's error (empty when the run has none) into dest.
void OcrRunErrorText(char *dest, size_t size);
