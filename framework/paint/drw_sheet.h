// OCR sheet items drawn as a preview of the printed sheet: character and mark boxes, choice texts, overlay
// characters, title frames, array numbers, guide rings and the mark values found by recognition. Every
// function takes the device context and the item, so that the sheet printer can draw the same items.
#pragma once
#include "framework/controls/ctl.h"
#include <cstddef>
#include <windows.h>

// What the painter reads of the sheet besides the item.
struct DrwSheetEnv {
    int unit;            // sheet grid unit u in pixels
    int printColour;     // the sheet's print colour code: 0 or 40 plain, else 41-48
    int guideRings;      // the sheet record's ＩＮＴ８: 1 enables the guide rings of empty boxes
    int keyStyle;        // the sheet record's 予備３: 1 and 2 change the key item's boxes and rings
    int recognition;     // the sheet record's 認識エリア: margin in pixels of the frame of items without boxes
    bool pageShown;      // a scanned page image is shown under the sheet
    bool layoutEdit;     // the sheet is being laid out
    const char *keyItem; // name of the sheet's key item
    int face;            // the entry font face (EDTFONT)
};
// The environment of the sheet shown in the slot, from the sheet state.
DrwSheetEnv DrwSheetEnvOf(int slot);

// The body of an item (called by the control painter for sheet items).
void DrwSheetBody(HDC dc, const CtlEntry &e, const DrwSheetEnv &env);
// The item's title in its title rectangle (called by the caption painter for sheet items).
void DrwSheetTitle(HDC dc, const CtlEntry &e, const char *title, const RECT &titleRect, const DrwSheetEnv &env);
// A left title of several lines ('|' separates them) ending before the item.
void DrwSheetCaption(HDC dc, const CtlEntry &e, const char *title, int colourCode, const DrwSheetEnv &env);
// A title frame: dotted for the colour codes -1, 0 and 40 unless titleFrame is 2, else solid; in colour.
void DrwTitleFrame(HDC dc, int left, int top, int right, int bottom, int titleFrame, int colourCode, int colour);
// The array number beside the item.
void DrwSheetNumber(HDC dc, const CtlEntry &e, const DrwSheetEnv &env);
// Characters side by side from (x, y), each in its own box.
void DrwBoxedChars(HDC dc, const CtlEntry &e, int x, int y, const char *text, const DrwSheetEnv &env);
// Guide rings in a box: mode 1 only the middle line.
void DrwRingPair(HDC dc, int left, int top, int right, int bottom, int mode, int unit);

// Geometry and texts shared with printing.
// Box i (1-based) of a box item; false when the item has no box i.
bool DrwSheetBoxRect(const CtlEntry &e, int unit, int i, RECT *box);
// The array number's text ("%d", "%2d", or a character from 1000 on); false when none is shown.
bool DrwSheetNumberText(const CtlEntry &e, char *out, size_t size);
// The mark value of box i (1-based) of a check item, as shown (tenths for mark type 1); -1 when none.
int DrwSheetMarkValue(const CtlEntry &e, int i);
// The frame colour of an item: 4 when it is not printed, else 1.
int DrwSheetFrameColour(const CtlEntry &e);
