// A stand-in PDF reader for the tests: writes the command line it was started with to "args.txt" beside
// itself.
#include <windows.h>
#include <cstdio>
#include <cstring>

int main()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char *slash = strrchr(path, '\\');
    if (!slash)
        return 1;
    strcpy(slash + 1, "args.tmp");
    FILE *out = fopen(path, "wb");
    if (!out)
        return 1;
    fputs(GetCommandLineA(), out);
    fclose(out);
    char done[MAX_PATH];
    strcpy(done, path);
    strcpy(strrchr(done, '\\') + 1, "args.txt");
    MoveFileA(path, done); // whole or not at all
    return 0;
}
