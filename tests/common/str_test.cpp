// Shift-JIS helpers: byte kinds, safe substrings, digit counters, blanks and alignment.
#include "common/str.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

// Positions count bytes from 1: 1 is a lead byte, 2 a trail byte, 0 a single byte. Anything
// outside the text, its terminator included, gives -1.
TEST(StrByteKind, ClassifiesLeadTrailAndSingleBytes)
{
    const char *text = "あA"; // 0x82 0xA0 0x41
    struct {
        int position, kind;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, -1}, {0, -1}, {-3, -1}};
    for (auto c : cases)
        EXPECT_EQ(StrByteKind(text, c.position), c.kind) << c.position;
    // The trail byte of 表 (0x95 0x5C) equals the backslash and is still a trail byte.
    EXPECT_EQ(StrByteKind("表\\", 2), 2);
    EXPECT_EQ(StrByteKind("表\\", 3), 0);
}

// Both 表 and ソ end in 0x5C, so a plain byte search would report a backslash in either. Only the
// real one after ソ may count.
TEST(StrHasChar, IgnoresTrailBytesThatLookLikeAscii)
{
    EXPECT_EQ(StrHasChar("表", '\\'), 0);
    EXPECT_EQ(StrHasChar("ソ\\x", '\\'), 1);
    EXPECT_EQ(StrHasChar("abc", 'z'), 0);
}

