// The road's design and print steps on their own, on the embedded database and on PostgreSQL: what the
// context hands on is checked against the sheet database opened afresh and against the printed PDF (every
// box's frame found where the context says); on the embedded database the print is tried first with the
// CUPS scheduler stopped, which must fail with the system's message and leave nothing behind.
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/ocr_run.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "output/out_dev.h"
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include "tests/road/road_page.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <set>
#include <map>
#include <string>

// The driver's step records (road_test.cpp keeps them for the whole road).
namespace
{

class RoadDesignTest : public testing::TestWithParam<int>
{
  protected:
    RoadContext ctx;
    std::string home, build = BUILD_DIR_UNIX;

    void SetUp() override
    {
        RecorderClear();
        char current[MAX_PATH];
        GetCurrentDirectoryA(sizeof current, current);
        home = current;
        ctx.kind = GetParam();
        if (ctx.kind == DB_KIND_SERVER) {
            const char *port = getenv("DB_TEST_PGPORT");
            if (!port || !port[0])
                GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
            ctx.server = std::string("127.0.0.1,") + port;
        }
        std::string name = "road_design" + std::to_string(ctx.kind);
        ctx.artefacts = TestFolder((name + "_artefacts").c_str());
        ctx.work = TestFolder(name.c_str());
        ASSERT_TRUE(StartPrinter());
    }
    void TearDown() override
    {
        // What a failed step left open is closed first, the reading window last.
        for (ScrWindowId w : {SCRW_CSVINP, SCRW_LST, SCRW_PLN, SCRW_DEF, SCRW_PRNSHEET, SCRW_DOVI_READ})
            if (HWND window = ScrWindow(w); window && ScrSlotOfWindow(window) >= 0)
                SendMessageA(window, SCRM_CLOSE, 0, 0);
        HWND main = ScrMainWindow();
        ScrShutdown();
        if (main && IsWindow(main))
            DestroyWindow(main);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        OcrResetReadingState();
        OcrResetRun();
        SetCurrentDirectoryA(home.c_str());
    }
    // The scheduler started as the project's script starts it; the PDF printer's folder into the context.
    bool StartPrinter()
    {
        std::string out = build + "/road_printer.txt";
        if (!TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(out), build))
            return false;
        std::string folder = TestTrimmed(TestReadFile(TestHostPath(out)));
        ctx.pdfFolder = TestHostPath(folder);
        return !folder.empty();
    }
    // The scheduler stopped by its process id, as the script's start left it (through sudo for a user who is
    // not root, as the scripts start it); true once it no longer runs.
    bool StopPrinter()
    {
        std::string out = build + "/road_cups.txt", word = TestShellWord(out);
        return TestRunHost("S=; [ $(id -u) -ne 0 ] && S=sudo; $S kill $(cat /run/cups/cupsd.pid); for i in $(seq 1 "
                           "100); do lpstat -r > " +
                               word + " 2>&1; grep -q 'is running' " + word + " || break; sleep 0.1; done",
                           build) &&
               TestReadFile(TestHostPath(out)).find("is running") == std::string::npos;
    }
    // Columns of the rows of a sheet table read through a handle of its own: "name:column,column;" a row.
    std::string Fld(const char *columns)
    {
        int t = db_openx(ctx.work.c_str(), "ROADSHEET", "TESK_FLD", ctx.kind == DB_KIND_SERVER ? DB_KIND_JET : ctx.kind,
                         "TESKDATA", "TESK_FLD", ""); // the definition file, whatever kind holds the data
        if (t <= 0)
            return "<open>";
        std::map<std::string, std::string> rows;
        for (int rc = db_fetch(t, 2); rc == 0; rc = db_nread(t)) {
            std::string row;
            for (const char *c = columns; *c;) {
                const char *end = strchr(c, ',');
                std::string column = end ? std::string(c, end) : std::string(c);
                row += std::string(row.empty() ? "" : ",") + db_tostr(t, column.c_str());
                c = end ? end + 1 : c + column.size();
            }
            rows[db_getstr(t, "領域名")] = row;
        }
        db_close(t);
        std::string all;
        for (auto &r : rows)
            all += r.first + ":" + r.second + ";";
        return all;
    }
    int ScreenRows(const char *code)
    {
        // The screens are a file database beside the sheet's, whatever kind holds the sheet.
        int t = db_openx(ctx.work.c_str(), "ROADSHEET", "S_SCREEN", DB_KIND_JET, "FSCRTBL3.SPC", "SCRTBL", "");
        if (t <= 0)
            return -1;
        int n = 0;
        for (int rc = db_fetch(t, 2); rc == 0; rc = db_nread(t))
            n += strcmp(db_getstr(t, "SCRCODE"), code) == 0;
        db_close(t);
        return n;
    }
    static std::string Where(const RoadBox &b)
    {
        char text[96];
        snprintf(text, sizeof text, "%.1f,%.1f %.1fx%.1f", b.x, b.y, b.w, b.h);
        return text;
    }
};

