// Registration of the sheet and reading windows. Until each window gets its own procedure, it runs the
// framework's screen one; the reading window paints its rulers around it.
#include "ocr/windows/ocr_classes.h"
#include "entry/menus/entry_classes.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_hooks.h"
#include "framework/screen/scr_win.h"
#include "ocr/design/clip.h"
#include "ocr/design/csv_inp.h"
#include "ocr/run/def.h"
#include "ocr/run/ocr_doubt.h"
#include "ocr/design/medit.h"
#include "ocr/windows/ocr_read.h"
#include "ocr/windows/ocr_view.h"
#include "ocr/windows/with_frame.h"
#include "ocr/design/pln.h"
#include "ocr/screens/prn_sheet.h"
#include "ocr/screens/scr_set.h"

// Describes the windows of sheet design and reading to the framework: class name, class style,
// background brush, window styles and window procedure. Each registering function takes the main
// window, passes one such description to ScrRegisterWindow and returns the window it gets.
// OcrRegister ties these functions to the framework's window numbers through ScrHookWindow, so a
// new window needs both its function and its hook there. Nothing here opens a screen or keeps
// state.
static const DWORD POPUP = WS_POPUPWINDOW | WS_DLGFRAME;
// Both flags invalidate the whole client area when the width or height changes; a class without
// them, such as ScrSet, repaints only the newly uncovered part.
static const UINT REDRAW = CS_HREDRAW | CS_VREDRAW;
static const int READING_ICON = 102; // the program's icon of the reading windows

// The class of the window takes the program's reading icon; a program without it keeps the standard one.
static HWND WithReadingIcon(HWND window)
{
    HICON icon = LoadIconA(ScrInstance(), MAKEINTRESOURCEA(READING_ICON));
    // The icon is set on the class, not on the window, so it holds for every window of that class.
    // A null window goes back to the caller unchanged.
    if (window && icon)
        SetClassLongPtrA(window, GCLP_HICON, (LONG_PTR)icon);
    return window;
}

HWND OcrReadRegisterClass(HWND main)
{
    DWORD style = POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    return WithReadingIcon(
        ScrRegisterWindow({"DOVI_READ", REDRAW, LTGRAY_BRUSH, 0, style, nullptr, false, OcrReadWndProc}, main));
}

HWND OcrRegisterClass(HWND main)
{
    // CS_DBLCLKS makes Windows send double-click messages to this class, and WS_EX_ACCEPTFILES
    // lets files be dropped on the sheet. WithImageRegisterClass takes the double clicks but not
    // the dropped files.
    DWORD style = WS_POPUP | WS_VSCROLL | WS_HSCROLL;
    return ScrRegisterWindow(
        {"Ocr", CS_DBLCLKS | REDRAW, WHITE_BRUSH, WS_EX_ACCEPTFILES, style, nullptr, false, OcrViewWndProc}, main);
}

HWND DefRegisterClass(HWND main)
{
    return ScrRegisterWindow(
        {"Def", REDRAW, LTGRAY_BRUSH, WS_EX_TOPMOST, WS_POPUP | WS_CAPTION, nullptr, false, DefWndProc}, main);
}

HWND ScrSetRegisterClass(HWND main)
{
    return ScrRegisterWindow({"ScrSet", 0, LTGRAY_BRUSH, 0, WS_POPUP | WS_CAPTION, nullptr, false, ScrSetWndProc},
                             main);
}

HWND PrnSheetRegisterClass(HWND main)
{
    return ScrRegisterWindow(
        {"PrnSheet", REDRAW, LTGRAY_BRUSH, WS_EX_TOPMOST, WS_POPUP | WS_CAPTION, nullptr, false, PrnSheetWndProc},
        main);
}

HWND WithFrameRegisterClass(HWND main)
{
    return WithReadingIcon(ScrRegisterWindow(
        {"WITHFRAME", REDRAW, LTGRAY_BRUSH, WS_EX_TOPMOST, POPUP, nullptr, false, WithFrameWndProc}, main));
}

HWND WithImageRegisterClass(HWND main)
{
    DWORD style = WS_POPUP | WS_VSCROLL | WS_HSCROLL;
    return ScrRegisterWindow(
        {"WITHIMAGE", CS_DBLCLKS | REDRAW, WHITE_BRUSH, 0, style, nullptr, false, WithImageWndProc}, main);
}

// The sheet designer's panels: hidden popups with a dialog frame, shown as screens.
static HWND OcrPanel(const char *name, WNDPROC proc, HWND main)
{
    return ScrRegisterWindow({name, REDRAW, LTGRAY_BRUSH, 0, POPUP, nullptr, false, proc}, main);
}

HWND MeditRegisterClass(HWND main) { return OcrPanel("Medit", MeditWndProc, main); }
HWND HoseiRegisterClass(HWND main) { return OcrPanel("Hosei", HoseiWndProc, main); }
HWND PlnRegisterClass(HWND main) { return OcrPanel("Pln", PlnWndProc, main); }

void OcrRegister()
{
    EntryRegister();
    OcrRegisterDoubtMarks();
    ScrHookWindow(SCRW_DOVI_READ, OcrReadRegisterClass);
    ScrHookWindow(SCRW_OCR, OcrRegisterClass);
    ScrHookWindow(SCRW_DEF, DefRegisterClass);
    ScrHookWindow(SCRW_SCRSET, ScrSetRegisterClass);
    ScrHookWindow(SCRW_PRNSHEET, PrnSheetRegisterClass);
    ScrHookWindow(SCRW_WITHFRAME, WithFrameRegisterClass);
    ScrHookWindow(SCRW_WITHIMAGE, WithImageRegisterClass);
    // This window and the one of SCRW_CLIP bring registering functions from their own modules;
    // only the hook is made here.
    ScrHookWindow(SCRW_CSVINP, CsvInpRegisterClass);
    ScrHookWindow(SCRW_MEDIT, MeditRegisterClass);
    ScrHookWindow(SCRW_HOSEI, HoseiRegisterClass);
    ScrHookWindow(SCRW_PLN, PlnRegisterClass);
    ScrHookWindow(SCRW_CLIP, ClipRegisterClass);
}
