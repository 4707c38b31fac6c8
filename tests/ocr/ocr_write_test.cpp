// Writing read sheets on every database kind: new and stored keys, decimals, master and postal look-ups,
// missing masters, blanks, quotes, two-sided sheets, unsound keys and output columns, read back through a
// connection of their own; the logs read back from their files; blank cut-outs.
#include "common/fil.h"
#include "common/str.h"
#include "db/db.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/run/ocr_text.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_state.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/ocr/ocr_page_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{

// Gives the tests a database with an output table, a one-row product master and a one-row postal
// table, plus an open run whose settings, logs and sheet items live in globals. A test fills items
// through Item, calls OcrWriteSheet, then checks the stored row through Row or Count and the
// messages through ErrLog.
class OcrWriteTest : public OcrDbTest
{
  protected:
    void SetUp() override
    {
        OcrDbTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be tested
        // here before the tables are touched.
        if (IsSkipped())
            return;
        // Tables left by an earlier test are dropped so that the row counts start from zero; the
        // quoted name goes through unchanged.
        for (const char *t : {"OUTT", "SHOHIN", "\"全国住所\""})
            Sql(std::string("drop table if exists ") + (kind() == DB_KIND_SERVER && t[0] != '"' ? Lower(t) : t), 1);
        ASSERT_EQ(Sql("create table OUTT (ID varchar(10) primary key, NAME varchar(20), AMT double precision, "
                      "QTY integer, ZIP varchar(10), ADDR varchar(60), PCODE varchar(10), PNAME varchar(40), "
                      "IMG01 varchar(200))",
                      0),
                  0)
            << DbBoxes();
        ASSERT_EQ(Sql("create table SHOHIN (CODE varchar(10) primary key, PNAME varchar(40))", 0), 0);
        ASSERT_EQ(Sql("insert into SHOHIN values ('A1','りんご')", 0), 0);
        ASSERT_EQ(Sql("create table \"全国住所\" (ZIPCODE varchar(10) primary key, ADDRESS varchar(80))", 0), 0);
        ASSERT_EQ(Sql("insert into \"全国住所\" values ('1000001','東京都千代田区千代田')", 0), 0);
        // The run, the read items and the master count are globals shared by the tests, so they
        // are emptied before this test's settings go in.
        OcrResetRun();
        OcrForgetReadItems();
        g_ocrMasters.count = 0;
        OcrRun &r = g_ocrRun;
        StrCopy(r.keyName, sizeof r.keyName, "ID");
        StrCopy(r.outputDb, sizeof r.outputDb, db);
        StrCopy(r.addressDb, sizeof r.addressDb, db);
        r.outputKind = r.addressKind = kind();
        put = folder + "\\T_PUT.LOG";
        err = folder + "\\T_ERR.LOG";
        r.putLog = FilOpenAppend(put.c_str());
        r.errLog = FilOpenAppend(err.c_str());
        // The writer works through this handle, while Row and Count read the same table by SQL. A
        // handle of zero or less means the open failed.
        r.outputTable = db_open("", db, "OUTT", kind(), "", "", "");
        ASSERT_GT(r.outputTable, 0) << DbBoxes();
        // These three blank items exist in every test, so a test that sets only ID and one other
        // value still writes a sheet of at least three items.
        Item("ID", "");
        Item("NAME", "");
        Item("AMT", "");
        // Boxes recorded during the set-up are dropped, because some tests look at the number and
        // text of the boxes.
        RecorderClear();
    }
    // The log and table handles are held in g_ocrRun, so they are closed before OcrResetRun; the
    // base class tears down last.
    void TearDown() override
    {
        CloseLogs();
        OcrCloseMasters();
        // After a skip or a failed set-up there may be no open table, and then there is nothing to
        // close.
        if (g_ocrRun.outputTable > 0)
            db_close(g_ocrRun.outputTable);
        OcrResetRun();
        OcrDbTest::TearDown();
    }
    static std::string Lower(std::string s)
    {
        for (char &c : s)
            c = (char)tolower((unsigned char)c);
        return s;
    }
    // Each closed handle is set to null, so a second call, such as TearDown after a test that
    // closed the logs itself, does not close it twice.
    void CloseLogs()
    {
        for (HANDLE *h : {&g_ocrRun.putLog, &g_ocrRun.errLog})
            if (*h && *h != INVALID_HANDLE_VALUE) {
                CloseHandle(*h);
                *h = nullptr;
            }
    }
    // Sets the value of the item with this name and page, adding the item when there is none. Only
    // a new item gets the defaults: an existing one keeps its decimals, doubt, required and other
    // settings, so a test that wants them changed must set them again through the returned
    // reference.
    OcrReadItem &Item(const char *name, const char *value, const char *page = "0001")
    {
        OcrReadItem *item = OcrItemNamed(name, page);
        if (!item) {
            item = &g_ocrSheet.items[g_ocrSheet.count++];
            *item = OcrReadItem{};
            StrCopy(item->page, sizeof item->page, page);
            StrCopy(item->name, sizeof item->name, name);
            StrCopy(item->validChars, sizeof item->validChars, "1000000000");
            item->edit = 'L';
            item->required = 1;
        }
        item->value = value;
        return *item;
    }
    // The row of the key through a connection of its own: "NAME,AMT,...;" or "" when none.
    std::string Row(const char *key, const char *columns = "NAME,AMT")
    {
        // The key goes into the SQL text as it stands, so a caller doubles a quote in it: O'1 is
        // asked for as O''1. In the result a comma follows every value and a semicolon every row,
        // so two columns give "a,b,;".
        return Raw(std::string("select ") + columns + " from OUTT where ID='" + key + "'");
    }
    std::string Count() { return Raw("select count(*) from OUTT"); }
    // Closes both logs, reads the ERR file and opens it again for appending. The text therefore
    // holds everything logged since the file was begun, including lines an earlier call has
    // already returned. The PUT log stays closed afterwards.
    std::string ErrLog()
    {
        CloseLogs();
        std::string text = TestReadFile(err);
        g_ocrRun.errLog = FilOpenAppend(err.c_str());
        return text;
    }
    std::string put, err;
};

