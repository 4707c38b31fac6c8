// The one output device: every preview, print job and CSV text file of the system passes through it.
// A job opens it (OutOpen or OutBegin), draws its pages, calls OutEndPage after each page and
// OutAbortIfCancelled before each page or record, and OutEnd once.
#pragma once
#include <windows.h>

// OutMode.
enum { OUT_NONE = -1, OUT_PREVIEW = 0, OUT_PRINTER = 1, OUT_TEXTFILE = 2 };

constexpr int OUT_UNITS_PER_MM = 5; // OutUnit is 0.2 mm

struct OutDevice {
    int mode; // OutMode
    HDC dc;   // the printer DC, or the preview window's DC
    HWND previewWindow;
    char letter;            // the OutScale letter of the printer job
    int scale;              // selector 0-4: MM_LOMETRIC, MM_HIMETRIC, MM_TWIPS, device pixels, MM_HIMETRIC (sheets)
    int factor;             // unit factor u: logical units per caller unit
    int ySign;              // +1 in preview, -1 on the printer (the mappings count y upwards)
    int xOrigin, yOrigin;   // viewport origin of each printer page, device units
    int previewX, previewY; // scroll position of the preview page window
    int xShift;             // units subtracted from every x of the primitives: 9, 0 in the O scale
    int gridDivisor;        // the sheet grid unit in the O scale, else 0
    HWND owner;             // disabled while a printer job with an abort box runs
    bool ownerDisabled;
    HWND notifyWindow; // told with SCRM_PREVIEW when a job of the settings window ends
    int notifyCode;
    int abortState; // -1 begun by RptBegin: no abort box, no notice; 0 begun by the settings window
    HWND abortBox;
    int cancelled;
    bool docOpen;      // between StartDoc and EndDoc or AbortDoc
    bool everyPageDoc; // RELVAN's PRNT.INI ENDPAGE switch: each page a document of its own
    bool pageOpen;     // between StartPage and EndPage
    HANDLE textFile;
    char docName[32];
    HFONT font, displacedFont;  // the output font and the font it replaced in the DC
    int fontFace, fontHeight;   // the cached font; -1 nothing cached
    int pageWidth, pageHeight;  // the preview page in pixels (page geometry)
    int paper, orientation;     // paper 1 A3, 2 A4, 3 B4, 4 B5, 6 A5, 7 A6, 8 postcard; orientation 1, 2
    int jobKind;                // print job kind of the settings screen that started the job
    double zoom;                // preview zoom of the job's settings: a larger zoom shows a smaller page
    int penStyle;               // pen style of the primitives (2: the geometric dash where one says so)
    int sheetMode;              // 1 blank sheets, 2 read sheets
    int markShiftX, markShiftY; // sheet pixels, for the corner marks
};
extern OutDevice g_out;

// Opens the device. Printer: the first letter of text is the OutScale letter; text file: text is the
// file name; preview: text is not used. factor -1 takes the letter's default. Result: the printer DC,
// 1 for preview, text file and mode -1, 0 on failure (after its message) or for any other mode. A caller
// that gets 0 stops without OutEnd: the cursor and the owner window are already restored.
INT_PTR OutOpen(int mode, const char *text, int xOrigin, int yOrigin, int factor);
INT_PTR OutBegin(int mode, const char *text);
// Starts a printer page with the job's mapping, origin and page font; 0, or -1 when StartPage fails.
int OutSetupPage();
// StartPage alone; 0, or -1.
int OutStartPage();
// Begins a printer page unless one is open (the open begins the first, OutEndPage ends each): a job that
// calls it before every page starts each page it ends. 0, also outside printer jobs; -1 when StartPage fails.
int OutBeginPage();
// Ends a page (EndPage on the printer) and puts the report cursor back to the page start; 0.
int OutEndPage();
// -1 once a printer job the user cancelled has been aborted, else 0.
int OutAbortIfCancelled();
// Ends the job in every mode and restores the arrow cursor.
void OutEnd();
HDC OutOpenPreview(HWND window, int xScroll, int yScroll);
void OutClosePreview();
int OutPageWidth();
int OutPageHeight();
// The mapping of a letter: selector, mapping mode (0 none) and default factor (-1 keep the last).
void OutScaleOf(char letter, int jobKind, int *selector, int *mapMode, int *factor);

INT_PTR CALLBACK OutAbortDlgProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam);
BOOL CALLBACK OutAbortProc(HDC dc, int error);

// Where printer jobs take their DC. The program asks the print dialog; tests never click it: they print
// on the default printer with the job's paper and orientation, or give a DC of their own (an enhanced
// metafile), on which the document calls are counted instead of made.
enum { OUT_PRINTER_DIALOG = 0, OUT_PRINTER_DEFAULT = 1, OUT_PRINTER_GIVEN = 2 };
// device: "name,driver,port" in place of WIN.INI's default printer, or null.
void OutSetPrinterSource(int source, HDC given, const char *device);
struct OutDocCalls {
    int startDoc, startPage, endPage, endDoc, abortDoc;
};
extern OutDocCalls g_outDocCalls; // counted for a given DC
