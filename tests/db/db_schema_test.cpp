// Table creation and schema changes on the file database and on the server: indexes of tables that share
// a definition, columns added, changed and dropped without losing a row (also when a step fails), the
// structure check, views, drops, and definitions the layer refuses.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <cstdlib>
#include <string>

// "CODE=NAME/QTY;" of every row in key order, through a fresh slot.
static std::string Rows(DbKindTest *t, const char *table = "T1")
{
    int h = t->Open(table);
    if (h < 0)
        return "open failed";
    std::string all;
    for (int rc = db_tfind(h, 0); rc == 0; rc = db_nread(h))
        all += std::string(db_getstr(h, "CODE")) + "=" + db_getstr(h, "NAME") + "/" + db_tostr(h, "QTY") + ";";
    db_close(h);
    return all;
}

static void Fill(DbKindTest *t)
{
    ASSERT_EQ(t->Sql("insert into T1 (CODE,NAME,QTY) values ('A','表ソ',1)", 0), 0) << DbBoxes();
    ASSERT_EQ(t->Sql("insert into T1 (CODE,NAME,QTY) values ('B','O''Brien',2)", 0), 0) << DbBoxes();
}

static const char *const FILLED = "A=表ソ/1;B=O'Brien/2;";

TEST_P(DbKindTest, TablesOfOneDefinitionGetTheirOwnIndexes)
{
    // A table whose index cannot be made is not left behind without it.
    g_dbFailStep = 3; // the index of key 1
    EXPECT_EQ(Open("T2"), -1);
    g_dbFailStep = 0;
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(db_openx("", db, "T2", kind(), "", "", ""), -1);
    EXPECT_EQ(g_dbStatus.tableMissing, -1);
    EXPECT_TRUE(DbAllSlotsFree());
    RecorderClear();

    int a = Open("T1"), b = Open("T2");
    ASSERT_GT(a, 0) << DbBoxes();
    ASSERT_GT(b, 0) << DbBoxes();
    // Each table has its own index of key 1: dropping one leaves the other.
    EXPECT_EQ(db_rmindex(a, 1), 0) << DbBoxes();
    EXPECT_EQ(db_rmindex(b, 1), 0) << DbBoxes();
    EXPECT_EQ(db_mkindex(a, 1), 0) << DbBoxes();
    EXPECT_EQ(db_rmindex(a, 0), 0); // key 0 is the primary key: no index of its own
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(db_rmindex(b, 1), -1); // gone already
    EXPECT_FALSE(RecorderBoxes().empty());
    // Creating a table that exists is done, without messages or indexes.
    RecorderClear();
    EXPECT_EQ(db_createspc("", db, "T1", kind(), "", ""), 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(db_rmindex(a, 1), 0) << DbBoxes();
    db_close(a);
    db_close(b);
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_P(DbKindTest, ColumnsAreAddedChangedAndDroppedWithEveryRow)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    Fill(this);
    EXPECT_EQ(db_colpos(h, "NAME"), 2);
    EXPECT_EQ(db_colpos(h, "NOPE"), -1);
    EXPECT_EQ(db_addcolx(h, DB_TEXT, "NAME", 10), -1); // exists: nothing runs
    ASSERT_EQ(db_addcolx(h, DB_TEXT, "メモ表", 10), 0) << DbBoxes();
    EXPECT_EQ(db_colpos(h, "メモ表"), 7);
    ASSERT_EQ(db_addcol(h, DB_LONG, "N", 0), 0) << DbBoxes();
    ASSERT_EQ(db_altertext(h, "NAME", 30), 0) << DbBoxes();
    ASSERT_EQ(db_altercol(h, "KBN", DB_SHORT, 0), 0) << DbBoxes();
    ASSERT_EQ(db_dropcol(h, "RATE"), 0) << DbBoxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);
    EXPECT_EQ(Rows(this), FILLED);

    // The table as it is now: the new columns read empty and zero, the changed ones by their new types.
    h = Open("T1");
    ASSERT_GT(h, 0);
    EXPECT_EQ(db_fldcount(h), 7);
    EXPECT_EQ(db_fldlen(h, "NAME"), 30);
    EXPECT_EQ(db_fldtype(h, "KBN"), DB_SHORT);
    EXPECT_EQ(db_fldtype(h, "RATE"), -1);
    EXPECT_EQ(db_fldtype(h, "N"), DB_LONG);
    ASSERT_EQ(db_tfind(h, 0), 0);
    EXPECT_STREQ(db_getstr(h, "メモ表"), "");
    // Key 1 (NAME) still has its index, and key 0 is still the primary key.
    EXPECT_EQ(db_rmindex(h, 1), 0) << DbBoxes();
    db_clear(h);
    db_setstr(h, "CODE", "A");
    EXPECT_EQ(db_write(h), -1);
    db_close(h);
}

