// OCR sheets opened by name (open mode -10): the sheet screen row of data/screens/SHEET.sql, its items the
// TESK_FLD rows of a data database that each test makes in its own folder.
#include "common/str.h"
#include "common/sys_limits.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/screen/fkey.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr.h"
#include "framework/edit/scr_edit.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/sht_fld.h"
#include "ocr/sheet/sht_state.h"
#include "tests/framework/img_fixtures.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Writes item rows into a data database, opens the sheet that reads them, and compares the
// resulting controls, stored rows, windows and message boxes with expected values. Rows go in
// through AddItem before Open, because the sheet is built from the table at opening; Item then
// looks into the open sheet and Stored reads the table back through its own connection. Folder,
// database name, sheet code, grid unit and sizes are settings outside the fixture, so SetUp gives
// them known values. A second opening is refused while a sheet is shown, so tests that reopen
// close the sheet first.
typedef std::vector<std::pair<const char *, std::string>> Columns; // column, SQL literal

LRESULT CALLBACK SheetMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// Gives each test its own main window, folder and started screen system. The test body is skipped
// when an ASSERT in SetUp fails, but TearDown still runs.
class SheetOpenTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder;
    void SetUp() override
    {
        // Cleared before anything opens, so boxes left by an earlier test cannot spoil the checks
        // for an empty recorder.
        RecorderClear();
        ASSERT_EQ(
            fixture.Open("sheet_open_run", SCREEN_DIR, {"SHEET.mdb", "SCRTEST.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}),
            "");
        folder = fixture.Path();
        ASSERT_TRUE(TestWriteListTable(folder));
        main = TestMainWindow("SheetOpenTestMain", SheetMainProc);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str()); // the lists' table DATA lives beside the screens
        FkeySetKeyboardKeys(12);
        ShtSetDataFolder(folder.c_str());
        ShtSetDataDb("SHTDATA");
        ShtSetCurrentCode("0001");
        // This is the u of the expected sizes below: a box 5 units wide comes out as 5 * 4 = 20
        // pixels.
        ShtSetGridUnit(4);
        ShtSetGeometry({});
        ShtSetPageSize(400, 300);
        ShtSetContentSize(400, 300);
        // The pair comes back as the slot's rowPitch 20 and charWidth 8.
        ShtSetSheetMetrics(20, 8);
    }
    // Undoes the settings a test may have changed, such as RELVAN, even when the test stopped at a
    // failed ASSERT. The screens are shut down while the main window they were started with still
    // exists.
    void TearDown() override
    {
        ScrSetRelvan(false);
        FkeySetKeyboardKeys(0);
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
        ShtSetCurrentCode("0001");
        ShtSetGeometry({});
    }
    // Gives 0 on success and -1 on refusal. Success alone does not prove that a sheet is shown:
    // under RELVAN the call gives 0 and SheetSlot stays -1.
    int Open(const char *screen = "SHEET1") { return ScrOpenByName("", "SHEET", screen, -1, -10, ""); }
    // Goes from the sheet window to its slot, and gives -1 when no sheet is open.
    int SheetSlot() { return ScrSlotOfWindow(ScrWindow(SCRW_OCR)); }
    // Searches the sheet's slot alone, so a control of the same name on another screen is not
    // found. A name the sheet lacks gives nullptr, which the tests use to prove absence.
    const CtlEntry *Item(const char *name) { return CtlAt(CtlIndexInSlot(SheetSlot(), name)); }
    // One "caption|text" line for each recorded box, streamed into failed checks so that the
    // message behind a refused opening can be read.
    std::string Boxes()
    {
        std::string all;
        for (auto &b : RecorderBoxes())
            all += b.caption + "|" + b.text + "\n";
        return all;
    }
    // TESK_FLD of the data database, created from the layout when missing; -1 when it cannot be opened.
    int OpenItems() { return db_open(folder.c_str(), "SHTDATA", "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD", ""); }
    // One item row: its page and area code (as SQL literal text), the kind word every designed item carries, and the
    // columns given.
    void AddItem(const char *page, const char *area, const Columns &columns)
    {
        // Column names and values grow side by side and must stay in step. Values enter the
        // statement as they are, so a text brings its own quotes and a number has none: {"文字数",
        // "5"} adds ,"文字数" to the names and ,5 to the values.
        std::string names = "\"ＯＣＲコード\",\"領域コード\",\"種別\"",
                    values = "'" + std::string(page) + "','" + area + "','TESK'";
        for (auto &c : columns) {
            names += std::string(",\"") + c.first + "\"";
            values += "," + c.second;
        }
        int h = OpenItems();
        // A failed ASSERT here leaves AddItem but not the calling test, which goes on without the
        // row.
        ASSERT_GT(h, 0);
        EXPECT_EQ(db_exec(h, ("insert into TESK_FLD (" + names + ") values (" + values + ")").c_str()), 0);
        db_close(h);
    }
    // A column of an item row as it is stored now.
    std::string Stored(const char *area, const char *column)
    {
        // The row is chosen by area code without the page, so this suits tests whose rows all
        // belong to one sheet code.
        int h = db_open(folder.c_str(), "SHTDATA", "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD",
                        "select * from TESK_FLD where \"領域コード\"='%s'", area);
        // The marker keeps a missing row apart from a column that is stored empty, which is a
        // valid result for a repaired text.
        std::string value = h > 0 && db_toppos(h, "\"領域コード\"") == 0 ? db_tostr(h, column) : "<no row>";
        if (h > 0)
            db_close(h);
        return value;
    }
};

