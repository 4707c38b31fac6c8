// The sheet tables on the file database and on the server: every table made for a new sheet database with
// its columns and key, Japanese column names whose trail byte is 0x5C, the area-code families and the
// texts split over three columns.
#include "common/str.h"
#include "db/db.h"
#include "db/db_int.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "tests/ocr/ocr_db_fixture.h"
#include "tests/support/msg_recorder.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// One expected table. The key is compared as an exact string, so the order of its fields and the
// commas without spaces matter; each listed column only has to be present, so extra columns in the
// real table do not fail the test.
struct TableLayout {
    const char *section;
    const char *key; // key fields as the layer lists them
    std::vector<const char *> columns;
};

// Columns and keys every sheet table must have (more columns may follow in TESK_FLD and TESK_PAP).
const std::vector<TableLayout> &Layouts()
{
    static const std::vector<TableLayout> layouts = {
        {"TESK_PAP", "ＯＣＲコード", {"ＯＣＲコード",     "ＯＣＲ用紙名",   "データベースＪ", "データベースＳ",
                                      "テーブル",         "備考",           "ORGTABLE",       "LINESTYLE",
                                      "スキャナ設定画面", "Ｎｏ入力画面",   "アイコン表示",   "縦間隔",
                                      "横間隔",           "印字サイズ",     "明るさ",         "補正Ｘ余白",
                                      "補正Ｙ余白",       "補正Ｘエリア１", "補正Ｙエリア１", "補正Ｘエリア２",
                                      "補正Ｙエリア２",   "横シフト",       "縦シフト",       "イメージ割合01",
                                      "イメージ割合04",   "イメージ割合11", "イメージ割合14", "用紙サイズ",
                                      "用紙方向",         "ＩＮＴ１",       "ＩＮＴ２",       "ノイズサイズ",
                                      "予備１",           "予備２",         "予備３",         "不明瞭マーク境界値",
                                      "認識エリア",       "既存データ",     "テーブル作成",   "画面の形式",
                                      "比較イメージパス", "罫線",           "印字カラー",     "色を薄くする",
                                      "プレプリント",     "プレプリント欄", "内容印刷",       "起動時の処理",
                                      "ＰＤＦ出力",       "左側余白１",     "上部余白１",     "割合１",
                                      "左側余白２",       "上部余白２",     "割合２",         "商品番号項目",
                                      "顧客番号項目",     "一覧表項目種別", "ＩＮＴ６",       "ＩＮＴ７",
                                      "ＩＮＴ８",         "ＩＮＴ９"}},
        {"TESK_FLD",
         "ＯＣＲコード,領域コード",
         {"ＯＣＲコード",   "領域コード",     "領域名",     "タイトル",     "タイトル位置",   "タイトル枠",
          "サイズ",         "文字種別",       "文字数",     "横幅",         "高さ",           "Ｘ座標",
          "Ｙ座標",         "種別",           "入力許可",   "編集",         "タイプ",         "文字型",
          "全半角",         "有効文字種",     "しきい値",   "少数部桁数",   "最小値",         "最大値",
          "変換条件",       "変換条件２",     "変換条件３", "重ね文字",     "重ね文字２",     "重ね文字３",
          "背景色",         "文字色",         "Ｂサイズ",   "網掛け",       "空白不可",       "文字太",
          "マーク型",       "選択肢フォント", "配列開始",   "配列個数",     "配列行間",       "配列番号",
          "印字開始番号",   "テーブル出力",   "重複",       "参照テーブル", "キー項目名",     "取得項目名",
          "書込項目名",     "マスターエラー", "アイコン",   "表面裏面",     "認識不可スコア", "文字単位出力",
          "認識不可マーク", "行文字数"}},
        {"TESK_LIN", "ＯＣＲコード,LINCODE", {"ＯＣＲコード", "LINCODE", "LINSTYLE", "LINSIZE", "LINX1", "LINY2"}},
        {"TESK_LST",
         "一覧コード",
         {"一覧コード", "領域コード", "領域名", "タイトル", "重ね文字", "横幅", "高さ", "Ｂサイズ", "マーク型",
          "しきい値", "最大数"}},
        {"TESK_SMN", "質問コード", {"質問コード", "項目名", "質問内容", "行文字数"}},
        {"TESK_HMK",
         "ＯＣＲコード,コード",
         {"ＯＣＲコード", "コード", "Ｘ１", "Ｙ１", "Ｘ２", "Ｙ２", "Ｘ３", "Ｙ３", "横幅", "高さ"}},
        {"TESK_TMK", "コード", {"コード", "Ｘ１", "Ｙ１", "Ｘ２", "Ｙ２", "Ｘ３", "Ｙ３", "横幅", "高さ"}},
        {"TESK_IDX",
         "ＯＣＲコード,ＩＤＸコード",
         {"ＯＣＲコード", "ＩＤＸコード", "項目名", "タイトル", "初期値", "文字数"}},
        {"TESK_ORG",
         "ＯＣＲコード,ＯＲＧコード",
         {"ＯＣＲコード", "ＯＲＧコード", "タイトル", "項目名", "文字数", "初期値"}},
        {"TESK_SET", "設定コード", {"設定コード", "ＤＢ種別", "読取解像度", "スキャナＮｏ", "LKPATH2"}},
        {"TESK_MEM", "MEMCODE", {"MEMCODE", "CSVFILE"}},
    };
    return layouts;
}

