// Graphs of a survey's questions: bar rows, 100 % bands, pies and radars through the output device, their
// colours (GCOLOR) and the running layout of pies and radars on a page. The output driver calls the
// question-level entries below; the charts and primitives behind them are the graphs' own.
#pragma once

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
