// CSV files of the list window on the file database and the test server: a file imported and written back
// comes out byte for byte, a bad line stops the import with the lines before it kept, bad files are refused
// with nothing written, and a code range is deleted. Every write is read back through a connection of its own.
#include "common/str.h"
#include "db/db.h"
#include "entry/list/job.h"
#include "entry/list/lst_job.h"
#include "entry/records/lst.h"
#include "entry/list/lst_csv.h"
#include "entry/records/lst_int.h"
#include "entry/records/lst_page.h"
#include "entry/list/lst_wnd.h"
#include "entry/records/rec.h"
#include "framework/controls/fld.h"
#include "output/out_dev.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/entry/item_list_fixture.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class CsvTest : public ItemListTest
{
  protected:
    CsvTest() : ItemListTest("CSVDB", "csv_run") {}
    std::string Cell(const char *column, int row)
    {
        char text[256];
        FldGetTextN(column, row, text, sizeof text);
        return text;
    }
    // Writes the file and imports it after a yes; the lines written.
    int Import(const std::string &bytes, int codes = 1)
    {
        std::string path = folder + "\\in.csv";
        EXPECT_TRUE(TestWriteFile(path, bytes));
        StrCopy(g_job.file, sizeof g_job.file, path.c_str());
        g_job.codes = codes;
        RecorderScriptAnswer(IDYES);
        return LstImportText();
    }
    // "code:group:quantity" of every row in code order.
    std::string GroupsAndQuantities()
    {
        int h = db_open("", db, "ITEM", kind(), "ITEM", "", "select * from ITEM order by CODE");
        if (h <= 0)
            return "(not opened)";
        std::vector<std::string> rows;
        for (int rc = db_fetch(h, 2); rc == 0; rc = db_nread(h))
            rows.push_back(std::string(db_getstr(h, "CODE")) + ":" + db_getstr(h, "GRP") + ":" +
                           std::to_string(db_getlong(h, "QTY")));
        db_close(h);
        std::sort(rows.begin(), rows.end());
        std::string all;
        for (const std::string &row : rows)
            all += (all.empty() ? "" : ",") + row;
        return all;
    }
    std::string Export(const char *from, const char *to, int titles = 0, int quotes = 1)
    {
        std::string path = folder + "\\out.csv";
        DeleteFileA(path.c_str());
        StrCopy(g_job.file, sizeof g_job.file, path.c_str());
        StrCopy(g_job.from, sizeof g_job.from, from);
        StrCopy(g_job.to, sizeof g_job.to, to);
        g_job.titles = titles, g_job.quotes = quotes, g_job.codes = 1;
        int count = -1;
        if (LstOutputRange(2, &count) != 0)
            return "(failed)";
        return TestReadFile(path);
    }
};

// Commas, doubled quotes, a line break inside a value, double-byte text with a 0x5C trail byte, CRLF ends.
static const char *ROUND_TRIP = "\"0001\",\"普通の名前\",1\r\n"
                                "\"0002\",\"カンマ, 入り\",22\r\n"
                                "\"0003\",\"引用\"\"符\"\"\",333\r\n"
                                "\"0004\",\"改行\r\n二行目\",4\r\n"
                                "\"0005\",\"ソ表能\",5\r\n";

TEST_P(CsvTest, ImportThenOutputGivesTheSameBytes)
{
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    EXPECT_EQ(Import(ROUND_TRIP), 5) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:普通の名前,0002:カンマ, 入り,0003:引用\"符\",0004:改行\r\n二行目,0005:ソ表能");
    EXPECT_EQ(Export("0001", "0005"), ROUND_TRIP) << RecorderBoxesText();
    // A part of the range, with its heading line once and nothing quoted but what needs it.
    EXPECT_EQ(Export("0002", "0003", 1, 0), "\"コード\",\"品名\",\"数量\"\r\n"
                                            "0002,\"カンマ, 入り\",22\r\n"
                                            "0003,\"引用\"\"符\"\"\",333\r\n")
        << RecorderBoxesText();
    // Importing the output again changes nothing.
    EXPECT_EQ(Import(ROUND_TRIP), 5) << RecorderBoxesText();
    EXPECT_EQ(Export("0001", "0005"), ROUND_TRIP) << RecorderBoxesText();
    EXPECT_EQ(Export("0009", "0010"), "(failed)");
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes().back().text, "コード“0009”は登録されていません。");
}

