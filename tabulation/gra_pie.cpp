// Pies and radars of a question, placed in rows of グラフ列数 graphs across the page: the pie's slices with
// their percentage labels, title and legend; the radar's spokes, rings, line and spoke texts, and the
// radar that overlays the categories of axis 1.
#include "common/num.h"
#include "common/str.h"
#include "framework/paint/drw.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include "tabulation/gra.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Draws pies and radars around a centre taken from the running position in g_graLayout. The
// question entries fill s_values, call a chart function and then step the position along the row
// or down to the next; an overlaid radar is built up over several calls and stepped by
// GraAdvanceRadar instead. Positions and radii stay in output units until the chart functions
// multiply them by RptFactor, and y runs downwards until the output sign is applied on drawing.
// The chart functions test the page before they draw and return 1 when it is full.
static GraValues s_values;

// Resets the counters alone. nextX and nextY keep their old values until the first graph of the
// page, recognised by these counters, calls GraPlaceFirst.
void GraStartPage()
{
    g_graLayout.graphCount = 0;
    g_graLayout.radarRow = 0;
}

// The notch is halved in whole numbers first: 25 gives 12 and a radius of 60. A notch of 0 or
// below gives radius 0, which leaves a pie with title and legend but no slices.
static int GraRadius() { return (g_prn.notch > 0 ? g_prn.notch / 2 : 0) * 5; }
// At least 1, because the result is the divisor in the row tests.
static int GraColumns() { return g_prn.rcnt > 0 ? g_prn.rcnt : 1; }

static void GraPlaceFirst()
{
    g_graLayout.nextX = g_prn.lmgn * 5;
    g_graLayout.nextY = g_prn.tmgn * 5;
}

// After a pie or radar: along the row, or to the start of the next row after グラフ列数 graphs.
static void GraAdvance(int counter, int r)
{
    // The counter includes the graph just drawn: with 3 columns, graph 3 drops a row and returns
    // to the left margin, so graph 4 opens the new row. Either step is the gap plus one diameter.
    if (counter % GraColumns() == 0) {
        g_graLayout.nextY += g_prn.gspc * 4 + 2 * r;
        g_graLayout.nextX = g_prn.lmgn * 5;
    } else {
        g_graLayout.nextX += g_prn.rspc * 4 + 2 * r;
    }
}

// A centre below the preview page: the page is full.
static bool GraBelowPage(int cy) { return g_out.mode == OUT_PREVIEW && cy > RptPreviewHeight(); }

// A text centred on a device point (page y, before the y sign).
static void GraCentredText(int x, int y, const char *text, int height, int mode)
{
    GraOpaqueText(x - OutTextWidth(text) / 2 - g_rpt.padding, y - height / 2, text, mode);
}

static void GraTitleAbove(int cx, int top, const char *title)
{
    std::string text = title;
    // GraNarrowPunctuation edits in place, so it gets a writable copy with its own end mark. It
    // runs before the width is measured, or the title would sit off centre.
    std::vector<char> narrow(text.begin(), text.end());
    narrow.push_back('\0');
    GraNarrowPunctuation(narrow.data());
    // The font must be set before the digit and text widths are taken, as both depend on it.
    RptSetFont(0, g_prn.inji);
    int digit = OutDigitWidth();
    int y = top - 5 * digit;
    RptDrawText(cx - OutTextWidth(narrow.data()) / 2 - g_rpt.padding, y, narrow.data());
}

// The first of a page's round graphs (pie or radar) placed, and the question's title and values taken; the
// radius.
static int GraRoundSetup(int question, int j, std::string &title)
{
    int r = GraRadius();
    // The driver counts a graph before drawing it, so 1 is the first of the page.
    if (g_graLayout.graphCount <= 1)
        GraPlaceFirst();
    char category[TAB_LABEL_SIZE] = "";
    if (j > 0)
        TabCategoryLabel(1, category, sizeof category);
    title = GraTitle(question, category);
    GraGraphValues(question, s_values, true);
    return r;
}

// ---- Pies ----

