// The preview page of the print settings: orientation and paper from the paper text, the page in preview
// pixels at the job's zoom, its margins and scroll ranges, and where the preview page window stands beside
// the settings panel. Writes g_prnGeometry, the paper, orientation and page size of g_out; reads g_prn.
#include "framework/input/scr_bar.h"
#include "framework/screen/scr_win.h"
#include "output/fom.h"
#include "output/out_dev.h"
#include "output/prn.h"
#include <cstring>

static double s_pageScale = 0.51; // 0.1 mm to preview pixels
static int s_panelChar = 7;       // the settings panel's character width in pixels

void PrnSetPageScale(double scale) { s_pageScale = scale; }
void PrnSetPanelCharWidth(int width) { s_panelChar = width; }
int PrnPanelCharWidth() { return s_panelChar; }

struct PrnPaper {
    const char *prefix; // the first two double-byte characters of YOSI
    int width, height;  // 0.1 mm, portrait
    int number;
    bool portraitOnly;
};
static const PrnPaper PRN_PAPERS[] = {
    {"Ｂ５", 1820, 2570, 4, false}, {"Ｂ４", 2570, 3640, 3, false}, {"Ａ６", 1050, 1485, 7, false},
    {"Ａ５", 1485, 2100, 6, false}, {"Ａ４", 2100, 2970, 2, false}, {"Ａ３", 2970, 4200, 1, false},
    {"はが", 1000, 1475, 8, true},  {"封筒", 1200, 2600, 8, true},
};

static int PrnRound(double value) { return (int)(value + 0.5); }

// Orientation, paper number and page size in pixels at scale 1 from the paper text; false when no paper
// matches (size and paper number stay as they were).
static bool PrnPaperOf(const char *yosi, int *width, int *height)
{
    const char *third = strlen(yosi) >= 6 ? yosi + 4 : "";
    if (strncmp(third, "縦", 2) == 0)
        g_out.orientation = 1;
    else if (strncmp(third, "横", 2) == 0)
        g_out.orientation = 2;
    for (const PrnPaper &p : PRN_PAPERS) {
        if (strncmp(yosi, p.prefix, 4) != 0)
            continue;
        if (p.portraitOnly)
            g_out.orientation = 1;
        if (g_out.orientation != 1 && g_out.orientation != 2)
            return false;
        *width = (int)(p.width * s_pageScale);
        *height = (int)(p.height * s_pageScale);
        if (g_out.orientation == 2) {
            int swap = *width;
            *width = *height, *height = swap;
        }
        g_out.paper = p.number;
        return true;
    }
    return false;
}

void PrnPageGeometry()
{
    int hBar = GetSystemMetrics(SM_CXHSCROLL), vBar = GetSystemMetrics(SM_CXVSCROLL);
    RECT client = {0, 0, 0, 0};
    HWND prn = ScrWindow(SCRW_PRN), fom = ScrWindow(SCRW_FOM);
    if (prn)
        GetClientRect(prn, &client);
    double zoom = g_prn.zoom > 0 ? g_prn.zoom : 1.0;
    int width = 0, height = 0;
    if (PrnPaperOf(g_prn.yosi, &width, &height)) {
        width = PrnRound(width / zoom);
        height = PrnRound(height / zoom);
    } else {
        width = g_out.pageWidth, height = g_out.pageHeight;
    }
    PrnGeometry &g = g_prnGeometry;
    g.margin = PrnRound(30 / zoom);
    g.innerWidth = width - 2 * g.margin;
    g.innerHeight = height - 2 * g.margin;
    int x = 20 * s_panelChar, y = 4;
    g.visibleWidth = client.right - x - 3;
    g.visibleHeight = client.bottom - y - 3;
    g_out.pageWidth = width;
    g_out.pageHeight = height;
    // Room for the scroll bars when the page does not fit.
    if (width > g.visibleWidth)
        height += hBar;
    if (height > g.visibleHeight)
        width += vBar;
    g.hRange = ScrBarSetH(fom, -1, SB_HORZ, width, g.visibleWidth);
    g.vRange = ScrBarSetV(fom, -1, SB_VERT, height, g.visibleHeight);
    if (g.hRange == 0)
        g.visibleWidth = width;
    if (g.vRange == 0)
        g.visibleHeight = height;
    if (fom)
        MoveWindow(fom, x, y, g.visibleWidth, g.visibleHeight, TRUE);
    g.unitHeight = PrnRound(height * zoom);
}
