// Scroll bars: set-up from the content extent, WM_HSCROLL / WM_VSCROLL, scrolling by code. Owns the
// scroll steps of the last call and each slot's maximum positions; writes the slot's scroll position.
#include "framework/input/scr_bar.h"
#include "common/sys_limits.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/input/scr_cbar.h"

// Turns scroll messages and scroll codes into a new position between 0 and a maximum, and moves
// the content to match. Set-up stores extent minus page as the slot's maximum, which later scrolls
// take as their limit. A scroll first loads s_bar with the window, axis, limit and steps, then a
// forward or backward step clamps the position and shifts the pixels. After that the thumb is set,
// and for a window's own bar the slot's position is stored and the window repainted. The exported
// step functions work from what the last scroll left in s_bar.
constexpr int BAR_SNAP_LIMIT = 30000; // multiples searched when a position is snapped to the step

struct ScrBarState {
    HWND window = nullptr;
    int slot = -1;
    int windowFlag = 0; // 1: the window's own bar scrolls its content; 0: an SB_CTL control
    int axis = 0;       // 0 horizontal, 1 vertical: the axis the steps scroll along
    // Indexed by axis. For a valid slot this is the maximum position, not the size of the content.
    int extent[2] = {};
    // One set of steps serves all slots, so a call that gives no divisor scrolls by the step of
    // the previous call, whichever window that was for.
    int line[2] = {};
    int page[2] = {};
};
static ScrBarState s_bar;
static int s_max[SCR_SLOTS][2];

int ScrBarMax(int slot, int axis)
{
    return slot >= 0 && slot < SCR_SLOTS && (axis == 0 || axis == 1) ? s_max[slot][axis] : 0;
}

// Content 1200 with a page of 800 gives a maximum of 400; a page of 1200 or more gives 0. Without
// a window only the maximum is kept.
static int ScrBarSet(HWND window, int slot, int bar, int extent, int page, int axis)
{
    int max = page < extent ? extent - page : 0;
    if (window) {
        SetScrollRange(window, bar, 0, max, FALSE);
        // The thumb returns to 0 here, but the slot's scrollX and scrollY are not touched.
        SetScrollPos(window, bar, 0, TRUE);
        if (bar != SB_CTL)
            ShowScrollBar(window, bar, max > 0);
    }
    if (slot >= 0 && slot < SCR_SLOTS)
        s_max[slot][axis] = max;
    return max;
}

int ScrBarSetH(HWND window, int slot, int bar, int extent, int page)
{
    return ScrBarSet(window, slot, bar, extent, page, 0);
}
int ScrBarSetV(HWND window, int slot, int bar, int extent, int page)
{
    return ScrBarSet(window, slot, bar, extent, page, 1);
}
int ScrBarSetVPos(HWND window, int slot, int bar, int extent, int page, int position)
{
    int max = ScrBarSetV(window, slot, bar, extent, page);
    // Must follow ScrBarSetV, which puts the thumb at 0.
    if (window)
        SetScrollPos(window, bar, position, TRUE);
    return max;
}

int ScrBarInitH(HWND window, int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return 0;
    // Content 2400 wide on a 1920 screen scrolls up to 480; content that fits is its own page,
    // which gives 0 and hides the bar.
    int page = s->contentWidth < ScrScreenWidth() ? s->contentWidth : ScrScreenWidth();
    return ScrBarSetH(window, slot, SB_HORZ, s->contentWidth, page);
}

int ScrBarInitV(HWND window, int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return 0;
    // The window height decides here, not the content height: a window no taller than the screen
    // takes the whole content as its page, so the maximum is 0.
    int page = s->windowHeight > ScrScreenHeight() ? ScrScreenHeight() : s->contentHeight;
    return ScrBarSetV(window, slot, SB_VERT, s->contentHeight, page);
}

void ScrBarScrollArea(int dx, int dy)
{
    if (!s_bar.window)
        return;
    ScrSlot *s = ScrSlotAt(s_bar.slot);
    // The clip keeps the top band still while the content below it moves. The null scroll
    // rectangle makes ScrollWindow move child windows along with the pixels.
    RECT clip = {0, s ? s->topBand : 0, ScrScreenWidth(), ScrScreenHeight()};
    ScrollWindow(s_bar.window, dx, dy, nullptr, &clip);
}

// The content follows the thumb only for a window's own bar.
static void ScrBarScroll(int by)
{
    if (s_bar.windowFlag)
        ScrBarScrollArea(s_bar.axis == 0 ? by : 0, s_bar.axis == 1 ? by : 0);
}

