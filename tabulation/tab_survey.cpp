// The survey tables of the definition file: owns 調査定義 while the main window holds it open, the upgrades
// of 調査項目 and 調査定義, the answer source read from TESK_PAP, and the answer table's .spc file; reads
// S_SCREEN and S_FIELD of screen "101" and FORM_SET.
#include "tabulation/tab_survey.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include <cstdio>
#include <cstring>

TabSurveyState g_survey;

static const char ITEM_TABLE[] = "調査項目";
static const char SURVEY_TABLE[] = "調査定義";

void TabResetSurvey()
{
    g_survey = TabSurveyState{};
    g_survey.surveyDef = -1;
    g_survey.transferSource = -1;
    g_survey.joinKind = 1;
    StrCopy(g_survey.counter, sizeof g_survey.counter, "001");
}

// ---- Upgrades ----

int TabUpgradeItemTable()
{
    // A new survey has no 調査項目 yet: it is made from its definition file, with every column.
    int made = db_open(g_tab.defFolder, g_tab.defDatabase, ITEM_TABLE, -1, ITEM_TABLE, ITEM_TABLE, "");
    if (made < 0)
        return -1;
    // Mostly upgraded already: the columns are looked for on the open table, a connection made only to add.
    bool upgraded = db_colpos(made, "改頁11") >= 0 && db_colpos(made, "選択肢２") >= 0;
    db_close(made);
    if (upgraded)
        return 0;
    int table = db_connect(g_tab.defFolder, g_tab.defDatabase, ITEM_TABLE, -1);
    if (table < 0)
        return -1;
    int rc = 0;
    if (db_colpos(table, "改頁11") < 0) {
        static const char *added[] = {"改頁11", "改頁12", "改頁13", "改頁14", "印字11", "印字12", "印字13", "印字14"};
        for (const char *name : added)
            if (rc == 0 && db_colpos(table, name) < 0 && db_addcol(table, DB_SHORT, name, 0) != 0)
                rc = -1;
    }
    if (rc == 0 && db_colpos(table, "選択肢２") < 0)
        if (db_addcol(table, DB_TEXT, "選択肢２", 255) != 0 || db_addcol(table, DB_TEXT, "選択肢３", 255) != 0)
            rc = -1;
    db_disconn(table);
    return rc;
}

// Widens a text column to 255 bytes when it is narrower than limit + 1; the layer rebuilds a file table in
// a transaction and alters a server's column, so the change holds and is not made again. A missing table is
// made from its definition file, wide already.
static int TabWidenColumn(const char *tableName, int kind, const char *column, int limit)
{
    int table = db_open(g_tab.defFolder, g_tab.defDatabase, tableName, kind, tableName, tableName, "");
    if (table < 0)
        return -1;
    int width = db_fldlen(table, column);
    int rc = 0;
    if (width > 0 && width <= limit)
        rc = db_altertext(table, column, 255);
    db_close(table);
    return rc == 0 ? 0 : -1;
}

// 調査項目 lives where the question loading reads it (the default kind), 調査定義 in the definition file.
int TabWidenCountData() { return TabWidenColumn(ITEM_TABLE, -1, "カウントデータ", 200); }
int TabWidenSurveyName() { return TabWidenColumn(SURVEY_TABLE, DB_KIND_JET, "調査名", 254); }

// ---- Checks ----

static void TabShowArrow(const char *field) { FldSetBitmap(field, "ARROW_U.BMP"); }

int TabCheckSurveyFile()
{
    if (g_tab.defFolder[0] && g_tab.defDatabase[0]) {
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%s\\%s.mdb", g_tab.defFolder, g_tab.defDatabase);
        if (FilExists(path) == 0)
            return 0;
        TabShowArrow("定義矢印");
        MsgInfo("",
                "フォルダ“%s”に“%s.mdb”は、存在しません。\n移動、または、削除された可能性があります。\n"
                "「定義ファイル選択」ボタンで選び直すか、新しい名前を入力して作成してください。",
                g_tab.defFolder, g_tab.defDatabase);
        return -1;
    }
    TabShowArrow("定義矢印");
    if (g_tab.progMode == 2)
        MsgInfo("", "処理を行う定義ファイルが選択されていません。\n「定義ファイル選択」ボタンを押して、ファイルを選択し"
                    "てください。"
                    "\n（新しく作る場合は「ファイル名」に名前を入力して［開く］を押します）");
    else
        MsgInfo("", "処理を行う｢フォーマット定義ファイル｣が選択されていません。\n"
                    "「定義ファイル選択」ボタンを押して、ファイルを選択してください。\n"
                    "（新しく作る場合は「ファイル名」に名前を入力して［開く］を押します）");
    return -1;
}

void TabCloseSurveyDef()
{
    if (g_survey.surveyDef > 0)
        db_close(g_survey.surveyDef);
    g_survey.surveyDef = -1;
}

