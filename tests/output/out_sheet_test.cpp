// OCR sheet items printed in the O scale on a metafile printer: contents in their boxes and faces, disabled
// choices, array numbers, items without a print flag, and the marks of a read sheet.
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "ocr/sheet/sht_print.h"
#include "ocr/sheet/sht_state.h"
#include "output/out_draw.h"
#include "output/out_sheet.h"
#include "tests/output/out_fixture.h"
#include <cstdlib>
#include <algorithm>
#include <map>
#include <tuple>

class OutSheetTest : public OutTest
{
  protected:
    void SetUp() override
    {
        OutTest::SetUp();
        JobFrom(-1);
        ASSERT_EQ(CtlInit(), 0);
        CtlBeginOpen();
        ShtSetPrintColour(0);
        ShtSetPrintFace("");
        OutSetSheetMode(1);
    }
    void TearDown() override
    {
        OutSetSheetMode(1);
        CtlTerm();
        OutTest::TearDown();
    }
    // An item of three boxes 10 mm square, 2 mm apart, at sheet pixel (400, 400): 95 mm, 95 mm in.
    int Item(const char *name, char edit, const char *text, const char *overlay)
    {
        int index = CtlAdd("", name, 1, 1, 0, 3, 3, 5, 'X', 0, 0, 0, edit, 0, 0, 5, 0, 0, "", "");
        CtlEntry *e = CtlAt(index);
        e->frameKind = 7;
        e->printFlag = 1;
        e->x = e->y = 400;
        e->width = 3 * 40 + 2 * 8;
        e->height = 40;
        e->widthUnits = e->heightUnits = 10;
        e->boxSize = 2;
        StrCopy(e->fldCode, sizeof e->fldCode, "001");
        StrCopy(e->linkTarget, sizeof e->linkTarget, text);
        StrCopy(e->overlay, sizeof e->overlay, overlay);
        return index;
    }
};

// A text drawn: its face, height and colour when it was drawn and its reference point.
struct Drawn {
    std::string text;
    std::wstring face;
    LONG height, weight;
    COLORREF colour;
    LONG x, y;
};

static std::vector<Drawn> DrawnTexts(const std::vector<EmfRecord> &records)
{
    std::map<LONG, LOGFONTW> fonts;
    LOGFONTW current = {};
    COLORREF colour = 0;
    std::vector<Drawn> texts;
    for (const EmfRecord &r : records) {
        if (r.type == EMR_EXTCREATEFONTINDIRECTW)
            fonts[r.params[0]] = *(const LOGFONTW *)&r.params[1];
        else if (r.type == EMR_SELECTOBJECT && fonts.count(r.params[0]))
            current = fonts[r.params[0]];
        else if (r.type == EMR_SETTEXTCOLOR)
            colour = (COLORREF)r.params[0];
        else if (r.type == EMR_EXTTEXTOUTW)
            texts.push_back({r.text, current.lfFaceName, std::abs(current.lfHeight), current.lfWeight, colour,
                             r.params[7], r.params[8]});
    }
    return texts;
}

static std::vector<std::string> TextsOf(const std::vector<Drawn> &drawn)
{
    std::vector<std::string> texts;
    for (const Drawn &d : drawn)
        texts.push_back(d.text);
    return texts;
}

static const Drawn *Find(const std::vector<Drawn> &drawn, const std::string &text, size_t nth = 0)
{
    for (const Drawn &d : drawn)
        if (d.text == text && nth-- == 0)
            return &d;
    return nullptr;
}

TEST_F(OutSheetTest, ContentsStandInTheirBoxesInTheirFaces)
{
    int item = Item("F01", 'S', "1漢", "");
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    auto records = EndAndRead();
    auto texts = DrawnTexts(records);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_EQ(texts[0].face, L"NALOTESK");
    EXPECT_EQ(texts[1].text, "漢");
    EXPECT_EQ(texts[1].face, std::wstring(L"ＭＳ ゴシック"));
    auto raw = EmfOfType(records, EMR_EXTTEXTOUTW);
    // Box 1 from 95 mm (100 units a millimetre), box 2 one pitch of 12 mm further.
    EXPECT_GT(raw[0].params[7], 9500);
    EXPECT_LT(raw[0].params[7], 10500);
    EXPECT_GT(raw[1].params[7], 10700);
    EXPECT_LT(raw[1].params[7], 11700);
    EXPECT_LT(raw[0].params[8], -9500); // y counts upwards on the printer
}

