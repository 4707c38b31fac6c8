// The field-by-name layer over the shared control table: every name goes through CtlFind, so the cursor
// commands work wherever a field name does. Owns the shared field and name buffers.
#include "framework/controls/fld.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include "db/db.h"
#include "framework/controls/ctl.h"
#include "framework/input/ctl_focus.h"
#include "framework/paint/drw_ctl.h"
#include "framework/controls/ctl_text.h"
#include "framework/paint/drw.h"
#include "framework/screen/scr_slot.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <imm.h>
#include <string>

// Written by FldTextOf and FldSetDoubleOn, so a pointer got from FldTextOf shows another text as
// soon as one of the number getters or a double setter runs. Callers that need a text for longer
// must copy it.
static char s_field[SCR_WORK_TEXT_SIZE]; // the shared field buffer
static char s_name[CTL_NAME_SIZE];       // the last numbered name

// Read afresh at every call, so the forms without a slot argument act on whichever slot is current
// at that moment.
static int Cur() { return ScrCurrentSlot(); }

// The control of the slot's run with that name or command; -1 when none.
static int FldFindOn(int slot, const char *name)
{
    ScrSlot *s = ScrSlotAt(slot);
    // An empty name is not refused here but goes on to CtlFind; setters that must ignore one test
    // name[0] themselves.
    if (!s || !name)
        return -1;
    int index = CtlFind(slot, name);
    // CtlFind's index counts in the table shared by the slots, so a hit outside this slot's run is
    // refused. With firstControl 40 and controlCount 5, indexes 40 to 44 pass and 45 gives -1.
    return index >= s->firstControl && index < s->firstControl + s->controlCount ? index : -1;
}
// Leans on CtlAt giving null for -1; the getters and setters below test only the pointer.
static CtlEntry *FldAt(const char *name) { return CtlAt(FldFindOn(Cur(), name)); }

// The name is built in s_name and overwritten by the next call, so a caller that needs two
// numbered names at once must copy the first. "QTY" with 7 gives "QTY07", with 100 "QTY100"; a
// null base leaves just the number, and a long name is cut to the buffer.
static const char *FldNameN(const char *base, int n)
{
    snprintf(s_name, sizeof s_name, n < 100 ? "%s%02d" : "%s%03d", base ? base : "", n);
    return s_name;
}

// The control's rectangle widened by 2 left, up and right and 4 down is drawn again.
static void FldRepaint(int index)
{
    CtlEntry *e = CtlAt(index);
    ScrSlot *s = ScrSlotAt(Cur());
    if (!e || !s || !s->window)
        return;
    // Control coordinates less the slot's draw offset give window coordinates: x 100, width 50 and
    // drawX 20 make left 78 and right 132.
    RECT r = {e->x - 2 - s->drawX, e->y - 2 - s->drawY, e->x + e->width + 2 - s->drawX,
              e->y + e->height + 4 - s->drawY};
    // Only marks the area; the drawing itself comes with the next WM_PAINT, and TRUE has the
    // background erased first.
    InvalidateRect(s->window, &r, TRUE);
}

// Values.
void FldSetText(const char *name, const char *text) { CtlPutText(Cur(), name, text); }
void FldSetTextOn(int slot, const char *name, const char *text) { CtlPutText(slot, name, text); }
void FldSetIntOn(int slot, const char *name, int value)
{
    char text[32];
    snprintf(text, sizeof text, "%d", value);
    CtlPutText(slot, name, text);
}
void FldSetLongOn(int slot, const char *name, long value)
{
    char text[32];
    snprintf(text, sizeof text, "%ld", value);
    CtlPutText(slot, name, text);
}
// A '\0' value becomes the empty text, so it clears the field just as FldClear does.
void FldSetCharOn(int slot, const char *name, char value)
{
    char text[2] = {value, '\0'};
    CtlPutText(slot, name, text);
}
void FldSetDoubleOn(int slot, const char *name, double value)
{
    // "%f" writes six decimals, 12.5 as "12.500000", and CtlPutText then brings that into the
    // control's own format. A very large double prints over 300 characters, which snprintf cuts to
    // the buffer.
    snprintf(s_field, sizeof s_field, "%f", value);
    CtlPutText(slot, name, s_field);
}
void FldSetInt(const char *name, int value) { FldSetIntOn(Cur(), name, value); }
void FldSetLong(const char *name, long value) { FldSetLongOn(Cur(), name, value); }
void FldSetChar(const char *name, char value) { FldSetCharOn(Cur(), name, value); }
void FldSetDouble(const char *name, double value) { FldSetDoubleOn(Cur(), name, value); }
// CtlPutText ignores an empty text for a control of type CTL_TYPE_OUTPUT, so such a control keeps
// its value.
void FldClear(const char *name) { FldSetText(name, ""); }

