// The file-join settings list (key 14): FORM_SET of the definition file with the join kind, the output
// database and table and the time-series unit; holds 調査定義 and TESK_PAP open while the list is open.
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scrm.h"
#include "tabulation/tab_join.h"
#include "tabulation/tab_survey.h"
#include <cstdio>

enum { KEY_JOIN_SETTINGS = 14 };

static int s_paper = -1; // TESK_PAP of the definition file while the list is open

void TabOpenJoinSettings(HWND owner)
{
    (void)owner; // the list's owner is the active window, the main window's menu
    FldSetText("設定矢印", "");
    if (LstBind(g_tab.defFolder, g_tab.defDatabase, "FORM_SET", DB_KIND_JET, "TESKDATA", "FORM_SET", 0, 4) != 0)
        return;
    CtlAdd("", "結合種別", 59, 0, -10, 13, 66, 7, CTL_TYPE_RADIO, 1, 0, 203, 'S', 0, 0, 6, -1.0, 0.0, "",
           "複数枚結合,時系列集計");
    char candidate[MAX_PATH + 80];
    snprintf(candidate, sizeof candidate, "FILEDLG,フォーマット定義ファイル名（転送元）,*.mdb,*.mdb,%s\\teigi",
             ScrWorkFolder());
    LstSetColumn(0, "FORMCODE", "No", DB_TEXT, "", 2);
    LstSetColumn(1, "FORMNAME", "フォーマット定義ファイル名（転送元）", DB_TEXT, "", 120);
    LstSetColumn(2, "SIKIBETU", "識別ｺｰﾄﾞ", DB_TEXT, "", 30);
    LstSetColumnLayout(0, 2, 'X', 0, 'S', 1, 0, 0, "", "");
    LstSetColumnLayout(1, 53, 'X', 0, 'L', 0, 0, 0, "", candidate);
    LstSetColumnLayout(2, 10, 'X', 0, 'L', 0, 0, 0, "", "");
    snprintf(candidate, sizeof candidate, "FILEDLG,出力データベース名,*.mdb,*.mdb,%s\\data", ScrWorkFolder());
    // The database takes a whole path: at 50 bytes a long program folder was cut and written back cut.
    CtlAdd("出力データベース名", "DBSNAME", 2, 5, -12, 31, MAX_PATH - 1, 8, CTL_TYPE_HALF, 0, 0, 68, 'L', 0, 0, 3, 0, 0,
           "結合されたデータを書き込むデータベースの名前", candidate);
    CtlAdd("出力テーブル名", "TBLNAME", 35, 5, -12, 24, 50, 8, CTL_TYPE_HALF, 0, 0, 84, 'L', 0, 0, 3, 0, 0,
           "結合されたデータを書き込むテーブルの名前", "");
    CtlAdd("推移の単位", "SUII", 61, 5, -12, 10, 100, 8, CTL_TYPE_HALF, 0, 0, 74, 'L', 0, 0, 3, 0, 0,
           "時系列集計を行う場合に入力", "年度,月度,回");
    int file = CtlAdd("", "TIGFILE", 27, 0, 0, 36, 128, 7, CTL_TYPE_HALF, 1, 1, 48, 'L', 0, 0, 5, 0, 0, "", "");
    if (CtlAt(file))
        CtlSetList(file, "PM5");
    CtlAddLabel("　｢出力データベース名｣および｢出力テーブル名｣に､結合されたデータの出力先を設定し", "FMSG1", 2, 0, 17,
                10, 7, 1);
    CtlAddLabel("てください。", "FMSG1", 2, 0, 18, 6, 7, 1);
    CtlAddLabel("　既存のテーブルに出力されると､もとのデータが消去されますので注意してください。", "FMSG1", 2, 0, 19, 2,
                7, 1);
    LstOpenArgs args = {nullptr, KEY_JOIN_SETTINGS, 2, 6, -2, -2, 10, 8, 3, 1, 1, 0, "2000022200002000", "", 0, 0};
    if (LstOpen(args) < 0)
        CtlDropOpen();
}

