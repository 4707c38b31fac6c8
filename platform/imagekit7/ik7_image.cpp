// Images of the kit as GDI DIB sections; BMP files read and written here (every header value checked
// against the file's size), TIFF, PNG, JPEG and GIF through WIC. Owns no global state.
// A page-sized block of fresh memory costs more to touch than the work done in it, so BMP headers are read
// alone, 1-bit pixels go straight between the file and the image, and writes go through a small buffer.
#include <initguid.h>
#include "platform/imagekit7/ik7_image.h"
#include "common/sys_limits.h"
#include <wincodec.h>
#include <objbase.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace
{

// One COM reference released on scope exit.
template <class T> struct Ref {
    T *p = nullptr;
    Ref() = default;
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    ~Ref()
    {
        if (p)
            p->Release();
    }
    T **out() { return &p; }
    T *operator->() const { return p; }
};

// COM for this call; the caller's own apartment is left as it was.
struct ComScope {
    HRESULT hr;
    ComScope() { hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope()
    {
        if (SUCCEEDED(hr))
            CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;
};

struct MemDC {
    HDC dc;
    MemDC() { dc = CreateCompatibleDC(nullptr); }
    ~MemDC()
    {
        if (dc)
            DeleteDC(dc);
    }
    MemDC(const MemDC &) = delete;
    MemDC &operator=(const MemDC &) = delete;
};

struct FileHandle {
    HANDLE h;
    explicit FileHandle(HANDLE handle) : h(handle) {}
    ~FileHandle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
};

int DpiFromMeters(LONG perMeter) { return perMeter > 0 ? (int)(perMeter * 254 / 10000.0 + 0.5) : 0; }
LONG MetersFromDpi(int dpi) { return dpi > 0 ? (LONG)(dpi * 10000.0 / 254 + 0.5) : 0; }
DWORD U32(const BYTE *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }
WORD U16(const BYTE *p) { return (WORD)(p[0] | (p[1] << 8)); }
void Put32(BYTE *p, DWORD v) { memcpy(p, &v, 4); }
void Put16(BYTE *p, WORD v) { memcpy(p, &v, 2); }

bool SizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= IK_IMAGE_SIDE_MAX && height <= IK_IMAGE_SIDE_MAX &&
           width * height <= IK_IMAGE_PIXELS_MAX;
}

bool CreateFactory(IWICImagingFactory **factory)
{
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      (void **)factory));
}

bool OpenDecoder(IWICImagingFactory *factory, std::vector<BYTE> &bytes, IWICStream **stream,
                 IWICBitmapDecoder **decoder)
{
    if (FAILED(factory->CreateStream(stream)) ||
        FAILED((*stream)->InitializeFromMemory(bytes.data(), (DWORD)bytes.size())))
        return false;
    return SUCCEEDED(factory->CreateDecoderFromStream(*stream, nullptr, WICDecodeMetadataCacheOnDemand, decoder));
}

int KindOfContainer(const GUID &format)
{
    if (format == GUID_ContainerFormatBmp)
        return 1;
    if (format == GUID_ContainerFormatTiff)
        return 2;
    if (format == GUID_ContainerFormatPng)
        return 3;
    if (format == GUID_ContainerFormatJpeg)
        return 4;
    if (format == GUID_ContainerFormatGif)
        return 5;
    return 9;
}

// BMP headers, checked against the file: fills the fields and returns true only for a file whose pixel
// rows all lie inside it. *plain is false for compressed BMPs, which are left to WIC.
struct BmpHeader {
    int width, height, bits, colours;
    bool bottomUp, plain;
    size_t paletteAt, paletteEntrySize, pixelsAt;
    int dpiX, dpiY;
};

