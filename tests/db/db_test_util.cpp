// The database test fixture.
#include "tests/db/db_test_util.h"
#include "db/db_int.h"
#include "common/str.h"
#include "tests/support/test_files.h"
#include <windows.h>
#include <cstdlib>

// Gives each database test its own working folder and a freshly started layer, prepares the
// database of the kind under test, and offers helpers that reach the data through connections of
// their own. DbTest::SetUp runs first and both kind-specific set-ups build on it; TearDown stops
// the layer before it leaves the folder. s_home is kept for the whole process, because each test
// changes the current directory and the next one has to start from the same place. Handles
// returned by Open and HoldTable are closed by the caller.
static std::string s_home; // the folder the test program started in

void DbTest::SetUp()
{
    if (s_home.empty()) {
        char current[MAX_PATH];
        GetCurrentDirectoryA(sizeof current, current);
        s_home = current;
    }
    SetCurrentDirectoryA(s_home.c_str());
    home = s_home;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("w_") + info->name();
    // A parameterized test's name holds a slash: "KeyScansAndLookups/File" becomes
    // "w_KeyScansAndLookups_File", one folder instead of a nested path.
    for (char &c : name)
        if (c == '/')
            c = '_';
    folder = TestFolder(name.c_str());
    SetCurrentDirectoryA(folder.c_str());
    RecorderClear();
    db_init();
    db_setdir(folder.c_str());
}

void DbTest::TearDown()
{
    db_term();
    SetCurrentDirectoryA(s_home.c_str());
}

// A test on the server kind calls UseServer again after this.
void DbTest::Restart()
{
    db_term();
    db_init();
    db_setdir(folder.c_str());
}

void DbTest::Write(const char *name, const std::string &text) { TestWriteFile(folder + "\\" + name, text); }

bool DbTest::UseServer()
{
    const char *port = getenv("DB_TEST_PGPORT");
    // A variable that is set but empty counts as no server.
    if (!port || !port[0])
        return false;
    std::string server = std::string("127.0.0.1,") + port;
    db_setserver(DB_KIND_JET, 7, server.c_str());
    return true;
}

// The standard definition: a text key, a Japanese text, a 16-bit and a 32-bit integer, a double, a
// one-character field; keys CODE, then NAME.
static const char *STANDARD_SPC = "FIELD\n"
                                  "\"コード\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                                  "\"名前\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                                  "\"数\",\"int\",\"QTY\",0,0,0,\"\",5\n"
                                  "\"大数\",\"long\",\"BIG\",0,0,0,\"\",9\n"
                                  "\"率\",\"double\",\"RATE\",0,0,0,\"\",8\n"
                                  "\"区分\",\"char\",\"KBN\",0,0,0,\"\",1\n"
                                  "INDEX\n"
                                  "\"CODE\",\"\"\n"
                                  "\"NAME\",\"\"\n"
                                  "END\n";

void DbKindTest::SetUp()
{
    DbTest::SetUp();
    if (kind() == DB_KIND_SERVER) {
        // The skip returns from this function at once, so the definitions below are not written
        // either.
        if (!UseServer())
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        db = "dbtest";
        RecorderScriptAnswer(IDYES); // the first test creates the database
        int h = db_connect("", db, "T", DB_KIND_SERVER);
        ASSERT_GT(h, 0) << DbBoxes();
        // The server's database outlives a test, so what earlier tests left is dropped here. The
        // view goes first, since a server may refuse to drop a table that a view still uses.
        db_runsql(h, "drop view if exists v1", 1);
        for (const char *table : {"T1", "T2", "T3", "D1", "low", "t1_work", "K1", "H2"}) {
            std::string drop = std::string("drop table if exists ") + table;
            db_runsql(h, drop.c_str(), 1);
        }
        db_disconn(h);
        // Boxes raised by the set-up must not count in tests that expect none or look at the first
        // one.
        RecorderClear();
    }
    Write("T1.SPC", STANDARD_SPC);
    Write("T2.SPC", STANDARD_SPC);
}

