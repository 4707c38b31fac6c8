// Sheet recognition of the reading run.
//   OcrLoadReadItems        the read items of a page from TESK_FLD
//   OcrLoadPageCorrection   ratios, sheet shift and registered marks of a page and resolution
//   OcrApplyMarks           shift and width ratio from the corner marks found on the page
//   OcrRecognizeSheet       every read item of the page through the engine, then post-processed
#include "ocr/run/ocr_sheet.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "ocr/run/ocr_text.h"
#include "ocr/run/ocr_write.h"
#include "ocr/sheet/sht_state.h"
#include "ocr/sheet/sht_tables.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/controls/fld.h"
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

// These globals are the state the functions of the run share. OcrLoadReadItems fills the item
// list, OcrLoadPageCorrection fills a correction it is handed, and OcrApplyMarks and OcrItemRect
// work on the entry of g_ocrCorrection that g_ocrCorrectionSide selects. That index must therefore
// point at the side being read before either is called.
OcrReadSheet g_ocrSheet;
OcrPageCorrection g_ocrCorrection[2];
int g_ocrCorrectionSide = 0;
OcrRun g_ocrRun;
// Recognition goes through this pointer, so another reader with the same signature and return
// codes can take the engine's place.
OcrFieldReader g_ocrFieldReader = OcrRecognizeField;

