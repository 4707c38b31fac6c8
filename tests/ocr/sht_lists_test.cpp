// The sheet's item lists as the reading window drives them: opened by its tool commands, notified to a
// stand-in owner that hands the messages on as the reading window does, closed; on the file databases and
// the server. Writes are read back through tables opened afresh. Screenshots mark_list.bmp and clip.bmp
// are written beside the test's folder.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/design/clip.h"
#include "ocr/design/csv_inp.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/design/sht_lists.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "tests/output/emf_records.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "tests/ocr/sht_fixture.h"
#include "ocr/design/sht_check_list.h"
#include "ocr/design/sht_frames.h"
#include "ocr/design/sht_list_cols.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

// The reading window's owner handling, as it will be wired.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Numbers below WM_USER are system messages whose wparam means something else, so they never
    // reach the lists. For the rest wparam is passed twice: as the number that tells the lists who
    // sent it, such as '6' with SCRM_LISTCHECKED, and as the plain message parameter. A nonzero
    // answer means the message is used up.
    if (message >= WM_USER && ShtListOwnerMessage((int)wparam, message, wparam, lparam))
        return 0;
    return DefWindowProcA(window, message, wparam, lparam);
}

std::string KindName(const testing::TestParamInfo<int> &info)
{
    // gtest appends this to the test name, as in
    // Kinds/ShtListsTest.SpacingStopsWholeAtAFailedWrite/Jet, so it must be unique for each kind
    // and made of ASCII letters, digits or underscores. Any kind that is neither Jet nor Server
    // comes out as "Anywhere".
    return info.param == DB_KIND_JET ? "Jet" : info.param == DB_KIND_SERVER ? "Server" : "Anywhere";
}