void DbKindTest::SetUpOwnDatabase(const char *serverDb)
{
    DbTest::SetUp();
    if (kind() == DB_KIND_SERVER) {
        if (!UseServer())
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        db = serverDb;
        RecorderScriptAnswer(IDYES); // the first test creates the database
    }
    // The server name in use is read back so that only the default kind changes with the call
    // below.
    char server[DB_NAME_SIZE], user[DB_NAME_SIZE], password[DB_NAME_SIZE];
    db_getlogin(server, user, password);
    db_setserver(kind(), 7, server);
}

int DbKindTest::Sql(const std::string &sql, int mode)
{
    int h = db_connect("", db, "T", kind());
    if (h < 0)
        return -1;
    int rc = db_runsql(h, sql.c_str(), mode);
    db_disconn(h);
    return rc;
}

// The rows of a statement on a connection, as Raw gives them.
static std::string RawRows(SQLHDBC dbc, const std::string &sql)
{
    // The statement is local to this function, so it is gone before Raw disconnects.
    DbStmt stmt(dbc);
    if (!stmt || !SQL_SUCCEEDED(DbExecDirect(stmt.get(), sql.c_str())))
        return "error";
    std::string all;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.get(), &columns);
    while (SQL_SUCCEEDED(SQLFetch(stmt.get()))) {
        for (SQLUSMALLINT c = 1; c <= columns; c++) {
            wchar_t text[1024] = L"";
            SQLLEN length = 0;
            // The buffer size is in bytes, as ODBC expects, even for wide text.
            SQLGetData(stmt.get(), c, SQL_C_WCHAR, text, sizeof text, &length);
            // NULL and empty text stay distinct: a row of A001, NULL and "" gives "A001,-,,;".
            all += (length == SQL_NULL_DATA ? std::string("-") : StrFromWide(text)) + ",";
        }
        all += ";";
    }
    return all;
}

std::string DbKindTest::Raw(const std::string &sql)
{
    int h = db_connect("", db, "T", kind());
    if (h < 0)
        return "error";
    std::string all = RawRows(g_dbSlots[h].hdbc, sql);
    db_disconn(h);
    return all;
}

int DbKindTest::HoldTable(const char *table)
{
    int other = db_connect("", db, table, kind());
    if (other <= 0)
        return -1;
    if (kind() == DB_KIND_SERVER) {
        // With autocommit on, the lock would end with its own statement; now it lasts until the
        // caller rolls back through SQLTransact.
        SQLSetConnectOption(g_dbSlots[other].hdbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
        std::string lock = std::string("lock table ") + table + " in exclusive mode";
        for (char &c : lock)
            c = (char)tolower((unsigned char)c);
        return db_runsql(other, lock.c_str(), 0) == 0 ? other : -1;
    }
    // The file kinds open the transaction by statement, so the caller ends it with a "rollback"
    // statement.
    return db_runsql(other, "begin exclusive", 0) == 0 ? other : -1;
}

int DbKindTest::Open(const char *table, const char *select)
{
    // The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
    return db_open("", db, table, kind(), "", "", "%s", select);
}

std::string DbKindName(const ::testing::TestParamInfo<int> &info)
{
    return info.param == DB_KIND_SERVER ? "Server" : info.param == DB_KIND_ANYWHERE ? "Anywhere" : "File";
}

bool DbAllSlotsFree()
{
    char name[DB_NAME_SIZE];
    // A slot counts as taken if either call reports it so.
    for (int h = 1; h <= 24; h++)
        if (db_openstate(h) != 0 || db_tblname(h, name) == 0)
            return false;
    return true;
}

std::string DbBoxes()
{
    // The state line comes first even when no box was recorded, so the result is never empty.
    std::string all = std::string("state ") + g_dbStatus.state + " " + g_dbStatus.message + "\n";
    for (const auto &b : RecorderBoxes())
        all += std::to_string(b.kind) + "|" + b.caption + "|" + b.text + "\n";
    return all;
}
