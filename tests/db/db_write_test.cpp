// Writing through a slot's cursor, statements of the caller, range deletes, key scans and look-ups, on
// the file database and on the server; every write is checked from a second connection.
#include "db/db_int.h"
#include "tests/db/db_test_util.h"
#include "tests/support/test_files.h"
#include <windows.h>
#include <functional>
#include <string>

// Adds one row through the record buffer.
static int Add(int h, const char *code, const char *name, int qty, long big, double rate, char kbn)
{
    db_clear(h);
    db_setstr(h, "CODE", code);
    db_setstr(h, "NAME", name);
    db_setint(h, "QTY", qty);
    db_setlong(h, "BIG", big);
    db_setdbl(h, "RATE", rate);
    db_setchr(h, "KBN", kbn);
    return db_write(h);
}

// The codes of T1 in key order, read through a fresh slot (another connection).
static std::string Codes(DbKindTest *t, const char *table = "T1")
{
    int h = t->Open(table);
    if (h < 0)
        return "open failed";
    std::string all;
    for (int rc = db_tfind(h, 0); rc == 0; rc = db_nread(h))
        all += std::string(db_getstr(h, "CODE")) + ";";
    db_close(h);
    return all;
}

TEST_P(DbKindTest, WritesAreSeenFromAnotherConnection)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Add(h, "B002", "表ソ能", 2, 200000, 2.5, 'b'), 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A001", "O'Brien", 1, 100000, 1.25, 'a'), 0) << DbBoxes();
    ASSERT_EQ(Add(h, "C003", "", 3, 300000, -3.5, 'c'), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "CODE"), "C003"); // the buffer keeps what was written
    // A text longer than its column is cut to the column, never refused half-way.
    ASSERT_EQ(Add(h, "D004XYZ", "一二三四五六七八九十壱弐参", 4, 4, 4, 'd'), 0) << DbBoxes();
    EXPECT_EQ(Codes(this), "A001;B002;C003;D004;");
    ASSERT_EQ(db_ksearch(h, "D004", 0), 0);
    EXPECT_STREQ(db_getstr(h, "NAME"), "一二三四五六七八九十");
    ASSERT_EQ(db_delete(h), 0);

    int other = Open("T1");
    ASSERT_GT(other, 0);
    ASSERT_EQ(db_ksearch(other, "B002", 0), 0);
    EXPECT_STREQ(db_getstr(other, "NAME"), "表ソ能");
    EXPECT_EQ(db_getint(other, "QTY"), 2);
    EXPECT_EQ(db_getlong(other, "BIG"), 200000);
    EXPECT_DOUBLE_EQ(db_getdbl(other, "RATE"), 2.5);
    EXPECT_EQ(db_getchr(other, "KBN"), 'b');

    // Update the current row: the other connection sees the new values.
    ASSERT_EQ(db_search(h, "A001", "CODE"), 0);
    db_setstr(h, "NAME", "ｶﾀｶﾅ\\");
    db_setlong(h, "BIG", -7);
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    ASSERT_EQ(db_ksearch(other, "A001", 0), 0);
    EXPECT_STREQ(db_getstr(other, "NAME"), "ｶﾀｶﾅ\\");
    EXPECT_EQ(db_getlong(other, "BIG"), -7);

    // Delete the current row: the buffer is empty afterwards.
    ASSERT_EQ(db_search(h, "B002", "CODE"), 0);
    ASSERT_EQ(db_delete(h), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "CODE"), "");
    EXPECT_EQ(db_getlong(h, "BIG"), 0);
    EXPECT_EQ(Codes(this), "A001;C003;");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(other);
    db_close(h);
}

