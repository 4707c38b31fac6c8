// OCR sheet items drawn as a preview of the printed sheet: character and mark boxes, choice texts, overlay
// characters, title frames, array numbers, guide rings and the mark values found by recognition. Every
// function takes the device context and the item, so that the sheet printer can draw the same items.
#pragma once
#include "common/csv.h"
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
// The item's character size for its titles, numbers and choices, on screen and on paper. A row stored
// without one (0) takes the smallest size the designer offers: a font of no height would be the screen's
// default size, and to the PostScript printer driver a font of size zero, whose error ends the job there.
constexpr int DRW_SHEET_SMALLEST_CHAR_SIZE = 6;
inline int DrwSheetCharSize(const CtlEntry &e) { return e.charSize > 0 ? e.charSize : DRW_SHEET_SMALLEST_CHAR_SIZE; }
// Box i (1-based) of a box item; false when the item has no box i.
bool DrwSheetBoxRect(const CtlEntry &e, int unit, int i, RECT *box);
// Row and column (0-based) of box i of an item: check items of returnCode 2 fill rows of
// DrwSheetGroupSize boxes, returnCode 3 columns of perLine boxes (with perLine > 0); others stand in a line.
void DrwSheetBoxCell(const CtlEntry &e, int i, int *row, int *column);
// Boxes to a row (returnCode 2) or columns (returnCode 3): length / perLine rounded up, at least 1.
int DrwSheetGroupSize(const CtlEntry &e);
// The frames round a mark item's ovals: one a row, one a column, or one round the whole item.
enum DrwMarkFrames { DRW_FRAME_WHOLE, DRW_FRAME_ROWS, DRW_FRAME_COLUMNS };
DrwMarkFrames DrwSheetMarkFrames(const CtlEntry &e, int *count);
// 1 when the choices of a check item are the single bytes of its overlay, else they are its comma fields.
bool DrwSheetSingleChoices(const CtlEntry &e);
// The choice text of check box i, boxes asked in order: the i-th byte of the overlay (a blank beyond it), or
// the overlay's next comma field through the caller's tokenizer, "" once the fields are used up (ended set).
void DrwSheetChoiceText(const CtlEntry &e, CsvScanner &scanner, bool &ended, int i, char *out);
constexpr int DRW_CHOICE_SIZE = 201; // a choice text: up to 200 bytes
// The lines of the choice shapes 'ﾚ' (a check mark) and 'X' (a cross inside a fifth of the box) in a box:
// the number of lines, each from points[2k] to points[2k + 1]; 0 for other shapes.
int DrwSheetShapeLines(unsigned char shape, const RECT &box, POINT points[4]);
// The width of the frame round a check box and its choice text: the box pitch, or for a single box without a
// gap the box and two units.
int DrwSheetChoiceFrameWidth(const CtlEntry &e, int unit);
// The gap between boxes, in grid units, that a check item's choice texts beside their boxes (left or right) need
// to stand clear of the neighbouring box, measured in the font they are drawn in; 0 for texts placed elsewhere.
int DrwSheetChoiceGapNeeded(const CtlEntry &e, int unit);
// The array number's text ("%d", "%2d", or a character from 1000 on); false when none is shown.
bool DrwSheetNumberText(const CtlEntry &e, char *out, size_t size);
// The mark value of box i (1-based) of a check item, as shown (tenths for mark type 1); -1 when none.
int DrwSheetMarkValue(const CtlEntry &e, int i);
// The frame colour of an item: 4 when it is not printed, else 1.
int DrwSheetFrameColour(const CtlEntry &e);
