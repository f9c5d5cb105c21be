// A file download through the client (transaction 202, the transfer
// connection, the unflattener writing the partial file, the rename) against
// the plain copy of the same flattened bytes from a socket into a file
// (recv into 1 MiB as it comes, write), with a splice copy (socket to pipe
// to file, no user-space copy) printed beside it; both from the test peer's
// transfer server (sendfile, on the peer's thread) over loopback. Then the
// upload half: the client's file upload (transaction 203, the flattener
// reading the file into the send window's chunks) against the plain copy of
// the same flattened bytes from the file to a socket (pread of 1 MiB,
// blocking sends, the kernel's own send buffer), with sendfile beside it,
// both into the peer's counting receiver. Rounds alternate the sides; each
// download writes a fresh file in a private folder. Targets: the client at
// least 0.95 of the plain copy both ways; exits 1 when a median misses.
//
//   bench_transfer [--size-mb N] [--rounds R] [--upload-only]    (default 1024 MiB, 21 rounds)
//
// Rounds of one side differ by a fifth on a shared host; the median needs
// many of them to settle.
#include "bench/BenchPump.h"
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"
#include "tests/peer/TransferPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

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

using bench::PumpUntil;
using bench::P;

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


constexpr std::uint32_t kPlainDownRef = 0x7FFF0000;
constexpr std::uint32_t kSpliceDownRef = 0x7FFD0000;
constexpr std::uint32_t kPlainUpRef = 0x7FFE0000;
constexpr std::uint32_t kSendfileUpRef = 0x7FFC0000;
constexpr std::size_t kPlainBlock = 1u << 20;

// A blocking loopback connection with the kernel's own buffer sizes.
int Connect(std::uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::uint8_t* p, std::size_t n)
{
    while (n) {
        const ssize_t r = send(fd, p, n, MSG_NOSIGNAL);
        if (r <= 0)
            return false;
        p += r;
        n -= std::size_t(r);
    }
    return true;
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n)
{
    while (n) {
        const ssize_t r = write(fd, p, n);
        if (r <= 0)
            return false;
        p += r;
        n -= std::size_t(r);
    }
    return true;
}

// The plain download: the flattened stream written as it comes, or spliced.
std::uint64_t PlainDownload(std::uint16_t port, std::uint32_t ref, const std::string& target, std::uint64_t flat,
                            bool splicing)
{
    const int file = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return 0;
    const int sock = Connect(port);
    peer::TransferHeader h;
    h.ref = ref;
    const peer::Bytes head = h.Encode();
    std::uint64_t at = 0;
    if (sock >= 0 && SendAll(sock, head.data(), head.size())) {
        if (splicing) {
            int pipe[2];
            if (pipe2(pipe, O_CLOEXEC) == 0) {
                fcntl(pipe[1], F_SETPIPE_SZ, int(kPlainBlock));
                while (at < flat) {
                    const ssize_t in = splice(sock, nullptr, pipe[1], nullptr, std::min<std::uint64_t>(kPlainBlock, flat - at),
                                              SPLICE_F_MOVE | SPLICE_F_MORE);
                    if (in <= 0)
                        break;
                    ssize_t left = in;
                    while (left > 0) {
                        const ssize_t out = splice(pipe[0], nullptr, file, nullptr, std::size_t(left), SPLICE_F_MOVE);
                        if (out <= 0)
                            break;
                        left -= out;
                    }
                    if (left)
                        break;
                    at += std::uint64_t(in);
                }
                close(pipe[0]);
                close(pipe[1]);
            }
        } else {
            static std::vector<std::uint8_t> block(kPlainBlock);
            while (at < flat) {
                const ssize_t r = recv(sock, block.data(), std::min<std::uint64_t>(block.size(), flat - at), 0);
                if (r <= 0 || !WriteAll(file, block.data(), std::size_t(r)))
                    break;
                at += std::uint64_t(r);
            }
        }
    }
    if (sock >= 0)
        close(sock);
    close(file);
    return at;
}

