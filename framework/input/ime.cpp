// The input method of the edit boxes: its open status kept and applied as fields are entered.
#include "framework/input/ime.h"
#include <imm.h>

static int s_imeOpen;

int ImeSaveState(HWND window)
{
    HIMC context = ImmGetContext(window);
    s_imeOpen = context ? ImmGetOpenStatus(context) : 0;
    if (context)
        ImmReleaseContext(window, context);
    return s_imeOpen;
}

// The context is taken from the window at each call: edit boxes come and go with their screens.
void ImeApply(HWND window, int entering)
{
    HIMC context = ImmGetContext(window);
    if (!context)
        return;
    s_imeOpen = ImmGetOpenStatus(context);
    if (entering == 1 && !s_imeOpen)
        ImmSetOpenStatus(context, TRUE);
    else if (entering == 0 && s_imeOpen)
        ImmSetOpenStatus(context, FALSE);
    else if (entering != 0 && entering != 1)
        ImmSetOpenStatus(context, !s_imeOpen);
    s_imeOpen = ImmGetOpenStatus(context);
    ImmReleaseContext(window, context);
}
