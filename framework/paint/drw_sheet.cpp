// The sheet-item painter: draws OCR sheet items (frameKind 7) through the framework's drawing context,
// switched to the caller's device context for the call. Reads the control table entry, the sheet state
// (ocr/sheet/sht_state.h, ocr/sheet/sht_print.h) and the mark values the reading window keeps in the entry.
#include "framework/paint/drw_sheet.h"
#include "common/csv.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Draws one sheet item at a time from its control entry and a DrwSheetEnv, the settings gathered
// by DrwSheetEnvOf. DrwSheetBody and DrwSheetTitle combine both into an Item; the body then goes
// to TextItem or BoxItem, and the title is centred in its rectangle or handed to DrwSheetCaption.
// Box positions, choice texts and mark values come from functions that draw nothing, so layout and
// painting share the same rules. All drawing goes through the global g_drw, which DrwOnDC points
// at the caller's device context and restores when the scope ends. Text is measured in the current
// font, so a font must be set before any width or height is taken.
enum { C_BLACK = 0, C_BLUE = 1, C_RED = 2, C_MAGENTA = 3, C_WHITE = 7, C_RING = 42 };
constexpr int SHT_MARK_DIGITS = 4; // one mark value

namespace
{
// Points the drawing context at another device context for one call and gives it back after.
struct DrwOnDC {
    DrwContext saved;
    // False for a null device context or the one already in use. Nested calls on the same context
    // therefore do nothing here and keep the current font and pen.
    bool swapped;
    explicit DrwOnDC(HDC dc) : saved(g_drw), swapped(dc && dc != g_drw.dc)
    {
        if (!swapped)
            return;
        g_drw.dc = dc;
        // The saved copy still owns the earlier font, so the handles are cleared to keep the
        // destructor from deleting it. The cached face, height and weight get values outside the
        // usual ones so that the old font is not taken as already selected here.
        g_drw.createdFont = g_drw.previousFont = nullptr;
        g_drw.fontFace = g_drw.fontHeight = g_drw.fontWeight = -2;
        g_drw.penStyle = PS_SOLID;
    }
    ~DrwOnDC()
    {
        if (!swapped)
            return;
        // GDI cannot delete a font while it is selected, so the previous one is selected back
        // first. g_drw is restored last because this step still needs the temporary context and
        // its font handles.
        if (g_drw.createdFont) {
            SelectObject(g_drw.dc, g_drw.previousFont);
            DeleteObject(g_drw.createdFont);
        }
        g_drw = saved;
    }
};

// Holds references to the entry and the environment, so it must not outlive the call that made it.
// u is the grid unit in pixels and fc the colour of frames and texts.
struct Item {
    const CtlEntry &e;
    const DrwSheetEnv &env;
    int u, fc;
    bool dotted; // item frames: dotted for the plain print colours
    bool check, key;
};
} // namespace

// These colour codes give dotted item frames and also switch the guide rings off.
static bool Plain(int colourCode) { return colourCode == -1 || colourCode == 0 || colourCode == 40; }
int DrwSheetFrameColour(const CtlEntry &e) { return e.printFlag == 255 ? 4 : 1; }
static bool IsTextItem(const CtlEntry &e) { return e.fldCode[0] == 'T' || e.linkDb[0] == 'T'; }
static void Pen(bool dotted) { DrwSetPenStyle(dotted ? PS_DOT : PS_SOLID); }
// Leaves the pen in the chosen style; DrwSheetBody puts the earlier style back at its end.
static void Box(int l, int t, int r, int b, bool dotted, int colour)
{
    Pen(dotted);
    DrwFrame(l, t, r, b, 1, colour);
}
static int TextHeight()
{
    SIZE size = {};
    GetTextExtentPoint32A(g_drw.dc, "□", 2, &size);
    return size.cy;
}

DrwSheetEnv DrwSheetEnvOf(int slot)
{
    const ScrSlot *s = ScrSlotAt(slot);
    DrwSheetEnv env = {};
    // The unit scales every distance and must be positive, so an unset grid falls back to 4.
    env.unit = ShtGridUnit() > 0 ? ShtGridUnit() : 4;
    env.printColour = ShtPrintColour();
    env.guideRings = ShtLook().guideRings;
    env.keyStyle = ShtLook().keyStyle;
    env.recognition = ShtLook().recognitionMargin;
    env.pageShown = OcrShownPageImage() != 0;
    // A slot that does not exist counts as not being edited.
    env.layoutEdit = s && s->layoutEdit;
    env.keyItem = ShtKeyItemName();
    env.face = db_edtfont();
    return env;
}

// ---- Shared geometry and texts ----

static int Gap(const CtlEntry &e, int u) { return e.boxSize >= 0 ? e.boxSize * u : 0; }
static int BoxWidth(const CtlEntry &e, int u)
{
    int n = e.length > 0 ? e.length : 1;
    // For a full-length item widthUnits covers the whole row and is shared out after the gaps: 40
    // units of 4 pixels, a gap of 1 unit and 5 boxes give (160 - 16) / 5 = 28, the remainder being
    // dropped. For other types it is the width of one box.
    return e.type == CTL_TYPE_FULL_LENGTH ? (e.widthUnits * u - Gap(e, u) * (n - 1)) / n : e.widthUnits * u;
}
int DrwSheetGroupSize(const CtlEntry &e)
{
    if (e.perLine <= 0)
        return 1;
    // Length divided by perLine, rounded up: 10 boxes with perLine 3 make groups of (10 + 2) / 3 =
    // 4.
    int n = (e.length + e.perLine - 1) / e.perLine;
    return n < 1 ? 1 : n;
}

