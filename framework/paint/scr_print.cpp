// Screen printing: the output layer registers how a slot's controls and lines go onto its open device.
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_hooks.h"

void ScrPrint(int slot, int dx, int dy)
{
    if (g_scrHooks.printScreen)
        g_scrHooks.printScreen(slot, dx, dy);
}
