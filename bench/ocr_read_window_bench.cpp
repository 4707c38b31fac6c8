// The reading window over a generated two-sided sheet of 255 read items with a 300 dpi converted page:
// opening the window (tool screen, tables, sheet view), repainting the sheet view over the page, and
// opening and painting the image check window. The best of several runs each.
// Usage: ocr_read_window_bench   (run under Wine from the program folder, build/<width>/bin; it works in
// .\bench_data\read and takes the screen databases from ..\screens)
#include "bench/bench_common.h"
#include "common/msg.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "ocr/windows/with_frame.h"
#include <windows.h>
#include <cstdio>
#include <string>

constexpr int RUNS = 5;
constexpr int PAGE_WIDTH = 2480, PAGE_HEIGHT = 3508; // A4 at 300 dpi
static int s_boxes;

static int CountBox(MsgKind, HWND, const char *, const char *text, UINT)
{
    if (s_boxes++ == 0)
        fprintf(stderr, "message: %s\n", text);
    return IDNO;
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

// Pages "0001" and "0002": 128 and 127 read items, one check field in eight.
static int Fill()
{
    int rc = Exec("TESK_FLD", "delete from TESK_FLD");
    for (int page = 1; page <= 2 && rc == 0; page++) {
        int reads = page == 1 ? 128 : 127;
        std::string sql = "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"タイトル\",\"種別\","
                          "\"Ｘ座標\",\"Ｙ座標\",\"横幅\",\"高さ\",\"文字数\",\"編集\",\"少数部桁数\",\"重ね文字\","
                          "\"タイトル位置\",\"文字型\",\"Ｂサイズ\") values ";
        char row[256];
        for (int n = 1; n <= reads; n++) {
            bool check = n % 8 == 0;
            snprintf(row, sizeof row,
                     "%s('%04d','%04d','R%d%03d','題%d','TESK',%d,%d,5,6,%d,'%s',%d,'%s','←','文字',%d)",
                     n > 1 ? "," : "", page, n, page, n, n, 60 + (n % 8) * 100, 60 + (n / 8) * 64, check ? 4 : 4,
                     check ? "ﾁｪｯｸ" : "左詰", check ? 1 : 0, check ? "A,B,C,D" : "", check ? 2 : 0);
            sql += row;
        }
        rc = Exec("TESK_FLD", sql);
    }
    if (rc == 0)
        rc = Exec("TESK_PAP", "delete from TESK_PAP");
    if (rc == 0)
        rc = Exec("TESK_PAP",
                  "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"用紙サイズ\",\"用紙方向\","
                  "\"予備１\",LINESTYLE) values ('0001','読取票','Ａ４','縦',3,2),('0002','','Ａ４','縦',3,2)");
    if (rc == 0)
        rc = Exec("TESK_IDX", "delete from TESK_IDX");
    if (rc == 0)
        rc = Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") values "
                              "('0001','0001','R1001',4)");
    return rc == 0 ? 0 : -1;
}

// A 1-bit page with a dark band every 5 mm, as a scanned form shows its lines.
static bool WritePage(const char *path)
{
    int row = ((PAGE_WIDTH + 31) / 32) * 4;
    std::string bits((size_t)row * PAGE_HEIGHT, '\xff');
    for (int y = 0; y < PAGE_HEIGHT; y += 59)
        for (int x = 0; x < row; x++)
            bits[(size_t)(PAGE_HEIGHT - 1 - y) * row + x] = 0;
    BITMAPFILEHEADER f = {};
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = PAGE_WIDTH;
    h.biHeight = PAGE_HEIGHT;
    h.biPlanes = 1;
    h.biBitCount = 1;
    h.biXPelsPerMeter = h.biYPelsPerMeter = 11811;
    RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    f.bfType = 0x4D42;
    f.bfOffBits = sizeof f + sizeof h + sizeof palette;
    f.bfSize = f.bfOffBits + (DWORD)bits.size();
    FILE *out = fopen(path, "wb");
    if (!out)
        return false;
    fwrite(&f, sizeof f, 1, out);
    fwrite(&h, sizeof h, 1, out);
    fwrite(palette, sizeof palette, 1, out);
    fwrite(bits.data(), 1, bits.size(), out);
    return fclose(out) == 0;
}

