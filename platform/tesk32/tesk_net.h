// The recognition engine's classifier: a character image normalised to 28 x 28 grey cells and a small
// convolutional network (two 5 x 5 convolutions with pooling, one hidden layer) that scores every class of
// the pattern dictionary. Plain C++ without Windows: the engine DLL and the program that trains the
// dictionary share it, so that both see a character the same way.
#pragma once
#include "platform/tesk32/tesk_kanji.h"
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int TESK_SIDE = 28; // the normalised image is TESK_SIDE x TESK_SIDE
constexpr int TESK_INPUTS = TESK_SIDE * TESK_SIDE;
constexpr int TESK_BOX = 20;                    // the character is scaled into a box of this side
constexpr int TESK_K = 5;                       // convolution kernel side
constexpr int TESK_S1 = TESK_SIDE - TESK_K + 1; // 24: first convolution's output side
constexpr int TESK_P1 = TESK_S1 / 2;            // 12: after pooling
constexpr int TESK_S2 = TESK_P1 - TESK_K + 1;   // 8
constexpr int TESK_P2 = TESK_S2 / 2;            // 4
// A network's shape: the feature maps of the two convolutions and the hidden cells. Blocks of the first
// format hold the plain shape; the others name theirs, up to the largest.
constexpr int TESK_C1 = 16, TESK_C2 = 32, TESK_HIDDEN = 128;
constexpr int TESK_MAX_C1 = 32, TESK_MAX_C2 = 64, TESK_MAX_HIDDEN = 256;
constexpr int TESK_MAX_FLAT = TESK_MAX_C2 * TESK_P2 * TESK_P2;
constexpr int TESK_MAX_CLASSES = 256;

// The network's shape and weights, in the order the dictionary file holds them.
struct TeskNet {
    int classes = 0;
    int c1 = TESK_C1, c2 = TESK_C2, hidden = TESK_HIDDEN;
    std::vector<TeskClass> codes;
    std::vector<float> w1, b1; // [c1][K*K], [c1]
    std::vector<float> w2, b2; // [c2][c1][K*K], [c2]
    std::vector<float> w3, b3; // [hidden][Flat()], [hidden]
    std::vector<float> w4, b4; // [classes][hidden], [classes]
    int Flat() const { return c2 * TESK_P2 * TESK_P2; }
};

// Sizes the weight tables for a number of classes and a shape (zero-filled); false, leaving net as it was,
// for a shape beyond the largest.
bool TeskNetShape(TeskNet &net, int classes, int c1 = TESK_C1, int c2 = TESK_C2, int hidden = TESK_HIDDEN);
// Every weight table in file order, for reading, writing and training alike.
std::vector<std::vector<float> *> TeskNetTables(TeskNet &net);

// A group of networks trained apart on the same classes, whose scores are averaged (the first two for every
// character, all of them for a doubtful one); index maps each of its classes to the dictionary's class of
// the same code.
struct TeskGroup {
    std::vector<TeskNet> nets;
    std::vector<int> index;
};

// The dictionary: its classes are those of the general group, the one with the most classes. The other
// groups are specialists (the handwritten digits; the digits, signs, letters and katakana): the narrowest
// group that knows every class an item allows reads its characters, and within the classes they know the
// narrower ones decide, the wider ones deciding how likely their classes are together.
struct TeskDict {
    std::vector<TeskGroup> groups;
    int general = -1;
    TeskKanji kanji; // the kanji classifier's block, when the file has one (no classes otherwise)
    const TeskNet &Net() const { return groups[general].nets[0]; }
};

// The dictionary file: blocks joined one after the other (a kanji classifier's block among them, at most one),
// each network's of "TESKDIC2", the class count, the network's
// shape (c1, c2, hidden), the classes, the weights, and a checksum of the block before it (a block of
// "TESKDIC1" has no shape: the plain one); consecutive blocks of the same classes form a group. An end mark
// closes the file: "TESKEND1", the number of blocks and a checksum of every byte before it, so that a file
// cut between two blocks is known. Parsing refuses anything else (no end mark, wrong size, shape, count or
// checksum, two largest groups, a specialist class that the general group lacks): true when dict was filled.
bool TeskDictParse(const unsigned char *bytes, size_t size, TeskDict &dict);
// One network's block.
std::vector<unsigned char> TeskDictBytes(TeskNet &net);
// Joined blocks closed by the end mark: the dictionary file; empty when the blocks are not sound.
std::vector<unsigned char> TeskDictSeal(const std::vector<unsigned char> &blocks);
// A dictionary file with its kanji classifier's block replaced by kanjiBlock (appended last when it has none),
// its networks as they were; empty when either is not sound.
std::vector<unsigned char> TeskDictWithKanji(const unsigned char *dict, size_t size,
                                             const std::vector<unsigned char> &kanjiBlock);

// Scales a black-and-white character (w x h cells, 1 = black, cut to its black) into the 20-cell box
// by area averaging, keeping its proportions, and places it in out (TESK_INPUTS cells, 0..1) with its
// centre of mass at the centre.
void TeskNormalize(const unsigned char *cells, int w, int h, float *out);

// Activations of one forward pass, kept for training.
struct TeskActivations {
    float in[TESK_INPUTS];
    float c1[TESK_MAX_C1 * TESK_S1 * TESK_S1];
    float p1[TESK_MAX_C1 * TESK_P1 * TESK_P1];
    int a1[TESK_MAX_C1 * TESK_P1 * TESK_P1]; // which cell of the pool won
    float c2[TESK_MAX_C2 * TESK_S2 * TESK_S2];
    float p2[TESK_MAX_FLAT];
    int a2[TESK_MAX_FLAT];
    float h[TESK_MAX_HIDDEN];
    float out[TESK_MAX_CLASSES];
};

// Scores of every class for the normalised image in act.in (act.out, before softmax).
void TeskForward(const TeskNet &net, TeskActivations &act);
// Probabilities of the dictionary's classes for the normalised image in act.in, among the classes whose
// type bits meet mask (0: every class); the others get 0.
void TeskScore(const TeskDict &dict, unsigned long mask, TeskActivations &act, float *probabilities);