TEST_P(OcrWriteTest, ANewKeyInsertsAndAStoredKeyIsRefusedOrOverwrittenByTheRule)
{
    // The key is read in full-width digits but stored and looked up as the half-width 101.
    Item("ID", "１０１");
    Item("NAME", "山田");
    // With two decimals the digits 1234 are stored as 12.34.
    Item("AMT", "１２３４").decimals = 2;
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    // The tests see three values of writeState: 1 after an inserted row, 0 after an overwritten
    // one, and 2 while a front side waits for its back.
    EXPECT_EQ(g_ocrRun.writeState, 1);
    EXPECT_EQ(Row("101"), "山田,12.34,;");

    // Rule 1 refuses a key that is already stored: the changed name must not reach the row, and
    // the run takes the error -1.
    g_ocrRun.duplicateRule = 1;
    Item("NAME", "鈴木");
    EXPECT_EQ(OcrWriteSheet(), -1);
    EXPECT_EQ(g_ocrRun.runError, -1);
    EXPECT_STREQ(g_ocrRun.lastSound, "pipipi.wav");
    EXPECT_EQ(Row("101"), "山田,12.34,;");
    EXPECT_NE(ErrLog().find("“101”は、すでに登録されています。\r\n　書込みをキャンセルしました。"), std::string::npos);

    g_ocrRun.duplicateRule = 0;
    g_ocrRun.runError = 0;
    // The item still has the two decimals set above, so a lone 5 becomes 0.05.
    Item("AMT", "５");
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(g_ocrRun.writeState, 0);
    EXPECT_EQ(Row("101"), "鈴木,0.05,;");
    // A count of one shows that the row was replaced and not added beside the old one.
    EXPECT_EQ(Count(), "1,;");
    EXPECT_NE(ErrLog().find(" 「ID」“101”は、上書き修正しました。"), std::string::npos);
    CloseLogs();
    std::string putText = TestReadFile(put);
    EXPECT_NE(putText.find("〔00000〕 \r\n◎ 101 山田 12.34 \r\n"), std::string::npos) << putText;
}

// A check item allows as many marks as its check count: one mark of a whole-width value is one mark, two
// marks over a count of one are stored as "*" and named in the ERR log.
TEST_P(OcrWriteTest, ACheckItemCountsItsMarksNotTheBytesOfItsValue)
{
    OcrReadItem &check = Item("NAME", "");
    check.edit = 'C';
    check.fullWidth = 1;
    // For a check item, edit 'C', the decimals field holds the number of marks allowed, not
    // decimal places.
    check.decimals = 1;
    check.value = "３";
    // The marks string has one 1, so the count is 1 and within the limit, although the full-width
    // value takes more than one byte.
    check.marks = "*__1__";
    Item("ID", "１０２");
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Row("102", "NAME"), "３,;");
    EXPECT_EQ(ErrLog().find("チェック数"), std::string::npos);

    check.value = "２４";
    // Two 1s exceed the limit of one, so the value is replaced by "*"; the sheet is still written.
    check.marks = "*_1_1_";
    Item("ID", "１０３");
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Row("103", "NAME"), "*,;");
    EXPECT_NE(ErrLog().find("“NAME”のチェック数が“1”を越えました。"), std::string::npos);
}

