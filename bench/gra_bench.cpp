// Speed of the graphs on the generated survey of the counting benchmark (50 questions): a document of each
// graph kind over all questions previewed into a metafile and printed on the default printer (the PDF printer
// here, counted until spooled), beside the count table of the same questions drawn through the report writer
// in the same run; and one pie of 128 slices drawn alone. Pages are cut where the preview page is full.
// Usage: gra_bench [rows] [pdf folder as Z:\...]   (under Wine from the build folder; works in .\bench_data;
// scripts/printer.sh sets up the printer and prints the PDF folder)
#include "bench/bench_common.h"
#include "bench/tab_bench_survey.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "output/out_dev.h"
#include "output/out_font.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "tabulation/gra.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

enum { TABLE = 0, BAR = 26, BAND = 27, PIE = 28, RADAR = 29 };

// The layout of a settings kind as a first load gives it.
static void Layout(int kind)
{
    g_prn = PrnSettings();
    g_prn.inji = kind == PIE || kind == RADAR ? 7 : 8;
    g_prn.tmgn = kind == TABLE ? 16 : kind == BAR ? 10 : kind == BAND ? 14 : kind == PIE ? 22 : 20;
    g_prn.lmgn = kind == TABLE ? 20 : kind == PIE ? 26 : kind == RADAR ? 30 : 14;
    g_prn.lpch = kind == TABLE ? 2 : kind == BAR ? 32 : 14;
    g_prn.lhig = kind == BAR ? 20 : 50;
    g_prn.notch = kind == BAR ? 7 : kind == BAND ? 9 : kind == PIE ? 46 : 50;
    g_prn.gspc = kind == TABLE ? 34 : kind == RADAR ? 24 : 30;
    g_prn.rspc = kind == PIE ? 60 : 50;
    g_prn.rcnt = 2;
    g_prn.saidai = 50;
}

static void Begin(int kind)
{
    Layout(kind);
    g_out.paper = 2;
    g_out.orientation = 1;
    g_out.zoom = 1.0;
    g_out.abortState = -1;
    g_out.pageHeight = 297 * OUT_UNITS_PER_MM;
    RptBegin(nullptr, 2, 1, g_prn.inji, g_prn.lmgn, g_prn.tmgn);
    g_rpt.linePitch = g_prn.lpch;
}

// A preview drawn into a metafile: the preview page's mode, one unit a pixel.
static HDC OpenPreview()
{
    HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    OutOpen(OUT_NONE, "", 0, 0, -1);
    RptResetJob();
    g_out.mode = OUT_PREVIEW;
    g_out.dc = metafile;
    g_out.factor = 1;
    g_out.ySign = 1;
    return metafile;
}

static void ClosePreview(HDC metafile)
{
    OutReleaseFont();
    g_out.dc = nullptr;
    g_out.mode = OUT_NONE;
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}

// The count table of a question: its head, a count row and a percentage row, through the report writer.
static int CountTable(int q)
{
    int choices = TabLoadChoiceLabels(q) ? TabQuestionAt(q)->choiceCount : 0;
    const TabCountSet &s = TabCountSetAt(TAB_SET_CELL);
    double base = TabPercentBase(TAB_SET_CELL, q);
    RptSetRowHeight(g_rpt.linePitch + 2 * g_rpt.fontSize);
    RptCenterCell(choices * 8, "%s", TabQuestionAt(q)->text);
    RptNextRow(1);
    for (int i = 1; i <= choices; i++)
        RptCenterCell(8, "%s", TabChoiceLabel(i));
    RptNextRow(1);
    for (int i = 1; i <= choices; i++)
        RptPrintf(" %*.0f ", 6, s.hits[q][i]);
    RptNextRow(1);
    for (int i = 1; i <= choices; i++)
        RptPrintf(" %*.1f ", 6, TabPercent(s.hits[q][i], base));
    RptNextRow(1);
    return RptPageFull() ? 1 : 0;
}

// One question of a kind; non-zero when the page is full after it (pies and radars: before it).
static int Question(int kind, int q)
{
    switch (kind) {
    case TABLE:
        return CountTable(q);
    case BAR:
        return GraBarQuestion(0, q, 0) != 0;
    case BAND:
        return GraBandQuestion(q, 0) != 0;
    case PIE:
        g_graLayout.graphCount++;
        return GraPieQuestion(q, 0);
    default:
        g_graLayout.graphCount++;
        return GraRadarQuestion(q, 0);
    }
}

static void NextPage(bool printer)
{
    if (printer) {
        OutEndPage();
        OutStartPage();
    } else {
        RptResetPage();
    }
    GraStartPage();
}

