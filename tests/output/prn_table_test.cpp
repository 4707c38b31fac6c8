// The layout and flag tables of the table and graph outputs on the file database and on the server: the
// default rows a first load inserts, the columns each kind keeps, the shared percentage setting, and savers
// that rewrite only rows that exist. Every write is read back through a table opened afresh.
#include "common/str.h"
#include "db/db.h"
#include "output/prn.h"
#include "tests/ocr/ocr_db_fixture.h"

class PrnTableTest : public OcrDbTest
{
  protected:
    void SetUp() override
    {
        OcrDbTest::SetUp();
        if (IsSkipped())
            return;
        if (kind() == DB_KIND_SERVER)
            for (const char *name : {"tesk_prn", "tesk_flg"})
                Sql(std::string("drop table if exists ") + name);
        g_prn = PrnSettings();
        g_prnFlags = PrnFlags();
        PrnSetFolderOption(0);
        RecorderClear();
    }
    void TearDown() override
    {
        PrnSetJobKind(0);
        PrnSetFolderOption(0);
        OcrDbTest::TearDown();
    }
    // A column of a row read through a fresh slot; "<none>" when the row is missing.
    std::string Column(const char *section, const char *keyField, const char *key, const char *column)
    {
        int table = ShtOpenTable(section, "");
        EXPECT_GE(table, 0);
        std::string value = "<none>";
        if (table >= 0 && db_search(table, key, keyField) == 0)
            value = db_tostr(table, column);
        db_close(table);
        return value;
    }
};

