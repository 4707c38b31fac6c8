// Screen slots: owns the five ScrSlot records, the current and painting slots and the refusal flag; adds the
// standard controls (CBBOX, RULER, LTYPE1-LTYPE5) that close a slot's control run and owns its edit box.
#include "framework/screen/scr_slot.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_bar.h"
#include "framework/controls/ctl_layout.h"
#include "framework/controls/fld.h"
#include "framework/controls/lin.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_keys.h"
#include "framework/screen/scr.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include <cstring>

// Turns framework windows into screens by tying each to one of a fixed set of slot records.
// ScrOpen, ScrPlaceSheet and ScrOpenImageView take a free slot, place and show the window, then
// tell it through SCRM_ messages that it is open. ScrReleaseSlot undoes this, both for ScrClose
// and for an open that fails halfway. The controls of a screen must be in the control table before
// its open, because ScrAddStdCtls closes the run there and measures it. Focus, painting and
// closing share s_current, which has to stay a valid index.
static ScrSlot s_slots[SCR_SLOTS];
static int s_current;
// Set only by ScrOnSetFocus and ScrResetAllSlots, so it can differ from s_current after an open or
// a close.
static int s_painting;
// Carries a refusal back to the open in progress: cleared just before SCRM_SHOWN is sent, set by
// ScrRefuseOpen while that message is handled, and tested when SendMessageA returns.
static bool s_refusal;
static int s_displayClass;

// The two bars of a window get the ids 5000 and 5001.
constexpr int SCR_CURSOR_BAR_ID = 5000;

static void ScrReleaseSlot(int slot, HWND window);

ScrSlot *ScrSlotAt(int slot) { return (slot >= 0 && slot < SCR_SLOTS) ? &s_slots[slot] : nullptr; }
int ScrCurrentSlot() { return s_current; }
ScrSlot &ScrCurSlot() { return s_slots[s_current]; }
// An index out of range is ignored, which lets ScrCurSlot and the others index s_slots with
// s_current unchecked.
void ScrSetCurrentSlot(int slot)
{
    if (ScrSlotAt(slot))
        s_current = slot;
}
int ScrPaintSlot() { return s_painting; }
int ScrKeptDisplayClass() { return s_displayClass; }

// Puts the defaults back but leaves the window handles, timer, cursor bars, edit box, caller key
// and measured size alone. ScrReleaseSlot destroys or clears what it must of these around this
// call.
void ScrResetSlot(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return;
    s->state = SCR_SLOT_FREE;
    s->kind = SCR_KIND_NONE;
    s->pageCode = 0;
    s->charWidth = 8;
    s->textHeight = 23;
    s->rowPitch = 25;
    s->topMargin = 8;
    s->controlHeight = 0;
    s->helpTop = 0;
    s->scrollX = s->scrollY = s->drawX = s->drawY = 0;
    s->firstControl = s->controlCount = 0;
    s->frameFlag = 1;
    s->formFile[0] = '\0';
    s->background = 0;
    s->lastControl = -1;
    s->screenName[0] = s->screenCode[0] = s->keyField[0] = '\0';
    memset(s->fkeys, 0, sizeof s->fkeys);
    s->defFolder[0] = s->defDatabase[0] = '\0';
    s->screenRows = s->screenColumns = 0;
    s->listSubKind = s->listCFlag = s->lscrlFlag = s->scrtrnFlag = s->borateFlag = 0;
    s->ocrCardMode = s->fromDefinition = 0;
    // -1 means no such control, because 0 is a valid index into the control table.
    s->cbbox = s->ruler = s->lastLtype = -1;
    for (int &t : s->ltype)
        t = -1;
}

void ScrResetAllSlots()
{
    for (int slot = 0; slot < SCR_SLOTS; slot++) {
        // The zero fill covers the fields that ScrResetSlot leaves alone. It has to come first: a
        // zeroed state is not SCR_SLOT_FREE (-9), so the slot would never be handed out without
        // the reset after it.
        memset(&s_slots[slot], 0, sizeof s_slots[slot]);
        ScrResetSlot(slot);
    }
    s_current = s_painting = 0;
}

