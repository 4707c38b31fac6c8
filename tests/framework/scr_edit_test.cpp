// The layout editor on real screens (data/screens/INPUT.sql: LAY1 on a card-sized paper, LROWS beside it),
// driven by button, move and key messages: entering and leaving the mode, controls dropped with and without
// the grid and written back to S_FIELD, ruled lines drawn, reshaped, sized, freed and saved, the pick kept
// to the screen's own lines, and the layout shifted by Shift+arrow.
#include "db/db.h"
#include "framework/input/ctl_keys.h"
#include "framework/input/ctl_mouse.h"
#include "framework/controls/fld.h"
#include "framework/controls/lin.h"
#include "framework/edit/scr_edit.h"
#include "framework/screen/scr.h"
#include "framework/paint/scr_paint.h"
#include "framework/input/hlp.h"
#include "framework/input/scr_keys.h"
#include "ocr/sheet/sht_state.h"
#include "tests/framework/input_fixture.h"
#include "tests/support/test_shot.h"
#include "ocr/windows/ocr_classes.h"
#include <cstdio>

static std::vector<std::pair<WPARAM, LPARAM>> s_editEnds;
static WNDPROC s_mainProc;
static LRESULT CALLBACK EditMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_EDITEND)
        s_editEnds.push_back({wparam, lparam});
    return CallWindowProcA(s_mainProc, window, message, wparam, lparam);
}

// One row of a definition table of the test's screen database.
struct Row {
    int found = -1;
    int x = 0, y = 0, xShift = 0, yShift = 0;
};

