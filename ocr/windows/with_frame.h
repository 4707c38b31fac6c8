// The image check windows: WITHFRAME over the whole screen with its rulers and hints, and inside it
// WITHIMAGE, the converted page of the shown side at 80 pixels a centimetre with every read box drawn over
// it.
#pragma once
#include <windows.h>

constexpr int WITH_PIXELS_PER_CM = 80; // the sheet's zoom 10 times the character width 8

// Opens the check over the reading window (disabled meanwhile). 0, or -1 after the message.
int WithFrameOpen();
LRESULT CALLBACK WithFrameWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK WithImageWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The read boxes of the sheet screen at twice the sheet's scale, on the drawing context begun.
void WithImageDrawFrames();
// The rulers of the check window: factor 10 gives 80 pixels a centimetre; count centimetres from first.
void OcrDrawHorzRulerScaled(int factor, int count, int first);
void OcrDrawVertRulerScaled(int factor, int count, int first);
void WithImageInvalidateHorzRuler();
void WithImageInvalidateVertRuler();
// The shown ratios the check draws with (IMGRATE1, IMGRATE2 when it opened).
double WithShownRatioX();
double WithShownRatioY();
