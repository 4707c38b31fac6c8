// The output commands of the main window: the pre-check and the print settings window of a count-table or
// graph job, its print and preview requests, the print-format screens (key 37) that edit the print, break and
// axis flags of 調査項目, and the CSV output window (key 44). Holds 調査定義 and the answer table open while
// a settings window is open, and keeps the window it hid until that window closes.
#include "tabulation/tab_output_cmd.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "entry/records/lst.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_view.h"
#include "framework/screen/scrm.h"
#include "ocr/design/csv_inp.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "tabulation/gra.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_notify.h"
#include "tabulation/tab_output.h"
#include "tabulation/tab_survey.h"
#include <cstdio>
#include <cstring>

// Notifications are told apart by these keys: TabOnOutputNotice returns 1 for both, whatever the
// message, and 0 for other keys.
enum { KEY_PRINT_FORMAT = 37, KEY_CSV = 44 };

// Handle of the open answer table, -1 while none is open.
static int s_answerTable = -1;
// Job number 1 to 12. TabOpenJob sets it and each print request replaces it from g_prnWnd; the
// print-format screens and the CSV output work on it.
static int s_job;
static HWND s_disabled;
// Percentage setting read at the last print-format request of jobs 1 to 3. It also decides how
// TabFormatNotify reads field codes.
static int s_percentSetting;
// Result of the latest axis search, from TabPrepareOutput or from closing a print-format screen;
// TabFormatClosed acts on the values 1 and 2.
static int s_axisState;

// The opener's own result is dropped; a slot of 0 or more in g_prnWnd is what counts as an open
// window.
static int TabOpenSettingsWindow(HWND notify, int kind, int job, const char *title, const char *jobName,
                                 const char *first, const char *second, int folderOption)
{
    (void)PrnOpenTabSettings(notify, kind, job, title, jobName, first, second, folderOption);
    return g_prnWnd.slot >= 0 ? 0 : -1;
}

static TabSettingsOpener s_opener = TabOpenSettingsWindow;
static TabOutputRunner s_runner = TabOutput;

// A null argument puts the real function back, so neither pointer is ever null when called.
void TabSetOutputSeams(TabSettingsOpener opener, TabOutputRunner runner)
{
    s_opener = opener ? opener : TabOpenSettingsWindow;
    s_runner = runner ? runner : TabOutput;
}

int TabAnswerTable() { return s_answerTable; }
int TabCurrentJob() { return s_job; }

// The handle is reset to -1, so a second call does not close the same answer table again.
void TabCloseOutputTables()
{
    if (s_answerTable > 0)
        db_close(s_answerTable);
    s_answerTable = -1;
    TabCloseSurveyDef();
}

// On 0 the survey definition and the answer table both stay open until TabCloseOutputTables runs.
// On -1 whatever was opened here has been closed again, so callers need no clean-up.
int TabPrepareOutput()
{
    if (TabOpenSurveyDef() != 0)
        return -1;
    // The print layouts and flags of the outputs are kept in the survey database.
    ShtSetDataFolder(g_tab.defFolder);
    ShtSetDataDb(g_tab.defDatabase);
    ShtSetDataKind(DB_KIND_JET);
    if (TabCheckAnswerSource() != 0) {
        TabCloseSurveyDef();
        return -1;
    }
    // A table still open from an earlier job is closed first, since the next assignment overwrites
    // its handle.
    if (s_answerTable > 0)
        db_close(s_answerTable);
    const TabSurveyState &s = g_survey;
    s_answerTable = db_openx(s.answerFolder, s.answerDatabase, s.answerTable, -1, "", "", "");
    if (s_answerTable < 0) {
        if (g_tab.labelMode != 0)
            (void)TabTellNoLabelTable();
        else
            MsgInfo("", "回答テーブルをオープンできません。[%s\\%s] [%s]", s.answerFolder, s.answerDatabase,
                    s.answerTable);
        TabCloseOutputTables();
        return -1;
    }
    const char *first = db_fldname(s_answerTable, 1);
    // Positioning on the first row in the order of the first field doubles as the test for
    // answers: a missing field name or a failed positioning is reported as no registered data.
    if (!first || db_toppos(s_answerTable, first) != 0) {
        MsgInfo("", "回答データが登録されていません。[%s\\%s] [%s]\n%s", s.answerFolder, s.answerDatabase,
                s.answerTable, TabAnswersStep());
        TabCloseOutputTables();
        return -1;
    }
    for (int type = 1; type <= 4; type++)
        (void)GraLoadColours(g_tab.defFolder, g_tab.defDatabase, type); // -1: the row was written with defaults
    TabSetAnswerTable(s.answerFolder, s.answerDatabase, s.answerTable);
    if (TabLoadQuestions() != 0) {
        TabCloseOutputTables();
        return -1;
    }
    s_axisState = TabLoadAxes();
    return 0;
}