void FldGetText(const char *name, char *dest, size_t size) { CtlGetText(Cur(), name, dest, size); }
const char *FldTextOf(const char *name)
{
    // CtlGetText leaves its destination alone for an unknown control; without this the caller
    // would get the text of the field read before.
    if (FldFindOn(Cur(), name) < 0)
        s_field[0] = '\0';
    CtlGetText(Cur(), name, s_field, sizeof s_field);
    return s_field;
}
// Getters of numbers read into the shared buffer; a text that is no number is 0.
int FldGetInt(const char *name) { return atoi(FldTextOf(name)); }
// Conversion stops at the first character that does not belong to a whole number: "-12.50" gives
// -12 here and -12.5 in FldGetDouble.
long FldGetLong(const char *name) { return atol(FldTextOf(name)); }
double FldGetDouble(const char *name) { return atof(FldTextOf(name)); }
// Just the first byte of the text; an empty field gives '\0'.
char FldGetChar(const char *name) { return FldTextOf(name)[0]; }
void FldGetRawText(const char *name, char *dest, size_t size) { CtlGetRawText(Cur(), name, dest, size); }

void FldCopy(const char *destName, const char *sourceName)
{
    if (FldFindOn(Cur(), sourceName) < 0)
        return; // nothing is copied from a field that does not exist
    // A local buffer that CtlGetText fills only when the control is found; the test above keeps an
    // uninitialised text from reaching CtlPutText.
    char text[SCR_WORK_TEXT_SIZE];
    CtlGetText(Cur(), sourceName, text, sizeof text);
    CtlPutText(Cur(), destName, text);
}
// Both names come out of the same s_name buffer, so each is copied before the next is built. Base
// "B" with m 3 and base "A" with n 12 copies A12 into B03.
void FldCopyN(const char *destBase, int m, const char *sourceBase, int n)
{
    char source[CTL_NAME_SIZE];
    StrCopy(source, sizeof source, FldNameN(sourceBase, n));
    char dest[CTL_NAME_SIZE];
    StrCopy(dest, sizeof dest, FldNameN(destBase, m));
    FldCopy(dest, source);
}
void FldGetEntryValue(char *dest, size_t size) { StrCopy(dest, size, CtlEntryValue()); }
void FldRestoreEntryValue()
{
    // The put works from its own copy, so it does not depend on what formatting and redrawing do
    // to the stored entry value. The changed mark is set last, after the value is back in place.
    char value[SCR_WORK_TEXT_SIZE];
    StrCopy(value, sizeof value, CtlEntryValue());
    FldSetText("/CUR", value);
    CtlMarkChanged();
}

