// The run dialog Def on the screen framework: its controls in each mode and reading mode, the stored
// initial values and flags read back from the sheet database, the first number, Enter and Shift+Enter,
// cancel, the server login made while the dialog is shown. The screenshot def.bmp is written beside the test's folder.
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/run/def.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/sheet/ocr_settings.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/framework/layout_check.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include <gtest/gtest.h>
#include <string>

namespace
{

LRESULT CALLBACK DefMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

class DefTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(fixture.Open("ocr_def", SCREEN_DIR, {"TESKDATA.SPC"}), "");
        TestCopyProgramPictures(fixture.Path()); // the buttons' pictures, as users have them
        main = TestMainWindow("DefTestMain", DefMainProc);
        OcrRegister();
        ASSERT_EQ(ScrStartup(main), 0);
        ShtSetDataFolder(fixture.Path().c_str());
        ShtSetDataDb("SHTDATA");
        ShtSetCurrentCode("0001");
        ShtSetDataKind(DB_KIND_JET);
        OcrResetReadingState();
        OcrResetRun();
        Exec("TESK_PAP",
             "insert into TESK_PAP (\"ＯＣＲコード\",\"テーブル\",\"予備３\",\"Ｎｏ入力画面\",\"用紙サイズ\","
             "\"用紙方向\",\"内容印刷\",\"左側余白１\",\"上部余白１\",\"割合１\",\"スキャナ設定画面\") values "
             "('0001','OUTT',2,1,'Ａ４','縦',1,3,4,95,2)");
        Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"タイトル\",\"文字数\","
                         "\"初期値\") values ('0001','01','CLS','区分',2,'A')");
        Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"タイトル\",\"文字数\") "
                         "values ('0001','02','ID','番号',4)");
        Exec("TESK_PAP", "create table OUTT (ID varchar(10) primary key, CLS varchar(2))");
        int t = ShtOpenTable("TESK_PAP", "");
        ASSERT_EQ(db_search(t, "0001", "ＯＣＲコード"), 0);
        ShtLoadSettings(t);
        db_close(t);
        // CLS needs its value typed; ID, the key, is read from the sheet.
        ShtIndexItems x{};
        x.count = 2;
        x.items[0] = {"CLS", "区分", 2};
        x.items[1] = {"ID", "番号", 4};
        x.initialCount = 1;
        x.initial[0] = {"CLS", "区分", 2};
        ShtSetIndex(x);
        ShtSetKeyItemName("ID");
    }
    void TearDown() override
    {
        if (DefSlot() >= 0)
            SendMessageA(ScrWindow(SCRW_DEF), SCRM_COMMAND, 100, 0);
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
        ShtSetIndex(ShtIndexItems{});
        OcrResetReadingState();
    }
    void Exec(const char *section, const char *sql)
    {
        int t = ShtOpenTable(section, "");
        ASSERT_GT(t, 0);
        EXPECT_EQ(db_exec(t, sql), 0) << RecorderBoxesText();
        db_close(t);
    }
    // A stored value read through a table opened afresh.
    std::string Stored(const char *section, const char *key, const char *keyColumn, const char *column)
    {
        int t = ShtOpenTable(section, "");
        std::string value = t > 0 && db_search(t, key, keyColumn) == 0 ? db_getstr(t, column) : "<none>";
        if (t > 0)
            db_close(t);
        return value;
    }
    bool Has(const char *name) { return CtlIndexInSlot(DefSlot(), name) >= 0; }
    std::string Text(const char *name)
    {
        char text[256] = "";
        CtlGetText(DefSlot(), name, text, sizeof text);
        return text;
    }
    void Command(int code) { SendMessageA(ScrWindow(SCRW_DEF), SCRM_COMMAND, (WPARAM)code, 0); }
};

TEST_F(DefTest, ControlsOfEachModeAndReadingMode)
{
    struct {
        int mode, readingMode;
        bool index, number, print, repeat, scanner;
        const char *title;
    } cases[] = {
        {1, 1, false, false, false, false, true, "テスト読み取り（スキャニングのみ）"},
        {1, 2, true, true, true, true, true, "シート読み取り（スキャニング＋文字認識）"},
        {2, 1, true, true, true, false, false, "変換"},
        {2, 2, true, true, false, false, false, "変換"},
        {3, 2, true, false, false, false, false, "一覧"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.readingMode));
        g_reading.readingMode = c.readingMode;
        ASSERT_EQ(DefOpen(c.mode), 0) << RecorderBoxesText();
        ASSERT_GE(DefSlot(), 0);
        EXPECT_EQ(g_ocrDialogMode, c.mode);
        EXPECT_TRUE(Has("DEF00") && Has("DEF01"));
        EXPECT_EQ(Has("CLS"), c.index);
        EXPECT_EQ(Has("CNT_CODE"), c.number);
        EXPECT_EQ(Has("AUTOBUTT"), c.number);
        EXPECT_EQ(Has("内容印刷"), c.print);
        EXPECT_EQ(Has("画面を閉じる"), c.repeat);
        EXPECT_EQ(Has("スキャナ設定画面"), c.scanner);
        EXPECT_FALSE(IsWindowEnabled(ScrWindow(SCRW_DOVI_READ)) && ScrWindow(SCRW_DOVI_READ));
        char title[128] = "";
        GetWindowTextA(ScrWindow(SCRW_DEF), title, sizeof title);
        EXPECT_STREQ(title, c.title);
        if (c.index) {
            EXPECT_EQ(Text("CLS"), "A"); // the stored initial value
        }
        if (c.print) {
            EXPECT_EQ(Text("内容印刷"), "1");
            EXPECT_EQ(Text("NIMSG"), "プリンタ出力 左側:3 上部:4 割合:95％");
        }
        // The dialog, built in code, passes the layout check; narrowed to its old width, the repeat check's
        // text runs past it, and the check names it.
        std::string failures;
        for (const std::string &f : LayoutCheckSlot(DefSlot(), "def"))
            failures += f + "\n";
        EXPECT_EQ(failures, "");
        if (c.mode == 1 && c.readingMode == 2) {
            TestShootWindow(ScrWindow(SCRW_DEF), "..\\def.bmp");
            RECT r;
            GetWindowRect(ScrWindow(SCRW_DEF), &r);
            SetWindowPos(ScrWindow(SCRW_DEF), nullptr, 0, 0, 310, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
            failures.clear();
            for (const std::string &f : LayoutCheckSlot(DefSlot(), "def"))
                failures += f + "\n";
            EXPECT_NE(failures.find("画面を閉じる: right of the client area"), std::string::npos) << failures;
        }
        Command(100);
        EXPECT_LT(DefSlot(), 0);
        EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    }
}