class ScrEditTest : public CtlFocusTest
{
  protected:
    ScrEditTest() { screen = "LAY1"; }
    void SetUp() override
    {
        CtlFocusTest::SetUp();
        ScrSlotAt(slot)->commandWindow = main;
        s_editEnds.clear();
        s_mainProc = (WNDPROC)SetWindowLongPtrA(main, GWLP_WNDPROC, (LONG_PTR)EditMainProc);
        ShowWindow(Win(), SW_SHOW);
    }
    void TearDown() override
    {
        ScrSetRelvan(false);
        g_scrDrag.linesChanged = 0;
        CtlFocusTest::TearDown();
    }
    HWND Win() { return ScrSlotAt(slot)->window; }
    ScrSlot &S() { return *ScrSlotAt(slot); }
    // Messages at content points (the client point plus the slot's drawing offsets).
    LPARAM At(int x, int y) { return MAKELPARAM(x - S().drawX, y - S().drawY); }
    void Down(int x, int y) { SendMessageA(Win(), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Move(int x, int y) { SendMessageA(Win(), WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
    void Up(int x, int y) { SendMessageA(Win(), WM_LBUTTONUP, 0, At(x, y)); }
    void Drag(int x1, int y1, int x2, int y2)
    {
        Down(x1, y1);
        Move((x1 + x2) / 2, (y1 + y2) / 2);
        Move(x2, y2);
        Up(x2, y2);
    }
    // A point of empty paper, below every control.
    int PaperY() { return E("OK").y + E("OK").height + 40; }
    Row FieldRow(const char *code)
    {
        Row r;
        int h = db_open(ScrProgramFolder(), "INPUT", "S_FIELD", DB_KIND_JET, "FSCRTBL3.SPC", "FLDTBL",
                        "select * from S_FIELD where SCRCODE='I05'");
        if (h < 0)
            return r;
        r.found = db_search(h, code, "FLDCODE");
        if (r.found == 0)
            r = {0, db_getint(h, "FLDX"), db_getint(h, "FLDY"), db_getint(h, "FLDXSFT"), db_getint(h, "FLDYSFT")};
        db_close(h);
        return r;
    }
    // The stored lines of a screen as "x1,y1,x2,y2/size" texts in LINCODE order.
    std::vector<std::string> StoredLines(const char *code)
    {
        std::vector<std::string> lines;
        int h = db_open(ScrProgramFolder(), "INPUT", "S_LINE", DB_KIND_JET, "FSCRTBL3.SPC", "LINTBL",
                        "select * from S_LINE where SCRCODE='%s'", code);
        if (h < 0)
            return lines;
        for (int rc = db_toppos(h, "SCRCODE, LINCODE"); rc == 0; rc = db_nread(h)) {
            char text[64];
            snprintf(text, sizeof text, "%d,%d,%d,%d/%d", db_getint(h, "LINX1"), db_getint(h, "LINY1"),
                     db_getint(h, "LINX2"), db_getint(h, "LINY2"), db_getint(h, "LINSIZE"));
            lines.push_back(text);
        }
        db_close(h);
        return lines;
    }
    std::string Line(int s, int n)
    {
        const LinEntry *l = LinAt(s, n);
        if (!l)
            return "<none>";
        char text[64];
        snprintf(text, sizeof text, "%c %d,%d,%d,%d/%d", l->style ? l->style : '0', l->x1, l->y1, l->x2, l->y2,
                 l->size);
        return text;
    }
};

TEST_F(ScrEditTest, EnteringAndLeavingTheMode)
{
    ASSERT_GE(S().ruler, 0);
    ASSERT_EQ(S().lineCount, 2);
    // Run mode: a button under the pointer is hovered and shows the finger; empty paper shows nothing.
    EXPECT_EQ(ScrMouseMoveAt(E("OK").x + 3, E("OK").y + 3), Idx("OK"));
    EXPECT_EQ(ScrHoverControl(), Idx("OK"));
    EXPECT_EQ(ScrPointerShape(), 5);
    EXPECT_EQ(ScrMouseMoveAt(300, PaperY()), -1);
    EXPECT_EQ(ScrHoverControl(), -1);

    CtlSetModifiers(1, 1);
    ScrKeyDispatch(VK_F11); // Shift+Ctrl+F11
    CtlSetModifiers(0, 0);
    EXPECT_TRUE(S().layoutEdit);
    EXPECT_EQ(CtlAt(S().ruler)->state, CTL_ENABLED);
    EXPECT_FALSE(IsWindowVisible(Edit()));
    ASSERT_FALSE(s_commands.empty());
    EXPECT_EQ(s_commands.back().first, (WPARAM)VK_F11);
    // F11 alone switches the grid; a control under the pointer shows the move shape.
    ScrKeyDispatch(VK_F11);
    EXPECT_EQ(ScrGridSnap, 0);
    ScrKeyDispatch(VK_F11);
    EXPECT_EQ(ScrGridSnap, 1);
    EXPECT_EQ(ScrMouseMoveAt(E("NAME").x + 2, E("NAME").y + 2), -1);
    EXPECT_EQ(ScrPointerShape(), 2);

    // A line changed without the editor is not a change: leaving saves nothing.
    LinAt(slot, 0)->x2 = 399;
    EXPECT_EQ(ScrMouseMoveAt(300, 90), -1);
    EXPECT_EQ(ScrPointerShape(), 1);
    ScrToggleEdit();
    EXPECT_FALSE(S().layoutEdit);
    EXPECT_EQ(CtlAt(S().ruler)->state, CTL_HIDDEN);
    EXPECT_EQ(CtlGetCurrent(), Idx("NAME")); // the focus goes home
    ASSERT_EQ(s_editEnds.size(), 1u);
    EXPECT_EQ(s_editEnds[0].first, (WPARAM)S().callerKey);
    EXPECT_EQ(StoredLines("I05"), (std::vector<std::string>{"200,90,400,90/1", "420,90,420,240/2"}));

    // A line picked and deleted with the Delete key: leaving saves the lines that are left.
    ScrToggleEdit();
    Down(300, 90);
    Up(300, 90);
    EXPECT_EQ(LinPicked(slot), 0);
    Press(VK_DELETE);
    EXPECT_EQ(LinPicked(slot), -1);
    EXPECT_EQ(Line(slot, 0), "0 0,0,0,0/0");
    ScrToggleEdit();
    EXPECT_EQ(StoredLines("I05"), (std::vector<std::string>{"420,90,420,240/2"}));
    EXPECT_TRUE(RecorderBoxes().empty());
}

// Dropped at x 37 with a character width of 8: the grid moves it to column 5 (x 41), without the grid it
// stays at x 37, column 4 and offset 5. The position goes to the field's row; the array follows its first
// element.
TEST_F(ScrEditTest, ControlsDroppedWithAndWithoutTheGrid)
{
    ASSERT_EQ(S().charWidth, 8);
    struct Case {
        const char *name, *code;
        int snap, x, column, xShift;
    } cases[] = {{"NAME", "0001", 1, 41, 5, 0}, {"QTY", "0002", 0, 37, 4, 5}, {"ARR01", "0003", 1, 41, 5, 0}};
    ScrToggleEdit();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScrGridSnap = c.snap;
        CtlEntry &e = E(c.name);
        int fromX = e.x + 3, fromY = e.y + 3, dy = S().rowPitch / 3;
        Drag(fromX, fromY, fromX + (37 - e.x), fromY + dy);
        EXPECT_EQ(g_scrDrag.kind, 0);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.column, c.column);
        EXPECT_EQ(e.xOffset, c.xShift);
        int pitch = S().rowPitch, top = S().topMargin;
        EXPECT_EQ(e.y, e.row * pitch + e.yOffset + top);
        if (c.snap) {
            EXPECT_EQ(e.yOffset, (pitch - e.height) / 2);
        }
        Row r = FieldRow(c.code);
        ASSERT_EQ(r.found, 0);
        EXPECT_EQ(r.x, c.column);
        EXPECT_EQ(r.xShift, c.xShift);
        EXPECT_EQ(r.y, e.row);
        EXPECT_EQ(r.yShift, e.yOffset);
    }
    EXPECT_EQ(E("ARR02").column, 5 + 3 + 2);
    EXPECT_EQ(E("ARR03").column, 5 + 2 * (3 + 2));
    EXPECT_EQ(E("ARR03").row, E("ARR01").row);
    // A press that never moves changes nothing.
    int x = E("NAME").x;
    Down(x + 2, E("NAME").y + 2);
    Up(x + 2, E("NAME").y + 2);
    EXPECT_EQ(E("NAME").x, x);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(ScrEditTest, RuledLinesDrawnSizedAndFreed)
{
    ScrToggleEdit();
    ScrGridSnap = 0;
    int y = PaperY();
    // A line drawn on empty paper is added to the screen's run and gets the size buttons at its end.
    Drag(100, y, 300, y);
    ASSERT_EQ(S().lineCount, 3);
    EXPECT_EQ(Line(slot, 2), "L 100," + std::to_string(y) + ",300," + std::to_string(y) + "/1");
    EXPECT_EQ(LinPicked(slot), 2);
    EXPECT_EQ(LinSizeButtonsShown(), 1);
    const CtlEntry &dotted = *CtlAt(S().ltype[2]);
    EXPECT_EQ(dotted.state, CTL_ENABLED);
    EXPECT_EQ(dotted.x + dotted.width, 300);
    // The third size button makes it dotted (size 5) and the buttons go away.
    Down(dotted.x + 4, dotted.y + 4);
    Up(dotted.x + 4, dotted.y + 4);
    EXPECT_EQ(LinAt(slot, 2)->size, 5);
    EXPECT_EQ(LinSizeButtonsShown(), 0);
    EXPECT_EQ(CtlAt(S().ltype[2])->state, CTL_HIDDEN);
    // A press on it picks its edge: a horizontal line follows the pointer down by its first y.
    Drag(200, y, 200, y + 10);
    EXPECT_EQ(Line(slot, 2), "L 100," + std::to_string(y + 10) + ",300," + std::to_string(y + 10) + "/5");
    // Drawn left of where it starts, a new line ends on its first corner: too short, it is freed and the run
    // shrinks back.
    Drag(300, y + 40, 50, y + 40);
    EXPECT_EQ(S().lineCount, 3);
    EXPECT_EQ(LinPicked(slot), -1);
    // A frame whose right edge is dragged left of its left edge ends with both on the left edge.
    Drag(100, y + 40, 300, y + 100);
    ASSERT_EQ(S().lineCount, 4);
    Drag(300, y + 97, 50, y + 97); // below its size buttons
    EXPECT_EQ(Line(slot, 3), "L 100," + std::to_string(y + 40) + ",100," + std::to_string(y + 100) + "/1");
    Press(VK_DELETE);
    EXPECT_EQ(Line(slot, 3), "0 0,0,0,0/0");
    Press(VK_DELETE); // nothing picked: nothing more happens
    EXPECT_EQ(Line(slot, 2).substr(0, 1), "L");
    // A line of 3 pixels is freed as well; a press on empty paper leaves no line behind.
    // The freed last entry is used again, and given back with the too-short line it held.
    Drag(100, y + 130, 103, y + 130);
    EXPECT_EQ(S().lineCount, 3);
    Down(150, y + 150);
    Up(150, y + 150);
    EXPECT_EQ(S().lineCount, 3);
    // With the grid on, the line's ends snap to the rows.
    ScrGridSnap = 1;
    int pitch = S().rowPitch, top = S().topMargin;
    int row = top + 12 * pitch;
    Drag(100, row + 2, 300, row + 2);
    ASSERT_EQ(S().lineCount, 4);
    EXPECT_EQ(Line(slot, 3), "L 100," + std::to_string(row) + ",300," + std::to_string(row) + "/1");
    EXPECT_EQ(g_scrDrag.linesChanged, 1);
}

// Two screens with lines open: a press on the first screen never picks, reuses or moves the lines of the
// screen opened after it, even where one of them lies under the pointer.
TEST_F(ScrEditTest, ThePickKeepsToTheScreensOwnLines)
{
    ASSERT_EQ(ScrOpenByName("", "INPUT", "LROWS", -1, -1, ""), 0);
    int other = ScrCurrentSlot();
    ASSERT_NE(other, slot);
    ASSERT_EQ(ScrSlotAt(other)->lineCount, 2);
    std::string a = Line(other, 0), b = Line(other, 1);
    ASSERT_EQ(a, "L 20,150,400,150/1");
    ScrSetCurrentSlot(slot);
    ScrToggleEdit();
    ScrGridSnap = 0;
    // On the other screen's horizontal line: a new line of this screen, at the end of this screen's run.
    Drag(120, 150, 120, 250);
    ASSERT_EQ(S().lineCount, 3);
    EXPECT_EQ(Line(slot, 2), "L 120,150,120,250/1");
    EXPECT_EQ(Line(other, 0), a);
    EXPECT_EQ(Line(other, 1), b);
    EXPECT_EQ(ScrSlotAt(other)->firstLine, S().firstLine + 3);
    EXPECT_EQ(LinPicked(other), -1);
    // A freed entry of this screen is used again before the run grows.
    Down(300, 90);
    Up(300, 90);
    Press(VK_DELETE);
    Drag(200, 100, 200, 200);
    EXPECT_EQ(S().lineCount, 3);
    EXPECT_EQ(Line(slot, 0), "L 200,100,200,200/1");
    EXPECT_EQ(LinPicked(slot), 0);
    EXPECT_EQ(Line(other, 0), a);
    EXPECT_EQ(Line(other, 1), b);
    // This screen's own vertical line is picked by its edge and moved.
    Drag(420, 150, 440, 150);
    EXPECT_EQ(Line(slot, 1), "L 440,90,440,240/2");
    ScrToggleEdit();
    EXPECT_EQ(StoredLines("I05"),
              (std::vector<std::string>{"200,100,200,200/1", "440,90,440,240/2", "120,150,120,250/1"}));
    EXPECT_EQ(StoredLines("I06"), (std::vector<std::string>{"20,150,400,150/1", "200,100,200,300/1"}));
}

TEST_F(ScrEditTest, ShiftArrowsMoveTheWholeLayout)
{
    ScrToggleEdit();
    int column = E("NAME").column, row = E("QTY").row, x = E("NAME").x, arr = E("ARR02").column;
    Press(VK_RIGHT, 1);
    Press(VK_DOWN, 1);
    EXPECT_EQ(E("NAME").column, column + 1);
    EXPECT_EQ(E("NAME").x, x + S().charWidth);
    EXPECT_EQ(E("QTY").row, row + 1);
    EXPECT_EQ(E("ARR02").column, arr + 1);
    Row r = FieldRow("0001");
    EXPECT_EQ(r.x, 9);
    EXPECT_EQ(r.y, 4);
    EXPECT_EQ(Line(slot, 0), "L " + std::to_string(200 + S().charWidth) + "," + std::to_string(90 + S().rowPitch) +
                                 "," + std::to_string(400 + S().charWidth) + "," + std::to_string(90 + S().rowPitch) +
                                 "/1");
    EXPECT_EQ(g_scrDrag.linesChanged, 1);
    // RELVAN: Ctrl+arrow moves only the fields, Shift+arrow only the lines.
    ScrSetRelvan(true);
    column = E("NAME").column;
    std::string line = Line(slot, 0);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(Edit(), WM_KEYDOWN, VK_RIGHT, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(E("NAME").column, column + 1);
    EXPECT_EQ(Line(slot, 0), line);
    Press(VK_RIGHT, 1);
    EXPECT_EQ(E("NAME").column, column + 1);
    EXPECT_NE(Line(slot, 0), line);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// The typed path (a click on a field, its help line, text typed and committed by Tab) and the clicked path
// (layout-edit mode: a field dragged, its position shown, a line drawn with its size buttons), each
// captured as edit_typed.bmp and edit_clicked.bmp in the test's folder, to be looked at.
TEST_F(ScrEditTest, TypedAndClickedPathsPictures)
{
    SetForegroundWindow(Win());
    S().commandWindow = Win(); // the screen's own window commits the typed text
    const CtlEntry &name = E("NAME");
    Down(name.x + 4, name.y + 4);
    Up(name.x + 4, name.y + 4);
    EXPECT_EQ(CtlGetCurrent(), Idx("NAME"));
    RECT help;
    GetWindowRect(S().cursorBars[1], &help);
    EXPECT_GT(help.right - help.left, 0); // the field's help line
    SetWindowTextA(Edit(), "");
    for (char c : std::string("Yamada"))
        SendMessageA(Edit(), WM_CHAR, (WPARAM)c, 0);
    Press(VK_TAB);
    EXPECT_STREQ(E("NAME").value, "Yamada");
    EXPECT_EQ(CtlGetCurrent(), Idx("QTY"));
    GetWindowRect(S().cursorBars[1], &help);
    EXPECT_EQ(help.right - help.left, 0); // a field without help hides the line
    SendMessageA(Edit(), WM_CHAR, (WPARAM)'7', 0);
    Press(VK_TAB, 1); // back to the name, whose help shows again
    EXPECT_STREQ(E("QTY").value, "7");
    EXPECT_EQ(CtlGetCurrent(), Idx("NAME"));
    TestShootWindow(Win(), "..\\edit_typed.bmp");

    ScrToggleEdit();
    int y = PaperY();
    Drag(300, y, 480, y);
    EXPECT_EQ(LinSizeButtonsShown(), 1);
    const CtlEntry &qty = E("QTY");
    Down(qty.x + 4, qty.y + 4);
    Move(qty.x + 60, qty.y + 30);
    TestShootWindow(Win(), "..\\edit_clicked.bmp");
    Up(qty.x + 4, qty.y + 4);
    ScrToggleEdit();
}

// An OCR sheet (data/screens/SHEET.sql) with one entry item in TESK_FLD of a data database made by the test.
class SheetEditTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder;
    int slot = -1;
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(fixture.Open("sheet_edit_run", SCREEN_DIR, {"SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}), "");
        folder = fixture.Path();
        main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        ShtSetDataFolder(folder.c_str());
        ShtSetDataDb("SHTDATA");
        ShtSetCurrentCode("0001");
        ShtSetGridUnit(10);
        ShtSetGuideSpacing(0, 4);
        ShtSetGeometry({});
        ShtSetPageSize(600, 400);
        ShtSetContentSize(600, 400);
        ShtSetSheetMetrics(20, 8);
        int h = db_open(folder.c_str(), "SHTDATA", "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD", "");
        ASSERT_GT(h, 0);
        EXPECT_EQ(db_exec(h, "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"種別\",\"領域名\",\"文字数\","
                             "\"横幅\",\"高さ\",\"Ｘ座標\",\"Ｙ座標\") values ('0001','0001','TESK','CODE',3,2,2,200,"
                             "100)"),
                  0);
        db_close(h);
        ASSERT_EQ(ScrOpenByName("", "SHEET", "SHEET1", -1, -10, ""), 0);
        slot = ScrSlotOfWindow(ScrWindow(SCRW_OCR));
        ASSERT_GE(slot, 0);
        ScrSetCurrentSlot(slot);
    }
    void TearDown() override
    {
        if (ScrSheetSnap())
            ScrToggleSnap();
        g_scrDrag.linesChanged = 0;
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
        ShtSetGridUnit(4);
        ShtSetGuideSpacing(ShtGuideSpacing().across, 0);
        ShtSetGeometry({});
    }
    CtlEntry &Item() { return *CtlAt(CtlIndexInSlot(slot, "CODE")); }
    HWND Win() { return ScrSlotAt(slot)->window; }
    // A press on the item through the sheet window's handler, a move to put its top at y, the release.
    void DropAt(int y)
    {
        const ScrSlot &s = *ScrSlotAt(slot);
        int x = Item().x + 3, from = Item().y + 3;
        ScrSetPointer(Win(), x - s.drawX, from - s.drawY);
        ASSERT_EQ(ScrLButtonDownSheet(1), 0);
        ScrMouseMoveAt(x - s.drawX, y + 3 - s.drawY);
        ScrSetPointer(Win(), x - s.drawX, y + 3 - s.drawY);
        EXPECT_EQ(ScrLButtonUp(), -1);
    }
    std::string Stored(const char *column)
    {
        int h = db_open(folder.c_str(), "SHTDATA", "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD", "");
        std::string value = h > 0 && db_search(h, "0001", "領域コード") == 0 ? db_tostr(h, column) : "<no row>";
        if (h > 0)
            db_close(h);
        return value;
    }
};

// With the snap switch on and guides every 4 units of 10 pixels, an item 20 high snaps its centre to the
// guides: dropped at y 52 (centre 62) it ends at 70, dropped at 49 (centre 59) at 30; the row keeps it.
TEST_F(SheetEditTest, ItemsSnapToTheGuidesAndShift)
{
    ScrToggleEdit();
    ASSERT_TRUE(ScrSlotAt(slot)->layoutEdit);
    ASSERT_EQ(Item().height, 20);
    ScrToggleSnap();
    ASSERT_EQ(ScrSheetSnap(), 1);
    ScrGridSnap = 1;
    DropAt(52);
    EXPECT_EQ(Item().y, 70);
    EXPECT_EQ(Stored("Ｙ座標"), "70");
    DropAt(49);
    EXPECT_EQ(Item().y, 30);
    EXPECT_EQ(Stored("Ｙ座標"), "30");
    // Shift+Right moves every item and line by one sheet unit, written back.
    int column = Item().column;
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    HWND edit = ScrSlotAt(slot)->editBox;
    SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(Item().column, column + 10);
    EXPECT_EQ(Item().x, column + 10);
    EXPECT_EQ(Stored("Ｘ座標"), std::to_string(column + 10));
    EXPECT_TRUE(RecorderBoxes().empty());
}

// Balloon texts break at a single-byte "|" only: the trail byte of "ポ" is the same byte and does not break.
// Choice lists measure their longest comma item, the last one included.
TEST(ScrEditTextTest, BalloonLinesAndLongestItems)
{
    struct Case {
        const char *text;
        int longest, lines;
    } balloons[] = {{"行1|行2", 3, 2}, {"abc", 3, 1}, {"ポイント|ab", 8, 2}, {"a||b", 1, 3}};
    for (const Case &c : balloons) {
        int lines = 0;
        EXPECT_EQ(HlpBalloonText(nullptr, c.text, 8, &lines), c.longest) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    EXPECT_EQ(StrLongestItem("はい,いいえ,X"), 6);
    EXPECT_EQ(StrLongestItem("a,bb,ccc"), 3);
    EXPECT_EQ(StrLongestItem(""), 0);
}
