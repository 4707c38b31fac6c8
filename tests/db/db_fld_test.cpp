// Fields by name on a definition slot (no database needed): getters and setters of every type and of
// other types, element names, texts, range checks, metadata and record copies.
#include "common/str.h"
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <cstring>
#include <string>

static const char *FIELDS_SPC = "FIELD\n"
                                "\"名\",\"char*\",\"NAME\",5,0,0,\"K\",12\n"
                                "\"短\",\"int\",\"S\",0,0,0,\"\",6\n"
                                "\"長\",\"long\",\"L\",0,0,0,\"\",9\n"
                                "\"率\",\"double\",\"D\",0,0,0,\"\",8\n"
                                "\"字\",\"char\",\"C\",0,0,0,\"\",1\n"
                                "\"問\",\"int\",\"Q\",0,121,0,\"\",3\n"
                                "END\n";

class DbFldTest : public DbTest
{
  protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Write("F.SPC", FIELDS_SPC);
        h = SqlTblSet("", "F");
        ASSERT_GT(h, 0) << DbBoxes();
        StrCopy(g_dbSlots[h].table, DB_NAME_SIZE, "F");
    }
    int h = -1;
};

TEST_F(DbFldTest, GettersAndSettersByType)
{
    db_setlong(h, "L", 100000);
    EXPECT_EQ(db_getint(h, "L"), 100000); // a 32-bit field is read whole
    db_setint(h, "S", -5);
    EXPECT_EQ(db_getint(h, "S"), -5);
    EXPECT_EQ(db_getlong(h, "S"), -5);
    db_setdbl(h, "D", 2.75);
    EXPECT_DOUBLE_EQ(db_getdbl(h, "D"), 2.75);
    db_setchr(h, "C", 'x');
    EXPECT_EQ(db_getchr(h, "C"), 'x');
    EXPECT_STREQ(db_getstr(h, "C"), "x");

    // At most the width in bytes; a lead byte that would be cut in two is dropped.
    db_setstr(h, "NAME", "ABCDEFGHIJ");
    EXPECT_STREQ(db_getstr(h, "NAME"), "ABCDE");
    db_setstr(h, "NAME", "ABCD表");
    EXPECT_STREQ(db_getstr(h, "NAME"), "ABCD");
    db_setstr(h, "NAME", "ｱ表ソ");
    EXPECT_STREQ(db_getstr(h, "NAME"), "ｱ表ソ");

    // Elements: base + "%02d", from 100 on "%03d".
    db_setintn(h, "Q", 7, 70);
    db_setintn(h, "Q", 120, 1200);
    EXPECT_EQ(db_getint(h, "Q07"), 70);
    EXPECT_EQ(db_getintn(h, "Q", 120), 1200);
    EXPECT_EQ(db_fldidxn(h, "Q", 100), db_fldidxq(h, "Q100"));
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// A call of another type converts by the field's own type and stays inside its buffer: the guard bytes
// after each buffer are checked by filling the neighbours first.
TEST_F(DbFldTest, OtherTypesStayInsideTheBuffer)
{
    db_setlong(h, "S", 0x12345); // a 16-bit field keeps the low 16 bits
    EXPECT_EQ(db_getint(h, "S"), 0x2345);
    db_setdbl(h, "S", 7.9);
    EXPECT_EQ(db_getlong(h, "S"), 7);
    db_setdbl(h, "L", 123456.0);
    EXPECT_EQ(db_getlong(h, "L"), 123456);
    db_setlong(h, "C", 'Z');
    EXPECT_EQ(db_getchr(h, "C"), 'Z');
    db_setdbl(h, "NAME", 3.5); // "3.500000" cut to the width
    EXPECT_STREQ(db_getstr(h, "NAME"), "3.500");
    EXPECT_EQ(db_getint(h, "NAME"), 3);
    EXPECT_DOUBLE_EQ(db_getdbl(h, "NAME"), 3.5);
    db_setint(h, "NAME", 1234567);
    EXPECT_STREQ(db_getstr(h, "NAME"), "12345");
    db_setint(h, "D", 9);
    EXPECT_DOUBLE_EQ(db_getdbl(h, "D"), 9.0);
    db_setint(h, "L", 42);
    EXPECT_STREQ(db_getstr(h, "L"), "42"); // a number read as text
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_F(DbFldTest, AbsentFieldsSayWhichAndChangeNothing)
{
    db_setint(h, "S", 3);
    db_setint(h, "s", 9); // names differ by case
    EXPECT_EQ(db_getint(h, "S"), 3);
    EXPECT_EQ(db_getint(h, "NOPE"), 0);
    EXPECT_STREQ(db_getstr(h, "NOPE"), "");
    EXPECT_STREQ(db_tostr(h, "NOPE"), "");
    EXPECT_EQ(db_fromstr(h, "NOPE", "1"), -1);
    EXPECT_EQ(db_chkrange(h, "NOPE", "1", "", ""), -3);
    ASSERT_EQ(RecorderBoxes().size(), 6u);
    EXPECT_EQ(RecorderBoxes()[0].caption, "DATA-BASE");
    EXPECT_EQ(RecorderBoxes()[0].text, "フィールド“s”は、テーブル“F”に存在しません。");
    EXPECT_EQ(db_fldidxq(h, "NOPE"), -1);
    EXPECT_EQ(db_fldtype(h, "NOPE"), -1);
    EXPECT_EQ(db_fldidxq(-1, "S"), -1);
    EXPECT_EQ(RecorderBoxes().size(), 6u);
}

TEST_F(DbFldTest, ValuesAsTextAndRanges)
{
    db_fromstr(h, "S", "-12");
    db_fromstr(h, "L", "70000");
    db_fromstr(h, "D", "1.5");
    db_fromstr(h, "C", "yes");
    db_fromstr(h, "NAME", "ab");
    EXPECT_STREQ(db_tostr(h, "S"), "-12");
    EXPECT_STREQ(db_tostr(h, "L"), "70000");
    EXPECT_STREQ(db_tostr(h, "D"), "1.500000");
    EXPECT_STREQ(db_tostr(h, "C"), "y");
    EXPECT_STREQ(db_getdisp(h, "NAME"), "ab   ");
    EXPECT_STREQ(db_getdisp(h, "D"), "2"); // no decimals: rounded
    EXPECT_STREQ(db_getdisp(h, "S"), "-12");

    static const struct {
        const char *field, *value, *min, *max;
        int result;
    } cases[] = {
        {"S", "5", "10", "", -1},   {"S", "5", "", "4", -2},        {"S", "5", "", "", 0},
        {"S", "10", "9", "10", 0},  {"L", "70000", "69999", "", 0}, {"D", "1.5", "1.6", "", -1},
        {"NAME", "B", "A", "C", 0}, {"NAME", "B", "BA", "", -1},    {"C", "z", "", "y", -2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db_chkrange(h, c.field, c.value, c.min, c.max), c.result) << c.field << " " << c.value;
}

TEST_F(DbFldTest, Metadata)
{
    EXPECT_EQ(db_fldtype(h, "L"), DB_LONG);
    EXPECT_EQ(db_fldlen(h, "NAME"), 5);
    EXPECT_EQ(db_fldlen(h, "S"), 0);
    EXPECT_EQ(db_flddispw(h, "NAME"), 12);
    EXPECT_EQ(db_fldflag(h, "NAME"), 'K');
    EXPECT_EQ(db_fldcount(h), 126);
    EXPECT_EQ(db_fldcountpfx(h, "Q1"), 31); // Q10..Q19, Q100..Q120
    EXPECT_STREQ(db_fldname(h, 2), "S");
    EXPECT_STREQ(db_fldname(h, 0), "");
    EXPECT_EQ(db_fldtypen(h, 5), DB_CHAR);
    EXPECT_EQ(db_fldwidthn(h, 127), -1);
    char name[64];
    int width = 0, type = 0;
    EXPECT_EQ(db_fldinfo(h, 1, name, &width, &type), 0);
    EXPECT_STREQ(name, "NAME");
    EXPECT_EQ(width, 5);
    EXPECT_EQ(db_fldinfo(h, 127, name, &width, &type), 1);
    static char names[8000], types[1000], widths[1000];
    EXPECT_EQ(db_fldlist(h, names, types, widths), 126);
    EXPECT_EQ(std::string(names).substr(0, 17), "NAME,S,L,D,C,Q00,");
    EXPECT_EQ(std::string(types).substr(0, 12), "1,3,6,4,2,3,");
    EXPECT_EQ(std::string(widths).substr(0, 6), "5,0,0,");

    static const struct {
        const char *text, *name;
        int result;
    } split[] = {{"KANA(20)", "KANA", 20}, {"KANA(?)", "KANA", -2},
                 {"KANA", "KANA", -1},     {"KANA(1234567)", "KANA(1234567)", -1},
                 {"K(2", "K(2", -1},       {"名前( 8 )", "名前", 8}};
    for (const auto &c : split) {
        char text[32];
        StrCopy(text, sizeof text, c.text);
        EXPECT_EQ(db_splitlen(text), c.result) << c.text;
        EXPECT_STREQ(text, c.name);
    }
}

TEST_F(DbFldTest, RecordCopies)
{
    Write("G.SPC", "FIELD\n\"名\",\"char*\",\"NAME\",8,0,0,\"\",8\n\"短\",\"int\",\"L\",0,0,0,\"\",6\n"
                   "\"x\",\"long\",\"X\",0,0,0,\"\",6\n\"率\",\"double\",\"D\",0,0,0,\"\",8\nEND\n");
    int g = SqlTblSet("", "G");
    ASSERT_GT(g, 0);
    db_setstr(h, "NAME", "表ソ");
    db_setint(h, "S", 11);
    db_setlong(h, "L", 0x12345);
    db_setdbl(h, "D", 1.5);
    db_setlong(g, "X", 99);

    // By name: NAME and D match in name and type; L differs in type, X has no source.
    db_copyname(g, h);
    EXPECT_STREQ(db_getstr(g, "NAME"), "表ソ");
    EXPECT_EQ(db_getint(g, "L"), 0);
    EXPECT_EQ(db_getlong(g, "X"), 99);
    EXPECT_DOUBLE_EQ(db_getdbl(g, "D"), 1.5);

    // By position: NAME<-NAME, L(16-bit)<-S, X(32-bit)<-L, D<-D.
    db_copypos(g, h);
    EXPECT_EQ(db_getint(g, "L"), 11);
    EXPECT_EQ(db_getlong(g, "X"), 0x12345);
    db_setint(h, "S", 0);
    db_copyrec(h, g); // NAME<-NAME, S<-L, L<-X, D<-D
    EXPECT_EQ(db_getint(h, "S"), 11);
    EXPECT_EQ(db_getlong(h, "L"), 0x12345);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_freeslot(g);
}
