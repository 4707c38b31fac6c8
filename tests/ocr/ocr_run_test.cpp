// The reading run fed by the folder scanner, on every database kind, with a recording engine: continuous
// reads and their logs and files, stops by a blank key, a missing output table, sub-modes that write
// nothing, two-sided sheets fed back first, damaged pages in the tray. Rows are read back through a
// connection of their own, the logs and files from disk, the tray from its folders.
#include "common/fil.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/scn.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{

class OcrRunTest : public OcrDbTest
{
  protected:
    RunKit kit;
    void SetUp() override
    {
        OcrDbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(kit.Open(folder)) << "the kit's DLLs beside the test program";
        Sql(kind() == DB_KIND_SERVER ? "drop table if exists outt" : "drop table if exists OUTT");
        ASSERT_EQ(Sql("create table OUTT (ID varchar(10) primary key, NAME varchar(20))", 0), 0) << DbBoxes();
        ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
        RecorderClear();
    }
    void TearDown() override
    {
        kit.Close();
        OcrDbTest::TearDown();
    }
    std::string Rows() { return Raw("select ID, NAME from OUTT order by ID"); }
};

TEST_P(OcrRunTest, ThreeSheetsContinuously)
{
    for (const char *key : {"0001", "0002", "0003"})
        kit.Feed(key);
    kit.Answer({"０００１", "１１", "０００２", "２２", "０００３", "３３"});
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0001,11,;0002,22,;0003,33,;");
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), 3);
    EXPECT_EQ(g_ocrCounts.sheets, 3);
    EXPECT_EQ(TestReadFile(g_reading.endCodeFile).substr(0, 4), "0003");
    EXPECT_EQ(TestReadFile(g_reading.readEndFile), "1\n");
    EXPECT_EQ(GetFileAttributesA(kit.ImageFile("SCAN_200.BMP").c_str()), INVALID_FILE_ATTRIBUTES);
    for (const std::string &log : {std::string(g_reading.putLog), std::string(g_reading.errLog)}) {
        std::string text = TestReadFile(log);
        EXPECT_EQ(CountLines(text, '='), 1) << log;
        EXPECT_EQ(CountLines(text, '-'), 3) << log;
    }
    EXPECT_NE(TestReadFile(g_reading.putLog).find("◎ 0001 11 "), std::string::npos);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    // A second run appends: one more "=" line.
    kit.Feed("0004");
    kit.Answer({"０００４", "４４"});
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(CountLines(TestReadFile(g_reading.putLog), '='), 2);
    EXPECT_EQ(TestReadFile(g_reading.endCodeFile).substr(0, 4), "0004");
}

// Keys numbered by the program: each sheet's as its row is written, after the last key stored, and logged
// as a read key is, before the sheet's other items.
TEST_P(OcrRunTest, NumberedKeysFollowTheLastKeyStored)
{
    ASSERT_EQ(Sql("insert into OUTT values ('0004','stored')", 0), 0);
    for (int i = 0; i < 3; i++)
        kit.Feed("page");
    kit.Answer({"１１", "２２", "３３"});
    g_reading.keyNumbering = 2;
    StrCopy(g_ocrRun.nextNumber, sizeof g_ocrRun.nextNumber, "0001");
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0004,stored,;0005,11,;0006,22,;0007,33,;");
    EXPECT_EQ(TestReadFile(g_reading.endCodeFile), "0007\n");
    std::string put = TestReadFile(g_reading.putLog), err = TestReadFile(g_reading.errLog);
    EXPECT_NE(put.find("◎ 0005 11 \r\n"), std::string::npos) << put;
    EXPECT_NE(err.find("〔00003〕 \r\n〔ID：0007〕\r\n"), std::string::npos) << err;
}

TEST_P(OcrRunTest, MissingOutputTable)
{
    Sql(kind() == DB_KIND_SERVER ? "drop table outt" : "drop table OUTT", 0);
    kit.Feed("0001");
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("テーブル“OUTT”は作成されていません。"), std::string::npos);
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_EQ(Raw("select count(*) from OUTT"), "error");
    EXPECT_TRUE(DbAllSlotsFree());
}

