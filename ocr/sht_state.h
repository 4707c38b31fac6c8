// The state of the reading window and the sheet view. Its first part is what the screen framework reads
// (where the sheet and image windows stand, the current sheet and its data database, the designer's guide
// spacing, the scan resolution, the shown page image; the print colour and face are in sht_print.h); the reading state
// ReadingState holds the rest: settings of the sheet record, USER.INI, ratios and shifts, tables held open.
// The sheet code keeps both current.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

struct ShtWindowGeometry {
    int x, y;                        // position of the sheet and image windows
    int pageWidth, pageHeight;       // the sheet page in pixels at the current zoom
    int contentWidth, contentHeight; // the sheet's content
    int imageWidth, imageHeight;     // the image view's image at its zoom
    int rowPitch, charWidth;         // of the sheet
    int readState; // sheet-reading state: 1, 2 place the sheet hidden at full size, 3 hidden with size 0
};

extern ShtWindowGeometry g_shtGeometry;
extern RECT g_shtRefBox; // ShtRefBox, in sheet content coordinates

// ShtCurrentCode: the OCR code of the sheet being designed or read ("0001" the first sheet); the reading
// state's page code.
extern char g_shtCurrentCode[SHT_CODE_SIZE];
// ShtDataDb: folder, name and DbKind of the data database that holds the TESK_* tables (the sheet database).
extern char g_shtDataFolder[SCR_PATH_SIZE];
extern char g_shtDataDb[SCR_PATH_SIZE];
extern int g_shtDataKind;
// Sheet grid unit in pixels (one sheet unit of 0.25 mm at the current zoom); 4 at the standard scale.
extern int g_shtGridUnit;
// ShtGuideSpacing: the designer's guide-line spacing, across (横間隔) and down (縦間隔), at least 1.
extern int g_shtGuideX, g_shtGuideY;
// ShtCutOutNext: the next ruled line finished on a sheet becomes a cut-out frame; cleared when used.
extern int g_shtCutOutNext;
// ShtScanDpi: resolution of the scanned sheet images (200, 300 or 400 dots per inch).
extern int g_shtScanDpi;
// OcrShownPageImage: image-cache handle of the converted page the reading window shows; 0 when none.
extern int g_ocrShownPageImage;

// ShtKeyItemName: the name of the sheet's key item (the last named index item).
extern char g_shtKeyItemName[SHT_NAME_SIZE];

// The index items of the sheet (TESK_IDX of page "0001"): those on the sheet and those needing initial
// values, and the count of items on the sheet without a complete master reference.
struct ShtIndexItem {
    char name[SHT_NAME_SIZE];
    char title[SHT_TITLE_SIZE];
    int width; // 文字数
};
struct ShtIndexItems {
    int count;
    ShtIndexItem items[SHT_INDEX_ITEMS];
    int initialCount;
    ShtIndexItem initial[SHT_INDEX_ITEMS];
    int incomplete;  // items on the sheet lacking 参照テーブル, キー項目名 or 取得項目名
    int inputHidden; // 1: the card and list input tools are hidden
};
extern ShtIndexItems g_shtIndex;

// The paper of the sheet (用紙サイズ, 用紙方向 of the sheet record).
struct OcrPaper {
    int code;        // printer paper code: 1 A3, 2 A4, 4 B5 and the smaller sizes, 6 A5 (as the paper table)
    int orientation; // 1 portrait, 2 landscape
    int widthMm, heightMm;
    int widthCm, heightCm; // whole centimetres the rulers show
    int nonStandard;       // 1 for the postcard and a defined size
};

// Correction of one side found by the reading run: extra ratios (1.0 unset) and the image's offset.
struct OcrSideCorrection {
    double extraWidth, extraHeight;
    int offsetX, offsetY;
};

