// Until the graphs are built, their calls say so and fail; nothing is drawn.
#include "tabulation/gra.h"
#include "common/msg.h"

GraLayout g_graLayout;

static int GraPending()
{
    MsgInfo("", "graphs are not built in this branch");
    return -1;
}

int GraLoadColours(const char *, const char *, int) { return GraPending(); }
int GraBarQuestion(int, int, int) { return GraPending(); }
int GraBandQuestion(int, int) { return GraPending(); }
void GraBandScale() {}
int GraPieQuestion(int, int) { return GraPending(); }
int GraRadarQuestion(int, int) { return GraPending(); }
int GraRadarOverlay(int, int) { return GraPending(); }
void GraAdvanceRadar() {}
void GraStartPage() {}
