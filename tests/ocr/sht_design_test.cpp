// The sheet designer's item editor, choice editor and correction-mark setting, driven through their windows
// (panel values set, command 100 sent), and the sheet definition checks over small sheets; on the file
// databases and the server. Every write is read back through a table opened afresh after the writer closed.
// Screenshots pln_entry.bmp, pln_check.bmp and medit.bmp are written beside the test's folder.
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/paint/drw_sheet.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/design/medit.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/sheet/ocr_tools.h"
#include "ocr/design/pln.h"
#include "ocr/sheet/sht_build.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/framework/drw_canvas.h"
#include "tests/framework/layout_check.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "tests/ocr/sht_fixture.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Serves as the window procedure of the main window ShtOpenFixture creates; default handling is
// enough, because the tests send their commands to the sheet, panel and editor windows and not to
// this one.
LRESULT CALLBACK DesignMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

using Values = std::vector<std::pair<const char *, std::string>>;

// Runs each test once per database kind. SetUp leaves empty sheet tables and fixed print settings,
// OpenSheet builds the sheet screen from the rows a test has inserted, and the Pln calls act on
// the control chosen with PlnSetTarget. Much of the state lies outside the class (g_reading,
// geometry, print colour, data source), so TearDown has to put it back whichever way the test
// ended.
class ShtDesignTest : public testing::TestWithParam<int>
{
  protected:
    // Handed to ShtOpenFixture to be filled in; it is still null when the setup stopped before a
    // window existed, and TearDown relies on that.
    HWND main = nullptr;
    TestFixtureFolder fixture;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        // A skip or fatal failure raised inside ShtOpenFixture returns only from that function, so
        // the state must be tested here before any table is touched.
        ShtOpenFixture(fixture, kind(), "sht_design_run", "SHTDESIGN", "ShtDesignTestMain", DesignMainProc, main);
        if (IsSkipped() || HasFatalFailure())
            return;
        // The paper is A4 in millimetres. OpenSheet sets a content area of 840 x 1188, which is 4
        // units for each of these millimetres, and the checks for items off the paper depend on
        // the two agreeing.
        g_reading.paper.widthMm = 210;
        g_reading.paper.heightMm = 297;
        // Sets the starting colour for every test. The threshold cases of
        // SheetChecksOverSmallSheets switch it themselves, and TearDown sets 0 again.
        ShtSetPrintColour(41);
        // Each section has the same name as its table, so one string serves both to open it and in
        // the SQL. The tests count rows and expect the first free code to be 0001, which holds
        // only if nothing is left in the tables.
        for (const char *section : {"TESK_FLD", "TESK_PAP", "TESK_IDX", "TESK_LIN"})
            Exec(section, std::string("delete from ") + section);
        // Forgets boxes raised during the setup, so that counts of boxes and LastBox concern the
        // test alone.
        RecorderClear();
    }
    void TearDown() override
    {
        // Undoes the probe of the handwriting test here rather than in that test, so that it is
        // also removed when an assertion ends the test early.
        ShtSetFontProbe(nullptr);
        // The screens are shut down while their main window still exists; both steps are skipped
        // when the setup never got as far as a window.
        if (main) {
            ScrShutdown();
            DestroyWindow(main);
        }
        fixture.Leave();
        // These settings belong to the process and not to this object. Without the resets the next
        // test would start with the sheet geometry, colour and data source of this one.
        ShtSetGeometry({});
        ShtSetPrintColour(0);
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        OcrResetReadingState();
    }

    // Runs one statement through a table handle of its own and closes it before returning, so a
    // later read opens the table after the write is finished. A failed open ends only Exec, not
    // the calling test; a failed statement is reported without stopping, so the handle is still
    // closed.
    void Exec(const char *section, const std::string &sql)
    {
        int t = ShtOpenTable(section, "");
        ASSERT_GT(t, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(t, sql.c_str()), 0) << sql << RecorderBoxesText();
        db_close(t);
    }
    // A TESK_FLD row of page "0001": the code, the name and more columns as SQL literals.
    void Item(const char *code, const char *name, const Values &more = {})
    {
        // These four columns are always written, so they must not be passed in the extra columns
        // as well: 領域名 given there would be named twice in the insert. SheetChecksOverSmallSheets
        // therefore takes the name out of its columns first.
        std::string columns = "\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"種別\"";
        std::string values = std::string("'0001','") + code + "','" + name + "','TESK'";
        // Defaults for a plain text item. The values go into the statement as they stand, so texts
        // carry their own single quotes and numbers have none.
        Values base = {{"Ｘ座標", "80"}, {"Ｙ座標", "80"},        {"横幅", "5"},      {"高さ", "6"},
                       {"文字数", "4"},  {"タイトル位置", "'×'"}, {"編集", "'左詰'"}, {"文字型", "'文字'"}};
        // First pass: an extra column that is already among the defaults replaces the value there.
        // With {"文字数", "3"} the 4 becomes 3 and the column is still named once.
        for (auto &m : more)
            for (auto &b : base)
                if (std::string(b.first) == m.first)
                    b.second = m.second;
        // Second pass: extra columns without a default are appended, as 配列個数 is for the array
        // items.
        for (auto &m : more) {
            bool known = false;
            for (auto &b : base)
                known = known || std::string(b.first) == m.first;
            if (!known)
                base.push_back(m);
        }
        // Column names and values grow in the same loop, which keeps the two lists of the insert
        // in step.
        for (auto &b : base) {
            columns += std::string(",\"") + b.first + "\"";
            values += "," + b.second;
        }
        Exec("TESK_FLD", "insert into TESK_FLD (" + columns + ") values (" + values + ")");
    }
    // Writes the sheet record of page 0001. The two arguments are comma-separated lists of equal
    // length, column names in double quotes and values as SQL literals; left empty, they give a
    // row with the code alone.
    void Record(const std::string &columns = "", const std::string &values = "")
    {
        Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\"" + (columns.empty() ? "" : "," + columns) +
                             ") values ('0001'" + (values.empty() ? "" : "," + values) + ")");
    }
    // Adds a key item to TESK_IDX. The width is what a key field made from it gets as its 文字数, as
    // MissingKeyFieldIsCreatedAtTheFirstFreeCode reads back.
    void IndexItem(const char *code, const char *name, int width = 6)
    {
        Exec("TESK_IDX", std::string("insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") "
                                     "values ('0001','") +
                             code + "','" + name + "'," + std::to_string(width) + ")");
    }
    // A column of a row read through a table opened afresh; "<none>" when the row is missing.
    std::string Stored(const char *section, const char *key, const char *code, const char *column)
    {
        // A table that cannot be opened gives "<open>", so a failed comparison tells it apart from
        // a missing row.
        int t = ShtOpenTable(section, "");
        if (t < 0)
            return "<open>";
        std::string value = "<none>";
        // Goes through the whole table in key order and compares each row, without stopping at a
        // match. Only rows of sheet 0001 count, so a row of another page with the same area code
        // is passed over.
        for (int rc = db_toppos(t, key); rc == 0; rc = db_nread(t))
            if (std::string(db_getstr(t, "ＯＣＲコード")) == "0001" && std::string(db_tostr(t, key)) == code)
                value = db_tostr(t, column);
        db_close(t);
        return value;
    }
    // Reads an item of page 0001 by its area code.
    std::string Fld(const char *code, const char *column) { return Stored("TESK_FLD", "領域コード", code, column); }
    // Reads the sheet record itself; here the key column is the sheet code, so the code looked for
    // is 0001 too.
    std::string Pap(const char *column) { return Stored("TESK_PAP", "ＯＣＲコード", "0001", column); }
    // Counts the rows of TESK_FLD on every page, not only those of page 0001.
    int Rows()
    {
        int t = ShtOpenTable("TESK_FLD", "");
        int n = 0;
        for (int rc = db_toppos(t, "\"領域コード\""); rc == 0; rc = db_nread(t))
            n++;
        db_close(t);
        return n;
    }

    // The sheet screen in the sheet view, built from the rows.
    int OpenSheet()
    {
        // Starts from a cleared geometry so that nothing of an earlier sheet remains. Each setter
        // takes two values, and each pair of calls changes one of them while passing the other
        // back as it stands: the first sets the page width to 900, the second keeps that 900 and
        // sets the height to 700.
        ShtSetGeometry({});
        ShtSetPageSize(900, ShtGeometry().pageHeight);
        ShtSetPageSize(ShtGeometry().pageWidth, 700);
        ShtSetContentSize(840, ShtGeometry().contentHeight);
        ShtSetContentSize(ShtGeometry().contentWidth, 1188);
        ShtSetSheetMetrics(20, ShtGeometry().charWidth);
        ShtSetSheetMetrics(ShtGeometry().rowPitch, 8);
        // The screen is built from the rows present at this moment. Rows inserted later appear
        // only after ShtRebuildScreen, or when the editor that wrote them refreshes the sheet. A
        // failed open shows up in the slot returned, which callers require to be 0 or more.
        EXPECT_EQ(ScrOpenByName("", "SHEET", "SHEET1", -1, -10, ""), 0) << RecorderBoxesText();
        ShowWindow(ScrWindow(SCRW_OCR), SW_SHOWNORMAL);
        return ShtSheetSlot();
    }
    // Finds a control on the sheet by its 領域名; the result is negative when the sheet has none of
    // that name.
    int Control(const char *name) { return CtlIndexInSlot(ShtSheetSlot(), name); }
    // The control of an area code (text items and frames have no name).
    int ControlOf(const char *code)
    {
        // The controls of a slot lie together in one table, from firstControl for controlCount
        // entries, so only that range is searched. A missing slot skips the loop and gives -1.
        const ScrSlot *s = ScrSlotAt(ShtSheetSlot());
        for (int i = s ? s->firstControl : 0; s && i < s->firstControl + s->controlCount; i++)
            if (std::string(CtlAt(i)->fldCode) == code)
                return i;
        return -1;
    }
    // Chooses the existing item the next Pln call works on.
    void Target(const char *name) { PlnSetTarget(Control(name), 0, 0); }
    // A control index of -1 means that no item is chosen; x and y are then where the new one goes.
    // The default 120, 200 is read back as Ｘ座標 and Ｙ座標 in the panel test.
    void TargetNew(int x = 120, int y = 200) { PlnSetTarget(-1, x, y); }

    int Panel() { return PlnPanelSlot(); }
    // Puts the values straight into the panel's fields in the order given, without going through
    // the keyboard; the checks under test run when the panel is closed.
    void Set(const Values &values)
    {
        for (auto &v : values)
            CtlPutText(Panel(), v.first, v.second.c_str());
    }
    std::string Get(int slot, const char *name)
    {
        char text[CTL_VALUE_SIZE] = "";
        // The buffer starts empty, so a field that yields nothing reads as "".
        CtlGetText(slot, name, text, sizeof text);
        return text;
    }
    // SendMessageA returns once the window has handled the command, so Panel() can be tested
    // directly afterwards: negative when the editor closed, 0 or more when it refused.
    void Close() { SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0); }
    std::string LastBox() { return RecorderBoxes().empty() ? "" : RecorderBoxes().back().text; }
};

