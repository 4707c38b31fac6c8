// Join-mode generation: reads FORM_SET and the source definition files it names (TESK_PAP, TESK_IDX,
// TESK_FLD, 調査項目, S_SCREEN, S_FIELD and their output tables) and writes 調査項目, screen "101" and the
// answer table. Everything is read and built in memory first; the definition file's rows are replaced in one
// transaction and the answer table is filled under a work name and put in place of the old one at the end,
// so that a failure leaves the previous survey whole.
#include "tabulation/tab_join.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "entry/records/lst_page.h"
#include "framework/controls/ctl.h"
#include "framework/screen/scr.h"
#include "tabulation/tab_survey.h"
#include "tabulation/tab_transfer.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

struct JoinSource {
    std::string path, folder, database;          // the source definition file
    std::string ident;                           // SIKIBETU
    std::string dataFolder, dataDatabase, table; // its output table; table empty without a sheet row
    int keyWidth = 0;
    // The index item, read once a run: the checks and each part of the generation ask for it.
    mutable std::string indexItem;
    mutable bool indexRead = false;
};

// Rows of one table kept in memory: the columns of its record buffer and their values as text. The values
// lie end to end in one text, each cell the offset of its value (0: empty), so that many rows of short
// answers cost no allocation per value. The cells grow in blocks, never moved: fresh memory is slow to
// touch under the Windows layer, and a growing array would touch it again at every move.
struct JoinRows {
    std::vector<std::string> columns;
    std::vector<int> types;
    std::deque<size_t> cells; // row by row
    std::string text = std::string(1, '\0');

    size_t count() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
    size_t add()
    {
        cells.resize(cells.size() + columns.size(), 0);
        return count() - 1;
    }
    const char *at(size_t row, size_t column) const { return text.c_str() + cells[row * columns.size() + column]; }
    void set(size_t row, size_t column, const char *value)
    {
        size_t &cell = cells[row * columns.size() + column];
        if (!value[0]) {
            cell = 0;
            return;
        }
        cell = text.size();
        text.append(value, strlen(value) + 1);
    }
    void clear()
    {
        columns.clear();
        types.clear();
        cells.clear();
        text.assign(1, '\0');
    }
};

struct JoinState {
    std::vector<JoinSource> sources;
    std::string sourceList;
    int identWidth = 0;
    std::string keyItem;   // "KEYFIELD"
    std::string indexItem; // of the current source
    std::string joinKey;
};

JoinState s_join;

} // namespace

static const char ITEM_TABLE[] = "調査項目";

void TabSetJoinKeyItem(const char *keyItem) { s_join.keyItem = keyItem ? keyItem : ""; }

