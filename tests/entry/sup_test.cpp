// The single-record window over a settings table on the file databases and the test server: the record
// created at the first open, shown, written back by a dialog's change and at the close, the owner's
// refusals, the lock and the keys, and a table without the screen's columns. Screens are rows added to a
// copy of the fixture screen database; every write is read back through a table slot of its own.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/menus/sup.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

static std::vector<std::pair<UINT, WPARAM>> s_heard;
static UINT s_refuse; // the notification the owner answers with LstSetHandled
static LRESULT CALLBACK SupOwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= SCRM_COMMAND && message <= SCRM_PRINTREQ)
        s_heard.push_back({message, wparam});
    if (message == s_refuse)
        LstSetHandled();
    return DefWindowProcA(window, message, wparam, lparam);
}

static int Heard(UINT message, WPARAM key)
{
    int n = 0;
    for (auto &h : s_heard)
        n += h.first == message && h.second == key;
    return n;
}

static const char *SETTING_SPC = "FIELD\n"
                                 "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                                 "\"t\",\"char*\",\"TITLE\",20,0,0,\"\",20\n"
                                 "\"n\",\"int\",\"CNT\",0,0,0,\"\",4\n"
                                 "\"r\",\"double\",\"RATE\",0,0,0,\"\",8\n"
                                 "\"k\",\"int\",\"KIND\",0,0,0,\"\",2\n"
                                 "\"f\",\"char\",\"FLAG\",1,0,0,\"\",1\n"
                                 "INDEX\n\"CODE\",\"\"\nEND\n";
static const char *OTHER_SPC = "FIELD\n\"x\",\"char*\",\"X\",4,0,0,\"\",4\n"
                               "\"y\",\"char*\",\"Y\",4,0,0,\"\",4\nINDEX\n\"X\",\"\"\nEND\n";