class ShtTablesTest : public OcrDbTest
{
  protected:
    // A table of the sheet database (or, for the settings tables, the same database here) by its section.
    int OpenIn(const char *section, const std::string &select = "")
    {
        // The select goes in as an argument of "%s" and not as the format itself, so a percent
        // sign in the SQL is not taken for a conversion. With no select the tests see the whole
        // table, which Rows relies on.
        return db_open(ShtDataFolder(), db, ShtTableOf(section), kind(), "TESKDATA", section, "%s", select.c_str());
    }
    // Item rows of TESK_FLD added in statements of 100 rows.
    void AddItems(const char *page, const std::vector<std::string> &codes)
    {
        // The inserts below are plain SQL run through Sql, which needs the table to be there
        // already; opening it through the sheet layer and closing it again is done only for that.
        int t = OpenIn("TESK_FLD"); // made when missing
        ASSERT_GT(t, 0) << DbBoxes();
        db_close(t);
        // Codes are sent in blocks: 998 of them give ten statements, the last with 98 rows. An
        // empty list runs no statement but still leaves the table made.
        for (size_t start = 0; start < codes.size(); start += 100) {
            std::string sql = "insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\",\"種別\") values ";
            for (size_t i = start; i < codes.size() && i < start + 100; i++)
                sql += std::string(i > start ? "," : "") + "('" + page + "','" + codes[i] + "','TESK')";
            // A failed ASSERT in this void helper leaves the helper only, so the calling test
            // records the failure and still runs on.
            ASSERT_EQ(Sql(sql, 0), 0) << DbBoxes();
        }
    }
    // Counts the rows of the whole table, or gives -1 when it cannot be opened, so that a failed
    // open is not mistaken for an empty table.
    int Rows(const char *section)
    {
        int t = OpenIn(section);
        int n = t > 0 ? db_count(t) : -1;
        if (t > 0)
            db_close(t);
        return n;
    }
};

