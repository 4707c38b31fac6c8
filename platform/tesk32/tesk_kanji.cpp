// The kanji classifier: directional features, the discriminant projection and the nearest class mean.
#include "platform/tesk32/tesk_kanji.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

const char kKanjiMagic[8] = {'T', 'E', 'S', 'K', 'K', 'A', 'N', '1'};
const char kQuadraticMagic[8] = {'T', 'E', 'S', 'K', 'K', 'A', 'N', '2'}; // with the classes' main axes
constexpr size_t kKanjiHead = 28;     // magic, classes, features, dims, temperature, shape
constexpr size_t kQuadraticHead = 40; // and axes, candidates, quadratic temperature
constexpr uint32_t kMaxCandidates = 1024;
constexpr double kPi = 3.14159265358979323846;

uint32_t Read32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
void Write32(std::vector<unsigned char> &out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((unsigned char)(v >> (8 * i)));
}

// The dot product of a and b, eight terms at a time in two vector sums that do not wait on each other.
float Dot(const float *a, const float *b, int n)
{
    typedef float Quad __attribute__((vector_size(16)));
    Quad s0 = {}, s1 = {};
    const int whole = n - n % 8; // the terms the vector sums take; the rest one by one
    for (int i = 0; i < whole; i += 8) {
        Quad a0, a1, b0, b1;
        memcpy(&a0, a + i, sizeof a0);
        memcpy(&a1, a + i + 4, sizeof a1);
        memcpy(&b0, b + i, sizeof b0);
        memcpy(&b1, b + i + 4, sizeof b1);
        s0 += a0 * b0;
        s1 += a1 * b1;
    }
    Quad s = s0 + s1;
    float sum = s[0] + s[1] + s[2] + s[3];
    for (int i = whole; i < n; i++)
        sum += a[i] * b[i];
    return sum;
}

// The source cells [from, to) that output cell j of an axis takes its weights from.
void Span(int n, int m, int j, int &from, int &to)
{
    double step = (double)n / m;
    from = std::min(n, (int)(j * step));
    to = std::min(n, (int)std::ceil((j + 1) * step));
}

// The character as grey cells of TESK_KANJI_SIDE, scaled by area averaging into the box around its centre.
void ScaleGrey(const unsigned char *cells, int w, int h, float *grey)
{
    const int side = TESK_KANJI_SIDE;
    memset(grey, 0, sizeof(float) * side * side);
    double scale = (double)TESK_KANJI_BOX / std::max(w, h);
    int bw = std::clamp((int)lround(w * scale), 1, TESK_KANJI_BOX);
    int bh = std::clamp((int)lround(h * scale), 1, TESK_KANJI_BOX);
    std::vector<float> wx, wy, rows((size_t)h * bw, 0.0f);
    TeskAxisWeights(w, bw, wx);
    TeskAxisWeights(h, bh, wy);
    int from, to;
    for (int j = 0; j < bw; j++) {
        Span(w, bw, j, from, to);
        for (int y = 0; y < h; y++)
            for (int x = from; x < to; x++)
                if (cells[(size_t)y * w + x])
                    rows[(size_t)y * bw + j] += wx[(size_t)j * w + x];
    }
    int ox = (side - bw) / 2, oy = (side - bh) / 2;
    for (int i = 0; i < bh; i++) {
        Span(h, bh, i, from, to);
        for (int y = from; y < to; y++) {
            float f = wy[(size_t)i * h + y];
            if (f == 0)
                continue;
            for (int j = 0; j < bw; j++)
                grey[(i + oy) * side + j + ox] += f * rows[(size_t)y * bw + j];
        }
    }
}

// One axis of a fitting: source coordinate x lands at offset + scale * x; source cell i gives output cells
// [lo[i], hi[i]) the lengths of its span that fall in them (weights [side][n]).
struct AxisMap {
    std::vector<int> lo, hi;
    std::vector<float> weights;
    AxisMap(int n, double scale, double offset) : lo(n), hi(n), weights((size_t)TESK_KANJI_SIDE * n, 0.0f)
    {
        const int side = TESK_KANJI_SIDE;
        for (int i = 0; i < n; i++) {
            double a = offset + scale * i, b = offset + scale * (i + 1);
            lo[i] = std::clamp((int)std::floor(a), 0, side);
            hi[i] = std::clamp((int)std::ceil(b), lo[i], side);
            for (int j = lo[i]; j < hi[i]; j++)
                weights[(size_t)j * n + i] = (float)std::max(0.0, std::min(b, j + 1.0) - std::max(a, (double)j));
        }
    }
};

