// Builds BMP and TIFF bytes field by field (nothing binary lives in the tree) and renders kit images.
#include "tests/framework/img_fixtures.h"
#include "framework/paint/img.h"
#include "tests/support/test_files.h"
#include <windows.h>
#include <wincodec.h>
#include <cstring>

namespace
{

// Turns small character pictures into BMP, TIFF, PNG or JPEG bytes in memory, and draws a loaded
// image back into such a picture for comparison. The BMP and TIFF builders append little-endian
// fields to a string through Add16 and Add32, and PackRow supplies their 1-bit rows. Builders take
// the width from the first row, so a picture needs at least one row and rows of equal length. '#'
// is black; 'r', 'g' and 'b' count only in the colour formats.
void Add16(std::string &s, unsigned v)
{
    s += (char)(v & 255);
    s += (char)(v >> 8 & 255);
}
void Add32(std::string &s, unsigned v)
{
    Add16(s, v & 0xFFFF);
    Add16(s, v >> 16);
}

// The 14-byte file header and 40-byte info header make the 54 used in the offsets. The positive
// height means rows are stored bottom up, so callers append the last picture row first.
std::string BmpHeaders(int width, int height, int bits, int paletteBytes, int imageBytes)
{
    std::string s = "BM";
    Add32(s, 54 + paletteBytes + imageBytes);
    Add32(s, 0);
    Add32(s, 54 + paletteBytes);
    Add32(s, 40);
    Add32(s, width);
    Add32(s, height);
    Add16(s, 1);
    Add16(s, bits);
    Add32(s, 0);
    Add32(s, imageBytes);
    Add32(s, 7874); // 200 dpi
    Add32(s, 7874);
    Add32(s, bits == 1 ? 2 : 0);
    Add32(s, 0);
    return s;
}

// Packed 1-bit rows, top row first, each padded to a multiple of `align` bytes; white is `whiteBit`.
std::string PackRow(const std::string &row, int whiteBit, int align)
{
    // Rounds up to whole bytes, then to `align`: 10 pixels need 2 bytes, which stay 2 with align 1
    // and become 4 with align 4.
    std::string bytes(((row.size() + 7) / 8 + align - 1) / align * align, '\0');
    // Only set bits are written, leftmost pixel in the highest bit: "#.#" gives 0x40 when white is
    // 1 and 0xA0 when white is 0.
    for (size_t x = 0; x < row.size(); x++)
        if ((row[x] == '#') != (whiteBit == 1))
            bytes[x / 8] = (char)(bytes[x / 8] | (0x80 >> (x % 8)));
    return bytes;
}

} // namespace

std::string BmpOneBit(const Picture &p)
{
    int width = (int)p[0].size(), height = (int)p.size();
    std::string rows;
    for (int y = height - 1; y >= 0; y--)
        rows += PackRow(p[y], 1, 4);
    std::string s = BmpHeaders(width, height, 1, 8, (int)rows.size());
    // Palette entry 0 is black and 1 is white, matching the whiteBit of 1 passed to PackRow.
    Add32(s, 0x000000);
    Add32(s, 0xFFFFFF);
    return s + rows;
}

std::string BmpColour(const Picture &p)
{
    int width = (int)p[0].size(), height = (int)p.size();
    std::string rows;
    for (int y = height - 1; y >= 0; y--) {
        std::string row;
        for (char c : p[y]) {
            unsigned rgb = c == '#' ? 0 : c == 'r' ? 0xFF0000 : c == 'g' ? 0x00FF00 : c == 'b' ? 0x0000FF : 0xFFFFFF;
            // BMP stores blue first, then green and red.
            row += (char)(rgb & 255);
            row += (char)(rgb >> 8 & 255);
            row += (char)(rgb >> 16);
        }
        // Rows end on a 4-byte boundary: 3 pixels take 9 bytes and are padded to 12.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        rows += row;
    }
    return BmpHeaders(width, height, 24, 0, (int)rows.size()) + rows;
}

