// The output driver: sets up one output from the print settings of the job, walks the questions of the
// kind, counts each per category and hands it to the count-table rows or the graphs, and cuts pages at the
// page-break flags between the start and end page of the settings window. CSV output collects its lines and
// replaces the file only once they are all written.
#include "tabulation/tab_output.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/controls/fld.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "output/rpt.h"
#include "tabulation/gra.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_output_int.h"
#include "tabulation/tab_survey.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

constexpr int TAB_CATEGORY_FIELD = 50; // one category of an axis list: 50 bytes

static char s_csvFile[MAX_PATH];
static TabOutputRun s_run;
static int s_display; // stays as it was when the settings switch neither counts nor percentages on
static std::map<std::string, std::string> s_labels[3]; // category value to label, per axis, for one output

void TabSetCsvFile(const char *path) { StrCopy(s_csvFile, sizeof s_csvFile, path ? path : ""); }
const char *TabCsvFile() { return s_csvFile; }
const TabOutputRun &TabLastOutput() { return s_run; }

namespace
{
enum GraphType { GRAPH_NONE, GRAPH_BAR, GRAPH_BAND, GRAPH_PIE, GRAPH_RADAR };

struct TabOutputJob {
    int mode;
    int kind;
    GraphType graph;
    bool perQuestion; // graphs per question (kinds 4, 6, 8, 10)
    int endPage;
    bool pageOpen; // a printer or preview page has been begun and not yet ended
    bool stop;     // the output is over (preview page shown, end page reached, page full)
    bool titleDone;
    HANDLE csv;
    std::string csvTemp;
};

// The CSV file is written under this name beside it and then takes its place.
std::string TabCsvTempName(const char *path) { return std::string(path) + ".$$$"; }

bool TabIsPrinted(const TabQuestion &q, int kind) { return q.codes[0] && q.printFlags[kind] == 0; }

// Whether a question takes part in the kind's table or graphs (and so can end a page).
bool TabTakesPart(const TabOutputJob &job, int question)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q || !TabIsPrinted(*q, job.kind))
        return false;
    int mode = job.kind == 3 ? TAB_MODE_AXES : job.kind == 1 || job.perQuestion ? TAB_MODE_SIMPLE : TAB_MODE_AXIS1;
    return TabSkipAxisQuestion(mode, question) == 0;
}

void TabNoteQuestion(int question)
{
    if (s_run.questionCount < (int)(sizeof s_run.questions / sizeof s_run.questions[0]))
        s_run.questions[s_run.questionCount++] = question;
}

// The survey name over the first table or graph of page 1.
void TabPageTitle(TabOutputJob &job)
{
    if (job.mode == TAB_OUT_CSV || job.titleDone)
        return;
    job.titleDone = true;
    if (s_run.page == 1)
        OutPageTitle(g_survey.surveyName);
}

// Whether a question after this one takes part: a page is begun only for one that may fill it.
bool TabMoreToCome(const TabOutputJob &job, int question)
{
    for (int q = question + 1; q <= TabQuestionCount(); q++)
        if (TabTakesPart(job, q))
            return true;
    return false;
}

// After a question's table or graphs: its page break, or the gap to the next one. Sets stop when the output
// is over.
void TabAfterQuestion(TabOutputJob &job, int question)
{
    if (job.mode == TAB_OUT_CSV) {
        g_tabTable.text += "\r\n\r\n";
        return;
    }
    const TabQuestion *q = TabQuestionAt(question);
    int style = job.graph == GRAPH_NONE ? 0 : 1;
    if (q->breakFlags[job.kind] == 1) {
        OutPageNumber(s_run.page, g_prn.noput, style);
        s_run.numberedPage = s_run.page;
        if (job.mode == TAB_OUT_PREVIEW) {
            job.stop = true;
            return;
        }
        OutEndPage();
        job.pageOpen = false;
        if (s_run.page >= job.endPage || !TabMoreToCome(job, question) || OutAbortIfCancelled() != 0) {
            job.stop = true;
            return;
        }
        s_run.page++;
        if (OutSetupPage() != 0) {
            job.stop = true;
            return;
        }
        job.pageOpen = true;
        if (job.graph == GRAPH_PIE || job.graph == GRAPH_RADAR)
            GraStartPage();
    } else if (job.graph == GRAPH_PIE || job.graph == GRAPH_RADAR) {
        RptNextRow(1);
    } else {
        RptMoveDown(g_prn.gspc);
    }
    if (job.mode == TAB_OUT_PREVIEW && RptPageFull())
        job.stop = true;
}

