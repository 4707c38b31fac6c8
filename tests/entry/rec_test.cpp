// Record editing in the list window on the file database and the test server: cells typed into rows add
// and change records, rows are copied, deleted, inserted and moved with their codes renumbered, a failed
// renumbering leaves the table as it was, and a joined list writes by SQL text. Every write is read back
// through a connection of its own.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "entry/records/lst_table.h"
#include "entry/list/lst_wnd.h"
#include "entry/fields/ctr_names.h"
#include "entry/records/rec.h"
#include "entry/fields/sel.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/entry/item_list_fixture.h"
#include "tests/support/test_shot.h"
#include <gtest/gtest.h>
#include <commdlg.h>
#include <dlgs.h>
#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

static std::string Cell(const char *column, int row)
{
    char text[256];
    FldGetTextN(column, row, text, sizeof text);
    return text;
}

class RecTest : public ItemListTest
{
  protected:
    RecTest() : ItemListTest("RECDB", "rec_run") {}
    // Types the text into the cell and takes it into the table as a key leaving it would.
    int Type(const char *column, int row, const char *text)
    {
        char name[32];
        snprintf(name, sizeof name, "%s%02d", column, row);
        FldSetFocus(name);
        FldSetText("/CUR", text);
        return RecCommitCell(1);
    }
    // QTY of the row, read through a slot of its own.
    long Qty(const char *code)
    {
        int h = db_open("", db, "ITEM", kind(), "ITEM", "", "select * from ITEM where CODE='%s'", code);
        long qty = h > 0 && db_fetch(h, 2) == 0 ? db_getlong(h, "QTY") : -1;
        if (h > 0)
            db_close(h);
        return qty;
    }
    void Focus(const char *column, int row)
    {
        char name[32];
        snprintf(name, sizeof name, "%s%02d", column, row);
        FldSetFocus(name);
    }
};

TEST_P(RecTest, GivenCodesStartAtOneAndFollowTheLastAndStopAtTheLastOfTheirWidth)
{
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    EXPECT_EQ(Type("NAME", 1, "最初"), 1) << RecorderBoxesText();
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(Type("NAME", 2, "二番"), 1) << RecorderBoxesText();
    EXPECT_EQ(Type("QTY", 2, "7"), 2) << RecorderBoxesText(); // a stored row is changed
    EXPECT_EQ(Stored(), "0001:最初,0002:二番");
    EXPECT_TRUE(LstIsChanged());
    // A text over the column's 20 bytes is cut at a whole character, never half of one.
    EXPECT_EQ(Type("NAME", 1, "あいうえおかきくけこア"), 2) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:あいうえおかきくけこ,0002:二番");
    // Enter on a changed cell takes it into the table through the window.
    Focus("NAME", 2);
    FldSetText("/CUR", "窓から");
    CtlMarkChanged();
    SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, 13, 0);
    EXPECT_EQ(Stored(), "0001:あいうえおかきくけこ,0002:窓から");
    Sql("insert into ITEM (CODE, NAME, GRP) values ('9999', '末尾', 'A')");
    LstRefresh();
    EXPECT_EQ(Type("NAME", 4, "溢れ"), -1); // "9999" + 1 would wrap to "0000"
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("9999"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Codes(), "0001,0002,9999");
    EXPECT_EQ(Cell("CODE", 4), "");
}

TEST_P(RecTest, TypedCodesAreNewPaddedAndNeverChanged)
{
    Rows("0001,0003");
    ASSERT_GE(Open(1), 0) << RecorderBoxesText();
    EXPECT_EQ(Type("CODE", 3, "7"), 1) << RecorderBoxesText(); // left by a key: added, padded with zeros
    EXPECT_EQ(Cell("CODE", 3), "0007");
    RecSetLeftByClick(true);
    EXPECT_EQ(Type("CODE", 4, "0008"), -1); // left by a click: kept in its cell unwritten, with a word
    EXPECT_TRUE(RecKeptNewCode());
    EXPECT_EQ(Cell("CODE", 4), "0008");
    EXPECT_EQ(Type("CODE", 5, "0003"), -1); // a stored code
    EXPECT_EQ(Type("CODE", 2, "0005"), -1); // overtyping a stored row's code
    EXPECT_EQ(Cell("CODE", 2), "0003");
    std::string qty = Cell("QTY", 1);
    EXPECT_EQ(Type("QTY", 1, "0"), -1); // below the minimum: refused, the cell showing its stored value again
    EXPECT_EQ(Cell("QTY", 1), qty);
    EXPECT_EQ(Type("QTY", 1, "501"), -1);
    const char *expected[] = {"コード“0008”は、まだ登録されていません。\nEnterキーを押すと登録されます。",
                              "コード“0003”はすでに登録されています。", "コードの変更はできません。(0003)",
                              "“数量”は、1未満の値は入力できません。[0]",
                              "“数量”は、500を超える値は入力できません。[501]"};
    ASSERT_EQ(RecorderBoxes().size(), 5u) << RecorderBoxesText();
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(RecorderBoxes()[i].text, expected[i]);
    EXPECT_EQ(Stored(), "0001:名0001,0003:名0003,0007:");
}

