// The menu window on the fixture menu MENU1 (data/screens/SCRTEST.sql): its buttons' commands reach the
// owner and the main window, Esc closes it; and a screenshot of one of NaloTerb's menus to look at.
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct Heard {
    HWND window;
    UINT message;
    WPARAM key;
    int command; // ScrLastKey at the time
};
static std::vector<Heard> s_heard;
static LRESULT CALLBACK MenOwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= SCRM_COMMAND && message <= SCRM_PRINTREQ)
        s_heard.push_back({window, message, wparam, ScrLastKey()});
    return DefWindowProcA(window, message, wparam, lparam);
}

class MenTest : public testing::Test
{
  protected:
    HWND main = nullptr, owner = nullptr;
    TestFixtureFolder fixture;
    void SetUp() override
    {
        RecorderClear();
        s_heard.clear();
        ASSERT_EQ(fixture.Open("men_run", SCREEN_DIR, {"SCRTEST.mdb", "NALOTERB.mdb", "FSCRTBL3.SPC"}), "");
        main = TestMainWindow("MenTestMain", MenOwnerProc);
        owner = TestMainWindow("MenTestOwner", MenOwnerProc);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        ShowWindow(main, SW_SHOWNA); // a shown main window leaves menus to the menu window
        FkeySetKeyboardKeys(12);
    }
    void TearDown() override
    {
        HWND men = ScrWindow(SCRW_MEN);
        if (men && ScrSlotOfWindow(men) >= 0)
            SendMessageA(men, SCRM_CLOSE, 0, 0);
        FkeySetKeyboardKeys(0);
        ScrShutdown();
        DestroyWindow(main);
        DestroyWindow(owner);
        fixture.Leave();
    }
    int Count(HWND window, UINT message, int command = -1)
    {
        int n = 0;
        for (const Heard &h : s_heard)
            n += h.window == window && h.message == message && h.key == 10 && (command < 0 || h.command == command);
        return n;
    }
    // Presses the menu's button as a click would.
    void Press(const char *name)
    {
        int slot = ScrSlotOfWindow(ScrWindow(SCRW_MEN));
        ASSERT_GE(slot, 0);
        ASSERT_EQ(CtlActivate(CtlIndexInSlot(slot, name)), 0) << name;
    }
};

TEST_F(MenTest, CommandsReachTheOwnerAndEscClosesTheMenu)
{
    ASSERT_EQ(ScrOpenByNameAt("", "SCRTEST", "MENU1", -1, -1, "", 0, 0, owner), 0);
    HWND men = ScrWindow(SCRW_MEN);
    int slot = ScrSlotOfWindow(men);
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(IsWindowVisible(men));
    EXPECT_EQ(Count(owner, SCRM_OPENED), 1);
    EXPECT_EQ(Count(main, SCRM_OPENED), 1);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(ScrSlotAt(slot)->rowSelectMode, 0);

    Press("BTN1");
    EXPECT_EQ(Count(owner, SCRM_NOTIFY, 1), 1);
    EXPECT_EQ(Count(main, SCRM_NOTIFY, 1), 1);
    EXPECT_GE(ScrSlotOfWindow(men), 0); // the menu stays open for its owner's work
    SendMessageA(men, SCRM_CHANGED, 0, 0);
    EXPECT_EQ(Count(owner, SCRM_NOTIFY), 2);
    SendMessageA(men, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Count(main, SCRM_RBUTTON), 1);
    EXPECT_EQ(Count(owner, SCRM_RBUTTON), 0);

    Press("BTN2");                                // return code 100: the menu's close
    EXPECT_EQ(Count(owner, SCRM_NOTIFY, 100), 1); // told before it closes
    EXPECT_LT(ScrSlotOfWindow(men), 0);
    EXPECT_FALSE(IsWindowVisible(men));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Count(owner, SCRM_CLOSED), 1);
    EXPECT_EQ(Count(main, SCRM_CLOSED), 1);
    EXPECT_EQ(ScrSlotAt(slot)->state, SCR_SLOT_FREE);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// NaloTerb's survey menu shown by the menu window.
TEST_F(MenTest, MenuScreenshot)
{
    ASSERT_EQ(ScrOpenByNameAt("", "NALOTERB", "GRAPH-MENU1", -1, -1, "", 0, 0, owner), 0);
    HWND men = ScrWindow(SCRW_MEN);
    UpdateWindow(men);
    std::string path = fixture.Home() + "\\men_menu.bmp";
    EXPECT_TRUE(TestShootWindow(men, path.c_str()));
}
