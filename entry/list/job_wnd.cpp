// The job window JobWin: one small panel, reused for every file and range job of the list and card windows.
// It shows the fields of its job, takes the user's values into the job state on "実 行" and sends the job
// code back to the window that opened it; the three output options live in the job's settings line.
#include "entry/records/cad.h"
#include "entry/records/cad_int.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "common/msg.h"
#include "common/str.h"
#include "entry/records/lst.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "output/prn.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int JOB_CHAR_WIDTH = 8;
constexpr int JOB_HEIGHT = 312;
// Return codes of the window's controls.
enum { JOB_CANCEL = 100, JOB_RUN = 112, JOB_TTLPUT = 201, JOB_NOPUT = 202, JOB_DQPUT = 203 };

struct JobWindow {
    HWND owner = nullptr;    // the list or card window that opened the job
    HWND reenable = nullptr; // the window that was active at the open
    int job = 0;
    char jobName[PRN_NAME_SIZE] = "";
    int slot = -1; // the job window's screen slot while it is open
    bool fromList = false;
    char codeTitle[LST_COLTITLE_SIZE] = "";
    int codeWidth = 0;
    char codeEdit = 'L';
    char table[LST_NAME_SIZE] = "";
    int command = 0; // the last command; 100 (cancel) makes the list show its first row again
};
JobWindow s_jw;

bool JobHasFile(int job) { return job == JOB_CSVIN || job == JOB_CSVOUT || job == JOB_CSVOUT2; }
bool JobHasRange(int job)
{
    return job == JOB_CSVOUT || job == JOB_CSVOUT2 || job == JOB_RANGEDEL || job == JOB_RANGEIN;
}
const char *JobFileField(int job) { return job == JOB_CSVIN ? "TXTI" : "TXTO"; }
} // namespace

int JobIsOpen() { return s_jw.slot >= 0 ? 1 : 0; }

// The code column of the list (named like its key field, else the first grid column) or the card's code field.
static void JobFindCodeField(int givenWidth)
{
    s_jw.codeTitle[0] = '\0';
    s_jw.codeWidth = givenWidth;
    s_jw.codeEdit = 'L';
    s_jw.table[0] = '\0';
    if (s_jw.fromList) {
        int column = LstFindColumn(LstSlotKeyField(LstSlot()));
        int grid = column >= 0 ? LstGridOfColumn(column) : 0;
        const LstColumn *shown = LstVisibleAt(grid);
        const LstColumn *data = LstColumnAt(column >= 0 ? column : LstMapGridColumn(0));
        if (shown && data) {
            StrCopy(s_jw.codeTitle, sizeof s_jw.codeTitle, shown->title[0] ? shown->title : data->name);
            s_jw.codeWidth = data->size > 0 ? data->size : LstGridColumnSize(grid);
            s_jw.codeEdit = shown->edit;
        }
        StrCopy(s_jw.table, sizeof s_jw.table, LstGetBinding().table);
        return;
    }
    int ownerSlot = ScrSlotOfWindow(s_jw.owner);
    const CtlEntry *e = CtlAt(CtlIndexInSlot(ownerSlot, CadKeyFieldName()));
    if (e) {
        StrCopy(s_jw.codeTitle, sizeof s_jw.codeTitle, e->caption[0] ? e->caption : e->name);
        s_jw.codeWidth = e->digits;
        s_jw.codeEdit = e->edit;
    }
    char table[DB_NAME_SIZE] = "";
    if (CadTable() > 0 && db_tblname(CadTable(), table) == 0)
        StrCopy(s_jw.table, sizeof s_jw.table, table);
}

// A text field with its caption above.
static void JobAddText(const char *caption, const char *name, int column, int row, int width, int input, char type,
                       int decimals, int code, char edit, const char *list)
{
    (void)CtlAdd(caption, name, column, row, 0, width, input, JOB_CHAR_WIDTH, type, (signed char)decimals, 0, code,
                 edit, 0, 0, CTL_KIND_ABOVE, 0, 0, "", list);
}

