// Paths, files and folders (Shift-JIS names; separators are found with StrByteKind), formatted file
// output with Windows line ends, the PRJ.INI reader. Destinations are the caller's, sized for the path.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdio>

// Copies out of a path go into a destination of size bytes: 0, or -1 with the destination empty when the
// part does not fit (a cut path would name another file). An array destination gives its own size.
int FilDir(char *dest, size_t size, const char *path);       // before the last backslash
int FilTopFolder(char *dest, size_t size, const char *path); // up to the second backslash
int FilName(char *dest, size_t size, const char *path);      // after the last backslash or ':'; -1 for ""
int FilTitle(char *dest, size_t size, const char *path);     // name without extension; '#' separates too
int FilExt(char *dest, size_t size, const char *path);       // after the last '.'
int FilExtUpper(char *dest, size_t size, const char *path);
int FilPathSegment(char *dest, size_t size, const char *path); // between the first and second '#' or backslash
// The path shown in at most width bytes: its drive or first folder, "...", and as many of its last folders as
// fit ("C:\\...\\data\\IMAGE"); the end of its last name alone when even that does not fit; the path itself when
// it fits. -1 with dest empty when dest is too small.
int FilShortPath(char *dest, size_t size, const char *path, int width);

template <size_t N> int FilDir(char (&dest)[N], const char *path) { return FilDir(dest, N, path); }
template <size_t N> int FilTopFolder(char (&dest)[N], const char *path) { return FilTopFolder(dest, N, path); }
template <size_t N> int FilName(char (&dest)[N], const char *path) { return FilName(dest, N, path); }
template <size_t N> int FilTitle(char (&dest)[N], const char *path) { return FilTitle(dest, N, path); }
template <size_t N> int FilExt(char (&dest)[N], const char *path) { return FilExt(dest, N, path); }
template <size_t N> int FilExtUpper(char (&dest)[N], const char *path) { return FilExtUpper(dest, N, path); }
template <size_t N> int FilPathSegment(char (&dest)[N], const char *path) { return FilPathSegment(dest, N, path); }

char FilCurrentDrive();
void FilCurrentDir(char *dest); // at most 127 characters

int FilExists(const char *path); // 0 when something matches (wildcards allowed)
int FilProbe(const char *path);
int FilMakeDir(const char *folder);
int FilMakePath(const char *folder);
int FilDelete(const char *path);
int FilDeleteTell(const char *path);
int FilDeleteMatching(const char *folder, const char *pattern);
// A file opened for LZRead/LZCopy (compressed or plain): the LZ handle (close it with LZClose), or -1.
int FilLzOpenRead(const char *path);
int FilLzCopy(const char *source, const char *dest);
int FilPrintf(HANDLE file, const char *format, ...) __attribute__((format(printf, 2, 3)));
int FilSetTime(const char *path, const char *date, const char *time);

// One line of a text file without its line end, into a buffer of size bytes; the rest of a line longer
// than the buffer is skipped, never read as a line of its own. false at the end of the file.
bool FilReadLine(FILE *file, char *line, int size);

char PrjIniChar(const char *key);

// The file opened for writing at its end (created when missing; no sharing). On failure the box
// "“%s”をオープンできません。" and INVALID_HANDLE_VALUE.
HANDLE FilOpenAppend(const char *path);
