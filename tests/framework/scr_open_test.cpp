// Opening screens by name from a screen database built from text (data/screens/SCRTEST.sql), with the
// real framework windows under X.
#include "common/sys_limits.h"
#include "entry/records/cad.h"
#include "entry/records/lst.h"
#include "entry/list/lst_wnd.h"
#include "entry/menus/sup.h"
#include "framework/controls/ctl.h"
#include "db/db.h"
#include "framework/screen/fkey.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_def.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_window.h"
#include "ocr/windows/ocr_classes.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

static std::vector<std::pair<UINT, WPARAM>> s_heard;
static void (*s_onBuild)(WPARAM key); // what the main window does with SCRM_BUILD
static LRESULT CALLBACK OpenMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= SCRM_COMMAND && message <= SCRM_PRINTREQ)
        s_heard.push_back({message, wparam});
    if (message == SCRM_BUILD && s_onBuild)
        s_onBuild(wparam);
    return DefWindowProcA(window, message, wparam, lparam);
}

static bool Heard(UINT message, WPARAM wparam)
{
    for (auto &h : s_heard)
        if (h.first == message && h.second == wparam)
            return true;
    return false;
}

// The control of the slot's run with that name.
static const CtlEntry *Ctl(int slot, const char *name) { return CtlAt(CtlIndexInSlot(slot, name)); }

// The entry of the open that is not closed into a run yet (forms), by name.
static const CtlEntry *OpenCtl(const char *name)
{
    for (int i = CtlTotal() - CtlOpenCount(); i < CtlTotal(); i++)
        if (strcmp(CtlAt(i)->name, name) == 0)
            return CtlAt(i);
    return nullptr;
}

class ScrOpenTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(fixture.Open("scr_open_run", SCREEN_DIR, {"SCRTEST.mdb", "FSCRTBL3.SPC"}), "");
        const std::string &folder = fixture.Path();
        ASSERT_TRUE(TestWriteListTable(folder));
        main = TestMainWindow("ScrOpenTestMain", OpenMainProc);
        s_heard.clear();
        OcrRegister(); // the windows and reaches of the subsystems above the framework
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str()); // the lists' table DATA lives beside the screens
        FkeySetKeyboardKeys(12);
    }
    void TearDown() override
    {
        s_onBuild = nullptr;
        FkeySetKeyboardKeys(0);
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
    }
    int Open(const char *screen, int mode = -1) { return ScrOpenByName("", "SCRTEST", screen, -1, mode, ""); }
    std::string Boxes()
    {
        std::string all;
        for (auto &b : RecorderBoxes())
            all += b.caption + "|" + b.text + "\n";
        return all;
    }
};

TEST_F(ScrOpenTest, FirstMenuIsBuiltIntoTheHiddenMainWindow)
{
    ASSERT_EQ(Open("MENU1"), 0) << Boxes();
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
    ScrSlot *s = ScrSlotAt(0);
    EXPECT_EQ(s->window, main);
    EXPECT_EQ(s->kind, SCR_KIND_MENU);
    EXPECT_EQ(s->callerKey, 10);
    EXPECT_EQ(s->inputMode, 2); // menus are button screens
    EXPECT_STREQ(s->screenCode, "M01");
    EXPECT_TRUE(Heard(SCRM_BUILD, 10));
    EXPECT_TRUE(Heard(SCRM_SHOWN, 10));
    const CtlEntry *b1 = Ctl(0, "BTN1"), *b2 = Ctl(0, "BTN2");
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->type, 'B');
    EXPECT_EQ(b1->edit, 'S');
    EXPECT_EQ(b1->returnCode, 1);
    EXPECT_EQ(b2->returnCode, 100);
    EXPECT_EQ(b2->keyButton, 0); // on menus even code 100 is an ordinary button
    // Character width 8 on menus, pitch 25, top margin 8.
    EXPECT_EQ(b1->x, 2 * 8 + 1);
    EXPECT_EQ(b1->y, 2 * 25 + 8);
    EXPECT_EQ(b1->width, (8 + 2) * 8 - 2);
    EXPECT_EQ(Ctl(0, "DBG"), nullptr);    // a popup with decimals -1 is left out outside DEBUG
    EXPECT_EQ(Ctl(0, "FKEY00"), nullptr); // menus have no key bar
    EXPECT_NE(Ctl(0, "CBBOX"), nullptr);
    EXPECT_EQ(CtlTotal(), s->controlCount);
    EXPECT_NE(s->editBox, nullptr);
}

