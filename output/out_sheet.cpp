// Printing of OCR sheet items: character and mark boxes with their contents, choice texts, frames, titles
// and array numbers, blank (sheet mode 1) or as read (sheet mode 2), in the O scale, through the primitives.
// Reads the control table, g_out, the sheet's print colour and face and the reading texts of the items; shares
// the box grid, choice texts, array numbers, mark values and frame rules with the sheet painter. Positions:
// items in sheet pixels, turned into device units by u / grid divisor.
#include "output/out_sheet.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/paint/drw.h"
#include "framework/paint/drw_sheet.h"
#include "framework/screen/sht_view.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

constexpr int OUT_NO_PRINT = 255;
constexpr int OUT_FILL_COLOUR = 7;
constexpr const char *OUT_HAND_FACE = "NALOTESK";

// One item being printed: its geometry in device units (before margins and the y sign) and its colours.
struct OutItem {
    CtlEntry *e;
    int u, g;
    int L, T, R, B;
    int textColour, lineColour;
    bool read; // sheet mode 2
};

static int OutRound(double value) { return (int)std::lround(value); }
static int OutSheetOffset(int offset, int grid) { return offset ? offset / grid - 5 : -5; }

// A text at a device point (margins added, y sign applied), transparent, in the colour.
static void OutSheetTextRgb(int x, int y, const char *text, COLORREF rgb)
{
    if (!g_out.dc || !text || !text[0])
        return;
    POINT p = OutScaledPoint(x, y);
    SetBkMode(g_out.dc, TRANSPARENT);
    SetTextColor(g_out.dc, rgb);
    TextOutA(g_out.dc, p.x, p.y, text, (int)strlen(text));
    SetTextColor(g_out.dc, DrwColorRgb(0));
}

static void OutSheetText(int x, int y, const char *text, int colour)
{
    OutSheetTextRgb(x, y, text, DrwColorRgb(colour));
}

// A text centred in a device box.
static void OutSheetCentredRgb(int left, int top, int right, int bottom, const char *text, COLORREF rgb)
{
    int width = OutTextWidth(text), height = g_rpt.textHeight;
    OutSheetTextRgb(left + (right - left - width) / 2, top + (bottom - top - height) / 2, text, rgb);
}

static void OutSheetCentred(int left, int top, int right, int bottom, const char *text, int colour)
{
    OutSheetCentredRgb(left, top, right, bottom, text, DrwColorRgb(colour));
}

static void OutDashedBox(const OutItem &it, int l, int t, int r, int b)
{
    if (it.read)
        OutSolidBox(l, t, r, b, 1, it.lineColour);
    else
        OutGuideFrame(l, t, r, b, 1, it.lineColour);
}

void OutItemNumber(int index, int L, int T, int R, int B)
{
    CtlEntry *e = CtlAt(index);
    char text[16];
    if (!e || e->elementIndex < 1 || !DrwSheetNumberText(*e, text, sizeof text))
        return;
    int g = g_out.gridDivisor > 0 ? g_out.gridDivisor : 4, u = g_out.factor > 0 ? g_out.factor : 1;
    OutSetFont(1, (2 * DrwSheetCharSize(*e) + 1) * u / g);
    int width = OutTextWidth(text), length = (int)strlen(text), y = T + (B - T - g_rpt.textHeight) / 2;
    int x = L - width / (length > 0 ? length : 1) - u / 2 - width;
    if (e->checkBack == 23)
        x = L - (std::max(e->boxSize, 0) * u) / 2 - u - width;
    else if (e->tableOut == 2)
        x = L + (R - L - width) / 2 + 15;
    OutSheetText(x, y, text, 0);
}

void OutChoiceText(int x, int y, int w, int h, const char *text, int index)
{
    CtlEntry *e = CtlAt(index);
    if (!e || !text || !text[0])
        return;
    int u = g_out.factor > 0 ? g_out.factor : 1;
    int gap = e->returnCode >= 2 && e->perLine >= 2 && e->rowGap <= 6 ? u : 2 * u;
    int width = OutTextWidth(text), height = g_rpt.textHeight;
    int cx = x + (w - width) / 2, cy = y + (h - height) / 2;
    switch (e->checkBack) {
    case 3:
        OutSheetText(cx, y - gap - height, text, 0);
        break;
    case 4:
        OutSheetText(cx, y + h + gap, text, 0);
        break;
    case 2:
        OutSheetText(x + w + gap, cy, text, 0);
        break;
    case 1:
        OutSheetText(x - gap - width, cy, text, 0);
        break;
    default:
        OutSheetText(cx, cy, text, 0);
    }
}