TEST_P(ShtTablesTest, ANewSheetDatabaseGetsEveryTableWithItsColumnsAndKey)
{
    // The settings tables (TESK_SET, TESK_MEM) too are made here in the database under test.
    for (const auto &t : Layouts()) {
        SCOPED_TRACE(t.section);
        int table = OpenIn(t.section);
        ASSERT_GT(table, 0) << DbBoxes();
        char fields[DB_KEYFLD_SIZE], qualified[DB_QKEYFLD_SIZE];
        ASSERT_EQ(db_keyfields(table, 1, fields, qualified), 0);
        EXPECT_STREQ(fields, t.key);
        db_close(table);
        // The columns as the engine describes them, through a connection of its own.
        int connection = db_connect(ShtDataFolder(), db, ShtTableOf(t.section), kind());
        ASSERT_GT(connection, 0) << DbBoxes();
        for (const char *column : t.columns)
            EXPECT_GT(db_colpos(connection, column), 0) << column;
        db_disconn(connection);
    }
    // Making missing tables has to be silent: a single message box during any of the opens above
    // fails the test.
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(ShtTablesTest, ShtCreateTablesMakesTheSheetTablesAndTheKeysHold)
{
    ASSERT_EQ(ShtCreateTables(), 0) << DbBoxes();
    for (const char *section : {"TESK_PAP", "TESK_FLD", "TESK_LST", "TESK_SMN", "TESK_HMK", "TESK_IDX", "TESK_ORG"})
        EXPECT_EQ(Rows(section), 0) << section;
    // The engine keeps the key: a second row of the same page and area code is refused.
    AddItems("0001", {"0001"});
    RecorderClear();
    EXPECT_NE(Sql("insert into TESK_FLD (\"ＯＣＲコード\",\"領域コード\") values ('0001','0001')", 0), 0);
    EXPECT_EQ(Rows("TESK_FLD"), 1);
    // The key is the pair of page and area code, so the code just refused on page 0001 is accepted
    // on page 0002 and the count goes from 1 to 2.
    AddItems("0002", {"0001"});
    EXPECT_EQ(Rows("TESK_FLD"), 2);
}

// Names whose second byte is 0x5C (予 表 ソ) in column names and values, written and read back through a
// fresh open, byte for byte.
TEST_P(ShtTablesTest, ColumnNamesWithTrailByte5CRoundTrip)
{
    // Mixes characters whose second byte is 0x5C with one real backslash, so code that escapes,
    // strips or doubles backslashes byte by byte would change the text.
    const char *value = "表示ソフト\\予備";
    // These two checks guard the test itself: in a build whose string literals are not in the
    // Shift-JIS code page the trail bytes would differ and the rest would prove nothing.
    ASSERT_EQ((unsigned char)"予"[1], 0x5C);
    ASSERT_EQ((unsigned char)"表"[1], 0x5C);
    int pap = OpenIn("TESK_PAP");
    ASSERT_GT(pap, 0) << DbBoxes();
    db_clear(pap);
    db_setstr(pap, "ＯＣＲコード", "0001");
    db_setint(pap, "予備１", 4);
    db_setint(pap, "一覧表項目種別", 2);
    db_setstr(pap, "ＯＣＲ用紙名", value);
    ASSERT_EQ(db_write(pap), 0) << DbBoxes();
    db_close(pap);
    int fld = OpenIn("TESK_FLD");
    ASSERT_GT(fld, 0);
    db_clear(fld);
    db_setstr(fld, "ＯＣＲコード", "0001");
    db_setstr(fld, "領域コード", "0001");
    db_setint(fld, "表面裏面", 1);
    ASSERT_EQ(db_write(fld), 0) << DbBoxes();
    db_close(fld);

    Reopen();
    // The filter is part of the check: both column names must reach the engine whole inside the
    // SQL, and the row is found only if 4 and 2 were stored under them.
    pap = OpenIn("TESK_PAP", "select * from TESK_PAP where \"予備１\"=4 and \"一覧表項目種別\"=2");
    ASSERT_GT(pap, 0) << DbBoxes();
    // The sort column is handed over as SQL, in double quotes, unlike the bare names that
    // db_setstr and db_getstr take.
    ASSERT_EQ(db_toppos(pap, "\"ＯＣＲコード\""), 0) << DbBoxes();
    EXPECT_STREQ(db_getstr(pap, "ＯＣＲ用紙名"), value);
    bool named = false;
    // Field numbers run from 1 up to and including db_fldcount. The name is compared byte for
    // byte, so one cut or altered at its 0x5C byte would not match.
    for (int n = 1; n <= db_fldcount(pap); n++)
        named |= strcmp(db_fldname(pap, n), "予備１") == 0;
    EXPECT_TRUE(named);
    db_close(pap);
    fld = OpenIn("TESK_FLD", "select * from TESK_FLD where \"表面裏面\"=1");
    ASSERT_GT(fld, 0);
    EXPECT_EQ(db_toppos(fld, "\"領域コード\""), 0);
    db_close(fld);
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

// Gives the codes of one family with both ends included: Codes('T', 1, 998) runs from T001 to
// T998. The zero padding to three digits keeps every code four characters long for numbers up to
// 999.
std::vector<std::string> Codes(char family, int from, int to)
{
    std::vector<std::string> codes;
    char code[8];
    for (int i = from; i <= to; i++) {
        snprintf(code, sizeof code, "%c%03d", family, i);
        codes.push_back(code);
    }
    return codes;
}

TEST_P(ShtTablesTest, AreaCodesTakeTheFirstGapOfTheirFamilyOnThePage)
{
    char code[SHT_CODE_SIZE];
    ASSERT_EQ(ShtNextAreaCode("0001", 'T', code), 0) << DbBoxes();
    EXPECT_STREQ(code, "T001"); // an empty family; the table made by the look-up
    AddItems("0001", {"0001", "0002", "0004", "T001", "T002", "B002"});
    AddItems("0002", {"0003", "T003"});
    // On page 0001 the family '0' holds 0001, 0002 and 0004, so 0003 is free; T001 and T002 lead
    // to T003; B002 alone leaves B001 free. If the rows of page 0002 were counted in, the answers
    // would be 0005 and T004 instead.
    struct {
        char family;
        const char *expected;
    } cases[] = {{'0', "0003"}, {'T', "T003"}, {'B', "B001"}};
    for (const auto &c : cases) {
        ASSERT_EQ(ShtNextAreaCode("0001", c.family, code), 0);
        EXPECT_STREQ(code, c.expected);
    }
    // Page 0002 holds 0003 but nothing below it, so the answer is the first gap, 0001, and not the
    // number after the highest one.
    ASSERT_EQ(ShtNextAreaCode("0002", '0', code), 0);
    EXPECT_STREQ(code, "0001");
    EXPECT_TRUE(RecorderBoxes().empty()) << DbBoxes();
}

TEST_P(ShtTablesTest, AFullFamilyRefusesANewItemAndNeverWraps)
{
    AddItems("0001", Codes('T', 1, 998));
    char code[SHT_CODE_SIZE];
    ASSERT_EQ(ShtNextAreaCode("0001", 'T', code), 0);
    EXPECT_STREQ(code, "T999");
    AddItems("0001", {"T999"});
    // On failure the buffer is emptied, so the T999 left in it by the earlier call cannot be taken
    // for a new code.
    EXPECT_EQ(ShtNextAreaCode("0001", 'T', code), -1);
    EXPECT_STREQ(code, "");
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_NE(RecorderBoxes()[0].text.find("T999"), std::string::npos) << RecorderBoxes()[0].text;
    // The other families of the page are not affected.
    EXPECT_EQ(ShtNextAreaCode("0001", '0', code), 0);
    EXPECT_STREQ(code, "0001");
    // Only T001 to T999 are stored: the look-ups propose a code but add no row.
    EXPECT_EQ(Rows("TESK_FLD"), 999);
}

TEST_P(ShtTablesTest, AnOcrCodeWithQuotesIsEscaped)
{
    AddItems("0001", {"0001"});
    char code[SHT_CODE_SIZE];
    // The page code with the quote matches no row, so its family is empty and the first code comes
    // back. A quote that ended the SQL string early would make the statement fail instead.
    EXPECT_EQ(ShtNextAreaCode("0'1", '0', code), 0) << DbBoxes();
    EXPECT_STREQ(code, "0001");
    EXPECT_EQ(ShtNextAreaCode("0001' or '1'='1", '0', code), -1); // longer than any page code
    // The single box belongs to the refused long code; the look-up with the quote before it has to
    // stay silent.
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(Rows("TESK_FLD"), 1);
}

TEST_P(ShtTablesTest, ALockedOrMissingDatabaseGivesTheMessageAndNoCode)
{
    AddItems("0001", {"0001"});
    // The holder is a connection of its own that keeps the table locked until its transaction is
    // rolled back below. It is opened before RecorderClear, so the boxes checked later come from
    // the look-up alone.
    int holder = HoldTable(kind() == DB_KIND_SERVER ? "tesk_fld" : "TESK_FLD");
    ASSERT_GT(holder, 0) << DbBoxes();
    RecorderClear();
    // Starts with a text that is no code, so the empty string expected after a failure shows that
    // the call cleared the buffer.
    char code[SHT_CODE_SIZE] = "x";
    if (kind() == DB_KIND_SERVER) { // the server's table lock lets readers through
        EXPECT_EQ(ShtNextAreaCode("0001", '0', code), 0) << DbBoxes();
        EXPECT_STREQ(code, "0002");
        // Ends the holder's transaction through the ODBC handle of its slot; the other branch does
        // the same with a rollback statement. Either way the lock is given up before the
        // connection is closed.
        SQLTransact(g_dbEnv, g_dbSlots[holder].hdbc, SQL_ROLLBACK);
    } else {
        EXPECT_EQ(ShtNextAreaCode("0001", '0', code), -1);
        EXPECT_STREQ(code, "");
        EXPECT_FALSE(RecorderBoxes().empty());
        db_runsql(holder, "rollback", 0);
    }
    db_disconn(holder);

    if (kind() != DB_KIND_SERVER) {
        RecorderClear();
        // A folder that does not exist below the test's own folder. The look-up has to fail with a
        // message, and the last check makes sure it did not create the folder on the way.
        std::string nowhere = folder + "\\nowhere";
        ShtSetDataFolder(nowhere.c_str());
        EXPECT_EQ(ShtNextAreaCode("0001", '0', code), -1);
        EXPECT_FALSE(RecorderBoxes().empty());
        EXPECT_EQ(GetFileAttributesA(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// ---- Texts over three columns ----

TEST(ShtSplitTextTest, PiecesOf255BytesNeverEndOnALeadByte)
{
    const std::string kanji = "漢"; // two bytes
    // The expected sizes are in bytes. With 254 letters, a kanji and "b", the kanji would take
    // bytes 255 and 256, so the first piece stops at 254 and the second gets the kanji and the
    // "b", 3 bytes. One letter fewer and the kanji ends exactly at 255, leaving 1 byte over.
    struct {
        const char *what;
        std::string text;
        size_t first, second, third;
    } cases[] = {
        {"255 bytes", std::string(255, 'a'), 255, 0, 0},
        {"256 bytes", std::string(256, 'a'), 255, 1, 0},
        {"a character from byte 255", std::string(254, 'a') + kanji + "b", 254, 3, 0},
        {"a character ending at byte 255", std::string(253, 'a') + kanji + "b", 255, 1, 0},
        {"800 bytes", std::string(800, 'a'), 255, 255, 255},
        {"empty", "", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string pieces[3];
        ShtSplitText(c.text.c_str(), pieces);
        EXPECT_EQ(pieces[0].size(), c.first);
        EXPECT_EQ(pieces[1].size(), c.second);
        EXPECT_EQ(pieces[2].size(), c.third);
        for (const auto &p : pieces)
            EXPECT_TRUE(p.empty() || StrByteKind(p.c_str(), (int)p.size()) != 1);
        // Three pieces of 255 bytes hold 765 at most. The 800-byte text loses its last 35 bytes,
        // so only texts within the limit can be joined back to the original.
        if (c.text.size() <= 765) {
            EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], c.text);
        }
    }
    // Kanji only: every piece ends on a whole character.
    std::string text;
    // 400 characters make 800 bytes. As 255 is odd, each piece ends one byte early with 127 whole
    // characters, 254 bytes, so the three columns together keep 762 bytes.
    for (int i = 0; i < 400; i++)
        text += kanji;
    std::string pieces[3];
    ShtSplitText(text.c_str(), pieces);
    EXPECT_EQ(pieces[0].size(), 254u);
    EXPECT_EQ(pieces[1].size(), 254u);
    EXPECT_EQ(pieces[2].size(), 254u);
}

TEST_P(ShtTablesTest, ALongTextIsWrittenOverThreeColumnsAndReadBackWhole)
{
    std::string text;
    // Each entry takes 6 bytes of kanji, its number and a comma: 8 bytes up to number 9 and 9
    // bytes after that. The loop stops after 68 entries with 602 bytes, more than two columns can
    // hold (510) and less than three (765).
    for (int i = 0; text.size() < 600; i++)
        text += "選択肢" + std::to_string(i) + ",";
    int fld = OpenIn("TESK_FLD");
    ASSERT_GT(fld, 0) << DbBoxes();
    db_clear(fld);
    db_setstr(fld, "ＯＣＲコード", "0001");
    db_setstr(fld, "領域コード", "0005");
    // Only the base name is passed; the pieces go to that column and to its fellows numbered ２ and
    // ３, and ShtGetSplitText joins them again from the same base name.
    ShtSetSplitText(fld, "重ね文字", text.c_str());
    ASSERT_EQ(db_write(fld), 0) << DbBoxes();
    db_close(fld);
    Reopen();
    fld = OpenIn("TESK_FLD");
    ASSERT_EQ(db_toppos(fld, "\"領域コード\""), 0);
    EXPECT_EQ(ShtGetSplitText(fld, "重ね文字"), text);
    // Reading the columns one by one shows that the text really was divided: the base column stays
    // within 255 bytes and the second one is not empty.
    EXPECT_LE(strlen(db_getstr(fld, "重ね文字")), 255u);
    EXPECT_GT(strlen(db_getstr(fld, "重ね文字２")), 0u);
    db_close(fld);
}

// Runs every TEST_P above once per database kind, which the tests read through kind().
// ShtSplitTextTest is a plain TEST outside this list, as splitting a text needs no database.
INSTANTIATE_TEST_SUITE_P(Kinds, ShtTablesTest, testing::Values(DB_KIND_JET, DB_KIND_SERVER), DbKindName);

} // namespace
