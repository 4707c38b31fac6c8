// The registration table of the subsystems above the framework.
#include "framework/screen/scr_hooks.h"
#include "framework/screen/scr_win.h"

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

int ScrHookOpenPopupList(const char *text, int rows)
{
    return g_scrHooks.selOpenPopupList ? g_scrHooks.selOpenPopupList(text, rows, 0) : -1;
}

int ScrHookListRowGeometry(int *left, int *top, int *right, int *bottom, int *rows)
{
    if (g_scrHooks.lstGetCellGeometry)
        return g_scrHooks.lstGetCellGeometry(left, top, right, bottom, rows);
    *left = *top = *right = *bottom = *rows = 0;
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

int ScrHookCardImageScale() { return g_scrHooks.cadImageScale ? *g_scrHooks.cadImageScale : 0; }
