// Table definition files: field lines, keys and their marks, sections, kinds, and the failures.
#include "common/str.h"
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <cstring>
#include <string>
#include <vector>

// The slot's field names (without the slot prefix) and widths, as "NAME:type:width".
static std::vector<std::string> Fields(int h)
{
    std::vector<std::string> out;
    const DbSlot &slot = g_dbSlots[h];
    // Entries from first to last, both included, belong to the slot; a first entry of 0 ends the
    // loop at once and gives an empty list.
    for (int e = slot.first; e >= 1 && e <= slot.last; e++) {
        const DbField &f = g_dbFields[e];
        // The slot prefix is two characters long, so the name proper starts at offset 2.
        out.push_back(std::string(f.name + 2) + ":" + std::to_string(f.type) + ":" + std::to_string(f.width));
    }
    return out;
}

TEST_F(DbTest, FieldLinesGiveFieldsTypesAndArrays)
{
    Write("F.SPC", "FIELD\n"
                   "\"名前\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                   "\"配列\",\"char*\",\"ARR\",3,3,0,\"\",3\n"
                   "\"一つ\",\"int\",\"ONE\",0,1,0,\"\",3\n"
                   "\"多\",\"long\",\"MANY\",0,251,7,\"K\",9\r\n"
                   "\"旧\",\"double\",\"*OLD\",0,0,0,\"\",8\n"
                   "\"f\",\"float\",\"F\",0,,0,\"\",8\n"
                   "\"c\",\"char\",\"C\",0,0,0,\"\",1\n"
                   "END\n");
    int h = SqlTblSet("", "F");
    ASSERT_GT(h, 0) << DbBoxes();
    // A count of 3 gives ARR00 to ARR02, a count of 1 still adds the suffix 00, and 0 or a blank
    // leaves the bare name. The count 251 gives the single element MANY00, the star of *OLD turns
    // into d, and float shares type 4 with double.
    std::vector<std::string> expected = {"NAME:1:20",  "ARR00:1:3", "ARR01:1:3", "ARR02:1:3", "ONE00:3:0",
                                         "MANY00:6:0", "dOLD:4:0",  "F:4:0",     "C:2:0"};
    EXPECT_EQ(Fields(h), expected);
    // The index is into g_dbFields, which the slots share. The values checked are the 7, K and 9
    // that follow the count on MANY's line, whose CR LF ending must not spoil the last number.
    int many = db_fldidxq(h, "MANY00");
    EXPECT_EQ(g_dbFields[many].numattr, 7);
    EXPECT_EQ(g_dbFields[many].flag, 'K');
    EXPECT_EQ(g_dbFields[many].dispwidth, 9);
    // Only *OLD raises a box; the count 251 passes without one.
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].caption, "");
    EXPECT_EQ(RecorderBoxes()[0].text, "未使用項目 [:*OLD]");
    db_freeslot(h);
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_F(DbTest, KeyLinesMarksSectionsAndKinds)
{
    // Sixteen keys and no END line: the end of the file closes the section.
    std::string sixteen = "FIELD\n\"a\",\"char*\",\"K\",1,0,0,\"\",1\nINDEX\n";
    for (int i = 0; i < 16; i++)
        sixteen += "\"K" + std::to_string(i) + "\",\"\"\n";
    Write("SIX.SPC", sixteen);
    // Only the section named T2 may be read. ▽ opens a key of several columns and △ closes it, so
    // A, B and C form one key and D is the next. The empty name ends the list, which keeps E out.
    Write("TWO.SPC", "T1\nFIELD\n\"a\",\"char*\",\"ONE\",1,0,0,\"\",1\nINDEX\n\"ONE\",\"\"\nEND\n"
                     "T2\nFIELD\n\"b\",\"char*\",\"TWO\",2,0,0,\"\",2\n\"c\",\"char*\",\"CODE\",2,0,0,\"\",2\n"
                     "INDEX\n\"CODE\",\"\"\n\"A\",\"▽\"\n\"B\"\n\"C\",\"△\"\n\"D\"\n\"\",\"\"\n\"E\",\"\"\n"
                     "DATABASE\nMSSQL\nEND\n");
    Write("TABLE1.DEF", "FIELD\n\"a\",\"char*\",\"X\",1,0,0,\"\",1\nDATABASE\nSBANY\nEND\n");

    int h = SqlTblSet("T2", "TWO");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(Fields(h), (std::vector<std::string>{"TWO:1:2", "CODE:1:2"}));
    EXPECT_STREQ(g_dbSlots[h].keys, "CODE|A,B,C|D");
    EXPECT_EQ(g_dbSlots[h].keycount, 3);
    EXPECT_EQ(g_dbSlots[h].speckind, DB_KIND_SERVER);
    EXPECT_EQ(db_slotbyalias("T2"), h);
    char fields[61], qualified[512], name[61];
    // The qualified names carry a table name, so the slot is given one before they are asked for.
    StrCopy(g_dbSlots[h].table, sizeof g_dbSlots[h].table, "T2");
    // Keys count from 1 here: 1 is CODE, 2 is A,B,C, 3 is D, and 4 fails.
    ASSERT_EQ(db_keyfields(h, 2, fields, qualified), 0);
    EXPECT_STREQ(fields, "A,B,C");
    EXPECT_STREQ(qualified, "\"T2\".\"A\",\"T2\".\"B\",\"T2\".\"C\"");
    // Number 1 gives C, the last column of the key that db_keyfields calls 2.
    EXPECT_STREQ(db_keyfld(h, name, 1), "C");
    EXPECT_EQ(db_keyfields(h, 4, fields, qualified), -1);
    db_freeslot(h);

    h = SqlTblSet("", "SIX");
    ASSERT_GT(h, 0);
    // The sixteenth key is dropped without a message, as the empty recorder at the end shows.
    EXPECT_EQ(g_dbSlots[h].keycount, 15);
    EXPECT_EQ(g_dbSlots[h].speckind, 0);
    db_freeslot(h);

    // The extension is replaced as well: only SIX.SPC was written.
    h = db_tblsetfile(0, "C:\\elsewhere\\SIX.TXT"); // the file title, read from the working folder
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(g_dbSlots[h].keycount, 15);
    db_freeslot(h);

    h = SqlTblSet("", "TABLE1.DEF"); // its own extension: no .SPC added
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_STREQ(g_dbSlots[h].keys, "");
    EXPECT_EQ(g_dbSlots[h].speckind, DB_KIND_ANYWHERE);
    db_freeslot(h);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_F(DbTest, KeysComeFromTheIdxFileWhenThereIsNoDefinition)
{
    Write("LOOSE.IDX", "INDEX\n\"NO\",\"\"\nEND\n");
    // With -1 as its slot argument, db_loadkeys leaves the keys in slot 0.
    StrCopy(g_dbSlots[0].table, sizeof g_dbSlots[0].table, "LOOSE");
    EXPECT_EQ(db_loadkeys(-1, "", "", "LOOSE"), 0);
    EXPECT_STREQ(g_dbSlots[0].keys, "NO");
    EXPECT_EQ(db_loadkeys(-1, "", "", ""), -1);
}

TEST_F(DbTest, MissingOrEmptyDefinitionsAreReportedAndFreeTheSlot)
{
    Write("CUT.SPC", "\"x\",\"char*\",\"NAME\",4\n"); // cut before its FIELD line
    // Keys alone do not make a definition; without a field it is refused.
    Write("NOFLD.SPC", "FIELD\nINDEX\n\"A\",\"\"\nEND\n");
    const struct {
        const char *name, *caption, *text;
    } cases[] = {{"NONE", "SqlTblSet()", "\\NONE.SPC はありません。"},
                 {"CUT", "", "\\CUT.SPC にﾚｺｰﾄﾞﾌｨｰﾙﾄﾞはありません。"},
                 {"NOFLD", "", "\\NOFLD.SPC にﾚｺｰﾄﾞﾌｨｰﾙﾄﾞはありません。"}};
    for (const auto &c : cases) {
        RecorderClear();
        EXPECT_EQ(SqlTblSet("", c.name), -1);
        ASSERT_EQ(RecorderBoxes().size(), 1u) << c.name;
        EXPECT_EQ(RecorderBoxes()[0].caption, c.caption);
        EXPECT_EQ(RecorderBoxes()[0].text, folder + c.text);
        EXPECT_TRUE(DbAllSlotsFree());
    }
}

// A file title as long as the title buffer or longer is no file: its message, and nothing written past the
// buffer (a title of 260 bytes and more once overran the stack).
TEST_F(DbTest, OverlongFileTitlesAreRefused)
{
    for (int length : {259, 260, 300}) {
        RecorderClear();
        std::string path = "C:\\elsewhere\\" + std::string(length, 'T') + ".SPC";
        EXPECT_EQ(db_tblsetfile(0, path.c_str()), -1) << length;
        ASSERT_EQ(RecorderBoxes().size(), 1u) << length;
        EXPECT_EQ(RecorderBoxes()[0].caption, "SqlTblSet()");
        const std::string &text = RecorderBoxes()[0].text;
        // Only the ending is compared, which leaves open how much of the long name the message
        // shows.
        EXPECT_EQ(text.substr(text.size() - strlen(" はありません。")), " はありません。");
        EXPECT_TRUE(DbAllSlotsFree());
    }
}

TEST_F(DbTest, FullFieldTableKeepsTheFieldsReadSoFar)
{
    // 7 slots of 200 fields fill 1400 entries; the 8th stops at entry 1499.
    std::string spc = "FIELD\n\"a\",\"int\",\"N\",0,200,0,\"\",1\nEND\n";
    Write("BIG.SPC", spc);
    // None of the seven is freed, so their entries stay taken.
    for (int i = 0; i < 7; i++)
        ASSERT_GT(SqlTblSet("", "BIG"), 0);
    int h = SqlTblSet("", "BIG");
    ASSERT_GT(h, 0);
    // The eighth slot holds entries 1401 to 1499, 99 of its 200 fields, and is still returned as
    // valid.
    EXPECT_EQ(g_dbSlots[h].last, 1499);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_ERROR);
    EXPECT_EQ(RecorderBoxes()[0].text, "ﾌｨｰﾙﾄﾞの最大数 (1500) を越えました。");
}
