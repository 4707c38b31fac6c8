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
    int startPage;   // the first page of a table or graph preview; its end page is PrnEndPage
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

// Builds and opens the settings screen of a count table (kind 25), a bar, band, pie or radar graph (26 to 29)
// or a free-answer image page (30): its layout from TESK_PRN (and TESK_MEM for kind 30 with the folder option
// 1), the flags of TESK_FLG, page buttons, the layout choice of the cross items (an empty first item hides
// it) and the request buttons. The job code is the first layout number and the layout key the job name; kind
// 30 takes the image folder and a fixed image number (empty: chosen by the user) in place of the items. 0.
int PrnOpenTabSettings(HWND notify, int kind, int jobCode, const char *title, const char *layoutKey, const char *first,
                       const char *second, int folderOption);

// Shared by the screen builders: the window state and the opener for a new screen; the panel's character
// width by display class; the close and print buttons (the print button sends printCommand); the slot's
// metrics and the screen opened beside the preview page.
void PrnBeginScreen(int screenMode, HWND notify, int kind, int jobCode, const char *jobName);
int PrnCharWidth();
void PrnAddButtons(int w, int printCommand);
void PrnOpenPanel(int slot, int w, int inputMode, const char *title);

// A field the user left: its value by its field code into the settings (and the report's live values),
// then the preview redrawn. The start code may not sort after the end code.
void PrnFieldChanged();
// The end page of the table or graph output being set up; its page buttons stay within 1 and it.
int PrnEndPage();
void PrnSetEndPage(int page);
// What reads the questions of a table or graph output kind when its settings screen opens, registered at
// start-up by the tabulation above: 0 when read (the end page then set), -1 when not. None: nothing read.
using PrnQuestionLoader = int (*)(int kind);
void PrnSetQuestionLoader(PrnQuestionLoader load);
// The end-page choices " 1, 2,...,(10)" of the end page (at most 99 numbers); the ENDPAGE field's list.
void PrnEndPageText(char *text, size_t size);
void PrnSetEndPageList();
// Invalidates and updates the preview page and asks the opener to draw it again.
void PrnRefreshPreview();
