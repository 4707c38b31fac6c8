// Clicks on a real screen (data/screens/INPUT.sql, INP3) sent as button messages at control rectangles:
// choices, click cycles, the focus by click and buttons activated on release.
#include "framework/input/ctl_mouse.h"
#include "framework/controls/fld.h"
#include "tests/framework/input_fixture.h"

class CtlMouseTest : public CtlFocusTest
{
  protected:
    CtlMouseTest() { screen = "INP3"; }
    void SetUp() override
    {
        CtlFocusTest::SetUp();
        ScrSlotAt(slot)->commandWindow = main;
    }
    HWND Win() { return ScrSlotAt(slot)->window; }
    void Down(int x, int y) { SendMessageA(Win(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Up(int x, int y) { SendMessageA(Win(), WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void Click(int x, int y)
    {
        Down(x, y);
        Up(x, y);
    }
    // The middle of item k (1-based) of a choice group, as the group stacks its items.
    POINT Item(const CtlEntry &e, int k)
    {
        int n = e.decimals;
        bool caption = e.caption[0] != '\0';
        int p = e.height / (caption ? n + 2 : n + 1);
        int y = caption ? e.y + p / 2 + 4 + p + (k - 1) * p + e.charSize : e.y + k * p;
        return {e.x + 3 * e.charSize, y};
    }
    void ClickItem(const char *name, int k)
    {
        POINT p = Item(E(name), k);
        Click(p.x, p.y);
    }
    void ClickCentre(const char *name)
    {
        const CtlEntry &e = E(name);
        Click(e.x + e.width / 2, e.y + e.height / 2);
    }
};

TEST_F(CtlMouseTest, ChoicesToggleAndReport)
{
    ClickItem("CHK", 2);
    EXPECT_STREQ(E("CHK").value, "010");
    ClickItem("CHK", 3);
    ClickItem("CHK", 2);
    EXPECT_STREQ(E("CHK").value, "001");
    ClickItem("RAD", 3);
    EXPECT_STREQ(E("RAD").value, "3");
    ASSERT_EQ(s_commands.size(), 4u);
    EXPECT_EQ(s_commands[0].first, 21u);
    EXPECT_EQ(s_commands[3].first, 22u);
    // A disabled item ("^") and a click between two items change nothing and report nothing.
    StrCopy(E("RAD").join, sizeof E("RAD").join, "a^c");
    ClickItem("RAD", 2);
    POINT p1 = Item(E("RAD"), 1), p2 = Item(E("RAD"), 2);
    Click(p1.x, (p1.y + p2.y) / 2);
    EXPECT_STREQ(E("RAD").value, "3");
    EXPECT_EQ(s_commands.size(), 4u);
    EXPECT_NE(CtlGetCurrent(), Idx("RAD")); // a choice never takes the focus
}

TEST_F(CtlMouseTest, ClickCycleStepsByItsKind)
{
    const char *steps[] = {"2", "1", "0", "2"}; // kind 20
    for (const char *step : steps) {
        ClickCentre("CYC");
        EXPECT_STREQ(E("CYC").value, step);
    }
    EXPECT_EQ(CtlIsChanged(), 1);
    ASSERT_FALSE(s_commands.empty());
    EXPECT_EQ(s_commands.back().first, 150u);
}

TEST_F(CtlMouseTest, ClicksFocusFieldsAndReleasesActivateButtons)
{
    ScrSlotAt(slot)->inputMode = 3;
    ClickCentre("TXT");
    EXPECT_EQ(CtlGetCurrent(), Idx("TXT"));
    EXPECT_EQ(ScrSlotAt(slot)->inputMode, 1); // a click on a field switches to field input
    EXPECT_EQ(CtlFind(slot, "/MPOS"), Idx("TXT"));
    // Pressed on one button and released over another: the second is activated.
    const CtlEntry &go = E("GO"), &stop = E("STOP");
    Down(go.x + 2, go.y + 2);
    EXPECT_EQ(CtlIsPressed(), 1);
    Up(stop.x + 2, stop.y + 2);
    ASSERT_EQ(s_commands.size(), 1u);
    EXPECT_EQ(s_commands[0].first, 6u);
    // A release over a field or empty paper activates nothing; a disabled button answers -3.
    Down(go.x + 2, go.y + 2);
    Up(E("TXT").x + 2, E("TXT").y + 2);
    Up(1, ScrSlotAt(slot)->clientHeight - 1);
    EXPECT_EQ(s_commands.size(), 1u);
    E("GO").state = CTL_DISABLED;
    ScrSetPointer(Win(), go.x + 2, go.y + 2);
    EXPECT_EQ(ScrLButtonDown(), -3);
    EXPECT_EQ(CtlActivate(Idx("GO")), -3);
    EXPECT_EQ(s_commands.size(), 1u);
}

// The sheet window's press: a choice counts without the x test and the "^" of the join text, and a
// click-cycle kind that sheets do not know toggles between 1 and 0.
TEST_F(CtlMouseTest, TheSheetPressKnowsFewerRules)
{
    StrCopy(E("RAD").join, sizeof E("RAD").join, "a^c");
    POINT p = Item(E("RAD"), 2);
    ScrSetPointer(Win(), E("RAD").x + 1, p.y);
    EXPECT_EQ(ScrLButtonDownSheet(1), Idx("RAD"));
    EXPECT_STREQ(E("RAD").value, "2");
    const CtlEntry &cyc = E("CYC");
    for (const char *step : {"1", "0", "1"}) {
        ScrSetPointer(Win(), cyc.x + cyc.width / 2, cyc.y + cyc.height / 2);
        ScrLButtonDownSheet(1);
        EXPECT_STREQ(E("CYC").value, step);
    }
}

// The entry screen of the keyboard tests (INP1), clicked from field to field.
class CtlClickEntryTest : public CtlMouseTest
{
  protected:
    CtlClickEntryTest() { screen = "INP1"; }
};

// A click that moves the focus leaves the field as Tab does: the typed text is kept, and a refused value
// keeps the focus with its message.
TEST_F(CtlClickEntryTest, AClickIntoAnotherFieldCommitsTheTypedText)
{
    FldSetFocus("B");
    SetWindowTextA(Edit(), "abc");
    ClickCentre("D");
    EXPECT_EQ(CtlGetCurrent(), Idx("D"));
    char text[64] = "";
    FldGetText("B", text, sizeof text);
    EXPECT_STREQ(text, "abc");
    SetWindowTextA(Edit(), "全角");
    ClickCentre("C");
    FldGetText("D", text, sizeof text);
    EXPECT_STREQ(text, "全角");
    SetWindowTextA(Edit(), "1.5");
    ClickCentre("B");
    EXPECT_DOUBLE_EQ(FldGetDouble("C"), 1.5);
    EXPECT_EQ(EditText(), "abc"); // the edit box shows the field clicked into
    EXPECT_TRUE(RecorderBoxes().empty());

    E("A").minValue = 10, E("A").maxValue = 99;
    E("A").edit = 'L';
    FldSetFocus("A");
    SetWindowTextA(Edit(), "5");
    ClickCentre("B");
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "“10”未満の値は入力できません。[5]");
    EXPECT_EQ(CtlGetCurrent(), Idx("A"));
    EXPECT_STREQ(E("A").value, "10");
    // Accepted on the next click.
    RecorderClear();
    SetWindowTextA(Edit(), "42");
    ClickCentre("B");
    EXPECT_EQ(CtlGetCurrent(), Idx("B"));
    EXPECT_EQ(FldGetInt("A"), 42);
    EXPECT_TRUE(RecorderBoxes().empty());
}
