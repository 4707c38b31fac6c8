// Layout-edit mode: entering and leaving it, the hit tests while it is on, the mouse-move handler of every
// framework window (pointer shapes, hover tracking, drags), the end of a drag with its snapping rules and
// the write-back of positions, deleting the picked line, the line-size buttons and the layout shifts.
// Owns the drag state; writes CtlEntry positions, ruled lines and the field rows.
#include "framework/edit/scr_edit.h"
#include "common/msg.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/hlp.h"
#include "framework/controls/ctl_layout.h"
#include "framework/paint/drw.h"
#include "framework/controls/fld.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr_def.h"
#include "framework/controls/lin.h"
#include "framework/screen/scr.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include "framework/input/scr_cbar.h"
#include "framework/screen/sht_fld.h"
#include "framework/screen/sht_view.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

ScrDragState g_scrDrag = {0, -1, 0, 0, 0, 0, {}, {}, 0};

static int s_sheetSnap;
static int s_hoverControl = -1, s_hoverCount;
static int s_pointerShape = 1;
static int s_sizeButtonsShown;

constexpr int LIN_BUTTON_HEIGHT = 24;
constexpr int LIN_CUT_FRAME = 99;
enum { SHAPE_ARROW = 1, SHAPE_MOVE = 2, SHAPE_BUTTON = 3, SHAPE_HOSEI = 4, SHAPE_FINGER = 5 };

static bool IsSheet(const ScrSlot &s) { return s.kind == SCR_KIND_SHEET; }
static int Positive(int value) { return value > 0 ? value : 1; }
static int SheetUnit() { return Positive(ShtGridUnit()); }

int ScrSheetSnap() { return s_sheetSnap; }
int ScrHoverControl() { return s_hoverControl; }
int ScrHoverCount() { return s_hoverCount; }
void ScrSetHoverCount(int count) { s_hoverCount = count; }
int ScrPointerShape() { return s_pointerShape; }
int LinSizeButtonsShown() { return s_sizeButtonsShown; }

// A program without the cursor resources keeps the arrow.
static void ScrSetShape(int shape)
{
    HCURSOR cursor = ScrCursor(shape);
    SetCursor(cursor ? cursor : ScrCursor(SHAPE_ARROW));
    s_pointerShape = shape;
}

static void HideBar(HWND bar)
{
    if (bar)
        MoveWindow(bar, 0, 0, 0, 0, TRUE);
}

// Later elements of a field array are laid out by their first element and are never picked themselves.
static bool IsLaterElement(const CtlEntry &e) { return e.arrayCount == -1 && StrTailNumber(e.name) >= 1; }

// ---- Hit tests ----

// Sheet check items laid out in lines of choices cover their grid of boxes and the longest choice text.
static void SheetCheckExtent(const ScrSlot &s, const CtlEntry &e, int &width, int &height)
{
    if (!IsSheet(s) || e.edit != 'C' || (e.returnCode != 2 && e.returnCode != 3) || e.perLine <= 0)
        return;
    int u = SheetUnit(), lines = e.perLine;
    int columns = (e.length + lines - 1) / lines;
    if (columns < 1)
        columns = 1;
    int gap = e.boxSize > 0 ? e.boxSize : 0;
    width = columns * (e.widthUnits + gap) * u + StrLongestItem(e.overlay) * e.charSize;
    height = lines * (e.rowGap * u + e.height);
}

void CtlHitRect(int index, int *left, int *top, int *right, int *bottom)
{
    int l = 0, t = 0, r = 0, b = 0;
    const CtlEntry *p = CtlAt(index);
    if (p) {
        const CtlEntry &e = *p;
        const ScrSlot &s = ScrCurSlot();
        int w = e.edit == 'V' ? e.height : e.width, h = e.edit == 'V' ? e.width : e.height;
        if (e.frameKind == CTL_FRAME_PLAN) {
            w = 20 * s.charWidth;
            h += s.charWidth;
        }
        SheetCheckExtent(s, e, w, h);
        l = e.x, t = e.y, r = e.x + w, b = e.y + h;
        int tl, tt, tr, tb, form;
        CtlTitleRect(index, &tl, &tt, &tr, &tb, &form);
        if (form) {
            l = tl < l ? tl : l, t = tt < t ? tt : t;
            r = tr > r ? tr : r, b = tb > b ? tb : b;
        }
    }
    *left = l, *top = t, *right = r, *bottom = b;
}

