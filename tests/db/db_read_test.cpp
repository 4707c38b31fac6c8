// Table slots and reading, on the file database and on the server: opening (with creation), the order of
// rows both ways, searches, counting, the slot limits, and the error funnel's messages.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include <algorithm>
#include <map>
#include <string>

// Rows of T1: the names hold 0x5C as a trail byte (表, ソ) and a single quote.
static void Fill(DbKindTest *t, const char *table = "T1")
{
    const char *rows[] = {
        "('B002','表ソ能',2,200000,2.5,'b')",
        "('A001','O''Brien',1,100000,1.25,'a')",
        "('C003','ｶﾀｶﾅ',3,300000,-3.5,'c')",
    };
    for (const char *row : rows) {
        std::string sql = std::string("insert into ") + table + " values " + row;
        ASSERT_EQ(t->Sql(sql, 0), 0) << DbBoxes();
    }
}

TEST_P(DbKindTest, OpenCreatesAMissingTableSilentlyAndOpenxDoesNot)
{
    EXPECT_EQ(db_openx("", db, "T1", kind(), "", "", ""), -1);
    EXPECT_EQ(g_dbStatus.tableMissing, -1);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_TRUE(DbAllSlotsFree());

    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(db_fldcount(h), 6);
    EXPECT_EQ(db_toppos(h, "CODE"), -1); // an empty table: no row, no message
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(db_close(h), 0);
    EXPECT_TRUE(DbAllSlotsFree());
}

// A database file that is no database: its failure is reported as it is, nothing is created in it, and the
// file is left as it was; a missing file is told apart before anything makes it.
TEST_P(DbKindTest, ADamagedDatabaseIsReportedAndLeftAlone)
{
    if (kind() == DB_KIND_SERVER) {
        EXPECT_EQ(db_dbexists("", "nosuchdb", kind()), 0); // the server offers its own creation
        return;
    }
    std::string file = std::string(db) + (kind() == DB_KIND_ANYWHERE ? ".db" : ".mdb");
    EXPECT_EQ(db_dbexists("", db, kind()), -1);
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES); // asking made nothing
    std::string noise;
    for (int i = 0; i < 4096; i++)
        noise += (char)((i * 7919 + 13) % 251);
    Write(file.c_str(), noise);
    EXPECT_EQ(db_dbexists("", db, kind()), 0);
    EXPECT_EQ(Open("T1"), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    for (const auto &box : RecorderBoxes())
        EXPECT_EQ(box.text.find("create"), std::string::npos) << DbBoxes();
    EXPECT_NE(RecorderBoxes()[0].text.find("not a database"), std::string::npos) << DbBoxes();
    FILE *f = fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string after(8192, '\0');
    after.resize(fread(&after[0], 1, after.size(), f));
    fclose(f);
    EXPECT_EQ(after, noise);
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_P(DbKindTest, ReadsBothWaysInKeyAndFieldOrder)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    Fill(this);
    ASSERT_EQ(db_tfind(h, 0), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "CODE"), "A001");
    EXPECT_STREQ(db_getstr(h, "NAME"), "O'Brien");
    EXPECT_EQ(db_getint(h, "QTY"), 1);
    EXPECT_EQ(db_getlong(h, "BIG"), 100000);
    EXPECT_DOUBLE_EQ(db_getdbl(h, "RATE"), 1.25);
    EXPECT_EQ(db_getchr(h, "KBN"), 'a');
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "NAME"), "表ソ能");
    EXPECT_EQ(db_lastdir(), 1);
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "NAME"), "ｶﾀｶﾅ");
    EXPECT_DOUBLE_EQ(db_getdbl(h, "RATE"), -3.5);
    EXPECT_EQ(db_nread(h), -1); // past the end: no message, the row stays
    EXPECT_STREQ(db_getstr(h, "CODE"), "C003");
    ASSERT_EQ(db_pread(h), 0); // and back from past the end: the last row
    EXPECT_EQ(db_lastdir(), 2);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C003");
    ASSERT_EQ(db_pread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "B002");

    ASSERT_EQ(db_efind(h, 0), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C003");
    ASSERT_EQ(db_endpos(h, "BIG"), 0);
    EXPECT_EQ(db_getlong(h, "BIG"), 300000);
    ASSERT_EQ(db_toppos(h, "RATE"), 0); // a field list of the caller
    EXPECT_STREQ(db_getstr(h, "CODE"), "C003");
    ASSERT_EQ(db_tfind(h, 1), 0); // key 1: NAME, in byte order of the text
    EXPECT_STREQ(db_getstr(h, "CODE"), "A001");
    EXPECT_EQ(db_pread(h), -1);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();

    EXPECT_EQ(db_tfind(h, 5), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "5番のキーは定義されていません。");
    db_close(h);
}

