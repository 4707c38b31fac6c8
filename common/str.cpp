// Shift-JIS string helpers; owns the shared work buffers of StrSkipBlanks and StrNumericPart.
#include "common/str.h"
#include "common/sys_limits.h"
#include <windows.h>
#include <cctype>
#include <cstdlib>
#include <cstring>

// Scans, cuts, converts and splits Shift-JIS text, where the second byte of a character can equal
// an ASCII letter or sign. Most scans therefore track lead and trail bytes from the start of the
// text, through StrByteKind, StrWalk or a two-byte step, and bounded copies end in StrCutWhole so
// that no half character remains. The full-width and half-width conversions share index-aligned
// tables. State outlives a call in static variables: the skip buffer, the end of the last line
// piece, the half-width results and the line reader's position, so these functions serve one
// caller at a time.
static char s_skipWork[STR_SKIP_SIZE];
// Set by StrNextLinePiece and read through StrLinePieceEnd; the caller passes it as the next
// start.
static int s_pieceEnd; // where the next line piece starts

int StrByteKind(const char *text, int position)
{
    // Positions count from 1. The scan must begin at the start of the text because a byte alone
    // does not show whether it leads or trails. Returns 1 for a lead byte, 2 for a trail byte, 0
    // for a single byte and -1 outside the text.
    int length = (int)strlen(text);
    if (position <= 0 || position > length)
        return -1;
    bool inDouble = false;
    for (int i = 1; i <= position; i++) {
        unsigned char b = (unsigned char)text[i - 1];
        if (!inDouble) {
            if (StrIsLead(b)) {
                if (i == position)
                    return 1;
                inDouble = true;
            }
        } else {
            if (i == position && StrIsTrail(b))
                return 2;
            inDouble = false;
        }
    }
    return 0;
}

// Walks a text and calls visit(index, kind) for each byte: the one pass that every scan shares.
template <typename Visit> static void StrWalk(const char *text, Visit visit)
{
    bool inDouble = false;
    for (int i = 0; text[i]; i++) {
        unsigned char b = (unsigned char)text[i];
        int kind;
        if (!inDouble && StrIsLead(b)) {
            kind = 1;
            inDouble = true;
        } else if (inDouble) {
            kind = StrIsTrail(b) ? 2 : 0;
            inDouble = false;
        } else {
            kind = 0;
        }
        visit(i, kind);
    }
}

int StrBarLineEnd(const char *text, int start)
{
    int i = start;
    // '|' (0x7C) can be a trail byte, so the byte after a lead is stepped over. The result is the
    // index of the bar or of the terminator.
    for (; text[i] && text[i] != '|'; i++)
        if (StrIsLead((unsigned char)text[i]) && text[i + 1])
            i++;
    return i;
}

int StrHasChar(const char *text, char ch)
{
    int found = 0;
    StrWalk(text, [&](int i, int kind) {
        if (kind == 0 && text[i] == ch)
            found = 1;
    });
    return found;
}

void StrCutWhole(char *text)
{
    int length = (int)strlen(text);
    // A lead byte in last place has lost its trail byte, so it goes too.
    if (length > 0 && StrByteKind(text, length) == 1)
        text[length - 1] = '\0';
}

int StrCopy(char *dest, size_t size, const char *src)
{
    if (size == 0)
        return -1;
    size_t length = strlen(src);
    if (length < size) {
        memcpy(dest, src, length + 1);
        return 0;
    }
    // With size 4, "ab" and a double-byte character first leave "ab" plus a lead byte; StrCutWhole
    // then drops that byte. The result is still terminated and -1 reports the cut.
    memcpy(dest, src, size - 1);
    dest[size - 1] = '\0';
    StrCutWhole(dest);
    return -1;
}

int StrNextLinePiece(int start, int width, char *out, const char *text)
{
    int length = (int)strlen(text);
    // A start outside the text gives an empty last piece instead of a read past the end.
    if (start < 0 || start > length)
        start = length;
    int count = length - start;
    bool last = true;
    // A width of 0 or less takes all the rest as one piece, so out must then have room for it.
    if (count > width && width > 0) {
        count = width;
        // A cut on the first byte of a double-byte character leaves that character for the next piece.
        if (StrByteKind(text, start + count) == 1)
            count--;
        if (count == 0)
            count = 2; // a width of one byte still moves on: the whole character goes

        // After the two-byte step above, the piece may already reach the end of the text.
        last = text[start + count] == '\0';
    }
    memcpy(out, text + start, count);
    out[count] = '\0';
    s_pieceEnd = start + count;
    return last ? 1 : 0;
}

