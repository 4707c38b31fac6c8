// The layout check of an open screen: its window titled, every control inside its window's client area as it opens on a
// 1024 x 768 desktop and below the key bar, no two controls (or their captions) overlapping, and every caption and
// label, measured with the control's own font on the window's device context, within the room it is painted in; the
// text of every label and caption on its face at a contrast of at least 4.5 : 1. Two controls placed at the same cell
// (the same FLDX and FLDY) share that place on purpose (the window shows one of them at a time): they are not checked
// against each other; nor is the candidate button, which opens over the right edge of the focused field; nor a field
// that stands wholly within a run of blanks of a label's text as painted (a number inside its sentence). A screen whose
// definition makes it larger than the desktop (its SCRWID or SCRHIG, or its PAPSIZE) scrolls: its controls must lie
// within the extent its scroll bars reach, not within the desktop; the rest holds as above. A list's cells and headings
// scroll sideways with its columns: only their height is checked against the window.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

constexpr int LAYOUT_DESKTOP_WIDTH = 1024, LAYOUT_DESKTOP_HEIGHT = 768;

// One line per failure, "screen control: what, by how many pixels"; empty when the screen passes. A window whose
// right part shows another window (the print settings' preview page) gives where that part begins, panelRight:
// its controls must stand left of it. A help line covers no button; with anyControl (the editors built in code,
// whose help line has a band of its own) it covers no control or caption at all and lies within the window.
std::vector<std::string> LayoutCheckSlot(int slot, const char *screen, int panelRight = 0, bool anyControl = false);
// Texts the program puts into an output field (a status line), checked against the field: each shown whole, not
// cut at the field's length. One line per failure, "screen field: text cut after N of its M bytes".
std::vector<std::string> LayoutCheckFieldTexts(int slot, const char *screen, const char *field,
                                               const std::vector<std::string> &texts);
// The contrast ratio of two colours (1 to 21).
double LayoutContrast(COLORREF a, COLORREF b);
// Every colour pair of text on its face that the checks so far met, with its contrast, a line each.
std::string LayoutColourFigures();
