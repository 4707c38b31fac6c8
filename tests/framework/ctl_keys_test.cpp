// Keyboard input through the edit box of a real entry screen (data/screens/INPUT.sql, INP1): characters
// filtered by type and digits, the input check on leaving, function keys in two phases and navigation keys.
#include "framework/input/ctl_keys.h"
#include "framework/controls/fld.h"
#include "tests/framework/input_fixture.h"

class CtlKeysTest : public CtlFocusTest
{
  protected:
    // Types the bytes one WM_CHAR each, as an ANSI edit box receives them; the edit box text after.
    std::string Type(const char *text)
    {
        for (const char *p = text; *p; p++)
            SendMessageA(Edit(), WM_CHAR, (WPARAM)(unsigned char)*p, 0);
        return EditText();
    }
    // Focuses the field with an empty edit box, types the text and leaves it with Tab.
    void Enter(const char *name, const char *text)
    {
        FldSetFocus(name);
        SetWindowTextA(Edit(), text);
        Press(VK_TAB);
    }
    std::string Boxes()
    {
        std::string all;
        for (auto &b : RecorderBoxes())
            all += (b.kind == MSG_INFO ? "i|" : "?|") + b.caption + "|" + b.text + "\n";
        return all;
    }
};

TEST_F(CtlKeysTest, CharactersAreFilteredByTypeAndDigits)
{
    struct Case {
        const char *field, *typed, *shown;
    } cases[] = {
        {"C", "12.3", "12."}, // digits 3 counted since the focus arrived
        {"C", "-1", "-1"},    // a sign typed first
        {"C", "1-", "1"},     // a sign after a digit
        {"C", "1..", "1."},   // one point
        {"A", "1.", "1"},     // no point without decimals
        {"A", "1x2", "12"},   // no letters in numbers
        {"B", "abcdefg", "abcdef"},
        // A double-byte character at the last byte is refused whole, its trail byte too.
        {"B", "abcde\x82\xa0x", "abcdex"},
    };
    for (const Case &c : cases) {
        FldSetFocus(c.field);
        SetWindowTextA(Edit(), "");
        EXPECT_EQ(Type(c.typed), c.shown) << c.field << " " << c.typed;
    }
    // A field says why it takes no more, once for each text it refuses to lengthen, a number as a text;
    // a character of the wrong kind only beeps.
    EXPECT_EQ(RecorderBoxesText(), "|“Ｃ”は3バイトまでです。（4 バイト）\n"
                                   "|“Ｂ”は6バイトまでです。（7 バイト）\n"
                                   "|“Ｂ”は6バイトまでです。（7 バイト）\n");
    RecorderClear();
    // Typing replaces the shown value of a number only where it was right-aligned; here it appends, and the
    // count starts from the focus, not from the text shown.
    FldSetText("C", "12");
    FldSetFocus("C");
    EXPECT_EQ(CtlIsChanged(), 0);
    Type("3");
    EXPECT_EQ(CtlIsChanged(), 1);
    EXPECT_TRUE(RecorderBoxes().empty());
}

// A double-byte character reaches an ANSI box as its lead and trail bytes in two WM_CHAR messages, or whole in
// one WM_IME_CHAR: it goes in as one character and counts two bytes. D holds 10 bytes, B 6 (one-byte text).
TEST_F(CtlKeysTest, DoubleByteCharactersGoInWhole)
{
    FldSetFocus("D");
    SetWindowTextA(Edit(), "");
    EXPECT_EQ(Type("年齢"), "年齢");
    SendMessageA(Edit(), WM_IME_CHAR, (WPARAM)(0x82 << 8 | 0xA0), 0); // あ
    EXPECT_EQ(EditText(), "年齢あ");
    SendMessageA(Edit(), WM_CHAR, VK_BACK, 0); // Backspace takes the whole character
    EXPECT_EQ(EditText(), "年齢");
    SendMessageA(Edit(), WM_KEYDOWN, VK_LEFT, 0); // the caret moves by whole characters
    SendMessageA(Edit(), WM_KEYUP, VK_LEFT, 0);
    EXPECT_EQ(Type("x"), "年x齢");
    // 年x齢 is 5 bytes: two more characters make 9, the third would make 11 and is refused whole with the
    // message, its trail byte with it; a one-byte character still fits.
    EXPECT_EQ(Type("あい"), "年xあい齢");
    EXPECT_EQ(Type("う"), "年xあい齢");
    EXPECT_EQ(RecorderBoxesText(), "|“Ｄ”は10バイトまでです。（11 バイト）\n");
    EXPECT_EQ(Type("うy"), "年xあいy齢"); // the same text refused again only beeps
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    // A full box typed over with its text selected takes the key in place of the selection.
    SendMessageA(Edit(), EM_SETSEL, 0, -1);
    EXPECT_EQ(Type("年"), "年");
    // A number takes no double-byte character, and a one-byte text box takes one only where two bytes remain.
    FldSetFocus("C");
    SetWindowTextA(Edit(), "");
    EXPECT_EQ(Type("1年2"), "12");
    FldSetFocus("B");
    SetWindowTextA(Edit(), "abcd");
    SendMessageA(Edit(), EM_SETSEL, 4, 4);
    EXPECT_EQ(Type("年"), "abcd年");
}