// Questions before the start page are passed over; each one that ends a page counts it. True while the
// question is to be passed over.
bool TabBeforeStartPage(const TabOutputJob &job, int question)
{
    if (job.mode == TAB_OUT_CSV || s_run.page >= g_prnWnd.startPage)
        return false;
    const TabQuestion *q = TabQuestionAt(question);
    if (TabTakesPart(job, question) && q->breakFlags[job.kind] == 1)
        s_run.page++;
    return true;
}

// The current category of an axis and its label (looked up once per output).
void TabSetCategory(int axis, const char *value)
{
    TabSetCategoryValue(axis, value);
    auto known = s_labels[axis].find(value);
    if (known == s_labels[axis].end()) {
        char label[TAB_LABEL_SIZE];
        TabCategoryLabel(axis, label, sizeof label);
        known = s_labels[axis].emplace(value, label).first;
    }
    g_tabTable.label[axis] = known->second;
}

// The next category of a comma list into value; false after the last.
bool TabNextCategory(CsvScanner &scanner, const char *list, char *value, bool &done)
{
    if (done || !list[0])
        return false;
    int rc = CsvNextFieldOn(scanner, value, TAB_CATEGORY_FIELD, list);
    if (rc < 0)
        done = true;
    return true;
}

// The answers of the current categories counted into the cell set, or the cell set cleared when no row
// matches.
void TabCountCategory(int question, const char *value1, const char *value2, int depth)
{
    if (TabFilterAnswers(0, value1, value2, depth) == 0)
        TabCount(question);
    else
        TabClearCellSet();
}

double TabCellSum(int question) { return TabCountSetAt(TAB_SET_CELL).hits[question][0]; }

// ---- Count tables ----

void TabSimpleTable(TabOutputJob &job, int question, int display, int *failed)
{
    if (TabPositionAnswers(0, 0) != 0) {
        *failed = 1;
        return;
    }
    TabCount(question);
    TabNoteQuestion(question);
    TabWriteHead(TAB_MODE_SIMPLE, question);
    TabWriteRow(TAB_MODE_SIMPLE, question, -1, display);
    if (display == 2)
        TabWritePercentRow(TAB_MODE_SIMPLE, question, -1);
    (void)job;
}

void TabAxis1Table(int question, int display)
{
    TabNoteQuestion(question);
    TabWriteHead(TAB_MODE_AXIS1, question);
    CsvScanner scanner;
    char value[TAB_CATEGORY_FIELD + 1];
    bool done = false;
    for (int index = 1; TabNextCategory(scanner, TabAxisAt(1)->categories, value, done); index++) {
        TabSetCategory(1, value);
        TabCountCategory(question, value, "", 1);
        TabWriteRow(TAB_MODE_AXIS1, question, index, display);
        if (display == 2)
            TabWritePercentRow(TAB_MODE_AXIS1, question, index);
    }
    if (TabItemOn(TAB_ITEM_TOTALS)) {
        TabWriteGroupRow(TAB_MODE_AXIS1, question, display);
        if (display == 2)
            TabWriteGroupPercentRow(TAB_MODE_AXIS1, question);
    }
}