// Four rows of the current code 0001 cover a boxed field, a check item, an array and a text item.
// A fifth row under 0002 must stay out.
TEST_F(SheetOpenTest, SheetItemsGetTheirAttributesAndPixelRectangles)
{
    AddItem("0001", "0001",
            {{"領域名", "'CODE'"},
             {"タイトル", "'コード'"},
             {"文字数", "5"},
             {"横幅", "5"},
             {"高さ", "7"},
             {"Ｘ座標", "100"},
             {"Ｙ座標", "200"},
             {"編集", "'右詰'"},
             {"Ｂサイズ", "1"},
             {"文字型", "'数値'"},
             {"全半角", "'半角'"},
             {"空白不可", "2"},
             {"タイトル枠", "'有'"},
             {"最大値", "'99999'"},
             {"有効文字種", "'1000000000'"}});
    // For a check item the array count 2 sets how the choices are arranged and makes no copies,
    // unlike the same column in the AMT row.
    AddItem("0001", "0002",
            {{"領域名", "'Q1'"},
             {"編集", "'ﾁｪｯｸ'"},
             {"タイプ", "'Ｘ'"},
             {"文字数", "6"},
             {"配列個数", "2"},
             {"横幅", "4"},
             {"高さ", "3"},
             {"Ｂサイズ", "2"},
             {"背景色", "'→'"},
             {"選択肢フォント", "'PG'"},
             {"少数部桁数", "1"},
             {"重ね文字", "'ABC'"},
             {"重ね文字２", "'DEF'"},
             {"重ね文字３", "'GHI'"},
             {"変換条件", "'1=A'"},
             {"変換条件２", "',2=B'"}});
    // One row that becomes three controls: count 3, 2 units between the copies, names numbered
    // from 1 and elements numbered from 5.
    AddItem("0001", "0003",
            {{"領域名", "'AMT'"},
             {"タイトル位置", "'↑'"},
             {"文字数", "3"},
             {"横幅", "4"},
             {"高さ", "5"},
             {"Ｘ座標", "50"},
             {"Ｙ座標", "300"},
             {"配列開始", "1"},
             {"配列個数", "3"},
             {"配列行間", "2"},
             {"配列番号", "3"},
             {"印字開始番号", "5"},
             {"書込項目名", "'OUT'"},
             {"重複", "'0'"}});
    AddItem("0001", "T001", {{"領域名", "'MSG'"}, {"重ね文字", "'お知らせ'"}, {"マーク型", "1"}});
    AddItem("0002", "0001", {{"領域名", "'BACK'"}, {"文字数", "2"}}); // the other page

    ASSERT_EQ(Open(), 0) << Boxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
    int slot = SheetSlot();
    ASSERT_GE(slot, 0);
    ScrSlot *s = ScrSlotAt(slot);
    EXPECT_EQ(s->kind, SCR_KIND_SHEET);
    EXPECT_EQ(s->rowPitch, 20); // the sheet window's metrics
    EXPECT_EQ(s->charWidth, 8);
    EXPECT_EQ(GetAncestor(ScrWindow(SCRW_OCR), GA_PARENT), ScrWindow(SCRW_DOVI_READ));
    EXPECT_TRUE(GetWindowLongA(ScrWindow(SCRW_OCR), GWL_STYLE) & WS_VISIBLE);
    // BACK shares the area code 0001 with CODE, so the sheet code is what keeps it out.
    EXPECT_EQ(Item("BACK"), nullptr);
    EXPECT_EQ(Item("FKEY00"), nullptr); // no key bar, no drop-down button, no ruler, LTYPE5 for LTYPE4
    EXPECT_EQ(Item("CBBOX"), nullptr);
    EXPECT_EQ(Item("RULER"), nullptr);
    EXPECT_EQ(Item("LTYPE4"), nullptr);
    EXPECT_NE(Item("LTYPE5"), nullptr);

    const CtlEntry *code = Item("CODE");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->frameKind, 7);
    EXPECT_EQ(code->edit, 'R');
    EXPECT_EQ(code->state, 1); // sheet items take no typing
    EXPECT_STREQ(code->caption, "コード");
    EXPECT_EQ(code->fieldCode, '?'); // the first item is the key field
    EXPECT_EQ(code->x, 100);
    EXPECT_EQ(code->y, 200);
    // In numbers: 5 boxes of 20 pixels are 100, and the 4 gaps between them add 16, giving 116. No
    // gap follows the last box.
    EXPECT_EQ(code->width, 5 * 4 * 5 + 1 * 4 * 4); // five boxes of 5 mm with gaps of 1 mm, u = 4
    EXPECT_EQ(code->height, 7 * 4);
    EXPECT_EQ(code->boxSize, 1);
    EXPECT_EQ(code->charClass, 2);
    EXPECT_EQ(code->widthKind, 2);
    EXPECT_EQ(code->blankNotAllowed, 2);
    EXPECT_EQ(code->titleFrame, 1);
    EXPECT_STREQ(code->maxText, "99999");
    EXPECT_STREQ(code->validChars, "1000000000");

    const CtlEntry *q1 = Item("Q1");
    ASSERT_TRUE(q1);
    EXPECT_EQ(q1->edit, 'C');
    EXPECT_EQ(q1->returnCode, 2); // filled row by row
    EXPECT_EQ(q1->perLine, 2);
    // Role 0 marks an item outside any array, although its row has an array count.
    EXPECT_EQ(q1->arrayRole, 0);
    EXPECT_EQ(q1->threshold, 10);
    EXPECT_EQ(q1->choiceFont, 3);
    EXPECT_EQ(q1->checkBack, 2);
    // A check item keeps the decimals column in checkDecimals and leaves the ordinary decimals at
    // 0.
    EXPECT_EQ(q1->checkDecimals, 1);
    EXPECT_EQ(q1->decimals, 0);
    // The three overlay columns are joined in order with nothing between them.
    EXPECT_STREQ(q1->overlay, "ABCDEFGHI");
    // Joined without a separator too: the comma comes from the start of the second column's text.
    EXPECT_STREQ(q1->list, "1=A,2=B");
    // Each choice takes its 4 units and the 2 of its gap, 24 pixels, so three columns give 72. The
    // gap after the last column counts here, unlike in a boxed field.
    EXPECT_EQ(q1->width, (4 + 2) * 4 * 3); // three columns of two rows
    // The height is that of one row of choices, 12 pixels, even though the item has two rows.
    EXPECT_EQ(q1->height, 3 * 4);

    // Copies carry the item's name with a two-digit number, and the plain name AMT is not looked
    // up.
    const char *copies[] = {"AMT01", "AMT02", "AMT03"};
    for (int k = 0; k < 3; k++) {
        const CtlEntry *e = Item(copies[k]);
        ASSERT_TRUE(e) << copies[k];
        // The step is the height and the line gap together, (5 + 2) * 4 = 28 pixels, which puts
        // the copies at 300, 328 and 356.
        EXPECT_EQ(e->y, 300 + (5 + 2) * 4 * k) << copies[k];
        EXPECT_EQ(e->x, 50) << copies[k];
        EXPECT_EQ(e->elementIndex, 5 + k) << copies[k]; // numbered from the free start
        // The first copy leads the array with role 1 and the others follow with role 2.
        EXPECT_EQ(e->arrayRole, k == 0 ? 1 : 2) << copies[k];
        EXPECT_EQ(e->kind, k == 0 ? 3 : 5) << copies[k]; // the title above the first copy only
        // The write field is numbered like the names, OUT01 to OUT03, and not from the free start
        // 5 that elementIndex uses.
        EXPECT_EQ(e->writeField, std::string("OUT0") + char('1' + k)) << copies[k];
    }

    const CtlEntry *msg = Item("MSG");
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->charSize, 8);
    EXPECT_EQ(msg->length, 4); // eight bytes: four full-width characters on one line
    EXPECT_EQ(msg->digits, 1);
    // Eight half-width cells and one spare of 8 pixels each, 72 in all.
    EXPECT_EQ(msg->width, (8 + 1) * 8);
    EXPECT_EQ(msg->height, 2 * 8 + 4 * 2);
    EXPECT_EQ(msg->markType, 1);
    EXPECT_EQ(msg->tableOut, 2);

    int total = CtlTotal(); // the sheet window shows one sheet at a time
    // The refusal must leave no trace: one message, the same number of controls and the first
    // sheet still in its slot.
    EXPECT_EQ(Open(), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << Boxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "ウインドウはオープン済みです。(1)");
    EXPECT_EQ(CtlTotal(), total);
    EXPECT_EQ(SheetSlot(), slot);
}

