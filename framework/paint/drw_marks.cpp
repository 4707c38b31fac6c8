// Drawn symbols of controls: the marks of click-cycle controls by their value, the pictures of the standard
// controls (CBBOX, LTYPE1-LTYPE5), arrow buttons, and the icons and labels of key buttons without a
// caption (greyed on a disabled key). Reads the control table, the paint slot and the list's reorder mode.
#include "common/csv.h"
#include "common/num.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_hooks.h"
#include <cstdlib>
#include <cstring>

// Paints symbols into a control's inner rectangle through the shared drawing context g_drw.
// DrwClickMark picks a mark by the control's decimals field and the first character of its value,
// while DrwButtonMarks tries the standard pictures, then the page arrows, then the icon and label
// of a key button. Both turn the rectangle into a MarkBox with a ready centre and pass it to small
// helpers. Those helpers set pen and fill themselves before they draw, so a new mark should do the
// same rather than rely on what the last one left behind.
constexpr int CTL_MARK_TEXT_SIZE = 120; // one of the two mark texts taken from a control's list

// Edges of the rectangle plus its centre, which BoxOf rounds down: left 10 and right 31 give cx =
// 10 + 21 / 2 = 20.
struct MarkBox {
    int L, T, R, B, cx, cy;
};

static MarkBox BoxOf(const RECT &r)
{
    return {(int)r.left,
            (int)r.top,
            (int)r.right,
            (int)r.bottom,
            (int)(r.left + (r.right - r.left) / 2),
            (int)(r.top + (r.bottom - r.top) / 2)};
}

static void SolidTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour)
{
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(6, colour);
    DrwTriangle(x1, y1, x2, y2, x3, y3, colour);
}

static void SolidRect(int left, int top, int right, int bottom, int colour)
{
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(6, colour);
    DrwRect(left, top, right, bottom, 0, colour);
}

static void HollowRect(int left, int top, int right, int bottom, int colour)
{
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(-2, colour);
    DrwFrame(left, top, right, bottom, 1, colour);
}

// Fill and outline have separate colours, which lets IconInput and the search icon stack discs
// with rims of another colour.
static void Disc(int cx, int cy, int radius, int colour, int outline)
{
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(6, colour);
    DrwCircle(cx, cy, radius, outline);
}

static void Ring(int cx, int cy, int radius, int colour)
{
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(-2, colour);
    DrwCircle(cx, cy, radius, colour);
}

// The blue X of 12 pixels at the centre.
static void Cross12(const MarkBox &b)
{
    DrwSetPenStyle(PS_SOLID);
    DrwCross(g_drw.dc, b.cx - 6, b.cy - 6, b.cx + 6, b.cy + 6, 0, 1);
}

// The pen goes back to solid at the end so that a dotted frame does not leak into the next shape.
static void StyledFrame(int style, int left, int top, int right, int bottom, int colour)
{
    DrwSetPenStyle(style);
    DrwFrame(left, top, right, bottom, 1, colour);
    DrwSetPenStyle(PS_SOLID);
}

// A framed character ("点", "実", "レ") centred on the box of the mark.
static void FramedChar(const MarkBox &b, int halfWidth, int colour, int textColour, const char *text, int textY)
{
    StyledFrame(PS_SOLID, b.cx - halfWidth, b.cy - 7, b.cx + halfWidth, b.cy + 7, colour);
    // Centres by the width of "□", not of the text itself, so the text must be a single full-width
    // character.
    DrwText(b.cx - DrwTextWidth("□") / 2, textY, text, textColour);
}

// Shows one of two texts for a value starting with '0' or '1'. Without a list, variant 0 gives "×"
// for '0' and "○" for '1', and variant 1 swaps them. A list on the control replaces both texts.
void DrwCheckMarkText(int index, const char *value, int left, int right, int top, int bottom, int variant)
{
    CtlEntry *e = CtlAt(index);
    if (!e || !value || (value[0] != '0' && value[0] != '1'))
        return;
    // Each buffer is one byte longer than the limit given to CsvNextFieldOn, which leaves room for
    // the terminator.
    char first[CTL_MARK_TEXT_SIZE + 1] = "×", second[CTL_MARK_TEXT_SIZE + 1] = "○";
    if (variant == 1) {
        StrCopy(first, sizeof first, "○");
        StrCopy(second, sizeof second, "×");
    }
    const char *text = value[0] == '0' ? first : second;
    if (e->list[0]) {
        CsvScanner scanner;
        CsvResetOn(scanner);
        // A list with a single entry must not be paired with the built-in "○" or "×", so the
        // second text is then emptied and the value that selects it shows nothing.
        if (CsvNextFieldOn(scanner, first, CTL_MARK_TEXT_SIZE, e->list) > 0)
            CsvNextFieldOn(scanner, second, CTL_MARK_TEXT_SIZE, e->list);
        else
            second[0] = '\0';
        bool one = value[0] == '1';
        // The list names the text for '1' first. With variant 0 and the list "有,無", value '1'
        // shows "有" and '0' shows "無"; another variant reverses the choice.
        text = (variant == 0) == one ? first : second;
    }
    SIZE size = {};
    GetTextExtentPoint32A(g_drw.dc, text, (int)strlen(text), &size);
    int x = left + (right - left - size.cx) / 2;
    int y = (int)NumRound(top + (bottom - top - size.cy) / 2.0, 0);
    DrwText(x + 1, y + 1, text, e->textColour);
}

