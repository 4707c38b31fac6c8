// The normalised input of a training sample, drawn with a random style or plainly: the trainer draws its
// samples with it and the validation scorer reads its digits with it, as the engine sees a character.
#pragma once
#include "platform/tesk32/tesk_net.h"
#include "tools/ocrdic/digit_render.h"
#include <cstring>
#include <random>
#include <vector>

// Ragged edges: black cells next to white ones turn white, and white ones next to black turn black, each
// with the chance p. (Loose specks are not drawn: the engine drops them before it reads a character.)
inline void Roughen(std::vector<unsigned char> &cells, int side, double p, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<unsigned char> src = cells;
    for (int y = 1; y < side - 1; y++)
        for (int x = 1; x < side - 1; x++) {
            size_t at = (size_t)y * side + x;
            int black = src[at - 1] + src[at + 1] + src[at - side] + src[at + side];
            if ((src[at] ? black < 4 : black > 0) && u(rng) < p)
                cells[at] = !src[at];
        }
}

// The normalised input of a sample drawn with a random style (or the plain style when rng is null), cut to
// its black (zeros when it has none). gside is the grey source's side; rough adds ragged edges.
inline void MakeInput(const float *grey, std::mt19937 *rng, float *input, int gside = 28, bool rough = false,
                      double strength = 1)
{
    DigitStyle style;
    int morph = rng ? RandomStyle(*rng, style, strength) : 0;
    std::vector<unsigned char> cells, cut;
    int side, w, h;
    DrawDigit(grey, style, cells, side, gside);
    if (morph)
        Morph(cells, side, morph);
    if (rough && rng)
        Roughen(cells, side, std::uniform_real_distribution<double>(0, 0.15)(*rng), *rng);
    if (!CropToBlack(cells, side, side, cut, w, h)) {
        DrawDigit(grey, DigitStyle(), cells, side, gside);
        if (!CropToBlack(cells, side, side, cut, w, h)) {
            memset(input, 0, sizeof(float) * TESK_INPUTS);
            return;
        }
    }
    TeskNormalize(cut.data(), w, h, input);
}
