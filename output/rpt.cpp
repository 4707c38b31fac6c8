// The report cell writer: cells formatted printf-style and drawn at the cursor with their frames, rows and
// moves, in preview and on the printer; in text-file mode the same calls build CSV lines. Owns g_rpt's
// cursor; reads g_out.
#include "common/str.h"
#include "framework/paint/drw.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include "framework/screen/scr.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

static bool RptPrinting() { return g_out.mode == OUT_PRINTER; }
int RptFactor() { return RptPrinting() && g_out.factor > 0 ? g_out.factor : 1; }
static int RptF() { return RptFactor(); }

// Where the cell at the cursor stands, in device units.
struct RptCell {
    int x, top, textY;
};

// The cell geometry of the cursor: the printer's origins stand 6 mm further left and 5 mm further up
// than the margins say (not for text rows, whose origins are the margins themselves).
static RptCell RptCellAt(bool shifted = true)
{
    int f = RptF();
    g_rpt.scaledRowHeight = g_rpt.rowHeight * f;
    int left = g_rpt.leftMargin * OUT_UNITS_PER_MM, top = g_rpt.topMargin * OUT_UNITS_PER_MM;
    if (RptPrinting()) {
        left = (g_rpt.leftMargin - (shifted ? 6 : 0)) * OUT_UNITS_PER_MM * f;
        top = (g_rpt.topMargin - (shifted ? 5 : 0)) * OUT_UNITS_PER_MM * f;
    }
    int drop = (g_rpt.scaledRowHeight - g_rpt.fontSize * 2 * f) / 2;
    RptCell c;
    c.x = g_rpt.xCursor + left + g_rpt.xOffset;
    c.top = g_rpt.rowIndex * g_rpt.scaledRowHeight + top + g_rpt.yOffset;
    c.textY = c.top + drop + 1;
    return c;
}

static void RptFormat(const char *format, va_list args)
{
    vsnprintf(g_rpt.text, sizeof g_rpt.text, format ? format : "", args);
    StrCutWhole(g_rpt.text);
}

static std::string RptZeros(int n) { return std::string(n > 0 ? (size_t)n : 0, '0'); }

int RptDrawText(int x, int y, const char *text)
{
    int width = OutTextWidth(RptZeros((int)strlen(text)).c_str());
    if (g_out.dc && text[0]) {
        SetBkMode(g_out.dc, TRANSPARENT);
        RptTextOut(g_out.dc, x + g_rpt.padding, y * g_out.ySign, text, (int)strlen(text));
    }
    return width + 2 * g_rpt.padding;
}

int RptFormatHasText(const char *format)
{
    for (int i = 0; format && format[i]; i++) {
        if (format[i] != '%')
            continue;
        for (int k = 1; k <= 4 && format[i + k]; k++)
            if (format[i + k] == 's')
                return 1;
    }
    return 0;
}

// Appends the formatted text as a CSV field: trimmed, quoted for a string conversion, comma after it.
static void RptCsvField(const char *format, bool quote)
{
    StrTrim(g_rpt.text, 0);
    // A value holding a comma, quote or line break is quoted whatever the option, its quotes doubled,
    // so that a reader gets the same field back.
    bool special = strpbrk(g_rpt.text, ",\"\r\n") != nullptr;
    std::string field;
    if ((quote && RptFormatHasText(format)) || special) {
        field = "\"";
        for (const char *p = g_rpt.text; *p; p++)
            field += *p == '"' ? std::string("\"\"") : std::string(1, *p);
        field += "\",";
    } else {
        field = std::string(g_rpt.text) + ",";
    }
    StrCopy(g_rpt.csvField, sizeof g_rpt.csvField, field.c_str());
    size_t used = strlen(g_rpt.csvLine);
    StrCopy(g_rpt.csvLine + used, sizeof g_rpt.csvLine - used, g_rpt.csvField);
}

static HPEN RptBoxPen() { return RptPrinting() ? nullptr : CreatePen(PS_SOLID, 1, DrwColorRgb(1)); }

static void RptLine(int x1, int y1, int x2, int y2)
{
    MoveToEx(g_out.dc, x1, y1, nullptr);
    LineTo(g_out.dc, x2, y2);
}

