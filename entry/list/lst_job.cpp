// Jobs of the list window.
#include "entry/list/lst_job.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "entry/records/lst.h"
#include "entry/list/lst_csv.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "entry/records/rec.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include <windows.h>
#include <cstdio>
#include <cctype>
#include <cstring>

// Works through the refusals and the user's yes before the import starts, and up to there every
// return leaves the job window open. JobClose runs once the import is over, whether it succeeded
// or not.
static int LstJobImport()
{
    if (!JobCsvExtension(g_job.file)) {
        MsgInfo("", "拡張子が“CSV”または“TXT”以外のファイルは入力できません。（%s）", g_job.file);
        return -1;
    }
    if (g_job.codes != 0 && g_job.codes != 1) {
        MsgInfo("", "チェックボックスの設定が無効です。チェックを付け直してください。");
        return -1;
    }
    char path[JOB_FILE_SIZE];
    if (JobResolvePath(path, sizeof path, g_job.file) != 0)
        return -1;
    // LstImportText takes the name from g_job.file, so the resolved path has to replace the typed
    // one before the question and the import.
    StrCopy(g_job.file, sizeof g_job.file, path);
    // The note on generated numbers appears only for a serially numbered list with codes at 0.
    // With codes at 1, or without serial numbering, the user is told that rows lacking a code
    // cannot be read.
    const char *question = LstSerialNumbering() && g_job.codes != 1
                               ? "ＣＳＶファイル %s を読み込みます。\n　　　(注：コード番号は連番を自動生成します)"
                               : "ＣＳＶファイル %s を読み込みます。\n(注：コード番号のないデータは入力できません）";
    if (MsgYesNo("", question, g_job.file) != IDYES)
        return -1;
    int count = LstImportText();
    JobClose();
    if (count > 0) {
        LstMarkChanged();
        LstReopen();
    }
    return count < 0 ? -1 : 0;
}

// The warning added to the question for a file directly in the root of the system drive.
static void LstRootWarning(const char *file, char *text, size_t size)
{
    // Emptied before the early returns, because the caller puts the text into its question in
    // every case.
    text[0] = '\0';
    char windows[MAX_PATH] = "";
    if (ScrIsRelvan() || ScrWinVersion < 7 || GetWindowsDirectoryA(windows, sizeof windows) == 0)
        return;
    // Root means a letter, a colon, a backslash and no second backslash: C:\A.CSV counts,
    // C:\DATA\A.CSV does not.
    bool root = isalpha((unsigned char)file[0]) && file[1] == ':' && file[2] == '\\' && !strchr(file + 3, '\\');
    if (!root || toupper((unsigned char)file[0]) != toupper((unsigned char)windows[0]))
        return;
    char drive[3] = {file[0], ':', '\0'};
    snprintf(text, size,
             "\n\n“%s\\”は、システムドライブです。\nWindows7/8 では、%sドライブの直下には出力できません。\n処理を続"
             "行しますか？",
             drive, drive);
}

// Every check and both questions come before LstOutputRange, so a refusal or a no writes nothing
// and keeps the job window open.
static int LstJobOutput()
{
    // The extra test for a dot refuses a name without an extension, which the import leaves to
    // JobCsvExtension alone.
    if (!JobCsvExtension(g_job.file) || !strrchr(g_job.file, '.')) {
        MsgInfo("", "出力するファイルの拡張子は、“CSV”または“TXT”にしてください。（%s）", g_job.file);
        return -1;
    }
    if (JobCheckRange(g_job.from, g_job.to) != 0)
        return -1;
    char warning[256];
    LstRootWarning(g_job.file, warning, sizeof warning);
    char path[JOB_FILE_SIZE];
    if (JobResolvePath(path, sizeof path, g_job.file) != 0)
        return -1;
    StrCopy(g_job.file, sizeof g_job.file, path);
    if ((g_job.codes != 0 && g_job.codes != 1) || (g_job.titles != 0 && g_job.titles != 1)) {
        MsgInfo(g_job.titles != 0 && g_job.titles != 1 ? "項目出力" : "No.出力",
                "チェックボックスの設定が無効です。チェックを付け直してください。");
        return -1;
    }
    // Both texts end in a %s for the root warning; when that is empty, nothing is added to the
    // question.
    const char *question = g_job.titles == 1 ? "ＣＳＶファイル“%s”を作成します。\n　　　(タイトル､項目名の出力あり)%s"
                                             : "ＣＳＶファイル“%s”を作成します。\n　　　(タイトル､項目名の出力なし)%s";
    if (MsgYesNo("", question, g_job.file, warning) != IDYES)
        return -1;
    // A file that is already there needs a second yes; when its attributes cannot be read, this
    // question is skipped.
    if (GetFileAttributesA(g_job.file) != INVALID_FILE_ATTRIBUTES &&
        MsgYesNo("", "ＣＳＶファイル“%s”は既に存在します。\n上書きしてもよろしいですか？", g_job.file) != IDYES)
        return -1;
    int count = 0;
    int rc = LstOutputRange(2, &count);
    // The window closes and the list is refreshed before rc is looked at, so a failed output goes
    // through both steps too.
    JobClose();
    LstRefresh();
    if (rc != 0)
        return rc;
    if (LstSpreadsheet()[0])
        LstStartSpreadsheet(LstSpreadsheet(), g_job.file);
    else
        MsgInfo("", "\"%s\" に、%d件のデータを出力しました。", g_job.file, count);
    return 0;
}

