// Speed of the count-table output on the generated survey (100,000 answers, 50 questions, axes of 10 and 5
// categories) in the file database: the whole simple table previewed page by page, printed on the default
// printer (the PDF printer here), written as a CSV file, and the cross table by 10 x 5 categories as a CSV file.
// The floors lie outside the tabulation: for a CSV file (which reads the answers afresh), the same rows read by a bare
// ODBC loop (the driver's own calls: SQLExecDirect, SQLBindCol, SQLFetch), their codes counted by a plain loop and the
// counts written as CSV lines by stdio; for the print, the same cells (the simple CSV's, as many questions a page)
// drawn by bare GDI calls (Rectangle, TextOut) into a job of its own on the same printer. The prints are timed
// to their PDF's last byte and counted only whole (size stable, end marker, every page there, the last page
// read back with the last question's counts, and that round's stamp on its first page). Each CSV file is checked cell
// by cell: every question's counts of the file beside those the floor counted (a wrong cell prints FAILED). Each output
// and its floor take turns; medians of at least five rounds with min, max and the machine's load.
// Usage: tab_output_bench [rows] [rounds] [pdf folder as Z:\...]   (under Wine from the build folder; works in
// .\bench_data; 5 rounds unless more are given; without a PDF folder the print is left out, and said so)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "bench/tab_bench_survey.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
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
#include <sql.h>
#include <sqlext.h>
#include <algorithm>
#include <map>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <vector>

static int BenchMessage(MsgKind, HWND, const char *, const char *text, UINT)
{
    if (!strstr(text, "に出力しました"))
        fprintf(stderr, "message: %s\n", text);
    return IDYES;
}

// Hits of each choice of each question (choice 0 unused), counted apart per category pair of the axes
// ("" for all rows), as the floor counts them.
using BareHits = std::map<std::string, std::vector<std::vector<long>>>;

// The floor of a CSV file: the answer rows read by the driver's own calls on a connection made beforehand, the
// codes counted per question (per category pair when cross), the counts written as CSV lines to `path`.
// Seconds, or -1.
static double BareCsv(SQLHSTMT stmt, bool cross, const char *path, BareHits &counted)
{
    double start = BenchNow();
    counted.clear();
    std::string select = "select ";
    for (int q = 1; q <= TAB_BENCH_QUESTIONS + 2; q++)
        select += (q > 1 ? ", q" : "q") + std::to_string(q);
    select += " from ans";
    if (!SQL_SUCCEEDED(BenchExec(stmt, select.c_str())))
        return -1;
    static char values[TAB_BENCH_QUESTIONS + 2][16];
    static SQLLEN lengths[TAB_BENCH_QUESTIONS + 2];
    for (int c = 0; c < TAB_BENCH_QUESTIONS + 2; c++)
        SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), SQL_C_CHAR, values[c], sizeof values[c], &lengths[c]);
    std::vector<std::vector<long>> *cell = nullptr;
    std::string lastKey = "-";
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        for (int c = 0; c < TAB_BENCH_QUESTIONS + 2; c++)
            if (lengths[c] == SQL_NULL_DATA)
                values[c][0] = '\0';
        std::string key = cross ? std::string(values[TAB_BENCH_QUESTIONS]) + "|" + values[TAB_BENCH_QUESTIONS + 1] : "";
        if (key != lastKey) {
            auto &found = counted[key];
            if (found.empty())
                found.assign(TAB_BENCH_QUESTIONS + 1, std::vector<long>(6, 0));
            cell = &found, lastKey = key;
        }
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
            TabBenchHits(q, values[q - 1], (*cell)[q].data());
    }
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_UNBIND);
    FILE *out = fopen(path, "wb");
    if (!out)
        return -1;
    for (const auto &c : counted)
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++)
            fprintf(out, "%s,Q%d,%ld,%ld,%ld,%ld,%ld\r\n", c.first.c_str(), q, c.second[q][1], c.second[q][2],
                    c.second[q][3], c.second[q][4], c.second[q][5]);
    if (fclose(out) != 0)
        return -1;
    return BenchNow() - start;
}

