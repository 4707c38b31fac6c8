// The calendar window CaleWindow and its one calendar state: a screen slot of buttons, the day numbers
// painted over them. Reads the current field through the field API; converts era input through the era module.
#include "framework/screen/cal.h"
#include "common/dat.h"
#include "common/str.h"
#include "db/dat_era.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_bar.h"
#include "framework/paint/drw.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <cctype>
#include <cstdio>
#include <cstring>

// Shows one month as a grid of day buttons and hands the picked date to a field or a window.
// CalOpen notes today, the start month and the cell sizes, adds the controls and opens the screen;
// the SCRM_OPEN message then brings the slot number and the first CalFillMonth. Commands come back
// through CalWndProc to CalOnCommand, which changes the month or records a pick and sends
// SCRM_CLOSE. CalOnClose releases the window first and delivers the date last. All these steps
// share s_cal, so the first weekday and day count left by CalFillMonth must belong to the month on
// display.
static CalState s_cal = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", nullptr, -1, nullptr, "", 0, 0, 0};
static int s_ownerSlot = -1;                               // the slot whose current field a pick fills
constexpr int CAL_FIRST_YEAR = 1583, CAL_LAST_YEAR = 9999; // the Gregorian years the weekday rule knows

const CalState &CalGetState() { return s_cal; }

char *CalGetPicked(char *dest)
{
    // The text outlives the window: it is written at the close and emptied at the next open, so a
    // caller can fetch it after SCRM_CLOSED or SCRM_DATESET.
    strcpy(dest, s_cal.pickedText);
    return dest;
}

HWND CalRegister(HWND window)
{
    (void)window; // the instance is the framework's
    return ScrRegisterWindow({"CaleWindow", CS_HREDRAW | CS_VREDRAW, LTGRAY_BRUSH, 0, WS_POPUPWINDOW | WS_DLGFRAME,
                              nullptr, false, CalWndProc},
                             nullptr);
}

// The start month from a date text; an unreadable text (short, no four-digit year) means today.
static void CalStartMonth(const char *text)
{
    // Today's month is set first, so that each early return below leaves a valid month to show.
    s_cal.year = s_cal.todayYear;
    s_cal.month = s_cal.todayMonth;
    if (strlen(text) < 4)
        return;
    for (int i = 0; i < 4; i++)
        if (!isdigit((unsigned char)text[i]))
            return;
    int year = StrMidInt(text, 1, 4);
    if (year < CAL_FIRST_YEAR || year > CAL_LAST_YEAR)
        return;
    // Positions count from 1: in "2024/05/12" the year is taken at 1 and the month at 6, giving 5.
    // A month outside 1 to 12 becomes January of the year that was read, not today's month.
    int month = StrMidInt(text, 6, 2);
    s_cal.year = year;
    s_cal.month = month >= 1 && month <= 12 ? month : 1;
}

// Mode 1 starts from the current field, converting an era date in place.
static void CalReadStart()
{
    // In the other modes the text stays empty, and CalStartMonth then falls back on today.
    char text[CTL_VALUE_SIZE] = "";
    if (s_cal.mode == CAL_MODE_FIELD) {
        FldGetText("/CUR", text, sizeof text);
        char western[DAT_TEXT_SIZE];
        // A leading letter marks an era date. After a successful conversion the field itself holds
        // the western date, and it keeps it even when the calendar is closed without a pick.
        if (isalpha((unsigned char)text[0]) && DatEraToWestern(western, text) == 0) {
            StrCopy(text, sizeof text, western);
            FldSetText("/CUR", text);
        }
    }
    CalStartMonth(text);
}

// Must run before CalAddControls, ScrSetPitch and CalPaintDays, which all derive their positions
// from these three values. Modes 1, 2 and 3 get the small cells, any other mode the large ones.
static void CalSetGeometry()
{
    bool large = s_cal.mode != 1 && s_cal.mode != 2 && s_cal.mode != CAL_MODE_REPORT;
    s_cal.w = large ? 20 : 12;
    s_cal.h = large ? 17 : 14;
    s_cal.firstRow = large ? 5 : 11;
}

// Buttons count from 1, row by row, seven to a week, with two columns between cells. With w 12 and
// firstRow 11, button 9 stands at column 2 + 1 * 14 = 16 and row 11 + 4 * 1 = 15.
static int CalColumn(int k) { return 2 + ((k - 1) % 7) * (s_cal.w + 2); }
static int CalRow(int k) { return s_cal.firstRow + 4 * ((k - 1) / 7); }

