// What the subsystems above the framework register at start-up, before ScrStartup: the windows that
// start-up creates for them in its fixed order, and the few calls by which the framework reaches them:
// open the candidate window for a field, lay out and paint a list's rows, print a screen through the output
// layer. Where a reach is a message to a window of a registered class (SCRM_OPEN, SCRM_CLOSE), it stays a
// message. An entry left empty does nothing: a call answers -1 and a value reads 0.
#pragma once
#include <windows.h>

using ScrWindowMaker = HWND (*)(HWND main);

struct ScrHooks {
    // The candidate window: for a field or popup button (control index); a popup list at the pointer.
    int (*selOpenCandidates)(int control);
    int (*selOpenPopupList)(const char *text, int rows, int menu);
    // The list window's rows: their cells (row selection), its scroll bar beside them or out of sight; its
    // reorder mode (4 while rows are reordered, the F12 key's label) and the text a list hands to the next.
    int (*lstGetCellGeometry)(int *left, int *top, int *right, int *bottom, int *rows);
    void (*lstPlaceScrollBar)();
    void (*lstHideScrollBar)();
    int *lstReorderMode;
    char *lstHandOverText;
    // The card's picture scale in percent (OCR card screens).
    int *cadImageScale;
    // Prints the controls and lines of a screen slot on the open output device at an offset.
    void (*printScreen)(int slot, int dx, int dy);
};

// The table, filled by the subsystems' registration.
extern ScrHooks g_scrHooks;

// A window of the start-up order (ScrWindowId), made by its subsystem's class registration.
void ScrHookWindow(int which, ScrWindowMaker make);
// The registered maker of a window, nullptr when none.
ScrWindowMaker ScrHookedWindow(int which);

// The hooked reaches, safe when nothing is registered.
int ScrHookOpenCandidates(int control);
int ScrHookOpenPopupList(const char *text, int rows);
int ScrHookListRowGeometry(int *left, int *top, int *right, int *bottom, int *rows);
void ScrHookPlaceListScrollBar();
void ScrHookHideListScrollBar();
int ScrHookListReorderMode();
int ScrHookCardImageScale();
// Forgets the text a list hands over to the next screen.
void ScrHookClearHandOver();
