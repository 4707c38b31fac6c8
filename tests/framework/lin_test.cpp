// Ruled lines: the line file, S_LINE and TESK_LIN into the shared table of 300, the runs of several screens,
// saving.
#include "common/sys_limits.h"
#include "db/db.h"
#include "framework/controls/lin.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "ocr/sheet/sht_state.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>

class LinTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder;
    void SetUp() override
    {
        RecorderInstall();
        RecorderClear();
        ASSERT_EQ(fixture.Open("lin_run", SCREEN_DIR, {"PAINT.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}), "");
        folder = fixture.Path();
        main = CreateWindowA("STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
    }
    void TearDown() override
    {
        ScrSetRelvan(false);
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
    }
    // A slot taken by hand, with a form file or a screen database.
    void Take(int slot, const char *form, const char *database = "", const char *code = "")
    {
        ScrSlot *s = ScrSlotAt(slot);
        s->state = 1;
        ScrSetFormFile(slot, form);
        StrCopyTo(s->defFolder, folder.c_str());
        StrCopyTo(s->defDatabase, database);
        StrCopyTo(s->screenCode, code);
    }
    template <size_t N> static void StrCopyTo(char (&dest)[N], const char *src) { snprintf(dest, N, "%s", src); }
    static std::string Lines(int slot)
    {
        std::string all;
        for (int n = 0; LinAt(slot, n); n++) {
            const LinEntry &e = *LinAt(slot, n);
            char one[64];
            snprintf(one, sizeof one, "%c,%d,%d,%d,%d,%d;", e.style ? e.style : '0', e.size, e.x1, e.y1, e.x2, e.y2);
            all += one;
        }
        return all;
    }
    static std::string Boxes()
    {
        std::string all;
        for (auto &b : RecorderBoxes())
            all += b.caption + "|" + b.text + "\n";
        return all;
    }
    static std::string Repeat(const char *line, int times)
    {
        std::string all;
        for (int i = 0; i < times; i++)
            all += line;
        return all;
    }
};

TEST_F(LinTest, LineFileRecordsAndTheirFaults)
{
    // A truncated record keeps zeros where it stops; an overlong field stops its record; a quoted comma
    // stays inside its field.
    TestWriteFile("FORM1M", "L,2,10,20,200,20\r\nC,1,5\r\nL,1234567,3,3,9,9\r\n\"L,\",7,1,2,3,4\n");
    Take(0, "FORM1M");
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(Lines(0), "L,2,10,20,200,20;C,1,5,0,0,0;L,64,0,0,0,0;L,7,1,2,3,4;"); // 123456 in a byte
    EXPECT_TRUE(RecorderBoxes().empty());
    EXPECT_EQ(LinAt(0, 4), nullptr);
    EXPECT_EQ(LinAt(0, -1), nullptr);
}

TEST_F(LinTest, MissingFileIsCreatedEmptyAndSaid)
{
    Take(0, "NEWM");
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(ScrSlotAt(0)->lineCount, 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].caption, "");
    EXPECT_EQ(RecorderBoxes()[0].text, "ﾌｫｰﾏｯﾄﾌｧｲﾙ“NEWM”を作成しました。");
    EXPECT_EQ(TestReadFile("NEWM"), "");

    Take(1, "");
    EXPECT_EQ(LinLoad(1), -1); // neither a file nor a screen database
}

TEST_F(LinTest, RunsShareTheTableAndNeverOverlap)
{
    TestWriteFile("BIGM", Repeat("L,1,10,10,100,10\n", 250));
    TestWriteFile("NEXTM", Repeat("L,2,20,20,20,200\n", 100));
    Take(0, "BIGM");
    Take(1, "NEXTM");
    Take(2, "BIGM");
    ASSERT_EQ(LinLoad(0), 0);
    ASSERT_EQ(LinLoad(1), 0);
    EXPECT_EQ(ScrSlotAt(1)->firstLine, 250);
    EXPECT_EQ(ScrSlotAt(1)->lineCount, SCR_LINES - 250); // the load stops at the end of the table
    ASSERT_EQ(LinLoad(2), 0);
    EXPECT_EQ(ScrSlotAt(2)->lineCount, 0);
    EXPECT_EQ(LinTotal(), SCR_LINES);

    // Closing the first screen frees its run; the second keeps its own lines, moved down.
    ScrClose(0);
    EXPECT_EQ(ScrSlotAt(1)->firstLine, 0);
    EXPECT_EQ(Lines(1), Repeat("L,2,20,20,20,200;", 50));
    EXPECT_EQ(LinAt(0, 0), nullptr);
    // Loading the second again gives up its old run first.
    ASSERT_EQ(LinLoad(1), 0);
    EXPECT_EQ(ScrSlotAt(1)->lineCount, 100);
    EXPECT_EQ(LinTotal(), 100);
    LinRelease(1);
    LinRelease(1);
    EXPECT_EQ(LinTotal(), 0);
}

TEST_F(LinTest, AppendedLinesStayInTheirOwnRunAndThePickFollowsIt)
{
    TestWriteFile("AM", "L,1,10,10,100,10\nL,1,20,20,200,20\n");
    TestWriteFile("BM", "L,2,5,5,5,50\n");
    Take(0, "AM");
    Take(1, "BM");
    ASSERT_EQ(LinLoad(0), 0);
    ASSERT_EQ(LinLoad(1), 0);
    LinSetPicked(1, 0);

    // A new line of the first screen goes to the end of its own run; the second screen's run moves up.
    ASSERT_EQ(LinAppend(0), 2);
    EXPECT_EQ(Lines(0), "L,1,10,10,100,10;L,1,20,20,200,20;0,0,0,0,0,0;");
    EXPECT_EQ(ScrSlotAt(1)->firstLine, 3);
    EXPECT_EQ(Lines(1), "L,2,5,5,5,50;");
    EXPECT_EQ(LinPicked(1), 0);
    EXPECT_EQ(LinPicked(0), -1);

    LinDropLast(0);
    EXPECT_EQ(ScrSlotAt(1)->firstLine, 2);
    EXPECT_EQ(Lines(1), "L,2,5,5,5,50;");
    // A slot without lines starts a run after the others; a pick outside a run is no pick.
    Take(2, "");
    ASSERT_EQ(LinAppend(2), 0);
    EXPECT_EQ(ScrSlotAt(2)->firstLine, 3);
    LinSetPicked(2, 5);
    EXPECT_EQ(LinPicked(2), -1);
    LinSetPicked(1, 0);
    LinRelease(1);
    EXPECT_EQ(LinPicked(1), -1);

    // A full table refuses.
    TestWriteFile("FULLM", Repeat("L,1,10,10,100,10\n", SCR_LINES));
    Take(3, "FULLM");
    ASSERT_EQ(LinLoad(3), 0);
    EXPECT_EQ(LinAppend(0), -1);
}

TEST_F(LinTest, SavingKeepsOnlyLinesWorthKeeping)
{
    // Character width 8: a line of 5 pixels is dropped, so are lines at x or y 0 and free entries.
    TestWriteFile("SAVEM", "L,2,10,20,200,20\nL,1,10,30,15,30\nL,1,0,40,100,40\nC,3,8,8,8,16\n\n");
    Take(0, "SAVEM");
    ScrSlotAt(0)->charWidth = 8;
    ScrSetCurrentSlot(0);
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(ScrSlotAt(0)->lineCount, 5);
    ASSERT_EQ(LinSave(), 0);
    EXPECT_EQ(TestReadFile("SAVEM"), "L,2,10,20,200,20\r\nC,3,8,8,8,16\r\n");
    ASSERT_EQ(LinLoad(0), 0);
    ASSERT_EQ(LinSave(), 0);
    EXPECT_EQ(TestReadFile("SAVEM"), "L,2,10,20,200,20\r\nC,3,8,8,8,16\r\n");

    ScrSetFormFileCur("NOFOLDER\\X.M");
    EXPECT_EQ(LinSave(), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes().back().text, "ﾌｫｰﾏｯﾄﾌｧｲﾙ“NOFOLDER\\X.M”をｵｰﾌﾟﾝできません。");
}

TEST_F(LinTest, ScreenDatabaseLinesOfThatScreenInCodeOrder)
{
    Take(0, "", "PAINT", "P01");
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(Lines(0), "L,2,10,20,200,20;L,8,20,100,300,180;C,1,40,40,40,90;");
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();

    Take(1, "", "PAINT", "Q'9"); // no rows; the quote goes into the query as text
    ASSERT_EQ(LinLoad(1), 0);
    EXPECT_EQ(ScrSlotAt(1)->lineCount, 0);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(LinTest, SavingToTheScreenDatabaseReplacesThatScreensRows)
{
    Take(0, "", "PAINT", "P01");
    ScrSlotAt(0)->charWidth = 8;
    ScrSetCurrentSlot(0);
    ASSERT_EQ(LinLoad(0), 0);
    LinAt(0, 0)->x1 = 0; // no longer worth saving
    LinAt(0, 1)->y2 = 170;
    ASSERT_EQ(LinSave(), 0) << Boxes();
    ASSERT_EQ(LinSave(), 0) << Boxes(); // twice gives the same rows
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(Lines(0), "L,8,20,100,300,170;C,1,40,40,40,90;");
    int table = db_open(folder.c_str(), "PAINT", "S_LINE", DB_KIND_JET, "FSCRTBL3.SPC", "LINTBL", "");
    ASSERT_GT(table, 0);
    std::string rows;
    for (int rc = db_toppos(table, "SCRCODE, LINCODE"); rc == 0; rc = db_nread(table))
        if (strncmp(db_getstr(table, "SCRCODE"), "P0", 2) == 0)
            rows += std::string(db_getstr(table, "SCRCODE")) + db_getstr(table, "LINCODE") + ";";
    db_close(table);
    EXPECT_EQ(rows, "P01001;P01002;P02001;"); // another screen's line stays
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

// A save whose second insert fails (a trigger refuses it) leaves every stored line of the screen as it was,
// read back through a fresh open.
TEST_F(LinTest, ASaveThatFailsHalfWayLeavesTheStoredLines)
{
    int table = db_open(folder.c_str(), "PAINT", "S_LINE", DB_KIND_JET, "FSCRTBL3.SPC", "LINTBL", "");
    ASSERT_GT(table, 0);
    ASSERT_EQ(db_exec(table, "create trigger refuse_second before insert on S_LINE when NEW.LINCODE = '002' "
                             "begin select raise(abort, 'refused'); end"),
              0);
    db_close(table);
    Take(0, "", "PAINT", "P01");
    ScrSlotAt(0)->charWidth = 8;
    ScrSetCurrentSlot(0);
    ASSERT_EQ(LinLoad(0), 0);
    const std::string stored = Lines(0);
    LinAt(0, 0)->y2 = 300;
    LinAt(0, 2)->x2 = 90;
    EXPECT_EQ(LinSave(), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    Take(1, "", "PAINT", "P01");
    ASSERT_EQ(LinLoad(1), 0);
    EXPECT_EQ(Lines(1), stored);
    EXPECT_EQ(Lines(1), "L,2,10,20,200,20;L,8,20,100,300,180;C,1,40,40,40,90;");
}

// A sheet (screen kind 8) of the given OCR code in slot 0, its data database OCRDATA in the test folder.
class LinSheetTest : public LinTest
{
  protected:
    void TearDown() override
    {
        ShtSetDataFolder("");
        ShtSetDataDb("");
        ShtSetCurrentCode("0001");
        LinTest::TearDown();
    }
    void Sheet(const char *code)
    {
        Take(0, "", "PAINT", "P01"); // a sheet has a screen database too; its lines are not there
        ScrSlot *s = ScrSlotAt(0);
        s->kind = SCR_KIND_SHEET;
        s->charWidth = 8;
        ScrSetCurrentSlot(0);
        ShtSetDataFolder(folder.c_str());
        ShtSetDataDb("OCRDATA");
        ShtSetCurrentCode(code);
    }
    // Replaces slot 0's lines by the given ones and saves them.
    int SaveLines(std::initializer_list<LinEntry> lines)
    {
        LinRelease(0);
        for (const LinEntry &e : lines) {
            int n = LinAppend(0);
            if (n < 0)
                return -1;
            *LinAt(0, n) = e;
        }
        return LinSave();
    }
    // The rows of TESK_LIN in key order: "code/LINCODE/style,size,x1,y1,x2,y2;".
    std::string Rows()
    {
        int table = db_open(folder.c_str(), "OCRDATA", "TESK_LIN", DB_KIND_JET, "TESKDATA", "TESK_LIN", "");
        if (table < 0)
            return "<no table>";
        std::string rows;
        for (int rc = db_toppos(table, "\"ＯＣＲコード\", LINCODE"); rc == 0; rc = db_nread(table)) {
            char one[128];
            snprintf(one, sizeof one, "%s/%s/%s,%d,%d,%d,%d,%d;", db_getstr(table, "ＯＣＲコード"),
                     db_getstr(table, "LINCODE"), db_getstr(table, "LINSTYLE"), db_getint(table, "LINSIZE"),
                     db_getint(table, "LINX1"), db_getint(table, "LINY1"), db_getint(table, "LINX2"),
                     db_getint(table, "LINY2"));
            rows += one;
        }
        db_close(table);
        return rows;
    }
};

TEST_F(LinSheetTest, SheetLinesRoundTripThroughTeskLinByOcrCode)
{
    // Saving keeps only the lines worth keeping, numbered from "001"; loading reads them back in that order.
    Sheet("0002");
    ASSERT_EQ(SaveLines({{'L', 1, 10, 10, 10, 400}}), 0) << Boxes();
    Sheet("0001");
    ASSERT_EQ(
        SaveLines(
            {{'L', 2, 10, 20, 200, 20}, {'L', 1, 10, 30, 14, 30}, {'L', 99, 40, 40, 300, 200}, {'C', 5, 8, 8, 8, 100}}),
        0)
        << Boxes();
    EXPECT_EQ(Rows(), "0001/001/L,2,10,20,200,20;0001/002/L,99,40,40,300,200;0001/003/C,5,8,8,8,100;"
                      "0002/001/L,1,10,10,10,400;");
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(Lines(0), "L,2,10,20,200,20;L,99,40,40,300,200;C,5,8,8,8,100;");

    // Saving again replaces that code's rows only; the other sheet's row and the screen's S_LINE stay.
    ASSERT_EQ(SaveLines({{'L', 3, 50, 60, 50, 300}}), 0) << Boxes();
    EXPECT_EQ(Rows(), "0001/001/L,3,50,60,50,300;0002/001/L,1,10,10,10,400;");
    Take(1, "", "PAINT", "P01");
    ASSERT_EQ(LinLoad(1), 0);
    EXPECT_EQ(Lines(1), "L,2,10,20,200,20;L,8,20,100,300,180;C,1,40,40,40,90;");

    // A code with a quote is a value of the query, not part of it.
    Sheet("0'1");
    ASSERT_EQ(SaveLines({{'L', 1, 20, 20, 20, 220}}), 0) << Boxes();
    EXPECT_EQ(Rows(), "0'1/001/L,1,20,20,20,220;0001/001/L,3,50,60,50,300;0002/001/L,1,10,10,10,400;");
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(Lines(0), "L,1,20,20,20,220;");
    Sheet("0003"); // no rows yet
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(ScrSlotAt(0)->lineCount, 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(LinSheetTest, RelvanKeepsSheetLinesInTheScreenDatabase)
{
    Sheet("0001");
    ScrSetRelvan(true);
    ASSERT_EQ(LinLoad(0), 0);
    EXPECT_EQ(Lines(0), "L,2,10,20,200,20;L,8,20,100,300,180;C,1,40,40,40,90;");
    EXPECT_EQ(GetFileAttributesA((folder + "\\OCRDATA.mdb").c_str()), INVALID_FILE_ATTRIBUTES); // never opened
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}
