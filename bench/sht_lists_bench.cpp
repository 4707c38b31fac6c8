// The check-field list's question import and the move of items to the other page: a question CSV of 999
// rows imported into TESK_LST beside the floor, the same rows inserted by the driver's own calls (a connection of
// its own; SQLPrepare, SQLBindParameter, SQLExecute a row, one transaction ended by SQLEndTran), and 400 marked
// items moved from the front page to a back page of 100 with the front renumbered. Each round checked by the
// driver's own reads: the imported rows' names, titles and choices the floor's, value by value; after the move
// 500 items on the back page and the front's 100 numbered 0001 to 0100; else FAILED. On the file database, and on
// the server when DB_TEST_PGPORT names one. Medians of ROUNDS rounds (at least five) with min, max and the load.
// Usage: sht_lists_bench [ROUNDS]   (run under Wine from the program folder, build/<width>/bin; it works in
// .\bench_data\lists and takes the layouts from ..\screens)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "framework/screen/sht_view.h"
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
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cstdlib>
#include <string>

static int s_boxes;
static int s_rounds = BENCH_ROUNDS;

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

// The connection string of the layer's connection to the sheet database, for the floor's own connection.
static std::string SheetConnect()
{
    int t = ShtOpenTable("TESK_LST", "");
    if (t < 0)
        return "";
    std::string connect = g_dbSlots[t].connect;
    db_close(t);
    return connect;
}

// The floor: the same rows inserted by the driver's own calls on a connection of its own, in one transaction.
static double BareInsertOnce(const std::string &connect)
{
    if (Exec("TESK_LST", "delete from TESK_LST") != 0)
        return -1;
    BenchConnection bare;
    if (!BenchConnect(bare, connect.c_str()))
        return -1;
    SQLHSTMT stmt = (SQLHSTMT)bare.stmt;
    std::string table = ShtTableOf("TESK_LST"); // unquoted: the server keeps the names it folded
    double start = BenchNow();
    SQLSetConnectAttr((SQLHDBC)bare.dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0);
    bool ok = SQL_SUCCEEDED(BenchPrepare(stmt, ("insert into " + table +
                                                " (\"一覧コード\",\"領域名\",\"タイトル\",\"重ね文字\",\"横幅\","
                                                "\"高さ\",\"Ｂサイズ\",\"最大数\",\"しきい値\") values "
                                                "(?,?,?,?,5,5,10,1,10)")
                                                   .c_str()));
    wchar_t code[8], name[16], title[64], choices[32];
    SQLLEN nts = SQL_NTS;
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 7, 0, code, sizeof code, &nts);
    SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 15, 0, name, sizeof name, &nts);
    SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 63, 0, title, sizeof title, &nts);
    SQLBindParameter(stmt, 4, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 31, 0, choices, sizeof choices, &nts);
    wcscpy(choices, StrToWide("はい,いいえ,わからない").c_str());
    for (int i = 1; i <= 999 && ok; i++) {
        swprintf(code, 8, L"%03d", i);
        swprintf(name, 16, L"Q%03d", i);
        char text[64];
        snprintf(text, sizeof text, "あなたの%d番目の質問にお答えください", i);
        wcsncpy(title, StrToWide(text).c_str(), 63);
        title[63] = 0;
        ok = SQL_SUCCEEDED(SQLExecute(stmt));
    }
    ok = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, (SQLHDBC)bare.dbc, ok ? SQL_COMMIT : SQL_ROLLBACK)) && ok;
    double took = BenchNow() - start;
    if (!ok)
        fprintf(stderr, "bare insert: %s\n", BenchDiagnostic(stmt).c_str());
    BenchDisconnect(bare);
    return ok ? took : -1;
}

// The rows of a SELECT on the sheet database, read by the driver's own calls.
static std::vector<BenchRow> BareSelect(const std::string &connect, const std::string &sql)
{
    std::vector<BenchRow> rows;
    BenchConnection bare;
    if (BenchConnect(bare, connect.c_str())) {
        BenchBareRows(bare.stmt, sql.c_str(), rows);
        BenchDisconnect(bare);
    }
    return rows;
}

static std::string ListRows()
{
    return std::string("select \"領域名\", \"タイトル\", \"重ね文字\" from ") + ShtTableOf("TESK_LST") +
           " order by \"領域名\"";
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
    std::string connect = SheetConnect();
    if (connect.empty())
        return false;
    BenchRounds import, bare, move;
    BenchVerdict check;
    std::string fld = ShtTableOf("TESK_FLD"); // unquoted: the server keeps the names it folded
    for (int round = 0; round < s_rounds && check.Ok(); round++) {
        std::string at = std::string(label) + ", round " + std::to_string(round + 1) + ": ";
        double a = ImportOnce();
        std::vector<BenchRow> imported = BareSelect(connect, ListRows());
        double b = BareInsertOnce(connect);
        std::vector<BenchRow> inserted = BareSelect(connect, ListRows());
        double c = MoveOnce();
        if (a < 0 || b < 0 || c < 0) {
            check.Fail(at + (a < 0 ? "the import" : b < 0 ? "the bare insert" : "the move") + " failed");
            break;
        }
        std::string why = inserted.size() == 999
                              ? BenchCompareRows(imported, inserted, {"領域名", "タイトル", "重ね文字"})
                              : std::to_string(inserted.size()) + " rows inserted by the floor";
        if (!why.empty())
            check.Fail(at + "import: " + why);
        std::vector<BenchRow> pages =
            BareSelect(connect, "select \"ＯＣＲコード\", count(*), min(\"領域コード\"), max(\"領域コード\") from " +
                                    fld + " group by \"ＯＣＲコード\" order by \"ＯＣＲコード\"");
        why = BenchCompareRows(pages, {{"0001", "100", "0001", "0100"}, {"0002", "500", "0001", "0500"}},
                               {"page", "items", "first", "last"});
        if (!why.empty())
            check.Fail(at + "move: " + why);
        import.Add(a);
        bare.Add(b);
        move.Add(c);
    }
    printf("%s\n", label);
    BenchFigure("  question CSV, 999 rows into TESK_LST", check, import, &bare, "under 1 s, at most 2 times the floor");
    BenchFigure("  move 400 items to the other page", check, move, nullptr, "under 1 s");
    return check.Ok();
}

int main(int argc, char **argv)
{
    s_rounds = argc > 1 ? std::max(BENCH_ROUNDS, atoi(argv[1])) : BENCH_ROUNDS;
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
    BenchPrintLoad("at the start");
    bool ok = Engine("embedded (SQLite file)", DB_KIND_JET, folder);
    const char *port = getenv("DB_TEST_PGPORT");
    if (ok && port && port[0]) {
        db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + port).c_str());
        ok = Engine("server (PostgreSQL)", DB_KIND_SERVER, folder);
    }
    BenchPrintLoad("at the end");
    ScrShutdown();
    DestroyWindow(main);
    return ok ? 0 : 1;
}
