// Generation of a sheet's output table (.spc and table) and both input screens for a generated two-sided
// sheet of 255 read items, on the file database and (when a server is given) on the server; then 100 numbered
// sheets printed on the default printer (the PDF printer here) beside 100 blank sheets of the same sheet
// drawn in one job through the same page calls, each kind the best of three jobs.
// Usage: sht_output_bench [server "host,port"] [pdf folder as Z:\...]   (under Wine from the program folder,
// build/<width>/bin; it works in .\bench_data\output and takes the screen database from ..\screens)
#include "bench/bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/screens/prn_sheet.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/sht_output.h"
#include "ocr/screens/sht_screens.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/rpt.h"
#include <windows.h>
#include <cstdio>
#include <string>

constexpr int RUNS = 5, SHEETS = 100, PRINT_ROUNDS = 3;
static int s_boxes;

static int CountBox(MsgKind, HWND, const char *, const char *text, UINT)
{
    if (s_boxes++ < 3)
        fprintf(stderr, "message: %s\n", text);
    return IDYES;
}

static int Exec(const char *section, const std::string &sql)
{
    int t = ShtOpenTable(section, "");
    if (t < 0)
        return -1;
    int rc = db_exec(t, sql.c_str());
    db_close(t);
    return rc;
}

// Pages "0001" and "0002": 128 and 127 read items; one in eight a check field that is read into a column
// but shown on no screen, so the list screen stays within its 230 columns.
static int Fill()
{
    int rc = Exec("TESK_FLD", "delete from TESK_FLD") | Exec("TESK_IDX", "delete from TESK_IDX") |
             Exec("TESK_PAP", "delete from TESK_PAP");
    for (int page = 1; page <= 2 && rc == 0; page++) {
        int reads = page == 1 ? 128 : 127;
        std::string sql = "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"タイトル\",\"種別\","
                          "\"Ｘ座標\",\"Ｙ座標\",\"横幅\",\"高さ\",\"文字数\",\"編集\",\"少数部桁数\",\"しきい値\","
                          "\"タイトル位置\",\"文字型\",\"全半角\",\"最小値\",\"最大値\",\"有効文字種\") values ";
        char row[400];
        for (int n = 1; n <= reads; n++) {
            bool check = n % 8 == 0, number = n % 3 == 0;
            snprintf(row, sizeof row,
                     "%s('%04d','0%03d','R%d%03d','題%d','TESK',%d,%d,5,6,4,'%s',%d,%d,'×','%s','半角','0','9999',"
                     "'1000000000')",
                     n > 1 ? "," : "", page, n, page, n, n, 20 + (n % 8) * 100, 20 + (n / 8) * 60,
                     check ? "ﾁｪｯｸ" : "左詰", check ? 1 : 0, check ? -1 : 0, number && !check ? "数値" : "文字");
            sql += row;
        }
        rc = Exec("TESK_FLD", sql);
    }
    if (rc == 0)
        rc = Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") values "
                              "('0001','0001','R1001',4)");
    if (rc == 0)
        rc = Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"テーブル\",\"予備１\") values "
                              "('0001','ベンチ','BENCHOUT',4)");
    return rc == 0 ? 0 : -1;
}

// The generation on one database kind: the best of RUNS, in seconds; -1 when it failed.
static double Generate(const char *folder, int kind)
{
    ShtSetDataFolder(kind == DB_KIND_SERVER ? "" : folder);
    ShtSetDataDb("OUTBENCH");
    ShtSetDataKind(kind);
    StrCopy(g_ocrRun.outputDb, sizeof g_ocrRun.outputDb, "OUTBENCH");
    g_ocrRun.outputKind = kind;
    if (ShtCreateTables() != 0 || Fill() != 0)
        return -1;
    double best = 1e9;
    for (int run = 0; run < RUNS; run++) {
        int t = ShtOpenTable("TESK_PAP", "");
        (void)db_runsql(t, kind == DB_KIND_SERVER ? "drop table if exists benchout" : "drop table if exists BENCHOUT",
                        1);
        db_close(t);
        double start = BenchNow();
        int rc;
        {
            ShtGenerationScope generation; // one generation of both screens, as a caller of the steps holds it
            rc = ShtBuildScreenRecord(1) | ShtRebuildScreenFields(1) | ShtBuildScreenRecord(2) |
                 ShtRebuildScreenFields(2);
        }
        double took = BenchNow() - start;
        if (rc != 0)
            return -1;
        best = took < best ? took : best;
    }
    return best;
}

// One job of SHEETS numbered sheets "0001" to "0100": its time to spool and, with a PDF folder, until its
// PDF is there (-1 without). 0, or -1 after a line on stderr.
static int PrintNumbered(const std::string &pdfFolder, double &took, double &pdf)
{
    PrnSheetSettings().start = "0001";
    PrnSheetSettings().end = "0100";
    int before = BenchCountPdfs(pdfFolder.c_str());
    double start = BenchNow();
    if (ShtPrintNumbered(0) != 0) {
        fprintf(stderr, "numbered printing failed\n");
        return -1;
    }
    took = BenchNow() - start;
    pdf = pdfFolder.empty() ? -1 : BenchWaitForPdf(pdfFolder.c_str(), before, start, 600);
    return 0;
}

