// Page analysis on the grid: corner marks among ruled lines, the upside-down page, the skew angle, black
// ratios of boxes and ellipses, and black pixels of files.
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/sheet/sht_state.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{

class OcrGrid : public testing::Test
{
  protected:
    void SetUp() override
    {
        RecorderClear();
        g_ocrPage = {};
    }
};

TEST_F(OcrGrid, AMarkIsFoundAndARuledLineIsNot)
{
    TestPage page(1654, 400, 200);
    page.Fill(5, 5, 13, 14);
    ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.topLeftX, 5);
    EXPECT_EQ(g_ocrMarks.topLeftY, 5);

    TestPage lined(1654, 400, 200);
    lined.Fill(0, 5, 1654, 2);  // a ruled line through the band
    lined.Fill(5, 60, 13, 14);  // the mark below it
    lined.Fill(40, 20, 13, 14); // a block on a frame: black goes on below it
    lined.Fill(40, 34, 2, 60);
    ASSERT_EQ(OcrAnalysePage(&lined.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.topLeftX, 5);
    EXPECT_EQ(g_ocrMarks.topLeftY, 60);

    TestPage only(1654, 400, 200);
    only.Fill(0, 5, 1654, 2);
    only.Fill(0, 30, 13, 3); // too flat
    ASSERT_EQ(OcrAnalysePage(&only.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.topLeftX, -1);
    EXPECT_EQ(g_ocrMarks.topLeftY, -1);
    EXPECT_EQ(g_ocrMarks.skewAngle, 0);
}

TEST_F(OcrGrid, SkewAngleFromTheTopMarks)
{
    // The top-left mark's top-left cell at (20, 20), the top-right mark's top-right cell at (1620, 36).
    TestPage page(1632, 300, 200);
    page.Fill(20, 20, 13, 14);
    page.Fill(1620 - 12, 36, 13, 14);
    ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.topRightX, 1620);
    EXPECT_EQ(g_ocrMarks.topRightY, 36);
    EXPECT_NEAR(g_ocrMarks.skewAngle, 0.5732, 0.0001);
    EXPECT_EQ(g_ocrMarks.upsideDown, 0);
    EXPECT_EQ(g_ocrMarks.imageWidth, 1632);
}

// A 2 mm mark at 300 dpi (23.6 cells) on a page fed turned by up to 2 degrees either way.
TEST_F(OcrGrid, ATurnedPrintedMarkIsFound)
{
    for (double degrees : {-2.0, -1.0, 1.0, 2.0}) {
        SCOPED_TRACE(degrees);
        TestPage page(2480, 600, 300);
        double side = 2 * 300 / 25.4, c = cos(degrees * 3.14159265 / 180), s = sin(degrees * 3.14159265 / 180);
        for (int y = 0; y < 150; y++)
            for (int x = 0; x < 150; x++) {
                double u = c * (x + 0.5 - 70) + s * (y + 0.5 - 70), v = -s * (x + 0.5 - 70) + c * (y + 0.5 - 70);
                if (u >= 0 && u < side && v >= 0 && v < side)
                    page.Set(x, y);
            }
        ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
        EXPECT_NEAR(g_ocrMarks.topLeftX, 71, 3);
        EXPECT_NEAR(g_ocrMarks.topLeftY, 71, 3);
    }
}

// Marks up to the image's edge, whole or cut by it (a page shifted by the scanner), among a ruled line along
// the top edge, a frame line running off it and specks; each corner stands where the whole mark lies.
TEST_F(OcrGrid, MarksAreFoundUpToTheEdgeAndWhereTheEdgeCutsThem)
{
    struct Case {
        const char *what;
        int dpi, left, top; // the top-left mark's top-left cell (may lie off the image)
        int rightCut;       // columns of the top-right mark beyond the right edge
    } cases[] = {
        {"whole, 1 mm below the top edge", 300, 40, 12, 0}, {"whole, touching the top edge", 300, 40, 0, 0},
        {"a quarter cut by the top edge", 300, 40, -6, 0},  {"half cut by the top edge", 200, 30, -7, 0},
        {"cut by the left edge", 300, -8, 30, 0},           {"the right mark cut by the right edge", 400, 50, 50, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int d = MarkSize(c.dpi);
        TestPage page(c.dpi * 8, c.dpi * 3, c.dpi);
        int w = page.image.width;
        auto mark = [&](int x, int y) { // clipped by the page
            for (int yy = y; yy < y + d + 1; yy++)
                for (int xx = x; xx < x + d; xx++)
                    if (xx >= 0 && yy >= 0 && xx < w)
                        page.Set(xx, yy);
        };
        mark(c.left, c.top);
        int rightX = w - 1 + c.rightCut; // the top-right mark's top-right cell
        mark(rightX - d + 1, c.top + 4);
        page.Fill(200, 0, w - 400, 3);                  // a ruled line along the top edge
        page.Fill(c.left + 3 * d, 0, 2, 120);           // a frame line running off the edge
        page.Fill(c.left + d + 9, c.top + d + 9, 3, 3); // a speck
        ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
        EXPECT_EQ(g_ocrMarks.topLeftX, c.left);
        EXPECT_EQ(g_ocrMarks.topLeftY, c.top);
        EXPECT_EQ(g_ocrMarks.topRightX, rightX);
        EXPECT_EQ(g_ocrMarks.topRightY, c.top + 4);
        EXPECT_TRUE(OcrMarkFound(g_ocrMarks.topLeftX, g_ocrMarks.topLeftY));
    }
    // A block on the edge too small to be a mark, and nothing at all, leave the corner unfound.
    TestPage bits(2400, 900, 300);
    bits.Fill(40, 0, 22, 5); // only 5 rows deep: less than a third of a mark
    ASSERT_EQ(OcrAnalysePage(&bits.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.topLeftX, -1);
    EXPECT_EQ(g_ocrMarks.topLeftY, -1);
    EXPECT_FALSE(OcrMarkFound(g_ocrMarks.topRightX, g_ocrMarks.topRightY));
}

TEST_F(OcrGrid, UpsideDownWhenOnlyTheBottomMarksAreFound)
{
    for (int dpi : {200, 300, 400}) {
        SCOPED_TRACE(dpi);
        int d = MarkSize(dpi);
        TestPage page(dpi * 8, dpi * 11, dpi);
        int h = page.image.height, w = page.image.width;
        // Bottom-left cell (40, h - 41), bottom-right cell (w - 41, h - 51): the right side higher.
        page.Fill(40, h - 41 - d, d, d + 1);
        page.Fill(w - 41 - (d - 1), h - 51 - d, d, d + 1);
        ASSERT_EQ(OcrAnalysePage(&page.image, 1), 0);
        EXPECT_EQ(g_ocrMarks.upsideDown, 1);
        EXPECT_EQ(g_ocrMarks.bottomLeftX, 40);
        EXPECT_EQ(g_ocrMarks.bottomLeftY, h - 41);
        EXPECT_EQ(g_ocrMarks.bottomRightX, w - 41);
        EXPECT_NEAR(g_ocrMarks.skewAngle, atan2(-10.0, w - 81.0) * 180 / 3.14, 1e-9);
    }
}

TEST_F(OcrGrid, SecondMarkBelowTheFirst)
{
    TestPage page(1654, 400, 200);
    page.Fill(20, 20, 13, 14);
    ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.secondMark, 0);
    page.Fill(22, 20 + 26 + 3, 13, 14);
    ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.secondMark, 1);
}

TEST_F(OcrGrid, BlackRatioOfBoxesAndEllipses)
{
    TestPage page(320, 200, 200);
    page.Fill(10, 10, 10, 10); // a 20 x 20 box, a quarter black
    page.Fill(100, 100, 1, 1); // corner of an ellipse box: outside the ellipse
    page.Fill(110, 110, 2, 1); // its centre
    ASSERT_EQ(OcrFillGrid(&page.image, 1), 0);
    EXPECT_DOUBLE_EQ(OcrBlackRatio(10, 10, 29, 29, 0), 0.25);
    EXPECT_DOUBLE_EQ(OcrBlackRatio(100, 100, 120, 120, 0), 3.0 / 441);
    double inEllipse = OcrBlackRatio(100, 100, 120, 120, 1);
    EXPECT_GT(inEllipse, 2.0 / 441);
    EXPECT_LT(inEllipse, 2.0 / 300);
    EXPECT_DOUBLE_EQ(OcrBlackRatio(110, 110, 111, 110, 1), 1.0); // a flat ellipse counts as its box
    EXPECT_EQ(OcrBlackRatio(0, 4990, 0, 4990, 0), 0.0);          // outside the filled rows
    EXPECT_EQ(OcrBlackRatio(6990, 100, 7100, 120, 0), 0.0);      // outside the image
    EXPECT_EQ(OcrBlackRatio(-5, -5, -1, -1, 0), 0.0);
    EXPECT_DOUBLE_EQ(OcrBlackRatio(-10, -10, 19, 19, 0), 100.0 / 400); // clipped to the image
}

TEST_F(OcrGrid, BlackPixelsOfAFileLeaveOutTheEdges)
{
    std::string dir = TestFolder("ocr_grid_files") + "\\";
    TestPage page(64, 40, 200);
    page.Fill(0, 0, 64, 3);
    page.Fill(0, 37, 64, 3);
    page.Fill(0, 0, 3, 40);
    page.Fill(61, 0, 3, 40);
    std::string file = dir + "edges.bmp";
    ASSERT_EQ(OcrWriteBmp(file.c_str(), &page.image), 1);
    EXPECT_EQ(OcrCountBlackPixels(file.c_str(), 64), 0);
    page.Fill(3, 3, 2, 2);
    page.Fill(57, 20, 4, 1); // the last byte of a row is never read
    ASSERT_EQ(OcrWriteBmp(file.c_str(), &page.image), 1);
    EXPECT_EQ(OcrCountBlackPixels(file.c_str(), 64), 4);
    EXPECT_EQ(OcrCountBlackPixels(file.c_str(), 5), 0); // the limit leaves out its last three columns
    EXPECT_TRUE(RecorderBoxes().empty());
}

} // namespace