TEST_P(DbKindTest, SearchesCompareValuesAsThemselves)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    Fill(this);
    ASSERT_EQ(db_search(h, "O'Brien", "NAME"), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "CODE"), "A001");
    ASSERT_EQ(db_search(h, "表ソ能", "NAME"), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "CODE"), "B002");
    EXPECT_EQ(db_nread(h), -1); // the cursor follows the narrowed statement
    EXPECT_EQ(db_search(h, "x' or '1'='1", "NAME"), -1);
    ASSERT_EQ(db_ksearch(h, "C003", 0), 0);
    EXPECT_STREQ(db_getstr(h, "NAME"), "ｶﾀｶﾅ");
    ASSERT_EQ(db_wsearch(h, "QTY>1", "BIG desc"), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "CODE"), "C003");
    ASSERT_EQ(db_wsearch(h, "", "NAME"), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "A001");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);

    // A SELECT with its own WHERE is narrowed with "and"; its ORDER part is replaced.
    h = db_open("", db, "T1", kind(), "", "", "select CODE,NAME from T1 where QTY<3 order by CODE desc");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_fldcount(h), 2);
    ASSERT_EQ(db_search(h, "O'Brien", "NAME"), 0) << DbBoxes();
    EXPECT_EQ(db_search(h, "ｶﾀｶﾅ", "NAME"), -1);
    EXPECT_EQ(db_count(h), 2);
    ASSERT_EQ(db_toppos(h, "CODE"), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "A001");
    db_close(h);
}

TEST_P(DbKindTest, CountClosesTheCursor)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    Fill(this);
    ASSERT_EQ(db_toppos(h, "CODE"), 0);
    EXPECT_EQ(db_count(h), 3);
    EXPECT_EQ(db_nread(h), -1); // the rows are gone until the next positioning
    RecorderClear();
    ASSERT_EQ(db_toppos(h, "CODE"), 0);
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "B002");
    db_close(h);
}

TEST_P(DbKindTest, SlotLimitAndFailedOpensLeaveNothingBehind)
{
    int handles[24];
    for (int i = 0; i < 24; i++) {
        handles[i] = Open("T1");
        ASSERT_GT(handles[i], 0) << i << DbBoxes();
    }
    EXPECT_EQ(Open("T1"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_ERROR);
    EXPECT_EQ(RecorderBoxes()[0].caption, "DATA-BASE");
    EXPECT_EQ(RecorderBoxes()[0].text, "24 を越えるﾃｰﾌﾞﾙはｵｰﾌﾟﾝできません。");
    db_close(handles[7]);
    int again = Open("T1");
    EXPECT_EQ(again, 8);
    for (int i = 0; i < 24; i++)
        db_close(i == 7 ? again : handles[i]);
    EXPECT_TRUE(DbAllSlotsFree());

    // 24 failed opens in a row: a missing table with quotes in its name and no definition, and a bad
    // SELECT.
    RecorderClear();
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(db_open("", db, "NO'SPC\"", kind(), "", "", ""), -1);
        EXPECT_EQ(db_open("", db, "T1", kind(), "", "", "select NOPE from T1"), -1);
    }
    EXPECT_TRUE(DbAllSlotsFree());
    EXPECT_EQ(RecorderBoxes()[0].caption, "SqlTblSet()");
    EXPECT_EQ(RecorderBoxes()[0].text, folder + "\\NO'SPC\".SPC はありません。");
    EXPECT_GT(Open("T1"), 0);
}