// f holds the first have bytes of a file of fileSize bytes: the headers and palette must lie in them.
bool ParseBmp(const BYTE *f, size_t have, unsigned long long fileSize, BmpHeader *h)
{
    if (have < 26 || f[0] != 'B' || f[1] != 'M')
        return false;
    DWORD headerSize = U32(&f[14]);
    long long width, height;
    int planes;
    DWORD compression = 0, used = 0;
    h->dpiX = h->dpiY = 0;
    if (headerSize == 12) {
        width = U16(&f[18]);
        height = (short)U16(&f[20]);
        planes = U16(&f[22]);
        h->bits = U16(&f[24]);
        h->paletteEntrySize = 3;
    } else if (headerSize >= 40 && have >= 14 + (size_t)40) {
        width = (LONG)U32(&f[18]);
        height = (LONG)U32(&f[22]);
        planes = U16(&f[26]);
        h->bits = U16(&f[28]);
        compression = U32(&f[30]);
        h->dpiX = DpiFromMeters((LONG)U32(&f[38]));
        h->dpiY = DpiFromMeters((LONG)U32(&f[42]));
        used = U32(&f[46]);
        h->paletteEntrySize = 4;
    } else {
        return false;
    }
    h->bottomUp = height > 0;
    if (height < 0)
        height = -height;
    if (planes != 1 || !SizeAllowed(width, height))
        return false;
    h->width = (int)width;
    h->height = (int)height;
    h->plain = compression == BI_RGB;
    if (!h->plain)
        return compression == BI_RLE8 || compression == BI_RLE4 || compression == BI_BITFIELDS;
    if (h->bits != 1 && h->bits != 4 && h->bits != 8 && h->bits != 24 && h->bits != 32)
        return false;
    int maxColours = h->bits <= 8 ? 1 << h->bits : 0;
    if (used > (DWORD)maxColours)
        return false;
    h->colours = used ? (int)used : maxColours;
    h->paletteAt = 14 + (size_t)headerSize;
    h->pixelsAt = U32(&f[10]);
    unsigned long long stride = ((unsigned long long)h->width * h->bits + 31) / 32 * 4;
    return h->paletteAt + h->paletteEntrySize * h->colours <= have && h->pixelsAt <= fileSize &&
           stride * h->height <= fileSize - h->pixelsAt;
}

bool ParseBmp(const std::vector<BYTE> &f, BmpHeader *h) { return ParseBmp(f.data(), f.size(), f.size(), h); }

RGBQUAD PaletteEntry(const BYTE *f, const BmpHeader &h, int index)
{
    RGBQUAD q = {};
    if (index < h.colours) {
        const BYTE *p = &f[h.paletteAt + h.paletteEntrySize * index];
        q.rgbBlue = p[0];
        q.rgbGreen = p[1];
        q.rgbRed = p[2];
    }
    return q;
}

IKIMAGE LoadPlainBmp(const std::vector<BYTE> &f, const BmpHeader &h)
{
    RGBQUAD palette[2] = {PaletteEntry(f.data(), h, 0), PaletteEntry(f.data(), h, 1)};
    IkBits out;
    IKIMAGE image = IkCreate(h.width, h.height, h.bits == 1 ? 1 : 24, palette, h.dpiX, h.dpiY, &out);
    if (!image)
        return 0;
    size_t stride = ((size_t)h.width * h.bits + 31) / 32 * 4;
    for (int y = 0; y < h.height; y++) {
        const BYTE *src = &f[h.pixelsAt + stride * (h.bottomUp ? h.height - 1 - y : y)];
        BYTE *dst = IkRow(out, y);
        if (h.bits == 1) {
            memcpy(dst, src, (h.width + 7) / 8);
            continue;
        }
        for (int x = 0; x < h.width; x++, dst += 3) {
            if (h.bits >= 24) {
                memcpy(dst, src + (size_t)x * (h.bits / 8), 3);
                continue;
            }
            int index = h.bits == 8 ? src[x] : (src[x / 2] >> (x % 2 ? 0 : 4)) & 15;
            RGBQUAD q = PaletteEntry(f.data(), h, index);
            dst[0] = q.rgbBlue;
            dst[1] = q.rgbGreen;
            dst[2] = q.rgbRed;
        }
    }
    return image;
}

// The headers' share of a BMP read first: the headers and a palette of 256 colours, with room to spare.
constexpr size_t BMP_HEAD_BYTES = 2048;

