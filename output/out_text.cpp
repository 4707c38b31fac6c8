// Texts in and beside cells, labels, corner texts and image files on the output device, and the text
// counts of titles and vertical writing. Reads g_out; measures through the report writer.
#include "common/str.h"
#include "framework/paint/drw.h"
#include "framework/paint/scr_kit.h"
#include "framework/paint/img.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include <cstdio>
#include <cstring>

static int OutU() { return g_out.factor > 0 ? g_out.factor : 1; }

static void OutDrawText(int x, int y, const char *text)
{
    if (!g_out.dc || !text)
        return;
    SetBkMode(g_out.dc, TRANSPARENT);
    TextOutA(g_out.dc, x, y, text, (int)strlen(text));
}

// Text placed in a cell whose top y is as drawn: 1 centred, 2 centred one and a quarter text heights above
// the cell, 3 at its left and vertically centred.
static void OutPlaceInCell(int x, int y, int w, int h, const char *text, int type)
{
    int width = OutTextWidth(text), height = g_rpt.textHeight, s = g_out.ySign;
    int centredX = x + (w - width) / 2, centredY = y + s * ((h - height) / 2);
    if (type == 2)
        OutDrawText(centredX, y - s * (height * 5 / 4), text);
    else if (type == 3)
        OutDrawText(x, centredY, text);
    else
        OutDrawText(centredX, centredY, text);
}

void OutTextInCellScaled(int x, int y, int w, int h, const char *text, int type)
{
    int u = OutU();
    OutPlaceInCell(x * u, y * u * g_out.ySign, w * u, h * u, text, type);
}

void OutTextInCell(int x, int y, int w, int h, const char *text, int type) { OutPlaceInCell(x, y, w, h, text, type); }

void OutTextBeside(int x, int y, int w, int h, const char *text, int type)
{
    int width = OutTextWidth(text), height = g_rpt.textHeight, s = g_out.ySign, gap = 2 * OutU();
    int centredX = x + (w - width) / 2, centredY = y + s * ((h - height) / 2);
    if (type == 3)
        OutDrawText(centredX, y - s * (height + gap), text);
    else if (type == 4)
        OutDrawText(centredX, y + s * (h + gap), text);
    else if (type == 2)
        OutDrawText(x + w + gap, centredY, text);
    else
        OutDrawText(centredX, centredY, text);
}

void OutTextCentred(int x, int y, int w, int h, const char *text) { OutPlaceInCell(x, y, w, h, text, 1); }

void OutTextAt(int x, int y, int height, int face, int colour, const char *text)
{
    if (!g_out.dc)
        return;
    int u = OutU();
    x *= OUT_UNITS_PER_MM, y *= OUT_UNITS_PER_MM;
    if (g_out.mode == OUT_PRINTER) {
        // The printer counts y upwards: the y sign puts the text on the page.
        x = (x - 25) * u, y = (y - 25) * u * g_out.ySign;
        height *= u;
    }
    OutSetFont(face, height);
    if (colour != -1)
        SetTextColor(g_out.dc, DrwColorRgb(colour));
    OutDrawText(x, y, text);
    if (colour != -1)
        SetTextColor(g_out.dc, DrwColorRgb(0));
}

void OutStatusLabel(const char *name, int state, int crossed)
{
    char text[256];
    snprintf(text, sizeof text, "%s%s%s", name ? name : "",
             state == 1   ? " 新規"
             : state == 0 ? " 上書"
                          : "",
             crossed ? " (×)" : "");
    OutSetFont(1, 5 * OutU());
    OutDrawText(0, 0, text);
}

void OutScoreLabel(int score, int x, int y)
{
    if (score < 0 || !g_out.dc)
        return;
    char text[32];
    snprintf(text, sizeof text, "%3d 点", score);
    int u = OutU();
    OutSetFont(1, 6 * u);
    SetTextColor(g_out.dc, DrwColorRgb(2));
    OutDrawText(x * u, y * u * g_out.ySign, text);
    SetTextColor(g_out.dc, DrwColorRgb(0));
}

void OutCornerText(const char *text)
{
    int u = OutU();
    OutSetFont(1, 4 * u);
    OutDrawText(10 * u, 10 * u * g_out.ySign, text);
}