// Closed envelope with a cross for '0', opened one for '1', nothing for other values. The width is
// fixed at 22 pixels around the centre, while the height follows the box.
static void Envelope(const MarkBox &b, char v)
{
    int a = b.cx - 11, z = b.cx + 11;
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(6, 7);
    if (v == '0') {
        // The cross sits in the middle of the body, not of the box: T = 10 and B = 30 give y0 = 13
        // and m = 13 + 17 / 2 = 21.
        int y0 = b.T + 3, m = y0 + (b.B - y0) / 2;
        DrwRect(a, y0, z, b.B, 0, 0);
        DrwTriangle(a + 1, y0, b.cx, y0 + 6, z - 1, y0, 0);
        DrwCross(g_drw.dc, b.cx - 3, m - 3, b.cx + 3, m + 3, 0, 2);
    } else if (v == '1') {
        // The body has to be drawn before the triangles, because it uses the fill set above and
        // SolidTriangle replaces that fill. The two triangles share the base at T + 6, one
        // pointing up and one down.
        DrwRect(a, b.T + 6, z, b.B, 0, 0);
        SolidTriangle(a + 1, b.T + 6, b.cx, b.T, z - 1, b.T + 6, 5);
        SolidTriangle(a + 1, b.T + 6, b.cx, b.T + 12, z - 1, b.T + 6, 5);
    }
}

// Points right for '0' and down for '1'. The head's tip lies on the end of the line, so the two
// must be moved together.
static void ArrowMark(const MarkBox &b, char v, int tc)
{
    if (v == '0') {
        DrwLine(b.cx - 8, b.cy, b.cx + 8, b.cy, 3, tc);
        SolidTriangle(b.cx + 3, b.T + 5, b.cx + 8, b.cy, b.cx + 3, b.B - 5, tc);
    } else if (v == '1') {
        DrwLine(b.cx, b.T + 3, b.cx, b.B - 3, 3, tc);
        SolidTriangle(b.cx - 5, b.B - 8, b.cx, b.B - 3, b.cx + 5, b.B - 8, tc);
    }
}

