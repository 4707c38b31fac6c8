// The classifier of the recognition engine: normalisation, the dictionary file and the forward pass.
#include "platform/tesk32/tesk_net.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

const char kMagic[8] = {'T', 'E', 'S', 'K', 'D', 'I', 'C', '2'};
const char kPlainMagic[8] = {'T', 'E', 'S', 'K', 'D', 'I', 'C', '1'}; // the first format: the plain shape
const char kEndMagic[8] = {'T', 'E', 'S', 'K', 'E', 'N', 'D', '1'};
constexpr size_t kEndSize = 16; // "TESKEND1", the block count, the checksum of the whole file before it

uint32_t Checksum(const unsigned char *p, size_t n)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

uint32_t Get32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
void Put32(std::vector<unsigned char> &out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((unsigned char)(v >> (8 * i)));
}

// Weights of each output cell over the source cells of one axis: area averaging from n cells to m.
void AxisWeights(int n, int m, std::vector<float> &weights)
{
    weights.assign((size_t)m * n, 0.0f);
    double step = (double)n / m;
    for (int j = 0; j < m; j++) {
        double from = j * step, to = (j + 1) * step;
        for (int i = (int)from; i < n && i < to; i++) {
            double overlap = std::fmin(to, i + 1.0) - std::fmax(from, (double)i);
            if (overlap > 0)
                weights[(size_t)j * n + i] = (float)(overlap / step);
        }
    }
}

} // namespace

uint32_t TeskChecksum(const unsigned char *bytes, size_t size) { return Checksum(bytes, size); }
void TeskAxisWeights(int n, int m, std::vector<float> &weights) { AxisWeights(n, m, weights); }

bool TeskNetShape(TeskNet &net, int classes, int c1, int c2, int hidden)
{
    if (classes < 1 || classes > TESK_MAX_CLASSES || c1 < 1 || c1 > TESK_MAX_C1 || c2 < 1 || c2 > TESK_MAX_C2 ||
        hidden < 1 || hidden > TESK_MAX_HIDDEN)
        return false;
    net.classes = classes;
    net.c1 = c1;
    net.c2 = c2;
    net.hidden = hidden;
    net.codes.assign(classes, TeskClass{0, 0, 0});
    net.w1.assign((size_t)c1 * TESK_K * TESK_K, 0);
    net.b1.assign(c1, 0);
    net.w2.assign((size_t)c2 * c1 * TESK_K * TESK_K, 0);
    net.b2.assign(c2, 0);
    net.w3.assign((size_t)hidden * net.Flat(), 0);
    net.b3.assign(hidden, 0);
    net.w4.assign((size_t)classes * hidden, 0);
    net.b4.assign(classes, 0);
    return true;
}

std::vector<std::vector<float> *> TeskNetTables(TeskNet &net)
{
    return {&net.w1, &net.b1, &net.w2, &net.b2, &net.w3, &net.b3, &net.w4, &net.b4};
}

// One block from bytes: its length, or 0 when it is unsound.
static size_t ParseBlock(const unsigned char *bytes, size_t size, TeskNet &net)
{
    bool plain = size >= 8 && memcmp(bytes, kPlainMagic, 8) == 0;
    size_t head = plain ? 12 : 24;
    if (size < head + 4 || (!plain && memcmp(bytes, kMagic, 8) != 0))
        return 0;
    uint32_t classes = Get32(bytes + 8);
    uint32_t c1 = plain ? TESK_C1 : Get32(bytes + 12), c2 = plain ? TESK_C2 : Get32(bytes + 16),
             hidden = plain ? TESK_HIDDEN : Get32(bytes + 20);
    TeskNet parsed;
    if (!TeskNetShape(parsed, (int)classes, (int)c1, (int)c2, (int)hidden))
        return 0;
    size_t need = head + 4 * (size_t)classes;
    for (std::vector<float> *t : TeskNetTables(parsed))
        need += t->size() * 4;
    if (size < need + 4 || Get32(bytes + need) != Checksum(bytes, need))
        return 0;
    const unsigned char *p = bytes + head;
    for (TeskClass &c : parsed.codes) {
        c.lead = p[0];
        c.trail = p[1];
        c.typeBits = (uint16_t)(p[2] | p[3] << 8);
        p += 4;
    }
    for (std::vector<float> *t : TeskNetTables(parsed)) {
        for (float &v : *t) {
            uint32_t raw = Get32(p);
            memcpy(&v, &raw, 4);
            if (!std::isfinite(v))
                return 0;
            p += 4;
        }
    }
    net = std::move(parsed);
    return need + 4;
}

