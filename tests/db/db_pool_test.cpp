// Server connections kept for reuse: a closed table's connection serves the next open of its database as
// a new one would (commits on, nothing of its last user left), a database is dropped while connections to
// others are kept, a kept connection the server has ended is replaced without a message, and a connection
// made ahead of its open serves it, or is not made, silently, where it cannot be.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <string>

namespace
{
class DbPoolTest : public DbTest
{
  protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!UseServer())
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        ServerDefault();
    }
    void ServerDefault()
    {
        char server[DB_NAME_SIZE], user[DB_NAME_SIZE], password[DB_NAME_SIZE];
        db_getlogin(server, user, password);
        db_setserver(DB_KIND_SERVER, 7, server);
    }
    // A connection to a test database, made (the creation answered yes) when missing.
    int Connect(const char *database)
    {
        RecorderScriptAnswer(IDYES);
        return db_connect("", database, "T", DB_KIND_SERVER);
    }
};

// The first column of the first row of a statement on a slot's connection; "error" when it fails.
std::string First(int h, const char *sql)
{
    std::string value = "error";
    bool any = false;
    auto keep = [](void *context, const char *const *values, int) {
        auto *state = static_cast<std::pair<std::string *, bool *> *>(context);
        if (!*state->second)
            *state->first = values[0], *state->second = true;
    };
    std::pair<std::string *, bool *> state(&value, &any);
    return db_scanrows(h, sql, keep, &state) == 0 ? value : "error";
}
} // namespace

TEST_F(DbPoolTest, ClosedConnectionServesTheNextOpenAsANewOne)
{
    int h = Connect("pooltest_a");
    ASSERT_GT(h, 0) << DbBoxes();
    RecorderClear(); // on a fresh server the database was made after its question
    db_runsql(h, "drop table if exists pt", 1);
    ASSERT_EQ(db_runsql(h, "create table pt (a int)", 0), 0);
    std::string pid = First(h, "select pg_backend_pid()");
    // A caller that switched commits off and closed with a write left open.
    SQLSetConnectOption(g_dbSlots[h].hdbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
    ASSERT_EQ(db_runsql(h, "insert into pt values (1)", 0), 0);
    db_disconn(h);
    EXPECT_EQ(DbPoolCount(), 1);

    h = Connect("pooltest_a");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(DbPoolCount(), 0);
    EXPECT_EQ(First(h, "select pg_backend_pid()"), pid);
    EXPECT_EQ(First(h, "show lock_timeout"), "1s");
    ASSERT_EQ(db_runsql(h, "insert into pt values (2)", 0), 0);
    db_disconn(h);

    Restart(); // every connection closed: a fresh one reads what was committed
    UseServer();
    ServerDefault();
    EXPECT_EQ(DbPoolCount(), 0);
    h = Connect("pooltest_a");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_NE(First(h, "select pg_backend_pid()"), pid);
    EXPECT_EQ(First(h, "select string_agg(a::text, ',' order by a) from pt"), "2");
    db_disconn(h);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_F(DbPoolTest, DatabaseDroppedWhileConnectionsToOthersAreKept)
{
    int a = Connect("pooltest_a"), b = Connect("pooltest_drop");
    ASSERT_GT(a, 0) << DbBoxes();
    ASSERT_GT(b, 0) << DbBoxes();
    int other = Connect("pooltest_a");
    ASSERT_GT(other, 0) << DbBoxes();
    db_disconn(b);
    db_disconn(other);
    ASSERT_EQ(DbPoolCount(), 2); // one to the database dropped, one to another

    // Without force: the server refuses while any connection uses the database.
    EXPECT_EQ(db_runsql(a, "drop database pooltest_drop", 1), 0) << DbBoxes();
    EXPECT_EQ(First(a, "select count(*) from pg_database where datname = 'pooltest_drop'"), "0");
    db_disconn(a);

    // The database kept in use afterwards is served as before.
    a = Connect("pooltest_a");
    ASSERT_GT(a, 0) << DbBoxes();
    EXPECT_EQ(First(a, "select 1"), "1");
    db_disconn(a);
}

TEST_F(DbPoolTest, KeptConnectionEndedByTheServerIsReplaced)
{
    int a = Connect("pooltest_a"), other = Connect("pooltest_a");
    ASSERT_GT(a, 0) << DbBoxes();
    ASSERT_GT(other, 0) << DbBoxes();
    std::string pid = First(a, "select pg_backend_pid()");
    db_disconn(a);
    ASSERT_EQ(First(other, ("select pg_terminate_backend(" + pid + ")").c_str()), "1");
    Sleep(200); // the server ends the backend after answering

    a = Connect("pooltest_a");
    ASSERT_GT(a, 0) << DbBoxes();
    std::string now = First(a, "select pg_backend_pid()");
    EXPECT_NE(now, pid);
    EXPECT_NE(now, "error");
    db_disconn(a);
    db_disconn(other);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_F(DbPoolTest, ConnectionMadeAheadServesTheOpen)
{
    int made = Connect("pooltest_a"); // the database exists
    ASSERT_GT(made, 0) << DbBoxes();
    db_disconn(made);
    Restart();
    UseServer();
    ServerDefault();
    RecorderClear();

    EXPECT_TRUE(db_warmconn("pooltest_a", "T", DB_KIND_SERVER));
    EXPECT_TRUE(db_warmconn("pooltest_a", "T", DB_KIND_SERVER)); // kept already: no second one
    EXPECT_EQ(DbPoolCount(), 1);
    int h = Connect("pooltest_a");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(DbPoolCount(), 0);
    EXPECT_EQ(First(h, "show lock_timeout"), "1s");

    // Where none can be made it is not, and nothing is asked or said: a database that does not exist is
    // not created, a file kind has no server, a server that does not answer is left to the open.
    EXPECT_FALSE(db_warmconn("pooltest_never", "T", DB_KIND_SERVER));
    EXPECT_EQ(First(h, "select count(*) from pg_database where datname = 'pooltest_never'"), "0");
    EXPECT_FALSE(db_warmconn("pooltest_a", "T", DB_KIND_ANYWHERE));
    char server[DB_NAME_SIZE], user[DB_NAME_SIZE], password[DB_NAME_SIZE];
    db_getlogin(server, user, password);
    db_setserver(DB_KIND_SERVER, 7, "127.0.0.1,1");
    EXPECT_FALSE(db_warmconn("pooltest_a", "T", DB_KIND_SERVER));
    db_setserver(DB_KIND_SERVER, 7, server);
    EXPECT_EQ(DbPoolCount(), 0);
    db_disconn(h);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}