// The four sides of a box, y times the y sign: left bottom to top, top, bottom, right bottom to top.
static void RptBoxSides(HPEN pen, int x, int top, int right, int bottom)
{
    HGDIOBJ previous = SelectObject(g_out.dc, pen ? (HGDIOBJ)pen : GetStockObject(BLACK_PEN));
    top *= g_out.ySign, bottom *= g_out.ySign;
    RptLine(x, bottom, x, top);
    RptLine(x, top, right, top);
    RptLine(x, bottom, right, bottom);
    RptLine(right, bottom, right, top);
    SelectObject(g_out.dc, previous);
    if (pen)
        DeleteObject(pen);
}

void RptCellBox(int x, int top, int right, int bottom)
{
    if (g_out.dc)
        RptBoxSides(RptBoxPen(), x, top, right, bottom);
}

void RptStyledBox(int x, int top, int right, int bottom)
{
    if (g_out.dc)
        RptBoxSides(CreatePen(g_out.penStyle, 1, DrwColorRgb(1)), x, top, right, bottom);
}

void RptOpenBox(int x, int top, int right, int bottom, int kind)
{
    if (!g_out.dc)
        return;
    HPEN pen = RptBoxPen();
    HGDIOBJ previous = SelectObject(g_out.dc, pen ? (HGDIOBJ)pen : GetStockObject(BLACK_PEN));
    top *= g_out.ySign, bottom *= g_out.ySign;
    if (kind == 1) {
        RptLine(x, bottom, x, top);
        RptLine(x, top, right, top);
        RptLine(right, top, right, bottom + 1);
    } else if (kind == 2) {
        RptLine(x, top, x, bottom);
        RptLine(x, bottom, right, bottom);
        RptLine(right, bottom, right, top - 1);
    }
    SelectObject(g_out.dc, previous);
    if (pen)
        DeleteObject(pen);
}

// The frame of a cell by the frame style, down to bottom (the text's bottom for underlines).
static void RptFrame(const RptCell &c, int right, int bottom, int underline)
{
    if (g_rpt.frameStyle == 0 || g_rpt.frameOn != 1)
        return;
    switch (g_rpt.frameStyle) {
    case 1:
        RptCellBox(c.x, c.top, right, bottom);
        break;
    case 2:
        RptCellBox(c.x, underline, right, underline);
        break;
    case 3:
        RptOpenBox(c.x, c.top, right, bottom, 1);
        break;
    case 4:
        RptOpenBox(c.x, c.top, right, bottom, 2);
        break;
    }
    g_rpt.frameRows = 1;
}

// The bottom of a framed cell: its text when taller than a row, else its frame rows.
static int RptFrameBottom(const RptCell &c)
{
    if (g_rpt.textHeight > g_rpt.scaledRowHeight)
        return c.top + g_rpt.textHeight;
    return c.top + g_rpt.scaledRowHeight * g_rpt.frameRows;
}

// Moves the cursor past a cell of width w (the printer's extra width added once).
static int RptAdvance(int w)
{
    if (RptPrinting()) {
        w += g_rpt.extraWidth;
        g_rpt.extraWidth = 0;
    }
    return w;
}

// In text-file mode the formatted text goes into the CSV line instead of a cell; true when it went.
static bool RptCsvInstead(const char *format)
{
    if (g_out.mode != OUT_TEXTFILE)
        return false;
    RptCsvField(format, true);
    return true;
}

void RptPrintf(const char *format, ...)
{
    RptCell c = RptCellAt();
    va_list args;
    va_start(args, format);
    RptFormat(format, args);
    va_end(args);
    if (RptCsvInstead(format))
        return;
    int f = RptF();
    int w = RptDrawText(c.x, c.textY, g_rpt.text);
    if (RptPrinting())
        w += g_rpt.extraWidth;
    g_rpt.lastTop = c.top / f;
    g_rpt.lastRight = (c.x + w) / f;
    RptFrame(c, c.x + w, RptFrameBottom(c), c.textY + g_rpt.textHeight);
    g_rpt.lastBottom = (c.textY + g_rpt.textHeight) / f;
    g_rpt.xCursor += w;
    g_rpt.extraWidth = RptPrinting() ? 0 : g_rpt.extraWidth;
}

