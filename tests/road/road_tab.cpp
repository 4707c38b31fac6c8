// The road's last steps, driven through NaloTerb's main window, its screens' commands and fields, and the
// programs it hands over to: the survey items taken over from the sheet, an axis, the cross count table as
// CSV checked against the answer key, a bar and a pie chart previewed and printed to PDF; RELVAN started
// from the count-data command and a row added there; DOVIMELK's "/Q" closing the reading window.
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include "common/csv.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/sheet/sht_state.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_output_cmd.h"
#include "tabulation/tab_question.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_windows.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace
{
constexpr int KEY_ITEMS = 33;      // the survey items list "KOMK-INP"
constexpr int JOB_CROSS_TABLE = 2; // count tables by axis 1
constexpr int JOB_BARS = 4;        // bar graphs
constexpr int JOB_PIES = 8;        // pie graphs
constexpr int ITEM_CODE_WIDTH = 3; // the code width typed into the count-data cell for RELVAN
const char *const RELVAN_CODE = "901";
const char *const RELVAN_LABEL = "道の値";

// A failure: its message, with what the programs said.
int Fail(std::string &why, const std::string &text)
{
    why = text;
    std::string boxes = RecorderBoxesText();
    if (!boxes.empty())
        why += " [" + boxes.substr(0, boxes.find_last_not_of('\n') + 1) + "]";
    for (char &c : why)
        if (c == '\n')
            c = ' ';
    return -1;
}

template <typename F> bool WaitFor(F test, DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 50) {
        RoadPump();
        if (test())
            return true;
        Sleep(50);
    }
    return test();
}

// The screens open in the slots, for a failure's message.
std::string OpenScreens()
{
    std::string names;
    for (int s = 0; s < SCR_SLOTS; s++)
        if (ScrSlotAt(s) && ScrSlotAt(s)->state)
            names += std::string(names.empty() ? "" : ", ") + ScrSlotAt(s)->screenName;
    return "open screens: " + (names.empty() ? std::string("none") : names);
}

int SlotOfScreen(const char *screen)
{
    for (int s = 0; s < SCR_SLOTS; s++)
        if (ScrSlotAt(s) && ScrSlotAt(s)->state && strcmp(ScrSlotAt(s)->screenName, screen) == 0)
            return s;
    return -1;
}

// A tool command of a screen, as its button gives it.
void Press(int slot, int code)
{
    ScrSetCurrentSlot(slot);
    ScrSetLastKey(code);
    SendMessageA(ScrSlotAt(slot)->window, SCRM_COMMAND, code, 0);
    RoadPump();
}

void SplitPath(const std::string &path, std::string &folder, std::string &name)
{
    size_t cut = path.find_last_of("\\/");
    folder = cut == std::string::npos ? "" : path.substr(0, cut);
    name = cut == std::string::npos ? path : path.substr(cut + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && _stricmp(name.c_str() + dot, ".mdb") == 0)
        name.erase(dot);
}

// One row of 調査項目 as stored.
struct ItemRow {
    std::string code, name, counts, choices, text;
};

// The rows of 調査項目 of the definition file, read on a connection of their own.
std::map<std::string, ItemRow> StoredItems()
{
    std::map<std::string, ItemRow> rows;
    int h = db_openx(g_tab.defFolder, g_tab.defDatabase, "調査項目", -1, "調査項目", "調査項目", "");
    for (int rc = h > 0 ? db_toppos(h, "\"質問コード\"") : -1; rc == 0; rc = db_nread(h)) {
        ItemRow r{db_getstr(h, "質問コード"), db_getstr(h, "項目名"), db_getstr(h, "カウントデータ"),
                  db_getstr(h, "選択肢"), db_getstr(h, "質問内容")};
        rows[r.name] = r;
    }
    if (h > 0)
        db_close(h);
    return rows;
}

