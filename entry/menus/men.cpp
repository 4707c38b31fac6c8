// The menu window Men: owns the slot of the menu it shows (one at a time); the owner, or the framework's
// button activation, performs the menu action. Notifications go to the owner and the main window.
#include "entry/menus/men.h"
#include "entry/records/lst.h"
#include "framework/controls/ctl.h"
#include "framework/controls/lin.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/ctl_mouse.h"
#include "framework/input/scr_row.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_slot.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"

static struct {
    int slot = -1;
} s_men;

static ScrSlot *MenSlotState() { return ScrSlotAt(s_men.slot); }
static void MenTell(UINT message)
{
    ScrSlot *s = MenSlotState();
    if (s)
        LstNotify(s->ownerWindow, message, s->callerKey);
}

static void MenOnOpen(int slot)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return;
    s_men.slot = slot;
    (void)LinLoad(slot); // -1: the menu stores no lines
    if (s->ownerWindow)
        EnableWindow(s->ownerWindow, FALSE);
    ScrSetRowModeChecked(0);
    MenTell(SCRM_OPENED);
}

static void MenOnClose()
{
    ScrSlot *s = MenSlotState();
    HWND owner = s->ownerWindow;
    int key = s->callerKey;
    if (owner)
        EnableWindow(owner, TRUE);
    ScrClose(s_men.slot);
    s_men.slot = -1;
    LstNotify(owner, SCRM_CLOSED, key);
}

// The owner hears every command before the edit box is committed; Esc ('d') closes the menu.
static void MenOnCommand(HWND window, int key)
{
    MenTell(SCRM_NOTIFY);
    if (key == CTL_ESC_CODE)
        SendMessageA(window, SCRM_CLOSE, 0, 0);
    else
        CtlCommitEdit();
}

// A changed edit is committed to its own field with that field's check before the click is handled; a
// refused value keeps the focus and the click does nothing more.
static void MenOnLButtonDown(HWND window, LPARAM lparam)
{
    if (CtlEditPending() && CtlCommitTyped() != 0)
        return;
    ScrOnLButtonDown(window, lparam);
}

LRESULT CALLBACK MenWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == SCRM_OPEN) {
        ScrSlot *opened = ScrSlotAt((int)wparam);
        if (!opened || opened->kind != SCR_KIND_MENU) // another kind of screen placed in the window
            return ScrScreenWndProc(window, message, wparam, lparam);
        MenOnOpen((int)wparam);
        return 0;
    }
    ScrSlot *s = MenSlotState();
    if (!s || s->window != window)
        return ScrScreenWndProc(window, message, wparam, lparam);
    switch (message) {
    case WM_CLOSE:
    case SCRM_CLOSE:
        MenOnClose();
        return 0;
    case SCRM_COMMAND:
        MenOnCommand(window, (int)wparam);
        return 0;
    case SCRM_CHANGED:
        MenTell(SCRM_NOTIFY);
        return 0;
    case WM_LBUTTONDOWN:
        MenOnLButtonDown(window, lparam);
        return 0;
    case WM_RBUTTONDOWN:
        SendMessageA(ScrMainWindow(), SCRM_RBUTTON, (WPARAM)s->callerKey, 0);
        return 0;
    case SCRM_POPUPCHOICE:
        SendMessageA(ScrMainWindow(), SCRM_POPUPCHOICE, (WPARAM)s->callerKey, lparam);
        return 0;
    default:
        return ScrScreenWndProc(window, message, wparam, lparam);
    }
}
