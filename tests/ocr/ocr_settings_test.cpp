// Reading settings on the file database and on the server: the sheet record loaded into the reading state
// (paper, orientation, icon flags, scanner and mark settings, print colour), "USER.INI" files, and ratios,
// shifts and registered marks per resolution.
#include "common/str.h"
#include "db/db.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/sheet/sht_print.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/support/msg_recorder.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Loads sheet settings through the product's own calls and checks the global state they leave
// behind. The database tests insert a TESK_PAP row keyed by page, then either load it through a
// table slot positioned on that row or let the ratio loader look it up by the current code.
// Results land in g_reading and behind the Sht getters, so values survive from one step to the
// next and several tests seed or reset them on purpose. Recorded message boxes count as results
// too: most loads must stay silent.
class OcrSettingsTest : public OcrDbTest
{
  protected:
    void TearDown() override
    {
        // These settings live outside the fixture, so values left by a test, such as the 300 and
        // 400 dpi of the ratio test, would otherwise reach the next one.
        ShtSetGuideSpacing(1, 1);
        ShtSetScanDpi(200);
        ShtSetPrintFace("");
        OcrDbTest::TearDown();
    }
    // A sheet record of page "0001" with the columns given as SQL literals.
    void AddRecord(const std::string &columns, const std::string &values, const char *page = "0001")
    {
        int t = ShtOpenTable("TESK_PAP", "");
        ASSERT_GT(t, 0) << DbBoxes();
        db_close(t);
        // Columns and values are spliced in unquoted and must pair up in order; text values bring
        // their own quotes. AddRecord("LINESTYLE", "2") inserts (page code, LINESTYLE) values
        // ('0001',2), and empty strings leave just the page code.
        std::string names = "\"ＯＣＲコード\"" + std::string(columns.empty() ? "" : ",") + columns;
        std::string literals = "'" + std::string(page) + "'" + (values.empty() ? "" : ",") + values;
        ASSERT_EQ(Sql("insert into TESK_PAP (" + names + ") values (" + literals + ")", 0), 0) << DbBoxes();
    }
    // Loads the record of the page through a slot of its own, as the reading window does.
    void Load(const char *page = "0001")
    {
        int t = ShtOpenTable("TESK_PAP", "");
        ASSERT_GT(t, 0);
        // The search has to come first, because ShtLoadSettings gets nothing but the slot and
        // reads the record it stands on. A failed ASSERT ends this helper alone, so the calling
        // test would go on with g_reading not loaded.
        ASSERT_EQ(db_search(t, page, "ＯＣＲコード"), 0) << DbBoxes();
        EXPECT_EQ(ShtLoadSettings(t), 0);
        db_close(t);
    }
};

