// Registration of the data-entry windows (menu, candidate, single record, field definitions, job options,
// search, card; the list window registers in lst_wnd.cpp), each with its own window procedure.
#include "entry/menus/entry_classes.h"
#include "entry/records/cad.h"
#include "entry/card/cad_wnd.h"
#include "entry/fields/ctr.h"
#include "entry/list/job.h"
#include "entry/menus/men.h"
#include "entry/list/sch.h"
#include "entry/fields/sel.h"
#include "entry/menus/sup.h"
#include "entry/records/lst.h"
#include "entry/list/lst_rows.h"
#include "entry/list/lst_wnd.h"
#include "framework/screen/scr_hooks.h"
#include "output/output_classes.h"
#include "framework/screen/scr_win.h"

// Connects the data-entry windows to the screen framework. Each register function hands a class
// name, styles and window procedure to ScrRegisterWindow and returns its window handle.
// EntryRegister does not call these functions itself; it stores them per window number with
// ScrHookWindow and fills g_scrHooks with the candidate and list functions. It must therefore run
// before the framework uses one of these hooks.
static const DWORD POPUP = WS_POPUPWINDOW | WS_DLGFRAME;
// Resizing in either direction repaints the whole client area, not just the newly exposed part.
static const UINT REDRAW = CS_HREDRAW | CS_VREDRAW;

HWND MenRegisterClass(HWND main)
{
    // Without CS_DBLCLKS Windows sends the window procedure no double-click messages.
    return ScrRegisterWindow({"Men", CS_DBLCLKS | REDRAW, LTGRAY_BRUSH, 0, POPUP, nullptr, false, MenWndProc}, main);
}

HWND SelRegisterClass(HWND main)
{
    // Unlike the popups here, this is a child window with its own vertical scroll bar.
    // WS_CLIPSIBLINGS keeps it from painting over overlapping sibling windows.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL;
    return ScrRegisterWindow({"Sel", REDRAW, LTGRAY_BRUSH, WS_EX_DLGMODALFRAME, style, nullptr, true, SelWndProc},
                             main);
}

HWND SupRegisterClass(HWND main)
{
    return ScrRegisterWindow({"Sup", CS_DBLCLKS | REDRAW, LTGRAY_BRUSH, 0, POPUP, nullptr, false, SupWndProc}, main);
}

HWND CtrRegisterClass(HWND main)
{
    return ScrRegisterWindow({"Ctr", REDRAW, LTGRAY_BRUSH, 0, POPUP, nullptr, false, CtrWndProc}, main);
}

HWND JobRegisterClass(HWND main)
{
    return ScrRegisterWindow({"JobWin", REDRAW, LTGRAY_BRUSH, 0, POPUP, nullptr, false, JobWndProc}, main);
}

HWND SchRegisterClass(HWND main)
{
    return ScrRegisterWindow({"Sch", REDRAW, LTGRAY_BRUSH, 0, POPUP, nullptr, false, SchWndProc}, main);
}

HWND CadRegisterClass(HWND main)
{
    return ScrRegisterWindow({"Cad", CS_DBLCLKS | REDRAW, LTGRAY_BRUSH, 0, POPUP, nullptr, false, CadWndProc}, main);
}

void EntryRegister()
{
    OutRegister();
    ScrHookWindow(SCRW_MEN, MenRegisterClass);
    ScrHookWindow(SCRW_SEL, SelRegisterClass);
    ScrHookWindow(SCRW_LST, LstRegisterClass);
    ScrHookWindow(SCRW_SUP, SupRegisterClass);
    ScrHookWindow(SCRW_CTR, CtrRegisterClass);
    ScrHookWindow(SCRW_JOBWIN, JobRegisterClass);
    ScrHookWindow(SCRW_SCH, SchRegisterClass);
    ScrHookWindow(SCRW_CAD, CadRegisterClass);
    // A reference, so the assignments below change the global table and not a copy.
    ScrHooks &h = g_scrHooks;
    h.selOpenCandidates = SelOpenCandidates;
    h.selOpenPopupList = SelOpenPopupList;
    h.lstGetCellGeometry = LstGetCellGeometry;
    h.lstPlaceScrollBar = LstPlaceScrollBar;
    h.lstHideScrollBar = LstHideScrollBar;
    h.lstReorderMode = &LstReorderMode;
    h.lstHandOverText = LstHandOverText;
    h.lstSetInitialValue = LstSetInitialValue;
    h.lstUseInitialValue = LstUseInitialValue;
    EntryRegisterSteps();
}
