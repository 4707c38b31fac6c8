// Paths that cross the modules of the reading program: a continuous run through the folder scanner that
// creates its output table on the way and writes its rows there, read back on a connection of their own;
// the reading window handing its tool commands to the item lists and to the input-screen setup.
#include "common/msg.h"
#include "db/db.h"
#include "entry/records/cad.h"
#include "entry/records/cad_int.h"
#include "entry/records/lst.h"
#include "entry/records/lst_marks.h"
#include "entry/list/lst_wnd.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/ctl_layout.h"
#include "framework/paint/drw.h"
#include "framework/paint/drw_ctl.h"
#include "ocr/run/def.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/screens/scr_set.h"
#include "ocr/run/sht_output.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/run/ocr_run.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/framework/layout_check.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/ocr/ocr_run_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "tests/support/test_windows.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <algorithm>
#include <string>

namespace
{

class OcrCrossRunTest : public OcrDbTest
{
  protected:
    RunKit kit;
    void SetUp() override
    {
        OcrDbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(kit.Open(folder)) << "the kit's DLLs beside the test program";
        Sql(kind() == DB_KIND_SERVER ? "drop table if exists newt" : "drop table if exists NEWT");
        ASSERT_EQ(kit.Sheet(2, "NEWT"), 0) << DbBoxes();
        // The sheet's record allows the run to create its output table.
        int pap = ShtOpenTable("TESK_PAP", "");
        ASSERT_GT(pap, 0) << DbBoxes();
        ASSERT_EQ(db_exec(pap, "update TESK_PAP set \"テーブル作成\"=1"), 0) << DbBoxes();
        db_close(pap);
        pap = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='0001'");
        ASSERT_GT(pap, 0) << DbBoxes();
        ASSERT_EQ(db_toppos(pap, "\"ＯＣＲコード\""), 0);
        ShtLoadSettings(pap);
        db_close(pap);
        ASSERT_EQ(g_reading.tableCreation, 1);
        RecorderClear();
    }
    void TearDown() override
    {
        kit.Close();
        OcrDbTest::TearDown();
    }
};

TEST_P(OcrCrossRunTest, ContinuousRunCreatesTheMissingOutputTable)
{
    ASSERT_EQ(Raw("select count(*) from NEWT"), "error"); // not there yet
    for (const char *key : {"0001", "0002"})
        kit.Feed(key);
    kit.Answer({"０００１", "１１", "０００２", "２２"});
    kit.Continuous();
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    EXPECT_EQ(Raw("select ID, NAME from NEWT order by ID"), "0001,11,;0002,22,;");
    EXPECT_EQ(kit.TrayLeft(), 0);
    EXPECT_EQ(kit.Done(), 2);
    // The table's definition lies in the working folder for the next open.
    EXPECT_NE(TestReadFile(folder + "\\NEWT.spc"), "");
    EXPECT_TRUE(DbAllSlotsFree());

    // A second run finds the table and adds to it.
    kit.Feed("0003");
    kit.Answer({"０００３", "３３"});
    ASSERT_EQ(OcrReadRun(0), 0) << RecorderBoxesText();
    EXPECT_EQ(Raw("select ID, NAME from NEWT order by ID"), "0001,11,;0002,22,;0003,33,;");
}

// ---- The reading window over a fixture sheet ----

class OcrCrossWindowTest : public testing::TestWithParam<int>
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        RecorderClear();
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        std::string run = "ocr_cross_window" + std::to_string(kind());
        ASSERT_EQ(fixture.Open(run.c_str(), SCREEN_DIR, {"NALOTERB.mdb", "SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}),
                  "");
        std::string folder = fixture.Path();
        ScrSetProgName("NaloKorve");
        ScrPrepareWorkFolder();
        CreateDirectoryA(ScrImageFolder(), nullptr);
        CreateDirectoryA(ScrLogFolder(), nullptr);
        char self[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::string dict = self;
        dict = dict.substr(0, dict.rfind('\\')) + "\\pattern.dic";
        ASSERT_TRUE(CopyFileA(dict.c_str(), (folder + "\\pattern.dic").c_str(), FALSE)) << dict;
        main = TestMainWindow("OcrCrossMain", DefWindowProcA);
        OcrRegister();
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str());
        db_setserver(kind(), 7, kind() == DB_KIND_SERVER ? (std::string("127.0.0.1,") + port).c_str() : "");
        ShtSetDataFolder(kind() == DB_KIND_SERVER ? "" : folder.c_str());
        ShtSetDataDb("SHTCROSS");
        ShtSetCurrentCode("0001");
        ShtSetDataKind(kind());
        OcrResetReadingState();
        OcrResetRun();
        if (kind() == DB_KIND_SERVER)
            RecorderScriptAnswer(IDYES); // the first run creates the database
        for (const char *section : {"TESK_FLD", "TESK_PAP", "TESK_IDX", "TESK_HMK", "TESK_LST", "TESK_LIN"})
            Exec(section, std::string("delete from ") + section);
        RecorderClear();
    }
    void TearDown() override
    {
        if (main) {
            for (ScrWindowId w : {SCRW_LST, SCRW_SCRSET})
                if (HWND h = ScrWindow(w); h && IsWindowVisible(h))
                    SendMessageA(h, SCRM_CLOSE, 0, 0);
            if (HWND reading = Reading(); reading && IsWindowVisible(reading))
                SendMessageA(reading, SCRM_CLOSE, 0, 0);
            ScrShutdown();
            DestroyWindow(main);
        }
        ScrSetProgName("");
        fixture.Leave();
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        OcrResetReadingState();
        OcrResetRun();
    }
    void Exec(const char *section, const std::string &sql)
    {
        int t = ShtOpenTable(section, "");
        ASSERT_GT(t, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(t, sql.c_str()), 0) << sql << RecorderBoxesText();
        db_close(t);
    }
    // The sheet "読取票" over table OUTX with key item ID and read items ID and NAME.
    void Sheet()
    {
        Exec("TESK_PAP",
             "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"用紙サイズ\",\"用紙方向\",\"テーブル\") "
             "values ('0001','読取票','Ａ４','縦','OUTX')");
        Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") "
                         "values ('0001','0001','ID',4)");
        Item("0001", "ID", 160);
        Item("0002", "NAME", 260);
    }
    void Item(const char *code, const char *name, int y)
    {
        Exec("TESK_FLD", std::string("insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"タイトル\","
                                     "\"種別\",\"Ｘ座標\",\"Ｙ座標\",\"横幅\",\"高さ\",\"文字数\",\"タイトル位置\","
                                     "\"編集\",\"文字型\",\"全半角\") values ('0001','") +
                             code + "','" + name + "','" + name + "','TESK',120," + std::to_string(y) +
                             ",5,6,4,'←','左詰','文字','半角')");
    }
    // NAME made a check question of four boxes storing 1 to 4, one mark at most.
    void CheckQuestion()
    {
        Exec("TESK_FLD", "update TESK_FLD set \"編集\"='ﾁｪｯｸ', \"文字数\"=4, \"重ね文字\"='A,B,C,D', "
                         "\"変換条件\"='', \"少数部桁数\"=1, \"背景色\"='→', \"しきい値\"=10 "
                         "where \"領域名\"='NAME'");
    }
    // NAME of the row as stored, read on a connection of its own.
    std::string StoredName(const char *id)
    {
        int t = db_openx(ShtDataFolder(), ShtDataDb(), "OUTX", kind(), "OUTX", "", "select ID, NAME from OUTX");
        std::string value = t > 0 && db_search(t, id, "ID") == 0 ? db_getstr(t, "NAME") : "(none)";
        if (t > 0)
            db_close(t);
        return value;
    }
    // The open list's cell of the column in the row, and a click on it through the input queue.
    CtlEntry *ListCell(const char *column, int row)
    {
        char name[64];
        snprintf(name, sizeof name, "%s%02d", LstCellName(LstGridOfColumn(LstFindColumn(column))), row);
        return CtlAt(CtlIndexInSlot(LstSlot(), name));
    }
    bool ClickCell(const char *column, int row)
    {
        const CtlEntry *cell = ListCell(column, row);
        const ScrSlot *s = ScrSlotAt(LstSlot());
        if (!cell || !s)
            return false;
        Pump((int)GetDoubleClickTime() + 50); // a click, never the second of a double click on the cell
        ClickClient(s->window, {cell->x - s->drawX + cell->width / 2, cell->y - s->drawY + cell->height / 2});
        int index = CtlIndexInSlot(LstSlot(), cell->name);
        return PumpUntil([&] { return CtlGetCurrent() == index; });
    }
    HWND Reading() { return ScrWindow(SCRW_DOVI_READ); }
    void Open()
    {
        ShowWindow(main, SW_SHOW);
        SetActiveWindow(main);
        ASSERT_EQ(OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 1, 90), 0) << RecorderBoxesText();
        ASSERT_GE(ScrSlotOfWindow(Reading()), 0);
    }
    void Send(int command, int row = 0)
    {
        ScrSetLastRow(row);
        SendMessageA(Reading(), SCRM_COMMAND, command, 0);
    }
    int SheetControls()
    {
        const ScrSlot *sheet = ScrSlotAt(ShtSheetSlot());
        return sheet ? sheet->controlCount : -1;
    }
    static bool Shown(ScrWindowId which) { return ScrWindow(which) && IsWindowVisible(ScrWindow(which)); }
    // The output table OUTX of the sheet with three rows, the second read in doubt in an earlier run.
    void DoubtfulRows()
    {
        bool server = kind() == DB_KIND_SERVER;
        Exec("TESK_PAP", server ? "drop table if exists outx" : "drop table if exists OUTX");
        Exec("TESK_PAP", server ? "drop table if exists tesk_dbt" : "drop table if exists TESK_DBT");
        Exec("TESK_PAP", "create table OUTX (ID varchar(4), NAME varchar(4))");
        Exec("TESK_PAP", "insert into OUTX (ID, NAME) values ('0001','11')");
        Exec("TESK_PAP", "insert into OUTX (ID, NAME) values ('0002','2?')");
        Exec("TESK_PAP", "insert into OUTX (ID, NAME) values ('0003','33')");
        Exec("TESK_PAP", "create table TESK_DBT (TBLNAME varchar(64), KEYCOL varchar(64), KEYVAL varchar(255), "
                         "COLNAME varchar(64), REASON varchar(255))");
        Exec("TESK_PAP", "insert into TESK_DBT values ('OUTX','ID','0002','NAME','2文字目“？”41％（次の候補 ７）')");
    }
    // The corrected value stored and its doubt gone, read on a connection of their own.
    void ExpectCorrected()
    {
        int t = db_openx(ShtDataFolder(), ShtDataDb(), "OUTX", kind(), "OUTX", "", "select ID, NAME from OUTX");
        ASSERT_GT(t, 0) << RecorderBoxesText();
        ASSERT_EQ(db_search(t, "0002", "ID"), 0);
        EXPECT_STREQ(db_getstr(t, "NAME"), "27");
        db_close(t);
        int doubts =
            db_openx(ShtDataFolder(), ShtDataDb(), "TESK_DBT", kind(), "TESK_DBT", "", "select * from TESK_DBT");
        ASSERT_GT(doubts, 0) << RecorderBoxesText();
        EXPECT_EQ(db_count(doubts), 0);
        db_close(doubts);
    }
};