namespace
{

constexpr double SIZE_FACTOR = 4.0; // sheet units per size step (mm)

// A column of the current row, empty or 0 when the table has no such column (older tables).
std::string Text(int t, const char *column) { return db_fldidxq(t, column) >= 0 ? db_getstr(t, column) : ""; }
int Int(int t, const char *column) { return db_fldidxq(t, column) >= 0 ? db_getint(t, column) : 0; }
std::string Joined(int t, const char *a, const char *b, const char *c) { return Text(t, a) + Text(t, b) + Text(t, c); }

// An unlisted or empty setting falls to 'L'. 'C' marks a check field, and the rest of the file
// branches on it for geometry, thresholds and doubts.
char EditLetter(const std::string &edit)
{
    if (edit == "０埋")
        return 'Z';
    if (edit == "Ｂ除")
        return 'D';
    if (edit == "右詰")
        return 'R';
    if (edit == "ﾁｪｯｸ")
        return 'C';
    return 'L';
}

// Kind 1 has an effect further down: OcrMarkDoubts keeps the characters read for it and does not
// put the doubt mark in their place.
int CharKind(const std::string &kind)
{
    if (kind == "数値")
        return 1;
    if (kind == "文Ｂ")
        return 2;
    if (kind == "ﾌﾗｸﾞ")
        return 3;
    return 0;
}

void ReadRow(int t, OcrReadItem &item)
{
    // Starting from a fresh item also drops results of an earlier sheet, and columns missing from
    // an older table leave empty text or 0.
    item = OcrReadItem{};
    StrCopy(item.page, sizeof item.page, Text(t, "ＯＣＲコード").c_str());
    StrCopy(item.code, sizeof item.code, Text(t, "領域コード").c_str());
    StrCopy(item.name, sizeof item.name, Text(t, "領域名").c_str());
    item.column = Int(t, "Ｘ座標");
    item.row = Int(t, "Ｙ座標");
    item.boxes = Int(t, "文字数");
    item.width = Int(t, "横幅");
    item.height = Int(t, "高さ");
    item.gap = Int(t, "Ｂサイズ");
    std::string type = Text(t, "タイプ");
    // Types other than these two give 0, which OcrItemRect treats as separate boxes.
    item.type = type == "一括" ? 'F' : type == "全長" ? 'Z' : 0;
    item.edit = EditLetter(Text(t, "編集"));
    item.charKind = CharKind(Text(t, "文字型"));
    // Compares only the first two bytes, one double-byte character, so whatever follows it does
    // not matter; an empty column gives 0.
    item.fullWidth = Text(t, "全半角").compare(0, 2, "全") == 0 ? 1 : 0;
    StrCopy(item.validChars, sizeof item.validChars, Text(t, "有効文字種").c_str());
    item.threshold = Int(t, "しきい値");
    // A check field with no threshold, or in a table without the column, gets 10. The value -1
    // passes through and later makes OcrItemRect leave the field unread.
    if (item.edit == 'C' && item.threshold == 0)
        item.threshold = 10;
    item.markType = Int(t, "マーク型");
    StrCopy(item.back, sizeof item.back, Text(t, "背景色").c_str());
    // Only check fields form arrays. The direction sits in the type column, so such a field has
    // item.type 0 and its order is 2 or 3.
    if (item.edit == 'C' && (type == "Ｘ" || type == "Ｙ")) {
        item.arrayOrder = type == "Ｘ" ? 2 : 3;
        item.arrayRows = Int(t, "配列個数");
        item.arrayRowGap = Int(t, "配列行間");
    }
    item.required = Int(t, "空白不可");
    item.decimals = Int(t, "少数部桁数");
    StrCopy(item.minText, sizeof item.minText, Text(t, "最小値").c_str());
    StrCopy(item.maxText, sizeof item.maxText, Text(t, "最大値").c_str());
    // A long condition is spread over three columns and put together with no separator, so a split
    // may fall anywhere in the text.
    item.convert = Joined(t, "変換条件", "変換条件２", "変換条件３");
    item.overlay = Joined(t, "重ね文字", "重ね文字２", "重ね文字３");
    StrCopy(item.refTable, sizeof item.refTable, Text(t, "参照テーブル").c_str());
    StrCopy(item.keyField, sizeof item.keyField, Text(t, "キー項目名").c_str());
    StrCopy(item.fetchField, sizeof item.fetchField, Text(t, "取得項目名").c_str());
    StrCopy(item.writeField, sizeof item.writeField, Text(t, "書込項目名").c_str());
    item.masterError = Int(t, "マスターエラー");
    item.doubtScore = Int(t, "認識不可スコア");
    StrCopy(item.doubtMark, sizeof item.doubtMark, Text(t, "認識不可マーク").c_str());
}

std::string Format(const char *format, va_list args)
{
    // Measuring uses up a va_list, so the length is taken from a copy and the original stays fresh
    // for the real formatting. A format error gives an empty string.
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        vsnprintf(&text[0], (size_t)n + 1, format, args);
    return text;
}

// A log takes whole lines, each in one write, so that a run ended in the middle of a line leaves no torn
// line for the next run's lines to join; the PUT log's lines wait while held (a batch not yet committed).
struct LogLines {
    // part is the tail of a line still without its newline; held is whole lines waiting for the
    // batch to be committed.
    std::string part, held;
};
LogLines s_putLines, s_errLines;
bool s_putHeld = false;
// While a sheet's key waits to be numbered, both logs keep what they are given, so that the key's lines can
// go before it.
struct WaitingLines {
    // While on is set, text is gathered here raw, before it is cut into lines, and reaches neither
    // the files nor the LogLines buffers.
    bool on;
    std::string put, err;
};
WaitingLines s_waiting;

// The text in one write, each line ended by CR LF as FilPrintf ends them.
void WriteWhole(HANDLE file, const std::string &text)
{
    // Without an open log the text is dropped quietly, so callers can log whether or not the run
    // has opened its files.
    if (!file || file == INVALID_HANDLE_VALUE || text.empty())
        return;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    DWORD written = 0;
    WriteFile(file, out.data(), (DWORD)out.size(), &written, nullptr);
}

void WriteLog(HANDLE file, LogLines &lines, bool held, const std::string &text)
{
    // Text is added to the unfinished line and everything up to the last newline goes out. For
    // example "ab" followed by "c\nd" writes "abc\n" and leaves "d" for the next call.
    lines.part += text;
    size_t end = lines.part.rfind('\n');
    if (end == std::string::npos)
        return;
    std::string whole = lines.part.substr(0, end + 1);
    lines.part.erase(0, end + 1);
    if (held)
        lines.held += whole;
    else
        WriteWhole(file, whole);
}

// With no key name set, no item is the key; the first test keeps an unnamed item from matching an
// empty key name.
bool IsKeyItem(const OcrReadItem &item) { return g_ocrRun.keyName[0] && strcmp(item.name, g_ocrRun.keyName) == 0; }
bool OnPage(const OcrReadItem &item) { return strcmp(item.page, g_ocrRun.page[0] ? g_ocrRun.page : "0001") == 0; }

// Clears only what a read produces; the definition from TESK_FLD and the item's state stay.
void ClearItem(OcrReadItem &item)
{
    item.value.clear();
    item.errorText.clear();
    item.doubt.clear();
    item.marks.clear();
    item.markValues.clear();
    item.errorFlag = item.outputFlag = 0;
}

// The %s takes one of the two long texts below, so each head works for a single read (carries on
// without correction) and a continuous one (stops).
const char *const MARK_HEAD_LEFT = "シート左上の%s";
const char *const MARK_HEAD_RIGHT = "シート右上の%s";
const char *const MARK_SINGLE = "“■マーク”を認識できませんので、スキャニングしたイメージの位置補正は行いません。\n\nシ"
                                "ートが傾いて給紙されていないか、"
                                "または、補正マークが「まだら模様」になっていないか確認してください。\nシート上の補正マ"
                                "ークがくっきり写っていない場合は、"
                                "「プリンタ」の問題が考えられます。\nシートの印刷に問題がない場合は、「スキャナ」の設定"
                                "または精度に問題がある可能性があります。";
const char *const MARK_CONTINUOUS =
    "“■マーク”を認識できませんので、処理を中断します。\n\nシートが傾いて給紙されていないか、または、補正マークが「まだ"
    "ら模様」に"
    "なっていないか確認してください。\nシート上の補正マークがくっきり写っていない場合は、「プリンタ」の問題が考えられま"
    "す。\n"
    "シートの印刷に問題がない場合は、「スキャナ」の設定または精度に問題がある可能性があります。";

} // namespace

