// The control painter: paints one CtlEntry of the paint slot by its type, edit letter, kind and state. Reads
// the control table, the paint slot (ScrSlot) and the focus state; writes only a picture's imageHandle.
#include "framework/paint/drw_ctl.h"
#include "framework/paint/drw_sheet.h"
#include "common/num.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr_slot.h"
#include "framework/controls/ctl_layout.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Paints a control's body from back to front: the face, then its content, then a button's rings
// and marks. DrwControl copies the text, selects the font, works out the rectangle and text
// origin, and hands over to one content painter chosen by type and edit letter. The font has to
// come before the origin, since centring measures the text in it and the height may have shrunk.
// DrwControlOwnFont and DrwLabelColours answer callers without painting and share the painter's
// helpers, so that their answers agree with the picture. Pen, fill, font and background mode are
// shared state of the drawing context.
constexpr int CTL_PAINT_TEXT_SIZE = SCR_WORK_TEXT_SIZE; // the text one control shows

static int Round(double v) { return (int)NumRound(v, 0); }

// The control's own font (as the face and the join's font description say), before any shrinking.
static void SelectOwnFont(const CtlEntry &e, int fs, int face)
{
    bool iconPicture = e.frameKind == CTL_FRAME_ICON && e.edit == 'I';
    if (iconPicture)
        DrwSetFontWeight(1, fs, FW_BOLD);
    else if (e.kind == CTL_KIND_HEADING || (e.kind == CTL_KIND_FT && e.frameKind != CTL_FRAME_NONE &&
                                            (e.type == CTL_TYPE_HALF || e.type == CTL_TYPE_FULL)))
        DrwSetFont(1, fs - 1);
    else
        DrwSetFont(face, fs);
    // A join of three characters ending in a digit describes a font: "PG7" selects face 3 with
    // weight 700. It replaces the font chosen above and uses the full height fs; an unknown code
    // leaves the earlier choice.
    if (strlen(e.join) == 3 && e.join[2] >= '0' && e.join[2] <= '9') {
        static const struct {
            const char *code;
            int face;
        } faces[] = {{"_G", 1}, {"_M", 0}, {"PG", 3}, {"PM", 2}, {"EH", 4}};
        for (const auto &f : faces)
            if (strncmp(e.join, f.code, 2) == 0)
                DrwSetFontWeight(f.face, fs, (e.join[2] - '0') * 100);
    }
}

// Controls whose text shrinks until it fits: buttons, captions inside their control and the like.
static bool ShrinksToFit(const CtlEntry &e)
{
    // Groups are left out at the end because their value is not the text they show; DrwChoiceGroup
    // lays out the item texts itself.
    bool shrinks = CtlIsButton(e.type) || (e.edit == 'S' && e.kind != CTL_KIND_HEADING && e.backColour != 21) ||
                   e.kind == CTL_KIND_FT || e.kind == CTL_KIND_FM || e.kind == CTL_KIND_STANDARD || e.edit == 'W';
    return shrinks && !CtlIsGroup(e.type);
}

// The text height and face of the control's own font.
static int OwnFontSize(const CtlEntry &e, int *face)
{
    // With a charSize of 8 an ordinary button gets height 15, an icon button or any other control
    // 16. The field bold holds a face number, where 0 means the edit font.
    bool button = CtlIsButton(e.type), sheet = e.frameKind == CTL_FRAME_SHEET, icon = e.frameKind == CTL_FRAME_ICON;
    *face = button ? db_butfont() : sheet ? db_edtfont() : e.bold ? e.bold : db_edtfont();
    return 2 * e.charSize - (button && !icon ? 1 : 0);
}

// Font of the control; fs may shrink so that the text fits the control.
static void SelectControlFont(const CtlEntry &e, const char *text, int &fs, int face)
{
    if (fs < 1)
        return;
    SelectOwnFont(e, fs, face);
    if (!ShrinksToFit(e))
        return;
    bool iconPicture = e.frameKind == CTL_FRAME_ICON && e.edit == 'I';
    // A width of 100 at height 16 leaves 88 pixels for the text; each step down makes the font
    // smaller and the room one pixel wider, until it fits or the height is 1. Shrinking selects
    // the plain face again, so a join's weight holds only for text that fits at once. The caller
    // gets the final height through fs and centres with it.
    while (DrwTextWidth(text) > e.width - fs + 4 && fs > 1) {
        fs--;
        if (iconPicture)
            DrwSetFontWeight(1, fs, FW_BOLD);
        else
            DrwSetFont(face, fs);
    }
}

