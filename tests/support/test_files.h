// Scratch folders and small files for tests.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

// A fresh empty folder under the current folder (removed first when it exists); its path.
std::string TestFolder(const char *name);
// The same under the Windows temporary folder: for paths that a short column must hold, wherever the build
// folder lies.
std::string TestShortFolder(const char *name);
// The folder and all below it removed; true when it is gone.
bool TestRemoveTree(const std::string &folder);
// The names of the files (not folders) of the folder matching the pattern ("*.bmp"), in name order.
std::vector<std::string> TestFilesOf(const std::string &folder, const char *pattern = "*");
// The pictures the program folder holds beside the programs (the test program's folder, "*.BMP") copied into
// the folder, which the tests' screens take as their program folder.
void TestCopyProgramPictures(const std::string &folder);
// Writes bytes to a file; true on success.
bool TestWriteFile(const std::string &path, const std::string &bytes);
// The whole file, or "<missing>".
std::string TestReadFile(const std::string &path);
// DATA.SPC in the folder: the table DATA (key CODE) that the fixture screens' lists show, created by the
// list when it opens in a fresh folder; true on success.
bool TestWriteListTable(const std::string &folder);

// A fresh scratch folder filled with fixture files and made the current folder: Open copies the files from
// a folder of the build (relative to the current folder, as the test programs' SCREEN_DIR) into the folder
// name and enters it; Leave, or the destructor, goes back to the folder current before.
class TestFixtureFolder
{
  public:
    TestFixtureFolder() = default;
    TestFixtureFolder(const TestFixtureFolder &) = delete;
    TestFixtureFolder &operator=(const TestFixtureFolder &) = delete;
    ~TestFixtureFolder() { Leave(); }
    // "" when every file was copied and the folder entered; else the file that was not copied (or the folder).
    std::string Open(const char *name, const char *from, std::initializer_list<const char *> files);
    void Leave();
    const std::string &Path() const { return path; }
    const std::string &Home() const { return home; } // the folder that was current before Open
  private:
    std::string home, path;
    bool entered = false;
};
