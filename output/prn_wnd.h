// The print settings window Prn ("印刷設定"): the settings screen of one job at a time beside the preview
// page, forwarding previews, prints and requests to the window that opened it, saving the settings on close.
#pragma once
#include <windows.h>

// Screen modes: a job screen, a table or graph screen, the label screen with a print-size field.
enum { PRN_SCREEN_JOB = 0, PRN_SCREEN_TABLE = 1, PRN_SCREEN_LABEL_SIZE = 2 };

constexpr int PRN_JOB_NAME_SIZE = 16;
constexpr int PRN_END_PAGE_LIST_SIZE = 512;
constexpr int PRN_END_PAGES_MAX = 99;

struct PrnWindowState {
    char jobName[PRN_JOB_NAME_SIZE];
    int slot;       // screen slot of the open settings screen, -1 none
    int screenMode; // PRN_SCREEN_*
    char fixedImage[8];
    int startPage, endPage;
    int changeCount; // edits since the layout was last saved
    char previousCounts[8];
    int requestCode;
    char printDate[32];
};
extern PrnWindowState g_prnWnd;

HWND PrnCreateWindow();
LRESULT CALLBACK PrnWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Builds and opens the settings screen of a print job in the print settings window: its .MEM settings, the
// code range (a code "－" shows its field without input), margins, paper and the fields of the kind. The
// opener gets SCRM_PREVIEW, SCRM_PRINT and SCRM_PRINTCLOSED with the job code. Code length 0 or less takes
// the end code's length; -1 with kind 4 asks for the label screen with a print size. 0.
int PrnOpenJobSettings(HWND notify, int kind, int jobCode, const char *title, const char *jobName,
                       const char *startCode, const char *endCode, int codeLength);

// A field the user left: its value by its field code into the settings (and the report's live values),
// then the preview redrawn. The start code may not sort after the end code.
void PrnFieldChanged();
// The end-page choices " 1, 2,...,(10)" of the end page (at most 99 numbers); the ENDPAGE field's list.
void PrnEndPageText(char *text, size_t size);
void PrnSetEndPageList();
// Invalidates and updates the preview page and asks the opener to draw it again.
void PrnRefreshPreview();
