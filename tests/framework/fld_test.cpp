// Field-by-name access on a real screen (data/screens/INPUT.sql, INP2): numbered names, series moves,
// unknown names, states of all buttons, cell symbols and grouped numbers read back, the last field code.
#include "framework/controls/fld.h"
#include "tests/framework/input_fixture.h"

class FldTest : public CtlFocusTest
{
  protected:
    FldTest() { screen = "INP2"; }
    std::string Values()
    {
        std::string all;
        for (int i = 1; i <= 5; i++)
            all += std::string(FldTextOfN("Q", i)) + (i < 5 ? "," : "");
        return all;
    }
    void Fill()
    {
        const char *letters[] = {"a", "b", "c", "d", "e"};
        for (int i = 1; i <= 5; i++)
            FldSetTextN("Q", i, letters[i - 1]);
    }
};

TEST_F(FldTest, NumberedNamesAndSeries)
{
    FldSetIntN("Q", 3, 12);
    EXPECT_STREQ(FldTextOf("Q03"), "12");
    FldSetIntN("Q", 120, 1); // "%03d" from 100 on
    EXPECT_STREQ(FldTextOf("Q120"), "1");
    FldHideN("Q", 5);
    EXPECT_EQ(FldGetState("Q05"), CTL_HIDDEN);
    Fill();
    FldSeriesUp("Q", 1, 5);
    EXPECT_EQ(Values(), "b,c,d,e,e");
    FldSeriesUpClear("Q", 1, 5);
    EXPECT_EQ(Values(), "c,d,e,e,");
    Fill();
    FldSeriesDown("Q", 2, 5);
    EXPECT_EQ(Values(), "a,b,b,c,d");
    Fill();
    FldSeriesDownText("Q", 2, 5, "z");
    EXPECT_EQ(Values(), "a,z,b,c,d");
    FldCopyN("Q", 1, "Q", 4);
    EXPECT_STREQ(FldTextOf("Q01"), "c");
}

TEST_F(FldTest, UnknownNamesChangeNothing)
{
    char dest[16] = "keep";
    FldGetText("NOPE", dest, sizeof dest);
    EXPECT_STREQ(dest, "keep");
    EXPECT_EQ(FldGetKind("NOPE"), 0);
    EXPECT_EQ(FldGetCode("NOPE"), 0);
    EXPECT_EQ(FldGetState("NOPE"), -1);
    EXPECT_EQ(FldDisable("NOPE"), -1);
    EXPECT_EQ(FldSetTextColor("NOPE", 3), -1);
    EXPECT_EQ(FldGetInt("NOPE"), 0);
    EXPECT_STREQ(FldTextOf("NOPE"), "");
    FldSetText("Q01", "x");
    FldCopy("Q01", "NOPE"); // a missing source copies nothing
    EXPECT_STREQ(FldTextOf("Q01"), "x");
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(FldTest, StatesOfAllButtons)
{
    FldSetState("/BUTT", 2);
    EXPECT_EQ(FldGetState("BTN1"), CTL_DISABLED);
    EXPECT_EQ(FldGetState("POP1"), CTL_DISABLED);
    EXPECT_EQ(CtlAt(CtlIndexInSlot(slot, "BTN1"))->inputLocked, 1);
    EXPECT_EQ(FldGetState("Q01"), CTL_ENABLED);
    EXPECT_EQ(FldGetState("AMT"), CTL_ENABLED);
    FldSetState("BTN1", 1);
    EXPECT_EQ(FldGetState("BTN1"), CTL_ENABLED);
    FldSetState("BTN1", 9); // an unknown mode changes nothing
    EXPECT_EQ(FldGetState("BTN1"), CTL_ENABLED);
}

TEST_F(FldTest, NumbersAndSymbolsReadBack)
{
    FldSetText("AVG", "-1"); // shown as the symbol, read back as its number
    EXPECT_STREQ(CtlAt(CtlIndexInSlot(slot, "AVG"))->value, "   ＊");
    EXPECT_EQ(FldGetDouble("AVG"), -1);
    FldSetDouble("AVG", 2.26);
    EXPECT_EQ(FldGetDouble("AVG"), 2.3);
    FldSetInt("AMT", 1234567); // grouped on screen, a plain number to the program
    EXPECT_STREQ(CtlAt(CtlIndexInSlot(slot, "AMT"))->value, "1,234,567");
    EXPECT_EQ(FldGetInt("AMT"), 1234567);
    EXPECT_EQ(FldGetLong("AMT"), 1234567L);
}

TEST_F(FldTest, TheCurrentFieldFollowsItsEditBox)
{
    FldSetFocus("Q02");
    EXPECT_EQ(CtlGetCurrent(), CtlIndexInSlot(slot, "Q02"));
    FldSetText("/CUR", "abc");
    EXPECT_EQ(EditText(), "abc");
    SetWindowTextA(Edit(), "typed"); // typed text is what the program reads, up to the digits
    EXPECT_STREQ(FldTextOf("Q02"), "type");
    FldSetFocus("Q02");
    SetWindowTextA(Edit(), "other");
    FldRestoreEntryValue();
    EXPECT_STREQ(FldTextOf("/CUR"), "type");
    EXPECT_EQ(CtlIsChanged(), 1);
    // The code of the field that took the focus at the last commit, wherever the focus is now.
    CtlAt(CtlIndexInSlot(slot, "Q03"))->fieldCode = 'S';
    Key(VK_TAB);
    ASSERT_EQ(CtlGetCurrent(), CtlIndexInSlot(slot, "Q03"));
    FldSetFocus("AMT");
    EXPECT_EQ(FldGetCode("/NEXT"), 'S');
    char name[16] = "";
    FldGetName("/CUR", name, sizeof name);
    EXPECT_STREQ(name, "AMT");
}