// The field list opened from the editing state is the lists' window over the reading window; closing it
// rebuilds the sheet screen from the items as they now stand, and the reading window stays.
TEST_P(OcrCrossWindowTest, FieldListFromTheEditingState)
{
    Sheet();
    Open();
    Send(120);
    ASSERT_EQ(g_reading.editing, 1) << RecorderBoxesText();
    int before = SheetControls();
    ASSERT_GT(before, 0);

    SetActiveWindow(Reading()); // the user's click on its tool
    Send(123, 1);
    ASSERT_TRUE(Shown(SCRW_LST)) << RecorderBoxesText();
    ASSERT_GE(LstSlot(), 0);
    EXPECT_EQ(ScrSlotAt(LstSlot())->ownerWindow, Reading()); // its notices go to the reading window
    EXPECT_FALSE(IsWindowEnabled(Reading()));                // the list is modal to it

    // An item added beside the list (another path) shows on the sheet once the list closes.
    Item("0003", "AGE", 360);
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    EXPECT_FALSE(Shown(SCRW_LST)) << RecorderBoxesText();
    EXPECT_TRUE(Shown(SCRW_DOVI_READ));
    EXPECT_TRUE(IsWindowEnabled(Reading()));
    EXPECT_EQ(g_reading.editing, 1);
    EXPECT_GT(SheetControls(), before) << "the sheet screen rebuilt with the new item";
    EXPECT_EQ(RecorderBoxesText(), "");
}

// List input from the reading state: the first time the list screen "101" is generated and opened, after
// that the settings window of the generated screen comes first.
TEST_P(OcrCrossWindowTest, ListInputFromTheReadingState)
{
    Sheet();
    Open();
    ASSERT_EQ(g_reading.editing, 0);
    Send(117);
    EXPECT_FALSE(Shown(SCRW_SCRSET));
    int generated = ScrCurrentSlot();
    ASSERT_GE(generated, 0) << RecorderBoxesText();
    ASSERT_NE(ScrSlotAt(generated)->window, Reading()) << RecorderBoxesText();
    EXPECT_TRUE(IsWindowVisible(ScrSlotAt(generated)->window));
    std::string names = std::string(ScrSlotAt(generated)->screenName) + "|" + ScrSlotAt(generated)->screenCode;
    EXPECT_NE(names.find("101"), std::string::npos) << names;
    // The output table was made in the sheet's data database: a fresh open finds it.
    int table = db_openx(ShtDataFolder(), ShtDataDb(), "OUTX", kind(), "OUTX", "", "");
    EXPECT_GT(table, 0) << RecorderBoxesText();
    if (table > 0)
        db_close(table);
    SendMessageA(ScrSlotAt(generated)->window, SCRM_CLOSE, 0, 0);

    RecorderClear();
    Send(117);
    EXPECT_TRUE(Shown(SCRW_SCRSET)) << RecorderBoxesText();
    EXPECT_TRUE(Shown(SCRW_DOVI_READ));
}