int StrLinePieceEnd() { return s_pieceEnd; }

int StrCountListItems(const char *text, char separator)
{
    int separators = 0;
    StrWalk(text, [&](int i, int kind) {
        if (kind == 0 && text[i] == separator)
            separators++;
    });
    // A text without a separator counts as 0 items, not 1; "a,b" gives 2.
    return separators ? separators + 1 : 0;
}

int StrLongestItem(const char *text)
{
    int longest = 0, start = 0, end = (int)strlen(text);
    StrWalk(text, [&](int i, int kind) {
        if (kind == 0 && text[i] == ',') {
            longest = i - start > longest ? i - start : longest;
            start = i + 1;
        }
    });
    // No comma follows the last item, so it is measured here: "ab,c,defg" gives 4.
    return end - start > longest ? end - start : longest;
}

int StrMid(char *dest, const char *src, int start, int count)
{
    dest[0] = '\0';
    int length = (int)strlen(src);
    // start counts from 1. A start outside the text or a count of 0 or less gives an empty dest
    // and 0, not the -1 that reports a text ending early.
    if (start <= 0 || start > length || count <= 0)
        return 0;
    int copied = 0;
    while (copied < count && src[start - 1 + copied]) {
        dest[copied] = src[start - 1 + copied];
        copied++;
    }
    dest[copied] = '\0';
    // The cut may shorten dest by one byte without changing the result, which rests on copied.
    // dest needs count + 1 bytes.
    StrCutWhole(dest);
    return copied < count ? -1 : 0;
}

int StrMidInt(const char *src, int start, int count)
{
    char part[STR_MIDINT_SIZE];
    if (count >= STR_MIDINT_SIZE)
        count = STR_MIDINT_SIZE - 1;
    StrMid(part, src, start, count);
    return atoi(part);
}

// The carry stops at the first byte: "999" wraps to "000", "000" to "999".
void StrIncDigits(char *digits)
{
    for (int i = (int)strlen(digits) - 1; i >= 0; i--) {
        if (digits[i] != '9') {
            digits[i]++;
            return;
        }
        digits[i] = '0';
    }
}

void StrDecDigits(char *digits)
{
    // Borrows from the right: in "100" both zeros become 9 and the 1 becomes 0, giving "099".
    for (int i = (int)strlen(digits) - 1; i >= 0; i--) {
        if (digits[i] != '0') {
            digits[i]--;
            return;
        }
        digits[i] = '9';
    }
}

int StrTailNumber(const char *text)
{
    int length = (int)strlen(text);
    // The last byte but one must be a digit, so one letter may follow the number: "lab12" gives
    // 12, "p15a" gives 15 and "lab7" gives -1.
    if (length < 2 || !isdigit((unsigned char)text[length - 2]))
        return -1;
    char digits[4] = "";
    int n = 0;
    // Looks at the last three bytes at most, which is what digits[4] can hold; a two-byte text
    // makes i start at -1.
    for (int i = length - 3; i < length; i++)
        if (i >= 0 && isdigit((unsigned char)text[i]))
            digits[n++] = text[i];
    digits[n] = '\0';
    return atoi(digits);
}

int StrNumberBetween(const char *text, char startChar, char endChar)
{
    std::string copy;
    bool copying = false;
    // The first endChar ends the scan even when no startChar came before it, and the result is
    // then 0. "a(12)b" with the two brackets gives 12.
    for (const char *p = text; *p && *p != endChar; p++) {
        if (*p == startChar)
            copying = true;
        else if (copying)
            copy += *p;
    }
    return atoi(copy.c_str());
}

double StrNumericPart(char *dest, const char *src)
{
    int n = 0;
    // The kept bytes are gathered in the shared buffer before dest is written, so dest may be src:
    // "1,234" becomes "1234". This overwrites the text last returned by StrSkipBlanks.
    StrWalk(src, [&](int i, int kind) {
        char c = src[i];
        if (kind == 0 && n < STR_SKIP_SIZE - 1 && (c == '-' || c == '.' || (c >= '0' && c <= '9')))
            s_skipWork[n++] = c;
    });
    s_skipWork[n] = '\0';
    strcpy(dest, s_skipWork);
    return atof(dest);
}

