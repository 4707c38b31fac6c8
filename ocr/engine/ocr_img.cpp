// Page images of the reading run.
//   OcrReadBmp / OcrWriteBmp   1-bit BMP file <-> OcrImage (rows top-down, packed, with a polarity)
//   OcrLoadImage               a BMP file read into a new image
//   OcrImageFromKit            a 1-bit image of the kit (a scanned page) copied into a new image
//   OcrEraseNoise              noise removal through the noise-removal library
//   OcrRotateImage             rotation of a packed page by three shears
// A file is replaced only once its successor is written whole. Rotation uses three shears (x, y, x), each a
// whole-pixel shift of rows or column bands, so that a page of millions of pixels turns in milliseconds
// without thinning its strokes.
#include "ocr/engine/ocr_img.h"
#include "framework/screen/sht_view.h"
#include "common/fil.h"
#include "common/msg.h"
#include "platform/purv32/purv_api.h"
#include <lzexpand.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

OcrPageSettings g_ocrPage;
OcrImage g_ocrCurrentPage;
OcrUnfilteredPage g_ocrUnfilteredPage;

namespace
{

constexpr int kBmpFileHeader = 14;
constexpr int kBmpInfoHeader = 40;
constexpr int kBmpWritten = 62;  // header and palette of a written file
constexpr int kMaxWidth = 32736; // bytes per row x 8 must fit the record's 16 bits
constexpr int kMaxHeight = 32767;
constexpr long long kMaxFileBytes = 512LL * 1024 * 1024;
constexpr double kPi = 3.14159265358979323846;

unsigned Le32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24; }
unsigned Le16(const unsigned char *p) { return p[0] | p[1] << 8; }
void PutLe32(unsigned char *p, unsigned v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (unsigned char)(v >> (8 * i));
}

// "bmp" as the last three characters, in any letter case.
bool IsBmpName(const char *file)
{
    size_t n = file ? strlen(file) : 0;
    return n >= 3 && _stricmp(file + n - 3, "bmp") == 0;
}

// Page-sized scratch kept between pages: fresh memory of a page's size costs more to touch than the work
// done in it. s_fileBytes holds a BMP file read or being written; s_turnBytes a page being turned.
std::vector<unsigned char> s_fileBytes, s_turnBytes;

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const char *file, std::vector<unsigned char> &bytes)
{
    HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart <= kMaxFileBytes;
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        ok = bytes.empty() || (ReadFile(h, bytes.data(), (DWORD)bytes.size(), &got, nullptr) && got == bytes.size());
    }
    CloseHandle(h);
    return ok;
}

// The values of a BMP's headers that the readers use.
struct BmpHeader {
    long width, height;
    int bitCount, colours;
    unsigned dataOffset;
};

// Both headers read and sound in their lengths and dimensions.
bool ParseHeaders(const std::vector<unsigned char> &f, BmpHeader *h)
{
    if (f.size() < kBmpFileHeader + kBmpInfoHeader || f[0] != 'B' || f[1] != 'M' || Le32(&f[14]) != kBmpInfoHeader)
        return false;
    h->dataOffset = Le32(&f[10]);
    h->width = (long)Le32(&f[18]);
    h->height = (long)Le32(&f[22]);
    h->bitCount = Le16(&f[28]);
    unsigned used = Le32(&f[46]);
    h->colours = used               ? (int)(used > 65536 ? 65536 : used)
                 : h->bitCount == 1 ? 2
                 : h->bitCount == 4 ? 16
                 : h->bitCount == 8 ? 256
                                    : 0;
    return h->width > 0 && h->width <= kMaxWidth && h->height > 0 && h->height <= kMaxHeight;
}

long BufferBytes(const BmpHeader &h) { return (h.width + 31) / 32 * 4 * h.height; }

unsigned char WhiteByte(int polarity) { return polarity ? 0x00 : 0xFF; }

