// The recognition engine's classifier of the thousands of kanji: a character's stroke directions measured in
// zones of its normalised image (a directional-feature vector), projected by a discriminant trained on many
// drawings of every class, and read by the nearest class mean. Its classes are the kanji and every class of
// the general networks, so that an item of kanji and kana reads with one ranking. Plain C++ without Windows:
// the engine DLL and the dictionary trainer share it.
#pragma once
#include "platform/tesk32/tesk_types.h"
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int TESK_KANJI_SIDE = 64; // the character is scaled into this side for its features
constexpr int TESK_KANJI_BOX = 56;  // within a box of this side, keeping its proportions
constexpr int TESK_KANJI_ZONES = 8; // zones across and down
constexpr int TESK_KANJI_DIRS = 8;  // stroke-edge directions, 45 degrees apart
constexpr int TESK_KANJI_FEATURES = TESK_KANJI_ZONES * TESK_KANJI_ZONES * TESK_KANJI_DIRS;
constexpr int TESK_KANJI_MAX_DIMS = 256;
constexpr int TESK_KANJI_MAX_CLASSES = 8192;

// How a character is fitted into the box before its features: scaled whole keeping its proportions, or
// centred on its ink's centre of mass with each axis scaled by the ink's spread along it (a hand's uneven
// proportions and off-centre strokes are evened out; a flat or tall character stays flatter or taller).
enum TeskKanjiShape { TESK_SHAPE_LINEAR = 0, TESK_SHAPE_MOMENTS = 1 };

// The classifier's tables, in the order its dictionary block holds them.
struct TeskKanji {
    int classes = 0, dims = 0;
    float temperature = 1; // squared distance over which a class's likelihood falls by e
    TeskKanjiShape shape = TESK_SHAPE_LINEAR;
    std::vector<TeskClass> codes;
    std::vector<float> center;  // [FEATURES]: the mean feature vector, taken off before projecting
    std::vector<float> project; // [dims][FEATURES]
    std::vector<float> means;   // [classes][dims]: each class's mean, projected
    std::vector<float> norms;   // [classes]: squared lengths of the means (computed, not stored)
};

// The feature vector of a black-and-white character (w x h cells, 1 = black, cut to its black), fitted by shape.
void TeskKanjiFeatures(const unsigned char *cells, int w, int h, float *features, TeskKanjiShape shape);

// The n best classes (indices into codes) whose type bits meet mask, best first, with their likelihoods among
// those n (summing to 1): how many were found (fewer than n when fewer classes are allowed).
int TeskKanjiRank(const TeskKanji &kanji, unsigned long mask, const float *features, int n, int *best,
                  float *likelihood);

// Whether any class meets mask.
bool TeskKanjiKnows(const TeskKanji &kanji, unsigned long mask);

// The block of the dictionary file: "TESKKAN1", the class count, the feature count, the dimensions, the
// temperature, the shape (a word that older blocks hold as 0: linear), the classes, the tables and a checksum of the
// block before it. TeskKanjiParse returns the block's length, or 0 when the bytes hold no sound block of this kind.
size_t TeskKanjiParse(const unsigned char *bytes, size_t size, TeskKanji &kanji);
std::vector<unsigned char> TeskKanjiBytes(const TeskKanji &kanji);
// Whether the bytes begin a block of this kind (sound or not).
bool TeskKanjiBlock(const unsigned char *bytes, size_t size);

// Shared with the networks' dictionary code: the blocks' checksum and the weights of area averaging from n
// cells to m along one axis.
uint32_t TeskChecksum(const unsigned char *bytes, size_t size);
void TeskAxisWeights(int n, int m, std::vector<float> &weights);
