// Kanji drawn with a pen along the stroke data of the npm package "hanzi-writer-data" (scripts/fetch-strokes.sh:
// one CHARACTER.json per character, whose "medians" are the lines a pen follows, stroke by stroke, in a frame
// of 1024 units with y upwards). Each pen has its width, the change of width with pressure and a wobble of
// the hand; a drawing varies them at random. The kanji trainer and the character benchmark share it.
#pragma once
#include "tools/ocrdic/digit_render.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// One stroke's median line, in the data's frame.
struct PenStroke {
    std::vector<double> x, y;
};
using PenCharacter = std::vector<PenStroke>;

// The strokes of a character file's text: false when it holds no sound "medians".
inline bool ParseStrokes(const std::string &json, PenCharacter &strokes)
{
    strokes.clear();
    size_t at = json.find("\"medians\"");
    if (at == std::string::npos || (at = json.find('[', at)) == std::string::npos)
        return false;
    int depth = 0;
    std::vector<double> point;
    const char *text = json.c_str();
    for (size_t i = at; i < json.size(); i++) {
        char c = text[i];
        if (c == '[') {
            if (++depth == 2)
                strokes.emplace_back();
            else if (depth == 3)
                point.clear();
            else if (depth > 3)
                return false;
        } else if (c == ']') {
            if (depth == 3) {
                if (point.size() != 2)
                    return false;
                strokes.back().x.push_back(point[0]);
                strokes.back().y.push_back(point[1]);
            }
            if (--depth == 0)
                break;
        } else if (depth == 3 && (c == '-' || (c >= '0' && c <= '9'))) {
            char *end;
            point.push_back(strtod(text + i, &end));
            i = (size_t)(end - text) - 1;
        } else if (c != ',' && c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            return false;
        }
    }
    if (depth != 0 || strokes.empty())
        return false;
    for (const PenStroke &s : strokes)
        if (s.x.empty())
            return false;
    return true;
}

// A pen: its width in the data's units (a character is about 850 across), the spread of that width from one
// writer to the next, how much pressure widens a stroke's start and thins a swept end, and the hand's wobble.
struct Pen {
    const char *name;
    double width, spread, pressure, wobble;
};

inline const std::vector<Pen> &Pens()
{
    static const std::vector<Pen> pens = {{"ballpoint", 48, 0.2, 0.15, 0.6},
                                          {"pencil", 42, 0.25, 0.25, 0.8},
                                          {"marker", 85, 0.2, 0.1, 0.5},
                                          {"brush", 65, 0.3, 0.7, 0.7},
                                          {"felt", 58, 0.25, 0.35, 0.9}};
    return pens;
}

inline const Pen *FindPen(const std::string &name)
{
    for (const Pen &p : Pens())
        if (name == p.name)
            return &p;
    return nullptr;
}

// The pen that a font list holds out ("pen NAME heldout"): training never draws with it. Null when the list
// names none or an unknown one.
inline const Pen *HeldOutPen(const char *list)
{
    FILE *f = fopen(list, "r");
    char line[1024], name[64], word[16];
    const Pen *pen = nullptr;
    while (f && !pen && fgets(line, sizeof line, f))
        if (sscanf(line, "pen %63s %15s", name, word) == 2 && std::string(word) == "heldout")
            pen = FindPen(name);
    if (f)
        fclose(f);
    return pen;
}

// The character's UTF-8 text, the name of its file in the stroke data.
inline std::string Utf8(unsigned short u)
{
    std::string s;
    if (u < 0x80) {
        s += (char)u;
    } else if (u < 0x800) {
        s += (char)(0xC0 | u >> 6);
        s += (char)(0x80 | (u & 0x3F));
    } else {
        s += (char)(0xE0 | u >> 12);
        s += (char)(0x80 | (u >> 6 & 0x3F));
        s += (char)(0x80 | (u & 0x3F));
    }
    return s;
}

