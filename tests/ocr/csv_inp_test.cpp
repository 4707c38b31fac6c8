// The window CsvInp over the check-field list (key '9', table TESK_LST): a question file imported (and one
// whose lines disagree refused whole), the question texts filled to a length and freed of the fill again,
// read back through connections of their own; the helpers behind them.
#include "common/str.h"
#include "db/db.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "framework/controls/fld.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "framework/screen/sht_view.h"
#include "ocr/design/csv_inp.h"
#include "ocr/windows/ocr_classes.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_input.h"
#include "tests/framework/layout_check.h"
#include <gtest/gtest.h>
#include <string>

class CsvInpTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    char saved[MAX_PATH] = "";
    std::string folder;
    void SetUp() override
    {
        RecorderInstall();
        RecorderClear();
        GetCurrentDirectoryA(sizeof saved, saved);
        std::string from = std::string(saved) + "\\" SCREEN_DIR "\\";
        folder = TestFolder("csv_inp");
        ASSERT_TRUE(CopyFileA((from + "TESKDATA.SPC").c_str(), (folder + "\\TESKDATA.SPC").c_str(), FALSE));
        SetCurrentDirectoryA(folder.c_str());
        DeleteFileA((folder + "\\SHEET.mdb").c_str());
        DeleteFileA((folder + "\\TESKINIT.mdb").c_str());
        main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        OcrRegister();
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str());
        ShtSetDataFolder(folder.c_str());
        ShtSetDataDb("SHEET");
        ShtSetDataKind(DB_KIND_JET);
        ASSERT_EQ(LstBind(folder.c_str(), "SHEET", "TESK_LST", DB_KIND_JET, "TESKDATA", "TESK_LST", '9', 0), 0);
        LstSetColumn(0, "一覧コード", "No.", DB_TEXT, "", 3);
        LstSetColumn(1, "領域名", "項目名", DB_TEXT, "", 30);
        LstSetColumn(2, "タイトル", "質問項目", DB_TEXT, "", 200);
        LstSetColumnLayout(0, 3, 'X', 0, 'L', 0, 0, 0, "", "");
        LstSetColumnLayout(1, 18, 'K', 0, 'L', 0, 0, 0, "", "");
        LstSetColumnLayout(2, 40, 'K', 0, 'L', 0, 0, 0, "", "");
        LstOpenArgs a = {nullptr, '9', 2, 3, -1, -1, 7, 8, 2, 1, 1, 0, "0222211200000000", "チェック欄一覧", 0, 0};
        ASSERT_GE(LstOpen(a), 0) << RecorderBoxesText();
        RecorderClear();
    }
    void TearDown() override
    {
        if (ScrWindow(SCRW_LST) && ScrSlotOfWindow(ScrWindow(SCRW_LST)) >= 0)
            SendMessageA(ScrWindow(SCRW_LST), SCRM_CLOSE, 0, 0);
        ScrShutdown();
        DestroyWindow(main);
        ShtSetDataFolder("");
        ShtSetDataDb("");
        SetCurrentDirectoryA(saved);
    }
    // "code:name:title:gap" of every row, read through a table of its own.
    std::string Rows()
    {
        int h = db_open(folder.c_str(), "SHEET", "TESK_LST", DB_KIND_JET, "TESKDATA", "TESK_LST", "");
        std::string all;
        for (int rc = h > 0 ? db_toppos(h, "一覧コード") : -1; rc == 0; rc = db_nread(h))
            all += std::string(db_getstr(h, "一覧コード")) + ":" + db_getstr(h, "領域名") + ":" +
                   db_getstr(h, "タイトル") + ":" + std::to_string(db_getint(h, "Ｂサイズ")) + "\n";
        if (h > 0)
            db_close(h);
        return all;
    }
    // Opens the window in a mode, lets setUp fill its fields, answers the question and presses 実行.
    void Run(int mode, void (*fill)(int slot), int answer)
    {
        ASSERT_EQ(CsvInpOpen(mode, 0, 0), 0) << RecorderBoxesText();
        HWND window = ScrWindow(SCRW_CSVINP);
        int slot = ScrSlotOfWindow(window);
        ASSERT_GE(slot, 0);
        fill(slot);
        ScrSetCurrentSlot(slot);
        RecorderScriptAnswer(answer);
        SendMessageA(window, SCRM_COMMAND, 112, 0);
        if (IsWindowVisible(window))
            SendMessageA(window, SCRM_COMMAND, 100, 0);
    }
};