// An office on a server keeps the sheet in its definition file, a file database: the run still writes its
// rows into the server database named like the sheet, where the other desks and the counting read them,
// and none into the file.
TEST_P(OcrRunTest, ASheetInItsDefinitionFileWritesOnTheServer)
{
    if (kind() != DB_KIND_SERVER)
        GTEST_SKIP() << "only an installation on a server keeps its data apart from the sheet";
    ShtSetDataFolder(folder.c_str());
    ShtSetDataKind(DB_KIND_JET);
    ASSERT_EQ(ShtCreateTables(), 0) << DbBoxes();
    ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
    RecorderClear();
    for (const char *key : {"0001", "0002"})
        kit.Feed(key);
    kit.Answer({"０００１", "１１", "０００２", "２２"});
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0001,11,;0002,22,;"); // on a connection of its own to the server
    int file = db_openx(folder.c_str(), db, "OUTT", DB_KIND_JET, "", "", "");
    EXPECT_LT(file, 0) << "an output table in the sheet's file";
    if (file > 0)
        db_close(file);
}

TEST_P(OcrRunTest, BlankKeyStopsOnce)
{
    for (const char *key : {"0001", "0002", "0003"})
        kit.Feed(key);
    kit.Answer({"０００１", "１１", "", "２２", "０００３", "３３"});
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("「キー項目欄：ID」には、何も記入されていません。"), std::string::npos)
        << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0001,11,;");
    // The callback's 0 stopped the scan: the stopping sheet's page is set aside, the one after stays.
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_EQ(kit.Aside(), 1);
    EXPECT_EQ(kit.Done(), 1);
    EXPECT_TRUE(DbAllSlotsFree());
    // The logs are closed: they open again for writing (they allow no sharing while open).
    for (const char *log : {g_reading.putLog, g_reading.errLog}) {
        HANDLE h = CreateFileA(log, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << log;
        CloseHandle(h);
    }
    // The run goes on from the page that stopped it, put back with its key written in now.
    ASSERT_TRUE(MoveFileA(kit.AsideFile("p02_0002.BMP").c_str(), kit.TrayFile("p02_0002.BMP").c_str()));
    RecorderClear();
    kit.Answer({"０００２", "２２", "０００３", "３３"});
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0001,11,;0002,22,;0003,33,;");
    EXPECT_EQ(kit.Done(), 3);
}

// A page whose row is committed but which stayed in the tray (the run stopped before its move; here its
// file is held open so that it cannot move) is not read again: the next run skips it with a line in the
// PUT log and moves it, and ENDCODE.TXT keeps the later key.
TEST_P(OcrRunTest, ACommittedPageLeftInTheTrayIsSkipped)
{
    for (const char *key : {"0001", "0002", "0003"})
        kit.Feed(key, RunKit::SPECKED);
    kit.Answer({"０００１", "１１", "０００２", "２２", "０００３", "３３"});
    kit.Continuous();
    HANDLE held = CreateFileA(kit.TrayFile("p02_0002.BMP").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    CloseHandle(held);
    EXPECT_EQ(Rows(), "0001,11,;0002,22,;0003,33,;");
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_EQ(kit.Done(), 2);

    kit.Feed("0004", RunKit::SPECKED);
    kit.Answer({"０００４", "４４"});
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(kit.calls.size(), 2u); // the fourth sheet's two items only
    EXPECT_EQ(Rows(), "0001,11,;0002,22,;0003,33,;0004,44,;");
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), 4);
    EXPECT_NE(TestReadFile(g_reading.putLog).find("〔0002〕は登録済みです。"), std::string::npos);
    EXPECT_EQ(TestReadFile(g_reading.endCodeFile), "0004\n");
    // Once moved, the page's record is gone: fed again, the same page is read again (and refused or
    // overwritten by the key rule, never skipped).
    EXPECT_EQ(Raw(kind() == DB_KIND_SERVER ? "select count(*) from ocrpages" : "select count(*) from OCRPAGES"), "0,;");
}

