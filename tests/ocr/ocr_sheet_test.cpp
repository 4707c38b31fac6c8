// Sheet recognition with a recording engine: item rectangles moved by the corner marks, marks not read,
// pages without marks, items outside the page and engine garbage; the post-processing of values and the
// values of check fields.
#include "common/str.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_text.h"
#include "ocr/sheet/sht_state.h"
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{

struct Call {
    double left, top, width, height, gap;
    int count, kind, threshold;
    unsigned long mask;
};
std::vector<Call> s_calls;
std::vector<std::string> s_answers;              // one engine text a call; "" when none left
std::vector<std::vector<OcrCharScore>> s_scores; // the engine's confidences a call; none when none left
std::vector<std::string> s_markValues;           // measured mark values a call; "0" when none left
int s_result = 0;

int RecordingReader(std::string &text, int *score, int threshold, double left, double top, double width, double height,
                    int count, double gap, int, double, int, int kind, unsigned long mask, int, std::string &markValues)
{
    s_calls.push_back({left, top, width, height, gap, count, kind, threshold, mask});
    size_t n = s_calls.size();
    text = n <= s_answers.size() ? s_answers[n - 1] : "";
    if (n <= s_scores.size())
        g_ocrCharScores = s_scores[n - 1];
    *score = 100;
    markValues = n <= s_markValues.size() ? s_markValues[n - 1] : "0";
    return s_result;
}

OcrReadItem Entry(const char *name, int x, int y, int boxes, const char *valid = "1000000000")
{
    OcrReadItem item{};
    strcpy(item.page, "0001");
    strcpy(item.name, name);
    item.column = x;
    item.row = y;
    item.boxes = boxes;
    item.width = 5;
    item.height = 6;
    item.gap = 1;
    item.edit = 'L';
    strcpy(item.validChars, valid);
    return item;
}

OcrReadItem Check(const char *name, int x, int y, int boxes)
{
    OcrReadItem item = Entry(name, x, y, boxes, "1100000000");
    item.edit = 'C';
    item.threshold = 10;
    item.decimals = 1;
    return item;
}

class OcrSheetTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RecorderClear();
        s_calls.clear();
        s_answers.clear();
        s_scores.clear();
        s_markValues.clear();
        g_reading.unclearMark = 0;
        s_result = 0;
        g_ocrFieldReader = RecordingReader;
        OcrResetRun();
        OcrForgetReadItems();
        g_ocrPage = {};
        g_reading.charChange[0] = '\0';
        g_ocrCorrectionSide = 0;
        g_ocrCorrection[0] = OcrPageCorrection{0, 0, 1.0, 1.0, 2.0, 2.0, 0, 0, 50, 50, 1500, 50, -1, -1};
        g_ocrMarks = {};
        SetFound(50, 50, 1500, 50);
        Add(Entry("AMOUNT", 100, 200, 3));
        Add(Check("SEX", 300, 400, 5));
    }
    void TearDown() override { g_ocrFieldReader = OcrRecognizeField; }
    void Add(const OcrReadItem &item) { g_ocrSheet.items[g_ocrSheet.count++] = item; }
    void SetFound(int x1, int y1, int x2, int y2)
    {
        g_ocrMarks.topLeftX = x1;
        g_ocrMarks.topLeftY = y1;
        g_ocrMarks.topRightX = x2;
        g_ocrMarks.topRightY = y2;
    }
    std::vector<Call> Run(int expected = 0)
    {
        s_calls.clear();
        EXPECT_EQ(OcrRecognizeSheet(), expected) << RecorderBoxesText();
        return s_calls;
    }
};

