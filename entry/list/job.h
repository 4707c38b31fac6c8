// The state of the file and range jobs that the job window hands to a list or card: the file name, the code
// range and the three output options, kept between openings for the program's run; and the job window
// JobWin itself, which collects them and sends the job back to the window that opened it.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

constexpr int JOB_FILE_SIZE = SYS_PATH_SIZE; // file name: a whole path
constexpr int JOB_CODE_SIZE = 51;            // range start and end: up to 50 bytes

enum {
    JOB_CSVIN = 201,
    JOB_CSVOUT = 202,
    JOB_PRINT = 203,
    JOB_RANGEDEL = 204,
    JOB_RANGEIN = 205,
    JOB_CSVOUT2 = 206, // handled like JOB_CSVOUT by the job window
    JOB_CODESEARCH = 207,
    JOB_TEXTSEARCH = 208,
};

struct JobState {
    char file[JOB_FILE_SIZE] = "";
    char from[JOB_CODE_SIZE] = "";
    char to[JOB_CODE_SIZE] = "";
    char code[JOB_CODE_SIZE] = "";  // the code to go to
    char value[JOB_CODE_SIZE] = ""; // the value a range input writes
    int column = 0;                 // the grid column a range input writes
    int titles = 0;                 // TTLPUT: 1 writes a heading line of column names
    int codes = 1;                  // NOPUT: import matches rows by the code in the file; output writes the code column
    int quotes = 1;                 // DQPUT: text values in double quotes
};
extern JobState g_job;

// A range whose start sorts after its end is refused with its message; 0 or -1.
int JobCheckRange(const char *from, const char *to);
// The file's extension is CSV or TXT, or it has none.
bool JobCsvExtension(const char *file);
// The default CSV file of a table: "<working folder>\<table>.CSV" ("CSVFILE" for an empty name).
void JobDefaultCsvName(char *dest, int size, const char *table);
// A file name typed by the user made a full path: a bare name (or "X:name") in the working folder, "\\name"
// on the current drive, full paths as they are. 0, or -1 after its message when the folder does not exist.
int JobResolvePath(char *dest, int size, const char *name);

// Opens the job window for a job of the list or card window `owner`: its fields by job, the options from the
// job's settings line (job name "L%05d" or "C%05d"), 80 pixels below the pointer. The code width counts
// only when the owner has no code column or field. 0, or -1 when the window could not be opened.
int JobOpen(HWND owner, const char *title, const char *jobName, int codeWidth, const char *from, const char *to,
            int job);
// "実 行" sends SCRM_JOBRUN (job) to the owner once the range is in order; "ｷｬﾝｾﾙ" closes.
LRESULT CALLBACK JobWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Closes the job window (saving its options); nothing when it is not open. The receiver of a job calls it
// once the job ran.
void JobClose();
// 1 while the job window is open.
int JobIsOpen();
// Shows the code of the record being read or written on the job window's message line, when it is open.
void JobShowProgress(const char *code);
