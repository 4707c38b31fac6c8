// The recognition engine binding and field recognition.
//   OcrEngineStart / OcrEngineEnd   TESK32.DLL bound by name from the program's folder; "pattern.dic"
//   OcrEngineKeep                   the engine kept from one reading window to the next
//   OcrSetCharType                  the character types of the next recognitions
//   OcrRecognizeField               one item: characters through the engine, marks by black ratio
//   OcrResultText                   engine text -> double-byte field text
// Character boxes are segmented and read one by one; one-line items are read in one call over their
// whole width. Mark boxes never call the engine: they are measured on the page grid of the current page.
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "ocr/engine/ocr_img_grid.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "framework/screen/scr.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

OcrEngine g_ocrEngine = {0, 0, 0, -1, {}, {}};
std::vector<OcrCharScore> g_ocrCharScores;

namespace
{

// The engine's entry points, bound when the engine starts.
struct TeskLib {
    HMODULE module;
    TeskBeginFn begin;
    TeskOpenExecEnvFn openEnv;
    TeskLoadPatternDictFn loadDict;
    TeskGetDictHandleFn dictHandle;
    TeskRegisterPatternDictFn registerDict;
    TeskSetCharTypeFn setCharType;
    TeskExecuteOneLineFn oneLine;
    TeskSegCharFn segChar;
    TeskExecuteFieldCharFn fieldChar;
    TeskCancelPatternDictFn cancelDict;
    TeskUnloadPatternDictFn unloadDict;
    TeskCloseExecEnvFn closeEnv;
    TeskEndFn end;
};
TeskLib s_tesk;

template <typename Fn> bool Bind(Fn &fn, const char *name)
{
    fn = (Fn)(void *)GetProcAddress(s_tesk.module, name);
    return fn != nullptr;
}

// Loads TESK32.DLL from the folder of the running program: true when every entry point is bound.
bool BindEngine()
{
    if (s_tesk.module)
        return true;
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    char *slash = n && n < sizeof path ? strrchr(path, '\\') : nullptr;
    std::string dll = slash ? std::string(path, slash + 1) + "TESK32.DLL" : "TESK32.DLL";
    s_tesk.module = LoadLibraryA(dll.c_str());
    if (!s_tesk.module)
        return false;
    bool ok = Bind(s_tesk.begin, "TeskBegin") & Bind(s_tesk.openEnv, "TeskOpenExecEnv") &
              Bind(s_tesk.loadDict, "TeskLoadPatternDict") & Bind(s_tesk.dictHandle, "TeskGetDictHandle") &
              Bind(s_tesk.registerDict, "TeskRegisterPatternDict") & Bind(s_tesk.setCharType, "TeskSetCharType") &
              Bind(s_tesk.oneLine, "TeskExecuteOneLine") & Bind(s_tesk.segChar, "TeskSegChar") &
              Bind(s_tesk.fieldChar, "TeskExecuteFieldChar") & Bind(s_tesk.cancelDict, "TeskCancelPatternDict") &
              Bind(s_tesk.unloadDict, "TeskUnloadPatternDict") & Bind(s_tesk.closeEnv, "TeskCloseExecEnv") &
              Bind(s_tesk.end, "TeskEnd");
    if (!ok) {
        FreeLibrary(s_tesk.module);
        s_tesk = TeskLib{};
    }
    return ok;
}

bool Started() { return s_tesk.module && g_ocrEngine.engine > 0 && g_ocrEngine.env > 0; }

int Round(double v) { return (int)NumRound(v, 0); }

// Rounds the rectangle into the engine's record; false when a side does not fit 16 bits.
bool SetRect(int left, int top, int right, int bottom)
{
    for (int v : {left, top, right, bottom})
        if (v < -32768 || v > 32767)
            return false;
    g_ocrEngine.rect = {(short)left, (short)top, (short)right, (short)bottom};
    return true;
}

// A field's rectangle as the engine reads it: the current page's pixels, with those of the page before the
// speck filter near the lines of the field's printed frames. A scanner that half drops a frame's colour
// breaks it into short dashes, which the filter takes for specks; what it leaves is too sparse to be erased
// as a ruled line and is read as part of the character. Specks elsewhere stay filtered.
class FieldPage
{
  public:
    // The rectangle l..r, t..b of the current page; the frame's lines stand down at xs and across at ys,
    // all within x0..x1, y0..y1.
    FieldPage(int l, int t, int r, int b, const std::vector<double> &xs, const std::vector<double> &ys, double x0,
              double y0, double x1, double y1)
    {
        const OcrImage &page = g_ocrCurrentPage;
        const OcrImage *raw = OcrUnfiltered();
        rect_ = {(short)l, (short)t, (short)r, (short)b};
        if (!raw || l < 0 || t < 0 || r >= page.width || b >= page.height || l > r || t > b)
            return;
        int w = r - l + 1, h = b - t + 1, rowBytes = (w + 31) / 32 * 4;
        bytes_.assign((size_t)rowBytes * h, page.polarity ? 0x00 : 0xFF);
        image_ = {(short)w, (short)h, 1, (short)rowBytes, page.dpi, page.polarity, bytes_.data()};
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (Black(page, l + x, t + y))
                    SetBlack(x, y);
        // About 0.75 mm each side of a line: the printed line's width, the frame off its box, the page's
        // registration.
        int reach = page.dpi > 0 ? page.dpi * 3 / 100 : 6;
        auto restore = [&](int fromX, int toX, int fromY, int toY) {
            for (int y = std::max(fromY, t); y <= std::min(toY, b); y++)
                for (int x = std::max(fromX, l); x <= std::min(toX, r); x++)
                    if (Black(*raw, x, y))
                        SetBlack(x - l, y - t);
        };
        int top = Round(y0) - reach, bottom = Round(y1) + reach, left = Round(x0) - reach, right = Round(x1) + reach;
        for (double x : xs)
            restore(Round(x) - reach, Round(x) + reach, top, bottom);
        for (double y : ys)
            restore(left, right, Round(y) - reach, Round(y) + reach);
        rect_ = {0, 0, (short)(w - 1), (short)(h - 1)};
    }
    FieldPage(const FieldPage &) = delete;
    FieldPage &operator=(const FieldPage &) = delete;
    const OcrImage *Image() const { return image_.pixels ? &image_ : &g_ocrCurrentPage; }
    OcrRect *Rect() { return &rect_; }