TEST_F(ScrOpenTest, FormBuildsArraysAndPlacesFieldsWithoutAPosition)
{
    ASSERT_EQ(Open("FORM1"), 0) << Boxes();
    EXPECT_EQ(ScrSlotAt(0)->state, SCR_SLOT_FREE); // forms place no window
    const int columns[5] = {10, 16, 22, 28, 34};
    for (int k = 1; k <= 5; k++) {
        char name[8];
        snprintf(name, sizeof name, "AMT%02d", k);
        const CtlEntry *e = OpenCtl(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->column, columns[k - 1]) << name;
        EXPECT_EQ(e->row, 3) << name;
        EXPECT_EQ(e->kind, k == 1 ? 1 : 5) << name; // only the first shows the title
        EXPECT_EQ(e->arrayCount, k == 1 ? 5 : -1) << name;
        EXPECT_EQ(e->type, 'N') << name;
    }
    EXPECT_EQ(OpenCtl("AMT01")->fieldCode, '?'); // the first field is the key field
    ASSERT_TRUE(OpenCtl("NOPOS1") && OpenCtl("NOPOS2"));
    EXPECT_EQ(OpenCtl("NOPOS1")->column, 10);
    EXPECT_EQ(OpenCtl("NOPOS1")->row, 6);
    EXPECT_EQ(OpenCtl("NOPOS2")->row, 8);
    EXPECT_NE(OpenCtl("QTY04"), nullptr);
    EXPECT_EQ(OpenCtl("FKEY00"), nullptr); // a form whose row has no key digits gets no bar
}

TEST_F(ScrOpenTest, SingleRecordScreenDecodesItsRows)
{
    ASSERT_EQ(Open("SUP1"), 0) << Boxes();
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_SUP));
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(IsWindowVisible(ScrWindow(SCRW_SUP)));
    EXPECT_STREQ(FldMarkedField(), "CODE");
    EXPECT_STREQ(SupKeyField(), "CODE");
    const CtlEntry *code = Ctl(slot, "CODE"), *name = Ctl(slot, "NAME"), *kind = Ctl(slot, "KIND");
    ASSERT_TRUE(code && name && kind);
    EXPECT_EQ(code->type, 'N');
    EXPECT_EQ(code->edit, 'Z');
    EXPECT_EQ(code->digits, 5); // FLDRMSU 0 takes FLDSMSU
    EXPECT_EQ(code->backColour, 13);
    EXPECT_EQ(code->textColour, 1);
    EXPECT_EQ(code->maxValue, 99999);
    EXPECT_STREQ(code->maxText, "99999");
    EXPECT_STREQ(name->join, "MASTER.NAME"); // a '$' candidate text is a look-up
    EXPECT_STREQ(name->list, "");
    EXPECT_EQ(name->digits, 40);
    EXPECT_EQ(kind->type, 'X'); // unknown type and edit words take the defaults
    EXPECT_EQ(kind->edit, 'L');
    EXPECT_EQ(kind->backColour, 255);
    // Character size 0: 7 outside menus; pitch 3 x 7 - 1 + 2; entry screens have a top margin of 8.
    EXPECT_EQ(code->x, 10 * 7 + 1);
    EXPECT_EQ(code->y, 2 * 22 + 8);
    EXPECT_EQ(code->width, (5 + 2) * 7 - 2);
    EXPECT_EQ(code->height, 20);
    // The default digits "2111111111122000": Esc, F11 (a field has candidates) and F12 enabled.
    EXPECT_STREQ(ScrSlotAt(slot)->fkeys, "2111111111122000");
    for (int p = 0; p <= 12; p++) {
        char key[8];
        snprintf(key, sizeof key, "FKEY%02d", p);
        const CtlEntry *e = Ctl(slot, key);
        ASSERT_TRUE(e) << key;
        // F10, which does nothing, is not shown as a blank button.
        EXPECT_EQ(e->state, (p == 0 || p == 11 || p == 12) ? 0 : p == 10 ? CTL_HIDDEN : 1) << key;
    }
    EXPECT_EQ(SupKeyTable[0], 123);
}