std::vector<std::string> CsvFields(const std::string &line)
{
    std::vector<std::string> fields;
    CsvScanner scanner;
    char field[1024];
    for (;;) {
        int rc = CsvNextFieldOn(scanner, field, sizeof field - 1, line.c_str());
        fields.push_back(field);
        if (rc < 0)
            return fields;
    }
}

std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part.substr(0, part.find('\r')));
    return parts;
}

// The cells of the cross count table equal to the answer key's counts: per question (the axis's own
// block aside), per category of the axis and per choice, the sheets whose marks give both.
void CompareCounts(RoadContext &ctx, const std::string &csv, const std::map<std::string, ItemRow> &items,
                   std::string &mismatch)
{
    const ItemRow &axis = items.at(ctx.questionColumns[0]);
    std::vector<std::string> axisLabels = Split(axis.choices, ',');
    std::map<std::string, int> byText;
    for (int q = 1; q < ROAD_QUESTIONS; q++)
        byText[items.at(ctx.questionColumns[q]).text] = q;
    std::vector<std::string> lines = Split(csv, '\n');
    std::set<int> seen;
    for (size_t i = 0; i + 1 < lines.size(); i++) {
        std::vector<std::string> head = CsvFields(lines[i]);
        if (head.size() < 2 || !head[0].empty() || !byText.count(head[1]))
            continue;
        int q = byText[head[1]];
        seen.insert(q);
        std::vector<std::string> labels = CsvFields(lines[++i]); // axis name, the choices, the totals
        std::vector<std::string> choices = Split(items.at(ctx.questionColumns[q]).choices, ',');
        for (int c = 0; c < ROAD_CHOICES && i + 1 < lines.size(); c++) {
            std::vector<std::string> row = CsvFields(lines[++i]);
            for (int k = 0; k < ROAD_CHOICES; k++) {
                int expected = 0;
                for (const RoadAnswer &a : ctx.answers)
                    expected += a.choice[0] == c + 1 && a.choice[q] == k + 1;
                ctx.countsTotal++;
                bool labelled = row.size() > (size_t)k + 1 && row[0] == axisLabels[c] &&
                                labels.size() > (size_t)k + 1 && labels[k + 1] == choices[k];
                if (labelled && atoi(row[k + 1].c_str()) == expected && !row[k + 1].empty())
                    ctx.countsMatched++;
                else if (mismatch.empty())
                    mismatch = "question " + std::to_string(q + 1) + ", category " + std::to_string(c + 1) +
                               ", choice " + std::to_string(k + 1) + ": expected " + std::to_string(expected) +
                               ", the table says \"" + lines[i] + "\"";
            }
        }
    }
    if ((int)seen.size() != ROAD_QUESTIONS - 1 && mismatch.empty())
        mismatch = "the table holds " + std::to_string(seen.size()) + " of the " + std::to_string(ROAD_QUESTIONS - 1) +
                   " questions crossed by the axis";
}

// Text of the program (Shift-JIS) as pdftotext writes it (UTF-8).
std::string Utf8(const std::string &text)
{
    wchar_t wide[1024];
    char utf8[3072];
    int n = MultiByteToWideChar(932, 0, text.c_str(), -1, wide, 1024);
    if (n <= 0 || WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr) <= 0)
        return text;
    return utf8;
}

std::string HostFolder(const RoadContext &ctx) { return RoadUnixPath(ctx.artefacts); }

// Runs a host command in the artefacts' folder; true once it ended.
bool Host(const RoadContext &ctx, const std::string &command) { return TestRunHost(command, HostFolder(ctx)); }

// The settings window of an output job opened from the main window's menu command; its slot, or -1.
int OpenJob(int job)
{
    SendMessageA(ScrMainWindow(), SCRM_COMMAND, job, 0);
    RoadPump();
    return g_prnWnd.slot;
}

void CloseJob()
{
    if (g_prnWnd.slot >= 0)
        SendMessageA(ScrWindow(SCRW_PRN), SCRM_CLOSE, 0, 0);
    RoadPump();
}

