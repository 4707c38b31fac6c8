// Paths, files and folders; owns FilPrintf's shared buffer. Separators are looked for only at
// single-byte positions, so the trail byte 0x5C of 表 or ソ is never taken for a backslash.
#include "common/fil.h"
#include "common/dat.h"
#include "common/msg.h"
#include "common/str.h"
#include "common/sys_limits.h"
#include <lzexpand.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

static char s_printf[FIL_PRINTF_SIZE];

// Index of the last (or first) byte at a single-byte position that is one of seps; -1 when none.
static int FilFindSep(const char *path, const char *seps, bool last)
{
    int found = -1;
    int length = (int)strlen(path);
    for (int i = 0; i < length; i++) {
        if (StrIsLead((unsigned char)path[i]) && path[i + 1]) {
            i++; // step over the whole double-byte character
            continue;
        }
        if (strchr(seps, path[i])) {
            found = i;
            if (!last)
                break;
        }
    }
    return found;
}

static void FilCopyRange(char *dest, const char *from, int count)
{
    memcpy(dest, from, count);
    dest[count] = '\0';
}

void FilDir(char *dest, const char *path)
{
    int sep = FilFindSep(path, "\\", true);
    FilCopyRange(dest, path, sep < 0 ? 0 : sep);
}

void FilTopFolder(char *dest, const char *path)
{
    int first = FilFindSep(path, "\\", false);
    int second = first < 0 ? -1 : FilFindSep(path + first + 1, "\\", false);
    FilCopyRange(dest, path, second < 0 ? (int)strlen(path) : first + 1 + second);
}

int FilName(char *dest, const char *path)
{
    dest[0] = '\0';
    if (!path[0])
        return -1;
    strcpy(dest, path + FilFindSep(path, "\\:", true) + 1);
    return 0;
}

void FilTitle(char *dest, const char *path)
{
    int start = FilFindSep(path, "\\#:", true) + 1;
    int dot = FilFindSep(path, ".", true);
    int end = dot >= start ? dot : (int)strlen(path);
    FilCopyRange(dest, path + start, end - start);
}

void FilExt(char *dest, const char *path)
{
    int dot = FilFindSep(path, ".", true);
    strcpy(dest, dot < 0 ? "" : path + dot + 1);
}

void FilExtUpper(char *dest, const char *path)
{
    FilExt(dest, path);
    StrUpper(dest);
}

int FilPathSegment(char *dest, const char *path)
{
    dest[0] = '\0';
    if (!path[0])
        return -1;
    int first = FilFindSep(path, "#\\", false);
    if (first < 0)
        return 0;
    const char *rest = path + first + 1;
    int second = FilFindSep(rest, "#\\", false);
    FilCopyRange(dest, rest, second < 0 ? (int)strlen(rest) : second);
    return 0;
}

char FilCurrentDrive()
{
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    return current[0];
}

void FilCurrentDir(char *dest)
{
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    StrCopy(dest, FIL_CURDIR_SIZE, current);
}

int FilExists(const char *path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    FindClose(search);
    return 0;
}

int FilProbe(const char *path) { return FilExists(path); }

int FilMakeDir(const char *folder) { return CreateDirectoryA(folder, nullptr) ? 0 : -1; }

// Creates each missing folder of the path from the top down.
int FilMakePath(const char *folder)
{
    if (!folder[0] || (int)strlen(folder) > FIL_MAKEPATH_MAX)
        return -1;
    std::string path = folder;
    if (FilFindSep(path.c_str(), "\\", true) != (int)path.size() - 1)
        path += '\\';
    size_t lastSep = (size_t)-1;
    for (size_t i = 0; i < path.size(); i++) {
        if (StrIsLead((unsigned char)path[i]) && i + 1 < path.size()) {
            i++;
            continue;
        }
        if (path[i] != '\\')
            continue;
        // No folder to make for a drive root, nor between the two backslashes that open a server path.
        bool skip = i == 0 || path[i - 1] == ':' || lastSep + 1 == i;
        lastSep = i;
        if (skip)
            continue;
        std::string prefix = path.substr(0, i);
        DWORD attributes = GetFileAttributesA(prefix.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (!CreateDirectoryA(prefix.c_str(), nullptr))
            return -1;
    }
    return 0;
}

int FilDelete(const char *path) { return DeleteFileA(path) ? 0 : -1; }

int FilDeleteTell(const char *path)
{
    if (FilDelete(path) == 0) {
        MsgInfo("", "%s を削除しました。", path);
        return 0;
    }
    MsgInfo("", "%s を削除できません。", path);
    return -1;
}

int FilDeleteMatching(const char *folder, const char *pattern)
{
    std::string base = folder;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((base + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    int deleted = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (FilDelete((base + "\\" + found.cFileName).c_str()) != 0) {
            deleted = -1;
            break;
        }
        deleted++;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return deleted == 0 ? -1 : deleted;
}

int FilLzCopy(const char *source, const char *dest)
{
    OFSTRUCT openInfo;
    INT from = LZOpenFileA((LPSTR)source, &openInfo, OF_READ);
    if (from < 0)
        return -1;
    INT to = LZOpenFileA((LPSTR)dest, &openInfo, OF_CREATE | OF_WRITE);
    if (to < 0) {
        LZClose(from);
        return -1;
    }
    LONG copied = LZCopy(from, to);
    LZClose(from);
    LZClose(to);
    return copied < 0 ? -1 : 0;
}

int FilPrintf(HANDLE file, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(s_printf, sizeof s_printf, format, args);
    va_end(args);
    StrCutWhole(s_printf);

    std::string out;
    for (const char *p = s_printf; *p; p++) {
        if (*p == '\n')
            out += '\r';
        out += *p;
    }
    DWORD written;
    WriteFile(file, out.data(), (DWORD)out.size(), &written, nullptr);
    return (int)strlen(s_printf);
}

int FilSetTime(const char *path, const char *date, const char *time)
{
    SYSTEMTIME local = {};
    local.wYear = (WORD)DatPart(date, 1);
    local.wMonth = (WORD)DatPart(date, 2);
    local.wDay = (WORD)DatPart(date, 3);
    local.wHour = (WORD)StrMidInt(time, 1, 2);
    local.wMinute = (WORD)StrMidInt(time, 4, 2);
    local.wSecond = (WORD)StrMidInt(time, 7, 2);

    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME localTime, universal;
    BOOL ok = SystemTimeToFileTime(&local, &localTime) && LocalFileTimeToFileTime(&localTime, &universal) &&
              SetFileTime(file, nullptr, nullptr, &universal);
    CloseHandle(file);
    return ok ? 1 : 0;
}

char PrjIniChar(const char *key)
{
    FILE *ini = fopen("PRJ.INI", "r");
    if (!ini)
        return 0;
    char line[PRJINI_LINE_SIZE];
    size_t keyLength = strlen(key);
    char value = 0;
    while (fgets(line, sizeof line, ini)) {
        if (line[0] == ':' || strncmp(line, key, keyLength) != 0)
            continue;
        // The value starts after "KEY=" and runs to the line end.
        if (strlen(line) > keyLength + 1 && line[keyLength + 1] != '\n' && line[keyLength + 1] != '\r')
            value = line[keyLength + 1];
        break;
    }
    fclose(ini);
    return value;
}
