// Post-processing of the text read from a sheet item.
//   OcrPostProcess     conversion table, class fixes, trimming, edit letters, pre-printed text
//   OcrCheckValue      value and marks of a check field
// Values are Shift-JIS texts of double-byte characters; every scan steps over whole characters.
#include "ocr/run/ocr_text.h"
#include "ocr/run/ocr_sheet.h"
#include "common/csv.h"
#include "common/str.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

// The characters of a text, one entry each (two bytes for a double-byte character).
std::vector<std::string> Chars(const std::string &text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // A lead byte at the very end of the text has no second byte, so it becomes an entry of
        // one byte instead of the scan reading past the end.
        size_t n = StrIsLead((unsigned char)text[i]) && i + 1 < text.size() ? 2 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string Join(const std::vector<std::string> &chars)
{
    std::string out;
    for (const std::string &c : chars)
        out += c;
    return out;
}

// One character widened: single bytes by their full-width form, double-byte characters kept.
std::string Widen(const std::string &c)
{
    // Also passes an empty string through, so callers can widen a list entry that may be missing.
    if (c.size() != 1)
        return c;
    char out[4];
    return StrToFullChar(out, (unsigned char)c[0]) == 0 ? std::string(out) : c;
}

// Compares whole characters. A plain byte search could match the second byte of one character
// together with the first byte of the next.
bool Contains(const char *set, const std::string &c)
{
    for (const std::string &s : Chars(set))
        if (s == c)
            return true;
    return false;
}

// Two bytes in Shift-JIS; OcrDropLeadingBlanks steps by that size.
const char *const BLANK = "　";

// Comma-separated fields of a text, through a scanner of its own.
std::vector<std::string> CommaFields(const std::string &text)
{
    std::vector<std::string> out;
    // An empty text has no fields at all, not one empty field. Callers test the index against the
    // count before they take a field.
    if (text.empty())
        return out;
    CsvScanner scanner;
    // A field can't be longer than the text it comes from, so this size is enough for each of
    // them.
    std::vector<char> field(text.size() + 1);
    for (;;) {
        int r = CsvNextFieldOn(scanner, field.data(), (int)text.size(), text.c_str());
        out.emplace_back(field.data());
        // The field that comes with the negative result is already stored above; testing before
        // storing would lose the last one.
        if (r < 0)
            break;
    }
    return out;
}

bool HasComma(const std::string &text) { return StrHasChar(text.c_str(), ',') == 1; }

// The pre-printed text per box: a double-byte character, two single blanks, or one single byte when the
// whole text is single-byte.
std::vector<std::string> PreprintBoxes(const std::string &preprint)
{
    bool singleOnly = true;
    for (unsigned char c : preprint)
        if (c >= 0x80)
            singleOnly = false;
    // In a wholly single-byte text each blank is a box of its own: "  :" gives three boxes. In a
    // mixed text two blanks side by side take the width of one double-byte character and count as
    // one box, so "年  月" gives three as well.
    if (singleOnly) {
        std::vector<std::string> out;
        for (char c : preprint)
            out.emplace_back(1, c);
        return out;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < preprint.size();) {
        size_t n = StrIsLead((unsigned char)preprint[i]) && i + 1 < preprint.size() ? 2 : 1;
        if (n == 1 && preprint[i] == ' ' && i + 1 < preprint.size() && preprint[i + 1] == ' ')
            n = 2;
        out.push_back(preprint.substr(i, n));
        i += n;
    }
    return out;
}

bool IsBlankBox(const std::string &box) { return box == BLANK || box == "  " || box == " "; }

void ZeroFill(std::string &value, int boxes)
{
    OcrRightAlign(value, boxes);
    OcrBlanksToZeros(value);
}

} // namespace

void OcrFixKatakana(std::string &value)
{
    static const char *const KANA =
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンー゛゜"
        "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ";
    static const char *const FROM[] = {"り", "へ", "し", "ら"};
    static const char *const TO[] = {"リ", "ヘ", "ハ", "ヨ"};
    std::vector<std::string> chars = Chars(value);
    for (std::string &c : chars) {
        // Blanks and known katakana stay as read. Whatever else is left becomes "＊", unless it is
        // in FROM, such as the hiragana "り", which becomes the katakana "リ".
        if (c == BLANK || Contains(KANA, c))
            continue;
        std::string fixed = "＊";
        for (int i = 0; i < 4; i++)
            if (c == FROM[i])
                fixed = TO[i];
        c = fixed;
    }
    value = Join(chars);
}