int CtlHitTest(int x, int y)
{
    const ScrSlot &s = ScrCurSlot();
    if (y - s.drawY <= s.topBand)
        return -1;
    for (int i = s.firstControl + s.controlCount - 1; i >= s.firstControl; i--) {
        const CtlEntry &e = *CtlAt(i);
        if (e.state == CTL_HIDDEN || IsLaterElement(e))
            continue;
        int px = e.keyButton ? x - s.drawX : x, py = e.keyButton ? y - s.drawY : y;
        int l, t, r, b;
        CtlHitRect(i, &l, &t, &r, &b);
        if (px >= l && px <= r && py >= t && py <= b)
            return i;
    }
    return -1;
}

// ---- Position readout and line-size buttons ----

int CtlTextBlockRow(int index, int y)
{
    const ScrSlot &s = ScrCurSlot();
    const CtlEntry *e = CtlAt(index);
    int pitch = Positive(s.rowPitch);
    int k = (y + (e ? e->height : 0) + pitch / 2 - s.topMargin) / pitch + 1;
    return s.screenRows + 6 - k;
}

// LTYPE1 to LTYPE5 by size: sheets have LTYPE5 in place of LTYPE4.
static int SizeButton(const ScrSlot &s, int i) { return (i == 3 && IsSheet(s)) ? s.ltype[4] : s.ltype[i]; }

void LinShowSizeButtons()
{
    ScrSlot &s = ScrCurSlot();
    const LinEntry *l = LinAt(ScrCurrentSlot(), LinPicked(ScrCurrentSlot()));
    if (!l)
        return;
    int h = LIN_BUTTON_HEIGHT, w = 8 * s.charWidth, x = l->x2 - w;
    int shift = l->y2 - 4 * h - 6 <= s.topBand ? s.topBand : 0;
    for (int i = 0; i < 4; i++) // LTYPE1 lowest, the fourth button on top
        if (SizeButton(s, i) >= 0)
            CtlPlaceDraw(SizeButton(s, i), x, l->y2 - (i + 1) * h - 6 + shift, w, h);
    s_sizeButtonsShown = 1;
}

void LinHideSizeButtons()
{
    ScrSlot &s = ScrCurSlot();
    if (s_sizeButtonsShown) {
        for (int t : s.ltype)
            if (t >= 0)
                CtlPlaceDraw(t, 0, 0, 0, 0);
        s_sizeButtonsShown = 0;
    }
    const LinEntry *l = LinAt(ScrCurrentSlot(), LinPicked(ScrCurrentSlot()));
    if (!l)
        return;
    int h = LIN_BUTTON_HEIGHT, b = l->y2 - 4 * h - 6 <= s.topBand ? s.topBand : 0;
    ScrInvalidate(l->x1 - 9 * s.charWidth - 4, l->y1 - 4 * h - 8, l->x2 + 4, l->y2 + b + 4, 1);
}

// ---- Entering and leaving the mode ----

void ScrToggleEdit()
{
    int slot = ScrCurrentSlot();
    ScrSlot &s = ScrCurSlot();
    if (!IsSheet(s) && s.ruler < 0)
        return;
    MessageBeep(MB_ICONINFORMATION);
    CtlEntry *ruler = CtlAt(s.ruler);
    if (!s.layoutEdit) {
        s.layoutEdit = true;
        g_scrDrag = {0, -1, 0, 0, 0, 0, {}, {}, 0}; // nothing of a screen closed while it was on
        ScrHideCursorBars();
        if (!IsSheet(s) && s.editBox && !ScrIsRelvan())
            ShowWindow(s.editBox, SW_HIDE);
        CtlShowCandButton(0, CtlGetCurrent());
        if (ruler)
            ruler->state = s.pageCode == SCR_PAGE_FORM ? CTL_HIDDEN : CTL_ENABLED;
    } else {
        if (s.pageCode != SCR_PAGE_FORM)
            LinHideSizeButtons();
        // Lines that could not be saved (the failure showed its message) stay marked for the next try.
        if (g_scrDrag.linesChanged && LinSave() == 0)
            g_scrDrag.linesChanged = 0;
        LinSetPicked(slot, -1);
        g_scrDrag.kind = SCR_DRAG_NONE;
        g_scrDrag.control = -1;
        s.layoutEdit = false;
        if (!IsSheet(s) && !ScrIsRelvan())
            FldSetFocus("/HOME");
        if (ruler)
            ruler->state = CTL_HIDDEN;
        SendMessageA(ScrMainWindow(), SCRM_EDITEND, (WPARAM)s.callerKey, 0);
    }
    if (s.window) {
        InvalidateRect(s.window, nullptr, TRUE);
        UpdateWindow(s.window);
    }
}