// Where the blocks of a dictionary end: before its end mark, when the mark is there and every count and
// checksum holds; 0 for a file cut short or damaged.
static size_t BlocksEnd(const unsigned char *bytes, size_t size, uint32_t &blocks)
{
    if (!bytes || size < kEndSize)
        return 0;
    const unsigned char *end = bytes + size - kEndSize;
    if (memcmp(end, kEndMagic, 8) != 0 || Get32(end + 12) != Checksum(bytes, size - 4))
        return 0;
    blocks = Get32(end + 8);
    return size - kEndSize;
}

bool TeskDictParse(const unsigned char *bytes, size_t size, TeskDict &dict)
{
    TeskDict parsed;
    uint32_t blocks = 0, found = 0;
    size = BlocksEnd(bytes, size, blocks);
    if (size == 0)
        return false;
    for (size_t at = 0; at < size; found++) {
        if (TeskKanjiBlock(bytes + at, size - at)) {
            size_t used = parsed.kanji.classes ? 0 : TeskKanjiParse(bytes + at, size - at, parsed.kanji);
            if (!used)
                return false; // unsound, or a second one
            at += used;
            continue;
        }
        TeskNet net;
        size_t used = ParseBlock(bytes + at, size - at, net);
        if (!used)
            return false;
        std::vector<TeskNet> *group = parsed.groups.empty() ? nullptr : &parsed.groups.back().nets;
        if (!group || group->at(0).codes.size() != net.codes.size() ||
            memcmp(group->at(0).codes.data(), net.codes.data(), net.codes.size() * sizeof(TeskClass)) != 0) {
            parsed.groups.emplace_back();
            group = &parsed.groups.back().nets;
        }
        group->push_back(std::move(net));
        at += used;
    }
    if (found != blocks)
        return false;
    int largest = 0;
    for (size_t g = 0; g < parsed.groups.size(); g++) {
        int classes = parsed.groups[g].nets[0].classes;
        if (classes > largest) {
            largest = classes;
            parsed.general = (int)g;
        } else if (classes == largest)
            parsed.general = -1; // two general groups: which decides is unclear
    }
    if (parsed.general < 0)
        return false;
    const std::vector<TeskClass> &all = parsed.Net().codes;
    for (TeskGroup &group : parsed.groups)
        for (const TeskClass &c : group.nets[0].codes) {
            int found = -1;
            for (size_t k = 0; k < all.size() && found < 0; k++)
                if (all[k].lead == c.lead && all[k].trail == c.trail)
                    found = (int)k;
            if (found < 0)
                return false;
            group.index.push_back(found);
        }
    dict = std::move(parsed);
    return true;
}

// The length of the sound block (a network's or the kanji classifier's) at bytes, or 0.
static size_t BlockLength(const unsigned char *bytes, size_t size, bool &kanjiBlock)
{
    TeskNet net;
    TeskKanji kanji;
    kanjiBlock = TeskKanjiBlock(bytes, size);
    return kanjiBlock ? TeskKanjiParse(bytes, size, kanji) : ParseBlock(bytes, size, net);
}

std::vector<unsigned char> TeskDictSeal(const std::vector<unsigned char> &blocks)
{
    if (blocks.empty())
        return {};
    uint32_t count = 0;
    for (size_t at = 0; at < blocks.size(); count++) {
        bool kanjiBlock;
        size_t used = BlockLength(blocks.data() + at, blocks.size() - at, kanjiBlock);
        if (!used)
            return {};
        at += used;
    }
    std::vector<unsigned char> out = blocks;
    out.insert(out.end(), kEndMagic, kEndMagic + 8);
    Put32(out, count);
    Put32(out, Checksum(out.data(), out.size()));
    return out;
}

std::vector<unsigned char> TeskDictWithKanji(const unsigned char *dict, size_t size,
                                             const std::vector<unsigned char> &kanjiBlock)
{
    uint32_t blocks = 0;
    size = BlocksEnd(dict, size, blocks);
    bool isKanji = false;
    if (size == 0 || BlockLength(kanjiBlock.data(), kanjiBlock.size(), isKanji) != kanjiBlock.size() || !isKanji)
        return {};
    std::vector<unsigned char> joined;
    for (size_t at = 0; at < size;) {
        size_t used = BlockLength(dict + at, size - at, isKanji);
        if (!used)
            return {};
        if (!isKanji)
            joined.insert(joined.end(), dict + at, dict + at + used);
        at += used;
    }
    joined.insert(joined.end(), kanjiBlock.begin(), kanjiBlock.end());
    return TeskDictSeal(joined);
}

