// The classifier of the recognition engine: normalisation, the dictionary file and the forward pass.
#include "platform/tesk32/tesk_net.h"
#include <cmath>
#include <cstring>

namespace
{

const char kMagic[8] = {'T', 'E', 'S', 'K', 'D', 'I', 'C', '1'};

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

void TeskNetShape(TeskNet &net, int classes)
{
    net.classes = classes;
    net.codes.assign(classes, TeskClass{0, 0, 0});
    net.w1.assign(TESK_C1 * TESK_K * TESK_K, 0);
    net.b1.assign(TESK_C1, 0);
    net.w2.assign(TESK_C2 * TESK_C1 * TESK_K * TESK_K, 0);
    net.b2.assign(TESK_C2, 0);
    net.w3.assign((size_t)TESK_HIDDEN * TESK_FLAT, 0);
    net.b3.assign(TESK_HIDDEN, 0);
    net.w4.assign((size_t)classes * TESK_HIDDEN, 0);
    net.b4.assign(classes, 0);
}

std::vector<std::vector<float> *> TeskNetTables(TeskNet &net)
{
    return {&net.w1, &net.b1, &net.w2, &net.b2, &net.w3, &net.b3, &net.w4, &net.b4};
}

// One block from bytes: its length, or 0 when it is unsound.
static size_t ParseBlock(const unsigned char *bytes, size_t size, TeskNet &net)
{
    if (size < 16 || memcmp(bytes, kMagic, 8) != 0)
        return 0;
    uint32_t classes = Get32(bytes + 8);
    if (classes < 1 || classes > TESK_MAX_CLASSES)
        return 0;
    TeskNet parsed;
    TeskNetShape(parsed, (int)classes);
    size_t need = 12 + 4 * (size_t)classes;
    for (std::vector<float> *t : TeskNetTables(parsed))
        need += t->size() * 4;
    if (size < need + 4 || Get32(bytes + need) != Checksum(bytes, need))
        return 0;
    const unsigned char *p = bytes + 12;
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

bool TeskDictParse(const unsigned char *bytes, size_t size, std::vector<TeskNet> &nets)
{
    std::vector<TeskNet> parsed;
    for (size_t at = 0; bytes && at < size;) {
        TeskNet net;
        size_t used = ParseBlock(bytes + at, size - at, net);
        if (!used)
            return false;
        if (!parsed.empty()) {
            const std::vector<TeskClass> &a = parsed[0].codes, &b = net.codes;
            if (a.size() != b.size() || memcmp(a.data(), b.data(), a.size() * sizeof(TeskClass)) != 0)
                return false;
        }
        parsed.push_back(std::move(net));
        at += used;
    }
    if (parsed.empty())
        return false;
    nets = std::move(parsed);
    return true;
}

std::vector<unsigned char> TeskDictBytes(TeskNet &net)
{
    std::vector<unsigned char> out(kMagic, kMagic + 8);
    Put32(out, (uint32_t)net.classes);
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

void TeskForward(const TeskNet &net, TeskActivations &a)
{
    const int kk = TESK_K * TESK_K;
    // First convolution, ReLU, 2 x 2 max pooling.
    for (int c = 0; c < TESK_C1; c++) {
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
        for (int y = 0; y < TESK_P1; y++)
            for (int x = 0; x < TESK_P1; x++) {
                int best = (2 * y) * TESK_S1 + 2 * x;
                const int cand[3] = {best + 1, best + TESK_S1, best + TESK_S1 + 1};
                for (int k : cand)
                    if (o[k] > o[best])
                        best = k;
                int at = c * TESK_P1 * TESK_P1 + y * TESK_P1 + x;
                a.p1[at] = o[best] > 0 ? o[best] : 0;
                a.a1[at] = c * TESK_S1 * TESK_S1 + best;
            }
    }
    // Second convolution over all first maps, ReLU, pooling.
    for (int c = 0; c < TESK_C2; c++) {
        float *o = a.c2 + c * TESK_S2 * TESK_S2;
        for (int i = 0; i < TESK_S2 * TESK_S2; i++)
            o[i] = net.b2[c];
        for (int m = 0; m < TESK_C1; m++) {
            const float *src = a.p1 + m * TESK_P1 * TESK_P1;
            const float *wk = net.w2.data() + (c * TESK_C1 + m) * kk;
            for (int ky = 0; ky < TESK_K; ky++)
                for (int kx = 0; kx < TESK_K; kx++) {
                    float wv = wk[ky * TESK_K + kx];
                    for (int y = 0; y < TESK_S2; y++) {
                        const float *in = src + (y + ky) * TESK_P1 + kx;
                        float *row = o + y * TESK_S2;
                        for (int x = 0; x < TESK_S2; x++)
                            row[x] += wv * in[x];
                    }
                }
        }
        for (int y = 0; y < TESK_P2; y++)
            for (int x = 0; x < TESK_P2; x++) {
                int best = (2 * y) * TESK_S2 + 2 * x;
                const int cand[3] = {best + 1, best + TESK_S2, best + TESK_S2 + 1};
                for (int k : cand)
                    if (o[k] > o[best])
                        best = k;
                int at = c * TESK_P2 * TESK_P2 + y * TESK_P2 + x;
                a.p2[at] = o[best] > 0 ? o[best] : 0;
                a.a2[at] = c * TESK_S2 * TESK_S2 + best;
            }
    }
    // Hidden layer and class scores.
    for (int j = 0; j < TESK_HIDDEN; j++) {
        const float *wr = net.w3.data() + (size_t)j * TESK_FLAT;
        float s = net.b3[j];
        for (int i = 0; i < TESK_FLAT; i++)
            s += wr[i] * a.p2[i];
        a.h[j] = s > 0 ? s : 0;
    }
    for (int k = 0; k < net.classes; k++) {
        const float *wr = net.w4.data() + (size_t)k * TESK_HIDDEN;
        float s = net.b4[k];
        for (int j = 0; j < TESK_HIDDEN; j++)
            s += wr[j] * a.h[j];
        a.out[k] = s;
    }
}

void TeskScore(const std::vector<TeskNet> &nets, TeskActivations &a, float *probabilities)
{
    int classes = nets.empty() ? 0 : nets[0].classes;
    for (int k = 0; k < classes; k++)
        probabilities[k] = 0;
    for (const TeskNet &net : nets) {
        TeskForward(net, a);
        float top = a.out[0];
        for (int k = 1; k < classes; k++)
            top = a.out[k] > top ? a.out[k] : top;
        double sum = 0;
        for (int k = 0; k < classes; k++)
            sum += std::exp((double)(a.out[k] - top));
        for (int k = 0; k < classes; k++)
            probabilities[k] += (float)(std::exp((double)(a.out[k] - top)) / sum / nets.size());
    }
}