std::string TiffPages(const std::vector<Picture> &pages)
{
    std::string s = "II";
    Add16(s, 42);
    Add32(s, 8);
    for (size_t i = 0; i < pages.size(); i++) {
        const Picture &p = pages[i];
        std::string strip;
        for (const std::string &row : p)
            strip += PackRow(row, 0, 1);
        const int entries = 8;
        // Each page is its directory followed by its strip. The directory takes 2 + 8 * 12 + 4 =
        // 102 bytes, so the first strip starts at 8 + 102 = 110; with 2 bytes of pixels the next
        // directory is at 112. A next offset of 0 ends the chain.
        unsigned stripAt = (unsigned)s.size() + 2 + entries * 12 + 4;
        unsigned next = i + 1 < pages.size() ? stripAt + (unsigned)strip.size() : 0;
        Add16(s, entries);
        // Tags must stand in ascending order. Tag 262 with value 0 means white is zero, which is
        // why the rows are packed with whiteBit 0.
        unsigned tags[entries][2] = {
            {256, (unsigned)p[0].size()}, {257, (unsigned)p.size()},    {258, 1}, {259, 1}, {262, 0}, {273, stripAt},
            {278, (unsigned)p.size()},    {279, (unsigned)strip.size()}};
        for (auto &t : tags) {
            Add16(s, t[0]);
            Add16(s, t[0] == 258 || t[0] == 259 || t[0] == 262 ? 3 : 4); // SHORT or LONG
            Add32(s, 1);
            // A SHORT sits in the low two bytes of the value field, so a little-endian 32-bit
            // write suits both types.
            Add32(s, t[1]);
        }
        Add32(s, next);
        s += strip;
    }
    return s;
}