  private:
    static bool Black(const OcrImage &im, int x, int y)
    {
        bool set = (im.pixels[(size_t)y * im.bytesPerRow + (x >> 3)] & (0x80 >> (x & 7))) != 0;
        return im.polarity ? set : !set;
    }
    void SetBlack(int x, int y)
    {
        unsigned char &byte = bytes_[(size_t)y * image_.bytesPerRow + (x >> 3)];
        unsigned char bit = (unsigned char)(0x80 >> (x & 7));
        byte = image_.polarity ? (unsigned char)(byte | bit) : (unsigned char)(byte & ~bit);
    }
    std::vector<unsigned char> bytes_;
    OcrImage image_ = {};
    OcrRect rect_;
};

// The concatenated codes of the first count records; each code's confidence and next best characters
// are added to g_ocrCharScores.
std::string Codes(const std::vector<unsigned char> &records, int count)
{
    std::string text;
    for (int i = 0; i < count; i++) {
        const unsigned char *r = records.data() + (size_t)i * TESK_RESULT_SIZE;
        if (r[0] == 0)
            continue;
        text += (char)r[0];
        text += (char)r[1];
        OcrCharScore score{r[4], "", r[2] ? r[5] : 0, r[TESK_SCRAWL_AT] == 1};
        for (int at : {2, 6})
            if (r[at])
                score.others += std::string(1, (char)r[at]) + (char)r[at + 1];
        g_ocrCharScores.push_back(score);
    }
    return text;
}

// The lowest confidence of the last read's characters, 100 when there is none.
int LowestConfidence()
{
    int lowest = 100;
    for (const OcrCharScore &c : g_ocrCharScores)
        lowest = std::min(lowest, c.confidence);
    return lowest;
}

std::string s_resultText;

// "pattern.dic" of the program folder, which is the current folder at start-up; before start-up the current
// folder's.
void DictionaryPath(char *dict, size_t size)
{
    char folder[MAX_PATH] = "";
    if (ScrProgramFolder()[0])
        snprintf(folder, sizeof folder, "%s", ScrProgramFolder());
    else
        GetCurrentDirectoryA(sizeof folder, folder);
    snprintf(dict, size, "%s\\pattern.dic", folder);
}

// A dictionary file as the engine registered it: its path, size and last write, to know it again.
struct DictStamp {
    std::string path;
    unsigned long long size = 0, written = 0;
    bool operator==(const DictStamp &o) const { return path == o.path && size == o.size && written == o.written; }
};
DictStamp s_registered;

bool StampOf(const char *path, DictStamp &stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &a))
        return false;
    stamp.path = path;
    stamp.size = ((unsigned long long)a.nFileSizeHigh << 32) | a.nFileSizeLow;
    stamp.written = ((unsigned long long)a.ftLastWriteTime.dwHighDateTime << 32) | a.ftLastWriteTime.dwLowDateTime;
    return true;
}

} // namespace

