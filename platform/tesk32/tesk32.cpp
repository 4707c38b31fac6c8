// TESK32: the handwriting recognition engine.
//   TeskBegin / TeskEnd                      engine handles
//   TeskOpenExecEnv / TeskCloseExecEnv       execution environments (one segmentation each)
//   TeskLoadPatternDict ... TeskUnloadPatternDict   the pattern dictionary "pattern.dic"
//   TeskSetCharType                          which classes a recognition may answer
//   TeskSegChar / TeskExecuteFieldChar       characters of one box, one by one
//   TeskExecuteOneLine                       a line of characters left to right
// Method: the ruled lines of printed boxes are erased from the rectangle's pixels (whole or broken, thinner
// or a little turned, wherever they stand in it); the rest is split into connected components; specks and
// line remains along the rectangle's edges are dropped, but a speck a cell or two from the writing (a thin
// stroke broken by the scan) stays with it; components that overlap across are one character.
// Each character is cut out, scaled into a 28 x 28 grey image and scored by the dictionary's networks
// (tesk_net): the narrowest group of networks that knows every type of the character-type mask, and within
// it the narrower ones (the digits' own networks within the digits); the best class the mask allows is the
// answer; a doubtful character is read again with its strokes thickened. A mask that allows kanji is read
// by the kanji classifier (tesk_kanji) over every allowed class, the networks deciding when its best is not
// a kanji. A kana read as a large form whose small form exists is the small one when it stands small in its
// box or beside the other characters of its line.
#include "platform/tesk32/tesk_api.h"
#include "platform/tesk32/tesk_net.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr int kEngines = 4, kEnvs = 8, kDicts = 4;
constexpr int kMaxSegments = TESK_SEGMENT_SIZE / 8;
constexpr int kMaxRectPixels = 16 * 1024 * 1024; // a rectangle larger than this is refused

struct Segment {
    short left, top, right, bottom; // page pixels, inclusive
};

struct Character {
    int x0, y0, x1, y1;          // bounding box in rectangle cells
    std::vector<int> components; // which components make it
};

// The rectangle's components (labels in cells, 0 = white), with the characters they form, left to right.
struct Layout {
    int w = 0, h = 0;
    std::vector<int> label;
    std::vector<Character> chars;
};

struct Dict {
    bool used;
    std::string path;
    TeskDict dict;
    unsigned long mask; // the character types set; 0 allows every class
};

struct Env {
    bool used;
    int engine;
    int dict; // registered dictionary, 0 none
    OcrRect segRect;
    Layout layout; // of the last segmentation, read character by character by TeskExecuteFieldChar
    size_t next;
};

bool s_engines[kEngines + 1];
Env s_envs[kEnvs + 1];
Dict s_dicts[kDicts + 1];

bool EngineOk(short e) { return e >= 1 && e <= kEngines && s_engines[e]; }
bool EnvOk(short e, short env)
{
    return EngineOk(e) && env >= 1 && env <= kEnvs && s_envs[env].used && s_envs[env].engine == e;
}
bool DictOk(short d) { return d >= 1 && d <= kDicts && s_dicts[d].used; }

bool ImageOk(const OcrImage *im)
{
    return im && im->pixels && im->bitsPerPixel == 1 && im->width > 0 && im->height > 0 && im->bytesPerRow > 0 &&
           im->bytesPerRow * 8 >= im->width;
}

bool RectInside(const OcrImage *im, const OcrRect *r)
{
    return r && r->left >= 0 && r->top >= 0 && r->left <= r->right && r->top <= r->bottom && r->right < im->width &&
           r->bottom < im->height && (long)(r->right - r->left + 1) * (r->bottom - r->top + 1) <= kMaxRectPixels;
}

bool BlackAt(const OcrImage *im, int x, int y)
{
    bool set = (im->pixels[(size_t)y * im->bytesPerRow + (x >> 3)] & (0x80 >> (x & 7))) != 0;
    return im->polarity ? set : !set;
}

// The cells (w x h, 1 = black) in a vertical run of at most `thin` black cells: what a line across can be.
std::vector<unsigned char> ThinAcross(const std::vector<unsigned char> &cells, int w, int h, int thin)
{
    std::vector<unsigned char> thinCell((size_t)w * h, 0);
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h;) {
            int end = y;
            while (end < h && cells[(size_t)end * w + x])
                end++;
            if (end > y && end - y <= thin)
                for (int k = y; k < end; k++)
                    thinCell[(size_t)k * w + x] = 1;
            y = end > y ? end : y + 1;
        }
    return thinCell;
}

// A stretch of thin cells along the band of rows y - reach .. y + reach (so that a line a little turned
// still runs on), with gaps of at most maxGap and black in at least half of its columns.
struct LineRun {
    int y, start, last;
    int Length() const { return last - start + 1; }
};