void TabAxesTable(const TabOutputJob &job, int question, int display)
{
    TabNoteQuestion(question);
    TabWriteHead(TAB_MODE_AXES, question);
    bool csv = job.mode == TAB_OUT_CSV;
    CsvScanner outer;
    char value1[TAB_CATEGORY_FIELD + 1], value2[TAB_CATEGORY_FIELD + 1];
    bool outerDone = false;
    while (TabNextCategory(outer, TabAxisAt(1)->categories, value1, outerDone)) {
        TabSetCategory(1, value1);
        TabClearGroupQuestion(question); // the rows below show this question's group only
        if (!csv) {
            if (display == 2)
                RptSetFrameStyle(3);
            RptCenterCell(g_tabTable.axisWidth[1] + 2, "%s", g_tabTable.label[1].c_str());
            if (display == 2)
                RptSetFrameStyle(1);
            int x = 0, row = 0;
            RptGetCursor(&x, &row);
            RptSetLineStart(0, row);
        }
        g_tabTable.axisLabel = true;
        CsvScanner inner;
        bool innerDone = false;
        for (int index = 1; TabNextCategory(inner, TabAxisAt(2)->categories, value2, innerDone); index++) {
            TabSetCategory(2, value2);
            TabCountCategory(question, value1, value2, 2);
            TabWriteRow(TAB_MODE_AXES, question, index, display);
            if (display == 2)
                TabWritePercentRow(TAB_MODE_AXES, question, index);
            g_tabTable.axisLabel = false;
        }
        if (TabItemOn(TAB_ITEM_TOTALS)) {
            TabWriteGroupRow(TAB_MODE_AXES, question, display);
            if (display == 2)
                TabWriteGroupPercentRow(TAB_MODE_AXES, question);
        }
        if (!outerDone && !csv)
            RptMoveDown(2);
    }
    if (TabItemOn(TAB_ITEM_TOTALS)) {
        if (!csv)
            RptMoveDown(2);
        TabWriteGrandRow(TAB_MODE_AXES, question, display);
        if (display == 2)
            TabWriteGrandPercentRow(TAB_MODE_AXES, question);
    }
}

// ---- Graphs ----

// One graph of a question: j 0 per question, else the running index of the drawn category. 1 page full
// (pies and radars), -1 the graph could not be drawn, else 0.
int TabDrawGraph(const TabOutputJob &job, int question, int j)
{
    switch (job.graph) {
    case GRAPH_BAR: {
        int rc = GraBarQuestion(j ? 1 : 0, question, j);
        if (rc == 0 && j)
            RptMoveDown(2);
        return rc;
    }
    case GRAPH_BAND:
        return GraBandQuestion(question, j);
    case GRAPH_PIE:
        g_graLayout.graphCount++;
        return GraPieQuestion(question, j);
    case GRAPH_RADAR:
        g_graLayout.graphCount++;
        return job.kind == 12 ? GraRadarOverlay(question, j) : GraRadarQuestion(question, j);
    default:
        return -1;
    }
}

// Graphs per question: 1 drawn, 0 nothing to draw, -1 the output ends (page full or a failure), -2 the
// answers could not be positioned.
int TabGraphQuestion(TabOutputJob &job, int question)
{
    if (TabPositionAnswers(0, 0) != 0)
        return -2;
    TabCount(question);
    if (TabCellSum(question) < 1)
        return 0;
    TabPageTitle(job);
    TabNoteQuestion(question);
    int rc = TabDrawGraph(job, question, 0);
    return rc == 0 ? 1 : -1;
}

