// The candidate window Sel: the choices of a field opened beside it.
#pragma once

// Opens the candidate window for a control of the current screen from its candidate text; 0 opened or
// handled, -1 nothing to show (an empty text).
int SelOpenCandidates(int index);
// The control the candidate window was last asked for, -1 none (read by tests).
int SelLastRequest();
