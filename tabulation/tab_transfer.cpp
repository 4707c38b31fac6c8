// The transfer of survey items into 調査項目 (the table of the "KOMK-INP" list): reads the transfer source of
// the main window (TESK_FLD rows of the sheet, or the label table) and TESK_IDX; writes 調査項目 rows.
#include "tabulation/tab_transfer.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "ocr/sheet/sht_tables.h"
#include "tabulation/tab_survey.h"
#include <cstdio>
#include <cstring>
#include <string>

// The codes given to the fields of an overlay list, one single-byte character each.
static const char CODE_ALPHABET[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                    "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
constexpr int CODE_ALPHABET_SIZE = sizeof CODE_ALPHABET - 1;
static_assert(CODE_ALPHABET_SIZE == 108, "one code per overlay field");
constexpr int TAB_OVERLAY_FIELD = 255;

static bool TabEndsWith(const std::string &text, const char *tail)
{
    size_t n = strlen(tail);
    if (text.size() < n || text.compare(text.size() - n, n, tail) != 0)
        return false;
    // The tail must start on a character of the text, not on a trail byte.
    return StrByteKind(text.c_str(), (int)(text.size() - n + 1)) != 2;
}

void TabCleanQuestionText(char *text)
{
    std::string out;
    for (const char *p = text; *p;) {
        if (StrIsLead((unsigned char)*p) && p[1]) {
            out.append(p, 2);
            p += 2;
        } else if (*p == '|') {
            p++;
            while (*p == ' ' || strncmp(p, "　", 2) == 0)
                p += *p == ' ' ? 1 : 2;
        } else {
            out += *p++;
        }
    }
    size_t fill = strlen(g_survey.fillText);
    bool oneChar = fill == 1 || (fill == 2 && StrIsLead((unsigned char)g_survey.fillText[0]));
    if (g_survey.fillFlag == 1 && oneChar)
        while (TabEndsWith(out, g_survey.fillText))
            out.erase(out.size() - fill);
    strcpy(text, out.c_str()); // never longer than the text it came from
}

void TabSetChoiceColumns(int itemTable, const char *choices) { ShtSetSplitText(itemTable, "選択肢", choices); }

// Removes every single-byte "^" (a trail byte of the same value stays).
static std::string TabWithoutCarets(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (StrIsLead((unsigned char)text[i]) && i + 1 < text.size())
            out += text[i++];
        else if (text[i] == '^')
            continue;
        out += text[i];
    }
    return out;
}

// Background "Ｍ": one choice per character of the overlay text, commas between characters.
static std::string TabCommaEachChar(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (!out.empty())
            out += ',';
        out += text[i];
        if (StrIsLead((unsigned char)text[i]) && i + 1 < text.size())
            out += text[++i];
    }
    return out;
}

// An overlay list: a code character and the field per field not starting with "^". -1 after the message of a
// field over 255 bytes or of more fields than codes.
static int TabOverlayChoices(const std::string &overlay, std::string &codes, std::string &choices)
{
    if (StrCountChar(overlay.c_str(), ',') + 1 > CODE_ALPHABET_SIZE) {
        MsgInfo("", "「選択肢」が%d個を超えるため、転送できません。\n%s", CODE_ALPHABET_SIZE, overlay.c_str());
        return -1;
    }
    CsvScanner scanner;
    char field[TAB_OVERLAY_FIELD + 1];
    for (int i = 0;; i++) {
        int rc = CsvNextFieldOn(scanner, field, TAB_OVERLAY_FIELD, overlay.c_str());
        if (rc == -2) {
            MsgInfo("", "下記のような“255”バイトを超える「選択肢」は転送できません。\n%s", field);
            return -1;
        }
        if (field[0] != '^') {
            if (!choices.empty())
                choices += ',';
            codes += CODE_ALPHABET[i];
            choices += field;
        }
        if (rc < 0)
            return 0;
    }
}

// Count data of a conversion text, as the reading stores a mark: one character a choice ("^" a hidden
// choice, removed), or per field of a comma list its value of a "code=value" pair or the field itself
// (a "^" field, a hidden choice, left out).
static std::string TabConversionCodes(const std::string &conversion)
{
    if (!StrHasChar(conversion.c_str(), ','))
        return StrHasChar(conversion.c_str(), '=') ? TabConversionCodes(conversion + ",")
                                                   : TabWithoutCarets(conversion);
    std::string codes;
    CsvScanner scanner;
    char field[TAB_OVERLAY_FIELD + 1], name[TAB_OVERLAY_FIELD + 1], value[TAB_OVERLAY_FIELD + 1];
    bool first = true;
    for (int rc = 1; rc > 0;) {
        rc = CsvNextFieldOn(scanner, field, TAB_OVERLAY_FIELD, conversion.c_str());
        if (!field[0] || strcmp(field, "^") == 0)
            continue;
        const char *code = field;
        if (StrHasChar(field, '=')) {
            StrSplitNameValue(field, name, sizeof name, value, sizeof value);
            code = value;
        }
        codes += (first ? "" : ",") + std::string(code);
        first = false;
    }
    return codes;
}