TEST_P(RecTest, CopyDeleteInsertAndMoveRenumberTheCodes)
{
    Rows("0001,0002,0003,0004,0005,0006,0007,0008,0009");
    ASSERT_GE(Open(3), 0) << RecorderBoxesText();
    LstSeek("0008");
    Focus("NAME", 3); // the empty row below 0009
    EXPECT_EQ(RecCopyRow(), 1) << RecorderBoxesText();
    EXPECT_EQ(Cell("CODE", 3), "0010");
    const char *tail = ",0006:名0006,0007:名0007,0008:名0008,0009:名0009,0010:名0009";
    EXPECT_EQ(Stored(), std::string("0001:名0001,0002:名0002,0003:名0003,0004:名0004,0005:名0005") + tail);
    LstRefresh();
    Focus("NAME", 3);
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(RecDeleteRow(), 1) << RecorderBoxesText(); // the codes after 0003 one down
    EXPECT_EQ(Stored(), "0001:名0001,0002:名0002,0003:名0004,0004:名0005,0005:名0006,0006:名0007,0007:名0008,"
                        "0008:名0009,0009:名0009");
    EXPECT_EQ(Cell("CODE", 3), "0003");
    EXPECT_EQ(Cell("NAME", 3), "名0004");
    Focus("NAME", 2);
    EXPECT_EQ(RecInsertShift(), 1) << RecorderBoxesText(); // an empty 0002, the codes from 0002 one up
    EXPECT_EQ(Cell("NAME", 3), "名0002");
    tail = ",0006:名0006,0007:名0007,0008:名0008,0009:名0009,0010:名0009";
    EXPECT_EQ(Stored(), std::string("0001:名0001,0002:,0003:名0002,0004:名0004,0005:名0005") + tail);
    EXPECT_EQ(RecMoveRow("0005", "0002"), 0) << RecorderBoxesText(); // the rows between one down
    EXPECT_EQ(Stored(), std::string("0001:名0001,0002:名0005,0003:,0004:名0002,0005:名0004") + tail);
    EXPECT_EQ(RecMoveRow("0002", "0004"), 0) << RecorderBoxesText(); // the rows between one up
    EXPECT_EQ(Stored(), std::string("0001:名0001,0002:,0003:名0002,0004:名0005,0005:名0004") + tail);
    EXPECT_EQ(RecMoveRow("0001", "0003"), -1);
    EXPECT_EQ(RecorderBoxes().back().text, "先頭の項目（キー項目）は、移動できません。");
    EXPECT_TRUE(LstIsChanged());
}

TEST_P(RecTest, ARenumberingThatFailsHalfWayLeavesTheTableAsItWas)
{
    // Codes are unique over the table; group B holds 0004, which the list of group A does not show.
    Rows("0001,0002,0003,0005,0006");
    Rows("0004", "B");
    ASSERT_EQ(Sql("create unique index ITEM_CODE_UNIQUE on ITEM (CODE)"), 0);
    std::string before = Stored();
    ASSERT_GE(Open(3, false, "A"), 0) << RecorderBoxesText();
    Focus("NAME", 3);
    EXPECT_EQ(Cell("CODE", 3), "0003");
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(RecDeleteRow(), 0); // 0005 cannot become 0004
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Cell("CODE", 3), "0003");
    EXPECT_FALSE(LstIsChanged());
    Focus("NAME", 2);
    EXPECT_EQ(RecInsertShift(), -1); // 0003 cannot become 0004
    EXPECT_EQ(Stored(), before);
}

