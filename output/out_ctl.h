// Printing of screen controls: each control's title, frame and value on the output device, at an offset
// in layout units (the report margins added; in preview 10 more).
#pragma once

// A black rectangle outline in layout units.
void OutBox(int x1, int y1, int x2, int y2);
// The title of a control, centred in its title rectangle; nothing for a control without a print flag.
void OutCtlCaption(int index, const char *title, int dx, int dy);
// The frame of a control (twice for a thick frame); nothing for frameless controls and choice groups.
void OutCtlFrame(int index, int dx, int dy);
// The value text of a control in its rectangle. The text buffer (CTL_VALUE_SIZE bytes) may be rewritten:
// a click-cycle value becomes its mark.
void OutCtlText(int index, char *text, int dx, int dy);

// The controls and ruled lines of a screen slot on the open output device at an offset, the same titles and
// display texts that painting shows; sheet items through the sheet printing. The framework's ScrPrint.
void OutPrintScreen(int slot, int dx, int dy);
