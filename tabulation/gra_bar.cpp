// Bar rows and 100 % bands of a question, drawn at the report writer's cursor: bars one row per entry with
// the count, the bar and the percentage; bands one stacked row per question or category under a legend.
#include "common/csv.h"
#include "common/msg.h"
#include "common/num.h"
#include "common/str.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include "output/rpt.h"
#include "output/rpt_draw.h"
#include "tabulation/gra.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Lays a question's percentages out as bar rows or stacked bands, drawing at the report cursor and
// moving it down past the result. The question entries fill s_values from the cell set and hand
// its arrays, which count from 1, to the chart functions; the next call overwrites them. Bands
// also keep state between calls: the legend is measured before it is drawn, and by category j 1
// opens a box that later bands stretch and GraBandScale draws. The categories of a question must
// therefore come in order, with GraBandScale after the last.
static GraValues s_values; // the entries of the graph being drawn

// The widest choice label of all questions, at least 6.
static int GraWidestLabel()
{
    // Taken over all questions rather than the one being drawn, so the label column keeps the same
    // width from question to question.
    int widest = 6;
    for (int q = 1; q <= TabQuestionCount(); q++)
        if (TabQuestionAt(q)->labelWidth > widest)
            widest = TabQuestionAt(q)->labelWidth;
    return widest;
}

static bool GraIsAxisQuestion(int question)
{
    // A missing axis, or one whose question number is 0 or below, matches no question.
    const TabAxis *axis = TabAxisAt(1);
    return axis && axis->question > 0 && axis->question == question;
}

// The title is printed for j 0 or 1 alone, then GraBarRow draws one row per entry. The page is
// tested after the rows, so -1 comes with a graph that has already been drawn.
int GraBarQuestion(int mode, int question, int j)
{
    const TabQuestion *q = TabQuestionAt(question);
    // The axis-1 question is not drawn by its own categories. Skipping it returns 0, the same as a
    // graph drawn with room left.
    if (!q || (mode == 1 && GraIsAxisQuestion(question)))
        return 0;
    RptSetRowHeight(g_prn.lpch);
    double base = TabPercentBase(TAB_SET_CELL, question);
    if (j == 0 || j == 1) {
        RptSetFrameStyle(0);
        RptPrintf(" %s", q->text);
        RptSetFrameStyle(1);
        RptNextRow(1);
        RptMoveDown(2);
    }
    char category[TAB_LABEL_SIZE] = "";
    int axisWidth = 0;
    if (mode == 1) {
        TabCategoryLabel(1, category, sizeof category);
        axisWidth = TabAxisAt(1)->width;
    }
    int labelWidth = GraWidestLabel();
    GraGraphValues(question, s_values, true);
    // Rows after the first get spaces as wide as the axis column: GraBarRow leaves the axis cell
    // out for an empty text, and the rows would no longer line up.
    std::string blank(axisWidth > 0 ? (size_t)axisWidth : 0, ' ');
    for (int i = 1; i <= s_values.count; i++) {
        const char *axisText = mode != 1 ? "" : i == 1 ? category : blank.c_str();
        GraBarRow(s_values.value[i], base, i, s_values.label[i], labelWidth, axisText, axisWidth);
    }
    return RptPageFull() ? -1 : 0;
}

// Count, bar and percentage are placed from one origin: the bar starts where the count ends, and
// the percentage follows the end of the bar. With notch 2 and factor 5, u is 10, so 42.5 % gives a
// bar of 425 in a frame of 1000.
int GraBarRow(double value, double base, int index, const char *label, int labelWidth, const char *axisText,
              int axisWidth)
{
    int f = RptFactor();
    int h = g_prn.lhig * f, p = g_prn.lpch * f, u = g_prn.notch * f;
    double percent = TabPercent(value, base);
    int full = 100 * u, length = GraBarLength(u, percent);
    if (axisText[0]) {
        RptCenterCell(axisWidth + 2, "%s", axisText);
        RptMoveRight(2);
    }
    RptCenterCell(labelWidth + 2, "%s", label);
    int x = 0, y = 0;
    RptCellOrigin(&x, &y);
    int textY = y + (p - g_rpt.fontSize * 2 * f) / 2;
    char text[64];
    snprintf(text, sizeof text, "%5.0f ", value);
    int cell = RptDrawText(x, textY, text);
    RptCellBox(x, y, x + cell - f, y + p);
    if (length != 0) {
        // The label is looked up before the index, so no-answer and invalid take entries 29 and 30
        // wherever they stand. The bar is centred in the row: pitch 40 and height 24 put its top
        // at 20 - 12 = 8.
        int entry = GraLabelEntry(label, index), top = y + p / 2 - h / 2;
        GraFillRectSigned(x + cell, top, x + cell + length, top + h, GraColour(1, entry), GraHatch(1, entry));
    }
    // A negative percentage prints as 0.0, in step with GraBarLength, which gives it no bar.
    snprintf(text, sizeof text, " %0.1f ％", percent >= 0 ? percent : 0.0); // NaN fails the test too
    RptDrawText(x + cell + length, textY, text);
    RptCellBox(x, y, x + cell + full, y + p);
    RptNextRow(1);
    return 0;
}