std::vector<unsigned char> TeskDictBytes(TeskNet &net)
{
    std::vector<unsigned char> out(kMagic, kMagic + 8);
    Put32(out, (uint32_t)net.classes);
    Put32(out, (uint32_t)net.c1);
    Put32(out, (uint32_t)net.c2);
    Put32(out, (uint32_t)net.hidden);
    for (const TeskClass &c : net.codes) {
        out.push_back(c.lead);
        out.push_back(c.trail);
        out.push_back((unsigned char)c.typeBits);
        out.push_back((unsigned char)(c.typeBits >> 8));
    }
    for (std::vector<float> *t : TeskNetTables(net))
        for (float v : *t) {
            uint32_t raw;
            memcpy(&raw, &v, 4);
            Put32(out, raw);
        }
    Put32(out, Checksum(out.data(), out.size()));
    return out;
}

void TeskNormalize(const unsigned char *cells, int w, int h, float *out)
{
    memset(out, 0, sizeof(float) * TESK_INPUTS);
    if (w < 1 || h < 1)
        return;
    double scale = (double)TESK_BOX / (w > h ? w : h);
    int bw = (int)lround(w * scale), bh = (int)lround(h * scale);
    bw = bw < 1 ? 1 : bw > TESK_BOX ? TESK_BOX : bw;
    bh = bh < 1 ? 1 : bh > TESK_BOX ? TESK_BOX : bh;
    std::vector<float> wx, wy, rows((size_t)h * bw, 0.0f);
    AxisWeights(w, bw, wx);
    AxisWeights(h, bh, wy);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (cells[(size_t)y * w + x])
                for (int j = 0; j < bw; j++)
                    rows[(size_t)y * bw + j] += wx[(size_t)j * w + x];
    float box[TESK_BOX * TESK_BOX] = {};
    double mass = 0, mx = 0, my = 0;
    for (int i = 0; i < bh; i++)
        for (int j = 0; j < bw; j++) {
            float v = 0;
            for (int y = 0; y < h; y++)
                v += wy[(size_t)i * h + y] * rows[(size_t)y * bw + j];
            v = v > 1 ? 1 : v;
            box[i * TESK_BOX + j] = v;
            mass += v;
            mx += v * (j + 0.5);
            my += v * (i + 0.5);
        }
    int ox = (TESK_SIDE - bw) / 2, oy = (TESK_SIDE - bh) / 2;
    if (mass > 0) {
        ox = (int)lround(TESK_SIDE / 2.0 - mx / mass);
        oy = (int)lround(TESK_SIDE / 2.0 - my / mass);
    }
    for (int i = 0; i < bh; i++)
        for (int j = 0; j < bw; j++) {
            int y = oy + i, x = ox + j;
            if (x >= 0 && x < TESK_SIDE && y >= 0 && y < TESK_SIDE)
                out[y * TESK_SIDE + x] = box[i * TESK_BOX + j];
        }
}

// ReLU and 2 x 2 max pooling of map c (side x side cells of maps): the pooled cells and which cell won.
static void Pool(const float *maps, int side, int c, float *pooled, int *won)
{
    const float *o = maps + c * side * side;
    const int half = side / 2;
    for (int y = 0; y < half; y++)
        for (int x = 0; x < half; x++) {
            int best = (2 * y) * side + 2 * x;
            const int cand[3] = {best + 1, best + side, best + side + 1};
            for (int k : cand)
                if (o[k] > o[best])
                    best = k;
            int at = c * half * half + y * half + x;
            pooled[at] = o[best] > 0 ? o[best] : 0;
            won[at] = c * side * side + best;
        }
}

