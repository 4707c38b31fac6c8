// The generated survey of the tabulation benchmarks: 調査項目 of 50 questions and an axis of 10 categories,
// and an answer table "ans" of the given number of rows (single-byte codes, comma lists of several answers,
// empty and "*" answers).
#pragma once

constexpr int TAB_BENCH_QUESTIONS = 50;

// Drops and writes both tables; false after a line on stderr.
bool TabBenchGenerate(const char *folder, const char *database, int kind, long rows);
