// The report drawing helpers: lines, boxes, text blocks and images in report cells. Reads g_out and g_rpt.
#include "framework/paint/drw.h"
#include "output/out_dev.h"
#include "output/rpt.h"

void RptColorRect(int x1, int y1, int x2, int y2, int colour)
{
    if (!g_out.dc)
        return;
    if (g_out.mode == OUT_PRINTER)
        y1 *= g_out.ySign, y2 *= g_out.ySign;
    DrwSetPenStyle(PS_SOLID);
    HPEN pen = CreatePen(g_out.penStyle, 1, DrwColorRgb(colour));
    HGDIOBJ previous = SelectObject(g_out.dc, pen);
    MoveToEx(g_out.dc, x1, y1, nullptr);
    LineTo(g_out.dc, x2, y1);
    MoveToEx(g_out.dc, x1, y2, nullptr);
    LineTo(g_out.dc, x2, y2);
    MoveToEx(g_out.dc, x1, y1, nullptr);
    LineTo(g_out.dc, x1, y2);
    MoveToEx(g_out.dc, x2, y1, nullptr);
    LineTo(g_out.dc, x2, y2);
    SelectObject(g_out.dc, previous);
    DeleteObject(pen);
}