// Bits x0..x1 (inclusive) of src copied into dst.
void CopyBits(const unsigned char *src, unsigned char *dst, int x0, int x1)
{
    for (int b = x0 >> 3; b <= x1 >> 3; b++) {
        int from = b * 8 > x0 ? b * 8 : x0, to = b * 8 + 7 < x1 ? b * 8 + 7 : x1;
        unsigned char mask = (unsigned char)((0xFF >> (from - b * 8)) & (0xFF << (b * 8 + 7 - to)));
        dst[b] = (unsigned char)((dst[b] & ~mask) | (src[b] & mask));
    }
}

// One row shifted right by shift pixels (left when negative); what comes in is white.
void ShiftRow(const unsigned char *src, unsigned char *dst, int bytes, int shift, unsigned char white)
{
    int q = shift >= 0 ? shift / 8 : -((-shift + 7) / 8);
    int r = shift - q * 8; // 0..7
    for (int i = 0; i < bytes; i++) {
        int j = i - q;
        unsigned char hi = j >= 0 && j < bytes ? src[j] : white;
        unsigned char lo = j - 1 >= 0 && j - 1 < bytes ? src[j - 1] : white;
        dst[i] = r ? (unsigned char)(hi >> r | lo << (8 - r)) : hi;
    }
}

// x' = x + factor x (y - centre), rows shifted whole.
void ShearX(const OcrImage &image, unsigned char *dst, double factor)
{
    double cy = (image.height - 1) / 2.0;
    for (int y = 0; y < image.height; y++) {
        int shift = (int)lround(factor * (y - cy));
        size_t at = (size_t)y * image.bytesPerRow;
        ShiftRow(image.pixels + at, dst + at, image.bytesPerRow, shift, WhiteByte(image.polarity));
    }
}

// y' = y + factor x (x - centre), column bands of one shift moved whole.
void ShearY(const OcrImage &image, unsigned char *dst, double factor)
{
    size_t total = (size_t)image.bytesPerRow * image.height;
    memset(dst, WhiteByte(image.polarity), total);
    double cx = (image.width - 1) / 2.0;
    int x0 = 0;
    while (x0 < image.width) {
        int shift = (int)lround(factor * (x0 - cx));
        int x1 = x0;
        while (x1 + 1 < image.width && (int)lround(factor * (x1 + 1 - cx)) == shift)
            x1++;
        for (int y = 0; y < image.height; y++) {
            int to = y + shift;
            if (to >= 0 && to < image.height)
                CopyBits(image.pixels + (size_t)y * image.bytesPerRow, dst + (size_t)to * image.bytesPerRow, x0, x1);
        }
        x0 = x1 + 1;
    }
}

// 180 degrees: rows in reverse order, the pixels of each row reversed within the image's width (the row's
// padding stays at its end).
void Turn180(const OcrImage &image, unsigned char *dst)
{
    static unsigned char reversed[256];
    if (!reversed[1])
        for (int b = 0; b < 256; b++)
            for (int i = 0; i < 8; i++)
                if (b & (1 << i))
                    reversed[b] |= (unsigned char)(0x80 >> i);
    int bytes = image.bytesPerRow, pad = bytes * 8 - image.width;
    std::vector<unsigned char> row((size_t)bytes);
    for (int y = 0; y < image.height; y++) {
        const unsigned char *src = image.pixels + (size_t)y * bytes;
        unsigned char *out = dst + (size_t)(image.height - 1 - y) * bytes;
        for (int i = 0; i < bytes; i++)
            row[bytes - 1 - i] = reversed[src[i]];
        ShiftRow(row.data(), out, bytes, -pad, WhiteByte(image.polarity));
    }
}

// The bits and bytes of every row past the image's width made white: nothing a turn moves there is
// part of the page.
void WhitenPadding(OcrImage &image)
{
    int full = image.width / 8, bits = image.width % 8;
    unsigned char white = WhiteByte(image.polarity);
    for (int y = 0; y < image.height; y++) {
        unsigned char *row = image.pixels + (size_t)y * image.bytesPerRow;
        if (bits) {
            unsigned char tail = (unsigned char)(0xFF >> bits);
            row[full] = (unsigned char)((row[full] & ~tail) | (white & tail));
        }
        int from = full + (bits ? 1 : 0);
        if (from < image.bytesPerRow)
            memset(row + from, white, (size_t)(image.bytesPerRow - from));
    }
}

