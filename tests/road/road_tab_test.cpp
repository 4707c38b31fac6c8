// The road's last three steps on a context of their own, on the embedded file database and on PostgreSQL: a
// sheet of ten five-choice questions and two entry boxes as its definition file, the output table filled from
// an answer key made from the road's seed, NaloTerb started in survey mode and the reading window open. Each
// figure is checked against the answer key; RELVAN's row is read back on a connection of its own.
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_win.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/sheet/sht_state.h"
#include "tabulation/gcol.h"
#include "tabulation/tab_files.h"
#include "tabulation/tab_main.h"
#include "tabulation/tab_relvan.h"
#include "tabulation/tab_state.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/tabulation/tab_survey_fixture.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <random>

namespace
{
const char *const SURVEY = "ROADSURVEY"; // the definition file: the sheet's database
const char *const DATA = "ROADDATA";     // the output table's database
const char *const CHOICES = "とても良い,良い,普通,悪い,とても悪い";

class RoadTabTest : public testing::TestWithParam<int>
{
  protected:
    RoadContext ctx;
    TestFixtureFolder fixture;
    HWND main = nullptr;
    std::string folder, pdf;
    int dataKind = DB_KIND_JET; // the kind NaloTerb keeps its data on

    int kind() const { return GetParam(); }

    void SetUp() override
    {
        RecorderClear();
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        ctx.kind = kind();
        ctx.server = kind() == DB_KIND_SERVER ? std::string("127.0.0.1,") + port : "";
        std::string run = "road_tab" + std::to_string(kind());
        ASSERT_EQ(
            fixture.Open(run.c_str(), SCREEN_DIR,
                         {"NALOTERB.mdb", "SHEET.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC", "調査項目.SPC", "調査定義.SPC"}),
            "");
        char full[MAX_PATH];
        GetFullPathNameA(fixture.Path().c_str(), sizeof full, full, nullptr);
        folder = full;
        ctx.work = folder;
        ctx.artefacts = folder + "\\artefacts";
        CreateDirectoryA(ctx.artefacts.c_str(), nullptr);
        std::string file = std::string(BUILD_DIR_UNIX) + "/road_printer_folder.txt";
        ASSERT_TRUE(TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(file),
                                BUILD_DIR_UNIX));
        pdf = TestTrimmed(TestReadFile(TestHostPath(file)));
        ASSERT_FALSE(pdf.empty());
        ctx.pdfFolder = TestHostPath(pdf);
        // The fixture folder is NaloTerb's program folder, as the working folder is the road's.
        ASSERT_EQ(RoadInstallProgram(folder, kind(), ctx.server, RoadIniLines(kind(), ctx.server)), "");
        StartNaloTerb();
        Answers();
        Sheet();
        OutputTable();
        OpenReadingWindow();
        RecorderClear();
    }

    void TearDown() override
    {
        RoadStopStarted();
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        fixture.Leave();
    }

    // NaloTerb's start-up as its WinMain makes it, in survey mode; the framework on this kind's settings.
    void StartNaloTerb()
    {
        TabResetState();
        TabScanSwitches("/S", &g_tab.progMode, &g_tab.labelMode);
        ScrSetProgName("NaloTerb");
        ASSERT_EQ(TabRegisterMainClass(GetModuleHandleA(nullptr)) == 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS,
                  true);
        main = TabCreateMainWindow(GetModuleHandleA(nullptr));
        ASSERT_NE(main, nullptr);
        ScrProgKind = 2;
        TabRegister();
        ASSERT_EQ(ScrStartup(main), 0);
        (void)GcolRegisterClass();
        StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
        TabChooseStart(g_tab.progMode, g_tab.labelMode, 0, g_tab.pathFile, g_tab.startScreen);
        db_setdir(folder.c_str());
        ASSERT_EQ(ScrOpenByName("", "NALOTERB", g_tab.startScreen, -1, -1, ""), 0) << RecorderBoxesText();
        dataKind = db_getdefkind(); // from "server.dat": the file database, or the server
        ASSERT_EQ(dataKind, kind() == DB_KIND_SERVER ? DB_KIND_SERVER : DB_KIND_JET);
    }

