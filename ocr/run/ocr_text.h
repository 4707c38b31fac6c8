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
// Whether a check field stores the text of its chosen choice in place of what its boxes read ("〃" over
// choices that are not one character each in the boxes' order).
bool OcrTakesChoiceText(const OcrReadItem &item);

// The forms of what a check field takes (its 取得する内容, the conversion text): the box's number (empty),
// one character a choice ("1234"), a comma list of texts ("男,女"), the choice's own text ("〃"), or pairs of
// what the boxes read and what is stored ("1=男,2=女").
enum OcrTakeForm { OCR_TAKE_NUMBER, OCR_TAKE_CHARS, OCR_TAKE_LIST, OCR_TAKE_CHOICE, OCR_TAKE_PAIRS };
OcrTakeForm OcrTakeFormOf(const std::string &convert);
// Why the reading cannot use that text for a check field of boxes choices printed as overlay ("" when it
// can): full-width commas, a list or a run of characters that is not one a choice, a double-byte character
// in a run, a pair without its value, "〃" without choices.
std::string OcrTakeProblem(const std::string &convert, const std::string &overlay, int boxes);
