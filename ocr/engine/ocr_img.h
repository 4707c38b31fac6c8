// Page images of the reading run: 1-bit BMP files read into and written from OcrImage, noise removal
// through the noise-removal library, rotation, and the current page on which recognition and the mark
// fields work. Below the page analysis (ocr_img_grid), which is below page preparation (ocr_page).
#pragma once
#include "platform/imagekit7/ik7_api.h"
#include "platform/tesk32/tesk_api.h"

// What page preparation and recognition read of the sheet being read; the reading run sets it from the
// sheet record before the first page.
struct OcrPageSettings {
    int markMode;   // LINESTYLE: 0 the sheet has no correction marks
    int noiseLevel; // ノイズサイズ: 1..7 removes specks of the size in the table, anything else none
    int areaX1;     // 補正Ｘエリア１: the mark band width at 200 dpi in 8-pixel steps (0: 200 pixels)
    int areaY1;     // 補正Ｙエリア１: the mark band height at 200 dpi in 8-pixel steps (0: 144 pixels)
    int widen;      // 認識エリア: 2 or more widens one-line items
};
extern OcrPageSettings g_ocrPage;

// The current page, from OcrPreparePage to OcrFreePage.
extern OcrImage g_ocrCurrentPage;
// The current page as scanned before the speck filter, turned as the current page was (no pixels when the
// sheet filters none or the page was not prepared from a scan); `page` is the current page's buffer it
// belongs to. Recognition takes the printed box frames from it: the filter takes a half-dropped frame's
// short dashes for specks.
struct OcrUnfilteredPage {
    OcrImage image;
    const unsigned char *page;
};
extern OcrUnfilteredPage g_ocrUnfilteredPage;

// Noise size in pixels for a level and resolution; 0 when the level asks for none.
int OcrNoiseSize(int level, int dpi);

// Buffer size of the BMP's pixels, ((width + 31) / 32) x 4 x height, from its headers: 1 and *size, or 0
// when the name is no BMP name or the headers cannot be read or are unsound (no message).
int OcrImageBytes(const char *file, long *size);
// Reads a 1-bit BMP into image, whose pixels the caller allocated with OcrImageBytes' size (bufferSize):
// 1, or 0 (no message for a name that is not a BMP name, else the message of the failure).
int OcrReadBmp(const char *file, OcrImage *image, long bufferSize);
// Writes the image as a 1-bit BMP, replacing the file only once the new one is whole: 1, or 0.
int OcrWriteBmp(const char *file, const OcrImage *image);
// OcrWriteBmp for a BMP name; 0 for any other name.
int OcrSaveImage(const char *file, const OcrImage *image);
// Copies a file: 0, or -1 after its message.
int OcrCopyFile(const char *source, const char *dest);
// Reads the converted file as the current page: 0, or -1 after "画像データの領域サイズを取得できません。(%s)"
// (the scanned name), "メモリを確保できません。(%s)" or "イメージの読み取りができません。(%s)".
int OcrLoadConvertedPage(const char *scanFile, const char *convFile);
// The work files of a page in the image folder, for a resolution of dpi: of a one-sided sheet (side -1)
// "%s\SCAN_%d.BMP" and "%s\CONV_%d.BMP"; of a side of a two-sided sheet (1 front, 2 back, 0 while the
// sides are swapped) "%s\SCAN%d_%d.BMP" and "%s\CONV%d_%d.BMP". 0, or -1 when a name does not fit size.
int OcrWorkFiles(const char *folder, int side, int dpi, char *scanFile, char *convFile, size_t size);
// Frees the current page and its unfiltered form.
void OcrFreePage();
// The unfiltered form of the current page, when it is that of the current page's buffer; else nullptr.
const OcrImage *OcrUnfiltered();

// Allocates an image's pixels for a BMP file: the buffer, or nullptr after
// "画像データの領域サイズを取得できません。(%s)" or "メモリを確保できません。". Free with OcrImageFree.
unsigned char *OcrImageAlloc(const char *file, long *size);
void OcrImageFree(OcrImage *image);
// A copy of an image in a new buffer: 0, or -1 after "メモリを確保できません。".
int OcrCopyImage(const OcrImage *from, OcrImage *to);
// Reads a page file into a new image: 0, or -1 after its message (no buffer is left allocated).
int OcrLoadImage(const char *file, OcrImage *image);
// A 1-bit image of the kit copied into a new image as OcrReadBmp would read it from the kit's BMP of it: 0,
// or -1 (no message) for any other image.
int OcrImageFromKit(IKIMAGE page, OcrImage *image);
// The GDI bitmap of a kit image.
HBITMAP OcrKitBitmap(IKIMAGE page);
// Removes the noise of the sheet's level (g_ocrPage): 0, or -1 when the library fails.
int OcrEraseNoise(OcrImage *image);
// Turns the image in memory by degrees (clockwise on the page for positive degrees), around its centre;
// uncovered corners become white; the pixels stay in the image's own buffer. 0, or -1 when memory runs
// out (after its message).
int OcrRotateImage(OcrImage *image, double degrees);
