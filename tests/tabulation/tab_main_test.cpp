// The main window on the real start menus of "NALOTERB": start-up checks, title, settings row, server kind,
// the end and manual commands, a program folder with a blank and a damaged screen database.
#include "common/fil.h"
#include "common/scoped.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "tabulation/tab_deffile.h"
#include "tabulation/tab_files.h"
#include "tabulation/tab_main.h"
#include "tabulation/tab_notify.h"
#include "tabulation/tab_sheet.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"
#include "entry/records/lst.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/sheet/sht_state.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class TabMainTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder;
    void SetUp() override { RecorderClear(); }
    // A program folder with the screens and layouts, the given path and server files; the main window
    // created and the framework started in it.
    void Start(const char *name, const char *line, const char *pathText, const char *serverText)
    {
        ASSERT_EQ(fixture.Open(name, NT_BIN_DIR,
                               {"NALOTERB.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC", "調査項目.SPC", "調査定義.SPC"}),
                  "");
        folder = fixture.Path();
        TabResetState();
        TabScanSwitches(line, &g_tab.progMode, &g_tab.labelMode);
        TabChooseStart(g_tab.progMode, g_tab.labelMode, 0, g_tab.pathFile, g_tab.startScreen);
        if (pathText) {
            ASSERT_TRUE(TestWriteFile(folder + "\\" + g_tab.pathFile, pathText));
        }
        if (serverText) {
            ASSERT_TRUE(TestWriteFile(folder + "\\server.dat", serverText));
        }
        (void)TabRegisterMainClass(GetModuleHandleA(nullptr)); // registered once for the whole program
        main = TabCreateMainWindow(GetModuleHandleA(nullptr));
        ASSERT_NE(main, nullptr);
        ScrProgKind = 2;
        ScrSetProgName("NaloTerb");
        TabRegister(); // the windows of the subsystems and the tabulation's reaches into them
        ASSERT_EQ(ScrStartup(main), 0);
    }
    int Open() { return ScrOpenByName("", "NALOTERB", g_tab.startScreen, -1, -1, ""); }
    void TearDown() override
    {
        ScrShutdown();
        if (IsWindow(main))
            DestroyWindow(main);
        MSG msg; // the WM_QUIT of a destroyed main window belongs to no later test
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        fixture.Leave();
    }
    std::string Title()
    {
        char text[512] = "";
        GetWindowTextA(main, text, sizeof text);
        return text;
    }
    int ReturnCode(const char *field)
    {
        int i = CtlIndexInSlot(g_tab.mainSlot, field);
        return i < 0 ? -1 : CtlAt(i)->returnCode;
    }
};

TEST_F(TabMainTest, EachStartMenuOpensInTheMainWindowWithItsCommands)
{
    struct {
        const char *line, *screen;
        bool join;
    } cases[] = {{"", "GRAPH-MENU2", true}, {"/S", "GRAPH-MENU1", false}, {"/L1", "KELU-GRAPH", false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.screen);
        Start("tab_main_menus", c.line, nullptr, nullptr);
        EXPECT_STREQ(g_tab.startScreen, c.screen);
        ASSERT_EQ(Open(), 0);
        ASSERT_GE(g_tab.mainSlot, 0);
        EXPECT_EQ(ScrSlotAt(g_tab.mainSlot)->window, main);
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_EQ(Title(), "集計表印刷 2.6");
        EXPECT_EQ(ReturnCode("DEFFILE"), 22);
        EXPECT_EQ(ReturnCode("KOMKINP"), 33);
        EXPECT_EQ(ReturnCode("TABLE"), 1);
        EXPECT_EQ(ReturnCode("RADAR"), 10);
        EXPECT_EQ(ReturnCode("END"), 99);
        EXPECT_EQ(ReturnCode("JOINSET"), c.join ? 14 : -1);
        EXPECT_EQ(ReturnCode("DESIGN"), 61); // the sheet's design and reading in every mode
        EXPECT_EQ(ReturnCode("READ"), 62);
        EXPECT_TRUE(RecorderBoxes().empty());
        TearDown();
    }
}