// The refusal count of the control table just before the calendar adds its controls; a different
// count later means that one of them was refused.
static int s_refusalsAtOpen;

static void CalButton(const char *name, int column, int row, int yOffset, int length, int digits, int charSize,
                      int decimals, int code, char edit, int state, int textColour, int kind, int back,
                      const char *help, int keyButton)
{
    if (CtlRefusals() != s_refusalsAtOpen)
        return; // the table is full: one message is enough
    int index = CtlAdd("", name, column, row, yOffset, length, digits, charSize, CTL_TYPE_BUTTON, (signed char)decimals,
                       (unsigned char)back, code, edit, (unsigned char)state, textColour, kind, 0, 0, help, "");
    // The frame kind and the key button flag are no parameters of CtlAdd, so they are set on the
    // entry afterwards, provided there is one.
    if (CtlEntry *e = CtlAt(index)) {
        e->frameKind = CTL_FRAME_ICON;
        e->keyButton = (unsigned char)keyButton;
    }
}

static void CalAddControls()
{
    int w = s_cal.w, h = s_cal.h, first = s_cal.firstRow, band = h / 2 + 2 * h;
    int quit = CtlAdd("QUIT_S.BMP", "CALESC", 2, 0, 3, 5, 36, 6, CTL_TYPE_BUTTON, 1, 8, CAL_CLOSE_CODE, 'I', 0, 6, 5, 0,
                      0, "カレンダーを閉じます", "");
    if (CtlEntry *e = CtlAt(quit))
        e->frameKind = CTL_FRAME_ICON, e->keyButton = 1;
    // Placed from the right edge of the seven day columns: with w 12 that edge is 2 + 7 * 14 =
    // 100, so the field starts at column 66.
    int date = CtlAdd("", "CALDATE", 2 + 7 * (w + 2) - 34, 0, 0, 32, h, 15, CTL_TYPE_HALF, 0, 1, 0, 'L', 1, 0, 1, 0, 0,
                      "", "");
    if (CtlEntry *e = CtlAt(date))
        e->frameKind = CTL_FRAME_ICON, e->backColour = 21;
    char name[16];
    // Twelve buttons seven columns apart, from column 9 to 86; the two step buttons take the
    // places before and after them, columns 2 and 93.
    for (int m = 1; m <= 12; m++) {
        snprintf(name, sizeof name, "TUKI%02d", m);
        CalButton(name, 9 + 7 * (m - 1), first - 6, 6, 5, band, 9, 0, CAL_MONTH_CODE + m, 'S', 0, 7, 2, 17, "", 0);
    }
    CalButton("CALF01", 2, first - 6, 6, 5, band, 9, 0, CAL_BACK_CODE, 0, 0, 2, 18, 8, "月を戻します", 1);
    CalButton("CALF02", 9 + 7 * 12, first - 6, 6, 5, band, 9, 0, CAL_FORWARD_CODE, 0, 0, 2, 19, 8, "月を送ります", 1);
    // The headings carry codes 1 to 7, which CalOnCommand reads as day buttons, and they are added
    // disabled.
    for (int k = 1; k <= 7; k++) {
        snprintf(name, sizeof name, "CALYOBI%02d", k);
        CalButton(name, 2 + (k - 1) * (w + 2), first - 2, 0, w, 2 * h, 2 * (h / 3), -7, k, 'S', CTL_DISABLED, 7, 2, 16,
                  "", 0);
    }
    // The names CALDAY01 to CALDAY42 and the codes 1 to 42 share the number k, by which
    // CalFillMonth, CalPaintDays and CalOnCommand find the same cell. The size 4 * h - 3 stays
    // three below the four-row step of CalRow: 53 against 56 with h 14.
    for (int k = 1; k <= CAL_DAY_BUTTONS; k++) {
        snprintf(name, sizeof name, "CALDAY%02d", k);
        CalButton(name, CalColumn(k), CalRow(k), 0, w, 4 * h - 3, 5, 0, k, 'S', 0, 7, 2, 8, "", 0);
    }
}