// The parameter is the database kind, so each TEST_P below runs once per kind. The helpers that
// write or read back open a table of their own, run and close it, so that a check sees what was
// stored and not what the open list still holds.
class ShtListsTest : public testing::TestWithParam<int>
{
  protected:
    // Stays null when set-up stops before the window is made; TearDown takes that as the sign that
    // the framework was never started.
    HWND main = nullptr;
    TestFixtureFolder fixture;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        ShtOpenFixture(fixture, kind(), "sht_lists_run", "SHTLISTS", "ShtListsTestMain", OwnerProc, main);
        // GTEST_SKIP and the ASSERT macros only return from the function they stand in. Without
        // this check set-up would go on to open tables after the helper had given up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The key item's name, like the data kind and folder, is kept outside the fixture and
        // would carry over from another test, so both set-up and TearDown clear it.
        ShtSetKeyItemName("");
        DropTrigger();
        // The server database outlives a run, so rows of an earlier test may still be there. The
        // section name is not always the table's name: TESK_SMN stands for the table 質問内容, which
        // is why the name is looked up and then quoted for the kind.
        for (const char *section : {"TESK_FLD", "TESK_PAP", "TESK_LST", "TESK_SMN"}) {
            char table[DB_QUOTED_SIZE];
            ASSERT_EQ(DbQuoteIdent(table, sizeof table, kind(), ShtTableOf(section)), 0);
            Exec(section, std::string("delete from ") + table);
        }
        // Some tests expect RecorderBoxesText() to be empty at their end without clearing it
        // themselves, so boxes shown during set-up must not count.
        RecorderClear();
    }
    void TearDown() override
    {
        // Skipped or failed before the window existed: there is no framework to shut down and no
        // list to close.
        if (!main)
            return;
        // Several tests end with their list still open. It is closed while its owner window and
        // the framework still exist, since closing writes back to the tables.
        if (LstSlot() >= 0)
            SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
        // The trigger goes first because dropping it needs the data folder, database name and kind
        // that are reset further down. Those settings are global and would otherwise point the
        // next test at this one's folder.
        DropTrigger();
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
        ShtSetKeyItemName("");
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        OcrResetReadingState();
    }

    void Exec(const char *section, const std::string &sql)
    {
        // A failed open leaves only Exec, not the calling test, which goes on with the statement
        // not run. The recorded boxes are added to the failure text because the database layer
        // reports its reasons there.
        int t = ShtOpenTable(section, "");
        ASSERT_GT(t, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(t, sql.c_str()), 0) << sql << RecorderBoxesText();
        db_close(t);
    }
    // Inserts and updates of TESK_FLD that fail for the item of that name: a write failing in a run.
    void AddTrigger(const char *name)
    {
        // On the server the name goes between quotes as it is, so it must not hold an apostrophe.
        // Rows that should carry the name have to be stored before the trigger is made, as their
        // own insert or update would fail too.
        std::string n = name;
        // PostgreSQL lets one trigger cover both events but needs a function for it. "Create or
        // replace" matters because DropTrigger removes only the trigger; the function stays in the
        // database and is met again by the next run.
        if (kind() == DB_KIND_SERVER) {
            Exec("TESK_FLD", "create or replace function boom() returns trigger as $$ begin if new.\"領域名\"='" + n +
                                 "' then raise exception 'boom'; end if; return new; end $$ language plpgsql");
            Exec("TESK_FLD", "create trigger boom before insert or update on tesk_fld for each row execute "
                             "function boom()");
            return;
        }
        // Here a trigger covers a single event, so two are made. raise(abort) undoes only the
        // failing statement and leaves earlier ones of the same transaction standing, so taking
        // those back is up to the code under test.
        for (const char *event : {"insert", "update"})
            Exec("TESK_FLD", std::string("create trigger boom_") + event + " before " + event +
                                 " on TESK_FLD when new.\"領域名\"=" + TestShellWord(n) +
                                 " begin select raise(abort, 'boom'); end");
    }
    void DropTrigger()
    {
        // May be called with no trigger in place: "if exists" makes that harmless, and results are
        // dropped on purpose. The two file-database calls are joined with + so that both run
        // whatever the first returns.
        int t = ShtOpenTable("TESK_FLD", "");
        if (t < 0)
            return;
        if (kind() == DB_KIND_SERVER)
            (void)db_exec(t, "drop trigger if exists boom on tesk_fld");
        else
            (void)(db_exec(t, "drop trigger if exists boom_insert") + db_exec(t, "drop trigger if exists boom_update"));
        db_close(t);
    }
    // A TESK_FLD row: page, code, name, then more columns and their SQL literals.
    void Item(const char *page, const char *code, const char *name, const std::string &columns = "",
              const std::string &values = "")
    {
        // Columns and values must be given together and match in number. Page and code are quoted
        // here, but the name is only put between quotes, so a caller doubles an apostrophe:
        // "O''Key" is stored as O'Key.
        Exec("TESK_FLD", std::string("insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\"") +
                             (columns.empty() ? "" : "," + columns) + ") values (" + TestShellWord(page) + "," +
                             TestShellWord(code) + ",'" + name + "'" + (values.empty() ? "" : "," + values) + ")");
    }
    void Check(const char *code, const char *name, int y, int threshold = 10)
    {
        // A row of the kind the mark list shows: 編集 is 'ﾁｪｯｸ' and the threshold is not -1. Title
        // and line length are set to empty and 0 rather than left null.
        Item("0001", code, name, "\"編集\",\"Ｙ座標\",\"しきい値\",\"タイトル\",\"行文字数\"",
             "'ﾁｪｯｸ'," + std::to_string(y) + "," + std::to_string(threshold) + ",'',0");
    }
    // "code:name" of a page's rows of TESK_FLD, read through a table of its own.
    std::string Page(const char *page, const char *column = "領域名")
    {
        // Walks the whole table in page and code order and keeps the rows of the page, so the
        // result also proves the numbering. Each entry ends in a space, as in "0001:A 0002:D ". A
        // table that will not open gives "", the same as a page without rows.
        int t = ShtOpenTable("TESK_FLD", "");
        std::string all;
        for (int rc = t > 0 ? db_toppos(t, "\"ＯＣＲコード\",\"領域コード\"") : -1; rc == 0; rc = db_nread(t))
            if (std::string(db_getstr(t, "ＯＣＲコード")) == page)
                all += std::string(db_getstr(t, "領域コード")) + ":" + db_tostr(t, column) + " ";
        if (t > 0)
            db_close(t);
        return all;
    }
    std::string Pap(const char *column)
    {
        int t = ShtOpenTable("TESK_PAP", "");
        std::string value = "<none>";
        if (t > 0 && db_search(t, "0001", "ＯＣＲコード") == 0)
            value = db_tostr(t, column);
        if (t > 0)
            db_close(t);
        return value;
    }
    // The codes the open list shows, top to bottom.
    std::string Shown(const char *column = "領域コード")
    {
        // The list's controls are named by column and two-digit row, counted from 1: 領域コード01,
        // 領域コード02 and so on. Rows left blank below the last item are skipped, so only filled ones
        // are returned.
        std::string all;
        for (int n = 1; n <= LstRows(); n++) {
            char name[64], text[CTL_VALUE_SIZE] = "";
            snprintf(name, sizeof name, "%s%02d", column, n);
            CtlGetText(LstSlot(), name, text, sizeof text);
            if (text[0])
                all += std::string(text) + " ";
        }
        return all;
    }
    // "code:name:area code:column" of TESK_LST, read through a table of its own.
    std::string Lst(const char *column = "しきい値")
    {
        // An area code is present only in rows copied from a page's check field. Imported rows
        // leave it empty: "002:Q2::16 " has a name but no area, and "003:::10 " has neither.
        int t = ShtOpenTable("TESK_LST", "");
        std::string all;
        for (int rc = t > 0 ? db_toppos(t, "\"一覧コード\"") : -1; rc == 0; rc = db_nread(t))
            all += std::string(db_getstr(t, "一覧コード")) + ":" + db_getstr(t, "領域名") + ":" +
                   db_getstr(t, "領域コード") + ":" + db_tostr(t, column) + " ";
        if (t > 0)
            db_close(t);
        return all;
    }
    // The CsvInp window over the check-field list: the file named, 実行, the question answered yes.
    void Import(const char *file, int append = 0)
    {
        // The answers are queued in the order the questions come, before the command is sent,
        // because SendMessageA returns only after the import has run. A refused import leaves the
        // window open; command 100 then closes it so that the next call can open it again.
        ASSERT_EQ(CsvInpOpen(0, 0, 0), 0) << RecorderBoxesText();
        HWND window = ScrWindow(SCRW_CSVINP);
        int slot = ScrSlotOfWindow(window);
        FldSetTextOn(slot, "TXTFILE", file);
        ScrSetCurrentSlot(slot);
        RecorderScriptAnswer(IDYES);
        if (append)
            RecorderScriptAnswer(append); // asked only when the list has rows
        SendMessageA(window, SCRM_COMMAND, 112, 0);
        if (ScrSlotOfWindow(window) >= 0)
            SendMessageA(window, SCRM_COMMAND, 100, 0);
    }
    void CloseList() { SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0); }
    // A tool command of the list, as a button press gives it.
    void Press(int code)
    {
        // The slot and the key are set before the command because a real press would have set
        // them. The message is sent, not posted, so the boxes and the tables can be checked as
        // soon as this returns.
        ScrSetCurrentSlot(LstSlot());
        ScrSetLastKey(code);
        SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, code, 0);
    }
};

// ---- The list editors ----

TEST_P(ShtListsTest, EachListShowsItsItemsOfTheShownPage)
{
    // Each row is there to be let in by one list and kept out by others: 0003 differs from 0002
    // only in its threshold of -1, T001 and T002 only in their size, and 裏面 lies on the other
    // page. The $$$$ row shows in both lists opened with command 123.
    Item("0001", "$$$$", "ＩＤ");
    Item("0001", "0001", "氏名", "\"編集\",\"しきい値\"", "'左詰',0");
    Item("0001", "0002", "性別", "\"編集\",\"しきい値\"", "'ﾁｪｯｸ',10");
    Item("0001", "0003", "未読", "\"編集\",\"しきい値\"", "'ﾁｪｯｸ',-1");
    Item("0001", "T001", "", "\"横幅\",\"高さ\",\"重ね文字\"", "0,0,'説明'");
    Item("0001", "T002", "", "\"横幅\",\"高さ\"", "40,20");
    Item("0002", "0001", "裏面", "\"編集\",\"しきい値\"", "'ﾁｪｯｸ',10");
    Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"縦間隔\",\"テーブル\") values "
                     "('0001','アンケート',2,'回答')");
    struct {
        int command, row, editing;
        std::string shown;
        int kind;
    } cases[] = {
        {123, 1, 1, "$$$$ 0001 0002 0003 ", 1}, // read items with the key row
        {123, 2, 1, "$$$$ T001 T002 ", 2},
        {134, 1, 0, "0002 ", 3}, // never しきい値 -1
        {134, 3, 0, "T001 ", 4}, // messages have no size
        {134, 4, 0, "T002 ", 6}, // frames have one
    };
    // Each round closes its list, which the next one relies on: only one list is open at a time,
    // and LstSlot() below 0 is how its absence is seen.
    for (auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(ShtListCommand(c.command, c.row, c.editing), 1);
        ASSERT_GE(LstSlot(), 0) << RecorderBoxesText();
        EXPECT_EQ(ShtListKind(), c.kind);
        EXPECT_EQ(Shown(), c.shown) << RecorderBoxesText();
        if (c.kind == 1) {
            char name[64] = "";
            CtlGetText(LstSlot(), "ＯＣＲ用紙名", name, sizeof name);
            EXPECT_STREQ(name, "アンケート"); // the header filled when the list opened
        }
        CloseList();
        EXPECT_LT(LstSlot(), 0);
    }
    // Commands of the other state are not the lists'.
    EXPECT_EQ(ShtListCommand(123, 1, 0), 0);
    EXPECT_EQ(ShtListCommand(135, 0, 0), 0);
    EXPECT_EQ(ShtListCommand(999, 1, 1), 0);
}

