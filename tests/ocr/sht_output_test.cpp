// The output table and the input screens generated from a sheet, on every database kind: the .spc file
// against its expected text, refused table names, the S_SCREEN and S_FIELD rows read back through a
// connection of their own, keep-edits, regrouping, the column cap, failures that keep the old screen, the
// screen check and master references repointed.
#include "common/str.h"
#include "db/db.h"
#include "framework/screen/scr.h"
#include "ocr/run/ocr_sheet.h"
#include "ocr/screens/scr_set.h"
#include "ocr/run/sht_output.h"
#include "ocr/screens/sht_screens.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Values = std::vector<std::pair<const char *, std::string>>;

class ShtOutputTest : public OcrDbTest
{
  protected:
    void SetUp() override
    {
        OcrDbTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *layout : {"FSCRTBL3.SPC", "FSCRTBL2.SPC"}) {
            std::string spc = home + "\\" SCREEN_DIR "\\" + layout;
            ASSERT_TRUE(CopyFileA(spc.c_str(), (folder + "\\" + layout).c_str(), FALSE)) << spc;
        }
        ASSERT_EQ(ShtCreateTables(), 0) << DbBoxes();
        for (const char *t : {"KEKKA", "S_SCREEN", "S_FIELD", "S_FIELD2", "SHOHIN"})
            Sql(std::string("drop table if exists ") + Name(t), 1);
        for (const char *section : {"TESK_FLD", "TESK_PAP", "TESK_IDX", "TESK_LIN"})
            Sql(std::string("delete from ") + Name(section), 1);
        OcrResetRun();
        StrCopy(g_ocrRun.outputDb, sizeof g_ocrRun.outputDb, db);
        g_ocrRun.outputKind = kind();
        StrCopy(g_ocrRun.addressDb, sizeof g_ocrRun.addressDb, "ADDRDB");
        ShtSetWindowMode(1);
        ShtSetKeepEdits(false);
        ShtSetHeadingSettings(1, 0);
        Record();
        Key("0001", "ID", 6);
        Item("0001", "ID", {{"文字数", "6"}});
        Item("0002", "NAME", {{"文字数", "5"}, {"全半角", "'全角'"}, {"タイトル", "'氏名　　'"}});
        Item("0003", "AGE", {{"文字型", "'数値'"}, {"最小値", "'0'"}, {"最大値", "'120'"}, {"編集", "'右詰'"}});
        Item("0004", "PRICE",
             {{"文字型", "'数値'"}, {"文字数", "6"}, {"少数部桁数", "2"}, {"最小値", "'0'"}, {"最大値", "'9999.99'"}});
        Item("0005", "Q1", {{"編集", "'ﾁｪｯｸ'"}, {"少数部桁数", "1"}, {"しきい値", "-1"}});
        Item("0006", "SEX", {{"変換条件", "'1=男,2=女'"}});
        RecorderClear();
    }
    void TearDown() override
    {
        OcrResetRun();
        OcrForgetReadItems();
        OcrDbTest::TearDown();
    }
    // A table or column name as the server folds it.
    std::string Name(const char *name)
    {
        std::string s = name;
        if (kind() == DB_KIND_SERVER)
            for (char &c : s)
                c = (char)tolower((unsigned char)c);
        return s;
    }
    void Run(const std::string &sql) { ASSERT_EQ(Sql(sql, 0), 0) << sql << DbBoxes(); }
    void Record(const Values &more = {})
    {
        Values all = {{"ＯＣＲ用紙名", "'アンケート'"}, {"テーブル", "'KEKKA'"}};
        for (auto &m : more) {
            bool known = false;
            for (auto &a : all)
                if (std::string(a.first) == m.first) {
                    a.second = m.second;
                    known = true;
                }
            if (!known)
                all.push_back(m);
        }
        std::string columns = "\"ＯＣＲコード\"", values = "'0001'";
        for (auto &a : all) {
            columns += std::string(",\"") + a.first + "\"";
            values += "," + a.second;
        }
        Run("delete from " + Name("TESK_PAP"));
        Run("insert into " + Name("TESK_PAP") + " (" + columns + ") values (" + values + ")");
    }
    void Key(const char *code, const char *name, int width)
    {
        Run("insert into " + Name("TESK_IDX") +
            " (\"ＯＣＲコード\",\"ＩＤＸコード\",\"項目名\",\"文字数\") values ('0001','" + code + "','" + name + "'," +
            std::to_string(width) + ")");
    }
    void Item(const char *code, const char *name, const Values &more = {}, const char *page = "0001")
    {
        Values base = {{"Ｘ座標", "80"},
                       {"Ｙ座標", "95"},
                       {"横幅", "5"},
                       {"文字数", "4"},
                       {"編集", "'左詰'"},
                       {"文字型", "'文字'"},
                       {"全半角", "'半角'"},
                       {"しきい値", "0"},
                       {"配列個数", "0"},
                       {"配列開始", "-1"},
                       {"有効文字種", "'1000000000'"}};
        for (auto &m : more) {
            bool known = false;
            for (auto &b : base)
                if (std::string(b.first) == m.first) {
                    b.second = m.second;
                    known = true;
                }
            if (!known)
                base.push_back(m);
        }
        std::string columns = "\"ＯＣＲコード\",\"領域コード\",\"領域名\"";
        std::string values = std::string("'") + page + "','" + code + "','" + name + "'";
        for (auto &b : base) {
            columns += std::string(",\"") + b.first + "\"";
            values += "," + b.second;
        }
        Run("insert into " + Name("TESK_FLD") + " (" + columns + ") values (" + values + ")");
    }
    void CutOut(const char *page, const char *code, int x1, int y1, int x2, int y2)
    {
        Run("insert into " + Name("TESK_LIN") +
            " (\"ＯＣＲコード\",LINCODE,LINSIZE,LINX1,LINY1,LINX2,LINY2) values ('" + page + "','" + code + "',99," +
            std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2) + ")");
    }
    // Screen definitions live in the file database beside the sheet's, where the screen opener reads them: a
    // statement there, and rows read through a slot opened afresh ("col,col,;" a row).
    void ScreenSql(const std::string &sql)
    {
        int t = db_open(ShtDataFolder(), db, "S_FIELD", DB_KIND_JET, ScrLayoutFile(), "FLDTBL", "");
        ASSERT_GT(t, 0) << Boxes();
        EXPECT_EQ(db_exec(t, sql.c_str()), 0) << sql << Boxes();
        db_close(t);
    }
    static void TakeRow(void *context, const char *const *values, int count)
    {
        std::string &out = *static_cast<std::string *>(context);
        for (int i = 0; i < count; i++)
            out += std::string(values[i]) + ",";
        out += ";";
    }
    std::string ScreenRows(const std::string &sql)
    {
        int t = db_open(ShtDataFolder(), db, "S_SCREEN", DB_KIND_JET, ScrLayoutFile(), "SCRTBL", "");
        if (t < 0)
            return "error";
        std::string out;
        if (db_scanrows(t, sql.c_str(), TakeRow, &out) != 0)
            out = "error";
        db_close(t);
        return out;
    }
    std::string Spc(const char *table = "KEKKA") { return TestReadFile(folder + "\\" + table + ".spc"); }
    // The screen's rows through a connection of their own.
    std::string Fields(const char *columns, const char *code = "101")
    {
        return ScreenRows(std::string("select ") + columns + " from S_FIELD where SCRCODE='" + code +
                          "' order by FLDCODE");
    }
    std::string Boxes() { return RecorderBoxesText(); }
};

