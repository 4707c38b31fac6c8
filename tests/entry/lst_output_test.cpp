// Output of a code range of a list on both file database kinds and the test server: the customer-number
// values of the sheet behind the list written before each product-number column of the CSV file, the range
// and heading rules, and the check and average cells of a printed page.
#include "entry/list/job.h"
#include "entry/list/lst_csv.h"
#include "entry/records/lst_int.h"
#include "entry/list/lst_wnd.h"
#include "framework/screen/scr.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "tests/entry/item_list_fixture.h"
#include "tests/output/emf_records.h"

static const char *ORDR_SPC = "FIELD\n"
                              "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                              "\"u\",\"char*\",\"CUST\",6,0,0,\"\",6\n"
                              "\"s\",\"char*\",\"SHO1\",6,0,0,\"\",6\n"
                              "\"t\",\"char*\",\"SHO2\",6,0,0,\"\",6\n"
                              "\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                              "\"k\",\"int\",\"CHK\",0,0,0,\"\",2\n"
                              "\"a\",\"double\",\"AVG\",0,0,0,\"\",6\n"
                              "INDEX\n\"CODE\",\"\"\nEND\n";

class LstOutputTest : public ItemListTest
{
  protected:
    LstOutputTest() : ItemListTest("OUTDB", "lst_output") {}
    void SetUp() override
    {
        ItemListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(TestWriteFile(folder + "\\ORDR.SPC", ORDR_SPC));
        std::string spc = folder + "\\..\\" SCREEN_DIR "\\TESKDATA.SPC";
        ASSERT_TRUE(CopyFileA(spc.c_str(), (folder + "\\TESKDATA.SPC").c_str(), FALSE)) << spc;
        Sql("drop table if exists ordr");
        Sql("drop table if exists tesk_pap");
        int h = db_open("", db, "ORDR", kind(), "ORDR", "", "");
        ASSERT_GT(h, 0) << RecorderBoxesText();
        db_close(h);
        ASSERT_EQ(Sql("insert into ORDR (CODE, CUST, SHO1, SHO2, NAME, CHK, AVG) values "
                      "('0001','C001','A1','B1','青木',1,2.5),('0002','C002','A2','','井上, 次郎',2,-2),"
                      "('0004','C004','A4','B4','上田',0,1)"),
                  0);
        // The sheet database is the list's own here.
        ShtSetDataFolder(kind() == DB_KIND_SERVER ? "" : folder.c_str());
        ShtSetDataDb(db);
        ShtSetDataKind(kind());
        int pap = ShtOpenTable("TESK_PAP", "");
        ASSERT_GT(pap, 0) << RecorderBoxesText();
        db_close(pap);
        ShtSetDataDb(""); // no sheet until a test names one
        RecorderClear();
    }
    void TearDown() override
    {
        ShtSetDataDb("");
        ShtSetDataFolder("");
        g_prn.line = 0;
        ScrSetRelvan(false);
        ItemListTest::TearDown();
    }
    // The sheet record of page 0001 naming the list's table, its product item and its customer items.
    void Sheet(const char *table, const char *product, const char *customers)
    {
        ShtSetDataDb(db);
        ASSERT_EQ(Sql("delete from TESK_PAP"), 0);
        ASSERT_EQ(
            Sql(std::string("insert into TESK_PAP (\"ＯＣＲコード\",\"テーブル\",\"商品番号項目\",\"顧客番号項目\") "
                            "values ('0001','") +
                table + "','" + product + "','" + customers + "')"),
            0);
    }
    int OpenOrders()
    {
        if (LstBind("", db, "ORDR", kind(), "ORDR", "", 0, 0) != 0)
            return -1;
        struct Column {
            const char *name, *title;
            int type, size, width;
            char letter, edit;
        } columns[] = {
            {"CODE", "コード", DB_TEXT, 4, 4, 'X', 'Z'}, {"CUST", "顧客", DB_TEXT, 6, 6, 'X', 'L'},
            {"SHO1", "商品1", DB_TEXT, 6, 6, 'X', 'L'},  {"SHO2", "商品2", DB_TEXT, 6, 6, 'X', 'L'},
            {"NAME", "氏名", DB_TEXT, 20, 20, 'K', 'L'}, {"CHK", "確認", DB_SHORT, 0, 2, 'c', 'S'},
            {"AVG", "平均", DB_DOUBLE, 0, 6, 'h', 'R'},
        };
        int g = 0;
        for (const Column &c : columns) {
            LstSetColumn(g, c.name, c.title, c.type, "", c.size);
            LstSetColumnLayout(g, c.width, c.letter, 0, c.edit, 0, 0, 0, "", "");
            g++;
        }
        LstVisibleAt(5)->decimals = 3; // a check column that prints ○ for 1
        LstVisibleAt(6)->decimals = 1;
        LstOpenArgs a = {nullptr, 'R', 2, 3, -1, -1, 8, 8, 2, 1, 1, 0, "2222222200000000", "受注", 0, 0};
        return LstOpen(a);
    }
    std::string Export(const char *from, const char *to, int titles, int quotes)
    {
        std::string path = folder + "\\out.csv";
        DeleteFileA(path.c_str());
        StrCopy(g_job.file, sizeof g_job.file, path.c_str());
        StrCopy(g_job.from, sizeof g_job.from, from);
        StrCopy(g_job.to, sizeof g_job.to, to);
        g_job.titles = titles, g_job.quotes = quotes, g_job.codes = 1;
        count = -1;
        if (LstOutputRange(2, &count) != 0)
            return "(failed)";
        return TestReadFile(path);
    }
    int count = 0;
};

