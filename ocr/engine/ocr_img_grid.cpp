// Page image analysis.
//   OcrFillGrid          page image -> byte grid ('1' black, '0' white), mark bands or whole page
//   OcrAnalysePage       corner marks, upside-down flag and skew angle of a page
//   OcrAnalyseFile       the same for a BMP file
//   OcrBlackRatio        share of black cells in a rectangle or its inscribed ellipse (mark fields)
//   OcrCountBlackPixels  black pixels of an image file (empty cut-outs are dropped)
// Method: the grid holds one byte per pixel of the top-left 7000 x 5000 pixels. A corner mark is a solid
// block of about d x (d + 1) cells whose black does not go on by d cells to any side, which tells it from
// ruled lines and box frames; each corner is searched in its band from the corner inwards and the first
// block that passes is the mark; a corner with no whole mark is searched along the image's edges for a
// mark an edge cuts, then in its corner cell for one both edges cut. Each row is cleared only as far as the last fill
// reached.
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/engine/ocr_img.h"
#include "common/msg.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

OcrCornerMarks g_ocrMarks = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0.0, 0, 0};

namespace
{

char *s_grid; // OCR_GRID_ROWS x OCR_GRID_COLS, allocated on first use for the program's lifetime
unsigned short s_rowCols[OCR_GRID_ROWS]; // cells of each row that may hold something since the last fill
int s_bandWidth = 200;                   // mark search parameters of the last fill
int s_bandHeight = 144;
int s_markSize = 13;
int s_firstRow = 2;
int s_rowsLeftOut = 2;

// Expanded bytes: the eight cells of a byte, most significant bit first, '1' for a set bit.
unsigned char s_expand[256][8];

int GridReady()
{
    if (s_grid)
        return 0;
    s_grid = (char *)calloc((size_t)OCR_GRID_ROWS * OCR_GRID_COLS, 1);
    if (!s_grid) {
        MsgReadInfo("", "メモリを確保できません。");
        return -1;
    }
    for (int b = 0; b < 256; b++)
        for (int i = 0; i < 8; i++)
            s_expand[b][i] = (b & (0x80 >> i)) ? '1' : '0';
    return 0;
}

void SetSearchParameters(int dpi)
{
    if (dpi == 300) {
        s_bandWidth = s_bandHeight = 300;
        s_markSize = 22;
    } else if (dpi == 400) {
        s_bandWidth = s_bandHeight = 400;
        s_markSize = 29;
    } else {
        s_bandWidth = g_ocrPage.areaX1 ? g_ocrPage.areaX1 * 8 : 200;
        s_bandHeight = g_ocrPage.areaY1 ? g_ocrPage.areaY1 * 8 : 144;
        s_markSize = 13;
    }
    // Every row to the image's edges: a page shifted by the scanner carries its marks up to the edge.
    s_firstRow = s_rowsLeftOut = 0;
}

bool Black(int x, int y) { return OcrGridCell(x, y) == '1'; }

// The candidate test of a corner mark at (x, y); sx = 1 for left marks, -1 for right ones, sy = 1 for top
// marks, -1 for bottom ones. With reject, the six runs that make it part of a longer line are tried too.
bool MarkAt(int x, int y, int sx, int sy, bool reject)
{
    // A printed 2 mm mark fed turned by up to 2 degrees keeps a straight block about a cell smaller than
    // the mark size at each edge: the runs are that much shorter, which still tells it from lines.
    int d = s_markSize - 1;
    const char *inX = sx > 0 ? "x+" : "x-", *outX = sx > 0 ? "x-" : "x+";
    const char *inY = sy > 0 ? "y+" : "y-", *outY = sy > 0 ? "y-" : "y+";
    if (!Black(x, y) || !OcrBlackRun(x, y, d, inX) || !OcrBlackRun(x, y, d, inY) || !OcrBlackRun(x, y + sy * d, d, inX))
        return false;
    if (!reject)
        return true;
    return !OcrBlackRun(x, y, d, outX) && !OcrBlackRun(x, y + sy * d, d, outX) && !OcrBlackRun(x + sx * d, y, d, inX) &&
           !OcrBlackRun(x, y + sy * d, d, inY) && !OcrBlackRun(x, y, d, outY) &&
           !OcrBlackRun(x + sx * d, y + sy * d, d, inY);
}

// Black cells from (x, y) stepping by (dx, dy), at most limit.
int RunLength(int x, int y, int dx, int dy, int limit)
{
    int n = 0;
    while (n < limit && Black(x + n * dx, y + n * dy))
        n++;
    return n;
}

// The page's size in pixels while a corner is searched: a cell off the page tells nothing of a mark.
int s_pageWidth, s_pageHeight;

bool OnPage(int x, int y) { return x >= 0 && y >= 0 && x < s_pageWidth && y < s_pageHeight; }

// A run of black cells from (x, y) that ends at a white cell of the page: its length, or -1 when the run
// reaches the page's edge or goes on past limit.
int EndedRun(int x, int y, int dx, int dy, int limit)
{
    int n = RunLength(x, y, dx, dy, limit + 1);
    return n <= limit && OnPage(x + n * dx, y + n * dy) ? n : -1;
}

// A mark cut by the image's edge row (alongX 1) or edge column (alongX 0), its block starting at the edge
// cell (x, y): along the edge it is as long as a mark (a mark's d - 1 to d + 3 cells, so neither a frame
// line nor a ruled line), ending white on the page; inwards solid over at least half a mark and less than
// a whole one, ending white on the page. A block whose run the far edge ends cannot be told from a line
// and is no mark. The corner is placed where the whole mark lies: a mark's width (and the one cell of its
// d x (d + 1) shape) back from its inner edge. sx, sy as for MarkAt.
bool CutMarkAt(int x, int y, int sx, int sy, bool alongX, int *markX, int *markY)
{
    int d = s_markSize;
    int ax = alongX ? sx : 0, ay = alongX ? 0 : sy; // along the edge, into the corner's block
    int ix = alongX ? 0 : sx, iy = alongX ? sy : 0; // inwards from the edge
    if (!Black(x, y) || Black(x - ax, y - ay))
        return false;
    int along = EndedRun(x, y, ax, ay, d + 3);
    if (along < d - 1)
        return false;
    int whole = alongX ? along + 1 : along - 1; // a mark is one cell taller than wide
    int depth = EndedRun(x + ax * (along / 2), y + ay * (along / 2), ix, iy, d + 1);
    if (depth < 0 || depth * 2 < whole || depth >= d)
        return false;
    // Solid to its sides and ending there: the block's outer columns reach as deep, nothing goes on past.
    for (int k : {1, along - 2}) {
        int sideX = x + ax * k, sideY = y + ay * k;
        if (RunLength(sideX, sideY, ix, iy, d + 2) < depth - 2 ||
            Black(sideX + ix * (depth + 2), sideY + iy * (depth + 2)))
            return false;
    }
    *markX = alongX ? x : x + ix * (depth - whole);
    *markY = alongX ? y + iy * (depth - whole) : y;
    return true;
}

// A mark cut by both edges of the corner (a page shifted into that corner): the corner cell starts a solid
// block at least half a mark wide and high and less than a whole one, its inner row and column ending white
// on the page. The corner is placed a mark's size (d x (d + 1)) back from the block's inner sides, so both
// coordinates lie below 0 and never both at -1 (a block so nearly whole is a mark one edge cuts).
bool CornerCutMarkAt(int x, int y, int sx, int sy, int *markX, int *markY)
{
    int d = s_markSize;
    if (!Black(x, y))
        return false;
    int wide = EndedRun(x, y, sx, 0, d), high = EndedRun(x, y, 0, sy, d + 1);
    if (wide < 0 || high < 0 || wide * 2 < d || high * 2 < d + 1 || wide >= d || high > d)
        return false;
    for (int j : {1, high - 2})
        if (RunLength(x, y + sy * j, sx, 0, d + 2) < wide - 2 || Black(x + sx * (wide + 2), y + sy * j))
            return false;
    for (int i : {1, wide - 2})
        if (RunLength(x + sx * i, y, 0, sy, d + 2) < high - 2 || Black(x + sx * i, y + sy * (high + 2)))
            return false;
    *markX = x + sx * (wide - d);
    *markY = y + sy * (high - d - 1);
    return true;
}

// A mark cut by the edges of the corner: along the top or bottom edge row, then the left or right column,
// then by both at once in the corner cell.
bool FindCutMark(int width, int height, int sx, int sy, int *markX, int *markY)
{
    s_pageWidth = width < OCR_GRID_COLS ? width : OCR_GRID_COLS;
    s_pageHeight = height < OCR_GRID_ROWS ? height : OCR_GRID_ROWS;
    int edgeY = sy > 0 ? 0 : height - 1, edgeX = sx > 0 ? 0 : width - 1;
    for (int i = 0; i < s_bandWidth && i < width; i++)
        if (CutMarkAt(edgeX + sx * i, edgeY, sx, sy, true, markX, markY))
            return true;
    for (int i = 0; i < s_bandHeight && i < height; i++)
        if (CutMarkAt(edgeX, edgeY + sy * i, sx, sy, false, markX, markY))
            return true;
    return CornerCutMarkAt(edgeX, edgeY, sx, sy, markX, markY);
}

// The first whole mark of a corner in scan order.
bool FindWholeMark(int width, int height, int sx, int sy, int *markX, int *markY)
{
    int yStart = sy > 0 ? s_firstRow : height - 1 - s_rowsLeftOut;
    for (int y = yStart;; y += sy) {
        if (sy > 0 ? (y >= s_bandHeight || y >= OCR_GRID_ROWS || y >= height)
                   : (y <= height - 1 - s_bandHeight || y < 0))
            break;
        for (int x = sx > 0 ? 0 : width - 1;; x += sx) {
            if (sx > 0 ? (x >= s_bandWidth || x >= OCR_GRID_COLS || x >= width)
                       : (x <= width - 1 - s_bandWidth || x < 0))
                break;
            if (MarkAt(x, y, sx, sy, true)) {
                *markX = x;
                *markY = y;
                return true;
            }
        }
    }
    return false;
}

// Searches one corner: the first whole mark in scan order, else a mark the edge cuts; -1, -1 when none.
void FindMark(int width, int height, int sx, int sy, int *markX, int *markY)
{
    if (!FindWholeMark(width, height, sx, sy, markX, markY) && !FindCutMark(width, height, sx, sy, markX, markY))
        *markX = *markY = -1;
}

constexpr double kPi = 3.14; // the degrees of the skew angle are taken with this value

double AngleDegrees(int dy, int dx) { return atan2((double)dy, (double)dx) * 180 / kPi; }

} // namespace

