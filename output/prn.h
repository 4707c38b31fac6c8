// The print settings of the job being set up or printed: one record for the whole run, kept per job name in
// the program's .MEM file, and for the table and graph outputs partly in the tables TESK_PRN, TESK_FLG and
// TESK_MEM.
#pragma once
#include <cstdio>

constexpr int PRN_FIELDS = 33;      // fields of a .MEM line
constexpr int PRN_NAME_SIZE = 7;    // job name: 6 bytes
constexpr int PRN_RANGE_SIZE = 51;  // SNO, ENO, PRFIELD: 50 bytes
constexpr int PRN_PAPER_SIZE = 7;   // YOSI: 6 bytes ("Ａ４縦")
constexpr int PRN_PATH_SIZE = 257;  // IMGPATH: 256 bytes
constexpr int PRN_LINE_SIZE = 1024; // one .MEM line
constexpr int PRN_FLAGS_SIZE = 33;  // a flag text of TESK_FLG

struct PrnSettings {
    char name[PRN_NAME_SIZE];
    char sno[PRN_RANGE_SIZE]; // also the image number
    char eno[PRN_RANGE_SIZE];
    char yosi[PRN_PAPER_SIZE];
    int tmgn, inji, lmgn, line, lpch;
    int spare10, spare11, spare12;
    double zoom;
    int lwid, lhig, rcnt, lcnt;
    int rspc, gspc; // never kept in the .MEM line
    int ymgn, xmgn, wprn, notch, tmax, tmin, psort;
    int spare27;
    char prfield[PRN_RANGE_SIZE];
    char imgpath[PRN_PATH_SIZE]; // also the honorific or the CSV file name
    int ttlput, noput, saidai, labstt;
};
extern PrnSettings g_prn;

// The print-item flags of TESK_FLG beside the settings.
struct PrnFlags {
    char items[PRN_FLAGS_SIZE];  // 印字項目
    char counts[PRN_FLAGS_SIZE]; // 件数％印字
    int percent;                 // 百分率計算
};
extern PrnFlags g_prnFlags;
// The display mode that 件数％印字 asks for: 2 counts and percentages, 0 counts, 1 percentages; previous when
// it asks for neither (a document keeps the mode it had).
int PrnDisplayMode(int previous);

// The print job kind that decides defaults and which columns a layout keeps.
int PrnJobKind();
void PrnSetJobKind(int kind);

// The .MEM file (ScrMemName, set at start-up from the program's name) and its lines.
// Stores field 1-33 from its text into the record; other numbers are ignored.
void PrnSetField(int field, const char *text);
// The job's line into g_prn, or the defaults of the job kind; 0.
int PrnLoadSettings(const char *job);
// g_prn as one .MEM line (CR LF); 0, or -1 when the write failed.
int PrnWriteSettings(FILE *file);
// Rewrites the .MEM file with g_prn first as the job's line; the file is replaced only once the new content
// is written whole. 0, or -1 after "印刷設定ファイル“%s”を保存できません。" (the old file is kept).
int PrnSaveSettings(const char *job);
// Whether a text typed into the settings comes back from the .MEM line as it was: the comma tokenizer that
// reads the line drops double quotes (a comma is kept, in quotes).
bool PrnTextKept(const char *text);
// Tests: the line write that fails (1 the first line of a save), 0 none.
void PrnSetWriteFault(int line);

// The layout of a table or graph output (TESK_PRN, and TESK_MEM for kind 30 with the folder option) and the
// flags of the job kind (TESK_FLG), on the data database. Loading inserts a missing row with the kind's
// defaults; 0. Saving rewrites an existing row; 0, or -1 when the row is missing or could not be written.
void PrnSetFolderOption(int option);
int PrnFolderOption();
int PrnLoadLayout(const char *key);
int PrnSaveLayout(const char *key);
int PrnLoadFlags();
int PrnSaveFlags();

// The preview page of the settings: orientation, paper and page size from YOSI at the zoom, margins, scroll
// ranges, and the preview page window placed 20 panel characters from the left of the settings window.
void PrnPageGeometry();
// 0.1 mm to preview pixels: 0.5 for the table and graph screens, 0.52 for job kind 23, else 0.51.
void PrnSetPageScale(double scale);
// The settings panel's character width in pixels (6, 7 or 9 by display class).
void PrnSetPanelCharWidth(int width);
int PrnPanelCharWidth();
// The column of the "?" beside the count table's 【百分率計算】: right of the caption, whose blanks centre it
// left of the "?", inside the panel's 20 columns.
constexpr int PRN_PERCENT_HELP_COLUMN = 15;