TEST_P(OcrSettingsTest, TheSheetRecordFillsTheReadingState)
{
    AddRecord(
        "\"ＯＣＲ用紙名\",\"テーブル\",ORGTABLE,LINESTYLE,\"予備１\",\"明るさ\",\"横間隔\",\"縦間隔\",\"補正Ｘ余白\","
        "\"補正Ｘエリア１\",\"認識エリア\",\"罫線\",\"アイコン表示\",\"ＩＮＴ８\",\"予備２\"",
        "'売上調査','出力テーブル','照合',3,4,0,5,0,2,10,3,1,'11111',1,2");
    Load();
    const ReadingState &r = g_reading;
    EXPECT_STREQ(r.sheetName, "売上調査");
    EXPECT_STREQ(r.outputTable, "出力テーブル");
    EXPECT_STREQ(r.verifyTable, "照合");
    EXPECT_EQ(r.markMode, 2); // three marks are held as two
    // The one stored 4 is split into scanner type 3 plus the two-sheet flag.
    EXPECT_EQ(r.scannerType, 3);
    EXPECT_EQ(r.twoSheet, 1);
    EXPECT_EQ(r.brightness, 5); // 0 reads as 5
    EXPECT_EQ(ShtGuideSpacing().across, 5);
    EXPECT_EQ(ShtGuideSpacing().down, 1); // 0 reads as 1
    // The stored margin 2 and area 10 come out as 4 and 80. The Y columns are not in the insert,
    // yet the area height is 144 while the Y offset is 0.
    EXPECT_EQ(r.markOffsetX, 4);
    EXPECT_EQ(r.markOffsetY, 0);
    EXPECT_EQ(r.markAreaWidth, 80);
    EXPECT_EQ(r.markAreaHeight, 144);
    EXPECT_EQ(r.recognitionMargin, 4);
    EXPECT_EQ(r.marginWidened, 1);
    EXPECT_EQ(r.lineEditing, 1);
    EXPECT_STREQ(r.iconFlags, "111110000");
    EXPECT_EQ(r.int8, 1);
    EXPECT_EQ(r.spare2, 2);
    EXPECT_EQ(r.sheetKind, 1);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(OcrSettingsTest, AnEmptySheetNameIsTheDatabasesName)
{
    AddRecord("\"予備１\",LINESTYLE", "7,0");
    Load();
    // The name column is left out of the insert altogether, not set to an empty text.
    EXPECT_STREQ(g_reading.sheetName, db);
    EXPECT_EQ(g_reading.scannerType, 2); // 5 and more count as ADF
    EXPECT_EQ(g_reading.markMode, 0);
}

TEST(OcrPaperTest, PaperSizesAndOrientations)
{
    // Centimetres are rounded up, not to nearest: 364 mm gives 37 and 182 mm gives 19. An empty
    // orientation counts as upright, and "横" swaps the sides of a defined size as well, so 296 x
    // 100 becomes 100 x 296. Paper codes are not unique: Ｂ５, Ｂ６ and the postcard share 4.
    struct {
        const char *size, *orientation;
        int definedWidth, definedHeight;
        OcrPaper expected;
    } cases[] = {
        {"Ａ４", "縦", 0, 0, {2, 1, 210, 297, 21, 30, 0}},     {"Ａ４", "横", 0, 0, {2, 2, 297, 210, 30, 21, 0}},
        {"Ａ５", "", 0, 0, {6, 1, 148, 210, 15, 21, 0}},       {"Ａ３", "縦", 0, 0, {1, 1, 297, 420, 30, 42, 0}},
        {"Ｂ４", "縦", 0, 0, {3, 1, 257, 364, 26, 37, 0}},     {"Ｂ５", "横", 0, 0, {4, 2, 257, 182, 26, 19, 0}},
        {"Ｂ６", "縦", 0, 0, {4, 1, 128, 182, 13, 19, 0}},     {"葉書", "縦", 0, 0, {4, 1, 100, 147, 10, 15, 1}},
        {"定義", "縦", 305, 200, {1, 1, 305, 200, 31, 20, 1}}, {"定義", "横", 296, 100, {4, 2, 100, 296, 10, 30, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.size) + c.orientation + std::to_string(c.definedWidth));
        OcrPaper p = {};
        ASSERT_EQ(OcrPaperOf(p, c.size, c.orientation, c.definedWidth, c.definedHeight), 0);
        // Comparing bytes covers the whole struct at once. A field added to OcrPaper later is
        // expected to be zero until the rows above give it a value.
        EXPECT_EQ(memcmp(&p, &c.expected, sizeof p), 0)
            << p.code << " " << p.orientation << " " << p.widthMm << "x" << p.heightMm << " " << p.widthCm << "x"
            << p.heightCm << " " << p.nonStandard;
    }
}

TEST_P(OcrSettingsTest, ABadPaperLeavesThePaperAsItWas)
{
    // Two kinds of bad paper: a defined size with unusable sides, which is reported in a box, and
    // an unknown size name, which is passed over silently. The B4 values set beforehand must
    // survive both.
    AddRecord("\"用紙サイズ\",\"ＩＮＴ１\",\"ＩＮＴ２\"", "'定義',0,-20");
    AddRecord("\"用紙サイズ\"", "'Ｚ９'", "0002");
    g_reading.paper = {3, 1, 257, 364, 26, 37, 0};
    Load();
    EXPECT_EQ(g_reading.paper.widthMm, 257);
    EXPECT_EQ(g_reading.paper.heightCm, 37);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("定義"), std::string::npos);
    RecorderClear();
    Load("0002");
    EXPECT_EQ(g_reading.paper.widthMm, 257);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST(OcrIconFlagsTest, StoredFlagsAreWidenedToNineDigits)
{
    struct {
        const char *stored, *expected;
    } cases[] = {{"11111", "111110000"},     {"1111111", "111110011"}, {"11111111", "111110111"},
                 {"111111111", "111110111"}, {"", "111110111"},        {"1010101010", "1010101010"}};
    // Widening is more than padding: seven ones get zeros in places 6 and 7, while eight or nine
    // ones get a zero in place 6 only. Ten digits pass unchanged, so the buffer must hold more
    // than nine.
    for (const auto &c : cases) {
        char flags[SHT_ICONFLAGS_SIZE];
        ShtWidenIconFlags(flags, c.stored);
        EXPECT_STREQ(flags, c.expected) << c.stored;
    }
}

TEST_P(OcrSettingsTest, ThePrintColourFollowsColourAndShade)
{
    struct {
        int colour, pale, code;
    } cases[] = {{0, 0, 0},  {1, 0, 0},  {2, 0, 44}, {3, 0, 47}, {4, 0, 41}, {5, 0, 0},
                 {1, 1, 40}, {2, 1, 45}, {3, 1, 48}, {4, 1, 42}, {2, 2, 44}};
    // Each case gets a page of its own, "0001" to "0011", so that the search cannot land on the
    // row of an earlier case.
    int page = 1;
    for (const auto &c : cases) {
        char code[8];
        snprintf(code, sizeof code, "%04d", page++);
        AddRecord("\"印字カラー\",\"色を薄くする\"", std::to_string(c.colour) + "," + std::to_string(c.pale), code);
        int t = ShtOpenTable("TESK_PAP", "");
        ASSERT_EQ(db_search(t, code, "ＯＣＲコード"), 0);
        // The return value is the stored shade as it is, even 2, but only a shade of 1 selects the
        // pale code: colour 2 gives 45 with shade 1 and 44 with shade 2.
        EXPECT_EQ(ShtLoadPrintColour(t), c.pale);
        EXPECT_EQ(ShtPrintColour(), c.code) << c.colour << "/" << c.pale;
        db_close(t);
    }
}

// ---- USER.INI ----

TEST_P(OcrSettingsTest, UserIniLinesLoseOnlyTheirLineEnd)
{
    if (kind() == DB_KIND_SERVER)
        GTEST_SKIP() << "no database";
    const std::string longLine = "CHARCHG=" + std::string(300, 'a') + "\nDPI=400\n";
    // Offsets come out two above the file's numbers, 5 as 7 and -1 as 1, while "abc" leaves 0. The
    // row with the NUL byte passes its length, since a std::string built from the bare literal
    // would end at the NUL.
    struct {
        const char *what;
        std::string text;
        int code, line, hmx, hmy;
        const char *face, *change, *cut;
    } cases[] = {
        {"last line without a line end", "LINE=1\r\nDPI=300", 2, 1, 0, 0, "", "", ""},
        {"400 dpi and offsets", "DPI=400\nHMX=5\nHMY=-1\n", 3, 0, 7, 1, "", "", ""},
        {"any other dpi", "DPI=250\n", 1, 0, 0, 0, "", "", ""},
        {"texts", "PFONT=ＭＳ ゴシック\r\nCHARCHG=ｰ=-\r\nCUTIMGPATH=C:\\切り出し\\表\r\n", 1, 0, 0, 0, "ＭＳ ゴシック",
         "ｰ=-", "C:\\切り出し\\表"},
        {"garbage", "\x01\x02\xff\n=\nDPI\nHMX=abc\nLINE=x\nXYZ=3\n\n\xe4", 1, 0, 0, 0, "", "", ""},
        {"a line longer than 255 bytes", longLine, 3, 0, 0, 0, "", "", ""},
        {"a NUL byte inside a line", std::string("LINE=1\0x\r\nDPI=300\r\n", 18), 2, 1, 0, 0, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without both resets a row would inherit from the one before: the garbage row expects an
        // empty face right after the row that sets "ＭＳ ゴシック".
        OcrResetReadingState();
        ShtSetPrintFace("");
        Write("USER.INI", c.text);
        EXPECT_EQ(OcrReadUserIni(), 0);
        EXPECT_EQ(g_reading.resolutionCode, c.code);
        EXPECT_EQ(g_reading.lineEditing, c.line);
        EXPECT_EQ(g_reading.markOffsetX, c.hmx);
        EXPECT_EQ(g_reading.markOffsetY, c.hmy);
        EXPECT_STREQ(ShtPrintFace(), c.face);
        // Lines are cut at 255 bytes, and "CHARCHG=" takes 8, which leaves 247 letters. The rest
        // of the line is dropped and the DPI line after it still counts. The case is picked by its
        // description, so rewording that text would switch this check off.
        if (strncmp(c.what, "a line longer", 13) == 0) {
            EXPECT_EQ(strlen(g_reading.charChange), 255u - 8);
        } else {
            EXPECT_STREQ(g_reading.charChange, c.change);
        }
        EXPECT_STREQ(g_reading.cutImagePath, c.cut);
    }
    // A missing file changes nothing.
    DeleteFileA((folder + "\\USER.INI").c_str());
    // 3 differs from the 1 that a file without a usable DPI gives, so a silent fall back to the
    // default would show.
    g_reading.resolutionCode = 3;
    EXPECT_EQ(OcrReadUserIni(), 0);
    EXPECT_EQ(g_reading.resolutionCode, 3);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// ---- Ratios, shifts and marks ----

TEST_P(OcrSettingsTest, RatiosAndShiftsFollowTheResolution)
{
    AddRecord("\"横シフト\",\"縦シフト\",\"イメージ割合01\",\"イメージ割合11\",\"イメージ割合02\",\"イメージ割合12\","
              "\"イメージ割合03\",\"イメージ割合13\",\"イメージ割合04\",\"イメージ割合14\",LINESTYLE",
              "-3,7,1.98,2.01,0,0,3.97,3.99,4.5,0,2");
    // Codes 9 and 0 are both stored as 4. A zero ratio defaults to dpi / 100 for each axis
    // separately: code 2 gives 3.0 and 3.0, code 4 keeps 4.5 across and takes 4.0 down.
    struct {
        int code, storedCode, dpi;
        double ratioX, ratioY;
    } cases[] = {{1, 1, 200, 1.98, 2.01},
                 {2, 2, 300, 3.0, 3.0},
                 {3, 3, 400, 3.97, 3.99},
                 {9, 4, 400, 4.5, 4.0},
                 {0, 4, 400, 4.5, 4.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(OcrLoadRatioShift(c.code), 0);
        EXPECT_EQ(g_reading.resolutionCode, c.storedCode);
        EXPECT_EQ(ShtScanDpi(), c.dpi);
        EXPECT_DOUBLE_EQ(g_reading.ratioX, c.ratioX);
        EXPECT_DOUBLE_EQ(g_reading.ratioY, c.ratioY);
        EXPECT_EQ(g_reading.shiftX, -3);
        EXPECT_EQ(g_reading.shiftY, 7);
    }
    // A page without a record keeps the shifts; its zero ratios still default.
    ShtSetCurrentCode("0002");
    // Clearing the ratios ensures that the 3.0 is the default and not a leftover; the shifts are
    // left alone to show that they are kept.
    g_reading.ratioX = g_reading.ratioY = 0;
    EXPECT_EQ(OcrLoadRatioShift(2), 0);
    EXPECT_DOUBLE_EQ(g_reading.ratioX, 3.0);
    EXPECT_EQ(g_reading.shiftX, -3);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(OcrSettingsTest, TheFirstMarkComesFromTheRowOfPageAndResolution)
{
    AddRecord("LINESTYLE", "2");
    Load();
    int hmk = ShtOpenTable("TESK_HMK", "");
    ASSERT_GT(hmk, 0) << DbBoxes();
    db_close(hmk);
    // The row of page "0002" is a decoy: a lookup by resolution alone would return 5, 6 for code
    // 1, where page "0001" has no row.
    ASSERT_EQ(Sql("insert into TESK_HMK (\"ＯＣＲコード\",\"コード\",\"Ｘ１\",\"Ｙ１\",\"Ｘ２\",\"Ｙ２\") values "
                  "('0001','02',120,88,1500,90),('0001','03',-1,-1,-1,-1),('0002','01',5,6,7,8)",
                  0),
              0)
        << DbBoxes();
    struct {
        int code, x, y;
    } cases[] = {{2, 120, 88}, {3, -1, -1}, {1, -1, -1}};
    for (const auto &c : cases) {
        // Presetting -1 keeps the 120, 88 of the first case from being taken for the result of a
        // later one.
        g_reading.firstMarkX = g_reading.firstMarkY = -1;
        EXPECT_EQ(OcrLoadRatioShift(c.code), 0);
        EXPECT_EQ(g_reading.firstMarkX, c.x) << c.code;
        EXPECT_EQ(g_reading.firstMarkY, c.y) << c.code;
    }
    // An OCR code with a quote goes into the condition escaped.
    ShtSetCurrentCode("0'1");
    EXPECT_EQ(OcrLoadRatioShift(2), 0);
    // No mark row has this code, so the coordinates could prove nothing; the condition text itself
    // is checked.
    EXPECT_NE(strstr(g_reading.markCondition, "'0''1'"), nullptr) << g_reading.markCondition;
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// Each TEST_P above runs once per kind listed here; the plain TESTs on paper sizes and icon flags
// need no database and run once.
INSTANTIATE_TEST_SUITE_P(Kinds, OcrSettingsTest, testing::Values(DB_KIND_JET, DB_KIND_SERVER), DbKindName);

} // namespace
