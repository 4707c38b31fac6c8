// Printing for real: a page of lines, marks, a corner mark, an image and Japanese text printed through
// CUPS to PDF, checked with poppler's tools.
#include "common/str.h"
#include "framework/paint/scr_kit.h"
#include "output/out_draw.h"
#include "output/out_font.h"
#include "framework/controls/ctl.h"
#include "output/out_sheet.h"
#include "ocr/sheet/sht_state.h"
#include "output/prn.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/output/sample_report.h"
#include "tests/output/out_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include <algorithm>
#include <cstdio>
#include <set>

// Host commands mark their end in the build folder.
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
    // The PDF printer's folder (the printer set up when missing).
    std::string PrinterFolder()
    {
        std::string folderFile = build + "/printer_folder.txt";
        if (!RunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(folderFile)))
            return "";
        return TestTrimmed(TestReadFile(TestHostPath(folderFile)));
    }
    // A black 40 x 40 picture of sheet pixels (10 mm square in the sheet scale) written as a BMP file.
    std::string WritePicture()
    {
        std::string picture = build + "/print_picture.bmp";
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
        EXPECT_TRUE(TestWriteFile(TestHostPath(picture),
                                  std::string((char *)&file, sizeof file) +
                                      std::string((char *)&info.bmiHeader, sizeof info.bmiHeader) + bits));
        DeleteObject(bitmap);
        DeleteDC(memory);
        return picture;
    }
};

