// CSV import speed of the list window on the file database: a generated file of 100,000 rows of 10 columns
// (Japanese text included) imported into an empty table with the codes in the file. The program also leaves an
// empty copy of the same table (IMPORT_SQ.mdb) beside the file, for bench/lst_import_bench.sh to time the
// sqlite3 command-line import of the same file into it. Usage: lst_import_bench [rows]   (run under Wine from
// the program folder, build/<width>/bin; it works in .\bench_data)
#include "bench/bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "entry/records/lst.h"
#include "entry/list/lst_csv.h"
#include "entry/list/lst_wnd.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

static int AnswerYes(MsgKind kind, HWND, const char *, const char *text, UINT)
{
    if (kind == MSG_YESNO || kind == MSG_YESNO_QUIET)
        return IDYES;
    fprintf(stderr, "message: %s\n", text);
    return IDOK;
}

int main(int argc, char **argv)
{
    long rows = argc > 1 ? atol(argv[1]) : 100000;
    HWND main = CreateWindowA("STATIC", "lst_import_bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    OcrRegister(); // the windows and reaches of the subsystems above the framework
    if (ScrStartup(main) != 0) {
        fprintf(stderr, "start-up failed\n");
        return 1;
    }
    MsgSetHook(AnswerYes);
    CreateDirectoryA("bench_data", nullptr);
    SetCurrentDirectoryA("bench_data");
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_setdir(folder);
    std::string spc = "FIELD\n\"c\",\"char*\",\"CODE\",6,0,0,\"\",6\n";
    for (int i = 1; i <= 5; i++)
        spc += "\"t\",\"char*\",\"T" + std::to_string(i) + "\",30,0,0,\"\",30\n";
    for (int i = 1; i <= 4; i++)
        spc += "\"n\",\"long\",\"N" + std::to_string(i) + "\",0,0,0,\"\",9\n";
    spc += "INDEX\n\"CODE\",\"\"\nEND\n";
    FILE *f = fopen("IMPORT.SPC", "wb");
    if (!f || fputs(spc.c_str(), f) < 0 || fclose(f) != 0) {
        fprintf(stderr, "cannot write IMPORT.SPC\n");
        return 1;
    }
    f = fopen("import.csv", "wb");
    if (!f) {
        fprintf(stderr, "cannot write import.csv\n");
        return 1;
    }
    for (long r = 1; r <= rows; r++)
        fprintf(
            f,
            "\"%06ld\",\"氏名%ld\",\"東京都千代田区%ld\",\"備考, その%ld\",\"ｶﾅ%ld\",\"text %ld\",%ld,%ld,%ld,%ld\r\n",
            r, r, r, r, r, r, r, r % 1000, r * 7, r % 13);
    fclose(f);
    DeleteFileA("IMPORT.mdb");
    DeleteFileA("IMPORT_SQ.mdb");
    int h = db_open("", "IMPORT", "IMPORT", DB_KIND_JET, "IMPORT", "", "");
    if (h < 0) {
        fprintf(stderr, "open of IMPORT failed\n");
        return 1;
    }
    db_close(h);
    CopyFileA("IMPORT.mdb", "IMPORT_SQ.mdb", FALSE);
    if (LstBind("", "IMPORT", "IMPORT", DB_KIND_JET, "IMPORT", "", 0, 0) != 0)
        return 1;
    LstSetColumn(0, "CODE", "コード", DB_TEXT, "", 6);
    LstSetColumnLayout(0, 6, 'X', 0, 'Z', 0, 0, 0, "", "");
    for (int i = 1; i <= 9; i++) {
        std::string name = (i <= 5 ? "T" : "N") + std::to_string(i <= 5 ? i : i - 5);
        LstSetColumn(i, name.c_str(), name.c_str(), i <= 5 ? DB_TEXT : DB_LONG, "", i <= 5 ? 30 : 9);
        LstSetColumnLayout(i, i <= 5 ? 30 : 9, 'K', 0, 'L', 0, 0, 0, "", "");
    }
    LstOpenArgs a = {nullptr, 'B', 2, 3, -1, -1, 20, 8, 2, 1, 1, 0, "2222222200000000", "bench", 0, 0};
    if (LstOpen(a) < 0) {
        fprintf(stderr, "list did not open\n");
        return 1;
    }
    snprintf(g_job.file, sizeof g_job.file, "%s\\import.csv", folder);
    g_job.codes = 1;
    double start = BenchNow(), cpuStart = BenchCpu();
    int written = LstImportText();
    double elapsed = BenchNow() - start, cpu = BenchCpu() - cpuStart;
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    printf("list import: %d of %ld rows in %.2f s (%.0f rows/s), processor %.2f s\n", written, rows, elapsed,
           elapsed > 0 ? written / elapsed : 0.0, cpu);
    ScrShutdown();
    DestroyWindow(main);
    return written == rows ? 0 : 1;
}