void OutFramedChars(int index, const char *text, int x, int y, int colour)
{
    CtlEntry *e = CtlAt(index);
    if (!e || !text)
        return;
    for (int i = 0; text[i];) {
        int n = StrIsLead((unsigned char)text[i]) && text[i + 1] ? 2 : 1;
        char one[3] = {text[i], n == 2 ? text[i + 1] : '\0', '\0'};
        int width = OutTextWidth(one), height = g_rpt.textHeight;
        if (e->markType == 1)
            OutFillRect(x, y, x + width, y + height, 0, PS_NULL, OUT_FILL_COLOUR, 6, OUT_FILL_COLOUR);
        if (e->titleFrame == 1)
            OutGuideFrame(x, y, x + width, y + height, 1, colour);
        else if (e->titleFrame == 2)
            OutSolidBox(x, y, x + width, y + height, 1, colour);
        OutSheetText(x, y, one, colour);
        x += width;
        i += n;
    }
}

// A text item: its frame and its overlay in lines.
static void OutTextItem(int index, OutItem &it)
{
    CtlEntry &e = *it.e;
    OutItemNumber(index, it.L, it.T, it.R, it.B);
    if (!e.overlay[0] || e.charSize <= 0 || e.length <= 0)
        return;
    int height = 2 * e.charSize * it.u / it.g, colour = it.textColour;
    if (e.bold == 2)
        OutSetFont(1, height);
    else if (e.bold == 3) {
        OutSetFontByName(OUT_HAND_FACE, height);
        colour = 0;
    }
    if (e.bold != 3) {
        if (e.markType == 1)
            OutFillRect(it.L, it.T, it.R, it.B, 0, PS_NULL, OUT_FILL_COLOUR, 6, OUT_FILL_COLOUR);
        if (e.titleFrame == 1)
            OutDashedBox(it, it.L, it.T, it.R, it.B);
        else if (e.titleFrame == 2)
            OutSolidBox(it.L, it.T, it.R, it.B, 1, it.lineColour);
    }
    int step = OutRound((e.charSize / 2.0 + 2.0 * e.charSize) * it.u / it.g), lines = std::max(e.digits, 1);
    int y = it.T + OutRound((it.B - it.T - step * lines) / 2.0) + e.charSize / 2;
    int x = it.L + OutRound(OutTextWidth("□") / 4.0);
    char piece[CTL_OVERLAY_SIZE];
    for (int i = 0, start = 0; i < lines && e.overlay[start]; i++) {
        start = RptCutLineNext(start, 2 * e.length, piece, e.overlay);
        int px = e.length == 1 ? it.L + (it.R - it.L - OutTextWidth(piece)) / 2 : x;
        if (e.bold == 3)
            OutFramedChars(index, piece, px, y + i * step, colour);
        else
            OutSheetText(px, y + i * step, piece, colour);
    }
}

// Digits and capitals, single- or double-byte: the characters printed in the handwriting face.
static bool OutHandwritten(const char *c)
{
    unsigned char b = (unsigned char)c[0];
    if (!c[1])
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z');
    return c[2] == '\0' && ((strncmp(c, "０", 2) >= 0 && strncmp(c, "９", 2) <= 0) ||
                            (strncmp(c, "Ａ", 2) >= 0 && strncmp(c, "Ｚ", 2) <= 0));
}

// Characters of a text, a double-byte character counting one.
static int OutCharCount(const char *text)
{
    int count = 0;
    for (int i = 0; text[i]; count++)
        i += StrIsLead((unsigned char)text[i]) && text[i + 1] ? 2 : 1;
    return count;
}

// Drops leading half-width and full-width blanks.
static void OutDropLeadingBlanks(char *text)
{
    size_t from = 0;
    while (text[from] == ' ' || strncmp(text + from, "　", 2) == 0)
        from += text[from] == ' ' ? 1 : 2;
    memmove(text, text + from, strlen(text + from) + 1);
}

