// The SQL text pieces callers outside the layer use: quoted names, escaped values and key conditions.
#include "db/db.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(DbSqlTest, KeyConditionsQuoteTheColumnAndEscapeTheValue)
{
    struct {
        int kind;
        const char *table, *column, *value, *condition;
    } cases[] = {
        {DB_KIND_JET, nullptr, "SCRCODE", "A01", "\"SCRCODE\"='A01'"},
        {DB_KIND_SERVER, nullptr, "SCRCODE", "A01", "\"scrcode\"='A01'"},          // a server's names are folded
        {DB_KIND_JET, nullptr, "ＯＣＲコード", "0001", "\"ＯＣＲコード\"='0001'"}, // two-byte names stay whole
        {DB_KIND_JET, nullptr, "SCRCODE", "x' or '1'='1", "\"SCRCODE\"='x'' or ''1''=''1'"},
        {DB_KIND_JET, nullptr, "a\"b", "", "\"a\"\"b\"=''"},
        {DB_KIND_SERVER, "DATA", "KBN", "1", "\"data\".\"kbn\"='1'"}, // named by its table
        {DB_KIND_JET, "表", "区分", "'", "\"表\".\"区分\"=''''"},
    };
    for (auto c : cases) {
        char condition[128];
        int rc = c.table ? DbTableKeyCondition(condition, sizeof condition, c.kind, c.table, c.column, c.value)
                         : DbKeyCondition(condition, sizeof condition, c.kind, c.column, c.value);
        ASSERT_EQ(rc, 0) << c.condition;
        EXPECT_STREQ(condition, c.condition);
    }
}

TEST(DbSqlTest, RefusedNamesAndShortBuffersLeaveNothingHalfWritten)
{
    char small[12] = "unchanged";
    EXPECT_EQ(DbKeyCondition(small, sizeof small, DB_KIND_JET, "SCRCODE", "A01"), -1); // 16 bytes needed
    EXPECT_STREQ(small, "");
    char condition[64] = "unchanged";
    EXPECT_EQ(DbKeyCondition(condition, sizeof condition, DB_KIND_JET, "", "A01"), -1);
    EXPECT_STREQ(condition, "");
    EXPECT_EQ(DbKeyCondition(condition, sizeof condition, DB_KIND_JET, "A\tB", "A01"), -1);
    char literal[4];
    EXPECT_EQ(DbEscapeLiteral(literal, sizeof literal, "a'b"), -1); // "a''b" needs five bytes
    EXPECT_STREQ(literal, "");
}

// A lead byte without its trail must not take the quote after it into a character: the quote would end
// the literal (or the name) where the text converted for the driver does not.
TEST(DbSqlTest, ALoneLeadByteCannotSwallowAQuote)
{
    const struct {
        const char *value, *escaped;
    } literals[] = {{"\x81' or '1'='1", "'' or ''1''=''1"}, {"ab\x81", "ab"}, {"\x95\\'", "\x95\\''"}};
    for (const auto &l : literals) {
        char out[64];
        ASSERT_EQ(DbEscapeLiteral(out, sizeof out, l.value), 0);
        EXPECT_STREQ(out, l.escaped) << l.value;
    }
    char name[64] = "unchanged";
    EXPECT_EQ(DbQuoteIdent(name, sizeof name, DB_KIND_JET, "A\x81\"B"), -1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(DbQuoteIdent(name, sizeof name, DB_KIND_JET, "A\x81"), -1);
    ASSERT_EQ(DbQuoteIdent(name, sizeof name, DB_KIND_JET, "表"), 0); // 0x95 0x5C: a pair
    EXPECT_STREQ(name, "\"表\"");
}