// The file opened, its size and its first bytes (up to BMP_HEAD_BYTES); the handle stays after them.
bool ReadHead(const char *file, FileHandle &f, unsigned long long *size, std::vector<BYTE> *head)
{
    if (!file || !*file)
        return false;
    f.h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER length;
    if (f.h == INVALID_HANDLE_VALUE || !GetFileSizeEx(f.h, &length) || length.QuadPart > IK_FILE_BYTES_MAX)
        return false;
    *size = (unsigned long long)length.QuadPart;
    head->resize((size_t)std::min<unsigned long long>(*size, BMP_HEAD_BYTES));
    DWORD read = 0;
    return head->empty() || (ReadFile(f.h, head->data(), (DWORD)head->size(), &read, nullptr) && read == head->size());
}

// The whole file of ReadHead: its first bytes and the rest read on.
bool ReadRest(HANDLE f, unsigned long long size, const std::vector<BYTE> &head, std::vector<BYTE> *bytes)
{
    *bytes = head;
    bytes->resize((size_t)size);
    DWORD want = (DWORD)(size - head.size()), read = 0;
    return want == 0 || (ReadFile(f, bytes->data() + head.size(), want, &read, nullptr) && read == want);
}

// The image handed back for the next page, when it has the page's shape: its colours set to the page's.
bool Refill(IKIMAGE image, const BmpHeader &h, const RGBQUAD *palette, IkBits *out)
{
    if (!image || !IkGetBits(image, out) || out->bits != 1 || out->width != h.width || out->height != h.height ||
        out->dpiX != h.dpiX || out->dpiY != h.dpiY)
        return false;
    if (memcmp(out->palette, palette, 2 * sizeof *palette) == 0)
        return true;
    MemDC mem;
    HGDIOBJ old = SelectObject(mem.dc, IkBitmap(image));
    UINT set = SetDIBColorTable(mem.dc, 0, 2, palette);
    SelectObject(mem.dc, old);
    memcpy(out->palette, palette, 2 * sizeof *palette);
    return set == 2;
}

// A plain 1-bit BMP read from the open file straight into the image's rows (the reused one when it fits).
IKIMAGE LoadOneBitBmp(HANDLE f, const std::vector<BYTE> &head, const BmpHeader &h, IKIMAGE reuse)
{
    RGBQUAD palette[2] = {PaletteEntry(head.data(), h, 0), PaletteEntry(head.data(), h, 1)};
    IkBits out;
    IKIMAGE image =
        Refill(reuse, h, palette, &out) ? reuse : IkCreate(h.width, h.height, 1, palette, h.dpiX, h.dpiY, &out);
    if (!image)
        return 0;
    size_t stride = (size_t)out.stride, used = ((size_t)h.width + 7) / 8;
    DWORD want = (DWORD)(stride * h.height), read = 0;
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)h.pixelsAt;
    if (!SetFilePointerEx(f, at, nullptr, FILE_BEGIN) || !ReadFile(f, out.data, want, &read, nullptr) || read != want) {
        if (image != reuse)
            DeleteObject(IkBitmap(image));
        return 0;
    }
    // The image keeps bottom-up rows as most files do; a top-down file's rows are turned over.
    if (!h.bottomUp) {
        std::vector<BYTE> row(stride);
        for (int y = 0; y < h.height / 2; y++) {
            BYTE *a = out.data + stride * y, *b = out.data + stride * (h.height - 1 - y);
            memcpy(row.data(), a, stride);
            memcpy(a, b, stride);
            memcpy(b, row.data(), stride);
        }
    }
    // The bytes past the width white, as a new image has them.
    BYTE white = IkNearestIndex(out, 255, 255, 255) ? 0xFF : 0;
    if (used < stride)
        for (int y = 0; y < h.height; y++)
            memset(out.data + stride * y + used, white, stride - used);
    return image;
}