// The next character (one or two bytes) of a text from position i into out; the bytes taken.
static int OutNextChar(const char *text, int i, char *out)
{
    out[0] = '\0';
    if (!text[i])
        return 0;
    int n = StrIsLead((unsigned char)text[i]) && text[i + 1] ? 2 : 1;
    memcpy(out, text + i, (size_t)n);
    out[n] = '\0';
    return n;
}

// Where a read sheet's notes stand beside an item (text of the given height): at its bottom-left, or for an
// array element in a cell of the box size right of it, at the cell's left and vertically centred.
static POINT OutBesidePoint(const OutItem &it, int textHeight)
{
    const CtlEntry &e = *it.e;
    if (e.arrayRole == 0 || e.rowGap > 4)
        return {it.L, it.B};
    int gap = std::max(e.boxSize, 0) * it.u;
    int x = e.checkBack == 2 ? it.R : it.R - it.u - gap;
    return {x, it.T + (e.heightUnits * it.u - textHeight) / 2};
}

// A note beside the item in the face at 3 mm.
static void OutBesideText(const OutItem &it, int face, const char *text, int colour)
{
    OutSetFont(face, 3 * it.u);
    OutTextWidth(text); // measures its height
    POINT p = OutBesidePoint(it, g_rpt.textHeight);
    OutSheetText(p.x, p.y, text, colour);
}

// The reading status as printed; nullptr for none.
static const char *OutStatusMark(char status)
{
    switch (status) {
    case 'O':
        return "○";
    case 'X':
        return "×";
    case '*':
        return "＊";
    case '$':
        return "＄";
    case '!':
        return "！";
    }
    return nullptr;
}

// A conversion result as printed: a leading '&', '#' or '/' dropped, and after '/' a comma between the
// characters.
static std::string OutConversionShown(const char *result)
{
    char lead = result[0];
    if (lead == '&' || lead == '#' || lead == '/')
        result++;
    if (lead != '/')
        return result;
    std::string shown;
    for (int i = 0; result[i];) {
        int n = StrIsLead((unsigned char)result[i]) && result[i + 1] ? 2 : 1;
        if (!shown.empty())
            shown += ',';
        shown.append(result + i, (size_t)n);
        i += n;
    }
    return shown;
}

// The per-choice flags of a check item's marks read: one blank more than the overlay has bytes, with '1' one
// past the overlay position of each character read; reading stops at '!', and '&', '/', '#' are skipped.
static std::string OutMarkFlags(const CtlEntry &e, const char *marks)
{
    std::string flags(strlen(e.overlay) + 1, ' ');
    for (int i = 0; marks[i] && marks[i] != '!';) {
        int n = StrIsLead((unsigned char)marks[i]) && marks[i + 1] ? 2 : 1;
        if (n == 1 && (marks[i] == '&' || marks[i] == '/' || marks[i] == '#')) {
            i++;
            continue;
        }
        for (int at = 0; e.overlay[at];) {
            int m = StrIsLead((unsigned char)e.overlay[at]) && e.overlay[at + 1] ? 2 : 1;
            if (m == n && strncmp(e.overlay + at, marks + i, (size_t)n) == 0) {
                flags[(size_t)at + 1] = '1';
                break;
            }
            at += m;
        }
        i += n;
    }
    return flags;
}

// A read sheet's notes before the boxes: a check item's text, the status and the conversion result.
static void OutReadNotes(const OutItem &it, const ShtReadTexts &read)
{
    const CtlEntry &e = *it.e;
    bool check = e.edit == 'C';
    if (check && !e.jump[0] && e.linkTarget[0]) {
        std::string text = std::string("　") + e.linkTarget;
        OutBesideText(it, 1, text.c_str(), read.status == '!' ? 2 : 1);
    }
    if (const char *mark = OutStatusMark(read.status)) {
        OutSetFont(1, 3 * it.u);
        OutTextWidth(mark); // measures its height
        OutSheetText(it.R + it.u, it.T + (it.B - it.T - g_rpt.textHeight) / 2, mark, 2);
    }
    if (!check && read.status != 'O' && read.result[0]) {
        char text[CTL_READ_MID_SIZE * 2 + 8];
        snprintf(text, sizeof text, "%*s(%s)", 2, "", OutConversionShown(read.result).c_str());
        OutBesideText(it, 0, text, 1);
    }
}