// Test names made from parameters may hold only letters, digits and underscores and must differ
// from each other, hence one plain word per kind.
std::string KindName(const testing::TestParamInfo<int> &info)
{
    return info.param == DB_KIND_JET ? "Jet" : info.param == DB_KIND_SERVER ? "Server" : "Anywhere";
}

// ---- The panel: checks and write-back ----

struct PanelCase {
    // Names the case in the failure trace; some cases are also picked by this text for a
    // screenshot, so the comparisons in the loop have to follow when it is reworded.
    const char *what;
    int open; // PlnOpen argument for a new item
    Values values;
    const char *refusal; // part of the message that keeps the panel open; "" when it closes
    Values stored;       // columns of the new row "0001" (or "T001"), read back
};

// Each case fills the panel for a new item and closes it. A case with a refusal must leave the
// panel open and the table empty; a case without one must write the row with the listed columns
// and put the item on the sheet.
TEST_P(ShtDesignTest, PanelRefusesBadEntriesAndWritesWhatItMust)
{
    ASSERT_GE(OpenSheet(), 0);
    // The panel takes choice numbers while the table holds words: 文字型 2 is stored as 数値. The
    // number case also asks for 全半角 1, which the text case after it stores as 全角, and must still
    // come back as 半角. A check field keeps its 最大数 in the column 少数部桁数, so the 1 entered is looked
    // for there.
    const PanelCase cases[] = {
        {"time item as a number",
         1,
         {{"領域名", "JIKAN"}, {"文字数", "5"}, {"重ね文字", "  :"}, {"文字型", "2"}},
         "時間項目の「項目の型」は“文字型”に設定してください。",
         {}},
        {"full width with a half-width overlay",
         1,
         {{"領域名", "SHIMEI"}, {"文字数", "4"}, {"全半角", "1"}, {"重ね文字", "AB"}},
         "「重ね文字」に半角文字が含まれています。",
         {}},
        {"a reserved column name", 1, {{"領域名", "date"}, {"文字数", "4"}}, "は使用できません", {}},
        {"a check field whose values hold commas",
         5,
         {{"領域名", "Q1"}, {"文字数", "3"}, {"最大数", "2"}, {"重ね文字", "A,B,C"}, {"変換条件", "1,2,3"}},
         "[123]",
         {}},
        {"a number is stored half width, right-aligned, in one piece",
         1,
         {{"領域名", "KINGAKU"}, {"文字数", "6"}, {"文字型", "2"}, {"全半角", "1"}, {"編集", "1"}, {"タイプ", "1"}},
         "",
         {{"文字型", "数値"},
          {"全半角", "半角"},
          {"編集", "右詰"},
          {"タイプ", "一括"},
          {"有効文字種", "1000000000"},
          {"入力許可", "×"},
          {"Ｘ座標", "120"},
          {"Ｙ座標", "200"}}},
        {"a text with its defaults",
         1,
         {{"領域名", "NAMAE"}, {"文字数", "8"}, {"全半角", "1"}, {"重ね文字", "\x82\xa0"}},
         "",
         {{"全半角", "全角"}, {"横幅", "8"}, {"高さ", "9"}, {"重ね文字", "\x82\xa0"}, {"サイズ", "7"}}},
        {"a check field",
         5,
         {{"領域名", "SEIBETSU"}, {"文字数", "2"}, {"最大数", "1"}, {"重ね文字", "男,女"}, {"変換条件", "1,2"}},
         "",
         {{"編集", "ﾁｪｯｸ"},
          {"少数部桁数", "1"},
          {"重ね文字", "男,女"},
          {"変換条件", "1,2"},
          {"有効文字種", "1100000000"}}},
    };
    // The table is emptied and the screen rebuilt before each case, so every new item is given the
    // code 0001 that the comparisons read.
    for (const PanelCase &c : cases) {
        SCOPED_TRACE(c.what);
        Exec("TESK_FLD", "delete from TESK_FLD");
        ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
        RecorderClear();
        TargetNew();
        ASSERT_GE(PlnOpen(c.open), 0) << RecorderBoxesText();
        Set(c.values);
        if (kind() == DB_KIND_JET && std::string(c.what) == "a text with its defaults")
            TestShootWindow(ScrWindow(SCRW_PLN), "..\\pln_entry.bmp");
        if (kind() == DB_KIND_JET && std::string(c.what) == "a check field")
            TestShootWindow(ScrWindow(SCRW_PLN), "..\\pln_check.bmp");
        Close();
        // A refused panel has to be got rid of before the next case. Its entries are emptied,
        // which turns the refusal into the question whether to drop the item, and the scripted Yes
        // answers it.
        if (c.refusal[0]) {
            EXPECT_NE(LastBox().find(c.refusal), std::string::npos) << RecorderBoxesText();
            EXPECT_GE(Panel(), 0) << "the panel stays open";
            EXPECT_EQ(Rows(), 0);
            Set({{"文字数", "0"}, {"領域名", ""}, {"タイトル", ""}}); // emptied: dropped once confirmed
            RecorderScriptAnswer(IDYES);
            Close();
            EXPECT_LT(Panel(), 0);
            continue;
        }
        EXPECT_LT(Panel(), 0) << RecorderBoxesText();
        // Read through a fresh table handle, so the values come from the database and not from the
        // panel.
        for (auto &s : c.stored)
            EXPECT_EQ(Fld("0001", s.first), s.second) << s.first;
        // The name is read back from the row and then looked up on the sheet, which shows that
        // closing the panel also rebuilt the sheet screen.
        EXPECT_GE(Control(Fld("0001", "領域名").c_str()), 0) << "the sheet screen shows the new item";
    }
}

