// The help balloon's text: "|" starts a new line.
#pragma once
#include <windows.h>

constexpr int HLP_MARGIN = 5; // balloon: top and bottom margin, text at x 8 and first line at y 7

// The lines of a balloon text: the longest line in bytes (and the line count); drawn into dc when given.
int HlpBalloonText(HDC dc, const char *text, int charWidth, int *lines);
// On each tick of the slot's one-second timer: the help text of the button or choice the pointer rests on
// (or of a field marked to show it so), in the slot's first balloon under it, from the second tick to the
// twelfth.
void CtlHoverHelp();
// A field whose help tells what the pointer should see without the focus (a reading in doubt): its help
// shows in the hover balloon too (on), or again only with the focus (off).
void HlpShowOnHover(int index, bool on);
bool HlpShownOnHover(int index);