int DrwControlOwnFont(int index, int *room)
{
    CtlEntry *p;
    ScrSlot *sp;
    // Cleared first, so that a failing call leaves 0 and not an old width.
    if (room)
        *room = 0;
    if (!DrwPaintTarget(index, p, sp))
        return 0;
    int face, fs = OwnFontSize(*p, &face);
    if (fs < 1)
        return 0;
    SelectOwnFont(*p, fs, face);
    // For a width of 100 and a charSize of 8, a plain button at height 15 has 89 pixels and a
    // control that does not shrink 90. The first formula must match the loop in SelectControlFont.
    if (room) // the width the painter keeps text within before it shrinks the font, else the inner width
        *room = ShrinksToFit(*p) ? p->width - fs + 4 : p->width - 2 - p->charSize;
    return fs;
}

static void DottedFrame(int left, int top, int right, int bottom)
{
    // Saved and put back, so callers can draw a dotted frame in the middle of solid work.
    int style = g_drw.penStyle;
    DrwSetPenStyle(PS_DOT);
    DrwFrame(left, top, right, bottom, 1, 0);
    DrwSetPenStyle(style);
}

// The colour number a face of colour c is filled with: the screen colours 1-9 in their face shades.
static int FaceColour(int c) { return (c == 0 || c == 7) ? c : (c >= 1 && c <= 9) ? c + 20 : c; }

// On -1 neither colour is written, so the result has to be tested before they are used.
int DrwLabelColours(int index, COLORREF *text, COLORREF *back)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp))
        return -1;
    const CtlEntry &e = *p;
    int c = e.backColour;
    if (!CtlIsButton(e.type) || e.edit == 'I' || e.edit == 'B' || e.edit == 'G' || e.state != CTL_ENABLED ||
        e.frameKind == CTL_FRAME_SHEET || e.frameKind == CTL_FRAME_PLAN || c == 254)
        return -1; // pictures, swatches, transparent faces and greyed buttons
    // The same list as in PaintFace, which fills these numbers grey; a number added to one belongs
    // in the other. Of the rest, 3 for example becomes face colour 23.
    bool greyFace = c == 255 || c == 13 || c == 10 || c == 11 || c == 21;
    *back = greyFace ? RGB(192, 192, 192) : DrwColorRgb(FaceColour(c)); // the light grey stock brush
    *text = DrwColorRgb(e.textColour);
    return 0;
}

