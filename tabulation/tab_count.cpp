// The counts of a survey: loads the question table from 調査項目 (and an item's count table of the answer
// database), owns the axes, the label and code lists, the copy of the answer rows of one output run and the
// cell, group and grand sets. The answer rows are read once per run, only the columns the questions and axes
// name, and every question and category is counted from that copy.
#include "tabulation/tab_count.h"
#include "common/csv.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/fields/ctr_names.h"
#include "ocr/sheet/sht_tables.h"
#include "tabulation/tab_survey.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

static const char ITEM_TABLE[] = "調査項目";
constexpr int TAB_LABEL_FIELD = 250; // a choice label read from the list: 250 bytes
constexpr int TAB_AXIS_LIST_SIZE = 128;

static char s_labels[TAB_CHOICES_MAX + 1][TAB_LABEL_SIZE];
static char s_codeList[TAB_CHOICES_MAX + 1][TAB_CODE_SIZE];
static int s_widestLabel;
static TabAxis s_axes[3];
static char s_axisList[TAB_AXIS_LIST_SIZE];
static char s_categoryValue[3][TAB_ANSWER_SIZE];
static TabCountSet s_sets[3];
static int s_outputKind, s_noAnswerColumn, s_overColumn, s_percentSetting;

const char *TabChoiceLabel(int choice) { return choice >= 0 && choice <= TAB_CHOICES_MAX ? s_labels[choice] : ""; }
const char *TabCode(int choice) { return choice >= 0 && choice <= TAB_CHOICES_MAX ? s_codeList[choice] : ""; }
int TabWidestLabel() { return s_widestLabel; }
const TabAxis *TabAxisAt(int axis) { return axis == 1 || axis == 2 ? &s_axes[axis] : nullptr; }
const char *TabAxisChoiceList() { return s_axisList; }
const TabCountSet &TabCountSetAt(int set) { return s_sets[set >= 0 && set <= 2 ? set : 0]; }
void TabSetOutputKind(int kind) { s_outputKind = kind; }
void TabSetCountColumns(int noAnswer, int over) { s_noAnswerColumn = noAnswer, s_overColumn = over; }
void TabSetPercentSetting(int setting) { s_percentSetting = setting; }

// ---- Labels and codes ----

static int TabLabelsOf(TabQuestion &q)
{
    for (auto &label : s_labels)
        label[0] = '\0';
    int widest = 0;
    char field[TAB_LABEL_FIELD + 1];
    CsvScanner scanner; // a position of its own: callers may be scanning another list
    for (int i = 1; i <= TAB_CHOICES_MAX; i++) {
        int rc = CsvNextFieldOn(scanner, field, TAB_LABEL_FIELD, q.choices);
        if (rc == -2) {
            MsgInfo("", "選択肢の桁数が250バイトを超えました。\n%s", q.choices);
            break;
        }
        if (strlen(field) <= TAB_LABEL_SIZE - 1)
            StrCopy(s_labels[i], TAB_LABEL_SIZE, field);
        else
            StrMid(s_labels[i], field, 1, TAB_LABEL_SIZE - 1);
        widest = std::max(widest, (int)strlen(s_labels[i]));
        if (rc < 0)
            break;
    }
    q.labelWidth = widest;
    s_widestLabel = std::max(s_widestLabel, widest);
    if (g_survey.choiceWidth < 1) {
        q.labelRows = 0;
        return std::max(widest, 6);
    }
    q.labelRows = widest / g_survey.choiceWidth + (widest % g_survey.choiceWidth ? 1 : 0);
    return widest;
}

int TabLoadChoiceLabels(int question)
{
    TabQuestion *q = question >= 1 ? TabQuestionSlot(question) : nullptr;
    return q ? TabLabelsOf(*q) : 0;
}

// The codes of a question as a list; its longest code (1 for single-byte codes, 0 for none). count gets the
// number of codes in the list.
static int TabCodesOf(const TabQuestion &q, char (*list)[TAB_CODE_SIZE], int *count = nullptr)
{
    int dummy;
    int &n = count ? *count : dummy;
    n = 0;
    for (int i = 0; i <= TAB_CHOICES_MAX; i++)
        list[i][0] = '\0';
    if (!q.codes[0])
        return 0;
    if (q.codeKind == 0) {
        for (int i = 1; i <= TAB_CHOICES_MAX && q.codes[i - 1]; i++)
            list[i][0] = q.codes[i - 1], list[i][1] = '\0', n = i;
        return 1;
    }
    int longest = 0;
    CsvScanner scanner;
    for (int i = 1; i <= TAB_CHOICES_MAX; i++) {
        int rc = CsvNextFieldOn(scanner, list[i], TAB_CODE_SIZE - 1, q.codes);
        longest = std::max(longest, (int)strlen(list[i]));
        n = i;
        if (rc < 0) // a code over 50 bytes is kept by its first 50 and ends the list
            break;
    }
    return longest;
}