// The reading state: one record, shared by the reading window and the sheet view.
struct ReadingState {
    char sheetName[SHT_TEXT_SIZE];   // ＯＣＲ用紙名, or the sheet database's name
    char outputTable[SHT_TEXT_SIZE]; // テーブル
    char outputDb[SCR_PATH_SIZE], outputFolder[SCR_PATH_SIZE];
    char verifyTable[SHT_TEXT_SIZE]; // ORGTABLE
    int readingMode;                 // 1 test read, 2 sheet read
    int scannerType;                 // 1 flatbed, 2 ADF, 3 ADF two-sided (also the two-sheet set)
    int twoSheet;                    // 1: two sheets make one record (stored type 4)
    int markMode;                    // 0 none, 2 marks
    int resolutionCode;              // 1 200, 2 300, 3 400 dpi; 4 any other (400 dpi)
    double ratioX, ratioY;           // image pixels per sheet-view pixel
    int shiftX, shiftY;              // sheet-view pixels
    int firstMarkX, firstMarkY;      // registered first mark, -1 when none
    OcrSideCorrection side[2];       // pages 1 and 2
    int scannerNo;
    char scannerName[SHT_TEXT_SIZE];
    int brightness;          // 1..10
    int scannerSettingsMode; // 1 the scanner's dialog, 2 automatic
    int numberInput;         // 1 the first key number is typed in the run dialog
    int keyNumbering;        // 2 the program numbers the key item
    int imageDisplay;        // 1 the scanned image is drawn under the sheet in the editing state
    int lineEditing;         // 1 ruled lines can be picked
    char charChange[SHT_TEXT_SIZE];
    char cutImagePath[MAX_PATH];
    int markOffsetX, markOffsetY;      // mm, 0 fixed positions
    int markAreaWidth, markAreaHeight; // mark search area in 1/8 mm
    int frameLineSize;                 // 2 thick field frames
    int noiseSize;
    int preprint;
    int tableCreation;
    int duplicateRule;
    int recognitionMargin, marginWidened;
    int unclearMark;
    int compareForm, compareImagePath;
    char iconFlags[SHT_ICONFLAGS_SIZE];
    int int6, int7, int8, int9, spare2;
    int spare3;          // 予備３: how the key item's boxes and rings are drawn (1, 2)
    int recognitionArea; // 認識エリア as stored: the margin of the frame around items without boxes
    int sheetKind;       // 1 once an OCR sheet's settings are loaded
    OcrPaper paper;
    // Files of the run, named when the reading window opens.
    char putLog[MAX_PATH], errLog[MAX_PATH], endCodeFile[MAX_PATH], readEndFile[MAX_PATH];
    char viewerTitle[MAX_PATH], viewerCommand[MAX_PATH + 16];
    // Tables held open (DbHandle, -1 when closed).
    int papTable, setTable, hmkTable, idxTable, orgTable;
    // The TESK_HMK condition of the shown page and resolution, for registering the marks.
    char markCondition[SHT_CONDITION_SIZE];
    int editing;                    // 1 in the editing state
    int rulerOffsetX, rulerOffsetY; // centimetres scrolled off the sheet view
};

extern ReadingState g_reading;

// The reading state as before any sheet: no tables, defaults of the Parts.
void OcrResetReadingState();

// ShtItemReadTexts: what the reading left in an item's control, printed with a read sheet. They live in
// the control's reading texts: the darkness list is the mark values (readLong), the conversion result is
// readMid, and readShort holds the status character followed by the marks read. The mark shapes are the
// item's conversion marks (list), as the sheet view draws them.
struct CtlEntry;
struct ShtReadTexts {
    char status;          // 'O', 'X', '*', '$', '!'; '\0' none
    const char *marks;    // the characters of the choices read as marked
    const char *darkness; // comma-separated numbers, one a choice
    const char *shapes;   // one character a choice: '*', '･', '-', 'ﾚ', 'X', '|'
    const char *result;   // the conversion result, which may begin with '&', '#' or '/'
};
ShtReadTexts ShtItemReadTexts(const CtlEntry &e);
// Stores the status, marks read and conversion result of an item; 0, or -1 (nothing stored) when the marks
// or the result do not fit their texts.
int ShtSetItemReadTexts(CtlEntry &e, char status, const char *marks, const char *result);