TEST_P(RecTest, DiscardingTheSessionRollsItsWritesBack)
{
    Rows("0001");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    ScrSlotAt(LstSlot())->scrtrnFlag = 1; // the list keeps a transaction for its session
    ASSERT_EQ(db_begintran(LstHandle()), 0);
    EXPECT_EQ(Type("NAME", 2, "破棄"), 1) << RecorderBoxesText();
    g_lst.shift = 1;
    RecorderScriptAnswer(IDYES); // discard the changes
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    EXPECT_EQ(Stored(), "0001:名0001");
}

// Two desks correcting one row: a correction made elsewhere after this list showed the cell is never
// overwritten without a word. The same cell is refused with the message and shows the other desk's value;
// another cell of the row is written beside the other desk's correction, which stays.
TEST_P(RecTest, ACorrectionMadeElsewhereIsNeverLostSilently)
{
    Rows("0001,0002");
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "plain");
        Sql("update ITEM set NAME='名0001', QTY=1 where CODE='0001'");
        Sql("update ITEM set QTY=2 where CODE='0002'");
        ASSERT_GE(Open(2, joined), 0) << RecorderBoxesText();
        RecorderClear();
        Focus("NAME", 1);
        Sql("update ITEM set NAME='他端末' where CODE='0001'"); // the other desk, after the cell was shown
        FldSetText("/CUR", "この端末");
        EXPECT_EQ(RecCommitCell(1), -1);
        ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
        EXPECT_EQ(RecorderBoxes()[0].text, "コード“0001”の「品名」は、他の端末で“他端末”に修正されています。\n入力"
                                           "された“この端末”は書き込みませんでした。");
        EXPECT_EQ(Cell("NAME", 1), "他端末");
        if (!joined) { // a picture to be looked at: the cell shows the other desk's value
            UpdateWindow(ScrWindow(SCRW_LST));
            TestShootWindow(ScrWindow(SCRW_LST), (std::string(saved) + "\\rec_conflict_" +
                                                  (kind() == DB_KIND_SERVER ? "server" : "file") + ".bmp")
                                                     .c_str());
        }
        EXPECT_EQ(Stored(), "0001:他端末,0002:名0002");
        // The value shown now is the stored one: typed over, it is written.
        EXPECT_EQ(Type("NAME", 1, "この端末"), 2) << RecorderBoxesText();
        EXPECT_EQ(Stored(), "0001:この端末,0002:名0002");
        // Another cell of a row changed elsewhere: written, the other correction kept.
        Focus("QTY", 1);
        Sql("update ITEM set NAME='再修正' where CODE='0001'");
        FldSetText("/CUR", "9");
        EXPECT_EQ(RecCommitCell(1), 2) << RecorderBoxesText();
        EXPECT_EQ(Stored(), "0001:再修正,0002:名0002");
        EXPECT_EQ(Qty("0001"), 9);
        // A number changed elsewhere is compared as shown.
        Focus("QTY", 2);
        Sql("update ITEM set QTY=5 where CODE='0002'");
        FldSetText("/CUR", "6");
        EXPECT_EQ(RecCommitCell(1), -1);
        EXPECT_EQ(Cell("QTY", 2), "5");
        EXPECT_EQ(Qty("0002"), 5);
        SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    }
}

