// TIFF files of 1-bit pages in CCITT Group 4 (T.6) coding, which WIC here cannot write: each row is coded
// against the row above it (pass, vertical and horizontal modes, the T.4 run-length code tables).
#include "platform/imagekit7/ik7_image.h"
#include "common/sys_limits.h"
#include <cstring>

namespace
{

// Codes as bit texts; index = run length for the terminating codes, run / 64 - 1 for the make-up codes.
const char *const kWhiteTerm[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
const char *const kBlackTerm[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",         "0010",
    "00011",        "000101",       "000100",       "0000100",      "0000101",      "0000111",      "00000100",
    "00000111",     "000011000",    "0000010111",   "0000011000",   "0000001000",   "00001100111",  "00001101000",
    "00001101100",  "00000110111",  "00000101000",  "00000010111",  "00000011000",  "000011001010", "000011001011",
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111", "000001100100",
    "000001100101", "000001010010", "000001010011", "000000100100", "000000110111", "000000111000", "000000100111",
    "000000101000", "000001011000", "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111"};
const char *const kWhiteMakeUp[27] = {"11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",
                                      "01100100",  "01100101",  "01101000",  "01100111",  "011001100", "011001101",
                                      "011010010", "011010011", "011010100", "011010101", "011010110", "011010111",
                                      "011011000", "011011001", "011011010", "011011011", "010011000", "010011001",
                                      "010011010", "011000",    "010011011"};
const char *const kBlackMakeUp[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",  "000000110100",
    "000000110101",  "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101"};
// Make-up codes from 1792 to 2560, the same for both colours.
const char *const kLongMakeUp[13] = {"00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
                                     "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
                                     "000000011101", "000000011110", "000000011111"};
// Vertical modes by a1 - b1 from -3 to 3.
const char *const kVertical[7] = {"0000010", "000010", "010", "1", "011", "000011", "0000011"};

// Appends bits to a byte vector, highest bit first. A zero byte is added only when its first bit
// is due, so the unused tail of the last byte is already zero. One writer must serve a whole page,
// because rows follow each other without byte alignment.
class BitWriter
{
  public:
    explicit BitWriter(std::vector<BYTE> *out) : out_(out) {}
    void Put(const char *bits)
    {
        for (; *bits; bits++) {
            if (used_ == 0)
                out_->push_back(0);
            // With used_ at 2 the mask is 0x80 >> 2 = 0x20, the third bit from the top.
            if (*bits == '1')
                out_->back() = (BYTE)(out_->back() | (0x80 >> used_));
            used_ = (used_ + 1) & 7;
        }
    }
    // Writes a run as make-up codes for the multiples of 64 and one terminating code for the rest.
    // A black run of 200 becomes the make-up code for 192 (index 2) and the terminating code for
    // 8.
    void Run(int length, bool black)
    {
        // Up to 2623 one make-up code is enough, as 2560 + 63 = 2623; longer runs shed 2560 at a
        // time until they fit.
        while (length >= 2624) {
            Put(kLongMakeUp[12]);
            length -= 2560;
        }
        if (length >= 64) {
            int makeUp = length / 64 * 64;
            const char *const *table = black ? kBlackMakeUp : kWhiteMakeUp;
            Put(makeUp >= 1792 ? kLongMakeUp[(makeUp - 1792) / 64] : table[makeUp / 64 - 1]);
            length -= makeUp;
        }
        // The terminating code is due even for a remainder of 0: a run of 128 is a make-up code
        // followed by the code for 0.
        Put((black ? kBlackTerm : kWhiteTerm)[length]);
    }

  private:
    std::vector<BYTE> *out_;
    int used_ = 0;
};

// The first position from `from` on whose pixel is not `black`; width when none.
int NextChange(const std::vector<char> &row, int from, bool black)
{
    int width = (int)row.size();
    while (from < width && (row[from] != 0) == black)
        from++;
    return from;
}

// Codes one row as its differences from the row above. a0 is the position coded so far, a1 the
// next change on this row, b1 and b2 the next two changes on the reference row. Each turn picks
// one mode, moves a0 right and looks for the changes again. Both rows must have the same width,
// which also stands for "no further change".
void CodeRow(BitWriter &w, const std::vector<char> &cur, const std::vector<char> &ref)
{
    int width = (int)cur.size();
    int a0 = 0;
    bool black = false; // colour at a0; the imaginary pixel before the row is white
    int a1 = NextChange(cur, 0, false);
    int b1 = NextChange(ref, 0, false);
    for (;;) {
        int b2 = b1 < width ? NextChange(ref, b1, ref[b1] != 0) : width;
        // The reference run from b1 to b2 ends before this row changes, so it is skipped and the
        // colour stays. When b2 equals a1 this is no pass.
        if (b2 < a1) {
            w.Put("0001"); // pass
            a0 = b2;
        } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
            // With a1 = 10 and b1 = 12 the difference is -2, index 1. A blank row under a blank
            // row has both at width and costs the single bit "1".
            w.Put(kVertical[a1 - b1 + 3]);
            a0 = a1;
            black = !black;
        } else {
            // Horizontal mode codes two runs at once, so the colour at a0 is the same afterwards.
            // On a white reference row, white up to 5 and black up to 9 gives "001", white 5 and
            // black 4.
            int a2 = a1 < width ? NextChange(cur, a1, !black) : width;
            w.Put("001"); // horizontal
            w.Run(a1 - a0, black);
            w.Run(a2 - a1, !black);
            a0 = a2;
        }
        if (a0 >= width)
            break;
        a1 = NextChange(cur, a0, black);
        // b1: the first change on the reference row after a0 to the colour opposite to a0's.
        b1 = NextChange(ref, a0, !black);
        b1 = b1 < width ? NextChange(ref, b1, black) : width;
    }
}

void Add16(std::vector<BYTE> &f, unsigned v)
{
    f.push_back((BYTE)v);
    f.push_back((BYTE)(v >> 8));
}
void Add32(std::vector<BYTE> &f, unsigned v)
{
    Add16(f, v & 0xFFFF);
    Add16(f, v >> 16);
}

} // namespace