// Turns the 1-based box number into a zero-based row and column. With 10 boxes and perLine 3, box
// 6 lands in row 1, column 1 for return code 2, which fills row by row, and in row 2, column 1 for
// return code 3, which fills column by column. Other items keep one row.
void DrwSheetBoxCell(const CtlEntry &e, int i, int *row, int *column)
{
    *row = 0, *column = i - 1;
    if (e.edit != 'C' || (e.returnCode != 2 && e.returnCode != 3) || e.perLine <= 0)
        return;
    int n = DrwSheetGroupSize(e);
    if (e.returnCode == 2)
        *row = (i - 1) / n, *column = (i - 1) % n; // n boxes to a row
    else
        *row = (i - 1) % e.perLine, *column = (i - 1) / e.perLine; // perLine boxes to a column
}

// Returns false and leaves the rectangle alone when i is outside 1 to length. With x = 100, boxes
// 20 wide and a gap of 4, box 3 of a single row starts at 100 + 24 * 2 = 148.
bool DrwSheetBoxRect(const CtlEntry &e, int u, int i, RECT *box)
{
    if (i < 1 || i > e.length)
        return false;
    int bw = BoxWidth(e, u), st = bw + Gap(e, u), H = e.height, row, column;
    DrwSheetBoxCell(e, i, &row, &column);
    int left = e.x + st * column, top = e.y + (H + e.rowGap * u) * row;
    *box = {left, top, left + bw, top + H};
    return true;
}

// Counts the frames to match DrwSheetBoxCell: 10 boxes with perLine 3 give three row frames for
// return code 2 and four column frames for return code 3.
DrwMarkFrames DrwSheetMarkFrames(const CtlEntry &e, int *count)
{
    *count = 1;
    if (e.perLine <= 0 || (e.returnCode != 2 && e.returnCode != 3))
        return DRW_FRAME_WHOLE;
    *count = e.returnCode == 2 ? e.perLine : DrwSheetGroupSize(e);
    return e.returnCode == 2 ? DRW_FRAME_ROWS : DRW_FRAME_COLUMNS;
}

// The frame starts one unit left of its box. Normally it is one box step wide, so neighbouring
// frames meet; a lone box without a gap gets one unit on both sides instead, so 5 units of 4
// pixels give 28.
int DrwSheetChoiceFrameWidth(const CtlEntry &e, int u)
{
    return e.length == 1 && Gap(e, u) == 0 ? (e.widthUnits + 2) * u : BoxWidth(e, u) + Gap(e, u);
}

bool DrwSheetNumberText(const CtlEntry &e, char *out, size_t size)
{
    out[0] = '\0';
    if (e.arrayNo < 1 || e.arrayNo > 3 || e.elementNo <= 0)
        return false;
    // Array 1 is numbered by elementNo, arrays 2 and 3 by elementIndex, which may be 0.
    int n = e.arrayNo == 1 ? e.elementNo : e.elementIndex;
    if (n < 0)
        return false;
    // Values from 1000 up carry a character code instead of a number: 1065 prints "A". Unless
    // tableOut is 2, the text is padded to two places.
    if (n < 1000)
        snprintf(out, size, e.tableOut == 2 ? "%d" : "%2d", n);
    else
        snprintf(out, size, e.tableOut == 2 ? "%c" : "%2c", (char)(n - 1000));
    return out[0] != '\0';
}

// Returns -1 when box i has no value, which callers must keep apart from a real 0.
int DrwSheetMarkValue(const CtlEntry &e, int i)
{
    const char *values = e.readLong; // ShtMarkValues: one number a box, written by the reading window
    if (!values[0] || i < 1)
        return -1;
    CsvScanner scanner;
    char field[CTL_READ_LONG_SIZE];
    int rc = 0;
    // The fields can only be read in order, so each call scans again from the start. A negative
    // result is checked before the next read, not after, because the field that came with it is
    // still valid: in "12,0,85" box 3 yields 85 and box 4 yields -1.
    for (int n = 1; n <= i; n++) {
        if (rc < 0)
            return -1;
        rc = CsvNextFieldOn(scanner, field, sizeof field - 1, values);
    }
    field[SHT_MARK_DIGITS] = '\0';
    if (!field[0])
        return -1;
    int v = atoi(field);
    // With markType 1 the value is scaled down by ten and rounded: 87 becomes 9.
    return e.markType == 1 ? (int)NumRound(v / 10.0, 0) : v;
}

// ---- Drawing ----