TEST_F(OutSheetTest, DisabledChoicesNumbersAndUnprintedItems)
{
    int check = Item("C01", 'C', "", "A,^B,C");
    CtlAt(check)->elementNo = 1001; // the character of code 1
    CtlAt(check)->elementIndex = 1;
    CtlAt(check)->arrayNo = 1;
    int hidden = Item("F02", 'S', "123", "");
    CtlAt(hidden)->printFlag = 255;
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(check, 0, 0);
    OutSheetField(hidden, 0, 0);
    EXPECT_EQ(TextsOf(DrawnTexts(EndAndRead())), (std::vector<std::string>{"A", "C", " \x01"})); // number last
}

TEST_F(OutSheetTest, ALeftTitleOfSeveralLinesEndsBeforeTheItem)
{
    int item = Item("F01", 'S', "", "");
    StrCopy(CtlAt(item)->caption, sizeof CtlAt(item)->caption, "氏名|カナ|番号表");
    CtlAt(item)->kind = 1;
    CtlAt(item)->charSize = 16;
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    auto texts = EmfOfType(EndAndRead(), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "氏名");
    EXPECT_EQ(texts[2].text, "番号表");
    // Right-aligned on the first line, 2 mm and the frame's millimetre before the item at 95 mm.
    EXPECT_LT(texts[0].params[7], 9500 - 300);
    EXPECT_EQ(texts[0].params[7], texts[1].params[7]);
    EXPECT_GT(texts[0].params[8], texts[1].params[8]); // stacked downwards: y counts upwards
    EXPECT_GT(texts[1].params[8], texts[2].params[8]);
}

// The items of the fixture: boxes 10 mm wide at 95, 107 and 119 mm, 95 to 105 mm down; y counts upwards.
constexpr LONG BOX_LEFT[3] = {9500, 10700, 11900};
constexpr LONG ITEM_RIGHT = 9500 + 136 * 25, ITEM_BOTTOM = 10500;
const COLORREF RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255);

static int BoxOf(const Drawn &d)
{
    for (int n = 0; n < 3; n++)
        if (d.x >= BOX_LEFT[n] && d.x < BOX_LEFT[n] + 1000)
            return n + 1;
    return 0;
}

TEST_F(OutSheetTest, AReadSheetNotesTheStatusTheCheckedTextAndTheConversion)
{
    struct Case {
        char edit, status;
        const char *result;
        std::vector<std::pair<std::string, COLORREF>> notes; // besides the boxes' own texts
    } cases[] = {
        {'C', '!', "", {{"　ＡＣ", RED}, {"！", RED}}},
        {'C', 'O', "", {{"　ＡＣ", BLUE}, {"○", RED}}},
        {'S', 'X', "/1漢5", {{"×", RED}, {"  (1,漢,5)", BLUE}}},
        {'S', 'O', "#12", {{"○", RED}}}, // read as it stands: no conversion shown
        {'S', '\0', "&ab", {{"  (ab)", BLUE}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.edit) + c.result);
        int item = Item("F01", c.edit, c.edit == 'C' ? "ＡＣ" : "", c.edit == 'C' ? "A,B,C" : "");
        ASSERT_EQ(ShtSetItemReadTexts(*CtlAt(item), c.status, "", c.result), 0);
        OutSetSheetMode(2);
        ASSERT_NE(OpenPrinter("O"), 0);
        OutSheetField(item, 0, 0);
        auto drawn = DrawnTexts(EndAndRead());
        std::vector<std::pair<std::string, COLORREF>> notes;
        for (const Drawn &d : drawn)
            if (d.text.size() > 1 || d.text == "(")
                notes.push_back({d.text, d.colour});
        EXPECT_EQ(notes, c.notes);
        for (const Drawn &d : drawn) {
            if (d.text == "！" || d.text == "○" || d.text == "×") {
                EXPECT_EQ(d.x, ITEM_RIGHT + 100); // a millimetre right of the item
            } else if (d.text.size() > 1) {
                EXPECT_EQ(std::make_pair(d.x, d.y), std::make_pair(9500L, -ITEM_BOTTOM)); // its bottom-left
            }
        }
    }
}

TEST_F(OutSheetTest, AnArrayElementNotesItsConversionInACellRightOfIt)
{
    int item = Item("F01", 'S', "", "");
    CtlAt(item)->arrayRole = 1;
    ASSERT_EQ(ShtSetItemReadTexts(*CtlAt(item), 'X', "", "9"), 0);
    OutSetSheetMode(2);
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    const Drawn *note = Find(DrawnTexts(EndAndRead()), "  (9)");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->x, ITEM_RIGHT - 100 - 200); // a millimetre and the box gap left of the right edge
    EXPECT_LT(note->y, -9500);                  // centred on the row
    EXPECT_GT(note->y, -ITEM_BOTTOM);
}

