// Graph colours (GCOLOR), the values that feed a graph, the running layout of pies and radars, the drawing
// primitives and the pure geometry the charts share.
#include "tabulation/gra.h"
#include "common/num.h"
#include "common/scoped.h"
#include "common/str.h"
#include "db/db.h"
#include "framework/paint/drw.h"
#include "output/out_dev.h"
#include "output/out_font.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Supplies the charts with colours, values, drawing primitives and geometry. Colours start as
// computed defaults and are replaced by the codes read from GCOLOR, where a code such as "07-03"
// becomes a colour number and a hatch number. GraGraphValues turns the counts of a question into
// values and percents, with totals at index 0 and entries from 1. The primitives draw on the
// device in g_out and multiply y by its sign, except GraFillRect, which takes y as given. The
// geometry functions use neither device nor table, so they can be calculated before anything is
// drawn.
GraLayout g_graLayout;

// The colours of one graph type, entries 1..30; the defaults until GCOLOR is read.
struct GraColourTable {
    // False until the defaults are filled in, which GraTable does on first use.
    bool set;
    int colour[GRA_ENTRIES + 1];
    int hatch[GRA_ENTRIES + 1];
};
// Indexed by graph type; slot 0 is unused, and a type out of range is served from slot 1.
static GraColourTable s_colours[GRA_TYPES + 1];

static int GraDefaultColour(int type, int entry)
{
    // Entries 1 to 20 give 101 to 120, and 21 to 30 start again at 101 to 110. For radar, entries
    // from 4 on are three lower: entry 4 gives 101 and entry 21 gives 98.
    int colour = entry <= 20 ? entry + 100 : entry + 80;
    return type == 4 && entry > 3 ? colour - 3 : colour;
}
static int GraDefaultHatch(int type) { return type == 4 ? -1 : 5; }
// Entry 31 wraps to 1 and 60 to 30; zero and negative entries give 1, so the result is a valid
// index into the colour arrays.
static int GraCycle(int entry) { return entry < 1 ? 1 : (entry - 1) % GRA_ENTRIES + 1; }

static GraColourTable &GraTable(int type)
{
    GraColourTable &t = s_colours[type >= 1 && type <= GRA_TYPES ? type : 1];
    if (!t.set) {
        for (int e = 1; e <= GRA_ENTRIES; e++) {
            t.colour[e] = GraDefaultColour(type, e);
            t.hatch[e] = GraDefaultHatch(type);
        }
        t.set = true;
    }
    return t;
}

int GraColour(int type, int entry) { return GraTable(type).colour[GraCycle(entry)]; }
int GraHatch(int type, int entry) { return GraTable(type).hatch[GraCycle(entry)]; }

// The labels for no answer and invalid answers have their own fixed entries, so their colours do
// not shift with the number of choices.
int GraLabelEntry(const char *label, int index)
{
    if (strcmp(label, "無回答") == 0)
        return GRA_NO_ANSWER_ENTRY;
    if (strcmp(label, "ｵｰﾊﾞｰ") == 0)
        return GRA_INVALID_ENTRY;
    return index;
}

// The written form must be readable by GraParseCode: bar entry 1 is colour 101 and hatch 5,
// written "01-06". Radar entry 21 is colour 98, written "-2", which is why a minus sign is
// accepted when reading.
void GraDefaultCode(int type, int entry, char *text, int size)
{
    int colour = GraDefaultColour(type, entry) - 100;
    if (type == 4)
        snprintf(text, size, "%02d", colour);
    else
        snprintf(text, size, "%02d-%02d", colour, GraDefaultHatch(type) + 1);
}

// A two-character number ("07", "-2"); false for anything else.
static bool GraTwoDigits(const char *text, int *value)
{
    bool digits = isdigit((unsigned char)text[0]) && isdigit((unsigned char)text[1]);
    bool negative = text[0] == '-' && isdigit((unsigned char)text[1]);
    if (!digits && !negative)
        return false;
    *value = negative ? -(text[1] - '0') : (text[0] - '0') * 10 + (text[1] - '0');
    return true;
}

