// The list window over a table of 25 items (codes 0001, 0003 ... 0049) with a joined group name and six
// quantities, on the file database and on the test server: paging, seeks, refresh after a change behind
// the list, the column block, joins, closing and the refusals of bad lists.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "entry/records/lst_table.h"
#include "entry/list/lst_wnd.h"
#include "entry/records/rec.h"
#include "framework/controls/ctl.h"
#include "framework/screen/fkey.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

static std::vector<UINT> s_heard;
static bool s_refuseClose;
static LRESULT CALLBACK ListMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= SCRM_COMMAND && message <= SCRM_PRINTREQ)
        s_heard.push_back(message);
    if (message == SCRM_QUERYCLOSE && s_refuseClose)
        LstSetHandled();
    return DefWindowProcA(window, message, wparam, lparam);
}

static bool Heard(UINT message)
{
    for (UINT m : s_heard)
        if (m == message)
            return true;
    return false;
}

static std::string Cell(const char *column, int row)
{
    char text[256];
    FldGetTextN(column, row, text, sizeof text);
    return text;
}

static const char *ITEM_SPC = "FIELD\n"
                              "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                              "\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                              "\"g\",\"char*\",\"GRP\",4,0,0,\"\",4\n"
                              "\"q\",\"long\",\"Q\",0,7,0,\"\",6\n"
                              "INDEX\n\"CODE\",\"\"\nEND\n";
static const char *GRPS_SPC = "FIELD\n"
                              "\"c\",\"char*\",\"GCODE\",4,0,0,\"\",4\n"
                              "\"n\",\"char*\",\"GNAME\",20,0,0,\"\",20\n"
                              "INDEX\n\"GCODE\",\"\"\nEND\n";