// The numbered forms build the name in s_name and hand it straight to the plain form. The plain
// forms build no numbered name themselves, so the pointer holds for the length of the call.
void FldSetTextN(const char *base, int n, const char *text) { FldSetText(FldNameN(base, n), text); }
void FldSetIntN(const char *base, int n, int value) { FldSetInt(FldNameN(base, n), value); }
void FldSetLongN(const char *base, int n, long value) { FldSetLong(FldNameN(base, n), value); }
void FldSetCharN(const char *base, int n, char value) { FldSetChar(FldNameN(base, n), value); }
void FldSetDoubleN(const char *base, int n, double value) { FldSetDouble(FldNameN(base, n), value); }
void FldClearN(const char *base, int n) { FldClear(FldNameN(base, n)); }
void FldGetTextN(const char *base, int n, char *dest, size_t size) { FldGetText(FldNameN(base, n), dest, size); }
int FldGetIntN(const char *base, int n) { return FldGetInt(FldNameN(base, n)); }
long FldGetLongN(const char *base, int n) { return FldGetLong(FldNameN(base, n)); }
char FldGetCharN(const char *base, int n) { return FldGetChar(FldNameN(base, n)); }
double FldGetDoubleN(const char *base, int n) { return FldGetDouble(FldNameN(base, n)); }
void FldGetRawTextN(const char *base, int n, char *dest, size_t size) { FldGetRawText(FldNameN(base, n), dest, size); }
const char *FldTextOfN(const char *base, int n) { return FldTextOf(FldNameN(base, n)); }
void FldSetTextOnN(int slot, const char *base, int n, const char *text) { FldSetTextOn(slot, FldNameN(base, n), text); }
void FldSetIntOnN(int slot, const char *base, int n, int value) { FldSetIntOn(slot, FldNameN(base, n), value); }
void FldSetLongOnN(int slot, const char *base, int n, long value) { FldSetLongOn(slot, FldNameN(base, n), value); }
void FldSetCharOnN(int slot, const char *base, int n, char value) { FldSetCharOn(slot, FldNameN(base, n), value); }
void FldSetDoubleOnN(int slot, const char *base, int n, double value)
{
    FldSetDoubleOn(slot, FldNameN(base, n), value);
}

void FldSetState(const char *name, int mode)
{
    ScrSlot *s = ScrSlotAt(Cur());
    // "/BUTT" stands for a group and not for one control, so it is caught before the name lookup
    // and walks the slot's whole run; each button is set and marked for redraw on its own.
    if (name && strcmp(name, "/BUTT") == 0) {
        for (int i = s->firstControl; i < s->firstControl + s->controlCount; i++)
            if (CtlIsButton(CtlAt(i)->type)) {
                CtlSetState(i, mode);
                FldRepaint(i);
            }
        return;
    }
    int index = FldFindOn(Cur(), name);
    if (index < 0)
        return;
    CtlSetState(index, mode);
    FldRepaint(index);
}

