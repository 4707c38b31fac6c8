// The recognition engine's classifier of the thousands of kanji: a character's stroke directions measured in
// zones of its normalised image (a directional-feature vector), projected by a discriminant trained on many
// drawings of every class, and read by the nearest class mean; the nearest few are then ranked again by each
// class's own spread (a quadratic discriminant along the class's main axes). Its classes are the kanji and
// every class of the general networks, so that an item of kanji and kana reads with one ranking. Plain C++
// without Windows: the engine DLL and the dictionary trainer share it.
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
constexpr int TESK_KANJI_MAX_AXES = 32; // main axes of a class's spread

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
    // The ranking again of the nearest means' first `candidates` by each class's spread around its mean: its
    // variance along its `axes` main axes and one variance for the rest (none when axes is 0). A class's
    // score is the squared distance so weighed plus the log-determinant of its spread.
    int axes = 0, candidates = 0;
    float quadTemperature = 1;          // score over which a class's likelihood falls by e
    std::vector<float> rest;            // [classes]: the variance off the main axes
    std::vector<float> variance;        // [classes][axes]: the variance along each main axis
    std::vector<float> axisScale;       // [classes][axes]: the value of one step of the axis's cells
    std::vector<signed char> axisCells; // [classes][axes][dims]: the main axes, unit vectors in steps
    std::vector<float> axisWeight;      // [classes][axes]: (1 / variance - 1 / rest) * scale^2 (computed)
    std::vector<float> logDet;          // [classes]: the spread's log-determinant (computed)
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
// block before it. A classifier with main axes is "TESKKAN2": after the shape the axes, the candidates and the
// quadratic temperature, and after the means the rest variances, the axes' variances and scales and their
// cells (a byte each). TeskKanjiParse returns the block's length, or 0 when the bytes hold no sound block of
// either kind. TeskKanjiBytes writes the first kind when the classifier has no axes.
size_t TeskKanjiParse(const unsigned char *bytes, size_t size, TeskKanji &kanji);
std::vector<unsigned char> TeskKanjiBytes(const TeskKanji &kanji);
// Whether the bytes begin a block of either kind (sound or not).
bool TeskKanjiBlock(const unsigned char *bytes, size_t size);

// Works out the tables computed from the stored ones (norms, axis weights, log-determinants).
void TeskKanjiPrepare(TeskKanji &kanji);

// Shared with the networks' dictionary code: the blocks' checksum and the weights of area averaging from n
// cells to m along one axis.
uint32_t TeskChecksum(const unsigned char *bytes, size_t size);
void TeskAxisWeights(int n, int m, std::vector<float> &weights);
