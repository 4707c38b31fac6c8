// The control table, its layout, the definition-word decoders and the function-key bar, without windows.
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/controls/ctl_layout.h"
#include "framework/screen/fkey.h"
#include "framework/screen/fld_build.h"
#include "framework/screen/scr_slot.h"
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>
#include <string>

// Checks the control table by adding entries directly and reading their fields back by index, with
// no window involved. Tests on the fixture start from an initialised table, reset slots and a
// cleared message recorder, so indexes count from 0 and message boxes can be counted exactly.
// Entries go in through CtlAdd; the list, link and layout calls then change them in place, and the
// key bar builder adds its own. The word decoders need no table and run outside the fixture, but
// the lock decoder depends on a screen input setting that lasts between calls.
class CtlTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RecorderClear();
        ASSERT_EQ(CtlInit(), 0);
        ScrResetAllSlots();
        // A global that outlives a test; emptied so that the key bar is built without menu text.
        FkeyMenuText[0] = '\0';
    }
    void TearDown() override { CtlTerm(); }
    // Fixes column and row at 1 and passes state 0; a test that needs another position calls
    // CtlAdd itself.
    static int Add(const char *name, char type, int length, int digits, int kind = 1, char edit = 'L',
                   const char *caption = "", const char *help = "", const char *list = "")
    {
        return CtlAdd(caption, name, 1, 1, 0, length, digits, 0, type, 0, 0, 0, edit, 0, 0, kind, 0, 0, help, list);
    }
};

TEST_F(CtlTest, AddStoresWhatItsTypeAsks)
{
    // The want columns follow from type and edit. A radio of length -1 takes the bytes of its
    // caption (kind 6) or help (kind 7) plus 2: "男,女" is 5 bytes, giving 7. Otherwise a negative
    // length or negative digits sets both to 10. A button's digits move to its height and its
    // length replaces them. The display width is three times the length for both button types (5
    // gives 15), and twice for the centred field (12 gives 24).
    struct {
        const char *what;
        char type, edit;
        int length, digits, kind;
        const char *caption, *help;
        int wantLength, wantDigits, wantHeight, wantDisplay;
    } cases[] = {
        {"radio sized by its caption", 'R', 'S', -1, 0, 6, "男,女", "", 7, 7, 0, 200},
        {"radio sized by its help", 'R', 'S', -1, 0, 7, "", "abcdefgh", 10, 10, 0, 200},
        {"negative length", 'X', 'L', -3, 4, 1, "", "", 10, 10, 0, 10},
        {"negative digits", 'X', 'L', 4, -1, 1, "", "", 10, 10, 0, 10},
        {"button: digits are its height", 'B', 'L', 5, 30, 1, "", "", 5, 5, 30, 15},
        {"text keeps its digits", 'X', 'L', 5, 30, 1, "", "", 5, 30, 0, 30},
        {"popup button", 'M', 'L', 10, 0, 1, "", "", 10, 10, 0, 30},
        {"centred field", 'X', 'S', 12, 5, 1, "", "", 12, 5, 0, 24},
        {"picture", 'X', 'I', 3, 3, 1, "", "", 3, 3, 0, 128},
    };
    for (auto &c : cases) {
        int i = Add("F", c.type, c.length, c.digits, c.kind, c.edit, c.caption, c.help);
        ASSERT_GE(i, 0) << c.what;
        const CtlEntry *e = CtlAt(i);
        EXPECT_EQ(e->length, c.wantLength) << c.what;
        EXPECT_EQ(e->digits, c.wantDigits) << c.what;
        EXPECT_EQ(e->height, c.wantHeight) << c.what;
        EXPECT_EQ(e->displayWidth, c.wantDisplay) << c.what;
        EXPECT_EQ(e->frameKind, -1) << c.what;
        EXPECT_EQ(e->printFlag, 255) << c.what;
    }
}

// An entry given up and taken again keeps nothing of the control that held it.
TEST_F(CtlTest, NewEntryKeepsNothingOfAnEarlierControl)
{
    int i = Add("OLD", 'X', 5, 5);
    CtlEntry *e = CtlAt(i);
    snprintf(e->join, sizeof e->join, "MASTER.NAME");
    snprintf(e->linkTarget, sizeof e->linkTarget, "SCREEN");
    snprintf(e->value, sizeof e->value, "123");
    e->arrayCount = 4;
    e->keyButton = 1;
    e->imageHandle = 7;
    // Dropping the open returns the table to 0 entries, so the next Add gets the same index; the
    // assertion on j makes sure that the same entry is compared.
    CtlDropOpen();
    EXPECT_EQ(CtlTotal(), 0);
    int j = Add("NEW", 'X', 5, 5);
    ASSERT_EQ(j, i);
    e = CtlAt(j);
    EXPECT_STREQ(e->join, "");
    EXPECT_STREQ(e->linkTarget, "");
    EXPECT_STREQ(e->value, "");
    EXPECT_EQ(e->arrayCount, 0);
    EXPECT_EQ(e->keyButton, 0);
    EXPECT_EQ(e->imageHandle, 0);
}

