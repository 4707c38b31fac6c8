// The card window over the table PERSON of the fixture screens of data/screens/CARD.sql, on the file
// databases and the test server: a group name and note looked up in GRPS, a birth date with its era and
// age; saving, moving, copying and deleting records, the lock, the range jobs and CSV output, the print
// ranges, and the field pictures of an OCR card. Every write is read back through a slot of its own.
#include "common/dat.h"
#include "common/str.h"
#include "db/db.h"
#include "entry/records/cad_int.h"
#include "entry/card/cad_wnd.h"
#include "entry/list/job.h"
#include "entry/records/lst.h"
#include "framework/controls/ctl_text.h"
#include "framework/controls/fld.h"
#include "framework/input/ctl_focus.h"
#include "framework/screen/fkey.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/sheet/sht_state.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

static std::vector<UINT> s_heard;
static LRESULT CALLBACK CardMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= SCRM_COMMAND && message <= SCRM_PRINTREQ)
        s_heard.push_back(message);
    return DefWindowProcA(window, message, wparam, lparam);
}

static int HeardCount(UINT message) { return (int)std::count(s_heard.begin(), s_heard.end(), message); }

static const char *PERSON_SPC = "FIELD\n"
                                "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                                "\"n\",\"char*\",\"NAME\",12,0,0,\"\",12\n"
                                "\"g\",\"char*\",\"GRP\",4,0,0,\"\",4\n"
                                "\"b\",\"char*\",\"BIRTH\",10,0,0,\"\",10\n"
                                "\"q\",\"long\",\"QTY\",0,0,0,\"\",6\n"
                                "INDEX\n\"CODE\",\"\"\nEND\n";
// Key 0 is the name, key 1 the code that the look-ups search.
static const char *GRPS_SPC = "FIELD\n"
                              "\"c\",\"char*\",\"GCODE\",4,0,0,\"\",4\n"
                              "\"n\",\"char*\",\"GNAME\",20,0,0,\"\",20\n"
                              "\"t\",\"char*\",\"GNOTE\",20,0,0,\"\",20\n"
                              "INDEX\n\"GNAME\",\"\"\n\"GCODE\",\"\"\nEND\n";

class CadTest : public testing::TestWithParam<int>
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::string folder;
    int kind() const { return GetParam(); }

    void SetUp() override
    {
        RecorderClear();
        s_heard.clear();
        const char *port = getenv("DB_TEST_PGPORT");
        if (kind() == DB_KIND_SERVER && (!port || !port[0]))
            GTEST_SKIP() << "no test server (DB_TEST_PGPORT)";
        const char *run = kind() == DB_KIND_SERVER ? "cad_run_server"
                          : kind() == DB_KIND_JET  ? "cad_run_file"
                                                   : "cad_run_any";
        ASSERT_EQ(fixture.Open(run, SCREEN_DIR, {"CARD.mdb", "FSCRTBL3.SPC"}), "");
        folder = fixture.Path();
        ASSERT_TRUE(TestWriteFile(folder + "\\PERSON.SPC", PERSON_SPC));
        ASSERT_TRUE(TestWriteFile(folder + "\\GRPS.SPC", GRPS_SPC));
        ASSERT_TRUE(TestWriteFile(folder + "\\西暦和暦.txt", "1989,01,08,平成,H\n1926,12,25,昭和,S\n"));
        main = TestMainWindow("CadTestMain", CardMainProc);
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        FkeySetKeyboardKeys(12);
        db_setdir(folder.c_str());
        if (kind() == DB_KIND_SERVER) {
            db_setserver(DB_KIND_SERVER, 7, (std::string("127.0.0.1,") + port).c_str());
            RecorderScriptAnswer(IDYES); // the first run creates the database
        } else {
            db_setserver(kind(), 0, "");
        }
        Sql("drop table if exists person");
        Sql("drop table if exists grps");
        for (const char *table : {"PERSON", "GRPS"}) {
            int h = db_open("", "CARDDB", table, kind(), table, "", "");
            ASSERT_GT(h, 0) << table << RecorderBoxesText();
            db_close(h);
        }
        Sql("insert into GRPS (GCODE, GNAME, GNOTE) values ('A', '分類Ａ', '注記Ａ'), ('B', '分類Ｂ', '注記Ｂ')");
        RecorderClear();
    }
    void TearDown() override
    {
        if (Card() && ScrSlotOfWindow(Card()) >= 0)
            SendMessageA(Card(), SCRM_CLOSE, 0, 0);
        ScrShutdown();
        if (main)
            DestroyWindow(main);
        fixture.Leave();
    }

    int Sql(const std::string &sql)
    {
        int h = db_connect("", "CARDDB", "PERSON", kind());
        if (h <= 0)
            return -1;
        int rc = db_runsql(h, sql.c_str(), 1);
        db_disconn(h);
        return rc;
    }
    // "code:name:group:quantity" of every row, or of the GRPS rows, read through a slot of its own.
    std::string Stored(const char *table = "PERSON")
    {
        bool person = strcmp(table, "PERSON") == 0;
        std::string select = std::string("select * from ") + table + (person ? " order by CODE" : " order by GCODE");
        int h = db_open("", "CARDDB", table, kind(), table, "", "%s", select.c_str());
        if (h <= 0)
            return "(not opened)";
        std::vector<std::string> rows;
        for (int rc = db_fetch(h, 2); rc == 0; rc = db_nread(h)) {
            if (person)
                rows.push_back(std::string(db_getstr(h, "CODE")) + ":" + db_getstr(h, "NAME") + ":" +
                               db_getstr(h, "GRP") + ":" + std::to_string(db_getlong(h, "QTY")));
            else
                rows.push_back(std::string(db_getstr(h, "GCODE")) + ":" + db_getstr(h, "GNAME") + ":" +
                               db_getstr(h, "GNOTE"));
        }
        db_close(h);
        std::sort(rows.begin(), rows.end());
        std::string all;
        for (const std::string &row : rows)
            all += (all.empty() ? "" : ",") + row;
        return all;
    }
    void Person(const char *code, const char *name, const char *group, const char *birth, int qty)
    {
        ASSERT_EQ(Sql(std::string("insert into PERSON (CODE, NAME, GRP, BIRTH, QTY) values ('") + code + "','" + name +
                      "','" + group + "','" + birth + "'," + std::to_string(qty) + ")"),
                  0);
    }

    HWND Card() { return ScrWindow(SCRW_CAD); }
    int Open(const char *screen, int key = -1)
    {
        int rc = ScrOpenByName("", "CARD", screen, key, -1, "");
        return rc == 0 && ScrSlotOfWindow(Card()) >= 0 ? 0 : -1;
    }
    std::string Text(const char *name)
    {
        char text[CTL_VALUE_SIZE] = "";
        CtlGetText(g_cad.slot, name, text, sizeof text);
        return text;
    }
    const CtlEntry *Entry(const char *name) { return CadField(CadFieldOf(name)); }
    // Types into the field as the user would: the field focused, its text changed.
    void Type(const char *name, const char *text)
    {
        FldSetFocus(name);
        FldSetText("/CUR", text);
        CtlMarkChanged();
    }
    void Key(int code) { SendMessageA(Card(), SCRM_COMMAND, (WPARAM)code, 0); }
    void Unlock()
    {
        if (CadIsLocked())
            Key(VK_F12);
    }
};