// A change that fails part-way leaves the table as it was: every step of the file database's rebuild is
// made to fail in turn; on the server a narrowing that the values do not fit fails as a whole.
TEST_P(DbKindTest, AFailedSchemaChangeLosesNothing)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    Fill(this);
    if (kind() == DB_KIND_SERVER) {
        EXPECT_EQ(db_altertext(h, "NAME", 2), -1);
        EXPECT_FALSE(RecorderBoxes().empty());
    } else {
        for (int step = 1; step <= 5; step++) {
            g_dbFailStep = step;
            RecorderClear();
            EXPECT_EQ(db_dropcol(h, "RATE"), -1) << step;
            EXPECT_FALSE(RecorderBoxes().empty()) << step;
        }
        g_dbFailStep = 0;
    }
    // Another connection holds the table: the change waits 1 s, then the table is in use.
    int other = HoldTable("T1");
    ASSERT_GT(other, 0) << DbBoxes();
    RecorderClear();
    EXPECT_EQ(db_dropcol(h, "RATE"), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].text, "テーブル“T1”は、他のプログラムで使用されていますので、処理を続行できません。");
    if (kind() == DB_KIND_SERVER)
        SQLTransact(g_dbEnv, g_dbSlots[other].hdbc, SQL_ROLLBACK);
    else
        db_runsql(other, "rollback", 0);
    db_disconn(other);

    RecorderClear();
    EXPECT_EQ(db_addcol(h, DB_TEXT, "", 4), -1); // no column without a name
    EXPECT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    db_close(h);
    EXPECT_EQ(Rows(this), FILLED);
    h = Open("T1");
    EXPECT_EQ(db_fldcount(h), 6);
    EXPECT_EQ(db_rmindex(h, 1), 0) << DbBoxes(); // the index survived
    db_close(h);
}

TEST_P(DbKindTest, VerifyViewsAndDrops)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    Fill(this);
    EXPECT_EQ(db_verify(h), 0) << DbBoxes();
    // The slot still has the column the table lost.
    ASSERT_EQ(db_dropcol(h, "KBN"), 0) << DbBoxes();
    EXPECT_EQ(Rows(this), FILLED);
    EXPECT_EQ(db_verify(h), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "ﾃｰﾌﾞﾙ“T1”の構造が変更されています。");

    // A view (in the database of the default kind); made again over itself with the drop flag, refused
    // without it.
    if (kind() == DB_KIND_SERVER)
        db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + getenv("DB_TEST_PGPORT")).c_str());
    g_dbSet.defkind = kind(); // the view goes into the database of the kind under test
    RecorderClear();
    EXPECT_EQ(db_mkview(db, 1, "create view V1 as select CODE,NAME from T1 where QTY>%d", 1), 0) << DbBoxes();
    EXPECT_EQ(db_mkview(db, 1, "create view V1 as select CODE,NAME from T1 where QTY>%d", 0), 0) << DbBoxes();
    int v = db_openx("", db, "V1", kind(), "", "", "");
    ASSERT_GT(v, 0) << DbBoxes();
    EXPECT_EQ(db_count(v), 2);
    db_close(v);
    EXPECT_EQ(db_mkview(db, 0, "create view V1 as select CODE from T1"), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(db_mkview(db, 1, "select 1"), -1); // no view in it
    Sql("drop view v1");

    // Dropped: the slot's table is gone.
    RecorderClear();
    EXPECT_EQ(db_droptblk("", db, "T1", kind()), 0) << DbBoxes();
    EXPECT_EQ(db_verify(h), -1);
    EXPECT_EQ(RecorderBoxes().back().text, "ﾃｰﾌﾞﾙ“T1”は作成されていません。");
    EXPECT_EQ(db_dropsql(h, "T1"), -1);
    db_close(h);
    EXPECT_TRUE(DbAllSlotsFree());
}

// A definition with a type word the layer does not know creates nothing.
TEST_P(DbKindTest, AnUnknownTypeWordCreatesNoTable)
{
    Write("T3.SPC", "FIELD\n\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n\"d\",\"date\",\"DAY\",0,0,0,\"\",8\n"
                    "INDEX\n\"CODE\",\"\"\nEND\n");
    EXPECT_EQ(Open("T3"), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].caption, "DATA-BASE");
    EXPECT_EQ(RecorderBoxes()[0].text, folder + "\\T3.SPC の項目“DAY”の型“date”は使用できません。");
    RecorderClear();
    EXPECT_EQ(db_openx("", db, "T3", kind(), "", "", ""), -1);
    EXPECT_EQ(g_dbStatus.tableMissing, -1);
    EXPECT_TRUE(DbAllSlotsFree());
}

