// Every screen of every screen database the build writes, opened in its own window under X and checked by
// the layout check (layout_check.h); and the check itself on a few made-up faults.
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_open.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include "tests/framework/layout_check.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include "tests/support/test_window.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

static LRESULT CALLBACK LayoutMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

namespace
{
struct ScreenRow {
    std::string name, type, database;
};

void TakeRow(void *context, const char *const *values, int count)
{
    if (count >= 2)
        ((std::vector<ScreenRow> *)context)->push_back({values[0], values[1], ""});
}

// The screens of the database in the current folder, by code.
std::vector<ScreenRow> ScreensOf(const std::string &folder, const std::string &database)
{
    std::vector<ScreenRow> rows;
    int h = db_connect(folder.c_str(), database.c_str(), "x", DB_KIND_JET);
    if (h < 0)
        return rows;
    if (db_scanrows(h, "select SCRNAME, SCRTYPE from S_SCREEN order by SCRCODE", TakeRow, &rows) != 0)
        rows.clear();
    db_disconn(h);
    for (auto &r : rows)
        r.database = database;
    return rows;
}

// The open slot that shows the screen, -1 when none does (forms and sheets place no window of their own).
int SlotShowing(const std::string &screen)
{
    for (int slot = 0; slot < SCR_SLOTS; slot++) {
        ScrSlot *s = ScrSlotAt(slot);
        if (s && s->state == SCR_SLOT_OPEN && s->window && screen == s->screenName)
            return slot;
    }
    return -1;
}

// The tables of the test screens over their own databases (the card, list and search tests' tables in one
// definition each), made from their definitions with a few rows: those screens open only over their tables.
const char *const PERSON_SPC = "FIELD\n"
                               "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                               "\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                               "\"g\",\"char*\",\"GRP\",4,0,0,\"\",4\n"
                               "\"b\",\"char*\",\"BIRTH\",10,0,0,\"\",10\n"
                               "\"q\",\"long\",\"QTY\",0,0,0,\"\",6\n"
                               "INDEX\n\"CODE\",\"\"\nEND\n";
const char *const GRPS_SPC = "FIELD\n"
                             "\"c\",\"char*\",\"GCODE\",4,0,0,\"\",4\n"
                             "\"n\",\"char*\",\"GNAME\",20,0,0,\"\",20\n"
                             "\"t\",\"char*\",\"GNOTE\",20,0,0,\"\",20\n"
                             "INDEX\n\"GNAME\",\"\"\n\"GCODE\",\"\"\nEND\n";
const char *const ITEM_SPC = "FIELD\n"
                             "\"c\",\"char*\",\"CODE\",4,0,0,\"\",4\n"
                             "\"n\",\"char*\",\"NAME\",20,0,0,\"\",20\n"
                             "\"g\",\"char*\",\"GRP\",4,0,0,\"\",4\n"
                             "\"q\",\"long\",\"Q\",0,7,0,\"\",6\n"
                             "INDEX\n\"CODE\",\"\"\nEND\n";

struct TestTable {
    const char *database, *table, *rows;
};
const TestTable TEST_TABLES[] = {
    {"CARDDB", "PERSON",
     "insert into PERSON (CODE, NAME, GRP, BIRTH, QTY) values ('0001', '東京太郎', 'A', "
     "'1990/04/01', 3), ('0002', '大阪花子', 'B', '', 12)"},
    {"CARDDB", "GRPS", "insert into GRPS (GCODE, GNAME, GNOTE) values ('A', '分類Ａ', '注記Ａ'), ('B', '分類Ｂ', '')"},
    {"LISTDB", "ITEM",
     "insert into ITEM (CODE, NAME, GRP, Q00, Q01, Q02) values ('0001', '品目1', 'A', 1, 2, 3), "
     "('0003', '品目2', 'B', 4, 5, 6)"},
    {"LISTDB", "GRPS", "insert into GRPS (GCODE, GNAME) values ('A', '分類Ａ'), ('B', '分類Ｂ')"},
    {"SCHCDB", "PERSON",
     "insert into PERSON (CODE, NAME, QTY) values ('0001', '東京太郎', 1), ('0002', '大阪花子', 2)"},
};

// "" when every table was made and filled; else what failed.
std::string MakeTestTables(const std::string &folder)
{
    for (const auto &spc :
         {std::make_pair("PERSON", PERSON_SPC), std::make_pair("GRPS", GRPS_SPC), std::make_pair("ITEM", ITEM_SPC)})
        if (!TestWriteFile(folder + "\\" + spc.first + ".SPC", spc.second))
            return std::string(spc.first) + ".SPC";
    for (const TestTable &t : TEST_TABLES) {
        int h = db_open("", t.database, t.table, DB_KIND_JET, t.table, "", "");
        if (h <= 0)
            return std::string(t.database) + "/" + t.table;
        db_close(h);
        int c = db_connect("", t.database, t.table, DB_KIND_JET);
        int rc = c > 0 ? db_runsql(c, t.rows, 1) : -1;
        if (c > 0)
            db_disconn(c);
        if (rc != 0)
            return std::string(t.database) + "/" + t.table + " rows";
    }
    return "";
}

// Screens the check does not open, each with its reason: they show no window of their own, or they exist
// to be refused.
struct Skipped {
    const char *screen, *why;
};
const Skipped SKIPPED[] = {
    {"PAINT/LINES", "a form: printed, shown in no window"},
    {"SCRTEST/FORM1", "a form: printed, shown in no window"},
    {"SCRTEST/QUOTE", "a form: printed, shown in no window"},
    {"NALOTERB/SHEET1", "an OCR sheet: shown inside the reading window, checked with it"},
    {"SHEET/SHEET1", "an OCR sheet: shown inside the reading window, checked with it"},
    {"CARD/NOTABLECARD", "refused on purpose: its table is missing"},
    {"CARD/BADLOOKUPCARD", "refused on purpose: the table of a look-up is missing"},
    {"LIST/NOTABLE", "refused on purpose: its table is missing"},
    {"LIST/NOCOLUMN", "refused on purpose: a column is missing"},
    {"SCRTEST/EMPTYLIST", "refused on purpose: it defines no field"},
    {"SCRTEST/BADARRAY", "refused on purpose: an array field without its count"},
};

const char *SkippedBecause(const std::string &screen)
{
    for (const Skipped &s : SKIPPED)
        if (screen == s.screen)
            return s.why;
    return nullptr;
}

// Closes every screen as its window closes it (a card or settings window lets go of its table and binding),
// then whatever is left.
void CloseAll()
{
    for (int slot = SCR_SLOTS - 1; slot >= 0; slot--)
        if (ScrSlotAt(slot) && ScrSlotAt(slot)->state == SCR_SLOT_OPEN && ScrSlotAt(slot)->window)
            SendMessageA(ScrSlotAt(slot)->window, SCRM_CLOSE, 0, 0);
    for (int slot = SCR_SLOTS - 1; slot >= 0; slot--)
        if (ScrSlotAt(slot) && ScrSlotAt(slot)->state == SCR_SLOT_OPEN)
            ScrClose(slot);
    CtlDropOpen();
}
} // namespace

class LayoutCheckTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    std::vector<std::string> databases;
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(fixture.Open("layout_check_run", SCREEN_DIR, {"FSCRTBL3.SPC", "TESKDATA.SPC"}), "");
        const std::string &folder = fixture.Path();
        std::string from = fixture.Home() + "\\" + SCREEN_DIR;
        for (const std::string &file : TestFilesOf(from, "*")) {
            ASSERT_TRUE(CopyFileA((from + "\\" + file).c_str(), (folder + "\\" + file).c_str(), FALSE)) << file;
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".mdb") == 0)
                databases.push_back(file.substr(0, file.size() - 4));
        }
        ASSERT_TRUE(TestWriteListTable(folder));
        main = TestMainWindow("LayoutCheckMain", LayoutMainProc);
        ShowWindow(main, SW_SHOWNOACTIVATE); // menus open in a window of their own, as after the start menu
        OcrRegister();
        ASSERT_EQ(ScrStartup(main), 0);
        db_setdir(folder.c_str());
        db_setserver(DB_KIND_JET, 0, "");
        ASSERT_EQ(MakeTestTables(folder), "") << RecorderBoxesText();
        RecorderClear();
    }
    void TearDown() override
    {
        CloseAll();
        ScrShutdown();
        DestroyWindow(main);
        fixture.Leave();
    }
};