// ERR lines are not held with a batch, so they stay in the log even when the batch's PUT lines are
// dropped.
void OcrErrLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    if (s_waiting.on)
        s_waiting.err += text;
    else
        WriteLog(g_ocrRun.errLog, s_errLines, false, text);
}

void OcrPutLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    if (s_waiting.on)
        s_waiting.put += text;
    else
        WriteLog(g_ocrRun.putLog, s_putLines, s_putHeld, text);
}

// Starts with empty buffers, so lines kept earlier and not yet taken are lost; take them first.
void OcrKeepLogLines() { s_waiting = WaitingLines{true, "", ""}; }

// Hands over the kept text and ends the keeping. The caller has to log the text itself, after the
// lines that must go before it.
void OcrTakeKeptLines(std::string &put, std::string &err)
{
    put = s_waiting.put;
    err = s_waiting.err;
    s_waiting = WaitingLines{};
}

void OcrHoldPutLog(bool hold)
{
    // Held lines are written before the hold ends, otherwise later lines would reach the file
    // ahead of them.
    if (!hold)
        OcrFlushPutLog();
    s_putHeld = hold;
}

void OcrFlushPutLog()
{
    // Writes the whole lines waiting for a commit. The hold itself and an unfinished line stay as
    // they are.
    WriteWhole(g_ocrRun.putLog, s_putLines.held);
    s_putLines.held.clear();
}

// For a batch that was not committed: its whole lines are forgotten, while an unfinished line
// stays in the buffer.
void OcrDropPutLog() { s_putLines.held.clear(); }

void OcrEndLogLines()
{
    std::string put, err;
    // Order matters here. Kept lines pass through the normal path first, so they queue behind
    // lines already held; then the held lines are written, and last the unfinished tails, which
    // have no newline to release them. The log handles must still be open.
    OcrTakeKeptLines(put, err);
    WriteLog(g_ocrRun.errLog, s_errLines, false, err);
    WriteLog(g_ocrRun.putLog, s_putLines, s_putHeld, put);
    OcrFlushPutLog();
    s_putHeld = false;
    WriteWhole(g_ocrRun.putLog, s_putLines.part);
    WriteWhole(g_ocrRun.errLog, s_errLines.part);
    s_putLines = LogLines{};
    s_errLines = LogLines{};
}

void OcrResetRun()
{
    OcrRun &r = g_ocrRun;
    // Replaces the whole run, log handles and key name included, so close or save what is still
    // needed first. The log buffers are separate and are emptied by OcrEndLogLines.
    r = OcrRun{};
    r.readKind = 1;
    r.subMode = 2;
    r.outputTable = -1;
    r.outputKind = r.addressKind = -1;
    r.writeState = -1;
    StrCopy(r.page, sizeof r.page, "0001");
    // Numbers are raised before use, so the first sheet after a reset is numbered one above this.
    StrCopy(r.sequence, sizeof r.sequence, "00000");
}

int OcrLoadReadItems(const char *page)
{
    int t = ShtOpenTable("TESK_FLD", "select * from TESK_FLD where \"ＯＣＲコード\"='%s'", page);
    if (t < 0)
        return -1;
    // Done only once the table is open: a failed open returns -1 with the old items untouched.
    OcrForgetCutOuts();
    // Keep the items of the other pages; this page's are read again.
    int kept = 0;
    // Closes the gaps in place, which is sound because kept never runs ahead of i. Pointers from
    // OcrItemNamed may refer to another item afterwards.
    for (int i = 0; i < g_ocrSheet.count; i++)
        if (strcmp(g_ocrSheet.items[i].page, page) != 0)
            g_ocrSheet.items[kept++] = g_ocrSheet.items[i];
    g_ocrSheet.count = kept;
    int result = 0;
    for (int found = db_toppos(t, "\"領域コード\""); found == 0; found = db_nread(t)) {
        std::string code = db_getstr(t, "領域コード");
        // Only area codes starting with '0' are read items; other rows of the table are passed
        // over.
        if (code.empty() || code[0] != '0')
            continue;
        // At the limit the items loaded so far stay in the list and the result is -1, so a caller
        // must not take a filled list for success.
        if (g_ocrSheet.count >= OCR_READ_ITEMS) {
            MsgInfo("", "記入欄の数が%dを越えています。", OCR_READ_ITEMS);
            result = -1;
            break;
        }
        ReadRow(t, g_ocrSheet.items[g_ocrSheet.count++]);
    }
    db_close(t);
    return result;
}

