// Generation of a sheet's output table (.spc and table) and both input screens for a generated two-sided
// sheet of 255 read items, on the file database and (when a server is given) on the server; then 100 numbered
// sheets printed on the default printer (the PDF printer here) beside 100 blank sheets of the same sheet
// drawn in one job through the same page calls (the comparison the goal names; nothing outside the sheet
// printing draws a sheet), both timed from the job's start to the last byte of its PDF (counted once its size
// holds, it ends and reads back with its 100 pages). The generation is checked each round: the output table
// made with a column for every read item, the same columns every round, and no message shown; else FAILED.
// Medians of ROUNDS rounds (at least five) with min, max and the load; the two printing jobs take turns.
// Usage: sht_output_bench [server "host,port"|-] 'Z:\PDF-FOLDER' [ROUNDS]   (under Wine from the program folder,
// build/<width>/bin; it works in .\bench_data\output and takes the screen database from ..\screens)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

constexpr int SHEETS = 100, READ_ITEMS = 255;
static int s_boxes, s_rounds = BENCH_ROUNDS;

static int CountBox(MsgKind, HWND, const char *, const char *text, UINT)
{
    // The server's output database is made on its first use after the question a user answers yes to.
    if (strstr(text, "を作成しますか"))
        return IDYES;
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

// The columns of the output table BENCHOUT, read by the driver's own calls on the sheet database's
// connection; -1 when it cannot be read.
static int OutputColumns()
{
    int t = ShtOpenTable("TESK_PAP", "");
    if (t < 0)
        return -1;
    std::string connect = g_dbSlots[t].connect;
    db_close(t);
    BenchConnection bare;
    if (!BenchConnect(bare, connect.c_str()))
        return -1;
    SQLSMALLINT columns = -1;
    if (SQL_SUCCEEDED(BenchExec(bare.stmt, "select * from BENCHOUT where 1=0")))
        SQLNumResultCols((SQLHSTMT)bare.stmt, &columns);
    BenchDisconnect(bare);
    return columns;
}

// The generation on one database kind, `s_rounds` rounds, each checked.
static BenchRounds Generate(const char *folder, int kind, BenchVerdict &check)
{
    BenchRounds rounds;
    ShtSetDataFolder(kind == DB_KIND_SERVER ? "" : folder);
    ShtSetDataDb("OUTBENCH");
    ShtSetDataKind(kind);
    StrCopy(g_ocrRun.outputDb, sizeof g_ocrRun.outputDb, "OUTBENCH");
    g_ocrRun.outputKind = kind;
    if (ShtCreateTables() != 0 || Fill() != 0) {
        check.Fail("the sheet could not be made");
        return rounds;
    }
    int first = -1;
    for (int round = 0; round < s_rounds && check.Ok(); round++) {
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
        int columns = OutputColumns();
        std::string at = "generation round " + std::to_string(round + 1) + ": ";
        if (rc != 0)
            check.Fail(at + "failed");
        else if (columns < READ_ITEMS || (first >= 0 && columns != first))
            check.Fail(at + "the output table has " + std::to_string(columns) + " columns for " +
                       std::to_string(READ_ITEMS) + " read items" +
                       (first >= 0 ? " (" + std::to_string(first) + " in the first round)" : ""));
        if (s_boxes)
            check.Fail(at + std::to_string(s_boxes) + " messages shown");
        first = columns;
        rounds.Add(took);
    }
    return rounds;
}

// One job of SHEETS numbered sheets "0001" to "0100"; false after a line on stderr.
static bool PrintNumbered()
{
    PrnSheetSettings().start = "0001";
    PrnSheetSettings().end = "0100";
    if (ShtPrintNumbered(0) != 0) {
        fprintf(stderr, "numbered printing failed\n");
        return false;
    }
    return true;
}

// One job of SHEETS blank sheets through the same page calls; false without a printer.
static bool PrintBlank()
{
    OutSetSheetMode(1);
    RptBegin(ScrWindow(SCRW_FOM), 2, 1, 6, 0, 0);
    if (!OutOpen(OUT_PRINTER, "O", 0, 0, 100)) {
        fprintf(stderr, "no printer\n");
        return false;
    }
    for (int i = 0; i < SHEETS; i++) {
        ShtPrintMarks(0, 0);
        ScrPrint(ShtSheetSlot(), 0, 0);
        OutEndPage();
    }
    OutEnd();
    return true;
}

int main(int argc, char **argv)
{
    const char *server = argc > 1 && strcmp(argv[1], "-") != 0 ? argv[1] : "";
    std::string pdfFolder = argc > 2 ? BenchHostPath(argv[2]) : "";
    s_rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    if (pdfFolder.empty()) {
        fprintf(stderr, "usage: sht_output_bench [server \"host,port\"|-] 'Z:\\PDF-FOLDER' [rounds]\n");
        return 2;
    }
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
    BenchPrintLoad("at the start");
    BenchVerdict check;
    BenchRounds file = Generate(folder, DB_KIND_JET, check), onServer;
    printf("sheet: 255 read items on two pages (32 check fields read into columns only)\n");
    BenchFigure("generation, file database (.spc, table, both screens)", check, file, nullptr, "under 1 s");
    if (server[0] && check.Ok()) {
        db_setserver(DB_KIND_SERVER, 7, server);
        onServer = Generate(folder, DB_KIND_SERVER, check);
        BenchFigure("generation, server", check, onServer, nullptr, "under 1 s");
        db_setserver(DB_KIND_JET, 7, "");
    }
    if (!check.Ok())
        return 1;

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
    // Alternating jobs, each to its PDF's last byte: the first job's one-time costs and a busy machine's pauses
    // fall on neither kind alone.
    BenchRounds numbered, blank;
    for (int round = 0; round < s_rounds && check.Ok(); round++) {
        for (bool isBlank : {true, false}) {
            auto before = BenchPdfFiles(pdfFolder);
            double start = BenchWallClock(), lastByte = 0;
            if (!(isBlank ? PrintBlank() : PrintNumbered())) {
                check.Fail(isBlank ? "no printer" : "numbered printing failed");
                break;
            }
            std::string why = BenchAwaitPdf(pdfFolder, before, 600, SHEETS, {}, &lastByte);
            if (!why.empty()) {
                check.Fail((isBlank ? "blank sheets: " : "numbered sheets: ") + why);
                break;
            }
            (isBlank ? blank : numbered).Add(lastByte - start);
        }
    }
    BenchFigure("100 numbered sheets printed, to the PDF's last byte, beside 100 blank ones", check, numbered, &blank,
                "at most 1.2 times the blank ones");
    if (s_boxes)
        printf("%d messages\n", s_boxes);
    BenchPrintLoad("at the end");
    ScrShutdown();
    DestroyWindow(main);
    return check.Ok() ? 0 : 1;
}
