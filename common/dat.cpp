// Date and time texts and calendar arithmetic.
#include "common/dat.h"
#include "common/str.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

// Converts between fixed-width date texts and year, month and day numbers, and does calendar
// arithmetic on the numbers. DatPart cuts a text into parts and DatFormat writes parts back.
// Adding days and counting days both walk one day at a time through DatNextDay, so their cost
// grows with the distance. The only shared data are constant tables.
static const char *const WEEKDAY_NAMES[7] = {"日", "月", "火", "水", "木", "金", "土"};
static const int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int DAT_MAX_STEPS = 30000; // DatDaysBetween gives up here

static void DatFormat(char *dest, int year, int month, int day)
{
    snprintf(dest, DAT_TEXT_SIZE, "%04d/%02d/%02d", year, month, day);
}

void DatToday(char *dest)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    DatFormat(dest, now.wYear, now.wMonth, now.wDay);
}

void DatNowTime(char *dest)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    snprintf(dest, 6, "%02d:%02d", now.wHour, now.wMinute);
}

int DatPart(const char *date, int type)
{
    switch (type) {
    case 1:
        return StrMidInt(date, 1, 4);
    case 2:
        return StrMidInt(date, 6, 2);
    case 3:
        return StrMidInt(date, 9, 2);
    default:
        return 0;
    }
}

// Reads texts laid out like "PM 01:30". The hour comes back as written, so this one gives 2 for
// type 1 and 1 for type 2, not 13.
int DatAmPmPart(const char *text, int type)
{
    switch (type) {
    case 1:
        return strncmp(text, "AM", 2) == 0 ? 1 : strncmp(text, "PM", 2) == 0 ? 2 : 0;
    case 2:
        return StrMidInt(text, 4, 2);
    case 3:
        return StrMidInt(text, 7, 2);
    default:
        return 0;
    }
}

int DatWeekday(char *dest, int year, int month, int day)
{
    dest[0] = '\0';
    if (DatCompare(year, month, day, 1582, 10, 15) < 0)
        return -1;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. 2024/01/01 becomes month 13 of 2023: 2549 % 7 = 1, Monday,
    // returned as 2.
    int y = year, m = month;
    if (m < 3) {
        m += 12;
        y--;
    }
    int h = (day + (13 * m + 8) / 5 + y + y / 4 - y / 100 + y / 400) % 7;
    h = (h + 7) % 7; // a malformed month must not index before the table
    strcpy(dest, WEEKDAY_NAMES[h]);
    return h + 1;
}

int DatIsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Months outside 1..12 are not in the table; they count 31 days so that a walk still ends.
int DatDaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 31;
    return (month == 2 && DatIsLeap(year)) ? 29 : DAYS_IN_MONTH[month - 1];
}

// Zero padding makes text order equal date order, so only the sign of the result matters. This
// holds while the year fits four digits and the others two.
int DatCompare(int yearA, int monthA, int dayA, int yearB, int monthB, int dayB)
{
    char a[DAT_TEXT_SIZE], b[DAT_TEXT_SIZE];
    DatFormat(a, yearA, monthA, dayA);
    DatFormat(b, yearB, monthB, dayB);
    return strcmp(a, b);
}

static void DatNextDay(int &year, int &month, int &day)
{
    if (++day > DatDaysInMonth(year, month)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            year++;
        }
    }
}

// Zero or negative days leave the date unchanged. The parts are read before dest is written.
int DatAddDays(char *dest, const char *date, int days)
{
    int year = DatPart(date, 1), month = DatPart(date, 2), day = DatPart(date, 3);
    for (int i = 0; i < days; i++)
        DatNextDay(year, month, day);
    DatFormat(dest, year, month, day);
    return 0;
}

int DatDaysBetween(const char *dateA, const char *dateB)
{
    int year = DatPart(dateA, 1), month = DatPart(dateA, 2), day = DatPart(dateA, 3);
    int yearB = DatPart(dateB, 1), monthB = DatPart(dateB, 2), dayB = DatPart(dateB, 3);
    // A start day past its month's end moves to the first of the next month, so 2023/02/31 to
    // 2023/03/01 counts 0 days, not 1.
    if (day > DatDaysInMonth(year, month)) {
        day = DatDaysInMonth(year, month);
        DatNextDay(year, month, day);
    }
    for (int steps = 0; steps < DAT_MAX_STEPS; steps++) {
        // Testing for "not after" instead of equality also ends the walk when B is no real day,
        // such as 02/31.
        if (DatCompare(yearB, monthB, dayB, year, month, day) <= 0)
            return steps;
        DatNextDay(year, month, day);
    }
    return -1;
}

int DatAge(int year, int month, int day, int referenceYear)
{
    if (year <= 0 || month <= 0 || day <= 0)
        return 0;
    // A positive referenceYear means the age on 1 April of that year; otherwise today counts. For
    // 2020, a birth on 2000/04/01 gives 20 and one on 2000/04/02 gives 19.
    int refYear = referenceYear, refMonth = 4, refDay = 1;
    if (referenceYear <= 0) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        refYear = now.wYear;
        refMonth = now.wMonth;
        refDay = now.wDay;
    }
    int age = refYear - year - 1;
    if (month < refMonth || (month == refMonth && refDay >= day))
        age++;
    return age;
}