void RptCsvPrintf(int quote, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    RptFormat(format, args);
    va_end(args);
    if (g_out.mode == OUT_TEXTFILE)
        RptCsvField(format, quote == 1);
}

// A centred cell n digits wide, framed over rows (0: by the text and frame rows).
static void RptCentered(int n, int rows, const char *format, va_list args)
{
    RptCell c = RptCellAt();
    RptFormat(format, args);
    int cw = OutTextWidth(RptZeros(n).c_str());
    int tw = OutTextWidth(g_rpt.text);
    RptDrawText(c.x + (cw - tw) / 2, c.textY, g_rpt.text);
    int w = RptAdvance(cw);
    int bottom = rows > 0 ? c.top + rows * g_rpt.scaledRowHeight : RptFrameBottom(c);
    RptFrame(c, c.x + w, bottom, c.textY + g_rpt.textHeight);
    g_rpt.xCursor += w;
}

void RptCenterCell(int n, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    RptCentered(n, 0, format, args);
    va_end(args);
}

void RptCenterCellRows(int n, int rows, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    RptCentered(n, rows > 0 ? rows : 1, format, args);
    va_end(args);
}

int RptWrapCell(int n, int total, const char *format, ...)
{
    if (n < 1)
        n = 1;
    RptCell c = RptCellAt();
    va_list args;
    va_start(args, format);
    RptFormat(format, args);
    va_end(args);
    int length = (int)strlen(g_rpt.text);
    int rows = (total + n - 1) / n, lines = (length + n - 1) / n;
    int bottom = c.top + g_rpt.scaledRowHeight * rows;
    int step = rows >= 2 ? OutTextWidth("□") + g_rpt.linePitch : 0;
    int cw = OutTextWidth(RptZeros(n + 2).c_str());
    int w = cw + 2 * g_rpt.padding;
    if (lines >= 2) {
        char piece[RPT_TEXT_SIZE];
        int start = 0;
        for (int i = 0; i < rows; i++) {
            start = RptCutLineNext(start, n, piece, g_rpt.text);
            RptDrawText(c.x, c.textY + step * i, (" " + std::string(piece) + " ").c_str());
        }
    } else if (lines == 1) {
        int tw = OutTextWidth(g_rpt.text);
        RptDrawText(c.x + (cw - tw) / 2, c.textY, g_rpt.text);
    }
    w = RptAdvance(w);
    if (g_rpt.frameStyle != 0 && g_rpt.frameOn == 1) {
        if (g_rpt.frameStyle == 1)
            RptCellBox(c.x, c.top, c.x + w, bottom);
        g_rpt.frameRows = 1;
    }
    g_rpt.xCursor += w;
    return rows;
}

void RptWrapCellCsv(int rows, int n, const char *format, ...)
{
    RptCell c = RptCellAt();
    va_list args;
    va_start(args, format);
    RptFormat(format, args);
    va_end(args);
    if (RptCsvInstead(format))
        return;
    char piece[RPT_TEXT_SIZE];
    int start = 0;
    for (int i = 0; i < rows; i++) {
        start = RptCutPiece(start, n, piece, g_rpt.text);
        RptDrawText(c.x, c.textY + g_rpt.scaledRowHeight * i, (" " + std::string(piece) + " ").c_str());
    }
    int w = RptAdvance(OutTextWidth(RptZeros(n + 2).c_str()) + 2 * g_rpt.padding);
    if (g_rpt.frameStyle != 0 && g_rpt.frameOn == 1) {
        if (g_rpt.frameStyle == 1)
            RptCellBox(c.x, c.top, c.x + w, c.top + rows * g_rpt.scaledRowHeight);
        else if (g_rpt.frameStyle == 2)
            RptCellBox(c.x, c.top + g_rpt.textHeight + 4, c.x + w, c.top + g_rpt.textHeight + 4);
        g_rpt.frameRows = 1;
    }
    g_rpt.xCursor += w;
}