std::vector<LineRun> BandRuns(const std::vector<unsigned char> &thinCell, int w, int h, int maxGap, int reach)
{
    std::vector<LineRun> runs;
    std::vector<unsigned char> band(w);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            band[x] = 0;
            for (int k = std::max(0, y - reach); k <= std::min(h - 1, y + reach) && !band[x]; k++)
                band[x] = thinCell[(size_t)k * w + x];
        }
        for (int x = 0; x < w;) {
            if (!band[x]) {
                x++;
                continue;
            }
            int start = x, last = x, filled = 0;
            for (; x < w && x - last <= maxGap; x++)
                if (band[x]) {
                    last = x;
                    filled++;
                }
            if (filled * 2 >= last - start + 1)
                runs.push_back({y, start, last});
        }
    }
    return runs;
}

// Erases the thin cells of the runs at least minLength long. A stroke that crosses a line is higher than
// the line there, so it stays whole.
void EraseRuns(std::vector<unsigned char> &cells, const std::vector<unsigned char> &thinCell, int w, int h,
               const std::vector<LineRun> &runs, int minLength, int reach)
{
    std::vector<unsigned char> erase((size_t)w * h, 0);
    for (const LineRun &r : runs)
        if (r.Length() >= minLength)
            for (int k = std::max(0, r.y - reach); k <= std::min(h - 1, r.y + reach); k++)
                for (int c = r.start; c <= r.last; c++)
                    erase[(size_t)k * w + c] |= thinCell[(size_t)k * w + c];
    for (size_t i = 0; i < cells.size(); i++)
        cells[i] &= (unsigned char)!erase[i];
}

// The cells turned about the diagonal, so that columns become rows.
std::vector<unsigned char> Transposed(const std::vector<unsigned char> &cells, int w, int h)
{
    std::vector<unsigned char> t(cells.size());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            t[(size_t)x * h + y] = cells[(size_t)y * w + x];
    return t;
}

// Erases the ruled lines of printed boxes, across and then down. A line is as thin as a printed line at
// the resolution, may be broken where the scanner dropped part of its colour, and is far longer than a
// character's strokes: most of a box's height. The box's height is the rectangle's, unless a box stands
// within it (the rectangle widened around the box): long runs across at its top and bottom, joined at both
// ends of the top one by long runs down.
void EraseRuledLines(std::vector<unsigned char> &cells, int w, int h, int thin)
{
    const int maxGap = std::max(3, h / 8), reach = 2, shortest = 4 * thin, slack = 2 * reach + thin;
    std::vector<unsigned char> thinCell = ThinAcross(cells, w, h, thin);
    std::vector<LineRun> across = BandRuns(thinCell, w, h, maxGap, reach);
    int first = h, last = -1;
    for (const LineRun &r : across)
        if (r.Length() >= std::max(shortest, h * 7 / 20)) {
            first = std::min(first, r.y);
            last = std::max(last, r.y);
        }
    // The longest run near the first and the last rows (a turned line runs on over a few rows).
    const LineRun *top = nullptr, *bottom = nullptr;
    for (const LineRun &r : across) {
        if (r.y <= first + slack && (!top || r.Length() > top->Length()))
            top = &r;
        if (r.y >= last - slack && (!bottom || r.Length() > bottom->Length()))
            bottom = &r;
    }
    int box = h, span = last >= first ? last - first + 1 - 2 * reach : 0;
    std::vector<unsigned char> down = Transposed(cells, w, h);
    if (top && span * 2 >= h && span < h && top->Length() * 10 >= span * 7 && bottom->Length() * 10 >= span * 7) {
        std::vector<unsigned char> thinDown = ThinAcross(down, h, w, thin);
        bool left = false, right = false;
        for (const LineRun &r : BandRuns(thinDown, h, w, maxGap, reach))
            if (r.Length() * 10 >= span * 7) {
                left = left || std::abs(r.y - top->start) <= slack;
                right = right || std::abs(r.y - top->last) <= slack;
            }
        if (left && right)
            box = span;
    }
    int minLength = std::max(shortest, box * 7 / 10);
    EraseRuns(cells, thinCell, w, h, across, minLength, reach);
    down = Transposed(cells, w, h);
    thinCell = ThinAcross(down, h, w, thin);
    EraseRuns(down, thinCell, h, w, BandRuns(thinCell, h, w, maxGap, reach), minLength, reach);
    cells = Transposed(down, h, w);
}

// Whether three in four cells of the component lie within three cells of the edges of its own box (a speck
// that touches it may widen the box): a straight line or a right angle, as a dashed frame's pieces are, and
// no bent stroke of writing.
bool FrameStroke(const Layout &L, int id, int x0, int y0, int x1, int y1)
{
    int all = 0, onEdge = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (L.label[(size_t)y * L.w + x] == id) {
                all++;
                onEdge += x - x0 <= 3 || x1 - x <= 3 || y - y0 <= 3 || y1 - y <= 3;
            }
    return all > 0 && onEdge * 4 >= all * 3;
}

