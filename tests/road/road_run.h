// What the road's steps share beside the context: the clock, host paths, the message pump and the
// processes the run started.
#pragma once
#include <string>
#include <vector>

// Seconds of a steady clock.
double RoadClock();
// The host's name of a path of this program, on any drive ("Z:\tmp\x" -> "/tmp/x"); a host path as it is.
std::string RoadUnixPath(const std::string &windowsPath);
// Dispatches the messages waiting for this thread.
void RoadPump();
// The processes of the program file name that this process started and that still run.
std::vector<unsigned long> RoadChildProcesses(const char *exeName);
// Ends what a run left: the reading window, the programs it started, NaloTerb's framework in this process.
void RoadStopStarted();

// The settings lines of a database kind: the file databases of the program folder, or the server.
std::string RoadIniLines(int kind, const std::string &server);
// NaloTerb's "server.dat" line of a database kind: the file database, or the server by name and port.
std::string RoadServerLine(int kind, const std::string &server);
// The build's program folder: where this program and the programs it starts lie.
std::string RoadProgramFolder();
// Makes the folder a program folder of NaloTerb, which starts in it: the programs, the kit, the engine and
// its dictionary, the screens and layouts of the build's program folder (its test programs left out), and
// the settings of the database kind: "OCR.INI", RELVAN's "PRJ.INI" (the server's lines, or the file kind 1
// where NaloTerb keeps its count tables) and NaloTerb's "server.dat" (serverDat, or the kind's own line when
// it is empty). "" or what failed.
std::string RoadInstallProgram(const std::string &folder, int kind, const std::string &server,
                               const std::string &ocrIni, const std::string &serverDat = "");