TEST_F(CsvInpTest, AQuestionFileIsImportedWholeOrNotAtAll)
{
    ASSERT_TRUE(
        TestWriteFile(folder + "\\bad.csv", "Q1,色,\"赤,青\"\r\nQ2,果物,\"りんご,みかん\"\r\n年齢,\"A,B\"\r\n"));
    Run(
        0, [](int slot) { FldSetTextOn(slot, "TXTFILE", "bad.csv"); }, IDYES);
    EXPECT_EQ(Rows(), "");
    EXPECT_NE(RecorderBoxesText().find("矛盾する行が存在します。行番号3\n年齢,\"A,B\""), std::string::npos)
        << RecorderBoxesText();
    RecorderClear();
    ASSERT_TRUE(TestWriteFile(folder + "\\q.csv", "Q1,好きな色,\"赤,青,緑\"\r\n\r\nQ2,好きな果物,\"りんご,みかん\"\n"
                                                  "Q3,年齢層,\"AAA,B\"\r\n"));
    Run(
        0, [](int slot) { FldSetTextOn(slot, "TXTFILE", "q.csv"); }, IDYES);
    // Items of three bytes or more widen the gap.
    EXPECT_EQ(Rows(), "001:Q1:好きな色:10\n002:Q2:好きな果物:16\n003:Q3:年齢層:16\n") << RecorderBoxesText();
    // The name is remembered for the next opening.
    ASSERT_EQ(CsvInpOpen(0, 0, 0), 0);
    EXPECT_STREQ(CsvInpFileName(), "q.csv");
    SendMessageA(ScrWindow(SCRW_CSVINP), SCRM_COMMAND, 100, 0);
    // Importing again adds after the last code, after the question.
    RecorderClear();
    Run(
        0, [](int slot) { FldSetTextOn(slot, "TXTFILE", "q.csv"); }, IDYES); // "No" to adding: nothing
    EXPECT_EQ(RecorderBoxes().size(), 2u) << RecorderBoxesText();
    EXPECT_EQ(Rows().size(), std::string("001:Q1:好きな色:10\n002:Q2:好きな果物:16\n003:Q3:年齢層:16\n").size());
}

// A quote left open on a line refuses the file with the line named, nothing written; lines ended by a CR
// alone are each a question.
TEST_F(CsvInpTest, AnOpenQuoteIsNamedByItsLineAndLoneCrsEndLines)
{
    ASSERT_TRUE(TestWriteFile(folder + "\\open.csv", "Q1,色,\"赤,青\"\r\n\"0001\",\"敷地の名\r\nQ3,年齢,\"A,B\"\r\n"));
    Run(
        0, [](int slot) { FldSetTextOn(slot, "TXTFILE", "open.csv"); }, IDYES);
    EXPECT_EQ(Rows(), "");
    EXPECT_NE(
        RecorderBoxesText().find("“open.csv”の2行目のダブルクォーテーションが閉じていません。\n\"0001\",\"敷地の名"),
        std::string::npos)
        << RecorderBoxesText();
    RecorderClear();
    ASSERT_TRUE(TestWriteFile(folder + "\\cr.csv", "Q1,色,\"赤,青\"\rQ2,果物,\"りんご,みかん\"\rQ3,年齢,\"A,B\"\r"));
    Run(
        0, [](int slot) { FldSetTextOn(slot, "TXTFILE", "cr.csv"); }, IDYES);
    EXPECT_EQ(Rows(), "001:Q1:色:10\n002:Q2:果物:16\n003:Q3:年齢:10\n") << RecorderBoxesText();
}