// A choice character centred in its box: sound marks enlarged 2.4 times (and moved right by a twelfth, down
// by a third of that size), other half-width katakana 1.2 times.
static void OutChoiceInBox(const OutItem &it, int left, int top, int bw, int bh, const char *choice)
{
    const CtlEntry &e = *it.e;
    unsigned char c = (unsigned char)choice[0];
    int size = OutRound((double)DrwSheetCharSize(e) * it.u / it.g), dx = 0, dy = 0;
    if (c == 0xDE || c == 0xDF) {
        size = OutRound(size * 2.4);
        dx = size / 12, dy = size / 3;
    } else if (c >= 0xB1 && c <= 0xDD) {
        size = OutRound(size * 1.2);
    }
    OutSetFont(e.choiceFont >= 1 && e.choiceFont <= 3 ? e.choiceFont : 0, size);
    OutSheetCentred(left + dx, top + dy, left + dx + bw, top + dy + bh, choice, it.textColour);
}

// A line between two device points in colour 0.
static void OutShapeLine(int x1, int y1, int x2, int y2, int width)
{
    POINT a = OutScaledPoint(x1, y1), b = OutScaledPoint(x2, y2);
    OutLine(g_out.dc, a.x, a.y, b.x, b.y, width, 0);
}

// The shape of a choice drawn in its box in colour 0.
static void OutMarkShape(int left, int top, int bw, int bh, unsigned char shape)
{
    RECT box = {left, top, left + bw, top + bh};
    int cx = left + bw / 2, cy = top + bh / 2;
    POINT points[4];
    OutSetPenStyle(0);
    switch (shape) {
    case '*':
        OutMarkOval(box.left, box.top, box.right, box.bottom, 0);
        OutMarkOval(box.left, box.top, box.right, box.bottom, 100); // filled black
        break;
    case 0xA5: { // "･"
        POINT c = OutScaledPoint(cx, cy);
        RptCircle(c.x, c.y, bw / 4, 0, -1);
        break;
    }
    case '-':
        OutShapeLine(left + bw / 5, cy, box.right - bw / 5, cy, 80);
        break;
    case '|':
        OutShapeLine(cx, top + bh / 5, cx, box.bottom - bh / 5, 80);
        break;
    case 0xDA: // "ﾚ"
    case 'X':
        for (int k = 0, n = DrwSheetShapeLines(shape, box, points); k < n; k++)
            OutShapeLine(points[2 * k].x, points[2 * k].y, points[2 * k + 1].x, points[2 * k + 1].y, 60);
        break;
    }
}

// The read marks of check box n: "●" for a marked choice of a '*' status, else its darkness as a grey "●"
// or "レ"; "○" for a choice marked only in the conversion result of an answer item.
static void OutReadMark(const OutItem &it, int n, int left, int top, int bw, int bh, const std::string &flags,
                        const ShtReadTexts &read, int height)
{
    const CtlEntry &e = *it.e;
    int right = left + bw, bottom = top + bh;
    if ((size_t)n < flags.size() && flags[(size_t)n] == '1') {
        if (read.status == '*') {
            OutSetFont(1, (DrwSheetCharSize(e) - 1) * it.u / it.g);
            OutSheetCentred(left, top, right, bottom, "●", 2);
            return;
        }
        int z = DrwSheetMarkValue(e, n); // tenths already for mark type 1
        if (z < 0)
            return;
        int level = std::max(e.markType == 1 ? 200 - 3 * (z - e.threshold) : 200 - 4 * (z - e.threshold) / 2, 0) & 255;
        OutSetFont(1, height);
        OutSheetCentredRgb(left, top, right, bottom, e.markType == 1 ? "●" : "レ", RGB(level, level, level));
        return;
    }
    bool answer = strncmp(e.name, "解答", 4) == 0 || strncmp(e.name, "回答", 4) == 0;
    if (answer && (size_t)n < strlen(read.result) && read.result[n] == '1') {
        OutSetFont(1, (DrwSheetCharSize(e) + 3) * it.u / it.g);
        OutSheetCentred(left, top, right, bottom, "○", 1);
    }
}

