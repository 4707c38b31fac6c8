// Printing of OCR sheet items in the O scale: each item whole (boxes, contents, choice texts, frames, title
// and number), blank in sheet mode 1, with what was read in sheet mode 2.
#pragma once

// One item of the control table; the offsets are the sheet's print offset in sheet pixels. Nothing for an
// item without a print flag.
void OutSheetField(int index, int xOffset, int yOffset);
// The array number of an item beside its device box (L, T, R, B before margins).
void OutItemNumber(int index, int L, int T, int R, int B);
// A choice text placed by the item's choice position beside the box (x, y, w, h device units).
void OutChoiceText(int x, int y, int w, int h, const char *text, int index);
// Each character of the text in its own frame from (x, y), filled for mark type 1.
void OutFramedChars(int index, const char *text, int x, int y, int colour);
// A left title in lines ('|' separates them), right-aligned on the first line's width before the item's left
// edge L and centred on its height (T to B); a one-line title framed when the item has a title frame.
void OutItemTitleLines(int index, const char *text, int colour, int L, int T, int B);
