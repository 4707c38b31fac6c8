// Colour numbers, shape primitives and the font cache, drawn into a memory bitmap and read back.
#include "framework/paint/drw.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "tests/framework/drw_canvas.h"
#include <gtest/gtest.h>
#include <string>

// A white 200 x 120 bitmap that the context draws on, as a paint would set it up.
class DrwTest : public testing::Test
{
  protected:
    DrwCanvas canvas;
    HDC memory = nullptr;
    void SetUp() override
    {
        canvas.Open(200, 120);
        memory = canvas.dc();
    }
    void TearDown() override { canvas.Close(); }
    bool Painted(int x, int y) { return GetPixel(memory, x, y) != RGB(255, 255, 255); }
    // The smallest box around every pixel that is not white.
    RECT Ink()
    {
        RECT box = {1000, 1000, -1, -1};
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 200; x++)
                if (Painted(x, y)) {
                    box.left = std::min(box.left, (LONG)x);
                    box.top = std::min(box.top, (LONG)y);
                    box.right = std::max(box.right, (LONG)x);
                    box.bottom = std::max(box.bottom, (LONG)y);
                }
        return box;
    }
};

TEST(DrwColour, NumbersMapToThePalette)
{
    struct {
        int number;
        COLORREF rgb;
    } cases[] = {{0, RGB(0, 0, 0)},      {27, RGB(0, 0, 0)},        {100, RGB(0, 0, 0)},       {122, RGB(0, 0, 0)},
                 {-5, RGB(0, 0, 0)},     {110, RGB(210, 210, 210)}, {121, RGB(255, 255, 255)}, {1, RGB(0, 0, 255)},
                 {42, RGB(0, 210, 255)}, {24, RGB(102, 153, 0)},    {81, RGB(0, 0, 0)}};
    for (auto c : cases)
        EXPECT_EQ(DrwColorRgb(c.number), c.rgb) << c.number;
    ScrSetRelvan(true); // RELVAN's own greys, a darker 24, no graph colours
    EXPECT_EQ(DrwColorRgb(81), RGB(210, 210, 210));
    EXPECT_EQ(DrwColorRgb(24), RGB(0, 140, 0));
    EXPECT_EQ(DrwColorRgb(39), RGB(150, 150, 150));
    EXPECT_EQ(DrwColorRgb(110), RGB(0, 0, 0));
    EXPECT_EQ(DrwColorRgb(38), RGB(0, 0, 0));
    EXPECT_EQ(DrwColorRgb(2), RGB(255, 0, 0));
    ScrSetRelvan(false);
}

TEST_F(DrwTest, LinePaintsBothEndsAndFrameCopiesAreShifted)
{
    DrwLine(10, 10, 30, 10, 1, 2);
    EXPECT_EQ(GetPixel(memory, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 30, 10), RGB(255, 0, 0));
    EXPECT_FALSE(Painted(31, 10));

    DrwFrame(50, 50, 80, 70, 3, 1);
    struct {
        int x, y;
        bool painted;
    } points[] = {{50, 50, true}, {79, 50, true},  {50, 69, true}, {80, 70, false}, // the frame; its corner stays
                  {49, 49, true}, {79, 69, false},                                  // the copy 1 up and left
                  {51, 51, true}, {81, 71, false}, {60, 60, false}};                // the copy 1 down and right
    for (auto p : points)
        EXPECT_EQ(Painted(p.x, p.y), p.painted) << p.x << "," << p.y;
}

TEST_F(DrwTest, OvalMarksSpanTwiceTheRadiusAcrossTheShorterSide)
{
    DrwMarkOval(10, 10, 50, 30, 5, 2); // 40 wide, 20 high
    RECT ink = Ink();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 49);
    EXPECT_EQ(ink.top, 15);
    EXPECT_EQ(ink.bottom, 24);

    TearDown();
    SetUp();
    DrwMarkOval(10, 10, 30, 50, 5, 100); // 20 wide, 40 high, filled and inset by a pixel
    ink = Ink();
    EXPECT_EQ(ink.left, 16);
    EXPECT_EQ(ink.right, 23);
    EXPECT_EQ(ink.top, 11);
    EXPECT_EQ(ink.bottom, 48);
    EXPECT_EQ(GetPixel(memory, 20, 30), RGB(0, 0, 0));
}

