// The output device: the mapping of each scale letter and job kind, the printer job's lifecycle with its
// abort box and notice, cancelling, text files and the preview's origin and extent.
#include "common/fil.h"
#include "output/out_font.h"
#include "tests/output/out_fixture.h"
#include "tests/support/test_files.h"

// One opening of the printer: a scale letter, job kind and RELVAN setting, and the mapping,
// factor, shift, grid and abort box they must produce. The letter alone does not decide the
// outcome.
struct ScaleCase {
    const char *letter;
    int jobKind;
    bool relvan;
    int mapMode, factor, xShift, grid;
    bool abortBox;
};

TEST_F(OutTest, EachLetterMapsItsPagesAndShowsItsBox)
{
    // Different map modes can give the same size: H steps 20 x 0.01 mm and L 2 x 0.1 mm, both 0.2
    // mm. With job kind 17, H takes the mapping of L; with RELVAN, O goes from 100 x 0.01 mm to 10
    // x 0.1 mm, still 1 mm.
    const ScaleCase cases[] = {
        {"L", 0, false, MM_LOMETRIC, 2, 9, 0, true},    {"H", 0, false, MM_HIMETRIC, 20, 9, 0, true},
        {"T", 0, false, MM_TWIPS, 11, 9, 0, true},      {"O", 0, false, MM_HIMETRIC, 100, 0, 4, true},
        {"o", 0, false, MM_HIMETRIC, 100, 0, 4, false}, {"C", 0, false, MM_TWIPS, 11, 9, 0, false},
        {"R", 0, false, MM_LOMETRIC, 2, 9, 0, false},   {"X", 0, false, MM_TWIPS, 11, 9, 0, true},
        {"H", 17, false, MM_LOMETRIC, 2, 9, 0, true},   {"O", 4, false, MM_LOMETRIC, 2, 9, 0, true},
        {"O", 0, true, MM_LOMETRIC, 10, 0, 4, true},    {"R", 0, true, MM_TWIPS, 11, 9, 0, true},
        {"C", 0, true, MM_TWIPS, 11, 9, 0, false},
    };
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " kind " + std::to_string(c.jobKind) + (c.relvan ? " RELVAN" : ""));
        ScrSetRelvan(c.relvan);
        JobFrom(0, c.jobKind);
        ASSERT_NE(OpenPrinter(c.letter, -1, 30, 40), 0) << Boxes();
        EXPECT_EQ(g_out.factor, c.factor);
        EXPECT_EQ(g_out.ySign, -1);
        EXPECT_EQ(g_out.xShift, c.xShift);
        EXPECT_EQ(g_out.gridDivisor, c.grid);
        EXPECT_EQ(g_out.abortBox != nullptr, c.abortBox);
        EXPECT_EQ(IsWindowEnabled(owner) == FALSE, c.abortBox);
        auto records = EndAndRead();
        auto maps = EmfOfType(records, EMR_SETMAPMODE);
        ASSERT_FALSE(maps.empty());
        // The last record counts, since it is the mapping left in force if the mode was set more
        // than once.
        EXPECT_EQ(maps.back().params[0], c.mapMode);
        auto origins = EmfOfType(records, EMR_SETVIEWPORTORGEX);
        ASSERT_FALSE(origins.empty());
        EXPECT_EQ(origins.back().params[0], 30);
        EXPECT_EQ(origins.back().params[1], 40);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(OutTest, ThePixelLetterKeepsTheLastFactorAndAGivenFactorWins)
{
    // The fixture starts with factor 11, so the 1 seen under P comes from this preview. Later H
    // leaves 20 and P keeps it, while the explicit 7 replaces the 2 that L would set.
    ASSERT_EQ(OutOpen(OUT_PREVIEW, "", 0, 0, -1), 1);
    OutEnd();
    ASSERT_NE(OpenPrinter("P"), 0);
    EXPECT_EQ(g_out.factor, 1);
    EXPECT_TRUE(EmfOfType(EndAndRead(), EMR_SETMAPMODE).empty()); // device pixels: no mapping set
    ASSERT_NE(OpenPrinter("H"), 0);
    EndAndRead();
    ASSERT_NE(OpenPrinter("P"), 0);
    EXPECT_EQ(g_out.factor, 20);
    EndAndRead();
    ASSERT_NE(OpenPrinter("L", 7), 0);
    EXPECT_EQ(g_out.factor, 7);
    EndAndRead();
}

