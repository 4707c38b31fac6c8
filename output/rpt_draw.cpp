// The report drawing helpers: lines, boxes, circles, text blocks and images in report cells, and the image
// numbers of a folder. Owns the image number list and the last image size of g_rpt; reads g_out, g_rpt and
// the print settings.
#include "output/rpt_draw.h"
#include "common/fil.h"
#include "common/str.h"
#include "framework/paint/drw.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/prn.h"
#include "output/rpt.h"
#include <cstdio>
#include <cstring>

// Draws lines, boxes, circles, text and images on the output DC in g_out, and lists the numbered
// images of a folder. Some helpers take report units and multiply by RptFactor, others take
// finished device units; the y sign likewise comes either from the helper or from the one it
// calls, so check both before passing coordinates on. Images pass from loading, through the last
// image size in g_rpt, to RptImageFrom, and RptImageTile spaces its tiles by that stored size.
// ImgListNumbers fills the buffer that ImgNumberList hands out.
static char s_imageNumbers[IMG_LIST_SIZE];

static bool RptPrinting() { return g_out.mode == OUT_PRINTER; }

// A pen or brush selected into a DC for one helper; stock objects are not deleted.
class RptSelect
{
  public:
    RptSelect(HDC dc, HGDIOBJ object, bool owned = true) : m_dc(dc), m_object(object), m_owned(owned)
    {
        m_previous = dc && object ? SelectObject(dc, object) : nullptr;
    }
    ~RptSelect()
    {
        // The old object goes back first, because GDI does not delete a pen or brush that is still
        // selected into a DC.
        if (m_previous)
            SelectObject(m_dc, m_previous);
        if (m_owned && m_object)
            DeleteObject(m_object);
    }
    // A copy would restore and delete the same object twice.
    RptSelect(const RptSelect &) = delete;
    RptSelect &operator=(const RptSelect &) = delete;

  private:
    HDC m_dc;
    HGDIOBJ m_object, m_previous;
    bool m_owned;
};