// The screen databases the programs ship (the program folder's); the others are the fixtures of the tests.
static bool Shipped(const std::string &database) { return database == "NALOTERB" || database == "RELVAN"; }

TEST_F(LayoutCheckTest, EveryScreenOfEveryScreenDatabaseIsLegible)
{
    ASSERT_GE(databases.size(), 10u);
    std::vector<std::string> failures, unopened;
    int checked = 0;
    for (const std::string &database : databases) {
        ScrSetRelvan(database == "RELVAN");
        for (const ScreenRow &row : ScreensOf(fixture.Path(), database)) {
            std::string screen = database + "/" + row.name;
            if (const char *why = SkippedBecause(screen)) {
                printf("  not checked: %s (%s)\n", screen.c_str(), why);
                continue;
            }
            RecorderClear();
            int rc = ScrOpenByName("", database.c_str(), row.name.c_str(), -1, -1, "");
            int slot = rc == 0 ? SlotShowing(row.name) : -1;
            if (slot < 0) {
                unopened.push_back(screen + " " + RecorderBoxesText());
            } else {
                checked++;
                // A picture of each screen beside the test's folder (the test screens' named by their database).
                std::string shot = Shipped(database) ? row.name : database + "_" + row.name;
                TestShootWindow(ScrSlotAt(slot)->window, ("..\\layout_" + shot + ".bmp").c_str());
                for (const std::string &f : LayoutCheckSlot(slot, screen.c_str()))
                    failures.push_back(f);
            }
            CloseAll();
        }
    }
    ScrSetRelvan(false);
    std::string all;
    for (const std::string &f : failures)
        all += f + "\n";
    printf("layout check: %d screens checked, %zu failures\ncontrast of each colour pair met:\n%s", checked,
           failures.size(), LayoutColourFigures().c_str());
    std::string refused;
    for (const std::string &u : unopened)
        refused += u + "\n";
    EXPECT_GE(checked, 40);
    EXPECT_TRUE(unopened.empty()) << "screens that did not open:\n" << refused;
    EXPECT_TRUE(failures.empty()) << all;
}

// A failure list holds a line naming the control with the words.
static bool Names(const std::vector<std::string> &failures, const char *control, const char *words)
{
    for (const std::string &f : failures)
        if ((" " + f).find(std::string(" ") + control) != std::string::npos && f.find(words) != std::string::npos)
            return true;
    return false;
}

TEST_F(LayoutCheckTest, TheCheckNamesEachKindOfFault)
{
    ASSERT_EQ(ScrOpenByName("", "SCRTEST", "MENU1", -1, -1, ""), 0);
    int slot = SlotShowing("MENU1");
    ASSERT_GE(slot, 0);
    CtlEntry *one = CtlAt(CtlIndexInSlot(slot, "BTN1")), *two = CtlAt(CtlIndexInSlot(slot, "BTN2"));
    ASSERT_TRUE(one && two);
    one->kind = two->kind = 6; // captions inside the buttons: nothing beside them
    EXPECT_TRUE(LayoutCheckSlot(slot, "MENU1").empty());

    two->y = one->y + one->height / 2; // half over the first button
    two->x = one->x + 3;
    auto failures = LayoutCheckSlot(slot, "MENU1");
    EXPECT_TRUE(Names(failures, "BTN1", "overlaps BTN2 by")) << failures.size();
    two->row = one->row, two->column = one->column; // the same cell: sharing a place on purpose
    EXPECT_FALSE(Names(LayoutCheckSlot(slot, "MENU1"), "BTN1", "overlaps"));

    two->y = 5000; // far below the window
    EXPECT_TRUE(Names(LayoutCheckSlot(slot, "MENU1"), "BTN2", "below the client area by"));
    two->y = one->y + 4 * one->height;

    strcpy(one->caption, "とても長いボタンの名前です"); // shrunk into its button: wider than its room
    EXPECT_TRUE(Names(LayoutCheckSlot(slot, "MENU1"), "BTN1", "label"));
    strcpy(one->caption, "入力");
    one->kind = 1; // the caption beside it, left of the window's edge
    EXPECT_TRUE(Names(LayoutCheckSlot(slot, "MENU1"), "BTN1 (caption)", "left of the client area by"));
    one->kind = 6;

    one->backColour = 8; // grey text on the grey face
    one->textColour = 8;
    auto colours = LayoutCheckSlot(slot, "MENU1");
    EXPECT_TRUE(Names(colours, "BTN1", "contrast")) << (colours.empty() ? "" : colours[0]);
    SetWindowTextA(ScrSlotAt(slot)->window, "");
    EXPECT_TRUE(Names(LayoutCheckSlot(slot, "MENU1"), "MENU1", "without a title"));
}

