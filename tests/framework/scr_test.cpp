// Framework start-up, screen slots and shutdown, with real windows under X.
#include "common/sys_limits.h"
#include "framework/screen/scr.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/sheet/sht_state.h"
#include "tests/framework/img_fixtures.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

// The test's main window: records the framework's notifications.
static std::vector<std::pair<UINT, WPARAM>> s_mainHeard;
static LRESULT CALLBACK TestMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= SCRM_COMMAND && message <= SCRM_PRINTREQ)
        s_mainHeard.push_back({message, wparam});
    return DefWindowProcA(window, message, wparam, lparam);
}

static HWND MakeMain() { return TestMainWindow("ScrTestMain", TestMainProc); }

static std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

static RECT RectOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

// Start-up in a folder of its own (its OCR.INI, FSCRTBL files and pictures); shutdown afterwards.
class ScrTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(fixture.Open("scr_run", "", {}), "");
        main = MakeMain();
        s_mainHeard.clear();
    }
    void TearDown() override
    {
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
    }
};

TEST_F(ScrTest, StartupCreatesEveryWindowAndShutdownLeavesNone)
{
    TestWriteFile("FSCRTBL3.SPC", "");
    TestWriteFile("FSCRTBL2.SPC", "");
    OcrRegister(); // the windows and reaches of the subsystems above the framework
    ASSERT_EQ(ScrStartup(main), 0);
    EXPECT_STREQ(ScrLayoutFile(), "FSCRTBL3.SPC");
    EXPECT_EQ(ScrLayoutFlag(), 1);

    const char *classes[SCRW_COUNT] = {"Men",    "Sel",      "Lst",       "Prn",       "Fom",    "Sup",
                                       "Ctr",    "JobWin",   "Sch",       "DOVI_READ", "Ocr",    "Def",
                                       "ScrSet", "PrnSheet", "WITHFRAME", "WITHIMAGE", "CsvInp", "Medit",
                                       "Hosei",  "Pln",      "Messgwnd",  "Clip",      "Cad"};
    std::vector<HWND> windows;
    for (int id = 0; id < SCRW_COUNT; id++) {
        HWND w = ScrWindow((ScrWindowId)id);
        ASSERT_NE(w, nullptr) << classes[id];
        EXPECT_EQ(ClassOf(w), classes[id]);
        bool shown = id == SCRW_SEL || id == SCRW_FOM; // zero-size, but visible
        EXPECT_EQ((GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0, shown) << classes[id];
        windows.push_back(w);
    }
    EXPECT_EQ(GetParent(ScrWindow(SCRW_SEL)), main);
    char title[32] = "";
    GetWindowTextA(ScrWindow(SCRW_PRN), title, sizeof title);
    EXPECT_STREQ(title, "印刷設定");
    EXPECT_NE(g_ikModules[0], nullptr); // the kit came from the program's folder
    EXPECT_NE(g_ikModules[2], nullptr); // the folder-fed scanner binds from the same folder
    for (int slot = 0; slot < SCR_SLOTS; slot++)
        EXPECT_EQ(ScrSlotAt(slot)->state, SCR_SLOT_FREE);
    EXPECT_EQ(ScrSlotAt(SCR_SLOTS), nullptr);

    char exe[MAX_PATH], folder[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    GetCurrentDirectoryA(sizeof folder, folder);
    EXPECT_EQ(std::string(ScrMemName()), std::string(folder) + "\\framework_scr_test.MEM");
    EXPECT_STREQ(ScrWorkFolder(), folder); // not one of the programs that work on a local copy
    EXPECT_TRUE(RecorderBoxes().empty());

    ScrShutdown();
    for (size_t i = 0; i < windows.size(); i++)
        EXPECT_FALSE(IsWindow(windows[i])) << classes[i];
    for (int id = 0; id < SCRW_COUNT; id++)
        EXPECT_EQ(ScrWindow((ScrWindowId)id), nullptr);
    for (HMODULE module : g_ikModules)
        EXPECT_EQ(module, nullptr);
    EXPECT_EQ(GetModuleHandleA("IK7COM.DLL"), nullptr);
    ScrShutdown(); // twice is harmless
}

TEST_F(ScrTest, LayoutFileDefaultsToTheOlderOne)
{
    OcrRegister(); // the windows and reaches of the subsystems above the framework
    ScrStartup(main);
    EXPECT_STREQ(ScrLayoutFile(), "FSCRTBL2.SPC");
    EXPECT_EQ(ScrLayoutFlag(), 0);
}

TEST(ScrDisplay, ClassesByScreenWidth)
{
    struct {
        int width, displayClass;
    } cases[] = {{600, 1}, {640, 1}, {641, 6}, {800, 2}, {801, 6}, {1024, 3}, {1280, 4}, {1600, 5}, {1920, 6}};
    for (auto c : cases)
        EXPECT_EQ(ScrDisplayClassFor(c.width), c.displayClass) << c.width;
    int version = SysWinVersion();
    EXPECT_GE(version, 1);
    EXPECT_LE(version, 10);
}

static ScrOpenArgs Args(ScrWindowId id, int x, int y, int width, int height, int key)
{
    return ScrOpenArgs{ScrWindow(id), x, y, width, height, 0, key, 2, 2, -1, "画面"};
}

// Writes what the screen shows into a BMP, to be looked at.
static void Screenshot(const char *path) { TestShootWindow(GetDesktopWindow(), path); }

TEST_F(ScrTest, ScreensArePlacedInSlotsMadeCurrentAndClosedInOrder)
{
    Picture picture;
    for (int row = 0; row < 120; row++)
        picture.push_back(std::string(100, row < 60 ? 'r' : 'b') + std::string(100, row < 60 ? 'g' : '.'));
    ASSERT_TRUE(TestWriteFile("BACK.BMP", BmpColour(picture)));
    OcrRegister(); // the windows and reaches of the subsystems above the framework
    ScrStartup(main);
    int sw = ScrScreenWidth(), caption = GetSystemMetrics(SM_CYCAPTION);
    int grow = caption > 19 ? caption - 19 : 0;

    // Slot 0: centred; its picture gives the size (page code 12).
    int slot = ScrFreeSlot();
    ASSERT_EQ(slot, 0);
    snprintf(ScrSlotAt(slot)->formFile, SCR_FORMFILE_SIZE, "BACK.BMP");
    ScrSlotAt(slot)->pageCode = 12;
    ASSERT_EQ(ScrOpen(Args(SCRW_MEN, SCR_CENTRE, 100, 0, 0, 11)), 0);
    RECT r = RectOf(ScrWindow(SCRW_MEN));
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 120 + grow);
    EXPECT_EQ(r.left, (sw - 200) / 2);
    EXPECT_NE(ScrSlotAt(0)->background, 0);
    EXPECT_STREQ(ScrSlotAt(0)->formFile, "");
    EXPECT_EQ(ScrCurrentSlot(), 0);
    EXPECT_TRUE(IsWindowVisible(ScrWindow(SCRW_MEN)));

    // Slot 1: at the right edge; slot 2: full width.
    ASSERT_EQ(ScrOpen(Args(SCRW_LST, SCR_RIGHT_EDGE, 200, 300, 200, 12)), 0);
    r = RectOf(ScrWindow(SCRW_LST));
    EXPECT_EQ(r.left, sw - 300 - 2);
    EXPECT_EQ(r.bottom - r.top, 200 + grow);
    EXPECT_EQ(ScrCurrentSlot(), 1);
    char title[32] = "";
    GetWindowTextA(ScrWindow(SCRW_LST), title, sizeof title);
    EXPECT_STREQ(title, "画面");
    Screenshot("..\\two_screens.bmp"); // kept beside the test folder, to be looked at

    ASSERT_EQ(ScrOpen(Args(SCRW_SUP, SCR_CENTRE, 0, SCR_FULL, 150, 13)), 0);
    r = RectOf(ScrWindow(SCRW_SUP));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right - r.left, sw);
    EXPECT_EQ(ScrCurrentSlot(), 2);
    EXPECT_EQ(ScrSlotByKey(12), 1);
    EXPECT_EQ(ScrSlotOfWindow(ScrWindow(SCRW_SUP)), 2);

    // The main window heard BEFOREOPEN and SHOWN with each caller key; the screens got SCRM_OPEN.
    std::vector<std::pair<UINT, WPARAM>> expected = {{SCRM_BEFOREOPEN, 11}, {SCRM_SHOWN, 11},
                                                     {SCRM_BEFOREOPEN, 12}, {SCRM_SHOWN, 12},
                                                     {SCRM_BEFOREOPEN, 13}, {SCRM_SHOWN, 13}};
    EXPECT_EQ(s_mainHeard, expected);

    // Slots 3 and 4; a sixth screen is refused and no slot beyond the five is touched.
    ASSERT_EQ(ScrOpen(Args(SCRW_CTR, 10, 10, 100, 100, 14)), 0);
    ASSERT_EQ(ScrOpen(Args(SCRW_JOBWIN, 20, 20, 100, 100, 15)), 0);
    EXPECT_EQ(ScrFreeSlot(), -1);
    RecorderClear();
    EXPECT_EQ(ScrOpen(Args(SCRW_SCH, 30, 30, 100, 100, 16)), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].caption, "Control");
    EXPECT_FALSE(IsWindowVisible(ScrWindow(SCRW_SCH)));
    EXPECT_EQ(ScrSlotByKey(16), -1);

    // Closing slot 3 while 1, 2 and 4 are open makes the highest open slot current.
    ScrClose(3);
    EXPECT_EQ(ScrCurrentSlot(), 4);
    EXPECT_EQ(ScrSlotAt(3)->state, SCR_SLOT_FREE);
    EXPECT_FALSE(IsWindowVisible(ScrWindow(SCRW_CTR)));
    SendMessageA(ScrWindow(SCRW_JOBWIN), WM_CLOSE, 0, 0); // a window's close ends its screen
    EXPECT_EQ(ScrCurrentSlot(), 2);
    SendMessageA(ScrWindow(SCRW_SUP), SCRM_CLOSE, 0, 0);
    EXPECT_EQ(ScrCurrentSlot(), 1);
    ScrClose(1);
    EXPECT_EQ(ScrCurrentSlot(), 0);
    ScrClose(0);
    EXPECT_EQ(ScrCurrentSlot(), 0);
    EXPECT_EQ(ScrFreeSlot(), 0);
}