// One frame into a new image: 1-bit frames stay 1-bit with their palette, all others become 24-bit.
IKIMAGE LoadFrame(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame)
{
    UINT width = 0, height = 0;
    double dpiX = 0, dpiY = 0;
    WICPixelFormatGUID format;
    if (FAILED(frame->GetSize(&width, &height)) || !SizeAllowed(width, height) ||
        FAILED(frame->GetPixelFormat(&format)))
        return 0;
    frame->GetResolution(&dpiX, &dpiY);
    bool oneBit = format == GUID_WICPixelFormatBlackWhite || format == GUID_WICPixelFormat1bppIndexed;
    RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (format == GUID_WICPixelFormat1bppIndexed) {
        Ref<IWICPalette> wicPalette;
        WICColor colours[2];
        UINT count = 0;
        if (FAILED(factory->CreatePalette(wicPalette.out())) || FAILED(frame->CopyPalette(wicPalette.p)) ||
            FAILED(wicPalette->GetColors(2, colours, &count)))
            return 0;
        for (UINT i = 0; i < count; i++)
            palette[i] = {(BYTE)colours[i], (BYTE)(colours[i] >> 8), (BYTE)(colours[i] >> 16), 0};
    }
    Ref<IWICFormatConverter> converter;
    IWICBitmapSource *source = frame;
    if (!oneBit) {
        if (FAILED(factory->CreateFormatConverter(converter.out())) ||
            FAILED(converter->Initialize(frame, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                         WICBitmapPaletteTypeCustom)))
            return 0;
        source = converter.p;
    }
    IkBits out;
    IKIMAGE image = IkCreate(width, height, oneBit ? 1 : 24, palette, (int)(dpiX + 0.5), (int)(dpiY + 0.5), &out);
    if (!image)
        return 0;
    // WIC delivers top-down rows; the image keeps them bottom-up.
    std::vector<BYTE> rows((size_t)out.stride * height);
    if (FAILED(source->CopyPixels(nullptr, out.stride, (UINT)rows.size(), rows.data()))) {
        DeleteObject(IkBitmap(image));
        return 0;
    }
    for (UINT y = 0; y < height; y++)
        memcpy(IkRow(out, y), &rows[(size_t)y * out.stride], out.stride);
    return image;
}

// The pages of a TIFF as its chain of directories gives them: each directory must lie whole inside the file
// and be one not met before, so a chain that loops back or runs past the end stops there and only its
// distinct pages count. 0 for a file without a TIFF header or without one sound directory.
int TiffChainPages(const std::vector<BYTE> &f)
{
    if (f.size() < 8 || !((f[0] == 'I' && f[1] == 'I') || (f[0] == 'M' && f[1] == 'M')))
        return 0;
    bool little = f[0] == 'I';
    auto u16 = [&](size_t at) { return little ? U16(&f[at]) : (WORD)(f[at] << 8 | f[at + 1]); };
    auto u32 = [&](size_t at) { return little ? U32(&f[at]) : (DWORD)u16(at) << 16 | u16(at + 2); };
    if (u16(2) != 42)
        return 0;
    std::set<DWORD> seen;
    DWORD at = u32(4);
    while (at != 0 && (int)seen.size() < IK_TIFF_PAGES_MAX) {
        if (at < 8 || (size_t)at + 2 > f.size())
            break;
        size_t end = (size_t)at + 2 + (size_t)u16(at) * 12 + 4;
        if (end > f.size() || !seen.insert(at).second)
            break;
        at = u32(end - 4);
    }
    return (int)seen.size();
}

// The decoder of an image file in memory, with its kind and its page count (TIFF pages by their chain).
struct WicFile {
    Ref<IWICImagingFactory> factory;
    Ref<IWICStream> stream;
    Ref<IWICBitmapDecoder> decoder;
    int kind = 0, pages = 0;
};

bool OpenWic(std::vector<BYTE> &bytes, WicFile *w)
{
    GUID container;
    UINT frames = 0;
    if (!CreateFactory(w->factory.out()) || !OpenDecoder(w->factory.p, bytes, w->stream.out(), w->decoder.out()) ||
        FAILED(w->decoder->GetContainerFormat(&container)) || FAILED(w->decoder->GetFrameCount(&frames)))
        return false;
    w->kind = KindOfContainer(container);
    w->pages = w->kind == 2 ? std::min((int)frames, TiffChainPages(bytes)) : (int)std::min(frames, 32767u);
    return w->pages > 0;
}