TEST_P(RoadDesignTest, TheSheetIsDesignedAndItsNumberedPagesPrinted)
{
    ASSERT_EQ(RoadDesign(ctx), 0) << ctx.steps.back().result << "\n" << RecorderBoxesText();

    // The sheet as stored, read on a handle of its own: the key, the entry boxes and the ten questions at
    // the places the design gave them.
    std::string items = Fld("Ｘ座標,Ｙ座標,文字数,編集");
    EXPECT_NE(items.find("ID:480,96,4,０埋;"), std::string::npos) << items;
    EXPECT_NE(items.find("NUM1:240,160,3,"), std::string::npos) << items;
    EXPECT_NE(items.find("NUM2:240,224,3,"), std::string::npos) << items;
    for (int q = 1; q <= ROAD_QUESTIONS; q++) {
        char row[64];
        snprintf(row, sizeof row, "Q%02d:400,%d,5,ﾁｪｯｸ;", q, 320 + 60 * (q - 1));
        EXPECT_NE(items.find(row), std::string::npos) << items;
    }
    EXPECT_EQ(ScreenRows("101"), 1);
    EXPECT_EQ(ScreenRows("201"), 1);
    EXPECT_EQ(ctx.indexColumn, "KAI");
    EXPECT_EQ(ctx.questionColumns[9], "Q10");
    EXPECT_EQ(g_reading.readingMode, 2);
    EXPECT_GE(ScrSlotOfWindow(ScrWindow(SCRW_DOVI_READ)), 0);
    EXPECT_NE(TestReadFile(ctx.artefacts + "\\design.bmp"), "<missing>");

    if (ctx.kind != DB_KIND_SERVER) {
        // CUPS stopped: the step fails with the system's message, nothing reaches the printer's folder.
        std::set<std::string> before = TestPdfFiles(RoadUnixPath(ctx.pdfFolder));
        ASSERT_TRUE(StopPrinter());
        RecorderClear();
        EXPECT_EQ(RoadPrint(ctx), -1);
        std::string failed = ctx.steps.back().result;
        ASSERT_TRUE(StartPrinter());
        EXPECT_NE(failed.find("printing:"), std::string::npos) << failed;
        EXPECT_EQ(ctx.sheetPdf, "");
        Sleep(3000); // a job held back would come now
        EXPECT_EQ(TestPdfFiles(RoadUnixPath(ctx.pdfFolder)), before);
        EXPECT_GE(ScrSlotOfWindow(ScrWindow(SCRW_DOVI_READ)), 0);
    }

    ASSERT_EQ(RoadPrint(ctx), 0) << ctx.steps.back().result << "\n" << RecorderBoxesText();
    ASSERT_NE(ctx.sheetPdf, "");
    // Every box's printed frame where the context says, on the first and the last page.
    RoadPdf pdf(RoadUnixPath(ctx.sheetPdf), RoadUnixPath(ctx.work));
    for (int page : {1, ROAD_SHEETS}) {
        RoadPage printed;
        ASSERT_TRUE(pdf.Render(page, printed)) << page;
        for (int q = 0; q < ROAD_QUESTIONS; q++)
            for (int c = 0; c < ROAD_CHOICES; c++)
                EXPECT_TRUE(printed.FrameAt(ctx.markBoxes[q][c], 0.5, true))
                    << "page " << page << " Q" << q + 1 << " choice " << c + 1 << " at " << Where(ctx.markBoxes[q][c]);
        for (int e = 0; e < ROAD_ENTRIES; e++)
            for (int d = 0; d < ROAD_DIGITS; d++)
                EXPECT_TRUE(printed.FrameAt(ctx.digitBoxes[e][d], 0.5, true))
                    << "page " << page << " entry " << e + 1 << " digit " << d + 1 << " at "
                    << Where(ctx.digitBoxes[e][d]);
        EXPECT_TRUE(printed.FrameAt(ctx.keyBox, 0.5, false)) << "page " << page << " key at " << Where(ctx.keyBox);
    }
    EXPECT_NE(TestReadFile(ctx.artefacts + "\\print.bmp"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoadDesignTest, testing::Values(DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == DB_KIND_SERVER ? "PostgreSQL" : "SQLite");
                         });

} // namespace
