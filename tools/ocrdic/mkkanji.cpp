// mkkanji OUT_BLOCK --fonts LIST [--draws N] [--dims D] [--shrink S] [--temperature T] [--seed N] [--threads N]
//         [--shape linear|moments] [--strokes FOLDER --pen-draws N --pen-list OUT [--hand W,H,S]]
//         [--axes M [--candidates K] [--rest R] [--quad-temperature Q]] [--hold-skeletons N --held-list OUT]
//         [--every N] [--test N]
// Trains the kanji classifier's block of pattern.dic: every JIS level-1 and level-2 kanji and every class of
// the general networks, drawn from each training font of LIST in N random handwriting styles (turned, sheared,
// warped, thicker or thinner, ragged, at the sizes a box gives at 300 dpi), measured as the engine measures a
// character (its directional features), and reduced by a linear discriminant to D dimensions in which each
// class is its mean. --shape chooses how a character is fitted into its box before its features (linear by
// default). With --strokes, the kanji of the stroke data in FOLDER (scripts/fetch-strokes.sh) are drawn too, N
// times with each pen but the one LIST holds out, in the pen's own hand or a wider one (--hand: the wobble's
// factor, the share of hooked stroke ends and the stretch of a stroke, as PenHand takes them); a kanji whose
// plain pen drawing the fonts' classifier does not rank among its first three has another form in Japanese and
// learns from the fonts alone (--pen-list writes the kanji drawn, one a line). --hold-skeletons N leaves every
// Nth of the kanji that would be drawn (the Nth, 2Nth, ... in JIS code order) to the fonts alone and writes them
// to --held-list, so that a benchmark can read them drawn along skeletons training never drew. With --axes, every
// drawing is drawn again and measured in the discriminant's space, and each class keeps the M main axes of its spread
// there with their variances, the rest of its variance R times the classes' mean variance off their axes; the
// engine then ranks the K nearest means again by each class's spread, its likelihoods falling by e over Q of
// that score. --every N keeps every Nth kanji only, for quick trials of settings (not for the dictionary). With
// --test, it then reads N drawings of every class of LIST's held-out font (never trained on) with the class's
// own character type and prints the share read right per type, then N drawings of each kanji drawn with the
// held-out pen, by the nearest mean and, with axes, ranked again. The same seed and thread count give the same
// block.
#include "platform/tesk32/tesk_kanji.h"
#include "tools/ocrdic/char_classes.h"
#include "tools/ocrdic/file_bytes.h"
#include "tools/ocrdic/pen_strokes.h"
#include "tools/ocrdic/train_input.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int F = TESK_KANJI_FEATURES;
constexpr int kPixels = 64;                 // the size a glyph is rendered at
constexpr int kSourceSide = 84, kBox = 60;  // its grey source, in the proportions of the digits' 28 and 20
TeskKanjiShape g_shape = TESK_SHAPE_LINEAR; // how a character is fitted before its features (--shape)
PenHand g_hand;                             // the trained pens' hand (--hand; by default the pens' own)

// Fills in the Unicode codes of the kanji from their Shift-JIS codes; false when the host cannot convert.
bool KanjiUnicode(std::vector<CharClass> &classes)
{
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == (iconv_t)-1)
        return false;
    bool ok = true;
    for (CharClass &c : classes) {
        if (c.unicode)
            continue;
        char in[2] = {(char)(c.sjis >> 8), (char)c.sjis}, *ip = in;
        uint32_t u = 0;
        char *op = (char *)&u;
        size_t il = 2, ol = 4;
        ok = ok && iconv(cd, &ip, &il, &op, &ol) != (size_t)-1 && u > 0 && u < 0x10000;
        c.unicode = (unsigned short)u;
    }
    iconv_close(cd);
    return ok;
}

// One font's grey sources, by class (empty: no glyph).
struct FontGlyphs {
    std::vector<std::vector<float>> grey;
};

bool RenderFont(FT_Library lib, const char *path, const std::vector<CharClass> &classes, FontGlyphs &out)
{
    FT_Face face;
    if (FT_New_Face(lib, path, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kPixels) != 0) {
        fprintf(stderr, "mkkanji: cannot open the font %s (scripts/setup.sh installs it)\n", path);
        return false;
    }
    out.grey.assign(classes.size(), {});
    int found = 0;
    for (size_t k = 0; k < classes.size(); k++) {
        FT_UInt glyph = FT_Get_Char_Index(face, classes[k].unicode);
        if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
            continue;
        const FT_Bitmap &b = face->glyph->bitmap;
        found += FitGlyph(b.buffer, (int)b.width, (int)b.rows, b.pitch, out.grey[k], kSourceSide, kBox);
    }
    FT_Done_Face(face);
    printf("mkkanji: %s: %d of %zu glyphs\n", path, found, classes.size());
    return true;
}

// The features of one drawing of a grey source: plain when rng is null.
void Draw(const std::vector<float> &grey, std::mt19937 *rng, double strength, float *features)
{
    DigitStyle style;
    int morph = rng ? RandomStyle(*rng, style, strength) : 0;
    if (!rng)
        style.scale = 3;
    std::vector<unsigned char> cells, cut;
    int side, w, h;
    DrawDigit(grey.data(), style, cells, side, kSourceSide);
    if (morph)
        Morph(cells, side, morph);
    if (rng)
        Roughen(cells, side, std::uniform_real_distribution<double>(0, 0.15)(*rng), *rng);
    if (!CropToBlack(cells, side, side, cut, w, h)) {
        memset(features, 0, sizeof(float) * F);
        return;
    }
    TeskKanjiFeatures(cut.data(), w, h, features, g_shape);
}