// The character as grey cells of TESK_KANJI_SIDE, its ink's centre of mass at the centre and each axis scaled
// so that four standard deviations of the ink along it span the box; the ratio of the two spans is brought
// nearer to 1 (the square root of its sine), and ink beyond the side is cut.
void MomentGrey(const unsigned char *cells, int w, int h, float *grey)
{
    const int side = TESK_KANJI_SIDE;
    memset(grey, 0, sizeof(float) * side * side);
    double mass = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (cells[(size_t)y * w + x]) {
                mass++;
                sx += x + 0.5;
                sy += y + 0.5;
                sxx += (x + 0.5) * (x + 0.5);
                syy += (y + 0.5) * (y + 0.5);
            }
    if (mass == 0)
        return;
    double cx = sx / mass, cy = sy / mass;
    // A cell's own width adds 1/12 to the variance, so that a line one cell thick still has a spread.
    double spanX = 4 * std::sqrt(std::max(sxx / mass - cx * cx, 0.0) + 1.0 / 12);
    double spanY = 4 * std::sqrt(std::max(syy / mass - cy * cy, 0.0) + 1.0 / 12);
    double ratio = std::sqrt(std::sin(kPi / 2 * std::min(spanX, spanY) / std::max(spanX, spanY)));
    double scaleX = TESK_KANJI_BOX * (spanX >= spanY ? 1 : ratio) / spanX;
    double scaleY = TESK_KANJI_BOX * (spanY >= spanX ? 1 : ratio) / spanY;
    AxisMap mx(w, scaleX, side / 2.0 - scaleX * cx), my(h, scaleY, side / 2.0 - scaleY * cy);
    std::vector<float> rows((size_t)h * side, 0.0f);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (cells[(size_t)y * w + x])
                for (int j = mx.lo[x]; j < mx.hi[x]; j++)
                    rows[(size_t)y * side + j] += mx.weights[(size_t)j * w + x];
    for (int y = 0; y < h; y++)
        for (int i = my.lo[y]; i < my.hi[y]; i++) {
            float f = my.weights[(size_t)i * h + y];
            for (int j = 0; j < side; j++)
                grey[i * side + j] += f * rows[(size_t)y * side + j];
        }
}

} // namespace