class LstTest : public testing::TestWithParam<int>
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        RecorderClear();
        s_heard.clear();
        s_refuseClose = false;
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        const char *run = kind() == DB_KIND_SERVER ? "lst_run_server" : "lst_run_file";
        ASSERT_EQ(fixture.Open(run, SCREEN_DIR, {"LIST.mdb", "FSCRTBL3.SPC"}), "");
        folder = fixture.Path();
        ASSERT_TRUE(TestWriteFile(folder + "\\ITEM.SPC", ITEM_SPC));
        ASSERT_TRUE(TestWriteFile(folder + "\\GRPS.SPC", GRPS_SPC));
        main = TestMainWindow("LstTestMain", ListMainProc);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        FkeySetKeyboardKeys(12);
        db_setdir(folder.c_str());
        if (kind() == DB_KIND_SERVER) {
            db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + port).c_str());
            RecorderScriptAnswer(IDYES); // the first run creates the database
            Sql("drop table if exists item");
            Sql("drop table if exists grps");
        }
        Fill();
        RecorderClear();
    }
    void TearDown() override
    {
        if (ScrWindow(SCRW_LST) && ScrSlotOfWindow(ScrWindow(SCRW_LST)) >= 0) {
            s_refuseClose = false;
            SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
        }
        ScrShutdown();
        if (main)
            DestroyWindow(main);
        fixture.Leave();
    }

    // One statement on its own connection to the list's database.
    void Sql(const std::string &sql)
    {
        int h = db_connect("", "LISTDB", "ITEM", kind());
        ASSERT_GT(h, 0) << RecorderBoxesText();
        db_runsql(h, sql.c_str(), 1);
        db_disconn(h);
    }
    // Creates both tables from their definitions and fills them.
    void Fill()
    {
        for (const char *table : {"ITEM", "GRPS"}) {
            int h = db_open("", "LISTDB", table, kind(), table, "", "");
            ASSERT_GT(h, 0) << table << RecorderBoxesText();
            db_close(h);
        }
        std::string rows;
        for (int i = 0; i < 25; i++) {
            char row[160];
            snprintf(row, sizeof row, "%s('%04d', '品目%d', '%s', %d, %d, %d, %d, %d, %d, %d)", i ? "," : "", 2 * i + 1,
                     i + 1, i % 2 ? "B" : "A", 0, 10 * i + 1, 10 * i + 2, 10 * i + 3, 10 * i + 4, 10 * i + 5,
                     10 * i + 6);
            rows += row;
        }
        Sql("insert into ITEM (CODE, NAME, GRP, Q00, Q01, Q02, Q03, Q04, Q05, Q06) values " + rows);
        Sql("insert into GRPS (GCODE, GNAME) values ('A', '分類Ａ'), ('B', '分類Ｂ')");
    }

    // A list built in code over ITEM: code, name (size 9) and the group name joined from GRPS.
    int OpenList(int rows = 10, int listMode = 0)
    {
        if (LstBind("", "LISTDB", "ITEM", kind(), "ITEM", "", 0, listMode) != 0)
            return -1;
        LstSetColumn(0, "CODE", "コード", DB_TEXT, "", 4);
        LstSetColumn(1, "NAME", "品名", DB_TEXT, "", 9);
        LstSetColumn(2, "GNAME", "分類名", DB_TEXT, "", 8);
        LstSetColumnLayout(0, 4, 'X', 0, 'L', 0, 0, 0, "", "");
        LstSetColumnLayout(1, 9, 'K', 0, 'L', 0, 0, 0, "", "");
        LstSetColumnLayout(2, 8, 'K', 0, 'L', 0, 0, 0, "", "");
        StrCopy(LstVisibleAt(2)->join, sizeof LstVisibleAt(2)->join, "GRP=GRPS.GCODE");
        LstOpenArgs a = {nullptr, 'A', 2, 3, -1, -1, rows, 8, 1, 1, 1, 0, "2222222200000000", "品目", 0, 0};
        return LstOpen(a);
    }
    bool ListOpen() { return ScrSlotOfWindow(ScrWindow(SCRW_LST)) >= 0; }
    // NAME of the item, read through a table opened afresh.
    std::string StoredName(const char *code)
    {
        int h = db_open("", "LISTDB", "ITEM", kind(), "ITEM", "", "select * from ITEM where CODE='%s'", code);
        std::string name = h > 0 && db_fetch(h, 2) == 0 ? db_tostr(h, "NAME") : "<none>";
        if (h > 0)
            db_close(h);
        return name;
    }
    // A click on the list's popup button GRPBTN and its candidate row down rows below the first, chosen.
    void ChooseGroup(int down)
    {
        HWND list = ScrWindow(SCRW_LST);
        int slot = ScrSlotOfWindow(list);
        const CtlEntry *button = CtlAt(CtlIndexInSlot(slot, "GRPBTN"));
        ASSERT_TRUE(button);
        SetActiveWindow(list);
        ScrSetCurrentSlot(slot);
        LPARAM at = MAKELPARAM(button->x + button->width / 2, button->y + button->height / 2);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
        HWND sel = ScrWindow(SCRW_SEL);
        ASSERT_TRUE(sel && IsWindowVisible(sel)) << RecorderBoxesText();
        UpdateWindow(sel);
        for (int i = 0; i < down; i++)
            SendMessageA(sel, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageA(sel, WM_KEYUP, VK_RETURN, 0);
    }
};

TEST_P(LstTest, BlockMapsGridAndDataColumnsBothWays)
{
    ASSERT_EQ(LstBind("", "LISTDB", "ITEM", kind(), "ITEM", "", 0, 0), 0);
    for (int d = 0; d < 15; d++) {
        char name[8];
        snprintf(name, sizeof name, "C%02d", d);
        LstSetColumn(d, name, name, DB_TEXT, "", 4);
    }
    LstSetScrollColumns(2, 10, 3);
    LstSetBlockOffset(4);
    struct {
        int grid, data;
    } forward[] = {{0, 0}, {1, 1}, {2, 6}, {3, 7}, {4, 8}, {5, 12}, {7, 14}};
    for (auto &c : forward)
        EXPECT_EQ(LstMapGridColumn(c.grid), c.data) << c.grid;
    struct {
        int data, grid;
    } back[] = {{1, 1}, {2, 2}, {8, 2}, {11, 2}, {12, 5}, {14, 7}};
    for (auto &c : back)
        EXPECT_EQ(LstGridOfColumn(c.data), c.grid) << c.data;
    EXPECT_STREQ(LstCellName(3), "C03"); // block cells keep the names of its first columns
    EXPECT_STREQ(LstCellName(5), "C12");
    LstClearBinding();
}

