// ocr_sheet_bench [DIGITS_FOLDER|-] [SHEETS] [ROUNDS]: time per sheet of reading a prepared page on one core: a
// generated sheet of 100 items (20 one-digit entry boxes holding held-out handwritten digits, 80 mark boxes,
// a third marked) on an A4 page at 300 dpi whose marks were found 3 pixels right and 2 down; the items are
// corrected, read through the engine and post-processed (OcrRecognizeSheet), then the row is written to
// the file database (OcrWriteSheet: key check, values, insert) beside the write's floor: the same row
// inserted by the driver's own calls (SQLExecDirect on a connection of its own). Each round reads and writes the
// same SHEETS sheets; its readings are checked against what was drawn (at least 99 % of the marks, 95 % of the
// digits right) and each written row, read back by the driver's own calls, against the floor's row of the same
// values; else FAILED. Reading has no floor outside the engine. Medians of ROUNDS rounds (at least five) with
// min, max and the load.
#include "bench/bench_check.h"
#include "bench/bench_common.h"
#include "bench/ocr_bench_common.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_state.h"
#include <windows.h>
#include <sql.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace
{

constexpr int kWidth = 2480, kHeight = 3508, kDots = 3; // 300 dpi: 3 pixels a sheet unit
constexpr int kShiftX = 3, kShiftY = 2;

void Fill(OcrImage &page, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (i >= 0 && j >= 0 && i < page.width && j < page.height)
                page.pixels[(size_t)j * page.bytesPerRow + i / 8] &= (unsigned char)~(0x80 >> (i % 8));
}

OcrReadItem Item(const char *name, int column, int row, int width, bool check)
{
    OcrReadItem item{};
    StrCopy(item.page, sizeof item.page, "0001");
    StrCopy(item.name, sizeof item.name, name);
    item.column = column;
    item.row = row;
    item.boxes = 1;
    item.width = item.height = width;
    item.gap = 1;
    item.edit = check ? 'C' : 'L';
    item.threshold = 10;
    item.decimals = check ? 1 : 0; // one mark a check box; whole digits and keys
    item.required = 1;
    StrCopy(item.validChars, sizeof item.validChars, check ? "1100000000" : "1000000000");
    return item;
}

// Every box is printed instead of shown: a benchmark never waits on a window.
int PrintBox(MsgKind, HWND, const char *, const char *text, UINT)
{
    fprintf(stderr, "box: %s\n", text);
    return IDOK;
}

} // namespace

