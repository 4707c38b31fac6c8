// The survey commands of NaloTerb's menu and the notifications of the answer entry list and the survey item
// screens: binds their lists, holds 調査定義 and the transfer source open while "KOMK-INP" is open.
#include "tabulation/tab_notify.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/records/rec.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scrm.h"
#include "tabulation/tab_deffile.h"
#include "tabulation/tab_join.h"
#include "tabulation/tab_memo.h"
#include "tabulation/tab_relvan.h"
#include "tabulation/tab_sheet.h"
#include "tabulation/tab_survey.h"
#include "tabulation/tab_transfer.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

enum { KEY_ANSWERS = 92, KEY_ITEMS = 33, KEY_ITEM_CHANGE = 34 };
// The count-data cell's field kind, the transfer button and the count-table button of "KOMK-INP".
enum { FIELD_COUNT_DATA = 52, KEY_TRANSFER = 201, KEY_COUNT_TABLE = 202 };

// The answer list's key is also the key of the list that the reading window generates from a sheet, whose
// notices reach this window too: they are the answer list's only while it is open.
static bool s_answersOpen;

// The answer entry list is the list screen "101" that the reading window generates from the sheet: without
// it, the user is told how to make it.
static int TabCheckAnswerScreen()
{
    int screen = db_openx(g_tab.defFolder, g_tab.defDatabase, "S_SCREEN", DB_KIND_JET, "FSCRTBL3", "SCRTBL",
                          "select * from S_SCREEN where SCRCODE='101'");
    bool found = screen > 0 && db_toppos(screen, "SCRCODE") == 0;
    if (screen > 0)
        db_close(screen);
    if (found)
        return 0;
    MsgInfo("", "回答データ入力の画面が、まだ作成されていません。\n"
                "「シート設計」ボタンで開く読取画面の［一覧］ボタンを押すと、シートの項目から一覧表形式の入力画面が"
                "作成されます。");
    return -1;
}

// The index items of the sheet (each item of TESK_IDX before the key item) select the rows the list shows: their
// values last given in the reading run are handed to the list; an item without one is named.
static int TabSetAnswerIndexValues()
{
    int table = db_openx(g_tab.defFolder, g_tab.defDatabase, "TESK_IDX", DB_KIND_JET, "TESKDATA", "TESK_IDX",
                         "select * from TESK_IDX where \"ＯＣＲコード\"='0001'");
    if (table < 0)
        return -1;
    std::vector<std::pair<std::string, std::string>> items;
    bool values = db_colpos(table, "初期値") >= 0;
    for (int rc = db_toppos(table, "\"ＩＤＸコード\""); rc == 0; rc = db_nread(table))
        if (const char *name = db_getstr(table, "項目名"); name[0])
            items.emplace_back(name, values ? db_getstr(table, "初期値") : "");
    db_close(table);
    if (!items.empty())
        items.pop_back(); // the key item numbers the sheets and selects nothing
    for (const auto &item : items) {
        if (item.second.empty()) {
            MsgInfo("",
                    "回答データは「%s」の値ごとに入力します。その値がまだ決まっていません。\n"
                    "「シート読取」ボタンで開く読取画面の［一覧］ボタンを押して、「%s」の値を入力してください。",
                    item.first.c_str(), item.first.c_str());
            return -1;
        }
        LstSetInitialValue(item.first.c_str(), item.second.c_str());
    }
    return 0;
}

