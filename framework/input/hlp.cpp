// The help balloon's text: lines split at "|", measured and drawn.
#include "framework/input/hlp.h"
#include "common/str.h"
#include <cstring>

constexpr int HLP_TEXT_X = 8, HLP_TEXT_Y = 7;

int HlpBalloonText(HDC dc, const char *text, int charWidth, int *lines)
{
    int longest = 0, count = 0, start = 0, length = (int)strlen(text);
    for (int i = 0; i <= length; i++) {
        if (i < length && StrIsLead((unsigned char)text[i]) && text[i + 1]) {
            i++;
            continue;
        }
        if (i < length && text[i] != '|')
            continue;
        if (dc)
            TextOutA(dc, HLP_TEXT_X, HLP_TEXT_Y + count * (2 * charWidth + 4), text + start, i - start);
        longest = i - start > longest ? i - start : longest;
        count++;
        start = i + 1;
    }
    if (lines)
        *lines = count;
    return longest;
}