// An option that each click turns on or off, its caption beside the box.
static void JobAddOption(const char *caption, const char *name, int column, int row, int code, const char *help)
{
    (void)CtlAdd(caption, name, column, row, 0, -1, 3 * JOB_CHAR_WIDTH, JOB_CHAR_WIDTH, CTL_TYPE_RADIO, 0, 1, code, 'S',
                 0, 0, CTL_KIND_FT, 0, 0, help, "");
}

// A locked line of text across the panel.
static void JobAddLine(const char *name, int column, int row, int width)
{
    (void)CtlAdd("", name, column, row, 0, width, width, JOB_CHAR_WIDTH, CTL_TYPE_HALF, 0, 1, 0, 'L', 0, 0,
                 CTL_KIND_MESSAGE, 0, 0, "", "");
}

// The value field of a range input: the focused cell's column (list) or the focused field (card) gives its
// caption, type, decimals and candidates; the chosen column is the cell's grid column.
static int JobAddValueField(int panel, int row)
{
    char edit = FldGetEditKind("/CUR");
    edit = edit == 'R' || edit == 'Z' ? edit : 'L';
    int length = FldGetLength("/CUR"), digits = FldGetDigits("/CUR");
    std::string title, candidate;
    char type = FldGetType("/CUR");
    int decimals = FldGetDecimals("/CUR");
    const CtlEntry *focused = CtlAt(CtlGetCurrent());
    g_job.column = focused ? focused->returnCode - LST_CELL_CODE : 0;
    if (s_jw.fromList) {
        int grid = std::max(0, LstFocusGrid());
        g_job.column = grid;
        const LstColumn *shown = LstVisibleAt(grid);
        const LstColumn *data = LstColumnAt(LstMapGridColumn(grid));
        title = shown && shown->title[0] ? shown->title : data ? data->name : "";
        if (shown) {
            type = shown->type, decimals = shown->decimals;
            candidate = shown->candidate;
        }
    } else if (focused) {
        title = focused->caption;
        candidate = CtlListText(CtlGetCurrent());
    }
    int input = std::max({std::min(digits, length), 10, (int)title.size()});
    JobAddText(title.c_str(), "INPDAT", std::max(1, (panel - input) / 2), row, input, input, type ? type : 'X',
               decimals, 0, edit, candidate.c_str());
    return input;
}