// A name typed past its 30 bytes is refused by the real message box; once Enter closes it, the text typed so far
// stays with the caret at its end, a further key only beeps, and the item stores it. タイトル holds 200 bytes
// (as the item's table keeps them) and refuses the 201st alike.
TEST_P(ShtDesignTest, AnOverlongEntryKeepsWhatWasTypedAcrossTheMessage)
{
    Record();
    ASSERT_GE(OpenSheet(), 0);
    TargetNew();
    ASSERT_GE(PlnOpen(1), 0) << RecorderBoxesText();
    HWND window = ScrWindow(SCRW_PLN);
    // The panel has one edit box that serves whichever field is current, so the same handle is
    // used for 領域名 and タイトル.
    HWND edit = ScrSlotAt(Panel())->editBox;
    auto text = [&] {
        char t[300] = "";
        GetWindowTextA(edit, t, sizeof t);
        return std::string(t);
    };
    // Gives the selection as "start-end". Two equal numbers mean a bare caret, so "30-30" is the
    // caret after 30 bytes with nothing selected.
    auto caret = [&] {
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return std::to_string(start) + "-" + std::to_string(end);
    };
    // Brings the window to the front, clicks the middle of the field and waits until it is the
    // current one, since the input queue is handled later than the call. All text is then
    // selected, so that typing replaces it. An assertion in here ends only the lambda.
    auto click = [&](const char *name) {
        SetForegroundWindow(window);
        Pump(100);
        const CtlEntry *e = CtlAt(CtlIndexInSlot(Panel(), name));
        ASSERT_TRUE(e) << name;
        ClickClient(window, {e->x + e->width / 2, e->y + e->height / 2});
        ASSERT_TRUE(PumpUntil([&] { return std::string(CtlAt(CtlGetCurrent())->name) == name; }, 2000));
        SendMessageA(edit, EM_SETSEL, 0, -1);
    };
    // 26 letters and ABCD make 30 bytes; the text typed in the first case adds E as the 31st.
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"; // 30 bytes
    // 199 times T and a u are 200 bytes. The second case fills in the 199 and types "uv": the u
    // still fits and the v is the 201st byte.
    const std::string title = std::string(199, 'T') + "u";
    struct {
        const char *field, *typed;
        bool filled; // the box filled first as far as one byte short of the field
        const char *said;
        std::string kept;
    } cases[] = {
        {"領域名", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", false, "“項目名(ﾌｨｰﾙﾄﾞ名)”は30バイトまでです。（31 バイト）",
         name},
        {"タイトル", "uv", true, "“タイトル”は200バイトまでです。（201 バイト）", title},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.field);
        click(c.field);
        if (c.filled) {
            // Filling the box directly saves typing 199 keys; the caret is then put at the end,
            // because the typed characters must follow the text.
            SetWindowTextA(edit, std::string(199, 'T').c_str());
            SendMessageA(edit, EM_SETSEL, 199, 199);
        }
        RecorderClear();
        RecorderShowAndEnter(); // a real box, closed by Enter through the input queue
        TypeChars(c.typed);
        // The typed keys and the box are handled through the message queue, so the test waits for
        // the box to be recorded and then pumps on to let Enter close it.
        ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); })) << text();
        Pump(300);
        EXPECT_EQ(RecorderBoxesText(), std::string("|") + c.said + "\n");
        // The text must equal what fitted, so neither the refused character nor a loss of the
        // earlier ones goes unnoticed.
        EXPECT_EQ(text(), c.kept);
        EXPECT_EQ(caret(), std::to_string(c.kept.size()) + "-" + std::to_string(c.kept.size()));
        TypeChars("x"); // the same text refused again: a beep, no second box
        Pump(200);
        EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
        EXPECT_EQ(text(), c.kept);
        // Returns to recorded boxes before Enter is typed for the field, so that this Enter meets
        // the panel and not a message box.
        RecorderInstall();
        RecorderClear();
        // Leaving the field is what moves the text from the edit box into the field's value, which
        // Get then reads.
        Keys({VK_RETURN});
        EXPECT_TRUE(PumpUntil([&] { return std::string(CtlAt(CtlGetCurrent())->name) != c.field; }, 2000));
        EXPECT_EQ(Get(Panel(), c.field), c.kept);
    }
    // A name and a title alone do not make an item; with a count the panel closes and writes the
    // row.
    Set({{"文字数", "3"}});
    Close();
    ASSERT_LT(Panel(), 0) << RecorderBoxesText();
    EXPECT_EQ(Fld("0001", "領域名"), name);
    EXPECT_EQ(Fld("0001", "タイトル"), title);
}

// A new item closed with nothing that makes it one asks first: No keeps the editor open on the missing field,
// Yes drops it; nothing is written either way.
TEST_P(ShtDesignTest, EmptyNewItemsAskBeforeTheyAreDropped)
{
    ASSERT_GE(OpenSheet(), 0);
    // Pairs the PlnOpen argument with the field the editor must return to. The text editor (2)
    // misses its 重ね文字, the other two their 文字数.
    const std::pair<int, const char *> kinds[] = {{1, "文字数"}, {2, "重ね文字"}, {5, "文字数"}};
    for (auto [open, missing] : kinds) {
        SCOPED_TRACE(open);
        RecorderClear();
        TargetNew();
        ASSERT_GE(PlnOpen(open), 0);
        Set({{"領域名", "Q9"}}); // a name alone makes no item
        // No answer has been scripted, and the question counts as answered with No; the second
        // Close below has its Yes scripted.
        Close();
        EXPECT_NE(LastBox().find("追加されません"), std::string::npos) << RecorderBoxesText();
        ASSERT_GE(Panel(), 0) << "No keeps the editor open";
        EXPECT_STREQ(CtlAt(CtlGetCurrent())->name, missing);
        RecorderScriptAnswer(IDYES);
        Close();
        EXPECT_LT(Panel(), 0);
    }
    EXPECT_EQ(Rows(), 0);
}

// Enter goes through each editor's fields in the order they stand, keys typed through the input queue: in the
// check field's editor a count typed after 項目名 lands in チェック数, not in 高さ.
TEST_P(ShtDesignTest, EnterFollowsTheFieldsOfEachEditor)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "the keys touch no database";
    Record();
    ASSERT_GE(OpenSheet(), 0);
    // Gives "" when no control is current, so the comparisons need no check for null.
    auto current = [] {
        const CtlEntry *e = CtlAt(CtlGetCurrent());
        return std::string(e ? e->name : "");
    };
    // Clicks the first field of the window's slot, then walks the order by Enter.
    auto walk = [&](HWND window, int slot, const std::vector<const char *> &order) {
        // Keys from the input queue go to the window in front, so it must be brought there first.
        // The click makes order[0] current whatever field was current before.
        SetForegroundWindow(window);
        Pump(100);
        const CtlEntry *first = CtlAt(CtlIndexInSlot(slot, order[0]));
        ASSERT_TRUE(first) << order[0];
        ClickClient(window, {first->x + first->width / 2, first->y + first->height / 2});
        ASSERT_TRUE(PumpUntil([&] { return current() == order[0]; }, 2000)) << current();
        // Each Enter is awaited before the next is sent; otherwise a slow step would make a later
        // field look wrong. A wrong field is reported but does not stop the walk.
        for (size_t i = 1; i < order.size(); i++) {
            Keys({VK_RETURN});
            EXPECT_TRUE(PumpUntil([&] { return current() == order[i]; }, 2000))
                << "after " << order[i - 1] << " came " << current() << ", not " << order[i];
        }
    };
    struct Walk {
        int open;
        // Lists the fields in the order Enter must visit them; fields of the panel that are chosen
        // rather than typed do not appear.
        std::vector<const char *> order; // back to the first field at the end
    } walks[] = {
        {5,
         {"タイトル", "サイズ", "タイトル位置", "文字種別", "領域名", "文字数", "横幅", "高さ", "空き", "最大数",
          "しきい値", "選択肢フォント", "背景色", "重ね文字", "変換条件", "タイトル"}},
        {1,
         {"タイトル", "サイズ", "タイトル位置", "文字種別", "領域名", "文字数", "横幅", "高さ", "字間", "最小値",
          "最大値", "少数部桁数", "変換条件", "重ね文字", "タイトル"}},
        {2, {"重ね文字", "サイズ", "文字数", "タイトル", "タイトル位置", "横幅", "高さ", "重ね文字"}},
    };
    for (const Walk &w : walks) {
        SCOPED_TRACE(w.open);
        TargetNew();
        ASSERT_GE(PlnOpen(w.open), 0) << RecorderBoxesText();
        walk(ScrWindow(SCRW_PLN), Panel(), w.order);
        if (w.open == 5) { // a count typed after the name
            // The height is remembered before the count is typed and compared afterwards, which
            // shows that the digit did not land in 高さ.
            std::string height = Get(Panel(), "高さ");
            walk(ScrWindow(SCRW_PLN), Panel(), {"領域名", "文字数"});
            Type("4");
            Keys({VK_RETURN});
            ASSERT_TRUE(PumpUntil([&] { return current() == "横幅"; }, 2000)) << current();
            // Compared as a number, so padding in the field's text does not matter.
            EXPECT_EQ(atoi(Get(Panel(), "文字数").c_str()), 4);
            Pump(300);
            TestShootWindow(ScrWindow(SCRW_PLN), "..\\pln_check_focus.bmp"); // 横幅's button and help line
            EXPECT_EQ(Get(Panel(), "高さ"), height);
            // The choice editor: the printed texts of a row, then their values.
            Set({{"領域名", "Q5"}, {"文字数", "3"}});
            // The choice editor takes its number of rows from the panel, so the count of 3 has to
            // be set first; it gives MARK01 to MARK03 and DATA01 to DATA03.
            SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CHOICES, 0);
            ASSERT_GE(MeditSlot(), 0) << RecorderBoxesText();
            ScrSetCurrentSlot(MeditSlot());
            walk(ScrWindow(SCRW_MEDIT), MeditSlot(), {"MARK01", "MARK02", "MARK03", "DATA01", "DATA02", "DATA03"});
            SendMessageA(ScrWindow(SCRW_MEDIT), SCRM_COMMAND, 100, 0);
            ASSERT_LT(MeditSlot(), 0);
            // The choice editor was made the current slot for its walk; the panel has to become
            // current again before it is used further.
            ScrSetCurrentSlot(Panel());
        }
        // A count of 0 leaves nothing that makes an item, so closing asks, and the scripted Yes
        // drops it. The next editor then opens on a sheet without a leftover item.
        Set({{"文字数", "0"}});
        RecorderScriptAnswer(IDYES);
        Close();
        ASSERT_LT(Panel(), 0) << RecorderBoxesText();
    }
    ASSERT_EQ(HoseiOpen(), 0) << RecorderBoxesText();
    // 補正Ｙ余白 comes before 補正Ｘ余白 here, and the walk ends on the field it began with.
    walk(ScrWindow(SCRW_HOSEI), HoseiSlot(),
         {"補正Ｙ余白", "補正Ｘ余白", "補正Ｘエリア", "補正Ｙエリア", "補正Ｙ余白"});
    SendMessageA(ScrWindow(SCRW_HOSEI), SCRM_COMMAND, 100, 0);
    EXPECT_LT(HoseiSlot(), 0) << RecorderBoxesText();
}

