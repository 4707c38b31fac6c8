// Placeholder until this step of the road is built: it fails with its message.
#include "tests/road/road.h"

int RoadTabulate(RoadContext &ctx)
{
    RoadBeginStep(ctx, "tabulate");
    return RoadEndStep(ctx, false, "not built yet");
}

int RoadRelvan(RoadContext &ctx)
{
    RoadBeginStep(ctx, "relvan");
    return RoadEndStep(ctx, false, "not built yet");
}

int RoadDovimelk(RoadContext &ctx)
{
    RoadBeginStep(ctx, "dovimelk");
    return RoadEndStep(ctx, false, "not built yet");
}
