// The designers' context menus: a right click finds what lies under the pointer and offers the fitting
// commands as a popup list; the list sends the choice to the screen as SCRM_POPUPCHOICE, and the window
// that owns the screen carries it out. The popup context says what the menu was about.
#pragma once

// Where the right click was: top band, an item, an empty part of the screen.
enum { SCR_POPUP_NONE = 0, SCR_POPUP_BAND = 1, SCR_POPUP_ITEM = 3, SCR_POPUP_EMPTY = 4 };
// What kind of sheet item the item menu is about.
enum { SCR_ITEM_MENU_BITMAP = 1, SCR_ITEM_MENU_ENTRY = 2, SCR_ITEM_MENU_TEXT = 3 };

struct ScrPopupContext {
    int area;     // SCR_POPUP_*
    int itemKind; // SCR_ITEM_MENU_*
    int slot;     // the slot the menu is about
    int control;  // the control; one past the slot's last control for an empty part
    int x, y;     // the click in content coordinates
    int rows;     // the rows of the menu shown
};
const ScrPopupContext &ScrPopup();
// The click position kept for the slot at its last right click (for the next drag start); false when none.
bool ScrPopupClickOf(int slot, int *x, int *y);

// The card designer's menu (type 1 or 2): 0 a menu shown or nothing to offer, -1 nothing done (a list was
// only closed; type 1 on an empty part), -3 the click was on a fixed control.
int ScrDesignMenu(int type);
// The sheet window's item menu, pass 1 (entry and check items) or 2 (text and bitmap items): 0 a band or
// empty-part menu, -1 nothing done, -3 a fixed control, else the index of the item under the pointer.
int ShtItemMenu(int pass);
// Pass 1, then pass 2 when it found no item: the item index, else 0.
int ShtContextMenu();
// A row the sheet window adds after the last row of the editing state's empty-place menu (empty: none).
void ShtSetMenuExtraRow(const char *text);
// Closes the candidate window when it is shown.
void SelCloseIfOpen();