char OcrGridCell(int x, int y)
{
    if (!s_grid || x < 0 || x >= OCR_GRID_COLS || y < 0 || y >= OCR_GRID_ROWS)
        return 0;
    return s_grid[(size_t)y * OCR_GRID_COLS + x];
}

int OcrFillGrid(const OcrImage *image, int wholePage)
{
    if (GridReady() != 0)
        return -1;
    SetSearchParameters(image->dpi);
    bool empty = !image->pixels || image->height < 1 || image->width < 1;

    // The page's own columns only: the row's padding past its width is no part of the page.
    int cols = empty ? 0 : image->width < image->bytesPerRow * 8 ? image->width : image->bytesPerRow * 8;
    if (cols > OCR_GRID_COLS)
        cols = OCR_GRID_COLS;
    int fullBytes = cols / 8;
    unsigned char flip = image->polarity ? 0x00 : 0xFF; // makes a set bit black
    // Rows are written whole or cleared as far as the last fill reached: only used rows cost a clear.
    for (int y = 0; y < OCR_GRID_ROWS; y++) {
        char *dst = s_grid + (size_t)y * OCR_GRID_COLS;
        bool fill = !empty && y >= s_firstRow && y <= image->height - 1 - s_rowsLeftOut &&
                    (wholePage || y <= s_bandHeight || y >= image->height - 1 - s_bandHeight);
        if (!fill) {
            if (s_rowCols[y])
                memset(dst, 0, s_rowCols[y]);
            s_rowCols[y] = 0;
            continue;
        }
        const unsigned char *src = image->pixels + (size_t)y * image->bytesPerRow;
        for (int b = 0; b < fullBytes; b++)
            memcpy(dst + b * 8, s_expand[src[b] ^ flip], 8);
        for (int x = fullBytes * 8; x < cols; x++)
            dst[x] = s_expand[src[x / 8] ^ flip][x % 8];
        if (s_rowCols[y] > cols)
            memset(dst + cols, 0, s_rowCols[y] - cols);
        s_rowCols[y] = (unsigned short)cols;
    }
    return 0;
}

