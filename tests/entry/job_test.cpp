// The job window driven from the list's keys and menu, on the file databases and the test server: the fields
// of each job, a reversed range and an over-long code refused with the window kept, the jobs run and read
// back through connections of their own, the options kept in the job's settings line, and a list printed
// to PDF and looked at.
#include "common/str.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "entry/list/lst_job.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "tests/entry/item_list_fixture.h"
#include "tests/support/test_host.h"
#include <set>

class JobTest : public ItemListTest
{
  protected:
    JobTest() : ItemListTest("JOBDB", "job_run") {}
    HWND List() { return ScrWindow(SCRW_LST); }
    HWND Job() { return ScrWindow(SCRW_JOBWIN); }
    int JobSlot() { return ScrSlotOfWindow(Job()); }
    bool Has(const char *name) { return CtlIndexInSlot(JobSlot(), name) >= 0; }
    std::string Text(const char *name)
    {
        char text[256] = "";
        CtlGetText(JobSlot(), name, text, sizeof text);
        return text;
    }
    std::string Cell(int row)
    {
        char text[64] = "";
        CtlGetText(LstSlot(), ("CODE" + std::string(row < 10 ? "0" : "") + std::to_string(row)).c_str(), text,
                   sizeof text);
        return text;
    }
    void Menu(int command) { SendMessageA(List(), SCRM_FKEYCMD, (WPARAM)command, 0); }
    void Press(int command) { SendMessageA(Job(), SCRM_COMMAND, (WPARAM)command, 0); }
    std::string LastBox() { return RecorderBoxes().empty() ? "" : RecorderBoxes().back().text; }
};

TEST_P(JobTest, EachJobShowsItsFields)
{
    Rows("0001,0002,0003");
    struct Case {
        int editMode, command;
        const char *present, *absent;
    } cases[] = {
        {2, JOB_CSVIN, "TXTI,NOPUT,TINPMSG1,TINPMSG2,J00,J01,CTRMSG", "TXTO,SNO,ENO,TTLPUT"},
        {1, JOB_CSVIN, "TXTI,TINPMSG1", "NOPUT"}, // codes always come from the file
        {2, JOB_CSVOUT, "TXTO,SNO,ENO,TTLPUT,NOPUT,DQPUT,CTRMSG", "TXTI,INPDAT"},
        {1, JOB_CSVOUT, "TXTO,TTLPUT,DQPUT", "NOPUT"},
        {2, JOB_RANGEDEL, "SNO,ENO,J00,J01", "TXTO,INPDAT,TTLPUT"},
        {2, JOB_RANGEIN, "SNO,ENO,INPDAT", "TXTO,FCODE"},
    };
    for (const Case &c : cases) {
        ASSERT_GE(Open(c.editMode), 0) << RecorderBoxesText();
        FldSetFocus("NAME01");
        Menu(c.command);
        ASSERT_GE(JobSlot(), 0) << c.command << RecorderBoxesText();
        EXPECT_FALSE(IsWindowEnabled(List()));
        for (const char *list : {c.present, c.absent}) {
            std::string names = list;
            for (size_t at = 0; at < names.size();) {
                size_t comma = names.find(',', at);
                std::string name = names.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                EXPECT_EQ(Has(name.c_str()), list == c.present) << c.command << " " << name;
                at = comma == std::string::npos ? names.size() : comma + 1;
            }
        }
        if (Has("SNO")) {
            EXPECT_EQ(Text("SNO"), "0001");
            EXPECT_EQ(Text("ENO"), "0003");
        }
        if (c.command == JOB_CSVIN && c.editMode == 1) {
            EXPECT_EQ(g_job.codes, 1);
        }
        Press(100);
        EXPECT_LT(JobSlot(), 0);
        EXPECT_TRUE(IsWindowEnabled(List()));
        EXPECT_EQ(Cell(1), "0001"); // shown again from its first row
        SendMessageA(List(), SCRM_CLOSE, 0, 0);
    }
    // The search window from the menu and from a heading button.
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    SetActiveWindow(List());
    for (int command : {(int)JOB_TEXTSEARCH, 301}) {
        FldSetFocus("NAME01");
        if (command == JOB_TEXTSEARCH)
            Menu(command);
        else
            SendMessageA(List(), SCRM_COMMAND, (WPARAM)command, 0);
        EXPECT_GE(ScrSlotOfWindow(ScrWindow(SCRW_SCH)), 0) << command;
        SendMessageA(ScrWindow(SCRW_SCH), SCRM_COMMAND, 100, 0);
        EXPECT_LT(ScrSlotOfWindow(ScrWindow(SCRW_SCH)), 0);
    }
    SendMessageA(List(), SCRM_CLOSE, 0, 0);
    // The go-to key opens the code field; a table without rows opens no range job.
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    SendMessageA(List(), SCRM_COMMAND, 'w', 0);
    EXPECT_TRUE(Has("FCODE"));
    Press(100);
    Sql("delete from ITEM");
    SendMessageA(List(), SCRM_COMMAND, 'r', 0);
    RecorderClear();
    Menu(JOB_RANGEDEL);
    EXPECT_LT(JobSlot(), 0);
    EXPECT_EQ(LastBox(), "データは登録されていません。");
}

