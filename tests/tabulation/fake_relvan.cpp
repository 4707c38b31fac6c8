// A stand-in for the count-table editor: writes the words it was started with and its current folder into
// "RELVAN_CALL.TXT" of that folder (whole, by a rename) and ends.
#include <windows.h>
#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The words after the program's name (quoted or not) and one blank, read from the whole line.
    const char *words = GetCommandLineA();
    if (*words == '"') {
        const char *end = strchr(words + 1, '"');
        words = end ? end + 1 : words + strlen(words);
    } else {
        while (*words && *words != ' ')
            words++;
    }
    if (*words == ' ')
        words++;
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    FILE *file = fopen("RELVAN_CALL.TMP", "wb");
    if (!file)
        return 1;
    fprintf(file, "%s\n%s\n", words, folder);
    fclose(file);
    return MoveFileExA("RELVAN_CALL.TMP", "RELVAN_CALL.TXT", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
