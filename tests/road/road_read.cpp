// Placeholder until this step of the road is built: it fails with its message.
#include "tests/road/road.h"

int RoadRead(RoadContext &ctx)
{
    RoadBeginStep(ctx, "read");
    return RoadEndStep(ctx, false, "not built yet");
}

int RoadCorrect(RoadContext &ctx)
{
    RoadBeginStep(ctx, "correct");
    return RoadEndStep(ctx, false, "not built yet");
}