// The program's own icons: 101 on the main window, 102 on the reading windows; and the pointer shapes of
// layout editing from its cursor resources.
TEST_F(TabMainTest, WindowsCarryTheProgramsIconsAndCursors)
{
    Start("tab_main_icons", "", nullptr, nullptr);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HICON mainIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    HICON readingIcon = LoadIconA(instance, MAKEINTRESOURCEA(102));
    ASSERT_NE(mainIcon, nullptr);
    ASSERT_NE(readingIcon, nullptr);
    EXPECT_NE(mainIcon, readingIcon);
    EXPECT_NE(mainIcon, LoadIconA(nullptr, IDI_APPLICATION));
    EXPECT_EQ((HICON)GetClassLongPtrA(main, GCLP_HICON), mainIcon);
    for (ScrWindowId id : {SCRW_DOVI_READ, SCRW_WITHFRAME})
        EXPECT_EQ((HICON)GetClassLongPtrA(ScrWindow(id), GCLP_HICON), readingIcon) << id;
    EXPECT_EQ((HICON)GetClassLongPtrA(ScrWindow(SCRW_OCR), GCLP_HICON), LoadIconA(nullptr, IDI_APPLICATION));
    for (int shape = 2; shape <= 5; shape++)
        EXPECT_NE(ScrCursor(shape), nullptr) << shape;
}

// Arrow keys move the focus over three buttons of the start menu: only the current one keeps its red focus
// frame, read from the window at the middle of the frame's left and top edges.
TEST_F(TabMainTest, ButtonsTheFocusLeftShowNoFocusFrame)
{
    Start("tab_main_focus", "", nullptr, nullptr);
    ASSERT_EQ(Open(), 0);
    ScrSlot &s = *ScrSlotAt(g_tab.mainSlot);
    ASSERT_EQ(s.inputMode, 2);
    UpdateWindow(main);
    std::vector<int> visited = {CtlGetCurrent()};
    for (int step = 0; step < 2; step++) {
        SendMessageA(s.editBox, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageA(s.editBox, WM_KEYUP, VK_DOWN, 0);
        ASSERT_NE(CtlGetCurrent(), visited.back());
        visited.push_back(CtlGetCurrent());
    }
    MSG pending; // the window's surface reaches the display while messages are handled
    while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&pending);
    TestShootWindow(main, "..\\menu_focus.bmp"); // beside the test's folder, to be looked at
    const COLORREF focus = DrwColorRgb(2);
    ScopedWindowDC dc(main);
    for (size_t n = 0; n < visited.size(); n++) {
        RECT r;
        CtlRect(visited[n], r);
        OffsetRect(&r, -s.drawX, -s.drawY);
        int red = (GetPixel(dc.get(), r.left + 1, (r.top + r.bottom) / 2) == focus) +
                  (GetPixel(dc.get(), (r.left + r.right) / 2, r.top + 1) == focus);
        EXPECT_EQ(red, n + 1 == visited.size() ? 2 : 0) << CtlAt(visited[n])->name;
    }
}

TEST_F(TabMainTest, PathFileGivesTheTitleAndTheSettingsRowIsWrittenOnce)
{
    Start("tab_main_title", "", "C:\\OLD,古い定義\r\nC:\\SURVEY,調査定義\r\n", "1,\r\n");
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Title(), "集計表印刷 2.6 〔C:\\SURVEY\\調査定義〕");
    EXPECT_STREQ(g_tab.sheetCode, "0001");
    // The reading logs and page images lie in the program's folder, which start-up makes.
    EXPECT_EQ(std::string(ScrLogFolder()), std::string(ScrProgramFolder()) + "\\log");
    EXPECT_EQ(std::string(ScrImageFolder()), std::string(ScrProgramFolder()) + "\\image");
    EXPECT_EQ(FilExists(ScrLogFolder()), 0);
    EXPECT_EQ(db_getdefkind(), DB_KIND_JET);
    int set = db_open(folder.c_str(), "TESKINIT", "TESK_SET", DB_KIND_JET, "TESKDATA", "TESK_SET", "");
    ASSERT_GT(set, 0);
    ASSERT_EQ(db_search(set, "1", "設定コード"), 0);
    EXPECT_EQ(db_getint(set, "ＤＢ種別"), 1);
    EXPECT_EQ(db_getint(set, "読取解像度"), 1);
    db_setint(set, "読取解像度", 3); // a user's setting, which the next start must keep
    ASSERT_EQ(db_rewrite(set), 0);
    db_close(set);
    TearDown();

    Start("tab_main_title2", "/L1", "C:\\LB\\ラベル.mdb,x\n", "3,DBSRV\n");
    ASSERT_TRUE(CopyFileA((fixture.Home() + "\\tab_main_title\\TESKINIT.mdb").c_str(),
                          (folder + "\\TESKINIT.mdb").c_str(), FALSE));
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Title(), "集計表印刷 2.6 〔C:\\LB\\ラベル〕");
    EXPECT_EQ(g_tab.serverKind, 2);
    EXPECT_STREQ(g_tab.serverName, "DBSRV");
    EXPECT_EQ(db_getdefkind(), DB_KIND_SERVER); // the server kind the layer reaches through ODBC
    set = db_open(folder.c_str(), "TESKINIT", "TESK_SET", DB_KIND_JET, "TESKDATA", "TESK_SET", "");
    ASSERT_GT(set, 0);
    EXPECT_EQ(db_count(set), 1);
    ASSERT_EQ(db_search(set, "1", "設定コード"), 0);
    EXPECT_EQ(db_getint(set, "読取解像度"), 3);
    db_close(set);
    EXPECT_TRUE(RecorderBoxes().empty());
}