TEST_P(DbKindTest, AFailedWriteSaysSoAndKeepsTheBuffer)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A001", "first", 1, 1, 1, 'a'), 0) << DbBoxes();
    EXPECT_EQ(Add(h, "A001", "second", 2, 2, 2, 'b'), -1); // the key exists
    ASSERT_GE(RecorderBoxes().size(), 2u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].caption, "SQLSetPos() [SQL_ADD] [T1]");
    EXPECT_EQ(RecorderBoxes().back().caption, "");
    EXPECT_EQ(RecorderBoxes().back().text, "“T1”に登録できません。");
    EXPECT_STREQ(db_getstr(h, "NAME"), "second");
    EXPECT_EQ(Codes(this), "A001;");

    // An update that breaks the key fails the same way, with its own message.
    ASSERT_EQ(Add(h, "B002", "b", 2, 2, 2, 'b'), 0) << DbBoxes();
    ASSERT_EQ(db_search(h, "B002", "CODE"), 0);
    RecorderClear();
    db_setstr(h, "CODE", "A001");
    EXPECT_EQ(db_rewrite(h), -1);
    ASSERT_GE(RecorderBoxes().size(), 2u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].caption, "MOD SQLSetPos() [T1]");
    EXPECT_EQ(RecorderBoxes().back().text, "テーブル“T1”への書き込みができません。");
    EXPECT_EQ(Codes(this), "A001;B002;");
    // RELVAN words it its own way; its failed connection is said on one line.
    db_setrelvan(true);
    RecorderClear();
    EXPECT_EQ(db_rewrite(h), -1);
    EXPECT_EQ(RecorderBoxes().back().text, "T1 に登録できません。");
    if (kind() != DB_KIND_SERVER) {
        RecorderClear();
        int lost = db_connect("C:\\no such folder", "NODB", "T1", kind());
        EXPECT_LE(lost, 0);
        EXPECT_NE(DbBoxes().find("データベース“NODB” にアクセスできません。("), std::string::npos) << DbBoxes();
        if (lost > 0)
            db_disconn(lost);
    }
    db_setrelvan(false);
    EXPECT_EQ(Codes(this), "A001;B002;");

    // No cursor at all: reported, nothing written.
    RecorderClear();
    int bare = db_connect("", db, "T1", kind());
    EXPECT_EQ(db_write(bare), -1);
    EXPECT_EQ(RecorderBoxes()[0].text, "テーブル「T1」はオープンされていません。(No." + std::to_string(bare) + ")");
    db_disconn(bare);
    db_close(h);
}

// Another connection holds the table: the write ends with the in-use message, never waits for ever.
TEST_P(DbKindTest, AWriteToATableHeldElsewhereIsInUse)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A001", "a", 1, 1, 1, 'a'), 0) << DbBoxes();
    int other = HoldTable("T1");
    ASSERT_GT(other, 0) << DbBoxes();
    RecorderClear();
    EXPECT_EQ(Add(h, "B002", "b", 2, 2, 2, 'b'), -1);
    ASSERT_GE(RecorderBoxes().size(), 2u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "テーブル“T1”は、他のプログラムで使用されていますので、処理を続行できません。");
    EXPECT_EQ(RecorderBoxes().back().text, "“T1”に登録できません。");
    if (kind() == DB_KIND_SERVER)
        SQLTransact(g_dbEnv, g_dbSlots[other].hdbc, SQL_ROLLBACK);
    else
        db_runsql(other, "rollback", 0);
    db_disconn(other);
    EXPECT_EQ(Codes(this), "A001;");
    db_close(h);
}