void TeskKanjiFeatures(const unsigned char *cells, int w, int h, float *features, TeskKanjiShape shape)
{
    const int side = TESK_KANJI_SIDE, zones = TESK_KANJI_ZONES, dirs = TESK_KANJI_DIRS;
    memset(features, 0, sizeof(float) * TESK_KANJI_FEATURES);
    if (w < 1 || h < 1)
        return;
    // The grey cells with a white border, so that every cell has its eight neighbours.
    constexpr int kPad = TESK_KANJI_SIDE + 2;
    static thread_local float grey[TESK_KANJI_SIDE * TESK_KANJI_SIDE], padded[kPad * kPad];
    static thread_local float planes[TESK_KANJI_DIRS][TESK_KANJI_SIDE * TESK_KANJI_SIDE];
    if (shape == TESK_SHAPE_MOMENTS)
        MomentGrey(cells, w, h, grey);
    else
        ScaleGrey(cells, w, h, grey);
    memset(planes, 0, sizeof planes);
    memset(padded, 0, sizeof padded);
    for (int y = 0; y < side; y++)
        memcpy(padded + (y + 1) * kPad + 1, grey + y * side, sizeof(float) * side);
    // Sobel gradients, each split between the two neighbouring of eight directions that enclose it: the
    // vector as a * e(k) + b * e(k + 1), both non-negative, where e(k) points k times 45 degrees round.
    const float root = (float)std::sqrt(0.5);
    const float ex[8] = {1, root, 0, -root, -1, -root, 0, root}, ey[8] = {0, root, 1, root, 0, -root, -1, -root};
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            const float *c = padded + (y + 1) * kPad + x + 1;
            float gx = c[-kPad + 1] + 2 * c[1] + c[kPad + 1] - c[-kPad - 1] - 2 * c[-1] - c[kPad - 1];
            float gy = c[kPad - 1] + 2 * c[kPad] + c[kPad + 1] - c[-kPad - 1] - 2 * c[-kPad] - c[-kPad + 1];
            if (gx == 0 && gy == 0)
                continue;
            // The sector: the half-plane by the sign of gy, then the quarter, then the eighth.
            int k;
            if (gy >= 0)
                k = gx > 0 ? (gy < gx ? 0 : 1) : (gy > -gx ? 2 : 3);
            else
                k = gx < 0 ? (-gy < -gx ? 4 : 5) : (-gy > gx ? 6 : 7);
            int n = (k + 1) % dirs;
            // Cross products: a = v x e(n) / (e(k) x e(n)), b = e(k) x v / (e(k) x e(n)), e(k) x e(n) = root.
            float a = (gx * ey[n] - gy * ex[n]) / root, b = (ex[k] * gy - ey[k] * gx) / root;
            planes[k][y * side + x] += std::max(a, 0.0f);
            planes[n][y * side + x] += std::max(b, 0.0f);
        }
    // Each zone sums its plane under a Gaussian around the zone's centre (the zones overlap softly), so
    // that a stroke a little off its place moves its weight between zones rather than jumping.
    const int cell = side / zones;
    const double sigma = std::sqrt(2.0) * cell / kPi;
    static thread_local float weight[TESK_KANJI_ZONES][TESK_KANJI_SIDE];
    for (int z = 0; z < zones; z++)
        for (int x = 0; x < side; x++) {
            double d = x + 0.5 - (z + 0.5) * cell;
            weight[z][x] = (float)std::exp(-d * d / (2 * sigma * sigma));
        }
    float across[TESK_KANJI_ZONES];
    for (int d = 0; d < dirs; d++)
        for (int y = 0; y < side; y++) {
            const float *row = planes[d] + y * side;
            for (int zx = 0; zx < zones; zx++)
                across[zx] = Dot(weight[zx], row, side);
            for (int zy = 0; zy < zones; zy++) {
                float wy = weight[zy][y];
                for (int zx = 0; zx < zones; zx++)
                    features[(d * zones + zy) * zones + zx] += wy * across[zx];
            }
        }
    // The square root evens out the features' spread; the vector's length is made 1, so that thick and thin
    // strokes weigh the same.
    double sum = 0;
    for (int i = 0; i < TESK_KANJI_FEATURES; i++) {
        features[i] = std::sqrt(features[i]);
        sum += (double)features[i] * features[i];
    }
    if (sum > 0) {
        float scale = (float)(1 / std::sqrt(sum));
        for (int i = 0; i < TESK_KANJI_FEATURES; i++)
            features[i] *= scale;
    }
}

bool TeskKanjiKnows(const TeskKanji &kanji, unsigned long mask)
{
    for (const TeskClass &c : kanji.codes)
        if (c.typeBits & mask)
            return true;
    return false;
}

// The score of class k for the projected features y by its spread: the squared distance to its mean weighed
// by its variance along each main axis and by the rest variance off them, plus the log-determinant.
static float QuadraticScore(const TeskKanji &kanji, int k, const float *y)
{
    const int dims = kanji.dims, axes = kanji.axes;
    float diff[TESK_KANJI_MAX_DIMS], axis[TESK_KANJI_MAX_DIMS];
    const float *mean = kanji.means.data() + (size_t)k * dims;
    for (int d = 0; d < dims; d++)
        diff[d] = y[d] - mean[d];
    float score = Dot(diff, diff, dims) / kanji.rest[k] + kanji.logDet[k];
    const signed char *cells = kanji.axisCells.data() + (size_t)k * axes * dims;
    for (int j = 0; j < axes; j++) {
        for (int d = 0; d < dims; d++)
            axis[d] = cells[(size_t)j * dims + d];
        float along = Dot(axis, diff, dims);
        score += kanji.axisWeight[(size_t)k * axes + j] * along * along;
    }
    return score;
}

