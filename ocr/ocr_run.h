// The reading run: the read command, one sheet through the pipeline, the run's files and logs, and its
// statistics.
#pragma once

// The read command; 0, or -1 when the run did not start or its reason was reported.
int OcrReadRun(int command);
// The current sheet page through the pipeline; 0, or -1 to stop the run.
int OcrConvertSheet();
// Open and close the verification table, the logs and the output table.
int OcrOpenRunFiles();
void OcrCloseLogs();
// Start and end of a run over dropped image files; the end gives 0 when errors are continued or the run
// error is not negative, else -1.
int OcrBeginFileRun();
int OcrEndFileRun();
// The printer margins and ratio of the sheet (printer or PDF set), for printing after reading.
int OcrLoadPrintOffsets();
// The run statistics: count, start and end clock in milliseconds.
void OcrShowRunStats(int count, unsigned long start, unsigned long end);
// Shows the number of rows of the output table.
void OcrShowRecordCount();