// A connected component of black cells: its box in rectangle cells and its size.
struct Comp {
    int x0, y0, x1, y1, pixels;
    bool byLine; // touches cells of an erased line
};

// A thin stroke that the scan broke into pieces leaves specks beside the writing: a speck within
// kFragmentGap cells of a kept component (or of a piece already attached) joins its character.
constexpr int kFragmentGap = 2;

void AttachFragments(const Layout &L, const std::vector<Comp> &comps, const std::vector<int> &specks,
                     std::vector<int> &keptAt, std::vector<Character> &kept)
{
    std::vector<char> attached(specks.size(), 0);
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t s = 0; s < specks.size(); s++) {
            int id = specks[s], owner = -1;
            const Comp &c = comps[id];
            for (int y = std::max(0, c.y0 - kFragmentGap);
                 !attached[s] && owner < 0 && y <= std::min(L.h - 1, c.y1 + kFragmentGap); y++)
                for (int x = std::max(0, c.x0 - kFragmentGap); x <= std::min(L.w - 1, c.x1 + kFragmentGap); x++) {
                    int other = L.label[(size_t)y * L.w + x];
                    if (!other || other == id || keptAt[other] < 0)
                        continue;
                    owner = keptAt[other];
                    break;
                }
            if (attached[s] || owner < 0)
                continue;
            Character &to = kept[owner];
            to.x0 = std::min(to.x0, c.x0);
            to.y0 = std::min(to.y0, c.y0);
            to.x1 = std::max(to.x1, c.x1);
            to.y1 = std::max(to.y1, c.y1);
            to.components.push_back(id);
            keptAt[id] = owner;
            attached[s] = 1;
            grew = true;
        }
    }
}

