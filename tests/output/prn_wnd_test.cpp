// The print settings window with a recording opener: the job screens' controls by kind, the messages of the
// print, page and request commands in their order, the end-code check, and closing that saves the settings
// (the .MEM file for job kinds, the layout and flag rows for tables) even when the save fails.
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "tests/output/out_fixture.h"
#include "tests/output/sample_report.h"
#include "tests/framework/layout_check.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tabulation/tab_question.h"
#include "tabulation/tab_state.h"
#include "tests/tabulation/tab_question_fixture.h"
#include "ocr/windows/ocr_classes.h"

class PrnWndTest : public testing::Test
{
  protected:
    HWND main = nullptr, notify = nullptr, prn = nullptr;
    char saved[MAX_PATH] = "";
    std::string folder, mem;
    void SetUp() override
    {
        RecorderInstall();
        RecorderClear();
        Notices().clear();
        GetCurrentDirectoryA(sizeof saved, saved);
        std::string from = std::string(saved) + "\\" SCREEN_DIR "\\";
        folder = TestFolder("prn_wnd");
        ASSERT_TRUE(CopyFileA((from + "FSCRTBL3.SPC").c_str(), (folder + "\\FSCRTBL3.SPC").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA((from + "TESKDATA.SPC").c_str(), (folder + "\\TESKDATA.SPC").c_str(), FALSE));
        SetCurrentDirectoryA(folder.c_str());
        main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        OcrRegister();                              // the windows and reaches of the subsystems above the framework
        PrnSetQuestionLoader(TabLoadQuestionFlags); // as the tabulation registers it at start-up
        ASSERT_EQ(ScrStartup(main), 0);
        ScrSetMemName((folder + "\\PROG").c_str());
        mem = folder + "\\PROG.MEM";
        notify = CreateNotifyWindow();
        prn = ScrWindow(SCRW_PRN);
        SetWindowPos(prn, nullptr, 0, 0, 900, 600, SWP_NOZORDER);
        g_prn = PrnSettings();
    }
    void TearDown() override
    {
        PrnSetWriteFault(0);
        if (g_prnWnd.slot >= 0)
            SendMessageA(prn, SCRM_CLOSE, 0, 0);
        ScrShutdown();
        DestroyWindow(notify);
        DestroyWindow(main);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        TabResetState();
        PrnSetEndPage(0);
        PrnSetQuestionLoader(nullptr);
        PrnSetFolderOption(0);
        SetCurrentDirectoryA(saved);
    }
    // The survey database of the folder holds the layout and flag tables and the questions given.
    void UseSurvey(const std::vector<TabQuestionRow> &questions)
    {
        ShtSetDataFolder(folder.c_str());
        ShtSetDataDb("TESTDB");
        ShtSetDataKind(DB_KIND_JET);
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, folder.c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "TESTDB");
        ASSERT_EQ(TabWriteQuestionTable(folder.c_str(), "TESTDB", DB_KIND_JET, questions), 0);
    }
    void OpenTable(int kind, int code, const char *first, const char *second = "", int folderOption = 0)
    {
        char key[16];
        snprintf(key, sizeof key, "EQPG%02d", code);
        ASSERT_EQ(PrnOpenTabSettings(notify, kind, code, "集計表", key, first, second, folderOption), 0);
        ASSERT_GE(g_prnWnd.slot, 0);
    }
    // A click on item k (1-based) of a choice group, where the group stacks its items.
    void ClickItem(const char *name, int k)
    {
        const CtlEntry &e = *Control(name);
        const ScrSlot &s = *ScrSlotAt(g_prnWnd.slot);
        int n = e.decimals;
        bool caption = e.caption[0] != '\0';
        int p = e.height / (caption ? n + 2 : n + 1);
        int y = caption ? e.y + p / 2 + 4 + p + (k - 1) * p + e.charSize : e.y + k * p;
        LPARAM at = MAKELPARAM(e.x + 3 * e.charSize - s.drawX, y - s.drawY);
        SendMessageA(prn, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(prn, WM_LBUTTONUP, 0, at);
    }
    void Open(int kind, const char *start = "0001", const char *end = "0100", int codeLength = 0)
    {
        ASSERT_EQ(PrnOpenJobSettings(notify, kind, 7, "印刷", "JOB", start, end, codeLength), 0);
        ASSERT_GE(g_prnWnd.slot, 0);
    }
    const CtlEntry *Control(const char *name) { return CtlAt(CtlFind(g_prnWnd.slot, name)); }
    void Command(int command) { SendMessageA(prn, SCRM_COMMAND, (WPARAM)command, 0); }
    std::vector<UINT> Heard()
    {
        std::vector<UINT> heard;
        for (const Notice &n : Notices())
            heard.push_back(n.message);
        Notices().clear();
        return heard;
    }
};

TEST_F(PrnWndTest, EachJobKindShowsItsFields)
{
    struct Case {
        int kind, codeLength;
        std::vector<const char *> shown, absent;
    };
    const Case cases[] = {
        {1, 0, {"P00", "P01", "SNO", "ENO", "TMGN", "LMGN", "YOSI", "INJI", "LPCH", "LINE"}, {"LWID", "WPRN"}},
        {3, 0, {"SNO", "ENO", "TMGN", "LMGN", "YOSI"}, {"INJI", "LPCH", "LINE"}},
        {4, -1, {"LWID", "LHIG", "RCNT", "LCNT", "YMGN", "XMGN", "LPCH", "INJI"}, {"WPRN", "LABSTT"}},
        {4, 0, {"LWID", "WPRN"}, {"INJI"}},
        {15, 0, {"LABSTT", "WPRN"}, {"INJI"}},
        {17, 0, {"WPRN", "YOSI"}, {"INJI", "LWID"}},
        {32, 0, {"LINE", "PRFIELD", "INJI"}, {"SNO", "ENO"}},
        {7, 0, {"PSORT", "TMIN", "LINE"}, {"NOTCH"}},
        {18, 0, {"NOTCH", "TMAX", "TMIN"}, {"PSORT"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind, "0001", "0100", c.codeLength);
        for (const char *name : c.shown)
            EXPECT_NE(Control(name), nullptr) << name;
        for (const char *name : c.absent)
            EXPECT_EQ(Control(name), nullptr) << name;
        if (c.kind == 4) {
            EXPECT_EQ(Control(c.codeLength == -1 ? "INJI" : "WPRN")->row, 19);
        }
        if (c.kind == 15) {
            EXPECT_NE(std::string(Control("YOSI")->list).find("Ｂ６縦"), std::string::npos);
        }
        if (c.kind == 17) {
            EXPECT_STREQ(Control("YOSI")->list, "はがき,Ａ４縦");
        }
        if (c.kind == 18) { // the date range takes its dates from the calendar
            for (const char *name : {"SNO", "ENO"})
                EXPECT_STREQ(Control(name)->list, "CALENDAR") << name;
        }
        if (c.kind == 32) {
            EXPECT_EQ(Control("LINE")->row, 9);
            EXPECT_EQ(Control("PRFIELD")->row, 11);
        }
        SendMessageA(prn, SCRM_CLOSE, 0, 0);
    }
}

TEST_F(PrnWndTest, RelvansLabelScreenAlwaysShowsItsFrameField)
{
    ScrSetRelvan(true);
    Open(4, "0001", "0100", -1);
    ScrSetRelvan(false);
    EXPECT_EQ(g_prnWnd.screenMode, PRN_SCREEN_JOB);
    EXPECT_EQ(Control("INJI"), nullptr);
    ASSERT_NE(Control("WPRN"), nullptr);
    EXPECT_EQ(Control("WPRN")->row, 19);
}

TEST_F(PrnWndTest, CodeFieldsTakeTheCodesWidth)
{
    Open(1, "0001", "0100");
    EXPECT_EQ(Control("SNO")->digits, 4);
    EXPECT_EQ(Control("SNO")->edit, 'Z');
    EXPECT_EQ(Control("SNO")->state, 0);
    SendMessageA(prn, SCRM_CLOSE, 0, 0);
    Open(1, "－", "100");
    EXPECT_EQ(Control("ENO")->digits, 3);
    EXPECT_EQ(Control("ENO")->edit, 'S');
    EXPECT_EQ(Control("SNO")->state, 1); // shown without input
    EXPECT_EQ(Control("ENO")->state, 0);
}

TEST_F(PrnWndTest, OpeningPrintingAndClosingTellTheOpenerInOrder)
{
    Open(1);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW}));
    EXPECT_EQ(GetParent(ScrWindow(SCRW_FOM)), prn);
    EXPECT_TRUE(GetWindowLongA(ScrWindow(SCRW_FOM), GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(g_rpt.topMargin, 14); // the job's defaults went into the report writer
    EXPECT_EQ(g_out.owner, prn);
    EXPECT_EQ(g_out.abortState, 0);

    Command(112);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PRINT}));
    Command(116);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PRINT}));
    g_out.previewY = 40; // scrolled: back to the top, drawn again, then printed
    Command(116);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW, SCRM_PRINT}));
    EXPECT_EQ(g_out.previewY, 0);
    Command(117);
    Command(118);
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0].wparam, 1u);
    EXPECT_EQ(Notices()[1].wparam, 3u); // not a count table
    Notices().clear();

    // Page buttons only on table screens: at page 1 of 3, back and first send nothing.
    g_prnWnd.screenMode = PRN_SCREEN_TABLE;
    PrnSetJobKind(25);
    g_prnWnd.startPage = 1;
    PrnSetEndPage(3);
    Command(112);
    Command(114);
    EXPECT_TRUE(Heard().empty());
    Command(113);
    Command(113);
    EXPECT_EQ(g_prnWnd.startPage, 3);
    Command(113);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW, SCRM_PREVIEW}));
    Command(115);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW})); // the last page always redraws
    PrnSetJobKind(30);
    Command(113);
    EXPECT_TRUE(Heard().empty());
    PrnSetJobKind(1);
    g_prnWnd.screenMode = PRN_SCREEN_JOB;

    g_prn.tmgn = 33;
    Command(100);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PRINTCLOSED}));
    EXPECT_EQ(g_prnWnd.slot, -1);
    EXPECT_EQ(TestReadFile(mem).find("JOB,0001,0100,Ａ４縦,33,"), 0u) << TestReadFile(mem);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxes()[0].text;
}

