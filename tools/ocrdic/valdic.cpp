// valdic: scores digit networks that mkdic trained with --fold K on that fold's validation digits, each
// network alone and all of them together as the engine reads (the first two for every digit, all of them
// for a doubtful one), so that training settings are chosen on thousands of digits none of them learnt.
// Usage: valdic DIGITS_FOLDER FOLD BLOCKS...   (BLOCKS: digit networks of mkdic, all trained with --fold FOLD)
#include "platform/tesk32/tesk_net.h"
#include "tools/ocrdic/digit_render.h"
#include "tools/ocrdic/file_bytes.h"
#include "tools/ocrdic/train_input.h"
#include <algorithm>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: valdic DIGITS_FOLDER FOLD BLOCKS...\n");
        return 2;
    }
    int fold = atoi(argv[2]);
    if (fold < 0 || fold >= TESK_FOLDS) {
        fprintf(stderr, "valdic: the fold is 0 to %d\n", TESK_FOLDS - 1);
        return 2;
    }
    std::vector<unsigned char> blocks;
    for (int i = 3; i < argc; i++)
        if (!ReadAll(argv[i], blocks)) {
            fprintf(stderr, "valdic: cannot read %s\n", argv[i]);
            return 1;
        }
    std::vector<unsigned char> bytes = TeskDictSeal(blocks);
    TeskDict dict;
    if (bytes.empty() || !TeskDictParse(bytes.data(), bytes.size(), dict) || dict.groups.size() != 1 ||
        dict.Net().classes != 10) {
        fprintf(stderr, "valdic: the blocks are not digit networks of one kind\n");
        return 1;
    }
    const TeskGroup &group = dict.groups[0];
    const size_t nets = group.nets.size();
    std::vector<int> alone(nets, 0);
    int engine = 0, all = 0, total = 0;
    static TeskActivations a;
    for (int d = 0; d < 10; d++) {
        std::vector<std::vector<float>> digits;
        std::string path = std::string(argv[1]) + "/" + std::to_string(d) + ".json";
        if (!ReadDigitFile(path, digits) || (int)digits.size() <= TESK_HELD_OUT) {
            fprintf(stderr, "valdic: cannot read %s\n", path.c_str());
            return 1;
        }
        int n = (int)digits.size() - TESK_HELD_OUT; // the held-out digits are never read
        for (int i = 0; i < n; i++) {
            if (!InFold(i, n, fold))
                continue;
            float p[TESK_MAX_CLASSES], mean[10] = {};
            MakeInput(digits[i].data(), nullptr, a.in);
            for (size_t k = 0; k < nets; k++) {
                TeskForward(group.nets[k], a);
                float top = *std::max_element(a.out, a.out + 10);
                double sum = 0;
                for (int c = 0; c < 10; c++)
                    sum += std::exp((double)(a.out[c] - top));
                for (int c = 0; c < 10; c++)
                    mean[c] += (float)(std::exp((double)(a.out[c] - top)) / sum / nets);
                alone[k] += std::max_element(a.out, a.out + 10) - a.out == d;
            }
            all += std::max_element(mean, mean + 10) - mean == d;
            TeskScore(dict, 0, a, p);
            int read = (int)(std::max_element(p, p + 10) - p);
            if (read == d)
                engine++;
            else
                printf("digit %d no. %d read as %d (%.2f)\n", d, i, read, p[read]);
            total++;
        }
    }
    if (total == 0) {
        fprintf(stderr, "valdic: fold %d holds no digits\n", fold);
        return 1;
    }
    for (size_t k = 0; k < nets; k++)
        printf("network %zu alone: %d of %d, %.2f%%\n", k + 1, alone[k], total, 100.0 * alone[k] / total);
    printf("all %zu together: %d of %d, %.2f%%\n", nets, all, total, 100.0 * all / total);
    printf("as the engine reads: %d of %d, %.2f%%\n", engine, total, 100.0 * engine / total);
    return 0;
}