TEST_F(OutTest, AJobOfTheSettingsWindowDisablesItsOwnerAndNotifiesOnce)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    ASSERT_NE(g_out.abortBox, nullptr);
    EXPECT_TRUE(IsWindowVisible(g_out.abortBox));
    char caption[64] = "";
    GetWindowTextA(g_out.abortBox, caption, sizeof caption);
    EXPECT_STREQ(caption, "印  刷  処  理");
    GetDlgItemTextA(g_out.abortBox, IDCANCEL, caption, sizeof caption);
    EXPECT_STREQ(caption, "取  消");
    // Kept in a local because the box is checked again after the job has ended and destroyed it.
    HWND box = g_out.abortBox;
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(OutAbortIfCancelled(), 0);
    // OutOpen has already started the first page, so this ends it. The explicit start and end that
    // follow make a second page, and OutEnd must not end that one again: hence two starts and two
    // ends below.
    OutEndPage();
    EXPECT_EQ(OutStartPage(), 0);
    OutEndPage();
    EXPECT_TRUE(Notices().empty());
    EndAndRead();
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(box));
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].message, (UINT)SCRM_PREVIEW);
    EXPECT_EQ(Notices()[0].wparam, 7u);
    EXPECT_EQ(g_outDocCalls.startDoc, 1);
    EXPECT_EQ(g_outDocCalls.startPage, 2);
    EXPECT_EQ(g_outDocCalls.endPage, 2);
    EXPECT_EQ(g_outDocCalls.endDoc, 1);
    EXPECT_EQ(g_outDocCalls.abortDoc, 0);
    EXPECT_EQ(g_out.dc, nullptr);
}

