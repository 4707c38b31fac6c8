// IK7EFFECT.DLL: turning an image and cutting a polygon out of it.
#include "platform/imagekit7/ik7_image.h"
#include <cmath>
#include <cstring>

#define IK_EXPORT extern "C" __declspec(dllexport)

namespace
{

// Owns a GDI region and deletes it on every return path. Copying is disabled because two owners
// would delete the same handle twice.
struct Region {
    HRGN h;
    explicit Region(HRGN r) : h(r) {}
    ~Region()
    {
        if (h)
            DeleteObject(h);
    }
    Region(const Region &) = delete;
    Region &operator=(const Region &) = delete;
};

// Copies pixel (sx, sy) of from to (dx, dy) of to; both of the same depth.
inline void CopyPixel(const IkBits &from, int sx, int sy, const IkBits &to, int dx, int dy)
{
    if (from.bits == 1)
        IkSetBit(IkRow(to, dy), dx, IkGetBit(IkRow(from, sy), sx));
    else
        memcpy(IkRow(to, dy) + dx * 3, IkRow(from, sy) + sx * 3, 3);
}

// Both forms of the fill colour are passed in: index serves 1-bit images, bgr serves 24-bit ones.
inline void FillPixel(const IkBits &to, int x, int y, int index, const BYTE *bgr)
{
    if (to.bits == 1)
        IkSetBit(IkRow(to, y), x, index);
    else
        memcpy(IkRow(to, y) + x * 3, bgr, 3);
}

} // namespace

IK_EXPORT IKIMAGE WINAPI IKRotation(IKIMAGE image, long angle, long mode, long reserved1, long reserved2, long red,
                                    long green, long blue, long reserved3, long reserved4)
{
    IkBits from, to;
    if (!IkGetBits(image, &from))
        return 0;
    // Angles are in hundredths of a degree. The remainder keeps the sign of angle, so -9000 stays
    // -9000 and becomes 27000 below.
    long turn = angle % 36000;
    if (turn < 0)
        turn += 36000;
    double radians = turn * 3.14159265358979323846 / 18000.0;
    double c = cos(radians), s = sin(radians);
    // Quarter turns are exact, so that a page turned four times comes back unchanged.
    if (turn % 9000 == 0) {
        c = turn == 0 ? 1 : turn == 18000 ? -1 : 0;
        s = turn == 9000 ? 1 : turn == 27000 ? -1 : 0;
    }
    int w = from.width, h = from.height;
    // The result is the box that encloses the turned image: 100 x 50 at 9000 gives 50 x 100.
    int nw = (int)std::lround(std::fabs(w * c) + std::fabs(h * s));
    int nh = (int)std::lround(std::fabs(w * s) + std::fabs(h * c));
    IKIMAGE result = IkCreate(nw < 1 ? 1 : nw, nh < 1 ? 1 : nh, from.bits, from.palette, from.dpiX, from.dpiY, &to);
    if (!result)
        return 0;
    // A 1-bit image can only hold its two palette colours, so the nearest one stands in for the
    // requested fill.
    int fillIndex = from.bits == 1 ? IkNearestIndex(from, red, green, blue) : 0;
    BYTE bgr[3] = {(BYTE)blue, (BYTE)green, (BYTE)red};
    // Each target pixel centre is turned back into the source (clockwise on screen, y pointing down).
    double cx = w / 2.0, cy = h / 2.0, ncx = to.width / 2.0, ncy = to.height / 2.0;
    for (int y = 0; y < to.height; y++) {
        double dy = y + 0.5 - ncy;
        for (int x = 0; x < to.width; x++) {
            double dx = x + 0.5 - ncx;
            // Going from target to source leaves no holes in the result. For 100 x 50 at 9000,
            // target (0, 0) has dx -24.5 and dy -49.5, giving source (0, 49): the bottom left
            // corner moves to the top left.
            int sx = (int)std::floor(dx * c + dy * s + cx);
            int sy = (int)std::floor(-dx * s + dy * c + cy);
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                CopyPixel(from, sx, sy, to, x, y);
            else
                FillPixel(to, x, y, fillIndex, bgr);
        }
    }
    return result;
}

IK_EXPORT long WINAPI IKSelectImage(IKIMAGE image, long mode, const POINT *points, long count, long reserved1,
                                    long reserved2, long red, long green, long blue, long reserved3, IKIMAGE *cut,
                                    IKIMAGE *rest)
{
    // Both outputs are cleared before any check, so a failed call leaves no stale handles behind.
    if (cut)
        *cut = 0;
    if (rest)
        *rest = 0;
    IkBits from, piece, left;
    if (!cut || !rest || !points || count < 3 || !IkGetBits(image, &from))
        return 0;
    Region polygon(CreatePolygonRgn(points, count, ALTERNATE));
    Region whole(CreateRectRgn(0, 0, from.width, from.height));
    // Clipping to the image keeps every pixel visited below inside from and left. A polygon wholly
    // outside the image ends here.
    if (!polygon.h || !whole.h || CombineRgn(polygon.h, polygon.h, whole.h, RGN_AND) == NULLREGION)
        return 0;
    RECT box;
    int shape = GetRgnBox(polygon.h, &box);
    if (shape == NULLREGION || shape == ERROR || box.right <= box.left || box.bottom <= box.top)
        return 0;
    IKIMAGE a =
        IkCreate(box.right - box.left, box.bottom - box.top, from.bits, from.palette, from.dpiX, from.dpiY, &piece);
    // The remainder is filled in a copy, so the caller's image keeps its pixels.
    IKIMAGE b = a ? IkCopy(image) : 0;
    if (!b || !IkGetBits(b, &left)) {
        if (a)
            DeleteObject(IkBitmap(a));
        return 0;
    }
    int fillIndex = from.bits == 1 ? IkNearestIndex(from, red, green, blue) : 0;
    BYTE bgr[3] = {(BYTE)blue, (BYTE)green, (BYTE)red};
    // A simple region is a single rectangle equal to its box, so the slow per-pixel PtInRegion
    // test can be skipped.
    bool rectangle = shape == SIMPLEREGION;
    for (int y = box.top; y < box.bottom; y++)
        for (int x = box.left; x < box.right; x++) {
            if (rectangle || PtInRegion(polygon.h, x, y)) {
                // The piece starts at the box corner: with box.left 10, source column 12 lands in
                // column 2.
                CopyPixel(from, x, y, piece, x - box.left, y - box.top);
                FillPixel(left, x, y, fillIndex, bgr);
            } else {
                FillPixel(piece, x - box.left, y - box.top, fillIndex, bgr);
            }
        }
    *cut = a;
    *rest = b;
    return 1;
}