// Graphs by category; false when the output ends.
bool TabGraphCategories(TabOutputJob &job, int question)
{
    TabPageTitle(job);
    TabNoteQuestion(question);
    CsvScanner scanner;
    char value[TAB_CATEGORY_FIELD + 1];
    bool done = false, going = true;
    int drawn = 0;
    while (TabNextCategory(scanner, TabAxisAt(1)->categories, value, done)) {
        TabSetCategory(1, value);
        TabCountCategory(question, value, "", 1);
        if (TabCellSum(question) < 1)
            continue;
        int rc = TabDrawGraph(job, question, ++drawn);
        if (rc == 1)
            break; // the page of pies or radars is full
        if (rc < 0) {
            going = false;
            break;
        }
    }
    if (!going)
        return false;
    if (job.kind == 12)
        GraAdvanceRadar();
    if (job.graph == GRAPH_BAND)
        GraBandScale();
    return true;
}

// ---- Set-up ----

void TabTakeSettings(TabOutputJob &job)
{
    memset(g_tabTable.items, '0', 6);
    g_tabTable.items[6] = '\0';
    size_t n = std::min(strlen(g_prnFlags.items), (size_t)6);
    if (job.graph == GRAPH_NONE) {
        memcpy(g_tabTable.items, g_prnFlags.items, n);
        TabSetPercentSetting(g_prnFlags.percent);
    } else {
        for (size_t i = 4; i < n; i++) // graphs take the no-answer and invalid items only
            g_tabTable.items[i] = g_prnFlags.items[i];
    }
    for (int i = 0; i < 6; i++)
        if (g_tabTable.items[i] != '1')
            g_tabTable.items[i] = '0';
    TabSetOutputKind(job.kind);
    TabSetCountColumns(TabItemOn(TAB_ITEM_NOANSWER) ? 1 : 0, TabItemOn(TAB_ITEM_INVALID) ? 1 : 0);
    if (job.kind != 12)
        s_display = PrnDisplayMode(s_display);
    g_tabTable.extras = 0;
    for (int item : {TAB_ITEM_SUM, TAB_ITEM_INVALID, TAB_ITEM_NOANSWER, TAB_ITEM_RESPONDENTS})
        g_tabTable.extras += TabItemOn(item) ? 1 : 0;
    for (int a = 1; a <= 2; a++) {
        const TabAxis *axis = TabAxisAt(a);
        g_tabTable.axisWidth[a] = axis->width;
        if (axis->question > 0 && TabQuestionAt(axis->question)) {
            TabLoadChoiceLabels(axis->question);
            g_tabTable.axisWidth[a] = std::max(axis->width, TabQuestionAt(axis->question)->labelWidth);
        }
    }
}

// The start and end page on the settings screen, and the hint when no question of the kind ends a page.
// The last printed question always ends the page.
void TabShowPages(TabOutputJob &job)
{
    bool anyBreak = false;
    int last = 0;
    for (int q = 1; q <= TabQuestionCount(); q++) {
        const TabQuestion *entry = TabQuestionAt(q);
        anyBreak = anyBreak || entry->breakFlags[job.kind] == 1;
        if (TabTakesPart(job, q))
            last = q;
    }
    int slot = g_prnWnd.slot; // the settings screen, when the output was asked for from it
    if (job.mode != TAB_OUT_CSV && slot >= 0) {
        char text[32];
        snprintf(text, sizeof text, "%d～", g_prnWnd.startPage);
        FldSetTextOn(slot, "STTPAGE", text);
        FldSetIntOn(slot, "ENDPAGE", PrnEndPage());
        FldSetTextOn(slot, "PRNMSG01", anyBreak ? "" : "改頁する箇所を設定し");
        FldSetTextOn(slot, "PRNMSG02", anyBreak ? "" : "てください。");
    }
    if (last && TabQuestionAt(last)->breakFlags[job.kind] == 0)
        TabQuestionSlot(last)->breakFlags[job.kind] = 1;
}