class SupTest : public testing::TestWithParam<int>
{
  protected:
    HWND main = nullptr, owner = nullptr;
    TestFixtureFolder fixture;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        RecorderClear();
        s_heard.clear();
        s_refuse = 0;
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        std::string run = std::string("sup_run") + std::to_string(kind());
        ASSERT_EQ(fixture.Open(run.c_str(), SCREEN_DIR, {"SCRTEST.mdb", "FSCRTBL3.SPC"}), "");
        ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\SETTING.SPC", SETTING_SPC));
        ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\OTHER.SPC", OTHER_SPC));
        main = TestMainWindow("SupTestMain", SupOwnerProc);
        owner = TestMainWindow("SupTestOwner", SupOwnerProc);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        FkeySetKeyboardKeys(12);
        db_setdir(fixture.Path().c_str());
        AddScreens();
        db_setserver(kind(), 7, kind() == DB_KIND_SERVER ? (std::string("127.0.0.1,") + port).c_str() : "");
        if (kind() == DB_KIND_SERVER)
            RecorderScriptAnswer(IDYES); // the first run creates the database
        Sql("drop table if exists setting");
        Sql("drop table if exists other");
        for (const char *table : {"SETTING", "OTHER"}) {
            int h = db_open("", "SUPDB", table, kind(), table, "", "");
            ASSERT_GT(h, 0) << table << RecorderBoxesText();
            db_close(h);
        }
        RecorderClear();
    }
    void TearDown() override
    {
        s_refuse = 0;
        if (ScrWindow(SCRW_SUP) && ScrSlotOfWindow(ScrWindow(SCRW_SUP)) >= 0)
            SendMessageA(ScrWindow(SCRW_SUP), SCRM_CLOSE, 0, 0);
        FkeySetKeyboardKeys(0);
        ScrShutdown();
        if (main)
            DestroyWindow(main);
        if (owner)
            DestroyWindow(owner);
        fixture.Leave();
    }

    // Three screens over SUPDB: a settings screen (ｾｯﾄE) and an ordinary one over SETTING, and one over a
    // table that has none of their columns.
    void AddScreens()
    {
        int h = db_connect("", "SCRTEST", "S_SCREEN", DB_KIND_JET);
        ASSERT_GT(h, 0) << RecorderBoxesText();
        const char *sql[] = {
            "insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, SCRNO, SCRWID, SCRHIG) "
            "values ('T01', 'SETS', 'ｾｯﾄE', '基本設定', 'SETTING', 'SUPDB', '入力', 35, 60, 14), "
            "('T02', 'SETL', 'ｾｯﾄ', '参照設定', 'SETTING', 'SUPDB', '入力', 36, 60, 14), "
            "('T03', 'SETX', 'ｾｯﾄ', '別表', 'OTHER', 'SUPDB', '入力', 37, 60, 14)",
            "insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, "
            "FLDKOHO, FLDRCD, FLDJUMP, FLDARSTT) values "
            "('T01', '0001', 'CODE', 'コード', '数字', 'ZERO', 10, 1, 4, '', 0, '', -1), "
            "('T01', '0002', 'TITLE', '表題', '全角', '左詰', 10, 3, 20, '', 0, 'RATE', -1), "
            "('T01', '0003', 'CNT', '件数', '数字', '', 10, 5, 4, '', 0, '', -1), "
            "('T01', '0004', 'RATE', '率', '半角', '左詰', 10, 7, 10, '', 0, '', -1), "
            "('T01', '0005', 'KIND', '区分', 'RBUT', '', 10, 9, 12, 'Ａ,Ｂ,Ｃ', 21, '', -1), "
            "('T01', '0006', 'FLAG', '印', '半角', '左詰', 10, 11, 1, '', 0, '', -1), "
            "('T01', '0007', 'MEMO', '備考', '半角', '左詰', 30, 11, 8, '', 0, '', -1), "
            "('T01', '0008', 'OK', '確定', 'PBUT', '中央', 40, 1, 6, '', 5, '', -1), "
            "('T02', '0001', 'CODE', 'コード', '数字', 'ZERO', 10, 1, 4, '', 0, '', -1), "
            "('T02', '0002', 'TITLE', '表題', '全角', '左詰', 10, 3, 20, '', 0, '', -1), "
            "('T03', '0001', 'CODE', 'コード', '数字', 'ZERO', 10, 1, 4, '', 0, '', -1), "
            "('T03', '0002', 'TITLE', '表題', '全角', '左詰', 10, 3, 20, '', 0, '', -1)",
        };
        for (const char *s : sql)
            ASSERT_EQ(db_runsql(h, s, 1), 0) << s << RecorderBoxesText();
        db_disconn(h);
    }

    // One statement on a connection of its own.
    int Sql(const std::string &sql)
    {
        int h = db_connect("", "SUPDB", "SETTING", kind());
        if (h <= 0)
            return -1;
        int rc = db_runsql(h, sql.c_str(), 1);
        db_disconn(h);
        return rc;
    }
    // "CODE:TITLE:CNT:RATE:KIND:FLAG" of every row of the table, read through a slot of its own.
    std::string Stored(const char *table = "SETTING")
    {
        int h = db_open("", "SUPDB", table, kind(), table, "", "");
        if (h <= 0)
            return "(not opened)";
        std::string all;
        for (int rc = db_tfind(h, 0); rc == 0; rc = db_nread(h)) {
            char row[200];
            if (strcmp(table, "SETTING") == 0)
                snprintf(row, sizeof row, "%s:%s:%d:%.2f:%d:%c", db_getstr(h, "CODE"), db_getstr(h, "TITLE"),
                         db_getint(h, "CNT"), db_getdbl(h, "RATE"), db_getint(h, "KIND"),
                         db_getchr(h, "FLAG") ? db_getchr(h, "FLAG") : '-');
            else
                snprintf(row, sizeof row, "%s:%s", db_getstr(h, "X"), db_getstr(h, "Y"));
            all += (all.empty() ? "" : ",") + std::string(row);
        }
        db_close(h);
        return all;
    }
    int Open(const char *screen) { return ScrOpenByNameAt("", "SCRTEST", screen, -1, -1, "", 0, 0, owner); }
    HWND Sup() { return ScrWindow(SCRW_SUP); }
    int Slot() { return ScrSlotOfWindow(Sup()); }
    std::string Text(const char *name)
    {
        char text[256] = "";
        FldGetText(name, text, sizeof text);
        return text;
    }
    void Command(int key) { SendMessageA(Sup(), SCRM_COMMAND, key, 0); }
};

