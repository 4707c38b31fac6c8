// The preview page of the print settings: paper, orientation and size from the paper text at the zoom.
#include "common/str.h"
#include "output/fom.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "output/rpt.h"
#include "tabulation/tab_question.h"
#include "tests/output/out_fixture.h"

// Checks the preview page's geometry, when that page counts as full, and the list of end pages.
// The geometry tests put a paper text and zoom in g_prn, then call PrnPageGeometry, whose results
// are read back from g_out and g_prnGeometry. The expected sizes belong to the scale 0.51, set
// beforehand.
TEST_F(OutTest, ThePreviewPageFollowsThePaperTextAndTheZoom)
{
    struct Case {
        const char *yosi;
        double zoom;
        int width, height, paper, orientation, margin;
    };
    // Order matters: nothing is reset between cases, so the last one still expects the 536 x 757
    // left by zoom 2.0, while its margin returns to 30.
    const Case cases[] = {
        {"Ａ４横", 1.0, 1514, 1071, 2, 2, 30}, {"はがき", 1.0, 510, 752, 8, 1, 30},
        {"Ｂ５縦", 1.0, 928, 1310, 4, 1, 30},  {"Ａ４縦", 2.0, 536, 757, 2, 1, 15},
        {"Ｂ６縦", 1.0, 536, 757, 2, 1, 30}, // no such paper: the size and paper stay, the orientation is taken
    };
    PrnSetPageScale(0.51);
    g_out.orientation = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yosi);
        StrCopy(g_prn.yosi, sizeof g_prn.yosi, c.yosi);
        g_prn.zoom = c.zoom;
        PrnPageGeometry();
        EXPECT_EQ(OutPageWidth(), c.width);
        EXPECT_EQ(OutPageHeight(), c.height);
        EXPECT_EQ(g_out.paper, c.paper);
        EXPECT_EQ(g_out.orientation, c.orientation);
        EXPECT_EQ(g_prnGeometry.margin, c.margin);
        EXPECT_EQ(g_prnGeometry.innerWidth, c.width - 2 * c.margin);
    }
}

TEST_F(OutTest, ThePreviewPageIsFullAtTheGeometrysHeightWithRoomForItsScrollBar)
{
    PrnSetPageScale(0.51);
    StrCopy(g_prn.yosi, sizeof g_prn.yosi, "Ａ４縦");
    g_prn.zoom = 1.0;
    PrnPageGeometry();
    int height = g_prnGeometry.unitHeight;
    ASSERT_GT(height, OutPageHeight() + 1); // the page is wider than the window: a scroll bar below it
    g_out.mode = OUT_PREVIEW;
    g_rpt.topMargin = 0;
    g_rpt.rowIndex = 0;
    struct Case {
        int y, full;
    };
    // The limit itself still fits: only one past unitHeight is full.
    for (Case c : {Case{OutPageHeight() + 1, 0}, {height, 0}, {height + 1, 1}}) {
        g_rpt.yOffset = c.y;
        EXPECT_EQ(RptPageFull(), c.full) << c.y;
    }
    // These globals outlive the test, so preview mode is undone here.
    g_rpt.yOffset = 0;
    g_out.mode = OUT_NONE;
}

TEST(PrnEndPages, ListsUpTo99PagesAndTheLastChoice)
{
    struct Case {
        int endPage;
        std::string text;
    };
    // Pages below 10 are padded to two characters.
    std::string upTo99;
    for (int i = 1; i <= 99; i++)
        upTo99 += (i > 1 ? "," : "") + std::string(i < 10 ? " " : "") + std::to_string(i);
    // Zero pages still leave the comma before (10), and 150 stops at 99.
    const Case cases[] = {{3, " 1, 2, 3,(10)"}, {0, ",(10)"}, {150, upTo99 + ",(10)"}};
    for (const Case &c : cases) {
        PrnSetEndPage(c.endPage);
        // The longest text needs 302 bytes: 198 for numbers, 98 commas, 5 for ",(10)" and the
        // terminator.
        char text[PRN_END_PAGE_LIST_SIZE];
        PrnEndPageText(text, sizeof text);
        EXPECT_EQ(text, c.text) << c.endPage;
    }
}
