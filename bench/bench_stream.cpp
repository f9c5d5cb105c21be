// Reading a stream over loopback TCP: 256 MiB from the test peer's raw
// server through CSyncTCPStreamBuffer::Read in 32 KiB calls, against the
// peer's raw client reading the same bytes with plain recv calls of the same
// 32 KiB, and of 256 KiB as the best a plain reader could do. Rounds
// alternate the sides; each is timed from its first byte to its last,
// so the server's preparation of the bytes is outside both. Target: the
// library at least 0.9 of the plain 256 KiB reader; exits 1 when missed.
//
//   bench_stream [--size-mb N] [--rounds N]      (defaults 256 and 5)
#include "bench/BenchRounds.h"
#include "streaming/library/CSyncTCPStreamBuffer.h"

#include "tests/peer/RawClient.h"
#include "tests/peer/RawServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Library(std::uint16_t port, std::uint64_t size)
{
    Orvix::CSyncTCPStreamBuffer buffer(15);
    Orvix::CNetAddress address(Orvix::CString("127.0.0.1"), port);
    buffer.Open(address);
    static std::uint8_t chunk[32768];
    std::uint64_t total = buffer.Read(chunk, sizeof chunk);
    auto start = Clock::now();
    while (total < size)
        total += buffer.Read(chunk, sizeof chunk);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Plain(std::uint16_t port, std::uint64_t size, std::size_t chunk)
{
    peer::RawClient client(port);
    std::optional<Clock::time_point> start;
    std::uint64_t total = client.Drain(size, [&](const std::uint8_t*, std::size_t n) {
        if (!start)
            start = Clock::now();
    }, peer::Millis(60000), chunk);
    if (total != size) {
        std::fprintf(stderr, "bench_stream: the plain client got %llu bytes\n", (unsigned long long)total);
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - *start).count();
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t megabytes = 256;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--size-mb") == 0)
            megabytes = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
    }
    if (megabytes == 0 || megabytes > 2048 || rounds < 1) {
        std::fprintf(stderr, "bench_stream: --size-mb 1..2048, --rounds 1 or more\n");
        return 2;
    }
    const std::uint64_t size = megabytes << 20;
    peer::Bytes bytes(size);
    for (std::uint64_t i = 0; i < size; i++)
        bytes[i] = std::uint8_t(i * 131 + 7);
    peer::RawServer server;
    server.SetGreeting(std::move(bytes));
    std::uint16_t port = server.Start();

    auto sample = [](double seconds) {
        bench::Sample s;
        s.seconds = seconds;
        return s;
    };
    std::vector<bench::Sample> plain;
    const bench::Rounds r = bench::Alternate(
        rounds,
        [&](int) {
            plain.push_back(sample(Plain(port, size, 32768)));
            return sample(Plain(port, size, 1 << 18));
        },
        [&](int) { return sample(Library(port, size)); });
    std::printf("bench_stream: %llu MiB over loopback, %d rounds each, alternating (wall time only)\n",
                (unsigned long long)megabytes, rounds);
    bench::PrintSide("plain recv, 32 KiB", plain, double(size));
    bench::PrintSide("plain recv, 256 KiB", r.base, double(size));
    bench::PrintSide("library Read, 32 KiB", r.ours, double(size));
    bench::Rounds vsSmall{plain, r.ours};
    bench::PrintRatio("library / plain 32 KiB", bench::RatioOf(vsSmall, bench::Ratio::Throughput), "for the record");
    return bench::Verdict(
        bench::Target("library / plain 256 KiB", bench::RatioOf(r, bench::Ratio::Throughput), bench::Ratio::Throughput, 0.9));
}