TEST_P(JobTest, RangeAndCodeAreCheckedBeforeTheJobRuns)
{
    Rows("0001,0002,0003,0004,0005,0007");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    Menu(JOB_RANGEDEL);
    ASSERT_GE(JobSlot(), 0);
    FldSetText("SNO", "0004");
    FldSetText("ENO", "0002");
    Press(112);
    EXPECT_EQ(LastBox(), "範囲の設定(0004～0002)が間違っています。");
    EXPECT_GE(JobSlot(), 0); // kept open for a correction
    EXPECT_EQ(Codes(), "0001,0002,0003,0004,0005,0007");
    FldSetText("SNO", "0002");
    FldSetText("ENO", "0004");
    RecorderScriptAnswer(IDYES);
    Press(112);
    EXPECT_LT(JobSlot(), 0);
    EXPECT_TRUE(IsWindowEnabled(List()));
    EXPECT_EQ(Codes(), "0001,0005,0007");
    EXPECT_EQ(Cell(2), "0005");

    // Range input writes the value into the focused cell's column.
    FldSetFocus("NAME01");
    Menu(JOB_RANGEIN);
    ASSERT_GE(JobSlot(), 0);
    FldSetText("ENO", "0005");
    FldSetText("INPDAT", "新しい名前");
    RecorderScriptAnswer(IDYES);
    Press(112);
    EXPECT_LT(JobSlot(), 0);
    EXPECT_EQ(Stored(), "0001:新しい名前,0005:新しい名前,0007:名0007") << RecorderBoxesText();

    // Go to a code: longer than the code column, missing, then the next greater one.
    SendMessageA(List(), SCRM_COMMAND, 'w', 0);
    ASSERT_GE(JobSlot(), 0);
    RecorderClear();
    StrCopy(g_job.code, sizeof g_job.code, "00061"); // the field takes 4 characters; a caller may give more
    SendMessageA(List(), SCRM_JOBRUN, JOB_CODESEARCH, 0);
    EXPECT_EQ(LastBox(), "“コード”の桁数が4を越えました。(00061)") << RecorderBoxesText();
    EXPECT_GE(JobSlot(), 0);
    FldSetText("FCODE", "0009");
    Press(112);
    EXPECT_EQ(LastBox(), "0009 番のｺｰﾄﾞは登録されていません。");
    EXPECT_GE(JobSlot(), 0);
    FldSetText("FCODE", "0006");
    Press(112);
    EXPECT_LT(JobSlot(), 0);
    EXPECT_EQ(Cell(1), "0007");
    EXPECT_EQ(RecorderBoxes().size(), 2u) << RecorderBoxesText();
}

