// Comma tokenizer: fields, quotes, line ends, limits and independent instances.
#include "common/csv.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Checks the comma tokenizer, which hands out one field per call and keeps its place in the line
// between calls, so a caller passes the same line until a negative result. Fields gathers a whole
// line into Field records for the table-driven and field-limit tests; the others call the
// tokenizer directly to see its state after a cut, a reset or interleaved use.
struct Field {
    std::string text;
    // Byte offset at which the next field starts, or negative when the line is done: in "a,b,c"
    // the 'a' gives 2 and the 'b' 4.
    int result;
};

// Every field of a line with the result that came with it.
static std::vector<Field> Fields(const char *line, int maximum = 100)
{
    std::vector<Field> fields;
    char dest[2048];
    // The position is shared by all callers of CsvNextField, so one left over from another test
    // would start this line in its middle.
    CsvReset();
    // The guard ends the loop even if no negative result ever comes; it lies above the 1000-field
    // limit tested below.
    for (int guard = 0; guard < 2000; guard++) {
        int r = CsvNextField(dest, maximum, line);
        fields.push_back({dest, r});
        if (r < 0)
            break;
    }
    return fields;
}

TEST(CsvNextField, SplitsLinesAsTheReadersExpect)
{
    // Offsets count bytes, quotes included: "x,y" in quotes plus its comma gives 6, and the
    // two-byte 表 plus a comma gives 3.
    struct {
        const char *line;
        std::vector<Field> fields;
    } cases[] = {
        {"a,b,c\n", {{"a", 2}, {"b", 4}, {"c", -1}}},
        {"\"x,y\",z", {{"x,y", 6}, {"z", -1}}},
        {"a,,b", {{"a", 2}, {"", 3}, {"b", -1}}},
        {"a,b,\r\n", {{"a", 2}, {"b", 4}, {"", -1}}},
        {"", {{"", -1}}},
        {"\"a\"\"b,c\"", {{"ab", 6}, {"c", -1}}},
        {"表,ソ", {{"表", 3}, {"ソ", -1}}},
        // A CR ends the line only before the line end; elsewhere it stays in its field, never joining two.
        {"12\r13,x\r\n", {{"12\r13", 6}, {"x", -1}}},
        {"\"1\r,2\",3", {{"1\r,2", 7}, {"3", -1}}},
        {"a\r\r\n", {{"a", -1}}},
        {"a\r", {{"a", -1}}},
        {"\r,b", {{"\r", 2}, {"b", -1}}},
    };
    for (auto &c : cases) {
        auto got = Fields(c.line);
        // Stops the test on a count mismatch, as the loop below indexes both vectors by the size
        // of one.
        ASSERT_EQ(got.size(), c.fields.size()) << c.line;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].text, c.fields[i].text) << c.line << " field " << i;
            EXPECT_EQ(got[i].result, c.fields[i].result) << c.line << " field " << i;
        }
    }
}

TEST(CsvNextField, OverlongFieldCutsAndResets)
{
    char dest[8];
    CsvReset();
    EXPECT_EQ(CsvNextField(dest, 3, "abcd,e"), -2);
    EXPECT_STREQ(dest, "abc");
    EXPECT_EQ(CsvNextField(dest, 3, "abc,e"), 4); // starts again at the first byte
    EXPECT_STREQ(dest, "abc");
    // The call before left the position at 4, beyond the end of "xy".
    EXPECT_EQ(CsvNextField(dest, -1, "ignored"), 0); // maximum -1 resets
    EXPECT_EQ(CsvNextField(dest, 3, "xy"), -1);
    EXPECT_STREQ(dest, "xy");
}

TEST(CsvNextField, StopsAtTheFieldLimit)
{
    std::string line;
    for (int i = 1; i <= 1001; i++)
        line += std::to_string(i) + (i < 1001 ? "," : "");
    auto got = Fields(line.c_str());
    // The field 1001 is dropped, and the 1000th reports -1 like an ordinary last field.
    ASSERT_EQ(got.size(), 1000u);
    EXPECT_EQ(got.back().text, "1000");
    EXPECT_EQ(got.back().result, -1);
}

TEST(CsvNextField, InstancesDoNotDisturbEachOther)
{
    CsvScanner own;
    char a[16], b[16];
    CsvReset();
    EXPECT_GT(CsvNextFieldOn(own, a, 15, "1,2"), 0);
    // With a shared position this call would start at offset 2 and give "y" with -1.
    EXPECT_GT(CsvNextField(b, 15, "x,y"), 0);
    EXPECT_EQ(CsvNextFieldOn(own, a, 15, "1,2"), -1);
    EXPECT_STREQ(a, "2");
    EXPECT_EQ(CsvNextField(b, 15, "x,y"), -1);
    EXPECT_STREQ(b, "y");
}
