// Sheet items drawn on a white bitmap: boxes and choice texts of check items, left-out boxes, dotted and
// solid frames by print colour, mark values against the threshold, array numbers and the box grid.
#include "framework/controls/ctl.h"
#include "framework/paint/drw_sheet.h"
#include "tests/framework/drw_canvas.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>

namespace
{
const COLORREF WHITE = RGB(255, 255, 255), MAGENTA = RGB(255, 0, 255), RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255);

class DrwSheetTest : public testing::Test
{
  protected:
    DrwCanvas canvas;
    CtlEntry e = {};
    DrwSheetEnv env = {4, 44, 0, 0, 3, false, false, "", 0};
    void SetUp() override
    {
        canvas.Open(400, 300);
        e.frameKind = CTL_FRAME_SHEET;
        e.printFlag = 1;
        e.charSize = 6;
        e.threshold = 10;
        e.shading = 1;
        StrCopyName("Q1");
    }
    void TearDown() override { canvas.Close(); }
    void StrCopyName(const char *name) { strcpy(e.name, name); }
    // A check item of boxes 4 units wide with a gap of 2 at (50, 50).
    void CheckItem(int length, const char *choices, int checkBack)
    {
        e.edit = 'C';
        e.type = 'X';
        e.length = length;
        e.widthUnits = 4;
        e.boxSize = 2;
        e.x = e.y = 50;
        e.height = 16;
        e.width = (e.widthUnits + e.boxSize) * 4 * length;
        e.checkBack = checkBack;
        strcpy(e.overlay, choices);
    }
    void Paint() { DrwSheetBody(canvas.dc(), e, env); }
    int NonWhite(int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                n += canvas.At(x, y) != WHITE;
        return n;
    }
};

TEST_F(DrwSheetTest, CheckChoicesStandRightOfTheirBoxesAndACaretLeavesTheBoxOut)
{
    CheckItem(3, "あ,^,う", 2);
    e.boxSize = 6; // boxes 16 wide, 40 apart: room for each text between them
    Paint();
    for (int i : {1, 3}) {
        RECT b;
        ASSERT_TRUE(DrwSheetBoxRect(e, 4, i, &b));
        EXPECT_EQ(b.left, 50 + 40 * (i - 1));
        EXPECT_EQ(b.right - b.left, 16);
        EXPECT_EQ(canvas.At(b.left, b.top + 8), MAGENTA) << i;
        EXPECT_GT(NonWhite(b.right + 8, b.top - 2, b.right + 8 + 14, b.bottom + 2), 0) << i; // the text, 2u right
    }
    EXPECT_EQ(NonWhite(90, 46, 106 + 1, 70), 0); // box 2 is not drawn
    EXPECT_EQ(NonWhite(114, 46, 128, 70), 0);    // nor its text
}