void Analyse(const OcrImage *im, const OcrRect *r, Layout &L, bool line)
{
    L.w = r->right - r->left + 1;
    L.h = r->bottom - r->top + 1;
    L.label.assign((size_t)L.w * L.h, 0);
    L.chars.clear();
    std::vector<unsigned char> cells((size_t)L.w * L.h);
    for (int y = 0; y < L.h; y++)
        for (int x = 0; x < L.w; x++)
            cells[(size_t)y * L.w + x] = BlackAt(im, r->left + x, r->top + y);
    // A printed line is at most about half a millimetre thick.
    int thin = (im->dpi >= 100 && im->dpi <= 1200 ? im->dpi : 300) / 60;
    std::vector<unsigned char> erased = cells;
    EraseRuledLines(cells, L.w, L.h, thin);
    for (size_t i = 0; i < cells.size(); i++)
        erased[i] &= (unsigned char)!cells[i];
    std::vector<Comp> comps(1);
    std::vector<int> stack;
    for (int y = 0; y < L.h; y++)
        for (int x = 0; x < L.w; x++) {
            if (L.label[(size_t)y * L.w + x] || !cells[(size_t)y * L.w + x])
                continue;
            int id = (int)comps.size();
            Comp c = {x, y, x, y, 0, false};
            L.label[(size_t)y * L.w + x] = id;
            stack.assign(1, y * L.w + x);
            while (!stack.empty()) {
                int at = stack.back();
                stack.pop_back();
                int cx = at % L.w, cy = at / L.w;
                c.pixels++;
                c.x0 = std::min(c.x0, cx);
                c.x1 = std::max(c.x1, cx);
                c.y0 = std::min(c.y0, cy);
                c.y1 = std::max(c.y1, cy);
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= L.w || ny >= L.h || L.label[(size_t)ny * L.w + nx])
                            continue;
                        if (!cells[(size_t)ny * L.w + nx]) {
                            c.byLine = c.byLine || erased[(size_t)ny * L.w + nx];
                            continue;
                        }
                        L.label[(size_t)ny * L.w + nx] = id;
                        stack.push_back(ny * L.w + nx);
                    }
            }
            comps.push_back(c);
        }
    // Keep what can be writing: not specks, not what is left of a line beside its erased cells, not the
    // slivers of a box's lines that the rectangle's edges cut along.
    int unit = std::max(2, std::min(L.w, L.h) / 16);
    std::vector<Character> kept;
    std::vector<int> keptAt(comps.size(), -1); // a component's character in kept
    std::vector<int> specks;
    for (int id = 1; id < (int)comps.size(); id++) {
        const Comp &c = comps[id];
        int cw = c.x1 - c.x0 + 1, ch = c.y1 - c.y0 + 1;
        if (cw <= unit && ch <= unit && c.pixels <= unit * unit) {
            if (!c.byLine) // what is left of a printed line stays away
                specks.push_back(id);
            continue;
        }
        if (c.byLine && cw <= 2 * unit && ch <= 2 * unit && c.pixels <= 2 * unit * unit)
            continue;
        bool sideSliver = (c.x0 == 0 || c.x1 == L.w - 1) && cw <= thin && ch >= cw;
        bool endSliver = (c.y0 == 0 || c.y1 == L.h - 1) && ch <= thin && cw >= ch;
        if (sideSliver || endSliver)
            continue;
        // A dash or a corner of a dashed printed frame: a straight line or a right angle about a pixel thick
        // (its cells on the edges of its own box), shorter than half the rectangle, that starts in the band
        // along one of its sides and ends before the middle. Writing and printed characters are thicker or
        // bend inside their box.
        bool fromTop = c.y0 < L.h / 5 && c.y1 < L.h / 2, fromBottom = c.y1 >= L.h - L.h / 5 && c.y0 >= L.h / 2;
        bool fromLeft = c.x0 < L.w / 5 && c.x1 < L.w / 2, fromRight = c.x1 >= L.w - L.w / 5 && c.x0 >= L.w / 2;
        // A dash of a top or bottom edge that the scan made two pixels thick is as flat as a line, too; in a line
        // of boxes, where the frames' dashes lie along the rectangle's top and bottom, one as thick as a printed
        // line as well: left in, it joins the figure over or under it (a 7 over a dash reads as 3).
        bool lineThin = 4 * c.pixels <= 5 * (cw + ch) && (fromTop || fromBottom || fromLeft || fromRight);
        bool edgeDash = (ch < thin || (line && ch == thin)) && cw > 2 * ch && (fromTop || fromBottom);
        if ((lineThin || edgeDash) && cw < L.w / 2 && ch < L.h / 2 && FrameStroke(L, id, c.x0, c.y0, c.x1, c.y1))
            continue;
        int edges = (c.x0 == 0) + (c.y0 == 0) + (c.x1 == L.w - 1) + (c.y1 == L.h - 1);
        bool flatLine = ch <= unit && cw >= L.w / 2, tallLine = cw <= unit && ch >= L.h / 2;
        if (edges >= 3 || (edges >= 1 && (flatLine || tallLine)))
            continue;
        keptAt[id] = (int)kept.size();
        kept.push_back({c.x0, c.y0, c.x1, c.y1, {id}});
    }
    AttachFragments(L, comps, specks, keptAt, kept);
    // In a line of boxes, a piece no wider than a printed line and shorter than a quarter of the rectangle,
    // away from every other piece, is a dash of a box side standing inside the line; a tick or a voiced mark of
    // writing touches its character. (A box's own frame lies along the rectangle's sides, handled above.)
    auto touches = [unit](const Character &a, const Character &b) {
        return a.x0 <= b.x1 + unit && b.x0 <= a.x1 + unit && a.y0 <= b.y1 + unit && b.y0 <= a.y1 + unit;
    };
    auto small = [unit](const Character &c) { return c.x1 - c.x0 < 2 * unit && c.y1 - c.y0 < 2 * unit; };
    auto alone = [&kept, &touches](const Character &c) {
        for (const Character &o : kept)
            if (&o != &c && touches(c, o))
                return false;
        return true;
    };
    // Boxes side by side share their sides, whose dashes stand between the characters on the same rows box
    // after box, as tall as small printed figures: a thin lone piece shorter than half the line, with another
    // thin piece (kept or not) on its rows, is a dash too.
    auto upright = [&](int x0, int x1, int y0, int y1) { return x1 - x0 < thin && (y1 - y0 + 1) * 2 < L.h; };
    auto repeated = [&](const Character &c) {
        for (int id = 1; id < (int)comps.size(); id++) {
            const Comp &o = comps[id];
            bool own = std::find(c.components.begin(), c.components.end(), id) != c.components.end();
            if (!own && upright(o.x0, o.x1, o.y0, o.y1) && std::abs(o.y0 - c.y0) <= thin &&
                std::abs(o.y1 - c.y1) <= thin)
                return true;
        }
        return false;
    };
    // Whether a piece is a dash is told by its own stroke: the specks that joined it do not make it writing
    // (a side's dash with a speck on it, left inside a line cut off its boxes, read as a confident 1).
    auto thinShort = [&](const Character &c) {
        const Comp &own = comps[c.components[0]];
        return own.x1 - own.x0 < thin && (own.y1 - own.y0 + 1) * 4 < L.h;
    };
    auto thinUpright = [&](const Character &c) {
        const Comp &own = comps[c.components[0]];
        return upright(own.x0, own.x1, own.y0, own.y1);
    };
    // A single box that holds nothing but such pieces along its left or right side is empty: they are dashes of
    // its sides that the cut left a pixel or two inside (read alone, one is a confident 1). A written 1 is far
    // taller; beside a character such a piece may be a voiced mark, and stays.
    auto sideDash = [&](const Character &c) {
        return thinShort(c) && alone(c) && (c.x0 < L.w / 5 || c.x1 >= L.w - L.w / 5);
    };
    bool emptyBox = !line && std::all_of(kept.begin(), kept.end(), sideDash);
    std::vector<Character> pieces;
    for (const Character &c : kept) {
        bool dash = line && alone(c) && (thinShort(c) || (thinUpright(c) && repeated(c)));
        if (!dash && !emptyBox)
            pieces.push_back(c);
    }
    std::sort(pieces.begin(), pieces.end(), [](const Character &a, const Character &b) { return a.x0 < b.x0; });
    // Components that overlap across by half the narrower one belong to one character, and so do those that
    // overlap by a third when together they are no wider than three quarters of the line's height (a stroke
    // that the scanner broke off); a voiced mark, a small component touching the character before it in
    // its upper half, joins it too, and so does a piece too small to be a character that touches it.
    for (const Character &c : pieces) {
        if (!L.chars.empty()) {
            Character &last = L.chars.back();
            int overlap = std::min(last.x1, c.x1) - std::max(last.x0, c.x0) + 1;
            int narrower = std::min(last.x1 - last.x0, c.x1 - c.x0) + 1;
            int joined = std::max(last.x1, c.x1) - std::min(last.x0, c.x0) + 1;
            bool tiny = (c.x1 - c.x0 + 1) * 4 <= L.h && (c.y1 - c.y0 + 1) * 4 <= L.h;
            bool mark = tiny && c.x0 <= last.x1 + unit && c.y1 <= (last.y0 + last.y1) / 2;
            bool broken = overlap * 3 >= narrower && joined * 4 <= L.h * 3;
            if (overlap * 2 >= narrower || broken || mark || (small(c) && touches(c, last)) ||
                (small(last) && touches(c, last))) {
                last.x0 = std::min(last.x0, c.x0);
                last.y0 = std::min(last.y0, c.y0);
                last.x1 = std::max(last.x1, c.x1);
                last.y1 = std::max(last.y1, c.y1);
                last.components.insert(last.components.end(), c.components.begin(), c.components.end());
                continue;
            }
        }
        L.chars.push_back(c);
    }
}

