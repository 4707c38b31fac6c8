// The control painter, captions, groups and marks, drawn into a memory bitmap for slot 0 and read back at
// chosen points; title rectangles, input masks and display texts from the table.
#include "common/sys_limits.h"
#include "entry/records/lst.h"
#include "framework/input/ctl_focus.h"
#include "framework/controls/ctl.h"
#include "framework/paint/drw_ctl.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/controls/ctl_layout.h"
#include "tests/framework/drw_canvas.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

constexpr int W = 800, H = 300;

class CtlPaintTest : public testing::Test
{
  protected:
    DrwCanvas canvas;
    HDC memory = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(CtlInit(), 0);
        ScrResetAllSlots();
        ScrSlot *s = ScrSlotAt(0);
        s->state = 1;
        s->kind = SCR_KIND_MENU;
        s->charWidth = 8;
        s->rowPitch = 25;
        CtlBeginOpen();
        canvas.Open(W, H);
        memory = canvas.dc();
        g_drw.paintSlot = 0;
        CtlResetFocus(-1);
        LstReorderMode = 0;
    }
    void TearDown() override
    {
        canvas.Close();
        CtlTerm();
    }
    // One control of slot 0 at a pixel rectangle; the slot's run grows with it.
    int Add(char type, char edit, int kind, int x, int y, int width, int height, const char *caption = "",
            int length = 10)
    {
        int index =
            CtlAdd(caption, "", 0, 0, 0, length, length, 8, type, 0, 0, 0, edit, CTL_ENABLED, 0, kind, 0, 0, "", "");
        CtlEntry *e = CtlAt(index);
        e->x = x;
        e->y = y;
        e->width = width;
        e->height = height;
        ScrSlotAt(0)->controlCount = CtlTotal();
        return index;
    }
    COLORREF At(int x, int y) { return GetPixel(memory, x, y); }
    // Pixels of the colour inside the rectangle.
    int Count(int left, int top, int right, int bottom, COLORREF colour)
    {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                n += At(x, y) == colour;
        return n;
    }
    // Pixels of black ink on white, counting the grey edges of a font that smooths itself.
    int CountBlackInk(int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++) {
                COLORREF c = At(x, y);
                n += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) < 240;
            }
        return n;
    }
};

TEST_F(CtlPaintTest, InputMasksByType)
{
    struct {
        char type, edit;
        int kind, length;
        const char *mask;
    } cases[] = {{'K', 'L', 1, 6, "□□□"},     {'N', 'L', 1, 4, "9999"},
                 {'X', 'z', 1, 9, "XXXXXXX"}, {'T', 'L', 1, 2, "99"},
                 {'H', 'L', 1, 3, "ｱｱｱ"},     {'P', 'L', 1, 3, "***"},
                 {'K', 'L', 1, 5, "□□"},      {'X', 'L', CTL_KIND_MESSAGE, 4, ""}};
    for (auto c : cases) {
        int index = Add(c.type, c.edit, c.kind, 10, 10, 100, 20, "", c.length);
        char mask[64];
        CtlInputMask(index, mask, sizeof mask);
        EXPECT_STREQ(mask, c.mask) << c.type << c.edit << c.length; // an odd 'K' length drops the half box
    }
}

TEST_F(CtlPaintTest, TitleRectanglesByKindAndCaption)
{
    struct {
        const char *caption;
        int kind, result, left, top, right, bottom, form;
    } cases[] = {{"氏名", 1, 4, 60, 40, 97, 59, 1},   // five character widths left, ending 3 before the control
                 {"**番号", 1, 6, 44, 40, 97, 59, 1}, // a '*' before the third byte is no inline mark
                 {"ab*cd", 1, 1, 91, 40, 131, 59, 3}, // inline: the position of the '*' less one
                 {"上", 3, 2, 100, 16, 179, 39, 2},   // above: 2 x 8 + 8 high
                 {"下", 4, 2, 100, 60, 179, 83, 2},   {"右", 2, 2, 180, 40, 202, 59, 1},
                 {"無", 5, 0, 0, 0, 0, 0, 0},         {"", 1, 0, 0, 0, 0, 0, 0}};
    for (auto c : cases) {
        int index = Add('X', 'L', c.kind, 100, 40, 80, 20, c.caption);
        int l, t, r, b, form;
        EXPECT_EQ(CtlTitleRect(index, &l, &t, &r, &b, &form), c.result) << c.caption;
        EXPECT_EQ(l, c.left) << c.caption;
        EXPECT_EQ(t, c.top) << c.caption;
        EXPECT_EQ(r, c.right) << c.caption;
        EXPECT_EQ(b, c.bottom) << c.caption;
        EXPECT_EQ(form, c.form) << c.caption;
    }
}

