// What the steps share: host paths, the pump and the processes of the run.
#include "tests/road/road.h"
#include "tests/road/road_run.h"
#include "framework/screen/scr.h"
#include "framework/screen/scr_win.h"
#include "framework/screen/scrm.h"
#include <windows.h>
#include <tlhelp32.h>
#include <cstring>
#include "db/db.h"
#include "tests/support/test_files.h"

// Drains the message queue, finds and ends child programs, builds the settings text of a database
// kind and lays out a program folder. Installing copies the build's tree first and then writes the
// three settings files, which the copy leaves out. Stopping works from the inside out: the reading
// window, the child programs, the framework, and a last pump for the messages these leave. Copying
// and installing return an empty string on success, otherwise the file or folder that failed.
void RoadPump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::vector<unsigned long> RoadChildProcesses(const char *exeName)
{
    std::vector<unsigned long> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof entry;
    // Name and parent must both match, so a program of the same name started by another process is
    // left alone. Children of children are not found.
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId() && _stricmp(entry.szExeFile, exeName) == 0)
            found.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

// Ends what a run left: the reading window, the programs it started and NaloTerb's framework in this process.
void RoadStopStarted()
{
    if (ScrMainWindow()) {
        if (HWND reading = ScrWindow(SCRW_DOVI_READ); reading && IsWindowVisible(reading))
            SendMessageA(reading, SCRM_CLOSE, 0, 0);
    }
    for (const char *program : {"RELVAN.exe", "DOVIMELK.exe"})
        for (unsigned long pid : RoadChildProcesses(program))
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
                // Termination is only requested here; the wait, at most five seconds, lets the
                // process really end before the run goes on.
                TerminateProcess(process, 1);
                WaitForSingleObject(process, 5000);
                CloseHandle(process);
            }
    // The handle is taken before the shutdown, and IsWindow then covers a window the shutdown has
    // already destroyed.
    if (HWND main = ScrMainWindow()) {
        ScrShutdown();
        if (IsWindow(main))
            DestroyWindow(main);
    }
    RoadPump();
}

std::string RoadIniLines(int kind, const std::string &server)
{
    if (kind == DB_KIND_SERVER)
        return "SQL=MSSQL\nSERVER=" + server + "\n";
    return kind == DB_KIND_ANYWHERE ? "SQL=SBANY\nSERVER=LOCAL\n" : "SQL=ACCESS\nSERVER=LOCAL\n";
}

std::string RoadServerLine(int kind, const std::string &server)
{
    return kind == DB_KIND_SERVER ? "2,\"" + server + "\"\n" : "1,\n";
}

std::string RoadProgramFolder()
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string folder = self;
    return folder.substr(0, folder.rfind('\\'));
}

static bool RoadEndsWith(const std::string &name, const char *tail)
{
    size_t n = strlen(tail);
    // The length test comes first so the pointer cannot fall before the name's start.
    // "db_test.exe" has 11 characters and "_test.exe" 9, so the comparison starts at offset 2.
    return name.size() >= n && _stricmp(name.c_str() + name.size() - n, tail) == 0;
}

static std::string RoadCopyFolder(const std::string &from, const std::string &to)
{
    // A folder that already exists is accepted, and its files are overwritten.
    if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return to;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((from + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return from;
    std::string failed;
    do {
        std::string name = found.cFileName;
        // Skipping "." and ".." keeps the recursion from running forever.
        if (name == "." || name == ".." || RoadEndsWith(name, "_test.exe") || RoadEndsWith(name, "_bench.exe") ||
            _stricmp(name.c_str(), "stub_reader.exe") == 0 || _stricmp(name.c_str(), "OCR.INI") == 0 ||
            _stricmp(name.c_str(), "PRJ.INI") == 0 || _stricmp(name.c_str(), "server.dat") == 0)
            continue;
        // The first failure, also one from a subfolder, ends the loop, and the search handle is
        // still closed.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            failed = RoadCopyFolder(from + "\\" + name, to + "\\" + name);
        else if (!CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE))
            failed = name;
    } while (failed.empty() && FindNextFileA(find, &found));
    FindClose(find);
    return failed;
}

std::string RoadInstallProgram(const std::string &folder, int kind, const std::string &server,
                               const std::string &ocrIni, const std::string &serverDat)
{
    std::string failed = RoadCopyFolder(RoadProgramFolder(), folder);
    if (!failed.empty())
        return failed;
    std::string relvan = kind == DB_KIND_SERVER ? ocrIni : RoadIniLines(DB_KIND_JET, "");
    if (!TestWriteFile(folder + "\\OCR.INI", ocrIni))
        return "OCR.INI";
    if (!TestWriteFile(folder + "\\PRJ.INI", relvan))
        return "PRJ.INI";
    if (!TestWriteFile(folder + "\\server.dat", serverDat.empty() ? RoadServerLine(kind, server) : serverDat))
        return "server.dat";
    return "";
}