// The noise-removal library, bound once from the program's folder.
struct PurvLib {
    HMODULE module;
    PurvEraseNoiseFn erase;
    PurvGetErrorFn error;
};

PurvLib &Purv()
{
    static PurvLib lib;
    if (!lib.module) {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
        char *slash = n ? strrchr(path, '\\') : nullptr;
        std::string dll = slash ? std::string(path, slash + 1) + "PURV32.DLL" : "PURV32.DLL";
        lib.module = LoadLibraryA(dll.c_str());
        if (lib.module) {
            lib.erase = (PurvEraseNoiseFn)(void *)GetProcAddress(lib.module, "PurvEraseNoise");
            lib.error = (PurvGetErrorFn)(void *)GetProcAddress(lib.module, "PurvGetError");
        }
    }
    return lib;
}

} // namespace

int OcrEraseNoise(OcrImage *image)
{
    short size = (short)OcrNoiseSize(g_ocrPage.noiseLevel, image->dpi);
    if (size == 0)
        return 0;
    PurvLib &lib = Purv();
    if (!lib.erase || !lib.error) {
        MsgReadInfo("", "ノイズ除去ライブラリ“PURV32.DLL”を使用できません。");
        return -1;
    }
    OcrRect whole = {0, 0, (short)(image->width - 1), (short)(image->height - 1)};
    if (lib.erase(image, &whole, &size) == PURV_FAIL) {
        long error = 0;
        lib.error(&error, 1);
        return -1;
    }
    return 0;
}

int OcrLoadImage(const char *file, OcrImage *image)
{
    long size = 0;
    *image = {};
    image->pixels = OcrImageAlloc(file, &size);
    if (!image->pixels)
        return -1;
    if (OcrReadBmp(file, image, size) != 1) {
        OcrImageFree(image);
        return -1;
    }
    return 0;
}

int OcrNoiseSize(int level, int dpi)
{
    static const int sizes[7][3] = {{4, 7, 9},    {5, 9, 12},   {6, 11, 15}, {8, 13, 18},
                                    {10, 15, 21}, {12, 18, 25}, {14, 21, 29}};
    if (level < 1 || level > 7)
        return 0;
    return sizes[level - 1][dpi == 300 ? 1 : dpi == 400 ? 2 : 0];
}

int OcrImageBytes(const char *file, long *size)
{
    *size = 0;
    if (!IsBmpName(file))
        return 0;
    HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<unsigned char> head(kBmpFileHeader + kBmpInfoHeader);
    DWORD got = 0;
    bool ok = ReadFile(h, head.data(), (DWORD)head.size(), &got, nullptr) && got == head.size();
    CloseHandle(h);
    BmpHeader header;
    if (!ok || !ParseHeaders(head, &header))
        return 0;
    *size = BufferBytes(header);
    return 1;
}

// One freed page buffer is kept for the next page: a fresh page-sized block costs more to touch than
// the work done in it.
static unsigned char *s_sparePixels;
static size_t s_spareSize;

// A page buffer of size bytes (the spare one when it is large enough), or nullptr.
static unsigned char *PageBuffer(long size)
{
    if (s_sparePixels && s_spareSize >= (size_t)size) {
        unsigned char *pixels = s_sparePixels;
        s_sparePixels = nullptr;
        return pixels;
    }
    return (unsigned char *)malloc((size_t)size);
}

// The GDI bitmap of a kit image: its 32-bit value widened with zeros (as Wine gives it) or with the sign.
HBITMAP OcrKitBitmap(IKIMAGE page)
{
    HBITMAP bitmap = (HBITMAP)(ULONG_PTR)page;
    return GetObjectType(bitmap) == OBJ_BITMAP ? bitmap : (HBITMAP)(LONG_PTR)(LONG)page;
}

