// Scratch folders and files for tests, through the ANSI calls (Shift-JIS names).
#include "tests/support/test_files.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>

// Builds, fills and clears the folders that tests work in, with the ANSI Windows calls and binary
// stdio. TestFolder and TestShortFolder differ only in the parent folder: both remove the old
// tree, contents before the folder itself, and create it anew. TestFixtureFolder::Open adds copied
// fixtures to such a folder and makes it the current folder of the whole process, which Leave
// undoes.
bool TestRemoveTree(const std::string &folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                TestRemoveTree(path);
            else {
                // DeleteFileA refuses a read-only file, so its attributes are reset first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
    // The outcome is read from the disk, not from the calls above, so a folder that never existed
    // counts as gone too.
    return GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> TestFilesOf(const std::string &folder, const char *pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    while (FindNextFileA(find, &found));
    FindClose(find);
    // FindNextFileA returns names in an order that depends on the file system; sorting makes it
    // the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

void TestCopyProgramPictures(const std::string &folder)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string bin = self;
    // Cut at the last backslash: C:\out\a_test.exe gives C:\out.
    bin = bin.substr(0, bin.rfind('\\'));
    for (const std::string &file : TestFilesOf(bin, "*.BMP"))
        CopyFileA((bin + "\\" + file).c_str(), (folder + "\\" + file).c_str(), FALSE);
}

std::string TestFolder(const char *name)
{
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    std::string folder = std::string(current) + "\\" + name;
    TestRemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string TestShortFolder(const char *name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA ends its path with a backslash, so none is added here, unlike in TestFolder.
    std::string folder = std::string(temp) + name;
    TestRemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool TestWriteFile(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered and can fail itself. It stands first so that the
    // file is closed even when fwrite fell short.
    return fclose(f) == 0 && ok;
}

std::string TestReadFile(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    fclose(f);
    return bytes;
}

bool TestWriteListTable(const std::string &folder)
{
    return TestWriteFile(folder + "\\DATA.SPC", "FIELD\n\"c\",\"char*\",\"CODE\",5,0,0,\"\",5\n"
                                                "\"a\",\"long\",\"AMT\",0,12,0,\"\",6\nINDEX\n\"CODE\",\"\"\nEND\n");
}

std::string TestFixtureFolder::Open(const char *name, const char *from, std::initializer_list<const char *> files)
{
    // A second Open must go back first, or home would become the old scratch folder and the
    // fixtures would be looked for below it.
    Leave();
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    home = current;
    path = TestFolder(name);
    // A failed copy returns before the folder is entered, so the current folder is unchanged and
    // Leave has nothing to undo.
    for (const char *file : files)
        if (!CopyFileA((home + "\\" + from + "\\" + file).c_str(), (path + "\\" + file).c_str(), FALSE))
            return file;
    entered = SetCurrentDirectoryA(path.c_str()) != 0;
    return entered ? "" : path;
}

void TestFixtureFolder::Leave()
{
    if (entered)
        SetCurrentDirectoryA(home.c_str());
    // Cleared so that a second Leave, such as the destructor's after an explicit one, does not
    // change the current folder again.
    entered = false;
}
