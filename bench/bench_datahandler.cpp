// The movie download: a flattened file of 512 MiB from the test peer's
// transfer server through the data provider (its thread, the unflattener,
// the temporary file), against the best plain way to do the same work: one
// loopback client that sends the same 16-byte request and writes every byte
// of the same flattened stream to a file, receiving as the provider must (at
// most 32 KiB at a time, 256 KiB to a write). Rounds alternate the sides;
// each is timed from the request to the last byte on disk. Target: the
// provider takes at most 1.25 times the plain copy. For the record, the
// plain copy with receives of 256 KiB against 32 KiB.
//
//   bench_datahandler [--size-mb N] [--rounds N]      (defaults 512 and 9)
#include "BenchRounds.h"

#include "streaming/datahandler/CDataProvider.h"

#include "tests/peer/FlatFile.h"
#include "tests/peer/TransferServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kRef = 7;
// the most the provider receives at once once the data has begun
constexpr std::size_t kProviderChunk = 32768;

bench::Sample Provider(std::uint16_t port, const bench::TempFolder& dir, std::uint64_t size, int round)
{
    std::string name = std::to_string(round);
    name.insert(0, 1, 'p');
    name += ".tmp";
    Orvix::CDataProvider::SetTempFolder(Orvix::CString((dir.Path() + "/").c_str()));
    Orvix::CDataProvider* p = nullptr;
    bench::Sample s = bench::Measure([&] {
        p = new Orvix::CDataProvider(Orvix::CString("127.0.0.1"), Orvix::CString("movie.mov"), port,
                                     std::uint32_t(size), kRef, Orvix::CString(name.c_str()),
                                     Orvix::CString("video/quicktime"), 0);
        // looked at each millisecond (at most one late in some 400): looking
        // every 200 us took the pinned cores from the provider and its sender
        // often enough to show, 0.05 of the ratio in three runs of three
        while (p->State() == Orvix::CDataProvider::EState::kConnecting ||
               p->State() == Orvix::CDataProvider::EState::kDownloading)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    if (p->State() != Orvix::CDataProvider::EState::kComplete || p->GetAvailableSize() != size) {
        std::fprintf(stderr, "bench_datahandler: the provider ended with %u bytes\n", p->GetAvailableSize());
        std::exit(1);
    }
    delete p; // deletes its temporary file
    return s;
}

// The plain copy: the same request from a blocking loopback socket, then
// receives of at most `chunk` bytes straight into a 256 KiB batch, written
// to the file each time it is full (the last of it at the end).
bench::Sample Plain(std::uint16_t port, const bench::TempFolder& dir, std::uint64_t streamSize, int round,
                    std::size_t chunk)
{
    constexpr std::size_t kBatch = 1 << 18;
    std::string path = dir.File("plain", round);
    std::vector<std::uint8_t> batch(kBatch);
    std::uint64_t got = 0;
    bench::Sample s = bench::Measure([&] {
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (out < 0 || fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            return;
        peer::TransferHeader h;
        h.valid = true;
        h.ref = kRef;
        const peer::Bytes request = h.Encode();
        if (::send(fd, request.data(), request.size(), 0) != ssize_t(request.size()))
            return;
        std::size_t used = 0;
        while (got < streamSize) {
            const std::size_t want = std::min<std::uint64_t>({chunk, kBatch - used, streamSize - got});
            const ssize_t n = ::recv(fd, batch.data() + used, want, 0);
            if (n <= 0)
                break;
            used += std::size_t(n);
            got += std::uint64_t(n);
            if (used == kBatch || got == streamSize) {
                if (::write(out, batch.data(), used) != ssize_t(used))
                    break;
                used = 0;
            }
        }
        ::close(fd);
        ::close(out);
    });
    if (got != streamSize) {
        std::fprintf(stderr, "bench_datahandler: the plain copy got %llu bytes\n", (unsigned long long)got);
        std::exit(1);
    }
    std::remove(path.c_str());
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t sizeMb = 512;
    int rounds = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size-mb"))
            sizeMb = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
    }
    const std::uint64_t size = sizeMb << 20;
    bench::TempFolder dir("datahandler");
    std::string source = dir.Path() + "/movie.mov";
    {
        std::FILE* f = std::fopen(source.c_str(), "wb");
        std::vector<std::uint8_t> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); i++)
            block[i] = std::uint8_t(i * 131 + (i >> 9));
        for (std::uint64_t done = 0; done < size; done += block.size())
            std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    peer::TransferServer server;
    std::uint16_t port = server.Start();
    server.OfferFile(kRef, source);
    const std::uint64_t streamSize = peer::FlatSize("movie.mov", size);

    // The provider receives at most 32 KiB at a time, eight of them to a
    // write: the baseline receives the same way. The plain copy's best, with
    // receives of 256 KiB, is printed beside it for the record.
    bench::Rounds r = bench::Alternate(
        rounds, [&](int i) { return Plain(port, dir, streamSize, i, kProviderChunk); },
        [&](int i) { return Provider(port, dir, size, i); });
    bench::Rounds wide = bench::Alternate(
        rounds, [&](int i) { return Plain(port, dir, streamSize, i, 1 << 18); },
        [&](int i) { return Plain(port, dir, streamSize, i, kProviderChunk); });
    std::printf("bench_datahandler: %llu MiB flattened file over loopback to disk, %d rounds\n",
                (unsigned long long)sizeMb, rounds);
    bench::PrintSide("plain, 32 KiB receives", r.base, double(streamSize));
    // the provider's work runs on its own thread: only its wall time is shown
    std::vector<double> wall;
    for (const bench::Sample& s : r.ours)
        wall.push_back(s.seconds * 1000);
    bench::Spread w = bench::SpreadOf(wall);
    std::printf("  %-24s %9.2f ms (%.2f .. %.2f)  %8.1f MB/s\n", "provider + unflattener", w.median, w.low, w.high,
                double(size) / (w.median / 1000) / 1e6);
    const bool met = bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.25);
    bench::PrintSide("plain, 256 KiB receives", wide.base, double(streamSize));
    bench::PrintSide("plain, 32 KiB receives", wide.ours, double(streamSize));
    bench::PrintRatio("32 KiB / 256 KiB", bench::RatioOf(wide, bench::Ratio::Time), "time, for the record");
    return bench::Verdict(met);
}