int TabLoadCodeList(int question)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q) {
        for (auto &code : s_codeList)
            code[0] = '\0';
        return 0;
    }
    return TabCodesOf(*q, s_codeList);
}

// Kind and count of the codes; a list past 2047 bytes or 512 choices is cut at a whole code, with a message,
// so that no count row or list is overrun.
static void TabSetCodeKind(TabQuestion &q, const char *codes)
{
    size_t size = strlen(codes);
    int commas = StrCountChar(codes, ',');
    bool cut = size > TAB_CODES_SIZE - 1 || (commas ? commas + 1 : (int)size) > TAB_CHOICES_MAX;
    if (!cut) {
        StrCopy(q.codes, sizeof q.codes, codes);
    } else if (commas == 0) {
        StrMid(q.codes, codes, 1, std::min<int>(TAB_CHOICES_MAX, TAB_CODES_SIZE - 1));
    } else {
        size_t end = 0;
        int count = 0;
        for (size_t i = 0; i <= size && count < TAB_CHOICES_MAX; i++)
            if (codes[i] == ',' || codes[i] == '\0') {
                if (i > TAB_CODES_SIZE - 1)
                    break;
                end = i, count++;
            }
        memcpy(q.codes, codes, end);
        q.codes[end] = '\0';
    }
    if (cut)
        MsgInfo("", "“%s”のカウントデータは、%dバイト・%d個を超えています。\n超えた分は集計しません。", q.name,
                TAB_CODES_SIZE - 1, TAB_CHOICES_MAX);
    commas = StrCountChar(q.codes, ',');
    // One single-byte code a choice, or a list: a text of double-byte characters is one code (a list of one).
    bool wide = false;
    for (const char *p = q.codes; *p && !wide; p++)
        wide = StrIsLead((unsigned char)*p);
    q.codeKind = commas || wide ? 1 : 0;
    q.choiceCount = commas ? commas + 1 : wide ? 1 : (int)strlen(q.codes);
}

// ---- Loading the questions ----

void TabLoadCodesFromItemTable(const char *name, std::string &codes, char *choices)
{
    int table = db_openx(g_survey.answerFolder, g_survey.answerDatabase, name, -1, "", "", "");
    if (table < 0)
        return;
    std::string codeText, labelText;
    bool any = false;
    for (int rc = db_toppos(table, "CODE"); rc == 0; rc = db_nread(table)) {
        if (any)
            codeText += ',', labelText += ',';
        codeText += db_getstr(table, "CODE");
        labelText += db_getstr(table, "DATA");
        any = true;
    }
    db_close(table);
    if (!any)
        return; // no rows: the question keeps its own values
    if (labelText.size() >= TAB_CHOICES_SIZE) {
        MsgInfo("", "選択肢は、%dバイト以内で設定してください。", TAB_CHOICES_SIZE - 1);
        return;
    }
    codes = codeText; // cut to the code limits, with a message, when the question takes them
    StrCopy(choices, TAB_CHOICES_SIZE, labelText.c_str());
}

// One row of 調査項目 into q; -1 after the message of a bad item name.
static int TabReadQuestion(int table, TabQuestion &q)
{
    const char *name = db_getstr(table, "項目名");
    if (FldCheckTableName(name, "項目名") != 0)
        return -1;
    StrCopy(q.name, sizeof q.name, name);
    StrCopy(q.text, sizeof q.text, db_getstr(table, "質問内容"));
    std::string codes = db_getstr(table, "カウントデータ");
    StrCopy(q.choices, sizeof q.choices, ShtGetSplitText(table, "選択肢").c_str());
    q.maxAnswers = db_getint(table, "最大回答数");
    q.noNoAnswer = db_getint(table, "チェック05");
    q.baseFlag = db_getint(table, "チェック06");
    if (codes == "〃") // taken over as it stood: the choices' texts are what the reading stored
        codes = q.choices;
    if (codes.empty() || !q.choices[0])
        TabLoadCodesFromItemTable(q.name, codes, q.choices);
    TabSetCodeKind(q, codes.c_str());
    for (int k = 1; k <= TAB_FLAG_COLUMNS; k++) {
        q.printFlags[k] = (unsigned char)db_getintn(table, "印字", k);
        q.breakFlags[k] = (unsigned char)db_getintn(table, "改頁", k);
    }
    q.digits = db_getint(table, "桁数");
    if (q.digits == 0)
        q.digits = 4;
    int widest = TabLabelsOf(q);
    if (widest > q.digits)
        q.digits = widest;
    if (g_survey.choiceWidth > 0)
        q.digits = g_survey.choiceWidth; // labelWidth holds the widest label
    q.loadedDigits = q.digits;
    return 0;
}

