// Number texts and cell symbols; owns the shared number-text buffers.
#include "common/num.h"
#include "common/msg.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Turns cell numbers into fixed-width text and cell symbols back into codes. The width-taking
// functions format into s_text, then turn a text that is too wide into stars or right-align a
// symbol in place of special values. NumThousands has a buffer of its own, so its result can stand
// beside a text in s_text. NumSymbolCode and NumParseCell go the other way, from a symbol to its
// code.
static char s_text[NUM_TEXT_SIZE];
static char s_thousands[NUM_THOUSANDS_SIZE];

static const char SYMBOL_STAR[] = "＊"; // code -1
static const char SYMBOL_DASH[] = "－"; // code -2

double NumRound(double value, int decimals)
{
    double scale = pow(10.0, decimals);
    // Adding 0.5 before floor sends halves upward: 1.25 with one decimal gives 12.5, then 13, then
    // 1.3, while -2.5 with none gives -2.
    return floor(value * scale + 0.5) / scale;
}

// A width beyond the buffer would only pad; keep it inside.
static int NumWidth(int width) { return width < 0 ? 0 : (width > NUM_TEXT_SIZE - 1 ? NUM_TEXT_SIZE - 1 : width); }

// A number text wider than its cell becomes that many "*".
static const char *NumFitOrStars(int width)
{
    // The clamped width also bounds the memset and the terminator within s_text; a width of 0
    // leaves an empty text.
    width = NumWidth(width);
    if ((int)strlen(s_text) > width) {
        memset(s_text, '*', width);
        s_text[width] = '\0';
    }
    return s_text;
}

static const char *NumAligned(const char *symbol, int width)
{
    // The width counts bytes and a symbol takes two, so width 6 gives four blanks and the symbol;
    // an empty symbol gives blanks alone.
    snprintf(s_text, sizeof s_text, "%*s", NumWidth(width), symbol);
    return s_text;
}

const char *NumIntText(int value, int width)
{
    // 9999 stands for the dash here, matching what NumParseCell returns for a dash under the
    // letter 'j'.
    if (value == 9999)
        return NumAligned(SYMBOL_DASH, width);
    snprintf(s_text, sizeof s_text, "%*d", NumWidth(width), value);
    return s_text;
}

const char *NumCodeText(short value, int width)
{
    if (value == -1)
        return NumAligned(SYMBOL_STAR, width);
    if (value == -2)
        return NumAligned(SYMBOL_DASH, width);
    snprintf(s_text, sizeof s_text, "%*d", NumWidth(width), value);
    return NumFitOrStars(width);
}

const char *NumDoubleText(double value, int width, int decimals)
{
    // Values between -3 and 0 are codes, not numbers: -1.5 shows the star, -2.5 the dash and -0.5
    // blanks.
    if (value >= 0 || value <= -3) {
        if (decimals < 0)
            decimals = 0;
        snprintf(s_text, sizeof s_text, "%*.*f", NumWidth(width), decimals, NumRound(value, decimals));
        return NumFitOrStars(width);
    }
    int code = (int)value; // toward zero: -1, -2 or 0
    return NumAligned(code == -1 ? SYMBOL_STAR : code == -2 ? SYMBOL_DASH : "", width);
}

int NumSymbolCode(const char *text)
{
    if (strcmp(text, SYMBOL_STAR) == 0)
        return -1;
    if (strcmp(text, SYMBOL_DASH) == 0)
        return -2;
    return NUM_NO_SYMBOL;
}

int NumParseCell(char typeLetter, const char *text)
{
    std::string work = text;
    StrTrim(&work[0], 0);
    // StrTrim shortens the bytes in place while work keeps its old size, so the comparisons go
    // through the zero-terminated pointer.
    const char *t = work.c_str();
    bool dash = strcmp(t, SYMBOL_DASH) == 0;
    switch (typeLetter) {
    case 't':
        return NumSymbolCode(t);
    case 'h':
        return dash ? -2 : strcmp(t, SYMBOL_STAR) == 0 ? -1 : NUM_NO_SYMBOL;
    case 'j':
        return dash ? 9999 : NUM_NO_SYMBOL;
    case '-':
        return dash ? 0 : NUM_NO_SYMBOL;
    case 'b':
        return t[0] == '\0' ? 0 : NUM_NO_SYMBOL;
    case 'f':
        return strcmp(t, "○") == 0 ? 0 : strcmp(t, "×") == 0 ? -1 : NUM_NO_SYMBOL;
    default:
        return NUM_NO_SYMBOL;
    }
}

// A value whose grouped text does not fit the 56-byte buffer (beyond about 10^41) shows as stars.
const char *NumThousands(double value)
{
    char digits[400];
    snprintf(digits, sizeof digits, "%.0f", value);
    const char *p = digits;
    std::string grouped;
    if (*p == '-')
        grouped += *p++;
    int n = (int)strlen(p);
    for (int i = 0; i < n; i++) {
        // A comma goes in where the digits left are a multiple of three: with 1234567 before
        // indexes 1 and 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            grouped += ',';
        grouped += p[i];
    }
    if (grouped.size() >= sizeof s_thousands)
        grouped.assign(sizeof s_thousands - 1, '*');
    memcpy(s_thousands, grouped.c_str(), grouped.size() + 1);
    return s_thousands;
}

double NumTruncDecimals(double value, int decimals)
{
    if (decimals > 4) {
        MsgError("", "少数以下は３桁まで");
        return -1;
    }
    char text[400];
    snprintf(text, sizeof text, "%.4f", value);
    char *point = strchr(text, '.');
    if (point)
        point[1 + (decimals > 0 ? decimals : 0)] = '\0';
    // The text has four decimals, already rounded, and is cut after the wanted ones: 1.23456 with
    // 2 becomes "1.2346", then "1.23".
    return atof(text);
}

double NumStdDev(int count, double sum, double sumOfSquares)
{
    if (count <= 0)
        return -1;
    double mean = sum / count;
    // Mean of the squares less the square of the mean; fabs keeps a tiny negative rounding error
    // out of sqrt. For 1 and 3: 10 / 2 - 4 = 1.
    return sqrt(fabs(sumOfSquares / count - mean * mean));
}

int NumColumnType(double minimum, double maximum, int decimals)
{
    if (decimals > 0)
        return 4;
    if (minimum >= -32768 && maximum <= 32767)
        return 3;
    // The lower bound leaves out -2147483648, which gets type 4.
    if (minimum >= -2147483647.0 && maximum <= 2147483647.0)
        return 6;
    return 4;
}