void TeskForward(const TeskNet &net, TeskActivations &a)
{
    const int kk = TESK_K * TESK_K;
    // First convolution, ReLU, 2 x 2 max pooling.
    for (int c = 0; c < net.c1; c++) {
        float *o = a.c1 + c * TESK_S1 * TESK_S1;
        for (int i = 0; i < TESK_S1 * TESK_S1; i++)
            o[i] = net.b1[c];
        for (int ky = 0; ky < TESK_K; ky++)
            for (int kx = 0; kx < TESK_K; kx++) {
                float wv = net.w1[c * kk + ky * TESK_K + kx];
                for (int y = 0; y < TESK_S1; y++) {
                    const float *in = a.in + (y + ky) * TESK_SIDE + kx;
                    float *row = o + y * TESK_S1;
                    for (int x = 0; x < TESK_S1; x++)
                        row[x] += wv * in[x];
                }
            }
        Pool(a.c1, TESK_S1, c, a.p1, a.a1);
    }
    // Second convolution over all first maps, ReLU, pooling: every output cell's inputs laid out once, in the
    // order the weights are summed, so that each weight adds to all output cells of its map in one run.
    static thread_local float column[TESK_MAX_C1 * TESK_K * TESK_K][TESK_S2 * TESK_S2];
    for (int m = 0; m < net.c1; m++)
        for (int ky = 0; ky < TESK_K; ky++)
            for (int kx = 0; kx < TESK_K; kx++) {
                float *col = column[(m * TESK_K + ky) * TESK_K + kx];
                const float *src = a.p1 + m * TESK_P1 * TESK_P1 + ky * TESK_P1 + kx;
                for (int y = 0; y < TESK_S2; y++)
                    for (int x = 0; x < TESK_S2; x++)
                        col[y * TESK_S2 + x] = src[y * TESK_P1 + x];
            }
    // Four maps and eight cells at a time, their sums held in registers; each cell still sums its weights
    // in the same order as one map at a time would.
    typedef float Quad __attribute__((vector_size(16)));
    const int rows = net.c1 * kk, cells = TESK_S2 * TESK_S2;
    int c = 0;
    for (; c + 4 <= net.c2; c += 4) {
        const float *wk = net.w2.data() + (size_t)c * rows;
        for (int i0 = 0; i0 < cells; i0 += 8) {
            Quad s[4][2];
            for (int m = 0; m < 4; m++)
                s[m][0] = s[m][1] = Quad{} + net.b2[c + m];
            for (int r = 0; r < rows; r++) {
                Quad lo, hi;
                memcpy(&lo, column[r] + i0, sizeof lo);
                memcpy(&hi, column[r] + i0 + 4, sizeof hi);
                for (int m = 0; m < 4; m++) {
                    float wv = wk[m * rows + r];
                    s[m][0] += wv * lo;
                    s[m][1] += wv * hi;
                }
            }
            for (int m = 0; m < 4; m++)
                memcpy(a.c2 + (c + m) * cells + i0, s[m], sizeof s[m]);
        }
    }
    for (; c < net.c2; c++) {
        float *o = a.c2 + c * cells;
        for (int i = 0; i < cells; i++)
            o[i] = net.b2[c];
        const float *wk = net.w2.data() + (size_t)c * rows;
        for (int r = 0; r < rows; r++) {
            float wv = wk[r];
            const float *col = column[r];
            for (int i = 0; i < cells; i++)
                o[i] += wv * col[i];
        }
    }
    for (c = 0; c < net.c2; c++)
        Pool(a.c2, TESK_S2, c, a.p2, a.a2);
    // Hidden layer and class scores. The pooled cells that ReLU left at 0 add nothing: only the others are
    // summed, in the same order.
    const int flat = net.Flat();
    int live[TESK_MAX_FLAT], lives = 0;
    for (int i = 0; i < flat; i++)
        if (a.p2[i] != 0)
            live[lives++] = i;
    // Four hidden cells at a time: four sums that do not wait on each other.
    int j = 0;
    for (; j + 4 <= net.hidden; j += 4) {
        const float *w0 = net.w3.data() + (size_t)j * flat, *w1 = w0 + flat, *w2 = w1 + flat, *w3 = w2 + flat;
        float s0 = net.b3[j], s1 = net.b3[j + 1], s2 = net.b3[j + 2], s3 = net.b3[j + 3];
        for (int n = 0; n < lives; n++) {
            int i = live[n];
            float v = a.p2[i];
            s0 += w0[i] * v;
            s1 += w1[i] * v;
            s2 += w2[i] * v;
            s3 += w3[i] * v;
        }
        a.h[j] = s0 > 0 ? s0 : 0;
        a.h[j + 1] = s1 > 0 ? s1 : 0;
        a.h[j + 2] = s2 > 0 ? s2 : 0;
        a.h[j + 3] = s3 > 0 ? s3 : 0;
    }
    for (; j < net.hidden; j++) {
        const float *wr = net.w3.data() + (size_t)j * flat;
        float s = net.b3[j];
        for (int n = 0; n < lives; n++)
            s += wr[live[n]] * a.p2[live[n]];
        a.h[j] = s > 0 ? s : 0;
    }
    for (int k = 0; k < net.classes; k++) {
        const float *wr = net.w4.data() + (size_t)k * net.hidden;
        float s = net.b4[k];
        for (int j = 0; j < net.hidden; j++)
            s += wr[j] * a.h[j];
        a.out[k] = s;
    }
}