IKIMAGE LoadPage(WicFile &w, int page)
{
    Ref<IWICBitmapFrameDecode> frame;
    if (page < 0 || page >= w.pages || FAILED(w.decoder->GetFrame(page, frame.out())))
        return 0;
    return LoadFrame(w.factory.p, frame.p);
}

IKIMAGE LoadWic(std::vector<BYTE> &bytes, int page, int kindWanted)
{
    ComScope com;
    WicFile w;
    if (!OpenWic(bytes, &w) || (kindWanted && w.kind != kindWanted))
        return 0;
    return LoadPage(w, page);
}

// Every page of a TIFF file, read from the disk once; false, with the pages loaded so far in the list,
// when the file is no TIFF or a page cannot be decoded.
bool LoadTiffPages(const char *file, std::vector<IKIMAGE> *pages)
{
    std::vector<BYTE> bytes;
    if (!IkReadFile(file, &bytes))
        return false;
    ComScope com;
    WicFile w;
    if (!OpenWic(bytes, &w) || w.kind != 2)
        return false;
    for (int i = 0; i < w.pages; i++) {
        IKIMAGE image = LoadPage(w, i);
        if (!image)
            return false;
        pages->push_back(image);
    }
    return true;
}

bool StreamBytes(IStream *stream, std::vector<BYTE> *bytes)
{
    STATSTG stat = {};
    LARGE_INTEGER zero = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > (ULONGLONG)IK_FILE_BYTES_MAX ||
        FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr)))
        return false;
    bytes->resize((size_t)stat.cbSize.QuadPart);
    ULONG read = 0;
    return SUCCEEDED(stream->Read(bytes->data(), (ULONG)bytes->size(), &read)) && read == bytes->size();
}

// One TIFF page of the encoder from an image: 1-bit as black-and-white (index 0 black), else 24-bit.
bool EncodeTiffPage(IWICBitmapEncoder *encoder, IKIMAGE image, int compression)
{
    IkBits b;
    if (!IkGetBits(image, &b))
        return false;
    Ref<IWICBitmapFrameEncode> frame;
    Ref<IPropertyBag2> options;
    if (FAILED(encoder->CreateNewFrame(frame.out(), options.out())))
        return false;
    PROPBAG2 name = {};
    name.pstrName = (LPOLESTR)L"TiffCompressionMethod";
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UI1;
    value.bVal = (BYTE)(b.bits == 1 ? WICTiffCompressionNone : WICTiffCompressionLZW);
    options->Write(1, &name, &value);
    WICPixelFormatGUID format = b.bits == 1 ? GUID_WICPixelFormatBlackWhite : GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->Initialize(options.p)) || FAILED(frame->SetSize(b.width, b.height)) ||
        FAILED(frame->SetPixelFormat(&format)))
        return false;
    if (b.dpiX > 0 && b.dpiY > 0)
        frame->SetResolution(b.dpiX, b.dpiY);
    bool invert = b.bits == 1 && b.palette[0].rgbGreen > b.palette[1].rgbGreen;
    std::vector<BYTE> rows((size_t)b.stride * b.height);
    for (int y = 0; y < b.height; y++) {
        BYTE *dst = &rows[(size_t)y * b.stride];
        memcpy(dst, IkRow(b, y), b.stride);
        if (invert)
            for (int i = 0; i < b.stride; i++)
                dst[i] = (BYTE)~dst[i];
    }
    return SUCCEEDED(frame->WritePixels(b.height, b.stride, (UINT)rows.size(), rows.data())) &&
           SUCCEEDED(frame->Commit());
}

} // namespace

// GDI handles carry 32 significant bits; Windows widens them with the sign, Wine with zeros.
HBITMAP IkBitmap(IKIMAGE image)
{
    HBITMAP zeroExtended = (HBITMAP)(ULONG_PTR)image;
    if (sizeof(HBITMAP) == 4 || GetObjectType(zeroExtended) == OBJ_BITMAP)
        return zeroExtended;
    return (HBITMAP)(LONG_PTR)(LONG)image;
}