// The settings kind and title of a job.
static void TabJobSettings(int job, int *kind, const char **title)
{
    static const struct {
        int last, kind;
        const char *title;
    } JOBS[] = {
        {3, 25, "集計表"}, {5, 26, "棒グラフ"}, {7, 27, "帯グラフ"}, {9, 28, "円グラフ"}, {12, 29, "レーダーチャート"}};
    // The first entry whose last job is not below the given one wins, so the table must stay in
    // ascending order. Job 6 passes 3 and 5 and stops at 7, giving kind 27.
    for (const auto &j : JOBS)
        if (job <= j.last) {
            *kind = j.kind, *title = j.title;
            return;
        }
    *kind = 29, *title = "レーダーチャート";
}

// The window hidden for a settings window shown again and enabled.
static void TabRestoreDisabled()
{
    if (s_disabled) {
        ShowWindow(s_disabled, SW_SHOW);
        EnableWindow(s_disabled, TRUE);
    }
    // Cleared so that a later call does not show and enable the same window again.
    s_disabled = nullptr;
}

static void TabOpenJob(HWND window, int command)
{
    if (TabPrepareOutput() != 0)
        return;
    // With join kind 2 the job is one above the command: command 11 becomes job 12, which no
    // command reaches otherwise.
    int job = g_survey.joinKind == 2 ? command + 1 : command;
    s_job = job;
    PrnSetEndPage(TabPageCount(job));
    char jobName[16];
    // Job 3 gives "EQPG03".
    snprintf(jobName, sizeof jobName, "EQPG%02d", job);
    // The window is remembered before it is disabled and hidden, because hiding it can change
    // which window is active. The main window stands in when the thread has no active one.
    s_disabled = GetActiveWindow() ? GetActiveWindow() : window;
    EnableWindow(s_disabled, FALSE);
    ShowWindow(s_disabled, SW_HIDE);
    int kind;
    const char *title;
    TabJobSettings(job, &kind, &title);
    const TabAxis *axis1 = TabAxisAt(1), *axis2 = TabAxisAt(2);
    // Only the count tables (kind 25) are given the name of the second axis; graphs go by the
    // first axis at most.
    if (s_opener(window, kind, job, title, jobName, axis1->name, kind == 25 ? axis2->name : "", 0) != 0) {
        // No settings window: nothing stays hidden, disabled or open.
        TabRestoreDisabled();
        TabCloseOutputTables();
        return;
    }
    if (g_survey.joinKind == 2) {
        FldSetInt("クロス設定", 2);
        FldEnable("重ねて表示");
    }
}

// 1 means the command belongs here, even when preparing the job or opening its window failed.
int TabRunOutputCommand(HWND window, int command)
{
    if (command < 1 || command > 11)
        return 0;
    TabOpenJob(window, command);
    return 1;
}

static void TabOnPrintRequest(int request)
{
    // The job is taken from the settings window, as it need not be the one TabOpenJob started
    // with.
    s_job = g_prnWnd.requestCode;
    if (request == 1) {
        const char *screen = "SPRN-SET";
        // Jobs 1 to 3 are the count tables. Their percentage setting is passed on before the
        // screen opens and also picks the screen: 3 opens SPRN-SET3, other values SPRN-SET2.
        if (s_job < 4) {
            s_percentSetting = FldGetInt("百分率計算");
            TabSetPercentSetting(s_percentSetting);
            screen = s_percentSetting == 3 ? "SPRN-SET3" : "SPRN-SET2";
        }
        (void)ScrOpenByName("", g_tab.screenDb, screen, KEY_PRINT_FORMAT, -1, ""); // a failure has its message
    } else if (request == 2) {
        (void)CsvInpOpen(2, KEY_CSV, s_job);
    }
}