TEST_P(ShtOutputTest, TheSpcFileHoldsKeysItemsAndCutOutsAndTheTableIsMadeFromIt)
{
    Record({{"予備１", "4"}});
    CutOut("0001", "001", 40, 400, 440, 520);
    CutOut("0002", "001", 40, 100, 240, 160);
    CutOut("0002", "002", 0, 100, 240, 160); // x1 0: no region
    ASSERT_EQ(ShtCreateOutputTable(), 0) << Boxes();
    EXPECT_EQ(Spc(), "FIELD\r\n"
                     "\"\",\"char*\",\"ID\",6,0,0,\"\",6\r\n"
                     "\"\",\"char*\",\"NAME\",10,0,0,\"\",10\r\n"
                     "\"\",\"int\",\"AGE\",4,0,0,\"\",4\r\n"
                     "\"\",\"double\",\"PRICE\",6,0,2,\"\",6\r\n"
                     "\"\",\"char*\",\"Q1\",1,0,0,\"\",1\r\n"
                     "\"\",\"char*\",\"SEX\",2,0,0,\"\",2\r\n"
                     "\"\",\"char*\",\"IMG01\",100,0,0,\"\",100\r\n"
                     "\"\",\"char*\",\"IMG02\",100,0,0,\"\",100\r\n"
                     "INDEX\r\n"
                     "\"ID\",\"\"\r\n"
                     "END\r\n");
    // The table exists with those columns: a row written and read back on another connection.
    Run("insert into KEKKA (ID,NAME,AGE,PRICE,Q1,SEX,IMG01,IMG02) values ('000001','山田',31,12.5,'1','男','a','b')");
    EXPECT_EQ(Raw("select ID,NAME,AGE,PRICE,SEX,IMG02 from KEKKA"), "000001,山田,31,12.5,男,b,;");

    // Three keys, stored out of the order of their codes: in that order all the same, the first marked "▽",
    // the last "△"; a second call keeps the table and its row.
    Run("delete from " + Name("TESK_IDX"));
    Key("0003", "ID", 6);
    Key("0001", "KEN", 2);
    Key("0002", "SHI", 3);
    ASSERT_EQ(ShtCreateOutputTable(), 0) << Boxes();
    std::string spc = Spc();
    EXPECT_EQ(spc.substr(0, spc.find("\"\",\"char*\",\"NAME\"")),
              "FIELD\r\n\"\",\"char*\",\"KEN\",2,0,0,\"\",2\r\n\"\",\"char*\",\"SHI\",3,0,0,\"\",3\r\n"
              "\"\",\"char*\",\"ID\",6,0,0,\"\",6\r\n");
    EXPECT_NE(spc.find("INDEX\r\n\"KEN\",\"▽\"\r\n\"SHI\",\"\"\r\n\"ID\",\"△\"\r\nEND\r\n"), std::string::npos) << spc;
    EXPECT_EQ(Raw("select count(*) from KEKKA"), "1,;");
}

