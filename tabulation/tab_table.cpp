// The rows of a count table: the head with its question text, labels and codes, the count and percentage
// rows of a category, the group and grand rows, cell by cell through the report writer, or as CSV lines.
#include "tabulation/tab_output.h"
#include "output/rpt.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_output_int.h"
#include "tabulation/tab_survey.h"
#include <cmath>
#include <cstdio>
#include <cstring>

TabTableLayout g_tabTable;

constexpr int EXTRA_WIDTH = 6; // an extra column: 6 digits and its two blanks

bool TabItemOn(int item) { return item >= 1 && item <= 6 && g_tabTable.items[item - 1] == '1'; }

void TabCsvField(std::string &out, const char *text)
{
    if (!strpbrk(text, ",\"\r\n")) {
        out += text;
        return;
    }
    out += '"';
    for (const char *p = text; *p; p++)
        out += *p == '"' ? std::string("\"\"") : std::string(1, *p);
    out += '"';
}

static void TabCsvLineEnd() { g_tabTable.text += "\r\n"; }

static bool TabNoAnswerColumn(const TabQuestion &q) { return TabItemOn(TAB_ITEM_NOANSWER) && q.noNoAnswer != 1; }

static int TabAxisWidth(int axis) { return g_tabTable.axisWidth[axis]; }

static const char *TabAxisName(int axis)
{
    const TabAxis *a = TabAxisAt(axis);
    return a ? a->name : "";
}

// ---- Head ----

void TabWriteHeadBlanks(int mode)
{
    if (g_tabTable.csv) {
        if (mode == TAB_MODE_AXIS1)
            g_tabTable.text += ",";
        if (mode == TAB_MODE_AXES)
            for (int a = 1; a <= 2; a++)
                if (TabAxisName(a)[0])
                    g_tabTable.text += ",";
        return;
    }
    if (mode == TAB_MODE_AXIS1)
        RptPrintf(" %*s ", TabAxisWidth(1), "");
    if (mode == TAB_MODE_AXES)
        for (int a = 1; a <= 2; a++)
            if (TabAxisName(a)[0])
                RptPrintf(" %-*s ", TabAxisWidth(a), "");
    if (mode != TAB_MODE_SIMPLE)
        RptMoveRight(2);
}

void TabWriteExtraHeads(int question)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return;
    const char *heads[4] = {TabNoAnswerColumn(*q) ? "無回答" : nullptr, TabItemOn(TAB_ITEM_INVALID) ? "ｵｰﾊﾞｰ" : nullptr,
                            TabItemOn(TAB_ITEM_SUM) ? "合　計" : nullptr,
                            TabItemOn(TAB_ITEM_RESPONDENTS) ? "件　数" : nullptr};
    for (const char *head : heads) {
        if (!head)
            continue;
        if (g_tabTable.csv) {
            g_tabTable.text += ",";
            g_tabTable.text += head;
        } else if (g_survey.choiceWidth > 0) {
            RptCenterCellRows(EXTRA_WIDTH + 2, q->labelRows, " %*s ", EXTRA_WIDTH, head);
        } else {
            RptPrintf(" %*s ", EXTRA_WIDTH, head);
        }
    }
}

void TabWriteCodeRowExtras(int question)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return;
    bool csv = g_tabTable.csv;
    auto empty = [csv]() {
        if (csv)
            g_tabTable.text += ",";
        else
            RptPrintf(" %*s ", EXTRA_WIDTH, "");
    };
    if (TabNoAnswerColumn(*q))
        empty();
    if (TabItemOn(TAB_ITEM_INVALID)) {
        if (csv)
            g_tabTable.text += ",";
        else
            RptCenterCell(EXTRA_WIDTH + 2, "%s", "*");
    }
    if (TabItemOn(TAB_ITEM_SUM))
        empty();
    if (TabItemOn(TAB_ITEM_RESPONDENTS))
        empty();
}

