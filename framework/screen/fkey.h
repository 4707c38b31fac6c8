// Control-creation wrappers for screens built by code, and the function-key bar of list, card,
// single-record and form screens.
#pragma once
#include "common/sys_limits.h"

int CtlAddRadio(const char *caption, const char *name, int column, int row, int yOffset, int length, int digits,
                int size, int fieldCode, int state, const char *help, const char *list, const char *join);
int CtlAddCheck(const char *caption, const char *name, int column, int row, int yOffset, int length, int digits,
                int size, int fieldCode, int state, const char *help, const char *list, const char *join);
int CtlAddLabel(const char *text, const char *name, int column, int xOffset, int row, int yOffset, int size,
                int textColour);
int CtlAddBmpButton(const char *caption, const char *name, int column, int xOffset, int yOffset, int returnCode,
                    int state, const char *bitmap, const char *help, const char *list);
int CtlAddBmpButtonFixed(const char *caption, const char *name, int column, int returnCode, int state,
                         const char *bitmap, const char *help, const char *list);
int CtlAddKeyButton(const char *caption, const char *name, int column, int unused, int yOffset, int length, int digits,
                    int returnCode, int state, const char *help, const char *list);
int CtlAddBmpButtonKey(const char *caption, const char *name, int column, int xOffset, int yOffset, int returnCode,
                       int state, int keyButton, const char *bitmap, const char *help, const char *list);

// Builds the bar of the slot from its SCRFKEY digits; the character cells it occupies (0 for menus and
// sheets). A full control table skips the buttons that do not fit.
[[nodiscard]] int ScrBuildFkeyBar(int slot, int screenType);
// The F9 menu text of a FKEY09 definition row of the screen being built; empty without one.
extern char FkeyMenuText[FKEY_MENU_SIZE];
// The keyboard's function-key count as the bar asks it; tests may set it (0 asks the keyboard).
void FkeySetKeyboardKeys(int keys);
// The narrowed digits of the last bar, for writing back into the S_SCREEN row.
const char *FkeyNarrowed();