TEST_P(ShtOutputTest, UnsoundOutputNamesAndSheetsWithoutItemsOrKeysWriteNothing)
{
    const std::pair<const char *, const char *> cases[] = {{"C:KEKKA", "ドライブ名"},
                                                           {"\\KEKKA", "フォルダ名"},
                                                           {"..\\x", "使用できません"},
                                                           {"x/y", "使用できません"},
                                                           {"TESKDATA", "定義ファイル"},
                                                           {"ke\"ka", "使用できません"},
                                                           {"", "テーブル名が設定されていません"}};
    for (auto &c : cases) {
        RecorderClear();
        std::string name = c.first;
        for (size_t at = 0; (at = name.find('\'', at)) != std::string::npos; at += 2)
            name.insert(at, "'");
        Record({{"テーブル", "'" + name + "'"}});
        EXPECT_EQ(ShtCreateOutputTable(), -1) << c.first;
        EXPECT_NE(Boxes().find(c.second), std::string::npos) << c.first << Boxes();
    }
    // No key items, then no read items: the message and no file.
    Record();
    Run("delete from " + Name("TESK_IDX"));
    RecorderClear();
    EXPECT_EQ(ShtCreateOutputTable(), -1);
    EXPECT_NE(Boxes().find("“KEKKA”のインデックス定義情報がありません。"), std::string::npos) << Boxes();
    Run("delete from " + Name("TESK_FLD"));
    RecorderClear();
    EXPECT_EQ(ShtCreateOutputTable(), -1);
    EXPECT_NE(Boxes().find("“KEKKA”の読み取り項目は定義されていません。"), std::string::npos) << Boxes();
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*.spc").c_str(), &found);
    std::vector<std::string> files;
    if (h != INVALID_HANDLE_VALUE) {
        do
            files.push_back(found.cFileName);
        while (FindNextFileA(h, &found));
        FindClose(h);
    }
    EXPECT_EQ(files.size(), 3u) << testing::PrintToString(files); // the layout files only
    EXPECT_EQ(Raw("select count(*) from KEKKA"), "error");
}