// The width of the question text: every value column of the question.
static int TabValueWidth(const TabQuestion &q)
{
    int extras = g_tabTable.extras - (TabItemOn(TAB_ITEM_NOANSWER) && q.noNoAnswer == 1 ? 1 : 0);
    return q.choiceCount * (q.digits + 2) + extras * (EXTRA_WIDTH + 2);
}

static void TabWriteAxisNames(int mode, int rows)
{
    for (int a = 1; a <= (mode == TAB_MODE_AXES ? 2 : mode); a++) {
        if (mode == TAB_MODE_AXES && !TabAxisName(a)[0])
            continue;
        if (g_tabTable.csv) {
            TabCsvField(g_tabTable.text, TabAxisName(a));
            g_tabTable.text += ",";
        } else if (g_survey.choiceWidth > 0) {
            RptCenterCellRows(TabAxisWidth(a) + 2, rows, "%s", TabAxisName(a));
        } else {
            RptCenterCell(TabAxisWidth(a) + 2, "%s", TabAxisName(a));
        }
    }
    if (!g_tabTable.csv && mode != TAB_MODE_SIMPLE)
        RptMoveRight(2);
}

void TabWriteHead(int mode, int question)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return;
    bool csv = g_tabTable.csv;
    TabLoadChoiceLabels(question);
    TabLoadCodeList(question);
    // Line 1: the question text over the value columns.
    TabWriteHeadBlanks(mode);
    if (csv) {
        TabCsvField(g_tabTable.text, q->text);
        g_tabTable.text += ",";
        TabCsvLineEnd();
    } else {
        RptCenterCell(TabValueWidth(*q), "%s", q->text);
        RptNextRow(1);
    }
    // Line 2: the axis names and the choice labels.
    int rows = q->labelRows > 1 ? q->labelRows : 1;
    TabWriteAxisNames(mode, rows);
    for (int i = 1; i <= q->choiceCount; i++) {
        const char *label = TabChoiceLabel(i);
        if (csv) {
            if (i > 1)
                g_tabTable.text += ",";
            TabCsvField(g_tabTable.text, label);
        } else if (g_survey.choiceWidth > 0) {
            RptWrapCell(g_survey.choiceWidth, q->labelWidth, "%s", label);
        } else {
            RptCenterCell(q->digits + 2, "%s", label);
        }
    }
    TabWriteExtraHeads(question);
    if (csv)
        TabCsvLineEnd();
    else
        RptNextRow(rows);
    // Line 3: the codes, where they differ from the labels.
    if (TabItemOn(TAB_ITEM_CODES)) {
        TabWriteHeadBlanks(mode);
        for (int i = 1; i <= q->choiceCount; i++) {
            const char *code = TabCode(i);
            bool same = strcmp(code, TabChoiceLabel(i)) == 0;
            if (csv) {
                if (i > 1)
                    g_tabTable.text += ",";
                if (!same)
                    TabCsvField(g_tabTable.text, code);
            } else if (same) {
                RptPrintf("%*s", q->digits + 2, "");
            } else {
                RptCenterCell(q->digits + 2, "%s", code);
            }
        }
        TabWriteCodeRowExtras(question);
        if (csv)
            TabCsvLineEnd();
        else
            RptNextRow(1);
    }
    if (!csv)
        RptMoveDown(2);
}

// ---- Values ----

// A value as "%.0f" or "%.1f" writes it. A cross table writes tens of thousands of them, and the
// library's formatting of a real number costs ten times an integer's, so a value whose rounding is plain
// is written from integers; one at a half, or too large, is left to the library.
void TabCsvNumber(char *text, size_t size, double value, bool percent)
{
    double scaled = percent ? value * 10 : value; // within 1e-7 of ten times the value below 1e9
    double whole = floor(scaled + 0.5);
    if (value < 0 || scaled >= (percent ? 1e9 : 1e15) || fabs(scaled - floor(scaled) - 0.5) < 1e-6) {
        snprintf(text, size, percent ? "%.1f" : "%.0f", value);
        return;
    }
    long long n = (long long)whole;
    if (percent)
        snprintf(text, size, "%lld.%d", n / 10, (int)(n % 10));
    else
        snprintf(text, size, "%lld", n);
}