int GraPieQuestion(int question, int j)
{
    if (!TabQuestionAt(question))
        return 0;
    std::string title;
    int r = GraRoundSetup(question, j, title);
    // Read after GraRoundSetup, which may just have moved the position to the top left place.
    int x = g_graLayout.nextX, y = g_graLayout.nextY;
    int rc = GraPieChart(x + r, y + r, r, s_values.count, s_values.percent, s_values.value, GraDisplayMode(), s_values,
                         title.c_str());
    // Steps on even when the chart reported a full page. A counter of 0 is taken as 1, since 0
    // would pass the modulo test and look like a finished row.
    GraAdvance(g_graLayout.graphCount > 0 ? g_graLayout.graphCount : 1, r);
    return rc;
}

// Slices come first and their labels in a second pass, so that a later slice cannot paint over an
// earlier label. Title and legend follow even when the sum is 0 and there is no circle.
int GraPieChart(int cx, int cy, int r, int count, const double *percent, const double *value, int display,
                const GraValues &v, const char *title)
{
    if (GraBelowPage(cy))
        return 1;
    int f = RptFactor();
    int x = cx * f, y = cy * f, radius = r * f;
    int slices = count < GRA_MAX_SLICES ? count : GRA_MAX_SLICES;
    double sum = 0;
    for (int i = 1; i <= slices; i++)
        sum += percent[i] > 0 ? percent[i] : 0;
    if (sum > 0 && radius > 0) {
        // The circle is shared out by the sum, not by 100. For 50, 30 and 20 % the second slice
        // runs from pi to 1.6 pi; when multiple answers add up to 200 %, an entry of 50 % takes a
        // quarter.
        double step = 2 * GRA_PI / sum, a = 0;
        std::vector<double> start((size_t)slices + 2, 0);
        for (int i = 1; i <= slices; i++) {
            double span = percent[i] > 0 ? step * percent[i] : 0;
            // The last entry ends exactly at the full circle, so rounding in the added spans
            // leaves no gap at the top.
            double end = i == count ? 2 * GRA_PI : a + span;
            start[(size_t)i] = a;
            if (GraPieDrawn(percent[i])) {
                int entry = GraLabelEntry(v.label[i], i);
                GraPieSlice(x, y, radius, a, end, GraColour(3, entry), GraHatch(3, entry));
            }
            // Also advances past slices too thin to draw, so the following ones keep their angles.
            a += span;
        }
        start[(size_t)slices + 1] = 2 * GRA_PI;
        // Percentage labels on each slice's middle angle.
        std::vector<int> quarters((size_t)slices + 1, 0);
        GraPieLabelQuarters(percent, slices, quarters.data());
        RptSetFont(1, g_prn.inji);
        int textHeight = g_prn.inji * 2 * f, q = radius / 4;
        for (int i = 1; i <= slices; i++) {
            if (quarters[(size_t)i] == 0)
                continue;
            // Start plus half the span, less a quarter turn, because cos and sin have angle 0 on
            // the right and the pie starts at the top. A first slice of 50 % gets 0, straight to
            // the right: with radius 300 and three quarters, px is x + 225.
            double middle = (start[(size_t)i] + start[(size_t)i] + step * percent[i]) / 2 - GRA_PI / 2;
            int px = x + (int)(quarters[(size_t)i] * q * cos(middle));
            int py = y + (int)(quarters[(size_t)i] * q * sin(middle));
            char first[32], second[32] = "";
            if (display == 0)
                snprintf(first, sizeof first, "%.0f", value[i]);
            else
                snprintf(first, sizeof first, "%.1f%%", percent[i]);
            if (display == 2)
                snprintf(second, sizeof second, "(%.0f)", value[i]);
            // With two lines, their centres lie half a text height above and below the point, so
            // the pair is centred on it.
            GraCentredText(px, second[0] ? py - textHeight / 2 : py, first, textHeight, OPAQUE);
            if (second[0])
                GraCentredText(px, py + textHeight / 2, second, textHeight, OPAQUE);
        }
    }
    GraTitleAbove(x, y - radius, title);
    GraPieLegend(x, y, radius, slices, value, v);
    GraReportFont();
    return 0;
}

