// Scroll bars of a real screen (data/screens/INPUT.sql, INP1) and of a bar control: maxima from the extent,
// steps that stop at the ends, snapping to whole steps, and a bar control that scrolls nothing.
#include "framework/input/scr_bar.h"
#include "tests/framework/input_fixture.h"

class ScrBarTest : public CtlFocusTest
{
  protected:
    HWND Win() { return ScrSlotAt(slot)->window; }
};

TEST_F(ScrBarTest, MaximaFollowTheExtent)
{
    EXPECT_EQ(ScrBarSetH(Win(), slot, SB_HORZ, 1500, 1280), 220);
    int low = -1, high = -1;
    GetScrollRange(Win(), SB_HORZ, &low, &high);
    EXPECT_EQ(high, 220);
    EXPECT_EQ(ScrBarMax(slot, 0), 220);
    EXPECT_EQ(ScrBarSetH(Win(), slot, SB_HORZ, 1000, 1280), 0);
    EXPECT_EQ(ScrBarMax(slot, 0), 0);
}

TEST_F(ScrBarTest, StepsStopAtTheEndsAndMoveTheSlot)
{
    ScrSlot &s = *ScrSlotAt(slot);
    ScrBarSetH(Win(), slot, SB_HORZ, 1500, 1280);
    struct Case {
        int from, code, to;
    } cases[] = {
        {210, SB_LINERIGHT, 220}, // only 10 left to the end
        {10, SB_LINELEFT, 0},     {0, SB_LINELEFT, 0},
        {100, SB_LINERIGHT, 125}, {100, SB_THUMBTRACK, 100}, // tracking keeps the position
    };
    for (const Case &c : cases) {
        s.scrollX = c.from;
        // A line divisor of -1 makes the extent argument the line step: 25 pixels.
        EXPECT_EQ(ScrBarOnHScroll(Win(), slot, SB_HORZ, c.code, 25, -1, 0, 0, 0), c.to) << c.from << " " << c.code;
        EXPECT_EQ(s.scrollX, c.to);
    }
    // Snapping to whole steps of 25: 60 goes down to 50, 63 up to 75.
    s.scrollX = 0;
    EXPECT_EQ(ScrBarOnHScrollSnap(Win(), slot, SB_HORZ, MAKEWPARAM(SB_THUMBPOSITION, 60), 25, -1, 0, 0, 0), 50);
    s.scrollX = 0;
    EXPECT_EQ(ScrBarOnHScrollSnap(Win(), slot, SB_HORZ, MAKEWPARAM(SB_THUMBPOSITION, 63), 25, -1, 0, 0, 0), 75);
    // Vertical scrolling by code: to the end and back to the start.
    ScrBarSetV(Win(), slot, SB_VERT, 2000, 1000);
    s.scrollY = 0;
    EXPECT_EQ(ScrBarScrollV(Win(), slot, SB_VERT, 7, 0, 0, 0, 0), 1000);
    EXPECT_EQ(s.scrollY, 1000);
    EXPECT_EQ(ScrBarScrollV(Win(), slot, SB_VERT, 11, 0, 0, 0, 0), 0);
}

TEST_F(ScrBarTest, BarControlMovesOnlyItsThumb)
{
    ScrSlot &s = *ScrSlotAt(slot);
    HWND bar = CreateWindowA("SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 100, 16, Win(), nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(bar);
    ScrBarSetH(bar, -1, SB_CTL, 200, 100);
    s.scrollX = 0;
    SendMessageA(Win(), WM_HSCROLL, SB_LINERIGHT, (LPARAM)bar); // a tenth of the range
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
    EXPECT_EQ(s.scrollX, 0);
    DestroyWindow(bar);
}