// The face: grey, sunken or raised panels, or a fill in the control's colour with a button's caption shadow.
static void PaintFace(int index, const CtlEntry &e, const ScrSlot &s, const RECT &r, int tx, int ty, int fs,
                      const char *text)
{
    bool picture = e.edit == 'I', sheet = e.frameKind == CTL_FRAME_SHEET, plan = e.frameKind == CTL_FRAME_PLAN,
         icon = e.frameKind == CTL_FRAME_ICON;
    int c = e.backColour;
    bool greyFace = c == 255 || c == 13 || c == 10 || c == 11 || c == 21;
    // Nothing is filled for 254, so what lies behind shows through. In layout editing a frameless
    // control gets a dotted outline, as it would otherwise have no visible edge.
    if (!picture && !sheet && c == 254) {
        if (s.layoutEdit && e.frameKind == CTL_FRAME_NONE)
            DottedFrame(r.left, r.top, r.right, r.bottom + 1);
        return;
    }
    if (!picture && !sheet && greyFace) {
        DrwGrayFill(r.left, r.top, r.right, r.bottom + 1, -1);
        if (s.layoutEdit && e.frameKind == CTL_FRAME_NONE && !e.keyButton)
            DottedFrame(r.left, r.top, r.right, r.bottom + 1);
    }
    if (e.frameKind == CTL_FRAME_SUNKEN)
        Drw3DFrame(r.left, r.top, r.right, r.bottom, 0);
    // Drawn after the grey fill, which would cover it: 10 gives a sunken edge, 11 a raised one.
    if (c == 10)
        Drw3DFrame(r.left, r.top, r.right, r.bottom, 0);
    else if (c == 11)
        Drw3DFrame(r.left, r.top, r.right, r.bottom, 1);
    // 255, 13, 254, 10 and 11 end here even for pictures and sheets, which got no grey fill above;
    // 21 ends here for the other controls.
    if (c == 255 || c == 13 || c == 254 || c == 10 || c == 11 || (greyFace && !picture && !sheet))
        return;
    int f = FaceColour(c);
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(6, f);
    bool fadedIcon = e.decimals == -8 && icon && e.state == CTL_DISABLED;
    if (CtlIsButton(e.type) && !picture) {
        // The colour fill is withheld from 'B' buttons, from disabled PLAN and sheet buttons, and
        // from disabled icons whose decimals are -8.
        if (e.edit != 'B' && !(e.state == CTL_DISABLED && (plan || sheet)) && !fadedIcon) {
            DrwRect(r.left, r.top, r.right, r.bottom, 0, f);
            DrwRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 0, f);
        }
        if (e.kind == CTL_KIND_STANDARD || plan || sheet || e.edit == 'v' || e.edit == 'G' || e.decimals == -9 ||
            fadedIcon)
            return;
        // Only the shadow is drawn here; PaintText lays the caption over it later. Text colours 0
        // and 1 get a light shadow up and left, others a dark one down and right: for a text at
        // (50, 20) that is (49, 19) or (51, 21).
        bool light = e.textColour == 0 || e.textColour == 1;
        int sx = light ? tx - 1 : tx + 1, sy = light ? ty - 1 : ty + 1;
        SetTextColor(g_drw.dc, DrwColorRgb(light ? 7 : 0));
        SetBkMode(g_drw.dc, TRANSPARENT);
        if (e.decimals == 2)
            DrwTextTwoLines(0, e.length, fs, sx, sy, text);
        else
            DrwTextPlain(sx, sy, text);
        return;
    }
    (void)index;
    // Groups, sheets, frameless pictures and colour 21 keep the background they stand on.
    if (!CtlIsGroup(e.type) && !sheet && !(picture && e.frameKind == CTL_FRAME_NONE) && c != 21)
        DrwRect(r.left, r.top, r.right, r.bottom, 0, f);
}

// Stands in for a picture that has no name or could not be loaded, so the area does not keep what
// was painted there before.
static void GreyPlaceholder(const ScrSlot &s, const RECT &r)
{
    DrwGrayFill(r.left, r.top, r.right, r.bottom + 1, -1);
    if (s.layoutEdit)
        DottedFrame(r.left, r.top, r.right, r.bottom);
}

// A picture control: the image named by the text, loaded through the image cache.
static void PaintPicture(CtlEntry &e, const ScrSlot &s, const RECT &r, const char *text)
{
    // True when the picture keeps its own size; otherwise it is stretched to the control's inner
    // rectangle.
    bool sheet = e.frameKind == CTL_FRAME_SHEET, own = e.backColour == 12 || e.decimals == 1;
    if (!text[0]) {
        GreyPlaceholder(s, r);
        return;
    }
    char file[IMG_NAME_SIZE + 8];
    size_t n = strlen(text);
    // A dot in the fourth place from the end counts as an extension: "LOGO.JPG" stays as it is,
    // "LOGO" becomes "LOGO.BMP".
    if (n >= 4 && text[n - 4] == '.')
        StrCopy(file, sizeof file, text);
    else
        snprintf(file, sizeof file, "%s.BMP", text);
    // Stored before the test, so a failed load also replaces the handle of an earlier picture.
    e.imageHandle = ImgLoad(file);
    if (!e.imageHandle) {
        // On a sheet a missing own-size picture is shown as a crossed box with its file name,
        // while a stretched one shows nothing; outside sheets the grey panel takes its place.
        if (sheet && own) {
            DrwFrame(r.left, r.top, r.left + 30, r.top + 30, 2, 2);
            DrwLine(r.left, r.top, r.left + 30, r.bottom, 1, 2);
            DrwLine(r.left, r.bottom, r.left + 30, r.top, 1, 2);
            DrwSetFont(1, 12);
            DrwText(r.left + 34, r.top, file, 2);
        } else if (!sheet) {
            GreyPlaceholder(s, r);
        }
        return;
    }
    {
        // A disabled picture button shows its picture greyed.
        DrwGreyed grey(CtlIsButton(e.type) && e.state == CTL_DISABLED && !sheet, r.left, r.top, r.right + 1,
                       r.bottom + 1);
        // Has to be drawn while grey is alive. The closing brace ends that object before the
        // layout marks, which are therefore painted outside its scope.
        if (own)
            ImgDraw(g_drw.dc, e.imageHandle, r.left + 1, r.top + 1, 0, 0);
        else
            ImgDraw(g_drw.dc, e.imageHandle, r.left + 1, r.top + 1, r.right - r.left - 1, r.bottom - r.top - 1);
    }
    if (s.layoutEdit && !e.keyButton && e.kind != CTL_KIND_STANDARD) {
        // An own-size picture may be larger or smaller than its control, so the outline follows
        // the image's real size and not r.
        if (own) {
            int w = 0, h = 0;
            ImgSize(e.imageHandle, &w, &h);
            DrwFrame(r.left, r.top, r.left + w, r.top + h, 1, 0);
        } else {
            DrwFrame(r.left, r.top, r.right, r.bottom, 1, 1);
        }
    }
    if (sheet && s.layoutEdit) {
        DrwSetFont(1, 12);
        DrwText(r.left, r.bottom, file, 1);
    }
    if (e.backColour == 10 || e.frameKind == CTL_FRAME_SUNKEN)
        Drw3DFrame(r.left, r.top, r.right, r.bottom, 0);
}