TEST_F(OcrSheetTest, MarksFoundOffTheirPlaceMoveEveryRectangleAndKeepSizes)
{
    g_ocrPage.markMode = 2;
    std::vector<Call> nominal = Run();
    ASSERT_EQ(nominal.size(), 2u);
    EXPECT_DOUBLE_EQ(nominal[0].left, 202); // (100 + 1) x 2
    EXPECT_DOUBLE_EQ(nominal[0].top, 400);
    EXPECT_DOUBLE_EQ(nominal[0].width, 40); // 5 mm x 4 units x 2
    EXPECT_DOUBLE_EQ(nominal[0].gap, 8);
    SetFound(53, 52, 1503, 52);
    std::vector<Call> moved = Run();
    ASSERT_EQ(moved.size(), 2u);
    for (size_t i = 0; i < moved.size(); i++) {
        EXPECT_DOUBLE_EQ(moved[i].left, nominal[i].left + 3);
        EXPECT_DOUBLE_EQ(moved[i].top, nominal[i].top + 2);
        EXPECT_DOUBLE_EQ(moved[i].width, nominal[i].width);
        EXPECT_DOUBLE_EQ(moved[i].height, nominal[i].height);
        EXPECT_DOUBLE_EQ(moved[i].gap, nominal[i].gap);
    }
    // Top marks further apart than registered stretch across.
    SetFound(50, 50, 1790, 50);
    std::vector<Call> wide = Run();
    EXPECT_DOUBLE_EQ(wide[0].width, 40 * 1.2);
    EXPECT_DOUBLE_EQ(wide[0].left, 202 * 1.2);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(OcrSheetTest, WithoutMarkModeItemsAreReadWhereDesigned)
{
    g_ocrPage.markMode = 0;
    SetFound(-1, -1, -1, -1);
    g_ocrRun.readKind = 2;
    std::vector<Call> calls = Run();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[0].left, 202);
    EXPECT_DOUBLE_EQ(calls[0].top, 400);
    EXPECT_EQ(calls[0].mask, 1u);
    EXPECT_EQ(calls[1].kind, 3); // a tick mark measured as a rectangle
    EXPECT_EQ(calls[1].threshold, 10);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// Items of the kana, kanji, symbol and kana-sign types, as stored sheets and the import make them, are read
// with their types' mask; one of no type stays unread.
TEST_F(OcrSheetTest, ItemsOfEveryCharacterTypeAreRead)
{
    Add(Entry("KANA", 100, 600, 4, "0000100110"));
    Add(Entry("NAME", 100, 800, 4, "0000011000"));
    Add(Entry("NONE", 100, 1000, 4, "0000000000"));
    g_ocrPage.markMode = 0;
    std::vector<Call> calls = Run();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].mask, TESK_TYPE_HIRAGANA | TESK_TYPE_SYMBOL | TESK_TYPE_KANA_SIGN);
    EXPECT_EQ(calls[3].mask, TESK_TYPE_KANJI1 | TESK_TYPE_KANJI2);
}

TEST_F(OcrSheetTest, AMissingMarkStopsAContinuousReadAndOnlyCorrectsNothingInASingleRead)
{
    g_ocrPage.markMode = 2;
    SetFound(-1, -1, 1503, 52);
    g_ocrRun.readKind = 2;
    EXPECT_TRUE(Run(-1).empty());
    g_ocrRun.readKind = 1;
    std::vector<Call> calls = Run();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[0].left, 202);
    // The run dialog's report names the mark.
    EXPECT_EQ(OcrCheckMarks(1), 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("シート左上の“■マーク”を認識できません"), std::string::npos);
}