TEST_P(PrnTableTest, AFirstLoadInsertsTheKindsDefaultRow)
{
    PrnSetJobKind(26);
    ASSERT_EQ(PrnLoadLayout("EQPG04"), 0);
    EXPECT_EQ(g_prn.notch, 7);
    EXPECT_EQ(g_prn.lhig, 20);
    EXPECT_EQ(g_prn.tmgn, 10);
    EXPECT_EQ(g_prn.lpch, 32);
    EXPECT_STREQ(g_prn.yosi, "Ａ４縦");
    struct Expected {
        const char *column, *value;
    };
    for (Expected e : {Expected{"上部余白", "10"},
                       {"左側余白", "14"},
                       {"文字サイズ", "8"},
                       {"１％の幅", "7"},
                       {"グラフ幅", "20"},
                       {"行送り", "32"},
                       {"縦グラフ間", "30"},
                       {"用紙サイズ", "Ａ４縦"},
                       {"頁番号", "0"}})
        EXPECT_EQ(Column("TESK_PRN", "PRNCODE", "EQPG04", e.column), e.value) << e.column;
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(PrnTableTest, ASaveWritesOnlyTheKindsColumnsOfAnExistingRow)
{
    PrnSetJobKind(30);
    EXPECT_EQ(PrnSaveLayout("EQPG07"), -1); // never loaded: no row is made
    EXPECT_EQ(Column("TESK_PRN", "PRNCODE", "EQPG07", "PRNCODE"), "<none>");

    g_prn.noput = 5;
    g_prn.inji = 9;
    ASSERT_EQ(PrnLoadLayout("EQPG07"), 0);
    EXPECT_EQ(g_prn.noput, 5); // kind 30 never reads page numbers or the print size
    EXPECT_EQ(g_prn.inji, 9);
    EXPECT_EQ(g_prn.line, 6);
    EXPECT_EQ(g_prn.rspc, 20);
    g_prn.line = 8;
    g_prn.tmgn = 25;
    g_prn.notch = 99; // not a column of kind 30
    ASSERT_EQ(PrnSaveLayout("EQPG07"), 0);
    Restart(); // the rows as another run sees them
    if (kind() == DB_KIND_SERVER)
        UseServer();
    EXPECT_EQ(Column("TESK_PRN", "PRNCODE", "EQPG07", "欄数／頁"), "8");
    EXPECT_EQ(Column("TESK_PRN", "PRNCODE", "EQPG07", "上部余白"), "25");
    EXPECT_NE(Column("TESK_PRN", "PRNCODE", "EQPG07", "頁番号"), "5");
    EXPECT_NE(Column("TESK_PRN", "PRNCODE", "EQPG07", "１％の幅"), "99");
}

TEST_P(PrnTableTest, TheImageFolderOfKind30LivesInTeskMemOnlyWithItsOption)
{
    int mem = ShtOpenTable("TESK_MEM", "");
    ASSERT_GE(mem, 0);
    db_clear(mem);
    db_setstr(mem, "MEMCODE", "EQPG09");
    db_setstr(mem, "CSVFILE", "C:\\OLD");
    ASSERT_EQ(db_write(mem), 0);
    db_close(mem);

    PrnSetJobKind(30);
    PrnLoadLayout("EQPG09");
    EXPECT_STREQ(g_prn.imgpath, ""); // option 0: TESK_MEM is not read
    StrCopy(g_prn.imgpath, sizeof g_prn.imgpath, "C:\\NEW");
    ASSERT_EQ(PrnSaveLayout("EQPG09"), 0);
    EXPECT_EQ(Column("TESK_MEM", "MEMCODE", "EQPG09", "CSVFILE"), "C:\\OLD");

    PrnSetFolderOption(1);
    ASSERT_EQ(PrnSaveLayout("EQPG09"), 0);
    EXPECT_EQ(Column("TESK_MEM", "MEMCODE", "EQPG09", "CSVFILE"), "C:\\NEW");
    g_prn.imgpath[0] = '\0';
    PrnLoadLayout("EQPG09");
    EXPECT_STREQ(g_prn.imgpath, "C:\\NEW");
}

TEST_P(PrnTableTest, FlagsComeByKindAndThePercentageFromTheCountTable)
{
    PrnSetJobKind(25);
    ASSERT_EQ(PrnLoadFlags(), 0);
    EXPECT_STREQ(g_prnFlags.items, "110000");
    EXPECT_STREQ(g_prnFlags.counts, "11");
    EXPECT_EQ(g_prnFlags.percent, 2);
    g_prnFlags.percent = 1;
    ASSERT_EQ(PrnSaveFlags(), 0);

    g_prnFlags = PrnFlags();
    PrnSetJobKind(28);
    ASSERT_EQ(PrnLoadFlags(), 0);
    EXPECT_STREQ(g_prnFlags.items, "000000");
    EXPECT_STREQ(g_prnFlags.counts, "010");
    EXPECT_EQ(g_prnFlags.percent, 1); // row "25", not row "28"
    StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, "111");
    g_prnFlags.percent = 7; // kind 28 does not keep it
    ASSERT_EQ(PrnSaveFlags(), 0);
    EXPECT_EQ(Column("TESK_FLG", "FLGCODE", "28", "件数％印字"), "111");
    EXPECT_EQ(Column("TESK_FLG", "FLGCODE", "25", "百分率計算"), "1");

    PrnSetJobKind(26);
    EXPECT_EQ(PrnSaveFlags(), -1); // its row was never loaded
    EXPECT_EQ(Column("TESK_FLG", "FLGCODE", "26", "FLGCODE"), "<none>");
}

TEST_P(PrnTableTest, TablesWithoutTheirColumnsAreToldOnceAndKeepTheSettings)
{
    ASSERT_EQ(Sql("create table TESK_PRN (PRNCODE varchar(8), \"上部余白\" integer)"), 0);
    ASSERT_EQ(Sql("create table TESK_FLG (FLGCODE varchar(2))"), 0);
    RecorderClear();
    PrnSetJobKind(26);
    g_prn.notch = 5;
    g_prn.lhig = 33;
    StrCopy(g_prn.yosi, sizeof g_prn.yosi, "Ａ３横");
    ASSERT_EQ(PrnLoadLayout("EQPG04"), 0);
    EXPECT_EQ(g_prn.tmgn, 10); // the column the table has
    EXPECT_EQ(g_prn.notch, 5);
    EXPECT_EQ(g_prn.lhig, 33);
    EXPECT_STREQ(g_prn.yosi, "Ａ３横");
    EXPECT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();

    RecorderClear();
    StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "000011");
    ASSERT_EQ(PrnLoadFlags(), 0);
    EXPECT_STREQ(g_prnFlags.items, "000011");
    EXPECT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();

    RecorderClear();
    g_prn.tmgn = 12;
    EXPECT_EQ(PrnSaveLayout("EQPG04"), 0);
    EXPECT_EQ(Column("TESK_PRN", "PRNCODE", "EQPG04", "上部余白"), "12");
    EXPECT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrnTableTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