    // The answer key from the road's seed: one mark per question, three digits per entry box.
    void Answers()
    {
        std::mt19937 random(ctx.seed);
        for (int s = 1; s <= ROAD_SHEETS; s++) {
            RoadAnswer a;
            char key[8];
            snprintf(key, sizeof key, "%04d", s);
            a.key = key;
            for (int &c : a.choice)
                c = 1 + (int)(random() % ROAD_CHOICES);
            for (auto &entry : a.digits)
                for (int &d : entry)
                    d = (int)(random() % 10);
            ctx.answers.push_back(a);
        }
        for (int q = 0; q < ROAD_QUESTIONS; q++) {
            char name[8];
            snprintf(name, sizeof name, "Q%02d", q + 1);
            ctx.questionColumns[q] = name;
        }
        ctx.entryColumns[0] = "E1";
        ctx.entryColumns[1] = "E2";
        ctx.keyColumn = "KEY";
    }

    // The sheet in its database: the key box, the questions and the entry boxes, and its output table.
    void Sheet()
    {
        ctx.sheetDb = folder + "\\" + SURVEY;
        ctx.dataDb = DATA;
        ctx.outputTable = "回答";
        int paper = db_open(folder.c_str(), SURVEY, "TESK_PAP", DB_KIND_JET, "TESKDATA", "TESK_PAP", "");
        ASSERT_GT(paper, 0) << RecorderBoxesText();
        db_clear(paper);
        db_setstr(paper, "ＯＣＲコード", "0001");
        db_setstr(paper, "ＯＣＲ用紙名", "道の調査");
        db_setstr(paper, "用紙サイズ", "Ａ４");
        db_setstr(paper, "用紙方向", "縦");
        std::string data = (kind() == DB_KIND_SERVER ? std::string("C:\\x") : folder) + "\\" + DATA;
        db_setstr(paper, "データベースＪ", data.c_str());
        db_setstr(paper, "テーブル", ctx.outputTable.c_str());
        ASSERT_EQ(db_write(paper), 0) << RecorderBoxesText();
        db_close(paper);
        int items = db_open(folder.c_str(), SURVEY, "TESK_FLD", DB_KIND_JET, "TESKDATA", "TESK_FLD", "");
        ASSERT_GT(items, 0) << RecorderBoxesText();
        int code = 0, y = 40;
        auto item = [&](const std::string &name, const char *edit, const char *title, int chars, const char *overlay,
                        const char *kinds) {
            char area[8];
            snprintf(area, sizeof area, "%04d", ++code);
            db_clear(items);
            db_setstr(items, "ＯＣＲコード", "0001");
            db_setstr(items, "領域コード", area);
            db_setstr(items, "領域名", name.c_str());
            db_setstr(items, "タイトル", title);
            db_setstr(items, "タイトル位置", "←");
            db_setstr(items, "種別", "TESK");
            db_setstr(items, "編集", edit);
            db_setstr(items, "文字型", "文字");
            db_setstr(items, "全半角", "半角");
            db_setstr(items, "有効文字種", kinds);
            db_setstr(items, "重ね文字", overlay);
            db_setint(items, "文字数", chars);
            db_setint(items, "少数部桁数", 1);
            db_setint(items, "サイズ", 7);
            db_setint(items, "横幅", 5);
            db_setint(items, "高さ", 5);
            db_setint(items, "Ｘ座標", 120);
            db_setint(items, "Ｙ座標", y += 30);
            db_setint(items, "配列開始", -1);
            EXPECT_EQ(db_write(items), 0) << name << RecorderBoxesText();
        };
        item(ctx.keyColumn, "０埋", "番号", 4, "", "1000000000");
        for (int q = 0; q < ROAD_QUESTIONS; q++) {
            std::string title = "道の質問その" + std::to_string(q + 1);
            item(ctx.questionColumns[q], "ﾁｪｯｸ", title.c_str(), ROAD_CHOICES, CHOICES, "1100000000");
        }
        for (int e = 0; e < ROAD_ENTRIES; e++)
            item(ctx.entryColumns[e], "右詰", e ? "年齢" : "点数", ROAD_DIGITS, "", "1000000000");
        db_close(items);
    }

