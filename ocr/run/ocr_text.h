// Post-processing of recognised text: character-class fixes, blanks, alignment, conversion tables,
// pre-printed characters and times, and the value of check fields from their marked boxes.
#pragma once
#include <string>

struct OcrReadItem;

void OcrFixKatakana(std::string &value);
void OcrFixHiragana(std::string &value);
void OcrDropLeadingBlanks(std::string &value);
void OcrBlanksToZeros(std::string &value);
void OcrRightAlign(std::string &value, int width);
// Entries "a>b" separated by commas: each character a (widened) becomes b (widened); "×" counts as "ｘ".
void OcrConvertChars(std::string &value, const char *table);
// 1 when the value holds no more than the pre-printed characters (kind 1 counts double-byte characters).
int OcrIsPreprintOnly(const std::string &value, const std::string &preprint, int kind);
int StrHasEqualSign(const char *text);

// The raw engine text of the item post-processed into its value; conversion is the CHARCHG table.
void OcrPostProcess(OcrReadItem &item, const std::string &raw, const char *conversion);
// The value and marks of a check field from the per-box text ("1" marked, " " not).
void OcrCheckValue(OcrReadItem &item, const std::string &boxes);
// The choice text of the single marked box of a check field whose choices are a comma list; "*" when
// several are marked, "" when none.
std::string OcrChosenText(const OcrReadItem &item);