// The item editors and the choice and correction-mark editors, built in code, pass the layout check (the
// window's room on a 1024 x 768 desktop at most); and the check names each fault the check editor had: the
// candidate button of 横幅 over the caption 高さ, the help line over the close icon, and a help line that
// continues no sentence.
TEST_P(ShtDesignTest, EveryEditorPassesTheLayoutCheck)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "the layout touches no database";
    TestCopyProgramPictures(fixture.Path()); // the pictures of the program folder, as users have them
    Record();
    // The repeat editor (4) works on an existing item, so one must stand on the sheet before it is
    // built.
    Item("0001", "AGE");
    ASSERT_GE(OpenSheet(), 0);
    // The item editors' help lines cover no control at all; the other editors' no button.
    auto failures = [](int slot, const char *name) {
        // Joins the faults into one text, a line for each. An empty text means that the layout
        // passed, and a failed comparison prints every fault.
        std::string all;
        for (const std::string &f : LayoutCheckSlot(slot, name, 0, slot == PlnPanelSlot()))
            all += f + "\n";
        return all;
    };
    auto names = [&](int slot, const char *control, const char *words) {
        // True when the control's name, with a space before it, is reported and the wanted words
        // follow somewhere after it. The space keeps the name from matching inside a longer one.
        std::string all = failures(slot, "editor");
        size_t at = all.find(std::string(" ") + control);
        return at != std::string::npos && all.find(words, at) != std::string::npos;
    };
    const std::pair<int, const char *> editors[] = {
        {1, "pln_entry"}, {5, "pln_check"}, {2, "pln_text"}, {4, "pln_repeat"}};
    for (auto [open, shot] : editors) {
        SCOPED_TRACE(shot);
        if (open == 4)
            Target("AGE");
        else
            TargetNew();
        ASSERT_GE(PlnOpen(open), 0) << RecorderBoxesText();
        TestShootWindow(ScrWindow(SCRW_PLN), (std::string("..\\layout_") + shot + ".bmp").c_str());
        EXPECT_EQ(failures(Panel(), shot), "");
        if (open == 1) { // the help line under its field, where it stood: over the row below
            // From here on the test moves things on the live panel to see that the check reports
            // them. Each value is saved and put back, since the same panel is used and
            // photographed afterwards.
            ScrSlot *s = ScrSlotAt(Panel());
            int top = s->helpTop;
            s->helpTop = 0;
            EXPECT_TRUE(names(Panel(), "横幅", "its help line covers 最小値")) << failures(Panel(), "");
            s->helpTop = top;
            // The band shown where the focus puts it, under the last row.
            FldSetFocus("横幅");
            Pump(200);
            TestShootWindow(ScrWindow(SCRW_PLN), "..\\layout_pln_entry_help.bmp");
        }
        if (open == 5) {
            // Three faults are made one after another, each undone before the next: a caption
            // moved to the left, the help line over the close icon, and a help text out of order.
            ScrSlot *s = ScrSlotAt(Panel());
            CtlEntry *height = CtlAt(CtlIndexInSlot(Panel(), "高さ"));
            int x = height->x;
            // 30 * 7 + 1 gives x = 211, which brings the caption 高さ under the candidate button of
            // 横幅.
            height->x = 30 * 7 + 1; // where it stood
            EXPECT_TRUE(names(Panel(), "横幅 (candidate button)", "overlaps 高さ (caption)")) << failures(Panel(), "");
            height->x = x;
            int helpTop = s->helpTop;
            // Both values are needed for this fault: helpTop 0 takes the help line from its fixed
            // place and topBand 1 puts a band at the top.
            s->helpTop = 0;
            s->topBand = 1; // the help line under a band, as on a screen with a key bar: over the close icon
            EXPECT_TRUE(names(Panel(), "タイトル", "its help line covers C00")) << failures(Panel(), "");
            s->topBand = 0;
            s->helpTop = helpTop;
            CtlEntry *before = CtlAt(CtlIndexInSlot(Panel(), "GMSG03"));
            // Copied before the overwrite, because help is a buffer inside the control and StrCopy
            // writes over it. The new text ends in a full stop, so the line of GMSG04, written as
            // a continuation, has no open sentence to continue.
            std::string kept = before->help;
            StrCopy(before->help, sizeof before->help,
                    "※　｢形式｣が“レ”で並び番号を取得する場合は、｢取得する内容｣は空白にしてください。");
            EXPECT_TRUE(names(Panel(), "GMSG04", "continued line under a finished sentence")) << failures(Panel(), "");
            StrCopy(before->help, sizeof before->help, kept.c_str());
            // A name and a count are set so that the choice editor can open; the count goes back
            // to 0 below, so that closing the panel only asks whether to drop the item.
            Set({{"領域名", "Q5"}, {"文字数", "3"}});
            SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CHOICES, 0);
            ASSERT_GE(MeditSlot(), 0) << RecorderBoxesText();
            TestShootWindow(ScrWindow(SCRW_MEDIT), "..\\layout_medit.bmp");
            EXPECT_EQ(failures(MeditSlot(), "medit"), "");
            SendMessageA(ScrWindow(SCRW_MEDIT), SCRM_COMMAND, 100, 0);
            Set({{"文字数", "0"}});
        }
        RecorderScriptAnswer(IDYES);
        Close();
        ASSERT_LT(Panel(), 0) << RecorderBoxesText();
    }
    ASSERT_EQ(HoseiOpen(), 0) << RecorderBoxesText();
    // Hosei is built by its own open call and has a slot of its own, so it is checked apart from
    // the loop over the item editors.
    TestShootWindow(ScrWindow(SCRW_HOSEI), "..\\layout_hosei.bmp");
    EXPECT_EQ(failures(HoseiSlot(), "hosei"), "");
    SendMessageA(ScrWindow(SCRW_HOSEI), SCRM_COMMAND, 100, 0);
    EXPECT_LT(HoseiSlot(), 0) << RecorderBoxesText();
}

// A new check field with the defaults (its choices printed right of their boxes) keeps each choice's text
// clear of the next box, as the sheet draws it: no ink inside any box but the first's own frame. With the
// gap of 0 the letters stood inside the next boxes, as the drawing shows too.
TEST_P(ShtDesignTest, ANewCheckFieldKeepsEachChoiceClearOfTheNextBox)
{
    ASSERT_GE(OpenSheet(), 0);
    // Pixels inside box i (its frame left out) that are not white; the drawing written to a picture when a
    // path is given.
    auto inkInBoxes = [](const CtlEntry &e, int from, int to, const char *path = nullptr) {
        // Draws the one control into a memory canvas with the sheet's own drawing code, so what is
        // counted does not depend on other windows or on neighbouring items.
        DrwSheetEnv env = DrwSheetEnvOf(ShtSheetSlot());
        DrwCanvas canvas;
        // The canvas reaches well past the item, so texts that run out to the right still fall
        // inside it.
        int width = e.x + 2 * e.width + 400, height = e.y + e.height + 100;
        canvas.Open(width, height);
        DrwSheetBody(canvas.dc(), e, env);
        if (path) { // a 24-bit picture of the item and what lies right of it
            int w = 2 * e.width + 200, h = e.height + 40;
            BITMAPINFOHEADER header = {sizeof header, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
            // Rows of a 24-bit picture are padded to a multiple of 4 bytes. A width of 201 needs
            // 603 bytes, and (603 + 3) & ~3 makes 604 of it; an unpadded buffer would be too small
            // for GetDIBits.
            std::vector<char> bits((size_t)((w * 3 + 3) & ~3) * h);
            HDC copy = CreateCompatibleDC(canvas.dc());
            HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc(), w, h);
            HGDIOBJ old = SelectObject(copy, bitmap);
            // Starts 20 pixels left of and above the item, so the picture has a margin around it.
            BitBlt(copy, 0, 0, w, h, canvas.dc(), e.x - 20, e.y - 20, SRCCOPY);
            // GetDIBits requires that the bitmap is not selected into a device context, so the old
            // one is put back first.
            SelectObject(copy, old);
            GetDIBits(copy, bitmap, 0, h, bits.data(), (BITMAPINFO *)&header, DIB_RGB_COLORS);
            DeleteObject(bitmap);
            DeleteDC(copy);
            // 0x4D42 is the signature "BM" in little-endian order. The last field is where the
            // pixels start: the 14 bytes of this header and the 40 of the next make 54.
            BITMAPFILEHEADER file = {0x4D42, (DWORD)(sizeof file + sizeof header + bits.size()), 0, 0,
                                     sizeof file + sizeof header};
            if (FILE *out = fopen(path, "wb")) {
                fwrite(&file, sizeof file, 1, out);
                fwrite(&header, sizeof header, 1, out);
                fwrite(bits.data(), 1, bits.size(), out);
                fclose(out);
            }
        }
        int ink = 0;
        // Boxes are numbered from 1. One that DrwSheetBoxRect gives no rectangle for is left out
        // of the count.
        for (int i = from; i <= to; i++) {
            RECT b;
            if (!DrwSheetBoxRect(e, env.unit, i, &b))
                continue;
            // Two pixels are left off on each side, so that the frame itself is not counted as
            // ink.
            for (int y = b.top + 2; y < b.bottom - 2; y++)
                for (int x = b.left + 2; x < b.right - 2; x++)
                    ink += canvas.At(x, y) != RGB(255, 255, 255);
        }
        canvas.Close();
        return ink;
    };
    // Both ways of writing choices are covered, one character each and words with commas; each
    // makes four choices for the count of 4 set below.
    const char *cases[] = {"ABCD", "男性,女性,その他,回答しない"};
    for (const char *choices : cases) {
        SCOPED_TRACE(choices);
        Exec("TESK_FLD", "delete from TESK_FLD");
        ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
        TargetNew();
        ASSERT_GE(PlnOpen(5), 0) << RecorderBoxesText();
        // The arrow is the default placing of the texts, right of their boxes. The test means
        // nothing with another placing, so the default is checked first.
        EXPECT_EQ(Get(Panel(), "背景色"), "→");
        Set({{"領域名", "Q1"}, {"文字数", "4"}, {"重ね文字", choices}, {"最大数", "1"}});
        Close();
        ASSERT_LT(Panel(), 0) << RecorderBoxesText();
        // Closing the panel rebuilt the sheet, so the control is looked up only now.
        int index = Control("Q1");
        ASSERT_GE(index, 0);
        CtlEntry &e = *CtlAt(index);
        // The gap between the boxes, boxSize on the control, is stored in the column Ｂサイズ.
        EXPECT_GE(atoi(Fld("0001", "Ｂサイズ").c_str()), 5);
        // One kind is enough for the pictures; the other runs would write the same files again.
        bool shot = kind() == DB_KIND_JET;
        std::string picture = std::string("..\\new_check_field_") + (choices[0] == 'A' ? "letters" : "words");
        EXPECT_EQ(inkInBoxes(e, 1, 4, shot ? (picture + ".bmp").c_str() : nullptr), 0) << "gap " << e.boxSize;
        int gap = e.boxSize;
        e.boxSize = 0; // the old default: the texts run into the next boxes
        // Counted from box 2, since a text printed to the right of its box can run only into a
        // later one. Ink must be found here, which also shows that the count of 0 above was not
        // due to looking in the wrong place.
        EXPECT_GT(inkInBoxes(e, 2, 4, shot ? (picture + "_gap0.bmp").c_str() : nullptr), 0);
        // The control belongs to the live sheet screen, so its gap is put back.
        e.boxSize = gap;
    }
}

