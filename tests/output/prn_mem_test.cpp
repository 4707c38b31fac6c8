// The print settings file: defaults by job kind, lines found by their exact job name, a save that puts the
// job first and normalises the other lines, and saves that fail leaving the old file whole.
#include "framework/screen/scr.h"
#include "output/prn.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstring>
#include <string>

class PrnMemTest : public testing::Test
{
  protected:
    std::string folder, mem, home;
    void SetUp() override
    {
        RecorderInstall();
        RecorderClear();
        char current[MAX_PATH];
        GetCurrentDirectoryA(sizeof current, current);
        home = current;
        folder = TestFolder("prn_mem");
        SetCurrentDirectoryA(folder.c_str()); // "PRWORK" is made in the current folder
        ScrSetMemName((folder + "\\PROG").c_str());
        mem = folder + "\\PROG.MEM";
        g_prn = PrnSettings();
        PrnSetJobKind(1);
        ScrSetRelvan(false);
    }
    void TearDown() override
    {
        PrnSetWriteFault(0);
        ScrSetRelvan(false);
        SetCurrentDirectoryA(home.c_str());
    }
};

// A .MEM line of 33 fields for a job, with its paper and the RSPC field as given.
static std::string Line(const char *job, const char *paper = "Ａ４縦", int rspc = 0)
{
    char line[512];
    snprintf(line, sizeof line,
             "%s,S1,E1,%s,11,12,13,40,2,7,8,9,1.5,80,50,3,4,%d,0,5,6,1,10,100,0,2,27,COND,C:\\IMG,1,0,70,3\r\n", job,
             paper, rspc);
    return line;
}

