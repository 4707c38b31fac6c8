// The switch scan and start choice, the path file and "server.dat" readers, the blank-path test: tables of
// cases over real files in a scratch folder.
#include "tabulation/tab_files.h"
#include "tabulation/tab_state.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <string>

// Runs tables of input and expected output through the start-up helpers of the tabulation. The
// switch test chains two of them: the mode and sub-mode that TabScanSwitches stores are passed
// straight to TabChooseStart, so one row checks a command line through to its path file and
// screen. The two reader tests write each case's text over the same scratch file, parse it and
// compare the return value and the filled buffers. Buffers and numbers start with values no case
// expects, so an output left untouched fails. The blank test needs no file.
struct SwitchCase {
    const char *line;
    int mode, labelMode;
    const char *pathFile, *screen;
};

TEST(TabSwitches, ScanAndStartChoice)
{
    // The sub-mode is the character after L less '0', with no range check: "/LX" gives 88 - 48 =
    // 40, and "/L" gives 0 - 48 = -48 from the string's end. Both still lead to "lbdbsel2.dat", as
    // 2 does.
    const SwitchCase cases[] = {
        {"", 2, 0, "grppath2.dat", "GRAPH-MENU2"},
        {"S", 2, 0, "grppath2.dat", "GRAPH-MENU2"}, // no slash: not a switch
        {"/S", 1, 0, "grppath1.dat", "GRAPH-MENU1"},
        {"/s", 1, 0, "grppath1.dat", "GRAPH-MENU1"},
        {"/L0", 1, 0, "grppath1.dat", "GRAPH-MENU1"}, // L0 behaves like S
        {"/L1", 1, 1, "lbdbsel1.dat", "KELU-GRAPH"},
        {"/l1", 1, 1, "lbdbsel1.dat", "KELU-GRAPH"},
        {"/L2", 1, 2, "lbdbsel2.dat", "KELU-GRAPH"},
        {"/LX", 1, 'X' - '0', "lbdbsel2.dat", "KELU-GRAPH"},
        {"/L", 1, -'0', "lbdbsel2.dat", "KELU-GRAPH"}, // L at the end of the line
        {"x /S", 1, 0, "grppath1.dat", "GRAPH-MENU1"},
        {"/X S", 2, 0, "grppath2.dat", "GRAPH-MENU2"},  // a blank ends switch mode
        {"/XSL1", 1, 1, "lbdbsel1.dat", "KELU-GRAPH"},  // several letters after one slash
        {"/L1 /S", 1, 1, "lbdbsel1.dat", "KELU-GRAPH"}, // S keeps the sub-mode L set
    };
    for (const SwitchCase &c : cases) {
        // The empty line must yield 2 and 0, so the scan has to set its defaults itself; -5 would
        // show through otherwise.
        int mode = -5, labelMode = -5;
        TabScanSwitches(c.line, &mode, &labelMode);
        EXPECT_EQ(mode, c.mode) << c.line;
        EXPECT_EQ(labelMode, c.labelMode) << c.line;
        char pathFile[TAB_NAME_SIZE], screen[TAB_NAME_SIZE];
        TabChooseStart(mode, labelMode, 0, pathFile, screen);
        EXPECT_STREQ(pathFile, c.pathFile) << c.line;
        EXPECT_STREQ(screen, c.screen) << c.line;
    }
}

// The third argument of TabChooseStart matters only for mode 1 with sub-mode 0. It replaces the
// path file there and leaves the screen as it was; mode 2 and a label sub-mode keep their own
// files.
TEST(TabSwitches, SiblingProgramChoosesItsPathFileInSurveyModeOnly)
{
    char pathFile[TAB_NAME_SIZE], screen[TAB_NAME_SIZE];
    TabChooseStart(1, 0, 1, pathFile, screen);
    EXPECT_STREQ(pathFile, "ocrpath.dat");
    EXPECT_STREQ(screen, "GRAPH-MENU1");
    TabChooseStart(2, 0, 1, pathFile, screen);
    EXPECT_STREQ(pathFile, "grppath2.dat");
    TabChooseStart(1, 1, 1, pathFile, screen);
    EXPECT_STREQ(pathFile, "lbdbsel1.dat");
}

// A null folder stands for the longest path that fits, TAB_PATH_SIZE - 1 times 'B', which the loop
// builds when comparing.
struct PathCase {
    const char *name;
    std::string text;
    int labelMode;
    const char *folder, *database;
};

