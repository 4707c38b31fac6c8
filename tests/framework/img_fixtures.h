// Image files written byte by byte for the tests, the kit copied into test folders, and a renderer that
// shows what an image draws.
#pragma once
#include "platform/imagekit7/ik7_api.h"
#include <initializer_list>
#include <string>
#include <vector>

// Rows of '#' (black) and '.' (white), top row first.
typedef std::vector<std::string> Picture;

// A 1-bit BMP (palette 0 black, 1 white) of the picture.
std::string BmpOneBit(const Picture &picture);
// A 24-bit BMP; each character of the picture is a colour: '#' black, '.' white, 'r' red, 'g' green, 'b' blue.
std::string BmpColour(const Picture &picture);
// An uncompressed 1-bit TIFF (white is zero) with one page per picture.
std::string TiffPages(const std::vector<Picture> &pages);
// The value of a tag in the first directory of a little-endian TIFF; -1 when absent.
long TiffTag(const std::string &tiff, int tag);

// A fresh folder holding copies of the named kit DLLs; its path with a trailing backslash.
std::string KitFolder(const char *name, std::initializer_list<const char *> dlls);
std::string AllKit(const char *name);

// The image drawn by ImgDraw at (0, 0) with its own size onto white, read back as a picture in the
// characters above ('?' for any other colour).
Picture Render(IKIMAGE image);

// A PNG or JPEG (container 'p' or 'j') of a colour picture, encoded through WIC.
std::string WicColour(const Picture &picture, char container);
// An 8-bit run-length-coded BMP of a colour picture (runs of equal pixels per row).
std::string BmpRle8(const Picture &picture);
