// The sheet designer's rebuild after one edit and the whole-sheet check, beside opening the same sheet by
// name (the comparison the goal names: no floor outside the designer does this work), on a generated two-sided
// sheet of 255 read items and 100 text items in the file database. Each round checked: the sheet open with the
// same controls every time and after every rebuild, the whole-sheet check passing, no message shown; else
// FAILED. Medians of ROUNDS rounds (at least five; ten by default) with min, max and the load.
// Usage: sht_design_bench [ROUNDS]   (run under Wine from the program folder, build/<width>/bin; it works in
// .\bench_data\sheet and takes the screen database from ..\screens)
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// Messages met since the hook was set in main; main reads it once, after the last round, so a
// single message in any round fails the run.
static int s_boxes;

// Answers yes in place of a message box, so nothing waits for a user in the middle of a timed
// round. Only the first text is printed; later ones are just counted.
static int CountBox(MsgKind, HWND, const char *, const char *text, UINT)
{
    if (s_boxes++ == 0)
        fprintf(stderr, "message: %s\n", text);
    return IDYES;
}

// Pages "0001" and "0002": 128 and 127 read items (one check field in eight), 50 text items each.
static int Fill()
{
    // Both tables are emptied before they are filled, and the first failing statement leaves its
    // code in rc, which skips the remaining ones while each opened table is still closed.
    int t = ShtOpenTable("TESK_FLD", "");
    if (t < 0)
        return -1;
    int rc = db_exec(t, "delete from TESK_FLD");
    for (int page = 1; page <= 2 && rc == 0; page++) {
        int reads = page == 1 ? 128 : 127;
        std::string sql = "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"タイトル\",\"種別\","
                          "\"Ｘ座標\",\"Ｙ座標\",\"横幅\",\"高さ\",\"文字数\",\"編集\",\"少数部桁数\",\"重ね文字\","
                          "\"タイトル位置\",\"文字型\") values ";
        char row[256];
        for (int i = 1; i <= reads + 50; i++) {
            bool text = i > reads;
            // Text items count from 1 again after the read items: on page 1, i = 129 gives n = 1
            // and area code "T001", while read item 1 has "0001" and the name "R1001".
            int n = text ? i - reads : i;
            bool check = !text && i % 8 == 0;
            // Items lie on a grid of eight columns, 100 apart across and 60 down: n = 9 gives X =
            // 20 + 1 * 100 = 120 and Y = 20 + 1 * 60 = 80. Text items start from the same grid
            // origin as the read items.
            snprintf(row, sizeof row,
                     "%s('%04d','%c%03d','%s%d%03d','題%d','TESK',%d,%d,5,6,%d,'%s',%d,'%s','×','文字')",
                     i > 1 ? "," : "", page, text ? 'T' : '0', n, text ? "" : "R", page, n, n, 20 + (n % 8) * 100,
                     20 + (n / 8) * 60, text ? 10 : 4, check ? "ﾁｪｯｸ" : "左詰", check ? 1 : 0,
                     text ? "ご記入ください" : (check ? "A,B,C,D" : ""));
            sql += row;
        }
        rc = db_exec(t, sql.c_str());
    }
    db_close(t);
    int idx = ShtOpenTable("TESK_IDX", "");
    if (idx < 0)
        return -1;
    if (rc == 0)
        rc = db_exec(idx, "delete from TESK_IDX");
    // The one index row names R1001, the first read item of page 1, with the same length of 4 that
    // the item was given above.
    if (rc == 0)
        rc = db_exec(idx, "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") values "
                          "('0001','0001','R1001',4)");
    db_close(idx);
    return rc == 0 ? 0 : -1;
}

static int OpenSheet()
{
    // Starting from default geometry gives each opening the same state. Each later call changes
    // one dimension and passes the other back as it currently stands.
    ShtSetGeometry({});
    ShtSetPageSize(900, ShtGeometry().pageHeight);
    ShtSetPageSize(ShtGeometry().pageWidth, 700);
    ShtSetContentSize(840, ShtGeometry().contentHeight);
    ShtSetContentSize(ShtGeometry().contentWidth, 1188);
    if (ScrOpenByName("", "SHEET", "SHEET1", -1, -10, "") != 0)
        return -1;
    return ShtSheetSlot();
}