// A whole row written (a date chosen into a cell, the row stored before its count table) follows the cell's
// rule: a cell changed at another desk since it was shown, and left alone here, keeps the other desk's value;
// the focused cell changed both there and here refuses the row with the cell's message and shows the other
// value.
TEST_P(RecTest, AWholeRowWrittenKeepsCorrectionsMadeElsewhere)
{
    Rows("0001,0002");
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "plain");
        Sql("update ITEM set NAME='名0001', QTY=1 where CODE='0001'");
        Sql("update ITEM set NAME='名0002', QTY=2 where CODE='0002'");
        ASSERT_GE(Open(2, joined), 0) << RecorderBoxesText();
        RecorderClear();
        Focus("NAME", 1);
        Sql("update ITEM set QTY=7 where CODE='0001'");
        FldSetText("/CUR", "新名");
        EXPECT_EQ(RecUpdateRow(), 0) << RecorderBoxesText();
        EXPECT_EQ(Stored(), "0001:新名,0002:名0002");
        EXPECT_EQ(Qty("0001"), 7);
        EXPECT_EQ(Cell("QTY", 1), "7");
        // Through the window, as a date chosen into the focused cell writes its row.
        Focus("NAME", 2);
        Sql("update ITEM set NAME='他端末' where CODE='0002'");
        FldSetText("/CUR", "この端末");
        SendMessageA(ScrWindow(SCRW_LST), SCRM_DATESET, 0, 0);
        ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
        EXPECT_EQ(RecorderBoxes()[0].text, "コード“0002”の「品名」は、他の端末で“他端末”に修正されています。\n入力"
                                           "された“この端末”は書き込みませんでした。");
        EXPECT_EQ(Cell("NAME", 2), "他端末");
        EXPECT_EQ(Stored(), "0001:新名,0002:他端末");
        EXPECT_EQ(Qty("0002"), 2);
        // The value shown now is the stored one: typed over, the row is written.
        FldSetText("/CUR", "この端末");
        EXPECT_EQ(RecUpdateRow(), 0) << RecorderBoxesText();
        EXPECT_EQ(Stored(), "0001:新名,0002:この端末");
        SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    }
}

TEST_P(RecTest, AJoinedListWritesBySqlTextWithQuotesIntact)
{
    Rows("0001,0002");
    ASSERT_GE(Open(2, true), 0) << RecorderBoxesText();
    ASSERT_EQ(LstJoined(), 1);
    EXPECT_EQ(Type("NAME", 1, "O'Brien"), 2) << RecorderBoxesText();
    EXPECT_EQ(Type("NAME", 3, "it's"), 1) << RecorderBoxesText();
    EXPECT_EQ(Type("GNAME", 1, "x"), 2); // a joined column is never written
    EXPECT_EQ(Stored(), "0001:O'Brien,0002:名0002,0003:it's");
    EXPECT_EQ(Cell("GNAME", 2), "分類Ａ");
    Focus("NAME", 2);
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(RecDeleteRow(), 1);
    EXPECT_EQ(Codes(), "0001,0003");
    EXPECT_TRUE(RecorderBoxes().size() == 1) << RecorderBoxesText();
}

TEST_P(RecTest, NamesForFieldsAndColumnsAreChecked)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "no database involved";
    ASSERT_GE(Open(1), 0) << RecorderBoxesText();
    struct {
        const char *name;
        int field, column; // results of FldCheckName (reserved words on) and FldCheckColumnName
        bool warns;        // the column check warns of a leading digit
    } cases[] = {
        {"品 名", -1, -1, false}, {"品名", 0, 0, false},   {"1ST", -1, 0, true},     {"１番", 0, 0, true},
        {"date", -1, -1, false},  {"img01", 0, -1, false}, {"IMG123", 0, -1, false}, {"IMGX12", 0, -1, false},
        {"IMGA", 0, 0, false},    {"IMG5", 0, 0, false},   {"IMAGE1", 0, 0, false},  {"ソフト", 0, 0, false},
        {"a(b)", -1, -1, false},  {"ﾃ-ｽﾄ", -1, -1, false},
    };
    for (auto &c : cases) {
        FldSetText("NAME01", c.name);
        RecorderClear();
        EXPECT_EQ(FldCheckName("NAME01", "項目名", 1), c.field) << c.name;
        RecorderClear();
        EXPECT_EQ(FldCheckColumnName("NAME01", "項目名"), c.column) << c.name;
        bool warned = !RecorderBoxes().empty() && RecorderBoxes()[0].text.find("推奨されません") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << c.name << RecorderBoxesText();
    }
    FldSetText("NAME01", "date");
    RecorderClear();
    EXPECT_EQ(FldCheckName("NAME01", "項目名", 0), 0); // reserved words only when asked
    EXPECT_EQ(FldCheckColumnName("NAME01", "項目名"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "「項目名」に“date”は使用できません。");
    char line[16];
    StrFirstLine(line, sizeof line, "一行目\r\n二行目");
    EXPECT_STREQ(line, "一行目");
}