// ---- Mouse moves ----

// Run mode: buttons and choices under the pointer become the hovered control; the pointer shows what a
// click would do.
static int ScrRunModeMove(int x, int y)
{
    ScrSlot &s = ScrCurSlot();
    int hit = CtlHitTest(x, y);
    const CtlEntry *e = CtlAt(hit);
    if (!e) {
        s_hoverControl = -1;
        HideBar(s.cursorBars[0]);
        return -1;
    }
    if (CtlIsButton(e->type) || CtlIsGroup(e->type) || HlpShownOnHover(hit)) {
        if (hit != s_hoverControl) {
            s_hoverControl = hit;
            HideBar(s.cursorBars[0]);
            s_hoverCount = 0;
        }
        if (CtlIsButton(e->type)) {
            if (e->state == CTL_ENABLED)
                ScrSetShape(e->kind == CTL_KIND_HEADING ? SHAPE_BUTTON : SHAPE_FINGER);
            else if (e->frameKind == CTL_FRAME_PLAN)
                ScrSetShape(SHAPE_BUTTON);
        }
    }
    return hit;
}

// The picked line's end follows the pointer; the second corner never lies left of or above the first.
static void ScrMoveLine(const ScrSlot &s, int x, int y, int clientY)
{
    int slot = ScrCurrentSlot();
    LinEntry *l = LinAt(slot, LinPicked(slot));
    if (!l || clientY <= s.topBand)
        return;
    RECT before = {l->x1, l->y1, l->x2, l->y2};
    switch (g_scrDrag.lineEnd) {
    case 0:
        l->x2 = x, l->y2 = y;
        break;
    case 1:
        l->x1 = x;
        break;
    case 2:
        l->y1 = y;
        break;
    case 3:
        l->x2 = x;
        break;
    case 4:
        l->y2 = y;
        break;
    }
    if (l->x2 < l->x1)
        l->x2 = l->x1;
    if (l->y2 < l->y1)
        l->y2 = l->y1;
    RECT area;
    RECT after = {l->x1, l->y1, l->x2, l->y2};
    UnionRect(&area, &before, &after);
    ScrInvalidate(area.left - 4, area.top - 4, area.right + 4, area.bottom + 4, 1);
}

// The dragged control moves with the pointer, its position shown in the first cursor bar.
static void ScrMoveControl(const ScrSlot &s, int x, int y, int clientX, int clientY)
{
    CtlEntry *e = CtlAt(g_scrDrag.control);
    if (!e)
        return;
    bool window = e->kind == CTL_KIND_STANDARD; // placed in window coordinates
    if (clientY <= s.topBand && !window)
        return;
    int px = window ? clientX : x, py = window ? clientY : y;
    int dx = px - g_scrDrag.lastX, dy = py - g_scrDrag.lastY;
    ScrSetShape(SHAPE_MOVE);
    RECT before = g_scrDrag.box;
    e->x += dx, e->y += dy;
    OffsetRect(&g_scrDrag.box, dx, dy);
    if (!window)
        ScrShowPosition(g_scrDrag.control, g_scrDrag.box.left, g_scrDrag.box.bottom, e->x, e->y);
    int ox = window ? s.drawX : 0, oy = window ? s.drawY : 0;
    ScrInvalidate(before.left - 8 + ox, before.top - 8 + oy, before.right + 8 + ox, before.bottom + 8 + oy, 1);
    const RECT &now = g_scrDrag.box;
    ScrInvalidate(now.left - 8 + ox, now.top - 8 + oy, now.right + 8 + ox, now.bottom + 8 + oy, 1);
}

