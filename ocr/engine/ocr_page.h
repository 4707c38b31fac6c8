// Page preparation of the reading run: a scanned page cleaned, analysed and turned upright by its corner
// marks, written as the converted file and made the current page. Above the page analysis.
#pragma once
#include "platform/imagekit7/ik7_api.h"

// The rotation applied to the last prepared or deskewed page, in degrees (0, the skew angle, or it + 180).
extern double g_ocrAppliedRotation;

// Reads the scanned file, removes its noise, analyses its marks and writes the converted file: 0 or -1.
int OcrWriteImage(const char *scanFile, const char *convFile);
// Converts the scanned file to convFile, turns it upright by its marks and makes it the current page
// with its page grid filled: 0 or -1.
int OcrPreparePage(const char *scanFile, const char *convFile);
// OcrPreparePage for a scanned page still in the kit's memory (scanFile names it in messages); -1 without
// a message when the page is not a 1-bit image.
int OcrPrepareScannedPage(IKIMAGE page, const char *scanFile, const char *convFile);
// Turns an image file upright by its marks, in place: the second-mark flag (0 or 1), or -1.
int OcrDeskewFile(const char *file);