// The first character of UTF-8 text (within the basic plane), 0 when it holds none.
inline unsigned short FromUtf8(const std::string &s)
{
    const unsigned char *b = (const unsigned char *)s.c_str();
    if (b[0] < 0x80)
        return b[0];
    if ((b[0] & 0xE0) == 0xC0 && (b[1] & 0xC0) == 0x80)
        return (unsigned short)((b[0] & 0x1F) << 6 | (b[1] & 0x3F));
    if ((b[0] & 0xF0) == 0xE0 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80)
        return (unsigned short)((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
    return 0;
}

// A wider range of hands than a pen's own, for training: the pen's wobble scaled by a factor from
// 1 - (wobble - 1) / 2 to wobble (1: the pen's own), a hook at the lifted end of a share `hooks` of the strokes,
// and each stroke stretched or shrunk along its own direction by up to the share `stretch`.
struct PenHand {
    double wobble = 1, hooks = 0, stretch = 0;
};

// Draws the character with the pen as grey ink (side x side bytes, 0 white .. 255 black), each stroke moved,
// grown, bent by a slow wobble and pressed a little differently, in the hand given; plainly (the pen's own
// width, no wobble) when rng is null.
inline void DrawWithPen(const PenCharacter &character, const Pen &pen, std::mt19937 *rng,
                        std::vector<unsigned char> &ink, int side, const PenHand &hand = PenHand())
{
    std::uniform_real_distribution<double> u(-1, 1);
    auto r = [&](double a) { return rng ? a * u(*rng) : 0.0; };
    ink.assign((size_t)side * side, 0);
    const double scale = side / 1100.0; // the frame, some strokes reaching below 0, with a margin
    const double width = pen.width * (1 + r(pen.spread));
    double wobble = pen.wobble;
    if (rng && hand.wobble != 1)
        wobble *= 1 + (hand.wobble - 1) * (0.25 + 0.75 * u(*rng));
    const bool varied = rng && (hand.hooks > 0 || hand.stretch > 0);
    auto stamp = [&](double cx, double cy, double radius) {
        int x0 = (int)std::floor(cx - radius - 1), x1 = (int)std::ceil(cx + radius + 1);
        int y0 = (int)std::floor(cy - radius - 1), y1 = (int)std::ceil(cy + radius + 1);
        for (int y = y0 > 0 ? y0 : 0; y <= y1 && y < side; y++)
            for (int x = x0 > 0 ? x0 : 0; x <= x1 && x < side; x++) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy), v = radius + 0.5 - d;
                unsigned char grey = (unsigned char)(v >= 1 ? 255 : v <= 0 ? 0 : (int)(v * 255));
                unsigned char &at = ink[(size_t)y * side + x];
                at = grey > at ? grey : at;
            }
    };
    for (const PenStroke &line : character) {
        std::vector<double> xs = line.x, ys = line.y;
        size_t n = xs.size();
        double cx = 0, cy = 0;
        for (size_t i = 0; i < n; i++) {
            cx += xs[i] / n;
            cy += ys[i] / n;
        }
        double dx = r(18 * wobble), dy = r(18 * wobble), grow = 1 + r(0.08 * wobble);
        double amplitude = r(10 * wobble), frequency = 0.5 + std::fabs(r(1.5)), phase = r(3.14159);
        bool swept = rng && u(*rng) > 0; // a swept end thins as the pen lifts
        double press = 1 + r(0.1);
        double ux = xs[n - 1] - xs[0], uy = ys[n - 1] - ys[0], along = std::hypot(ux, uy);
        if (varied && along > 0) {
            ux /= along;
            uy /= along;
            // Stretched along the stroke's direction about its centre.
            double stretch = hand.stretch * u(*rng);
            for (size_t i = 0; i < n; i++) {
                double p = (xs[i] - cx) * ux + (ys[i] - cy) * uy;
                xs[i] += stretch * p * ux;
                ys[i] += stretch * p * uy;
            }
            // A hook: the pen turns back sharply, to one side or the other, before it lifts.
            if ((u(*rng) + 1) / 2 < hand.hooks) {
                double turn = (2.0 + 0.6 * u(*rng)) * (u(*rng) > 0 ? 1 : -1), size = 70 + 30 * u(*rng);
                double ex = n > 1 ? xs[n - 1] - xs[n - 2] : ux, ey = n > 1 ? ys[n - 1] - ys[n - 2] : uy;
                double e = std::hypot(ex, ey);
                if (e > 0) {
                    double hx = (ex * std::cos(turn) - ey * std::sin(turn)) / e;
                    double hy = (ex * std::sin(turn) + ey * std::cos(turn)) / e;
                    xs.push_back(xs[n - 1] + size * hx);
                    ys.push_back(ys[n - 1] + size * hy);
                    n++;
                }
            }
        }
        // The line's length, for the position along it.
        std::vector<double> at(n, 0);
        for (size_t i = 1; i < n; i++)
            at[i] = at[i - 1] + std::hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
        double length = at[n - 1] > 0 ? at[n - 1] : 1;
        auto draw = [&](double x, double y, double nx, double ny, double t) {
            double off = amplitude * std::sin(6.28318 * frequency * t + phase);
            double px = cx + grow * (x - cx) + dx + off * nx, py = cy + grow * (y - cy) + dy + off * ny;
            double w = width * press * (1 + pen.pressure * (0.5 * std::exp(-t / 0.08) - (swept ? t * t : 0)));
            w = w > 0.3 * width ? w : 0.3 * width;
            stamp((px + 38) * scale, (962 - py) * scale, w * scale / 2);
        };
        if (n == 1) {
            draw(xs[0], ys[0], 0, 0, 0);
            continue;
        }
        for (size_t i = 1; i < n; i++) {
            double ex = xs[i] - xs[i - 1], ey = ys[i] - ys[i - 1];
            double seg = std::hypot(ex, ey);
            if (seg <= 0)
                continue;
            int steps = (int)std::ceil(seg / 4);
            for (int k = 0; k <= steps; k++) {
                double f = (double)k / steps;
                draw(xs[i - 1] + f * ex, ys[i - 1] + f * ey, -ey / seg, ex / seg, (at[i - 1] + f * seg) / length);
            }
        }
    }
}

// The character drawn with the pen (plainly when rng is null) as a grey source for DrawDigit: side cells, its
// ink scaled into box. False when it has no ink.
inline bool PenGlyph(const PenCharacter &character, const Pen &pen, std::mt19937 *rng, std::vector<float> &grey,
                     int side, int box, const PenHand &hand = PenHand())
{
    constexpr int kInk = 128; // the side the pen inks at
    std::vector<unsigned char> ink;
    DrawWithPen(character, pen, rng, ink, kInk, hand);
    return FitGlyph(ink.data(), kInk, kInk, kInk, grey, side, box);
}
