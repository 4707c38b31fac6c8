// The print settings window (prn_wnd.h) and the preview page window (fom.h), each created once at start-up.
#pragma once
#include "output/fom.h"
#include "output/prn_wnd.h"

// Registers the print settings and preview windows and the printing of a screen (ScrPrint). Called before
// ScrStartup.
void OutRegister();