// Joins the closest neighbours (the least gap across, or the most overlap) until at most n characters
// remain: a box holds one character, and a line item no more than it has places for, so that a character
// broken in two is read whole, not cut to its first piece.
void JoinClosest(Layout &L, size_t n)
{
    while (L.chars.size() > n && L.chars.size() >= 2) {
        size_t at = 0;
        for (size_t i = 1; i + 1 < L.chars.size(); i++)
            if (L.chars[i + 1].x0 - L.chars[i].x1 < L.chars[at + 1].x0 - L.chars[at].x1)
                at = i;
        Character &a = L.chars[at];
        const Character &b = L.chars[at + 1];
        a.x0 = std::min(a.x0, b.x0);
        a.y0 = std::min(a.y0, b.y0);
        a.x1 = std::max(a.x1, b.x1);
        a.y1 = std::max(a.y1, b.y1);
        a.components.insert(a.components.end(), b.components.begin(), b.components.end());
        L.chars.erase(L.chars.begin() + at + 1);
    }
}

// Writes candidate r (0 the best, 1 the second, 2 the third) of a result record: bytes 0-1 the best allowed
// class's code, 2-3 the second's, 4 the confidence of the best in percent, 5 the second's, 6-7 the third's
// code, 8 its confidence.
void PutCandidate(unsigned char *record, int r, const TeskClass &c, float likelihood)
{
    const int codeAt[3] = {0, 2, 6}, confidenceAt[3] = {4, 5, 8};
    record[codeAt[r]] = c.lead;
    record[codeAt[r] + 1] = c.trail;
    record[confidenceAt[r]] = (unsigned char)(100.0 * likelihood + 0.5);
}

constexpr unsigned long kKanjiTypes = TESK_TYPE_KANJI1 | TESK_TYPE_KANJI2;

// Reads a character of an item that allows kanji with the kanji classifier, which knows every class: true when
// it wrote the record, false when its best allowed class is one that the networks know (they read those
// better among themselves). A digits-only item never comes here.
bool ClassifyKanji(const TeskKanji &kanji, unsigned long mask, const std::vector<unsigned char> &cells, int w, int h,
                   unsigned char *record)
{
    float features[TESK_KANJI_FEATURES], likelihood[3];
    int best[3];
    TeskKanjiFeatures(cells.data(), w, h, features, kanji.shape);
    int found = TeskKanjiRank(kanji, mask, features, 3, best, likelihood);
    if (found > 0 && !(kanji.codes[best[0]].typeBits & kKanjiTypes))
        return false;
    memset(record, 0, TESK_RESULT_SIZE);
    for (int r = 0; r < found; r++)
        PutCandidate(record, r, kanji.codes[best[r]], likelihood[r]);
    return true;
}

// A small kana (ァィゥェォッャュョ and their hiragana) has the shape of its large form, one code after it:
// a candidate read as such a large form is the small one when the character stands small, its width and
// height at most `smallest` cells.
void SmallKana(unsigned char *record, const Character &c, int smallest)
{
    static const unsigned short large[] = {0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x8363, 0x8384, 0x8386, 0x8388,
                                           0x82A0, 0x82A2, 0x82A4, 0x82A6, 0x82A8, 0x82C2, 0x82E2, 0x82E4, 0x82E6};
    if (std::max(c.x1 - c.x0, c.y1 - c.y0) + 1 > smallest)
        return;
    for (int at : {0, 2, 6}) {
        unsigned short code = (unsigned short)(record[at] << 8 | record[at + 1]);
        if (std::find(std::begin(large), std::end(large), code) != std::end(large))
            record[at + 1]--;
    }
}

