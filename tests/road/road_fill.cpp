// Placeholder until this step of the road is built: it fails with its message.
#include "tests/road/road.h"

int RoadFill(RoadContext &ctx)
{
    RoadBeginStep(ctx, "fill");
    return RoadEndStep(ctx, false, "not built yet");
}