// The meaning of wparam depends on the message: a job number for print, preview and print closed,
// a request number for SCRM_PRINTREQ, and a screen key for SCRM_BUILD. A value out of range gives
// 0, leaving the message unhandled.
int TabOnOutputMessage(HWND window, UINT message, WPARAM wparam)
{
    (void)window;
    int code = (int)wparam;
    switch (message) {
    case SCRM_PRINT:
    case SCRM_PREVIEW:
        if (code >= 1 && code <= 12) {
            (void)s_runner(message == SCRM_PRINT ? TAB_OUT_PRINTER : TAB_OUT_PREVIEW, code);
            return 1;
        }
        return 0;
    case SCRM_PRINTCLOSED:
        if (code < 1 || code > 12)
            return 0;
        TabCloseOutputTables();
        TabRestoreDisabled();
        return 1;
    case SCRM_PRINTREQ:
        if (code != 1 && code != 2)
            return 0;
        TabOnPrintRequest(code);
        return 1;
    case SCRM_BUILD:
        if (code != KEY_PRINT_FORMAT || s_job < 1 || s_job > 12)
            return 0;
        {
            // The screens carry fields with a general prefix, renamed here to the flag columns of
            // the current job. For job 3 they become 印字03 and 改頁03, so one screen serves several
            // jobs without mixing their flags.
            char name[16];
            snprintf(name, sizeof name, "印字%02d", s_job);
            (void)FldRenameByPrefix("印字", name);
            snprintf(name, sizeof name, "改頁%02d", s_job);
            (void)FldRenameByPrefix("改頁", name);
        }
        return 1;
    }
    return 0;
}

// ---- The print-format screens (key 37) ----

static void TabFormatShown()
{
    // 調査項目 lies where the questions are loaded from and its columns upgraded: the default kind.
    LstSetKind(db_getdefkind());
    LstSetFolder(g_tab.defFolder);
    LstSetTable(g_tab.defDatabase, "調査項目", "");
    FldSetHelp("MSG04",
               "　　(たとえば、①｢学部｣と②｢性別｣を選択した場合は、学部かつ男女別の「クロス集計表」を作成します）");
}

static void TabFormatOpened()
{
    // Survey name and choice width are shown for the count tables only, and need the survey
    // definition to be open.
    if (s_job >= 4 || g_survey.surveyDef <= 0)
        return;
    g_survey.choiceWidth = db_getint(g_survey.surveyDef, "チェック04");
    FldSetText("調査名", db_getstr(g_survey.surveyDef, "調査名"));
    FldSetInt("選択肢幅", g_survey.choiceWidth);
}

static void TabFormatNotify(int key)
{
    if (s_job >= 4 || CtlIsChanged() != 1)
        return;
    int code = FldGetCode("/CUR") & 0xFF;
    // Field codes are read one lower under percentage setting 3, so code 56 there counts as 55.
    if (s_percentSetting == 3)
        code--;
    // Codes 55 and 56 are the flags of axis 1 and 2. Setting one clears that flag on the other
    // rows, which keeps a single question per axis.
    if (code == 55 || code == 56)
        TabClearOtherAxisFlags(key, code - 54);
}

// The survey name and choice width written back; the cell widths of the loaded questions follow the width.
static void TabFormatQueryClose(int key)
{
    if (s_job >= 4)
        return;
    int def = g_survey.surveyDef;
    char name[TAB_SURVEY_NAME_SIZE];
    FldGetText("調査名", name, sizeof name);
    int width = FldGetInt("選択肢幅");
    if (def > 0 && db_tfind(def, 0) == 0) {
        db_setstr(def, "調査名", name);
        db_setint(def, "チェック04", width);
        // The values in memory change only after the record was rewritten; after a failure the
        // loop below goes on with the old width.
        if (db_rewrite(def) == 0) {
            StrCopy(g_survey.surveyName, sizeof g_survey.surveyName, name);
            g_survey.choiceWidth = width;
        }
    }
    for (int q = 1; q <= TabQuestionCount(); q++) {
        TabQuestion *entry = TabQuestionSlot(q);
        if (g_survey.choiceWidth > 0) {
            // A positive width overrides the digits of every question, and the labels are loaded
            // again after the change. Zero or less brings back the digits each question was loaded
            // with.
            entry->digits = g_survey.choiceWidth;
            TabLoadChoiceLabels(q);
        } else {
            entry->digits = entry->loadedDigits;
        }
    }
    // The axis flags may have been edited in the list, so the axes are searched again through its
    // table while the screen still has it.
    int items = LstTableByKey(key);
    if (items > 0)
        s_axisState = TabFindAxes(items, 0);
}