// Characters one under the other from (x, y), each line as high as the font, while they stay above bottom.
static void TextDown(int x, int y, int bottom, const char *text)
{
    TEXTMETRICA tm = {};
    GetTextMetricsA(g_drw.dc, &tm);
    // A height of 0 would pile all the characters on one spot, hence at least 1.
    int pitch = tm.tmHeight > 0 ? tm.tmHeight : 1;
    // The last character may hang over the bottom by half its height: with a pitch of 16 and a
    // bottom of 100, characters are drawn down to y = 92.
    for (int i = 0; text[i] && y + pitch <= bottom + pitch / 2; y += pitch) {
        // A lead byte takes its second byte along, so a full-width character is not split. A lead
        // byte at the very end counts as one, which keeps i from passing the terminator.
        int bytes = (StrIsLead((unsigned char)text[i]) && text[i + 1]) ? 2 : 1;
        TextOutA(g_drw.dc, x, y, text + i, bytes);
        i += bytes;
    }
}

// Vertical text: 'v' in columns of full-width characters or in wrapped lines, 'V' one character a line.
// False when a 'v' text is empty after its conversion: the control then shows nothing more.
static bool PaintVertical(const CtlEntry &e, const RECT &r, const char *given)
{
    SetBkMode(g_drw.dc, TRANSPARENT);
    if (e.edit == 'V') {
        // The text's width across is taken as the length of the column, to centre it vertically.
        // This branch uses the font already selected, while 'v' selects its own below.
        int w = DrwTextWidth(given);
        SetTextColor(g_drw.dc, DrwColorRgb(e.textColour));
        TextDown(r.left + (r.right - r.left - 2 * e.charSize) / 2, r.top + (r.bottom - r.top - w) / 2, r.bottom, given);
        return true;
    }
    DrwSetFont(1, 2 * e.charSize - 1);
    SetTextColor(g_drw.dc, DrwColorRgb(e.textColour));
    char text[CTL_PAINT_TEXT_SIZE];
    // The column count below takes two bytes for each character, which holds after the conversion
    // to full width.
    if (e.decimals == 1)
        StrToFullKana(text, sizeof text, given); // one full-width character a line
    else
        StrCopy(text, sizeof text, given);
    if (!text[0])
        return false;
    int bytes = (int)strlen(text);
    if (e.decimals == 1) {
        // With a charSize of 8, c is 16; a rectangle 100 wide and 116 high gives (116 - 16) / 16 =
        // 6 rows. The height of one character is set aside, half of it above the column.
        int c = 2 * e.charSize, n = bytes / 2, rows = c > 0 ? ((r.bottom - r.top) - c) / c : 0;
        if (rows < 1)
            return true;
        // Rounded up: 14 characters in 6 rows need (14 + 5) / 6 = 3 columns, and the margin m is
        // (100 - 48) / 2 = 26.
        int k = (n + rows - 1) / rows;
        k = k < 1 ? 1 : k;
        int m = ((r.right - r.left) - k * c) / 2;
        for (int j = 0; j < k; j++) {
            char piece[CTL_PAINT_TEXT_SIZE];
            if (2 * rows >= (int)sizeof piece)
                break;
            // Positions count bytes from 1: with 6 rows the second column starts at byte 13 and
            // takes 12. Columns run from left to right.
            StrMid(piece, text, j * 2 * rows + 1, 2 * rows);
            TextDown(r.left + m + j * c, r.top + c / 2, r.bottom, piece);
        }
        return true;
    }
    // Wrapped lines count half-width cells: a width of 108 with a charSize of 8 gives (108 - 8) /
    // 8 = 12 a line, so 30 bytes take 3 lines of height 16.
    int c = e.charSize, perLine = c > 0 ? ((r.right - r.left) - c) / c : 0;
    if (perLine < 1)
        return true;
    int k = (bytes + perLine - 1) / perLine;
    k = k < 1 ? 1 : k;
    // A single line is centred by its measured width, several by the width of a full line of
    // cells.
    int xm = k == 1 ? Round((e.width - DrwTextWidth(text)) / 2.0) : (e.width - perLine * c) / 2;
    int ym = ((r.bottom - r.top) - 2 * k * c) / 2;
    DrwTextWrapOrLine(k == 1 ? 1 : 0, perLine, 2 * c, r.left + xm, r.top + ym, text);
    return true;
}