// Starts from the defaults and replaces the parts that can be read, so a bad colour or pattern
// leaves the default for that part alone.
void GraParseCode(int type, int entry, const char *text, int *colour, int *hatch)
{
    *colour = GraDefaultColour(type, entry);
    *hatch = GraDefaultHatch(type);
    char code[16];
    StrCopy(code, sizeof code, text ? text : "");
    StrTrim(code, 0);
    size_t length = strlen(code);
    if (length < 2)
        return;
    int part = 0;
    // Colour numbers 98..121: the graph colours, and the three below them that radar defaults use.
    if (GraTwoDigits(code, &part) && part >= -2 && part <= 21)
        *colour = part + 100;
    // A colour without a pattern means a solid fill, even when the two characters were not a
    // usable colour.
    if (length == 2) {
        *hatch = -1;
        return;
    }
    // Stored patterns are one above the hatch number: "07-00" gives -1, a solid fill, and "07-03"
    // gives hatch 2.
    if (length == 5 && code[2] == '-' && GraTwoDigits(code + 3, &part) && part >= 0 && part <= 6)
        *hatch = part - 1;
}

// Returns 0 only when a stored row was read. A missing row is written from the defaults, and -1 is
// returned even if that write succeeds.
int GraLoadColours(const char *folder, const char *database, int type)
{
    if (type < 1 || type > GRA_TYPES)
        return -1;
    GraColourTable &t = GraTable(type);
    // Reset before the table is opened, so a failure below leaves defaults and not the colours of
    // an earlier load.
    for (int e = 1; e <= GRA_ENTRIES; e++) {
        t.colour[e] = GraDefaultColour(type, e);
        t.hatch[e] = GraDefaultHatch(type);
    }
    int table = db_open(folder, database, "GCOLOR", -1, "FSCRTBL3", "GCOLOR", "");
    if (table < 0)
        return -1;
    char code[8], column[16];
    snprintf(code, sizeof code, "%02d", type);
    if (db_search(table, code, "CODE") == 0) {
        for (int e = 1; e <= GRA_ENTRIES; e++) {
            snprintf(column, sizeof column, "GCOL%02d", e);
            GraParseCode(type, e, db_getstr(table, column), &t.colour[e], &t.hatch[e]);
        }
        db_close(table);
        return 0;
    }
    db_clear(table);
    db_setstr(table, "CODE", code);
    for (int e = 1; e <= GRA_ENTRIES; e++) {
        char text[8];
        snprintf(column, sizeof column, "GCOL%02d", e);
        GraDefaultCode(type, e, text, sizeof text);
        db_setstr(table, column, text);
    }
    (void)db_write(table); // a failed write has shown the layer's message; the defaults stand
    db_close(table);
    return -1;
}

// ---- Values ----

static int s_display = 1;

int GraDisplayMode()
{
    // The last mode is passed in and the answer kept for the next call.
    s_display = PrnDisplayMode(s_display);
    return s_display;
}

static bool GraItemOn(int digit)
{
    // Digits count from 1; a string too short to hold the digit means off.
    return (int)strlen(g_prnFlags.items) >= digit && g_prnFlags.items[digit - 1] == '1';
}
bool GraNoAnswerOn() { return GraItemOn(5); }
bool GraInvalidOn() { return GraItemOn(6); }

// Entries come in a fixed order: choices, then no answer, then invalid answers, the last two if
// switched on. An unknown question gives 0 with the totals cleared.
int GraGraphValues(int question, GraValues &v, bool labels)
{
    v.count = 0;
    v.value[0] = v.percent[0] = 0;
    v.label[0][0] = '\0';
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return 0;
    const TabCountSet &s = TabCountSetAt(TAB_SET_CELL);
    double base = TabPercentBase(TAB_SET_CELL, question);
    // Loaded before the loop below asks for the labels one by one.
    if (labels)
        TabLoadChoiceLabels(question);
    // Index 0 collects the sums, so the first entry goes to 1. The percent total is a plain sum of
    // the entries and is not forced to 100.
    auto add = [&](double value, const char *label) {
        int i = ++v.count;
        v.value[i] = value;
        v.percent[i] = TabPercent(value, base);
        StrCopy(v.label[i], sizeof v.label[i], labels ? label : "");
        v.value[0] += value;
        v.percent[0] += v.percent[i];
    };
    int choices = q->choiceCount < TAB_CHOICES_MAX ? q->choiceCount : TAB_CHOICES_MAX;
    for (int i = 1; i <= choices; i++)
        add(s.hits[question][i], TabChoiceLabel(i));
    if (GraNoAnswerOn() && q->noNoAnswer != 1)
        add(s.noAnswer[question], "無回答");
    if (GraInvalidOn())
        add(s.invalid[question], "ｵｰﾊﾞｰ");
    return v.count;
}