TEST_F(PrnWndTest, AnEndCodeBeforeTheStartCodeIsRefusedAndPutBack)
{
    Open(1);
    FldSetFocus("ENO");
    FldSetText("ENO", "0000");
    CtlMarkChanged();
    Heard();
    PrnFieldChanged();
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "コード番号の設定(0001～0000)が間違っています。");
    EXPECT_STREQ(g_prn.eno, "0100");
    EXPECT_TRUE(Heard().empty()); // nothing redrawn

    RecorderClear();
    FldSetFocus("TMGN");
    FldSetInt("TMGN", 30);
    CtlMarkChanged();
    PrnFieldChanged();
    EXPECT_EQ(g_prn.tmgn, 30);
    EXPECT_EQ(g_rpt.topMargin, 30);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW}));

    // A double quote could not come back from the settings file: refused and put back.
    RecorderClear();
    FldSetFocus("SNO");
    FldSetText("SNO", "00\"1");
    CtlMarkChanged();
    PrnFieldChanged();
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "文字“\"”は、印刷設定に使用できません。");
    EXPECT_STREQ(g_prn.sno, "0001");
    char shown[16] = "";
    FldGetText("SNO", shown, sizeof shown);
    EXPECT_STREQ(shown, "0001");
    RecorderClear();

    // A new paper turns the page and takes the preview back to its corner.
    g_out.previewX = 50;
    FldSetFocus("YOSI");
    FldSetText("YOSI", "Ａ４横");
    CtlMarkChanged();
    PrnFieldChanged();
    EXPECT_STREQ(g_prn.yosi, "Ａ４横");
    EXPECT_EQ(OutPageWidth(), 1514);
    EXPECT_EQ(g_out.orientation, 2);
    EXPECT_EQ(g_out.previewX, 0);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW}));
}

