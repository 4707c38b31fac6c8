// Page image analysis on the page grid: the corner marks of a page, whether it was fed upside down, its
// skew angle, the share of black in a rectangle (mark fields) and the black pixels of an image file.
#pragma once
#include "framework/paint/img.h"
#include "platform/tesk32/tesk_api.h"

constexpr int OCR_GRID_ROWS = IMG_GRID_ROWS;
constexpr int OCR_GRID_COLS = IMG_GRID_COLS;

// The marks of the last analysed page; a mark not found stands at -1, -1. A mark cut by the image's edges
// is placed where the whole mark lies, so a coordinate may be below 0, or both for a mark that a corner of
// the image cuts (OcrMarkFound tells).
struct OcrCornerMarks {
    int topLeftX, topLeftY;
    int topRightX, topRightY;
    int bottomLeftX, bottomLeftY;
    int bottomRightX, bottomRightY;
    int upsideDown;   // 1 when the page was found turned by 180 degrees
    int secondMark;   // 1 when a second mark stands below the top-left one (the back of a two-sided sheet)
    double skewAngle; // degrees
    int imageWidth, imageHeight;
};
extern OcrCornerMarks g_ocrMarks;

// 1 when a mark was found at (x, y): a cut mark's coordinates lie below 0, but never both at -1.
inline int OcrMarkFound(int x, int y) { return x != -1 || y != -1; }

// The grid cell at (x, y): '1' black, '0' white, 0 not filled or outside the grid.
char OcrGridCell(int x, int y);
// Fills the grid from the image: the top and bottom mark bands, or the whole page. 0, or -1 when the grid
// cannot be allocated (after its message).
int OcrFillGrid(const OcrImage *image, int wholePage);
// 1 when the n cells from (x, y) in the direction "x+", "x-", "y+" or "y-" are all black, else 0.
int OcrBlackRun(int x, int y, int n, const char *direction);
void OcrFindTopLeftMark(int width, int height);
void OcrFindTopRightMark(int width, int height);
void OcrFindBottomLeftMark(int width, int height);
void OcrFindBottomRightMark(int width, int height);
void OcrCheckSecondMark();
// Fills the mark bands and sets all of g_ocrMarks; mode 1 before the image is written, 2 for a written
// file analysed again. 0, or -1 when the grid cannot be had.
int OcrAnalysePage(const OcrImage *image, int mode);
// Reads the BMP file and analyses it in mode 2: 0, or -1 after its message.
int OcrAnalyseFile(const char *file);
// Black cells / counted cells in the inclusive rectangle (inside its inscribed ellipse with the flag).
double OcrBlackRatio(int left, int top, int right, int bottom, int ellipse);
// Black pixels of a BMP file away from its three outermost rows and columns: the count, or -1.
long OcrCountBlackPixels(const char *file, int widthLimit);