// Adds the softmax of one network's pass over the group's allowed classes, times weight, to p.
static void AddPass(const TeskGroup &group, const TeskNet &net, const std::vector<char> &allowed, TeskActivations &a,
                    double weight, float *p)
{
    TeskForward(net, a);
    float top = -1e30f;
    for (int k = 0; k < net.classes; k++)
        if (allowed[group.index[k]])
            top = a.out[k] > top ? a.out[k] : top;
    double sum = 0;
    for (int k = 0; k < net.classes; k++)
        if (allowed[group.index[k]])
            sum += std::exp((double)(a.out[k] - top));
    for (int k = 0; k < net.classes; k++)
        if (allowed[group.index[k]])
            p[k] += (float)(std::exp((double)(a.out[k] - top)) / sum * weight);
}

constexpr float kSure = 0.9f; // a best class at least this likely is clearly ahead
constexpr size_t kQuick = 2;  // networks that read every character

// Softmax of the group's networks averaged, over its classes allowed by the mask (the others get 0). The
// first two networks read every character; when no class is clearly ahead, every network reads it: more
// passes only for the few doubtful characters.
static void GroupScore(const TeskGroup &group, const std::vector<char> &allowed, TeskActivations &a, float *p)
{
    int classes = group.nets[0].classes;
    size_t nets = group.nets.size(), quick = std::min(nets, kQuick);
    for (int k = 0; k < classes; k++)
        p[k] = 0;
    for (size_t n = 0; n < quick; n++)
        AddPass(group, group.nets[n], allowed, a, 1.0 / quick, p);
    if (quick == nets || *std::max_element(p, p + classes) >= kSure)
        return;
    for (int k = 0; k < classes; k++)
        p[k] = (float)(p[k] * quick / nets);
    for (size_t n = quick; n < nets; n++)
        AddPass(group, group.nets[n], allowed, a, 1.0 / nets, p);
}

void TeskScore(const TeskDict &dict, unsigned long mask, TeskActivations &a, float *probabilities)
{
    const TeskNet &net = dict.Net();
    std::vector<char> allowed(net.classes);
    int wanted = 0;
    for (int k = 0; k < net.classes; k++) {
        allowed[k] = !mask || (net.codes[k].typeBits & mask);
        wanted += allowed[k];
        probabilities[k] = 0;
    }
    auto classes = [&](size_t g) { return dict.groups[g].nets[0].classes; };
    // The narrowest group that knows every allowed class reads the character (a digits-only item its digit
    // networks alone): an item pays only for the networks of its types.
    size_t base = (size_t)dict.general;
    for (size_t g = 0; g < dict.groups.size(); g++) {
        int known = 0;
        for (int i : dict.groups[g].index)
            known += allowed[i];
        if (wanted > 0 && known == wanted && classes(g) < classes(base))
            base = g;
    }
    float p[TESK_MAX_CLASSES];
    GroupScore(dict.groups[base], allowed, a, p);
    for (size_t k = 0; k < dict.groups[base].index.size(); k++)
        probabilities[dict.groups[base].index[k]] = p[k];
    // Each narrower group, the widest first, shares out the probability of its allowed classes among them:
    // within the classes it knows, the group trained on them alone decides.
    std::vector<size_t> narrower;
    for (size_t g = 0; g < dict.groups.size(); g++)
        if (classes(g) < classes(base))
            narrower.push_back(g);
    std::stable_sort(narrower.begin(), narrower.end(), [&](size_t x, size_t y) { return classes(x) > classes(y); });
    for (size_t g : narrower) {
        const TeskGroup &group = dict.groups[g];
        double mass = 0;
        for (int i : group.index)
            mass += probabilities[i];
        if (mass <= 0)
            continue;
        GroupScore(group, allowed, a, p);
        for (size_t k = 0; k < group.index.size(); k++)
            if (allowed[group.index[k]])
                probabilities[group.index[k]] = (float)(mass * p[k]);
    }
}