// A top mark cut off is placed from the other top mark and the bottom-left one when these stand as
// registered (within a mark's size, 13 cells at 200 dpi); otherwise a continuous read stops.
TEST_F(OcrSheetTest, AMissingTopMarkIsPlacedFromTheOthersWhenTheyAgree)
{
    g_ocrPage.markMode = 2;
    g_ocrRun.readKind = 2;
    g_ocrCurrentPage.dpi = 200;
    g_ocrCorrection[0].regX3 = 50;
    g_ocrCorrection[0].regY3 = 2000;
    struct Case {
        const char *what;
        int x1, y1, x2, y2, x3, y3;
        int result;
        const char *errLine; // what the ERR log says of the page
    } cases[] = {
        {"the top-left mark gone", -1, -1, 1503, 52, 53, 2002, 0,
         "〔00001〕左上のマーク“■”を認識できませんので、ほかのマークから位置を補正しました。\n"},
        {"the top-right mark gone", 53, 52, -1, -1, 53, 2002, 0,
         "〔00001〕右上のマーク“■”を認識できませんので、ほかのマークから位置を補正しました。\n"},
        {"the top-left mark cut, found off the page", 53, -4, 1503, -4, 53, 1946, 0, ""},
        {"the top-left gone, the others apart by more than a mark", -1, -1, 1503, 52, 53, 2030, -1,
         "〔00001〕補正マーク“■”を認識できませんので、処理を中断します。\n"},
        {"the top-right and the bottom-left gone", 53, 52, -1, -1, -1, -1, -1,
         "〔00001〕補正マーク“■”を認識できませんので、処理を中断します。\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetFound(c.x1, c.y1, c.x2, c.y2);
        g_ocrMarks.bottomLeftX = c.x3;
        g_ocrMarks.bottomLeftY = c.y3;
        OcrKeepLogLines();
        std::vector<Call> calls = Run(c.result);
        std::string put, err;
        OcrTakeKeptLines(put, err);
        EXPECT_EQ(err, c.errLine);
        if (c.result != 0) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_DOUBLE_EQ(calls[0].left, 202 + 3);
        EXPECT_DOUBLE_EQ(calls[0].top, 400 + (c.y1 == -4 ? -54 : 2));
        EXPECT_DOUBLE_EQ(calls[0].width, 40);
    }
    g_ocrCurrentPage = {};
}

TEST_F(OcrSheetTest, ChecksAndEntriesGetTheirValuesAndUnreadChecksStayEmpty)
{
    s_answers = {"１２３", " 1 1 "};
    Run();
    EXPECT_EQ(g_ocrSheet.items[0].value, "１２３");
    EXPECT_EQ(g_ocrSheet.items[1].value, "２４");
    EXPECT_EQ(g_ocrSheet.items[1].marks, "*_1_1_");
    g_ocrSheet.items[1].threshold = -1;
    s_answers = {"１２３"};
    EXPECT_EQ(Run().size(), 1u);
    EXPECT_EQ(g_ocrSheet.items[1].value, "");
}

TEST_F(OcrSheetTest, AnItemOutsideThePageOrAFailingEngineStopsWithItsMessage)
{
    s_result = -2;
    Run(-2);
    EXPECT_EQ(g_ocrRun.outsideImage, 1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("はみ出して"), std::string::npos);
    RecorderClear();
    s_result = -1;
    strcpy(g_ocrSheet.items[0].code, "0001");
    Run(-1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "記入欄“0001-AMOUNT”の文字認識ができません。");
}

TEST_F(OcrSheetTest, EngineGarbageBecomesUnreadMarks)
{
    s_answers = {std::string("\x01\x02"
                             "ab\x82",
                             5),
                 ""};
    Run();
    EXPECT_EQ(g_ocrSheet.items[0].value, "＊＊");
    EXPECT_EQ(g_ocrSheet.items[1].value, "");
}

TEST(OcrCharTypeMask, FollowsTheClassDigits)
{
    EXPECT_EQ(OcrCharTypeMask("1000000000"), 1u);
    EXPECT_EQ(OcrCharTypeMask("0001000000"), 24u);
    EXPECT_EQ(OcrCharTypeMask("1000000001"), 257u);
    EXPECT_EQ(OcrCharTypeMask("1110000000"), 643u);
    // Every flag counts, alone or with others; the postal code stays digits and the minus.
    EXPECT_EQ(OcrCharTypeMask("0000100000"), TESK_TYPE_HIRAGANA);
    EXPECT_EQ(OcrCharTypeMask("1001000000"), TESK_TYPE_DIGIT | TESK_TYPE_KATAKANA);
    EXPECT_EQ(OcrCharTypeMask("0001111110"), TESK_TYPE_KATAKANA | TESK_TYPE_HIRAGANA | TESK_TYPE_KANJI1 |
                                                 TESK_TYPE_KANJI2 | TESK_TYPE_SYMBOL | TESK_TYPE_KANA_SIGN);
    EXPECT_EQ(OcrCharTypeMask("0000000110"), TESK_TYPE_SYMBOL | TESK_TYPE_KANA_SIGN);
    EXPECT_EQ(OcrCharTypeMask("0000100001"), 257u);
    EXPECT_EQ(OcrCharTypeMask("0000000000"), 0u);
    EXPECT_EQ(OcrCharTypeMask("00001"), TESK_TYPE_HIRAGANA); // a short text: the flags it has
}

TEST(OcrPostProcess, ValuesFollowTheItemSettings)
{
    struct Case {
        const char *valid;
        char edit;
        int boxes, kind, decimals;
        const char *overlay, *conversion, *raw, *expected;
    } cases[] = {
        {"0001000000", 'L', 3, 0, 0, "", "", "りんご", "リ＊＊"},
        {"1000000000", 'Z', 5, 1, 0, "", "", "１２", "０００１２"},
        {"1000000000", 'R', 4, 1, 0, "", "", "１２", "　　１２"},
        {"1000000000", 'L', 4, 1, 0, "  :", "", "０９３０", "０９：３０"},
        {"1000000000", 'L', 3, 1, 0, "  :", "", "９３０", "９：３０"},
        {"1000000000", 'L', 6, 0, 0, "　　／　　／", "", "　　／　　／", ""},
        {"1000000000", 'L', 3, 0, 0, "　　年", "", "１２", "１２年"},
        {"1000000000", 'L', 2, 1, 0, "", "1>7", "１２", "７２"},
        {"1000000000", 'L', 4, 1, 0, "", "", "１２　　", "１２"},
        {"1000000000", 'D', 4, 1, 0, "", "", "　　１２", "１２"},
        {"1100000000", 'L', 4, 1, 2, "　　．", "", "１２．３", "１２３"},
        {"1000000000", 'L', 3, 0, 0, "", "", "１－２", "１＊２"},
        {"0000100000", 'L', 3, 0, 0, "", "", "あ゛", "あい"},
        {"1000000000", 'Z', 5, 1, 0, "", "", "", ""},
    };
    for (const Case &c : cases) {
        OcrReadItem item{};
        strcpy(item.validChars, c.valid);
        item.edit = c.edit;
        item.boxes = c.boxes;
        item.charKind = c.kind;
        item.decimals = c.decimals;
        item.overlay = c.overlay;
        OcrPostProcess(item, c.raw, c.conversion);
        EXPECT_EQ(item.value, c.expected) << c.raw << " / " << c.overlay;
    }
}

TEST(OcrCheckValue, MarkedBoxesGiveTheirCharacters)
{
    struct Case {
        int boxes, kind;
        const char *back, *overlay, *conversion, *read, *value, *marks;
    } cases[] = {
        {5, 0, "→", "", "", " 1 1 ", "２４", "*_1_1_"},
        {12, 0, "→", "", "", "         11 ", "０Ａ", "*_________11_"},
        {3, 3, "→", "", "", " 1 ", "０１０", "*_1_"},
        {3, 3, "→", "", "0=N,1=Y", "1 1", "ＹＮＹ", "*1_1"},
        {3, 0, "Ｍ", "ABC", "", " 1 ", "Ｂ", "*_1_"},
        {3, 0, "→", "abc", "", "1 1", "ａｃ", "*1_1"},
        {3, 0, "→", "男,^,女", "1^2", "111", "１２", "*1^1"},
        {3, 0, "→", "", "1^3", " 1 ", "", "*__"},
        {3, 0, "→", "", "", "   ", "", "*___"},
    };
    for (const Case &c : cases) {
        OcrReadItem item{};
        item.boxes = c.boxes;
        item.charKind = c.kind;
        strcpy(item.back, c.back);
        item.overlay = c.overlay;
        item.convert = c.conversion;
        OcrCheckValue(item, c.read);
        EXPECT_EQ(item.value, c.value) << c.read << " / " << c.overlay;
        EXPECT_EQ(item.marks, c.marks) << c.read << " / " << c.overlay;
    }
}

// Every form of what a check field takes, read off a scanned-looking page with the real mark measure: printed
// box frames, a pencil tick in each marked box and a speck in an unmarked one; a threshold of 100 per mille
// as for frames printed black. The value is what the row stores before the write's own conversions.
TEST_F(OcrSheetTest, EveryFormOfWhatACheckTakesIsReadAsItSays)
{
    struct Case {
        const char *what, *overlay, *convert;
        int boxes, most;
        const char *marked; // "1" a tick in the box
        const char *value;
    } cases[] = {
        {"empty: the box's number", "A,B,C,D", "", 4, 1, " 1  ", "２"},
        {"one character a choice", "A,B,C,D", "1234", 4, 1, "   1", "４"},
        {"one character a choice, no choices printed", "", "abcd", 4, 1, "  1 ", "ｃ"},
        {"one character a choice, several marks", "", "abcd", 4, 2, "1 1 ", "ａｃ"},
        {"a comma list of numbers", "A,B,C,D", "1,2,3,4", 4, 1, " 1  ", "2"},
        {"a comma list of texts", "M,F", "男性,女性", 2, 1, " 1", "女性"},
        {"a comma list over characters printed one a box", "AB", "男,女", 2, 1, "1 ", "男"},
        {"the choice's text", "男,女", "〃", 2, 1, " 1", "女"},
        {"pairs", "A,B", "1=男,2=女", 2, 1, " 1", "２"},
    };
    constexpr int X = 300, W = 40, GAP = 8, H = 48, PITCH = 60;
    g_ocrSheet.count = 0;
    TestPage page(1728, 2339, 200);
    int n = 0;
    for (const Case &c : cases) {
        OcrReadItem item = Check("Q", X, 400 + PITCH * n, c.boxes);
        snprintf(item.name, sizeof item.name, "Q%d", n + 1);
        item.threshold = 100;
        item.decimals = c.most;
        item.overlay = c.overlay;
        item.convert = c.convert;
        strcpy(item.back, "→");
        Add(item);
        int top = 2 * (400 + PITCH * n);
        for (int b = 0; b < c.boxes; b++) {
            int left = 2 * (X + 1) + (W + GAP) * b;
            for (int i = 0; i < W; i++) // the printed frame
                page.Set(left + i, top), page.Set(left + i, top + H - 1);
            for (int i = 0; i < H; i++)
                page.Set(left, top + i), page.Set(left + W - 1, top + i);
            if (c.marked[b] == '1') {
                for (int i = 8; i < 40; i++) // a pencil tick: a thick stroke down and up
                    page.Fill(left + 4 + i * 3 / 4, top + (i < 20 ? 14 + i : 54 - i), 4, 4);
            } else {
                page.Fill(left + 15, top + 20, 3, 3); // a speck
            }
        }
        n++;
    }
    g_ocrCurrentPage = page.image;
    ASSERT_EQ(OcrFillGrid(&page.image, 1), 0); // as page analysis leaves it
    g_ocrPage.markMode = 0;
    g_ocrFieldReader = OcrRecognizeField;
    Run();
    g_ocrCurrentPage = {};
    for (int i = 0; i < n; i++)
        EXPECT_EQ(g_ocrSheet.items[i].value, cases[i].value) << cases[i].what;
    EXPECT_TRUE(OcrTakesChoiceText(g_ocrSheet.items[7]));
    EXPECT_EQ(OcrChosenText(g_ocrSheet.items[7]), "女");
    EXPECT_TRUE(RecorderBoxes().empty());
}

// What the reading cannot use is named, so that the check-field editor refuses it.
TEST(OcrTakeProblem, NamesWhatTheReadingCannotUse)
{
    struct Case {
        const char *convert, *overlay;
        int boxes;
        const char *problem; // a part of the message, "" when usable
    } cases[] = {
        {"", "A,B", 2, ""},
        {"12", "A,B", 2, ""},
        {"1^3", "男,^,女", 3, ""},
        {"1,2", "A,B", 2, ""},
        {"男,女", "", 2, ""},
        {"〃", "男,女", 2, ""},
        {"1=男,2=女", "A,B", 2, ""},
        {"12345", "A,B,C,D", 4, "文字数“5”が、｢ﾁｪｯｸ数｣“4”と合いません"},
        {"123", "A,B,C,D", 4, "文字数“3”が、｢ﾁｪｯｸ数｣“4”と合いません"},
        {"男女", "", 2, "全角文字“男”があります"},
        {"1,2,3", "A,B", 2, "数“3”が、｢ﾁｪｯｸ数｣“2”と合いません"},
        {"1,,3", "A,B,C", 3, "空の選択肢があります"},
        {"男，女", "", 2, "全角のカンマ“，”"},
        {"1=男,2=", "A,B", 2, "“2=”には、置き換える値がありません"},
        {"1=男,女", "A,B", 2, "“女”には、置き換える値がありません"},
        {"1=男,=女", "A,B", 2, "“=女”には、読み取った内容がありません"},
        {"〃", "", 2, "｢選択肢の内容｣が設定されていません"},
    };
    for (const Case &c : cases) {
        std::string problem = OcrTakeProblem(c.convert, c.overlay, c.boxes);
        if (!c.problem[0])
            EXPECT_EQ(problem, "") << c.convert;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.convert << ": " << problem;
    }
}

TEST(OcrChosenText, TheSingleMarkedChoiceOrAStar)
{
    OcrReadItem item{};
    item.boxes = 3;
    item.overlay = "男性,女性,その他";
    item.marks = "*_1_";
    EXPECT_EQ(OcrChosenText(item), "女性");
    item.marks = "*11_";
    EXPECT_EQ(OcrChosenText(item), "*");
}

} // namespace

