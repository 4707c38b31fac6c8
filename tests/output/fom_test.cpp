// The preview page window: its outline, and scrolling that asks the opener to draw the preview again.
#include "tests/output/out_fixture.h"

class FomTest : public OutTest
{
  protected:
    void SetUp() override
    {
        OutTest::SetUp();
        g_prnGeometry = {200, 400, 10, 150, 200, 0, 0, 0};
        SetWindowPos(fom, nullptr, 0, 0, 300, 300, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        SetScrollRange(fom, SB_VERT, 0, 400, TRUE);
        SetScrollRange(fom, SB_HORZ, 0, 200, TRUE);
    }
    // Red pixels down the page's left edge, as painted.
    int RedOnLeftEdge()
    {
        InvalidateRect(fom, nullptr, TRUE);
        UpdateWindow(fom);
        HDC dc = GetDC(fom);
        int red = 0;
        for (int y = 20; y < 200; y++)
            red += GetPixel(dc, 10, y) == RGB(255, 0, 0);
        ReleaseDC(fom, dc);
        return red;
    }
};

TEST_F(FomTest, ThePageOutlineIsDottedExceptForPostcards)
{
    EXPECT_GT(RedOnLeftEdge(), 20);
    EXPECT_LT(RedOnLeftEdge(), 180);
    g_out.paper = 8;
    EXPECT_EQ(RedOnLeftEdge(), 0);
}

TEST_F(FomTest, ScrollingMovesThePreviewAndAsksForItOnce)
{
    SendMessageA(fom, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(g_out.previewY, 40);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].message, (UINT)SCRM_PREVIEW);
    EXPECT_EQ(Notices()[0].wparam, 7u);
    SendMessageA(fom, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(g_out.previewY, 80);
    SendMessageA(fom, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(g_out.previewX, 200);
    EXPECT_EQ(Notices().size(), 3u);
    // At the end a further step changes nothing and asks for nothing.
    SendMessageA(fom, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(g_out.previewX, 200);
    EXPECT_EQ(Notices().size(), 3u);
}