TEST_P(JobTest, OutputAndInputThroughTheWindowKeepTheirOptions)
{
    Rows("0001,0002,0003");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    g_job.file[0] = '\0';
    Menu(JOB_CSVOUT);
    ASSERT_GE(JobSlot(), 0);
    // The default file is in the working folder, named after the table.
    EXPECT_EQ(Text("TXTO"), folder + "\\ITEM.CSV");
    EXPECT_EQ(Text("TTLPUT"), "0");
    EXPECT_EQ(Text("DQPUT"), "1");
    // Clicks on the options: a heading line, nothing quoted, no code column.
    for (auto [name, command] : {std::pair<const char *, int>{"TTLPUT", 201}, {"DQPUT", 203}, {"NOPUT", 202}}) {
        FldSetText(name, std::string(name) == "TTLPUT" ? "1" : "0");
        Press(command);
    }
    FldSetText("ENO", "0002");
    // Bad names are refused with the window kept and nothing written.
    for (auto [name, message] :
         {std::pair<std::string, std::string>{
              "out.doc", "出力するファイルの拡張子は、“CSV”または“TXT”にしてください。（out.doc）"},
          {folder + "\\none\\out.csv", "フォルダ“" + folder + "\\none”は、存在しません。"}}) {
        FldSetText("TXTO", name.c_str());
        Press(112);
        EXPECT_EQ(LastBox(), message);
        EXPECT_GE(JobSlot(), 0);
    }
    FldSetText("TXTO", (folder + "\\ITEM.CSV").c_str());
    DeleteFileA((folder + "\\ITEM.CSV").c_str());
    RecorderScriptAnswer(IDYES);
    Press(112);
    EXPECT_LT(JobSlot(), 0) << RecorderBoxesText();
    EXPECT_EQ(TestReadFile(folder + "\\ITEM.CSV"), "\"品名\",\"数量\"\r\n名0001,1\r\n名0002,2\r\n");
    EXPECT_EQ(LastBox(), "\"" + folder + "\\ITEM.CSV\" に、2件のデータを出力しました。");

    // The options come back from the job's settings line, not from memory.
    g_job.titles = 0, g_job.quotes = 1, g_job.codes = 1;
    ASSERT_EQ(PrnLoadSettings("L00082"), 0);
    EXPECT_EQ(g_prn.ttlput, 1);
    EXPECT_EQ(g_prn.psort, 0);
    Menu(JOB_CSVOUT);
    EXPECT_EQ(Text("TTLPUT"), "1");
    EXPECT_EQ(Text("DQPUT"), "0");
    EXPECT_EQ(Text("NOPUT"), "0");
    EXPECT_EQ(Text("TXTO"), folder + "\\ITEM.CSV"); // the last file is offered again
    Press(100);

    // Import of a bare file name, taken in the working folder; the list shows the new rows.
    ASSERT_TRUE(TestWriteFile(folder + "\\new.csv", "0004,四,4\r\n0002,二,2\r\n"));
    Menu(JOB_CSVIN);
    ASSERT_GE(JobSlot(), 0);
    FldSetText("TXTI", "new.csv");
    FldSetText("NOPUT", "1");
    Press(202);
    RecorderClear();
    RecorderScriptAnswer(IDYES);
    RecorderScriptAnswer(IDYES);
    Press(112);
    EXPECT_LT(JobSlot(), 0) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:名0001,0002:二,0003:名0003,0004:四") << RecorderBoxesText();
    EXPECT_EQ(Cell(4), "0004");
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].text,
              "ＣＳＶファイル " + folder + "\\new.csv を読み込みます。\n(注：コード番号のないデータは入力できません）");
}