TEST_F(CtlTest, TableHoldsItsLimitAndGivesUpTheOpenPastIt)
{
    // Fills the table to its last index, SCR_CONTROLS - 1, without a message; only the next Add
    // fails with -1.
    for (int i = 0; i < SCR_CONTROLS; i++)
        ASSERT_EQ(Add("F", 'X', 1, 1), i);
    EXPECT_TRUE(RecorderBoxes().empty());
    EXPECT_EQ(Add("F", 'X', 1, 1), -1);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].kind, MSG_ERROR);
    EXPECT_EQ(RecorderBoxes()[0].caption, "Control");
    // The expected text holds the limit as a literal, so it has to change along with the number
    // that the message shows.
    EXPECT_EQ(RecorderBoxes()[0].text, "入力項目(コントロール)の最大数 (2100) を越えました。");
    EXPECT_EQ(CtlTotal(), 0); // every entry of this open was given up
    EXPECT_EQ(CtlOpenCount(), 0);
}

TEST_F(CtlTest, ListsCountItemsAndLinksSplit)
{
    int radio = Add("R", 'R', 5, 0);
    CtlSetList(radio, "a,b,c");
    // The item count lands in a different field by type: decimals for a radio group, digits and
    // display width for a check group.
    EXPECT_EQ(CtlAt(radio)->decimals, 3);
    int check = Add("C", 'C', 5, 0);
    CtlSetList(check, "a,b,c");
    EXPECT_EQ(CtlAt(check)->digits, 3);
    EXPECT_EQ(CtlAt(check)->displayWidth, 3);
    // A leading "*" makes the text a link, split at the dot, and the list set before stays as it
    // was.
    CtlSetList(check, "*db.scr");
    EXPECT_STREQ(CtlAt(check)->linkDb, "db");
    EXPECT_STREQ(CtlAt(check)->linkTarget, "scr");
    EXPECT_STREQ(CtlAt(check)->list, "a,b,c");

    // A dot splits database from target, as in "master.menu", unless the ending is a known file
    // type: then the target keeps the whole file name and the database field holds a word for the
    // type, which for "wav" is "MP3". Without a dot the database is empty.
    struct {
        const char *text, *db, *target;
    } links[] = {{"help.hlp", "HLP", "help.hlp"},
                 {"song.wav", "MP3", "song.wav"},
                 {"master.menu", "master", "menu"},
                 {"menu", "", "menu"},
                 {"tool.exe", "EXE", "tool.exe"}};
    int field = Add("L", 'X', 5, 5);
    for (auto &l : links) {
        CtlSetLink(field, l.text);
        EXPECT_STREQ(CtlAt(field)->linkDb, l.db) << l.text;
        EXPECT_STREQ(CtlAt(field)->linkTarget, l.target) << l.text;
    }
}

TEST_F(CtlTest, TextBlockOverItsLimitIsKeptAndReported)
{
    std::string text(1300, 'a');
    // 40 columns x 30 rows = 1200, over the 1024 in the message, yet the entry is added and 1200
    // of the 1300 bytes stay.
    int i = CtlAdd("", "BLOCK", 1, 1, 0, 40, 30, 0, 'o', 0, 0, 0, 'L', 0, 0, 1, 0, 0, "", text.c_str());
    ASSERT_GE(i, 0);
    EXPECT_EQ(strlen(CtlListText(i)), 1200u);
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "欄数×行数が 1024 を超えました。(BLOCK)");
}

TEST_F(CtlTest, LayoutInPixels)
{
    ScrSlot *s = ScrSlotAt(0);
    s->charWidth = 8;
    s->rowPitch = 25;
    s->topMargin = 8;
    int i = CtlAdd("", "F", 10, 2, 0, 5, 5, 0, 'X', 0, 0, 0, 'L', 0, 0, 1, 0, 0, "", "");
    CtlLayout(0, i, 0);
    const CtlEntry *e = CtlAt(i);
    // x is column x character width + 1, 10 x 8 + 1 = 81; y is top margin + row x pitch, 8 + 2 x
    // 25 = 58. The height is the pitch less 2.
    EXPECT_EQ(e->x, 81);
    EXPECT_EQ(e->y, 58);
    EXPECT_EQ(e->width, 54);
    EXPECT_EQ(e->height, 23);

    // A text block in a slot whose pitch is 0 is laid out without dividing by it.
    s->rowPitch = 0;
    int block = CtlAdd("", "B", 1, 1, 0, 2, 2, 0, 'o', 0, 0, 0, 'L', 0, 0, 1, 0, 0, "", "");
    CtlLayout(0, block, 0);
    EXPECT_EQ(CtlAt(block)->column, 7);
}

