// The reading state of the reading window: settings of the sheet record, USER.INI, ratios and shifts,
// tables held open. The sheet view the screens show (framework/screen/sht_view.h) is written from it.
#pragma once
#include "common/sys_limits.h"
#include "framework/screen/sht_view.h"
#include <windows.h>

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
