// The road's reading and correcting steps. Read: the folder scanner pointed at the filled pages, a
// continuous run started from the reading window through the run dialog, the output table read back on a
// connection of its own and compared with the answer key, then the bad pages and a page read twice, each
// refused with its message and ERR log line while the rows before stay whole. Correct: a wrong value
// changed in the generated list screen as a user types it, read back on a connection of its own.
#include "tests/road/road.h"
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "entry/records/lst_page.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_row.h"
#include "framework/paint/img.h"
#include "framework/paint/scr_kit.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/run/def.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/scn.h"
#include "ocr/sheet/sht_state.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr const char *ROAD_SOURCE = "ROAD"; // the scanner source of the road's pages
constexpr int READ_RUN = 113, LIST_INPUT = 117, CHOOSE_SCANNER = 125, DEF_EXECUTE = 112, REGISTER_MARKS = 128,
              RATIO_LESS_ACROSS = 156, RATIO_MORE_ACROSS = 157, RATIO_LESS_DOWN = 158, RATIO_MORE_DOWN = 159;

// A value the run stored wrongly, for the correcting step: its key, column and the answer key's value.
struct Misread {
    std::string key, column, truth, read;
};
std::vector<Misread> s_misread;

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

std::string BaseName(const std::string &path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The digits of a stored value as the answer key writes them: half-width, blanks dropped, a number
// shorter than its boxes padded with zeros on the left (a numeric column drops them).
std::string Digits(const std::string &stored, size_t width)
{
    std::string narrow = StrToHalf(stored.c_str());
    std::string digits;
    for (char c : narrow)
        if (c != ' ')
            digits += c;
    bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    if (number && digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = (char)tolower((unsigned char)c);
    return text;
}

// The rows of a statement on a connection of its own (not the run's): each row its columns as text.
int ReadOwnConnection(const RoadContext &ctx, const std::string &sql, std::vector<std::vector<std::string>> &rows,
                      std::string &why)
{
    rows.clear();
    int h = db_connect(ShtDataFolder(), ctx.dataDb.c_str(), ctx.outputTable.c_str(), ctx.kind);
    if (h <= 0) {
        why = "no second connection to " + ctx.dataDb;
        return -1;
    }
    int result = 0;
    {
        DbStmt stmt(g_dbSlots[h].hdbc);
        if (!stmt || !SQL_SUCCEEDED(DbExecDirect(stmt.get(), sql.c_str()))) {
            why = "the second connection cannot run: " + sql;
            result = -1;
        } else {
            SQLSMALLINT columns = 0;
            SQLNumResultCols(stmt.get(), &columns);
            while (SQL_SUCCEEDED(SQLFetch(stmt.get()))) {
                std::vector<std::string> row;
                for (SQLUSMALLINT c = 1; c <= columns; c++) {
                    wchar_t text[512] = L"";
                    SQLLEN length = 0;
                    SQLGetData(stmt.get(), c, SQL_C_WCHAR, text, sizeof text, &length);
                    row.push_back(length == SQL_NULL_DATA ? std::string() : StrFromWide(text));
                }
                rows.push_back(row);
            }
        }
    }
    db_disconn(h);
    return result;
}

// One statement on a connection of its own; 0 or -1.
int RunOwnConnection(const RoadContext &ctx, const std::string &sql)
{
    int h = db_connect(ShtDataFolder(), ctx.dataDb.c_str(), ctx.outputTable.c_str(), ctx.kind);
    if (h <= 0)
        return -1;
    int result = db_runsql(h, sql.c_str(), 1);
    db_disconn(h);
    return result;
}

std::string Quoted(const RoadContext &ctx, const std::string &name)
{
    return "\"" + (ctx.kind == DB_KIND_SERVER ? Lower(name) : name) + "\"";
}

// The output table's rows by key: index column, question columns, entry columns.
int StoredRows(const RoadContext &ctx, std::map<std::string, std::vector<std::string>> &byKey, int &count,
               std::string &why)
{
    std::string sql = "select " + Quoted(ctx, ctx.keyColumn) + "," +
                      (ctx.indexColumn.empty() ? std::string("''") : Quoted(ctx, ctx.indexColumn));
    for (const std::string &q : ctx.questionColumns)
        sql += "," + Quoted(ctx, q);
    for (const std::string &e : ctx.entryColumns)
        sql += "," + Quoted(ctx, e);
    sql += " from " + Quoted(ctx, ctx.outputTable);
    std::vector<std::vector<std::string>> rows;
    if (ReadOwnConnection(ctx, sql, rows, why) != 0)
        return -1;
    byKey.clear();
    count = (int)rows.size();
    for (auto &row : rows)
        byKey[StrToHalf(row[0].c_str())] = row;
    return 0;
}

// A snapshot of the whole table as text, to show that a refused page changed nothing.
std::string Snapshot(const RoadContext &ctx)
{
    std::map<std::string, std::vector<std::string>> byKey;
    int count = 0;
    std::string why;
    if (StoredRows(ctx, byKey, count, why) != 0)
        return "(" + why + ")";
    std::string all = std::to_string(count) + ":";
    for (auto &row : byKey)
        for (const std::string &v : row.second)
            all += v + "|";
    return all;
}

HWND ReadingWindow() { return ScrWindow(SCRW_DOVI_READ); }

std::string ReadingField(const char *name)
{
    char text[512] = "";
    int slot = ScrSlotOfWindow(ReadingWindow());
    if (slot >= 0)
        CtlGetText(slot, name, text, sizeof text);
    return text;
}

// The imaging kit bound again from a folder of the working folder whose scanner has the road's source
// first (the default); the reading window's scanner choice then picks it as a user does. 0 or -1.
int PointScanner(const RoadContext &ctx, std::string &why)
{
    std::string kit = ctx.work + "\\kit";
    CreateDirectoryA(kit.c_str(), nullptr);
    for (const char *dll : {"IK7COM.DLL", "IK7FILE.DLL", "IK7SCAN.DLL", "IK7PRINT.DLL", "IK7EFFECT.DLL"})
        if (!CopyFileA((ProgramFolder() + "\\" + dll).c_str(), (kit + "\\" + dll).c_str(), TRUE) &&
            GetLastError() != ERROR_FILE_EXISTS) { // copied once; bound again, the kit's DLLs are in use
            why = std::string("cannot copy the imaging kit's ") + dll;
            return -1;
        }
    if (!TestWriteFile(kit + "\\IK7SCAN.INI",
                       std::string("[SOURCES]\r\n") + ROAD_SOURCE + "=" + ctx.scannerFolder + "\r\n")) {
        why = "cannot write the scanner's settings in " + kit;
        return -1;
    }
    ScnTerminate();
    ImgTerm();
    ScrBindImageKit((kit + "\\").c_str());
    if (ImgInit() != 0 || ScnInitScanners() != 0 || ScnLoadScannerList() != 0) {
        why = "the imaging kit or its scanner cannot start from " + kit;
        return -1;
    }
    ScrSetLastRow(1); // the first choice: the road's source
    SendMessageA(ReadingWindow(), SCRM_COMMAND, CHOOSE_SCANNER, 0);
    if (strcmp(g_scn.source, ROAD_SOURCE) != 0) {
        why = std::string("the scanner source is \"") + g_scn.source + "\", not the road's";
        return -1;
    }
    return 0;
}

// The reading window's command opens the run dialog (the read command: a continuous run; list input: the
// list screen after it), the index value is typed and the dialog's execute command goes on. 0 when the
// dialog opened and closed. A test read's dialog asks for no index value.
int RunThroughDialog(const RoadContext &ctx, std::string &why, int command = READ_RUN, bool withIndex = true)
{
    SendMessageA(ReadingWindow(), SCRM_COMMAND, command, 0);
    int slot = DefSlot();
    if (slot < 0) {
        why = "the run dialog did not open: " + RecorderBoxesText();
        return -1;
    }
    if (withIndex && !ctx.indexColumn.empty()) {
        if (CtlIndexInSlot(slot, ctx.indexColumn.c_str()) < 0) {
            why = "the run dialog has no input for the index item " + ctx.indexColumn;
            SendMessageA(ScrWindow(SCRW_DEF), SCRM_COMMAND, 100, 0);
            return -1;
        }
        CtlPutText(slot, ctx.indexColumn.c_str(), ctx.indexValue.c_str());
    }
    SendMessageA(ScrWindow(SCRW_DEF), SCRM_COMMAND, DEF_EXECUTE, 0);
    if (DefSlot() >= 0) {
        why = "the run dialog refused to run: " + RecorderBoxesText();
        SendMessageA(ScrWindow(SCRW_DEF), SCRM_COMMAND, 100, 0);
        return -1;
    }
    return 0;
}

// The sheet's corner marks registered as an office does once before its first run: an unfilled printed
// sheet test-read through the run dialog, then the window's mark registration,
// answered yes. The runs then move each page by where its marks lie against these. 0 or -1.
int RegisterMarks(const RoadContext &ctx, std::string &why)
{
    // The filled pages wait outside the tray while the blank sheet is read alone.
    std::string waiting = ctx.work + "\\waiting", fed = ctx.scannerFolder + "\\BLANK.BMP";
    std::vector<std::string> pages = TestFilesOf(ctx.scannerFolder);
    CreateDirectoryA(waiting.c_str(), nullptr);
    auto move = [&](const std::string &from, const std::string &to) {
        for (const std::string &name : pages)
            if (!MoveFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str())) {
                why = "cannot move " + name + " from " + from + " to " + to;
                return false;
            }
        return true;
    };
    if (!move(ctx.scannerFolder, waiting))
        return -1;
    if (ctx.blankPage.empty() || !CopyFileA(ctx.blankPage.c_str(), fed.c_str(), FALSE)) {
        why = "no blank page to register the corner marks from (\"" + ctx.blankPage + "\")";
        return -1;
    }
    RecorderClear();
    int read = RunThroughDialog(ctx, why, READ_RUN, false);
    if (!move(waiting, ctx.scannerFolder) || read != 0)
        return -1;
    if (GetFileAttributesA(fed.c_str()) != INVALID_FILE_ATTRIBUTES) {
        why = "the test read did not take the blank page: " + RecorderBoxesText();
        return -1;
    }
    DeleteFileA((ctx.scannerFolder + "\\done\\BLANK.BMP").c_str()); // taken out of the tray again
    // The image ratio moved in hundredths until the page lies on the sheet, as a user matches them on the
    // screen (a printed sheet's unit is a quarter millimetre, 2.95 pixels at 300 dpi).
    for (int step = 0; step < 100 && std::fabs(g_reading.ratioX - ctx.imageRatio) > 0.005; step++)
        SendMessageA(ReadingWindow(), SCRM_COMMAND,
                     g_reading.ratioX > ctx.imageRatio ? RATIO_LESS_ACROSS : RATIO_MORE_ACROSS, 0);
    for (int step = 0; step < 100 && std::fabs(g_reading.ratioY - ctx.imageRatio) > 0.005; step++)
        SendMessageA(ReadingWindow(), SCRM_COMMAND,
                     g_reading.ratioY > ctx.imageRatio ? RATIO_LESS_DOWN : RATIO_MORE_DOWN, 0);
    if (std::fabs(g_reading.ratioX - ctx.imageRatio) > 0.005 || std::fabs(g_reading.ratioY - ctx.imageRatio) > 0.005) {
        why = "the image ratios are " + std::to_string(g_reading.ratioX) + " and " + std::to_string(g_reading.ratioY);
        return -1;
    }
    RecorderClear();
    RecorderScriptAnswer(IDYES); // "読み取ったイメージのズレを自動補正するための基準になる位置を登録します。…"
    ScrSetLastRow(1);
    SendMessageA(ReadingWindow(), SCRM_COMMAND, REGISTER_MARKS, 0);
    if (RecorderBoxesText().find("基準になる位置を登録しました") == std::string::npos) {
        why = "the corner marks were not registered: " + RecorderBoxesText();
        return -1;
    }
    return 0;
}

// The time per page of the run's own statistics line "登録件数：%d件 ／ %d分%d秒 (%d秒) ／ %.1f秒/１件" (its
// five half-width numbers in that order; no trail byte of the double-byte text is a digit), -1 when the
// line is not there.
double StatsSecondsPerPage(const std::string &line, int &count)
{
    std::vector<double> numbers;
    const char *p = line.c_str();
    while (*p) {
        if (*p >= '0' && *p <= '9') {
            char *end = nullptr;
            numbers.push_back(strtod(p, &end));
            p = end;
        } else {
            p++;
        }
    }
    count = numbers.empty() ? 0 : (int)numbers[0];
    bool sound = numbers.size() == 5 && line.find("登録件数") == 0 && numbers[1] * 60 + numbers[2] == numbers[3];
    return sound ? numbers[4] : -1;
}

// Compares every stored row with the answer key; the figures go into the context, misreadings into
// s_misread; a missing, extra or unsound row is a failure (why).
int Compare(RoadContext &ctx, std::string &why)
{
    std::map<std::string, std::vector<std::string>> byKey;
    int count = 0;
    if (StoredRows(ctx, byKey, count, why) != 0)
        return -1;
    ctx.marksRight = ctx.marksTotal = ctx.digitsRight = ctx.digitsTotal = 0;
    s_misread.clear();
    std::string faults;
    for (const RoadAnswer &a : ctx.answers) {
        auto found = byKey.find(a.key);
        if (found == byKey.end()) {
            faults += " no row " + a.key + (a.upsideDown ? " (upside down)" : "") + ";";
            continue;
        }
        const std::vector<std::string> &row = found->second;
        std::string index = StrToHalf(row[1].c_str());
        if (!ctx.indexColumn.empty() && index != StrToHalf(ctx.indexValue.c_str()))
            faults += " row " + a.key + " has index value \"" + row[1] + "\";";
        for (int q = 0; q < ROAD_QUESTIONS; q++) {
            std::string truth = std::to_string(a.choice[q]);
            bool right = Digits(row[2 + q], 1) == truth;
            ctx.marksTotal++;
            ctx.marksRight += right;
            if (!right)
                s_misread.push_back({a.key, ctx.questionColumns[q], truth, row[2 + q]});
        }
        for (int e = 0; e < ROAD_ENTRIES; e++) {
            std::string truth;
            for (int d = 0; d < ROAD_DIGITS; d++)
                truth += (char)('0' + a.digits[e][d]);
            std::string read = Digits(row[2 + ROAD_QUESTIONS + e], ROAD_DIGITS);
            for (int d = 0; d < ROAD_DIGITS; d++) {
                ctx.digitsTotal++;
                ctx.digitsRight += d < (int)read.size() && read.size() == truth.size() && read[d] == truth[d];
            }
            if (read != truth)
                s_misread.push_back({a.key, ctx.entryColumns[e], truth, read});
        }
    }
    if (count != (int)ctx.answers.size())
        faults += " " + std::to_string(count) + " rows for " + std::to_string(ctx.answers.size()) + " sheets;";
    if (!faults.empty()) {
        why = "rows wrong:" + faults;
        return -1;
    }
    return 0;
}

// One refused page: it is put into the scanner's folder alone, the run stops with one message holding
// the expected words and an ERR log line, the table stays as it was, and the page is taken out again.
int RefusedRun(RoadContext &ctx, const std::string &source, const std::string &name, const char *what,
               const std::vector<std::string> &words, bool logsReason, std::string &why)
{
    std::string before = Snapshot(ctx);
    std::string target = ctx.scannerFolder + "\\" + name;
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
        why = std::string(what) + ": cannot put " + source + " into the scanner's folder";
        return -1;
    }
    std::string errBefore = TestReadFile(g_reading.errLog);
    RecorderClear();
    std::string runWhy;
    int opened = RunThroughDialog(ctx, runWhy);
    std::vector<RecordedMsg> boxes = RecorderBoxes();
    std::string errAdded = TestReadFile(g_reading.errLog);
    errAdded = errAdded.size() >= errBefore.size() ? errAdded.substr(errBefore.size()) : errAdded;
    // The page leaves the tray whether it was taken or not: the next run must not see it.
    DeleteFileA(target.c_str());
    DeleteFileA((ctx.scannerFolder + "\\done\\" + name).c_str());
    if (opened != 0) {
        why = std::string(what) + ": " + runWhy;
        return -1;
    }
    std::string faults;
    if (boxes.size() != 1)
        faults += " " + std::to_string(boxes.size()) + " messages (" + RecorderBoxesText() + ")";
    for (const std::string &w : words)
        if (boxes.size() != 1 || boxes[0].text.find(w) == std::string::npos)
            faults += " no message with \"" + w + "\"";
    // A refused value is logged with its reason; a page stopped before its values (no marks) with its
    // separator line only.
    if (errAdded.empty() || (logsReason && errAdded.find(words.front()) == std::string::npos))
        faults += " no ERR log line (added: \"" + errAdded + "\")";
    if (Snapshot(ctx) != before)
        faults += " the table changed";
    if (!faults.empty()) {
        why = std::string(what) + ":" + faults;
        return -1;
    }
    return 0;
}