int main()
{
    HWND main =
        CreateWindowA("STATIC", "ocr_read_window_bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CreateDirectoryA("bench_data", nullptr);
    CreateDirectoryA("bench_data\\read", nullptr);
    for (const char *file : {"NALOTERB.mdb", "SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}) {
        std::string from = std::string("..\\screens\\") + file, to = std::string("bench_data\\read\\") + file;
        if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
            fprintf(stderr, "%s is missing (build the screens first)\n", from.c_str());
            return 1;
        }
    }
    // The recognition engine's dictionary: the program folder is the working folder here.
    CopyFileA("pattern.dic", "bench_data\\read\\pattern.dic", FALSE);
    SetCurrentDirectoryA("bench_data\\read");
    ScrSetProgName("NaloKorve"); // works in its current folder
    ScrPrepareWorkFolder();
    CreateDirectoryA(ScrImageFolder(), nullptr);
    CreateDirectoryA(ScrLogFolder(), nullptr);
    OcrRegister();
    if (ScrStartup(main) != 0) {
        fprintf(stderr, "start-up failed\n");
        return 1;
    }
    MsgSetHook(CountBox);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    db_setdir(folder);
    DeleteFileA("SHTBENCH.mdb");
    ShtSetDataFolder(folder);
    ShtSetDataDb("SHTBENCH");
    ShtSetCurrentCode("0001");
    ShtSetDataKind(DB_KIND_JET);
    OcrResetReadingState();
    FILE *ini = fopen("USER.INI", "w");
    if (ini) {
        fputs("DPI=300\n", ini);
        fclose(ini);
    }
    std::string page = std::string(ScrImageFolder()) + "\\CONV1_300.BMP";
    if (Fill() != 0 || !WritePage(page.c_str())) {
        fprintf(stderr, "the sheet or its page could not be made\n");
        return 1;
    }
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    double open = 1e9, repaint = 1e9, check = 1e9, checkPaint = 1e9;
    int controls = 0;
    for (int run = 0; run < RUNS; run++) {
        double start = BenchNow();
        int rc = OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 2, 90);
        if (rc == 0)
            rc = OcrShowSide("0001"); // the converted page loaded as a read shows it
        UpdateWindow(reading);
        UpdateWindow(ScrWindow(SCRW_OCR));
        double took = BenchNow() - start;
        if (rc != 0) {
            fprintf(stderr, "the reading window did not open\n");
            return 1;
        }
        open = took < open ? took : open;
        controls = ScrSlotAt(ShtSheetSlot())->controlCount;
        for (int i = 0; i < RUNS; i++) {
            HWND sheet = ScrWindow(SCRW_OCR);
            start = BenchNow();
            InvalidateRect(sheet, nullptr, TRUE);
            UpdateWindow(sheet);
            GdiFlush();
            took = BenchNow() - start;
            repaint = took < repaint ? took : repaint;
        }
        start = BenchNow();
        rc = WithFrameOpen();
        UpdateWindow(ScrWindow(SCRW_WITHFRAME));
        double painted = BenchNow();
        UpdateWindow(ScrWindow(SCRW_WITHIMAGE));
        GdiFlush();
        took = BenchNow() - start;
        checkPaint = BenchNow() - painted < checkPaint ? BenchNow() - painted : checkPaint;
        if (rc != 0) {
            fprintf(stderr, "the check window did not open\n");
            return 1;
        }
        check = took < check ? took : check;
        SendMessageA(ScrWindow(SCRW_WITHFRAME), SCRM_CLOSE, 0, 0);
        SendMessageA(reading, SCRM_CLOSE, 0, 0);
    }
    printf("sheet: two-sided, 255 read items (%d controls on page 1), page %dx%d at 300 dpi\n", controls, PAGE_WIDTH,
           PAGE_HEIGHT);
    printf("open reading window  %8.1f ms   (goal: under 500 ms)\n", open * 1000);
    printf("repaint sheet view   %8.1f ms   (goal: under 50 ms)\n", repaint * 1000);
    printf("image check window   %8.1f ms   (goal: under 100 ms; of it the page and boxes painted %.1f ms)\n",
           check * 1000, checkPaint * 1000);
    printf("%d messages\n", s_boxes);
    ScrShutdown();
    DestroyWindow(main);
    return 0;
}
