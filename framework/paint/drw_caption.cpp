// Control frames, captions (titles beside controls), radio and check groups, and cached pictures on the
// screen. Reads the control table, the paint slot and the focus state; writes a check group's empty value.
#include "common/csv.h"
#include "common/num.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/drw_sheet.h"
#include "framework/paint/drw.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/controls/ctl_layout.h"
#include <cstdlib>
#include <cstring>

// Paints what surrounds a control's body: its 3D frame and focus rings, its title, and the items
// of a radio or check group. Functions that take a control index resolve it with DrwPaintTarget
// and give up when that fails, then work on the entry and its slot. DrwCtlCaption selects its font
// through DrwCaptionFont, so a caller measuring a title with that function gets the size that is
// painted. Font, letter spacing, pen and fill are state of the one drawing context, so they are
// set before measuring or drawing, and changed spacing is put back to 0.
constexpr int CTL_CAPTION_PANEL = 38;     // the grey panel behind captions
constexpr int CTL_CAPTION_TEXT = 6;       // their yellow text
constexpr int CTL_CHOICE_ITEM_SIZE = 400; // one item text of a radio or check group

// Rows of a text block with its direction sign and help text.
static void PaintTextBlock(int index, const CtlEntry &e, const ScrSlot &s, const RECT &r)
{
    int pitch = s.rowPitch, w = s.charWidth;
    DrwSetFont(1, 2 * e.charSize);
    SetTextColor(g_drw.dc, DrwColorRgb(e.textColour));
    SetBkMode(g_drw.dc, TRANSPARENT);
    DrwSetCharExtra(e.charSize);
    const char *list = CtlListText(index);
    // The list holds the rows end to end, e.length characters each and e.digits rows in all.
    // StrMid counts from 1, so with a length of 20 row 3 starts at character 41. The length must
    // stay below CTL_LIST_SIZE so that a row and its terminator fit.
    for (int i = 1; i <= e.digits && e.length > 0 && e.length < CTL_LIST_SIZE; i++) {
        char row[CTL_LIST_SIZE];
        StrMid(row, list, e.length * (i - 1) + 1, e.length);
        DrwTextPlain(r.left + 3, r.top + pitch * (i - 1) + (pitch - 2 * e.charSize) / 2, row);
    }
    // Spacing stays set in the drawing context, so without this the sign and the help text below
    // would be spread out too.
    DrwSetCharExtra(0);
    DrwFrame(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, 1, 1);
    DrwFrame(r.left, r.bottom - pitch + 2, r.left - 5 + 2 * w, r.bottom, 1, 5);
    DrwSetFont(1, 2 * w - 4);
    switch (e.returnCode) {
    case 89:
        DrwTextOpaque(r.left, r.bottom - 2 * w + 2, "↑", 2, 1, 6);
        break;
    case 88:
        DrwTextOpaque(r.left, r.top, "→", 2, 1, 6);
        break;
    case 90:
        DrwTextOpaque(r.left, r.bottom - 2 * w + 2, "→", 2, 1, 6);
        break;
    default:
        DrwTextOpaque(r.left, r.bottom - 2 * w, "？", 2, 1, 4);
        break;
    }
    DrwText(r.left, r.bottom, e.help, 2);
}

// A button's focus rings and its pressed or released look.
static void PaintButtonState(int index, const CtlEntry &e, const ScrSlot &s, const RECT &r, int k)
{
    bool icon = e.frameKind == CTL_FRAME_ICON, plan = e.frameKind == CTL_FRAME_PLAN;
    bool focusMode = s.inputMode == 2;
    if (focusMode && index == CtlGetTarget()) {
        if (e.keyButton)
            Drw3DFrame(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, 0);
        if (icon || plan)
            Drw3DFrame(r.left - 3, r.top - 3, r.right + 3, r.bottom + 3, 4);
        else
            Drw3DFrame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 4);
    }
    if (k == 2)
        Drw3DFrame(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, 2);
    if (k == 3)
        Drw3DFrame(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, 3);
    // Uses the same rectangle as the target's ring above, so when one button is both target and
    // current this frame lies on top.
    if (focusMode && index == CtlGetCurrent()) {
        if (icon || plan)
            DrwFrame(r.left - 3, r.top - 3, r.right + 3, r.bottom + 3, 1, 1);
        else
            DrwFrame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 1, 2);
    }
    // Same test and rectangle as the inner ring in PaintButtonFrame; change the two together, or a
    // repainted frame will not match the painted body.
    if (e.edit != 'I' && e.kind != CTL_KIND_STANDARD && !e.keyButton && !icon && !plan)
        Drw3DFrame(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, 0);
}

