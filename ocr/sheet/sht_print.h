// The sheet's print colour from its sheet record; the colour itself is part of the sheet view.
#pragma once
#include "framework/screen/sht_view.h"

// From the sheet's TESK_PAP row on the table slot: 印字カラー 2 gives 44, 3 gives 47, 4 gives 41, any other
// 0; 色を薄くする 1 adds 1 (so 0 becomes 40). Returns the 色を薄くする value.
int ShtLoadPrintColour(int table);