// ASCII space is never a trail byte, so the ends can be trimmed byte by byte.
void StrTrim(char *text, int mode)
{
    // Mode 0 trims both ends, 1 the front and 2 the end; any other mode leaves the text alone.
    if (mode < 0 || mode > 2)
        return;
    size_t length = strlen(text);
    if (mode == 0 || mode == 2)
        while (length > 0 && text[length - 1] == ' ')
            text[--length] = '\0';
    if (mode == 0 || mode == 1) {
        size_t lead = 0;
        while (text[lead] == ' ')
            lead++;
        // length already allows for blanks cut from the end, and the added 1 moves the terminator
        // too.
        memmove(text, text + lead, length - lead + 1);
    }
}

// Both bytes must match, since 0x40 alone is '@'. A terminator in p[0] stops the test before p[1]
// is read.
static bool StrIsWideSpace(const char *p) { return (unsigned char)p[0] == 0x81 && (unsigned char)p[1] == 0x40; }

const char *StrSkipBlanks(const char *text)
{
    while (*text == ' ' || StrIsWideSpace(text))
        text += (*text == ' ') ? 1 : 2;
    StrCopy(s_skipWork, sizeof s_skipWork, text);
    // The result lasts until the next call of this function or of StrNumericPart.
    return s_skipWork;
}

void StrRemoveBlanks(char *dest, const char *src)
{
    int n = 0;
    for (int i = 0; src[i];) {
        if (StrIsWideSpace(src + i)) {
            i += 2;
        } else if (StrIsLead((unsigned char)src[i]) && src[i + 1]) {
            dest[n++] = src[i++];
            dest[n++] = src[i++];
        } else {
            if (src[i] != ' ')
                dest[n++] = src[i];
            i++;
        }
    }
    dest[n] = '\0';
}

void StrRemoveChar(char *text, char ch)
{
    int n = 0;
    // n never passes i, so packing in place does not overwrite bytes the walk has yet to read.
    StrWalk(text, [&](int i, int kind) {
        if (!(kind == 0 && text[i] == ch))
            text[n++] = text[i];
    });
    text[n] = '\0';
}

void StrBlankChar(char *dest, const char *src, char ch)
{
    int i = 0;
    for (; src[i]; i++)
        dest[i] = (src[i] == ch) ? ' ' : src[i];
    dest[i] = '\0';
}

void StrUpper(char *text)
{
    // The codes of 'a' to 'z' lie in the trail-byte range; without the kind test some double-byte
    // characters would turn into others.
    StrWalk(text, [&](int i, int kind) {
        if (kind == 0 && text[i] >= 'a' && text[i] <= 'z')
            text[i] = (char)(text[i] - 'a' + 'A');
    });
}

int StrCountSpaces(const char *text)
{
    int count = 0;
    // Tabs and line ends count as well. The cast is needed because isspace is undefined for
    // negative values other than EOF.
    for (; *text; text++)
        if (isspace((unsigned char)*text))
            count++;
    return count;
}

void StrCenter(char *dest, const char *text, int width)
{
    int d = width - (int)strlen(text);
    // A single spare byte goes in front rather than halving to 0. Width 10 with "abc" gives 7 / 2
    // = 3 blanks; nothing is added behind, and a text wider than width is copied whole.
    if (d > 1)
        d /= 2;
    int n = 0;
    for (; n < d; n++)
        dest[n] = ' ';
    strcpy(dest + n, text);
}

void StrRightAlign(char *text, int width)
{
    int length = (int)strlen(text);
    if (length == width)
        return;
    char work[STR_ALIGN_SIZE];
    int pad = width - length;
    if (pad < 0)
        pad = 0;
    // A result too long for work leaves the text as it was. The caller's buffer must hold width +
    // 1 bytes, as the padded text is written back into it.
    if (pad > STR_ALIGN_SIZE - 1 - length) // the result must fit the local buffer
        return;
    memset(work, ' ', pad);
    memcpy(work + pad, text, length + 1);
    memcpy(text, work, pad + length + 1);
}