bool IkGetBits(IKIMAGE image, IkBits *out)
{
    HBITMAP bitmap = IkBitmap(image);
    DIBSECTION dib;
    if (!image || GetObjectType(bitmap) != OBJ_BITMAP || GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib ||
        !dib.dsBm.bmBits || (dib.dsBm.bmBitsPixel != 1 && dib.dsBm.bmBitsPixel != 24))
        return false;
    out->width = dib.dsBm.bmWidth;
    out->height = dib.dsBm.bmHeight;
    out->bits = dib.dsBm.bmBitsPixel;
    out->stride = dib.dsBm.bmWidthBytes;
    out->data = (BYTE *)dib.dsBm.bmBits;
    out->dpiX = DpiFromMeters(dib.dsBmih.biXPelsPerMeter);
    out->dpiY = DpiFromMeters(dib.dsBmih.biYPelsPerMeter);
    if (out->bits == 1) {
        MemDC mem;
        HGDIOBJ old = SelectObject(mem.dc, bitmap);
        UINT got = GetDIBColorTable(mem.dc, 0, 2, out->palette);
        SelectObject(mem.dc, old);
        if (got != 2)
            return false;
    }
    return true;
}

IkDibInfo IkDibHeader(int width, int height, int bits, const RGBQUAD *palette, int dpiX, int dpiY)
{
    IkDibInfo info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)bits;
    info.header.biCompression = BI_RGB;
    info.header.biXPelsPerMeter = MetersFromDpi(dpiX);
    info.header.biYPelsPerMeter = MetersFromDpi(dpiY);
    if (bits == 1) {
        info.header.biClrUsed = 2;
        info.colours[0] = palette ? palette[0] : RGBQUAD{0, 0, 0, 0};
        info.colours[1] = palette ? palette[1] : RGBQUAD{255, 255, 255, 0};
    }
    return info;
}

IKIMAGE IkCreate(int width, int height, int bits, const RGBQUAD *palette, int dpiX, int dpiY, IkBits *out)
{
    if (!SizeAllowed(width, height))
        return 0;
    IkDibInfo info = IkDibHeader(width, height, bits, palette, dpiX, dpiY);
    void *data = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, (BITMAPINFO *)&info, DIB_RGB_COLORS, &data, nullptr, 0);
    if (!bitmap)
        return 0;
    // A handle that does not survive the trip through 32 bits cannot be an image of the kit.
    IKIMAGE image = (IKIMAGE)(ULONG_PTR)bitmap;
    if (IkBitmap(image) != bitmap || !IkGetBits(image, out)) {
        DeleteObject(bitmap);
        return 0;
    }
    int white = bits == 1 ? IkNearestIndex(*out, 255, 255, 255) : 1;
    memset(out->data, white ? 0xFF : 0, (size_t)out->stride * out->height);
    return image;
}

int IkNearestIndex(const IkBits &b, int red, int green, int blue)
{
    auto distance = [&](const RGBQUAD &q) {
        return (q.rgbRed - red) * (q.rgbRed - red) + (q.rgbGreen - green) * (q.rgbGreen - green) +
               (q.rgbBlue - blue) * (q.rgbBlue - blue);
    };
    return distance(b.palette[1]) < distance(b.palette[0]) ? 1 : 0;
}

IKIMAGE IkCopy(IKIMAGE image)
{
    IkBits from, to;
    if (!IkGetBits(image, &from))
        return 0;
    IKIMAGE copy = IkCreate(from.width, from.height, from.bits, from.palette, from.dpiX, from.dpiY, &to);
    if (copy)
        memcpy(to.data, from.data, (size_t)from.stride * from.height);
    return copy;
}

