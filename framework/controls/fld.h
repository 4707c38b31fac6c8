// Field-by-name access to the controls of the current screen: values, states, captions, colours, the focus,
// numbered series and record fills; the input method of the edit box. Every name may be a cursor command.
// An unknown name changes nothing; getters then answer 0 (-1 for the state) and leave destinations alone.
// Numbered forms ("N") name the field base + "%02d" of n (base + "%03d" from 100 on).
#pragma once
#include <cstddef>
#include <windows.h>

// Values.
void FldSetText(const char *name, const char *text);
void FldSetInt(const char *name, int value);
void FldSetLong(const char *name, long value);
void FldSetChar(const char *name, char value);
void FldSetDouble(const char *name, double value);
void FldClear(const char *name);
void FldGetText(const char *name, char *dest, size_t size);
int FldGetInt(const char *name);
long FldGetLong(const char *name);
double FldGetDouble(const char *name);
char FldGetChar(const char *name);
// The shared field buffer, valid until the next field operation.
const char *FldTextOf(const char *name);
void FldGetRawText(const char *name, char *dest, size_t size);
void FldCopy(const char *destName, const char *sourceName);
void FldCopyN(const char *destBase, int m, const char *sourceBase, int n);
void FldGetEntryValue(char *dest, size_t size);
// Puts the value at focus time back into the current field and marks it changed.
void FldRestoreEntryValue();

void FldSetTextN(const char *base, int n, const char *text);
void FldSetIntN(const char *base, int n, int value);
void FldSetLongN(const char *base, int n, long value);
void FldSetCharN(const char *base, int n, char value);
void FldSetDoubleN(const char *base, int n, double value);
void FldClearN(const char *base, int n);
void FldGetTextN(const char *base, int n, char *dest, size_t size);
int FldGetIntN(const char *base, int n);
long FldGetLongN(const char *base, int n);
char FldGetCharN(const char *base, int n);
double FldGetDoubleN(const char *base, int n);
void FldGetRawTextN(const char *base, int n, char *dest, size_t size);
const char *FldTextOfN(const char *base, int n);

void FldSetTextOn(int slot, const char *name, const char *text);
void FldSetIntOn(int slot, const char *name, int value);
void FldSetLongOn(int slot, const char *name, long value);
void FldSetCharOn(int slot, const char *name, char value);
void FldSetDoubleOn(int slot, const char *name, double value);
void FldSetTextOnN(int slot, const char *base, int n, const char *text);
void FldSetIntOnN(int slot, const char *base, int n, int value);
void FldSetLongOnN(int slot, const char *base, int n, long value);
void FldSetCharOnN(int slot, const char *base, int n, char value);
void FldSetDoubleOnN(int slot, const char *base, int n, double value);

// Attributes. The setters marked "repaint" draw the control again.
void FldHide(const char *name); // repaint
void FldHideN(const char *base, int n);
int FldDisable(const char *name); // repaint; -1 for an unknown name
int FldDisableN(const char *base, int n);
void FldEnable(const char *name); // repaint
void FldEnableN(const char *base, int n);
int FldGetState(const char *name);
constexpr int FLD_STATE_HIDDEN = 3, FLD_STATE_DISABLED = 2, FLD_STATE_ENABLED = 1; // FldSetState modes
// Mode 3 hidden, 2 disabled, 1 enabled; "/BUTT" sets every button of the screen. Repaint.
void FldSetState(const char *name, int mode);
int FldGetLength(const char *name);
int FldGetDigits(const char *name);
int FldGetDecimals(const char *name);
void FldSetLengthDigits(const char *name, int length, int digits);
char FldGetType(const char *name);
char FldGetEditKind(const char *name);
void FldSetType(const char *name, char type);
int FldGetKind(const char *name);
void FldSetFrameKind(const char *name, int frameKind);
// The field code; "/NEXT" gives the code of the control that took the focus at the last commit.
int FldGetCode(const char *name);
int FldNameNumber(const char *name);
void FldGetName(const char *name, char *dest, size_t size);
void FldRename(const char *name, const char *newName);
char FldTypeAt(int slot, int n);
int FldSetTextColor(const char *name, int colour); // -1 for an unknown name
int FldSetTextColorN(const char *base, int n, int colour);
void FldSetBackColor(const char *name, int colour); // repaint
void FldSetBackColorN(const char *base, int n, int colour);
void FldSetColors(const char *name, int textColour, int backColour); // each when 0 or more; repaint
void FldSetColorsN(const char *base, int n, int textColour, int backColour);
void FldSetTextColorOn(int slot, const char *name, int colour);
void FldSetBackColorOn(int slot, const char *name, int colour);
void FldGetCaption(const char *name, char *dest, size_t size);
void FldSetCaption(const char *name, const char *text);
void FldSetCaptionOn(int slot, const char *name, const char *text);
void FldSetCaptionNow(const char *name, const char *text);
void FldGetList(const char *name, char *dest, size_t size);
void FldSetList(const char *name, const char *text); // repaint
void FldGetHelp(const char *name, char *dest, size_t size);
void FldSetHelp(const char *name, const char *text);
void FldSetBitmap(const char *name, const char *file); // repaint
void FldGetBitmap(const char *name, char *dest, size_t size);
// 1 width, 2 height, 3 x, 4 x + width; 0 for another selector.
int FldGetGeometry(const char *name, int selector);
void FldGetSize(const char *name, int *width, int *height);
void FldSetPos(const char *name, int x, int y);
void FldSetX(const char *name, int x);
void FldSetColumnLength(const char *name, int column, int length);

// Focus, series and records.
// Moves the focus to the control; an unknown name takes the slot's first control and hides the edit box.
void FldSetFocus(const char *name);
void FldSeriesUp(const char *base, int from, int to);
void FldSeriesDown(const char *base, int from, int to);
void FldSeriesUpText(const char *base, int from, int to, const char *value);
void FldSeriesUpChar(const char *base, int from, int to, char value);
void FldSeriesUpInt(const char *base, int from, int to, int value);
void FldSeriesUpLong(const char *base, int from, int to, long value);
void FldSeriesUpDouble(const char *base, int from, int to, double value);
void FldSeriesDownText(const char *base, int from, int to, const char *value);
void FldSeriesDownChar(const char *base, int from, int to, char value);
void FldSeriesDownInt(const char *base, int from, int to, int value);
void FldSeriesDownLong(const char *base, int from, int to, long value);
void FldSeriesDownDouble(const char *base, int from, int to, double value);
void FldSeriesUpClear(const char *base, int from, int to);
void FldSeriesUpClear2(const char *base, int from, int unused, int to);
void FldSeriesDownClear(const char *base, int from, int to);
// The field named like a column takes the column's value in the table's current record.
void FldFromDbText(const char *name, int table);
void FldFromDbInt(const char *name, int table);
void FldFromDbChar(const char *name, int table);
void FldFromDbDouble(const char *name, int table);
void FldFromDbTextN(const char *base, int n, int table);
void FldFromDbIntN(const char *base, int n, int table);
void FldFromDbCharN(const char *base, int n, int table);
void FldFromDbDoubleN(const char *base, int n, int table);
void FldFromDbTextOr(const char *name, int table, const char *defaultText);
void FldFromDbIntOr(const char *name, int table, int defaultValue);
// The array element number of a control with its name less the number as head: the stored element number
// (the name less as many bytes as "%2d" prints for it), else the name's trailing digits; -1 without one.
int FldNameSplit(char *head, size_t size, int index);
