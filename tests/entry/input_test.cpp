// Real input on the settings, menu and card windows: keystrokes and clicks go through the system's input
// queue (SendInput) and pastes through the edit box's own right-click menu. The edit is committed once, to
// the field it was typed or pasted in, with that field's check; a refused value keeps the focus. Every
// write is read back through a table slot of its own, on the file databases and the test server.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_input.h"
#include "tests/support/test_window.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace
{
std::string WindowText(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}
} // namespace

static const char *INREC_SPC = "FIELD\n"
                               "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                               "\"a\",\"char*\",\"T1\",10,0,0,\"\",10\n"
                               "\"b\",\"char*\",\"T2\",10,0,0,\"\",10\n"
                               "\"d\",\"char*\",\"T3\",10,0,0,\"\",10\n"
                               "\"n\",\"double\",\"NUM\",0,0,0,\"\",8\n"
                               "\"y\",\"char*\",\"DAY\",10,0,0,\"\",10\n"
                               "INDEX\n\"CODE\",\"\"\nEND\n";

class RealInputTest : public testing::TestWithParam<int>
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
        std::string run = std::string("input_run") + std::to_string(kind());
        ASSERT_EQ(fixture.Open(run.c_str(), SCREEN_DIR, {"SCRTEST.mdb", "FSCRTBL3.SPC"}), "");
        ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\INREC.SPC", INREC_SPC));
        ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\西暦和暦.txt", "2019,05,01,令和,R\n1989,01,08,平成,H\n"));
        main = TestMainWindow("RealInputTestMain", DefWindowProcA);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        FkeySetKeyboardKeys(12);
        db_setdir(fixture.Path().c_str());
        AddScreens();
        db_setserver(kind(), 7, kind() == DB_KIND_SERVER ? (std::string("127.0.0.1,") + port).c_str() : "");
        if (kind() == DB_KIND_SERVER)
            RecorderScriptAnswer(IDYES); // the first run creates the database
        Sql("drop table if exists inrec");
        int h = db_open("", "INDB", "INREC", kind(), "INREC", "", "");
        ASSERT_GT(h, 0) << RecorderBoxesText();
        db_close(h);
        ASSERT_EQ(Sql("insert into INREC (CODE, T1, T2, T3, NUM, DAY) values "
                      "('0001', 'old1', 'old2', 'old3', 1, '2020/01/01')"),
                  0);
        RecorderClear();
    }
    void TearDown() override
    {
        for (ScrWindowId w : {SCRW_SUP, SCRW_MEN, SCRW_CAD})
            if (ScrWindow(w) && ScrSlotOfWindow(ScrWindow(w)) >= 0)
                SendMessageA(ScrWindow(w), SCRM_CLOSE, 0, 0);
        FkeySetKeyboardKeys(0);
        ScrShutdown();
        if (main)
            DestroyWindow(main);
        fixture.Leave();
    }

    // The same six fields on a settings screen, a card and a menu: three texts, a number of one decimal
    // with 100 at most, and a date.
    void AddScreens()
    {
        int h = db_connect("", "SCRTEST", "S_SCREEN", DB_KIND_JET);
        ASSERT_GT(h, 0) << RecorderBoxesText();
        std::string sql = "insert into S_SCREEN (SCRCODE, SCRNAME, SCRTYPE, SCRTITLE, SCRTBL, SCRDBS, SCREDT, "
                          "SCRINP, SCRNO, SCRWID, SCRHIG) values "
                          "('E01', 'INSUP', 'ｾｯﾄE', '設定', 'INREC', 'INDB', '入力', '', 61, 60, 16), "
                          "('E02', 'INCARD', 'ｶｰﾄﾞ', 'カード', 'INREC', 'INDB', '入力', '', 62, 60, 16), "
                          "('E03', 'INMENU', 'ﾒﾆｭｰ', 'メニュー', '', '', '入力', '', 63, 60, 16)";
        ASSERT_EQ(db_runsql(h, sql.c_str(), 1), 0) << RecorderBoxesText();
        for (const char *screen : {"E01", "E02", "E03"}) {
            std::string s = screen;
            sql = "insert into S_FIELD (SCRCODE, FLDCODE, FLDNAME, FLDTITLE, FLDTYPE, FLDEDT, FLDX, FLDY, FLDSMSU, "
                  "FLDRMSU, FLDDEC, FLDMAX, FLDCD, FLDARSTT) values "
                  "('" +
                  s +
                  "', '0001', 'CODE', 'コード', '数字', 'ZERO', 12, 2, 4, 4, 0, '', 'K', -1), "
                  "('" +
                  s +
                  "', '0002', 'T1', '一', '半角', '左詰', 12, 4, 10, 10, 0, '', '', -1), "
                  "('" +
                  s +
                  "', '0003', 'T2', '二', '半角', '左詰', 12, 6, 10, 10, 0, '', '', -1), "
                  "('" +
                  s +
                  "', '0004', 'T3', '三', '半角', '左詰', 12, 8, 10, 10, 0, '', '', -1), "
                  "('" +
                  s +
                  "', '0005', 'NUM', '数', '数字', '', 12, 10, 6, 6, 1, '100', '', -1), "
                  "('" +
                  s + "', '0006', 'DAY', '日', '日付', '', 12, 12, 10, 10, 0, '', '', -1)";
            ASSERT_EQ(db_runsql(h, sql.c_str(), 1), 0) << screen << RecorderBoxesText();
        }
        db_disconn(h);
    }
    int Sql(const std::string &sql)
    {
        int h = db_connect("", "INDB", "INREC", kind());
        if (h <= 0)
            return -1;
        int rc = db_runsql(h, sql.c_str(), 1);
        db_disconn(h);
        return rc;
    }
    // "T1:T2:T3:NUM:DAY" of record 0001, read through a slot of its own.
    std::string Stored()
    {
        int h = db_open("", "INDB", "INREC", kind(), "INREC", "", "");
        if (h <= 0)
            return "(not opened)";
        std::string row = "(none)";
        if (db_ksearch(h, "0001", 0) == 0) {
            char num[32];
            snprintf(num, sizeof num, "%.1f", db_getdbl(h, "NUM"));
            row = std::string(db_getstr(h, "T1")) + ":" + db_getstr(h, "T2") + ":" + db_getstr(h, "T3") + ":" + num +
                  ":" + db_getstr(h, "DAY");
        }
        db_close(h);
        return row;
    }

    int slot = -1;
    HWND window = nullptr;
    int Open(const char *screen, ScrWindowId which)
    {
        if (ScrOpenByName("", "SCRTEST", screen, -1, -1, "") != 0)
            return -1;
        window = ScrWindow(which);
        slot = ScrSlotOfWindow(window);
        if (slot < 0)
            return -1;
        SetForegroundWindow(window);
        Pump(100);
        return 0;
    }
    int Idx(const char *name) { return CtlIndexInSlot(slot, name); }
    const char *Current() { return CtlGetCurrent() >= 0 ? CtlAt(CtlGetCurrent())->name : ""; }
    HWND Edit() { return ScrSlotAt(slot)->editBox; }
    std::string Field(const char *name)
    {
        char text[CTL_VALUE_SIZE] = "";
        CtlGetRawText(slot, name, text, sizeof text);
        return text;
    }
    // A click into the middle of a field; true once the field has the focus.
    bool ClickField(const char *name, bool moves = true)
    {
        const CtlEntry &e = *CtlAt(Idx(name));
        const ScrSlot &s = *ScrSlotAt(slot);
        POINT p = {e.x - s.drawX + e.width / 2, e.y - s.drawY + e.height / 2};
        ClientToScreen(window, &p);
        ClickScreen(p);
        if (!moves) {
            Pump(300);
            return true;
        }
        return PumpUntil([&] { return strcmp(Current(), name) == 0; });
    }
    // The text pasted into the focused field from the edit box's right-click menu; false when the box does not
    // show it within the time.
    bool Paste(const char *text, int ms = 5000)
    {
        if (!SetClipboardText(text))
            return false;
        SendMessageA(Edit(), EM_SETSEL, 0, -1); // the paste replaces the whole text
        RECT r;
        GetWindowRect(Edit(), &r);
        std::thread chooser([] {
            // The menu's "paste" item, by its access key, once the menu is up.
            for (int i = 0; i < 500; i++) {
                HWND menu = FindWindowA("#32768", nullptr);
                if (menu && IsWindowVisible(menu)) {
                    Sleep(50);
                    INPUT in[2] = {KeyInput('P', false), KeyInput('P', true)};
                    SendInput(2, in, sizeof(INPUT));
                    return;
                }
                Sleep(10);
            }
        });
        ClickScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, true);
        bool pasted = PumpUntil([&] { return WindowText(Edit()) == text; }, ms);
        chooser.join();
        return pasted;
    }

    // The steps on the open window: "xyz" typed into T1 and Tab; "abc" pasted into T3 and a click into
    // NUM; "12.5" pasted into NUM and a click into T1. Each edit lands in its own field and nowhere else.
    void TypeTabPasteAndClick()
    {
        ASSERT_TRUE(ClickField("T1")) << Current();
        SendMessageA(Edit(), EM_SETSEL, 0, -1);
        Type("xyz");
        ASSERT_TRUE(PumpUntil([&] { return WindowText(Edit()) == "xyz"; })) << WindowText(Edit());
        Keys({VK_TAB});
        ASSERT_TRUE(PumpUntil([&] { return strcmp(Current(), "T2") == 0; })) << Current();
        ASSERT_TRUE(ClickField("T3")) << Current();
        ASSERT_TRUE(Paste("abc")) << WindowText(Edit());
        ASSERT_TRUE(ClickField("NUM")) << Current() << RecorderBoxesText();
        EXPECT_EQ(Field("T1"), "xyz");
        EXPECT_EQ(Field("T2"), "old2"); // the field the focus left before the paste is untouched
        EXPECT_EQ(Field("T3"), "abc");
        ASSERT_TRUE(Paste("12.5")) << WindowText(Edit());
        ASSERT_TRUE(ClickField("T1")) << Current() << RecorderBoxesText();
        EXPECT_DOUBLE_EQ(atof(Field("NUM").c_str()), 12.5);
        EXPECT_EQ(Field("T1"), "xyz");
        EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    }
    // "500" pasted into NUM (100 at most) and a click elsewhere: refused with the check's message, the
    // focus kept on NUM, which takes the limit as every refused value does.
    void PasteRefusedNumber()
    {
        ASSERT_TRUE(ClickField("NUM")) << Current();
        ASSERT_TRUE(Paste("500")) << WindowText(Edit());
        ASSERT_TRUE(ClickField("T2", false));
        ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); })) << Current();
        EXPECT_EQ(RecorderBoxes()[0].text, "“100”を越える値は入力できません。[500]");
        EXPECT_STREQ(Current(), "NUM");
        EXPECT_DOUBLE_EQ(atof(Field("NUM").c_str()), 100);
        EXPECT_EQ(Field("T2"), "old2");
        RecorderClear();
    }
    // "あいうえおか" (six characters, twelve bytes) pasted into T2 (ten bytes) is refused whole with the message
    // naming the field and both widths: the field keeps its text, and nothing is cut when it is stored. The
    // focus goes back to NUM.
    void PasteRefusedLongText()
    {
        ASSERT_TRUE(ClickField("T2")) << Current() << RecorderBoxesText();
        EXPECT_FALSE(Paste("あいうえおか", 1500));
        EXPECT_EQ(WindowText(Edit()), "old2");
        ASSERT_TRUE(ClickField("NUM")) << Current() << RecorderBoxesText();
        EXPECT_EQ(Field("T2"), "old2");
        EXPECT_EQ(RecorderBoxesText(), "|“二”は10バイトまでです。（12 バイト）\n");
        RecorderClear();
    }
};