// One value: a choice cell (extra false) or an extra cell; percentages of the set's base; grand cells of
// zero stay empty; sumCell marks the grand percentage row's zero sum field, written as ", ".
static void TabWriteValue(double count, double base, bool percent, bool grand, bool extra, bool first, int digits,
                          bool sumCell = false)
{
    bool zero = count < 1;
    int width = extra ? EXTRA_WIDTH : digits;
    double value = percent ? TabPercent(count, base) : count;
    if (g_tabTable.csv) {
        std::string &out = g_tabTable.text;
        char text[64];
        if (!first)
            out += ",";
        if (grand && zero)
            text[0] = '\0';
        else if (zero)
            snprintf(text, sizeof text, percent ? "0.0" : "0");
        else
            TabCsvNumber(text, sizeof text, value, percent);
        out += text;
        if (grand && zero && percent && sumCell)
            out += " ";
        return;
    }
    if (grand && zero)
        RptPrintf(" %*s ", width, "");
    else if (percent)
        RptPrintf(" %*.1f ", width, zero ? 0.0 : value);
    else if (zero)
        RptPrintf(" %*d ", width, 0);
    else
        RptPrintf(" %*.0f ", width, value);
}

static void TabWriteValues(int set, int question, bool percent)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return;
    const TabCountSet &s = TabCountSetAt(set);
    bool grand = set == TAB_SET_GRAND;
    double base = TabPercentBase(set, question);
    for (int i = 1; i <= q->choiceCount && i <= TAB_CHOICES_MAX; i++)
        TabWriteValue(s.hits[question][i], base, percent, grand, false, i == 1, q->digits);
    bool first = q->choiceCount < 1;
    if (TabNoAnswerColumn(*q))
        TabWriteValue(s.noAnswer[question], base, percent, grand, true, first, 0), first = false;
    if (TabItemOn(TAB_ITEM_INVALID))
        TabWriteValue(s.invalid[question], base, percent, grand, true, first, 0), first = false;
    if (TabItemOn(TAB_ITEM_SUM))
        TabWriteValue(s.hits[question][0], base, percent, grand, true, first, 0, true), first = false;
    if (TabItemOn(TAB_ITEM_RESPONDENTS)) {
        if (!percent) {
            TabWriteValue(s.respondents[question], base, false, grand, true, first, 0);
        } else if (g_tabTable.csv) {
            g_tabTable.text += first ? "" : ",";
            if (grand)
                g_tabTable.text += " ";
        } else {
            RptPrintf(" %*s ", EXTRA_WIDTH, "");
        }
    }
}

void TabWriteCellCounts(int question) { TabWriteValues(TAB_SET_CELL, question, false); }
void TabWriteCellPercents(int question) { TabWriteValues(TAB_SET_CELL, question, true); }
void TabWriteGroupCounts(int question) { TabWriteValues(TAB_SET_GROUP, question, false); }
void TabWriteGroupPercents(int question) { TabWriteValues(TAB_SET_GROUP, question, true); }
void TabWriteGrandCounts(int question) { TabWriteValues(TAB_SET_GRAND, question, false); }
void TabWriteGrandPercents(int question) { TabWriteValues(TAB_SET_GRAND, question, true); }

// ---- Rows ----

// A label cell of an axis column, or an empty one, followed in print by the gap after the label columns
// when gap is set.
static void TabLabelCell(int axis, const char *text, bool centred)
{
    if (g_tabTable.csv) {
        TabCsvField(g_tabTable.text, text);
        g_tabTable.text += ",";
    } else if (centred) {
        RptCenterCell(TabAxisWidth(axis) + 2, "%s", text);
    } else {
        RptPrintf(" %-*s ", TabAxisWidth(axis), text);
    }
}

static void TabLabelGap(int mode)
{
    if (!g_tabTable.csv && mode != TAB_MODE_SIMPLE)
        RptMoveRight(2);
}

static void TabRowEnd()
{
    if (g_tabTable.csv) {
        TabCsvLineEnd();
        return;
    }
    RptMoveRight(2);
    RptNextRow(1);
    RptSetFrameStyle(1);
}

