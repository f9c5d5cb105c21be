// 100,000 tracker records in blocks of up to 64 KiB from the peer's tracker
// over loopback: through the listing task, its block reader and the record
// reader into a counting list, against a plain C reader of the same
// framing (magic and version, each block's type and size into a reused
// buffer, every record's fields walked, its texts found), beside the
// floor of a plain socket read that drops the bytes. Target: at most 1.5 x
// the plain reader. A listing announces its total in 16 bits, so the records come as
// two listings of 50,000, one after the other, on both sides. Rounds
// alternate the two; prints the median and range of each, their ratio, and
// the growth of the peak memory after the first round (the peer, in this
// process, keeps no record of what it sent).
//
//   bench_tracker [--records N] [--rounds N]     (defaults 100000 and 9)
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyGetTrackServListTask.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/servers/SMyTrackerServerEntry.h"
#include "framework/base/UApplication.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"
#include "tests/peer/RawClient.h"
#include "tests/peer/TrackerServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

struct CountingList : CMyServerList, CMyTrackerRecordSink {
    Uint64 rows = 0;
    Uint64 users = 0;
    Uint32 AddTrackerServers(Uint16, const void* entries, Int32 length) override
    {
        return MyTrackerRecords::Read(entries, length, *this);
    }
    void AddServer(const SMyTrackerServerEntry& e) override
    {
        ++rows;
        users += e.users;
    }
    void SetTrackerStatus(Uint16, CPstr) override {}
};

// The plain way through the same bytes.
struct PlainReader {
    std::uint8_t head[6];
    std::size_t headHave = 0;
    std::uint8_t blockHead[4];
    std::size_t blockHave = 0;
    std::vector<std::uint8_t> block = std::vector<std::uint8_t>(65535); // the largest block, never cleared again
    std::size_t size = 0, have = 0;
    bool inBlock = false;
    Uint64 rows = 0, users = 0;
    const std::uint8_t* volatile name = nullptr;
    const std::uint8_t* volatile description = nullptr;
    bool bad = false;

    void Take(const std::uint8_t* p, std::size_t n)
    {
        if (headHave < sizeof head) {
            const std::size_t k = std::min(n, sizeof head - headHave);
            std::memcpy(head + headHave, p, k);
            headHave += k, p += k, n -= k;
        }
        while (n) {
            if (!inBlock) {
                const std::size_t k = std::min(n, sizeof blockHead - blockHave);
                std::memcpy(blockHead + blockHave, p, k);
                blockHave += k, p += k, n -= k;
                if (blockHave < sizeof blockHead)
                    return;
                size = std::size_t(blockHead[2]) << 8 | blockHead[3];
                blockHave = have = 0;
                inBlock = true;
            }
            const std::size_t k = std::min(n, size - have);
            std::memcpy(block.data() + have, p, k);
            have += k, p += k, n -= k;
            if (have < size)
                return;
            Records();
            inBlock = false;
        }
    }

    void Records()
    {
        std::size_t at = 4;
        while (at < size) {
            if (size - at < 11) {
                bad = true;
                return;
            }
            const std::uint8_t* r = &block[at];
            users += std::uint32_t(r[6]) << 8 | r[7];
            const std::size_t nameLength = r[10];
            if (size - at < 12 + nameLength) {
                bad = true;
                return;
            }
            name = r + 10; // a length-prefixed text in the block, as the client's entry holds it
            const std::size_t descriptionLength = r[11 + nameLength];
            if (size - at - 12 - nameLength < descriptionLength) {
                bad = true;
                return;
            }
            description = r + 11 + nameLength;
            at += 12 + nameLength + descriptionLength;
            rows++;
        }
    }
};