TEST_P(DbKindTest, ExecAndRangeDelete)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    for (const char *code : {"A", "B", "B1", "C", "D'"})
        ASSERT_EQ(Add(h, code, code, 1, 1, 1, 'x'), 0) << code << DbBoxes();
    ASSERT_EQ(db_tfind(h, 0), 0);
    EXPECT_EQ(db_exec(h, "update T1 set QTY=5 where CODE='B'"), 0);
    EXPECT_EQ(db_nread(h), -1); // the cursor needs positioning again
    ASSERT_EQ(db_ksearch(h, "B", 0), 0);
    EXPECT_EQ(db_getint(h, "QTY"), 5);
    // A statement that fails is -1 with its messages; creating what exists is a failure here too.
    RecorderClear();
    EXPECT_EQ(db_exec(h, "update T1 set NOPE=1"), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    RecorderClear();
    EXPECT_EQ(db_exec(h, "create table T1 (CODE varchar(4))"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "[create table T1 (CODE varchar(4))]");

    // Range delete on the last key field looked up: equal limits take exactly that value.
    ASSERT_EQ(db_tfind(h, 0), 0);
    RecorderClear();
    EXPECT_EQ(db_rdelete(h, "B", "B", ""), 0) << DbBoxes();
    EXPECT_EQ(Codes(this), "A;B1;C;D';");
    EXPECT_EQ(db_rdelete(h, "C", "D'", ""), 0) << DbBoxes(); // a quote in a limit is a value
    EXPECT_EQ(Codes(this), "A;B1;");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    db_close(h);
}

TEST_P(DbKindTest, KeyScansAndLookups)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    for (const char *code : {"C", "A", "B"})
        ASSERT_EQ(Add(h, code, code, 1, 1, 1, 'x'), 0) << DbBoxes();
    static const struct {
        int (*scan)(int, const char *, int);
        const char *value, *found; // nullptr: nothing found
    } cases[] = {
        {db_keyeq, "B", "B"}, {db_keyeq, "BB", nullptr}, {db_keyle, "BB", "B"},    {db_keyge, "BB", "C"},
        {db_keylt, "B", "A"}, {db_keygt, "B", "C"},      {db_keylt, "A", nullptr}, {db_keygt, "C", nullptr},
        {db_keyle, "C", "C"}, {db_keyge, "0", "A"},
    };
    for (const auto &c : cases) {
        int rc = c.scan(h, c.value, 0);
        if (c.found) {
            EXPECT_EQ(rc, 0) << c.value;
            EXPECT_STREQ(db_getstr(h, "CODE"), c.found) << c.value;
        } else {
            EXPECT_EQ(rc, -1) << c.value;
            EXPECT_STREQ(db_getstr(h, "CODE"), "") << c.value; // the buffer is cleared
        }
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();

    // A look-up of A by the text of B's field; its result is kept.
    int b = Open("T2");
    ASSERT_GT(b, 0);
    db_clear(b);
    db_setstr(b, "NAME", "C");
    EXPECT_EQ(db_lookup(h, 0, b, "NAME"), 0);
    EXPECT_EQ(db_lastlookup(), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "C");
    db_setstr(b, "NAME", "Q");
    EXPECT_EQ(db_lookup(h, 0, b, "NAME"), -1);
    EXPECT_EQ(db_lastlookup(), -1);
    // A delete after a failed look-up still empties the buffer.
    ASSERT_EQ(db_ksearch(h, "A", 0), 0);
    EXPECT_EQ(db_delete(h), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(h, "CODE"), "");
    EXPECT_EQ(Codes(this), "B;C;");
    db_close(b);
    db_close(h);
}

// Japanese keys are walked in the order the database sorts them (by code point), one after the other.
TEST_P(DbKindTest, KeyScansFollowTheDatabaseOrder)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    static const char *const keys[] = {"A", "a", "あ", "ア", "ー", "一", "亜", "漢字", "１", "Ａ", "ｱ"};
    for (const char *key : keys)
        ASSERT_EQ(Add(h, key, key, 1, 1, 1, 'x'), 0) << key << DbBoxes();
    std::string forward, backward, expected;
    for (const char *key : keys)
        expected += std::string(key) + ";";
    std::string value = "";
    while (db_keygt(h, value.c_str(), 0) == 0) {
        value = db_getstr(h, "CODE");
        forward += value + ";";
    }
    EXPECT_EQ(forward, expected);
    value = "ﾟ"; // above every key
    while (db_keylt(h, value.c_str(), 0) == 0) {
        value = db_getstr(h, "CODE");
        backward = value + ";" + backward;
    }
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(db_keyge(h, "一", 0), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "一");
    EXPECT_EQ(db_keyle(h, "ｲ", 0), 0);
    EXPECT_STREQ(db_getstr(h, "CODE"), "ｱ");
    db_close(h);
}

TEST_P(DbKindTest, CopyTableAddsEveryRowByName)
{
    Write("T3.SPC", "FIELD\n\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n\"q\",\"long\",\"QTY\",0,0,0,\"\",5\n"
                    "\"n\",\"char*\",\"NAME\",8,0,0,\"\",8\nINDEX\n\"CODE\",\"\"\nEND\n");
    int src = Open("T1");
    int dst = Open("T3");
    ASSERT_GT(src, 0);
    ASSERT_GT(dst, 0) << DbBoxes();
    for (const char *code : {"C", "A", "B"})
        ASSERT_EQ(Add(src, code, "名前", 7, 1, 1, 'x'), 0) << DbBoxes();
    ASSERT_EQ(db_copytbl(src, dst), 0) << DbBoxes();
    EXPECT_EQ(Codes(this, "T3"), "A;B;C;");
    ASSERT_EQ(db_tfind(dst, 0), 0);
    EXPECT_STREQ(db_getstr(dst, "NAME"), "名前");
    EXPECT_EQ(db_getlong(dst, "QTY"), 0); // QTY is 16-bit in T1, 32-bit here: not mapped
    // Again: the first row's key exists, so the copy stops there and says so.
    RecorderClear();
    EXPECT_EQ(db_copytbl(src, dst), -1);
    EXPECT_EQ(RecorderBoxes().back().text, "“T3”に登録できません。");
    db_close(dst);
    db_close(src);
}