// The features of one drawing with the pen: plain when rng is null.
void DrawPen(const PenCharacter &character, const Pen &pen, std::mt19937 *rng, double strength, float *features,
             const PenHand &hand = PenHand())
{
    std::vector<float> grey;
    if (!PenGlyph(character, pen, rng, grey, kSourceSide, kBox, hand)) {
        memset(features, 0, sizeof(float) * F);
        return;
    }
    Draw(grey, rng, strength, features);
}

// The pen strokes of the kanji classes found in the folder, by class.
using PenSet = std::vector<std::pair<size_t, PenCharacter>>;

PenSet ReadPenSet(const std::string &folder, const std::vector<CharClass> &classes)
{
    PenSet found;
    for (size_t k = 0; k < classes.size(); k++) {
        if (!(classes[k].typeBits & (TESK_TYPE_KANJI1 | TESK_TYPE_KANJI2)))
            continue;
        std::vector<unsigned char> bytes;
        PenCharacter character;
        std::string path = folder + "/" + Utf8(classes[k].unicode) + ".json";
        if (ReadAll(path.c_str(), bytes) && ParseStrokes(std::string(bytes.begin(), bytes.end()), character))
            found.push_back({k, std::move(character)});
    }
    return found;
}

// One thread's sums: per class the features' sum and count, and the sum of every sample's outer product.
struct Sums {
    std::vector<double> classSum, outer;
    std::vector<long> count;
    void Size(size_t classes)
    {
        classSum.assign(classes * F, 0);
        outer.assign((size_t)F * F, 0);
        count.assign(classes, 0);
    }
};

void AddSample(Sums &s, int k, const float *x)
{
    double *c = s.classSum.data() + (size_t)k * F;
    for (int i = 0; i < F; i++)
        c[i] += x[i];
    s.count[k]++;
    for (int i = 0; i < F; i++) { // upper triangle; mirrored at the end
        double xi = x[i];
        if (xi == 0)
            continue;
        double *row = s.outer.data() + (size_t)i * F;
        for (int j = i; j < F; j++)
            row[j] += xi * x[j];
    }
}

// Eigenvalues and eigenvectors (columns of v) of the symmetric n x n matrix a, by cyclic Jacobi rotations.
void Eigen(std::vector<double> a, int n, std::vector<double> &values, std::vector<double> &v)
{
    v.assign((size_t)n * n, 0);
    for (int i = 0; i < n; i++)
        v[(size_t)i * n + i] = 1;
    for (int sweep = 0; sweep < 30; sweep++) {
        double off = 0, diag = 0;
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                (i == j ? diag : off) += a[(size_t)i * n + j] * a[(size_t)i * n + j];
        if (off <= 1e-22 * diag)
            break;
        for (int p = 0; p < n; p++)
            for (int q = p + 1; q < n; q++) {
                double apq = a[(size_t)p * n + q];
                if (std::fabs(apq) < 1e-300)
                    continue;
                double theta = (a[(size_t)q * n + q] - a[(size_t)p * n + p]) / (2 * apq);
                double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < n; k++) { // columns p and q
                    double akp = a[(size_t)k * n + p], akq = a[(size_t)k * n + q];
                    a[(size_t)k * n + p] = c * akp - s * akq;
                    a[(size_t)k * n + q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; k++) { // rows p and q
                    double apk = a[(size_t)p * n + k], aqk = a[(size_t)q * n + k];
                    a[(size_t)p * n + k] = c * apk - s * aqk;
                    a[(size_t)q * n + k] = s * apk + c * aqk;
                }
                for (int k = 0; k < n; k++) {
                    double vkp = v[(size_t)k * n + p], vkq = v[(size_t)k * n + q];
                    v[(size_t)k * n + p] = c * vkp - s * vkq;
                    v[(size_t)k * n + q] = s * vkp + c * vkq;
                }
            }
    }
    values.resize(n);
    for (int i = 0; i < n; i++)
        values[i] = a[(size_t)i * n + i];
}