TEST_P(SupTest, FirstOpenCreatesTheRecordAndTheCloseWritesTheFieldsBack)
{
    ASSERT_EQ(Open("SETS"), 0) << RecorderBoxesText();
    ASSERT_GE(Slot(), 0) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001::0:0.00:0:-"); // "0001" at the code field's 4 digits, written at once
    EXPECT_EQ(Text("CODE"), "0001");
    EXPECT_EQ(ScrSlotAt(Slot())->rowSelectMode, 0); // settings screens open unlocked
    EXPECT_EQ(Heard(SCRM_OPENED, 35), 2);           // the owner, then the main window
    EXPECT_FALSE(IsWindowEnabled(owner));
    char title[64];
    GetWindowTextA(Sup(), title, sizeof title);
    EXPECT_STREQ(title, "基本設定");
    FldSetText("TITLE", "月次集計");
    FldSetInt("CNT", 12);
    FldSetText("RATE", "2.5");
    FldSetInt("KIND", 3);
    FldSetText("FLAG", "Y");
    FldSetText("MEMO", "列なし"); // no column: never written
    SendMessageA(Sup(), SCRM_CLOSE, 0, 0);
    EXPECT_LT(Slot(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Heard(SCRM_QUERYCLOSE, 35), 2);
    EXPECT_EQ(Heard(SCRM_CLOSED, 35), 2);
    EXPECT_EQ(Stored(), "0001:月次集計:12:2.50:3:Y");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();

    // A second open finds the record and shows each column by its type.
    ASSERT_EQ(Open("SETS"), 0) << RecorderBoxesText();
    EXPECT_EQ(Text("TITLE"), "月次集計");
    EXPECT_EQ(FldGetInt("CNT"), 12);
    EXPECT_DOUBLE_EQ(FldGetDouble("RATE"), 2.5);
    EXPECT_EQ(FldGetInt("KIND"), 3);
    EXPECT_EQ(Text("FLAG"), "Y");
    EXPECT_EQ(Text("MEMO"), "");
    SendMessageA(Sup(), SCRM_CLOSE, 0, 0);
    EXPECT_EQ(Stored(), "0001:月次集計:12:2.50:3:Y");
}

// The start code picks the record, and one that is not stored is created; a stored record with an empty
// code counts as none.
TEST_P(SupTest, StartCodeFindsOrCreatesItsRecord)
{
    ASSERT_EQ(Sql("insert into SETTING (CODE, TITLE) values ('0001', '一'), ('0003', '三')"), 0);
    const struct {
        const char *start, *shown, *stored;
    } cases[] = {
        {"0003", "三", "0001:一:0:0.00:0:-,0003:三:0:0.00:0:-"},
        {"0007", "", "0001:一:0:0.00:0:-,0003:三:0:0.00:0:-,0007::0:0.00:0:-"},
        {"", "一", "0001:一:0:0.00:0:-,0003:三:0:0.00:0:-,0007::0:0.00:0:-"},
    };
    for (const auto &c : cases) {
        SupSetStartCode(c.start);
        ASSERT_EQ(Open("SETS"), 0) << c.start << RecorderBoxesText();
        EXPECT_EQ(Text("CODE"), c.start[0] ? c.start : "0001") << c.start;
        EXPECT_EQ(Text("TITLE"), c.shown) << c.start;
        EXPECT_EQ(Stored(), c.stored) << c.start;
        SendMessageA(Sup(), SCRM_CLOSE, 0, 0);
    }
    // The opener's condition text stands for the start code when none was set.
    ASSERT_EQ(ScrOpenByNameAt("", "SCRTEST", "SETS", -1, -1, "0003", 0, 0, owner), 0) << RecorderBoxesText();
    EXPECT_EQ(Text("TITLE"), "三");
    SendMessageA(Sup(), SCRM_CLOSE, 0, 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(SupTest, ADialogsChangeIsSavedAtOnceAndAnUnknownCodeWritesNothing)
{
    ASSERT_EQ(Open("SETS"), 0) << RecorderBoxesText();
    FldSetText("TITLE", "即時");
    SendMessageA(Sup(), SCRM_CHANGED, 0, 0);
    EXPECT_EQ(Stored(), "0001:即時:0:0.00:0:-"); // while the window is still open
    EXPECT_EQ(Heard(SCRM_NOTIFY, 35), 2);
    FldSetText("CODE", "0099");
    FldSetText("TITLE", "書かない");
    SendMessageA(Sup(), SCRM_CHANGED, 0, 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "0099を検索できません。");
    EXPECT_EQ(Stored(), "0001:即時:0:0.00:0:-");
    EXPECT_EQ(Text("TITLE"), "書かない"); // the fields keep what was typed
}

TEST_P(SupTest, OwnerCanKeepTheWindowOpenAndRefuseCommands)
{
    ASSERT_EQ(Open("SETS"), 0) << RecorderBoxesText();
    FldSetText("TITLE", "保留");
    s_refuse = SCRM_QUERYCLOSE;
    SendMessageA(Sup(), SCRM_CLOSE, 0, 0);
    EXPECT_GE(Slot(), 0);
    EXPECT_EQ(Stored(), "0001::0:0.00:0:-"); // kept open: nothing written yet
    s_refuse = SCRM_NOTIFY;
    Command(CTL_ESC_CODE); // the owner handled it: Esc does not close
    EXPECT_GE(Slot(), 0);
    s_refuse = 0;
    Command(CTL_ESC_CODE);
    EXPECT_LT(Slot(), 0);
    EXPECT_EQ(Stored(), "0001:保留:0:0.00:0:-");

    // RELVAN's window closes without asking its owner.
    ASSERT_EQ(Open("SETS"), 0) << RecorderBoxesText();
    FldSetText("TITLE", "確定");
    s_refuse = SCRM_QUERYCLOSE;
    int asked = Heard(SCRM_QUERYCLOSE, 35);
    ScrSetRelvan(true);
    SendMessageA(Sup(), SCRM_CLOSE, 0, 0);
    ScrSetRelvan(false);
    EXPECT_LT(Slot(), 0);
    EXPECT_EQ(Heard(SCRM_QUERYCLOSE, 35), asked);
    EXPECT_EQ(Stored(), "0001:確定:0:0.00:0:-");
}

TEST_P(SupTest, OrdinaryScreensOpenLockedAndF12SwitchesTheLock)
{
    ASSERT_EQ(Open("SETL"), 0) << RecorderBoxesText();
    ScrSlot *s = ScrSlotAt(Slot());
    EXPECT_EQ(s->rowSelectMode, 5);
    EXPECT_FALSE(IsWindowVisible(s->editBox));
    Command(VK_F12);
    EXPECT_EQ(s->rowSelectMode, 0);
    EXPECT_TRUE(IsWindowVisible(s->editBox));
    Command(VK_F12);
    EXPECT_EQ(s->rowSelectMode, 5);
    Command(VK_F12);
    CtlSetModifiers(1, 1);
    Command(VK_F11); // Ctrl+Shift+F11 locks
    CtlSetModifiers(0, 0);
    EXPECT_EQ(s->rowSelectMode, 5);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(SupTest, EnterMovesToTheFieldsJumpTarget)
{
    ASSERT_EQ(Open("SETS"), 0) << RecorderBoxesText();
    FldSetFocus("TITLE");
    Command(VK_RETURN);
    EXPECT_STREQ(CtlAt(CtlGetCurrent())->name, "RATE");
    FldSetFocus("CNT"); // no target: the framework moves on by the key
    Command(VK_RETURN);
    EXPECT_STRNE(CtlAt(CtlGetCurrent())->name, "RATE");
}

// A table without the screen's code column: the layer's message, the window closed, the table unchanged.
TEST_P(SupTest, ATableWithoutTheScreensColumnsIsRefusedAndKeptAsItWas)
{
    ASSERT_EQ(Sql("insert into OTHER (X, Y) values ('a', 'b')"), 0);
    ASSERT_EQ(Open("SETX"), 0) << RecorderBoxesText();
    EXPECT_LT(Slot(), 0);
    EXPECT_FALSE(IsWindowVisible(Sup()));
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("フィールド“CODE”は、テーブル“"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Heard(SCRM_OPENED, 37), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Stored("OTHER"), "a:b");
    // The window is free again for a good screen.
    ASSERT_EQ(Open("SETS"), 0) << RecorderBoxesText();
    EXPECT_GE(Slot(), 0);
}

static std::string KindName(const testing::TestParamInfo<int> &info)
{
    return info.param == DB_KIND_SERVER ? "Server" : info.param == DB_KIND_ANYWHERE ? "Anywhere" : "File";
}
INSTANTIATE_TEST_SUITE_P(Kinds, SupTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER), KindName);