TEST_P(ShtOutputTest, ListAndCardScreensAreWrittenFromTheSheet)
{
    CutOut("0001", "001", 40, 400, 440, 520);
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtBuildScreenRecord(2), 0) << Boxes();
    EXPECT_EQ(
        ScreenRows(
            "select SCRCODE,SCRTYPE,LINCNT,SCRLPCH,SCRTBL,SCRKEYFLD,SCRDBS,SCRINP from S_SCREEN order by SCRCODE"),
        std::string("101,ﾘｽﾄI,20,24,KEKKA,ID,") + db + ",○,;201,OCRｶｰﾄﾞ,0,22,KEKKA,ID," + db + ",○,;");
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    // The key zero-filled, the full-width name at twice the width, the check field without a row.
    EXPECT_EQ(Fields("FLDCODE,FLDNAME,FLDTITLE,FLDRMSU,FLDSMSU,FLDEDT,FLDTYPE,FLDKOHO,FLDLOCK"),
              "001,ID,,6,6,ZERO,半角,,○,;"
              "002,NAME,氏名,10,10,左詰,全角,,○,;"
              "003,AGE,,4,4,右詰,数字,,○,;"
              "004,PRICE,,7,7,右詰,数字,,○,;"
              "005,SEX,,2,2,左詰,半角,男,女,○,;");
    ASSERT_EQ(ShtRebuildScreenFields(2), 0) << Boxes();
    // Card: placed by the sheet's coordinates; the cut-out as an image row.
    EXPECT_EQ(Fields("FLDNAME,FLDX,FLDY,FLDXSFT,FLDTTL,FLDCSIZ,FLDLST", "201"),
              "ID,0,5,96,←,7,×,;NAME,0,5,96,←,7,×,;AGE,0,5,96,←,7,×,;PRICE,0,5,96,←,7,×,;SEX,0,5,96,←,7,×,;"
              "IMG01,0,13,10,,0,×,;");
    EXPECT_NE(Fields("FLDNAME,FLDHIG,FLDSMSU,FLDYSFT,FLDEDT,FLDTYPE,FLDDECR", "201")
                  .find("IMG01,120,400,10,BMAP,PBUT,ｱｲｺﾝ,;"),
              std::string::npos);

    // Operation mode with no stored screen: the message, nothing written.
    ScreenSql("delete from S_SCREEN where SCRCODE='201'");
    ShtSetWindowMode(2);
    RecorderClear();
    EXPECT_EQ(ShtBuildScreenRecord(2), 1);
    EXPECT_NE(Boxes().find("“アンケート”のカード型入力画面は作成されていません。"), std::string::npos) << Boxes();
    EXPECT_EQ(ScreenRows("select count(*) from S_SCREEN where SCRCODE='201'"), "0,;");
}

