// Graphs of a survey's questions: bar rows, 100 % bands, pies and radars through the output device, their
// colours (GCOLOR) and the running layout of pies and radars on a page. The output driver calls the
// question-level entries below; the charts and primitives behind them are the graphs' own.
#pragma once
#include "tabulation/tab_count.h"
#include <string>

// Entries of one graph: the choices, the no-answer and the invalid entry.
constexpr int GRA_VALUES = TAB_CHOICES_MAX + 3;

// Running layout of pies and radars on the current page: the graph counter of the page, the radar row
// counter, and the place of the next graph in output units. The driver counts a pie or radar before drawing
// it and resets the counters with each new page.
struct GraLayout {
    int graphCount;
    int radarRow;
    int nextX, nextY;
};
extern GraLayout g_graLayout;

// Colours and hatches of a graph type (1 bar, 2 band, 3 pie, 4 radar) from GCOLOR of the survey database:
// 0 when its row existed, -1 when the row was created with the defaults.
int GraLoadColours(const char *folder, const char *database, int type);

// One question's graph; j 0 per question, j >= 1 the running index of the axis-1 category drawn.
// The bar: mode 0 per question, 1 per category; 0, or -1 when the preview page is full.
int GraBarQuestion(int mode, int question, int j);
int GraBandQuestion(int question, int j);
// The box and ticks of a band graph by category, drawn after its last category.
void GraBandScale();
// Pies and radars: 1 when the preview page is full, else 0.
int GraPieQuestion(int question, int j);
int GraRadarQuestion(int question, int j);
int GraRadarOverlay(int question, int j);
// Kind 12: the overlaid radar of a question is done; the next one moves along its row.
void GraAdvanceRadar();
// A new page: the pie and radar counters start again at 0.
void GraStartPage();

// ---- Colours ----
constexpr int GRA_TYPES = 4;    // 1 bar, 2 band, 3 pie, 4 radar
constexpr int GRA_ENTRIES = 30; // GCOL01..GCOL30 of a GCOLOR row
constexpr int GRA_NO_ANSWER_ENTRY = 29;
constexpr int GRA_INVALID_ENTRY = 30;
constexpr int GRA_MAX_SLICES = 128;
constexpr double GRA_PI = 3.14159265358979323846;
// The colour number and hatch (-1 solid, 0-5 hatch styles, -2 hollow) of an entry; entries beyond 30
// cycle through the 30, so that a graph of many choices never reads past the table.
int GraColour(int type, int entry);
int GraHatch(int type, int entry);
// The entry of a label: "無回答" 29, "ｵｰﾊﾞｰ" 30, else the index.
int GraLabelEntry(const char *label, int index);
// The default text of a GCOLOR column: "%02d-06", or for radar the colour alone.
void GraDefaultCode(int type, int entry, char *text, int size);
// A GCOLOR text into colour number and hatch; garbage, empty or out-of-range parts take the entry's default.
void GraParseCode(int type, int entry, const char *text, int *colour, int *hatch);

// ---- Values of one question, from the cell set ----
struct GraValues {
    int count;                   // entries 1..count
    double value[GRA_VALUES];    // [0] the sum
    double percent[GRA_VALUES];  // [0] the sum of the percentages
    char label[GRA_VALUES][101]; // with the label option: the choice labels, "無回答", "ｵｰﾊﾞｰ"
};
// The choice hits, then the no-answer count (column on, no チェック05) and the invalid count (column on);
// percentages over the cell base. With labels the question's choice labels are loaded and appended to.
int GraGraphValues(int question, GraValues &v, bool labels);
// The display of counts and percentages from 件数％印字: 0 counts, 1 percentages, 2 both; kept when
// neither digit is on.
int GraDisplayMode();
// Whether the no-answer and invalid entries are on (印字項目 digits 5 and 6).
bool GraNoAnswerOn();
bool GraInvalidOn();

// ---- Primitives (device units) ----
// A rectangle filled with the colour and hatch of an entry, a one-pixel pen of the colour. GraFillRect
// takes y already in device units; GraFillRectSigned multiplies y by the y sign.
void GraFillRect(int x1, int y1, int x2, int y2, int colour, int hatch);
void GraFillRectSigned(int x1, int y1, int x2, int y2, int colour, int hatch);
// A pie sector of the circle (page coordinates, y down) from the point at angle a0 to a1, clockwise on the
// page from the top, black outline; y takes the y sign. Nothing when the sector is too thin to draw.
void GraPieSlice(int cx, int cy, int r, double a0, double a1, int colour, int hatch);
// Text with a background mode (OPAQUE or TRANSPARENT) at a page point; the cell width as RptDrawText.
int GraOpaqueText(int x, int y, const char *text, int mode);
// "、" and "・" made the single-byte "､" and "･"; the number of replacements.
int GraNarrowPunctuation(char *text);

// ---- Geometry (pure) ----
// The length of a bar: NumRound(u x percentage, 0); 0 for a negative or undefined percentage.
int GraBarLength(int u, double percent);
// Band segment widths: NumRound(u x percentage / sum x 100, 0); all 0 when the sum is not above 0.
void GraBandWidths(int u, const double *percent, int count, double sum, int *widths);
// Pie: whether a slice is drawn (at least 0.2 %) and labelled (at least 0.1 %).
bool GraPieDrawn(double percent);
bool GraPieLabelled(double percent);
// Pie label radii in quarters of the radius (2, 3 or 4; 0 no label) for slices 1..count.
void GraPieLabelQuarters(const double *percent, int count, int *quarters);
// Radar: the scale of 最大値％ (below 1 or above 100 taken as 100), and the rings m = 1..10 that fit it.
double GraRadarScale(int maximum);
// Rings drawn; radius[m - 1] and labelled[m - 1] for each.
int GraRadarRings(int radius, double scale, int *ringRadius, bool *labelled);
// The radius of a percentage on the radar: NumRound(r / 100 x percentage / scale, 0).
int GraRadarRadius(int radius, double percent, double scale);

// ---- Charts ----
int GraBarRow(double value, double base, int index, const char *label, int labelWidth, const char *axisText,
              int axisWidth);
void GraBandChart(const char *labels, int count, const double *percent, const double *value, int display, int j,
                  const char *categoryLabel, const char *question);
int GraBandLegend(const char *labels, int width, bool draw);
int GraPieChart(int cx, int cy, int r, int count, const double *percent, const double *value, int display,
                const GraValues &v, const char *title);
void GraPieLegend(int cx, int cy, int r, int count, const double *value, const GraValues &v);
int GraRadarChart(int cx, int cy, int r, int count, const double *percent, const double *value, int display,
                  double scale, const GraValues &v, const char *title);
int GraRadarOverlayChart(int cx, int cy, int r, int count, const double *percent, const double *value, double scale,
                         const GraValues &v, const char *title, int j, const char *categoryLabel);

// ---- Chart helpers ----
// The output font of the face at scale x 2 x 文字サイズ x the unit factor; its height in device units.
int GraSetFont(int face, double scale);
// The report's own font again.
void GraReportFont();
// The question's title as the graphs show it: "%s %s" of the text and " " + the category label, or an
// empty text per question.
std::string GraTitle(int question, const char *categoryLabel);