// Works in two stages: a button first gets its rings and pressed look from PaintButtonState, then
// the ordinary frame in state k goes around it. Text blocks leave in between and are painted whole
// by PaintTextBlock.
void DrwCtlFrame(int index, int k)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp))
        return;
    const CtlEntry &e = *p;
    const ScrSlot &s = *sp;
    // Controls that get no frame here. A PLAN control loses its frame only while disabled, a group
    // draws its own in DrwChoiceGroup, and key buttons 1 and 2 are hidden during layout editing
    // just as PaintsNothing hides their bodies.
    if (e.frameKind == CTL_FRAME_NONE || e.backColour == 21 ||
        (e.state == CTL_DISABLED && e.frameKind == CTL_FRAME_PLAN) || e.frameKind == CTL_FRAME_SHEET ||
        index == s.ruler || e.kind == CTL_KIND_BOX || CtlIsGroup(e.type) ||
        (s.layoutEdit && (e.keyButton == 1 || e.keyButton == 2)))
        return;
    RECT r;
    CtlRect(index, r);
    // Messages and key buttons keep their place in the window, so the scroll offset is added to
    // cancel the scrolling, as DrwControl does for their bodies.
    if (e.kind == CTL_KIND_MESSAGE || e.keyButton)
        OffsetRect(&r, s.drawX, s.drawY);
    // DrwControl shrinks an icon's face by the same amounts, so frame and face meet only while
    // both agree.
    if (e.frameKind == CTL_FRAME_ICON && e.edit != 'I') {
        r.left++;
        r.top++;
        r.right--;
        r.bottom -= 2;
    }
    DrwSetPenStyle(PS_SOLID);
    // Comes before the return below so that a picture button still shows focus and pressing,
    // although it gets no ordinary frame.
    if (CtlIsButton(e.type) && e.edit != 'B' && e.backColour != 10 && e.frameKind != CTL_FRAME_SUNKEN)
        PaintButtonState(index, e, s, r, k);
    if (e.edit == 'I' || e.edit == 'B' || (CtlIsButton(e.type) && s.background))
        return; // a background picture carries the look of its buttons
    if (e.type == CTL_TYPE_TEXT_BLOCK) {
        PaintTextBlock(index, e, s, r);
        return;
    }
    Drw3DFrame(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, k);
    if (e.frameKind == CTL_FRAME_THICK)
        Drw3DFrame(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, k);
}

// With a charSize of 8, a sheet control gets height 16 in face 0, the others 15 in face 1, bold
// for an icon.
int DrwCaptionFont(int index)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp))
        return 0;
    const CtlEntry &e = *p;
    int fs = 2 * e.charSize;
    if (e.keyButton) { // a little smaller and closer set, inside the key button
        DrwSetFont(1, fs - 1);
        // Stays in force after the return: whoever draws with this font must set the spacing back
        // to 0, as DrwCtlCaption does.
        DrwSetCharExtra(-1);
        return fs - 1;
    }
    bool sheet = e.frameKind == CTL_FRAME_SHEET;
    if (!sheet)
        fs--;
    if (fs >= 1) {
        if (e.frameKind == CTL_FRAME_ICON)
            DrwSetFontWeight(1, fs, FW_BOLD);
        else
            DrwSetFont(sheet ? 0 : 1, fs);
    }
    return fs;
}

// Refuses the same cases in which DrwCtlCaption paints no panel, so the two tests must be kept
// alike. On -1 neither colour is written. CtlTitleRect is called here for its result alone, hence
// the null pointers.
int DrwCaptionColours(int index, COLORREF *text, COLORREF *back)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp))
        return -1;
    const CtlEntry &e = *p;
    if (e.keyButton || CtlIsGroup(e.type) || e.frameKind == CTL_FRAME_SHEET || e.frameKind == CTL_FRAME_ICON ||
        e.frameKind == CTL_FRAME_PLAN || e.frameKind == CTL_FRAME_NONE ||
        CtlTitleRect(index, nullptr, nullptr, nullptr, nullptr, nullptr) <= 0)
        return -1;
    *text = DrwColorRgb(CTL_CAPTION_TEXT);
    *back = DrwColorRgb(CTL_CAPTION_PANEL);
    return 0;
}

