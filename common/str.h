// Shift-JIS (code page 932) text helpers: the system's one place for lead and trail bytes, safe cutting and
// conversion to UTF-16. Positions are 1-based; every scan steps over double-byte characters.
#pragma once
#include <string>

inline bool StrIsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool StrIsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// 1 lead byte, 2 trail byte, 0 single-byte character, -1 position out of the text.
int StrByteKind(const char *text, int position);
// 1 when ch occurs at a single-byte position, else 0.
int StrHasChar(const char *text, char ch);
// Of a text whose lines are split at single-byte '|': the 0-based offset of the '|' that ends the line
// starting at offset start, or the text's length for the last line.
int StrBarLineEnd(const char *text, int start);

// Substring of count bytes from start, never ending in half a character. 0, or -1 when the source ended
// before count bytes.
int StrMid(char *dest, const char *src, int start, int count);
int StrMidInt(const char *src, int start, int count);
void StrIncDigits(char *digits);
void StrDecDigits(char *digits);
int StrTailNumber(const char *text);
int StrNumberBetween(const char *text, char startChar, char endChar);
double StrNumericPart(char *dest, const char *src);

// mode 0 both ends, 1 leading, 2 trailing ASCII spaces.
void StrTrim(char *text, int mode);
// Shared buffer, valid until the next StrSkipBlanks / StrNumericPart.
const char *StrSkipBlanks(const char *text);
void StrRemoveBlanks(char *dest, const char *src);
void StrRemoveChar(char *text, char ch);
void StrBlankChar(char *dest, const char *src, char ch);
void StrUpper(char *text);
int StrCountSpaces(const char *text);
void StrCenter(char *dest, const char *text, int width);
void StrRightAlign(char *text, int width);

// The piece of at most width bytes from start, never ending on a lead byte, copied into out. 1 when it
// reaches the end of the text, else 0; StrLinePieceEnd then gives where the next piece starts.
int StrNextLinePiece(int start, int width, char *out, const char *text);
int StrLinePieceEnd();
// Items of a list split at a single-byte separator: separators + 1, or 0 without a separator.
int StrCountListItems(const char *text, char separator);
// Length in bytes of the longest item between single-byte commas (the last item included).
int StrLongestItem(const char *text);

// Copies into a buffer of size bytes, always terminated, never splitting a character.
// 0, or -1 when the text had to be cut.
int StrCopy(char *dest, size_t size, const char *src);
// Drops a lead byte left alone at the end of a text (after a cut).
void StrCutWhole(char *text);

// Full width: the double-byte form of one single-byte character (digits, letters and signs, katakana,
// symbols) into out (3 bytes); 0, or -1 with out empty when it has none.
int StrToFullChar(char *out, unsigned char byte);
// The full-width forms of a half-width text's bytes; bytes without one are dropped. Never cuts a character.
void StrToFull(char *dest, size_t size, const char *text);
// As StrToFull, but double-byte characters are kept and a half-width kana followed by its sound mark
// ("ｶﾞ", "ﾊﾟ") becomes the one voiced character; a mark that cannot join stands on its own ("゛", "゜").
void StrToFullKana(char *dest, size_t size, const char *text);

// Half width: the single-byte form of one double-byte character (two bytes for a voiced kana), "*" when it
// has none. Shared buffer, valid until the next call.
const char *StrToHalfChar(const char *wide);
// The half-width forms of a text's double-byte characters; single-byte characters pass through. Shared
// buffer, valid until the next call.
const char *StrToHalf(const char *text);

// "name=value": the name before the first '=', the value after the last; without '=' the whole text is
// the name and the value is empty.
void StrSplitNameValue(const char *text, char *name, size_t nameSize, char *value, size_t valueSize);
// As StrSplitNameValue at a single-byte separator found at single-byte positions after the first byte.
void StrSplitAt(const char *text, char *head, size_t headSize, char *tail, size_t tailSize, char separator);
// The value of the trailing decimal digits with the text before them as head; -1 and the whole text as
// head when the text does not end in a digit.
int StrSplitNumber(char *head, size_t headSize, const char *text);
// Removes trailing full-width blanks.
void StrTrimRightWide(char *text);
// Each "－", "＋", "．" and "，" removed (mode 1) or made "＊" (other modes).
void StrMaskWideSigns(char *text, int mode);
// Occurrences of ch at single-byte positions.
int StrCountChar(const char *text, char ch);

// One line of a text held in memory a call, into dest (maximum bytes and the zero): line feeds end lines
// outside double quotes, which are dropped; carriage returns and tabs are skipped. The position after the
// line (> 0) when more may follow; -1 for the last line, or after 1000 lines; -2 when the line is longer
// than maximum (dest holds its first maximum bytes). Maximum -1 starts over, -2 reads the last line again.
int StrReadLine(char *dest, int maximum, const char *text);
int StrReadLineReset();
int StrReadLineBack();

// Code page 932 <-> UTF-16, for the ODBC boundary and the file system's wide calls.
std::wstring StrToWide(const char *text);
std::string StrFromWide(const wchar_t *text, int length = -1);
