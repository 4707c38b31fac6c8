// The reading window with its tool screen (OCR-READ of NaloTerb's screen database) and a sheet in its sheet
// view: the tool states of reading and editing, the ratio, shift and registration fields, the rulers, and
// the viewer of the error log. Screenshots read.bmp and edit.bmp are written beside the test's folder.
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "ocr/sheet/ocr_ruler.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <string>

namespace
{

// Drives the reading window's controls directly and checks their states, texts and pixels. The
// fixture builds a run folder with its databases, a main window and the screen framework, and
// points the sheet settings at sheet "0001". A test of the tools stores a sheet record, loads it,
// opens the window over it and then sets the tool states, in that order, because the window's
// layout takes its paper size from the loaded settings. Settings and results travel through
// g_reading and the current screen slot, which all tests in the process share. The last test needs
// no reading window: it starts and closes a stub viewer.
LRESULT CALLBACK ReadMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

enum { ENABLED = CTL_ENABLED, DISABLED = CTL_DISABLED, HIDDEN = CTL_HIDDEN };

class OcrReadTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    // folder is the run folder with the databases and logs; home is where the stub viewer program
    // is found.
    std::string folder, home;
    void SetUp() override
    {
        RecorderClear();
        // Open returns an empty text on success, so a failure prints its reason through the
        // comparison.
        ASSERT_EQ(
            fixture.Open("ocr_read_run", SCREEN_DIR, {"NALOTERB.mdb", "SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}),
            "");
        home = fixture.Home();
        folder = fixture.Path();
        // The window's opening starts the recognition engine, whose dictionary lies beside this program.
        char self[MAX_PATH] = "";
        // A null module gives the full path of the running test program; cutting it at the last
        // backslash turns "C:\b\t.exe" into "C:\b", to which the dictionary's name is added.
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::string dict = self;
        dict = dict.substr(0, dict.rfind('\\')) + "\\pattern.dic";
        ASSERT_TRUE(CopyFileA(dict.c_str(), (folder + "\\pattern.dic").c_str(), FALSE)) << dict;
        main = TestMainWindow("OcrReadTestMain", ReadMainProc);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        // ShtOpenTable is given only a table name and a query, so the folder, database and kind
        // set here decide where the tests' rows go.
        ShtSetDataFolder(folder.c_str());
        ShtSetDataDb("SHTDATA");
        ShtSetCurrentCode("0001");
        ShtSetDataKind(DB_KIND_JET);
        OcrResetReadingState();
    }
    // The screens are shut down while the main window they were started with still exists.
    // Geometry, scan resolution and reading state live outside the fixture object, so they are put
    // back by hand or one test's values would reach the next.
    void TearDown() override
    {
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
        ShtSetGeometry({});
        ShtSetScanDpi(200);
        OcrResetReadingState();
    }
    HWND Reading() { return ScrWindow(SCRW_DOVI_READ); }
    // A sheet record of page "0001" with the columns given as SQL literals.
    void AddRecord(const std::string &columns, const std::string &values)
    {
        int t = ShtOpenTable("TESK_PAP", "");
        ASSERT_GT(t, 0);
        EXPECT_EQ(
            db_exec(t,
                    ("insert into TESK_PAP (\"ＯＣＲコード\"," + columns + ") values ('0001'," + values + ")").c_str()),
            0);
        db_close(t);
    }
    // AddRecord must have run before, as the search has to find the row "0001" for ShtLoadSettings
    // to read from the same table handle.
    void LoadRecord()
    {
        int t = ShtOpenTable("TESK_PAP", "");
        ASSERT_EQ(db_search(t, "0001", "ＯＣＲコード"), 0);
        ShtLoadSettings(t);
        db_close(t);
    }
    // The tool screen in the reading window, and the sheet in its sheet view below the rulers, as the
    // reading window's opening will place them.
    void OpenWindow()
    {
        int t = ShtOpenTable("TESK_FLD", "");
        ASSERT_GT(t, 0);
        // These two items are the only ones on the sheet, which the index test relies on to tell
        // items on the sheet from items that are not.
        for (const char *values : {"'0001','0001','氏名','氏名','TESK',80,60,4,5,8,'←'",
                                   "'0001','0002','年齢','年齢','TESK',80,120,4,5,3,'←'"})
            EXPECT_EQ(db_exec(t, (std::string("insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\","
                                              "\"タイトル\",\"種別\",\"Ｘ座標\",\"Ｙ座標\",\"横幅\",\"高さ\","
                                              "\"文字数\",\"タイトル位置\") values (") +
                                  values + ")")
                                     .c_str()),
                      0);
        db_close(t);
        // Open mode -2 builds the controls of the screen of that code and leaves them to the caller, here
        // the reading window, which shows them as a tool screen (not a form page).
        int slot = ScrFreeSlot();
        // The call returns only a status, so the free slot was asked for beforehand and is taken
        // to be the one this call fills.
        ASSERT_EQ(ScrOpenByName("", "NALOTERB", "R01", 90, -2, ""), 0) << Boxes();
        ScrSlotAt(slot)->kind = SCR_KIND_MENU;
        ScrSlotAt(slot)->pageCode = 0;
        ScrOpenArgs tools = {Reading(), 0, 0, 1240, 900, 0, 90, 1, 2, -1, "ＯＣＲシート読取"};
        ASSERT_EQ(ScrOpen(tools), 0) << Boxes();
        ShowWindow(Reading(), SW_SHOWNORMAL);
        RECT client;
        GetClientRect(Reading(), &client);
        // Geometry left from before is cleared first; the position, page, content and metrics are
        // then set before the sheet screen opens.
        ShtSetGeometry({});
        ShtSetSheetPosition(OCR_SHEET_LEFT, OCR_SHEET_TOP);
        // The sheet view gets what the client area leaves to the right of and below the rulers.
        ShtSetPageSize(client.right - OCR_SHEET_LEFT, client.bottom - OCR_SHEET_TOP);
        // Four pixels a millimetre: upright A4, 210 x 297 mm, becomes 840 x 1188.
        ShtSetContentSize(g_reading.paper.widthMm * 4, g_reading.paper.heightMm * 4);
        ShtSetSheetMetrics(20, 8);
        ASSERT_EQ(ScrOpenByName("", "SHEET", "SHEET1", -1, -10, ""), 0) << Boxes();
        // FldSetState and FldSetText take a control name without a slot and work on the current
        // one, so the tools are made current again after the sheet opened.
        ScrSetCurrentSlot(ReadingSlot());
    }
    int ReadingSlot() { return ScrSlotOfWindow(Reading()); }
    // A name that is not found gives -1, so a missing control shows as a mismatch instead of a
    // null access.
    int State(const char *name)
    {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(ReadingSlot(), name));
        return e ? e->state : -1;
    }
    std::string Text(const char *name)
    {
        char text[256] = "";
        CtlGetText(ReadingSlot(), name, text, sizeof text);
        return text;
    }
    int TextColour(const char *name)
    {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(ReadingSlot(), name));
        return e ? e->textColour : -1;
    }
    // Pending painting is carried out first, or the pixel read could be from before the last
    // change. GetPixel gives CLR_INVALID, equal to no colour, for a point outside the visible
    // area.
    COLORREF Pixel(int x, int y)
    {
        UpdateWindow(Reading());
        HDC dc = GetDC(Reading());
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(Reading(), dc);
        return c;
    }
    // Serves as the detail of failed assertions: a message box raised on the way often tells why a
    // call did not return 0.
    std::string Boxes()
    {
        std::string all;
        for (auto &b : RecorderBoxes())
            all += b.caption + "|" + b.text + "\n";
        return all;
    }
};