TEST_P(CsvTest, ABadLineStopsTheImportAndKeepsTheLinesBefore)
{
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    struct Case {
        const char *bad, *message;
    } cases[] = {
        {"\"0003\",\"１２３４５６７８９０Ｘ\",3", "“NAME”の桁数が20を越えました。"},
        {"0003,名,3,4", "項目の数が3個を越えました。"},
        {"00003,名,3", "“CODE”の桁数が4を越えました。"},
        // A quote that never closes: the rest of the file would be one field of this record.
        {"\xFC\x8D\x73\"", "ダブルクォーテーションが閉じていません。"},
        {"\"0003,名,3", "ダブルクォーテーションが閉じていません。"},
    };
    for (const Case &c : cases) {
        Sql("delete from ITEM");
        RecorderClear();
        std::string file = std::string("0001,一,1\r\n0002,二,2\r\n") + c.bad + "\r\n0004,四,4\r\n";
        EXPECT_EQ(Import(file), 2) << c.bad << RecorderBoxesText();
        EXPECT_EQ(Stored(), "0001:一,0002:二") << c.bad;
        ASSERT_EQ(RecorderBoxes().size(), 2u) << RecorderBoxesText();
        EXPECT_EQ(RecorderBoxes()[1].text.find(c.message), 0u) << RecorderBoxesText();
        EXPECT_NE(RecorderBoxes()[1].text.find(c.bad), std::string::npos) << RecorderBoxesText();
    }
    // A record of a code alone is whole; the quote on the next line, opened and never closed, is the damage.
    Sql("delete from ITEM");
    RecorderClear();
    EXPECT_EQ(Import("0001,一,1\r\n0003\r\n\"\r\n0004,四,4\r\n"), 2) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:一,0003:");
    ASSERT_EQ(RecorderBoxes().size(), 2u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[1].text, "ダブルクォーテーションが閉じていません。\n\n\"");
    // Lines ended by a CR alone, the last one too: each line is a row, and each is counted.
    Sql("delete from ITEM");
    RecorderClear();
    EXPECT_EQ(Import("0001,一,1\r0002,二,2\r0003,三,3\r"), 3) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:一,0002:二,0003:三");
}

TEST_P(CsvTest, BadFilesAreRefusedWithNothingWritten)
{
    Rows("0001");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    std::string missing = folder + "\\none.csv";
    StrCopy(g_job.file, sizeof g_job.file, missing.c_str());
    EXPECT_EQ(LstImportText(), -1);
    std::string path = folder + "\\in.csv";
    TestWriteFile(path, "\xEF\xBB\xBF"
                        "0002,\xE6\x97\xA5\xE6\x9C\xAC,2\r\n"); // UTF-8
    StrCopy(g_job.file, sizeof g_job.file, path.c_str());
    EXPECT_EQ(LstImportText(), -1);
    TestWriteFile(path, "");
    EXPECT_EQ(LstImportText(), 0);
    std::string texts;
    for (const auto &b : RecorderBoxes())
        texts += b.text + "\n";
    EXPECT_NE(texts.find("ﾃｷｽﾄﾌｧｲﾙ“" + missing + "”はありません。"), std::string::npos) << texts;
    EXPECT_NE(texts.find("ﾃｷｽﾄﾌｧｲﾙ“" + path + "”をオープンできません。"), std::string::npos) << texts;
    EXPECT_NE(texts.find("にはデータがありません。"), std::string::npos) << texts;
    RecorderScriptAnswer(IDNO);
    TestWriteFile(path, "0002,二,2\r\n");
    EXPECT_EQ(LstImportText(), -1); // the user said no
    // An output folder that cannot be written.
    StrCopy(g_job.file, sizeof g_job.file, (folder + "\\nofolder\\out.csv").c_str());
    StrCopy(g_job.from, sizeof g_job.from, "0001");
    StrCopy(g_job.to, sizeof g_job.to, "0001");
    EXPECT_EQ(LstOutputRange(2), -1);
    EXPECT_EQ(Stored(), "0001:名0001");
    EXPECT_EQ(JobCheckRange("0010", "0002"), -1);
    EXPECT_EQ(RecorderBoxes().back().text, "範囲の設定(0010～0002)が間違っています。");
    EXPECT_EQ(JobCheckRange("0002", "0010"), 0);
}