// What the floor counted, as the rows of counts each question's block of a table's CSV must hold: one a
// category pair (a cross table's cells), or the one of all rows.
static std::vector<std::vector<BenchRow>> CountRows(const BareHits &counted)
{
    std::vector<std::vector<BenchRow>> want(TAB_BENCH_QUESTIONS);
    for (const auto &c : counted)
        for (int q = 1; q <= TAB_BENCH_QUESTIONS; q++) {
            BenchRow row;
            for (int i = 1; i <= (q % 2 ? 5 : 4); i++)
                row.push_back(std::to_string(c.second[q][i]));
            want[q - 1].push_back(row);
        }
    return want;
}

// The floor of the print: the simple CSV's lines drawn as framed cells by bare GDI on the default printer, the
// questions a page as the table breaks them, each page headed by the stamp; false without a printer.
static bool BarePrint(const std::vector<BenchRow> &lines, int pages, const std::string &stamp)
{
    BenchBareJob job(2.5, false);
    HDC dc = (HDC)job.Dc();
    bool ok = job.Ok();
    auto mm = [&job](double v) { return job.Mm(v); };
    size_t next = 0;
    int perPage = (TAB_BENCH_QUESTIONS + pages - 1) / pages;
    for (int page = 1; ok && page <= pages; page++) {
        ok = StartPage(dc) > 0;
        TextOutA(dc, mm(10), mm(8), stamp.c_str(), (int)stamp.size());
        int y = 15, questions = 0;
        for (; next < lines.size(); next++) {
            const BenchRow &row = lines[next];
            if (!row.empty() && row[0] == "Q" && questions++ == perPage)
                break;
            for (size_t c = 0; c < row.size(); c++) {
                int x = mm(10 + 18 * c);
                Rectangle(dc, x, mm(y), x + mm(18), mm(y + 5));
                TextOutA(dc, x + mm(1), mm(y + 1), row[c].c_str(), (int)row[c].size());
            }
            y += 5;
        }
        ok = ok && EndPage(dc) > 0;
    }
    return job.End() && ok;
}