// One control with the state it must have while reading and while editing.
struct Expected {
    const char *name;
    int reading, editing;
};

TEST_F(OcrReadTest, ToolStatesOfReadingAndEditingWithTheirFieldsAndRulers)
{
    AddRecord("LINESTYLE,\"スキャナ設定画面\",\"予備１\",\"用紙サイズ\",\"用紙方向\"", "2,2,3,'Ａ４','縦'");
    LoadRecord();
    OpenWindow();
    g_reading.readingMode = 1;
    ASSERT_EQ(OcrLoadRatioShift(2), 0);
    // The record stores no ratio or shift, so these are the values shown by default; without a
    // stored mark the registration field reads 未登録 in colour 2.
    EXPECT_EQ(Text("IMGRATE1"), "1.00");
    EXPECT_EQ(Text("IMGRATE2"), "1.00");
    EXPECT_EQ(Text("LMGN"), "0");
    EXPECT_EQ(Text("位置記憶"), "未登録");
    EXPECT_EQ(TextColour("位置記憶"), 2);

    ShtSetToolStates(1);
    FldSetState("IMGDISP", 3);
    TestShootWindow(Reading(), "..\\read.bmp");
    // Walked three times: after the reading states are set, in the editing state, and again after
    // leaving it, which shows that every listed tool comes back.
    const Expected states[] = {
        {"SCANER", ENABLED, HIDDEN},    {"位置記憶", DISABLED, HIDDEN}, {"OCRFORM", ENABLED, HIDDEN},
        {"WITHIMG", ENABLED, HIDDEN},   {"BRIGHT", ENABLED, HIDDEN},    {"SCNTYPE", ENABLED, HIDDEN},
        {"ZOKUSEI", ENABLED, HIDDEN},   {"FLDIDOU", HIDDEN, ENABLED},   {"CHKLIST", HIDDEN, ENABLED},
        {"KNARABI", HIDDEN, ENABLED},   {"KINPRIN", HIDDEN, ENABLED},   {"スナップ", HIDDEN, ENABLED},
        {"EDITMSG1", HIDDEN, DISABLED}, {"EDITMSG2", HIDDEN, DISABLED}, {"PRINT", ENABLED, HIDDEN},
        {"OCRREAD", ENABLED, HIDDEN},   {"MAGNI2", ENABLED, HIDDEN},    {"IMGRATE1", DISABLED, HIDDEN},
        {"IMGRATE2", DISABLED, HIDDEN}, {"IMGDISP", HIDDEN, ENABLED},   {"CARDINP", ENABLED, HIDDEN},
    };
    for (const auto &e : states)
        EXPECT_EQ(State(e.name), e.reading) << e.name;
    // The rulers: a long tick per centimetre at the sheet's top and left edges, none past the paper's 21 cm.
    EXPECT_EQ(Pixel(OCR_SHEET_LEFT + 5 * OCR_PIXELS_PER_CM, OCR_SHEET_TOP - 20), RGB(0, 0, 0));
    // A short tick 4 pixels further on, one millimetre at the sheet's scale, reaches at least 3
    // pixels above the edge.
    EXPECT_EQ(Pixel(OCR_SHEET_LEFT + 5 * OCR_PIXELS_PER_CM + 4, OCR_SHEET_TOP - 3), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(OCR_SHEET_LEFT - 20, OCR_SHEET_TOP + 3 * OCR_PIXELS_PER_CM), RGB(0, 0, 0));
    EXPECT_NE(Pixel(OCR_SHEET_LEFT + 22 * OCR_PIXELS_PER_CM, OCR_SHEET_TOP - 20), RGB(0, 0, 0));
    EXPECT_EQ(OcrRulerCountX(Reading()), 21);

    ShtEnterEditMode();
    // Entering the editing state may leave another slot current, and the two FldSetText calls
    // below need the tools' slot.
    ScrSetCurrentSlot(ReadingSlot());
    FldSetText("EDITMSG1", "[Shift]＋[矢印キー]で");
    FldSetText("EDITMSG2", "シート全体を１mm単位でシフト");
    TestShootWindow(Reading(), "..\\edit.bmp");
    for (const auto &e : states)
        EXPECT_EQ(State(e.name), e.editing) << e.name;
    // In the editing state the registration field keeps its text; the first mark is still taken.
    int hmk = ShtOpenTable("TESK_HMK", "");
    ASSERT_GT(hmk, 0);
    EXPECT_EQ(
        db_exec(hmk, "insert into TESK_HMK (\"ＯＣＲコード\",\"コード\",\"Ｘ１\",\"Ｙ１\") values ('0001','02',40,50)"),
        0);
    db_close(hmk);
    ASSERT_EQ(OcrLoadRatioShift(2), 0);
    // The mark's position reaches g_reading even though the field's text, checked next, stays
    // unchanged.
    EXPECT_EQ(g_reading.firstMarkX, 40);
    EXPECT_EQ(Text("位置記憶"), "未登録");

    ShtLeaveEditMode();
    ScrSetCurrentSlot(ReadingSlot());
    for (const auto &e : states)
        EXPECT_EQ(State(e.name), e.reading) << e.name;
    // The same call now writes the field, since the reading state is back and the mark's row is
    // still stored: the text changes to 登録済み and the colour from 2 to 1.
    ASSERT_EQ(OcrLoadRatioShift(2), 0);
    EXPECT_EQ(Text("位置記憶"), "登録済み");
    EXPECT_EQ(TextColour("位置記憶"), 1);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxes().front().text;
}