// A failed open gives back what it took: the owner is usable again and no calendar window is left.
static void CalRelease()
{
    if (s_cal.owner)
        EnableWindow(s_cal.owner, TRUE);
    if (s_cal.window)
        DestroyWindow(s_cal.window);
    // Windows refuses to unregister a class while a window of it exists, so this has to follow
    // DestroyWindow.
    UnregisterClassA("CaleWindow", ScrInstance());
    s_cal.window = nullptr;
    s_cal.slot = -1;
}

int CalOpen(int mode)
{
    if (s_cal.window)
        return 0; // one calendar at a time: the open one stays
    char today[DAT_TEXT_SIZE];
    DatToday(today);
    s_cal.mode = mode;
    s_cal.todayYear = DatPart(today, 1);
    s_cal.todayMonth = DatPart(today, 2);
    s_cal.todayDay = DatPart(today, 3);
    s_cal.picked = 0;
    s_cal.pickedText[0] = '\0';
    // Noted before ScrOpen, while the slot of the calling screen is still the current one;
    // CalOnClose goes back to it to fill the field.
    s_ownerSlot = ScrCurrentSlot();
    // The field is read before the calendar's own screen opens, since "/CUR" depends on the
    // current slot, and the month must be known when SCRM_OPEN calls CalFillMonth.
    CalReadStart();
    CalSetGeometry();

    int x = 0, y = 0;
    if (mode == 1 || mode == 2)
        ScrCursorWinPos(&x, &y);
    else if (mode == CAL_MODE_REPORT)
        x = y = SCR_CENTRE;
    else
        x = y = SCR_FULL;
    int slot = ScrFreeSlot();
    // May be null when no window of this thread is active, hence the test before each use of the
    // owner.
    s_cal.owner = GetActiveWindow();
    s_cal.window = CalRegister(ScrMainWindow());
    // The disabled owner makes the calendar behave like a modal window although CalOpen returns at
    // once. CalOnClose enables it again, or CalRelease when the open fails.
    if (s_cal.owner)
        EnableWindow(s_cal.owner, FALSE);

    int refusals = s_refusalsAtOpen = CtlRefusals();
    CalAddControls();
    if (CtlRefusals() != refusals) { // a full control table: told once, nothing kept
        CtlDropOpen();
        CalRelease();
        return -1;
    }
    ScrSetPitch(slot, s_cal.h);
    ScrSetCharWidth(slot, 5);
    ScrOpenArgs args = {s_cal.window, x, y, 0, -1, 0, CAL_CALLER_KEY, 2, 1, -1, "カレンダー"};
    if (ScrOpen(args) != 0) {
        CalRelease();
        return -1;
    }
    // CalFillMonth has chosen this name: today's button, or "/HOME" when the month shown is not
    // the current one.
    FldSetFocus(s_cal.focusName);
    return 0;
}

int CalFillMonth()
{
    char text[32];
    snprintf(text, sizeof text, "%4d年%2d月", s_cal.year, s_cal.month);
    FldSetText("CALDATE", text);
    for (int m = 1; m <= 12; m++) {
        snprintf(text, sizeof text, "%d", m);
        FldSetTextN("TUKI", m, text);
        FldSetColorsN("TUKI", m, 6, m == s_cal.month ? 2 : 1);
    }
    static const char *const names[7] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int k = 1; k <= 7; k++) {
        FldSetTextN("CALYOBI", k, names[k - 1]);
        FldSetTextColorN("CALYOBI", k, k == 1 ? 2 : 6);
    }
    char weekday[4];
    // Kept for CalPaintDays and CalOnCommand, which convert between button and day with the same
    // two values; a change of month therefore has to be followed by CalFillMonth.
    s_cal.firstWeekday = DatWeekday(weekday, s_cal.year, s_cal.month, 1);
    s_cal.days = DatDaysInMonth(s_cal.year, s_cal.month);
    StrCopy(s_cal.focusName, sizeof s_cal.focusName, "/HOME");
    bool thisMonth = s_cal.year == s_cal.todayYear && s_cal.month == s_cal.todayMonth;
    for (int k = 1; k <= CAL_DAY_BUTTONS; k++) {
        // When the 1st is a Wednesday, firstWeekday is 4 and button 4 gives day 4 - 3 = 1. In a
        // month of 30 days button 33 is the last one enabled; 1 to 3 and 34 to 42 are disabled.
        int day = k - (s_cal.firstWeekday - 1);
        if (day < 1 || day > s_cal.days) {
            FldDisableN("CALDAY", k);
            FldSetBackColorN("CALDAY", k, 8);
            continue;
        }
        FldEnableN("CALDAY", k);
        bool today = thisMonth && day == s_cal.todayDay;
        FldSetBackColorN("CALDAY", k, today ? 2 : 5);
        if (today)
            snprintf(s_cal.focusName, sizeof s_cal.focusName, "CALDAY%02d", k);
    }
    if (HWND active = GetActiveWindow()) {
        InvalidateRect(active, nullptr, TRUE);
        UpdateWindow(active);
    }
    // Erasing matters here: the day numbers are painted over the buttons and are no control texts,
    // so those of the previous month have to go before CalPaintDays draws the new ones.
    if (s_cal.window) {
        InvalidateRect(s_cal.window, nullptr, TRUE);
        UpdateWindow(s_cal.window);
    }
    return 0;
}

