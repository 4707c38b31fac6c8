// Paths, files and folders (Shift-JIS names; separators are found with StrByteKind), formatted file
// output with Windows line ends, the PRJ.INI reader. Destinations are the caller's, sized for the path.
#pragma once
#include <windows.h>

void FilDir(char *dest, const char *path);       // before the last backslash
void FilTopFolder(char *dest, const char *path); // up to the second backslash
int FilName(char *dest, const char *path);       // after the last backslash or ':'; -1 for ""
void FilTitle(char *dest, const char *path);     // name without extension; '#' separates too
void FilExt(char *dest, const char *path);       // after the last '.'
void FilExtUpper(char *dest, const char *path);
int FilPathSegment(char *dest, const char *path); // between the first and second '#' or backslash
char FilCurrentDrive();
void FilCurrentDir(char *dest); // at most 127 characters

int FilExists(const char *path); // 0 when something matches (wildcards allowed)
int FilProbe(const char *path);
int FilMakeDir(const char *folder);
int FilMakePath(const char *folder);
int FilDelete(const char *path);
int FilDeleteTell(const char *path);
int FilDeleteMatching(const char *folder, const char *pattern);
int FilLzCopy(const char *source, const char *dest);
int FilPrintf(HANDLE file, const char *format, ...) __attribute__((format(printf, 2, 3)));
int FilSetTime(const char *path, const char *date, const char *time);

char PrjIniChar(const char *key);