int OcrBlackRun(int x, int y, int n, const char *direction)
{
    int dx = 0, dy = 0;
    if (direction[0] == 'x')
        dx = direction[1] == '+' ? 1 : -1;
    else
        dy = direction[1] == '+' ? 1 : -1;
    for (int i = 0; i < n; i++, x += dx, y += dy)
        if (!Black(x, y))
            return 0;
    return 1;
}

void OcrFindTopLeftMark(int width, int height)
{
    FindMark(width, height, 1, 1, &g_ocrMarks.topLeftX, &g_ocrMarks.topLeftY);
}
void OcrFindTopRightMark(int width, int height)
{
    FindMark(width, height, -1, 1, &g_ocrMarks.topRightX, &g_ocrMarks.topRightY);
}
void OcrFindBottomLeftMark(int width, int height)
{
    FindMark(width, height, 1, -1, &g_ocrMarks.bottomLeftX, &g_ocrMarks.bottomLeftY);
}
void OcrFindBottomRightMark(int width, int height)
{
    FindMark(width, height, -1, -1, &g_ocrMarks.bottomRightX, &g_ocrMarks.bottomRightY);
}

void OcrCheckSecondMark()
{
    g_ocrMarks.secondMark = 0;
    int x0 = g_ocrMarks.topLeftX, y0 = g_ocrMarks.topLeftY, d = s_markSize;
    if (x0 < 0)
        return;
    for (int y = y0 + 2 * d; y <= y0 + 3 * d; y++)
        for (int x = x0; x <= x0 + d; x++)
            if (MarkAt(x, y, 1, 1, false)) {
                g_ocrMarks.secondMark = 1;
                return;
            }
}