TEST_F(ScrOpenTest, ListScreenIsBoundWithColumnsAndArrayBlock)
{
    ASSERT_EQ(Open("LIST1"), 0) << Boxes();
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_LST));
    ASSERT_GE(slot, 0) << Boxes();
    EXPECT_STREQ(LstGetBinding().table, "DATA");
    EXPECT_STREQ(LstGetBinding().database, "DATADB");
    EXPECT_EQ(LstColumnCount(), 12); // CODE and AMT01-AMT11
    EXPECT_STREQ(LstColumnAt(1)->name, "AMT01");
    EXPECT_STREQ(LstColumnAt(11)->name, "AMT11");
    EXPECT_STREQ(LstVisibleAt(3)->name, "AMT03");
    EXPECT_EQ(LstVisibleAt(4)->displayWidth, 0); // AMT04 on are data columns only
    int first, count, shown;
    LstGetScrollColumns(&first, &count, &shown);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(LstRows(), 8);
    EXPECT_NE(Ctl(slot, "HDR"), nullptr); // header fields are controls of the list
    EXPECT_NE(Ctl(slot, "FKEY12"), nullptr);
    EXPECT_TRUE(Heard(SCRM_FKEYBAR, 40));
}

TEST_F(ScrOpenTest, WideListGetsFewerRowsWithinTheControlTable)
{
    ASSERT_EQ(Open("WIDE"), 0) << Boxes();
    EXPECT_EQ(LstColumnCount(), 100);
    EXPECT_EQ(LstRows(), 19);
    EXPECT_LE(CtlTotal(), SCR_CONTROLS);
}

TEST_F(ScrOpenTest, BadRequestsShowTheirMessageAndChangeNothing)
{
    ASSERT_EQ(Open("MENU1"), 0);
    int total = CtlTotal();
    struct {
        const char *database, *screen;
        int mode;
        const char *text;
    } cases[] = {
        {"SCRTEST", "NOSUCH", -1, "“SCRTEST”にスクリーン定義情報“NOSUCH”がありません。"},
        {"SCRTEST", "A'B", -1, "“SCRTEST”にスクリーン定義情報“A'B”がありません。"},
        {"SCRTEST", "Z9", -2, "“SCRTEST”にスクリーン定義情報“Z9”がありません。"},
        {"", "MENU1", -1, "スクリーン定義ファイル名が設定されていません。(MENU1)"},
        {"NOSUCHDB", "MENU1", -1, "スクリーン定義ファイル“S_SCREEN”をオープンできません。"},
    };
    for (auto &c : cases) {
        RecorderClear();
        EXPECT_EQ(ScrOpenByName("", c.database, c.screen, -1, c.mode, ""), -1) << c.screen;
        ASSERT_EQ(RecorderBoxes().size(), 1u) << Boxes();
        EXPECT_EQ(RecorderBoxes()[0].text, c.text);
        EXPECT_EQ(CtlTotal(), total) << c.screen;
        EXPECT_EQ(ScrSlotAt(1)->state, SCR_SLOT_FREE) << c.screen;
        EXPECT_STREQ(ScrSlotAt(1)->screenName, "") << c.screen;
    }
    EXPECT_EQ(GetFileAttributesA("NOSUCHDB.mdb"), INVALID_FILE_ATTRIBUTES); // a missing database is not made
}