// Layouts the items above do not reach: whole-field boxes, one-frame fields, check items on one row, text
// items sized by their units, by their length, or by their text over several lines (u = 4, size 8).
TEST_F(SheetOpenTest, SheetItemLayoutByKind)
{
    // The last three columns are the expected results. Fields multiply units by 4: three boxes of
    // 4 units give 48, and three checks of 4 + 2 units give 72. The one-frame field takes its 30
    // units as a whole, 120, whatever its length. Text without units takes (2 * length + 1) * 8
    // across and 20 for each line plus 4 down, so length 2 with six characters makes three lines
    // of 40 by 64.
    const struct {
        const char *what, *code;
        char type, edit;
        int length, widthUnits, heightUnits, boxSize, perLine;
        const char *overlay;
        int width, height, digits;
    } cases[] = {
        {"boxes without gaps", "0001", 'X', 'L', 3, 4, 5, -1, 0, "", 48, 20, 3},
        {"one frame", "0001", 'Z', 'L', 5, 30, 6, 1, 0, "", 120, 24, 5},
        {"checks on one row", "0001", 'X', 'C', 3, 4, 3, 2, 0, "", 72, 12, 3},
        {"frame by units", "T001", 'X', ' ', 3, 10, 5, 0, 0, "", 40, 20, 1},
        {"message by length", "T001", 'X', ' ', 3, 0, 0, 0, 0, "", 56, 24, 1},
        {"three lines", "T001", 'X', ' ', 2, 0, 0, 0, 0, "あいうえおか", 40, 64, 3},
        {"one column", "T001", 'X', ' ', 1, 0, 0, 0, 0, "ああ", 24, 44, 2},
    };
    for (auto &c : cases) {
        // The control is made directly, without a table row or an open screen, so the layout is
        // tested apart from the reading of rows.
        int index =
            CtlAdd("", "ITEM", 12, 34, 0, c.length, c.length, 0, c.type, 0, 1, 0, c.edit, 1, 0, 1, 0, 0, "", "");
        ASSERT_GE(index, 0);
        CtlEntry *e = CtlAt(index);
        e->frameKind = 7;
        StrCopy(e->fldCode, sizeof e->fldCode, c.code);
        e->widthUnits = c.widthUnits;
        e->heightUnits = c.heightUnits;
        e->boxSize = c.boxSize;
        e->perLine = c.perLine;
        StrCopy(e->overlay, sizeof e->overlay, c.overlay);
        // Runs after the units, box size and overlay are set, since the sizes are worked out from
        // them.
        CtlLayoutForm(index);
        EXPECT_EQ(e->x, 12) << c.what;
        EXPECT_EQ(e->y, 34) << c.what;
        EXPECT_EQ(e->width, c.width) << c.what;
        EXPECT_EQ(e->height, c.height) << c.what;
        // For fields this equals the length passed in, and for text items it is the number of
        // lines.
        EXPECT_EQ(e->digits, c.digits) << c.what;
        CtlDropOpen();
    }
}