int OcrLoadCheckItems(std::vector<OcrReadItem> &items)
{
    // Gathers the check fields of all pages into the caller's list, leaving g_ocrSheet and its
    // limit alone. Rows come in area code order, so items of different pages can be mixed.
    items.clear();
    int t = ShtOpenTable("TESK_FLD", "select * from TESK_FLD where \"編集\"='ﾁｪｯｸ'");
    if (t < 0)
        return -1;
    for (int found = db_toppos(t, "\"領域コード\""); found == 0; found = db_nread(t)) {
        OcrReadItem item;
        ReadRow(t, item);
        if (item.code[0] == '0' && item.name[0])
            items.push_back(item);
    }
    db_close(t);
    return 0;
}

void OcrForgetReadItems()
{
    // Only the count is reset; the array entries keep old data that must not be read past the
    // count.
    g_ocrSheet.count = 0;
    OcrForgetCutOuts();
}

OcrReadItem *OcrItemNamed(const char *name, const char *page)
{
    if (!name || !name[0])
        return nullptr;
    // Without a page the first item of that name on any page is returned. The pointer refers into
    // g_ocrSheet and holds only until the items are loaded again.
    for (int i = 0; i < g_ocrSheet.count; i++) {
        OcrReadItem &item = g_ocrSheet.items[i];
        if (strcmp(item.name, name) == 0 && (!page || strcmp(item.page, page) == 0))
            return &item;
    }
    return nullptr;
}

int OcrLoadPageCorrection(const char *page, int code, OcrPageCorrection &c)
{
    // Code 1 is 200 dpi, 2 is 300 and anything else 400. Codes outside 1 to 3 become 4, the number
    // under which the 400 dpi ratios and marks are looked up.
    int dpi = code == 1 ? 200 : code == 2 ? 300 : 400;
    if (code < 1 || code > 3)
        code = 4;
    // The values go in by position, so the order of the struct's fields matters. The mark
    // coordinates start at -1, which the mark checks read as not registered.
    c = OcrPageCorrection{0, 0, 1.0, 1.0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1};
    int pap = ShtOpenTable("TESK_PAP", "select * from TESK_PAP where \"ＯＣＲコード\"='%s'", page);
    if (pap < 0)
        return -1;
    if (db_toppos(pap, "\"ＯＣＲコード\"") == 0) {
        char column[32];
        snprintf(column, sizeof column, "イメージ割合%02d", code);
        if (db_fldidxq(pap, column) >= 0)
            c.dotsX = db_getdbl(pap, column);
        // The vertical ratio sits ten columns after the horizontal one: code 2 reads 02 for dotsX
        // and 12 for dotsY.
        snprintf(column, sizeof column, "イメージ割合%02d", code + 10);
        if (db_fldidxq(pap, column) >= 0)
            c.dotsY = db_getdbl(pap, column);
        c.sheetShiftX = Int(pap, "横シフト");
        c.sheetShiftY = Int(pap, "縦シフト");
    }
    db_close(pap);
    // A missing row or column, or a ratio of 0 or less, falls back to the resolution: 200 dpi
    // gives 2 dots a sheet unit, 300 gives 3 and 400 gives 4.
    if (c.dotsX <= 0)
        c.dotsX = dpi / 100;
    if (c.dotsY <= 0)
        c.dotsY = dpi / 100;
    int hmk = ShtOpenTable("TESK_HMK", "select * from TESK_HMK where \"ＯＣＲコード\"='%s' and \"コード\"='%02d'", page,
                           code);
    if (hmk < 0)
        return -1;
    // No row for this page and resolution is not an error: the coordinates stay at -1 and no mark
    // is demanded.
    if (db_toppos(hmk, "\"コード\"") == 0) {
        c.regX1 = db_getint(hmk, "Ｘ１");
        c.regY1 = db_getint(hmk, "Ｙ１");
        c.regX2 = db_getint(hmk, "Ｘ２");
        c.regY2 = db_getint(hmk, "Ｙ２");
        c.regX3 = db_getint(hmk, "Ｘ３");
        c.regY3 = db_getint(hmk, "Ｙ３");
    }
    db_close(hmk);
    return 0;
}