// A conversion updates the rows whose key exists and adds the others, renamed and fixed fields included,
// and logs the map once.
TEST_P(DbKindTest, ConversionUpdatesOrAddsByKey)
{
    Write("T3.SPC", "FIELD\n\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n\"n\",\"char*\",\"NAME2\",20,0,0,\"\",20\n"
                    "\"q\",\"int\",\"QTY\",0,0,0,\"\",5\n\"f\",\"char*\",\"FIX\",4,0,0,\"\",4\n"
                    "INDEX\n\"CODE\",\"\"\nEND\n");
    int src = Open("T1");
    ASSERT_GT(src, 0);
    ASSERT_EQ(Add(src, "A", "表ソ", 1, 1, 1, 'x'), 0) << DbBoxes();
    ASSERT_EQ(Add(src, "B", "b", 2, 2, 2, 'y'), 0) << DbBoxes();
    db_close(src);
    int dst = Open("T3");
    ASSERT_GT(dst, 0) << DbBoxes();
    db_clear(dst);
    db_setstr(dst, "CODE", "A");
    db_setstr(dst, "NAME2", "old");
    ASSERT_EQ(db_write(dst), 0) << DbBoxes();

    src = db_openconv("", db, "T1", kind(), "T1", "");
    ASSERT_GT(src, 0) << DbBoxes();
    db_convren("NAME2", "NAME");
    db_convfix("FIX", "固定");
    ASSERT_EQ(db_convert(dst, "CODE", src, "CODE"), 0) << DbBoxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    ASSERT_EQ(db_tfind(dst, 0), 0);
    EXPECT_STREQ(db_getstr(dst, "NAME2"), "表ソ");
    EXPECT_EQ(db_getint(dst, "QTY"), 1);
    EXPECT_STREQ(db_getstr(dst, "FIX"), "固定");
    ASSERT_EQ(db_nread(dst), 0);
    EXPECT_STREQ(db_getstr(dst, "CODE"), "B");
    EXPECT_EQ(db_nread(dst), -1);
    FILE *log = fopen("T1.cnv", "rb");
    ASSERT_NE(log, nullptr);
    char text[512] = "";
    text[fread(text, 1, sizeof text - 1, log)] = '\0';
    fclose(log);
    EXPECT_EQ(std::string(text), "[T1]→[T3]\r\n"
                                 "  CODE      →CODE      \r\n"
                                 "* NAME      →NAME2     \r\n"
                                 "  QTY       →QTY       \r\n"
                                 "*             FIX       ＝固定\r\n");
    db_close(src);
    db_close(dst);
}

// A transaction on the slot's connection: what a rollback discards and a commit keeps, as another
// connection sees it; the layer's own schema work inside it is part of it.
TEST_P(DbKindTest, RollbackDiscardsAndCommitKeeps)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A", "before", 1, 1, 1, 'a'), 0) << DbBoxes();

    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    ASSERT_EQ(Add(h, "B", "b", 2, 2, 2, 'b'), 0) << DbBoxes();
    ASSERT_EQ(db_search(h, "A", "CODE"), 0);
    db_setstr(h, "NAME", "changed");
    ASSERT_EQ(db_rewrite(h), 0) << DbBoxes();
    EXPECT_EQ(Codes(this), "A;") << "not committed yet";
    ASSERT_EQ(db_addcol(h, DB_TEXT, "EXTRA", 4), 0) << DbBoxes(); // the server locks the table from here
    ASSERT_EQ(db_rollback(h), 0) << DbBoxes();
    EXPECT_EQ(Codes(this), "A;");
    int other = Open("T1");
    ASSERT_GT(other, 0);
    ASSERT_EQ(db_ksearch(other, "A", 0), 0);
    EXPECT_STREQ(db_getstr(other, "NAME"), "before");
    EXPECT_EQ(db_colpos(other, "EXTRA"), -1);
    db_close(other);

    // A failed write inside the transaction loses neither what came before nor what follows.
    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    ASSERT_EQ(Add(h, "C", "c", 3, 3, 3, 'c'), 0) << DbBoxes();
    RecorderClear();
    EXPECT_EQ(Add(h, "C", "again", 3, 3, 3, 'c'), -1);
    EXPECT_EQ(db_addcol(h, DB_TEXT, "NAME", 4), -1); // the layer's own work fails inside it
    EXPECT_EQ(db_exec(h, "update T1 set NOPE=1"), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    ASSERT_EQ(Add(h, "D", "d", 4, 4, 4, 'd'), 0) << DbBoxes();
    ASSERT_EQ(db_search(h, "A", "CODE"), 0);
    ASSERT_EQ(db_delete(h), 0) << DbBoxes();
    ASSERT_EQ(db_commit(h), 0) << DbBoxes();
    EXPECT_EQ(Codes(this), "C;D;");

    // Afterwards each write is committed by itself again.
    ASSERT_EQ(Add(h, "E", "e", 5, 5, 5, 'e'), 0) << DbBoxes();
    EXPECT_EQ(Codes(this), "C;D;E;");

    // A slot closed inside a transaction rolls it back.
    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    ASSERT_EQ(Add(h, "F", "f", 6, 6, 6, 'f'), 0) << DbBoxes();
    db_close(h);
    EXPECT_EQ(Codes(this), "C;D;E;");
}