// Count data and choices of "〃" (the choice's text taken): the choices' texts, or the characters of choices
// printed one character a box, as the reading stores them.
static int TabChoiceTextCodes(const std::string &overlay, int boxes, std::string &codes, std::string &choices)
{
    if (!StrHasChar(overlay.c_str(), ',') && (int)overlay.size() == boxes) {
        codes = TabWithoutCarets(overlay);
        choices = TabCommaEachChar(codes);
        return 0;
    }
    std::string alphabetCodes;
    if (TabOverlayChoices(overlay, alphabetCodes, choices) != 0)
        return -1;
    codes = choices;
    return 0;
}

// Count data and choices of a check item; -1 after a message.
static int TabCheckItemCodes(int source, int index, const std::string &overlayText, const std::string &conversionText,
                             std::string &codes, std::string &choices, std::string &question)
{
    std::string overlay = overlayText, conversion = conversionText;
    if (strcmp(db_getstr(source, "背景色"), "Ｍ") == 0) {
        if (index >= 0) {
            char text[300];
            snprintf(text, sizeof text, "%s%02d", db_getstr(source, "タイトル"), index);
            question = text;
        }
        overlay = TabWithoutCarets(overlay);
        conversion = TabWithoutCarets(conversion);
        choices = TabCommaEachChar(overlay);
        codes = conversion.empty() ? overlay : conversion;
        if (db_getint(source, "少数部桁数") > 1 && strlen(db_getstr(source, "タイプ")) == 2)
            codes.clear(), choices.clear();
        return 0;
    }
    int boxes = db_getint(source, "文字数");
    if (conversion == "〃")
        return TabChoiceTextCodes(overlay, boxes, codes, choices);
    if (!conversion.empty()) {
        choices = overlay;
        codes = TabConversionCodes(conversion);
        return 0;
    }
    if (overlay.empty()) {
        codes.assign(CODE_ALPHABET, boxes < 0 ? 0 : boxes > CODE_ALPHABET_SIZE ? CODE_ALPHABET_SIZE : boxes);
        return 0;
    }
    if (!StrHasChar(overlay.c_str(), ',') && (int)overlay.size() == boxes) {
        // Choices printed one character a box: the reading stores those characters.
        codes = TabWithoutCarets(overlay);
        choices = TabCommaEachChar(codes);
        return 0;
    }
    return TabOverlayChoices(overlay, codes, choices);
}

int TabFillItemFromSheet(int itemTable, int index)
{
    int source = g_survey.transferSource;
    char name[64];
    if (index >= 0)
        snprintf(name, sizeof name, "%s%02d", db_getstr(source, "領域名"), index);
    else
        StrCopy(name, sizeof name, db_getstr(source, "領域名"));
    if (FldCheckTableName(name, "項目名") != 0 || strlen(name) > 30)
        return -1;
    int chars = db_getint(source, "文字数"), decimals = db_getint(source, "少数部桁数");
    char title[TAB_SURVEY_NAME_SIZE];
    StrCopy(title, sizeof title, db_getstr(source, "タイトル"));
    StrTrimRightWide(title);
    TabCleanQuestionText(title);
    std::string question = title, codes, choices;
    std::string overlay = ShtGetSplitText(source, "重ね文字"), conversion = ShtGetSplitText(source, "変換条件");
    bool check = strcmp(db_getstr(source, "編集"), "ﾁｪｯｸ") == 0;
    if (check && TabCheckItemCodes(source, index, overlay, conversion, codes, choices, question) != 0)
        return -1;
    if (codes.size() > 255) {
        MsgInfo("", "“%s”のカウントデータが255バイトを超えるため、転送できません。", name);
        return -1;
    }
    db_clear(itemTable);
    TabSetChoiceColumns(itemTable, choices.c_str());
    db_setstr(itemTable, "質問コード", g_survey.counter);
    db_setstr(itemTable, "項目名", name);
    db_setstr(itemTable, "カウントデータ", codes.c_str());
    db_setstr(itemTable, "質問内容", question.c_str());
    db_setint(itemTable, "最大回答数", decimals);
    db_setint(itemTable, "桁数", 20);
    db_setint(itemTable, "最大件数", check ? decimals : chars);
    return 0;
}

int TabAddItemFromSheet(int itemTable, int index)
{
    if (TabFillItemFromSheet(itemTable, index) != 0 || db_write(itemTable) != 0)
        return -1;
    StrIncDigits(g_survey.counter);
    return 0;
}

// A text item: 有効文字種 of 10 characters with a character other than "0" at positions 3 to 9.
static bool TabIsTextItem(const char *kinds)
{
    if (strlen(kinds) != 10)
        return false;
    for (int i = 3; i <= 9; i++)
        if (kinds[i] != '0')
            return true;
    return false;
}

bool TabSkipSourceRow(int source)
{
    return db_getstr(source, "領域コード")[0] == 'T' || strcmp(db_getstr(source, "編集"), "BMAP") == 0 ||
           (g_survey.indexItem[0] && strcmp(db_getstr(source, "領域名"), g_survey.indexItem) == 0) ||
           TabIsTextItem(db_getstr(source, "有効文字種"));
}

