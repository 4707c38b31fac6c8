// Page image files, noise removal and page preparation: BMP files read back through the reader after
// every write, bad files refused with their messages, and pages turned upright by their marks.
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/engine/ocr_page.h"
#include "ocr/sheet/sht_state.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{

class OcrImg : public testing::Test
{
  protected:
    std::string dir;
    void SetUp() override
    {
        RecorderClear();
        dir = TestFolder("ocr_img_files") + "\\";
        g_ocrPage = {};
        ShtSetScanDpi(200);
    }
    void TearDown() override { OcrFreePage(); }
    std::string Write(const char *name, const std::string &bytes)
    {
        EXPECT_TRUE(TestWriteFile(dir + name, bytes));
        return dir + name;
    }
    std::string Save(const char *name, const TestPage &page)
    {
        std::string path = dir + name;
        EXPECT_EQ(OcrWriteBmp(path.c_str(), &page.image), 1);
        return path;
    }
    // Reads a file through the reader into page-sized storage; the result of OcrReadBmp.
    int Read(const std::string &path, OcrImage *image, std::vector<unsigned char> &buffer)
    {
        long size = 0;
        if (OcrImageBytes(path.c_str(), &size) != 1)
            return -1;
        buffer.assign((size_t)size, 0x55);
        *image = {};
        image->pixels = buffer.data();
        return OcrReadBmp(path.c_str(), image, size);
    }
    std::string LastText() { return RecorderBoxes().empty() ? "" : RecorderBoxes().back().text; }
};

