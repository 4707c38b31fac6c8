// Job state shared by the job window and the windows that run its jobs.
#include "entry/job.h"
#include "common/msg.h"
#include <windows.h>
#include <cstdio>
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