// An index item whose value is typed before input: the run dialog comes first, its value goes into the
// generated list screen's definition (read back from a table opened afresh), and the list opens.
TEST_P(OcrCrossWindowTest, ListInputAfterTheIndexValueOfTheRunDialog)
{
    if (kind() == DB_KIND_SERVER)
        Exec("TESK_PAP", "drop table if exists outx"); // an earlier test's table, without the index column
    Sheet();
    Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"タイトル\",\"文字数\","
                     "\"初期値\") values ('0001','0000','CLS','区分',2,'A')");
    Open();
    Send(117);
    ASSERT_GE(DefSlot(), 0) << RecorderBoxesText();
    CtlPutText(DefSlot(), "CLS", "B");
    SendMessageA(ScrWindow(SCRW_DEF), SCRM_COMMAND, 112, 0);
    EXPECT_LT(DefSlot(), 0);
    EXPECT_EQ(RecorderBoxesText(), "");
    int generated = ScrCurrentSlot();
    ASSERT_GE(generated, 0);
    ASSERT_NE(ScrSlotAt(generated)->window, Reading()) << RecorderBoxesText();
    SendMessageA(ScrSlotAt(generated)->window, SCRM_CLOSE, 0, 0);
    int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='101'");
    ASSERT_GT(field, 0) << RecorderBoxesText();
    EXPECT_EQ(db_search(field, "CLS", "FLDNAME"), 0);
    EXPECT_STREQ(db_getstr(field, "FLDDEFLT"), "B");
    db_close(field);
}

// Rows read in doubt, on the list generated for correcting them: the doubtful cell stands out in its colour
// with the reason as its help, the bar's button shows the rows that hold one alone and all rows again, and
// a value typed over the doubtful cell is stored and loses its mark (both read back on a connection of
// their own). By clicks and keys through the input queue.
TEST_P(OcrCrossWindowTest, ListMarksDoubtfulReadingsAndNarrowsToTheirRows)
{
    DoubtfulRows();
    Sheet();
    Open();
    Send(117);
    int slot = LstSlot();
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND list = ScrSlotAt(slot)->window;
    SetForegroundWindow(list);
    Pump(200);
    auto cell = [&](const char *column, int row) -> CtlEntry * {
        char name[64];
        snprintf(name, sizeof name, "%s%02d", LstCellName(LstGridOfColumn(LstFindColumn(column))), row);
        return CtlAt(CtlIndexInSlot(slot, name));
    };
    auto text = [&](const char *column, int row) {
        CtlEntry *e = cell(column, row);
        return e ? std::string(e->value) : std::string("(none)");
    };
    auto click = [&](const CtlEntry &e) {
        const ScrSlot &s = *ScrSlotAt(slot);
        bool fixed = e.keyButton != 0;
        POINT p = {e.x - (fixed ? 0 : s.drawX) + e.width / 2, e.y - (fixed ? 0 : s.drawY) + e.height / 2};
        ClickClient(list, p);
    };
    ASSERT_NE(cell("NAME", 2), nullptr);
    EXPECT_EQ(text("ID", 2), "0002");
    EXPECT_EQ(cell("NAME", 2)->backColour, LST_MARK_COLOUR);
    EXPECT_STREQ(cell("NAME", 2)->help, "2文字目“？”41％（次の候補 ７）");
    EXPECT_NE(cell("NAME", 1)->backColour, LST_MARK_COLOUR);
    EXPECT_NE(cell("ID", 2)->backColour, LST_MARK_COLOUR);
    std::string shot = "..\\lst_doubt" + std::to_string(kind()) + ".bmp";
    TestShootWindow(list, shot.c_str());
    // The reason shows in the balloon under the pointer resting on the cell, without the focus.
    {
        ScrSlot &s = *ScrSlotAt(slot);
        const CtlEntry &marked = *cell("NAME", 2);
        ScrSelectSlot(slot);
        ScrMouseMoveAt(marked.x + 3 - s.drawX, marked.y + 3 - s.drawY);
        ASSERT_EQ(ScrHoverControl(), CtlIndexInSlot(slot, marked.name));
        for (int tick = 0; tick < 2; tick++)
            SendMessageA(list, WM_TIMER, SCR_TIMER_ID, 0);
        RECT r = {};
        GetWindowRect(s.cursorBars[0], &r);
        EXPECT_GT(r.right - r.left, 0) << "the balloon of the marked cell";
        EXPECT_TRUE(IsWindowVisible(s.cursorBars[0]));
        TestShootWindow(list, ("..\\lst_doubt_hover" + std::to_string(kind()) + ".bmp").c_str());
        ScrMouseMoveAt(1, s.clientHeight - 2);
    }

    int button = CtlIndexInSlot(slot, "MARKROWS");
    ASSERT_GE(button, 0) << "the bar's button of the doubtful rows";
    click(*CtlAt(button));
    ASSERT_TRUE(PumpUntil([&] { return text("ID", 1) == "0002"; })) << text("ID", 1) << RecorderBoxesText();
    EXPECT_EQ(text("ID", 2), "");
    EXPECT_EQ(cell("NAME", 1)->backColour, LST_MARK_COLOUR);
    EXPECT_EQ(cell("NAME", 2)->backColour, cell("ID", 2)->backColour); // an empty row unmarked
    EXPECT_TRUE(LstMarkedRowsOnly());                                  // the button shows "全行" now
    Pump(300);
    TestShootWindow(list, ("..\\lst_doubt_rows" + std::to_string(kind()) + ".bmp").c_str());
    click(*CtlAt(button));
    ASSERT_TRUE(PumpUntil([&] { return text("ID", 3) == "0003"; })) << text("ID", 3) << RecorderBoxesText();
    EXPECT_FALSE(LstMarkedRowsOnly());

    // The value typed over the doubtful reading.
    click(*cell("NAME", 2));
    ASSERT_TRUE(PumpUntil([&] { return CtlGetCurrent() == CtlIndexInSlot(slot, cell("NAME", 2)->name); }));
    TestShootWindow(list, ("..\\lst_doubt_help" + std::to_string(kind()) + ".bmp").c_str()); // the reason shown
    // The focused cell's line with its reason stands under the cell, clear of the column headings above the rows,
    // and goes with the edit.
    HWND line = ScrSlotAt(slot)->cursorBars[1];
    auto lineRect = [&] {
        RECT r = {};
        if (IsWindowVisible(line))
            GetWindowRect(line, &r);
        MapWindowPoints(nullptr, list, (POINT *)&r, 2);
        return r;
    };
    {
        RECT r = lineRect();
        const CtlEntry &c = *cell("NAME", 2);
        EXPECT_GT(r.right - r.left, 0) << "the reason's line";
        EXPECT_GE(r.top, c.y - ScrSlotAt(slot)->drawY + c.height) << "under the cell";
    }
    SendMessageA(ScrSlotAt(slot)->editBox, EM_SETSEL, 0, -1);
    Type("27");
    Keys({VK_RETURN});
    ASSERT_TRUE(PumpUntil([&] { return cell("NAME", 2)->backColour != LST_MARK_COLOUR; })) << RecorderBoxesText();
    {
        RECT r = lineRect();
        EXPECT_EQ(r.right - r.left, 0) << "the reason's line after the edit";
    }
    EXPECT_STREQ(cell("NAME", 2)->help, "");
    EXPECT_EQ(RecorderBoxesText(), "");
    // The title tells that no doubtful row is left, and the button says so rather than showing nothing.
    char title[256] = "";
    GetWindowTextA(list, title, sizeof title);
    EXPECT_NE(std::string(title).find("（不確かな行はありません）"), std::string::npos) << title;
    click(*CtlAt(button));
    ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); })) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text.find("不確かな行はありません。"), 0u) << RecorderBoxesText();
    EXPECT_FALSE(LstMarkedRowsOnly());
    SendMessageA(list, SCRM_CLOSE, 0, 0);
    ExpectCorrected();
}

