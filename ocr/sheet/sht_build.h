// The sheet screen built from the page's TESK_FLD rows, and whether the sheet's items changed since the
// reading window last asked.
#pragma once

// Builds the slot's controls again from TESK_FLD (slot -1: the current slot); repaints with repaint 1.
// 0, or -1 after the message (the control table is full; the screen keeps what was built).
int ShtRebuildScreen(int slot, int repaint);
// The current TESK_FLD row gets its control on the sheet screen of the slot; the second repaints too.
int ShtAddItemControl(int slot);
int ShtShowNewItem(int slot);

// The sheet's items changed since the flag was last cleared (the reading window asks before it closes).
int ShtItemsChanged();
void ShtSetItemsChanged(int changed);