// ---- Primitives ----

static HBRUSH GraBrush(int colour, int hatch)
{
    // Hatches 0 to 5 are the Windows hatch styles, -2 means no fill, and other values, among them
    // -1, give a solid brush. The null for -2 is replaced by the stock null brush in the callers.
    if (hatch >= 0 && hatch <= 5)
        return CreateHatchBrush(hatch, DrwColorRgb(colour));
    if (hatch == -2)
        return nullptr;
    return CreateSolidBrush(DrwColorRgb(colour));
}

void GraFillRect(int x1, int y1, int x2, int y2, int colour, int hatch)
{
    if (!g_out.dc)
        return;
    ScopedSelect pen(g_out.dc, CreatePen(PS_SOLID, 1, DrwColorRgb(colour)), true);
    HBRUSH brush = GraBrush(colour, hatch);
    // The last argument is true for a brush created here and false for the stock brush, which is
    // not ours to delete.
    ScopedSelect fill(g_out.dc, brush ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH), brush != nullptr);
    // With a transparent background the gaps of a hatch show what lies beneath instead of the
    // background colour.
    SetBkMode(g_out.dc, TRANSPARENT);
    Rectangle(g_out.dc, x1, y1, x2, y2);
}

void GraFillRectSigned(int x1, int y1, int x2, int y2, int colour, int hatch)
{
    GraFillRect(x1, y1 * g_out.ySign, x2, y2 * g_out.ySign, colour, hatch);
}

// Angles are in radians, clockwise from the top: angle 0 gives the point (cx, cy - r) and a
// quarter turn gives (cx + r, cy). An empty or reversed sector draws nothing.
void GraPieSlice(int cx, int cy, int r, double a0, double a1, int colour, int hatch)
{
    if (!g_out.dc || r <= 0 || !(a1 > a0))
        return;
    const double top = GRA_PI / 2;
    int x0 = cx + (int)(r * cos(a0 - top)), y0 = cy + (int)(r * sin(a0 - top));
    int x1 = cx + (int)(r * cos(a1 - top)), y1 = cy + (int)(r * sin(a1 - top));
    // A thin sector whose ends meet in one point would be drawn as the whole circle.
    if (x0 == x1 && y0 == y1 && a1 - a0 < GRA_PI)
        return;
    int s = g_out.ySign;
    ScopedSelect pen(g_out.dc, GetStockObject(BLACK_PEN), false);
    HBRUSH brush = GraBrush(colour, hatch);
    ScopedSelect fill(g_out.dc, brush ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH), brush != nullptr);
    SetBkMode(g_out.dc, TRANSPARENT);
    // The direction belongs to the device context, so the previous one is put back after drawing.
    int previous = SetArcDirection(g_out.dc, AD_COUNTERCLOCKWISE);
    // Pie runs counterclockwise as the page shows it, so the clockwise sector from the start point to the
    // end point is the counterclockwise one from the end point back to the start point.
    Pie(g_out.dc, cx - r, (cy - r) * s, cx + r, (cy + r) * s, x1, y1 * s, x0, y0 * s);
    SetArcDirection(g_out.dc, previous);
}

int GraOpaqueText(int x, int y, const char *text, int mode)
{
    // Measured as a row of zeros, one for each byte, so the width depends on the length and not on
    // the characters; a double-byte character counts as two. It is returned even when nothing is
    // drawn.
    int width = OutTextWidth(std::string(strlen(text), '0').c_str()) + 2 * g_rpt.padding;
    if (g_out.dc && text[0]) {
        SetBkMode(g_out.dc, mode);
        SetBkColor(g_out.dc, RGB(255, 255, 255));
        RptTextOut(g_out.dc, x + g_rpt.padding, y * g_out.ySign, text, (int)strlen(text));
        SetBkMode(g_out.dc, TRANSPARENT);
    }
    return width;
}