constexpr float kDoubtful = 0.9f; // a best class less likely than this is read again thickened

// The cells (w x h) with every black cell spread to its eight neighbours: (w + 2) x (h + 2) cells.
std::vector<unsigned char> Thickened(const std::vector<unsigned char> &cells, int w, int h)
{
    const int tw = w + 2;
    std::vector<unsigned char> out((size_t)tw * (h + 2), 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (cells[(size_t)y * w + x])
                for (int dy = 0; dy < 3; dy++)
                    memset(&out[(size_t)(y + dy) * tw + x], 1, 3);
    return out;
}

// A scribble (a box scrawled over, hatched dark, a figure crossed out or circled over and over) leaves far
// more stroke than a digit, strokes run together into a blot, or more closed loops than an 8: the stroke's
// length (half the ink's outline) over the character's larger side, the stroke's width (twice the ink over
// its outline) over that side, and the enclosed white areas at least a stroke wide each way. Loops gone round
// with a wide pen close up into a bold 0 but leave slivers of white where the strokes cross: many enclosed
// white areas of any size (a digit leaves at most 4 in the benchmark's 62,000 reads, such loops 6 to 17). The
// limits take 1 and 2 of the 2,000 held-out digits of the digit benchmark for scribbles (bare, in half-dropped
// frames).
constexpr double kScrawlLength = 4.2, kScrawlWidth = 0.27;
constexpr int kScrawlLoops = 3, kScrawlSlivers = 6;

// The enclosed white areas (not reaching the character's edge): those of at least smallest cells into *wide,
// all of them into *any.
void EnclosedAreas(const std::vector<unsigned char> &cells, int w, int h, int smallest, int *wide, int *any)
{
    std::vector<unsigned char> seen(cells.size(), 0);
    std::vector<int> stack;
    *wide = *any = 0;
    for (int start = 0; start < w * h; start++) {
        if (cells[start] || seen[start])
            continue;
        int area = 0;
        bool open = false; // reaches the character's edge
        seen[start] = 1;
        stack.assign(1, start);
        while (!stack.empty()) {
            int at = stack.back(), x = at % w, y = at / w;
            stack.pop_back();
            area++;
            open = open || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto &n : next)
                if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h) {
                    int i = n[1] * w + n[0];
                    if (!cells[i] && !seen[i]) {
                        seen[i] = 1;
                        stack.push_back(i);
                    }
                }
        }
        *wide += !open && area >= smallest;
        *any += !open;
    }
}

bool Scrawled(const std::vector<unsigned char> &cells, int w, int h)
{
    long ink = 0, outline = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!cells[(size_t)y * w + x])
                continue;
            ink++;
            outline += (x == 0 || !cells[(size_t)y * w + x - 1]) + (x == w - 1 || !cells[(size_t)y * w + x + 1]) +
                       (y == 0 || !cells[(size_t)(y - 1) * w + x]) + (y == h - 1 || !cells[(size_t)(y + 1) * w + x]);
        }
    if (ink == 0 || outline == 0)
        return false;
    if (outline / 2.0 / std::max(w, h) >= kScrawlLength)
        return true;
    double stroke = 2.0 * ink / outline;
    if (stroke / std::max(w, h) >= kScrawlWidth)
        return true;
    int wide = 0, any = 0;
    EnclosedAreas(cells, w, h, std::max(4, (int)(stroke * stroke)), &wide, &any);
    return wide >= kScrawlLoops || any >= kScrawlSlivers;
}