unsigned long OcrCharTypeMask(const char *valid)
{
    if (!valid)
        return 0;
    // A '1' in the tenth place overrides the nine flags before it. The length is tested first so
    // that a short string is not read past its end.
    if (strlen(valid) >= 10 && valid[9] == '1')
        return 257;
    // Flags 1 to 9 in order: digits, digit signs, capital letters, katakana, hiragana, JIS level-1 and
    // level-2 kanji, symbols, kana signs.
    static const unsigned long BITS[9] = {TESK_TYPE_DIGIT,    TESK_TYPE_SIGN,     TESK_TYPE_UPPER,
                                          TESK_TYPE_KATAKANA, TESK_TYPE_HIRAGANA, TESK_TYPE_KANJI1,
                                          TESK_TYPE_KANJI2,   TESK_TYPE_SYMBOL,   TESK_TYPE_KANA_SIGN};
    // Flags add up, so "1100000000" allows digits and digit signs. A result of 0 makes
    // OcrRecognizeSheet skip the item.
    unsigned long mask = 0;
    for (int i = 0; i < 9 && valid[i]; i++)
        if (valid[i] == '1')
            mask |= BITS[i];
    return mask;
}

bool OcrItemRect(const OcrReadItem &item, OcrItemGeometry &g, bool markStrip)
{
    const OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    g = OcrItemGeometry{};
    double ux = c.dotsX, uy = c.dotsY;
    double widthUnits = item.width * SIZE_FACTOR, heightUnits = item.height * SIZE_FACTOR;
    // From sheet units to dots: column 10 with no sheet shift and 2 dots a unit gives (10 + 1) * 2
    // = 22.
    g.x = (item.column + 1 - c.sheetShiftX) * ux;
    g.y = (item.row - c.sheetShiftY) * uy;
    g.height = heightUnits * uy;
    g.width = widthUnits * ux;
    // A negative gap is a signal for the reader, not a distance, so it is never scaled or widened,
    // here or below.
    g.gap = item.gap < 0 ? item.gap : item.gap * SIZE_FACTOR * ux;
    g.kind = item.type == 'F' ? OCR_KIND_LINE : item.type == 'Z' ? OCR_KIND_FREE : OCR_KIND_BOXES;
    bool check = item.edit == 'C';
    bool strip = markStrip && strcmp(item.back, "Ｍ") == 0;
    double extraRowGap = 0, extraGap = 0;
    if (strip) {
        auto centre = [](int position, double size) { return (int)NumRound(position + size / 2, 0); };
        // A square field keeps its size and only moves; the other two shapes are narrowed to a
        // strip 12 units across, centred on the field.
        if (item.width == item.height) {
            g.x = (item.column - 1 - c.sheetShiftX) * ux;
            g.y = (item.row + 1 - c.sheetShiftY) * uy;
        } else if (item.width > item.height) {
            g.x = (item.column - 1 - c.sheetShiftX) * ux;
            // For row 20 and height 5 the field is 20 units high with its centre at 30, so the
            // strip starts at 30 - 6 + 1 = 25 and is 12 units high.
            g.y = (centre(item.row, heightUnits) - 6 + 1 - c.sheetShiftY) * uy;
            g.height = 12 * uy;
            if (item.height > 3)
                extraRowGap = (item.height - 3) * SIZE_FACTOR * uy;
        } else {
            g.x = (centre(item.column, widthUnits) - 6 - c.sheetShiftX) * ux;
            // The same for a tall field, across its width; here the lost width goes to the gap
            // between boxes.
            g.width = 12 * ux;
            g.y = (item.row + 1 - c.sheetShiftY) * uy;
            if (item.width > 3)
                extraGap = (item.width - 3) * SIZE_FACTOR * ux;
        }
    }
    if (check) {
        // The field is switched off. g is only partly worked out by now, so the caller must not
        // use it after false.
        if (item.threshold == -1)
            return false;
        g.inner = 1;
        g.kind = item.markType == 0 ? OCR_KIND_MARK : OCR_KIND_ELLIPSE;
        // Ellipse marks are measured on a scale ten times finer, so a setting of 10 becomes 100.
        g.threshold = item.markType == 0 ? item.threshold : item.threshold * 10;
        if (item.arrayOrder >= 2 && item.arrayRows >= 1) {
            g.rows = item.arrayRows;
            g.order = item.arrayOrder;
            g.rowGap = item.arrayRowGap * SIZE_FACTOR * uy + extraRowGap;
        }
        if (g.gap >= 0)
            g.gap += extraGap;
    }
    // The shift is added before the ratio is applied, so the shift is stretched too: x 1000, shift
    // 10 and ratio 1.02 give 1030.2.
    g.x = (g.x + c.shiftX) * c.widthRatio;
    g.width *= c.widthRatio;
    if (g.gap >= 0)
        g.gap *= c.widthRatio;
    g.y = (g.y + c.shiftY) * c.heightRatio;
    // OcrApplyMarks sets this ratio to 1.0, so after it the heights and row gaps stay as computed
    // above.
    if (c.heightRatio != 1.0) {
        g.height *= c.heightRatio;
        g.rowGap *= c.heightRatio;
    }
    return true;
}