TEST_F(OcrReadTest, ScannerSettingsModeMarksAndTwoSidedSheetsChangeTheTools)
{
    // Against the first test, LINESTYLE is 0 instead of 2 and スキャナ設定画面 1 instead of 2; 予備１ stays
    // 3. BRIGHT and OCRFORM, both enabled there, are hidden and disabled here.
    AddRecord("LINESTYLE,\"スキャナ設定画面\",\"予備１\"", "0,1,3");
    LoadRecord();
    OpenWindow();
    g_reading.readingMode = 2;
    ShtSetToolStates(1);
    EXPECT_EQ(State("BRIGHT"), HIDDEN);
    EXPECT_EQ(State("SCNTYPE"), ENABLED);
    EXPECT_EQ(State("OCRFORM"), DISABLED); // no marks
    ASSERT_EQ(OcrLoadRatioShift(1), 0);
    EXPECT_EQ(Text("位置記憶"), "(補正無効)");
    ShtSetToolStates(3);
    EXPECT_EQ(State("FLDIDOU"), ENABLED); // two-sided sheets move items between their sides
}

TEST_F(OcrReadTest, IndexItemsWithoutMasterReferenceHideTheInputTools)
{
    AddRecord("LINESTYLE", "2");
    LoadRecord();
    OpenWindow();
    int idx = ShtOpenTable("TESK_IDX", "");
    ASSERT_GT(idx, 0);
    // Four rows for four cases: 氏名 and 年齢 are on the sheet, 組 is not and so becomes the one
    // initial value, and the third row has no name and is not counted. That gives a count of 3,
    // with 年齢, the last row, as the key item.
    EXPECT_EQ(db_exec(idx,
                      "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"タイトル\",\"文字数\") "
                      "values ('0001','0001','氏名','',8),('0001','0002','組','クラス',2),"
                      "('0001','0003','',' ',0),('0001','0004','年齢','',3)"),
              0);
    db_close(idx);
    // The editing state was never entered; the call is made for its return to reading, after which
    // ShtIndex() and the tool states reflect the rows just inserted.
    ShtLeaveEditMode();
    ScrSetCurrentSlot(ReadingSlot());
    EXPECT_EQ(ShtIndex().count, 3);
    EXPECT_STREQ(ShtKeyItemName(), "年齢");
    EXPECT_EQ(ShtIndex().initialCount, 1);
    EXPECT_STREQ(ShtIndex().initial[0].title, "クラス");
    EXPECT_EQ(ShtIndex().incomplete, 2); // 氏名 and 年齢 lie on the sheet without a master
    EXPECT_EQ(State("CARDINP"), HIDDEN);
    EXPECT_EQ(State("LISTINP"), HIDDEN);
}