TEST(CadLookupTest, OnlyCompleteExpressionsBindALookup)
{
    struct {
        const char *text;
        int rc;
        const char *table, *token, *source;
        int key, readOnly;
    } cases[] = {
        {"GRPS(GCODE=GRP,1)", 3, "GRPS", "GCODE", "GRP", 1, 0},
        {"GRPS(GCODE=GRP,12,1)", 3, "GRPS", "GCODE", "GRP", 12, 1},
        {"#DB2#MASTER(\"A\",0)", 3, "#DB2#MASTER", "\"A\"", "", 0, 0},
        {"GRPS(GCODE=GRP)", 1, "GRPS", "GCODE", "GRP", 0, 0},       // ends after the key source
        {"GRPS(GCODE)", 1, "GRPS", "GCODE", "", 0, 0},              // ends after the token
        {"GRPS.GCODE", 0, "", "", "", 0, 0},                        // no parentheses
        {"GRPS(GCODE=GRP,1234)", -1, "GRPS", "GCODE", "GRP", 0, 0}, // a 4-digit key number
        {"GRPS(GCODE=GRP,1,123)", -1, "GRPS", "GCODE", "GRP", 1, 0},
        {"GRPS(ABCDEFGHIJABCDEFGHIJABCDEFGHIJ=GRP,1)", -1, "GRPS", "", "", 0, 0}, // a token of 30 bytes
        {"GRPS(GCODE=GRP,x)", -1, "GRPS", "GCODE", "GRP", 0, 0},
    };
    for (auto &c : cases) {
        char table[CAD_NAME_SIZE], token[CAD_NAME_SIZE], source[CAD_NAME_SIZE];
        int key = -9, readOnly = -9;
        EXPECT_EQ(CadParseLookup(table, token, source, &key, &readOnly, c.text), c.rc) << c.text;
        if (c.rc != 3)
            continue;
        EXPECT_STREQ(table, c.table) << c.text;
        EXPECT_STREQ(token, c.token) << c.text;
        EXPECT_STREQ(source, c.source) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(readOnly, c.readOnly) << c.text;
    }
}