TEST_F(ScrTest, FailedOpensReportAndKeepNoSlot)
{
    OcrRegister(); // the windows and reaches of the subsystems above the framework
    ScrStartup(main);
    ScrOpenArgs none = Args(SCRW_MEN, 0, 0, 100, 100, 1);
    none.window = nullptr;
    EXPECT_EQ(ScrOpen(none), -1);

    // A slot-0 window that is already visible: "err ShowWindow()", and the slot is free again.
    ShowWindow(ScrWindow(SCRW_LST), SW_SHOW);
    EXPECT_EQ(ScrOpen(Args(SCRW_LST, 0, 0, 100, 100, 2)), -1);
    EXPECT_EQ(ScrFreeSlot(), 0);
    EXPECT_EQ(ScrSlotAt(0)->cursorBars[0], nullptr);
    ShowWindow(ScrWindow(SCRW_LST), SW_HIDE);

    // In slot 1 the same gives the already-open message.
    ASSERT_EQ(ScrOpen(Args(SCRW_MEN, 0, 0, 100, 100, 3)), 0);
    ShowWindow(ScrWindow(SCRW_SUP), SW_SHOW);
    EXPECT_EQ(ScrOpen(Args(SCRW_SUP, 0, 0, 100, 100, 4)), -1);
    EXPECT_EQ(ScrFreeSlot(), 1);

    auto &boxes = RecorderBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "ウインドウハンドルエラーです。(0)");
    EXPECT_EQ(boxes[1].text, "err ShowWindow()");
    EXPECT_EQ(boxes[2].text, "ウインドウはオープン済みです。(1)");
    for (auto &box : boxes) {
        EXPECT_EQ(box.kind, MSG_ERROR);
        EXPECT_EQ(box.caption, "Control");
    }
}