// The classifier of the drawings summed in sums: the discriminant of D dimensions and the classes' means in it.
// False after a line on stderr when a class has no drawing.
bool Solve(const std::vector<Sums> &sums, const std::vector<CharClass> &classes, int dims, double shrink,
           double temperature, TeskKanji &kanji)
{
    const size_t C = classes.size();
    // Class means, their mean, the scatter within the classes and between them.
    std::vector<double> mean((size_t)C * F, 0), all(F, 0), within((size_t)F * F, 0), between((size_t)F * F, 0);
    std::vector<long> count(C, 0);
    long samples = 0;
    for (const Sums &s : sums) {
        for (size_t i = 0; i < mean.size(); i++)
            mean[i] += s.classSum[i];
        for (size_t i = 0; i < within.size(); i++)
            within[i] += s.outer[i];
        for (size_t k = 0; k < C; k++)
            count[k] += s.count[k];
    }
    size_t known = 0;
    for (size_t k = 0; k < C; k++) {
        if (!count[k]) {
            fprintf(stderr, "mkkanji: no training font draws class %04X\n", classes[k].sjis);
            return false;
        }
        samples += count[k];
        known++;
        for (int i = 0; i < F; i++) {
            mean[k * F + i] /= count[k];
            all[i] += mean[k * F + i] / C;
        }
    }
    for (int i = 0; i < F; i++)
        for (int j = i; j < F; j++) {
            double w = within[(size_t)i * F + j], b = 0;
            for (size_t k = 0; k < C; k++) {
                const double *m = mean.data() + k * F;
                w -= count[k] * m[i] * m[j];
                b += (m[i] - all[i]) * (m[j] - all[j]);
            }
            within[(size_t)i * F + j] = within[(size_t)j * F + i] = w / samples;
            between[(size_t)i * F + j] = between[(size_t)j * F + i] = b / C;
        }
    printf("mkkanji: %ld drawings of %zu classes; solving the discriminant\n", samples, known);
    fflush(stdout);
    double trace = 0;
    for (int i = 0; i < F; i++)
        trace += within[(size_t)i * F + i];
    for (int i = 0; i < F; i++)
        within[(size_t)i * F + i] += shrink * trace / F;
    // Whitening of the scatter within, then the directions of the most scatter between.
    std::vector<double> values, vectors, whiten((size_t)F * F);
    Eigen(within, F, values, vectors);
    for (int i = 0; i < F; i++)
        for (int j = 0; j < F; j++)
            whiten[(size_t)i * F + j] = vectors[(size_t)i * F + j] / std::sqrt(std::max(values[j], 1e-12));
    std::vector<double> tmp((size_t)F * F, 0), b2((size_t)F * F, 0);
    for (int i = 0; i < F; i++)
        for (int k = 0; k < F; k++) {
            double bik = between[(size_t)i * F + k];
            for (int j = 0; j < F; j++)
                tmp[(size_t)i * F + j] += bik * whiten[(size_t)k * F + j];
        }
    for (int k = 0; k < F; k++)
        for (int i = 0; i < F; i++) {
            double wki = whiten[(size_t)k * F + i];
            for (int j = 0; j < F; j++)
                b2[(size_t)i * F + j] += wki * tmp[(size_t)k * F + j];
        }
    std::vector<double> bValues, bVectors;
    Eigen(b2, F, bValues, bVectors);
    std::vector<int> order(F);
    for (int i = 0; i < F; i++)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return bValues[a] > bValues[b]; });
    kanji.classes = (int)C;
    kanji.dims = dims;
    kanji.temperature = (float)(temperature > 0 ? temperature : dims / 16.0);
    kanji.shape = g_shape;
    for (const CharClass &c : classes)
        kanji.codes.push_back({(unsigned char)(c.sjis >> 8), (unsigned char)c.sjis, c.typeBits});
    kanji.center.assign(all.begin(), all.end());
    kanji.project.assign((size_t)dims * F, 0);
    for (int d = 0; d < dims; d++)
        for (int i = 0; i < F; i++) {
            double s = 0;
            for (int j = 0; j < F; j++)
                s += whiten[(size_t)i * F + j] * bVectors[(size_t)j * F + order[d]];
            kanji.project[(size_t)d * F + i] = (float)s;
        }
    kanji.means.assign(C * dims, 0);
    kanji.norms.assign(C, 0);
    for (size_t k = 0; k < C; k++)
        for (int d = 0; d < dims; d++) {
            double s = 0;
            for (int i = 0; i < F; i++)
                s += kanji.project[(size_t)d * F + i] * (mean[k * F + i] - all[i]);
            kanji.means[k * dims + d] = (float)s;
            kanji.norms[k] += (float)(s * s);
        }
    return true;
}

// Draws every class of every training font of list draws times (the first plainly), on threads threads, and
// gives each drawing's features to take(thread, class, features). A class's drawings of a font are all made by
// one thread, in a fixed order and each with its own seed, whatever the thread count. False after a line on
// stderr.
template <class Take>
bool DrawFonts(FT_Library lib, const char *list, const std::vector<CharClass> &classes, int draws, unsigned seed,
               double strength, int threads, Take take)
{
    FILE *f = fopen(list, "r");
    if (!f) {
        fprintf(stderr, "mkkanji: cannot read %s\n", list);
        return false;
    }
    const size_t C = classes.size();
    char line[1024], path[1024];
    int fontNo = 0;
    while (fgets(line, sizeof line, f)) {
        if (sscanf(line, "train %1023s", path) != 1 || strstr(line, " nokanji"))
            continue; // comments, the held-out font and the faces whose kanji are another script
        FontGlyphs glyphs;
        if (!RenderFont(lib, path, classes, glyphs)) {
            fclose(f);
            return false;
        }
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; t++)
            pool.emplace_back([&, t]() {
                float x[F];
                for (size_t k = t; k < C; k += threads) {
                    if (glyphs.grey[k].empty())
                        continue;
                    for (int d = 0; d < draws; d++) {
                        std::mt19937 rng(seed ^ (unsigned)(fontNo * 1000003 + k * 131 + d));
                        Draw(glyphs.grey[k], d == 0 ? nullptr : &rng, strength, x);
                        take(t, (int)k, x);
                    }
                }
            });
        for (std::thread &th : pool)
            th.join();
        fontNo++;
    }
    fclose(f);
    return true;
}