// The lowest free index wins, so a slot closed in the middle is reused before higher ones. Returns
// -1 when every slot is taken.
int ScrFreeSlot()
{
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        if (s_slots[slot].state == SCR_SLOT_FREE)
            return slot;
    return -1;
}

int ScrSlotByKey(int key)
{
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        if (s_slots[slot].callerKey == key)
            return slot;
    return -1;
}

int ScrSlotOfWindow(HWND window)
{
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        if (window && s_slots[slot].window == window)
            return slot;
    return -1;
}

// GetActiveWindow gives null when the calling thread has no active window, and the result is then
// -1.
int ScrActiveSlot() { return ScrSlotOfWindow(GetActiveWindow()); }
int ScrCurKey() { return s_slots[s_current].callerKey; }

void ScrSetInputMode(int mode)
{
    s_slots[s_current].inputMode = mode;
    // Changing the input mode also resets what Enter does to 2 (down); a caller that wants another
    // cursor mode must set it afterwards.
    s_slots[s_current].cursorMode = 2;
}

// Focus restoration moves the edit box back onto a field of the screens that take input from the keyboard.
void ScrFocusCurCtl()
{
    int mode = s_slots[s_current].inputMode;
    if (mode == 1 || mode == 2)
        FldSetFocus("/CUR");
}

// Differs from ScrFocusCurCtl only in asking the field layer for "/PREV". In input modes other
// than 1 and 2 the focus stays where it is; the result is 0 either way.
int ScrFocusLastCtl()
{
    int mode = s_slots[s_current].inputMode;
    if (mode == 1 || mode == 2)
        FldSetFocus("/PREV");
    return 0;
}

int ScrOnSetFocus()
{
    int slot = ScrActiveSlot();
    // The active window is no screen, so the current and painting slots stay as they were.
    if (slot < 0)
        return -1;
    s_current = s_painting = slot;
    ScrFocusLastCtl();
    return slot;
}

int ScrSelectSlot(int slot)
{
    if (!ScrSlotAt(slot))
        return -1;
    // The slot becomes current even when it has no window and the result is -1.
    s_current = slot;
    if (!s_slots[slot].window)
        return -1;
    ScrFocusLastCtl();
    return 0;
}

void ScrRepaint()
{
    HWND window = s_slots[s_current].window;
    if (window) {
        InvalidateRect(window, nullptr, TRUE);
        // Sends the paint message at once instead of leaving it until the message queue is empty.
        UpdateWindow(window);
    }
}

// Meant to be called while SCRM_SHOWN is being handled. The open then skips SCRM_OPEN and the
// focus setting, but still returns 0.
LRESULT ScrRefuseOpen()
{
    s_refusal = true;
    return SendMessageA(GetActiveWindow(), SCRM_CLOSE, 0, 0);
}

// Margins and the top band by screen kind, as a screen is placed.
static void ScrSetMargins(ScrSlot &s)
{
    s.topMargin = s.kind == SCR_KIND_SHEET ? 0 : 8;
    if (s.kind == SCR_KIND_LIST || s.kind == SCR_KIND_CARD || s.kind == SCR_KIND_SINGLE) {
        s.topMargin = 8;
        // With a character width of 8 and a margin of 8, six characters give a band of 2 * 8 + 6 *
        // 8 = 64 pixels and four give 48.
        int bandChars = (s.kind == SCR_KIND_SINGLE || ScrIsRelvan()) ? 4 : 6;
        s.topBand = 2 * s.topMargin + bandChars * s.charWidth;
        s.leftMargin = s.charWidth;
    } else {
        s.leftMargin = 0;
        s.topBand = 0;
    }
}

// A caption of 23 pixels gives 4; one of 19 or less gives 0, never a negative allowance.
int ScrCaptionAllowance()
{
    int caption = GetSystemMetrics(SM_CYCAPTION);
    return caption > 19 ? caption - 19 : 0;
}

// The named codes are negative, so they must be tested before the general case below 1, which
// means "as wide as the controls". For example, a measured width of 600 with 8-pixel characters
// gives 3 * 8 + 600 = 624, plus a scroll bar in the row select modes 1, 2 and 4.
static int ScrResolveWidth(const ScrSlot &s, int width)
{
    if (width == SCR_FULL)
        return ScrScreenWidth();
    if (width == SCR_ZERO)
        return 0;
    if (width < 1) {
        int measured = 3 * s.charWidth + s.measuredWidth;
        if (s.rowSelectMode == 1 || s.rowSelectMode == 2 || s.rowSelectMode == 4)
            measured += GetSystemMetrics(SM_CXVSCROLL);
        return measured;
    }
    return width;
}