static std::string WaitForFile(const std::string &path)
{
    for (int i = 0; i < 100; i++) {
        std::string text = TestReadFile(path);
        if (text != "<missing>")
            return text;
        Sleep(50);
    }
    return "<missing>";
}

// The manual command starts the reader kept in the settings row on the manual of the program mode: the label
// mode (/L) shares the survey mode's manual, which holds its chapter.
TEST_F(TabMainTest, ManualCommandOpensTheManualOfTheProgramMode)
{
    struct {
        const char *line, *manual;
    } cases[] = {{"/S", "アンケート処理.PDF"}, {"/L", "アンケート処理.PDF"}, {"", "複数枚＆時系列.PDF"}};
    for (auto &c : cases) {
        SCOPED_TRACE(std::string("switches \"") + c.line + "\"");
        Start("tab_main_manual", c.line, nullptr, nullptr);
        ASSERT_EQ(Open(), 0);
        std::string reader = folder + "\\AcroRd32.exe";
        std::string stub = fixture.Home() + "\\" + NT_BIN_DIR + "\\stub_reader.exe";
        ASSERT_TRUE(CopyFileA(stub.c_str(), reader.c_str(), FALSE));
        int set = db_open(folder.c_str(), "TESKINIT", "TESK_SET", DB_KIND_JET, "TESKDATA", "TESK_SET", "");
        ASSERT_GT(set, 0);
        ASSERT_EQ(db_search(set, "1", "設定コード"), 0);
        db_setstr(set, "LKPATH2", reader.c_str());
        ASSERT_EQ(db_rewrite(set), 0);
        db_close(set);
        std::string manuals = std::string(ScrProgramFolder()) + "\\マニュアル";
        CreateDirectoryA(manuals.c_str(), nullptr);
        ASSERT_TRUE(TestWriteFile(manuals + "\\" + c.manual, "%PDF-1.4\n"));
        SendMessageA(main, SCRM_COMMAND, 24, 0);
        EXPECT_EQ(WaitForFile(folder + "\\args.txt"),
                  "\"" + reader + "\" \"" + ScrProgramFolder() + "\\マニュアル\\" + c.manual + "\"");
        EXPECT_TRUE(RecorderBoxes().empty());
        TearDown();
    }
}

