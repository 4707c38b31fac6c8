// Shift-JIS (code page 932) text helpers: the system's one place for lead and trail bytes, safe cutting and
// conversion to UTF-16. Positions are 1-based; every scan steps over double-byte characters.
#pragma once
#include <string>

bool StrIsLead(unsigned char byte);
bool StrIsTrail(unsigned char byte);

// 1 lead byte, 2 trail byte, 0 single-byte character, -1 position out of the text.
int StrByteKind(const char *text, int position);
// 1 when ch occurs at a single-byte position, else 0.
int StrHasChar(const char *text, char ch);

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

// Code page 932 <-> UTF-16, for the ODBC boundary and the file system's wide calls.
std::wstring StrToWide(const char *text);
std::string StrFromWide(const wchar_t *text, int length = -1);