TEST_P(CadTest, ShowsLookedUpFieldsEraAndAge)
{
    Person("0001", "山田", "A", "1990/04/01", 5);
    Person("0002", "佐藤*", "Z", "1990/4/1", 7); // a group missing from GRPS, a birth date of 9 bytes
    ASSERT_EQ(Open("PERSONCARD"), 0) << RecorderBoxesText();
    EXPECT_EQ(CadLookupCount(), 2);
    EXPECT_EQ(g_cad.lookups[0].handle, g_cad.lookups[1].handle); // one table, one handle
    EXPECT_EQ(HeardCount(SCRM_CARDTITLED), 1);
    ASSERT_EQ(CadFirst(), 0) << RecorderBoxesText();
    EXPECT_EQ(Text("CODE"), "0001");
    EXPECT_EQ(Text("NAME"), "山田");
    EXPECT_EQ(Text("GNAME"), "分類Ａ");
    EXPECT_EQ(Text("GNOTE"), "注記Ａ");
    EXPECT_EQ(Text("BIRTH"), "1990/04/01");
    EXPECT_EQ(Text("BERA"), "平成 2年 4月 1日");
    char today[DAT_TEXT_SIZE];
    DatToday(today);
    int age = DatPart(today, 1) - 1990 - (strcmp(today + 5, "04/01") < 0);
    EXPECT_EQ(Text("AGE"), std::to_string(age));
    EXPECT_EQ(Text("QTY"), "5");
    EXPECT_EQ(Entry("NAME")->textColour, 0);
    EXPECT_GE(HeardCount(SCRM_CARDFILLED), 1);

    Key(VK_F2);
    EXPECT_EQ(Text("CODE"), "0002");
    EXPECT_EQ(Text("GNAME"), ""); // no master record: nothing looked up
    EXPECT_EQ(Text("AGE"), "");
    EXPECT_EQ(Text("BERA"), "");
    EXPECT_EQ(Entry("NAME")->textColour, 2); // a '*' in the text
    Key(VK_F1);
    EXPECT_EQ(Text("CODE"), "0001");
    // A birth date typed in the era form: the Western date, its era and the age follow; Enter writes nothing.
    Type("BIRTH", "S60/1/2");
    Key(13);
    EXPECT_EQ(Text("BIRTH"), "1985/01/02");
    EXPECT_EQ(Text("BERA"), "昭和60年 1月 2日");
    EXPECT_EQ(Text("AGE"), std::to_string(DatPart(today, 1) - 1985 - (strcmp(today + 5, "01/02") < 0)));
    EXPECT_EQ(Stored(), "0001:山田:A:5,0002:佐藤*:Z:7");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(CadTest, StartCodeShowsItsRecordAndAlwaysUpdates)
{
    Person("0001", "一郎", "A", "", 1);
    Person("0002", "二郎", "B", "", 2);
    CadSetStartCode("0002");
    ASSERT_EQ(Open("PERSONCARD"), 0) << RecorderBoxesText();
    EXPECT_EQ(CadEntryMode(), 3);
    EXPECT_EQ(CadShownState(), 2);
    EXPECT_EQ(Text("CODE"), "0002");
    EXPECT_EQ(Text("GNAME"), "分類Ｂ");
    Unlock();
    Type("QTY", "20");
    Key(VK_F3);
    EXPECT_EQ(Stored(), "0001:一郎:A:1,0002:二郎:B:20") << RecorderBoxesText();
    EXPECT_EQ(CadFunctionKey(VK_F4), 0); // no new record: every record is an update here
    EXPECT_EQ(Text("CODE"), "0002");
    EXPECT_EQ(CadShownState(), 2);
    SendMessageA(Card(), SCRM_CLOSE, 0, 0);
    // The opener's condition text is the start code too.
    ASSERT_EQ(ScrOpenByName("", "CARD", "PERSONCARD", -1, -1, "0001"), 0) << RecorderBoxesText();
    EXPECT_EQ(CadEntryMode(), 3);
    EXPECT_EQ(Text("CODE"), "0001");
    EXPECT_EQ(Text("GNAME"), "分類Ａ");
    SendMessageA(Card(), SCRM_CLOSE, 0, 0);
    ASSERT_EQ(Open("PERSONCARD"), 0) << RecorderBoxesText(); // the start code was for that open only
    EXPECT_EQ(CadEntryMode(), 2);
}

TEST_P(CadTest, CardsWhoseTablesCannotOpenCloseAndNewCodesNeverWrap)
{
    for (const char *screen : {"NOTABLECARD", "BADLOOKUPCARD"}) {
        RecorderClear();
        EXPECT_EQ(Open(screen), -1) << screen;
        EXPECT_EQ(ScrSlotOfWindow(Card()), -1) << screen;
        EXPECT_FALSE(RecorderBoxes().empty()) << screen; // the layer's message
        EXPECT_TRUE(IsWindowEnabled(main)) << screen;
    }
    Person("9999", "末尾", "A", "", 1);
    RecorderClear();
    ASSERT_EQ(Open("READONLYCARD"), 0) << RecorderBoxesText();
    EXPECT_EQ(CadShownState(), 0); // no code after 9999 at four digits
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "コード“9999”の次のコードは、4桁では付けられません。");
    EXPECT_EQ(Stored(), "9999:末尾:A:1");
}

