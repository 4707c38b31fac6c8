// Page acquisition: the scanner through the imaging kit's scanning calls, and image files dropped on the
// sheet window; both end as the scanned page file of the reading run.
#pragma once
#include "platform/imagekit7/ik7_api.h"

// Starts the kit's scanning and writes its source list to "%s\SCANERS"; 0.
int ScnInitScanners();
// Releases the kit's scan handle.
void ScnTerminate();
// Reads "%s\SCANERS" into the choice field "SCANER"; 0, or -1 when the file is missing or empty.
int ScnLoadScannerList();
// Fills the scan record and scans; the kit's result, -1 when it is 0.
int ScnScanPages(int paperWidth, int paperHeight);
// Store the value in the sheet record and show it ("SCNTYPE", "BRIGHT").
int ScnSetScannerType(int type);
int ScnSetBrightness(int brightness);
// Shows or hides the side choice fields of the reading window by the scanner type.
void ScnShowSideControls();

// Turns the scanned page file to the sheet's paper direction; 0 or -1.
int OcrLoadPage(const char *scanFile);
// Rotates the image by angle (90 or 270) and saves it over the file; 0 or -1 (the old file kept).
int OcrRotatePage(IKIMAGE image, const char *file, int angle);
// A dropped multi-page TIFF of pages pages, every page read as a sheet; 0 or -1.
int OcrReadTiffFile(const char *file, int pages);
// A dropped BMP read as one sheet; 0 or -1.
int OcrReadBmpFile(const char *file);
// The page count of a dropped file for the sheet's scanner type; 0, or -1 after the message.
int OcrCheckFilePages(int pages);
// Saves page index (from 0) of the TIFF as a BMP file; 0 or -1.
int OcrTiffPageToBmp(const char *file, int index, const char *target);