int TabOpenSurveyDef()
{
    TabCloseSurveyDef();
    if (TabCheckSurveyFile() != 0 || TabWidenSurveyName() != 0)
        return -1;
    int table = db_open(g_tab.defFolder, g_tab.defDatabase, SURVEY_TABLE, DB_KIND_JET, SURVEY_TABLE, SURVEY_TABLE, "");
    if (table < 0)
        return -1;
    if (db_tfind(table, 0) != 0) {
        db_clear(table);
        db_setstr(table, "調査コード", "01");
        db_setstr(table, "集計テーブル名", "");
        db_setint(table, "チェック06", 1);
        if (db_write(table) != 0 || db_tfind(table, 0) != 0) {
            db_close(table);
            return -1;
        }
    }
    g_survey.surveyDef = table;
    g_survey.choiceWidth = db_getint(table, "チェック04");
    StrCopy(g_survey.surveyName, sizeof g_survey.surveyName, db_getstr(table, "調査名"));
    g_survey.joinKind = db_getint(table, "チェック06");
    return 0;
}

int TabDefaultJoinDbPath(int paperTable, char *path)
{
    char stored[MAX_PATH], folder[MAX_PATH] = "";
    StrCopy(stored, sizeof stored, db_getstr(paperTable, "データベースＪ"));
    if (StrHasChar(stored, '\\')) {
        StrCopy(path, MAX_PATH, stored);
        return 0;
    }
    // The default lies in the data folder of the full program folder, so that it opens from any current folder.
    StrCopy(folder, sizeof folder, ScrProgramFolder());
    if (stored[0])
        snprintf(path, MAX_PATH, "%s\\data\\%s", folder, stored);
    else
        snprintf(path, MAX_PATH, "%s\\data\\%s", folder,
                 g_tab.progMode == 1 && g_tab.sibling == 1 ? "OCRDBS.MDB" : "JOINDBS.MDB");
    return 1;
}

static int TabLabelSource()
{
    StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, g_tab.defFolder);
    StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, g_tab.defDatabase);
    StrCopy(g_survey.answerTable, sizeof g_survey.answerTable, g_tab.labelMode == 1 ? "汎用項目設定" : "宛名項目設定");
    return 0;
}

// The sheet row's answer database and table, stored back with a default path; 0 or -1 after the message.
static int TabReadPaperRow()
{
    int paper = db_openx(g_tab.defFolder, g_tab.defDatabase, "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    if (paper < 0 || db_search(paper, g_tab.sheetCode, "ＯＣＲコード") != 0) {
        if (paper > 0)
            db_close(paper);
        if (g_tab.progMode == 1) {
            MsgInfo("",
                    "「%s」は、シートの定義がされていません。\n"
                    "「定義ファイル選択」で新しい名前を入力すると、シートの定義を持つ定義ファイルが作成されます。",
                    g_tab.defDatabase);
        } else {
            TabShowArrow("設定矢印");
            MsgInfo("", "ファイル結合に関する設定を行ってください。");
        }
        return -1;
    }
    char path[MAX_PATH];
    if (TabDefaultJoinDbPath(paper, path) == 1) {
        db_setstr(paper, "データベースＪ", path);
        if (db_rewrite(paper) != 0) {
            db_close(paper);
            return -1;
        }
    }
    char part[MAX_PATH] = "";
    FilTitle(part, path);
    StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, part);
    part[0] = '\0';
    FilDir(part, path);
    StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, part);
    StrCopy(g_survey.answerTable, sizeof g_survey.answerTable, db_getstr(paper, "テーブル"));
    db_setomrdb(g_survey.answerDatabase);
    if (db_setdir(g_survey.answerFolder) != 0) {
        db_close(paper);
        return -1;
    }
    if (g_tab.progMode == 2) {
        const char *trend = db_getstr(paper, "備考");
        StrCopy(g_survey.trendItem, sizeof g_survey.trendItem, trend[0] ? trend : "推移");
    }
    db_close(paper);
    return 0;
}

int TabCheckAnswerSource()
{
    g_survey.answerFolder[0] = g_survey.answerDatabase[0] = g_survey.answerTable[0] = '\0';
    if (g_tab.labelMode != 0)
        return TabLabelSource();
    if (TabReadPaperRow() != 0)
        return -1;
    if (!g_survey.answerDatabase[0]) {
        MsgInfo("", "集計を行うデータが作成されていません。\n(出力先のデータベース名が設定されていません)");
        return -1;
    }
    if (!g_survey.answerTable[0]) {
        MsgInfo("", "集計を行うデータが作成されていません。\n(出力先のテーブル名が設定されていません)");
        return -1;
    }
    if (FldCheckTableName(g_survey.answerTable, "テーブル") != 0)
        return -1;
    if (g_tab.progMode == 1)
        return 0;
    int forms = db_openx(g_tab.defFolder, g_tab.defDatabase, "FORM_SET", DB_KIND_JET, "TESKDATA", "FORM_SET", "");
    int rows = forms > 0 && db_toppos(forms, "FORMCODE") == 0 ? db_count(forms) : 0;
    if (forms > 0)
        db_close(forms);
    if (rows < 1) {
        TabShowArrow("設定矢印");
        MsgInfo("", "転送元の「フォーマット定義ファイル」が設定されていません。");
        return -1;
    }
    return 0;
}