// ---- Bands ----

// The legend as last measured and the box of a band graph by category.
static struct {
    // The drawing pass needs widest to align the legend; GraBandChart turns lines and lineHeight
    // into extra room above the first band.
    int widest, lines, lineHeight;
} s_legend;
static struct {
    // Set from the band with j 1 until GraBandScale has drawn the box.
    bool open;
    int left, top, right, bottom, u;
} s_bandBox;

// With u 10 the ticks fall at 100, 200 and so on to 1000, the right edge, and rise 5 x factor from
// the bottom. y runs downwards here and gets the output sign only in the OutLine call.
static void GraBandTicks(int x0, int bottom, int u)
{
    int f = RptFactor();
    int s = g_out.ySign;
    for (int k = 1; k <= 10; k++)
        OutLine(g_out.dc, x0 + u * 10 * k, (bottom - 5 * f) * s, x0 + u * 10 * k, bottom * s, 1, 0);
}

// Splits the comma-separated labels, breaks them into lines, then either records the size or
// draws. Call it with draw false first, for the same labels and width, since drawing aligns by the
// recorded widest line. The 0.8 font stays set on return.
int GraBandLegend(const char *labels, int width, bool draw)
{
    int f = RptFactor();
    int textHeight = GraSetFont(0, 0.8);
    int digit = OutDigitWidth(), lineHeight = textHeight * 3 / 2;
    std::vector<std::string> entries;
    char field[TAB_LABEL_SIZE];
    CsvScanner scanner;
    for (int rc = 0; (int)entries.size() < GRA_ENTRIES && rc >= 0 && labels[0];) {
        rc = CsvNextFieldOn(scanner, field, sizeof field - 1, labels);
        entries.push_back(field); // a label cut at its cell's size; a negative result was the last field
    }
    // Trailing empty labels would show as bare squares. Empty ones in the middle stay, because the
    // position of an entry decides its colour.
    while (!entries.empty() && entries.back().empty())
        entries.pop_back();
    // Lines: as many entries as fit, at least one; each entry takes its label and five digits.
    std::vector<std::pair<size_t, int>> lines; // first entry, width
    for (size_t i = 0; i < entries.size();) {
        size_t first = i;
        int used = 0;
        while (i < entries.size()) {
            // Of the five digits, the square takes two, one separates it from the label, and two
            // are the gap to the next entry.
            int w = OutTextWidth(entries[i].c_str()) + 5 * digit;
            // An entry wider than the line still gets a line of its own; without i > first the
            // loop would never advance. With width 1000 and entries of 400, two share a line and
            // the third opens the next.
            if (i > first && used + w > width)
                break;
            used += w;
            i++;
        }
        lines.push_back({first, used});
    }
    int widest = 0;
    for (auto &line : lines)
        widest = line.second > widest ? line.second : widest;
    if (!draw) {
        s_legend = {widest, (int)lines.size(), lineHeight};
        return (int)lines.size();
    }
    // Moves the block right so that its widest line ends at the band's edge. A line wider than the
    // band would make this negative, so a fixed indent replaces it.
    int offset = width - s_legend.widest;
    if (offset < 0)
        offset = 10 * f;
    int x0 = 0, top = 0;
    RptCellOrigin(&x0, &top);
    int u = g_prn.notch * f;
    for (size_t l = 0; l < lines.size(); l++) {
        int x = x0 + offset, y = top - u + (int)l * lineHeight;
        size_t end = l + 1 < lines.size() ? lines[l + 1].first : entries.size();
        for (size_t i = lines[l].first; i < end; i++) {
            int entry = GraLabelEntry(entries[i].c_str(), (int)i + 1);
            int squareTop = y + 3 * digit / 2 - (u - 2);
            GraFillRectSigned(x, squareTop, x + 2 * digit, squareTop + textHeight, GraColour(2, entry),
                              GraHatch(2, entry));
            RptDrawText(x + 3 * digit, y, entries[i].c_str());
            x += OutTextWidth(entries[i].c_str()) + 5 * digit;
        }
    }
    s_legend.lines = (int)lines.size();
    s_legend.lineHeight = lineHeight;
    return (int)lines.size();
}

// The texts of one segment: percentage, value, or both a line apart; opaque on the fill.
static void GraSegmentTexts(int x, int y0, int w, int h, double percent, double value, int display)
{
    int textHeight = GraSetFont(1, 0.8);
    char first[32], second[32] = "";
    if (display == 0)
        snprintf(first, sizeof first, "%.0f", value);
    else
        snprintf(first, sizeof first, "%.1f%%", percent);
    if (display == 2)
        snprintf(second, sizeof second, "(%.0f)", value);
    // Two lines are centred as a block: with h 60 and text height 20 they start at 10 and 30,
    // while a single line starts at 20.
    int y = display == 2 ? y0 + h / 2 - textHeight : y0 + (h - textHeight) / 2;
    SetTextColor(g_out.dc, RGB(0, 0, 0));
    GraOpaqueText(x + (w - OutTextWidth(first)) / 2 - g_rpt.padding, y, first, OPAQUE);
    if (second[0])
        GraOpaqueText(x + (w - OutTextWidth(second)) / 2 - g_rpt.padding, y + textHeight, second, OPAQUE);
}

