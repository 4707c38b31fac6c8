// The generated survey of the tabulation benchmarks: 調査項目 and the answer table "ans" with the given number
// of rows, 50 questions and an axis of 10 categories (Q51); with secondAxis a second axis of 5 (Q52).
#pragma once

constexpr int TAB_BENCH_QUESTIONS = 50;

bool TabBenchGenerate(const char *folder, const char *database, int kind, long rows, bool secondAxis);
// The hits of each choice (hits[1..5]) of one answer of question q, counted as the generated codes read: odd
// questions single-byte codes 1-5, every one in the answer; even ones two-digit codes 01-04, at most three in
// an answer. Empty and "*" answers hit nothing. The benchmarks' control of counting, apart from the tabulation.
void TabBenchHits(int q, const char *value, long hits[6]);
