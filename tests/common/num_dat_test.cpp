// Number texts, cell symbols, rounding and date arithmetic, from tables of cases.
#include "common/dat.h"
#include "common/num.h"
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>

// Ties go towards positive infinity, not away from zero: 2.5 gives 3 while -2.5 gives -2. Negative
// decimals round left of the point, so 1234.5 with -1 gives 1230.
TEST(Num, RoundsHalfUp)
{
    struct {
        double value;
        int decimals;
        double result;
    } cases[] = {{2.345, 2, 2.35}, {-2.5, 0, -2}, {2.5, 0, 3}, {-2.51, 0, -3}, {1234.5, -1, 1230}, {0.0, 3, 0}};
    for (auto c : cases)
        EXPECT_NEAR(NumRound(c.value, c.decimals), c.result, 1e-9) << c.value << " " << c.decimals;
}

// Widths count bytes, so a full-width sign takes two columns: code -1 in width 3 is one blank and
// ＊. A number too long for its width becomes asterisks across that width, as 12345 in 3 does.
TEST(Num, CellTexts)
{
    // Negative doubles are told apart by their whole part: -1.5 shows ＊, -2.9 shows － and -0.5
    // shows blanks, while -3 is printed as a number. The std::string members copy each text before
    // the next call runs.
    struct {
        std::string got, want;
    } cases[] = {
        {NumCodeText(-1, 3), " ＊"},
        {NumCodeText(-2, 2), "－"},
        {NumCodeText(12345, 3), "***"},
        {NumCodeText(42, 4), "  42"},
        {NumIntText(9999, 4), "  －"},
        {NumIntText(-17, 5), "  -17"},
        {NumDoubleText(-1.5, 4, 1), "  ＊"},
        {NumDoubleText(-2.9, 3, 0), " －"},
        {NumDoubleText(-0.5, 3, 1), "   "},
        {NumDoubleText(-3, 5, 1), " -3.0"},
        {NumDoubleText(12.345, 6, 2), " 12.35"},
        {NumDoubleText(123456.0, 4, 1), "****"},
        {strlen(NumIntText(1, 100000)) == 1023 ? "ok" : "overrun", "ok"},
        {NumThousands(-1234567), "-1,234,567"},
        {NumThousands(123), "123"},
        {NumThousands(999.6), "1,000"},
        {NumThousands(1e300), std::string(55, '*')},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.got, c.want);
}

// The type decides what a symbol means: － is -2 for 't' and 'h', 9999 for 'j', 0 for '-' and no
// symbol for 'q'.
TEST(Num, ParsesCellSymbols)
{
    struct {
        char type;
        const char *text;
        int value;
    } cases[] = {{'t', "＊", -1},           {'t', "－", -2}, {'t', "x", NUM_NO_SYMBOL},
                 {'h', " － ", -2},         {'h', "＊", -1}, {'h', "x", NUM_NO_SYMBOL},
                 {'j', "－", 9999},         {'-', "－", 0},  {'b', "  ", 0},
                 {'b', "1", NUM_NO_SYMBOL}, {'f', "○", 0},   {'f', " × ", -1},
                 {'q', "－", NUM_NO_SYMBOL}};
    for (auto c : cases)
        EXPECT_EQ(NumParseCell(c.type, c.text), c.value) << c.type << " '" << c.text << "'";
    // The text has to be one symbol; a repeated one is not read as its first.
    EXPECT_EQ(NumSymbolCode("＊＊"), NUM_NO_SYMBOL);
}

TEST(Num, TruncatesAndMeasuresSpread)
{
    RecorderClear();
    // Truncation goes towards zero, so -3.999 gives -3 where a floor would give -4.
    EXPECT_DOUBLE_EQ(NumTruncDecimals(3.14159, 2), 3.14);
    EXPECT_DOUBLE_EQ(NumTruncDecimals(-3.999, 0), -3);
    // More than three decimals are refused with -1 and an error box. The box matters, because -1
    // can also be a proper result.
    EXPECT_EQ(NumTruncDecimals(1.0, 5), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_ERROR);
    EXPECT_EQ(RecorderBoxes()[0].text, "少数以下は３桁まで");
    // The arguments are count, sum and sum of squares: 30/4 - (10/4)² = 1.25, divided by the count
    // and not by the count less one.
    EXPECT_DOUBLE_EQ(NumStdDev(4, 10, 30), sqrt(1.25));
    EXPECT_EQ(NumStdDev(0, 1, 1), -1);
}