// A check question's column takes at the keyboard only what its marks give: a value none of its choices is
// refused with the choices named and never stored; a choice is stored.
TEST_P(OcrCrossWindowTest, ACheckColumnRefusesAValueNoneOfItsChoices)
{
    DoubtfulRows();
    Sheet();
    CheckQuestion();
    Open();
    Send(117);
    int slot = LstSlot();
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND list = ScrSlotAt(slot)->window;
    SetForegroundWindow(list);
    Pump(200);
    char name[64];
    snprintf(name, sizeof name, "%s%02d", LstCellName(LstGridOfColumn(LstFindColumn("NAME"))), 1);
    CtlEntry *cell = CtlAt(CtlIndexInSlot(slot, name));
    ASSERT_NE(cell, nullptr);
    const ScrSlot &s = *ScrSlotAt(slot);
    ClickClient(list, {cell->x - s.drawX + cell->width / 2, cell->y - s.drawY + cell->height / 2});
    ASSERT_TRUE(PumpUntil([&] { return CtlGetCurrent() == CtlIndexInSlot(slot, name); }));
    struct Case {
        const char *typed, *message, *stored;
    } cases[] = {
        {"5", "|“NAME”には、選択肢の値（1,2,3,4）のほかは入力できません。[5]\n", "11"},
        {"ab", "|“NAME”には、選択肢の値（1,2,3,4）のほかは入力できません。[ab]\n", "11"},
        {"3", "", "3"},
    };
    for (const Case &c : cases) {
        RecorderClear();
        SendMessageA(ScrSlotAt(slot)->editBox, EM_SETSEL, 0, -1);
        Type(c.typed);
        Keys({VK_RETURN});
        Pump(300);
        EXPECT_EQ(RecorderBoxesText(), c.message) << c.typed;
        int t = db_openx(ShtDataFolder(), ShtDataDb(), "OUTX", kind(), "OUTX", "", "select ID, NAME from OUTX");
        ASSERT_GT(t, 0) << RecorderBoxesText();
        ASSERT_EQ(db_search(t, "0001", "ID"), 0);
        EXPECT_STREQ(db_getstr(t, "NAME"), c.stored) << c.typed;
        db_close(t);
        if (c.message[0]) // back to the cell the refusal left
            ClickClient(list, {cell->x - s.drawX + cell->width / 2, cell->y - s.drawY + cell->height / 2});
        Pump(200);
    }
    SendMessageA(list, SCRM_CLOSE, 0, 0);
}

// The list of the start menu's answer entry, opened over the sheet's database by a program in which no reading
// window has read the sheet: it knows its sheet from the sheet record, so its check column refuses what is
// none of its choices, its doubtful cell is marked with its reason and its bar has the button of the doubtful
// rows, as the reading window's list has. By clicks and keys through the input queue.
TEST_P(OcrCrossWindowTest, TheStartMenusListRefusesAndMarksWithoutTheReadingWindow)
{
    DoubtfulRows();
    Sheet();
    CheckQuestion();
    Open();
    Send(117); // the list screen generated from the sheet, as the designer does once
    ASSERT_GE(LstSlot(), 0) << RecorderBoxesText();
    SendMessageA(ScrSlotAt(LstSlot())->window, SCRM_CLOSE, 0, 0);
    SendMessageA(Reading(), SCRM_CLOSE, 0, 0);
    OcrResetReadingState(); // a later start of the program: the reading window has read nothing
    ASSERT_EQ(g_reading.outputTable[0], '\0');
    RecorderClear();

    ASSERT_EQ(ScrOpenByName(ShtDataFolder(), ShtDataDb(), "101", 92, -1, ""), 0) << RecorderBoxesText();
    int slot = LstSlot();
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND list = ScrSlotAt(slot)->window;
    SetForegroundWindow(list);
    Pump(200);
    EXPECT_GE(CtlIndexInSlot(slot, "MARKROWS"), 0) << "the bar's button of the doubtful rows";
    ASSERT_NE(ListCell("NAME", 2), nullptr);
    EXPECT_EQ(ListCell("NAME", 2)->backColour, LST_MARK_COLOUR);
    EXPECT_STREQ(ListCell("NAME", 2)->help, "2文字目“？”41％（次の候補 ７）");
    EXPECT_NE(ListCell("NAME", 1)->backColour, LST_MARK_COLOUR);
    TestShootWindow(list, ("..\\lst_start_menu" + std::to_string(kind()) + ".bmp").c_str());

    ASSERT_TRUE(ClickCell("NAME", 1));
    SendMessageA(ScrSlotAt(slot)->editBox, EM_SETSEL, 0, -1);
    Type("7");
    Keys({VK_RETURN});
    Pump(300);
    EXPECT_EQ(RecorderBoxesText(), "|“NAME”には、選択肢の値（1,2,3,4）のほかは入力できません。[7]\n");
    EXPECT_EQ(StoredName("0001"), "11");
    SendMessageA(list, SCRM_CLOSE, 0, 0);
}

