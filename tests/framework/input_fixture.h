// The screens of the input tests (data/screens/INPUT.sql) opened under X, with a main window that records
// the commands it receives.
#pragma once
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline std::vector<std::pair<WPARAM, LPARAM>> s_commands;
inline LRESULT CALLBACK FocusMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_COMMAND)
        s_commands.push_back({wparam, lparam});
    return DefWindowProcA(window, message, wparam, lparam);
}

class CtlFocusTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    int slot = -1;
    const char *screen = "INP1";
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(fixture.Open("ctl_focus_run", SCREEN_DIR, {"INPUT.mdb", "FSCRTBL3.SPC"}), "");
        const std::string &folder = fixture.Path();
        ASSERT_TRUE(TestWriteListTable(folder));
        main = TestMainWindow("CtlFocusTestMain", FocusMainProc);
        s_commands.clear();
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str()); // the lists' table DATA lives beside the screens
        FkeySetKeyboardKeys(12);
        ASSERT_EQ(ScrOpenByName("", "INPUT", screen, -1, -1, ""), 0);
        slot = ScrCurrentSlot();
        ASSERT_GE(slot, 0);
        ASSERT_NE(ScrSlotAt(slot)->window, nullptr);
    }
    void TearDown() override
    {
        FkeySetKeyboardKeys(0);
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
    }
    int Idx(const char *name) { return CtlIndexInSlot(slot, name); }
    CtlEntry &E(const char *name) { return *CtlAt(Idx(name)); }
    HWND Edit() { return ScrSlotAt(slot)->editBox; }
    std::string EditText()
    {
        char text[256] = "";
        GetWindowTextA(Edit(), text, sizeof text);
        return text;
    }
    // A key pressed and released in the edit box, with Shift held when asked.
    void Press(int key, int shift = 0)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(Edit(), WM_KEYDOWN, (WPARAM)key, 0);
        SendMessageA(Edit(), WM_KEYUP, (WPARAM)key, 0);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    // A navigation key as the edit box reports it: target computed, command sent, commit by default.
    int Key(int key, int shift = 0)
    {
        CtlSetKey(key);
        CtlSetModifiers(shift, 0);
        int moved = CtlNavigate();
        if (moved) {
            CtlSetNavPending(1);
            SendMessageA(ScrSlotAt(slot)->commandWindow, SCRM_COMMAND, (WPARAM)key, CtlIsChanged());
        }
        CtlSetModifiers(0, 0);
        return moved;
    }
};