TEST_P(DbKindTest, WhereAndKeyOrderWithoutFetching)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    Fill(this);
    ASSERT_EQ(db_setwhere(h, "where QTY>=%d", 2), 0);
    EXPECT_EQ(db_count(h), 2);
    ASSERT_EQ(db_keysort(h, 1), 0); // ordered by NAME, not fetched yet
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "B002");
    ASSERT_EQ(db_keyorder(h, 0, 0), 0);
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "B002");
    ASSERT_EQ(db_nread(h), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C003");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(db_keysort(h, 4), -1);
    EXPECT_EQ(db_keyorder(h, 0, 4), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    EXPECT_EQ(RecorderBoxes()[0].text, "ｲﾝﾃﾞｯｸｽｷｰNo.4 は定義されていません。");
    EXPECT_EQ(RecorderBoxes()[1].text, "4番のキーは定義されていません。");
    db_close(h);
}

TEST_P(DbKindTest, ColumnsOfOtherTypesGetNoFieldAndTheRestKeepTheirValues)
{
    ASSERT_EQ(Sql("create table D1 (A varchar(4), B date, C int, E varchar(8))", 0), 0) << DbBoxes();
    ASSERT_EQ(Sql("insert into D1 values ('x', '2024-01-02', 42, 'ｴ')", 0), 0) << DbBoxes();
    int h = db_openx("", db, "D1", kind(), "", "", "");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_fldcount(h), 3);
    EXPECT_EQ(db_fldidxq(h, "B"), -1);
    ASSERT_EQ(db_toppos(h, "A"), 0) << DbBoxes();
    EXPECT_EQ(db_getlong(h, "C"), 42);
    EXPECT_STREQ(db_getstr(h, "E"), "ｴ");
    db_close(h);
}

TEST_P(DbKindTest, NullValuesReadAsEmptyAndZero)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    Fill(this);
    ASSERT_EQ(Sql("insert into T1 (CODE) values ('D004')", 0), 0) << DbBoxes();
    ASSERT_EQ(db_efind(h, 0), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "D004");
    EXPECT_STREQ(db_getstr(h, "NAME"), "");
    EXPECT_EQ(db_getlong(h, "BIG"), 0); // not the previous row's value
    EXPECT_DOUBLE_EQ(db_getdbl(h, "RATE"), 0.0);
    db_close(h);
}

TEST_P(DbKindTest, StatementErrorsAreReportedOnce)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    // Creating what exists is done already.
    EXPECT_EQ(db_runsql(h, "create table T1 (CODE varchar(4))", 0), 1);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    // A key that exists: the insert failed, and says so.
    EXPECT_EQ(db_runsql(h, "insert into T1 (CODE) values ('Z')", 0), 0);
    EXPECT_EQ(db_runsql(h, "insert into T1 (CODE) values ('Z')", 0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[1].text, "[insert into T1 (CODE) values ('Z')]");
    // A column the table lacks.
    RecorderClear();
    EXPECT_EQ(db_runsql(h, "update T1 set NOPE=1", 0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text,
              "テーブルに存在しないフィールドにアクセスしようとしました。〔T1〕\n\nupdate T1 set NOPE=1");
    // Anything else: the driver's message, then the statement.
    RecorderClear();
    EXPECT_EQ(db_runsql(h, "selec 1", 0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].caption, "SQLExecDirect() [T1]");
    EXPECT_EQ(RecorderBoxes()[1].caption, "DATA-BASE");
    EXPECT_EQ(RecorderBoxes()[1].text, "[selec 1]");
    // A mixed-case ORDER is not taken as the ORDER part: the rewrite adds a second one, which fails.
    db_close(h);
    RecorderClear();
    h = db_openx("", db, "T1", kind(), "", "", "select * from T1 Order By CODE");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_toppos(h, "NAME"), -1);
    EXPECT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
    db_close(h);
}