// Looks only in the first page's directory; -1 means the tag is absent, the header is not "II" or
// the data is too short.
long TiffTag(const std::string &tiff, int tag)
{
    // Without the unsigned char cast, bytes from 0x80 up could be sign-extended and spoil the
    // result.
    auto u16 = [&](size_t at) {
        return (unsigned)(unsigned char)tiff[at] | (unsigned)(unsigned char)tiff[at + 1] << 8;
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (tiff.size() < 8 || tiff.compare(0, 2, "II") != 0)
        return -1;
    size_t ifd = u32(4);
    if (ifd + 2 > tiff.size())
        return -1;
    for (unsigned i = 0, n = u16(ifd); i < n && ifd + 2 + i * 12 + 12 <= tiff.size(); i++) {
        size_t e = ifd + 2 + i * 12;
        if ((int)u16(e) == tag)
            return u16(e + 2) == 3 ? (long)u16(e + 8) : (long)u32(e + 8);
    }
    return -1;
}

// Returns the folder with a trailing backslash, so a file name can be appended directly.
std::string KitFolder(const char *name, std::initializer_list<const char *> dlls)
{
    std::string folder = TestFolder(name) + "\\";
    for (const char *dll : dlls)
        CopyFileA((std::string(IK7_DIR) + "\\" + dll).c_str(), (folder + dll).c_str(), FALSE);
    return folder;
}

std::string AllKit(const char *name)
{
    return KitFolder(name, {"IK7COM.DLL", "IK7FILE.DLL", "IK7PRINT.DLL", "IK7EFFECT.DLL"});
}

Picture Render(IKIMAGE image)
{
    int width, height;
    ImgSize(image, &width, &height);
    if (width < 1 || height < 1)
        return {};
    BITMAPINFO info = {};
    // The negative height puts the top row first, and 32-bit pixels need no row padding, so pixel
    // (x, y) is at y * width + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    // Starts all white, so whatever the image leaves unpainted reads as '.'.
    memset(bits, 0xFF, (size_t)width * height * 4);
    ImgDraw(dc, image, 0, 0, 0, 0);
    // GDI may batch drawing calls; they must finish before the bits are read directly.
    GdiFlush();
    Picture picture(height, std::string(width, '?'));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // The mask drops the unused fourth byte, which would otherwise upset the exact colour
            // comparisons.
            unsigned rgb = ((unsigned *)bits)[y * width + x] & 0xFFFFFF;
            picture[y][x] = rgb == 0          ? '#'
                            : rgb == 0xFFFFFF ? '.'
                            : rgb == 0xFF0000 ? 'r'
                            : rgb == 0x00FF00 ? 'g'
                            : rgb == 0x0000FF ? 'b'
                                              : '?';
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    return picture;
}

namespace
{

unsigned ColourOf(char c)
{
    return c == '#' ? 0 : c == 'r' ? 0xFF0000 : c == 'g' ? 0x00FF00 : c == 'b' ? 0x0000FF : 0xFFFFFF;
}

} // namespace

// 'p' gives a PNG, any other container letter a JPEG, whose lossy compression can shift colours.
// The result is empty if an encoding step fails.
std::string WicColour(const Picture &p, char container)
{
    UINT width = (UINT)p[0].size(), height = (UINT)p.size(), stride = (width * 3 + 3) / 4 * 4;
    std::vector<BYTE> pixels(stride * height);
    for (UINT y = 0; y < height; y++)
        for (UINT x = 0; x < width; x++) {
            unsigned rgb = ColourOf(p[y][x]);
            pixels[y * stride + x * 3] = (BYTE)rgb;
            pixels[y * stride + x * 3 + 1] = (BYTE)(rgb >> 8);
            pixels[y * stride + x * 3 + 2] = (BYTE)(rgb >> 16);
        }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory *factory = nullptr;
    IStream *stream = nullptr;
    IWICBitmapEncoder *encoder = nullptr;
    IWICBitmapFrameEncode *frame = nullptr;
    std::string bytes;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The && chain stops at the first failure, leaving later pointers null for the release loop to
    // skip.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   (void **)&factory)) &&
        SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
        SUCCEEDED(factory->CreateEncoder(container == 'p' ? GUID_ContainerFormatPng : GUID_ContainerFormatJpeg, nullptr,
                                         &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->SetSize(width, height)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
        SUCCEEDED(frame->WritePixels(height, stride, (UINT)pixels.size(), pixels.data())) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit())) {
        HGLOBAL memory;
        GetHGlobalFromStream(stream, &memory);
        STATSTG stat;
        stream->Stat(&stat, STATFLAG_NONAME);
        // Takes the length from the stream, as the memory block may be larger than the data. The
        // copy is made before the stream is released, which frees that block.
        bytes.assign((const char *)GlobalLock(memory), (size_t)stat.cbSize.QuadPart);
        GlobalUnlock(memory);
    }
    for (IUnknown *object : {(IUnknown *)frame, (IUnknown *)encoder, (IUnknown *)stream, (IUnknown *)factory})
        if (object)
            object->Release();
    CoUninitialize();
    return bytes;
}

// Accepts only the characters in `colours`, since a character's position there is its palette
// index. Each run becomes a count and an index: "##r" gives 2, 0, 1, 2.
std::string BmpRle8(const Picture &p)
{
    const char colours[] = "#.rgb";
    std::string rows;
    for (int y = (int)p.size() - 1; y >= 0; y--) {
        const std::string &row = p[y];
        for (size_t x = 0; x < row.size();) {
            size_t run = 1;
            // The count is one byte, so 300 equal pixels split into runs of 255 and 45.
            while (x + run < row.size() && row[x + run] == row[x] && run < 255)
                run++;
            rows += (char)run;
            rows += (char)(strchr(colours, row[x]) - colours);
            x += run;
        }
        // The explicit length keeps the zero bytes, at which a plain C string would end.
        rows += std::string("\0\0", 2); // end of row
    }
    rows += std::string("\0\1", 2); // end of picture
    std::string s = BmpHeaders((int)p[0].size(), (int)p.size(), 8, 5 * 4, (int)rows.size());
    // BmpHeaders wrote 0 for compression and colours used; both values fit in the low byte of
    // their fields.
    s[30] = BI_RLE8;
    s[46] = 5; // colours used
    for (char c : std::string(colours))
        Add32(s, ColourOf(c));
    return s + rows;
}