void OcrFixHiragana(std::string &value)
{
    std::vector<std::string> chars = Chars(value);
    for (std::string &c : chars)
        if (c == "゛")
            c = "い";
    value = Join(chars);
}

void OcrDropLeadingBlanks(std::string &value)
{
    size_t i = 0;
    // At the end of the text the comparison is with an empty piece and fails, so a value of blanks
    // alone ends up empty without running past its end.
    while (value.compare(i, 2, BLANK) == 0)
        i += 2;
    value.erase(0, i);
}

void OcrBlanksToZeros(std::string &value)
{
    std::vector<std::string> chars = Chars(value);
    for (std::string &c : chars)
        if (c == BLANK)
            c = "０";
    value = Join(chars);
}

void OcrRightAlign(std::string &value, int width)
{
    // Width counts characters, not bytes. A value already as wide or wider is left whole.
    int n = (int)Chars(value).size();
    for (; n < width; n++)
        value.insert(0, BLANK);
}

// Table entries have the form "a>b", separated by commas. Just the first character of each side
// counts, and both are widened, because the value holds double-byte characters. An entry with an
// empty side is dropped; a null or empty table changes nothing.
void OcrConvertChars(std::string &value, const char *table)
{
    if (!table || !table[0])
        return;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string &entry : CommaFields(table)) {
        char left[256], right[256];
        StrSplitAt(entry.c_str(), left, sizeof left, right, sizeof right, '>');
        std::vector<std::string> l = Chars(left), r = Chars(right);
        if (!l.empty() && !r.empty())
            pairs.emplace_back(Widen(l[0]), Widen(r[0]));
    }
    std::vector<std::string> chars = Chars(value);
    for (std::string &c : chars) {
        // A multiplication sign is looked up as the letter "ｘ", so one entry for x covers both.
        // Without such an entry the sign stays as it was read.
        std::string probe = c == "×" ? "ｘ" : c;
        for (auto &p : pairs)
            if (probe == p.first) {
                c = p.second;
                // The first matching entry wins and a character is replaced once, so "A>B,B>A"
                // swaps the two letters instead of turning both into one.
                break;
            }
    }
    value = Join(chars);
}

int OcrIsPreprintOnly(const std::string &value, const std::string &preprint, int kind)
{
    auto count = [kind](const std::string &text, bool &blank) {
        int n = 0;
        for (const std::string &c : Chars(text)) {
            if (c == BLANK || c == " ") {
                blank = true;
                continue;
            }
            n += kind == 1 ? (c.size() == 2 ? 1 : 0) : (int)c.size();
        }
        return n;
    };
    bool valueBlank = false, preBlank = false;
    int v = count(value, valueBlank), p = count(preprint, preBlank);
    return preBlank && v == p ? 1 : 0;
}

int StrHasEqualSign(const char *text) { return StrHasChar(text ? text : "", '=') ? 1 : 0; }