TEST(Dat, PartsAndWeekdays)
{
    EXPECT_EQ(DatPart("2024/03/05", 1), 2024);
    EXPECT_EQ(DatPart("2024/03/05", 2), 3);
    EXPECT_EQ(DatPart("2024/03/05", 3), 5);
    EXPECT_EQ(DatPart("2024/03/05", 4), 0);
    EXPECT_EQ(DatPart("xx", 3), 0); // a malformed date reads as zeros
    EXPECT_EQ(DatAmPmPart("PM 07:45", 1), 2);
    EXPECT_EQ(DatAmPmPart("PM 07:45", 2), 7);
    EXPECT_EQ(DatAmPmPart("PM 07:45", 3), 45);
    EXPECT_EQ(DatAmPmPart("xx", 1), 0);

    // Weekdays run from 1 for Sunday. The day before 1582/10/15 gives -1 and an empty name.
    struct {
        int y, m, d, result;
        const char *name;
    } cases[] = {{2024, 1, 1, 2, "月"},  {1582, 10, 15, 6, "金"}, {1582, 10, 14, -1, ""},
                 {2000, 2, 29, 3, "火"}, {2026, 12, 14, 2, "月"}, {2026, 13, -400, -1, ""}};
    for (auto c : cases) {
        // One double-byte character and its terminator need three bytes. The "?" shows that the
        // name is emptied on failure too.
        char name[4] = "?";
        int got = DatWeekday(name, c.y, c.m, c.d);
        if (c.m == 13) { // malformed: any weekday, but never outside the table
            EXPECT_GE(got, 1);
            EXPECT_LE(got, 7);
            continue;
        }
        EXPECT_EQ(got, c.result) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_STREQ(name, c.name);
    }
}

TEST(Dat, CalendarArithmetic)
{
    struct {
        int year, leap;
    } leaps[] = {{2024, 1}, {1900, 0}, {2000, 1}, {2023, 0}};
    for (auto l : leaps)
        EXPECT_EQ(DatIsLeap(l.year), l.leap) << l.year;
    EXPECT_EQ(DatDaysInMonth(2024, 2), 29);
    EXPECT_EQ(DatDaysInMonth(2023, 2), 28);
    // A month outside the year falls back to 31 days.
    EXPECT_EQ(DatDaysInMonth(2023, 13), 31);

    // Zero and negative counts leave the date as it is and still return 0, so nothing is
    // subtracted.
    struct {
        const char *date;
        int n;
        const char *result;
    } adds[] = {{"2024/02/28", 1, "2024/02/29"}, {"2023/02/28", 1, "2023/03/01"},  {"2024/12/31", 1, "2025/01/01"},
                {"2024/01/31", 0, "2024/01/31"}, {"2024/01/31", -5, "2024/01/31"}, {"2024/01/01", 366, "2025/01/01"}};
    for (auto a : adds) {
        char out[DAT_TEXT_SIZE];
        EXPECT_EQ(DatAddDays(out, a.date, a.n), 0);
        EXPECT_STREQ(out, a.result) << a.date << " + " << a.n;
    }

    // A reversed pair gives 0, just like equal dates. A span of 29999 days is still returned, but
    // the 36525 days of a century give -1.
    struct {
        const char *a, *b;
        int days;
    } betweens[] = {{"2024/02/28", "2024/03/01", 2},  {"2024/02/28", "2024/02/28", 0},
                    {"2024/03/01", "2024/02/28", 0},  {"2024/01/01", "2025/01/01", 366},
                    {"2000/01/01", "2100/01/01", -1}, {"2000/01/01", "2082/02/18", 29999},
                    {"2023/02/30", "2023/03/02", 1}};
    for (auto b : betweens)
        EXPECT_EQ(DatDaysBetween(b.a, b.b), b.days) << b.a << " -> " << b.b;

    EXPECT_LT(DatCompare(2024, 1, 2, 2024, 1, 10), 0);
    EXPECT_EQ(DatCompare(2024, 1, 2, 2024, 1, 2), 0);
    // The age is the one reached on 1 April of the given year: born on 2 April 2000 is still 9 in
    // 2010. A birth year of 0 gives 0.
    EXPECT_EQ(DatAge(2000, 4, 2, 2010), 9);
    EXPECT_EQ(DatAge(2000, 4, 1, 2010), 10);
    EXPECT_EQ(DatAge(0, 4, 1, 2010), 0);
}

TEST(Dat, TodayAndNowHaveTheirForms)
{
    // Five characters and the terminator fill now exactly. Only the form is checked, since the
    // values follow the clock.
    char today[DAT_TEXT_SIZE], now[6];
    DatToday(today);
    DatNowTime(now);
    ASSERT_EQ(strlen(today), 10u);
    EXPECT_EQ(today[4], '/');
    EXPECT_EQ(today[7], '/');
    ASSERT_EQ(strlen(now), 5u);
    EXPECT_EQ(now[2], ':');
}

// Whole numbers within -32768..32767 get 3, wider ones 6 up to 2147483647, and decimals or
// anything beyond get 4. Note that -2147483648 already counts as beyond.
TEST(NumColumnType, SmallestTypeForTheRange)
{
    struct {
        double minimum, maximum;
        int decimals, type;
    } cases[] = {{0, 40000, 0, 6},        {-5, 5, 1, 4},           {-32768, 32767, 0, 3},   {-32769, 0, 0, 6},
                 {0, 2147483647.0, 0, 6}, {0, 2147483648.0, 0, 4}, {-2147483648.0, 0, 0, 4}};
    for (auto c : cases)
        EXPECT_EQ(NumColumnType(c.minimum, c.maximum, c.decimals), c.type) << c.minimum << " " << c.maximum;
}
