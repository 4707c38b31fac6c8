// The printed frame of a character box as a scanner leaves it: whole, or what remains when the scanner half
// drops the frame's colour (broken into dashes, thinner in places, a pixel or two off the box, slightly
// turned). The benchmarks and the tests draw framed boxes with it.
#pragma once
#include <cmath>
#include <random>
#include <vector>

struct BoxFrame {
    int thickness = 3;   // pixels, inwards from the box's edge
    bool broken = false; // dashes with gaps where the scanner dropped the colour
    bool uneven = false; // thinner in places, down to 1 pixel
    int dx = 0, dy = 0;  // offset from the box, pixels
    double angle = 0;    // turned around the box's centre, degrees
};

// A frame of the kind "half dropped": every fault at once, of a random thickness of 1 to 4 pixels.
inline BoxFrame RandomDroppedFrame(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> thick(1, 4), off(-2, 2);
    std::uniform_real_distribution<double> turn(-1.5, 1.5);
    BoxFrame f;
    f.thickness = thick(rng);
    f.broken = f.uneven = true;
    f.dx = off(rng);
    f.dy = off(rng);
    f.angle = turn(rng);
    return f;
}

// Calls set(x, y) for every black pixel of the frame of the box (left, top, width, height in pixels), its
// outer edge on the box's edge.
template <typename SetFn>
void DrawBoxFrame(const BoxFrame &f, int left, int top, int width, int height, std::mt19937 &rng, SetFn set)
{
    // Per side and position along it: the thickness there, 0 in a gap.
    std::vector<int> sides[4];
    for (int s = 0; s < 4; s++) {
        int length = s < 2 ? width : height;
        std::vector<int> &t = sides[s];
        t.assign(length, f.thickness);
        if (f.uneven)
            for (int at = 0, level = f.thickness; at < length; at++) {
                if (at % 8 == 0)
                    level = std::uniform_int_distribution<int>(1, f.thickness)(rng);
                t[at] = level;
            }
        if (f.broken)
            for (int at = std::uniform_int_distribution<int>(0, 8)(rng); at < length;) {
                int gap = std::uniform_int_distribution<int>(1, 6)(rng);
                for (int g = 0; g < gap && at < length; g++)
                    t[at++] = 0;
                at += std::uniform_int_distribution<int>(3, 16)(rng);
            }
    }
    double c = std::cos(f.angle * 3.14159265358979 / 180), s = std::sin(f.angle * 3.14159265358979 / 180);
    double cx = left + width / 2.0, cy = top + height / 2.0;
    int reach = f.thickness + 4 + (width + height) / 40;
    for (int y = top - reach; y < top + height + reach; y++)
        for (int x = left - reach; x < left + width + reach; x++) {
            // The pixel's place on the upright frame.
            double px = x + 0.5 - f.dx - cx, py = y + 0.5 - f.dy - cy;
            int u = (int)std::floor(c * px + s * py + cx) - left, v = (int)std::floor(-s * px + c * py + cy) - top;
            if (u < 0 || v < 0 || u >= width || v >= height)
                continue;
            if (v < sides[0][u] || height - 1 - v < sides[1][u] || u < sides[2][v] || width - 1 - u < sides[3][v])
                set(x, y);
        }
}
