// Jobs of the list window.
#include "entry/lst_job.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/job.h"
#include "entry/lst.h"
#include "entry/lst_csv.h"
#include "entry/lst_int.h"
#include "entry/lst_page.h"
#include "entry/rec.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

// The file's extension is CSV or TXT, or it has none.
static bool LstCsvExtension(const char *file)
{
    const char *dot = strrchr(file, '.');
    const char *slash = strrchr(file, '\\');
    // A dot before the last backslash belongs to a folder: C:\a.b\data counts as having no
    // extension.
    if (!dot || (slash && dot < slash))
        return true;
    return _stricmp(dot, ".csv") == 0 || _stricmp(dot, ".txt") == 0;
}

static int LstJobImport()
{
    if (!LstCsvExtension(g_job.file)) {
        MsgInfo("", "拡張子が“CSV”または“TXT”以外のファイルは入力できません。（%s）", g_job.file);
        return -1;
    }
    if (g_job.codes != 0 && g_job.codes != 1) {
        MsgInfo("", "チェックボックスの設定が無効です。チェックを付け直してください。");
        return -1;
    }
    // A bare file name is completed with the current folder, so the questions and messages show
    // the full path. If the result does not fit, the name stays as it was typed.
    if (!strchr(g_job.file, '\\') && !strchr(g_job.file, ':')) {
        char folder[MAX_PATH] = "", path[JOB_FILE_SIZE];
        GetCurrentDirectoryA(sizeof folder, folder);
        if (snprintf(path, sizeof path, "%s\\%s", folder, g_job.file) < (int)sizeof path)
            StrCopy(g_job.file, sizeof g_job.file, path);
    }
    const char *question = LstSerialNumbering() && g_job.codes != 1
                               ? "ＣＳＶファイル %s を読み込みます。\n　　　(注：コード番号は連番を自動生成します)"
                               : "ＣＳＶファイル %s を読み込みます。\n(注：コード番号のないデータは入力できません）";
    if (MsgYesNo("", question, g_job.file) != IDYES)
        return -1;
    int count = LstImportText();
    // Reloading is needed only when records were written. This includes an import that stopped
    // partway, as LstImportText then returns the count so far.
    if (count > 0) {
        LstMarkChanged();
        LstReopen();
    }
    return count < 0 ? -1 : 0;
}

static int LstJobOutput()
{
    // LstCsvExtension also accepts a name without an extension, which is fine for reading; output
    // asks for a dot as well.
    if (!LstCsvExtension(g_job.file) || !strrchr(g_job.file, '.')) {
        MsgInfo("", "出力するファイルの拡張子は、“CSV”または“TXT”にしてください。（%s）", g_job.file);
        return -1;
    }
    if (JobCheckRange(g_job.from, g_job.to) != 0)
        return -1;
    if ((g_job.codes != 0 && g_job.codes != 1) || (g_job.titles != 0 && g_job.titles != 1)) {
        MsgInfo(g_job.titles != 0 && g_job.titles != 1 ? "項目出力" : "No.出力",
                "チェックボックスの設定が無効です。チェックを付け直してください。");
        return -1;
    }
    const char *question = g_job.titles == 1 ? "ＣＳＶファイル“%s”を作成します。\n　　　(タイトル､項目名の出力あり)%s"
                                             : "ＣＳＶファイル“%s”を作成します。\n　　　(タイトル､項目名の出力なし)%s";
    if (MsgYesNo("", question, g_job.file, "") != IDYES)
        return -1;
    // The second question appears only if the file exists, and it comes before LstOutputRange so
    // that a refusal leaves the old file untouched.
    if (GetFileAttributesA(g_job.file) != INVALID_FILE_ATTRIBUTES &&
        MsgYesNo("", "ＣＳＶファイル“%s”は既に存在します。\n上書きしてもよろしいですか？", g_job.file) != IDYES)
        return -1;
    int count = 0;
    int rc = LstOutputRange(2, &count);
    // The output walks the list's own handle, so the list is refreshed whether it succeeded or
    // not.
    LstRefresh();
    if (rc == 0)
        MsgInfo("", "\"%s\" に、%d件のデータを出力しました。", g_job.file, count);
    return rc;
}

// Returns 0 when the job was done and -1 when it was refused, failed or is unknown. Jobs that
// change records call LstMarkChanged and then LstReopen, and only after the change succeeded.
int LstRunJob(int job)
{
    switch (job) {
    case JOB_CSVIN:
        return LstJobImport();
    case JOB_CSVOUT:
        return LstJobOutput();
    case JOB_RANGEDEL:
        // The range is checked first, so the user is not asked about an invalid one.
        if (JobCheckRange(g_job.from, g_job.to) != 0 ||
            MsgYesNo("", "コード番号 %s ～ %s を削除します。", g_job.from, g_job.to) != IDYES)
            return -1;
        if (RecRangeDelete(g_job.from, g_job.to) != 0)
            return -1;
        LstMarkChanged();
        LstReopen();
        return 0;
    case JOB_RANGEIN:
        if (JobCheckRange(g_job.from, g_job.to) != 0 ||
            MsgYesNo("", "%s～%sに“%s”を書き込みます。", g_job.from, g_job.to, g_job.value) != IDYES)
            return -1;
        if (RecRangeUpdate(g_job.from, g_job.to, g_job.value, g_job.column) != 0)
            return -1;
        LstMarkChanged();
        LstReopen();
        return 0;
    case JOB_CODESEARCH:
        if (LstCurSeek(g_job.code, false) != 0) {
            MsgInfo("", "%s 番のｺｰﾄﾞは登録されていません。", g_job.code);
            return -1;
        }
        // The list moves to the code of the record that was found, not to the text that was typed.
        LstSeek(LstCurCode());
        return 0;
    default:
        return -1;
    }
}