TEST_P(ShtListsTest, TheMarkListStoresItsHeaderAndSpacesTheQuestions)
{
    Exec("TESK_PAP",
         "insert into TESK_PAP (\"ＯＣＲコード\",\"データベースＪ\",\"テーブル\",\"印字カラー\",\"縦間隔\") "
         "values ('0001','C:\\data\\old.mdb','古い',2,2)");
    // The Y values are out of order with the codes on purpose: 0003 lies below 0001 and 0004 above
    // it, so the result shows that questions are spaced in code order and not by where they were.
    Check("0001", "質問1", 100);
    Check("0002", "性別", 40);
    Check("0003", "質問2", 300);
    Check("0004", "質問3", 10);
    ShtSetGuideSpacing(1, 2);
    ASSERT_EQ(ShtListCommand(134, 1, 0), 1);
    ASSERT_GE(LstSlot(), 0) << RecorderBoxesText();
    char text[128] = "";
    CtlGetText(LstSlot(), "データベース", text, sizeof text);
    EXPECT_STREQ(text, "C:\\data\\old.mdb");
    EXPECT_EQ(FldGetInt("ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ"), 2); // 赤
    if (kind() == DB_KIND_JET)
        TestShootWindow(ScrWindow(SCRW_LST), "..\\mark_list.bmp");

    // 行間設定: 8 x 縦間隔 from the first "質問" row; other rows keep theirs.
    RecorderScriptAnswer(IDYES);
    // With a spacing of 2 the step is 16: 0001 stays at 100, 0003 becomes 116 and 0004 becomes
    // 132. 性別 does not begin with "質問", so it stays at 40 and takes up no step.
    EXPECT_EQ(ShtAdjustQuestionY(LstTableByKey('6')), 0) << RecorderBoxesText();
    EXPECT_EQ(Page("0001", "Ｙ座標"), "0001:100 0002:40 0003:116 0004:132 ");
    RecorderScriptAnswer(IDNO);
    EXPECT_EQ(ShtAdjustQuestionY(LstTableByKey('6')), -1);

    // A table name that would change the SQL built from it is refused and nothing is stored.
    FldSetTextOn(LstSlot(), "テーブル", "回答\"; drop");
    CloseList();
    EXPECT_GE(LstSlot(), 0) << "the close is refused";
    EXPECT_EQ(Pap("テーブル"), "古い");
    // The same list is used again after the refusal, now with a table name that passes. Closing is
    // what stores the header, so nothing reaches TESK_PAP before CloseList.
    FldSetTextOn(LstSlot(), "データベース", "C:\\data\\new.mdb");
    FldSetTextOn(LstSlot(), "テーブル", "回答");
    FldSetIntOn(LstSlot(), "ﾄﾞﾛｯﾌﾟｱｳﾄｶﾗｰ", 3); // 青
    RecorderClear();
    CloseList();
    EXPECT_LT(LstSlot(), 0) << RecorderBoxesText();
    EXPECT_EQ(Pap("データベースＪ"), "C:\\data\\new.mdb");
    EXPECT_EQ(Pap("テーブル"), "回答");
    // The drop-down's number is not the stored one: 3 is stored as 4, although the stored 2 was
    // shown as 2 above.
    EXPECT_EQ(Pap("印字カラー"), "4");
    // The stored path is also split for the reading state: C:\data\new.mdb gives the folder
    // without a closing backslash and the name without its extension.
    EXPECT_STREQ(g_reading.outputDb, "new");
    EXPECT_STREQ(g_reading.outputFolder, "C:\\data");
}