TEST_F(TabMainTest, EndButtonEndCommandAndCloseDestroyTheMainWindow)
{
    for (int how = 0; how < 3; how++) {
        SCOPED_TRACE(how);
        Start("tab_main_end", "", nullptr, nullptr);
        ASSERT_EQ(Open(), 0);
        int slot = g_tab.mainSlot;
        if (how == 0) { // a press and release on the end button, as the pointer gives them
            const CtlEntry &end = *CtlAt(CtlIndexInSlot(slot, "END"));
            LPARAM at = MAKELPARAM(end.x + end.width / 2, end.y + end.height / 2);
            SendMessageA(main, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(main, WM_LBUTTONUP, 0, at);
        } else {
            SendMessageA(main, how == 1 ? (UINT)SCRM_COMMAND : (UINT)WM_CLOSE, how == 1 ? 99 : 0, 0);
        }
        EXPECT_FALSE(IsWindow(main));
        EXPECT_EQ(ScrSlotAt(slot)->state, SCR_SLOT_FREE);
        MSG msg;
        EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        TearDown();
    }
}

TEST_F(TabMainTest, ProgramFolderWithABlankClosesWithTheMessage)
{
    Start("tab main blank", "", nullptr, nullptr);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    const RecordedMsg &box = RecorderBoxes()[0];
    EXPECT_EQ(box.kind, MSG_INFO);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.text, "このプログラムは“" + std::string(ScrProgramFolder()) +
                            "”のように空白を含むパス(フォルダ)では、正常に動作できません。\n"
                            "一旦、アンインストールを行ってから、再度、空白を含まないパスにインストールしてください。");
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(GetFileAttributesA((folder + "\\TESKINIT.mdb").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TabMainTest, DamagedScreenDatabaseIsReportedAndNothingOpens)
{
    Start("tab_main_damaged", "", nullptr, nullptr);
    ASSERT_TRUE(TestWriteFile(folder + "\\NALOTERB.mdb", "not a database at all"));
    EXPECT_EQ(Open(), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(g_tab.mainSlot, -1);
    EXPECT_FALSE(IsWindowVisible(main));
}

// Survey mode: the survey items command opens "KOMK-INP" over 調査項目 of the definition file, with the
// transfer source open; a screenshot to look at.
TEST_F(TabMainTest, SurveyItemsOpenOverTheDefinitionFile)
{
    ASSERT_EQ(fixture.Open("komk", NT_BIN_DIR,
                           {"NALOTERB.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC", "調査項目.SPC", "調査定義.SPC"}),
              "");
    folder = fixture.Path();
    TabResetState();
    TabScanSwitches("/S", &g_tab.progMode, &g_tab.labelMode);
    StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
    TabChooseStart(g_tab.progMode, g_tab.labelMode, 0, g_tab.pathFile, g_tab.startScreen);
    ASSERT_TRUE(TestWriteFile(folder + "\\" + g_tab.pathFile, folder + ",SURVEY\n"));
    (void)TabRegisterMainClass(GetModuleHandleA(nullptr));
    main = TabCreateMainWindow(GetModuleHandleA(nullptr));
    ScrProgKind = 2;
    ScrSetProgName("NaloTerb");
    ASSERT_EQ(ScrStartup(main), 0);
    int paper = db_open(folder.c_str(), "SURVEY", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    ASSERT_GT(paper, 0);
    db_clear(paper);
    db_setstr(paper, "ＯＣＲコード", "0001");
    db_setstr(paper, "データベースＪ", (folder + "\\ANSWERS.MDB").c_str());
    db_setstr(paper, "テーブル", "回答");
    ASSERT_EQ(db_write(paper), 0);
    db_close(paper);
    int sheet = db_open(folder.c_str(), "SURVEY", "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD", "");
    ASSERT_GT(sheet, 0);
    db_close(sheet);
    int items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
    ASSERT_GT(items, 0);
    const char *rows[][4] = {{"001", "性別", "12", "男,女"},
                             {"002", "年代", "123456", "10代,20代,30代,40代,50代,60代以上"}};
    for (auto &r : rows) {
        db_clear(items);
        db_setstr(items, "質問コード", r[0]);
        db_setstr(items, "項目名", r[1]);
        db_setstr(items, "カウントデータ", r[2]);
        db_setstr(items, "選択肢", r[3]);
        db_setstr(items, "質問内容", "あなたの属性");
        db_setint(items, "最大回答数", 1);
        db_setint(items, "桁数", 20);
        ASSERT_EQ(db_write(items), 0);
    }
    db_close(items);
    ASSERT_EQ(Open(), 0) << RecorderBoxesText();
    SendMessageA(main, SCRM_COMMAND, 33, 0);
    EXPECT_EQ(RecorderBoxesText(), "");
    int slot = -1;
    for (int s = 0; s < 5; s++)
        if (ScrSlotAt(s) && ScrSlotAt(s)->state && strcmp(ScrSlotAt(s)->screenName, "KOMK-INP") == 0)
            slot = s;
    ASSERT_GE(slot, 0) << RecorderBoxesText();
    EXPECT_GT(g_survey.transferSource, 0);
    EXPECT_STREQ(g_survey.answerTable, "回答");
    HWND window = ScrSlotAt(slot)->window;
    EXPECT_TRUE(TestShootWindow(window, "..\\komk_inp.bmp")); // beside the test's folder, to be looked at

    // The balloon of [集計表編集] under the resting pointer goes as soon as the pointer moves on: onto
    // [転送入力] above, which the balloon covers, onto a text field, and out of the window.
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    Pump(200);
    HWND balloon = ScrSlotAt(slot)->cursorBars[0];
    auto shown = [&] {
        RECT r = {};
        GetWindowRect(balloon, &r);
        return IsWindowVisible(balloon) && r.right > r.left;
    };
    auto point = [&](const char *name) {
        const CtlEntry &e = *CtlAt(CtlIndexInSlot(slot, name));
        const ScrSlot &v = *ScrSlotAt(slot);
        bool fixed = e.keyButton != 0;
        POINT p = {e.x - (fixed ? 0 : v.drawX) + e.width / 2, e.y - (fixed ? 0 : v.drawY) + e.height / 2};
        ClientToScreen(window, &p);
        return p;
    };
    RECT frame = {};
    GetWindowRect(window, &frame);
    POINT outside = {frame.right + 20, frame.top + 20};
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    if (outside.x >= screenW)
        outside = frame.left >= 20 ? POINT{frame.left - 20, frame.top + 20} : POINT{frame.left + 20, frame.bottom + 20};
    ASSERT_TRUE(outside.x < screenW && outside.y < screenH) << "room outside the window";
    POINT away[] = {point("TRANSFER"), point("KEYFIELD"), outside};
    const char *names[] = {"[転送入力]", "a text field", "outside the window"};
    for (int i = 0; i < 3; i++) {
        POINT on = point("COUNTEDIT");
        SetCursorPos(on.x, on.y);
        ASSERT_TRUE(PumpUntil(shown, 6000)) << "the balloon of [集計表編集]";
        if (i == 0) {
            RECT r = {};
            GetWindowRect(balloon, &r);
            ASSERT_TRUE(PtInRect(&r, away[0])) << "the balloon covers [転送入力]";
            EXPECT_TRUE(TestShootWindow(window, "..\\komk_balloon.bmp"));
        }
        SetCursorPos(away[i].x, away[i].y);
        EXPECT_TRUE(PumpUntil([&] { return !shown(); }, 2500)) << names[i];
    }
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_LT(g_survey.transferSource, 0); // closed with the screen
}

// The reading window's generated list shares the answer list's key: its notices leave the survey alone (no
// binding taken over, no screen table looked for where no survey is).
TEST_F(TabMainTest, AnotherListWithTheAnswerListsKeyIsLeftAlone)
{
    Start("tab_main_key92", "", nullptr, nullptr);
    g_tab.defFolder[0] = g_tab.defDatabase[0] = '\0';
    for (UINT message : {SCRM_SHOWN, SCRM_OPENED, SCRM_NOTIFY, SCRM_CLOSED})
        EXPECT_EQ(TabOnSurveyNotice(main, message, 92), 0) << message;
    EXPECT_EQ(GetFileAttributesA((folder + "\\S_SCREEN.mdb").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("S_SCREEN.mdb"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// A name typed into the definition file dialog: refused names, a declined question and a folder that cannot be
// written leave no file and no path file; a new name makes the definition file with its sheet record and key
// item after the user's yes, read back through a connection of its own; the name made is then taken as it is.
TEST_F(TabMainTest, NewDefinitionNameMakesTheDefinitionFileAfterTheQuestion)
{
    Start("tab_main_newdef", "/S", nullptr, nullptr);
    ASSERT_EQ(Open(), 0);
    std::string teigi = folder + "\\teigi", made = teigi + "\\TRY2.mdb", pathFile = folder + "\\" + g_tab.pathFile;
    ASSERT_TRUE(CreateDirectoryA(teigi.c_str(), nullptr));
    struct {
        std::string path;
        int answer;
        const char *message;
    } refused[] = {{teigi + "\\", 0, "名前が入力されていません"},
                   {teigi + "\\a*b", 0, "名前にできません"},
                   {teigi + "\\a<b>", 0, "名前にできません"},
                   {teigi + "\\a:b", 0, "“a:b”は、定義ファイルの名前にできません"},
                   {"A:B", 0, "“A:B”は、定義ファイルの名前にできません"},
                   {teigi + "\\TRY2", IDNO, nullptr},
                   {"Q:\\nowhere\\TRY2", IDYES, "書き込めない"}};
    for (auto &c : refused) {
        SCOPED_TRACE(c.path);
        RecorderClear();
        if (c.answer)
            RecorderScriptAnswer(c.answer);
        EXPECT_EQ(TabTakeDefinitionFile(c.path.c_str()), -1);
        if (c.message) {
            EXPECT_NE(RecorderBoxesText().find(c.message), std::string::npos) << RecorderBoxesText();
        }
        EXPECT_EQ(GetFileAttributesA(made.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetFileAttributesA(pathFile.c_str()), INVALID_FILE_ATTRIBUTES);
    }

    RecorderClear();
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(TabTakeDefinitionFile((teigi + "\\TRY2").c_str()), 0) << RecorderBoxesText();
    ASSERT_EQ(RecorderBoxes().size(), 2u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("新しく作成しますか"), std::string::npos);
    EXPECT_NE(RecorderBoxes()[1].text.find("“TRY2”が選択されました"), std::string::npos);
    EXPECT_EQ(TestReadFile(pathFile), teigi + ",TRY2\r\n");
    EXPECT_NE(Title().find("TRY2"), std::string::npos) << Title();
    int paper = db_open(teigi.c_str(), "TRY2", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
    ASSERT_GT(paper, 0);
    ASSERT_EQ(db_search(paper, "0001", "ＯＣＲコード"), 0);
    EXPECT_STREQ(db_getstr(paper, "ＯＣＲ用紙名"), "TRY2");
    EXPECT_STREQ(db_getstr(paper, "テーブル"), "回答データ");
    EXPECT_EQ(db_getint(paper, "一覧表項目種別"), 2); // the list's headings name the items
    EXPECT_EQ(std::string(db_getstr(paper, "データベースＪ")), made);
    db_close(paper);
    int index = db_open(teigi.c_str(), "TRY2", "TESK_IDX", DB_KIND_JET, "TESKDATA", "TESK_IDX", "");
    ASSERT_GT(index, 0);
    ASSERT_EQ(db_toppos(index, "\"ＩＤＸコード\""), 0);
    EXPECT_STREQ(db_getstr(index, "項目名"), "ID");
    EXPECT_EQ(db_count(index), 1);
    db_close(index);

    // The same name again: taken as it is, no question; made anew it is refused and the file stays.
    RecorderClear();
    EXPECT_EQ(TabTakeDefinitionFile(made.c_str()), 0);
    EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    RecorderClear();
    EXPECT_EQ(TabCreateDefinitionFile(teigi.c_str(), "TRY2"), -1);
    EXPECT_NE(RecorderBoxesText().find("すでにあります"), std::string::npos) << RecorderBoxesText();
    EXPECT_NE(GetFileAttributesA(made.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Each program mode makes a new definition file for a name typed in its standard folder and chooses it: the
// path file written is read back as that file (in label sub-mode as one whole path), the title names it, the
// file is taken again as it is, and "シート設計" opens the reading window on that file in its editing state.
TEST_F(TabMainTest, EachModeMakesAndChoosesItsDefinitionFileAndDesignsIt)
{
    struct {
        const char *line, *standard, *pathText;
    } cases[] = {{"", "join", ",DEF1\r\n"}, {"/S", "teigi", ",DEF1\r\n"}, {"/L", "teigi", "\\DEF1.mdb,DEF1\r\n"}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.line);
        Start("tab_main_modes", c.line, nullptr, nullptr);
        StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
        ASSERT_EQ(Open(), 0);
        std::string standard = folder + "\\" + c.standard, pathFile = folder + "\\" + g_tab.pathFile;
        ASSERT_TRUE(CreateDirectoryA(standard.c_str(), nullptr));
        RecorderScriptAnswer(IDYES);
        ASSERT_EQ(TabTakeDefinitionFile((standard + "\\DEF1").c_str()), 0) << RecorderBoxesText();
        EXPECT_NE(RecorderBoxesText().find("“DEF1”が選択されました"), std::string::npos) << RecorderBoxesText();
        for (const RecordedMsg &box : RecorderBoxes()) // titled with the program and the window it is about
            EXPECT_EQ(box.title.rfind("NaloTerb - 集計表印刷 2.6", 0), 0u) << box.title;
        EXPECT_EQ(TestReadFile(pathFile), standard + c.pathText);
        g_tab.defFolder[0] = g_tab.defDatabase[0] = '\0';
        EXPECT_EQ(TabReadPathFile(), 0); // as the next start reads it
        EXPECT_EQ(std::string(g_tab.defFolder), standard);
        EXPECT_STREQ(g_tab.defDatabase, "DEF1");
        EXPECT_EQ(Title(), "集計表印刷 2.6 〔" + standard + "\\DEF1〕");

        RecorderClear();
        ASSERT_EQ(TabTakeDefinitionFile((standard + "\\DEF1.mdb").c_str()), 0) << RecorderBoxesText();
        EXPECT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText(); // chosen as it is, no question
        EXPECT_EQ(std::string(g_tab.defFolder), standard);

        RecorderClear();
        SendMessageA(main, SCRM_COMMAND, TAB_CMD_SHEET_DESIGN, 0);
        HWND reading = ScrWindow(SCRW_DOVI_READ);
        ASSERT_TRUE(reading && IsWindowVisible(reading)) << RecorderBoxesText();
        EXPECT_EQ(g_reading.editing, 1);
        EXPECT_EQ(std::string(ShtDataFolder()), standard);
        EXPECT_STREQ(ShtDataDb(), "DEF1");
        EXPECT_EQ(RecorderBoxesText().find("存在しません"), std::string::npos) << RecorderBoxesText();
        SendMessageA(reading, SCRM_COMMAND, 120, 0);
        SendMessageA(reading, SCRM_COMMAND, 100, 0);
        EXPECT_FALSE(IsWindowVisible(reading)) << RecorderBoxesText();
        TearDown();
        RecorderClear();
    }
}

// Label mode on a definition file without its label table: [転送入力] and [集計表] name the table and where it
// comes from (the program that makes the labels writes it); a label table with no row to count says so; one
// with a row to count is taken over.
TEST_F(TabMainTest, LabelModeNamesTheMissingLabelTableAndWhereItComesFrom)
{
    Start("tab_main_label", "/L", nullptr, nullptr);
    StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
    ASSERT_EQ(Open(), 0);
    std::string standard = folder + "\\teigi";
    ASSERT_TRUE(CreateDirectoryA(standard.c_str(), nullptr));
    RecorderScriptAnswer(IDYES);
    ASSERT_EQ(TabTakeDefinitionFile((standard + "\\LAB1").c_str()), 0) << RecorderBoxesText();
    RecorderClear();
    auto transfer = [&] {
        SendMessageA(main, SCRM_COMMAND, 33, 0);
        int slot = -1;
        for (int s = 0; s < 5; s++)
            if (ScrSlotAt(s) && ScrSlotAt(s)->state && strcmp(ScrSlotAt(s)->screenName, "KOMK-INP") == 0)
                slot = s;
        if (slot < 0)
            return "(no survey items) " + RecorderBoxesText();
        RecorderScriptAnswer(IDYES);
        ScrSetCurrentSlot(slot);
        (void)CtlActivate(CtlIndexInSlot(slot, "TRANSFER")); // the button pressed
        std::string text = RecorderBoxesText();
        SendMessageA(ScrSlotAt(slot)->window, WM_CLOSE, 0, 0);
        RecorderClear();
        return text;
    };
    const std::string origin = "ラベルの表“宛名項目設定”は、ラベルを作るプログラムが定義ファイルに書き込む表です。"
                               "〔定義ファイル選択〕で、ラベルの表がある定義ファイルを選んでください。";
    const std::string missing =
        "ラベルの表“宛名項目設定”が、定義ファイル“" + standard + "\\LAB1”にありません。\n" + origin;
    std::string told = transfer();
    EXPECT_NE(told.find(missing), std::string::npos) << told;
    SendMessageA(main, SCRM_COMMAND, 1, 0); // 集計表
    EXPECT_NE(RecorderBoxesText().find(missing), std::string::npos) << RecorderBoxesText();
    RecorderClear();

    int h = db_connect(standard.c_str(), "LAB1", "宛名項目設定", DB_KIND_JET);
    ASSERT_GT(h, 0) << RecorderBoxesText();
    ASSERT_EQ(
        db_runsql(
            h, "create table \"宛名項目設定\" (\"項目番号\" varchar(4), \"項目名\" varchar(30), \"カウント\" integer)",
            1),
        0);
    ASSERT_EQ(db_runsql(h, "insert into \"宛名項目設定\" values ('0001', '氏名', 1)", 1), 0);
    told = transfer();
    EXPECT_NE(told.find("ラベルの表“宛名項目設定”に、集計する行（カウントが 0 の行）がありません。"), std::string::npos)
        << told;
    ASSERT_EQ(db_runsql(h, "insert into \"宛名項目設定\" values ('0002', '住所', 0)", 1), 0);
    db_disconn(h);
    told = transfer();
    EXPECT_NE(told.find("1件の質問項目を転送入力しました。"), std::string::npos) << told;
}

// The start menu's sheet buttons: without a definition file they name the button that makes one; with one,
// "シート設計" opens the reading window in test-read mode in its editing state and "シート読取" in sheet-read
// mode; "回答データ入力" before the list screen is generated says how to make it.
TEST_F(TabMainTest, SheetButtonsOpenTheReadingWindowOnTheDefinitionFile)
{
    Start("tab_main_sheet", "/S", nullptr, nullptr);
    StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(ReturnCode("DESIGN"), 61);
    EXPECT_EQ(ReturnCode("READ"), 62);
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    for (int command : {61, 62, 21}) {
        RecorderClear();
        SendMessageA(main, SCRM_COMMAND, command, 0);
        EXPECT_NE(RecorderBoxesText().find("「定義ファイル選択」ボタン"), std::string::npos) << RecorderBoxesText();
        EXPECT_FALSE(IsWindowVisible(reading));
    }

    std::string teigi = folder + "\\teigi";
    ASSERT_TRUE(CreateDirectoryA(teigi.c_str(), nullptr));
    RecorderScriptAnswer(IDYES);
    ASSERT_EQ(TabTakeDefinitionFile((teigi + "\\SHEETDEF").c_str()), 0) << RecorderBoxesText();
    struct {
        int command, mode, editing;
        const char *shot;
    } cases[] = {{61, 1, 1, "..\\menu_sheet_design.bmp"}, {62, 2, 0, "..\\menu_sheet_read.bmp"}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.command);
        RecorderClear();
        SendMessageA(main, SCRM_COMMAND, c.command, 0);
        ASSERT_TRUE(IsWindowVisible(reading)) << RecorderBoxesText();
        EXPECT_EQ(g_reading.readingMode, c.mode);
        EXPECT_EQ(g_reading.editing, c.editing);
        EXPECT_TRUE(TestShootWindow(reading, c.shot));
        if (g_reading.editing)
            SendMessageA(reading, SCRM_COMMAND, 120, 0);
        SendMessageA(reading, SCRM_COMMAND, 100, 0);
        EXPECT_FALSE(IsWindowVisible(reading)) << RecorderBoxesText();
    }

    int items = db_open(teigi.c_str(), "SHEETDEF", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
    ASSERT_GT(items, 0);
    db_clear(items);
    db_setstr(items, "質問コード", "001");
    db_setstr(items, "項目名", "Q01");
    ASSERT_EQ(db_write(items), 0);
    db_close(items);
    RecorderClear();
    SendMessageA(main, SCRM_COMMAND, 21, 0);
    EXPECT_NE(RecorderBoxesText().find("［一覧］ボタン"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxesText().find("スクリーン"), std::string::npos) << RecorderBoxesText();

    // With the screen generated, an index item before the key whose value no reading gave is named, with the
    // button that gives it, before the list would stop on its missing initial value.
    int screen = db_open(teigi.c_str(), "SHEETDEF", "S_SCREEN", DB_KIND_JET, "FSCRTBL3", "SCRTBL", "");
    ASSERT_GT(screen, 0);
    db_clear(screen);
    db_setstr(screen, "SCRCODE", "101");
    ASSERT_EQ(db_write(screen), 0);
    db_close(screen);
    int index = db_open(teigi.c_str(), "SHEETDEF", "TESK_IDX", DB_KIND_JET, "TESKDATA", "TESK_IDX", "");
    ASSERT_GT(index, 0);
    db_clear(index);
    db_setstr(index, "ＯＣＲコード", "0001");
    db_setstr(index, "ＩＤＸコード", "00");
    db_setstr(index, "項目名", "KAI");
    ASSERT_EQ(db_write(index), 0);
    db_close(index);
    RecorderClear();
    ShtSetDataDb(""); // as at a new start: the answer list makes the definition file the sheet database itself
    SendMessageA(main, SCRM_COMMAND, 21, 0);
    EXPECT_NE(RecorderBoxesText().find("「KAI」の値ごとに入力します。その値がまだ決まっていません"), std::string::npos)
        << RecorderBoxesText();
    EXPECT_STREQ(ShtDataDb(), "SHEETDEF");
    EXPECT_STREQ(ShtDataFolder(), teigi.c_str());
    EXPECT_EQ(RecorderBoxesText().find("初期値は設定されていません"), std::string::npos) << RecorderBoxesText();
}
