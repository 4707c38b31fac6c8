// Screen printing: the controls and ruled lines of a slot put onto the open output device at an offset,
// the same titles and display texts that painting shows. Reads the slot, the control and line tables.
#include "framework/controls/ctl.h"
#include "framework/controls/lin.h"
#include "framework/paint/scr_paint.h"
#include "framework/screen/scr_slot.h"
#include "ocr/sht_print.h"
#include "output/out_ctl.h"
#include "output/out_draw.h"
#include "output/out_sheet.h"

constexpr int LIN_CUT_FRAME = 99; // the cut-out frame of a sheet: shown, never printed
constexpr int LIN_DOTTED = 5;

// The title of a control with its box when the slot boxes titles.
static void ScrPrintTitle(int index, const CtlEntry &e, const ScrSlot &s, int dx, int dy)
{
    int l, t, r, b, form;
    if (CtlTitleRect(index, &l, &t, &r, &b, &form) <= 0 && e.frameKind != 6)
        return;
    const char *title = e.caption;
    if (form == 3)
        CtlCaptionMark(index, &title);
    bool boxed = !(e.kind == 10 || e.frameKind == 1 || e.frameKind == 4 || e.frameKind == 6 || e.frameKind == 7);
    if (boxed && s.frameFlag == 1 && e.printFlag != 255) {
        OutBox(l + dx, t + dy, r + dx, b + dy);
        if (e.frameKind == 3)
            OutBox(l - 1 + dx, t - 1 + dy, r + 1 + dx, b + 1 + dy);
    }
    OutCtlCaption(index, title, dx, dy);
}

static void ScrPrintLines(int slot, const ScrSlot &s, int dx, int dy)
{
    int colour = s.kind == SCR_KIND_SHEET ? g_shtPrintColour : 0;
    for (int n = 0; LinAt(slot, n); n++) {
        const LinEntry &e = *LinAt(slot, n);
        if (e.style != 'L' || e.x1 <= 0 || e.y1 <= 0 || e.size == LIN_CUT_FRAME)
            continue;
        bool dotted = e.size == LIN_DOTTED;
        OutSetPenStyle(dotted ? PS_DOT : PS_SOLID);
        OutRuledLine(e.x1 + dx, e.y1 + dy, e.x2 + dx, e.y2 + dy, dotted ? 1 : e.size, colour);
    }
    OutSetPenStyle(PS_SOLID);
}

void ScrPrint(int slot, int dx, int dy)
{
    ScrSlot *s = ScrSlotAt(slot);
    if (!s)
        return;
    dy -= s->topBand;
    for (int n = 0; n < s->controlCount; n++) {
        int index = s->firstControl + n;
        CtlEntry *e = CtlAt(index);
        if (!e || e->state == CTL_HIDDEN || e->kind == CTL_KIND_MESSAGE)
            continue;
        if (e->frameKind == CTL_FRAME_SHEET) {
            OutSheetField(index, dx, dy); // an OCR sheet item is printed whole by the sheet printing
            continue;
        }
        ScrPrintTitle(index, *e, *s, dx, dy);
        char text[CTL_VALUE_SIZE];
        CtlDisplayText(index, text, sizeof text);
        if (s->frameFlag == 1)
            OutCtlFrame(index, dx, dy);
        OutCtlText(index, text, dx, dy);
    }
    ScrPrintLines(slot, *s, dx, dy);
}