TEST_P(RecTest, RangeJobsAndTheMasterCheck)
{
    Rows("0001,0002,0003,0004,0005");
    ASSERT_GE(Open(3), 0) << RecorderBoxesText();
    EXPECT_EQ(RecRangeUpdate("0002", "0003", "O'Neil", 1), 0) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:名0001,0002:O'Neil,0003:O'Neil,0004:名0004,0005:名0005");
    EXPECT_EQ(RecRangeUpdate("0002", "0003", "x", 0), -1); // never the code column
    EXPECT_EQ(RecorderBoxes().back().text, "コードの範囲指定入力はできません。");
    EXPECT_EQ(RecRangeUpdate("0001", "0005", "900", 2), -1);             // above the quantity's maximum
    EXPECT_EQ(RecRangeDelete("0002", "0003"), 0) << RecorderBoxesText(); // edit mode 3: the rest renumbered
    EXPECT_EQ(Stored(), "0001:名0001,0002:名0004,0003:名0005");
    // A cell whose candidates name a master: a value the master lacks is refused and emptied.
    StrCopy(LstVisibleAt(1)->candidate, sizeof LstVisibleAt(1)->candidate, "#RECDB#GRPS,<0>,GCODE,(8)");
    LstRefresh();
    RecorderClear();
    g_lst.editMode = 1;
    EXPECT_EQ(Type("NAME", 1, "A"), 2) << RecorderBoxesText();
    EXPECT_EQ(Type("NAME", 2, "Q"), -1);
    EXPECT_EQ(Cell("NAME", 2), "");
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "コード“Q”は登録されていません。");
    EXPECT_EQ(Stored(), "0001:A,0002:名0004,0003:名0005");
}