// Runs down the right side from the level of the circle's top, three digit widths per entry. It
// ends with the report font and frame style 1, whatever style was set before.
void GraPieLegend(int cx, int cy, int r, int count, const double *value, const GraValues &v)
{
    GraSetFont(0, 0.9);
    RptSetFrameStyle(0);
    int digit = OutDigitWidth();
    // The length is checked first, so the third character is read only when there is one.
    bool withValues = strlen(g_prnFlags.counts) >= 3 && g_prnFlags.counts[2] == '1';
    int width = 0;
    for (int i = 1; i <= count && withValues; i++) {
        char number[32];
        snprintf(number, sizeof number, "%.0f", value[i]);
        // The widest count sets the padding, which keeps the labels in line: 5 and 120 print as "(
        // 5)" and "(120)".
        width = (int)strlen(number) > width ? (int)strlen(number) : width;
    }
    int x = cx + r + 3 * digit, y = cy - r;
    for (int i = 1; i <= count; i++, y += 3 * digit) {
        int entry = GraLabelEntry(v.label[i], i);
        GraFillRectSigned(x, y, x + 2 * digit, y + 2 * digit, GraColour(3, entry), GraHatch(3, entry));
        char text[TAB_LABEL_SIZE + 40];
        if (withValues)
            snprintf(text, sizeof text, "(%*.0f)%s", width, value[i], v.label[i]);
        else
            StrCopy(text, sizeof text, v.label[i]);
        RptDrawText(x + 3 * digit, y, text);
    }
    GraReportFont();
    RptSetFrameStyle(1);
}

// ---- Radars ----

int GraRadarQuestion(int question, int j)
{
    if (!TabQuestionAt(question))
        return 0;
    std::string title;
    int r = GraRoundSetup(question, j, title);
    int x = g_graLayout.nextX, y = g_graLayout.nextY;
    // Same course as the pie, with the configured maximum turned into the scale that rings and
    // data line share.
    int rc = GraRadarChart(x + r, y + r, r, s_values.count, s_values.percent, s_values.value, GraDisplayMode(),
                           GraRadarScale(g_prn.saidai), s_values, title.c_str());
    GraAdvance(g_graLayout.graphCount > 0 ? g_graLayout.graphCount : 1, r);
    return rc;
}

// Called once per category of axis 1 without moving the position, so the categories share one
// centre; GraAdvanceRadar must follow the last. The title leaves the category out, because the
// names stand in the key below the radar.
int GraRadarOverlay(int question, int j)
{
    if (!TabQuestionAt(question))
        return 0;
    int r = GraRadius();
    // radarRow rises only when a radar is finished, so it is still 0 for each category of the
    // page's first one; the test on j limits the placing to the first category.
    if (j <= 1 && g_graLayout.radarRow == 0)
        GraPlaceFirst();
    char category[TAB_LABEL_SIZE] = "";
    TabCategoryLabel(1, category, sizeof category);
    std::string title = GraTitle(question, "");
    GraGraphValues(question, s_values, true);
    int x = g_graLayout.nextX, y = g_graLayout.nextY;
    return GraRadarOverlayChart(x + r, y + r, r, s_values.count, s_values.percent, s_values.value,
                                GraRadarScale(g_prn.saidai), s_values, title.c_str(), j, category);
}

void GraAdvanceRadar()
{
    // Raised before the test, so it counts finished radars: with 2 columns the second one ends the
    // row.
    g_graLayout.radarRow++;
    // The diameter, twice what GraRadius returns.
    int step = (g_prn.notch > 0 ? g_prn.notch / 2 : 0) * 10;
    if (g_graLayout.radarRow % GraColumns() == 0) {
        g_graLayout.nextY += g_prn.gspc * 4 + step;
        g_graLayout.nextX = g_prn.lmgn * 5;
    } else {
        g_graLayout.nextX += g_prn.rspc * 4 + step;
    }
}