std::wstring StrToWide(const char *text)
{
    // With length -1 the count includes the terminator, which the resize below removes again.
    int n = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(932, 0, text, -1, &wide[0], n);
    wide.resize(n - 1);
    return wide;
}

std::string StrFromWide(const wchar_t *text, int length)
{
    // A length of 0 makes the call fail, which gives the empty string; a negative length reads up
    // to the terminator.
    int n = WideCharToMultiByte(932, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string narrow(n, '\0');
    WideCharToMultiByte(932, 0, text, length, &narrow[0], n, nullptr, nullptr);
    if (length < 0)
        narrow.resize(n - 1); // drop the terminator counted with length -1
    return narrow;
}

// Full-width forms of single-byte characters: each full-width entry is one double-byte character,
// index-aligned with its half-width byte. Digits, letters and signs; katakana and the sound marks; symbols,
// where △ and 〒 stand as a second and third '*' (so '*' gives ＊) and ○ and × as 'o' and 'x' after the
// letters (so those give ｏ and ｘ).
static const char STR_WIDE_ALNUM[] =
    "　０１２３４５６７８９－＋．，ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ";
// The order must match the wide table entry for entry: lookups turn index i here into byte 2 * i
// there.
static const char STR_HALF_ALNUM[] = " 0123456789-+.,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static const char STR_WIDE_KANA[] =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンー゛゜";
static const char STR_HALF_KANA[] = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｰﾞﾟ";
static const char STR_WIDE_SIGNS[] = "＊：；？！／（）［］「」＝＜＞＄％＃＆＠＾・＊＿○×△〒”￥";
static const char STR_HALF_SIGNS[] = "*:;?!/()[]｢｣=<>$%#&@^･*_ox**\"\\";
// Voiced katakana and their two half-width bytes (kana and sound mark).
static const char STR_WIDE_VOICED[] = "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ";
static const char STR_HALF_VOICED[] = "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ";

int StrToFullChar(char *out, unsigned char byte)
{
    static const struct {
        const char *wide, *half;
    } tables[] = {{STR_WIDE_ALNUM, STR_HALF_ALNUM}, {STR_WIDE_KANA, STR_HALF_KANA}, {STR_WIDE_SIGNS, STR_HALF_SIGNS}};
    out[0] = '\0';
    // strchr would find the terminator of the first table for a zero byte, so that byte is turned
    // away first.
    if (byte == 0)
        return -1;
    for (const auto &t : tables) {
        if (const char *at = strchr(t.half, byte)) {
            // '5' stands at index 6 of the first table, so bytes 12 and 13 of the wide table give
            // its full-width form.
            size_t i = (size_t)(at - t.half);
            out[0] = t.wide[2 * i];
            out[1] = t.wide[2 * i + 1];
            out[2] = '\0';
            return 0;
        }
    }
    return -1;
}

// Appends one double-byte character when it fits with the terminator.
static void StrPutPair(char *dest, size_t size, size_t &n, const char *pair)
{
    // The test leaves room for two bytes and the terminator. A pair that does not fit leaves n
    // unchanged, so later pairs fail as well and the text ends at a whole character.
    if (pair[0] && pair[1] && n + 3 <= size) {
        dest[n++] = pair[0];
        dest[n++] = pair[1];
        dest[n] = '\0';
    }
}

// The voiced character of a half-width kana followed by its sound mark, or nullptr.
static const char *StrVoiced(char kana, char mark)
{
    // Both tables use two bytes per entry, so the same offset i serves for either.
    for (size_t i = 0; STR_HALF_VOICED[i] && STR_HALF_VOICED[i + 1]; i += 2)
        if (STR_HALF_VOICED[i] == kana && STR_HALF_VOICED[i + 1] == mark)
            return STR_WIDE_VOICED + i;
    return nullptr;
}

// The full-width form of each byte; with kana, double-byte characters are kept and a kana with its sound
// mark becomes the one voiced character.
static void StrToFullWith(char *dest, size_t size, const char *text, bool kana)
{
    if (size == 0)
        return;
    dest[0] = '\0';
    size_t n = 0;
    for (int i = 0; text[i]; i++) {
        if (kana && StrIsLead((unsigned char)text[i]) && text[i + 1]) {
            StrPutPair(dest, size, n, text + i);
            i++;
            continue;
        }
        // The pair is tried before the single byte; otherwise the kana and its mark would become
        // two separate characters.
        const char *voiced = kana && text[i + 1] ? StrVoiced(text[i], text[i + 1]) : nullptr;
        if (voiced) {
            StrPutPair(dest, size, n, voiced);
            i++;
            continue;
        }
        char wide[3];
        // A byte found in no table is left out of the result.
        if (StrToFullChar(wide, (unsigned char)text[i]) == 0)
            StrPutPair(dest, size, n, wide);
    }
}

void StrToFull(char *dest, size_t size, const char *text) { StrToFullWith(dest, size, text, false); }

void StrToFullKana(char *dest, size_t size, const char *text) { StrToFullWith(dest, size, text, true); }

// ---- Splitting, masks and half-width forms ----

int StrCountChar(const char *text, char ch)
{
    int count = 0;
    StrWalk(text, [&](int i, int kind) { count += kind == 0 && text[i] == ch; });
    return count;
}

// Copies count bytes of text into a buffer of size bytes, terminated.
static void StrPut(char *dest, size_t size, const char *text, size_t count)
{
    if (size == 0)
        return;
    // The copy gives the piece a terminator, which StrCopy needs to measure it.
    std::string piece(text, count);
    StrCopy(dest, size, piece.c_str());
}

void StrSplitAt(const char *text, char *head, size_t headSize, char *tail, size_t tailSize, char separator)
{
    int first = -1, last = -1;
    StrWalk(text, [&](int i, int kind) {
        // A separator at index 0 does not count. The head ends at the first separator and the tail
        // starts after the last, so "a,b,c" gives "a" and "c" and the middle is dropped.
        if (kind == 0 && i > 0 && text[i] == separator) {
            if (first < 0)
                first = i;
            last = i;
        }
    });
    if (first < 0) {
        StrPut(head, headSize, text, strlen(text));
        StrPut(tail, tailSize, "", 0);
        return;
    }
    StrPut(head, headSize, text, (size_t)first);
    StrPut(tail, tailSize, text + last + 1, strlen(text + last + 1));
}

void StrSplitNameValue(const char *text, char *name, size_t nameSize, char *value, size_t valueSize)
{
    const char *first = strchr(text, '='), *last = strrchr(text, '=');
    // '=' (0x3D) is never a trail byte in code page 932, so a plain search is exact.
    if (!first) {
        StrPut(name, nameSize, text, strlen(text));
        StrPut(value, valueSize, "", 0);
        return;
    }
    // Unlike StrSplitAt, a leading '=' counts and gives an empty name. "a=b=c" gives "a" and "c".
    StrPut(name, nameSize, text, (size_t)(first - text));
    StrPut(value, valueSize, last + 1, strlen(last + 1));
}

int StrSplitNumber(char *head, size_t headSize, const char *text)
{
    size_t length = strlen(text), start = length;
    while (start > 0 && isdigit((unsigned char)text[start - 1]))
        start--;
    if (start == length || length - start > 9) { // no trailing digits, or more than an int holds
        StrPut(head, headSize, text, length);
        return -1;
    }
    // head must not be text itself: its terminator would land on the first digit before atoi reads
    // it. "lab12" gives "lab" and 12.
    StrPut(head, headSize, text, start);
    return atoi(text + start);
}

void StrTrimRightWide(char *text)
{
    size_t n = strlen(text);
    // The kind test makes sure the two matching bytes are one character, not a trail byte followed
    // by '@'.
    while (n >= 2 && strncmp(text + n - 2, "　", 2) == 0 && StrByteKind(text, (int)n - 1) == 1)
        text[n -= 2] = '\0';
}

void StrMaskWideSigns(char *text, int mode)
{
    static const char *const SIGNS[] = {"－", "＋", "．", "，"};
    size_t out = 0;
    for (size_t i = 0; text[i];) {
        size_t step = StrIsLead((unsigned char)text[i]) && text[i + 1] ? 2 : 1;
        bool sign = false;
        for (const char *s : SIGNS)
            sign = sign || (step == 2 && strncmp(text + i, s, 2) == 0);
        // Mode 1 removes the signs and any other mode puts a wide star in their place: "１－２"
        // becomes "１２" or "１＊２". Neither lengthens the text, so it can be rewritten in place.
        if (sign && mode != 1) {
            memcpy(text + out, "＊", 2);
            out += 2;
        } else if (!sign) {
            memmove(text + out, text + i, step);
            out += step;
        }
        i += step;
    }
    text[out] = '\0';
}

// The half-width form of one double-byte character by the tables in the order alnum, kana, voiced, signs.
static std::string StrHalfOf(const char *pair)
{
    static const struct {
        const char *wide, *half;
        int width;
    } tables[] = {{STR_WIDE_ALNUM, STR_HALF_ALNUM, 1},
                  {STR_WIDE_KANA, STR_HALF_KANA, 1},
                  {STR_WIDE_VOICED, STR_HALF_VOICED, 2},
                  {STR_WIDE_SIGNS, STR_HALF_SIGNS, 1}};
    for (const auto &t : tables)
        for (size_t i = 0; t.wide[i] && t.wide[i + 1]; i += 2)
            if (t.wide[i] == pair[0] && t.wide[i + 1] == pair[1])
                return std::string(t.half + (i / 2) * t.width, (size_t)t.width);
    return "*";
}

const char *StrToHalfChar(const char *wide)
{
    static std::string s_half;
    // Null, empty or one-byte input gives "*", as does a character found in no table. The pointer
    // lasts until the next call.
    s_half = wide && wide[0] && wide[1] ? StrHalfOf(wide) : "*";
    return s_half.c_str();
}

const char *StrToHalf(const char *text)
{
    static std::string s_half;
    // text must not be the previous result, which is emptied here before it is read. A null text
    // gives "".
    s_half.clear();
    for (size_t i = 0; text && text[i];) {
        if (StrIsLead((unsigned char)text[i]) && text[i + 1]) {
            s_half += StrHalfOf(text + i);
            i += 2;
        } else {
            s_half += text[i++]; // single-byte characters pass through
        }
    }
    return s_half.c_str();
}

// ---- The line reader ----

namespace
{
struct LineReader {
    // position is the offset where the next line starts, 0 meaning the beginning; the saved pair
    // is the state before the last read, which allows one step back.
    int position = 0, count = 0;
    int savedPosition = 0, savedCount = 0;
};
} // namespace
static LineReader s_reader;
constexpr int STR_LINE_LIMIT = 1000; // lines read from one text before the reader starts over

// Reads the next line of the same text at each call and returns the offset of the one after it. At
// the end it returns -1 with the last line in dest and starts over. "ab\ncd" gives "ab" with 3,
// then "cd" with -1. maximum values -1 and -2 are commands that leave dest and text untouched.
// dest needs maximum + 1 bytes.
int StrReadLine(char *dest, int maximum, const char *text)
{
    LineReader &r = s_reader;
    if (maximum == -1) {
        r.position = r.count = 0;
        return 0;
    }
    if (maximum == -2) {
        r.position = r.savedPosition;
        r.count = r.savedCount;
        return 0;
    }
    if (r.position == 0)
        r.count = 0;
    // Saved before anything moves, so StrReadLineBack can repeat even a read that ended with a
    // reset.
    r.savedPosition = r.position;
    r.savedCount = r.count;
    int quotes = 0, copied = 0;
    for (int i = r.position;; i++) {
        char c = text[i];
        // While exactly one quote has been seen, a line end is copied into dest as part of the
        // line. Quotes, tabs and carriage returns are dropped.
        if (c == '\n' && quotes != 1) {
            dest[copied] = '\0';
            r.count++;
            r.position = i + 1;
            if (r.count >= STR_LINE_LIMIT) {
                r.position = r.count = 0;
                return -1;
            }
            return r.position;
        }
        if (c == '\r' || c == '\t')
            continue;
        if (c == '\0') {
            dest[copied] = '\0';
            r.position = r.count = 0;
            return -1;
        }
        if (c == '"') {
            quotes++;
            continue;
        }
        // A line longer than maximum returns -2 with its first bytes in dest, and the next read
        // starts at the beginning of the text.
        if (copied >= maximum) {
            dest[copied] = '\0';
            r.position = r.count = 0;
            return -2;
        }
        dest[copied++] = c;
    }
}

int StrReadLineReset() { return StrReadLine(nullptr, -1, ""); }
int StrReadLineBack() { return StrReadLine(nullptr, -2, ""); }