// Each form of what a check field takes, its marks read, is stored as it says and read back through a
// connection of its own: the box's number, one character a choice, a comma list's text, the choice's own
// text ("〃"), a pair's value; two marks over a list of one answer store "*".
TEST_P(OcrWriteTest, EveryFormOfWhatACheckTakesIsStoredAsItSays)
{
    // The marked string has one character for each box, with 1 for a marked box. For example "1 1
    // " marks boxes 1 and 3, which picks a and c from "abcd" and stores "ac"; " 1 1" with most at
    // 1 is one mark too many and stores "*".
    struct Case {
        const char *overlay, *convert;
        int boxes, most;
        const char *marked, *stored;
    } cases[] = {
        {"A,B,C,D", "", 4, 1, " 1  ", "2"},        {"A,B,C,D", "1234", 4, 1, "   1", "4"},
        {"", "abcd", 4, 2, "1 1 ", "ac"},          {"A,B,C,D", "1,2,3,4", 4, 1, " 1  ", "2"},
        {"A,B,C,D", "1,2,3,4", 4, 1, " 1 1", "*"}, {"M,F", "男性,女性", 2, 1, " 1", "女性"},
        {"男,女", "〃", 2, 1, "1 ", "男"},         {"ABC", "〃", 3, 1, "  1", "C"},
        {"はい", "〃", 1, 1, "1", "はい"},         {"A,B", "1=男,2=女", 2, 1, " 1", "女"},
    };
    // The ten cases get the keys 201 to 210, so each is inserted as a row of its own and never
    // meets the duplicate rule.
    int n = 200;
    for (const Case &c : cases) {
        // The same NAME item serves all the cases, so every setting that differs between them is
        // assigned again on each pass.
        OcrReadItem &check = Item("NAME", "");
        check.edit = 'C';
        check.boxes = c.boxes;
        check.decimals = c.most;
        check.overlay = c.overlay;
        check.convert = c.convert;
        strcpy(check.back, "→");
        // Turns the marks into the item's value; it needs the boxes, limit, overlay and convert
        // text set first.
        OcrCheckValue(check, c.marked);
        char key[8];
        snprintf(key, sizeof key, "%d", ++n);
        Item("ID", key);
        ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
        EXPECT_EQ(Row(key, "NAME"), std::string(c.stored) + ",;") << c.overlay << " / " << c.convert;
    }
}

// A doubtful reading is kept beside its row (table, key column, key, item, reason), read back through a
// connection of its own; the sheet read again without the doubt takes it away, and a number key is kept
// as its number's text.
TEST_P(OcrWriteTest, DoubtsAreKeptBesideTheRowUntilTheSheetIsReadAgain)
{
    // This name is what the doubt rows carry in TBLNAME. It is a global that outlives the test, so
    // it is emptied again at the end.
    StrCopy(g_reading.outputTable, sizeof g_reading.outputTable, "OUTT");
    // The doubt table is dropped and not created again here, so the first write has to make it.
    Sql("drop table if exists " + std::string(kind() == DB_KIND_SERVER ? "tesk_dbt" : "TESK_DBT"), 1);
    Item("ID", "１０１");
    Item("NAME", "山？").doubt = "2文字目“田”41％（次の候補 由）";
    Item("AMT", "５");
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    const char *rows = "select TBLNAME, KEYCOL, KEYVAL, COLNAME, REASON from TESK_DBT order by COLNAME";
    EXPECT_EQ(Raw(rows), "OUTT,ID,101,NAME,2文字目“田”41％（次の候補 由）,;");

    g_ocrRun.duplicateRule = 0; // overwritten by the next reading
    // The doubt moves from NAME to AMT, so the one expected row shows both that the old doubt went
    // and that the new one came.
    Item("NAME", "山田").doubt.clear();
    Item("AMT", "７").doubt = "1文字目“７”30％";
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Raw(rows), "OUTT,ID,101,AMT,1文字目“７”30％,;");

    // The back of a two-sided sheet read alone: its own items' doubts change, the front's stay.
    g_ocrRun.sides = 3;
    StrCopy(g_ocrRun.page, sizeof g_ocrRun.page, "0002");
    // QTY belongs to page 0002, the page now being read. AMT is on page 0001 and keeps its doubt
    // from the earlier reading.
    Item("QTY", "４", "0002").doubt = "1文字目“４”22％";
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Row("101", "NAME,QTY"), "山田,4,;");
    EXPECT_EQ(Raw(rows), "OUTT,ID,101,AMT,1文字目“７”30％,;OUTT,ID,101,QTY,1文字目“４”22％,;");
    Item("AMT", "７").doubt.clear();
    g_reading.outputTable[0] = '\0';
}