void OcrClearValues()
{
    for (int i = 0; i < g_ocrSheet.count; i++) {
        OcrReadItem &item = g_ocrSheet.items[i];
        ClearItem(item);
        // A key that is numbered and not read (keyNumbering 2) gets state 255; OcrRecognizeSheet
        // skips that item under the same condition.
        item.state = g_ocrRun.keyNumbering == 2 && IsKeyItem(item) ? 255 : 0;
    }
}

int OcrCheckMarksLogged()
{
    const OcrCornerMarks &m = g_ocrMarks;
    const OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    const char *text = nullptr;
    bool topLeft = OcrMarkFound(m.topLeftX, m.topLeftY), topRight = OcrMarkFound(m.topRightX, m.topRightY);
    // A mark counts as missing only if it was registered for this page. The right one is looked at
    // only when the left was found, so at most one line is logged.
    if (!topLeft && c.regX1 >= 0 && c.regY1 >= 0)
        text = "読み取ったイメージを補正するための左上のマーク“■”を認識できません。\n";
    else if (topLeft && !topRight && c.regX2 >= 0 && c.regY2 >= 0)
        text = "読み取ったイメージを補正するための右上のマーク“■”を認識できません。\n";
    if (!text)
        return 0;
    OcrErrLog("%s", text);
    return -1;
}

int OcrCheckMarks(int report)
{
    const OcrCornerMarks &m = g_ocrMarks;
    const OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    const char *head = nullptr, *what = nullptr;
    bool topLeft = OcrMarkFound(m.topLeftX, m.topLeftY), topRight = OcrMarkFound(m.topRightX, m.topRightY);
    if (!topLeft && c.regX1 >= 0 && c.regY1 >= 0) {
        head = MARK_HEAD_LEFT;
    } else if (topLeft && !topRight && c.regX2 >= 0 && c.regY2 >= 0) {
        head = MARK_HEAD_RIGHT;
    }
    if (!head)
        return 0;
    bool continuous = g_ocrRun.readKind == 2;
    what = continuous ? MARK_CONTINUOUS : MARK_SINGLE;
    // With report set the message is shown and the result is 0 even in a continuous read; only a
    // call without it can stop the run with -1.
    if (report) {
        char text[2048];
        snprintf(text, sizeof text, head, what);
        MsgReadInfo("", "%s%s", text, g_ocrRun.stopNote);
        return 0;
    }
    return continuous ? -1 : 0;
}

namespace
{

// The number the sheet of the page being read is written under, for its ERR lines before it is written: the
// next one, or the front's for the back side of a two-sided sheet.
std::string PageSequence()
{
    // Works on a copy so that asking for the number does not use it up: "00012" gives "00013"
    // while the run stays at "00012".
    char next[sizeof g_ocrRun.sequence];
    StrCopy(next, sizeof next, g_ocrRun.sequence);
    if (!((g_ocrRun.sides == 3 || g_ocrRun.sides == 4) && g_ocrRun.side == 2))
        StrIncDigits(next);
    return next;
}

// A top mark that is cut off or spoiled, placed from the other top mark or the bottom-left one and the
// registered marks, when the two found marks stand to each other as registered within a mark's size.
// Says so in the ERR log. The correction of a page fed turned has already been applied.
void PlaceMissingTopMark()
{
    OcrCornerMarks &m = g_ocrMarks;
    const OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    bool topLeft = OcrMarkFound(m.topLeftX, m.topLeftY), topRight = OcrMarkFound(m.topRightX, m.topRightY);
    bool bottomLeft = OcrMarkFound(m.bottomLeftX, m.bottomLeftY);
    // Needs exactly one top mark missing, the bottom-left one found and all three registered;
    // otherwise nothing is placed and the normal missing-mark checks decide.
    if (topLeft == topRight || !bottomLeft || c.regX1 < 0 || c.regY1 < 0 || c.regX2 < 0 || c.regY2 < 0 || c.regX3 < 0 ||
        c.regY3 < 0)
        return;
    int dpi = g_ocrCurrentPage.dpi;
    int tolerance = dpi == 300 ? 22 : dpi == 400 ? 29 : 13; // a mark's size
    auto agree = [tolerance](int dx, int dy) { return abs(dx) <= tolerance && abs(dy) <= tolerance; };
    const char *which;
    if (!topLeft) {
        // The top-right and bottom-left marks as registered; the top-left one where they place it.
        if (!agree(m.topRightX - m.bottomLeftX - (c.regX2 - c.regX3),
                   m.topRightY - m.bottomLeftY - (c.regY2 - c.regY3)))
            return;
        // x comes from the mark below it and y from the mark beside it. Registered at (100,100),
        // (1500,100) and (100,2000), with top right found at (1510,105) and bottom left at
        // (108,2004), the distances differ by 2 and 1 dots, and the top left is placed at
        // (108,105).
        m.topLeftX = m.bottomLeftX + (c.regX1 - c.regX3);
        m.topLeftY = m.topRightY + (c.regY1 - c.regY2);
        which = "左上";
    } else {
        if (!agree(m.bottomLeftX - m.topLeftX - (c.regX3 - c.regX1), m.bottomLeftY - m.topLeftY - (c.regY3 - c.regY1)))
            return;
        // Placed at the registered distance from the left mark, so the width ratio worked out
        // later is exactly 1.0.
        m.topRightX = m.topLeftX + (c.regX2 - c.regX1);
        m.topRightY = m.topLeftY + (c.regY2 - c.regY1);
        which = "右上";
    }
    OcrErrLog("〔%s〕%sのマーク“■”を認識できませんので、ほかのマークから位置を補正しました。\n", PageSequence().c_str(),
              which);
}

} // namespace