// An item named with 29 bytes of half-width katakana (three UTF-8 bytes each in the database): the file
// databases keep it in the output table and in both generated screens; the server, whose names are shorter,
// refuses it with a message before anything is made.
TEST_P(ShtOutputTest, ALongHalfWidthKatakanaNameIsKeptOrRefusedAloud)
{
    const std::string name = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍ";
    ASSERT_EQ(name.size(), 29u);
    Item("0007", name.c_str(), {{"文字数", "3"}});
    RecorderClear();
    if (kind() == DB_KIND_SERVER) {
        EXPECT_EQ(ShtBuildScreenRecord(1), -1);
        EXPECT_NE(Boxes().find("長すぎます"), std::string::npos) << Boxes();
        EXPECT_EQ(Raw("select count(*) from kekka"), "error");
        return;
    }
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    ASSERT_EQ(ShtBuildScreenRecord(2), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(2), 0) << Boxes();
    for (const char *code : {"101", "201"})
        EXPECT_NE(Fields("FLDNAME,FLDRMSU", code).find(name + ",3,;"), std::string::npos) << code;
    EXPECT_EQ(Raw("select count(\"" + name + "\") from KEKKA"), "0,;");
    EXPECT_EQ(Boxes(), "");
}

// Items named in small letters, as a user types them: a server reports its columns in capitals, and the
// list, the reading's writes and a check by name still find each item's column there.
TEST_P(ShtOutputTest, ItemsNamedInSmallLettersFindTheirColumns)
{
    Run("delete from " + Name("TESK_FLD"));
    Item("0001", "ID", {{"文字数", "6"}});
    Item("0002", "num1", {{"文字型", "'数値'"}, {"最小値", "'0'"}, {"最大値", "'9999'"}, {"編集", "'右詰'"}});
    Item("0003", "q5", {{"文字数", "1"}});
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    EXPECT_EQ(Fields("FLDNAME"), "ID,;num1,;q5,;");
    EXPECT_EQ(Boxes(), "");

    // Through a connection of its own: the columns found by the names the sheet gives, a row written by them
    // and read back by plain SQL.
    int t = db_open("", db, "KEKKA", kind(), "KEKKA", "", "");
    ASSERT_GT(t, 0) << Boxes();
    EXPECT_GT(db_colpos(t, "q5"), 0);
    EXPECT_EQ(db_colpos(t, "q6"), -1);
    db_clear(t);
    db_setstr(t, "ID", "000001");
    db_setint(t, "num1", 42);
    db_setstr(t, "q5", "3");
    EXPECT_EQ(db_write(t), 0) << Boxes();
    EXPECT_STREQ(db_getstr(t, "q5"), "3");
    db_close(t);
    EXPECT_EQ(Raw("select ID,num1,q5 from KEKKA"), "000001,42,3,;");
}

TEST_P(ShtOutputTest, PostcodeAndMasterItemsGetTheirCandidateTexts)
{
    Item("0007", "ZIP", {{"有効文字種", "'0000000001'"}, {"書込項目名", "'ADDR'"}});
    Item("0008", "ADDR", {{"変換条件", "'1=x'"}, {"文字数", "20"}});
    Item(
        "0009", "PCODE",
        {{"参照テーブル", "'SHOHIN'"}, {"キー項目名", "'CODE'"}, {"取得項目名", "'PNAME'"}, {"書込項目名", "'PCODE'"}});
    Item("0010", "PNAME2",
         {{"参照テーブル", "'SHOHIN'"},
          {"キー項目名", "'CODE'"},
          {"取得項目名", "'PNAME'"},
          {"書込項目名", "'PNAMEW'"}});
    Item("0011", "PNAMEW", {{"変換条件", "'1=a,2=b'"}});
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    std::string rows = Fields("FLDNAME,FLDKOHO,FLDRCD");
    EXPECT_NE(rows.find("ZIP,#ADDRDB#全国住所,{ZIPCODE},ZIPCODE,ADDRESS,(10),-1,;ADDR,,0,;"), std::string::npos)
        << rows;
    EXPECT_NE(rows.find(std::string("PCODE,#") + db + "#SHOHIN,{CODE},CODE,PNAME,(10),1,0,;"), std::string::npos)
        << rows;
    EXPECT_NE(rows.find(std::string("PNAME2,#") + db + "#SHOHIN,{CODE},CODE,PNAME,(10),0,;PNAMEW,,0,;"),
              std::string::npos)
        << rows;
    // A master name with a quote goes into no candidate text: the message, the screen as it was.
    Run("update " + Name("TESK_FLD") + " set \"参照テーブル\"='SHO''HIN' where \"領域名\"='PCODE'");
    RecorderClear();
    EXPECT_EQ(ShtRebuildScreenFields(1), -1);
    EXPECT_NE(Boxes().find("参照テーブル“SHO'HIN”"), std::string::npos) << Boxes();
    EXPECT_EQ(Fields("FLDNAME,FLDKOHO,FLDRCD"), rows);
}

