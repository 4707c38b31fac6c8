// Sheet printing and the input-screen settings window through their windows, over a sheet shown in the
// sheet view: numbered sheets on a recording device (numbers, counting down, the end, padding, marks),
// the dialog's sets and its write-back read through a table opened afresh, one real print to PDF read
// back, and the ScrSet window's check and Ctrl+実行. Screenshots prn_sheet.bmp, scr_set.bmp and card.bmp are
// written beside the test's folder.
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/screens/prn_sheet.h"
#include "ocr/screens/scr_set.h"
#include "ocr/sheet/sht_check.h"
#include "ocr/run/sht_output.h"
#include "ocr/screens/sht_screens.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "output/out_dev.h"
#include "tests/output/emf_records.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include "tests/support/test_input.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "tests/framework/layout_check.h"
#include "tests/ocr/sht_fixture.h"
#include <gtest/gtest.h>
#include <winspool.h>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
LRESULT CALLBACK PrnMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

using Values = std::vector<std::pair<const char *, std::string>>;

class PrnSheetTest : public testing::TestWithParam<int>
{
  protected:
    HWND main = nullptr;
    HDC emf = nullptr;
    TestFixtureFolder fixture;
    int kind() const { return GetParam(); }
    void SetUp() override
    {
        ShtOpenFixture(fixture, kind(), "prn_sheet_run", "PRNSHEET", "PrnSheetTestMain", PrnMainProc, main);
        if (IsSkipped() || HasFatalFailure())
            return;
        OcrResetRun();
        StrCopy(g_ocrRun.outputDb, sizeof g_ocrRun.outputDb, "PRNSHEET");
        g_ocrRun.outputKind = kind();
        g_reading.paper = {2, 1, 210, 297, 21, 29, 0};
        g_reading.markMode = 2;
        ShtSetKeyItemName("ID");
        for (const char *section : {"TESK_FLD", "TESK_PAP", "TESK_IDX", "TESK_LIN"})
            Exec(section, std::string("delete from ") + section);
        int papers = ShtOpenTable("TESK_PAP", "");
        for (std::string table : {"S_SCREEN", "S_FIELD", "KEKKA"}) {
            for (char &c : table)
                c = kind() == DB_KIND_SERVER ? (char)tolower((unsigned char)c) : c;
            (void)db_runsql(papers, ("drop table if exists " + table).c_str(), 1);
        }
        db_close(papers);
        Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"テーブル\",\"割合２\") values "
                         "('0001','アンケート','KEKKA',0)");
        Exec("TESK_IDX", "insert into TESK_IDX (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") values "
                         "('0001','0001','ID',4)");
        Item("0001", "ID", {{"文字数", "4"}});
        Item("0002", "NAME", {{"Ｙ座標", "160"}, {"文字数", "6"}});
        ShtSetFontProbe([](const char *) { return 0; });
        RecorderClear();
    }
    void TearDown() override
    {
        if (emf)
            DeleteEnhMetaFile(CloseEnhMetaFile(emf));
        OutSetPrinterSource(OUT_PRINTER_DIALOG, nullptr, nullptr);
        ShtSetFontProbe(nullptr);
        if (main) {
            ScrShutdown();
            DestroyWindow(main);
        }
        fixture.Leave();
        ShtSetGeometry({});
        ShtSetDataKind(DB_KIND_JET);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        OcrResetReadingState();
        OcrResetRun();
        PrnSheetSettings() = PrnSheetRun();
    }
    void Exec(const char *section, const std::string &sql)
    {
        int t = ShtOpenTable(section, "");
        ASSERT_GT(t, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(t, sql.c_str()), 0) << sql << RecorderBoxesText();
        db_close(t);
    }
    void Item(const char *code, const char *name, const Values &more = {})
    {
        Values base = {{"Ｘ座標", "120"},    {"Ｙ座標", "100"},
                       {"横幅", "5"},        {"高さ", "6"},
                       {"文字数", "4"},      {"編集", "'左詰'"},
                       {"文字型", "'文字'"}, {"タイトル位置", "'×'"},
                       {"全半角", "'半角'"}, {"有効文字種", "'1000000000'"}};
        for (auto &m : more)
            for (auto &b : base)
                if (std::string(b.first) == m.first)
                    b.second = m.second;
        std::string columns = "\"ＯＣＲコード\",\"領域コード\",\"領域名\",\"種別\"";
        std::string values = std::string("'0001','") + code + "'," + TestShellWord(name) + ",'TESK'";
        for (auto &b : base) {
            columns += std::string(",\"") + b.first + "\"";
            values += "," + b.second;
        }
        Exec("TESK_FLD", "insert into TESK_FLD (" + columns + ") values (" + values + ")");
    }
    std::string Pap(const char *column)
    {
        int t = ShtOpenTable("TESK_PAP", "");
        std::string value = t > 0 && db_toppos(t, "\"ＯＣＲコード\"") == 0 ? db_tostr(t, column) : "<none>";
        if (t > 0)
            db_close(t);
        return value;
    }
    int OpenSheet()
    {
        ShtSetGeometry({});
        ShtSetPageSize(900, 700);
        ShtSetContentSize(840, 1188);
        ShtSetSheetMetrics(20, 8);
        EXPECT_EQ(ScrOpenByName("", "SHEET", "SHEET1", -1, -10, ""), 0) << RecorderBoxesText();
        ShowWindow(ScrWindow(SCRW_OCR), SW_SHOWNORMAL);
        return ShtSheetSlot();
    }
    void Record()
    {
        if (emf)
            DeleteEnhMetaFile(CloseEnhMetaFile(emf));
        emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
        g_outDocCalls = {};
    }
    std::vector<EmfRecord> Recorded()
    {
        std::vector<EmfRecord> records = EmfClose(emf);
        emf = nullptr;
        return records;
    }
    // The digits drawn, in order, cut into numbers of digits characters (a box prints each digit alone, in
    // its single-byte form).
    static std::vector<std::string> Numbers(const std::vector<EmfRecord> &records, size_t digits)
    {
        std::string all;
        for (const EmfRecord &r : EmfOfType(records, EMR_EXTTEXTOUTW))
            for (char c : r.text)
                if (c >= '0' && c <= '9')
                    all += c;
        std::vector<std::string> numbers;
        for (size_t at = 0; at + digits <= all.size(); at += digits)
            numbers.push_back(all.substr(at, digits));
        return numbers;
    }
    // The capital letters drawn, in order.
    static std::string Letters(const std::vector<EmfRecord> &records)
    {
        std::string letters;
        for (const EmfRecord &r : EmfOfType(records, EMR_EXTTEXTOUTW))
            for (char c : r.text)
                if (c >= 'A' && c <= 'Z')
                    letters += c;
        return letters;
    }
    void ScreenSql(const char *table, const std::string &sql)
    {
        int t = ShtOpenScreenTable(table, "%s", ""); // the whole table
        ASSERT_GT(t, 0) << RecorderBoxesText();
        EXPECT_EQ(db_exec(t, sql.c_str()), 0) << sql << RecorderBoxesText();
        db_close(t);
    }
    // Master 1 marked for printing into sheets, over the table MEIBO with its rows (ID, NAME, printflag).
    void Master(const std::string &rows)
    {
        ScreenSql("S_SCREEN", "insert into S_SCREEN (SCRCODE,SCRTBL,COMPORT) values ('001','MEIBO',1)");
        ScreenSql("S_FIELD", "insert into S_FIELD (SCRCODE,FLDCODE,FLDNAME) values ('001','001','ID'),"
                             "('001','002','NAME')");
        Exec("TESK_PAP", kind() == DB_KIND_SERVER ? "drop table if exists meibo" : "drop table if exists MEIBO");
        Exec("TESK_PAP", "create table MEIBO (ID varchar(4), NAME varchar(10), printflag smallint)");
        Exec("TESK_PAP", "insert into MEIBO values " + rows);
    }
    // The pages as the page calls marked them on the recording, each with its digits and capitals in the order
    // drawn; drawing outside a begun page makes a page of its own, named so.
    static std::vector<std::string> Pages(const std::vector<EmfRecord> &records)
    {
        std::vector<std::string> pages;
        std::string page;
        bool begun = false;
        for (const EmfRecord &r : records) {
            if (r.type == EMR_GDICOMMENT && r.text == "StartPage") {
                if (begun || !page.empty())
                    pages.push_back("not ended: " + page);
                page.clear();
                begun = true;
            } else if (r.type == EMR_GDICOMMENT && r.text == "EndPage") {
                pages.push_back(begun ? page : "not begun: " + page);
                page.clear();
                begun = false;
            } else if (r.type == EMR_EXTTEXTOUTW) {
                for (char c : r.text)
                    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
                        page += c;
            }
        }
        if (begun || !page.empty())
            pages.push_back("not ended: " + page);
        return pages;
    }
    // Left edges of the corner marks (filled rectangles), in the job's units.
    static std::vector<LONG> MarkLefts(const std::vector<EmfRecord> &records)
    {
        std::vector<LONG> lefts;
        for (const EmfRecord &r : EmfOfType(records, EMR_RECTANGLE))
            if (r.params.size() >= 4 && r.params[2] - r.params[0] == 199)
                lefts.push_back(r.params[0]);
        return lefts;
    }
};