int TabLoadQuestions()
{
    s_widestLabel = 0;
    if (TabUpgradeItemTable() != 0)
        return -1;
    int table = db_openx(g_tab.defFolder, g_tab.defDatabase, ITEM_TABLE, -1, ITEM_TABLE, ITEM_TABLE, "");
    if (table < 0 || db_toppos(table, "質問コード") != 0) {
        if (table > 0)
            db_close(table);
        MsgInfo("", "“調査項目”（質問や選択肢等）が登録されていません。\n%s", TabItemsStep());
        return -1;
    }
    // Read into a copy so that a refused row leaves the loaded questions whole.
    static TabQuestion read[TAB_QUESTIONS_MAX + 1];
    int n = 0, rc = 0;
    for (int r = 0; r == 0; r = db_nread(table)) {
        if (!db_getstr(table, "項目名")[0])
            break;
        if (n == TAB_QUESTIONS_MAX) {
            MsgInfo("", "回答数（ｶｳﾝﾄ対象の項目数）が“%d”を越えています。〔調査項目〕の内容を確認してください。",
                    TAB_QUESTIONS_MAX);
            break;
        }
        read[++n] = TabQuestion{};
        if (TabReadQuestion(table, read[n]) != 0) {
            rc = -1;
            break;
        }
    }
    db_close(table);
    if (rc != 0)
        return -1;
    for (int q = 1; q <= n; q++)
        *TabQuestionSlot(q) = read[q];
    TabSetQuestionCount(n);
    TabCountAllPages();
    TabForgetAnswers();
    return 0;
}

// ---- The copy of the answer rows ----

// One column of the copy: each value it holds once, and each row as the number of its value. Answers
// repeat a few codes, so the copy stays small (fresh memory is slow to touch: a byte a row while a column
// holds at most 256 values) and a count weighs each value once by the rows that hold it. Rows lie in
// blocks that never move as the copy grows.
constexpr int TAB_ROW_BLOCK_BITS = 14;
constexpr int TAB_ROW_BLOCK = 1 << TAB_ROW_BLOCK_BITS;
constexpr size_t TAB_FEW_VALUES = 256;

struct TabAnswerColumn {
    static constexpr uint64_t LONG_KEY = 1ull << 63;
    std::vector<std::string> distinct;
    // While reading, open-addressed indexes of distinct (sizes powers of two, kept at least twice the values):
    // values of up to 7 bytes by the value packed into a number, longer ones by their bytes.
    std::vector<uint64_t> shortKeys; // 0: free
    std::vector<uint32_t> shortNumbers, index;
    size_t shortCount = 0;
    uint32_t last = UINT32_MAX;            // the previous long value (rows often repeat it)
    std::vector<std::vector<uint8_t>> few; // while distinct holds at most TAB_FEW_VALUES
    std::vector<std::vector<uint32_t>> many;