int OcrAnalysePage(const OcrImage *image, int mode)
{
    OcrCornerMarks &m = g_ocrMarks;
    m = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0.0, image->width, image->height};
    if (OcrFillGrid(image, 0) != 0)
        return -1;
    int width = image->width, height = image->height;
    OcrFindTopLeftMark(width, height);
    // A mark the edges cut stands partly off the page, a coordinate or both below 0: it counts as found.
    bool topLeft = OcrMarkFound(m.topLeftX, m.topLeftY);
    if (topLeft)
        OcrCheckSecondMark();
    if (!topLeft) {
        OcrFindBottomRightMark(width, height);
        if (OcrMarkFound(m.bottomRightX, m.bottomRightY)) {
            OcrFindBottomLeftMark(width, height);
            if (OcrMarkFound(m.bottomLeftX, m.bottomLeftY)) {
                m.upsideDown = 1;
                m.skewAngle = AngleDegrees(m.bottomRightY - m.bottomLeftY, m.bottomRightX - m.bottomLeftX);
            }
        }
    }
    if (!m.upsideDown) {
        OcrFindTopRightMark(width, height);
        if (!topLeft || !OcrMarkFound(m.topRightX, m.topRightY))
            m.skewAngle = 0;
        else
            m.skewAngle = AngleDegrees(m.topRightY - m.topLeftY, m.topRightX - m.topLeftX);
        if (!(mode == 1 && m.skewAngle != 0))
            OcrFindBottomLeftMark(width, height);
    }
    return 0;
}

int OcrAnalyseFile(const char *file)
{
    OcrImage image;
    if (OcrLoadImage(file, &image) != 0)
        return -1;
    int result = OcrAnalysePage(&image, 2);
    OcrImageFree(&image);
    return result;
}

double OcrBlackRatio(int left, int top, int right, int bottom, int ellipse)
{
    long black = 0, white = 0;
    int cx = (left + right) / 2, cy = (top + bottom) / 2;
    double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    bool inEllipse = ellipse && rx > 0 && ry > 0; // a degenerate ellipse counts as its box
    int y0 = top < 0 ? 0 : top, x0 = left < 0 ? 0 : left;
    for (int y = y0; y <= bottom && y < OCR_GRID_ROWS; y++)
        for (int x = x0; x <= right && x < OCR_GRID_COLS; x++) {
            if (inEllipse) {
                double ex = (x - cx) / rx, ey = (y - cy) / ry;
                if (ex * ex + ey * ey > 1)
                    continue;
            }
            char cell = OcrGridCell(x, y);
            if (cell == '1')
                black++;
            else if (cell == '0')
                white++;
        }
    return black + white ? (double)black / (black + white) : 0;
}

long OcrCountBlackPixels(const char *file, int widthLimit)
{
    OcrImage image;
    if (OcrLoadImage(file, &image) != 0)
        return -1;
    long count =
        ImgCountBlackBits(image.pixels, image.bytesPerRow, image.bytesPerRow, image.height, image.polarity, widthLimit);
    OcrImageFree(&image);
    return count;
}