TEST_F(SheetOpenTest, TheReadingStatesPlaceTheSheetHidden)
{
    AddItem("0001", "0001", {{"領域名", "'CODE'"}, {"文字数", "1"}});
    // State 0 shows the sheet at page width, state 2 keeps that width but hides it, and state 3
    // hides it with no width at all.
    const struct {
        int state;
        bool visible;
        int width;
    } cases[] = {{0, true, 400}, {2, false, 400}, {3, false, 0}};
    for (auto &c : cases) {
        ShtSetReadState(c.state);
        g_scrDrag.control = 7; // a pick left from an earlier sheet
        ASSERT_EQ(Open(), 0) << c.state << Boxes();
        EXPECT_EQ(g_scrDrag.control, -1);
        HWND sheet = ScrWindow(SCRW_OCR);
        RECT r;
        GetWindowRect(sheet, &r);
        EXPECT_EQ(r.right - r.left, c.width) << c.state;
        EXPECT_EQ((GetWindowLongA(sheet, GWL_STYLE) & WS_VISIBLE) != 0, c.visible) << c.state;
        // Without the close the next state's opening would be refused, as one sheet is shown at a
        // time.
        ScrClose(SheetSlot());
    }
}

// An old TESK_FLD: without the four later columns, with narrow title and picture texts, and rows written by
// older designers. The first open adds the columns and repairs the rows; the second finds nothing to do.
TEST_F(SheetOpenTest, OldTableGetsItsColumnsAndOldRowsAreRepairedOnce)
{
    // The table is first made in its present form and then taken back to the old one by dropping
    // columns and narrowing texts.
    int h = OpenItems();
    ASSERT_GT(h, 0);
    for (const char *column : {"認識不可スコア", "文字単位出力", "認識不可マーク", "表面裏面"})
        ASSERT_EQ(db_dropcol(h, column), 0) << column;
    ASSERT_EQ(db_altertext(h, "タイトル", 50), 0);
    ASSERT_EQ(db_altertext(h, "アイコン", 50), 0);
    ASSERT_EQ(db_altertext(h, "有効文字種", 13), 0); // some old tables held longer texts
    db_close(h);
    std::string teigi = folder + "\\teigi";
    CreateDirectoryA(teigi.c_str(), nullptr);
    // The picture is 2 by 2 pixels and lies in the teigi folder under the file name that the PIC
    // row gives with a folder that is gone.
    ASSERT_TRUE(TestWriteFile(teigi + "\\pic.bmp", BmpColour({"##", "##"})));
    // Nine digits are filled with a 0 to ten, eleven stay as they are, and the thirteen of LONG
    // are cut to the first eleven.
    AddItem("0001", "0001", {{"領域名", "'NINE'"}, {"文字数", "1"}, {"有効文字種", "'100000000'"}});
    AddItem("0001", "0002", {{"領域名", "'ELEVEN'"}, {"文字数", "1"}, {"有効文字種", "'10000000001'"}});
    AddItem("0001", "0003", {{"領域名", "'LONG'"}, {"文字数", "1"}, {"有効文字種", "'1000000000123'"}});
    // For this mark item the frame word 有 becomes 実 and the mark type 0 becomes 1, while the
    // shading 3 must survive the repair.
    AddItem("0001", "0004",
            {{"領域名", "'MARK'"},
             {"文字数", "3"},
             {"編集", "'ﾁｪｯｸ'"},
             {"背景色", "'Ｍ'"},
             {"タイトル枠", "'有'"},
             {"網掛け", "3"},
             {"マーク型", "0"}});
    // An old text row: the title position TX is emptied and its width and height are set to 0.
    AddItem("0001", "T001", {{"領域名", "'OLDTEXT'"}, {"タイトル位置", "'TX'"}, {"横幅", "9"}, {"高さ", "9"}});
    AddItem("0001", "B001",
            {{"領域名", "'PIC'"},
             {"編集", "'BMAP'"},
             {"タイプ", "'PBUT'"},
             {"Ｂサイズ", "1"},
             {"アイコン", "'C:\\gone\\pic.bmp'"}});

    // Both passes expect the same values, so a repair that acts on its own result would show up:
    // NINE must stop at ten digits and not grow to eleven.
    for (int open = 1; open <= 2; open++) {
        RecorderClear();
        ASSERT_EQ(Open(), 0) << open << Boxes();
        EXPECT_TRUE(RecorderBoxes().empty()) << open << Boxes();
        EXPECT_STREQ(Item("NINE")->validChars, "1000000000") << open;
        EXPECT_STREQ(Item("ELEVEN")->validChars, "10000000001") << open;
        EXPECT_STREQ(Item("LONG")->validChars, "10000000001") << open;
        EXPECT_EQ(Item("MARK")->shading, 3) << open;
        EXPECT_EQ(Item("MARK")->titleFrame, 2) << open;
        EXPECT_EQ(Item("MARK")->markType, 1) << open;
        EXPECT_EQ(Item("OLDTEXT")->widthUnits, 0) << open;
        // The lost folder is replaced by teigi under the data folder, and the file name is kept.
        EXPECT_STREQ(Item("PIC")->join, (teigi + "\\pic.bmp").c_str()) << open;
        EXPECT_EQ(Item("PIC")->width, 2 + 4) << open; // the picture's own size
        ScrClose(SheetSlot());
        // Read from the table after the close, which shows that the repairs were written back and
        // not just applied to the controls.
        EXPECT_EQ(Stored("0001", "有効文字種"), "1000000000") << open;
        EXPECT_EQ(Stored("0002", "有効文字種"), "10000000001") << open;
        EXPECT_EQ(Stored("0003", "有効文字種"), "10000000001") << open;
        EXPECT_EQ(Stored("0004", "網掛け"), "3") << open;
        EXPECT_EQ(Stored("0004", "タイトル枠"), "実") << open;
        EXPECT_EQ(Stored("0004", "マーク型"), "1") << open;
        EXPECT_EQ(Stored("T001", "タイトル位置"), "") << open;
        EXPECT_EQ(Stored("T001", "高さ"), "0") << open;
        EXPECT_EQ(Stored("B001", "アイコン"), teigi + "\\pic.bmp") << open;
    }
    h = OpenItems();
    ASSERT_GT(h, 0);
    for (const char *column : {"認識不可スコア", "文字単位出力", "認識不可マーク", "表面裏面"})
        EXPECT_GT(db_colpos(h, column), 0) << column;
    // Both texts were narrowed to 50 above, so 255 proves that the opening widened them.
    EXPECT_EQ(db_fldlen(h, "タイトル"), 255);
    EXPECT_EQ(db_fldlen(h, "アイコン"), 255);
    db_close(h);
}

