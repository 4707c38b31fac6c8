// The host machine under Wine: its files by their host paths, its commands run through its shell, and
// the PDF files that the PDF printer writes.
#pragma once
#include <set>
#include <string>

// A host path as this program names it.
std::string TestHostPath(const std::string &unixPath);
// The text as one word of the host's shell: single-quoted, its own single quotes kept, so that a path with
// blanks, Japanese or the shell's special characters reaches the command as it stands.
std::string TestShellWord(const std::string &text);
// Runs a command through the host's shell (Wine starts it natively) and waits up to two minutes for it to
// end. Wine hands on neither the end nor the exit code of a host process: the command marks its end in a
// file of the host folder doneFolder, and callers check what it wrote. true once it ended.
bool TestRunHost(const std::string &command, const std::string &doneFolder);
// The names of the PDF files in a host folder.
std::set<std::string> TestPdfFiles(const std::string &folder);
// Waits up to a minute for a PDF file that was not among before to arrive in the host folder: its host
// path, or "" when none came.
std::string TestWaitNewPdf(const std::string &folder, const std::set<std::string> &before);
// The text without its line ends at the end.
std::string TestTrimmed(std::string text);