TEST_P(CsvTest, GeneratedCodesStartAtOneOrFollowTheLast)
{
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    EXPECT_EQ(Import("甲,1\r\n乙,2\r\n", 0), 2) << RecorderBoxesText();
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].text, "入力を開始しますか？　先頭コード“0001”");
    RecorderClear();
    EXPECT_EQ(Import("丙,3\r\n", 0), 1) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("“0003”"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:甲,0002:乙,0003:丙");
    // A line with an empty code is skipped and not counted; a stored code is updated.
    EXPECT_EQ(Import(",空,1\r\n0002,乙二,2\r\n"), 1) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0001:甲,0002:乙二,0003:丙");
}

// Codes carried by the file: stored codes are updated and others added; without serial numbering only stored
// codes are written and the job's NOPUT turns to 1 whatever was chosen.
TEST_P(CsvTest, CodesInTheFileUpdateOrAddAsTheQuestionSays)
{
    Rows("0001");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    struct Case {
        int serial;
        const char *file, *question, *stored;
        int written;
    } cases[] = {
        {1, "0001,一\r\n0009,九\r\n",
         "対応するコード番号のデータが存在する場合は修正登録、\n存在しない場合は追加登録します。", "0001:一,0009:九",
         2},
        {0, "0001,壱\r\n0008,八\r\n",
         "このテーブルにはデータの追加登録はできません。\n対応するコード番号のデータのみ入力(修正)します。",
         "0001:壱,0009:九", 1},
    };
    for (const Case &c : cases) {
        RecorderClear();
        LstSetSerialNumbering(c.serial);
        EXPECT_EQ(Import(c.file, c.serial), c.written) << RecorderBoxesText();
        ASSERT_FALSE(RecorderBoxes().empty());
        EXPECT_EQ(RecorderBoxes()[0].text, c.question);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(g_job.codes, 1);
    }
    LstSetSerialNumbering(1);
}

// A code stored outside the list's group cannot be added again: through the joined list's statements the line
// is skipped and the import goes on, through the record the failing write stops it. Added rows carry the
// group; a line that leaves fields out keeps those columns of a stored row.
TEST_P(CsvTest, AFailingWriteSkipsTheLineOnlyWithStatements)
{
    for (bool joined : {true, false}) {
        Sql("delete from ITEM");
        Rows("0001", "A");
        Rows("0003", "B");
        RecorderClear();
        ASSERT_GE(Open(2, joined, "A"), 0) << RecorderBoxesText();
        EXPECT_EQ(Import("0001,一\r\n0002,二,2\r\n0003,三,3\r\n0004,四,4\r\n"), joined ? 3 : 2)
            << joined << RecorderBoxesText();
        SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
        std::string expected = joined ? "0001:一,0002:二,0003:名0003,0004:四" : "0001:一,0002:二,0003:名0003";
        EXPECT_EQ(Stored(), expected) << joined;
        std::string rows = joined ? "0001:A:1,0002:A:2,0003:B:3,0004:A:4" : "0001:A:1,0002:A:2,0003:B:3";
        EXPECT_EQ(GroupsAndQuantities(), rows) << joined;
        EXPECT_GE(RecorderBoxes().size(), 2u) << RecorderBoxesText(); // the question, then the failure
    }
}