TEST_F(DrwTest, CircleCoversItsBox)
{
    DrwSetFill(6, 4);
    DrwCircle(50, 50, 5, 4);
    RECT ink = Ink();
    EXPECT_EQ(ink.left, 46);
    EXPECT_EQ(ink.top, 46);
    EXPECT_EQ(ink.right, 54);
    EXPECT_EQ(ink.bottom, 54);
    EXPECT_EQ(GetPixel(memory, 50, 50), RGB(0, 255, 0));
}

TEST_F(DrwTest, RulerTicks)
{
    DrwRuler(0, 20, 100, 40, 8, 1);
    int ticks = 0, tall = 0;
    for (int x = 1; x < 99; x++) {
        if (GetPixel(memory, x, 38) == RGB(0, 0, 255)) {
            ticks++;
            if (GetPixel(memory, x, 31) == RGB(0, 0, 255))
                tall++;
        }
    }
    EXPECT_EQ(ticks, 12); // x - 1 of x = 6, 14, ..., 94
    EXPECT_EQ(tall, 2);   // i = 5 and 10
    EXPECT_EQ(GetPixel(memory, 37, 38), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(memory, 39, 38), RGB(255, 255, 255));
}

TEST_F(DrwTest, FontCacheCreatesAFontOnlyForANewRequest)
{
    DrwSetFont(1, 20);
    HFONT first = g_drw.createdFont;
    ASSERT_NE(first, nullptr);
    DrwSetFont(1, 20);
    EXPECT_EQ(g_drw.createdFont, first);
    DrwSetFontWeight(1, 20, 700);
    EXPECT_NE(g_drw.createdFont, first);
    EXPECT_EQ(g_drw.fontWeight, 700);
    char face[64] = "";
    GetTextFaceA(memory, sizeof face, face);
    EXPECT_STRNE(face, "");
    EXPECT_GT(DrwTextWidth("表ソ"), DrwTextWidth("a"));
}

// A request computed below 1 keeps the font in place, a weight of 0 is the normal weight; either way the
// requests after it in the same paint get their own font.
TEST_F(DrwTest, ARequestOfNoHeightKeepsTheFontAndLaterRequestsTheirOwn)
{
    // The height and weight of the font selected in the context.
    auto selected = [&] {
        LOGFONTA font = {};
        GetObjectA(GetCurrentObject(memory, OBJ_FONT), sizeof font, &font);
        return std::to_string(font.lfHeight) + "/" + std::to_string(font.lfWeight);
    };
    struct Ask {
        int height, weight;
        const char *after; // the font in place after the request
    } asks[] = {{0, FW_NORMAL, "20/400"}, {-1, FW_NORMAL, "20/400"}, {-1, FW_BOLD, "20/400"}, {18, 0, "18/0"}};
    for (const Ask &a : asks) {
        SCOPED_TRACE(std::to_string(a.height) + "/" + std::to_string(a.weight));
        DrwSetFont(1, 20);
        DrwSetFontWeight(3, a.height, a.weight);
        EXPECT_EQ(selected(), a.after);
        DrwSetFont(1, 24);
        EXPECT_EQ(selected(), "24/400");
        DrwSetFontWeight(1, 22, FW_BOLD);
        EXPECT_EQ(selected(), "22/700");
    }
}

TEST(DrwPaint, BeginPaintTakesTheSlotsScrollOffsets)
{
    ScrResetAllSlots();
    ScrSlotAt(2)->scrollX = 30;
    ScrSlotAt(2)->scrollY = 40;
    HWND window =
        CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    InvalidateRect(window, nullptr, TRUE);
    HDC dc = DrwBeginPaint(window, 2);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, -30);
    EXPECT_EQ(origin.y, -40);
    EXPECT_EQ(ScrSlotAt(2)->drawX, 30);
    EXPECT_EQ(g_drw.paintSlot, 2);
    EXPECT_EQ(g_drw.fontHeight, 16); // face 0 at twice the character unit
    DrwEndPaint();
    EXPECT_EQ(g_drw.createdFont, nullptr);

    InvalidateRect(window, nullptr, TRUE);
    dc = DrwBeginPaint(window, -1);
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(ScrSlotAt(2)->drawX, 30); // a paint without a slot leaves the offsets alone
    DrwEndPaint();
    DestroyWindow(window);
}