    uint32_t At(int row) const
    {
        return many.empty() ? few[row >> TAB_ROW_BLOCK_BITS][row & (TAB_ROW_BLOCK - 1)]
                            : many[row >> TAB_ROW_BLOCK_BITS][row & (TAB_ROW_BLOCK - 1)];
    }
    // Whether a known value has these bytes (values are short: a loop beats a library call).
    static bool Same(const std::string &known, const char *value, size_t length)
    {
        if (known.size() != length)
            return false;
        for (size_t i = 0; i < length; i++)
            if (known[i] != value[i])
                return false;
        return true;
    }
    // The place of a long value's entry in index: the entry holding it, or the free one where it belongs.
    size_t Slot(const char *value, size_t length) const
    {
        uint32_t h = 2166136261u;
        for (size_t i = 0; i < length; i++)
            h = (h ^ (unsigned char)value[i]) * 16777619u;
        size_t mask = index.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            uint32_t v = index[i];
            if (v == UINT32_MAX || Same(distinct[v], value, length))
                return i;
        }
    }
    size_t ShortSlot(uint64_t key) const
    {
        size_t mask = shortKeys.size() - 1;
        for (size_t i = (size_t)((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;; i = (i + 1) & mask)
            if (shortKeys[i] == key || shortKeys[i] == 0)
                return i;
    }
    uint32_t Keep(const char *value, size_t length)
    {
        uint32_t number = (uint32_t)distinct.size();
        distinct.emplace_back(value, length);
        if (distinct.size() > TAB_FEW_VALUES && many.empty())
            Widen();
        return number;
    }
    // The number of a short value: found in one probe mostly; a new value is kept.
    uint32_t NumberShort(uint64_t key, const char *value, size_t length)
    {
        if (!shortKeys.empty()) {
            size_t mask = shortKeys.size() - 1;
            const uint64_t *keys = shortKeys.data();
            for (size_t i = (size_t)((key * 0x9E3779B97F4A7C15ull) >> 40) & mask; keys[i]; i = (i + 1) & mask)
                if (keys[i] == key)
                    return shortNumbers[i];
        }
        if (shortKeys.empty() || (shortCount + 1) * 2 > shortKeys.size()) {
            std::vector<uint64_t> keys = std::move(shortKeys);
            std::vector<uint32_t> numbers = std::move(shortNumbers);
            shortKeys.assign(std::max<size_t>(64, keys.size() * 2), 0);
            shortNumbers.assign(shortKeys.size(), 0);
            for (size_t i = 0; i < keys.size(); i++)
                if (keys[i]) {
                    size_t slot = ShortSlot(keys[i]);
                    shortKeys[slot] = keys[i], shortNumbers[slot] = numbers[i];
                }
        }
        size_t slot = ShortSlot(key);
        shortKeys[slot] = key, shortNumbers[slot] = Keep(value, length), shortCount++;
        return shortNumbers[slot];
    }
    uint32_t NumberLong(const char *value, size_t length)
    {
        if (index.empty() || (distinct.size() + 1) * 2 > index.size()) {
            index.assign(std::max<size_t>(64, index.size() * 2), UINT32_MAX);
            for (uint32_t v = 0; v < distinct.size(); v++)
                if (distinct[v].size() > 7)
                    index[Slot(distinct[v].data(), distinct[v].size())] = v;
        }
        size_t slot = Slot(value, length);
        if (index[slot] == UINT32_MAX)
            index[slot] = Keep(value, length);
        return index[slot];
    }
    // A value as a number of 64 bits: of up to 7 bytes (most are), its bytes and length (read as 8 bytes, the
    // bytes past its end masked); a longer one, its number in distinct with the top bit set.
    __attribute__((always_inline)) uint64_t Key(const char *value, size_t length)
    {
        static const uint64_t masks[8] = {0,           0xff,          0xffff,          0xffffff,
                                          0xffffffffu, 0xffffffffffu, 0xffffffffffffu, 0xffffffffffffffu};
        static_assert(DB_SCAN_VALUE_READ >= 8, "a short value is read as 8 bytes");
        if (length < 8) {
            uint64_t key;
            memcpy(&key, value, sizeof key);
            return (key & masks[length]) | (uint64_t)(length + 1) << 56;
        }
        return LongKey(value, length);
    }
    uint64_t LongKey(const char *value, size_t length)
    {
        char cut[TAB_ANSWER_SIZE];
        if (length > TAB_ANSWER_SIZE - 1) { // an answer is held in 255 bytes, never half a character
            StrCopy(cut, sizeof cut, value);
            value = cut, length = strlen(cut);
        }
        if (last == UINT32_MAX || !Same(distinct[last], value, length))
            last = NumberLong(value, length);
        return LONG_KEY | last;
    }
    // Stores the values of count rows from row first on, given by their keys.
    void StoreKeys(int first, const uint64_t *keys, int count)
    {
        for (int r = 0; r < count; r++) {
            uint64_t key = keys[r];
            if (key & LONG_KEY) {
                Store(first + r, (uint32_t)key);
                continue;
            }
            char bytes[8];
            memcpy(bytes, &key, sizeof bytes);
            Store(first + r, NumberShort(key, bytes, (size_t)(key >> 56) - 1));
        }
    }
    void Store(int row, uint32_t number)
    {
        if (many.empty())
            Put(few, row, number);
        else
            Put(many, row, number);
    }
    void Widen()
    {
        for (const std::vector<uint8_t> &block : few)
            many.emplace_back(block.begin(), block.end());
        few.clear();
    }
    template <typename Cell> static void Put(std::vector<std::vector<Cell>> &blocks, int row, uint32_t number)
    {
        if ((size_t)(row >> TAB_ROW_BLOCK_BITS) == blocks.size())
            blocks.emplace_back(TAB_ROW_BLOCK);
        blocks[row >> TAB_ROW_BLOCK_BITS][row & (TAB_ROW_BLOCK - 1)] = (Cell)number;
    }
};

struct TabAnswerCopy {
    char folder[TAB_PATH_SIZE], database[TAB_PATH_SIZE], table[TAB_TABLE_SIZE];
    int state; // 0 not read, 1 read, -1 could not be read
    std::vector<std::string> columns;
    int questionColumn[TAB_QUESTIONS_MAX + 1];
    int axisColumn[3];
    std::vector<TabAnswerColumn> values; // one per column
    int rows;
    std::vector<int> all; // every row, in order
    // The rows of each category filtered so far: a table counts every question per category, and the rows
    // of a category stay the same for the run.
    std::map<std::string, std::vector<int>> filtered;
    // The rows the next count reads: all of them or a category's, never copied per question; none when
    // the last filter failed.
    const std::vector<int> *selected = nullptr;
};
static TabAnswerCopy s_answers;

void TabSetAnswerTable(const char *folder, const char *database, const char *table)
{
    StrCopy(s_answers.folder, sizeof s_answers.folder, folder);
    StrCopy(s_answers.database, sizeof s_answers.database, database);
    StrCopy(s_answers.table, sizeof s_answers.table, table);
    TabForgetAnswers();
}

void TabForgetAnswers()
{
    s_answers.state = 0;
    s_answers.columns.clear();
    s_answers.values.clear();
    s_answers.selected = nullptr;
    s_answers.all.clear();
    s_answers.filtered.clear();
    s_answers.rows = 0;
}

static int TabColumnOf(const char *name)
{
    for (size_t c = 0; c < s_answers.columns.size(); c++)
        if (s_answers.columns[c] == name)
            return (int)c;
    s_answers.columns.push_back(name);
    return (int)s_answers.columns.size() - 1;
}

// The SELECT of the columns the questions and axes name; -1 after the message of a name that cannot be one.
static int TabAnswerSelect(int kind, std::string &select)
{
    s_answers.columns.clear();
    for (int q = 1; q <= TabQuestionCount(); q++)
        s_answers.questionColumn[q] = TabColumnOf(TabQuestionAt(q)->name);
    // An axis counts only while its question is one of the survey's (the names outlive a load).
    for (int a = 1; a <= 2; a++) {
        const TabQuestion *q = TabQuestionAt(s_axes[a].question);
        s_answers.axisColumn[a] = q && strcmp(q->name, s_axes[a].name) == 0 ? TabColumnOf(s_axes[a].name) : -1;
    }
    if (s_answers.columns.empty())
        return -1;
    char quoted[128];
    for (size_t c = 0; c < s_answers.columns.size(); c++) {
        if (FldCheckTableName(s_answers.columns[c].c_str(), "項目名") != 0 ||
            DbQuoteIdent(quoted, sizeof quoted, kind, s_answers.columns[c].c_str()) != 0)
            return -1;
        select += (c ? "," : "select ") + std::string(quoted);
    }
    if (FldCheckTableName(s_answers.table, "テーブル") != 0 ||
        DbQuoteIdent(quoted, sizeof quoted, kind, s_answers.table) != 0)
        return -1;
    select += " from " + std::string(quoted);
    return 0;
}

static void TabTakeNames(void *context, const char *const *names, int count)
{
    static_cast<std::vector<std::string> *>(context)->assign(names, names + count);
}

static void TabTakeNoRow(void *, const char *const *, int) {}

// Every column named must be in the table: a missing one is reported, and nothing is counted from another.
// The table's columns are described by one statement that reads no row.
static int TabCheckAnswerColumns(int table)
{
    int kind = db_slotkind(table);
    char quoted[128];
    if (DbQuoteIdent(quoted, sizeof quoted, kind, s_answers.table) != 0)
        return -1;
    std::vector<std::string> present;
    std::string probe = "select * from " + std::string(quoted) + " where 1=0";
    if (db_scannamed(table, probe.c_str(), TabTakeNames, TabTakeNoRow, &present) != 0)
        return -1;
    for (const std::string &name : s_answers.columns) {
        std::string sought = name;
        if (kind == DB_KIND_SERVER) // a server's columns are named in upper case, as its fields are
            StrUpper(&sought[0]);
        if (std::find(present.begin(), present.end(), sought) == present.end()) {
            MsgInfo("DATA-BASE", "フィールド“%s”は、テーブル“%s”に存在しません。", name.c_str(), s_answers.table);
            return -1;
        }
    }
    return 0;
}

// Rows are kept in batches, column by column: each column's index and rows stay at hand for a batch.
constexpr int TAB_BATCH_ROWS = 256;
static std::vector<uint64_t> s_batch; // the keys of a batch, column after column
static int s_batchRows;

static void TabKeepBatch()
{
    for (size_t c = 0; c < s_answers.values.size(); c++)
        s_answers.values[c].StoreKeys(s_answers.rows, &s_batch[c * TAB_BATCH_ROWS], s_batchRows);
    s_answers.rows += s_batchRows;
    s_batchRows = 0;
}

// Appends one row of the SELECT to the copy.
static void TabKeepRow(void *context, const char *const *values, const size_t *lengths, int count)
{
    (void)context;
    int n = std::min(count, (int)s_answers.values.size());
    uint64_t *keys = &s_batch[s_batchRows];
    for (int c = 0; c < n; c++)
        keys[c * TAB_BATCH_ROWS] = s_answers.values[c].Key(values[c], lengths[c]);
    for (size_t c = n; c < s_answers.values.size(); c++) // a short row: its missing values empty
        keys[c * TAB_BATCH_ROWS] = s_answers.values[c].Key("\0\0\0\0\0\0\0", 0);
    if (++s_batchRows == TAB_BATCH_ROWS)
        TabKeepBatch();
}

// The copy read through one connection: its columns checked, then its rows.
static int TabReadAnswers()
{
    s_answers.state = -1;
    int kind = db_getdefkind();
    std::string select;
    if (TabAnswerSelect(kind, select) != 0)
        return -1;
    int table = db_connect(s_answers.folder, s_answers.database, s_answers.table, -1);
    if (table < 0)
        return -1;
    s_answers.values.assign(s_answers.columns.size(), TabAnswerColumn{});
    s_batch.assign(s_answers.columns.size() * TAB_BATCH_ROWS, 0);
    s_batchRows = 0;
    int rc = TabCheckAnswerColumns(table) == 0 ? db_scanmanysized(table, select.c_str(), TabKeepRow, nullptr) : -1;
    TabKeepBatch();
    db_disconn(table);
    if (rc != 0)
        return -1;
    for (TabAnswerColumn &column : s_answers.values)
        column.index = {}, column.shortKeys = {}, column.shortNumbers = {};
    s_batch = {};
    s_answers.state = 1;
    return 0;
}

// The copy read at its first use in a run; -1 when it cannot be read.
static int TabEnsureAnswers()
{
    if (s_answers.state == 0 && TabReadAnswers() != 0)
        TabForgetAnswers(), s_answers.state = -1;
    return s_answers.state == 1 ? 0 : -1;
}

int TabAnswerRowCount() { return TabEnsureAnswers() == 0 ? s_answers.rows : -1; }

int TabPositionAnswers(int answerTable, int axis)
{
    (void)answerTable; // the copy of the run stands for the table
    (void)axis;        // counts do not depend on the order of the rows
    if (TabEnsureAnswers() != 0)
        return -1;
    if ((int)s_answers.all.size() != s_answers.rows) {
        s_answers.all.resize(s_answers.rows);
        for (int r = 0; r < s_answers.rows; r++)
            s_answers.all[r] = r;
    }
    s_answers.selected = &s_answers.all;
    return s_answers.rows ? 0 : -1;
}

// Whether the value holds the category: a substring starting on a character, ASCII letters of either case
// alike, as the file database's LIKE compares; "%", "_" and quotes are plain characters.
static bool TabHolds(const char *value, const char *category)
{
    size_t need = strlen(category);
    for (const char *p = value; *p; p += StrIsLead((unsigned char)*p) && p[1] ? 2 : 1) {
        size_t i = 0;
        while (i < need && p[i] && tolower((unsigned char)p[i]) == tolower((unsigned char)category[i]))
            i++;
        if (i == need)
            return true;
    }
    return need == 0;
}

int TabFilterAnswers(int answerTable, const char *value1, const char *value2, int depth)
{
    (void)answerTable;
    s_answers.selected = nullptr;
    if (TabEnsureAnswers() != 0 || s_answers.axisColumn[1] < 0 || (depth == 2 && s_answers.axisColumn[2] < 0))
        return -1;
    std::string key = std::to_string(depth) + '\x1f' + std::to_string(s_answers.axisColumn[1]) + '\x1f' + value1;
    if (depth == 2)
        key += '\x1f' + std::to_string(s_answers.axisColumn[2]) + '\x1f' + value2;
    auto known = s_answers.filtered.find(key);
    if (known != s_answers.filtered.end()) {
        s_answers.selected = &known->second;
        return known->second.empty() ? -1 : 0;
    }
    // Each value is tried once; a row then holds the category when its value does.
    auto holding = [](int column, const char *category) {
        const TabAnswerColumn &values = s_answers.values[column];
        std::vector<char> holds(values.distinct.size());
        for (size_t v = 0; v < holds.size(); v++)
            holds[v] = TabHolds(values.distinct[v].c_str(), category);
        return holds;
    };
    const TabAnswerColumn &first = s_answers.values[s_answers.axisColumn[1]];
    std::vector<char> holds1 = holding(s_answers.axisColumn[1], value1), holds2;
    if (depth == 2)
        holds2 = holding(s_answers.axisColumn[2], value2);
    std::vector<int> &rows = s_answers.filtered[key];
    for (int r = 0; r < s_answers.rows; r++)
        if (holds1[first.At(r)] && (depth != 2 || holds2[s_answers.values[s_answers.axisColumn[2]].At(r)]))
            rows.push_back(r);
    s_answers.selected = &rows;
    return rows.empty() ? -1 : 0;
}

// ---- Axes ----

int TabBuildCategories(int axis, char *destination)
{
    if (axis != 1 && axis != 2)
        return -1;
    TabAxis &a = s_axes[axis];
    a.categories[0] = '\0';
    a.count = 0;
    if (!a.name[0])
        return -1;
    const TabQuestion *q = TabQuestionAt(a.question);
    std::string list;
    if (q && q->codes[0] && q->codeKind == 1) {
        list = q->codes;
    } else if (q && q->codes[0]) {
        for (const char *p = q->codes; *p; p++)
            list += (p == q->codes ? "" : ",") + std::string(1, *p);
    } else {
        if (TabEnsureAnswers() != 0 || s_answers.axisColumn[axis] < 0)
            return -1;
        std::vector<std::wstring> values;
        for (const std::string &value : s_answers.values[s_answers.axisColumn[axis]].distinct)
            values.push_back(StrToWide(value.c_str()));
        // The databases' order: by character code (UTF-8 and UTF-16 order alike).
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        for (const std::wstring &v : values) {
            if (v.empty())
                continue;
            std::string text = StrFromWide(v.c_str());
            a.width = std::max(a.width, (int)text.size());
            if (list.size() + text.size() + 1 > TAB_CODES_SIZE - 1) {
                MsgInfo("", "“%s”の分類が%dバイトを超えました。超えた分は集計しません。", a.name, TAB_CODES_SIZE - 1);
                break;
            }
            list += (list.empty() ? "" : ",") + text;
        }
    }
    StrCopy(a.categories, sizeof a.categories, list.c_str());
    a.count = a.categories[0] ? StrCountChar(a.categories, ',') + 1 : 0;
    if (destination)
        StrCopy(destination, TAB_CODES_SIZE, a.categories);
    return 0;
}

// The axis name cut to 16 bytes for the cross setting's list.
static std::string TabShortName(const char *name)
{
    char cut[17];
    StrMid(cut, name, 1, 16);
    return cut;
}

int TabFindAxes(int itemTable, int first)
{
    if (first == 1)
        for (int a = 1; a <= 2; a++)
            s_axes[a] = TabAxis{};
    char names[3][TAB_AXIS_NAME_SIZE] = {"", "", ""};
    int numbers[3] = {0, 0, 0};
    char flag1[64], flag2[64], order[64], condition[160];
    int kind = db_slotkind(itemTable);
    DbQuoteIdent(flag1, sizeof flag1, kind, "チェック01");
    DbQuoteIdent(flag2, sizeof flag2, kind, "チェック02");
    DbQuoteIdent(order, sizeof order, kind, "質問コード");
    snprintf(condition, sizeof condition, "%s=1 or %s=1", flag1, flag2);
    for (int rc = db_wsearch(itemTable, condition, order); rc == 0; rc = db_nread(itemTable)) {
        int axis = db_getint(itemTable, "チェック01") == 1 ? 1 : 2;
        StrCopy(names[axis], TAB_AXIS_NAME_SIZE, db_getstr(itemTable, "項目名"));
        numbers[axis] = atoi(db_getstr(itemTable, "質問コード"));
    }
    int result;
    if (first == 0 && strcmp(names[1], s_axes[1].name) == 0 && strcmp(names[2], s_axes[2].name) == 0) {
        result = 0;
    } else if (!names[1][0] && !names[2][0]) {
        s_axes[1] = s_axes[2] = TabAxis{};
        s_axisList[0] = '\0';
        result = 2;
    } else {
        std::string list = names[1][0] ? "単純集計," + TabShortName(names[1]) : "";
        for (int a = 1; a <= 2; a++) {
            s_axes[a] = TabAxis{};
            StrCopy(s_axes[a].name, sizeof s_axes[a].name, names[a]);
            s_axes[a].question = names[a][0] ? numbers[a] : 0;
            s_axes[a].width = (int)strlen(names[a]);
        }
        if (names[2][0])
            list += "," + TabShortName(names[1]) + "|" + TabShortName(names[2]);
        StrCopy(s_axisList, sizeof s_axisList, list.c_str());
        result = 1;
    }
    TabForgetAnswers(); // the axis columns belong to the copy
    TabBuildCategories(1, nullptr);
    TabBuildCategories(2, nullptr);
    return result;
}

int TabLoadAxes()
{
    int table = db_openx(g_tab.defFolder, g_tab.defDatabase, ITEM_TABLE, -1, ITEM_TABLE, ITEM_TABLE, "");
    if (table < 0)
        return -1;
    int rc = TabFindAxes(table, 1);
    db_close(table);
    return rc;
}

// ---- Counting ----

void TabClearCellSet() { memset(&s_sets[TAB_SET_CELL], 0, sizeof s_sets[TAB_SET_CELL]); }
void TabClearGroupSet() { memset(&s_sets[TAB_SET_GROUP], 0, sizeof s_sets[TAB_SET_GROUP]); }
void TabClearGroupQuestion(int question)
{
    if (question < 0 || question > TAB_QUESTIONS_MAX)
        return;
    TabCountSet &set = s_sets[TAB_SET_GROUP];
    memset(set.hits[question], 0, sizeof set.hits[question]);
    set.respondents[question] = set.noAnswer[question] = set.invalid[question] = 0;
}
void TabClearGrandSet() { memset(&s_sets[TAB_SET_GRAND], 0, sizeof s_sets[TAB_SET_GRAND]); }

// Hits of one answer by the question's codes into hits, weighed by the rows that hold it.
static void TabCountValue(const TabQuestion &q, const char (*codes)[TAB_CODE_SIZE], int codeCount, const char *value,
                          double rows, double *hits)
{
    if (q.codeKind == 0) {
        for (const char *v = value; *v; v++)
            for (int i = 0; i < codeCount; i++)
                if (*v == q.codes[i])
                    hits[i + 1] += rows, hits[0] += rows;
    } else if (q.maxAnswers < 2) {
        for (int m = 1; m <= codeCount; m++)
            if (strcmp(value, codes[m]) == 0)
                hits[m] += rows, hits[0] += rows;
    } else {
        bool wide = false;
        for (const char *v = value; *v && !wide; v++)
            wide = StrIsLead((unsigned char)*v);
        int length = (int)strlen(value);
        char piece[TAB_ANSWER_SIZE];
        for (int m = 1; m <= codeCount; m++) {
            int w = (int)strlen(codes[m]);
            if (w == 0)
                continue;
            for (int k = 0; k < q.maxAnswers && k * w < length; k++) {
                bool equal;
                if (wide) { // the piece never ends in half a character
                    StrMid(piece, value, 1 + k * w, w);
                    equal = strcmp(piece, codes[m]) == 0;
                } else {
                    equal = length - k * w >= w && memcmp(value + k * w, codes[m], w) == 0;
                }
                if (equal)
                    hits[m] += rows, hits[0] += rows;
            }
        }
    }
}

int TabCount(int question)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return 0;
    TabCountSet &cell = s_sets[TAB_SET_CELL];
    memset(cell.hits[question], 0, sizeof cell.hits[question]);
    cell.respondents[question] = cell.noAnswer[question] = cell.invalid[question] = 0;
    if (s_outputKind >= 1 && s_outputKind <= TAB_FLAG_COLUMNS && q->printFlags[s_outputKind] != 0)
        return 0;
    if (s_answers.state != 1)
        return 0; // no copy (its failure reported): nothing counted
    static char codes[TAB_CHOICES_MAX + 1][TAB_CODE_SIZE];
    int codeCount = 0;
    TabCodesOf(*q, codes, &codeCount);
    static double hits[TAB_CHOICES_MAX + 1];
    memset(hits, 0, sizeof hits);
    double respondents = 0, noAnswer = 0, invalid = 0;
    const TabAnswerColumn &answers = s_answers.values[s_answers.questionColumn[question]];
    static std::vector<uint32_t> tally; // rows selected per value
    tally.assign(answers.distinct.size(), 0);
    if (s_answers.selected)
        for (int r : *s_answers.selected)
            tally[answers.At(r)]++;
    for (size_t v = 0; v < tally.size(); v++) {
        if (!tally[v])
            continue;
        const char *value = answers.distinct[v].c_str();
        double rows = tally[v];
        if (!value[0] && q->noNoAnswer == 0) {
            noAnswer += rows;
            if (s_noAnswerColumn)
                hits[0] += rows, respondents += rows;
        } else if (value[0] == '*') {
            invalid += rows;
            if (s_overColumn)
                hits[0] += rows, respondents += rows;
        } else if (q->codes[0]) {
            TabCountValue(*q, codes, codeCount, value, rows, hits);
            respondents += rows;
        }
    }
    for (TabCountSet &set : s_sets) {
        for (int i = 0; i <= TAB_CHOICES_MAX; i++)
            set.hits[question][i] += hits[i];
        set.respondents[question] += respondents;
        set.noAnswer[question] += noAnswer;
        set.invalid[question] += invalid;
    }
    return 0;
}

