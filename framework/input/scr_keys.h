// Keys as screen commands: key and button codes dispatched to the current screen, and the key state.
#pragma once

// Function keys, Esc, PgUp, PgDn and activated buttons: SCRM_COMMAND to the slot's command window.
void ScrKeyDispatch(int code);
int ScrLastKey();
void ScrSetLastKey(int code);

int ScrCurrentKey();
int ScrShiftHeld();
int ScrCtrlHeld();
