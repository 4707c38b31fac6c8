// ocr_run_bench [DIGITS_FOLDER] [PAGES]: time per page of a whole reading run on one core. PAGES generated
// A4 pages at 300 dpi (corner marks, 100 mark boxes, 20 held-out handwritten digits in framed boxes, skew up
// to 2 degrees, speckle noise) lie in the folder of the folder-fed scanner; one continuous read takes them
// all (acquisition, preparation, recognition, checks, writing into the embedded database, logs) with the
// real recognition engine. Then the page pipeline alone (preparation and recognition of the sheet, from the
// page in memory as the run takes it from the scanner) runs on the same pages. Prints both times per page
// and the run's own share; checks the rows written. Each run starts from a fresh database, logs and tray.
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "bench/ocr_bench_page.h"
#include "common/msg.h"
#include "db/db.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/def.h"
#include "ocr/ocr_eng.h"
#include "ocr/ocr_img.h"
#include "ocr/ocr_page.h"
#include "ocr/ocr_run.h"
#include "ocr/ocr_settings.h"
#include "ocr/ocr_sheet.h"
#include "ocr/ocr_tools.h"
#include "ocr/scn.h"
#include "ocr/sht_state.h"
#include "ocr/sht_tables.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// The sheet's boxes on whole sheet units (3 pixels at 300 dpi): mark boxes of 5 mm with gaps of 8 mm steps,
// digit boxes of 8 mm with gaps of 4.
constexpr OcrBenchLayout kLayout = {300, 498, 156, 156, 60, 300, 2400, 144, 96, true};

// Nobody answers boxes in a benchmark: each is printed and taken as read.
int PrintBox(MsgKind, HWND, const char *caption, const char *text, UINT)
{
    fprintf(stderr, "message: %s\n", text);
    return IDOK;
}

double CpuSeconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto seconds = [](FILETIME t) { return (((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
}

bool Exec(const char *section, const std::string &sql)
{
    int t = ShtOpenTable(section, "");
    if (t < 0)
        return false;
    bool done = db_exec(t, sql.c_str()) == 0;
    db_close(t);
    if (!done)
        fprintf(stderr, "cannot run: %s\n", sql.c_str());
    return done;
}

// The sheet: key ID numbered by the program, digit rows D1 and D2, mark rows M01..M10; output table OUTT.
bool MakeSheet()
{
    char sql[1024];
    snprintf(sql, sizeof sql,
             "insert into TESK_PAP (\"ＯＣＲコード\",\"テーブル\",\"予備１\",LINESTYLE,\"用紙サイズ\",\"用紙方向\","
             "\"テーブル作成\",\"予備２\",\"予備３\",\"ノイズサイズ\") values ('0001','OUTT',2,1,'Ａ４','縦',0,2,2,2)");
    if (!Exec("TESK_PAP", sql))
        return false;
    snprintf(sql, sizeof sql,
             "insert into TESK_HMK (\"ＯＣＲコード\",\"コード\",\"Ｘ１\",\"Ｙ１\",\"Ｘ２\",\"Ｙ２\",\"Ｘ３\",\"Ｙ３\") "
             "values "
             "('0001','02',%d,%d,%d,%d,-1,-1)",
             OCR_BENCH_MARGIN, OCR_BENCH_MARGIN, (OCR_BENCH_WIDTH + 31) / 32 * 32 - OCR_BENCH_MARGIN - OCR_BENCH_MARK,
             OCR_BENCH_MARGIN);
    if (!Exec("TESK_HMK", sql))
        return false;
    std::string columns = "ID varchar(10) primary key, D1 varchar(20), D2 varchar(20)";
    auto item = [&](const char *code, const char *name, int x, int y, int size, int gap, const char *edit,
                    const char *valid, int marksAllowed) {
        char row[1024];
        snprintf(
            row, sizeof row,
            "insert into TESK_FLD "
            "(\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"Ｘ座標\",\"Ｙ座標\",\"文字数\",\"横幅\","
            "\"高さ\",\"Ｂサイズ\",\"有効文字種\",\"全半角\",\"編集\",\"少数部桁数\") values ('0001','%s','%s',%d,%d,"
            "10,%d,%d,%d,'%s','半角','%s',%d)",
            code, name, x / 3 - 1, y / 3, size, size, gap, valid, edit, marksAllowed);
        return Exec("TESK_FLD", row);
    };
    bool sound = item("0001", "ID", 300, 300, 8, 4, "", "1000000000", 0);
    for (int r = 0; r < 2 && sound; r++)
        sound = item(r ? "0003" : "0002", r ? "D2" : "D1", kLayout.digitLeft, kLayout.digitTop + r * kLayout.digitPitch,
                     kLayout.digitBox / 12, (kLayout.digitPitch - kLayout.digitBox) / 12, "", "1000000000", 0);
    for (int r = 0; r < 10 && sound; r++) {
        char code[8], name[8];
        snprintf(code, sizeof code, "%04d", 4 + r);
        snprintf(name, sizeof name, "M%02d", r + 1);
        sound = item(code, name, kLayout.markLeft, kLayout.markTop + r * kLayout.markPitchY, kLayout.markBox / 12,
                     (kLayout.markPitchX - kLayout.markBox) / 12, "ﾁｪｯｸ", "1100000000", 10);
        columns += std::string(", ") + name + " varchar(40)";
    }
    return sound &&
           Exec("TESK_IDX",
                "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"タイトル\",\"文字数\") "
                "values ('0001','01','ID','番号',6)") &&
           Exec("TESK_PAP", "create table OUTT (" + columns + ")");
}

bool LoadSheet()
{
    int t = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
    if (t < 0 || db_toppos(t, "\"ＯＣＲコード\"") != 0)
        return false;
    ShtLoadSettings(t);
    db_close(t);
    ShtSetCurrentCode("0001");
    ShtLoadIndexItems();
    g_reading.resolutionCode = 2;
    ShtSetScanDpi(300);
    return true;
}

// A fresh folder with the kit (its scanner source TRAY is the folder's tray) and the sheet database.
bool Prepare(const std::string &program, const std::string &work, const char *layout)
{
    std::string kit = work + "\\kit", tray = work + "\\tray";
    for (const std::string &f : {work, kit, tray, tray + "\\done", work + "\\image", work + "\\log"})
        CreateDirectoryA(f.c_str(), nullptr);
    for (const char *dll : {"IK7COM.DLL", "IK7FILE.DLL", "IK7SCAN.DLL", "IK7PRINT.DLL", "IK7EFFECT.DLL"})
        if (!CopyFileA((program + "\\" + dll).c_str(), (kit + "\\" + dll).c_str(), FALSE)) {
            fprintf(stderr, "cannot copy %s\n", dll);
            return false;
        }
    FILE *f = fopen((kit + "\\IK7SCAN.INI").c_str(), "wb");
    if (!f)
        return false;
    fprintf(f, "[SOURCES]\r\nTRAY=%s\r\n", tray.c_str());
    fclose(f);
    if (!CopyFileA(layout, (work + "\\TESKDATA.SPC").c_str(), FALSE)) {
        fprintf(stderr, "cannot copy %s\n", layout);
        return false;
    }
    SetCurrentDirectoryA(work.c_str());
    ScrSetProgName("NaloKorve"); // image and log folders below the current folder
    ScrPrepareWorkFolder();
    ScrBindImageKit((kit + "\\").c_str());
    if (ImgInit() != 0)
        return false;
    db_init();
    db_setdir(work.c_str());
    ShtSetDataFolder(work.c_str());
    ShtSetDataDb("BENCH");
    ShtSetDataKind(DB_KIND_JET);
    OcrResetReadingState();
    OcrResetRun();
    return ShtCreateTables() == 0 && MakeSheet() && LoadSheet() && ScnInitScanners() == 0 && ScnLoadScannerList() == 0;
}

void DeleteFolderFiles(const std::string &folder)
{
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((folder + "\\" + found.cFileName).c_str());
    while (FindNextFileA(h, &found));
    FindClose(h);
}

// The files an earlier run left in the folder: its database, logs, pages and kit.
void ForgetEarlierRun(const std::string &work)
{
    for (const char *folder : {"", "\\log", "\\image", "\\tray", "\\tray\\done", "\\kit"})
        DeleteFolderFiles(work + folder);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 ? argv[1] : MNIST_DIR, digits, store) || !OcrBenchStart())
        return 1;
    int pages = argc > 2 ? atoi(argv[2]) : 100;
    MsgSetHook(PrintBox);
    char program[MAX_PATH];
    GetCurrentDirectoryA(sizeof program, program);
    std::string work = std::string(program) + "\\ocr_run_bench_work";
    ForgetEarlierRun(work);
    if (!Prepare(program, work, TESKDATA_SPC)) {
        fprintf(stderr, "the benchmark's sheet, kit or database could not be made\n");
        return 1;
    }
    std::mt19937 rng(7);
    std::vector<std::string> names;
    for (int n = 0; n < pages; n++) {
        OcrBenchPage page;
        OcrBenchMakePage(page, kLayout, digits, rng);
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%s\\tray\\P%04d.BMP", work.c_str(), n + 1);
        if (OcrWriteBmp(name, &page.image) != 1) {
            fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
        names.push_back(name);
    }
    // The whole run: a continuous scanning read of the tray.
    g_ocrRun.readKind = 2;
    g_ocrRun.subMode = 1;
    if (OcrNextCode() != 0)
        return 1;
    double c0 = CpuSeconds(), t0 = BenchNow();
    int result = OcrReadRun(0);
    double runTime = BenchNow() - t0, runCpu = CpuSeconds() - c0;
    int sheets = g_ocrCounts.sheets;
    int t = ShtOpenTable("TESK_PAP", "");
    int rows = -1;
    if (t > 0) {
        int out = db_openx(work.c_str(), "BENCH", "OUTT", DB_KIND_JET, "OUTT", "", "select * from OUTT");
        rows = out >= 0 ? db_count(out) : -1;
        if (out >= 0)
            db_close(out);
        db_close(t);
    }
    // The page pipeline alone on the same pages, each loaded as the scanner hands it over: preparation and
    // the sheet's recognition.
    std::string doneFolder = work + "\\tray\\done";
    std::string scan = work + "\\image\\SCAN_BENCH.BMP", conv = work + "\\image\\CONV_BENCH.BMP";
    double pipeline = 0;
    g_ocrRun.readKind = 1;
    g_ocrRun.subMode = 2;
    for (const std::string &name : names) {
        std::string taken = doneFolder + name.substr(name.rfind('\\'));
        IKIMAGE page = ImgLoad(taken.c_str());
        if (!page)
            continue;
        double p0 = BenchNow();
        if (OcrPrepareScannedPage(page, scan.c_str(), conv.c_str()) == 0)
            OcrRecognizeSheet();
        pipeline += BenchNow() - p0;
        OcrFreePage();
        ImgFreeName(taken.c_str());
    }
    OcrEngineEnd();
    ScnTerminate();
    printf("A4 pages at 300 dpi: %d (corner marks, 100 marks, 20 handwritten digits in framed boxes, skew up to 2 "
           "degrees, 3000 specks), fed by the folder scanner\n",
           pages);
    printf("whole run: %s, %d sheets, %d rows in the embedded database\n", result == 0 ? "ended" : "stopped", sheets,
           rows);
    printf("time per page, whole run (acquisition, preparation, recognition, checks, write, logs): %.4f s "
           "(processor %.4f s)\n",
           runTime / pages, runCpu / pages);
    printf("time per page, page pipeline alone (preparation and recognition): %.4f s\n", pipeline / pages);
    printf("the run's own share (files, logs, write): %.4f s a page, %.1f %% of the page time\n",
           (runTime - pipeline) / pages, 100.0 * (runTime - pipeline) / runTime);
    DeleteFolderFiles(doneFolder);
    DeleteFolderFiles(work + "\\tray");
    DeleteFolderFiles(work + "\\image");
    return result == 0 && rows == pages ? 0 : 1;
}