TEST_F(ScrOpenTest, ScreenCodeWithAQuoteFindsItsFields)
{
    ASSERT_EQ(Open("QUOTE"), 0) << Boxes();
    EXPECT_NE(OpenCtl("ONLY"), nullptr);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrOpenTest, FullControlTableRefusesTheOpen)
{
    ASSERT_EQ(Open("WIDE"), 0) << Boxes();
    int total = CtlTotal();
    int slot = ScrFreeSlot();
    RecorderClear();
    EXPECT_EQ(Open("BIGSUP"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 2u) << Boxes();
    EXPECT_EQ(RecorderBoxes()[0].caption, "Control");
    EXPECT_EQ(RecorderBoxes()[0].text, "入力項目(コントロール)の最大数 (2100) を越えました。");
    EXPECT_EQ(RecorderBoxes()[1].text.substr(RecorderBoxes()[1].text.size() - 18), "を作成できません。");
    EXPECT_EQ(CtlTotal(), total);
    EXPECT_EQ(ScrSlotAt(slot)->state, SCR_SLOT_FREE);
    EXPECT_FALSE(IsWindowVisible(ScrWindow(SCRW_SUP)));
}

TEST_F(ScrOpenTest, ClosingAScreenGivesItsRunBackAndMovesTheLaterOnes)
{
    ASSERT_EQ(Open("SUP1"), 0) << Boxes();
    ASSERT_EQ(Open("LIST1"), 0) << Boxes();
    int sup = ScrSlotOfWindow(ScrWindow(SCRW_SUP)), lst = ScrSlotOfWindow(ScrWindow(SCRW_LST));
    int listCount = ScrSlotAt(lst)->controlCount;
    ScrClose(sup);
    EXPECT_EQ(ScrSlotAt(lst)->firstControl, 0);
    EXPECT_EQ(CtlTotal(), listCount);
    ASSERT_NE(Ctl(lst, "HDR"), nullptr);
    EXPECT_EQ(CtlIndexInSlot(lst, "CBBOX"), ScrSlotAt(lst)->cbbox);
    ASSERT_EQ(Open("SUP1"), 0) << Boxes(); // the single-record window can be opened again
    EXPECT_EQ(ScrSlotAt(ScrSlotOfWindow(ScrWindow(SCRW_SUP)))->firstControl, listCount);
}

TEST_F(ScrOpenTest, ListTablesFromSpecFilesAndVMarks)
{
    ASSERT_EQ(Open("SPECLIST"), 0) << Boxes();
    EXPECT_STREQ(LstGetBinding().specFile, "ITEMS.SPC");
    EXPECT_STREQ(LstGetBinding().table, "");
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_LST));
    ASSERT_GE(slot, 0);
    ScrSlot *s = ScrSlotAt(slot);
    EXPECT_EQ(s->listSubKind, 1);
    // Only Esc, F12 and the CSV output button that digit 14 asks for.
    EXPECT_NE(Ctl(slot, "FKEY00"), nullptr);
    EXPECT_EQ(Ctl(slot, "FKEY01"), nullptr);
    EXPECT_NE(Ctl(slot, "FKEY12"), nullptr);
    EXPECT_NE(Ctl(slot, "CSVOPUT"), nullptr);
    ScrClose(slot);

    // A height of -1 with a pitch of 0 in the row: as many rows as the client area holds at the computed pitch.
    ASSERT_EQ(Open("VLIST"), 0) << Boxes();
    s = ScrSlotAt(ScrSlotOfWindow(ScrWindow(SCRW_LST)));
    EXPECT_STREQ(LstGetBinding().table, "DATA");
    EXPECT_EQ(LstVFlag, 1);
    EXPECT_EQ(s->listSubKind, 4);
    EXPECT_EQ(s->listCFlag, 1);
    EXPECT_EQ(s->rowPitch, 22);
    EXPECT_EQ(s->screenRows, ScrClientHeight() / 22);
    EXPECT_STREQ(s->fkeys, "2222222222122000");
}

