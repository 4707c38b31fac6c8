// Row selection on a real list screen (data/screens/INPUT.sql, ROWS): rows from the list's cells, Up and Down
// through the edit box, Enter choosing the row on its release, and the keys disabled meanwhile.
#include "framework/controls/fld.h"
#include "framework/input/scr_row.h"
#include "framework/controls/ctl.h"
#include "tests/framework/input_fixture.h"

class RowSelTest : public CtlFocusTest
{
  protected:
    RowSelTest() { screen = "ROWS"; }
    // The state of the key-bar button of a return code, -1 when the bar has none.
    int KeyState(int code)
    {
        int index = CtlFindByCode(code);
        return index >= 0 ? CtlAt(index)->state : -1;
    }
};

TEST_F(RowSelTest, KeysMoveTheRowAndReport)
{
    ScrSlot &s = *ScrSlotAt(slot);
    ASSERT_EQ(ScrSetRowMode(1), 1);
    ASSERT_EQ(ScrRowCount(), 8);
    EXPECT_FALSE(IsWindowVisible(Edit()));
    s.commandWindow = main;
    Press(VK_DOWN);
    EXPECT_EQ(ScrCurrentRow(), 2);
    EXPECT_EQ(ScrLastRow(), 1);
    Press(VK_DOWN, 1); // with Shift held nothing moves and nothing is sent
    EXPECT_EQ(ScrCurrentRow(), 2);
    Press(VK_UP);
    Press(VK_UP); // row 1 stays, and still reports
    EXPECT_EQ(ScrCurrentRow(), 1);
    for (int i = 0; i < 9; i++)
        Press(VK_DOWN); // the last row stays
    EXPECT_EQ(ScrCurrentRow(), 8);
    ASSERT_EQ(s_commands.size(), 12u);
    EXPECT_EQ(s_commands[0].first, 140u);
    EXPECT_EQ(s_commands[1].first, 138u);
    EXPECT_EQ(s_commands.back().first, 140u);
    // Enter chooses the row on its release.
    SendMessageA(Edit(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(s_commands.size(), 12u);
    SendMessageA(Edit(), WM_KEYUP, VK_RETURN, 0);
    ASSERT_EQ(s_commands.size(), 13u);
    EXPECT_EQ(s_commands.back().first, 13u);
    EXPECT_EQ(s_commands.back().second, 8);
    // Typed characters go nowhere while rows are selected.
    SendMessageA(Edit(), WM_CHAR, 'x', 0);
    EXPECT_EQ(CtlIsChanged(), 0);
}

TEST_F(RowSelTest, KeysOfTheBarFollowTheMode)
{
    // F5 to F7 and F11 are disabled while rows are selected; afterwards each has its state of before
    // (a key the screen itself disabled stays disabled).
    const int codes[] = {VK_F5, VK_F6, VK_F7, VK_F11};
    int before[4];
    for (int k = 0; k < 4; k++) {
        before[k] = KeyState(codes[k]);
        ASSERT_GE(before[k], 0) << codes[k];
    }
    ScrSetRowMode(1);
    for (int code : codes)
        EXPECT_EQ(KeyState(code), CTL_DISABLED) << code;
    ScrSetRowMode(0);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(KeyState(codes[k]), before[k]) << codes[k];
    EXPECT_EQ(ScrRowCount(), 0);
    EXPECT_TRUE(IsWindowVisible(Edit()));
    // Mode 2 answers no clicks; the checked switch refuses in layout-edit mode.
    ScrSetRowMode(2);
    EXPECT_EQ(ScrRowPick(), 0);
    ScrSetRowMode(0);
    ScrSlotAt(slot)->layoutEdit = true;
    EXPECT_EQ(ScrSetRowModeChecked(1), 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "スクリーン編集モードです。");
    ScrSlotAt(slot)->layoutEdit = false;
}

TEST_F(RowSelTest, AScreenClosedInRowModeLeavesNoMarkOnTheNextOnesKeys)
{
    ScrSetRowMode(1);
    ScrClose(slot);
    ASSERT_EQ(ScrOpenByName("", "INPUT", screen, -1, -1, ""), 0);
    slot = ScrCurrentSlot();
    // The new screen disables F5 itself; a row mode on and off must leave it so.
    CtlAt(CtlFindByCode(VK_F5))->state = CTL_DISABLED;
    int f11 = KeyState(VK_F11);
    ScrSetRowMode(1);
    ScrSetRowMode(0);
    EXPECT_EQ(KeyState(VK_F5), CTL_DISABLED);
    EXPECT_EQ(KeyState(VK_F11), f11);
}