TEST_F(PrintTest, APageOfMarksAndJapaneseTextArrivesAsA4Pdf)
{
    std::string folder = PrinterFolder();
    ASSERT_FALSE(folder.empty());
    std::set<std::string> before = TestPdfFiles(folder);

    ScrBindImageKit(nullptr);
    std::string picture = WritePicture();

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
    OutImageFile(TestHostPath(picture).c_str(), 10000, -4000, -1, -1);
    EXPECT_EQ(OutAbortIfCancelled(), 0);
    OutEndPage();
    OutEnd();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();

    std::string pdf = TestWaitNewPdf(folder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;

    std::string info = build + "/print_info.txt", fonts = build + "/print_fonts.txt", page = build + "/print_page";
    ASSERT_TRUE(RunHost("LC_ALL=C pdfinfo " + TestShellWord(pdf) + " > " + TestShellWord(info)));
    EXPECT_NE(TestReadFile(TestHostPath(info)).find("(A4)"), std::string::npos) << TestReadFile(TestHostPath(info));
    // The Japanese text is embedded in its font (the prefix's printer copy of it, whose name keeps the
    // installed face's; that its text reads back through pdftotext is the last test's to check).
    ASSERT_TRUE(RunHost("LC_ALL=C pdffonts " + TestShellWord(pdf) + " > " + TestShellWord(fonts)));
    EXPECT_NE(TestReadFile(TestHostPath(fonts)).find("IPAMincho"), std::string::npos)
        << TestReadFile(TestHostPath(fonts));
    ASSERT_TRUE(RunHost("pdftoppm -r 300 -gray -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page)));
    Pgm image = ReadPgm(TestReadFile(TestHostPath(page + ".pgm")));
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

TEST_F(PrintTest, TheSampleReportPrintsItsPagesWithTheImageTile)
{
    std::string folder = PrinterFolder();
    ASSERT_FALSE(folder.empty());
    std::set<std::string> before = TestPdfFiles(folder);
    ScrBindImageKit(nullptr);
    std::string picture = build + "/sample_tile.bmp";
    ASSERT_TRUE(TestWriteFile(TestHostPath(picture), RawBmp(200, 120))); // black throughout

    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    SampleReportBegin();
    StrCopy(g_prn.yosi, sizeof g_prn.yosi, "Ａ４縦");
    g_prn.zoom = 1.0;
    PrnPageGeometry();
    JobFrom(-1);
    ASSERT_NE(OutOpen(OUT_PRINTER, "L", 0, 0, -1), 0) << Boxes();
    int dpiX = GetDeviceCaps(g_out.dc, LOGPIXELSX), offsetX = GetDeviceCaps(g_out.dc, PHYSICALOFFSETX);
    int dpiY = GetDeviceCaps(g_out.dc, LOGPIXELSY), offsetY = GetDeviceCaps(g_out.dc, PHYSICALOFFSETY);
    SampleReport(TestHostPath(picture).c_str(), 2);
    OutEnd();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();

    std::string pdf = TestWaitNewPdf(folder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;
    std::string info = build + "/sample_info.txt", page = build + "/sample_report";
    ASSERT_TRUE(RunHost("LC_ALL=C pdfinfo " + TestShellWord(pdf) + " > " + TestShellWord(info)));
    EXPECT_NE(TestReadFile(TestHostPath(info)).find("Pages:           2"), std::string::npos)
        << TestReadFile(TestHostPath(info));
    // Page 1 as PNG to look at, and as PGM to check the tile: 40 mm right of the table's left edge
    // (margins 15 and 25 mm, the printer's origins 6 and 5 mm further out), 40 x 24 mm at the image scale 1.
    ASSERT_TRUE(
        RunHost("pdftoppm -r 100 -png -f 1 -l 1 -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page)));
    ASSERT_TRUE(
        RunHost("pdftoppm -r 100 -gray -f 1 -l 1 -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page)));
    Pgm image = ReadPgm(TestReadFile(TestHostPath(page + ".pgm")));
    ASSERT_GT(image.width, 800);
    auto at = [&](double xMm, double yMm) {
        return image.At((int)((offsetX + xMm * dpiX / 25.4) * 100 / dpiX),
                        (int)((offsetY + yMm * dpiY / 25.4) * 100 / dpiY));
    };
    EXPECT_LT(at(9 + 40 + 20, 20 + 12), 100); // inside the tile
    EXPECT_GT(at(9 + 40 + 20, 20 + 30), 200); // below it
    ScrFreeImageKit();
}

// A sheet item of the fixture: boxes 10 mm square (40 sheet pixels), 2 mm apart, at a sheet pixel.
static int SheetItem(const char *name, char edit, int x, int y, int length, const char *text, const char *overlay)
{
    int index = CtlAdd("", name, 1, 1, 0, length, length, 5, 'X', 0, 0, 0, edit, 0, 0, 1, 0, 0, "", "");
    CtlEntry *e = CtlAt(index);
    e->frameKind = 7;
    e->printFlag = 1;
    e->x = x, e->y = y;
    e->width = length * 40 + (length - 1) * 8;
    e->height = 40;
    e->widthUnits = e->heightUnits = 10;
    e->boxSize = 2;
    e->titleFrame = 1;
    StrCopy(e->fldCode, sizeof e->fldCode, "001");
    StrCopy(e->linkTarget, sizeof e->linkTarget, text);
    StrCopy(e->overlay, sizeof e->overlay, overlay);
    return index;
}

TEST_F(PrintTest, AFixtureSheetPrintsBlankAndAsRead)
{
    std::string folder = PrinterFolder();
    ASSERT_FALSE(folder.empty());
    std::set<std::string> before = TestPdfFiles(folder);
    ASSERT_EQ(CtlInit(), 0);
    CtlBeginOpen();
    std::vector<int> items;
    auto last = [&]() { return CtlAt(items.back()); };
    items.push_back(SheetItem("NUM", 'S', 200, 200, 4, "12A", ""));
    StrCopy(last()->caption, sizeof last()->caption, "番号");
    ShtSetItemReadTexts(*last(), 'X', "", "/12A"); // read with a doubt: its conversion beside it
    items.push_back(SheetItem("EMPTY", 'S', 200, 320, 4, "", ""));
    last()->bold = 1; // entry dots in empty boxes
    items.push_back(SheetItem("CHK", 'C', 200, 440, 3, "Ｂ", "Ａ,Ｂ,Ｃ"));
    last()->checkBack = 2, last()->shading = 2, last()->charSize = 12; // choices right of their boxes, framed
    ShtSetItemReadTexts(*last(), 'O', "", "");
    items.push_back(SheetItem("CHK2", 'C', 560, 440, 3, "Ｂ", "ABC"));
    last()->checkBack = 24, last()->markType = 1, last()->threshold = 10, last()->charSize = 12;
    StrCopy(last()->readLong, sizeof last()->readLong, "0,300,0");
    ShtSetItemReadTexts(*last(), '!', "B", "");
    items.push_back(SheetItem("MARK", 'C', 200, 560, 6, "", "123456"));
    last()->checkBack = 23, last()->threshold = 10, last()->returnCode = 2, last()->perLine = 2, last()->charSize = 12;
    last()->rowGap = 3, last()->width = 3 * 48; // two rows of three ovals, each row framed
    StrCopy(last()->readLong, sizeof last()->readLong, "0,0,40,0,0,0");
    ShtSetItemReadTexts(*last(), '*', "35", "");
    items.push_back(SheetItem("TXT", 'S', 200, 720, 10, "", "ご記入の際は黒の鉛筆で"));
    StrCopy(last()->fldCode, sizeof last()->fldCode, "T01");
    last()->titleFrame = 2;
    last()->digits = 1;
    last()->width = 600;
    last()->height = 60;
    last()->elementNo = last()->elementIndex = last()->arrayNo = 0;
    items.push_back(SheetItem("KANA", 'C', 200, 840, 3, "", "ｶﾞｧ")); // enlarged kana, a small one as it is
    last()->checkBack = 24, last()->threshold = 10, last()->charSize = 12;
    items.push_back(SheetItem("SHAPE", 'C', 560, 840, 3, "", "123"));
    last()->checkBack = 24, last()->threshold = -1, last()->charSize = 12;
    StrCopy(last()->list, sizeof last()->list, "*-X"); // shapes of the choices, as the reading leaves them
    items.push_back(SheetItem("HALF", 'S', 200, 960, 3, "１２Ａ", "")); // shown in half width
    last()->widthKind = 2;
    items.push_back(SheetItem("PIC", 'I', 560, 960, 1, "", ""));
    last()->backColour = 12;
    StrCopy(last()->join, sizeof last()->join, TestHostPath(WritePicture()).c_str());
    ScrBindImageKit(nullptr);

    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    JobFrom(-1);
    g_out.paper = 2;
    g_out.orientation = 1;
    ASSERT_NE(OutOpen(OUT_PRINTER, "O", 0, 0, -1), 0) << Boxes();
    for (int mode : {1, 2}) {
        if (mode == 2)
            OutSetupPage();
        OutSetSheetMode(mode);
        OutCornerMark(6, 6, 2);
        OutCornerMark(202, 6, 2);
        for (int index : items)
            OutSheetField(index, 0, 0);
        OutEndPage();
    }
    OutEnd();
    OutSetSheetMode(1);
    CtlTerm();
    ScrFreeImageKit();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();

    std::string pdf = TestWaitNewPdf(folder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;
    std::string info = build + "/sheet_info.txt", page = build + "/sheet_page";
    ASSERT_TRUE(RunHost("LC_ALL=C pdfinfo " + TestShellWord(pdf) + " > " + TestShellWord(info)));
    EXPECT_NE(TestReadFile(TestHostPath(info)).find("Pages:           2"), std::string::npos)
        << TestReadFile(TestHostPath(info));
    // Both pages kept as PNG to look at (sheet_page-1.png blank, sheet_page-2.png as read).
    ASSERT_TRUE(RunHost("pdftoppm -r 100 -png " + TestShellWord(pdf) + " " + TestShellWord(page)));
    EXPECT_NE(TestReadFile(TestHostPath(page + "-1.png")), "<missing>");
}

// Where dark pixels begin and end along one row or column of the page image, searched within `from` to
// `to`: the first and one past the last dark pixel, or -1 -1 when there is none.
static std::pair<int, int> DarkRun(const Pgm &image, bool across, int line, int from, int to)
{
    int first = -1, last = -1;
    for (int i = std::max(from, 0); i < to && i < (across ? image.width : image.height); i++) {
        if ((across ? image.At(i, line) : image.At(line, i)) < 128) {
            if (first < 0)
                first = i;
            last = i + 1;
        }
    }
    return {first, last};
}

TEST_F(PrintTest, BoxesAndCornerMarksLandWithinATenthOfAMillimetreAndTheTextReadsBack)
{
    std::string folder = PrinterFolder();
    ASSERT_FALSE(folder.empty());
    std::set<std::string> before = TestPdfFiles(folder);

    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    JobFrom(-1);
    g_out.paper = 2;
    g_out.orientation = 1;
    g_rpt.leftMargin = g_rpt.topMargin = 0;
    ASSERT_NE(OutOpen(OUT_PRINTER, "O", 0, 0, -1), 0) << Boxes(); // 0.01 mm, marks in millimetres
    int dpiX = GetDeviceCaps(g_out.dc, LOGPIXELSX), dpiY = GetDeviceCaps(g_out.dc, LOGPIXELSY);
    int offsetX = GetDeviceCaps(g_out.dc, PHYSICALOFFSETX), offsetY = GetDeviceCaps(g_out.dc, PHYSICALOFFSETY);
    // 5 mm marks 5 mm in from each corner of the A4 page, a box with 0.2 mm lines from 10 to 190 mm across
    // and 20 to 270 mm down, and a line of text.
    const int marks[4][2] = {{5, 5}, {200, 5}, {5, 287}, {200, 287}};
    for (auto &mark : marks)
        OutCornerMark(mark[0] + 5, mark[1] + 5, 5); // the sheet offset moves marks 5 mm up and left
    OutSolidBox(1000, 2000, 19000, 27000, 2, 0);
    OutTextAt(30, 60, 8, 0, -1, "ABCDEFGHI 日本語の印刷");
    OutEndPage();
    OutEnd();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();

    std::string pdf = TestWaitNewPdf(folder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;
    std::string text = build + "/exact_text.txt", page = build + "/exact_page";
    ASSERT_TRUE(RunHost("pdftotext " + TestShellWord(pdf) + " " + TestShellWord(text)));
    std::string read = TestReadFile(TestHostPath(text));
    EXPECT_NE(read.find("ABCDEFGHI"), std::string::npos) << read;
    EXPECT_NE(read.find(u8"日本語の印刷"), std::string::npos) << read;

    const int dpi = 600;
    ASSERT_TRUE(RunHost("pdftoppm -r 600 -gray -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page)));
    Pgm image = ReadPgm(TestReadFile(TestHostPath(page + ".pgm")));
    ASSERT_GT(image.width, 4900);
    // Millimetres on the page to pixels of the image, and back.
    auto px = [&](double mm, bool across) {
        return across ? (offsetX + mm * dpiX / 25.4) * dpi / dpiX : (offsetY + mm * dpiY / 25.4) * dpi / dpiY;
    };
    auto mm = [&](double pixels, bool across) {
        return across ? (pixels * dpiX / dpi - offsetX) * 25.4 / dpiX : (pixels * dpiY / dpi - offsetY) * 25.4 / dpiY;
    };
    auto window = [&](double at, bool across) {
        return std::make_pair((int)px(at - 2, across), (int)px(at + 7, across));
    };
    for (auto &mark : marks) {
        SCOPED_TRACE(testing::Message() << "mark at " << mark[0] << ", " << mark[1] << " mm");
        auto [x0, x1] = window(mark[0], true);
        auto [y0, y1] = window(mark[1], false);
        auto across = DarkRun(image, true, (int)px(mark[1] + 2.5, false), x0, x1);
        auto down = DarkRun(image, false, (int)px(mark[0] + 2.5, true), y0, y1);
        ASSERT_GE(across.first, 0);
        ASSERT_GE(down.first, 0);
        EXPECT_NEAR(mm(across.first, true), mark[0], 0.1);
        EXPECT_NEAR(mm(across.second, true), mark[0] + 5, 0.1);
        EXPECT_NEAR(mm(down.first, false), mark[1], 0.1);
        EXPECT_NEAR(mm(down.second, false), mark[1] + 5, 0.1);
    }
    // The box's sides: the middle of each 0.2 mm line.
    const struct {
        bool across;
        double line, at;
    } sides[] = {{true, 150, 10}, {true, 150, 190}, {false, 100, 20}, {false, 100, 270}};
    for (auto &side : sides) {
        SCOPED_TRACE(testing::Message() << "side at " << side.at << " mm");
        auto run = DarkRun(image, side.across, (int)px(side.line, !side.across), (int)px(side.at - 1, side.across),
                           (int)px(side.at + 1, side.across));
        ASSERT_GE(run.first, 0);
        EXPECT_NEAR(mm((run.first + run.second) / 2.0, side.across), side.at, 0.1);
    }
}