TEST_P(ShtListsTest, SpacingStopsWholeAtAFailedWrite)
{
    // Without the failure the rows would become 100, 116, 132 and 148. The trigger hits 0003,
    // after 0002 has had its turn, so the 5 still found in 0002 shows that the finished write was
    // taken back as well.
    Check("0001", "質問1", 100);
    Check("0002", "質問2", 5);
    Check("0003", "質問BOOM", 7);
    Check("0004", "質問4", 9);
    AddTrigger("質問BOOM");
    ShtSetGuideSpacing(1, 2);
    ASSERT_EQ(ShtListCommand(134, 1, 0), 1);
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(ShtAdjustQuestionY(LstTableByKey('6')), -1);
    // The box names the code of the row that could not be written.
    EXPECT_NE(RecorderBoxesText().find("“0003”"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Page("0001", "Ｙ座標"), "0001:100 0002:5 0003:7 0004:9 ");
}

TEST_P(ShtListsTest, TheQuestionListStartsEmptyAndWritesTheTitlesBack)
{
    Exec("TESK_SMN", "insert into \"質問内容\" (\"質問コード\",\"項目名\") values ('0009','残り')");
    // The three rows cover a title with a break and its length, a filled title without a length,
    // and a field with threshold -1 that must neither be listed nor written back.
    Item("0001", "0001", "Q1", "\"編集\",\"しきい値\",\"タイトル\",\"行文字数\"", "'ﾁｪｯｸ',10,'あいう|えお',3");
    Item("0001", "0002", "Q2", "\"編集\",\"しきい値\",\"タイトル\",\"行文字数\"", "'ﾁｪｯｸ',10,'かき・・',0");
    Item("0001", "0003", "Q3", "\"編集\",\"しきい値\",\"タイトル\"", "'ﾁｪｯｸ',-1,'読まない'");
    ASSERT_EQ(ShtListCommand(134, 2, 0), 1);
    ASSERT_GE(LstSlot(), 0) << RecorderBoxesText();
    EXPECT_EQ(ShtListKind(), 5);
    // The old row is gone; the break mark is not exported; a missing line length comes from the filled title
    // in characters.
    int t = ShtOpenTable("TESK_SMN", "");
    std::string rows;
    for (int rc = db_toppos(t, "\"質問コード\""); rc == 0; rc = db_nread(t))
        rows += std::string(db_getstr(t, "質問コード")) + ":" + db_getstr(t, "項目名") + ":" +
                db_getstr(t, "質問内容") + ":" + db_tostr(t, "行文字数") + " ";
    db_close(t);
    EXPECT_EQ(rows, "0001:Q1:あいうえお:3 0002:Q2:かき・・:4 ");
    // Changes the list's table behind the open list; CloseList then writes it to the page. At a
    // length of 4 the seven characters break after the fourth, giving さしすせ|そたち. The untouched 0001
    // is broken again at 3 and so gets back the title it began with. Q3 was never in the list and
    // keeps its own.
    Exec("TESK_SMN", "update \"質問内容\" set \"質問内容\"='さしすせそたち' where \"質問コード\"='0002'");
    CloseList();
    EXPECT_EQ(Page("0001", "タイトル"), "0001:あいう|えお 0002:さしすせ|そたち 0003:読まない ");
    EXPECT_EQ(Page("0001", "行文字数"), "0001:3 0002:4 0003:0 ");
}

TEST_P(ShtListsTest, ReferenceNamesAreCheckedWhenTyped)
{
    Item("0001", "0001", "氏名");
    ASSERT_EQ(ShtListCommand(123, 1, 1), 1);
    ASSERT_GE(LstSlot(), 0);
    struct {
        const char *value;
        bool refused;
    } cases[] = {{"顧客マスタ", false}, {"T'; drop table x", true}, {"名 前", true}, {"", false}};
    // The check is asked for as the list does it, by a message to its owner, and the verdict is
    // read from LstEditRefused(). The answers are cleared before each message so that one refusal
    // does not carry over to the next value. An empty name is accepted.
    for (auto &c : cases) {
        SCOPED_TRACE(c.value);
        RecorderClear();
        FldSetFocus("参照テーブル01");
        FldSetText("参照テーブル01", c.value);
        LstClearRowAnswers();
        SendMessageA(main, SCRM_LISTCHECKED, '6', 0);
        EXPECT_EQ(LstEditRefused() != 0, c.refused) << RecorderBoxesText();
    }
}

// ---- The move to the other page ----

TEST_P(ShtListsTest, MarkedItemsMoveToTheOtherPageInOneStep)
{
    for (const char *page : {"0001", "0002"})
        Exec("TESK_PAP", std::string("insert into TESK_PAP (\"ＯＣＲコード\") values ('") + page + "')");
    Item("0001", "0001", "A");
    Item("0001", "0002", "B", "\"タイトル\"", "'びー'");
    Item("0001", "0003", "C");
    Item("0001", "0004", "D", "\"表面裏面\"", "1"); // stale mark of an earlier list: cleared when the list opens
    Item("0001", "0005", "O''Key");
    Item("0002", "0001", "X");
    Item("0002", "0002", "Y", "\"表面裏面\"", "1"); // a stale mark of the other page stays out of the move
    Item("0002", "0003", "Z");
    // The name holds an apostrophe, so any statement built from it without quoting would fail. It
    // matches row 0005, which must stay on its page and out of the list.
    ShtSetKeyItemName("O'Key");
    ASSERT_EQ(ShtListCommand(121, 1, 1), 1);
    ASSERT_GE(LstSlot(), 0) << RecorderBoxesText();
    EXPECT_EQ(Shown(), "0001 0002 0003 0004 ") << "the key item is never listed";

    // Nothing marked: told, nothing moves.
    LstMarkChanged();
    RecorderClear();
    Press(21);
    EXPECT_NE(RecorderBoxesText().find("移動する項目が設定されていません"), std::string::npos);

    // A write failing in the middle leaves both pages as they were.
    Exec("TESK_FLD", "update TESK_FLD set \"表面裏面\"=1 where \"ＯＣＲコード\"='0001' and \"領域コード\" in "
                     "('0002','0003')");
    // The rename comes before AddTrigger, since the trigger would refuse this very update.
    Exec("TESK_FLD", "update TESK_FLD set \"領域名\"='BOOM' where \"ＯＣＲコード\"='0001' and \"領域コード\"='0003'");
    AddTrigger("BOOM");
    // Taken after the rename and compared after the failed move: equal strings mean that no row
    // was copied, removed or renumbered on either page.
    std::string front = Page("0001"), back = Page("0002");
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    Press(21);
    EXPECT_NE(RecorderBoxesText().find("移動前の状態のまま"), std::string::npos) << RecorderBoxesText();
    EXPECT_GE(LstSlot(), 0);
    EXPECT_EQ(Page("0001"), front);
    EXPECT_EQ(Page("0002"), back);

    DropTrigger();
    // Only the name is put back. The marks on 0002 and 0003 are not set again, so the move that
    // follows also proves that the failed one left them in place.
    Exec("TESK_FLD", "update TESK_FLD set \"領域名\"='C' where \"ＯＣＲコード\"='0001' and \"領域コード\"='0003'");
    LstMarkChanged();
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    Press(21);
    EXPECT_NE(RecorderBoxesText().find("「裏面」に移動します"), std::string::npos) << RecorderBoxesText();
    MSG msg;
    // Press sends its command directly, but anything posted in the course of it waits in the
    // queue. It is dispatched here, before the list is expected to be gone.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_LT(LstSlot(), 0) << "the list closes after the move";
    // B and C leave 0002 and 0003, so D closes up from 0004 to 0002 and the key item from 0005 to
    // 0003. On the other page they follow the last code, 0003, in their old order as 0004 and
    // 0005. The moved rows arrive with their mark cleared, while Y keeps its stale 1.
    EXPECT_EQ(Page("0001"), "0001:A 0002:D 0003:O'Key ");
    EXPECT_EQ(Page("0002"), "0001:X 0002:Y 0003:Z 0004:B 0005:C ");
    EXPECT_EQ(Page("0002", "タイトル"), "0001: 0002: 0003: 0004:びー 0005: ");
    EXPECT_EQ(Page("0002", "表面裏面"), "0001:0 0002:1 0003:0 0004:0 0005:0 ");
}

TEST_P(ShtListsTest, AFullTargetFamilyIsRefusedBeforeCopying)
{
    // Numbering goes on from the highest code and not into gaps: 0001 to 0997 are free on the
    // other page, yet after 0999 there is no code left, so even one item is refused. The mark is
    // set after the list opens because opening clears it.
    Item("0001", "0001", "A", "\"表面裏面\"", "0");
    Item("0002", "0998", "Y");
    Item("0002", "0999", "Z");
    ASSERT_EQ(ShtListCommand(121, 1, 1), 1);
    Exec("TESK_FLD", "update TESK_FLD set \"表面裏面\"=1 where \"ＯＣＲコード\"='0001'");
    LstMarkChanged();
    RecorderClear();
    EXPECT_EQ(ShtMoveFieldsToOtherSide(LstTableByKey(':'), 1), -1);
    EXPECT_NE(RecorderBoxesText().find("999"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Page("0001"), "0001:A ");
    EXPECT_EQ(Page("0002"), "0998:Y 0999:Z ");
}

// A page longer than the list pages through: every marked item moves, none is lost.
TEST_P(ShtListsTest, EveryMarkedItemOfALongPageMoves)
{
    std::string sql = "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"編集\",\"Ｙ座標\","
                      "\"表面裏面\") values ";
    for (int i = 1; i <= 500; i++) {
        char row[96];
        // Y is ten times the row number, which lets the update below pick rows by arithmetic. The
        // first row goes without the leading comma, as all 500 are inserted by one statement.
        snprintf(row, sizeof row, "%s('0001','%04d','R%03d','左詰',%d,0)", i > 1 ? "," : "", i, i, i * 10);
        sql += row;
    }
    Exec("TESK_FLD", sql);
    ASSERT_EQ(ShtListCommand(121, 1, 1), 1);
    // Four in five ticked after the list opened (the list pages through far fewer rows).
    Exec("TESK_FLD", "update TESK_FLD set \"表面裏面\"=1 where \"ＯＣＲコード\"='0001' and \"Ｙ座標\" % 50 <> 0");
    LstMarkChanged();
    EXPECT_EQ(ShtMoveFieldsToOtherSide(LstTableByKey(':'), 1), 0) << RecorderBoxesText();
    std::string front = Page("0001"), back = Page("0002");
    // Y % 50 is 0 for each fifth row, so 100 rows stay and 400 move. Both pages are numbered
    // without gaps: R005 becomes 0001 on the first, and the last one moved, R499, becomes 0400 on
    // the second.
    EXPECT_EQ(std::count(front.begin(), front.end(), ':'), 100);
    EXPECT_EQ(std::count(back.begin(), back.end(), ':'), 400);
    EXPECT_EQ(front.substr(0, 20), "0001:R005 0002:R010 ");
    EXPECT_EQ(back.substr(0, 20), "0001:R001 0002:R002 ");
    EXPECT_NE(back.find("0400:R499 "), std::string::npos);
}

// ---- The printed field list ----

// The field list printed on a metafile standing in for the printer: its pages and its records.
static std::vector<EmfRecord> PrintFieldList(int &pages)
{
    // ShtPrepareFieldPrint() must have been called, as it opens the table that is printed. The
    // report state and the call counters start fresh so that the endPage count is this run's
    // alone. The printer source is put back before the metafile is closed, so nothing can draw on
    // it afterwards.
    g_rpt = RptWriter();
    g_rpt.fontSize = 5;
    g_out.abortState = -1;
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
    g_outDocCalls = OutDocCalls();
    // As the print settings report to the reading window.
    EXPECT_EQ(ShtListOwnerMessage(3, SCRM_PRINT, 3, 0), 1);
    pages = g_outDocCalls.endPage;
    OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
    return EmfClose(emf);
}

TEST_P(ShtListsTest, TheFieldListPrintsPagesOfItsLines)
{
    Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\") values ('0001','調査票')");
    // With 20 lines to a page, 25 items give one full page and one with 5. Only items 3 and 4 have
    // a repeat count other than 0: -1, which prints as a dash, and 2.
    for (int i = 1; i <= 25; i++) {
        char code[8], name[16];
        snprintf(code, sizeof code, "%04d", i);
        snprintf(name, sizeof name, "項目%02d", i);
        Item(i <= 20 ? "0001" : "0002", code, name, "\"配列個数\",\"有効文字種\"",
             i == 3   ? "-1,'100'"
             : i == 4 ? "2,'100'"
                      : "0,'100'");
    }
    StrCopy(g_prn.sno, sizeof g_prn.sno, "0001");
    StrCopy(g_prn.eno, sizeof g_prn.eno, "0999");
    StrCopy(g_prn.prfield, sizeof g_prn.prfield, "00");
    g_prn.line = 20;
    ASSERT_EQ(ShtPrepareFieldPrint(), 0);
    int pages = 0;
    std::vector<EmfRecord> records = PrintFieldList(pages);
    EXPECT_EQ(ShtListOwnerMessage(3, SCRM_PRINTCLOSED, 3, 0), 1);
    EXPECT_EQ(ShtPrintFieldListPage(OUT_PRINTER), -1) << "the table closed with the settings";
    EXPECT_EQ(pages, 2);
    // A code is printed with a leading space, so " 0001" is a text of 5 characters starting " 00".
    // All 25 codes fit that pattern. The heading must appear once on each page.
    int codes = 0, dashes = 0, headings = 0;
    for (auto &r : records) {
        codes += r.text.size() == 5 && r.text.compare(0, 3, " 00") == 0 ? 1 : 0;
        dashes += r.text.find("－") != std::string::npos ? 1 : 0;
        headings += r.text.find("【調査票】") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(codes, 25);
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(dashes, 1) << "a repeat count of -1, and none for 0";
    // The second page's 15 empty rows draw the frames of full ones: two full pages of lines.
    size_t twoPages = EmfLines(records).size();
    // Leaves the 20 items of page 0001, exactly one full page to measure against. Were the empty
    // rows left without frames, the first run would have fewer than twice its lines.
    Exec("TESK_FLD", "delete from TESK_FLD where \"ＯＣＲコード\"='0002'");
    ASSERT_EQ(ShtPrepareFieldPrint(), 0);
    records = PrintFieldList(pages);
    ShtEndFieldPrint();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(EmfLines(records).size(), 0u);
    EXPECT_EQ(twoPages, 2 * EmfLines(records).size());
    EXPECT_EQ(RecorderBoxesText(), "");

    // Once to the PDF printer, rendered: both pages carry ink.
    if (kind() != DB_KIND_JET)
        return;
    // The delete above left one page's worth; a 21st item brings the second page back.
    Exec("TESK_FLD", "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\") values ('0002','0021','裏')");
    std::string build = BUILD_DIR_UNIX, folderFile = build + "/lists_printer_folder.txt";
    ASSERT_TRUE(
        TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(folderFile), build));
    std::string folder = TestTrimmed(TestReadFile(TestHostPath(folderFile)));
    ASSERT_FALSE(folder.empty());
    // The folder may hold PDFs of earlier runs. The new one is found as the file missing from this
    // set, so it must be read before printing.
    std::set<std::string> before = TestPdfFiles(folder);
    ASSERT_EQ(ShtPrepareFieldPrint(), 0);
    g_rpt = RptWriter();
    g_rpt.fontSize = 5;
    g_out.abortState = -1;
    g_out.paper = 2;
    g_out.orientation = 2;
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    EXPECT_EQ(ShtPrintFieldListPage(OUT_PRINTER), 0) << RecorderBoxesText();
    OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
    ShtEndFieldPrint();
    std::string pdf = TestWaitNewPdf(folder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;
    // Read back: two pages, each rendered with ink on it.
    std::string info = build + "/field_list_info.txt";
    std::string rendered = TestShellWord(build + "/field_list");
    // Old page images are removed first, or the loop would count them too. Each page is rendered
    // in black and white at 30 dpi. Skipping 11 bytes drops the header, "P4" and two sizes of
    // three digits. In this format a set bit is black, so the count of non-zero bytes is 0 just
    // for a blank page.
    ASSERT_TRUE(TestRunHost("rm -f " + rendered + "-*.pbm; pdfinfo " + TestShellWord(pdf) + " | grep Pages > " +
                                TestShellWord(info) + "; pdftoppm -r 30 -mono " + TestShellWord(pdf) + " " + rendered +
                                "; for f in " + rendered +
                                "-*.pbm; do tail -c +12 \"$f\" | tr -d '\\000' | wc -c; done >> " + TestShellWord(info),
                            build));
    std::string text = TestReadFile(TestHostPath(info));
    EXPECT_EQ(text.substr(0, text.find('\n')), "Pages:           2") << text;
    EXPECT_EQ(text.find("\n0\n"), std::string::npos) << "a blank page\n" << text;
}

// ---- The check-field list and the question file ----

TEST_P(ShtListsTest, TheCheckListCopiesThePagesCheckFields)
{
    Exec("TESK_LST", "insert into TESK_LST (\"一覧コード\",\"領域名\") values ('050','残り')");
    // A threshold of 0 becomes 10 in the copy, while the 30 of 年代 is kept. 氏名 is no check field
    // and 裏 is on the other page, so the copies are numbered 001 and 002 with their area codes
    // 0001 and 0003. The row 050 stored beforehand must be gone.
    Item("0001", "0001", "性別", "\"編集\",\"しきい値\",\"重ね文字\",\"少数部桁数\"", "'ﾁｪｯｸ',0,'男,女',1");
    Item("0001", "0002", "氏名", "\"編集\"", "'左詰'");
    Item("0001", "0003", "年代", "\"編集\",\"しきい値\",\"重ね文字２\"", "'ﾁｪｯｸ',30,'続き'");
    Item("0002", "0001", "裏", "\"編集\"", "'ﾁｪｯｸ'");
    ASSERT_EQ(ShtListCommand(134, 0, 1), 1);
    ASSERT_EQ(LstTableByKey('9') > 0, true) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxesText().find("255バイトまで"), std::string::npos);
    EXPECT_EQ(Lst(), "001:性別:0001:10 002:年代:0003:30 ");
    CloseList();

    // A file dropped on the sheet window: the list opened afresh and the file imported after its rows.
    ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\drop.csv", "好きな色,\"赤,青\"\r\n"));
    RecorderScriptAnswer(IDYES); // adding after the page's rows
    // The dropped line has two fields, a question and its choices, so its row has no name and no
    // area code. It is numbered after the two copied rows.
    EXPECT_EQ(ShtOpenCheckListWithCsv((fixture.Path() + "\\drop.csv").c_str()), 0) << RecorderBoxesText();
    EXPECT_EQ(Lst(), "001:性別:0001:10 002:年代:0003:30 003:::10 ");
}

