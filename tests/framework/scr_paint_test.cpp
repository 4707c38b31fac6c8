// Whole screens from the painting fixture database (data/screens/PAINT.sql) and the list of the input
// screens (data/screens/INPUT.sql) painted by the framework windows on WM_PAINT under X, captured from the
// window and probed at chosen points. Each capture is also
// written as shot_NAME.bmp in the test's folder, to be looked at.
#include "common/scoped.h"
#include "db/db.h"
#include "entry/records/cad.h"
#include "framework/controls/ctl.h"
#include "framework/paint/img.h"
#include "framework/controls/lin.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "ocr/sheet/sht_state.h"
#include "tests/framework/drw_canvas.h"
#include "tests/framework/img_fixtures.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The client area of a window as it shows on the screen.
struct Capture {
    int width = 0, height = 0;
    std::string bits; // 24-bit rows, bottom row first
    COLORREF At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return CLR_INVALID;
        int row = (width * 3 + 3) & ~3;
        const unsigned char *p = (const unsigned char *)bits.data() + (height - 1 - y) * row + x * 3;
        return RGB(p[2], p[1], p[0]);
    }
};

// The pixels of a device context, also written as a BMP file to look at.
static Capture CaptureDC(HDC dc, int width, int height, const char *shot)
{
    Capture c;
    c.width = width;
    c.height = height;
    ScopedMemoryDC memory(dc);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), c.width, c.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return c;
    ScopedSelect selected(memory.get(), bitmap, true);
    BitBlt(memory.get(), 0, 0, c.width, c.height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    int row = (c.width * 3 + 3) & ~3;
    c.bits.assign((const char *)bits, (size_t)row * c.height);
    BITMAPFILEHEADER file = {0x4D42, (DWORD)(sizeof file + sizeof info.bmiHeader + c.bits.size()), 0, 0,
                             sizeof file + sizeof info.bmiHeader};
    if (FILE *out = fopen(shot, "wb")) {
        fwrite(&file, sizeof file, 1, out);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        fwrite(c.bits.data(), 1, c.bits.size(), out);
        fclose(out);
    }
    return c;
}

// The client area of a window painted on WM_PAINT, as it shows on the screen.
static Capture CaptureWindow(HWND window, const char *shot)
{
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    RECT client;
    GetClientRect(window, &client);
    ScopedWindowDC dc(window);
    return CaptureDC(dc.get(), client.right, client.bottom, shot);
}

// A window that does not show on the screen (the sheet window inside the hidden reading window) painted
// by the screen painter on white, at the size of its client area.
static Capture PaintOffScreen(HWND window, int slot, const char *shot)
{
    RECT client;
    GetClientRect(window, &client);
    DrwCanvas canvas;
    canvas.Open(client.right, client.bottom);
    int painting = g_drw.paintSlot;
    g_drw.paintSlot = slot;
    ScrPaint(window, slot);
    Capture c = CaptureDC(canvas.dc(), client.right, client.bottom, shot);
    canvas.Close();
    g_drw.paintSlot = painting;
    return c;
}

static bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class ScrPaintTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    void SetUp() override
    {
        RecorderInstall();
        RecorderClear();
        ASSERT_EQ(fixture.Open("scr_paint_run", SCREEN_DIR,
                               {"PAINT.mdb", "INPUT.mdb", "SHEET.mdb", "TESKDATA.SPC", "FSCRTBL3.SPC"}),
                  "");
        const std::string &folder = fixture.Path();
        ASSERT_TRUE(TestWriteListTable(folder));
        ASSERT_TRUE(TestWriteFile("BG.BMP", BmpColour(Picture(30, std::string(60, 'b')))));
        Picture pic;
        for (int y = 0; y < 30; y++)
            pic.push_back(std::string(30, y < 15 ? 'r' : 'g'));
        ASSERT_TRUE(TestWriteFile("PIC.BMP", BmpColour(pic)));
        // A visible main window, out of the way: menus then open in the menu window.
        main = CreateWindowA("STATIC", "main", WS_POPUP | WS_VISIBLE, 1260, 1000, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str()); // the lists' table DATA lives beside the screens
    }
    void TearDown() override
    {
        ScrGridSnap = 1;
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
    }
    int Open(const char *screen)
    {
        if (ScrOpenByName("", "PAINT", screen, -1, -1, "") != 0)
            return -1;
        return ScrSlotOfWindow(ScrWindow(SCRW_MEN));
    }
    std::string Boxes()
    {
        std::string all;
        for (auto &b : RecorderBoxes())
            all += b.caption + "|" + b.text + "\n";
        return all;
    }
    void SetValue(int slot, const char *name, const char *value)
    {
        CtlEntry *e = CtlAt(CtlIndexInSlot(slot, name));
        ASSERT_NE(e, nullptr) << name;
        snprintf(e->value, sizeof e->value, "%s", value);
    }
};