TEST_F(CtlPaintTest, SheetItemTitlesStandOutsideTheWidenedBox)
{
    // Sheet unit 4; items at x 100, y 40, 80 x 20, character size 8; titles above and below 2 x 8 + 10 high.
    struct {
        const char *caption;
        int kind;
        const char *area;
        char edit;
        int checkBack, boxSize, perLine, titleFrame;
        int result, left, top, right, bottom, form;
    } cases[] = {
        {"氏名|ｶﾅ", 1, "0001", 'L', 0, 0, 0, 0, 7, 48, 40, 96, 59, 1}, // its first line, ending at the box
        {"上", 3, "0001", 'L', 0, 0, 0, 0, 2, 96, 10, 183, 36, 2},
        {"上", 3, "T001", 'L', 0, 0, 0, 0, 2, 100, 10, 179, 36, 2}, // a text item is not widened
        {"上", 3, "0002", 'C', 23, 2, 5, 0, 2, 96, 2, 183, 28, 2},  // ovals: u for each row beyond two
        {"下", 4, "0001", 'L', 0, 0, 0, 0, 2, 96, 64, 183, 90, 2},
        {"下", 4, "0002", 'C', 1, 2, 0, 0, 2, 96, 60, 183, 86, 2},  // check items widen sideways only
        {"右", 2, "0001", 'L', 0, 0, 0, 1, 2, 188, 40, 220, 59, 1}, // a framed title one unit further
        {"右", 2, "T002", 'L', 0, 0, 0, 0, 2, 180, 40, 212, 59, 1},
    };
    for (auto c : cases) {
        int index = Add('X', c.edit, c.kind, 100, 40, 80, 20, c.caption);
        CtlEntry &e = *CtlAt(index);
        e.frameKind = 7;
        strcpy(e.fldCode, c.area);
        e.checkBack = c.checkBack;
        e.boxSize = c.boxSize;
        e.perLine = c.perLine;
        e.titleFrame = c.titleFrame;
        int l, t, r, b, form;
        std::string at = std::string(c.caption) + " " + std::to_string(c.kind) + c.area;
        EXPECT_EQ(CtlTitleRect(index, &l, &t, &r, &b, &form), c.result) << at;
        EXPECT_EQ(l, c.left) << at;
        EXPECT_EQ(t, c.top) << at;
        EXPECT_EQ(r, c.right) << at;
        EXPECT_EQ(b, c.bottom) << at;
        EXPECT_EQ(form, c.form) << at;
    }
}

TEST_F(CtlPaintTest, DisplayTextCutsWithoutSplittingACharacter)
{
    int field = Add('K', 'L', 1, 10, 10, 100, 20, "", 3);
    strcpy(CtlAt(field)->value, "漢字かな");
    int right = Add('X', 'R', 1, 10, 40, 100, 20, "", 8);
    strcpy(CtlAt(right)->value, "123456789");
    CtlAt(right)->displayWidth = 5;
    int button = Add('B', 'S', 1, 10, 70, 100, 20, "押す", 4);
    strcpy(CtlAt(button)->join, "結合");
    char text[64];
    CtlDisplayText(field, text, sizeof text);
    EXPECT_STREQ(text, "漢");
    CtlDisplayText(right, text, sizeof text);
    EXPECT_STREQ(text, "12345");
    CtlDisplayText(button, text, sizeof text);
    EXPECT_STREQ(text, "結合");
    EXPECT_STREQ(CtlAt(button)->value, "結合");
}

TEST_F(CtlPaintTest, SwatchShowsTheGraphColourSolidOrHatched)
{
    int solid = Add('X', 'G', 1, 20, 20, 60, 30);
    strcpy(CtlAt(solid)->join, "02");
    int hatched = Add('X', 'G', 1, 120, 20, 60, 30);
    strcpy(CtlAt(hatched)->join, "04,03"); // pattern 3: hatch 2
    DrwControl(solid, "");
    DrwControl(hatched, "");
    EXPECT_EQ(At(30, 25), RGB(255, 0, 0));
    // Hatch lines over the control's grey face.
    int green = Count(125, 25, 175, 45, RGB(0, 255, 0)), grey = Count(125, 25, 175, 45, RGB(192, 192, 192));
    EXPECT_GT(green, 50);
    EXPECT_GT(grey, 50);
}

