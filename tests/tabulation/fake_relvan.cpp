// A stand-in for the count-table editor: writes the words it was started with and its current folder into
// "RELVAN_CALL.TXT" of that folder (whole, by a rename) and ends.
#include <windows.h>
#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR words, int)
{
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    FILE *file = fopen("RELVAN_CALL.TMP", "wb");
    if (!file)
        return 1;
    fprintf(file, "%s\n%s\n", words, folder);
    fclose(file);
    return MoveFileExA("RELVAN_CALL.TMP", "RELVAN_CALL.TXT", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