TEST_F(ScrOpenTest, ByCodeTheScreenIsBuiltAsAForm)
{
    ASSERT_EQ(Open("M01", -2), 0) << Boxes();
    EXPECT_EQ(ScrSlotAt(0)->state, SCR_SLOT_FREE);
    EXPECT_EQ(ScrSlotAt(0)->kind, SCR_KIND_FORM);
    ASSERT_NE(OpenCtl("BTN2"), nullptr);
    EXPECT_EQ(OpenCtl("BTN2")->keyButton, 1); // outside menus code 100 is a key button
}

TEST_F(ScrOpenTest, CardKeepsItsKeyFieldMenuAndKeys)
{
    ASSERT_EQ(Open("CARD1"), 0) << Boxes();
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_CAD));
    ASSERT_GE(slot, 0);
    EXPECT_STREQ(CadKeyFieldName(), "CODE");
    EXPECT_EQ(Ctl(slot, "CODE")->fieldCode, 'K');
    ASSERT_NE(Ctl(slot, "FKEY09"), nullptr);
    EXPECT_STREQ(Ctl(slot, "FKEY09")->list, "ラベル(212)"); // the FKEY09 row's menu
    EXPECT_EQ(Ctl(slot, "FKEY06")->state, 1);               // "2222211222122000": F5 and F6 disabled
    EXPECT_EQ(CadFieldCount(), 2);
    EXPECT_EQ(CadKeyTable[0], 112);
    EXPECT_TRUE(Heard(SCRM_FKEYBAR, 50));
}

TEST_F(ScrOpenTest, ListsThatCannotBeBuiltAreNotOpened)
{
    struct {
        const char *screen, *first;
    } cases[] = {{"EMPTYLIST", "スクリーンフィールドは定義されていません。"},
                 {"BADARRAY", "AMTの[配列数] にレコードの配列数を設定してください。"}};
    for (auto &c : cases) {
        RecorderClear();
        EXPECT_EQ(Open(c.screen), -1) << c.screen;
        ASSERT_EQ(RecorderBoxes().size(), 2u) << Boxes();
        EXPECT_EQ(RecorderBoxes()[0].text, c.first);
        EXPECT_EQ(RecorderBoxes()[1].text, std::string("スクリーン") + c.screen + "はオープンできません。");
        EXPECT_EQ(CtlTotal(), 0);
        EXPECT_EQ(ScrSlotAt(0)->state, SCR_SLOT_FREE);
        EXPECT_FALSE(IsWindowVisible(ScrWindow(SCRW_LST)));
        EXPECT_STREQ(LstGetBinding().table, "");
    }
}

TEST_F(ScrOpenTest, RelvanHasNoCardScreens)
{
    ScrSetRelvan(true);
    RecorderClear();
    EXPECT_EQ(Open("CARD1"), -1);
    ScrSetRelvan(false);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << Boxes();
    EXPECT_EQ(RecorderBoxes()[0].text, "カード形式プログラムは、リンクされていません。");
    EXPECT_EQ(CtlTotal(), 0);
    EXPECT_EQ(ScrSlotAt(0)->state, SCR_SLOT_FREE);
}

// The sixteen SCRFKEY columns of a screen's row as they are stored now.
static std::string StoredDigits(const char *screen)
{
    int h = db_open(ScrProgramFolder(), "SCRTEST", "S_SCREEN", DB_KIND_JET, "FSCRTBL3.SPC", "SCRTBL", "");
    if (h < 0 || db_search(h, screen, "SCRNAME") != 0)
        return "<no row>";
    std::string digits;
    for (int i = 0; i < SCR_FKEYS; i++)
        digits += (char)db_getchrn(h, "SCRFKEY", i);
    db_close(h);
    return digits;
}