TEST_F(SheetOpenTest, AnOcrCodeWithAQuoteSelectsItsOwnRows)
{
    AddItem("0001", "0001", {{"領域名", "'FIRST'"}, {"文字数", "1"}});
    // The doubled quote is SQL escaping inside the literal, so the stored code is 0'1. The area
    // code matches the first row's, which leaves the sheet code alone to tell them apart.
    AddItem("0''1", "0001", {{"領域名", "'QUOTED'"}, {"文字数", "1"}});
    // Given with a single quote, unescaped: the opening has to turn it into a valid condition by
    // itself.
    ShtSetCurrentCode("0'1");
    ASSERT_EQ(Open(), 0) << Boxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
    EXPECT_NE(Item("QUOTED"), nullptr);
    EXPECT_EQ(Item("FIRST"), nullptr);
}

// A sheet whose data database does not exist yet: the database, TESK_FLD and TESK_PAP are made from the
// layouts; a moved item's position is written back into its row.
TEST_F(SheetOpenTest, ANewDataDatabaseIsMadeAndPositionsAreWrittenBack)
{
    // No item row has been added yet, so this opening creates the tables and shows a sheet without
    // designed items.
    ASSERT_EQ(Open(), 0) << Boxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
    ScrClose(SheetSlot());
    int pap = db_open(folder.c_str(), "SHTDATA", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    ASSERT_GT(pap, 0) << Boxes();
    db_setstr(pap, "ＯＣＲコード", "0001");
    db_setdbl(pap, "イメージ割合13", 2.5);
    ASSERT_EQ(db_write(pap), 0) << Boxes();
    // Moves to the stored row before reading, so the value comes from the table. The fraction in
    // 2.5 would be lost in a whole-number column, and it compares exactly as a double.
    ASSERT_EQ(db_toppos(pap, "\"ＯＣＲコード\""), 0);
    EXPECT_EQ(db_getdbl(pap, "イメージ割合13"), 2.5);
    db_close(pap);

    AddItem("0001", "0001", {{"領域名", "'CODE'"}, {"文字数", "1"}, {"Ｘ座標", "10"}, {"Ｙ座標", "20"}});
    ASSERT_EQ(Open(), 0) << Boxes();
    int slot = SheetSlot(), index = CtlIndexInSlot(slot, "CODE");
    ASSERT_GE(index, 0);
    // The position to save is taken from column and row: 44 goes to Ｘ座標 and 66 to Ｙ座標.
    CtlAt(index)->column = 44; // dropped elsewhere in layout-edit mode
    CtlAt(index)->row = 66;
    int h = ShtOpenFld();
    ASSERT_GT(h, 0);
    // FldSavePos is given the handle already standing on the item's row. The table has a single
    // row here, so the top one is the right one.
    ASSERT_EQ(db_toppos(h, "\"領域コード\""), 0);
    EXPECT_EQ(FldSavePos(h, slot, index), 0);
    db_close(h);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
    EXPECT_EQ(Stored("0001", "Ｘ座標"), "44");
    EXPECT_EQ(Stored("0001", "Ｙ座標"), "66");
}

TEST_F(SheetOpenTest, AnItemTableThatCannotBeOpenedLeavesSlotsAndControlsAsTheyWere)
{
    // Gives the control table some content, so the count below would also reveal a failed opening
    // that removed another screen's controls.
    ASSERT_EQ(ScrOpenByName("", "SCRTEST", "MENU1", -1, -1, ""), 0) << Boxes(); // a screen already open
    int total = CtlTotal();
    // The folder does not exist, so the database can be neither opened nor created there.
    ShtSetDataFolder((folder + "\\nowhere").c_str());
    RecorderClear();
    EXPECT_EQ(Open(), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    // The last box is checked, as others may come before it.
    EXPECT_EQ(RecorderBoxes().back().text, "フォーマット定義ファイルをオープンできません。") << Boxes();
    EXPECT_EQ(CtlTotal(), total);
    EXPECT_EQ(SheetSlot(), -1);
    // Starts at 1 because the screen opened first holds slot 0.
    for (int slot = 1; slot < SCR_SLOTS; slot++)
        EXPECT_EQ(ScrSlotAt(slot)->state, SCR_SLOT_FREE) << slot;
}

// RELVAN knows fewer definition words, opens no sheet items and has a plainer key bar.
TEST_F(SheetOpenTest, RelvanDecodesFewerWordsAndOpensNoSheet)
{
    // The lambdas capture nothing and so convert to plain function pointers, which brings decoders
    // of different result types under one signature. The rows for 全角 and 赤 are controls: they
    // decode alike in both modes.
    const struct {
        int (*decode)(const char *);
        const char *word;
        int here, relvan;
    } cases[] = {
        {[](const char *w) { return (int)FldDecodeType(w); }, "一括", 'F', 'X'},
        {[](const char *w) { return (int)FldDecodeType(w); }, "ＺＢ", 'b', 'X'},
        {[](const char *w) { return (int)FldDecodeType(w); }, "全角", 'K', 'K'},
        {[](const char *w) { return (int)FldDecodeEdit(w); }, "複行", 'F', 'L'},
        {[](const char *w) { return FldDecodeColour(w); }, "LT", 38, -1},
        {[](const char *w) { return FldDecodeColour(w); }, "赤", 2, 2},
        {[](const char *w) { return FldDecodeTitlePos(w); }, "Ｍ", 23, 1},
    };
    // RELVAN comes second on purpose for what follows: the loop leaves it switched on for the
    // openings below.
    for (bool relvan : {false, true}) {
        ScrSetRelvan(relvan);
        for (auto &c : cases)
            EXPECT_EQ(c.decode(c.word), relvan ? c.relvan : c.here) << c.word << " relvan " << relvan;
    }

    AddItem("0001", "0001", {{"領域名", "'CODE'"}, {"文字数", "1"}});
    // Under RELVAN the call succeeds without a message, yet no slot is taken and no control added,
    // although the table has an item row.
    ASSERT_EQ(Open(), 0) << Boxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
    EXPECT_EQ(SheetSlot(), -1);
    EXPECT_EQ(CtlTotal(), 0);

    ASSERT_EQ(ScrOpenByName("", "SCRTEST", "LIST1", 91, -1, ""), 0) << Boxes();
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_LST));
    ASSERT_GE(slot, 0);
    const CtlEntry *del = CtlAt(CtlIndexInSlot(slot, "FKEY07"));
    ASSERT_TRUE(del);
    EXPECT_STREQ(del->help, "カーソル行を削除します");
    EXPECT_EQ(CtlIndexInSlot(slot, "CSVOPUT"), -1);
    EXPECT_EQ(CtlIndexInSlot(slot, "PRNPUT"), -1);
    ScrClose(slot);

    RecorderClear();
    EXPECT_EQ(ScrOpenByName("", "SHEET", "WIDE203", -1, -1, ""), -1);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].text, "スクリーンの項目数が“202”を越えました。") << Boxes();
    // The same screen then opens, which shows that the limit of 202 items belongs to RELVAN.
    ScrSetRelvan(false);
    RecorderClear();
    EXPECT_EQ(ScrOpenByName("", "SHEET", "WIDE203", -1, -1, ""), 0) << Boxes();
}

