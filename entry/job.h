// The state of the file and range jobs that the job window hands to a list or card: the file name, the code
// range and the three output options, kept between openings for the program's run.
#pragma once

constexpr int JOB_FILE_SIZE = 129; // file name: up to 128 bytes
constexpr int JOB_CODE_SIZE = 51;  // range start and end: up to 50 bytes

enum {
    JOB_CSVIN = 201,
    JOB_CSVOUT = 202,
    JOB_PRINT = 203,
    JOB_RANGEDEL = 204,
    JOB_RANGEIN = 205,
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
// The default CSV file of a table: "<working folder>\<table>.CSV" ("CSVFILE" for an empty name).
void JobDefaultCsvName(char *dest, int size, const char *table);