// Waits for the receiver to close once it has every byte.
void WaitForClose(int sock)
{
    shutdown(sock, SHUT_WR);
    std::uint8_t b[256];
    while (recv(sock, b, sizeof b, 0) > 0) {
    }
}

// The plain upload: the flattened stream's header, then the file's bytes
// read and sent, or sent by sendfile.
std::uint64_t PlainUpload(std::uint16_t port, std::uint32_t ref, const std::string& source, std::uint64_t size,
                          std::uint64_t flat, bool sendingFile)
{
    const int file = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
    const int sock = Connect(port);
    peer::TransferHeader h;
    h.ref = ref;
    h.dataSize = std::uint32_t(flat);
    peer::Bytes first = h.Encode();
    peer::PutBytes(first, peer::FlatPrefix("big.bin", 0x3F3F3F3Fu, 0x3F3F3F3Fu, std::uint32_t(size)));
    std::uint64_t pushed = 0;
    if (sock >= 0 && SendAll(sock, first.data(), first.size())) {
        pushed = first.size() - peer::TransferHeader::kSize;
        if (sendingFile) {
            off_t at = 0;
            while (std::uint64_t(at) < size) {
                const ssize_t r = sendfile(sock, file, &at, std::min<std::uint64_t>(size - std::uint64_t(at), 1u << 30));
                if (r <= 0)
                    break;
                pushed += std::uint64_t(r);
            }
        } else {
            static std::vector<std::uint8_t> block(kPlainBlock);
            for (std::uint64_t at = 0; at < size;) {
                const ssize_t n = pread(file, block.data(), block.size(), off_t(at));
                if (n <= 0 || !SendAll(sock, block.data(), std::size_t(n)))
                    break;
                pushed += std::uint64_t(n);
                at += std::uint64_t(n);
            }
        }
        WaitForClose(sock);
    }
    if (sock >= 0)
        close(sock);
    close(file);
    return pushed;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t megabytes = 1024;
    int rounds = 21;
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
    bench::WritePatternFile(source, megabytes);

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

    bool ok = true, met = true;
    if (!uploadOnly) {
        auto plain = [&](int round, std::uint32_t base, bool splicing) {
            const std::string target = bench::TempFolder::Join(local, splicing ? "spliced" : "plain", round);
            files.Transfers().OfferFile(base + std::uint32_t(round), source);
            std::uint64_t copied = 0;
            bench::Sample s = bench::Measure(
                [&] { copied = PlainDownload(transferPort, base + std::uint32_t(round), target, flat, splicing); });
            ok = ok && copied == flat;
            fs::remove(target);
            return s;
        };
        std::vector<bench::Sample> spliced;
        bench::Rounds down = bench::Alternate(
            rounds,
            [&](int round) {
                spliced.push_back(plain(round, kSpliceDownRef, true));
                return plain(round, kPlainDownRef, false);
            },
            [&](int round) {
                const std::string into = bench::TempFolder::Join(local, "client", round);
                fs::create_directories(into);
                const std::string target = into + "/big.bin";
                bool done = false;
                Uint8 gone = 0; // set when the task object goes
                Uint8 cut = 0;  // set when it goes unfinished
                bench::Sample s = bench::Measure([&] {
                    std::string name;
                    StFileRef ref(UFileSys::NewRefFromPath(target.data(), Uint32(target.size())));
                    auto* task = new CMyDownloadFileTask(nullptr, 0, P(name, "big.bin"), P(name, "big.bin"),
                                                         ref.Get(), false, false, true, false, &gone, &cut);
                    // the reap timer may delete the task in the step it finishes
                    done = PumpUntil(loop.get(), [&] { return gone || task->IsFinished(); },
                                     std::chrono::seconds(600));
                });
                // only a whole download renames its partial file to the target
                std::error_code ignored;
                ok = ok && done && !cut && fs::file_size(target, ignored) == size;
                // the finished task lets go of its file before the folder goes
                ok = PumpUntil(loop.get(), [&] { return gone != 0; }, std::chrono::seconds(60)) && ok;
                fs::remove_all(into);
                return s;
            });
        std::printf(" download%s\n", ok ? "" : "  [FAILED]");
        bench::PrintSide("splice socket to file:", spliced, double(flat));
        bench::PrintSide("recv 1 MiB + write:", down.base, double(flat));
        bench::PrintSide("client download:", down.ours, double(flat));
        bench::Rounds vsSplice{spliced, down.ours};
        bench::PrintRatio("client / splice:", bench::RatioOf(vsSplice, bench::Ratio::Throughput), "for the record");
        const bench::Spread d = bench::RatioOf(down, bench::Ratio::Throughput);
        met = bench::Target("client / recv + write:", d, bench::Ratio::Throughput, 0.95) && met;
    }

    // the upload half: the peer only counts what arrives
    peer::UploadRules counting;
    counting.discard = true;
    files.SetUploadRules(counting);
    bool upOk = true;
    auto plainUp = [&](int round, std::uint32_t base, bool sendingFile) {
        const std::uint32_t ref = base + std::uint32_t(round);
        files.Transfers().AcceptFile(ref, local + "/ignored.bin", 0, counting);
        std::uint64_t pushed = 0;
        bench::Sample s =
            bench::Measure([&] { pushed = PlainUpload(transferPort, ref, source, size, flat, sendingFile); });
        upOk = upOk && pushed == flat;
        return s;
    };
    std::vector<bench::Sample> sentFile;
    bench::Rounds up = bench::Alternate(
        rounds,
        [&](int round) {
            sentFile.push_back(plainUp(round, kSendfileUpRef, true));
            return plainUp(round, kPlainUpRef, false);
        },
        [&](int) {
            const std::size_t sessions = files.Transfers().Sessions().size();
            bool done = false;
            CMyUploadFileTask* task = nullptr;
            bench::Sample s = bench::Measure([&] {
                StFileRef ref(UFileSys::NewRefFromPath(source.data(), Uint32(source.size())));
                task = new CMyUploadFileTask(nullptr, 0, ref.Get(), false, false);
                // the peer closes once it has every byte; the task finishes on
                // that close, as the plain side's wait for the close ends
                done = PumpUntil(loop.get(), [&] { return !app->IsTaskListed(task) || task->IsFinished(); },
                                 std::chrono::seconds(600));
            });
            auto all = files.Transfers().Sessions();
            upOk = upOk && done && all.size() > sessions && all[sessions].received == flat;
            // the next round starts once this task has seen the close and is gone
            upOk = PumpUntil(loop.get(), [&] { return !app->IsTaskListed(task); }, std::chrono::seconds(60)) && upOk;
            return s;
        });
    upOk = upOk && files.Transfers().Problems().empty();
    std::printf(" upload%s\n", upOk ? "" : "  [FAILED]");
    bench::PrintSide("sendfile:", sentFile, double(flat));
    bench::PrintSide("pread 1 MiB + send:", up.base, double(flat));
    bench::PrintSide("client upload:", up.ours, double(flat));
    bench::Rounds vsSendfile{sentFile, up.ours};
    bench::PrintRatio("client / sendfile:", bench::RatioOf(vsSendfile, bench::Ratio::Throughput), "for the record");
    const bench::Spread u = bench::RatioOf(up, bench::Ratio::Throughput);
    met = bench::Target("client / pread + send:", u, bench::Ratio::Throughput, 0.95) && met;
    std::printf("  peak RSS %ld KiB\n", PeakKiB());

    delete app;
    gApp = nullptr;
    files.Stop();
    platform::SetMainLoop(nullptr);
    return bench::Verdict(ok && upOk && met);
}