TEST_P(OcrWriteTest, DecimalPointsArePlacedAndPadded)
{
    // A value shorter than its decimals is padded with zeros, after the sign if there is one: 5
    // with two places gives 0.05, and -5 with one gives -0.5. A value that already has a point
    // returns -1, but the output still receives it unchanged.
    struct {
        const char *in;
        int d;
        const char *out;
        int result;
    } cases[] = {{"1234", 2, "12.34", 0},
                 {"12.3", 2, "12.3", -1},
                 {"5", 2, "0.05", 0},
                 {"12", 2, "0.12", 0},
                 {"-5", 1, "-0.5", 0}};
    for (auto &c : cases) {
        char out[32];
        EXPECT_EQ(OcrInsertPoint(out, sizeof out, c.in, c.d), c.result) << c.in;
        EXPECT_STREQ(out, c.out);
    }
}

TEST_P(OcrWriteTest, APostalCodeFillsTheAddressAndAMasterFillsItsColumn)
{
    OcrReadItem &zip = Item("ZIP", "１０００００１");
    StrCopy(zip.validChars, sizeof zip.validChars, "1000000001");
    // The address found for the code goes to the item named here, which is why a blank ADDR item
    // is added below.
    StrCopy(zip.writeField, sizeof zip.writeField, "ADDR");
    Item("ADDR", "");
    OcrReadItem &code = Item("PCODE", "Ａ１");
    // The full-width Ａ１ must become A1 before the look-up, since that is how SHOHIN holds the key.
    code.fullWidth = 0;
    StrCopy(code.validChars, sizeof code.validChars, "0010000000");
    StrCopy(code.refTable, sizeof code.refTable, "SHOHIN");
    StrCopy(code.keyField, sizeof code.keyField, "CODE");
    StrCopy(code.fetchField, sizeof code.fetchField, "PNAME");
    StrCopy(code.writeField, sizeof code.writeField, "PNAME");
    Item("PNAME", "");
    Item("ID", "７");
    // Masters are opened after the items are filled in, because the items name the tables and key
    // columns to open.
    ASSERT_EQ(OcrOpenMasters(), 0) << DbBoxes();
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Row("7", "ZIP,ADDR,PCODE,PNAME"), "1000001,東京都千代田区千代田,A1,りんご,;");
    // The looked-up address is put into the item as well as into the row.
    EXPECT_EQ(OcrItemNamed("ADDR")->value, "東京都千代田区千代田");
}

TEST_P(OcrWriteTest, AValueMissingFromItsMasterStopsTheSheetOrIsWrittenBlankWhenErrorsContinue)
{
    // SHOHIN holds only A1, so the look-up of Z9 fails.
    OcrReadItem &code = Item("PCODE", "Ｚ９");
    StrCopy(code.refTable, sizeof code.refTable, "SHOHIN");
    StrCopy(code.keyField, sizeof code.keyField, "CODE");
    StrCopy(code.fetchField, sizeof code.fetchField, "PNAME");
    StrCopy(code.writeField, sizeof code.writeField, "PNAME");
    // With masterError set, the missing code stops the sheet with -9 and leaves no row; once it is
    // cleared below, the code is written although the master lacks it.
    code.masterError = 1;
    Item("PNAME", "");
    Item("ID", "８");
    g_ocrRun.subMode = 6;
    ASSERT_EQ(OcrOpenMasters(), 0) << DbBoxes();
    EXPECT_EQ(OcrWriteSheet(), -1);
    EXPECT_EQ(g_ocrRun.runError, -9);
    EXPECT_EQ(Count(), "0,;");
    EXPECT_NE(ErrLog().find("“PCODE”の“Z9”は、マスターファイル“SHOHIN”に登録されていません。"), std::string::npos);

    // A required blank with errors continued is still written.
    code.masterError = 0;
    g_ocrRun.runError = 0;
    g_ocrRun.continueOnError = 2;
    // A required value of 2 makes a blank an error. With continueOnError at 2 the sheet is written
    // with an empty name; with 0 the same blank stops it with -5.
    Item("NAME", "").required = 2;
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Row("8", "NAME,PCODE"), ",Z9,;");
    EXPECT_EQ(OcrItemNamed("NAME")->errorText, "Err：記入必須欄が空白");
    g_ocrRun.continueOnError = 0;
    Item("ID", "９");
    EXPECT_EQ(OcrWriteSheet(), -1);
    EXPECT_EQ(g_ocrRun.runError, -5);
    EXPECT_EQ(Row("9"), "");
}

