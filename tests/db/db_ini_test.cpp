// Settings from OCR.INI, folders, logical database names, connection failures and kinds 3 and 4.
#include "db/db_int.h"
#include "common/str.h"
#include "tests/db/db_test_util.h"
#include <windows.h>
#include <string>

// An expected folder whose "*" stands for the drive the tests run on (Z:, or P: where the build folder has one).
static std::string OnThisDrive(const char *expected)
{
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    std::string text = expected;
    if (!text.empty() && text[0] == '*')
        text[0] = current[0];
    return text;
}

TEST_F(DbTest, OcrIniLinesSetTheSettings)
{
    Write("OCR.INI", ": a comment line\r\n"
                     "SERVER=LOCAL\r\n"
                     "LOGUSER=taro\r\n"
                     "LOGPASS=himitsu\r\n"
                     "USER=omit\r\n" // taken as the key USE
                     "MSSQLVER=6\r\n"
                     "MSSQLUID=sa\r\n"
                     "SBANYPWD=anywhere\r\n"
                     "MSSQLSSL=verify-full\r\n"
                     "DEBUG=2\r\n"
                     "EDTFONT=Mincho\r\n"
                     "SQL=SBANY\r\n"
                     "SFADBS\r\n" // no separator, no value
                     "NONSENSE=1\r\n" +
                         std::string(4095, 'x') + "SQL=MSSQL\r\n" + // the rest of an overlong line is no key
                         "DEBUG=2\r\n"
                         "DBPATH=D:data"); // the last line has no line end
    db_term();
    db_init();
    char server[DB_NAME_SIZE], user[DB_NAME_SIZE], password[DB_NAME_SIZE], use[DB_NAME_SIZE];
    db_getlogin(server, user, password);
    db_getuse(use);
    EXPECT_STREQ(server, "");
    EXPECT_STREQ(user, "taro");
    EXPECT_STREQ(password, "himitsu");
    EXPECT_STREQ(use, "=omit"); // the value starts two characters after the key USE
    EXPECT_EQ(g_dbSet.version, 7);
    EXPECT_STREQ(g_dbSet.mssqluid, "sa"); // the logins are settings; unset ones keep their defaults
    EXPECT_STREQ(g_dbSet.sbanyuid, "dba");
    EXPECT_STREQ(g_dbSet.sbanypwd, "anywhere");
    EXPECT_STREQ(g_dbSet.mssqlssl, "verify-full");
    EXPECT_EQ(db_debuglevel(), 2);
    EXPECT_EQ(db_edtfont(), 0);
    EXPECT_EQ(db_butfont(), 1);
    EXPECT_EQ(db_getdefkind(), DB_KIND_ANYWHERE);
    EXPECT_STREQ(g_dbSet.sfadbs, "");
    EXPECT_STREQ(db_getdir(), "D:\\data");

    const struct {
        const char *ini;
        int kind;
        const char *dir;
    } cases[] = {
        {"SQL=ORACLE\n", DB_KIND_JET, "*:\\Prjdbs"}, // * the drive the tests run on
        {"SQL=MSSQL\nDRV=d\n", DB_KIND_SERVER, "D:\\Prjdbs"},
        {"DRV=E:\\\n", DB_KIND_JET, "E:\\Prjdbs"},
        {"DBPATH=\\data\n", DB_KIND_JET, "*:\\data"},
        {"DBPATH=\\\\srv\\share\n", DB_KIND_JET, "\\\\srv\\share"},
    };
    for (const auto &c : cases) {
        Write("OCR.INI", c.ini);
        db_term();
        db_init();
        EXPECT_EQ(db_getdefkind(), c.kind) << c.ini;
        EXPECT_EQ(db_getdir(), OnThisDrive(c.dir)) << c.ini;
    }
    DeleteFileA("OCR.INI");
    Restart();
    EXPECT_EQ(db_getdefkind(), DB_KIND_JET);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// The server's TLS mode reaches the driver: a server without TLS refuses a connection that requires it and
// takes one that only prefers it.
TEST_F(DbTest, ServerTlsModeReachesTheDriver)
{
    if (!UseServer())
        GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
    for (const char *mode : {"require", "prefer"}) {
        StrCopy(g_dbSet.mssqlssl, sizeof g_dbSet.mssqlssl, mode);
        RecorderClear();
        RecorderScriptAnswer(IDYES); // the database is made on the first run
        int h = db_connect("", "dbtest", "T", DB_KIND_SERVER);
        if (strcmp(mode, "require") == 0) {
            EXPECT_LT(h, 0) << mode;
            EXPECT_NE(RecorderBoxesText().find("dbtest"), std::string::npos) << RecorderBoxesText(); // its message
        } else {
            EXPECT_GT(h, 0) << RecorderBoxesText();
        }
        if (h > 0)
            db_disconn(h);
    }
    g_dbSet.mssqlssl[0] = '\0';
}

TEST_F(DbTest, FolderHelpers)
{
    char out[DB_NAME_SIZE];
    const struct {
        const char *in, *out;
    } norm[] = {{"C:\\a", "C:\\a"}, {"D:data", "D:\\data"}, {"\\\\s\\x", "\\\\s\\x"}, {"data", "*:\\data"}};
    for (const auto &c : norm) {
        db_normdir(out, c.in);
        EXPECT_EQ(out, OnThisDrive(c.out)) << c.in;
    }
    const struct {
        const char *drive, *name, *out;
    } def[] = {{"D", "Prjdbs", "D:\\Prjdbs"}, {"D:", "Prjdbs", "D:\\Prjdbs"}, {"D:\\", "Prjdbs", "D:\\Prjdbs"},
               {"", "Prjdbs", "*:\\Prjdbs"},  {"", "\\x", "*:\\x"},           {"", "", "*:"}};
    for (const auto &c : def) {
        db_defdir(out, c.drive, c.name);
        EXPECT_EQ(out, OnThisDrive(c.out)) << c.drive << "|" << c.name;
    }
    db_dirslash(out, "C:\\表"); // 表 ends in 0x5C: no backslash of its own
    EXPECT_STREQ(out, "C:\\表\\");
    db_dirslash(out, "C:");
    EXPECT_STREQ(out, "C:");
    EXPECT_STREQ(db_stripchr("a#表#b", '#'), "a表b");
}

TEST_F(DbTest, LogicalNamesAndSubstitutionChooseTheDatabaseFile)
{
    Write("OCR.INI", "SFADBS=SALES\n");
    Restart();
    db_setdir(folder.c_str());
    int h = db_connect("", "sfadbs", "T", DB_KIND_JET);
    ASSERT_GT(h, 0) << DbBoxes();
    db_disconn(h);
    EXPECT_NE(GetFileAttributesA((folder + "\\SALES.mdb").c_str()), INVALID_FILE_ATTRIBUTES);

    db_setdbmap("OLD", "NEW");
    h = db_connect("", "O#L\\D", "T", DB_KIND_ANYWHERE); // '#' and '\' are dropped from the name
    ASSERT_GT(h, 0) << DbBoxes();
    db_disconn(h);
    EXPECT_NE(GetFileAttributesA((folder + "\\NEW.db").c_str()), INVALID_FILE_ATTRIBUTES);
    char server[DB_NAME_SIZE], user[DB_NAME_SIZE],
        password[DB_NAME_SIZE]; // a kind-4 connect sets its own login for the run
    db_getlogin(server, user, password);
    EXPECT_STREQ(user, "dba");

    // A Japanese folder (表 and ソ end in 0x5C) reaches the driver as the host's path.
    std::string japanese = folder + "\\表ソ";
    CreateDirectoryA(japanese.c_str(), nullptr);
    h = db_connect(japanese.c_str(), "能", "T", DB_KIND_JET);
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_runsql(h, "create table X (A int)", 0), 0);
    db_disconn(h);
    EXPECT_NE(GetFileAttributesA((japanese + "\\能.mdb").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// Failed connects: the access message, -1, no slot or connection left, and never the password.
TEST_F(DbTest, FailedConnectsLeaveNothingAndShowNoPassword)
{
    db_setlogin("taro", "himitsu");
    struct {
        const char *server; // kind 2 server, or nullptr for a file database
        const char *folder;
        const char *database;
        int kind;
    } cases[] = {
        {nullptr, "Z:\\no\\such\\folder", "A", DB_KIND_JET},
        {nullptr, "", "A;Database=X", DB_KIND_JET}, // ';' in a name never adds an attribute
        {"127.0.0.1,1", "", "A", DB_KIND_SERVER},   // nothing listens there: a server that is down
        {"127.0.0.1;Port=5432", "", "A", DB_KIND_SERVER},
        {"127.0.0.1,1}", "", "A", DB_KIND_SERVER},
        {nullptr, "", "A", 9}, // no such kind
    };
    for (const auto &c : cases) {
        RecorderClear();
        if (c.server)
            db_setserver(DB_KIND_JET, 7, c.server);
        EXPECT_EQ(db_connect(c.folder, c.database, "T", c.kind), -1) << c.database;
        ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
        EXPECT_EQ(RecorderBoxes()[0].caption, "DATA-BASE");
        EXPECT_EQ(RecorderBoxes()[0].text.rfind("データベース“", 0), 0u) << RecorderBoxes()[0].text;
        EXPECT_EQ(RecorderBoxes()[0].text.find("himitsu"), std::string::npos);
        EXPECT_TRUE(DbAllSlotsFree());
    }
}

TEST_F(DbTest, KindThreeIsInertAndKindFourUsesItsOwnFile)
{
    int h = db_open("", "ANY", "T", DB_KIND_DBLIB, "", "", "");
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(db_fldcount(h), 0);
    EXPECT_EQ(db_toppos(h, "X"), 0);
    EXPECT_EQ(db_nread(h), 0);
    EXPECT_EQ(db_count(h), 0);
    EXPECT_EQ(db_close(h), 0);
    EXPECT_TRUE(DbAllSlotsFree());
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
    EXPECT_EQ(GetFileAttributesA((folder + "\\ANY.mdb").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Why a server connect failed is told apart by asking the server, never by its message: whichever address
// "localhost" resolves to first (the test command also runs this with ::1 first), a missing database is
// offered for creation, a login the server does not know and a server nobody answers for are refused
// with their own detail.
TEST_F(DbTest, ServerConnectFailuresAreToldApart)
{
    if (!UseServer())
        GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
    const std::string port = getenv("DB_TEST_PGPORT");
    char user[DB_NAME_SIZE];
    StrCopy(user, sizeof user, g_dbSet.mssqluid);
    const struct {
        std::string server, login;
        int cause;
        const char *detail; // part of the message's detail; "" for the creation question
    } cases[] = {
        {"localhost," + port, user, DB_CONN_NO_DATABASE, ""},
        {"127.0.0.1," + port, "nobody_here", DB_CONN_REFUSED, "がログイン“nobody_here”を受け付けません"},
        {"127.0.0.1,1", user, DB_CONN_UNREACHABLE, "に接続できません"},
    };
    for (const auto &c : cases) {
        db_setserver(DB_KIND_JET, 7, c.server.c_str());
        StrCopy(g_dbSet.mssqluid, sizeof g_dbSet.mssqluid, c.login.c_str());
        RecorderClear();
        RecorderScriptAnswer(IDNO);
        std::string name = "NOSUCH" + std::to_string(GetTickCount());
        EXPECT_EQ(db_connect("", name.c_str(), "T", DB_KIND_SERVER), -1) << c.server;
        EXPECT_EQ(db_connfailure(), c.cause) << c.server << " " << c.login;
        ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
        if (c.cause == DB_CONN_NO_DATABASE) {
            EXPECT_EQ(RecorderBoxes()[0].kind, MSG_YESNO);
        } else {
            EXPECT_EQ(RecorderBoxes()[0].text, "データベース“" + name + "” にアクセスできません。\n(サーバー“" +
                                                   c.server + "”" + c.detail + ")");
        }
        EXPECT_TRUE(DbAllSlotsFree());
    }
    StrCopy(g_dbSet.mssqluid, sizeof g_dbSet.mssqluid, user);
}

// A driver's message is kept whole, however long the server words it.
TEST_F(DbTest, ALongServerMessageIsKeptWhole)
{
    if (!UseServer())
        GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
    RecorderScriptAnswer(IDYES);
    int h = db_connect("", "dbtest", "T", DB_KIND_SERVER);
    ASSERT_GT(h, 0) << DbBoxes();
    const std::string words(600, 'w');
    EXPECT_EQ(db_runsql(h, ("do $$ begin raise exception '" + words + "end'; end $$").c_str(), 1), -1);
    EXPECT_NE(std::string(g_dbStatus.message).find(words + "end"), std::string::npos) << g_dbStatus.message;
    db_disconn(h);
}

// The server refuses a database that does not exist: the layer asks, creates it on Yes and connects.
TEST_F(DbTest, MissingServerDatabaseIsCreatedOnYes)
{
    if (!UseServer())
        GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
    std::string name = "MK" + std::to_string(GetTickCount());
    RecorderScriptAnswer(IDNO);
    EXPECT_EQ(db_connect("", name.c_str(), "T", DB_KIND_SERVER), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_YESNO);
    EXPECT_EQ(RecorderBoxes()[0].text,
              "データベース“" + name + "”を作成しますか？ 〔サーバー：" + g_dbSet.server + "〕");
    EXPECT_TRUE(DbAllSlotsFree());

    RecorderClear();
    RecorderScriptAnswer(IDYES);
    int h = db_connect("", name.c_str(), "T", DB_KIND_SERVER);
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    db_disconn(h);
    RecorderClear();
    h = db_connect("", name.c_str(), "T", DB_KIND_SERVER); // it exists now: no question
    ASSERT_GT(h, 0) << DbBoxes();
    EXPECT_TRUE(RecorderBoxes().empty());
    db_disconn(h);
}