TEST_P(ShtDesignTest, EditingKeepsOnlyThreeRecognitionFlags)
{
    // All ten flags are set. The panel shows the first three, and saving any edit must keep those
    // and write 0 for the other seven.
    Item("0001", "BANGO", {{"有効文字種", "'1111111111'"}, {"全半角", "'半角'"}});
    ASSERT_GE(OpenSheet(), 0);
    Target("BANGO");
    // The argument 0 opens the editor that suits the chosen item; PlnKind then tells which one
    // that was.
    ASSERT_GE(PlnOpen(0), 0);
    EXPECT_EQ(PlnKind(), PLN_ENTRY);
    EXPECT_EQ(Get(Panel(), "有効文字種"), "111");
    Set({{"文字数", "7"}});
    Close();
    EXPECT_LT(Panel(), 0) << RecorderBoxesText();
    EXPECT_EQ(Fld("0001", "有効文字種"), "1110000000");
    EXPECT_EQ(Fld("0001", "文字数"), "7");
}

// 空白不可 is stored as the reading takes it: 1 may be blank, 2 must be filled. Values 0 and 1 left by the
// former editor (which wrote its choice minus one) show as "may be blank"; only 2 shows as required.
TEST_P(ShtDesignTest, RequiredChoiceIsStoredAsTheReadingTakesIt)
{
    // The first case reads: stored 0, shown as 1, no choice made, saved as 1. The former 0 is thus
    // turned into the new value by any edit of the item, even one of another field.
    struct {
        const char *stored;
        const char *shown;
        const char *chosen; // "" keeps the choice shown
        const char *saved;
    } cases[] = {
        {"0", "1", "", "1"}, {"1", "1", "", "1"}, {"2", "2", "", "2"}, {"1", "1", "2", "2"}, {"2", "2", "1", "1"},
    };
    ASSERT_GE(OpenSheet(), 0);
    for (auto &c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.stored + " chosen '" + c.chosen + "'");
        Exec("TESK_FLD", "delete from TESK_FLD");
        // The item has the code 0002, and the saved value is read back under that code.
        Item("0002", "Q1", {{"空白不可", c.stored}});
        ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
        Target("Q1");
        ASSERT_GE(PlnOpen(0), 0) << RecorderBoxesText();
        EXPECT_EQ(Get(Panel(), "空白不可"), c.shown);
        if (kind() == DB_KIND_JET && std::string(c.stored) == "2" && !c.chosen[0])
            TestShootWindow(ScrWindow(SCRW_PLN), "..\\pln_required.bmp");
        // When no choice is given the field is not touched at all, so the value saved is the one
        // the panel showed.
        if (c.chosen[0])
            Set({{"空白不可", c.chosen}});
        Set({{"文字数", "5"}}); // any edit, so the row is written
        Close();
        EXPECT_LT(Panel(), 0) << RecorderBoxesText();
        EXPECT_EQ(Fld("0002", "空白不可"), c.saved);
    }
}

TEST_P(ShtDesignTest, RepeatCountOfOneIsRefusedAndZeroAccepted)
{
    // An array of three elements starting at 1; the test changes its count to a refused value and
    // then to 0.
    Item("0001", "Q", {{"配列開始", "1"}, {"配列個数", "3"}});
    ASSERT_GE(OpenSheet(), 0);
    // The sheet may show the first element as Q01 or the item as plain Q; the test accepts either.
    PlnSetTarget(Control("Q01") >= 0 ? Control("Q01") : Control("Q"), 0, 0);
    ASSERT_GE(PlnOpen(4), 0) << RecorderBoxesText();
    Set({{"配列個数", "1"}});
    Close();
    EXPECT_EQ(LastBox(), "「個数」は、２以上の値を入力してください。");
    EXPECT_GE(Panel(), 0);
    // The refused 1 must not have reached the table, so the 3 of the inserted row is still there.
    EXPECT_EQ(Fld("0001", "配列個数"), "3");
    // Two entries are stored in another form. The letter B becomes 1066, that is 1000 plus its
    // character code 66, and a 配列番号 of 4 is stored as 3.
    Set({{"配列個数", "0"}, {"配列番号", "4"}, {"印字開始番号", "B"}});
    Close();
    EXPECT_LT(Panel(), 0);
    EXPECT_EQ(Fld("0001", "配列個数"), "0");
    EXPECT_EQ(Fld("0001", "印字開始番号"), "1066");
    EXPECT_EQ(Fld("0001", "配列番号"), "3");
}

TEST_P(ShtDesignTest, KeyItemMadeACheckFieldMarksTheSheetRecord)
{
    // The two columns start at 0, so the 1 found in each at the end can come only from closing the
    // panel.
    Record("\"予備３\",\"既存データ\"", "0,0");
    // The item is a key item because TESK_IDX has an entry of the same name, ID; that list is read
    // by ShtLoadIndexItems before the panel opens.
    IndexItem("0001", "ID");
    Item("0001", "ID");
    ASSERT_GE(OpenSheet(), 0);
    ASSERT_EQ(ShtLoadIndexItems(), 0);
    Target("ID");
    ASSERT_GE(PlnOpen(5), 0);
    EXPECT_LT(CtlIndexInSlot(Panel(), "文字型"), 0) << "the key item's panel has 既存データ instead";
    Set({{"文字数", "3"}, {"最大数", "1"}, {"重ね文字", "ABC"}, {"既存データ", "2"}});
    // The item exists already as a text, so closing asks before it becomes a check field. After No
    // neither the item nor the sheet record may have changed.
    RecorderScriptAnswer(IDNO); // not turned into a check field: nothing written
    Close();
    EXPECT_EQ(Fld("0001", "編集"), "左詰");
    EXPECT_EQ(Pap("予備３"), "0");
    Target("ID");
    // The panel is opened afresh and all entries are set again, because nothing of the refused
    // attempt was saved.
    ASSERT_GE(PlnOpen(5), 0);
    Set({{"文字数", "3"}, {"最大数", "1"}, {"重ね文字", "ABC"}, {"既存データ", "2"}});
    // With Yes three things are written together: the item becomes a check field that must be
    // filled (空白不可 2), 予備３ is set to 1, and the choice 2 for 既存データ is stored as 1.
    RecorderScriptAnswer(IDYES);
    Close();
    EXPECT_EQ(Fld("0001", "編集"), "ﾁｪｯｸ");
    EXPECT_EQ(Fld("0001", "空白不可"), "2");
    EXPECT_EQ(Pap("予備３"), "1");
    EXPECT_EQ(Pap("既存データ"), "1");
}

// ---- Item operations ----

TEST_P(ShtDesignTest, DuplicateTakesTheNextFreeCodeAndStaysOnThePage)
{
    // T001 and T002 are taken, so the copy of T001 must become T003. Texts count in their own
    // family of codes with a T, apart from the numbered 0001.
    Item("T001", "", {{"重ね文字", "'ご記入ください'"}, {"Ｘ座標", "100"}});
    Item("T002", "", {{"重ね文字", "'注意'"}});
    Item("0001", "AGE", {{"Ｘ座標", "800"}, {"文字数", "3"}});
    ASSERT_GE(OpenSheet(), 0);
    // A text has no name to look up, so its control is found by the area code.
    PlnSetTarget(ControlOf("T001"), 0, 0);
    EXPECT_EQ(PlnDuplicateItem(), 0) << RecorderBoxesText();
    EXPECT_EQ(Fld("T003", "重ね文字"), "ご記入ください");
    EXPECT_GT(atoi(Fld("T003", "Ｘ座標").c_str()), 100);
    Target("AGE");
    int width = CtlAt(Control("AGE"))->width;
    EXPECT_EQ(PlnDuplicateItem(), 0) << RecorderBoxesText();
    // AGE stands at 800 on a content area 840 wide. A copy is placed to the right of its original,
    // as T003 shows, so here it has to be pushed back until x plus its width is at most 840.
    int x = atoi(Fld("0002", "Ｘ座標").c_str());
    EXPECT_LE(x + width, 840) << "the copy is moved back inside the page";
    // The copy keeps the name of its original; only the code is new.
    EXPECT_EQ(Fld("0002", "領域名"), "AGE");
}