TEST_F(ScrPaintTest, RuledLinesOverTheBackgroundAndPaper)
{
    int slot = Open("RULED");
    ASSERT_GE(slot, 0) << Boxes();
    EXPECT_EQ(ScrSlotAt(slot)->lineCount, 8);
    Capture c = CaptureWindow(ScrWindow(SCRW_MEN), "..\\shot_ruled.bmp");
    ASSERT_GT(c.width, 400);
    ASSERT_GT(c.height, 300);
    EXPECT_TRUE(Near(c.At(20, 20), RGB(0, 0, 255))) << std::hex << c.At(20, 20); // the background picture
    EXPECT_EQ(c.At(100, 60), RGB(0, 0, 0)); // a rule of size 2: its line and the copy above it
    EXPECT_EQ(c.At(100, 59), RGB(0, 0, 0));
    EXPECT_EQ(c.At(320, 150), RGB(0, 0, 0));       // a vertical rule
    EXPECT_EQ(c.At(100, 100), RGB(100, 100, 100)); // the sunken box: its shadow side
    EXPECT_EQ(c.At(100, 240), RGB(0, 255, 0));     // the cut-out frame
    EXPECT_NE(c.At(100, 80), RGB(0, 0, 0));        // style C is kept, not painted
    EXPECT_NE(c.At(100, 90), RGB(0, 0, 0));        // a line at x 0 is painted nowhere
    int black = 0;
    for (int x = 30; x < 300; x++)
        black += c.At(x, 220) == RGB(0, 0, 0);
    EXPECT_GT(black, 60); // dotted: some of the pixels
    EXPECT_LT(black, 230);
    // The paper outline of "CD横" (436 x 264) from (0, 8): white on its top, grey on its bottom edge.
    EXPECT_EQ(c.At(200, 8), RGB(255, 255, 255));
    EXPECT_EQ(c.At(200, 8 + 264), RGB(100, 100, 100));
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, EveryControlKindOnOneScreen)
{
    int slot = Open("ALLCTL");
    ASSERT_GE(slot, 0) << Boxes();
    SetValue(slot, "NAME", "山田太郎");
    SetValue(slot, "KANA", "ヤマダ");
    SetValue(slot, "AMT", "1234");
    SetValue(slot, "PW", "secret");
    SetValue(slot, "ZIP", "100-0001");
    SetValue(slot, "OUT", "出力値");
    SetValue(slot, "QTY", "12");
    SetValue(slot, "SUNK", "凹の値");
    SetValue(slot, "RAD", "2");
    SetValue(slot, "CHK", "101");
    SetValue(slot, "CYC", "2");
    SetValue(slot, "CYC2", "1");
    SetValue(slot, "VT", "縦書き");
    Capture c = CaptureWindow(ScrWindow(SCRW_MEN), "..\\shot_allctl.bmp");
    const CtlEntry *sw = CtlAt(CtlIndexInSlot(slot, "SW"));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(c.At(sw->x + 4, sw->y + sw->height / 2), RGB(255, 0, 0)); // the swatch of graph colour 2
    const CtlEntry *cyc = CtlAt(CtlIndexInSlot(slot, "CYC"));
    int cx = cyc->x + 1 + (cyc->width - 3) / 2, cy = cyc->y + 1 + (cyc->height - 3) / 2;
    EXPECT_EQ(c.At(cx - 8, cy), RGB(0, 0, 255)); // the frame of "実"
    const CtlEntry *pic = CtlAt(CtlIndexInSlot(slot, "PIC"));
    EXPECT_TRUE(Near(c.At(pic->x + 4, pic->y + 4), RGB(255, 0, 0))) << std::hex << c.At(pic->x + 4, pic->y + 4);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, MenuOfButtons)
{
    int slot = Open("PMENU");
    ASSERT_GE(slot, 0) << Boxes();
    Capture c = CaptureWindow(ScrWindow(SCRW_MEN), "..\\shot_menu.bmp");
    const CtlEntry *b = CtlAt(CtlIndexInSlot(slot, "BTN2"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(c.At(b->x + 6, b->y + b->height / 2), RGB(100, 130, 230)); // colour 5 + 20 fills the face
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, PickedLineOfTheLayoutEditorInRedOnce)
{
    int slot = Open("RULED");
    ASSERT_GE(slot, 0) << Boxes();
    ScrSlot &s = *ScrSlotAt(slot);
    ScrGridSnap = 0; // a cyan grid, so that red is the pick alone
    LinSetPicked(slot, 0);
    Capture c = CaptureWindow(s.window, "..\\shot_picked_off.bmp");
    EXPECT_EQ(c.At(100, 60), RGB(0, 0, 0)); // outside layout-edit mode a pick changes nothing
    EXPECT_EQ(c.At(100, 59), RGB(0, 0, 0));

    s.layoutEdit = true;
    struct {
        int line, x, y;                      // a point of the line, and the one above it that its own look would use
        COLORREF unpicked;                   // the point's colour when another line is picked
    } cases[] = {{0, 100, 60, RGB(0, 0, 0)}, // a rule of size 2: drawn twice when not picked
                 {2, 100, 100, RGB(100, 100, 100)}, // the sunken box: its shadow side
                 {3, 260, 100, RGB(255, 255, 255)}, // the double box: its white line
                 {5, 100, 240, RGB(0, 255, 0)}};    // the cut-out frame
    for (auto picked : cases) {
        LinSetPicked(slot, picked.line);
        char shot[64];
        snprintf(shot, sizeof shot, "..\\shot_picked%d.bmp", picked.line);
        c = CaptureWindow(s.window, shot);
        for (auto other : cases) {
            if (other.line == picked.line) {
                EXPECT_EQ(c.At(other.x, other.y), RGB(255, 0, 0)) << picked.line;
                EXPECT_NE(c.At(other.x, other.y - 1), RGB(255, 0, 0)) << picked.line; // once
                EXPECT_NE(c.At(other.x, other.y - 1), other.unpicked) << picked.line;
            } else {
                EXPECT_EQ(c.At(other.x, other.y), other.unpicked) << picked.line << " " << other.line;
            }
        }
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, FrameOfTheSelectedRow)
{
    ASSERT_EQ(ScrOpenByName("", "INPUT", "ROWS", -1, -1, ""), 0) << Boxes();
    int slot = ScrCurrentSlot();
    ScrSlot &s = *ScrSlotAt(slot);
    HWND window = s.window;
    ASSERT_NE(window, nullptr);
    int left, top, right, bottom;
    EXPECT_EQ(ScrRowHighlight(&left, &top, &right, &bottom), 0);

    // Mode 1 frames the row in red, twice (the second frame a pixel up and left); mode 4 in blue.
    struct {
        int mode;
        COLORREF colour;
    } modes[] = {{1, RGB(255, 0, 0)}, {4, RGB(0, 0, 255)}};
    for (auto m : modes) {
        ASSERT_EQ(ScrSetRowMode(m.mode), m.mode);
        ASSERT_EQ(ScrRowHighlight(&left, &top, &right, &bottom), 1);
        ASSERT_GT(right - left, 40);
        char shot[64];
        snprintf(shot, sizeof shot, "..\\shot_rows%d.bmp", m.mode);
        Capture c = CaptureWindow(window, shot);
        int mid = (left + right) / 2;
        EXPECT_EQ(c.At(mid, top), m.colour) << m.mode;
        EXPECT_EQ(c.At(mid, top - 1), m.colour) << m.mode;
        EXPECT_EQ(c.At(mid, bottom), m.colour) << m.mode;
        EXPECT_EQ(c.At(left, (top + bottom) / 2), m.colour) << m.mode;
        EXPECT_EQ(c.At(right, (top + bottom) / 2), m.colour) << m.mode;
        EXPECT_NE(c.At(mid, top + s.rowPitch), m.colour) << m.mode; // the next row is not framed
    }

    // The frame follows the current row; painted while another slot is current, it keeps its place.
    SendMessageA(s.editBox, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(s.editBox, WM_KEYUP, VK_DOWN, 0);
    ASSERT_EQ(ScrCurrentRow(), 2);
    int second = top + s.rowPitch;
    ScrSetCurrentSlot(slot == 0 ? 1 : 0);
    Capture c = CaptureWindow(window, "..\\shot_rows_moved.bmp");
    ScrSetCurrentSlot(slot);
    EXPECT_EQ(c.At((left + right) / 2, second), RGB(0, 0, 255));
    EXPECT_NE(c.At((left + right) / 2, top), RGB(0, 0, 255));

    // A row under the top band is not framed.
    s.topBand = second + 1;
    c = CaptureWindow(window, "..\\shot_rows_band.bmp");
    EXPECT_NE(c.At((left + right) / 2, second + (bottom - top)), RGB(0, 0, 255));
    ScrSetRowMode(0);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, FieldPicturesOfOcrCardScreens)
{
    int slot = Open("PMENU");
    ASSERT_GE(slot, 0) << Boxes();
    ScrSlot &s = *ScrSlotAt(slot);
    CtlEntry &e = *CtlAt(CtlIndexInSlot(slot, "BTN1"));
    e.snippetImage = ImgLoad("PIC.BMP"); // 30 x 30: red above, green below
    ASSERT_NE(e.snippetImage, 0);
    s.imageScale = 400;
    ShtSetScanDpi(200); // twice the scanned size: 60 x 60
    int right = e.x + e.width + 1, below = e.y + e.height + 1;

    // Only on OCR card screens.
    e.snippetSide = 2;
    Capture c = CaptureWindow(s.window, "..\\shot_picture_none.bmp");
    EXPECT_NE(c.At(right + 10, e.y + 5), RGB(255, 0, 0));

    s.ocrCardMode = 1;
    c = CaptureWindow(s.window, "..\\shot_picture_right.bmp");
    EXPECT_EQ(c.At(right + 2, e.y + 2), RGB(255, 0, 0));
    EXPECT_EQ(c.At(right + 57, e.y + 28), RGB(255, 0, 0));
    EXPECT_EQ(c.At(right + 57, e.y + 32), RGB(0, 255, 0));
    EXPECT_EQ(c.At(right + 57, e.y + 57), RGB(0, 255, 0));
    EXPECT_NE(c.At(right + 62, e.y + 57), RGB(0, 255, 0));

    e.snippetSide = 0;
    c = CaptureWindow(s.window, "..\\shot_picture_below.bmp");
    EXPECT_EQ(c.At(e.x + 2, below + 2), RGB(255, 0, 0));
    EXPECT_EQ(c.At(e.x + 57, below + 57), RGB(0, 255, 0));
    EXPECT_NE(c.At(right + 10, e.y + 5), RGB(255, 0, 0));

    // Not where the field has none, nor in layout-edit mode.
    e.snippetSide = -1;
    c = CaptureWindow(s.window, "..\\shot_picture_off.bmp");
    EXPECT_NE(c.At(e.x + 2, below + 2), RGB(255, 0, 0));
    e.snippetSide = 0;
    s.layoutEdit = true;
    c = CaptureWindow(s.window, "..\\shot_picture_edit.bmp");
    EXPECT_NE(c.At(e.x + 2, below + 2), RGB(255, 0, 0));
    s.layoutEdit = false;
    s.ocrCardMode = 0;
    s.imageScale = 0;
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, LinesReachingOutsideTheScreenAreCutByTheWindow)
{
    int slot = Open("RULED");
    ASSERT_GE(slot, 0) << Boxes();
    const LinEntry outside[] = {{'L', 3, 5000, 5000, 900000, 900000}, // wholly beyond the window
                                {'L', 1, 60, 200, -500, 200},         // running off to the left
                                {'L', 2, 350, 120, 2000000000, 120},  // far off to the right
                                {'L', 8, 1, 1, -2000000000, -2000000000}};
    for (const LinEntry &e : outside) {
        int n = LinAppend(slot);
        ASSERT_GE(n, 0);
        *LinAt(slot, n) = e;
    }
    Capture c = CaptureWindow(ScrWindow(SCRW_MEN), "..\\shot_outside.bmp");
    EXPECT_EQ(c.At(100, 60), RGB(0, 0, 0)); // the screen's own lines as before
    EXPECT_EQ(c.At(320, 150), RGB(0, 0, 0));
    EXPECT_EQ(c.At(30, 200), RGB(0, 0, 0)); // the visible parts of the others
    EXPECT_EQ(c.At(400, 120), RGB(0, 0, 0));
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, SheetLinesComeBackFromTeskLin)
{
    // The ruled screen taken as a sheet: its lines saved to TESK_LIN of the data database and loaded back.
    int slot = Open("RULED");
    ASSERT_GE(slot, 0) << Boxes();
    ScrSlot &s = *ScrSlotAt(slot);
    s.kind = SCR_KIND_SHEET;
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    ShtSetDataFolder(here);
    ShtSetDataDb("OCRDATA");
    ScrSetCurrentSlot(slot);
    ASSERT_EQ(LinSave(), 0) << Boxes();
    ASSERT_EQ(LinLoad(slot), 0) << Boxes();
    EXPECT_EQ(s.lineCount, 7); // the line at x 0 was not worth saving
    Capture c = CaptureWindow(s.window, "..\\shot_sheet_lines.bmp");
    ShtSetDataFolder("");
    ShtSetDataDb("");
    EXPECT_EQ(c.At(100, 60), RGB(0, 0, 0));
    EXPECT_EQ(c.At(320, 150), RGB(0, 0, 0));
    EXPECT_EQ(c.At(100, 240), RGB(0, 255, 0));
    EXPECT_NE(c.At(100, 80), RGB(0, 0, 0)); // style C came back, still not painted
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrPaintTest, SheetOpenedByNamePaintsItsLinesFromTeskLin)
{
    // The data database holds lines of two sheets; the sheet window shows those of the current OCR code.
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    ShtSetDataFolder(here);
    ShtSetDataDb("SHTDATA");
    ShtSetGeometry({});
    ShtSetPageSize(400, 300);
    ShtSetContentSize(400, 300);
    ShtSetSheetMetrics(20, 8);
    int lines = db_open(here, "SHTDATA", "TESK_LIN", DB_KIND_JET, "TESKDATA", "TESK_LIN", "");
    ASSERT_GT(lines, 0) << Boxes();
    ASSERT_EQ(db_exec(lines, "insert into TESK_LIN values ('0001', '001', 'L', 2, 20, 40, 300, 40), "
                             "('0001', '002', 'L', 1, 150, 60, 150, 250), ('0001', '003', 'L', 99, 40, 150, 280, 240), "
                             "('0002', '001', 'L', 3, 20, 100, 300, 100)"),
              0)
        << Boxes();
    db_close(lines);
    ASSERT_EQ(ScrOpenByName("", "SHEET", "SHEET1", -1, -10, ""), 0) << Boxes();
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_OCR));
    ASSERT_GE(slot, 0);
    EXPECT_EQ(ScrSlotAt(slot)->lineCount, 3);
    Capture c = PaintOffScreen(ScrWindow(SCRW_OCR), slot, "..\\shot_sheet.bmp");
    ShtSetDataFolder("");
    ShtSetDataDb("");
    ShtSetGeometry({});
    EXPECT_EQ(c.At(100, 40), RGB(0, 0, 0));
    EXPECT_EQ(c.At(100, 39), RGB(0, 0, 0)); // size 2: twice
    EXPECT_EQ(c.At(150, 200), RGB(0, 0, 0));
    EXPECT_EQ(c.At(100, 150), RGB(0, 255, 0)); // the cut-out frame
    EXPECT_NE(c.At(100, 100), RGB(0, 0, 0));   // another sheet's line
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}
