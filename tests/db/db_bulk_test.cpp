// Bulk inserts on every kind: hard texts read back on another connection as one-row prepared inserts write
// them, and a failed statement that leaves nothing of the transaction.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct BulkRows {
    std::vector<std::vector<std::string>> rows;
    static const char *Value(void *context, size_t row, size_t column)
    {
        return ((BulkRows *)context)->rows[row][column].c_str();
    }
};

const char *const BULK_COLUMNS[] = {"K", "V", "P"};
const int BULK_TYPES[] = {DB_TEXT, DB_TEXT, DB_TEXT};
} // namespace

// Rows of every hard text (P a char(5)), more than one statement carries.
static BulkRows HardRows(int kind)
{
    std::string longKanji, longMarks;
    for (int i = 0; i < 150; i++)
        longKanji += "能a", longMarks += i % 2 ? "\\\"" : "(,)";
    const std::vector<std::string> texts = {"",        "NULL",      "null",        "a\"b",  "\"",
                                            "\"\"",    "it's",      "\\",          "a\\b",  "\\\"",
                                            "x,y",     ",",         "(p)",         ")",     "(",
                                            "{b}",     "}",         "[1]",         " lead", "trail ",
                                            " ",       "tab\there", "line\nbreak", "cr\r",  "\x01\x1f",
                                            "\x7f",    "能力表示",  "ソ",          "ｶﾅ",    "問1,「はい」",
                                            longKanji, longMarks},
                                   shorts = {"", "ab", "ｶﾅ", "a\"", " ", "能力"};
    BulkRows b;
    size_t count = db_bulkrows(kind, 3) + texts.size() + 5;
    for (size_t r = 0; r < count; r++) {
        char key[8];
        snprintf(key, sizeof key, "%06d", (int)r);
        b.rows.push_back({key, texts[r % texts.size()], shorts[r % shorts.size()]});
    }
    return b;
}

TEST_P(DbKindTest, ABulkInsertWritesHardTextsAsSingleInsertsDo)
{
    for (const char *t : {"BULK_A", "BULK_B"}) {
        Sql(std::string("drop table if exists ") + t);
        ASSERT_EQ(Sql(std::string("create table ") + t + " (K varchar(6) primary key, V varchar(400), P char(5))"), 0)
            << DbBoxes();
    }
    BulkRows b = HardRows(kind());
    int h = db_connect("", db, "BULK_A", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(db_beginbulk(h), 0);
    ASSERT_EQ(db_insertmany(h, "BULK_A", BULK_COLUMNS, BULK_TYPES, 3, b.rows.size(), BulkRows::Value, &b), 0)
        << DbBoxes();
    ASSERT_EQ(db_commit(h), 0) << DbBoxes();
    int one = db_prepare(h, "insert into BULK_B (K,V,P) values (?,?,?)");
    ASSERT_GT(one, 0) << DbBoxes();
    for (const auto &row : b.rows) {
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(db_setparam(one, c + 1, DB_TEXT, row[c].c_str()), 0);
        ASSERT_EQ(db_runprep(one), 0) << DbBoxes();
    }
    db_disconn(h);

    std::string bulk = Raw("select K,V,P from BULK_A order by K");
    EXPECT_EQ(bulk, Raw("select K,V,P from BULK_B order by K"));
    EXPECT_EQ(Raw("select count(*) from BULK_A"), std::to_string(b.rows.size()) + ",;");
    // Not both wrong alike: an empty text stays empty (not NULL), the char(5) padded where the kind pads.
    const char *padded = kind() == DB_KIND_SERVER ? "ab   " : "ab";
    EXPECT_EQ(Raw("select V from BULK_A where K='000000'"), ",;");
    EXPECT_EQ(Raw("select V,P from BULK_A where K='000001'"), std::string("NULL,") + padded + ",;");
    EXPECT_EQ(Raw("select V from BULK_A where K='000029'"), "問1,「はい」,;");
}

// A statement refused part-way (a key given twice, in a later statement): the insert says so and the commit
// keeps nothing.
TEST_P(DbKindTest, ABulkInsertRefusedPartWayKeepsNothing)
{
    Sql("drop table if exists BULK_A");
    ASSERT_EQ(Sql("create table BULK_A (K varchar(6) primary key, V varchar(400), P char(5))"), 0) << DbBoxes();
    BulkRows b = HardRows(kind());
    b.rows.back()[0] = b.rows.front()[0];
    int h = db_connect("", db, "BULK_A", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(db_beginbulk(h), 0);
    RecorderClear();
    EXPECT_EQ(db_insertmany(h, "BULK_A", BULK_COLUMNS, BULK_TYPES, 3, b.rows.size(), BulkRows::Value, &b), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(db_commit(h), -1);
    db_disconn(h);
    EXPECT_EQ(Raw("select count(*) from BULK_A"), "0,;");
}