bool IkReadFile(const char *file, std::vector<BYTE> *bytes)
{
    if (!file || !*file)
        return false;
    FileHandle f(CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size;
    if (f.h == INVALID_HANDLE_VALUE || !GetFileSizeEx(f.h, &size) || size.QuadPart > IK_FILE_BYTES_MAX)
        return false;
    bytes->resize((size_t)size.QuadPart);
    DWORD read = 0;
    return ReadFile(f.h, bytes->data(), (DWORD)bytes->size(), &read, nullptr) && read == bytes->size();
}

namespace
{

bool WriteAll(HANDLE f, const void *bytes, size_t size)
{
    DWORD done = 0;
    return WriteFile(f, bytes, (DWORD)size, &done, nullptr) && done == size;
}

// IkWriteFileSafely with the contents written by write(handle).
template <class Write> bool WriteSafely(const char *file, Write write)
{
    char temp[MAX_PATH];
    int n = snprintf(temp, sizeof temp, "%s.ik~", file);
    if (!file || !*file || n < 0 || n >= (int)sizeof temp)
        return false;
    bool written;
    {
        FileHandle f(CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (f.h == INVALID_HANDLE_VALUE)
            return false;
        written = write(f.h) && FlushFileBuffers(f.h);
    }
    if (written && MoveFileExA(temp, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temp);
    return false;
}

} // namespace

bool IkWriteFileSafely(const char *file, const void *bytes, size_t size)
{
    return WriteSafely(file, [&](HANDLE f) { return WriteAll(f, bytes, size); });
}

IKIMAGE IkLoad(const char *file, int page, int kindWanted, IKIMAGE reuse)
{
    FileHandle f(INVALID_HANDLE_VALUE);
    unsigned long long size = 0;
    std::vector<BYTE> head, bytes;
    if (!ReadHead(file, f, &size, &head))
        return 0;
    BmpHeader h;
    bool bmp = head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
    if (bmp && ((kindWanted && kindWanted != 1) || page != 0))
        return 0;
    if (!bmp && kindWanted == 1)
        return 0;
    if (bmp && ParseBmp(head.data(), head.size(), size, &h) && h.plain && h.bits == 1)
        return LoadOneBitBmp(f.h, head, h, reuse);
    if (!ReadRest(f.h, size, head, &bytes))
        return 0;
    if (bmp) {
        if (!ParseBmp(bytes, &h))
            return 0;
        if (h.plain)
            return LoadPlainBmp(bytes, h);
    }
    return LoadWic(bytes, page, kindWanted);
}

bool IkFileInfo(const char *file, BYTE *info)
{
    FileHandle f(INVALID_HANDLE_VALUE);
    unsigned long long size = 0;
    std::vector<BYTE> head, bytes;
    if (!ReadHead(file, f, &size, &head))
        return false;
    memset(info, 0, IK_FILETYPE_SIZE);
    Put32(info + IK_FT_FILESIZE, (DWORD)size);
    BmpHeader h;
    bool bmp = head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
    // A BMP is told by its headers; one whose headers run past the first bytes is read whole.
    if (!(bmp && ParseBmp(head.data(), head.size(), size, &h)) && !ReadRest(f.h, size, head, &bytes))
        return false;
    if (bmp) {
        if (!bytes.empty() && !ParseBmp(bytes, &h))
            return false;
        Put32(info + IK_FT_KIND, 1);
        Put32(info + IK_FT_WIDTH, h.width);
        Put32(info + IK_FT_HEIGHT, h.height);
        Put16(info + IK_FT_BITS, (WORD)h.bits);
        Put16(info + IK_FT_PAGES, 1);
        return true;
    }
    ComScope com;
    WicFile w;
    Ref<IWICBitmapFrameDecode> frame;
    Ref<IWICComponentInfo> component;
    Ref<IWICPixelFormatInfo> formatInfo;
    WICPixelFormatGUID format;
    UINT width = 0, height = 0, bits = 0;
    if (!OpenWic(bytes, &w) || FAILED(w.decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(frame->GetPixelFormat(&format)))
        return false;
    if (SUCCEEDED(w.factory->CreateComponentInfo(format, component.out())) &&
        SUCCEEDED(component->QueryInterface(IID_IWICPixelFormatInfo, (void **)formatInfo.out())))
        formatInfo->GetBitsPerPixel(&bits);
    Put32(info + IK_FT_KIND, w.kind);
    Put32(info + IK_FT_WIDTH, width);
    Put32(info + IK_FT_HEIGHT, height);
    Put16(info + IK_FT_BITS, (WORD)bits);
    Put16(info + IK_FT_PAGES, (WORD)w.pages);
    return true;
}

bool IkSaveBmp(const char *file, IKIMAGE image)
{
    IkBits b;
    if (!IkGetBits(image, &b))
        return false;
    size_t paletteSize = b.bits == 1 ? 8 : 0;
    size_t pixelsAt = 14 + 40 + paletteSize;
    size_t pixelBytes = (size_t)b.stride * b.height;
    if (pixelsAt + pixelBytes > (size_t)IK_FILE_BYTES_MAX)
        return false;
    std::vector<BYTE> f(pixelsAt, 0);
    f[0] = 'B';
    f[1] = 'M';
    Put32(&f[2], (DWORD)(pixelsAt + pixelBytes));
    Put32(&f[10], (DWORD)pixelsAt);
    Put32(&f[14], 40);
    Put32(&f[18], b.width);
    Put32(&f[22], b.height); // positive: bottom-up rows, as the image keeps them
    Put16(&f[26], 1);
    Put16(&f[28], (WORD)b.bits);
    Put32(&f[34], (DWORD)pixelBytes);
    Put32(&f[38], MetersFromDpi(b.dpiX));
    Put32(&f[42], MetersFromDpi(b.dpiY));
    if (b.bits == 1) {
        Put32(&f[46], 2);
        memcpy(&f[54], b.palette, 8);
    }
    // Rows as the image keeps them (bottom-up), with the bits and bytes past the width cleared, a few at a
    // time through a small buffer.
    int used = b.bits == 1 ? b.width / 8 : b.width * 3;
    int perChunk = std::max(1, 65536 / b.stride);
    std::vector<BYTE> chunk((size_t)perChunk * b.stride);
    return WriteSafely(file, [&](HANDLE out) {
        if (!WriteAll(out, f.data(), f.size()))
            return false;
        for (int first = 0; first < b.height; first += perChunk) {
            int rows = std::min(perChunk, b.height - first);
            memset(chunk.data(), 0, (size_t)rows * b.stride);
            for (int r = 0; r < rows; r++) {
                const BYTE *from = b.data + (size_t)(first + r) * b.stride;
                BYTE *row = &chunk[(size_t)r * b.stride];
                memcpy(row, from, used);
                if (b.bits == 1 && b.width % 8)
                    row[used] = (BYTE)(from[used] & (0xFF00 >> (b.width % 8)));
            }
            if (!WriteAll(out, chunk.data(), (size_t)rows * b.stride))
                return false;
        }
        return true;
    });
}

bool IkSaveTiff(const char *file, IKIMAGE image, int compression, bool append)
{
    IkBits check;
    if (!IkGetBits(image, &check))
        return false;
    // Appending writes the earlier pages again into a new file; the old file is replaced only at the end.
    std::vector<IKIMAGE> pages;
    struct PagesGuard {
        std::vector<IKIMAGE> &list;
        ~PagesGuard()
        {
            for (IKIMAGE p : list)
                DeleteObject(IkBitmap(p));
        }
    } guard{pages};
    if (append && GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES && !LoadTiffPages(file, &pages))
        return false;
    // Group 4 is coded here; WIC writes the other kinds.
    bool allOneBit = check.bits == 1;
    for (IKIMAGE page : pages) {
        IkBits b;
        allOneBit = allOneBit && IkGetBits(page, &b) && b.bits == 1;
    }
    if (compression == 4 && allOneBit) {
        std::vector<IKIMAGE> all(pages);
        all.push_back(image);
        return IkWriteG4Tiff(file, all);
    }
    ComScope com;
    Ref<IWICImagingFactory> factory;
    Ref<IStream> stream;
    Ref<IWICBitmapEncoder> encoder;
    if (!CreateFactory(factory.out()) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatTiff, nullptr, encoder.out())) ||
        FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)))
        return false;
    for (IKIMAGE page : pages)
        if (!EncodeTiffPage(encoder.p, page, compression))
            return false;
    std::vector<BYTE> bytes;
    return EncodeTiffPage(encoder.p, image, compression) && SUCCEEDED(encoder->Commit()) &&
           StreamBytes(stream.p, &bytes) && IkWriteFileSafely(file, bytes.data(), bytes.size());
}
