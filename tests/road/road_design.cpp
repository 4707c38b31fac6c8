// Placeholder until this step of the road is built: it fails with its message.
#include "tests/road/road.h"

int RoadDesign(RoadContext &ctx)
{
    RoadBeginStep(ctx, "design");
    return RoadEndStep(ctx, false, "not built yet");
}

int RoadPrint(RoadContext &ctx)
{
    RoadBeginStep(ctx, "print");
    return RoadEndStep(ctx, false, "not built yet");
}