TEST_F(CsvInpTest, QuestionTextsAreFilledAndFreedOfTheFill)
{
    ASSERT_TRUE(TestWriteFile(folder + "\\q.csv", "好きな色,\"赤,青\"\r\nとても長い質問の文章です,\"A,B\"\r\n"));
    Run(
        0, [](int slot) { FldSetTextOn(slot, "TXTFILE", "q.csv"); }, IDYES);
    RecorderClear();
    Run(
        1, [](int slot) { FldSetTextOn(slot, "LEN", "6"); }, IDYES);
    // 12 bytes: the short text gets two "・", the long one is cut into pieces of 12 bytes.
    EXPECT_EQ(Rows(), "001::好きな色・・:10\n002::とても長い質|問の文章です:10\n") << RecorderBoxesText();
    RecorderClear();
    Run(
        1,
        [](int slot) {
            FldSetIntOn(slot, "UMEDEL", 1);
            ScrSetCurrentSlot(slot);
            SendMessageA(ScrWindow(SCRW_CSVINP), SCRM_COMMAND, 201, 0);
        },
        IDYES);
    EXPECT_EQ(Rows(), "001::好きな色:10\n002::とても長い質問の文章です:10\n") << RecorderBoxesText();
}

TEST(CsvInpHelpers, LongestItemAndWrapKeepDoubleByteCharacters)
{
    EXPECT_EQ(CsvLongestItem("赤,AAA,B"), 3);
    EXPECT_EQ(CsvLongestItem("りんご"), 6);
    EXPECT_EQ(StrWrapAt("ABCDE漢字", 6), "ABCDE|漢字"); // the double-byte character is not split
}

// The file name kept from the last import is selected whole when the window opens: a name typed replaces it,
// and the question names the typed file alone.
TEST_F(CsvInpTest, ATypedFileNameReplacesTheOneKept)
{
    Run(
        0, [](int slot) { FldSetTextOn(slot, "TXTFILE", "old.csv"); }, IDNO);
    ASSERT_EQ(CsvInpOpen(0, 0, 0), 0) << RecorderBoxesText();
    HWND window = ScrWindow(SCRW_CSVINP);
    int slot = ScrSlotOfWindow(window);
    ASSERT_GE(slot, 0);
    HWND edit = ScrSlotAt(slot)->editBox;
    ASSERT_NE(edit, nullptr);
    SetForegroundWindow(window);
    SetFocus(edit);
    Pump(200);
    char text[64] = "";
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "old.csv");
    DWORD start = 1, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 7u);
    RecorderClear();
    Type("new.csv");
    Keys({VK_RETURN});
    Pump(200);
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_EQ(RecorderBoxes()[0].text, "“new.csv”から入力を行います。");
    if (IsWindowVisible(window))
        SendMessageA(window, SCRM_COMMAND, 100, 0);
}

// The file-name windows (import and output) pass the layout check: the file-name box and the button of its file
// dialog inside the window, nothing covered.
TEST_F(CsvInpTest, TheFileNameWindowsPassTheLayoutCheck)
{
    for (int mode : {0, 2}) {
        ASSERT_EQ(CsvInpOpen(mode, 0, 0), 0) << RecorderBoxesText();
        HWND window = ScrWindow(SCRW_CSVINP);
        int slot = ScrSlotOfWindow(window);
        ASSERT_GE(slot, 0);
        std::string failures;
        for (const std::string &line : LayoutCheckSlot(slot, mode == 0 ? "CSV input" : "CSV output"))
            failures += line + "\n";
        EXPECT_EQ(failures, "");
        SendMessageA(window, SCRM_COMMAND, 100, 0);
    }
}