// Scores the character and writes its result record (PutCandidate); a kana at most `smallest` cells wide
// and high is read as its small form.
void Classify(const Dict &dict, const Layout &L, const Character &c, unsigned char *record, int smallest)
{
    int w = c.x1 - c.x0 + 1, h = c.y1 - c.y0 + 1;
    std::vector<unsigned char> cells((size_t)w * h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int id = L.label[(size_t)(y + c.y0) * L.w + x + c.x0];
            cells[(size_t)y * w + x] =
                id && std::find(c.components.begin(), c.components.end(), id) != c.components.end();
        }
    unsigned long mask = dict.mask;
    if ((mask & kKanjiTypes) && dict.dict.kanji.classes) {
        if (ClassifyKanji(dict.dict.kanji, mask, cells, w, h, record)) {
            SmallKana(record, c, smallest);
            return;
        }
        mask &= ~kKanjiTypes;
    }
    static thread_local TeskActivations a;
    TeskNormalize(cells.data(), w, h, a.in);
    float p[TESK_MAX_CLASSES];
    TeskScore(dict.dict, mask, a, p);
    const TeskNet &net = dict.dict.Net();
    if (*std::max_element(p, p + net.classes) < kDoubtful) {
        // A thin pen, or a scan that thinned the strokes, leaves what the networks learnt least: a doubtful
        // character is read again with its strokes a cell thicker, and the two readings averaged.
        std::vector<unsigned char> thick = Thickened(cells, w, h);
        float q[TESK_MAX_CLASSES];
        TeskNormalize(thick.data(), w + 2, h + 2, a.in);
        TeskScore(dict.dict, mask, a, q);
        for (int k = 0; k < net.classes; k++)
            p[k] = (p[k] + q[k]) / 2;
    }
    int ranked[3] = {-1, -1, -1}; // the three most probable allowed classes
    for (int k = 0; k < net.classes; k++) {
        if (mask && !(net.codes[k].typeBits & mask))
            continue;
        for (int r = 0; r < 3; r++)
            if (ranked[r] < 0 || p[k] > p[ranked[r]]) {
                for (int s = 2; s > r; s--)
                    ranked[s] = ranked[s - 1];
                ranked[r] = k;
                break;
            }
    }
    memset(record, 0, TESK_RESULT_SIZE);
    for (int r = 0; r < 3 && ranked[r] >= 0; r++) // the allowed classes' probabilities sum to 1
        PutCandidate(record, r, net.codes[ranked[r]], p[ranked[r]]);
    // A digit read from a scribble is no better than a guess, however sure the networks are of it.
    if (ranked[0] >= 0 && (net.codes[ranked[0]].typeBits & TESK_TYPE_DIGIT) && Scrawled(cells, w, h)) {
        record[TESK_SCRAWL_AT] = 1;
        record[4] = std::min<unsigned char>(record[4], TESK_SCRAWL_CONFIDENCE);
    }
    SmallKana(record, c, smallest);
}

// A kana in a box is small when it fills at most 40 % of the box's height; in a line, when it is at most
// 60 % of the line's largest character (a line may be widened beyond its boxes, so its height tells little;
// a line of one character reads it large). The box's share leaves room for a large kana that lost a short
// stroke to the speck filter.
int SmallestInBox(const Layout &L) { return L.h * 40 / 100; }
int SmallestInLine(const Layout &L, int n)
{
    int largest = 0;
    for (int i = 0; i < n; i++)
        largest = std::max({largest, L.chars[i].x1 - L.chars[i].x0 + 1, L.chars[i].y1 - L.chars[i].y0 + 1});
    return n > 1 ? largest * 60 / 100 : 0;
}

int EnvDict(short env) { return DictOk((short)s_envs[env].dict) ? s_envs[env].dict : 0; }

} // namespace

#define TESK_EXPORT extern "C" __declspec(dllexport)

TESK_EXPORT short WINAPI TeskBegin()
{
    for (short e = 1; e <= kEngines; e++)
        if (!s_engines[e]) {
            s_engines[e] = true;
            return e;
        }
    return TESK_FAIL;
}

TESK_EXPORT short WINAPI TeskOpenExecEnv(short engine, short mode)
{
    if (!EngineOk(engine))
        return TESK_FAIL;
    for (short v = 1; v <= kEnvs; v++)
        if (!s_envs[v].used) {
            s_envs[v] = Env{true, engine, 0, {0, 0, -1, -1}, {}, 0};
            return v;
        }
    return TESK_FAIL;
}

TESK_EXPORT short WINAPI TeskLoadPatternDict(short engine, const char *path)
{
    if (!EngineOk(engine) || !path)
        return -1;
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return -1;
    DWORD size = GetFileSize(f, nullptr), got = 0;
    std::vector<unsigned char> bytes;
    bool ok = size != INVALID_FILE_SIZE && size < 64u * 1024 * 1024;
    if (ok) {
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc &) {
            ok = false;
        }
    }
    ok = ok && (size == 0 || (ReadFile(f, bytes.data(), size, &got, nullptr) && got == size));
    CloseHandle(f);
    TeskDict parsed;
    if (!ok || !TeskDictParse(bytes.data(), bytes.size(), parsed))
        return -1;
    for (short d = 1; d <= kDicts; d++)
        if (!s_dicts[d].used) {
            s_dicts[d].used = true;
            s_dicts[d].path = path;
            s_dicts[d].dict = std::move(parsed);
            s_dicts[d].mask = 0;
            return 0;
        }
    return -1;
}

TESK_EXPORT short WINAPI TeskGetDictHandle(short engine, const char *path)
{
    if (!EngineOk(engine) || !path)
        return TESK_FAIL;
    for (short d = 1; d <= kDicts; d++)
        if (s_dicts[d].used && _stricmp(s_dicts[d].path.c_str(), path) == 0)
            return d;
    return TESK_FAIL;
}

