// 100,000 tracker records in blocks of up to 64 KiB from the peer's tracker
// over loopback: through the listing task, its block reader and the record
// reader into the servers controller's rows, beside a plain socket read of
// the same bytes walked into plain rows with lowered copies. A listing announces its total in 16 bits, so the records come as
// two listings of 50,000, one after the other, on both sides. Rounds
// alternate the two; prints the median and range of each, their ratio, and
// the growth of the peak memory after the first round (the peer, in this
// process, keeps no record of what it sent).
//
//   bench_tracker [--records N] [--rounds N]     (defaults 100000 and 9)
#include "bench/BenchPump.h"
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyGetTrackServListTask.h"
#include "client/windows/servers/CMyServerList.h"
#include "framework/base/UPString.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"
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

using bench::PumpUntil;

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

struct PlainRow {
    std::uint32_t address;
    std::uint16_t port, users;
    std::string name, description, lowerName, lowerDescription;
};

std::string Lowered(const std::string& text)
{
    std::string s = text;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return s;
}

// The reply: magic and version, then blocks {u16 type, u16 size, data};
// a list block's data is {u16 total, u16 0, records}.
void WalkReply(const std::vector<std::uint8_t>& reply, std::vector<PlainRow>& rows)
{
    size_t at = 6;
    while (reply.size() - at >= 4) {
        const size_t type = size_t(reply[at] << 8 | reply[at + 1]), size = size_t(reply[at + 2] << 8 | reply[at + 3]);
        at += 4;
        if (size > reply.size() - at)
            break;
        const std::uint8_t* p = reply.data() + at + 4;
        const std::uint8_t* end = reply.data() + at + size;
        at += size;
        if (type != 1 || size < 4)
            continue;
        while (end - p >= 12) {
            const std::uint8_t* description = p + 11 + p[10];
            if (description >= end || end - (description + 1) < *description)
                break;
            PlainRow row{std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3],
                         std::uint16_t(p[4] << 8 | p[5]), std::uint16_t(p[6] << 8 | p[7]),
                         std::string(reinterpret_cast<const char*>(p + 11), p[10]),
                         std::string(reinterpret_cast<const char*>(description + 1), *description), {}, {}};
            row.lowerName = Lowered(row.name);
            row.lowerDescription = Lowered(row.description);
            rows.push_back(std::move(row));
            p = description + 1 + *description;
        }
    }
}

Uint64 CountRows(const CMyServerList& list)
{
    return list.GetRows().GetCount() - list.GetRows().GetTopCount();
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
    // the controller's rows and tree, on the off-screen display
    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    auto* servers = new CMyServerList(nullptr);
    constexpr CPstr trackerName = "Bench"_pstr;
    const Uint8 empty[] = "";
    for (int l = 0; l < listings; l++)
        servers->AddTracker(trackerName, empty, empty, empty, empty, 0, Uint16(l + 1));
    app->serverList = servers;

    const std::string addressText = "127.0.0.1:" + std::to_string(port);
    std::string address(1, char(addressText.size()));
    address += addressText;
    constexpr CPstr name = "Bench"_pstr;
    const Uint8 none[] = "";

    bool ok = true;
    long peakAfterFirst = 0;
    int round = 0;
    bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            // the plain read: request, every byte of the reply, then its
            // records walked into plain rows with lowered copies
            return bench::Measure([&] {
                std::vector<PlainRow> rows;
                rows.reserve(rowsPerRound);
                for (int l = 0; l < listings; l++) {
                    peer::RawClient c(port);
                    c.Send(peer::ToBytes(std::string("MRRK\0\1", 6)));
                    std::vector<std::uint8_t> got;
                    got.reserve(bytes);
                    c.Drain(bytes, [&](const std::uint8_t* p, std::size_t n) { got.insert(got.end(), p, p + n); });
                    ok = ok && got.size() == bytes;
                    WalkReply(got, rows);
                }
                ok = ok && rows.size() == rowsPerRound;
            });
        },
        [&](int) {
            // the client: the listing task into the controller
            bench::Sample s = bench::Measure([&] {
                for (int l = 0; l < listings; l++) {
                    auto* task = new CMyGetTrackServListTask(reinterpret_cast<const Uint8*>(address.data()), name,
                                                             Uint16(l + 1), none, none);
                    // the reap timer may delete the task in the step it
                    // finishes: the rows counted below tell a whole listing
                    bool done = PumpUntil(loop.get(), [&] { return !app->IsTaskListed(task) || task->IsFinished(); });
                    ok = ok && done;
                    if (app->IsTaskListed(task))
                        delete task;
                }
            });
            ok = ok && CountRows(*servers) == rowsPerRound;
            if (round++ == 0)
                peakAfterFirst = PeakKiB();
            // the rows go before the other side runs, as its rows do
            for (int l = 0; l < listings; l++)
                servers->RemoveTrackerRows(Uint16(l + 1), false);
            return s;
        });
    const long peakGrowth = PeakKiB() - peakAfterFirst;

    std::printf("bench_tracker: %llu records as %d listings of %zu bytes in blocks of up to 64 KiB, %d rounds,"
                " alternating\n", (unsigned long long)rowsPerRound, listings, bytes, rounds);
    bench::PrintSide("plain read and rows:", r.base, double(bytes) * listings);
    bench::PrintSide("listing task:", r.ours, double(bytes) * listings);
    const bool met = bench::Target("time ratio task/plain:", bench::RatioOf(r, bench::Ratio::Time),
                                   bench::Ratio::Time, 1.5);
    std::printf("  peak memory growth after the first listing round: %ld KiB%s\n", peakGrowth,
                ok ? "" : "  [LISTING FAILED]");
    app->serverList = nullptr;
    delete servers;
    UWindow::SetDisplay(nullptr);
    delete app;
    gApp = nullptr;
    tracker.Stop();
    platform::SetMainLoop(nullptr);
    if (!ok)
        return 1;
    return bench::Verdict(met);
}
