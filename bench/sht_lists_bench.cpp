// The check-field list's question import and the move of items to the other page: a question CSV of 999
// rows imported into TESK_LST beside a bare ODBC insert of the same rows, and 400 marked items moved from the
// front page to a back page of 100 with the front renumbered. On the file database, and on the server when
// DB_TEST_PGPORT names one. Usage: sht_lists_bench   (run under Wine from the program folder,
// build/<width>/bin; it works in .\bench_data\lists and takes the layouts from ..\screens)
#include "bench/bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/design/csv_inp.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/design/sht_lists.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "ocr/design/sht_check_list.h"
#include "ocr/design/sht_frames.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

constexpr int RUNS = 5;
static int s_boxes;

static int AnswerYes(MsgKind kind, HWND, const char *, const char *text, UINT)
{
    if (kind == MSG_YESNO || kind == MSG_YESNO_QUIET)
        return IDYES;
    if (s_boxes++ < 3)
        fprintf(stderr, "message: %s\n", text);
    return IDOK;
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

// The check-field list open over an empty TESK_LST, as the reading window opens it.
static int OpenCheckList()
{
    if (Exec("TESK_LST", "delete from TESK_LST") != 0)
        return -1;
    return ShtOpenCheckList();
}

static double ImportOnce()
{
    if (OpenCheckList() != 0)
        return -1;
    if (CsvInpOpen(0, 0, 0) != 0)
        return -1;
    HWND window = ScrWindow(SCRW_CSVINP);
    ScrSetCurrentSlot(ScrSlotOfWindow(window));
    FldSetTextOn(ScrSlotOfWindow(window), "TXTFILE", "questions.csv");
    double start = BenchNow();
    SendMessageA(window, SCRM_COMMAND, 112, 0);
    double took = BenchNow() - start;
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    return took;
}

// The same rows through bare inserts on one connection of the layer, in one transaction.
static double BareInsertOnce()
{
    if (Exec("TESK_LST", "delete from TESK_LST") != 0)
        return -1;
    int t = ShtOpenTable("TESK_LST", "");
    if (t < 0)
        return -1;
    double start = BenchNow();
    int statement = db_prepare(t, "insert into TESK_LST (\"一覧コード\",\"領域名\",\"タイトル\",\"重ね文字\",\"横幅\","
                                  "\"高さ\",\"Ｂサイズ\",\"最大数\",\"しきい値\") values (?,?,?,?,5,5,10,1,10)");
    int rc = statement >= 0 && db_begintran(t) == 0 ? 0 : -1;
    for (int i = 1; i <= 999 && rc == 0; i++) {
        char code[8], name[16], title[64];
        snprintf(code, sizeof code, "%03d", i);
        snprintf(name, sizeof name, "Q%03d", i);
        snprintf(title, sizeof title, "あなたの%d番目の質問にお答えください", i);
        rc = db_setparam(statement, 1, DB_TEXT, code) | db_setparam(statement, 2, DB_TEXT, name) |
             db_setparam(statement, 3, DB_TEXT, title) | db_setparam(statement, 4, DB_TEXT, "はい,いいえ,わからない");
        rc = rc == 0 ? db_runprep(statement) : rc;
    }
    rc = rc == 0 ? db_commit(t) : rc;
    double took = BenchNow() - start;
    db_close(t);
    return rc == 0 ? took : -1;
}

static double MoveOnce()
{
    if (Exec("TESK_FLD", "delete from TESK_FLD") != 0)
        return -1;
    for (int page = 1; page <= 2; page++) {
        int items = page == 1 ? 500 : 100;
        std::string sql = "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"タイトル\",\"編集\","
                          "\"Ｙ座標\",\"表面裏面\") values ";
        char row[160];
        for (int i = 1; i <= items; i++) {
            snprintf(row, sizeof row, "%s('%04d','%04d','R%d%03d','題%d','左詰',%d,0)", i > 1 ? "," : "", page, i, page,
                     i, i, i * 10);
            sql += row;
        }
        if (Exec("TESK_FLD", sql) != 0)
            return -1;
    }
    ShtSetCurrentCode("0001");
    if (ShtListCommand(121, 1, 1) != 1 || LstTableByKey(':') <= 0)
        return -1;
    // Four items in five marked, as the user ticks them.
    if (Exec("TESK_FLD", "update TESK_FLD set \"表面裏面\"=1 where \"ＯＣＲコード\"='0001' and \"Ｙ座標\" % 50 <> 0") !=
        0)
        return -1;
    LstMarkChanged();
    double start = BenchNow();
    int rc = ShtMoveFieldsToOtherSide(LstTableByKey(':'), 1);
    double took = BenchNow() - start;
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    return rc == 0 ? took : -1;
}

static bool Engine(const char *label, int kind, const char *folder)
{
    ShtSetDataFolder(kind == DB_KIND_SERVER ? "" : folder);
    ShtSetDataDb("LSTBENCH");
    ShtSetDataKind(kind);
    ShtSetCurrentCode("0001");
    OcrResetReadingState();
    if (ShtCreateTables() != 0)
        return false;
    double import = 1e9, bare = 1e9, move = 1e9;
    for (int run = 0; run < RUNS; run++) {
        double a = ImportOnce(), b = BareInsertOnce(), c = MoveOnce();
        if (a < 0 || b < 0 || c < 0) {
            fprintf(stderr, "%s: a run failed (%g %g %g)\n", label, a, b, c);
            return false;
        }
        import = a < import ? a : import;
        bare = b < bare ? b : bare;
        move = c < move ? c : move;
    }
    printf("%s\n", label);
    printf("  question CSV, 999 rows into TESK_LST  %8.1f ms   (goal: under 1 s)\n", import * 1000);
    printf("  bare insert of the same rows          %8.1f ms   (import / bare: %.2f, goal: under 2)\n", bare * 1000,
           import / bare);
    printf("  move 400 items to the other page      %8.1f ms   (goal: under 1 s)\n", move * 1000);
    return true;
}

int main()
{
    HWND main = CreateWindowA("STATIC", "sht_lists_bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CreateDirectoryA("bench_data", nullptr);
    CreateDirectoryA("bench_data\\lists", nullptr);
    for (const char *file : {"FSCRTBL3.SPC", "TESKDATA.SPC"}) {
        std::string from = std::string("..\\screens\\") + file, to = std::string("bench_data\\lists\\") + file;
        if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
            fprintf(stderr, "%s is missing (build the screens first)\n", from.c_str());
            return 1;
        }
    }
    SetCurrentDirectoryA("bench_data\\lists");
    OcrRegister();
    if (ScrStartup(main) != 0) {
        fprintf(stderr, "start-up failed\n");
        return 1;
    }
    MsgSetHook(AnswerYes);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_setdir(folder);
    DeleteFileA("LSTBENCH.mdb");
    // A question file of 999 lines of three fields, in Shift-JIS with CRLF.
    FILE *f = fopen("questions.csv", "wb");
    if (!f)
        return 1;
    for (int i = 1; i <= 999; i++)
        fprintf(f, "Q%03d,あなたの%d番目の質問にお答えください,\"はい,いいえ,わからない\"\r\n", i, i);
    fclose(f);
    bool ok = Engine("embedded (SQLite file)", DB_KIND_JET, folder);
    const char *port = getenv("DB_TEST_PGPORT");
    if (ok && port && port[0]) {
        db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + port).c_str());
        ok = Engine("server (PostgreSQL)", DB_KIND_SERVER, folder);
    }
    ScrShutdown();
    DestroyWindow(main);
    return ok ? 0 : 1;
}