IKIMAGE OutImageLoad(const char *file, int *width, int *height)
{
    *width = *height = 0;
    if (!file || !file[0] || !g_out.dc)
        return 0;
    if (ScrKitNeed((const void *)g_ik.IKFileLoad, "IKFileLoad") ||
        ScrKitNeed((const void *)g_ik.IKImageOut, "IKImageOut"))
        return 0;
    long w = 0, h = 0, bits = 0;
    IKIMAGE image = g_ik.IKFileLoad(file, 0, 0, 0, 0, &w, &h, &bits);
    if (image)
        ImgSize(image, width, height);
    return image;
}

void OutImageDraw(IKIMAGE image, int x1, int y1, int x2, int y2)
{
    RECT rect = {x1, y1, x2, y2};
    g_ik.IKImageOut(g_out.dc, image, &rect, 0, 0, 0);
    (void)ImgFree(image);
}

void OutImageFile(const char *file, int x, int y, int w, int h)
{
    int width = 0, height = 0;
    IKIMAGE image = OutImageLoad(file, &width, &height);
    if (!image)
        return;
    if (w == -1 || h == -1) {
        // The natural size; in the O scale the image's pixels are sheet pixels.
        int grid = g_out.gridDivisor > 0 ? g_out.gridDivisor : 1;
        w = width / grid, h = height / grid;
    }
    int u = OutU();
    OutImageDraw(image, x, y, x + w * u, y + h * u * g_out.ySign);
}

// Widened vertical text: the small kana, and a kana followed by its sound mark as one voiced or semi-voiced
// character; other single-byte characters take their full-width forms.
static const struct {
    const char *half, *wide;
    char mark; // the sound mark that must follow, or 0
} OUT_VERTICAL_KANA[] = {
    {"ｧｨｪｫｯｬｭｮ", "ァィェォッャュョ", 0},
    {"ｩ", "ゥ", 0},
    {"ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎｳ", "ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ", '\xDE'},
    {"ﾊﾋﾌﾍﾎ", "パピプペポ", '\xDF'},
};

// The next cell of a vertical text from position i: its text and the bytes it takes.
static int OutVerticalCell(const char *text, int i, bool widen, char *cell, size_t size)
{
    unsigned char byte = (unsigned char)text[i];
    if (StrIsLead(byte) && text[i + 1]) {
        snprintf(cell, size, "%.2s", text + i);
        return 2;
    }
    if (byte == ' ' && text[i + 1] == ' ') {
        StrCopy(cell, size, "　");
        return 2;
    }
    if (!widen) {
        snprintf(cell, size, "%c", byte);
        return 1;
    }
    for (const auto &t : OUT_VERTICAL_KANA) {
        const char *at = strchr(t.half, byte);
        if (!at || (t.mark && text[i + 1] != t.mark))
            continue;
        snprintf(cell, size, "%.2s", t.wide + 2 * (at - t.half));
        return t.mark ? 2 : 1;
    }
    char wide[3];
    StrCopy(cell, size, StrToFullChar(wide, byte) == 0 ? wide : "");
    return 1;
}

void OutVerticalText(int x, int y, int height, int cells, const char *text, int widen, int bottomAlign)
{
    if (!g_out.dc || !text)
        return;
    int u = OutU();
    x *= OUT_UNITS_PER_MM, y *= OUT_UNITS_PER_MM;
    if (g_out.mode == OUT_PRINTER)
        x = (x - 25) * u, y = (y - 25) * u, height *= u;
    int line = bottomAlign == 1 ? cells - OutVerticalCount(text) : 0;
    OutSetFont(0, height);
    char cell[8];
    for (int i = 0; text[i]; line++) {
        i += OutVerticalCell(text, i, widen == 1, cell, sizeof cell);
        int top = (y + line * height) * g_out.ySign;
        if (strcmp(cell, "ー") == 0 || strcmp(cell, "－") == 0) {
            // The long-vowel mark runs along the column: turned, one cell to the right.
            OutSetRotatedFont(0, height);
            OutDrawText(x + height, top, cell);
            OutSetFont(0, height);
        } else {
            OutDrawText(x, top, cell);
        }
    }
}

int OutCountParts(const char *text, char ch)
{
    int parts = 1;
    for (int i = 0; text && text[i]; i++) {
        if (StrIsLead((unsigned char)text[i]) && text[i + 1])
            i++;
        else if (text[i] == ch)
            parts++;
    }
    return parts;
}

int OutVerticalCount(const char *text)
{
    int cells = 0;
    for (int i = 0; text && text[i]; i++, cells++) {
        if ((StrIsLead((unsigned char)text[i]) && text[i + 1]) || (text[i] == ' ' && text[i + 1] == ' '))
            i++;
    }
    return cells;
}