// The document of every question in one job; its pages. Preview pages end where the page is full; the
// printer ends its pages after the same questions (breaks).
static int Document(int kind, bool printer, std::set<int> &breaks)
{
    int pages = 1;
    bool pending = false; // the page was full after the question before
    GraStartPage();
    for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++) {
        TabCount(q);
        if (TabCountSetAt(TAB_SET_CELL).hits[q][0] < 1)
            continue;
        if (pending) {
            NextPage(false);
            pages++;
            breaks.insert(q);
            pending = false;
        }
        if (printer && breaks.count(q)) {
            NextPage(true);
            pages++;
        }
        int full = Question(kind, q);
        if (!printer && full && (kind == PIE || kind == RADAR)) { // the graph did not fit: on the next page
            NextPage(false);
            pages++;
            breaks.insert(q);
            Question(kind, q);
        } else if (!printer && full) {
            pending = true;
            continue;
        }
        if (kind == PIE || kind == RADAR)
            RptNextRow(1);
        else
            RptMoveDown(g_prn.gspc);
    }
    return pages;
}

static int BenchMessage(MsgKind kind, HWND owner, const char *caption, const char *text, UINT style)
{
    fprintf(stderr, "message: %s\n", text);
    return IDYES;
}

int main(int argc, char **argv)
{
    MsgSetHook(BenchMessage);
    long rows = argc > 1 ? atol(argv[1]) : 2000;
    std::string pdfFolder = argc > 2 ? argv[2] : "";
    CreateDirectoryA("bench_data", nullptr);
    SetCurrentDirectoryA("bench_data");
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_init();
    db_setdir(folder);
    db_setserver(DB_KIND_JET, 7, "");
    DeleteFileA("GRABENCH.mdb");
    if (!TabBenchGenerate(folder, "GRABENCH", DB_KIND_JET, rows, false))
        return 1;
    TabResetState();
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "GRABENCH");
    TabSetAnswerTable(folder, "GRABENCH", "ans");
    TabSetOutputKind(4);
    TabSetCountColumns(1, 1);
    StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "000011");
    StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, "11");
    if (TabLoadQuestions() != 0 || TabLoadAxes() != 1 || TabPositionAnswers(0, 0) != 0) {
        fprintf(stderr, "loading the survey failed\n");
        return 1;
    }
    printf("survey: %d questions, %ld answers\n", TabQuestionCount(), rows);

    struct Run {
        int kind;
        const char *name;
        double previewPage, printPage;
    } runs[] = {{TABLE, "count table", 0, 0},
                {BAR, "bar", 0, 0},
                {BAND, "band", 0, 0},
                {PIE, "pie", 0, 0},
                {RADAR, "radar", 0, 0}};
    double barPreview = 0;
    for (Run &run : runs) {
        std::set<int> breaks;
        Begin(run.kind);
        HDC metafile = OpenPreview();
        double start = BenchNow();
        int pages = Document(run.kind, false, breaks);
        double preview = BenchNow() - start;
        ClosePreview(metafile);
        if (run.kind == BAR)
            barPreview = preview;
        run.previewPage = preview / pages;

        Begin(run.kind);
        OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
        int before = BenchCountPdfs(pdfFolder.c_str());
        start = BenchNow();
        if (!OutOpen(OUT_PRINTER, "H", 0, 0, -1)) {
            fprintf(stderr, "no printer\n");
            return 1;
        }
        int printed = Document(run.kind, true, breaks);
        OutEndPage();
        OutEnd();
        double spooled = BenchNow() - start;
        run.printPage = spooled / printed;
        printf("%-12s preview %2d pages %.3f s (%.1f ms a page); printed %2d pages spooled in %.2f s (%.0f ms a page)",
               run.name, pages, preview, run.previewPage * 1000, printed, spooled, run.printPage * 1000);
        if (!pdfFolder.empty()) {
            double arrived = BenchWaitForPdf(pdfFolder.c_str(), before, start, 300);
            printf(arrived < 0 ? ", no PDF within 300 s" : ", PDF after %.2f s", arrived);
        }
        printf("\n");
    }
    for (int i = 1; i < 5; i++)
        printf("%-12s a page %.2f x the count table's in preview, %.2f x printed (goal <= 2)\n", runs[i].name,
               runs[i].previewPage / runs[0].previewPage, runs[i].printPage / runs[0].printPage);
    printf("bar document of %d questions in preview: %.3f s (goal < 0.5 s)\n", TAB_BENCH_QUESTIONS, barPreview);

    // One pie of 128 slices, drawn alone.
    static GraValues many;
    many.count = GRA_MAX_SLICES;
    for (int i = 1; i <= GRA_MAX_SLICES; i++) {
        many.percent[i] = 100.0 / GRA_MAX_SLICES;
        many.value[i] = i;
        snprintf(many.label[i], sizeof many.label[i], "選択肢%d", i);
    }
    Begin(PIE);
    HDC metafile = OpenPreview();
    const int repeats = 20;
    double start = BenchNow();
    for (int i = 0; i < repeats; i++)
        GraPieChart(300, 300, 230, GRA_MAX_SLICES, many.percent, many.value, 2, many, "128");
    double pie = (BenchNow() - start) / repeats;
    ClosePreview(metafile);
    printf("pie of %d slices: %.2f ms (goal < 10 ms)\n", GRA_MAX_SLICES, pie * 1000);
    TabForgetAnswers();
    db_term();
    return 0;
}
