// Today's date as display text, with the era looked up in an era table.
#include "db/dat_era.h"
#include "tests/db/db_test_util.h"
#include <windows.h>
#include <cstdio>
#include <string>

// Stores one era row for the current year, then compares DatTodayText for several types with texts
// built here from the same local date. Expected texts are formatted independently of the table, so
// a wrong lookup shows as a mismatch.
TEST_P(DbKindTest, TodayTextTakesTheEraFromTheTable)
{
    Write("ERA.SPC", "FIELD\n"
                     "\"西暦\",\"int\",\"SEIREKI\",0,0,0,\"\",4\n"
                     "\"元号\",\"char*\",\"GENGO\",8,0,0,\"\",8\n"
                     "\"和暦\",\"int\",\"WAREKI\",0,0,0,\"\",2\n"
                     "INDEX\n\"SEIREKI\",\"\"\nEND\n");
    SYSTEMTIME now;
    GetLocalTime(&now);
    int h = Open("ERA");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Sql("delete from ERA", 0), 0) << DbBoxes(); // the server keeps its tables between runs
    char row[128];
    // Values follow the FIELD order above: year, era name, year within the era. Subtracting 2018
    // makes 2019 year 1, so 2025 stores 7.
    snprintf(row, sizeof row, "insert into ERA values (%d,'令和',%d)", now.wYear, now.wYear - 2018);
    ASSERT_EQ(Sql(row, 0), 0) << DbBoxes();

    char western[64], era[64], noEra[64], slashes[32];
    // %2d pads with a space, not a zero: 5 March 2025 gives "2025年 3月 5日".
    snprintf(western, sizeof western, "%04d年%2d月%2d日", now.wYear, now.wMonth, now.wDay);
    snprintf(era, sizeof era, "令和%2d年%2d月%2d日", now.wYear - 2018, now.wMonth, now.wDay);
    snprintf(noEra, sizeof noEra, " 0年%2d月%2d日", now.wMonth, now.wDay); // no table: no name, year 0
    snprintf(slashes, sizeof slashes, "%04d/%2d/%2d", now.wYear, now.wMonth, now.wDay);
    struct {
        int table, type;
        std::string text;
    } cases[] = {
        {h, 1, western},
        {h, 2, era},
        {h, 3, std::string(western) + " (" + era + ")"},
        {h, 4, std::string(era) + " (" + western + ")"},
        {h, 9, slashes},
        {-1, 2, noEra},
    };
    for (auto &c : cases) {
        char text[DAT_DISPLAY_SIZE];
        EXPECT_EQ(DatTodayText(c.table, c.type, text), 0);
        EXPECT_EQ(std::string(text), c.text) << c.type;
    }
    // Checked after the loop, so the case with table -1 must also pass without a message box.
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);
}