TEST_P(CadTest, NewRecordTakesTheNextCodeAndSavesWithItsLookup)
{
    Person("0041", "最後", "A", "", 1);
    ASSERT_EQ(Open("PERSONCARD"), 0) << RecorderBoxesText(); // entry mode 2 opens on a new record
    EXPECT_EQ(CadShownState(), 1);
    EXPECT_EQ(Text("CODE"), "0042");
    EXPECT_EQ(Entry("CODE")->state, CTL_DISABLED);
    Unlock();
    Type("NAME", "新人");
    Type("GRP", "B");
    Type("QTY", "12");
    Type("GNOTE", "書換");
    Key(VK_F1); // saved before moving: back to the record under the cursor
    EXPECT_EQ(Stored(), "0041:最後:A:1,0042:新人:B:12") << RecorderBoxesText();
    EXPECT_EQ(Stored("GRPS"), "A:分類Ａ:注記Ａ,B:分類Ｂ:書換"); // the look-up record written back
    EXPECT_EQ(HeardCount(SCRM_CARDSTORED), 1);
    EXPECT_EQ(Text("CODE"), "0041");

    // An update of the shown record; Esc saves and closes.
    Key(VK_F2);
    EXPECT_EQ(Text("CODE"), "0042");
    Type("NAME", "改名");
    Key(CTL_ESC_CODE);
    EXPECT_EQ(ScrSlotOfWindow(Card()), -1);
    EXPECT_EQ(Stored(), "0041:最後:A:1,0042:改名:B:12") << RecorderBoxesText();
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

TEST_P(CadTest, JoinedCardWritesBySqlText)
{
    Person("0001", "一郎", "A", "", 1);
    ASSERT_EQ(Open("JOINCARD"), 0) << RecorderBoxesText();
    EXPECT_EQ(g_cad.sqlText, 1);
    Unlock();
    ASSERT_EQ(CadFirst(), 0) << RecorderBoxesText();
    EXPECT_EQ(Text("GNAME"), "分類Ａ"); // from the join
    Type("NAME", "一'郎");
    Type("GRP", "B");
    Key(VK_F4); // saved by an update, then a new record
    EXPECT_EQ(Text("CODE"), "0002");
    Type("NAME", "二郎");
    Type("QTY", "8");
    Key(VK_F3);
    EXPECT_EQ(Stored(), "0001:一'郎:B:1,0002:二郎::8") << RecorderBoxesText();
    EXPECT_EQ(Stored("GRPS"), "A:分類Ａ:注記Ａ,B:分類Ｂ:注記Ｂ"); // the joined table is never written
    EXPECT_EQ(Text("GNAME"), "分類Ｂ");
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
    // Deleting the shown record of a joined card removes that record only.
    Unlock();
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(CadFunctionKey(VK_F7), 0) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0002:二郎::8") << RecorderBoxesText();
    EXPECT_EQ(Stored("GRPS"), "A:分類Ａ:注記Ａ,B:分類Ｂ:注記Ｂ");
    // A range input on a joined card writes the card's table.
    Person("0003", "三郎", "A", "", 3);
    g_cad.jobField = CadFieldOf("QTY");
    StrCopy(g_job.from, sizeof g_job.from, "0002");
    StrCopy(g_job.to, sizeof g_job.to, "0003");
    StrCopy(g_job.value, sizeof g_job.value, "77");
    EXPECT_EQ(CadRangeInput(), 2) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0002:二郎::77,0003:三郎:A:77") << RecorderBoxesText();
    StrCopy(g_job.to, sizeof g_job.to, "0002");
    EXPECT_EQ(CadRangeDelete(), 0) << RecorderBoxesText();
    EXPECT_EQ(Stored(), "0003:三郎:A:77") << RecorderBoxesText();
}

TEST_P(CadTest, ReadOnlyLookupIsNeverWrittenBackAndTypedCodesAreChecked)
{
    Person("0001", "一郎", "A", "", 1);
    ASSERT_EQ(Open("READONLYCARD"), 0) << RecorderBoxesText(); // entry mode 1: the code field may be typed
    Unlock();
    EXPECT_EQ(Text("CODE"), "0002");
    EXPECT_EQ(Entry("CODE")->state, CTL_ENABLED);
    FldSetFocus("CODE");
    FldSetText("/CUR", "0001");
    CtlMarkChanged();
    Key(13);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "コード番号“0001”はすでに登録されています。");
    RecorderClear();
    FldSetFocus("CODE");
    FldSetText("/CUR", "0005");
    Key(13);
    Type("NAME", "五郎");
    Type("GRP", "A");
    Type("GNAME", "書かない");
    Key(VK_F3);
    EXPECT_EQ(Stored(), "0001:一郎:A:1,0005:五郎:A:0") << RecorderBoxesText();
    EXPECT_EQ(Stored("GRPS"), "A:分類Ａ:注記Ａ,B:分類Ｂ:注記Ｂ");
    EXPECT_EQ(Text("GNAME"), "分類Ａ"); // shown from the master all the same
}