// A field placed so high that the key bar's band covers part of it.
TEST_F(LayoutCheckTest, AFieldUnderTheKeyBarIsNamed)
{
    ASSERT_EQ(ScrOpenByName("", "SCRTEST", "CARD1", -1, -1, ""), 0) << RecorderBoxesText();
    int slot = SlotShowing("CARD1");
    ASSERT_GE(slot, 0);
    auto failures = LayoutCheckSlot(slot, "CARD1");
    EXPECT_TRUE(failures.empty()) << failures[0];
    CtlEntry *code = CtlAt(CtlIndexInSlot(slot, "CODE"));
    ASSERT_NE(code, nullptr);
    code->y = ScrSlotAt(slot)->topBand - 6;
    EXPECT_TRUE(Names(LayoutCheckSlot(slot, "CARD1"), "CODE", "under the key bar by 6 px"));
}

// A screen wider than the desktop scrolls: a field beyond the desktop's edge passes while it lies within the
// extent the scroll bar reaches, and fails beyond it.
TEST_F(LayoutCheckTest, AWideScreenIsCheckedWithinItsScrollExtent)
{
    ASSERT_EQ(ScrOpenByName("", "SCRTEST", "BIGSUP", -1, -1, ""), 0);
    int slot = SlotShowing("BIGSUP");
    ASSERT_GE(slot, 0);
    CtlEntry *last = CtlAt(CtlIndexInSlot(slot, "F090"));
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->x + last->width, LAYOUT_DESKTOP_WIDTH);
    auto failures = LayoutCheckSlot(slot, "BIGSUP");
    EXPECT_TRUE(failures.empty()) << failures[0];
    last->x += 200; // past the screen's 160 columns
    EXPECT_TRUE(Names(LayoutCheckSlot(slot, "BIGSUP"), "F090", "right of the client area by"));
}

// A list without heading buttons: a heading narrower than its title shows what fits of it, and the whole title
// in its balloon.
TEST_F(LayoutCheckTest, ANarrowLabelHeadingKeepsItsWholeTitleInItsBalloon)
{
    ASSERT_EQ(ScrOpenByName("", "SCRTEST", "WIDE", -1, -1, ""), 0);
    int slot = SlotShowing("WIDE");
    ASSERT_GE(slot, 0);
    const CtlEntry *heading = CtlAt(CtlIndexInSlot(slot, "C100"));
    ASSERT_NE(heading, nullptr);
    char shown[CTL_VALUE_SIZE];
    CtlDisplayText(CtlIndexInSlot(slot, "C100"), shown, sizeof shown);
    EXPECT_STREQ(heading->help, "列100");
    EXPECT_LT(strlen(shown), strlen("列100"));
    EXPECT_EQ(std::string("列100").compare(0, strlen(shown), shown), 0) << shown;
    EXPECT_TRUE(LayoutCheckSlot(slot, "WIDE").empty());
}

TEST(LayoutContrast, FiguresOfKnownPairs)
{
    EXPECT_NEAR(LayoutContrast(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 0.01);
    EXPECT_NEAR(LayoutContrast(RGB(255, 255, 255), RGB(255, 255, 255)), 1.0, 0.01);
    EXPECT_NEAR(LayoutContrast(RGB(255, 255, 0), RGB(155, 155, 155)), 2.59, 0.02); // yellow on mid grey
}