TEST_P(ShtOutputTest, TheListLineCountFitsTheControlTable)
{
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    // A stored LINCNT of 0 starts from 20 without a word.
    ScreenSql("update S_SCREEN set LINCNT=0 where SCRCODE='101'");
    RecorderClear();
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    EXPECT_EQ(ScreenRows("select LINCNT from S_SCREEN where SCRCODE='101'"), "20,;");
    EXPECT_EQ(Boxes(), "");
    // 100 items do not fit 30 lines: lowered once, with old and new values.
    for (int i = 7; i <= 100; i++) {
        char code[8], name[8];
        snprintf(code, sizeof code, "%04d", i);
        snprintf(name, sizeof name, "Z%03d", i);
        Item(code, name);
    }
    ScreenSql("update S_SCREEN set LINCNT=30 where SCRCODE='101'");
    RecorderClear();
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    EXPECT_EQ(ScreenRows("select LINCNT from S_SCREEN where SCRCODE='101'"), "19,;");
    EXPECT_EQ(Boxes(), "|設定されている行数(30)では項目数の制限を超えるため“19行”に変更しました。\n");
    int lines = 5;
    EXPECT_EQ(ShtFitLineCount(2100, &lines), -1);
    EXPECT_EQ(lines, 5);
}

TEST_P(ShtOutputTest, ExactlyTwoHundredThirtyListColumnsAndAFailedRebuildKeepsTheOldScreen)
{
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    const std::string before = Fields("FLDCODE,FLDNAME");
    // ID, NAME, AGE, PRICE, SEX and 225 more: 230 columns.
    for (int i = 7; i <= 231; i++) {
        char code[8], name[8];
        snprintf(code, sizeof code, "%04d", i);
        snprintf(name, sizeof name, "Z%03d", i);
        Item(code, name, {{"文字数", "1"}});
    }
    Run("drop table KEKKA");
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    EXPECT_EQ(ScreenRows("select count(*) from S_FIELD where SCRCODE='101'"), "230,;");
    // The 231st column is refused and the 230 stay.
    Item("0232", "Z232", {{"文字数", "1"}});
    Run("drop table KEKKA");
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    RecorderClear();
    EXPECT_EQ(ShtRebuildScreenFields(1), -1);
    EXPECT_NE(Boxes().find("一覧表形式入力画面では“230”を越える列は作成できません。"), std::string::npos) << Boxes();
    EXPECT_EQ(ScreenRows("select count(*) from S_FIELD where SCRCODE='101'"), "230,;");

    // A text item over a numeric output column: the message, the previous rows whole.
    Run("delete from " + Name("TESK_FLD") + " where \"領域コード\">='0007'");
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    EXPECT_EQ(Fields("FLDCODE,FLDNAME"), before);
    Run("drop table KEKKA");
    Run("create table KEKKA (ID varchar(6), NAME integer, AGE integer, PRICE double precision, Q1 varchar(1), "
        "SEX varchar(2))");
    Run("insert into KEKKA (ID,NAME) values ('000001',5)");
    RecorderClear();
    EXPECT_EQ(ShtRebuildScreenFields(1), -1);
    EXPECT_NE(
        Boxes().find("記入欄“0002”の“項目の型”が、出力先テーブル“KEKKA”のフィールド“NAME”の“データ型”と異なります。"),
        std::string::npos)
        << Boxes();
    EXPECT_EQ(Fields("FLDCODE,FLDNAME"), before);
    EXPECT_EQ(Raw("select ID,NAME from KEKKA"), "000001,5,;");
}