TEST_P(ShtDesignTest, AFullFamilyRefusesNewAndDuplicatedItems)
{
    // Fills every code from T001 to T999 with one statement, as 999 single inserts through Exec
    // would open and close the table each time. The server builds the numbers with
    // generate_series, the other kinds with a recursive query and printf.
    Exec("TESK_FLD",
         kind() == DB_KIND_SERVER
             ? "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"重ね文字\") select '0001', "
               "'T'||lpad(i::text,3,'0'), '', 'x' from generate_series(1,999) i"
             : "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"重ね文字\") with recursive "
               "n(i) as (select 1 union all select i+1 from n where i<999) select '0001', "
               "printf('T%03d',i), '', 'x' from n");
    ASSERT_EQ(Rows(), 999);
    ASSERT_GE(OpenSheet(), 0);
    PlnSetTarget(ControlOf("T001"), 0, 0);
    RecorderClear();
    // The code has three digits after the T, so nothing follows T999. The duplicate is refused
    // with a message naming that code, and the row count below shows that nothing was written.
    EXPECT_EQ(PlnDuplicateItem(), -1);
    EXPECT_NE(LastBox().find("T999"), std::string::npos) << RecorderBoxesText();
    TargetNew();
    // Opening the editor for a new text fails as well, before a panel exists.
    EXPECT_EQ(PlnOpen(2), -1);
    EXPECT_EQ(PlnPanelSlot(), -1);
    EXPECT_EQ(Rows(), 999);
    RecorderClear();
    // This refusal is about the name and not the full family: parentheses cannot stand in a column
    // name. Exactly one box may appear.
    EXPECT_EQ(PlnPrepareItem(1, "A(B)", "", 0, 4), -1) << "a name that cannot be a column";
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(Rows(), 999);
}

TEST_P(ShtDesignTest, DeletingAMissingRowReportsIt)
{
    Item("0001", "AGE");
    // An empty 重ね文字 with a size makes the item a frame, and the question names it by that size,
    // 30×20, for want of a name.
    Item("T001", "", {{"重ね文字", "''"}, {"横幅", "30"}, {"高さ", "20"}});
    ASSERT_GE(OpenSheet(), 0);
    PlnSetTarget(ControlOf("T001"), 0, 0);
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(PlnDeleteItem(), 0);
    EXPECT_EQ(LastBox(), "“罫線枠(30×20)”を削除してもよろしいですか？");
    EXPECT_EQ(Fld("T001", "領域名"), "<none>");
    // The row is removed behind the screen's back. The control AGE is still on the sheet and can
    // be chosen, so the deletion has to notice by itself that its row is gone.
    Exec("TESK_FLD", "delete from TESK_FLD where \"領域コード\"='0001'");
    Target("AGE");
    EXPECT_EQ(PlnDeleteItem(), -1);
    EXPECT_EQ(LastBox(), "記入欄“0001”は存在しません。");
}

TEST_P(ShtDesignTest, DroppedFilesBecomeItemsAndBadFilesChangeNothing)
{
    ASSERT_GE(OpenSheet(), 0);
    std::string folder = fixture.Path();
    // Only the first line becomes the title. Its five double-byte characters are 10 bytes, and 10
    // is the 文字数 expected below.
    ASSERT_TRUE(TestWriteFile(folder + "\\title.txt", "アンケート\r\n二行目\r\n"));
    // 201 bytes are one more than タイトル holds.
    ASSERT_TRUE(TestWriteFile(folder + "\\long.txt", std::string(201, 'a') + "\r\n"));
    // A lead byte with no second byte after it: the line ends in the middle of a character.
    ASSERT_TRUE(TestWriteFile(folder + "\\broken.txt", "\x82\r\n"));
    ASSERT_TRUE(TestWriteFile(folder + "\\broken.bmp", "not a picture"));
    TargetNew(40, 60);
    // On success a table handle is returned still open, and the caller owns it; it is closed here
    // before the row is read back through other handles.
    int t = PlnPrepareItem(1, "", (folder + "\\title.txt").c_str(), 0, 0);
    ASSERT_GT(t, 0) << RecorderBoxesText();
    db_close(t);
    EXPECT_EQ(Fld("T001", "タイトル"), "アンケート");
    EXPECT_EQ(Fld("T001", "文字数"), "10");
    EXPECT_EQ(Fld("T001", "Ｘ座標"), "40");
    // missing.jpg is never written, so it stands for a file that cannot be found. Every bad file
    // must give -1 with a single box, and the one row counted at the end is that of title.txt.
    for (const char *bad : {"long.txt", "broken.txt", "broken.bmp", "missing.jpg"}) {
        RecorderClear();
        EXPECT_EQ(PlnPrepareItem(1, "", (folder + "\\" + bad).c_str(), 0, 0), -1) << bad;
        EXPECT_EQ(RecorderBoxes().size(), 1u) << bad;
    }
    EXPECT_EQ(Rows(), 1);
}

// ---- The choice editor ----

TEST_P(ShtDesignTest, ChoiceEditorGridFillsJoinsAndHandsBack)
{
    ASSERT_GE(OpenSheet(), 0);
    TargetNew();
    ASSERT_GE(PlnOpen(5), 0);
    // Five choices over two rows give three in the first row and two in the second.
    Set({{"領域名", "Q5"}, {"文字数", "5"}, {"複数行指定", "2"}, {"配列個数", "2"}, {"重ね文字", "ABCDE"}});
    SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CHOICES, 0);
    ASSERT_GE(MeditSlot(), 0) << RecorderBoxesText();
    // Column and row of each field: three choices across stand 10 columns apart from column 2, and
    // the second row begins two rows lower. MARK04 is therefore at 2, 5.
    int expected[5][2] = {{2, 3}, {12, 3}, {22, 3}, {2, 5}, {12, 5}}; // three across, then two
    for (int n = 1; n <= 5; n++) {
        char name[16];
        snprintf(name, sizeof name, "MARK%02d", n);
        const CtlEntry *e = CtlAt(CtlIndexInSlot(MeditSlot(), name));
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->column, expected[n - 1][0]) << name;
        EXPECT_EQ(e->row, expected[n - 1][1]) << name;
    }
    EXPECT_EQ(Get(MeditSlot(), "MARK03"), "C");
    TestShootWindow(ScrWindow(SCRW_MEDIT), "..\\medit.bmp");

    // A text is split into the fields and joined again; 1 works on the printed texts (MARK), 2 on
    // the values (DATA).
    struct Join {
        const char *text;
        int which;
        const char *joined;
    } joins[] = {
        {"A C", 1, "A C  "}, {"w1,,w3", 1, "w1,,w3,,"}, {"男,,女", 1, "男,,女,,"},
        {"", 2, ""},         {"〃,x,y", 2, "〃"},       {"1,2,3,4,5", 2, "12345"},
    };
    // With five fields, "A C" fills A, a blank and C, and comes back padded to five characters.
    // "w1,,w3" has longer texts, so it is joined with commas, four of them for five fields. Values
    // of one character each lose their commas: "1,2,3,4,5" becomes "12345".
    for (auto &j : joins) {
        MeditFillFields(j.text, j.which);
        EXPECT_EQ(MeditJoinFields(j.which), j.joined) << j.text;
    }
    // The ^ in second place hides that choice. The values then join to 1, ^ and three blanks, so
    // each value stays in the place of its choice.
    MeditFillFields("A^CDE", 1);
    MeditFillFields("1", 2);
    EXPECT_EQ(MeditJoinFields(2), "1^   ") << "a hidden choice takes no value";
    // The two double-byte texts are divided at the comma and not in the middle of a character.
    MeditFillFields("\x82\xa0,\x82\xa2", 1);
    EXPECT_EQ(Get(MeditSlot(), "MARK01"), "\x82\xa0");
    EXPECT_EQ(Get(MeditSlot(), "MARK02"), "\x82\xa2");
    // A value for each box: one character a choice must name every box, or the item is refused as it closes.
    for (const char *data : {"DATA01", "DATA02", "DATA03", "DATA04", "DATA05"})
        CtlPutText(MeditSlot(), data, data[5] == '1' ? "a" : "b");
    // Command 100 closes the editor and hands its texts to the panel. Two of five are filled, so
    // the panel gets them with four commas, which keeps the empty choices in place.
    SendMessageA(ScrWindow(SCRW_MEDIT), SCRM_COMMAND, 100, 0);
    EXPECT_LT(MeditSlot(), 0);
    EXPECT_EQ(Get(Panel(), "重ね文字"), "\x82\xa0,\x82\xa2,,,");
    // A check field needs its 最大数 before the panel will close and write it.
    Set({{"最大数", "1"}});
    Close();
    EXPECT_EQ(Fld("0001", "重ね文字"), "\x82\xa0,\x82\xa2,,,");
}