// One file and what its import must lead to. The rows are compared with Lst("Ｂサイズ"), so an empty
// text means that a refused file stored nothing at all.
struct ImportCase {
    const char *what, *content;
    const char *message; // part of the message shown, "" none
    const char *rows;    // TESK_LST afterwards
};

TEST_P(ShtListsTest, QuestionFilesAreImportedWholeOrRefused)
{
    Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\") values ('0001')");
    ASSERT_EQ(ShtOpenCheckList(), 0) << RecorderBoxesText();
    std::string many, tooMany;
    // Collects 1 to 120 in one text and 121 to 1200 in the other; joining them afterwards gives
    // the full file in order, well past the 999 codes available.
    for (int i = 1; i <= 1200; i++)
        (i <= 120 ? many : tooMany) += "質問" + std::to_string(i) + ",\"A,B\"\r\n";
    tooMany = many + tooMany;
    // One byte over the limit of 30 for a name. The next text puts its over-long line second, so
    // that the line number in the message is checked too.
    std::string longName = std::string(31, 'N') + ",質問,\"A\"\r\n";
    std::string longLine = "Q1,質問,\"A\"\r\nQ2," + std::string(1100, 'x') + ",\"A\"\r\n";
    std::string expected120;
    for (int i = 1; i <= 120; i++) {
        char code[8];
        snprintf(code, sizeof code, "%03d", i);
        expected120 += std::string(code) + ":" + ":" + ":10 ";
    }
    const ImportCase cases[] = {
        {"a short line", "Q1,色,\"赤,青\"\r\nQ2,果物,\"A,B\"\r\n年齢,\"A,B\"\r\n",
         "矛盾する行が存在します。行番号3\n年齢,\"A,B\"", ""},
        {"four fields on every line", "a,b,c,d\r\ne,f,g,h\r\n", "矛盾する行が存在します。行番号1\na,b,c,d", ""},
        {"a fourth, empty field", "Q1,色,\"赤,青\"\r\nQ2,果物,\"A,B\",\r\n",
         "矛盾する行が存在します。行番号2\nQ2,果物,\"A,B\",", ""},
        {"an empty file", "", "データがありません", ""},
        {"UTF-8", "\xE8\xB3\xAA\xE5\x95\x8F,\"A,B\"\r\n", "シフトJIS", ""},
        {"one field", "質問だけ\r\n", "区切られていません", ""},
        {"an over-long name", longName.c_str(), "の桁数が30を越えました。", ""},
        {"an over-long line", longLine.c_str(), "2行目が1023バイトを越えています", ""},
        {"past 999", tooMany.c_str(), "999件まで", ""},
        {"gaps of the choices", "Q1,色,\"赤,青\"\r\n\r\nQ2,果物,\"AAA,B\"\n", "", "001:Q1::10 002:Q2::16 "},
    };
    // The order counts: the refused files come first, each expected to leave the list empty, and
    // the last one stores the two rows that the appending below builds on. A file must keep to one
    // form, name, question and choices or just question and choices; the line that departs from it
    // is the one reported.
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\q.csv", c.content));
        RecorderClear();
        Import("q.csv");
        std::string boxes = RecorderBoxesText();
        if (c.message[0]) {
            EXPECT_NE(boxes.find(c.message), std::string::npos) << boxes;
        }
        EXPECT_EQ(Lst("Ｂサイズ"), c.rows) << boxes;
    }
    // Appending after the last code; then "初 期 化".
    ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\q.csv", many));
    RecorderClear();
    // The 120 questions follow 002, so they run from 003 to 122, the count that the delete
    // question must then name.
    Import("q.csv", IDYES); // yes to adding after "002"
    EXPECT_NE(RecorderBoxesText().find("“003”"), std::string::npos) << RecorderBoxesText();
    std::string rows = Lst("Ｂサイズ");
    EXPECT_EQ(rows.substr(0, 30), "001:Q1::10 002:Q2::16 003:::10");
    EXPECT_NE(rows.find("122:::10 "), std::string::npos);
    RecorderScriptAnswer(IDNO);
    // Declining and an already empty list both return -1; they differ in the box that is shown.
    EXPECT_EQ(ShtDeleteAllQuestions(), -1);
    EXPECT_NE(RecorderBoxesText().find("122件の質問"), std::string::npos);
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(ShtDeleteAllQuestions(), 0);
    EXPECT_EQ(Lst(), "");
    RecorderClear();
    EXPECT_EQ(ShtDeleteAllQuestions(), -1);
    EXPECT_NE(RecorderBoxesText().find("削除する質問は登録されていません。"), std::string::npos);
    // Into the empty list: numbered from "001" in file order.
    Import("q.csv");
    EXPECT_EQ(Lst("Ｂサイズ"), expected120);
}

