// Counts the inputs that got past the parser's first check. The count goes
// to stderr at exit ("fuzz-reached: N"); the corpus replay fails a target
// whose seeds never get there, so a harness that drifts from its parser is
// seen instead of fuzzing its own early returns.
//
// A target may also name functions deep in what it drives that its seeds
// must run (FuzzMustRun, at namespace scope): they go to stderr at exit
// ("fuzz-must-run: NAME"), and the replay looks each up in the coverage
// libFuzzer prints (-print_coverage) and fails when one never ran. Its
// counters are 8 bits and wrap: a function that every seed runs a multiple
// of 256 times shows as never run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

inline unsigned long& FuzzReachedCount()
{
    static unsigned long count = 0;
    return count;
}

inline void FuzzReached()
{
    FuzzReachedCount()++;
}

// Kept past the static destructors, for the report at exit.
inline std::vector<const char*>& FuzzMustRunNames()
{
    static auto* names = new std::vector<const char*>;
    return *names;
}

struct FuzzReachedReport {
    FuzzReachedReport()
    {
        std::atexit([] {
            std::fprintf(stderr, "fuzz-reached: %lu\n", FuzzReachedCount());
            for (const char* name : FuzzMustRunNames())
                std::fprintf(stderr, "fuzz-must-run: %s\n", name);
        });
    }
};

inline FuzzReachedReport gFuzzReachedReport;

// Names as the coverage shows them, e.g. "CTransactQueue::DropInbox".
struct FuzzMustRun {
    FuzzMustRun(std::initializer_list<const char*> names)
    {
        FuzzMustRunNames().insert(FuzzMustRunNames().end(), names.begin(), names.end());
    }
};