std::string KindName(const testing::TestParamInfo<int> &info)
{
    return info.param == DB_KIND_JET ? "Jet" : info.param == DB_KIND_SERVER ? "Server" : "Anywhere";
}

TEST_P(PrnSheetTest, NumberedSheetsCountUpOrDownAndStopAfterTheEnd)
{
    ASSERT_GE(OpenSheet(), 0);
    struct Case {
        const char *start, *end;
        std::vector<std::string> numbers;
    } cases[] = {
        {"0098", "0102", {"0098", "0099", "0100", "0101", "0102"}},
        {"0102", "0098", {"0102", "0101", "0100", "0099", "0098"}},
        {"9998", "9999", {"9998", "9999"}},
        {"98", "0100", {"0098", "0099", "0100"}},
        {"1", "1", {"0001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        Record();
        PrnSheetSettings().start = c.start;
        PrnSheetSettings().end = c.end;
        ASSERT_EQ(ShtPrintNumbered(0), 0) << RecorderBoxesText();
        EXPECT_EQ(g_outDocCalls.endPage, (int)c.numbers.size());
        std::vector<EmfRecord> records = Recorded();
        EXPECT_EQ(Numbers(records, 4), c.numbers);
        EXPECT_EQ(MarkLefts(records).size(), 2 * c.numbers.size());
    }
    // The sheet view keeps what it showed.
    EXPECT_STREQ(CtlAt(CtlIndexInSlot(ShtSheetSlot(), "ID"))->linkTarget, "");
    for (auto bad : {std::pair<const char *, const char *>{"9a", "1"}, {"1", ""}, {"123456", "1"}}) {
        Record();
        RecorderClear();
        PrnSheetSettings().start = bad.first;
        PrnSheetSettings().end = bad.second;
        EXPECT_EQ(ShtPrintNumbered(0), -1) << bad.first;
        EXPECT_EQ(g_outDocCalls.endPage, 0);
        EXPECT_FALSE(RecorderBoxes().empty());
        Recorded();
    }
    // More than a thousand sheets asks first; "No" prints nothing.
    Record();
    RecorderClear();
    RecorderScriptAnswer(IDNO);
    PrnSheetSettings().start = "0001";
    PrnSheetSettings().end = "2000";
    EXPECT_EQ(ShtPrintNumbered(0), -1);
    EXPECT_EQ(g_outDocCalls.endPage, 0);
    EXPECT_NE(RecorderBoxesText().find("“2000”枚"), std::string::npos) << RecorderBoxesText();
    Recorded();
}

// The numbered item's master gives each sheet the value its number finds there, through the master opened
// once; a number the master lacks leaves the item empty, not showing the sheet before's value.
TEST_P(PrnSheetTest, EachNumberedSheetShowsWhatItsNumberFindsInTheMaster)
{
    Exec("TESK_FLD", "update TESK_FLD set \"参照テーブル\"='SHOHIN',\"キー項目名\"='CODE',\"取得項目名\"='PNAME',"
                     "\"書込項目名\"='NAME' where \"領域名\"='ID'");
    Exec("TESK_PAP", kind() == DB_KIND_SERVER ? "drop table if exists shohin" : "drop table if exists SHOHIN");
    Exec("TESK_PAP", "create table SHOHIN (CODE varchar(4), PNAME varchar(10))");
    Exec("TESK_PAP", "insert into SHOHIN values ('0001','APPLE'),('0003','FIG')");
    ASSERT_GE(OpenSheet(), 0);
    Record();
    PrnSheetSettings().start = "0003";
    PrnSheetSettings().end = "0001";
    ASSERT_EQ(ShtPrintNumbered(0), 0) << RecorderBoxesText();
    std::vector<EmfRecord> records = Recorded();
    std::string letters;
    for (const EmfRecord &r : EmfOfType(records, EMR_EXTTEXTOUTW))
        for (char c : r.text)
            if (c >= 'A' && c <= 'Z')
                letters += c;
    EXPECT_EQ(letters, "FIGAPPLE");
    EXPECT_EQ(Numbers(records, 4), (std::vector<std::string>{"0003", "0002", "0001"}));
    EXPECT_EQ(RecorderBoxesText(), "");
}

// Merged sheets: one sheet per flagged row of the master, each item showing the column of its name; without
// flagged rows nothing is printed and the user is told.
TEST_P(PrnSheetTest, MergedSheetsShowTheFlaggedMasterRowsInOrder)
{
    Master("('0003','JIRO',1),('0001','TARO',1),('0002','HANAKO',0)");
    ASSERT_GE(OpenSheet(), 0);
    EXPECT_EQ(ShtFindMergeMaster(), 1);
    EXPECT_EQ(ShtMasterHasArrayItem(1), 0);
    Record();
    ASSERT_EQ(ShtPrintMerged(1, 0), 0) << RecorderBoxesText();
    EXPECT_EQ(g_outDocCalls.endPage, 2);
    std::vector<EmfRecord> records = Recorded();
    // Each sheet shows one flagged row whole: its number with its name.
    std::string letters = Letters(records);
    std::vector<std::string> numbers = Numbers(records, 4);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(letters, numbers[0] == "0001" ? "TAROJIRO" : "JIROTARO") << numbers[0];
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_TRUE((numbers[0] == "0001" || numbers[0] == "0003") && (numbers[1] == "0001" || numbers[1] == "0003"));
    EXPECT_EQ(MarkLefts(records).size(), 4u);
    EXPECT_STREQ(CtlAt(CtlIndexInSlot(ShtSheetSlot(), "NAME"))->linkTarget, ""); // the view keeps its texts

    Exec("TESK_PAP", "update MEIBO set printflag=0");
    Record();
    RecorderClear();
    EXPECT_EQ(ShtPrintMerged(1, 0), -1);
    EXPECT_EQ(g_outDocCalls.endPage, 0);
    EXPECT_EQ(RecorderBoxesText(), "|マスターファイル“MEIBO”に、データが登録されていません。\n");
    Recorded();
}

// Array-merged sheets: the items that refer to the master take its flagged rows one after another, as many
// to a sheet as there are such items; the last sheet leaves the items without a row empty.
TEST_P(PrnSheetTest, ArrayMergedSheetsTakeTheRowsOneItemAfterAnother)
{
    Master("('0001','TARO',1),('0002','JIRO',1),('0003','SABURO',1),('0004','SHIRO',0)");
    Item("0003", "N1", {{"Ｙ座標", "220"}, {"文字数", "6"}});
    Item("0004", "N2", {{"Ｙ座標", "280"}, {"文字数", "6"}});
    Exec("TESK_FLD", "update TESK_FLD set \"参照テーブル\"='MEIBO',\"取得項目名\"='NAME',\"書込項目名\"=\"領域名\","
                     "\"配列個数\"=1 where \"領域名\" in ('N1','N2')");
    ASSERT_GE(OpenSheet(), 0);
    EXPECT_EQ(ShtMasterHasArrayItem(1), 1);
    Record();
    ASSERT_EQ(ShtPrintArrayMerged(1, 0), 0) << RecorderBoxesText();
    EXPECT_EQ(g_outDocCalls.endPage, 2);
    EXPECT_EQ(Letters(Recorded()), "TAROJIROSABURO");
    EXPECT_EQ(RecorderBoxesText(), "");
}

// A two-sided sheet: each side of each sheet is a page of its own, begun before it is drawn and ended after,
// the front followed by its back, whatever run prints them.
TEST_P(PrnSheetTest, EachSideIsAPageBegunAndEndedInTurn)
{
    Exec("TESK_PAP", "insert into TESK_PAP (\"ＯＣＲコード\",\"ＯＣＲ用紙名\",\"テーブル\",\"割合２\") values "
                     "('0002','アンケート','KEKKA',0)");
    Item("0003", "BACK", {{"Ｙ座標", "220"}});
    Exec("TESK_FLD", "update TESK_FLD set \"ＯＣＲコード\"='0002' where \"領域名\"='BACK'");
    Exec("TESK_FLD", "update TESK_FLD set \"タイトル\"=\"領域名\",\"タイトル位置\"='←',\"サイズ\"=10 where "
                     "\"領域名\" in ('NAME','BACK')");
    Master("('0005','TARO',1),('0006','JIRO',1)");
    ASSERT_GE(OpenSheet(), 0);
    struct Case {
        const char *run;
        std::function<int()> print;
        std::vector<std::string> pages;
    } cases[] = {
        {"blank", [] { return ShtPrintBlank(2); }, {"NAME", "BACK"}},
        {"numbered",
         [] {
             PrnSheetSettings().start = "0001";
             PrnSheetSettings().end = "0003";
             return ShtPrintNumbered(2);
         },
         {"0001NAME", "BACK", "0002NAME", "BACK", "0003NAME", "BACK"}},
        {"merged", [] { return ShtPrintMerged(1, 2); }, {"0005TARONAME", "BACK", "0006JIRONAME", "BACK"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.run);
        Record();
        RecorderClear();
        ASSERT_EQ(c.print(), 0) << RecorderBoxesText();
        EXPECT_EQ(Pages(Recorded()), c.pages);
        EXPECT_EQ(g_outDocCalls.startPage, (int)c.pages.size());
        EXPECT_EQ(g_outDocCalls.endPage, (int)c.pages.size());
        EXPECT_EQ(g_outDocCalls.endDoc, 1);
        EXPECT_STREQ(ShtCurrentCode(), "0001"); // the front shown again
    }
}

TEST_P(PrnSheetTest, CornerMarksStandByTheSheetWidthWithAndWithoutHmx)
{
    ASSERT_GE(OpenSheet(), 0);
    // Sheet millimetres 6 and 202 (units of 0.01 mm), drawn 5 mm up and left as every sheet item.
    Record();
    ASSERT_EQ(ShtPrintBlank(0), 0) << RecorderBoxesText();
    EXPECT_EQ(MarkLefts(Recorded()), (std::vector<LONG>{100, 19700}));
    g_reading.markOffsetX = g_reading.markOffsetY = 10; // HMX 8, HMY 8
    Record();
    ASSERT_EQ(ShtPrintBlank(0), 0) << RecorderBoxesText();
    EXPECT_EQ(MarkLefts(Recorded()), (std::vector<LONG>{300, 19500}));
    g_reading.markMode = 0;
    Record();
    ASSERT_EQ(ShtPrintBlank(0), 0) << RecorderBoxesText();
    EXPECT_TRUE(MarkLefts(Recorded()).empty());
}

// A title stored without a size prints in a font of some height: the PostScript printer driver makes a font of
// no height one of size zero, whose error loses the rest of the job.
TEST_P(PrnSheetTest, ATitleWithoutASizeIsPrintedInAFontOfSomeHeight)
{
    Exec("TESK_FLD",
         "update TESK_FLD set \"タイトル\"='NAME',\"タイトル位置\"='←',\"サイズ\"=0 where \"領域名\"='NAME'");
    ASSERT_GE(OpenSheet(), 0);
    Record();
    ASSERT_EQ(ShtPrintBlank(0), 0) << RecorderBoxesText();
    std::vector<EmfRecord> records = Recorded();
    EXPECT_EQ(Letters(records), "NAME");
    std::vector<EmfRecord> fonts = EmfOfType(records, EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_FALSE(fonts.empty());
    for (const EmfRecord &font : fonts)
        EXPECT_NE(font.params.size() > 1 ? font.params[1] : 0, 0) << "a font of no height"; // LOGFONT's lfHeight
}

TEST_P(PrnSheetTest, TheDialogKeepsBothSetsAndStoresTheShownOneEvenOnCancel)
{
    ASSERT_GE(OpenSheet(), 0);
    TestCopyProgramPictures(fixture.Path()); // the pictures of the program folder, as users have them
    ASSERT_EQ(PrnSheetOpen(0), 0) << RecorderBoxesText();
    int slot = PrnSheetSlot();
    ASSERT_GE(slot, 0);
    HWND window = ScrWindow(SCRW_PRNSHEET);
    TestShootWindow(window, (fixture.Path() + "\\..\\prn_sheet.bmp").c_str());
    auto failures = [] {
        std::string all;
        for (const std::string &f : LayoutCheckSlot(PrnSheetSlot(), "prn_sheet"))
            all += f + "\n";
        return all;
    };
    EXPECT_EQ(failures(), "");
    CtlPutText(slot, "LFTMGN", "12");
    SendMessageA(window, SCRM_COMMAND, 201, 0); // to the PDF set: a stored scale of 0 shows 103
    char text[32] = "";
    CtlGetText(slot, "WARIAI", text, sizeof text);
    EXPECT_EQ(atoi(text), 103);
    CtlGetText(slot, "WMSG", text, sizeof text);
    EXPECT_STREQ(text, "｢割合｣　Adobe PDF ＝“103”");
    CtlPutText(slot, "TOPMGN", "7");
    SendMessageA(window, SCRM_COMMAND, 201, 0); // back: the value typed before
    CtlGetText(slot, "LFTMGN", text, sizeof text);
    EXPECT_EQ(atoi(text), 12);
    SendMessageA(window, SCRM_COMMAND, 100, 0);
    EXPECT_LT(PrnSheetSlot(), 0);
    EXPECT_EQ(Pap("左側余白１"), "12");
    EXPECT_EQ(Pap("ＰＤＦ出力"), "0");
    // Numbered printing without the handwriting face does not open.
    ShtSetFontProbe([](const char *) { return -1; });
    RecorderClear();
    EXPECT_EQ(PrnSheetOpen(5), -1);
    EXPECT_FALSE(RecorderBoxes().empty());
    EXPECT_LT(PrnSheetSlot(), 0);
    // With the face: an empty start keeps the dialog open.
    ShtSetFontProbe([](const char *) { return 0; });
    ASSERT_EQ(PrnSheetOpen(5), 0) << RecorderBoxesText();
    TestShootWindow(ScrWindow(SCRW_PRNSHEET), (fixture.Path() + "\\..\\prn_sheet5.bmp").c_str());
    // The sample of the handwriting face under the words that point to it: shown, as the layout check sees; a
    // picture's place that shows nothing (as where it stood before the painter took its name) is named.
    EXPECT_EQ(failures(), "");
    CtlEntry *sample = CtlAt(CtlIndexInSlot(PrnSheetSlot(), "NALOTESKb"));
    ASSERT_TRUE(sample);
    int x = sample->x, y = sample->y;
    sample->x = 150, sample->y = 8; // beside the buttons, where nothing is painted
    EXPECT_NE(failures().find("NALOTESKb: picture NALOTESK.BMP shows nothing"), std::string::npos) << failures();
    sample->x = x, sample->y = y;
    // The PDF choice is as tall as its caption: a frame of no height was drawn as a line through it.
    const CtlEntry *pdf = CtlAt(CtlIndexInSlot(PrnSheetSlot(), "PDFPUT"));
    ASSERT_TRUE(pdf);
    EXPECT_GE(pdf->height, 2 * pdf->charSize);
    RecorderClear();
    SendMessageA(ScrWindow(SCRW_PRNSHEET), SCRM_COMMAND, 112, 0);
    EXPECT_EQ(RecorderBoxesText(), "|開始番号が入力されていません。\n");
    EXPECT_GE(PrnSheetSlot(), 0);
    // The numbers typed with their keys are shown as the sheets print them: "0001" keeps its zeros and "10"
    // takes the key item's four digits (a number field showed them as 1 and 10).
    HWND dialog = ScrWindow(SCRW_PRNSHEET);
    auto click = [&](const char *name) {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(PrnSheetSlot(), name));
        ASSERT_TRUE(e) << name;
        ClickClient(dialog, {e->x + e->width / 2, e->y + e->height / 2});
        Pump(50);
    };
    SetForegroundWindow(dialog);
    click("PRESNO");
    Type("0001");
    click("PREENO");
    Type("10");
    click("PRESNO");
    ASSERT_FALSE(HasFatalFailure());
    for (auto [name, shown] : {std::pair<const char *, const char *>{"PRESNO", "0001"}, {"PREENO", "0010"}})
        EXPECT_STREQ(CtlAt(CtlIndexInSlot(PrnSheetSlot(), name))->value, shown) << name;
    SendMessageA(ScrWindow(SCRW_PRNSHEET), SCRM_COMMAND, 100, 0);
    EXPECT_LT(PrnSheetSlot(), 0);
    EXPECT_EQ(PrnSheetSettings().start, "0001");
    EXPECT_EQ(PrnSheetSettings().end, "0010");
}

TEST_P(PrnSheetTest, ANumberedSheetPrintedToPdfShowsItsNumbersAndMarks)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "printed once, on the embedded database";
    std::string build = BUILD_DIR_UNIX;
    std::string folderFile = build + "/prn_sheet_printer.txt";
    ASSERT_TRUE(
        TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(folderFile), build));
    std::string folder = TestTrimmed(TestReadFile(TestHostPath(folderFile)));
    ASSERT_FALSE(folder.empty());
    std::set<std::string> before = TestPdfFiles(folder);
    ASSERT_GE(OpenSheet(), 0);
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    PrnSheetSettings().start = "0007";
    PrnSheetSettings().end = "0008";
    ASSERT_EQ(ShtPrintNumbered(0), 0) << RecorderBoxesText();
    std::string pdf = TestWaitNewPdf(folder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << folder;
    std::string text = build + "/prn_sheet.txt";
    ASSERT_TRUE(TestRunHost("pdftotext " + TestShellWord(pdf) + " " + TestShellWord(text), build));
    std::string printed;
    for (char c : TestReadFile(TestHostPath(text)))
        if (c != ' ' && c != '\n')
            printed += c;
    // Each box prints its digit alone, in the single-byte form.
    EXPECT_NE(printed.find("0007"), std::string::npos) << printed;
    EXPECT_NE(printed.find("0008"), std::string::npos) << printed;

    // The first page at 300 dpi: the two marks of 2 mm, 196 mm apart on one line. The output layer draws a
    // sheet's marks and items 5 mm up and left of the sheet's millimetres, so the mark at 6 mm has its
    // centre 2 mm inside the printable area.
    std::string scan = build + "/prn_sheet_page";
    ASSERT_TRUE(TestRunHost(
        "pdftoppm -r 300 -mono -f 1 -l 1 -singlefile " + TestShellWord(pdf) + " " + TestShellWord(scan), build));
    std::string pbm = TestReadFile(TestHostPath(scan + ".pbm"));
    int w = 0, h = 0, consumed = 0;
    ASSERT_EQ(sscanf(pbm.c_str(), "P4 %d %d%n", &w, &h, &consumed), 2);
    size_t rowBytes = (size_t)(w + 7) / 8, at = (size_t)consumed + 1;
    ASSERT_GE(pbm.size(), at + rowBytes * h);
    auto black = [&](int x, int y) { return (pbm[at + rowBytes * y + x / 8] >> (7 - x % 8)) & 1; };
    const double pxPerMm = 300 / 25.4;
    // The centre of the black in a 12 mm square around a point (mm); false when it holds no mark.
    auto centre = [&](double xMm, double yMm, double &cx, double &cy) {
        long n = 0;
        double sx = 0, sy = 0;
        for (int y = (int)((yMm - 6) * pxPerMm); y < (int)((yMm + 6) * pxPerMm); y++)
            for (int x = (int)((xMm - 6) * pxPerMm); x < (int)((xMm + 6) * pxPerMm); x++)
                if (x >= 0 && y >= 0 && x < w && y < h && black(x, y)) {
                    n++;
                    sx += x;
                    sy += y;
                }
        if (n < 300)
            return false;
        cx = sx / n / pxPerMm;
        cy = sy / n / pxPerMm;
        return true;
    };
    char printer[256];
    DWORD size = sizeof printer;
    ASSERT_TRUE(GetDefaultPrinterA(printer, &size));
    HDC dc = CreateDCA("WINSPOOL", printer, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    double offX = GetDeviceCaps(dc, PHYSICALOFFSETX) * 25.4 / GetDeviceCaps(dc, LOGPIXELSX);
    double offY = GetDeviceCaps(dc, PHYSICALOFFSETY) * 25.4 / GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    double x1, y1, x2, y2;
    ASSERT_TRUE(centre(offX + 2, offY + 2, x1, y1));
    ASSERT_TRUE(centre(offX + 198, offY + 2, x2, y2));
    EXPECT_NEAR(x1, offX + 2, 0.5);
    EXPECT_NEAR(y1, offY + 2, 0.5);
    EXPECT_NEAR(x2, offX + 198, 0.5);
    EXPECT_NEAR(y2, offY + 2, 0.5);
}

TEST_P(PrnSheetTest, TheSettingsWindowChecksTheSheetAndCtrlOpensTheScreenWithoutTheCheck)
{
    ASSERT_GE(OpenSheet(), 0);
    ShtSetWindowMode(1);
    ASSERT_EQ(ShtOpenScreenSetup(1, 2), 1) << RecorderBoxesText(); // fields built now
    ASSERT_EQ(ShtOpenScreenSetup(1, 2), 0) << RecorderBoxesText(); // the window
    HWND window = ScrWindow(SCRW_SCRSET);
    ASSERT_GE(ScrSetSlot(), 0);
    TestShootWindow(window, (fixture.Path() + "\\..\\scr_set.bmp").c_str());
    Item("0003", "ADDED");
    RecorderClear();
    SendMessageA(window, SCRM_COMMAND, 112, 0);
    EXPECT_EQ(RecorderBoxesText(), "|ＯＣＲシートの内容が変更されています。\n「シートフォーマットをもとに再構築」にチェ"
                                   "ックして〔実行〕を押してください。\n");
    EXPECT_GE(ScrSetSlot(), 0);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    RecorderClear();
    SendMessageA(window, SCRM_COMMAND, 112, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_LT(ScrSetSlot(), 0);
    EXPECT_EQ(RecorderBoxesText().find("ＯＣＲシートの内容が変更されています"), std::string::npos);
    HWND card = ScrWindow(SCRW_CAD);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(IsWindowVisible(card)) << RecorderBoxesText();
    TestShootWindow(card, (fixture.Path() + "\\..\\card.bmp").c_str());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrnSheetTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER), KindName);

} // namespace
