// The cursor bars of each slot: the position readout (bar 0) and the help balloon (bar 1).
#pragma once
#include <windows.h>

// The position readout in the first cursor bar: "caption(name) [column:row]", or the sheet units and
// pixels of a sheet item, placed at the bar point (content coordinates).
void ScrShowPosition(int index, int barX, int barY, int x, int y);
// Moves cursor bar 0 or 1 of the current slot to the rectangle (client coordinates) and shows the text in
// it: the position readout, or a balloon (balloon 1: raised, "|" starts a line). It keeps the text.
void ScrBarShow(int which, int x, int y, int width, int height, const char *text, int balloon);
// Moves both cursor bars of the current slot out of sight.
void ScrHideCursorBars();