void FldHide(const char *name) { FldSetState(name, FLD_STATE_HIDDEN); }
void FldHideN(const char *base, int n) { FldHide(FldNameN(base, n)); }
int FldDisable(const char *name)
{
    // FldSetState returns nothing for an unknown name, so the lookup is made here first to have a
    // result to report.
    if (FldFindOn(Cur(), name) < 0)
        return -1;
    FldSetState(name, FLD_STATE_DISABLED);
    return 0;
}
int FldDisableN(const char *base, int n) { return FldDisable(FldNameN(base, n)); }
void FldEnable(const char *name) { FldSetState(name, FLD_STATE_ENABLED); }
void FldEnableN(const char *base, int n) { FldEnable(FldNameN(base, n)); }
int FldGetState(const char *name)
{
    CtlEntry *e = FldAt(name);
    return e ? e->state : -1;
}
int FldGetLength(const char *name)
{
    CtlEntry *e = FldAt(name);
    return e ? e->length : 0;
}
int FldGetDigits(const char *name)
{
    CtlEntry *e = FldAt(name);
    return e ? e->digits : 0;
}
int FldGetDecimals(const char *name)
{
    CtlEntry *e = FldAt(name);
    return e ? e->decimals : 0;
}
// Changes only the two numbers: the stored value is not formatted again and nothing is redrawn.
// The digits also steer CtlGetText, where a field with edit 'Z', digits 5 and value "42" reads as
// "00042".
void FldSetLengthDigits(const char *name, int length, int digits)
{
    CtlEntry *e = name && name[0] ? FldAt(name) : nullptr;
    if (e) {
        e->length = length;
        e->digits = digits;
    }
}
char FldGetType(const char *name)
{
    CtlEntry *e = FldAt(name);
    return e ? e->type : 0;
}
char FldGetEditKind(const char *name)
{
    CtlEntry *e = FldAt(name);
    return e ? e->edit : 0;
}
// The type decides how CtlPutText and CtlGetText treat the value from now on, but the value
// already stored stays as it is and the control is not redrawn.
void FldSetType(const char *name, char type)
{
    if (CtlEntry *e = FldAt(name))
        e->type = type;
}
int FldGetKind(const char *name)
{
    CtlEntry *e = FldAt(name);
    return e ? e->kind : 0;
}
void FldSetFrameKind(const char *name, int frameKind)
{
    int index = FldFindOn(Cur(), name);
    if (index < 0)
        return;
    // Kept in a signed char, so only -128 to 127 survive the cast.
    CtlAt(index)->frameKind = (signed char)frameKind;
    FldRepaint(index);
}
int FldGetCode(const char *name)
{
    ScrSlot *s = ScrSlotAt(Cur());
    // In layout editing every name answers 0, "/NEXT" included, because this test comes first.
    if (s->layoutEdit)
        return 0;
    if (name && strcmp(name, "/NEXT") == 0)
        return CtlLastFieldCode();
    CtlEntry *e = FldAt(name);
    return e ? e->fieldCode : 0;
}
// Reads the last two characters of the stored name, not of the argument, which may be a cursor
// command: "QTY07" gives 7, while "QTY" gives 0 because "TY" is no number. Names shorter than two
// characters are kept out so the pointer cannot start before the name.
int FldNameNumber(const char *name)
{
    CtlEntry *e = FldAt(name);
    size_t n = e ? strlen(e->name) : 0;
    return n >= 2 ? atoi(e->name + n - 2) : 0;
}
void FldGetName(const char *name, char *dest, size_t size)
{
    if (CtlEntry *e = FldAt(name))
        StrCopy(dest, size, e->name);
}
// Changes the entry itself, so later lookups must use the new name.
void FldRename(const char *name, const char *newName)
{
    if (CtlEntry *e = FldAt(name))
        StrCopy(e->name, sizeof e->name, newName);
}
char FldTypeAt(int slot, int n)
{
    CtlEntry *e = CtlAt(CtlAbsIndex(slot, n));
    return e ? e->type : 0;
}

// Stores the colour without a redraw, and the slot need not be the current one; FldSetColors is
// the form that repaints.
void FldSetTextColorOn(int slot, const char *name, int colour)
{
    if (CtlEntry *e = CtlAt(FldFindOn(slot, name)))
        e->textColour = colour;
}
void FldSetBackColorOn(int slot, const char *name, int colour)
{
    // Kept in one byte: 0 to 255 survive, 256 would become 0. A negative colour does not mean
    // "keep" here as it does in FldSetColors.
    if (CtlEntry *e = CtlAt(FldFindOn(slot, name)))
        e->backColour = (unsigned char)colour;
}
int FldSetTextColor(const char *name, int colour)
{
    if (FldFindOn(Cur(), name) < 0)
        return -1;
    FldSetTextColorOn(Cur(), name, colour);
    return 0;
}
int FldSetTextColorN(const char *base, int n, int colour) { return FldSetTextColor(FldNameN(base, n), colour); }
void FldSetColors(const char *name, int textColour, int backColour)
{
    int index = FldFindOn(Cur(), name);
    if (index < 0)
        return;
    // A negative colour leaves that part as it is, which is how FldSetBackColor changes the
    // background alone by passing -1 for the text.
    if (textColour >= 0)
        CtlAt(index)->textColour = textColour;
    if (backColour >= 0)
        CtlAt(index)->backColour = (unsigned char)backColour;
    FldRepaint(index);
}
void FldSetBackColor(const char *name, int colour) { FldSetColors(name, -1, colour); }
void FldSetBackColorN(const char *base, int n, int colour) { FldSetBackColor(FldNameN(base, n), colour); }
void FldSetColorsN(const char *base, int n, int textColour, int backColour)
{
    FldSetColors(FldNameN(base, n), textColour, backColour);
}

