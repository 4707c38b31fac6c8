// The road's driver: the whole road once per database kind (4, the embedded file database, and 2, the
// PostgreSQL server when one is given), each in a fresh working folder, the steps in order, stopping at the
// first failure with everything the run started stopped, and a summary of each step's time and result, the
// accuracy on marks and digits, the counts matched, the time per page and the artefacts' folder.
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_files.h"
#include "tests/support/test_host.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

static std::string RoadEnv(const char *name)
{
    const char *value = getenv(name);
    return value ? value : "";
}

static bool RoadMakeFolder(const std::string &path)
{
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

static std::string RoadPercent(int right, int total)
{
    char text[64];
    if (total <= 0)
        return "not measured";
    snprintf(text, sizeof text, "%.2f %% (%d of %d)", 100.0 * right / total, right, total);
    return text;
}

// The summary: one line per step, the figures, the artefacts; also kept in the artefacts' folder.
static std::string RoadSummary(const RoadContext &ctx, double total)
{
    std::string out;
    char line[512];
    snprintf(line, sizeof line, "== road on database kind %d%s%s ==\n", ctx.kind, ctx.kind == 2 ? " at " : "",
             ctx.kind == 2 ? ctx.server.c_str() : " (embedded file database)");
    out += line;
    for (const RoadStep &s : ctx.steps) {
        snprintf(line, sizeof line, "  %-9s %8.2f s  %-6s %s\n", s.name.c_str(), s.seconds, s.ok ? "ok" : "FAILED",
                 s.result.c_str());
        out += line;
    }
    out += "  marks read right:  " + RoadPercent(ctx.marksRight, ctx.marksTotal) + " (goal 99.9 %)\n";
    out += "  held-out digits read right: " + RoadPercent(ctx.digitsRight, ctx.digitsTotal) + " (goal 99.5 %)\n";
    out += "  counts matched:    " + RoadPercent(ctx.countsMatched, ctx.countsTotal) + "\n";
    snprintf(line, sizeof line, "  time per page:     %.3f s (run's statistics), %.3f s (measured; goal 0.05 s)\n",
             ctx.secondsPerPage, ctx.driverSecondsPerPage);
    out += line;
    for (const RoadFigure &f : ctx.figures) {
        snprintf(line, sizeof line, "  %-18s %.2f s\n", (f.name + ":").c_str(), f.seconds);
        out += line;
    }
    snprintf(line, sizeof line, "  whole road:        %.1f s (goal under 300 s)\n", total);
    out += line;
    out += "  artefacts:         " + RoadUnixPath(ctx.artefacts) + "\n";
    // One line per step for the script that sets the engines side by side.
    for (const RoadStep &s : ctx.steps) {
        snprintf(line, sizeof line, "ROAD-FIGURE kind=%d step=%s seconds=%.3f ok=%d\n", ctx.kind, s.name.c_str(),
                 s.seconds, s.ok ? 1 : 0);
        out += line;
    }
    snprintf(line, sizeof line, "ROAD-FIGURE kind=%d step=whole seconds=%.3f ok=%d\n", ctx.kind, total,
             !ctx.steps.empty() && ctx.steps.back().ok && ctx.steps.size() == 8 ? 1 : 0);
    out += line;
    return out;
}

class RoadTest : public testing::TestWithParam<int>
{
  protected:
    RoadContext ctx;
    std::string home;

    void SetUp() override
    {
        char current[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof current, current);
        home = current;
        ctx.kind = GetParam();
        if (ctx.kind == 2) {
            std::string port = RoadEnv("DB_TEST_PGPORT");
            if (port.empty())
                GTEST_SKIP() << "no PostgreSQL server given (DB_TEST_PGPORT is not set)";
            ctx.server = "127.0.0.1," + port;
        }
        std::string name = "road_kind" + std::to_string(ctx.kind);
        std::string given = RoadEnv("ROAD_WORK"); // scripts/road.sh: a folder made by mktemp -d
        if (!given.empty()) {
            ctx.work = TestHostPath(given + "/" + name);
            ASSERT_TRUE(RoadMakeFolder(ctx.work)) << ctx.work;
        } else {
            char full[MAX_PATH] = "";
            GetFullPathNameA(TestFolder(name.c_str()).c_str(), sizeof full, full, nullptr);
            ctx.work = full;
        }
        for (char &c : ctx.work)
            if (c == '/')
                c = '\\';
        ctx.artefacts = ctx.work + "\\artefacts";
        ASSERT_TRUE(RoadMakeFolder(ctx.artefacts)) << ctx.artefacts;
        std::string pdf = RoadEnv("ROAD_PDF");
        if (pdf.empty()) {
            std::string file = std::string(BUILD_DIR_UNIX) + "/road_printer_folder.txt";
            ASSERT_TRUE(TestRunHost(TestShellWord(SOURCE_DIR_UNIX "/scripts/printer.sh") + " > " + TestShellWord(file),
                                    BUILD_DIR_UNIX));
            pdf = TestTrimmed(TestReadFile(TestHostPath(file)));
        }
        ASSERT_FALSE(pdf.empty()) << "no folder of the PDF printer";
        ctx.pdfFolder = TestHostPath(pdf);
        std::string digits = RoadEnv("ROAD_DIGITS");
        ctx.digitsFolder = TestHostPath(digits.empty() ? std::string(MNIST_DIR) : digits);
        // The working folder is NaloTerb's program folder: it starts there and starts RELVAN from there.
        std::string serverDat = RoadEnv("ROAD_SERVER_DAT"); // the README's line, for the server
        serverDat = ctx.kind == 2 && !serverDat.empty() ? TestReadFile(TestHostPath(serverDat)) : "";
        ASSERT_EQ(RoadInstallProgram(ctx.work, ctx.kind, ctx.server, RoadOcrIni(), serverDat), "");
        SetCurrentDirectoryA(ctx.work.c_str());
        RecorderClear();
    }

    // The settings of the working folder: for the server, the lines scripts/road.sh took from the README
    // (ROAD_OCR_INI, with "server.dat" in ROAD_SERVER_DAT), else the server's address alone.
    std::string RoadOcrIni()
    {
        std::string given = RoadEnv("ROAD_OCR_INI");
        if (ctx.kind == 2 && !given.empty())
            return TestReadFile(TestHostPath(given));
        return RoadIniLines(ctx.kind, ctx.server);
    }

    void TearDown() override
    {
        RoadStopStarted();
        SetCurrentDirectoryA(home.c_str());
    }
};

TEST_P(RoadTest, TheWholeRoadRunsAndMeetsItsGoals)
{
    typedef int (*Step)(RoadContext &);
    static const Step STEPS[] = {RoadDesign,  RoadPrint,    RoadFill,   RoadRead,
                                 RoadCorrect, RoadTabulate, RoadRelvan, RoadDovimelk};
    double start = RoadClock();
    bool ok = true;
    for (Step step : STEPS) {
        if (step(ctx) != 0) {
            ok = false;
            break;
        }
    }
    if (!ok)
        RoadStopStarted(); // before the summary: the stop is part of the failed run
    double total = RoadClock() - start;
    std::string summary = RoadSummary(ctx, total);
    printf("%s", summary.c_str());
    fflush(stdout);
    TestWriteFile(ctx.artefacts + "\\summary.txt", summary);
    ASSERT_FALSE(ctx.steps.empty());
    const RoadStep &last = ctx.steps.back();
    ASSERT_TRUE(ok) << "the road failed at \"" << last.name << "\": " << last.result;
    EXPECT_TRUE(RoadChildProcesses("RELVAN.exe").empty() && RoadChildProcesses("DOVIMELK.exe").empty())
        << "a program of the run is left";
    ASSERT_GT(ctx.marksTotal, 0);
    ASSERT_GT(ctx.digitsTotal, 0);
    EXPECT_GE(1000.0 * ctx.marksRight, 999.0 * ctx.marksTotal) << "marks under 99.9 %";
    EXPECT_GE(1000.0 * ctx.digitsRight, 995.0 * ctx.digitsTotal) << "digits under 99.5 %";
    EXPECT_EQ(ctx.countsMatched, ctx.countsTotal);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoadTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int> &info) { return "Kind" + std::to_string(info.param); });