// One job of SHEETS blank sheets through the same page calls.
static int PrintBlank(const std::string &pdfFolder, double &took, double &pdf)
{
    int before = BenchCountPdfs(pdfFolder.c_str());
    double start = BenchNow();
    OutSetSheetMode(1);
    RptBegin(ScrWindow(SCRW_FOM), 2, 1, 6, 0, 0);
    if (!OutOpen(OUT_PRINTER, "O", 0, 0, 100)) {
        fprintf(stderr, "no printer\n");
        return -1;
    }
    for (int i = 0; i < SHEETS; i++) {
        ShtPrintMarks(0, 0);
        ScrPrint(ShtSheetSlot(), 0, 0);
        OutEndPage();
    }
    OutEnd();
    took = BenchNow() - start;
    pdf = pdfFolder.empty() ? -1 : BenchWaitForPdf(pdfFolder.c_str(), before, start, 600);
    return 0;
}

int main(int argc, char **argv)
{
    const char *server = argc > 1 ? argv[1] : "";
    std::string pdfFolder = argc > 2 ? argv[2] : "";
    HWND main = CreateWindowA("STATIC", "sht_output_bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CreateDirectoryA("bench_data", nullptr);
    CreateDirectoryA("bench_data\\output", nullptr);
    for (const char *file : {"SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}) {
        std::string from = std::string("..\\screens\\") + file, to = std::string("bench_data\\output\\") + file;
        if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
            fprintf(stderr, "%s is missing (build the screens first)\n", from.c_str());
            return 1;
        }
    }
    SetCurrentDirectoryA("bench_data\\output");
    OcrRegister();
    if (ScrStartup(main) != 0) {
        fprintf(stderr, "start-up failed\n");
        return 1;
    }
    MsgSetHook(CountBox);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_setdir(folder);
    DeleteFileA("OUTBENCH.mdb");
    ShtSetCurrentCode("0001");
    OcrResetReadingState();
    OcrResetRun();
    ShtSetWindowMode(1);
    db_setserver(DB_KIND_JET, 7, "");
    double file = Generate(folder, DB_KIND_JET);
    printf("sheet: 255 read items on two pages (32 check fields read into columns only)\n");
    printf("generation, file database  %8.1f ms   (goal: under 1000 ms; .spc, table, both screens)\n", file * 1000);
    if (server[0]) {
        db_setserver(DB_KIND_SERVER, 7, server);
        double onServer = Generate(folder, DB_KIND_SERVER);
        printf("generation, server         %8.1f ms   (goal: under 1000 ms)\n", onServer * 1000);
        db_setserver(DB_KIND_JET, 7, "");
    }
    if (file < 0) {
        fprintf(stderr, "the generation failed (%d messages)\n", s_boxes);
        return 1;
    }

    // Printing: the sheet's front page in the sheet view.
    ShtSetDataFolder(folder);
    ShtSetDataKind(DB_KIND_JET);
    StrCopy(g_ocrRun.outputDb, sizeof g_ocrRun.outputDb, "OUTBENCH");
    g_ocrRun.outputKind = DB_KIND_JET;
    g_reading.paper = {2, 1, 210, 297, 21, 29, 0};
    g_reading.markMode = 2;
    ShtSetKeyItemName("R1001");
    ShtSetGeometry({});
    ShtSetPageSize(900, 700);
    ShtSetContentSize(840, 1188);
    if (ScrOpenByName("", "SHEET", "SHEET1", -1, -10, "") != 0) {
        fprintf(stderr, "the sheet did not open\n");
        return 1;
    }
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    // Alternating jobs, the best of each kind: the first job's one-time costs and a busy machine's pauses
    // fall on neither kind alone.
    double numbered = 1e9, blank = 1e9, numberedPdf = -1, blankPdf = -1;
    for (int round = 0; round < PRINT_ROUNDS; round++) {
        double took, pdf;
        if (PrintBlank(pdfFolder, took, pdf) != 0)
            return 1;
        if (took < blank)
            blank = took, blankPdf = pdf;
        if (PrintNumbered(pdfFolder, took, pdf) != 0)
            return 1;
        if (took < numbered)
            numbered = took, numberedPdf = pdf;
    }
    printf("100 numbered sheets spooled   %8.2f s (%.1f ms a sheet)%s", numbered, numbered * 1000 / SHEETS,
           numberedPdf < 0 ? "" : ",");
    if (numberedPdf >= 0)
        printf(" PDF after %.2f s", numberedPdf);
    printf("\n100 blank sheets spooled      %8.2f s (%.1f ms a sheet)%s", blank, blank * 1000 / SHEETS,
           blankPdf < 0 ? "" : ",");
    if (blankPdf >= 0)
        printf(" PDF after %.2f s", blankPdf);
    printf("\nnumbered / blank              %8.2f   (goal: at most 1.2; masters opened once; best of %d jobs each)\n",
           numbered / blank, PRINT_ROUNDS);
    printf("%d messages\n", s_boxes);
    ScrShutdown();
    DestroyWindow(main);
    return 0;
}
