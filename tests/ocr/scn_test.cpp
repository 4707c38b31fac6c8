// The scanner settings without a database: the source list file, the brightness sent, the scan record's
// bytes, and the refusal of one-page files for two-sided sheets.
#include "common/str.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_state.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{

// Checks scanner setup and run reporting through the global state they share: g_scn, g_reading and
// g_ocrRun. The fixture gives each test its own working folder and cleared state, so a test sets
// only the values it needs. A test then calls one function and compares its return value, the
// globals it filled, the raw record bytes or the recorded message boxes. The cases are tables
// walked in order within one test, so later rows also show that nothing is left over from earlier
// ones.
class ScnTest : public testing::Test
{
  protected:
    std::string folder, home;
    void SetUp() override
    {
        // The current directory is process-wide, so it is saved before the move into the test
        // folder and put back in TearDown.
        char current[MAX_PATH];
        GetCurrentDirectoryA(sizeof current, current);
        home = current;
        folder = TestFolder("scn");
        SetCurrentDirectoryA(folder.c_str());
        ScrSetProgName("NaloKorve");
        ScrPrepareWorkFolder();
        g_scn = ScnState{};
        OcrResetReadingState();
        OcrResetRun();
        RecorderClear();
    }
    void TearDown() override
    {
        ScrSetProgName("");
        SetCurrentDirectoryA(home.c_str());
        OcrResetReadingState();
        ShtSetPrintColour(0);
    }
    // Writes the list into the folder SetUp made current, since the loader takes no path, and
    // returns the loader's own result.
    int Load(const std::string &text)
    {
        TestWriteFile(folder + "\\SCANERS", text);
        return ScnLoadScannerList();
    }
};

TEST_F(ScnTest, ScannerListsOfOneTwoThreeAndTwentyTwoFields)
{
    std::string many;
    for (int i = 0; i < 22; i++)
        many += "S" + std::to_string(i) + ",";
    // Holds S1 to S20 only: S0 is the source itself, and S21, the last of the 22 names, is
    // expected to be dropped, giving 21 fields and 20 choices.
    std::string twenty;
    for (int i = 1; i <= 20; i++)
        twenty += "S" + std::to_string(i) + ",";
    struct {
        std::string file;
        const char *source;
        int fields;
        std::string choices;
    } cases[] = {
        {"A,", "A", 1, ""},
        {"A,A,", "A", 2, ""},
        {"A,A,B,", "A", 3, "A,B,(2)"},
        {many, "S0", 21, twenty + "(20)"},
    };
    for (auto &c : cases) {
        ASSERT_EQ(Load(c.file), 0) << c.file;
        EXPECT_STREQ(g_scn.source, c.source);
        EXPECT_EQ(g_scn.fields, c.fields);
        EXPECT_EQ(g_scn.choices, c.choices);
    }
    // An empty list fails and must also clear the source, which still holds S0 from the last case.
    // A missing file gives the same -1.
    EXPECT_EQ(Load(""), -1);
    EXPECT_STREQ(g_scn.source, "");
    DeleteFileA((folder + "\\SCANERS").c_str());
    EXPECT_EQ(ScnLoadScannerList(), -1);
}

TEST_F(ScnTest, SourceNamesAreCutToFiftyBytesOnAWholeCharacter)
{
    // The single-byte letter shifts the multibyte characters so that a cut at byte 50 would split
    // one; the name must therefore end at byte 49.
    std::string name = "a";
    for (int i = 0; i < 30; i++)
        name += "あ";
    ASSERT_EQ(Load(name + "," + name + ","), 0);
    EXPECT_EQ(std::string(g_scn.source), name.substr(0, 49));
}

// Brightness 5 is the middle and gives 0, while 0 and 10 give the two extremes. The fraction is
// dropped toward zero: maximum 127 at brightness 3 is -2 * 127 / 5 = -50.8, sent as -50.
TEST_F(ScnTest, BrightnessForThreeMaxima)
{
    struct {
        int maximum, brightness, sent;
    } cases[] = {{127, 0, -127}, {127, 5, 0},  {127, 10, 127},   {127, 3, -50}, {100, 0, -100},   {100, 5, 0},
                 {100, 10, 100}, {100, 7, 40}, {1000, 0, -1000}, {1000, 5, 0},  {1000, 10, 1000}, {1000, 1, -800}};
    for (auto &c : cases)
        EXPECT_EQ(ScnBrightnessValue(c.maximum, c.brightness), c.sent) << c.maximum << " " << c.brightness;
}

