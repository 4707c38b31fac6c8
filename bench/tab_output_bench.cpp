// Speed of the count-table output on the generated survey (100,000 answers, 50 questions, axes of 10 and 5
// categories) in the file database: the whole simple table previewed page by page, printed on the default
// printer (the PDF printer here; timed until the spooler has the job), written as a CSV file, and the cross
// table by 10 x 5 categories as a CSV file; each beside counting alone in the same run.
// Usage: tab_output_bench [rows]   (under Wine from the build folder; works in .\bench_data)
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
#include <cstdio>
#include <cstdlib>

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

int main(int argc, char **argv)
{
    MsgSetHook(BenchMessage);
    long rows = argc > 1 ? atol(argv[1]) : 100000;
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
    TabSetEndPage(pages);
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    start = BenchNow();
    int printed = TabOutput(TAB_OUT_PRINTER, 1);
    double print = BenchNow() - start;
    if (printed != 0)
        printf("printing failed (no printer?)\n");
    else
        Line("print of the simple table (spooled):", print, counting, "  (goal <= 50 %)");

    char csv[MAX_PATH];
    snprintf(csv, sizeof csv, "%s\\simple.csv", folder);
    TabSetCsvFile(csv);
    start = BenchNow();
    TabOutput(TAB_OUT_CSV, 1);
    double simpleCsv = BenchNow() - start;
    Line("CSV of the simple table:", simpleCsv, counting, "  (goal <= 50 %, under 2.5 s in all)");

    double crossCounting = CountCross();
    snprintf(csv, sizeof csv, "%s\\cross.csv", folder);
    TabSetCsvFile(csv);
    start = BenchNow();
    TabOutput(TAB_OUT_CSV, 3);
    double crossCsv = BenchNow() - start;
    Line("CSV of the cross table, 10 x 5 categories:", crossCsv, crossCounting, "  (goal <= 50 %)");
    DestroyWindow(fom);
    db_term();
    return 0;
}
