// Dates "YYYY/MM/DD" and times "HH:MM" in local time; Gregorian calendar. Destinations of dates hold at
// least 11 bytes, of times 6.
#pragma once

constexpr int DAT_TEXT_SIZE = 11; // "%04d/%02d/%02d" and its zero

void DatToday(char *dest);
void DatNowTime(char *dest);
// type 1 year, 2 month, 3 day; 0 for other types.
int DatPart(const char *date, int type);
int DatAmPmPart(const char *text, int type);
// 1 (Sunday) .. 7 with the weekday name in dest (3 bytes); -1 and "" before 1582-10-15.
int DatWeekday(char *dest, int year, int month, int day);
int DatIsLeap(int year);
int DatDaysInMonth(int year, int month);
int DatCompare(int yearA, int monthA, int dayA, int yearB, int monthB, int dayB);
int DatAddDays(char *dest, const char *date, int days);
// Days from A to B; 0 when B is not after A; -1 when B is 30000 or more days after A.
int DatDaysBetween(const char *dateA, const char *dateB);
int DatAge(int year, int month, int day, int referenceYear);