bool PumpUntil(platform::EventLoop* loop, const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        UApplication::ProcessMessages();
        if (done())
            return true;
        if (Clock::now() > deadline)
            return false;
        loop->Pump(platform::PumpMode::WaitForEvents);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int records = 100000, rounds = 9;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--records") == 0)
            records = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
    }
    if (records < 1 || records > 65535 * 100 || rounds < 1) {
        std::fprintf(stderr, "bench_tracker: --records 1.. --rounds 1..\n");
        return 2;
    }

    std::vector<peer::TrackerRecord> list;
    for (int i = 0; i < records; i++)
        list.push_back({{10, std::uint8_t(i >> 16), std::uint8_t(i >> 8), std::uint8_t(i)}, 5500, std::uint16_t(i % 300),
                        "Server number " + std::to_string(i), "A server of the benchmark, number " + std::to_string(i)});
    const int perListing = 50000;
    const int listings = (records + perListing - 1) / perListing;
    list.resize(std::min(records, perListing));
    const peer::Bytes reply = peer::TrackerListing(list, 65535);
    const std::size_t bytes = reply.size();
    const Uint64 rowsPerRound = Uint64(list.size()) * Uint64(listings);
    list.clear();
    list.shrink_to_fit();

    auto loop = platform::CreatePollEventLoop(&platform::clock::SystemClock::Get());
    platform::SetMainLoop(loop.get());
    UTransport::Init();
    peer::TrackerServer tracker;
    tracker.SetReply(reply);
    tracker.SetRecordSent(false);
    const std::uint16_t port = tracker.Start();
    auto* app = new CMyApplication();
    gApp = app;
    CountingList counting;
    app->serverList = &counting;

    const std::string addressText = "127.0.0.1:" + std::to_string(port);
    std::string address(1, char(addressText.size()));
    address += addressText;
    const Uint8 name[] = "\x05" "Bench";
    const Uint8 none[] = "";

    bool ok = true;
    long peakAfterFirst = 0;
    int round = 0;
    // the plain sides: request, then every byte of the reply read
    auto plain = [&](bool parse) {
        return bench::Measure([&] {
            for (int l = 0; l < listings; l++) {
                peer::RawClient c(port);
                c.Send(peer::ToBytes(std::string("MRRK\0\1", 6)));
                PlainReader reader;
                std::size_t got = parse ? c.Drain(bytes, [&](const std::uint8_t* p, std::size_t n) { reader.Take(p, n); })
                                        : c.Drain(bytes, [](const std::uint8_t*, std::size_t) {});
                ok = ok && got == bytes && !reader.bad && (!parse || reader.rows == rowsPerRound / listings);
            }
        });
    };
    std::vector<bench::Sample> floor;
    bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            floor.push_back(plain(false));
            return plain(true);
        },
        [&](int) {
            // the client: the listing task into the counting list
            counting.rows = 0;
            bench::Sample s = bench::Measure([&] {
                for (int l = 0; l < listings; l++) {
                    auto* task = new CMyGetTrackServListTask(reinterpret_cast<const Uint8*>(address.data()), name,
                                                             Uint16(l + 1), none, none);
                    bool done = PumpUntil(loop.get(), [&] { return task->IsFinished() || !app->IsTaskListed(task); });
                    ok = ok && done && task->IsFinished();
                    if (app->IsTaskListed(task))
                        delete task;
                }
            });
            ok = ok && counting.rows == rowsPerRound;
            if (round++ == 0)
                peakAfterFirst = PeakKiB();
            return s;
        });
    const long peakGrowth = PeakKiB() - peakAfterFirst;

    std::printf("bench_tracker: %llu records as %d listings of %zu bytes in blocks of up to 64 KiB, %d rounds,"
                " alternating\n", (unsigned long long)rowsPerRound, listings, bytes, rounds);
    bench::PrintSide("drain (floor):", floor, double(bytes) * listings);
    bench::PrintSide("plain framing reader:", r.base, double(bytes) * listings);
    bench::PrintSide("listing task:", r.ours, double(bytes) * listings);
    bench::Rounds vsFloor{floor, r.ours};
    bench::PrintRatio("task/drain:", bench::RatioOf(vsFloor, bench::Ratio::Time), "for the record");
    const bench::Spread ratio = bench::RatioOf(r, bench::Ratio::Time);
    bench::PrintRatio("task/plain reader:", ratio, "target at most 1.5");
    std::printf("  peak memory growth after the first listing round: %ld KiB%s\n", peakGrowth,
                ok ? "" : "  [LISTING FAILED]");
    ok = ok && ratio.median <= 1.5;
    std::printf(ok ? "target met\n" : "MISSED\n");
    app->serverList = nullptr;
    delete app;
    gApp = nullptr;
    tracker.Stop();
    platform::SetMainLoop(nullptr);
    return ok ? 0 : 1;
}