void DrwRingPair(HDC dc, int left, int top, int right, int bottom, int mode, int u)
{
    DrwOnDC on(dc);
    // The rings meet at the middle m and stay one unit inside the box: top 0, bottom 40 and u = 4
    // give m = 20 and r = 8, so they span 4 to 20 and 20 to 36. Mode 1 leaves only the centre
    // line.
    int cx = (left + right) / 2, m = (top + bottom) / 2, r = (m - (top + u)) / 2;
    DrwSetPenStyle(PS_SOLID);
    if (mode != 1) {
        DrwRing(cx - r, top + u, cx + r, m);
        DrwRing(cx - r, m, cx + r, bottom - u);
    }
    DrwLine(cx - 1, top + u, cx - 1, bottom - u, 1, C_RING);
    DrwLine(cx, top + u, cx, bottom - u, 1, C_RING);
}

// A titleFrame of 2 forces a solid line even for the plain colours.
void DrwTitleFrame(HDC dc, int left, int top, int right, int bottom, int titleFrame, int colourCode, int colour)
{
    DrwOnDC on(dc);
    Box(left, top, right, bottom, Plain(colourCode) && titleFrame != 2, colour);
}

void DrwSheetNumber(HDC dc, const CtlEntry &e, const DrwSheetEnv &env)
{
    char text[16];
    if (env.layoutEdit || !DrwSheetNumberText(e, text, sizeof text))
        return;
    DrwOnDC on(dc);
    int u = env.unit;
    DrwSetFont(1, 2 * DrwSheetCharSize(e) + 2);
    // Placed left of the item by default, centred in it when tableOut is 2, and set further out
    // for checkBack 23 according to the gap between its boxes.
    int tw = DrwTextWidth(text), y = e.y + (e.height - TextHeight()) / 2, x;
    if (e.checkBack == 23)
        x = e.x - tw - (e.boxSize / 2 + 1) * u;
    else if (e.tableOut == 2)
        x = e.x + (e.width - tw) / 2 + 2;
    else
        x = e.x - tw - DrwTextWidth("0") - u / 2;
    DrwText(x, y, text, DrwSheetFrameColour(e));
}