int JobOpen(HWND owner, const char *title, const char *jobName, int codeWidth, const char *from, const char *to,
            int job)
{
    HWND window = ScrWindow(SCRW_JOBWIN);
    if (!window || s_jw.slot >= 0)
        return -1;
    s_jw.owner = owner;
    s_jw.job = job;
    s_jw.command = 0;
    s_jw.fromList = owner && owner == ScrWindow(SCRW_LST) && LstSlot() >= 0;
    StrCopy(s_jw.jobName, sizeof s_jw.jobName, jobName ? jobName : "");
    JobFindCodeField(codeWidth);
    int panel = JobHasFile(job) ? 52 : 44;

    g_job.value[0] = '\0';
    PrnLoadSettings(s_jw.jobName);
    g_job.titles = g_prn.ttlput;
    g_job.codes = g_prn.noput;
    g_job.quotes = g_prn.psort;
    StrCopy(g_job.from, sizeof g_job.from, from ? from : "");
    StrCopy(g_job.to, sizeof g_job.to, to ? to : "");

    bool serialList = s_jw.fromList && LstSerialNumbering() && (g_lst.editMode == 2 || g_lst.editMode == 3);
    if (s_jw.fromList && (!LstSerialNumbering() || g_lst.editMode == 1))
        g_job.codes = 1;

    int slot = ScrFreeSlot();
    if (slot < 0) {
        MsgError("Control", "画面をこれ以上開けません。(%d)", SCR_SLOTS);
        return -1;
    }
    CtlBeginOpen();
    int refusals = CtlRefusals();
    int valueRow = 7;
    if (job == JOB_RANGEIN) {
        int input = JobAddValueField(panel, valueRow);
        panel = std::max({panel, 2 * s_jw.codeWidth + 8, input + 6});
        // The field was placed before the panel's width was known: centre it again.
        if (CtlEntry *e = CtlAt(CtlTotal() - 1))
            e->column = std::max(1, (panel - input) / 2);
    } else if (job == JOB_CODESEARCH) {
        panel = std::max(panel, s_jw.codeWidth + 4);
    } else if (job == JOB_CSVOUT || job == JOB_CSVOUT2 || job == JOB_RANGEDEL) {
        panel = std::max(panel, 2 * s_jw.codeWidth + 8);
    }

    char caption[64];
    if (job == JOB_CSVOUT || job == JOB_CSVOUT2) {
        JobAddOption("項目名の出力", "TTLPUT", 16, 0, JOB_TTLPUT, "項目名やﾀｲﾄﾙの出力の有無");
        if (serialList) {
            snprintf(caption, sizeof caption, "ｺｰﾄﾞ番号(%s)の出力", s_jw.codeTitle);
            JobAddOption(caption, "NOPUT", 16, 1, JOB_NOPUT, "ｺｰﾄﾞ番号の出力の有無");
        }
        if (!ScrIsRelvan())
            JobAddOption("文字列を\"\"で囲む", "DQPUT", 31, 0, JOB_DQPUT, "文字をﾀﾞﾌﾞﾙｸｫｰﾃｰｼｮﾝで囲むか否");
    } else if (job == JOB_CSVIN && serialList) {
        snprintf(caption, sizeof caption, "ｺｰﾄﾞ番号(%s)に対応", s_jw.codeTitle);
        JobAddOption(caption, "NOPUT", 16, 0, JOB_NOPUT, "対応するｺｰﾄﾞ番号への書き込み");
    }
    (void)CtlAddKeyButton("ｷｬﾝｾﾙ", "J00", 1, 0, 2, 6, 3 * JOB_CHAR_WIDTH, JOB_CANCEL, 0, "", "");
    (void)CtlAddKeyButton("実 行", "J01", 9, 0, 2, 6, 3 * JOB_CHAR_WIDTH, JOB_RUN, 0, "", "");
    if (JobHasFile(job))
        JobAddText("ＣＳＶファイル名", JobFileField(job), (panel - 34) / 2, 5, 34, JOB_FILE_SIZE - 1, CTL_TYPE_HALF, 0,
                   70, 'L', job == JOB_CSVIN ? "FILEDLG,ＣＳＶファイル選択,*.csv" : "FILEDLG,ＣＳＶファイル選択,/CF");
    // The code fields take the code column's width (the job's codes hold at most 50 bytes).
    int codeInput = s_jw.codeWidth > 0 ? std::min(s_jw.codeWidth, JOB_CODE_SIZE - 1) : JOB_CODE_SIZE - 1;
    int codeField = std::max(codeInput, 8);
    int codeColumn = std::max(1, (panel - 2 * codeField - 4) / 2);
    char codeType = CTL_TYPE_HALF;
    int rangeRow = job == JOB_CSVOUT || job == JOB_CSVOUT2 ? 7 : 5;
    if (JobHasRange(job)) {
        JobAddText("開始番号", "SNO", codeColumn, rangeRow, codeField, codeInput, codeType, 0, 0, s_jw.codeEdit, "");
        JobAddText("終了番号", "ENO", codeColumn + codeField + 4, rangeRow, codeField, codeInput, codeType, 0, 0,
                   s_jw.codeEdit, "");
    }
    if (job == JOB_CSVIN) {
        JobAddLine("TINPMSG1", (panel - 36) / 2, 7, 36);
        JobAddLine("TINPMSG2", (panel - 36) / 2, 8, 36);
    }
    if (job == JOB_CODESEARCH)
        JobAddText(s_jw.codeTitle, "FCODE", std::max(1, (panel - codeField) / 2), 5, codeField, codeInput, codeType, 0,
                   67, s_jw.codeEdit, "");
    JobAddLine("CTRMSG", 2, 2, panel - 5);
    if (CtlRefusals() != refusals)
        return -1; // the control table is full: told once, nothing kept

    ScrSetCharWidth(slot, JOB_CHAR_WIDTH);
    ScrSetPitch(slot, 3 * JOB_CHAR_WIDTH + 1);
    if (ScrSlot *s = ScrSlotAt(slot))
        s->textHeight = 3 * JOB_CHAR_WIDTH - 1;
    s_jw.reenable = GetActiveWindow();
    if (s_jw.owner)
        EnableWindow(s_jw.owner, FALSE);
    if (s_jw.reenable && s_jw.reenable != s_jw.owner)
        EnableWindow(s_jw.reenable, FALSE);
    // 80 pixels below the pointer, kept on the screen.
    int width = panel * JOB_CHAR_WIDTH;
    POINT pointer = {};
    GetCursorPos(&pointer);
    int x = std::max(0, std::min((int)pointer.x - width / 2, ScrScreenWidth() - width));
    int y = std::max(0, std::min((int)pointer.y + 80, ScrScreenHeight() - JOB_HEIGHT));
    ScrOpenArgs args = {window, x, y, width, JOB_HEIGHT, 0, 99, 1, 1, 0, title ? title : ""};
    if (ScrOpen(args) != 0) {
        if (s_jw.owner)
            EnableWindow(s_jw.owner, TRUE);
        if (s_jw.reenable)
            EnableWindow(s_jw.reenable, TRUE);
        s_jw.slot = -1;
        return -1;
    }
    return 0;
}