// A value saved at this desk, then a value refused in its cell (through a real message box, whose closing
// focuses the cell anew), then another value typed: saved without a word of another desk; when another
// connection changes the row between, the other desk's value is named and kept. Read back on a connection of
// their own.
TEST_P(OcrCrossWindowTest, ARefusedValueLeavesTheCellsKnownValueForTheNextOne)
{
    DoubtfulRows();
    Sheet();
    CheckQuestion();
    Open();
    struct Case {
        const char *between; // NAME set by another connection after the refusal
        const char *message, *stored;
    } cases[] = {
        {nullptr, "", "3"},
        {"4", "他の端末で“4”に修正されています。", "4"},
    };
    Send(117);
    int slot = LstSlot();
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND list = ScrSlotAt(slot)->window, box = ScrSlotAt(slot)->editBox;
    SetForegroundWindow(list);
    Pump(200);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.between ? c.between : "none between");
        RecorderClear();
        ASSERT_TRUE(ClickCell("NAME", 1));
        SendMessageA(box, EM_SETSEL, 0, -1);
        Type("2");
        Keys({VK_RETURN});
        Pump(300);
        EXPECT_EQ(StoredName("0001"), "2") << RecorderBoxesText();

        ASSERT_TRUE(ClickCell("NAME", 1));
        SendMessageA(box, EM_SETSEL, 0, -1);
        Type("5");
        RecorderShowAndEnter();
        Keys({VK_RETURN});
        ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); }));
        Pump(300);
        RecorderInstall();
        EXPECT_EQ(RecorderBoxesText(), "|“NAME”には、選択肢の値（1,2,3,4）のほかは入力できません。[5]\n");
        RecorderClear();
        EXPECT_EQ(StoredName("0001"), "2");
        EXPECT_EQ(std::string(ListCell("NAME", 1)->value), "2") << "the cell shows what is stored";
        DWORD start = 0, end = 0;
        SendMessageA(box, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(start, 1u) << "the caret after the value";
        if (c.between)
            Exec("TESK_PAP", std::string("update OUTX set NAME='") + c.between + "' where ID='0001'");

        SetForegroundWindow(list); // the focus back in the cell the box left
        Pump(200);
        SendMessageA(box, EM_SETSEL, 0, -1);
        Type("3");
        Keys({VK_RETURN});
        Pump(300);
        if (c.message[0])
            EXPECT_NE(RecorderBoxesText().find(c.message), std::string::npos) << RecorderBoxesText();
        else
            EXPECT_EQ(RecorderBoxesText(), "");
        EXPECT_EQ(StoredName("0001"), c.stored);
    }
    SendMessageA(list, SCRM_CLOSE, 0, 0);
}

// A text longer than its column is refused at the keyboard by the list as by the card, with the same message
// naming the field and its bytes, once, the box keeping what fits; a paste too long is refused whole. What
// the box shows is what is stored, read back on a connection of its own.
TEST_P(OcrCrossWindowTest, AnOverlongTextIsRefusedByTheListAndTheCardAlike)
{
    DoubtfulRows();
    Sheet();
    Open();
    auto stored = [&](const char *id) {
        int t = db_openx(ShtDataFolder(), ShtDataDb(), "OUTX", kind(), "OUTX", "", "select ID, NAME from OUTX");
        std::string value = t > 0 && db_search(t, id, "ID") == 0 ? db_getstr(t, "NAME") : "(none)";
        if (t > 0)
            db_close(t);
        return value;
    };
    Send(117);
    int slot = LstSlot();
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND list = ScrSlotAt(slot)->window;
    SetForegroundWindow(list);
    Pump(200);
    char name[64];
    snprintf(name, sizeof name, "%s%02d", LstCellName(LstGridOfColumn(LstFindColumn("NAME"))), 1);
    CtlEntry *cell = CtlAt(CtlIndexInSlot(slot, name));
    ASSERT_NE(cell, nullptr);
    const ScrSlot &s = *ScrSlotAt(slot);
    HWND box = ScrSlotAt(slot)->editBox;
    auto boxText = [&] {
        char text[64] = "";
        GetWindowTextA(box, text, sizeof text);
        return std::string(text);
    };
    // As the list opens, the edit box over its first cell shows the cell's stored value, not an empty box.
    const CtlEntry *home = CtlAt(CtlGetCurrent());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->kind, CTL_KIND_CELL) << home->name;
    EXPECT_EQ(boxText(), "0001") << home->name << " " << home->value;
    ClickClient(list, {cell->x - s.drawX + cell->width / 2, cell->y - s.drawY + cell->height / 2});
    ASSERT_TRUE(PumpUntil([&] { return CtlGetCurrent() == CtlIndexInSlot(slot, name); }));
    // The real box, closed by Enter through the input queue: the text typed so far stays with the caret at its
    // end (the box's focus coming back put the stored value there), and a further key only beeps.
    auto overlong = [&](HWND edit) {
        SendMessageA(edit, EM_SETSEL, 0, -1);
        RecorderShowAndEnter();
        TypeChars("ABCDE");
        ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); })) << RecorderBoxesText();
        Pump(300);
        TypeChars("F");
        Pump(200);
        RecorderInstall();
        EXPECT_EQ(RecorderCutTitles(), 0) << "the box as wide as its title";
        EXPECT_EQ(RecorderBoxesText(), "|“NAME”は4バイトまでです。（5 バイト）\n");
        char text[64] = "";
        GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ(text, "ABCD");
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(start, 4u);
        EXPECT_EQ(end, 4u);
        RecorderClear();
    };
    overlong(box);
    SendMessageA(box, EM_SETSEL, 0, -1);
    ASSERT_TRUE(SetClipboardText("WXYZ12"));
    SendMessageA(box, WM_PASTE, 0, 0);
    EXPECT_EQ(RecorderBoxesText(), "|“NAME”は4バイトまでです。（6 バイト）\n");
    EXPECT_EQ(boxText(), "ABCD");
    RecorderClear();
    Keys({VK_RETURN});
    Pump(300);
    EXPECT_EQ(RecorderBoxesText(), "");
    EXPECT_EQ(stored("0001"), "ABCD");
    // Japanese typed by keys goes into the cell whole. Esc takes the edit back: the cell shows its stored
    // value, nothing is saved and the list stays open; typed again and entered, the text is stored, and Esc
    // with nothing being edited closes the list.
    ClickClient(list, {cell->x - s.drawX + cell->width / 2, cell->y - s.drawY + cell->height / 2});
    ASSERT_TRUE(PumpUntil([&] { return CtlGetCurrent() == CtlIndexInSlot(slot, name); }));
    SendMessageA(box, EM_SETSEL, 0, -1);
    TypeText(L"年齢");
    ASSERT_TRUE(PumpUntil([&] { return boxText() == "年齢"; })) << boxText();
    Keys({VK_ESCAPE});
    Pump(300);
    EXPECT_EQ(boxText(), "ABCD");
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(stored("0001"), "ABCD");
    SendMessageA(box, EM_SETSEL, 0, -1);
    TypeText(L"年齢x");
    Pump(200);
    EXPECT_EQ(boxText(), "年齢");
    EXPECT_EQ(RecorderBoxesText(), "|“NAME”は4バイトまでです。（5 バイト）\n");
    RecorderClear();
    Keys({VK_RETURN});
    Pump(300);
    EXPECT_EQ(stored("0001"), "年齢");
    Keys({VK_ESCAPE});
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(list) || !IsWindowVisible(list); }));
    EXPECT_EQ(RecorderBoxesText(), "");
    if (IsWindow(list) && IsWindowVisible(list))
        SendMessageA(list, SCRM_CLOSE, 0, 0);

    RecorderClear();
    CadSetStartCode("0003");
    SetActiveWindow(Reading());
    Send(116);
    slot = g_cad.slot;
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND card = ScrSlotAt(slot)->window;
    SetForegroundWindow(card);
    Pump(200);
    if (CadIsLocked())
        SendMessageA(card, SCRM_COMMAND, VK_F12, 0);
    CtlEntry *field = CadField(CadFieldOf("NAME"));
    ASSERT_NE(field, nullptr);
    const ScrSlot &c = *ScrSlotAt(slot);
    ClickClient(card, {field->x - c.drawX + field->width / 2, field->y - c.drawY + field->height / 2});
    ASSERT_TRUE(PumpUntil([&] { return CtlGetCurrent() == CtlIndexInSlot(slot, "NAME"); })) << RecorderBoxesText();
    overlong(ScrSlotAt(slot)->editBox);
    Keys({VK_RETURN});
    Pump(200);
    Keys({VK_ESCAPE}); // closing the card writes the record back
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(card); })) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxesText(), "");
    EXPECT_EQ(stored("0003"), "ABCD");
}

