// The reading window over a generated two-sided sheet of 255 read items with a 300 dpi converted page:
// opening the window (tool screen, tables, sheet view), repainting the sheet view over the page, and
// opening and painting the image check window. The repaint beside its floor outside the sheet view: the same
// page file's pixels, scaled once to the window's size, copied onto it by one bare BitBlt. Each round checked: the
// window open with the sheet's controls, no message shown, the sheet view and the check window painted with the page's
// dark pixels; else FAILED. Medians of ROUNDS rounds (at least five) with min, max and the load. Usage:
// ocr_read_window_bench [ROUNDS]   (run under Wine from the program folder, build/<width>/bin; it works in
// .\bench_data\read and takes the screen databases from ..\screens)
#include "bench/bench_check.h"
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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// The dark pixels of a window's client area as shown: a painted page has many, a blank window none.
static long DarkPixels(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0)
        return 0;
    HDC screen = GetDC(window), memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    long dark = 0;
    const DWORD *p = (const DWORD *)bits;
    for (long i = 0; p && i < (long)w * h; i++) {
        DWORD c = p[i];
        dark += ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) < 200;
    }
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return dark;
}

// The floor of the repaint: the page file's pixels, stretched once over a bitmap of the window's client size,
// copied onto the window by one bare BitBlt (the least a repaint of the page shown can cost).
static double BareRepaint(HWND window, const std::string &file)
{
    std::string bytes = BenchReadFile(file);
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return -1;
    const BITMAPFILEHEADER *f = (const BITMAPFILEHEADER *)bytes.data();
    const BITMAPINFO *info = (const BITMAPINFO *)(bytes.data() + sizeof(BITMAPFILEHEADER));
    RECT r;
    GetClientRect(window, &r);
    HDC dc = GetDC(window), memory = CreateCompatibleDC(dc);
    HBITMAP shown = CreateCompatibleBitmap(dc, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, shown);
    SetStretchBltMode(memory, HALFTONE);
    StretchDIBits(memory, 0, 0, r.right, r.bottom, 0, 0, info->bmiHeader.biWidth, abs(info->bmiHeader.biHeight),
                  bytes.data() + f->bfOffBits, info, DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    double start = BenchNow();
    BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
    GdiFlush();
    double took = BenchNow() - start;
    SelectObject(memory, old);
    DeleteObject(shown);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return took;
}

int main(int argc, char **argv)
{
    int rounds = argc > 1 ? std::max(BENCH_ROUNDS, atoi(argv[1])) : BENCH_ROUNDS;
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
    BenchPrintLoad("at the start");
    BenchRounds open, repaint, bare, check, checkPaint;
    BenchVerdict verdict;
    int controls = 0;
    for (int round = 0; round < rounds && verdict.Ok(); round++) {
        std::string label = "round " + std::to_string(round + 1) + ": ";
        double start = BenchNow();
        int rc = OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 2, 90);
        if (rc == 0)
            rc = OcrShowSide("0001"); // the converted page loaded as a read shows it
        UpdateWindow(reading);
        UpdateWindow(ScrWindow(SCRW_OCR));
        double took = BenchNow() - start;
        if (rc != 0) {
            verdict.Fail(label + "the reading window did not open");
            break;
        }
        open.Add(took);
        int shown = ScrSlotAt(ShtSheetSlot())->controlCount;
        if (shown <= 0 || (round > 0 && shown != controls))
            verdict.Fail(label + std::to_string(shown) + " controls on page 1 where " + std::to_string(controls) +
                         " were before");
        controls = shown;
        HWND sheet = ScrWindow(SCRW_OCR);
        start = BenchNow();
        InvalidateRect(sheet, nullptr, TRUE);
        UpdateWindow(sheet);
        GdiFlush();
        repaint.Add(BenchNow() - start);
        if (DarkPixels(sheet) < 1000)
            verdict.Fail(label + "the sheet view shows no page");
        took = BareRepaint(sheet, page);
        if (took < 0)
            verdict.Fail(label + "the page file could not be read for the floor");
        bare.Add(took);
        start = BenchNow();
        rc = WithFrameOpen();
        UpdateWindow(ScrWindow(SCRW_WITHFRAME));
        double painted = BenchNow();
        UpdateWindow(ScrWindow(SCRW_WITHIMAGE));
        GdiFlush();
        double end = BenchNow();
        if (rc != 0) {
            verdict.Fail(label + "the check window did not open");
            break;
        }
        check.Add(end - start);
        checkPaint.Add(end - painted);
        if (DarkPixels(ScrWindow(SCRW_WITHIMAGE)) < 100)
            verdict.Fail(label + "the check window shows no page");
        SendMessageA(ScrWindow(SCRW_WITHFRAME), SCRM_CLOSE, 0, 0);
        SendMessageA(reading, SCRM_CLOSE, 0, 0);
    }
    if (s_boxes)
        verdict.Fail(std::to_string(s_boxes) + " messages shown");
    printf("sheet: two-sided, 255 read items (%d controls on page 1), page %dx%d at 300 dpi\n", controls, PAGE_WIDTH,
           PAGE_HEIGHT);
    BenchFigure("open reading window", verdict, open, nullptr, "under 0.5 s");
    BenchFigure("repaint sheet view", verdict, repaint, &bare, "under 0.05 s");
    BenchFigure("image check window", verdict, check, nullptr, "under 0.1 s");
    BenchFigure("  of it the page and boxes painted", verdict, checkPaint, nullptr, "");
    BenchPrintLoad("at the end");
    ScrShutdown();
    DestroyWindow(main);
    return verdict.Ok() ? 0 : 1;
}