// The frames round a mark item's ovals: one round the item, one a row, or one a column reaching down its
// boxes; from half the box gap left of the item to half the gap left of its right edge, a millimetre beyond.
static void OutMarkFrames(const OutItem &it, int pitch, int rowPitch)
{
    const CtlEntry &e = *it.e;
    int u = it.u, half = std::max(e.boxSize, 0) * u / 2, count;
    DrwMarkFrames frames = DrwSheetMarkFrames(e, &count);
    OutSetPenStyle(e.shading == 0 ? 2 : 0);
    for (int k = 0; k < count; k++) {
        int l = it.L - half, t = it.T - u, r = it.R - half, b = it.B + u;
        if (frames == DRW_FRAME_ROWS)
            t += k * rowPitch, b += k * rowPitch;
        else if (frames == DRW_FRAME_COLUMNS)
            l += k * pitch, b += (e.perLine - 1) * rowPitch;
        OutSolidBox(l, t, r, b, 1, it.lineColour);
    }
    OutSetPenStyle(0);
}

// The face of a box's content: face 1 on a read sheet, else the print face when set, else the handwriting
// face for digits and capitals, face 1 for the rest.
static void OutContentFace(const char *content, int height, bool read)
{
    if (!read && ShtPrintFace()[0]) {
        OutSetFontByName(ShtPrintFace(), height);
        return;
    }
    if (!read && OutHandwritten(content))
        OutSetFontByName(OUT_HAND_FACE, height);
    else
        OutSetFont(1, height);
}

// The overlay of an empty item, one character a box: half width byte by byte (digits and capitals in the
// handwriting face, '/' a millimetre taller in bold gothic, the rest in face 1), else by characters (the
// double-byte digits and capitals in the handwriting face, the rest in face 1).
static void OutOverlayChars(const OutItem &it, int pitch, int bw, int bh, int height)
{
    const CtlEntry &e = *it.e;
    char one[3];
    for (int n = 1, from = 0; n <= e.length && e.overlay[from]; n++) {
        if (e.widthKind == 2)
            one[0] = e.overlay[from++], one[1] = '\0';
        else
            from += OutNextChar(e.overlay, from, one);
        if (!strcmp(one, " ") || !strcmp(one, "　"))
            continue;
        if (e.widthKind == 2 && one[0] == '/')
            OutSetFontWeight(1, height + it.u, 600);
        else if (OutHandwritten(one) && (e.widthKind == 2 || one[1]))
            OutSetFontByName(OUT_HAND_FACE, height);
        else
            OutSetFont(1, height);
        int left = it.L + pitch * (n - 1);
        OutSheetCentred(left, it.T, left + bw, it.T + bh, one, 0);
    }
}