TEST_F(CtlPaintTest, CheckAndRadioGroupsMarkTheirChoices)
{
    int check = Add('C', 'L', 1, 10, 10, 120, 150);
    CtlSetList(check, "一,二,三,四"); // four items
    char value[CTL_VALUE_SIZE] = "";
    DrwChoiceGroup(check, value, sizeof value);
    EXPECT_STREQ(value, "0000");
    EXPECT_STREQ(CtlAt(check)->value, "0000");

    int radio = Add('R', 'L', 1, 200, 10, 120, 180);
    CtlSetList(radio, "a,b,c,d,e");
    CtlAt(radio)->backColour = 2;
    char chosen[8] = "3";
    DrwChoiceGroup(radio, chosen, sizeof chosen);
    // Items of pitch 180 / 6 = 30; the first text top is T + (B - T) / 6 - 8, its mark 8 lower.
    int boxX = 201 + 24, markY = 11 + (188 - 11) / 6 - 8 + 8;
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(At(boxX + 2, markY + 2 + 30 * i) == RGB(255, 0, 0), i == 2) << i;
}

TEST_F(CtlPaintTest, ClickCycleMarkByValue)
{
    int mark = Add('c', 'L', 1, 20, 20, 60, 30);
    CtlAt(mark)->decimals = 13;
    DrwControl(mark, "2");
    RECT r;
    CtlRect(mark, r);
    int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    EXPECT_EQ(At(cx - 8, cy), RGB(0, 0, 255)); // the blue frame around "実"

    int none = Add('c', 'L', 1, 120, 20, 60, 30);
    CtlAt(none)->decimals = 13;
    DrwControl(none, "3");
    EXPECT_EQ(Count(121, 21, 178, 48, RGB(0, 0, 255)), 0);
}

TEST_F(CtlPaintTest, KeyButtonIconAndLabelOnlyWithoutCaption)
{
    ScrSlot *s = ScrSlotAt(0);
    s->kind = SCR_KIND_LIST;
    int key = Add('B', 'S', 1, 20, 20, 60, 40);
    CtlAt(key)->keyButton = 1;
    CtlAt(key)->returnCode = 112;
    CtlAt(key)->backColour = 8;
    DrwControl(key, "");
    RECT r;
    CtlRect(key, r);
    int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    EXPECT_EQ(At(cx, cy), RGB(255, 0, 0));                                                       // the left triangle
    EXPECT_GT(Count(r.left - 10, r.bottom + 8, r.right + 10, r.bottom + 30, RGB(0, 0, 255)), 5); // "前頁"

    int captioned = Add('B', 'S', 1, 200, 20, 60, 40, "次");
    CtlAt(captioned)->keyButton = 1;
    CtlAt(captioned)->returnCode = 113;
    CtlAt(captioned)->backColour = 8;
    DrwControl(captioned, "次");
    CtlRect(captioned, r);
    EXPECT_EQ(Count(r.left, r.top, r.right, r.bottom, RGB(255, 0, 0)), 0);
    EXPECT_EQ(Count(r.left - 10, r.bottom + 8, r.right + 10, r.bottom + 30, RGB(0, 0, 255)), 0);
}

// A disabled key keeps its icon and label, greyed: the shapes stay where they were, in greys alone.
TEST_F(CtlPaintTest, ADisabledKeyShowsItsIconAndLabelGreyed)
{
    ScrSlotAt(0)->kind = SCR_KIND_LIST;
    int key = Add('B', 'S', 1, 20, 20, 60, 40);
    CtlEntry *e = CtlAt(key);
    e->keyButton = 2;
    e->returnCode = 118; // a red square with blue strokes
    e->backColour = 8;
    e->state = CTL_DISABLED;
    DrwControl(key, "");
    RECT r;
    CtlRect(key, r);
    RECT label = {r.left - 10, r.bottom + 8, r.right + 10, r.bottom + 30};
    auto coloured = [&](const RECT &a) {
        int n = 0;
        for (int y = a.top; y < a.bottom; y++)
            for (int x = a.left; x < a.right; x++) {
                COLORREF c = At(x, y);
                n += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
            }
        return n;
    };
    int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    COLORREF square = At(cx + 1, cy - 5), face = At(r.left + 3, r.top + 3);
    EXPECT_EQ(coloured(r), 0);
    EXPECT_EQ(GetRValue(square), GetGValue(square));
    EXPECT_NE(square, face); // the square still shows
    EXPECT_EQ(coloured(label), 0);
    EXPECT_GT(CountBlackInk(label.left, label.top, label.right, label.bottom), 5); // "削除" in grey

    e->state = CTL_ENABLED; // the same key enabled: red and blue again
    e->keyButton = 1;
    DrwControl(key, "");
    EXPECT_EQ(At(cx + 1, cy - 5), RGB(255, 0, 0));
    EXPECT_GT(Count(label.left, label.top, label.right, label.bottom, RGB(0, 0, 255)), 5);
}

