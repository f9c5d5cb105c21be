// Posting and dispatching framework messages: per message, a burst that
// fills the queue with 100,000 against the short queue of a busy session
// (32 queued). The same messages (ids, three priorities, 20 data bytes) on
// both sides, the same total count per round; taking one should cost the same
// however many wait.
#include "bench/BenchRounds.h"
#include "framework/base/UMessageQueue.h"

#include <cstdio>

namespace {

constexpr Uint32 kShort = 32;
constexpr Uint32 kBurst = 100000;
constexpr Uint32 kPerRound = 2000000;
constexpr int kRounds = 9;

Uint64 gHandled = 0;
void Count(void*, void*, Uint32, const void*, Uint32) { ++gHandled; }

// Fills the queue with queued messages and drains it, until perRound went through.
void Run(SMessageQueue* q, Uint32 queued)
{
    Uint8 data[20] = {};
    for (Uint32 done = 0; done < kPerRound; done += queued) {
        for (Uint32 i = 0; i < queued; ++i)
            UMessageQueue::Post(q, 100 + i % 7, data, sizeof(data), Int16(i % 3 - 1), &Count, nullptr, nullptr);
        while (UMessageQueue::DispatchNext(q, nullptr)) {
        }
    }
}

bench::Sample Side(Uint32 queued)
{
    SMessageQueue* q = UMessageQueue::New();
    bench::Sample s = bench::Measure([&] { Run(q, queued); });
    UMessageQueue::Dispose(q);
    return s;
}

} // namespace

int main()
{
    bench::Rounds r = bench::Alternate(
        kRounds, [](int) { return Side(kShort); }, [](int) { return Side(kBurst); });
    auto perMessage = [](const std::vector<bench::Sample>& samples) {
        std::vector<double> ns;
        for (const bench::Sample& s : samples)
            ns.push_back(s.seconds * 1e9 / kPerRound);
        return bench::SpreadOf(ns);
    };
    const bench::Spread shortQueue = perMessage(r.base), burst = perMessage(r.ours);
    std::printf("bench_message_queue: %u messages per round, %d rounds\n", kPerRound, kRounds);
    std::printf("  %6u queued: %6.1f ns per post+dispatch (%.1f .. %.1f)\n", kShort, shortQueue.median,
                shortQueue.low, shortQueue.high);
    std::printf("  %6u queued: %6.1f ns per post+dispatch (%.1f .. %.1f)\n", kBurst, burst.median, burst.low,
                burst.high);
    bench::PrintSide("32 queued, whole round:", r.base);
    bench::PrintSide("100,000 queued, round:", r.ours);
    bench::Target("cost ratio burst/short:", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.5);
    const bool all = gHandled == Uint64(kPerRound) * kRounds * 2;
    if (!all)
        std::printf("  not every message was handled\n");
    return bench::Verdict(all);
}