int CalStepMonth(HWND window, int code)
{
    (void)window;
    // Worked out in locals, so that a refused step leaves the state untouched: 112 in January 2024
    // gives December 2023, while 112 in January 1583 gives 1582 and the calendar stays where it
    // is. Any code but 112 and 113 just refills the month.
    int year = s_cal.year, month = s_cal.month + (code == CAL_BACK_CODE ? -1 : code == CAL_FORWARD_CODE ? 1 : 0);
    if (month < 1)
        month = 12, year--;
    if (month > 12)
        month = 1, year++;
    if (year >= CAL_FIRST_YEAR && year <= CAL_LAST_YEAR) // beyond them the weekday rule has no answer
        s_cal.year = year, s_cal.month = month;
    return CalFillMonth();
}

void CalPaintDays()
{
    bool relvan = ScrIsRelvan();
    DrwSetFontWeight(1, relvan ? 22 : 30, relvan ? 700 : 500);
    bool thisMonth = s_cal.year == s_cal.todayYear && s_cal.month == s_cal.todayMonth;
    char text[8];
    for (int day = 1; day <= s_cal.days; day++) {
        int k = day + s_cal.firstWeekday - 1;
        if (k < 1 || k > CAL_DAY_BUTTONS)
            continue;
        // The column decides the colour: k % 7 is 1 for Sundays and 0 for Saturdays. Today's
        // colour below takes precedence over both.
        int colour = k % 7 == 0 ? 5 : k % 7 == 1 ? 2 : 0;
        if (!relvan && thisMonth && day == s_cal.todayDay)
            colour = 6;
        // The 5 is the character width and s_cal.h the row pitch that CalOpen gives the slot; a
        // change there must be made here too, or the numbers leave their buttons. Button 9 of the
        // small calendar gets x = 16 * 5 + 16 = 96 and y = 15 * 14 + 12 = 222.
        int x = CalColumn(k) * 5 + 16, y = CalRow(k) * s_cal.h + 12;
        snprintf(text, sizeof text, "%2d", day);
        // A shadow one pixel to the right and below; it is drawn first so that the number itself
        // lies on top.
        DrwText(x + 6, y + 7, text, 8);
        DrwText(x + 5, y + 6, text, colour);
    }
}

// Closing: the owner first, so that the focus can go back to it; then the pick goes to the field or the
// active window.
static void CalOnClose()
{
    // A second close message finds no window and does nothing, so the date is not delivered twice.
    if (!s_cal.window)
        return;
    if (s_cal.owner)
        EnableWindow(s_cal.owner, TRUE);
    ScrClose(s_cal.slot);
    // The state is cleared before DestroyWindow, because that call sends messages to CalWndProc
    // while it runs; they then find neither a window nor a slot.
    HWND window = s_cal.window;
    s_cal.window = nullptr;
    s_cal.slot = -1;
    DestroyWindow(window);
    UnregisterClassA("CaleWindow", ScrInstance());

    bool report = s_cal.mode == CAL_MODE_FIELD || s_cal.mode == CAL_MODE_REPORT;
    // The remainders hold the text to ten characters, which with the terminator fill the 11 bytes
    // of pickedText.
    if (report && s_cal.picked)
        snprintf(s_cal.pickedText, sizeof s_cal.pickedText, "%04d/%02d/%02d", s_cal.pickedYear % 10000,
                 s_cal.pickedMonth % 100, s_cal.pickedDay % 100);
    HWND active = GetActiveWindow();
    if (!active || active == window)
        active = s_cal.owner;
    // The slot of the calling screen is made current first, because "/CUR" must mean the field the
    // calendar was opened for. The message goes last, when the field already holds the date.
    if (s_cal.mode == CAL_MODE_FIELD && s_cal.picked) {
        if (ScrSlotAt(s_ownerSlot) && ScrSlotAt(s_ownerSlot)->window)
            ScrSetCurrentSlot(s_ownerSlot);
        FldSetText("/CUR", s_cal.pickedText);
        CtlMarkChanged();
        if (active)
            SendMessageA(active, SCRM_DATESET, 0, 0);
    } else if (s_cal.mode == CAL_MODE_REPORT && active) {
        // Sent with or without a pick; the receiver can tell by CalGetPicked, which gives an empty
        // text when nothing was picked.
        SendMessageA(active, SCRM_CLOSED, 0, 0);
    }
}