TEST_F(CtlPaintTest, ReorderKeyLabelFollowsTheListsReorderMode)
{
    // A reorder list's key 123 reads "並び変更" in input mode and "入力" while rows are reordered: the label
    // comes from the list's own mode at each paint.
    ScrSlot *s = ScrSlotAt(0);
    s->kind = SCR_KIND_LIST;
    s->listSubKind = 4;
    int key = Add('B', 'S', 1, 100, 20, 60, 40);
    CtlAt(key)->keyButton = 1;
    CtlAt(key)->returnCode = 123;
    CtlAt(key)->backColour = 8;
    RECT r;
    CtlRect(key, r);
    int cx = r.left + (r.right - r.left) / 2;
    auto outerLabelInk = [&](int mode) {
        LstReorderMode = mode;
        RECT all = {0, 0, W, H};
        FillRect(memory, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        DrwControl(key, "");
        // Outside the middle 32 pixels only the four-character label has ink.
        return Count(cx - 60, r.bottom + 8, cx - 16, r.bottom + 30, RGB(0, 0, 255)) +
               Count(cx + 16, r.bottom + 8, cx + 60, r.bottom + 30, RGB(0, 0, 255));
    };
    EXPECT_GT(outerLabelInk(0), 5);
    EXPECT_EQ(outerLabelInk(4), 0);
    EXPECT_GT(outerLabelInk(0), 5);
}

TEST_F(CtlPaintTest, ControlUnderTheTopBandIsNotPaintedButAKeyButtonIs)
{
    ScrSlot *s = ScrSlotAt(0);
    s->topBand = 50;
    int field = Add('X', 'L', 1, 20, 30, 60, 20);
    CtlAt(field)->backColour = 2; // filled red (colour 22) when painted
    DrwControl(field, "");
    EXPECT_EQ(Count(20, 30, 80, 50, DrwColorRgb(22)), 0);
    CtlAt(field)->keyButton = 1;
    CtlAt(field)->type = 'B';
    DrwControl(field, "");
    EXPECT_GT(Count(20, 30, 80, 50, DrwColorRgb(22)), 100);
}

TEST_F(CtlPaintTest, PaperOutlinesAndTheLayoutGrid)
{
    ScrSlot *s = ScrSlotAt(0);
    s->pageCode = 4; // "A4横": two pages of 712 x 1008 from (left margin, top)
    s->topMargin = 8;
    ScrPaint(nullptr, 0);
    EXPECT_EQ(At(100, 8), RGB(255, 255, 255));   // the raised top edge of the first page
    EXPECT_EQ(At(750, 8), RGB(255, 255, 255));   // and of the second
    EXPECT_EQ(At(712, 100), RGB(255, 255, 255)); // the second page's left edge
    EXPECT_EQ(At(100, 100), RGB(255, 255, 255)); // nothing inside: the paper is not filled

    s->pageCode = 3; // "A4縦", in layout-edit mode: dotted rows every pitch below the top, red while snapping
    s->layoutEdit = true;
    struct {
        int snap;
        COLORREF colour;
    } cases[] = {{1, RGB(255, 0, 0)}, {0, RGB(0, 255, 255)}};
    for (auto c : cases) {
        ScrGridSnap = c.snap;
        ScrPaint(nullptr, 0);
        int dots = Count(10, 33, 400, 34, c.colour);
        EXPECT_GT(dots, 50) << c.snap;
        EXPECT_LT(dots, 390) << c.snap;
        EXPECT_EQ(At(504, 100), c.colour) << c.snap; // the page's centre line
    }
    ScrGridSnap = 1;
}

TEST_F(CtlPaintTest, FontDescriptionsAndShrinkingButtonCaptions)
{
    struct {
        const char *join;
        int face, weight;
    } cases[] = {{"PG6", 3, 600}, {"_G7", 1, 700}, {"EH4", 4, 400}, {"XY5", 0, FW_NORMAL}, {"PG", 0, FW_NORMAL}};
    for (auto c : cases) {
        int index = Add('X', 'L', 1, 10, 10, 200, 24);
        strcpy(CtlAt(index)->join, c.join);
        DrwControl(index, "字");
        EXPECT_EQ(g_drw.fontFace, c.face) << c.join;
        EXPECT_EQ(g_drw.fontWeight, c.weight) << c.join;
    }
    // A caption wider than its button: the font shrinks a pixel at a time until it fits.
    int button = Add('B', 'S', 1, 10, 60, 60, 24, "", 4);
    DrwControl(button, "とても長いボタンの名前");
    EXPECT_LT(g_drw.fontHeight, 15);
    EXPECT_LE(DrwTextWidth("とても長いボタンの名前"), 60 - g_drw.fontHeight + 4);
}

TEST_F(CtlPaintTest, RightAlignedTextAndPasswordStars)
{
    // Length 8 and a 3-byte value: the text starts 6 character sizes right of x - 1.
    int right = Add('X', 'R', 1, 20, 20, 200, 24, "", 8);
    CtlAt(right)->backColour = 7;
    DrwControl(right, "123");
    int first = -1;
    for (int x = 21; x < 218 && first < 0; x++)
        for (int y = 21; y < 42; y++)
            if (At(x, y) == RGB(0, 0, 0)) {
                first = x;
                break;
            }
    EXPECT_GE(first, 20 - 1 + 6 * 8);
    EXPECT_LE(first, 20 - 1 + 6 * 8 + 4);

    // A password shows one star a byte: a full-width character gives two.
    int hidden = Add('X', 'P', 1, 20, 80, 200, 24);
    int stars = Add('X', 'L', 1, 20, 140, 200, 24);
    CtlAt(hidden)->backColour = CtlAt(stars)->backColour = 7;
    DrwControl(hidden, "a字");
    DrwControl(stars, "***");
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 200; x++)
            ASSERT_EQ(At(20 + x, 80 + y), At(20 + x, 140 + y)) << x << "," << y;
}