TEST_F(DrwSheetTest, FramesAreDottedForThePlainPrintColours)
{
    e.type = CTL_TYPE_BULK; // a one-frame field: no magenta box frame on top
    e.length = 1;
    e.boxSize = -1;
    e.x = e.y = 40;
    e.width = 200;
    e.height = 20;
    e.widthUnits = 50;
    env.recognition = 6;
    int counts[2];
    int colours[2] = {40, 44};
    for (int k = 0; k < 2; k++) {
        RECT all = {0, 0, 400, 300};
        FillRect(canvas.dc(), &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        env.printColour = colours[k];
        Paint();
        counts[k] = NonWhite(60, 40, 220, 41);      // the top edge of the item frame
        EXPECT_EQ(canvas.At(100, 40 - 6), MAGENTA); // the recognition frame outside an item without boxes
    }
    EXPECT_EQ(counts[1], 160);
    EXPECT_LT(counts[0], 120);
    EXPECT_GT(counts[0], 20);
}

TEST_F(DrwSheetTest, MarkValuesAtOrAboveTheThresholdFrameTheBoxInRed)
{
    CheckItem(3, "1,2,3", 5);
    e.shading = 1;
    strcpy(e.readLong, "15,3,");
    Paint();
    RECT b1, b2;
    ASSERT_TRUE(DrwSheetBoxRect(e, 4, 1, &b1));
    ASSERT_TRUE(DrwSheetBoxRect(e, 4, 2, &b2));
    EXPECT_EQ(canvas.At(b1.left + 1, b1.top + 8), RED);
    EXPECT_EQ(canvas.At(b2.left + 1, b2.top + 8), WHITE);
    EXPECT_GT(NonWhite(b1.left, b1.bottom, b1.right, b1.bottom + 14), 0); // "15" under the box
    EXPECT_EQ(DrwSheetMarkValue(e, 1), 15);
    EXPECT_EQ(DrwSheetMarkValue(e, 3), -1); // empty field: no value
    EXPECT_EQ(DrwSheetMarkValue(e, 4), -1);
    e.markType = 1;
    strcpy(e.readLong, "150,44");
    EXPECT_EQ(DrwSheetMarkValue(e, 1), 15);
    EXPECT_EQ(DrwSheetMarkValue(e, 2), 4);
    e.readLong[0] = '\0';
    EXPECT_EQ(DrwSheetMarkValue(e, 1), -1);
}

TEST(DrwSheetGeometry, ArrayNumbersAndBoxGrid)
{
    CtlEntry e = {};
    struct Case {
        int arrayNo, elementNo, elementIndex, tableOut;
        const char *text;
    } cases[] = {
        {1, 1005, 0, 2, "\x05"}, {1, 5, 0, 1, " 5"}, {1, 5, 0, 2, "5"}, {2, 3, 12, 2, "12"},
        {1, 0, 0, 2, ""},        {4, 5, 0, 2, ""},   {3, 2, -1, 2, ""},
    };
    for (const Case &c : cases) {
        e.arrayNo = c.arrayNo, e.elementNo = c.elementNo, e.elementIndex = c.elementIndex, e.tableOut = c.tableOut;
        char out[16];
        EXPECT_EQ(DrwSheetNumberText(e, out, sizeof out), c.text[0] != '\0') << c.elementNo;
        EXPECT_STREQ(out, c.text) << c.elementNo;
    }

    e = {};
    e.edit = 'C', e.length = 5, e.widthUnits = 4, e.boxSize = 1, e.height = 16, e.rowGap = 3, e.perLine = 2;
    e.x = 10, e.y = 20;
    RECT b;
    e.returnCode = 2; // two rows of three
    ASSERT_TRUE(DrwSheetBoxRect(e, 4, 4, &b));
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20 + 16 + 12);
    ASSERT_TRUE(DrwSheetBoxRect(e, 4, 3, &b));
    EXPECT_EQ(b.left, 10 + 2 * 20);
    e.returnCode = 3; // columns of two
    ASSERT_TRUE(DrwSheetBoxRect(e, 4, 3, &b));
    EXPECT_EQ(b.left, 10 + 20);
    EXPECT_EQ(b.top, 20);
    EXPECT_FALSE(DrwSheetBoxRect(e, 4, 6, &b));
    EXPECT_FALSE(DrwSheetBoxRect(e, 4, 0, &b));
    e.type = CTL_TYPE_FULL_LENGTH, e.edit = 'X', e.widthUnits = 30, e.length = 3, e.boxSize = 0;
    ASSERT_TRUE(DrwSheetBoxRect(e, 4, 2, &b)); // the width is shared among the boxes
    EXPECT_EQ(b.left, 10 + 40);
    EXPECT_EQ(b.right - b.left, 40);
}

// A check item stored without a character size draws its choices at the smallest size, and an item painted
// after it keeps its own: a font of no height stayed for the rest of the paint, leaving later texts unreadable.
TEST_F(DrwSheetTest, AnItemWithoutASizeLeavesTheItemsAfterItTheirOwnSize)
{
    // The height of the (blue) choice text right of the first box of a check item "Ａ,Ｂ" of size cs at y.
    auto choices = [&](int cs, int y) {
        CheckItem(2, "Ａ,Ｂ", 2);
        e.boxSize = 8;
        e.charSize = cs;
        e.y = y;
        Paint();
        RECT b;
        EXPECT_TRUE(DrwSheetBoxRect(e, 4, 1, &b));
        RECT ink = {1000, 1000, -1, -1};
        for (int py = b.top - 8; py < b.bottom + 8; py++)
            for (int px = b.right + 2; px < b.right + 40; px++)
                if (canvas.At(px, py) == BLUE) {
                    ink.top = std::min(ink.top, (LONG)py);
                    ink.bottom = std::max(ink.bottom, (LONG)py);
                }
        return ink.bottom - ink.top + 1;
    };
    int alone = choices(8, 150);
    int smallest = choices(6, 50);
    canvas.Close();
    canvas.Open(400, 300);
    EXPECT_EQ(choices(0, 50), smallest); // the smallest size
    EXPECT_EQ(choices(8, 150), alone);   // the next item in its own size
    EXPECT_GT(alone, smallest);
}

TEST_F(DrwSheetTest, BoxedOverlayOfATextItemInTheHandwritingFace)
{
    e.edit = 'X';
    strcpy(e.fldCode, "T001");
    e.x = 20, e.y = 20, e.width = 200, e.height = 40, e.length = 4, e.digits = 1;
    e.bold = 3;
    e.titleFrame = 2;
    strcpy(e.overlay, "12AB");
    Paint();
    int blue = 0;
    for (int y = 20; y < 60; y++)
        for (int x = 20; x < 220; x++)
            blue += canvas.At(x, y) == BLUE;
    EXPECT_GT(blue, 40);                 // each character sits in its solid blue box
    EXPECT_EQ(canvas.At(20, 30), WHITE); // and the item itself gets no frame with bold 3
    EXPECT_EQ(canvas.At(120, 20), WHITE);
}
} // namespace