// Asks before the rows of 調査項目 are replaced and deletes them; 0, or -1 when refused or failed.
static int TabReplaceItems(int itemTable)
{
    char quoted[64], sql[128];
    DbQuoteIdent(quoted, sizeof quoted, db_slotkind(itemTable), "調査項目");
    snprintf(sql, sizeof sql, "select count(*) from %s", quoted);
    long count = 0;
    if (db_toppos(itemTable, "\"質問コード\"") == 0)
        count = db_count(itemTable);
    if (count == 0)
        return 0;
    if (MsgYesNo("", "%ld 件のデータが既に登録されています。\n登録データを全て削除して入力を行いますか？", count) !=
        IDYES)
        return -1;
    snprintf(sql, sizeof sql, "delete from %s", quoted);
    return db_exec(itemTable, sql) == 0 ? 0 : -1;
}

// The sheet's index item: 項目名 of its first TESK_IDX row, empty without one.
static void TabReadIndexItem()
{
    g_survey.indexItem[0] = '\0';
    char condition[128];
    if (DbKeyCondition(condition, sizeof condition, DB_KIND_JET, "ＯＣＲコード", g_tab.sheetCode) != 0)
        return;
    int index = db_openx(g_tab.defFolder, g_tab.defDatabase, "TESK_IDX", DB_KIND_JET, "TESKDATA", "TESK_IDX",
                         "select * from TESK_IDX where %s", condition);
    if (index < 0)
        return;
    if (db_toppos(index, "\"ＩＤＸコード\"") == 0)
        StrCopy(g_survey.indexItem, sizeof g_survey.indexItem, db_getstr(index, "項目名"));
    db_close(index);
}

int TabTransferSheetRows(int itemTable)
{
    int source = g_survey.transferSource;
    if (MsgYesNo("", "〔シート設計〕で定義されている内容を転送入力します。") != IDYES)
        return -1;
    if (source < 0 || db_toppos(source, "\"ＯＣＲコード\",\"領域コード\"") != 0) {
        MsgInfo("", "ＯＣＲシートのフォーマットは定義されていません。");
        return -1;
    }
    if (TabReplaceItems(itemTable) != 0)
        return -1;
    TabReadIndexItem();
    StrCopy(g_survey.counter, sizeof g_survey.counter, "001");
    int written = 0, rc = 0;
    for (int r = db_toppos(source, "\"ＯＣＲコード\",\"領域コード\""); r == 0 && rc == 0; r = db_nread(source)) {
        if (TabSkipSourceRow(source))
            continue;
        int start = db_getint(source, "配列開始"), count = db_getint(source, "配列個数");
        if (start < 0 || count < 1) {
            rc = TabAddItemFromSheet(itemTable, -1);
            written += rc == 0;
            continue;
        }
        for (int i = start; i < start + count && rc == 0; i++) {
            rc = TabAddItemFromSheet(itemTable, i);
            written += rc == 0;
        }
        rc = 0; // a failed element ends that item's elements only
    }
    MsgInfo("", "%d件の質問項目を転送入力しました。\n集計対象外の質問項目は、画面上部の[×]のボタンで削除してください。",
            written);
    return 0;
}

int TabTransferSheetItems(int key)
{
    int itemTable = LstTableByKey(key);
    if (itemTable < 0)
        return -1;
    if (TabTransferSheetRows(itemTable) != 0)
        return -1;
    LstReopen();
    return 0;
}

int TabTransferLabelItems(int key)
{
    int itemTable = LstTableByKey(key), source = g_survey.transferSource;
    if (itemTable < 0 || MsgYesNo("", "〔シート設計〕で定義されている内容を転送入力します。") != IDYES)
        return -1;
    if (source < 0)
        return TabTellNoLabelTable();
    if (db_toppos(source, "\"項目番号\"") != 0) {
        MsgInfo("", "ラベルの表“%s”に、集計する行（カウントが 0 の行）がありません。", g_survey.answerTable);
        return -1;
    }
    if (TabReplaceItems(itemTable) != 0)
        return -1;
    StrCopy(g_survey.counter, sizeof g_survey.counter, "001");
    int written = 0;
    for (int r = db_toppos(source, "\"項目番号\""); r == 0; r = db_nread(source)) {
        const char *name = db_getstr(source, "項目名");
        if (FldCheckTableName(name, "項目名") != 0)
            return -1;
        db_clear(itemTable);
        db_setstr(itemTable, "質問コード", g_survey.counter);
        db_setstr(itemTable, "項目名", name);
        db_setint(itemTable, "最大回答数", 1);
        db_setint(itemTable, "桁数", 12);
        if (db_write(itemTable) != 0)
            return -1;
        StrIncDigits(g_survey.counter);
        written++;
    }
    LstReopen();
    MsgInfo("", "%d件の質問項目を転送入力しました。\n集計対象外の質問項目は、画面上部の[×]のボタンで削除してください。",
            written);
    return 0;
}