// The held-out font of the list ("heldout PATH FACE"); empty when it names none.
std::string HeldOutPath(const char *list)
{
    FILE *f = fopen(list, "r");
    char line[1024], path[1024] = "";
    std::string found;
    while (f && found.empty() && fgets(line, sizeof line, f))
        if (sscanf(line, "heldout %1023s", path) == 1)
            found = path;
    if (f)
        fclose(f);
    return found;
}

// The pens that train: every pen but the one the list holds out.
std::vector<const Pen *> TrainingPens(const Pen *held)
{
    std::vector<const Pen *> training;
    for (const Pen &p : Pens())
        if (&p != held)
            training.push_back(&p);
    return training;
}

// Draws every kanji of pens draws times with each training pen, on threads threads, and gives each drawing's
// features to take(thread, class, features). A kanji's drawings are all made by one thread, in a fixed order
// and each with its own seed, whatever the thread count.
template <class Take>
void DrawPens(const PenSet &pens, const std::vector<const Pen *> &training, int draws, unsigned seed, double strength,
              int threads, Take take)
{
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back([&, t]() {
            float features[F];
            for (size_t i = t; i < pens.size(); i += threads)
                for (size_t q = 0; q < training.size(); q++)
                    for (int d = 0; d < draws; d++) {
                        size_t k = pens[i].first;
                        std::mt19937 rng(seed ^ (unsigned)(0x40000000u + (k * 8 + q) * 1024 + d));
                        DrawPen(pens[i].second, *training[q], &rng, strength, features, g_hand);
                        take(t, (int)k, features);
                    }
        });
    for (std::thread &th : pool)
        th.join();
}

// Writes the kanji of pens to path, one a line. False after a line on stderr.
bool WritePenList(const char *path, const std::vector<CharClass> &classes, const PenSet &pens)
{
    FILE *o = fopen(path, "wb");
    bool ok = o != nullptr;
    for (size_t i = 0; ok && i < pens.size(); i++)
        ok = fprintf(o, "%s\n", Utf8(classes[pens[i].first].unicode).c_str()) > 0;
    if (!o || fclose(o) != 0 || !ok) {
        fprintf(stderr, "mkkanji: cannot write %s\n", path);
        return false;
    }
    return true;
}

// Adds to sums the pen drawings of the kanji of the stroke data in folder whose form the fonts share (pens),
// draws times with each pen but the held-out one, and writes them to penList when it is given. With holdEvery,
// every holdEvery-th of those kanji is not drawn but written to heldList. False after a line on stderr.
bool AddPenDrawings(const char *folder, const char *list, const std::vector<CharClass> &classes,
                    std::vector<Sums> &sums, int draws, unsigned seed, double strength, int dims, double shrink,
                    double temperature, const char *penList, int holdEvery, const char *heldList, PenSet &pens)
{
    const Pen *held = HeldOutPen(list);
    if (!held) {
        fprintf(stderr, "mkkanji: %s names no held-out pen (pen NAME heldout)\n", list);
        return false;
    }
    PenSet all = ReadPenSet(folder, classes);
    if (all.empty()) {
        fprintf(stderr, "mkkanji: no stroke data in %s (scripts/fetch-strokes.sh fetches it)\n", folder);
        return false;
    }
    std::vector<const Pen *> training = TrainingPens(held);
    // The fonts' own classifier tells which strokes draw the Japanese form.
    TeskKanji fonts;
    if (!Solve(sums, classes, dims, shrink, temperature, fonts))
        return false;
    float x[F], likelihood[3];
    int best[3];
    PenSet skeletons; // the kanji held out of the drawing, by the stated rule
    int japanese = 0;
    for (auto &p : all) {
        DrawPen(p.second, *training[0], nullptr, strength, x);
        int got = TeskKanjiRank(fonts, TESK_TYPE_KANJI1 | TESK_TYPE_KANJI2, x, 3, best, likelihood);
        if (std::find(best, best + got, (int)p.first) == best + got)
            continue;
        if (holdEvery > 0 && ++japanese % holdEvery == 0)
            skeletons.push_back(std::move(p));
        else
            pens.push_back(std::move(p));
    }
    printf("mkkanji: %zu kanji drawn with %zu pens (held out: %s), %zu of the stroke data left to the fonts",
           pens.size(), training.size(), held->name, all.size() - pens.size());
    if (holdEvery > 0)
        printf(" (%zu of them held out: every %dth kanji of the Japanese form)", skeletons.size(), holdEvery);
    printf("\n");
    fflush(stdout);
    DrawPens(pens, training, draws, seed, strength, (int)sums.size(),
             [&](int t, int k, const float *features) { AddSample(sums[t], k, features); });
    return (!penList || WritePenList(penList, classes, pens)) &&
           (!heldList || WritePenList(heldList, classes, skeletons));
}