TEST_P(DbKindTest, MisusedHandlesAreReported)
{
    EXPECT_EQ(db_toppos(-1, "CODE"), -1);
    EXPECT_EQ(db_nread(3), -1);
    int h = db_connect("", db, "T1", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_tfind(h, 0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 3u);
    EXPECT_EQ(RecorderBoxes()[0].text, "オープン・エラーです。");
    EXPECT_EQ(RecorderBoxes()[1].text, "テーブル「」はオープンされていません。(No.3)");
    EXPECT_EQ(RecorderBoxes()[2].text, "テーブル「T1」はオープンされていません。(No.1)");
    db_disconn(h);
    EXPECT_TRUE(DbAllSlotsFree());
}

// Another program holding the table: the in-use message once, without the statement's echo; the
// next statement that fails is echoed again.
TEST_P(DbKindTest, ALockedTableIsInUse)
{
    int h = Open("T1");
    ASSERT_GT(h, 0);
    // The server waits for a lock as long as the file database does (1 s), then fails the same way.
    int other = HoldTable("T1");
    ASSERT_GT(other, 0) << DbBoxes();
    EXPECT_EQ(db_runsql(h, "insert into T1 (CODE) values ('L')", 0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "テーブル“T1”は、他のプログラムで使用されていますので、処理を続行できません。");
    if (kind() == DB_KIND_SERVER)
        SQLTransact(g_dbEnv, g_dbSlots[other].hdbc, SQL_ROLLBACK);
    else
        db_runsql(other, "rollback", 0);
    db_disconn(other);
    RecorderClear();
    EXPECT_EQ(db_runsql(h, "selec 1", 0), -1);
    EXPECT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
    db_close(h);
}

// Driver differences the layer evens out: names the server folds to lower case come back as the system
// writes them, and a SELECT whose commas outnumber its columns is described only as far as it goes.
TEST_P(DbKindTest, NamesAndColumnCountsAsTheSystemExpects)
{
    ASSERT_EQ(Sql("create table LOW (Code varchar(4), 名前 varchar(10))", 0), 0) << DbBoxes();
    ASSERT_EQ(Sql("insert into LOW values ('k1', '表')", 0), 0) << DbBoxes();
    int h = db_openx("", db, "LOW", kind(), "", "", "select substr(Code,1,1),Code,名前 from LOW");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_fldcount(h), 3);
    ASSERT_EQ(db_search(h, "表", "名前"), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, kind() == DB_KIND_SERVER ? "CODE" : "Code"), "k1");
    db_close(h);
    h = db_openx("", db, "LOW", kind(), "", "", "select Code from LOW where Code in ('k1','k2','k3')");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_fldcount(h), 1);
    EXPECT_EQ(db_count(h), 1);
    db_close(h);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// A one-pass reader of "select *" finds its columns by the names the slot's fields have; a SELECT that fails
// hands over neither names nor rows.
TEST_P(DbKindTest, AScanNamesItsColumnsAsTheSlotNamesItsFields)
{
    ASSERT_EQ(Sql("create table LOW (Code varchar(4), 名前 varchar(10), N int)", 0), 0) << DbBoxes();
    ASSERT_EQ(Sql("insert into LOW values ('k1', '表ソ', 7)", 0), 0) << DbBoxes();
    int h = db_openx("", db, "LOW", kind(), "", "", "");
    ASSERT_GT(h, 0) << DbBoxes();
    struct Seen {
        std::string names, rows;
    } seen;
    auto names = [](void *context, const char *const *values, int count) {
        for (int i = 0; i < count; i++)
            static_cast<Seen *>(context)->names += std::string(values[i]) + ",";
        static_cast<Seen *>(context)->names += ";";
    };
    auto rows = [](void *context, const char *const *values, int count) {
        for (int i = 0; i < count; i++)
            static_cast<Seen *>(context)->rows += std::string(values[i]) + ",";
    };
    ASSERT_EQ(db_scannamed(h, "select * from LOW", names, rows, &seen), 0) << DbBoxes();
    std::string fields;
    for (int i = 1; i <= db_fldcount(h); i++)
        fields += std::string(db_fldname(h, i)) + ",";
    EXPECT_EQ(seen.names, fields + ";");
    EXPECT_EQ(seen.rows, "k1,表ソ,7,");
    seen = Seen();
    EXPECT_EQ(db_scannamed(h, "select * from NOSUCH", names, rows, &seen), -1);
    EXPECT_EQ(seen.names + seen.rows, "");
    db_close(h);
}