TEST(FldDecode, WordsAndTheirDefaults)
{
    EXPECT_EQ(FldDecodeType("ﾁｪｯｸ"), 'c');
    EXPECT_EQ(FldDecodeType("OMRF"), 'o');
    EXPECT_EQ(FldDecodeType("何か"), 'X');
    EXPECT_EQ(FldDecodeEdit("複行"), 'F');
    EXPECT_EQ(FldDecodeEdit("QQQ"), 'L');
    EXPECT_EQ(FldDecodeConv("０埋"), 'Z');
    EXPECT_EQ(FldDecodeConv("左寄"), ' ');
    EXPECT_EQ(FldDecodeColour("F2"), 111);
    // Empty and unknown words differ here: no colour word gives the default 13, an unknown one -1.
    // Types, edits and title positions fall back to 'X', 'L' and 1 instead.
    EXPECT_EQ(FldDecodeColour(""), 13);
    EXPECT_EQ(FldDecodeColour("QQ"), -1);
    EXPECT_EQ(FldDecodeTitlePos("Ｃ"), 24);
    EXPECT_EQ(FldDecodeTitlePos("?"), 1);
    EXPECT_EQ(FldDecodeFrame(""), 0);
    EXPECT_EQ(FldDecodeFrame("TESK"), 7);
    EXPECT_EQ(FldDecodeFrame("太"), -1);
    EXPECT_EQ(FldDecodeFont("PG"), 3);
    // The same lock word decodes to 1 or 0 depending on this setting, which is put back to empty
    // before the test ends, while "Ｓ" gives 2 even with the setting empty.
    FldSetScreenInput("×");
    EXPECT_EQ(FldDecodeLock("○"), 1);
    FldSetScreenInput("");
    EXPECT_EQ(FldDecodeLock("○"), 0);
    EXPECT_EQ(FldDecodeLock("Ｓ"), 2);
}

TEST_F(CtlTest, KeyBarFromTheDigits)
{
    ScrSlot *s = ScrSlotAt(0);
    s->charWidth = 8;
    // One digit a key, counted from position 0; the 1 at position 10 is what disables F10.
    snprintf(s->fkeys, sizeof s->fkeys, "2222222222122000");
    FkeySetKeyboardKeys(12);
    EXPECT_EQ(ScrBuildFkeyBar(0, 1), 0); // menus have no bar
    ASSERT_EQ(CtlTotal(), 0);
    int cells = ScrBuildFkeyBar(0, 2);
    // Keys stand 40 apart, with 8 more after the first key, F4 and F8, which sets F1 to F12 in
    // groups of four: 136 to 176 is 40, 176 to 224 is 48.
    const int offsets[13] = {8, 56, 96, 136, 176, 224, 264, 304, 344, 392, 432, 472, 512};
    ASSERT_EQ(CtlTotal(), 13);
    for (int p = 0; p < 13; p++) {
        const CtlEntry *e = CtlAt(p);
        char name[8];
        snprintf(name, sizeof name, "FKEY%02d", p);
        EXPECT_STREQ(e->name, name);
        EXPECT_EQ(e->xOffset, offsets[p]) << name;
        // F1 to F12 return their Windows virtual key codes, 112 to 123; the key at position 0
        // returns 100.
        EXPECT_EQ(e->returnCode, p == 0 ? 100 : 111 + p) << name;
        EXPECT_EQ(e->state, p == 10 ? CTL_HIDDEN : 0) << name; // F10 disabled: no blank button shown
        EXPECT_EQ(e->keyButton, p == 0 ? 9 : p == 10 ? 2 : 1) << name;
        EXPECT_EQ(e->height, 36) << name;
        EXPECT_EQ(e->yOffset, -2) << name;
    }
    // F9 carries a list whose item numbers run on from this 200, 201 to 205.
    EXPECT_EQ(CtlAt(9)->minValue, 200);
    EXPECT_STREQ(CtlAt(9)->list,
                 "CSVﾌｧｲﾙ 入力(201),CSVﾌｧｲﾙ 出力(202),印        刷(203),範囲指定削除(204),範囲指定入力(205)");
    EXPECT_EQ(cells, 68);
    // The key count is global too, so it goes back to 0 for later tests.
    FkeySetKeyboardKeys(0);
}