// j 0 draws a complete graph with its box; j 1 adds a category label and opens the shared box;
// higher j add just their label and band. Percentages are scaled by their own sum, so multiple
// answers of 80, 60 and 60 % with u 10 become 400, 300 and 300 and fill the 1000.
void GraBandChart(const char *labels, int count, const double *percent, const double *value, int display, int j,
                  const char *categoryLabel, const char *question)
{
    int f = RptFactor();
    RptSetRowHeight(g_prn.lpch);
    int h = g_prn.lhig * f, p = g_prn.lpch * f, u = g_prn.notch * f;
    int full = (int)NumRound(100.0 * u, 0);
    int titleTop = 0;
    if (j <= 1) {
        // Skips three rows first, so that the title can be drawn back up into them.
        RptNextRow(3);
        GraBandLegend(labels, full, false);
        GraBandLegend(labels, full, true);
        int x = 0, top = 0;
        RptCellOrigin(&x, &top);
        int textHeight = GraSetFont(0, 1.0), digit = OutDigitWidth();
        int y = top - 3 * p + digit;
        RptDrawText(x + digit, y, question);
        titleTop = y - textHeight / 2;
    }
    RptNextRow(1);
    // The legend's further lines run downwards, so the cursor drops by the lines beyond the first.
    if (j <= 1)
        g_rpt.yOffset += s_legend.lineHeight * (s_legend.lines > 1 ? s_legend.lines - 1 : 0);
    if (j > 0) {
        // One more line height, for the category label that stands above the first band.
        if (j == 1)
            g_rpt.yOffset += s_legend.lineHeight;
        int x = 0, top = 0;
        RptCellOrigin(&x, &top);
        GraSetFont(0, 1.0);
        RptDrawText(x + u, top - 2 * u, categoryLabel);
    }
    int x0 = 0, y0 = 0;
    RptCellOrigin(&x0, &y0);
    double sum = 0;
    for (int i = 1; i <= count; i++)
        sum += percent[i] > 0 ? percent[i] : 0;
    std::vector<int> widths((size_t)count + 1, 0);
    GraBandWidths(u, percent, count, sum, widths.data());
    int a = 0;
    for (int i = 1; i <= count; i++) {
        // The same limit at which GraBandLegend stops taking labels. The sum still covers the
        // entries left out, so the segments drawn keep their true share.
        if (i > GRA_ENTRIES) {
            MsgInfo("", "選択肢の数が最大数(%d)を超えました。", GRA_ENTRIES);
            break;
        }
        int w = widths[(size_t)i];
        if (w == 0)
            continue;
        char label[TAB_LABEL_SIZE];
        StrCopy(label, sizeof label, RptNthField(i, labels));
        // The same lookup as in the legend, so a segment matches its square.
        int entry = GraLabelEntry(label, i);
        GraFillRectSigned(x0 + a, y0 + 3, x0 + a + w, y0 + h - 4, GraColour(2, entry), GraHatch(2, entry));
        GraSegmentTexts(x0 + a, y0, w, h, percent[i], value[i], display);
        a += w;
    }
    GraReportFont();
    if (j == 0) {
        RptCellBox(x0, titleTop, x0 + full, y0 + h + p);
        GraBandTicks(x0, y0 + h + p, u);
    } else if (j == 1) {
        // Recorded but not drawn yet, since the bottom edge is known only after the last category.
        s_bandBox = {true, x0, titleTop, x0 + full, y0 + h + p, u};
    } else if (s_bandBox.open) {
        s_bandBox.right = std::max(s_bandBox.right, x0 + full);
        s_bandBox.bottom = std::max(s_bandBox.bottom, y0 + h + p);
    }
    g_rpt.yOffset += h;
    RptNextRow(1);
}

// Joins the entry labels with commas into the one list that the legend and the segments both split
// again, in the order of the values.
int GraBandQuestion(int question, int j)
{
    const TabQuestion *q = TabQuestionAt(question);
    if (!q)
        return 0;
    char category[TAB_LABEL_SIZE] = "";
    if (j > 0)
        TabCategoryLabel(1, category, sizeof category);
    GraGraphValues(question, s_values, true);
    std::string legend;
    for (int i = 1; i <= s_values.count; i++)
        legend += (i > 1 ? "," : "") + std::string(s_values.label[i]);
    GraBandChart(legend.c_str(), s_values.count, s_values.percent, s_values.value, GraDisplayMode(), j, category,
                 q->text);
    return RptPageFull() ? -1 : 0;
}

void GraBandScale()
{
    if (!s_bandBox.open)
        return;
    RptCellBox(s_bandBox.left, s_bandBox.top, s_bandBox.right, s_bandBox.bottom);
    GraBandTicks(s_bandBox.left, s_bandBox.bottom, s_bandBox.u);
    // Closing the box makes a repeated call draw nothing until another band with j 1 opens it.
    s_bandBox.open = false;
}