// A log that a stopped run left in the middle of a line gets its line end before the next run's header.
TEST_P(OcrRunTest, ATornLogLineIsEnded)
{
    kit.Feed("0001");
    kit.Answer({"０００１", "１１"});
    kit.Continuous();
    ASSERT_EQ(OcrPrepareRun(), 0);
    TestWriteFile(g_reading.putLog, "〔00007〕 \r\n◎ 0007 ７");
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    std::string log = TestReadFile(g_reading.putLog);
    EXPECT_EQ(CountLines(log, '='), 1) << log;
    EXPECT_NE(log.find("◎ 0007 ７\r\n"), std::string::npos) << log;
}

// A value longer than its column refuses the sheet: the run stops with a message naming the item, the
// rows before it are stored, and the sheet's page stays in the tray.
TEST_P(OcrRunTest, AValueTooLongForItsColumnStopsTheRun)
{
    kit.Feed("0001");
    kit.Feed("0002");
    kit.Answer({"０００１", "１１", "０００２", std::string(30, '5')});
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("“NAME”の値"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0001,11,;");
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_EQ(kit.Done(), 1);
    EXPECT_TRUE(DbAllSlotsFree());
}

// A sheet refused where no message of its own was shown (no item of the sheet is the key, so no row is
// chosen) stops the run with a message that names the sheet; its reason is in the ERR log.
TEST_P(OcrRunTest, ASheetRefusedWithoutAMessageOfItsOwnIsNamedOnScreen)
{
    Sql("update " + std::string(ShtTableOf("TESK_IDX")) + " set \"項目名\"='KEY'", 0);
    kit.Feed("0001");
    kit.Answer({"０００１", "１１"});
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("1枚目のシートで読み取り処理を中断しました。"), std::string::npos)
        << RecorderBoxesText();
    EXPECT_NE(TestReadFile(g_reading.errLog).find("キー項目“KEY”が読み取られていませんので、書き込めません。"),
              std::string::npos);
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(kit.TrayLeft(), 1);
}