// Many added lines go out together: a failing one among them still stops the import there (through the
// record) or is skipped alone (joined), and a code given twice is added once and then updated.
TEST_P(CsvTest, AFailingLineAmongManyAddsActsAsAlone)
{
    std::string file;
    for (int i = 1; i <= 150; i++) {
        char line[32];
        snprintf(line, sizeof line, "%04d,名%d,%d\r\n", i, i, i);
        file += line;
    }
    file += "0120,再,9\r\n";
    for (bool joined : {true, false}) {
        Sql("delete from ITEM");
        Rows("0050", "B");
        RecorderClear();
        ASSERT_GE(Open(2, joined, "A"), 0) << RecorderBoxesText();
        EXPECT_EQ(Import(file), joined ? 150 : 49) << joined << RecorderBoxesText();
        SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
        std::string codes = Codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), ','), joined ? 149 : 49) << joined;
        std::string stored = Stored();
        EXPECT_NE(stored.find("0049:名49,0050:名0050"), std::string::npos) << joined;
        EXPECT_EQ(stored.find("0120:再") != std::string::npos, joined) << joined;
        EXPECT_EQ(stored.find("0051:") != std::string::npos, joined) << joined;
    }
}

// A selection of many stored codes (more than the import's first table of codes holds): each line finds its
// code among them and updates the row, or adds it.
TEST_P(CsvTest, ManyStoredCodesAreEachFoundByTheirLines)
{
    std::string stored, file;
    for (int i = 1; i <= 400; i++) {
        char code[8], line[32];
        snprintf(code, sizeof code, "%04d", i);
        snprintf(line, sizeof line, "%s,行%d,%d\r\n", code, i, i % 500 + 1);
        if (i % 2 == 0)
            stored += (stored.empty() ? "" : ",") + std::string(code);
        file += line;
    }
    Rows(stored.c_str());
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    EXPECT_EQ(Import(file), 400) << RecorderBoxesText();
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    std::string rows = Stored();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), ','), 399);
    EXPECT_EQ(rows.find("名"), std::string::npos); // every stored row was updated
    EXPECT_NE(rows.find("0001:行1,0002:行2,"), std::string::npos);
    EXPECT_NE(rows.find(",0400:行400"), std::string::npos);
}

// A view-marked list keeps the columns before its first unlocked one on stored rows; new rows get them all.
TEST_P(CsvTest, AViewMarkedListKeepsTheColumnsBeforeItsFirstUnlockedOne)
{
    Rows("0001");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    LstVisibleAt(1)->state = 1; // NAME locked: QTY is the first unlocked column
    LstVFlag = 1;
    EXPECT_EQ(Import("0001,新名,7\r\n0002,二,2\r\n"), 2) << RecorderBoxesText();
    LstVFlag = 0;
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    EXPECT_EQ(Stored(), "0001:名0001,0002:二");
    EXPECT_EQ(GroupsAndQuantities(), "0001:A:7,0002::2");
}

// Every column of a scrolled block takes its field, whichever of them the grid shows.
TEST_P(CsvTest, EveryBlockColumnTakesAField)
{
    ASSERT_EQ(LstBind("", db, "ITEM", kind(), "ITEM", "", 0, 0), 0);
    const char *names[] = {"CODE", "NAME", "GRP", "QTY"};
    for (int i = 0; i < 4; i++)
        LstSetColumn(i, names[i], names[i], i == 3 ? DB_LONG : DB_TEXT, "", i == 1 ? 20 : i == 3 ? 6 : 4);
    for (int g = 0; g < 3; g++)
        LstSetColumnLayout(g, 8, 'X', 0, g == 0 ? 'Z' : 'L', 0, 0, 0, "", "");
    LstSetScrollColumns(1, 2, 1); // NAME and GRP in a block showing one of them
    LstOpenArgs a = {nullptr, 'R', 2, 3, -1, -1, 8, 8, 2, 1, 1, 0, "2222222200000000", "品目", 0, 0};
    ASSERT_GE(LstOpen(a), 0) << RecorderBoxesText();
    EXPECT_EQ(Import("0001,名,B,5\r\n"), 1) << RecorderBoxesText();
    SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
    EXPECT_EQ(Stored(), "0001:名");
    EXPECT_EQ(GroupsAndQuantities(), "0001:B:5");
}