TEST_F(PrnWndTest, AFailedSaveIsToldOnceAndTheWindowStillCloses)
{
    std::string old = "JOB,S,E,Ａ４縦,11,12,13,40,2,7,8,9,1.5,80,50,3,4,0,0,5,6,1,10,100,0,2,27,,,1,0,70,3\r\n";
    ASSERT_TRUE(TestWriteFile(mem, old));
    Open(1);
    PrnSetWriteFault(1);
    Heard();
    SendMessageA(prn, WM_CLOSE, 0, 0);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PRINTCLOSED}));
    EXPECT_EQ(TestReadFile(mem), old);
    EXPECT_EQ(RecorderBoxes().size(), 1u);
}

TEST_F(PrnWndTest, ClosingATableScreenWritesItsRowsAndLeavesTheMemFile)
{
    UseSurvey({{"001", "Q1", "問", 0, 0, "", ""}});
    std::string old = "X,S,E,Ａ４縦,11,12,13,40,2,7,8,9,1.5,80,50,3,4,0,0,5,6,1,10,100,0,2,27,,,1,0,70,3\r\n";
    ASSERT_TRUE(TestWriteFile(mem, old));
    OpenTable(25, 1, "性別");
    ClickItem("印字項目", 3); // 選択肢番号 on
    EXPECT_STREQ(g_prnFlags.items, "111000");
    FldSetFocus("TMGN");
    FldSetInt("TMGN", 21);
    CtlMarkChanged();
    Heard();
    Command(100); // the edit is taken, then the window closes
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW, SCRM_PRINTCLOSED}));
    EXPECT_EQ(TestReadFile(mem), old);
    int table = ShtOpenTable("TESK_PRN", "");
    ASSERT_GE(table, 0);
    ASSERT_EQ(db_search(table, "EQPG01", "PRNCODE"), 0);
    EXPECT_EQ(db_getint(table, "上部余白"), 21);
    db_close(table);
    table = ShtOpenTable("TESK_FLG", "");
    ASSERT_EQ(db_search(table, "25", "FLGCODE"), 0);
    EXPECT_STREQ(db_getstr(table, "印字項目"), "111000");
    db_close(table);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxes()[0].text;
}

