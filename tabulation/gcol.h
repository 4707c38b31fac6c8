// The graph colour window Gcol: the colour and fill pattern of one entry of a graph type, picked from
// colour and pattern buttons and stored in GCOLOR; and the main window's graph colour screens around it.
#pragma once
#include <windows.h>

constexpr int GCOL_KEY = 41; // the window's caller key, and the return code of its SELCOL button

// Registers class Gcol and creates its one hidden window; the window, or nullptr.
HWND GcolRegisterClass();
HWND GcolWindow();
// The entry (1..30) and its current code ("cc-pp", or "cc" for radar) that the next GcolOpen edits.
void GcolSetEntry(int entry, const char *code);
// Opens the window for a graph type (1 bar, 2 band, 3 pie, 4 radar); 0, or -1.
int GcolOpen(int type);
// Writes GCOL%02d of the entry in the current type's GCOLOR row and reloads that type's colours; 0, or -1
// when the row is missing or the write failed (nothing reloaded).
int GcolSaveColour(int entry, const char *code);
// How the window last closed: 41 chosen (SELCOL), 100 cancelled; and the code shown on SELCOL then.
int GcolLastCommand();
const char *GcolChosenCode();
LRESULT CALLBACK GcolWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The main window's side. The colour screen of an output job (SCRM_PRINTREQ 3): "GCOL-SET" with key 61 to 63
// for bar, band and pie jobs, "GCOL-SET2" with key 64 for radar jobs; 0, or -1 for another job.
int GcolOpenScreen(int job);
// Notifications of the colour screens (keys 61 to 64) and of the colour window (key 41): 1 when handled.
int GcolOnNotice(HWND window, UINT message, int key);