// Plain text: engraved or shadowed first, then the text in its colour; stars for passwords; several lines.
static void PaintText(const CtlEntry &e, const ScrSlot &s, const RECT &r, int tx, int ty, int fs, char *text)
{
    bool plan = e.frameKind == CTL_FRAME_PLAN, sheet = e.frameKind == CTL_FRAME_SHEET,
         icon = e.frameKind == CTL_FRAME_ICON;
    // These under-layers must precede the text, which is drawn one pixel down and right of them.
    // Colour 7 makes text on a sunken face look engraved.
    if (e.backColour == 10)
        DrwText(tx - 1, ty - 1, text, 7);
    if (e.kind == CTL_KIND_HEADING || ((e.backColour == 9 || e.backColour == 38) && !CtlIsButton(e.type)))
        DrwText(tx - 1, ty - 1, text, 0);
    // In layout editing a PLAN control shows its name in place of its text.
    if (plan && s.layoutEdit) {
        DrwRect(r.left - 1, r.top + 1, r.right + 1, r.bottom - 1, 0, 0);
        DrwText(tx, ty, e.name, 0);
        return;
    }
    if (sheet) {
        // The sheet code paints the whole body from the entry, so the colours and edit letters
        // below do not apply to sheets.
        DrwSheetBody(g_drw.dc, e, DrwSheetEnvOf(g_drw.paintSlot));
        return;
    }
    int colour = e.textColour;
    // A disabled button's text turns to colour 9, but a PLAN button, or an icon whose decimals are
    // -7, keeps its own colour.
    if (CtlIsButton(e.type) && e.state == CTL_DISABLED) {
        if (icon)
            colour = e.decimals == -7 ? e.textColour : 9;
        else if (!plan)
            colour = 9;
    }
    if (e.edit == 'P')
        for (char *p = text; *p; p++)
            *p = '*';
    if (e.edit == 'F' && e.length > 0) {
        // digits is the total length and length that of one line, rounded up: 100 characters at 30
        // a line take (100 + 29) / 30 = 4 lines. At a font height of 16 that block is 64 high and
        // is centred in the control.
        int lines = (e.digits + e.length - 1) / e.length;
        SetTextColor(g_drw.dc, DrwColorRgb(colour));
        DrwTextWrapped(g_drw.dc, e.length, fs, tx, e.y + (e.height - lines * fs) / 2, e.value);
        return;
    }
    DrwText(tx, ty, text, colour);
}