TEST_P(RealInputTest, SettingsWindowCommitsEachEditToItsOwnField)
{
    ASSERT_EQ(Open("INSUP", SCRW_SUP), 0) << RecorderBoxesText();
    TypeTabPasteAndClick();
    PasteRefusedNumber();
    EXPECT_EQ(Stored(), "old1:old2:old3:1.0:2020/01/01"); // written only when the window closes
    ASSERT_TRUE(Paste("99.5")) << WindowText(Edit());
    PasteRefusedLongText();
    Keys({VK_ESCAPE}); // closes the window, which writes the record back
    ASSERT_TRUE(PumpUntil([] { return ScrSlotOfWindow(ScrWindow(SCRW_SUP)) < 0; }));
    EXPECT_EQ(Stored(), "xyz:old2:abc:99.5:2020/01/01");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(RealInputTest, CardCommitsEachEditToItsOwnFieldAndRefusesDaysThatDoNotExist)
{
    ASSERT_EQ(Open("INCARD", SCRW_CAD), 0) << RecorderBoxesText();
    ASSERT_EQ(CadFirst(), 0) << RecorderBoxesText();
    if (CadIsLocked())
        SendMessageA(window, SCRM_COMMAND, VK_F12, 0);
    TypeTabPasteAndClick();
    PasteRefusedNumber();
    ASSERT_TRUE(Paste("99.5")) << WindowText(Edit());
    PasteRefusedLongText();
    // A mistyped date is refused by the card's date handler: its message, the text kept, the focus kept.
    ASSERT_TRUE(ClickField("DAY")) << Current() << RecorderBoxesText();
    ASSERT_TRUE(Paste("2023/2/29")) << WindowText(Edit());
    ASSERT_TRUE(ClickField("T2", false));
    ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); }));
    EXPECT_EQ(RecorderBoxes()[0].text, "“2023/2/29”は入力できません。");
    EXPECT_STREQ(Current(), "DAY");
    EXPECT_EQ(WindowText(Edit()), "2023/2/29");
    Keys({VK_ESCAPE}); // the date is refused again: the card stays open and writes nothing
    Pump(300);
    EXPECT_GE(ScrSlotOfWindow(window), 0);
    EXPECT_EQ(Stored(), "old1:old2:old3:1.0:2020/01/01");
    // The date put right by a program, then the card closed: everything typed is written once.
    RecorderClear();
    SetWindowTextA(Edit(), "h31/4/30");
    ASSERT_TRUE(ClickField("T2")) << Current() << RecorderBoxesText();
    EXPECT_EQ(Field("DAY"), "2019/04/30");
    Keys({VK_ESCAPE});
    ASSERT_TRUE(PumpUntil([] { return ScrSlotOfWindow(ScrWindow(SCRW_CAD)) < 0; })) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "xyz:old2:abc:99.5:2019/04/30");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// Japanese typed by keys, as the keyboard of the X session gives it, reaches the card's ANSI box as lead and