// Works on a copy of raw and leaves the result in item.value. The order matters: conversion comes
// before the class fixes, which may replace characters the table should still see, and padding
// comes before the pre-printed text is laid over, because that goes by box position.
void OcrPostProcess(OcrReadItem &item, const std::string &raw, const char *conversion)
{
    std::string value = raw;
    if (conversion && conversion[0])
        OcrConvertChars(value, conversion);
    const char *valid = item.validChars;
    // The first two cases compare the whole string, so an item that also allows other classes is
    // left alone; OcrFixKatakana would turn its other characters into "＊". The hiragana case looks
    // at the fifth position alone and so also covers mixed sets.
    if (strcmp(valid, "1000000000") == 0) {
        std::vector<char> buffer(value.begin(), value.end());
        buffer.push_back('\0');
        StrMaskWideSigns(buffer.data(), item.charKind == 2 ? 1 : 0);
        value = buffer.data();
    } else if (strcmp(valid, "0001000000") == 0) {
        OcrFixKatakana(value);
    } else if (strlen(valid) >= 5 && valid[4] == '1') {
        OcrFixHiragana(value);
    }
    if (item.decimals < 1) {
        std::vector<char> buffer(value.begin(), value.end());
        buffer.push_back('\0');
        StrTrimRightWide(buffer.data());
        value = buffer.data();
    }
    const std::string &pre = item.overlay;
    switch (item.edit) {
    case 'D':
        OcrDropLeadingBlanks(value);
        break;
    case 'Z':
        // An empty value stays empty here instead of becoming a row of zeros. With a pre-printed
        // text the padding waits until the overlay below.
        if (pre.empty() && !value.empty())
            ZeroFill(value, item.boxes);
        break;
    case 'R':
        if (pre.empty() && !value.empty())
            OcrRightAlign(value, item.boxes);
        break;
    case 'C':
        item.value = value;
        // For a check field the value is the string of box flags. OcrCheckValue replaces it with
        // the text of the marked boxes, and the overlay step below is skipped, since there
        // item.overlay holds the choices.
        OcrCheckValue(item, value);
        return;
    default:
        break;
    }
    if (!pre.empty()) {
        if (item.charKind == 0 || item.decimals < 1) {
            std::vector<std::string> chars = Chars(value);
            // A time without its colon: "０９３０" becomes "０９：３０" and "９３０" becomes "９：３０". Laid over
            // box by box, the colon would replace the third digit and give "０９：０".
            if (pre == "  :" && item.charKind >= 1 && value.size() <= 8 && (chars.size() == 4 || chars.size() == 3)) {
                value = chars.size() == 4 ? chars[0] + chars[1] + "：" + chars[2] + chars[3]
                                          : chars[0] + "：" + chars[1] + chars[2];
            } else if (OcrIsPreprintOnly(value, pre, item.charKind)) {
                value.clear();
            } else {
                if (item.edit == 'Z')
                    ZeroFill(value, item.boxes);
                else if (item.edit == 'R')
                    OcrRightAlign(value, item.boxes);
                std::vector<std::string> boxes = PreprintBoxes(pre);
                chars = Chars(value);
                std::string out;
                size_t n = std::max(boxes.size(), chars.size());
                for (size_t i = 0; i < n; i++) {
                    std::string read = i < chars.size() ? chars[i] : std::string();
                    if (i >= boxes.size() || IsBlankBox(boxes[i]))
                        out += read.empty() ? BLANK : read;
                    else
                        out += Widen(boxes[i]);
                }
                value = out;
            }
        } else {
            // A number with decimals doesn't get the pre-printed text; its decimal points are
            // taken out, so "１２．５" becomes "１２５".
            std::string out;
            for (const std::string &c : Chars(value))
                if (c != "．")
                    out += c;
            value = out;
        }
    }
    item.value = value;
}

