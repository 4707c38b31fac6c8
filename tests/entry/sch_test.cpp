// The string search of a list on both file database kinds and the test server: matching by type and whole
// characters, the search up and down from the focused row, and the search window with its "SEARCH.TXT".
#include "entry/lst_int.h"
#include "entry/lst_wnd.h"
#include "entry/sch.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "tests/entry/item_list_fixture.h"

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
        ASSERT_GE(Open(2), 0) << Boxes();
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
    EXPECT_EQ(SchRun(h, "大阪", 2), 0) << Boxes();
    EXPECT_EQ(Cell("CODE", 1), "0002");
    FldSetFocus("NAME01");
    EXPECT_EQ(SchRun(h, "大阪", 2), 0);
    EXPECT_EQ(Cell("CODE", 1), "0004");
    FldSetFocus("NAME01");
    EXPECT_EQ(SchRun(h, "京", 1), 0); // up from 0004: 京都
    EXPECT_EQ(Cell("CODE", 1), "0003");
    FldSetFocus("NAME01");
    EXPECT_EQ(SchRun(h, "名古屋", 2), -1);
    EXPECT_EQ(Cell("CODE", 1), "0003"); // the page stays
    FldSetFocus("QTY01");
    EXPECT_EQ(SchRun(h, "4", 2), 0); // the focused column, compared as a number
    EXPECT_EQ(Cell("CODE", 1), "0004");
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_P(SchTest, TheWindowSearchesItsColumnAndRemembersTheText)
{
    Fill();
    HWND list = ScrWindow(SCRW_LST);
    SetActiveWindow(list);
    FldSetFocus("QTY01");
    // The heading button of the name column chooses it, whatever the focus.
    ASSERT_EQ(SchOpen(LstHandle(), LST_HEADING_BUTTON + 1), 0) << Boxes();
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
    CtlPutText(Slot(), "検索文字列", "東");
    SendMessageA(Window(), SCRM_COMMAND, VK_RETURN, 0);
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
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SchTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == DB_KIND_SERVER     ? std::string("Server")
                                    : info.param == DB_KIND_ANYWHERE ? std::string("Anywhere")
                                                                     : std::string("File");
                         });