int TabOpenCsv(TabOutputJob &job)
{
    // A file that may not be replaced is refused before anything is counted.
    DWORD attributes = GetFileAttributesA(s_csvFile);
    if (!s_csvFile[0] || (attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))) {
        MsgInfo("", "“%s”をオープンできません。", s_csvFile);
        return -1;
    }
    job.csvTemp = TabCsvTempName(s_csvFile);
    job.csv =
        CreateFileA(job.csvTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (job.csv == INVALID_HANDLE_VALUE) {
        MsgInfo("", "“%s”をオープンできません。", s_csvFile);
        return -1;
    }
    return 0;
}

void TabDropCsv(TabOutputJob &job)
{
    if (job.csv != INVALID_HANDLE_VALUE)
        CloseHandle(job.csv);
    job.csv = INVALID_HANDLE_VALUE;
    DeleteFileA(job.csvTemp.c_str());
}

// The collected lines into the file beside the CSV file, which then takes its place. 0 or -1 (the old file
// stays as it was).
int TabFinishCsv(TabOutputJob &job)
{
    const std::string &text = g_tabTable.text;
    DWORD written = 0;
    bool ok = WriteFile(job.csv, text.data(), (DWORD)text.size(), &written, nullptr) && written == text.size();
    ok = CloseHandle(job.csv) && ok;
    job.csv = INVALID_HANDLE_VALUE;
    if (ok)
        ok = MoveFileExA(job.csvTemp.c_str(), s_csvFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        DeleteFileA(job.csvTemp.c_str());
        MsgInfo("", "ＣＳＶファイル“%s”に出力できません。", s_csvFile);
        return -1;
    }
    return 0;
}

// The whole walk over the questions; -1 when the answers could not be positioned.
int TabWalk(TabOutputJob &job)
{
    const TabAxis *axis1 = TabAxisAt(1), *axis2 = TabAxisAt(2);
    bool byAxis1 = job.kind == 2 || (job.graph != GRAPH_NONE && !job.perQuestion);
    if ((byAxis1 || job.kind == 3) && !axis1->name[0])
        return 0;
    if (job.kind == 3 && !axis2->name[0])
        return 0;
    if (job.kind == 2)
        TabClearGroupSet();
    for (int q = 1; q <= TabQuestionCount() && !job.stop; q++) {
        if (TabBeforeStartPage(job, q))
            continue;
        if (!TabTakesPart(job, q))
            continue;
        if (job.graph == GRAPH_NONE) {
            TabPageTitle(job);
            if (job.kind == 1) {
                int failed = 0;
                TabSimpleTable(job, q, s_display, &failed);
                if (failed)
                    return -1;
            } else if (job.kind == 2) {
                TabAxis1Table(q, s_display);
            } else {
                TabAxesTable(job, q, s_display);
            }
        } else if (job.perQuestion) {
            int rc = TabGraphQuestion(job, q);
            if (rc == -2)
                return -1;
            if (rc == -1) {
                job.stop = true;
                break;
            }
            if (rc == 0)
                continue; // nothing drawn: no page break either
        } else if (!TabGraphCategories(job, q)) {
            job.stop = true;
            break;
        }
        TabAfterQuestion(job, q);
    }
    return 0;
}
// Why the job would output nothing, nullptr when it counts something: the axis its tables or graphs go by
// unset, no question taking part, or none of those with codes to count.
const char *TabNothingToCount(const TabOutputJob &job)
{
    bool byAxis1 = job.kind == 2 || job.kind == 3 || (job.graph != GRAPH_NONE && !job.perQuestion);
    if (byAxis1 && !TabAxisAt(1)->name[0])
        return "集計軸１（クロス集計の項目）が設定されていません。\n〔調査項目〕で、軸にする質問項目の「軸１」を"
               "設定してください。";
    if (job.kind == 3 && !TabAxisAt(2)->name[0])
        return "集計軸２（クロス集計の項目）が設定されていません。\n〔調査項目〕で、軸にする質問項目の「軸２」を"
               "設定してください。";
    bool printed = false; // a question printed by its flags, whether it has codes or not
    int mode = job.kind == 3 ? TAB_MODE_AXES : job.kind == 1 || job.perQuestion ? TAB_MODE_SIMPLE : TAB_MODE_AXIS1;
    for (int q = 1; q <= TabQuestionCount(); q++) {
        if (TabTakesPart(job, q))
            return nullptr;
        const TabQuestion *question = TabQuestionAt(q);
        printed = printed || (question && question->printFlags[job.kind] == 0 && TabSkipAxisQuestion(mode, q) == 0);
    }
    if (!printed)
        return "出力する質問項目がありません。\n〔調査項目〕の「印字」の設定を確認してください。";
    return "出力する質問項目に、集計する「カウントデータ」がありません。\n〔調査項目〕で[転送入力]を行うか、"
           "「カウントデータ」に選択肢のコードを設定してください。";
}
} // namespace