// Eigenvalues (largest first) and eigenvectors (columns of a, in the same order) of the symmetric n x n
// matrix a: Householder's reduction to a tridiagonal matrix, then QL iterations with implicit shifts.
void SymmetricEigen(std::vector<double> &a, int n, std::vector<double> &values)
{
    auto v = [&](int i, int j) -> double & { return a[(size_t)i * n + j]; };
    std::vector<double> d(n), e(n);
    for (int j = 0; j < n; j++)
        d[j] = v(n - 1, j);
    for (int i = n - 1; i > 0; i--) {
        double scale = 0, h = 0;
        for (int k = 0; k < i; k++)
            scale += std::fabs(d[k]);
        if (scale == 0) {
            e[i] = d[i - 1];
            for (int j = 0; j < i; j++) {
                d[j] = v(i - 1, j);
                v(i, j) = v(j, i) = 0;
            }
        } else {
            for (int k = 0; k < i; k++) {
                d[k] /= scale;
                h += d[k] * d[k];
            }
            double f = d[i - 1], g = std::sqrt(h);
            if (f > 0)
                g = -g;
            e[i] = scale * g;
            h -= f * g;
            d[i - 1] = f - g;
            for (int j = 0; j < i; j++)
                e[j] = 0;
            for (int j = 0; j < i; j++) {
                f = d[j];
                v(j, i) = f;
                g = e[j] + v(j, j) * f;
                for (int k = j + 1; k <= i - 1; k++) {
                    g += v(k, j) * d[k];
                    e[k] += v(k, j) * f;
                }
                e[j] = g;
            }
            f = 0;
            for (int j = 0; j < i; j++) {
                e[j] /= h;
                f += e[j] * d[j];
            }
            double hh = f / (h + h);
            for (int j = 0; j < i; j++)
                e[j] -= hh * d[j];
            for (int j = 0; j < i; j++) {
                f = d[j];
                g = e[j];
                for (int k = j; k <= i - 1; k++)
                    v(k, j) -= f * e[k] + g * d[k];
                d[j] = v(i - 1, j);
                v(i, j) = 0;
            }
        }
        d[i] = h;
    }
    for (int i = 0; i < n - 1; i++) { // the reduction's transformations gathered
        v(n - 1, i) = v(i, i);
        v(i, i) = 1;
        double h = d[i + 1];
        if (h != 0) {
            for (int k = 0; k <= i; k++)
                d[k] = v(k, i + 1) / h;
            for (int j = 0; j <= i; j++) {
                double g = 0;
                for (int k = 0; k <= i; k++)
                    g += v(k, i + 1) * v(k, j);
                for (int k = 0; k <= i; k++)
                    v(k, j) -= g * d[k];
            }
        }
        for (int k = 0; k <= i; k++)
            v(k, i + 1) = 0;
    }
    for (int j = 0; j < n; j++) {
        d[j] = v(n - 1, j);
        v(n - 1, j) = 0;
    }
    v(n - 1, n - 1) = 1;
    e[0] = 0;
    for (int i = 1; i < n; i++)
        e[i - 1] = e[i];
    e[n - 1] = 0;
    double f = 0, largest = 0;
    const double eps = std::ldexp(1.0, -52);
    for (int l = 0; l < n; l++) {
        largest = std::max(largest, std::fabs(d[l]) + std::fabs(e[l]));
        int m = l;
        while (m < n - 1 && std::fabs(e[m]) > eps * largest)
            m++;
        if (m > l) {
            for (int iter = 0; iter < 60; iter++) {
                double g = d[l], p = (d[l + 1] - g) / (2 * e[l]), r = std::hypot(p, 1.0);
                if (p < 0)
                    r = -r;
                d[l] = e[l] / (p + r);
                d[l + 1] = e[l] * (p + r);
                double dl1 = d[l + 1], h = g - d[l];
                for (int i = l + 2; i < n; i++)
                    d[i] -= h;
                f += h;
                p = d[m];
                double c = 1, c2 = 1, c3 = 1, el1 = e[l + 1], sn = 0, s2 = 0;
                for (int i = m - 1; i >= l; i--) {
                    c3 = c2;
                    c2 = c;
                    s2 = sn;
                    g = c * e[i];
                    h = c * p;
                    r = std::hypot(p, e[i]);
                    e[i + 1] = sn * r;
                    sn = e[i] / r;
                    c = p / r;
                    p = c * d[i] - sn * g;
                    d[i + 1] = h + sn * (c * g + sn * d[i]);
                    for (int k = 0; k < n; k++) {
                        h = v(k, i + 1);
                        v(k, i + 1) = sn * v(k, i) + c * h;
                        v(k, i) = c * v(k, i) - sn * h;
                    }
                }
                p = -sn * s2 * c3 * el1 * e[l] / dl1;
                e[l] = sn * p;
                d[l] = c * p;
                if (std::fabs(e[l]) <= eps * largest)
                    break;
            }
        }
        d[l] += f;
        e[l] = 0;
    }
    // Largest first, the vectors' columns following their values.
    std::vector<int> order(n);
    for (int i = 0; i < n; i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return d[x] > d[y]; });
    std::vector<double> sorted = a;
    values.resize(n);
    for (int j = 0; j < n; j++) {
        values[j] = d[order[j]];
        for (int i = 0; i < n; i++)
            sorted[(size_t)i * n + j] = a[(size_t)i * n + order[j]];
    }
    a.swap(sorted);
}

// Each class's spread in the classifier's projected space: its variances, largest first ([classes][dims]),
// the axes of the largest `kept` ([classes][kept][dims]) and the drawings it was measured on.
struct Spreads {
    int kept = 0;
    std::vector<float> values, vectors;
    std::vector<long> count;
};

