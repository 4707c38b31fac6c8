// Each graph kind drawn on a fixture survey counted on every database kind, read back from the metafile that
// stands in for the printer (shapes and texts emitted), and a pie rendered into a page bitmap and checked by
// its pixels.
#include "common/str.h"
#include "db/db.h"
#include "framework/paint/drw.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "tabulation/gra.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"
#include "tests/db/db_test_util.h"
#include "tests/output/emf_records.h"
#include "tests/tabulation/gra_fixture.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

class GraDrawTest : public DbKindTest
{
  protected:
    GraSurvey survey;
    void SetUp() override
    {
        DbTest::SetUp();
        if (kind() == DB_KIND_SERVER) {
            if (!UseServer())
                GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
            db = "tab_graph_draw";
            RecorderScriptAnswer(IDYES); // the first test creates the database
        }
        ASSERT_TRUE(survey.Write(folder, db, kind())) << DbBoxes();
        RecorderClear();
    }
    void TearDown() override
    {
        survey.Close();
        DbKindTest::TearDown();
    }
    static int Count(const std::vector<EmfRecord> &records, std::initializer_list<DWORD> types)
    {
        int n = 0;
        for (const EmfRecord &r : records)
            n += std::find(types.begin(), types.end(), r.type) != types.end();
        return n;
    }
    static int Texts(const std::vector<EmfRecord> &records, const std::string &text)
    {
        int n = 0;
        for (const EmfRecord &r : records)
            n += r.type == EMR_EXTTEXTOUTW && r.text == text;
        return n;
    }
};

