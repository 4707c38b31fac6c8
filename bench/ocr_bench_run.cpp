// The reading-run benchmarks' work folder, sheet and clean-up.
#include "bench/ocr_bench_run.h"
#include "db/db.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr.h"
#include "framework/screen/sht_view.h"
#include "bench/bench_check.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/run/ocr_doubt.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

// The sheet's boxes on whole sheet units (3 pixels at 300 dpi): mark boxes of 5 mm with gaps of 8 mm steps,
// digit boxes of 8 mm with gaps of 4.
const OcrBenchLayout kOcrRunLayout = {300, 498, 156, 156, 60, 300, 2400, 144, 96, true};

// Prepares and judges whole reading runs: it sets up a work folder with the image kit and a tray,
// defines a sheet in the database, writes generated pages, and compares the stored rows with the
// digits drawn. OcrBenchWorkFolder comes first, as it sets the data folder, database and kind that
// the table functions use. The sheet and the pages are both built from kOcrRunLayout, so the
// defined boxes and the drawn ones agree. After the run, the counting functions read OUTT and the
// doubt table back.
int OcrBenchPrintBox(MsgKind, HWND, const char *, const char *text, UINT style)
{
    fprintf(stderr, "message: %s\n", text);
    // The low four bits of style hold the button set. Questions get Yes and the rest OK, so a run
    // does not stop to wait for a person.
    return (style & 0xF) == MB_YESNO || (style & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
}

double OcrBenchCpuSeconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    // A FILETIME counts steps of 100 ns, so 25,000,000 is 2.5 s. The high half is widened before
    // the shift, since shifting a 32-bit value by 32 is undefined.
    auto seconds = [](FILETIME t) { return (((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7; };
    // The times cover all threads of the process, so the sum can exceed the elapsed time.
    return seconds(kernel) + seconds(user);
}

namespace
{

// The section's table is opened only to get a handle to its database; the statement may concern
// another table, as when OUTT is created through TESK_PAP.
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

} // namespace

// The sheet: key ID numbered by the program, digit rows D1 and D2, mark rows M01..M10; output table OUTT.
bool OcrBenchMakeSheet(int noiseSize)
{
    if (ShtCreateTables() != 0)
        return false;
    char sql[1024];
    snprintf(sql, sizeof sql,
             "insert into TESK_PAP (\"ＯＣＲコード\",\"テーブル\",\"予備１\",LINESTYLE,\"用紙サイズ\",\"用紙方向\","
             "\"テーブル作成\",\"予備２\",\"予備３\",\"ノイズサイズ\") values ('0001','OUTT',2,1,'Ａ４','縦',0,2,2,%d)",
             noiseSize);
    if (!Exec("TESK_PAP", sql))
        return false;
    // The marks as the reading window registers them from a scanned page: each at its outer corner, so the
    // top-right one at its right edge (registered at its left edge, the page read 1 % too wide).
    snprintf(sql, sizeof sql,
             "insert into TESK_HMK (\"ＯＣＲコード\",\"コード\",\"Ｘ１\",\"Ｙ１\",\"Ｘ２\",\"Ｙ２\",\"Ｘ３\",\"Ｙ３\") "
             "values "
             "('0001','02',%d,%d,%d,%d,-1,-1)",
             OCR_BENCH_MARGIN, OCR_BENCH_MARGIN, (OCR_BENCH_WIDTH + 31) / 32 * 32 - OCR_BENCH_MARGIN - 1,
             OCR_BENCH_MARGIN);
    // The second mark's x is 2496 - 60 - 1 = 2435 on the padded page width, which is the last
    // column of the top-right mark that OcrBenchMakePage fills from 2410.
    if (!Exec("TESK_HMK", sql))
        return false;
    std::string columns = "ID varchar(10) primary key, D1 varchar(20), D2 varchar(20)";
    // Takes positions in pixels and stores them in units of 3 pixels, while size and gap arrive
    // already divided by 12. The first digit row at (300, 2400) is stored as (99, 800) with size
    // 96 / 12 = 8 and gap (144 - 96) / 12 = 4.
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
        sound = item(r ? "0003" : "0002", r ? "D2" : "D1", kOcrRunLayout.digitLeft,
                     kOcrRunLayout.digitTop + r * kOcrRunLayout.digitPitch, kOcrRunLayout.digitBox / 12,
                     (kOcrRunLayout.digitPitch - kOcrRunLayout.digitBox) / 12, "", "1000000000", 0);
    // Codes follow on from the three items above: r = 0 gives 0004 and M01, r = 9 gives 0013 and
    // M10. Each name also joins the column list, so OUTT gets a column for every item registered.
    for (int r = 0; r < 10 && sound; r++) {
        char code[8], name[8];
        snprintf(code, sizeof code, "%04d", 4 + r);
        snprintf(name, sizeof name, "M%02d", r + 1);
        sound = item(code, name, kOcrRunLayout.markLeft, kOcrRunLayout.markTop + r * kOcrRunLayout.markPitchY,
                     kOcrRunLayout.markBox / 12, (kOcrRunLayout.markPitchX - kOcrRunLayout.markBox) / 12, "ﾁｪｯｸ",
                     "1100000000", 10);
        columns += std::string(", ") + name + " varchar(40)";
    }
    // The chain stops at the first failure. Loading stands last because it reads back the rows
    // inserted before it.
    return sound &&
           Exec("TESK_IDX",
                "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"タイトル\",\"文字数\") "
                "values ('0001','01','ID','番号',6)") &&
           Exec("TESK_PAP", "create table OUTT (" + columns + ")") && OcrBenchLoadSheet();
}

bool OcrBenchLoadSheet()
{
    int t = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
    if (t < 0 || db_toppos(t, "\"ＯＣＲコード\"") != 0)
        return false;
    ShtLoadSettings(t);
    db_close(t);
    // ShtLoadIndexItems takes no sheet code, so the current code is set before it is called.
    ShtSetCurrentCode("0001");
    ShtLoadIndexItems();
    g_reading.resolutionCode = 2;
    // Must agree with the 300 dpi that OcrBenchMakePage gives its images.
    ShtSetScanDpi(300);
    return true;
}

bool OcrBenchWorkFolder(const std::string &program, const std::string &work, const char *layout, int kind,
                        const char *server)
{
    std::string kit = work + "\\kit", tray = work + "\\tray";
    // CreateDirectoryA makes one level at a time, so parents stand before their children. Its
    // result is ignored because the folders may remain from an earlier run.
    for (const std::string &f : {work, kit, tray, tray + "\\done", work + "\\image", work + "\\log", work + "\\pages"})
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
    // The kit files and the layout are copied before this change, so relative paths to them still
    // start from the caller's folder. The work path is used again afterwards and therefore has to
    // be absolute.
    SetCurrentDirectoryA(work.c_str());
    ScrSetProgName("NaloKorve"); // image and log folders below the current folder
    ScrPrepareWorkFolder();
    ScrBindImageKit((kit + "\\").c_str());
    if (ImgInit() != 0)
        return false;
    db_init();
    db_setdir(work.c_str());
    bool onServer = kind == DB_KIND_SERVER;
    if (onServer)
        db_setserver(DB_KIND_SERVER, 7, server);
    ShtSetDataFolder(onServer ? "" : work.c_str());
    ShtSetDataDb("BENCH");
    ShtSetDataKind(kind);
    // Clears what an earlier run in the same process left in the reading and run state.
    OcrResetReadingState();
    OcrResetRun();
    return ScnInitScanners() == 0 && ScnLoadScannerList() == 0;
}

bool OcrBenchWritePages(const std::string &folder, int pages, const std::vector<std::pair<const float *, int>> &digits,
                        std::vector<std::string> &names, const OcrBenchTray &tray, std::vector<int> *truth)
{
    std::mt19937 rng(7);
    std::mt19937 feed(11); // the shifts: the pages' own numbers stay those of the unshifted pages
    // Down by up to the shift, sideways by up to a third of it either way: a 2-degree turn already moves a top
    // mark 41 pixels up and 59 sideways, and the marks stand 60 pixels from the edges.
    std::uniform_int_distribution<int> shift(-tray.shift / 3, tray.shift / 3), down(0, tray.shift);
    // For a TIFF tray the single BMP pages go to a folder of their own, so they are not fed in
    // beside the TIFF files made from them.
    const std::string &bmpFolder = tray.tiff ? tray.pagesFolder : folder;
    std::string tiff;
    for (int n = 0; n < pages; n++) {
        OcrBenchPage page;
        OcrBenchMakePage(page, kOcrRunLayout, digits, rng);
        if (tray.shift > 0) {
            // The sideways shift is drawn in a statement of its own: C++ leaves the order of
            // evaluating arguments open, and two draws inside one call could swap between
            // compilers.
            int dx = shift(feed);
            OcrBenchShiftPage(page.image, dx, down(feed));
        }
        // Adds 20 digits a page in page order, the arrangement OcrBenchCountDigits relies on when
        // it matches rows with pages.
        if (truth)
            truth->insert(truth->end(), page.truth, page.truth + 20);
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%s\\P%04d.BMP", bmpFolder.c_str(), n + 1);
        if (OcrWriteBmp(name, &page.image) != 1) {
            fprintf(stderr, "cannot write %s\n", name);
            return false;
        }
        names.push_back(name);
        if (!tray.tiff)
            continue;
        // Every tenth page begins a new file named after its first page, so n = 10 starts
        // P0011.TIF. The last argument of the save is false for that page and true for the up to
        // nine that join it.
        if (n % 10 == 0) {
            char file[MAX_PATH];
            snprintf(file, sizeof file, "%s\\P%04d.TIF", folder.c_str(), n + 1);
            tiff = file;
        }
        IKIMAGE loaded = g_ik.IKFileLoad(name, 0, 0, 0, 0, nullptr, nullptr, nullptr);
        bool saved = loaded && g_ik.IKTiffFileSave(tiff.c_str(), loaded, 4, 0, n % 10 != 0);
        // Freed before the result is looked at, so a failed save does not keep the image.
        if (loaded)
            g_ik.IKFreeMemory(loaded);
        if (!saved) {
            fprintf(stderr, "cannot add page %d to %s\n", n + 1, tiff.c_str());
            return false;
        }
    }
    return true;
}

// Deletes files only and does not go down into subfolders, which is why OcrBenchForgetRun names
// each folder. A folder that cannot be listed is passed over.
void OcrBenchDeleteFiles(const std::string &folder)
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

void OcrBenchForgetRun(const std::string &work)
{
    for (const char *folder : {"", "\\log", "\\image", "\\tray", "\\tray\\done", "\\kit", "\\pages"})
        OcrBenchDeleteFiles(work + folder);
}

void OcrBenchDropServerTables()
{
    int h = db_connect("", "BENCH", "T", DB_KIND_SERVER);
    if (h <= 0)
        return;
    std::vector<std::string> tables = {"OUTT", "OCRKEYS", "OCRPAGES", "COMMIT_PROBE", "TESK_DBT"};
    // The section names are turned into the real table names by ShtTableOf, while the names in the
    // first list are used as they stand.
    for (const char *section : {"TESK_PAP", "TESK_FLD", "TESK_LIN", "TESK_LST", "TESK_SMN", "TESK_HMK", "TESK_TMK",
                                "TESK_IDX", "TESK_ORG", "TESK_SET", "TESK_MEM"})
        tables.push_back(ShtTableOf(section));
    for (std::string name : tables) {
        // The statement quotes the name, and quoting keeps its case, so it is lowered to match
        // tables stored in lower case. The cast is needed because tolower is undefined for
        // negative char values.
        for (char &c : name)
            c = (char)tolower((unsigned char)c);
        (void)db_runsql(h, ("drop table if exists \"" + name + "\"").c_str(), 1);
    }
    db_disconn(h);
}

int OcrBenchCountRows()
{
    int out = db_openx(ShtDataFolder(), "BENCH", "OUTT", ShtDataKind(), "OUTT", "", "select * from OUTT");
    // A table that cannot be opened gives -1, which keeps it apart from an empty one with 0.
    int rows = out >= 0 ? db_count(out) : -1;
    if (out >= 0)
        db_close(out);
    return rows;
}

// Row callback for db_scanrows; context must point to the vector of rows. The values are copied
// into strings, so the rows stay valid after the table is closed. No value may be a null pointer.
static void OcrBenchKeepRow(void *context, const char *const *values, int count)
{
    ((std::vector<std::vector<std::string>> *)context)->emplace_back(values, values + count);
}

bool OcrBenchDigitRows(std::vector<std::vector<std::string>> &rows)
{
    rows.clear();
    int out = db_openx(ShtDataFolder(), "BENCH", "OUTT", ShtDataKind(), "OUTT", "", "select * from OUTT");
    // The order by ID matters: OcrBenchCountDigits takes row r to be page r.
    bool read = out >= 0 && db_scanrows(out, "select ID, D1, D2 from OUTT order by ID", OcrBenchKeepRow, &rows) == 0;
    if (out >= 0)
        db_close(out);
    return read;
}

bool OcrBenchRowValues(std::vector<std::vector<std::string>> &rows)
{
    rows.clear();
    int out = db_openx(ShtDataFolder(), "BENCH", "OUTT", ShtDataKind(), "OUTT", "", "select * from OUTT");
    bool read =
        out >= 0 && db_scanrows(out, "select D1, D2, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10 from OUTT",
                                OcrBenchKeepRow, &rows) == 0;
    if (out >= 0)
        db_close(out);
    // The select has neither ID nor order, so sorting by content lets two runs that stored the
    // same pages in a different order compare equal.
    std::sort(rows.begin(), rows.end());
    return read;
}

namespace
{

// The characters a doubt reason names ("3文字目“７”78％"), each with its first reading (0 to 9, -1 for another
// character).
struct Named {
    int position, reading, confidence;
};

// Finds each occurrence of the fixed word and reads outward from it: backwards for the position,
// forwards for the character and its confidence. The text 3文字目“７”78％ gives position 3, reading 7,
// confidence 78. A null reason gives an empty list.
std::vector<Named> NamedCharacters(const char *reason)
{
    std::vector<Named> at;
    const char *word = "文字目“";
    for (const char *p = reason ? strstr(reason, word) : nullptr; p; p = strstr(p + 1, word)) {
        const char *q = p;
        while (q > reason && q[-1] >= '0' && q[-1] <= '9')
            q--;
        const unsigned char *read = (const unsigned char *)p + strlen(word);
        // Without a number before the word, or with the text ending inside the quotes, there is
        // nothing to assign and the search moves on.
        if (q == p || !read[0] || !read[1])
            continue;
        // Full-width digits in Shift-JIS are 0x82 followed by 0x4F to 0x58, so ７ (0x82 0x56) gives
        // 0x56 - 0x4F = 7.
        int digit = read[0] == 0x82 && read[1] >= 0x4F && read[1] <= 0x58 ? read[1] - 0x4F : -1;
        const char *close = strstr((const char *)read + 2, "”");
        at.push_back({atoi(q), digit, close ? atoi(close + strlen("”")) : 0});
    }
    return at;
}

// The characters of a Shift-JIS value, one string a character.
std::vector<std::string> Characters(const std::string &value)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < value.size();) {
        unsigned char c = (unsigned char)value[i];
        // A lead byte takes the next byte with it; half-width kana (0xA1 to 0xDF) lie outside both
        // ranges and count as one byte. A lead byte at the very end is taken alone, so the loop
        // still advances.
        size_t n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < value.size() ? 2 : 1;
        out.push_back(value.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

std::string OcrBenchCountDigits(std::vector<std::vector<std::string>> &rows, const std::vector<int> &truth,
                                OcrBenchDigitCount &count)
{
    count = OcrBenchDigitCount();
    if (!OcrBenchDigitRows(rows))
        return "the rows could not be read back";
    int out = db_openx(ShtDataFolder(), "BENCH", "OUTT", ShtDataKind(), "OUTT", "", "select * from OUTT");
    // OcrDoubtReason below is asked by row ID and item, so the doubts have to be read in before
    // the loop.
    bool read = out >= 0 && OcrReadDoubts(out, "OUTT") == 0;
    if (out >= 0)
        db_close(out);
    if (!read)
        return "the doubt table could not be read";
    // A missing or extra row would set later rows against the wrong page's digits, so counting
    // stops here. Three rows need 60 truth values.
    if (rows.size() * 20 != truth.size())
        return std::to_string(rows.size()) + " rows of " + std::to_string(truth.size() / 20) + " pages";
    for (size_t r = 0; r < rows.size(); r++)
        for (int item = 0; item < 2; item++) {
            std::vector<std::string> chars = Characters(rows[r].size() == 3 ? rows[r][1 + item] : "");
            if (chars.size() != 10)
                return "row " + (rows[r].empty() ? std::string("?") : rows[r][0]) + ": D" + std::to_string(item + 1) +
                       " \"" + (rows[r].size() == 3 ? rows[r][1 + item] : "") + "\" is not ten characters";
            std::vector<Named> named = NamedCharacters(OcrDoubtReason(rows[r][0], item ? "D2" : "D1"));
            for (int i = 0; i < 10; i++) {
                // For row 2, item D2 and i = 3 the index is 40 + 10 + 3 = 53. The doubt's position
                // counts from 1, hence i + 1 in the search.
                int wanted = truth[r * 20 + item * 10 + i];
                auto it = std::find_if(named.begin(), named.end(), [i](const Named &n) { return n.position == i + 1; });
                bool digit = chars[i].size() == 1 && chars[i][0] >= '0' && chars[i][0] <= '9';
                // A character counts as doubted when the reason names it or when it is no
                // half-width digit. Only a named one enters doubts, with whether its first reading
                // was right after all.
                if (it != named.end() || !digit) {
                    count.doubted++;
                    if (it != named.end())
                        count.doubts.push_back({i + 1, it->reading == wanted, it->confidence});
                } else if (chars[i][0] - '0' == wanted) {
                    count.right++;
                } else {
                    // A plain digit that differs from the truth and that no doubt names: an error
                    // nobody would be told of.
                    count.silent++;
                }
            }
        }
    return "";
}

std::string OcrBenchCheckDigits(const OcrBenchDigitCount &count)
{
    // The first share that falls short supplies the returned text, and an empty text means both
    // hold. The second adds the doubted digits to the right ones, so that only silent errors lower
    // it.
    std::string why = BenchCheckShare("digits stored right without a doubt", count.right, count.All(), 70);
    return why.empty() ? BenchCheckShare("digits stored right or in doubt (not wrong in silence)",
                                         count.right + count.doubted, count.All(), 98)
                       : why;
}