int OcrApplyMarks()
{
    OcrPageCorrection &c = g_ocrCorrection[g_ocrCorrectionSide];
    const OcrCornerMarks &m = g_ocrMarks;
    // The previous page's correction must go first, as every early return below leaves these
    // neutral values in force.
    c.shiftX = c.shiftY = 0;
    c.widthRatio = c.heightRatio = 1.0;
    if (g_ocrPage.markMode == 0)
        return 0;
    bool missing = false;
    // Runs before the checks because it writes into g_ocrMarks: a mark it places counts as found
    // from here on.
    PlaceMissingTopMark();
    if (g_ocrRun.subMode == 6) {
        if (OcrCheckMarksLogged() != 0) {
            OcrErrLog("%s\n", g_ocrRun.pageMessage);
            return -1;
        }
    } else if (g_ocrRun.subMode == 7) {
        FldSetText("OCRMSG", g_ocrRun.pageMessage);
        if (OcrCheckMarksLogged() != 0) {
            OcrErrLog("%s\n", g_ocrRun.pageMessage);
            missing = true;
        }
        OcrCheckMarks(0);
    } else if (OcrCheckMarks(0) != 0) {
        g_ocrRun.marksMissing = 1;
        OcrErrLog("〔%s〕補正マーク“■”を認識できませんので、処理を中断します。\n", PageSequence().c_str());
        return -1;
    }
    if (missing)
        return 1;
    // A mark cut by the image's edge stands where the whole mark lies, which may be below 0.
    bool topLeft = OcrMarkFound(m.topLeftX, m.topLeftY), topRight = OcrMarkFound(m.topRightX, m.topRightY);
    if (topLeft && c.regX1 >= 0)
        c.shiftX = m.topLeftX - c.regX1;
    if (topLeft && c.regY1 >= 0)
        c.shiftY = m.topLeftY - c.regY1;
    // Both distances must be positive, which rules out a division by zero and a mirrored page.
    // Registered 100 and 1500, found 108 and 1522, give 1414 / 1400 = 1.01.
    if (topLeft && topRight && c.regX1 >= 0 && c.regX2 > c.regX1 && m.topRightX > m.topLeftX)
        c.widthRatio = (double)(m.topRightX - m.topLeftX) / (c.regX2 - c.regX1);
    return 0;
}

void OcrMarkDoubts(OcrReadItem &item, std::string &text, bool key, int threshold, int unclearBoundary)
{
    std::string reason;
    auto add = [&reason](const std::string &part) { reason += (reason.empty() ? "" : "、") + part; };
    if (item.edit == 'C') {
        // The boundary must lie between 0 and the threshold, or the doubt check for marks is off.
        if (unclearBoundary <= 0 || unclearBoundary >= threshold)
            return;
        int box = 1;
        // Walks the comma-separated values, one a box. An empty value reports nothing but still
        // counts, so the box numbers stay right.
        for (size_t at = 0; at <= item.markValues.size(); box++) {
            size_t comma = item.markValues.find(',', at);
            if (comma == std::string::npos)
                comma = item.markValues.size();
            int value = atoi(item.markValues.substr(at, comma - at).c_str());
            // With threshold 10 and boundary 7, values 7 to 9 are unclear and 10 to 12 faint,
            // since 2 * 10 - 7 = 13. Values below 7 or from 13 up raise no doubt.
            if (comma > at && value >= unclearBoundary && value < threshold)
                add(std::to_string(box) + "番目のマークが不明瞭（" + std::to_string(value) + "）");
            // A faint dot taken for a mark: as close above the threshold as the boundary lies below it.
            else if (comma > at && value >= threshold && value < 2 * threshold - unclearBoundary)
                add(std::to_string(box) + "番目のマークが薄い（" + std::to_string(value) + "）");
            at = comma + 1;
        }
    } else if (g_ocrCharScores.size() * 2 == text.size()) {
        int limit = item.doubtScore > 0 ? item.doubtScore : OCR_DEFAULT_DOUBT_SCORE;
        char mark[SHT_NAME_SIZE * 2];
        // The mark is made double-byte like the text it goes into.
        StrToFullKana(mark, sizeof mark, item.doubtMark[0] ? item.doubtMark : OCR_DEFAULT_DOUBT_MARK);
        bool keep = key || item.charKind == 1; // a number column cannot hold the mark
        std::string marked;
        for (size_t i = 0; i < g_ocrCharScores.size(); i++) {
            const OcrCharScore &c = g_ocrCharScores[i];
            std::string read = text.substr(i * 2, 2);
            if (c.confidence >= limit) {
                marked += read;
                continue;
            }
            marked += keep ? read : mark;
            std::string part = std::to_string(i + 1) + "文字目“" + read + "”";
            // A scrawled character is reported without its percentage and candidates. It gets here
            // only when its confidence is already below the limit.
            if (c.scrawled) {
                add(part + "は書き損じか塗りつぶし（線が数字より多い）");
                continue;
            }
            part += std::to_string(c.confidence) + "％";
            // Candidates are two bytes each; the first opens the bracket, the last closes it, and
            // "・" stands between them.
            for (size_t k = 0; k + 1 < c.others.size(); k += 2)
                part += (k ? "・" : "（次の候補 ") + c.others.substr(k, 2) + (k + 3 < c.others.size() ? "" : "）");
            add(part);
        }
        text = marked;
    }
    item.doubt = reason;
}