int TabRunSurveyCommand(HWND window, int command)
{
    (void)window;
    switch (command) {
    case 21:
        // 調査定義 stays open only with the screen that closes it.
        if (TabOpenSurveyDef() != 0)
            return 1;
        s_answersOpen = true;
        TabUseDefinitionSheet(); // the list over the sheet's output table refuses and marks as the reading's
        if (TabCheckAnswerSource() != 0 || TabPrepareAnswerEntry() != 0 || TabCheckAnswerScreen() != 0 ||
            TabSetAnswerIndexValues() != 0 ||
            ScrOpenByName(g_tab.defFolder, g_tab.defDatabase, "101", KEY_ANSWERS, -1, "") != 0) {
            s_answersOpen = false;
            TabCloseSurveyDef();
        }
        return 1;
    case 22:
        (void)TabChooseDefinitionFile();
        return 1;
    case 33:
        if (TabCheckSurveyFile() == 0 && TabUpgradeItemTable() == 0 && TabCheckAnswerSource() == 0)
            (void)ScrOpenByName("", g_tab.screenDb, "KOMK-INP", -1, -1, "");
        return 1;
    case 34:
        if (TabCheckSurveyFile() == 0 && TabCheckAnswerSource() == 0)
            (void)ScrOpenByName("", g_tab.screenDb, "KOMK-CHG", -1, -1, "");
        return 1;
    case 14:
        if (TabCheckSurveyFile() == 0)
            TabOpenJoinSettings(window);
        return 1;
    case 51:
        TabOpenImageList(window);
        return 1;
    }
    return 0;
}

static void TabBindItemList()
{
    (void)TabWidenCountData();
    // 調査項目 lies where the questions are loaded from and its columns upgraded: the default kind.
    LstSetKind(db_getdefkind());
    LstSetFolder(g_tab.defFolder);
    LstSetTable(g_tab.defDatabase, "調査項目", "");
}

static void TabOnShown(int key)
{
    if (key == KEY_ANSWERS) {
        LstSetFolder(g_survey.answerFolder);
        LstSetTable(g_survey.answerDatabase, g_survey.answerTable, "");
        return;
    }
    TabBindItemList();
    if (key != KEY_ITEMS)
        return;
    if (TabOpenSurveyDef() == 0 && g_survey.choiceWidth > 0)
        for (int n = 1; n <= 20; n++)
            FldSetTextColorN("桁数", n, 9);
    if (g_survey.joinKind == 2 || g_tab.progMode != 2) {
        FldSetState("KEYFIELD", FLD_STATE_HIDDEN);
        FldSetState("KEYMSG", FLD_STATE_HIDDEN);
    }
}

// The answer entry list was generated for another answer database or table: say so.
static void TabCheckEntryScreen()
{
    int screen = db_openx(g_tab.defFolder, g_tab.defDatabase, "S_SCREEN", DB_KIND_JET, "FSCRTBL3", "SCRTBL",
                          "select * from S_SCREEN where SCRCODE='101'");
    if (screen < 0)
        return;
    if (db_toppos(screen, "SCRCODE") == 0) {
        const char *database = db_getstr(screen, "SCRDBS"), *table = db_getstr(screen, "SCRTBL");
        if (strcmp(database, g_survey.answerDatabase) != 0)
            MsgInfo("",
                    "データベース名が変更されています。[%s]→[%s]"
                    "\nメインメニューの「調査項目」で、左上部のボタンを押して、データを生成し直してください。",
                    database, g_survey.answerDatabase);
        else if (strcmp(table, g_survey.answerTable) != 0)
            MsgInfo("",
                    "テーブル名が変更されています。[%s]→[%s]"
                    "\nメインメニューの「調査項目」で、左上部のボタンを押して、データを生成し直してください。",
                    table, g_survey.answerTable);
    }
    db_close(screen);
}

static int s_keyScreen = -1; // the S_SCREEN row "101" while "KOMK-INP" is open for a multi-sheet join

static void TabOpenKeyScreen()
{
    s_keyScreen = db_openx(g_tab.defFolder, g_tab.defDatabase, "S_SCREEN", DB_KIND_JET, "FSCRTBL3", "SCRTBL",
                           "select * from S_SCREEN where SCRCODE='101'");
    char key[64] = "";
    if (s_keyScreen > 0 && db_toppos(s_keyScreen, "SCRCODE") == 0)
        StrCopy(key, sizeof key, db_getstr(s_keyScreen, "SCRKEYFLD"));
    TabSetJoinKeyItem(key);
    (void)TabLoadKeyChoices(); // a missing first source has said so; the field stays without choices
    FldSetText("KEYFIELD", key[0] ? key : g_survey.indexItem);
}