static bool TabSameText(const std::string &a, const std::string &b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

// ---- Record buffers as rows ----

static void TabTakeColumns(int handle, JoinRows &rows)
{
    rows.columns.clear();
    rows.types.clear();
    for (int n = 1; n <= db_fldcount(handle); n++) {
        std::string name = db_fldname(handle, n);
        rows.columns.push_back(name);
        rows.types.push_back(db_fldtype(handle, name.c_str()));
    }
}

static void TabTakeRecord(int handle, JoinRows &rows)
{
    size_t row = rows.add();
    for (size_t c = 0; c < rows.columns.size(); c++)
        rows.set(row, c, db_tostr(handle, rows.columns[c].c_str()));
}

static const char *TabRowsValue(void *context, size_t row, size_t column)
{
    return ((const JoinRows *)context)->at(row, column);
}

// Inserts the rows on the slot's connection, many rows a statement; 0 or -1 after the message.
static int TabInsertRows(int handle, const char *table, const JoinRows &rows)
{
    std::vector<const char *> names;
    std::vector<int> types;
    for (size_t c = 0; c < rows.columns.size(); c++) {
        names.push_back(rows.columns[c].c_str());
        types.push_back(rows.types[c] < 0 ? DB_TEXT : rows.types[c]);
    }
    return db_insertmany(handle, table, names.data(), types.data(), names.size(), rows.count(), TabRowsValue,
                         (void *)&rows);
}

static int TabExec(int handle, const char *format, const char *table, const char *condition = "")
{
    char quoted[256], sql[512];
    if (DbQuoteIdent(quoted, sizeof quoted, db_slotkind(handle), table) != 0)
        return -1;
    snprintf(sql, sizeof sql, format, quoted, condition);
    return db_exec(handle, sql);
}

// ---- Sources ----

static void TabSplitPath(const std::string &path, std::string &folder, std::string &database)
{
    char part[MAX_PATH] = "";
    FilDir(part, path.c_str());
    folder = part;
    part[0] = '\0';
    FilTitle(part, path.c_str());
    database = part;
}

// Index item and join key of a source definition file.
static void TabReadSourceIndex(const JoinSource &source)
{
    if (!source.indexRead) {
        int index = db_openx(source.folder.c_str(), source.database.c_str(), "TESK_IDX", DB_KIND_JET, "TESKDATA",
                             "TESK_IDX", "select * from TESK_IDX where ＯＣＲコード='0001'");
        if (index > 0) {
            if (db_toppos(index, "\"ＩＤＸコード\"") == 0)
                source.indexItem = db_getstr(index, "項目名");
            db_close(index);
        }
        source.indexRead = true;
    }
    s_join.indexItem = source.indexItem;
    s_join.joinKey = g_survey.joinKind == 1 && !s_join.keyItem.empty() ? s_join.keyItem : s_join.indexItem;
}

// The items of a source (TESK_FLD rows 0001 to 0999 without bitmaps); the handle, or -1 after the message.
static int TabOpenSourceItems(const JoinSource &source)
{
    if (FilExists(source.path.c_str()) != 0) {
        MsgInfo("", "フォーマット定義ファイル“%s”は作成されていません。", source.path.c_str());
        return -1;
    }
    TabReadSourceIndex(source);
    int items =
        db_openx(source.folder.c_str(), source.database.c_str(), "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD",
                 "select * from TESK_FLD where ＯＣＲコード in ('0001','0002') and 領域コード>='0001' and "
                 "領域コード<='0999' and not 編集='BMAP'");
    if (items < 0) {
        MsgInfo("", "フォーマット定義ファイル“%s”は作成されていません。", source.path.c_str());
        return -1;
    }
    if (db_toppos(items, "\"ＯＣＲコード\",\"領域コード\"") != 0) {
        MsgInfo("", "フォーマット定義ファイル“%s”は定義されていません。", source.path.c_str());
        db_close(items);
        return -1;
    }
    return items;
}

// The key width of source i (from 1) against the one before it; 1 or -1 after the message.
static int TabCheckKeyWidth(size_t i)
{
    JoinSource &source = s_join.sources[i - 1];
    int items = TabOpenSourceItems(source);
    if (items < 0)
        return -1;
    int rc = 1;
    for (int r = db_toppos(items, "\"ＯＣＲコード\",\"領域コード\""); r == 0 && rc == 1; r = db_nread(items)) {
        if (s_join.indexItem.empty() || s_join.indexItem != db_getstr(items, "領域名"))
            continue;
        source.keyWidth = db_getint(items, "文字数");
        if (i > 1 && s_join.sources[i - 2].keyWidth != source.keyWidth) {
            MsgInfo("",
                    "「%s」の「%s」の文字数(桁数)が異なります。\n結合する全てのテーブルの「%s」の桁数を統一してくだ"
                    "さい。",
                    source.path.c_str(), s_join.indexItem.c_str(), s_join.indexItem.c_str());
            rc = -1;
        }
    }
    db_close(items);
    return rc;
}

// The sheet row of a source: its output database and table. 0, or -1 after the message.
static int TabReadSourcePaper(JoinSource &source, const char *emptyMessage)
{
    int paper =
        db_openx(source.folder.c_str(), source.database.c_str(), "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    if (paper < 0) {
        MsgInfo("", "フォーマット定義ファイル“%s”は作成されていません。", source.path.c_str());
        return -1;
    }
    int rc = 0;
    if (db_toppos(paper, "\"ＯＣＲコード\"") == 0) {
        std::string path = db_getstr(paper, "データベースＪ");
        if (path.empty()) {
            MsgInfo("", emptyMessage, source.path.c_str());
            rc = -1;
        } else {
            TabSplitPath(path, source.dataFolder, source.dataDatabase);
            source.table = db_getstr(paper, "テーブル");
        }
    }
    db_close(paper);
    return rc;
}

// Item names of the sources that are survey items (the key and the index item excepted).
static int TabSourceItemNames(const JoinSource &source, std::vector<std::string> &names)
{
    int items = TabOpenSourceItems(source);
    if (items < 0)
        return -1;
    for (int r = db_toppos(items, "\"ＯＣＲコード\",\"領域コード\""); r == 0; r = db_nread(items)) {
        const char *name = db_getstr(items, "領域名");
        if (s_join.joinKey != name && !TabSkipSourceRow(items))
            names.push_back(name);
    }
    db_close(items);
    return 0;
}

// Item names that two sources of a multi-sheet join share would be joined into one column: refused.
static int TabCheckSharedNames()
{
    if (g_survey.joinKind != 1 || s_join.sources.size() < 2)
        return 1;
    std::map<std::string, size_t> owner;
    for (size_t i = 0; i < s_join.sources.size(); i++) {
        std::vector<std::string> names;
        g_survey.indexItem[0] = '\0';
        TabReadSourceIndex(s_join.sources[i]);
        StrCopy(g_survey.indexItem, sizeof g_survey.indexItem, s_join.indexItem.c_str());
        if (TabSourceItemNames(s_join.sources[i], names) != 0)
            return -1;
        for (const std::string &n : names) {
            auto found = owner.find(n);
            if (found != owner.end() && found->second != i) {
                MsgInfo("",
                        "下記のテーブルに重複する「項目名」が存在します。\n\n%s\n複数のテーブルを連結する場合は、各テー"
                        "ブル間で重複する「項目名」は使用できません。\nただし、連結の際のキーになる「キー項目名」は、各"
                        "テーブルで同一にする必要があります。",
                        s_join.sourceList.c_str());
                return -1;
            }
            owner[n] = i;
        }
    }
    return 1;
}

// The join kind from 調査定義: the table the main window holds open, or read once here.
static int TabReadJoinKind()
{
    if (g_survey.surveyDef > 0)
        return g_survey.joinKind = db_getint(g_survey.surveyDef, "チェック06");
    int table = db_openx(g_tab.defFolder, g_tab.defDatabase, "調査定義", DB_KIND_JET, "調査定義", "調査定義", "");
    if (table > 0) {
        if (db_tfind(table, 0) == 0)
            g_survey.joinKind = db_getint(table, "チェック06");
        db_close(table);
    }
    return g_survey.joinKind;
}

int TabCheckSources()
{
    s_join.sources.clear();
    s_join.sourceList.clear();
    s_join.identWidth = 0;
    if (TabCheckAnswerSource() != 0)
        return -1;
    TabReadJoinKind();
    int forms = db_openx(g_tab.defFolder, g_tab.defDatabase, "FORM_SET", DB_KIND_JET, "TESKDATA", "FORM_SET", "");
    if (forms < 0)
        return -1;
    for (int r = db_toppos(forms, "FORMCODE"); r == 0 && s_join.sources.size() < TAB_JOIN_MAX_SOURCES;
         r = db_nread(forms)) {
        JoinSource source;
        source.path = db_getstr(forms, "FORMNAME");
        source.ident = db_getstr(forms, "SIKIBETU");
        TabSplitPath(source.path, source.folder, source.database);
        if ((int)source.ident.size() > s_join.identWidth)
            s_join.identWidth = (int)source.ident.size();
        s_join.sources.push_back(source);
    }
    db_close(forms);
    if (s_join.sources.empty()) {
        MsgInfo("", "転送元の「フォーマット定義ファイル」が設定されていません。");
        return -1;
    }
    for (size_t i = 1; i <= s_join.sources.size(); i++) {
        JoinSource &source = s_join.sources[i - 1];
        if (source.path.empty() || FilExists(source.path.c_str()) != 0) {
            MsgInfo("", "フォーマット定義ファイル“%s”は作成されていません。", source.path.c_str());
            return -1;
        }
        if (TabReadSourcePaper(source, "転送元「%s」での作業が終了していません。") != 0)
            return -1;
        // The answer table must not be a table the join reads: it is replaced at the end.
        if (!source.table.empty() && TabSameText(source.table, g_survey.answerTable) &&
            TabSameText(source.dataFolder, g_survey.answerFolder) &&
            TabSameText(source.dataDatabase, g_survey.answerDatabase)) {
            MsgInfo("",
                    "出力テーブル“%s”は、転送元「%s」の出力テーブルと同じです。\n別の「出力テーブル名」を設定してく"
                    "ださい。",
                    g_survey.answerTable, source.path.c_str());
            return -1;
        }
        s_join.sourceList += "[" + source.path + "] [" + source.table + "]\n";
        if (TabCheckKeyWidth(i) != 1)
            return -1;
    }
    return TabCheckSharedNames();
}

// ---- Items ----

// The rows of 調査項目 of every source (time series: the first source and the series item).
static int TabBuildItems(int shape, JoinRows &items)
{
    TabTakeColumns(shape, items);
    StrCopy(g_survey.counter, sizeof g_survey.counter, "001");
    size_t count = g_survey.joinKind == 2 ? 1 : s_join.sources.size();
    for (size_t i = 0; i < count; i++) {
        const JoinSource &source = s_join.sources[i];
        int source_items = TabOpenSourceItems(source);
        if (source_items < 0)
            return -1;
        StrCopy(g_survey.indexItem, sizeof g_survey.indexItem, s_join.indexItem.c_str());
        int old = db_openx(source.folder.c_str(), source.database.c_str(), ITEM_TABLE, -1, ITEM_TABLE, ITEM_TABLE, "");
        bool oldRows = old > 0 && db_toppos(old, "\"質問コード\"") == 0;
        int saved = g_survey.transferSource;
        g_survey.transferSource = source_items;
        int rc = 0;
        for (int r = db_toppos(source_items, "\"ＯＣＲコード\",\"領域コード\""); r == 0 && rc == 0;
             r = db_nread(source_items)) {
            if (s_join.joinKey == db_getstr(source_items, "領域名") || TabSkipSourceRow(source_items))
                continue;
            int start = db_getint(source_items, "配列開始"), n = db_getint(source_items, "配列個数");
            bool array = start >= 0 && n >= 1;
            for (int e = array ? start : -1; rc == 0 && e < (array ? start + n : 0); e++) {
                rc = TabFillItemFromSheet(shape, e);
                if (rc != 0)
                    break;
                std::string name = db_getstr(shape, "項目名");
                if (oldRows && db_search(old, name.c_str(), "項目名") == 0) {
                    db_clear(shape);
                    for (const char *c : {"カウントデータ", "質問内容", "選択肢", "選択肢２", "選択肢３"})
                        db_setstr(shape, c, db_getstr(old, c));
                    for (const char *c : {"最大回答数", "桁数", "最大件数"})
                        db_setint(shape, c, db_getint(old, c));
                    db_setstr(shape, "質問コード", g_survey.counter);
                    db_setstr(shape, "項目名", name.c_str());
                }
                TabTakeRecord(shape, items);
                StrIncDigits(g_survey.counter);
            }
        }
        g_survey.transferSource = saved;
        if (old > 0)
            db_close(old);
        db_close(source_items);
        if (rc != 0)
            return -1;
    }
    if (g_survey.joinKind == 2) {
        // The time-series item: one choice per source, the axis 1 of the cross tables.
        std::string codes, choices;
        for (const JoinSource &s : s_join.sources) {
            codes += (codes.empty() ? "" : ",") + s.ident;
            choices += (choices.empty() ? "" : ",") + s.ident + g_survey.trendItem;
        }
        char cut[256];
        if (StrCopy(cut, sizeof cut, codes.c_str()) != 0)
            MsgInfo("", "識別ｺｰﾄﾞの一覧が255バイトを超えるため、“%s”までを登録します。", cut);
        db_clear(shape);
        TabSetChoiceColumns(shape, choices.c_str());
        if (choices.size() > 765)
            MsgInfo("", "識別ｺｰﾄﾞの選択肢が765バイトを超えるため、途中までを登録します。");
        db_setstr(shape, "質問コード", g_survey.counter);
        db_setstr(shape, "項目名", g_survey.trendItem);
        db_setstr(shape, "カウントデータ", cut);
        db_setstr(shape, "質問内容", g_survey.trendItem);
        db_setint(shape, "桁数", 6);
        db_setint(shape, "最大回答数", 1);
        db_setint(shape, "チェック01", 1);
        db_setint(shape, "最大件数", 2);
        TabTakeRecord(shape, items);
    }
    return 0;
}

// ---- Screen "101" ----

struct JoinScreen {
    JoinRows screen, fields;
    std::vector<TabSpcField> spc; // the answer table's columns
};

static int TabOpenScreenRows(const JoinSource *source, const char *table)
{
    const char *folder = source ? source->folder.c_str() : g_tab.defFolder;
    const char *database = source ? source->database.c_str() : g_tab.defDatabase;
    bool screen = strcmp(table, "S_SCREEN") == 0;
    if (!source) // the definition file gets the screen tables it lacks
        return db_open(folder, database, table, DB_KIND_JET, "FSCRTBL3", screen ? "SCRTBL" : "FLDTBL",
                       "select * from %s where SCRCODE='101'", table);
    return db_openx(folder, database, table, DB_KIND_JET, "FSCRTBL3", screen ? "SCRTBL" : "FLDTBL",
                    "select * from %s where SCRCODE='101'", table);
}

// Adds a field row: cleared, then the given values.
static int TabAddField(int shape, JoinScreen &out, char *code, const std::map<std::string, std::string> &values)
{
    if (out.fields.count() >= TAB_JOIN_MAX_FIELDS) {
        MsgInfo("", "画面“101”の項目が%d個を超えるため、生成できません。", TAB_JOIN_MAX_FIELDS);
        return -1;
    }
    db_clear(shape);
    db_setstr(shape, "SCRCODE", "101");
    db_setstr(shape, "FLDCODE", code);
    for (const auto &v : values)
        db_fromstr(shape, v.first.c_str(), v.second.c_str());
    TabTakeRecord(shape, out.fields);
    StrIncDigits(code);
    return 0;
}

static int TabBuildScreen(int screenShape, int fieldShape, JoinScreen &out)
{
    TabTakeColumns(screenShape, out.screen);
    TabTakeColumns(fieldShape, out.fields);
    char code[4] = "001";
    std::vector<std::string> taken;
    size_t count = g_survey.joinKind == 2 ? 1 : s_join.sources.size();
    for (size_t n = 1; n <= count; n++) {
        const JoinSource &source = s_join.sources[n - 1];
        TabReadSourceIndex(source);
        if (n == 1) {
            int screen = TabOpenScreenRows(&source, "S_SCREEN");
            if (screen > 0 && db_toppos(screen, "SCRCODE") == 0) {
                db_clear(screenShape);
                db_copypos(screenShape, screen);
                char title[300];
                snprintf(title, sizeof title, "%s [%s]", g_survey.answerDatabase, g_survey.answerTable);
                db_setstr(screenShape, "SCRTITLE", title);
                db_setstr(screenShape, "SCRDBS", g_survey.answerDatabase);
                db_setstr(screenShape, "SCRTBL", g_survey.answerTable);
                TabTakeRecord(screenShape, out.screen);
            }
            if (screen > 0)
                db_close(screen);
        }
        int fields = TabOpenScreenRows(&source, "S_FIELD");
        if (fields < 0)
            continue; // a source without screen rows adds no fields
        int rc = 0;
        for (int r = db_toppos(fields, "FLDCODE"); r == 0 && rc == 0; r = db_nread(fields)) {
            std::string name = db_getstr(fields, "FLDNAME");
            if (n > 1 && (name == s_join.joinKey || name == s_join.indexItem))
                continue;
            bool seen = false;
            for (const std::string &t : taken)
                seen = seen || t == name;
            if (name.empty() || seen)
                continue;
            taken.push_back(name);
            bool first = out.fields.count() == 0;
            std::map<std::string, std::string> values = {
                {"FLDX", first ? "2" : "0"}, {"FLDY", first ? "5" : "0"}, {"FLDYSFT", "0"}, {"FLDLST", "○"}};
            for (const char *c :
                 {"FLDNAME", "FLDTITLE", "FLDEDT", "FLDTYPE", "FLDLOCK", "FLDSMSU", "FLDRMSU", "FLDDEC", "FLDKOHO"})
                values[c] = db_tostr(fields, c);
            if (FldCheckTableName(name.c_str(), "項目名") != 0)
                rc = -1;
            else
                rc = TabAddField(fieldShape, out, code, values);
            if (rc == 0)
                out.spc.push_back({name, db_getint(fields, "FLDRMSU")});
        }
        db_close(fields);
        if (rc != 0)
            return -1;
    }
    if (g_survey.joinKind == 2) {
        int title = (int)strlen(g_survey.trendItem);
        std::map<std::string, std::string> values = {
            {"FLDNAME", g_survey.trendItem},
            {"FLDTITLE", g_survey.trendItem},
            {"FLDLST", "○"},
            {"FLDEDT", "中央"},
            {"FLDTYPE", "半角"},
            {"FLDLOCK", "○"},
            {"FLDSMSU", std::to_string(title > s_join.identWidth ? title : s_join.identWidth)},
            {"FLDRMSU", std::to_string(s_join.identWidth)}};
        if (TabAddField(fieldShape, out, code, values) != 0)
            return -1;
        out.spc.push_back({g_survey.trendItem, s_join.identWidth});
    }
    StrIncDigits(code); // the button keeps a gap in the codes
    std::map<std::string, std::string> button = {{"FLDNAME", "DATTENSO"},
                                                 {"FLDTITLE", "転送入力"},
                                                 {"FLDX", "3"},
                                                 {"FLDY", "2"},
                                                 {"FLDYSFT", "18"},
                                                 {"FLDEDT", "BMAP"},
                                                 {"FLDTYPE", "PBUT"},
                                                 {"FLDTTL", "FT"},
                                                 {"FLDCCOL", "黄"},
                                                 {"FLDBCOL", "BM"},
                                                 {"FLDHIG", "26"},
                                                 {"FLDLST", "×"},
                                                 {"FLDRCD", "201"},
                                                 {"FLDCSIZ", "8"},
                                                 {"FLDDECR", "ｱｲｺﾝ"},
                                                 {"FLDSMSU", "12"},
                                                 {"FLDLOCK", "○"},
                                                 {"FLDJOIN", "DATTENSO.BMP"},
                                                 {"FLDGMSG", "データを転送入力します。"}};
    return TabAddField(fieldShape, out, code, button);
}

// ---- Answers ----

// One source's pass over its output table, each row put into the answers as it comes (in key order).
struct AnswerPass {
    JoinRows *answers;
    size_t source;                                    // from 0
    std::vector<int> map;                             // answer column of each selected column
    int key = -1;                                     // answer column of the join key, -1 when the source has none
    int keyValue = -1;                                // selected column of the join key
    int series = -1;                                  // answer column of the time-series item (time series)
    std::string *ident;                               // the source's SIKIBETU
    std::string *lastKey;                             // time series: the key given last
    std::unordered_map<std::string, size_t> *written; // key value -> answer row (multi-sheet join)
    std::vector<size_t> *mergedBy;                    // per answer row: 1 + the last source merged into it
    std::string value;                                // scratch
};

// Time series: every row of every source stacked, the series item its source's, the keys of the later sources
// numbered on from the last key before them.
static void TabStackRow(AnswerPass &p, const char *const *values, int count)
{
    JoinRows &a = *p.answers;
    size_t row = a.add();
    for (int c = 0; c < count && c < (int)p.map.size(); c++)
        a.set(row, p.map[c], values[c]);
    if (p.series >= 0)
        a.set(row, p.series, p.ident->c_str());
    if (p.key < 0)
        return;
    if (p.source == 0) {
        p.lastKey->assign(values[p.keyValue]);
        return;
    }
    std::vector<char> next(p.lastKey->begin(), p.lastKey->end());
    next.push_back('\0');
    StrIncDigits(next.data());
    p.lastKey->assign(next.data());
    a.set(row, p.key, p.lastKey->c_str());
}

// Multi-sheet join: the first source gives a row to each key (its first row); a later source fills its columns
// into the row of its key from its first row of that key, and has no row of its own.
static void TabJoinRow(AnswerPass &p, const char *const *values, int count)
{
    JoinRows &a = *p.answers;
    p.value.assign(values[p.keyValue]);
    if (p.source == 0) {
        auto added = p.written->emplace(p.value, a.count());
        if (!added.second)
            return;
        size_t row = a.add();
        p.mergedBy->push_back(1);
        for (int c = 0; c < count && c < (int)p.map.size(); c++)
            a.set(row, p.map[c], values[c]);
        return;
    }
    auto found = p.written->find(p.value);
    if (found == p.written->end() || (*p.mergedBy)[found->second] == p.source + 1)
        return; // respondents of the first source only, or a key given before
    (*p.mergedBy)[found->second] = p.source + 1;
    for (int c = 0; c < count && c < (int)p.map.size(); c++)
        if (p.map[c] != p.key)
            a.set(found->second, p.map[c], values[c]);
}

static void TabAnswerRow(void *context, const char *const *values, int count)
{
    AnswerPass &p = *(AnswerPass *)context;
    if (g_survey.joinKind == 2)
        TabStackRow(p, values, count);
    else
        TabJoinRow(p, values, count);
}

// Puts the rows of a source's output table that carry answer columns into the answers (in key order).
static int TabReadSourceRows(const JoinSource &source, const std::vector<TabSpcField> &columns, AnswerPass &pass)
{
    // Opened for its fields only: the rows are read by one pass below, not by the open's cursor.
    char quoted[256];
    int table = DbQuoteIdent(quoted, sizeof quoted, db_getdefkind(), source.table.c_str()) != 0
                    ? -1
                    : db_openx(source.dataFolder.c_str(), source.dataDatabase.c_str(), source.table.c_str(), -1, "", "",
                               "select * from %s where 1=0", quoted);
    if (table < 0) {
        MsgInfo("", "“%s\\%s”は、作成されていません。", source.dataFolder.c_str(), source.dataDatabase.c_str());
        return -1;
    }
    int kind = db_slotkind(table);
    std::string select, order;
    for (int n = 1; n <= db_fldcount(table); n++) {
        std::string name = db_fldname(table, n);
        for (size_t c = 0; c < columns.size(); c++) {
            if (!TabSameText(name, columns[c].name) || DbQuoteIdent(quoted, sizeof quoted, kind, name.c_str()) != 0)
                continue;
            select += (select.empty() ? "" : ",") + std::string(quoted);
            if (TabSameText(name, s_join.joinKey)) {
                pass.key = (int)c;
                pass.keyValue = (int)pass.map.size();
                order = quoted;
            }
            pass.map.push_back((int)c);
            break;
        }
    }
    int rc = 0;
    // Without the key no row of a multi-sheet join can be joined: the source adds nothing.
    bool read = !select.empty() && (g_survey.joinKind == 2 || pass.key >= 0);
    if (read && DbQuoteIdent(quoted, sizeof quoted, kind, source.table.c_str()) == 0) {
        std::string sql = "select " + select + " from " + quoted + (order.empty() ? "" : " order by " + order);
        rc = db_scanmany(table, sql.c_str(), TabAnswerRow, &pass);
    }
    db_close(table);
    return rc;
}

static int TabBuildAnswers(const std::vector<TabSpcField> &columns, JoinRows &answers)
{
    answers.clear();
    for (const TabSpcField &f : columns) {
        answers.columns.push_back(f.name);
        answers.types.push_back(DB_TEXT);
    }
    int series = -1;
    for (size_t c = 0; c < columns.size(); c++)
        if (g_survey.joinKind == 2 && columns[c].name == g_survey.trendItem)
            series = (int)c;
    std::unordered_map<std::string, size_t> written;
    std::vector<size_t> mergedBy;
    std::string lastKey;
    for (size_t i = 0; i < s_join.sources.size(); i++) {
        JoinSource &source = s_join.sources[i];
        TabReadSourceIndex(source);
        if (TabReadSourcePaper(source, "「%s」にデータベース名が設定されていません。") != 0)
            return -1;
        if (source.table.empty())
            continue;
        AnswerPass pass;
        pass.answers = &answers;
        pass.source = i;
        pass.series = series;
        pass.ident = &source.ident;
        pass.lastKey = &lastKey;
        pass.written = &written;
        pass.mergedBy = &mergedBy;
        if (TabReadSourceRows(source, columns, pass) != 0)
            return -1;
    }
    return 0;
}

// The answer table under its work name "<table>_NEW" and that name's .spc in the work folder.
static std::string TabWorkTable() { return std::string(g_survey.answerTable) + "_NEW"; }
static std::string TabSpcPath(const std::string &table) { return std::string(ScrWorkFolder()) + "\\" + table + ".spc"; }

// Drops the work table and its .spc (a run that stopped).
static void TabDropWorkTable()
{
    int conn = db_connect(g_survey.answerFolder, g_survey.answerDatabase, g_survey.answerTable, -1);
    if (conn > 0) {
        (void)TabExec(conn, "drop table if exists %s", TabWorkTable().c_str());
        db_disconn(conn);
    }
    DeleteFileA(TabSpcPath(TabWorkTable()).c_str());
}

// Creates the work table from the new .spc and fills it in one transaction. 0, or -1 after the message
// with nothing of it left.
static int TabStageAnswers(const std::vector<TabSpcField> &columns, const JoinRows &answers)
{
    std::string work = TabWorkTable();
    TabDropWorkTable();
    if (TabWriteFileWhole(TabSpcPath(work).c_str(), TabAnswerSpcOf(columns)) != 0)
        return -1;
    int rc = -1;
    int table = db_open(g_survey.answerFolder, g_survey.answerDatabase, work.c_str(), -1, "", "", "");
    if (table > 0) {
        rc = db_beginbulk(table) == 0 && TabInsertRows(table, work.c_str(), answers) == 0 ? 0 : -1;
        rc = rc == 0 ? db_commit(table) : ((void)db_rollback(table), -1);
        db_close(table);
    }
    if (rc != 0) {
        TabDropWorkTable();
        MsgInfo("", "%s\\%s.mdb [%s] を作成できません。\n元のデータはそのまま残っています。", g_survey.answerFolder,
                g_survey.answerDatabase, g_survey.answerTable);
    }
    return rc;
}

// Puts the work table in place of the answer table (drop and rename in one transaction) and its .spc in
// place of the old one. 0, or -1 after the message with the old table kept.
static int TabSwapAnswers()
{
    std::string work = TabWorkTable();
    int conn = db_connect(g_survey.answerFolder, g_survey.answerDatabase, g_survey.answerTable, -1);
    int rc = conn > 0 ? db_begintran(conn) : -1;
    if (rc == 0) {
        char quoted[256], sql[600];
        rc = DbQuoteIdent(quoted, sizeof quoted, db_slotkind(conn), g_survey.answerTable);
        snprintf(sql, sizeof sql, "alter table %%s rename to %s", quoted);
        if (rc == 0)
            rc = TabExec(conn, "drop table if exists %s", g_survey.answerTable);
        if (rc == 0)
            rc = TabExec(conn, sql, work.c_str());
        rc = rc == 0 ? db_commit(conn) : ((void)db_rollback(conn), -1);
    }
    if (conn > 0)
        db_disconn(conn);
    std::string spc = TabSpcPath(g_survey.answerTable);
    if (rc == 0 && !MoveFileExA(TabSpcPath(work).c_str(), spc.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        MsgInfo("", "“%s”をオープンできません。", spc.c_str());
        return -1;
    }
    if (rc != 0) {
        TabDropWorkTable();
        MsgInfo("", "%s\\%s.mdb [%s] を削除できません。", g_survey.answerFolder, g_survey.answerDatabase,
                g_survey.answerTable);
    }
    return rc;
}

// ---- Definition file rows ----

// Replaces 調査項目 and the rows of screen "101" in one transaction per database; 0 or -1 (rolled back).
static int TabReplaceDefinitionRows(int fieldSlot, int itemSlot, const JoinRows &items, const JoinScreen &screen)
{
    bool shared = itemSlot == fieldSlot;
    if (db_beginbulk(fieldSlot) != 0)
        return -1;
    if (!shared && db_beginbulk(itemSlot) != 0) {
        (void)db_rollback(fieldSlot);
        return -1;
    }
    int rc = TabExec(itemSlot, "delete from %s", ITEM_TABLE) == 0 && TabInsertRows(itemSlot, ITEM_TABLE, items) == 0 &&
                     TabExec(fieldSlot, "delete from %s where SCRCODE='101'", "S_SCREEN") == 0 &&
                     TabExec(fieldSlot, "delete from %s where SCRCODE='101'", "S_FIELD") == 0 &&
                     TabInsertRows(fieldSlot, "S_SCREEN", screen.screen) == 0 &&
                     TabInsertRows(fieldSlot, "S_FIELD", screen.fields) == 0
                 ? 0
                 : -1;
    if (rc == 0 && !shared)
        rc = db_commit(itemSlot);
    if (rc == 0)
        rc = db_commit(fieldSlot);
    if (rc != 0) {
        if (!shared)
            (void)db_rollback(itemSlot);
        (void)db_rollback(fieldSlot);
    }
    return rc;
}

int TabGenerateJoined(int key)
{
    (void)key;
    if (TabCheckSources() != 1)
        return -1;
    if (MsgYesNo("", "下記の「フォーマット定義ファイル」から「調査項目データ」および「回答データ」を生成します。\n\n%s",
                 s_join.sourceList.c_str()) != IDYES)
        return -1;
    // Slots shaped like the targets build the rows; nothing is written through them until every row is built.
    int fieldSlot = TabOpenScreenRows(nullptr, "S_FIELD"), screenSlot = TabOpenScreenRows(nullptr, "S_SCREEN");
    int itemSlot = db_open(g_tab.defFolder, g_tab.defDatabase, ITEM_TABLE, -1, ITEM_TABLE, ITEM_TABLE, "");
    JoinRows items, answers;
    JoinScreen screen;
    int rc = fieldSlot > 0 && screenSlot > 0 && itemSlot > 0 ? 0 : -1;
    if (rc == 0)
        rc = TabBuildItems(itemSlot, items);
    if (rc == 0)
        rc = TabBuildScreen(screenSlot, fieldSlot, screen);
    if (rc == 0)
        rc = TabBuildAnswers(screen.spc, answers);
    // The answers wait under their work name while the definition rows are replaced; only then do they
    // take the answer table's place.
    if (rc == 0)
        rc = TabStageAnswers(screen.spc, answers);
    if (rc == 0) {
        // 調査項目 shares the screen rows' file on the file kind: one connection keeps one transaction.
        bool shared = db_getdefkind() == DB_KIND_JET;
        rc = TabReplaceDefinitionRows(fieldSlot, shared ? fieldSlot : itemSlot, items, screen);
        if (rc != 0)
            TabDropWorkTable();
    }
    for (int slot : {fieldSlot, screenSlot, itemSlot})
        if (slot > 0)
            db_close(slot);
    if (rc == 0)
        rc = TabSwapAnswers();
    LstReopen();
    if (rc != 0)
        return -1;
    MsgInfo("", "「調査項目データ」および「回答データ」を生成しました。");
    return 0;
}

int TabRegenerateAnswers()
{
    if (TabCheckSources() != 1)
        return -1;
    if (MsgYesNo("", "下記の「フォーマット定義ファイル」から「回答データ」を生成します。\n\n%s",
                 s_join.sourceList.c_str()) != IDYES)
        return -1;
    std::vector<TabSpcField> columns;
    if (TabReadEntryFields(columns) != 0)
        return -1;
    if (columns.empty()) {
        MsgInfo("", "“調査項目”（質問や選択肢等）が登録されていません。");
        return -1;
    }
    JoinRows answers;
    if (TabBuildAnswers(columns, answers) != 0 || TabStageAnswers(columns, answers) != 0 || TabSwapAnswers() != 0) {
        LstReopen();
        return -1;
    }
    LstReopen();
    MsgInfo("", "「回答データ」を生成しました。");
    return 0;
}

int TabLoadKeyChoices()
{
    std::vector<JoinSource> saved = s_join.sources;
    int forms = db_openx(g_tab.defFolder, g_tab.defDatabase, "FORM_SET", DB_KIND_JET, "TESKDATA", "FORM_SET", "");
    if (forms < 0)
        return -1;
    JoinSource source;
    bool found = db_toppos(forms, "FORMCODE") == 0;
    if (found) {
        source.path = db_getstr(forms, "FORMNAME");
        TabSplitPath(source.path, source.folder, source.database);
    }
    db_close(forms);
    int items = found ? TabOpenSourceItems(source) : -1;
    if (items < 0)
        return -1;
    std::string list;
    for (int r = db_wsearch(items, "編集<>'ﾁｪｯｸ'", "\"ＯＣＲコード\",\"領域コード\""); r == 0; r = db_nread(items))
        list += (list.empty() ? "" : ",") + std::string(db_getstr(items, "領域名"));
    db_close(items);
    CtlSetListByName("KEYFIELD", list.c_str());
    return 0;
}
