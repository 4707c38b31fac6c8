// State shared by the item editor's panel and its item operations.
#pragma once
#include "common/sys_limits.h"

struct PlnState {
    int kind = 1;    // the panel kind, kept from one opening to the next
    int target = -1; // the control the next operation acts on; outside the sheet's run: a new item
    int pointX = 0, pointY = 0;
    bool isNew = false; // the prepared row is a new item
};
extern PlnState g_pln;

// The gap (空き, in millimetres) a new check field starts with: a one-letter choice beside its box stands clear
// of the next box; the editor raises it for longer choices.
constexpr int PLN_CHECK_GAP = 5;

// The target control when it is an item of the sheet slot, else nullptr.
struct CtlEntry;
CtlEntry *PlnTargetItem(int sheetSlot);