static void TabStoreKeyScreen()
{
    if (s_keyScreen > 0 && db_toppos(s_keyScreen, "SCRCODE") == 0) {
        char key[64] = "";
        FldGetText("KEYFIELD", key, sizeof key);
        db_setstr(s_keyScreen, "SCRKEYFLD", key);
        (void)db_rewrite(s_keyScreen);
    }
    if (s_keyScreen > 0)
        db_close(s_keyScreen);
    s_keyScreen = -1;
}

static void TabCloseTransferSource()
{
    if (g_survey.transferSource > 0)
        db_close(g_survey.transferSource);
    g_survey.transferSource = -1;
}

// "KOMK-INP" opened: its messages and, in survey mode, the transfer source held open.
static void TabOnItemsOpened()
{
    char text[32];
    if (g_survey.choiceWidth > 0) {
        snprintf(text, sizeof text, "(%d)", g_survey.choiceWidth);
        FldSetText("WITHMSG", text);
    }
    TabCloseTransferSource();
    if (g_tab.labelMode != 0) {
        FldSetText("CYOSMSG", "｢調査項目データ｣を生成します。");
        char quoted[128];
        if (DbQuoteIdent(quoted, sizeof quoted, db_getdefkind(), g_survey.answerTable) == 0)
            g_survey.transferSource = db_openx(g_tab.defFolder, g_tab.defDatabase, g_survey.answerTable, -1, "", "",
                                               "select * from %s where \"カウント\"=0", quoted);
        return;
    }
    FldSetText("余白文字", "・");
    FldSetInt("後部余白削除", 1);
    if (g_tab.progMode == 1) {
        FldSetText("CYOSMSG", "｢調査項目データ｣を生成します。");
        g_survey.transferSource = db_openx(g_tab.defFolder, g_tab.defDatabase, "TESK_FLD", DB_KIND_JET, "TESKDATA",
                                           "TESK_FLD", "select * from TESK_FLD where ＯＣＲコード in ('0001','0002')");
        return;
    }
    FldSetText("CYOSMSG", "｢調査項目データ｣および｢回答データ｣を生成します。");
    FldSetText("JOINMSG", g_survey.joinKind == 2 ? "時系列集計(過去のデータと合わせて時系列分析を行います)"
                                                 : "複数枚結合(複数枚のシートデータを結合して集計します)");
    if (g_survey.joinKind == 1)
        TabOpenKeyScreen();
}

// The count data of the current row (key code 11 in its cell, or the button "集計表編集"): the row is stored and
// its count table edited in RELVAN.
static void TabOnCountDataCommand()
{
    int row = FldNameNumber("/CUR");
    char code[16] = "", name[64] = "", data[256] = "", choices[256] = "";
    if (row > 0)
        FldGetTextN("質問コード", row, code, sizeof code);
    if (!code[0]) {
        MsgInfo("",
                "集計表を編集する項目の行で「カウントデータ」の欄をクリックしてから、［集計表編集］を押してください。");
        return;
    }
    FldGetTextN("項目名", row, name, sizeof name);
    if ((FldGetCode("/CUR") & 0xFF) == FIELD_COUNT_DATA)
        FldGetText("/CUR", data, sizeof data); // the text being typed
    else
        FldGetTextN("カウントデータ", row, data, sizeof data);
    FldGetTextN("選択肢", row, choices, sizeof choices);
    if (RecUpdateRow() != 0)
        return;
    (void)TabEditCountTable(name, data, choices);
}

