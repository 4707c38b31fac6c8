// The steps' records and their clock, shared by the road's driver and the test programs of its steps.
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include <windows.h>
#include "db/db_int.h"

std::string RoadUnixPath(const std::string &windowsPath)
{
    if (!windowsPath.empty() && windowsPath[0] == '/')
        return windowsPath; // a host path already
    char host[MAX_PATH * 3] = "";
    if (DbHostPath(host, sizeof host, windowsPath.c_str()) != 0)
        return "";
    return host;
}

double RoadClock()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

RoadStep &RoadBeginStep(RoadContext &ctx, const char *name)
{
    ctx.steps.push_back(RoadStep());
    ctx.steps.back().name = name;
    ctx.steps.back().seconds = RoadClock();
    return ctx.steps.back();
}

int RoadEndStep(RoadContext &ctx, bool ok, const std::string &result)
{
    RoadStep &step = ctx.steps.back();
    step.seconds = RoadClock() - step.seconds;
    step.ok = ok;
    step.result = result;
    return ok ? 0 : -1;
}