int OcrImageFromKit(IKIMAGE page, OcrImage *image)
{
    *image = {};
    HBITMAP bitmap = OcrKitBitmap(page);
    DIBSECTION dib;
    if (!page || GetObjectType(bitmap) != OBJ_BITMAP || GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib ||
        !dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 1 || dib.dsBm.bmWidth < 1 || dib.dsBm.bmWidth > kMaxWidth ||
        dib.dsBm.bmHeight < 1 || dib.dsBm.bmHeight > kMaxHeight)
        return -1;
    RGBQUAD palette[2];
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc ? SelectObject(dc, bitmap) : nullptr;
    UINT colours = dc ? GetDIBColorTable(dc, 0, 2, palette) : 0;
    if (dc) {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    long width = dib.dsBm.bmWidth, height = dib.dsBm.bmHeight, rowBytes = (width + 31) / 32 * 4;
    if (colours != 2 || dib.dsBm.bmWidthBytes != rowBytes)
        return -1;
    image->pixels = PageBuffer(rowBytes * height);
    if (!image->pixels)
        return -1;
    GdiFlush();
    int polarity = palette[0].rgbBlue + palette[0].rgbGreen + palette[0].rgbRed <
                           palette[1].rgbBlue + palette[1].rgbGreen + palette[1].rgbRed
                       ? 0
                       : 1;
    image->width = (short)width; // the page's own pixels; the row's padding is no part of it
    image->height = (short)height;
    image->bitsPerPixel = 1;
    image->bytesPerRow = (short)rowBytes;
    image->dpi = (short)(ShtScanDpi() > 0 ? ShtScanDpi() : 200);
    image->polarity = (short)polarity;
    // Top-down rows with the bits and bytes past the width white, as OcrReadBmp leaves them.
    unsigned char white = WhiteByte(polarity);
    memset(image->pixels, white, (size_t)rowBytes * height);
    long used = (width + 7) / 8;
    unsigned char tailMask = (unsigned char)(0xFF >> (width % 8 ? width % 8 : 8));
    for (long y = 0; y < height; y++) { // the kit keeps bottom-up rows
        const unsigned char *from = (const unsigned char *)dib.dsBm.bmBits + (size_t)(height - 1 - y) * rowBytes;
        unsigned char *row = image->pixels + (size_t)y * rowBytes;
        memcpy(row, from, (size_t)used);
        row[used - 1] = (unsigned char)((row[used - 1] & ~tailMask) | (white & tailMask));
    }
    return 0;
}

int OcrCopyImage(const OcrImage *from, OcrImage *to)
{
    size_t bytes = (size_t)from->bytesPerRow * from->height;
    *to = *from;
    to->pixels = PageBuffer((long)bytes);
    if (!to->pixels) {
        MsgReadInfo("", "メモリを確保できません。");
        return -1;
    }
    memcpy(to->pixels, from->pixels, bytes);
    return 0;
}

unsigned char *OcrImageAlloc(const char *file, long *size)
{
    if (OcrImageBytes(file, size) != 1) {
        MsgReadInfo("", "画像データの領域サイズを取得できません。(%s)", file);
        return nullptr;
    }
    unsigned char *pixels = PageBuffer(*size);
    if (!pixels)
        MsgReadInfo("", "メモリを確保できません。");
    return pixels;
}

void OcrImageFree(OcrImage *image)
{
    if (image->pixels && !s_sparePixels) {
        s_sparePixels = image->pixels;
        s_spareSize = _msize(image->pixels);
    } else
        free(image->pixels);
    image->pixels = nullptr;
}

int OcrReadBmp(const char *file, OcrImage *image, long bufferSize)
{
    if (!IsBmpName(file))
        return 0;
    std::vector<unsigned char> &f = s_fileBytes;
    if (!ReadWholeFile(file, f)) {
        MsgReadInfo("", "画像ファイル“%s”をオープンできません。", file);
        return 0;
    }
    BmpHeader h;
    if (!ParseHeaders(f, &h)) {
        MsgReadInfo("", "ヘッダ情報をセットできません。");
        return 0;
    }
    if (h.bitCount != 1) {
        MsgReadInfo("", "１画素が１ビットで表現されていません。\n\nスキャナーの設定画面で、「画像タイプ」を“白黒”に設定"
                        "してください。");
        return 0;
    }
    if (h.colours != 2) {
        MsgReadInfo("", "色数が２色以外です。");
        return 0;
    }
    long rowBytes = (h.width + 31) / 32 * 4;
    // The pixels must lie after the palette and inside the file, and fit the caller's buffer.
    if (h.dataOffset < kBmpWritten ||
        (unsigned long long)h.dataOffset + (unsigned long long)rowBytes * h.height > f.size() ||
        bufferSize < BufferBytes(h) || !image->pixels) {
        MsgReadInfo("", "ヘッダ情報をセットできません。");
        return 0;
    }
    const unsigned char *palette = &f[54];
    int polarity = palette[0] + palette[1] + palette[2] < palette[4] + palette[5] + palette[6] ? 0 : 1;
    image->width = (short)h.width; // the page's own pixels; the row's padding is no part of it
    image->height = (short)h.height;
    image->bitsPerPixel = 1;
    image->bytesPerRow = (short)rowBytes;
    image->dpi = (short)(ShtScanDpi() > 0 ? ShtScanDpi() : 200);
    image->polarity = (short)polarity;
    unsigned char white = WhiteByte(polarity);
    memset(image->pixels, white, (size_t)BufferBytes(h));
    long used = (h.width + 7) / 8;
    unsigned char tailMask = (unsigned char)(0xFF >> (h.width % 8 ? h.width % 8 : 8)); // bits past the width
    for (long y = 0; y < h.height; y++) {
        unsigned char *row = image->pixels + (size_t)(h.height - 1 - y) * rowBytes;
        memcpy(row, &f[h.dataOffset + (size_t)y * rowBytes], (size_t)used);
        row[used - 1] = (unsigned char)((row[used - 1] & ~tailMask) | (white & tailMask));
    }
    return 1;
}

int OcrWriteBmp(const char *file, const OcrImage *image)
{
    if (!image || !image->pixels || image->width < 1 || image->height < 1 || image->bytesPerRow * 8 < image->width)
        return 0;
    int width = image->width, height = image->height;
    int rowOut = (width + 31) / 32 * 4, used = (width + 7) / 8;
    std::vector<unsigned char> &out = s_fileBytes;
    out.assign(kBmpWritten + (size_t)rowOut * height, image->polarity ? 0xFF : 0x00);
    unsigned char *h = out.data();
    memset(h, 0, kBmpWritten);
    h[0] = 'B';
    h[1] = 'M';
    PutLe32(h + 2, (unsigned)(rowOut * height + kBmpWritten));
    PutLe32(h + 10, kBmpWritten);
    PutLe32(h + 14, kBmpInfoHeader);
    PutLe32(h + 18, (unsigned)width);
    PutLe32(h + 22, (unsigned)height);
    h[26] = 1;
    h[28] = 1;
    unsigned perMetre = (unsigned)(image->dpi * 10000 / 254);
    PutLe32(h + 38, perMetre);
    PutLe32(h + 42, perMetre);
    PutLe32(h + 46, 2);
    unsigned char first = image->polarity ? 255 : 0;
    memset(h + 54, first, 3);
    memset(h + 58, 255 - first, 3);
    for (int y = 0; y < height; y++)
        memcpy(h + kBmpWritten + (size_t)y * rowOut, image->pixels + (size_t)(height - 1 - y) * image->bytesPerRow,
               used);

    // Written beside the file first, then moved over it: a failed write leaves the old file as it was.
    std::string temp = std::string(file) + ".tmp";
    HANDLE f = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    bool ok = WriteFile(f, out.data(), (DWORD)out.size(), &written, nullptr) && written == out.size();
    ok = CloseHandle(f) && ok;
    // A read-only file is not replaced (as the system's file replacement refuses it).
    DWORD old = GetFileAttributesA(file);
    if (!ok || (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) ||
        !MoveFileExA(temp.c_str(), file, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temp.c_str());
        return 0;
    }
    return 1;
}

int OcrSaveImage(const char *file, const OcrImage *image) { return IsBmpName(file) ? OcrWriteBmp(file, image) : 0; }

int OcrCopyFile(const char *source, const char *dest)
{
    INT from = FilLzOpenRead(source);
    if (from < 0) {
        MsgReadInfo("", "%s はありません。", source);
        return -1;
    }
    std::string folder(dest);
    size_t slash = folder.find_last_of('\\');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    DWORD attributes = GetFileAttributesA(folder.c_str());
    bool folderMissing = attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    HFILE to = _lcreat(dest, 0);
    if (to == HFILE_ERROR) {
        LZClose(from);
        if (folderMissing)
            MsgReadInfo("", "フォルダ“%s”はありません。", folder.c_str());
        else
            MsgReadInfo("", "%s を作成できません。", dest);
        return -1;
    }
    LONG copied = LZCopy(from, to);
    LZClose(from);
    _lclose(to);
    if (copied < 0) {
        if (folderMissing)
            MsgReadInfo("", "フォルダ“%s”はありません。", folder.c_str());
        else
            MsgReadInfo("", "コピーできません。");
        return -1;
    }
    return 0;
}

int OcrLoadConvertedPage(const char *scanFile, const char *convFile)
{
    OcrFreePage();
    long size = 0;
    if (OcrImageBytes(convFile, &size) != 1) {
        MsgReadInfo("", "画像データの領域サイズを取得できません。(%s)", scanFile);
        return -1;
    }
    OcrImage page = {};
    page.pixels = PageBuffer(size);
    if (!page.pixels) {
        MsgReadInfo("", "メモリを確保できません。(%s)", convFile);
        return -1;
    }
    if (OcrReadBmp(convFile, &page, size) != 1) {
        OcrImageFree(&page);
        MsgReadInfo("", "イメージの読み取りができません。(%s)", convFile);
        return -1;
    }
    g_ocrCurrentPage = page;
    return 0;
}

int OcrWorkFiles(const char *folder, int side, int dpi, char *scanFile, char *convFile, size_t size)
{
    int scan = side < 0 ? snprintf(scanFile, size, "%s\\SCAN_%d.BMP", folder, dpi)
                        : snprintf(scanFile, size, "%s\\SCAN%d_%d.BMP", folder, side, dpi);
    int conv = side < 0 ? snprintf(convFile, size, "%s\\CONV_%d.BMP", folder, dpi)
                        : snprintf(convFile, size, "%s\\CONV%d_%d.BMP", folder, side, dpi);
    return scan >= 0 && conv >= 0 && (size_t)scan < size && (size_t)conv < size ? 0 : -1;
}

void OcrFreePage()
{
    OcrImageFree(&g_ocrCurrentPage);
    OcrImageFree(&g_ocrUnfilteredPage.image);
    g_ocrUnfilteredPage.page = nullptr;
}

const OcrImage *OcrUnfiltered()
{
    const OcrImage &raw = g_ocrUnfilteredPage.image, &page = g_ocrCurrentPage;
    bool same = raw.pixels && page.pixels && g_ocrUnfilteredPage.page == page.pixels && raw.width == page.width &&
                raw.height == page.height && raw.bytesPerRow == page.bytesPerRow;
    return same ? &raw : nullptr;
}

int OcrRotateImage(OcrImage *image, double degrees)
{
    if (!image->pixels || image->width < 1 || image->height < 1)
        return 0;
    size_t total = (size_t)image->bytesPerRow * image->height;
    try {
        s_turnBytes.resize(total);
    } catch (const std::bad_alloc &) {
        MsgReadInfo("", "メモリを確保できません。");
        return -1;
    }
    unsigned char *work = s_turnBytes.data();
    double turn = fmod(degrees, 360.0);
    if (turn < 0)
        turn += 360;
    // Each step writes work from the image and copies it back: the caller's buffer stays its own.
    if (fabs(turn - 180) < 1e-9) {
        Turn180(*image, work);
        memcpy(image->pixels, work, total);
    } else if (turn != 0) {
        double phi = degrees * kPi / 180;
        double a = -tan(phi / 2), b = sin(phi);
        ShearX(*image, work, a);
        ShearY(OcrImage{image->width, image->height, 1, image->bytesPerRow, image->dpi, image->polarity, work},
               image->pixels, b);
        ShearX(*image, work, a);
        memcpy(image->pixels, work, total);
        WhitenPadding(*image);
    }
    return 0;
}
