// The focus layer on a real entry screen (data/screens/INPUT.sql): lookup by name and cursor command, the
// edit box following the focus, navigation by keys, the commit of typed text, display formats and the
// dispatch of button codes.
#include "entry/fields/sel.h"
#include "framework/controls/fld.h"
#include "framework/input/scr_keys.h"
#include "tests/framework/input_fixture.h"
#include "tests/support/test_input.h"
#include <cstring>
#include <string>

TEST_F(CtlFocusTest, OpeningFocusesHomeAndPlacesTheEditBoxOnIt)
{
    EXPECT_EQ(CtlGetCurrent(), Idx("A"));
    EXPECT_EQ(GetFocus(), Edit());
    RECT r;
    GetWindowRect(Edit(), &r);
    MapWindowPoints(nullptr, ScrSlotAt(slot)->window, (POINT *)&r, 2);
    const CtlEntry &a = E("A");
    EXPECT_EQ(r.left, a.x + 1);
    EXPECT_EQ(r.top, a.y + 2);
    EXPECT_EQ(r.right - r.left, a.width - 3);
    EXPECT_EQ(r.bottom - r.top, a.height - 3);
    EXPECT_TRUE(RecorderBoxes().empty());
}

TEST_F(CtlFocusTest, CursorCommandsAndNames)
{
    ScrSlot &s = *ScrSlotAt(slot);
    FldSetFocus("B");
    ASSERT_EQ(CtlGetCurrent(), Idx("B"));
    EXPECT_EQ(CtlFind(slot, "/CUR"), Idx("B"));
    EXPECT_EQ(CtlFind(slot, "/HOME"), Idx("A"));
    EXPECT_EQ(CtlFind(slot, "D"), Idx("D"));
    EXPECT_EQ(CtlFind(slot, "d"), -1); // names are compared with case
    EXPECT_EQ(CtlFind(slot, "NOSUCH"), -1);
    EXPECT_EQ(CtlFind(slot, "/+2"), Idx("B") + 2);
    EXPECT_EQ(CtlFind(slot, "/-1"), Idx("A"));
    // A relative command is not range-tested: from the last control it points past the slot.
    CtlSetCurrent(s.firstControl + s.controlCount - 1);
    EXPECT_EQ(CtlFind(slot, "/+2"), s.firstControl + s.controlCount + 1);
    FldSetFocus("D");
    FldSetFocus("/PREV"); // the remembered control is the one that had the focus
    EXPECT_EQ(CtlGetCurrent(), Idx("D"));
    // The first field of the line the focus last left, at a column left of it.
    FldSetFocus("D");
    EXPECT_EQ(Key(VK_DOWN), 1);
    EXPECT_EQ(CtlFind(slot, "/TOPOFLINE"), Idx("C"));
    // "/HOME" with every field disabled, hidden or a choice control answers -1.
    for (int i = s.firstControl; i < s.firstControl + s.controlCount; i++)
        if (CtlAt(i)->state == CTL_ENABLED)
            CtlAt(i)->state = (i % 2) ? CTL_DISABLED : CTL_HIDDEN;
    EXPECT_EQ(CtlFind(slot, "/HOME"), -1);
}

TEST_F(CtlFocusTest, NavigationKeysMoveBetweenRows)
{
    struct Case {
        const char *from;
        int key, shift;
        const char *to;
    } cases[] = {
        {"A", VK_TAB, 0, "B"},    // the same row to the right
        {"B", VK_TAB, 0, "C"},    // the leftmost field of the nearest row below at or left of B
        {"C", VK_TAB, 1, "B"},    // Shift+Tab from a row's first field: the row above, at or right of C
        {"A", VK_DOWN, 0, "C"},   // the nearest row below, nearest column
        {"D", VK_UP, 0, "B"},     // up: A and B lie as near; ties go to the later control
        {"A", VK_RETURN, 0, "B"}, // Enter moves right in cursor-move mode 1
        {"H", VK_DOWN, 0, "H"},   // nothing eligible below (the button is not in input mode 1)
        {"B", VK_LEFT, 0, "B"},   // arrows across only move the caret outside button mode
    };
    for (const Case &c : cases) {
        FldSetFocus(c.from);
        Key(c.key, c.shift);
        EXPECT_EQ(CtlGetCurrent(), Idx(c.to)) << c.from << " key " << c.key;
        EXPECT_EQ(GetFocus(), Edit());
    }
    // A disabled field is stepped over.
    E("B").state = CTL_DISABLED;
    FldSetFocus("A");
    Key(VK_TAB);
    EXPECT_EQ(CtlGetCurrent(), Idx("C"));
    // A screen window that handles the command itself keeps the focus where it was.
    FldSetFocus("A");
    CtlSetKey(VK_TAB);
    EXPECT_EQ(CtlNavigate(), 1);
    EXPECT_EQ(CtlGetCurrent(), Idx("A"));
}

