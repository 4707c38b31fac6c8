// Page acquisition: the scanner through the imaging kit's scanning calls, and image files dropped on the
// sheet window; both end as the scanned page file of the reading run.
#pragma once
#include "platform/imagekit7/ik7_api.h"
#include <string>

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
// Show the scanner type's name (nothing for none) and the brightness on their choice buttons, which show
// their captions.
void ScnShowScannerType(int type);
void ScnShowBrightness(int brightness);
// The name of entry n (from 1) of the scanners offered in "SCANER"; "" outside the list.
const char *ScnSourceName(int n);
// Shows or hides the side choice fields of the reading window by the scanner type.
void ScnShowSideControls();
// Sets the brightness range of the current source; 0, or -1 when the kit cannot tell it.
int ScnQueryBrightness();
// The page callback of the scan: image, a reserved value, page number, a reserved value; the page number
// to go on, 0 to stop.
long WINAPI ScnPageCallback(IKIMAGE image, long reserved1, long page, long reserved2);
// The page of the last scan leaves its source (a continuous read holds its pages until their rows are
// committed); 0, or -1 when the kit could not move it.
int ScnReleasePage(long page);
// The folder the scanner's pages that stopped a run are set aside in, beside its "done".
constexpr const char *SCN_ASIDE_FOLDER = "stopped";
// The page of the last scan that the callback was handed last (0 none).
long ScnLastPage();
// The file of a page of the last scan, "" when the source does not say.
std::string ScnPageFile(long page);
// Sets a page of the last scan aside into SCN_ASIDE_FOLDER of its source; its new path into moved. 0, or -1
// when it could not be moved (it stays where it was).
int ScnSetAsidePage(long page, std::string &moved);
// Saves a scanned page as a BMP file; 0, or -1 after "“%s”をセーブできません。" (or the kit's message).
int ScnSavePage(IKIMAGE image, const char *file);
// After both sides of a two-sided sheet were scanned: the files exchanged when the first is the back.
// 0, or -1 after the message (the sheet stops).
int ScnSwapSides();

// The brightness value sent for a brightness 0..10 (the sheet's 5 when not set) and the source's maximum.
int ScnBrightnessValue(int maximum, int brightness);
// The scan record (IK_SCAN_RECORD_SIZE bytes) for the sheet and the run's resolution, the source's
// brightness maximum and the current source name.
void ScnFillRecord(unsigned char *record, int maximum);
// The scanner state: current source (at most 50 bytes), number of list fields read, the choice text of
// "SCANER", the brightness range.
struct ScnState {
    long handle;
    char source[51];
    char sources[20][51];
    int sourceCount; // entries of sources offered
    int fields;
    char choices[1100];
    int minimum, maximum;
};
extern ScnState g_scn;
// The source name cut to at most 50 bytes, never inside a double-byte character.
void ScnCutSourceName(char *dest, const char *name);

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