// Content moves against the position, hence the negative shift. With a maximum of 400, a step of
// 50 from 380 shifts by only -20 and returns 400.
static int ScrBarForward(int step, int position)
{
    int max = s_bar.extent[s_bar.axis];
    if (max - position < step) {
        ScrBarScroll(position - max);
        return max;
    }
    ScrBarScroll(-step);
    return position + step;
}

// Stops at 0: a step of 50 from 30 shifts the content by 30 and returns 0.
static int ScrBarBackward(int step, int position)
{
    if (position <= 0)
        return position;
    if (position < step) {
        ScrBarScroll(position);
        return 0;
    }
    ScrBarScroll(step);
    return position - step;
}

// The axis must be set before the step runs, because it selects both the limit and the direction
// of the shift. These functions set neither the thumb nor the slot's position; the caller has only
// the returned value.
int ScrBarStepRight(int step, int position) { return s_bar.axis = 0, ScrBarForward(step, position); }
int ScrBarStepLeft(int step, int position) { return s_bar.axis = 0, ScrBarBackward(step, position); }
int ScrBarStepDown(int step, int position) { return s_bar.axis = 1, ScrBarForward(step, position); }
int ScrBarStepUp(int step, int position) { return s_bar.axis = 1, ScrBarBackward(step, position); }
int ScrBarLineRight(int position) { return ScrBarStepRight(s_bar.line[0], position); }
int ScrBarPageRight(int position) { return ScrBarStepRight(s_bar.page[0], position); }
int ScrBarLineLeft(int position) { return ScrBarStepLeft(s_bar.line[0], position); }
int ScrBarPageLeft(int position) { return ScrBarStepLeft(s_bar.page[0], position); }
int ScrBarLineDown(int position) { return ScrBarStepDown(s_bar.line[1], position); }
int ScrBarPageDown(int position) { return ScrBarStepDown(s_bar.page[1], position); }
int ScrBarLineUp(int position) { return ScrBarStepUp(s_bar.line[1], position); }
int ScrBarPageUp(int position) { return ScrBarStepUp(s_bar.page[1], position); }

void ScrBarRepaintBody(HWND window, int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    RECT r = {0, (s ? s->topBand : 0) + 2, ScrScreenWidth(), ScrScreenHeight()};
    InvalidateRect(window, &r, TRUE);
    UpdateWindow(window);
}

void ScrBarRepaintAll(HWND window, int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    int band = s ? s->topBand : 0;
    // Both rectangles join one update region, so UpdateWindow paints them together.
    RECT top = {0, 0, ScrScreenWidth(), band}, body = {0, band, ScrScreenWidth(), ScrScreenHeight()};
    InvalidateRect(window, &top, FALSE);
    InvalidateRect(window, &body, TRUE);
    UpdateWindow(window);
}

// The multiple of the step nearest to the position (halves go up).
static int ScrBarSnap(int position, int step)
{
    // Also keeps a step of 0 away from the division.
    if (step <= 0 || position % step == 0)
        return position;
    // With step 20, position 47 has remainder 7 and goes to 40, while 50 has remainder 10 and goes
    // to 60.
    for (int k = 0; k < BAR_SNAP_LIMIT; k++)
        if (k * step <= position && position < (k + 1) * step)
            return position % step - step / 2 >= 0 ? (k + 1) * step : k * step;
    // Reached by a negative position or one beyond the searched multiples, which stays as it is.
    return position;
}

// Steps 1 to 4 of a scroll message: the slot, the old position, the extent and the steps.
static int ScrBarBegin(HWND window, int slot, int bar, int axis, int extent, int lineDivisor, int pageDivisor,
                       int pageLines, int position)
{
    // The cursor bars stand at client points and would no longer match the content once it
    // scrolls. This hides those of the current slot, whatever slot is passed.
    ScrHideCursorBars();
    ScrSlot *s = ScrSlotAt(slot);
    s_bar.window = window;
    s_bar.slot = s ? slot : -1;
    s_bar.axis = axis;
    s_bar.windowFlag = bar == SB_CTL ? 0 : 1;
    // For a window's own bar the slot holds the position and the caller's value is ignored; it
    // counts only for a control or without a slot.
    int old = (bar == SB_CTL || !s) ? position : (axis == 0 ? s->scrollX : s->scrollY);
    // A valid slot also overrides the caller's extent with the maximum from set-up.
    s_bar.extent[axis] = s ? s_max[slot][axis] : extent;
    if (axis == 0 && lineDivisor == -1)
        s_bar.line[axis] = extent;
    else if (lineDivisor > 0)
        s_bar.line[axis] = s_bar.extent[axis] / lineDivisor;
    // Needs the line step worked out above: 5 lines of 20 make a page of 100.
    if (pageLines >= 1)
        s_bar.page[axis] = pageLines * s_bar.line[axis];
    else if (pageDivisor > 0)
        s_bar.page[axis] = s_bar.extent[axis] / pageDivisor;
    return old;
}

