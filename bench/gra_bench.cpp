// Speed of the graphs on the generated survey of the counting benchmark (50 questions): a document of each
// graph kind over all questions previewed into a metafile and printed on the default printer (the PDF printer
// here), timed from the job's start to the last byte of its PDF (counted once its size holds, it ends and reads
// back with the pages the preview cut), beside the count table of the same questions drawn through the report
// writer in the same run, the comparison the goals name (a graph's page at most twice a count table's); and one
// pie of 128 slices drawn alone, beside its floor outside the graph code: the same 128 slices and labels drawn by
// bare GDI calls (Pie, TextOut) into a metafile. Pages are cut where the preview page is full. Before any time is
// taken the counts the graphs draw are checked against the answers read by the driver's own calls and counted
// apart, every choice of every question; a wrong count or a wrong PDF prints FAILED. Every figure the median of
// `rounds` rounds (at least five) with min, max and the load.
// Usage: gra_bench [rows] 'Z:\PDF-FOLDER' [rounds]   (under Wine from the build folder; works in .\bench_data;
// scripts/printer.sh sets up the printer and prints the PDF folder)
#include "bench/bench_check.h"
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
#include <sql.h>
#include <sqlext.h>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// The counts the graphs draw (TabCount of every question) against the answers read by the driver's own calls
// and counted apart: "" when every choice's count agrees.
static std::string CheckCounts(const char *folder)
{
    BenchConnection bare;
    if (!BenchConnect(bare, BenchFileConnect(folder, "GRABENCH").c_str()))
        return "no bare connection";
    SQLHSTMT stmt = (SQLHSTMT)bare.stmt;
    std::vector<std::vector<long>> counted(TAB_BENCH_QUESTIONS + 1, std::vector<long>(6, 0));
    std::string select = "select ";
    for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
        select += (q > 1 ? ", q" : "q") + std::to_string(q);
    bool ok = SQL_SUCCEEDED(BenchExec(stmt, (select + " from ans").c_str()));
    static char values[TAB_BENCH_QUESTIONS][16];
    static SQLLEN lengths[TAB_BENCH_QUESTIONS];
    for (int c = 0; c < TAB_BENCH_QUESTIONS; c++)
        SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), SQL_C_CHAR, values[c], sizeof values[c], &lengths[c]);
    while (ok && SQL_SUCCEEDED(SQLFetch(stmt)))
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
            TabBenchHits(q, lengths[q - 1] == SQL_NULL_DATA ? "" : values[q - 1], counted[q].data());
    BenchDisconnect(bare);
    if (!ok)
        return "the bare read of the answers failed";
    for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++) {
        TabCount(q);
        for (int i = 1; i <= 5; i++) {
            double got = TabCountSetAt(TAB_SET_CELL).hits[q][i];
            if ((long)got != counted[q][i])
                return "question " + std::to_string(q) + ", choice " + std::to_string(i) + ": " +
                       std::to_string((long)got) + " counted where the answers hold " + std::to_string(counted[q][i]);
        }
    }
    return "";
}

// The floor of the pie: the same slices and their labels by bare GDI calls, radius r around (cx, cy).
static void BarePie(HDC dc, int cx, int cy, int r, const GraValues &v)
{
    double angle = 0;
    for (int i = 1; i <= v.count; i++) {
        double next = angle + v.percent[i] * 2 * 3.14159265358979 / 100;
        Pie(dc, cx - r, cy - r, cx + r, cy + r, cx + (int)(r * cos(angle)), cy - (int)(r * sin(angle)),
            cx + (int)(r * cos(next)), cy - (int)(r * sin(next)));
        double middle = (angle + next) / 2;
        TextOutA(dc, cx + (int)(r * 1.1 * cos(middle)), cy - (int)(r * 1.1 * sin(middle)), v.label[i],
                 (int)strlen(v.label[i]));
        angle = next;
    }
}