// Draws every training drawing again (each from its own seed, as for the sums), projects it, sums its class's
// scatter around the class's mean and takes each class's scatter apart into its main axes. False after a line
// on stderr.
bool MeasureSpreads(FT_Library lib, const char *list, const std::vector<CharClass> &classes, const PenSet &pens,
                    int draws, int penDraws, unsigned seed, double strength, int threads, const TeskKanji &kanji,
                    int kept, Spreads &out)
{
    const int C = kanji.classes, D = kanji.dims;
    const size_t packed = (size_t)D * (D + 1) / 2;
    std::vector<float> across((size_t)F * D); // the projection, a feature's weights side by side
    for (int d = 0; d < D; d++)
        for (int i = 0; i < F; i++)
            across[(size_t)i * D + d] = kanji.project[(size_t)d * F + i];
    std::vector<float> scatter((size_t)C * packed, 0.0f);
    out.count.assign(C, 0);
    // Each class is drawn by one thread only, so its sums need no lock.
    auto take = [&](int, int k, const float *x) {
        float y[TESK_KANJI_MAX_DIMS];
        const float *mean = kanji.means.data() + (size_t)k * D;
        for (int d = 0; d < D; d++)
            y[d] = -mean[d];
        for (int i = 0; i < F; i++) {
            float xi = x[i] - kanji.center[i];
            const float *w = across.data() + (size_t)i * D;
            for (int d = 0; d < D; d++)
                y[d] += w[d] * xi;
        }
        float *row = scatter.data() + (size_t)k * packed;
        for (int i = 0; i < D; row += D - i, i++) {
            float yi = y[i];
            for (int j = i; j < D; j++)
                row[j - i] += yi * y[j];
        }
        out.count[k]++;
    };
    printf("mkkanji: drawing again for each class's spread\n");
    fflush(stdout);
    if (!DrawFonts(lib, list, classes, draws, seed, strength, threads, take))
        return false;
    if (!pens.empty()) {
        const Pen *held = HeldOutPen(list);
        DrawPens(pens, TrainingPens(held), penDraws, seed, strength, threads, take);
    }
    out.kept = kept;
    out.values.assign((size_t)C * D, 0.0f);
    out.vectors.assign((size_t)C * kept * D, 0.0f);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back([&, t]() {
            std::vector<double> a((size_t)D * D), values;
            for (int k = t; k < C; k += threads) {
                const float *row = scatter.data() + (size_t)k * packed;
                double n = (double)std::max(out.count[k], 1L);
                for (int i = 0; i < D; row += D - i, i++)
                    for (int j = i; j < D; j++)
                        a[(size_t)i * D + j] = a[(size_t)j * D + i] = row[j - i] / n;
                SymmetricEigen(a, D, values);
                for (int j = 0; j < D; j++)
                    out.values[(size_t)k * D + j] = (float)std::max(values[j], 0.0);
                for (int j = 0; j < kept; j++)
                    for (int i = 0; i < D; i++)
                        out.vectors[((size_t)k * kept + j) * D + i] = (float)a[(size_t)i * D + j];
            }
        });
    for (std::thread &th : pool)
        th.join();
    return true;
}

// Sets the classifier's ranking by spread from the spreads: each class's first `axes` axes in steps of a
// byte with their variances, the rest variance `rest` times the classes' mean variance off their axes (the
// same for every class: a class of few drawings has no sound variance of its own there), no axis's variance
// under it.
void SetAxes(const Spreads &spreads, int axes, int candidates, double rest, double quadTemperature, TeskKanji &kanji)
{
    const int C = kanji.classes, D = kanji.dims;
    double off = 0;
    for (int k = 0; k < C; k++) {
        double sum = 0;
        for (int j = axes; j < D; j++)
            sum += spreads.values[(size_t)k * D + j];
        off += sum / (D - axes) / C;
    }
    const float restVariance = (float)(rest * off);
    kanji.axes = axes;
    kanji.candidates = candidates;
    kanji.quadTemperature = (float)quadTemperature;
    kanji.rest.assign(C, restVariance);
    kanji.variance.assign((size_t)C * axes, 0);
    kanji.axisScale.assign((size_t)C * axes, 0);
    kanji.axisCells.assign((size_t)C * axes * D, 0);
    for (int k = 0; k < C; k++)
        for (int j = 0; j < axes; j++) {
            size_t at = (size_t)k * axes + j;
            const float *v = spreads.vectors.data() + ((size_t)k * spreads.kept + j) * D;
            float largest = 0;
            for (int i = 0; i < D; i++)
                largest = std::max(largest, std::fabs(v[i]));
            kanji.variance[at] = std::max(spreads.values[(size_t)k * D + j], restVariance);
            kanji.axisScale[at] = largest / 127;
            for (int i = 0; i < D && largest > 0; i++)
                kanji.axisCells[at * D + i] = (signed char)std::lround(v[i] / kanji.axisScale[at]);
        }
    TeskKanjiPrepare(kanji);
}

// Held-out readings counted by character type: read right, doubtful (under 60 %) and misread without doubt.
struct Tally {
    struct Kind {
        const char *name;
        unsigned long mask;
        int right = 0, all = 0, doubtful = 0, silent = 0;
    } kinds[9] = {
        {"digits", TESK_TYPE_DIGIT},         {"signs", TESK_TYPE_SIGN},           {"capitals", TESK_TYPE_UPPER},
        {"katakana", TESK_TYPE_KATAKANA},    {"hiragana", TESK_TYPE_HIRAGANA},    {"symbols", TESK_TYPE_SYMBOL},
        {"kana signs", TESK_TYPE_KANA_SIGN}, {"kanji level 1", TESK_TYPE_KANJI1}, {"kanji level 2", TESK_TYPE_KANJI2}};