TEST_F(OutTest, CancelAbortsTheJobAndNeverEndsIt)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    HWND box = g_out.abortBox;
    ASSERT_NE(box, nullptr);
    // The user presses the box's button while a page is spooled.
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    // Posting only queues the button press. OutEndPage has to dispatch waiting messages for the
    // cancel to be noticed, and the box is gone by the time it returns.
    OutEndPage();
    EXPECT_EQ(g_out.cancelled, 1);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(OutAbortIfCancelled(), -1);
    EXPECT_EQ(OutAbortIfCancelled(), -1); // a caller asking again aborts nothing more
    // A cancelled job is still closed with OutEnd. That must add no EndDoc to the AbortDoc already
    // made, and the opener still gets its one notice.
    EndAndRead();
    EXPECT_EQ(g_outDocCalls.abortDoc, 1);
    EXPECT_EQ(g_outDocCalls.endDoc, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(OutTest, TheReportWritersJobAndTheRLetterShowNoBoxAndCannotBeCancelled)
{
    JobFrom(-1);
    ASSERT_NE(OpenPrinter("L"), 0);
    EXPECT_EQ(g_out.abortBox, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EndAndRead();
    EXPECT_TRUE(Notices().empty());

    // The abort state is 0 again, which gives L a box, so the missing box is due to the letter R.
    JobFrom(0);
    ASSERT_NE(OpenPrinter("R"), 0);
    EXPECT_EQ(g_out.abortBox, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(OutAbortIfCancelled(), 0);
    EndAndRead();
}

TEST_F(OutTest, AnOwnerAlreadyDisabledStaysDisabled)
{
    EnableWindow(owner, FALSE); // the settings window keeps its opener disabled
    ASSERT_NE(OpenPrinter("L"), 0);
    // The job must put back the state it found; enabling the owner without looking would unlock it
    // here.
    EndAndRead();
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(OutTest, NoPrinterIsReportedAndUndone)
{
    // L is a letter with an abort box and C one without, so a failed opening is checked on both
    // paths.
    for (const char *letter : {"L", "C"}) {
        RecorderClear();
        OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, "NOPRINTER,winspool,NOPORT");
        EXPECT_EQ(OutOpen(OUT_PRINTER, letter, 0, 0, -1), 0);
        ASSERT_EQ(RecorderBoxes().size(), 1u) << letter;
        EXPECT_EQ(RecorderBoxes()[0].kind, MSG_ERROR);
        EXPECT_EQ(RecorderBoxes()[0].text, "“NOPRINTER”の初期化ができません。");
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(g_out.abortBox, nullptr);
        EXPECT_EQ(g_out.dc, nullptr);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    }
}

TEST_F(OutTest, TextFilesAreCreatedAnewOrReported)
{
    std::string folder = TestFolder("out_text");
    std::string name = folder + "\\list.csv";
    // The old text is longer than the new one, so a file overwritten without being truncated would
    // show its tail. The \n written comes back as \r\n.
    ASSERT_TRUE(TestWriteFile(name, "old contents that are longer\r\n"));
    ASSERT_EQ(OutOpen(OUT_TEXTFILE, name.c_str(), 0, 0, -1), 1);
    FilPrintf(g_out.textFile, "a,b\n");
    OutEnd();
    EXPECT_EQ(TestReadFile(name), "a,b\r\n");

    struct {
        std::string name, message;
        MsgKind kind;
    } bad[] = {
        {"", "ﾃｷｽﾄﾌｧｲﾙ名が設定されていません。", MSG_INFO},
        {folder + "\\missing\\list.csv", "ﾃｷｽﾄﾌｧｲﾙ“" + folder + "\\missing\\list.csv”をｵｰﾌﾟﾝできません。", MSG_ERROR}};
    for (auto &b : bad) {
        RecorderClear();
        EXPECT_EQ(OutOpen(OUT_TEXTFILE, b.name.c_str(), 0, 0, -1), 0);
        ASSERT_EQ(RecorderBoxes().size(), 1u);
        EXPECT_EQ(RecorderBoxes()[0].text, b.message);
        EXPECT_EQ(RecorderBoxes()[0].kind, b.kind);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    }
    // A failed open must not create the missing folder either.
    EXPECT_EQ(GetFileAttributesA((folder + "\\missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(OutTest, NoneOpensNothingAndOtherModesFail)
{
    EXPECT_EQ(OutOpen(OUT_NONE, "", 0, 0, -1), 1);
    EXPECT_EQ(g_out.dc, nullptr);
    OutEnd();
    // A mode of 5 fails with 0 and, unlike a bad file name, without a message.
    EXPECT_EQ(OutOpen(5, "", 0, 0, -1), 0);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(OutTest, ThePreviewTakesThePageScrollAndZoom)
{
    SetWindowPos(fom, nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(fom, &client);
    g_out.previewX = 30;
    g_out.previewY = 40;
    g_out.zoom = 2.0;
    ASSERT_EQ(OutOpen(OUT_PREVIEW, "", 5, 7, -1), 1);
    EXPECT_EQ(g_out.factor, 1);
    EXPECT_EQ(g_out.ySign, 1);
    EXPECT_EQ(GetMapMode(g_out.dc), MM_ANISOTROPIC);
    POINT origin;
    // The scroll position moves the origin the opposite way: 30 and 40 give -30 and -40. The 5 and
    // 7 passed to OutOpen do not show in it.
    GetViewportOrgEx(g_out.dc, &origin);
    EXPECT_EQ(origin.x, -30);
    EXPECT_EQ(origin.y, -40);
    SIZE window, viewport;
    GetWindowExtEx(g_out.dc, &window);
    GetViewportExtEx(g_out.dc, &viewport);
    // With zoom 2 the window extent is twice the viewport extent, so two logical units share one
    // pixel and the page appears at half size.
    EXPECT_EQ(window.cx, client.right * 2);
    EXPECT_EQ(window.cy, client.bottom * 2);
    EXPECT_EQ(viewport.cx, client.right);
    EXPECT_EQ(viewport.cy, client.bottom);
    ASSERT_NE(g_out.font, nullptr); // the report font, 2 x font size
    LOGFONTA font;
    GetObjectA(g_out.font, sizeof font, &font);
    EXPECT_EQ(font.lfHeight, 10);
    OutEnd();
    EXPECT_EQ(g_out.dc, nullptr);
    EXPECT_EQ(g_out.font, nullptr);
}

TEST_F(OutTest, TheOutputFontIsCachedByFaceAndHeight)
{
    ASSERT_NE(OpenPrinter("L"), 0);
    OutSetFont(0, 20);
    HFONT first = g_out.font;
    OutSetFont(0, 20);
    EXPECT_EQ(g_out.font, first);
    // The weight is not part of the cache key: asking for 700 at the same face and height returns
    // the font already made.
    OutSetFontWeight(0, 20, 700);
    EXPECT_EQ(g_out.font, first);
    OutSetRotatedFont(0, 30);
    HFONT rotated = g_out.font;
    LOGFONTA font;
    GetObjectA(rotated, sizeof font, &font);
    // Escapement is in tenths of a degree, so 900 is a quarter turn.
    EXPECT_EQ(font.lfEscapement, 900);
    // A height of 0 leaves the current font selected, here the rotated one.
    OutSetFont(0, 0);
    EXPECT_EQ(g_out.font, rotated);
    EXPECT_EQ(OutSetFontByName("NALOTESK", 40), 0);
    EXPECT_EQ(g_out.fontFace, -1);
    auto fonts = EmfOfType(EndAndRead(), EMR_EXTCREATEFONTINDIRECTW);
    EXPECT_EQ(fonts.size(), 3u); // the page font (2 x 5 x 2 = 20, asked again), rotated, by name
}

// Only a real printer takes the faces the system maps names to: the preview and a metafile standing in
// for a printer keep the faces asked for.
TEST_F(OutTest, ThePreviewAndAMetafileKeepTheFacesAskedFor)
{
    auto faceOf = [](HFONT font) {
        LOGFONTA logFont = {};
        GetObjectA(font, sizeof logFont, &logFont);
        return std::string(logFont.lfFaceName);
    };
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "metafile");
        if (preview)
            ASSERT_EQ(OutOpen(OUT_PREVIEW, "", 0, 0, -1), 1);
        else
            ASSERT_NE(OpenPrinter("L"), 0);
        OutSetFont(1, 30);
        EXPECT_EQ(faceOf(g_out.font), "ＭＳ ゴシック");
        EXPECT_EQ(OutSetFontByName("NALOTESK", 40), 0);
        EXPECT_EQ(faceOf(g_out.font), "NALOTESK");
        OutSetRotatedFont(0, 30);
        EXPECT_EQ(faceOf(g_out.font), "ＭＳ 明朝");
        // The second pass leaves its metafile open, as nothing here reads it; TearDown closes and
        // deletes it.
        OutEnd();
    }
}
