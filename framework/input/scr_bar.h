// Scroll bars of screens larger than their windows, and stand-alone scroll-bar controls (SB_CTL), which only
// move their thumb. Each slot keeps its scroll position, which the painter takes as its drawing offset.
#pragma once
#include <windows.h>

// Set up a bar for the extent and the visible page: the maximum position (extent - page, the bar shown at
// 0), or 0 with the bar hidden when the page holds the extent; kept for the slot when slot >= 0.
int ScrBarSetH(HWND window, int slot, int bar, int extent, int page);
int ScrBarSetV(HWND window, int slot, int bar, int extent, int page);
int ScrBarSetVPos(HWND window, int slot, int bar, int extent, int page, int position);
int ScrBarInitH(HWND window, int slot);
int ScrBarInitV(HWND window, int slot);
// WM_HSCROLL and WM_VSCROLL: the new position. A line divisor above 0 makes the step extent / divisor (-1
// horizontally: the extent is the step); page lines >= 1 make the page that many steps, else a page divisor
// above 0 makes it extent / divisor; steps not given stay as the last call left them.
int ScrBarOnHScroll(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                    int pageLines, int position);
int ScrBarOnHScrollSnap(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                        int pageLines, int position);
int ScrBarOnVScroll(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                    int pageLines, int position);
int ScrBarOnVScrollSnap(HWND window, int slot, int bar, WPARAM wparam, int extent, int lineDivisor, int pageDivisor,
                        int pageLines, int position);
// Scrolling by code: 0 line up, 1 line down, 2 page up, 3 page down, 7 the end, 11 the start.
int ScrBarScrollV(HWND window, int slot, int bar, int code, int extent, int lineDivisor, int page, int position);
int ScrBarStepRight(int step, int position);
int ScrBarStepLeft(int step, int position);
int ScrBarStepDown(int step, int position);
int ScrBarStepUp(int step, int position);
int ScrBarLineRight(int position);
int ScrBarPageRight(int position);
int ScrBarLineLeft(int position);
int ScrBarPageLeft(int position);
int ScrBarLineDown(int position);
int ScrBarPageDown(int position);
int ScrBarLineUp(int position);
int ScrBarPageUp(int position);
// Scrolls the window of the last scroll below its slot's top band.
void ScrBarScrollArea(int dx, int dy);
void ScrBarRepaintBody(HWND window, int slot);
void ScrBarRepaintAll(HWND window, int slot);
// The maximum position kept for the slot (0 horizontal, 1 vertical).
int ScrBarMax(int slot, int axis);