void FldGetCaption(const char *name, char *dest, size_t size)
{
    if (CtlEntry *e = FldAt(name))
        StrCopy(dest, size, e->caption);
}
// Only stores the caption; a visible control shows it at its next drawing. FldSetCaptionNow is the
// form that draws at once.
void FldSetCaptionOn(int slot, const char *name, const char *text)
{
    CtlEntry *e = name && name[0] ? CtlAt(FldFindOn(slot, name)) : nullptr;
    if (e)
        StrCopy(e->caption, sizeof e->caption, text);
}
void FldSetCaption(const char *name, const char *text) { FldSetCaptionOn(Cur(), name, text); }
void FldSetCaptionNow(const char *name, const char *text)
{
    int index = FldFindOn(Cur(), name);
    ScrSlot *s = ScrSlotAt(Cur());
    if (index < 0)
        return;
    StrCopy(CtlAt(index)->caption, sizeof CtlAt(index)->caption, text);
    // Draws the new caption straight away, without waiting for a paint message; DrwBeginDC and
    // DrwEndDC must stay paired around the drawing. The FldRepaint afterwards still has the whole
    // control drawn again with its background erased.
    if (s->window) {
        DrwBeginDC(s->window, Cur(), s->drawX, s->drawY);
        DrwCtlCaption(index, CtlAt(index)->caption);
        DrwEndDC();
    }
    FldRepaint(index);
}
void FldGetList(const char *name, char *dest, size_t size)
{
    if (CtlEntry *e = FldAt(name))
        StrCopy(dest, size, e->list);
}
void FldSetList(const char *name, const char *text)
{
    int index = FldFindOn(Cur(), name);
    if (index < 0)
        return;
    (void)CtlSetList(index, text);
    // The result of CtlSetList is dropped, so the redraw is asked for whatever it returned.
    FldRepaint(index);
}
void FldGetHelp(const char *name, char *dest, size_t size)
{
    if (CtlEntry *e = FldAt(name))
        StrCopy(dest, size, e->help);
}
void FldSetHelp(const char *name, const char *text)
{
    CtlEntry *e = name && name[0] ? FldAt(name) : nullptr;
    if (e)
        StrCopy(e->help, sizeof e->help, text);
}
// The file name lives in the entry's join text, the same member FldGetBitmap reads, so any other
// use of join on that control is overwritten.
void FldSetBitmap(const char *name, const char *file)
{
    int index = FldFindOn(Cur(), name);
    if (index < 0)
        return;
    StrCopy(CtlAt(index)->join, sizeof CtlAt(index)->join, file);
    FldRepaint(index);
}
void FldGetBitmap(const char *name, char *dest, size_t size)
{
    if (CtlEntry *e = FldAt(name))
        StrCopy(dest, size, e->join);
}

int FldGetGeometry(const char *name, int selector)
{
    CtlEntry *e = FldAt(name);
    if (!e)
        return 0;
    switch (selector) {
    case 1:
        return e->width;
    case 2:
        return e->height;
    case 3:
        return e->x;
    case 4:
        return e->x + e->width;
    }
    return 0;
}
// Both pointers are written without a test once the control is found, so neither may be null. For
// an unknown name neither is written, so callers should set them beforehand.
void FldGetSize(const char *name, int *width, int *height)
{
    if (CtlEntry *e = FldAt(name)) {
        *width = e->width;
        *height = e->height;
    }
}
// Moves the entry without marking any area for redraw; the old place stays on screen until
// something repaints it. FldSetColumnLength shows the order for a visible move.
void FldSetPos(const char *name, int x, int y)
{
    if (CtlEntry *e = FldAt(name)) {
        e->x = x;
        e->y = y;
    }
}
void FldSetX(const char *name, int x)
{
    if (CtlEntry *e = FldAt(name))
        e->x = x;
}
void FldSetColumnLength(const char *name, int column, int length)
{
    int index = FldFindOn(Cur(), name);
    if (index < 0)
        return;
    CtlEntry &e = *CtlAt(index);
    int cw = ScrGetCharWidth(Cur());
    // FldRepaint takes its rectangle from the entry, so the old place must be marked before the
    // geometry changes and the new one after it; with one call less, remains of the old control
    // could stay visible.
    FldRepaint(index);
    e.column = column;
    // A control without an offset is set one pixel in: character width 8 and column 5 give x 41,
    // with xOffset 3 they give 43.
    e.x = column * cw + e.xOffset + (e.xOffset == 0 ? 1 : 0);
    e.length = length;
    // Two characters wider than the length, less 2 pixels: length 10 at character width 8 gives 12
    // * 8 - 2 = 94.
    e.width = (length + 2) * cw - 2;
    FldRepaint(index);
}

