// The free-answer image list on a metafile printer and a recorded preview: images sorted by name fill a
// column top to bottom, then the next; a full page ends it and the next is begun; the preview shows one page;
// an image that does not load is skipped and named; blank answers are left out without a word. The list of
// two pages printed through CUPS and read back from the PDF.
#include "framework/paint/scr_kit.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "tabulation/tab_memo.h"
#include "tabulation/tab_survey.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/output/out_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "common/str.h"
#include <map>
#include <set>

class TabMemoTest : public OutTest
{
  protected:
    void SetUp() override
    {
        OutTest::SetUp();
        ScrBindImageKit(nullptr);
        RptBegin(owner, 2, 1, 6, 10, 20);
        folder = TestFolder("tab_memo");
        StrCopy(g_tabImageFolder, sizeof g_tabImageFolder, folder.c_str());
        g_prn = PrnSettings();
        g_prn.lhig = 100;
        g_prn.line = 3;
        g_prn.rcnt = 2;
        // Seven answers written in reverse order of their names, a damaged file, a blank answer, another number.
        for (int i = 7; i >= 1; i--)
            ASSERT_TRUE(TestWriteFile(folder + "\\IMG_" + std::to_string(i) + "_01.bmp", RawBmp(40, 30)));
        ASSERT_TRUE(TestWriteFile(folder + "\\IMG_0_01.bmp", "BM broken"));
        ASSERT_TRUE(TestWriteFile(folder + "\\IMG_5b_01.bmp", RawBmp(40, 30, 1, 2, true)));
        ASSERT_TRUE(TestWriteFile(folder + "\\IMG_1_02.bmp", RawBmp(40, 30)));
        RecorderClear();
    }
    void TearDown() override
    {
        ScrFreeImageKit();
        OutTest::TearDown();
    }
    // The cells of the images drawn, from their positions: "row,column" each.
    static std::vector<std::string> Cells(const std::vector<EmfRecord> &records)
    {
        std::vector<std::string> cells;
        auto images = EmfOfType(records, EMR_STRETCHDIBITS);
        if (images.empty())
            return cells;
        LONG x0 = images[0].params[4], y0 = images[0].params[5];
        for (const EmfRecord &r : images) {
            LONG w = r.params[16], h = r.params[17] < 0 ? -r.params[17] : r.params[17];
            LONG dy = r.params[5] - y0;
            cells.push_back(std::to_string(dy < 0 ? -dy / h : dy / h) + "," + std::to_string((r.params[4] - x0) / w));
        }
        return cells;
    }
    // The images drawn on each page, as the page calls marked them; drawing outside a begun page is named so.
    static std::vector<std::string> ImagesPerPage(const std::vector<EmfRecord> &records)
    {
        std::vector<std::string> pages;
        int images = 0;
        bool begun = false;
        for (const EmfRecord &r : records) {
            if (r.type == EMR_GDICOMMENT && r.text == "StartPage") {
                begun = true;
                images = 0;
            } else if (r.type == EMR_GDICOMMENT && r.text == "EndPage") {
                pages.push_back((begun ? "" : "not begun: ") + std::to_string(images));
                begun = false;
                images = 0;
            } else if (r.type == EMR_STRETCHDIBITS) {
                images++;
            }
        }
        if (begun || images)
            pages.push_back("not ended: " + std::to_string(images));
        return pages;
    }
    std::string folder;
};

TEST_F(TabMemoTest, ImagesFillColumnsAndPagesInNameOrder)
{
    ASSERT_NE(OpenPrinter("L", 1), 0);
    g_outDocCalls = OutDocCalls();
    ASSERT_EQ(TabPrintImageList(1, 1), 0);
    auto records = EndAndRead();
    auto cells = Cells(records);
    EXPECT_EQ(cells, (std::vector<std::string>{"0,0", "1,0", "2,0", "0,1", "1,1", "2,1", "0,0"}));
    // The seventh is drawn on a second page that was begun and ended.
    EXPECT_EQ(ImagesPerPage(records), (std::vector<std::string>{"6", "1"}));
    EXPECT_EQ(g_outDocCalls.startPage, 1);
    EXPECT_EQ(g_outDocCalls.endPage, 2);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << Boxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "下記の画像ファイルは読み込めないため、出力しませんでした。\nIMG_0_01.bmp");

    RecorderClear();
    OpenRecordedPreview();
    g_out.pageHeight = 1485; // an A4 page: the recorded preview has none of its own
    ASSERT_EQ(TabPrintImageList(0, 1), 0);
    EXPECT_EQ(Cells(EndRecordedPreview()).size(), 6u); // one page is previewed

    EXPECT_EQ(TabPrintImageList(0, 3), -1); // no image of that number
}

// The list of two pages printed as a user prints it, on the PDF printer: both pages arrive, each with its
// images.
TEST_F(TabMemoTest, APrintedListOfTwoPagesReadsBackFromThePdf)
{
    std::string build = BUILD_DIR_UNIX, list = build + "/printer_folder.txt";
    ASSERT_TRUE(TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(list), build));
    std::string pdfFolder = TestTrimmed(TestReadFile(TestHostPath(list)));
    ASSERT_FALSE(pdfFolder.empty());
    std::set<std::string> before = TestPdfFiles(pdfFolder);
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    g_out.abortState = -1; // no abort box
    StrCopy(g_prn.sno, sizeof g_prn.sno, "01");
    EXPECT_EQ(TabImageListOutput(OUT_PRINTER), 0) << Boxes();
    OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
    std::string pdf = TestWaitNewPdf(pdfFolder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << pdfFolder;

    // pdfimages lists one line per image after two heading lines: "page num type ...".
    std::string listed = build + "/memo_images.txt";
    ASSERT_TRUE(TestRunHost("pdfimages -list " + TestShellWord(pdf) + " > " + TestShellWord(listed), build));
    std::map<int, int> perPage;
    std::string text = TestReadFile(TestHostPath(listed));
    for (size_t at = 0, line = 0; at < text.size(); line++) {
        size_t end = text.find('\n', at);
        std::string row = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        int page = 0;
        if (line >= 2 && sscanf(row.c_str(), "%d", &page) == 1)
            perPage[page]++;
    }
    EXPECT_EQ(perPage, (std::map<int, int>{{1, 6}, {2, 1}})) << text;
}