const char *TabItemsStep()
{
    return g_tab.labelMode != 0
               ? "「調査項目」ボタンで開く画面の［転送入力］で、ラベルの表の項目を調査項目に取り込んでください。"
               : "「調査項目」ボタンで開く画面の［転送入力］で、シートの項目を調査項目に取り込んでください。";
}

// The label table is written into the definition file by the program that makes the labels: NaloTerb only
// reads it.
static const char LABEL_TABLE_ORIGIN[] = "ラベルの表“%s”は、ラベルを作るプログラムが定義ファイルに書き込む表です。"
                                         "〔定義ファイル選択〕で、ラベルの表がある定義ファイルを選んでください。";

const char *TabAnswersStep()
{
    static char text[512];
    if (g_tab.labelMode != 0)
        snprintf(text, sizeof text, LABEL_TABLE_ORIGIN, g_survey.answerTable);
    else if (g_tab.progMode == 1)
        StrCopy(text, sizeof text, "［シート読取］で読み取るか、［回答データ入力］で入力してください。");
    else
        StrCopy(text, sizeof text, "「調査項目」ボタンで開く画面の［転送入力］で、回答データを生成してください。");
    return text;
}

int TabTellNoLabelTable()
{
    MsgInfo("", "ラベルの表“%s”が、定義ファイル“%s\\%s”にありません。\n%s", g_survey.answerTable, g_tab.defFolder,
            g_tab.defDatabase, TabAnswersStep());
    return -1;
}

int TabPrepareAnswerEntry()
{
    int items = db_openx(g_tab.defFolder, g_tab.defDatabase, ITEM_TABLE, -1, ITEM_TABLE, ITEM_TABLE, "");
    int found = items > 0 && db_toppos(items, "質問コード") == 0;
    if (items > 0)
        db_close(items);
    if (!found) {
        MsgInfo("", "“調査項目”（質問や選択肢等）が登録されていません。\n%s", TabItemsStep());
        return -1;
    }
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s.spc", ScrWorkFolder(), g_survey.answerTable);
    if (FilExists(path) == 0)
        return 0;
    return TabWriteAnswerSpc();
}

int TabReadEntryFields(std::vector<TabSpcField> &fields)
{
    fields.clear();
    int table = db_openx(g_tab.defFolder, g_tab.defDatabase, "S_FIELD", DB_KIND_JET, "FSCRTBL3", "FLDTBL",
                         "select * from S_FIELD where SCRCODE='101'");
    if (table < 0)
        return 0; // no screen rows: nothing to describe
    int rc = 0;
    for (int r = db_toppos(table, "FLDCODE"); r == 0; r = db_nread(table)) {
        const char *name = db_getstr(table, "FLDNAME");
        if (FldCheckTableName(name, "項目名") != 0) {
            rc = -1;
            break;
        }
        fields.push_back({name, db_getint(table, "FLDRMSU")});
    }
    db_close(table);
    if (rc != 0)
        fields.clear();
    return rc;
}

std::string TabAnswerSpcOf(const std::vector<TabSpcField> &fields)
{
    if (fields.empty())
        return "";
    std::string text = "FIELD\n";
    for (const TabSpcField &f : fields) {
        char line[160];
        snprintf(line, sizeof line, "\"\",\"char*\",\"%s\",%d,0,0,\"\",%d\n", f.name.c_str(), f.width, f.width);
        text += line;
    }
    return text + "INDEX\n\"" + fields[0].name + "\",\"\"\nEND\n";
}

int TabWriteFileWhole(const char *path, const std::string &text)
{
    char temp[MAX_PATH + 8];
    snprintf(temp, sizeof temp, "%s.tmp", path);
    // Written beside and moved over, so that a failed write leaves the old file whole.
    FILE *file = fopen(temp, "wb");
    bool ok = file && fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && fclose(file) != 0)
        ok = false;
    if (!ok || !MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temp);
        MsgInfo("", "“%s”をオープンできません。", path);
        return -1;
    }
    return 0;
}

int TabWriteAnswerSpc()
{
    if (FldCheckTableName(g_survey.answerTable, "テーブル") != 0)
        return -1;
    std::vector<TabSpcField> fields;
    if (TabReadEntryFields(fields) != 0)
        return -1;
    if (fields.empty())
        return 0;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s.spc", ScrWorkFolder(), g_survey.answerTable);
    return TabWriteFileWhole(path, TabAnswerSpcOf(fields));
}
