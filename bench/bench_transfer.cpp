// A file download through the client (transaction 202, the transfer
// connection, the unflattener writing the partial file, the rename) against
// a plain socket copy of the same flattened bytes into a file, both from the
// test peer's transfer server (sendfile) over loopback. Then the upload half:
// the client's file upload (transaction 203, the flattener reading the file
// into the send window's chunks) against a plain copy of the same flattened
// bytes from the file to a socket, both into the peer's counting receiver.
// Prints throughput, CPU time and the growth of the process's peak memory
// during each.
//
//   bench_transfer [--size-mb N] [--upload-only]    (default 1024: a 1 GiB file)
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"
#include "tests/peer/RawClient.h"
#include "tests/peer/TransferPeer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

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

std::string NewFolder(const char* tag)
{
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / (std::string("bench-") + tag + "-" + std::to_string(rd()));
    fs::create_directories(p);
    return p.string();
}

struct Figures {
    double seconds = 0;
    double cpu = 0;
    long peakGrowthKiB = 0;
};

void Print(const char* what, const Figures& f, std::uint64_t bytes)
{
    std::printf("  %-22s %8.1f MB/s  %7.2f s  CPU %7.2f s  peak memory +%ld KiB\n", what,
                double(bytes) / f.seconds / 1e6, f.seconds, f.cpu, f.peakGrowthKiB);
}

template <class F>
Figures Measure(F body)
{
    Figures f;
    long peak = PeakKiB();
    std::clock_t c0 = std::clock();
    auto t0 = Clock::now();
    body();
    f.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    f.cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    f.peakGrowthKiB = PeakKiB() - peak;
    return f;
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

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t megabytes = 1024;
    for (int i = 1; i + 1 < argc; i++)
        if (std::strcmp(argv[i], "--size-mb") == 0)
            megabytes = std::strtoull(argv[i + 1], nullptr, 10);
    bool uploadOnly = false;
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--upload-only") == 0)
            uploadOnly = true;
    if (megabytes == 0 || megabytes > 4000) {
        std::fprintf(stderr, "bench_transfer: --size-mb 1..4000\n");
        return 2;
    }
    const std::uint64_t size = megabytes << 20;

    std::string remote = NewFolder("remote"), local = NewFolder("local");
    {
        std::ofstream out(remote + "/big.bin", std::ios::binary);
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

    bool ok = true;
    std::uint64_t copied = flat;
    if (!uploadOnly) {
    // the plain copy: read the flattened stream and write it to a file
    const std::uint32_t plainRef = 0x7FFF0001;
    files.Transfers().OfferFile(plainRef, remote + "/big.bin");
    copied = 0;
    Figures plain = Measure([&] {
        std::FILE* out = std::fopen((local + "/plain.bin").c_str(), "wb");
        peer::RawClient c(std::uint16_t(port + 1));
        peer::TransferHeader h;
        h.ref = plainRef;
        c.Send(h.Encode());
        copied = c.Drain(flat, [&](const std::uint8_t* p, std::size_t n) { std::fwrite(p, 1, n, out); });
        std::fclose(out);
    });
    fs::remove(local + "/plain.bin");

    // the client's download
    ok = false;
    Figures client = Measure([&] {
        Uint8 gone = 0;
        peer::Bytes path;
        std::string name, target = local + "/big.bin";
        StFileRef ref(UFileSys::NewRefFromPath(target.data(), Uint32(target.size())));
        auto* task = new CMyDownloadFileTask(nullptr, 0, P(name, "big.bin"), P(name, "big.bin"), ref.Get(), false,
                                             false, true, false, &gone, nullptr);
        ok = PumpUntil(loop.get(), [&] { return gone || task->IsFinished(); }, std::chrono::seconds(600)) && !gone &&
             fs::file_size(target) == size;
    });

    std::printf("bench_transfer: a %llu MiB file (%llu bytes flattened) over loopback\n",
                (unsigned long long)megabytes, (unsigned long long)flat);
    Print("plain socket copy:", plain, copied);
    Print("client download:", client, flat);
    std::printf("  ratio client/plain throughput: %.2f (target at least 0.9)%s\n",
                plain.seconds / client.seconds, ok ? "" : "  [DOWNLOAD FAILED]");
    }

    // the upload half: the peer only counts what arrives
    peer::UploadRules counting;
    counting.discard = true;
    files.SetUploadRules(counting);
    const std::string source = remote + "/big.bin";
    const std::uint32_t plainUpRef = 0x7FFF0002;
    files.Transfers().AcceptFile(plainUpRef, local + "/ignored.bin", 0, counting);
    std::uint64_t pushed = 0;
    Figures plainUp = Measure([&] {
        peer::RawClient c(std::uint16_t(port + 1));
        peer::TransferHeader h;
        h.ref = plainUpRef;
        h.dataSize = std::uint32_t(flat);
        peer::Bytes first = h.Encode();
        peer::PutBytes(first, peer::FlatPrefix("big.bin", 0x3F3F3F3Fu, 0x3F3F3F3Fu, std::uint32_t(size)));
        c.Send(first);
        pushed = first.size() - peer::TransferHeader::kSize;
        std::FILE* in = std::fopen(source.c_str(), "rb");
        peer::Bytes block(1 << 20);
        while (std::size_t n = std::fread(block.data(), 1, block.size(), in)) {
            block.resize(n);
            if (!c.Send(block))
                break;
            pushed += n;
            block.resize(1 << 20);
        }
        std::fclose(in);
        c.WaitForClose(std::chrono::milliseconds(600000));
    });
    std::size_t sessions = files.Transfers().Sessions().size();
    bool upOk = false;
    std::uint64_t received = 0;
    Figures clientUp = Measure([&] {
        StFileRef ref(UFileSys::NewRefFromPath(source.data(), Uint32(source.size())));
        new CMyUploadFileTask(nullptr, 0, ref.Get(), false, false);
        // the peer closes once it has every byte; the task finishes on that close
        upOk = PumpUntil(loop.get(), [&] {
            auto all = files.Transfers().Sessions();
            return all.size() > sessions && all[sessions].done;
        }, std::chrono::seconds(600));
    });
    received = files.Transfers().Sessions()[sessions].received;
    upOk = upOk && received == flat && files.Transfers().Problems().empty();
    Print("plain socket upload:", plainUp, pushed);
    Print("client upload:", clientUp, flat);
    std::printf("  ratio client/plain throughput: %.2f (target at least 0.9)%s\n",
                plainUp.seconds / clientUp.seconds, upOk ? "" : "  [UPLOAD FAILED]");

    delete app;
    gApp = nullptr;
    files.Stop();
    platform::SetMainLoop(nullptr);
    fs::remove_all(remote);
    fs::remove_all(local);
    return ok && copied == flat && upOk && pushed == flat ? 0 : 1;
}