// Expects one byte a box in boxes, '1' for a marked one; boxes beyond its end count as unmarked.
// What a marked box adds to the value depends on the flag type, the form of item.convert and the
// layout of item.overlay, tested in that order of precedence below.
void OcrCheckValue(OcrReadItem &item, const std::string &boxes)
{
    static const char *const BOX_CHARS =
        "　１２３４５６７８９０ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊｋｌｍ"
        "ｎｏｐｑｒｓｔｕｖｗｘｙｚアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤ"
        "ユヨラリルレロワヲン";
    static const std::vector<std::string> boxChars = Chars(BOX_CHARS);
    const std::string &conv = item.convert, &pre = item.overlay;
    bool flag = item.charKind == 3;
    std::string markedText = "１", unmarkedText = "０";
    // Pairs such as "0=N,1=Y" replace the flag texts, so boxes "101" give "ＹＮＹ" instead of "１０１".
    // A text longer than one byte ends the scan, and the pairs after it are ignored.
    if (flag && conv.size() > 2) {
        for (const std::string &field : CommaFields(conv)) {
            char name[256], v[256];
            StrSplitNameValue(field.c_str(), name, sizeof name, v, sizeof v);
            if (strlen(v) > 1)
                break;
            if (strcmp(name, "0") == 0)
                unmarkedText = Widen(v);
            else if (strcmp(name, "1") == 0)
                markedText = Widen(v);
        }
    }
    std::vector<std::string> preFields = HasComma(pre) ? CommaFields(pre) : std::vector<std::string>();
    bool preComma = HasComma(pre);
    OcrTakeForm form = OcrTakeFormOf(conv);
    std::vector<std::string> convFields = form == OCR_TAKE_LIST ? CommaFields(conv) : std::vector<std::string>();
    int n = item.boxes;
    bool strip = strcmp(item.back, "Ｍ") == 0 || strcmp(item.back, "Ｃ") == 0;
    bool preAligned = preComma || (int)pre.size() == n;
    // The "*" fills position 0, so that box 1 stands at position 1, where OcrChosenText starts
    // looking.
    std::string value, marks = "*";
    for (int i = 1; i <= n; i++) {
        bool marked = (size_t)i <= boxes.size() && boxes[(size_t)i - 1] == '1';
        if (!marked) {
            marks += "_";
            // A flag field writes a text for unmarked boxes too, which keeps its value in step
            // with the boxes; other fields add nothing.
            if (flag)
                value += unmarkedText;
            continue;
        }
        bool skip = false;
        if (flag) {
            value += markedText;
        } else if (form == OCR_TAKE_LIST) {
            // A comma list: the box's own text of the list.
            std::string c = (size_t)i <= convFields.size() ? convFields[(size_t)i - 1] : "";
            if (c == "^")
                skip = true;
            else
                value += c;
        } else if (strip || (!preComma && (int)pre.size() == n) || form == OCR_TAKE_CHARS ||
                   (preComma && form == OCR_TAKE_CHOICE)) {
            std::string c;
            // Overlay text by position: the comma field when there are commas, else a single byte.
            // With 3 boxes and overlay "ABC", boxes "010" give "Ｂ".
            if (preAligned || strip)
                c = preComma ? ((size_t)i <= preFields.size() ? preFields[(size_t)i - 1] : "")
                             : ((size_t)i <= pre.size() ? pre.substr((size_t)i - 1, 1) : "");
            if (c == "^") {
                marks += "^";
                if (!preComma)
                    skip = true;
            }
            if (!skip && form == OCR_TAKE_CHARS) {
                // One character a choice: the box's character, whatever the choices print.
                c = (size_t)i <= conv.size() ? conv.substr((size_t)i - 1, 1) : "";
                if (c == "^")
                    skip = true;
            }
            if (!skip)
                value += Widen(c);
        } else if (form != OCR_TAKE_CHOICE) {
            // The box number as one character. Index 0 of the table is a blank, so box 1 gives
            // "１", box 10 "０" and box 11 "Ａ"; numbers past the table give "＊".
            value += (size_t)i < boxChars.size() ? boxChars[(size_t)i] : "＊";
        } else {
            value += "１";
        }
        if (!skip)
            marks += "1";
    }
    item.value = value;
    item.marks = marks;
}

// True for a check field that takes its choices' text where that text can't be picked by byte
// position: the overlay has commas, or its length differs from the number of boxes.
bool OcrTakesChoiceText(const OcrReadItem &item)
{
    if (item.edit != 'C' || item.charKind == 3 || OcrTakeFormOf(item.convert) != OCR_TAKE_CHOICE)
        return false;
    // Choices of one character each, printed in the boxes' order, are read as those characters already.
    bool strip = strcmp(item.back, "Ｍ") == 0 || strcmp(item.back, "Ｃ") == 0;
    return !strip && (HasComma(item.overlay) || (int)item.overlay.size() != item.boxes);
}

OcrTakeForm OcrTakeFormOf(const std::string &convert)
{
    if (convert.empty())
        return OCR_TAKE_NUMBER;
    if (convert == "〃")
        return OCR_TAKE_CHOICE;
    // Tested before the comma, because a list of pairs such as "1=男,2=女" contains commas as well.
    if (StrHasEqualSign(convert.c_str()) == 1)
        return OCR_TAKE_PAIRS;
    return HasComma(convert) ? OCR_TAKE_LIST : OCR_TAKE_CHARS;
}

