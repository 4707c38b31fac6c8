// The list window's row geometry, as row selection reads it.
#pragma once

// Left x, top y, right x and bottom y of the first row of the list's cells (content coordinates before the
// top margin) and the number of rows; the number of columns. More than 50 rows are reported, still counted.
int LstGetCellGeometry(int *left, int *top, int *right, int *bottom, int *rows);
// Places the list's vertical scroll bar beside its rows, or moves it away.
void LstPlaceScrollBar();
void LstHideScrollBar();