// ---- The clipboard window ----

TEST_P(ShtListsTest, ClipboardLinesBecomeTheCheckFieldsTitles)
{
    // Q1 to Q5 are on page 0001 and Q6 to Q8 on 0002 with the codes 0001 to 0003. Only Q1 has a
    // line length, 2; the 0 of the others means that their titles are not broken.
    for (int i = 1; i <= 8; i++) {
        char code[8];
        snprintf(code, sizeof code, "%04d", i <= 5 ? i : i - 5);
        Item(i <= 5 ? "0001" : "0002", code, ("Q" + std::to_string(i)).c_str(),
             "\"編集\",\"しきい値\",\"タイトル\",\"行文字数\"", std::string("'ﾁｪｯｸ',10,'旧',") + (i == 1 ? "2" : "0"));
    }
    Item("0001", "0009", "読まない", "\"編集\",\"しきい値\",\"タイトル\"", "'ﾁｪｯｸ',-1,'旧'");
    // An empty clipboard: the notice in the first line and no paste.
    ASSERT_TRUE(SetClipboardText(""));
    ASSERT_EQ(ShtListCommand(134, 5, 0), 1);
    HWND clip = ScrWindow(SCRW_CLIP);
    ASSERT_GE(ScrSlotOfWindow(clip), 0) << RecorderBoxesText();
    char line[128] = "";
    CtlGetText(ScrSlotOfWindow(clip), "DATA01", line, sizeof line);
    EXPECT_STREQ(line, "クリップボードにデータはコピーされていません。");
    // Command 100 closes the window without storing, so each title is still 旧.
    SendMessageA(clip, SCRM_COMMAND, 100, 0);
    EXPECT_LT(ScrSlotOfWindow(clip), 0);
    EXPECT_EQ(Page("0001", "タイトル"), "0001:旧 0002:旧 0003:旧 0004:旧 0005:旧 0009:旧 ");

    ASSERT_TRUE(SetClipboardText("あなたの性別\r\n  年齢は？\r\n\"職業\"\r\n趣味\tは\r\n住所\r\n"));
    ASSERT_EQ(ShtListCommand(134, 5, 0), 1);
    ASSERT_GE(ScrSlotOfWindow(clip), 0);
    ShowWindow(clip, SW_SHOWNORMAL);
    UpdateWindow(clip);
    MSG msg;
    // Runs the message loop for about a second so that the window is painted before the screen is
    // copied.
    for (int i = 0; i < 50; i++, Sleep(20))
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    RECT shown;
    GetWindowRect(clip, &shown);
    shown.bottom = std::min(shown.bottom, (LONG)GetSystemMetrics(SM_CYSCREEN)); // what the display shows
    if (kind() == DB_KIND_JET)
        TestShootScreen(shown, "..\\clip.bmp");
    CtlGetText(ScrSlotOfWindow(clip), "DATA02", line, sizeof line);
    EXPECT_STREQ(line, "年齢は？");
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    ScrSetCurrentSlot(ScrSlotOfWindow(clip));
    SendMessageA(clip, SCRM_COMMAND, 112, 0);
    EXPECT_LT(ScrSlotOfWindow(clip), 0) << RecorderBoxesText();
    // The clipboard's five lines go to the fields in page and code order. Q1's length of 2 breaks
    // its title after each two characters. Indents, surrounding quotes and the tab are dropped.
    // With no lines left, the three fields of page 0002 lose their old title, while 0009, with
    // threshold -1, is passed over.
    EXPECT_EQ(Page("0001", "タイトル"), "0001:あな|たの|性別 0002:年齢は？ 0003:職業 0004:趣味は 0005:住所 0009:旧 ");
    EXPECT_EQ(Page("0002", "タイトル"), "0001: 0002: 0003: ");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShtListsTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER), KindName);