// The meaning of a value depends on decimals, so the same '0' can be a cross, a ring or a frame.
// An empty value or a missing device context draws nothing.
void DrwClickMark(int index, const char *value, const RECT &inner, int fs)
{
    CtlEntry *e = CtlAt(index);
    if (!e || !value || !value[0] || !g_drw.dc)
        return;
    MarkBox b = BoxOf(inner);
    char v = value[0];
    int tc = e->textColour;
    // Framed characters are placed by the control's own y and height, not by the inner rectangle:
    // y = 100, height 24 and fs = 16 give 100 + 8 / 2 = 104.
    int textY = (int)NumRound(e->y + (e->height - fs) / 2.0, 0);
    DrwSetPenStyle(PS_SOLID);
    switch (e->decimals) {
    case 0:
    case 12:
        DrwCheckMarkText(index, value, b.L, b.R, b.T, b.B, 0);
        return;
    case 11:
        // Here the value is itself a colour number: "5" fills the whole box with colour 5, and
        // text that is not a number fills it with 0.
        SolidRect(b.L, b.T, b.R, b.B, atoi(value));
        return;
    case 13:
        if (v == '0' || v == '2')
            FramedChar(b, 8, 1, 1, v == '0' ? "点" : "実", textY);
        else if (v == '1')
            Cross12(b);
        return;
    case 16:
        if (v == '0') {
            Ring(b.cx, b.cy, fs / 2, 1);
        } else if (v == '1') {
            Cross12(b);
        } else if (v == '2') {
            // A bent arrow: the head points left, the shaft runs right to xr and then turns up.
            // With fs = 16, p is 4, so the tip is at cx - 8 and the shaft rises from cy + 3 to cy
            // - 3.
            int p = fs / 4, xr = b.R - (b.R - b.L) / 3;
            SolidTriangle(b.cx - p - 4, b.cy + 3, b.cx - 3, b.cy + 3 - p, b.cx - 3, b.cy + 3 + p, 1);
            DrwLine(b.cx - p, b.cy + 3, xr, b.cy + 3, 1, 1);
            DrwLine(xr, b.cy + 3, xr, b.cy + 1 - p, 1, 1);
        }
        return;
    // The disc takes the control's text colour, except that text colours 0 and 13 are replaced by
    // 2.
    case 17:
        if (v == '0')
            Cross12(b);
        else if (v == '1')
            Disc(b.cx, b.cy, fs / 2, (tc == 0 || tc == 13) ? 2 : tc, (tc == 0 || tc == 13) ? 2 : tc);
        return;
    case 18:
        if (v == '0') {
            FramedChar(b, 10, 3, 0, "レ", textY);
        } else if (v == '1') {
            DrwSetFill(-2, 3);
            // The outer ellipse is an outline and the inner one is filled. Their insets differ by
            // 3 pixels on each side, which keeps an even gap between them.
            DrwEllipse(b.L + 6, b.T + 1, b.R - 6, b.B - 1, 3);
            DrwSetFill(6, 0);
            DrwEllipse(b.L + 9, b.T + 4, b.R - 9, b.B - 4, 0);
        }
        return;
    case 19:
    case 20:
        // Modes 19 and 20 mirror each other: the cross stands for '1' in 19 and for '0' in 20. As
        // the cross is tested first, the next branch catches the other of the two values with a
        // dotted frame.
        if (v == (e->decimals == 19 ? '1' : '0'))
            Cross12(b);
        else if (v == '0' || v == '1')
            StyledFrame(PS_DOT, b.cx - 10, b.cy - 7, b.cx + 10, b.cy + 7, 0);
        else if (v == '2')
            StyledFrame(PS_SOLID, b.cx - 10, b.cy - 7, b.cx + 10, b.cy + 7, 0);
        return;
    case 21:
    case 22:
        Envelope(b, v);
        return;
    case 33:
        ArrowMark(b, v, tc);
        return;
    case 2:
        // Any value other than '1' gets a cross, solid for '0' and dotted for the rest, so the pen
        // must be set back to solid afterwards.
        if (v == '1') {
            DrwSlashedDisc(b.cx, b.cy, fs / 3, 3);
        } else {
            DrwSetPenStyle(v == '0' ? PS_SOLID : PS_DOT);
            DrwCross(g_drw.dc, b.L + 3, b.T + 3, b.R - 3, b.B - 3, 0, 1);
            DrwSetPenStyle(PS_SOLID);
        }
        return;
    default:
        // In the remaining modes '1' shows a ring only when decimals is 3; elsewhere it leaves the
        // box empty.
        if (v == '0')
            Cross12(b);
        else if (v == '1' && e->decimals == 3)
            Ring(b.cx, b.cy, fs / 2, 2);
        else if (v == '2')
            DrwRadioDot(b.cx, b.cy, fs / 2, 2, 2);
        return;
    }
}

// Writes the label centred, 8 pixels below the button. The font is set first because the width is
// measured with it. The DrwGreyed object must be created before the text and stay alive until it
// is drawn.
void DrwKeyLabel(int height, int centreX, int bottom, const char *text, bool greyed)
{
    DrwSetFont(3, height - 3);
    int width = DrwTextWidth(text);
    DrwGreyed grey(greyed, centreX - width / 2 - 1, bottom + 8, centreX + width / 2 + 2, bottom + 8 + height);
    DrwText(centreX - width / 2, bottom + 8, text, 1);
}