// Text without its blanks (ASCII and full-width) and line ends: the PDF's text breaks and spaces a title as
// its layout puts it.
std::string Unspaced(const std::string &utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); i++) {
        if (utf8.compare(i, 3, "\xE3\x80\x80") == 0) {
            i += 2;
            continue;
        }
        if (utf8[i] != ' ' && utf8[i] != '\n' && utf8[i] != '\r' && utf8[i] != '\t')
            out += utf8[i];
    }
    return out;
}

// One graph job: previewed (the settings window asks for it when it opens), printed on the default printer,
// the PDF kept and its text read. 0, or -1 with why.
int ChartJob(RoadContext &ctx, int job, const char *name, const std::string &marker,
             const std::vector<std::string> &legend, std::string &why)
{
    RecorderClear();
    double start = RoadClock();
    if (OpenJob(job) < 0)
        return Fail(why, std::string("the ") + name + " chart's settings window did not open; " + OpenScreens());
    ctx.figures.push_back({std::string(name) + " preview", RoadClock() - start});
    if (HWND page = ScrWindow(SCRW_FOM); page && IsWindowVisible(page))
        TestShootWindow(page, (ctx.artefacts + "\\" + name + "_preview.bmp").c_str());
    std::string pdfFolder = RoadUnixPath(ctx.pdfFolder);
    std::set<std::string> before = TestPdfFiles(pdfFolder);
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    start = RoadClock();
    Press(g_prnWnd.slot, 116);
    // The printer is the machine's: among the PDF files that arrive, this chart's names the survey's question.
    std::string kept = HostFolder(ctx) + "/" + name + ".pdf", text = HostFolder(ctx) + "/" + name + ".txt";
    std::string read, pdf;
    for (int tries = 0; tries < 10 && pdf.empty(); tries++) {
        std::string arrived = TestWaitNewPdf(pdfFolder, before);
        if (arrived.empty())
            break;
        before.insert(arrived.substr(arrived.rfind('/') + 1));
        if (Host(ctx, "cp " + TestShellWord(arrived) + " " + TestShellWord(kept) + " && pdftotext -layout " +
                          TestShellWord(kept) + " " + TestShellWord(text)) &&
            Unspaced(read = TestReadFile(TestHostPath(text))).find(Unspaced(Utf8(marker))) != std::string::npos)
            pdf = arrived;
    }
    ctx.figures.push_back({std::string(name) + " printed", RoadClock() - start});
    OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
    CloseJob();
    if (pdf.empty())
        return Fail(why, std::string("the ") + name + " chart's PDF did not arrive in " + pdfFolder);
    if (!Host(ctx, "pdftoppm -r 60 -png -f 1 -l 1 " + TestShellWord(kept) + " " +
                       TestShellWord(HostFolder(ctx) + "/" + name)))
        return Fail(why, std::string("the ") + name + " chart's PDF could not be rendered");
    ctx.chartPdf = TestHostPath(kept);
    for (const std::string &label : legend)
        if (Unspaced(read).find(Unspaced(Utf8(label))) == std::string::npos)
            return Fail(why, std::string("the ") + name + " chart's PDF lacks the legend text \"" + label + "\"");
    return 0;
}

// The items list "KOMK-INP" opened from the main window's menu; its slot, or -1.
int OpenItems()
{
    SendMessageA(ScrMainWindow(), SCRM_COMMAND, KEY_ITEMS, 0);
    RoadPump();
    return SlotOfScreen("KOMK-INP");
}

void CloseItems(int slot)
{
    if (slot >= 0 && ScrSlotAt(slot) && ScrSlotAt(slot)->state)
        SendMessageA(ScrSlotAt(slot)->window, SCRM_CLOSE, 0, 0);
    RoadPump();
}