int OcrEngineStart()
{
    OcrEngine &e = g_ocrEngine;
    e.dictState = -1;
    if (!BindEngine())
        return -1;
    e.engine = s_tesk.begin();
    if (e.engine == TESK_FAIL)
        return -1;
    e.env = s_tesk.openEnv(e.engine, 3);
    if (e.env == TESK_FAIL) {
        s_tesk.end(e.engine);
        e.engine = 0;
        return -1;
    }
    char dict[MAX_PATH + 16];
    DictionaryPath(dict, sizeof dict);
    if (GetFileAttributesA(dict) == INVALID_FILE_ATTRIBUTES) {
        MsgReadInfo("", "ＯＣＲ辞書ファイルがありません。");
        return 0;
    }
    if (s_tesk.loadDict(e.engine, dict) != 0) {
        // A cut or damaged dictionary is refused whole; said here, not later by every item it cannot read.
        MsgReadInfo("", "ＯＣＲ辞書ファイル“%s”を読み込めません。", dict);
        return 0;
    }
    e.dict = s_tesk.dictHandle(e.engine, dict);
    if (e.dict == TESK_FAIL)
        return 0;
    if (s_tesk.registerDict(e.engine, e.env, e.dict) != 0)
        return 0;
    e.dictState = 0;
    (void)StampOf(dict, s_registered);
    return 0;
}

int OcrEngineKeep()
{
    char dict[MAX_PATH + 16];
    DictionaryPath(dict, sizeof dict);
    DictStamp now;
    if (Started() && g_ocrEngine.dictState == 0 && StampOf(dict, now) && now == s_registered)
        return 0;
    if (Started())
        (void)OcrEngineEnd();
    return OcrEngineStart();
}

int OcrEngineEnd()
{
    OcrEngine &e = g_ocrEngine;
    if (!Started())
        return -1;
    if (e.dictState == 0 && s_tesk.cancelDict(e.engine, e.env, e.dict) == 0)
        s_tesk.unloadDict(e.engine, e.dict);
    s_tesk.closeEnv(e.engine, e.env);
    int result = s_tesk.end(e.engine) == 0 ? 0 : -1;
    e = OcrEngine{0, 0, 0, -1, {}, {}};
    s_registered = DictStamp{};
    return result;
}

int OcrSetCharType(unsigned long mask)
{
    if (!Started())
        return -1;
    return s_tesk.setCharType(g_ocrEngine.engine, g_ocrEngine.dict, mask) == 0 ? 0 : -1;
}

const char *OcrResultText(const std::string &engineText)
{
    s_resultText.clear();
    for (size_t i = 0; i + 1 < engineText.size(); i += 2) {
        unsigned char lead = (unsigned char)engineText[i], trail = (unsigned char)engineText[i + 1];
        bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        bool trailOk = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
        if (leadOk && trailOk)
            s_resultText.append(engineText, i, 2);
        else
            s_resultText += "＊";
    }
    return s_resultText.c_str();
}

