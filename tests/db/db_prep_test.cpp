// Prepared statements of callers: values bound by type, reused across runs inside one transaction, a failing
// run that loses nothing else, and the misuses that are refused; on every kind, read back on another
// connection.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <string>

// Values that break SQL text when pasted in: a quote, a statement end, and Japanese text with 0x5C trail bytes.
TEST_P(DbKindTest, PreparedInsertAndUpdateBindEveryType)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    int ins = db_prepare(h, "insert into T1 (CODE,NAME,QTY,BIG,RATE,KBN) values (?,?,?,?,?,?)");
    ASSERT_GT(ins, 0) << DbBoxes();
    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    const struct {
        const char *code, *name, *qty, *big, *rate, *kbn;
    } rows[] = {{"0001", "ソ'); drop T1;--", "-12", "123456789", "2.5", "xyz"},
                {"0002", "", "", "", "", ""},
                {"0003", "能力ｶﾅ", "7", "-70000", "-0.125", "k"}};
    for (const auto &r : rows) {
        ASSERT_EQ(db_setparam(ins, 1, DB_TEXT, r.code), 0);
        ASSERT_EQ(db_setparam(ins, 2, DB_TEXT, r.name), 0);
        ASSERT_EQ(db_setparam(ins, 3, DB_SHORT, r.qty), 0);
        ASSERT_EQ(db_setparam(ins, 4, DB_LONG, r.big), 0);
        ASSERT_EQ(db_setparam(ins, 5, DB_DOUBLE, r.rate), 0);
        ASSERT_EQ(db_setparam(ins, 6, DB_CHAR, r.kbn), 0);
        ASSERT_EQ(db_runprep(ins), 0) << DbBoxes();
        EXPECT_EQ(db_preprows(ins), 1);
    }
    EXPECT_EQ(Raw("select CODE from T1"), "") << "not committed yet";
    ASSERT_EQ(db_commit(h), 0) << DbBoxes();
    EXPECT_EQ(Raw("select CODE,NAME,QTY,BIG,RATE,KBN from T1 where CODE<>'0002' order by CODE"),
              "0001,ソ'); drop T1;--,-12,123456789,2.5,x,;"
              "0003,能力ｶﾅ,7,-70000,-0.125,k,;");

    EXPECT_EQ(Raw("select CODE,NAME,KBN from T1 where QTY=0 and BIG=0 and RATE=0"), "0002,,,;");

    // A text longer than the buffer the statement began with (in characters and in UTF-8 bytes), and an update
    // that names its row by a value.
    int upd = db_prepare(h, "update T1 set NAME=substr(?,300,3) where CODE=?");
    ASSERT_GT(upd, 0) << DbBoxes();
    std::string longText;
    for (int i = 0; i < 299; i++)
        longText += i % 2 ? "a" : "ア";
    ASSERT_EQ(db_setparam(upd, 1, DB_TEXT, longText.c_str()), 0);
    ASSERT_EQ(db_setparam(upd, 2, DB_TEXT, "0002"), 0);
    ASSERT_EQ(db_runprep(upd), 0) << DbBoxes();
    EXPECT_EQ(db_preprows(upd), 1);
    longText.clear(); // a value that outgrows the buffer of the first
    for (int i = 0; i < 299; i++)
        longText += "ア";
    longText += "終わり";
    ASSERT_EQ(db_setparam(upd, 1, DB_TEXT, longText.c_str()), 0);
    ASSERT_EQ(db_runprep(upd), 0) << DbBoxes();
    ASSERT_EQ(db_setparam(upd, 1, DB_TEXT, "ソ"), 0);
    ASSERT_EQ(db_setparam(upd, 2, DB_TEXT, "0' or '1'='1"), 0);
    ASSERT_EQ(db_runprep(upd), 0) << DbBoxes();
    EXPECT_EQ(db_preprows(upd), 0);
    EXPECT_EQ(Raw("select CODE,NAME from T1 order by CODE"), "0001,ソ'); drop T1;--,;0002,終わり,;0003,能力ｶﾅ,;");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);
}

// A run that fails inside the transaction is reported and undoes only itself; a rollback undoes the rest.
TEST_P(DbKindTest, PreparedRunThatFailsLosesNothingElse)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    int ins = db_prepare(h, "insert into T1 (CODE,NAME) values (?,?)");
    ASSERT_GT(ins, 0) << DbBoxes();
    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    const struct {
        const char *code;
        int rc;
    } runs[] = {{"A", 0}, {"B", 0}, {"A", -1}, {"C", 0}}; // the second A: a key that exists
    for (const auto &r : runs) {
        ASSERT_EQ(db_setparam(ins, 1, DB_TEXT, r.code), 0);
        ASSERT_EQ(db_setparam(ins, 2, DB_TEXT, "n"), 0);
        RecorderClear();
        EXPECT_EQ(db_runprep(ins), r.rc) << r.code << DbBoxes();
        EXPECT_EQ(RecorderBoxes().empty(), r.rc == 0) << r.code << DbBoxes();
    }
    ASSERT_EQ(db_commit(h), 0) << DbBoxes();
    EXPECT_EQ(Raw("select CODE from T1 order by CODE"), "A,;B,;C,;");

    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    ASSERT_EQ(db_setparam(ins, 1, DB_TEXT, "D"), 0);
    ASSERT_EQ(db_runprep(ins), 0) << DbBoxes();
    ASSERT_EQ(db_rollback(h), 0) << DbBoxes();
    EXPECT_EQ(Raw("select CODE from T1 order by CODE"), "A,;B,;C,;");
    db_close(h);
}

