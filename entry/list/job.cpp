// Job state shared by the job window and the windows that run its jobs.
#include "entry/list/job.h"
#include "common/fil.h"
#include "common/msg.h"
#include "common/str.h"
#include <windows.h>
#include <cstdio>
#include <cctype>
#include <cstring>

JobState g_job;

int JobCheckRange(const char *from, const char *to)
{
    if (strcmp(from, to) <= 0)
        return 0;
    MsgInfo("", "範囲の設定(%s～%s)が間違っています。", from, to);
    return -1;
}

// The working folder rather than a drive root: a root is often not writable and mixes users' files.
void JobDefaultCsvName(char *dest, int size, const char *table)
{
    char folder[MAX_PATH] = "";
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder)
        folder[0] = '\0';
    size_t len = strlen(folder);
    const char *sep = (len > 0 && folder[len - 1] == '\\') ? "" : "\\";
    snprintf(dest, size, "%s%s%s.CSV", folder, sep, (table && table[0]) ? table : "CSVFILE");
}

// Bare names go to the working folder, as the default file does.
int JobResolvePath(char *dest, int size, const char *name)
{
    char folder[MAX_PATH] = "", file[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    size_t len = strlen(folder);
    if (len > 0 && folder[len - 1] == '\\')
        folder[len - 1] = '\0';
    bool drive = isalpha((unsigned char)name[0]) && name[1] == ':';
    int n;
    if ((drive && name[2] == '\\') || (name[0] == '\\' && name[1] == '\\'))
        n = snprintf(dest, size, "%s", name);
    else if (drive && FilName(file, name + 2) == 0 && !strchr(name + 2, '\\'))
        n = snprintf(dest, size, "%s\\%s", folder, file);
    else if (name[0] == '\\')
        n = snprintf(dest, size, "%c:%s", folder[0] ? folder[0] : 'C', name);
    else
        n = snprintf(dest, size, "%s\\%s", folder, name);
    if (n < 0 || n >= size) {
        MsgInfo("", "ファイル名“%s”が長すぎます。", name);
        return -1;
    }
    char dir[MAX_PATH] = "";
    if (FilDir(dir, dest) != 0 || (dir[0] && !(strlen(dir) == 2 && dir[1] == ':') && FilProbe(dir) != 0)) {
        MsgInfo("", "フォルダ“%s”は、存在しません。", dir);
        return -1;
    }
    return 0;
}

bool JobCsvExtension(const char *file)
{
    const char *dot = strrchr(file, '.');
    const char *slash = strrchr(file, '\\');
    if (!dot || (slash && dot < slash))
        return true;
    return _stricmp(dot, ".csv") == 0 || _stricmp(dot, ".txt") == 0;
}