int OcrRecognizeField(std::string &text, int *score, int threshold, double left, double top, double width,
                      double height, int count, double gap, int rows, double rowGap, int order, int kind,
                      unsigned long mask, int inner, std::string &markValues)
{
    const OcrImage &page = g_ocrCurrentPage;
    int dpi = page.dpi;
    int widen = g_ocrPage.widen >= 2 ? (g_ocrPage.widen - 1) * 2 : 0;
    int margin = dpi == 300 ? 4 : dpi == 400 ? 6 : 2;
    int spread = dpi == 300 ? widen / 2 * 3 : dpi == 400 ? 2 * widen : widen;
    if (inner)
        margin = -margin;
    text.clear();
    *score = 0;
    g_ocrCharScores.clear();
    bool marks = kind == OCR_KIND_MARK || kind == OCR_KIND_ELLIPSE;
    OcrEngine &e = g_ocrEngine;
    std::vector<unsigned char> records;
    if (!marks) {
        if (OcrSetCharType(mask) != 0) {
            MsgReadInfo("", "認識対象文字種を設定できません。");
            return -1;
        }
        e.param[8] = 3;
        // Room for every record the engine may write: count + 1 for a line, at least 100.
        records.assign((size_t)(count + 1 > 100 ? count + 1 : 100) * TESK_RESULT_SIZE, 0);
    }
    if (!marks && !page.pixels)
        return -2;
    int top0 = Round(top - margin), bottom0 = Round(top + height + margin);

    // One line across the whole item.
    if (kind == OCR_KIND_LINE || kind == OCR_KIND_FREE || (kind == OCR_KIND_BOXES && gap == -1.0)) {
        int l = Round(left), t = top0, b = bottom0;
        int r = kind == OCR_KIND_FREE ? Round(left + width)
                : gap == -1.0         ? Round(left + count * width)
                                      : Round(left + count * width + (count - 1) * gap);
        l -= spread;
        t -= spread;
        r += spread;
        b += spread;
        if (r >= page.width || b >= page.height)
            return -2;
        if (l < 0 || r < 0) {
            MsgReadInfo("", "(%.1f)(%.1f)  (%d：%d)(%d：%d)", left, top, l, t, r, b);
            return -2;
        }
        short status = 0;
        if (t < 0 || !SetRect(l, t, r, b))
            return -2;
        // The frame: a box's width for a free field, else the sides of each box.
        std::vector<double> sides;
        double step = width + (gap > 0 ? gap : 0), right = left;
        for (int i = 0; i < (kind == OCR_KIND_FREE ? 1 : count); i++) {
            sides.push_back(left + step * i);
            sides.push_back(right = left + step * i + width);
        }
        FieldPage field(l, t, r, b, sides, {top, top + height}, left, top, right, top + height);
        int n = s_tesk.oneLine(e.engine, e.env, field.Image(), field.Rect(), e.param, records.data(),
                               (short)(count + 1), 0, &status);
        if (n == -1)
            return -2;
        text = OcrResultText(Codes(records, n > 0 ? std::min(n - 1, (int)(records.size() / TESK_RESULT_SIZE)) : 0));
        *score = LowestConfidence();
        return 0;
    }

    // Box by box.
    int perRow = rows >= 1 ? std::max(1, (count + rows - 1) / rows) : count;
    int column = 0, row = 0;
    double offset = 0;
    if (marks)
        markValues.clear();
    std::string raw;
    for (int i = 1; i <= count; i++) {
        int l, r, t, b;
        if (rows >= 1) {
            double x = left + (width + gap) * column, y = top + (height + rowGap) * row;
            l = Round(x);
            r = Round(x + width);
            t = Round(y);
            b = Round(y + height);
            if (order == 3) {
                row++;
                if (i % rows == 0) {
                    row = 0;
                    column++;
                }
            } else {
                column++;
                if (i % perRow == 0) {
                    column = 0;
                    row++;
                }
            }
        } else {
            l = Round(left + offset);
            r = Round(left + offset + width);
            t = top0;
            b = bottom0;
            offset = (width + gap) * i;
        }
        if (inner) {
            l++;
            r--;
        }
        std::string box;
        if (marks) {
            double ratio = OcrBlackRatio(l, t, r, b, kind == OCR_KIND_ELLIPSE);
            double value = NumRound(ratio, kind == OCR_KIND_MARK ? 3 : 2) * 1000;
            box = (int)value >= threshold ? "1" : " ";
            char number[32];
            snprintf(number, sizeof number, "%.0f", value);
            markValues += number;
            if (i < count)
                markValues += ",";
            raw += box;
            continue;
        }
        short segments = 0, status = 0;
        unsigned char segmentBuffer[TESK_SEGMENT_SIZE];
        if (!SetRect(l, t, r, b))
            return -2;
        double boxTop = rows >= 1 ? t : top, boxBottom = rows >= 1 ? b : top + height;
        FieldPage field(l, t, r, b, {(double)l, (double)r}, {boxTop, boxBottom}, l, boxTop, r, boxBottom);
        if (s_tesk.segChar(e.engine, e.env, field.Image(), field.Rect(), e.param, segmentBuffer, 1, &segments) != 0)
            return -2;
        int n = std::min((int)segments, (int)(records.size() / TESK_RESULT_SIZE));
        for (int k = 0; k < n; k++)
            if (s_tesk.fieldChar(e.engine, e.env, field.Image(), field.Rect(), 1, e.param,
                                 records.data() + (size_t)k * TESK_RESULT_SIZE, 2, &status) != 0) {
                MsgReadInfo("", "一文字認識エラー");
                return -1;
            }
        box = Codes(records, n);
        if (box.empty())
            g_ocrCharScores.push_back({100, ""});
        *score = LowestConfidence();
        raw += box.empty() ? "　" : box;
    }
    text = marks ? raw : OcrResultText(raw);
    return 0;
}