// Outside a transaction each run is committed as it ends: another connection sees it and can take the table
// between runs; the rows counted are the rows each run changed.
TEST_P(DbKindTest, PreparedWritesOutsideATransactionCommitAndCountTheirRows)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    int ins = db_prepare(h, "\n insert into T1 (CODE,NAME) values (?,?),(?,?)");
    int upd = db_prepare(h, "update T1 set NAME=? where CODE like ?");
    int del = db_prepare(h, "DELETE FROM T1 WHERE CODE=?");
    ASSERT_GT(ins, 0) << DbBoxes();
    ASSERT_GT(upd, 0) << DbBoxes();
    ASSERT_GT(del, 0) << DbBoxes();
    const char *values[] = {"A1", "a", "A2", "a", "B1", "b", "B2", "b"};
    for (int run = 0; run < 2; run++) {
        for (int n = 1; n <= 4; n++)
            ASSERT_EQ(db_setparam(ins, n, DB_TEXT, values[run * 4 + n - 1]), 0);
        ASSERT_EQ(db_runprep(ins), 0) << DbBoxes();
        EXPECT_EQ(db_preprows(ins), 2);
        EXPECT_EQ(Raw("select count(*) from T1"), std::to_string(2 * run + 2) + ",;");
    }
    const struct {
        int statement;
        const char *first, *second;
        int rows;
        const char *table;
    } runs[] = {{upd, "x", "A%", 2, "A1,x,;A2,x,;B1,b,;B2,b,;"},
                {upd, "y", "C%", 0, "A1,x,;A2,x,;B1,b,;B2,b,;"},
                {del, "B1", nullptr, 1, "A1,x,;A2,x,;B2,b,;"},
                {del, "B1", nullptr, 0, "A1,x,;A2,x,;B2,b,;"}};
    for (const auto &r : runs) {
        ASSERT_EQ(db_setparam(r.statement, 1, DB_TEXT, r.first), 0);
        if (r.second) {
            ASSERT_EQ(db_setparam(r.statement, 2, DB_TEXT, r.second), 0);
        }
        ASSERT_EQ(db_runprep(r.statement), 0) << DbBoxes();
        EXPECT_EQ(db_preprows(r.statement), r.rows) << r.first;
        EXPECT_EQ(Raw("select CODE,NAME from T1 order by CODE"), r.table) << r.first;
    }
    // The statements hold nothing between runs: another program takes the table and lets it go.
    int other = HoldTable("T1");
    ASSERT_GT(other, 0) << DbBoxes();
    if (kind() == DB_KIND_SERVER)
        SQLTransact(g_dbEnv, g_dbSlots[other].hdbc, SQL_ROLLBACK);
    else
        db_runsql(other, "rollback", 0);
    db_disconn(other);
    ASSERT_EQ(db_setparam(del, 1, DB_TEXT, "A1"), 0);
    ASSERT_EQ(db_runprep(del), 0) << DbBoxes();
    EXPECT_EQ(Raw("select CODE from T1 order by CODE"), "A2,;B2,;");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);
}

TEST_P(DbKindTest, PreparedStatementMisusesAreRefused)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    RecorderClear();
    // A statement on a missing table fails where the driver finds out: at the prepare or at the run.
    int missing = db_prepare(h, "insert into NOTABLE (A) values (?)");
    if (missing > 0) {
        ASSERT_EQ(db_setparam(missing, 1, DB_TEXT, "x"), 0);
        EXPECT_EQ(db_runprep(missing), -1);
        EXPECT_EQ(db_freeprep(missing), 0);
    }
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(db_prepare(99, "delete from T1"), -1);

    int s = db_prepare(h, "update T1 set NAME=? where CODE=?");
    ASSERT_GT(s, 0) << DbBoxes();
    const struct {
        int n, type;
    } bad[] = {{0, DB_TEXT}, {3, DB_TEXT}, {1, 5}};
    for (const auto &b : bad) {
        RecorderClear();
        EXPECT_EQ(db_setparam(s, b.n, b.type, "x"), -1) << b.n << "," << b.type;
        EXPECT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    }
    ASSERT_EQ(db_setparam(s, 1, DB_TEXT, "x"), 0);
    RecorderClear();
    EXPECT_EQ(db_runprep(s), -1) << "value 2 never set";
    EXPECT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();

    // Closing the slot frees its statements.
    db_close(h);
    RecorderClear();
    EXPECT_EQ(db_runprep(s), -1);
    EXPECT_EQ(db_setparam(s, 1, DB_TEXT, "x"), -1);
    EXPECT_EQ(db_freeprep(s), -1);
    EXPECT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
}
