// The movie download: a flattened file of 512 MiB from the test peer's
// transfer server through the data provider (its thread, the unflattener,
// the temporary file), against the best plain way to do the same work: one
// loopback client that sends the same 16-byte request and writes every byte
// of the same flattened stream to a file with 256 KiB receives. Rounds
// alternate the sides; each is timed from the request to the last byte on
// disk. Target: the provider takes at most 1.25 times the plain copy.
//
//   bench_datahandler [--size-mb N] [--rounds N]      (defaults 512 and 5)
#include "BenchRounds.h"

#include "streaming/datahandler/CDataProvider.h"

#include "tests/peer/FlatFile.h"
#include "tests/peer/RawClient.h"
#include "tests/peer/TransferServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr std::uint32_t kRef = 7;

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
        while (p->State() == Orvix::CDataProvider::EState::kConnecting ||
               p->State() == Orvix::CDataProvider::EState::kDownloading)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    if (p->State() != Orvix::CDataProvider::EState::kComplete || p->GetAvailableSize() != size) {
        std::fprintf(stderr, "bench_datahandler: the provider ended with %u bytes\n", p->GetAvailableSize());
        std::exit(1);
    }
    delete p; // deletes its temporary file
    return s;
}

bench::Sample Plain(std::uint16_t port, const bench::TempFolder& dir, std::uint64_t streamSize, int round)
{
    std::string path = dir.File("plain", round);
    bench::Sample s = bench::Measure([&] {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        peer::RawClient client(port);
        peer::TransferHeader h;
        h.valid = true;
        h.ref = kRef;
        client.Send(h.Encode());
        std::size_t got = client.Drain(streamSize, [&](const std::uint8_t* b, std::size_t n) {
            std::fwrite(b, 1, n, out);
        });
        std::fclose(out);
        if (got != streamSize) {
            std::fprintf(stderr, "bench_datahandler: the plain copy got %zu bytes\n", got);
            std::exit(1);
        }
    });
    std::remove(path.c_str());
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t sizeMb = 512;
    int rounds = 5;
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

    bench::Rounds r = bench::Alternate(
        rounds, [&](int i) { return Plain(port, dir, streamSize, i); },
        [&](int i) { return Provider(port, dir, size, i); });
    std::printf("bench_datahandler: %llu MiB flattened file over loopback to disk, %d rounds\n",
                (unsigned long long)sizeMb, rounds);
    bench::PrintSide("plain socket copy", r.base, double(streamSize));
    // the provider's work runs on its own thread: only its wall time is shown
    std::vector<double> wall;
    for (const bench::Sample& s : r.ours)
        wall.push_back(s.seconds * 1000);
    bench::Spread w = bench::SpreadOf(wall);
    std::printf("  %-24s %9.2f ms (%.2f .. %.2f)  %8.1f MB/s\n", "provider + unflattener", w.median, w.low, w.high,
                double(size) / (w.median / 1000) / 1e6);
    return bench::Verdict(bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.25));
}