// Inside a transaction a failed write or a failed piece of the layer's own work (a table whose index fails, a
// column added twice) right after a write that went through undoes itself alone: the writes around it are
// committed.
TEST_P(DbKindTest, FailuresInsideATransactionUndoOnlyThemselves)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(db_begintran(h), 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A", "a", 1, 1, 1, 'a'), 0) << DbBoxes();
    RecorderClear();
    g_dbFailStep = 3; // the index of key 1: the table made before it in the same work goes too
    EXPECT_EQ(db_create(h, "T9"), -1);
    g_dbFailStep = 0;
    EXPECT_EQ(db_addcol(h, DB_TEXT, "NAME", 4), -1);
    ASSERT_EQ(Add(h, "B", "b", 2, 2, 2, 'b'), 0) << DbBoxes();
    EXPECT_EQ(Add(h, "A", "again", 3, 3, 3, 'x'), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    ASSERT_EQ(db_addcol(h, DB_TEXT, "EXTRA", 4), 0) << DbBoxes();
    ASSERT_EQ(Add(h, "C", "c", 4, 4, 4, 'c'), 0) << DbBoxes();
    ASSERT_EQ(db_commit(h), 0) << DbBoxes();
    db_close(h);
    EXPECT_EQ(Codes(this), "A;B;C;");
    int other = Open("T1");
    ASSERT_GT(other, 0) << DbBoxes();
    EXPECT_GE(db_colpos(other, "EXTRA"), 0);
    ASSERT_EQ(db_ksearch(other, "A", 0), 0);
    EXPECT_STREQ(db_getstr(other, "NAME"), "a");
    db_close(other);
    EXPECT_EQ(db_openx("", db, "T9", kind(), "", "", ""), -1);
}

// A bulk transaction keeps or discards everything: a write of it that fails (a prepared run, a positioned add)
// is reported, and the commit then discards the whole and says -1; without a failure it keeps every write.
TEST_P(DbKindTest, ABulkTransactionWithAFailedWriteIsNeverCommittedInPart)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A", "before", 1, 1, 1, 'a'), 0) << DbBoxes();
    int ins = db_prepare(h, "insert into T1 (CODE,NAME) values (?,?)");
    ASSERT_GT(ins, 0) << DbBoxes();
    auto insert = [&](const char *code) {
        db_setparam(ins, 1, DB_TEXT, code);
        db_setparam(ins, 2, DB_TEXT, "n");
        return db_runprep(ins);
    };
    const struct {
        const char *what;
        std::function<int()> failing; // nullptr: no write fails
        const char *after;
    } cases[] = {{"prepared run", [&] { return insert("A"); }, "A;"},
                 {"positioned add", [&] { return Add(h, "A", "again", 2, 2, 2, 'x'); }, "A;"},
                 {"none", nullptr, "A;B;C;"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db_beginbulk(h), 0) << DbBoxes();
        ASSERT_EQ(insert("B"), 0) << DbBoxes();
        RecorderClear();
        if (c.failing) {
            EXPECT_EQ(c.failing(), -1);
            EXPECT_FALSE(RecorderBoxes().empty());
            (void)insert("C"); // the server refuses every statement after the failure
            EXPECT_EQ(db_commit(h), -1);
        } else {
            ASSERT_EQ(Add(h, "C", "c", 3, 3, 3, 'c'), 0) << DbBoxes();
            EXPECT_EQ(db_commit(h), 0) << DbBoxes();
        }
        EXPECT_EQ(Codes(this), c.after);
    }
    // Afterwards each write is committed by itself again, and a failed one spoils nothing.
    RecorderClear();
    EXPECT_EQ(insert("A"), -1);
    ASSERT_EQ(insert("D"), 0) << DbBoxes();
    EXPECT_EQ(Codes(this), "A;B;C;D;");
    db_close(h);
}

