// Speed of the count-table output on the generated survey (100,000 answers, 50 questions, axes of 10 and 5
// categories) in the file database: the whole simple table previewed page by page, printed on the default
// printer (the PDF printer here; timed until the spooler has the job), written as a CSV file, and the cross
// table by 10 x 5 categories as a CSV file. The CSV files are judged beside counting alone; the print beside
// its floor: the same pages, recorded from the table's own output into a metafile each, played by bare GDI
// calls into a job of their own on the same printer. Each output and its floor take turns, the best and the
// median printed.
// Usage: tab_output_bench [rows] [rounds]   (under Wine from the build folder; works in .\bench_data; rounds
// of the CSV files and counting, 15 unless given; the print and its floor take a third as many, at least 3)
#include "bench/bench_common.h"
#include "bench/tab_bench_survey.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr_win.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "output/rpt.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_output.h"
#include "tabulation/tab_question.h"
#include "tabulation/tab_survey.h"
#include <windows.h>
#include <winspool.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

static int BenchMessage(MsgKind, HWND, const char *, const char *text, UINT)
{
    if (!strstr(text, "に出力しました"))
        fprintf(stderr, "message: %s\n", text);
    return IDYES;
}

// Counting alone, as the simple table counts: every question over all rows.
static double CountSimple()
{
    double start = BenchNow();
    TabSetOutputKind(1);
    TabPositionAnswers(0, 0);
    for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
        TabCount(q);
    return BenchNow() - start;
}

// Counting alone, as the cross table counts: every question per pair of categories.
static double CountCross()
{
    double start = BenchNow();
    TabSetOutputKind(3);
    CsvScanner outer;
    char first[64], second[64];
    for (int rc1 = 1; rc1 > 0;) {
        rc1 = CsvNextFieldOn(outer, first, 50, TabAxisAt(1)->categories);
        CsvScanner inner;
        for (int rc2 = 1; rc2 > 0;) {
            rc2 = CsvNextFieldOn(inner, second, 50, TabAxisAt(2)->categories);
            if (TabFilterAnswers(0, first, second, 2) != 0)
                continue;
            for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
                TabCount(q);
        }
    }
    return BenchNow() - start;
}

static void Line(const char *what, double output, double counting, const char *goal)
{
    printf("%-44s %7.3f s  counting alone %7.3f s  output adds %5.1f %%%s\n", what, output, counting,
           counting > 0 ? (output - counting) / counting * 100 : 0, goal);
}