TEST_F(OcrReadTest, RulerStripsAreRepaintedAfterAScroll)
{
    AddRecord("\"用紙サイズ\"", "'Ａ３'");
    LoadRecord();
    OpenWindow();
    // Empties the update region, so that the rectangle read below comes from the ruler's
    // invalidation alone. The same is done before the vertical ruler, because GetUpdateRect
    // returns one rectangle around everything pending.
    UpdateWindow(Reading());
    g_reading.rulerOffsetX = 3;
    OcrInvalidateHorzRuler();
    RECT update;
    ASSERT_TRUE(GetUpdateRect(Reading(), &update, FALSE));
    // The bounds are one-sided: the strip must cover the whole band above the sheet from the
    // window's left edge, and may be larger.
    EXPECT_LE(update.left, 0);
    EXPECT_LE(update.top, OCR_SHEET_TOP - OCR_RULER_BAND);
    EXPECT_GE(update.bottom, OCR_SHEET_TOP);
    UpdateWindow(Reading());
    g_reading.rulerOffsetY = 2;
    OcrInvalidateVertRuler();
    ASSERT_TRUE(GetUpdateRect(Reading(), &update, FALSE));
    EXPECT_LE(update.left, OCR_SHEET_LEFT - OCR_RULER_BAND);
    EXPECT_GE(update.right, OCR_SHEET_LEFT);
    // The vertical strip may begin at most one pixel above the sheet's top, so the horizontal
    // ruler is not repainted with it.
    EXPECT_GE(update.top, OCR_SHEET_TOP - 1);
    UpdateWindow(Reading());
    // A paper without centimetres draws no ruler.
    g_reading.paper.widthCm = 0;
    EXPECT_EQ(OcrRulerCountX(Reading()), 0);
}

