// Each graph kind printed for real through CUPS to PDF, read back with poppler's tools: the texts through
// pdftotext, the pie's sectors by the colours of the rendered page. The pages are kept as PNG files in the
// build folder to be looked at.
#include "tests/db/db_test_util.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/tabulation/gra_fixture.h"
#include <cmath>
#include <cstdio>
#include <set>

static bool RunHost(const std::string &command) { return TestRunHost(command, BUILD_DIR_UNIX); }

// A binary PPM (P6) page image.
struct Ppm {
    int width = 0, height = 0;
    std::string pixels;
    COLORREF At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return CLR_INVALID;
        size_t i = ((size_t)y * width + x) * 3;
        return RGB((unsigned char)pixels[i], (unsigned char)pixels[i + 1], (unsigned char)pixels[i + 2]);
    }
};

static Ppm ReadPpm(const std::string &bytes)
{
    Ppm p;
    int max = 0, consumed = 0;
    if (sscanf(bytes.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &max, &consumed) != 3)
        return p;
    p.pixels = bytes.substr(consumed + 1);
    if ((int)p.pixels.size() < p.width * p.height * 3)
        p.width = p.height = 0;
    return p;
}

class GraPrintTest : public DbKindTest
{
  protected:
    GraSurvey survey;
    std::string build = BUILD_DIR_UNIX, folder;
    int dpi = 0, offsetX = 0, offsetY = 0;
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(survey.Write(DbTest::folder, db, kind())) << DbBoxes();
        std::string folderFile = build + "/printer_folder.txt";
        ASSERT_TRUE(RunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(folderFile)));
        folder = TestTrimmed(TestReadFile(TestHostPath(folderFile)));
        ASSERT_FALSE(folder.empty());
        RecorderClear();
    }
    void TearDown() override
    {
        OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
        survey.Close();
        DbKindTest::TearDown();
    }
    // One page of the kind printed; its PDF's host path ("" when none came).
    std::string Print(int kind, const std::function<void()> &body)
    {
        std::set<std::string> before = TestPdfFiles(folder);
        GraSurvey::Layout(kind);
        OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
        survey.Begin();
        g_out.abortState = -1;
        EXPECT_NE(OutOpen(OUT_PRINTER, "H", 0, 0, -1), 0);
        dpi = GetDeviceCaps(g_out.dc, LOGPIXELSX);
        offsetX = GetDeviceCaps(g_out.dc, PHYSICALOFFSETX);
        offsetY = GetDeviceCaps(g_out.dc, PHYSICALOFFSETY);
        GraStartPage();
        body();
        OutEndPage();
        OutEnd();
        return TestWaitNewPdf(folder, before);
    }
    std::string Text(const std::string &pdf, const char *name)
    {
        std::string text = build + "/" + name + ".txt";
        EXPECT_TRUE(RunHost("pdftotext -enc UTF-8 " + TestShellWord(pdf) + " " + TestShellWord(text)));
        return TestReadFile(TestHostPath(text));
    }
    Ppm Render(const std::string &pdf, const char *name)
    {
        std::string page = build + "/" + name;
        EXPECT_TRUE(RunHost("pdftoppm -r 100 -png -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page)));
        EXPECT_TRUE(RunHost("pdftoppm -r 100 -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page)));
        return ReadPpm(TestReadFile(TestHostPath(page + ".ppm")));
    }
};

// pdftotext reads UTF-8; the expected texts are written here in the sources' own encoding.
static bool Holds(const std::string &text, const char *utf8) { return text.find(utf8) != std::string::npos; }

TEST_P(GraPrintTest, EachGraphKindPrintsAndReadsBack)
{
    survey.Count(1);
    std::string pdf = Print(26, [] { GraBarQuestion(0, 1, 0); });
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;
    std::string text = Text(pdf, "graph_bar");
    EXPECT_TRUE(Holds(text, u8"満足度")) << text;
    EXPECT_TRUE(Holds(text, "50.0")) << text;
    Render(pdf, "graph_bar");

    pdf = Print(27, [this] {
        survey.Count(1);
        GraBandQuestion(1, 0);
        RptMoveDown(g_prn.gspc);
        survey.CountCategory(2, "1");
        GraBandQuestion(2, 1);
        survey.CountCategory(2, "2");
        GraBandQuestion(2, 2);
        GraBandScale();
    });
    ASSERT_FALSE(pdf.empty());
    text = Text(pdf, "graph_band");
    EXPECT_TRUE(Holds(text, "50.0%")) << text;
    EXPECT_TRUE(Holds(text, u8"男")) << text;
    Render(pdf, "graph_band");

    survey.SolidPieColours();
    survey.Count(2);
    pdf = Print(28, [] {
        g_graLayout.graphCount = 1;
        GraPieQuestion(2, 0);
    });
    ASSERT_FALSE(pdf.empty());
    text = Text(pdf, "graph_pie");
    for (const char *t : {"45.0%", "5.0%", "50.0%"})
        EXPECT_TRUE(Holds(text, t)) << t << "\n" << text;
    Ppm page = Render(pdf, "graph_pie");
    ASSERT_GT(page.width, 600);
    // The pie's centre: 245 and 225 output units (0.2 mm) from the printable area's corner, radius 23 mm.
    double cx = 245 * 0.2, cy = 225 * 0.2, r = 23;
    auto at = [&](double degrees) {
        double a = degrees * GRA_PI / 180, x = cx + 0.45 * r * sin(a), y = cy - 0.45 * r * cos(a);
        return page.At((int)((offsetX + x * dpi / 25.4) * 100 / dpi), (int)((offsetY + y * dpi / 25.4) * 100 / dpi));
    };
    EXPECT_EQ(at(81), RGB(0, 0, 255));    // A, clockwise from the top
    EXPECT_EQ(at(171), RGB(255, 0, 0));   // the 5 % of B between the two large ones
    EXPECT_EQ(at(270), RGB(255, 0, 255)); // C

    pdf = Print(29, [this] {
        g_graLayout.graphCount = 1;
        GraRadarQuestion(2, 0);
        g_graLayout.radarRow = 1; // the overlaid radar beside it
        survey.CountCategory(2, "1");
        GraRadarOverlay(2, 1);
        survey.CountCategory(2, "2");
        GraRadarOverlay(2, 2);
    });
    ASSERT_FALSE(pdf.empty());
    text = Text(pdf, "graph_radar");
    EXPECT_TRUE(Holds(text, u8"50％")) << text;
    Render(pdf, "graph_radar");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

INSTANTIATE_TEST_SUITE_P(Kinds, GraPrintTest, testing::Values(DB_KIND_JET), DbKindName);