int TeskKanjiRank(const TeskKanji &kanji, unsigned long mask, const float *features, int n, int *best,
                  float *likelihood)
{
    if (kanji.classes == 0 || n < 1)
        return 0;
    float centred[TESK_KANJI_FEATURES], y[TESK_KANJI_MAX_DIMS];
    for (int i = 0; i < TESK_KANJI_FEATURES; i++)
        centred[i] = features[i] - kanji.center[i];
    float yy = 0;
    for (int d = 0; d < kanji.dims; d++) {
        float s = Dot(kanji.project.data() + (size_t)d * TESK_KANJI_FEATURES, centred, TESK_KANJI_FEATURES);
        y[d] = s;
        yy += s * s;
    }
    // Squared distances to the allowed classes' means; the nearest kept in order, as many as the ranking by
    // spread takes again.
    const bool quadratic = kanji.axes > 0;
    const int keep = quadratic ? std::max(n, kanji.candidates) : n;
    std::vector<float> near((size_t)keep, 1e30f);
    std::vector<int> order((size_t)keep, 0);
    int found = 0;
    for (int k = 0; k < kanji.classes; k++) {
        if (mask && !(kanji.codes[k].typeBits & mask))
            continue;
        float dist = yy - 2 * Dot(kanji.means.data() + (size_t)k * kanji.dims, y, kanji.dims) + kanji.norms[k];
        if (found == keep && dist >= near[keep - 1])
            continue;
        int r = std::min(found, keep - 1);
        while (r > 0 && near[r - 1] > dist) {
            near[r] = near[r - 1];
            order[r] = order[r - 1];
            r--;
        }
        near[r] = dist;
        order[r] = k;
        found = std::min(found + 1, keep);
    }
    float temperature = kanji.temperature;
    if (quadratic) {
        std::vector<std::pair<float, int>> scored((size_t)found);
        for (int r = 0; r < found; r++)
            scored[r] = {QuadraticScore(kanji, order[r], y), order[r]};
        std::stable_sort(
            scored.begin(), scored.end(),
            [](const std::pair<float, int> &a, const std::pair<float, int> &b) { return a.first < b.first; });
        for (int r = 0; r < found; r++) {
            near[r] = scored[r].first;
            order[r] = scored[r].second;
        }
        temperature = kanji.quadTemperature;
    }
    found = std::min(found, n);
    double sum = 0;
    for (int r = 0; r < found; r++) {
        best[r] = order[r];
        likelihood[r] = (float)std::exp(-(near[r] - near[0]) / temperature);
        sum += likelihood[r];
    }
    for (int r = 0; r < found; r++)
        likelihood[r] = (float)(likelihood[r] / sum);
    return found;
}

bool TeskKanjiBlock(const unsigned char *bytes, size_t size)
{
    return size >= 8 && (memcmp(bytes, kKanjiMagic, 8) == 0 || memcmp(bytes, kQuadraticMagic, 8) == 0);
}

void TeskKanjiPrepare(TeskKanji &kanji)
{
    const int dims = kanji.dims, axes = kanji.axes;
    kanji.norms.assign(kanji.classes, 0);
    for (int k = 0; k < kanji.classes; k++)
        for (int d = 0; d < dims; d++)
            kanji.norms[k] += kanji.means[(size_t)k * dims + d] * kanji.means[(size_t)k * dims + d];
    kanji.axisWeight.assign((size_t)kanji.classes * axes, 0);
    kanji.logDet.assign(axes ? kanji.classes : 0, 0);
    for (int k = 0; k < kanji.classes && axes; k++) {
        double rest = kanji.rest[k], det = (dims - axes) * std::log(rest);
        for (int j = 0; j < axes; j++) {
            size_t at = (size_t)k * axes + j;
            double scale = kanji.axisScale[at], variance = kanji.variance[at];
            kanji.axisWeight[at] = (float)((1 / variance - 1 / rest) * scale * scale);
            det += std::log(variance);
        }
        kanji.logDet[k] = (float)det;
    }
}

