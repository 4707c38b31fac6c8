// The imaging kit's entry points as this system calls them: one signature per implemented name, shared by the
// kit's DLLs (which export them) and the framework (which binds them by name at run time).
// An image is an unsigned 32-bit handle, 0 = none; every image of the kit is a 1-bit or 24-bit bottom-up DIB section.
#pragma once
#include <windows.h>

typedef DWORD IKIMAGE;

// Size of the block IKFileType fills, and the byte offsets of the values in it.
constexpr int IK_FILETYPE_SIZE = 2128;
constexpr int IK_FT_KIND = 0;     // int: 1 BMP, 2 TIFF, 3 PNG, 4 JPEG, 5 GIF, 9 other
constexpr int IK_FT_FILESIZE = 4; // int: bytes of the file (cut at 2 GB)
constexpr int IK_FT_WIDTH = 12;   // int: width of the first image in pixels
constexpr int IK_FT_HEIGHT = 16;  // int: height of the first image in pixels
constexpr int IK_FT_BITS = 28;    // 16-bit: bits per pixel of the first image
constexpr int IK_FT_PAGES = 32;   // 16-bit signed: number of images in the file
// IKGetImageType fills 10 ints: 0 kind (1 one-bit, 24 colour), 1 bits per pixel, 2 and 3 dots per inch,
// 4 width, 5 height, 6 bytes per row, 7 to 9 zero.
constexpr int IK_TYPE_INTS = 10;

// IK7COM: image handles.
// Frees an image; nonzero on success, 0 for a value that is no image of the kit.
typedef long(WINAPI *IKFreeMemoryFn)(IKIMAGE image);
// Fills info (IK_TYPE_INTS ints); nonzero on success.
typedef long(WINAPI *IKGetImageTypeFn)(IKIMAGE image, long *info);

// IK7FILE: image files. Names are Shift-JIS.
// Loads an image file of any kind (page: which image of a multi-page file, from 0); the three out values
// may be null (when given: width, height, bits per pixel). 0 when the file is missing or not a sound image.
typedef IKIMAGE(WINAPI *IKFileLoadFn)(const char *file, long page, long flags, long reserved1, long reserved2,
                                      long *width, long *height, long *bits);
// Fills info (IK_FILETYPE_SIZE bytes) from the file's headers; nonzero on success.
typedef long(WINAPI *IKFileTypeFn)(const char *file, long flags, void *info);
// Loads a BMP file only; 0 on failure.
typedef IKIMAGE(WINAPI *IKBmpFileLoadFn)(const char *file, long flags);
// Writes the image as an uncompressed BMP (1-bit images stay 1-bit); nonzero on success. A failed write
// leaves no file behind.
typedef long(WINAPI *IKBmpFileSaveFn)(const char *file, IKIMAGE image, long compression, long flags);
// Loads one page (from 0) of a TIFF file; 0 on failure.
typedef IKIMAGE(WINAPI *IKTiffFileLoadFn)(const char *file, long page, long flags);
// Writes a TIFF file of one page; compression 4 codes 1-bit pages in CCITT Group 4 (other 1-bit pages are
// uncompressed, colour pages LZW); append nonzero adds the image as a further page of an existing file.
// Nonzero on success; a failed write leaves the old file as it was.
typedef long(WINAPI *IKTiffFileSaveFn)(const char *file, IKIMAGE image, long compression, long flags, long append);
// The open dialog for image files: owner, result (at least MAX_PATH bytes), initial folder (may be null or
// empty), title (may be null); flags 1 keeps the current folder unchanged. Nonzero when a file was chosen.
typedef long(WINAPI *IKOpenFileDlgFn)(HWND owner, char *result, const char *folder, const char *title, long flags);

// IK7PRINT: output.
// Draws the image stretched into rect (device units of dc); nonzero on success.
typedef long(WINAPI *IKImageOutFn)(HDC dc, IKIMAGE image, const RECT *rect, long mode, long reserved1, long reserved2);

// IK7EFFECT: image operations.
// A new image turned by angle hundredths of a degree, clockwise, on the colour (red, green, blue); the
// corners that the turned image does not cover get that colour. 0 on failure; the source stays.
typedef IKIMAGE(WINAPI *IKRotationFn)(IKIMAGE image, long angle, long mode, long reserved1, long reserved2, long red,
                                      long green, long blue, long reserved3, long reserved4);
// Cuts the polygon (count points, pixel coordinates, right and bottom edges excluded) out of the image:
// *cut gets the bounding box of the polygon inside the image, with the outside of the polygon in the
// colour; *rest gets a copy of the image with the polygon filled with the colour. Nonzero on success;
// on failure both are 0.
typedef long(WINAPI *IKSelectImageFn)(IKIMAGE image, long mode, const POINT *points, long count, long reserved1,
                                      long reserved2, long red, long green, long blue, long reserved3, IKIMAGE *cut,
                                      IKIMAGE *rest);