// A continuous read commits its rows ten sheets at a time on a file database (each sheet on the server,
// where other desks wait for a sheet's key): another desk sees a batch once it is committed, and a sheet
// that stops the run leaves every row before it stored and its key in ENDCODE.TXT. On every kind the pages
// leave the tray ten at a time, and the records of the pages that left are all forgotten.
TEST_P(OcrRunTest, RowsAreCommittedTenSheetsAtATime)
{
    const char *const keys[] = {"０００１", "０００２", "０００３", "０００４", "０００５", "０００６", "０００７",
                                "０００８", "０００９", "００１０", "００１１", "００１２", ""};
    std::vector<std::string> answers;
    for (const char *key : keys) {
        kit.Feed("page", RunKit::SPECKED);
        answers.insert(answers.end(), {key, "１１"});
    }
    kit.Answer(answers);
    kit.Continuous();
    OcrSetRunClock([]() -> unsigned long { return 5000; }); // no batch grows old
    std::vector<std::string> seen;
    std::vector<int> done;
    kit.onRead = [&](int call) {
        if (call == 2 * 5 + 1 || call == 2 * 11 + 1) { // the sixth and the twelfth sheet
            seen.push_back(Raw("select count(*) from OUTT"));
            done.push_back(kit.Done());
        }
    };
    EXPECT_EQ(OcrReadRun(0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    if (kind() == DB_KIND_SERVER)
        EXPECT_EQ(seen, (std::vector<std::string>{"5,;", "11,;"}));
    else
        EXPECT_EQ(seen, (std::vector<std::string>{"0,;", "10,;"}));
    EXPECT_EQ(done, (std::vector<int>{0, 10}));
    EXPECT_EQ(Raw("select count(*) from OUTT"), "12,;");
    EXPECT_EQ(TestReadFile(g_reading.endCodeFile).substr(0, 4), "0012");
    EXPECT_EQ(kit.Done(), 12);
    EXPECT_EQ(Raw(kind() == DB_KIND_SERVER ? "select count(*) from ocrpages" : "select count(*) from OCRPAGES"), "0,;");
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_P(OcrRunTest, SubModesOneAndSeven)
{
    kit.Feed("0001");
    kit.Feed("0002");
    kit.Answer({"０００１", "１１"});
    g_ocrRun.readKind = 1;
    g_ocrRun.subMode = 1;
    g_reading.scannerType = 1; // flatbed: one page a scan
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_TRUE(kit.calls.empty());
    EXPECT_EQ(GetFileAttributesA(g_reading.putLog), INVALID_FILE_ATTRIBUTES); // no logs opened
    // The one-sided page lies under the name the reading window shows and registers marks from.
    EXPECT_NE(GetFileAttributesA(kit.ImageFile("CONV_200.BMP").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(kit.ImageFile("CONV0_200.BMP").c_str()), INVALID_FILE_ATTRIBUTES);
    g_ocrRun.subMode = 7;
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_TRUE(kit.calls.empty());
    EXPECT_EQ(Rows(), "");
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_P(OcrRunTest, BackFedFirst)
{
    ASSERT_EQ(kit.Sheet(3, "OUTT", true), 0) << DbBoxes();
    kit.Feed("BACK", RunKit::BACK);
    kit.Feed("FRONT", RunKit::FRONT);
    kit.Answer({"０００７", "７７"});
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    ASSERT_EQ(kit.calls.size(), 2u);
    EXPECT_EQ(kit.calls[0], "0001:front");
    EXPECT_EQ(kit.calls[1], "0002:back");
    EXPECT_EQ(Rows(), "0007,77,;");
}

TEST_P(OcrRunTest, StaleSideZero)
{
    ASSERT_EQ(kit.Sheet(3, "OUTT", true), 0) << DbBoxes();
    TestWriteFile(kit.ImageFile("SCAN0_200.BMP"), "stale");
    kit.Feed("BACK", RunKit::BACK);
    kit.Feed("FRONT", RunKit::FRONT);
    kit.Answer({"０００８", "８８"});
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"0001:front", "0002:back"}));
    EXPECT_EQ(GetFileAttributesA(kit.ImageFile("SCAN0_200.BMP").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A damaged page in the tray: the sheets before it are written, the run stops there with one message,
// and no page is lost (an unreadable or refused one stays in the tray).
TEST_P(OcrRunTest, DamagedPages)
{
    struct Case {
        const char *name;
        std::string bytes;
        int trayLeft; // pages left in the tray afterwards
    } cases[] = {
        {"empty", "", 2},
        {"truncated", RawBmp(1654, 2339).substr(0, 300), 2},
        {"huge", RawBmp(60000, 60000, 1, 2, false, 62, 1), 2},
        {"colour", RawBmp(64, 64, 24, 0), 2}, // taken, refused, and kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sql("delete from " + std::string(kind() == DB_KIND_SERVER ? "outt" : "OUTT"), 0);
        kit.EmptyTray();
        RecorderClear();
        kit.Feed("0001");
        TestWriteFile(kit.TrayFile("p2.BMP"), c.bytes);
        kit.Feed("0003", RunKit::PLAIN, "p3");
        kit.Answer({"０００１", "１１", "０００３", "３３"});
        kit.Continuous();
        EXPECT_EQ(OcrReadRun(0), -1);
        EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
        EXPECT_EQ(Rows(), "0001,11,;");
        EXPECT_EQ(kit.TrayLeft(), c.trayLeft);
        EXPECT_EQ(kit.TrayLeft() + kit.Done(), 3);
        EXPECT_TRUE(DbAllSlotsFree());
    }
}

// A TIFF whose directory chain loops back is read for its one distinct page.
TEST_P(OcrRunTest, LoopingTiff)
{
    kit.Feed("0001");
    TestWriteFile(kit.TrayFile("p2.TIF"), RunKit::LoopingTiff(folder));
    kit.Answer({"０００１", "１１", "０００２", "２２"});
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0001,11,;0002,22,;");
    EXPECT_EQ(kit.Done(), 2);
}

TEST_P(OcrRunTest, PageWithoutMarks)
{
    kit.MarksOn();
    kit.Feed("0001");
    kit.Feed("0002", RunKit::NO_MARKS);
    kit.Feed("0003");
    kit.Answer({"０００１", "１１", "０００３", "３３"});
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("“■マーク”を認識できませんので、処理を中断します。"), std::string::npos);
    // The ERR line names the sheet number the spoiled page would have had.
    EXPECT_NE(TestReadFile(g_reading.errLog).find("〔00002〕補正マーク“■”を認識できませんので、処理を中断します。"),
              std::string::npos)
        << TestReadFile(g_reading.errLog);
    EXPECT_EQ(Rows(), "0001,11,;");
    // The spoiled page is set aside and every later one stays in the tray: the next run reads the rest.
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_EQ(kit.Aside(), 1);
    RecorderClear();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "0001,11,;0003,33,;");
    EXPECT_EQ(kit.TrayLeft(), 0);
}

// A page that stops the run (its corner marks missing, a key already stored, a blank key) is set aside into
// the tray's "stopped": the message names its file and where it went, the window's page is that page, and the pages
// after it stay for the next read, which goes through. A page that cannot be moved (held open) stays in the tray with a
// message saying so, and nothing is lost.
TEST_P(OcrRunTest, APageThatStopsTheRunIsSetAsideNamedAndShown)
{
    struct {
        const char *name, *message;
        bool marks, stored, held;
    } cases[] = {{"no corner mark", "“■マーク”を認識できませんので、処理を中断します。", true, false, false},
                 {"key already stored", "「ID」“0002”はすでに登録されています", false, true, false},
                 {"blank key", "「キー項目欄：ID」には、何も記入されていません。", false, false, false},
                 {"page held open", "「キー項目欄：ID」には、何も記入されていません。", false, false, true}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit.EmptyTray();
        Sql("delete from OUTT");
        ASSERT_EQ(kit.Sheet(2, "OUTT"), 0) << DbBoxes();
        if (c.marks)
            kit.MarksOn();
        if (c.stored) {
            Sql("insert into OUTT (ID, NAME) values ('0002', '22')");
            g_reading.duplicateRule = 1;
        }
        kit.Feed("0001", RunKit::SPECKED);
        kit.Feed("0002", c.marks ? RunKit::NO_MARKS : RunKit::SPECKED);
        kit.Feed("0003", RunKit::SPECKED);
        if (c.marks)
            kit.Answer({"０００１", "１１", "０００３", "３３"});
        else
            kit.Answer({"０００１", "１１", c.stored ? "０００２" : "", "２２", "０００３", "３３"});
        kit.Continuous();
        HANDLE held = c.held ? CreateFileA(kit.TrayFile("p02_0002.BMP").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE;
        RecorderClear();
        EXPECT_EQ(OcrReadRun(0), -1);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
        std::string text = RecorderBoxes()[0].text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("p02_0002.BMP"), std::string::npos) << text;
        if (c.held) {
            EXPECT_NE(text.find("移せませんでした"), std::string::npos) << text;
            EXPECT_EQ(kit.TrayLeft(), 2);
            EXPECT_EQ(kit.Aside(), 0);
        } else {
            EXPECT_NE(text.find("stopped”に移しました"), std::string::npos) << text;
            EXPECT_EQ(kit.TrayLeft(), 1);
            EXPECT_EQ(kit.Aside(), 1);
            EXPECT_EQ(TestReadFile(kit.AsideFile("p02_0002.BMP")).substr(0, 2), "BM");
        }
        // The window shows the page that stopped the run, as prepared for reading (its marks sought on it).
        EXPECT_NE(OcrShownPageImage(), 0);
        EXPECT_EQ(OcrShownPageImage(), (int)ImgLoad(g_ocrFiles.convFile));
        EXPECT_EQ(Rows(), c.stored ? "0001,11,;0002,22,;" : "0001,11,;");
        EXPECT_EQ(kit.Done(), 1);
        // The next read takes the pages left and goes through.
        if (c.held) {
            ASSERT_TRUE(DeleteFileA(kit.TrayFile("p02_0002.BMP").c_str()));
        }
        kit.Answer({"０００３", "３３"});
        RecorderClear();
        EXPECT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
        EXPECT_EQ(kit.TrayLeft(), 0);
        EXPECT_EQ(kit.Done(), 2);
        g_reading.duplicateRule = 0;
    }
}

// The scanner's folder missing (a new installation, or one removed): the first read makes it and says where
// the pages go; a folder that cannot be made (below a file) is named, and nothing is read.
TEST_P(OcrRunTest, TheScannerFolderIsMadeByTheFirstReadOrNamedWhenItCannotBe)
{
    std::string tray = kit.TrayFile("");
    tray.pop_back();
    ASSERT_TRUE(RemoveDirectoryA(tray.c_str()));
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    EXPECT_NE(GetFileAttributesA(tray.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributesA(tray.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("フォルダ“" + tray + "”に置きます"), std::string::npos)
        << RecorderBoxesText();

    std::string blocker = folder + "\\afile", below = blocker + "\\tray";
    ASSERT_TRUE(TestWriteFile(blocker, "a file where a folder would be"));
    ASSERT_TRUE(TestWriteFile(folder + "\\kit\\IK7SCAN.INI", "[SOURCES]\r\nTRAY=" + below + "\r\n"));
    ScnTerminate();
    ASSERT_EQ(ScnInitScanners(), 0);
    RecorderClear();
    EXPECT_EQ(OcrReadRun(0), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("スキャナ“TRAY”のフォルダ“" + below + "”を作成できません。"),
              std::string::npos)
        << RecorderBoxesText();
    EXPECT_EQ(TestReadFile(blocker), "a file where a folder would be");
    EXPECT_EQ(Rows(), "");
}

// A page fed so high that the edge cuts its top marks is corrected by them (moved up by the 25 rows); a
// page whose marks are gone stops the run with its message and its line in the ERR log.
TEST_P(OcrRunTest, TopMarksCutByTheEdgeCorrectThePageAndMissingOnesStopIt)
{
    kit.MarksOn();
    kit.Feed("0001", RunKit::CUT_MARKS);
    kit.Feed("0002");
    kit.Feed("0003", RunKit::NO_MARKS);
    kit.Answer({"０００１", "１１", "０００２", "２２", "０００３", "３３"});
    std::vector<int> shifts;
    kit.onRead = [&shifts](int) { shifts.push_back(g_ocrCorrection[g_ocrCorrectionSide].shiftY); };
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    EXPECT_EQ(Rows(), "0001,11,;0002,22,;");
    EXPECT_EQ(shifts, (std::vector<int>{-25, -25, 0, 0}));
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("“■マーク”を認識できませんので、処理を中断します。"), std::string::npos);
    EXPECT_NE(TestReadFile(g_reading.errLog).find("補正マーク“■”を認識できませんので、処理を中断します。"),
              std::string::npos);
}

// A page whose preparation fails stays as the scanned file, where the reading window converts it again.
TEST_P(OcrRunTest, PageThatCannotBePreparedStaysScanned)
{
    std::string conv = kit.ImageFile("CONV_200.BMP");
    ASSERT_TRUE(TestWriteFile(conv, "kept"));
    SetFileAttributesA(conv.c_str(), FILE_ATTRIBUTE_READONLY);
    kit.Feed("0001");
    kit.Answer({"０００１", "１１"});
    kit.Continuous();
    EXPECT_EQ(OcrReadRun(0), -1);
    SetFileAttributesA(conv.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("を保存できません。"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(TestReadFile(conv), "kept");
    std::string scanned = TestReadFile(kit.ImageFile("SCAN_200.BMP"));
    EXPECT_EQ(scanned.substr(0, 2), "BM");
    EXPECT_GT(scanned.size(), 1654u * 2339 / 8);
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_P(OcrRunTest, LogFolderAndLockedTable)
{
    kit.Feed("0001");
    kit.Continuous();
    StrCopy(g_reading.putLog, sizeof g_reading.putLog, (folder + "\\nofolder\\X_PUT.LOG").c_str());
    EXPECT_EQ(OcrReadRun(0), -1);
    EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(kit.TrayLeft(), 1);
    EXPECT_TRUE(DbAllSlotsFree());
    g_reading.putLog[0] = '\0';

    RecorderClear();
    int holder = HoldTable("OUTT");
    ASSERT_GT(holder, 0) << DbBoxes();
    kit.Answer({"０００１", "１１"});
    EXPECT_EQ(OcrReadRun(0), -1);
    EXPECT_GE(RecorderBoxes().size(), 1u);
    if (kind() == DB_KIND_SERVER)
        SQLTransact(g_dbEnv, g_dbSlots[holder].hdbc, SQL_ROLLBACK);
    else
        db_runsql(holder, "rollback", 0);
    db_disconn(holder);
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(kit.TrayLeft() + kit.Done(), 1);
}

TEST_P(OcrRunTest, NextCode)
{
    ASSERT_EQ(OcrPrepareRun(), 0);
    ASSERT_EQ(OcrNextCode(), 0) << RecorderBoxesText();
    EXPECT_STREQ(g_ocrRun.nextNumber, "0001");
    // A row without a key (typed on a list screen of a table without a primary key) hides no last key.
    if (kind() == DB_KIND_SERVER) {
        ASSERT_EQ(Sql("alter table OUTT drop constraint outt_pkey", 0), 0) << DbBoxes();
        ASSERT_EQ(Sql("alter table OUTT alter column ID drop not null", 0), 0) << DbBoxes();
    }
    ASSERT_EQ(Sql("insert into OUTT values (null,'n')", 0), 0) << DbBoxes();
    Sql("insert into OUTT values ('0041','a')", 0);
    ASSERT_EQ(OcrNextCode(), 0);
    EXPECT_STREQ(g_ocrRun.nextNumber, "0042");
    Sql("insert into OUTT values ('9999','b')", 0);
    EXPECT_EQ(OcrNextCode(), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("4桁に収まりません"), std::string::npos) << RecorderBoxesText();
    // The last key of a continuous read, one up.
    TestWriteFile(g_reading.endCodeFile, "0123\r\n");
    ASSERT_EQ(OcrReadEndCode(), 0);
    EXPECT_STREQ(g_ocrRun.nextNumber, "0124");
    // A code longer than a key holds is refused, never cut to one that fits.
    RecorderClear();
    TestWriteFile(g_reading.endCodeFile, std::string(1500, '1') + "\r\n");
    EXPECT_EQ(OcrReadEndCode(), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("桁に収まりません"), std::string::npos) << RecorderBoxesText();
    // A key wide enough takes a last code of 129 digits whole.
    ShtIndexItems wide = ShtIndex();
    ASSERT_GT(wide.count, 0);
    wide.items[wide.count - 1].width = 130;
    ShtSetIndex(wide);
    TestWriteFile(g_reading.endCodeFile, std::string(128, '1') + "5\r\n");
    ASSERT_EQ(OcrReadEndCode(), 0) << RecorderBoxesText();
    EXPECT_EQ(std::string(g_ocrRun.nextNumber), "0" + std::string(128, '1') + "6");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrRunTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER), DbKindName);

} // namespace