// The end of spoke k of n at the radius, page coordinates.
static POINT GraSpokePoint(int cx, int cy, int r, int k, int n)
{
    // Spoke 0 points up and the others follow clockwise, as y runs downwards: with n 4, spoke 1
    // has angle 0 and points right. n must not be 0, which the callers' loops over k < n ensure.
    double a = 2 * GRA_PI * k / n - GRA_PI / 2;
    return {cx + (int)(r * cos(a)), cy + (int)(r * sin(a))};
}

// Draws a closed outline, as Polygon joins the last point to the first; two points give a plain
// line. The points are copied because the y sign is applied here, while the callers work in page
// coordinates.
static void GraPolygon(const std::vector<POINT> &points, int width, int colour, int style)
{
    if (!g_out.dc || points.size() < 2)
        return;
    std::vector<POINT> device(points);
    for (POINT &p : device)
        p.y *= g_out.ySign;
    // GDI draws dashes only with a pen of width 1, which the rings use; the data line is 2 wide
    // and therefore solid.
    HPEN pen = CreatePen(style, width, DrwColorRgb(colour));
    // The hollow brush leaves the inside unpainted, so rings, spokes and the lines of earlier
    // categories stay visible.
    HGDIOBJ oldPen = SelectObject(g_out.dc, pen), oldBrush = SelectObject(g_out.dc, GetStockObject(NULL_BRUSH));
    SetBkMode(g_out.dc, TRANSPARENT);
    Polygon(g_out.dc, device.data(), (int)device.size());
    // The old objects go back before the pen is deleted, since a pen must not be deleted while
    // selected into a device context.
    SelectObject(g_out.dc, oldBrush);
    SelectObject(g_out.dc, oldPen);
    DeleteObject(pen);
}

// Title, spokes, rings and ring labels; the lowest spoke end.
static int GraRadarFrame(int x, int y, int radius, int n, double scale, const char *title)
{
    GraTitleAbove(x, y - radius, title);
    // Starts at the centre and keeps the largest y. With three spokes the lower two end about half
    // a radius below the centre, so the overlay's key moves up accordingly.
    int lowest = y;
    for (int k = 0; k < n; k++) {
        POINT p = GraSpokePoint(x, y, radius, k, n);
        OutLine(g_out.dc, x, y * g_out.ySign, p.x, p.y * g_out.ySign, 1, GraColour(4, 3));
        lowest = p.y > lowest ? p.y : lowest;
    }
    int ringRadius[10];
    bool labelled[10];
    int rings = GraRadarRings(radius, scale, ringRadius, labelled);
    // A single spoke gives no ring, though the ring labels below are still written.
    for (int m = 0; m < rings && n >= 2; m++) {
        std::vector<POINT> points;
        for (int k = 0; k < n; k++)
            points.push_back(GraSpokePoint(x, y, ringRadius[m], k, n));
        GraPolygon(points, 1, GraColour(4, 2), PS_DASH);
    }
    int textHeight = GraSetFont(0, 0.9), digit = OutDigitWidth();
    for (int m = 0; m < rings; m++) {
        if (!labelled[m])
            continue;
        char text[16];
        snprintf(text, sizeof text, "%2d％", 10 * (m + 1));
        // Left of the top spoke at the height of the ring; index 0 is the 10 % ring.
        RptDrawText(x - digit - OutTextWidth(text) - g_rpt.padding, y - ringRadius[m] - textHeight / 2, text);
    }
    return lowest;
}

static void GraRadarLine(int x, int y, int radius, int n, const double *percent, double scale, int colour)
{
    std::vector<POINT> points;
    // Spokes count from 0 and entries from 1, so spoke k shows percent[k + 1].
    for (int k = 0; k < n; k++)
        points.push_back(GraSpokePoint(x, y, GraRadarRadius(radius, percent[k + 1], scale), k, n));
    GraPolygon(points, 2, colour, PS_SOLID);
}