// NaloTerb in survey mode on the sheet's database as its definition file.
int ChooseSurvey(const RoadContext &ctx, std::string &why)
{
    if (!ScrMainWindow())
        return Fail(why, "NaloTerb is not running");
    if (ctx.sheetDb.empty() || ctx.answers.empty() || ctx.questionColumns[0].empty())
        return Fail(why, "no sheet, output table or answer key from the earlier steps");
    std::string folder, name;
    SplitPath(ctx.sheetDb, folder, name);
    snprintf(g_tab.defFolder, sizeof g_tab.defFolder, "%s", folder.c_str());
    snprintf(g_tab.defDatabase, sizeof g_tab.defDatabase, "%s", name.c_str());
    snprintf(g_tab.sheetCode, sizeof g_tab.sheetCode, "%s", "0001");
    g_tab.progMode = 1;
    g_tab.labelMode = 0;
    return 0;
}

int Tabulate(RoadContext &ctx, std::string &why)
{
    if (ChooseSurvey(ctx, why) != 0)
        return -1;
    // The survey items taken over from the sheet: the list's transfer button, its question and, on a
    // second run, the question whether the old rows go.
    RecorderClear();
    RecorderScriptAnswer(IDYES); // 調査項目 is made where it is missing
    int items = OpenItems();
    if (items < 0)
        return Fail(why, "the survey items list did not open; " + OpenScreens());
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    RecorderScriptAnswer(IDYES);
    Press(items, 201);
    bool transferred = RecorderBoxesText().find("件の質問項目を転送入力しました。") != std::string::npos;
    if (!transferred) {
        CloseItems(items);
        return Fail(why, "the survey items were not taken over from the sheet");
    }
    // Axis 1: the first question, its flag set in the list's table as the list's check box writes it.
    int table = LstTableByKey(KEY_ITEMS);
    char sql[256];
    snprintf(sql, sizeof sql, "update \"調査項目\" set \"チェック01\"=(case when \"項目名\"='%s' then 1 else 0 end)",
             ctx.questionColumns[0].c_str());
    int axisSet = table > 0 ? db_exec(table, sql) : -1;
    CloseItems(items);
    if (axisSet != 0)
        return Fail(why, "the axis could not be set");
    std::map<std::string, ItemRow> stored = StoredItems();
    for (int q = 0; q < ROAD_QUESTIONS; q++)
        if (!stored.count(ctx.questionColumns[q]) ||
            Split(stored[ctx.questionColumns[q]].choices, ',').size() != ROAD_CHOICES)
            return Fail(why, "question \"" + ctx.questionColumns[q] + "\" was not taken over with its " +
                                 std::to_string(ROAD_CHOICES) + " choices");

    // The cross count table by the axis, written as CSV through the settings window's CSV request.
    RecorderClear();
    double start = RoadClock();
    if (OpenJob(JOB_CROSS_TABLE) < 0)
        return Fail(why, "the count table's settings window did not open; " + OpenScreens());
    snprintf(g_prnFlags.counts, sizeof g_prnFlags.counts, "%s", "10"); // counts, no percentages
    Press(g_prnWnd.slot, 118);
    HWND csvWindow = ScrWindow(SCRW_CSVINP);
    int csvSlot = csvWindow ? ScrSlotOfWindow(csvWindow) : -1;
    if (csvSlot < 0) {
        CloseJob();
        return Fail(why, "the CSV window did not open");
    }
    std::string csvPath = ctx.artefacts + "\\cross.csv";
    DeleteFileA(csvPath.c_str());
    FldSetTextOn(csvSlot, "TXTFILE", csvPath.c_str());
    RecorderScriptAnswer(IDYES);
    Press(csvSlot, 112);
    if (HWND csv = ScrWindow(SCRW_CSVINP); csv && IsWindowVisible(csv))
        SendMessageA(csv, SCRM_CLOSE, 0, 0);
    CloseJob();
    ctx.figures.push_back({"count table CSV", RoadClock() - start});
    std::string csv = TestReadFile(csvPath);
    if (csv == "<missing>")
        return Fail(why, "the count table's CSV file was not written");
    std::string mismatch;
    CompareCounts(ctx, csv, stored, mismatch);
    if (!mismatch.empty())
        return Fail(why, "count table: " + mismatch);

    // The charts: the legend of each names the first question's choices.
    std::vector<std::string> legend = Split(stored[ctx.questionColumns[0]].choices, ',');
    const std::string &marker = stored[ctx.questionColumns[0]].text;
    if (ChartJob(ctx, JOB_BARS, "bar", marker, legend, why) != 0 ||
        ChartJob(ctx, JOB_PIES, "pie", marker, legend, why) != 0)
        return -1;
    TestShootWindow(ScrMainWindow(), (ctx.artefacts + "\\tabulate.bmp").c_str());
    return 0;
}