TEST_P(ShtOutputTest, KeptEditsSurviveARebuildAndRepeatedItemsAreRegrouped)
{
    ASSERT_EQ(ShtBuildScreenRecord(2), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(2), 0) << Boxes();
    ScreenSql("update S_FIELD set FLDTITLE='お名前', FLDSMSU=40, FLDX=12, FLDY=7, FLDLOCK='×' where FLDNAME='NAME'");
    ShtSetKeepEdits(true);
    ASSERT_EQ(ShtRebuildScreenFields(2), 0) << Boxes();
    EXPECT_NE(Fields("FLDNAME,FLDTITLE,FLDSMSU,FLDX,FLDY,FLDLOCK", "201").find("NAME,お名前,40,12,7,×,;"),
              std::string::npos);
    ShtSetKeepEdits(false);
    ASSERT_EQ(ShtRebuildScreenFields(2), 0) << Boxes();
    EXPECT_NE(Fields("FLDNAME,FLDTITLE,FLDSMSU,FLDX,FLDY,FLDLOCK", "201").find("NAME,氏名,10,0,5,○,;"),
              std::string::npos);

    // A repeated item orders the names by their suffix; names ending in 0 stay in front.
    Run("delete from " + Name("TESK_FLD") + " where \"領域コード\">='0002'");
    Item("0002", "A01", {{"配列個数", "2"}});
    Item("0003", "A02");
    Item("0004", "B01");
    Item("0005", "B02");
    Item("0006", "X00");
    Run("drop table KEKKA");
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    EXPECT_EQ(Fields("FLDCODE,FLDNAME"), "001,ID,;002,X00,;003,A01,;004,B01,;005,A02,;006,B02,;");
}