int OcrRecognizeSheet()
{
    OcrRun &run = g_ocrRun;
    run.outsideImage = 0;
    // Must come before any geometry, as OcrItemRect uses the shift and ratio set here. Any result
    // but 0 ends the page, with the items' old values still in place.
    int marks = OcrApplyMarks();
    if (marks != 0)
        return marks;
    // All items of the page are cleared before the first is read, so a stop halfway leaves no
    // value of the previous sheet behind.
    for (int i = 0; i < g_ocrSheet.count; i++)
        if (OnPage(g_ocrSheet.items[i]))
            ClearItem(g_ocrSheet.items[i]);
    for (int i = 0; i < g_ocrSheet.count; i++) {
        OcrReadItem &item = g_ocrSheet.items[i];
        if (!OnPage(item) || (run.keyNumbering == 2 && IsKeyItem(item)))
            continue;
        OcrItemGeometry g;
        if (!OcrItemRect(item, g))
            continue; // a check field that is not read
        bool check = item.edit == 'C';
        // A box of a check field reads as "1" or blank, so the sheet's own setting is overridden;
        // an empty one would give mask 0 and skip the field.
        if (check)
            StrCopy(item.validChars, sizeof item.validChars, "1100000000");
        // The key is read with mask 1 whatever its character setting says.
        unsigned long mask = IsKeyItem(item) ? 1 : OcrCharTypeMask(item.validChars);
        if (mask == 0 || item.boxes <= 0)
            continue;
        std::string text, markValues;
        int score = 0;
        // Scores are global, and OcrMarkDoubts would take leftovers of the previous item for this
        // one's if the lengths happened to match.
        g_ocrCharScores.clear();
        int result = g_ocrFieldReader(text, &score, g.threshold, g.x, g.y, g.width, g.height, item.boxes, g.gap, g.rows,
                                      g.rowGap, g.order, g.kind, mask, g.inner, markValues);
        // A field outside the image ends the whole page. Sub-mode 6 writes to the ERR log where
        // the others show a message.
        if (result == -2) {
            run.outsideImage = 1;
            if (run.subMode == 6)
                OcrErrLog("読み取ったイメージをはみ出して、文字認識しようとしました。\n");
            else
                MsgReadInfo("", "読み取ったイメージをはみ出して、文字認識しようとしました。\n\n"
                                "文字認識の領域（記入欄）が、用紙内に収まっているか確認してください。");
            return -2;
        }
        if (result != 0) {
            MsgReadInfo("", "記入欄“%s-%s”の文字認識ができません。", item.code, item.name);
            return -1;
        }
        item.markValues = markValues;
        // Engine text arrives as double-byte text; a mark field's is one "1" or " " a box.
        std::string read = check ? text : std::string(OcrResultText(text));
        // Doubts are marked before post-processing because the scores match the characters as
        // read, one for one. Kind 4 takes the boundary times ten, as boundary and threshold are
        // compared directly and need one scale.
        OcrMarkDoubts(item, read, IsKeyItem(item), g.threshold,
                      g.kind == 4 ? g_reading.unclearMark * 10 : g_reading.unclearMark);
        OcrPostProcess(item, read, g_reading.charChange);
        // Set only for items really read; a skipped item keeps the 0 from the clearing above.
        item.outputFlag = 1;
    }
    return 0;
}