TEST_P(CsvTest, RangeDeleteRemovesOnlyTheRange)
{
    Rows("0001,0002,0003,0004,0005");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    EXPECT_EQ(RecRangeDelete("0002", "0004"), 0) << RecorderBoxesText();
    EXPECT_EQ(Codes(), "0001,0005");
}

TEST_P(CsvTest, JobsSentToTheListRunWithTheirChecks)
{
    Rows("0001,0002,0003,0004,0005");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    HWND list = ScrWindow(SCRW_LST);
    StrCopy(g_job.from, sizeof g_job.from, "0004");
    StrCopy(g_job.to, sizeof g_job.to, "0002");
    SendMessageA(list, SCRM_JOBRUN, JOB_RANGEDEL, 0); // reversed: refused
    EXPECT_EQ(Codes(), "0001,0002,0003,0004,0005");
    StrCopy(g_job.from, sizeof g_job.from, "0002");
    StrCopy(g_job.to, sizeof g_job.to, "0004");
    RecorderScriptAnswer(IDYES);
    SendMessageA(list, SCRM_JOBRUN, JOB_RANGEDEL, 0);
    EXPECT_EQ(Codes(), "0001,0005");
    StrCopy(g_job.code, sizeof g_job.code, "0006");
    SendMessageA(list, SCRM_JOBRUN, JOB_CODESEARCH, 0);
    StrCopy(g_job.code, sizeof g_job.code, "0003"); // the next greater code
    SendMessageA(list, SCRM_JOBRUN, JOB_CODESEARCH, 0);
    EXPECT_EQ(Cell("CODE", 1), "0005");
    StrCopy(g_job.file, sizeof g_job.file, (folder + "\\out.txt").c_str());
    StrCopy(g_job.from, sizeof g_job.from, "0001");
    StrCopy(g_job.to, sizeof g_job.to, "0005");
    g_job.titles = 0, g_job.codes = 1, g_job.quotes = 0;
    RecorderScriptAnswer(IDYES);
    SendMessageA(list, SCRM_JOBRUN, JOB_CSVOUT, 0);
    EXPECT_EQ(TestReadFile(folder + "\\out.txt"), "0001,名0001,1\r\n0005,名0005,5\r\n");
    std::vector<std::string> texts;
    for (const auto &b : RecorderBoxes())
        texts.push_back(b.text);
    std::vector<std::string> expected = {
        "範囲の設定(0004～0002)が間違っています。", "コード番号 0002 ～ 0004 を削除します。",
        "0006 番のｺｰﾄﾞは登録されていません。",
        "ＣＳＶファイル“" + folder + "\\out.txt”を作成します。\n　　　(タイトル､項目名の出力なし)",
        "\"" + folder + "\\out.txt\" に、2件のデータを出力しました。"};
    EXPECT_EQ(texts, expected);
}

TEST_P(CsvTest, ARangePrintsOnePageOfItsRecords)
{
    Rows("0001,0002,0003,0004");
    ASSERT_GE(Open(2), 0) << RecorderBoxesText();
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
    g_outDocCalls = {};
    StrCopy(g_job.from, sizeof g_job.from, "0002");
    StrCopy(g_job.to, sizeof g_job.to, "0003");
    int count = 0;
    EXPECT_EQ(LstOutputRange(1, &count), 0) << RecorderBoxesText();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(g_outDocCalls.startDoc, 1);
    EXPECT_EQ(g_outDocCalls.endPage, 1);
    EXPECT_EQ(g_outDocCalls.endDoc, 1);
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

INSTANTIATE_TEST_SUITE_P(Kinds, CsvTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == DB_KIND_SERVER     ? std::string("Server")
                                    : info.param == DB_KIND_ANYWHERE ? std::string("Anywhere")
                                                                     : std::string("File");
                         });