TEST_F(OutSheetTest, AReadCheckItemMarksItsChoices)
{
    struct Case {
        const char *name;
        char status;
        int markType;
        const char *marks, *darkness, *result;
        std::vector<std::tuple<std::string, int, COLORREF>> expected; // mark, box, colour
    } cases[] = {
        {"Q1", '*', 0, "AC", "", "", {{"●", 1, RED}, {"●", 3, RED}}},
        {"Q1", '\0', 0, "B", "0,30,5", "", {{"レ", 2, RGB(160, 160, 160)}}},      // 200 - 4 x (30 - 10) / 2
        {"Q1", '\0', 1, "B", "0,150,0", "", {{"●", 2, RGB(185, 185, 185)}}},      // 200 - 3 x (15 - 10)
        {"Q1", '\0', 0, "&A!C", "30,30,30", "", {{"レ", 1, RGB(160, 160, 160)}}}, // '&' skipped, '!' ends
        {"解答1", '\0', 0, "A", "40,0,0", "&_1_", {{"レ", 1, RGB(140, 140, 140)}, {"○", 2, BLUE}}},
        {"Q1", '\0', 0, "A", "40,0,0", "&_1_", {{"レ", 1, RGB(140, 140, 140)}}}, // not an answer item
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.marks);
        int check = Item(c.name, 'C', "", "ABC");
        CtlAt(check)->checkBack = 24; // each choice a letter in its box
        CtlAt(check)->threshold = 10;
        CtlAt(check)->markType = c.markType;
        StrCopy(CtlAt(check)->readLong, sizeof CtlAt(check)->readLong, c.darkness);
        ASSERT_EQ(ShtSetItemReadTexts(*CtlAt(check), c.status, c.marks, c.result), 0);
        OutSetSheetMode(2);
        ASSERT_NE(OpenPrinter("O"), 0);
        OutSheetField(check, 0, 0);
        std::vector<std::tuple<std::string, int, COLORREF>> marks;
        for (const Drawn &d : DrawnTexts(EndAndRead()))
            if (d.text == "●" || d.text == "レ" || d.text == "○")
                marks.push_back({d.text, BoxOf(d), d.colour});
        EXPECT_EQ(marks, c.expected);
    }
}