void RptTextRows(int rows, int n, const char *format, ...)
{
    RptCell c = RptCellAt(false);
    va_list args;
    va_start(args, format);
    RptFormat(format, args);
    va_end(args);
    char piece[RPT_TEXT_SIZE];
    int start = 0;
    for (int i = 0; i < rows; i++) {
        start = RptCutLineNext(start, n, piece, g_rpt.text);
        if (g_out.dc && piece[0]) {
            SetBkMode(g_out.dc, TRANSPARENT);
            int y = (c.textY + g_rpt.scaledRowHeight * i) * g_out.ySign;
            RptTextOut(g_out.dc, c.x + g_rpt.padding, y, piece, (int)strlen(piece));
        }
    }
}

void RptCellRect(int w, int h)
{
    RptCell c = RptCellAt();
    int f = RptF();
    RptCellBox(c.x, c.top, c.x + w * f, c.top + h * f);
}

void RptCellImage(const char *file, int n)
{
    if (g_out.mode == OUT_TEXTFILE)
        return;
    RptCell c = RptCellAt();
    RptImageAt(file, c.x, c.top);
    g_rpt.xCursor += OutTextWidth(RptZeros(n).c_str());
}

void RptNextRow(int n)
{
    g_rpt.rowIndex += n;
    g_rpt.xCursor = g_rpt.lineStart;
    g_rpt.xOffset = 0;
    size_t length = strlen(g_rpt.csvLine);
    if (g_out.mode != OUT_TEXTFILE || length == 0)
        return;
    // The comma after the last field ends the line; line breaks inside quoted values are kept as they are.
    std::string line(g_rpt.csvLine, length - 1);
    line += "\r\n";
    DWORD written = 0;
    if (g_out.textFile != INVALID_HANDLE_VALUE)
        WriteFile(g_out.textFile, line.data(), (DWORD)line.size(), &written, nullptr);
    g_rpt.csvLine[0] = '\0';
}

// The factor of a move on the printer by the scale letter; 0 for no move.
static int RptMoveFactor(bool down, bool scaled, bool shift)
{
    if (!RptPrinting())
        return 1;
    char letter = g_out.letter;
    int f = RptF();
    if (ScrIsRelvan() && letter == 'H' && !scaled && !shift)
        return 10;
    if (scaled)
        return f;
    if (letter == 'P')
        return down ? 1 : 0;
    if (letter == 'T')
        return shift ? 1 : 6;
    return f;
}

void RptMoveDown(int amount) { g_rpt.yOffset += amount * RptMoveFactor(true, false, false); }
void RptMoveDownScaled(int amount) { g_rpt.yOffset += amount * RptMoveFactor(true, true, false); }
void RptMoveRight(int amount) { g_rpt.xOffset += amount * RptMoveFactor(false, false, false); }
void RptShiftRight(int amount) { g_rpt.xOffset += amount * RptMoveFactor(false, false, true); }

int RptSetLineStart(int n, int row)
{
    int width = OutTextWidth(RptZeros(n).c_str());
    g_rpt.lineStart = g_rpt.xCursor = width;
    g_rpt.rowIndex = row;
    return width;
}

void RptStartLine(int n, int row)
{
    RptSetLineStart(n, row);
    g_rpt.xOffset = g_rpt.yOffset = 0;
}

void RptSetCursor(int x, int row)
{
    g_rpt.xCursor = x;
    g_rpt.rowIndex = row;
    g_rpt.xOffset = 0;
}

int RptGetCursor(int *x, int *row)
{
    if (x)
        *x = g_rpt.xCursor;
    if (row)
        *row = g_rpt.rowIndex;
    return OutDigitWidth();
}

int RptPreviewHeight()
{
    // The page height that the preview page's geometry keeps (with the room of its scroll bar); the page
    // size itself before any geometry was made.
    double zoom = g_out.zoom > 0 ? g_out.zoom : 1.0;
    return g_prnGeometry.unitHeight > 0 ? g_prnGeometry.unitHeight : (int)(g_out.pageHeight * zoom + 0.5);
}

int RptPageFull()
{
    if (g_out.mode != OUT_PREVIEW)
        return 0;
    int top = g_rpt.topMargin * OUT_UNITS_PER_MM;
    int y = g_rpt.rowIndex * g_rpt.rowHeight + top + g_rpt.yOffset;
    return RptPreviewHeight() - top < y ? 1 : 0;
}