// Character and mark items: the boxes, their contents and choice texts.
static void OutBoxItem(int index, OutItem &it)
{
    CtlEntry &e = *it.e;
    int u = it.u;
    bool check = e.edit == 'C';
    char text[CTL_LINK_SIZE];
    StrCopy(text, sizeof text, e.linkTarget);
    if (!it.read && e.type != 'Z' && !check && OutCharCount(text) > e.length)
        OutDropLeadingBlanks(text);
    int gap = std::max(e.boxSize, 0), bh = e.heightUnits * u;
    int bw = e.type == 'Z' && e.length > 0 ? (e.widthUnits - (e.length - 1) * gap) * u / e.length : e.widthUnits * u;
    int pitch = bw + gap * u, rowPitch = bh + e.rowGap * u;
    if (e.jump[0]) {
        OutSetFont(0, 3 * u);
        OutSheetText(it.L, it.B, e.jump, 2);
    }
    if (!e.shading && !check)
        OutGuideFrame(it.L - u, it.T - u, it.R + u, it.B + u, 1, it.lineColour);
    int smaller = std::min(bw, bh) / u;
    int height = it.read ? std::max((smaller - 5) * u, 360) : (smaller - 1) * u + (smaller <= 4 ? 5 : 0);
    ShtReadTexts read = ShtItemReadTexts(e);
    std::string flags;
    if (it.read) {
        OutReadNotes(it, read);
        if (check)
            flags = OutMarkFlags(e, read.marks);
    }
    if (e.boxSize == -1) {
        if (it.read && e.shading && e.shading != 2)
            OutSolidBox(it.L, it.T, it.R, it.B, 1, it.lineColour);
        else
            OutGuideFrame(it.L, it.T, it.R, it.B, 1, it.lineColour);
    }
    if (check && e.checkBack == 23 && (e.shading == 0 || e.shading == 2))
        OutMarkFrames(it, pitch, rowPitch);
    bool inBox = e.checkBack == 23 || (e.checkBack == 24 && !strchr(e.overlay, ','));
    CsvScanner fields;
    bool ended = false;
    int at = 0;
    for (int n = 1; n <= e.length; n++) {
        int row, column;
        DrwSheetBoxCell(e, n, &row, &column);
        int left = it.L + pitch * column, top = it.T + rowPitch * row;
        char choice[DRW_CHOICE_SIZE] = "", content[3] = "";
        if (check)
            DrwSheetChoiceText(e, fields, ended, n, choice);
        at += OutNextChar(text, at, content);
        if (choice[0] == '^')
            continue; // a disabled choice: neither box nor text
        if (e.boxSize >= 0) {
            if (it.read) {
                if (e.shading && e.shading != 2)
                    OutSolidBox(left, top, left + bw, top + bh, 1, it.lineColour);
            } else if (check && e.checkBack == 23) {
                OutMarkOval(left, top, left + bw, top + bh, it.lineColour);
            } else if (check && e.markType == 1) {
                OutEllipseMark(left, top, left + bw, top + bh, it.lineColour);
            } else if (check && e.shading == 2) {
                OutSolidBox(left, top, left + bw, top + bh, 1, it.lineColour); // solid for shading 2
            } else {
                OutDashedBox(it, left, top, left + bw, top + bh);
            }
        }
        if (check && e.checkBack != 23 && (e.shading == 0 || e.shading == 2))
            OutFrameBox(left - u, top - u, left - u + DrwSheetChoiceFrameWidth(e, u), top + bh + u, e.shading,
                        it.lineColour);
        if (check) {
            if (inBox) {
                if (it.read && e.threshold == -1)
                    continue; // nothing more of an unread choice on a read sheet
                OutChoiceInBox(it, left, top, bw, bh, choice);
            } else if (e.checkBack != 5 && choice[0]) {
                OutSetFont(e.choiceFont >= 1 && e.choiceFont <= 3 ? e.choiceFont : 0,
                           (DrwSheetCharSize(e) - 1) * u / it.g);
                OutChoiceText(left, top, bw, bh, choice, index);
            }
            if (it.read)
                OutReadMark(it, n, left, top, bw, bh, flags, read, height);
            if (e.threshold == -1 && read.shapes[0] && (size_t)n <= strlen(read.shapes))
                OutMarkShape(left, top, bw, bh, (unsigned char)read.shapes[n - 1]);
            continue;
        }
        if (!text[0] && e.bold == 1 && !(n == 4 && e.validChars[9] == '1'))
            OutDotMark(left + bw / 2, top + bh / 5, top + bh - bh / 5, e.heightUnits <= 6, it.lineColour);
        if (content[0] && content[0] != ' ') {
            if (!it.read && e.widthKind == 2 && content[1]) {
                const char *half = StrToHalfChar(content); // half width, unless it has none
                if (strcmp(half, "*") != 0)
                    StrCopy(content, sizeof content, half);
            }
            OutContentFace(content, height, it.read);
            OutSheetCentred(left, top, left + bw, top + bh, content, 0);
        }
    }
    if (e.validChars[9] == '1' && e.length >= 3) {
        OutSetFont(1, height);
        OutSheetCentred(it.L + pitch * 3 - gap * u, it.T, it.L + pitch * 3, it.T + bh, "－", 0);
    }
    if (!check && !text[0])
        OutOverlayChars(it, pitch, bw, bh, height);
    OutSetFont(0, 2 * DrwSheetCharSize(e) * u / it.g);
    OutItemNumber(index, it.L, it.T, it.R, it.B);
}

// The edge of an item's title: by the item's frame, and for mark items by half the box gap.
static int OutTitleMargin(const CtlEntry &e, int u)
{
    int extra = e.shading == 0 || e.shading == 2 ? u : 0;
    if (e.checkBack == 23)
        extra += std::max(e.boxSize, 0) * u / 2;
    return extra;
}