// ---- Question texts ----

TEST(ShtQuestionText, FormatNeverSplitsADoubleByteCharacter)
{
    // The length counts full-width characters of two bytes. For "あいう" and 5 the room is 10 bytes;
    // 6 are used and two "・" fill the rest. In "aあいうえ" with 2 the limit of 4 bytes falls inside い,
    // so the break comes after byte 5.
    struct {
        const char *question;
        int length;
        const char *title;
    } cases[] = {
        {"あいう", 5, "あいう・・"},       // short: filled with "・"
        {"abc", 2, "abc "},                // an odd remainder is one half-width space
        {"あいう", 3, "あいう"},           // exactly the length
        {"", 4, ""},                       // empty stays empty
        {"あいうえお", 0, "あいうえお"},   // no length: as it is
        {"あいうえお", 2, "あい|うえ|お"}, // broken every 4 bytes
        {"aあいうえ", 2, "aあい|うえ"},    // the break follows a character that crosses it
        {"ab", 1, "ab"},                   // n == length
    };
    for (auto &c : cases)
        EXPECT_EQ(ShtFormatQuestion(c.question, c.length), c.title) << c.question << " " << c.length;
    // The position is a byte offset: two full-width characters stand before the bar, so it is 4. 0
    // is the answer when there is no bar.
    EXPECT_EQ(StrFirstBarPos("あい|う"), 4);
    EXPECT_EQ(StrFirstBarPos("あいう"), 0);
    char dots[] = "質問・・・";
    StrCutTrailingDots(dots);
    EXPECT_STREQ(dots, "質問");
    // The other way round from ShtFormatQuestion: 漢 would take bytes 6 and 7, past the limit of 6,
    // so the break comes before it.
    EXPECT_EQ(StrWrapAt("ABCDE漢字", 6), "ABCDE|漢字");
}

