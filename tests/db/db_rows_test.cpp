// Which row a read shows and a write changes: current rows after writes of the slot or of another one, rows
// deleted meanwhile, tables without a key and SELECTs without the key's columns; on every kind, every write
// checked by plain ODBC on another connection.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <string>

static void Insert(DbKindTest *t, const char *table, const char *values)
{
    ASSERT_EQ(t->Sql(std::string("insert into ") + table + " values " + values, 0), 0) << DbBoxes();
}

// A rewrite, then reads away and back: the row reads its new values, and a second rewrite keeps the first.
TEST_P(DbKindTest, ARowReadAgainHasItsRewrittenValues)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    for (const char *row : {"('A','a',1,1,1,'x')", "('B','b',2,2,2,'x')", "('C','c',3,3,3,'x')"})
        Insert(this, "T1", row);
    ASSERT_EQ(db_tfind(h, 0), 0) << DbBoxes();
    ASSERT_EQ(db_nread(h), 0);
    db_setstr(h, "NAME", "new name");
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C");
    ASSERT_EQ(db_pread(h), 0);
    EXPECT_STREQ(db_getstr(h, "NAME"), "new name");
    db_setint(h, "QTY", 9);
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    EXPECT_EQ(Raw("select CODE,NAME,QTY from T1 order by CODE"), "A,a,1,;B,new name,9,;C,c,3,;");

    // On the file databases a change made through another slot is read too (the server's cursor keeps the
    // rows it has fetched until it runs again).
    int other = Open("T1");
    ASSERT_GT(other, 0);
    ASSERT_EQ(db_ksearch(other, "C", 0), 0);
    db_setstr(other, "NAME", "by other");
    ASSERT_EQ(db_rewrite(other), 0) << DbBoxes();
    ASSERT_EQ(db_nread(h), 0);
    if (kind() != DB_KIND_SERVER) {
        EXPECT_STREQ(db_getstr(h, "NAME"), "by other");
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(other);
    db_close(h);
}

// A deleted row is passed over both ways; one deleted through another slot as well.
TEST_P(DbKindTest, ADeletedRowIsNotReadAgain)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    for (const char *row : {"('A','a',1,1,1,'x')", "('B','b',2,2,2,'x')", "('C','c',3,3,3,'x')", "('D','d',4,4,4,'x')",
                            "('E','e',5,5,5,'x')"})
        Insert(this, "T1", row);
    ASSERT_EQ(db_tfind(h, 0), 0);
    ASSERT_EQ(db_nread(h), 0);
    ASSERT_EQ(db_delete(h), 0) << DbBoxes();
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C");
    ASSERT_EQ(db_pread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "A");

    int other = Open("T1");
    ASSERT_GT(other, 0);
    ASSERT_EQ(db_ksearch(other, "E", 0), 0);
    ASSERT_EQ(db_delete(other), 0) << DbBoxes();
    ASSERT_EQ(db_efind(h, 0), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "D");
    ASSERT_EQ(db_ksearch(other, "D", 0), 0);
    ASSERT_EQ(db_delete(other), 0) << DbBoxes();
    // D is gone and C is the last row: the end keeps C in the buffer, and reading back from it works.
    ASSERT_EQ(db_tfind(h, 0), 0);
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C");
    EXPECT_EQ(db_nread(h), -1);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C");
    ASSERT_EQ(db_pread(h), 0); // from past the end: the last row
    EXPECT_STREQ(db_getstr(h, "CODE"), "C");
    ASSERT_EQ(db_pread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "A");
    EXPECT_EQ(Raw("select CODE from T1 order by CODE"), "A,;C,;");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(other);
    db_close(h);
}

// Deleted through another slot while this one still shows it: the write fails, says so once, and
// changes nothing.
TEST_P(DbKindTest, AWriteToARowDeletedElsewhereSaysSo)
{
    int h = Open("T1");
    int other = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_GT(other, 0) << DbBoxes();
    for (const char *row : {"('A','a',1,1,1,'x')", "('B','b',2,2,2,'x')"})
        Insert(this, "T1", row);
    for (bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite ? "rewrite" : "delete");
        ASSERT_EQ(db_ksearch(h, "B", 0), 0);
        ASSERT_EQ(db_ksearch(other, "B", 0), 0);
        ASSERT_EQ(db_delete(other), 0) << DbBoxes();
        RecorderClear();
        if (rewrite) {
            db_setstr(h, "NAME", "again");
            EXPECT_EQ(db_rewrite(h), -1);
            ASSERT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
            EXPECT_EQ(RecorderBoxes()[1].text, "テーブル“T1”への書き込みができません。");
        } else {
            EXPECT_EQ(db_delete(h), -1);
            ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
        }
        EXPECT_EQ(Raw("select CODE,NAME from T1"), "A,a,;");
        Insert(this, "T1", "('B','b',2,2,2,'x')");
    }
    db_close(other);
    db_close(h);
}

