// A fixture survey for the count-table output on every database kind: single-byte codes, a comma list with
// several answers, a question without a no-answer column, one without codes, the axes 性別 (axis 1) and 年代
// (axis 2, a label holding a comma), a question text with a comma; ten answers with empty and "*" values.
#pragma once
#include "common/str.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_output.h"
#include "tabulation/tab_question.h"
#include "tabulation/tab_survey.h"
#include "tests/db/db_test_util.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <string>
#include <vector>

class TabOutputTest : public DbKindTest
{
  protected:
    void SetUp() override
    {
        SetUpOwnDatabase("tab_output");
        if (IsSkipped())
            return;
        TabResetState();
        base = kind() == DB_KIND_SERVER ? "" : folder;
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, base.c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, db);
        StrCopy(g_survey.answerFolder, sizeof g_survey.answerFolder, base.c_str());
        StrCopy(g_survey.answerDatabase, sizeof g_survey.answerDatabase, db);
        StrCopy(g_survey.surveyName, sizeof g_survey.surveyName, "利用者調査");
        TabSetAnswerTable(base.c_str(), db, "ANS");
        g_prn = PrnSettings();
        g_prnWnd.startPage = 1;
    }

    // The survey: 調査項目 and the answer table ANS; the question texts set by an update.
    void Survey(bool withAnswers = true)
    {
        std::vector<TabItemRow> items(6);
        items[0] = {"Q1", "123", "はい,いいえ,不明"};
        items[1] = {"Q2", "01,02,03", "A,B,C", 3};
        items[2] = {"Q3", "12", "ある,ない"};
        items[2].check05 = 1;
        items[3] = {"Q4", "", ""};
        items[4] = {"SEX", "12", "男,女"};
        items[4].axis1 = 1;
        items[5] = {"AGE", "1,2", "若年,\"高,年\""};
        items[5].axis2 = 1;
        ASSERT_EQ(TabWriteItems(base.c_str(), db, kind(), items), 0) << DbBoxes();
        const char *texts[][2] = {{"Q1", "満足度は, いかがですか"},
                                  {"Q2", "よく使う機能（複数回答）"},
                                  {"Q3", "利用経験"},
                                  {"Q4", "自由記述"},
                                  {"SEX", "性別"},
                                  {"AGE", "年代"}};
        for (auto &t : texts)
            ASSERT_EQ(Sql(std::string("update \"調査項目\" set \"質問内容\"=") + TabSqlText(t[1]) +
                          " where \"項目名\"=" + TabSqlText(t[0])),
                      0)
                << DbBoxes();
        std::vector<std::vector<std::string>> rows = {
            {"1", "0102", "1", "x", "1", "1"}, {"2", "03", "2", "", "2", "1"},  {"1", "", "", "", "1", "2"},
            {"*", "01", "1", "", "2", "2"},    {"3", "0203", "", "", "1", "1"}, {"", "02", "2", "", "2", "2"},
            {"1", "*", "1", "", "1", "1"},     {"2", "01", "", "", "2", "1"},   {"12", "0301", "2", "", "1", "2"},
            {"1", "02", "1", "", "", "1"},
        };
        if (!withAnswers)
            rows.clear();
        ASSERT_EQ(TabWriteAnswers(base.c_str(), db, kind(), "ANS", {"Q1", "Q2", "Q3", "Q4", "SEX", "AGE"}, rows), 0)
            << DbBoxes();
        ASSERT_EQ(TabLoadQuestions(), 0) << DbBoxes();
        ASSERT_EQ(TabLoadAxes(), 1) << DbBoxes();
        RecorderClear();
    }

    // The print items, the count and percentage switch and the percentage base of the job.
    static void Settings(const char *items, const char *counts, int percent)
    {
        StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, items);
        StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, counts);
        g_prnFlags.percent = percent;
    }

    std::string base;
};