// A given height of 400 under a 23-pixel caption becomes 404, while 0 becomes the measured height
// plus 50. SCR_CASCADE has a side effect: it calls ScrGrowScreenHeight before it reads the height,
// so resolving twice is not the same as resolving once.
static int ScrResolveHeight(const ScrSlot &s, int height)
{
    if (height == SCR_FULL)
        return ScrScreenHeight();
    if (height == SCR_CASCADE) {
        ScrGrowScreenHeight(30);
        return ScrScreenHeight();
    }
    if (height == SCR_ZERO)
        return 0;
    if (height < 1)
        return s.measuredHeight + 50; // computed heights get no caption allowance
    return height + ScrCaptionAllowance();
}

// The position codes, then the clamping to the screen.
static void ScrPlace(ScrSlot &s, int &x, int &y, int width, int height)
{
    int screenW = ScrScreenWidth(), screenH = ScrScreenHeight(), clientH = ScrClientHeight();
    if (x == SCR_AT_POINTER) {
        POINT pointer = {};
        GetCursorPos(&pointer);
        x = pointer.x;
        // Centres the window vertically on the pointer. The bottom is limited first and the top
        // last, so a window taller than the client height starts at 0 rather than above the
        // screen.
        y = pointer.y - height / 2;
        if (y > clientH - height)
            y = clientH - height;
        if (y < 0)
            y = 0;
        if (x > screenW - width)
            x = screenW - width;
    }
    switch (x) {
    case SCR_CENTRE:
        x = (screenW - width) / 2;
        break;
    case SCR_RIGHT_EDGE:
        x = screenW - width - 2;
        break;
    case SCR_FULL:
        x = 0;
        // Widens only the sizes recorded in the slot; width is a copy, so the size the caller
        // moves the window to does not change.
        if (!ScrIsRelvan() && s.windowWidth < screenW)
            s.windowWidth = s.contentWidth = screenW;
        break;
    case SCR_LEFT_SCREEN:
        x = -screenW;
        break;
    case SCR_RIGHT_SCREEN:
        x = screenW;
        break;
    case SCR_CENTRE_LEFT_SCREEN:
        // With a screen of 1280 and a window of 800 this is 240 - 1280 = -1040. ScrClamp has no
        // lower limit for x, so the window stays off screen.
        x = (screenW - width) / 2 - screenW;
        break;
    case SCR_CENTRE_RIGHT_SCREEN:
        x = (screenW - width) / 2 + screenW;
        break;
    }
    switch (y) {
    case SCR_CENTRE:
        y = (screenH - height) / 2;
        break;
    case SCR_BOTTOM:
        y = screenH - height - 2;
        break;
    case SCR_FULL:
        y = 0;
        if (!ScrIsRelvan() && s.windowHeight < screenH)
            s.windowHeight = s.contentHeight = screenH;
        break;
    }
}

// Works on references, so the caller moves the window with the reduced size. For example, x 1000
// and width 400 on a 1280 screen give x 880. A height between the client and the screen height
// leaves y alone, since moving the window up could not make it fit.
static void ScrClamp(int &x, int &y, int &width, int &height)
{
    int screenW = ScrScreenWidth(), screenH = ScrScreenHeight(), clientH = ScrClientHeight();
    if (width > screenW) {
        width = screenW;
        x = 0;
    } else if (x + width > screenW) {
        x = screenW - width;
    }
    if (height > screenH) {
        height = screenH;
        y = 0;
    } else if (height < clientH && y + height > clientH) {
        y = clientH - height;
    }
}

static void ScrLoadBackground(ScrSlot &s, int &width, int &height)
{
    size_t length = strlen(s.formFile);
    // A name ending in 'M' stays in formFile, since it is not a picture. Any other name of five
    // characters or more is loaded here and then cleared, even if no image came back.
    if (length < 5 || s.formFile[length - 1] == 'M')
        return; // no picture, or a ruled-line file
    s.background = ImgLoad(s.formFile);
    s.formFile[0] = '\0';
    // On a picture page the image replaces the requested size; this must happen before the size
    // codes are resolved.
    if (s.pageCode == SCR_PAGE_PICTURE && s.background)
        ImgSize(s.background, &width, &height);
}