// The standard controls of layout screens; true when the control is one of them.
static bool StandardPicture(int index, const CtlEntry &e, const ScrSlot &s, const MarkBox &b)
{
    if (index == s.cbbox) {
        // The down arrow scales with the height: h = 18 makes it 6 wide and 12 high around the
        // centre.
        int h = b.B - b.T;
        DrwFrame(b.L - 2, b.T - 2, b.R + 2, b.B + 2, 1, 0);
        SolidTriangle(b.cx - h / 6, b.cy - h / 3, b.cx + h / 6, b.cy - h / 3, b.cx, b.cy + h / 3, 2);
        return true;
    }
    for (int t = 0; t < 4; t++) {
        if (index != s.ltype[t])
            continue;
        // The first four entries are line samples: thin, two pixels wide, dotted, and a thin line
        // with a second one in colour 7 shifted by one pixel.
        int width = t == 1 ? 2 : 1;
        DrwSetPenStyle(t == 2 ? PS_DOT : PS_SOLID);
        DrwLine(b.L + 6, b.cy, b.R - 6, b.cy, width, 0);
        if (t == 3)
            DrwLine(b.L + 7, b.cy + 1, b.R - 5, b.cy + 1, width, 7);
        DrwSetPenStyle(PS_SOLID);
        return true;
    }
    if (index == s.ltype[4]) {
        if (!ScrIsRelvan()) {
            DrwSetFontWeight(3, 14, 500);
            DrwText(b.L + 7, b.T + 5, "切り取り", 0);
        }
        // True even when no text was drawn, so DrwButtonMarks does not go on to treat the control
        // as a page or key button.
        return true;
    }
    if (e.kind == CTL_KIND_PF) {
        // Four stacked rows inside a small panel. A height of 20 gives q = 5 and h = 2, so the
        // rows start at cy - 4, cy - 2, cy and cy + 2 and stay within the panel's 10 pixels.
        int q = (b.B - b.T) / 4, h = (int)NumRound((b.B - b.T) / 10.0, 0);
        DrwSetFill(6, 7);
        DrwRect(b.L + q, b.T + q, b.R - q, b.B - q, 0, 0);
        for (int i = 0; i < 4; i++)
            HollowRect(b.L + q + 2, b.cy - 2 * h + i * h, b.R - q - 3, b.cy - h + i * h, 0);
        return true;
    }
    return false;
}

static void ArrowButton(const CtlEntry &e, const MarkBox &b)
{
    // Half the arrow's size: a height of 20 gives 5 when decimals is 1, otherwise 6.
    int p = (b.B - b.T) / 4 + (e.decimals == 1 ? 0 : 1), tc = e.textColour;
    if (e.kind == CTL_KIND_PAGE_BACK || e.kind == CTL_KIND_PAGE_FIRST)
        SolidTriangle(b.cx - p, b.cy, b.cx + p, b.cy - p, b.cx + p, b.cy + p, tc);
    else
        SolidTriangle(b.cx - p, b.cy - p, b.cx + p, b.cy, b.cx - p, b.cy + p, tc);
    // The first and last page arrows get a bar p / 2 wide that begins exactly at the arrow's tip.
    if (e.kind == CTL_KIND_PAGE_FIRST)
        SolidRect(b.cx - p - p / 2, b.cy - p, b.cx - p, b.cy + p, tc);
    if (e.kind == CTL_KIND_PAGE_LAST)
        SolidRect(b.cx + p, b.cy - p, b.cx + p + p / 2, b.cy + p, tc);
}

static void IconInput(const MarkBox &b, bool reorder)
{
    int q = (b.B - b.T) / 4;
    if (reorder) {
        // All offsets of the double arrow are multiples of a twentieth of the width, the vertical
        // ones too. The box must be at least 20 wide, or u becomes 0 and the arrow heads shrink to
        // points.
        int u = (b.R - b.L) / 20;
        SolidTriangle(b.cx - 6 * u, b.T + 10 * u, b.cx, b.T + 4 * u, b.cx + 6 * u, b.T + 10 * u, 1);
        SolidTriangle(b.cx - 6 * u, b.B - 10 * u, b.cx, b.B - 4 * u, b.cx + 6 * u, b.B - 10 * u, 1);
        DrwLine(b.cx, b.T + 10 * u, b.cx, b.B - 10 * u, 3, 1);
        return;
    }
    int y = b.cy - q / 2;
    // Concentric discs go from largest to smallest so that each leaves a rim of the one before.
    // The body is painted over them, and the two short lines come last.
    Disc(b.cx, y, q + 1, 0, 0);
    Disc(b.cx, y, q, 6, 6);
    Disc(b.cx, y, q - 1, 6, 6);
    Disc(b.cx, y, q - 2, 8, 0);
    DrwSetFill(6, 26);
    DrwRect(b.L + q - 1, b.cy - 2, b.R - q + 1, b.B - q / 2 + 1, 2, 26);
    for (int x : {b.L + q + 4, b.L + q + 8})
        DrwLine(x, b.cy, x, b.B - q / 2 - 2, 2, 7);
}

