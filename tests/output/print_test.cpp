// Printing for real: a page of lines, marks, a corner mark, an image and Japanese text printed through
// CUPS to PDF, checked with poppler's tools.
#include "common/str.h"
#include "framework/paint/scr_kit.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "tests/output/out_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include <algorithm>
#include <cstdio>
#include <set>

static std::string Dos(const std::string &unixPath) { return TestHostPath(unixPath); }
static bool RunHost(const std::string &command) { return TestRunHost(command, BUILD_DIR_UNIX); }

// A binary PGM (P5) page image.
struct Pgm {
    int width = 0, height = 0;
    std::string pixels;
    int At(int x, int y) const { return (unsigned char)pixels[(size_t)y * width + x]; }
};

static Pgm ReadPgm(const std::string &bytes)
{
    Pgm p;
    int max = 0, consumed = 0;
    if (sscanf(bytes.c_str(), "P5 %d %d %d%n", &p.width, &p.height, &max, &consumed) != 3)
        return p;
    p.pixels = bytes.substr(consumed + 1);
    if ((int)p.pixels.size() < p.width * p.height)
        p.width = p.height = 0;
    return p;
}

class PrintTest : public OutTest
{
  protected:
    std::string build = BUILD_DIR_UNIX;
};

TEST_F(PrintTest, APageOfMarksAndJapaneseTextArrivesAsA4Pdf)
{
    std::string folderFile = build + "/printer_folder.txt";
    ASSERT_TRUE(RunHost(SOURCE_DIR_UNIX "/scripts/printer.sh > " + folderFile));
    std::string folder = TestTrimmed(TestReadFile(Dos(folderFile)));
    ASSERT_FALSE(folder.empty());
    std::set<std::string> before = TestPdfFiles(folder);

    ScrBindImageKit(nullptr);
    std::string picture = build + "/print_picture.bmp";
    {
        // A black 40 x 40 picture of sheet pixels: 10 mm square in the sheet scale.
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
        HGDIOBJ old = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, 40, 40, BLACKNESS);
        SelectObject(memory, old);
        ReleaseDC(nullptr, screen);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, 40, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        std::string bits(40 * 40 * 3, '\0');
        GetDIBits(memory, bitmap, 0, 40, &bits[0], &info, DIB_RGB_COLORS);
        BITMAPFILEHEADER file = {0x4D42, (DWORD)(sizeof file + sizeof info.bmiHeader + bits.size()), 0, 0,
                                 sizeof file + sizeof info.bmiHeader};
        ASSERT_TRUE(TestWriteFile(Dos(picture), std::string((char *)&file, sizeof file) +
                                                    std::string((char *)&info.bmiHeader, sizeof info.bmiHeader) +
                                                    bits));
        DeleteObject(bitmap);
        DeleteDC(memory);
    }

    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    JobFrom(-1);
    g_out.paper = 2;
    g_out.orientation = 1;
    ASSERT_NE(OutOpen(OUT_PRINTER, "O", 0, 0, -1), 0) << Boxes();
    int dpiX = GetDeviceCaps(g_out.dc, LOGPIXELSX), dpiY = GetDeviceCaps(g_out.dc, LOGPIXELSY);
    int offsetX = GetDeviceCaps(g_out.dc, PHYSICALOFFSETX), offsetY = GetDeviceCaps(g_out.dc, PHYSICALOFFSETY);
    OutRuledLine(400, 800, 700, 800, 2, 0);     // 95 to 170 mm across, 195 mm down
    OutMarkOval(12000, 12000, 14000, 12400, 0); // an oval mark
    OutGuideFrame(12000, 14000, 15000, 15000, 1, 0);
    OutCornerMark(20, 30, 5); // 15 mm from the left, 25 mm from the top
    OutTextAt(30, 60, 8, 0, -1, "日本語の印刷");
    OutImageFile(Dos(picture).c_str(), 10000, -4000, -1, -1);
    EXPECT_EQ(OutAbortIfCancelled(), 0);
    OutEndPage();
    OutEnd();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();

    // The PDF printer writes the file once the job has gone through CUPS.
    std::string pdf = TestWaitNewPdf(folder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;

    std::string info = build + "/print_info.txt", fonts = build + "/print_fonts.txt", page = build + "/print_page";
    ASSERT_TRUE(RunHost("LC_ALL=C pdfinfo '" + pdf + "' > " + info));
    EXPECT_NE(TestReadFile(Dos(info)).find("(A4)"), std::string::npos) << TestReadFile(Dos(info));
    // The Japanese text is embedded in its font. (Wine's PostScript driver names the glyphs it sends by
    // number, so the PDF carries no Unicode map for pdftotext to read the text back with.)
    ASSERT_TRUE(RunHost("LC_ALL=C pdffonts '" + pdf + "' > " + fonts));
    EXPECT_NE(TestReadFile(Dos(fonts)).find("IPAMincho"), std::string::npos) << TestReadFile(Dos(fonts));
    ASSERT_TRUE(RunHost("pdftoppm -r 300 -gray -singlefile '" + pdf + "' " + page));
    Pgm image = ReadPgm(TestReadFile(Dos(page + ".pgm")));
    ASSERT_GT(image.width, 2400);

    // The corner mark's top-left corner on the page, against where the page's printable origin puts it.
    double expectX = (offsetX + 15.0 * dpiX / 25.4) * 300 / dpiX, expectY = (offsetY + 25.0 * dpiY / 25.4) * 300 / dpiY;
    int left = image.width, top = image.height;
    for (int y = (int)expectY - 60; y < (int)expectY + 60; y++)
        for (int x = (int)expectX - 60; x < (int)expectX + 60; x++)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height && image.At(x, y) < 100)
                left = std::min(left, x), top = std::min(top, y);
    double mm = 300 / 25.4;
    EXPECT_NEAR(left, expectX, 0.5 * mm);
    EXPECT_NEAR(top, expectY, 0.5 * mm);
    EXPECT_LT(image.At((int)expectX + 30, (int)expectY + 30), 100); // filled, 5 mm wide
    // The page's other marks at their places: the picture (10 mm from 100 mm across, 40 mm down) and
    // the text (8 mm high from 125 mm across, 275 mm down).
    auto at = [&](double xMm, double yMm) {
        return image.At((int)((offsetX + xMm * dpiX / 25.4) * 300 / dpiX),
                        (int)((offsetY + yMm * dpiY / 25.4) * 300 / dpiY));
    };
    EXPECT_LT(at(105, 45), 100);
    int dark = 0;
    for (double x = 125; x < 170; x += 0.2)
        for (double y = 275; y < 283; y += 0.5)
            dark += at(x, y) < 128;
    EXPECT_GT(dark, 200);
    ScrFreeImageKit();
}
