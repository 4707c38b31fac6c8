// The candidate window Sel: the choices of a field opened beside it.
#pragma once

// Opens the candidate window for a control of the current screen from its candidate text; 0 opened or
// handled, -1 nothing to show (an empty text).
int SelOpenCandidates(int index);
// The control the candidate window was last asked for, -1 none (read by tests).
int SelLastRequest();
// A comma list shown as a popup at the last right-click position; its choice comes back to the screen as
// SCRM_POPUPCHOICE. Until the candidate window is built it only notes the list asked for. 0, or -1 for an
// empty text.
int SelOpenPopupList(const char *text, int rows);
// The list and rows last asked for (read by tests).
const char *SelLastPopupText();
int SelLastPopupRows();