// The label and value text at each spoke's end: above the top spoke, below the bottom one, right-aligned on
// the left half and left-aligned on the right half.
static void GraRadarLabels(int x, int y, int radius, int n, const double *percent, const double *value, int display,
                           const GraValues &v, bool values)
{
    RptSetFont(0, g_prn.inji);
    int textHeight = g_prn.inji * 2 * RptFactor(), digit = OutDigitWidth();
    for (int k = 0; k < n; k++) {
        const char *label = v.label[k + 1];
        // Stays empty when values is false, as for the overlay, where several categories share a
        // spoke and no single figure would fit.
        char number[48] = "";
        if (values && display == 0)
            snprintf(number, sizeof number, "%.0f", value[k + 1]);
        else if (values && display == 1)
            snprintf(number, sizeof number, "%.1f％", percent[k + 1]);
        else if (values && display == 2)
            snprintf(number, sizeof number, "%.1f％(%.0f)", percent[k + 1], value[k + 1]);
        POINT p = GraSpokePoint(x, y, radius, k, n);
        int pad = g_rpt.padding;
        // With n 6, spoke 3 is the bottom one, 1 and 2 lie right, 4 and 5 left. With n 5 there is
        // no bottom spoke: 1 and 2 lie right, 3 and 4 left.
        if (k == 0 || (n % 2 == 0 && k == n / 2)) {
            std::string text = std::string(label) + " " + number;
            int ty = k == 0 ? p.y - textHeight - digit : p.y + digit;
            RptDrawText(p.x - OutTextWidth(text.c_str()) / 2 - pad, ty, text.c_str());
        } else if (k > n / 2) {
            RptDrawText(p.x - OutTextWidth(label) - pad, p.y - digit, label);
            RptDrawText(p.x - OutTextWidth(number) - pad, p.y - digit + textHeight, number);
        } else {
            RptDrawText(p.x - pad, p.y - digit, label);
            RptDrawText(p.x - pad, p.y - digit + textHeight, number);
        }
    }
}

int GraRadarChart(int cx, int cy, int r, int count, const double *percent, const double *value, int display,
                  double scale, const GraValues &v, const char *title)
{
    if (GraBelowPage(cy))
        return 1;
    int f = RptFactor();
    int x = cx * f, y = cy * f, radius = r * f;
    // The frame goes first, so that the data line lies over rings and spokes.
    GraRadarFrame(x, y, radius, count, scale, title);
    if (count >= 2)
        GraRadarLine(x, y, radius, count, percent, scale, GraColour(4, 1));
    GraRadarLabels(x, y, radius, count, percent, value, display, v, true);
    GraReportFont();
    return 0;
}

static int s_overlayLowest; // the lowest spoke end of the overlaid radar being drawn

int GraRadarOverlayChart(int cx, int cy, int r, int count, const double *percent, const double *value, double scale,
                         const GraValues &v, const char *title, int j, const char *categoryLabel)
{
    if (GraBelowPage(cy))
        return 1;
    int f = RptFactor();
    int x = cx * f, y = cy * f, radius = r * f;
    // The first category draws the frame and sets s_overlayLowest, which later calls for the same
    // radar read; it has to be drawn before them.
    if (j <= 1)
        s_overlayLowest = GraRadarFrame(x, y, radius, count, scale, title);
    // Entries 1 to 3 colour the single radar's line, the rings and the spokes, so the first
    // category starts at entry 4.
    int colour = GraColour(4, 3 + j);
    if (count >= 2)
        GraRadarLine(x, y, radius, count, percent, scale, colour);
    int textHeight = GraSetFont(0, 1.0), digit = OutDigitWidth();
    // One key row per category under the radar, one and a half text heights apart: with height 20,
    // j 1 lies 40 below the lowest spoke end and j 2 lies 70 below.
    int ly = s_overlayLowest + (int)(j * 1.5 * textHeight) + textHeight / 2;
    OutLine(g_out.dc, x - 60 * f, ly * g_out.ySign, x, ly * g_out.ySign, 2, colour);
    RptDrawText(x + digit, ly - textHeight / 2, categoryLabel);
    // The spoke labels are the same for the whole radar, so they are written once and without
    // values.
    if (j <= 1)
        GraRadarLabels(x, y, radius, count, percent, value, 0, v, false);
    GraReportFont();
    return 0;
}
