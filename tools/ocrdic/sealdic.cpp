// sealdic: joins the blocks that mkdic and mkkanji wrote into the pattern dictionary and closes it with the end
// mark the engine asks for, without training again; then reads the file back as the engine loads it and says its
// size and that load's time.
// Usage: sealdic OUT BLOCKS... (OUT may be one of the BLOCKS: every input is read before OUT is written)
//        sealdic OUT --kanji KANJI_BLOCK DICT   (DICT's networks with KANJI_BLOCK as its kanji classifier)
#include "platform/tesk32/tesk_net.h"
#include "tools/ocrdic/file_bytes.h"
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: sealdic OUT BLOCKS...\n");
        return 2;
    }
    std::vector<unsigned char> blocks, dict;
    bool replace = !strcmp(argv[2], "--kanji");
    if (replace && argc != 5) {
        fprintf(stderr, "usage: sealdic OUT --kanji KANJI_BLOCK DICT\n");
        return 2;
    }
    if (!ReadAllFiles(argv + (replace ? 3 : 2), replace ? 1 : argc - 2, "sealdic", blocks))
        return 1;
    if (replace) {
        std::vector<unsigned char> old;
        if (!ReadAllFiles(argv + 4, 1, "sealdic", old))
            return 1;
        dict = TeskDictWithKanji(old.data(), old.size(), blocks);
    } else
        dict = TeskDictSeal(blocks);
    TeskDict parsed;
    if (dict.empty() || !TeskDictParse(dict.data(), dict.size(), parsed)) {
        fprintf(stderr, replace ? "sealdic: the kanji block or the dictionary is not sound\n"
                                : "sealdic: the blocks do not make a dictionary (cut, damaged or already closed)\n");
        return 1;
    }
    FILE *out = fopen(argv[1], "wb");
    if (!out || fwrite(dict.data(), 1, dict.size(), out) != dict.size() || fclose(out) != 0) {
        fprintf(stderr, "sealdic: cannot write %s\n", argv[1]);
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    std::vector<unsigned char> back;
    TeskDict loaded;
    if (!ReadAll(argv[1], back) || !TeskDictParse(back.data(), back.size(), loaded)) {
        fprintf(stderr, "sealdic: %s does not read back\n", argv[1]);
        return 1;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    printf("sealdic: wrote %s (%.1f MB, %zu groups and %d kanji classes), read back and parsed in %.0f ms\n", argv[1],
           dict.size() / 1e6, parsed.groups.size(), loaded.kanji.classes, ms);
    return 0;
}