// Takes the first free slot; the framework never writes a slot outside 0..4.
static int ScrTakeSlot(int callerKey)
{
    // The record is not reset here, so values set on the free slot beforehand, such as its kind or
    // page code, still count. From here on every failure has to give the slot back through
    // ScrReleaseSlot, or it stays taken.
    int slot = ScrFreeSlot();
    if (slot < 0) {
        MsgError("Control", "画面をこれ以上開けません。(%d)", SCR_SLOTS);
        return -1;
    }
    s_slots[slot].state = SCR_SLOT_OPEN;
    s_slots[slot].callerKey = callerKey;
    ScrGridSnap = 1; // every open starts with the grid snapping
    return slot;
}

static void ScrMakeCursorBars(ScrSlot &s, HWND window)
{
    // Created with no size, so nothing shows until they are moved. ScrReleaseSlot destroys them.
    for (int i = 0; i < 2; i++)
        s.cursorBars[i] =
            CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_GRAYRECT, 0, 0, 0, 0, window,
                            (HMENU)(INT_PTR)(SCR_CURSOR_BAR_ID + i), ScrInstance(), nullptr);
}

// Shows a placed window; a window that another slot shows already, or one that is visible when it
// should be shown, refuses the open and gives the slot back. A null title leaves the title alone.
static int ScrShowPlaced(int slot, HWND window, bool show, const char *title)
{
    bool visible = IsWindowVisible(window);
    // Slot 0 is exempt, so it can be placed on a window that is already visible, provided show is
    // false.
    if (slot != 0 && visible) {
        MsgError("Control", "ウインドウはオープン済みです。(%d)", slot);
        ScrReleaseSlot(slot, window); // a failed open keeps no slot
        return -1;
    }
    if (!show)
        return 0;
    if (visible) {
        MsgError("Control", "err ShowWindow()");
        ScrReleaseSlot(slot, window);
        return -1;
    }
    ShowWindow(window, SW_SHOW);
    if (title)
        SetWindowTextA(window, title);
    return 0;
}

