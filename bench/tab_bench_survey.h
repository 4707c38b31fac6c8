// The generated survey of the tabulation benchmarks: 調査項目 and the answer table "ans" with the given number
// of rows, 50 questions and an axis of 10 categories (Q51); with secondAxis a second axis of 5 (Q52).
#pragma once

constexpr int TAB_BENCH_QUESTIONS = 50;

bool TabBenchGenerate(const char *folder, const char *database, int kind, long rows, bool secondAxis);