TEST_F(ScrTest, SheetAndImageViewFollowTheSheetGeometry)
{
    OcrRegister(); // the windows and reaches of the subsystems above the framework
    ScrStartup(main);
    ShtSetGeometry(ShtWindowGeometry{50, 60, 400, 300, 0, 0, 120, 80, 25, 8, 0});
    int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CXHSCROLL);

    // Content wider than the page: room for the horizontal bar below it.
    ASSERT_EQ(ScrPlaceSheet(-1, 800, 200, 21, 0), 0);
    HWND sheet = ScrWindow(SCRW_OCR);
    RECT r = RectOf(sheet);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300 + vbar);
    int slot = ScrSlotOfWindow(sheet);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(ScrCurrentSlot(), 0);
    EXPECT_EQ(ScrSlotAt(0)->contentWidth, 800);
    EXPECT_EQ(ScrSlotAt(0)->inputMode, 1);

    // Placing again in its slot only resizes: content taller than the page.
    ASSERT_EQ(ScrPlaceSheet(slot, 300, 600, 21, 0), 0);
    r = RectOf(sheet);
    EXPECT_EQ(r.right - r.left, 400 + hbar);
    EXPECT_EQ(r.bottom - r.top, 300);
    EXPECT_EQ(ScrFreeSlot(), 1);

    // The image view takes a slot of its own but never becomes a slot's window.
    ASSERT_EQ(ScrOpenImageView(100, 50, 22), 0);
    HWND view = ScrWindow(SCRW_WITHIMAGE);
    r = RectOf(view);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 80);
    EXPECT_EQ(ScrSlotAt(1)->window, nullptr);
    EXPECT_EQ(ScrSlotAt(1)->commandWindow, view);
    EXPECT_EQ(ScrCurrentSlot(), 1);
    EXPECT_TRUE(RecorderBoxes().empty());

    ShtSetRefBox(RECT{10, 20, 30, 40});
    struct {
        int x, y, inside;
    } points[] = {{10, 20, 1}, {30, 40, 1}, {20, 30, 1}, {9, 30, 0}, {31, 30, 0}, {20, 41, 0}};
    for (auto p : points)
        EXPECT_EQ(ScrPointInRefBox(p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST_F(ScrTest, RelvanCreatesNineWindowsAndNarrowsTheListBand)
{
    struct {
        bool relvan;
        int band;
    } cases[] = {{false, 2 * 8 + 6 * 8}, {true, 2 * 8 + 4 * 8}};
    for (auto c : cases) {
        ScrSetRelvan(c.relvan);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ScrStartup(main);
        EXPECT_NE(ScrWindow(SCRW_SCH), nullptr);
        EXPECT_EQ(ScrWindow(SCRW_OCR) == nullptr, c.relvan);
        EXPECT_EQ(ScrWindow(SCRW_CAD) == nullptr, c.relvan);
        ScrSlotAt(ScrFreeSlot())->kind = SCR_KIND_LIST;
        ASSERT_EQ(ScrOpen(Args(SCRW_LST, 0, 0, 200, 100, 1)), 0);
        EXPECT_EQ(ScrSlotAt(0)->topBand, c.band) << c.relvan;
        EXPECT_EQ(ScrSlotAt(0)->leftMargin, 8);
        ScrClose(0);
        ScrShutdown();
    }
    ScrSetRelvan(false);
}