    // The output table as the reading run fills it: the key, the code of each marked choice, the digits.
    void OutputTable()
    {
        if (kind() == DB_KIND_SERVER) {
            RecorderScriptAnswer(IDYES); // the first run makes the database
            for (const char *db : {DATA, SURVEY}) {
                int h = db_connect("", db, "T", dataKind);
                ASSERT_GT(h, 0) << RecorderBoxesText();
                for (const std::string &table : {ctx.entryColumns[0], std::string("調査項目"), std::string("調査定義")})
                    db_runsql(h, ("drop table if exists " + TabIdent(dataKind, table)).c_str(), 1);
                db_disconn(h);
                RecorderScriptAnswer(IDYES);
            }
            RecorderClear();
        }
        std::vector<std::string> columns = {ctx.keyColumn};
        for (const std::string &q : ctx.questionColumns)
            columns.push_back(q);
        for (const std::string &e : ctx.entryColumns)
            columns.push_back(e);
        std::vector<std::vector<std::string>> rows;
        for (const RoadAnswer &a : ctx.answers) {
            std::vector<std::string> row = {a.key};
            for (int c : a.choice)
                row.push_back(std::to_string(c));
            for (const auto &entry : a.digits)
                row.push_back(std::to_string(entry[0]) + std::to_string(entry[1]) + std::to_string(entry[2]));
            rows.push_back(row);
        }
        std::string dataFolder = kind() == DB_KIND_SERVER ? "" : folder;
        ASSERT_EQ(TabWriteAnswers(dataFolder.c_str(), DATA, dataKind, ctx.outputTable.c_str(), columns, rows), 0)
            << RecorderBoxesText();
        if (kind() != DB_KIND_SERVER) { // the count table of an earlier run in this folder
            int h = db_connect(folder.c_str(), DATA, "T", dataKind);
            ASSERT_GT(h, 0);
            db_runsql(h, ("drop table if exists " + TabIdent(dataKind, ctx.entryColumns[0])).c_str(), 1);
            db_disconn(h);
        }
    }

    // The reading window over the sheet, left open as the reading steps leave it.
    void OpenReadingWindow()
    {
        ScrPrepareWorkFolder();
        CreateDirectoryA(ScrImageFolder(), nullptr);
        CreateDirectoryA(ScrLogFolder(), nullptr);
        ShtSetDataFolder(folder.c_str());
        ShtSetDataDb(SURVEY);
        ShtSetDataKind(DB_KIND_JET);
        ShtSetCurrentCode("0001");
        OcrResetReadingState();
        ShowWindow(main, SW_SHOW);
        SetActiveWindow(main);
        ASSERT_EQ(OcrReadOpen("NALOTERB", "SHEET", "SHEET1", 1, 90), 0) << RecorderBoxesText();
        ASSERT_TRUE(IsWindowVisible(ScrWindow(SCRW_DOVI_READ)));
    }

    // The rows of RELVAN's count table, read on a connection of their own: "CODE=DATA;" each.
    std::string CountTable()
    {
        std::string dataFolder = kind() == DB_KIND_SERVER ? "" : folder;
        int h = db_openx(dataFolder.c_str(), DATA, ctx.entryColumns[0].c_str(), dataKind, "", "", "");
        std::string rows;
        for (int rc = h > 0 ? db_toppos(h, "CODE") : -1; rc == 0; rc = db_nread(h))
            rows += std::string(db_getstr(h, "CODE")) + "=" + db_getstr(h, "DATA") + ";";
        if (h > 0)
            db_close(h);
        return rows;
    }
};

TEST_P(RoadTabTest, TabulateRelvanAndDovimelkEndTheRoad)
{
    ASSERT_EQ(RoadTabulate(ctx), 0) << ctx.steps.back().result;
    EXPECT_EQ(ctx.countsTotal, (ROAD_QUESTIONS - 1) * ROAD_CHOICES * ROAD_CHOICES);
    EXPECT_EQ(ctx.countsMatched, ctx.countsTotal);
    EXPECT_NE(TestReadFile(ctx.artefacts + "\\bar.pdf"), "<missing>");
    EXPECT_NE(TestReadFile(ctx.artefacts + "\\pie-1.png"), "<missing>");
    ASSERT_EQ(RoadRelvan(ctx), 0) << ctx.steps.back().result;
    EXPECT_EQ(CountTable(), "901=道の値;");
    ASSERT_EQ(RoadDovimelk(ctx), 0) << ctx.steps.back().result;
    EXPECT_FALSE(IsWindowVisible(ScrWindow(SCRW_DOVI_READ)));
    EXPECT_TRUE(IsWindowVisible(main));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoadTabTest, testing::Values(DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) { return "Kind" + std::to_string(info.param); });
} // namespace