// The icon of a key button by its return code.
// Whether the open list shows its rows of marked cells alone.
static bool MarkedRowsOnly()
{
    // The list screen's hooks and its barState function are both optional; without either the
    // answer is false.
    const ScrEntrySteps *list = ScrHookedEntry(SCR_KIND_LIST);
    return list && list->barState && (list->barState() & SCR_ENTRY_MARKED_ONLY);
}

// Sizes derive from q, a quarter of the box height. A return code without a case here draws no
// icon, for example 124 and 126, which have only a label in KeyLabel.
static void KeyIcon(const CtlEntry &e, const ScrSlot &s, const MarkBox &b, bool csv, bool reorder)
{
    int q = (b.B - b.T) / 4, cx = b.cx, cy = b.cy;
    switch (e.returnCode) {
    case 100:
        DrwLine(cx - q, cy, b.R - q, cy, 3, 1);
        DrwLine(b.R - q, cy, b.R - q, cy - q, 3, 1);
        SolidTriangle(cx - q - 6, cy, cx - 4, cy - q, cx - 4, cy + q, 1);
        break;
    case 112:
    case 114:
        SolidTriangle(cx - q, cy, cx + q, cy - q, cx + q, cy + q, 2);
        if (e.returnCode == 114)
            SolidRect(cx - q - q / 2, cy - q, cx - q, cy + q, 2);
        break;
    case 113:
    case 115:
        SolidTriangle(cx - q, cy - q, cx + q, cy, cx - q, cy + q, 2);
        if (e.returnCode == 115)
            SolidRect(cx + q, cy - q, cx + q + q / 2, cy + q, 2);
        break;
    case 116:
        // Two equal squares 4 pixels apart; the second must follow the first because it covers
        // part of it.
        SolidRect(cx - q - 2, cy - q - 2, cx + q - 2, cy + q - 2, 2);
        SolidRect(cx - q + 2, cy - q + 2, cx + q + 2, cy + q + 2, 1);
        break;
    case 117:
        SolidRect(cx - 1, cy - q, cx + 2, cy + q, 1);
        SolidTriangle(cx - q - 2, cy - q, cx - 2, cy, cx - q - 2, cy + q, 2);
        SolidTriangle(cx + 2, cy, cx + q + 2, cy - q, cx + q + 2, cy + q, 2);
        break;
    case 118: {
        int st = (b.B - b.T) / 6;
        SolidRect(cx - q - 1, cy - q - 1, cx + q + 1, cy + q + 2, 2);
        for (int dx : {-st, st})
            for (int dy : {-st, st})
                DrwLine(cx, cy, cx + dx, cy + dy, 2, 1);
        break;
    }
    case 119: {
        int r = q + q / 4;
        // The handle is drawn first so that the lens covers its inner end. The disc shifted by one
        // pixel shows as a dark edge behind the lens.
        DrwLine(cx, cy, cx + q, cy - q, 3, 1);
        Disc(cx - q / 3 + 1, cy + q / 3 + 1, r, 0, 0);
        Disc(cx - q / 3, cy + q / 3, r, 7, 1);
        break;
    }
    case 120: {
        int st = (int)NumRound((b.B - b.T) / 6.0, 0);
        // Four rows centred on cy, the second one filled. A height of 24 gives st = 4 and rows
        // starting at cy - 8, cy - 4, cy and cy + 4.
        for (int i = 0; i < 4; i++) {
            int y = cy - 2 * st + i * st;
            if (i == 1)
                SolidRect(b.L + q, y, b.R - q, y + st, 0);
            else
                HollowRect(b.L + q, y, b.R - q, y + st, 0);
        }
        break;
    }
    case 122:
        Drw3DFrame(b.L + 6, b.T + 5, b.R - 6, b.B - 5, 1);
        SolidRect(b.L + 7, b.T + 6, b.R - 7, b.T + q / 2 + 6, 1);
        break;
    case 123:
        IconInput(b, reorder);
        break;
    case SCR_MARKED_ROWS_CODE: { // a doubt mark, or "全" while the list shows the marked rows alone
        if (s.kind != SCR_KIND_LIST)
            break; // the code is another screen's own button there
        const char *mark = MarkedRowsOnly() ? "全" : "？";
        DrwSetFontWeight(1, 18, 700);
        SIZE size = {};
        // The length 2 is in bytes, as each mark is one double-byte character.
        GetTextExtentPoint32A(g_drw.dc, mark, 2, &size);
        DrwText(b.L + (b.R - b.L - size.cx) / 2 + 1, b.T + (b.B - b.T - size.cy) / 2 + 1, mark, 2);
        break;
    }
    case 125:
        if (csv) {
            DrwSetFontWeight(1, 16, 600);
            // The tighter spacing is set before measuring so that the centring takes it into
            // account, and cleared afterwards so that later texts are not squeezed.
            DrwSetCharExtra(-1);
            SIZE size = {};
            GetTextExtentPoint32A(g_drw.dc, "CSV", 3, &size);
            DrwText(b.L + (b.R - b.L - size.cx) / 2 + 1, b.T + (b.B - b.T - size.cy) / 2 + 1, "CSV", 0);
            DrwSetCharExtra(0);
        }
        break;
    }
}