TESK_EXPORT short WINAPI TeskRegisterPatternDict(short engine, short env, short dict)
{
    if (!EnvOk(engine, env) || !DictOk(dict))
        return -1;
    s_envs[env].dict = dict;
    return 0;
}

TESK_EXPORT short WINAPI TeskSetCharType(short engine, short dict, unsigned long mask)
{
    if (!EngineOk(engine) || !DictOk(dict) || mask == 0)
        return -1;
    const TeskNet &net = s_dicts[dict].dict.Net();
    bool known = TeskKanjiKnows(s_dicts[dict].dict.kanji, mask);
    for (int k = 0; k < net.classes && !known; k++)
        known = (net.codes[k].typeBits & mask) != 0;
    if (!known)
        return -1; // the dictionary has no class of these types
    s_dicts[dict].mask = mask;
    return 0;
}

TESK_EXPORT short WINAPI TeskSegChar(short engine, short env, const OcrImage *image, const OcrRect *rect,
                                     unsigned char *param, unsigned char *segments, short mode, short *count)
{
    if (count)
        *count = 0;
    if (!EnvOk(engine, env) || !ImageOk(image) || !RectInside(image, rect) || !count)
        return -1;
    Env &e = s_envs[env];
    try {
        Analyse(image, rect, e.layout, mode != 1);
    } catch (const std::bad_alloc &) {
        e.layout = Layout{};
        return -1;
    }
    if (mode == 1)
        JoinClosest(e.layout, 1);
    if ((int)e.layout.chars.size() > kMaxSegments)
        e.layout.chars.resize(kMaxSegments);
    e.segRect = *rect;
    e.next = 0;
    std::vector<Segment> found;
    for (const Character &c : e.layout.chars)
        found.push_back({(short)(rect->left + c.x0), (short)(rect->top + c.y0), (short)(rect->left + c.x1),
                         (short)(rect->top + c.y1)});
    if (segments)
        memcpy(segments, found.data(), found.size() * sizeof(Segment));
    *count = (short)found.size();
    return 0;
}

TESK_EXPORT short WINAPI TeskExecuteFieldChar(short engine, short env, const OcrImage *image, const OcrRect *rect,
                                              short mode, unsigned char *param, unsigned char *result, short kind,
                                              short *status)
{
    if (status)
        *status = 0;
    if (!EnvOk(engine, env) || !ImageOk(image) || !RectInside(image, rect) || !result)
        return -1;
    Env &e = s_envs[env];
    int d = EnvDict(env);
    if (!d)
        return -1; // no dictionary: nothing can be recognised
    if (memcmp(&e.segRect, rect, sizeof *rect) != 0) {
        short count = 0;
        if (TeskSegChar(engine, env, image, rect, param, nullptr, 1, &count) != 0)
            return -1;
    }
    if (e.next >= e.layout.chars.size())
        return -1;
    Classify(s_dicts[d], e.layout, e.layout.chars[e.next++], result, SmallestInBox(e.layout));
    return 0;
}

TESK_EXPORT short WINAPI TeskExecuteOneLine(short engine, short env, const OcrImage *image, const OcrRect *rect,
                                            unsigned char *param, unsigned char *result, short maxCount, short reserved,
                                            short *status)
{
    if (status)
        *status = 0;
    int d = EnvOk(engine, env) ? EnvDict(env) : 0;
    if (!d || !ImageOk(image) || !RectInside(image, rect) || !result || maxCount < 1)
        return -1;
    Layout L;
    try {
        Analyse(image, rect, L, true);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    // At most maxCount - 1 characters: joining leaves at least one, so none are read where there is no place.
    JoinClosest(L, (size_t)maxCount - 1);
    int n = std::min((int)L.chars.size(), maxCount - 1);
    int smallest = SmallestInLine(L, n);
    for (int i = 0; i < n; i++)
        Classify(s_dicts[d], L, L.chars[i], result + (size_t)i * TESK_RESULT_SIZE, smallest);
    return (short)(n + 1);
}

TESK_EXPORT short WINAPI TeskCancelPatternDict(short engine, short env, short dict)
{
    if (!EnvOk(engine, env) || s_envs[env].dict != dict)
        return -1;
    s_envs[env].dict = 0;
    return 0;
}

TESK_EXPORT short WINAPI TeskUnloadPatternDict(short engine, short dict)
{
    if (!EngineOk(engine) || !DictOk(dict))
        return -1;
    for (Env &e : s_envs)
        if (e.used && e.dict == dict)
            e.dict = 0;
    s_dicts[dict] = Dict{};
    return 0;
}

TESK_EXPORT short WINAPI TeskCloseExecEnv(short engine, short env)
{
    if (!EnvOk(engine, env))
        return -1;
    s_envs[env] = Env{};
    return 0;
}

TESK_EXPORT short WINAPI TeskEnd(short engine)
{
    if (!EngineOk(engine))
        return -1;
    for (Env &e : s_envs)
        if (e.used && e.engine == engine)
            e = Env{};
    s_engines[engine] = false;
    return 0;
}