// Focus.
void FldSetFocus(const char *name)
{
    ScrSlot &s = *ScrSlotAt(Cur());
    int index = FldFindOn(Cur(), name);
    bool reachable = index >= 0;
    // The fallback keeps the current control inside the slot; a slot without controls gets -1, and
    // CtlAt then gives no entry below.
    if (!reachable)
        index = s.controlCount > 0 ? s.firstControl : -1;
    // Must come before CtlSetCurrent, since afterwards CtlGetCurrent would name the new control
    // and not the one being left.
    CtlSetLeaving(CtlGetCurrent());
    CtlSetCurrent(index);
    CtlSetChanged(0);
    CtlEntry *e = CtlAt(index);
    // The edit box is opened only for a named control that was found and is not disabled; the
    // first control taken as a fallback becomes current but cannot be typed into.
    if (s.layoutEdit || !reachable || !e || e->state == CTL_DISABLED) {
        if (s.editBox)
            ShowWindow(s.editBox, SW_HIDE);
    } else {
        CtlFocus();
    }
    // The keyboard focus goes to the edit box in both cases, even when it has just been hidden.
    if (s.editBox)
        SetFocus(s.editBox);
}

// Series: values move as formatted texts, one numbered field at a time.
static void FldMove(const char *base, int to, int from)
{
    char source[CTL_NAME_SIZE], dest[CTL_NAME_SIZE];
    StrCopy(source, sizeof source, FldNameN(base, from));
    StrCopy(dest, sizeof dest, FldNameN(base, to));
    FldCopy(dest, source);
}
// Runs upward so each text is read before it is overwritten: from 3 to 5 copies 3 to 2, 4 to 3 and
// 5 to 4. The old text of from - 1 is lost and `to` keeps its own until the caller fills it. Field
// 1 has no place below it and is skipped as a source.
void FldSeriesUp(const char *base, int from, int to)
{
    for (int i = from; i <= to; i++)
        if (i > 1)
            FldMove(base, i - 1, i);
}
// Makes room at `from`: the entries from there on move one place up to `to`; the one before stays.
void FldSeriesDown(const char *base, int from, int to)
{
    // Runs from the top down for the same reason: from 2 to 5 copies 4 to 5, 3 to 4 and 2 to 3.
    // The old text of `to` is lost, and `from` still holds its own.
    for (int i = to; i > from; i--)
        if (i > 1)
            FldMove(base, i, i - 1);
}
// The shift leaves `to` as a duplicate of the entry now below it, so the new value goes there,
// after the shift; before it, the value would be moved along.
void FldSeriesUpText(const char *base, int from, int to, const char *value)
{
    FldSeriesUp(base, from, to);
    FldSetTextN(base, to, value);
}
void FldSeriesUpChar(const char *base, int from, int to, char value)
{
    FldSeriesUp(base, from, to);
    FldSetCharN(base, to, value);
}
void FldSeriesUpInt(const char *base, int from, int to, int value)
{
    FldSeriesUp(base, from, to);
    FldSetIntN(base, to, value);
}
void FldSeriesUpLong(const char *base, int from, int to, long value)
{
    FldSeriesUp(base, from, to);
    FldSetLongN(base, to, value);
}
void FldSeriesUpDouble(const char *base, int from, int to, double value)
{
    FldSeriesUp(base, from, to);
    FldSetDoubleN(base, to, value);
}
// The mirror case: after the shift down `from` is the duplicate, and the new value is put there.
void FldSeriesDownText(const char *base, int from, int to, const char *value)
{
    FldSeriesDown(base, from, to);
    FldSetTextN(base, from, value);
}
void FldSeriesDownChar(const char *base, int from, int to, char value)
{
    FldSeriesDown(base, from, to);
    FldSetCharN(base, from, value);
}
void FldSeriesDownInt(const char *base, int from, int to, int value)
{
    FldSeriesDown(base, from, to);
    FldSetIntN(base, from, value);
}
void FldSeriesDownLong(const char *base, int from, int to, long value)
{
    FldSeriesDown(base, from, to);
    FldSetLongN(base, from, value);
}
void FldSeriesDownDouble(const char *base, int from, int to, double value)
{
    FldSeriesDown(base, from, to);
    FldSetDoubleN(base, from, value);
}
void FldSeriesUpClear(const char *base, int from, int to)
{
    FldSeriesUp(base, from, to);
    FldClearN(base, to);
}
// The third argument is ignored; the result is that of FldSeriesUpClear.
void FldSeriesUpClear2(const char *base, int from, int, int to) { FldSeriesUpClear(base, from, to); }
void FldSeriesDownClear(const char *base, int from, int to)
{
    FldSeriesDown(base, from, to);
    FldClearN(base, from);
}