void DrwCtlCaption(int index, const char *title)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp) || !title)
        return;
    const CtlEntry &e = *p;
    if (CtlIsGroup(e.type))
        return; // their caption belongs to the group
    int left, top, right, bottom, form;
    int result = CtlTitleRect(index, &left, &top, &right, &bottom, &form);
    if (e.keyButton) { // key buttons stay in place while the screen scrolls
        left += sp->drawX;
        right += sp->drawX;
        top += sp->drawY;
        bottom += sp->drawY;
    }
    int th = bottom - top;
    SetBkMode(g_drw.dc, TRANSPARENT);
    // Must come before DrwTextWidth, which is used to centre the title and depends on the selected
    // font.
    int fs = DrwCaptionFont(index);
    if (e.keyButton) {
        // Centred both ways: between 100 and 180 a text 50 wide starts at 115; with top 10, height
        // 20 and font height 15, y is 10 + (20 - 15 - 1) / 2 = 12.
        int x = left + (right - left - DrwTextWidth(title)) / 2, y = (int)NumRound(top + (th - fs - 1) / 2.0, 0);
        DrwText(x + 1, y + 2, title, e.textColour);
        DrwSetCharExtra(0);
        return;
    }
    bool sheet = e.frameKind == CTL_FRAME_SHEET, icon = e.frameKind == CTL_FRAME_ICON,
         plan = e.frameKind == CTL_FRAME_PLAN;
    if (sheet) {
        RECT titleRect = {left, top, right, bottom};
        DrwSheetTitle(g_drw.dc, e, title, titleRect, DrwSheetEnvOf(g_drw.paintSlot));
        return;
    }
    if (plan)
        return; // PLAN controls show no title
    // An icon's title is colour 0 over a shadow of 7, the others are yellow over a shadow of 0.
    // The shadow is drawn first, one pixel up and left, so that the title covers it.
    int shadow = icon ? 7 : 0, colour = icon ? 0 : CTL_CAPTION_TEXT;
    // Without a positive result or without a frame the panel is left out, but the title is still
    // painted.
    if (!icon && result > 0 && e.frameKind != CTL_FRAME_NONE) {
        DrwSetPenStyle(PS_SOLID);
        DrwSetFill(6, CTL_CAPTION_PANEL);
        DrwRect(left + 1, top + 1, right - 1, bottom - 1, 0, CTL_CAPTION_PANEL);
    }
    int x = left + (right - left - DrwTextWidth(title)) / 2, y = (int)NumRound(top + (th - fs) / 2.0, 0);
    DrwText(x - 1, y - 1, title, shadow);
    DrwText(x, y, title, colour);
}

// The i-th comma field (1-based) of a group's item list.
static void ChoiceItem(const char *list, int i, char *item)
{
    // Starts afresh on each call and reads fields 1 to i. A negative result before the i-th field
    // leaves item empty; at the i-th field itself it is accepted and the text is kept. The buffer
    // must hold at least CTL_CHOICE_ITEM_SIZE bytes.
    CsvScanner scanner;
    CsvResetOn(scanner);
    item[0] = '\0';
    for (int n = 1; n <= i; n++) {
        int rc = CsvNextFieldOn(scanner, item, CTL_CHOICE_ITEM_SIZE, list);
        if (rc < 0 && n < i) {
            item[0] = '\0';
            return;
        }
    }
}