// A doubtful read is written as read (its doubt mark in a text column) and named in the ERR log with its
// reason; a required blank stops the sheet with its line, or is written with it when errors continue.
TEST_P(OcrWriteTest, DoubtfulReadsAndRequiredBlanksAreNamedInTheErrLog)
{
    Item("ID", "２１");
    OcrReadItem &name = Item("NAME", "山？");
    name.doubt = "2文字目“田”41％（次の候補 由）";
    name.fullWidth = 1;
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Row("21", "NAME"), "山？,;");
    // A doubtful item is flagged, yet the sheet returns 0 and its row is stored.
    EXPECT_EQ(OcrItemNamed("NAME")->errorFlag, 1);
    EXPECT_NE(ErrLog().find("“NAME”の“山？”は、読み取りが不確かです。（2文字目“田”41％（次の候補 由））"),
              std::string::npos);

    // The doubt is cleared so that the blank is the only thing wrong with the item.
    Item("NAME", "").doubt.clear();
    OcrItemNamed("NAME")->required = 2;
    Item("ID", "２２");
    EXPECT_EQ(OcrWriteSheet(), -1);
    EXPECT_EQ(g_ocrRun.runError, -5);
    EXPECT_EQ(Row("22"), "");
    EXPECT_NE(ErrLog().find("“NAME”には、何も記入されていません。\r\n　書込みをキャンセルしました。"),
              std::string::npos);
    g_ocrRun.runError = 0;
    g_ocrRun.continueOnError = 2;
    Item("ID", "２３");
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    EXPECT_EQ(Row("23", "NAME"), ",;");
    // Going on, the blank is still named in the ERR log, and the sheet is not cancelled.
    std::string err = ErrLog(), blank = "“NAME”には、何も記入されていません。\r\n";
    // The log covers the whole test: the first such line came from the cancelled sheet 22, the
    // second from sheet 23. The cancel message is therefore searched for only after the second.
    size_t second = err.find(blank, err.find(blank) + 1);
    ASSERT_NE(second, std::string::npos) << err;
    EXPECT_EQ(err.find("書込みをキャンセルしました。", second), std::string::npos) << err;
}

TEST_P(OcrWriteTest, AMissingMasterTableOrAnUnsoundNameIsReportedBeforeTheFirstSheet)
{
    OcrReadItem &code = Item("PCODE", "");
    StrCopy(code.refTable, sizeof code.refTable, "NOMASTER");
    StrCopy(code.keyField, sizeof code.keyField, "CODE");
    EXPECT_EQ(OcrOpenMasters(), -1);
    EXPECT_NE(
        RecorderBoxesText().find("記入欄“PCODE”の参照マスターに定義されているテーブル“NOMASTER”は作成されていません。"),
        std::string::npos)
        << RecorderBoxesText();
    RecorderClear();
    StrCopy(code.refTable, sizeof code.refTable, "SHOHIN");
    // A column name with a quote and dashes in it is refused with a single box, although the table
    // itself exists.
    StrCopy(code.keyField, sizeof code.keyField, "CODE'--");
    EXPECT_EQ(OcrOpenMasters(), -1);
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    // Fills the master list to its limit. Equal names still take a place each, so the next add
    // must fail with one box and leave the count alone.
    for (int i = 0; i < OCR_MASTERS; i++)
        OcrAddMaster("M", "A");
    RecorderClear();
    EXPECT_EQ(OcrAddMaster("ONEMORE", "A"), -1);
    EXPECT_EQ(g_ocrMasters.count, OCR_MASTERS);
    EXPECT_EQ(RecorderBoxes().size(), 1u);
}

