// ocr_path_bench [DIGITS_FOLDER|-]: what the reading path loses. The training digits (the first 800 of each
// digit) read through OcrRecognizeField, drawn as ocr_digit_bench draws them, beside the direct read (the
// trainer's plain style cut to its black, normalised and scored by the same dictionary): both accuracies,
// the digits whose segment or confidence differs from the direct read's (what the path dropped of them),
// and the digits where the two disagree; then the same digits in framed boxes with specks, and read as a
// one-line item (with the digits that the line's segmentation finds in more than one piece). It prints shares,
// not times; its check: both reads at least 95 % right on digits they were trained on (a broken path or
// dictionary falls far below), else FAILED and a failing exit.
#include "bench/bench_check.h"
#include "bench/ocr_bench_common.h"
#include "ocr/engine/ocr_eng.h"
#include "ocr/engine/ocr_img.h"
#include "platform/tesk32/tesk_net.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{

constexpr int kTrained = 800;

// The engine bound a second time, for the segment and the confidence of one box.
struct Engine {
    TeskBeginFn begin;
    TeskOpenExecEnvFn openEnv;
    TeskLoadPatternDictFn load;
    TeskGetDictHandleFn handle;
    TeskRegisterPatternDictFn reg;
    TeskSetCharTypeFn type;
    TeskSegCharFn seg;
    TeskExecuteFieldCharFn field;
    TeskExecuteOneLineFn line;
    short e, env, dict;
};

bool Bind(Engine &g)
{
    HMODULE m = LoadLibraryA("TESK32.DLL");
    if (!m)
        return false;
    g.begin = (TeskBeginFn)(void *)GetProcAddress(m, "TeskBegin");
    g.openEnv = (TeskOpenExecEnvFn)(void *)GetProcAddress(m, "TeskOpenExecEnv");
    g.load = (TeskLoadPatternDictFn)(void *)GetProcAddress(m, "TeskLoadPatternDict");
    g.handle = (TeskGetDictHandleFn)(void *)GetProcAddress(m, "TeskGetDictHandle");
    g.reg = (TeskRegisterPatternDictFn)(void *)GetProcAddress(m, "TeskRegisterPatternDict");
    g.type = (TeskSetCharTypeFn)(void *)GetProcAddress(m, "TeskSetCharType");
    g.seg = (TeskSegCharFn)(void *)GetProcAddress(m, "TeskSegChar");
    g.field = (TeskExecuteFieldCharFn)(void *)GetProcAddress(m, "TeskExecuteFieldChar");
    g.line = (TeskExecuteOneLineFn)(void *)GetProcAddress(m, "TeskExecuteOneLine");
    g.e = g.begin();
    g.env = g.openEnv(g.e, 3);
    char dict[MAX_PATH];
    GetFullPathNameA("pattern.dic", sizeof dict, dict, nullptr);
    g.load(g.e, dict);
    g.dict = g.handle(g.e, dict);
    return g.reg(g.e, g.env, g.dict) == 0 && g.type(g.e, g.dict, TESK_TYPE_DIGIT) == 0;
}