// Order matters throughout: margins and pitch, then the controls, then the size measured from
// them, then the position, and only after showing the window is the slot tied to it. A return of
// -1 leaves no slot taken.
int ScrOpen(const ScrOpenArgs &a)
{
    if (!a.window) {
        MsgError("Control", "ウインドウハンドルエラーです。(%d)", 0);
        CtlDropOpen(); // no slot will own the controls of this open
        return -1;
    }
    int slot = ScrTakeSlot(a.callerKey);
    if (slot < 0) {
        CtlDropOpen();
        return -1;
    }
    ScrSlot &s = s_slots[slot];
    HWND main = ScrMainWindow();

    if (s.pageCode != SCR_PAGE_FORM) {
        s.timer = SetTimer(a.window, SCR_TIMER_ID, 1000, nullptr);
        // Pitch and margins must be final before ScrAddStdCtls, which works out the ruler's row
        // from them and lays out the controls.
        if (a.rowPitch >= 1)
            s.rowPitch = a.rowPitch;
        ScrSetMargins(s);
    }
    // Closes the run of controls and sets measuredWidth and measuredHeight, which ScrResolveWidth
    // and ScrResolveHeight read further down.
    ScrAddStdCtls(a.window, slot, a.stdCtlMode);
    SendMessageA(main, SCRM_BEFOREOPEN, (WPARAM)a.callerKey, 0);
    ScrMakeCursorBars(s, a.window);

    int width = a.width, height = a.height;
    ScrLoadBackground(s, width, height);
    width = ScrResolveWidth(s, width);
    height = ScrResolveHeight(s, height);
    // Recorded before ScrClamp, so the slot keeps the full size even when the window itself is cut
    // down to the screen.
    s.windowWidth = width;
    s.windowHeight = height;
    s.contentWidth = width;
    s.contentHeight = height;
    if (width > ScrScreenWidth())
        s.contentHeight = height + GetSystemMetrics(SM_CXHSCROLL);
    if (height > ScrScreenHeight())
        s.contentWidth = width + GetSystemMetrics(SM_CXVSCROLL);

    int x = a.x, y = a.y;
    ScrPlace(s, x, y, width, height);
    ScrClamp(x, y, width, height);
    // The client size depends on this move, and the scroll bars are set up after the client size
    // is stored.
    MoveWindow(a.window, x, y, width, height, FALSE);
    RECT client;
    GetClientRect(a.window, &client);
    s.clientWidth = client.right;
    s.clientHeight = client.bottom;
    ScrBarInitH(a.window, slot);
    ScrBarInitV(a.window, slot);

    // A row pitch of -1 places the window without showing it. A null title is passed on as an
    // empty string, which clears the window's title instead of keeping it.
    if (ScrShowPlaced(slot, a.window, a.rowPitch != -1, a.title ? a.title : "") != 0)
        return -1;
    // ScrCloseRun left this at the end of the run; from here on it starts at the first control.
    s.lastControl = s.controlCount > 0 ? s.firstControl : 0;
    // Until this line ScrSlotOfWindow does not find this slot, so focus messages raised by showing
    // the window do not select it.
    s.window = s.commandWindow = a.window;
    s.inputMode = a.inputMode;
    s.cursorMode = a.cursorMode;
    s.layoutEdit = false;
    s_refusal = false;

    SendMessageA(main, SCRM_SHOWN, (WPARAM)a.callerKey, 0);
    // A refusal may already have closed the screen and cleared the slot, so its command window and
    // controls must not be used then.
    if (!s_refusal) {
        SendMessageA(s.commandWindow, SCRM_OPEN, (WPARAM)slot, 0);
        if (s.controlCount > 0) {
            s_current = slot; // the field layer works on the current slot
            CtlResetFocus(s.firstControl);
            FldSetFocus("/HOME");
        }
        if (s.inputMode == 3)
            SetFocus(a.window);
        // Set once more, whatever slot the handlers of SCRM_OPEN made current.
        s_current = slot;
        s_displayClass = ScrDisplayClass();
    }
    SetCursor(ScrCursor(1));
    return 0;
}