TEST_F(OutSheetTest, ChoiceShapesBoxesAndUnreadChoices)
{
    int check = Item("Q1", 'C', "", "ABC");
    CtlAt(check)->checkBack = 24;
    CtlAt(check)->threshold = -1;
    CtlSetList(check, "-X|");
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(check, 0, 0);
    auto records = EndAndRead();
    EXPECT_EQ(TextsOf(DrawnTexts(records)), (std::vector<std::string>{"A", "B", "C"}));
    auto lines = EmfLines(records);
    auto has = [&](std::vector<LONG> line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // Box 1: across its middle three fifths; box 2: a cross inside a fifth; box 3: down its middle.
    EXPECT_TRUE(has({9700, -10000, 10300, -10000}));
    EXPECT_TRUE(has({10900, -9700, 11500, -10300}));
    EXPECT_TRUE(has({11500, -9700, 10900, -10300}));
    EXPECT_TRUE(has({12400, -9700, 12400, -10300}));

    // The boxes of a check item are dashed, or solid with shading 2.
    EXPECT_FALSE(has({9500, -9500, 10500, -9500}));
    CtlAt(check)->shading = 2;
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(check, 0, 0);
    lines = EmfLines(EndAndRead());
    EXPECT_TRUE(has({9500, -9500, 10500, -9500}));

    // A read sheet leaves out the texts and shapes of choices that are not read.
    OutSetSheetMode(2);
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(check, 0, 0);
    records = EndAndRead();
    EXPECT_TRUE(DrawnTexts(records).empty());
    lines = EmfLines(records);
    EXPECT_FALSE(has({9700, -10000, 10300, -10000}));
}

TEST_F(OutSheetTest, MarkItemsAreFramedByRowsOrByColumns)
{
    struct Case {
        int returnCode;
        std::vector<std::vector<LONG>> frames; // left, top, right, bottom (y counts upwards)
    } cases[] = {
        {0, {{9400, -9400, 16600, -10600}}},                                // one row of six
        {2, {{9400, -9400, 13000, -10600}, {9400, -10900, 13000, -12100}}}, // two rows, 15 mm apart
        {3, {{9400, -9400, 13000, -12100}, {10600, -9400, 13000, -12100}, {11800, -9400, 13000, -12100}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.returnCode);
        int mark = Item("M1", 'C', "", "123456");
        CtlEntry *e = CtlAt(mark);
        e->length = 6, e->checkBack = 23, e->shading = 2, e->threshold = 10;
        e->returnCode = c.returnCode, e->perLine = c.returnCode ? 2 : 0, e->rowGap = 5;
        e->width = (c.returnCode ? 3 : 6) * 48; // boxes and gaps of a row
        ASSERT_NE(OpenPrinter("O"), 0);
        OutSheetField(mark, 0, 0);
        auto lines = EmfLines(EndAndRead());
        std::vector<std::vector<LONG>> frames;
        for (size_t i = 0; i + 3 < lines.size(); i += 4) // each frame drawn as four sides from its top-left
            frames.push_back({lines[i][0], lines[i][1], lines[i + 1][0], lines[i + 1][3]});
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(OutSheetTest, HalfWidthContentsAndEnlargedKana)
{
    int item = Item("F01", 'S', "１漢Ａ", "");
    CtlAt(item)->widthKind = 2;
    int kana = Item("K1", 'C', "", "ｱﾞｧ");
    CtlAt(kana)->checkBack = 24;
    CtlAt(kana)->threshold = 10;
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    OutSheetField(kana, 0, 0);
    auto drawn = DrawnTexts(EndAndRead());
    ASSERT_EQ(TextsOf(drawn), (std::vector<std::string>{"1", "漢", "A", "ｱ", "ﾞ", "ｧ"}));
    EXPECT_EQ(drawn[0].face, L"NALOTESK");
    EXPECT_EQ(drawn[3].height, 150); // 5 x 100 / 4 = 125, times 1.2
    EXPECT_EQ(drawn[4].height, 300); // times 2.4
    EXPECT_EQ(drawn[5].height, 125); // a small kana as it is
    EXPECT_GT(drawn[4].x, BOX_LEFT[1]);

    // A read sheet shows what was read as it stands.
    OutSetSheetMode(2);
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    EXPECT_EQ(TextsOf(DrawnTexts(EndAndRead())), (std::vector<std::string>{"１", "漢", "Ａ"}));
}

TEST_F(OutSheetTest, AnEmptyHalfWidthItemPrintsItsOverlayByBytes)
{
    int item = Item("F01", 'S', "", "1/a");
    CtlAt(item)->widthKind = 2;
    ASSERT_NE(OpenPrinter("O"), 0);
    OutSheetField(item, 0, 0);
    auto drawn = DrawnTexts(EndAndRead());
    ASSERT_EQ(TextsOf(drawn), (std::vector<std::string>{"1", "/", "a"}));
    EXPECT_EQ(drawn[0].face, L"NALOTESK");
    EXPECT_EQ(drawn[1].face, std::wstring(L"ＭＳ ゴシック"));
    EXPECT_EQ(drawn[1].weight, 600);
    EXPECT_EQ(drawn[1].height, drawn[2].height + 100); // a millimetre taller
    EXPECT_EQ(drawn[2].weight, 400);
}

TEST_F(OutSheetTest, ReadTextsThatDoNotFitAreRefusedAndKeepWhatWasThere)
{
    int item = Item("F01", 'C', "", "ABC");
    ASSERT_EQ(ShtSetItemReadTexts(*CtlAt(item), '*', "AC", "&_1"), 0);
    EXPECT_EQ(ShtSetItemReadTexts(*CtlAt(item), 'O', std::string(40, 'A').c_str(), ""), -1);
    EXPECT_EQ(ShtSetItemReadTexts(*CtlAt(item), 'O', "", std::string(200, '1').c_str()), -1);
    ShtReadTexts read = ShtItemReadTexts(*CtlAt(item));
    EXPECT_EQ(read.status, '*');
    EXPECT_STREQ(read.marks, "AC");
    EXPECT_STREQ(read.result, "&_1");
    ASSERT_EQ(ShtSetItemReadTexts(*CtlAt(item), '\0', "B", ""), 0); // marks without a status
    read = ShtItemReadTexts(*CtlAt(item));
    EXPECT_EQ(read.status, '\0');
    EXPECT_STREQ(read.marks, "B");
}
