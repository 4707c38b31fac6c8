// RELVAN's command line (the words, the database part of word 1, the logical name resolved through OCR.INI)
// and its reading of the table's definition file, in a scratch folder that stands for the program folder.
#include "relvan/rel.h"
#include "db/db.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

class RelTest : public ::testing::Test
{
  protected:
    std::string home, folder;
    void SetUp() override
    {
        char current[MAX_PATH];
        GetCurrentDirectoryA(sizeof current, current);
        home = current;
        folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetCurrentDirectoryA(folder.c_str());
        RecorderClear();
        RelResetState();
        db_init();
    }
    void TearDown() override
    {
        db_term();
        SetCurrentDirectoryA(home.c_str());
    }
    void Write(const char *name, const std::string &text) { ASSERT_TRUE(TestWriteFile(folder + "\\" + name, text)); }
};

TEST_F(RelTest, CommandLineFormsGiveTableDatabaseAndFolder)
{
    struct Case {
        const char *line, *ini, *table, *database, *folder;
    } cases[] = {
        // NaloTerb's form: item, folder, an empty third word, the database.
        {"Q01 C:\\ans  ANSDB", nullptr, "Q01", "ANSDB", "C:\\ans"},
        // A database part between the first two backslashes, a file name with its extension.
        {"\\SURVEY\\Q01.spc C:\\ans", nullptr, "Q01", "SURVEY", "C:\\ans"},
        // A logical name in word 1 and word 3 with no word 4: OCR.INI names the database.
        {"#RUDDBS#Q01 C:\\ans RUDDBS", "RUDDBS=ANSWERS\nRUDX=NO\n", "Q01", "ANSWERS", "C:\\ans"},
        {"#RUDDBS#Q01 C:\\ans RUDDBS", "RUDDBS=OLD\nRUDDBS=NEW\n", "Q01", "NEW", "C:\\ans"}, // the last line counts
        {"#RUDDBS#Q01 C:\\ans RUDDBS", nullptr, "Q01", "", "C:\\ans"},                       // no OCR.INI
        // An empty key finds nothing, though every line begins with it.
        {"##Q01 C:\\ans", "RUDDBS=ANSWERS\n", "Q01", "", "C:\\ans"},
        // Words after the sixth are ignored; a blank in the item name shifts the words.
        {"Q01 C:\\ans  ANSDB w5 w6 w7 w8", nullptr, "Q01", "ANSDB", "C:\\ans"},
        {"Q 01 C:\\ans  ANSDB", nullptr, "Q", "", "01"},
        {"Q01,x,y C:\\ans  ANSDB", nullptr, "Q01", "ANSDB", "C:\\ans"}, // word 1's first value
        {"", nullptr, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        DeleteFileA((folder + "\\OCR.INI").c_str());
        if (c.ini)
            Write("OCR.INI", c.ini);
        RelParseCommandLine(c.line);
        EXPECT_STREQ(g_rel.table, c.table);
        EXPECT_STREQ(g_rel.database, c.database);
        EXPECT_STREQ(g_rel.folder, c.folder);
        EXPECT_EQ(g_rel.kind, DB_KIND_JET);
    }
    RelParseCommandLine("Q01 C:\\ans  ANSDB w5 w6 w7 w8");
    EXPECT_STREQ(g_rel.words[5], "w6");
    EXPECT_STREQ(db_getdir(), "C:\\ans");
}

TEST_F(RelTest, LongAndDoubleByteWordsAreCutOnWholeCharacters)
{
    // 10,000 bytes of double-byte characters in one word, then the folder.
    std::string item;
    while (item.size() < 10000)
        item += "ア";
    RelParseCommandLine((item + " C:\\ans  DB").c_str());
    EXPECT_LT(strlen(g_rel.words[0]), (size_t)REL_WORD_SIZE);
    EXPECT_EQ(strlen(g_rel.words[0]) % 2, 0u) << "a character was split";
    EXPECT_EQ(strlen(g_rel.table) % 2, 0u);
    EXPECT_STREQ(g_rel.folder, "C:\\ans");
    EXPECT_STREQ(g_rel.database, "DB");
    // That name is longer than a list binding holds: refused, not cut into another table's name.
    RecorderClear();
    EXPECT_EQ(RelCheckTableName(g_rel.table), -1);
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    // A lead byte alone at the end of the line is no character.
    RelParseCommandLine("Q01 C:\\ans  D\x83");
    EXPECT_STREQ(g_rel.database, "D\x83");
    EXPECT_EQ(RelCheckTableName("Q\x83"), -1);
}

TEST_F(RelTest, TableNamesThatCouldChangeTheStatementAreRefused)
{
    for (const char *bad : {"", "Q01\"; drop table X; --", "..", "a.b", "Q01'", "a\tb", "テーブル\x81"}) {
        RecorderClear();
        EXPECT_EQ(RelCheckTableName(bad), -1) << bad;
        EXPECT_EQ(RecorderBoxes().size(), 1u) << bad;
    }
    for (const char *good : {"Q01", "問１", "年代_区分"})
        EXPECT_EQ(RelCheckTableName(good), 0) << good;
}

TEST_F(RelTest, CutAtSecondHash)
{
    char out[16];
    RelCutAtSecondHash(out, sizeof out, "#RUDDBS#Q01 C:\\x");
    EXPECT_STREQ(out, "RUDDBS");
    RelCutAtSecondHash(out, sizeof out, "ab#c");
    EXPECT_STREQ(out, "abc");
    // A trail byte of 0x23 ('#') inside a double-byte character is no hash.
    RelCutAtSecondHash(out, sizeof out, "\x81#x#y#");
    EXPECT_STREQ(out, "\x81#xy");
    RelCutAtSecondHash(out, 6, "アイウエ");
    EXPECT_STREQ(out, "アイ");
}

static const char *COUNT_SPC = "FIELD\r\n"
                               "\"ｺｰﾄﾞ\",\"char*\",\"CODE\",2,0,0,\"\",4\r\n"
                               "\"選　択　肢\",\"char*\",\"DATA\",40,0,0,\"\",40\r\n"
                               "INDEX\r\n"
                               "\"CODE\",\"\"\r\n"
                               "END\r\n";

TEST_F(RelTest, DefinitionFileGivesTheFields)
{
    Write("Q01.SPC", COUNT_SPC);
    ASSERT_EQ(RelReadSpec("Q01"), 0);
    ASSERT_EQ(g_rel.fieldCount, 2); // INDEX ends the fields
    EXPECT_STREQ(g_rel.fields[0].caption, "ｺｰﾄﾞ");
    EXPECT_STREQ(g_rel.fields[0].column, "CODE");
    EXPECT_EQ(g_rel.fields[0].size, 2);
    EXPECT_EQ(g_rel.fields[0].displayWidth, 4);
    EXPECT_STREQ(g_rel.fields[1].column, "DATA");
    EXPECT_EQ(g_rel.fields[1].size, 40);
    EXPECT_EQ(RelValueType(g_rel.fields[1].typeWord), DB_TEXT);

    // A missing file gives no fields.
    EXPECT_EQ(RelReadSpec("NONE"), 0);
    EXPECT_EQ(g_rel.fieldCount, 0);

    // Twelve field lines give ten; every type word maps; lines before FIELD are skipped.
    std::string spc = "DATABASE\n\"x\",\"char*\",\"NOTAFIELD\",1,0,0,\"\",1\nFIELD\n";
    const char *types[] = {"char*", "char", "int", "long", "double"};
    for (int i = 0; i < 12; i++)
        spc += "\"c" + std::to_string(i) + "\",\"" + types[i % 5] + "\",\"F" + std::to_string(i) + "\",5,0,0,\"\",6\n";
    Write("T12.SPC", spc);
    ASSERT_EQ(RelReadSpec("T12"), 0);
    ASSERT_EQ(g_rel.fieldCount, REL_FIELDS);
    EXPECT_STREQ(g_rel.fields[0].column, "F0");
    EXPECT_STREQ(g_rel.fields[9].column, "F9");
    int expected[] = {DB_TEXT, DB_CHAR, DB_SHORT, DB_LONG, DB_DOUBLE};
    for (int i = 0; i < REL_FIELDS; i++)
        EXPECT_EQ(RelValueType(g_rel.fields[i].typeWord), expected[i % 5]) << i;
}

TEST_F(RelTest, DamagedDefinitionFileIsReadSafely)
{
    std::string caption;
    while (caption.size() < 400)
        caption += "長";
    std::string spc = "FIELD\n"
                      "garbage without commas\n"
                      "\n"
                      "\"x\",\"varchar\",\"BAD\",5,0,0,\"\",5\n" // unknown type word
                      "\"y\",\"char*\",\"\",5,0,0,\"\",5\n"      // no column
                      "\"" +
                      caption + "\",\"char*\",\"" + std::string(80, 'C') + "\",abc,0,0,\"\",\n" +
                      std::string(3000, ',') + "\n" + "\"ok\",\"int\",\"N\",0,0,0,\"\",3\nEND\n";
    Write("BAD.SPC", spc);
    ASSERT_EQ(RelReadSpec("BAD"), 0);
    ASSERT_EQ(g_rel.fieldCount, 2);
    EXPECT_EQ(strlen(g_rel.fields[0].caption), 126u); // 63 whole characters of 127 bytes
    EXPECT_EQ(strlen(g_rel.fields[0].column), 50u);
    EXPECT_EQ(g_rel.fields[0].size, 0);
    EXPECT_STREQ(g_rel.fields[1].column, "N");
    EXPECT_TRUE(RecorderBoxes().empty());
}
