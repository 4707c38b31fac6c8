// The report writer's state and the text measuring on the output DC. Owns g_rpt; reads the output device.
#include "output/out_dev.h"
#include "output/out_font.h"
#include "output/rpt.h"
#include <cstring>

// Keeps the report writer's shared state and measures text on the output DC. The job reset derives
// row height and image scale from the line pitch and font size already in g_rpt, so these must be
// set first. The page reset clears positions only and leaves padding, frame and scale alone.
RptWriter g_rpt = {};

double RptSizeScale(int fontSize)
{
    if (fontSize < 4 || fontSize > 14)
        return 0.0;
    if (fontSize <= 7)
        return 0.8 + 0.1 * (fontSize - 4);
    // Both slopes meet at 1.1 for size 7; size 10 gives 1.1 + 0.2 * 3 = 1.7.
    return 1.1 + 0.2 * (fontSize - 7);
}

void RptResetJob()
{
    g_rpt.xOffset = g_rpt.yOffset = g_rpt.padding = g_rpt.lineStart = g_rpt.rowIndex = g_rpt.xCursor = 0;
    g_rpt.rowHeight = g_rpt.linePitch + g_rpt.fontSize * 2;
    g_rpt.frameOn = 1;
    g_rpt.frameStyle = 1;
    g_rpt.frameRows = 1;
    g_rpt.extraWidth = 0;
    g_rpt.imageScale = RptSizeScale(g_rpt.fontSize);
}

void RptResetPage() { g_rpt.xOffset = g_rpt.yOffset = g_rpt.rowIndex = g_rpt.xCursor = g_rpt.lineStart = 0; }

void RptSetFont(int face, int size)
{
    if (g_out.mode == OUT_PREVIEW)
        OutSetFont(face, size * 2);
    else if (g_out.mode == OUT_PRINTER)
        OutSetFont(face, size * 2 * g_out.factor);
}

int OutTextWidth(const char *text)
{
    SIZE size = {0, 0};
    if (!g_out.dc || !text)
        return 0;
    GetTextExtentPoint32A(g_out.dc, text, (int)strlen(text), &size);
    // Measuring also refreshes the shared text height; without a DC or text the old height stays.
    g_rpt.textHeight = size.cy;
    return size.cx;
}

int OutTextWidthUnits(const char *text)
{
    int factor = g_out.factor > 0 ? g_out.factor : 1;
    return OutTextWidth(text) / factor;
}

int OutDigitWidth() { return OutTextWidth("0"); }