TEST_P(GraDrawTest, BarRowsKeepTheirTextsAndSkipTheAxisQuestionByNumber)
{
    GraSurvey::Layout(26);
    survey.Count(1);
    auto records = survey.Print([] { GraBarQuestion(0, 1, 0); });
    EXPECT_EQ(Texts(records, " 問1 満足度"), 1);
    for (const char *label : {"はい", "いいえ", "不明"})
        EXPECT_EQ(Texts(records, label), 1) << label;
    EXPECT_EQ(Texts(records, " 50.0 ％"), 2);
    EXPECT_EQ(Texts(records, " 0.0 ％"), 1); // no bar, its percentage all the same
    EXPECT_EQ(Count(records, {EMR_RECTANGLE}), 2);

    // By category: the category label beside the first bar; question 3 drawn although the axis is "問3".
    survey.CountCategory(3, "1");
    records = survey.Print([] { GraBarQuestion(1, 3, 1); });
    EXPECT_EQ(Texts(records, "男"), 1);
    EXPECT_EQ(Count(records, {EMR_RECTANGLE}), 20); // the choices answered in that category
    survey.CountCategory(4, "1");
    records = survey.Print([] { EXPECT_EQ(GraBarQuestion(1, 4, 1), 0); });
    EXPECT_EQ(Count(records, {EMR_RECTANGLE, EMR_EXTTEXTOUTW}), 0); // the axis question itself
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(GraDrawTest, BandsDrawThirtySegmentsAndTellOnceWhenThereAreMore)
{
    GraSurvey::Layout(27);
    survey.Count(3);
    auto records = survey.Print([] { GraBandQuestion(3, 0); });
    ASSERT_EQ(RecorderBoxes().size(), 1u) << DbBoxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "選択肢の数が最大数(30)を超えました。");
    EXPECT_EQ(Count(records, {EMR_RECTANGLE}), 30 + 30); // the legend's squares and the segments
    EXPECT_EQ(Texts(records, "L30"), 1);
    EXPECT_EQ(Texts(records, "L31"), 0);
    RecorderClear();

    survey.Count(1);
    records = survey.Print([] { GraBandQuestion(1, 0); });
    EXPECT_EQ(Count(records, {EMR_RECTANGLE}), 3 + 2); // no segment of 0 %
    EXPECT_EQ(Texts(records, "50.0%"), 2);
    EXPECT_EQ(Texts(records, "問1 満足度"), 1);
    EXPECT_EQ(EmfLines(records).size(), 4u + 10u); // the box and its ticks

    // By category: one legend, a row per category, one box and scale after the last.
    records = survey.Print([this] {
        survey.CountCategory(1, "1");
        GraBandQuestion(1, 1);
        survey.CountCategory(1, "2");
        GraBandQuestion(1, 2);
        GraBandScale();
    });
    EXPECT_EQ(Texts(records, "男"), 1);
    EXPECT_EQ(Texts(records, "女"), 1);
    EXPECT_EQ(Texts(records, "はい"), 1);
    EXPECT_EQ(EmfLines(records).size(), 4u + 10u);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(GraDrawTest, PiesDrawTheirSlicesLabelsAndLegend)
{
    GraSurvey::Layout(28);
    survey.Count(2);
    auto records = survey.Print([] {
        g_graLayout.graphCount = 1;
        EXPECT_EQ(GraPieQuestion(2, 0), 0);
    });
    EXPECT_EQ(Count(records, {EMR_PIE}), 3); // D has no answer
    for (const char *label : {"45.0%", "5.0%", "50.0%", "A", "B", "C", "D", "問2 ･地域､年代"})
        EXPECT_EQ(Texts(records, label), 1) << label;
    EXPECT_EQ(g_graLayout.nextX, 26 * 5 + 60 * 4 + 2 * 115); // the next pie beside this one

    // 130 equal slices: 128 drawn; no answers at all: the title and legend, no slices.
    static GraValues many;
    many.count = 130;
    for (int i = 1; i <= 130; i++) {
        many.percent[i] = 100.0 / 130;
        many.value[i] = 1;
        snprintf(many.label[i], sizeof many.label[i], "S%d", i);
    }
    records = survey.Print([] { GraPieChart(200, 200, 100, 130, many.percent, many.value, 1, many, "多"); });
    EXPECT_EQ(Count(records, {EMR_PIE}), 128);
    static GraValues none;
    none.count = 3;
    records = survey.Print([] { GraPieChart(200, 200, 100, 3, none.percent, none.value, 1, none, "空"); });
    EXPECT_EQ(Count(records, {EMR_PIE}), 0);
    EXPECT_EQ(Texts(records, "空"), 1);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(GraDrawTest, RadarsDrawRingsByTheScaleAndOverlayTheCategories)
{
    GraSurvey::Layout(29);
    survey.Count(2);
    auto records = survey.Print([] {
        g_graLayout.graphCount = 1;
        EXPECT_EQ(GraRadarQuestion(2, 0), 0);
    });
    EXPECT_EQ(Count(records, {EMR_POLYGON, EMR_POLYGON16}), 5 + 1); // 最大値％ 50: five rings and the line
    for (const char *label : {"10％", "20％", "30％", "40％", "50％", "A 45.0％", "5.0％", "C 50.0％"})
        EXPECT_EQ(Texts(records, label), 1) << label;
    g_prn.saidai = 0; // taken as 100: ten rings, the even ones labelled
    records = survey.Print([] { GraRadarQuestion(2, 0); });
    EXPECT_EQ(Count(records, {EMR_POLYGON, EMR_POLYGON16}), 10 + 1);
    EXPECT_EQ(Texts(records, "10％"), 0);
    EXPECT_EQ(Texts(records, "100％"), 1);

    records = survey.Print([this] {
        GraStartPage();
        survey.CountCategory(2, "1");
        GraRadarOverlay(2, 1);
        survey.CountCategory(2, "2");
        GraRadarOverlay(2, 2);
        GraAdvanceRadar();
    });
    EXPECT_EQ(Count(records, {EMR_POLYGON, EMR_POLYGON16}), 10 + 2);
    EXPECT_EQ(Texts(records, "男"), 1);
    EXPECT_EQ(Texts(records, "女"), 1);
    EXPECT_EQ(Texts(records, "A"), 1); // spoke labels once, without values
    EXPECT_EQ(g_graLayout.radarRow, 1);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// The pie of question 2 (45 %, 5 %, 50 %) drawn on a preview page: each sector holds its own colour, the
// small one too, clockwise from the top.
TEST_P(GraDrawTest, APieFillsItsSmallSectorBetweenTwoLargeOnes)
{
    GraSurvey::Layout(28);
    survey.SolidPieColours();
    survey.Count(2);
    GraPage page(900, 900);
    g_graLayout.graphCount = 1;
    ASSERT_EQ(GraPieQuestion(2, 0), 0);
    int r = 115, cx = 26 * 5 + r, cy = 22 * 5 + r;
    auto at = [&](double degrees) { // inside the sector, clear of its label
        double a = degrees * GRA_PI / 180;
        return page.At(cx + (int)(0.45 * r * sin(a)), cy - (int)(0.45 * r * cos(a)));
    };
    EXPECT_EQ(at(81), DrwColorRgb(101));  // A: 0 to 162 degrees
    EXPECT_EQ(at(171), DrwColorRgb(102)); // B: 162 to 180 degrees
    EXPECT_EQ(at(270), DrwColorRgb(103)); // C: the left half
    page.Save("gra_pie_preview.bmp");
}

INSTANTIATE_TEST_SUITE_P(Kinds, GraDrawTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);
