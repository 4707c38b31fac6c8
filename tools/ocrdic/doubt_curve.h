// Doubt curves of digit reads: at a confidence limit, the reads under it are flagged as doubtful and the
// misreadings at or above it are left unflagged (silent errors). The digit benchmark and valdic share it.
#pragma once
#include <vector>

// One read: the confidence given to the digit read (0 to 100) and whether it was read right.
struct DoubtRead {
    int score;
    bool right;
};

// The reads flagged under limit and the misreadings left at or above it.
inline void DoubtCount(const std::vector<DoubtRead> &reads, int limit, int &flagged, int &silent)
{
    flagged = silent = 0;
    for (const DoubtRead &r : reads) {
        flagged += r.score < limit;
        silent += r.score >= limit && !r.right;
    }
}

// The highest limit (0 to 100) that flags at most 2 % of the reads.
inline int DoubtLimitWithinTwoPercent(const std::vector<DoubtRead> &reads)
{
    int within = 0, flagged, silent;
    for (int limit = 0; limit <= 100; limit++) {
        DoubtCount(reads, limit, flagged, silent);
        within = flagged * 50 <= (int)reads.size() ? limit : within;
    }
    return within;
}

// The limit fitted on curves of the same digits (bare and in frames): of the limits that flag at most 2 % on
// every curve, the one that leaves the fewest misreadings unflagged on all of them together, and of those
// the lowest (the fewest flagged).
inline int DoubtLimitFitted(const std::vector<std::vector<DoubtRead>> &curves)
{
    int best = 0, bestSilent = -1;
    for (int limit = 0; limit <= 100; limit++) {
        int total = 0, flagged, silent;
        bool within = true;
        for (const std::vector<DoubtRead> &reads : curves) {
            DoubtCount(reads, limit, flagged, silent);
            within = within && flagged * 50 <= (int)reads.size();
            total += silent;
        }
        if (within && (bestSilent < 0 || total < bestSilent)) {
            best = limit;
            bestSilent = total;
        }
    }
    return best;
}
