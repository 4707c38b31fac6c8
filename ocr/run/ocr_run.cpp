// The reading run.
//   OcrReadRun         the read command: prepare, open, acquire, report, close
//   OcrConvertSheet    one sheet: page, recognition, writing, logs, images
//   OcrOpenRunFiles    verification table, logs, output table; OcrCloseLogs closes them
//   OcrBeginFileRun    the shorter start and end of dropped files
//   OcrShowRunStats    the figures of a continuous read
#include "ocr/run/ocr_run.h"
#include "ocr/run/def.h"
#include "ocr/run/ocr_doubt.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/engine/ocr_page.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/sht_output.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/snd.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/fld.h"
#include "framework/controls/lin.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_fld.h"
#include "output/out_dev.h"
#include "output/out_draw.h"
#include "output/rpt.h"
#include <cmath>
#include <algorithm>
#include <map>
#include <vector>
#include <cstdio>
#include <cstring>
#include <string>

OcrRunFiles g_ocrFiles;
OcrRunCounts g_ocrCounts;

namespace
{

const char *const EQUALS_LINE =
    "====================================================================================================\n";
const char *const DASH_LINE =
    "----------------------------------------------------------------------------------------------------\n";

unsigned long (*s_clock)() = nullptr;
void (*s_stepHook)(int) = nullptr;

void Step(OcrRunStep step)
{
    if (s_stepHook)
        s_stepHook(step);
}

// A continuous read commits its rows a batch at a time, since one commit of the file database costs as
// much as many rows: after BATCH_SHEETS sheets or BATCH_MS from the batch's first row, when a sheet stops
// the run (before its message) and at the run's end. Other desks see the rows a batch at a time, at most
// about a second late; "ENDCODE.TXT" names the last key committed.
// A scanned page stays in the scanner's source until its row is committed; the table PAGE_TABLE records,
// in the row's transaction, which page (by its print) gave which key, so that a run stopped between the
// commit and the pages' move skips those pages when it goes on. A record goes once its page has left.
// The server commits each sheet (see KeyLock) but lets the pages go and writes "ENDCODE.TXT" a batch at a
// time too: the committed rows wait in s_settling, their pages in the source with their records.
constexpr int BATCH_SHEETS = 10;
constexpr unsigned long BATCH_MS = 1000;
const char *const PAGE_TABLE = "OCRPAGES";
constexpr int FORGET_PRINTS = 10; // the prints one statement forgets
struct TakenPage {
    long number;
    std::string print;
};
struct RunBatch {
    bool open;
    int sheets;
    unsigned long started;
    char lastKey[sizeof OcrRun::keyValue]; // the key of the last row written since ENDCODE.TXT was, or ""
    std::vector<TakenPage> pages;          // the pages of the batch's rows
    std::vector<std::string> keys;         // the batch's keys, named in the PUT log when left out
    std::vector<std::string> left;         // prints of pages that have left the source, records to forget
    bool toldResume;                       // the user was told where the run resumes
};
RunBatch s_batch;
struct Settling {
    int sheets;
    unsigned long started;                 // the start of the first batch committed since the last settling
    char lastKey[sizeof OcrRun::keyValue]; // the last key committed that ENDCODE.TXT does not name yet, or ""
    std::vector<TakenPage> pages;          // the pages of the committed rows, still in the source
};
Settling s_settling;
std::vector<TakenPage> s_sheetPages; // the pages of the sheet being read
struct PageRecord {
    bool on;
    std::string desk;                        // the computer and the scanner source
    std::map<std::string, std::string> keys; // print -> key, as committed before the run
    int insert, forget;                      // the prepared statements on the output table (forget: FORGET_PRINTS)
};
PageRecord s_record;
// Desks writing one output table check and number its keys one sheet at a time: the row of KEY_TABLE for
// the table and its fixed index values is updated in the row's transaction before the key is numbered or
// checked for the last time (for a one-sided sheet just before its row's write), so that another desk's
// check waits for that row's commit and then sees the row. The server commits each sheet, so that the
// others wait no longer than a sheet's write; a file database is locked whole by its first write anyway and
// keeps its batches.
const char *const KEY_TABLE = "OCRKEYS";
struct KeyLock {
    std::string scope; // the fixed index values of the run's rows
    int take = -1;     // the prepared update, -1 when the run takes no lock
    bool held = false; // taken in the open batch
};
KeyLock s_keys;
int s_verification = -1;   // the verification table, -1 when closed
IKIMAGE s_scannedPage = 0; // the page in memory of a continuous one-sided read, 0 when it is the scan file
struct PrintOffsets {
    int left, top, ratio;
};
PrintOffsets s_print;

bool TwoSided() { return g_ocrRun.sides == 3 || g_ocrRun.sides == 4; }
bool Continuous() { return g_ocrRun.readKind == 2; }
bool ScanOnly() { return g_ocrRun.readKind == 1 && g_ocrRun.subMode == 1; }

std::string QuoteName(const char *name)
{
    char quoted[DB_QUOTED_SIZE];
    DbQuoteIdent(quoted, sizeof quoted, ShtOutputKind(), name);
    return quoted;
}

std::string Literal(const char *value)
{
    std::string out(strlen(value) * 2 + 1, '\0');
    if (DbEscapeLiteral(&out[0], out.size(), value) != 0)
        return std::string();
    return out.c_str();
}

// "select * from T" with "where" and the conditions only when there are any.
std::string SelectWhere(const char *table, bool initialValues)
{
    std::string select = "select * from " + QuoteName(table), where;
    const OcrRun &run = g_ocrRun;
    for (int i = 0; i < run.indexCount; i++) {
        if (!run.index[i].value[0] || (!initialValues && strcmp(run.index[i].name, run.keyName) == 0))
            continue;
        where +=
            (where.empty() ? "" : " and ") + QuoteName(run.index[i].name) + "='" + Literal(run.index[i].value) + "'";
    }
    return where.empty() ? select : select + " where " + where;
}

int OpenDataTable(const char *table, const std::string &select, bool create)
{
    if (create)
        return db_open(ShtDataFolder(), ShtDataDb(), table, ShtOutputKind(), table, "", "%s", select.c_str());
    return db_openx(ShtDataFolder(), ShtDataDb(), table, ShtOutputKind(), table, "", "%s", select.c_str());
}

// The run files of the sheet in the log folder, named unless the reading window named them.
void NameRunFiles()
{
    ReadingState &r = g_reading;
    char title[MAX_PATH] = "";
    FilTitle(title, ShtDataDb());
    const char *folder = ScrLogFolder();
    if (!r.putLog[0])
        snprintf(r.putLog, sizeof r.putLog, "%s\\%s_PUT.LOG", folder, title);
    if (!r.errLog[0])
        snprintf(r.errLog, sizeof r.errLog, "%s\\%s_ERR.LOG", folder, title);
    if (!r.endCodeFile[0])
        snprintf(r.endCodeFile, sizeof r.endCodeFile, "%s\\ENDCODE.TXT", folder);
    if (!r.readEndFile[0])
        snprintf(r.readEndFile, sizeof r.readEndFile, "%s\\READEND.TXT", folder);
}

// A batch begun on the output table before a continuous read's sheet is written; without one (the layer
// refused it) each row is committed as it is written.
void BeginBatch()
{
    OcrRun &run = g_ocrRun;
    if (!Continuous() || run.outputTable < 0 || s_batch.open)
        return;
    s_batch.sheets = 0;
    s_batch.started = OcrRunClock();
    s_batch.open = db_begintran(run.outputTable) == 0;
    OcrHoldPutLog(s_batch.open);
}

// A batch's worth of sheets: BATCH_SHEETS of them, or BATCH_MS since the first.
bool BatchFull(int sheets, unsigned long started)
{
    return sheets >= BATCH_SHEETS || OcrRunClock() - started >= BATCH_MS;
}

bool BatchDue()
{
    return BatchFull(s_batch.sheets, s_batch.started) || (s_keys.held && ShtOutputKind() == DB_KIND_SERVER);
}

void CloseHandleOf(HANDLE &h)
{
    if (h && h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    h = nullptr;
}

// The sheet record of page "0001": an open handle positioned on it, or -1.
int OpenSheetRecord()
{
    int t = ShtOpenTable("TESK_PAP", "");
    if (t < 0)
        return -1;
    if (db_search(t, "0001", "ＯＣＲコード") != 0) {
        db_close(t);
        return -1;
    }
    return t;
}

int SheetRecordInt(const char *column)
{
    int t = OpenSheetRecord();
    if (t < 0)
        return 0;
    int value = db_fldidxq(t, column) >= 0 ? db_getint(t, column) : 0;
    db_close(t);
    return value;
}

// The text replaces the file whole: written beside it and renamed over it, so that a stop at any moment
// leaves the old text or the new one.
bool WriteTextFile(const char *file, const char *text)
{
    std::string temporary = std::string(file) + ".tmp";
    FILE *f = fopen(temporary.c_str(), "wb");
    if (!f) {
        MsgReadInfo("", "“%s”をオープンできません。", file);
        return false;
    }
    bool written = fputs(text, f) >= 0 && fflush(f) == 0;
    written = fclose(f) == 0 && written;
    Step(OCR_STEP_END_FILE);
    if (!written || !MoveFileExA(temporary.c_str(), file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary.c_str());
        MsgReadInfo("", "“%s”を保存できません。", file);
        return false;
    }
    return true;
}

// A run stopped while it replaced "ENDCODE.TXT" can leave the new text beside it: written, flushed and
// closed before the rename, after the commit of the key it names, so that a whole line there names a key
// committed after the file's and takes the file's place. A torn one (no line end) is dropped.
void MendLastKeyFile(const char *file)
{
    if (!file[0])
        return;
    std::string temporary = std::string(file) + ".tmp";
    FILE *f = fopen(temporary.c_str(), "rb");
    if (!f)
        return;
    char text[sizeof OcrRun::keyValue + 2];
    size_t n = fread(text, 1, sizeof text, f);
    fclose(f);
    bool whole = n >= 2 && n < sizeof text && text[n - 1] == '\n' && memchr(text, '\n', n) == text + n - 1;
    if (!whole || !MoveFileExA(temporary.c_str(), file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        DeleteFileA(temporary.c_str());
}

// A log that a stopped run left in the middle of a line gets its line end before the next run's lines.
void EndTornLine(const char *file)
{
    FILE *f = fopen(file, "rb");
    if (!f)
        return;
    bool torn = fseek(f, -1, SEEK_END) == 0 && fgetc(f) != '\n';
    fclose(f);
    if (torn && (f = fopen(file, "ab")) != nullptr) {
        fputs("\r\n", f);
        fclose(f);
    }
}

std::string ComputerName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? name : "";
}

void TakeRecord(void *context, const char *const *values, int count)
{
    if (count >= 2)
        (*(std::map<std::string, std::string> *)context)[values[0]] = values[1];
}

// The page record of the run's desk on the output table's connection: the table made when missing, the
// records of this desk read, the statements prepared. 0, or -1 after the layer's message.
int OpenPageRecord()
{
    int out = g_ocrRun.outputTable;
    s_record = PageRecord{};
    s_record.insert = s_record.forget = -1;
    s_record.desk = ComputerName() + "\\" + g_scn.source;
    std::string create = std::string("create table if not exists ") + PAGE_TABLE +
                         " (OUTTABLE varchar(128) not null, DESK varchar(128) not null, PAGEPRINT varchar(16) not "
                         "null, KEYVALUE varchar(128), primary key (OUTTABLE, DESK, PAGEPRINT))";
    std::string select = std::string("select PAGEPRINT, KEYVALUE from ") + PAGE_TABLE + " where OUTTABLE='" +
                         Literal(g_reading.outputTable) + "' and DESK='" + Literal(s_record.desk.c_str()) + "'";
    // Made quietly (a server notes one made before as a failure, two desks may make it at once): the read
    // that follows tells whether it is there.
    (void)db_runsql(out, create.c_str(), 1);
    if (db_scanrows(out, select.c_str(), TakeRecord, &s_record.keys) != 0)
        return -1;
    // A record left by a stop after its page had gone is written over, should the same page come again.
    s_record.insert = db_prepare(out, (std::string("insert into ") + PAGE_TABLE +
                                       " (OUTTABLE, DESK, PAGEPRINT, KEYVALUE) values (?, ?, ?, ?) on conflict "
                                       "(OUTTABLE, DESK, PAGEPRINT) do update set KEYVALUE=excluded.KEYVALUE")
                                          .c_str());
    std::string prints = "?";
    for (int i = 1; i < FORGET_PRINTS; i++)
        prints += ",?";
    s_record.forget = db_prepare(out, (std::string("delete from ") + PAGE_TABLE +
                                       " where OUTTABLE=? and DESK=? and PAGEPRINT in (" + prints + ")")
                                          .c_str());
    if (s_record.insert < 0 || s_record.forget < 0)
        return -1;
    s_record.on = true;
    return 0;
}

// The records of up to FORGET_PRINTS prints from the first (the last print again in the places left).
int ForgetPageRecords(const std::vector<std::string> &prints, size_t first)
{
    int st = s_record.forget;
    if (db_setparam(st, 1, DB_TEXT, g_reading.outputTable) != 0 ||
        db_setparam(st, 2, DB_TEXT, s_record.desk.c_str()) != 0)
        return -1;
    for (int i = 0; i < FORGET_PRINTS; i++)
        if (db_setparam(st, 3 + i, DB_TEXT, prints[std::min(first + i, prints.size() - 1)].c_str()) != 0)
            return -1;
    return db_runprep(st);
}

// The fixed index values of the run's rows joined, or their print when too long for the lock's column.
std::string KeyScope()
{
    const OcrRun &run = g_ocrRun;
    std::string scope;
    for (int i = 0; i < run.indexCount; i++)
        if (run.index[i].value[0] && strcmp(run.index[i].name, run.keyName) != 0)
            scope += std::string(run.index[i].name) + "=" + run.index[i].value + "\t";
    if (scope.size() <= 100)
        return scope;
    unsigned long long hash = 1469598103934665603ULL;
    for (unsigned char c : scope)
        hash = (hash ^ c) * 1099511628211ULL;
    char text[24];
    snprintf(text, sizeof text, "#%016llx", hash);
    return text;
}

// The key lock of the run's output table: its table made and its row added when missing (quietly: another
// desk may make them at the same moment, and the update tells whether the row is there), the update
// prepared. 0, or -1 after the layer's message.
int OpenKeyLock()
{
    int out = g_ocrRun.outputTable;
    s_keys = KeyLock{};
    s_keys.scope = KeyScope();
    std::string create = std::string("create table if not exists ") + KEY_TABLE +
                         " (OUTTABLE varchar(128) not null, SCOPE varchar(128) not null, TAKEN integer, primary key "
                         "(OUTTABLE, SCOPE))";
    (void)db_runsql(out, create.c_str(), 1);
    int add = db_prepare(
        out, (std::string("insert into ") + KEY_TABLE + " (OUTTABLE, SCOPE, TAKEN) values (?, ?, 0)").c_str());
    if (add < 0)
        return -1;
    if (db_setparam(add, 1, DB_TEXT, g_reading.outputTable) == 0 &&
        db_setparam(add, 2, DB_TEXT, s_keys.scope.c_str()) == 0)
        (void)db_runprepq(add);
    (void)db_freeprep(add);
    s_keys.take = db_prepare(
        out, (std::string("update ") + KEY_TABLE + " set TAKEN=TAKEN+1 where OUTTABLE=? and SCOPE=?").c_str());
    return s_keys.take < 0 ? -1 : 0;
}

// The pages of the sheet just written, recorded under its key in the batch's transaction; 0 or -1.
int RecordSheetPages()
{
    const OcrRun &run = g_ocrRun;
    int st = s_record.insert;
    for (const TakenPage &page : s_sheetPages) {
        if (s_record.on && !page.print.empty() &&
            (db_setparam(st, 1, DB_TEXT, g_reading.outputTable) != 0 ||
             db_setparam(st, 2, DB_TEXT, s_record.desk.c_str()) != 0 ||
             db_setparam(st, 3, DB_TEXT, page.print.c_str()) != 0 || db_setparam(st, 4, DB_TEXT, run.keyValue) != 0 ||
             db_runprep(st) != 0))
            return -1;
        s_batch.pages.push_back(page);
    }
    s_sheetPages.clear();
    s_batch.keys.push_back(run.keyValue);
    return 0;
}

// The last key committed, as "ENDCODE.TXT" names it ("" without the file).
void ReadLastKey(const char *file, char *last, size_t size)
{
    last[0] = '\0';
    if (FILE *f = fopen(file, "rb")) {
        (void)FilReadLine(f, last, (int)size);
        fclose(f);
    }
}

// A write or a commit the database refused (the server gone) stops the run: the user is told the last key
// committed, after which the same read resumes.
void TellResumeKey()
{
    if (s_batch.toldResume)
        return;
    s_batch.toldResume = true;
    char last[sizeof OcrRun::keyValue];
    ReadLastKey(g_ocrRun.lastKeyFile, last, sizeof last);
    if (s_settling.lastKey[0])
        StrCopy(last, sizeof last, s_settling.lastKey);
    if (last[0])
        MsgReadInfo("",
                    "データベースに書き込めませんので、読み取り処理を中断しました。\n登録済みの最後のキーは“%s”です。同"
                    "じ読み取りをもう一度行うと、その次の用紙から再開します。",
                    last);
    else
        MsgReadInfo("", "データベースに書き込めませんので、読み取り処理を中断しました。\n同じ読み取りをもう一度行うと"
                        "、最初の用紙から再開します。");
}

// Whether the key comes after the last key named in the file, so that a skipped page names the last key
// only when no later one was committed.
bool LaterKey(const char *key, const char *file)
{
    char last[sizeof OcrRun::keyValue];
    ReadLastKey(file, last, sizeof last);
    if (s_batch.lastKey[0])
        StrCopy(last, sizeof last, s_batch.lastKey);
    else if (s_settling.lastKey[0])
        StrCopy(last, sizeof last, s_settling.lastKey);
    return OcrKeyAfter(key, last);
}

// The records of pages that have left the source, forgotten in the transaction open (else each at once).
void ForgetLeftPages()
{
    if (s_record.on)
        for (size_t first = 0; first < s_batch.left.size(); first += FORGET_PRINTS)
            (void)ForgetPageRecords(s_batch.left, first);
    s_batch.left.clear();
}

// The converted page kept under the key: "%s\%s_%d.%s" for a side, else "%s\%s.%s".
void SavePageImage()
{
    const OcrRun &run = g_ocrRun;
    if (!OcrKeyNamesFile(run.keyValue))
        return;
    const char *ext = g_reading.int7 == 1 ? "TIF" : "BMP";
    char target[MAX_PATH];
    int n = TwoSided() ? snprintf(target, sizeof target, "%s\\%s_%d.%s", ScrImageFolder(), run.keyValue, run.side, ext)
                       : snprintf(target, sizeof target, "%s\\%s.%s", ScrImageFolder(), run.keyValue, ext);
    if (n <= 0 || n >= (int)sizeof target)
        return;
    if (g_reading.int7 == 1) {
        if (ImgBmpToTiff(g_ocrFiles.convFile, target, 0) != 0)
            MsgReadInfo("", "“%s”を保存できません。", target);
    } else {
        (void)OcrCopyFile(g_ocrFiles.convFile, target);
    }
}

// The converted page into the image cache for display, snippets and cut-outs (a copy cached before is
// stale); a continuous read loads it only when its snippets or cut-outs need it, and the last one at the end.
IKIMAGE CacheConvertedPage(bool needed)
{
    ImgFreeName(g_ocrFiles.convFile);
    OcrSetShownPageImage(0);
    if (!needed)
        return 0;
    IKIMAGE image = ImgLoad(g_ocrFiles.convFile);
    OcrSetShownPageImage((int)image);
    return image;
}

// A continuous scan stopped by what a page holds (its marks, a key, a blank): the sheet's page files leave
// the scanner's folder for its SCN_ASIDE_FOLDER, so that the next read does not stop on them again, and
// the run's note says where they went or that they stayed. The others stay where they were.
void SetAsideStoppedPages()
{
    OcrRun &run = g_ocrRun;
    std::vector<long> pages;
    for (const TakenPage &page : s_sheetPages)
        pages.push_back(page.number);
    if (ScnLastPage() > 0 && std::find(pages.begin(), pages.end(), ScnLastPage()) == pages.end())
        pages.push_back(ScnLastPage());
    std::string names, moved, kept, folder;
    for (long page : pages) {
        std::string file = ScnPageFile(page), to;
        char name[MAX_PATH] = "";
        if (file.empty() || FilName(name, file.c_str()) != 0 || names.find(name) != std::string::npos)
            continue;
        names += (names.empty() ? "" : "、") + std::string(name);
        folder = file.substr(0, file.rfind('\\'));
        if (ScnSetAsidePage(page, to) == 0)
            moved = to.substr(0, to.rfind('\\'));
        else
            kept += (kept.empty() ? "" : "、") + file;
    }
    if (names.empty())
        return;
    char line[SHT_TEXT_SIZE];
    if (kept.empty()) {
        snprintf(run.stopNote, sizeof run.stopNote,
                 "\n\n読み取りを中断したページ“%s”は、スキャナのフォルダから“%s”に移しました。\n"
                 "シートを確かめ、読み直すときは記入を直してスキャンし直すか、そのファイルを“%s”に戻して［読取］を"
                 "押してください。ほかのページは、スキャナのフォルダに残っています。",
                 names.c_str(), moved.c_str(), folder.c_str());
        snprintf(line, sizeof line, "中断したページ“%s”→%s", names.c_str(), SCN_ASIDE_FOLDER);
    } else {
        snprintf(run.stopNote, sizeof run.stopNote,
                 "\n\n読み取りを中断したページ“%s”を、“%s”フォルダに移せませんでした（使用中か、書き込めません）。"
                 "\nファイルはスキャナのフォルダに残っていますので、次の［読取］の前に取り除くか、シートを直してスキャ"
                 "ンし直してください。",
                 kept.c_str(), SCN_ASIDE_FOLDER);
        snprintf(line, sizeof line, "中断したページ“%s”は移せません", names.c_str());
    }
    FldSetText("OCRMSG", line);
    // The window shows the page that stopped the run, as it was prepared for reading.
    ImgFreeName(g_ocrFiles.convFile);
    OcrSetShownPageImage(0);
    if (GetFileAttributesA(g_ocrFiles.convFile) != INVALID_FILE_ATTRIBUTES)
        OcrSetShownPageImage((int)ImgLoad(g_ocrFiles.convFile));
}

void PrintSheet()
{
    int slot = ShtSheetSlot();
    if (slot >= 0)
        ScrPrint(slot, s_print.left, s_print.top);
    OutStatusLabel(g_ocrRun.sequence, g_ocrRun.writeState, g_ocrRun.outsideImage);
    OutEndPage();
}

// A sheet that stopped the run without a message of its own (since the box count shown before the
// sheets) is named here, with where its reason is logged.
void TellUnexplainedStop(unsigned long shownBefore)
{
    if (MsgShownCount() != shownBefore || g_ocrCounts.sheets <= 0)
        return;
    MsgReadInfo("",
                "%d枚目のシートで読み取り処理を中断しました。\n中断の理由は、〔ログ〕の“エラーログ表示”で確認してくだ"
                "さい。",
                g_ocrCounts.sheets);
}

} // namespace

unsigned long OcrRunClock() { return s_clock ? s_clock() : GetTickCount(); }
void OcrSetRunClock(unsigned long (*clock)()) { s_clock = clock; }
void OcrSetStepHook(void (*hook)(int step)) { s_stepHook = hook; }

int OcrSetSideFiles(int side)
{
    // A one-sided page (side 0) has the names without a side, where the reading window looks for it; the
    // side-0 names are the swap's temporary ones.
    int named = side == 0 ? -1 : side;
    if (OcrWorkFiles(ScrImageFolder(), named, ShtScanDpi(), g_ocrFiles.scanFile, g_ocrFiles.convFile, MAX_PATH) == 0)
        return 0;
    MsgReadInfo("", "イメージフォルダー“%s”の名前が長すぎます。", ScrImageFolder());
    return -1;
}

int OcrLoadIndexItems()
{
    OcrRun &run = g_ocrRun;
    run.indexCount = 0;
    int t = ShtOpenTable("TESK_IDX", "select * from TESK_IDX where \"ＯＣＲコード\"='0001'");
    if (t < 0)
        return -1;
    for (int rc = db_toppos(t, "\"ＩＤＸコード\""); rc == 0 && run.indexCount < SHT_INDEX_ITEMS; rc = db_nread(t)) {
        std::string name = db_getstr(t, "項目名");
        if (name.empty())
            continue;
        auto &item = run.index[run.indexCount++];
        StrCopy(item.name, sizeof item.name, name.c_str());
        // Items the sheet reads take the value read; the others their fixed (initial) value.
        StrCopy(item.value, sizeof item.value, OcrItemNamed(item.name) ? "" : db_getstr(t, "初期値"));
        StrCopy(run.keyName, sizeof run.keyName, item.name);
    }
    db_close(t);
    return run.indexCount;
}

int OcrPrepareRun()
{
    OcrRun &run = g_ocrRun;
    const ReadingState &r = g_reading;
    run.sides = r.scannerType == 3 ? (r.twoSheet ? 4 : 3) : r.scannerType;
    run.duplicateRule = r.duplicateRule;
    run.continueOnError = r.spare2;
    run.keyNumbering = r.keyNumbering;
    run.screenForm = r.compareForm;
    run.compareInData = r.compareImagePath;
    run.dropBlankCutOuts = r.int9;
    if (!run.outputDb[0]) {
        StrCopy(run.outputDb, sizeof run.outputDb, ShtDataDb());
        run.outputKind = db_getdefkind();
    }
    StrCopy(run.page, sizeof run.page, TwoSided() ? ShtCurrentCode() : "0001");
    g_ocrPage.markMode = r.markMode;
    g_ocrPage.noiseLevel = r.noiseSize;
    g_ocrPage.areaX1 = r.markAreaWidth / 8;
    g_ocrPage.areaY1 = r.markAreaHeight / 8;
    g_ocrPage.widen = r.recognitionArea;
    OcrForgetReadItems();
    if (OcrLoadReadItems("0001") != 0 || (TwoSided() && OcrLoadReadItems("0002") != 0))
        return -1;
    run.keyName[0] = '\0';
    if (OcrLoadIndexItems() < 0)
        return -1;
    NameRunFiles();
    StrCopy(run.lastKeyFile, sizeof run.lastKeyFile, r.endCodeFile);
    MendLastKeyFile(run.lastKeyFile);
    return 0;
}

int OcrLoadMarkRefs(int both)
{
    int code = g_reading.resolutionCode >= 1 && g_reading.resolutionCode <= 3 ? g_reading.resolutionCode : 4;
    if (both && TwoSided())
        return OcrLoadPageCorrection("0001", code, g_ocrCorrection[0]) == 0 &&
                       OcrLoadPageCorrection("0002", code, g_ocrCorrection[1]) == 0
                   ? 0
                   : -1;
    int side = strcmp(g_ocrRun.page, "0002") == 0 ? 1 : 0;
    g_ocrCorrectionSide = side;
    return OcrLoadPageCorrection(g_ocrRun.page, code, g_ocrCorrection[side]);
}

int OcrLoadPrintOffsets()
{
    int t = OpenSheetRecord();
    if (t < 0)
        return -1;
    bool pdf = db_getint(t, "ＰＤＦ出力") == 1;
    s_print.left = db_getint(t, pdf ? "左側余白２" : "左側余白１") * 4;
    s_print.top = db_getint(t, pdf ? "上部余白２" : "上部余白１") * 4;
    s_print.ratio = db_getint(t, pdf ? "割合２" : "割合１");
    db_close(t);
    return 0;
}

int OcrOpenVerification()
{
    const OcrRun &run = g_ocrRun;
    if (run.indexCount == 0 || !g_reading.verifyTable[0])
        return 0;
    s_verification = OpenDataTable(g_reading.verifyTable, SelectWhere(g_reading.verifyTable, true), false);
    if (s_verification < 0) {
        MsgReadInfo("", "照合テーブル“%s-%s”は、作成されていません。", ShtDataDb(), g_reading.verifyTable);
        return -1;
    }
    if (db_toppos(s_verification, "") != 0) {
        char text[SHT_TEXT_SIZE + 64];
        snprintf(text, sizeof text, "照合テーブル“%s”にデータは登録されていません。", g_reading.verifyTable);
        FldSetText("OCRMSG", text);
    }
    return 0;
}

int OcrOpenRunFiles()
{
    OcrRun &run = g_ocrRun;
    OcrKeepDoubtTable(true);
    if (OcrOpenVerification() != 0)
        return -1;
    EndTornLine(g_reading.putLog);
    EndTornLine(g_reading.errLog);
    run.putLog = FilOpenAppend(g_reading.putLog);
    run.errLog = run.putLog != INVALID_HANDLE_VALUE ? FilOpenAppend(g_reading.errLog) : INVALID_HANDLE_VALUE;
    if (run.putLog == INVALID_HANDLE_VALUE || run.errLog == INVALID_HANDLE_VALUE) {
        OcrCloseLogs();
        return -1;
    }
    OcrPutLog("%s", EQUALS_LINE);
    OcrErrLog("%s", EQUALS_LINE);
    const char *table = g_reading.outputTable;
    if (!table[0] || !OcrNameIsSound(table)) {
        MsgReadInfo("", "出力テーブル名“%s”が正しくありません。", table);
        OcrCloseLogs();
        return -1;
    }
    bool creation = g_reading.tableCreation == 1;
    if (creation && ShtCreateOutputTable() != 0) {
        OcrCloseLogs();
        return -1;
    }
    OcrLoadCutOuts();
    std::string select = SelectWhere(table, false);
    run.outputTable = OpenDataTable(table, select, false);
    if (run.outputTable < 0 && creation)
        run.outputTable = OpenDataTable(table, select, true);
    if (run.outputTable < 0) {
        if (!creation)
            MsgInfo("",
                    "データベース“%s”に、テーブル“%s”は作成されていません。\nテーブルの自動作成が“禁止”に設定され"
                    "ていますので、処理を中断します。\n\n",
                    ShtDataDb(), table);
        OcrCloseLogs();
        return -1;
    }
    if (Continuous() && (OpenKeyLock() != 0 || (run.subMode == 1 && OpenPageRecord() != 0))) {
        OcrCloseLogs();
        return -1;
    }
    return 0;
}

int OcrOpenOutputTable()
{
    const char *table = g_reading.outputTable;
    if (!table[0] || !OcrNameIsSound(table))
        return -1;
    return OpenDataTable(table, SelectWhere(table, false), false);
}

bool OcrRunBatchOpen() { return s_batch.open; }

int OcrLockKeys()
{
    if (!s_batch.open || s_keys.take < 0 || s_keys.held)
        return 0;
    int st = s_keys.take;
    if (db_setparam(st, 1, DB_TEXT, g_reading.outputTable) != 0 ||
        db_setparam(st, 2, DB_TEXT, s_keys.scope.c_str()) != 0 || db_runprep(st) != 0) {
        TellResumeKey();
        return -1;
    }
    if (db_preprows(st) == 0) {
        MsgReadInfo("", "テーブル“%s”の行がありません。読み取り処理を中断しました。", KEY_TABLE);
        return -1;
    }
    s_keys.held = true;
    return 0;
}

namespace
{
// The committed rows' pages leave the source, "ENDCODE.TXT" named their last key before: a stop between
// the two leaves the pages in the source, and the next run that skips them names their key again. A page
// the kit could not move stays in the source with its record, and is skipped next time.
int SettleCommittedRows()
{
    const OcrRun &run = g_ocrRun;
    int result = 0;
    if (s_settling.lastKey[0] && run.lastKeyFile[0]) {
        std::string text = std::string(s_settling.lastKey) + "\n";
        if (!WriteTextFile(run.lastKeyFile, text.c_str()))
            result = -1;
    }
    for (const TakenPage &page : s_settling.pages) {
        Step(OCR_STEP_MOVE);
        if (ScnReleasePage(page.number) == 0)
            s_batch.left.push_back(page.print);
    }
    s_settling = Settling{};
    return result;
}

// Commits the open batch; its rows settle now when told, else once a batch's worth has been committed.
int CommitRunRows(bool settle)
{
    OcrRun &run = g_ocrRun;
    s_keys.held = false; // the commit or the rollback lets the lock go
    if (s_batch.open) {
        ForgetLeftPages();
        Step(OCR_STEP_COMMIT);
        if (db_commit(run.outputTable) != 0) {
            // Nothing of the batch stays: its pages wait in the source for the next run.
            (void)db_rollback(run.outputTable);
            OcrKeepDoubtTable(true); // one made in the batch went with it
            s_batch.open = false;
            OcrDropPutLog();
            OcrHoldPutLog(false);
            std::string keys;
            for (const std::string &key : s_batch.keys)
                keys += (keys.empty() ? "" : ",") + key;
            if (!keys.empty())
                OcrPutLog("次の行は、登録されていません。（%s）\n", keys.c_str());
            s_batch.pages.clear();
            s_batch.keys.clear();
            s_batch.lastKey[0] = '\0';
            (void)SettleCommittedRows(); // the rows committed before
            TellResumeKey();
            return -1;
        }
        s_batch.open = false;
        OcrHoldPutLog(false);
    } else {
        ForgetLeftPages();
    }
    if (s_settling.pages.empty() && !s_settling.lastKey[0]) {
        s_settling.sheets = 0;
        s_settling.started = s_batch.started;
    }
    s_settling.sheets += s_batch.sheets;
    s_batch.sheets = 0;
    if (s_batch.lastKey[0])
        StrCopy(s_settling.lastKey, sizeof s_settling.lastKey, s_batch.lastKey);
    s_batch.lastKey[0] = '\0';
    s_settling.pages.insert(s_settling.pages.end(), s_batch.pages.begin(), s_batch.pages.end());
    s_batch.pages.clear();
    s_batch.keys.clear();
    return settle || BatchFull(s_settling.sheets, s_settling.started) ? SettleCommittedRows() : 0;
}
} // namespace

int OcrCommitRunRows() { return CommitRunRows(true); }

void OcrTakePage(long page, const char *print) { s_sheetPages.push_back({page, print}); }

bool OcrSkipStoredPage(long page, const char *print)
{
    if (!s_record.on || !print[0])
        return false;
    auto found = s_record.keys.find(print);
    if (found == s_record.keys.end())
        return false;
    OcrPutLog("〔%s〕は登録済みです。読み取りを省略しました。\n", found->second.c_str());
    // The page leaves with the batch's, once "ENDCODE.TXT" names the last key: a stop before that leaves
    // it and its record for the next run to skip again.
    s_batch.pages.push_back({page, print});
    if (LaterKey(found->second.c_str(), g_ocrRun.lastKeyFile))
        StrCopy(s_batch.lastKey, sizeof s_batch.lastKey, found->second.c_str());
    s_record.keys.erase(found);
    return true;
}

void OcrCloseLogs()
{
    OcrRun &run = g_ocrRun;
    if (run.outputTable >= 0)
        (void)OcrCommitRunRows();
    // The records of the pages that left with the last batch, in one transaction of their own.
    if (run.outputTable >= 0 && s_record.on && !s_batch.left.empty()) {
        bool own = db_begintran(run.outputTable) == 0;
        ForgetLeftPages();
        if (own)
            (void)db_commit(run.outputTable);
    }
    s_batch = RunBatch{};
    s_settling = Settling{};
    OcrKeepDoubtTable(false);
    s_sheetPages.clear();
    s_record = PageRecord{};
    s_keys = KeyLock{};
    OcrEndLogLines();
    CloseHandleOf(run.putLog);
    CloseHandleOf(run.errLog);
    if (s_verification >= 0)
        db_close(s_verification);
    s_verification = -1;
    if (run.outputTable >= 0)
        db_close(run.outputTable);
    run.outputTable = -1;
}

void OcrRunErrorText(char *dest, size_t size)
{
    const OcrRun &run = g_ocrRun;
    const char *item = run.failingItem;
    bool key = strcmp(item, run.keyName) == 0;
    dest[0] = '\0';
    switch (run.runError) {
    case -1:
        snprintf(dest, size, "「%s」“%s”はすでに登録されていますので、読み取り処理を中断しました。", item,
                 run.failingValue);
        break;
    case -2:
        if (key)
            snprintf(dest, size,
                     "「キー項目欄：%s」には、何も記入されていません。\n「%s」に記入しない場合は、シート設計画面の「%"
                     "s欄」を右クリックして、“自動的に連番をつける”に設定してください。",
                     item, item, item);
        else
            snprintf(dest, size, "「%s」には、何も記入されていません。\n読み取り処理を中断しました。", item);
        break;
    case -3:
        snprintf(dest, size,
                 "「%s」に“%s”に満たない値が記入されています。読み取った値＝“%s”\n読み取り処理を中断しました。", item,
                 run.failingLimit, run.failingValue);
        break;
    case -4:
        snprintf(dest, size,
                 "「%s」に“%s”を越える値が記入されています。読み取った値＝“%s”\n読み取り処理を中断しました。", item,
                 run.failingLimit, run.failingValue);
        break;
    case -5:
        snprintf(dest, size, "「%s」には、何も記入されていません。\n読み取り処理を中断しました。", item);
        break;
    case -9:
        if (run.failingValue[0])
            snprintf(
                dest, size,
                "「%s」“%s”は、マスターファイル「%s」に登録されていませんので、処理を中断します。\n処理を中断しない"
                "ようにする場合は、シート設計画面で、「%s」の欄の「参照マスター定義」の「マスターデータを検索できない"
                "場合は処理を中断する」のチェックを外してください。",
                item, run.failingValue, run.failingMaster, item);
        else
            snprintf(dest, size,
                     "「%s」が空白です。\n「%s欄」は、“空白不可”に設定されていますので、処理を中断します。\n処理を中断"
                     "しないようにする場合は、「シート定義」の【記入エラー発生時】を“処理を続行”に設定してください。",
                     item, item);
        break;
    case -12:
        snprintf(dest, size, "%s",
                 run.sides == 4 ? "２枚目の認識処理は、１枚目の認識処理の直後に行ってください。"
                                : "裏面の認識処理は、表面の認識処理の直後に行ってください。");
        break;
    default:
        break;
    }
}

int OcrSwitchSide()
{
    OcrRun &run = g_ocrRun;
    char page[SHT_CODE_SIZE];
    snprintf(page, sizeof page, "%04d", run.side == 2 ? 2 : 1);
    StrCopy(run.page, sizeof run.page, page);
    g_ocrCorrectionSide = run.side == 2 ? 1 : 0;
    if (strcmp(ShtCurrentCode(), page) == 0)
        return 0;
    ShtSetCurrentCode(page);
    int slot = ShtSheetSlot();
    if (slot >= 0 && (ShtOpenFld() != 0 || ShtRebuildScreen(slot, 0) != 0))
        return -1;
    FldSetInt("RYOUMEN", run.side);
    return 0;
}

void OcrSetScannedPage(IKIMAGE page) { s_scannedPage = page; }

int OcrConvertSheet()
{
    OcrRun &run = g_ocrRun;
    g_ocrCounts.sheets++;
    IKIMAGE scanned = s_scannedPage;
    if (!scanned && GetFileAttributesA(g_ocrFiles.scanFile) == INVALID_FILE_ATTRIBUTES) {
        MsgReadInfo("", "イメージファイルが作成されていません。\nイメージスキャナによる読み取り処理を行ってください。");
        return -1;
    }
    bool single = !Continuous(), correctionOnly = single && (run.subMode == 1 || run.subMode == 7);
    if (!scanned && !(Continuous() && TwoSided()) && !ScanOnly() && OcrLoadPage(g_ocrFiles.scanFile) != 0)
        return -1;
    Step(OCR_STEP_PREPARE);
    if (scanned ? OcrPrepareScannedPage(scanned, g_ocrFiles.scanFile, g_ocrFiles.convFile) != 0
                : OcrPreparePage(g_ocrFiles.scanFile, g_ocrFiles.convFile) != 0) {
        if (scanned)
            (void)ScnSavePage(scanned, g_ocrFiles.scanFile); // the page stays for the reading window
        return -1;
    }
    int result = 0;
    if (correctionOnly) {
        if (TwoSided())
            g_ocrCorrectionSide = strcmp(run.page, "0002") == 0 ? 1 : 0;
        OcrApplyMarks();
    } else {
        if (Continuous() && TwoSided() && OcrSwitchSide() != 0) {
            OcrFreePage();
            return -1;
        }
        Step(OCR_STEP_RECOGNISE);
        result = OcrRecognizeSheet();
        if (result == 0) {
            if (!(TwoSided() && run.side == 2))
                StrIncDigits(run.sequence);
            BeginBatch();
            result = OcrWriteSheet();
            if (result == 0)
                Step(OCR_STEP_WRITTEN);
            else if (Continuous() && OcrRowLineBegun() && run.keyValue[0]) // its line is no row stored
                OcrPutLog("次の行は、登録されていません。（%s）\n", run.keyValue);
            else if (Continuous() && OcrRowLineBegun())
                OcrPutLog("次の行は、登録されていません。\n");
            bool waitsForBack = TwoSided() && run.side == 1;
            if (result == 0 && Continuous() && !waitsForBack) {
                result = RecordSheetPages();
                s_batch.sheets++;
                StrCopy(s_batch.lastKey, sizeof s_batch.lastKey, run.keyValue);
            }
            if (g_ocrCounts.printing && result == 0)
                PrintSheet();
        }
        OcrPutLog("%s", DASH_LINE);
        OcrErrLog("%s", DASH_LINE);
        result = result == 0 ? 0 : -1;
    }
    OcrFreePage();
    bool images = !correctionOnly && result == 0 && (g_ocrRun.screenForm == 1 || OcrCountCutOuts() > 0);
    IKIMAGE page = CacheConvertedPage(images || !Continuous());
    if (Continuous() && g_reading.int6 == 1 && result == 0)
        SavePageImage();
    if (!correctionOnly && result == 0 && page) {
        if (OcrWriteSnippets(page, 1) != 0)
            result = -1;
        if (OcrCountCutOuts() > 0 && OcrWriteCutOuts(page) != 0)
            result = -1;
    }
    if (Continuous() && run.subMode != 7)
        FilDelete(g_ocrFiles.scanFile);
    // A sheet stops the run with the rows before it committed; a front waits for its back.
    bool front = TwoSided() && run.side == 1;
    if (Continuous() && !correctionOnly && (result != 0 || (!front && BatchDue())) && CommitRunRows(result != 0) != 0)
        result = -1;
    if (single && run.subMode == 2 && result == 0) {
        char text[SCR_PATH_SIZE + SHT_TEXT_SIZE + 96];
        snprintf(text, sizeof text, "読み取った内容は、データベース“%s”のテーブル“%s”に出力しました。", ShtDataDb(),
                 g_reading.outputTable);
        FldSetText("OCRMSG", text);
    }
    return result;
}

int OcrReadRun(int command)
{
    OcrRun &run = g_ocrRun;
    if (command == 1) {
        // A run from the dialog: the read tool scans (continuously in a sheet read), the convert tool reads
        // the page scanned before.
        run.readKind = g_ocrDialogMode == 1 && g_reading.readingMode == 2 ? 2 : 1;
        run.subMode = g_ocrDialogMode == 1 ? 1 : 2;
    }
    g_ocrCounts = OcrRunCounts{};
    s_sheetPages.clear();
    run.runError = 0;
    run.marksMissing = 0;
    run.stopNote[0] = '\0';
    run.failingItem[0] = run.failingValue[0] = '\0';
    StrCopy(run.sequence, sizeof run.sequence, "00000");
    if (OcrPrepareRun() != 0)
        return -1;
    if (ScanOnly())
        OcrClearValues();
    if (OcrCheckMasterOutputs() != 0)
        return -1;
    if (OcrLoadMarkRefs(!(run.readKind == 1 && run.subMode == 2)) != 0)
        return -1;
    bool printing = !ScanOnly() && run.subMode != 6 && SheetRecordInt("内容印刷") == 1;
    if (printing && OcrLoadPrintOffsets() != 0)
        printing = false;
    int side = !Continuous() && TwoSided() && run.subMode == 2 ? (strcmp(run.page, "0002") == 0 ? 2 : 1) : 0;
    run.side = side;
    if (OcrSetSideFiles(side) != 0)
        return -1;
    if (printing) {
        RptBegin(ScrWindow(SCRW_OCR), g_reading.paper.code, g_reading.paper.orientation, 6, 0, 0);
        if (OutOpen(1, "O", 2, 0, s_print.ratio > 0 ? s_print.ratio : 100) == 0)
            return -1;
        g_ocrCounts.printing = 1;
    }
    bool files = !ScanOnly();
    if (files && (OcrOpenRunFiles() != 0 || OcrOpenMasters() != 0)) {
        OcrCloseMasters();
        OcrCloseLogs();
        if (printing)
            OutEnd();
        g_ocrCounts.printing = 0;
        return -1;
    }
    int result;
    unsigned long shownBefore = MsgShownCount();
    if (run.subMode == 1) {
        int width = g_reading.paper.widthMm * 4, height = g_reading.paper.heightMm * 4;
        result = ScnScanPages(width, height) < 0 || g_ocrCounts.failed ? -1 : 0;
    } else {
        HCURSOR old = SetCursor(ScrCursor(0));
        result = OcrConvertSheet();
        SetCursor(old);
    }
    if (files && OcrCommitRunRows() != 0) // the rows read before any message
        result = -1;
    bool pageStopped = (run.runError != 0 && run.runError != -12) || run.marksMissing;
    if (Continuous() && run.subMode == 1 && result != 0 && pageStopped)
        SetAsideStoppedPages();
    char message[2048];
    OcrRunErrorText(message, sizeof message);
    if (run.runError != 0) {
        result = -1;
        if (message[0])
            MsgReadInfo("", "%s%s", message, run.stopNote);
    } else if (result != 0 && g_ocrPage.markMode != 0) {
        OcrCheckMarks(1); // a sheet stopped for want of its correction marks says which
    }
    if (result != 0 && run.runError == 0)
        TellUnexplainedStop(shownBefore);
    if (files) {
        OcrCloseMasters();
        if (Continuous())
            WriteTextFile(g_reading.readEndFile, "1\n");
        OcrCloseLogs();
    }
    if (printing) {
        if (message[0])
            OutCornerText(message);
        OutEnd();
        g_ocrCounts.printing = 0;
    }
    if (!Continuous() && run.subMode == 2 && run.runError == 0 && result == 0)
        OcrShowCorrection();
    if (Continuous() && !run.stopNote[0] && !OcrShownPageImage() &&
        GetFileAttributesA(g_ocrFiles.convFile) != INVALID_FILE_ATTRIBUTES)
        CacheConvertedPage(true); // the last page read, for display
    if (TwoSided() && ScanOnly())
        OcrShowPage1();
    else if (TwoSided() && Continuous())
        OcrShowPage2();
    g_ocrCounts.done = 1;
    if (HWND sheet = ScrWindow(SCRW_OCR))
        InvalidateRect(sheet, nullptr, TRUE);
    return result;
}

int OcrBeginFileRun()
{
    OcrRun &run = g_ocrRun;
    g_ocrCounts = OcrRunCounts{};
    g_ocrCounts.start = OcrRunClock();
    run.runError = 0;
    run.failingItem[0] = run.failingValue[0] = '\0';
    StrCopy(run.sequence, sizeof run.sequence, "00000");
    if (OcrPrepareRun() != 0 || OcrLoadMarkRefs(1) != 0 || OcrCheckMasterOutputs() != 0)
        return -1;
    if (OcrOpenRunFiles() != 0 || OcrOpenMasters() != 0) {
        OcrCloseMasters();
        OcrCloseLogs();
        return -1;
    }
    SetCursor(ScrCursor(0));
    return 0;
}

int OcrEndFileRun()
{
    SetCursor(ScrCursor(1));
    OcrCloseMasters();
    OcrCloseLogs();
    char message[2048];
    OcrRunErrorText(message, sizeof message);
    if (message[0])
        MsgReadInfo("", "%s", message);
    return g_ocrRun.continueOnError == 2 || g_ocrRun.runError >= 0 ? 0 : -1;
}

void OcrShowPage1()
{
    if (OcrShowSide("0001") == 0)
        StrCopy(g_ocrRun.page, sizeof g_ocrRun.page, "0001");
}

void OcrShowPage2()
{
    ShtSetCurrentCode("0002");
    StrCopy(g_ocrRun.page, sizeof g_ocrRun.page, "0002");
    FldSetInt("RYOUMEN", 2);
}

void OcrRunStatsText(char *dest, size_t size, int count, unsigned long start, unsigned long end)
{
    long seconds = (long)((end - start + 500) / 1000);
    // The time a sheet took is reckoned from the clock itself: from the whole seconds a short run of a few
    // sheets read as 0.0 seconds a sheet.
    double perSheet = count > 0 ? (end - start) / 1000.0 / count : 0;
    snprintf(dest, size, "登録件数：%d件 ／ %ld分%ld秒 (%ld秒) ／ %.1f秒/１件", count, seconds / 60, seconds % 60,
             seconds, std::floor(perSheet * 10 + 0.5) / 10);
}

void OcrShowRunStats(int count, unsigned long start, unsigned long end)
{
    char text[160];
    OcrRunStatsText(text, sizeof text, count, start, end);
    FldSetText("OCRMSG", text);
    g_ocrRun.lastSound = "termination.wav";
    char sound[MAX_PATH];
    snprintf(sound, sizeof sound, "%s\\termination.wav", ScrProgramFolder());
    SndPlayWave(nullptr, sound); // MCI plays without waiting
    OcrShowRecordCount();
}

void OcrShowRecordCount()
{
    const ReadingState &r = g_reading;
    if (g_ocrRun.readKind != 2 || (r.iconFlags[3] != '1' && r.iconFlags[4] != '1'))
        return;
    int t = OpenDataTable(r.outputTable, "select * from " + QuoteName(r.outputTable), false);
    long rows = t >= 0 ? db_count(t) : 0;
    if (t >= 0)
        db_close(t);
    char text[64] = "";
    if (rows > 0)
        snprintf(text, sizeof text, "(登録件数：%ld)", rows);
    FldSetText("RECCNT", text);
}

int OcrOutputFields(std::vector<OcrOutputField> &fields)
{
    fields.clear();
    const char *table = g_reading.outputTable;
    if (!table[0])
        return -1;
    int t = OpenDataTable(table, "select * from " + QuoteName(table), false);
    if (t < 0)
        return -2;
    int count = db_fldcount(t);
    for (int i = 1; i <= count; i++) // the layer counts fields from 1
        fields.push_back({db_fldname(t, i), db_fldtypen(t, i), db_fldwidthn(t, i)});
    db_close(t);
    return count;
}

int OcrOutputFieldList(char *dest, size_t size)
{
    dest[0] = '\0';
    std::vector<OcrOutputField> fields;
    int count = OcrOutputFields(fields);
    if (count < 0)
        return count;
    std::string names;
    for (const OcrOutputField &f : fields)
        names += (names.empty() ? "" : ",") + f.name;
    snprintf(dest, size, "%s,(10)", names.c_str());
    return count;
}

void OcrShowCorrection()
{
    const OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    const OcrCornerMarks &m = g_ocrMarks;
    const char *const READ =
        "文字認識処理を行いました。\n読み取られた内容が正しく認識されているかを入力修正画面で確認してくださ"
        "い。\n誤認識が多い場合は、青い矢印のボタンでイメージの位置合わせ（イメージ上の文字が記入欄"
        "の枠に収まるように）を行ってください。\n";
    std::string text;
    if (g_ocrPage.markMode == 0) {
        text = std::string(READ) + "「補正機能」が“無効”に設定されていますので、傾きやズレの補正は行いません。";
        FldSetText("OCRMSG", text.c_str());
        return;
    }
    char figures[512] = "";
    if (OcrMarkFound(m.topLeftX, m.topLeftY)) {
        char before[64] = "";
        if (g_ocrAppliedRotation != 0)
            snprintf(before, sizeof before, " ／ 補正前の傾き＝%.2f度", g_ocrAppliedRotation);
        snprintf(figures, sizeof figures,
                 "\n\nＸ１＝%d Ｙ１＝%d ／ Ｘ２＝%d Ｙ２＝%d\n傾き＝%.2f度%s\n横幅＝%d  高さ＝%d ／ 横幅率＝%.2f",
                 m.topLeftX, m.topLeftY, m.topRightX, m.topRightY, m.skewAngle, before, m.imageWidth, m.imageHeight,
                 c.widthRatio);
    }
    const char *hint =
        g_reading.scannerSettingsMode == 2
            ? "記入した部分がくっきり写っていない場合は、画面右上のボタンで、スキャナーの「明るさ」を濃く設"
              "定してください。"
            : "記入した部分がくっきり写っていない場合は、スキャナーの設定画面で、「明るさ」を濃く設定してく"
              "ださい。";
    char buffer[2048];
    if (c.regX1 < 0)
        snprintf(buffer, sizeof buffer,
                 "%s正しく認識されていたら〔基準位置登録〕を押して、イメージの正しい位置を登録してください。%s%s", READ,
                 "", figures);
    else if (c.shiftX != 0 || c.shiftY != 0)
        snprintf(buffer, sizeof buffer,
                 "イメージの基準位置とのズレが、Ｘ方向＝%d、Ｙ方向＝%d 生じていますので、イメージの位置を自動補正して文"
                 "字認識を行いました。%s\n\n%s",
                 c.shiftX, c.shiftY, figures, hint);
    else
        snprintf(buffer, sizeof buffer, "イメージの基準位置とのズレはありません。%s\n\n%s", figures, hint);
    text = buffer;
    if (c.regX1 < 0)
        text += std::string("\n\n") + hint;
    FldSetText("OCRMSG", text.c_str());
}

void OcrFocusSheet()
{
    HWND sheet = ScrWindow(SCRW_OCR);
    int slot = ShtSheetSlot();
    if (!sheet || slot < 0 || ScrCurrentSlot() != slot)
        return;
    (void)LinSave();
    SetFocus(sheet);
}