static void JobOnOpen(int slot)
{
    s_jw.slot = slot;
    int job = s_jw.job;
    if (job == JOB_RANGEDEL || job == JOB_RANGEIN || job == JOB_CSVOUT || job == JOB_CSVOUT2) {
        FldSetTextOn(slot, "SNO", g_job.from);
        FldSetTextOn(slot, "ENO", g_job.to);
    }
    if (job == JOB_CSVIN) {
        FldSetTextOn(slot, "TXTI", g_job.file);
        FldSetTextOn(slot, "TINPMSG1", "入力するＣＳＶファイルは、項目間を");
        FldSetTextOn(slot, "TINPMSG2", "半角のカンマで区切ってください。　");
    }
    if (job == JOB_CSVOUT || job == JOB_CSVOUT2) {
        if (!g_job.file[0])
            JobDefaultCsvName(g_job.file, sizeof g_job.file, s_jw.table);
        FldSetTextOn(slot, "TXTO", g_job.file);
        if (g_job.codes != 0 && g_job.codes != 1)
            g_job.codes = 0;
        FldSetIntOn(slot, "TTLPUT", g_job.titles);
        FldSetIntOn(slot, "DQPUT", g_job.quotes);
    }
    if (CtlIndexInSlot(slot, "NOPUT") >= 0)
        FldSetIntOn(slot, "NOPUT", g_job.codes);
    if (job == JOB_CODESEARCH)
        FldSetTextOn(slot, "FCODE", g_job.code);
}

// "実 行": the window's values into the job state; the job goes to the owner unless its range is reversed.
static void JobOnRun()
{
    int job = s_jw.job;
    if (JobHasFile(job))
        FldGetText(JobFileField(job), g_job.file, sizeof g_job.file);
    if (JobHasRange(job)) {
        FldGetText("SNO", g_job.from, sizeof g_job.from);
        FldGetText("ENO", g_job.to, sizeof g_job.to);
        if (strcmp(g_job.from, g_job.to) > 0) {
            FldRestoreEntryValue();
            (void)JobCheckRange(g_job.from, g_job.to); // its message; the window stays for a correction
            return;
        }
    }
    if (job == JOB_RANGEIN)
        FldGetText("INPDAT", g_job.value, sizeof g_job.value);
    if (job == JOB_CODESEARCH)
        FldGetText("FCODE", g_job.code, sizeof g_job.code);
    if (s_jw.owner)
        SendMessageA(s_jw.owner, SCRM_JOBRUN, (WPARAM)job, 0);
}

