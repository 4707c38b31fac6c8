// The report cell writer's state, which goes with the one output device, and the text measuring that the
// output primitives share with it.
#pragma once
#include "common/sys_limits.h"

constexpr int RPT_CSV_LINE_SIZE = 10000; // one CSV line of text-file mode
constexpr int RPT_TEXT_SIZE = 1024;      // one formatted cell

struct RptWriter {
    int fontSize;                       // size code: text is fontSize x 2 units high
    int leftMargin;                     // mm
    int topMargin;                      // mm
    int linePitch;                      // units
    int rowHeight;                      // units
    int scaledRowHeight;                // device units
    int frameStyle;                     // 0 none, 1 box, 2 underline, 3 box without bottom, 4 box without top
    int frameOn;                        // frames are drawn while 1
    int frameRows;                      // rows a box frame spans; back to 1 after every framed cell
    int padding;                        // device units
    int extraWidth;                     // device units, printer only, next cell
    int lineStart;                      // device units
    int xCursor;                        // device units
    int rowIndex;                       // rows
    int xOffset, yOffset;               // device units
    int textHeight;                     // device units, of the text measured last
    int lastRight, lastTop, lastBottom; // units
    double imageScale;
    int lastImageWidth, lastImageHeight; // units
    char csvLine[RPT_CSV_LINE_SIZE];
    char text[RPT_TEXT_SIZE];
    char csvField[RPT_TEXT_SIZE];
    int cutPosition;
};
extern RptWriter g_rpt;

// The scale of images by font size code: 4 0.8 ... 7 1.1 in steps of 0.1, then 0.2 to 14 2.5; else 0.0.
double RptSizeScale(int fontSize);
// The cursor of a new job (OutOpen): offsets, padding, line start, row and x cursor 0, the row height from
// the line pitch and font size, frames boxed over one row and switched on, the image scale of the font.
void RptResetJob();
// The cursor of a new page (OutEndPage): offsets, row, x cursor and line start 0.
void RptResetPage();
// The font of the report text: face, size code x 2 (times the unit factor on the printer); nothing in
// text-file mode. The writer's font size is not changed.
void RptSetFont(int face, int size);

// Width in device units of the text on the output DC; its height becomes the text height. 0 without a DC.
int OutTextWidth(const char *text);
int OutTextWidthUnits(const char *text);
int OutDigitWidth();

// The four sides of a rectangle as separate lines in a pen of the output pen style, width 1, in the
// colour; y1 and y2 times the y sign on the printer.
void RptColorRect(int x1, int y1, int x2, int y2, int colour);
