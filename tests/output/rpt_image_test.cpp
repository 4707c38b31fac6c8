// Images of the report through the imaging kit on a metafile printer: the black-pixel rule of framed images
// at its limit, the file types taken, the grid of an image page and images in cells.
#include "framework/paint/scr_kit.h"
#include "output/out_font.h"
#include "output/prn.h"
#include "output/rpt_draw.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/output/out_fixture.h"
#include "tests/output/sample_report.h"
#include "tests/support/test_shot.h"
#include "common/str.h"
#include "tests/support/test_files.h"

// A 64 x 64 1-bit BMP, white but for black pixels well inside its border.
static std::string SpeckledBmp(int black)
{
    std::string s = RawBmp(64, 64, 1, 2, true);
    for (int i = 0; i < black; i++) {
        int x = 8 + i % 40, y = 8 + i / 40;
        s[62 + y * 8 + x / 8] |= (char)(0x80 >> (x % 8));
    }
    return s;
}

class RptImageTest : public OutTest
{
  protected:
    std::string folder;
    void SetUp() override
    {
        OutTest::SetUp();
        ScrBindImageKit(nullptr);
        RptBegin(owner, 2, 1, 6, 10, 20);
        folder = TestFolder("rpt_image");
        g_prn = PrnSettings();
        g_prn.lhig = 100;
    }
    void TearDown() override
    {
        ScrFreeImageKit();
        OutTest::TearDown();
    }
    std::string File(const char *name, const std::string &bytes)
    {
        std::string path = folder + "\\" + name;
        EXPECT_TRUE(TestWriteFile(path, bytes));
        return path;
    }
};

// The destination rectangles of the images drawn: x, y, width, height.
static std::vector<std::vector<LONG>> Images(const std::vector<EmfRecord> &records)
{
    std::vector<std::vector<LONG>> images;
    for (const EmfRecord &r : EmfOfType(records, EMR_STRETCHDIBITS))
        images.push_back({r.params[4], r.params[5], r.params[16], r.params[17]});
    return images;
}

TEST_F(RptImageTest, AFramedBmpNeedsMoreThan300BlackPixels)
{
    struct Case {
        const char *name;
        std::string bytes;
        int result, drawn;
    };
    const Case cases[] = {
        {"blank.bmp", SpeckledBmp(300), -1, 0},
        {"marked.bmp", SpeckledBmp(301), 0, 1}, // lower-case extension is a BMP too
        {"photo.jpg", SpeckledBmp(900), -1, 0}, // not even loaded
        {"cut.BMP", SpeckledBmp(900).substr(0, 40), 0, 0},
        {"missing.TIF", "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.bytes.empty() ? folder + "\\" + c.name : File(c.name, c.bytes);
        OpenRecordedPreview();
        EXPECT_EQ(RptImageFramed(path.c_str(), 100, 200), c.result);
        auto records = EndRecordedPreview();
        auto images = Images(records);
        ASSERT_EQ(images.size(), (size_t)c.drawn);
        if (c.drawn) {
            EXPECT_EQ(images[0], (std::vector<LONG>{100, 200, 64, 64}));
            auto lines = EmfLines(records); // the thin frame round it
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines[1], (std::vector<LONG>{100, 200, 164, 200}));
        }
    }
    EXPECT_EQ(RptImageFramed("", 0, 0), -1);
}

TEST_F(RptImageTest, TilesArePitchedByTheLastImageAndTheGaps)
{
    std::string page = File("page.bmp", RawBmp(400, 600)); // black throughout
    OpenRecordedPreview();
    ASSERT_EQ(RptImageTile(page.c_str(), 0, 0), 0);
    ASSERT_EQ(RptImageTile(page.c_str(), 1, 2), 0);
    g_prn.rspc = 10, g_prn.gspc = 20;
    g_prn.lhig = 50; // the next image is half as large; the pitch is still the last one's
    ASSERT_EQ(RptImageTile(page.c_str(), 1, 1), 0);
    auto images = Images(EndRecordedPreview());
    ASSERT_EQ(images.size(), 3u);
    int left = 10 * 5, top = 20 * 5;
    EXPECT_EQ(images[0], (std::vector<LONG>{left, top, 400, 600}));
    EXPECT_EQ(images[1], (std::vector<LONG>{left + 800, top + 600, 400, 600}));
    EXPECT_EQ(images[2], (std::vector<LONG>{left + 410, top + 620, 200, 300}));

    // On the printer: origins 6 mm left and 5 mm up of the margins, times the factor, y upwards.
    ASSERT_NE(OpenPrinter("L", 2), 0);
    g_prn.lhig = 100;
    ASSERT_EQ(RptImageTile(page.c_str(), 0, 1), 0);
    images = Images(EndAndRead());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0][0], (10 - 6) * 5 * 2 + (200 + 10) * 2); // pitched by the half-size image drawn last
    EXPECT_EQ(images[0][1], -(20 - 5) * 5 * 2);
    EXPECT_EQ(images[0][3], -600 * 2);
}

TEST_F(RptImageTest, ImagesInCellsAndOnSheets)
{
    std::string picture = File("cell.bmp", RawBmp(40, 20));
    OpenRecordedPreview();
    OutSetFont(0, 12);
    RptCellImage(picture.c_str(), 4);
    int cursor = g_rpt.xCursor;
    RptImageFile(picture.c_str(), 10, 10, 2.0);
    RptImageAt("", 0, 0);
    auto images = Images(EndRecordedPreview());
    ASSERT_EQ(images.size(), 2u);
    double scale = RptSizeScale(6);
    EXPECT_EQ(images[0], (std::vector<LONG>{50, 100, (LONG)(40 * scale), (LONG)(20 * scale)}));
    EXPECT_GT(cursor, 0);
    EXPECT_EQ(images[1], (std::vector<LONG>{10 + 50 - 9 + 10, 10 + 100 + 10, 80, 40}));
    int width = 0, height = 0;
    EXPECT_EQ(ImgFileSize(picture.c_str(), &width, &height), 0);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(ImgFileSize((folder + "\\none.bmp").c_str(), &width, &height), -1);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(RptImageTest, TheSampleReportInThePreviewPage)
{
    std::string tile = File("tile.bmp", RawBmp(200, 120));
    SampleReportBegin();
    StrCopy(g_prn.yosi, sizeof g_prn.yosi, "Ａ４縦");
    g_prn.zoom = 1.0;
    PrnPageGeometry();
    SetWindowPos(fom, HWND_TOP, 0, 0, 800, 600, SWP_SHOWWINDOW);
    UpdateWindow(fom);
    ASSERT_EQ(OutOpen(OUT_PREVIEW, "", 0, 0, -1), 1);
    SampleReport(tile.c_str(), 1);
    OutEnd();
    // Looked at: build/<width>/bin/sample_preview.bmp.
    EXPECT_TRUE(TestShootWindow(fom, "sample_preview.bmp"));
    HDC dc = GetDC(fom);
    EXPECT_EQ(GetPixel(dc, 15 * 5 + 200 + 100, 25 * 5 + 60), RGB(0, 0, 0)); // inside the tile
    ReleaseDC(fom, dc);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}