static void JobOnClose()
{
    if (s_jw.slot < 0)
        return;
    // Only the three options change in the job's line; its other settings are kept as stored.
    int titles = g_job.titles, codes = g_job.codes, quotes = g_job.quotes;
    PrnLoadSettings(s_jw.jobName);
    g_prn.ttlput = titles;
    g_prn.noput = codes;
    g_prn.psort = quotes;
    (void)PrnSaveSettings(s_jw.jobName); // a failure is shown; the window closes all the same
    if (s_jw.owner)
        EnableWindow(s_jw.owner, TRUE);
    if (s_jw.reenable)
        EnableWindow(s_jw.reenable, TRUE);
    int slot = s_jw.slot;
    s_jw.slot = -1;
    ScrClose(slot);
    if (s_jw.command == JOB_CANCEL && !s_jw.fromList && CadTable() > 0) {
        // The card's cursor goes back to the code it shows.
        char code[LST_CODE_SIZE] = "";
        CtlGetText(ScrSlotOfWindow(s_jw.owner), CadKeyFieldName(), code, sizeof code);
        if (code[0])
            (void)db_keyge(CadTable(), code, CadKeyNumber());
    } else if (s_jw.command == JOB_CANCEL && s_jw.fromList && LstTableOpen()) {
        // The job's look-ups moved the list's cursor: the page is shown again from its first row.
        char code[LST_CODE_SIZE] = "";
        CtlGetText(LstSlot(), (std::string(LstCellName(0)) + "01").c_str(), code, sizeof code);
        int current = ScrCurrentSlot();
        ScrSetCurrentSlot(LstSlot());
        LstSeek(code);
        ScrSetCurrentSlot(current);
    }
    if (s_jw.owner)
        SetActiveWindow(s_jw.owner);
}

void JobClose()
{
    if (s_jw.slot >= 0)
        SendMessageA(ScrWindow(SCRW_JOBWIN), SCRM_CLOSE, 0, 0);
}

void JobShowProgress(const char *code)
{
    // Drawing the line for every record would take most of an import's time: a few times a second is enough.
    static DWORD shownAt;
    DWORD now = GetTickCount();
    if (s_jw.slot < 0 || now - shownAt < 50)
        return;
    shownAt = now;
    FldSetTextOn(s_jw.slot, "CTRMSG", code);
    if (ScrSlot *s = ScrSlotAt(s_jw.slot))
        UpdateWindow(s->window);
}

LRESULT CALLBACK JobWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SCRM_OPEN:
        JobOnOpen((int)wparam);
        return 0;
    case SCRM_COMMAND:
        if (s_jw.slot < 0)
            break;
        s_jw.command = (int)wparam;
        switch ((int)wparam) {
        case JOB_TTLPUT:
            g_job.titles = FldGetInt("TTLPUT");
            return 0;
        case JOB_NOPUT:
            g_job.codes = FldGetInt("NOPUT");
            return 0;
        case JOB_DQPUT:
            g_job.quotes = FldGetInt("DQPUT");
            return 0;
        case JOB_RUN:
            JobOnRun();
            return 0;
        case JOB_CANCEL:
            JobOnClose();
            return 0;
        default:
            CtlCommitEdit();
            return 0;
        }
    case WM_CLOSE:
    case SCRM_CLOSE:
        if (s_jw.slot >= 0) {
            JobOnClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return ScrScreenWndProc(window, message, wparam, lparam);
}
