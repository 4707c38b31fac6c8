// Corner marks cut by each edge of the image and by two edges in its corners, in every form a page reaches the reading
// in (1-bit BMP files of either palette order, a scanned page in memory, pages of a TIFF of either coding), at odd
// widths: each mark is found where it lies, the page's width is its pixels, never its rows' padding, and a block the
// page holds less than half of, or one a line of the page cannot be told from, is no mark.
#include "framework/paint/scr_kit.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_state.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <utility>

namespace
{

class EdgeMarks : public testing::Test
{
  protected:
    RunKit kit;
    std::string dir;
    void SetUp() override
    {
        RecorderClear();
        g_ocrPage = {};
        ShtSetScanDpi(200);
        dir = TestFolder("edge_marks");
        ASSERT_TRUE(kit.Open(dir));
    }
    void TearDown() override { kit.Close(); }
};

enum Form { BMP_BLACK_FIRST, BMP_WHITE_FIRST, IN_MEMORY, TIFF_G4, TIFF_PLAIN };
const char *const kFormNames[] = {"BMP, black first", "BMP, white first", "scanned page in memory", "TIFF page, G4",
                                  "TIFF page, uncompressed"};

// The page of the form as the reading takes it; false when a step fails.
bool LoadAs(Form form, const TestPage &page, const std::string &dir, OcrImage *image)
{
    std::string bmp = dir + "\\page.bmp";
    if (OcrWriteBmp(bmp.c_str(), &page.image) != 1)
        return false;
    if (form == BMP_BLACK_FIRST || form == BMP_WHITE_FIRST)
        return OcrLoadImage(bmp.c_str(), image) == 0;
    IKIMAGE loaded = g_ik.IKFileLoad(bmp.c_str(), 0, 0, 0, 0, nullptr, nullptr, nullptr);
    if (!loaded)
        return false;
    bool ok;
    if (form == IN_MEMORY)
        ok = OcrImageFromKit(loaded, image) == 0;
    else {
        // The second page of a two-page file: the first is another page.
        std::string tiff = dir + "\\pages.tif", out = dir + "\\tiff_page.bmp";
        long coding = form == TIFF_G4 ? 4 : 0;
        ok = g_ik.IKTiffFileSave(tiff.c_str(), loaded, coding, 0, 0) &&
             g_ik.IKTiffFileSave(tiff.c_str(), loaded, coding, 0, 1) &&
             OcrTiffPageToBmp(tiff.c_str(), 1, out.c_str()) == 0 && OcrLoadImage(out.c_str(), image) == 0;
    }
    g_ik.IKFreeMemory(loaded);
    return ok;
}

struct Corner {
    int x, y;
};

// All four corners searched on the image's mark bands.
void FindAll(const OcrImage &image, Corner found[4])
{
    ASSERT_EQ(OcrFillGrid(&image, 0), 0);
    OcrFindTopLeftMark(image.width, image.height);
    OcrFindTopRightMark(image.width, image.height);
    OcrFindBottomLeftMark(image.width, image.height);
    OcrFindBottomRightMark(image.width, image.height);
    const OcrCornerMarks &m = g_ocrMarks;
    found[0] = {m.topLeftX, m.topLeftY};
    found[1] = {m.topRightX, m.topRightY};
    found[2] = {m.bottomLeftX, m.bottomLeftY};
    found[3] = {m.bottomRightX, m.bottomRightY};
}

TEST_F(EdgeMarks, AMarkCutByEachEdgeIsFoundInEveryFormAtOddWidths)
{
    // The edges that cut the marks: one edge cuts its two marks; two (a page shifted into a corner) cut the
    // corner's mark both ways and each neighbour's one way.
    enum Edge { TOP = 1, BOTTOM = 2, LEFT = 4, RIGHT = 8 };
    const std::pair<int, const char *> edges[] = {{TOP, "the top edge"},
                                                  {BOTTOM, "the bottom edge"},
                                                  {LEFT, "the left edge"},
                                                  {RIGHT, "the right edge"},
                                                  {TOP | LEFT, "the top and left edges"},
                                                  {TOP | RIGHT, "the top and right edges"},
                                                  {BOTTOM | LEFT, "the bottom and left edges"},
                                                  {BOTTOM | RIGHT, "the bottom and right edges"}};
    const int d = MarkSize(200), inset = 30, height = 600;
    for (int width : {1653, 2479, 1661, 2496}) {
        for (const auto &[edge, edgeName] : edges) {
            for (int cut : {5, 6}) { // of a mark's 13 columns or 14 rows: 8 or 7 left on the page
                for (int form = BMP_BLACK_FIRST; form <= TIFF_PLAIN; form++) {
                    SCOPED_TRACE(std::to_string(width) + " wide, cut " + std::to_string(cut) + " by " + edgeName +
                                 ", " + kFormNames[form]);
                    TestPage page(width, height, 200, form == BMP_WHITE_FIRST ? 1 : 0);
                    // Each corner's mark as the corner's cell names it (left marks their left column, top
                    // marks their top row); the marks an edge cuts lie cut columns or rows beyond it.
                    int left = edge & LEFT ? -cut : inset, right = edge & RIGHT ? width - 1 + cut : width - 1 - inset;
                    int top = edge & TOP ? -cut : inset, bottom = edge & BOTTOM ? height - 1 + cut : height - 1 - inset;
                    page.Fill(left, top, d, d + 1);
                    page.Fill(right - d + 1, top, d, d + 1);
                    page.Fill(left, bottom - d, d, d + 1);
                    page.Fill(right - d + 1, bottom - d, d, d + 1);
                    page.Fill(200, 80, width - 400, 2); // a ruled line and a frame in the band
                    page.Fill(inset + 3 * d, 0, 2, 120);
                    OcrImage image;
                    ASSERT_TRUE(LoadAs((Form)form, page, dir, &image));
                    EXPECT_EQ(image.width, width);
                    EXPECT_EQ(image.height, height);
                    Corner found[4];
                    FindAll(image, found);
                    const Corner want[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
                    for (int i = 0; i < 4; i++) {
                        EXPECT_EQ(found[i].x, want[i].x) << "corner " << i;
                        EXPECT_EQ(found[i].y, want[i].y) << "corner " << i;
                    }
                    // The page's analysis takes the cut top marks as found: upright, level.
                    ASSERT_EQ(OcrAnalysePage(&image, 2), 0);
                    OcrImageFree(&image);
                    EXPECT_EQ(g_ocrMarks.upsideDown, 0);
                    EXPECT_EQ(g_ocrMarks.topLeftX, left);
                    EXPECT_EQ(g_ocrMarks.topRightY, top);
                    EXPECT_NEAR(g_ocrMarks.skewAngle, 0, 0.01);
                }
            }
        }
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// Less than half of a mark on the page (along an edge, or either way in a corner), a block that fills a page
// no higher than a mark (a damaged page of 200 x 14), and black that a file's rows carry in their padding past
// the width: no mark.
TEST_F(EdgeMarks, NoMarkFromLessThanHalfOfOneALineOrTheRowsPadding)
{
    const int d = MarkSize(200);
    TestPage page(2479, 600, 200);
    page.Fill(2479 - 6, 30, 6, d + 1); // 6 of the top-right mark's 13 columns
    page.Fill(0, 40, 6, d + 1);        // 6 of the top-left mark's
    page.Fill(600, 0, d, 6);           // 6 of a top mark's 14 rows
    page.Fill(0, 0, 6, 8);             // in the corners: 6 columns by 8 rows, 8 columns by 6 rows
    page.Fill(2479 - 8, 0, 8, 6);
    OcrImage image;
    ASSERT_TRUE(LoadAs(BMP_BLACK_FIRST, page, dir, &image));
    Corner found[4];
    FindAll(image, found);
    OcrImageFree(&image);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(found[i].x, -1) << i;
        EXPECT_EQ(found[i].y, -1) << i;
    }

    TestPage damaged(200, 14, 200);
    damaged.Fill(0, 0, 8, 14);
    damaged.Fill(192, 0, 8, 14);
    ASSERT_EQ(OcrAnalysePage(&damaged.image, 2), 0);
    EXPECT_FALSE(OcrMarkFound(g_ocrMarks.topLeftX, g_ocrMarks.topLeftY))
        << g_ocrMarks.topLeftX << "," << g_ocrMarks.topLeftY;
    EXPECT_FALSE(OcrMarkFound(g_ocrMarks.topRightX, g_ocrMarks.topRightY));
    EXPECT_EQ(g_ocrMarks.imageWidth, 200);

    // A page of 2,479 pixels whose file rows are black in their 17 pixels of padding beside a top-right mark
    // that the edge cuts to 8 columns: the mark is found at the edge, the padding is white.
    TestPage padded(2479, 600, 200);
    padded.Fill(2479 - 8, 30, 8, d + 1);
    std::string file = dir + "\\padded.bmp";
    ASSERT_EQ(OcrWriteBmp(file.c_str(), &padded.image), 1);
    std::string bytes = TestReadFile(file);
    for (int y = 0; y < 600; y++) {
        unsigned char &last = (unsigned char &)bytes[62 + (size_t)y * padded.image.bytesPerRow + 2479 / 8];
        last = (unsigned char)(last & ~(0xFF >> (2479 % 8))); // polarity 0: a 0 bit is black
        for (int b = 2479 / 8 + 1; b < padded.image.bytesPerRow; b++)
            bytes[62 + (size_t)y * padded.image.bytesPerRow + b] = 0;
    }
    ASSERT_TRUE(TestWriteFile(file, bytes));
    ASSERT_EQ(OcrLoadImage(file.c_str(), &image), 0);
    EXPECT_EQ(image.width, 2479);
    ASSERT_EQ(OcrAnalysePage(&image, 2), 0);
    OcrImageFree(&image);
    EXPECT_EQ(g_ocrMarks.topRightX, 2479 - 8 + d - 1);
    EXPECT_EQ(g_ocrMarks.topRightY, 30);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// A page turned a half turn keeps its pixels within its width: the marks of an upside-down page of an odd
// width stand where the upright page has them.
TEST_F(EdgeMarks, AHalfTurnKeepsThePageWithinItsWidth)
{
    const int d = MarkSize(200);
    TestPage page(2479, 600, 200);
    page.Fill(2479 - 8, 30, 8, d + 1); // top-right mark cut by the right edge
    page.Fill(30, 30, d, d + 1);
    page.Fill(30, 600 - 30 - d - 1, d, d + 1);
    ASSERT_EQ(OcrRotateImage(&page.image, 180), 0);
    ASSERT_EQ(OcrRotateImage(&page.image, 180), 0);
    ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.topLeftX, 30);
    EXPECT_EQ(g_ocrMarks.topRightX, 2479 - 8 + d - 1);
    ASSERT_EQ(OcrRotateImage(&page.image, 180), 0);
    ASSERT_EQ(OcrAnalysePage(&page.image, 2), 0);
    EXPECT_EQ(g_ocrMarks.upsideDown, 1) << g_ocrMarks.topLeftX << "," << g_ocrMarks.topLeftY << " "
                                        << g_ocrMarks.bottomLeftX << "," << g_ocrMarks.bottomLeftY << " "
                                        << g_ocrMarks.bottomRightX << "," << g_ocrMarks.bottomRightY;
    EXPECT_EQ(g_ocrMarks.bottomRightX, 2479 - 1 - 30);
    EXPECT_EQ(g_ocrMarks.bottomLeftX, 8 - d); // the cut mark, now at the left edge
    // A small turn leaves nothing in the rows' padding.
    ASSERT_EQ(OcrRotateImage(&page.image, 1.5), 0);
    for (int y = 0; y < 600; y++)
        for (int x = 2479; x < page.image.bytesPerRow * 8; x++) {
            bool set = (page.bytes[(size_t)y * page.image.bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
            ASSERT_TRUE(set) << x << "," << y; // polarity 0: a set bit is white
        }
}

} // namespace