TEST_F(CtlFocusTest, CommitStoresTypedTextAndZeroFillsChangedFields)
{
    FldSetFocus("A");
    SetWindowTextA(Edit(), "12");
    Key(VK_TAB); // not changed: kept as typed
    EXPECT_STREQ(E("A").value, "12");
    EXPECT_EQ(CtlGetCurrent(), Idx("B"));
    FldSetFocus("A");
    SetWindowTextA(Edit(), "12");
    CtlMarkChanged();
    Key(VK_TAB);
    EXPECT_STREQ(E("A").value, "00012");
    EXPECT_EQ(CtlIsChanged(), 0); // the new field starts unchanged
    // A double-byte character over the field's digits is dropped whole, never cut in half.
    ASSERT_EQ(E("B").digits, 6);
    SetWindowTextA(Edit(), "abcdeあ");
    Key(VK_TAB);
    EXPECT_STREQ(E("B").value, "abcde");
    // The edit box shows the focused field's value and the value at focus time is kept.
    FldSetFocus("A");
    EXPECT_EQ(EditText(), "00012");
    EXPECT_STREQ(CtlEntryValue(), "00012");
}

// Typed or pasted through the window's input queue, a field takes no more characters than it holds (five
// digits in A, six bytes in B); nothing longer reaches the value. A paste is measured whole, double-byte
// characters in bytes, and one that would not fit is refused whole.
TEST_F(CtlFocusTest, TheEditBoxTakesNoMoreThanTheFieldHolds)
{
    auto pump = [] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    };
    auto type = [&](const char *text) {
        for (const char *p = text; *p; p++)
            PostMessageA(Edit(), WM_CHAR, (WPARAM)(unsigned char)*p, 0);
        pump();
    };
    auto paste = [&](const char *before, const char *text) {
        SetWindowTextA(Edit(), before);
        SendMessageA(Edit(), EM_SETSEL, strlen(before), strlen(before));
        EXPECT_TRUE(SetClipboardText(text));
        PostMessageA(Edit(), WM_PASTE, 0, 0);
        pump();
        return EditText();
    };
    FldSetFocus("A");
    SetWindowTextA(Edit(), "");
    type("1234567");
    EXPECT_EQ(EditText(), "12345");
    EXPECT_EQ(paste("", "9876543"), ""); // refused whole, never cut into another number
    EXPECT_EQ(paste("", "98765"), "98765");
    CtlMarkChanged();
    Key(VK_TAB);
    EXPECT_STREQ(E("A").value, "98765");
    FldSetFocus("B");
    struct {
        const char *before, *pasted, *shown;
    } cases[] = {
        {"", "あいう", "あいう"}, {"", "あいうえ", ""},     {"ab", "あい", "abあい"},
        {"ab", "あいう", "ab"},   {"abcde", "あ", "abcde"},
    };
    for (auto &c : cases)
        EXPECT_EQ(paste(c.before, c.pasted), c.shown) << c.before << " + " << c.pasted;
    paste("", "あいうえ");
    Key(VK_TAB);
    EXPECT_STREQ(E("B").value, "") << "a refused paste leaves nothing to be cut";
    // Each key typed past the field and each refused paste says why, with the bytes it would have made: the
    // number typed and pasted, then the text pasted.
    const char *said[] = {"“Ａ”は5バイトまでです。（6 バイト）", "“Ａ”は5バイトまでです。（7 バイト）",
                          "は6バイトまでです。（8 バイト）",     "は6バイトまでです。（8 バイト）",
                          "は6バイトまでです。（7 バイト）",     "は6バイトまでです。（8 バイト）"};
    ASSERT_EQ(RecorderBoxes().size(), 6u) << RecorderBoxesText();
    for (int i = 0; i < 6; i++)
        EXPECT_NE(RecorderBoxes()[i].text.find(said[i]), std::string::npos) << RecorderBoxesText();
    RecorderClear();
}

// A number typed past its digits is refused by the real message box, closed by Enter through the input queue:
// the box's focus coming back keeps the digits typed and their count, so a further digit only beeps and
// Backspace then a digit edits the same number.
TEST_F(CtlFocusTest, ANumberKeepsItsDigitsAcrossTheRealMessage)
{
    SetForegroundWindow(ScrSlotAt(slot)->window);
    Pump(100);
    FldSetFocus("A");
    SetWindowTextA(Edit(), "");
    RecorderShowAndEnter();
    TypeChars("123456");
    ASSERT_TRUE(PumpUntil([] { return !RecorderBoxes().empty(); })) << EditText();
    Pump(300);
    TypeChars("7");
    Pump(200);
    RecorderInstall();
    EXPECT_EQ(RecorderBoxesText(), "|“Ａ”は5バイトまでです。（6 バイト）\n");
    EXPECT_EQ(EditText(), "12345");
    Keys({VK_BACK});
    TypeChars("9");
    EXPECT_TRUE(PumpUntil([&] { return EditText() == "12349"; }, 2000)) << EditText();
    RecorderClear();
}

