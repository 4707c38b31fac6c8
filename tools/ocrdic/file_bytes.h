// A whole file's bytes, for the dictionary tools.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Appends the rest of an open file to out and closes it; false when reading failed.
inline bool ReadAllAndClose(FILE *in, std::string &out)
{
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        out.append(buffer, got);
    bool ok = !ferror(in);
    fclose(in);
    return ok;
}

// Appends the file's bytes to out; false when it cannot be read.
inline bool ReadAll(const char *path, std::vector<unsigned char> &out)
{
    FILE *in = fopen(path, "rb");
    if (!in)
        return false;
    unsigned char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    bool ok = !ferror(in);
    fclose(in);
    return ok;
}

// Appends the bytes of every file of paths to out; false, with "TOOL: cannot read PATH", when one cannot be read.
inline bool ReadAllFiles(char *const *paths, int count, const char *tool, std::vector<unsigned char> &out)
{
    for (int i = 0; i < count; i++)
        if (!ReadAll(paths[i], out)) {
            fprintf(stderr, "%s: cannot read %s\n", tool, paths[i]);
            return false;
        }
    return true;
}