// Enter in the choices of a check field offers 変換条件 one value character per choice ('^' for a hidden
// one), typed through the panel's edit box. The entry box's recognition unit has no fourth choice to click.
TEST_P(ShtDesignTest, EnterInTheChoicesOffersTheirValueCharacters)
{
    ASSERT_GE(OpenSheet(), 0);
    TargetNew();
    ASSERT_GE(PlnOpen(5), 0) << RecorderBoxesText();
    ScrSetCurrentSlot(Panel());
    // The panel's edit box works on the current field, so the focus must be on 重ね文字 before the
    // text and Enter are sent to it.
    FldSetFocus("重ね文字");
    HWND edit = ScrSlotAt(Panel())->editBox;
    // Four choices: the ^ alone is a hidden one, and the comma inside the quotes belongs to the
    // last. The offer is therefore 1 for A, ^ for the hidden one, 2 for B and 3 for "c,d".
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM) "A,^,B,\"c,d\"");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(edit, WM_KEYUP, VK_RETURN, 0);
    const CtlEntry *conversion = CtlAt(CtlIndexInSlot(Panel(), "変換条件"));
    ASSERT_TRUE(conversion);
    EXPECT_STREQ(conversion->list, "1^23,〃=(選択肢の内容を取得)");
    // The name and 最大数 are set but no 文字数, so the item counts as empty and closing asks the
    // question answered below.
    Set({{"領域名", "Q5"}, {"最大数", "1"}});
    RecorderScriptAnswer(IDYES); // no count of choices: not added
    Close();
    EXPECT_LT(Panel(), 0) << RecorderBoxesText();

    TargetNew(300, 300);
    ASSERT_GE(PlnOpen(1), 0) << RecorderBoxesText();
    const CtlEntry *unit = CtlAt(CtlIndexInSlot(Panel(), "タイプ"));
    ASSERT_TRUE(unit);
    // The list ends in an empty fourth entry, and the mask in join has its ^ in fourth place, the
    // sign used for a hidden choice.
    EXPECT_STREQ(unit->list, "文字枠,記入欄,  〃,");
    EXPECT_EQ(unit->decimals, 4);
    EXPECT_STREQ(unit->join, "   ^");
    EXPECT_GE(CtlIndexInSlot(Panel(), "全長指定"), 0);
    TestShootWindow(ScrWindow(SCRW_PLN), "..\\pln_entry.bmp");
    RecorderScriptAnswer(IDYES); // the new item left empty is dropped
    SendMessageA(ScrWindow(SCRW_PLN), SCRM_COMMAND, PLN_CMD_CLOSE, 0);
}

// ---- The correction-mark setting ----

TEST_P(ShtDesignTest, CorrectionMarksRefuseOneSidedMarginsAndSaveStandardAreas)
{
    // All four values differ, so a field loaded from the wrong column would show.
    Record("\"補正Ｘ余白\",\"補正Ｙ余白\",\"補正Ｘエリア１\",\"補正Ｙエリア１\"", "3,4,30,20");
    ASSERT_GE(OpenSheet(), 0);
    ASSERT_EQ(HoseiOpen(), 0) << RecorderBoxesText();
    int slot = HoseiSlot();
    EXPECT_EQ(atoi(Get(slot, "補正Ｘ余白").c_str()), 3);
    EXPECT_EQ(atoi(Get(slot, "補正Ｙエリア").c_str()), 20);
    // A margin in one direction only is refused, whichever of the two it is. The editor must stay
    // open in the same slot, and the stored 3 must remain.
    for (auto margins : {std::pair<const char *, const char *>{"5", "0"}, {"0", "7"}}) {
        RecorderClear();
        CtlPutText(slot, "補正Ｘ余白", margins.first);
        CtlPutText(slot, "補正Ｙ余白", margins.second);
        SendMessageA(ScrWindow(SCRW_HOSEI), SCRM_COMMAND, 100, 0);
        EXPECT_EQ(HoseiSlot(), slot);
        EXPECT_NE(LastBox().find("の余白」に値を入力してください。"), std::string::npos);
        EXPECT_EQ(Pap("補正Ｘ余白"), "3");
    }
    // Four zeros are accepted, unlike a single zero margin. The record keeps the zeros, while
    // g_reading gets the standard area of 200 x 144 to work with.
    for (const char *field : {"補正Ｘ余白", "補正Ｙ余白", "補正Ｘエリア", "補正Ｙエリア"})
        CtlPutText(slot, field, "0");
    SendMessageA(ScrWindow(SCRW_HOSEI), SCRM_COMMAND, 100, 0);
    EXPECT_LT(HoseiSlot(), 0);
    EXPECT_EQ(Pap("補正Ｘエリア１"), "0");
    EXPECT_EQ(Pap("補正Ｙ余白"), "0");
    EXPECT_EQ(g_reading.markAreaWidth, 200);
    EXPECT_EQ(g_reading.markAreaHeight, 144);
    EXPECT_EQ(g_reading.markOffsetX, 0);
}

// ---- Sheet checks ----

TEST_P(ShtDesignTest, SheetChecksOverSmallSheets)
{
    // Describes a sheet by its items besides the key item ID, which the loop adds to every case.
    struct CheckCase {
        const char *what;
        std::vector<std::pair<const char *, Values>> items; // code, columns (the name is the code's own)
        int colour;
        int result;
        const char *message; // part of the last box; "" none
    };
    // Many cases come in pairs on either side of a limit: x 840 fails and 839 passes on a content
    // width of 840. With colour 0 the black mark threshold 19 fails; 20 passes with colour 40, -1
    // passes with colour 0, and 19 passes with colour 41.
    const CheckCase cases[] = {
        {"x equal to the paper width is outside", {{"0002", {{"Ｘ座標", "840"}}}}, 41, -1, "用紙サイズ外"},
        {"x just inside", {{"0002", {{"Ｘ座標", "839"}}}}, 41, 0, ""},
        {"a conversion with letters on a number",
         {{"0002", {{"文字型", "'数値'"}, {"最大値", "'99'"}, {"変換条件", "'1=A,2=B'"}}}},
         41,
         -1,
         "1=A,2=B"},
        {"a numeric conversion",
         {{"0002", {{"文字型", "'数値'"}, {"最大値", "'99'"}, {"変換条件", "'1=10,2=-5.5'"}}}},
         41,
         0,
         ""},
        {"a number without a maximum", {{"0002", {{"文字型", "'数値'"}}}}, 41, -1, "「最大値」の値を設定"},
        {"black mark threshold 19",
         {{"0002", {{"編集", "'ﾁｪｯｸ'"}, {"マーク型", "1"}, {"網掛け", "1"}, {"しきい値", "19"}, {"少数部桁数", "1"}}}},
         0,
         -1,
         "“20”以上"},
        {"black mark threshold 20",
         {{"0002", {{"編集", "'ﾁｪｯｸ'"}, {"マーク型", "1"}, {"網掛け", "1"}, {"しきい値", "20"}, {"少数部桁数", "1"}}}},
         40,
         0,
         ""},
        {"black mark threshold -1",
         {{"0002", {{"編集", "'ﾁｪｯｸ'"}, {"マーク型", "1"}, {"網掛け", "1"}, {"しきい値", "-1"}, {"少数部桁数", "1"}}}},
         0,
         0,
         ""},
        {"red print threshold 19",
         {{"0002", {{"編集", "'ﾁｪｯｸ'"}, {"マーク型", "1"}, {"網掛け", "1"}, {"しきい値", "19"}, {"少数部桁数", "1"}}}},
         41,
         0,
         ""},
        {"a check field without a maximum count",
         {{"0002", {{"編集", "'ﾁｪｯｸ'"}, {"少数部桁数", "0"}}}},
         41,
         -1,
         "「最大数」"},
        {"a name with a sign", {{"0002", {{"領域名", "'A-B'"}}}}, 41, -1, "“記号”"},
        {"a reserved name in lower case", {{"0002", {{"領域名", "'image'"}}}}, 41, -1, "“image”は使用できません"},
        {"a duplicated name", {{"0002", {{"領域名", "'ID'"}}}}, 41, -1, "重複"},
    };
    // Every case then has an item ID to match this entry. Without it each sheet would fail for the
    // missing key field and not for the fault it is meant to show.
    IndexItem("0001", "ID");
    ASSERT_GE(OpenSheet(), 0);
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        Exec("TESK_FLD", "delete from TESK_FLD");
        Item("0001", "ID");
        // An item is called N and its code, as in N0002, so names are distinct and valid unless
        // the case itself gives one.
        for (auto &item : c.items) {
            // A name given as a column (an SQL literal) replaces the code's own.
            std::string name = std::string("N") + item.first;
            Values more;
            // A name comes as an SQL literal, so its first and last character, the quotes, are cut
            // off: 'A-B' becomes A-B. Item puts quotes around it again.
            for (auto &v : item.second) {
                if (std::string(v.first) == "領域名")
                    name = v.second.substr(1, v.second.size() - 2);
                else
                    more.push_back(v);
            }
            Item(item.first, name.c_str(), more);
        }
        ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
        // Set for every case, since the colour stays as the last case left it and decides how
        // thresholds are judged.
        ShtSetPrintColour(c.colour);
        RecorderClear();
        EXPECT_EQ(ShtCheckSheet(), c.result) << RecorderBoxesText();
        if (c.message[0])
            EXPECT_NE(LastBox().find(c.message), std::string::npos) << RecorderBoxesText();
        else
            EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    }
}