int ScrMouseMoveAt(int clientX, int clientY)
{
    ScrSlot &s = ScrCurSlot();
    int x = clientX + s.drawX, y = clientY + s.drawY;
    if (!s.layoutEdit)
        return ScrRunModeMove(x, y);
    if (IsSheet(s) && atoi(ShtCurrentCode()) == 1 && ScrPointInRefBox(x, y)) {
        ScrSetShape(SHAPE_HOSEI);
        return 0;
    }
    if (g_scrDrag.kind == SCR_DRAG_NONE) {
        const CtlEntry *e = CtlAt(CtlHitTest(x, y));
        ScrSetShape(!e || e->keyButton || e->kind == CTL_KIND_STANDARD ? SHAPE_ARROW : SHAPE_MOVE);
        return -1;
    }
    g_scrDrag.moved = 1;
    if (g_scrDrag.kind == SCR_DRAG_LINE)
        ScrMoveLine(s, x, y, clientY);
    else
        ScrMoveControl(s, x, y, clientX, clientY);
    const CtlEntry *e = CtlAt(g_scrDrag.control);
    bool window = g_scrDrag.kind == SCR_DRAG_CONTROL && e && e->kind == CTL_KIND_STANDARD;
    g_scrDrag.lastX = window ? clientX : x;
    g_scrDrag.lastY = window ? clientY : y;
    return -1;
}

void ScrOnMouseMove(HWND window, LPARAM lparam)
{
    // The handlers work on the current slot: a move over another screen's window is not its business.
    if (ScrSlotOfWindow(window) != ScrCurrentSlot())
        return;
    TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, window, 0}; // told when the pointer leaves the window
    TrackMouseEvent(&leave);
    (void)ScrMouseMoveAt((short)LOWORD(lparam), (short)HIWORD(lparam));
}

void ScrOnMouseLeave(HWND window)
{
    int slot = ScrSlotOfWindow(window);
    if (slot < 0)
        return;
    if (slot == ScrCurrentSlot())
        s_hoverControl = -1;
    HideBar(ScrSlotAt(slot)->cursorBars[0]); // the balloon of the control it rested on goes with it
}

int ScrMouseMove()
{
    int x, y;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(ScrCurSlot().window, &p);
    x = p.x, y = p.y;
    return ScrMouseMoveAt(x, y);
}

// ---- The field rows ----

// The field table of the current slot: TESK_FLD of the current sheet (its opener reports a failure), else
// S_FIELD of the screen, -1 after "フィールド定義ファイル“%s”をオープンできません。".
static int ScrOpenFieldTable(const ScrSlot &s)
{
    if (IsSheet(s))
        return ShtOpenFld();
    return ScrOpenFieldRows(s.defFolder, s.defDatabase, s.screenCode);
}

static const char *CodeColumn(const ScrSlot &s) { return IsSheet(s) ? "領域コード" : "FLDCODE"; }

// The first control of the slot built from the field row (the first element of an array).
static int CtlOfRow(const ScrSlot &s, const char *fldCode)
{
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        const CtlEntry &e = *CtlAt(i);
        if (e.kind != CTL_KIND_STANDARD && e.arrayCount != -1 && strcmp(e.fldCode, fldCode) == 0)
            return i;
    }
    return -1;
}

// Lays a control out again from its column and row.
static void CtlRelayout(int slot, int index)
{
    const CtlEntry *e = CtlAt(index);
    if (e && e->frameKind == CTL_FRAME_SHEET)
        CtlLayoutForm(index);
    else
        CtlLayout(slot, index, 1);
}

void CtlExpandArray(int slot, int index, const char *direction)
{
    ScrSlot *s = ScrSlotAt(slot);
    const CtlEntry *first = CtlAt(index);
    if (!s || !first || first->arrayCount < 1)
        return;
    bool across = direction && strcmp(direction, "→") == 0;
    int last = s->firstControl + s->controlCount;
    for (int n = 1; n < first->arrayCount && index + n < last; n++) {
        CtlEntry &e = *CtlAt(index + n);
        if (e.arrayCount != -1)
            break;
        e.xOffset = first->xOffset, e.yOffset = first->yOffset;
        e.column = first->column, e.row = first->row;
        if (IsSheet(*s))
            e.row += n * (first->heightUnits + first->rowGap) * SheetUnit();
        else if (across)
            e.column += n * (first->type == CTL_TYPE_TEXT_BLOCK ? 2 * first->length : first->length + 2);
        else
            e.row += first->type == CTL_TYPE_TEXT_BLOCK ? -n * (first->height / Positive(s->rowPitch)) : n;
        CtlRelayout(slot, index + n);
    }
}

