// The string search of a list on both file database kinds and the test server: matching by type and whole
// characters, the search up and down from the focused row, the search window with its "SEARCH.TXT", and the
// list's commands after that window closed.
#include "entry/records/cad_int.h"
#include "entry/records/lst_int.h"
#include "entry/list/lst_wnd.h"
#include "entry/list/sch.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr_open.h"
#include "tests/entry/item_list_fixture.h"
#include "ocr/windows/ocr_classes.h"

TEST(SchMatchTest, ValuesMatchByTypeAndWholeCharacters)
{
    struct Case {
        int type;
        const char *value, *text;
        bool match;
    } cases[] = {
        {DB_TEXT, "東京都", "京都", true}, {DB_TEXT, "東京都", "大阪", false}, {DB_TEXT, "", "", true},
        {DB_TEXT, "x", "", false},         {DB_TEXT, "ヂ", "a", false},   // 'a' is only the trail byte
        {DB_TEXT, "ヂa", "a", true},       {DB_TEXT, "ヂb", "ab", false}, // "ab" would start on the trail byte of ヂ
        {DB_TEXT, "xab", "ab", true},      {DB_LONG, "12", "12", true},        {DB_LONG, "12", "1", false},
        {DB_DOUBLE, "1.50", "1.5", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SchMatches(c.type, c.value, c.text), c.match) << c.value << " / " << c.text;
}

class SchTest : public ItemListTest
{
  protected:
    SchTest() : ItemListTest("SCHDB", "sch_run") {}
    std::string Cell(const char *column, int row)
    {
        char text[256];
        FldGetTextN(column, row, text, sizeof text);
        return text;
    }
    void Fill()
    {
        ASSERT_EQ(Sql("insert into ITEM (CODE, NAME, GRP, QTY) values ('0001','東京','A',1),('0002','大阪','A',2),"
                      "('0003','京都','A',3),('0004','大阪南','A',4)"),
                  0);
        ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    }
    static HWND Window() { return ScrWindow(SCRW_SCH); }
    static int Slot() { return ScrSlotOfWindow(Window()); }
    std::string Field(const char *name)
    {
        char text[256] = "";
        CtlGetRawText(Slot(), name, text, sizeof text);
        return text;
    }
    std::string searchFile, savedSearch;
    bool hadSearch = false;
    void SetUp() override
    {
        ItemListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        searchFile = std::string(ScrWorkFolder()) + "\\SEARCH.TXT";
        hadSearch = GetFileAttributesA(searchFile.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (hadSearch)
            savedSearch = TestReadFile(searchFile);
        TestWriteFile(searchFile, "\r\n2\r\n"); // no text, downwards
    }
    void TearDown() override
    {
        if (!searchFile.empty()) {
            DeleteFileA(searchFile.c_str());
            if (hadSearch)
                TestWriteFile(searchFile, savedSearch);
        }
        ItemListTest::TearDown();
    }
};

TEST_P(SchTest, SearchFindsTextInAJapaneseColumnBothWays)
{
    Fill();
    int h = LstHandle();
    FldSetFocus("NAME01");
    EXPECT_EQ(SchRun(h, "大阪", 2), 0) << RecorderBoxesText();
    EXPECT_EQ(Cell("CODE", 1), "0002");
    FldSetFocus("NAME01");
    EXPECT_EQ(SchRun(h, "大阪", 2), 0);
    EXPECT_EQ(Cell("CODE", 1), "0004");
    FldSetFocus("NAME01");
    EXPECT_EQ(SchRun(h, "京", 1), 0); // up from 0004: 京都
    EXPECT_EQ(Cell("CODE", 1), "0003");
    FldSetFocus("NAME01");
    EXPECT_EQ(SchRun(h, "名古屋", 2), -1);
    EXPECT_EQ(Cell("CODE", 1), "0003");         // the page stays
    EXPECT_STREQ(db_getstr(h, "CODE"), "0003"); // and the table's record is its first row's again
    FldSetFocus("QTY01");
    EXPECT_EQ(SchRun(h, "4", 2), 0); // the focused column, compared as a number
    EXPECT_EQ(Cell("CODE", 1), "0004");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(SchTest, TheWindowSearchesItsColumnAndRemembersTheText)
{
    Fill();
    HWND list = ScrWindow(SCRW_LST);
    SetActiveWindow(list);
    FldSetFocus("QTY01");
    // The heading button of the name column chooses it, whatever the focus.
    ASSERT_EQ(SchOpen(LstHandle(), LST_HEADING_BUTTON + 1), 0) << RecorderBoxesText();
    ASSERT_GE(Slot(), 0);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_FALSE(IsWindowEnabled(list));
    char title[64] = "";
    GetWindowTextA(Window(), title, sizeof title);
    EXPECT_STREQ(title, "品名");
    EXPECT_EQ(Field("方向"), "2");
    EXPECT_EQ(Field("検索文字列"), "");
    EXPECT_EQ(CtlAt(CtlIndexInSlot(Slot(), "FIND"))->caption, std::string("FINDDW.BMP"));
    CtlPutText(Slot(), "検索文字列", "大阪");
    SendMessageA(Window(), SCRM_COMMAND, 112, 0);
    EXPECT_LT(Slot(), 0); // closed
    EXPECT_TRUE(IsWindowEnabled(list));
    EXPECT_EQ(Cell("CODE", 1), "0002");
    EXPECT_EQ(TestReadFile(searchFile), "大阪\r\n2\r\n");

    // Opened again, it offers the last text; the direction turns the find button, Enter runs it.
    FldSetFocus("NAME02");
    ASSERT_EQ(SchOpen(LstHandle(), 0), 0);
    EXPECT_EQ(Field("検索文字列"), "大阪");
    CtlPutText(Slot(), "方向", "1");
    SendMessageA(Window(), SCRM_COMMAND, 1, 0);
    EXPECT_EQ(CtlAt(CtlIndexInSlot(Slot(), "FIND"))->caption, std::string("FINDUP.BMP"));
    HWND edit = ScrSlotAt(Slot())->editBox; // the field has the focus: its edit box takes the text and Enter
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM) "東");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(edit, WM_KEYUP, VK_RETURN, 0);
    EXPECT_LT(Slot(), 0);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(TestReadFile(searchFile), "東\r\n1\r\n");

    // A cancel runs nothing and keeps the file; no match leaves the list where it was.
    ASSERT_EQ(SchOpen(LstHandle(), 0), 0);
    EXPECT_EQ(Field("方向"), "1");
    CtlPutText(Slot(), "検索文字列", "京都");
    SendMessageA(Window(), SCRM_COMMAND, 100, 0);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(TestReadFile(searchFile), "東\r\n1\r\n");
    ASSERT_EQ(SchOpen(LstHandle(), 0), 0);
    CtlPutText(Slot(), "検索文字列", "名古屋");
    SendMessageA(Window(), SCRM_COMMAND, 112, 0);
    EXPECT_EQ(Cell("CODE", 1), "0001");
    EXPECT_EQ(TestReadFile(searchFile), "名古屋\r\n1\r\n");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// A "SEARCH.TXT" that cannot be replaced (read-only) keeps its old text; the search still runs and the user
// is told. Once writable again, the next search is remembered, with no scratch file left beside it.
TEST_P(SchTest, AFailedSaveIsToldAndKeepsTheOldFile)
{
    Fill();
    ASSERT_TRUE(TestWriteFile(searchFile, "東\r\n1\r\n"));
    ASSERT_TRUE(SetFileAttributesA(searchFile.c_str(), FILE_ATTRIBUTE_READONLY));
    SetActiveWindow(ScrWindow(SCRW_LST));
    FldSetFocus("NAME01");
    ASSERT_EQ(SchOpen(LstHandle(), 0), 0) << RecorderBoxesText();
    CtlPutText(Slot(), "検索文字列", "大阪");
    CtlPutText(Slot(), "方向", "2");
    SendMessageA(Window(), SCRM_COMMAND, 1, 0);
    SendMessageA(Window(), SCRM_COMMAND, 112, 0);
    EXPECT_EQ(Cell("CODE", 1), "0002");
    SetFileAttributesA(searchFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(TestReadFile(searchFile), "東\r\n1\r\n");
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "“" + searchFile + "”を保存できません。");

    RecorderClear();
    FldSetFocus("NAME01");
    ASSERT_EQ(SchOpen(LstHandle(), 0), 0);
    EXPECT_EQ(Field("検索文字列"), "東"); // the file as it was kept
    CtlPutText(Slot(), "検索文字列", "大阪");
    CtlPutText(Slot(), "方向", "2");
    SendMessageA(Window(), SCRM_COMMAND, 1, 0);
    SendMessageA(Window(), SCRM_COMMAND, 112, 0);
    EXPECT_EQ(Cell("CODE", 1), "0004");
    EXPECT_EQ(TestReadFile(searchFile), "大阪\r\n2\r\n");
    WIN32_FIND_DATAA found;
    std::string scratch = std::string(ScrWorkFolder()) + "\\SCH*.tmp";
    HANDLE find = FindFirstFileA(scratch.c_str(), &found);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << found.cFileName;
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// A damaged "SEARCH.TXT" (a first line longer than any text, a NUL byte) keeps its direction.
TEST_P(SchTest, ADamagedSearchFileKeepsItsDirection)
{
    Fill();
    const std::string damaged[] = {std::string(257, 'x') + "\r\n1\r\n", std::string("大\0阪\r\n1\r\n", 10),
                                   std::string("\0", 1) + std::string(300, 'x') + "2\r\n1\r\n"};
    for (const std::string &bytes : damaged) {
        ASSERT_TRUE(TestWriteFile(searchFile, "\r\n2\r\n")); // downwards before
        ASSERT_EQ(SchOpen(LstHandle(), 0), 0);
        SendMessageA(Window(), SCRM_COMMAND, 100, 0);
        ASSERT_TRUE(TestWriteFile(searchFile, bytes));
        ASSERT_EQ(SchOpen(LstHandle(), LST_HEADING_BUTTON + 1), 0) << RecorderBoxesText();
        EXPECT_EQ(Field("方向"), "1") << bytes.size();
        EXPECT_EQ(CtlAt(CtlIndexInSlot(Slot(), "FIND"))->caption, std::string("FINDUP.BMP"));
        SendMessageA(Window(), SCRM_COMMAND, 100, 0);
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// Enter in the search window closes it, and the target that Enter chose there goes with its controls. When
// the list's remembered control takes no focus (a display-only one), the focus comes back without a new
// target: a command the list gets next (a button's code, as a function key sends it) must move no focus to the
// control that is gone. The list then still takes an edit, stored and read back on another connection.
TEST_P(SchTest, ACommandAfterTheSearchWindowClosedMovesNoFocusOutOfTheList)
{
    Fill();
    HWND list = ScrWindow(SCRW_LST);
    int listSlot = ScrSlotOfWindow(list);
    ScrSlot *s = ScrSlotAt(listSlot);
    int shown = -1;
    for (int i = s->firstControl; i < s->firstControl + s->controlCount && shown < 0; i++)
        shown = CtlAt(i)->state == CTL_DISABLED ? i : -1;
    ASSERT_GE(shown, 0) << "the list has a control that takes no focus";
    s->lastControl = shown;
    SetActiveWindow(list);
    ASSERT_EQ(SchOpen(LstHandle(), LST_HEADING_BUTTON + 1), 0) << RecorderBoxesText();
    HWND edit = ScrSlotAt(Slot())->editBox;
    ASSERT_TRUE(edit);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(edit, WM_KEYUP, VK_RETURN, 0);
    ASSERT_LT(Slot(), 0) << "Enter closes the search window";
    ASSERT_EQ(ScrCurrentSlot(), listSlot);
    SendMessageA(list, SCRM_COMMAND, 21, 0);
    int current = CtlGetCurrent();
    EXPECT_TRUE(current >= s->firstControl && current < s->firstControl + s->controlCount) << current;

    FldSetFocus("QTY02");
    HWND listEdit = s->editBox;
    SendMessageA(listEdit, EM_SETSEL, 0, -1);
    SendMessageA(listEdit, WM_KEYDOWN, VK_DELETE, 0);
    for (char c : std::string("77"))
        SendMessageA(listEdit, WM_CHAR, (WPARAM)(unsigned char)c, 0);
    SendMessageA(listEdit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(listEdit, WM_KEYUP, VK_RETURN, 0);
    int h = db_open("", db, "ITEM", kind(), "ITEM", "", "select * from ITEM where CODE='0002'");
    ASSERT_GT(h, 0) << RecorderBoxesText();
    EXPECT_EQ(db_fetch(h, 2), 0);
    EXPECT_STREQ(db_tostr(h, "QTY"), "77") << RecorderBoxesText();
    db_close(h);
}

// The card of data/screens/SCHCARD.sql over PERSON, in browse mode, with a search button after the name.
static const char *PERSON_SPC = "FIELD\n"
                                "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                                "\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                                "\"q\",\"long\",\"QTY\",0,0,0,\"\",6\n"
                                "INDEX\n\"CODE\",\"\"\nEND\n";

class SchCardTest : public testing::TestWithParam<int>
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string searchFile;
    int kind() const { return GetParam(); }
    void SetUp() override
    {
        RecorderClear();
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        std::string run = std::string("sch_card_") + std::to_string(kind());
        ASSERT_EQ(fixture.Open(run.c_str(), SCREEN_DIR, {"SCHCARD.mdb", "FSCRTBL3.SPC"}), "");
        ASSERT_TRUE(TestWriteFile(fixture.Path() + "\\PERSON.SPC", PERSON_SPC));
        main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        FkeySetKeyboardKeys(12);
        db_setdir(fixture.Path().c_str());
        if (kind() == DB_KIND_SERVER) {
            db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + port).c_str());
            RecorderScriptAnswer(IDYES); // the first run creates the database
        } else {
            db_setserver(kind(), 0, "");
        }
        Sql("drop table if exists person");
        int h = db_open("", "SCHCDB", "PERSON", kind(), "PERSON", "", "");
        ASSERT_GT(h, 0) << RecorderBoxesText();
        db_close(h);
        ASSERT_EQ(Sql("insert into PERSON (CODE, NAME, QTY) values ('0001','東京太郎',1),('0002','大阪花子',2),"
                      "('0003','京都次郎',3),('0004','大阪一郎',4)"),
                  0);
        searchFile = std::string(ScrWorkFolder()) + "\\SEARCH.TXT";
        TestWriteFile(searchFile, "\r\n2\r\n");
        RecorderClear();
    }
    void TearDown() override
    {
        if (ScrWindow(SCRW_CAD) && ScrSlotOfWindow(ScrWindow(SCRW_CAD)) >= 0)
            SendMessageA(ScrWindow(SCRW_CAD), SCRM_CLOSE, 0, 0);
        if (!searchFile.empty())
            DeleteFileA(searchFile.c_str());
        ScrShutdown();
        if (main)
            DestroyWindow(main);
        fixture.Leave();
    }
    int Sql(const std::string &sql)
    {
        int h = db_connect("", "SCHCDB", "PERSON", kind());
        if (h <= 0)
            return -1;
        int rc = db_runsql(h, sql.c_str(), 1);
        db_disconn(h);
        return rc;
    }
    std::string Code()
    {
        char text[CTL_VALUE_SIZE] = "";
        CtlGetText(g_cad.slot, "CODE", text, sizeof text);
        return text;
    }
    static HWND Window() { return ScrWindow(SCRW_SCH); }
    static int Slot() { return ScrSlotOfWindow(Window()); }
    // The search window from the card's search button: the text, the direction, then 実 行.
    void Search(const char *text, const char *direction)
    {
        SetActiveWindow(ScrWindow(SCRW_CAD));
        SendMessageA(ScrWindow(SCRW_CAD), SCRM_COMMAND, 301, 0); // the card's search button
        ASSERT_GE(Slot(), 0) << RecorderBoxesText();
        CtlPutText(Slot(), "方向", direction);
        SendMessageA(Window(), SCRM_COMMAND, 1, 0);
        CtlPutText(Slot(), "検索文字列", text);
        SendMessageA(Window(), SCRM_COMMAND, 112, 0);
        ASSERT_LT(Slot(), 0);
    }
};

TEST_P(SchCardTest, TheCardShowsThePreviousOrNextMatchingRecord)
{
    ASSERT_EQ(ScrOpenByName("", "SCHCARD", "SEARCHCARD", -1, -1, ""), 0) << RecorderBoxesText();
    ASSERT_EQ(CadFirst(), 0) << RecorderBoxesText();
    SetActiveWindow(ScrWindow(SCRW_CAD));
    EXPECT_EQ(SchOpen(CadTable(), 302), -1); // no button returns 302
    ASSERT_EQ(SchOpen(CadTable(), 301), 0) << RecorderBoxesText();
    char title[64] = "";
    GetWindowTextA(Window(), title, sizeof title);
    EXPECT_STREQ(title, "氏名"); // the name field's caption without its blank
    EXPECT_STREQ(CtlAt(CtlIndexInSlot(Slot(), "方向"))->list, "前頁を探す,次頁を探す");
    SendMessageA(Window(), SCRM_COMMAND, 100, 0);

    Search("大阪", "2");
    EXPECT_EQ(Code(), "0002");
    Search("大阪", "2");
    EXPECT_EQ(Code(), "0004");
    Search("大阪", "2"); // nothing after the last: the card stays
    EXPECT_EQ(Code(), "0004");
    Search("京", "1");
    EXPECT_EQ(Code(), "0003");
    EXPECT_EQ(TestReadFile(searchFile), "京\r\n1\r\n");
    EXPECT_EQ(SchRun(CadTable(), "東京", 1), 0);
    EXPECT_EQ(Code(), "0001");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(SchCardTest, ANewCardSearchesFromItsCodeAndStaysNewWithoutAMatch)
{
    ASSERT_EQ(ScrOpenByName("", "SCHCARD", "SEARCHNEW", -1, -1, ""), 0) << RecorderBoxesText();
    ASSERT_EQ(CadShownState(), 1); // a new card with the next code, not stored
    EXPECT_EQ(Code(), "0005");
    Search("名古屋", "1");
    EXPECT_EQ(CadShownState(), 1); // no match: a new card again
    EXPECT_EQ(Code(), "0005");
    Search("大阪", "1"); // the previous records of the new code
    EXPECT_EQ(CadShownState(), 2);
    EXPECT_EQ(Code(), "0004");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SchTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == DB_KIND_SERVER     ? std::string("Server")
                                    : info.param == DB_KIND_ANYWHERE ? std::string("Anywhere")
                                                                     : std::string("File");
                         });

INSTANTIATE_TEST_SUITE_P(Kinds, SchCardTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == DB_KIND_SERVER     ? std::string("Server")
                                    : info.param == DB_KIND_ANYWHERE ? std::string("Anywhere")
                                                                     : std::string("File");
                         });
