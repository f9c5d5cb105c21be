// A file download through the client (transaction 202, the transfer
// connection, the unflattener writing the partial file, the rename) against
// a plain copy of the same flattened bytes from a socket into a file
// (blocking reads into a buffer of the client's read size, pwrite), both
// from the test peer's transfer server (sendfile, on the peer's thread) over
// loopback. Then the upload half: the client's file upload (transaction 203,
// the flattener reading the file into the send window's chunks) against a
// plain copy of the same flattened bytes from the file to a socket (pread
// into a buffer of the client's largest window, blocking sends), both into
// the peer's counting receiver. Rounds alternate the sides; each download
// writes a fresh file in a private folder.
//
//   bench_transfer [--size-mb N] [--rounds R] [--upload-only]    (default 512 MiB, 5 rounds)
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/net/URegularTransport.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "tests/peer/RawClient.h"
#include "tests/peer/TransferPeer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The process's peak resident size so far, in KiB.
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

bool PumpUntil(platform::EventLoop* loop, const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        UApplication::ProcessMessages();
        if (done())
            return true;
        if (Clock::now() > deadline)
            return false;
        loop->Pump(platform::PumpMode::WaitForEvents);
    }
}

Uint8* P(std::string& out, const std::string& s)
{
    out.assign(1, char(s.size()));
    out += s;
    return reinterpret_cast<Uint8*>(out.data());
}

constexpr std::uint32_t kPlainDownRef = 0x7FFF0000;
constexpr std::size_t kClientReadSize = 256u << 10; // what a download task reads at a time
constexpr std::uint32_t kPlainUpRef = 0x7FFE0000;

// The plain download: the flattened stream written as it comes.
std::uint64_t PlainDownload(std::uint16_t port, std::uint32_t ref, const std::string& target, std::uint64_t flat)
{
    int fd;
    if (platform::files::Open(target, platform::files::Access::Write, platform::files::Disposition::CreateNew, fd))
        return 0;
    peer::RawClient c(port);
    peer::TransferHeader h;
    h.ref = ref;
    c.Send(h.Encode());
    std::uint64_t at = 0;
    bool written = true;
    c.DrainInPieces(flat, kClientReadSize, [&](const std::uint8_t* p, std::size_t n) {
        std::size_t done;
        written = written && !platform::files::WriteAt(fd, at, p, n, done) && done == n;
        at += n;
    });
    platform::files::Close(fd);
    return written ? at : 0;
}

