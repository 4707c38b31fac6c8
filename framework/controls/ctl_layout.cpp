// Control layout: turns the character positions of a slot's controls into pixel rectangles. Writes
// CtlEntry.
#include "framework/controls/ctl_layout.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_keys.h"
#include "framework/paint/img.h"
#include "framework/controls/lin.h"
#include "framework/screen/scr.h"
#include "framework/edit/scr_edit.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/sht_view.h"
#include <cstring>

// The picture of a control: its join text, else its caption, when that names a file with an extension.
static const char *CtlPictureName(const CtlEntry &e)
{
    size_t n = strlen(e.join);
    // The dot must stand before exactly three last bytes, as in "A.BMP"; the length test keeps the
    // index from going below 0.
    if (n >= 4 && e.join[n - 4] == '.')
        return e.join;
    n = strlen(e.caption);
    if (n >= 4 && e.caption[n - 4] == '.')
        return e.caption;
    return nullptr;
}

void CtlLayout(int slot, int index, int again)
{
    ScrSlot *s = ScrSlotAt(slot);
    CtlEntry *e = CtlAt(index);
    bool relvan = ScrIsRelvan(); // RELVAN lays sheet items out as any control and knows no picture width
    if (!s || !e || (e->frameKind == CTL_FRAME_SHEET && !relvan))
        return;
    int cw = s->charWidth, p = s->rowPitch;
    // Column and row are converted in place, so a repeated layout must pass a non-zero again or
    // the block would be converted twice. Column 3 becomes 11.
    if (e->type == CTL_TYPE_TEXT_BLOCK && again == 0) {
        e->column = 2 * e->column + 5;
        e->height = e->digits * p;
        // A pitch of 0 would divide by zero: the block then counts as one row.
        int rows = p > 0 ? e->height / p : 1;
        // Turns the row round, so a larger definition row lies higher: with 40 screen rows, row 5
        // and 4 rows of text the result is 40 - 8 + 4 = 36.
        e->row = s->screenRows - (e->row + rows - 1) + 4;
    }
    // An xOffset replaces the usual 1 pixel inset; it is not added to it.
    e->x = e->column * cw + (e->xOffset ? e->xOffset : 1);
    // Filled in first because the height and width below are computed from it.
    if (e->charSize <= 0)
        e->charSize = cw;
    // A height already present is kept, also one from an earlier layout. With no slot height, a
    // charSize of 8 gives 23.
    if (e->height <= 0)
        e->height = s->controlHeight > 0 ? s->controlHeight : e->charSize * 3 - 1;
    // A text block counts double-width columns, so length 20 at cell width 8 gives 318. Icon and
    // plan frames use the slot's cell width, other controls their own charSize: length 10 at 8
    // gives 94.
    if (e->type == CTL_TYPE_TEXT_BLOCK)
        e->width = e->length * 2 * cw - 2;
    else if (e->frameKind == CTL_FRAME_ICON || e->frameKind == CTL_FRAME_PLAN)
        e->width = (e->length + 2) * cw - 2;
    else
        e->width = (e->length + 2) * e->charSize - 2;
    e->y = e->row * p + e->yOffset + s->topMargin;
    if (e->edit != 'I')
        return;
    const char *picture = CtlPictureName(*e);
    e->imageHandle = picture ? ImgLoad(picture) : 0;
    // A loaded picture of 100 by 50 makes the control 104 by 54; without one the computed size
    // stays.
    if (e->imageHandle && (e->backColour == 12 || e->decimals == 1)) {
        int w = 0, h = 0;
        ImgSize(e->imageHandle, &w, &h);
        e->width = w + 4;
        e->height = h + 4;
    }
    // Cannot apply together with the picture sizing above; digits is then the width in pixels and
    // the height stays.
    if (!relvan && e->backColour != 12 && e->decimals == 2)
        e->width = e->digits;
}