TEST_F(ScnTest, ScanRecordBytesByTypePaperAndColour)
{
    auto i16 = [](const unsigned char *r, int at) {
        short v;
        memcpy(&v, r + at, sizeof v);
        return (int)v;
    };
    auto i32 = [](const unsigned char *r, int at) {
        int v;
        memcpy(&v, r + at, sizeof v);
        return v;
    };
    struct {
        int type, twoSheet;
        const char *paper;
        int colour, settingsMode;
        // Scanner type 3 expects feeder 2, but 1 when the sheet comes as two, as the Ｂ５ row shows.
        int feeder, paperCode, dropOut, dialog;
    } cases[] = {
        {1, 0, "Ａ４", 44, 2, 0, 1, 0, 2}, {2, 0, "Ａ５", 47, 2, 1, 5, 1, 2}, {3, 0, "Ｂ４", 41, 2, 2, 38, 2, 2},
        {3, 1, "Ｂ５", 40, 2, 1, 2, 3, 2}, {2, 0, "Ｂ６", 45, 1, 1, 2, 0, 1}, {2, 0, "Ａ３", 48, 2, 1, 0, 1, 2},
        {2, 0, "葉書", 42, 2, 1, 0, 2, 1},
    };
    ShtSetScanDpi(300);
    StrCopy(g_scn.source, sizeof g_scn.source, "TRAY");
    for (auto &c : cases) {
        SCOPED_TRACE(c.paper);
        g_reading.scannerType = c.type;
        g_reading.twoSheet = c.twoSheet;
        g_reading.brightness = 10;
        g_reading.scannerSettingsMode = c.settingsMode;
        ASSERT_EQ(OcrPaperOf(g_reading.paper, c.paper, "縦", 0, 0), 0);
        ShtSetPrintColour(c.colour);
        unsigned char r[IK_SCAN_RECORD_SIZE];
        // Filling with 0xEE first makes any byte the function leaves unwritten show up, notably
        // those that must be zero.
        memset(r, 0xEE, sizeof r);
        ScnFillRecord(r, 1000);
        EXPECT_EQ(i16(r, 0), 128);
        EXPECT_EQ(i32(r, 20), 300);
        EXPECT_EQ(i32(r, 24), 300);
        float scale;
        memcpy(&scale, r + 28, sizeof scale);
        EXPECT_EQ(scale, 1.0f);
        EXPECT_EQ(i16(r, 38), 1000);
        EXPECT_EQ(i16(r, 50), 128);
        EXPECT_EQ(i16(r, 54), 1);
        EXPECT_EQ(i16(r, 56), c.feeder);
        EXPECT_EQ(i16(r, 64), c.dialog);
        EXPECT_EQ(i16(r, 78), c.paperCode);
        EXPECT_EQ(i16(r, 100), c.dropOut);
        const char *source;
        memcpy(&source, r + IK_SR_SOURCE, sizeof source);
        // Compares addresses, not text: the record points into g_scn, so that state must outlive
        // any use of the record.
        EXPECT_EQ(source, g_scn.source);
        EXPECT_EQ(r[2] | r[3] | r[40] | r[44] | r[66] | r[70], 0);
    }
}

TEST_F(ScnTest, OnePageFilesAreRefusedForTwoSidedSheets)
{
    struct {
        int sides, readKind;
        const char *message;
    } cases[] = {
        {3, 2, "両面シートの読み取りを行う場合は、"},
        {3, 1, "両面シートの位置合わせを行う場合は、"},
        {4, 2, "２枚１組シートの読み取りを行う場合は、"},
        {4, 1, "２枚１組シートの読み取りを行う場合は、"},
    };
    for (auto &c : cases) {
        RecorderClear();
        g_ocrRun.sides = c.sides;
        g_ocrRun.readKind = c.readKind;
        EXPECT_EQ(OcrCheckFilePages(1), -1);
        ASSERT_EQ(RecorderBoxes().size(), 1u);
        EXPECT_EQ(RecorderBoxes()[0].text.find(c.message), 0u) << RecorderBoxes()[0].text;
        EXPECT_EQ(OcrCheckFilePages(2), 0);
    }
    // With sides at 2 even a one-page file is accepted, so the refusal depends on the sides and
    // not on the page count alone.
    g_ocrRun.sides = 2;
    EXPECT_EQ(OcrCheckFilePages(1), 0);
}

// Total seconds round half up, but the average comes from the milliseconds: 125500 ms shows as 126
// seconds, while 125.5 / 3 gives 41.8 and not 42.0. A count of zero must give 0.0 rather than
// divide.
TEST_F(ScnTest, RunStatisticsRoundHalfUp)
{
    struct {
        int count;
        unsigned long start, end;
        const char *text;
    } cases[] = {
        {3, 1000, 1000 + 125500, "登録件数：3件 ／ 2分6秒 (126秒) ／ 41.8秒/１件"},
        {4, 0, 1499, "登録件数：4件 ／ 0分1秒 (1秒) ／ 0.4秒/１件"},
        {2, 5000, 5000 + 61000, "登録件数：2件 ／ 1分1秒 (61秒) ／ 30.5秒/１件"},
        {2, 7000, 7000 + 430, "登録件数：2件 ／ 0分0秒 (0秒) ／ 0.2秒/１件"}, // a short run: its sheets' time
        {0, 0, 900, "登録件数：0件 ／ 0分1秒 (1秒) ／ 0.0秒/１件"},
    };
    for (auto &c : cases) {
        char text[256];
        OcrRunStatsText(text, sizeof text, c.count, c.start, c.end);
        EXPECT_STREQ(text, c.text);
    }
    OcrShowRunStats(1, 0, 1000);
    EXPECT_STREQ(g_ocrRun.lastSound, "termination.wav");
}

} // namespace