// The plain upload: the flattened stream's header, then the file's bytes.
std::uint64_t PlainUpload(std::uint16_t port, std::uint32_t ref, const std::string& source, std::uint64_t size,
                          std::uint64_t flat)
{
    int fd;
    if (platform::files::Open(source, platform::files::Access::Read, platform::files::Disposition::OpenExisting, fd))
        return 0;
    platform::files::AdviseSequential(fd);
    peer::RawClient c(port);
    c.SetSendBufferSize(int(URegularTransport::kSocketSendBufferSize)); // the client's transfer socket has this size
    peer::TransferHeader h;
    h.ref = ref;
    h.dataSize = std::uint32_t(flat);
    peer::Bytes first = h.Encode();
    peer::PutBytes(first, peer::FlatPrefix("big.bin", 0x3F3F3F3Fu, 0x3F3F3F3Fu, std::uint32_t(size)));
    c.Send(first);
    std::uint64_t pushed = first.size() - peer::TransferHeader::kSize;
    peer::Bytes block(CMyUploadTask::kMaxWindow);
    for (std::uint64_t at = 0;;) {
        std::size_t n = 0;
        if (platform::files::ReadAt(fd, at, block.data(), block.size(), n) || n == 0)
            break;
        block.resize(n);
        if (!c.Send(block))
            break;
        pushed += n;
        at += n;
        block.resize(CMyUploadTask::kMaxWindow);
    }
    platform::files::Close(fd);
    c.WaitForClose(std::chrono::milliseconds(600000));
    return pushed;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t megabytes = 512;
    int rounds = 5;
    bool uploadOnly = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--size-mb") == 0 && i + 1 < argc)
            megabytes = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--upload-only") == 0)
            uploadOnly = true;
    }
    if (megabytes == 0 || megabytes > 4000 || rounds < 1 || rounds > 100) {
        std::fprintf(stderr, "bench_transfer: --size-mb 1..4000, --rounds 1..100\n");
        return 2;
    }
    const std::uint64_t size = megabytes << 20;

    bench::TempFolder folder("transfer");
    const std::string remote = folder.Path() + "/remote", local = folder.Path() + "/local";
    fs::create_directories(remote);
    fs::create_directories(local);
    const std::string source = remote + "/big.bin";
    {
        std::ofstream out(source, std::ios::binary);
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); i++)
            block[i] = char(i * 131 + 7);
        for (std::uint64_t i = 0; i < megabytes; i++)
            out.write(block.data(), std::streamsize(block.size()));
    }

    auto loop = platform::CreatePollEventLoop(&platform::clock::SystemClock::Get());
    platform::SetMainLoop(loop.get());
    UTransport::Init();
    peer::TransferPeer files(remote);
    files.Server().OnRequest(107, peer::Reply::Ok(peer::FieldList().AddInteger(160, 149)));
    std::uint16_t port = files.Start();
    auto* app = new CMyApplication();
    gApp = app;
    std::string address, empty;
    std::string empty2;
    app->Connect(P(address, "127.0.0.1:" + std::to_string(port)), nullptr, P(empty, ""), P(empty2, ""), 0, 0);
    if (!PumpUntil(loop.get(), [&] { return app->IsLoggedIn(); }, std::chrono::seconds(10))) {
        std::fprintf(stderr, "bench_transfer: no login\n");
        return 1;
    }
    const std::uint64_t flat = peer::FlatSize("big.bin", size);
    const std::uint16_t transferPort = std::uint16_t(port + 1);
    std::printf("bench_transfer: a %llu MiB file (%llu bytes flattened) over loopback, %d rounds\n",
                (unsigned long long)megabytes, (unsigned long long)flat, rounds);

    bool ok = true;
    if (!uploadOnly) {
        bench::Rounds down = bench::Alternate(
            rounds,
            [&](int round) {
                const std::string target = bench::TempFolder::Join(local, "plain", round);
                files.Transfers().OfferFile(kPlainDownRef + std::uint32_t(round), source);
                std::uint64_t copied = 0;
                bench::Sample s = bench::Measure(
                    [&] { copied = PlainDownload(transferPort, kPlainDownRef + std::uint32_t(round), target, flat); });
                ok = ok && copied == flat;
                fs::remove(target);
                return s;
            },
            [&](int round) {
                const std::string into = bench::TempFolder::Join(local, "client", round);
                fs::create_directories(into);
                const std::string target = into + "/big.bin";
                bool done = false;
                Uint8 gone = 0; // set when the task object goes
                bench::Sample s = bench::Measure([&] {
                    std::string name;
                    StFileRef ref(UFileSys::NewRefFromPath(target.data(), Uint32(target.size())));
                    auto* task = new CMyDownloadFileTask(nullptr, 0, P(name, "big.bin"), P(name, "big.bin"),
                                                         ref.Get(), false, false, true, false, &gone, nullptr);
                    done = PumpUntil(loop.get(), [&] { return gone || task->IsFinished(); },
                                     std::chrono::seconds(600)) &&
                           !gone;
                });
                std::error_code ignored;
                ok = ok && done && fs::file_size(target, ignored) == size;
                // the finished task lets go of its file before the folder goes
                ok = PumpUntil(loop.get(), [&] { return gone != 0; }, std::chrono::seconds(60)) && ok;
                fs::remove_all(into);
                return s;
            });
        std::printf(" download%s\n", ok ? "" : "  [FAILED]");
        bench::PrintSide("plain socket to file:", down.base, double(flat));
        bench::PrintSide("client download:", down.ours, double(flat));
        bench::PrintRatio("throughput ratio:", bench::RatioOf(down, bench::Ratio::Throughput), "target at least 0.9");
    }

    // the upload half: the peer only counts what arrives
    peer::UploadRules counting;
    counting.discard = true;
    files.SetUploadRules(counting);
    bool upOk = true;
    bench::Rounds up = bench::Alternate(
        rounds,
        [&](int round) {
            const std::uint32_t ref = kPlainUpRef + std::uint32_t(round);
            files.Transfers().AcceptFile(ref, local + "/ignored.bin", 0, counting);
            std::uint64_t pushed = 0;
            bench::Sample s = bench::Measure([&] { pushed = PlainUpload(transferPort, ref, source, size, flat); });
            upOk = upOk && pushed == flat;
            return s;
        },
        [&](int) {
            const std::size_t sessions = files.Transfers().Sessions().size();
            bool done = false;
            CMyUploadFileTask* task = nullptr;
            bench::Sample s = bench::Measure([&] {
                StFileRef ref(UFileSys::NewRefFromPath(source.data(), Uint32(source.size())));
                task = new CMyUploadFileTask(nullptr, 0, ref.Get(), false, false);
                // the peer closes once it has every byte; the task finishes on that close
                done = PumpUntil(loop.get(), [&] {
                    auto all = files.Transfers().Sessions();
                    return all.size() > sessions && all[sessions].done;
                }, std::chrono::seconds(600));
            });
            auto all = files.Transfers().Sessions();
            upOk = upOk && done && all.size() > sessions && all[sessions].received == flat;
            // the next round starts once this task has seen the close and is gone
            upOk = PumpUntil(loop.get(), [&] { return !app->IsTaskListed(task); }, std::chrono::seconds(60)) && upOk;
            return s;
        });
    upOk = upOk && files.Transfers().Problems().empty();
    std::printf(" upload%s\n", upOk ? "" : "  [FAILED]");
    bench::PrintSide("plain file to socket:", up.base, double(flat));
    bench::PrintSide("client upload:", up.ours, double(flat));
    bench::PrintRatio("throughput ratio:", bench::RatioOf(up, bench::Ratio::Throughput), "target at least 0.9");
    std::printf("  peak RSS %ld KiB\n", PeakKiB());

    delete app;
    gApp = nullptr;
    files.Stop();
    platform::SetMainLoop(nullptr);
    return ok && upOk ? 0 : 1;
}