TEST_P(LstTest, PagesAtBothEndsAndAcrossAPageBoundary)
{
    ASSERT_GE(OpenList(), 0) << RecorderBoxesText();
    EXPECT_TRUE(Heard(SCRM_OPENED));
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(Cell("CODE", 10), "0019");
    EXPECT_EQ(LstNextPage(), 0);
    EXPECT_EQ(Cell("CODE", 1), "0021");
    EXPECT_EQ(LstTopIndex(), 10);
    EXPECT_EQ(LstNextPage(), 0);
    EXPECT_EQ(Cell("CODE", 5), "0049");
    EXPECT_EQ(Cell("CODE", 6), ""); // a short last page leaves the lower rows empty
    EXPECT_EQ(LstNextPage(), -1);   // fewer than a page follow: refused, the page stays
    EXPECT_EQ(Cell("CODE", 1), "0041");
    EXPECT_EQ(LstPrevPage(), 0);
    EXPECT_EQ(Cell("CODE", 1), "0021");
    EXPECT_EQ(LstRefresh(), 0);
    EXPECT_EQ(LstPrevPage(), 0); // on the first page: the start flag is set and the page stays
    EXPECT_EQ(LstStartFlag(), -1);
    EXPECT_EQ(LstPrevPage(), -1);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(LstLastPage(), 0); // cell mode: the last record alone on the first row
    EXPECT_EQ(Cell("CODE", 1), "0049");
    EXPECT_EQ(Cell("CODE", 2), "");
    EXPECT_EQ(LstRefresh(), 0);
    FldSetFocus("NAME10");
    EXPECT_EQ(LstNextRow(), 0); // a row down across the page boundary
    EXPECT_EQ(Cell("CODE", 1), "0003");
    EXPECT_EQ(Cell("CODE", 10), "0021");
    FldSetFocus("NAME01");
    EXPECT_EQ(LstPrevRow(), 0);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(LstPrevRow(), 0);
    EXPECT_EQ(LstStartFlag(), -1);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    // The keys of the function-key bar page the same way.
    SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, 'q', 0);
    EXPECT_EQ(Cell("CODE", 1), "0021");
    SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, 's', 0);
    EXPECT_EQ(Cell("CODE", 1), "0049");
    SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, 'r', 0);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(LstTest, RowSelectionLastPageEndsOnTheLastRow)
{
    ASSERT_GE(OpenList(10, 1), 0) << RecorderBoxesText();
    EXPECT_EQ(LstGetRowMode(), 1);
    EXPECT_EQ(LstLastPage(), 0);
    EXPECT_EQ(Cell("CODE", 1), "0031");
    EXPECT_EQ(Cell("CODE", 10), "0049");
    // The mouse wheel scrolls the records by the record scroll bar.
    SendMessageA(ScrWindow(SCRW_LST), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(Cell("CODE", 1), "0029");
}

TEST_P(LstTest, SeeksToACodeOrTheNextGreater)
{
    ASSERT_GE(OpenList(), 0) << RecorderBoxesText();
    EXPECT_EQ(LstSeek("0021"), 0);
    EXPECT_EQ(Cell("CODE", 1), "0021");
    EXPECT_EQ(LstSeek("0004"), 0); // missing: the page from the next greater code
    EXPECT_EQ(Cell("CODE", 1), "0005");
    EXPECT_EQ(LstSeek("9999"), 0); // beyond the last code: an empty page
    EXPECT_EQ(Cell("CODE", 1), "");
    EXPECT_EQ(LstSeek(""), 0);
    EXPECT_EQ(Cell("CODE", 1), "0001");
}

TEST_P(LstTest, ARowAddedBehindTheListShowsAfterRefresh)
{
    ASSERT_GE(OpenList(), 0) << RecorderBoxesText();
    EXPECT_EQ(Cell("CODE", 2), "0003");
    Sql("insert into ITEM (CODE, NAME, GRP) values ('0002', '追加', 'B')");
    EXPECT_EQ(Cell("CODE", 2), "0003");
    EXPECT_EQ(LstRefresh(), 0);
    EXPECT_EQ(Cell("CODE", 2), "0002");
    EXPECT_EQ(Cell("GNAME", 2), "分類Ｂ");
    Sql("delete from ITEM where CODE = '0001'");
    EXPECT_EQ(LstReopen(), 0);
    EXPECT_EQ(Cell("CODE", 1), "0002");
}

TEST_P(LstTest, JoinedColumnsAndJapaneseTextCutAtAWholeCharacter)
{
    Sql("update ITEM set NAME = '日本語の長い品名' where CODE = '0003'");
    ASSERT_GE(OpenList(), 0) << RecorderBoxesText();
    EXPECT_EQ(LstJoined(), 1);
    std::string select = LstSelectText();
    EXPECT_NE(select.find("select ITEM.CODE,ITEM.NAME,GRPS.GNAME from ITEM"), std::string::npos) << select;
    EXPECT_NE(select.find(" join GRPS on GRP=GRPS.GCODE"), std::string::npos) << select;
    EXPECT_EQ(Cell("GNAME", 1), "分類Ａ");
    EXPECT_EQ(Cell("GNAME", 2), "分類Ｂ");
    EXPECT_EQ(Cell("NAME", 2), "日本語の"); // 9 bytes hold four characters, never half of the fifth
}

TEST_P(LstTest, WherePairsSelectTheExactValueAndAnEmptyTableShowsNothing)
{
    Sql("insert into ITEM (CODE, NAME, GRP) values ('0100', 'O''Brien', 'A'), ('0101', 'O', 'A')");
    ASSERT_EQ(LstBind("", "LISTDB", "ITEM", kind(), "ITEM", "", 0, 0), 0);
    LstSetColumn(0, "CODE", "コード", DB_TEXT, "", 4);
    LstSetColumnLayout(0, 4, 'X', 0, 'L', 0, 0, 0, "", "");
    LstAddWhere("NAME", "O'Brien");
    LstOpenArgs a = {nullptr, 'A', 2, 3, -1, -1, 5, 8, 1, 1, 1, 0, "2222222200000000", "", 0, 0};
    ASSERT_GE(LstOpen(a), 0) << RecorderBoxesText();
    EXPECT_EQ(Cell("CODE", 1), "0100");
    EXPECT_EQ(Cell("CODE", 2), "");
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    ASSERT_FALSE(ListOpen());

    Sql("delete from ITEM");
    ASSERT_GE(OpenList(), 0) << RecorderBoxesText();
    EXPECT_EQ(LstRefresh(), -1);
    EXPECT_EQ(Cell("CODE", 1), "");
    EXPECT_EQ(Cell("NAME", 1), "");
    EXPECT_EQ(LstLastPage(), 0);
    char first[8], last[8];
    EXPECT_EQ(LstCodeRange(first, last, sizeof first), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "データは登録されていません。");
}

TEST_P(LstTest, TheOwnerMayRefuseTheClose)
{
    ShowWindow(main, SW_SHOW); // the window active at the open owns the list
    SetForegroundWindow(main);
    SetActiveWindow(main);
    ASSERT_GE(OpenList(), 0) << RecorderBoxesText();
    EXPECT_FALSE(IsWindowEnabled(main));
    s_refuseClose = true;
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    EXPECT_TRUE(ListOpen());
    EXPECT_TRUE(Heard(SCRM_QUERYCLOSE));
    EXPECT_FALSE(Heard(SCRM_CLOSED));
    EXPECT_GT(LstTableByKey('A'), 0);
    s_refuseClose = false;
    s_heard.clear();
    SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, 'd', 0);
    EXPECT_FALSE(ListOpen());
    EXPECT_TRUE(Heard(SCRM_CLOSED));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(LstTableByKey('A'), -1);
    EXPECT_GE(OpenList(), 0) << RecorderBoxesText(); // the binding was given back
}

