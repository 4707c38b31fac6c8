// The report drawing helpers: lines, boxes, circles, text blocks and images next to the report cells, and
// the image numbers of a folder. Positions are device units of the output DC unless said; f is the unit
// factor; y is multiplied by the y sign where said.
#pragma once
#include <windows.h>

constexpr int IMG_NUMBERS_MAX = 99;                    // two-digit image numbers of a folder
constexpr int IMG_LIST_SIZE = IMG_NUMBERS_MAX * 3 + 1; // "01,02,...,99"
constexpr long RPT_FRAMED_MIN_BLACK = 300;             // a BMP with no more black pixels is blank

// A line in the output pen style, width and colour; its end point is drawn too, in the same colour.
void OutLine(HDC dc, int x1, int y1, int x2, int y2, int width, int colour);
// OutLine at units times f (y also times the y sign); the wide form scales the width too.
void OutLineScaled(int x1, int y1, int x2, int y2, int width, int colour);
void OutLineScaledWide(int x1, int y1, int x2, int y2, int width, int colour);
// A rectangle as given (no y sign): preview in a solid pen of width and colour, else the black pen.
void RptFrameRect(int x, int y, int right, int bottom, int width, int colour);
// A box of w characters by h rows at a column and y in units; the text centred vertically inside.
void RptBoxCell(int column, int y, int w, int h, const char *text);
// A circle ring (three units wide on the printer); fill colour -1 leaves it hollow.
void RptCircle(int x, int y, int r, int penColour, int fillColour);

// A text at a point as TextOutA draws it, its trailing half-width blanks left out: the printer's driver
// spends as long on a blank as on a character. (Leading blanks stay: the driver advances over them by its
// own widths, which the measured extent does not match to the dot.)
void RptTextOut(HDC dc, int x, int y, const char *text, int length);
// Text blocks: kind 1 one line; other kinds the text in lines of at most n bytes, step apart.
void RptTextBlock(int kind, int n, int step, int x, int y, const char *text);
void RptTextLines(HDC dc, int n, int step, int x, int y, const char *text);
void RptTextBlockOn(int kind, int n, int step, int x, int y, const char *text);
void RptTextLinesOn(HDC dc, int n, int step, int x, int y, const char *text);

// Images at their natural size (a pixel a unit): at a device point times the image scale, at a sheet
// position in units times scale. Nothing for an empty name or a file that does not load.
void RptImageAt(const char *file, int x, int y);
void RptImageFile(const char *file, int x, int y, double scale);
// The image at the cursor cell's top-left corner; the cursor moves right by n "0"; nothing in text files.
void RptCellImage(const char *file, int n);
// A BMP or TIF image at LHIG percent with a thin black frame: 0 drawn or unloadable, -1 skipped (no name,
// another type, or a BMP of at most RPT_FRAMED_MIN_BLACK black pixels).
int RptImageFramed(const char *file, int x, int y);
// RptImageFramed at a grid position of an image page, pitched by the last image and the gaps RSPC, GSPC.
int RptImageTile(const char *file, int row, int column);

// 0 when the folder holds a file "IMG_*_NN.*" of the number, else -1.
int ImgFindNumbered(int number, const char *folder);
// The numbers 01, 02 ... of the folder's images up to the first gap, as "01,02"; 0.
int ImgListNumbers(const char *folder);
const char *ImgNumberList();
// Natural size in pixels; 0, or -1 when the file cannot be loaded.
int ImgFileSize(const char *file, int *width, int *height);