TEST_P(JobTest, AListPrintsToPdfFromThePrintSettings)
{
    if (kind() != DB_KIND_JET)
        GTEST_SKIP() << "one database kind is enough for the printer";
    std::string build = BUILD_DIR_UNIX, folderFile = build + "/job_printer_folder.txt";
    ASSERT_TRUE(
        TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(folderFile), build));
    std::string pdfFolder = TestTrimmed(TestReadFile(TestHostPath(folderFile)));
    ASSERT_FALSE(pdfFolder.empty());
    std::string values;
    for (int i = 1; i <= 30; i++) {
        char row[64];
        snprintf(row, sizeof row, "%s('%04d','品目の名前%d','A',%d)", i > 1 ? "," : "", i, i, i * 10);
        values += row;
    }
    ASSERT_EQ(Sql("insert into ITEM (CODE, NAME, GRP, QTY) values " + values), 0);
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    Menu(JOB_PRINT);
    EXPECT_FALSE(IsWindowEnabled(List()));
    EXPECT_STREQ(g_prn.sno, "0001");
    EXPECT_STREQ(g_prn.eno, "0030");
    std::set<std::string> before = TestPdfFiles(pdfFolder);
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    StrCopy(g_prn.eno, sizeof g_prn.eno, "0025");
    SendMessageA(List(), SCRM_PRINT, 1, 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    SendMessageA(ScrWindow(SCRW_PRN), SCRM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(List()));

    std::string pdf = TestWaitNewPdf(pdfFolder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << pdfFolder;
    std::string info = build + "/job_list_info.txt", page = build + "/job_list";
    ASSERT_TRUE(TestRunHost("LC_ALL=C pdfinfo " + TestShellWord(pdf) + " > " + TestShellWord(info), build));
    EXPECT_NE(TestReadFile(TestHostPath(info)).find("Pages:           1"), std::string::npos)
        << TestReadFile(TestHostPath(info));
    // The page as a picture to look at, and as text rows: 25 record rows under the title and heading.
    ASSERT_TRUE(
        TestRunHost("pdftoppm -r 60 -png -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page), build));
    ASSERT_TRUE(
        TestRunHost("pdftoppm -r 60 -gray -singlefile " + TestShellWord(pdf) + " " + TestShellWord(page), build));
    std::string pgm = TestReadFile(TestHostPath(page + ".pgm"));
    int width = 0, height = 0, max = 0, used = 0;
    ASSERT_EQ(sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &max, &used), 3);
    ASSERT_GE(pgm.size(), (size_t)(used + 1 + width * height));
    const unsigned char *pixels = (const unsigned char *)pgm.data() + used + 1;
    // The ruled lines across the table: one above the heading and one under it and under each of the 25 records.
    int rules = 0;
    bool above = false;
    for (int y = 0; y < height; y++) {
        int ink = 0;
        for (int x = 0; x < width; x++)
            ink += pixels[y * width + x] < 128;
        bool rule = ink > width / 4;
        rules += rule && !above;
        above = rule;
    }
    EXPECT_EQ(rules, 27);

    // Ten lines a page: three pages.
    Menu(JOB_PRINT);
    before = TestPdfFiles(pdfFolder);
    StrCopy(g_prn.eno, sizeof g_prn.eno, "0025");
    g_prn.line = 10;
    SendMessageA(List(), SCRM_PRINT, 1, 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    SendMessageA(ScrWindow(SCRW_PRN), SCRM_CLOSE, 0, 0);
    pdf = TestWaitNewPdf(pdfFolder, before);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived in " << pdfFolder;
    ASSERT_TRUE(TestRunHost("LC_ALL=C pdfinfo " + TestShellWord(pdf) + " > " + TestShellWord(info), build));
    EXPECT_NE(TestReadFile(TestHostPath(info)).find("Pages:           3"), std::string::npos)
        << TestReadFile(TestHostPath(info));
}

TEST(SpreadsheetTest, StartsOnlyWhatItCanAndSaysWhy)
{
    struct Case {
        const char *program, *file, *message;
    } cases[] = {
        {"", "C:\\out.csv", ""},
        {"C:\\Office\\excel.exe", "C:\\my files\\out.csv",
         "Microsoft Excel "
         "は、空白を含むフォルダ名をパラメーターに使用できませんので、出力するフォルダ名を空白を含まないも"
         "のに変更してください。\n(C:\\my files\\out.csv)"},
        {"C:\\no such\\calc.exe", "C:\\out.csv", "“\"C:\\no such\\calc.exe\" \"C:\\out.csv\"”を起動できません。"},
    };
    for (const Case &c : cases) {
        RecorderClear();
        EXPECT_EQ(LstStartSpreadsheet(c.program, c.file), 0);
        std::string shown = RecorderBoxes().empty() ? "" : RecorderBoxes().back().text;
        EXPECT_EQ(shown.substr(0, strlen(c.message)), c.message) << c.program;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, JobTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == DB_KIND_SERVER     ? std::string("Server")
                                    : info.param == DB_KIND_ANYWHERE ? std::string("Anywhere")
                                                                     : std::string("File");
                         });