// Writes the dropped control's position into its field row, its array following it.
static void ScrSavePosition(int slot, const ScrSlot &s, int index)
{
    int table = ScrOpenFieldTable(s);
    if (table < 0)
        return;
    const CtlEntry &e = *CtlAt(index);
    if (db_search(table, e.fldCode, CodeColumn(s)) == 0) {
        char direction[FLD_TEXT_SIZE] = "";
        if (!IsSheet(s))
            StrCopy(direction, sizeof direction, db_getstr(table, "FLDARHOK"));
        CtlExpandArray(slot, index, direction);
        (void)FldSavePos(table, slot, index); // a failed write showed its message
    }
    db_close(table);
}

// ---- The end of a drag ----

// Frees the picked line when it is shorter than a character width both ways; true when it did.
static bool LinFreeIfShort(int slot, const ScrSlot &s)
{
    int n = LinPicked(slot);
    LinEntry *l = LinAt(slot, n);
    if (!l || abs(l->x2 - l->x1) >= s.charWidth || abs(l->y2 - l->y1) >= s.charWidth)
        return false;
    ScrInvalidate(l->x1 - 4, l->y1 - 4, l->x2 + 4, l->y2 + 4, 1);
    memset(l, 0, sizeof *l);
    LinSetPicked(slot, -1);
    if (n == s.lineCount - 1)
        LinDropLast(slot);
    return true;
}

static int SnapTo(int value, int origin, int pitch)
{
    int q = (value - origin) / pitch, r = (value - origin) % pitch;
    if (r == 0)
        return value;
    return origin + (r < pitch / 2 ? q : q + 1) * pitch;
}

static void ScrEndLineDrag(int slot, const ScrSlot &s)
{
    LinEntry *l = LinAt(slot, LinPicked(slot));
    if (!l)
        return;
    int p = IsSheet(s) ? 2 * s.rowPitch : s.rowPitch, c = s.charWidth;
    if (ScrGridSnap == 1 && p >= 1) {
        l->y1 = SnapTo(l->y1, s.topMargin, p);
        l->y2 = SnapTo(l->y2, s.topMargin, p);
    }
    ScrInvalidate(l->x1 - c - 4, l->y1 - p - 4, l->x2 + c + 4, l->y2 + p + 4, 1);
    if (LinFreeIfShort(slot, s))
        return;
    g_scrDrag.linesChanged = 1;
    if (IsSheet(s) && ShtCutOutNext()) {
        l->size = LIN_CUT_FRAME;
        ShtSetCutOutNext(0);
    } else {
        LinShowSizeButtons();
    }
}

// Screens: x to the nearest column start, y centred in the nearest row (form screens keep y).
static void SnapToGrid(const ScrSlot &s, CtlEntry &e)
{
    int c = Positive(s.charWidth), p = Positive(s.rowPitch), t = s.topMargin, h = e.height;
    int x = e.x, y = e.y, r = x % c;
    if (r >= c / 2)
        x += c - r;
    int column = x / c;
    if (s.pageCode == SCR_PAGE_FORM && column % 2 == 0)
        column--; // columns are odd there
    e.column = column;
    e.x = column * c + 1;
    e.xOffset = 0;
    if (s.pageCode == SCR_PAGE_FORM) {
        e.yOffset = (y - t) % p;
        e.row = (y - e.yOffset - t) / p;
        return;
    }
    int o = (p - h) / 2, m = (y - t) % p, row = (y - t) / p;
    if (h > 2 * p)
        row += (h / p) / 2 - 1;
    int centreRow = (y + h / 2 - t) / p;
    if (m != abs(o))
        y = t + centreRow * p > y ? t + o + p * (row + 1) : t + o + p * row;
    e.y = y;
    e.yOffset = o;
    e.row = (y - o - t) / p;
}

// Sheets: the item's vertical centre and its left edge snap to half units, or to the guides.
static void SnapToGuides(CtlEntry &e)
{
    int u = SheetUnit(), ux = Positive(u / 2), uy = ux;
    if (s_sheetSnap && ShtGuideSpacing().down > 1)
        uy = ShtGuideSpacing().down * u;
    if (s_sheetSnap && ShtGuideSpacing().across > 1)
        ux = ShtGuideSpacing().across * u;
    int centre = e.y + e.height / 2, q = centre / uy;
    if (centre % uy > uy / 2)
        q++;
    e.y = q * uy - e.height / 2;
    q = e.x / ux;
    if (e.x % ux > ux / 2)
        q++;
    e.x = q * ux;
    e.xOffset = e.yOffset = 0;
    e.column = e.x;
    e.row = e.y;
    if (e.row < 0)
        e.row = e.y = 0;
}