TEST_P(ShtOutputTest, TheScreenCheckFollowsTheSheetAndMasterReferencesArePointedAtTheDataDatabase)
{
    EXPECT_EQ(ShtOpenScreenSetup(2, 1), -1); // operation mode without a stored list
    ShtSetWindowMode(1);
    ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
    ASSERT_EQ(ShtOpenScreenSetup(2, 1), 1) << Boxes(); // the fields built now
    ScreenSql("update S_FIELD set FLDKOHO='#otherdb#SHOHIN,{CODE},CODE,PNAME,(10)' where FLDNAME='AGE'");
    ScreenSql("update S_FIELD set FLDKOHO='#ADDRDB#全国住所,{ZIPCODE},ZIPCODE,ADDRESS,(10)' where FLDNAME='PRICE'");
    ASSERT_EQ(ShtOpenScreenSetup(2, 1), 2) << Boxes();
    std::string rows = Fields("FLDNAME,FLDKOHO");
    EXPECT_NE(rows.find(std::string("AGE,#") + db + "#SHOHIN,{CODE},CODE,PNAME,(10),;"), std::string::npos) << rows;
    EXPECT_NE(rows.find("PRICE,#ADDRDB#全国住所,{ZIPCODE},ZIPCODE,ADDRESS,(10),;"), std::string::npos) << rows;

    EXPECT_EQ(ShtCheckInputScreen(1, 0), 0) << Boxes();
    // A widened text item: the screen row and the output column follow, the stored row stays.
    Run("insert into KEKKA (ID,NAME) values ('000001','山田太郎')");
    Run("update " + Name("TESK_FLD") + " set \"文字数\"=8 where \"領域名\"='NAME'");
    RecorderClear();
    EXPECT_EQ(ShtCheckInputScreen(1, 0), 0) << Boxes();
    EXPECT_NE(Fields("FLDNAME,FLDRMSU,FLDSMSU").find("NAME,16,16,;"), std::string::npos);
    Run("update KEKKA set NAME='山田太郎花子様' where ID='000001'");
    EXPECT_EQ(Raw("select NAME from KEKKA"), "山田太郎花子様,;");

    // A sheet that gained an item: the advice, -1.
    Item("0007", "NEWONE");
    RecorderClear();
    EXPECT_EQ(ShtCheckInputScreen(1, 0), -1);
    EXPECT_EQ(Boxes(), "|ＯＣＲシートの内容が変更されています。\n「シートフォーマットをもとに再構築」にチェックして〔実"
                       "行〕を押してください。\n");
    // The rebuild asks before deleting the stored rows; "No" keeps them.
    RecorderClear();
    RecorderScriptAnswer(IDNO);
    EXPECT_EQ(ShtRebuildInputScreen(1), 1);
    EXPECT_EQ(Raw("select count(*) from KEKKA"), "1,;");
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(ShtRebuildInputScreen(1), 0) << Boxes();
    EXPECT_EQ(Raw("select count(*) from KEKKA"), "0,;");
    EXPECT_NE(Fields("FLDNAME").find("NEWONE,;"), std::string::npos);
    EXPECT_EQ(ShtCheckInputScreen(1, 0), 0) << Boxes();
}

// Steps run inside a generation scope read the sheet once and write what separate steps write; what the
// scope held goes with it, so the next generation sees the sheet as it stands.
TEST_P(ShtOutputTest, AGenerationScopeWritesWhatSeparateStepsWriteAndHoldsNothingAfterwards)
{
    Record({{"予備１", "4"}});
    Item("0001", "BACK", {}, "0002");
    CutOut("0002", "001", 40, 100, 240, 160);
    auto generate = [] {
        return ShtBuildScreenRecord(1) | ShtRebuildScreenFields(1) | ShtBuildScreenRecord(2) |
               ShtRebuildScreenFields(2);
    };
    ASSERT_EQ(generate(), 0) << Boxes();
    std::string spc = Spc(), list = Fields("*"), card = Fields("*", "201");
    ASSERT_NE(card.find("BACK,"), std::string::npos) << card;
    Sql("drop table " + Name("KEKKA"), 0);
    ScreenSql("delete from S_FIELD");
    DeleteFileA((folder + "\\KEKKA.spc").c_str());
    {
        ShtGenerationScope scope;
        ASSERT_EQ(generate(), 0) << Boxes();
    }
    EXPECT_EQ(Spc(), spc);
    EXPECT_EQ(Fields("*"), list);
    EXPECT_EQ(Fields("*", "201"), card);
    EXPECT_EQ(Raw("select count(*) from KEKKA"), "0,;"); // made again inside the scope

    // A sheet table that is missing is made on the way, without a word, as its own open made it.
    Item("0007", "NEWONE");
    Sql("drop table " + Name("KEKKA"), 0); // an existing output table keeps its columns
    Sql("drop table " + Name("TESK_LIN"), 0);
    RecorderClear();
    {
        ShtGenerationScope scope;
        ASSERT_EQ(ShtBuildScreenRecord(1), 0) << Boxes();
        ASSERT_EQ(ShtRebuildScreenFields(1), 0) << Boxes();
    }
    EXPECT_NE(Spc().find("\"NEWONE\""), std::string::npos);
    EXPECT_NE(Fields("FLDNAME").find("NEWONE,;"), std::string::npos);
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(Raw("select count(*) from " + Name("TESK_LIN")), "0,;");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShtOutputTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         DbKindName);

} // namespace