// The code ranges do not overlap: 1 to 42 are days, 51 to 62 months (53 is March), 100 closes, 112
// and 113 step. Any other code commits the edit in progress.
static void CalOnCommand(HWND window, int code)
{
    if (code == CAL_CLOSE_CODE) {
        s_cal.picked = 0;
        SendMessageA(window, SCRM_CLOSE, 0, 0);
    } else if (code == CAL_BACK_CODE || code == CAL_FORWARD_CODE) {
        CalStepMonth(window, code);
    } else if (code > CAL_MONTH_CODE && code <= CAL_MONTH_CODE + 12) {
        s_cal.month = code - CAL_MONTH_CODE;
        CalFillMonth();
    } else if (code >= 1 && code <= CAL_DAY_BUTTONS) {
        int day = code - (s_cal.firstWeekday - 1);
        if (day < 1 || day > s_cal.days)
            return; // a button outside the month picks nothing
        s_cal.pickedYear = s_cal.year, s_cal.pickedMonth = s_cal.month, s_cal.pickedDay = day;
        // In the other modes the date is noted, but picked stays 0 and the calendar remains open.
        if (s_cal.mode == CAL_MODE_FIELD || s_cal.mode == CAL_MODE_REPORT) {
            s_cal.picked = 1;
            // SendMessage returns after CalOnClose has destroyed the window, so nothing after it
            // may use the handle.
            SendMessageA(window, SCRM_CLOSE, 0, 0);
        }
    } else {
        CtlCommitEdit();
    }
}

static void CalOnPaint(HWND window)
{
    DrwBeginPaint(window, s_cal.slot);
    if (s_cal.slot >= 0) {
        // The screen comes first, since the day numbers go on top of the buttons it draws.
        ScrPaint(window, s_cal.slot);
        CalPaintDays();
    }
    DrwEndPaint();
}

LRESULT CALLBACK CalWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        // Stored before CalFillMonth, which repaints at once, and CalOnPaint draws nothing without
        // a slot.
        s_cal.slot = (int)wparam;
        s_cal.picked = 0;
        CalFillMonth();
        s_cal.pickedText[0] = '\0';
        return 0;
    case WM_PAINT:
        CalOnPaint(window);
        return 0;
    case WM_MOUSEMOVE:
        ScrOnMouseMove(window, lparam);
        return 0;
    case WM_LBUTTONDOWN:
        ScrOnLButtonDown(window, lparam);
        return 0;
    case WM_LBUTTONUP:
        ScrOnLButtonUp(window, lparam);
        return 0;
    case SCRM_COMMAND:
        CalOnCommand(window, (int)wparam);
        return 0;
    case WM_SETFOCUS:
        ScrOnSetFocus();
        return 0;
    // WM_CLOSE must not reach DefWindowProcA, which would destroy the window without enabling the
    // owner or closing the slot.
    case SCRM_CLOSE:
    case WM_CLOSE:
        CalOnClose();
        return 0;
    case WM_HSCROLL:
        ScrBarOnHScroll(window, s_cal.slot, SB_HORZ, wparam, -1, 10, 1, 0, 0);
        return 0;
    case WM_VSCROLL:
        ScrBarOnVScroll(window, s_cal.slot, SB_VERT, wparam, -1, 10, 1, 0, 0);
        return 0;
    case WM_SIZE:
    case WM_MOVE:
        UpdateWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