// A sheet item dropped past the page's edge stays whole on the page: beyond it, it could neither be printed
// nor picked again.
static void KeepOnPage(CtlEntry &e)
{
    const ShtWindowGeometry &g = ShtGeometry();
    if (g.contentWidth > e.width && e.x > g.contentWidth - e.width)
        e.x = g.contentWidth - e.width;
    if (g.contentHeight > e.height && e.y > g.contentHeight - e.height)
        e.y = g.contentHeight - e.height;
    if (e.x < 0)
        e.x = 0;
    if (e.y < 0)
        e.y = 0;
}

static void ScrEndControlDrag(int slot, const ScrSlot &s)
{
    int index = g_scrDrag.control;
    CtlEntry *p = CtlAt(index);
    if (!p)
        return;
    CtlEntry &e = *p;
    int c = Positive(s.charWidth), pitch = Positive(s.rowPitch), t = s.topMargin;
    if (IsSheet(s) && e.kind != CTL_KIND_STANDARD) {
        KeepOnPage(e);
        // The title and the position shown while dragging lie beyond the item's box: the view is drawn anew.
        InvalidateRect(s.window, nullptr, TRUE);
    }
    if (ScrGridSnap == 1 && !IsSheet(s)) {
        SnapToGrid(s, e);
    } else if (ScrGridSnap == 1) {
        SnapToGuides(e);
        int l, tp, r, b, half = SheetUnit() / 2;
        CtlHitRect(index, &l, &tp, &r, &b);
        ScrInvalidate(l - half, tp - half, r + half, b + half, 1);
    } else {
        e.xOffset = e.x % c;
        e.column = (e.x - e.xOffset) / c;
        e.yOffset = (e.y - t) % pitch;
        e.row = (e.y - e.yOffset - t) / pitch;
    }
    if (e.kind != CTL_KIND_STANDARD)
        ScrSavePosition(slot, s, index);
    HideBar(s.cursorBars[0]);
    const RECT &from = g_scrDrag.title;
    ScrInvalidate(from.left - c, from.top - pitch, from.right + c, from.bottom + pitch, 1);
    int l, tp, r, b;
    CtlHitRect(index, &l, &tp, &r, &b);
    ScrInvalidate(l - c, tp - pitch, r + c, b + pitch, 1);
}

void ScrDragEnd()
{
    int slot = ScrCurrentSlot();
    const ScrSlot &s = ScrCurSlot();
    if (g_scrDrag.kind != SCR_DRAG_NONE && GetCapture() == s.window)
        ReleaseCapture();
    if (!s.layoutEdit)
        return;
    if (g_scrDrag.kind == SCR_DRAG_LINE && !g_scrDrag.moved)
        LinFreeIfShort(slot, s); // a click on empty paper leaves no line behind
    else if (g_scrDrag.kind == SCR_DRAG_LINE)
        ScrEndLineDrag(slot, s);
    else if (g_scrDrag.kind == SCR_DRAG_CONTROL && g_scrDrag.moved)
        ScrEndControlDrag(slot, s);
    g_scrDrag.kind = SCR_DRAG_NONE;
}

// ---- Deleting a line, the snap switch ----

void LinDeletePicked()
{
    int slot = ScrCurrentSlot();
    LinEntry *l = LinAt(slot, LinPicked(slot));
    if (g_scrDrag.kind != SCR_DRAG_NONE || !l)
        return;
    LinHideSizeButtons();
    RECT area = {l->x1 - 4, l->y1 - 4, l->x2 + 4, l->y2 + 4};
    memset(l, 0, sizeof *l);
    LinSetPicked(slot, -1);
    g_scrDrag.linesChanged = 1;
    ScrInvalidate(area.left, area.top, area.right, area.bottom, 1);
}

void ScrSnapText()
{
    CtlSetHelpByName("スナップ", s_sheetSnap == 0 ? "ガイドラインへの自動配置(スナップ)を有効(ＯＮ)にします"
                                                  : "ガイドラインへの自動配置(スナップ)を無効(ＯＦＦ)にします");
}

void ScrToggleSnap()
{
    s_sheetSnap = s_sheetSnap ? 0 : 1;
    ScrSnapText();
    ScrRepaint();
}

// ---- Layout shifts ----

static void ShiftBy(int way, int step, int &x, int &y)
{
    switch (way) {
    case 1:
        x += step;
        break;
    case 2:
        x -= step;
        break;
    case 3:
        y += step;
        break;
    case 4:
        y -= step;
        break;
    }
}