// Each complete line overwrites the result of the one before. A line without a comma still sets
// the folder, then stops the reading: after "C:\A,DB1" the line "C:\B" leaves folder "C:\B" with
// database "DB1", and "C:\C,DB3" is not reached. With a label sub-mode the first field is a
// database file, split into its folder and its name without ".mdb".
TEST(TabPathFile, LastCompleteLineCounts)
{
    std::string folder = TestFolder("tab_path_files");
    std::string long128(TAB_PATH_SIZE, 'A'); // one byte more than a field holds
    const PathCase cases[] = {
        {"one line", "C:\\SURVEY,調査定義\r\n", 0, "C:\\SURVEY", "調査定義"},
        {"no line end", "C:\\SURVEY,DEF", 0, "C:\\SURVEY", "DEF"},
        {"last line counts", "C:\\A,DB1\nC:\\B,DB2\n", 0, "C:\\B", "DB2"},
        {"no comma ends the reading", "C:\\A,DB1\nC:\\B\nC:\\C,DB3\n", 0, "C:\\B", "DB1"},
        {"quoted comma", "\"C:\\A,B\",DB\n", 0, "C:\\A,B", "DB"},
        {"field too long for a path skipped", "C:\\A,DB1\n" + long128 + ",DB2\nC:\\A,DB1" + long128 + "\n", 0, "C:\\A",
         "DB1"},
        {"a whole path kept", std::string(TAB_PATH_SIZE - 1, 'B') + ",DB\n", 0, nullptr, "DB"},
        {"empty file", "", 0, "", ""},
        {"label: a database file", "C:\\LABEL\\ラベル表.mdb,ignored\n", 1, "C:\\LABEL", "ラベル表"},
        {"label: last line", "C:\\A\\ONE.mdb,\nD:\\B\\TWO.mdb,\n", 2, "D:\\B", "TWO"},
        {"label: no comma ends", "C:\\A\\ONE.mdb\nD:\\B\\TWO.mdb,\n", 1, "C:\\A", "ONE"},
    };
    for (const PathCase &c : cases) {
        std::string path = folder + "\\path.dat";
        // Stops the test on a failed write, since the parser would otherwise read the previous
        // case's text.
        ASSERT_TRUE(TestWriteFile(path, c.text));
        char dir[TAB_PATH_SIZE] = "x", db[TAB_PATH_SIZE] = "x";
        EXPECT_EQ(TabParsePathFile(path.c_str(), c.labelMode, dir, db), 0) << c.name;
        EXPECT_STREQ(dir, c.folder ? c.folder : std::string(TAB_PATH_SIZE - 1, 'B').c_str()) << c.name;
        EXPECT_STREQ(db, c.database) << c.name;
    }
    // A missing file returns -1 where an empty one returns 0, but both must clear the two buffers.
    char dir[TAB_PATH_SIZE] = "x", db[TAB_PATH_SIZE] = "x";
    EXPECT_EQ(TabParsePathFile((folder + "\\missing.dat").c_str(), 0, dir, db), -1);
    EXPECT_STREQ(dir, "");
    EXPECT_STREQ(db, "");
}

// A null server stands for 40 times 'S', the longest name accepted.
struct ServerCase {
    const char *name;
    std::string text;
    int kind;
    const char *server;
};

// A skipped line changes neither value: after "1," a line of kind 2 with a 41-byte server leaves
// kind 1 and no server. A kind that is no digit becomes 1, yet that line's server is still taken.
TEST(TabServerFile, KindAndServer)
{
    std::string folder = TestFolder("tab_server_files");
    const ServerCase cases[] = {
        {"access", "1,\r\n", 1, ""},
        {"kind 0", "0,LOCAL\n", 0, "LOCAL"},
        {"kind 2", "2,DBSRV\n", 2, "DBSRV"},
        {"kind 3 taken as 2", "3,DBSRV\n", 2, "DBSRV"},
        {"last line counts", "2,DBSRV\n1,\n", 1, ""},
        {"blank lines ignored", "2,DBSRV\n\n\r\n", 2, "DBSRV"},
        {"kind of two bytes skipped", "2,DBSRV\n12,OTHER\n", 2, "DBSRV"},
        {"server of 40 bytes", "2," + std::string(40, 'S') + "\n", 2, nullptr},
        {"server of 41 bytes skipped", "1,\n2," + std::string(41, 'S') + "\n", 1, ""},
        {"kind not a digit", "X,DBSRV\n", 1, "DBSRV"},
        {"empty file", "", 1, ""},
    };
    for (const ServerCase &c : cases) {
        std::string path = folder + "\\server.dat";
        ASSERT_TRUE(TestWriteFile(path, c.text));
        char server[TAB_SERVER_SIZE] = "x";
        EXPECT_EQ(TabParseServerFile(path.c_str(), server), c.kind) << c.name;
        EXPECT_STREQ(server, c.server ? c.server : std::string(40, 'S').c_str()) << c.name;
    }
    char server[TAB_SERVER_SIZE] = "x";
    // The return value is the kind itself, so a missing file looks just like an empty one: kind 1
    // and no server.
    EXPECT_EQ(TabParseServerFile((folder + "\\missing.dat").c_str(), server), 1);
    EXPECT_STREQ(server, "");
}

// The last path ends in a single-byte blank right after a double-byte character, so it must still
// be found there.
TEST(TabPathHasBlank, OnlySingleByteBlanks)
{
    EXPECT_EQ(TabPathHasBlank("C:\\NALOTERB"), 0);
    EXPECT_EQ(TabPathHasBlank("C:\\Program Files\\NALOTERB"), 1);
    EXPECT_EQ(TabPathHasBlank("C:\\集計　プログラム"), 0); // a double-byte blank is no blank here
    EXPECT_EQ(TabPathHasBlank("C:\\表 "), 1);
}