int main(int argc, char **argv)
{
    MsgSetHook(PrintBox);
    std::vector<std::vector<float>> store[10];
    std::vector<std::pair<const float *, int>> digits;
    if (!OcrBenchHeldOut(argc > 1 && strcmp(argv[1], "-") != 0 ? argv[1] : MNIST_DIR, digits, store) ||
        !OcrBenchStart())
        return 1;
    int sheets = argc > 2 ? atoi(argv[2]) : 50;
    int rounds = argc > 3 ? std::max(BENCH_ROUNDS, atoi(argv[3])) : BENCH_ROUNDS;
    char connect[MAX_PATH * 3];
    int bench = BenchOpen("SBENCH", connect, sizeof connect);
    if (bench < 0)
        return 1;
    std::string columns = "ID varchar(10) primary key", names = "ID";
    OcrResetRun();
    OcrForgetReadItems();
    for (int i = 0; i < 100; i++) {
        char name[8];
        snprintf(name, sizeof name, i < 20 ? "E%02d" : "M%02d", i < 20 ? i + 1 : i - 19);
        columns += std::string(",") + name + " varchar(4)";
        names += std::string(",") + name;
        // Entry boxes 8 mm across in two rows of 10, marks 5 mm in eight rows of 10.
        OcrReadItem item = i < 20 ? Item(name, 100 + (i % 10) * 44, 200 + (i / 10) * 44, 8, false)
                                  : Item(name, 100 + (i - 20) % 10 * 44, 400 + (i - 20) / 10 * 40, 5, true);
        g_ocrSheet.items[g_ocrSheet.count++] = item;
    }
    g_ocrSheet.items[g_ocrSheet.count] = Item("ID", 300, 100, 8, false);
    g_ocrSheet.items[g_ocrSheet.count++].boxes = 6;
    if (db_exec(bench, ("create table SHEET (" + columns + ")").c_str()) != 0)
        return 1;
    // The sheet tables (no cut-out regions) in the benchmark's folder.
    char folder[SCR_PATH_SIZE];
    GetCurrentDirectoryA(sizeof folder, folder);
    ShtSetDataFolder(folder);
    ShtSetDataDb("SBENCHSHEET");
    ShtSetDataKind(DB_KIND_JET);
    CopyFileA("..\\TESKDATA.SPC", "TESKDATA.SPC", FALSE);
    OcrRun &run = g_ocrRun;
    StrCopy(run.keyName, sizeof run.keyName, "ID");
    run.readKind = 2;
    run.outputTable = db_open("", "SBENCH", "SHEET", DB_KIND_JET, "", "", "");
    if (run.outputTable < 0)
        return 1;
    g_ocrPage = {2, 0, 0, 0, 0};
    g_ocrCorrection[0] = OcrPageCorrection{0, 0, 1.0, 1.0, kDots, kDots, 0, 0, 60, 60, 2390, 60, 60, 3420};
    g_ocrMarks = {};
    g_ocrMarks.topLeftX = 60 + kShiftX;
    g_ocrMarks.topLeftY = 60 + kShiftY;
    g_ocrMarks.topRightX = 2390 + kShiftX;
    g_ocrMarks.topRightY = 60 + kShiftY;

    BenchConnection bare;
    if (!BenchConnect(bare, connect))
        return 1;
    BenchPrintLoad("at the start");
    BenchRounds reading, writing, inserting, worst;
    BenchVerdict check;
    for (int round = 0; round < rounds && check.Ok(); round++) {
        std::mt19937 rng(11); // the same sheets every round
        std::uniform_real_distribution<double> unit(0, 1);
        double recognise = 0, write = 0, insert = 0, slowest = 0;
        long digitsRight = 0, marksRight = 0;
        for (int n = 0; n < sheets && check.Ok(); n++) {
            int bytesPerRow = (kWidth + 31) / 32 * 4;
            std::vector<unsigned char> pixels((size_t)bytesPerRow * kHeight, 0xFF);
            OcrImage page = {(short)(bytesPerRow * 8), kHeight, 1, (short)bytesPerRow, 300, 0, pixels.data()};
            int truth[20];
            bool marked[80];
            for (int i = 0; i < 20; i++) {
                auto &digit = digits[(size_t)(unit(rng) * digits.size()) % digits.size()];
                truth[i] = digit.second;
                const OcrReadItem &e = g_ocrSheet.items[i];
                OcrBenchDraw(page, digit.first, (e.column + 1) * kDots + kShiftX + 6, e.row * kDots + kShiftY + 4);
            }
            for (int i = 0; i < 80; i++) {
                marked[i] = unit(rng) < 0.33;
                const OcrReadItem &m = g_ocrSheet.items[20 + i];
                if (marked[i]) // a pencil stroke across the box
                    Fill(page, (m.column + 1) * kDots + kShiftX + 12, m.row * kDots + kShiftY + 20, 36, 18);
            }
            g_ocrCurrentPage = page;
            if (OcrFillGrid(&page, 1) != 0) {
                check.Fail("the grid of sheet " + std::to_string(n + 1) + " was not made");
                break;
            }
            double t0 = BenchNow();
            if (OcrRecognizeSheet() != 0) {
                check.Fail("sheet " + std::to_string(n + 1) + " was not read");
                break;
            }
            double t1 = BenchNow(), read = t1 - t0;
            for (int i = 0; i < 20; i++)
                digitsRight += g_ocrSheet.items[i].value == OcrBenchDigitText(truth[i]);
            for (int i = 0; i < 80; i++)
                marksRight += (g_ocrSheet.items[20 + i].value == "１") == marked[i];
            char key[16];
            snprintf(key, sizeof key, "%06d", round * sheets + n + 1);
            g_ocrSheet.items[100].value = key;
            t1 = BenchNow();
            if (OcrWriteSheet() != 0) {
                check.Fail("sheet " + std::to_string(n + 1) + " was not written");
                break;
            }
            double t2 = BenchNow();
            std::string values = std::string("'B") + key + "'";
            for (int i = 0; i < 100; i++)
                values += ",'" + std::string(StrToHalf(g_ocrSheet.items[i].value.c_str())).substr(0, 4) + "'";
            short rc = BenchExec(bare.stmt, ("insert into SHEET (" + names + ") values (" + values + ")").c_str());
            double t3 = BenchNow();
            if (!SQL_SUCCEEDED(rc)) {
                check.Fail("bare insert failed: " + BenchDiagnostic(bare.stmt));
                break;
            }
            // The row written, read back by the driver's own calls, beside the floor's.
            std::vector<BenchRow> written, floor;
            std::string select = "select " + names + " from SHEET where ID='";
            BenchBareRows(bare.stmt, (select + key + "'").c_str(), written);
            BenchBareRows(bare.stmt, (select + "B" + key + "'").c_str(), floor);
            if (!floor.empty())
                floor[0][0] = key;
            std::string why = BenchCompareRows(written, floor, {});
            if (!why.empty())
                check.Fail("sheet " + std::to_string(n + 1) + " written: " + why);
            recognise += read;
            write += t2 - t1;
            insert += t3 - t2;
            slowest = std::max(slowest, read);
        }
        if (!check.Ok())
            break;
        std::string why = BenchCheckShare("marks", marksRight, 80L * sheets, 99);
        if (why.empty())
            why = BenchCheckShare("digits", digitsRight, 20L * sheets, 95);
        if (!why.empty())
            check.Fail("round " + std::to_string(round + 1) + ": " + why);
        if (round == 0)
            printf("held-out digits (samples training never read) read right: %ld of %d; marks read right: %ld of %d\n",
                   digitsRight, 20 * sheets, marksRight, 80 * sheets);
        reading.Add(recognise / sheets);
        writing.Add(write / sheets);
        inserting.Add(insert / sheets);
        worst.Add(slowest);
    }
    BenchDisconnect(bare);
    db_close(run.outputTable);
    db_close(bench);
    OcrEngineEnd();
    printf("sheets: %d a round of 100 items (20 entry boxes, 80 marks), A4 at 300 dpi, marks found 3 right 2 down\n",
           sheets);
    BenchFigure("correction + recognition + post-processing per sheet", check, reading, nullptr, "");
    BenchFigure("  the slowest sheet of a round", check, worst, nullptr, "");
    BenchFigure("write per sheet (key check, 101 values, insert)", check, writing, &inserting, "");
    BenchPrintLoad("at the end");
    return check.Ok() ? 0 : 1;
}
