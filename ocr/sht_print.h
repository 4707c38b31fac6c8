// What printing reads of the sheet being printed: its print colour and print face, kept by the sheet code.
#pragma once

constexpr int SHT_FACE_SIZE = 32; // a font face name (LF_FACESIZE)

// ShtPrintColour: the ColorNumber the lines and items of the current sheet print in: 0 or 40 plain (black
// text, dashed guide frames), 41 to 48 the colours and their pale forms (solid frames, coloured texts).
extern int g_shtPrintColour;
// ShtPrintFace: USER.INI's PFONT, read when the reading window opens; when set, every character box of a
// printed sheet uses that face.
extern char g_shtPrintFace[SHT_FACE_SIZE];

// From the sheet's TESK_PAP row on the table slot: 印字カラー 2 gives 44, 3 gives 47, 4 gives 41, any other
// 0; 色を薄くする 1 adds 1 (so 0 becomes 40). Returns the 色を薄くする value.
int ShtLoadPrintColour(int table);
// 1 when the colour prints plain: black text and dashed guide frames.
bool ShtPlainColour(int colour);