size_t TeskKanjiParse(const unsigned char *bytes, size_t size, TeskKanji &kanji)
{
    if (size < kKanjiHead + 4 || !TeskKanjiBlock(bytes, size))
        return 0;
    const bool quadratic = memcmp(bytes, kQuadraticMagic, 8) == 0;
    const size_t head = quadratic ? kQuadraticHead : kKanjiHead;
    if (size < head + 4)
        return 0;
    uint32_t classes = Read32(bytes + 8), features = Read32(bytes + 12), dims = Read32(bytes + 16);
    float temperature, quadTemperature = 1;
    uint32_t raw = Read32(bytes + 20);
    memcpy(&temperature, &raw, 4);
    uint32_t shape = Read32(bytes + 24), axes = 0, candidates = 0;
    if (quadratic) {
        axes = Read32(bytes + 28);
        candidates = Read32(bytes + 32);
        raw = Read32(bytes + 36);
        memcpy(&quadTemperature, &raw, 4);
        if (axes < 1 || axes > TESK_KANJI_MAX_AXES || axes > dims || candidates < 1 || candidates > kMaxCandidates ||
            !std::isfinite(quadTemperature) || quadTemperature <= 0)
            return 0;
    }
    if (shape > TESK_SHAPE_MOMENTS || classes < 1 || classes > TESK_KANJI_MAX_CLASSES ||
        features != TESK_KANJI_FEATURES || dims < 1 || dims > TESK_KANJI_MAX_DIMS || !std::isfinite(temperature) ||
        temperature <= 0)
        return 0;
    TeskKanji parsed;
    parsed.classes = (int)classes;
    parsed.dims = (int)dims;
    parsed.temperature = temperature;
    parsed.shape = (TeskKanjiShape)shape;
    parsed.axes = (int)axes;
    parsed.candidates = (int)candidates;
    parsed.quadTemperature = quadTemperature;
    parsed.codes.resize(classes);
    parsed.center.resize(features);
    parsed.project.resize((size_t)dims * features);
    parsed.means.resize((size_t)classes * dims);
    parsed.rest.resize(quadratic ? classes : 0);
    parsed.variance.resize((size_t)classes * axes);
    parsed.axisScale.resize((size_t)classes * axes);
    parsed.axisCells.resize((size_t)classes * axes * dims);
    size_t need = head + 4 * (size_t)classes +
                  4 * (parsed.center.size() + parsed.project.size() + parsed.means.size() + parsed.rest.size() +
                       parsed.variance.size() + parsed.axisScale.size()) +
                  parsed.axisCells.size();
    if (size < need + 4 || Read32(bytes + need) != TeskChecksum(bytes, need))
        return 0;
    const unsigned char *p = bytes + head;
    for (TeskClass &c : parsed.codes) {
        c = {p[0], p[1], (uint16_t)(p[2] | p[3] << 8)};
        p += 4;
    }
    for (std::vector<float> *t :
         {&parsed.center, &parsed.project, &parsed.means, &parsed.rest, &parsed.variance, &parsed.axisScale})
        for (float &v : *t) {
            raw = Read32(p);
            memcpy(&v, &raw, 4);
            if (!std::isfinite(v))
                return 0;
            p += 4;
        }
    // Variances are positive and scales not negative, so that every score is finite.
    for (const std::vector<float> *t : {&parsed.rest, &parsed.variance})
        for (float v : *t)
            if (!(v > 0))
                return 0;
    for (float v : parsed.axisScale)
        if (v < 0)
            return 0;
    memcpy(parsed.axisCells.data(), p, parsed.axisCells.size());
    TeskKanjiPrepare(parsed);
    kanji = std::move(parsed);
    return need + 4;
}

std::vector<unsigned char> TeskKanjiBytes(const TeskKanji &kanji)
{
    const bool quadratic = kanji.axes > 0;
    std::vector<unsigned char> out(quadratic ? kQuadraticMagic : kKanjiMagic,
                                   (quadratic ? kQuadraticMagic : kKanjiMagic) + 8);
    Write32(out, (uint32_t)kanji.classes);
    Write32(out, (uint32_t)TESK_KANJI_FEATURES);
    Write32(out, (uint32_t)kanji.dims);
    uint32_t raw;
    memcpy(&raw, &kanji.temperature, 4);
    Write32(out, raw);
    Write32(out, (uint32_t)kanji.shape);
    if (quadratic) {
        Write32(out, (uint32_t)kanji.axes);
        Write32(out, (uint32_t)kanji.candidates);
        memcpy(&raw, &kanji.quadTemperature, 4);
        Write32(out, raw);
    }
    for (const TeskClass &c : kanji.codes) {
        out.push_back(c.lead);
        out.push_back(c.trail);
        out.push_back((unsigned char)c.typeBits);
        out.push_back((unsigned char)(c.typeBits >> 8));
    }
    std::vector<const std::vector<float> *> tables = {&kanji.center, &kanji.project, &kanji.means};
    if (quadratic)
        tables.insert(tables.end(), {&kanji.rest, &kanji.variance, &kanji.axisScale});
    for (const std::vector<float> *t : tables)
        for (float v : *t) {
            memcpy(&raw, &v, 4);
            Write32(out, raw);
        }
    if (quadratic)
        out.insert(out.end(), (const unsigned char *)kanji.axisCells.data(),
                   (const unsigned char *)kanji.axisCells.data() + kanji.axisCells.size());
    Write32(out, TeskChecksum(out.data(), out.size()));
    return out;
}
