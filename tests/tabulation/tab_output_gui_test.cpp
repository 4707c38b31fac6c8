// The output commands on the real main window and the count tables on the output device: the menu commands
// and the settings window's requests dispatched through SendMessage (with recording seams, and with the real
// settings window), the print-format screen's axis flags, the pages of a table through a printer that is a
// metafile, a cross table previewed and looked at, and a table printed through CUPS and read back.
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "entry/records/lst.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/prn_wnd.h"
#include "output/rpt.h"
#include "tabulation/tab_count.h"
#include "tabulation/tab_files.h"
#include "tabulation/tab_main.h"
#include "tabulation/tab_output.h"
#include "tabulation/tab_output_cmd.h"
#include "tabulation/tab_question.h"
#include "tabulation/tab_state.h"
#include "tabulation/tab_survey.h"
#include "tests/db/db_test_util.h"
#include "tests/output/emf_records.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/support/test_shot.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
struct OpenedSettings {
    int kind, job;
    std::string title, jobName, first, second;
};
std::vector<OpenedSettings> s_opened;
std::vector<std::pair<int, int>> s_runs;
int s_openerResult = 0;

int RecordOpener(HWND, int kind, int job, const char *title, const char *jobName, const char *first, const char *second,
                 int)
{
    s_opened.push_back({kind, job, title, jobName, first, second});
    return s_openerResult;
}

int RecordRunner(int mode, int kind)
{
    s_runs.emplace_back(mode, kind);
    return 0;
}
} // namespace

class TabOutputGuiTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder;

    void SetUp() override
    {
        RecorderInstall();
        RecorderClear();
        s_opened.clear();
        s_runs.clear();
        s_openerResult = 0;
    }
    void TearDown() override
    {
        TabSetOutputSeams(nullptr, nullptr);
        OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
        if (g_prnWnd.slot >= 0)
            SendMessageA(ScrWindow(SCRW_PRN), SCRM_CLOSE, 0, 0);
        TabCloseOutputTables();
        ScrShutdown();
        if (IsWindow(main))
            DestroyWindow(main);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        fixture.Leave();
    }

    // The survey "SURVEY" in a program folder: questions 1 to 7 (breaks of kind 1 after 2 and 5), the axes
    // 性別 (8) and 年代 (9), twelve answers in ANSWERS.MDB; the menu of survey mode open in the main window.
    void Start(int joinKind)
    {
        ASSERT_EQ(fixture.Open("tab_output", NT_BIN_DIR,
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
        TabRegister(); // the windows of the subsystems and the tabulation's reaches into them
        ASSERT_EQ(ScrStartup(main), 0);
        ScrSetMemName((folder + "\\NaloTerb").c_str());
        int paper = db_open(folder.c_str(), "SURVEY", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
        ASSERT_GT(paper, 0);
        db_clear(paper);
        db_setstr(paper, "ＯＣＲコード", "0001");
        db_setstr(paper, "データベースＪ", (folder + "\\ANSWERS.MDB").c_str());
        db_setstr(paper, "テーブル", "回答");
        ASSERT_EQ(db_write(paper), 0);
        db_close(paper);
        int def = db_open(folder.c_str(), "SURVEY", "調査定義", DB_KIND_JET, "調査定義", "調査定義", "");
        ASSERT_GT(def, 0);
        db_clear(def);
        db_setstr(def, "調査コード", "01");
        db_setstr(def, "調査名", "利用者調査");
        db_setint(def, "チェック06", joinKind);
        ASSERT_EQ(db_write(def), 0);
        db_close(def);
        int items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
        ASSERT_GT(items, 0);
        for (int q = 1; q <= 9; q++) {
            char code[8], name[16], text[32];
            snprintf(code, sizeof code, "%03d", q);
            snprintf(name, sizeof name, q == 8 ? "性別" : q == 9 ? "年代" : "Q%d", q);
            snprintf(text, sizeof text, q == 8 ? "あなたの性別" : q == 9 ? "あなたの年代" : "質問その%d", q);
            db_clear(items);
            db_setstr(items, "質問コード", code);
            db_setstr(items, "項目名", name);
            db_setstr(items, "カウントデータ", q == 9 ? "1,2,3" : "12");
            db_setstr(items, "選択肢", q == 8 ? "男性,女性" : q == 9 ? "20代,30代,40代" : "はい,いいえ");
            db_setstr(items, "質問内容", text);
            db_setint(items, "最大回答数", 1);
            db_setint(items, "改頁01", q == 2 || q == 5 ? 1 : 0);
            db_setint(items, "チェック01", q == 8 ? 1 : 0);
            db_setint(items, "チェック02", q == 9 ? 1 : 0);
            ASSERT_EQ(db_write(items), 0);
        }
        db_close(items);
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < 12; r++) {
            std::vector<std::string> row;
            for (int q = 1; q <= 7; q++)
                row.push_back(r % 5 == 4 ? "" : (r + q) % 3 == 0 ? "2" : "1");
            row.push_back(r % 2 ? "2" : "1");
            row.push_back(std::to_string(r % 3 + 1));
            rows.push_back(row);
        }
        ASSERT_EQ(TabWriteAnswers(folder.c_str(), "ANSWERS", DB_KIND_JET, "回答",
                                  {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "性別", "年代"}, rows),
                  0)
            << RecorderBoxesText();
        ASSERT_EQ(ScrOpenByName("", "NALOTERB", g_tab.startScreen, -1, -1, ""), 0) << RecorderBoxesText();
        RecorderClear();
    }

    // The flag of a column of 調査項目 per question as a digit string, read by a connection of its own.
    std::string Flags(const char *column)
    {
        int items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
        std::string flags;
        for (int r = items > 0 ? db_toppos(items, "質問コード") : -1; r == 0; r = db_nread(items))
            flags += std::to_string(db_getint(items, column));
        if (items > 0)
            db_close(items);
        return flags;
    }

    int SlotOf(const char *screen)
    {
        for (int s = 0; s < SCR_SLOTS; s++)
            if (ScrSlotAt(s) && ScrSlotAt(s)->state && strcmp(ScrSlotAt(s)->screenName, screen) == 0)
                return s;
        return -1;
    }
};

TEST_F(TabOutputGuiTest, CommandsOpenTheSettingsOfTheirJobs)
{
    Start(1);
    TabSetOutputSeams(RecordOpener, RecordRunner);
    SendMessageA(main, SCRM_COMMAND, 1, 0);
    ASSERT_EQ(s_opened.size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(s_opened[0].kind, 25);
    EXPECT_EQ(s_opened[0].job, 1);
    EXPECT_EQ(s_opened[0].title, "集計表");
    EXPECT_EQ(s_opened[0].jobName, "EQPG01");
    EXPECT_EQ(s_opened[0].first, "性別");
    EXPECT_EQ(s_opened[0].second, "年代");
    EXPECT_EQ(PrnEndPage(), 3); // breaks after 2 and 5, and the last question
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_GT(g_survey.surveyDef, 0);
    EXPECT_GT(TabAnswerTable(), 0);
    // The settings window asks for its output kinds only.
    for (int code : {0, 13, 50, 52})
        SendMessageA(main, SCRM_PRINT, code, 0);
    EXPECT_TRUE(s_runs.empty());
    SendMessageA(main, SCRM_PRINT, 1, 0);
    SendMessageA(main, SCRM_PREVIEW, 12, 0);
    EXPECT_EQ(s_runs, (std::vector<std::pair<int, int>>{{1, 1}, {0, 12}}));
    SendMessageA(main, SCRM_PRINTCLOSED, 1, 0);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_LT(g_survey.surveyDef, 0);
    EXPECT_LT(TabAnswerTable(), 0);
    // Graph jobs: no second text.
    SendMessageA(main, SCRM_COMMAND, 4, 0);
    ASSERT_EQ(s_opened.size(), 2u);
    EXPECT_EQ(s_opened[1].kind, 26);
    EXPECT_EQ(s_opened[1].title, "棒グラフ");
    EXPECT_EQ(s_opened[1].first, "性別");
    EXPECT_EQ(s_opened[1].second, "");
    SendMessageA(main, SCRM_PRINTCLOSED, 4, 0);
}

TEST_F(TabOutputGuiTest, TimeSeriesShiftsTheJobsByOne)
{
    Start(2);
    TabSetOutputSeams(RecordOpener, RecordRunner);
    SendMessageA(main, SCRM_COMMAND, 1, 0);
    SendMessageA(main, SCRM_PRINTCLOSED, 2, 0);
    SendMessageA(main, SCRM_COMMAND, 11, 0);
    SendMessageA(main, SCRM_PRINTCLOSED, 12, 0);
    ASSERT_EQ(s_opened.size(), 2u) << RecorderBoxesText();
    EXPECT_EQ(s_opened[0].job, 2);
    EXPECT_EQ(s_opened[0].kind, 25);
    EXPECT_EQ(s_opened[0].jobName, "EQPG02");
    EXPECT_EQ(s_opened[1].job, 12);
    EXPECT_EQ(s_opened[1].kind, 29);
    EXPECT_EQ(s_opened[1].title, "レーダーチャート");
    EXPECT_EQ(s_opened[1].second, "");
}

TEST_F(TabOutputGuiTest, ASettingsWindowThatFailsLeavesTheMenuAsItWas)
{
    Start(1);
    TabSetOutputSeams(RecordOpener, RecordRunner);
    s_openerResult = -1;
    for (int i = 0; i < 30; i++) // more than the slots: nothing is kept open
        SendMessageA(main, SCRM_COMMAND, 1 + i % 11, 0);
    EXPECT_EQ(s_opened.size(), 30u) << RecorderBoxesText();
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_LT(g_survey.surveyDef, 0);
    EXPECT_LT(TabAnswerTable(), 0);
    EXPECT_TRUE(DbAllSlotsFree()); // no table left open by the failed attempts
    // The real window opens after all.
    TabSetOutputSeams(nullptr, RecordRunner);
    SendMessageA(main, SCRM_COMMAND, 1, 0);
    EXPECT_GE(g_prnWnd.slot, 0) << RecorderBoxesText();
    EXPECT_FALSE(IsWindowVisible(main));
}

// The printer of a job is a metafile: the document calls are counted, the text drawn is recorded.
class TabPagesTest : public TabOutputGuiTest
{
  protected:
    std::vector<EmfRecord> records;
    void Print(int start, int end)
    {
        HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
        g_outDocCalls = OutDocCalls();
        g_prnWnd.startPage = start;
        PrnSetEndPage(end);
        EXPECT_EQ(TabOutput(TAB_OUT_PRINTER, 1), 0) << RecorderBoxesText();
        records = EmfClose(emf);
    }
    static std::string Questions()
    {
        std::string list;
        const TabOutputRun &run = TabLastOutput();
        for (int i = 0; i < run.questionCount; i++)
            list += (i ? " " : "") + std::to_string(run.questions[i]);
        return list;
    }
    bool Drew(const std::string &text)
    {
        for (const EmfRecord &r : records)
            if (r.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    void PrepareTable()
    {
        ASSERT_EQ(TabPrepareOutput(), 0) << RecorderBoxesText();
        StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "111111");
        StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, "11");
        g_prnFlags.percent = 0;
        g_prn = PrnSettings();
        g_prn.noput = 1;
        g_prn.gspc = 4;
        g_out.abortState = -1; // no abort box
        g_out.owner = main;
        g_out.notifyWindow = nullptr;
        g_out.paper = 2, g_out.orientation = 1;
        g_rpt.fontSize = 5;
        RecorderClear();
    }
};

TEST_F(TabPagesTest, PagesFollowTheBreakFlagsFromTheStartToTheEndPage)
{
    Start(1);
    PrepareTable();
    // Breaks after 2 and 5: page 3 begins with question 6, and the page counter stands at 3.
    Print(3, 3);
    EXPECT_EQ(Questions(), "6 7 8 9"); // the axis questions are tables of their own here
    EXPECT_EQ(TabLastOutput().page, 3);
    EXPECT_EQ(g_outDocCalls.endPage, 1);
    EXPECT_TRUE(Drew("質問その6"));
    EXPECT_FALSE(Drew("質問その5"));
    EXPECT_FALSE(Drew("利用者調査")); // the title belongs to page 1
    EXPECT_TRUE(Drew("3"));
    // From page 1 to the end page 2: the output stops after question 5.
    Print(1, 2);
    EXPECT_EQ(Questions(), "1 2 3 4 5");
    EXPECT_EQ(TabLastOutput().page, 2);
    EXPECT_EQ(g_outDocCalls.endPage, 2);
    EXPECT_TRUE(Drew("利用者調査"));
    // A preview shows the first page only.
    g_prnWnd.startPage = 1;
    EXPECT_EQ(TabOutput(TAB_OUT_PREVIEW, 1), 0) << RecorderBoxesText();
    EXPECT_EQ(Questions(), "1 2");
}

// Every graph kind through the output driver, printed on the metafile: no message, the questions' titles
// drawn, slices for pies and outlines for radars, and every page ended.
TEST_F(TabPagesTest, EveryGraphKindDrawsThroughTheDriver)
{
    Start(1);
    PrepareTable();
    g_prn.notch = 40, g_prn.rcnt = 2, g_prn.inji = 5, g_prn.saidai = 100; // diameter, graphs a row, text size
    for (int kind = 4; kind <= 12; kind++) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        RecorderClear();
        HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
        g_outDocCalls = OutDocCalls();
        g_prnWnd.startPage = 1;
        PrnSetEndPage(99);
        EXPECT_EQ(TabOutput(TAB_OUT_PRINTER, kind), 0) << RecorderBoxesText();
        records = EmfClose(emf);
        EXPECT_EQ(RecorderBoxesText(), "");
        EXPECT_TRUE(Drew("質問その1"));
        EXPECT_GE(g_outDocCalls.endPage, 1);
        size_t pies = EmfOfType(records, EMR_PIE).size();
        size_t outlines = EmfOfType(records, EMR_POLYGON).size() + EmfOfType(records, EMR_POLYGON16).size() +
                          EmfOfType(records, EMR_POLYLINE).size() + EmfOfType(records, EMR_POLYLINE16).size();
        if (kind == 8 || kind == 9) {
            EXPECT_GT(pies, 0u);
        }
        if (kind >= 10) {
            EXPECT_GT(outlines, 0u);
        }
        if (kind < 8) {
            EXPECT_EQ(pies, 0u);
        }
    }
}

TEST_F(TabPagesTest, WithoutBreakFlagsTheLastQuestionStillEndsThePage)
{
    Start(1);
    int items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
    ASSERT_GT(items, 0);
    ASSERT_EQ(db_runsql(items, "update \"調査項目\" set \"改頁01\"=0", 1), 0);
    db_close(items);
    PrepareTable();
    EXPECT_EQ(TabPageCount(1), 1);
    Print(1, 1);
    EXPECT_EQ(Questions(), "1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(g_outDocCalls.endPage, 1);
    EXPECT_EQ(TabQuestionAt(9)->breakFlags[1], 1); // in memory only
    EXPECT_EQ(Flags("改頁01"), "000000000");
}

TEST_F(TabPagesTest, SettingsWindowShowsTheHintAndTheCrossTablePreview)
{
    Start(1);
    int items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
    ASSERT_GT(items, 0);
    ASSERT_EQ(db_runsql(items, "update \"調査項目\" set \"改頁03\"=0", 1), 0);
    db_close(items);
    SendMessageA(main, SCRM_COMMAND, 1, 0); // the real settings window, which asks for its preview
    ASSERT_GE(g_prnWnd.slot, 0) << RecorderBoxesText();
    HWND prn = ScrWindow(SCRW_PRN);
    SetWindowPos(prn, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
    char text[64] = "";
    CtlGetText(g_prnWnd.slot, "PRNMSG01", text, sizeof text);
    EXPECT_STREQ(text, ""); // kind 1 has breaks
    // Kind 3 has none: the hint, and every question on one page.
    ScrSetCurrentSlot(g_prnWnd.slot);
    FldSetInt("クロス設定", 3);
    StrCopy(g_prnFlags.items, sizeof g_prnFlags.items, "111111");
    StrCopy(g_prnFlags.counts, sizeof g_prnFlags.counts, "11");
    g_out.notifyCode = 3;
    HWND fom = ScrWindow(SCRW_FOM);
    SetWindowPos(fom, HWND_TOP, 0, 0, 1000, 900, SWP_SHOWWINDOW);
    UpdateWindow(fom);
    SendMessageA(main, SCRM_PREVIEW, 3, 0);
    CtlGetText(g_prnWnd.slot, "PRNMSG01", text, sizeof text);
    EXPECT_STREQ(text, "改頁する箇所を設定し");
    CtlGetText(g_prnWnd.slot, "PRNMSG02", text, sizeof text);
    EXPECT_STREQ(text, "てください。");
    EXPECT_EQ(TabLastOutput().questions[0], 1);
    EXPECT_TRUE(TestShootWindow(fom, "..\\tab_cross_preview.bmp")); // to be looked at
    HDC dc = GetDC(fom);
    int dark = 0; // the table's frames and texts
    for (int y = 0; y < 900; y += 3)
        for (int x = 0; x < 1000; x += 3)
            dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
    ReleaseDC(fom, dc);
    EXPECT_GT(dark, 500);
}

// The CSV request of the settings window: the CSV window, its questions, the file, and what "No" leaves.
// The file-join settings list (command 14) opened from the active main window: it shows the join kind and
// the output table of the sheet record, refuses a bad table name, and stores a good one on close.
TEST_F(TabOutputGuiTest, JoinSettingsListShowsAndStoresTheOutput)
{
    Start(1);
    ShowWindow(main, SW_SHOW);
    SetActiveWindow(main);
    SendMessageA(main, SCRM_COMMAND, 14, 0);
    HWND list = ScrWindow(SCRW_LST);
    ASSERT_GE(ScrSlotOfWindow(list), 0) << RecorderBoxesText();
    char text[MAX_PATH] = "";
    FldGetText("TBLNAME", text, sizeof text);
    EXPECT_STREQ(text, "回答");
    FldGetText("DBSNAME", text, sizeof text);
    EXPECT_EQ(std::string(text), folder + "\\ANSWERS.MDB");
    EXPECT_EQ(FldGetInt("結合種別"), 1);
    auto storedTable = [&] {
        int paper = db_open(folder.c_str(), "SURVEY", "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
        std::string table =
            paper > 0 && db_search(paper, "0001", "ＯＣＲコード") == 0 ? db_getstr(paper, "テーブル") : "?";
        if (paper > 0)
            db_close(paper);
        return table;
    };
    // A name with a blank is refused: the list stays, the record keeps its table.
    FldSetText("TBLNAME", "a b");
    RecorderClear();
    SendMessageA(list, SCRM_CLOSE, 0, 0);
    EXPECT_GE(ScrSlotOfWindow(list), 0);
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(storedTable(), "回答");
    FldSetText("TBLNAME", "結合回答");
    SendMessageA(list, SCRM_CLOSE, 0, 0);
    EXPECT_LT(ScrSlotOfWindow(list), 0) << RecorderBoxesText();
    EXPECT_EQ(storedTable(), "結合回答");
    EXPECT_TRUE(DbAllSlotsFree());
}

TEST_F(TabOutputGuiTest, CsvWindowAsksAndWritesTheTable)
{
    Start(1);
    SendMessageA(main, SCRM_COMMAND, 1, 0);
    ASSERT_GE(g_prnWnd.slot, 0) << RecorderBoxesText();
    g_prnWnd.requestCode = 1;
    SendMessageA(main, SCRM_PRINTREQ, 2, 0);
    HWND csv = ScrWindow(SCRW_CSVINP);
    ASSERT_TRUE(IsWindowVisible(csv)) << RecorderBoxesText();
    int slot = ScrSlotOfWindow(csv);
    ASSERT_GE(slot, 0);
    std::string path = folder + "\\table.csv";
    FldSetTextOn(slot, "TXTFILE", "table.csv");
    ScrSetCurrentSlot(slot);
    RecorderClear();
    RecorderScriptAnswer(IDNO); // "No" to the first question: nothing written, the window stays
    SendMessageA(csv, SCRM_COMMAND, 112, 0);
    EXPECT_EQ(TestReadFile(path), "<missing>");
    EXPECT_TRUE(IsWindowVisible(csv));
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "集計表の内容をＣＳＶファイル“" + path + "”に出力します。");
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    SendMessageA(csv, SCRM_COMMAND, 112, 0);
    std::string written = TestReadFile(path);
    EXPECT_EQ(written.substr(0, 10), "質問その1,") << RecorderBoxesText();
    EXPECT_FALSE(IsWindowVisible(csv));
    // Again: the file exists, and "No" to overwriting keeps it.
    SendMessageA(main, SCRM_PRINTREQ, 2, 0);
    slot = ScrSlotOfWindow(csv);
    ASSERT_GE(slot, 0);
    char remembered[128] = "";
    CtlGetText(slot, "TXTFILE", remembered, sizeof remembered);
    EXPECT_STREQ(remembered, "table.csv"); // kept in TESK_MEM
    ASSERT_TRUE(TestWriteFile(path, "old"));
    ScrSetCurrentSlot(slot);
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    RecorderScriptAnswer(IDNO);
    SendMessageA(csv, SCRM_COMMAND, 112, 0);
    EXPECT_EQ(TestReadFile(path), "old");
    ASSERT_EQ(RecorderBoxes().size(), 2u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[1].text, "ＣＳＶファイル“" + path + "”は既に存在します。\n上書きしてもよろしいですか？");
    // An empty name is refused.
    FldSetTextOn(slot, "TXTFILE", "");
    RecorderClear();
    SendMessageA(csv, SCRM_COMMAND, 112, 0);
    EXPECT_EQ(RecorderBoxesText(), "|「ＣＳＶファイル名」が入力されていません。\n");
    SendMessageA(csv, SCRM_COMMAND, 100, 0);
    EXPECT_FALSE(IsWindowVisible(csv));
}

// The print-format list of a count table: each axis flag on one question only, written at once.
TEST_F(TabOutputGuiTest, AnAxisFlagIsClearedOnEveryOtherQuestion)
{
    Start(1);
    // A question code holding a quote.
    int items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
    ASSERT_GT(items, 0);
    ASSERT_EQ(db_runsql(items, "update \"調査項目\" set \"質問コード\"='0''2' where \"質問コード\"='002'", 1), 0);
    db_close(items);
    SendMessageA(main, SCRM_COMMAND, 1, 0);
    ASSERT_GE(g_prnWnd.slot, 0) << RecorderBoxesText();
    struct Case {
        int setting;
        const char *screen;
    } cases[] = {{0, "SPRN-SET2"}, {3, "SPRN-SET3"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        ScrSetCurrentSlot(g_prnWnd.slot);
        FldSetInt("百分率計算", c.setting);
        SendMessageA(ScrWindow(SCRW_PRN), SCRM_COMMAND, 117, 0); // 書式設定
        int slot = SlotOf(c.screen);
        ASSERT_GE(slot, 0) << RecorderBoxesText();
        EXPECT_GE(CtlIndexInSlot(slot, "印字0101"), 0); // the flags of job 1
        EXPECT_GE(CtlIndexInSlot(slot, "改頁0101"), 0);
        // The user sets axis 1 on the first row: the question whose code holds a quote sorts first.
        int items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
        ASSERT_GT(items, 0);
        ASSERT_EQ(db_runsql(items, "update \"調査項目\" set \"チェック01\"=1 where \"質問コード\"='0''2'", 1), 0);
        db_close(items);
        ScrSetCurrentSlot(slot);
        FldSetText("チェック0101", "1");
        FldSetFocus("チェック0101");
        CtlMarkChanged();
        SendMessageA(main, SCRM_NOTIFY, 37, 0);
        EXPECT_EQ(Flags("チェック01"), "100000000") << RecorderBoxesText();
        EXPECT_EQ(Flags("チェック02"), "000000001");
        // Back to question 8 for the next screen.
        items = db_open(folder.c_str(), "SURVEY", "調査項目", DB_KIND_JET, "調査項目", "調査項目", "");
        ASSERT_EQ(db_runsql(items, "update \"調査項目\" set \"チェック01\"=(\"質問コード\"='008')", 1), 0);
        db_close(items);
        SendMessageA(ScrSlotAt(slot)->window, SCRM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindowEnabled(ScrWindow(SCRW_PRN)));
    }
}

// One table printed through CUPS to PDF and read back.
TEST_F(TabPagesTest, APrintedTableReadsBackFromThePdf)
{
    Start(1);
    std::string build = BUILD_DIR_UNIX, folderFile = build + "/tab_printer_folder.txt";
    ASSERT_TRUE(
        TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(folderFile), build));
    std::string pdfFolder = TestTrimmed(TestReadFile(TestHostPath(folderFile)));
    ASSERT_FALSE(pdfFolder.empty());
    std::set<std::string> before = TestPdfFiles(pdfFolder);
    PrepareTable();
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    g_prnWnd.startPage = 1;
    PrnSetEndPage(1);
    g_rpt.leftMargin = 15, g_rpt.topMargin = 15;
    ASSERT_EQ(TabOutput(TAB_OUT_PRINTER, 1), 0) << RecorderBoxesText();
    std::string pdf = TestWaitNewPdf(pdfFolder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << pdfFolder;
    std::string text = build + "/tab_table.txt";
    ASSERT_TRUE(TestRunHost("pdftotext -layout " + TestShellWord(pdf) + " " + TestShellWord(text), build));
    std::string read = TestReadFile(TestHostPath(text));
    EXPECT_NE(read.find(u8"利用者調査"), std::string::npos) << read;
    EXPECT_NE(read.find(u8"質問その1"), std::string::npos) << read;
    EXPECT_NE(read.find(u8"質問その2"), std::string::npos) << read;
    EXPECT_EQ(read.find(u8"質問その3"), std::string::npos) << read; // page 2
    EXPECT_NE(read.find(u8"ｵｰﾊﾞｰ"), std::string::npos) << read;
    EXPECT_NE(read.find("58.3"), std::string::npos) << read; // the percentage row of question 2
}