// Appends one page's Group 4 data to out, top row first. The image must be 1-bit, since both
// palette entries decide which index is coded as black.
void IkEncodeG4(const IkBits &b, std::vector<BYTE> *out)
{
    // The darker entry by colour sum is black; equal sums choose index 0.
    int blackIndex = b.palette[0].rgbGreen + b.palette[0].rgbRed + b.palette[0].rgbBlue <=
                             b.palette[1].rgbGreen + b.palette[1].rgbRed + b.palette[1].rgbBlue
                         ? 0
                         : 1;
    BitWriter w(out);
    // The first row is coded against an imaginary all-white row.
    std::vector<char> ref(b.width, 0), cur(b.width);
    for (int y = 0; y < b.height; y++) {
        const BYTE *row = IkRow(b, y);
        for (int x = 0; x < b.width; x++)
            cur[x] = IkGetBit(row, x) == blackIndex;
        CodeRow(w, cur, ref);
        // The row just coded becomes the reference; the old one is overwritten on the next turn.
        ref.swap(cur);
    }
    w.Put("000000000001000000000001"); // end of facsimile block
}

// Builds the whole file in memory, each page as strip, resolution values and directory, and writes
// it only at the end. A page that is not 1-bit or a result that is too large returns false before
// the target file is touched.
bool IkWriteG4Tiff(const char *file, const std::vector<IKIMAGE> &pages)
{
    std::vector<BYTE> f = {'I', 'I', 42, 0, 0, 0, 0, 0};
    size_t linkAt = 4; // where the offset of the next directory goes
    for (IKIMAGE page : pages) {
        IkBits b;
        if (!IkGetBits(page, &b) || b.bits != 1)
            return false;
        size_t stripAt = f.size();
        IkEncodeG4(b, &f);
        // Taken before the padding byte, which is no part of the strip.
        size_t stripSize = f.size() - stripAt;
        if (f.size() & 1)
            f.push_back(0); // directories start on a word boundary
        size_t resolutionAt = f.size();
        unsigned dpiX = b.dpiX > 0 ? b.dpiX : 200, dpiY = b.dpiY > 0 ? b.dpiY : 200;
        // Two rationals of 8 bytes each, so the vertical one stands at resolutionAt + 8.
        Add32(f, dpiX);
        Add32(f, 1);
        Add32(f, dpiY);
        Add32(f, 1);
        size_t directoryAt = f.size();
        unsigned link = (unsigned)directoryAt;
        // Patches the header for the first page and the previous directory's link for later ones.
        // linkAt is an offset, not a pointer, because f may move as it grows.
        memcpy(&f[linkAt], &link, 4);
        // TIFF wants the entries in ascending tag order, so a new one must be put in its place.
        // The page is a single strip, hence the rows per strip equal the height.
        const unsigned tags[][3] = {// tag, type (3 short, 4 long, 5 rational), value
                                    {254, 4, 2},
                                    {256, 4, (unsigned)b.width},
                                    {257, 4, (unsigned)b.height},
                                    {258, 3, 1},
                                    {259, 3, 4},
                                    {262, 3, 0},
                                    {273, 4, (unsigned)stripAt},
                                    {277, 3, 1},
                                    {278, 4, (unsigned)b.height},
                                    {279, 4, (unsigned)stripSize},
                                    {282, 5, (unsigned)resolutionAt},
                                    {283, 5, (unsigned)resolutionAt + 8},
                                    {293, 4, 0},
                                    {296, 3, 2}};
        int count = (int)(sizeof tags / sizeof tags[0]);
        Add16(f, count);
        for (auto &t : tags) {
            Add16(f, t[0]);
            Add16(f, t[1]);
            Add32(f, 1);
            // A short fills the first two bytes of the four-byte value field; the zero after it
            // keeps the entry at 12 bytes.
            if (t[1] == 3) {
                Add16(f, t[2]);
                Add16(f, 0);
            } else {
                Add32(f, t[2]);
            }
        }
        // This zero ends the directory chain unless a further page overwrites it with its own
        // offset.
        linkAt = f.size();
        Add32(f, 0);
        if (f.size() > (size_t)IK_FILE_BYTES_MAX)
            return false;
    }
    return IkWriteFileSafely(file, f.data(), f.size());
}