TEST_F(ScrOpenTest, KeyPatternsAreWrittenBackIntoTheRow)
{
    ASSERT_EQ(Open("MENU1"), 0) << Boxes();
    EXPECT_EQ(StoredDigits("MENU1"), std::string(16, ' ')); // a menu blanks its columns
    ASSERT_EQ(Open("SUP1"), 0) << Boxes();
    EXPECT_EQ(StoredDigits("SUP1"), "2111111111122000"); // the defaults, stored for the next open
    ASSERT_EQ(Open("NARROW"), 0) << Boxes();
    // Sideways scrolling disables F1-F4, F6 and F8; no candidate field disables F11.
    EXPECT_EQ(StoredDigits("NARROW"), "2111121212112000");
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_LST));
    EXPECT_EQ(Ctl(slot, "FKEY01")->state, 1);
    EXPECT_EQ(Ctl(slot, "FKEY05")->state, 0);
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrOpenTest, MainWindowRenamesFieldsBeforeTheBuild)
{
    s_onBuild = [](WPARAM key) {
        if (key != 20)
            return;
        FldAddRename("FIRST", "NOPOS1");
        FldAddRename("SECOND", "FIRST"); // pairs apply in order, so renames chain
        EXPECT_EQ(FldRenameByPrefix("NOPOS2", "MOVED"), 0);
        EXPECT_EQ(FldRenameByPrefix("ABSENT", "X"), -1);
    };
    ASSERT_EQ(Open("FORM1"), 0) << Boxes();
    EXPECT_NE(OpenCtl("SECOND"), nullptr);
    EXPECT_NE(OpenCtl("MOVED"), nullptr);
    EXPECT_EQ(OpenCtl("NOPOS1"), nullptr);
    EXPECT_EQ(OpenCtl("NOPOS2"), nullptr);
    // The rename table is emptied by the next open; the renamed row stays renamed.
    s_onBuild = nullptr;
    ASSERT_EQ(Open("FORM1"), 0) << Boxes();
    EXPECT_NE(OpenCtl("NOPOS1"), nullptr);
    EXPECT_NE(OpenCtl("MOVED"), nullptr);
}

TEST_F(ScrOpenTest, MovedControlsKeepTheirPlaceInTheirRow)
{
    ASSERT_EQ(Open("SUP1"), 0) << Boxes();
    int slot = ScrSlotOfWindow(ScrWindow(SCRW_SUP));
    int index = CtlIndexInSlot(slot, "CODE");
    ASSERT_GE(index, 0);
    CtlAt(index)->column = 12;
    CtlAt(index)->xOffset = 3;
    int h = db_open(ScrProgramFolder(), "SCRTEST", "S_FIELD", DB_KIND_JET, "FSCRTBL3.SPC", "FLDTBL", "");
    ASSERT_GT(h, 0) << Boxes();
    EXPECT_EQ(FldSavePos(h, slot, index), 0);
    db_close(h);
    ScrClose(slot);
    ASSERT_EQ(Open("SUP1"), 0) << Boxes();
    slot = ScrSlotOfWindow(ScrWindow(SCRW_SUP));
    EXPECT_EQ(Ctl(slot, "CODE")->column, 12);
    EXPECT_EQ(Ctl(slot, "CODE")->x, 12 * 7 + 3);
    EXPECT_EQ(Ctl(slot, "NAME")->column, 10); // only its own row changed
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
}

TEST_F(ScrOpenTest, RebuildReplacesTheActiveScreensControls)
{
    ASSERT_EQ(Open("MENU1"), 0) << Boxes();
    int count = ScrSlotAt(0)->controlCount;
    SetForegroundWindow(main);
    SetActiveWindow(main);
    ASSERT_EQ(ScrActiveSlot(), 0);
    ASSERT_EQ(Open("MENU1", -6), 0) << Boxes();
    EXPECT_EQ(ScrSlotAt(0)->firstControl, 0);
    // The same controls, and the layout-edit controls a rebuild always adds (RULER, LTYPE1-LTYPE4).
    EXPECT_EQ(ScrSlotAt(0)->controlCount, count + 5);
    EXPECT_EQ(CtlTotal(), count + 5);
    EXPECT_NE(Ctl(0, "BTN1"), nullptr);
    EXPECT_NE(Ctl(0, "RULER"), nullptr);
    EXPECT_NE(ScrSlotAt(0)->editBox, nullptr);
    EXPECT_EQ(ScrSlotAt(0)->window, main);
}