// One item of each kind drawn on the sheet window: entry boxes with overlay and guide circles, check items in
// a line and in a grid with mark values, mark ovals, a one-frame field, a text item in boxed characters and a
// framed text item with a left title; looked at through the screenshot.
TEST_F(SheetOpenTest, ItemsOfEveryKindArePainted)
{
    // The 400 by 300 page of SetUp would not reach the items placed at x 420.
    ShtSetPageSize(760, 560);
    ShtSetContentSize(760, 560);
    AddItem("0001", "0001",
            {{"領域名", "'CODE'"},
             {"タイトル", "'番号'"},
             {"文字数", "5"},
             {"横幅", "5"},
             {"高さ", "7"},
             {"Ｘ座標", "90"},
             {"Ｙ座標", "40"},
             {"Ｂサイズ", "1"},
             {"タイトル枠", "'実'"},
             {"重ね文字", "'12'"},
             {"文字太", "1"}});
    AddItem("0001", "0002",
            {{"領域名", "'Q1'"},
             {"編集", "'ﾁｪｯｸ'"},
             {"タイトル", "'性別'"},
             {"文字数", "3"},
             {"横幅", "4"},
             {"高さ", "4"},
             {"Ｘ座標", "90"},
             {"Ｙ座標", "110"},
             {"Ｂサイズ", "8"},
             {"背景色", "'→'"},
             {"重ね文字", "'男,女,他'"}});
    AddItem("0001", "0003",
            {{"領域名", "'Q2'"},
             {"編集", "'ﾁｪｯｸ'"},
             {"文字数", "6"},
             {"横幅", "4"},
             {"高さ", "4"},
             {"Ｘ座標", "90"},
             {"Ｙ座標", "170"},
             {"Ｂサイズ", "8"},
             {"背景色", "'→'"},
             {"重ね文字", "'A,B,C,D,E,F'"},
             {"配列行間", "2"}});
    AddItem("0001", "0004",
            {{"領域名", "'MARK'"},
             {"編集", "'ﾁｪｯｸ'"},
             {"文字数", "5"},
             {"横幅", "4"},
             {"高さ", "6"},
             {"Ｘ座標", "420"},
             {"Ｙ座標", "40"},
             {"Ｂサイズ", "2"},
             {"背景色", "'Ｍ'"},
             {"重ね文字", "'12345'"}});
    AddItem("0001", "0005",
            {{"領域名", "'NAME'"},
             {"タイプ", "'Ｆ'"},
             {"タイトル", "'氏名'"},
             {"文字数", "10"},
             {"横幅", "40"},
             {"高さ", "7"},
             {"Ｘ座標", "420"},
             {"Ｙ座標", "120"},
             {"Ｂサイズ", "-1"}});
    AddItem("0001", "T001",
            {{"領域名", "'NOTE'"},
             {"重ね文字", "'ご記入ください'"},
             {"文字数", "8"},
             {"横幅", "60"},
             {"高さ", "10"},
             {"Ｘ座標", "90"},
             {"Ｙ座標", "300"},
             {"タイトル枠", "'有'"}});
    AddItem("0001", "T002",
            {{"領域名", "'BOXED'"},
             {"重ね文字", "'1234'"},
             {"文字数", "4"},
             {"横幅", "40"},
             {"高さ", "10"},
             {"Ｘ座標", "420"},
             {"Ｙ座標", "300"},
             {"文字太", "3"},
             {"タイトル枠", "'実'"}});
    ASSERT_EQ(Open(), 0) << Boxes();
    ScrSlot *s = ScrSlotAt(SheetSlot());
    ASSERT_TRUE(s);
    CtlEntry *q2 = CtlAt(CtlIndexInSlot(SheetSlot(), "Q2"));
    ASSERT_TRUE(q2);
    // Set after opening and before painting. Six choices at two per line setting give the grid of
    // three columns, as for Q1 in the first test.
    q2->returnCode = 2, q2->perLine = 2; // two rows of three
    // One mark value for each of the three choices of Q1.
    strcpy(CtlAt(CtlIndexInSlot(SheetSlot(), "Q1"))->readLong, "15,3,0");
    HWND sheet = ScrWindow(SCRW_OCR), reading = ScrWindow(SCRW_DOVI_READ);
    SetParent(sheet, nullptr); // shown on its own for the picture
    // SetParent does not change these style bits, so the child style has to be exchanged by hand
    // once the window has no parent.
    SetWindowLongA(sheet, GWL_STYLE, (GetWindowLongA(sheet, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
    MoveWindow(sheet, 0, 0, 780, 580, TRUE);
    ShowWindow(sheet, SW_SHOW);
    InvalidateRect(sheet, nullptr, TRUE);
    // Paints at once instead of waiting for the message loop, so the picture is not taken of an
    // unpainted window.
    UpdateWindow(sheet);
    EXPECT_TRUE(TestShootWindow(sheet, "..\\sheet_items.bmp"));
    // Put back under its reading window before TearDown shuts the screens down.
    SetParent(sheet, reading);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

} // namespace