int main(int argc, char **argv)
{
    // A count that is too small or not a number is raised to BENCH_ROUNDS; without an argument ten
    // rounds run.
    int rounds = argc > 1 ? std::max(BENCH_ROUNDS, atoi(argv[1])) : 10;
    HWND main = CreateWindowA("STATIC", "sht_design_bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CreateDirectoryA("bench_data", nullptr);
    CreateDirectoryA("bench_data\\sheet", nullptr);
    for (const char *file : {"SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}) {
        std::string from = std::string("..\\screens\\") + file, to = std::string("bench_data\\sheet\\") + file;
        if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
            fprintf(stderr, "%s is missing (build the screens first)\n", from.c_str());
            return 1;
        }
    }
    // The copies above use paths relative to the program folder, so the change of folder has to
    // come after them.
    SetCurrentDirectoryA("bench_data\\sheet");
    OcrRegister();
    if (ScrStartup(main) != 0) {
        fprintf(stderr, "start-up failed\n");
        return 1;
    }
    MsgSetHook(CountBox);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_setdir(folder);
    // Removes the database an earlier run left in this folder, so Fill starts from a new one; on a
    // first run there is nothing to delete and the result is ignored.
    DeleteFileA("SHTBENCH.mdb");
    ShtSetDataFolder(folder);
    ShtSetDataDb("SHTBENCH");
    ShtSetCurrentCode("0001");
    ShtSetDataKind(DB_KIND_JET);
    OcrResetReadingState();
    g_reading.paper.widthMm = 210;
    g_reading.paper.heightMm = 297;
    g_reading.scannerType = 3;
    g_reading.readingMode = 2;
    ShtSetPrintColour(41);
    if (Fill() != 0) {
        fprintf(stderr, "the sheet could not be made\n");
        return 1;
    }
    BenchPrintLoad("at the start");
    BenchRounds open, rebuild, check;
    BenchVerdict verdict;
    // -1 means no opening has been counted yet; the first round sets the number that later
    // openings and every rebuild must match.
    int items = -1;
    for (int round = 0; round < rounds && verdict.Ok(); round++) {
        double start = BenchNow();
        int slot = OpenSheet();
        double took = BenchNow() - start;
        if (slot < 0) {
            verdict.Fail("the sheet did not open");
            break;
        }
        open.Add(took);
        if (items >= 0 && ScrSlotAt(slot)->controlCount != items)
            verdict.Fail("round " + std::to_string(round + 1) + ": " + std::to_string(ScrSlotAt(slot)->controlCount) +
                         " controls where the first opening had " + std::to_string(items));
        items = ScrSlotAt(slot)->controlCount;
        // Closing lies outside the timed span, and it makes the next round a full opening again.
        ScrClose(slot);
    }
    // One more opening, untimed, stays open for the rebuild and check rounds. After a failed
    // opening round the slot is -1 and both loops are skipped.
    int slot = verdict.Ok() ? OpenSheet() : -1;
    for (int round = 0; slot >= 0 && round < rounds && verdict.Ok(); round++) {
        int t = ShtOpenTable("TESK_FLD", "");
        char sql[160];
        // Moves read item 1 of page 1 to a new X each round (30, 31, 32 and so on; Fill put it at
        // 120), so every rebuild follows a real change.
        snprintf(sql, sizeof sql,
                 "update TESK_FLD set \"Ｘ座標\"=%d where \"ＯＣＲコード\"='0001' and \"領域コード\"='0001'",
                 30 + round);
        (void)db_exec(t, sql);
        db_close(t);
        // The clock starts once the edit is stored and the table closed, so the figure covers the
        // rebuild alone.
        double start = BenchNow();
        int rc = ShtRebuildScreen(slot, 1);
        double took = BenchNow() - start;
        // The edit only moves an item, so a different number of controls means the rebuild lost or
        // added some; such a round is not added to the figures.
        if (rc != 0 || ScrSlotAt(slot)->controlCount != items) {
            verdict.Fail("rebuild " + std::to_string(round + 1) + (rc != 0 ? " failed" : " changed the controls"));
            break;
        }
        rebuild.Add(took);
    }
    for (int round = 0; slot >= 0 && round < rounds && verdict.Ok(); round++) {
        double start = BenchNow();
        int result = ShtCheckSheet();
        check.Add(BenchNow() - start);
        if (result != 0)
            verdict.Fail("the whole-sheet check refused the sheet");
    }
    // Judged before the figures are printed, because all three share this verdict.
    if (s_boxes)
        verdict.Fail(std::to_string(s_boxes) + " messages shown");
    printf("sheet: 255 read items and 100 text items on two pages (%d controls on page 1)\n", items);
    BenchFigure("open by name", verdict, open, nullptr, "");
    BenchFigure("rebuild after edit, beside the open", verdict, rebuild, &open, "no slower than the open, under 0.1 s");
    BenchFigure("whole-sheet check", verdict, check, nullptr, "under 0.05 s");
    BenchPrintLoad("at the end");
    ScrShutdown();
    DestroyWindow(main);
    return verdict.Ok() ? 0 : 1;
}
