// The list's table documentation on the file database and the test server: Ctrl + '{' with the debug
// setting asks, writes "<screen>.TXT" and shows it in Notepad; a refusal writes nothing, and a file that
// cannot be written is said.
#include "db/db.h"
#include "entry/list/lst_doc.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_table.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/fld.h"
#include "tests/entry/item_list_fixture.h"

// Runs the list's document command against real windows and a real database, once for each
// database kind. The set-up restarts the screen system with the debug setting in place, and each
// test then gives the open list's slot a screen name, from which the document's file name is made.
// Message-box answers are scripted before the command is sent, because the boxes come up while the
// command is still running. The file is then compared as a whole, and the Notepad window is found
// by its title and closed.
class LstDocTest : public ItemListTest
{
  protected:
    // DOCDB returns in the database name line of the expected document, so the two must change
    // together.
    LstDocTest() : ItemListTest("DOCDB", "lst_doc_run") {}
    void SetUp() override
    {
        ItemListTest::SetUp();
        // A skip or fatal failure in the base set-up leaves only that function, so it has to be
        // tested for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The debug setting comes from "OCR.INI" at start-up.
        ASSERT_TRUE(TestWriteFile(folder + "\\OCR.INI", "DEBUG=1\r\n"));
        // The base set-up started the screens before the INI file existed; only a new start reads
        // it. The key count, database folder and server are then set after the start.
        ScrShutdown();
        ASSERT_EQ(ScrStartup(main), 0);
        FkeySetKeyboardKeys(12);
        db_setdir(folder.c_str());
        if (kind() == DB_KIND_SERVER)
            db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + getenv("DB_TEST_PGPORT")).c_str());
        // Stops here if the setting was not taken up, before the tests send a command that depends
        // on it.
        ASSERT_EQ(db_debuglevel(), 1);
    }
    // The command with Ctrl held, as the list's key handling sends it.
    void CtrlCommand(int code)
    {
        // The whole key state is read first so that only Ctrl changes; 0x80 is the bit for a key
        // held down. SendMessageA returns after the command is handled, so Ctrl stays down
        // throughout and is released for whatever follows.
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SendMessageA(ScrWindow(SCRW_LST), SCRM_COMMAND, code, 0);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    // Closes the Notepad window that shows the file; false when none came up.
    static bool CloseNotepad(const std::string &file)
    {
        // Notepad starts as a separate process, so its window is looked for up to 100 times, 100
        // ms apart: about ten seconds before giving up.
        for (int i = 0; i < 100; i++) {
            NotepadSearch search = {file.c_str(), nullptr};
            EnumWindows(FindNotepad, (LPARAM)&search);
            if (search.found) {
                PostMessageA(search.found, WM_CLOSE, 0, 0);
                return true;
            }
            Sleep(100);
        }
        return false;
    }
    struct NotepadSearch {
        const char *file;
        HWND found;
    };
    static BOOL CALLBACK FindNotepad(HWND window, LPARAM param)
    {
        auto *search = (NotepadSearch *)param;
        char title[512] = "";
        GetWindowTextA(window, title, sizeof title);
        if (strstr(title, search->file) && IsWindowVisible(window))
            search->found = window;
        // FALSE ends the enumeration, so the first visible window whose title contains the file
        // name is kept.
        return search->found == nullptr;
    }
};

TEST_P(LstDocTest, CtrlBraceWritesTheTableDocumentAndShowsIt)
{
    Rows("0001,0002,0003");
    // Item 0004 goes into group B, so the list opened on group A has the 3 records that the count
    // section expects.
    Rows("0004", "B");
    ASSERT_EQ(Open(1, true, "A"), 0) << RecorderBoxesText();
    ScrSlot *slot = ScrSlotAt(g_lst.slot);
    ASSERT_TRUE(slot);
    StrCopy(slot->screenName, sizeof slot->screenName, "ITEMDOC");
    std::string file = folder + "\\ITEMDOC.TXT";

    RecorderClear();
    // No is tried first: the file must still be missing, so the one read later can only come from
    // the second command.
    RecorderScriptAnswer(IDNO);
    CtrlCommand('{');
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "ドキュメントファイル“ITEMDOC.TXT”を出力します。");
    EXPECT_EQ(TestReadFile(file), "<missing>");

    RecorderClear();
    RecorderScriptAnswer(IDYES);
    CtrlCommand('{');
    EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    const std::string rule(84, '-');
    // Double-width characters count as two columns: コード is followed by 15 blanks and 品名 by 17, and
    // both column names start 21 columns after the title's start. The statement comes from
    // LstSelectText itself, so its join is checked separately below.
    std::string expected = "【品目】(ITEMDOC.TXT)\r\n\r\n"
                           "  データベース名：DOCDB\r\n"
                           "  テーブル名　　：ITEM\r\n"
                           "  インデックス名：CODE\r\n"
                           "\r\n〔カラム(フィールド)情報〕\r\n" +
                           rule + "\r\n  No     タ イ ト ル        カラム名  桁数               結 合 条 件\r\n" +
                           rule +
                           "\r\n"
                           "  01 コード               CODE          4              \r\n"
                           "  02 品名                 NAME         20              \r\n"
                           "  03 数量                 QTY           6              \r\n"
                           "  04 分類名               GNAME         8 GRP=GRPS.GCODE \r\n" +
                           rule +
                           "\r\n"
                           "\r\n〔セレクト条件〕\r\n   GRP         ＝A\r\n"
                           "\r\n〔件　数〕\r\n   3 件\r\n"
                           "\r\n〔ｽﾃｰﾄﾒﾝﾄ〕\r\n   " +
                           LstSelectText() + "\r\n";
    EXPECT_EQ(TestReadFile(file), expected);
    EXPECT_NE(std::string(LstSelectText()).find("join GRPS on GRP=GRPS.GCODE"), std::string::npos);
    EXPECT_TRUE(CloseNotepad("ITEMDOC.TXT")) << "Notepad did not show the document";

    // The rows on show are still those of the list after the count.
    char code[16] = "";
    FldGetTextN("CODE", 1, code, sizeof code);
    EXPECT_STREQ(code, "0001");
}

TEST_P(LstDocTest, ADocumentThatCannotBeWrittenIsSaid)
{
    ASSERT_EQ(Open(1), 0) << RecorderBoxesText();
    ScrSlot *slot = ScrSlotAt(g_lst.slot);
    StrCopy(slot->screenName, sizeof slot->screenName, "BUSY");
    ASSERT_TRUE(CreateDirectoryA((folder + "\\BUSY.TXT").c_str(), nullptr)); // a folder takes the name
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    // Called directly, without the key path, to see the return value. The first box is the
    // question answered with yes, the second the failure message.
    EXPECT_EQ(LstWriteTableDoc(), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[1].text, "ドキュメントファイル“BUSY.TXT”を出力できません。");
}

INSTANTIATE_TEST_SUITE_P(Kinds, LstDocTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             // Test names must be unique within the suite, so each kind gets its
                             // own word; the Jet kind falls through to "File".
                             return info.param == DB_KIND_SERVER     ? std::string("Server")
                                    : info.param == DB_KIND_ANYWHERE ? std::string("Anywhere")
                                                                     : std::string("File");
                         });