int GraNarrowPunctuation(char *text)
{
    int count = 0;
    std::string out;
    for (size_t i = 0; text[i];) {
        // Double-byte characters are stepped over whole, so a second byte is not mistaken for a
        // character. A lead byte right before the terminator is copied alone.
        if (IsDBCSLeadByteEx(932, (BYTE)text[i]) && text[i + 1]) {
            if (memcmp(text + i, "、", 2) == 0)
                out += "､", count++;
            else if (memcmp(text + i, "・", 2) == 0)
                out += "･", count++;
            else
                out.append(text + i, 2);
            i += 2;
        } else {
            out += text[i++];
        }
    }
    if (count)
        memcpy(text, out.c_str(), out.size() + 1); // never longer than the text
    return count;
}

// ---- Geometry ----

int GraBarLength(int u, double percent) { return percent > 0 ? (int)NumRound(u * percent, 0) : 0; }

// Scales the entries so that together they fill 100 * u, whatever their sum: with u = 3, sum 120
// and percent 60 the width is 3 * 60 / 120 * 100 = 150. Each width is rounded separately, so their
// total may differ slightly from the full band.
void GraBandWidths(int u, const double *percent, int count, double sum, int *widths)
{
    for (int i = 1; i <= count; i++)
        widths[i] = sum > 0 && percent[i] > 0 ? (int)NumRound(u * percent[i] / sum * 100, 0) : 0;
}

bool GraPieDrawn(double percent) { return percent >= 0.2; }
// The limit is below that for drawing, so 0.15 percent gets a label but no slice.
bool GraPieLabelled(double percent) { return percent >= 0.1; }

void GraPieLabelQuarters(const double *percent, int count, int *quarters)
{
    bool movedBefore = false;
    for (int i = 1; i <= count; i++) {
        // Of neighbouring small slices every second label is moved, to keep them apart: 8, 6, 4
        // and 2 percent give 3, 4, 3 and 2.
        bool moved = i > 1 && percent[i] <= 10 && percent[i - 1] <= 10 && !movedBefore;
        int q = moved ? 4 : 3;
        // The last slice lies next to the first on the circle, so a small first slice gives the
        // last label a position of its own.
        if (i == count && count > 1 && percent[1] <= 10)
            q = 2;
        quarters[i] = GraPieLabelled(percent[i]) ? q : 0;
        movedBefore = moved;
    }
}

// A maximum of 50 gives 0.5; values outside 1 to 100 fall back to the full scale of 1.0.
double GraRadarScale(int maximum) { return (maximum < 1 || maximum > 100 ? 100 : maximum) / 100.0; }

int GraRadarRings(int radius, double scale, int *ringRadius, bool *labelled)
{
    int rings = 0;
    // One ring for every 10 percent up to the scale, at most ten, so both arrays need ten places.
    // The small addend keeps the outermost ring when 100 * scale comes out just under a whole ten.
    for (int m = 1; m <= 10 && 10 * m <= 100 * scale + 1e-9; m++) {
        ringRadius[rings] = GraRadarRadius(radius, 10 * m, scale);
        // Up to a scale of 0.5 there are at most five rings and all are labelled; above it only
        // 20, 40 and so on are.
        labelled[rings] = scale <= 0.5 || m % 2 == 0;
        rings++;
    }
    return rings;
}

int GraRadarRadius(int radius, double percent, double scale)
{
    if (!(percent > 0) || scale <= 0)
        return 0;
    // The scale is the share shown at the rim: radius 200, 25 percent and scale 0.5 give 2 * 25 /
    // 0.5 = 100, half way out.
    int r = (int)NumRound(radius / 100.0 * percent / scale, 0);
    return r > radius ? radius : r; // a value beyond the scale stops at the rim
}

// ---- Chart helpers ----

int GraSetFont(int face, double scale)
{
    // The cast cuts off the fraction, so a small scale could give 0; the check below keeps the
    // height at 1 or more.
    int height = (int)(scale * 2 * g_prn.inji * RptFactor());
    if (height < 1)
        height = 1;
    OutSetFont(face, height);
    return height;
}

// Puts the report's own font back after a chart has changed it with GraSetFont.
void GraReportFont() { RptSetFont(0, g_rpt.fontSize); }

std::string GraTitle(int question, const char *categoryLabel)
{
    const TabQuestion *q = TabQuestionAt(question);
    // The category brings its own leading space, so two spaces separate it from the question text;
    // without a category the title ends in one space.
    std::string category = categoryLabel && categoryLabel[0] ? std::string(" ") + categoryLabel : "";
    return std::string(q ? q->text : "") + " " + category;
}