    // Reads the features of a drawing of class k with the class's own type.
    void Read(const TeskKanji &kanji, const CharClass &c, int k, const float *x)
    {
        Kind *kind = nullptr;
        for (Kind &t : kinds)
            kind = !kind && (c.typeBits & t.mask) ? &t : kind;
        float likelihood[3];
        int best[3];
        int got = TeskKanjiRank(kanji, kind->mask, x, 3, best, likelihood);
        bool right = got > 0 && best[0] == k;
        kind->all++;
        kind->right += right;
        kind->doubtful += got > 0 && likelihood[0] < 0.6f;
        kind->silent += !right && got > 0 && likelihood[0] >= 0.6f;
    }

    void Print(const char *what) const
    {
        for (const Kind &t : kinds)
            if (t.all)
                printf("mkkanji: %s %-14s %6d, read right %.2f %%, under 60 %% %.2f %%, misread at 60 %% or more %d\n",
                       what, t.name, t.all, 100.0 * t.right / t.all, 100.0 * t.doubtful / t.all, t.silent);
    }
};

// The features of drawings the training never saw, by class: of the held-out font and with the held-out pen.
struct HeldOut {
    std::vector<std::pair<int, std::vector<float>>> face, pen;
    std::string penName;
};

// Draws n drawings of every class of the held-out font, and of every kanji of pens with the held-out pen.
void DrawHeldOut(FT_Library lib, const char *list, const std::vector<CharClass> &classes, int n, const PenSet &pens,
                 HeldOut &out)
{
    std::string path = HeldOutPath(list);
    FontGlyphs held;
    if (path.empty() || !RenderFont(lib, path.c_str(), classes, held))
        return;
    std::mt19937 rng(99);
    std::vector<float> x(F);
    for (size_t k = 0; k < classes.size(); k++) {
        if (held.grey[k].empty())
            continue;
        for (int d = 0; d < n; d++) {
            DigitStyle style;
            int morph = RandomStyle(rng, style);
            style.scale = 3;
            std::vector<unsigned char> cells, cut;
            int side, w, h;
            DrawDigit(held.grey[k].data(), style, cells, side, kSourceSide);
            if (morph)
                Morph(cells, side, morph);
            if (!CropToBlack(cells, side, side, cut, w, h))
                continue;
            TeskKanjiFeatures(cut.data(), w, h, x.data(), g_shape);
            out.face.push_back({(int)k, x});
        }
    }
    const Pen *pen = HeldOutPen(list);
    for (size_t i = 0; pen && i < pens.size(); i++)
        for (int d = 0; d < n; d++) {
            DrawPen(pens[i].second, *pen, &rng, 1, x.data());
            out.pen.push_back({(int)pens[i].first, x});
        }
    out.penName = pen ? pen->name : "";
}

// Reads the held-out drawings with each class's own type and prints the share read right.
void Score(const TeskKanji &kanji, const std::vector<CharClass> &classes, const HeldOut &held, const char *how)
{
    Tally fonts, penned;
    for (const auto &drawing : held.face)
        fonts.Read(kanji, classes[drawing.first], drawing.first, drawing.second.data());
    for (const auto &drawing : held.pen)
        penned.Read(kanji, classes[drawing.first], drawing.first, drawing.second.data());
    printf("mkkanji: %s\n", how);
    fonts.Print("held-out face");
    if (!held.pen.empty())
        penned.Print(("held-out pen " + held.penName + " on trained skeletons").c_str());
}

// Reads n drawings of every class of the held-out font, and of every kanji of pens with the held-out pen, with
// the class's own type and prints the share read right: by the nearest mean, and ranked again by spread when
// the classifier has axes.
void Test(FT_Library lib, const char *list, const std::vector<CharClass> &classes, const TeskKanji &kanji, int n,
          const PenSet &pens)
{
    HeldOut held;
    DrawHeldOut(lib, list, classes, n, pens, held);
    TeskKanji nearest = kanji;
    nearest.axes = 0;
    Score(nearest, classes, held, "by the nearest mean");
    if (kanji.axes)
        Score(kanji, classes, held, "ranked again by spread");
}

} // namespace