// Here decimals is the number of items; below 1 the control is a single box with its text. The
// value buffer is both read and, for an empty check group, written.
void DrwChoiceGroup(int index, char *value, size_t size)
{
    CtlEntry *p;
    ScrSlot *sp;
    if (!DrwPaintTarget(index, p, sp) || !value)
        return;
    CtlEntry &e = *p;
    int L = e.x + 1, T = e.y + 1, R = e.x + e.width - 2, B = e.y + e.height - 2;
    if (e.keyButton) {
        L += sp->drawX;
        R += sp->drawX;
        T += sp->drawY;
        B += sp->drawY;
    }
    int s = e.charSize, d = 2 * s, n = e.decimals;
    // A group height of 120 with 4 items gives a pitch of 120 / 6 = 20 with a caption and 120 / 5
    // = 24 without one.
    int pitch = n < 1 ? e.height : e.caption[0] ? e.height / (n + 2) : e.height / (n + 1);
    int textX = L + 4 * s, boxX = L + 2 * s, top = T + 2;
    bool disabled = e.state == CTL_DISABLED;
    SetBkMode(g_drw.dc, TRANSPARENT);
    if (n >= 1) {
        textX = L + 5 * s;
        boxX = L + 3 * s;
        // Three items give "000", in the caller's buffer and in the control's own value alike,
        // each ended within its own size. An empty radio group is left alone: atoi then yields 0
        // and no item is marked.
        if (e.type == CTL_TYPE_CHECK && !value[0]) {
            for (int i = 0; i < n && i + 1 < (int)size && i + 1 < CTL_VALUE_SIZE; i++)
                value[i] = e.value[i] = '0';
            value[n < (int)size ? n : size - 1] = '\0';
            e.value[n < CTL_VALUE_SIZE ? n : CTL_VALUE_SIZE - 1] = '\0';
        }
        // minValue serves as a switch here: -1 leaves out the group's double frame.
        if (e.minValue != -1.0) {
            Drw3DFrameDark(L, T, R, B, 0);
            Drw3DFrameDark(L + 1, T + 1, R - 1, B - 1, 1);
        }
        // Without a caption the first mark's centre, top + s, falls one step below T: an inner
        // height of 120 with 4 items puts it at T + 24. With a caption, items start one and a half
        // pitches and 4 pixels down.
        if (!e.caption[0]) {
            top = T + (B - T) / (n + 1) - s;
        } else {
            SIZE extent = {};
            GetTextExtentPoint32A(g_drw.dc, e.caption, (int)strlen(e.caption), &extent);
            DrwText(L + (R - L - extent.cx) / 2, T + 3 * (extent.cy / 4), e.caption, disabled ? 9 : 0);
            top = T + pitch / 2 + 4 + pitch;
        }
    }
    int markY = top + s;
    int chosen = atoi(value);
    int textColour = disabled ? 9 : 0, markColour = disabled ? 9 : e.backColour;
    int items = n < 1 ? 1 : n;
    for (int i = 1; i <= items; i++) {
        int o = pitch * (i - 1);
        // A '^' in the i-th place of join hides the box of item i; its mark and text are still
        // painted.
        bool boxless = e.join[0] && (int)strlen(e.join) >= i && e.join[i - 1] == '^';
        if (!boxless) {
            DrwGrayFill(boxX - s + 1, top + 1 + o, boxX + s - 1, top + o + d - 1, -1);
            Drw3DFrameDark(boxX - s + 1, top + 1 + o, boxX + s - 1, top + o + d - 1, 0);
        }
        // A radio value is the number of the chosen item, so "3" marks the third, while a check
        // value has one character per item, so "010" marks the second. A single radio box is
        // marked by 1.
        bool marked = e.type == CTL_TYPE_RADIO ? (n < 1 ? chosen == 1 : chosen == i)
                                               : (i <= (int)strlen(value) && value[i - 1] == '1');
        if (marked)
            DrwRadioDot(boxX, markY + o, d / 3 + 1, markColour, 2);
        // maxValue is a switch too: -1 sets the letters one pixel closer, undone after each item.
        DrwSetCharExtra(e.maxValue == -1.0 ? -1 : 0);
        SetTextColor(g_drw.dc, DrwColorRgb(textColour));
        if (n < 1) {
            DrwTextPlain(textX, top + o, e.kind == CTL_KIND_FM ? e.help : e.kind == CTL_KIND_FT ? e.caption : e.list);
        } else {
            char item[CTL_CHOICE_ITEM_SIZE + 1];
            ChoiceItem(e.list, i, item);
            DrwTextStacked(textX, top + o, item, e.length);
        }
        DrwSetCharExtra(0);
    }
}

// One side below 1 zeroes both, so a picture is never scaled in one direction alone.
void DrwImage(IKIMAGE image, int x, int y, int width, int height)
{
    if (!g_drw.dc || !image)
        return;
    ImgDraw(g_drw.dc, image, x, y, width < 1 || height < 1 ? 0 : width, width < 1 || height < 1 ? 0 : height);
}