TEST_F(CtlPaintTest, FullWidthVerticalTextConvertsHalfWidthKana)
{
    // Decimals 1: half-width kana with their sound marks stand as the full-width characters, one a line.
    int half = Add('X', 'v', 1, 20, 20, 40, 150);
    int full = Add('X', 'v', 1, 120, 20, 40, 150);
    for (int index : {half, full}) {
        CtlAt(index)->decimals = 1;
        CtlAt(index)->backColour = 7;
    }
    DrwControl(half, "ﾊﾟｿｺﾝ");
    DrwControl(full, "パソコン");
    EXPECT_GT(Count(120, 20, 160, 170, RGB(0, 0, 0)), 40);
    for (int y = 0; y < 150; y++)
        for (int x = 0; x < 40; x++)
            ASSERT_EQ(At(20 + x, 20 + y), At(120 + x, 20 + y)) << x << "," << y;

    // Nothing left after the conversion: the face is painted and nothing else.
    int none = Add('X', 'v', 1, 220, 20, 40, 150);
    CtlAt(none)->decimals = 1;
    CtlAt(none)->backColour = 3;
    DrwControl(none, "~~");
    EXPECT_GT(Count(222, 22, 258, 168, DrwColorRgb(23)), 4000);
    EXPECT_EQ(Count(222, 22, 258, 168, RGB(0, 0, 0)), 0);
}

TEST_F(CtlPaintTest, UnknownFaceAndColourNumbersStillShowTheText)
{
    // A face number outside the five faces gets the system's font; an unknown colour number is black.
    int field = Add('X', 'L', 1, 20, 20, 200, 24);
    CtlAt(field)->bold = 9;
    CtlAt(field)->textColour = 77;
    CtlAt(field)->backColour = 7;
    DrwControl(field, "文字");
    // The platform picks the font by character set and pitch, so which installed font draws it varies.
    EXPECT_GT(CountBlackInk(21, 21, 218, 42), 20);
}