static void TabClosePaper()
{
    if (s_paper > 0)
        db_close(s_paper);
    s_paper = -1;
}

static void TabShowJoinKind(int kind)
{
    for (int n = 1; n <= 10; n++)
        kind == 1 ? (void)FldDisableN("SIKIBETU", n) : FldEnableN("SIKIBETU", n);
    kind == 1 ? (void)FldDisable("SUII") : FldEnable("SUII");
}

static void TabOnJoinSettingsOpened()
{
    if (TabOpenSurveyDef() != 0)
        return;
    FldSetInt("結合種別", g_survey.joinKind);
    FldSetText("TIGFILE", g_tab.defDatabase);
    TabShowJoinKind(g_survey.joinKind);
    TabClosePaper();
    s_paper = db_open(g_tab.defFolder, g_tab.defDatabase, "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    if (s_paper < 0)
        return;
    if (db_search(s_paper, g_tab.sheetCode, "ＯＣＲコード") != 0) {
        db_clear(s_paper);
        db_setstr(s_paper, "ＯＣＲコード", "0001");
        if (db_write(s_paper) != 0 || db_search(s_paper, g_tab.sheetCode, "ＯＣＲコード") != 0) {
            TabClosePaper();
            return;
        }
    }
    char path[MAX_PATH];
    bool changed = TabDefaultJoinDbPath(s_paper, path) == 1;
    if (changed)
        db_setstr(s_paper, "データベースＪ", path);
    if (!db_getstr(s_paper, "テーブル")[0]) {
        db_setstr(s_paper, "テーブル", "出力テーブル");
        changed = true;
    }
    if (changed)
        (void)db_rewrite(s_paper); // the layer says why a rewrite failed; the fields show the values anyway
    FldSetText("DBSNAME", db_getstr(s_paper, "データベースＪ"));
    FldSetText("TBLNAME", db_getstr(s_paper, "テーブル"));
    FldSetText("SUII", db_getstr(s_paper, "備考"));
}

// The close is taken only with a valid table name and unit; then both rows are stored.
static void TabOnJoinSettingsQueryClose()
{
    char table[TAB_TABLE_SIZE] = "";
    FldGetText("TBLNAME", table, sizeof table);
    if (FldCheckName("TBLNAME", "出力テーブル名", 1) != 0 || FldCheckTableName(table, "出力テーブル名") != 0 ||
        FldCheckColumnName("SUII", "推移の単位") != 0) {
        LstSetHandled();
        return;
    }
    if (g_survey.surveyDef > 0) {
        db_setint(g_survey.surveyDef, "チェック06", FldGetInt("結合種別"));
        (void)db_rewrite(g_survey.surveyDef);
    }
    TabCloseSurveyDef();
    if (s_paper > 0) {
        char text[MAX_PATH] = "";
        FldGetText("DBSNAME", text, sizeof text);
        db_setstr(s_paper, "データベースＪ", text);
        db_setstr(s_paper, "テーブル", table);
        text[0] = '\0';
        FldGetText("SUII", text, sizeof text);
        db_setstr(s_paper, "備考", text);
        (void)db_rewrite(s_paper);
    }
    TabClosePaper();
}

int TabOnJoinSettingsNotice(UINT message, int key)
{
    if (key != KEY_JOIN_SETTINGS)
        return 0;
    switch (message) {
    case SCRM_OPENED:
        TabOnJoinSettingsOpened();
        break;
    case SCRM_NOTIFY:
        if (ScrLastKey() == 203) {
            g_survey.joinKind = FldGetInt("結合種別");
            TabShowJoinKind(g_survey.joinKind);
            FldSetFocus("SUII");
        }
        break;
    case SCRM_QUERYCLOSE:
        TabOnJoinSettingsQueryClose();
        break;
    case SCRM_CLOSED: // a close the list took without asking keeps nothing open
        TabCloseSurveyDef();
        TabClosePaper();
        break;
    }
    return 1;
}
