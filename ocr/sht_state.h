// What the screen framework reads of the sheet window's state: where the sheet and image windows stand and
// how large their pages are, the correction-mark reference box, the current sheet and its data database,
// and the designer's guide spacing. The sheet code keeps them current.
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

// ShtCurrentCode: the OCR code of the sheet being designed or read ("0001" the first sheet).
extern char g_shtCurrentCode[SHT_CODE_SIZE];
// ShtDataDb: folder and name of the data database that holds the TESK_* tables.
extern char g_shtDataFolder[SCR_PATH_SIZE];
extern char g_shtDataDb[SCR_PATH_SIZE];
// Sheet grid unit in pixels (one sheet unit of 0.25 mm at the current zoom); 4 at the standard scale.
extern int g_shtGridUnit;
// ShtGuideSpacing: the designer's guide-line spacing in sheet units, across and down.
extern int g_shtGuideX, g_shtGuideY;
// ShtCutOutNext: the next ruled line finished on a sheet becomes a cut-out frame; cleared when used.
extern int g_shtCutOutNext;
// ShtScanDpi: resolution of the scanned sheet images (200, 300 or 400 dots per inch).
extern int g_shtScanDpi;
