// A row of many text columns of Japanese text, rewritten in place through the cursor: the shape of the
// screen definition rows.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <string>

// Writes a row with 22 text columns, then three times finds it by key, changes three fields,
// rewrites it and checks it through a newly opened handle. The reopening makes the check read the
// database and not the record buffer. TXT22 is set only once, so it shows that a rewrite keeps the
// columns it did not change.
TEST_P(DbKindTest, WideRowsAreRewrittenInPlace)
{
    std::string spc = "FIELD\n\"コード\",\"char*\",\"SCRCODE\",3,0,0,\"\",3\n";
    for (int i = 1; i <= 22; i++)
        spc += "\"項目" + std::to_string(i) + "\",\"char*\",\"TXT" + std::to_string(i) + "\"," +
               std::to_string(i % 3 == 0 ? 200 : 60) + ",0,0,\"\",40\n";
    spc +=
        "\"キー\",\"char\",\"FKEY\",0,16,0,\"\",1\n\"数\",\"int\",\"NUM\",0,0,0,\"\",4\nINDEX\n\"SCRCODE\",\"\"\nEND\n";
    Write("WIDE.SPC", spc);
    int h = Open("WIDE");
    ASSERT_GT(h, 0) << DbBoxes();
    // The set-up does not drop WIDE on the server, so rows of an earlier run could still be there.
    ASSERT_EQ(Sql("delete from WIDE", 0), 0) << DbBoxes();
    db_clear(h);
    db_setstr(h, "SCRCODE", "M01");
    for (int i = 1; i <= 22; i++)
        db_setstr(h, ("TXT" + std::to_string(i)).c_str(), "表ソ能の画面定義");
    ASSERT_EQ(db_write(h), 0) << DbBoxes();
    db_close(h);

    for (int round = 0; round < 3; round++) {
        h = Open("WIDE");
        ASSERT_GT(h, 0) << DbBoxes();
        ASSERT_EQ(db_search(h, "M01", "SCRCODE"), 0) << DbBoxes();
        // 52, 53 and 54 bytes in the three rounds, so the two-byte character at the end starts one
        // byte later each time.
        std::string text = std::string(50 + round, 'x') + "表";
        db_setstr(h, "TXT3", text.c_str());
        db_setchrn(h, "FKEY", 2, '1');
        db_setint(h, "NUM", round);
        ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
        db_close(h);
        h = Open("WIDE");
        ASSERT_EQ(db_search(h, "M01", "SCRCODE"), 0) << DbBoxes();
        EXPECT_EQ(std::string(db_getstr(h, "TXT3")), text);
        EXPECT_EQ(std::string(db_getstr(h, "TXT22")), "表ソ能の画面定義");
        EXPECT_EQ(db_getint(h, "NUM"), round);
        db_close(h);
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}