TEST_P(LstOutputTest, CustomerValuesGoBeforeEveryProductColumn)
{
    ASSERT_GE(OpenOrders(), 0) << RecorderBoxesText();
    const std::string plain = "\"コード\",\"顧客\",\"商品1\",\"商品2\",\"氏名\",\"確認\",\"平均\"\r\n"
                              "\"0001\",\"C001\",\"A1\",\"B1\",\"青木\",1,2.5\r\n"
                              "\"0002\",\"C002\",\"A2\",\"\",\"井上, 次郎\",2,-2.0\r\n";
    struct Case {
        const char *table, *product, *customers;
        int quotes;
        std::string expected;
    } cases[] = {
        // The customer columns are CUST (before both products) and NAME (after them): each record's own values.
        {"ordr", "SHO", "CUST, NAME", 1,
         "\"コード\",\"顧客\",\"顧客\",\"氏名\",\"商品1\",\"顧客\",\"氏名\",\"商品2\",\"氏名\",\"確認\",\"平均\"\r\n"
         "\"0001\",\"C001\",\"C001\",\"青木\",\"A1\",\"C001\",\"青木\",\"B1\",\"青木\",1,2.5\r\n"
         "\"0002\",\"C002\",\"C002\",\"井上, 次郎\",\"A2\",\"C002\",\"井上, 次郎\",\"\",\"井上, 次郎\",2,-2.0\r\n"},
        // Unquoted text, but the customer values stay quoted fields.
        {"ORDR", "SHO", "CUST", 0,
         "\"コード\",\"顧客\",\"顧客\",\"商品1\",\"顧客\",\"商品2\",\"氏名\",\"確認\",\"平均\"\r\n"
         "0001,C001,\"C001\",A1,\"C001\",B1,青木,1,2.5\r\n"
         "0002,C002,\"C002\",A2,\"C002\",,\"井上, 次郎\",2,-2.0\r\n"},
        {"OTHER", "SHO", "CUST", 1, plain}, // the sheet is not behind this list
        {"ORDR", "", "CUST", 1, plain},     // no product item
        {"ORDR", "SHO", "", 1, plain},      // no customer items
    };
    for (const Case &c : cases) {
        Sheet(c.table, c.product, c.customers);
        EXPECT_EQ(Export("0001", "0002", 1, c.quotes), c.expected)
            << c.table << " " << c.customers << RecorderBoxesText();
    }
    ShtSetDataDb(""); // no sheet at all
    EXPECT_EQ(Export("0001", "0002", 1, 1), plain) << RecorderBoxesText();
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(LstOutputTest, RangeEndsAndOneHeadingLine)
{
    ASSERT_GE(OpenOrders(), 0) << RecorderBoxesText();
    // An end below every code after the start: only the start record.
    EXPECT_EQ(Export("0002", "0003", 0, 0), "0002,C002,A2,,\"井上, 次郎\",2,-2.0\r\n");
    EXPECT_EQ(count, 1);
    // One heading line at the top, however many pages the records take.
    g_prn.line = 1;
    std::string all = Export("0001", "0004", 1, 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(all.substr(0, all.find("\r\n")), "\"コード\",\"顧客\",\"商品1\",\"商品2\",\"氏名\",\"確認\",\"平均\"");
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << all;
    EXPECT_EQ(Export("0003", "0004", 0, 0), "(failed)"); // a start that is not stored
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes().back().text, "コード“0003”は登録されていません。");
}

TEST_P(LstOutputTest, CheckAndAverageCellsPrintTheirMarks)
{
    ASSERT_GE(OpenOrders(), 0) << RecorderBoxesText();
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
    StrCopy(g_job.from, sizeof g_job.from, "0001");
    StrCopy(g_job.to, sizeof g_job.to, "0004");
    EXPECT_EQ(LstOutputRange(1), 0) << RecorderBoxesText();
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    std::string texts;
    for (const EmfRecord &r : EmfClose(emf))
        if (!r.text.empty())
            texts += "[" + r.text + "]";
    // Check values 1 (decimals 3), 2 and 0; the average -2 as a dash, the others rounded to one decimal.
    for (const char *mark : {"○", "●", "×", "－", "2.5", "1.0"})
        EXPECT_NE(texts.find(mark), std::string::npos) << mark << " in " << texts;
    EXPECT_EQ(texts.find("-2.0"), std::string::npos) << texts;
}

// RELVAN's list has no quoting choice: every CSV value is quoted; check columns print their stored values.
TEST_P(LstOutputTest, RelvanQuotesEveryValueAndPrintsStoredChecks)
{
    ASSERT_GE(OpenOrders(), 0) << RecorderBoxesText();
    ScrSetRelvan(true);
    std::string csv = Export("0001", "0001", 0, 0);
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
    EXPECT_EQ(LstOutputRange(1), 0) << RecorderBoxesText();
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    ScrSetRelvan(false);
    EXPECT_EQ(csv, "\"0001\",\"C001\",\"A1\",\"B1\",\"青木\",\"1\",\"2.5\"\r\n");
    std::string texts;
    for (const EmfRecord &r : EmfClose(emf))
        texts += "[" + r.text + "]";
    for (const char *mark : {"○", "●", "×"})
        EXPECT_EQ(texts.find(mark), std::string::npos) << mark << " in " << texts;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LstOutputTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == DB_KIND_SERVER     ? std::string("Server")
                                    : info.param == DB_KIND_ANYWHERE ? std::string("Anywhere")
                                                                     : std::string("File");
                         });
