// Checks of a sheet's definition before it is printed, read or turned into input screens: the read items
// of the sheet screen, both pages' names, the key item field and the handwriting face.
#pragma once

// The sheet view's slot (the Ocr window's screen), -1 when no sheet is shown.
int ShtSheetSlot();

// An item name typed by the user: 0, or -1 after the message (empty, forbidden characters, DATE, TIME,
// IMAGE in any case). A leading digit only warns.
int ShtCheckItemName(const char *name, const char *code);

// The refusing rules alone (forbidden characters, reserved words), for names written by code: 0, or -1
// after the message.
int ShtRefuseItemName(const char *name, const char *code);

// The whole-sheet check on the open sheet screen: 0 when usable, -1 after a message (silently when the
// sheet has no index items).
int ShtCheckSheet();
// Names of the read items of both pages: their number, or -1 after the message.
int ShtCheckBothSides();
// 0, or -1 when a text item uses the handwriting face and the face is not installed (after the message).
int ShtCheckHandFont();
// 0 when the face "NALOTESK" is installed, else the message and -1.
int ShtCheckHandFontInstalled();
// 0 when a font enumeration on the screen DC finds the face, else -1.
int SysFontInstalled(const char *face);
// Replaces the font enumeration (nullptr restores it): for checking the message without touching fonts.
void ShtSetFontProbe(int (*probe)(const char *face));
// Creates the key item's field on page "0001" when the sheet lacks it; 0, or -1 after the message.
int ShtAddKeyField();
// Tells the user how to place the key item.
void ShtAskKeyItem();