TEST_F(CtlFocusTest, DisplayFormats)
{
    struct Case {
        char type, edit;
        int digits, decimals, length;
        const char *text, *shown;
    } cases[] = {
        {'N', 'L', 3, 1, 3, "123.4", "  *"}, // too long for its digits: one star right-aligned
        {'N', 'L', 5, 1, 5, "1.26", "  1.3"},
        {'N', 'L', 5, 0, 5, "42", "42"},
        {'N', 'L', 7, 0, 7, "1,234", "1234"}, // separators are not taken for the end of the number
        {'N', 'L', 4, 0, 4, "", ""},          // blanks, then trailing blanks removed
        {'N', 'Z', 5, 0, 5, "007", "007"},
        {'N', 'K', 9, 0, 9, "1234567", "1,234,567"},
        {'N', 'K', 5, 0, 4, "1234567", "****"},
        {'h', 'L', 4, 1, 4, "-2", "  －"},
        {'h', 'L', 4, 1, 4, "-1", "  ＊"},
        {'h', 'L', 5, 1, 5, "2.26", "  2.3"},
        {'f', 'L', 2, 0, 2, "0", "○"},
        {'f', 'L', 2, 0, 2, "-1", "×"},
        {'f', 'L', 2, 0, 2, "×", "×"},
        {'b', 'L', 3, 0, 3, "0", ""},
        {'-', 'L', 3, 0, 3, "0", "－"},
        {'d', 'L', 6, 0, 6, "abc", "Abc"},
        {'X', 'L', 6, 0, 6, "ab  ", "ab"},
    };
    CtlEntry &e = E("B");
    for (const Case &c : cases) {
        e.type = c.type, e.edit = c.edit, e.digits = c.digits, e.decimals = c.decimals, e.length = c.length;
        e.displayWidth = 20;
        CtlFormatValue(Idx("B"), c.text);
        EXPECT_STREQ(e.value, c.shown) << c.type << " " << c.edit << " '" << c.text << "'";
    }
    e.type = 'a';
    CtlFormatValue(Idx("B"), "*");
    EXPECT_EQ(e.textColour, 3);
    CtlFormatValue(Idx("B"), "x");
    EXPECT_EQ(e.textColour, 0);
}

TEST_F(CtlFocusTest, KeysDispatchThroughTheirButtons)
{
    ScrSlotAt(slot)->commandWindow = main;
    ScrKeyDispatch(VK_F1); // the button with return code 112
    ScrKeyDispatch(VK_F2); // no control: dropped
    ScrKeyDispatch(VK_ESCAPE);
    ASSERT_EQ(s_commands.size(), 2u);
    EXPECT_EQ(s_commands[0].first, 112u);
    EXPECT_EQ(s_commands[1].first, 100u);
    EXPECT_EQ(ScrLastKey(), 100);
    E("BTN").state = CTL_DISABLED;
    ScrKeyDispatch(VK_F1);
    EXPECT_EQ(s_commands.size(), 2u);
    // F11 on a field with candidates opens them, and reaches the screen through the key bar's F11.
    FldSetFocus("H");
    ScrKeyDispatch(VK_F11);
    EXPECT_EQ(SelLastRequest(), Idx("H"));
    ASSERT_EQ(s_commands.size(), 3u);
    EXPECT_EQ(s_commands[2].first, 122u);
}

TEST_F(CtlFocusTest, EditBoxFollowsScrollingAndTheCandidateButton)
{
    ScrSlot &s = *ScrSlotAt(slot);
    FldSetFocus("H"); // a field with candidates gets the button beside it
    const CtlEntry &h = E("H"), &cb = *CtlAt(s.cbbox);
    EXPECT_EQ(cb.state, CTL_ENABLED);
    EXPECT_EQ(cb.x, h.x + h.width);
    EXPECT_EQ(cb.y, h.y + 1);
    FldSetFocus("A"); // and loses it when the focus leaves
    EXPECT_EQ(cb.state, CTL_HIDDEN);
    // A field scrolled under the top band gets an empty edit box.
    s.drawY = E("A").y + 1 - s.topBand + 5;
    FldSetFocus("A");
    RECT r;
    GetWindowRect(Edit(), &r);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
}