// Places the sheet window or the image view at the sheet position, sized to the page with room for the
// scroll bars that its content needs.
static void ScrPlaceOnPage(ScrSlot &s, HWND window, int contentWidth, int contentHeight, int pageWidth, int pageHeight)
{
    // The record passed in must be an element of s_slots, because the slot number is worked out
    // from its address.
    s.scrollX = s.scrollY = s.drawX = s.drawY = 0;
    s.contentWidth = contentWidth > pageWidth ? contentWidth : pageWidth;
    s.contentHeight = contentHeight > pageHeight ? contentHeight : pageHeight;
    // Content that is too tall needs a vertical bar, which costs width, and content that is too
    // wide costs height. A 1000 x 500 content on an 800 x 600 page is kept as 1000 x 600, so only
    // the window's height grows.
    int width = pageWidth + (s.contentHeight > pageHeight ? GetSystemMetrics(SM_CXHSCROLL) : 0);
    int height = pageHeight + (s.contentWidth > pageWidth ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    s.windowWidth = width;
    s.windowHeight = height;
    MoveWindow(window, ShtGeometry().x, ShtGeometry().y, width, height, FALSE);
    // The bars scroll the content the page does not show (each hidden when the page shows it all).
    int slot = (int)(&s - s_slots);
    ScrBarSetH(window, slot, SB_HORZ, s.contentWidth, pageWidth);
    ScrBarSetV(window, slot, SB_VERT, s.contentHeight, pageHeight);
    RECT client;
    // Read after the bars are set, because showing or hiding them changes the client area.
    GetClientRect(window, &client);
    s.clientWidth = client.right;
    s.clientHeight = client.bottom;
}

// With slot -1 the sheet goes through a whole open; with a slot number only its size, position and
// scroll state are set again and no message is sent.
int ScrPlaceSheet(int slot, int contentWidth, int contentHeight, int callerKey, int hide)
{
    HWND sheet = ScrWindow(SCRW_OCR);
    bool newSlot = slot == -1;
    if (newSlot) {
        if (!sheet) {
            MsgError("Control", "err hWnd=(%d)", 0);
            return -1;
        }
        slot = ScrTakeSlot(callerKey);
        if (slot < 0)
            return -1;
        ScrSlot &s = s_slots[slot];
        s.timer = SetTimer(sheet, SCR_TIMER_ID, 1000, nullptr);
        // Cleared before ScrAddStdCtls, since the layout of the controls must not start from
        // margins left in the slot.
        s.topMargin = s.leftMargin = s.topBand = 0;
        ScrAddStdCtls(sheet, slot, 0);
        SendMessageA(ScrMainWindow(), SCRM_BEFOREOPEN, (WPARAM)callerKey, 0);
        ScrMakeCursorBars(s, sheet);
    }
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1;
    ScrPlaceOnPage(*s, sheet, contentWidth, contentHeight, ShtGeometry().pageWidth, ShtGeometry().pageHeight);
    if (!newSlot)
        return 0;

    if (ScrShowPlaced(slot, sheet, !hide, nullptr) != 0)
        return -1;
    s->lastControl = s->controlCount > 0 ? s->firstControl : 0;
    s->window = s->commandWindow = sheet;
    s->inputMode = 1;
    s->cursorMode = 2;
    s->layoutEdit = false;
    s_refusal = false;
    SendMessageA(ScrMainWindow(), SCRM_SHOWN, (WPARAM)callerKey, 0);
    // The same refusal check as in ScrOpen, but no field gets the focus here.
    if (!s_refusal) {
        SendMessageA(sheet, SCRM_OPEN, (WPARAM)slot, 0);
        s_current = slot;
        s_displayClass = ScrDisplayClass();
    }
    SetCursor(ScrCursor(1));
    return 0;
}

// Gets no standard controls and no cursor bars, and sends neither SCRM_BEFOREOPEN nor SCRM_SHOWN,
// so ScrRefuseOpen plays no part in this open.
int ScrOpenImageView(int contentWidth, int contentHeight, int callerKey)
{
    HWND view = ScrWindow(SCRW_WITHIMAGE);
    if (!view) {
        MsgError("Control", "err hWnd=(%d)", 0);
        return -1;
    }
    int slot = ScrTakeSlot(callerKey);
    if (slot < 0)
        return -1;
    ScrSlot &s = s_slots[slot];
    s.pageCode = SCR_PAGE_FORM; // no timer: nothing hovers over the image view
    ScrPlaceOnPage(s, view, contentWidth, contentHeight, ShtGeometry().imageWidth, ShtGeometry().imageHeight);
    if (ScrShowPlaced(slot, view, true, nullptr) != 0)
        return -1;
    // Only the command window: the image view never becomes the active slot.
    s.commandWindow = view;
    SendMessageA(view, SCRM_OPEN, (WPARAM)slot, 0);
    s_current = slot;
    return 0;
}

int ScrPointInRefBox(int x, int y)
{
    const RECT &box = ShtRefBox();
    return (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) ? 1 : 0;
}

// Gives the slot back: its timer on the window, its cursor bars, its values. The window is left as it is.
static void ScrReleaseSlot(int slot, HWND window)
{
    ScrSlot &s = s_slots[slot];
    // The window is an argument because a failed open comes here before s.window is set. The page
    // code must be read before ScrResetSlot clears it; form pages have no timer to stop.
    if (s.pageCode != SCR_PAGE_FORM && window)
        KillTimer(window, SCR_TIMER_ID);
    ScrClearCtls(slot);
    LinRelease(slot);
    for (HWND &bar : s.cursorBars) {
        if (bar)
            DestroyWindow(bar);
        bar = nullptr;
    }
    // Comes after the controls and lines are released, since it also clears the slot's control
    // range. It marks the slot free again.
    ScrResetSlot(slot);
    s.rowSelectMode = 0;
    s.measuredWidth = s.measuredHeight = 0;
    s.window = s.commandWindow = nullptr;
}

void ScrClose(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return;
    // Kept in a local because ScrReleaseSlot clears the handle that is still needed to hide the
    // window.
    HWND window = s->window;
    ScrReleaseSlot(slot, window);
    if (window)
        ShowWindow(window, SW_HIDE);

    s_current = 0;
    // The highest slot that has a window becomes current, with slot 0 as the fallback: with 0, 1
    // and 3 open, closing 3 selects 1. The image view's slot has no window and is passed over.
    for (int other = SCR_SLOTS - 1; other >= 1; other--) {
        if (s_slots[other].window) {
            s_current = other;
            break;
        }
    }
    HWND now = s_slots[s_current].window;
    if (now && (now != ScrWindow(SCRW_PRN) || ScrIsRelvan())) {
        InvalidateRect(now, nullptr, FALSE);
        UpdateWindow(now);
    }
    if (slot != 0)
        ScrFocusLastCtl();
}

void ScrCloseWindow(HWND window)
{
    int slot = ScrSlotOfWindow(window);
    if (slot >= 0)
        ScrClose(slot);
}

int ScrGetCurMove(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    return s ? s->cursorMode : 0;
}

// A pitch set before ScrOpen holds only if the open's own rowPitch is below 1.
void ScrSetPitch(int slot, int pixels)
{
    if (ScrSlot *s = ScrSlotAt(slot))
        s->rowPitch = pixels;
}

int ScrGetPitch(int slot) { return ScrSlotAt(slot) ? ScrSlotAt(slot)->rowPitch : 0; }

void ScrSetCtlHeight(int slot, int pixels)
{
    if (ScrSlot *s = ScrSlotAt(slot))
        s->controlHeight = pixels;
}

// Takes part in the margins, the ruler's columns and the measured width, so it has to be set
// before the open that uses it.
void ScrSetCharWidth(int slot, int pixels)
{
    if (ScrSlot *s = ScrSlotAt(slot))
        s->charWidth = pixels;
}

int ScrGetCharWidth(int slot) { return ScrSlotAt(slot) ? ScrSlotAt(slot)->charWidth : 0; }

int ScrGetMargin(int slot) { return ScrSlotAt(slot) ? ScrSlotAt(slot)->topMargin : 0; }

// A null name clears the form file.
void ScrSetFormFile(int slot, const char *name)
{
    if (ScrSlot *s = ScrSlotAt(slot))
        StrCopy(s->formFile, sizeof s->formFile, name ? name : "");
}

void ScrSetFormFileCur(const char *name) { ScrSetFormFile(ScrCurrentSlot(), name); }

void ScrSetImageForm(const char *name)
{
    ScrSetFormFileCur(name);
    if (ScrSlot *s = ScrSlotAt(ScrCurrentSlot()))
        s->pageCode = SCR_PAGE_PICTURE;
}

// ---- Standard controls and the edit box ----

constexpr int CTL_EDIT_ID = 1000; // the edit box of slot n has the control id 1000 + n

// Added as hidden and with CTL_KIND_STANDARD, the kind that ScrAddStdCtls leaves out when it
// measures the screen.
static int CtlAddStandard(const char *name, int column, int row, int yOffset, int length, char type,
                          unsigned char inputLocked, int code)
{
    return CtlAdd("", name, column, row, yOffset, length, type == CTL_TYPE_HALF ? length : 0, -1, type, 0, inputLocked,
                  code, 'S', CTL_HIDDEN, 0, CTL_KIND_STANDARD, 0, 0, "", "");
}

static void ScrAddStandardControls(ScrSlot &s, int stdMode)
{
    s.cbbox = s.ruler = s.lastLtype = -1;
    for (int &t : s.ltype)
        t = -1;
    bool sheet = s.kind == SCR_KIND_SHEET && !ScrIsRelvan(); // RELVAN has no sheet standard controls
    if (!sheet)
        s.cbbox = CtlAddStandard("CBBOX", -50, -50, 0, 2, 'B', 8, 131);
    // Mode -1 stops here, so such a screen has at most CBBOX.
    if (stdMode == -1)
        return;
    if (sheet) {
        g_scrDrag.control = -1; // a sheet built again starts with nothing picked
        LinSetPicked(-1, -1);
    }
    if (!sheet) {
        // Pitch and character width are raised to 1 to keep the divisions valid. A band of 64 with
        // a pitch of 25 puts the ruler at row 2 with an offset of 14; a 1280 screen with 8-pixel
        // characters gives 160 columns.
        int band = s.topBand, pitch = s.rowPitch > 0 ? s.rowPitch : 1, cw = s.charWidth > 0 ? s.charWidth : 1;
        int columns = ScrScreenWidth() / cw;
        s.ruler = CtlAddStandard("RULER", 1, band / pitch, band % pitch, columns, 'X', 1, '0');
    }
    const char *names[] = {"LTYPE1", "LTYPE2", "LTYPE3", "LTYPE4", "LTYPE5"};
    for (int i = 0; i < 5; i++) {
        bool wanted = sheet ? i != 3 : i != 4; // sheets have LTYPE5 in place of LTYPE4
        // The code follows the name, not the order of adding: LTYPE1 is 132 and LTYPE5 is 136,
        // with 135 left out on sheets. lastLtype ends on the last one added.
        if (wanted)
            s.ltype[i] = s.lastLtype = CtlAddStandard(names[i], 0, -5, 0, 0, 'B', 8, 132 + i);
    }
}

// The indices kept for the standard controls are table indices; they move with the run.
static void ScrCloseRun(ScrSlot &s)
{
    // A count that is already set is kept; otherwise the controls added for this open are counted.
    if (s.controlCount <= 0)
        s.controlCount = CtlOpenCount();
    CtlBeginOpen();
    // The run is taken to be the tail of the table, so nothing may be added between its last
    // control and this call. A total of 42 with 12 controls gives first 30 and last 41.
    s.firstControl = CtlTotal() - s.controlCount;
    s.lastControl = s.firstControl + s.controlCount - 1;
}

int ScrAddStdCtls(HWND window, int slot, int stdMode)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return 0;
    s->measuredWidth = s->measuredHeight = 0;
    ScrSetCurrentSlot(slot);
    ScrAddStandardControls(*s, stdMode);
    ScrCloseRun(*s);
    for (int i = s->firstControl; i <= s->lastControl; i++) {
        CtlLayout(slot, i, 0);
        CtlEntry *e = CtlAt(i);
        if (!e)
            continue;
        e->value[0] = '\0';
        // Standard and message controls must not count: the ruler spans about the whole screen and
        // would make every measured width that large.
        if (e->kind == CTL_KIND_STANDARD || e->kind == CTL_KIND_MESSAGE)
            continue;
        // Keeps the furthest right edge, so a control at x 300 with width 120 raises the measured
        // width to at least 420.
        if (e->x + e->width > s->measuredWidth)
            s->measuredWidth = e->x + e->width;
        if (e->y + e->height > s->measuredHeight)
            s->measuredHeight = e->y + e->height;
    }
    // A slot can be built again in the same window, and its old edit box would otherwise stay
    // behind as a second child.
    if (s->editBox)
        DestroyWindow(s->editBox);
    s->editBox = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                 window, (HMENU)(INT_PTR)(CTL_EDIT_ID + slot), ScrInstance(), nullptr);
    s->editPrevProc = nullptr;
    // CtlEditProc takes over the box's messages; the previous procedure is kept so that
    // ScrClearCtls can put it back.
    if (s->editBox)
        s->editPrevProc = (WNDPROC)SetWindowLongPtrA(s->editBox, GWLP_WNDPROC, (LONG_PTR)CtlEditProc);
    return 0;
}

int ScrClearCtls(int slot)
{
    if (slot == -1)
        slot = ScrCurrentSlot();
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return -1; // no such slot: nothing to release
    // The box is a child window and goes when its parent is destroyed, so the kept handle may no
    // longer be a window.
    if (s->editBox && IsWindow(s->editBox)) {
        // Restored before the box is destroyed, so that CtlEditProc does not get the messages of
        // its destruction.
        if (s->editPrevProc)
            SetWindowLongPtrA(s->editBox, GWLP_WNDPROC, (LONG_PTR)s->editPrevProc);
        if (!DestroyWindow(s->editBox))
            MsgInfo("Control", "エディット・コントロールを削除できません。");
    }
    s->editBox = nullptr;
    s->editPrevProc = nullptr;
    CtlReleaseRun(slot);
    // The entries behind these indices are released with the run, so the indices must not outlive
    // it.
    s->cbbox = s->ruler = s->lastLtype = -1;
    for (int &t : s->ltype)
        t = -1;
    return slot;
}