TEST(ShtQuestionText, ClipboardLinesAreDeletedAndInsertedInPlace)
{
    RecorderClear();
    // The line end after "three" does not start a fourth line.
    ASSERT_EQ(ClipSplitLines("one\r\ntwo\r\nthree\r\n"), 3);
    // Row 1 below a first line of 1 is line 2; declining keeps it.
    EXPECT_EQ(ClipDeleteLine(1, 1), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("“two”を削除してもよろしいですか？"), std::string::npos);
    EXPECT_EQ(ClipLineCount(), 3);
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(ClipDeleteLine(1, 1), 0);
    EXPECT_EQ(ClipLineCount(), 2);
    EXPECT_STREQ(ClipLine(2), "three");
    EXPECT_STREQ(ClipLine(3), "");
    EXPECT_EQ(ClipDeleteLine(5, 0), -1); // no line there: nothing asked
    EXPECT_EQ(RecorderBoxes().size(), 2u);
    // The empty line goes in before the row named and pushes the others down by one.
    EXPECT_EQ(ClipInsertLine(1, 0), 0);
    EXPECT_EQ(ClipLineCount(), 3);
    EXPECT_STREQ(ClipLine(1), "");
    EXPECT_STREQ(ClipLine(2), "one");
    EXPECT_STREQ(ClipLine(3), "three");
    EXPECT_EQ(ClipInsertLine(21, 0), -1); // not a row of the window
    // A full table refuses, so that its last line is never lost.
    std::string text;
    for (int i = 1; i <= 256; i++)
        text += "line" + std::to_string(i) + "\r\n";
    ASSERT_EQ(ClipSplitLines(text.c_str()), 256);
    RecorderClear();
    EXPECT_EQ(ClipInsertLine(1, 0), -1);
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_STREQ(ClipLine(256), "line256");
    RecorderClear();
}

TEST(ShtQuestionText, ClipboardLinesAreKeptWithinTheirTable)
{
    std::string text;
    for (int i = 1; i <= 300; i++)
        text += "  line" + std::to_string(i) + "\r\n";
    // The table holds 256 lines; the 44 beyond it are dropped and the count returned is the number
    // kept. Leading spaces are removed from each line.
    EXPECT_EQ(ClipSplitLines(text.c_str()), 256);
    EXPECT_STREQ(ClipLine(1), "line1");
    EXPECT_STREQ(ClipLine(256), "line256");
    // A 10 KB clipboard is cut on a whole character below 8192 bytes.
    std::string big;
    while (big.size() < 10240)
        big += "あいうえお\r\n";
    // The extra byte makes each two-byte character start at an odd offset, so a cut at exactly
    // 8192 bytes would halve one.
    big = "a" + big;
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // SetClipboardData needs a movable block and takes it over when it succeeds, so it is not
    // freed here. The size includes the closing null byte that CF_TEXT requires.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, big.size() + 1);
    memcpy(GlobalLock(memory), big.c_str(), big.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    EXPECT_EQ(ClipReadClipboard(), 0);
    size_t taken = strlen(ClipText());
    EXPECT_LT(taken, (size_t)CLIP_TEXT_SIZE);
    EXPECT_GT(taken, (size_t)8000);
    EXPECT_EQ(big.compare(0, taken, ClipText()), 0);
    // Binary bytes are no text: nothing to paste.
    const char binary[] = "ab\x01\x02\x03";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    memory = GlobalAlloc(GMEM_MOVEABLE, sizeof binary);
    memcpy(GlobalLock(memory), binary, sizeof binary);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    // Content that is not text still counts as a successful read, so a caller has to look at the
    // text itself to see that there is nothing to paste.
    EXPECT_EQ(ClipReadClipboard(), 0);
    EXPECT_STREQ(ClipText(), "");
}

} // namespace