// The 3D rings of a button, its mark or icon, and the focus frame of the current control.
static void PaintButtonFrame(int index, const CtlEntry &e, const ScrSlot &s, const RECT &r, int fs)
{
    bool picture = e.edit == 'I', sheet = e.frameKind == CTL_FRAME_SHEET, plan = e.frameKind == CTL_FRAME_PLAN,
         icon = e.frameKind == CTL_FRAME_ICON;
    if (!CtlIsButton(e.type) || e.backColour == 10 || e.backColour == 11 || e.frameKind == CTL_FRAME_NONE ||
        e.frameKind == CTL_FRAME_SUNKEN)
        return;
    // A 'B' button skips the rings but still gets its marks and focus frame below.
    if (e.edit != 'B') {
        // The loop below includes its limit, so 2 means three nested rings; a key button has one,
        // with a sunken ring outside it.
        int rings = 2;
        if (e.keyButton || icon) {
            rings = 0;
            Drw3DFrame(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, 0);
        }
        if (!sheet) {
            if (plan) {
                if (e.state != CTL_DISABLED)
                    DrwFrame(r.left - 3, r.top - 3, r.right + 3, r.bottom + 3, 1, 8);
            } else if (icon) {
                Drw3DFrame(r.left - 3, r.top - 3, r.right + 3, r.bottom + 3, 4);
            } else {
                for (int i = 0; i <= rings; i++)
                    Drw3DFrame(r.left + i, r.top + i, r.right - i, r.bottom - i, 4);
            }
        }
        if (!picture && e.kind != CTL_KIND_STANDARD && !e.keyButton && !icon && !plan && !sheet)
            Drw3DFrame(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, 0);
    }
    // Marks come before the focus frame, so that the frame stays visible on top of them.
    DrwButtonMarks(index, r, fs);
    if (s.inputMode == 2 && index == CtlGetCurrent()) {
        if (icon || plan)
            DrwFrame(r.left - 3, r.top - 3, r.right + 3, r.bottom + 3, 1, 1);
        else
            DrwFrame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 1, 2);
    }
}

// A graph colour swatch: the colour (100 + the join's number) solid or hatched, with its caption.
static void PaintSwatch(const CtlEntry &e, const RECT &r, int fs)
{
    // The first two characters of join are the number, so "05" gives colour 105; the inner test
    // avoids reading past the end of an empty join.
    char number[3] = {e.join[0], e.join[0] ? e.join[1] : '\0', '\0'};
    int colour = 100 + atoi(number);
    int fill = 6;
    // A join of five characters also carries a pattern number from its fourth on: "05/03" gives 3
    // and so fill 2, while 0 there means solid, which is fill 6.
    if (strlen(e.join) == 5) {
        int p = atoi(e.join + 3);
        fill = p == 0 ? 6 : p - 1;
    }
    DrwSetPenStyle(PS_SOLID);
    DrwSetFill(fill, colour);
    DrwRect(r.left, r.top, r.right, r.bottom, 0, colour);
    if (!e.caption[0])
        return;
    DrwSetFont(1, fs);
    SIZE size = {};
    GetTextExtentPoint32A(g_drw.dc, e.caption, (int)strlen(e.caption), &size);
    int x = r.left + (r.right - r.left - size.cx) / 2, y = r.top + (r.bottom - r.top - size.cy) / 2 + 1;
    // On a solid swatch the caption takes colour 6 over the listed dark colours and 1 over the
    // others. On a hatched one it gets an opaque ground, as the lines would run through the
    // letters; the transparent mode is set again afterwards.
    if (fill == 6) {
        bool dark = colour == 101 || colour == 102 || colour == 107 || colour == 108 || colour == 109 || colour == 114;
        DrwText(x, y, e.caption, dark ? 6 : 1);
    } else {
        DrwTextOpaque(x, y, e.caption, 0, 1, 7);
        SetBkMode(g_drw.dc, TRANSPARENT);
    }
}

// Nothing is painted for text blocks, a form's ruler, and key buttons in layout-edit mode.
static bool PaintsNothing(int index, const CtlEntry &e, const ScrSlot &s)
{
    // A text block is painted by DrwCtlFrame instead, rows and frame together.
    return e.type == CTL_TYPE_TEXT_BLOCK || (index == s.ruler && s.pageCode == SCR_PAGE_FORM) ||
           (s.layoutEdit && (e.keyButton == 1 || e.keyButton == 2));
}

