// The graph colour window on the started framework: sequences of colour, pattern, choose and cancel commands
// and what GCOLOR holds afterwards (read through a fresh slot), the colours the graphs then see, and the
// whole way from the print settings' colour request through the colour screen to its button.
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/input/scr_keys.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "ocr/windows/ocr_classes.h"
#include "output/prn_wnd.h"
#include "tabulation/gcol.h"
#include "tabulation/gra.h"
#include "tabulation/tab_main.h"
#include "tabulation/tab_state.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_shot.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class GcolTest : public testing::Test
{
  protected:
    HWND main = nullptr;
    TestFixtureFolder fixture;
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(fixture.Open("gcol", NT_BIN_DIR, {"NALOTERB.mdb", "FSCRTBL3.SPC", "TESKDATA.SPC"}), "");
        TabResetState();
        StrCopy(g_tab.screenDb, sizeof g_tab.screenDb, "NALOTERB");
        StrCopy(g_tab.defFolder, sizeof g_tab.defFolder, fixture.Path().c_str());
        StrCopy(g_tab.defDatabase, sizeof g_tab.defDatabase, "SURVEY");
        (void)TabRegisterMainClass(GetModuleHandleA(nullptr));
        main = TabCreateMainWindow(GetModuleHandleA(nullptr));
        ASSERT_NE(main, nullptr);
        ScrProgKind = 2;
        ScrSetProgName("NaloTerb");
        TabRegister(); // the windows of the subsystems and the tabulation's reaches into them
        ASSERT_EQ(ScrStartup(main), 0);
        ASSERT_NE(GcolRegisterClass(), nullptr);
        db_setserver(DB_KIND_JET, 7, "");
        ASSERT_EQ(GraLoadColours(g_tab.defFolder, g_tab.defDatabase, 1), -1); // the default rows
        ASSERT_EQ(GraLoadColours(g_tab.defFolder, g_tab.defDatabase, 4), -1);
    }
    void TearDown() override
    {
        ScrShutdown();
        if (IsWindow(GcolWindow()))
            DestroyWindow(GcolWindow());
        if (IsWindow(main))
            DestroyWindow(main);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        fixture.Leave();
    }
    // A GCOLOR column read through a fresh slot.
    std::string Stored(const char *code, int entry)
    {
        int table = db_open(g_tab.defFolder, g_tab.defDatabase, "GCOLOR", -1, "FSCRTBL3", "GCOLOR", "");
        EXPECT_GE(table, 0);
        std::string value = "<none>";
        char column[16];
        snprintf(column, sizeof column, "GCOL%02d", entry);
        if (table >= 0 && db_search(table, code, "CODE") == 0)
            value = db_getstr(table, column);
        db_close(table);
        StrTrim(&value[0], 0);
        return value.c_str();
    }
    static void Command(HWND window, int code) { SendMessageA(window, SCRM_COMMAND, (WPARAM)code, 0); }
};

TEST_F(GcolTest, CommandSequencesStoreWhatTheUserChose)
{
    struct Case {
        int type, entry;
        const char *code;
        std::vector<int> commands;
        const char *stored;
    } cases[] = {
        {1, 3, "03-06", {5, 34, GCOL_KEY}, "05-03"}, // colour 5, then pattern 3
        {1, 4, "04-06", {34, 5, GCOL_KEY}, "05-03"}, // pattern first, then colour
        {1, 6, "06-06", {31, GCOL_KEY}, "06-00"},    // HAT00: drawn solid
        {4, 1, "01", {7, GCOL_KEY}, "07"},           // radar keeps the colour alone
        {4, 2, "02", {34, GCOL_KEY}, "02"},          // no pattern buttons for radar
        {1, 7, "07-06", {GCOL_KEY}, "07-06"},        // SELCOL without a choice writes nothing
        {1, 8, "08-06", {5, 100}, "08-06"},          // cancel
    };
    for (const Case &c : cases) {
        GcolSetEntry(c.entry, c.code);
        ASSERT_EQ(GcolOpen(c.type), 0) << c.code;
        for (int command : c.commands)
            Command(GcolWindow(), command);
        if (c.commands.back() != GCOL_KEY && c.commands.back() != 100)
            SendMessageA(GcolWindow(), SCRM_CLOSE, 0, 0);
        EXPECT_EQ(Stored(c.type == 4 ? "04" : "01", c.entry), c.stored) << c.code;
        EXPECT_EQ(GcolLastCommand(), c.commands.back()) << c.code;
    }
    // The graphs see the saved colours at once.
    EXPECT_EQ(GraColour(1, 3), 105);
    EXPECT_EQ(GraHatch(1, 3), 2);
    EXPECT_EQ(GraHatch(1, 6), -1);
    EXPECT_EQ(GraColour(4, 1), 107);
    EXPECT_EQ(GraColour(1, 8), 108);
    // A missing row: nothing written.
    GcolSetEntry(1, "01-06");
    ASSERT_EQ(GcolOpen(2), 0);
    Command(GcolWindow(), 9);
    Command(GcolWindow(), GCOL_KEY);
    EXPECT_EQ(Stored("02", 1), "<none>");
    EXPECT_TRUE(RecorderBoxes().empty());
}

// SCRM_PRINTREQ 3 of a pie job opens "GCOL-SET" with the stored colours; a colour button opens the window,
// and after the choice the button shows it.
TEST_F(GcolTest, TheColourScreenOpensTheWindowAndShowsTheChoice)
{
    ASSERT_EQ(GraLoadColours(g_tab.defFolder, g_tab.defDatabase, 3), -1);
    g_prnWnd.requestCode = 8;
    SendMessageA(main, SCRM_PRINTREQ, 3, 0);
    int slot = ScrCurrentSlot();
    ScrSlot *s = ScrSlotAt(slot);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->callerKey, 63);
    auto button = [&](const char *name) {
        const CtlEntry *e = CtlAt(CtlIndexInSlot(slot, name));
        return e ? std::string(e->join) : std::string("<none>");
    };
    EXPECT_EQ(button("GCOL02"), "02-06");
    EXPECT_EQ(button("GCOL30"), "10-06");
    HWND screen = s->window;
    ScrSetLastKey(2);
    Command(screen, 2); // the colour button of entry 2
    ASSERT_EQ(ScrCurrentSlot() != slot, true);
    EXPECT_TRUE(IsWindowVisible(GcolWindow()));
    Command(GcolWindow(), 12);
    Command(GcolWindow(), 36);
    TestShootWindow(GcolWindow(), "..\\shot_gcol.bmp");
    Command(GcolWindow(), GCOL_KEY);
    EXPECT_EQ(Stored("03", 2), "12-05");
    EXPECT_EQ(button("GCOL02"), "12-05"); // the main window was told (SCRM_CLOSED 41) and set it
    EXPECT_EQ(GraColour(3, 2), 112);
    TestShootWindow(screen, "..\\shot_gcol_set.bmp");
    // The fixture's survey has no question to print: the graph job the screen leads to says so, and only that.
    for (const RecordedMsg &box : RecorderBoxes())
        EXPECT_NE(box.text.find("出力する質問項目がありません。"), std::string::npos) << RecorderBoxesText();
}