int Best(const float *p, int n)
{
    int best = 0;
    for (int k = 1; k < n; k++)
        best = p[k] > p[best] ? k : best;
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    const char *folder = argc > 1 && strcmp(argv[1], "-") != 0 ? argv[1] : MNIST_DIR;
    std::vector<std::vector<float>> store[10];
    for (int d = 0; d < 10; d++)
        if (!ReadDigitFile(std::string(folder) + "/" + std::to_string(d) + ".json", store[d])) {
            fprintf(stderr, "cannot read the digits in %s\n", folder);
            return 1;
        }
    if (!OcrBenchStart())
        return 1;
    std::ifstream f("pattern.dic", std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    std::string raw = bytes.str();
    TeskDict dict;
    if (!TeskDictParse((const unsigned char *)raw.data(), raw.size(), dict)) {
        fprintf(stderr, "cannot parse pattern.dic\n");
        return 1;
    }
    const TeskNet &net = dict.Net();
    int pathRight = 0, directRight = 0, all = 0, disagree = 0, pathOnly = 0, directOnly = 0;
    g_ocrPage = {};
    static TeskActivations a;
    Engine eng;
    if (!Bind(eng)) {
        fprintf(stderr, "cannot bind the engine\n");
        return 1;
    }
    int segDiffer = 0, confDiffer = 0;
    double busy = 0;
    for (int d = 0; d < 10; d++)
        for (int i = 0; i < kTrained && i < (int)store[d].size(); i++) {
            const float *grey = store[d][i].data();
            OcrBenchBoxPage box;
            OcrImage &page = box.page;
            OcrBenchDraw(page, grey, 20, 20);
            int path = OcrBenchReadDigit(page, busy, OCR_KIND_BOXES);
            // Directly: the trainer's plain style.
            std::vector<unsigned char> cells, cut;
            int side, w, h;
            DrawDigit(grey, DigitStyle(), cells, side);
            int direct = -1;
            if (CropToBlack(cells, side, side, cut, w, h)) {
                TeskNormalize(cut.data(), w, h, a.in);
                float p[TESK_MAX_CLASSES];
                TeskScore(dict, TESK_TYPE_DIGIT, a, p);
                int k = Best(p, net.classes);
                // The engine's own segment and confidence of the same box.
                int x0 = side, y0 = side, x1 = -1, y1 = -1;
                for (int v = 0; v < side; v++)
                    for (int u = 0; u < side; u++)
                        if (cells[(size_t)v * side + u]) {
                            x0 = std::min(x0, u), x1 = std::max(x1, u), y0 = std::min(y0, v), y1 = std::max(y1, v);
                        }
                OcrRect rect = {15, 11, 109, 113};
                unsigned char segs[TESK_SEGMENT_SIZE], record[TESK_RESULT_SIZE] = {}, param[12] = {};
                short count = 0, status = 0;
                eng.seg(eng.e, eng.env, &page, &rect, param, segs, 1, &count);
                eng.field(eng.e, eng.env, &page, &rect, 1, param, record, 2, &status);
                short *sg = (short *)segs;
                bool segSame =
                    count == 1 && sg[0] == 20 + x0 && sg[1] == 20 + y0 && sg[2] == 20 + x1 && sg[3] == 20 + y1;
                bool confSame = record[4] == (unsigned char)(100.0 * p[k] + 0.5);
                segDiffer += !segSame;
                confDiffer += !confSame;
                if (!segSame || !confSame)
                    printf("digit %d #%d: segment %d (%d,%d,%d,%d) drawn (%d,%d,%d,%d), confidence %d direct %.0f\n", d,
                           i, count, sg[0], sg[1], sg[2], sg[3], 20 + x0, 20 + y0, 20 + x1, 20 + y1, record[4],
                           100 * p[k]);
                for (int n = 0; n < 10; n++)
                    direct = OcrBenchDigitText(n) ==
                                     std::string((const char *)&net.codes[k].lead, 1) + (char)net.codes[k].trail
                                 ? n
                                 : direct;
            }
            all++;
            pathRight += path == d;
            directRight += direct == d;
            if (path != direct) {
                disagree++;
                pathOnly += path == d;
                directOnly += direct == d;
                printf("digit %d #%d: path %d, direct %d\n", d, i, path, direct);
            }
        }
    // The same digits in framed boxes with specks around, as ocr_digit_bench frames them.
    struct Kind {
        const char *name;
        BoxFrame frame;
        bool random;
    } kinds[] = {{"whole, 3 px", {3}, false}, {"broken, 2 px", {2, true}, false}, {"half dropped", {}, true}};
    for (Kind &k : kinds) {
        std::mt19937 rng(31);
        int right = 0, n = 0;
        for (int d = 0; d < 10; d++)
            for (int i = 0; i < kTrained && i < (int)store[d].size(); i++) {
                OcrBenchBoxPage box;
                OcrImage &page = box.page;
                OcrBenchDraw(page, store[d][i].data(), 20, 20);
                OcrBenchFrameAndSpecks(page, k.random ? RandomDroppedFrame(rng) : k.frame, rng);
                right += OcrBenchReadDigit(page, busy, OCR_KIND_BOXES) == d;
                n++;
            }
        printf("training digits framed, %s: %d, right %d (%.2f %%)\n", k.name, n, right, 100.0 * right / n);
    }
    // Bare, read as a one-line item widened by 9 px: split or cut digits show here.
    int lineRight = 0, lineSplit = 0;
    for (int d = 0; d < 10; d++)
        for (int i = 0; i < kTrained && i < (int)store[d].size(); i++) {
            OcrBenchBoxPage box;
            OcrImage &page = box.page;
            OcrBenchDraw(page, store[d][i].data(), 20, 20);
            g_ocrPage.widen = 4;
            std::string text = OcrBenchReadBox(page, TESK_TYPE_DIGIT, busy, OCR_KIND_LINE);
            g_ocrPage.widen = 0;
            lineRight += text == OcrBenchDigitText(d);
            OcrRect rect = {6, 2, 118, 122};
            unsigned char records[10 * TESK_RESULT_SIZE] = {}, param[12] = {};
            short status = 0;
            int n = eng.line(eng.e, eng.env, &page, &rect, param, records, 10, 0, &status) - 1;
            if (n != 1) {
                lineSplit++;
                std::string all;
                for (int k = 0; k < n; k++)
                    all += std::string((const char *)records + k * TESK_RESULT_SIZE, 2);
                printf("line: digit %d #%d read \"%s\" of %d characters \"%s\"\n", d, i, text.c_str(), n, all.c_str());
            }
        }
    printf("training digits as one line: right %d, read as other than one character %d\n", lineRight, lineSplit);
    g_ocrCurrentPage = {};
    printf("training digits: %d; through the path right %d (%.2f %%), directly right %d (%.2f %%)\n", all, pathRight,
           100.0 * pathRight / all, directRight, 100.0 * directRight / all);
    printf("segments other than the drawn black %d, confidences other than the direct read's %d\n", segDiffer,
           confDiffer);
    printf("disagree %d: the path right alone %d, the direct read right alone %d\n", disagree, pathOnly, directOnly);
    OcrEngineEnd();
    std::string why = BenchCheckShare("through the path", pathRight, all, 95);
    if (why.empty())
        why = BenchCheckShare("directly", directRight, all, 95);
    if (!why.empty())
        printf("FAILED: %s\n", why.c_str());
    return why.empty() ? 0 : 1;
}
