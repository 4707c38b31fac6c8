// Database test fixture: a fresh working folder per test with its OCR.INI and .SPC files, the layer
// started there, and the database of the kind under test (a file database, or the throw-away server
// whose port the test run passes in DB_TEST_PGPORT).
#pragma once
#include "db/db.h"
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>
#include <string>

class DbTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the layer again (after the test changed OCR.INI).
    void Restart();
    void Write(const char *name, const std::string &text); // a file in the working folder
    // Points kind 2 at the test server; false (and the test skipped) when none runs.
    bool UseServer();
    std::string folder;
    std::string home; // the test program's folder, the working folder's parent
};

// The kinds every reading test runs on.
class DbKindTest : public DbTest, public ::testing::WithParamInterface<int>
{
  public:
    void SetUp() override;
    int kind() const { return GetParam(); }
    // Runs one statement on the test database outside any test table's slot; its result.
    int Sql(const std::string &sql, int mode = 1);
    // Opens the table of the standard definition (created when missing); its handle.
    int Open(const char *table, const char *select = "");
    // The rows of a statement read by plain ODBC on a connection of its own: each column as text followed by
    // "," ("-" for NULL), each row ended by ";"; "error" when the statement fails.
    std::string Raw(const std::string &sql);
    // A second connection that holds the table in an open transaction (another program's lock); its handle.
    int HoldTable(const char *table);
    const char *db = "TESTDB";

  protected:
    // The set-up of a test class with a server database of its own (not this class's, which clears the layer
    // tests' server tables): on kind 2 the database serverDb (the test is skipped without a test server; the
    // caller returns when IsSkipped()), the first test creating it; the layer's default kind and login.
    void SetUpOwnDatabase(const char *serverDb);
};

std::string DbKindName(const ::testing::TestParamInfo<int> &info);
// Every slot free (state checked through db_openstate and db_tblname).
bool DbAllSlotsFree();
// The boxes recorded so far as "kind|caption|text" lines, for failure output.
std::string DbBoxes();