int Relvan(RoadContext &ctx, std::string &why)
{
    if (ChooseSurvey(ctx, why) != 0)
        return -1;
    // An entry item has no choices of its own: its count table is made in RELVAN.
    const std::string item = ctx.entryColumns[0];
    RecorderClear();
    int items = OpenItems();
    if (items < 0)
        return Fail(why, "the survey items list did not open; " + OpenScreens());
    int row = 0;
    for (int n = 1; n <= 99 && !row; n++) {
        char name[64] = "";
        ScrSetCurrentSlot(items);
        FldGetTextN("項目名", n, name, sizeof name);
        if (!name[0])
            break;
        if (item == name)
            row = n;
    }
    if (!row) {
        CloseItems(items);
        return Fail(why, "the item \"" + item + "\" is not in the survey items list");
    }
    // The code width typed into the item's count-data cell, then the cell's command.
    char cell[64], width[8];
    snprintf(cell, sizeof cell, "カウントデータ%02d", row);
    snprintf(width, sizeof width, "%d", ITEM_CODE_WIDTH);
    std::vector<unsigned long> before = RoadChildProcesses("RELVAN.exe");
    ScrSetCurrentSlot(items);
    FldSetFocus(cell);
    FldSetText(cell, width);
    RecorderScriptAnswer(IDYES); // the count table is made
    double start = RoadClock();
    Press(items, 11);
    std::vector<unsigned long> started = RoadChildProcesses("RELVAN.exe");
    if (started.size() != before.size() + 1) {
        CloseItems(items);
        return Fail(why, "RELVAN was not started from the count-data command");
    }
    DWORD pid = started.back();
    HWND list = nullptr;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    bool shown = WaitFor([&] { return (list = TestWindowOf(pid, "Lst")) != nullptr; }, 30000);
    ctx.figures.push_back({"RELVAN start", RoadClock() - start});
    if (!shown) {
        if (process)
            CloseHandle(process);
        CloseItems(items);
        return Fail(why, "RELVAN's list did not show");
    }
    Sleep(300);
    RECT area;
    GetWindowRect(list, &area);
    TestShootScreen(area, (ctx.artefacts + "\\relvan.bmp").c_str());
    // A row typed into the empty table: code, Enter, choice as the input method hands it over, Enter.
    HWND edit = FindWindowExA(list, nullptr, "Edit", nullptr);
    if (edit) {
        for (const char *p = RELVAN_CODE; *p; p++)
            SendMessageA(edit, WM_CHAR, (WPARAM)*p, 0);
        SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
        SendMessageA(edit, WM_CHAR, 'x', 0);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, EM_REPLACESEL, TRUE, (LPARAM)RELVAN_LABEL);
        SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
        SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
    }
    PostMessageA(list, WM_CLOSE, 0, 0);
    bool ended = process && WaitForSingleObject(process, 15000) == WAIT_OBJECT_0;
    if (process)
        CloseHandle(process);
    CloseItems(items);
    if (!edit)
        return Fail(why, "RELVAN's list has no edit box");
    if (!ended)
        return Fail(why, "RELVAN did not end when its list closed");
    // NaloTerb's next load of the questions reads the row from the count table.
    RecorderClear();
    int rc = TabPrepareOutput();
    TabCloseOutputTables();
    if (rc != 0)
        return Fail(why, "NaloTerb could not load the questions again");
    for (int q = 1; q <= TabQuestionCount(); q++) {
        const TabQuestion *question = TabQuestionAt(q);
        if (item != question->name)
            continue;
        if (strcmp(question->codes, RELVAN_CODE) != 0 || strcmp(question->choices, RELVAN_LABEL) != 0)
            return Fail(why, std::string("NaloTerb loaded \"") + question->codes + "\" \"" + question->choices +
                                 "\" for the item, not RELVAN's row");
        return 0;
    }
    return Fail(why, "NaloTerb's questions lack the item \"" + item + "\"");
}