// The list opened by a click on the settings window's run button, as a user opens it the second time: the edit
// box over its first cell shows the cell's stored value.
TEST_P(OcrCrossWindowTest, TheListOpenedFromItsSettingsShowsItsFirstCell)
{
    DoubtfulRows();
    Sheet();
    Open();
    Send(117); // the list made and opened
    int slot = LstSlot();
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    SendMessageA(ScrSlotAt(slot)->window, SCRM_CLOSE, 0, 0);
    SetActiveWindow(Reading());
    Send(117);
    ASSERT_TRUE(Shown(SCRW_SCRSET)) << RecorderBoxesText();
    HWND settings = ScrWindow(SCRW_SCRSET);
    SetForegroundWindow(settings);
    Pump(200);
    const CtlEntry *run = CtlAt(CtlIndexInSlot(ScrSetSlot(), "SCRDISP"));
    ASSERT_TRUE(run);
    ClickClient(settings, {run->x + run->width / 2, run->y + run->height / 2});
    ASSERT_TRUE(PumpUntil([&] { return LstSlot() >= 0 && !Shown(SCRW_SCRSET); })) << RecorderBoxesText();
    slot = LstSlot();
    HWND list = ScrSlotAt(slot)->window;
    Pump(300);
    const CtlEntry *home = CtlAt(CtlGetCurrent());
    ASSERT_NE(home, nullptr);
    char text[64] = "";
    GetWindowTextA(ScrSlotAt(slot)->editBox, text, sizeof text);
    EXPECT_STREQ(text, "0001") << home->name << " " << home->value;
    // The display shows it: more dark pixels than a caret's in the box (the text was scrolled out of sight).
    HWND edit = ScrSlotAt(slot)->editBox;
    EXPECT_TRUE(IsWindowVisible(edit));
    SetForegroundWindow(list);
    UpdateWindow(edit);
    Pump(200);
    TestPicture box(edit);
    int dark = 0;
    for (DWORD p : box.pixels)
        dark += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
    EXPECT_GT(dark, 2 * box.height) << "dark pixels in the first cell's box";
    TestShootWindow(list, ("..\\list_from_settings" + std::to_string(kind()) + ".bmp").c_str());
    SendMessageA(list, SCRM_CLOSE, 0, 0);
}

// The same reading on the generated card: the doubtful field in its colour with the reason as its help;
// the value typed over it is stored when the card closes, and the mark goes.
TEST_P(OcrCrossWindowTest, CardMarksADoubtfulReading)
{
    DoubtfulRows();
    Sheet();
    Open();
    CadSetStartCode("0002");
    Send(116);
    int slot = g_cad.slot;
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND card = ScrSlotAt(slot)->window;
    SetForegroundWindow(card);
    Pump(200);
    CtlEntry *name = CadField(CadFieldOf("NAME"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->value), "2?");
    EXPECT_EQ(name->backColour, LST_MARK_COLOUR);
    EXPECT_STREQ(name->help, "2文字目“？”41％（次の候補 ７）");
    EXPECT_NE(CadField(CadFieldOf("ID"))->backColour, LST_MARK_COLOUR);
    if (CadIsLocked())
        SendMessageA(card, SCRM_COMMAND, VK_F12, 0);
    const ScrSlot &s = *ScrSlotAt(slot);
    ClickClient(card, {name->x - s.drawX + name->width / 2, name->y - s.drawY + name->height / 2});
    ASSERT_TRUE(PumpUntil([&] { return CtlGetCurrent() == CtlIndexInSlot(slot, "NAME"); })) << RecorderBoxesText();
    TestShootWindow(card, ("..\\cad_doubt" + std::to_string(kind()) + ".bmp").c_str());
    SendMessageA(ScrSlotAt(slot)->editBox, EM_SETSEL, 0, -1);
    Type("27");
    Keys({VK_RETURN});
    Pump(200);
    Keys({VK_ESCAPE}); // closes the card, which writes the record back
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(card); })) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxesText(), "");
    ExpectCorrected();
}