TEST_F(PrnWndTest, TheSettingsWindowsWithTheirPreviewsLookedAt)
{
    // The buttons load their bitmaps from the current folder, as from the program folder.
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string bin(program);
    bin.resize(bin.find_last_of('\\'));
    for (const char *name : {"PRNQUIT.BMP", "PRINTER.BMP"})
        ASSERT_TRUE(CopyFileA((bin + "\\" + name).c_str(), (folder + "\\" + name).c_str(), FALSE)) << name;
    // A window the display holds whole, its preview placed again and drawn as an opener would; looked at:
    // the files beside the test program.
    auto shoot = [&](int height, const char *file) {
        SetWindowPos(prn, HWND_TOP, 0, 0, 1000, height, SWP_SHOWWINDOW);
        PrnPageGeometry();
        UpdateWindow(prn);
        UpdateWindow(ScrWindow(SCRW_FOM));
        for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageA(&msg); // every pending paint done before the preview is drawn
        SampleReportBegin();
        HWND opener = g_out.notifyWindow;
        g_out.notifyWindow = nullptr;
        ASSERT_EQ(OutOpen(OUT_PREVIEW, "", 0, 0, -1), 1);
        SampleReport("", 1);
        OutEnd();
        g_out.notifyWindow = opener;
        EXPECT_TRUE(TestShootWindow(prn, (std::string(saved) + "\\" + file).c_str()));
    };
    Open(1);
    shoot(700, "prn_list.bmp");
    RECT page;
    GetWindowRect(ScrWindow(SCRW_FOM), &page);
    POINT corner = {page.left, page.top};
    ScreenToClient(prn, &corner);
    EXPECT_EQ(corner.x, 20 * PrnPanelCharWidth());
    EXPECT_EQ(corner.y, 4);
    SendMessageA(prn, SCRM_CLOSE, 0, 0);

    UseSurvey({{"001", "Q1", "問", 0, 0, "", ""}});
    PrnSetEndPage(3);
    OpenTable(25, 1, "性別", "年齢");
    shoot(1000, "prn_count_table.bmp");
}

