// The question table of the survey being output and the page counts of its output kinds: reads 調査項目 of
// the survey database (the definition folder and database of g_tab, on the layer's default kind); owns the
// question table, the page and break counts per kind and the end page of the output being set up.
#include "tabulation/tab_question.h"
#include "common/msg.h"
#include "common/str.h"
#include "db/db.h"
#include "output/prn_wnd.h"
#include "tabulation/tab_state.h"
#include <cstdio>

static TabQuestion s_questions[TAB_QUESTIONS_MAX + 1];
static int s_questionCount;
static int s_pages[TAB_FLAG_COLUMNS + 1], s_breaks[TAB_FLAG_COLUMNS + 1];

static const char ITEM_TABLE[] = "調査項目";

const TabQuestion *TabQuestionAt(int question)
{
    return question >= 1 && question <= s_questionCount ? &s_questions[question] : nullptr;
}
int TabQuestionCount() { return s_questionCount; }
TabQuestion *TabQuestionSlot(int question)
{
    return question >= 0 && question <= TAB_QUESTIONS_MAX ? &s_questions[question] : nullptr;
}
void TabSetQuestionCount(int count) { s_questionCount = count; }

static bool TabKindWithFlags(int kind) { return kind >= 1 && kind <= TAB_FLAG_COLUMNS; }
int TabPageCount(int kind) { return TabKindWithFlags(kind) ? s_pages[kind] : 0; }
int TabBreakCount(int kind) { return TabKindWithFlags(kind) ? s_breaks[kind] : 0; }

int TabCountPages(int kind)
{
    if (!TabKindWithFlags(kind))
        return 0;
    int pages = 0, lastPrinted = 0;
    for (int q = 1; q <= s_questionCount; q++) {
        if (s_questions[q].printFlags[kind] != 0)
            continue;
        lastPrinted = q;
        if (s_questions[q].breakFlags[kind] == 1)
            pages++;
    }
    s_breaks[kind] = pages;
    if (lastPrinted && s_questions[lastPrinted].breakFlags[kind] != 1)
        pages++;
    s_pages[kind] = pages;
    return pages;
}

void TabCountAllPages()
{
    for (int kind = 1; kind <= TAB_OUTPUT_KINDS; kind++)
        (void)TabCountPages(kind);
}

// Every column the reading needs is there; else the layer's message for the first one missing.
static int TabCheckColumns(int table, int kind)
{
    char flags[2][16];
    snprintf(flags[0], sizeof flags[0], "印字%02d", kind);
    snprintf(flags[1], sizeof flags[1], "改頁%02d", kind);
    const char *columns[] = {"項目名", "質問内容", "チェック05", "チェック06", flags[0], flags[1]};
    int needed = TabKindWithFlags(kind) ? 6 : 4;
    for (int i = 0; i < needed; i++) {
        if (db_colpos(table, columns[i]) < 0) {
            MsgInfo("DATA-BASE", "フィールド“%s”は、テーブル“%s”に存在しません。", columns[i], ITEM_TABLE);
            return -1;
        }
    }
    return 0;
}

// The rows into a copy of the table, so that a failed read leaves the loaded questions whole.
static int TabReadFlags(int table, int kind, TabQuestion *questions, int *count)
{
    static TabQuestion read[TAB_QUESTIONS_MAX + 1];
    for (int q = 0; q <= TAB_QUESTIONS_MAX; q++)
        read[q] = s_questions[q];
    int n = 0;
    for (int rc = db_toppos(table, "質問コード"); rc == 0; rc = db_nread(table)) {
        const char *name = db_getstr(table, "項目名");
        if (!name[0] || n == TAB_QUESTIONS_MAX)
            break;
        TabQuestion &q = read[++n];
        StrCopy(q.name, sizeof q.name, name);
        StrCopy(q.text, sizeof q.text, db_getstr(table, "質問内容"));
        q.noNoAnswer = db_getint(table, "チェック05");
        q.baseFlag = db_getint(table, "チェック06");
        if (TabKindWithFlags(kind)) {
            q.printFlags[kind] = (unsigned char)db_getintn(table, "印字", kind);
            q.breakFlags[kind] = (unsigned char)db_getintn(table, "改頁", kind);
        }
    }
    if (n == 0)
        return -1;
    for (int q = 0; q <= TAB_QUESTIONS_MAX; q++)
        questions[q] = read[q];
    *count = n;
    return 0;
}

int TabLoadQuestionFlags(int kind)
{
    if (!g_tab.defDatabase[0])
        return -1; // no survey chosen: nothing to read, and no empty-named database made
    int table = db_openx(g_tab.defFolder, g_tab.defDatabase, ITEM_TABLE, -1, "", "", "");
    if (table < 0)
        return -1;
    int rc = TabCheckColumns(table, kind);
    if (rc == 0)
        rc = TabReadFlags(table, kind, s_questions, &s_questionCount);
    db_close(table);
    if (rc < 0 || !TabKindWithFlags(kind))
        return rc;
    PrnSetEndPage(TabCountPages(kind));
    return 0;
}
