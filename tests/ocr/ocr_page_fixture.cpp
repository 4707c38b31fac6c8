// Synthetic pages for the OCR tests.
#include "tests/ocr/ocr_page_fixture.h"
#include <cstring>

TestPage::TestPage(int width, int height, int dpi, int polarity)
{
    // Rows are padded to whole 32-bit words: a width of 1772 gives 1803 / 32 = 56 words, so 224
    // bytes.
    image.bytesPerRow = (short)((width + 31) / 32 * 4);
    image.width = (short)width;
    image.height = (short)height;
    image.bitsPerPixel = 1;
    image.dpi = (short)dpi;
    image.polarity = (short)polarity;
    // With polarity 0 a set bit is white, otherwise black, so either fill leaves the page and its
    // padding white.
    bytes.assign((size_t)image.bytesPerRow * height, polarity ? 0x00 : 0xFF);
    // The image borrows this buffer, so bytes must not be resized afterwards.
    image.pixels = bytes.data();
}

void TestPage::Set(int x, int y, bool black)
{
    // Pixels off the page are dropped, which lets Fill and Marks run over an edge; Get has no such
    // check.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    unsigned char &b = bytes[(size_t)y * image.bytesPerRow + x / 8];
    // The leftmost pixel is the high bit: x = 10 is bit 0x20 of byte 1.
    unsigned char bit = (unsigned char)(0x80 >> (x % 8));
    bool set = image.polarity ? black : !black;
    b = set ? (unsigned char)(b | bit) : (unsigned char)(b & ~bit);
}

bool TestPage::Get(int x, int y) const
{
    unsigned char b = bytes[(size_t)y * image.bytesPerRow + x / 8];
    bool set = (b & (0x80 >> (x % 8))) != 0;
    return image.polarity ? set : !set;
}

void TestPage::Fill(int x, int y, int w, int h, bool black)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            Set(i, j, black);
}

int MarkSize(int dpi) { return dpi == 300 ? 22 : dpi == 400 ? 29 : 13; }

void TestPage::Marks(int margin, int extra)
{
    // At 300 dpi with no extra, a mark is 22 x 23 pixels.
    int w = image.width, h = image.height, mw = MarkSize(image.dpi) + extra, mh = mw + 1;
    Fill(margin, margin, mw, mh);
    Fill(w - margin - mw, margin, mw, mh);
    Fill(margin, h - margin - mh, mw, mh);
    Fill(w - margin - mw, h - margin - mh, mw, mh);
}

int TestPage::Black() const
{
    int n = 0;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            n += Get(x, y);
    return n;
}

// Writes the low byte first; s must already reach at + 4.
static void Put32(std::string &s, size_t at, unsigned v)
{
    for (int i = 0; i < 4; i++)
        s[at + i] = (char)(v >> (8 * i));
}

std::string RawBmp(int width, int height, int bits, int colours, bool whiteFirst, int offset, int rowsWritten)
{
    long rowBytes = ((long)width * bits + 31) / 32 * 4;
    // A negative rowsWritten means as many rows as the height's magnitude.
    long rows = rowsWritten >= 0 ? rowsWritten : (height < 0 ? -height : height);
    // At least 62 bytes (14 + 40 + 8) keep the headers and palette in bounds when offset is
    // smaller.
    std::string s((size_t)offset > 62 ? offset : 62, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 10, (unsigned)offset);
    Put32(s, 14, 40);
    Put32(s, 18, (unsigned)width);
    Put32(s, 22, (unsigned)height);
    s[26] = 1;
    s[28] = (char)bits;
    Put32(s, 46, (unsigned)colours);
    unsigned char first = whiteFirst ? 255 : 0;
    memset(&s[54], first, 3);
    memset(&s[58], 255 - first, 3);
    if (rows > 0 && rowBytes > 0 && rows * rowBytes < 64 * 1024 * 1024)
        s.append((size_t)(rows * rowBytes), '\0');
    // Set last, because appending rows changes the size.
    Put32(s, 2, (unsigned)s.size());
    return s;
}