TEST_P(ShtDesignTest, SheetCheckCountsItemsAndNeedsIndexItems)
{
    ASSERT_GE(OpenSheet(), 0);
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), -1);
    EXPECT_TRUE(RecorderBoxes().empty()) << "an empty TESK_IDX fails without a message";
    // The key item has the name of the first item made below, so the sheet satisfies the key check
    // and only the count matters.
    IndexItem("0001", "N0001");
    std::string values;
    // 255 items in one insert, laid out on a grid so that all lie on the sheet. Number 255 stands
    // at x = 10 + 15 * 40 = 610 and y = 10 + 12 * 80 = 970, inside 840 x 1188.
    for (int i = 1; i <= 255; i++) {
        char row[96];
        snprintf(row, sizeof row, "%s('0001','%04d','N%04d','TESK',%d,%d,5,6,1)", i > 1 ? "," : "", i, i,
                 10 + i % 20 * 40, 10 + i / 20 * 80);
        values += row;
    }
    Exec("TESK_FLD", "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"種別\",\"Ｘ座標\",\"Ｙ座標\","
                     "\"横幅\",\"高さ\",\"文字数\") values " +
                         values);
    ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
    // Exactly 255 items are still accepted; the one added next must bring the refusal.
    EXPECT_EQ(ShtCheckSheet(), 0) << RecorderBoxesText();
    // Placed at y 1100, below the last row of the grid, so that its place gives no other reason to
    // refuse the sheet.
    Item("0256", "N0256", {{"Ｙ座標", "1100"}});
    ASSERT_EQ(ShtRebuildScreen(ShtSheetSlot(), 0), 0);
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), -1);
    EXPECT_EQ(LastBox(), "記入欄(チェック欄)の数が「255」を超えました。(項目数：256)");
}

TEST_P(ShtDesignTest, BothSidesCollideArrayElementsWithPlainNames)
{
    // Start 1 and count 3 make the fields Q01, Q02 and Q03, though the row itself is called Q.
    Item("0001", "Q", {{"配列開始", "1"}, {"配列個数", "3"}});
    // Written with its own SQL because Item always writes page 0001. Start -1 and count 0 make it
    // a plain field, whose name Q02 meets the second element of the array on the other page.
    Exec("TESK_FLD", "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"配列開始\",\"配列個数\") "
                     "values ('0002','0001','Q02',-1,0)");
    EXPECT_EQ(ShtCheckBothSides(), -1);
    EXPECT_EQ(LastBox(), "フィールド名“Q02”は、重複しています。");
    Exec("TESK_FLD", "update TESK_FLD set \"領域名\"='Q04' where \"ＯＣＲコード\"='0002'");
    // The result is the number of fields on both pages: three elements and Q04 make 4.
    EXPECT_EQ(ShtCheckBothSides(), 4);
}

TEST_P(ShtDesignTest, MissingKeyFieldIsCreatedAtTheFirstFreeCode)
{
    IndexItem("0001", "KEY");
    // The codes leave a gap at 0003, and the new key field must fill it and not go after 0004.
    for (const char *code : {"0001", "0002", "0004"})
        Item(code, (std::string("N") + code).c_str());
    ASSERT_GE(OpenSheet(), 0);
    ASSERT_EQ(ShtLoadIndexItems(), 0);
    RecorderClear();
    // None of the items is called KEY, so the check fails first; it is run again at the end to
    // show that the added field is enough.
    EXPECT_EQ(ShtCheckSheet(), -1);
    EXPECT_NE(LastBox().find("キー項目“KEY”を定義してください。"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(ShtAddKeyField(), 0) << RecorderBoxesText();
    // The new field takes its name and its width of 6 from the TESK_IDX entry, and is set to be
    // padded with zeros.
    EXPECT_EQ(Fld("0003", "領域名"), "KEY");
    EXPECT_EQ(Fld("0003", "編集"), "０埋");
    EXPECT_EQ(Fld("0003", "文字数"), "6");
    EXPECT_GE(Control("KEY"), 0);
    // A second call succeeds without adding anything: three items and one key field make the 4
    // rows.
    EXPECT_EQ(ShtAddKeyField(), 0);
    EXPECT_EQ(Rows(), 4) << "a key field on the sheet is not made twice";
    RecorderClear();
    EXPECT_EQ(ShtCheckSheet(), 0) << RecorderBoxesText();
}

// Stands in for the font lookup and reports every face as missing; as with SysFontInstalled, 0
// means installed and -1 not.
static int FindsNoFont(const char *) { return -1; }

TEST_P(ShtDesignTest, HandwritingFaceIsCheckedWhenATextUsesIt)
{
    // 文字太 3 is what makes a text use the handwriting face; the last step sets it to 1 to take that
    // use away.
    Item("T001", "", {{"重ね文字", "'記入例'"}, {"文字太", "3"}});
    EXPECT_EQ(SysFontInstalled("NALOTESK"), 0) << "the handwriting face is installed in the prefix";
    EXPECT_EQ(ShtCheckHandFont(), 0);
    // From here the face appears to be missing, so the same sheet that just passed has to fail.
    ShtSetFontProbe(FindsNoFont);
    RecorderClear();
    EXPECT_EQ(ShtCheckHandFont(), -1);
    EXPECT_NE(LastBox().find("\\fonts”の“NALOTESK.ttf”"), std::string::npos) << RecorderBoxesText();
    // The probe still finds no font, yet the check passes, because no text needs the face any
    // more.
    Exec("TESK_FLD", "update TESK_FLD set \"文字太\"=1");
    EXPECT_EQ(ShtCheckHandFont(), 0);
}

// Runs every TEST_P above once for each of the three kinds, with KindName giving the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Kinds, ShtDesignTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         KindName);

// ---- Pure rules ----

TEST(ShtDesignText, ConversionCandidatesGiveACharacterPerChoice)
{
    // Without choices only the entry that takes over the choice's own text is offered.
    EXPECT_EQ(PlnConversionCandidates(""), "〃=(選択肢の内容を取得)");
    // A choice beginning with ^ is hidden and keeps a ^ in its place without using up a code, so b
    // gets 1 and d gets 2.
    EXPECT_EQ(PlnConversionCandidates("^a,b,^c,d"), "^1^2,〃=(選択肢の内容を取得)");
    // More choices than there are code characters. The codes run 1 to 9, 0, then from A on, and
    // the comma at index 108 shows that 108 of the 110 choices received one.
    std::string many;
    for (int i = 0; i < 110; i++)
        many += many.empty() ? "x" : ",x";
    std::string codes = PlnConversionCandidates(many.c_str());
    EXPECT_EQ(codes.substr(0, 11), "1234567890A");
    EXPECT_EQ(codes.find(','), 108u) << "one code character each, as far as they go";
}

TEST(ShtDesignText, StartNumbersDrivesAndDoubleBytes)
{
    // A letter is kept as 1000 plus its character code, so B (66) is 1066, while digits are taken
    // as the number they spell. Showing the number has to reverse both.
    EXPECT_EQ(PlnReadStartNumber("B"), 1066);
    EXPECT_EQ(PlnReadStartNumber("12"), 12);
    char shown[8];
    PlnShowStartNumber(1066, shown, sizeof shown);
    EXPECT_STREQ(shown, "B");
    PlnShowStartNumber(12, shown, sizeof shown);
    EXPECT_STREQ(shown, "12");
    // Only a drive followed by a backslash is removed. "C:a.bmp" is relative to the drive's
    // current folder and would mean another file without its drive, and a network path has no
    // drive at all.
    struct {
        const char *in, *out;
    } drives[] = {{"C:\\pic\\a.bmp", "\\pic\\a.bmp"}, {"C:a.bmp", "C:a.bmp"}, {"\\\\srv\\a.bmp", "\\\\srv\\a.bmp"}};
    for (auto &d : drives) {
        char path[64];
        StrCopy(path, sizeof path, d.in);
        PlnStripDrive(path);
        EXPECT_STREQ(path, d.out);
    }
    // Both tests answer 0 for yes and -1 for no; an empty text counts as all double-byte.
    EXPECT_EQ(StrIsAllDoubleByte(""), 0);
    // The second character ends in 0x5C, the code of a backslash. It must be taken as the trail
    // byte of its pair and not as a single-byte character.
    EXPECT_EQ(StrIsAllDoubleByte("\x82\xa0\x83\x5c"), 0);
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // "\xa0a" would be read as one number.
    EXPECT_EQ(StrIsAllDoubleByte("\x82\xa0"
                                 "a"),
              -1);
    EXPECT_EQ(StrIsAllDoubleByte("\x82\xa0\x82"), -1) << "an odd text ending in a lead byte";
    EXPECT_EQ(StrHasNoDoubleByte("abc\xb1"), 0) << "half-width katakana are single bytes";
    EXPECT_EQ(StrHasNoDoubleByte("a\x82\xa0"), -1);
    int column, row;
    // With 3 as the third argument the five choices fill column by column in two rows, so index 2
    // begins the second column and index 4 is alone in the third.
    int down[5][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}; // two, two and one down the columns
    for (int i = 0; i < 5; i++) {
        MeditCell(i, 5, 3, 2, &column, &row);
        EXPECT_EQ(column, down[i][0]);
        EXPECT_EQ(row, down[i][1]);
    }
    // With 0 as the third argument all choices stay in one row in spite of the 2 passed after it,
    // so the index is the column.
    MeditCell(4, 5, 0, 2, &column, &row);
    EXPECT_EQ(column, 4);
    EXPECT_EQ(row, 0);
}

} // namespace