TEST_F(PrnWndTest, TableAndGraphScreensOfferTheirLayoutsAndControls)
{
    UseSurvey({{"001", "Q1", "問", 0, 0, "", ""}});
    struct Case {
        int kind;
        const char *first, *second, *layouts;
        std::vector<const char *> shown, absent;
    };
    const Case cases[] = {
        {25,
         "性別",
         "年齢",
         "単純集計,性別,性別|年齢",
         {"RPAGE", "NPAGE", "TPAGE", "EPAGE", "STTPAGE", "ENDPAGE", "INJI", "LPCH", "GSPC", "NOPUT", "印字項目",
          "件数％印字", "百分率計算", "P_HELP", "CSVPUT", "FLGSET", "PRNMSG01", "PRNMSG02"},
         {"SNO", "ENO", "COLSET", "RCNT"}},
        {29,
         "満足度",
         "",
         "単純集計,満足度,重ねて表示",
         {"SAIDAI", "COLSET", "RSPC"},
         {"CSVPUT", "LPCH", "百分率計算"}},
        // Cut to 16 bytes, or to 15 where the 16th byte begins a double-byte character.
        {27,
         "あいうえおかきくけこ",
         "Aあいうえおかきくけ",
         "単純集計,あいうえおかきく,あいうえおかきく|Aあいうえおかき",
         {"件数％印字", "LHIG", "NOTCH"},
         {"RCNT"}},
        {26, "", "", "単純集計,", {"印字項目"}, {"件数％印字"}}, // no cross item: the choice is hidden
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        OpenTable(c.kind, 1, c.first, c.second);
        for (const char *name : c.shown)
            EXPECT_NE(Control(name), nullptr) << name;
        for (const char *name : c.absent)
            EXPECT_EQ(Control(name), nullptr) << name;
        const CtlEntry *layouts = Control("クロス設定");
        ASSERT_NE(layouts, nullptr);
        EXPECT_STREQ(layouts->list, c.layouts);
        EXPECT_EQ(layouts->state, c.first[0] ? CTL_ENABLED : CTL_HIDDEN);
        EXPECT_EQ(Control("P01")->returnCode, 116); // 112 is the previous page here
        EXPECT_EQ(Control("RPAGE")->returnCode, 112);
        EXPECT_EQ(FldGetInt("STTPAGE"), 1);
        // Built from a table in code, the window is checked by the layout check: the "?" of 百分率計算 clear of
        // the group's caption; where it stood it covered the caption, and the check names it. The panel's 20
        // columns end where the preview page begins: the group's frame stays left of it.
        auto percent = [] {
            std::string found;
            for (const std::string &f : LayoutCheckSlot(g_prnWnd.slot, "prn", 20 * PrnPanelCharWidth()))
                if (f.find("百分率計算") != std::string::npos || f.find("P_HELP") != std::string::npos)
                    found += f + "\n";
            return found;
        };
        EXPECT_EQ(percent(), "");
        if (c.kind == 25) {
            CtlEntry *help = CtlAt(CtlFind(g_prnWnd.slot, "P_HELP"));
            int x = help->x;
            help->x -= (PRN_PERCENT_HELP_COLUMN - 13) * PrnPanelCharWidth();
            EXPECT_NE(percent().find("百分率計算 (caption): overlaps P_HELP"), std::string::npos) << percent();
            help->x = x;
        }
        SendMessageA(prn, SCRM_CLOSE, 0, 0);
    }
    // The lower block stands at the kind's own row and offset.
    OpenTable(25, 1, "性別");
    EXPECT_EQ(Control("CSVPUT")->row, 26);
    EXPECT_EQ(Control("CSVPUT")->yOffset, -18);
    EXPECT_EQ(Control("クロス設定")->row, 30);
    SendMessageA(prn, SCRM_CLOSE, 0, 0);
    OpenTable(26, 4, "性別");
    EXPECT_EQ(Control("COLSET")->row, 19);
    EXPECT_EQ(Control("COLSET")->yOffset, -22);
    SendMessageA(prn, SCRM_CLOSE, 0, 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxes()[0].text;
}

TEST_F(PrnWndTest, TheImagePageKeepsItsFixedImageAndItsFolder)
{
    UseSurvey({});
    std::string images = folder + "\\images";
    CreateDirectoryA(images.c_str(), nullptr);
    for (const char *name : {"IMG_A_01.bmp", "IMG_A_02.bmp", "IMG_A_04.bmp"}) // 03 missing: the list ends at 02
        ASSERT_TRUE(TestWriteFile(images + "\\" + name, "x"));
    OpenTable(30, 51, images.c_str(), "02", 1);
    for (const char *name : {"RPAGE", "ENDPAGE", "クロス設定", "印字項目", "NOPUT"})
        EXPECT_EQ(Control(name), nullptr) << name;
    EXPECT_STREQ(Control("IMGNO")->list, "01,02");
    EXPECT_STREQ(Control("IMGNO")->value, "02");
    EXPECT_EQ(Control("IMGNO")->state, CTL_DISABLED);
    EXPECT_STREQ(Control("IMGPATH")->list, "FOLDERDLG");
    EXPECT_EQ(g_prn.line, 6); // the kind's default layout
    Heard();
    Command(112); // no page buttons: nothing to turn
    EXPECT_TRUE(Heard().empty());
    SendMessageA(prn, SCRM_CLOSE, 0, 0);

    OpenTable(30, 51, images.c_str(), "", 0);
    EXPECT_EQ(Control("IMGPATH"), nullptr);
    EXPECT_STREQ(Control("IMGNO")->value, "01");
    EXPECT_EQ(Control("IMGNO")->state, CTL_ENABLED);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxes()[0].text;
}

TEST_F(PrnWndTest, ALayoutSwitchSavesTheEditedLayoutAndLoadsTheNextWithItsPages)
{
    // Layout 12 breaks after each of its three questions; layout 10 prints them on one page.
    UseSurvey({{"001", "Q1", "問1", 0, 0, "", "000000000001"},
               {"002", "Q2", "問2", 0, 0, "", "000000000001"},
               {"003", "Q3", "問3", 0, 0, "", "000000000001"}});
    PrnSetEndPage(1);
    OpenTable(29, 10, "満足度");
    EXPECT_EQ(g_prn.tmgn, 20); // the radar graph's default row
    EXPECT_EQ(Control("件数％印字")->state, CTL_ENABLED);
    FldSetFocus("TMGN");
    FldSetInt("TMGN", 33);
    CtlMarkChanged();
    Heard();
    ClickItem("クロス設定", 3); // 重ねて表示: the edited margin is taken first
    EXPECT_EQ(g_out.notifyCode, 12);
    EXPECT_STREQ(g_prnWnd.jobName, "EQPG12");
    EXPECT_EQ(g_prn.tmgn, 20);
    EXPECT_EQ(FldGetInt("TMGN"), 20);
    EXPECT_EQ(Control("件数％印字")->state, CTL_DISABLED);
    EXPECT_EQ(PrnEndPage(), 3);
    EXPECT_EQ(FldGetInt("ENDPAGE"), 3);
    EXPECT_STREQ(Control("ENDPAGE")->list, " 1, 2, 3,(10)");
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW, SCRM_PREVIEW})); // the margin, then the new layout
    int table = ShtOpenTable("TESK_PRN", "");
    ASSERT_GE(table, 0);
    ASSERT_EQ(db_search(table, "EQPG10", "PRNCODE"), 0);
    EXPECT_EQ(db_getint(table, "上部余白"), 33); // the edited layout was saved before the switch
    db_close(table);

    // The pages of the new layout: on to the end and no further.
    Command(113);
    Command(115);
    Command(113);
    EXPECT_EQ(g_prnWnd.startPage, 3);
    EXPECT_EQ(FldGetInt("STTPAGE"), 3);
    EXPECT_EQ(Heard(), (std::vector<UINT>{SCRM_PREVIEW, SCRM_PREVIEW}));
    ClickItem("クロス設定", 1);
    EXPECT_EQ(g_out.notifyCode, 10);
    EXPECT_EQ(g_prnWnd.startPage, 1);
    EXPECT_EQ(PrnEndPage(), 1);
    EXPECT_EQ(Control("件数％印字")->state, CTL_ENABLED);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxes()[0].text;
}

