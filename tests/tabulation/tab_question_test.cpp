// The question flags of a survey read from 調査項目 on every database kind: texts and flags by question code,
// the pages of an output kind and the end page they give, and reads that fail (no row, a missing column)
// leaving the questions and the end page as they were.
#include "common/str.h"
#include "tabulation/tab_question.h"
#include "tabulation/tab_state.h"
#include "tests/db/db_test_util.h"
#include "tests/tabulation/tab_question_fixture.h"
#include "output/prn_wnd.h"

class TabQuestionTest : public DbKindTest
{
  protected:
    void SetUp() override
    {
        SetUpOwnDatabase("tab_question");
        if (IsSkipped())
            return;
        TabResetState();
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, kind() == DB_KIND_SERVER ? "" : folder.c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, db);
        PrnSetEndPage(0);
    }
    void Write(const std::vector<TabQuestionRow> &rows, int flagColumns = 14)
    {
        ASSERT_EQ(TabWriteQuestionTable(g_tab.defFolder, db, kind(), rows, flagColumns), 0) << DbBoxes();
        RecorderClear();
    }
};

// Rows out of code order; kind 4 prints 001, 002 and 004 with a break after 002; kind 13 breaks after each.
static const std::vector<TabQuestionRow> SURVEY = {
    {"002", "Q2", "性別は", 0, 1, "0000000000000", "0001000000001"},
    {"001", "Q1", "年齢は", 1, 0, "0000000000000", "0000000000001"},
    {"004", "Q4", "満足度は", 0, 0, "0000000000000", "0000000000001"},
    {"003", "Q3", "職業は", 0, 0, "0001000000000", "0001000000001"},
};

TEST_P(TabQuestionTest, FlagsOfAKindGiveItsPagesAndTheEndPage)
{
    Write(SURVEY);
    ASSERT_EQ(TabLoadQuestionFlags(4), 0) << DbBoxes();
    ASSERT_EQ(TabQuestionCount(), 4);
    const char *names[] = {"Q1", "Q2", "Q3", "Q4"};
    for (int q = 1; q <= 4; q++)
        EXPECT_STREQ(TabQuestionAt(q)->name, names[q - 1]);
    EXPECT_STREQ(TabQuestionAt(2)->text, "性別は");
    EXPECT_EQ(TabQuestionAt(1)->noNoAnswer, 1);
    EXPECT_EQ(TabQuestionAt(2)->baseFlag, 1);
    EXPECT_EQ(TabQuestionAt(3)->printFlags[4], 1);
    // Q2 breaks; Q3 is not printed; Q4, the last printed, has no break: one more page.
    EXPECT_EQ(TabPageCount(4), 2);
    EXPECT_EQ(TabBreakCount(4), 1);
    EXPECT_EQ(PrnEndPage(), 2);

    // The thirteenth column (a radar graph's fourth layout): a break after every printed question.
    ASSERT_EQ(TabLoadQuestionFlags(13), 0) << DbBoxes();
    EXPECT_EQ(PrnEndPage(), 4);
    // A kind without printed questions has no page; the texts alone leave the end page.
    Write({{"001", "Q1", "年齢は", 0, 0, "1", "1"}, {"002", "", "", 0, 0, "", ""}, {"003", "Q3", "", 0, 0, "", "1"}});
    ASSERT_EQ(TabLoadQuestionFlags(1), 0);
    EXPECT_EQ(TabQuestionCount(), 1); // an empty item name ends the questions
    EXPECT_EQ(PrnEndPage(), 0);
    PrnSetEndPage(7);
    ASSERT_EQ(TabLoadQuestionFlags(-1), 0);
    EXPECT_EQ(PrnEndPage(), 7);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(TabQuestionTest, AReadThatFailsChangesNothing)
{
    Write(SURVEY);
    ASSERT_EQ(TabLoadQuestionFlags(4), 0) << DbBoxes();
    Write({});
    EXPECT_EQ(TabLoadQuestionFlags(5), -1); // no row
    g_tab.defDatabase[0] = '\0';
    EXPECT_EQ(TabLoadQuestionFlags(4), -1); // no survey chosen
    StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, db);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();

    // A table of the old layout, without the flags of kinds 11 to 14.
    Write({{"001", "X1", "別の質問", 0, 0, "", ""}}, 10);
    EXPECT_EQ(TabLoadQuestionFlags(12), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "フィールド“印字12”は、テーブル“調査項目”に存在しません。");
    EXPECT_EQ(TabQuestionCount(), 4);
    EXPECT_STREQ(TabQuestionAt(1)->name, "Q1");
    EXPECT_EQ(PrnEndPage(), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TabQuestionTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
