// Counts the inputs that got past the parser's first check. The count goes
// to stderr at exit ("fuzz-reached: N"); the corpus replay fails a target
// whose seeds never get there, so a harness that drifts from its parser is
// seen instead of fuzzing its own early returns.
#pragma once

#include <cstdio>
#include <cstdlib>

inline unsigned long& FuzzReachedCount()
{
    static unsigned long count = 0;
    return count;
}

inline void FuzzReached()
{
    FuzzReachedCount()++;
}

struct FuzzReachedReport {
    FuzzReachedReport()
    {
        std::atexit([] { std::fprintf(stderr, "fuzz-reached: %lu\n", FuzzReachedCount()); });
    }
};

inline FuzzReachedReport gFuzzReachedReport;
