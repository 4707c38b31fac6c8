// The report cell writer's state, which goes with the one output device, and the text measuring that the
// output primitives share with it.
#pragma once
#include "common/sys_limits.h"
#include <windows.h>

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

// The unit factor of the report: the device's factor on the printer, 1 elsewhere.
int RptFactor();

// Width in device units of the text on the output DC; its height becomes the text height. 0 without a DC.
int OutTextWidth(const char *text);
int OutTextWidthUnits(const char *text);
int OutDigitWidth();

// The four sides of a rectangle as separate lines in a pen of the output pen style, width 1, in the
// colour; y1 and y2 times the y sign on the printer.
void RptColorRect(int x1, int y1, int x2, int y2, int colour);

// Beginning a report without the print settings window: the owner, paper code (1 A3, 2 A4, 3 B4, 4 B5,
// 6 A5, 7 A6, 8 postcard), orientation (1 portrait, 2 landscape), font size code and margins in mm; job
// kind 0 and abort state -1 (no abort box, no notice). The cursor is left to OutOpen.
void RptBegin(HWND owner, int paper, int orientation, int fontSize, int leftMargin, int topMargin);
void RptBeginActive(int paper, int orientation, int fontSize, int leftMargin, int topMargin);
void RptSetRowHeight(int units);
void RptSetLeftMargin(int mm);
void RptSetTopMargin(int mm);
// Both margins; the row, x cursor and offsets back to 0.
void RptSetMargins(int left, int top);
void RptSetFrameStyle(int style); // 0 none, 1 box, 2 underline, 3 no bottom side, 4 no top side
void RptSetFrameOn(int on);
void RptSetFrameRows(int rows); // rows the next framed cell spans
void RptSetPadding(int units);
void RptSetExtraWidth(int units);

// Cells at the cursor. A cell is as wide as as many "0" as its text has bytes (plus the padding on both
// sides), so columns of equal byte count line up. In text-file mode RptPrintf, RptWrapCellCsv and
// RptCsvPrintf append CSV fields instead (trimmed; quoted when the format holds a string conversion).
void RptPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void RptCsvPrintf(int quote, const char *format, ...) __attribute__((format(printf, 2, 3)));
void RptCenterCell(int n, const char *format, ...) __attribute__((format(printf, 2, 3)));
void RptCenterCellRows(int n, int rows, const char *format, ...) __attribute__((format(printf, 3, 4)));
// A cell of ceil(total / n) rows, its text wrapped every n bytes; the rows.
int RptWrapCell(int n, int total, const char *format, ...) __attribute__((format(printf, 3, 4)));
void RptWrapCellCsv(int rows, int n, const char *format, ...) __attribute__((format(printf, 3, 4)));
// The text cut every n bytes over rows lines at the cursor; no frame, the cursor stays.
void RptTextRows(int rows, int n, const char *format, ...) __attribute__((format(printf, 3, 4)));
void RptCellRect(int w, int h);
// Draws the text at x + padding, y (times the y sign); the width of as many digits + 2 x padding.
int RptDrawText(int x, int y, const char *text);
int RptFormatHasText(const char *format);
void RptCellBox(int x, int top, int right, int bottom);
// As RptCellBox in every mode with a pen of the output pen style, width 1, colour 1.
void RptStyledBox(int x, int top, int right, int bottom);
void RptOpenBox(int x, int top, int right, int bottom, int kind);

// Rows and the cursor. In text-file mode RptNextRow writes the CSV line (CR LF) and empties it.
void RptNextRow(int n);
void RptMoveDown(int amount);
void RptMoveDownScaled(int amount);
void RptMoveRight(int amount);
void RptShiftRight(int amount);
int RptSetLineStart(int n, int row);
void RptStartLine(int n, int row);
void RptSetCursor(int x, int row);
int RptGetCursor(int *x, int *row);
// 1 when the next row of a preview lies below the page; always 0 on the printer and in text files.
int RptPageFull();
// The preview page's height in output units.
int RptPreviewHeight();
// The cell at the cursor in device units: its left x and its top y (before the y sign), as cells stand.
void RptCellOrigin(int *x, int *top);
int RptLeftOrigin();
int RptLastRight();
int RptLastTop();
int RptLastBottom();

// Text pieces (positions 0-based). RptCutLine: 1 when the text is used up; RptCutLineNext and RptCutPiece
// return the next start. A piece never ends in half a double-byte character.
int RptCutLine(int start, int n, char *out, const char *text);
int RptCutLineNext(int start, int n, char *out, const char *text);
int RptCutPiece(int start, int n, char *out, const char *text);
// The n-th comma-separated field (a buffer of the writer's), empty when there are fewer fields.
const char *RptNthField(int n, const char *text);