TEST_P(CadTest, RefusedSaveKeepsTheTypedValuesAndClosingDiscards)
{
    Person("0001", "一郎", "A", "", 1);
    ASSERT_EQ(Open("BROWSECARD"), 0) << RecorderBoxesText(); // browse mode opens on the first record
    EXPECT_EQ(Text("CODE"), "0001");
    Unlock();
    Type("NAME", "あいうえおかきくけこ"); // 20 bytes into a column of 12
    Key(VK_F2);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("12"), std::string::npos) << RecorderBoxesText();
    EXPECT_EQ(Text("NAME"), "あいうえおかきくけこ");
    EXPECT_EQ(Stored(), "0001:一郎:A:1");
    EXPECT_GT(CadChanged(), 0);
    // The window's close box leaves the change unwritten.
    Type("NAME", "二郎");
    SendMessageA(Card(), WM_CLOSE, 0, 0);
    EXPECT_EQ(ScrSlotOfWindow(Card()), -1);
    EXPECT_EQ(Stored(), "0001:一郎:A:1");
}

// Two desks correcting one record: a field changed elsewhere since the card showed it is never overwritten
// without a word. Left alone here, the other desk's value is kept and shown, this card's own change written
// beside it; changed here too, the save is refused with the message and the field shows the other value,
// which a save after it writes over. On the record buffer and by SQL text (a joined card).
TEST_P(CadTest, ACorrectionMadeElsewhereIsNeverLostSilently)
{
    for (const char *screen : {"BROWSECARD", "JOINCARD"}) {
        SCOPED_TRACE(screen);
        Sql("delete from PERSON");
        Person("0001", "一郎", "A", "", 1);
        ASSERT_EQ(Open(screen), 0) << RecorderBoxesText();
        Unlock();
        ASSERT_EQ(CadFirst(), 0) << RecorderBoxesText();
        ASSERT_EQ(Text("CODE"), "0001");
        Sql("update PERSON set QTY=5 where CODE='0001'"); // the other desk, after the card showed the record
        Type("NAME", "一朗");
        RecorderClear();
        Key(VK_F3);
        EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
        EXPECT_EQ(Stored(), "0001:一朗:A:5");
        EXPECT_EQ(Text("QTY"), "5");
        Sql("update PERSON set NAME='他端末' where CODE='0001'");
        Type("NAME", "この端末");
        Key(VK_F3);
        ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
        std::string codeTitle = Entry("CODE")->caption[0] ? Entry("CODE")->caption : "CODE";
        std::string nameTitle = Entry("NAME")->caption[0] ? Entry("NAME")->caption : "NAME";
        EXPECT_EQ(RecorderBoxes()[0].text, codeTitle + "“0001”の「" + nameTitle +
                                               "」は、他の端末で“他端末”に修正されています。\n入力された“この端末”"
                                               "は書き込みませんでした。");
        EXPECT_EQ(Text("NAME"), "他端末");
        EXPECT_EQ(Stored(), "0001:他端末:A:5");
        TestShootWindow(Card(), (fixture.Home() + "\\cad_elsewhere_" + std::to_string(kind()) + ".bmp").c_str());
        RecorderClear();
        Type("NAME", "この端末");
        Key(VK_F3);
        // Saved again and again at this desk alone: each save is what the card shows.
        Type("QTY", "6");
        Key(VK_F3);
        Type("QTY", "7");
        Key(VK_F3);
        EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
        EXPECT_EQ(Stored(), "0001:この端末:A:7");
        SendMessageA(Card(), SCRM_CLOSE, 0, 0);
    }
}