TEST_F(PrnWndTest, CountsOrPercentagesAlwaysStayOn)
{
    UseSurvey({{"001", "Q1", "問", 0, 0, "", ""}});
    struct Case {
        int kind;
        const char *before;
        int item;
        const char *kept;
    };
    const Case cases[] = {
        {25, "01", 2, "10"}, // the percentages cleared while the counts were off: the counts come back
        {25, "10", 1, "01"}, // and the other way round
        {25, "11", 1, "01"}, {28, "010", 3, "011"}, // the pie keeps its legend digit
        {27, "10", 1, "01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + std::to_string(c.item));
        OpenTable(c.kind, c.kind == 25 ? 1 : c.kind == 27 ? 6 : 8, "性別");
        StrCopy(g_prnWnd.previousCounts, sizeof g_prnWnd.previousCounts, c.before);
        FldSetText("件数％印字", c.before);
        ClickItem("件数％印字", c.item);
        EXPECT_STREQ(g_prnFlags.counts, c.kept);
        EXPECT_STREQ(Control("件数％印字")->value, c.kept);
        EXPECT_STREQ(g_prnWnd.previousCounts, c.kept);
        SendMessageA(prn, SCRM_CLOSE, 0, 0);
    }
}

TEST_F(PrnWndTest, TheHelpButtonOpensThePercentManual)
{
    UseSurvey({{"001", "Q1", "問", 0, 0, "", ""}});
    OpenTable(25, 1, "性別");
    RecorderClear();
    Command(119); // no manual in the test's folder: the launcher says so
    ASSERT_FALSE(RecorderBoxes().empty());
    const std::string &text = RecorderBoxes().back().text;
    EXPECT_EQ(text.rfind("マニュアル“", 0), 0u) << text;
    EXPECT_NE(text.find("”がありません。"), std::string::npos) << text;
}
