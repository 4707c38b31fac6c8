// The kit's image representation and file work, linked into each of its DLLs: an image handle is the
// 32-bit value of a GDI DIB section (1-bit with its two palette entries, or 24-bit BGR), so any of the DLLs
// can use an image that another made without sharing memory.
#pragma once
#include "platform/imagekit7/ik7_api.h"
#include <string>
#include <vector>

struct IkBits {
    int width = 0, height = 0, bits = 0, stride = 0;
    int dpiX = 0, dpiY = 0;
    BYTE *data = nullptr;    // bottom-up rows
    RGBQUAD palette[2] = {}; // 1-bit images only
};

HBITMAP IkBitmap(IKIMAGE image);
// The image's pixels; false for a value that is no image of the kit.
bool IkGetBits(IKIMAGE image, IkBits *out);
// The DIB header of an image of bits 1 or 24; a 1-bit image's two colours from palette (null: black and
// white). A dpi of 0 leaves that resolution unset.
struct IkDibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};
IkDibInfo IkDibHeader(int width, int height, int bits, const RGBQUAD *palette, int dpiX, int dpiY);
// A new white-filled image (bits 1 or 24; palette for 1-bit, null = black and white); 0 when too large.
IKIMAGE IkCreate(int width, int height, int bits, const RGBQUAD *palette, int dpiX, int dpiY, IkBits *out);
inline BYTE *IkRow(const IkBits &b, int y) { return b.data + (size_t)(b.height - 1 - y) * b.stride; }
inline int IkGetBit(const BYTE *row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
inline void IkSetBit(BYTE *row, int x, int v)
{
    BYTE mask = (BYTE)(0x80 >> (x & 7));
    row[x >> 3] = v ? (BYTE)(row[x >> 3] | mask) : (BYTE)(row[x >> 3] & ~mask);
}
// The palette index of a 1-bit image nearest to the colour.
int IkNearestIndex(const IkBits &b, int red, int green, int blue);
IKIMAGE IkCopy(IKIMAGE image);

// Whole file into memory; false when missing, unreadable or beyond IK_FILE_BYTES_MAX.
bool IkReadFile(const char *file, std::vector<BYTE> *bytes);
// Writes a sibling temporary file and then replaces the file with it; on failure nothing is left behind
// and an old file stays as it was.
bool IkWriteFileSafely(const char *file, const void *bytes, size_t size);

// kindWanted 0 any, else an IK_FT_KIND value. A 1-bit BMP of reuse's size, colours aside, is read into reuse,
// which is then returned; otherwise reuse is left as it was.
IKIMAGE IkLoad(const char *file, int page, int kindWanted, IKIMAGE reuse = 0);
bool IkFileInfo(const char *file, BYTE *info);
bool IkSaveBmp(const char *file, IKIMAGE image);
bool IkSaveTiff(const char *file, IKIMAGE image, int compression, bool append);
// CCITT Group 4 coding of a 1-bit image, appended to out; and a TIFF file of such pages.
void IkEncodeG4(const IkBits &b, std::vector<BYTE> *out);
bool IkWriteG4Tiff(const char *file, const std::vector<IKIMAGE> &pages);