TEST_F(CtlKeysTest, LimitsAreCheckedOnLeaving)
{
    CtlEntry &a = E("A");
    a.minValue = 10, a.maxValue = 99;
    a.edit = 'L';
    struct Case {
        const char *typed;
        const char *message; // nullptr: accepted
        const char *kept;
    } cases[] = {
        {"5", "“10”未満の値は入力できません。[5]", "10"},
        {"120", "“99”を越える値は入力できません。[120]", "99"},
        {"0", nullptr, "0"},
        {"", nullptr, ""},
        {"50", nullptr, "50"},
    };
    for (const Case &c : cases) {
        RecorderClear();
        Enter("A", c.typed);
        if (c.message) {
            ASSERT_EQ(RecorderBoxes().size(), 1u) << c.typed;
            EXPECT_EQ(RecorderBoxes()[0].kind, MSG_INFO);
            EXPECT_EQ(RecorderBoxes()[0].caption, "");
            EXPECT_EQ(RecorderBoxes()[0].text, c.message);
            EXPECT_EQ(CtlGetCurrent(), Idx("A")) << "the focus stays";
            EXPECT_EQ(CtlIsChanged(), 1);
        } else {
            EXPECT_TRUE(RecorderBoxes().empty()) << c.typed << Boxes();
            EXPECT_EQ(CtlGetCurrent(), Idx("B")) << c.typed;
        }
        EXPECT_STREQ(a.value, c.kept) << c.typed;
    }
    // A zero upper bound still limits; grouped digits are checked as the whole number.
    a.minValue = 5, a.maxValue = 0;
    RecorderClear();
    Enter("A", "7");
    EXPECT_EQ(RecorderBoxes().size(), 1u);
    a.minValue = 10, a.maxValue = 2000;
    RecorderClear();
    Enter("A", "1,234");
    EXPECT_TRUE(RecorderBoxes().empty()) << Boxes();
    // A zero-filled field refused shows its limit, not a number with six decimals.
    a.edit = 'Z';
    a.minValue = 10, a.maxValue = 99;
    Enter("A", "5");
    EXPECT_STREQ(a.value, "10");
}

TEST_F(CtlKeysTest, LetterFieldRefusesOthersAndIsEmptied)
{
    CtlEntry &b = E("B");
    b.type = 'd';
    Enter("B", "1a");
    ASSERT_EQ(RecorderBoxes().size(), 1u);
    EXPECT_EQ(RecorderBoxes()[0].text, "“1a”は入力できません。( A ～ Z )");
    EXPECT_STREQ(b.value, ""); // never "0.000000"
    EXPECT_EQ(CtlGetCurrent(), Idx("B"));
    RecorderClear();
    Enter("B", "ab");
    EXPECT_TRUE(RecorderBoxes().empty());
    EXPECT_STREQ(b.value, "Ab");
}

TEST_F(CtlKeysTest, FunctionKeysPressThenActivate)
{
    ScrSlotAt(slot)->commandWindow = main;
    SendMessageA(Edit(), WM_KEYDOWN, VK_F1, 0);
    EXPECT_EQ(CtlIsPressed(), 1);
    EXPECT_TRUE(s_commands.empty());
    SendMessageA(Edit(), WM_KEYUP, VK_F1, 0);
    EXPECT_EQ(CtlIsPressed(), 0);
    Press(VK_F2);   // its key-bar button is disabled: dropped
    Press(VK_NEXT); // no button: straight to the screen
    Press(VK_ESCAPE);
    ASSERT_EQ(s_commands.size(), 3u);
    EXPECT_EQ(s_commands[0].first, 112u);
    EXPECT_EQ(s_commands[1].first, 34u);
    EXPECT_EQ(s_commands[2].first, 100u);
    // A key-up without the key-down dispatches the key instead.
    SendMessageA(Edit(), WM_KEYUP, VK_F1, 0);
    ASSERT_EQ(s_commands.size(), 4u);
    EXPECT_EQ(s_commands[3].first, 112u);
}

TEST_F(CtlKeysTest, NavigationKeysMoveTheFocus)
{
    FldSetFocus("A");
    Press(VK_TAB);
    EXPECT_EQ(CtlGetCurrent(), Idx("B"));
    Press(VK_TAB, 1);
    EXPECT_EQ(CtlGetCurrent(), Idx("A"));
    Press(VK_DOWN);
    EXPECT_EQ(CtlGetCurrent(), Idx("C"));
    Press(VK_RETURN);
    EXPECT_EQ(CtlGetCurrent(), Idx("D"));
    EXPECT_EQ(GetFocus(), Edit());
    // Arrows reach the screen as 137 to 140 with the changed flag.
    ScrSlotAt(slot)->commandWindow = main;
    SendMessageA(Edit(), WM_CHAR, 'x', 0);
    SendMessageA(Edit(), WM_KEYDOWN, VK_UP, 0);
    ASSERT_EQ(s_commands.size(), 1u);
    EXPECT_EQ(s_commands[0].first, 138u);
    EXPECT_EQ(s_commands[0].second, 1);
}