// A pass hands over texts cut at their 255th character, never through a character: Japanese, ASCII and a
// cut that falls inside a character of the driver's own form.
TEST_P(DbKindTest, APassCutsLongTextsAtWholeCharacters)
{
    Raw("drop table if exists LONGV"); // left by a run that failed
    ASSERT_EQ(Sql("create table LONGV (N int, T varchar(400))", 0), 0) << DbBoxes();
    std::string kanji, ascii(300, 'x');
    for (int i = 0; i < 300; i++)
        kanji += "表";
    struct {
        int n;
        std::string value, expected;
    } cases[] = {{1, "表ソ能", "表ソ能"},
                 {2, kanji, kanji.substr(0, 255 * 2)},
                 {3, ascii, ascii.substr(0, 255)},
                 {4, "a" + kanji, "a" + kanji.substr(0, 254 * 2)},
                 {5, "", ""}};
    for (const auto &c : cases) {
        int h = db_connect("", db, "LONGV", kind());
        ASSERT_GT(h, 0) << DbBoxes();
        int statement = db_prepare(h, "insert into LONGV values (?, ?)");
        ASSERT_GT(statement, 0) << DbBoxes();
        ASSERT_EQ(db_setparam(statement, 1, DB_LONG, std::to_string(c.n).c_str()), 0);
        ASSERT_EQ(db_setparam(statement, 2, DB_TEXT, c.value.c_str()), 0);
        ASSERT_EQ(db_runprep(statement), 0) << DbBoxes();
        db_freeprep(statement);
        db_disconn(h);
    }
    int h = db_connect("", db, "LONGV", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    std::map<int, std::string> seen;
    auto take = [](void *context, const char *const *values, int) {
        (*static_cast<std::map<int, std::string> *>(context))[atoi(values[0])] = values[1];
    };
    ASSERT_EQ(db_scanmany(h, "select N, T from LONGV", take, &seen), 0) << DbBoxes();
    db_disconn(h);
    for (const auto &c : cases)
        EXPECT_EQ(seen[c.n], c.expected) << "row " << c.n;
    Raw("drop table LONGV");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// A table of 9000 rows numbered N from 1, its other columns given by expressions of n.
static void NumberedRows(DbKindTest *t, const std::string &table, const std::string &columns, const std::string &values)
{
    t->Raw("drop table if exists " + table); // left by a run that failed
    ASSERT_EQ(t->Sql("create table " + table + " (N int, " + columns + ")", 0), 0) << DbBoxes();
    ASSERT_EQ(t->Sql("insert into " + table +
                         " with recursive c(n) as (select 1 union all select n + 1 from c where n < 9000) select n, " +
                         values + " from c",
                     0),
              0)
        << DbBoxes();
}

// A pass over many rows reads every row of a result longer than a block, sees the writes of the slot's own
// transaction, and leaves nothing open behind it: another connection drops the table at once.
TEST_P(DbKindTest, APassOverManyRowsReadsThemAllAndLeavesNothingOpen)
{
    NumberedRows(this, "MANY", "T varchar(10)", "'v' || n");
    int h = db_connect("", db, "MANY", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    struct Seen {
        long rows = 0, sum = 0;
        bool texts = true;
    };
    auto take = [](void *context, const char *const *values, int) {
        Seen &seen = *static_cast<Seen *>(context);
        seen.rows++, seen.sum += atol(values[0]);
        seen.texts = seen.texts && std::string(values[1]) == "v" + std::string(values[0]);
    };
    Seen seen;
    ASSERT_EQ(db_scanmany(h, "select N, T from MANY", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen.rows, 9000);
    EXPECT_EQ(seen.sum, 9000L * 9001 / 2);
    EXPECT_TRUE(seen.texts);

    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    ASSERT_EQ(db_runsql(h, "insert into MANY values (9001, 'v9001')", 0), 0) << DbBoxes();
    seen = Seen();
    ASSERT_EQ(db_scanmany(h, "select N, T from MANY", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen.rows, 9001);
    ASSERT_EQ(db_rollback(h), 0) << DbBoxes();
    seen = Seen();
    ASSERT_EQ(db_scanmany(h, "select N, T from MANY where N > 8990", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen.rows, 10);

    EXPECT_EQ(Raw("drop table MANY"), "") << "the pass left the table in use";
    EXPECT_EQ(Raw("select count(*) from MANY"), "error");
    db_disconn(h);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// A pass over many text rows for a reader that keeps values (rows handed over while the next are fetched):
// every row in the SELECT's order as a plain read gives them, on several rounds of blocks; a read failing
// part-way (an error of the database at row 5000 of 9000) reports its failure, and the connection serves the
// next pass.
TEST_P(DbKindTest, APassHandingRowsOverWhileFetchingReadsThemAllOrFails)
{
    NumberedRows(this, "MANYT", "A varchar(10), B varchar(10)", "'v' || n, 'w' || (n % 7)");
    int h = db_connect("", db, "MANYT", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    auto take = [](void *context, const char *const *values, int count) {
        for (int c = 0; c < count; c++)
            *static_cast<std::string *>(context) += std::string(values[c]) + (c + 1 < count ? "|" : ";");
    };
    auto sized = [](void *context, const char *const *values, const size_t *lengths, int count) {
        for (int c = 0; c < count; c++)
            *static_cast<std::string *>(context) += std::string(values[c], lengths[c]) + (c + 1 < count ? "|" : ";");
    };
    std::string plain, kept;
    ASSERT_EQ(db_scanrows(h, "select A, B from MANYT order by N", take, &plain), 0) << DbBoxes();
    ASSERT_EQ(db_scanmanysized(h, "select A, B from MANYT order by N", sized, &kept), 0) << DbBoxes();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), ';'), 9000);
    EXPECT_EQ(kept, plain);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();

    // The row filter fails at row 5000, after blocks of rows were handed over.
    std::string failing =
        kind() == DB_KIND_SERVER
            ? "select A, B from MANYT where case when N = 5000 then 1 / (N - 5000) = 0 else true end"
            : "select A, B from MANYT where case when N = 5000 then abs(N - 5000 - 9223372036854775807 - 1) else 1 end";
    kept.clear();
    EXPECT_EQ(db_scanmanysized(h, failing.c_str(), sized, &kept), -1);
    EXPECT_LT(std::count(kept.begin(), kept.end(), ';'), 5000);
    EXPECT_FALSE(RecorderBoxes().empty()) << "the failure is reported";
    RecorderClear();
    kept.clear();
    ASSERT_EQ(db_scanmanysized(h, "select A, B from MANYT order by N", sized, &kept), 0) << DbBoxes();
    EXPECT_EQ(kept, plain);
    db_disconn(h);
    EXPECT_EQ(Raw("drop table MANYT"), "") << "a pass left the table in use";
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// A pass over many rows reads several text columns as they are whatever they hold (quotes, commas,
// backslashes, the word NULL, NULL itself, empty, Japanese, texts past 255 characters cut as a single read cuts
// them), numbers beside them, in the SELECT's own order, inside a transaction too; a SELECT naming a column
// twice, and one of 95 texts, are read too.
TEST_P(DbKindTest, APassOverManyRowsReadsEveryTextAsItIs)
{
    Raw("drop table if exists PACKED"); // left by a run that failed
    ASSERT_EQ(Sql("create table PACKED (N int, A varchar(400), R float, B varchar(400), C varchar(10))", 0), 0)
        << DbBoxes();
    std::string kanji, quotes(300, '\'');
    for (int i = 0; i < 300; i++)
        kanji += "表";
    struct {
        const char *a, *b, *c; // nullptr: NULL
    } rows[] = {{"it's", "'", "''"},           {"a,b", "','", "NULL"},
                {nullptr, "", nullptr},        {"表ソ能", kanji.c_str(), "x"},
                {quotes.c_str(), "'a'", "\n"}, {"", nullptr, "'NULL'"},
                {"C:\\dir\\", "\\'", "\\\\"}};
    int h = db_connect("", db, "PACKED", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    int statement = db_prepare(h, "insert into PACKED values (?, ?, ?, ?, ?)");
    ASSERT_GT(statement, 0) << DbBoxes();
    int n = 0;
    for (const auto &r : rows) {
        std::string values = std::to_string(++n);
        ASSERT_EQ(db_setparam(statement, 1, DB_LONG, values.c_str()), 0);
        ASSERT_EQ(db_setparam(statement, 3, DB_DOUBLE, n % 2 ? "2" : "0.5"), 0);
        const char *texts[] = {r.a, r.b, r.c};
        for (int t = 0; t < 3; t++)
            ASSERT_EQ(db_setparam(statement, t == 0 ? 2 : t + 3, DB_TEXT, texts[t] ? texts[t] : ""), 0);
        ASSERT_EQ(db_runprep(statement), 0) << DbBoxes();
    }
    db_freeprep(statement);
    db_disconn(h);
    // NULLs set apart: a bound parameter writes an empty text.
    ASSERT_EQ(Sql("update PACKED set A = null, C = null where N = 3", 0), 0) << DbBoxes();
    ASSERT_EQ(Sql("update PACKED set B = null where N = 6", 0), 0) << DbBoxes();

    auto cut = [&](const char *value) { // a value as a pass hands it over: NULL empty, 255 characters at most
        std::string text = value ? value : "";
        return text == kanji ? text.substr(0, 255 * 2) : text.substr(0, 255);
    };
    std::string expected;
    n = 0;
    for (const auto &r : rows) {
        ++n;
        expected +=
            std::to_string(n) + "|" + cut(r.a) + "|" + (n % 2 ? "2" : "0.5") + "|" + cut(r.b) + "|" + cut(r.c) + ";";
    }
    auto take = [](void *context, const char *const *values, int count) {
        for (int c = 0; c < count; c++)
            *static_cast<std::string *>(context) += std::string(values[c]) + (c + 1 < count ? "|" : ";");
    };
    h = db_connect("", db, "PACKED", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    std::string seen;
    ASSERT_EQ(db_scanmany(h, "select N, A, R, B, C from PACKED order by N", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen, expected);
    seen.clear();
    ASSERT_EQ(db_scanmany(h, "select * from PACKED order by N desc", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen.substr(0, seen.find(';') + 1), expected.substr(expected.rfind(';', expected.size() - 2) + 1));
    seen.clear();
    ASSERT_EQ(db_scanmany(h, "select C, C from PACKED where N = 2", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen, "NULL|NULL;");
    // Inside the slot's transaction its own writes are read.
    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    ASSERT_EQ(db_runsql(h, "insert into PACKED values (9, 'x''y', 1, 'z', null)", 0), 0) << DbBoxes();
    seen.clear();
    ASSERT_EQ(db_scanmany(h, "select A, B, C from PACKED where N = 9", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen, "x'y|z|;");
    ASSERT_EQ(db_rollback(h), 0) << DbBoxes();
    db_disconn(h);
    Raw("drop table PACKED");

    // More texts than a function of the databases takes at once: packed in groups.
    Raw("drop table if exists WIDE");
    std::string create = "create table WIDE (N int", insert = "insert into WIDE values (1", wide = "1";
    for (int c = 1; c <= 95; c++) {
        create += ", T" + std::to_string(c) + " varchar(5)";
        insert += ", 'v" + std::to_string(c) + "'";
        wide += "|v" + std::to_string(c);
    }
    ASSERT_EQ(Sql(create + ")", 0), 0) << DbBoxes();
    ASSERT_EQ(Sql(insert + ")", 0), 0) << DbBoxes();
    h = db_connect("", db, "WIDE", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    seen.clear();
    ASSERT_EQ(db_scanmany(h, "select * from WIDE", take, &seen), 0) << DbBoxes();
    EXPECT_EQ(seen, wide + ";");
    db_disconn(h);
    Raw("drop table WIDE");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// The hard texts of a packed row (quotes of both kinds, commas, parentheses, backslashes, blanks, the word NULL,
// NULL itself, empty, Japanese, texts past 255 characters) at the start, middle and end of a row: a pass over
// many rows, with and without lengths, hands over what a plain read does.
TEST_P(DbKindTest, APackedPassReadsHardTextsAsAPlainReadDoes)
{
    Raw("drop table if exists HARD"); // left by a run that failed
    ASSERT_EQ(Sql("create table HARD (N int, A varchar(800), B varchar(800), C varchar(800))", 0), 0) << DbBoxes();
    std::string kanji, mixed;
    for (int i = 0; i < 150; i++)
        kanji += "表ソ", mixed += "\\\"(',";
    const std::string null = "~null~"; // written, then made NULL
    const std::vector<std::string> texts = {null,   "",       "'",       "\"",    "\"\"", ",",  "(",
                                            ")",    "(a,b)",  "\\",      "\\\"",  " x",   "x ", "a b\tc",
                                            "NULL", "表ソ能", "x\"y\\z", "E'\\'", kanji,  mixed};
    int h = db_connect("", db, "HARD", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    int statement = db_prepare(h, "insert into HARD values (?, ?, ?, ?)");
    ASSERT_GT(statement, 0) << DbBoxes();
    size_t n = texts.size();
    for (size_t r = 0; r < n; r++) {
        ASSERT_EQ(db_setparam(statement, 1, DB_LONG, std::to_string(r).c_str()), 0);
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(db_setparam(statement, 2 + c, DB_TEXT, texts[(r + c) % n].c_str()), 0);
        ASSERT_EQ(db_runprep(statement), 0) << DbBoxes();
    }
    db_freeprep(statement);
    for (std::string column : {"A", "B", "C"}) {
        std::string sql = "update HARD set " + column + " = null where " + column + " = '" + null + "'";
        ASSERT_EQ(db_runsql(h, sql.c_str(), 0), 0) << DbBoxes();
    }
    db_disconn(h);

    struct Seen {
        std::string rows;
        bool lengths = true;
    };
    auto take = [](void *context, const char *const *values, int count) {
        for (int c = 0; c < count; c++)
            static_cast<Seen *>(context)->rows += std::string(values[c]) + (c + 1 < count ? "|" : ";");
    };
    auto sized = [](void *context, const char *const *values, const size_t *lengths, int count) {
        Seen &seen = *static_cast<Seen *>(context);
        for (int c = 0; c < count; c++) {
            seen.lengths = seen.lengths && lengths[c] == strlen(values[c]);
            seen.rows += std::string(values[c]) + (c + 1 < count ? "|" : ";");
        }
    };
    h = db_connect("", db, "HARD", kind());
    ASSERT_GT(h, 0) << DbBoxes();
    const char *select = "select N, A, B, C from HARD order by N";
    Seen plain, packed, withLengths, textsOnly;
    ASSERT_EQ(db_scanrows(h, select, take, &plain), 0) << DbBoxes();
    ASSERT_EQ(db_scanmany(h, select, take, &packed), 0) << DbBoxes();
    ASSERT_EQ(db_scanmanysized(h, select, sized, &withLengths), 0) << DbBoxes();
    // Texts alone: a row of plain values is handed over as it was split.
    ASSERT_EQ(db_scanmanysized(h, "select A, B, C from HARD order by N", sized, &textsOnly), 0) << DbBoxes();
    db_disconn(h);
    std::string expected, expectedTexts;
    for (size_t r = 0; r < n; r++) {
        std::string row;
        for (int c = 0; c < 3; c++) {
            const std::string &text = texts[(r + c) % n];
            row += (c ? "|" : "") + (text == null ? "" : text == kanji ? text.substr(0, 255 * 2) : text.substr(0, 255));
        }
        expected += std::to_string(r) + "|" + row + ";";
        expectedTexts += row + ";";
    }
    EXPECT_EQ(plain.rows, expected);
    EXPECT_EQ(packed.rows, expected);
    EXPECT_EQ(withLengths.rows, expected);
    EXPECT_EQ(textsOnly.rows, expectedTexts);
    EXPECT_TRUE(withLengths.lengths && textsOnly.lengths);
    Raw("drop table HARD");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// A server's packed row is split only when it holds the values asked for, each whole.
TEST(DbUnpackTest, ARowTextOfAnotherShapeIsRefused)
{
    struct {
        const wchar_t *row;
        int count;
        const char *expected; // the values joined by '|'; nullptr: refused
    } cases[] = {
        {L"(a,,\"\",\"x,y\",\"q\"\"\\\\\")", 5, "a|||x,y|q\"\\"},
        {L"(a)", 1, "a"},
        {L"(a,b)", 3, nullptr},      // fewer values
        {L"(a,b,c)", 2, nullptr},    // more
        {L"(\"a\\b\")", 1, nullptr}, // a backslash not doubled
        {L"(\"ab)", 1, nullptr},     // a quote not closed
        {L"a,b", 2, nullptr},        // no parentheses
        {L"(\"a\"b)", 1, nullptr},   // text after a closing quote
    };
    for (const auto &c : cases) {
        std::wstring text = c.row;
        std::vector<wchar_t *> values(c.count);
        std::vector<size_t> lengths(c.count);
        std::vector<char> plain(c.count);
        bool split = DbUnpack(&text[0], &text[0] + text.size(), c.count, values.data(), lengths.data(), plain.data());
        ASSERT_EQ(split, c.expected != nullptr) << c.count;
        if (!split)
            continue;
        std::string joined;
        for (int v = 0; v < c.count; v++) {
            EXPECT_EQ(lengths[v], wcslen(values[v]));
            joined += v ? "|" : "";
            for (size_t i = 0; i < lengths[v]; i++)
                joined += (char)values[v][i]; // ASCII only
        }
        EXPECT_EQ(joined, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DbKindTest, ::testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
