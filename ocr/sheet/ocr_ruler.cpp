// The centimetre rulers of the reading window: a band above the sheet view (across) and one left of it
// (down), a long tick and a number per centimetre and a short tick per millimetre, numbered from the
// centimetres scrolled off the view. Draws on the framework's drawing context; reads the reading state.
#include "ocr/sheet/ocr_ruler.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr_win.h"
#include "ocr/sheet/sht_state.h"
#include <cstdio>

static const int MM_STEP = OCR_PIXELS_PER_CM / 10;
static const int SHORT_TICK = 10;

static int Fit(int paperCm, int offsetCm, int room)
{
    int count = paperCm - offsetCm;
    int fits = room / OCR_PIXELS_PER_CM;
    if (count > fits)
        count = fits;
    return count < 0 ? 0 : count;
}

int OcrRulerCountX(HWND reading)
{
    RECT client;
    GetClientRect(reading, &client);
    return Fit(g_reading.paper.widthCm, g_reading.rulerOffsetX, client.right - OCR_SHEET_LEFT);
}

int OcrRulerCountY(HWND reading)
{
    RECT client;
    GetClientRect(reading, &client);
    return Fit(g_reading.paper.heightCm, g_reading.rulerOffsetY, client.bottom - OCR_SHEET_TOP);
}

// A line drawn twice: in colour 7 one pixel up and left, then in colour 0.
static void EtchedLine(int x1, int y1, int x2, int y2)
{
    DrwLine(x1 - 1, y1 - 1, x2 - 1, y2 - 1, 1, 7);
    DrwLine(x1, y1, x2, y2, 1, 0);
}

static void BandFrame(int left, int top, int right, int bottom)
{
    DrwFrame(left - 1, top - 1, right - 1, bottom - 1, 1, 7);
    DrwFrame(left, top, right, bottom, 1, 0);
}

void OcrDrawHorzRuler(HWND reading)
{
    int count = OcrRulerCountX(reading);
    if (count == 0)
        return;
    const int top = OCR_SHEET_TOP - OCR_RULER_BAND, edge = OCR_SHEET_TOP;
    BandFrame(OCR_SHEET_LEFT, top, OCR_SHEET_LEFT + count * OCR_PIXELS_PER_CM, edge);
    DrwSetFont(1, 14);
    for (int i = 0; i <= count; i++) {
        int x = OCR_SHEET_LEFT + i * OCR_PIXELS_PER_CM;
        EtchedLine(x, top + 5, x, edge);
        if (i < count)
            for (int mm = 1; mm < 10; mm++)
                DrwLine(x + mm * MM_STEP, edge - SHORT_TICK, x + mm * MM_STEP, edge, 1, 0);
        if (i >= 1) {
            char label[16];
            snprintf(label, sizeof label, "%2d", i + g_reading.rulerOffsetX);
            DrwText(x - 16, top + 4, label, 0);
        }
    }
}

void OcrDrawVertRuler(HWND reading)
{
    int count = OcrRulerCountY(reading);
    if (count == 0)
        return;
    const int left = OCR_SHEET_LEFT - OCR_RULER_BAND, edge = OCR_SHEET_LEFT;
    BandFrame(left, OCR_SHEET_TOP, edge, OCR_SHEET_TOP + count * OCR_PIXELS_PER_CM);
    DrwSetFont(1, 14);
    for (int i = 0; i <= count; i++) {
        int y = OCR_SHEET_TOP + i * OCR_PIXELS_PER_CM;
        EtchedLine(left + 6, y, edge, y);
        if (i < count)
            for (int mm = 1; mm < 10; mm++)
                DrwLine(edge - SHORT_TICK, y + mm * MM_STEP, edge, y + mm * MM_STEP, 1, 0);
        if (i >= 1) {
            char label[16];
            snprintf(label, sizeof label, "%2d", i + g_reading.rulerOffsetY);
            DrwText(left + 3, y - 14, label, 0);
        }
    }
}

void OcrInvalidateHorzRuler()
{
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    if (!reading)
        return;
    // To the window's right edge: after a scroll the band may end short of where it ended before.
    RECT client;
    GetClientRect(reading, &client);
    RECT band = {0, OCR_SHEET_TOP - OCR_RULER_BAND - 1, client.right, OCR_SHEET_TOP + 1};
    InvalidateRect(reading, &band, TRUE);
}

void OcrInvalidateVertRuler()
{
    HWND reading = ScrWindow(SCRW_DOVI_READ);
    if (!reading)
        return;
    RECT client;
    GetClientRect(reading, &client);
    RECT band = {0, OCR_SHEET_TOP - 1, OCR_SHEET_LEFT + 1, client.bottom};
    InvalidateRect(reading, &band, TRUE);
}