int main(int argc, char **argv)
{
    const char *usage = "usage: mkkanji OUT_BLOCK --fonts LIST [--draws N] [--dims D] [--shrink S] [--temperature T] "
                        "[--seed N] [--threads N] [--shape linear|moments] [--strokes FOLDER --pen-draws N "
                        "--pen-list OUT [--hand W,H,S]] [--axes M [--candidates K] [--rest R] [--quad-temperature Q]] "
                        "[--hold-skeletons N --held-list OUT] [--every N] [--test N]\n";
    if (argc < 2) {
        fputs(usage, stderr);
        return 2;
    }
    const char *out = argv[1], *list = nullptr, *strokes = nullptr, *penList = nullptr, *heldList = nullptr;
    int draws = 6, dims = 160, threads = 2, test = 0, penDraws = 8, every = 1, axes = 0, candidates = 32;
    int holdEvery = 0;
    bool usable = true;
    double shrink = 0.02, temperature = 0, strength = 1, rest = 1, quadTemperature = 8;
    unsigned seed = 20261216;
    for (int i = 2; i < argc; i++) {
        if (!strcmp(argv[i], "--fonts") && i + 1 < argc)
            list = argv[++i];
        else if (!strcmp(argv[i], "--draws") && i + 1 < argc)
            draws = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--dims") && i + 1 < argc)
            dims = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--shrink") && i + 1 < argc)
            shrink = atof(argv[++i]);
        else if (!strcmp(argv[i], "--temperature") && i + 1 < argc)
            temperature = atof(argv[++i]);
        else if (!strcmp(argv[i], "--strength") && i + 1 < argc)
            strength = atof(argv[++i]);
        else if (!strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = (unsigned)strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--threads") && i + 1 < argc)
            threads = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--strokes") && i + 1 < argc)
            strokes = argv[++i];
        else if (!strcmp(argv[i], "--pen-draws") && i + 1 < argc)
            penDraws = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--pen-list") && i + 1 < argc)
            penList = argv[++i];
        else if (!strcmp(argv[i], "--hold-skeletons") && i + 1 < argc)
            holdEvery = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--held-list") && i + 1 < argc)
            heldList = argv[++i];
        else if (!strcmp(argv[i], "--test") && i + 1 < argc)
            test = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--every") && i + 1 < argc)
            every = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--axes") && i + 1 < argc)
            axes = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--candidates") && i + 1 < argc)
            candidates = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--rest") && i + 1 < argc)
            rest = atof(argv[++i]);
        else if (!strcmp(argv[i], "--quad-temperature") && i + 1 < argc)
            quadTemperature = atof(argv[++i]);
        else if (!strcmp(argv[i], "--shape") && i + 1 < argc) {
            i++;
            usable = !strcmp(argv[i], "linear") || !strcmp(argv[i], "moments");
            g_shape = !strcmp(argv[i], "linear") ? TESK_SHAPE_LINEAR : TESK_SHAPE_MOMENTS;
        } else if (!strcmp(argv[i], "--hand") && i + 1 < argc)
            usable = sscanf(argv[++i], "%lf,%lf,%lf", &g_hand.wobble, &g_hand.hooks, &g_hand.stretch) == 3 &&
                     g_hand.wobble >= 1 && g_hand.wobble <= 2.5 && g_hand.hooks >= 0 && g_hand.hooks <= 1 &&
                     g_hand.stretch >= 0 && g_hand.stretch < 0.5;
        else {
            fputs(usage, stderr);
            return 2;
        }
    }
    if (!usable || !list || every < 1 || draws < 1 || dims < 1 || dims > TESK_KANJI_MAX_DIMS || dims > F ||
        threads < 1 || shrink < 0 || penDraws < 1 || axes < 0 || axes > TESK_KANJI_MAX_AXES || axes >= dims ||
        candidates < 1 || candidates > 1024 || !(rest > 0) || !(quadTemperature > 0) || holdEvery < 0 ||
        (holdEvery > 0) != (heldList != nullptr) || (holdEvery > 0 && !strokes)) {
        fputs(usage, stderr);
        return 2;
    }
    std::vector<CharClass> classes = CharClasses(), kanjiClasses = KanjiClasses();
    for (size_t k = 0; k < kanjiClasses.size(); k += every)
        classes.push_back(kanjiClasses[k]);
    if (!KanjiUnicode(classes)) {
        fprintf(stderr, "mkkanji: cannot convert Shift-JIS (iconv CP932)\n");
        return 1;
    }
    const size_t C = classes.size();
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) {
        fprintf(stderr, "mkkanji: cannot start FreeType\n");
        return 1;
    }
    std::vector<Sums> sums(threads);
    for (Sums &s : sums)
        s.Size(C);
    if (!DrawFonts(lib, list, classes, draws, seed, strength, threads,
                   [&](int t, int k, const float *x) { AddSample(sums[t], k, x); }))
        return 1;
    PenSet pens;
    if (strokes && !AddPenDrawings(strokes, list, classes, sums, penDraws, seed, strength, dims, shrink, temperature,
                                   penList, holdEvery, heldList, pens))
        return 1;
    TeskKanji kanji;
    if (!Solve(sums, classes, dims, shrink, temperature, kanji))
        return 1;
    sums.clear();
    if (axes > 0) {
        Spreads spreads;
        if (!MeasureSpreads(lib, list, classes, pens, draws, penDraws, seed, strength, threads, kanji, axes, spreads))
            return 1;
        SetAxes(spreads, axes, candidates, rest, quadTemperature, kanji);
    }
    std::vector<unsigned char> bytes = TeskKanjiBytes(kanji);
    FILE *o = fopen(out, "wb");
    if (!o || fwrite(bytes.data(), 1, bytes.size(), o) != bytes.size() || fclose(o) != 0) {
        fprintf(stderr, "mkkanji: cannot write %s\n", out);
        return 1;
    }
    printf("mkkanji: wrote %s (%zu bytes)\n", out, bytes.size());
    if (test > 0)
        Test(lib, list, classes, kanji, test, pens);
    FT_Done_FreeType(lib);
    return 0;
}