// Without a key, rows of equal values are still told apart: one delete or rewrite changes one row, and a
// row of NULL numbers is written like any other.
TEST_P(DbKindTest, RowsOfATableWithoutAKeyAreWrittenOneByOne)
{
    ASSERT_EQ(Sql("create table K1 (NAME varchar(8), QTY int, RATE float)", 0), 0) << DbBoxes();
    for (int i = 0; i < 2; i++)
        for (const char *row : {"('x',1,1.5)", "('y',2,2.5)", "('z',3,3.5)"})
            Insert(this, "K1", row);
    Insert(this, "K1", "('n',NULL,NULL)");
    int h = db_openx("", db, "K1", kind(), "", "", "select * from K1 order by NAME");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(db_toppos(h, "NAME"), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "NAME"), "n"); // the NULL row
    ASSERT_EQ(db_delete(h), 0) << DbBoxes();
    ASSERT_EQ(db_toppos(h, "NAME"), 0);
    ASSERT_EQ(db_delete(h), 0) << DbBoxes();
    ASSERT_EQ(db_search(h, "y", "NAME"), 0);
    db_setlong(h, "QTY", 20);
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    EXPECT_EQ(Raw("select NAME,QTY from K1 order by NAME,QTY"), "x,1,;y,2,;y,20,;z,3,;z,3,;");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);
}

// A SELECT that leaves out the key's columns still writes back, to that row only.
TEST_P(DbKindTest, ASelectWithoutTheKeyWritesItsOwnRow)
{
    ASSERT_EQ(Sql("create table H2 (GRP varchar(4), NO int, NAME varchar(8), primary key (GRP, NO))", 0), 0)
        << DbBoxes();
    for (const char *row : {"('G1',1,'a')", "('G1',2,'b')", "('G2',1,'c')"})
        Insert(this, "H2", row);
    int h = db_openx("", db, "H2", kind(), "", "", "select GRP,NAME from H2");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(db_toppos(h, "NAME"), 0) << DbBoxes();
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "NAME"), "b");
    db_setstr(h, "NAME", "B2");
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    ASSERT_EQ(db_nread(h), 0);
    ASSERT_EQ(db_delete(h), 0) << DbBoxes();
    EXPECT_EQ(Raw("select GRP,NO,NAME from H2 order by GRP,NO"), "G1,1,a,;G1,2,B2,;");
    db_close(h);

    h = Open("T1", "select NAME,QTY from T1");
    ASSERT_GT(h, 0) << DbBoxes();
    Insert(this, "T1", "('A','a',1,1,1,'x')");
    ASSERT_EQ(db_toppos(h, "NAME"), 0) << DbBoxes();
    db_setint(h, "QTY", 7);
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    EXPECT_EQ(Raw("select CODE,QTY from T1"), "A,7,;");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);
}

// Doubles come back bit for bit: written, read through another slot, and left alone by a rewrite of
// another field.
TEST_P(DbKindTest, DoublesComeBackExactly)
{
    const double values[] = {0.1 + 0.2, 123456789.12345678, 1.0 / 3, -6.02214076e23 / 7, 1.2345678901234567e-30};
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    for (int i = 0; i < 5; i++) {
        db_clear(h);
        db_setstr(h, "CODE", std::to_string(i).c_str());
        db_setdbl(h, "RATE", values[i]);
        ASSERT_EQ(db_write(h), 0) << DbBoxes();
    }
    int other = Open("T1");
    ASSERT_GT(other, 0);
    ASSERT_EQ(db_tfind(other, 0), 0);
    for (int i = 0; i < 5; i++, db_nread(other)) {
        EXPECT_EQ(db_getdbl(other, "RATE"), values[i]) << i;
        db_setstr(other, "NAME", "touched");
        ASSERT_EQ(db_rewrite(other), 0) << DbBoxes();
    }
    for (int i = 0; i < 5; i++) {
        char sql[160];
        snprintf(sql, sizeof sql, "select CODE from T1 where NAME='touched' and RATE=cast('%.17g' as float)",
                 values[i]);
        EXPECT_EQ(Raw(sql), std::to_string(i) + ",;") << sql;
    }
    db_close(other);
    db_close(h);
}

// A slot that reads a window of rows at a time writes its rows the same way.
TEST_P(DbKindTest, AWindowedSlotRewritesItsRow)
{
    int created = Open("T1");
    ASSERT_GT(created, 0) << DbBoxes();
    db_close(created);
    for (const char *row : {"('A','a',1,1,1,'x')", "('B','b',2,2,2,'x')", "('C','c',3,3,3,'x')"})
        Insert(this, "T1", row);
    db_setwindow(2);
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(db_tfind(h, 0), 0) << DbBoxes();
    ASSERT_EQ(db_nread(h), 0);
    db_setstr(h, "NAME", "windowed");
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    EXPECT_EQ(db_nread(h), -1); // the window's two rows
    EXPECT_EQ(Raw("select CODE,NAME from T1 order by CODE"), "A,a,;B,windowed,;C,c,;");
    db_close(h);
}