// The go-to code: refused when longer than the code column; else the first code at or after it.
static int LstJobGoTo()
{
    const LstColumn *code = LstColumnAt(LstMapGridColumn(0));
    const LstColumn *shown = LstVisibleAt(0);
    // The limit is the size of the code column, or the grid's own column size when that column is
    // missing or has no size. With 6, a code of 7 bytes is refused.
    int width = code && code->size > 0 ? code->size : LstGridColumnSize(0);
    if ((int)strlen(g_job.code) > width) {
        MsgInfo("", "“%s”の桁数が%dを越えました。(%s)",
                shown && shown->title[0] ? shown->title
                : code                   ? code->name
                                         : "",
                width, g_job.code);
        return -1;
    }
    if (LstCurSeek(g_job.code, false) != 0) {
        MsgInfo("", "%s 番のｺｰﾄﾞは登録されていません。", g_job.code);
        return -1;
    }
    JobClose();
    // Moves to the code the cursor found, not the one typed: if 100 is entered and the next stored
    // code is 105, the list goes to 105.
    LstSeek(LstCurCode());
    return 0;
}

// The result is 0 on every path, so a program that fails to start is reported by message only and
// does not turn a finished output into a failed job.
int LstStartSpreadsheet(const char *program, const char *file)
{
    if (!program || !program[0])
        return 0;
    const char *dot = strchr(file, '.');
    // The part before the first dot is searched for a blank: C:\MY DATA\A.CSV gives 12 characters
    // with a blank among them, which is refused for Excel.
    size_t head = dot ? (size_t)(dot - file) : strlen(file);
    char title[MAX_PATH] = "";
    FilTitle(title, program);
    StrUpper(title);
    if (head <= 128 && memchr(file, ' ', head) && strcmp(title, "EXCEL") == 0) {
        MsgInfo("",
                "Microsoft Excel は、空白を含むフォルダ名をパラメーターに使用できませんので、出力するフォルダ名を空白を"
                "含まないものに変更してください。\n(%s)",
                file);
        return 0;
    }
    // Both quoted: a blank in either path would otherwise start another program or split the argument.
    char command[2 * MAX_PATH + 8];
    // Two paths of 259 characters, four quotes, the blank and the final null take 524 of the 528
    // bytes; anything longer is cut off by snprintf.
    snprintf(command, sizeof command, "\"%s\" \"%s\"", program, file);
    UINT result = WinExec(command, SW_SHOWNORMAL);
    // WinExec reports success with a value above 31; lower ones are error codes, shown in the
    // message.
    if (result < 32)
        MsgInfo("", "“%s”を起動できません。(%d)", command, (int)result);
    return 0;
}

// Closes the job window after a range job; a job that changed the table (rc 0) marks the list changed
// and reads it again. 0, or -1 when the job failed.
static int LstJobDone(int rc)
{
    JobClose();
    if (rc != 0)
        return -1;
    LstMarkChanged();
    LstReopen();
    return 0;
}

int LstRunJob(int job)
{
    switch (job) {
    case JOB_CSVIN:
        return LstJobImport();
    case JOB_CSVOUT:
    case JOB_CSVOUT2:
        return LstJobOutput();
    case JOB_RANGEDEL: {
        // The range is checked first, so the user is never asked to confirm one that JobCheckRange
        // refuses.
        if (JobCheckRange(g_job.from, g_job.to) != 0 ||
            MsgYesNo("", "コード番号 %s ～ %s を削除します。", g_job.from, g_job.to) != IDYES)
            return -1;
        int rc;
        if (LstVFlag) {
            // The screen left deletions to its owner.
            g_lst.command = 152;
            // Command and last key both hold 152 before LstNotify, so the owner window finds them
            // set when the notification reaches it.
            ScrSetLastKey(152);
            LstClearHandled();
            if (ScrSlot *s = ScrSlotAt(LstSlot()))
                LstNotify(s->ownerWindow, SCRM_NOTIFY, s->callerKey);
            // Counts as done without a result from the owner, so LstJobDone marks the list changed
            // and reads it again as after RecRangeDelete.
            rc = 0;
        } else {
            rc = RecRangeDelete(g_job.from, g_job.to);
        }
        return LstJobDone(rc);
    }
    case JOB_RANGEIN: {
        if (JobCheckRange(g_job.from, g_job.to) != 0 ||
            MsgYesNo("", "%s～%sに“%s”を書き込みます。", g_job.from, g_job.to, g_job.value) != IDYES)
            return -1;
        return LstJobDone(RecRangeUpdate(g_job.from, g_job.to, g_job.value, g_job.column));
    }
    case JOB_CODESEARCH:
        return LstJobGoTo();
    default:
        return -1;
    }
}