int main(int argc, char **argv)
{
    MsgSetHook(BenchMessage);
    long rows = argc > 1 ? atol(argv[1]) : 100000;
    int rounds = argc > 2 ? std::max(BENCH_ROUNDS, atoi(argv[2])) : BENCH_ROUNDS;
    std::string pdfFolder = argc > 3 ? BenchHostPath(argv[3]) : "";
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
    BenchPrintLoad("at the start");

    TabResetState();
    StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder);
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "TABOUT");
    StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, folder);
    StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, "TABOUT");
    StrCopy(g_survey.surveyName, sizeof g_survey.surveyName, "ベンチマーク調査");
    TabSetAnswerTable(folder, "TABOUT", "ans");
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

    // The floor's own connection to the same file, made once.
    std::string connect = BenchFileConnect(folder, "TABOUT");
    BenchConnection bare;
    if (!BenchConnect(bare, connect.c_str()))
        return 1;

    // The CSV files and their floors, taking turns; each file checked against the floor's counts.
    char simplePath[MAX_PATH], crossPath[MAX_PATH], barePath[MAX_PATH];
    snprintf(simplePath, sizeof simplePath, "%s\\simple.csv", folder);
    snprintf(crossPath, sizeof crossPath, "%s\\cross.csv", folder);
    snprintf(barePath, sizeof barePath, "%s\\bare.csv", folder);
    BenchRounds simpleCsv, simpleFloor, crossCsv, crossFloor;
    BenchVerdict simpleCheck, crossCheck;
    BareHits simpleHits, crossHits;
    std::string simpleText;
    for (int round = 0; round < rounds; round++) {
        // Each output reads the answers afresh, as the floor does.
        DeleteFileA(simplePath);
        TabSetCsvFile(simplePath);
        TabForgetAnswers();
        start = BenchNow();
        int rc = TabOutput(TAB_OUT_CSV, 1);
        simpleCsv.Add(BenchNow() - start);
        double floor = BareCsv((SQLHSTMT)bare.stmt, false, barePath, simpleHits);
        simpleFloor.Add(floor);
        simpleText = BenchReadFile(simplePath);
        if (rc != 0 || floor < 0)
            simpleCheck.Fail(rc != 0 ? "the simple table's CSV was not written" : "the bare read failed");
        else if (simpleHits.size() != 1)
            simpleCheck.Fail("the bare read found no rows");
        else if (std::string why = BenchFindCounts(simpleText, "Q", CountRows(simpleHits)); !why.empty())
            simpleCheck.Fail(why);

        DeleteFileA(crossPath);
        TabSetCsvFile(crossPath);
        TabForgetAnswers();
        start = BenchNow();
        rc = TabOutput(TAB_OUT_CSV, 3);
        crossCsv.Add(BenchNow() - start);
        floor = BareCsv((SQLHSTMT)bare.stmt, true, barePath, crossHits);
        crossFloor.Add(floor);
        if (rc != 0 || floor < 0)
            crossCheck.Fail(rc != 0 ? "the cross table's CSV was not written" : "the bare read failed");
        else if (std::string why = BenchFindCounts(BenchReadFile(crossPath), "Q", CountRows(crossHits)); !why.empty())
            crossCheck.Fail(why);
    }
    BenchDisconnect(bare);
    BenchFigure("CSV of the simple table", simpleCheck, simpleCsv, &simpleFloor, "at most 1.5, under 2.5 s in all");
    BenchFigure("CSV of the cross table, 10 x 5 categories", crossCheck, crossCsv, &crossFloor, "at most 1.5");

    // The preview, page by page.
    HWND fom = PrnCreatePreview(nullptr);
    ScrSetWindow(SCRW_FOM, fom);
    SetWindowPos(fom, nullptr, 0, 0, 800, 1100, SWP_NOZORDER | SWP_SHOWWINDOW);
    PrnPageGeometry();
    BenchRounds preview;
    BenchVerdict previewCheck;
    for (int round = 0; round < rounds; round++) {
        start = BenchNow();
        int shown = 0; // questions drawn over all preview pages
        for (int page = 1; page <= pages; page++) {
            g_prnWnd.startPage = page;
            TabOutput(TAB_OUT_PREVIEW, 1);
            shown += TabLastOutput().questionCount;
        }
        preview.Add(BenchNow() - start);
        if (shown != TAB_BENCH_QUESTIONS)
            previewCheck.Fail(std::to_string(shown) + " questions drawn of " + std::to_string(TAB_BENCH_QUESTIONS));
    }
    char what[96];
    snprintf(what, sizeof what, "preview of the simple table, %d pages", pages);
    BenchFigure(what, previewCheck, preview, nullptr, "");

    // The print and its floor, taking turns, each to its PDF's last byte; the last page read back with the last
    // question's counts, the round's stamp (the survey's name over page 1) on the document.
    if (pdfFolder.empty()) {
        printf("print: left out (no PDF folder given)\n");
    } else {
        g_prnWnd.startPage = 1;
        PrnSetEndPage(pages);
        std::vector<BenchRow> lines = BenchCsvCells(simpleText);
        std::vector<std::string> lastCounts;
        for (int i = 1; i <= 4; i++)
            lastCounts.push_back(std::to_string(simpleHits[""][TAB_BENCH_QUESTIONS][i]));
        BenchRounds print, printFloor;
        BenchVerdict printCheck = simpleCheck;
        for (int round = 0; round < rounds && printCheck.Ok(); round++)
            for (bool floor : {false, true}) {
                std::string stamp =
                    "bench" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(round) + (floor ? "b" : "p");
                StrCopy(g_survey.surveyName, sizeof g_survey.surveyName, stamp.c_str());
                auto before = BenchPdfFiles(pdfFolder);
                double begun = BenchWallClock(), lastByte = 0;
                OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
                bool printed = floor ? BarePrint(lines, pages, stamp) : TabOutput(TAB_OUT_PRINTER, 1) == 0;
                std::string why = printed ? BenchAwaitPdf(pdfFolder, before, 300, pages, lastCounts, &lastByte, stamp)
                                          : std::string("not printed (no printer?)");
                if (!why.empty()) {
                    printCheck.Fail((floor ? "bare print: " : "print: ") + why);
                    break;
                }
                (floor ? printFloor : print).Add(lastByte - begun);
            }
        snprintf(what, sizeof what, "print of the simple table, %d pages, to the PDF's last byte", pages);
        BenchFigure(what, printCheck, print, &printFloor, "at most 1.5");
    }
    DestroyWindow(fom);
    db_term();
    BenchPrintLoad("at the end");
    return simpleCheck.Ok() && crossCheck.Ok() ? 0 : 1;
}
