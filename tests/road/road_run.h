// What the road's steps share beside the context: the clock, host paths, the message pump and the
// processes the run started.
#pragma once
#include <string>
#include <vector>

// Seconds of a steady clock.
double RoadClock();
// The host path of a path on the host's drive ("Z:\tmp\x" -> "/tmp/x").
std::string RoadUnixPath(const std::string &windowsPath);
// Dispatches the messages waiting for this thread.
void RoadPump();
// The processes of the program file name that this process started and that still run.
std::vector<unsigned long> RoadChildProcesses(const char *exeName);
// Ends what a run left: the reading window, the programs it started, NaloTerb's framework in this process.
void RoadStopStarted();

// A settings file of the program folder, which NaloTerb ("server.dat") and RELVAN ("PRJ.INI") read there,
// set for a run and put back as it was when the run ends.
class RoadProgramSettings
{
  public:
    RoadProgramSettings() = default;
    RoadProgramSettings(const RoadProgramSettings &) = delete;
    RoadProgramSettings &operator=(const RoadProgramSettings &) = delete;
    ~RoadProgramSettings() { Restore(); }
    // Writes the lines into the file of the folder; false when it could not be written.
    bool Set(const std::string &folder, const char *file, const std::string &lines);
    void Restore();

  private:
    std::string path, before;
    bool had = false, set = false;
};

// The settings lines of a database kind: the file databases of the program folder, or the server.
std::string RoadIniLines(int kind, const std::string &server);
// NaloTerb's "server.dat" line of a database kind: the file database, or the server by name and port.
std::string RoadServerLine(int kind, const std::string &server);
// The program folder: where this program and the programs it starts lie.
std::string RoadProgramFolder();