int SecondRun(RoadContext &ctx, std::string &why)
{
    for (const RoadBadPage &bad : ctx.badPages) {
        bool blankKey = bad.why.find("key") != std::string::npos;
        std::vector<std::string> words =
            blankKey ? std::vector<std::string>{"何も記入されていません"} : std::vector<std::string>{"■"};
        const std::string &kept = bad.keptAt.empty() ? bad.file : bad.keptAt; // aside until now
        if (RefusedRun(ctx, kept, BaseName(bad.file), bad.why.c_str(), words, blankKey, why) != 0)
            return -1;
    }
    // A page read twice: a sheet already stored fed again.
    std::string done = ctx.scannerFolder + "\\done";
    std::string again;
    for (const std::string &name : TestFilesOf(done)) {
        std::string upper = name;
        for (char &c : upper)
            c = (char)toupper((unsigned char)c);
        if (upper.size() > 4 && upper.substr(upper.size() - 4) == ".BMP") {
            again = name;
            break;
        }
    }
    if (again.empty()) {
        why = "no page read in the first run lies in " + done;
        return -1;
    }
    std::vector<std::string> words = {"すでに登録されています"};
    return RefusedRun(ctx, done + "\\" + again, "AGAIN_" + again, "a page read twice", words, true, why);
}