// Returns the message for the first problem found, or an empty string when the setting fits the
// number of boxes and the choices.
std::string OcrTakeProblem(const std::string &convert, const std::string &overlay, int boxes)
{
    char text[1024];
    if (convert.find("，") != std::string::npos) {
        // The byte search above can also hit across two neighbouring characters, so the walk by
        // whole characters confirms it.
        for (const std::string &c : Chars(convert))
            if (c == "，")
                return "｢取得する内容｣に全角のカンマ“，”があります。\n選択肢の区切りは、半角のカンマ“,”で入力"
                       "してください。";
    }
    switch (OcrTakeFormOf(convert)) {
    case OCR_TAKE_NUMBER:
        return "";
    case OCR_TAKE_CHOICE:
        if (overlay.empty())
            return "｢取得する内容｣が“〃”(選択肢の内容を取得)ですが、｢選択肢の内容｣が設定されていません。";
        return "";
    case OCR_TAKE_PAIRS:
        for (const std::string &field : CommaFields(convert)) {
            // A byte search is enough here: second bytes in Shift-JIS start at 0x40, above the
            // code of "=".
            size_t eq = field.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == field.size()) {
                snprintf(text, sizeof text,
                         "｢取得する内容｣の“%s”には、%sがありません。\n“1=男,2=女”のように、読み取った内容と"
                         "置き換える値を“=”でつないで設定してください。",
                         field.c_str(), eq == 0 ? "読み取った内容" : "置き換える値");
                return text;
            }
        }
        return "";
    case OCR_TAKE_LIST: {
        std::vector<std::string> fields = CommaFields(convert);
        for (const std::string &field : fields)
            if (field.empty()) {
                snprintf(text, sizeof text,
                         "｢取得する内容｣“%s”に空の選択肢があります。\n選択肢ごとに取得する内容を、カンマで区切って"
                         "設定してください。",
                         convert.c_str());
                return text;
            }
        // OcrCheckValue takes list entries by box number, and a marked box without an entry would
        // add nothing to the value.
        if ((int)fields.size() != boxes) {
            snprintf(text, sizeof text,
                     "｢取得する内容｣の数“%d”が、｢ﾁｪｯｸ数｣“%d”と合いません。\n選択肢ごとに１つずつ、カンマで区切"
                     "って設定してください。",
                     (int)fields.size(), boxes);
            return text;
        }
        return "";
    }
    case OCR_TAKE_CHARS:
        // Double-byte characters are refused first. OcrCheckValue takes one byte a box, and the
        // length test below equals a character count just because single bytes are left.
        for (const std::string &c : Chars(convert))
            if (c.size() > 1) {
                snprintf(text, sizeof text,
                         "｢取得する内容｣に全角文字“%s”があります。\n１選択肢あたり１文字で取得する場合は、半角文字"
                         "で設定してください。\n文字列として取得する場合は、カンマで区切り(例 [男,女])、｢最大｣を“1”"
                         "にしてください。",
                         c.c_str());
                return text;
            }
        if ((int)convert.size() != boxes) {
            snprintf(text, sizeof text,
                     "｢取得する内容｣“%s”の文字数“%d”が、｢ﾁｪｯｸ数｣“%d”と合いません。\n１選択肢あたり１文字で"
                     "設定してください。",
                     convert.c_str(), (int)convert.size(), boxes);
            return text;
        }
        return "";
    }
    return "";
}

// Gives the overlay's choice for the marked box: marks "*_1_" with "男,女,他" give "女". No mark gives
// an empty text, and more than one gives "*" instead of a choice.
std::string OcrChosenText(const OcrReadItem &item)
{
    std::vector<std::string> choices = CommaFields(item.overlay);
    std::string chosen;
    int marked = 0;
    for (size_t i = 1; i < item.marks.size(); i++)
        if (item.marks[i] == '1') {
            marked++;
            chosen = i - 1 < choices.size() ? choices[i - 1] : "";
        }
    return marked > 1 ? "*" : chosen;
}