double TabPercentBase(int set, int question)
{
    const TabCountSet &s = TabCountSetAt(set);
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return 0;
    if (s_percentSetting < 2)
        return s.respondents[question];
    if (s_percentSetting == 3 && q->baseFlag != 1)
        return s.respondents[question];
    return s.hits[question][0];
}

double TabPercent(double count, double base) { return base == 0 ? 0.0 : NumRound(count / base * 100, 1); }

int TabSkipAxisQuestion(int mode, int question)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q || (mode != 1 && mode != 2))
        return 0;
    if (s_axes[1].name[0] && strcmp(q->name, s_axes[1].name) == 0)
        return -1;
    if (mode == 2 && s_axes[2].name[0] && strcmp(q->name, s_axes[2].name) == 0)
        return -1;
    return 0;
}

void TabSetCategoryValue(int axis, const char *value)
{
    if (axis == 1 || axis == 2)
        StrCopy(s_categoryValue[axis], TAB_ANSWER_SIZE, value);
}

void TabCategoryLabel(int axis, char *destination, int size)
{
    destination[0] = '\0';
    if ((axis != 1 && axis != 2) || !s_axes[axis].question)
        return;
    TabLoadCodeList(s_axes[axis].question);
    TabLoadChoiceLabels(s_axes[axis].question);
    for (int i = 1; i <= TAB_CHOICES_MAX; i++)
        if (s_codeList[i][0] && strcmp(s_codeList[i], s_categoryValue[axis]) == 0) {
            StrCopy(destination, size, s_labels[i]);
            return;
        }
}
