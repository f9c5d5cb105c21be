// What every benchmark shares: two sides measured round by round in
// alternating order (wall time and the calling thread's own CPU time, so a
// peer on another thread is not counted), the median and range of each
// round's ratio, the targets and the exit status that counts every miss, and
// a private temporary folder that is removed at the end (the watchdog that
// ends a stuck benchmark times each round).
#pragma once

#include "bench/BenchWatchdog.h"
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace bench {

struct Sample {
    double seconds = 0;
    double cpu = 0;
};

template <class F>
Sample Measure(F&& body)
{
    const double cpu = platform::clock::ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    body();
    Sample s;
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.cpu = platform::clock::ThreadCpuSeconds() - cpu;
    return s;
}

struct Rounds {
    std::vector<Sample> base, ours;
};

// Round r runs the baseline first when r is even and second when it is odd.
// Each side gets the round number (for fresh file names).
template <class B, class O>
Rounds Alternate(int rounds, B&& base, O&& ours)
{
    Rounds r;
    auto round = [rounds](int i, const char* side) {
        gWatchdog.Round("round " + std::to_string(i + 1) + " of " + std::to_string(rounds) + ", " + side);
    };
    for (int i = 0; i < rounds; i++) {
        if (i % 2 == 0) {
            round(i, "the baseline");
            r.base.push_back(base(i));
            round(i, "the measured side");
            r.ours.push_back(ours(i));
        } else {
            round(i, "the measured side");
            r.ours.push_back(ours(i));
            round(i, "the baseline");
            r.base.push_back(base(i));
        }
    }
    gWatchdog.Round({});
    return r;
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread SpreadOf(const std::vector<double>& v)
{
    Spread s;
    if (v.empty())
        return s;
    s.median = Median(v);
    s.low = *std::min_element(v.begin(), v.end());
    s.high = *std::max_element(v.begin(), v.end());
    return s;
}

// One side's median wall time (with its range) and median CPU time; with
// bytes, also the median throughput in MB/s.
inline void PrintSide(const char* name, const std::vector<Sample>& samples, double bytes = 0)
{
    std::vector<double> wall, cpu;
    for (const Sample& s : samples) {
        wall.push_back(s.seconds * 1000);
        cpu.push_back(s.cpu * 1000);
    }
    const Spread w = SpreadOf(wall);
    std::printf("  %-24s %9.2f ms (%.2f .. %.2f)  CPU %9.2f ms", name, w.median, w.low, w.high, Median(cpu));
    if (bytes > 0)
        std::printf("  %8.1f MB/s", bytes / (w.median / 1000) / 1e6);
    std::printf("\n");
}

// Each round's ratio of the two sides: throughput (baseline time over ours,
// higher is better) or time (ours over baseline, lower is better).
enum class Ratio { Throughput, Time };

inline Spread RatioOf(const Rounds& r, Ratio kind)
{
    std::vector<double> v;
    for (std::size_t i = 0; i < r.base.size() && i < r.ours.size(); i++)
        v.push_back(kind == Ratio::Throughput ? r.base[i].seconds / r.ours[i].seconds
                                              : r.ours[i].seconds / r.base[i].seconds);
    return SpreadOf(v);
}

// A ratio with a note in brackets; a ratio with a target goes through Target.
inline void PrintRatio(const char* what, const Spread& s, const char* note, int decimals = 2)
{
    std::printf("  %-24s median %.*f, range %.*f .. %.*f (%s)\n", what, decimals, s.median, decimals, s.low, decimals,
                s.high, note);
}

// Decimals enough that a median on either side of its limit never prints as
// the limit itself: two, more while the two would print alike.
inline int DecimalsFor(double median, double limit)
{
    int decimals = 2;
    for (; decimals < 9 && median != limit; decimals++) {
        char a[64], b[64];
        std::snprintf(a, sizeof a, "%.*f", decimals, median);
        std::snprintf(b, sizeof b, "%.*f", decimals, limit);
        if (std::string(a) != b)
            break;
    }
    return decimals;
}

// The targets missed so far: every target a benchmark prints is checked
// through Check, so the exit status cannot pass over a miss.
inline int gMissed = 0;

// Prints "MISSED" and counts it when met is false; returns met.
inline bool Check(bool met)
{
    if (!met) {
        std::printf("  MISSED\n");
        ++gMissed;
    }
    return met;
}

// Prints the ratio against its target (a time ratio at most `limit`, a
// throughput ratio at least `limit`) and "MISSED" when the median misses;
// true when it holds.
inline bool Target(const char* what, const Spread& s, Ratio kind, double limit)
{
    const int decimals = DecimalsFor(s.median, limit);
    char target[64];
    std::snprintf(target, sizeof target, "target %s %.*f", kind == Ratio::Time ? "at most" : "at least", decimals,
                  limit);
    PrintRatio(what, s, target, decimals);
    return Check(kind == Ratio::Time ? s.median <= limit : s.median >= limit);
}

// A figure of its own (a time, a size) against its target, in its unit:
// the median at most `limit`, or at least it.
enum class Bound { AtMost, AtLeast };

inline bool Within(const char* what, const Spread& s, const char* unit, Bound bound, double limit)
{
    const int d = DecimalsFor(s.median, limit);
    std::printf("  %-24s median %.*f %s, range %.*f .. %.*f (target %s %.*f %s)\n", what, d, s.median, unit, d, s.low,
                d, s.high, bound == Bound::AtMost ? "at most" : "at least", d, limit, unit);
    return Check(bound == Bound::AtMost ? s.median <= limit : s.median >= limit);
}

// The exit status: 1 once any target missed or met is false (a side that
// did the work wrongly), after a last line saying so.
inline int Verdict(bool met = true)
{
    const bool all = met && gMissed == 0;
    std::printf(all ? "all targets met\n" : "MISSED\n");
    return all ? 0 : 1;
}

// A folder of our own under the temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const char* tag)
    {
        namespace fs = std::filesystem;
        std::random_device rd;
        for (;;) {
            fs::path p = fs::temp_directory_path() / (std::string("mirolan-bench-") + tag + "-" + std::to_string(rd()));
            if (fs::create_directory(p)) {
                fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
                mPath = p.string();
                gWatchdog.Keep(mPath);
                return;
            }
        }
    }
    ~TempFolder()
    {
        gWatchdog.Forget(mPath);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    // A name in the folder that no earlier round used.
    std::string File(const char* name, int round) const { return Join(mPath, name, round); }
    static std::string Join(const std::string& folder, const char* name, int round)
    {
        return folder + "/" + name + "-" + std::to_string(round);
    }

private:
    std::string mPath;
};

} // namespace bench