static void RptSegment(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Takes finished device coordinates and applies neither factor nor y sign; OutLineScaled does both
// beforehand. The DC's background mode stays transparent afterwards.
void OutLine(HDC dc, int x1, int y1, int x2, int y2, int width, int colour)
{
    if (!dc)
        return;
    COLORREF rgb = DrwColorRgb(colour);
    RptSelect pen(dc, CreatePen(g_out.penStyle, width, rgb));
    SetBkMode(dc, TRANSPARENT);
    RptSegment(dc, x1, y1, x2, y2);
    // LineTo leaves the end point out; it is set in the line's colour (reading the start pixel back fails on
    // printer and metafile DCs).
    SetPixel(dc, x2, y2, rgb);
}

void OutLineScaled(int x1, int y1, int x2, int y2, int width, int colour)
{
    int f = RptFactor(), s = g_out.ySign;
    OutLine(g_out.dc, x1 * f, y1 * f * s, x2 * f, y2 * f * s, width, colour);
}

void OutLineScaledWide(int x1, int y1, int x2, int y2, int width, int colour)
{
    OutLineScaled(x1, y1, x2, y2, width * RptFactor(), colour);
}

// Width and colour count only in the preview; other modes use the stock black pen, which is not
// owned and so not deleted. Coordinates must already carry the y sign.
void RptFrameRect(int x, int y, int right, int bottom, int width, int colour)
{
    if (!g_out.dc)
        return;
    bool preview = g_out.mode == OUT_PREVIEW;
    HGDIOBJ pen = preview ? (HGDIOBJ)CreatePen(PS_SOLID, width, DrwColorRgb(colour)) : GetStockObject(BLACK_PEN);
    RptSelect selected(g_out.dc, pen, preview);
    RptSegment(g_out.dc, x, bottom, x, y);
    LineTo(g_out.dc, right, y);
    RptSegment(g_out.dc, x, bottom, right, bottom);
    LineTo(g_out.dc, right, y);
}

void RptBoxCell(int column, int y, int w, int h, const char *text)
{
    int f = RptFactor();
    int x = column * g_rpt.fontSize * f + g_rpt.leftMargin * OUT_UNITS_PER_MM * f;
    int top = y * f + g_rpt.topMargin * OUT_UNITS_PER_MM * f;
    int width = w * g_rpt.fontSize * f, height = h * g_rpt.rowHeight * f;
    RptStyledBox(x, top, x + width, top + height);
    // Centres the text vertically, taking its height as twice the font size: at factor 1, a
    // 60-unit box with font size 10 puts the text 20 below the top.
    if (text && text[0])
        RptDrawText(x, top + (height - g_rpt.fontSize * 2 * f) / 2, text);
}

void RptCircle(int x, int y, int r, int penColour, int fillColour)
{
    if (!g_out.dc)
        return;
    RptSelect pen(g_out.dc, CreatePen(g_out.penStyle, 1, DrwColorRgb(penColour)));
    bool filled = fillColour >= 0;
    RptSelect brush(g_out.dc, filled ? CreateSolidBrush(DrwColorRgb(fillColour)) : GetStockObject(NULL_BRUSH), filled);
    // Ellipse leaves out the right and bottom edges of its rectangle, hence the + 1 on the left
    // and top only: x 100 and r 10 cover 91 to 109, centred on 100.
    Ellipse(g_out.dc, x - r + 1, y - r + 1, x + r, y + r);
    if (RptPrinting()) {
        // Two more outlines make the ring three device units wide.
        RptSelect hollow(g_out.dc, GetStockObject(NULL_BRUSH), false);
        Ellipse(g_out.dc, x - r + 2, y - r + 2, x + r - 1, y + r - 1);
        Ellipse(g_out.dc, x - r, y - r, x + r + 1, y + r + 1);
    }
}

void RptTextBlock(int kind, int n, int step, int x, int y, const char *text)
{
    if (kind == 1)
        RptDrawText(x, y, text);
    else
        RptTextLines(g_out.dc, n, step, x, y, text);
}

// The DC serves only for the check and the background mode; the text itself goes through
// RptDrawText, which applies the y sign.
void RptTextLines(HDC dc, int n, int step, int x, int y, const char *text)
{
    if (!dc || !text || n < 1)
        return;
    SetBkMode(dc, TRANSPARENT);
    int length = (int)strlen(text);
    if (length <= n) {
        RptDrawText(x, y, text);
        return;
    }
    char piece[RPT_TEXT_SIZE];
    for (int start = 0, i = 0; start < length; i++) {
        // A piece may be shorter than n so as not to split a double-byte character, so the next
        // start comes from the cut and not from adding n.
        int next = RptCutLineNext(start, n, piece, text);
        if (next <= start)
            break; // a piece narrower than one character cannot move on
        RptDrawText(x, y + i * step, piece);
        start = next;
    }
}

// Trailing spaces are dropped only for left-aligned text. With centre or right alignment they
// shift the visible text, and with TA_UPDATECP they move the current position. Text of spaces
// alone then draws nothing.
void RptTextOut(HDC dc, int x, int y, const char *text, int length)
{
    if (!(GetTextAlign(dc) & (TA_CENTER | TA_RIGHT | TA_UPDATECP))) // placed by its left edge
        while (length > 0 && text[length - 1] == ' ')
            length--;
    if (length > 0)
        TextOutA(dc, x, y, text, length);
}

void RptTextBlockOn(int kind, int n, int step, int x, int y, const char *text)
{
    if (kind == 1)
        RptDrawText(x, y, text);
    else
        RptTextLinesOn(g_out.dc, n, step, x, y, text);
}

// Unlike RptTextLines, this draws on the given DC through RptTextOut, so it applies the y sign
// itself and adds no padding.
void RptTextLinesOn(HDC dc, int n, int step, int x, int y, const char *text)
{
    if (!dc || !text || n < 1)
        return;
    int length = (int)strlen(text), s = g_out.ySign;
    if (length <= n) {
        RptTextOut(dc, x, y * s, text, length);
        return;
    }
    char piece[RPT_TEXT_SIZE];
    // Rounds up, so 25 bytes at n 10 allow 3 lines. The count also ends the loop if a cut does not
    // advance.
    int pieces = (length + n - 1) / n;
    for (int i = 0, start = 0; i < pieces && start < length; i++) {
        start = RptCutPiece(start, n, piece, text);
        RptTextOut(dc, x, (y + i * step) * s, piece, (int)strlen(piece));
    }
}

// Draws a loaded image from (x, y) at the last image size times f; the printer counts y upwards.
static void RptImageFrom(IKIMAGE image, int x, int y, int *right, int *bottom)
{
    int f = RptFactor();
    *right = x + g_rpt.lastImageWidth * f;
    *bottom = y + g_rpt.lastImageHeight * f;
    // The bottom is worked out from the unsigned y, then both change sign together: y 100 and
    // height 50 with sign -1 become -100 and -150. Callers therefore pass y unsigned and get the
    // bottom back signed.
    if (RptPrinting())
        y *= g_out.ySign, *bottom *= g_out.ySign;
    OutImageDraw(image, x, y, *right, *bottom);
}

// Loads the image and takes its natural size times scale as the last image size.
static IKIMAGE RptImageSized(const char *file, double scale)
{
    int width = 0, height = 0;
    IKIMAGE image = OutImageLoad(file, &width, &height);
    // A failed load keeps the previous image size. Fractions are cut off: 1001 at scale 0.8 gives
    // 800.
    if (image) {
        g_rpt.lastImageWidth = (int)(width * scale);
        g_rpt.lastImageHeight = (int)(height * scale);
    }
    return image;
}

// Position is in device units, while the size still gets the factor in RptImageFrom.
void RptImageAt(const char *file, int x, int y)
{
    IKIMAGE image = RptImageSized(file, g_rpt.imageScale);
    int right, bottom;
    if (image)
        RptImageFrom(image, x, y, &right, &bottom);
}

// Position is in report units from the margins. The offsets are added before the factor, so they
// scale with x and y.
void RptImageFile(const char *file, int x, int y, double scale)
{
    int bx = g_rpt.leftMargin * OUT_UNITS_PER_MM - g_out.xShift, by = g_rpt.topMargin * OUT_UNITS_PER_MM;
    if (g_out.mode == OUT_PREVIEW)
        bx += 10, by += 10;
    int f = RptFactor();
    IKIMAGE image = RptImageSized(file, scale);
    int right, bottom;
    if (image)
        RptImageFrom(image, (x + bx) * f, (y + by) * f, &right, &bottom);
}

// Returns -1 when the name is empty, the extension is neither BMP nor TIF, or a bitmap has too few
// black pixels. Otherwise it returns 0, also when loading fails, so 0 does not prove that an image
// was drawn.
int RptImageFramed(const char *file, int x, int y)
{
    if (!file || !file[0])
        return -1;
    char ext[16];
    FilExtUpper(ext, file);
    bool bmp = strcmp(ext, "BMP") == 0;
    if (!bmp && strcmp(ext, "TIF") != 0)
        return -1;
    int width = 0, height = 0;
    IKIMAGE image = OutImageLoad(file, &width, &height);
    if (!image)
        return 0;
    // Only bitmaps are tested for being nearly blank; a count equal to the limit still rejects.
    // Nothing has been drawn or stored yet, so the last image size stays as it was.
    if (bmp && ImgCountBlack(image, width) <= RPT_FRAMED_MIN_BLACK) {
        (void)ImgFree(image);
        return -1;
    }
    // The setting is a percentage: 50 halves the natural size.
    double scale = g_prn.lhig * 0.01;
    g_rpt.lastImageWidth = (int)(width * scale);
    g_rpt.lastImageHeight = (int)(height * scale);
    int right, bottom;
    RptImageFrom(image, x, y, &right, &bottom);
    // RptImageFrom changed only its own copy of y, so the sign is applied again here to match the
    // signed bottom.
    RptFrameRect(x, RptPrinting() ? y * g_out.ySign : y, right, bottom, 1, 0);
    return 0;
}

int RptImageTile(const char *file, int row, int column)
{
    int f = RptFactor(), left = g_rpt.leftMargin * OUT_UNITS_PER_MM, top = g_rpt.topMargin * OUT_UNITS_PER_MM;
    // The printer origin lies 6 mm further left and 5 mm higher. The factor is applied only here
    // because it is 1 in the other modes.
    if (RptPrinting()) {
        left = (g_rpt.leftMargin - 6) * OUT_UNITS_PER_MM * f;
        top = (g_rpt.topMargin - 5) * OUT_UNITS_PER_MM * f;
    }
    // The step uses the size stored before this file is loaded, so tiles line up when images share
    // one size. With width 100, gap 10 and factor 1, column 2 starts 220 to the right of column 0.
    int x = g_rpt.xCursor + left + g_rpt.xOffset + column * (g_rpt.lastImageWidth + g_prn.rspc) * f;
    int y = top + row * (g_rpt.lastImageHeight + g_prn.gspc) * f;
    return RptImageFramed(file, x, y);
}

// Returns 0 if a match exists, else -1, also when the pattern does not fit the buffer. Number 7
// searches for IMG_*_07.*.
int ImgFindNumbered(int number, const char *folder)
{
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%s\\IMG_*_%02d.*", folder ? folder : "", number) >= (int)sizeof pattern)
        return -1;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    FindClose(search);
    return 0;
}

int ImgListNumbers(const char *folder)
{
    s_imageNumbers[0] = '\0';
    size_t used = 0;
    // Stops at the first missing number: with 01, 02 and 04 present the list is "01,02".
    for (int number = 1; number <= IMG_NUMBERS_MAX && ImgFindNumbered(number, folder) == 0; number++)
        used += snprintf(s_imageNumbers + used, sizeof s_imageNumbers - used, "%02d,", number);
    // Removes the last comma; the check keeps an empty list from indexing before the buffer.
    if (used > 0)
        s_imageNumbers[used - 1] = '\0';
    return 0;
}

// The pointer refers to the shared buffer, so the next ImgListNumbers call changes the text behind
// it.
const char *ImgNumberList() { return s_imageNumbers; }

int ImgFileSize(const char *file, int *width, int *height)
{
    *width = *height = 0;
    if (!file || !file[0] || ScrKitNeed((const void *)g_ik.IKFileLoad, "IKFileLoad"))
        return -1;
    long w = 0, h = 0, bits = 0;
    IKIMAGE image = g_ik.IKFileLoad(file, 0, 0, 0, 0, &w, &h, &bits);
    if (!image)
        return -1;
    // The size reported comes from the loaded image, not from the values IKFileLoad filled in.
    // Every failure before this leaves both outputs 0.
    ImgSize(image, width, height);
    (void)ImgFree(image);
    return 0;
}

void RptColorRect(int x1, int y1, int x2, int y2, int colour)
{
    if (!g_out.dc)
        return;
    // Only the y sign is applied here; the factor must already be in the coordinates.
    if (g_out.mode == OUT_PRINTER)
        y1 *= g_out.ySign, y2 *= g_out.ySign;
    DrwSetPenStyle(PS_SOLID);
    HPEN pen = CreatePen(g_out.penStyle, 1, DrwColorRgb(colour));
    HGDIOBJ previous = SelectObject(g_out.dc, pen);
    MoveToEx(g_out.dc, x1, y1, nullptr);
    LineTo(g_out.dc, x2, y1);
    MoveToEx(g_out.dc, x1, y2, nullptr);
    LineTo(g_out.dc, x2, y2);
    MoveToEx(g_out.dc, x1, y1, nullptr);
    LineTo(g_out.dc, x1, y2);
    MoveToEx(g_out.dc, x2, y1, nullptr);
    LineTo(g_out.dc, x2, y2);
    SelectObject(g_out.dc, previous);
    DeleteObject(pen);
}