// Every painted line of the slot moves by the steps; leaving the mode saves them.
static void LinShiftAll(int way, int stepX, int stepY)
{
    int slot = ScrCurrentSlot();
    for (int n = 0; LinEntry *l = LinAt(slot, n); n++) {
        if (l->style != 'L')
            continue;
        int step = way <= 2 ? stepX : stepY;
        ShiftBy(way, step, l->x1, l->y1);
        ShiftBy(way, step, l->x2, l->y2);
    }
    g_scrDrag.linesChanged = 1;
}

// The control and the elements after it of its array move by the step; they are laid out again.
static void CtlShiftWithArray(int slot, int index, int way, int step)
{
    const CtlEntry &first = *CtlAt(index);
    int count = first.arrayCount > 1 ? first.arrayCount : 1;
    const ScrSlot &s = *ScrSlotAt(slot);
    for (int n = 0; n < count && index + n < s.firstControl + s.controlCount; n++) {
        CtlEntry &e = *CtlAt(index + n);
        int across = e.type == CTL_TYPE_TEXT_BLOCK ? 2 * step : step,
            down = e.type == CTL_TYPE_TEXT_BLOCK ? -step : step;
        if (way <= 2)
            ShiftBy(way, across, e.column, e.row);
        else
            ShiftBy(way, down, e.column, e.row);
        CtlRelayout(slot, index + n);
    }
}

// The field rows of the slot move by one step; each control built from a row follows it. Rows and controls
// are paired by their field code, so rows the builder passed over never move another row's control.
static int ScrShiftRows(int way)
{
    int slot = ScrCurrentSlot();
    const ScrSlot &s = ScrCurSlot();
    bool sheet = IsSheet(s);
    int table = ScrOpenFieldTable(s);
    if (table < 0)
        return -1;
    int step = sheet ? SheetUnit() : 1;
    const char *columnX = sheet ? "Ｘ座標" : "FLDX", *columnY = sheet ? "Ｙ座標" : "FLDY";
    HCURSOR previous = SetCursor(ScrCursor(0));
    // The rows are read first: a write positions the table's cursor again.
    struct Row {
        std::string code;
        int x, y;
    };
    std::vector<Row> rows;
    for (int rc = db_tfind(table, 0); rc == 0; rc = db_nread(table)) {
        // RELVAN shifts the rows of return codes from 100 on as well.
        if (!sheet && (strcmp(db_getstr(table, "FLDLST"), "○") == 0 || strcmp(db_getstr(table, "FLDLOCK"), "＃") == 0 ||
                       (db_getint(table, "FLDRCD") >= 100 && !ScrIsRelvan())))
            continue;
        rows.push_back({db_getstr(table, CodeColumn(s)), db_getint(table, columnX), db_getint(table, columnY)});
    }
    for (Row &row : rows) {
        ShiftBy(way, step, row.x, row.y);
        if (sheet) {
            if (db_search(table, row.code.c_str(), CodeColumn(s)) != 0)
                continue;
            db_setint(table, columnX, row.x);
            db_setint(table, columnY, row.y);
            if (db_rewrite(table) != 0)
                break;
        } else {
            char set[64];
            snprintf(set, sizeof set, "FLDX=%d,FLDY=%d", row.x, row.y);
            if (FldUpdateRow(table, s.screenCode, row.code.c_str(), set) != 0)
                break; // the failure showed its message once; the rows left keep their place
        }
        int index = CtlOfRow(s, row.code.c_str());
        if (index >= 0)
            CtlShiftWithArray(slot, index, way, step);
    }
    db_close(table);
    SetCursor(previous ? previous : ScrCursor(SHAPE_ARROW));
    return 0;
}

int ShtShiftLayout(int part, int way)
{
    int rc = 0;
    if (part == 0)
        rc = ScrShiftRows(way);
    else
        LinShiftAll(way, SheetUnit(), SheetUnit());
    ScrRepaint();
    return rc;
}

int ScrShiftLayout(int part, int way)
{
    const ScrSlot &s = ScrCurSlot();
    if (s.pageCode == SCR_PAGE_FORM)
        return -1;
    int rc = 0;
    if (part == 0)
        rc = ScrShiftRows(way);
    else
        LinShiftAll(way, s.charWidth, s.rowPitch);
    ScrRepaint();
    return rc;
}