// The doubts of a check question, too many marks ("*" stored) and a faint mark taken for one, as the reading
// stores them: the card marks the field and gives the reason, under the pointer too, just as the list does.
TEST_P(OcrCrossWindowTest, TheCardShowsOverMarkedAndFaintMarksAsTheListDoes)
{
    DoubtfulRows();
    Exec("TESK_PAP", "update OUTX set NAME='*' where ID='0001'");
    Exec("TESK_PAP", "update OUTX set NAME='3' where ID='0003'");
    Exec("TESK_PAP", "insert into TESK_DBT values ('OUTX','ID','0001','NAME','マークが多すぎます（2個、最大1個）')");
    Exec("TESK_PAP", "insert into TESK_DBT values ('OUTX','ID','0003','NAME','3番目のマークが薄い（12）')");
    Sheet();
    Open();
    Send(117);
    int slot = LstSlot();
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    HWND list = ScrSlotAt(slot)->window;
    std::map<std::string, std::string> listed; // id: the list's reason
    for (int row = 1; row <= 3; row++) {
        char id[64], name[64];
        snprintf(id, sizeof id, "%s%02d", LstCellName(LstGridOfColumn(LstFindColumn("ID"))), row);
        snprintf(name, sizeof name, "%s%02d", LstCellName(LstGridOfColumn(LstFindColumn("NAME"))), row);
        const CtlEntry *code = CtlAt(CtlIndexInSlot(slot, id)), *cell = CtlAt(CtlIndexInSlot(slot, name));
        ASSERT_TRUE(code && cell);
        EXPECT_EQ(cell->backColour == LST_MARK_COLOUR, cell->help[0] != '\0') << code->value;
        listed[code->value] = cell->help;
    }
    EXPECT_EQ(listed["0001"], "マークが多すぎます（2個、最大1個）");
    EXPECT_EQ(listed["0003"], "3番目のマークが薄い（12）");
    SendMessageA(list, SCRM_CLOSE, 0, 0);

    for (const char *id : {"0001", "0002", "0003"}) {
        SetActiveWindow(Reading());
        CadSetStartCode(id);
        Send(116);
        if (Shown(SCRW_SCRSET)) // the screens were made: their settings come first, their run button opens
            SendMessageA(ScrWindow(SCRW_SCRSET), SCRM_COMMAND, 112, 0);
        int card = g_cad.slot;
        ASSERT_GE(card, 0) << RecorderBoxesText();
        ScrSlot &s = *ScrSlotAt(card);
        SetForegroundWindow(s.window);
        Pump(200);
        const CtlEntry *field = CadField(CadFieldOf("NAME"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(field->help), listed[id]) << id;
        EXPECT_EQ(field->backColour, LST_MARK_COLOUR) << id;
        // The reason in the balloon under the pointer resting on the field.
        ScrSelectSlot(card);
        ScrMouseMoveAt(field->x + 3 - s.drawX, field->y + 3 - s.drawY);
        ASSERT_EQ(ScrHoverControl(), CtlIndexInSlot(card, field->name)) << id;
        for (int tick = 0; tick < 2; tick++)
            SendMessageA(s.window, WM_TIMER, SCR_TIMER_ID, 0);
        RECT r = {};
        GetWindowRect(s.cursorBars[0], &r);
        EXPECT_GT(r.right - r.left, 0) << "the balloon of the marked field " << id;
        TestShootWindow(s.window,
                        ("..\\cad_doubt_kind" + std::string(id) + "_" + std::to_string(kind()) + ".bmp").c_str());
        SendMessageA(s.window, SCRM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(s.window); })) << RecorderBoxesText();
    }
    EXPECT_EQ(RecorderBoxesText(), "");
}

// The list and card screens generated from a sheet whose titles are longer than their values pass the layout
// check as they open from the reading window's commands: headings within their columns, nothing overlapping.
TEST_P(OcrCrossWindowTest, TheGeneratedListAndCardScreensAreLegible)
{
    if (kind() == DB_KIND_SERVER)
        Exec("TESK_PAP", "drop table if exists outx"); // an earlier test's table, without these items' columns
    Sheet();
    Item("0003", "AGE", 360);
    Item("0004", "ZIP", 460);
    Exec("TESK_FLD", "update TESK_FLD set \"タイトル\"='あなたの年齢を記入してください' where \"領域名\"='AGE'");
    Exec("TESK_FLD", "update TESK_FLD set \"タイトル\"='郵便番号（ハイフンなし）' where \"領域名\"='ZIP'");
    // A short name over a one-character check column: its heading shows whole.
    Item("0005", "q1", 560);
    Exec("TESK_FLD", "update TESK_FLD set \"編集\"='ﾁｪｯｸ', \"文字数\"=4, \"重ね文字\"='A,B,C,D', "
                     "\"変換条件\"='', \"少数部桁数\"=1 where \"領域名\"='q1'");
    TestCopyProgramPictures(fixture.Path()); // the windows' pictures, as users have them
    Open();
    for (int form : {1, 2}) {
        SetActiveWindow(Reading());
        Send(form == 1 ? 117 : 116);
        int generated = ScrCurrentSlot();
        ASSERT_GE(generated, 0) << RecorderBoxesText();
        HWND window = ScrSlotAt(generated)->window;
        ASSERT_NE(window, Reading()) << RecorderBoxesText();
        UpdateWindow(window);
        std::string name = form == 1 ? "generated_list" : "generated_card";
        TestShootWindow(window, ("..\\layout_" + name + std::to_string(kind()) + ".bmp").c_str());
        std::string failures;
        for (const std::string &f : LayoutCheckSlot(generated, name.c_str()))
            failures += f + "\n";
        EXPECT_EQ(failures, "");
        if (form == 1)
            for (const char *column : {"ID", "NAME", "q1"}) {
                const CtlEntry *heading = CtlAt(CtlIndexInSlot(generated, column));
                ASSERT_TRUE(heading) << column;
                EXPECT_STREQ(heading->value, column) << "the heading shows its whole title";
                EXPECT_STREQ(heading->help, "") << column;
            }
        SendMessageA(window, SCRM_CLOSE, 0, 0);
    }
    // A column narrowed below its title: the heading shows the part that fits, the whole title in its balloon.
    int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='101'");
    ASSERT_GT(field, 0) << RecorderBoxesText();
    EXPECT_EQ(db_exec(field, "update S_FIELD set FLDSMSU=8 where SCRCODE='101' and FLDNAME='AGE'"), 0);
    db_close(field);
    SetActiveWindow(Reading());
    Send(117); // the settings window first, then its run button opens the list
    ASSERT_TRUE(Shown(SCRW_SCRSET)) << RecorderBoxesText();
    UpdateWindow(ScrWindow(SCRW_SCRSET));
    TestShootWindow(ScrWindow(SCRW_SCRSET), ("..\\layout_screen_settings" + std::to_string(kind()) + ".bmp").c_str());
    std::string settings;
    for (const std::string &f : LayoutCheckSlot(ScrSetSlot(), "screen_settings"))
        settings += f + "\n";
    EXPECT_EQ(settings, "");
    SendMessageA(ScrWindow(SCRW_SCRSET), SCRM_COMMAND, 112, 0);
    ASSERT_FALSE(Shown(SCRW_SCRSET)) << RecorderBoxesText();
    int list = ScrCurrentSlot();
    ASSERT_GE(list, 0);
    HWND window = ScrSlotAt(list)->window;
    ASSERT_NE(window, Reading()) << RecorderBoxesText();
    UpdateWindow(window);
    TestShootWindow(window, ("..\\layout_generated_narrow" + std::to_string(kind()) + ".bmp").c_str());
    std::string failures;
    for (const std::string &f : LayoutCheckSlot(list, "generated_list"))
        failures += f + "\n";
    EXPECT_EQ(failures, "");
    const CtlEntry *heading = CtlAt(CtlIndexInSlot(list, "AGE"));
    ASSERT_TRUE(heading);
    std::string whole = "あなたの年齢を記入してください", shown = heading->value;
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), whole.size());
    EXPECT_EQ(whole.compare(0, shown.size(), shown), 0) << shown;
    EXPECT_EQ(std::string(heading->help), whole);
    EXPECT_STREQ(CtlAt(CtlIndexInSlot(list, "ID"))->help, ""); // a heading that fits has no balloon
    SendMessageA(window, SCRM_CLOSE, 0, 0);
}