int Dovimelk(RoadContext &ctx, std::string &why)
{
    HWND reading = ScrMainWindow() ? ScrWindow(SCRW_DOVI_READ) : nullptr;
    if (!reading || !IsWindowVisible(reading))
        return Fail(why, "the reading window is not open");
    // DOVIMELK lies beside this program; it is answered by this thread's message loop while it runs.
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string program = self;
    program = program.substr(0, program.rfind('\\')) + "\\DOVIMELK.exe";
    std::string command = "\"" + program + "\" /Q";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    RecorderClear();
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, ctx.work.c_str(), &si, &pi))
        return Fail(why, "DOVIMELK could not be started");
    bool ended = false;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000;) {
        if (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 200, QS_ALLINPUT) == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        RoadPump();
    }
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    RoadPump();
    if (!ended)
        return Fail(why, "DOVIMELK did not end");
    if (code != 0)
        return Fail(why, "DOVIMELK ended with " + std::to_string(code));
    if (IsWindowVisible(reading) || ScrSlotOfWindow(reading) >= 0)
        return Fail(why, "the reading window is still open");
    if (g_reading.papTable != -1 || g_reading.setTable > 0 || g_reading.idxTable > 0)
        return Fail(why, "the reading window's tables are still open");
    if (!IsWindowVisible(ScrMainWindow()))
        return Fail(why, "NaloTerb's main window did not show again");
    TestShootWindow(ScrMainWindow(), (ctx.artefacts + "\\dovimelk.bmp").c_str());
    if (!RoadChildProcesses("RELVAN.exe").empty() || !RoadChildProcesses("DOVIMELK.exe").empty())
        return Fail(why, "a program of the run is still running");
    return 0;
}

std::string Figures(const RoadContext &ctx, size_t from)
{
    std::string text;
    char part[96];
    for (size_t i = from; i < ctx.figures.size(); i++) {
        snprintf(part, sizeof part, "%s%s %.2f s", text.empty() ? "" : ", ", ctx.figures[i].name.c_str(),
                 ctx.figures[i].seconds);
        text += part;
    }
    return text;
}
} // namespace

int RoadTabulate(RoadContext &ctx)
{
    RoadBeginStep(ctx, "tabulate");
    size_t from = ctx.figures.size();
    std::string why;
    if (Tabulate(ctx, why) != 0)
        return RoadEndStep(ctx, false, why);
    char counts[64];
    snprintf(counts, sizeof counts, "%d of %d counts matched; ", ctx.countsMatched, ctx.countsTotal);
    return RoadEndStep(ctx, true, counts + Figures(ctx, from));
}

int RoadRelvan(RoadContext &ctx)
{
    RoadBeginStep(ctx, "relvan");
    size_t from = ctx.figures.size();
    std::string why;
    if (Relvan(ctx, why) != 0)
        return RoadEndStep(ctx, false, why);
    return RoadEndStep(ctx, true, "row added and loaded by NaloTerb; " + Figures(ctx, from));
}

int RoadDovimelk(RoadContext &ctx)
{
    RoadBeginStep(ctx, "dovimelk");
    std::string why;
    if (Dovimelk(ctx, why) != 0)
        return RoadEndStep(ctx, false, why);
    return RoadEndStep(ctx, true, "reading window closed, main window shown, no program left");
}
