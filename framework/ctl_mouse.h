// Pointer input of the screens and the activation of buttons and popups.
#pragma once

// Activates a button or popup: 0 handled, -3 disabled, -1 refused (the candidate window was open).
int CtlActivate(int index);