void RptCellOrigin(int *x, int *top)
{
    RptCell c = RptCellAt();
    *x = c.x;
    *top = c.top;
}

int RptLeftOrigin() { return g_rpt.leftMargin * OUT_UNITS_PER_MM; }
int RptLastRight() { return g_rpt.lastRight; }
int RptLastTop() { return g_rpt.lastTop; }
int RptLastBottom() { return g_rpt.lastBottom; }

// The length of the next piece from the 0-based start: at most n bytes, one less when the n-th is a lead
// byte; *usedUp when the text ends with it.
static int RptPieceLength(int start, int n, const char *text, bool *usedUp)
{
    int length = (int)strlen(text), count = 0;
    while (count < n && start + count < length)
        count++;
    if (count == n && count > 0 && StrByteKind(text, start + count) == 1)
        count--;
    *usedUp = start + count >= length;
    return count;
}

int RptCutLine(int start, int n, char *out, const char *text)
{
    bool usedUp = true;
    int count = RptPieceLength(start, n, text, &usedUp);
    out[0] = '\0';
    if (count > 0)
        StrMid(out, text, start + 1, count);
    g_rpt.cutPosition = start + count;
    return usedUp ? 1 : 0;
}

int RptCutLineNext(int start, int n, char *out, const char *text)
{
    RptCutLine(start, n, out, text);
    return g_rpt.cutPosition;
}

int RptCutPiece(int start, int n, char *out, const char *text)
{
    int length = (int)strlen(text), printable = 0;
    for (int i = start; i < start + n && i < length; i++) {
        unsigned char byte = (unsigned char)text[i];
        if (StrByteKind(text, i + 1) == 2)
            continue;
        if ((byte >= 0x20 && byte < 0x7f) || (byte >= 0xa1 && byte <= 0xdf))
            printable++;
    }
    int count = printable % 2 ? n - 1 : n;
    if (start + count > length)
        count = length - start;
    out[0] = '\0';
    if (count > 0)
        StrMid(out, text, start + 1, count);
    return start + count;
}

const char *RptNthField(int n, const char *text)
{
    static char field[RPT_TEXT_SIZE];
    field[0] = '\0';
    int i = 0, commas = 0;
    for (; text[i] && commas < n - 1; i++) {
        if (StrByteKind(text, i + 1) == 1)
            i++;
        else if (text[i] == ',')
            commas++;
    }
    if (commas < n - 1)
        return field;
    int at = 0;
    for (; text[i] && at < (int)sizeof field - 1; i++) {
        if (StrByteKind(text, i + 1) == 0 && text[i] == ',')
            break;
        field[at++] = text[i];
    }
    field[at] = '\0';
    StrCutWhole(field);
    return field;
}

void RptBegin(HWND owner, int paper, int orientation, int fontSize, int leftMargin, int topMargin)
{
    g_out.owner = owner;
    g_out.paper = paper;
    g_out.orientation = orientation;
    g_out.jobKind = 0;
    g_out.abortState = -1;
    g_rpt.fontSize = fontSize;
    g_rpt.leftMargin = leftMargin;
    g_rpt.topMargin = topMargin;
}

void RptBeginActive(int paper, int orientation, int fontSize, int leftMargin, int topMargin)
{
    RptBegin(GetActiveWindow(), paper, orientation, fontSize, leftMargin, topMargin);
}

void RptSetRowHeight(int units) { g_rpt.rowHeight = units; }
void RptSetLeftMargin(int mm) { g_rpt.leftMargin = mm; }
void RptSetTopMargin(int mm) { g_rpt.topMargin = mm; }
void RptSetMargins(int left, int top)
{
    g_rpt.leftMargin = left;
    g_rpt.topMargin = top;
    g_rpt.rowIndex = g_rpt.xCursor = g_rpt.xOffset = g_rpt.yOffset = 0;
}
void RptSetFrameStyle(int style) { g_rpt.frameStyle = style; }
void RptSetFrameOn(int on) { g_rpt.frameOn = on; }
void RptSetFrameRows(int rows) { g_rpt.frameRows = rows; }
void RptSetPadding(int units) { g_rpt.padding = units; }
void RptSetExtraWidth(int units) { g_rpt.extraWidth = units; }
