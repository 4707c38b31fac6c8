// Placeholder driver of the road until it is built: the step records, and no test yet.
#include "tests/road/road.h"
#include <windows.h>

RoadStep &RoadBeginStep(RoadContext &ctx, const char *name)
{
    ctx.steps.push_back(RoadStep());
    ctx.steps.back().name = name;
    ctx.steps.back().seconds = GetTickCount() / 1000.0;
    return ctx.steps.back();
}

int RoadEndStep(RoadContext &ctx, bool ok, const std::string &result)
{
    RoadStep &step = ctx.steps.back();
    step.seconds = GetTickCount() / 1000.0 - step.seconds;
    step.ok = ok;
    step.result = result;
    return ok ? 0 : -1;
}