TEST_F(PrnMemTest, AJobWithoutALineGetsTheDefaultsOfItsKind)
{
    struct Case {
        int kind;
        const char *paper;
        int top, left, width, height, rows, labelStart;
    };
    const Case cases[] = {
        {1, "Ａ４縦", 14, 14, 91, 55, 5, 0},  {4, "Ａ４縦", 24, 20, 85, 42, 6, 0},
        {15, "Ａ４縦", 24, 20, 85, 42, 6, 1}, {17, "はがき", 14, 14, 91, 55, 5, 0},
        {20, "Ａ４縦", 14, 14, 91, 55, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        g_prn = PrnSettings();
        PrnSetJobKind(c.kind);
        ASSERT_EQ(PrnLoadSettings("JOB"), 0); // no file at all
        EXPECT_STREQ(g_prn.name, "JOB");
        EXPECT_STREQ(g_prn.yosi, c.paper);
        EXPECT_EQ(g_prn.tmgn, c.top);
        EXPECT_EQ(g_prn.lmgn, c.left);
        EXPECT_EQ(g_prn.lwid, c.width);
        EXPECT_EQ(g_prn.lhig, c.height);
        EXPECT_EQ(g_prn.lcnt, c.rows);
        EXPECT_EQ(g_prn.labstt, c.labelStart);
        EXPECT_EQ(g_prn.line, 50);
        EXPECT_EQ(g_prn.noput, 1);
        EXPECT_EQ(g_prn.wprn, -1);
        EXPECT_DOUBLE_EQ(g_prn.zoom, 1.0);
    }
    // RELVAN: one set of defaults for every kind, page numbers off.
    ScrSetRelvan(true);
    PrnSetJobKind(4);
    PrnLoadSettings("JOB");
    EXPECT_EQ(g_prn.tmgn, 10);
    EXPECT_EQ(g_prn.lmgn, 10);
    EXPECT_EQ(g_prn.lwid, 91);
    EXPECT_EQ(g_prn.noput, 0);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(PrnMemTest, ALineIsFoundByItsExactNameAndTheGapsNeverLoad)
{
    ASSERT_TRUE(TestWriteFile(mem, Line("AB", "Ｂ５横") + Line("A", "Ａ３縦", 5)));
    PrnLoadSettings("A");
    EXPECT_STREQ(g_prn.yosi, "Ａ３縦");
    EXPECT_EQ(g_prn.rspc, 0); // written as 5 by hand, never kept
    EXPECT_EQ(g_prn.tmgn, 11);
    EXPECT_EQ(g_prn.spare27, 27);
    EXPECT_DOUBLE_EQ(g_prn.zoom, 1.5);
    EXPECT_STREQ(g_prn.prfield, "COND");
    EXPECT_STREQ(g_prn.imgpath, "C:\\IMG");
    EXPECT_EQ(g_prn.labstt, 3);

    // A job without a line keeps the range, condition and spare fields of the record before it.
    PrnLoadSettings("NONE");
    PrnLoadSettings("NONE");
    EXPECT_STREQ(g_prn.sno, "S1");
    EXPECT_STREQ(g_prn.eno, "E1");
    EXPECT_STREQ(g_prn.prfield, "COND");
    EXPECT_EQ(g_prn.spare10, 7);
    EXPECT_STREQ(g_prn.yosi, "Ａ４縦");
}

TEST_F(PrnMemTest, SavingPutsTheJobFirstAndRewritesTheOthersNormalised)
{
    ASSERT_TRUE(TestWriteFile(mem, Line("A", "Ａ４縦", 5) + Line("B") + Line("C")));
    PrnLoadSettings("B");
    g_prn.tmgn = 30;
    g_prn.zoom = 2.0;
    ASSERT_EQ(PrnSaveSettings("B"), 0);
    std::string b = Line("B");
    b.replace(b.find(",11,12,"), 7, ",30,12,");
    b.replace(b.find(",1.5,"), 5, ",2.0,");
    EXPECT_EQ(TestReadFile(mem), b + Line("A") + Line("C")); // A's RSPC 5 is written as 0
    EXPECT_EQ(GetFileAttributesA((folder + "\\PRWORK").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(g_prn.tmgn, 30); // the record still holds the job's own settings

    // A name longer than a line keeps finds its own cut line and replaces it.
    ASSERT_EQ(PrnSaveSettings("LONGNAME"), 0);
    ASSERT_EQ(PrnSaveSettings("LONGNAME"), 0);
    std::string twice = TestReadFile(mem);
    EXPECT_EQ(twice.find("LONGNA,"), 0u);
    EXPECT_EQ(twice.find("LONGNA,", 1), std::string::npos);
    g_prn.tmgn = 0;
    PrnLoadSettings("LONGNAME");
    EXPECT_EQ(g_prn.tmgn, 30);

    // No file yet: the job's line alone.
    DeleteFileA(mem.c_str());
    ASSERT_EQ(PrnSaveSettings("B"), 0);
    EXPECT_EQ(TestReadFile(mem), b);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(PrnMemTest, ASaveThatFailsLeavesTheOldFileWholeAndSaysSoOnce)
{
    std::string old = Line("A") + Line("B") + Line("C");
    ASSERT_TRUE(TestWriteFile(mem, old));
    PrnLoadSettings("B");
    g_prn.tmgn = 30;
    for (int fault : {1, 2, 3}) { // the job's line, a line copied, the last line
        SCOPED_TRACE(fault);
        RecorderClear();
        PrnSetWriteFault(fault);
        EXPECT_EQ(PrnSaveSettings("B"), -1);
        EXPECT_EQ(TestReadFile(mem), old);
        EXPECT_EQ(GetFileAttributesA((folder + "\\PRWORK").c_str()), INVALID_FILE_ATTRIBUTES);
        ASSERT_EQ(RecorderBoxes().size(), 1u);
        EXPECT_EQ(RecorderBoxes()[0].text, "印刷設定ファイル“" + mem + "”を保存できません。");
    }
    PrnSetWriteFault(0);

    // The scratch file cannot be made (a folder of its name stands there).
    RecorderClear();
    ASSERT_TRUE(CreateDirectoryA((folder + "\\PRWORK").c_str(), nullptr));
    EXPECT_EQ(PrnSaveSettings("B"), -1);
    EXPECT_EQ(TestReadFile(mem), old);
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    RemoveDirectoryA((folder + "\\PRWORK").c_str());
}

TEST_F(PrnMemTest, ShortCorruptOrForeignFilesLoadWhatTheyHold)
{
    // A short line sets the fields it has; an over-long field stops its line; bytes without line ends.
    std::string longField(300, 'x');
    ASSERT_TRUE(TestWriteFile(mem, "S,1,2,Ａ５縦,33\r\nL,AA," + longField + ",Ａ３縦,5\r\n" +
                                       std::string("\x01\xff\xfe,,,\x81", 8) + "\nplain text without commas\n"));
    PrnLoadSettings("S");
    EXPECT_STREQ(g_prn.yosi, "Ａ５縦");
    EXPECT_EQ(g_prn.tmgn, 33);
    EXPECT_EQ(g_prn.inji, 0); // untouched by the short line

    g_prn.tmgn = 77;
    PrnLoadSettings("L");
    EXPECT_STREQ(g_prn.sno, "AA");
    EXPECT_EQ(g_prn.tmgn, 77); // the fields after the over-long one are not read

    PrnLoadSettings("X"); // no line of the garbage matches
    EXPECT_STREQ(g_prn.yosi, "Ａ４縦");
    EXPECT_EQ(g_prn.tmgn, 14);
    // Saving keeps every readable line, rewritten in the file's form.
    ASSERT_EQ(PrnSaveSettings("S"), 0);
    std::string saved = TestReadFile(mem);
    EXPECT_EQ(saved.find("S,"), 0u);
    EXPECT_NE(saved.find("\r\nL,AA,"), std::string::npos);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// Every value the record can hold comes back from the file read fresh: texts holding commas at their full
// width, zooms that "%.1f" would write longer than a line, NUL bytes of a damaged copy.
TEST_F(PrnMemTest, EveryValueComesBackFromTheFileReadAgain)
{
    const double zooms[] = {1e300, -1e300, 1e15, 0.5, NAN, INFINITY, -INFINITY};
    for (double zoom : zooms) {
        SCOPED_TRACE(zoom);
        DeleteFileA(mem.c_str());
        g_prn = PrnSettings();
        PrnLoadSettings("Z");
        snprintf(g_prn.sno, sizeof g_prn.sno, "%s", "1,2");
        snprintf(g_prn.eno, sizeof g_prn.eno, "%s%s", std::string(48, 'e').c_str(), ",9");
        snprintf(g_prn.prfield, sizeof g_prn.prfield, "%s", ",");
        snprintf(g_prn.imgpath, sizeof g_prn.imgpath, "D:\\scan,2024%s", std::string(244, 'p').c_str());
        g_prn.zoom = zoom;
        g_prn.ttlput = 1;
        g_prn.labstt = -2147483647 - 1;
        g_prn.tmax = 2147483647;
        PrnSettings saved = g_prn;
        ASSERT_EQ(PrnSaveSettings("Z"), 0);
        ASSERT_EQ(PrnSaveSettings("OTHER"), 0); // Z's line rewritten from the file as another job's

        g_prn = PrnSettings();
        PrnLoadSettings("Z");
        EXPECT_STREQ(g_prn.sno, saved.sno);
        EXPECT_STREQ(g_prn.eno, saved.eno);
        EXPECT_STREQ(g_prn.prfield, ",");
        EXPECT_EQ(strlen(g_prn.imgpath), 256u);
        EXPECT_STREQ(g_prn.imgpath, saved.imgpath);
        if (std::isnan(zoom))
            EXPECT_TRUE(std::isnan(g_prn.zoom));
        else
            EXPECT_EQ(g_prn.zoom, zoom);
        EXPECT_EQ(g_prn.lwid, saved.lwid);
        EXPECT_EQ(g_prn.ttlput, 1);
        EXPECT_EQ(g_prn.tmax, 2147483647);
        EXPECT_EQ(g_prn.labstt, saved.labstt);
    }
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(PrnMemTest, DamagedLinesAndForeignNamesTakeNoOtherJobsPlace)
{
    // A NUL inside a line hides neither the rest of that line nor the next one.
    std::string a = Line("A");
    a.insert(a.find("COND"), 1, '\0');
    ASSERT_TRUE(TestWriteFile(mem, a + Line("B", "Ｂ５横") + std::string(1, '\0') + std::string(1100, 'x') + "\r\n" +
                                       Line("C", "Ａ３縦")));
    PrnLoadSettings("B");
    EXPECT_STREQ(g_prn.yosi, "Ｂ５横");
    PrnLoadSettings("C");
    EXPECT_STREQ(g_prn.yosi, "Ａ３縦");
    PrnLoadSettings("A");
    EXPECT_STREQ(g_prn.prfield, "COND");
    EXPECT_EQ(g_prn.labstt, 3);

    // A name longer than any job's is kept as it stands and never read as the job its first bytes name.
    ASSERT_TRUE(TestWriteFile(mem, Line("AAAAAAA", "Ｂ５横") + Line("B")));
    g_prn = PrnSettings();
    ASSERT_EQ(PrnSaveSettings("B"), 0);
    EXPECT_NE(TestReadFile(mem).find(Line("AAAAAAA", "Ｂ５横")), std::string::npos);
    PrnLoadSettings("AAAAAA");
    EXPECT_STREQ(g_prn.yosi, "Ａ４縦"); // no line of its own: the defaults
    EXPECT_EQ(g_prn.tmgn, 14);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// NaloTerb and RELVAN share the file: each reads whole the longest line the other writes (a quoted text of
// 256 bytes and the fields after it), and a CR inside a text stays in that text without moving a field.
TEST_F(PrnMemTest, BothProgramsReadTheLongestLinesWhole)
{
    for (bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "RELVAN wrote" : "NaloTerb wrote");
        DeleteFileA(mem.c_str());
        ScrSetRelvan(writer);
        g_prn = PrnSettings();
        PrnLoadSettings("LONG");
        snprintf(g_prn.imgpath, sizeof g_prn.imgpath, "D:\\a,b%s", std::string(250, 'p').c_str());
        snprintf(g_prn.eno, sizeof g_prn.eno, "%s", std::string(50, 'e').c_str());
        snprintf(g_prn.prfield, sizeof g_prn.prfield, "様\r殿");
        g_prn.ttlput = 1, g_prn.noput = 0, g_prn.saidai = 77, g_prn.labstt = 9;
        PrnSettings saved = g_prn;
        ASSERT_EQ(PrnSaveSettings("LONG"), 0);
        ASSERT_GT(TestReadFile(mem).size(), 256u + 50u);

        ScrSetRelvan(!writer); // the other program reads it, and rewrites it among its own
        g_prn = PrnSettings();
        PrnLoadSettings("LONG");
        EXPECT_STREQ(g_prn.imgpath, saved.imgpath);
        EXPECT_STREQ(g_prn.eno, saved.eno);
        EXPECT_STREQ(g_prn.prfield, "様\r殿");
        EXPECT_EQ(g_prn.saidai, 77);
        EXPECT_EQ(g_prn.labstt, 9);
        ASSERT_EQ(PrnSaveSettings("OTHER"), 0);
        ScrSetRelvan(writer);
        g_prn = PrnSettings();
        PrnLoadSettings("LONG");
        EXPECT_STREQ(g_prn.imgpath, saved.imgpath);
        EXPECT_STREQ(g_prn.prfield, "様\r殿");
        EXPECT_EQ(g_prn.labstt, 9);
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}
