// The host machine under Wine: host paths, host commands and the PDF printer's files.
#include "tests/support/test_host.h"
#include <windows.h>

std::string TestHostPath(const std::string &unixPath) { return "Z:" + unixPath; }

std::string TestShellWord(const std::string &text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The text as one argument of a command line, quoted as Windows programs split one (and Wine, starting a host
// program, gives it its arguments): backslashes doubled before a quote, quotes escaped.
static std::wstring CommandLineArgument(const std::wstring &text)
{
    std::wstring argument = L"\"";
    size_t slashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            slashes++;
            continue;
        }
        argument.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        argument += c;
    }
    argument.append(slashes * 2, L'\\');
    return argument + L"\"";
}

bool TestRunHost(const std::string &command, const std::string &doneFolder)
{
    std::string done = doneFolder + "/host_done.txt";
    DeleteFileA(TestHostPath(done).c_str());
    // The command is in the ANSI code page, as the paths of this program are; the host gets it in its own.
    std::string script = command + "; echo done > " + TestShellWord(done);
    int n = MultiByteToWideChar(CP_ACP, 0, script.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n <= 0 || MultiByteToWideChar(CP_ACP, 0, script.c_str(), -1, &wide[0], n) <= 0)
        return false;
    wide.resize(n - 1);
    std::wstring line = L"/bin/sh -c " + CommandLineArgument(wide);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int wait = 0; wait < 1200; wait++, Sleep(100))
        if (GetFileAttributesA(TestHostPath(done).c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
    return false;
}

std::set<std::string> TestPdfFiles(const std::string &folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((TestHostPath(folder) + "\\*.pdf").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(found.cFileName);
    while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

// A PDF is whole when its last bytes hold the end-of-file marker.
static bool TestPdfComplete(const std::string &path)
{
    HANDLE file = CreateFileA(TestHostPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char tail[64] = {};
    DWORD got = 0;
    LARGE_INTEGER size = {};
    bool whole = false;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        LARGE_INTEGER at;
        at.QuadPart = size.QuadPart > (LONGLONG)(sizeof tail - 1) ? size.QuadPart - (LONGLONG)(sizeof tail - 1) : 0;
        if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadFile(file, tail, sizeof tail - 1, &got, nullptr))
            whole = std::string(tail, got).find("%%EOF") != std::string::npos;
    }
    CloseHandle(file);
    return whole;
}

std::string TestWaitNewPdf(const std::string &folder, const std::set<std::string> &before)
{
    for (int wait = 0; wait < 600; wait++) {
        for (const std::string &name : TestPdfFiles(folder))
            if (!before.count(name)) {
                std::string path = folder + "/" + name;
                // cups-pdf writes the file in pieces, slowly on a loaded machine: wait for its end marker
                for (int more = 0; more < 600 && !TestPdfComplete(path); more++)
                    Sleep(100);
                return path;
            }
        Sleep(100);
    }
    return "";
}

std::string TestTrimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}