TEST_F(ScrOpenTest, AWindowThatShowsAScreenRefusesASecondOne)
{
    ASSERT_EQ(Open("LIST1"), 0) << Boxes();
    int total = CtlTotal(), columns = LstColumnCount();
    RecorderClear();
    EXPECT_EQ(Open("VLIST"), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u) << Boxes();
    EXPECT_EQ(RecorderBoxes()[0].caption, "Control");
    EXPECT_EQ(RecorderBoxes()[0].text, "ウインドウはオープン済みです。(1)");
    EXPECT_EQ(CtlTotal(), total);
    EXPECT_EQ(LstColumnCount(), columns); // the open list keeps its columns and binding
    EXPECT_STREQ(LstGetBinding().table, "DATA");
    EXPECT_EQ(ScrSlotAt(1)->state, SCR_SLOT_FREE);
}

// Sizes past what a screen can show, read from a damaged screen database, are taken as the largest it shows:
// the screen opens and paints with fonts of ordinary size.
TEST_F(ScrOpenTest, HugeSizesInTheDefinitionAreKeptWithinTheScreen)
{
    int h = db_open(".", "SCRTEST", "S_SCREEN", DB_KIND_JET, "FSCRTBL3", "SCRTBL", "");
    ASSERT_GT(h, 0);
    EXPECT_EQ(db_exec(h, "update S_SCREEN set SCRCSIZ=32767, SCRLPCH=-32767 where SCRCODE='S01'"), 0);
    EXPECT_EQ(db_exec(h, "update S_FIELD set FLDCSIZ=32767, FLDX=2000000000, FLDHIG=-2000000000 "
                         "where SCRCODE='S01'"),
              0);
    db_close(h);
    ASSERT_EQ(Open("SUP1"), 0) << Boxes();
    int slot = ScrCurrentSlot();
    const ScrSlot &s = *ScrSlotAt(slot);
    EXPECT_EQ(s.charWidth, SCR_CHARSIZE_MAX);
    EXPECT_GT(s.rowPitch, 0);
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++) {
        const CtlEntry &e = *CtlAt(i);
        EXPECT_LE(e.charSize, SCR_CHARSIZE_MAX) << e.name;
        EXPECT_LE(e.column, SCR_GRID_MAX) << e.name;
    }
    ShowWindow(s.window, SW_SHOWNA);
    DWORD start = GetTickCount();
    InvalidateRect(s.window, nullptr, TRUE);
    UpdateWindow(s.window);
    printf("painted in %lu ms\n", (unsigned long)(GetTickCount() - start)); // 20 s with the sizes as read
}

// A field table that lacks columns is reported once for the whole open, not once per row read.
TEST_F(ScrOpenTest, AMissingFieldColumnIsReportedOncePerOpen)
{
    int h = db_open(".", "SCRTEST", "S_FIELD", DB_KIND_JET, "FSCRTBL3", "FLDTBL", "");
    ASSERT_GT(h, 0);
    EXPECT_EQ(db_exec(h, "alter table S_FIELD drop column FLDXSFT"), 0);
    EXPECT_EQ(db_exec(h, "alter table S_FIELD drop column FLDEXEC"), 0);
    db_close(h);
    for (int open = 0; open < 2; open++) {
        RecorderClear();
        EXPECT_EQ(Open("BIGSUP"), 0);
        ASSERT_EQ(RecorderBoxes().size(), 1u) << Boxes();
        EXPECT_EQ(RecorderBoxes()[0].text, "フィールド“FLDEXEC”は、テーブル“S_FIELD”に存在しません。");
        ScrClose(ScrCurrentSlot());
    }
}