int main(int argc, char **argv)
{
    MsgSetHook(BenchMessage);
    long rows = argc > 1 ? atol(argv[1]) : 2000;
    std::string pdfFolder = argc > 2 ? BenchHostPath(argv[2]) : "";
    int rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    if (rows < 1 || pdfFolder.empty()) {
        fprintf(stderr, "usage: gra_bench [rows] 'Z:\\PDF-FOLDER' [rounds]\n");
        return 2;
    }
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
    BenchPrintLoad("at the start");
    BenchVerdict check;
    std::string why = CheckCounts(folder);
    if (!why.empty())
        check.Fail("counts: " + why);

    struct Run {
        int kind;
        const char *name;
        BenchRounds preview, previewPage, printPage;
        int pages, printed;
    } runs[] = {{TABLE, "count table", {}, {}, {}, 0, 0},
                {BAR, "bar", {}, {}, {}, 0, 0},
                {BAND, "band", {}, {}, {}, 0, 0},
                {PIE, "pie", {}, {}, {}, 0, 0},
                {RADAR, "radar", {}, {}, {}, 0, 0}};
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    for (int round = 0; round < rounds && check.Ok(); round++) {
        for (Run &run : runs) {
            std::set<int> breaks;
            Begin(run.kind);
            HDC metafile = OpenPreview();
            double start = BenchNow();
            run.pages = Document(run.kind, false, breaks);
            double preview = BenchNow() - start;
            ClosePreview(metafile);
            run.preview.Add(preview);
            run.previewPage.Add(preview / run.pages);

            Begin(run.kind);
            auto before = BenchPdfFiles(pdfFolder);
            double wallStart = BenchWallClock(), lastByte = 0;
            if (!OutOpen(OUT_PRINTER, "H", 0, 0, -1)) {
                check.Fail("no printer");
                break;
            }
            run.printed = Document(run.kind, true, breaks);
            OutEndPage();
            OutEnd();
            why = BenchAwaitPdf(pdfFolder, before, 300, run.printed, {}, &lastByte);
            if (why.empty() && run.printed != run.pages)
                why = std::to_string(run.printed) + " pages printed where the preview has " + std::to_string(run.pages);
            if (!why.empty()) {
                check.Fail(std::string(run.name) + ": " + why);
                break;
            }
            run.printPage.Add((lastByte - wallStart) / run.printed);
        }
    }
    for (Run &run : runs) {
        std::string what = std::string(run.name) + ": a page in preview (" + std::to_string(run.pages) + " pages)";
        BenchFigure(what.c_str(), check, run.previewPage, run.kind == TABLE ? nullptr : &runs[0].previewPage,
                    run.kind == TABLE ? "" : "at most 2 times the count table's");
        what = std::string(run.name) + ": a page printed, to the PDF's last byte";
        BenchFigure(what.c_str(), check, run.printPage, run.kind == TABLE ? nullptr : &runs[0].printPage,
                    run.kind == TABLE ? "" : "at most 2 times the count table's");
    }
    BenchFigure("bar document of all questions in preview", check, runs[1].preview, nullptr, "under 0.5 s");

    // One pie of 128 slices drawn alone, beside the same slices by bare GDI calls.
    static GraValues many;
    many.count = GRA_MAX_SLICES;
    for (int i = 1; i <= GRA_MAX_SLICES; i++) {
        many.percent[i] = 100.0 / GRA_MAX_SLICES;
        many.value[i] = i;
        snprintf(many.label[i], sizeof many.label[i], "選択肢%d", i);
    }
    const int repeats = 20;
    BenchRounds pie, barePie;
    for (int round = 0; round < rounds; round++) {
        Begin(PIE);
        HDC metafile = OpenPreview();
        double start = BenchNow();
        for (int i = 0; i < repeats; i++)
            GraPieChart(300, 300, 230, GRA_MAX_SLICES, many.percent, many.value, 2, many, "128");
        pie.Add((BenchNow() - start) / repeats);
        ClosePreview(metafile);
        HDC bare = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        start = BenchNow();
        for (int i = 0; i < repeats; i++)
            BarePie(bare, 300, 300, 230, many);
        barePie.Add((BenchNow() - start) / repeats);
        DeleteEnhMetaFile(CloseEnhMetaFile(bare));
    }
    char what[64];
    snprintf(what, sizeof what, "pie of %d slices", GRA_MAX_SLICES);
    BenchFigure(what, BenchVerdict(), pie, &barePie, "under 10 ms");
    BenchPrintLoad("at the end");
    TabForgetAnswers();
    db_term();
    return check.Ok() ? 0 : 1;
}
