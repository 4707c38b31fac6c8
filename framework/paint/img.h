// The image cache: every image file loaded through the imaging kit is kept under its file name, so that a
// file in use is loaded once; and the small image operations that screens, printing and sheet reading share.
#pragma once
#include "platform/imagekit7/ik7_api.h"

// Allocates the 501 cache slots (start-up); 0, or -1 after MemAlloc's message.
[[nodiscard]] int ImgInit();
// Frees every cached image and the slots (shutdown); safe to call twice.
void ImgTerm();

// The cached handle of the name, else loads the file and caches it; 0 for an empty name or a file the kit
// cannot load (no message: the caller decides). A name longer than a slot holds is refused with
// "イメージファイル名が長すぎます。“%s”" (once per name) and gives 0; so does a kit without IKFileLoad.
IKIMAGE ImgLoad(const char *name);
// What slot 0 to 500 holds (name "" and handle 0 when free or out of range).
const char *ImgSlotName(int slot);
IKIMAGE ImgSlotHandle(int slot);
// The cached handle of the name; 0 for an empty or uncached name.
IKIMAGE ImgFind(const char *name);
// Frees every slot with the name without freeing its image (the caller has freed or handed it on).
void ImgForget(const char *name);
// Frees the image and the first slot holding it; 0, 0 for handle 0, or -1 after
// "削除エラー(ﾋﾞｯﾄﾏｯﾌﾟ:%d)" (the slot stays taken).
[[nodiscard]] int ImgFree(IKIMAGE handle);
// Frees the image of every slot with the name and those slots; a failed free shows its message.
void ImgFreeName(const char *name);
// Width and height of the image; both 0 when it is none.
void ImgSize(IKIMAGE handle, int *width, int *height);
// From the file's headers: a = width, b = height of its first image; 0, or -1 when the file is unreadable
// (a and b are then 0).
[[nodiscard]] int ImgFileInfo(const char *name, int *a, int *b);
// The number of images in the file (several for a multi-page TIFF) and their bits per pixel; 0, or -1 when
// the file is unreadable (both are then 0).
[[nodiscard]] int ImgFilePages(const char *name, int *pages, int *second);
// Draws the image into (x, y) to (x + width x scaleX, y + height x scaleY); a width or height below 1
// draws it at its own size. The scale factors are those of the caller's drawing context.
void ImgDraw(HDC dc, IKIMAGE handle, int x, int y, int width, int height, double scaleX = 1.0, double scaleY = 1.0);
// Cuts the rectangle out and saves it as a BMP file; 0, or -1 when the rectangle lies outside the image
// (no message) or after "“%s”をセーブできません。".
[[nodiscard]] int ImgCutSave(IKIMAGE handle, int x, int y, int width, int height, const char *file);
// A new, uncached image turned by angle hundredths of a degree on white; 0 on failure. The source stays.
IKIMAGE ImgRotate(IKIMAGE handle, int angle);
// Turns the image file by degrees and writes it back under its name as BMP. The file is replaced only
// once the turned image is safely written; on failure it stays as it was. 0, or -1 after
// "イメージ“%s”をロードできません。", "イメージ“%s”を回転できません。" or "“%s”をセーブできません。".
[[nodiscard]] int ImgRotateFile(const char *file, double degrees);
// ImgRotateFile by degrees + 180 (a sheet fed upside down).
[[nodiscard]] int ImgRotateFileFlip(const char *file, double degrees);
// Writes a TIFF copy of a BMP file (nothing happens, 0, when its extension is not BMP in any letter case).
// 0, or -1 after "イメージ“%s”をロードできません。", or -1 without message when the TIFF was not written.
[[nodiscard]] int ImgBmpToTiff(const char *bmpFile, const char *tiffFile, int option);

// The page grid's extent: what page analysis and the black-pixel counts look at of an image.
constexpr int IMG_GRID_ROWS = 5000;
constexpr int IMG_GRID_COLS = 7000;
// Black pixels of a 1-bit image (polarity 0: a 0 bit is black) away from its three outermost rows and
// columns, left of widthLimit - 3 and inside the grid's extent; the rows of bytesPerRow bytes lie stride bytes
// apart from the top one (a negative stride for bottom-up rows). The last byte of each row is left out.
long ImgCountBlackBits(const unsigned char *top, long stride, int bytesPerRow, int height, int polarity,
                       int widthLimit);
// The same of an image of the kit: the count, or -1 when it is no 1-bit two-colour image.
long ImgCountBlack(IKIMAGE handle, int widthLimit);