TEST_P(LstTest, ScreenListShowsItsJoinAndScrollsItsBlockSideways)
{
    ASSERT_EQ(ScrOpenByName("", "LIST", "ITEMLIST", -1, -1, ""), 0) << RecorderBoxesText();
    ASSERT_TRUE(ListOpen()) << RecorderBoxesText();
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(Cell("GNAME", 2), "分類Ｂ");
    EXPECT_EQ(Cell("Q01", 2), "11");
    EXPECT_EQ(Cell("Q03", 2), "13");
    SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, '!', 0); // the block a page right
    EXPECT_EQ(LstBlockOffset(), 3);
    EXPECT_EQ(Cell("Q01", 2), "14"); // the block's cells keep their names and show Q04 to Q06
    EXPECT_EQ(Cell("Q03", 2), "16");
    EXPECT_EQ(Cell("CODE", 2), "0003");
    EXPECT_TRUE(Heard(SCRM_LISTREREAD));
    LstScrollBlock(3);
    EXPECT_EQ(Cell("Q01", 2), "13");
    // A picture of the list with its joined column and the block moved sideways, to be looked at.
    HWND list = ScrWindow(SCRW_LST);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TestShootWindow(
        list, (fixture.Home() + "\\lst_block_" + (kind() == DB_KIND_SERVER ? "server" : "file") + ".bmp").c_str());
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// A list screen with a table-choice button shows no rows and takes no menu command until a group is chosen
// with the button's candidates; each choice opens the table again on the items of the chosen group.
TEST_P(LstTest, ATableChoiceButtonChoosesTheRowsTheListShows)
{
    ASSERT_EQ(ScrOpenByName("", "LIST", "GRPLIST", -1, -1, ""), 0) << RecorderBoxesText();
    ASSERT_TRUE(ListOpen()) << RecorderBoxesText();
    HWND list = ScrWindow(SCRW_LST);
    EXPECT_EQ(LstTableOpen(), 0);
    EXPECT_EQ(Cell("CODE", 1), "");
    RecorderClear();
    SendMessageA(list, SCRM_FKEYCMD, 202, 0); // the menu's CSV output
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "処理を行うデータが選択されていません。");
    struct {
        int down;
        const char *group, *first, *second;
    } choices[] = {{1, "B", "0003", "0007"}, {0, "A", "0001", "0005"}};
    for (auto &c : choices) {
        RecorderClear();
        s_heard.clear();
        // A click on the popup button opens its candidates: the rows of GRPS.
        ChooseGroup(c.down);
        EXPECT_EQ(LstTableOpen(), 1) << RecorderBoxesText();
        char group[8] = "";
        FldGetText("GRP", group, sizeof group);
        EXPECT_STREQ(group, c.group);
        EXPECT_EQ(Cell("CODE", 1), c.first) << c.group;
        EXPECT_EQ(Cell("CODE", 2), c.second) << c.group;
        EXPECT_TRUE(Heard(SCRM_TABLECHOICE));
        EXPECT_EQ(Heard(SCRM_LISTJET), kind() == DB_KIND_JET);
        EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    }
    UpdateWindow(list);
    TestShootWindow(list, (fixture.Home() + "\\lst_choice_" + std::to_string(kind()) + ".bmp").c_str());
}