int TabOutput(int mode, int kind)
{
    if (kind < 1 || kind > 12)
        return 0;
    TabOutputJob job = {};
    job.mode = mode;
    job.kind = kind;
    job.csv = INVALID_HANDLE_VALUE;
    job.graph = kind <= 3   ? GRAPH_NONE
                : kind <= 5 ? GRAPH_BAR
                : kind <= 7 ? GRAPH_BAND
                : kind <= 9 ? GRAPH_PIE
                            : GRAPH_RADAR;
    job.perQuestion = kind == 4 || kind == 6 || kind == 8 || kind == 10;
    job.endPage = PrnEndPage();
    s_run = TabOutputRun();
    for (auto &labels : s_labels)
        labels.clear();
    s_run.kind = kind;
    s_run.page = 1;
    g_tabTable.csv = mode == TAB_OUT_CSV;
    g_tabTable.text.clear();
    if (const char *nothing = TabNothingToCount(job)) {
        // Said before anything is begun: no blank page, no file.
        MsgInfo("", "%s\n(%sは出力しません)", nothing, g_tabTable.csv ? "ＣＳＶファイル" : "集計表・グラフ");
        return -1;
    }
    if (g_tabTable.csv && TabOpenCsv(job) != 0)
        return -1;
    HCURSOR previous = g_tabTable.csv ? SetCursor(LoadCursorA(nullptr, IDC_WAIT)) : nullptr;
    if (job.graph == GRAPH_PIE || job.graph == GRAPH_RADAR)
        GraStartPage();
    TabTakeSettings(job);
    s_run.display = s_display;
    TabClearGrandSet();
    TabShowPages(job);
    if (!g_tabTable.csv) {
        if (OutBegin(mode, "H") == 0)
            return -1;
        job.pageOpen = true;
    }
    int rc = TabWalk(job);
    if (rc != 0)
        MsgInfo("", "回答データが登録されていません。[%s\\%s] [%s]\n%s", g_survey.answerFolder, g_survey.answerDatabase,
                g_survey.answerTable, TabAnswersStep());
    if (g_tabTable.csv) {
        if (rc != 0) {
            TabDropCsv(job);
        } else if (g_tabTable.text.find_first_not_of("\r\n") == std::string::npos) {
            // Nothing but line breaks: no file is said to hold what it does not.
            TabDropCsv(job);
            MsgInfo("", "ＣＳＶファイル“%s”に出力する集計結果がありません。(ファイルは作成しません)", s_csvFile);
            rc = -1;
        } else if (TabFinishCsv(job) == 0) {
            SetCursor(previous);
            MsgInfo("", "ＣＳＶファイル“%s”に出力しました。", s_csvFile);
            return 0;
        } else {
            rc = -1;
        }
        SetCursor(previous);
        return rc;
    }
    if (rc == 0 && job.pageOpen && g_prn.noput == 1 && s_run.numberedPage != s_run.page)
        OutPageNumber(s_run.page, 1, job.graph == GRAPH_NONE ? 0 : 1);
    if (job.pageOpen)
        OutEndPage();
    OutEnd();
    return rc;
}