// One character: one byte, or two for a lead byte.
static int CharAt(const char *text, char *out)
{
    // Returns the number of bytes taken; out needs room for three. A lead byte at the very end
    // counts as one byte, so the caller's loop cannot step over the terminator.
    int n = StrIsLead((unsigned char)text[0]) && text[1] ? 2 : 1;
    memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

void DrwBoxedChars(HDC dc, const CtlEntry &e, int x, int y, const char *text, const DrwSheetEnv &env)
{
    DrwOnDC on(dc);
    y -= 1;
    // Each character gets a cell of its own measured size. Background, frame and rings come before
    // the character so that it stays on top.
    for (const char *p = text; *p;) {
        char ch[3];
        p += CharAt(p, ch);
        SIZE size = {};
        GetTextExtentPoint32A(g_drw.dc, ch, (int)strlen(ch), &size);
        RECT r = {x, y, x + size.cx, y + size.cy};
        if (e.markType == 1)
            DrwRectStyled(r.left, r.top, r.right, r.bottom, 0, PS_NULL, C_WHITE, 6, C_WHITE);
        if (e.titleFrame == 1 || e.titleFrame == 2)
            Box(r.left, r.top, r.right, r.bottom, e.titleFrame == 1, C_BLUE);
        if (env.guideRings == 1 && !Plain(env.printColour) && e.markType != 1)
            DrwRingPair(dc, r.left, r.top, r.right, r.bottom, 8, env.unit);
        // No colour is given here; TextItem sets the text colour on the device context before
        // calling.
        DrwText(x, y, ch, -1);
        x += size.cx;
    }
}

static void TextItem(const Item &it)
{
    const CtlEntry &e = it.e;
    int L = e.x, T = e.y, R = e.x + e.width, B = e.y + e.height;
    // The white background has to precede the frame, which it would otherwise paint over. With
    // bold 3 both are skipped because DrwBoxedChars draws them for each character.
    if (e.bold != 3 && e.markType == 1)
        DrwRectStyled(L, T, R, B, 1, PS_NULL, C_WHITE, 6, C_WHITE);
    if (e.titleFrame == 0) {
        // An item without a frame is outlined only in the layout editor, where its extent must be
        // visible.
        if (it.env.layoutEdit)
            Box(L, T, R, B, true, it.fc);
    } else if (e.bold != 3) {
        Box(L, T, R, B, e.titleFrame == 1, it.fc);
    }
    SetTextColor(g_drw.dc, DrwColorRgb(it.fc));
    DrwSheetNumber(g_drw.dc, e, it.env);
    if (!e.overlay[0] || e.charSize <= 0 || e.length <= 0)
        return;
    // Lines are half a character apart. With charSize 6, a = 3 and the pitch is 15; two lines take
    // 2 * 12 + 3 = 27 pixels, so a height of 40 leaves a margin of 6.
    int cs = e.charSize, a = cs / 2, pitch = a + 2 * cs, lines = e.digits > 0 ? e.digits : 1;
    int margin = (e.height - (2 * cs * lines + a * (lines - 1))) / 2;
    DrwSetFont(e.bold == 2 ? 1 : e.bold == 3 ? 4 : it.env.face, 2 * cs);
    int colour = e.bold == 3 ? C_BLACK : it.fc;
    SetTextColor(g_drw.dc, DrwColorRgb(colour));
    // One character is centred, up to 100 are indented by a third of "□", and longer texts start
    // at the left edge.
    int x = L;
    if (e.length == 1)
        x = L + (e.width - DrwTextWidth(e.overlay)) / 2;
    else if (e.length < 101)
        x = L + DrwTextWidth("□") / 3;
    if (e.bold == 3)
        DrwBoxedChars(g_drw.dc, e, x, T + margin, e.overlay, it.env);
    else
        DrwTextWrapOrLine(lines == 1 ? 1 : 0, 2 * e.length, pitch, x, T + margin, e.overlay);
}

// The outer frame and the mark-oval row or column frames.
static void OuterFrames(const Item &it, RECT outer)
{
    const CtlEntry &e = it.e;
    int u = it.u;
    if (e.shading == 0 && !it.check)
        Box(outer.left, outer.top, outer.right, outer.bottom, it.dotted, it.fc);
    if (e.boxSize == -1)
        Box(e.x, e.y, e.x + e.width, e.y + e.height, it.dotted, it.fc);
    if (e.checkBack != 23 || (e.shading != 0 && e.shading != 2))
        return;
    // For mark ovals shading 0 means dotted frames and 2 solid ones, whatever the print colour.
    bool dotted = e.shading == 0;
    int H = e.height, gap = e.rowGap * u, st = BoxWidth(e, u) + Gap(e, u), count;
    DrwMarkFrames frames = DrwSheetMarkFrames(e, &count);
    // Reaches one unit beyond the boxes above and below: H = 20, rowGap 3, u = 4 and perLine 3
    // give 32 * 3 - 4 = 92, that is three boxes of 20, two gaps of 12 and two units of 4.
    int bottom = outer.top + (H + gap) * e.perLine - (e.rowGap - 2) * u;
    for (int k = 0; k < count; k++) {
        if (frames == DRW_FRAME_ROWS)
            Box(outer.left, outer.top + k * (H + gap), outer.right, outer.bottom + k * (H + gap), dotted, it.fc);
        else if (frames == DRW_FRAME_COLUMNS)
            Box(outer.left + st * k, outer.top, outer.right, bottom, dotted, it.fc);
        else
            Box(outer.left, outer.top, outer.right, outer.bottom, dotted, it.fc);
    }
}

// Decides whether each byte of the overlay belongs to one box or the overlay is a comma list. A
// single box with checkBack 2 and "はい" takes the whole text, while three boxes with "ABC" take one
// letter each.
bool DrwSheetSingleChoices(const CtlEntry &e)
{
    bool comma = StrHasChar(e.overlay, ',') != 0;
    return e.checkBack == 23 || (!comma && (e.checkBack == 24 || e.length > 1));
}

// For a comma list the box number is ignored and the next field is read, so callers must go
// through the boxes in order from 1 with the same scanner and ended flag. Single choices beyond
// the overlay's end come out as a space.
void DrwSheetChoiceText(const CtlEntry &e, CsvScanner &scanner, bool &ended, int i, char *out)
{
    out[0] = '\0';
    if (DrwSheetSingleChoices(e)) {
        int n = (int)strlen(e.overlay);
        out[0] = i <= n ? e.overlay[i - 1] : ' ';
        out[1] = '\0';
        return;
    }
    if (ended)
        return;
    if (CsvNextFieldOn(scanner, out, DRW_CHOICE_SIZE - 1, e.overlay) < 0)
        ended = true; // after the last field no further texts are drawn
}

static int ChoiceFace(const CtlEntry &e) { return e.choiceFont >= 1 && e.choiceFont <= 3 ? e.choiceFont : 0; }

static void ChoiceInBox(const Item &it, const RECT &b, const char *text)
{
    const CtlEntry &e = it.e;
    // Half-width katakana are enlarged, and the two sound marks much more so: a size of 10 becomes
    // 12 for a letter and 23 for a mark. The mark is then moved by 1 pixel right and 7 down,
    // towards the middle of the box.
    unsigned char c = (unsigned char)text[0];
    int fs = 2 * DrwSheetCharSize(e), s = fs;
    if (c == 0xDE || c == 0xDF)
        s = (int)NumRound(fs * 2.3, 0);
    else if (c >= 0xB1 && c <= 0xDD)
        s = (int)NumRound(fs * 1.2, 0);
    DrwSetFont(ChoiceFace(e), s);
    int x = b.left + (b.right - b.left - DrwTextWidth(text)) / 2, y = b.top + (b.bottom - b.top - TextHeight()) / 2;
    if (c == 0xDE || c == 0xDF)
        x += (s / 3) / 4, y += s / 3;
    DrwText(x, y, text, it.fc);
}

static void ChoiceBeside(const Item &it, const RECT &b, const char *text)
{
    const CtlEntry &e = it.e;
    // Distance of a text above or below its box, halved when several lines of boxes stand at most
    // 6 units apart.
    int u = it.u, d = (e.returnCode >= 2 && e.perLine >= 2 && e.rowGap <= 6) ? 4 : 8;
    DrwSetFont(ChoiceFace(e), 2 * DrwSheetCharSize(e) - 1);
    int tw = DrwTextWidth(text), th = TextHeight(), cx = (b.left + b.right - tw) / 2, cy = (b.top + b.bottom - th) / 2;
    switch (e.checkBack) {
    case 3:
        DrwText(cx, b.top - d - th + 1, text, it.fc);
        break;
    case 4:
        DrwText(cx, b.bottom + d + 1, text, it.fc);
        break;
    case 2:
        DrwText(b.left + (b.right - b.left) + 2 * u, cy + 1, text, it.fc);
        break;
    case 24:
        DrwText(cx, cy + 1, text, it.fc);
        break;
    case 1:
        DrwText(b.left - 2 * u - tw, cy + 1, text, it.fc);
        break;
    default: // 5: no text
        break;
    }
}

// Gives the gap in units that texts beside the boxes need, or 0 when none is needed or nothing can
// be measured. It uses a memory context of its own and leaves g_drw alone; the font must stay the
// same as in ChoiceBeside or the result no longer fits.
int DrwSheetChoiceGapNeeded(const CtlEntry &e, int unit)
{
    if (e.edit != 'C' || (e.checkBack != 1 && e.checkBack != 2) || unit <= 0)
        return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return 0;
    HFONT font = DrwCreateFont(ChoiceFace(e), 2 * DrwSheetCharSize(e) - 1, FW_NORMAL);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    CsvScanner scanner;
    bool ended = false;
    int widest = 0, n = e.length > 0 ? e.length : 1;
    // The last field sets ended but is still measured, since the flag is looked at only before the
    // next round. The "^" of a missing box does not count.
    for (int i = 1; i <= n && !ended; i++) {
        char choice[DRW_CHOICE_SIZE];
        DrwSheetChoiceText(e, scanner, ended, i, choice);
        SIZE size = {};
        if (choice[0] && strcmp(choice, "^") != 0 && GetTextExtentPoint32A(dc, choice, (int)strlen(choice), &size) &&
            size.cx > widest)
            widest = size.cx;
    }
    if (font) {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
    // The text stands 2 units from its box; one unit more keeps it off the next box's frame.
    return widest > 0 ? 3 + (widest + unit - 1) / unit : 0;
}

// Writes the end points in pairs and returns the number of lines, or 0 with p untouched for other
// shapes. In a box from 0,0 to 20,30 the 'X' runs from 4,6 to 16,24 and from 16,6 to 4,24.
int DrwSheetShapeLines(unsigned char shape, const RECT &b, POINT p[4])
{
    int bw = b.right - b.left, H = b.bottom - b.top;
    if (shape == 0xDA) { // "ﾚ"
        p[0] = {b.left + bw / 5, b.top}, p[1] = {b.left, b.bottom};
        p[2] = {b.left, b.bottom}, p[3] = {b.right, b.bottom - H / 3};
        return 2;
    }
    if (shape == 'X') {
        p[0] = {b.left + bw / 5, b.top + H / 5}, p[1] = {b.right - bw / 5, b.bottom - H / 5};
        p[2] = {b.right - bw / 5, b.top + H / 5}, p[3] = {b.left + bw / 5, b.bottom - H / 5};
        return 2;
    }
    return 0;
}

static void ConversionMark(const RECT &b, char m)
{
    int bw = b.right - b.left, H = b.bottom - b.top, cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    DrwSetPenStyle(PS_SOLID);
    // Without the cast, the codes 0xA5 and 0xDA would be negative where char is signed and match
    // no case. Characters not listed draw nothing, including the space passed for boxes beyond the
    // list.
    switch ((unsigned char)m) {
    case '*':
        DrwMarkOval(b.left, b.top, b.right, b.bottom, 6, 100);
        break;
    case 0xA5: // "･"
        DrwSetFill(6, C_BLACK);
        DrwCircle(cx, cy, bw / 4, C_BLACK);
        DrwSetFill(-2, C_BLACK);
        break;
    case '-':
        DrwLine(b.left, cy, b.right, cy, 3, C_BLACK);
        break;
    case 0xDA: // "ﾚ"
    case 'X': {
        POINT p[4];
        for (int k = 0, n = DrwSheetShapeLines((unsigned char)m, b, p); k < n; k++)
            DrwLine(p[2 * k].x, p[2 * k].y, p[2 * k + 1].x, p[2 * k + 1].y, 2, C_BLACK);
        break;
    }
    case '|':
        DrwLine(cx, b.top + H / 5, cx, b.bottom - H / 5, 3, C_BLACK);
        break;
    }
}

// The overlay character of box i of a non-check item ("" beyond the overlay).
static void OverlayChar(const CtlEntry &e, int i, char *out)
{
    out[0] = '\0';
    int n = (int)strlen(e.overlay);
    // With widthKind 2 each box takes one byte, otherwise two: box 3 then reads bytes 4 and 5. An
    // incomplete pair at the end is ignored.
    if (e.widthKind == 2) {
        if (i <= n)
            out[0] = e.overlay[i - 1], out[1] = '\0';
    } else if (2 * i <= n) {
        out[0] = e.overlay[2 * i - 2], out[1] = e.overlay[2 * i - 1], out[2] = '\0';
    }
}

static bool IsBlank(const char *ch) { return !ch[0] || strcmp(ch, " ") == 0 || strcmp(ch, "　") == 0; }

static void GuideMarks(const Item &it, const RECT &b, int i)
{
    const CtlEntry &e = it.e;
    const char *v = e.validChars;
    // The length is checked first because validChars may be shorter than ten flags.
    bool tenth = strlen(v) >= 10 && v[9] == '1';
    bool rings =
        (it.key && it.env.keyStyle == 1) || strcmp(v, "1000000000") == 0 || strcmp(v, "1100000000") == 0 || tenth;
    // Key style 2 overrides every other reason for rings.
    if (it.key && it.env.keyStyle == 2)
        rings = false;
    if (it.env.guideRings == 1 && !Plain(it.env.printColour) && !it.env.pageShown && rings) {
        // When the largest value fills all boxes and begins with '1', the first box gets only the
        // centre line: length 2 and maxText "12" is such a case.
        bool lineOnly = i == 1 && (int)strlen(e.maxText) == e.length && e.maxText[0] == '1';
        DrwRingPair(g_drw.dc, b.left, b.top, b.right, b.bottom, lineOnly ? 1 : 8, it.u);
    } else if (e.bold == 1) {
        // Two dots take the place of the rings whenever those are not drawn and bold is 1. The
        // radius is a fifteenth of the height but at least 2, so a height of 45 gives 3.
        int r = e.height / 15 < 2 ? 2 : e.height / 15, cx = (b.left + b.right) / 2, H = b.bottom - b.top;
        DrwSetPenStyle(PS_SOLID);
        DrwSetFill(6, it.fc);
        DrwCircle(cx, b.top + H / 5, r, it.fc);
        DrwCircle(cx, b.bottom - H / 5, r, it.fc);
        DrwSetFill(-2, it.fc);
    }
}

static void MarkValue(const Item &it, const RECT &b, int i)
{
    const CtlEntry &e = it.e;
    int v = DrwSheetMarkValue(e, i);
    if (v < 0)
        return;
    // A value equal to the threshold already counts as marked and gets the double red frame. The
    // number itself is printed only when above 0.
    if (v >= e.threshold) {
        DrwSetPenStyle(PS_SOLID);
        DrwFrame(b.left, b.top, b.right, b.bottom, 1, C_RED);
        DrwFrame(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, 1, C_RED);
    }
    if (v > 0) {
        char text[16];
        snprintf(text, sizeof text, "%d", v);
        DrwSetFont(1, 14);
        DrwText(b.left, e.checkBack == 23 ? b.bottom - 7 : b.bottom, text, C_RED);
    }
}

static void BoxAt(const Item &it, const RECT &b, int i, CsvScanner &scanner, bool &ended)
{
    const CtlEntry &e = it.e;
    int u = it.u;
    char choice[DRW_CHOICE_SIZE] = "";
    if (it.check) {
        // The text is read before anything else so that the scanner moves on by one field for each
        // box, even for a box that is then skipped.
        DrwSheetChoiceText(e, scanner, ended, i, choice);
        if (strcmp(choice, "^") == 0)
            return; // a box that is not there
    }
    if (e.boxSize >= 0) {
        if (e.checkBack == 23) {
            DrwMarkOval(b.left, b.top, b.right, b.bottom, 6, C_MAGENTA);
        } else {
            if (e.markType != 1)
                Box(b.left, b.top, b.right, b.bottom, it.dotted, it.fc);
            // Bulk and full-length items get no magenta frame per box; BoxItem draws one around
            // the whole item instead.
            bool magenta = !(it.key && it.env.keyStyle == 2) && e.markType != 1 && e.type != CTL_TYPE_BULK &&
                           e.type != CTL_TYPE_FULL_LENGTH;
            if (magenta)
                Box(b.left, b.top, b.right, b.bottom, false, C_MAGENTA);
            if (it.check && e.markType == 1) {
                DrwSetFill(-2, C_MAGENTA);
                DrwEllipse(b.left, b.top, b.right, b.bottom, C_MAGENTA);
            }
        }
    }
    if (it.check) {
        MarkValue(it, b, i);
        if ((e.shading == 0 || e.shading == 2) && e.checkBack != 23) {
            int width = DrwSheetChoiceFrameWidth(e, u);
            Box(b.left - u, b.top - u, b.left - u + width, b.bottom + u, e.shading == 0, it.fc);
        }
        // Only a single one-byte character, or none, goes inside the box. For longer texts
        // ChoiceBeside centres those of checkBack 24 and draws none for 23.
        bool single = choice[0] && !StrIsLead((unsigned char)choice[0]) && !choice[1];
        if ((e.checkBack == 23 || e.checkBack == 24) && (single || !choice[0]))
            ChoiceInBox(it, b, choice[0] ? choice : " ");
        else if (choice[0])
            ChoiceBeside(it, b, choice);
        // With threshold -1 the control's list holds one mark character per box, so box 2 shows
        // the second character.
        if (e.threshold == -1 && e.list[0]) {
            int n = (int)strlen(e.list);
            ConversionMark(b, i <= n ? e.list[i - 1] : ' ');
        }
        return;
    }
    char ch[3];
    OverlayChar(e, i, ch);
    // The fourth box is left free of guide marks here because BoxItem writes a dash into it.
    bool fourthDash = i == 4 && strlen(e.validChars) >= 10 && e.validChars[9] == '1';
    if (IsBlank(ch) && !fourthDash)
        GuideMarks(it, b, i);
}

static void OverlayChars(const Item &it)
{
    const CtlEntry &e = it.e;
    // The number of characters, which is half the bytes unless widthKind is 2.
    int n = e.widthKind == 2 ? (int)strlen(e.overlay) : (int)strlen(e.overlay) / 2;
    for (int i = 1; i <= n && i <= e.length; i++) {
        RECT b;
        char ch[3];
        if (!DrwSheetBoxRect(e, it.u, i, &b))
            break;
        OverlayChar(e, i, ch);
        if (IsBlank(ch))
            continue;
        unsigned char c = (unsigned char)ch[0];
        if (e.widthKind == 2) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
                DrwSetFont(4, e.height - 10);
            else if (c == '/')
                DrwSetFontWeight(1, e.height - 6, 600);
            else
                DrwSetFont(1, e.height - 10);
        } else {
            // Full-width digits and capitals each follow one another in byte order, so comparing
            // strings works as a range test.
            bool handwritten = (strcmp(ch, "０") >= 0 && strcmp(ch, "９") <= 0 && ch[0] == "０"[0]) ||
                               (strcmp(ch, "Ａ") >= 0 && strcmp(ch, "Ｚ") <= 0 && ch[0] == "Ａ"[0]);
            DrwSetFont(handwritten ? 4 : 1, e.height - 10);
        }
        int x = b.left + (b.right - b.left - DrwTextWidth(ch)) / 2, y = b.top + (b.bottom - b.top - TextHeight()) / 2;
        DrwText(x, y + 1, ch, C_BLACK);
    }
}

static void Labels(const Item &it)
{
    const CtlEntry &e = it.e;
    int X0 = e.x, Y0 = e.y, Y1 = e.y + e.height;
    // The layout editor shows only the reference table below the item; the name and the key label
    // belong to the normal view.
    if (it.env.layoutEdit) {
        if (e.refTable[0]) {
            DrwSetFont(it.env.face, 10);
            DrwText(X0, Y1, e.refTable, C_RED);
        }
        return;
    }
    if (e.arrayRole != 2) {
        DrwSetFont(it.env.face, 11);
        DrwText(X0, Y0 - (it.check && e.markType == 1 ? 16 : 10), e.name, C_RED);
    }
    if (it.key) {
        DrwSetFont(it.env.face, 12);
        DrwText(X0, Y1 + 2, "KEY", C_BLUE);
    }
}

static void BoxItem(const Item &it)
{
    const CtlEntry &e = it.e;
    int u = it.u, X0 = e.x, Y0 = e.y, X1 = e.x + e.width, Y1 = e.y + e.height;
    RECT outer = {X0 - u, Y0 - u, X1 + u, Y1 + u};
    if (e.checkBack == 23) {
        // Mark ovals have their outer frame pulled in by half a box gap: boxSize 2 with u = 4
        // moves each side by 4, back onto the item's own bounds.
        int in = e.boxSize * u / 2;
        outer.left += in, outer.top += in, outer.right -= in, outer.bottom -= in;
    }
    OuterFrames(it, outer);
    // One scanner and one ended flag serve all boxes, since the choice texts are read in sequence.
    CsvScanner scanner;
    bool ended = false;
    if (e.choiceFont == 0 || e.choiceFont == 1)
        DrwSetCharExtra(-1);
    RECT b = {};
    for (int i = 1; i <= e.length; i++) {
        if (!DrwSheetBoxRect(e, u, i, &b))
            break;
        BoxAt(it, b, i, scanner, ended);
    }
    // The threshold is shown only when mark values are present. It stands beside the last box,
    // whose rectangle is still in b after the loop, so this must stay ahead of the dash below,
    // which overwrites b.
    if (it.check && e.length > 0 && DrwSheetMarkValue(e, 1) >= 0) {
        char text[16];
        snprintf(text, sizeof text, "(%d)", e.threshold);
        DrwSetFont(1, 14);
        DrwText(b.right + 4, b.top + 1, text, C_RED);
    }
    bool boxless = e.boxSize < 0 || e.type == CTL_TYPE_BULK || e.type == CTL_TYPE_FULL_LENGTH;
    if (boxless && !it.check && !(it.key && it.env.keyStyle == 2)) {
        int m = it.env.recognition;
        Box(X0 - m, Y0 - m, X1 + m, Y1 + m, false, C_MAGENTA);
    }
    DrwSetCharExtra(0);
    DrwSheetNumber(g_drw.dc, e, it.env);
    // Items with fewer than four boxes get no dash, because DrwSheetBoxRect then returns false.
    if (strlen(e.validChars) >= 10 && e.validChars[9] == '1' && DrwSheetBoxRect(e, u, 4, &b)) {
        DrwSetFont(1, e.height - 6);
        int x = b.left + (b.right - b.left - DrwTextWidth("－")) / 2, y = b.top + (b.bottom - b.top - TextHeight()) / 2;
        DrwText(x, y, "－", it.fc);
    }
    // A separate pass after all boxes keeps the characters on top of the frames.
    if (!it.check)
        OverlayChars(it);
    Labels(it);
}

static Item MakeItem(const CtlEntry &e, const DrwSheetEnv &env)
{
    // Without a key name no item counts as the key, not even one with an empty name.
    bool key = env.keyItem && env.keyItem[0] && strcmp(e.name, env.keyItem) == 0;
    return Item{e,  env, env.unit > 0 ? env.unit : 4, DrwSheetFrameColour(e), Plain(env.printColour), e.edit == 'C',
                key};
}

void DrwSheetBody(HDC dc, const CtlEntry &e, const DrwSheetEnv &env)
{
    if (!dc)
        return;
    DrwOnDC on(dc);
    Item it = MakeItem(e, env);
    // Read after the switch of context, so it is the style belonging to the context being drawn
    // on.
    int pen = g_drw.penStyle;
    SetBkMode(g_drw.dc, TRANSPARENT);
    DrwSetFont(env.face, 2 * DrwSheetCharSize(e));
    // The text test comes first, so a text item is drawn even if its edit is 'I'. Other 'I' items
    // have no body; DrwSheetTitle writes their title below them.
    if (IsTextItem(e))
        TextItem(it);
    else if (e.edit != 'I')
        BoxItem(it);
    DrwSetCharExtra(0);
    DrwSetPenStyle(pen);
}

// Draws a title left of the item, split into lines at '|'. It sets no font itself; the call from
// DrwSheetTitle keeps the one chosen there because the device context is the same.
void DrwSheetCaption(HDC dc, const CtlEntry &e, const char *title, int colourCode, const DrwSheetEnv &env)
{
    DrwOnDC on(dc);
    int u = env.unit > 0 ? env.unit : 4, n = 1;
    for (int i = 0; title[i]; i++) {
        // The second byte of a double-byte character can equal '|', so such pairs are skipped
        // whole; the splitting loop below makes the same distinction.
        if (StrIsLead((unsigned char)title[i]) && title[i + 1])
            i++;
        else if (title[i] == '|')
            n++;
    }
    bool shaded = e.shading == 0 || e.shading == 2, oval = e.checkBack == 23 || e.checkBack == 24;
    int xr = e.x;
    if (oval)
        xr -= e.boxSize * u / 2;
    if (shaded && !oval)
        xr -= u;
    if (e.titleFrame && n == 1)
        xr -= u;
    int top = e.y - (shaded ? u : 0), bottom = e.y + e.height + (shaded ? u : 0);
    int h = TextHeight(), block = n * h + (n - 1) * u;
    // Items with return code above 1 have their caption at the top, others centred over the
    // height. Two lines of height 12 with u = 4 make a block of 28.
    int y = e.returnCode > 1 ? top : top + (bottom - top - block) / 2;
    char line[CTL_CAPTION_SIZE];
    int w1 = 0;
    const char *p = title;
    for (int k = 1; k <= n; k++) {
        int len = 0;
        while (p[len] && !(p[len] == '|' && StrByteKind(p, len + 1) == 0))
            len += StrIsLead((unsigned char)p[len]) && p[len + 1] ? 2 : 1;
        int copy = len < (int)sizeof line - 1 ? len : (int)sizeof line - 1;
        memcpy(line, p, copy);
        line[copy] = '\0';
        // The width of the first line fixes the left edge for all lines, so they align on the left
        // and only the first is sure to end two units before xr.
        if (k == 1)
            w1 = DrwTextWidth(line);
        DrwText(xr - w1 - 2 * u, y + (k - 1) * (h + u), line, DrwSheetFrameColour(e));
        p += len + (p[len] ? 1 : 0);
    }
    // Only a one-line caption is framed, with two units of space on either side of the text.
    if (n == 1 && e.titleFrame)
        DrwTitleFrame(dc, xr - (w1 + 4 * u), top, xr, bottom, e.titleFrame, colourCode, DrwSheetFrameColour(e));
}

void DrwSheetTitle(HDC dc, const CtlEntry &e, const char *title, const RECT &titleRect, const DrwSheetEnv &env)
{
    if (!dc || !title || !title[0])
        return;
    DrwOnDC on(dc);
    Item it = MakeItem(e, env);
    SetBkMode(g_drw.dc, TRANSPARENT);
    DrwSetFont(e.gothic == 1 ? 1 : 0, 2 * DrwSheetCharSize(e));
    RECT r = titleRect;
    bool text = IsTextItem(e);
    if (!text && e.titleFrame) {
        // The outer frame of a shaded item reaches one unit below it, so a title underneath moves
        // down by the same amount.
        if (e.kind == CTL_KIND_BELOW && !it.check && (e.shading == 0 || e.shading == 2))
            OffsetRect(&r, 0, it.u);
        // For check items titleFrame itself selects dotted (1) or solid; for others the print
        // colour decides.
        bool dotted = (e.checkBack == 23 || it.check) ? e.titleFrame == 1 : it.dotted;
        Pen(dotted);
        if (e.kind == CTL_KIND_ABOVE)
            DrwFrame(r.left, r.top, r.right, r.bottom, 1, it.fc);
    }
    if (!text && e.kind == CTL_KIND_LEFT) {
        DrwSheetCaption(dc, e, title, env.printColour, env);
        return;
    }
    if (e.edit == 'I') {
        DrwText(e.x, e.y + e.height, title, it.fc);
        return;
    }
    int x = r.left + (r.right - r.left - DrwTextWidth(title)) / 2, y = r.top + (r.bottom - r.top - TextHeight()) / 2;
    DrwText(x, y, title, it.fc);
}
