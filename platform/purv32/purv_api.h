// The noise-removal library's entry points as this system calls them.
#pragma once
#include "platform/tesk32/tesk_api.h"

// Failure result of PurvEraseNoise; PurvGetError then tells why.
constexpr short PURV_FAIL = -9;
// Error codes PurvGetError writes into its 4-byte buffer.
constexpr long PURV_ERR_NONE = 0;
constexpr long PURV_ERR_ARGUMENT = 1; // a null pointer, an image that is not 1-bit, or a size below 1
constexpr long PURV_ERR_MEMORY = 2;

// Erases every black speck whose bounding box is at most size pixels wide and high, inside rect, in place.
// Result 0, or PURV_FAIL.
typedef short(WINAPI *PurvEraseNoiseFn)(OcrImage *image, const OcrRect *rect, const short *size);
// Writes the error of the last failed call into buffer (4 bytes); kind 1 asks for the error code.
typedef short(WINAPI *PurvGetErrorFn)(void *buffer, short kind);