// ---- The viewer of the error log ----

bool WaitFor(const char *title, bool present)
{
    // At most 200 rounds of 50 ms, about ten seconds, for the window of exactly this title to
    // appear or, with present false, to go.
    for (int i = 0; i < 200; i++) {
        if ((FindWindowA(nullptr, title) != nullptr) == present)
            return true;
        Sleep(50);
    }
    return false;
}

TEST_F(OcrReadTest, TheViewerIsStartedWithItsPathQuotedAndClosedOnTheSecondPress)
{
    // The space in the folder's name makes the quotes necessary: without them the path would reach
    // the viewer as two arguments.
    std::string logs = folder + "\\ログ フォルダ";
    CreateDirectoryA(logs.c_str(), nullptr);
    std::string log = logs + "\\SHTDATA_ERR.LOG";
    // The toggle is told the viewer's window title, by which an open viewer can be recognised on
    // the second press.
    const char *title = "SHTDATA_ERR.LOG - ﾒﾓ帳";
    char command[MAX_PATH * 2];
    OcrViewerCommand(command, sizeof command, log.c_str());
    EXPECT_EQ(std::string(command), "NOTEPAD.EXE \"" + log + "\"");

    // A missing log: the message, nothing started.
    EXPECT_EQ(OcrToggleViewer(command, title, log.c_str()), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "“" + log + "”は作成されていません。");
    RecorderClear();

    // With the log in place the next call gets past the check for a missing file and really starts
    // a program.
    ASSERT_TRUE(TestWriteFile(log, "0001 エラー\r\n"));
    char stub[MAX_PATH];
    GetFullPathNameA((home + "\\viewer_stub.exe").c_str(), sizeof stub, stub, nullptr);
    // The stub's own path is quoted too, as the build folder may contain spaces.
    std::string stubCommand = std::string("\"") + stub + "\" \"" + log + "\"";
    EXPECT_EQ(OcrToggleViewer(stubCommand.c_str(), title, log.c_str()), 0) << Boxes();
    ASSERT_TRUE(WaitFor(title, true));
    // The command line recorded in the run folder shows that the quotes arrived at the started
    // program.
    EXPECT_NE(TestReadFile(folder + "\\viewer_cmdline.txt").find("\"" + log + "\""), std::string::npos);
    // The second press closes it, and starts no second one.
    EXPECT_EQ(OcrToggleViewer(stubCommand.c_str(), title, log.c_str()), 0);
    // The window must be gone before the next case, or that call would close it instead of trying
    // to start a program.
    EXPECT_TRUE(WaitFor(title, false));
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();

    // A program that cannot be started: its message and -1.
    EXPECT_EQ(OcrToggleViewer("NO_SUCH_VIEWER_XYZ.EXE x", title, log.c_str()), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("NO_SUCH_VIEWER_XYZ.EXE"), std::string::npos) << Boxes();
}

} // namespace