// The label under a key button on list and card screens; nullptr for none.
static const char *KeyLabel(const CtlEntry &e, const ScrSlot &s, bool csv, bool print, bool reorder)
{
    // A nullptr leaves the button without a label. Codes 125 and 126 depend on the csv and print
    // flags worked out in DrwButtonMarks.
    switch (e.returnCode) {
    case 100:
        return "閉じる";
    case 112:
        return "前頁";
    case 113:
        return "次頁";
    case 114:
        return "先頭";
    case 115:
        return "最終";
    case 116:
        return "複写";
    case 117:
        return "挿入";
    case 118:
        return "削除";
    case 119:
        return "検索";
    case 120:
        return "ﾒﾆｭｰ";
    case 122:
        return "候補";
    case 123:
        // In a reorderable list the key offers the change of order only while the reorder mode is
        // 0; in any other mode it reads as the input key.
        return reorder && ScrHookListReorderMode() == 0 ? "並び変更" : "入力";
    case 124:
        return "編集";
    case 125:
        return csv ? "出力" : nullptr;
    case 126:
        return print ? "印刷" : nullptr;
    case SCR_MARKED_ROWS_CODE:
        return MarkedRowsOnly() ? "全行" : "不確か";
    }
    (void)s;
    return nullptr;
}

// The order of the tests matters: a standard control is known by its index whatever its kind, page
// arrows by their kind, and only what remains is treated as a key button.
void DrwButtonMarks(int index, const RECT &inner, int fs)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp))
        return;
    const CtlEntry &e = *p;
    const ScrSlot &s = *sp;
    MarkBox b = BoxOf(inner);
    (void)fs;
    if (StandardPicture(index, e, s, b))
        return;
    // The range test needs the page kinds to stay consecutive, with PAGE_BACK first and PAGE_LAST
    // last.
    if (e.kind >= CTL_KIND_PAGE_BACK && e.kind <= CTL_KIND_PAGE_LAST) {
        ArrowButton(e, b);
        return;
    }
    if (!e.keyButton || e.caption[0] || e.state == CTL_HIDDEN)
        return;
    bool greyed = e.state != CTL_ENABLED; // a disabled key shows its label and icon greyed
    bool relvan = ScrIsRelvan();
    bool keyed = s.callerKey == 91 || s.callerKey == 92;
    // fkeys[14] governs code 125 and fkeys[15] code 126; a caller key of 91 or 92 turns both on.
    // print needs no relvan test because labels are skipped there anyway.
    bool csv = !relvan && (keyed || s.fkeys[14] == '2');
    bool print = keyed || s.fkeys[15] == '2';
    bool reorder = s.kind == SCR_KIND_LIST && s.listSubKind == 4;
    if (!relvan && (s.kind == SCR_KIND_LIST || s.kind == SCR_KIND_CARD)) {
        if (const char *label = KeyLabel(e, s, csv, print, reorder))
            DrwKeyLabel(2 * e.charSize, b.cx, b.B, label, greyed);
        // The dragging hint is drawn along with the close button, so it appears only when that
        // button is painted and the list is in reorder mode 4.
        if (e.returnCode == 100 && s.kind == SCR_KIND_LIST && ScrHookListReorderMode() == 4) {
            DrwSetFont(3, 2 * e.charSize - 1);
            DrwText(3 * e.charSize + s.drawX, s.topBand + 4 + s.drawY,
                    "並び順を変更する場合は、該当する行をマウスでドラッグしてください。", -1);
        }
    }
    // Created after the label, which has its own greyed area, so this one covers just the icon's
    // box.
    DrwGreyed grey(greyed, b.L, b.T, b.R + 1, b.B + 1);
    KeyIcon(e, s, b, csv, reorder);
}
