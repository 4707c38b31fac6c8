// Name checks for field and column names (see ctr_names.h). RELVAN's build allows blanks and IMG names.
#include "entry/fields/ctr_names.h"
#include "common/msg.h"
#include "common/str.h"
#include "framework/controls/fld.h"
#include "framework/screen/scr.h"
#include "common/sys_limits.h"
#include <cctype>
#include <cstring>

// Checks text typed as a field, column or table name, and cuts a text to its first line. The two
// field checks fetch the typed value by field name, run the shared sign test first, then the digit
// and reserved-word tests, and stop at the first refusal with a message. The sign test and the
// upper-casing step over double-byte characters whole, because a Shift-JIS trail byte can have the
// value of an ASCII sign or letter.
void StrFirstLine(char *out, size_t size, const char *text)
{
    if (!out || size == 0)
        return;
    size_t used = 0;
    for (const char *p = text ? text : ""; *p && *p != '\n' && used + 1 < size; p++)
        if (*p != '\r')
            out[used++] = *p;
    out[used] = '\0';
    while (used > 0 && StrByteKind(out, (int)used) == 1) // never half a character at the cut
        out[--used] = '\0';
}

int StrHasForbiddenChar(const char *name)
{
    static const char signs[] = ".+-*/!\"#$%&'()~=\\^:;?[]<>,";
    bool blanksAllowed = ScrIsRelvan();
    for (const unsigned char *p = (const unsigned char *)name; *p; p++) {
        if (StrIsLead(*p) && p[1]) {
            p++; // a double-byte character, trail byte included
            continue;
        }
        // 0xA2 and 0xA3 are the half-width corner brackets of Shift-JIS. The loop ends at the
        // terminator, so strchr cannot match the one that closes signs.
        if (strchr(signs, *p) || *p == 0xA2 || *p == 0xA3 || (*p == ' ' && !blanksAllowed))
            return -1;
    }
    return 0;
}

int FldCheckTableName(const char *name, const char *what)
{
    bool whole = true;
    for (const unsigned char *p = (const unsigned char *)name; *p && whole; p++) {
        // *++p steps onto the trail byte and the loop's own p++ passes it. A lead byte without a
        // valid trail byte ends the loop with whole false.
        if (StrIsLead(*p))
            whole = StrIsTrail(p[1]) && *++p;
        else
            whole = *p >= 0x20 && *p != 0x7F && *p != ' ';
    }
    // The loop has already refused a blank, even where ScrIsRelvan lets StrHasForbiddenChar accept
    // it. An empty name falls through to the message.
    if (name[0] && whole && StrHasForbiddenChar(name) == 0)
        return 0;
    MsgInfo("", "%s“%s”は、テーブル名・項目名に使用できません。\n“半角カッコ”および“記号”“空白”は使用できません。",
            what, name);
    return -1;
}

static bool IsReserved(const char *upper)
{
    return strcmp(upper, "DATE") == 0 || strcmp(upper, "TIME") == 0 || strcmp(upper, "IMAGE") == 0;
}

// The name with its single-byte letters upper-cased.
static void Upper(char *out, size_t size, const char *text)
{
    StrCopy(out, size, text);
    for (int i = 0; out[i]; i++) {
        if (StrIsLead((unsigned char)out[i]) && out[i + 1])
            i++;
        else
            out[i] = (char)toupper((unsigned char)out[i]);
    }
}

static const char *FORBIDDEN = "「%s」に“半角カッコ”および“記号”“空白”は使用できません。";
static const char *RESERVED = "「%s」に“%s”は使用できません。";

// An empty field passes with 0, so a caller that needs a name must test for that itself.
int FldCheckName(const char *field, const char *label, int reservedWords)
{
    char text[CTL_VALUE_SIZE], upper[CTL_VALUE_SIZE];
    FldGetText(field, text, sizeof text);
    if (StrHasForbiddenChar(text) != 0) {
        MsgInfo("", FORBIDDEN, label);
        return -1;
    }
    if (isdigit((unsigned char)text[0])) {
        MsgInfo("", "数字で始まる「%s」は付けられません。", label);
        return -1;
    }
    Upper(upper, sizeof upper, text);
    if (reservedWords == 1 && IsReserved(upper)) {
        MsgInfo("", RESERVED, label, text);
        return -1;
    }
    return 0;
}

int FldCheckColumnName(const char *field, const char *label)
{
    char text[CTL_VALUE_SIZE], upper[CTL_VALUE_SIZE];
    FldGetText(field, text, sizeof text);
    if (StrHasForbiddenChar(text) != 0) {
        MsgInfo("", FORBIDDEN, label);
        return -1;
    }
    const unsigned char *t = (const unsigned char *)text;
    bool fullWidthDigit = t[0] == 0x82 && t[1] >= 0x4F && t[1] <= 0x58; // "０" to "９"
    // Only a warning: the check goes on and can still return 0.
    if (isdigit(t[0]) || fullWidthDigit)
        MsgInfo("",
                "数字で始まる「%s」は、推奨されません。\nAccess から "
                "直接、テーブルにアクセスする際にエラーになる場合があります。",
                label);
    Upper(upper, sizeof upper, text);
    size_t length = strlen(upper);
    // The length test keeps both index expressions inside the text. "img01" is refused, "IMG1" is
    // too short and passes, and "IMGPHOTO12" is refused as well.
    bool imageColumn = !ScrIsRelvan() && strncmp(upper, "IMG", 3) == 0 && length >= 5 &&
                       isdigit((unsigned char)upper[length - 1]) && isdigit((unsigned char)upper[length - 2]);
    if (IsReserved(upper) || imageColumn) {
        MsgInfo("", RESERVED, label, text);
        return -1;
    }
    return 0;
}