TEST_P(CadTest, CopyDeleteAndTheLock)
{
    Person("0001", "一郎", "A", "1980/01/02", 3);
    Person("0002", "二郎", "B", "", 4);
    ASSERT_EQ(Open("READONLYCARD"), 0) << RecorderBoxesText();
    EXPECT_EQ(CadIsLocked(), 1); // ordinary cards open locked
    EXPECT_EQ(CadFunctionKey(VK_F5), -1);
    EXPECT_EQ(CadFunctionKey(VK_F7), -1);
    Unlock();
    EXPECT_EQ(CadIsLocked(), 0);
    EXPECT_EQ(CadFirst(), 0);
    EXPECT_EQ(CadFunctionKey(VK_F5), -1); // copy needs the new-record state
    EXPECT_EQ(CadFunctionKey(VK_F4), 0);
    EXPECT_EQ(Text("CODE"), "0003");
    EXPECT_EQ(CadFunctionKey(VK_F7), -1); // nothing stored is shown
    EXPECT_EQ(CadFunctionKey(VK_F5), 0);  // copies the record shown before: 0001
    EXPECT_EQ(Text("CODE"), "0003");
    EXPECT_EQ(Text("NAME"), "一郎");
    EXPECT_EQ(Stored(), "0001:一郎:A:3,0002:二郎:B:4"); // nothing written before the save
    Key(VK_F3);
    EXPECT_EQ(Stored(), "0001:一郎:A:3,0002:二郎:B:4,0003:一郎:A:3") << RecorderBoxesText();
    const char *expected[] = {"入力画面がロックされています。", "入力画面がロックされています。",
                              "新規登録キーを押した後､複写キーを押してください。",
                              "削除するデータが画面に表示されていません。", "コード番号“0001”のデータを複写しました。"};
    ASSERT_EQ(RecorderBoxes().size(), 5u) << RecorderBoxesText();
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(RecorderBoxes()[i].text, expected[i]);

    RecorderClear();
    EXPECT_EQ(Text("CODE"), "0001");
    RecorderScriptAnswer(IDYES);
    EXPECT_EQ(CadFunctionKey(VK_F7), 0) << RecorderBoxesText();
    EXPECT_EQ(Text("CODE"), "0002"); // the next greater code
    EXPECT_EQ(Stored(), "0002:二郎:B:4,0003:一郎:A:3");
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "0001 を削除してもよろしいですか？");
}

TEST_P(CadTest, RangeJobsAndCsvOutput)
{
    Person("0001", "一郎", "A", "", 1);
    Person("0002", "二\"郎", "B", "", 2);
    Person("0003", "三郎", "A", "", 3);
    Person("0004", "四郎", "B", "", 4);
    ASSERT_EQ(Open("BROWSECARD"), 0) << RecorderBoxesText();
    Unlock();
    // F8 opens the job window for job 207, which goes to the code or the next greater one.
    Key(VK_F8);
    EXPECT_EQ(JobIsOpen(), 1) << RecorderBoxesText();
    StrCopy(g_job.code, sizeof g_job.code, "0003");
    SendMessageA(Card(), SCRM_JOBRUN, JOB_CODESEARCH, 0);
    EXPECT_EQ(Text("CODE"), "0003");
    EXPECT_EQ(JobIsOpen(), 0);
    ASSERT_EQ(CadCodeRange(), 0); // as the job commands do: the shown code remembered
    EXPECT_STREQ(g_job.from, "0001");
    EXPECT_STREQ(g_job.to, "0004");
    // Job 205 writes the value into the field focused when the job window opened.
    g_cad.jobField = CadFieldOf("QTY");
    StrCopy(g_job.from, sizeof g_job.from, "0002");
    StrCopy(g_job.to, sizeof g_job.to, "0003");
    StrCopy(g_job.value, sizeof g_job.value, "99");
    RecorderScriptAnswer(IDYES);
    SendMessageA(Card(), SCRM_JOBRUN, JOB_RANGEIN, 0);
    EXPECT_EQ(Stored(), "0001:一郎:A:1,0002:二\"郎:B:99,0003:三郎:A:99,0004:四郎:B:4") << RecorderBoxesText();
    // Job 202: the heading line and text values without quotes (DQPUT 0), a quote in a value kept readable.
    StrCopy(g_job.from, sizeof g_job.from, "0001");
    StrCopy(g_job.to, sizeof g_job.to, "0002");
    StrCopy(g_job.file, sizeof g_job.file, "OUT.CSV");
    g_job.titles = 1;
    g_job.quotes = 0;
    RecorderScriptAnswer(IDYES);
    SendMessageA(Card(), SCRM_JOBRUN, JOB_CSVOUT, 0);
    EXPECT_EQ(TestReadFile(folder + "\\OUT.CSV"), "\"CODE\",\"NAME\",\"GRP\",\"BIRTH\",\"QTY\"\r\n"
                                                  "0001,一郎,A,,1\r\n"
                                                  "0002,\"二\"\"郎\",B,,99\r\n")
        << RecorderBoxesText();
    EXPECT_EQ(Text("CODE"), "0003"); // the card shows its code again
    std::string done = "OUT.CSV”に、2件のデータを出力しました。";
    std::string last = RecorderBoxes().back().text;
    EXPECT_EQ(last.substr(last.size() - std::min(last.size(), done.size())), done) << RecorderBoxesText();
    // A spreadsheet program that cannot start says so, in place of the count.
    RecorderClear();
    LstSetSpreadsheet((folder + "\\NOPROG.EXE").c_str());
    RecorderScriptAnswer(IDYES);
    RecorderScriptAnswer(IDYES);
    SendMessageA(Card(), SCRM_JOBRUN, JOB_CSVOUT, 0);
    LstSetSpreadsheet("");
    ASSERT_FALSE(RecorderBoxes().empty());
    EXPECT_NE(RecorderBoxes().back().text.find("NOPROG.EXE\" \""), std::string::npos) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes().back().text.find("を起動できません。"), std::string::npos) << RecorderBoxesText();
    RecorderClear();
    StrCopy(g_job.file, sizeof g_job.file, "OUT.DOC");
    SendMessageA(Card(), SCRM_JOBRUN, JOB_CSVOUT, 0);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_EQ(RecorderBoxes()[0].text, "出力するファイルの拡張子は、“CSV”または“TXT”にしてください。（OUT.DOC）");
    // Job 204 through the job window: opened on the whole table, closed once the job ran.
    RecorderClear();
    SendMessageA(Card(), SCRM_FKEYCMD, JOB_RANGEDEL, 0);
    EXPECT_EQ(JobIsOpen(), 1) << RecorderBoxesText();
    EXPECT_STREQ(g_job.from, "0001");
    EXPECT_STREQ(g_job.to, "0004");
    StrCopy(g_job.from, sizeof g_job.from, "0004");
    StrCopy(g_job.to, sizeof g_job.to, "0003");
    EXPECT_EQ(CadRangeDelete(), -1);
    EXPECT_EQ(RecorderBoxes().back().text, "コード番号の設定が間違っています。");
    StrCopy(g_job.from, sizeof g_job.from, "0002");
    StrCopy(g_job.to, sizeof g_job.to, "0003");
    RecorderScriptAnswer(IDYES);
    SendMessageA(Card(), SCRM_JOBRUN, JOB_RANGEDEL, 0);
    EXPECT_EQ(Stored(), "0001:一郎:A:1,0004:四郎:B:4") << RecorderBoxesText();
    EXPECT_EQ(JobIsOpen(), 0);
    EXPECT_EQ(Text("CODE"), "0004");
}