TEST_P(DbKindTest, TransactionCallsOutOfTurnSaySo)
{
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    RecorderClear();
    EXPECT_EQ(db_commit(h), 0); // nothing open: every write is committed already
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(db_rollback(h), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "テーブル“T1”のトランザクションは開始されていません。");
    ASSERT_EQ(db_begintran(h), 0);
    RecorderClear();
    EXPECT_EQ(db_begintran(h), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "テーブル“T1”のトランザクションは既に開始されています。");
    EXPECT_EQ(db_rollback(h), 0);
    db_close(h);
    RecorderClear();
    EXPECT_EQ(db_begintran(h), -1); // a closed slot
    EXPECT_EQ(db_begintran(-1), -1);
    EXPECT_EQ(RecorderBoxes().size(), 2u) << DbBoxes();
}

// A database folder as deep as the platform allows: written, then read back after a fresh start of the
// layer through a connection of its own. A folder past the platform's limit is refused by name, never cut
// into another folder.
// A folder whose name holds double-byte characters with a brace as their second byte (本 0x967B, 図 0x907D):
// the database is made and read there, as in any other folder.
TEST_P(DbKindTest, AFolderOfJapaneseNamesHoldsItsDatabase)
{
    const std::string top = folder, named = folder + "\\本社の図面";
    ASSERT_TRUE(CreateDirectoryA(named.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    folder = named;
    Write("T1.SPC", TestReadFile(top + "\\T1.SPC"));
    ASSERT_EQ(db_setdir(named.c_str()), 0);
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A001", "本社", 1, 1, 1, 'a'), 0) << DbBoxes();
    db_close(h);
    Restart();
    if (kind() == DB_KIND_SERVER)
        UseServer();
    EXPECT_EQ(Raw("select CODE, NAME from T1"), "A001,本社,;");
    if (kind() != DB_KIND_SERVER) {
        EXPECT_NE(GetFileAttributesA((named + "\\" + db + (kind() == DB_KIND_JET ? ".mdb" : ".db")).c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(DbKindTest, ADeepFolderHoldsItsDatabaseWhole)
{
    const std::string top = folder;
    std::string deep = folder;
    for (int i = 0; deep.size() < 170; i++)
        deep += "\\深いフォルダ" + std::to_string(i);
    deep += "\\" + std::string(199 - deep.size(), 'd'); // 200 bytes in all
    for (size_t i = folder.size() + 1; i <= deep.size(); i++)
        if (i == deep.size() || deep[i] == '\\')
            CreateDirectoryA(deep.substr(0, i).c_str(), nullptr);
    ASSERT_NE(GetFileAttributesA(deep.c_str()), INVALID_FILE_ATTRIBUTES) << deep;
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    folder = deep;
    Write("T1.SPC", TestReadFile(top + "\\T1.SPC"));
    ASSERT_EQ(db_setdir(deep.c_str()), 0);
    EXPECT_STREQ(db_getdir(), deep.c_str());
    int h = Open("T1");
    ASSERT_GT(h, 0) << DbBoxes();
    ASSERT_EQ(Add(h, "A001", "深い", 1, 1, 1, 'a'), 0) << DbBoxes();
    db_close(h);
    Restart(); // a fresh start of the layer on the same folder
    if (kind() == DB_KIND_SERVER)
        UseServer();
    EXPECT_EQ(Raw("select CODE, NAME from T1"), "A001,深い,;");
    if (kind() != DB_KIND_SERVER) {
        EXPECT_NE(GetFileAttributesA((deep + "\\" + db + (kind() == DB_KIND_JET ? ".mdb" : ".db")).c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();

    std::string tooLong = deep + "\\" + std::string(MAX_PATH - deep.size(), 'x');
    EXPECT_EQ(db_setdir(tooLong.c_str()), -1);
    EXPECT_STREQ(db_getdir(), deep.c_str()); // the folder in use stays
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find(tooLong), std::string::npos) << RecorderBoxes()[0].text;
}
