// The calendar window CaleWindow: a month of day buttons in a screen slot of its own, opened for a field
// whose candidate text is "CALENDAR"; registered and created at each open, destroyed at each close.
#pragma once
#include <windows.h>

// Calendar modes: pick into the current field, report to the active window; other values only show.
enum { CAL_MODE_FIELD = 1, CAL_MODE_REPORT = 3 };
constexpr int CAL_CALLER_KEY = 99;
constexpr int CAL_CLOSE_CODE = 100, CAL_BACK_CODE = 112, CAL_FORWARD_CODE = 113, CAL_MONTH_CODE = 50;
constexpr int CAL_DAY_BUTTONS = 42; // six weeks of seven days

// Opens the calendar; 0 when it is shown, -1 when the screen could not be opened (after ScrOpen's message;
// the owner is enabled again and the window released).
int CalOpen(int mode);
// Registers the class and creates its hidden popup; the window, or nullptr when registration fails.
HWND CalRegister(HWND window);
// Texts and colours of the shown month's buttons; the focus name follows today's day.
int CalFillMonth();
// 112 one month back, 113 one forward, across years; then CalFillMonth.
int CalStepMonth(HWND window, int code);
// The day numbers over the day buttons, inside a begun paint.
void CalPaintDays();
LRESULT CALLBACK CalWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The picked date "YYYY/MM/DD", empty when none was picked; dest holds at least 11 bytes.
char *CalGetPicked(char *dest);

// State read by tests and the screens that show the calendar.
struct CalState {
    int mode;
    int todayYear, todayMonth, todayDay;
    int year, month;  // the month on display
    int firstWeekday; // of the 1st, 1 Sunday .. 7 Saturday
    int days;
    int picked, pickedYear, pickedMonth, pickedDay;
    char pickedText[11];
    HWND owner;
    int slot;
    HWND window;
    char focusName[16];
    int w, h, firstRow; // cell width (columns), cell height (pixels), first row
};
const CalState &CalGetState();