namespace
{

// A character read with less confidence than the item's limit (its own, or the default) becomes its doubt mark (the
// default "？", or the item's own, widened); a number item keeps the best reading. Either names the doubt.
// A mark box measured from the unclear boundary up to the threshold is unclear; one taken as marked but as
// close above the threshold as the boundary is below it is a faint mark, named too.
TEST_F(OcrSheetTest, DoubtfulCharactersAndUnclearMarksAreNamed)
{
    struct Case {
        const char *what;
        int score, charKind;
        const char *mark, *value, *doubt;
    } cases[] = {
        {"the default limit and mark", 0, 0, "", "２？８", "2文字目“６”40％（次の候補 ５・０）"},
        {"the item's own mark, widened", 0, 0, "#", "２＃８", "2文字目“６”40％（次の候補 ５・０）"},
        {"a lower limit of the item", 30, 0, "", "２６８", ""},
        {"a higher one", 99, 0, "", "？？８", "1文字目“２”98％（次の候補 ３）、2文字目“６”40％（次の候補 ５・０）"},
        {"a number item keeps its best reading", 0, 1, "", "２６８", "2文字目“６”40％（次の候補 ５・０）"},
    };
    g_reading.unclearMark = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OcrReadItem &amount = *OcrItemNamed("AMOUNT");
        amount.doubtScore = c.score;
        amount.charKind = c.charKind;
        StrCopy(amount.doubtMark, sizeof amount.doubtMark, c.mark);
        s_answers = {"２６８", ""};
        s_scores = {{{98, "３"}, {40, "５０"}, {99, ""}}, {}};
        s_markValues = {"", "4,12,0,7,30"};
        Run();
        EXPECT_EQ(amount.value, c.value);
        EXPECT_EQ(amount.doubt, c.doubt);
        const OcrReadItem &sex = *OcrItemNamed("SEX");
        EXPECT_EQ(sex.doubt, "2番目のマークが薄い（12）、4番目のマークが不明瞭（7）")
            << "measured 4 is below the boundary, 12 is marked faintly (as far above the threshold as the boundary "
               "lies below), 30 is marked";
    }
    // Without a boundary no mark is unclear; a reader that gives no confidences leaves the text as read.
    g_reading.unclearMark = 0;
    s_answers = {"２６８", ""};
    s_scores.clear();
    Run();
    EXPECT_EQ(OcrItemNamed("AMOUNT")->value, "２６８");
    EXPECT_EQ(OcrItemNamed("AMOUNT")->doubt, "");
    EXPECT_EQ(OcrItemNamed("SEX")->doubt, "");
}

} // namespace