// The generate button in join mode: the key item of a multi-sheet join must be set.
static void TabOnGenerateJoined(int key)
{
    if (g_survey.joinKind == 1) {
        char item[64] = "";
        FldGetText("KEYFIELD", item, sizeof item);
        if (!item[0]) {
            FldSetFocus("KEYFIELD");
            MsgInfo("", "データ(テーブル)を結合する際の基準になる項目(キー項目)を設定してください。");
            return;
        }
        TabSetJoinKeyItem(item);
    }
    g_survey.fillText[0] = '\0';
    FldGetText("余白文字", g_survey.fillText, sizeof g_survey.fillText);
    g_survey.fillFlag = FldGetInt("後部余白削除");
    (void)TabGenerateJoined(key);
}

// An axis flag set on one question is cleared on every other, so that each axis names one question at most.
void TabClearOtherAxisFlags(int key, int axis)
{
    int table = LstTableByKey(key);
    char cell[32], code[16], literal[40], sql[256];
    snprintf(cell, sizeof cell, "質問コード%02d", FldNameNumber("/CUR"));
    FldGetText(cell, code, sizeof code);
    if (table < 0 || DbEscapeLiteral(literal, sizeof literal, code) != 0)
        return;
    snprintf(sql, sizeof sql,
             "update \"調査項目\" set \"チェック0%d\"=0 where \"質問コード\"<>'%s' and \"チェック0%d\"=1", axis,
             literal, axis);
    if (db_exec(table, sql) != 0)
        return;
    char first[16];
    FldGetText("質問コード01", first, sizeof first);
    LstSeek(first);
}

static void TabOnItemsNotify(int key)
{
    int field = FldGetCode("/CUR") & 0xFF;
    if ((ScrLastKey() == 11 && field == FIELD_COUNT_DATA) || ScrLastKey() == KEY_COUNT_TABLE) {
        TabOnCountDataCommand();
        return;
    }
    if (CtlIsChanged() == 1 && (field == 56 || field == 57)) {
        TabClearOtherAxisFlags(key, field == 56 ? 1 : 2);
        return;
    }
    if (ScrLastKey() != KEY_TRANSFER)
        return;
    if (g_tab.progMode == 2) {
        TabOnGenerateJoined(key);
        return;
    }
    g_survey.fillText[0] = '\0';
    FldGetText("余白文字", g_survey.fillText, sizeof g_survey.fillText);
    g_survey.fillFlag = FldGetInt("後部余白削除");
    if (g_tab.labelMode != 0)
        (void)TabTransferLabelItems(key);
    else
        (void)TabTransferSheetItems(key);
}

int TabOnSurveyNotice(HWND window, UINT message, int key)
{
    (void)window;
    if ((key != KEY_ANSWERS && key != KEY_ITEMS && key != KEY_ITEM_CHANGE) || (key == KEY_ANSWERS && !s_answersOpen))
        return 0;
    if (key == KEY_ANSWERS && message == SCRM_CLOSED)
        s_answersOpen = false;
    switch (message) {
    case SCRM_SHOWN:
        TabOnShown(key);
        break;
    case SCRM_OPENED:
        if (key == KEY_ANSWERS)
            TabCheckEntryScreen();
        else if (key == KEY_ITEMS)
            TabOnItemsOpened();
        break;
    case SCRM_NOTIFY:
        if (key == KEY_ITEMS)
            TabOnItemsNotify(key);
        else if (key == KEY_ANSWERS && ScrLastKey() == 201)
            (void)TabRegenerateAnswers();
        break;
    case SCRM_QUERYCLOSE:
        if (key == KEY_ITEMS && g_tab.progMode == 2)
            TabStoreKeyScreen();
        break;
    case SCRM_CLOSED:
        if (key == KEY_ANSWERS || key == KEY_ITEMS)
            TabCloseSurveyDef();
        if (key == KEY_ITEMS)
            TabCloseTransferSource();
        break;
    }
    return 1;
}