TEST_F(DefTest, TheFirstNumberFromTheButtonAndCancelStoresNothing)
{
    g_reading.readingMode = 2;
    ASSERT_EQ(DefOpen(1), 0);
    CtlPutText(DefSlot(), "CLS", "B");
    Command(113);
    EXPECT_EQ(Text("CNT_CODE"), "0001") << RecorderBoxesText();
    // Typed but cancelled: the initial value and the flags stay as stored.
    CtlPutText(DefSlot(), "内容印刷", "0");
    Command(100);
    EXPECT_EQ(Stored("TESK_IDX", "CLS", "項目名", "初期値"), "A");
    EXPECT_EQ(Stored("TESK_PAP", "0001", "ＯＣＲコード", "内容印刷"), "1");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_F(DefTest, EnterInTheLastInputExecutesShiftEnterDoesNot)
{
    g_reading.readingMode = 2;
    ASSERT_EQ(DefOpen(3), 0);
    CtlPutText(DefSlot(), "CLS", "");
    Command(112); // an empty index value keeps the dialog open
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "“区分”が入力されていません。");
    EXPECT_GE(DefSlot(), 0);
    RecorderClear();
    CtlPutText(DefSlot(), "CLS", "C");
    CtlSetCurrent(CtlIndexInSlot(DefSlot(), "CLS"));
    CtlSetModifiers(1, 0);
    Command(VK_RETURN);
    EXPECT_GE(DefSlot(), 0);
    CtlSetModifiers(0, 0);
    Command(VK_RETURN);
    EXPECT_LT(DefSlot(), 0);
    EXPECT_EQ(Stored("TESK_IDX", "CLS", "項目名", "初期値"), "C");
}

// The verification items of the sheet (all but the last, the verification key) are inputs of the conversion
// dialog under their own label, with their stored values; an empty one keeps the dialog open with its message.
TEST_F(DefTest, VerificationInputsShowTheStoredValuesAndRefuseAnEmptyOne)
{
    Exec("TESK_ORG", "insert into TESK_ORG (\"ＯＣＲコード\",\"ＯＲＧコード\",\"項目名\",\"タイトル\",\"文字数\","
                     "\"初期値\") values ('0001','01','GRADE','学年',2,'3')");
    Exec("TESK_ORG", "insert into TESK_ORG (\"ＯＣＲコード\",\"ＯＲＧコード\",\"項目名\",\"タイトル\",\"文字数\") "
                     "values ('0001','02','PUPIL','生徒番号',6)");
    g_reading.readingMode = 2;
    ASSERT_EQ(DefOpen(2), 0) << RecorderBoxesText();
    EXPECT_TRUE(Has("照合テーブル"));
    EXPECT_TRUE(Has("GRADE"));
    EXPECT_FALSE(Has("PUPIL")); // the verification key is read, not typed
    EXPECT_EQ(Text("GRADE"), "3");
    CtlPutText(DefSlot(), "GRADE", "");
    CtlPutText(DefSlot(), "CNT_CODE", "0001");
    Command(112);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].text, "“学年”が入力されていません。");
    EXPECT_GE(DefSlot(), 0);
    Command(100);
    EXPECT_EQ(Stored("TESK_ORG", "GRADE", "項目名", "初期値"), "3"); // cancelled: the stored value stays
}

// With the answers on a server, the login to the output database is made once the dialog is shown, so that
// [実 行] does not wait for it.
TEST_F(DefTest, ServerLoginMadeWhileTheDialogIsShown)
{
    const char *port = getenv("DB_TEST_PGPORT");
    if (!port || !port[0])
        GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
    int kind = db_getdefkind();
    char server[DB_NAME_SIZE], user[DB_NAME_SIZE], password[DB_NAME_SIZE];
    db_getlogin(server, user, password);
    db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + port).c_str());
    RecorderScriptAnswer(IDYES); // the output database made on a fresh server
    int made = db_connect("", ShtDataDb(), "OUTT", DB_KIND_SERVER);
    ASSERT_GT(made, 0) << RecorderBoxesText();
    db_disconn(made);
    DbPoolCloseAll();
    RecorderClear();

    g_reading.readingMode = 2;
    ASSERT_EQ(DefOpen(1), 0) << RecorderBoxesText();
    Pump(300);
    EXPECT_EQ(DbPoolCount(), 1);
    Command(100);
    DbPoolCloseAll();
    db_setserver(kind, 7, server);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

} // namespace
