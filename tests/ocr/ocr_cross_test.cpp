// Paths that cross the modules of the reading program: a continuous run through the folder scanner that
// creates its output table on the way and writes its rows there, read back on a connection of their own.
#include "db/db.h"
#include "ocr/ocr_run.h"
#include "ocr/ocr_settings.h"
#include "ocr/ocr_sheet.h"
#include "ocr/sht_tables.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <string>

namespace
{

class OcrCrossRunTest : public OcrDbTest
{
  protected:
    RunKit kit;
    void SetUp() override
    {
        OcrDbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(kit.Open(folder)) << "the kit's DLLs beside the test program";
        Sql(kind() == DB_KIND_SERVER ? "drop table if exists newt" : "drop table if exists NEWT");
        ASSERT_EQ(kit.Sheet(2, "NEWT"), 0) << DbBoxes();
        // The sheet's record allows the run to create its output table.
        int pap = ShtOpenTable("TESK_PAP", "");
        ASSERT_GT(pap, 0) << DbBoxes();
        ASSERT_EQ(db_exec(pap, "update TESK_PAP set \"テーブル作成\"=1"), 0) << DbBoxes();
        db_close(pap);
        pap = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
        ASSERT_GT(pap, 0) << DbBoxes();
        ASSERT_EQ(db_toppos(pap, "\"ＯＣＲコード\""), 0);
        ShtLoadSettings(pap);
        db_close(pap);
        ASSERT_EQ(g_reading.tableCreation, 1);
        RecorderClear();
    }
    void TearDown() override
    {
        kit.Close();
        OcrDbTest::TearDown();
    }
};

TEST_P(OcrCrossRunTest, ContinuousRunCreatesTheMissingOutputTable)
{
    ASSERT_EQ(Raw("select count(*) from NEWT"), "error"); // not there yet
    for (const char *key : {"0001", "0002"})
        kit.Feed(key);
    kit.Answer({"０００１", "１１", "０００２", "２２"});
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    EXPECT_EQ(Raw("select ID, NAME from NEWT order by ID"), "0001,11,;0002,22,;");
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), 2);
    // The table's definition lies in the working folder for the next open.
    EXPECT_NE(TestReadFile(folder + "\\NEWT.spc"), "");
    EXPECT_TRUE(DbAllSlotsFree());

    // A second run finds the table and adds to it.
    kit.Feed("0003");
    kit.Answer({"０００３", "３３"});
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Raw("select ID, NAME from NEWT order by ID"), "0001,11,;0002,22,;0003,33,;");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrCrossRunTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