TEST_P(OcrWriteTest, QuotesAreStoredAsReadAndUnsoundKeysWriteNothing)
{
    Item("ID", "O'1");
    Item("NAME", "O'Brien");
    ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
    // The quote in the key is doubled for the SQL text of this query; the stored key is O'1.
    EXPECT_EQ(Row("O''1", "NAME"), "O'Brien,;");
    // These keys hold characters that cannot stand in a file name. Each is refused with -2 and
    // keyValue is left empty, so the cut-outs are refused as well.
    for (const char *key : {"..\\x", "a/b", "1*", "c:x"}) {
        g_ocrRun.runError = 0;
        Item("ID", key);
        EXPECT_EQ(OcrWriteSheet(), -1) << key;
        EXPECT_EQ(g_ocrRun.runError, -2) << key;
        EXPECT_STREQ(g_ocrRun.keyValue, "");
        EXPECT_EQ(OcrWriteCutOuts(0), -1);
        EXPECT_EQ(OcrWriteSnippets(0, 1), 0); // no snippets for this sheet form
    }
    // Only the O'1 row is there; none of the refused keys reached the table.
    EXPECT_EQ(Count(), "1,;");
    EXPECT_NE(ErrLog().find("ファイル名に使えない"), std::string::npos);
}

TEST_P(OcrWriteTest, ATwoSidedSheetIsWrittenAfterItsBackSide)
{
    OcrRun &r = g_ocrRun;
    r.readKind = 2;
    r.sides = 3;
    Item("QTY", "３", "0002");
    // Two sheets in a row show that the state left by a finished back side does not disturb the
    // next front.
    for (const char *key : {"２１", "２２"}) {
        r.side = 1;
        StrCopy(r.page, sizeof r.page, "0001");
        Item("ID", key);
        Item("NAME", "表");
        ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
        // The front alone only waits: state 2, and no row yet. The back then writes one row with
        // NAME from page 0001 and QTY from page 0002.
        EXPECT_EQ(r.writeState, 2);
        EXPECT_EQ(Row(StrToHalf(key), "NAME,QTY"), "");
        r.side = 2;
        StrCopy(r.page, sizeof r.page, "0002");
        ASSERT_EQ(OcrWriteSheet(), 0) << DbBoxes();
        EXPECT_EQ(Row(StrToHalf(key), "NAME,QTY"), "表,3,;");
    }
    EXPECT_EQ(Count(), "2,;");
}

TEST_P(OcrWriteTest, AnOutputTableWithoutTheItemsColumnOrAValueTooWideWritesNothing)
{
    Item("ID", "３");
    Item("NOPE", "１");
    EXPECT_EQ(OcrWriteSheet(), -1);
    EXPECT_EQ(Count(), "0,;");
    EXPECT_NE(RecorderBoxesText().find("NOPE"), std::string::npos);
    // NOPE was the last item added, so lowering the count removes just that one and leaves the
    // wide value as the only cause of the next failure.
    g_ocrSheet.count--;
    // Thirty characters do not fit the NAME column of twenty; the sheet must fail and not store a
    // shortened name.
    Item("NAME", std::string(30, 'x').c_str());
    EXPECT_EQ(OcrWriteSheet(), -1);
    EXPECT_EQ(Count(), "0,;");
}

TEST_P(OcrWriteTest, BlankCutOutsAreThoseOf120BlackPixelsOrFewer)
{
    for (int black : {100, 120, 121}) {
        TestPage page(64, 64, 200);
        // Lays the black pixels in rows of 40 from (10, 10), no two on the same spot. The 121st
        // falls at (10, 13), well inside the 64 by 64 page.
        for (int i = 0; i < black; i++)
            page.Set(10 + i % 40, 10 + i / 40);
        std::string file = folder + "\\CUT" + std::to_string(black) + ".BMP";
        ASSERT_EQ(OcrWriteBmp(file.c_str(), &page.image), 1);
        // A blank cut-out gives -1 and any other 0, with the limit of 120 itself counting as
        // blank.
        EXPECT_EQ(OcrIsBlankCutOut(file.c_str()), black <= 120 ? -1 : 0) << black;
    }
    // A file that does not exist counts as not blank.
    EXPECT_EQ(OcrIsBlankCutOut((folder + "\\none.BMP").c_str()), 0);
}

// Runs every test above once for each of the three database kinds, with DbKindName supplying the
// names of the runs.
INSTANTIATE_TEST_SUITE_P(Kinds, OcrWriteTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