TEST(StrMid, NeverEndsInHalfACharacter)
{
    char out[64];
    // Three bytes from the first would take あ and the lead byte of い; the lone lead byte is
    // dropped.
    EXPECT_EQ(StrMid(out, "あいう", 1, 3), 0);
    EXPECT_STREQ(out, "あ");
    // Asking for more than is left copies the rest and returns -1. A start outside the text
    // returns 0 with an empty result, so 0 does not prove that something was copied.
    EXPECT_EQ(StrMid(out, "abc", 2, 5), -1);
    EXPECT_STREQ(out, "bc");
    EXPECT_EQ(StrMid(out, "abc", 0, 2), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(StrMid(out, "abc", 4, 2), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(StrMidInt("AB1234", 3, 2), 12);
    EXPECT_EQ(StrMidInt("12", 1, 500), 12); // an over-long count stays inside the local buffer
}

// The width stays fixed, so 999 wraps to 000 and 000 to 999. A carry that reaches a letter moves
// it on by one: A9 becomes B0.
TEST(StrDigits, CountUpAndDownInPlace)
{
    struct {
        const char *before, *inc, *dec;
    } cases[] = {
        {"099", "100", "098"}, {"009", "010", "008"}, {"A9", "B0", "A8"},
        {"100", "101", "099"}, {"999", "000", "998"}, {"000", "001", "999"},
    };
    for (auto c : cases) {
        char text[8];
        strcpy(text, c.before);
        StrIncDigits(text);
        EXPECT_STREQ(text, c.inc) << c.before;
        // The first call changed the text in place, so it is set again before counting down.
        strcpy(text, c.before);
        StrDecDigits(text);
        EXPECT_STREQ(text, c.dec) << c.before;
    }
}

TEST(StrNumbers, TailBetweenAndNumericPart)
{
    // One digit at the very end is not enough: ABC2 and 7 give -1. The last byte need not be a
    // digit, though, as AB1X gives 1.
    struct {
        const char *text;
        int value;
    } tails[] = {{"AB12", 12}, {"ABC2", -1}, {"AB1X", 1}, {"7", -1}, {"", -1}, {"X123", 123}};
    for (auto t : tails)
        EXPECT_EQ(StrTailNumber(t.text), t.value) << t.text;
    EXPECT_EQ(StrNumberBetween("SENDMESSAGE(12)", '(', ')'), 12);
    EXPECT_EQ(StrNumberBetween("<7>x", '<', '>'), 7);
    // The sign, digits and point are kept while the comma and the characters around the number go;
    // the value returned is that of the kept text.
    char kept[32];
    EXPECT_DOUBLE_EQ(StrNumericPart(kept, "約-1,234.5円"), -1234.5);
    EXPECT_STREQ(kept, "-1234.5");
}

TEST(StrBlanks, TrimSkipRemove)
{
    // Mode 0 trims both ends, 1 the front, 2 the back, and 3 nothing. Blanks between words stay in
    // each case.
    struct {
        int mode;
        const char *result;
    } trims[] = {{0, "a b"}, {1, "a b  "}, {2, "  a b"}, {3, "  a b  "}};
    for (auto t : trims) {
        char text[16] = "  a b  ";
        StrTrim(text, t.mode);
        EXPECT_STREQ(text, t.result) << t.mode;
    }
    char wide[16] = "　a　";
    StrTrim(wide, 0);
    EXPECT_STREQ(wide, "　a　"); // StrTrim leaves full-width spaces alone
    // Unlike StrTrim, skipping and removing blanks also take the full-width space.
    EXPECT_STREQ(StrSkipBlanks(" 　 x y"), "x y");
    char out[32];
    StrRemoveBlanks(out, " a　b c表 ");
    EXPECT_STREQ(out, "abc表");
    // The second byte of 表 equals the removed character. Removing by bytes would leave half a
    // character behind.
    char text[16] = "表\\a\\";
    StrRemoveChar(text, '\\');
    EXPECT_STREQ(text, "表a");
    // Each match becomes a blank, so the length stays the same.
    StrBlankChar(out, "a?b?", '?');
    EXPECT_STREQ(out, "a b ");
    // Only single-byte letters change; the half-width kana and both bytes of あ stay as they are.
    char upper[16] = "abcｱあz";
    StrUpper(upper);
    EXPECT_STREQ(upper, "ABCｱあZ");
    EXPECT_EQ(StrCountSpaces(" a\tb\n"), 3);
}

// Centring pads on the left only, by half the gap: width 7 leaves 5 and gives two blanks. A gap of
// 1 still gives one blank, and a text wider than the field is copied whole.
TEST(StrAlign, CenterAndRightAlign)
{
    struct {
        const char *text;
        int width;
        const char *result;
    } centers[] = {{"ab", 7, "  ab"}, {"ab", 3, " ab"}, {"ab", 5, " ab"}, {"ab", 6, "  ab"}, {"abc", 2, "abc"}};
    for (auto c : centers) {
        char out[32];
        StrCenter(out, c.text, c.width);
        EXPECT_STREQ(out, c.result) << c.text << " " << c.width;
    }
    // The array could hold 290 characters itself, so the refusal below comes from the limit inside
    // StrRightAlign and not from this buffer.
    char text[300] = "12";
    StrRightAlign(text, 5);
    EXPECT_STREQ(text, "   12");
    StrRightAlign(text, 3);
    EXPECT_STREQ(text, "   12");
    strcpy(text, "x");
    StrRightAlign(text, 290); // wider than the local buffer: left unchanged, nothing overrun
    EXPECT_STREQ(text, "x");
}

// The size includes the terminator, so four bytes hold three of text. The result is 0 for a whole
// copy and -1 for a cut one.
TEST(StrCopy, CutsAtAWholeCharacterAndSaysSo)
{
    char out[4];
    EXPECT_EQ(StrCopy(out, sizeof out, "abc"), 0);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(StrCopy(out, sizeof out, "aあい"), -1); // a + あ fits, い would be split
    EXPECT_STREQ(out, "aあ");
    EXPECT_EQ(StrCopy(out, sizeof out, "abあ"), -1); // the lead byte of あ is dropped
    EXPECT_STREQ(out, "ab");
}

TEST(StrWide, RoundTripsThroughUtf16)
{
    const char *text = "表ソ能ｱ\\x";
    std::wstring wide = StrToWide(text);
    // The escapes spell out the UTF-16 values, so this side does not depend on the conversion
    // under test. The half-width ｱ keeps its own code, U+FF71, and is not widened.
    EXPECT_EQ(wide, L"\u8868\u30bd\u80fd\uff71\\x");
    EXPECT_EQ(StrFromWide(wide.c_str()), text);
}

TEST(StrLinePieces, CutByBytesWithoutSplittingACharacter)
{
    // Collects the pieces of a text. StrLinePieceEnd tells where the latest StrNextLinePiece
    // stopped, so it must be read before another piece is cut.
    auto pieces = [](const char *text, int width) {
        std::vector<std::string> all;
        char out[64];
        int start = 0;
        // The guard ends the test with a wrong list instead of an endless loop if the start ever
        // stops moving.
        for (int guard = 0; guard < 50; guard++) {
            int last = StrNextLinePiece(start, width, out, text);
            all.push_back(out);
            if (last)
                break;
            start = StrLinePieceEnd();
        }
        return all;
    };
    EXPECT_EQ(pieces("abcdefghijklmnopqrstuvwxy", 10), (std::vector<std::string>{"abcdefghij", "klmnopqrst", "uvwxy"}));
    EXPECT_EQ(pieces("abあい", 3), (std::vector<std::string>{"ab", "あ", "い"})); // the cut falls on a lead byte
    EXPECT_EQ(pieces("表ソ", 1), (std::vector<std::string>{"表", "ソ"}));         // a width of 1 still moves on
    // A text that fills the width exactly is already the last piece; no empty one follows.
    EXPECT_EQ(pieces("abc", 3), (std::vector<std::string>{"abc"}));

    // A text without the separator counts 0 items, not 1; with it, the count is the separators
    // plus one.
    struct {
        const char *text;
        char separator;
        int items;
    } lists[] = {{"a,b,c", ',', 3}, {"abc", ',', 0}, {"", ',', 0}, {"表|ソ", '|', 2}, {"表", '\\', 0}};
    for (auto l : lists)
        EXPECT_EQ(StrCountListItems(l.text, l.separator), l.items) << l.text;
}

// StrToFull converts byte by byte, so ﾊﾟ stays two characters, while StrToFullKana looks ahead and
// joins the mark to its kana. A byte without a full form, such as ~, disappears from both.
TEST(StrToFull, ConvertsByTheTablesAndDropsWhatHasNoForm)
{
    struct {
        const char *text, *full, *kana;
    } cases[] = {
        {"ab-1", "ａｂ－１", "ａｂ－１"},
        {"~", "", ""},
        {"a~b", "ａｂ", "ａｂ"},
        {"@", "＠", "＠"},
        {"*ox", "＊ｏｘ", "＊ｏｘ"}, // the first pair of a byte wins
        {"\"\\", "”￥", "”￥"},
        {"ｱｲｰ", "アイー", "アイー"},
        {"ﾊﾟｿｺﾝ", "ハ゜ソコン", "パソコン"}, // only the kana form joins a kana and its mark
        {"ｶﾞｳﾞﾎﾟ", "カ゛ウ゛ホ゜", "ガヴポ"},
        {"ｱﾞ", "ア゛", "ア゛"}, // no voiced form: the mark stands on its own
        {"ﾟｶ", "゜カ", "゜カ"},
        {"漢ｶﾞ1", nullptr, "漢ガ１"}, // the kana form keeps double-byte characters
        {"", "", ""},
    };
    for (auto c : cases) {
        char out[64];
        if (c.full) { // StrToFull takes half-width texts only
            StrToFull(out, sizeof out, c.text);
            EXPECT_STREQ(out, c.full) << c.text;
        }
        StrToFullKana(out, sizeof out, c.text);
        EXPECT_STREQ(out, c.kana) << c.text;
    }
    // ABC would need six bytes and a terminator. Five are usable here, which leaves room for two
    // characters.
    char small[6];
    StrToFullKana(small, sizeof small, "ABC");
    EXPECT_STREQ(small, "ＡＢ"); // cut at a whole character
    char one[3];
    EXPECT_EQ(StrToFullChar(one, 'Z'), 0);
    EXPECT_STREQ(one, "Ｚ");
    // Failure also empties the output, so no earlier character is left in it.
    EXPECT_EQ(StrToFullChar(one, '~'), -1);
    EXPECT_STREQ(one, "");
}

// A character without a half-width form becomes *, which is also the result for ＊ itself, so the
// two cannot be told apart afterwards. A voiced kana grows into two bytes, the kana and its mark.
TEST(StrToHalf, ConvertsByTheTablesAndMarksWhatHasNoForm)
{
    struct {
        const char *text, *half;
    } cases[] = {
        {"ＡＢ１", "AB1"}, {"ガ", "ｶﾞ"},    {"ぁ", "*"}, {"＠", "@"},      {"○×△〒", "ox**"},
        {"アー゛", "ｱｰﾞ"}, {"”￥", "\"\\"}, {"＊", "*"}, {"Ａb１", "Ab1"}, // single bytes pass through
        {"", ""},
    };
    for (auto c : cases)
        EXPECT_STREQ(StrToHalf(c.text), c.half) << c.text;
    EXPECT_STREQ(StrToHalfChar("パ"), "ﾊﾟ");
    EXPECT_STREQ(StrToHalfChar("漢"), "*");
    // Every half-width byte with a full-width form comes back through StrToHalf.
    for (int b = 0x20; b < 0xE0; b++) {
        char full[3];
        // The asterisk is left out because it also marks a missing form, so getting it back would
        // prove nothing.
        if (StrToFullChar(full, (unsigned char)b) == 0 && b != '*') {
            // The cast is needed where char is signed: kana bytes above 0x7F would otherwise
            // compare as negative numbers.
            EXPECT_EQ((unsigned char)StrToHalf(full)[0], b) << b;
        }
    }
}

TEST(StrSplit, NamesValuesAndTrailingNumbers)
{
    char head[32], tail[32];
    // The head ends at the first separator and the tail starts after the last one, so the middle
    // is lost: a:b:c gives a and c. Without a usable separator the whole text is the head and the
    // tail is empty.
    struct {
        const char *text;
        char separator;
        const char *head, *tail;
    } splits[] = {
        {"KEY=A=B", '=', "KEY", "B"}, {"KEY", '=', "KEY", ""},    {"=A", '=', "=A", ""}, // never at the first byte
        {"表=1", '=', "表", "1"},     {"ソ\\x", '\\', "ソ", "x"}, // 0x5C inside ソ is no separator
        {"a:b:c", ':', "a", "c"},
    };
    for (auto s : splits) {
        StrSplitAt(s.text, head, sizeof head, tail, sizeof tail, s.separator);
        EXPECT_STREQ(head, s.head) << s.text;
        EXPECT_STREQ(tail, s.tail) << s.text;
    }
    StrSplitNameValue("KEY=A=B", head, sizeof head, tail, sizeof tail);
    EXPECT_STREQ(head, "KEY");
    EXPECT_STREQ(tail, "B");
    StrSplitNameValue("NOVALUE", head, sizeof head, tail, sizeof tail);
    EXPECT_STREQ(tail, "");

    // Without a trailing number the result is -1 and the head is the whole text. Digits too large
    // for an int are treated the same way and stay in the head.
    struct {
        const char *text, *head;
        int number;
    } numbers[] = {{"ITEM012", "ITEM", 12},
                   {"ITEM", "ITEM", -1},
                   {"123", "", 123},
                   {"", "", -1},
                   {"Q99999999999", "Q99999999999", -1}};
    for (auto n : numbers) {
        EXPECT_EQ(StrSplitNumber(head, sizeof head, n.text), n.number) << n.text;
        EXPECT_STREQ(head, n.head) << n.text;
    }
    EXPECT_EQ(StrCountChar("a,b,ソ,", ','), 3);
}

// Mode 1 removes the comma and point, mode 0 masks them with ＊, and mode 2 masks the plus and
// minus signs. Masking swaps two bytes for two, so only removal shortens the text.
TEST(StrMaskWideSigns, RemovesOrMasksSignsAndTrimsWideBlanks)
{
    char text[64];
    strcpy(text, "１，２３４．５");
    StrMaskWideSigns(text, 1);
    EXPECT_STREQ(text, "１２３４５");
    strcpy(text, "１，２３４．５");
    StrMaskWideSigns(text, 0);
    EXPECT_STREQ(text, "１＊２３４＊５");
    strcpy(text, "－＋あ");
    StrMaskWideSigns(text, 2);
    EXPECT_STREQ(text, "＊＊あ");
    strcpy(text, "あ　　");
    StrTrimRightWide(text);
    EXPECT_STREQ(text, "あ");
    // Trimming stops at the half-width blank, and the leading full-width blank is not touched.
    strcpy(text, "　あ 　");
    StrTrimRightWide(text);
    EXPECT_STREQ(text, "　あ ");
}

TEST(StrReadLine, LinesOfAMemoryTextWithQuotesAndStepBack)
{
    char line[16];
    // The reader keeps its place between calls, so it has to be reset before a new text unless the
    // last one was read to its end.
    StrReadLineReset();
    const char *text = "a\r\nb";
    // A positive result means more text follows: here 3, the bytes of a, CR and LF. The last line
    // returns -1 but is still delivered, and the next call starts afresh.
    EXPECT_EQ(StrReadLine(line, 10, text), 3);
    EXPECT_STREQ(line, "a");
    EXPECT_EQ(StrReadLine(line, 10, text), -1);
    EXPECT_STREQ(line, "b");

    const char *quoted = "\"x\ny\"\nz"; // a line feed inside quotes belongs to the line
    EXPECT_EQ(StrReadLine(line, 10, quoted), 6);
    EXPECT_STREQ(line, "x\ny");
    EXPECT_EQ(StrReadLine(line, 10, quoted), -1);
    EXPECT_STREQ(line, "z");

    const char *three = "one\ntwo\nthree";
    EXPECT_GT(StrReadLine(line, 10, three), 0);
    EXPECT_GT(StrReadLine(line, 10, three), 0);
    EXPECT_STREQ(line, "two");
    // One step back makes the line just read come again.
    StrReadLineBack();
    EXPECT_GT(StrReadLine(line, 10, three), 0);
    EXPECT_STREQ(line, "two");
    // The limit counts characters without the terminator, so the buffer needs one byte more than
    // the limit.
    EXPECT_EQ(StrReadLine(line, 3, three), -2); // "three" is longer than 3
    EXPECT_STREQ(line, "thr");
    EXPECT_EQ(StrReadLine(line, 10, three), 4); // the reader started over
    EXPECT_STREQ(line, "one");
    // The reader stands after the first line here; without the reset the next text would not be
    // read from its start.
    StrReadLineReset();

    std::string many;
    for (int i = 0; i < 1001; i++)
        many += "l\n";
    int rc = 0, lines = 0;
    // The loop counts only lines with a positive result. The line that ends the reading is missing
    // from the count, hence the added one.
    while ((rc = StrReadLine(line, 10, many.c_str())) > 0)
        lines++;
    EXPECT_EQ(lines + 1, 1000); // the thousandth line ends the reading
    // Leading tabs and the closing CR are dropped. Starting at the front of a new text also shows
    // that the line limit put the reader back.
    EXPECT_EQ(StrReadLine(line, 10, "\t\tq\r"), -1);
    EXPECT_STREQ(line, "q");
}