// Long Japanese table names: two of 20 kanji that differ in their last one open with their own indexes and
// rows on every kind; the server refuses a name it would cut (35 kanji) with its message, once.
TEST_P(DbKindTest, LongTableNamesKeepTheirOwnIndexesOrAreRefused)
{
    std::string stem;
    for (int i = 0; i < 19; i++)
        stem += "漢";
    for (const char *last : {"一", "二"}) {
        std::string name = stem + last;
        if (kind() == DB_KIND_SERVER)
            Sql("drop table if exists \"" + name + "\"");
        int h = db_open("", db, name.c_str(), kind(), "T1", "", "");
        ASSERT_GT(h, 0) << DbBoxes();
        db_clear(h);
        db_setstr(h, "CODE", last);
        ASSERT_EQ(db_write(h), 0) << DbBoxes();
        EXPECT_EQ(db_rmindex(h, 1), 0) << DbBoxes(); // its index exists under its own name
        db_close(h);
        EXPECT_EQ(Raw("select CODE from \"" + name + "\""), std::string(last) + ",;");
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();

    std::string longer = stem + stem.substr(0, 15 * 2) + "一"; // 35 kanji
    int h = db_open("", db, longer.c_str(), kind(), "T1", "", "");
    if (kind() != DB_KIND_SERVER) {
        EXPECT_GT(h, 0) << DbBoxes();
        db_close(h);
        return;
    }
    EXPECT_EQ(h, -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text,
              "名前“" + longer + "”は長すぎます。\n\nサーバーの名前は 63 バイト（UTF-8）までです。");
    EXPECT_TRUE(DbAllSlotsFree());
}

// A column that a view reads is neither dropped nor changed: the failure is reported as it is, and the
// rows and the view stay as they were.
TEST_P(DbKindTest, AColumnAViewReadsStaysWithItsView)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    Fill(this);
    ASSERT_EQ(Sql("create view V1 as select CODE,NAME from T1", 0), 0) << DbBoxes();
    RecorderClear();
    EXPECT_EQ(db_dropcol(h, "NAME"), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].caption, "SQLExecDirect() [T1]") << DbBoxes();
    RecorderClear();
    EXPECT_EQ(db_altertext(h, "NAME", 30), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].caption, "SQLExecDirect() [T1]") << DbBoxes();
    EXPECT_EQ(Rows(this), FILLED);
    EXPECT_EQ(Raw("select CODE,NAME from V1 order by CODE"), "A,表ソ,;B,O'Brien,;");
    Sql("drop view v1");
    db_close(h);
}

// A slot released after creating its table keeps no statement of its connection: a statement prepared on the
// slot runs no more, and the slot serves the next table, whose row reads back on another connection.
TEST_P(DbKindTest, ASlotReleasedAfterCreatingKeepsNoStatement)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    int insert = db_prepare(h, "insert into T1 (CODE,NAME) values (?,?)");
    ASSERT_GT(insert, 0) << DbBoxes();
    ASSERT_EQ(db_freesel(h), 0); // the slot is free; its connection stays for the next open
    int d = SqlTblSet("", "T2");
    ASSERT_EQ(d, h);
    ASSERT_EQ(db_attach(d, "", db, "T2", kind()), 0) << DbBoxes();
    ASSERT_EQ(db_create(d, "T2"), 0) << DbBoxes();
    EXPECT_EQ(db_relcreated(d), 0) << DbBoxes();
    db_freeslot(d);

    RecorderClear();
    EXPECT_EQ(db_setparam(insert, 1, DB_TEXT, "S"), -1);
    EXPECT_EQ(db_setparam(insert, 2, DB_TEXT, "stale"), -1);
    EXPECT_EQ(db_runprep(insert), -1);
    EXPECT_EQ(RecorderBoxes().size(), 3u) << DbBoxes(); // "not prepared", each time
    EXPECT_EQ(Raw("select CODE from T1"), "");

    int t = Open("T2");
    ASSERT_EQ(t, h) << DbBoxes();
    int again = db_prepare(t, "insert into T2 (CODE,NAME) values (?,?)");
    ASSERT_GT(again, 0) << DbBoxes();
    ASSERT_EQ(db_setparam(again, 1, DB_TEXT, "N"), 0);
    ASSERT_EQ(db_setparam(again, 2, DB_TEXT, "次"), 0);
    ASSERT_EQ(db_runprep(again), 0) << DbBoxes();
    db_close(t);
    EXPECT_EQ(Raw("select CODE,NAME from T2"), "N,次,;");
    EXPECT_TRUE(DbAllSlotsFree());
}