TEST_P(CadTest, PrintSettingsGetTheTableOrTheShownRecord)
{
    Person("0001", "一郎", "A", "", 1);
    Person("0002", "二郎", "B", "", 2);
    Person("0003", "三郎", "A", "", 3);
    ASSERT_EQ(Open("BROWSECARD"), 0) << RecorderBoxesText();
    Key(VK_F2);
    SendMessageA(Card(), SCRM_FKEYCMD, 213, 0);
    EXPECT_STREQ(g_prn.sno, "0002");
    EXPECT_STREQ(g_prn.eno, "0002");
    EXPECT_FALSE(IsWindowEnabled(Card()));
    SendMessageA(ScrWindow(SCRW_PRN), SCRM_CLOSE, 0, 0); // the settings window tells the card it closed
    EXPECT_TRUE(IsWindowEnabled(Card()));
    EXPECT_EQ(Text("CODE"), "0002");
    for (int job : {211, 212}) {
        SendMessageA(Card(), SCRM_FKEYCMD, job, 0);
        EXPECT_STREQ(g_prn.sno, "0001") << job;
        EXPECT_STREQ(g_prn.eno, "0003") << job;
        SendMessageA(ScrWindow(SCRW_PRN), SCRM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindowEnabled(Card())) << job;
    }
    // The settings' range prints a card a page.
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    OutSetPrinterSource(OUT_PRINTER_GIVEN, emf, nullptr);
    g_outDocCalls = {};
    StrCopy(g_prn.sno, sizeof g_prn.sno, "0002");
    StrCopy(g_prn.eno, sizeof g_prn.eno, "0003");
    SendMessageA(Card(), SCRM_PRINT, 1, 0);
    EXPECT_EQ(g_outDocCalls.startDoc, 1);
    EXPECT_EQ(g_outDocCalls.startPage, 2); // every page started and ended
    EXPECT_EQ(g_outDocCalls.endPage, 2);
    EXPECT_EQ(g_outDocCalls.endDoc, 1);
    OutSetPrinterSource(OUT_PRINTER_DEFAULT, nullptr, nullptr);
    DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    // A card opened only to print starts its form print and closes with the settings window.
    SendMessageA(Card(), SCRM_CLOSE, 0, 0);
    ASSERT_EQ(ScrOpenByName("", "CARD", "BROWSECARD", -1, SCR_OPEN_CARD_PRINT, ""), 0) << RecorderBoxesText();
    EXPECT_GE(ScrSlotOfWindow(ScrWindow(SCRW_PRN)), 0);
    EXPECT_STREQ(g_prn.sno, "0001");
    EXPECT_STREQ(g_prn.eno, "0003");
    SendMessageA(ScrWindow(SCRW_PRN), SCRM_CLOSE, 0, 0);
    EXPECT_EQ(ScrSlotOfWindow(Card()), -1);
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

// A 24-bit BMP of w x h pixels of one colour.
static std::string Bitmap(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    int stride = (3 * w + 3) & ~3;
    std::string bytes(54 + stride * h, '\0');
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; i++)
            bytes[at + i] = (char)((v >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, (int)bytes.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    bytes[26] = 1, bytes[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bytes[54 + y * stride + 3 * x] = (char)b;
            bytes[54 + y * stride + 3 * x + 1] = (char)g;
            bytes[54 + y * stride + 3 * x + 2] = (char)r;
        }
    return bytes;
}

TEST_P(CadTest, OcrCardShowsFieldPicturesAndRefusesUnsafeCodes)
{
    Person("0001", "山田", "A", "", 1);
    Person("..\\x", "外", "A", "", 2);
    ASSERT_TRUE(TestWriteFile(folder + "\\0001_NAME.BMP", Bitmap(60, 24, 200, 30, 30)));
    ASSERT_TRUE(TestWriteFile(folder + "\\0001_GRP.BMP", Bitmap(40, 20, 30, 160, 30)));
    ASSERT_TRUE(TestWriteFile(folder + "\\0001_GNAME.BMP", "not a bitmap"));
    ShtCardImages saved = ShtCardImageSettings();
    int dpi = ShtScanDpi();
    ShtSetCardImagesShown(1);
    ShtSetCardImageFolder(folder.c_str());
    ShtSetScanDpi(200);
    ASSERT_EQ(Open("OCRCARD", '\\'), 0) << RecorderBoxesText();
    EXPECT_EQ(CadIsLocked(), 0); // OCR cards open unlocked
    ASSERT_EQ(CadFirst(), 0);
    EXPECT_EQ(Text("CODE"), "..\\x"); // codes sort the dots first
    ASSERT_EQ(RecorderBoxes().size(), 1u) << RecorderBoxesText();
    EXPECT_NE(RecorderBoxes()[0].text.find("..\\x"), std::string::npos);
    EXPECT_EQ(Entry("NAME")->snippetImage, 0u);
    Key(VK_F2);
    EXPECT_EQ(Text("CODE"), "0001");
    EXPECT_NE(Entry("NAME")->snippetImage, 0u);
    EXPECT_EQ(Entry("NAME")->snippetSide, 2);
    EXPECT_NE(Entry("GRP")->snippetImage, 0u);
    EXPECT_EQ(Entry("GNAME")->snippetImage, 0u); // a corrupt picture shows none
    EXPECT_EQ(Text("GNAME"), "分類Ａ");
    ShowWindow(Card(), SW_SHOW);
    RedrawWindow(Card(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TestShootWindow(Card(), (fixture.Home() + "\\cad_ocr_" + std::to_string(kind()) + ".bmp").c_str());
    SendMessageA(Card(), SCRM_CLOSE, 0, 0);
    ShtSetCardImages(saved);
    ShtSetScanDpi(dpi);
}

TEST_P(CadTest, OcrCardKeepsItsEnlargedSizeInItsScreenRow)
{
    Person("0001", "山田", "A", "", 1);
    ASSERT_EQ(Open("OCRCARD", '['), 0) << RecorderBoxesText();
    ScrSlot s = *ScrSlotAt(g_cad.slot);
    RECT before;
    GetWindowRect(Card(), &before);
    for (int command : {156, 156, 158})
        Key(command);
    RECT after;
    GetWindowRect(Card(), &after);
    EXPECT_EQ((after.right - after.left) - (before.right - before.left), 2 * s.charWidth);
    EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), s.rowPitch);
    SendMessageA(Card(), SCRM_CLOSE, 0, 0);
    // The row holds the window's size as the screen gives it (70 x 16 in the fixture), frame and caption
    // included, so that the card opens as large as it was closed.
    int h = db_open(fixture.Path().c_str(), "CARD", "S_SCREEN", DB_KIND_JET, "FSCRTBL3.SPC", "SCRTBL", "");
    ASSERT_GT(h, 0) << RecorderBoxesText();
    ASSERT_EQ(db_search(h, "C14", "SCRCODE"), 0);
    EXPECT_STREQ(db_getstr(h, "SCRPOS"), "左上");
    EXPECT_EQ(db_getint(h, "SCRWID"), 72);
    EXPECT_EQ(db_getint(h, "SCRHIG"), 17);
    db_close(h);
    for (int again = 0; again < 2; again++) {
        ASSERT_EQ(Open("OCRCARD", '['), 0) << RecorderBoxesText();
        RECT reopened;
        GetWindowRect(Card(), &reopened);
        EXPECT_EQ(reopened.right - reopened.left, after.right - after.left) << again;
        EXPECT_EQ(reopened.bottom - reopened.top, after.bottom - after.top) << again;
        SendMessageA(Card(), SCRM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(RecorderBoxes().empty()) << RecorderBoxesText();
}

INSTANTIATE_TEST_SUITE_P(Kinds, CadTest, testing::Values(DB_KIND_JET, DB_KIND_ANYWHERE, DB_KIND_SERVER),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == DB_KIND_SERVER     ? "Server"
                                                : info.param == DB_KIND_ANYWHERE ? "Anywhere"
                                                                                 : "File");
                         });