// The category label of an axis as the driver set its value.
static const std::string &TabLabelOf(int axis) { return g_tabTable.label[axis]; }

void TabWriteRow(int mode, int question, int category, int display)
{
    (void)category;
    if (!g_tabTable.csv)
        RptSetFrameStyle(display == 2 ? 3 : 1);
    if (mode == TAB_MODE_AXIS1) {
        TabLabelCell(1, TabLabelOf(1).c_str(), true);
    } else if (mode == TAB_MODE_AXES) {
        if (g_tabTable.csv)
            TabLabelCell(1, g_tabTable.axisLabel ? TabLabelOf(1).c_str() : "", false);
        else
            TabLabelCell(1, "", false); // the driver drew the axis-1 label over the group
        TabLabelCell(2, TabLabelOf(2).c_str(), true);
    }
    TabLabelGap(mode);
    const TabQuestion *q = TabQuestionAt(question);
    if (q && q->codes[0]) {
        if (display == 1)
            TabWriteCellPercents(question);
        else
            TabWriteCellCounts(question);
    }
    TabRowEnd();
}

void TabWritePercentRow(int mode, int question, int category)
{
    bool csv = g_tabTable.csv;
    if (!csv)
        RptSetFrameStyle(4);
    if (mode == TAB_MODE_AXIS1) {
        TabLabelCell(1, "％", true);
    } else if (mode == TAB_MODE_AXES) {
        if (category == 1)
            TabLabelCell(1, "％", true);
        else if (csv)
            g_tabTable.text += ",";
        else
            RptPrintf("%*s", TabAxisWidth(1) + 2, "");
        TabLabelCell(2, "", true);
    }
    TabLabelGap(mode);
    TabWriteCellPercents(question);
    TabRowEnd();
}

// The first cells of a group or grand row: its name in the axis-1 column and, by both axes, an empty axis-2
// cell.
static void TabTotalLabels(int mode, const char *name, bool percent)
{
    TabLabelCell(1, name, true);
    if (mode == TAB_MODE_AXES)
        TabLabelCell(2, "", percent);
    TabLabelGap(mode);
}

void TabWriteGroupRow(int mode, int question, int display)
{
    if (!g_tabTable.csv) {
        RptSetFrameStyle(display == 2 ? 3 : 1);
        if (mode == TAB_MODE_AXIS1)
            RptMoveDown(2);
    }
    TabTotalLabels(mode, mode == TAB_MODE_AXES ? "小計" : "合計", false);
    if (display == 1)
        TabWriteGroupPercents(question);
    else
        TabWriteGroupCounts(question);
    TabRowEnd();
}

void TabWriteGroupPercentRow(int mode, int question)
{
    if (!g_tabTable.csv)
        RptSetFrameStyle(4);
    TabTotalLabels(mode, "％", true);
    TabWriteGroupPercents(question);
    TabRowEnd();
}

// The grand rows of one question, or with question 0 or below of every printed question with codes.
static void TabEachGrandQuestion(int question, void (*write)(int))
{
    if (question > 0) {
        write(question);
        return;
    }
    for (int q = 1; q <= TabQuestionCount(); q++) {
        const TabQuestion *entry = TabQuestionAt(q);
        if (entry->codes[0] && entry->printFlags[TabLastOutput().kind] == 0 &&
            TabSkipAxisQuestion(TAB_MODE_AXES, q) == 0)
            write(q);
    }
}

void TabWriteGrandRow(int mode, int question, int display)
{
    if (!g_tabTable.csv)
        RptSetFrameStyle(display == 2 ? 3 : 1);
    TabTotalLabels(mode, "合計", false);
    TabEachGrandQuestion(question, display == 1 ? TabWriteGrandPercents : TabWriteGrandCounts);
    TabRowEnd();
}

void TabWriteGrandPercentRow(int mode, int question)
{
    if (!g_tabTable.csv)
        RptSetFrameStyle(4);
    TabTotalLabels(mode, "％", true);
    TabEachGrandQuestion(question, TabWriteGrandPercents);
    TabRowEnd();
}