bool PixelBlack(const OcrImage &image, int x, int y)
{
    bool set = (image.pixels[(size_t)y * image.bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
    return image.polarity ? set : !set;
}

TEST_F(OcrImg, OddWidthIsHeldPaddedWithWhitePixels)
{
    // Palette entry 0 black, every file pixel 0 (the padding too): the 1700 pixels read black, the 28 of
    // the row's padding white and no part of the page's width.
    std::string path = Write("wide.bmp", RawBmp(1700, 3));
    OcrImage image;
    std::vector<unsigned char> buffer;
    ASSERT_EQ(Read(path, &image, buffer), 1);
    EXPECT_EQ(image.width, 1700);
    EXPECT_EQ(image.bytesPerRow, 216);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.polarity, 0);
    EXPECT_EQ(image.dpi, 200);
    for (int y = 0; y < 3; y++) {
        EXPECT_TRUE(PixelBlack(image, 1699, y));
        for (int x = 1700; x < 1728; x++)
            ASSERT_FALSE(PixelBlack(image, x, y)) << x;
    }
}

TEST_F(OcrImg, WhiteFirstPaletteKeepsItsPolarityWhenSavedAgain)
{
    std::string path = Write("white.bmp", RawBmp(40, 2, 1, 2, true));
    OcrImage image;
    std::vector<unsigned char> buffer;
    ShtSetScanDpi(300);
    ASSERT_EQ(Read(path, &image, buffer), 1);
    EXPECT_EQ(image.polarity, 1);
    EXPECT_FALSE(PixelBlack(image, 0, 0));
    image.pixels[0] = 0x80; // one black pixel at (0, 0)
    std::string again = dir + "again.BMP";
    ASSERT_EQ(OcrSaveImage(again.c_str(), &image), 1);
    std::string bytes = TestReadFile(again);
    ASSERT_EQ(bytes.size(), 62u + 8 * 2);
    EXPECT_EQ(bytes.substr(54, 8), std::string("\xff\xff\xff\0\0\0\0\0", 8));
    EXPECT_EQ((unsigned char)bytes[38] | (unsigned char)bytes[39] << 8, 11811);
    EXPECT_EQ((unsigned char)bytes[62 + 8], 0x80); // the top row is written last
    OcrImage back;
    std::vector<unsigned char> backBuffer;
    ASSERT_EQ(Read(again, &back, backBuffer), 1);
    EXPECT_TRUE(PixelBlack(back, 0, 0));
    EXPECT_FALSE(PixelBlack(back, 1, 0));
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(OcrImg, BadFilesAreRefusedWithTheirMessage)
{
    const std::string header = "ヘッダ情報をセットできません。";
    const std::string size = "画像データの領域サイズを取得できません。";
    struct Case {
        const char *name;
        std::string bytes;
        std::string message; // begins each message shown
    } cases[] = {
        {"eight.bmp", RawBmp(16, 4, 8, 0), "１画素が１ビットで表現されていません。"},
        {"colours.bmp", RawBmp(16, 4, 1, 16), "色数が２色以外です。"},
        {"empty.bmp", "", size},
        {"short.bmp", RawBmp(64, 100, 1, 2, false, 62, 50), header},
        {"past.bmp", RawBmp(64, 4, 1, 2, false, 62).replace(10, 4, std::string("\xff\xff\0\0", 4)), header},
        {"inside.bmp", RawBmp(64, 4, 1, 2, false, 62).replace(10, 4, std::string("\x20\0\0\0", 4)), header},
        {"negative.bmp", RawBmp(64, -4), size},
        {"huge.bmp", RawBmp(100000, 4, 1, 2, false, 62, 0), size},
        {"tall.bmp", RawBmp(32, 40000, 1, 2, false, 62, 0), size},
        {"notbm.bmp", std::string("XX") + RawBmp(8, 1).substr(2), size},
        {"page.tif", RawBmp(32, 2), size},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecorderClear();
        std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(OcrAnalyseFile(path.c_str()), -1);
        EXPECT_EQ(OcrCountBlackPixels(path.c_str(), 32), -1);
        std::string conv = dir + "conv.bmp";
        DeleteFileA(conv.c_str());
        EXPECT_EQ(OcrPreparePage(path.c_str(), conv.c_str()), -1);
        EXPECT_EQ(GetFileAttributesA(conv.c_str()), INVALID_FILE_ATTRIBUTES) << "no converted file";
        EXPECT_EQ(g_ocrCurrentPage.pixels, nullptr);
        ASSERT_EQ(RecorderBoxes().size(), 3u);
        for (const RecordedMsg &box : RecorderBoxes())
            EXPECT_EQ(box.text.rfind(c.message, 0), 0u) << box.text;
    }
    // A missing file cannot be opened.
    RecorderClear();
    TestPage page(32, 4, 200);
    std::vector<unsigned char> buffer(64);
    OcrImage image = {};
    image.pixels = buffer.data();
    EXPECT_EQ(OcrReadBmp((dir + "none.bmp").c_str(), &image, 64), 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "画像ファイル“" + dir + "none.bmp”をオープンできません。");
    // A name that is not BMP is refused by every reader and writer without a message.
    std::string tif = dir + "x.tif";
    long bytes = 1;
    EXPECT_EQ(OcrImageBytes(tif.c_str(), &bytes), 0);
    EXPECT_EQ(OcrSaveImage(tif.c_str(), &page.image), 0);
    EXPECT_EQ(OcrReadBmp("mp", &image, 64), 0);
    EXPECT_EQ(RecorderBoxes().size(), 1u);
}

TEST_F(OcrImg, NoiseSizeByLevelAndResolution)
{
    struct {
        int level, dpi, size;
    } cases[] = {{1, 200, 4}, {3, 300, 11}, {7, 400, 29}, {4, 200, 8}, {0, 300, 0}, {8, 300, 0}, {-1, 200, 0}};
    for (auto c : cases)
        EXPECT_EQ(OcrNoiseSize(c.level, c.dpi), c.size) << c.level << " " << c.dpi;
}

TEST_F(OcrImg, NoiseOfTheSizeIsRemovedAndStrokesStay)
{
    g_ocrPage.noiseLevel = 1; // 4 pixels at 200 dpi
    for (int polarity = 0; polarity < 2; polarity++) {
        SCOPED_TRACE(polarity);
        TestPage page(200, 100, 200, polarity);
        page.Fill(10, 10, 4, 4);   // a speck of the size: removed
        page.Fill(30, 31, 3, 2);   // across a word boundary: removed
        page.Fill(60, 10, 5, 5);   // one pixel larger: stays
        page.Fill(80, 50, 100, 1); // a thin long stroke: stays
        page.Fill(10, 60, 1, 30);  // a thin tall stroke: stays
        page.Set(199, 99);         // the last pixel: removed
        page.Fill(100, 10, 3, 3);  // a speck joined diagonally to a stroke: stays with it
        page.Fill(103, 13, 1, 20);
        std::string scan = Save("scan.bmp", page), conv = dir + "conv.bmp";
        ASSERT_EQ(OcrWriteImage(scan.c_str(), conv.c_str()), 0);
        OcrImage out;
        std::vector<unsigned char> buffer;
        ASSERT_EQ(Read(conv, &out, buffer), 1);
        EXPECT_EQ(out.polarity, polarity);
        int black = 0;
        for (int y = 0; y < out.height; y++)
            for (int x = 0; x < out.width; x++)
                black += PixelBlack(out, x, y);
        EXPECT_EQ(black, 25 + 100 + 30 + 9 + 20);
        EXPECT_FALSE(PixelBlack(out, 10, 10));
        EXPECT_FALSE(PixelBlack(out, 31, 31));
        EXPECT_TRUE(PixelBlack(out, 64, 14));
        EXPECT_TRUE(PixelBlack(out, 100, 10));
    }
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(OcrImg, CopyReportsAMissingSourceOrFolder)
{
    std::string source = Write("source.bmp", "abc");
    EXPECT_EQ(OcrCopyFile(source.c_str(), (dir + "copy.bmp").c_str()), 0);
    EXPECT_EQ(TestReadFile(dir + "copy.bmp"), "abc");
    EXPECT_EQ(OcrCopyFile((dir + "none.bmp").c_str(), (dir + "x.bmp").c_str()), -1);
    EXPECT_EQ(OcrCopyFile(source.c_str(), (dir + "nofolder\\x.bmp").c_str()), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    EXPECT_EQ(RecorderBoxes()[0].text, dir + "none.bmp はありません。");
    EXPECT_EQ(RecorderBoxes()[1].text, "フォルダ“" + dir + "nofolder”はありません。");
}

TEST_F(OcrImg, AFailedSaveKeepsTheOldFile)
{
    TestPage page(64, 8, 200);
    std::string conv = Write("conv.bmp", "old");
    SetFileAttributesA(conv.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string scan = Save("scan.bmp", page);
    EXPECT_EQ(OcrWriteImage(scan.c_str(), conv.c_str()), -1);
    EXPECT_EQ(OcrPreparePage(scan.c_str(), conv.c_str()), -1);
    EXPECT_EQ(TestReadFile(conv), "old");
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    EXPECT_NE(RecorderBoxes()[0].text.find("“" + conv + "”を保存できません。"), std::string::npos);
    SetFileAttributesA(conv.c_str(), FILE_ATTRIBUTE_NORMAL);
    RecorderClear();
    EXPECT_EQ(OcrPreparePage("", conv.c_str()), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "イメージファイル名が空白です。");
}

// The current page is the converted file as read back from disk; a converted file that cannot be read is
// named in the message.
// A scanned page handed over in memory (a 1-bit bottom-up DIB section, as the kit keeps images) gives the
// image its BMP file gives: odd widths, either palette order.
TEST_F(OcrImg, AScannedPageInMemoryReadsAsItsFile)
{
    struct Case {
        int width, height;
        bool whiteFirst;
    } cases[] = {{1700, 5, false}, {40, 3, true}, {33, 4, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[2];
        } info = {{sizeof(BITMAPINFOHEADER), c.width, c.height, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
                  {{0, 0, 0, 0}, {255, 255, 255, 0}}};
        if (c.whiteFirst)
            std::swap(info.colours[0], info.colours[1]);
        void *bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, (BITMAPINFO *)&info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        int stride = (c.width + 31) / 32 * 4;
        for (int i = 0; i < stride * c.height; i++)
            ((unsigned char *)bits)[i] = (unsigned char)(i * 37 + 11);
        // The same pixels as a BMP file.
        std::string file = std::string("BM") + std::string(12, '\0');
        file.append((const char *)&info, sizeof info).append((const char *)bits, (size_t)stride * c.height);
        unsigned offset = 14 + sizeof info;
        memcpy(&file[10], &offset, 4);
        OcrImage fromFile, fromMemory;
        std::vector<unsigned char> buffer;
        ASSERT_EQ(Read(Write("page.bmp", file), &fromFile, buffer), 1);
        ASSERT_EQ(OcrImageFromKit((IKIMAGE)(ULONG_PTR)dib, &fromMemory), 0);
        EXPECT_EQ(fromMemory.width, fromFile.width);
        EXPECT_EQ(fromMemory.height, fromFile.height);
        EXPECT_EQ(fromMemory.bytesPerRow, fromFile.bytesPerRow);
        EXPECT_EQ(fromMemory.polarity, fromFile.polarity);
        EXPECT_EQ(fromMemory.dpi, fromFile.dpi);
        EXPECT_EQ(memcmp(fromMemory.pixels, fromFile.pixels, (size_t)stride * c.height), 0);
        OcrImageFree(&fromMemory);
        DeleteObject(dib);
    }
    OcrImage none;
    EXPECT_EQ(OcrImageFromKit(0, &none), -1);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(OcrImg, TheConvertedFileIsReadBackAsTheCurrentPage)
{
    TestPage page(64, 8, 200);
    page.Fill(8, 2, 16, 3);
    std::string scan = Save("scan.bmp", page), conv = dir + "conv.bmp";
    ASSERT_EQ(OcrLoadConvertedPage(scan.c_str(), conv.c_str()), -1); // not converted yet
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "画像データの領域サイズを取得できません。(" + scan + ")");

    RecorderClear();
    Write("conv.bmp", RawBmp(64, 8, 8, 0)); // damaged: 8 bits a pixel
    EXPECT_EQ(OcrLoadConvertedPage(scan.c_str(), conv.c_str()), -1);
    EXPECT_EQ(g_ocrCurrentPage.pixels, nullptr);
    ASSERT_EQ(RecorderBoxes().size(), 2u);
    EXPECT_EQ(RecorderBoxes()[1].text, "イメージの読み取りができません。(" + conv + ")");

    RecorderClear();
    ASSERT_EQ(OcrPreparePage(scan.c_str(), conv.c_str()), 0);
    EXPECT_TRUE(PixelBlack(g_ocrCurrentPage, 10, 3));
    EXPECT_FALSE(PixelBlack(g_ocrCurrentPage, 30, 3));
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST(OcrWorkFiles, OneSidedAndPerSideNames)
{
    struct {
        int side, dpi;
        const char *scan, *conv;
    } cases[] = {{-1, 300, "D:\\img\\SCAN_300.BMP", "D:\\img\\CONV_300.BMP"},
                 {1, 200, "D:\\img\\SCAN1_200.BMP", "D:\\img\\CONV1_200.BMP"},
                 {2, 400, "D:\\img\\SCAN2_400.BMP", "D:\\img\\CONV2_400.BMP"},
                 {0, 300, "D:\\img\\SCAN0_300.BMP", "D:\\img\\CONV0_300.BMP"}};
    char scan[64], conv[64];
    for (const auto &c : cases) {
        ASSERT_EQ(OcrWorkFiles("D:\\img", c.side, c.dpi, scan, conv, sizeof scan), 0);
        EXPECT_STREQ(scan, c.scan);
        EXPECT_STREQ(conv, c.conv);
    }
    EXPECT_EQ(OcrWorkFiles("D:\\img", 1, 300, scan, conv, 16), -1); // a name that does not fit is no name
}

// An A4-sized page at 200 dpi with its four marks, turned by degrees.
struct MarkedPage : TestPage {
    explicit MarkedPage(double degrees) : TestPage(1654, 2339, 200)
    {
        Marks(40, 4);
        Fill(400, 600, 300, 2); // a ruled line inside the page
        OcrRotateImage(&image, degrees);
    }
};

TEST_F(OcrImg, PreparationTurnsASkewedPageUpright)
{
    g_ocrPage.markMode = 1;
    for (double degrees : {1.5, -2.0, 0.0}) {
        SCOPED_TRACE(degrees);
        MarkedPage page(degrees);
        std::string scan = Save("scan.bmp", page), conv = dir + "conv.bmp";
        ASSERT_EQ(OcrPreparePage(scan.c_str(), conv.c_str()), 0);
        EXPECT_NEAR(g_ocrAppliedRotation, degrees * 3.14159265358979 / 3.14, 0.1);
        EXPECT_LE(fabs(g_ocrMarks.skewAngle), 0.1);
        EXPECT_NEAR(g_ocrMarks.topLeftX, 40, 2);
        EXPECT_NEAR(g_ocrMarks.topLeftY, 40, 2);
        EXPECT_NEAR(g_ocrMarks.bottomLeftY, 2339 - 41, 2);
        // The current page is the converted file, with its whole grid filled.
        EXPECT_GT(OcrBlackRatio(450, 596, 650, 606, 0), 0.1); // the ruled line, back in its place
        EXPECT_EQ(OcrGridCell(500, 1000), '0');
        EXPECT_EQ(OcrAnalyseFile(conv.c_str()), 0);
        EXPECT_LE(fabs(g_ocrMarks.skewAngle), 0.1);
        OcrFreePage();
    }
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(OcrImg, AnUpsideDownPageIsTurnedAndDeskewedInPlace)
{
    g_ocrPage.markMode = 1;
    MarkedPage page(180.0);
    page.Fill(40, 40, 17, 17, false); // the bottom-right mark, turned to the top left, is missing
    std::string file = Save("scan.bmp", page);
    ASSERT_EQ(OcrDeskewFile(file.c_str()), 0);
    EXPECT_DOUBLE_EQ(g_ocrAppliedRotation, 180.0);
    EXPECT_EQ(g_ocrMarks.upsideDown, 0);
    EXPECT_EQ(g_ocrMarks.topLeftX, 40);
    EXPECT_EQ(g_ocrMarks.topRightY, 40);
    EXPECT_EQ(g_ocrMarks.topRightX, 1654 - 41); // within the page's 1,654 pixels, not its padded rows
    // Without marks the file stays as it was.
    g_ocrPage.markMode = 0;
    MarkedPage turned(180.0);
    std::string other = Save("other.bmp", turned);
    std::string before = TestReadFile(other);
    EXPECT_EQ(OcrDeskewFile(other.c_str()), 0);
    EXPECT_EQ(TestReadFile(other), before);
    EXPECT_TRUE(RecorderBoxes().empty());
}

} // namespace