// trail bytes: it goes in whole, Backspace takes a whole character, a character past the field's bytes is
// refused with its message, and the record stores what the box shows.
TEST_P(RealInputTest, CardTakesJapaneseTypedByKeysWhole)
{
    ASSERT_EQ(Open("INCARD", SCRW_CAD), 0) << RecorderBoxesText();
    ASSERT_EQ(CadFirst(), 0) << RecorderBoxesText();
    if (CadIsLocked())
        SendMessageA(window, SCRM_COMMAND, VK_F12, 0);
    ASSERT_TRUE(ClickField("T1")) << Current();
    SendMessageA(Edit(), EM_SETSEL, 0, -1);
    TypeText(L"年齢");
    ASSERT_TRUE(PumpUntil([&] { return WindowText(Edit()) == "年齢"; })) << WindowText(Edit());
    Keys({VK_BACK});
    ASSERT_TRUE(PumpUntil([&] { return WindowText(Edit()) == "年"; })) << WindowText(Edit());
    TypeText(L"齢あいうえ"); // T1 holds 10 bytes: the fifth character would make 12
    ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); })) << WindowText(Edit());
    Pump(100);
    EXPECT_EQ(WindowText(Edit()), "年齢あいう");
    EXPECT_EQ(RecorderBoxesText(), "|“一”は10バイトまでです。（12 バイト）\n");
    RecorderClear();
    Keys({VK_TAB});
    ASSERT_TRUE(PumpUntil([&] { return strcmp(Current(), "T2") == 0; })) << Current();
    EXPECT_EQ(Field("T1"), "年齢あいう");
    Keys({VK_ESCAPE}); // closes the card, which writes the record back
    ASSERT_TRUE(PumpUntil([] { return ScrSlotOfWindow(ScrWindow(SCRW_CAD)) < 0; })) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "年齢あいう:old2:old3:1.0:2020/01/01");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

static std::string KindName(const testing::TestParamInfo<int> &info)
{
    return info.param == DB_KIND_SERVER ? "Server" : info.param == DB_KIND_ANYWHERE ? "Anywhere" : "File";
}
INSTANTIATE_TEST_SUITE_P(Kinds, RealInputTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         KindName);

// The menu window stores nothing: its fields are read back through the field API and the control table.
class RealInputMenuTest : public RealInputTest
{
};
TEST_P(RealInputMenuTest, MenuCommitsEachEditToItsOwnField)
{
    ShowWindow(main, SW_SHOWNA); // a shown main window leaves menus to the menu window
    ASSERT_EQ(Open("INMENU", SCRW_MEN), 0) << RecorderBoxesText();
    FldSetTextOn(slot, "T2", "old2");
    TypeTabPasteAndClick();
    EXPECT_STREQ(CtlAt(Idx("T3"))->value, "abc");
    EXPECT_STREQ(CtlAt(Idx("T2"))->value, "old2");
    PasteRefusedNumber();
}
INSTANTIATE_TEST_SUITE_P(File, RealInputMenuTest, testing::Values(DB_KIND_JET), KindName);
