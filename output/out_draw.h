// The drawing primitives of the output device: lines, boxes, guide frames and marks, ruled lines, corner
// marks, texts in and beside cells, labels and image files. Positions are layout units (OutUnit) or
// device units as each says; "margins added" means x + left margin x 5 - x shift, y + top margin x 5.
// Every y is multiplied by the y sign before it is drawn (the printer counts y upwards).
#pragma once
#include "platform/imagekit7/ik7_api.h"
#include <windows.h>

// A device-unit point with the scaled report margins added and the y sign applied, as the boxes place it.
POINT OutScaledPoint(int x, int y);
void OutSetPenStyle(int style); // 0 solid; 2 the geometric dash where a primitive says so
void OutSetSheetMode(int mode); // 1 blank sheets, 2 read sheets
void OutSetMarkShift(int xShift, int yShift);

// Lines and boxes (device units unless said).
void OutRectLines(int x1, int y1, int x2, int y2);
void OutOpenCornerRect(int x1, int y1, int x2, int y2);
void OutGuideFrameUnits(int x1, int y1, int x2, int y2, int colour); // layout units
void OutGuideFrame(int x1, int y1, int x2, int y2, int width, int colour);
void OutFrameBox(int x1, int y1, int x2, int y2, int style, int colour);
void OutSolidBox(int x1, int y1, int x2, int y2, int width, int colour);
void OutFrame(int x1, int y1, int x2, int y2, int type, int colour); // layout units
void OutFillRect(int x1, int y1, int x2, int y2, int corner, int penStyle, int colour, int hatch, int fill);
void OutRuledLine(int x1, int y1, int x2, int y2, int type, int colour); // sheet pixels
void OutCornerMark(int x, int y, int side);                              // millimetres of the sheet
void OutDot(int x, int y);

// Helpers in layout units times 5 (printer: times u, y times the y sign; the dotted ones 25 units further
// up-left). A box drawn 1 to 3 times as OutFrame draws it, a positive number printed inside its corner.
void OutNumberedBox(int x, int y, int w, int h, int times, int colour, int number);
void OutDottedNumberedBox(int x, int y, int w, int h, int times, int colour, int number);
void OutDottedRect(int x, int y, int w, int h, int colour);
// Seven postal-code boxes at (x, y) in units, three then four: kind 1 the dotted boxes, kind 2 the digits of
// the text centred in them ('-' takes no box). Size type 1 boxes 30 x 40, type 2 boxes 20 x 30.
void OutPostalBoxes(int x, int y, int colour, const char *digits, int sizeType, int kind);

// Marks (device units).
void OutDotMark(int x, int y1, int y2, int small, int colour);
void OutDoubleEllipse(int x1, int y1, int x2, int y2, int colour);
void OutGuideMarks(int x1, int y1, int x2, int y2, int style, int colour);
void OutMarkOval(int x1, int y1, int x2, int y2, int colour);
void OutEllipseMark(int x1, int y1, int x2, int y2, int colour);
void OutFlatEllipse(int x1, int x2, int y, int colour); // layout units

// Texts in the selected font. The cell primitives take the cell's top y as drawn (y sign applied) and its
// height as a length; their offsets inside the cell follow the y sign.
void OutTextInCellScaled(int x, int y, int w, int h, const char *text, int type); // layout units
void OutTextInCell(int x, int y, int w, int h, const char *text, int type);
void OutTextBeside(int x, int y, int w, int h, const char *text, int type);
void OutTextCentred(int x, int y, int w, int h, const char *text);
void OutTextAt(int x, int y, int height, int face, int colour, const char *text); // millimetres
void OutStatusLabel(const char *name, int state, int crossed);
void OutScoreLabel(int score, int x, int y);
void OutCornerText(const char *text);
// An image through the imaging kit and its natural size in pixels; 0 for an empty name, no DC or a file
// that does not load (no message). OutImageDraw draws it into the rectangle and frees it.
IKIMAGE OutImageLoad(const char *file, int *width, int *height);
void OutImageDraw(IKIMAGE image, int x1, int y1, int x2, int y2);
// Nothing for an empty name or a file the imaging kit cannot load; w and h -1 take the natural size.
void OutImageFile(const char *file, int x, int y, int w, int h);

// The text written downwards one cell per line of the height, in face 0 (layout units times 5); bottom-align
// 1 ends it on the cells-th line; widen 1 writes half-width characters full-width. Long-vowel marks are
// turned with the rotated font.
void OutVerticalText(int x, int y, int height, int cells, const char *text, int widen, int bottomAlign);

// 1 + the single-byte occurrences of ch outside double-byte characters.
int OutCountParts(const char *text, char ch);
// Cells of the text written downwards: a double-byte character, a pair of blanks or another byte is one.
int OutVerticalCount(const char *text);