// Types the text into the list's cell as a user does: the focus on the cell, the characters into its edit
// box, Enter to leave it (the list commits the edit).
int TypeIntoCell(const std::string &cell, const std::string &text, std::string &why)
{
    int slot = ScrCurrentSlot();
    ScrSlot *s = ScrSlotAt(slot);
    if (!s || CtlIndexInSlot(slot, cell.c_str()) < 0) {
        why = "the list has no cell " + cell;
        return -1;
    }
    FldSetFocus(cell.c_str());
    HWND edit = s->editBox;
    if (!edit || !IsWindowVisible(edit)) {
        why = "the cell " + cell + " takes no typing";
        return -1;
    }
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    for (char c : text)
        SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)c, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(edit, WM_KEYUP, VK_RETURN, 0);
    return 0;
}

} // namespace

int RoadRead(RoadContext &ctx)
{
    RoadBeginStep(ctx, "read");
    s_misread.clear();
    if (ctx.answers.empty() || ctx.scannerFolder.empty() || ctx.outputTable.empty() || ctx.keyColumn.empty())
        return RoadEndStep(ctx, false, "the context has no answer key, scanner folder or output table");
    if (!ReadingWindow() || ScrSlotOfWindow(ReadingWindow()) < 0)
        return RoadEndStep(ctx, false, "the reading window is not open");
    std::string why;
    // The corner marks are registered in a test read; then the window is opened again for sheet reading, as
    // a user does.
    SendMessageA(ReadingWindow(), SCRM_CLOSE, 0, 0);
    if (OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 1, 90) != 0)
        return RoadEndStep(ctx, false, "the reading window does not open for a test read: " + RecorderBoxesText());
    if (PointScanner(ctx, why) != 0 || RegisterMarks(ctx, why) != 0)
        return RoadEndStep(ctx, false, why);
    SendMessageA(ReadingWindow(), SCRM_CLOSE, 0, 0);
    if (OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 2, 90) != 0)
        return RoadEndStep(ctx, false, "the reading window does not open for sheet reading: " + RecorderBoxesText());
    if (PointScanner(ctx, why) != 0)
        return RoadEndStep(ctx, false, why);

    RecorderClear();
    size_t pagesBefore = TestFilesOf(ctx.scannerFolder).size();
    DWORD t0 = GetTickCount();
    if (RunThroughDialog(ctx, why) != 0)
        return RoadEndStep(ctx, false, why);
    double seconds = (GetTickCount() - t0) / 1000.0;
    if (!RecorderBoxes().empty())
        return RoadEndStep(ctx, false, "the run gave messages: " + RecorderBoxesText());
    if (!TestFilesOf(ctx.scannerFolder).empty())
        return RoadEndStep(ctx, false,
                           "the run left " + std::to_string(TestFilesOf(ctx.scannerFolder).size()) + " of " +
                               std::to_string(pagesBefore) + " files in the scanner's folder");
    ctx.driverSecondsPerPage = seconds / ctx.answers.size();
    if (Compare(ctx, why) != 0)
        return RoadEndStep(ctx, false, why);
    std::string stats = ReadingField("OCRMSG");
    if (HWND reading = ScrWindow(SCRW_DOVI_READ)) {
        RedrawWindow(reading, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        (void)TestShootWindow(reading, (ctx.artefacts + "\\read.bmp").c_str()); // the last page and the statistics
    }
    int counted = 0;
    ctx.secondsPerPage = StatsSecondsPerPage(stats, counted);
    if (ctx.secondsPerPage < 0 || counted != (int)ctx.answers.size())
        return RoadEndStep(ctx, false, "the run's statistics line reads \"" + stats + "\"");
    std::string first;
    char line[256];
    std::string misread;
    for (size_t i = 0; i < s_misread.size() && i < 5; i++)
        misread += (i ? ", " : "; misread ") + s_misread[i].key + "." + s_misread[i].column + " (" + s_misread[i].read +
                   " for " + s_misread[i].truth + ")";
    snprintf(line, sizeof line, "%zu rows; marks %d/%d, digits %d/%d; %.1f s a page (run), %.3f s (driver)",
             ctx.answers.size(), ctx.marksRight, ctx.marksTotal, ctx.digitsRight, ctx.digitsTotal, ctx.secondsPerPage,
             ctx.driverSecondsPerPage);
    first = line + misread;

    if (SecondRun(ctx, why) != 0)
        return RoadEndStep(ctx, false, first + "; second run: " + why);
    return RoadEndStep(ctx, true,
                       first + "; " + std::to_string(ctx.badPages.size() + 1) + " bad pages refused, rows whole");
}