// The times of one measure over its rounds: the best and the median.
struct Times {
    std::vector<double> seconds;
    void Add(double s) { seconds.push_back(s); }
    double Best() const { return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end()); }
    double Median() const
    {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        size_t n = sorted.size();
        return n == 0 ? 0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

// An output beside its floor, by best and by median of the rounds.
static void Lines(const char *what, const Times &output, const char *floorName, const Times &floor, const char *goal)
{
    auto adds = [](double a, double b) { return b > 0 ? (a - b) / b * 100 : 0; };
    printf("%-44s best %7.3f s  %s %7.3f s  adds %6.1f %%%s\n", what, output.Best(), floorName, floor.Best(),
           adds(output.Best(), floor.Best()), goal);
    printf("%-44s  med %7.3f s  %s %7.3f s  adds %6.1f %%  (%zu rounds)\n", "", output.Median(), floorName,
           floor.Median(), adds(output.Median(), floor.Median()), output.seconds.size());
}

// The simple table's pages printed through the output device into a metafile each (made for the printer),
// as the print draws them; empty when one could not be recorded.
static std::vector<HENHMETAFILE> RecordPages(int pages)
{
    std::vector<HENHMETAFILE> recorded;
    for (int page = 1; page <= pages; page++) {
        HDC metafile = (HDC)BenchPrinterMetafile();
        OutSetPrinterSource(OUT_PRINTER_GIVEN, metafile, nullptr);
        g_prnWnd.startPage = page;
        PrnSetEndPage(page);
        int rc = metafile ? TabOutput(TAB_OUT_PRINTER, 1) : -1;
        HENHMETAFILE done = metafile ? CloseEnhMetaFile(metafile) : nullptr;
        if (rc != 0 || !done) {
            if (done)
                DeleteEnhMetaFile(done);
            for (HENHMETAFILE m : recorded)
                DeleteEnhMetaFile(m);
            recorded.clear();
            break;
        }
        recorded.push_back(done);
    }
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    g_prnWnd.startPage = 1;
    PrnSetEndPage(pages);
    return recorded;
}

// The floor of the print: the recorded pages played into one job on the default printer by bare GDI calls,
// each at the size and place it was recorded at; until the spooler has the job. -1 without a printer.
// Without drawing, as many blank pages: what the printer's job costs by itself.
static double PlayPages(const std::vector<HENHMETAFILE> &pages, bool draw)
{
    char name[256];
    DWORD size = sizeof name;
    if (!GetDefaultPrinterA(name, &size))
        return -1;
    double start = BenchNow();
    HDC dc = CreateDCA("winspool", name, nullptr, nullptr);
    if (!dc)
        return -1;
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = "Document";
    bool ok = StartDocA(dc, &info) > 0;
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    for (size_t i = 0; ok && i < pages.size(); i++) {
        ENHMETAHEADER header = {};
        GetEnhMetaFileHeader(pages[i], sizeof header, &header);
        // The frame is in 0.01 mm; the page's own units are its pixels.
        RECT place = {MulDiv(header.rclFrame.left, dpiX, 2540), MulDiv(header.rclFrame.top, dpiY, 2540),
                      MulDiv(header.rclFrame.right, dpiX, 2540), MulDiv(header.rclFrame.bottom, dpiY, 2540)};
        ok = StartPage(dc) > 0 && (!draw || PlayEnhMetaFile(dc, pages[i], &place)) && EndPage(dc) > 0;
    }
    ok = EndDoc(dc) > 0 && ok;
    DeleteDC(dc);
    return ok ? BenchNow() - start : -1;
}

int main(int argc, char **argv)
{
    MsgSetHook(BenchMessage);
    long rows = argc > 1 ? atol(argv[1]) : 100000;
    int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    int printRounds = std::max(3, rounds / 3);
    CreateDirectoryA("bench_data", nullptr);
    SetCurrentDirectoryA("bench_data");
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_init();
    db_setdir(folder);
    DeleteFileA("TABOUT.mdb");
    double start = BenchNow();
    if (!TabBenchGenerate(folder, "TABOUT", DB_KIND_JET, rows, true))
        return 1;
    printf("generated %ld rows of %d questions and two axes in %.1f s\n", rows, TAB_BENCH_QUESTIONS,
           BenchNow() - start);

    TabResetState();
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "TABOUT");
    StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, folder);
    StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, "TABOUT");
    StrCopy(g_survey.surveyName, sizeof g_survey.surveyName, "ベンチマーク調査");
    TabSetAnswerTable(folder, "TABOUT", "ans");
    start = BenchNow();
    if (TabLoadQuestions() != 0 || TabLoadAxes() != 1) {
        fprintf(stderr, "loading failed\n");
        return 1;
    }
    // A page break after every fifth question; the axis questions are not printed in the simple table.
    for (int q = 1; q <= TabQuestionCount(); q++) {
        TabQuestion *entry = TabQuestionSlot(q);
        entry->breakFlags[1] = q % 5 == 0;
        entry->printFlags[1] = q > TAB_BENCH_QUESTIONS;
    }
    TabPositionAnswers(0, 0); // the rows read once, as at the first output
    printf("questions, axes and answers read: %.3f s\n", BenchNow() - start);
    TabCountPages(1);
    int pages = TabPageCount(1);

    StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "111111");
    StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, "11");
    g_prnFlags.percent = 0;
    g_prn = PrnSettings();
    StrCopy(g_prn.yosi, sizeof g_prn.yosi, "Ａ４縦");
    g_prn.zoom = 1.0;
    g_prn.noput = 1;
    g_prn.gspc = 4;
    g_rpt.fontSize = 5;
    g_rpt.leftMargin = g_rpt.topMargin = 10;
    g_out.paper = 2;
    g_out.orientation = 1;
    g_out.abortState = -1;
    g_out.zoom = 1.0;

    double counting = CountSimple();

    HWND fom = PrnCreatePreview(nullptr);
    ScrSetWindow(SCRW_FOM, fom);
    SetWindowPos(fom, nullptr, 0, 0, 800, 1100, SWP_NOZORDER | SWP_SHOWWINDOW);
    PrnPageGeometry();
    start = BenchNow();
    int shown = 0; // questions drawn over all preview pages
    for (int page = 1; page <= pages; page++) {
        g_prnWnd.startPage = page;
        TabOutput(TAB_OUT_PREVIEW, 1);
        shown += TabLastOutput().questionCount;
    }
    double preview = BenchNow() - start;
    char what[64];
    snprintf(what, sizeof what, "preview, %d pages (%d tables drawn):", pages, shown);
    Line(what, preview, counting, "");

    g_prnWnd.startPage = 1;
    PrnSetEndPage(pages);
    // The pages as the print draws them, recorded once: the floor plays them, and the recording alone is
    // the table's own drawing without the printer.
    start = BenchNow();
    std::vector<HENHMETAFILE> recorded = RecordPages(pages);
    double recording = BenchNow() - start;
    Times print, played, blank;
    for (int round = 0; round < printRounds && !recorded.empty(); round++) {
        OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
        start = BenchNow();
        int printed = TabOutput(TAB_OUT_PRINTER, 1);
        double seconds = BenchNow() - start;
        double floor = PlayPages(recorded, true), empty = PlayPages(recorded, false);
        if (printed != 0 || floor < 0 || empty < 0) {
            print.seconds.clear();
            break;
        }
        print.Add(seconds);
        played.Add(floor);
        blank.Add(empty);
    }
    if (print.seconds.empty()) {
        printf("printing failed (no printer?)\n");
    } else {
        printf("the simple table's %d pages recorded into metafiles: %.3f s\n", pages, recording);
        Lines("print of the simple table (spooled):", print, "the same pages by bare GDI", played, "  (goal <= 50 %)");
        printf("%-44s best %7.3f s  median %7.3f s\n", "  as many blank pages by bare GDI:", blank.Best(),
               blank.Median());
    }
    for (HENHMETAFILE m : recorded)
        DeleteEnhMetaFile(m);

    // The CSV files beside counting alone, taking turns.
    char simplePath[MAX_PATH], crossPath[MAX_PATH];
    snprintf(simplePath, sizeof simplePath, "%s\\simple.csv", folder);
    snprintf(crossPath, sizeof crossPath, "%s\\cross.csv", folder);
    Times simpleCounting, simpleCsv, crossCounting, crossCsv;
    for (int round = 0; round < rounds; round++) {
        simpleCounting.Add(CountSimple());
        TabSetCsvFile(simplePath);
        start = BenchNow();
        TabOutput(TAB_OUT_CSV, 1);
        simpleCsv.Add(BenchNow() - start);
        crossCounting.Add(CountCross());
        TabSetCsvFile(crossPath);
        start = BenchNow();
        TabOutput(TAB_OUT_CSV, 3);
        crossCsv.Add(BenchNow() - start);
    }
    Lines("CSV of the simple table:", simpleCsv, "counting alone", simpleCounting,
          "  (goal <= 50 %, under 2.5 s in all)");
    Lines("CSV of the cross table, 10 x 5 categories:", crossCsv, "counting alone", crossCounting, "  (goal <= 50 %)");
    DestroyWindow(fom);
    db_term();
    return 0;
}
