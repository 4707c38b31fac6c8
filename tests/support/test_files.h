// Scratch folders and small files for tests.
#pragma once
#include <string>

// A fresh empty folder under the current folder (removed first when it exists); its path.
std::string TestFolder(const char *name);
// Writes bytes to a file; true on success.
bool TestWriteFile(const std::string &path, const std::string &bytes);
// The whole file, or "<missing>".
std::string TestReadFile(const std::string &path);
// DATA.SPC in the folder: the table DATA (key CODE) that the fixture screens' lists show, created by the
// list when it opens in a fresh folder; true on success.
bool TestWriteListTable(const std::string &folder);
