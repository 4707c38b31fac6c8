// The preview page window (Fom): the white, scrollable page into which the window that asked for a print
// draws its preview; and the page title and page number of the table and graph output.
#pragma once
#include <windows.h>

// What the page geometry of the print settings keeps for the preview page: its scroll ranges, the page
// margin and the inner page size, the visible part, in pixels; the page height in output units.
struct PrnGeometry {
    int hRange, vRange;
    int margin;
    int innerWidth, innerHeight;
    int visibleWidth, visibleHeight;
    int unitHeight;
};
extern PrnGeometry g_prnGeometry;

// Registers the class Fom and creates its window (a visible popup of size 0 with scroll bars).
HWND PrnCreatePreview(HWND parent);
LRESULT CALLBACK FomWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// A centred title at the top of the page, in face 0 at 26 units.
void OutPageTitle(const char *text);
// A centred page number at the bottom of the page when the switch is 1; position 0 or 1 on the printer.
void OutPageNumber(int page, int on, int position);