// IK7SCAN: scanning. No scanning device exists here: each source is a named folder of page files (BMP and
// TIFF) listed in "IK7SCAN.INI" beside the DLLs, section [SOURCES], one "name=folder" a line; the first is
// the default source. A scan delivers the folder's pages in name order and moves each file taken into the
// folder's "done" subfolder, as paper leaves the tray.
constexpr int IK_SCAN_RECORD_SIZE = 128;
constexpr int IK_SCAN_LIST_SIZE = 1024;
constexpr int IK_CAP_BRIGHTNESS = 0x1101;
// Byte offsets in the scan record.
constexpr int IK_SR_SIZE = 0;           // 16-bit: the record's size (128)
constexpr int IK_SR_DPI_X = 20;         // 32-bit
constexpr int IK_SR_DPI_Y = 24;         // 32-bit
constexpr int IK_SR_SCALE_X = 28;       // float 1.0
constexpr int IK_SR_SCALE_Y = 32;       // float 1.0
constexpr int IK_SR_BRIGHTNESS = 38;    // 16-bit signed
constexpr int IK_SR_BITS = 50;          // 16-bit: 128
constexpr int IK_SR_PIXEL = 54;         // 16-bit: 1
constexpr int IK_SR_FEEDER = 56;        // 16-bit: 0 flatbed (one page), 1 feeder, 2 feeder two-sided (pairs)
constexpr int IK_SR_SOURCE_DIALOG = 64; // 16-bit: 1 the source's own settings dialog, 2 none
constexpr int IK_SR_PAPER = 78;         // 16-bit
constexpr int IK_SR_DROPOUT = 100;      // 16-bit
// The pointer to the source name: a 32-bit pointer at 60 in a 32-bit program; a 64-bit pointer does not
// fit there and stands at 104 (a field the record leaves free).
#ifdef _WIN64
constexpr int IK_SR_SOURCE = 104;
#else
constexpr int IK_SR_SOURCE = 60;
#endif

// A delivered page: the image (freed by the kit after the call), a reserved value, the page number from 1,
// a reserved value. The page number to go on, 0 to stop the scan.
typedef long(WINAPI *IKScanCallback)(IKIMAGE image, long reserved1, long page, long reserved2);
// owner, 1, 0, and four names; the scan handle, 0 when the settings file lists no source.
typedef long(WINAPI *IKScanInitializeFn)(HWND owner, long mode, long reserved, const char *product, const char *maker,
                                         const char *family, const char *name);
// The source list: the default source, then every source, each followed by ",", into list (size bytes);
// *length gets its length. Nonzero when the list was filled.
typedef long(WINAPI *IKScanListFn)(long scan, char *list, long *length);
// The range of a capability of a source: *container 2 (a range), range[0] minimum, range[1] maximum.
// Nonzero on success.
typedef long(WINAPI *IKScanGetCapRangeFn)(long scan, long reserved, const char *source, long capability,
                                          short *container, float *range);
// The values of a capability (at most maximum floats), *current the index of the current one, *count the
// number; the number of values, 0 on failure.
typedef long(WINAPI *IKScanGetCapEnumFn)(long scan, long reserved, const char *source, long capability,
                                         short *container, float *values, long reserved2, long *current, long *count,
                                         long maximum);
// Scans with the record (IK_SCAN_RECORD_SIZE bytes), one page a callback. Nonzero when the scan ran (also
// when the callback stopped it); 0 when the source is unknown, its folder is missing or empty, a page
// cannot be read (it stays in the folder) or a taken page cannot be moved into "done".
typedef long(WINAPI *IKScanExecFn)(long scan, long reserved, void *record, long reserved2, long reserved3,
                                   IKScanCallback callback, long reserved4);
typedef long(WINAPI *IKScanTerminateFn)(long scan);
// Holding taken pages (hold 1): the scans that follow keep every taken page in its folder until it is
// released, so that a page leaves the source only once the caller has stored what it read; a page not
// released before the next scan stays for it. hold 0 moves each page as it is taken. Nonzero on success.
typedef long(WINAPI *IKScanHoldFn)(long scan, long hold);
// Releases a page (its number in the last scan): its file moves into "done" once every page of the file
// taken in that scan is released. Nonzero when released; 0 for a page not held or a move that failed.
typedef long(WINAPI *IKScanReleaseFn)(long scan, long page);
// The folder of a source (the default one for "" or null) into folder (size bytes). Nonzero when known.
typedef long(WINAPI *IKScanSourceFolderFn)(long scan, const char *source, char *folder, long size);
// The file of a page of the last scan (its number from 1) into file (size bytes). Nonzero when known.
typedef long(WINAPI *IKScanPageFileFn)(long scan, long page, char *file, long size);
// Sets a page of the last scan aside: its file moves into the subfolder `folder` of its source folder (made
// when missing), where the next scans do not take it, and its path there goes into moved (size bytes). A
// held page set aside is no longer released. Nonzero when moved; 0 when the page is unknown or its file or
// the subfolder cannot be written (the file then stays where it was).
typedef long(WINAPI *IKScanSetAsideFn)(long scan, long page, const char *folder, char *moved, long size);