// A list screen that keeps a transaction (SCRTRN) shows its screen's title while it waits for the choice and
// after it. Each choice ends the transaction of the rows shown before (committed) and begins one for the rows
// chosen, which a close with Shift held rolls back when the question is answered yes. Read back through
// tables opened afresh.
TEST_P(LstTest, EachTableChoiceCommitsTheRowsBeforeItAndBeginsATransaction)
{
    ASSERT_EQ(ScrOpenByName("", "LIST", "GRPTRN", -1, -1, ""), 0) << RecorderBoxesText();
    ASSERT_TRUE(ListOpen()) << RecorderBoxesText();
    HWND list = ScrWindow(SCRW_LST);
    auto title = [&] {
        char text[128] = "";
        GetWindowTextA(list, text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(LstTableOpen(), 0);
    EXPECT_EQ(title(), "分類別品目（一括更新）");
    ChooseGroup(1); // B: 0003, 0007 ...
    ASSERT_EQ(LstTableOpen(), 1) << RecorderBoxesText();
    EXPECT_EQ(title(), "分類別品目（一括更新）");
    ASSERT_EQ(Cell("CODE", 1), "0003");
    FldSetFocus("NAME01");
    FldSetText("/CUR", "変更Ｂ");
    EXPECT_EQ(RecCommitCell(1), 2) << RecorderBoxesText();
    ChooseGroup(0); // A: the change in B is committed with the choice
    ASSERT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(StoredName("0003"), "変更Ｂ");
    EXPECT_EQ(title(), "分類別品目（一括更新）");
    FldSetFocus("NAME01");
    FldSetText("/CUR", "変更Ａ");
    EXPECT_EQ(RecCommitCell(1), 2) << RecorderBoxesText();
    // Closed with Shift held after a change: the question, and yes discards the change of this choice.
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    g_lst.shift = 1;
    SendMessageA(list, SCRM_CLOSE, 0, 0);
    EXPECT_FALSE(ListOpen());
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text,
              "今回の処理で変更した内容を破棄しますか？\n　変更前の状態に戻す場合は、〔はい〕");
    EXPECT_EQ(StoredName("0001"), "品目1");
    EXPECT_EQ(StoredName("0003"), "変更Ｂ");
}

TEST_P(LstTest, BadListsShowTheirMessageAndStayClosed)
{
    struct {
        const char *screen, *text;
    } cases[] = {{"NOTABLE", "“NOSUCH”をオープンできません。"}, {"NOCOLUMN", "“ITEM”をオープンできません。"}};
    for (auto &c : cases) {
        RecorderClear();
        (void)ScrOpenByName("", "LIST", c.screen, -1, -1, ""); // the list window closes itself
        EXPECT_FALSE(ListOpen()) << c.screen;
        ASSERT_FALSE(RecorderBoxes().empty()) << c.screen;
        EXPECT_EQ(RecorderBoxes().back().text, c.text) << RecorderBoxesText();
        EXPECT_TRUE(IsWindowEnabled(main));
    }
    // A list of no columns is refused before anything opens.
    RecorderClear();
    ASSERT_EQ(LstBind("", "LISTDB", "ITEM", kind(), "ITEM", "", 0, 0), 0);
    LstOpenArgs a = {nullptr, 'A', 2, 3, -1, -1, 5, 8, 1, 1, 1, 0, "2222222200000000", "", 0, 0};
    EXPECT_EQ(LstOpen(a), -1);
    EXPECT_FALSE(ListOpen());
    EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    // With every screen slot in use the open is refused with its message.
    LstClearBinding();
    std::vector<int> taken;
    for (int slot = 0; slot < SCR_SLOTS; slot++) {
        if (ScrSlotAt(slot)->state == SCR_SLOT_FREE) {
            ScrSlotAt(slot)->state = 1;
            taken.push_back(slot);
        }
    }
    RecorderClear();
    EXPECT_EQ(LstBind("", "LISTDB", "ITEM", kind(), "ITEM", "", 0, 0), -1);
    EXPECT_EQ(OpenList(), -1);
    for (int slot : taken)
        ScrSlotAt(slot)->state = SCR_SLOT_FREE;
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].text, "画面をこれ以上開けません。(5)");
}

INSTANTIATE_TEST_SUITE_P(Kinds, LstTest, testing::Values(DB_KIND_JET, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == DB_KIND_SERVER ? "Server" : "File");
                         });