static void TabFormatClosed()
{
    (void)TabLoadQuestionFlags(s_job);
    // The cross setting follows the axes found when the screen was asked to close: state 2 sets 3,
    // state 1 sets 1 and fills the list with the axis choices. Other states leave the field alone.
    if (s_job < 4) {
        if (s_axisState == 2) {
            FldSetState("クロス設定", 3);
        } else if (s_axisState == 1) {
            FldSetState("クロス設定", 1);
            FldSetList("クロス設定", TabAxisChoiceList());
        }
    }
    CtlMarkChanged();
    if (HWND settings = ScrWindow(SCRW_PRN)) {
        SendMessageA(settings, SCRM_COMMAND, 114, 0); // back to the first page
        EnableWindow(settings, TRUE);
    }
    // Follows the reload of the flags above, since page breaks decide how many pages there are.
    PrnSetEndPageList();
}

// ---- The CSV output window (key 44) ----

static void TabCsvRequested()
{
    // Each early return below leaves the CSV window open, so the user can correct the name or try
    // again.
    const char *typed = CsvInpFileName();
    if (!typed[0]) {
        MsgInfo("", "「ＣＳＶファイル名」が入力されていません。");
        return;
    }
    char path[MAX_PATH];
    if (JobResolvePath(path, sizeof path, typed) != 0)
        return;
    if (MsgYesNo("", "集計表の内容をＣＳＶファイル“%s”に出力します。", path) != IDYES)
        return;
    // FilExists gives 0 when the file is there, so the overwrite question is asked only then.
    if (FilExists(path) == 0 &&
        MsgYesNo("", "ＣＳＶファイル“%s”は既に存在します。\n上書きしてもよろしいですか？", path) != IDYES)
        return;
    // The path must be set before the runner is called, because TabOutput takes no file name and
    // reads the stored one.
    TabSetCsvFile(path);
    if (s_runner(TAB_OUT_CSV, s_job) != 0)
        return; // the message is shown; the window stays for another name
    if (HWND main = ScrMainWindow())
        EnableWindow(main, FALSE);
    if (HWND csv = ScrWindow(SCRW_CSVINP))
        SendMessageA(csv, SCRM_CLOSE, 0, 0);
}

// Comes on every close of the CSV window, whether or not a file was written. The form window is
// repainted at once, then a preview of the current job is requested.
static void TabCsvClosed(HWND window)
{
    if (HWND fom = ScrWindow(SCRW_FOM)) {
        InvalidateRect(fom, nullptr, TRUE);
        UpdateWindow(fom);
    }
    SendMessageA(window, SCRM_PREVIEW, (WPARAM)s_job, 0);
}

int TabOnOutputNotice(HWND window, UINT message, int key)
{
    if (key == KEY_CSV) {
        if (message == SCRM_NOTIFY)
            TabCsvRequested();
        else if (message == SCRM_CLOSED)
            TabCsvClosed(window);
        return 1;
    }
    if (key != KEY_PRINT_FORMAT)
        return 0;
    switch (message) {
    case SCRM_SHOWN:
        TabFormatShown();
        break;
    case SCRM_OPENED:
        TabFormatOpened();
        break;
    case SCRM_NOTIFY:
        TabFormatNotify(key);
        break;
    case SCRM_QUERYCLOSE:
        TabFormatQueryClose(key);
        break;
    case SCRM_CLOSED:
        TabFormatClosed();
        break;
    }
    return 1;
}
