// The one output font of the output device: replaced by each setting, the font it displaced put back
// before the DC is released, the same face and height asked again skipped.
#pragma once
#include <windows.h>

// FontFace number and height, weight 400; the face.
int OutSetFont(int face, int height);
// The cache is keyed by face and height: a call that differs only in weight keeps the present font.
void OutSetFontWeight(int face, int height, int weight);
// A font chosen by face name (the handwriting face "NALOTESK"); 0, or -1 when it could not be created
// (the previous output font is gone and the DC keeps the displaced font).
int OutSetFontByName(const char *name, int height);
int OutSetFontByNameWeight(const char *name, int height, int weight);
// The font of long-vowel marks in vertical writing: turned by 270 degrees in preview, 90 on the printer.
void OutSetRotatedFont(int face, int height);
// New fonts the caller owns.
HFONT OutCreateFontByName(const char *name, int height, int weight);
HFONT OutCreateRotatedFont(int face, int height);
// Puts the displaced font back and deletes the output font (before the DC is released).
void OutReleaseFont();