// Records: the field and the column share the name.
void FldFromDbText(const char *name, int table) { FldSetText(name, db_getstr(table, name)); }
void FldFromDbInt(const char *name, int table) { FldSetInt(name, db_getint(table, name)); }
void FldFromDbChar(const char *name, int table) { FldSetChar(name, (char)db_getchr(table, name)); }
void FldFromDbDouble(const char *name, int table) { FldSetDouble(name, db_getdbl(table, name)); }
// Writes into the caller's buffer and not into s_name, because the same name is needed twice,
// first to read the column and then to set the field. "%02d" pads only to two digits, so 100 still
// prints as "100" and matches FldNameN.
static const char *FldColumnN(const char *base, int n, char *name, size_t size)
{
    snprintf(name, size, "%s%02d", base ? base : "", n);
    return name;
}
void FldFromDbTextN(const char *base, int n, int table)
{
    char name[CTL_NAME_SIZE];
    FldFromDbText(FldColumnN(base, n, name, sizeof name), table);
}
void FldFromDbIntN(const char *base, int n, int table)
{
    char name[CTL_NAME_SIZE];
    FldFromDbInt(FldColumnN(base, n, name, sizeof name), table);
}
void FldFromDbCharN(const char *base, int n, int table)
{
    char name[CTL_NAME_SIZE];
    FldFromDbChar(FldColumnN(base, n, name, sizeof name), table);
}
void FldFromDbDoubleN(const char *base, int n, int table)
{
    char name[CTL_NAME_SIZE];
    FldFromDbDouble(FldColumnN(base, n, name, sizeof name), table);
}
void FldFromDbTextOr(const char *name, int table, const char *defaultText)
{
    const char *text = db_getstr(table, name);
    // A null text and an empty one both count as missing. A null default changes nothing, since
    // CtlPutText ignores a null text.
    FldSetText(name, text && text[0] ? text : defaultText);
}
void FldFromDbIntOr(const char *name, int table, int defaultValue)
{
    int value = db_getint(table, name);
    // A stored 0 cannot be told from a missing value: with default 10, a record holding 0 shows
    // 10.
    FldSetInt(name, value != 0 ? value : defaultValue);
}

// Takes an index in the shared control table, not a name or a position inside a slot. Unlike the
// name getters it always writes the head, empty when there is no such control.
int FldNameSplit(char *head, size_t size, int index)
{
    const CtlEntry *e = CtlAt(index);
    if (!e) {
        StrCopy(head, size, "");
        return -1;
    }
    if (e->elementNo <= 0)
        return StrSplitNumber(head, size, e->name);
    char digits[16];
    // Only the printed length matters, and it is at least 2: element 7 of "QTY07" cuts two bytes
    // and leaves "QTY", element 123 of "QTY123" cuts three.
    int cut = snprintf(digits, sizeof digits, "%2d", e->elementNo);
    int length = (int)strlen(e->name);
    // A name no longer than the number gives an empty head; without the test the negative
    // difference would turn into a huge size_t.
    std::string base(e->name, (size_t)(length > cut ? length - cut : 0));
    StrCopy(head, size, base.c_str());
    return e->elementNo;
}
