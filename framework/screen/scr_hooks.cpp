// The registration table of the subsystems above the framework.
#include "framework/screen/scr_hooks.h"
#include "framework/screen/scr_win.h"
#include "common/msg.h"
#include "framework/screen/scr_slot.h"

// Links the screen framework to the windows built on top of it through function pointers, so the
// framework reaches them without naming them. Registration fills three static stores: the hook
// table, the window makers and the entry steps by screen kind. The wrappers test their pointer at
// the time of the call, so whatever is registered later takes effect from the next call.
ScrHooks g_scrHooks;
static ScrWindowMaker s_makers[SCRW_COUNT];

void ScrHookWindow(int which, ScrWindowMaker make)
{
    if (which >= 0 && which < SCRW_COUNT)
        s_makers[which] = make;
}

ScrWindowMaker ScrHookedWindow(int which) { return which >= 0 && which < SCRW_COUNT ? s_makers[which] : nullptr; }

int ScrHookOpenCandidates(int control)
{
    return g_scrHooks.selOpenCandidates ? g_scrHooks.selOpenCandidates(control) : -1;
}

int ScrHookOpenPopupList(const char *text, int rows, int menu)
{
    return g_scrHooks.selOpenPopupList ? g_scrHooks.selOpenPopupList(text, rows, menu) : -1;
}

int ScrHookListRowGeometry(int *left, int *top, int *right, int *bottom, int *rows)
{
    if (g_scrHooks.lstGetCellGeometry)
        return g_scrHooks.lstGetCellGeometry(left, top, right, bottom, rows);
    *left = *top = *right = *bottom = *rows = 0;
    // The outputs are zeroed first, so a caller that ignores the -1 reads an empty cell; all five
    // pointers must be valid.
    return -1;
}

void ScrHookPlaceListScrollBar()
{
    if (g_scrHooks.lstPlaceScrollBar)
        g_scrHooks.lstPlaceScrollBar();
}

void ScrHookHideListScrollBar()
{
    if (g_scrHooks.lstHideScrollBar)
        g_scrHooks.lstHideScrollBar();
}

int ScrHookListReorderMode() { return g_scrHooks.lstReorderMode ? *g_scrHooks.lstReorderMode : 0; }
void ScrHookClearHandOver()
{
    if (g_scrHooks.lstHandOverText)
        g_scrHooks.lstHandOverText[0] = '\0';
}

// Hands out the registered buffer itself, not a copy: ScrHookClearHandOver empties the text behind
// a pointer kept from here.
const char *ScrHookHandOverText() { return g_scrHooks.lstHandOverText ? g_scrHooks.lstHandOverText : ""; }

void ScrHookSetInitialValue(const char *name, const char *value)
{
    if (g_scrHooks.lstSetInitialValue)
        g_scrHooks.lstSetInitialValue(name, value);
}

int ScrHookUseInitialValue(const char *name)
{
    if (g_scrHooks.lstUseInitialValue)
        return g_scrHooks.lstUseInitialValue(name);
    MsgInfo("", "フィールド“%s”の初期値は設定されていません。", name);
    return -1;
}

// The entry steps by screen kind: lists, cards, single records.
static ScrEntrySteps s_entry[3];
// Kept apart from the steps because a table with every step empty still counts as registered.
static bool s_entryHooked[3];

// Kinds without entry steps, such as SCR_KIND_MENU, give -1: ScrHookEntry ignores them and
// ScrHookedEntry answers nullptr.
static int EntryIndex(int kind)
{
    return kind == SCR_KIND_LIST ? 0 : kind == SCR_KIND_CARD ? 1 : kind == SCR_KIND_SINGLE ? 2 : -1;
}

void ScrHookEntry(int kind, const ScrEntrySteps &steps)
{
    int i = EntryIndex(kind);
    if (i >= 0) {
        s_entry[i] = steps;
        s_entryHooked[i] = true;
    }
}

const ScrEntrySteps *ScrHookedEntry(int kind)
{
    int i = EntryIndex(kind);
    return i >= 0 && s_entryHooked[i] ? &s_entry[i] : nullptr;
}
