// The reading-run tests' kit, sheet, tray and recording engine.
#include "tests/ocr/ocr_run_fixture.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/support/test_files.h"
#include <windows.h>
#include <cstring>
#include <deque>

namespace
{

// A4 at 200 dpi: 8.27 in x 200 = 1654 pixels across, 11.69 in x 200 = 2339 down.
constexpr int PAGE_W = 1654, PAGE_H = 2339, MARGIN = 20;
constexpr int BLOCK_X = 800, BLOCK_Y = 1200; // a block only the front carries

// The kit now open, set by Open and cleared by Close. The engine hook is a plain function, so this
// is its only way to the test's calls and onRead; one kit can be open at a time.
RunKit *s_kit = nullptr;
std::deque<std::string> s_answers;
unsigned long s_clock = 0;
// Time moves only when it is asked for: each call returns 1000 more than the last. Open does not
// set s_clock back, so only differences between two readings mean anything.
unsigned long TestClock() { return s_clock += 1000; }

// Speck n sits in column n % 40 and row n / 40: number 45 is column 5, row 1, at x = 300 + 5 * 30
// = 450, y = 1830. The pitch of 30 leaves 14 white pixels between neighbours of 16.
constexpr int SPECK_X = 300, SPECK_Y = 1800, SPECK_SIZE = 16, SPECK_PITCH = 30, SPECKS_A_ROW = 40;
// Once AnswerByPage has set s_byPage, the list given by Answer is passed over until Open clears
// it.
bool s_byPage = false, s_byPageKeyed = true;
int s_byPageCall = 0;

bool Black(const OcrImage &p, int x, int y)
{
    // Outside the page, or without pixels, counts as white. Negative coordinates are not checked;
    // callers must not pass them.
    if (!p.pixels || x >= p.width || y >= p.height)
        return false;
    // The leftmost pixel is the highest bit: x = 805 is byte 100, mask 0x80 >> 5 = 0x04.
    bool set = (p.pixels[(size_t)y * p.bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
    return p.polarity ? set : !set;
}

// The feeding number of a SPECKED page, 0 when it carries none.
int SpeckNumber(const OcrImage &p)
{
    // Probes the middle of each place, so a page shifted by a few pixels still gives its number.
    // The search covers four rows, numbers 1 to 159; a higher number reads as 0.
    for (int n = 1; n < 4 * SPECKS_A_ROW; n++)
        if (Black(p, SPECK_X + n % SPECKS_A_ROW * SPECK_PITCH + SPECK_SIZE / 2,
                  SPECK_Y + n / SPECKS_A_ROW * SPECK_PITCH + SPECK_SIZE / 2))
            return n;
    return 0;
}

// Stands in for the field recognizer and ignores the item's position and type. The call is noted
// first, so onRead gets a count from 1, and the answer is taken last, so onRead can look at tables
// and folders in the middle of a run.
int RecordingReader(std::string &text, int *score, int, double, double, double, double, int, double, int, double, int,
                    int, unsigned long, int, std::string &markValues)
{
    const OcrImage &p = g_ocrCurrentPage;
    bool front = Black(p, BLOCK_X + 5, BLOCK_Y + 5);
    if (s_kit) {
        s_kit->calls.push_back(std::string(g_ocrRun.page) + (front ? ":front" : ":back"));
        if (s_kit->onRead)
            s_kit->onRead((int)s_kit->calls.size());
    }
    if (s_byPage) {
        // The engine gives full-width digits.
        static const char *const DIGITS[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
        int number = SpeckNumber(p);
        // Key and other item are told apart only by turns, so a keyed sheet must make exactly two
        // calls. Without a read key the counter stands still and each answer is number x 7.
        bool key = s_byPageKeyed && s_byPageCall++ % 2 == 0;
        char answer[16];
        if (key)
            snprintf(answer, sizeof answer, "%04d", number);
        else
            snprintf(answer, sizeof answer, "%d", number * 7);
        text.clear();
        // Page 7 gives 0007 and then 49, in full-width digits. A page without a speck has number 0
        // and gets empty text.
        for (const char *c = answer; number > 0 && *c; c++)
            text += DIGITS[*c - '0'];
    } else {
        // A list that has run out answers with empty text, just like an item left blank.
        text = s_answers.empty() ? "" : s_answers.front();
        if (!s_answers.empty())
            s_answers.pop_front();
    }
    *score = 100;
    markValues.clear();
    return 0;
}

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

// A missing folder counts as 0, so Done and Aside work before their folders exist. Folders are
// left out, which keeps "done" and "stopped" from counting as pages of the tray.
int CountFiles(const std::string &folder)
{
    int n = 0;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do
        n += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return n;
}

// Does not go into subfolders, so EmptyTray names each one. A file that cannot be deleted is
// passed over silently.
void DeleteFiles(const std::string &folder)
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

// Each statement has its own connection, closed again whatever the result, so no database slot
// stays taken. The section picks the database to open.
int Exec(const char *section, const std::string &sql)
{
    int t = ShtOpenTable(section, "");
    if (t < 0)
        return -1;
    int result = db_exec(t, sql.c_str());
    db_close(t);
    return result;
}

void WritePage(const std::string &file, RunKit::PageKind kind, int number)
{
    TestPage page(PAGE_W, PAGE_H, 200);
    if (kind == RunKit::SPECKED)
        page.Fill(SPECK_X + number % SPECKS_A_ROW * SPECK_PITCH, SPECK_Y + number / SPECKS_A_ROW * SPECK_PITCH,
                  SPECK_SIZE, SPECK_SIZE);
    if (kind == RunKit::CUT_MARKS) { // 5 of the top marks' rows lie above the page
        // The whole mark is d + 1 rows high. Moved up by 25 from MARGIN = 20, its top lies at -5,
        // so d + 1 - 5 rows remain from row 0.
        int d = MarkSize(200);
        page.Fill(MARGIN, 0, d, d + 1 - 5);
        page.Fill(page.image.width - MARGIN - d, 0, d, d + 1 - 5);
    } else if (kind != RunKit::NO_MARKS)
        page.Marks(MARGIN);
    if (kind == RunKit::FRONT)
        page.Fill(BLOCK_X, BLOCK_Y, 40, 40);
    if (kind == RunKit::BACK) // the second mark below the first
        page.Fill(MARGIN + 2, MARGIN + 2 * MarkSize(200) + 3, MarkSize(200), MarkSize(200) + 1);
    OcrWriteBmp(file.c_str(), &page.image);
}

} // namespace

bool RunKit::Open(const std::string &testFolder)
{
    folder = testFolder;
    tray = folder + "\\tray";
    fed = 0;
    calls.clear();
    s_answers.clear();
    s_byPage = false;
    s_kit = this;
    ScrSetProgName("NaloKorve"); // works in the current folder: image and log folders below it
    ScrPrepareWorkFolder();
    std::string kit = folder + "\\kit";
    for (const std::string &f : {folder + "\\image", folder + "\\log", kit, tray})
        CreateDirectoryA(f.c_str(), nullptr);
    // The DLLs and IK7SCAN.INI must be in the kit folder before it is bound and the scanners are
    // started below.
    for (const char *dll : {"IK7COM.DLL", "IK7FILE.DLL", "IK7SCAN.DLL", "IK7PRINT.DLL", "IK7EFFECT.DLL"})
        if (!CopyFileA((ProgramFolder() + "\\" + dll).c_str(), (kit + "\\" + dll).c_str(), FALSE))
            return false;
    TestWriteFile(kit + "\\IK7SCAN.INI", "[SOURCES]\r\nTRAY=" + tray + "\r\nOTHER=" + folder + "\\other\r\n");
    ScrBindImageKit((kit + "\\").c_str());
    if (ImgInit() != 0)
        return false;
    g_ocrFieldReader = RecordingReader;
    OcrSetRunClock(TestClock);
    OcrResetRun();
    g_scn = ScnState{};
    return ScnInitScanners() == 0 && ScnLoadScannerList() == 0;
}

// Undoes Open, ending with the scanners and images before the kit itself is freed. TearDown calls
// it even when SetUp stopped early, so it may run after a failed Open or none at all.
void RunKit::Close()
{
    ScnTerminate();
    ImgTerm();
    ScrFreeImageKit();
    g_ocrFieldReader = OcrRecognizeField;
    OcrSetRunClock(nullptr);
    OcrResetRun();
    OcrForgetReadItems();
    ScrSetProgName("");
    s_kit = nullptr;
}

int RunKit::Sheet(int scannerType, const char *table, bool twoPages)
{
    // Clearing all four tables lets a test call Sheet again for another layout; marks registered
    // by MarksOn go too.
    for (const char *t : {"TESK_PAP", "TESK_FLD", "TESK_IDX", "TESK_HMK"})
        if (Exec(t, std::string("delete from ") + ShtTableOf(t)) != 0)
            return -1;
    char sql[1024];
    for (const char *page : {"0001", "0002"}) {
        if (!twoPages && strcmp(page, "0002") == 0)
            break;
        snprintf(sql, sizeof sql,
                 "insert into TESK_PAP (\"ＯＣＲコード\",\"テーブル\",\"予備１\",LINESTYLE,\"用紙サイズ\",\"用紙方向\","
                 "\"テーブル作成\",\"明るさ\") values ('%s','%s',%d,0,'Ａ４','縦',0,5)",
                 page, table, scannerType);
        if (Exec("TESK_PAP", sql) != 0)
            return -1;
    }
    // Over two pages NAME moves to page 0002, so each side gets one recognition call.
    const char *namePage = twoPages ? "0002" : "0001";
    const char *items[][3] = {{"0001", "0001", "ID"}, {namePage, "0002", "NAME"}};
    for (auto &item : items) {
        snprintf(sql, sizeof sql,
                 "insert into TESK_FLD "
                 "(\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"Ｘ座標\",\"Ｙ座標\",\"文字数\",\"横幅\","
                 "\"高さ\",\"Ｂサイズ\",\"有効文字種\",\"全半角\") values ('%s','%s','%s',200,300,4,5,6,1,'1000000000',"
                 "'半角')",
                 item[0], item[1], item[2]);
        if (Exec("TESK_FLD", sql) != 0)
            return -1;
    }
    // The item name must match the ID item above, or the sheet has no key to store its row by.
    if (Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"タイトル\",\"文字数\") "
                         "values ('0001','01','ID','番号',4)") != 0)
        return -1;
    return LoadSheet();
}

int RunKit::LoadSheet()
{
    int t = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
    if (t < 0)
        return -1;
    int found = db_toppos(t, "\"ＯＣＲコード\"");
    if (found == 0)
        ShtLoadSettings(t);
    // Closed before the result is checked, so a sheet not found leaves no connection open.
    db_close(t);
    if (found != 0)
        return -1;
    // The code comes first: ShtLoadIndexItems is given none of its own.
    ShtSetCurrentCode("0001");
    ShtLoadIndexItems();
    g_reading.resolutionCode = 1;
    ShtSetScanDpi(200);
    return 0;
}

// Call it after Sheet, which deletes the marks. The reading state is already loaded by then, so
// markMode is set here as well as LINESTYLE in the table.
void RunKit::MarksOn()
{
    char sql[512];
    // The right mark is placed from the width rounded up to 32 pixels: 1654 becomes 1664, so x is
    // 1644 less the mark's size.
    snprintf(sql, sizeof sql,
             "insert into TESK_HMK (\"ＯＣＲコード\",\"コード\",\"Ｘ１\",\"Ｙ１\",\"Ｘ２\",\"Ｙ２\",\"Ｘ３\",\"Ｙ３\") "
             "values "
             "('0001','01',%d,%d,%d,%d,-1,-1)",
             MARGIN, MARGIN, PAGE_W / 32 * 32 + 32 - MARGIN - MarkSize(200), MARGIN);
    Exec("TESK_HMK", sql);
    Exec("TESK_PAP", "update TESK_PAP set LINESTYLE=1");
    g_reading.markMode = 2;
}

void RunKit::Feed(const char *label, PageKind kind, const char *name)
{
    char file[32];
    // A page with a name of its own does not advance fed, so it shares the feeding number of the
    // page before it.
    if (name)
        snprintf(file, sizeof file, "%s.BMP", name);
    else
        snprintf(file, sizeof file, "p%02d_%s.BMP", ++fed, label);
    WritePage(TrayFile(file), kind, fed);
}

// Drops answers left from an earlier list and restarts the call count that onRead sees.
void RunKit::Answer(std::vector<std::string> texts)
{
    s_answers.assign(texts.begin(), texts.end());
    calls.clear();
}

void RunKit::AnswerByPage(bool keyRead)
{
    s_byPage = true;
    s_byPageKeyed = keyRead;
    s_byPageCall = 0;
    calls.clear();
}

std::string RunKit::PageAnswers(int pages)
{
    std::string rows;
    // Page 12 gives "0012,84,;".
    for (int n = 1; n <= pages; n++)
        rows += (n < 10 ? "000" : n < 100 ? "00" : "0") + std::to_string(n) + "," + std::to_string(n * 7) + ",;";
    return rows;
}

void RunKit::Continuous()
{
    g_ocrRun.readKind = 2;
    g_ocrRun.subMode = 1;
}

int RunKit::TrayLeft() const { return CountFiles(tray); }
int RunKit::Done() const { return CountFiles(tray + "\\done"); }
int RunKit::Aside() const { return CountFiles(tray + "\\stopped"); }

// Numbering starts again too, so the next page is p01 as in a fresh tray.
void RunKit::EmptyTray()
{
    DeleteFiles(tray);
    DeleteFiles(tray + "\\done");
    DeleteFiles(tray + "\\stopped");
    fed = 0;
}

// Needs an open kit, whose library writes the TIFF. The sources stay in the given folder, outside
// the tray.
std::string RunKit::LoopingTiff(const std::string &folder)
{
    std::string file = folder + "\\loop_source.TIF";
    TestPage page(PAGE_W, PAGE_H, 200);
    page.Marks(MARGIN);
    std::string bmp = folder + "\\loop_source.BMP";
    OcrWriteBmp(bmp.c_str(), &page.image);
    IKIMAGE image = g_ik.IKFileLoad(bmp.c_str(), 0, 0, 0, 0, nullptr, nullptr, nullptr);
    g_ik.IKTiffFileSave(file.c_str(), image, 0, 0, 0);
    g_ik.IKFreeMemory(image);
    std::string bytes = TestReadFile(file);
    // Only little-endian files ("II") are patched; others come back unchanged.
    if (bytes.size() < 8 || bytes[0] != 'I')
        return bytes;
    // Through unsigned char, since a negative char would spread its sign over the higher bytes.
    auto u32 = [&](size_t at) {
        return (unsigned)(unsigned char)bytes[at] | (unsigned)(unsigned char)bytes[at + 1] << 8 |
               (unsigned)(unsigned char)bytes[at + 2] << 16 | (unsigned)(unsigned char)bytes[at + 3] << 24;
    };
    unsigned ifd = u32(4);
    unsigned entries = (unsigned char)bytes[ifd] | (unsigned char)bytes[ifd + 1] << 8;
    // The link to the next directory follows a 2-byte count and 12 bytes an entry: a directory at
    // 8 with 10 entries has it at 8 + 2 + 120 = 130. Writing the directory's own offset there
    // closes the loop.
    size_t next = ifd + 2 + entries * 12;
    for (int i = 0; i < 4; i++)
        bytes[next + i] = (char)(ifd >> (8 * i));
    return bytes;
}

int CountLines(const std::string &text, char c)
{
    int n = 0;
    std::string line(100, c);
    // A longer run of the character is not counted: at 200, the first half lacks a line end after
    // it and the second a line start before it.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 100)) {
        bool whole = (at == 0 || text[at - 1] == '\n') && (at + 100 == text.size() || text[at + 100] == '\r');
        n += whole;
    }
    return n;
}
