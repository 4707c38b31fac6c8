// The operating manual: a PDF file in the program folder's "マニュアル" folder, opened with the PDF reader
// whose path the settings table TESK_SET of TESKINIT keeps (LKPATH2), else with the machine's PDF viewer.
#pragma once
#include <cstddef>

constexpr int HLP_READER_PATH_SIZE = 260;

// The reader in "<system drive>:\<folder>\Adobe\..." into path (HLP_READER_PATH_SIZE bytes): 0, or -1 with
// the path empty.
int HlpFindReaderIn(const char *folder, char *path);
// HlpFindReaderIn for "Program Files", then "Program Files (x86)".
int HlpFindReader(char *path);
// Opens the manual with the kept reader, else through the shell's open verb; 0 when it was started, -1 after
// the message that says why not (no such manual, no viewer).
int HlpOpenManual(const char *file);
// Lets the user choose the reader and keeps its path; 0, or -1 when the dialog was cancelled.
int HlpChooseReader();
