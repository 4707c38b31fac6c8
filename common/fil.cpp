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

// count bytes from `from` into dest; -1 with dest empty when they do not fit.
static int FilCopyRange(char *dest, size_t size, const char *from, size_t count)
{
    if (size == 0)
        return -1;
    if (count >= size) {
        dest[0] = '\0';
        return -1;
    }
    memcpy(dest, from, count);
    dest[count] = '\0';
    return 0;
}

int FilDir(char *dest, size_t size, const char *path)
{
    int sep = FilFindSep(path, "\\", true);
    return FilCopyRange(dest, size, path, sep < 0 ? 0 : sep);
}

int FilTopFolder(char *dest, size_t size, const char *path)
{
    int first = FilFindSep(path, "\\", false);
    int second = first < 0 ? -1 : FilFindSep(path + first + 1, "\\", false);
    return FilCopyRange(dest, size, path, second < 0 ? strlen(path) : (size_t)(first + 1 + second));
}

int FilShortPath(char *dest, size_t size, const char *path, int width)
{
    int length = (int)strlen(path);
    if (length <= width)
        return StrCopy(dest, size, path);
    static const char DOTS[] = "...";
    const int dots = (int)sizeof DOTS - 1;
    int head = FilFindSep(path, "\\", false) + 1; // "C:\\", or nothing
    if (head + dots > width / 2)
        head = 0;
    // The first backslash after the head whose tail fits; else the first character start that fits.
    int tail = -1, firstFit = -1;
    for (int i = head; i < length && tail < 0; i++) {
        if (firstFit < 0 && dots + length - i <= width)
            firstFit = i;
        if (path[i] == '\\' && head + dots + length - i <= width)
            tail = i;
        if (StrIsLead((unsigned char)path[i]) && path[i + 1])
            i++;
    }
    if (tail < 0) {
        head = 0;
        tail = firstFit < 0 ? length : firstFit;
    }
    std::string shown = std::string(path, head) + DOTS + (path + tail);
    return FilCopyRange(dest, size, shown.c_str(), shown.size());
}

int FilName(char *dest, size_t size, const char *path)
{
    if (!path[0]) {
        FilCopyRange(dest, size, path, 0);
        return -1;
    }
    const char *name = path + FilFindSep(path, "\\:", true) + 1;
    return FilCopyRange(dest, size, name, strlen(name));
}

int FilTitle(char *dest, size_t size, const char *path)
{
    int start = FilFindSep(path, "\\#:", true) + 1;
    int dot = FilFindSep(path, ".", true);
    int end = dot >= start ? dot : (int)strlen(path);
    return FilCopyRange(dest, size, path + start, end - start);
}

int FilExt(char *dest, size_t size, const char *path)
{
    int dot = FilFindSep(path, ".", true);
    const char *ext = dot < 0 ? "" : path + dot + 1;
    return FilCopyRange(dest, size, ext, strlen(ext));
}

int FilExtUpper(char *dest, size_t size, const char *path)
{
    int rc = FilExt(dest, size, path);
    StrUpper(dest);
    return rc;
}

int FilPathSegment(char *dest, size_t size, const char *path)
{
    FilCopyRange(dest, size, path, 0);
    if (!path[0])
        return -1;
    int first = FilFindSep(path, "#\\", false);
    if (first < 0)
        return 0;
    const char *rest = path + first + 1;
    int second = FilFindSep(rest, "#\\", false);
    return FilCopyRange(dest, size, rest, second < 0 ? strlen(rest) : (size_t)second);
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

// The header of an LZ-compressed file: the magic "SZDD" 88 F0 27 33, the method 'A', the last character of
// the name, the expanded length (little-endian).
static const unsigned char LZ_MAGIC[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
enum { LZ_HEADER_SIZE = 14, LZ_METHOD_A = 'A' };

// -1 for a file that is not compressed, -2 for a compressed file the expansion cannot read (an unknown
// method), else the length it expands to.
static long long FilLzExpandedLength(const char *source)
{
    unsigned char header[LZ_HEADER_SIZE] = {};
    FILE *file = fopen(source, "rb");
    if (!file)
        return -1;
    size_t got = fread(header, 1, sizeof header, file);
    fclose(file);
    if (got < sizeof LZ_MAGIC || memcmp(header, LZ_MAGIC, sizeof LZ_MAGIC) != 0)
        return -1;
    if (got < sizeof header || header[8] != LZ_METHOD_A)
        return -2;
    return (long long)header[10] | (long long)header[11] << 8 | (long long)header[12] << 16 |
           (long long)header[13] << 24;
}

// Opened by handle, not by LZOpenFile, whose OFSTRUCT holds only 128 bytes of path.
int FilLzOpenRead(const char *path)
{
    HFILE raw = _lopen(path, OF_READ);
    if (raw == HFILE_ERROR)
        return -1;
    INT handle = LZInit(raw);
    if (handle < 0)
        _lclose(raw);
    return handle;
}

// The copy goes to a new file beside the destination and replaces it only when whole: a truncated or
// unreadable compressed source leaves an earlier destination as it was.
int FilLzCopy(const char *source, const char *dest)
{
    long long expected = FilLzExpandedLength(source);
    if (expected == -2)
        return -1;
    char folder[MAX_PATH], temp[MAX_PATH];
    if (FilDir(folder, dest) != 0 || strlen(folder) >= MAX_PATH - 14)
        return -1;
    if (!GetTempFileNameA(folder[0] ? folder : ".", "LZC", 0, temp))
        return -1;
    INT from = FilLzOpenRead(source);
    if (from < 0) {
        DeleteFileA(temp);
        return -1;
    }
    HFILE to = _lcreat(temp, 0);
    if (to == HFILE_ERROR) {
        LZClose(from);
        DeleteFileA(temp);
        return -1;
    }
    LONG copied = LZCopy(from, to);
    LZClose(from);
    _lclose(to);
    bool whole = copied >= 0 && (expected < 0 || copied == expected);
    if (!whole || !MoveFileExA(temp, dest, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        DeleteFileA(temp);
        return -1;
    }
    return 0;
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

bool FilReadLine(FILE *file, char *line, int size)
{
    // Lines are measured by the bytes read, never by strlen: a NUL byte (a damaged copy) is dropped
    // and can neither cut a line short nor make the rest of an over-long line a line of its own.
    int length = 0, c = EOF;
    bool any = false;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (c != '\0' && length < size - 1)
            line[length++] = (char)c;
    }
    if (!any)
        return false;
    while (length > 0 && line[length - 1] == '\r')
        length--;
    line[length] = '\0';
    return true;
}

char PrjIniChar(const char *key)
{
    FILE *ini = fopen("PRJ.INI", "r");
    if (!ini)
        return 0;
    char line[PRJINI_LINE_SIZE];
    size_t keyLength = strlen(key);
    char value = 0;
    while (FilReadLine(ini, line, sizeof line)) {
        if (line[0] == ':' || strncmp(line, key, keyLength) != 0)
            continue;
        // The value starts after "KEY=" and runs to the line end.
        if (strlen(line) > keyLength + 1)
            value = line[keyLength + 1];
        break;
    }
    fclose(ini);
    return value;
}

HANDLE FilOpenAppend(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        MsgInfo("", "“%s”をオープンできません。", path);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}
