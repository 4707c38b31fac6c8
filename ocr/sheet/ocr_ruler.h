// The two centimetre rulers of the reading window along the sheet view, and the geometry they share
// with it.
#pragma once
#include <windows.h>

constexpr int OCR_SHEET_LEFT = 40;    // the sheet view begins this far from the reading window's left edge
constexpr int OCR_SHEET_TOP = 114;    // and this far from its top, below the tools and the ruler
constexpr int OCR_RULER_BAND = 34;    // thickness of each ruler band
constexpr int OCR_PIXELS_PER_CM = 40; // at the standard scale (4 pixels per millimetre)
// The reading window at most fills a 1024 x 768 screen.
constexpr int OCR_READ_MAX_WIDTH = 1024, OCR_READ_MAX_HEIGHT = 768;

// Centimetres a ruler shows: the paper's from the scroll offset on, limited to what fits the window.
int OcrRulerCountX(HWND reading);
int OcrRulerCountY(HWND reading);
// Draw during the reading window's WM_PAINT, on the drawing context already begun.
void OcrDrawHorzRuler(HWND reading);
void OcrDrawVertRuler(HWND reading);
// Repaint the ruler strips after the sheet view scrolled.
void OcrInvalidateHorzRuler();
void OcrInvalidateVertRuler();