// The candidate window opened on a cell, painted, then a row chosen by keys (0 rows down, then Enter).
static void Choose(int down)
{
    HWND sel = ScrWindow(SCRW_SEL);
    UpdateWindow(sel);
    for (int i = 0; i < down; i++)
        SendMessageA(sel, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(sel, WM_KEYUP, VK_RETURN, 0);
}

TEST_P(RecTest, CandidateChoicesFillTheCellAndAreWritten)
{
    Rows("0001,0002");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    LstColumn *name = LstVisibleAt(1);
    struct {
        const char *candidates;
        int down, rows;
        const char *written; // NAME of 0001 after the choice
    } cases[] = {
        {"1=男,2=女", 1, 2, "2"},
        {"A,B,(3),{1}", 1, 2, "2"}, // {1}: nothing written back
        {"#RECDB#GRPS,<0>,GCODE,GNAME,(8),3", 1, 2, "B"},
    };
    for (auto &c : cases) {
        Focus("NAME", 1);
        FldSetList("NAME01", c.candidates);
        StrCopy(name->candidate, sizeof name->candidate, c.candidates);
        ASSERT_EQ(SelOpenCandidates(CtlGetCurrent()), 0) << c.candidates << RecorderBoxesText();
        EXPECT_EQ(SelRowCount(), c.rows) << c.candidates;
        EXPECT_TRUE(CtlCandidateOpen());
        if (c.down == 1 && strchr(c.candidates, '#')) {
            EXPECT_EQ(std::string(SelRowText(1)), "A");
            RECT r;
            GetWindowRect(ScrWindow(SCRW_SEL), &r);
            UpdateWindow(ScrWindow(SCRW_LST));
            // A picture of the master list over the list, to be looked at.
            TestShootWindow(ScrWindow(SCRW_LST), (std::string(saved) + "\\sel_master_" +
                                                  (kind() == DB_KIND_SERVER ? "server" : "file") + ".bmp")
                                                     .c_str());
        }
        Choose(c.down);
        EXPECT_FALSE(CtlCandidateOpen());
        EXPECT_EQ(Stored().substr(0, 5 + strlen(c.written)), std::string("0001:") + c.written) << c.candidates;
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    // A master that does not exist opens nothing.
    FldSetList("NAME01", "#RECDB#NOSUCH,<0>,X,(8)");
    EXPECT_EQ(SelOpenCandidates(CtlGetCurrent()), -1);
    EXPECT_FALSE(CtlCandidateOpen());
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes().back().text, "テーブル“NOSUCH”は、作成されていません。");
}

// The candidate's file dialog as a user meets it: what it shows (its folder, file type and name) is noted,
// then the file name given is typed (none: the name shown is kept) and OK pressed.
struct FileDialogAnswer {
    const char *typed;
    std::string folder, type, name;
};
static DWORD WINAPI AnswerFileDialog(void *param)
{
    auto *a = (FileDialogAnswer *)param;
    for (int tries = 0; tries < 200; tries++) {
        HWND dialog = FindWindowA("#32770", "ファイル選択");
        if (dialog && IsWindowVisible(dialog)) {
            Sleep(100);
            char text[MAX_PATH] = "";
            SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, (LPARAM)text);
            a->folder = text;
            GetDlgItemTextA(dialog, cmb1, text, sizeof text);
            a->type = text;
            GetDlgItemTextA(dialog, 1148, text, sizeof text); // the file name box
            a->name = text;
            if (a->typed)
                SetDlgItemTextA(dialog, 1148, a->typed);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(50);
    }
    return 1;
}

// A file chosen in the file dialog goes into the cell whole; a path longer than the cell holds is refused
// with its message and the cell keeps its value (it was cut to the name of another file before). The
// candidate text's tokens set the dialog: the initial file ("/CF": the cell's own file name), the file
// type, the folder it opens in (a name typed alone is a file of it) and the drive dropped.
TEST_P(RecTest, ChosenFileGoesWholeOrIsRefused)
{
    Rows("0001");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    CreateDirectoryA("C:\\rsel", nullptr);
    ASSERT_TRUE(TestWriteFile("C:\\rsel\\b.txt", "x"));
    struct {
        const char *list, *typed;
        const char *cell;
        bool refused;
        const char *folder, *type, *name; // what the dialog showed; null: not looked at
    } cases[] = {
        {"FILEDLG,ファイル選択,*.txt", "C:\\rsel\\a.txt", "C:\\rsel\\a.txt", false, nullptr, nullptr, "*.txt"},
        {"FILEDLG,ファイル選択,*.txt", "C:\\rsel\\a.txt_but_longer.txt", "C:\\rsel\\a.txt", true, nullptr, nullptr,
         nullptr},
        {"FILEDLG,ファイル選択,,*.txt,C:\\rsel", "b.txt", "C:\\rsel\\b.txt", false, "C:\\rsel", "*.txt", ""},
        {"FILEDLG,ファイル選択,/CF,*.txt,C:\\rsel", nullptr, "C:\\rsel\\b.txt", false, "C:\\rsel", "*.txt", "b.txt"},
        {"FILEDLG,ファイル選択,,*.txt,C:\\rsel,1", "b.txt", "\\rsel\\b.txt", false, "C:\\rsel", "*.txt", ""},
    };
    LstColumn *name = LstVisibleAt(1);
    for (auto &c : cases) {
        if (c.typed) {
            std::string file = strchr(c.typed, '\\') ? c.typed : std::string("C:\\rsel\\") + c.typed;
            ASSERT_TRUE(TestWriteFile(file, "x"));
        }
        Focus("NAME", 1);
        FldSetList("NAME01", c.list);
        StrCopy(name->candidate, sizeof name->candidate, c.list);
        RecorderClear();
        FileDialogAnswer answer{c.typed, "", "", ""};
        HANDLE thread = CreateThread(nullptr, 0, AnswerFileDialog, &answer, 0, nullptr);
        EXPECT_EQ(SelOpenCandidates(CtlGetCurrent()), 0) << c.list;
        EXPECT_EQ(WaitForSingleObject(thread, 15000), WAIT_OBJECT_0);
        CloseHandle(thread);
        char cell[CTL_VALUE_SIZE];
        FldGetText("NAME01", cell, sizeof cell);
        EXPECT_STREQ(cell, c.cell) << c.list;
        if (c.folder) {
            EXPECT_STREQ(answer.folder.c_str(), c.folder) << c.list;
        }
        if (c.type) {
            EXPECT_NE(answer.type.find(c.type), std::string::npos) << c.list << " shows " << answer.type;
        }
        if (c.name) {
            EXPECT_STREQ(answer.name.c_str(), c.name) << c.list;
        }
        ASSERT_EQ(RecorderBoxes().size(), c.refused ? 1u : 0u) << RecorderBoxesText();
        if (c.refused) {
            EXPECT_EQ(RecorderBoxes()[0].text,
                      std::string("“") + c.typed +
                          "”は長すぎます（28 バイト）。この欄には 20 バイトまでのパスが入ります。");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecTest, testing::Values(DB_KIND_JET, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == DB_KIND_SERVER ? "Server" : "File");
                         });