// The ink a heading shows as painted: the text colour's pixels inside its frame, their extent across and the
// bands of pixel rows they fill (one a line of text).
struct HeadingInk {
    int width = 0, bands = 0;
};
HeadingInk PaintedHeading(int slot, const char *column)
{
    HeadingInk ink;
    ScrSlot *s = ScrSlotAt(slot);
    int index = CtlIndexInSlot(slot, column);
    const CtlEntry *e = CtlAt(index);
    if (!s || !e)
        return ink;
    RedrawWindow(s->window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump(100);
    RECT r;
    CtlRect(index, r);
    OffsetRect(&r, -s->drawX, -s->drawY);
    HDC dc = GetDC(s->window);
    int left = r.right, right = r.left - 1;
    bool inBand = false;
    for (int y = r.top + 2; y < r.bottom - 2; y++) {
        bool any = false;
        for (int x = r.left + 2; x < r.right - 2; x++)
            if (GetPixel(dc, x, y) == DrwColorRgb(e->textColour)) {
                any = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ink.bands += any && !inBand;
        inBand = any;
    }
    ReleaseDC(s->window, dc);
    ink.width = right - left + 1;
    return ink;
}

// The width of text in the font the heading paints it with (its own font on one heading row, the lines' font on
// several).
int HeadingTextWidth(int slot, const char *column, const char *text)
{
    ScrSlot *s = ScrSlotAt(slot);
    int index = CtlIndexInSlot(slot, column);
    const CtlEntry *e = CtlAt(index);
    if (!s || !e || !DrwBeginDC(s->window, slot, 0, 0))
        return -1;
    if (e->edit == 'v')
        DrwSetFont(1, 2 * e->charSize - 1);
    else
        DrwControlOwnFont(index, nullptr);
    int width = DrwTextWidth(text);
    DrwEndDC();
    return width;
}

// A check column one byte wide, on a sheet whose list headings are the item names and whose items have no title
// (as the survey's definition file and the check editor make them): its heading shows the whole name, painted,
// on one heading row and on two in a column fitted as narrow as the heading allows, whatever the name's length
// or script.
TEST_P(OcrCrossWindowTest, AOneByteCheckColumnIsHeadedByItsWholeName)
{
    if (kind() == DB_KIND_SERVER)
        Exec("TESK_PAP", "drop table if exists outx"); // an earlier test's table, without these items' columns
    Sheet();
    Exec("TESK_PAP", "update TESK_PAP set \"一覧表項目種別\"=2");
    static const struct {
        const char *name;
        int y;
        std::vector<std::string> twoRows; // the lines of the heading on two heading rows, fitted as narrow as it goes
    } COLUMNS[] = {{"q1", 360, {"q1"}}, {"sexcode", 460, {"sexc", "ode"}}, {"性別", 560, {"性", "別"}}};
    int code = 3;
    for (const auto &c : COLUMNS) {
        char item[8];
        snprintf(item, sizeof item, "%04d", code++);
        Item(item, c.name, c.y);
        Exec("TESK_FLD", std::string("update TESK_FLD set \"タイトル\"='', \"編集\"='ﾁｪｯｸ', \"文字数\"=4, "
                                     "\"重ね文字\"='A,B,C,D', \"変換条件\"='', \"少数部桁数\"=1 where \"領域名\"='") +
                             c.name + "'");
    }
    TestCopyProgramPictures(fixture.Path());
    Open();
    for (int rows : {1, 2}) {
        SCOPED_TRACE(rows);
        SetActiveWindow(Reading());
        Send(117);
        if (Shown(SCRW_SCRSET)) // the screens were made: their settings first, their run button opens the list
            SendMessageA(ScrWindow(SCRW_SCRSET), SCRM_COMMAND, 112, 0);
        int list = ScrCurrentSlot();
        ASSERT_GE(list, 0) << RecorderBoxesText();
        HWND window = ScrSlotAt(list)->window;
        ASSERT_NE(window, Reading()) << RecorderBoxesText();
        UpdateWindow(window);
        TestShootWindow(
            window, ("..\\one_byte_headings" + std::to_string(rows) + "_" + std::to_string(kind()) + ".bmp").c_str());
        for (const auto &c : COLUMNS) {
            SCOPED_TRACE(c.name);
            const CtlEntry *heading = CtlAt(CtlIndexInSlot(list, c.name));
            ASSERT_TRUE(heading);
            EXPECT_STREQ(heading->value, c.name) << "the heading holds its whole name";
            EXPECT_STREQ(heading->help, "");
            std::vector<std::string> lines = rows == 1 ? std::vector<std::string>{c.name} : c.twoRows;
            int widest = 0;
            for (const std::string &line : lines)
                widest = std::max(widest, HeadingTextWidth(list, c.name, line.c_str()));
            HeadingInk ink = PaintedHeading(list, c.name);
            EXPECT_EQ(ink.bands, (int)lines.size()) << "lines painted";
            EXPECT_GE(ink.width, widest * 4 / 5) << "the widest line painted whole";
        }
        std::string failures;
        for (const std::string &f : LayoutCheckSlot(list, "generated_list"))
            failures += f + "\n";
        EXPECT_EQ(failures, "");
        SendMessageA(window, SCRM_CLOSE, 0, 0);
        if (rows == 2)
            break;
        // Two heading rows, as the list settings' close stores them: the widths are fitted to the new headings.
        int screen = ShtOpenScreenTable("S_SCREEN", "select * from S_SCREEN where SCRCODE='101'");
        ASSERT_GT(screen, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(screen, "update S_SCREEN set READER=2, COMPORT=0 where SCRCODE='101'"), 0);
        db_close(screen);
        // The columns as narrow as a value of one byte (the width an earlier build stored), then fitted.
        ShtSetHeadingSettings(2, 0);
        int field = ShtOpenScreenTable("S_FIELD", "select * from S_FIELD where SCRCODE='101'");
        ASSERT_GT(field, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(field, "update S_FIELD set FLDSMSU=1 where SCRCODE='101' and FLDRMSU=1"), 0);
        EXPECT_EQ(ShtFitColumnWidths(field), 3);
        db_close(field);
    }
    EXPECT_EQ(RecorderBoxesText(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OcrCrossWindowTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

INSTANTIATE_TEST_SUITE_P(Kinds, OcrCrossRunTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