void DrwControl(int index, const char *given)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp))
        return;
    CtlEntry &e = *p;
    const ScrSlot &s = *sp;
    if (PaintsNothing(index, e, s))
        return;
    // Masks and picture names are put into this copy, so the caller's text stays as it was; a null
    // text counts as empty.
    char text[CTL_PAINT_TEXT_SIZE];
    StrCopy(text, sizeof text, given ? given : "");
    // In layout editing an empty field shows its input mask so that its extent can be seen. A
    // picture is left out, because its text would be taken for a file name.
    if (s.layoutEdit && !text[0] && e.edit != 'I' && e.kind != CTL_KIND_FT && e.kind != CTL_KIND_FM &&
        e.kind != CTL_KIND_STANDARD)
        CtlInputMask(index, text, sizeof text);

    // Spacing left over from another painter would falsify the text widths measured below.
    DrwSetCharExtra(0);
    bool button = CtlIsButton(e.type), sheet = e.frameKind == CTL_FRAME_SHEET, icon = e.frameKind == CTL_FRAME_ICON,
         picture = e.edit == 'I';
    int face, fs = OwnFontSize(e, &face);
    size_t named = strlen(e.join);
    if (picture && !button && !text[0] && named >= 4 && e.join[named - 4] == '.')
        StrCopy(text, sizeof text, e.join); // a picture named by the code that built the window, as laid out
    // Tested after the mask and the picture name have been filled in, so an output field that got
    // either is still painted.
    if (e.type == CTL_TYPE_OUTPUT && !text[0])
        return; // an empty output field shows nothing
    SelectControlFont(e, text, fs, face);

    RECT r;
    CtlRect(index, r);
    if (icon && !picture) {
        r.left++;
        r.top++;
        r.right--;
        r.bottom -= 2;
    }
    int tx, ty;
    if (e.edit == 'V') {
        tx = e.x + Round((e.height - fs) / 2.0);
        ty = e.y + e.charSize - 1;
    } else {
        ty = Round(e.y + (e.height - fs) / 2.0);
        // Right alignment counts half-width cells and does not measure: a length of 10, a text of
        // 4 and a charSize of 8 give x - 1 + 7 * 8 = x + 55. A text of full length starts at x +
        // 7, the same place as a left-aligned one.
        if (e.kind == CTL_KIND_HEADING || e.edit == 'S' || e.edit == 'Z')
            tx = Round(e.x + (e.width - DrwTextWidth(text)) / 2.0);
        else if (e.edit == 'R')
            tx = e.x - 1 + (e.length - (int)strlen(text) + 1) * e.charSize;
        else
            tx = e.x - 1 + e.charSize;
    }
    bool fixed = index == s.ruler || e.kind == CTL_KIND_MESSAGE || e.keyButton;
    // A control scrolled under the top band (or above the window) is not painted; fixed ones do not scroll.
    if (!sheet && !button && !picture && e.edit != 'V' && !fixed && r.top - s.drawY <= s.topBand)
        return;
    // Adding the scroll offset cancels the scrolling. Rectangle and text origin have to move
    // together, or the text would leave its face.
    if (fixed) {
        OffsetRect(&r, s.drawX, s.drawY);
        tx += s.drawX;
        ty += s.drawY;
    }
    // Done before PaintFace, so that the caption's shadow moves along with the caption.
    if (e.edit == 'B')
        tx += 2 * fs;

    SetBkMode(g_drw.dc, TRANSPARENT);
    PaintFace(index, e, s, r, tx, ty, fs, text);
    // The type is asked before the edit letter, so a cycle control or group is painted as such
    // whatever its letter.
    if (e.type == CTL_TYPE_CYCLE) {
        DrwClickMark(index, text, r, fs);
    } else if (CtlIsGroup(e.type)) {
        // The copy is passed as writable with its size, because an empty check group fills it with
        // '0's.
        DrwChoiceGroup(index, text, sizeof text);
    } else if (e.edit == '/' || e.type == CTL_TYPE_SLASH) {
        DrwSetPenStyle(PS_SOLID);
        DrwLine(r.right, r.top, r.left, r.bottom, 1, 0);
    } else if (picture) {
        PaintPicture(e, s, r, text);
    } else if (e.edit == 'V' || e.edit == 'v') {
        if (!PaintVertical(e, r, text))
            return;
    } else if (e.edit == 'z' && text[0]) {
        // An empty 'z' field goes on to PaintText, so the postal mark does not stand alone.
        char postal[CTL_PAINT_TEXT_SIZE + 2];
        snprintf(postal, sizeof postal, "〒%s", text);
        DrwText(tx, ty, postal, -1);
    } else {
        PaintText(e, s, r, tx, ty, fs, text);
    }
    // Follows the content, which would otherwise cover the rings and the focus frame.
    PaintButtonFrame(index, e, s, r, fs);
    // The swatch fills the whole rectangle, so it covers the face, the text and the rings painted
    // inside it.
    if (e.edit == 'G')
        PaintSwatch(e, r, fs);
    // Reached on pages other than forms only, since PaintsNothing has already turned away a form's
    // ruler.
    if (index == s.ruler)
        DrwRuler(r.left, r.top, r.right, r.bottom, s.charWidth, 2);
    // Leaves a solid pen behind, whatever style the painters above selected.
    DrwSetPenStyle(PS_SOLID);
}