int RoadCorrect(RoadContext &ctx)
{
    RoadBeginStep(ctx, "correct");
    if (ctx.answers.empty() || ctx.outputTable.empty())
        return RoadEndStep(ctx, false, "the context has no answer key or output table");
    Misread target;
    std::string how;
    if (!s_misread.empty()) {
        target = s_misread.front();
        how = "misread";
    } else {
        // Nothing misread: a value made wrong behind the list, which the list then puts right.
        const RoadAnswer &a = ctx.answers.front();
        target.key = a.key;
        target.column = ctx.entryColumns[0];
        for (int d = 0; d < ROAD_DIGITS; d++)
            target.truth += (char)('0' + a.digits[0][d]);
        std::string wrong = target.truth == "999" ? "998" : "999";
        std::string sql = "update " + Quoted(ctx, ctx.outputTable) + " set " + Quoted(ctx, target.column) + "='" +
                          wrong + "' where " + Quoted(ctx, ctx.keyColumn) + "='" + target.key + "'";
        if (RunOwnConnection(ctx, sql) != 0)
            return RoadEndStep(ctx, false, "cannot make a value wrong: " + sql);
        how = "made wrong";
    }
    RecorderClear();
    std::string why;
    if (RunThroughDialog(ctx, why, LIST_INPUT) != 0)
        return RoadEndStep(ctx, false, "list input: " + why);
    HWND list = ScrSlotAt(ScrCurrentSlot()) ? ScrSlotAt(ScrCurrentSlot())->window : nullptr;
    if (!list || list == ReadingWindow() || list != ScrWindow(SCRW_LST))
        return RoadEndStep(ctx, false, "the generated list screen did not open: " + RecorderBoxesText());
    (void)TestShootWindow(list, (ctx.artefacts + "\\correct_list.bmp").c_str());
    int row = 0;
    if (LstSeek(target.key.c_str()) == 0)
        for (int r = 1; r <= LstRows() && row == 0; r++) {
            char code[64] = "";
            FldGetTextN(LstCellName(0), r, code, sizeof code);
            row = target.key == StrToHalf(code) ? r : 0;
        }
    if (row == 0) {
        why = "the list does not show the row " + target.key;
    } else {
        char cell[64];
        snprintf(cell, sizeof cell, "%s%02d", target.column.c_str(), row);
        if (TypeIntoCell(cell, target.truth, why) == 0 && !RecorderBoxes().empty())
            why = "the list refused the value: " + RecorderBoxesText();
    }
    if (list)
        SendMessageA(list, SCRM_CLOSE, 0, 0);
    if (!why.empty())
        return RoadEndStep(ctx, false, why);
    std::vector<std::vector<std::string>> rows;
    std::string sql = "select " + Quoted(ctx, target.column) + " from " + Quoted(ctx, ctx.outputTable) + " where " +
                      Quoted(ctx, ctx.keyColumn) + "='" + target.key + "'";
    if (ReadOwnConnection(ctx, sql, rows, why) != 0)
        return RoadEndStep(ctx, false, why);
    if (rows.size() != 1 || Digits(rows[0][0], target.truth.size()) != target.truth)
        return RoadEndStep(ctx, false,
                           "the corrected value of " + target.key + "." + target.column + " reads \"" +
                               (rows.empty() ? std::string("(no row)") : rows[0][0]) + "\" on a second connection");
    return RoadEndStep(ctx, true,
                       "value " + target.key + "." + target.column + " set to " + target.truth + " in the list (" +
                           how + "), read back on a second connection");
}