// A text item (a message or a frame): its lines and size from the overlay text, or from its units.
static void CtlLayoutTextItem(CtlEntry &e, int u)
{
    if (e.charSize <= 0)
        e.charSize = 8;
    int cs = e.charSize;
    // Both units must be given; one alone counts as unsized.
    bool sized = e.widthUnits >= 1 && e.heightUnits >= 1;
    int n = (int)strlen(e.overlay);
    if (n == 0) {
        e.digits = 1;
        if (sized) {
            e.width = e.widthUnits * u;
            e.height = e.heightUnits * u;
        } else {
            e.width = (2 * e.length + 1) * cs;
            e.height = 2 * cs * e.digits + cs;
        }
        return;
    }
    // Half the byte count, and at least 1, so the division below never meets a zero.
    if (e.length <= 0)
        e.length = n == 1 ? 1 : n / 2;
    int q = n / 2 > 0 ? n / 2 : 1; // full-width characters of the text
    // Rounds up: 25 bytes make 12 characters, which at length 5 need 3 lines.
    e.digits = q / e.length + (q % e.length ? 1 : 0);
    if (sized) {
        e.width = e.widthUnits * u;
        e.height = e.heightUnits * u;
        return;
    }
    // Each line is two charSizes high, with half a charSize above, between and below: 3 lines at 8
    // give 48 + 16 = 64.
    e.height = 2 * cs * e.digits + (cs / 2) * (e.digits + 1);
    // A single line is as wide as its text, not its length: 6 bytes at 8 give 56.
    if (e.digits == 1)
        e.width = (n + 1) * cs;
    else if (e.length == 1)
        e.width = 3 * cs;
    else
        e.width = (2 * e.length + 1) * cs;
}

void CtlLayoutForm(int index)
{
    CtlEntry *e = CtlAt(index);
    if (!e || e->frameKind != CTL_FRAME_SHEET)
        return;
    int u = ShtGridUnit();
    e->x = e->column;
    e->y = e->row;
    if (e->edit == 'I') {
        const char *picture = CtlPictureName(*e);
        e->imageHandle = picture ? ImgLoad(picture) : 0;
        // Other pictures are loaded but keep the width and height they had.
        if (e->backColour != 12 && e->decimals != 1)
            return;
        if (e->imageHandle) {
            int w = 0, h = 0;
            ImgSize(e->imageHandle, &w, &h);
            e->width = w + 4;
            e->height = h + 4;
        } else {
            e->width = e->height = 30;
        }
        return;
    }
    if (e->fldCode[0] == 'T') {
        CtlLayoutTextItem(*e, u);
        return;
    }
    if (e->edit == 'C') {
        // Rounds up to whole columns: 10 items at 4 to a column need 3. With perLine below 1 each
        // item gets its own column.
        int columns = e->perLine >= 1 ? (e->length + e->perLine - 1) / e->perLine : e->length;
        e->width = (e->widthUnits + e->boxSize) * u * columns;
    } else if (e->type == CTL_TYPE_FULL_LENGTH) {
        e->width = e->widthUnits * u;
    } else {
        e->width = e->widthUnits * u * e->length;
        // Gaps lie only between boxes: 4 boxes of 2 units with boxSize 1 and a unit of 5 pixels
        // give 40 + 15 = 55.
        if (e->boxSize >= 0 && e->length > 1)
            e->width += e->boxSize * u * (e->length - 1);
    }
    e->height = e->heightUnits * u;
}

void CtlRect(int index, RECT &r)
{
    r = {0, 0, 0, 0};
    CtlEntry *e = CtlAt(index);
    if (!e)
        return;
    r.left = e->x + 1;
    r.top = e->y + 1;
    if (e->edit == 'V') {
        r.right = e->x + e->height - 3;
        r.bottom = e->y + e->width - 2;
    } else {
        r.right = e->x + e->width - 2;
        r.bottom = e->y + e->height - 2;
    }
}

void CtlInputMask(int index, char *buffer, size_t size)
{
    CtlEntry *e = CtlAt(index);
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (!e || e->kind == CTL_KIND_MESSAGE)
        return;
    // Edit 'z' shows two positions fewer than the length.
    int n = e->length - (e->edit == 'z' ? 2 : 0);
    static const char BOX[] = "□";
    size_t at = 0;
    for (int i = 1; i <= n && at + 1 < size; i++) {
        char c;
        switch (e->type) {
        case CTL_TYPE_FULL:
            // Alternates the two bytes of the box character, so it relies on a two-byte encoding
            // of the literal. An odd count can end on half a box, which is why StrCutWhole runs
            // last.
            c = BOX[(i - 1) % 2];
            break;
        case CTL_TYPE_HYPHENATED:
        case CTL_TYPE_DIGITS:
            c = '9';
            break;
        case CTL_TYPE_KANA:
            c = "ｱ"[0];
            break;
        case CTL_TYPE_OUTPUT:
            c = '*';
            break;
        default:
            c = 'X';
            break;
        }
        buffer[at++] = c;
    }
    buffer[at] = '\0';
    StrCutWhole(buffer);
}

int CtlInvalidate(int index)
{
    CtlEntry *e = CtlAt(index);
    // The control's own slot is not looked up, so index should belong to the current slot;
    // otherwise the wrong window is repainted.
    HWND window = ScrCurSlot().window;
    if (!e || !window)
        return 0;
    RECT r = {e->x - 2, e->y - 2, e->x + e->width + 2, e->y + e->height + 4};
    return InvalidateRect(window, &r, TRUE);
}
