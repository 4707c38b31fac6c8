// The help balloons: their text (lines split at "|", measured and drawn) and the hover balloon that the
// slot's one-second timer shows under a button or choice the pointer rests on.
#include "framework/input/hlp.h"
#include "common/str.h"
#include "framework/controls/ctl.h"
#include "framework/edit/scr_edit.h"
#include "framework/input/ctl_focus.h"
#include "framework/input/scr_cbar.h"
#include "framework/screen/msgwnd.h"
#include "framework/screen/scr_slot.h"
#include <cstring>
#include <set>

constexpr int HLP_TEXT_X = 8, HLP_TEXT_Y = 7;

int HlpBalloonText(HDC dc, const char *text, int charWidth, int *lines)
{
    int longest = 0, count = 0;
    for (int start = 0, end;; start = end + 1) {
        end = StrBarLineEnd(text, start);
        if (dc)
            TextOutA(dc, HLP_TEXT_X, HLP_TEXT_Y + count * (2 * charWidth + 4), text + start, end - start);
        longest = end - start > longest ? end - start : longest;
        count++;
        if (!text[end])
            break;
    }
    if (lines)
        *lines = count;
    return longest;
}

// ---- The hover balloon ----

constexpr int HLP_FIRST_TICK = 2, HLP_LAST_TICK = 12; // shown from the second second, redrawn to the twelfth
static std::set<int> s_onHover;                       // fields whose help shows under the pointer too

void HlpShowOnHover(int index, bool on)
{
    if (on)
        s_onHover.insert(index);
    else
        s_onHover.erase(index);
}

bool HlpShownOnHover(int index) { return s_onHover.count(index) != 0; }

void CtlHoverHelp()
{
    int hovered = ScrHoverControl();
    ScrSlot &s = ScrCurSlot();
    if (hovered < 0 || s.pageCode == SCR_PAGE_EXEC || MsgWinShown())
        return;
    ScrSetHoverCount(ScrHoverCount() + 1);
    const CtlEntry *e = CtlAt(hovered);
    if (!e || s.layoutEdit || CtlCandidateOpen() || e->state != CTL_ENABLED)
        return;
    if (e->type != 'M' && e->type != 'B' && e->type != 'R' && e->type != 'C' && !HlpShownOnHover(hovered))
        return;
    int count = ScrHoverCount();
    if (count < HLP_FIRST_TICK || count > HLP_LAST_TICK || !e->help[0])
        return;
    int c = s.charWidth > 0 ? s.charWidth : 8, lines = 0;
    int width = (HlpBalloonText(nullptr, e->help, c, &lines) + 2) * c;
    int height = lines * (2 * c + 4) + 2 * HLP_MARGIN;
    RECT client = {};
    GetClientRect(s.window, &client);
    int x = e->x - s.drawX, y = e->y + e->height - s.drawY;
    if (e->keyButton || e->kind == CTL_KIND_MESSAGE) // fixed controls do not scroll
        x = e->x, y = e->y + e->height;
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    POINT origin = {0, 0};
    ClientToScreen(s.window, &origin);
    if (x + width > client.right)
        x = client.right - width - 4;
    if (origin.x + x + width > screenW - 8)
        x = screenW - origin.x - width - 4;
    if (width > client.right)
        x = 1;
    if (y + height > client.bottom)
        y = e->y - s.drawY - height;
    if (y < 0)
        y = 0;
    ScrBarShow(0, x, y, width - 2, height, e->help, 1);
}