static int ScrBarOnScroll(HWND window, int slot, int bar, WPARAM wparam, int axis, bool snap, int extent,
                          int lineDivisor, int pageDivisor, int pageLines, int position)
{
    int old = ScrBarBegin(window, slot, bar, axis, extent, lineDivisor, pageDivisor, pageLines, position);
    int now = old;
    // Other codes, such as SB_THUMBTRACK, leave the position alone, so the content moves when the
    // thumb is released and not during the drag.
    switch (LOWORD(wparam)) {
    case SB_LINEUP:
        now = ScrBarBackward(s_bar.line[axis], old);
        break;
    case SB_LINEDOWN:
        now = ScrBarForward(s_bar.line[axis], old);
        break;
    case SB_PAGEUP:
        now = ScrBarBackward(s_bar.page[axis], old);
        break;
    case SB_PAGEDOWN:
        now = ScrBarForward(s_bar.page[axis], old);
        break;
    case SB_THUMBPOSITION:
        now = (short)HIWORD(wparam);
        // Dragging from 100 to 250 shifts the content by -150.
        ScrBarScroll(old - now);
        break;
    }
    if (now == old)
        return now;
    if (snap)
        now = ScrBarSnap(now, s_bar.line[axis]);
    // Windows does not keep a moved thumb in place by itself; the program has to set it.
    SetScrollPos(window, bar, now, TRUE);
    ScrSlot *s = ScrSlotAt(slot);
    // A control's position belongs to the caller, who gets it back as the result and passes it in
    // again next time.
    if (s_bar.windowFlag && s) {
        (axis == 0 ? s->scrollX : s->scrollY) = now;
        // A horizontal scroll leaves the top band unpainted, a vertical one repaints it too.
        if (axis == 0)
            ScrBarRepaintBody(window, slot);
        else
            ScrBarRepaintAll(window, slot);
    }
    return now;
}

int ScrBarOnHScroll(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                    int pageLines, int position)
{
    return ScrBarOnScroll(window, slot, bar, wparam, 0, false, extent, lineDivisor, pageDivisor, pageLines, position);
}
int ScrBarOnHScrollSnap(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                        int pageLines, int position)
{
    return ScrBarOnScroll(window, slot, bar, wparam, 0, true, extent, lineDivisor, pageDivisor, pageLines, position);
}
int ScrBarOnVScroll(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                    int pageLines, int position)
{
    return ScrBarOnScroll(window, slot, bar, wparam, 1, false, extent, lineDivisor, pageDivisor, pageLines, position);
}
int ScrBarOnVScrollSnap(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                        int pageLines, int position)
{
    return ScrBarOnScroll(window, slot, bar, wparam, 1, true, extent, lineDivisor, pageDivisor, pageLines, position);
}

// Runs like a vertical scroll message without snapping, except that the page is given directly as
// a distance. A page of 0 keeps the last one.
int ScrBarScrollV(HWND window, int slot, int bar, int code, int extent, int lineDivisor, int page, int position)
{
    ScrHideCursorBars();
    ScrSlot *s = ScrSlotAt(slot);
    s_bar.window = window;
    s_bar.slot = s ? slot : -1;
    s_bar.axis = 1;
    s_bar.windowFlag = bar == SB_CTL ? 0 : 1;
    int old = (bar == SB_CTL || !s) ? position : s->scrollY;
    s_bar.extent[1] = s ? s_max[slot][1] : extent;
    if (lineDivisor > 0)
        s_bar.line[1] = s_bar.extent[1] / lineDivisor;
    if (page > 0)
        s_bar.page[1] = page;
    int now = old;
    switch (code) {
    case 0:
        now = ScrBarBackward(s_bar.line[1], old);
        break;
    case 1:
        now = ScrBarForward(s_bar.line[1], old);
        break;
    case 2:
        now = ScrBarBackward(s_bar.page[1], old);
        break;
    case 3:
        now = ScrBarForward(s_bar.page[1], old);
        break;
    // The jumps to the end and the start shift no pixels; the repaint below shows the content at
    // its new place.
    case 7:
        now = s_bar.extent[1];
        break;
    case 11:
        now = 0;
        break;
    }
    if (now == old)
        return now;
    SetScrollPos(window, bar, now, TRUE);
    if (s_bar.windowFlag && s) {
        s->scrollY = now;
        ScrBarRepaintAll(window, slot);
    }
    return now;
}
