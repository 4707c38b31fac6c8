// The recognition engine's entry points as this system calls them, and the two records that the engine and
// the noise-removal library take: the 1-bit page image and the inclusive pixel rectangle. Shared by the
// engine DLL (which exports the names), the noise-removal DLL and the OCR code (which binds them by name).
#pragma once
#include "platform/tesk32/tesk_types.h"
#include <windows.h>

// A 1-bit page image: rows top-down, bytes per row each, pixels packed most significant bit first.
struct OcrImage {
    short width;  // pixels per row of the page; the rows are padded past it to bytesPerRow
    short height; // rows
    short bitsPerPixel;
    short bytesPerRow; // a multiple of 4
    short dpi;         // 200, 300 or 400
    short polarity;    // 0: a 0 bit is black; 1: a 1 bit is black
    unsigned char *pixels;
};

// Inclusive rectangle in pixels of the page image.
struct OcrRect {
    short left, top, right, bottom;
};

// The 12-byte parameter block passed to every recognition call (byte 8 is the execution mode).
constexpr int TESK_PARAM_SIZE = 12;
// One result record per recognised character: bytes 0-1 the Shift-JIS code of the best candidate, 2-3 the
// second's, 6-7 the third's (0 when none); bytes 4, 5 and 8 their confidences in percent.
constexpr int TESK_RESULT_SIZE = 64;
// Byte 9: 1 when a digit was read from a scribble (far more stroke or more closed loops than a digit leaves);
// its confidence is then at most TESK_SCRAWL_CONFIDENCE.
constexpr int TESK_SCRAWL_AT = 9;
constexpr unsigned char TESK_SCRAWL_CONFIDENCE = 30;
// The segment buffer of TeskSegChar.
constexpr int TESK_SEGMENT_SIZE = 800;
// Handle functions fail with this value; the others return 0 on success.
constexpr short TESK_FAIL = -10;

typedef short(WINAPI *TeskBeginFn)();
typedef short(WINAPI *TeskOpenExecEnvFn)(short engine, short mode);
typedef short(WINAPI *TeskLoadPatternDictFn)(short engine, const char *path);
typedef short(WINAPI *TeskGetDictHandleFn)(short engine, const char *path);
typedef short(WINAPI *TeskRegisterPatternDictFn)(short engine, short env, short dict);
typedef short(WINAPI *TeskSetCharTypeFn)(short engine, short dict, unsigned long mask);
// Reads one line of characters in the rectangle; result the count of records written + 1, or -1.
typedef short(WINAPI *TeskExecuteOneLineFn)(short engine, short env, const OcrImage *image, const OcrRect *rect,
                                            unsigned char *param, unsigned char *result, short maxCount, short reserved,
                                            short *status);
// Finds the characters of one box; *count gets how many there are.
typedef short(WINAPI *TeskSegCharFn)(short engine, short env, const OcrImage *image, const OcrRect *rect,
                                     unsigned char *param, unsigned char *segments, short mode, short *count);
// Reads the next character of the box last segmented into result (one record).
typedef short(WINAPI *TeskExecuteFieldCharFn)(short engine, short env, const OcrImage *image, const OcrRect *rect,
                                              short mode, unsigned char *param, unsigned char *result, short kind,
                                              short *status);
typedef short(WINAPI *TeskCancelPatternDictFn)(short engine, short env, short dict);
typedef short(WINAPI *TeskUnloadPatternDictFn)(short engine, short dict);
typedef short(WINAPI *TeskCloseExecEnvFn)(short engine, short env);
typedef short(WINAPI *TeskEndFn)(short engine);