void OutItemTitleLines(int index, const char *text, int colour, int L, int T, int B)
{
    CtlEntry *e = CtlAt(index);
    if (!e || !text || !text[0])
        return;
    int u = g_out.factor > 0 ? g_out.factor : 1, lines = OutCountParts(text, '|');
    char line[CTL_CAPTION_SIZE];
    int start = 0, length = (int)strlen(text), right = L - OutTitleMargin(*e, u) - 2 * u, first = 0, height = 0;
    for (int i = 0; i < lines; i++) {
        int end = start;
        while (end < length && text[end] != '|')
            end += StrIsLead((unsigned char)text[end]) && text[end + 1] ? 2 : 1;
        snprintf(line, sizeof line, "%.*s", end - start, text + start);
        int width = OutTextWidth(line);
        if (i == 0)
            first = width, height = g_rpt.textHeight;
        int top = T + (B - T - (lines * height + (lines - 1) * u)) / 2 + i * (height + u);
        if (lines == 1 && e->titleFrame)
            OutFrameBox(right - first - u, top - u, right + u, top + height + u, e->titleFrame, colour);
        OutSheetText(right - first + (first - width), top, line, colour); // right-aligned on the first line
        start = end + 1;
    }
}

// The item's title beside it by its kind: 1 left (in lines), 2 right, 3 above, 4 below.
static void OutItemTitle(int index, OutItem &it)
{
    CtlEntry &e = *it.e;
    if (!e.caption[0] || e.kind < 1 || e.kind > 4)
        return;
    OutSetFont(e.gothic == 1 ? 1 : 0, DrwSheetCharSize(e) * it.u / it.g);
    int colour = it.read ? 0 : it.textColour;
    if (e.kind == 1) {
        OutItemTitleLines(index, e.caption, colour, it.L, it.T, it.B);
        return;
    }
    int width = OutTextWidth(e.caption), height = g_rpt.textHeight, extra = OutTitleMargin(e, it.u);
    int l = it.R + extra, t = it.T, r = l + width + 2 * it.u, b = it.B;
    if (e.kind == 3)
        l = it.L, r = it.R, b = it.T - extra, t = b - height - it.u;
    else if (e.kind == 4)
        l = it.L, r = it.R, t = it.B + extra, b = t + height + it.u;
    if (e.fldCode[0] != 'T' && e.titleFrame) {
        if (it.read || (e.checkBack == 23 && e.titleFrame == 2))
            OutSolidBox(l, t, r, b, 1, it.lineColour);
        else if (e.checkBack == 23)
            OutGuideFrame(l, t, r, b, 1, it.lineColour);
        else
            OutFrameBox(l, t, r, b, e.titleFrame, it.lineColour);
    }
    OutSheetCentred(l, t, r, b, e.caption, it.textColour);
}

void OutSheetField(int index, int xOffset, int yOffset)
{
    CtlEntry *e = CtlAt(index);
    if (!e || e->printFlag == OUT_NO_PRINT || !g_out.dc)
        return;
    OutItem it = {};
    it.e = e;
    it.u = g_out.factor > 0 ? g_out.factor : 1;
    it.g = g_out.gridDivisor > 0 ? g_out.gridDivisor : 4; // sheets print in the O scale, whose divisor is the grid
    it.read = g_out.sheetMode == 2;
    int dx = OutSheetOffset(xOffset, it.g), dy = OutSheetOffset(yOffset, it.g);
    if (it.read) {
        it.textColour = 0, it.lineColour = 9;
    } else {
        it.textColour = ShtPrintColour();
        if (ShtPlainColour(it.textColour) && e->edit == 'C' && e->checkBack == 23 && e->threshold != -1)
            it.textColour = 41;
        it.lineColour = it.textColour;
    }
    if (e->charSize > 0)
        OutSetFont(0, 2 * e->charSize * it.u / it.g);
    it.L = OutRound((double)e->x * it.u / it.g) + dx * it.u;
    it.T = OutRound((double)e->y * it.u / it.g) + dy * it.u;
    it.R = it.L + OutRound((double)e->width * it.u / it.g);
    it.B = it.T + OutRound((double)e->height * it.u / it.g);
    if (e->edit == 'I') {
        if (g_out.mode == OUT_PRINTER && (e->backColour == 12 || e->decimals == 1)) {
            POINT p = OutScaledPoint(it.L, it.T);
            OutImageFile(e->join, p.x, p.y, -1, -1);
        }
        return;
    }
    if (e->fldCode[0] == 'T')
        OutTextItem(index, it);
    else
        OutBoxItem(index, it);
    OutItemTitle(index, it);
}
